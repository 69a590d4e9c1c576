// The tabbed depth window: the form that wires its layout, ladder and orders, its symbol strip
// and tabs, and the kind's slots.
#include "depth/frmStkQt.h"

#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <utility>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
#include "core/notification/PriceRoad.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/MasterData.h"
#include "core/refdata/RefText.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/modStrings.h"
#include "depth/DepthServices.h"
#include "depth/DepthSlots.h"
#include "instruments/DetailsPicker.h"
#include "instruments/SearchGlobals.h"
#include "instruments/frmInstrumentSelect.h"
#include "shell/modules/DepthCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/MarketCalls.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowFacts.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainPrint.h"
#include "widgets/HookModule.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/DataGrid.h"

using session::Edition;

namespace {

namespace P = mdlMainGenericCode::Procedures;

// The kind's windows and flags.
struct Kind {
    // Maps slots 0 to kMaxWindows - 1 to the open windows and their handles. Its live flag pauses
    // or resumes the drawing of the whole kind.
    depth::DepthSlots<frmStkQt> table{frmStkQt::kMaxWindows};
    // The slot that tab commands aim at, kept apart from the current slot. GenerateTab() adds its
    // tab to the window in this slot.
    int16_t menuWindow = 0;
    QString lastSymbol, lastExchange, lastSeries;
    // Shortest time between two draws made directly by drain(); a record that comes sooner waits
    // for the beat.
    qint64 drawIntervalMs = 100;
};

// Built on first use and shared by all windows of the kind, so the static methods need no window
// to work with.
Kind& K() {
    static Kind kind;
    return kind;
}

// The session's table of depth handles follows the slots (GetCurrentDepthNo reads it).
void SyncHandles() {
    // Rewrites the whole table from the slots, so it has to run after each Take() or Free(), or a
    // lookup by handle would see a closed window. ReDim() takes the last index, hence the minus
    // one.
    auto& handles = session::Session().DepthWindowHandles;
    handles.ReDim(0, frmStkQt::kMaxWindows - 1);
    for (int i = 0; i < frmStkQt::kMaxWindows; ++i) {
        handles(i) = K().table.HandleAt(i);
    }
}

// The road calls the handler while any depth window is open; pausing is the windows' own.
void SyncRoad() {
    // Worked out from the count instead of being switched by hand, so closing one of two windows
    // leaves it set. takeAtBeat() stops when it is false.
    session::Flags().StkQtOpen = K().table.Count() > 0;
}

// One file serves the whole kind: a layout saved from one depth window is what the next one opens
// with.
QString LayoutFile() {
    return session::ConfigFilePath(QStringLiteral("MktDepth"));
}

// A negative row means that the id is not in this master, and the name is then empty.
QString RixSecurityName(const QString& uniqueSymbol) {
    const int row = depth::RixEquityRow(uniqueSymbol);
    return row >= 0 ? refdata::Master()
                          .RixVeyEquityMaster.Text(row, refdata::EquityCol::SecurityName)
                          .trimmed()
                    : QString();
}

}  // namespace

namespace pelkui_depth {

// Registers how the window is found or made by name, where its price notifications go, and the
// order entry procedure other modules call by name.
void RegisterFrmStkQt() {
    modules::RegisterWindow<frmStkQt>(
        QStringLiteral("frmStkQt"),
        []() -> forms::FormBase* {
            // By name the program reaches the depth window last made current, else a new one.
            // (A window of the split layout answers to its own name.)
            const auto own = [](frmStkQt* w) { return w != nullptr && w->name() == "frmStkQt"; };
            if (frmStkQt* w = frmStkQt::Window(frmStkQt::CurrentWindow()); own(w)) {
                return w;
            }
            // The current slot may be empty or hold a window of the other layout; then the lowest
            // slot with a window of this name is used.
            for (int i = 0; i < frmStkQt::kMaxWindows; ++i) {
                if (frmStkQt* w = frmStkQt::Window(i); own(w)) {
                    return w;
                }
            }
            // A window without an instrument yet: the user picks one with Go.
            QString board;
            // With an empty symbol and id, GETSYMBOLCODE() sets no caption, opens no tab and sends
            // no request. The board is passed by reference and needs a variable. The result is
            // null when no slot is free.
            return frmStkQt::GETSYMBOLCODE(QString(), QString(), 0, QString(), QString(), QString(),
                                           board);
        })
        .prices(notification::PriceWindow::Depth, [](intptr_t id) { frmStkQt::PricesQueued(id); })
        .procedure(QString::fromLatin1(modules::kDepthOrderEntryProcedure),
                   P::Procedure([](const QVariantList& a) {
                       // The arguments are the verb, the slot and the normal-order flag, in that
                       // order. A missing argument reads as empty, 0 or false, so a call without a
                       // slot means slot 0.
                       const auto tag = static_cast<int16_t>(a.value(1).toInt());
                       if (frmStkQt* w = frmStkQt::Window(tag)) {
                           w->MarketDepth_OrderEntry(a.value(0).toString(), tag,
                                                     a.value(2).toBool());
                       }
                       return QVariant();
                   }))
        .workspace();
}

}  // namespace pelkui_depth

