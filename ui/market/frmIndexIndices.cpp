#include "market/frmIndexIndices.h"

#include <QMdiArea>

#include <algorithm>
#include <cmath>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/mdlEnum.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "market/IndexRecord.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainPrint.h"
#include "shell/notification/MarketRows.h"

using session::Edition;

namespace {

namespace rec = pelk::records;
namespace ix = market::indexrec;

}  // namespace

namespace pelkui_market {

void RegisterFrmIndexIndices() {
    modules::RegisterWindow<frmIndexIndices>(QStringLiteral("frmIndexIndices"))
        .row(notification::MarketRows(), &notification::MarketRowRoad::indicesRow,
             &frmIndexIndices::CallResponse, modules::Reach::Create);
}

}  // namespace pelkui_market

namespace {

int Px(int twips) {
    return forms::Twips::toPx(twips);
}

struct ColumnDef {
    const char* name;
    int width;
    bool shown;
};
constexpr ColumnDef kColumns[] = {
    // "Net Change %" is wider than its 75 px of old, which cut its caption.
    {"Name", 300, true},        {"Exch", 75, true},        {"Value", 75, true},
    {"HighValue", 100, false},  {"LowValue", 100, false},  {"OpenValue", 100, false},
    {"Prev.Close", 100, true},  {"NetChange", 75, true},   {"Net Change %", 90, true},
    {"YearlyHigh", 100, false}, {"YearlyLow", 100, false}, {"Turnover", 100, false},
    {"Volume", 100, false},     {"Trades", 100, false},
};

// A zero source leaves the cell empty.
QString OrBlank(double source, const QString& text) {
    return source == 0 ? QStringLiteral(" ") : text;
}

}  // namespace

