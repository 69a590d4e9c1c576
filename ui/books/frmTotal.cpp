#include "books/frmTotal.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLocale>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "pelk/common/checked_values.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainState.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"

using session::Edition;

namespace {

// The label table: one row per bucket, the names of its eight labels.
struct LabelRow {
    const char* exch;
    const char* exchText;
    const char* prod;
    const char* prodText;
    const char* values[6];
};
constexpr LabelRow kRows[] = {
    {"Label8",
     "BSE",
     "Label6",
     "EQUITY",
     {"lblBQty", "lblSQty", "lblTotalBQty", "lblTotalSQty", "lblNetTotal", "lblNetValue"}},
    {"Label7",
     "NSE",
     "Label25",
     "EQUITY",
     {"lblNBqty", "lblNSQty", "lblTotalNBqty", "lblTotalNSqty", "lblNNetTotal", "lblNNetValue"}},
    {"Label10",
     "NSE",
     "Label5",
     "FUTOPT",
     {"lblFBqty", "lblFSqty", "lblTotalFBQty", "lblTotalFSQty", "lblFNetTotal", "lblFNetValue"}},
    {"Label22",
     "NSE",
     "Label29",
     "FUTCUR",
     {"lblCBqty", "lblCSqty", "lblTotalCBQty", "lblTotalCSQty", "lblCNetTotal", "lblCNetValue"}},
    {"Label30",
     "MCX-SX",
     "Label21",
     "FUTCUR",
     {"lblMCBqty", "lblMCSqty", "lblTotalMCBQty", "lblTotalMCSQty", "lblMCNetTotal",
      "lblMCNetValue"}},
    {"Label4",
     "Total",
     nullptr,
     "",
     {"lblTNetBuy", "lblTNetSell", "lblTNetBVal", "lblTNetSVal", "lblTNetTotal", "lblTNetValue"}},
};

// Drawn alone, the window opens as a dealer's T key opens it, with totals of some size in hand.
}  // namespace

namespace pelkui_books {

void RegisterFrmTotal() {
    modules::RegisterWindow<frmTotal>(QStringLiteral("frmTotal"));
    forms::FormRegistry::RegisterSample(QStringLiteral("frmTotal"), []() -> forms::FormBase* {
        auto& totals = forms::FormRegistry::Get<frmTotal>();
        if (totals.grdThis()->table().recordCount() == 0) {
            totals.InitGrid();
        }
        books::TradeTotals sample;
        sample.TBQty = 125000;
        sample.TSQty = 98000;
        sample.TotBqty = 14202910.25;
        sample.TotSqty = 9876543.5;
        sample.TNBQty = 4200;
        sample.TotNBqty = 1234567.75;
        sample.TCSQTY = 300;
        sample.TotCSqty = 24575.125;
        totals.OpenFor(sample);
        // Only the drawing: later windows do not bring the totals up with them.
        books::blTotalsShown() = false;
        return &totals;
    });
}

}  // namespace pelkui_books

namespace {

// The client's width in twips, as designed.
constexpr int kClientWidth = 11895;

QString Fixed(double value, int decimals) {
    return QLocale().toString(value, 'f', decimals);
}

QString Whole(int64_t value) {
    return QString::number(value);
}

// The segment rows of the grid, in their order: the market's name and the product group.
std::vector<std::pair<QString, QString>> EnabledSegments() {
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    using refdata::Market;
    const std::tuple<Market, QString, const char*> segments[] = {
        {Market::RixFirst, n.RixFirst, "EQUITY"},
        {Market::RixSecond, n.RixSecond, "EQUITY"},
        {Market::Bse, n.BseEquity, "EQUITY"},
        {Market::NseEquity, n.NseEquity, "EQUITY"},
        {Market::NseFo, n.NseEquity, "FUTOPT"},
        {Market::NseCurrency, n.NseCurrency, "FUTCUR"},
        {Market::Mcx, n.Mcx, "FUTCUR"},
        {Market::Ncd, n.Ncd, "FUTCOM"},
        {Market::Mcd, n.Mcd, "FUTCOM"}};
    std::vector<std::pair<QString, QString>> enabled;
    for (const auto& [market, exch, prod] : segments) {
        if (refdata::Settings().Enabled(market)) {
            enabled.emplace_back(exch, QString::fromLatin1(prod));
        }
    }
    return enabled;
}

// The name of the segment rows that takes the most room in that font: their market's, or
// their product's.
QString Widest(const QTableView& view, bool product) {
    const QFontMetrics metrics = view.fontMetrics();
    QString widest;
    for (const auto& [exch, prod] : EnabledSegments()) {
        const QString& text = product ? prod : exch;
        if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest)) {
            widest = text;
        }
    }
    return widest;
}