// ---- class level ----

namespace {
// Starts at slot 0 and is not reset when a window closes, so it can name an empty slot. Test the
// result of Window() for null.
int16_t& CurrentSlot() {
    static int16_t slot = 0;
    return slot;
}
}  // namespace

int16_t frmStkQt::CurrentWindow() {
    return CurrentSlot();
}

void frmStkQt::MakeCurrent(int slot) {
    CurrentSlot() = static_cast<int16_t>(slot);
}

frmStkQt* frmStkQt::Window(int slot) {
    return K().table.At(slot);
}

int frmStkQt::DepthWindowCount() {
    return K().table.Count();
}

// The walk over the slots does not stop early; the null test keeps the first match when two
// windows show the same instrument.
frmStkQt* frmStkQt::FindByDepthName(const QString& uniqueSymbol) {
    frmStkQt* found = nullptr;
    K().table.ForEach([&](frmStkQt& w) {
        if (found == nullptr && w.DepthName() == uniqueSymbol) {
            found = &w;
        }
    });
    return found;
}

bool frmStkQt::DepthWindowsLive() {
    return K().table.live;
}

bool& frmStkQt::SkipTabClick() {
    return depth::StkQtTabs::Kind().skipClick;
}

bool& frmStkQt::BulkTabAdd() {
    return depth::StkQtTabs::Kind().bulkAdd;
}

// Unloads the windows before the shared state is replaced, because Unload() still frees its slot
// in the old table. The two syncs then publish the empty table.
void frmStkQt::ResetForTests() {
    for (int i = 0; i < kMaxWindows; ++i) {
        if (frmStkQt* w = Window(i)) {
            // Set before the unload, so that askSaveLayout() puts no question to a test.
            w->closing_ = true;
            w->unloadForm(forms::UnloadMode::Code);
        }
    }
    K() = Kind{};
    depth::StkQtTabs::Kind() = {};
    SyncHandles();
    SyncRoad();
}

// Acts on the change from paused to live and not on a repeated true. While paused, the windows go
// on taking records from their queues, so those with something pending are drawn once here.
void frmStkQt::SetLive(bool live) {
    const bool was = K().table.live;
    K().table.live = live;
    if (live && !was) {
        // What the windows kept while paused is drawn now.
        K().table.ForEach([](frmStkQt& w) {
            if (w.ladder_.pending()) {
                w.draw();
            }
        });
    }
}

frmStkQt& frmStkQt::Numbered(int instance) {
    return forms::FormRegistry::Instance<frmStkQt>(instance);
}

// Opens a window in the first free slot and shows the instrument in it. The maker is passed in, so
// another layout of this window can use the same steps. A blank board is looked up and written
// back to the caller. The result is null when the slots are full or when an error stops the steps
// before the last one.
frmStkQt* frmStkQt::GETSYMBOLCODE(const QString& isymbol, const QString& iusymbol,
                                  int32_t /*statCount*/, const QString& exch, const QString& series,
                                  const QString& product, QString& board, frmStkQt& (*make)(int)) {
    frmStkQt* opened = nullptr;
    err::Guard(QStringLiteral("frmStkQt.GETSYMBOLCODE::%1,%2")
                   .arg(DepthWindowCount())
                   .arg(kMaxWindows - 1),
               [&] {
                   const int slot = K().table.FreeSlot();
                   if (slot < 0) {
                       return;
                   }
                   // Slots count from 0 and instances from 1: slot 0 is instance 1.
                   frmStkQt& w = make(slot + 1);
                   // Set before loading, since the handlers wired in the constructor read the slot
                   // when they run.
                   w.slot_ = slot;
                   w.setTag(QString::number(slot));
                   w.ensureLoaded();
                   // The window is loaded first and then entered with its handle, because prices
                   // find their window by that handle. Both syncs have to follow the change of the
                   // table.
                   K().table.Take(slot, &w, w.hWnd());
                   SyncHandles();
                   SyncRoad();
                   modStrings::AddWindowName(QString::number(w.hWnd()));
                   // A saved layout is used when it exists, loads and still has the "Depth"
                   // column, which becomes the table's key. The file must be loaded before the
                   // column can be looked for, so the order of the tests matters. In the other
                   // cases the standard columns are built.
                   if (QFileInfo::exists(LayoutFile()) &&
                       w.layout_.grid().loadLayout(LayoutFile()) == grid::LayoutResult::Loaded &&
                       w.layout_.grid().columnByField(QStringLiteral("Depth")) >= 0) {
                       w.layout_.grid().table().setKeyField(QStringLiteral("Depth"));
                   } else {
                       w.ladder_.prepareColumns(w.themeName_);
                   }
                   w.layout_.takeIndexWatchFaces();
                   w.layout_.exchange().setText(exch.trimmed().toUpper());
                   w.layout_.product().setText(product.trimmed().toUpper());
                   w.ladder_.setProduct(product.trimmed().toUpper());
                   // Without a board from the caller, the one belonging to the unique id is taken.
                   // The label further down shows the board's code, not its name, and is left
                   // alone when there is no code.
                   if (board.trimmed().isEmpty()) {
                       board = mdlGenericCodes::GetBoardName(
                           mdlGenericCodes::GetRixBoardByUniqueID(iusymbol));
                   }
                   const QString boardCode =
                       board.trimmed().isEmpty() ? QString() : mdlGenericCodes::GetBoardCode(board);
                   if (!boardCode.isEmpty()) {
                       w.layout_.board().setText(boardCode);
                   }
                   K().lastSymbol = isymbol;
                   K().lastExchange = exch;
                   K().lastSeries = series;
                   // A symbol without a series is taken as a contract whose first six letters are
                   // its product, so "FUTIDX-..." gives "FUTIDX". With a series it is an equity.
                   const QString type =
                       series.trimmed().isEmpty() ? isymbol.left(6) : QStringLiteral("EQUITY");
                   if (!isymbol.isEmpty()) {
                       w.setCaptionFor(exch, type, isymbol, iusymbol);
                   }
                   // The ladder asks for prices with this id and FindByDepthName() searches by
                   // depthName_, so the two are set together.
                   w.ladder_.setUniqueId(iusymbol);
                   w.depthName_ = iusymbol;
                   w.layout_.symbol().setText(isymbol);
                   if (!isymbol.isEmpty()) {
                       w.tabs_.open(isymbol, w.lbltxtBoard());
                   }
                   // Without an id there is nothing to ask for, and the window stays empty until
                   // the user picks an instrument.
                   if (!iusymbol.trimmed().isEmpty()) {
                       w.request(0);
                   }
                   w.Show();
                   // Toggles the detail part once at opening. The placing comes after it, so that
                   // it works with the size the toggle left.
                   w.isSplit_Click();
                   w.layout_.placeAtBottomRight();
                   // Set as the last step, so that the caller gets a window when the whole
                   // sequence has run.
                   opened = &w;
               });
    return opened;
}