frmIndexIndices::frmIndexIndices() : forms::VbForm(QStringLiteral("frmIndexIndices")) {
    setCaption(QStringLiteral("Indices"));
    // A framed window of the workspace: its close box shows whatever the desktop draws.
    setMdiChild(true);
    setOpensInsideWorkspace(true);
    setHideOnClose(true);
    setKeyPreview(true);
    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdIndexBoard"));
    grid_->setSpareWidthShared(true);
    grid::GridAppearance look;
    look.background = QColor(240, 250, 255);
    grid_->setAppearance(look);
    grid_->events.OnKeyPress = [this](int16_t& key) {
        if (key == 27) {
            Hide();
        }
    };
    grid_->events.OnCreateReportArea = [this](print::ReportArea& area, int kind) {
        const session::SessionValues& s = session::Session();
        QString line1;
        if (s.InvestorLogin && !s.OwnInvestorId.isEmpty()) {
            line1 = QStringLiteral("Investor ID :") + s.OwnInvestorId;
        } else if (s.Edition == Edition::Ulvan) {
            line1 = QStringLiteral("Trader ID :") + mdlMain::Get_UserName();
        }
        mdlMain::SetPrintProperties(area, kind, Caption(), line1, mdlMain::PrintDateTimeLine());
    };
    print_ = new QPushButton(QStringLiteral("Print"), this);
    print_->setObjectName(QStringLiteral("cmdprint"));
    print_->setEnabled(false);
    connect(print_, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
}

void frmIndexIndices::Load() {
    forms::ScaleFormToScreen(*this);
    // The columns are there even when the window opens before the first index arrives.
    Prepare();
    hide();
    formpostion();
    SetPrintEnabled();
}

void frmIndexIndices::formpostion() {
    // At the workspace's right edge; in a workspace narrower than the window it takes the
    // workspace's width and the grid scrolls. The design size follows the screen, as the
    // scaling at load made it.
    const QMdiArea* area = forms::FormRegistry::MdiArea();
    const int room = area != nullptr && area->isVisible() ? area->viewport()->width()
                                                          : forms::ScreenSize().width();
    const int screen = static_cast<int>(forms::Twips::fromPx(room));
    const int width = std::min(static_cast<int>(std::lround(13995 * forms::ScaleRatioX())), screen);
    Move(screen - width, 5070, width, static_cast<int>(std::lround(3525 * forms::ScaleRatioY())));
}

// The borders are known once the window is shown: with them it is no wider than the screen
// and stays on it.
void frmIndexIndices::showEvent(QShowEvent* event) {
    VbForm::showEvent(event);
    const int room = forms::ScreenSize().width() - (frameGeometry().width() - width());
    if (width() > room && room > 0) {
        resize(room, height());
    }
    forms::KeepOnScreen(*this);
}

void frmIndexIndices::Activate() {
    const int32_t edition = session::Session().Edition;
    if (edition == Edition::Mbrtl) {
        setCaption(QStringLiteral("Sector Statistics"));
    } else if (edition == Edition::Ulvan) {
        setCaption(QStringLiteral("Index Statistics"));
    }
}

void frmIndexIndices::KeyPress(int16_t& key) {
    if (key == 27) {
        Hide();
    }
}

void frmIndexIndices::resizeEvent(QResizeEvent* event) {
    VbForm::resizeEvent(event);
    const int bar = print_->sizeHint().height() + Px(60);
    grid_->setGeometry(0, 0, width(), height() - bar);
    print_->setGeometry(Px(60), height() - bar + Px(30), Px(1000), bar - Px(60));
}

void frmIndexIndices::PrepareMemoryData() {
    ensureLoaded();
    Prepare();
}

void frmIndexIndices::Prepare() {
    if (prepared_) {
        return;
    }
    try {
        grid_->setOptions(grid::DataGrid::ReadOnly | grid::DataGrid::RowSelect);
        auto& t = grid_->table();
        for (const ColumnDef& c : kColumns) {
            grid::GridColumn column;
            column.name = column.caption = QLatin1String(c.name);
            // The turnover's field keeps its old spelling.
            column.fieldName =
                QLatin1String(c.name) == u"Turnover" ? QStringLiteral("TurnOver") : column.name;
            column.width = c.width;
            column.headerAlignment = Qt::AlignCenter;
            // The cells hold the texts already formatted (four decimals for a currency pair).
            const bool text = column.name == u"Name" || column.name == u"Exch";
            column.alignment = (text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
            column.visible = c.shown;
            grid_->addColumn(column);
            t.addField(column.fieldName, grid::FieldKind::Text, 50);
        }
        t.open();
        t.setKeyField(QStringLiteral("Name"));
        prepared_ = true;
    } catch (const std::exception& e) {
        prompt::MsgBox(QString::fromUtf8(e.what()), prompt::vbOKOnly);
    }
}

void frmIndexIndices::CallResponse(notification::IndexItem& row) {
    RandomAddRowsToGridDataSet(&row);
    SetPrintEnabled();
}

void frmIndexIndices::RandomAddRowsToGridDataSet(const notification::IndexItem* item) {
    PrepareMemoryData();
    if (item == nullptr) {
        return;
    }
    auto& t = grid_->table();
    const rec::IndexRowRec& r = item->raw;
    const QString name = ix::Name(*item);
    const bool pair = ix::IsCurrencyPair(name);
    const grid::MemTable::Bookmark mark = t.bookmark();
    const grid::MemTable::UpdateGuard suspended(t);
    const int row = t.findKey(name);
    if (row >= 0) {
        t.setRecNo(row);
        t.edit();
    } else {
        t.append();
    }
    const auto hundredths = [](int32_t v) { return OrBlank(v, ix::Grouped(v / 100.0, 2)); };
    t.setFieldByName(QStringLiteral("Name"), name);
    t.setFieldByName(QStringLiteral("Exch"), mdlEnum::GetExchangeName(r.Exchange));
    t.setFieldByName(QStringLiteral("Value"),
                     OrBlank(r.Value, ix::Grouped(ix::Value(*item), pair ? 4 : 2)));
    t.setFieldByName(QStringLiteral("HighValue"), hundredths(r.High));
    t.setFieldByName(QStringLiteral("LowValue"), hundredths(r.Low));
    t.setFieldByName(QStringLiteral("OpenValue"), hundredths(r.Open));
    t.setFieldByName(QStringLiteral("YearlyHigh"), hundredths(r.YearHigh));
    t.setFieldByName(QStringLiteral("YearlyLow"), hundredths(r.YearLow));
    t.setFieldByName(QStringLiteral("Prev.Close"),
                     OrBlank(r.PrevClose, ix::Grouped(r.PrevClose / (pair ? 10000.0 : 100.0), 2)));
    const double change = ix::Number(item->IndexNetChangeText);
    t.setFieldByName(QStringLiteral("NetChange"), OrBlank(change, ix::Grouped(change, 2)));
    t.setFieldByName(QStringLiteral("Net Change %"),
                     OrBlank(r.NetChangePct, ix::Grouped(r.NetChangePct / 100.0, 2)));
    const QString turnover = item->text(&rec::IndexRowRec::Turnover);
    t.setFieldByName(QStringLiteral("TurnOver"), OrBlank(ix::Number(turnover), turnover));
    t.setFieldByName(QStringLiteral("Volume"), OrBlank(r.Volume, QString::number(r.Volume)));
    t.setFieldByName(QStringLiteral("Trades"), OrBlank(r.Trades, QString::number(r.Trades)));
    t.post();
    t.gotoBookmark(mark);
}

void frmIndexIndices::SetPrintEnabled() {
    if (grid_->table().recordCount() > 0) {
        print_->setEnabled(true);
    }
}

void frmIndexIndices::cmdPrint_Click() {
    mdlMain::ShowGridPrintPreview(*grid_);
}

void frmIndexIndices::ClearRows() {
    ensureLoaded();
    if (grid_->table().isOpen()) {
        grid_->table().close();
        grid_->table().open();
    }
}
