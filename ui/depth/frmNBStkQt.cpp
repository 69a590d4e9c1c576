/*
 * Shows the depth of one equity on NSE and BSE in a single window and keeps the table of up to
 * five such windows. A request goes out through ask; the answer comes back later through
 * CallResponse, which finds the window by its handle and lets it drain its queue. drain folds the
 * records into one view per exchange and marks that exchange pending, and draw puts a pending view
 * into the grid and labels. The windows share one slot table, one caption symbol and one mute
 * switch; while muted, records are still taken but drawing waits until SetMuted(false).
 */
#include "depth/frmNBStkQt.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/notification/PriceRoad.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "core/vb/modStrings.h"
#include "depth/DepthServices.h"
#include "depth/DepthSlots.h"
#include "depth/frmStkQt.h"
#include "instruments/SearchGlobals.h"
#include "instruments/frmInstrumentSelect.h"
#include "pelk/common/exchanges.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMainRoutines.h"
#include "widgets/grid/DataGrid.h"

using pelk::common::Exchange;

namespace {

namespace rec = pelk::records;

const QString kCaptionHead = QStringLiteral("Market Depth [NSE/BSE] - ");

// State shared by the windows of this class: the slot table, whose live switch is the opposite of
// muted, and the symbol that captions are built from.
struct Kind {
    depth::DepthSlots<frmNBStkQt> table{frmNBStkQt::kMaxWindows};
    QString captionSymbol;
};

// Built on first use, so it does not depend on the order in which static objects of other sources
// are set up.
Kind& K() {
    static Kind kind;
    return kind;
}

// Has to follow each Take, Free or reset of the table, because the session flag is a copy of "no
// window open" and does not follow the count by itself.
void SyncRoad() {
    session::Flags().NBStkQtClosed = K().table.Count() == 0;
}

// Field prefixes by exchange: 0 NSE, 1 BSE.
QString Prefix(int exchange) {
    // The letter must match the field names prepareMemoryData builds, since draw finds its columns
    // by name. A number other than BSE's gives "N".
    return exchange == Exchange::Bse ? QStringLiteral("B") : QStringLiteral("N");
}

// The statistics by frmNBStkQt::Stat: the value label's name, its title.
constexpr std::pair<const char*, const char*> kStats[frmNBStkQt::kStatCount] = {
    {"tbq", "Total Buy Qty"}, {"tsq", "Total Sell Qty"}, {"ltq", "Last Trd.Qty"},
    {"hp", "High Price"},     {"lp", "Low Price"},       {"ltp", "Last Trd.Price"},
    {"op", "Open Price"},     {"cp", "Close Price"},     {"atp", "Avg.Trd.Price"},
    {"H52", "52 Week High"},  {"L52", "52 Week Low"},    {"ltt", "Last Trd.Time"},
    {"CH", "Circuit High"},   {"CL", "Circuit Low"},
};

// For example "ltp" with exchange 1 gives "ltp_1", the object name of the BSE label.
QString LabelName(const char* name, int exchange) {
    return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(exchange);
}

// Statistics carry prices as whole numbers of 1/10000: 1234500 is shown as 123.45.
QString Price(int32_t value) {
    return depth::RegionalNumber(value / 10000.0, 2);
}

// A price cell of one band: a market order is "MKT" on BSE and "ATO" on NSE.
QString BandPrice(double price, double qty, int exchange) {
    // A quantity without a price marks a market order: qty 100 at price 0 on NSE gives "ATO". With
    // both at zero the level is empty and the cell gets a single space.
    if (qty > 0 && !(price > 0)) {
        return exchange == Exchange::Bse ? QStringLiteral("MKT") : QStringLiteral("ATO");
    }
    return price > 0 ? depth::RegionalNumber(price, 2) : QStringLiteral(" ");
}

}  // namespace

