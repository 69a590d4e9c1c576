/*
 * Shows the buy side of an IPO issue's market depth, five price levels in a grid beside the
 * issue's terms, with a search panel that switches the window to another issue. A list shared by
 * the windows holds them and their handles in opening order; GETSYMBOLCODE adds to it, unlist
 * takes out, and CallResponse finds in it the window an update is for. That window's drain pulls
 * records into one shared working copy and writes each into the grid before pulling the next. The
 * key of the issue on show is kept in the hidden lblTemp_, from which Refresh and the application
 * window read it.
 */
#include "ipo/frmIPOStkQt.h"

#include "widgets/LookAheadList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <tuple>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/notification/PriceRoad.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/mdlEnum.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "core/vb/modStrings.h"
#include "depth/DepthRecord.h"
#include "depth/DepthServices.h"
#include "funds/ScreenFit.h"
#include "instruments/SearchGlobals.h"
#include "instruments/frmInstrumentSelect.h"
#include "ipo/IpoHandOver.h"
#include "ipo/frmIPOView.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "widgets/grid/DataGrid.h"

namespace {

namespace rec = pelk::records;

constexpr int16_t kEscape = 27;
constexpr int16_t kEnter = 13;

// The listed windows in opening order; a window's Tag is its position.
struct DepthList {
    // A QPointer turns null when its window is destroyed, so an entry can be empty and is tested
    // before use.
    std::vector<QPointer<frmIPOStkQt>> forms;
    // Runs parallel to forms: the same index means the same window, so both are changed together.
    std::vector<int32_t> hwnds;
    // Position of the window that last received an update; the instrument search reads it.
    int current = 0;
    // Grows with each opening and does not fall when a window closes, so until the list is reset
    // no number is given out twice.
    int nextInstance = 1;
    // What was last opened or searched for; PopulateEnums presets the exchange box from
    // lastExchange.
    QString lastSymbol, lastExchange, lastSeries;
};

DepthList& L() {
    static DepthList list;
    return list;
}

void SyncRoad() {
    // True while no window is listed. It has to be called after every change to the list's length,
    // or the flag goes stale.
    session::Flags().IPOStkQtClosed = L().forms.empty();
}

// The working copy of the latest depth record.
struct Working {
    // Already divided down to display units, unlike the raw prices in the feed's record.
    std::array<double, 5> price{};
    std::array<int32_t, 5> count{};
    // Kept as the feed's text, because the grid shows it unchanged; it is parsed only to test
    // whether it is above zero.
    std::array<QString, 5> qty;
    double total = 0;
};

Working& W() {
    // One copy serves all the windows, so its content belongs to whichever window is draining and
    // must not be relied on later.
    static Working working;
    return working;
}

void Log(const QString& text) {
    mdlMainGenericCode::Log(text);
}

// The issue labels: caption label, caption, value label.
struct IssueLabel {
    const char* captionName;
    const char* caption;
    // A pointer to member, so the table can say which label field buildControls fills for this
    // entry.
    QLabel* frmIPOStkQt::Terms::*value;
    const char* valueName;
};
using T = frmIPOStkQt::Terms;
// The order is the layout: six entries go down one column, so "Min Qty", the seventh, starts the
// second.
const IssueLabel kLabels[] = {
    {"lblMin", "Issue Type", &T::lblIssType, "lblIssType"},
    {"lblInc", "Start Date", &T::lblStDt, "lblStDt"},
    {"lblctime", "End Date", &T::lblEDate, "lblEDate"},
    {"Label2", "Floor Price", &T::lblFloor, "lblFloor"},
    {"Label3", "Cap Price", &T::lblCap, "lblCap"},
    {"lblLot", "Lot Size", &T::lblLotSize, "lblLotSize"},
    {"lblMinQty", "Min Qty", &T::lblMinQ, "lblMinQ"},
    {"Label8", "Retail Maxval", &T::lblRMax, "lblRMax"},
    {"Label10", "Cut-off Time", &T::lblCut, "lblCut"},
    {"Lab", "Issue Size", &T::Vol, "Vol"},
    {"L", "Total Buy Qty", &T::tbq, "tbq"},
};

bool IsExchangeName(const QString& text, int position, const char* plain) {
    // Takes either the name the enum table gives for that position or the plain literal, so the
    // test holds where the two differ.
    return text == mdlEnum::GetExchangeName(position) || text == QLatin1String(plain);
}

}  // namespace

bool frmIPOStkQt::IsOpener(const forms::FormBase& window) {
    // The cast gives null for a window of another class, and the answer is then false.
    const auto* depth = qobject_cast<const frmIPOStkQt*>(window.widget());
    return depth != nullptr && depth->opener_;
}

namespace pelkui_ipo {

void RegisterFrmIPOStkQt() {
    modules::RegisterWindow<frmIPOStkQt>(QStringLiteral("frmIPOStkQt"), []() -> forms::FormBase* {
        // While depth windows are open, the registered name stands for the one opened first.
        if (frmIPOStkQt* first = frmIPOStkQt::Listed(0)) {
            return first;
        }
        // The default instance only opens windows; it is never listed or shown.
        frmIPOStkQt& opener = forms::FormRegistry::Get<frmIPOStkQt>();
        opener.MarkOpener();
        return &opener;
    }).prices(notification::PriceWindow::IpoDepth, [](intptr_t id) {
        // The id is a window handle, which CallResponse looks up in the list.
        frmIPOStkQt::CallResponse(id);
    });
}

}  // namespace pelkui_ipo