// Takes the queue at once, where PricesQueued() leaves it for the beat. A handle that belongs to
// no window of the table is ignored.
void frmStkQt::CallResponse(intptr_t id) {
    err::Guard(QStringLiteral("frmMarketDepth.CallResponse"), [&] {
        if (frmStkQt* w = K().table.ByHandle(static_cast<int32_t>(id))) {
            w->drain();
        }
    });
}

// Takes nothing from the queue here. It asks for a beat, so a burst of notifications can be served
// by one pass in takeAtBeat().
void frmStkQt::PricesQueued(intptr_t id) {
    if (frmStkQt* w = K().table.ByHandle(static_cast<int32_t>(id))) {
        w->beat_.request();
    }
}

void frmStkQt::takeAtBeat() {
    err::Guard(QStringLiteral("frmMarketDepth.CallResponse"), [this] {
        // Notifications suspended meanwhile leave the queue for later ones.
        if (closing_ || !session::Flags().StkQtOpen) {
            return;
        }
        // The result is not used: a record taken earlier and not drawn yet also counts as pending,
        // and it is drawn here even if the queue brought nothing new.
        ladder_.takeQueued(hWnd());
        if (ladder_.pending() && K().table.live) {
            draw();
        }
    });
}

// ---- each window ----

frmStkQt::frmStkQt() : frmStkQt(QStringLiteral("frmStkQt")) {}

// Wires the parts of the window to it. The slot is not known yet, so the handlers read slot_ when
// they run instead of copying it now.
frmStkQt::frmStkQt(const QString& formName) : VbForm(formName) {
    setMdiChild(true);
    // Closing really unloads the window, which is what frees its slot for another.
    setHideOnClose(false);
    setCaption(QStringLiteral("Market Depth - "));
    // The sizes are passed as functions, so the layout can ask for the values when it needs them.
    layout_.setSizes([this] { return WidthPx(); }, [this] { return DetailBelowPx(); });
    wireButtons();
    symbolStrip_.wire([this] { K().menuWindow = static_cast<int16_t>(slot_); },
                      [this] { cmdDepth_Click(); });
    tabs_.wire([this](int button) { tabStkQt_MouseDown(button); },
               [this](int button) { tabStkQt_MouseUp(button); }, [this] { fnStkQtTabClick(); },
               [this](int16_t& key) { grdThis_KeyPress(key); });
    wireGrid();
}

// Covers a window destroyed without Unload(). After an Unload() the slot may already belong to
// another window, so it is freed when it still holds this one.
frmStkQt::~frmStkQt() {
    if (slot_ >= 0 && K().table.At(slot_) == this) {
        K().table.Free(slot_);
        SyncHandles();
        SyncRoad();
    }
}

// The name is kept because GETSYMBOLCODE() uses it again when it builds the standard columns.
void frmStkQt::setCurrThemeName(const QString& theme) {
    themeName_ = theme;
    layout_.applyTheme(themeName_);
}

bool frmStkQt::LayoutChanged() const {
    return layout_.grid().LayoutChanged;
}

void frmStkQt::setLayoutChanged(bool changed) {
    layout_.grid().LayoutChanged = changed;
}