// A cell writes its text inside the focus frame's margin on either side, beside its grid line.
int CellWidth(const QTableView& view, const QString& text) {
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return view.fontMetrics().horizontalAdvance(text) + 2 * margin + 2;
}

}  // namespace

namespace books {
bool& blTotalsShown() {
    static bool shown = false;
    return shown;
}
}  // namespace books

frmTotal::frmTotal() : books::BookWindow(QStringLiteral("frmTotal"), QStringLiteral("TOTALS")) {
    setCaption(QStringLiteral("Total Quantity"));
    // Only the trade books size it.
    setFixedBorder(true);
    using forms::Twips::Place;
    // Two presentations, one over the other: the segment grid in front covers the upper rows
    // of the label table, whose lower rows show below it when the window is made taller. The
    // table's frame starts at the client's top; its rows keep their places in the window.
    Frame1_ = new QFrame(this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Frame1_->setFrameShape(QFrame::StyledPanel);
    Place(Frame1_, 0, 0, kClientWidth, 2355);
    Frame2_ = new QFrame(Frame1_);
    Frame2_->setObjectName(QStringLiteral("Frame2"));
    Place(Frame2_, 90, 1650, 11805, 315);
    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdThis"));
    Place(grid_, 0, 30, kClientWidth, 1095);
    // Columns of the table in twips: where each caption starts, where its values end.
    constexpr int kCaptionLeft[] = {120, 810, 1500, 2700, 4530, 6540, 8580, 11040};
    constexpr int kValueRight[] = {2520, 3780, 5760, 7770, 9810, 11790};
    constexpr int kRowTop[] = {390, 750, 1080, 1380, 30, 2040};
    // Some rows' market and product captions sit a little lower than their values.
    constexpr int kCaptionDrop[] = {30, 0, 0, 30, 30, 0};
    const auto add = [&](QWidget* parent, const char* name, const QString& text, QRect twips,
                         bool right) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        Place(l, twips.x(), twips.y(), twips.width(), twips.height());
        return l;
    };
    const char* headers[][2] = {{"Label9", "Exch."},           {"Label11", "Prod."},
                                {"lblTBQty", "Total Buy Qty"}, {"lblTSQty", "Total Sell Qty"},
                                {"Label1", "Total Buy Value"}, {"Label3", "Total Sell Value"},
                                {"Label2", "Total TurnOver"},  {"Label12", "Net Value"}};
    for (int c = 0; c < 8; ++c) {
        const int right = c + 1 < 8 ? kCaptionLeft[c + 1] - 60 : kClientWidth;
        captions_[static_cast<size_t>(c)] =
            add(Frame1_, headers[c][0], QString::fromLatin1(headers[c][1]),
                QRect(kCaptionLeft[c], 120, right - kCaptionLeft[c], 210), false);
    }
    for (size_t row = 0; row < rows_.size(); ++row) {
        const LabelRow& r = kRows[row];
        TableRow& labels = rows_[row];
        // The other market's row lies in its own frame, as far left as the frame is in.
        const bool inOther = row == McxCurrency;
        QWidget* parent = inOther ? static_cast<QWidget*>(Frame2_) : Frame1_;
        const int shift = inOther ? 90 : 0;
        const int top = kRowTop[row];
        const int captionTop = top + kCaptionDrop[row];
        labels.exchange = add(parent, r.exch, QString::fromLatin1(r.exchText),
                              QRect(120 - shift, captionTop, 630, 210), false);
        if (r.prod != nullptr) {
            labels.product = add(parent, r.prod, QString::fromLatin1(r.prodText),
                                 QRect(810 - shift, captionTop, 690, 210), false);
        }
        for (int c = 0; c < kValues; ++c) {
            const int left = c == 0 ? 1560 : kValueRight[c - 1] + 120;
            labels.values[static_cast<size_t>(c)] =
                add(parent, r.values[c], QStringLiteral("0"),
                    QRect(left - shift, top, kValueRight[c] - left, 210), true);
        }
    }
    grid_->raise();
    grid_->events.OnKeyPress = [this](int16_t& key) { KeyPress(key); };
    // At the design size only the grid shows; the trade books set the height.
    resize(forms::Twips::toPx(kClientWidth), forms::Twips::toPx(1065));
}