// ---- the list ---------------------------------------------------------------------------------

int frmIPOStkQt::gIpoDepthCount() {
    return static_cast<int>(L().forms.size());
}

frmIPOStkQt* frmIPOStkQt::Listed(int position) {
    // Null both for a position out of range and for a window already destroyed, so callers check
    // the result.
    return position >= 0 && position < gIpoDepthCount()
               ? L().forms[static_cast<size_t>(position)].data()
               : nullptr;
}

int frmIPOStkQt::gIpoDepthCurrent() {
    return L().current;
}

void frmIPOStkQt::ResetForTests() {
    while (frmIPOStkQt* w = Listed(0)) {
        w->unloadForm(forms::UnloadMode::Code);
        // Unload normally takes the window off the list, but it returns early while the program
        // quits. Without this step the loop would meet the same window for ever.
        if (Listed(0) == w) {
            w->unlist();  // the program was quitting: nothing unlisted it
        }
    }
    L() = DepthList{};
    W() = Working{};
    SyncRoad();
}

frmIPOStkQt* frmIPOStkQt::GETSYMBOLCODE(const QString& isymbol, const QString& iusymbol,
                                        int32_t /*statCount*/, const QString& exch,
                                        const QString& series, const QString& /*product*/) {
    frmIPOStkQt* opened = nullptr;
    err::Guard(QStringLiteral("frmIPOStkQt.GETSYMBOLCODE"), [&] {
        DepthList& l = L();
        // At the limit nothing opens, no message is shown and the caller gets null. The result is
        // also null if the steps below break off, because opened is set last.
        if (gIpoDepthCount() >= kMaxWindows) {
            return;
        }
        const int n = gIpoDepthCount();
        frmIPOStkQt& w = forms::FormRegistry::Instance<frmIPOStkQt>(l.nextInstance++);
        // The count before adding is the position the window is about to take: with two listed,
        // the new one gets Tag "2". unlist renumbers the Tags later.
        w.setTag(QString::number(n));
        w.ensureLoaded();
        w.Show();
        w.PopulateEnums();
        // A market-watch row may carry the bare instrument number: the key is "7-<number>".
        const QString unique = iusymbol.contains(QLatin1Char('-'))
                                   ? iusymbol.trimmed()
                                   : QStringLiteral("7-") + iusymbol.trimmed();
        const int16_t position = ipo::PositionOfUnique(unique);
        // Positions count from 1, and 0 means that no listed issue has this key; the terms then
        // stay blank.
        if (position > 0) {
            w.SetLabels(ipo::DisplayIssue(position)->TeskInstrNo);
        }
        // Listed before the depth is asked for, since CallResponse passes updates only to listed
        // windows.
        l.forms.emplace_back(&w);
        l.hwnds.push_back(w.hWnd());
        w.listed_ = true;
        SyncRoad();
        modStrings::AddWindowName(QString::number(w.hWnd()));
        // Builds the grid's columns and five empty rows before any update can be asked for.
        w.preparememorydata();
        const QString exchange = exch.trimmed().toUpper();
        // PopulateEnums preset the box from the exchange used before this one. The caller's
        // exchange replaces it here if the box has it.
        if (w.cmbExchange_->findText(exchange) >= 0) {
            w.cmbExchange_->setText(exchange);
        }
        w.cmbProduct_->Clear();
        w.cmbProduct_->AddItem(QStringLiteral("IPO"));
        w.cmbProduct_->setListIndex(0);
        l.lastSymbol = isymbol;
        l.lastExchange = exch;
        l.lastSeries = series;
        w.setCaption(QStringLiteral("Market Depth - [") + exch.trimmed() +
                     QStringLiteral("/IPO] - ") + isymbol);
        w.lblTemp_->setText(unique);
        w.ask(unique, 0);
        opened = &w;
    });
    return opened;
}

void frmIPOStkQt::CallResponse(intptr_t id) {
    Log(QStringLiteral("IPO F6 Callresponse"));
    for (int i = 0; i < gIpoDepthCount(); ++i) {
        frmIPOStkQt* w = Listed(i);
        // Compared by handle, since positions move up when a window closes. An update for a
        // closing or unlisted window is passed over.
        if (w != nullptr && L().hwnds[static_cast<size_t>(i)] == id && !w->closing_) {
            L().current = i;
            w->drain();
        }
    }
    Log(QStringLiteral("IPO F6 Callresponse End"));
}