namespace pelkui_depth {

void RegisterFrmNBStkQt() {
    // Opening by name reuses the open window in the lowest slot and otherwise opens a blank one,
    // which sends no request because its symbol is empty. Price notices for this kind of window go
    // to CallResponse with the window's handle as id.
    modules::RegisterWindow<frmNBStkQt>(QStringLiteral("frmNBStkQt"), []() -> forms::FormBase* {
        for (int i = 0; i < frmNBStkQt::kMaxWindows; ++i) {
            if (frmNBStkQt* w = frmNBStkQt::Window(i)) {
                return w;
            }
        }
        return frmNBStkQt::GETSYMBOLCODE(QString(), QString(), 0, QString(), QString());
    }).prices(notification::PriceWindow::BoardDepth, [](intptr_t id) {
        frmNBStkQt::CallResponse(id);
    });
}

}  // namespace pelkui_depth

frmNBStkQt* frmNBStkQt::Window(int slot) {
    return K().table.At(slot);
}

int frmNBStkQt::WindowCount() {
    return K().table.Count();
}

QString& frmNBStkQt::CaptionSymbol() {
    return K().captionSymbol;
}

bool frmNBStkQt::Muted() {
    return !K().table.live;
}

// The windows are unloaded before the state is replaced, because Unload still frees their slots in
// the old table.
void frmNBStkQt::ResetForTests() {
    for (int i = 0; i < kMaxWindows; ++i) {
        if (frmNBStkQt* w = Window(i)) {
            w->unloadForm(forms::UnloadMode::Code);
        }
    }
    K() = Kind{};
    SyncRoad();
}

// Only the change from muted to live draws. Records that came in meanwhile are already folded into
// views_, so one draw per pending exchange brings a window up to date; calling this again while
// live does nothing more.
void frmNBStkQt::SetMuted(bool muted) {
    const bool was = !K().table.live;
    K().table.live = !muted;
    if (was && !muted) {
        K().table.ForEach([](frmNBStkQt& w) {
            for (int e = 0; e < 2; ++e) {
                if (w.pending_[static_cast<size_t>(e)]) {
                    w.draw(e);
                }
            }
        });
    }
}

// Returns null when no slot can be had. The opener that takes a symbol and the one that opens a
// blank window both come through here.
frmNBStkQt* frmNBStkQt::GETSYMBOLCODE(const QString& isymbol, const QString& /*iusymbol*/,
                                      int32_t /*count*/, const QString& /*exch*/,
                                      const QString& /*product*/) {
    frmNBStkQt* opened = nullptr;
    err::GuardSilent(QStringLiteral("frmNBStkQt.GETSYMBOLCODE"), [&] {
        // A window the opener's walk hid no longer shows anything: it leaves ScripMaster too.
        for (int i = 0; i < kMaxWindows; ++i) {
            frmNBStkQt* old = Window(i);
            // The second condition makes room when the table is full. With five visible windows in
            // slots 0 to 4, the one in slot 0 is unloaded; its Unload frees the slot, the
            // condition is then false for the others, and the new window takes slot 0.
            if (old != nullptr && (old->isHidden() || K().table.FreeSlot() < 0)) {
                old->unloadForm(forms::UnloadMode::Code);
            }
        }
        const int slot = K().table.FreeSlot();
        if (slot < 0) {
            return;
        }
        // Registry instances are numbered one above the slots: slot 0 is instance 1.
        frmNBStkQt& w = forms::FormRegistry::Instance<frmNBStkQt>(slot + 1);
        w.slot_ = slot;
        w.setTag(QString::number(slot));
        w.setCaption(kCaptionHead);
        // Load ends in Command1_Click, which empties the symbol box, so the symbol is written into
        // the box only after this.
        w.ensureLoaded();
        w.Show();
        // The handle must be in the table before ask runs, as CallResponse looks the window up by
        // it.
        K().table.Take(slot, &w, w.hWnd());
        SyncRoad();
        SetMuted(false);  // opening a window opens the route again, as activating one does
        modStrings::AddWindowName(QString::number(w.hWnd()));
        w.lastSymbol_ = isymbol;
        if (!isymbol.trimmed().isEmpty()) {
            // The window names what it was opened for, in its caption and its symbol box.
            K().captionSymbol = isymbol.trimmed();
            w.setCaption(kCaptionHead + K().captionSymbol);
            w.txtSymbol_->setText(isymbol.trimmed());
            w.ask(isymbol, 0);
        }
        opened = &w;
    });
    return opened;
}