void frmTotal::Load() {
    grid::MemTable& t = grid_->table();
    if (t.fieldCount() > 0) {
        return;
    }
    Move(1516, 2100);
    forms::ScaleFormToScreen(*this);
    FitAfterScaling();
    grid::GridAppearance look = grid_->appearance();
    look.rowHeight = forms::Twips::toPx(270 * forms::VerticalScale());
    grid_->setAppearance(look);
    using grid::FieldKind;
    for (const auto& [name, kind, size] :
         {std::tuple{"Exch", FieldKind::Text, 10}, std::tuple{"Prod", FieldKind::Text, 8},
          std::tuple{"TBQty", FieldKind::Int32, 0}, std::tuple{"TSQty", FieldKind::Int32, 0},
          std::tuple{"TBVal", FieldKind::Text, 15}, std::tuple{"TSVal", FieldKind::Text, 15},
          std::tuple{"TT", FieldKind::Text, 15}, std::tuple{"Net", FieldKind::Text, 15},
          std::tuple{"RID", FieldKind::Int32, 0}, std::tuple{"ExchProd", FieldKind::Text, 20}}) {
        t.addField(QString::fromLatin1(name), kind, size);
    }
    const std::pair<const char*, const char*> columns[] = {{"Exch", "Exch"},
                                                           {"Prod", "Prod"},
                                                           {"Total Buy Qty", "TBQty"},
                                                           {"Total Sell Qty", "TSQty"},
                                                           {"Total Buy Value", "TBVal"},
                                                           {"Total Sell Value", "TSVal"},
                                                           {"Total TurnOver", "TT"},
                                                           {"Net Value", "Net"}};
    for (const auto& [caption, field] : columns) {
        grid::GridColumn c;
        c.name = c.fieldName = QString::fromLatin1(field);
        c.caption = QString::fromLatin1(caption);
        // The design's widths follow the screen; a column is never narrower than its caption,
        // and a value column holds a total of eight digits.
        const bool name = c.fieldName == QLatin1String("Exch");
        const bool product = c.fieldName == QLatin1String("Prod");
        const int design = static_cast<int>(std::lround((name      ? 30
                                                         : product ? 35
                                                                   : 74) *
                                                        forms::ScaleRatioX()));
        // Added one pixel wide, the grid widens it to its least width.
        c.width = 1;
        for (const char* amount : {"TBVal", "TSVal", "TT", "Net"}) {
            if (c.fieldName == QLatin1String(amount)) {
                c.widestValue = QStringLiteral("99,999,999.99");
            }
        }
        c.disableCustomizing = true;
        c.disableDragging = true;
        if (c.fieldName != QLatin1String("Exch") && c.fieldName != QLatin1String("Prod")) {
            c.alignment = c.headerAlignment = Qt::AlignRight | Qt::AlignVCenter;
            // The sum of the rows shown, under each figure.
            c.summaryFooterType = 1;
            const bool quantity =
                c.fieldName == QLatin1String("TBQty") || c.fieldName == QLatin1String("TSQty");
            c.summaryFooterFormat =
                quantity ? QStringLiteral("##########") : QStringLiteral("##########0.00");
        }
        const int index = grid_->addColumn(c);
        int& least = least_[static_cast<size_t>(index)];
        least = grid_->column(index).width;
        // The market and product columns are as wide as the names their rows carry.
        if (name || product) {
            least = std::max(least, CellWidth(*grid_->view(), Widest(*grid_->view(), product)));
        }
        grid_->setColumnWidth(index, std::max(design, least_[static_cast<size_t>(index)]));
    }
    t.setKeyField(QStringLiteral("RID"));
    t.open();
    grid_->setFooterVisible(true);
    grid_->view()->viewport()->installEventFilter(this);
    AlignColumns();
}