QString frmStkQt::LabelText(Stat which) const {
    return layout_.stat(which).text();
}

bool frmStkQt::DetailShown() const {
    return !layout_.detail().isHidden();
}

bool frmStkQt::UpShown() const {
    return !layout_.up().isHidden();
}

bool frmStkQt::DownShown() const {
    return !layout_.down().isHidden();
}

QString frmStkQt::isLevelCaption() const {
    return layout_.level().text();
}

int frmStkQt::WidthPx() const {
    return layout_.ladderWidthPx();
}

int frmStkQt::DetailBelowPx() const {
    return layout_.detailPx();
}

void frmStkQt::isSplit_Click() {
    err::Guard(QStringLiteral("frmstkQt.isSplit_Click"), [&] { layout_.toggleDetail(); });
}

void frmStkQt::isLevel_Click() {
    // The depth is asked for afresh before the number of levels shown is switched.
    cmdrefresh_Click();
    layout_.toggleLevels();
}

// ---- the symbol strip ----

void frmStkQt::PopulateEnums() {
    symbolStrip_.populateExchanges();
}

void frmStkQt::txtSymbol_Change() {
    symbolStrip_.change();
}

void frmStkQt::txtSymbol_GotFocus() {
    symbolStrip_.gotFocus();
}

void frmStkQt::txtSymbol_KeyDown(int16_t& key) {
    symbolStrip_.keyDown(key);
}

void frmStkQt::txtSymbol_KeyPress(int16_t& key) {
    symbolStrip_.keyPress(key);
}

QString frmStkQt::lbltxtBoard() const {
    return layout_.board().text();
}

void frmStkQt::Load() {
    K().table.live = true;
    layout_.scaleToScreen(mdlMain::OrderEntryDefaults().DepthSplit == 0);
    // In this edition the user cannot change the two boxes; code still fills them when an
    // instrument is opened or picked.
    if (session::IsEdition(Edition::Ulvan)) {
        layout_.exchange().setEnabled(false);
        layout_.product().setEnabled(false);
    }
    depth::TakeUpDownFlag();
    PopulateEnums();
    mdlMainGenericCode::Log(QStringLiteral("F6 Form Load 0"));
}

// Makes this window the target of both order entry and tab commands, and resumes drawing if
// closing another window had paused the kind.
void frmStkQt::Activate() {
    layout_.workspaceIndex().setText(QString::number(mdlMainGenericCode::State().CurrentWorkSpace));
    frmStkQt::MakeCurrent(slot_);
    K().menuWindow = static_cast<int16_t>(slot_);
    SetLive(true);
}

void frmStkQt::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        layout_.detail().hide();
        unloadForm(forms::UnloadMode::Code);
    }
}

// Watches the grid for size changes and passes the event on, so the grid still handles its own
// resize. The zero timer puts the column fitting after the current event. Giving this window as
// the timer's context drops the call if the window is gone by then.
bool frmStkQt::eventFilter(QObject* watched, QEvent* event) {
    if (watched == layout_.grid().view() && event->type() == QEvent::Resize) {
        // The first size comes before the grid shows.
        QTimer::singleShot(0, this, [this] { layout_.fitColumns(); });
    }
    return VbForm::eventFilter(watched, event);
}

// A click on the window's own surface also makes it current; the base class still gets the event.
void frmStkQt::mouseReleaseEvent(QMouseEvent* event) {
    frmStkQt::MakeCurrent(slot_);
    VbForm::mouseReleaseEvent(event);
}

void frmStkQt::QueryUnload(bool& /*cancel*/, forms::UnloadMode /*mode*/) {
    err::Guard(QStringLiteral("Form_QueryUnload"), [&] {
        // Closing one window pauses the kind until another is activated; the others keep
        // draining meanwhile.
        K().table.live = false;
        // The name is registered under the handle, so it is removed here, while the window still
        // has that handle.
        modStrings::RemoveWindowName(QString::number(hWnd()));
        HookModule::UnhookWindow(container());
    });
}

// Asks about a changed layout at most once per closing. The flag is cleared whatever the answer,
// so when closeWithEscape() has asked, the Unload() that follows does not ask again.
void frmStkQt::askSaveLayout() {
    if (!LayoutChanged()) {
        return;
    }
    // closing_ is tested first, which skips the question as well as the saving.
    if (!closing_ && depth::AskSaveLayout()) {
        layout_.grid().saveLayout(LayoutFile());
    }
    setLayoutChanged(false);
}

// Puts away the detail, settles the layout question and ends the price request, then gives the
// slot back. The freeing stands outside the guard, so an error in the steps before does not keep
// the slot taken.
void frmStkQt::Unload(bool& /*cancel*/) {
    err::Guard(QStringLiteral("StkQt Form_Unload"), [&] {
        layout_.detail().hide();
        askSaveLayout();
        // When the whole program is closing, the windows do not withdraw their requests one by
        // one.
        if (!mdlMainGenericCode::State().Closing && !forms::FormRegistry::Quitting()) {
            depth::RemoveFilterLogged(hWnd(), Caption());
        }
    });
    // The slot is free for the next window whatever happened above.
    K().table.Free(slot_);
    // Both follow the freeing of the slot: the handle leaves the session's table, and with the
    // last window the open flag goes down.
    SyncHandles();
    SyncRoad();
}