// A series suffix is stripped before the code lookup. refresh is 0 for a newly chosen symbol and 1
// when the Refresh button repeats the last one. Nothing is returned here; the records arrive
// through CallResponse.
void frmNBStkQt::ask(const QString& symbol, int32_t refresh) {
    QString bare = symbol.trimmed();
    if (mdlMain::HasSeriesSuffix(bare)) {
        bare = mdlMain::StripSeriesSuffix(bare);
    }
    depth::AskDepth(hWnd(), "NSEBSESTKQT", mdlLineReader::GetSymbolCode(bare), refresh);
}

// A handle the table does not know is ignored, as when a window has closed before its notice
// arrives.
void frmNBStkQt::CallResponse(intptr_t id) {
    if (frmNBStkQt* w = K().table.ByHandle(static_cast<int32_t>(id))) {
        w->drain();
    }
}

frmNBStkQt::frmNBStkQt() : VbForm(QStringLiteral("frmNBStkQt")) {
    setMdiChild(true);
    setHideOnClose(false);
    setCaption(kCaptionHead);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdThis"));
    grid_->setSpareWidthShared(true);
    // Five rows of 17 pixels and 44 more, 129 in all. prepareMemoryData uses the same 17 as its
    // unscaled row height, so the two should change together.
    grid_->setFixedHeight(5 * 17 + 44);
    column->addWidget(grid_);

    auto* blocks = new QHBoxLayout();
    // The two exchanges' halves stand clearly apart: a figure at the end of the first would
    // otherwise read as the caption beside it.
    blocks->setSpacing(18);
    QFont font(QStringLiteral("Arial"), 8);
    QFont bold = font;
    bold.setBold(true);
    // The BSE block (element 1) at the left, the NSE block (element 0) at the right.
    for (const int exchange : {1, 0}) {
        auto* block = new QGridLayout();
        block->setHorizontalSpacing(6);
        block->setVerticalSpacing(1);
        for (size_t i = 0; i < kStatCount; ++i) {
            const auto& [name, title] = kStats[i];
            auto* caption = new QLabel(QString::fromLatin1(title), this);
            caption->setFont(font);
            caption->setFixedWidth(78);
            auto* value = new QLabel(this);
            value->setObjectName(LabelName(name, exchange));
            value->setFont(bold);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The figure keeps off its box's edge, and the next caption off the box: a value
            // that fills its box would read as part of the caption after it.
            value->setIndent(3);
            value->setFixedWidth(58);
            value->setStyleSheet(QStringLiteral("background: white; color: black;"));
            // Indexed by exchange number, not by position on screen, so stat() works whichever
            // block is laid out first.
            stats_[static_cast<size_t>(exchange)][i] = value;
            // Both blocks alike: the circuit limits stand in the first two columns of the last
            // row, under the same captions of either exchange.
            const int row = static_cast<int>(i / 3), col = static_cast<int>(i % 3);
            block->addWidget(caption, row, col * 2);
            block->addWidget(value, row, col * 2 + 1);
        }
        blocks->addLayout(block);
    }
    column->addLayout(blocks);

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("picD"));
    auto* entry = new QHBoxLayout(panel_);
    entry->setContentsMargins(0, 0, 0, 0);
    auto* symbolLabel = new QLabel(QStringLiteral("Sy&mbol"), panel_);
    entry->addWidget(symbolLabel);
    txtSymbol_ = new QLineEdit(panel_);
    // A label cannot take the focus, so its Alt+M shortcut needs the buddy to lead to the box.
    symbolLabel->setBuddy(txtSymbol_);
    txtSymbol_->setObjectName(QStringLiteral("txtSymbol"));
    txtSymbol_->setToolTip(
        QStringLiteral("Enter the Symbol, without altering the Exchange and Product. "));
    entry->addWidget(txtSymbol_, 1);
    cmdDepth_ = new QPushButton(QStringLiteral("Find &Depth"), panel_);
    cmdGetSymbol_ = new QPushButton(QStringLiteral("&Search"), panel_);
    cmdRefresh_ = new QPushButton(QStringLiteral("Refresh"), panel_);
    entry->addWidget(cmdDepth_);
    entry->addWidget(cmdGetSymbol_);
    entry->addWidget(cmdRefresh_);
    auto* toggles = new QHBoxLayout();
    command1_ = new QPushButton(QStringLiteral("\u25BC"), this);
    command1_->setToolTip(QStringLiteral("Show Dynamic Search Panel"));
    command2_ = new QPushButton(QStringLiteral("\u25B2"), this);
    command2_->setToolTip(QStringLiteral("Hide Dynamic Search Panel"));
    for (QPushButton* b : {command1_, command2_}) {
        b->setFixedSize(22, 20);
        toggles->addWidget(b);
    }
    toggles->addWidget(panel_, 1);
    column->addLayout(toggles);

    connect(cmdDepth_, &QPushButton::clicked, this, [this] { cmdDepth_Click(); });
    connect(cmdRefresh_, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdGetSymbol_, &QPushButton::clicked, this, [this] {
        err::Guard(QStringLiteral("frmNBStkQt.cmdGetSymbol_Click"),
                   [this] { cmdGetSymbol_Click(); });
    });
    connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // textEdited fires for typing but not for setText, so the rewrite below does not call this
    // again. setText moves the caret to the end; it is put back so that typing in the middle of
    // the text goes on where it was.
    connect(txtSymbol_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper()) {
            const int caret = txtSymbol_->cursorPosition();
            txtSymbol_->setText(text.toUpper());
            txtSymbol_->setCursorPosition(caret);
        }
    });
    connect(txtSymbol_, &QLineEdit::returnPressed, this, [this] { cmdDepth_Click(); });
    // Escape closes the window from inside the grid too, as KeyPress does for the form. The key is
    // zeroed to mark it as used.
    grid_->events.OnKeyPress = [this](int16_t& key) {
        if (key == 27) {
            key = 0;
            unloadForm(forms::UnloadMode::Code);
        }
    };
}