bool frmTotal::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_->view()->viewport() && event->type() == QEvent::Resize) {
        AlignColumns();
    }
    return books::BookWindow::eventFilter(watched, event);
}

void frmTotal::showEvent(QShowEvent* event) {
    books::BookWindow::showEvent(event);
    // The grid has its inner layout now: its columns' origin is where it draws them.
    AlignColumns();
}

void frmTotal::AlignColumns() {
    if (grid_->columnCount() != static_cast<int>(least_.size())) {
        return;
    }
    const int origin = grid_->view()->viewport()->mapTo(this, QPoint(0, 0)).x();
    const auto leftOf = [&](const QLabel* label) {
        return label->mapTo(this, QPoint(0, 0)).x() - origin;
    };
    const auto rightOf = [&](const QLabel* label) { return leftOf(label) + label->width(); };
    // Where each grid column should end: the market names end where the products start (or
    // sooner, leaving the products their least width), the products where the first total's
    // caption starts (leaving that total its least width),
    // each total where its values in the table end.
    const auto& values = rows_[BseEquity].values;
    std::array<int, 8> ends{};
    ends[1] = std::min(leftOf(captions_[2]), rightOf(values[BuyQty]) - least_[2]);
    // Short of room, the market names give up what they need less of than the products.
    ends[0] = std::min(leftOf(captions_[1]), ends[1] - least_[1]);
    for (size_t c = 0; c < values.size(); ++c) {
        ends[c + 2] = rightOf(values[c]);
    }
    // The last ends inside the grid, left of its vertical scroll bar when rows bring it: a
    // horizontal one would cover the rows.
    ends.back() = std::min(ends.back(), grid_->view()->viewport()->width());
    // A column never goes below its least width; the next one takes up the difference.
    int left = 0;
    for (size_t c = 0; c < ends.size(); ++c) {
        const int width = std::max(least_[c], ends[c] - left);
        grid_->setColumnWidth(static_cast<int>(c), width);
        left += width;
    }
}

void frmTotal::InitGrid() {
    err::Guard(QStringLiteral("frmTotal.InitGrid"), [&] {
        ensureLoaded();
        grid::MemTable& t = grid_->table();
        t.open();
        const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
        rows_[BseEquity].exchange->setText(n.BseEquity);
        rows_[NseEquity].exchange->setText(n.NseEquity);
        rows_[NseFo].exchange->setText(n.NseFo);
        rows_[NseCurrency].exchange->setText(n.NseCurrency);
        rows_[McxCurrency].exchange->setText(n.Mcx);
        const grid::MemTable::UpdateGuard suspended(t);
        for (const auto& [exch, prod] : EnabledSegments()) {
            t.append();
            t.setFieldByName(QStringLiteral("Exch"), exch);
            t.setFieldByName(QStringLiteral("Prod"), prod);
            t.setFieldByName(QStringLiteral("RID"), t.recordCount() + 1);
            t.setFieldByName(QStringLiteral("ExchProd"), exch + prod);
            for (const char* f : {"TBQty", "TSQty", "TBVal", "TSVal", "Net", "TT"}) {
                t.setFieldByName(QString::fromLatin1(f), 0);
            }
            t.post();
        }
    });
}