void frmIPOStkQt::unlist() {
    DepthList& l = L();
    std::vector<QPointer<frmIPOStkQt>> forms;
    std::vector<int32_t> hwnds;
    for (size_t i = 0; i < l.forms.size(); ++i) {
        // Also drops entries whose window is already gone, so every pointer followed below is
        // valid.
        if (l.forms[i].data() != this && !l.forms[i].isNull()) {
            forms.push_back(l.forms[i]);
            hwnds.push_back(l.hwnds[i]);
        }
    }
    l.forms = std::move(forms);
    l.hwnds = std::move(hwnds);
    // The windows after it move up one place, their Tags with them.
    for (size_t i = 0; i < l.forms.size(); ++i) {
        l.forms[i]->setTag(QString::number(i));
    }
    // Keeps the position inside the shortened list: with three windows and current at 2, closing
    // one gives 1; an empty list gives 0.
    if (l.current >= gIpoDepthCount()) {
        l.current = std::max(0, gIpoDepthCount() - 1);
    }
    // Keeps the destructor from unlisting the window a second time.
    listed_ = false;
    SyncRoad();
}

// ---- each window ------------------------------------------------------------------------------

frmIPOStkQt::frmIPOStkQt() : VbForm(QStringLiteral("frmIPOStkQt")) {
    setMdiChild(true);
    // Escape closes the window only when the form itself has the key: Escape in the grid hides.
    setHideOnClose(false);
    buildControls();
}

frmIPOStkQt::~frmIPOStkQt() {
    // Catches a window destroyed without being unlisted, as when Unload returned early. Its list
    // entry can still be matched here, as a QPointer is cleared only by the base destructors that
    // run later.
    if (listed_) {
        unlist();
    }
}