// Unload has normally freed the slot already, and another window may have taken it since. The
// comparison with this keeps the destructor from freeing that window's slot.
frmNBStkQt::~frmNBStkQt() {
    if (slot_ >= 0 && K().table.At(slot_) == this) {
        K().table.Free(slot_);
        SyncRoad();
    }
}

void frmNBStkQt::Load() {
    resize(816, 262);
    // Scaled with its controls, so that both blocks of figures fit a small screen too; the
    // window is as wide as its blocks need, and the grid's columns and rows follow the scale.
    forms::ScaleFormToScreen(*this);
    prepareMemoryData();
    Command1_Click();
}

// Builds the grid's bands and columns and the table behind them from nothing, so it can run again
// without doubling them. The fields are declared while the table is closed; it is opened only once
// they are complete.
void frmNBStkQt::prepareMemoryData() {
    grid_->clearColumns();
    grid_->clearBands();
    grid::GridBand bse;
    bse.name = QStringLiteral("BSEBAND");
    bse.caption = QStringLiteral("BSE");
    grid_->addBand(bse);
    grid::GridBand nse;
    nse.name = QStringLiteral("NSEBAND");
    nse.caption = QStringLiteral("NSE");
    grid_->addBand(nse);
    grid::MemTable& t = grid_->table();
    t.close();
    t.clearFields();
    const char* const fields[] = {"#Buy", "BuyPrice", "BuyQty", "#Sell", "SellPrice", "SellQty"};
    const char* const captions[] = {"#Buy",  "Buy Price",  "Buy Qty",
                                    "#Sell", "Sell Price", "Sell Qty"};
    // Bands run in screen order, 0 for BSE and 1 for NSE, the reverse of the exchange numbers. A
    // band number must therefore not be passed to Prefix.
    for (int band = 0; band < 2; ++band) {
        const QString prefix = band == 0 ? QStringLiteral("B") : QStringLiteral("N");
        for (int i = 0; i < 6; ++i) {
            QString field = QString::fromLatin1(fields[i]);
            // The letter goes after a leading "#": for BSE "#Buy" becomes "#BBuy" and "BuyPrice"
            // becomes "BBuyPrice". draw puts together the same names.
            field = field.startsWith(QLatin1Char('#')) ? QStringLiteral("#") + prefix + field.mid(1)
                                                       : prefix + field;
            grid::GridColumn c;
            c.name = c.fieldName = field;
            c.caption = QString::fromLatin1(captions[i]);
            // Columns 0 and 3 hold the order counts and get half the width of the others. At a
            // ratio of 1.25 they are 50 pixels and the rest 100.
            c.width =
                static_cast<int>(std::lround((i == 0 || i == 3 ? 40 : 80) * forms::ScaleRatioX()));
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            c.headerAlignment = Qt::AlignCenter;
            // Row r holds level r of both exchanges and draw writes by row number, so the rows
            // must stay in their order.
            c.disableSorting = true;
            c.band = band;
            grid_->addColumn(c);
            t.addField(field, grid::FieldKind::Text, i == 0 || i == 3 ? 20 : 50);
        }
    }
    t.open();
    // Blank rows for the five levels, so that the grid has its full shape before the first record.
    for (int r = 0; r < 5; ++r) {
        t.append();
        t.post();
    }
    grid::GridAppearance a = grid_->appearance();
    a.background = Qt::white;
    a.gridLineColour = QColor(192, 192, 192);
    a.rowHeight = static_cast<int>(std::lround(17 * forms::ScaleRatioY()));
    a.scrollBars = 0;
    grid_->setAppearance(a);
}