void frmTotal::UpdateTotalGridRow(const books::TradeTotals::Added& trade) {
    ensureLoaded();
    grid::MemTable& t = grid_->table();
    const int row = [&] {
        for (int i = 0; i < t.recordCount(); ++i) {
            if (t.value(i, t.fieldIndex(QStringLiteral("ExchProd"))).toString() == trade.key) {
                return i;
            }
        }
        return -1;
    }();
    if (row < 0 || trade.key.isEmpty()) {
        return;
    }
    const int kept = t.recNo();
    const grid::MemTable::UpdateGuard suspended(t);
    t.setRecNo(row);
    const bool currency =
        t.fieldByName(QStringLiteral("Prod")).toString() == QLatin1String("FUTCUR");
    const auto add = [&](const char* field, double amount) {
        const double now = vb::Val(t.fieldByName(QString::fromLatin1(field)).toString());
        t.setFieldByName(
            QString::fromLatin1(field),
            mdlGenericCodes::FormatPrice(QString::number(now + amount, 'f', 6), currency ? 1 : 2));
    };
    t.edit();
    // The quantities stop at their ends as the book's own totals do.
    t.setFieldByName(
        QStringLiteral("TBQty"),
        pelk::common::HeldSum(t.fieldByName(QStringLiteral("TBQty")).toInt(), trade.buyQty));
    t.setFieldByName(
        QStringLiteral("TSQty"),
        pelk::common::HeldSum(t.fieldByName(QStringLiteral("TSQty")).toInt(), trade.sellQty));
    add("TBVal", trade.buyValue);
    add("TSVal", trade.sellValue);
    add("Net", trade.buyValue - trade.sellValue);
    add("TT", trade.buyValue + trade.sellValue);
    t.post();
    if (kept >= 0) {
        t.setRecNo(kept);
    }
}

void frmTotal::ShowTotals(const books::TradeTotals& s) {
    ensureLoaded();
    struct Sums {
        int32_t bq, sq;
        double bv, sv;
        int decimals;
    };
    const Sums buckets[] = {{s.TBQty, s.TSQty, s.TotBqty, s.TotSqty, 2},
                            {s.TNBQty, s.TNSQty, s.TotNBqty, s.TotNSqty, 2},
                            {s.TFBQty, s.TFSQty, s.TotFBqty, s.TotFSqty, 2},
                            {s.TCBQTY, s.TCSQTY, s.TotCBqty, s.TotCSqty, 4},
                            {s.TMCBQTY, s.TMCSQTY, s.TotMCBqty, s.TotMCSqty, 4}};
    int64_t buyQty = 0;
    int64_t sellQty = 0;
    double buyValue = 0;
    double sellValue = 0;
    const auto show = [](const TableRow& row, const QString& buyQty, const QString& sellQty,
                         const QString& buyValue, const QString& sellValue, const QString& turnover,
                         const QString& net) {
        row.values[BuyQty]->setText(buyQty);
        row.values[SellQty]->setText(sellQty);
        row.values[BuyValue]->setText(buyValue);
        row.values[SellValue]->setText(sellValue);
        row.values[Turnover]->setText(turnover);
        row.values[NetValue]->setText(net);
    };
    for (size_t i = 0; i < std::size(buckets); ++i) {
        const Sums& b = buckets[i];
        show(rows_[i], Whole(b.bq), Whole(b.sq), Fixed(b.bv, b.decimals), Fixed(b.sv, b.decimals),
             Fixed(b.bv + b.sv, b.decimals), Fixed(b.bv - b.sv, b.decimals));
        buyQty += b.bq;
        sellQty += b.sq;
        buyValue += b.bv;
        sellValue += b.sv;
    }
    show(rows_[Total], Whole(buyQty), Whole(sellQty), Fixed(buyValue, 2), Fixed(sellValue, 2),
         Fixed(buyValue + sellValue, 2), Fixed(buyValue - sellValue, 2));
}