// The way out from the grid's Escape key: the request is dropped and the layout question asked
// before the unload begins.
void frmStkQt::closeWithEscape() {
    depth::RemoveFilter(hWnd());
    askSaveLayout();
    unloadForm(forms::UnloadMode::Code);
}

// ---- the wiring ----

void frmStkQt::wireButtons() {
    connect(&layout_.depthButton(), &QPushButton::clicked, this, [this] { cmdDepth_Click(); });
    connect(&layout_.split(), &QPushButton::clicked, this, [this] { isSplit_Click(); });
    connect(&layout_.level(), &QPushButton::clicked, this, [this] { isLevel_Click(); });
    connect(&layout_.print(), &QPushButton::clicked, this,
            [this] { mdlMain::ShowGridPrintPreview(layout_.grid()); });
    // The guard is here because cmdGetSymbol_Click() has none of its own.
    connect(&layout_.getSymbol(), &QPushButton::clicked, this, [this] {
        err::Guard(QStringLiteral("frmStkQt.cmdGetSymbol_Click"), [this] { cmdGetSymbol_Click(); });
    });
}

void frmStkQt::wireGrid() {
    // The tabs use the same key handler, so Escape, plus and minus work there as in the grid.
    layout_.grid().events.OnKeyPress = [this](int16_t& key) { grdThis_KeyPress(key); };
    layout_.grid().events.OnCreateReportArea = [](print::ReportArea& area, int kind) {
        mdlMain::SetUserPrintProperties(area, kind, QStringLiteral("BBO DEPTH"));
    };
    layout_.grid().events.OnClick = [this] { K().menuWindow = static_cast<int16_t>(slot_); };
    // The double click event carries no position, so the point stored at the last mouse release is
    // used.
    layout_.grid().events.OnDblClick = [this] { grdThis_DblClickAt(mouse_); };
    layout_.grid().events.OnMouseUp = [this](int button, int, int x, int y) {
        mouse_ = QPoint(x, y);
        frmStkQt::MakeCurrent(slot_);
        const int row = layout_.grid().rowAt(mouse_);
        // The row under the pointer gets the focus before the menu opens, so a right click (button
        // 2) also moves to the row it points at.
        if (row >= 0) {
            layout_.grid().setFocusedRow(row);
        }
        if (button == 2) {
            popupMenu(QCursor::pos());
        }
    };
    // The tip's text is set even when it is empty, so the former cell's tip does not linger; the
    // event is then cancelled.
    layout_.grid().events.OnShowCellTip = [this](int tableRow, int column, bool& cancel) {
        const QString tip = CellTip(tableRow, column);
        layout_.grid().view()->setToolTip(tip);
        if (tip.isEmpty()) {
            cancel = true;
        }
    };
}

// ---- requests, captions, Go and Refresh ----

void frmStkQt::request(int32_t refresh) {
    // The id comes from the ladder, so setUniqueId() has to be called before this. The flag is 0
    // for a newly shown instrument and 1 from the refresh.
    depth::AskDepth(hWnd(), "STKQT", ladder_.uniqueId(), refresh);
}

// cmdGetSymbol_Click() reads exchange and product back out of the caption, so the
// "[exchange/product]" part must keep its form.
void frmStkQt::setCaptionFor(const QString& exch, const QString& type, const QString& symbol,
                             const QString& uniqueSymbol) {
    // Edition 4 names the instrument by its security name in the Rix masters; an instrument of
    // another market has none there and its caption ends bare, the tab naming its symbol.
    const QString tail =
        session::IsEdition(Edition::Ulvan) ? RixSecurityName(uniqueSymbol) : symbol;
    // The exchange box may hold the name in capitals; the caption names the market as the
    // masters do, and the price cells read it from there.
    setCaption(depth::DepthCaption(session::CurrentEdition(), refdata::ListedDisplayName(exch),
                                   type, tail));
}

// Resolves the text of the symbol strip to an instrument and gives it a tab. It asks for no prices
// itself. Whether the instrument was found or not, the focus returns to the symbol box; an entry
// the strip cannot resolve ends the method at once.
void frmStkQt::cmdDepth_Click() {
    QString symbol, series;
    if (!symbolStrip_.resolve(symbol, series)) {
        return;
    }
    const QString unique = symbolStrip_.uniqueSymbol(symbol, series, lbltxtBoard());
    if (unique.trimmed().size() > 1) {
        // A bare symbol comes with no board (its list has none): the tab takes the board of
        // the instrument found, as its lot and the board label read it.
        const QString board = symbolStrip_.boardOfBareSymbol(unique, series);
        if (!board.isEmpty()) {
            layout_.board().setText(board);
        }
        // GenerateTab() adds to the window in this slot, so without this line the tab could go to
        // another depth window.
        K().menuWindow = static_cast<int16_t>(slot_);
        GenerateTab(layout_.symbol().text(), lbltxtBoard());
    } else {
        prompt::MsgBox(QStringLiteral("Invalid Symbol. Try again."), prompt::vbCritical,
                       QStringLiteral("Enter valid symbol"));
    }
    layout_.symbol().setFocus();
}