// Takes the queued records first and draws afterwards, so several records for one exchange cost a
// single draw with the latest state.
void frmNBStkQt::drain() {
    const bool taken = depth::DrainQueue(hWnd(), [this](const rec::DepthUpdateRec& r) {
        // Records of another exchange have no half of their own.
        if (r.st_Exchange != Exchange::Nse && r.st_Exchange != Exchange::Bse) {
            return;
        }
        // The exchange number is used directly as the array index; the check above also keeps it
        // to 0 or 1.
        depth::InterpretDepthRecord(r, views_[static_cast<size_t>(r.st_Exchange)]);
        pending_[static_cast<size_t>(r.st_Exchange)] = true;
    });
    if (!taken) {
        return;
    }
    frmStkQt::MakeCurrent(slot_);
    setCaption(kCaptionHead + K().captionSymbol);
    // While muted the pending flags stay set, and SetMuted(false) draws from them.
    if (K().table.live) {
        for (int e = 0; e < 2; ++e) {
            if (pending_[static_cast<size_t>(e)]) {
                draw(e);
            }
        }
    }
}

// Copies one exchange's view into its half of the grid and its block of labels; the other half is
// left alone. exchange must be 0 or 1.
void frmNBStkQt::draw(int exchange) {
    pending_[static_cast<size_t>(exchange)] = false;
    const depth::DepthView& v = views_[static_cast<size_t>(exchange)];
    grid::MemTable& t = grid_->table();
    const QString p = Prefix(exchange);
    {
        const grid::MemTable::UpdateGuard guard(t);
        // Choosing a new symbol clears the rows, so they are put back before setValue addresses
        // rows 0 to 4.
        while (t.recordCount() < 5) {
            t.append();
            t.post();
        }
        // Looked up once per draw instead of once per row. The order of the six matches the
        // setValue calls below.
        const int f[6] = {t.fieldIndex(QStringLiteral("#") + p + QStringLiteral("Buy")),
                          t.fieldIndex(p + QStringLiteral("BuyPrice")),
                          t.fieldIndex(p + QStringLiteral("BuyQty")),
                          t.fieldIndex(QStringLiteral("#") + p + QStringLiteral("Sell")),
                          t.fieldIndex(p + QStringLiteral("SellPrice")),
                          t.fieldIndex(p + QStringLiteral("SellQty"))};
        for (int r = 0; r < 5; ++r) {
            const depth::Level& b = v.buy5[static_cast<size_t>(r)];
            const depth::Level& s = v.sell5[static_cast<size_t>(r)];
            t.setValue(r, f[0], depth::OrdersCell(b.orders));
            t.setValue(r, f[1], BandPrice(b.price, b.qty, exchange));
            t.setValue(r, f[2], depth::QtyCell(b.qty));
            t.setValue(r, f[3], depth::OrdersCell(s.orders));
            t.setValue(r, f[4], BandPrice(s.price, s.qty, exchange));
            t.setValue(r, f[5], depth::QtyCell(s.qty));
        }
    }
    const depth::DepthStats& s = v.stats;
    const auto set = [&](Stat which, const QString& text) { stat(exchange, which).setText(text); };
    set(Stat::tbq, QString::number(s.totBuyQty));
    set(Stat::tsq, QString::number(s.totSellQty));
    set(Stat::ltq, QString::number(s.ltq));
    set(Stat::ltp, Price(s.ltp));
    set(Stat::hp, Price(s.high));
    set(Stat::lp, Price(s.low));
    set(Stat::op, Price(s.open));
    set(Stat::cp, Price(s.prevClose));
    set(Stat::atp, Price(s.atp));
    // With no trade time in the view the label keeps what it showed.
    if (s.ltt != 0) {
        set(Stat::ltt, modStrings::DispTime(QString::number(s.ltt)));
    }
    set(Stat::H52, Price(s.high52));
    set(Stat::L52, Price(s.low52));
    set(Stat::CH, Price(s.circuitHigh));
    set(Stat::CL, Price(s.circuitLow));
    // Ends the wait cmdRefresh_Click began. It happens on drawing, not on arrival, so in a muted
    // window the button stays off until the mute is lifted.
    cmdRefresh_->setEnabled(true);
}