void frmIPOStkQt::buildControls() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(3, 3, 3, 3);
    column->setSpacing(3);
    auto* top = new QHBoxLayout();
    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdThis"));
    // Five levels at 18 pixels, the unscaled row height that preparememorydata also uses, plus 26:
    // 116 pixels.
    grid_->setFixedSize(232, 5 * 18 + 26);
    top->addWidget(grid_, 0, Qt::AlignTop);

    auto* terms = new QGridLayout();
    terms->setHorizontalSpacing(6);
    terms->setVerticalSpacing(2);
    QFont font(QStringLiteral("Arial"), 8);
    QFont bold = font;
    bold.setBold(true);
    int i = 0;
    for (const IssueLabel& l : kLabels) {
        auto* caption = new QLabel(QString::fromLatin1(l.caption), this);
        caption->setObjectName(QString::fromLatin1(l.captionName));
        caption->setFont(font);
        auto* value = new QLabel(this);
        value->setObjectName(QString::fromLatin1(l.valueName));
        // Stores the new label in the terms field that the table entry points to.
        terms_.*l.value = value;
        value->setFont(bold);
        value->setMinimumWidth(92);
        value->setStyleSheet(QStringLiteral("background: white; color: black; padding: 0 2px;"));
        // Six rows to a column pair: entry 5 goes to row 5, columns 0 and 1; entry 6 to row 0,
        // columns 2 and 3; entry 10 to row 4 there.
        terms->addWidget(caption, i % 6, (i / 6) * 2);
        terms->addWidget(value, i % 6, (i / 6) * 2 + 1);
        ++i;
    }
    top->addLayout(terms, 1);
    column->addLayout(top);

    lblTemp_ = new QLabel(this);
    lblTemp_->setObjectName(QStringLiteral("lblTemp"));
    lblTemp_->hide();

    auto* buttons = new QHBoxLayout();
    command1_ = new QPushButton(QStringLiteral("\u25BC"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setToolTip(QStringLiteral("Show Dynamic Search Panel"));
    command2_ = new QPushButton(QStringLiteral("\u25B2"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setToolTip(QStringLiteral("Hide Dynamic Search Panel"));
    cmdRefresh_ = new QPushButton(QStringLiteral("Refresh"), this);
    cmdRefresh_->setObjectName(QStringLiteral("cmdRefresh"));
    for (QPushButton* b : {command1_, command2_}) {
        b->setFixedSize(24, 22);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    buttons->addWidget(cmdRefresh_);
    column->addLayout(buttons);

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("picD"));
    auto* entry = new QGridLayout(panel_);
    entry->setContentsMargins(0, 0, 0, 0);
    entry->setHorizontalSpacing(4);
    entry->setVerticalSpacing(1);
    cmbExchange_ = new forms::VbComboBox(panel_);
    cmbExchange_->setObjectName(QStringLiteral("cmbexcode"));
    cmbExchange_->setDropDownList(true);
    cmbProduct_ = new forms::VbComboBox(panel_);
    cmbProduct_->setObjectName(QStringLiteral("cmbProduct"));
    cmbProduct_->setDropDownList(true);
    txtSymbol_ = new QLineEdit(panel_);
    txtSymbol_->setObjectName(QStringLiteral("txtSymbol"));
    cmdDepth_ = new QPushButton(QStringLiteral("Find &Depth"), panel_);
    cmdDepth_->setObjectName(QStringLiteral("cmdDepth"));
    cmdGetSymbol_ = new QPushButton(QStringLiteral("&Search"), panel_);
    cmdGetSymbol_->setObjectName(QStringLiteral("cmdGetSymbol"));
    auto* exLabel = new QLabel(QStringLiteral("Exchange"), panel_);
    auto* prLabel = new QLabel(QStringLiteral("Product"), panel_);
    auto* syLabel = new QLabel(QStringLiteral("Sy&mbol"), panel_);
    syLabel->setBuddy(txtSymbol_);
    entry->addWidget(exLabel, 0, 0);
    entry->addWidget(prLabel, 0, 1);
    entry->addWidget(syLabel, 0, 2);
    entry->addWidget(cmbExchange_, 1, 0);
    entry->addWidget(cmbProduct_, 1, 1);
    entry->addWidget(txtSymbol_, 1, 2);
    entry->addWidget(cmdDepth_, 1, 3);
    entry->addWidget(cmdGetSymbol_, 1, 4);
    entry->setColumnStretch(2, 1);
    column->addWidget(panel_);
    column->addStretch(1);

    // The suggestions lie over the window, directly under the symbol box, and close once the
    // keyboard leaves the box and the list.
    list_ = new widgets::LookAheadList(this);
    list_->setObjectName(QStringLiteral("lstDisp"));
    list_->setColumns(1);
    list_->setBox(txtSymbol_);
    list_->hide();

    connect(cmdDepth_, &QPushButton::clicked, this, [this] { cmdDepth_Click(); });
    connect(cmdRefresh_, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    // Guarded at the call, because cmdGetSymbol_Click has no guard of its own.
    connect(cmdGetSymbol_, &QPushButton::clicked, this, [this] {
        err::Guard(QStringLiteral("frmIPOStkQt.cmdGetSymbol_Click"),
                   [this] { cmdGetSymbol_Click(); });
    });
    connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // Another exchange refills the product box and empties the symbol, so a symbol typed for the
    // old exchange does not linger.
    cmbExchange_->onClick([this] { cmbexcode_Click(); });
    cmbProduct_->onClick([this] { txtSymbol_->clear(); });
    // textChanged also fires when code sets or clears the text, so every setText on this box runs
    // the suggestion logic too.
    connect(txtSymbol_, &QLineEdit::textChanged, this, [this] { txtSymbol_Change(); });
    onKeyPress(txtSymbol_, [this](int16_t& key) { txtSymbol_KeyPress(key); });
    onKeyDown(txtSymbol_, [this](int16_t& key, int16_t) {
        // 40 is the Down key. It enters the suggestions when they are showing and is swallowed
        // either way.
        if (key == 40) {
            if (list_->isVisible()) {
                list_->setFocus();
            }
            key = 0;
        }
    });
    onKeyPress(list_, [this](int16_t& key) {
        if (key == kEnter) {
            key = 0;
            lstDisp_Take(false);
        }
    });
    list_->events.DblClick = [this] { lstDisp_Take(false); };
    // Left for another control, the list hands over its entry as Enter does.
    list_->events.LostFocus = [this] {
        // A hidden list has nothing to hand over: its entry was already taken, or the panel was
        // closed.
        if (list_->isVisible()) {
            lstDisp_Take(false);
        }
    };
    // Enter walks exchange, product and the symbol box.
    enterMovesTo(cmbExchange_, {cmbProduct_});
    enterMovesTo(cmbProduct_, {txtSymbol_});
    onKeyPress(cmdDepth_, [this](int16_t& key) {
        if (key == kEnter) {
            grid_->setFocus();
        }
    });
    grid_->events.OnKeyPress = [this](int16_t& key) {
        if (key == kEscape) {
            key = 0;
            // Hidden, not closed: it stays listed and its feed stops.
            depth::RemoveFilter(hWnd());
            Hide();
        }
    };
    grid_->events.OnMouseDown = [this](int, int, int x, int y) {
        const int row = grid_->rowAt(QPoint(x, y));
        // A click that hits no row gives a negative number and leaves the current record where it
        // is.
        if (row >= 0) {
            grid_->table().setRecNo(row);
        }
    };
}

void frmIPOStkQt::Load() {
    err::Guard(QStringLiteral("frmIPOStkQt.Form_Load"), [this] {
        Hide();
        Move(4780, 4300);
        resize(560, forms::Twips::toPx(4000));
        funds::ScaleToScreen(*this);
        // A screen narrower than the design must not squeeze the issue terms into each other.
        resize(size().expandedTo(minimumSizeHint()));
        // Starts with the search panel shut. It runs last because it fits the height to the
        // controls as scaled and sized above.
        Command2_Click();
    });
}

void frmIPOStkQt::PopulateEnums() {
    cmbExchange_->Clear();
    cmbExchange_->AddItem(QStringLiteral("NSE"));
    cmbExchange_->AddItem(QStringLiteral("BSE"));
    // Index 1, BSE, is chosen for anything but exactly "NSE", which includes the empty text before
    // the first opening.
    cmbExchange_->setCurrentIndex(L().lastExchange == QLatin1String("NSE") ? 0 : 1);
}

void frmIPOStkQt::preparememorydata() {
    grid::MemTable& t = grid_->table();
    // Rows, fields and columns are all dropped first, so that a second call does not add the
    // columns again.
    t.close();
    t.clearFields();
    grid_->clearColumns();
    const std::array<std::tuple<const char*, const char*, int>, 4> fields = {
        {{"#Buy", "#Buy", 20},
         {"BuyPrice", "Buy Price", 50},
         {"BuyQty", "Buy Qty", 50},
         {"Depth", "Depth", 50}}};
    // The field name ties a grid column to its table field. At scale 1 the visible columns take 50
    // + 84 + 84 = 218 of the grid's 232 pixels; "Depth" is the table's key and stays hidden.
    for (const auto& [field, caption, size] : fields) {
        grid::GridColumn c;
        c.name = c.fieldName = QString::fromLatin1(field);
        c.caption = QString::fromLatin1(caption);
        // The grid was scaled with the window: its columns and rows follow.
        c.width = static_cast<int>(
            std::lround((c.name == QLatin1String("#Buy") ? 50 : 84) * forms::ScaleRatioX()));
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        c.headerAlignment = Qt::AlignCenter;
        c.disableSorting = true;
        c.visible = c.name != QLatin1String("Depth");
        grid_->addColumn(c);
        t.addField(c.name, grid::FieldKind::Text, size);
    }
    t.open();
    t.setKeyField(QStringLiteral("Depth"));
    // With five rows in place, an update finds the full count and writes each level into its own
    // row instead of appending.
    for (int r = 0; r < 5; ++r) {
        t.append();
        t.post();
    }
    t.first();
    grid::GridAppearance a = grid_->appearance();
    a.background = Qt::white;
    a.gridLineColour = QColor(192, 192, 192);
    a.rowHeight = static_cast<int>(std::lround(18 * forms::ScaleRatioY()));
    a.scrollBars = 0;
    grid_->setAppearance(a);
    grid_->setOptions(grid::DataGrid::ReadOnly);
}

void frmIPOStkQt::SetLabels(const QString& uniq) {
    const CIPOCollection& list = *refdata::gIPODisplayList();
    const QString wanted = uniq.trimmed();
    for (const auto& issue : list) {
        // The first issue with this number fills the labels. Without a match they keep their text.
        // The total buy quantity is not set here; it arrives with the depth.
        if (issue->TeskInstrNo.trimmed() != wanted) {
            continue;
        }
        const Terms& t = terms_;
        t.lblIssType->setText(issue->BookBuildingFlag.trimmed());
        t.lblStDt->setText(issue->BidStartDate);
        t.lblEDate->setText(issue->BidEndDate);
        t.lblFloor->setText(ipo::Plain(issue->FloorPrice));
        t.lblCap->setText(ipo::Plain(issue->CapPrice));
        t.lblLotSize->setText(ipo::Plain(issue->LotSize));
        t.lblMinQ->setText(QString::number(issue->MinOrderQty));
        t.lblRMax->setText(ipo::Plain(issue->NIInvMinVal));
        t.lblCut->setText(issue->CutoffTime);
        t.Vol->setText(ipo::Plain(issue->IssueSize));
        return;
    }
}

QString frmIPOStkQt::UniqueSymbol() const {
    return lblTemp_->text();
}

void frmIPOStkQt::ask(const QString& unique, int32_t refresh) {
    // The request is made under this window's handle. refresh is 1 from the Refresh button and 0
    // for a newly chosen issue.
    depth::AskDepth(hWnd(), "IPOSTKQT", unique, refresh);
}

void frmIPOStkQt::drain() {
    // The record holds raw pointers into these buffers, so they must outlive the pull. They are
    // static and shared by the windows; the extra byte is for the closing zero.
    static std::array<std::array<char, rec::kIpoQtyCapacity + 1>, 5> buffers{};
    rec::IpoQuoteRec record{};
    int32_t status = 1;
    // Goes on until the feed has nothing more for this window, and tests closing_ again before
    // every pull.
    while (!closing_) {
        for (size_t k = 0; k < 5; ++k) {
            // Blanked before each pull so that a short quantity keeps no digits of the one before.
            // The zero at the end stops fromLatin1 inside the buffer, and trimmed removes the
            // padding.
            buffers[k].fill(' ');
            buffers[k].back() = '\0';
            record.BidQty[k] = buffers[k].data();
        }
        depth::Feed().PullIpo(hWnd(), record, status);
        // A negative status means that no record was delivered, so the working copy is left alone.
        if (status < 0) {
            break;
        }
        Working& w = W();
        for (size_t k = 0; k < 5; ++k) {
            // The feed sends prices in ten-thousandths: 1250000 becomes 125.00.
            w.price[k] = record.BidPrice[k] / 10000.0;
            w.count[k] = record.BidCount[k];
            w.qty[k] = QString::fromLatin1(record.BidQty[k]).trimmed();
        }
        w.total = record.TotalBuyQty;
        for (int k = 0; k < 5; ++k) {
            RandomAddRowsToGridDataSet(k);
        }
        // Gives back the button that cmdRefresh_Click disabled, now that an update has arrived.
        cmdRefresh_->setEnabled(true);
        cmdDepth_->setEnabled(true);
    }
}

void frmIPOStkQt::RandomAddRowsToGridDataSet(int level) {
    const Working& w = W();
    const auto k = static_cast<size_t>(level);
    grid::MemTable& t = grid_->table();
    // Blank text counts as 0, which the tests below treat as no quantity.
    const double qty = vb::Val(w.qty[k]);
    {
        const grid::MemTable::UpdateGuard suspended(t);
        int row = level;
        // After switchTo has cleared the rows, each level appends its own: level 0 finds no rows
        // and becomes row 0, level 4 finds four and becomes row 4. From then on the count is 5 and
        // the level is the row.
        if (t.recordCount() != 5) {
            t.append();
            t.post();
            row = t.recordCount() - 1;
        }
        // A negative count shows as blank, while zero shows as 0.
        t.setValue(row, t.fieldIndex(QStringLiteral("#Buy")),
                   w.count[k] < 0 ? QString() : QString::number(w.count[k]));
        QString price = QStringLiteral(" ");
        // A price above zero is shown with two decimals in the default locale. No price but a
        // quantity, say 0 and "500", shows ATO; neither leaves a space.
        if (w.price[k] > 0) {
            price = QLocale().toString(w.price[k], 'f', 2);
        } else if (qty > 0) {
            price = QStringLiteral("ATO");
        }
        t.setValue(row, t.fieldIndex(QStringLiteral("BuyPrice")), price);
        t.setValue(row, t.fieldIndex(QStringLiteral("BuyQty")),
                   qty > 0 ? w.qty[k] : QStringLiteral(" "));
        t.setValue(row, t.fieldIndex(QStringLiteral("Depth")), QString::number(level + 1));
    }
    // The total belongs to the record, not to a level, so the five calls for one record write the
    // same value.
    terms_.tbq->setText(ipo::Plain(w.total));
}

void frmIPOStkQt::switchTo(const QString& caption, const QString& unique,
                           const QString& instrumentNo) {
    grid::MemTable& t = grid_->table();
    // The grid stays empty until the new issue's first update appends its five levels.
    t.clearRows();
    modStrings::RemoveWindowName(QString::number(hWnd()));
    // The old filter goes before the new request. Both are tied to the same handle, so removing it
    // after the request would end the new feed.
    depth::RemoveFilter(hWnd());
    setCaption(caption);
    modStrings::AddWindowName(QString::number(hWnd()));
    // Set before asking, so that a later Refresh asks for this issue and not the former one.
    lblTemp_->setText(unique);
    SetLabels(instrumentNo);
    ask(unique, 0);
}

void frmIPOStkQt::cmdDepth_Click() {
    // Has its own catch instead of err::Guard, because a failure must also switch the grid's
    // painting back on.
    try {
        const QString typed = txtSymbol_->text();
        // Returns before painting is suspended, so nothing has to be restored here.
        if (typed.trimmed().isEmpty()) {
            prompt::MsgBox(QStringLiteral("Enter a valid Symbol"), prompt::vbOKOnly);
            return;
        }
        grid_->setUpdatesEnabled(false);
        std::shared_ptr<const CIPO> found;
        // With any other product nothing is looked up, and the search ends in the invalid symbol
        // message.
        if (cmbProduct_->Text() == QLatin1String("IPO")) {
            for (const auto& issue : *refdata::gIPODisplayList()) {
                if (issue->ExchangeSymbol.trimmed() == typed.trimmed()) {
                    found = issue;
                    break;
                }
            }
        }
        // A number of a single character, such as "0", is treated as no instrument.
        if (found != nullptr && found->TeskInstrNo.trimmed().size() > 1) {
            const QString caption = QStringLiteral("Market Depth - [") + cmbExchange_->Text() +
                                    QLatin1Char('/') + cmbProduct_->Text() +
                                    QStringLiteral("] - ") + typed;
            L().lastSymbol = typed;
            L().lastExchange = cmbExchange_->Text();
            L().lastSeries = cmbProduct_->Text();
            switchTo(caption, ipo::UniqueSymbolOf(*found), found->TeskInstrNo.trimmed());
        } else {
            prompt::MsgBox(QStringLiteral("Invalid Symbol. Try again."),
                           prompt::vbOKOnly | prompt::vbCritical,
                           QStringLiteral("Enter valid symbol"));
        }
        grid_->setUpdatesEnabled(true);
        grid_->setFocus();
    } catch (const std::exception& e) {
        grid_->setUpdatesEnabled(true);
        prompt::MsgBox(QString::fromUtf8(e.what()), prompt::vbOKOnly);
    }
}

void frmIPOStkQt::cmdRefresh_Click() {
    // Stays disabled until drain receives a record, so repeated clicks do not pile up requests.
    cmdRefresh_->setEnabled(false);
    modStrings::RemoveWindowName(QString::number(hWnd()));
    depth::RemoveFilter(hWnd());
    ask(lblTemp_->text(), 1);
}

void frmIPOStkQt::cmdGetSymbol_Click() {
    frmIPOStkQt* current = Listed(L().current);
    // Holds still the grid of the window updated last, or this one if there is none. The pointer
    // is kept because updates during the modal search can change the current position, and the
    // same grid must be released at the end.
    grid::DataGrid* suspended = current != nullptr ? current->grid_ : grid_;
    suspended->setUpdatesEnabled(false);
    auto& search = forms::FormRegistry::Get<frmInstrumentSelect>();
    search.ensureLoaded();
    instruments::SearchModes& m = instruments::Modes();
    instruments::SearchGlobals& g = instruments::Globals();
    m.GetSymbolToDepth = true;
    m.GetSymbolToNBDepth = false;
    search.setCaption(QStringLiteral("Select a Symbol to view its Depth"));
    // The preset exchange and product come from the caption "Market Depth - [NSE/IPO] - X".
    const QString caption = Caption();
    const qsizetype open = caption.indexOf(QLatin1Char('['));
    // Relies on a three-letter exchange. In "[NSE/IPO] - X" the three characters after the bracket
    // give NSE; the six from open + 5 are "IPO] -", cut at the bracket to IPO. Without a bracket
    // both presets are empty.
    g.DepthExchange = open >= 0 ? caption.mid(open + 1, 3).trimmed() : QString();
    g.DepthProduct =
        open >= 0 ? caption.mid(open + 5, 6).section(QLatin1Char(']'), 0, 0).trimmed() : QString();
    g.DUNQID.clear();  // a pick left from an earlier search is not taken for this one
    prompt::Prompt().showModal(search);
    // An empty number means that the search was left without a pick, and this window keeps its
    // issue.
    if (!g.DUNQID.trimmed().isEmpty()) {
        m.GetSymbolToDepth = false;
        const QString exchange = g.DExch.trimmed();
        if (cmbExchange_->findText(exchange) >= 0) {
            cmbExchange_->setText(exchange);
        }
        txtSymbol_->setText(g.DSymbol);
        L().lastSymbol = g.DSymbol + g.DSeries;
        L().lastExchange = g.DExch;
        L().lastSeries = g.DSeries;
        // Only a padded "EQUITY" is trimmed; any other series goes into the caption as it came.
        const QString series =
            g.DSeries.trimmed() == QLatin1String("EQUITY") ? QStringLiteral("EQUITY") : g.DSeries;
        const QString number = g.DUNQID.trimmed();
        // The feed key carries the "7-" prefix, while SetLabels compares the bare number.
        switchTo(QStringLiteral("Market Depth - [") + exchange + QLatin1Char('/') + series +
                     QStringLiteral("] - ") + g.DSymbol.trimmed(),
                 QStringLiteral("7-") + number, number);
    }
    suspended->setUpdatesEnabled(true);
    grid_->setFocus();
}

// As high as the rows, the terms and the search panel when it shows: the design heights left a
// wide empty band under them.
void frmIPOStkQt::fitHeight() {
    // Makes the layout take in the panel just shown or hidden; the minimum height read below
    // depends on it.
    layout()->activate();
    // Its frame in the workspace takes the height too: a frame left as it was would squeeze the
    // opened panel's rows over the grid.
    setClientSize(QSize(width(), layout()->minimumSize().height()));
}

void frmIPOStkQt::Command1_Click() {
    // Shown before fitHeight, which measures only what is visible.
    panel_->show();
    fitHeight();
    // The two arrow buttons are enabled in turn, so only the one that changes something can be
    // pressed.
    command1_->setEnabled(false);
    txtSymbol_->clear();
    command2_->setEnabled(true);
    txtSymbol_->setFocus();
    txtSymbol_->end(false);
}

void frmIPOStkQt::Command2_Click() {
    panel_->hide();
    // The list is a child of the window and not of the panel, so hiding the panel would leave it
    // on screen.
    list_->hide();
    fitHeight();
    command1_->setEnabled(true);
    txtSymbol_->clear();
    command2_->setEnabled(false);
}

// ---- the symbol box and its suggestions -------------------------------------------------------

void frmIPOStkQt::cmbexcode_Click() {
    err::Guard(QStringLiteral("frmIPOStkQt.cmbexcode_Click"), [this] {
        cmbProduct_->Clear();
        txtSymbol_->clear();
        const QString exchange = cmbExchange_->Text();
        // For any other exchange the product box stays empty, so no suggestions are loaded and
        // Find Depth accepts no symbol.
        if (IsExchangeName(exchange, 1, "BSE") || IsExchangeName(exchange, 0, "NSE")) {
            cmbProduct_->AddItem(QStringLiteral("IPO"));
            cmbProduct_->setListIndex(0);
        }
    });
}

void frmIPOStkQt::txtSymbol_Change() {
    err::Guard(QStringLiteral("frmIPOStkQt.txtSymbol_Change"), [this] {
        const QString typed = txtSymbol_->text().trimmed();
        // The first character loads the list and later ones only search in it: "T" brings in the
        // issues starting with T, and "TA" then moves to the first that starts with TA.
        if (typed.size() == 1) {
            list_->show();
            const QString exchange = cmbExchange_->Text();
            const bool nse = IsExchangeName(exchange, 0, "NSE");
            const bool bse = IsExchangeName(exchange, 1, "BSE");
            if ((nse || bse) && cmbProduct_->Text() == QLatin1String("IPO")) {
                list_->Clear();
                const QString first = typed.toUpper();
                const QString wantedExchange = nse ? QStringLiteral("NSE") : QStringLiteral("BSE");
                // BSE issues are offered by exchange symbol too, the key Find Depth looks up.
                for (const auto& issue : *refdata::gIPODisplayList()) {
                    if (issue->ExchangeSymbol.trimmed().toUpper().startsWith(first) &&
                        issue->ExchangeID.trimmed() == wantedExchange) {
                        list_->AddItem(issue->ExchangeSymbol);
                        // Entries count from 1; the first stays selected while the list grows.
                        list_->Select(1);
                    }
                }
            }
        } else if (typed.size() >= 2) {
            findInSymbolList(typed);
        }
        placeList();
        // An emptied box hides the list even though its old entries are still there, which
        // placeList alone would leave showing.
        if (txtSymbol_->text().isEmpty()) {
            list_->hide();
        }
    });
}

void frmIPOStkQt::findInSymbolList(const QString& typed) {
    // Hidden first, and shown again only when an entry matches.
    list_->hide();
    const QString wanted = typed.toUpper();
    // Each entry that does not match moves the current one down, never past the last.
    const int count = list_->ListCount();
    for (int item = 1; item <= count; ++item) {
        // Compares the start of the entry without regard to case; an entry shorter than the typed
        // text cannot match. With ABC, ABD and ACE, "AC" moves the selection from 2 to 3 and stops
        // at ACE.
        if (list_->ItemText(item).trimmed().left(wanted.size()).toUpper() == wanted) {
            list_->Select(item);
            list_->show();
            return;
        }
        list_->Select(std::min(item + 1, count));
    }
}

void frmIPOStkQt::placeList() {
    const int entries = list_->ListCount();
    if (entries == 0) {
        list_->hide();
        return;
    }
    // The list opens whole, up to eight entries, under the symbol box or above it where the
    // window has no room below: a list cut to a sliver by the window's foot offers nothing.
    widgets::PlaceByBox(*list_, *txtSymbol_, txtSymbol_->width(),
                        widgets::ListHeight(*list_, entries, 8));
    // Keeps the list above the sibling controls that it overlaps.
    list_->raise();
}

void frmIPOStkQt::txtSymbol_KeyPress(int16_t& key) {
    err::Guard(QStringLiteral("frmIPOStkQt.txtSymbol_KeyPress"), [this, &key] {
        if (key == kEnter) {
            key = 0;
            // Enter searches for the entry selected in the list, which replaces what was typed.
            txtSymbol_->setText(ChosenSymbol());
            if (cmdDepth_->isEnabled()) {
                cmdDepth_->setFocus();
            }
            // Hidden after the text is set, because setText runs txtSymbol_Change, which can show
            // the list again.
            list_->hide();
            cmdDepth_Click();
            return;
        }
        // Typed letters become capitals, as in 'b' 98 - 97 + 65 = 66, 'B'. Find Depth compares the
        // case exactly, so this makes typed text match capital symbols.
        if (key >= 'a' && key <= 'z') {
            key = static_cast<int16_t>(key - 'a' + 'A');
        }
    });
}

QString frmIPOStkQt::ChosenSymbol() const {
    const int chosen = list_->SelectedItem();
    return list_->ItemText(chosen).trimmed();
}

void frmIPOStkQt::lstDisp_Take(bool runDepth) {
    // The text must be read before the list goes. The handlers in buildControls pass false for
    // runDepth: the symbol lands in the box and the keyboard on Find Depth, with no search yet.
    txtSymbol_->setText(ChosenSymbol());
    list_->hide();
    if (cmdDepth_->isEnabled()) {
        cmdDepth_->setFocus();
    }
    if (runDepth) {
        cmdDepth_Click();
    }
}

// ---- application window, keys, closing --------------------------------------------------------

void frmIPOStkQt::MW_IPOOrderEntry(int tg) {
    err::Guard(QStringLiteral("frmIPOStkQt.MW_IPOOrderEntry"), [tg] {
        frmIPOStkQt* w = Listed(tg);
        // 0 covers both a position with no window and a key that is not among the listed issues;
        // either way the application window is left untouched.
        const int16_t position = w != nullptr ? ipo::PositionOfUnique(w->UniqueSymbol()) : 0;
        if (position == 0) {
            Log(QStringLiteral("WARN no open IPO issue for the depth window at %1; the IPO "
                               "application window is left as it was")
                    .arg(tg));
            return;
        }
        ipo::HandToEntryWindow(position, false);
    });
}

void frmIPOStkQt::Activate() {
    // Each window keeps its own closing guard: activating one frees nothing of another.
}

void frmIPOStkQt::KeyPress(int16_t& keyAscii) {
    if (keyAscii == kEscape) {
        keyAscii = 0;
        unloadForm(forms::UnloadMode::Code);
    }
}

void frmIPOStkQt::QueryUnload(bool& /*cancel*/, forms::UnloadMode /*mode*/) {
    // Only this window stops taking updates; the other depth windows go on.
    closing_ = true;
    modStrings::RemoveWindowName(QString::number(hWnd()));
    Log(QStringLiteral("F6 Unloading"));
}

void frmIPOStkQt::Unload(bool& /*cancel*/) {
    // On the way out the feed and the list are left alone; a window still listed is taken off by
    // its destructor.
    if (forms::FormRegistry::Quitting() || mdlMainGenericCode::State().Closing) {
        return;
    }
    // The opener instance was never listed, so there is no filter or list entry of its own to
    // remove.
    if (listed_) {
        depth::RemoveFilter(hWnd());
        unlist();
    }
}