// Runs the instrument search as a modal window and shows the pick here. The two sides talk through
// the search's shared modes and globals: title and starting product go in, and the chosen
// instrument comes out.
void frmStkQt::cmdGetSymbol_Click() {
    auto& search = forms::FormRegistry::Get<frmInstrumentSelect>();
    search.ensureLoaded();
    instruments::SearchModes& m = instruments::Modes();
    instruments::SearchGlobals& g = instruments::Globals();
    m.GetSymbolToDepth = true;
    m.GetSymbolToNBDepth = false;
    search.setCaption(QStringLiteral("Select a Symbol to view its Depth"));
    // The caption reads "title - [exchange/product] - symbol".
    const QString c = Caption();
    // For "Market Depth - [NSE/FUTIDX] - X" the bracket is at 15 and the slash at 19. Three
    // characters from 16 give "NSE", and six from 20 give "FUTIDX". A caption without bracket and
    // slash leaves both values empty.
    const qsizetype open = c.indexOf(QLatin1Char('['));
    const qsizetype slash = c.indexOf(QLatin1Char('/'), open + 1);
    g.DepthExchange =
        open >= 0 && slash > open ? c.mid(open + 1, slash - open - 1).trimmed() : QString();
    g.DepthProduct = slash >= 0 ? c.mid(slash + 1, 6).trimmed() : QString();
    // Editions 3 and 4 name every instrument "EQUITY" in the caption; a derivative's own product
    // is in the product box, and the search is to open on it.
    if (slash >= 0 && (session::IsEdition(Edition::Mbrtl) || session::IsEdition(Edition::Ulvan))) {
        // The first six letters are the product, so a longer text starting with "FUT" or "OPT" is
        // cut to them.
        const QString product = layout_.product().Text().trimmed().toUpper();
        if (product.startsWith(QLatin1String("FUT")) || product.startsWith(QLatin1String("OPT"))) {
            g.DepthProduct = product.left(6);
        }
    }
    // A pick left from an earlier search is not taken for this one.
    g.DUNQID.clear();
    // Returns when the search has closed; what it left in the globals is read after that.
    prompt::Prompt().showModal(search);
    // Last, however the search ended, the keyboard is in the depth grid.
    struct GridFocus {
        // The destructor sets the focus, so it happens on the early return as well. On the full
        // path it runs after cmdDepth_Click(), which puts the focus into the symbol box.
        grid::DataGrid& grid;
        ~GridFocus() { grid.setFocus(); }
    } const gridFocus{layout_.grid()};
    // No id means that the search ended without a pick, and the window goes on showing its
    // instrument.
    if (g.DUNQID.isEmpty()) {
        return;
    }
    m.GetSymbolToDepth = false;
    const QString exch = g.DExch, series = g.DSeries, symbol = g.DSymbol;
    instruments::SelectIfListed(layout_.exchange(), exch);
    instruments::SelectIfListed(layout_.product(), series);
    layout_.symbol().setText(symbol);
    layout_.list().hide();
    layout_.grid().table().clearRows();
    modStrings::RemoveWindowName(QString::number(hWnd()));
    // For a derivative the search's series holds the product, such as "FUTIDX", so it is not kept
    // as a series.
    const bool derivative =
        series.startsWith(QLatin1String("FUT")) || series.startsWith(QLatin1String("OPT"));
    K().lastSymbol = session::IsEdition(Edition::Mbrtl) ? symbol : symbol + series;
    K().lastExchange = exch;
    K().lastSeries = derivative ? QString() : series;
    // The old request ends before the id changes and before request() below asks for the new
    // instrument.
    depth::RemoveFilter(hWnd());
    setCaption(session::IsEdition(Edition::Mbrtl)
                   ? QStringLiteral("Normal Order Book - [") + exch + QLatin1Char('/') +
                         (series == QLatin1String("EQUITY") ? series : QString()) +
                         QStringLiteral("] - ") + symbol
                   : QStringLiteral("Market Depth - [") + exch + QLatin1Char('/') + series +
                         QStringLiteral("] - ") + symbol);
    // Levels of the former instrument would otherwise stand under the new caption until the first
    // record arrives.
    ladder_.clearLevels();
    modStrings::AddWindowName(QString::number(hWnd()));
    ladder_.setUniqueId(g.DUNQID);
    depthName_ = g.DUNQID;
    layout_.board().setText(g.DBoard);
    request(0);
    // Called last, when the boxes, the board and the id already belong to the pick, so that its
    // tab is made from them.
    cmdDepth_Click();
}

// The running request is dropped first, so that the same instrument is asked for anew.
void frmStkQt::cmdrefresh_Click() {
    depth::RemoveFilter(hWnd());
    request(1);
}

// ---- tabs ----