// No range check: exchange must be 0 or 1 and which must be below Stat::Count.
QLabel& frmNBStkQt::stat(int exchange, Stat which) const {
    return *stats_[static_cast<size_t>(exchange)][static_cast<size_t>(which)];
}

QString frmNBStkQt::LabelText(Stat which, int exchange) const {
    return stat(exchange, which).text();
}

void frmNBStkQt::clearLabels() {
    for (const auto& block : stats_) {
        for (QLabel* l : block) {
            l->clear();
        }
    }
}

// Checks the symbol before touching anything, so a mistyped one leaves the present depth and its
// filter as they are. Exceptions end here in a message box, because this runs from Qt signals and
// must not throw through Qt's event loop.
void frmNBStkQt::cmdDepth_Click() {
    try {
        const QString text = txtSymbol_->text();
        if (text.trimmed().isEmpty()) {
            prompt::MsgBox(QStringLiteral("Enter valid Symbol"), prompt::vbInformation,
                           QStringLiteral("Symbol field is required"));
            return;
        }
        // Being known on one of the two exchanges is enough; the symbol is refused only when both
        // lookups come back blank.
        if (mdlLineReader::GetEquityUniqueID(text, QStringLiteral("NSE"), QStringLiteral("ES"))
                .trimmed()
                .isEmpty() &&
            mdlLineReader::GetEquityUniqueID(text, QStringLiteral("BSE"), QStringLiteral("ES"))
                .trimmed()
                .isEmpty()) {
            prompt::MsgBox(QStringLiteral("Invalid Symbol"));
            return;
        }
        // The old symbol's figures go before the new request. Clearing pending_ as well keeps a
        // later SetMuted(false) from drawing a view that has just been emptied.
        clearLabels();
        grid_->table().clearRows();
        views_ = {};
        pending_ = {};
        modStrings::RemoveWindowName(QString::number(hWnd()));
        depth::RemoveFilter(hWnd());
        setCaption(text);
        // The search starts at index 4 to pass over a slash right after a three-letter exchange.
        // In "NSE/ES/ABC" it finds index 6, and 10 - 6 - 1 = 3 characters from the right give
        // "ABC". Without such a slash the whole text is used.
        const qsizetype slash = text.indexOf(QLatin1Char('/'), 4);
        K().captionSymbol =
            slash < 0 ? text : text.right(text.trimmed().size() - static_cast<int>(slash) - 1);
        modStrings::AddWindowName(QString::number(hWnd()));
        // Kept for cmdRefresh_Click, which repeats this symbol whatever the box holds by then.
        lastSymbol_ = text;
        ask(text, 0);
        txtSymbol_->setFocus();
    } catch (const std::exception& e) {
        prompt::MsgBox(QString::fromUtf8(e.what()));
    }
}