void frmTotal::OpenFor(const books::TradeTotals& totals) {
    ensureLoaded();
    books::blTotalsShown() = true;
    ShowTotals(totals);
    const int edition = session::Session().Edition;
    setCaption(edition == Edition::Mbrtl ? QStringLiteral("Execution Summary")
                                         : QStringLiteral("Trade Summary"));
    rows_[BseEquity].exchange->setText(refdata::MarketDisplayNames().BseEquity);
    rows_[BseEquity].product->setText(QStringLiteral("EQUITY"));
    ShowSegmentGrid(true);
    if (edition != Edition::Mbrtl) {
        // Tall enough for the table's lower rows below the grid.
        SetHeight(2880, true);
    }
    if (!Visible()) {
        Move(1516, 2100);
    }
    Show();
    Hide();
    Show();
    raiseStep();
}

// Scaled places are rounded one by one: the other market's row keeps inside the table's frame,
// and the grid ends where the first row below it starts, so that row is never sliced.
void frmTotal::FitAfterScaling() {
    Frame2_->resize(std::min(Frame2_->width(), Frame1_->width() - Frame2_->x()), Frame2_->height());
    const QLabel* below = rows_[NseFo].values[BuyQty];
    const int top = below->mapTo(this, QPoint(0, 0)).y();
    grid_->resize(grid_->width(), std::min(grid_->height(), top - grid_->y()));
}

// Edition 4 shows the segment grid alone, its sums under it: the label table with its NSE
// rows hidden lies below the window's edge, so no figure shows twice and the sums are those of
// the rows in view.
void frmTotal::FitGridOnly() {
    for (const TableRow& r : {rows_[NseEquity], rows_[NseFo]}) {
        r.exchange->hide();
        r.product->hide();
        for (QLabel* v : r.values) {
            v->hide();
        }
    }
    // The rows' room as designed, and the sums' line under it.
    grid_->resize(grid_->width(), forms::Twips::toPx(1095 * forms::VerticalScale()) +
                                      grid_->view()->fontMetrics().height() + 6);
    // Nothing of the table peeks out under the sums.
    Frame1_->hide();
    setClientSize(QSize(width(), grid_->geometry().bottom() + 2));
}

void frmTotal::ShowSegmentGrid(bool shown) {
    ensureLoaded();
    grid_->setVisible(shown);
    if (!shown) {
        Frame1_->show();  // the investor books' table
    }
}

void frmTotal::SetHeight(int twips, bool wholeTable) {
    ensureLoaded();
    if (session::IsEdition(Edition::Ulvan) && grid_->isVisibleTo(this)) {
        FitGridOnly();
        return;
    }
    const QWidget* lowest =
        wholeTable ? static_cast<const QWidget*>(Frame1_) : rows_[BseEquity].values[NetValue];
    // Before the window has its frame, the height placed is its own and the frame comes on top.
    const int frame = container()->height() - height();
    const int needed = lowest->mapTo(this, QPoint(0, lowest->height())).y() + frame + 2;
    const int scaled = forms::Twips::toPx(twips * forms::VerticalScale());
    Move(Left(), Top(), Width(), static_cast<int>(forms::Twips::fromPx(std::max(scaled, needed))));
}

void frmTotal::QueryUnload(bool& cancel, forms::UnloadMode /*mode*/) {
    books::blTotalsShown() = false;
    if (mdlMainGenericCode::State().Closing || forms::FormRegistry::Quitting()) {
        return;
    }
    Hide();
    cancel = true;
}

void frmTotal::KeyPress(int16_t& keyAscii) {
    if (keyAscii != 27) {
        return;
    }
    keyAscii = 0;
    blIsShown = false;
    for (const char* name : {"frmInvestorTradeBook", "frmInvestorTradeBook_Split", "frmEQTradeBook",
                             "frmEQTradeBook_Split"}) {
        forms::FormBase* book = forms::FormRegistry::FindByName(QString::fromLatin1(name));
        if (book != nullptr && book->Visible()) {
            book->widget()->setProperty("blIsShown", false);
            book->unloadForm(forms::UnloadMode::ControlMenu);
        }
    }
    if (Visible()) {
        unloadForm(forms::UnloadMode::ControlMenu);
    }
}