void frmStkQt::GenerateTab(const QString& symbol, const QString& board) {
    err::Guard(QStringLiteral("frmStkQt.GenerateTab"), [&] {
        // The tab goes to the window the menu was opened on, which need not be this one. If that
        // slot is empty, this window takes it.
        frmStkQt* target = Window(K().menuWindow);
        (target != nullptr ? target : this)->tabs_.add(symbol, board);
    });
}

// The target slot is set before the tabs handle the button, so that what follows from the click
// acts on this window.
void frmStkQt::tabStkQt_MouseDown(int button) {
    K().menuWindow = static_cast<int16_t>(slot_);
    modules::Market().SetTickerChooserForDepthTabs();
    tabs_.mouseDown(button);
}

// Any release makes the window current; the right button (2) goes on to open the tab menu. The
// menu belongs to the main window and is shared by the depth windows, so its items are set for
// this window just before it opens.
void frmStkQt::tabStkQt_MouseUp(int button) {
    frmStkQt::MakeCurrent(slot_);
    if (button != 2) {
        return;
    }
    K().menuWindow = static_cast<int16_t>(slot_);
    modules::MainWindowCalls* main = modules::BuiltMainWindow();
    // Without a built main window there is no menu to show.
    if (main == nullptr) {
        return;
    }
    showRemoveItems(*main, menus::mnuRemove, menus::mnuRemoveAll);
    fnEnableTabMenus(*main, mdlMainGenericCode::State().LoggedOff);
    if (QMenu* menu = main->Menu(menus::miStkQtOptions)) {
        menu->popup(QCursor::pos());
    }
}

// The item names are passed in because the tab menu and the grid menu have their own pair of
// remove commands.
void frmStkQt::showRemoveItems(const modules::MainWindowCalls& main, const char* remove,
                               const char* removeAll) const {
    // Nothing to remove while the first tab is the only one.
    const bool single = tabs_.single();
    for (const char* item : {remove, removeAll}) {
        if (QAction* a = main.Action(QString::fromLatin1(item))) {
            a->setVisible(!single);
        }
    }
}

// Turns the tab and order commands off while the user is logged off. An item the main window does
// not have is skipped.
void frmStkQt::fnEnableTabMenus(const modules::MainWindowCalls& main, bool loggedOff) {
    for (const char* item : {menus::mnuAddSymbol, menus::mnuRemove, menus::mnuRemoveAll,
                             menus::mnuStkQtBuy, menus::mnuStkQtSell, menus::mnuTabAdd}) {
        if (QAction* a = main.Action(QString::fromLatin1(item))) {
            a->setEnabled(!loggedOff);
        }
    }
}

void frmStkQt::SelectTab(int index, bool always) {
    tabs_.select(index, always);
}

void frmStkQt::ShowSelectedTab() {
    tabs_.select(layout_.tabs().currentIndex(), false);
}

// Switches the window to the instrument of the selected tab. It is resolved first, and the present
// one is given up after that has worked. Then the old request ends, the ladder is emptied, and id,
// caption and request follow for the new one.
void frmStkQt::fnStkQtTabClick() {
    err::Guard(QStringLiteral("frmStkQt.fnStkQtTabClick  "), [&] {
        QString symbol, series;
        if (!symbolStrip_.resolve(symbol, series)) {
            return;
        }
        // The selected tab's board is part of the lookup, so the same symbol on two boards leads
        // to two instruments.
        const QString board = tabs_.selectedBoard();
        layout_.board().setText(board);
        const QString unique = symbolStrip_.uniqueSymbol(symbol, series, board);
        // Used for the log line alone; it is empty for an instrument outside the Rix master.
        const QString name = RixSecurityName(unique);
        // An id of one character or none counts as not found. The method returns before anything
        // of the shown depth is cleared or its request dropped.
        if (unique.trimmed().size() <= 1) {
            prompt::MsgBox(QStringLiteral("Invalid Symbol. Try again."), prompt::vbCritical,
                           QStringLiteral("Enter valid symbol"));
            // The depth stays that of the shown instrument: so do its tab and board.
            tabs_.backToShown();
            layout_.board().setText(tabs_.selectedBoard());
            return;
        }
        layout_.grid().table().clearRows();
        modStrings::RemoveWindowName(QString::number(hWnd()));
        mdlMainGenericCode::Log(QStringLiteral("<--Remove Filter---> For : UID : ") + unique +
                                QLatin1Char(',') + symbol + QLatin1Char(',') + series +
                                QLatin1Char(',') + name);
        // Withdrawn while the ladder still holds the former id; the new request is the last step.
        depth::RemoveFilter(hWnd());
        K().lastSymbol = layout_.symbol().text();
        K().lastExchange = layout_.exchange().Text();
        K().lastSeries = layout_.product().Text();
        ladder_.setProduct(layout_.product().Text().trimmed().toUpper());
        ladder_.clearLevels();
        modStrings::AddWindowName(QString::number(hWnd()));
        ladder_.setUniqueId(unique);
        depthName_ = unique;
        // Marked after the lookup has worked, so backToShown() has a tab to return to whose
        // instrument was found.
        tabs_.markShown();
        setCaptionFor(layout_.exchange().Text(), layout_.product().Text(), layout_.symbol().text(),
                      unique);
        // Last, because the request reads the id from the ladder.
        request(0);
    });
}