// Runs the instrument search as a modal dialog. The choice comes back through the shared search
// globals, not as a return value, so the mode flags are set before the dialog is shown and the
// globals are read after it closes.
void frmNBStkQt::cmdGetSymbol_Click() {
    grid_->setUpdatesEnabled(false);
    auto& search = forms::FormRegistry::Get<frmInstrumentSelect>();
    search.ensureLoaded();
    instruments::SearchModes& m = instruments::Modes();
    instruments::SearchGlobals& g = instruments::Globals();
    m.GetSymbolToNBDepth = true;
    m.GetSymbolToDepth = false;
    search.setCaption(QStringLiteral("Select a Symbol to view its Depth"));
    g.DUNQID.clear();  // a pick left from an earlier search is not taken for this one
    prompt::Prompt().showModal(search);
    // DUNQID tells three outcomes apart: "EMPTY" brings the message, a blank value means nothing
    // was picked and the window stays as it is, and any other value makes DSymbol the window's new
    // symbol.
    if (g.DUNQID == QLatin1String("EMPTY")) {
        prompt::MsgBox(QStringLiteral("Invalid Symbol"), prompt::vbOKOnly);
    } else if (!g.DUNQID.isEmpty()) {
        m.GetSymbolToNBDepth = false;
        const QString symbol = g.DSymbol;
        txtSymbol_->setText(symbol);
        grid_->table().clearRows();
        views_ = {};
        pending_ = {};
        modStrings::RemoveWindowName(QString::number(hWnd()));
        depth::RemoveFilter(hWnd());
        setCaption(symbol);
        K().captionSymbol = symbol;
        modStrings::AddWindowName(QString::number(hWnd()));
        lastSymbol_ = symbol;
        ask(symbol, 0);
    }
    grid_->setUpdatesEnabled(true);
}

// Drops the present filter and asks again for the last symbol. The button stays disabled until
// draw has shown an answer, so repeated clicks do not pile up requests.
void frmNBStkQt::cmdRefresh_Click() {
    cmdRefresh_->setEnabled(false);
    modStrings::RemoveWindowName(QString::number(hWnd()));
    depth::RemoveFilter(hWnd());
    ask(lastSymbol_, 1);
}

// Shows the search panel. Exactly one of the two arrow buttons is enabled after this or
// Command2_Click, the one that would change something.
void frmNBStkQt::Command1_Click() {
    panel_->show();
    command1_->setEnabled(false);
    command2_->setEnabled(true);
    txtSymbol_->clear();
}

// Also runs when the window loses activation, so a symbol typed but not yet looked up is dropped
// then.
void frmNBStkQt::Command2_Click() {
    panel_->hide();
    command1_->setEnabled(true);
    command2_->setEnabled(false);
    txtSymbol_->clear();
}

// The mute switch is shared, so activating one window also draws what the others have pending.
void frmNBStkQt::Activate() {
    SetMuted(false);
}

// The event still goes on to the base class, which needs it for its own handling.
bool frmNBStkQt::event(QEvent* e) {
    if (e->type() == QEvent::WindowDeactivate) {
        Command2_Click();
    }
    return VbForm::event(e);
}

void frmNBStkQt::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        unloadForm(forms::UnloadMode::Code);
    }
}

// Mutes the whole group through the shared switch, so no window draws until one is activated or
// opened. The views go on collecting records meanwhile.
void frmNBStkQt::QueryUnload(bool& /*cancel*/, forms::UnloadMode /*mode*/) {
    SetMuted(true);
    modStrings::RemoveWindowName(QString::number(hWnd()));
}

void frmNBStkQt::Unload(bool& /*cancel*/) {
    // The filter is taken off only when this window alone goes; during shutdown of the program the
    // request is skipped.
    if (!mdlMainGenericCode::State().Closing && !forms::FormRegistry::Quitting()) {
        depth::RemoveFilter(hWnd());
    }
    // Freed here and not left to the destructor, so the slot can be reused as soon as the window
    // is unloaded. GETSYMBOLCODE relies on this when the table is full.
    K().table.Free(slot_);
    SyncRoad();
}