// ---- grid interaction ----

void frmStkQt::grdThis_KeyPress(int16_t& key) {
    // Escape (27) closes the window, plus (43) enters a buy and minus (45) a sell. Quick entry is
    // armed before the order is entered, because orders_ is what carries it out.
    switch (key) {
        case 27:
            key = 0;
            closeWithEscape();
            break;
        case 43:
            mdlMain::OrderEntryContext().DepthQuantityPending = true;
            orders_.armQuickEntry();
            MarketDepth_OrderEntry(QStringLiteral("BUY"), static_cast<int16_t>(slot_), true);
            break;
        case 45:
            orders_.armQuickEntry();
            MarketDepth_OrderEntry(QStringLiteral("SELL"), static_cast<int16_t>(slot_), true);
            break;
        default:
            break;
    }
}

// A double click enters an order from the cell it hits: the column's caption decides the verb, and
// the row gets the focus first.
void frmStkQt::grdThis_DblClickAt(const QPoint& point) {
    err::Guard(QStringLiteral("frmstkQt Ondblclick"), [&] {
        mdlMain::OrderEntryContext().DepthQuantityPending = true;
        const int row = layout_.grid().rowAt(point);
        const int column = layout_.grid().columnAt(point);
        // The point can lie outside the rows or columns, and there is then no cell to trade from.
        if (row < 0 || column < 0) {
            return;
        }
        layout_.grid().setFocusedRow(row);
        MarketDepth_OrderEntry(depth::DoubleClickVerb(layout_.grid().column(column).caption),
                               static_cast<int16_t>(slot_), false);
    });
}

QString frmStkQt::CellTip(int tableRow, int column) const {
    return depth::CumulativeTip(layout_.grid(), tableRow, column);
}

void frmStkQt::popupMenu(const QPoint& global) {
    modules::MainWindowCalls* main = modules::BuiltMainWindow();
    modules::Market().SetTickerChooserForDepthTabs();
    // Set before the menu opens, because a command chosen there, such as adding a symbol, reads
    // this slot.
    K().menuWindow = static_cast<int16_t>(slot_);
    // The tab commands act on the window whose menu was popped.
    frmStkQt::MakeCurrent(slot_);
    if (main == nullptr) {
        return;
    }
    showRemoveItems(*main, menus::mnuTabRemove, menus::mnuTabRemoveAll);
    fnEnableTabMenus(*main, mdlMainGenericCode::State().LoggedOff);
    // Buy and Sell of the menu are the main window's order commands: the depth popped is the
    // active window, and they hand the order to it.
    if (QMenu* menu = main->Menu(menus::mnuStkQt)) {
        menu->popup(global);
    }
}

// ---- order entry and books ----

void frmStkQt::HandOverOrder(bool buy, int16_t index) {
    // The index is the slot of the depth window to trade from, passed on as the tag.
    MarketDepth_OrderEntry(buy ? QStringLiteral("BUY") : QStringLiteral("SELL"), index, true);
}

// The tag picks the window whose layout and ladder are read, while the order goes through this
// window's orders_. An empty slot makes the call do nothing.
void frmStkQt::MarketDepth_OrderEntry(const QString& verb, int16_t tag, bool normalOrder) {
    if (const frmStkQt* w = Window(tag)) {
        orders_.enter(*w, w->layout_, w->ladder_, verb, normalOrder);
    }
}

// The shared book view takes the instrument from the tabs; false asks for orders and true, as in
// TradeBook(), for trades.
void frmStkQt::OrderBook() {
    depth::ShowInstrumentBook(*this, layout_.tabs(), false);
}

void frmStkQt::TradeBook() {
    depth::ShowInstrumentBook(*this, layout_.tabs(), true);
}

// ---- the live feed ----

void frmStkQt::drain() {
    // The queue is taken even while the kind is paused, so it does not pile up. What was taken
    // stays pending in the ladder until SetLive() draws it.
    if (!ladder_.takeQueued(hWnd())) {
        return;
    }
    if (!K().table.live) {
        return;
    }
    // The grid shows its changes at the beat, and the window's values keep to the same pace:
    // a busy feed is drawn once a beat with its newest record.
    const qint64 since = lastDraw_.isValid() ? lastDraw_.elapsed() : K().drawIntervalMs;
    // With an interval of 100 ms, a record 120 ms after the last draw is drawn at once and one
    // after 40 ms waits for the beat. A window that has not drawn yet counts as having waited the
    // full interval.
    if (since >= K().drawIntervalMs) {
        draw();
    } else {
        beat_.request();
    }
}

void frmStkQt::draw() {
    // Started before the drawing, so the interval runs from the start of one draw to the next and
    // includes the time the drawing takes.
    lastDraw_.start();
    ladder_.draw();
}

// Applies to the depth windows together. With 0 the elapsed time is enough in each case, and
// drain() draws every time it takes something while live.
void frmStkQt::SetDrawIntervalMs(int ms) {
    K().drawIntervalMs = ms;
}
