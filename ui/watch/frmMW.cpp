// The market watch window: its registration, its controls and the parts it wires, the opening
// of a list, the live update of its prices, its load and close and the list saved as it closes.
#include "watch/frmMW.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <array>
#include <vector>

#include "core/err/Guard.h"
#include "core/files/SaveFailure.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyCodes.h"
#include "core/notification/NotifyPump.h"
#include "core/notification/PriceRoad.h"
#include "core/prompt/Prompt.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "pelk/controls/quote_grid.h"
#include "pelk/platform/window.h"
#include "pelk/records/instruments.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WatchCalls.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/MainSubscriptions.h"
#include "watch/WatchCommands.h"
#include "watch/WatchFieldNames.h"
#include "watch/WatchGridRows.h"
#include "watch/WatchLayout.h"
#include "watch/WatchRows.h"
#include "watch/WatchServices.h"
#include "watch/WatchSidePanel.h"
#include "watch/WatchWindows.h"
#include "watch/frmMwNavigatiion.h"
#include "widgets/grid/DataGrid.h"

namespace {

namespace rec = pelk::records;

using watch::kWatchTitle;
using watch::WatchGridRows;

// Twelve characters long: CheckMaximumWatches compares the first 12 of each entry with it, so a
// change of length must be made there too.
const QString kCaptionHead = QStringLiteral("My Watch :: ");

watch::WatchWindows& Windows() {
    return watch::WatchWindows::Instance();
}

// The default list's bare mark becomes an empty text, and "Alpha(DEFAULT)" becomes "Alpha", so a
// list compares equal with and without the mark.
QString WithoutDefault(QString text) {
    return text.remove(QStringLiteral("(DEFAULT)"), Qt::CaseInsensitive);
}

// "Market Movement" and "BBO Depth" of the main window follow whether any watch is loaded.
void EnableWatchMenus(bool enabled) {
    // Without a main window there are no menu items to set.
    if (watch::MainWindowWidget() == nullptr) {
        return;
    }
    for (const char* item : {menus::mniMarketMovement, menus::mniMarketDepth}) {
        if (QAction* a = modules::MainWindow().Action(QString::fromLatin1(item))) {
            a->setEnabled(enabled);
        }
    }
}

// What the other areas ask of the watch.
class WatchOfProgram final : public modules::WatchCalls {
public:
    // Does nothing when no watch has the focus.
    void MW_EQOddLotOrderEntry(const QString& side) override {
        if (frmMW* w = frmMW::Window(frmMW::FocusedWatch())) {
            w->MW_EQOddLotOrderEntry(side);
        }
    }
    void AdjustOpenWatchCount(int32_t by) override { frmMW::AdjustOpenWatchCount(by); }
};

}  // namespace

namespace pelkui_watch {

void RegisterFrmMW() {
    auto registration =
        modules::RegisterWindow<frmMW>(QStringLiteral("frmMW"), []() -> forms::FormBase* {
            // By name the program reaches an open watch, else a watch of the default list.
            const auto& windows = Windows().windows();
            // Searched from the last opened watch back; the entry of a destroyed window reads as
            // null and is passed over.
            for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
                if (!it->isNull()) {
                    return it->data();
                }
            }
            // Refused when the maximum is reached, and the caller then gets null.
            if (!frmMW::CheckMaximumWatches(QStringLiteral("(DEFAULT)"))) {
                return nullptr;
            }
            // Build has just made the new watch the current one.
            return frmMW::Window(frmMW::CurrentWatch());
        }).prices(notification::PriceWindow::Watch, [](intptr_t id) { frmMW::PricesQueued(id); });
    modules::InstallAreaCalls<modules::WatchCalls, WatchOfProgram>();
    // Menu commands of the main window act on the focused watch.
    const auto onFocused = [](const QString& command) {
        // The focused watch is looked up when the command runs, not when it is registered, so the
        // closure holds only the command's name.
        return std::function<void()>([command] {
            if (frmMW* w = frmMW::Window(frmMW::FocusedWatch())) {
                w->RunCommand(command);
            }
        });
    };
    registration.procedure(QString::fromLatin1(modules::kWatchBuyProcedure),
                           onFocused(QStringLiteral("mBuy_Click")));
    registration.procedure(QString::fromLatin1(modules::kWatchSellProcedure),
                           onFocused(QStringLiteral("mSell_Click")));
    registration.procedure(QString::fromLatin1(modules::kWatchRemoveScripProcedure),
                           onFocused(QStringLiteral("DeleteScrip")));
    using Launcher = void (frmMW::*)(const QString&);
    // Both launchers take the side as their one argument, so a table of member pointers registers
    // them in one loop. A call without arguments passes an empty side.
    for (const auto& [launcher, run] :
         {std::pair<const char*, Launcher>{"MW_OrderEntry", &frmMW::MW_OrderEntry},
          std::pair<const char*, Launcher>{"MW_EOrderEntry", &frmMW::MW_EOrderEntry}}) {
        registration.procedure(
            QStringLiteral("frmMW.") + QLatin1String(launcher),
            mdlMainGenericCode::Procedures::Procedure([run = run](const QVariantList& a) {
                if (frmMW* w = frmMW::Window(frmMW::FocusedWatch())) {
                    (w->*run)(a.value(0).toString());
                }
                return QVariant();
            }));
    }
    registration.workspace();
}

}  // namespace pelkui_watch

// Builds the parts in the order they need one another: the grid, the side panel and the commands
// first, then the event handlers that use them, and the layout last, since it is given the grid,
// the panel's two grids and the split button.
frmMW::frmMW() : VbForm(QStringLiteral("frmMW")) {
    setMdiChild(true);
    setHideOnClose(false);
    setCaption(QStringLiteral("Pelk Watch"));
    // May be null. The window is then still built, but without rows_, prices_ and grid events,
    // which is why the methods reached from outside test grid_ first.
    grid_ = watch::CreateQuoteGrid(this);
    sidePanel_ = std::make_unique<watch::WatchSidePanel>(*this);
    commands_ = std::make_unique<watch::WatchCommands>(*this);
    if (grid_ != nullptr) {
        rows_ = std::make_unique<WatchGridRows>(*grid_);
        prices_ = std::make_unique<watch::PriceRows>(*grid_);
        grid_->widget()->setObjectName(QStringLiteral("grdMW"));
        auto& e = grid_->events();
        // A click into the grid gives it the focus without the window's own focusInEvent, so this
        // watch is marked from here too.
        e.GotFocus = [this] { markFocused(); };
        e.OnKeyDown = [this](int32_t key, int32_t modifier) { commands_->keyDown(key, modifier); };
        e.OnKeyPress = [this](int16_t& key) { commands_->keyPress(key); };
        e.OnDblClick = [this] { commands_->doubleClick(); };
        e.OnClick = [this] { grdMW_Click(); };
        e.OnMouseDown = [this](int32_t button, int32_t, int32_t x, int32_t y) {
            commands_->mouseDown(button, x, y);
        };
        e.OnMouseUp = [this](int32_t button, int32_t, int32_t x, int32_t y) {
            commands_->mouseUp(button, x, y);
        };
    }
    {
        // The quick depth grid belongs to the side panel, which already exists here; its clicks
        // are handled by the window because they can concern the focused watch.
        auto& e = grdThis().events;
        e.OnMouseUp = [this](int, int, int x, int y) { sidePanel_->pointerUp(QPoint(x, y)); };
        e.OnClick = [this] { grdThis_OnClick(); };
        e.OnDblClick = [this] { grdThis_OnDblClick(); };
        e.OnKeyPress = [this](int16_t& key) {
            // Plus buys and minus sells; other keys are left alone.
            if (key == '+' || key == '-') {
                QuickDepth_OrderEntry(key == '+' ? QStringLiteral("BUY") : QStringLiteral("SELL"));
            }
        };
    }
    split_ = new QPushButton(this);
    split_->setObjectName(QStringLiteral("cmdSplit"));
    split_->setFlat(true);
    split_->setCursor(Qt::ArrowCursor);
    layout_ = std::make_unique<watch::WatchLayout>(
        *this, watch::WatchLayout::Controls{grid_, sidePanel_->fields(), &grdThis(), split_});
    connect(split_, &QPushButton::clicked, this, [this] {
        err::Guard(QStringLiteral("frmMW.cmdSplit_Click"), [this] { layout_->toggleSidePanel(); });
    });
    // Two hidden labels carry the watch number and the workspace number as text; Build fills both
    // and Activate renews the second.
    lblMWIndex_ = new QLabel(this);
    lblMWIndex_->setObjectName(QStringLiteral("lblMWIndex"));
    lblMWIndex_->hide();
    lblWSIndex_ = new QLabel(QStringLiteral("aaa"), this);
    lblWSIndex_->setObjectName(QStringLiteral("lblWSIndex"));
    lblWSIndex_->hide();
    resize(forms::Twips::toPx(15000), forms::Twips::toPx(6000));
}

// Stands here, where the classes held by the unique pointers are complete, as their deletion
// requires.
frmMW::~frmMW() = default;

QString frmMW::caption() const {
    return windowTitle();
}

controls::IQuoteGrid& frmMW::grdMW1() const {
    return *sidePanel_->fields();
}

grid::DataGrid& frmMW::grdThis() const {
    return sidePanel_->depth();
}

// numberOf answers 0 for a handle it does not know, and 0 is also the first watch's number. Build
// therefore registers the handle before it shows the window.
void frmMW::markFocused() {
    Windows().setFocused(Windows().numberOf(hWnd()));
}

// ---- registry -----------------------------------------------------------------------------

frmMW* frmMW::Window(int number) {
    return Windows().window(number);
}

int16_t frmMW::CurrentWatch() {
    return Windows().current();
}

int16_t frmMW::FocusedWatch() {
    return Windows().focused();
}

int32_t frmMW::OpenWatchCount() {
    return Windows().openCount();
}

void frmMW::AdjustOpenWatchCount(int32_t by) {
    Windows().adjustOpenCount(by);
}

void frmMW::ResetOpenWatchCount() {
    Windows().setOpenCount(0);
}

QStringList frmMW::OpenWatchNames() {
    return Windows().openNames();
}

// closing_ is set before each unload, so QueryUnload returns at once and no list is written by a
// test's clean-up.
void frmMW::ResetForTests() {
    for (const QPointer<frmMW>& w : Windows().windows()) {
        if (!w.isNull()) {
            w->closing_ = true;
            w->unloadForm(forms::UnloadMode::Code);
        }
    }
    Windows().reset();
    watch::WatchCommands::ForgetSearch();
}

// From "My Watch :: Alpha :: [Dark] - 3 of 50" this takes "Alpha". Empty when the caption has
// another head, as after a failed RemoveFilter, or no " :: [".
QString frmMW::ListNameOf(const QString& caption) {
    if (!caption.startsWith(kCaptionHead)) {
        return {};
    }
    const qsizetype end = caption.indexOf(QStringLiteral(" :: ["), kCaptionHead.size());
    return end < 0 ? QString() : caption.mid(kCaptionHead.size(), end - kCaptionHead.size());
}

// Takes the text between the first brackets, "Dark" in the example above. Without an opening
// bracket the search for the closing one starts at 0, and the test below still returns empty.
QString frmMW::ThemeOf(const QString& caption) {
    const qsizetype open = caption.indexOf(QLatin1Char('['));
    const qsizetype close = caption.indexOf(QLatin1Char(']'), open + 1);
    return open < 0 || close < 0 ? QString() : caption.mid(open + 1, close - open - 1);
}

bool frmMW::IsValidListName(const QString& name) {
    // Spaces inside a name are fine in a file name ("MY WATCH"); separators are not.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_@.\\- ]+$"));
    // The default mark is taken off before the match, since its parentheses are not among the
    // allowed characters.
    const QString bare = WithoutDefault(name).trimmed();
    if (bare.isEmpty()) {
        // Nothing but the default mark is a valid name, a blank one is not.
        return name.contains(QStringLiteral("(DEFAULT)"), Qt::CaseInsensitive);
    }
    return allowed.match(bare).hasMatch();
}

// ---- opening ------------------------------------------------------------------------------

bool frmMW::CheckMaximumWatches(const QString& listName, const QString& theme) {
    // Stays false on every early return and becomes true only once the whole opening has run
    // through.
    bool opened = false;
    err::Guard(QStringLiteral("frmMainOS.CheckMaximumWatches"), [&] {
        watch::WatchWindows& r = Windows();
        const int32_t maximum = watch::Feed().MaxWatches();
        int32_t count = 0;
        // Before the first watch of the run there are no entries to compare.
        if (r.next() != 0) {
            // Both names are compared without the default mark, outer blanks and case, so "alpha
            // (DEFAULT)" finds an open "Alpha".
            const QString wanted = WithoutDefault(listName).trimmed().toUpper();
            for (const QString& entry : r.openEntries()) {
                // An entry without the caption head is neither compared nor counted.
                if (entry.left(12).compare(kCaptionHead, Qt::CaseInsensitive) != 0) {
                    continue;
                }
                const QString own = WithoutDefault(ListNameOf(entry)).trimmed().toUpper();
                if (own == wanted) {
                    prompt::MsgBox(QStringLiteral("This watch list is already open."),
                                   prompt::vbInformation, kWatchTitle);
                    // The dealer asked for that list: its watch comes to the front.
                    for (const QPointer<frmMW>& w : r.windows()) {
                        // The entries hold only captions, so the window itself is found by its
                        // list name.
                        if (!w.isNull() &&
                            WithoutDefault(w->listName()).trimmed().toUpper() == wanted) {
                            w->Show();
                            break;
                        }
                    }
                    return;
                }
                ++count;
            }
        }
        // Two limits apply: first the watches found by caption, then the kept count, which other
        // areas can change through AdjustOpenWatchCount. With a maximum of 5, four captions and a
        // kept count of 5, the second check refuses.
        if (count >= maximum) {
            // Brings a kept count above the maximum back down to it; a lower one stays.
            r.setOpenCount(std::min(r.openCount(), maximum));
            prompt::MsgBox(QStringLiteral("Maximum watches Opened. Please Close anyone and try "
                                          "again."),
                           prompt::vbInformation, kWatchTitle);
            // Only a navigator that is already loaded is hidden; none is created for it.
            if (frmMwNavigatiion* navigator = modules::LoadedWindowOrNull<frmMwNavigatiion>()) {
                navigator->Hide();
            }
            return;
        }
        if (r.openCount() >= maximum) {
            prompt::MsgBox(QStringLiteral("Maximum watches Opened. Please Close anyone and try "
                                          "again."),
                           prompt::vbExclamation, kWatchTitle);
            return;
        }
        // The number is used for Build and advanced only afterwards, so Build and everything it
        // calls still see the old next number.
        const int number = r.next();
        Build(listName, theme, number);
        r.advance();
        // Tested again after Build, so the count never steps past the maximum here.
        if (r.openCount() < maximum) {
            r.adjustOpenCount(1);
        }
        opened = true;
    });
    return opened;
}

// The order matters: the watch is registered before it loads, becomes current once loaded, gets
// its columns after Load has placed the controls, and is registered with its handle before it
// shows.
void frmMW::Build(const QString& listName, const QString& theme, int n) {
    watch::WatchWindows& r = Windows();
    // The form registry's instance is one above the watch number: the first watch, number 0, is
    // instance 1.
    frmMW& w = forms::FormRegistry::Instance<frmMW>(n + 1);
    w.number_ = n;
    r.built(n, w);
    // The caption is more than a title: listName and theme are read back from it, so its
    // separators and brackets must stay in step with ListNameOf and ThemeOf. An empty watch starts
    // with "0 of" the maximum.
    w.setCaption(kCaptionHead + listName + QStringLiteral(" :: [") + theme +
                 QStringLiteral("] - 0 of ") + QString::number(watch::Feed().MaxInstruments()));
    w.ensureLoaded();
    r.makeCurrent(n);
    w.lblMWIndex_->setText(QString::number(n));
    w.lblWSIndex_->setText(QString::number(mdlMainGenericCode::State().CurrentWorkSpace));
    // Without the grid the watch stays loaded and current but is not shown.
    if (w.grid_ == nullptr) {
        prompt::MsgBox(QStringLiteral("NEW MKTWATCH: the quote grid is not available"),
                       prompt::vbCritical);
        return;
    }
    w.rows_->defineColumns(listName, theme, w.layout_->gridRoom());
    w.ApplyQuickDepthTheme(theme);
    // Known by its number before it shows: its activation makes it the focused watch.
    r.shown(n, w.hWnd(), w.caption().left(w.caption().indexOf(QLatin1Char(']')) + 1).trimmed());
    w.Show();
    // From the first watch of the run on, alerts may bring up their pop-up.
    messagecentre::State().WatchOpened = true;
}

void frmMW::ApplyQuickDepthTheme(const QString& theme) {
    // Its text grows no more than the smaller ratio, as the watch grids' text does.
    sidePanel_->applyTheme(theme, layout_->textScale());
}

void frmMW::CallMyWatch(const QStringList& symbols) {
    Windows().setSymbols(symbols);
}

// Works on the current watch and the list kept by CallMyWatch: seeds the charts, adds the rows and
// then asks for the prices, so the rows stand before the request goes out.
void frmMW::PrepareGetsnapshot() {
    err::Guard(QStringLiteral("frmMW.PrepareGetsnapshot"), [] {
        frmMW* w = Window(Windows().current());
        if (w == nullptr || w->closing_) {
            return;  // the current watch has closed
        }
        const QStringList& list = Windows().symbols();
        // Empty entries are passed over, so the cap counts instruments.
        const int maximum = watch::Feed().MaxInstruments();
        QStringList chosen;
        // Starts at 1: entry 0 is not asked for. With entries "", "A", " ", "B" and a maximum of
        // 2, A and B are chosen, since the blank one does not use up a place.
        for (int i = 1; i < list.size() && chosen.size() < maximum; ++i) {
            if (!list[i].trimmed().isEmpty()) {
                chosen << list[i].trimmed();
            }
        }
        watch::Feed().NameClient(mdlMainGenericCode::ClientHandle());
        watch::Feed().SeedCharts(chosen.join(QLatin1Char('|')));
        // The rows are given the full list as kept, blanks included, not the chosen symbols.
        PopulateGridData(list, w->hWnd());
        // Symbols are joined by "|" and the list ends in ";", so A and B go out as "A|B;".
        w->AskWatchRecords("GETMWINFO", chosen.join(QLatin1Char('|')) + QLatin1Char(';'));
    });
}

// Raises only after the request has gone out, so a caller that catches the error must not take it
// for prices that were never asked.
void frmMW::AskPrices(const char* topic, const QString& symbolList, const QString& chartKeys) {
    watch::Feed().NameClient(mdlMainGenericCode::ClientHandle());
    // An added instrument keeps a chart file it has already. A seeding failure is the
    // caller's to report, once the prices are asked: the watch works without the history.
    const bool seeded = watch::Feed().SeedAddedCharts(chartKeys);
    AskWatchRecords(topic, symbolList);
    if (!seeded) {
        err::Raise(err::kFileNotFound);
    }
}

// The record is a local passed by address with its size, so that address is good only during the
// Snapshot call.
void frmMW::AskWatchRecords(const char* topic, const QString& symbolList) {
    rec::MWInfoRequestRec request{};
    request.SymbolList =
        notification::MainSubscriptions::KeptRequestText(symbolList.toStdU16String());
    request.FlagText = notification::MainSubscriptions::KeptRequestText(u"1");
    watch::Feed().Snapshot(hWnd(), topic, &request, static_cast<int32_t>(sizeof request));
}

void frmMW::PopulateGridData(const QStringList& symbols, int32_t hwnd, bool rowTarget,
                             bool insert) {
    err::Guard(QStringLiteral("frmMW.PopulateGridData"), [&] {
        // With rowTarget the handle names the watch; otherwise the handle is ignored and the
        // current watch is used.
        frmMW* w = rowTarget ? Windows().byHandle(hwnd) : Window(Windows().current());
        if (w == nullptr || w->grid_ == nullptr || w->closing_) {
            return;
        }
        w->rows_->addRows(symbols, insert);
        // The count is renewed here at once; the price drain sets it only after a price has been
        // applied.
        w->setCaption(watch::CountedCaption(w->caption(), w->rows_->instrumentRows(),
                                            watch::Feed().MaxInstruments()));
    });
}

// ---- live update --------------------------------------------------------------------------

void frmMW::CallResponse(intptr_t id) {
    err::Guard(QStringLiteral("frmmw.CallResponse "), [id] {
        // The handle may belong to a watch that has closed since the message was sent; byHandle
        // then gives null and the message is dropped. CallResponse drains the queue at once,
        // PricesQueued mostly leaves it to the beat.
        frmMW* w = Windows().byHandle(static_cast<int32_t>(id));
        if (w == nullptr || w->grid_ == nullptr || w->closing_) {
            return;
        }
        w->takePrices(id);
    });
}

void frmMW::PricesQueued(intptr_t id) {
    err::Guard(QStringLiteral("frmmw.CallResponse "), [id] {
        frmMW* w = Windows().byHandle(static_cast<int32_t>(id));
        if (w == nullptr || w->grid_ == nullptr || w->closing_) {
            return;
        }
        // The last drain ran out of budget and posted this message to itself, so it goes straight
        // on; other messages only request a beat, so many prices can share one drain.
        if (w->catchingUp_) {
            w->takePrices(id);
        } else {
            w->pricesBeat_.request();
        }
    });
}

void frmMW::takeAtBeat() {
    err::Guard(QStringLiteral("frmmw.CallResponse "), [this] {
        // Notifications suspended meanwhile (a watch closing) leave the queue for later ones.
        if (grid_ == nullptr || closing_ || session::Flags().MWClosed) {
            return;
        }
        // Held in a named object so that it lives until takePrices returns; a temporary would be
        // gone before the drain begins.
        const notification::NotifyPump::Budget budget(
            notification::NotifyPump::Budget::Scope::Fresh);
        takePrices(hWnd());
    });
}

// Pulls records until the feed reports a negative status or the budget is spent, collects them in
// prices_ and writes the touched rows together. catchingUp_ tells PricesQueued which of the two
// ended the drain.
void frmMW::takePrices(intptr_t id) {
    // Caller-owned text buffers of the record, sized once per notification.
    static std::array<std::vector<char>, 11> buffers = [] {
        std::array<std::vector<char>, 11> b;
        for (size_t i = 0; i < b.size(); ++i) {
            // One more than the capacity, for the terminating zero. The buffers are static and so
            // shared by all watches, which works because the watches live on the GUI thread.
            b[i].assign(rec::kPriceUpdateTextCapacity[i] + 1, '\0');
        }
        return b;
    }();
    rec::PriceUpdateRec record{};
    // The order must follow kPriceUpdateTextCapacity, since buffer i is sized by that table and
    // handed to text i.
    char** texts[] = {&record.Series,       &record.DisplayName,  &record.UniqueSymbol,
                      &record.DerivMark,    &record.IpoQty,       &record.TotalTradedValue,
                      &record.ContractText, &record.SymbolStatus, &record.SectorCode,
                      &record.BoardCode,    &record.Spare};
    const int32_t edition = session::Session().Edition;
    // The records taken are written once they are all in: a row that took several is written
    // once (twice for its trend colours), and the selected row's side grids are filled once.
    bool applied = false;
    // Called both at the end and when the budget runs out; without a new record since the last
    // call it does nothing.
    const auto write = [this, &applied] {
        if (!applied) {
            return;
        }
        bool selected = false;
        const QString selectedKey = watch::SelectedKey(*grid_);
        // The first callback computes a formula column for a row, the second is told each symbol
        // written and notes whether the selected one was among them.
        prices_->write(
            [this](int32_t row, const QString& column) {
                return watch::Setup().ComputeFormula(*grid_, row, column);
            },
            [&selected, &selectedKey](QLatin1StringView unique) {
                selected = selected || selectedKey == unique;
            });
        // The side grids show the selected row only, so prices of other rows leave them alone.
        if (selected) {
            FillUpSubGrid();
            fnAddStkQt();
        }
        // Prices add no rows: the counted caption is set once per drain, after its last
        // record, and before a drain cut short by the budget.
        const int32_t maximum = watch::Feed().MaxInstruments();
        const QString shown = caption();
        // Skips building the caption when neither the shown text nor the count has moved.
        if (rows_->countChanged(shown, maximum)) {
            const QString counted = rows_->countedCaption(shown, maximum);
            if (shown != counted) {
                setCaption(counted);
            }
            // Reads the caption again, as it may just have been changed, so that the next drain
            // compares with what is really shown.
            rows_->keepCount(caption(), maximum);
        }
        applied = false;
    };
    // Any value not below zero lets the first pull happen.
    int32_t status = 1;
    while (status >= 0 && !closing_) {
        // The budget is asked before the pull, so no record is taken off the queue and then left
        // unhandled.
        if (!notification::NotifyPump::Budget::Take()) {
            write();
            // The turn's budget is spent: come back for the rest without waiting for the
            // next price or the next beat.
            catchingUp_ = true;
            // Comes back through PricesQueued, which sees catchingUp_ and continues at once, while
            // other messages get their turn in between.
            platform::PostMessage(mdlMainGenericCode::ClientHandle(), notification::NotifyMessage(),
                                  +notification::NotifyCode::WatchPrices, id);
            return;
        }
        // A text the feed leaves alone reads as empty, as from a cleared buffer.
        for (size_t i = 0; i < buffers.size(); ++i) {
            buffers[i].front() = '\0';
            *texts[i] = buffers[i].data();
        }
        watch::Feed().Pull(static_cast<int32_t>(id), record, status);
        // A negative status means no record was delivered, so nothing is applied.
        if (status < 0) {
            break;
        }
        // An arriving record proves that prices flow again.
        if (staleMark_ != nullptr) {
            staleMark_->hide();
        }
        // take stands on the left so that it runs for every record; the other way round, the first
        // applied record would keep all later ones from being taken.
        applied = prices_->take(record, edition) || applied;
    }
    // The queue is empty or the watch is closing, so later prices wait for the beat again.
    catchingUp_ = false;
    write();
}

bool frmMW::pricesStale() const {
    // isHidden asks about the label itself; isVisible would also be false while the whole window
    // is hidden.
    return staleMark_ != nullptr && !staleMark_->isHidden();
}

// The label is created on the first call and reused afterwards; takePrices hides it with the next
// record.
void frmMW::MarkPricesStale() {
    if (staleMark_ == nullptr) {
        staleMark_ = new QLabel(QStringLiteral("prices not updating"), this);
        staleMark_->setObjectName(QStringLiteral("lblPricesStale"));
        staleMark_->setAutoFillBackground(true);
        QPalette p = staleMark_->palette();
        p.setColor(QPalette::Window, QColor(255, 0, 0));
        p.setColor(QPalette::WindowText, QColor(255, 255, 255));
        staleMark_->setPalette(p);
        // Clicks pass through to what lies under the label.
        staleMark_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    staleMark_->adjustSize();
    // Four pixels from the right edge but never left of 0: a window 300 wide and a label 120 wide
    // give 176, a window 100 wide gives 0.
    staleMark_->move(std::max(0, width() - staleMark_->width() - 4), 2);
    staleMark_->show();
    staleMark_->raise();
}

// ---- the side panel -----------------------------------------------------------------------

bool frmMW::subGridsIdle() const {
    QWidget* main = watch::MainWindowWidget();
    // Filling is skipped only when the side panel is hidden and the main window is maximised.
    // Without a main window the grids are filled.
    return !layout_->sidePanelShown() && main != nullptr && main->isMaximized();
}

void frmMW::FillUpSubGrid() {
    if (grid_ == nullptr || subGridsIdle()) {
        return;
    }
    sidePanel_->fill(*grid_);
}

void frmMW::fnAddStkQt() {
    err::Guard(QStringLiteral("frmMW.fnAddStkQt"), [this] {
        if (grid_ == nullptr || subGridsIdle()) {
            return;
        }
        sidePanel_->fillQuickDepth(*grid_);
    });
}

// The quick depth is renewed only for a row that has a buy or a sell depth.
void frmMW::grdMW_Click() {
    FillUpSubGrid();
    if (!grid_->GetFieldbyName(QStringLiteral("DepthBuy")).trimmed().isEmpty() ||
        !grid_->GetFieldbyName(QStringLiteral("DepthSell")).trimmed().isEmpty()) {
        fnAddStkQt();
    }
}

// The level goes to the focused watch, whose full order entry prices at it.
void frmMW::grdThis_OnClick() {
    Windows().focusedOr(*this).sidePanel().choose(sidePanel_->focusedLevel());
}

void frmMW::grdThis_OnDblClick() {
    err::Guard(QStringLiteral("frmMW.grdThis_OnDblClick"), [this] {
        const std::optional<watch::WatchSidePanel::Pick> pick = sidePanel_->pickAtPointer();
        // Empty when the double click hit no price level.
        if (!pick) {
            return;
        }
        Windows().focusedOr(*this).sidePanel().choose(pick->level);
        // The order takes the opposite side of the level: a buy level is met by selling, a sell
        // level by buying.
        commands_->depthLevelOrder(pick->buySide ? QStringLiteral("SELL") : QStringLiteral("BUY"));
    });
}

// ---- window events ------------------------------------------------------------------------

void frmMW::Load() {
    // The field names are filled before the side panel asks for them, and the controls are placed
    // before the workspace's placement is applied over them.
    err::Guard(QStringLiteral("frmMW.Load"), [this] {
        mdlMainGenericCode::FillWatchFieldNames();
        sidePanel_->fillFieldNames();
        Windows().loaded();
        EnableWatchMenus(true);
        layout_->place();
        layout_->placeFromWorkSpace();
        if (watch::MainWindowWidget() != nullptr) {
            // Logging on is switched off as soon as a watch is loaded.
            if (QAction* logOn = modules::MainWindow().Action(menus::mniLogOn)) {
                logOn->setEnabled(false);
            }
            const QString user = mdlMain::Get_UserName();
            const bool three = session::IsEdition(session::Edition::Mbrtl);
            const std::pair<const char*, QString> captions[] = {
                {menus::mniOrderBook, (three ? QStringLiteral("Local - Blotter ")
                                             : QStringLiteral("Local Order Book ")) +
                                          user},
                {menus::mniEQTradeBook, (three ? QStringLiteral("Local - Executions ")
                                               : QStringLiteral("Local Trade Book ")) +
                                            user},
                {menus::mniSpdOrderBook, QStringLiteral("Local Spread Order Book ") + user}};
            for (const auto& [item, text] : captions) {
                if (QAction* a = modules::MainWindow().Action(QString::fromLatin1(item))) {
                    // Menu texts read a single "&" as the mark of a shortcut key, so a user name
                    // "A&B" is written as "A&&B". The copy is needed because replace changes the
                    // string in place and the table is const.
                    a->setText(QString(text).replace(QLatin1Char('&'), QLatin1String("&&")));
                }
            }
            if (session::Flags().DealerRiskAllowed) {
                if (QAction* a = modules::MainWindow().Action(menus::mniDealerRisk)) {
                    a->setEnabled(true);
                }
            }
        }
        // The next left click of a watch will then refresh the main window's items.
        Windows().setMenuRefresh(true);
        // Lets takeAtBeat work again after an earlier watch's save had set the flag.
        session::Flags().MWClosed = false;
    });
}

void frmMW::Activate() {
    err::Guard(QStringLiteral("frmMW.Activate"), [this] {
        session::Flags().MWClosed = false;
        // Switched on again with each activation, so the list of a watch that has been used is
        // saved when it closes.
        mdlMainGenericCode::State().WatchSaveOnClose = true;
        lblWSIndex_->setText(QString::number(mdlMainGenericCode::State().CurrentWorkSpace));
        markFocused();
    });
}

void frmMW::focusInEvent(QFocusEvent* event) {
    VbForm::focusInEvent(event);
    markFocused();
}

void frmMW::resizeEvent(QResizeEvent* event) {
    VbForm::resizeEvent(event);
    // layout_ exists by now, as the constructor builds it before its own resize.
    err::Guard(QStringLiteral("frmMW.Form_Resize"), [this] { layout_->arrange(); });
    // Once the quick depth's grid has laid out its new size.
    QTimer::singleShot(0, this, [this] { sidePanel_->fitText(); });
}

bool frmMW::OwnsKey(const QWidget* control, int16_t keyCode, int16_t shift) const {
    return commands_->ownsKey(control, keyCode, shift);
}

// Never cancels; it saves the list if wanted and then marks the watch as closing, after which
// messages, drains and snapshots pass it by. A second call returns at once, so the list is not
// saved twice.
void frmMW::QueryUnload(bool& /*cancel*/, forms::UnloadMode /*mode*/) {
    if (closing_) {
        return;
    }
    // A confirmed quit sets the flag for this very save, so the quit's closing state does not
    // stop it.
    if (mdlMainGenericCode::State().WatchSaveOnClose && !saveAsMark_) {
        saveList();
    }
    closing_ = true;
}

// The registry entry and the open count are settled first, even when the whole program closes; the
// menus and the filter are dealt with only while it runs on.
void frmMW::Unload(bool& /*cancel*/) {
    err::Guard(QStringLiteral("frmMW.Form_Unload"), [this] {
        saveAsMark_ = false;
        Windows().closed(number_);
        // One watch fewer, never below none.
        AdjustOpenWatchCount(std::max(0, OpenWatchCount() - 1) - OpenWatchCount());
        if (mdlMainGenericCode::State().Closing) {
            return;
        }
        // unloaded returns the count left, so the menu items go off with the last watch.
        if (Windows().unloaded() == 0) {
            EnableWatchMenus(false);
        }
        RemoveFilter();
    });
}

void frmMW::RemoveFilter() {
    try {
        const int32_t handle = hWnd();
        // Sends the handle itself as data; 4 is its size in bytes.
        watch::Feed().Send(handle, "RMFILTER", &handle, 4);
    } catch (const std::exception& e) {
        // The failure is shown in the caption and not raised, so the unload goes on.
        setCaption(QStringLiteral("RemoveFilter: ") + QString::fromUtf8(e.what()));
    }
}

// ---- the list -----------------------------------------------------------------------------

void frmMW::refreshCaptionCount() {
    setCaption(
        watch::CountedCaption(caption(), rows_->instrumentRows(), watch::Feed().MaxInstruments()));
}

QString frmMW::theme() const {
    const QString shown = ThemeOf(caption());
    // Used when the caption has no brackets or nothing between them.
    return shown.isEmpty() ? QString::fromLatin1(kDefaultTheme) : shown;
}

// The save on closing: it takes the name from the caption and returns without a word when there is
// none. An invalid name is only logged, while saveUnder also tells the user.
void frmMW::saveList() {
    const QString name = listName();
    if (name.isEmpty() || grid_ == nullptr) {
        return;
    }
    if (!IsValidListName(name)) {
        mdlMainGenericCode::Log(QStringLiteral("Watch list name %1 is not saved").arg(name));
        return;
    }
    err::GuardSilent(QStringLiteral("frmMW.Form_QueryUnload"), [&] {
        // A layout that cannot be written does not keep the list from being saved.
        bool saved = err::GuardSilent(QStringLiteral("frmMW.SaveSettings"), [&] {
            grid_->SaveSettings(WatchGridRows::LayoutBase(name));
        });
        // An empty grid writes no list, and the result then rests on the layout alone.
        if (grid_->RowCount() > 0) {
            // Set before the list is written; while it is set, takeAtBeat leaves the price queue
            // alone. Load and Activate clear it.
            session::Flags().MWClosed = true;
            // Every row is written whatever row is selected: with the empty last row selected
            // the list would otherwise be emptied. Rows without an instrument are skipped.
            saved = rows_->writeList(name, 1, QStringLiteral("Symbol"), theme()) && saved;
        }
        // True only when both parts went through. writeList stands first in its condition, so a
        // failed layout does not keep it from running.
        if (saved) {
            files::SaveSucceeded();
        } else {
            files::TellSaveFailed(QStringLiteral("Watch list %1").arg(name),
                                  WatchGridRows::ListFilePath());
        }
    });
}

void frmMW::mniSaveScrip_Click() {
    saveUnder(listName());
}

void frmMW::mniSaveAs_Click(const QString& name) {
    // Keeps QueryUnload from saving the list again under the caption's name; the mark stays until
    // Unload.
    saveAsMark_ = true;
    saveUnder(name);
}

void frmMW::saveUnder(const QString& name) {
    if (!IsValidListName(name)) {
        mdlMainGenericCode::Log(QStringLiteral("Watch list name %1 is not saved").arg(name));
        prompt::MsgBox(QStringLiteral("Save Error Invalid watch list name"), prompt::vbOKOnly);
        return;
    }
    grid_->SaveSettings(WatchGridRows::LayoutBase(name));
    if (!rows_->writeList(name, 0, QStringLiteral("InSymbol"), theme())) {
        prompt::MsgBox(QStringLiteral("Save Error MW.INI could not be written"), prompt::vbOKOnly);
    }
}

void frmMW::DeleteScrip() {
    const QString unique = grid_->GetFieldbyName(QStringLiteral("UniqueSymbol"));
    // The last row is never deleted, since an empty watch keeps one blank row; a watch with one
    // instrument and the blank row has two, so that instrument can go.
    if (grid_->RowCount() <= 1 || unique.isEmpty()) {
        return;
    }
    if (prompt::MsgBox(QStringLiteral("Are you sure you want to Delete the Script?"),
                       prompt::vbYesNo | prompt::vbQuestion, kWatchTitle) != prompt::vbYes) {
        // The message box took the focus, so a refusal hands it back to the grid.
        grid_->widget()->setFocus();
        return;
    }
    // If no row was removed, the feed is not told to stop the instrument either.
    if (!rows_->remove(unique)) {
        return;
    }
    // The instrument's updates stop for this watch.
    AskWatchRecords("GETMWDELT", unique);
    // Deleting brings no price with it, so the count is renewed here and not left to the next
    // drain.
    refreshCaptionCount();
}

// ---- the commands, on this watch ----------------------------------------------------------

void frmMW::grdMW_KeyDown(int32_t key, int32_t modifier) {
    commands_->keyDown(key, modifier);
}

void frmMW::grdMW_KeyPress(int16_t& keyAscii) {
    commands_->keyPress(keyAscii);
}

// The way in for the main window's registered commands; the name is passed on as it is and
// WatchCommands acts on it for this watch.
void frmMW::RunCommand(const QString& command) {
    commands_->run(command);
}

void frmMW::RunPopupCommand(watch::PopupCommand command) {
    commands_->runPopup(command);
}

void frmMW::zzz_Click(int16_t index) {
    commands_->columnItem(index);
}

void frmMW::MW_OrderEntry(const QString& side) {
    commands_->quickOrder(side);
}

void frmMW::MW_EOrderEntry(const QString& side) {
    commands_->fullOrder(side);
}

void frmMW::MW_EQOddLotOrderEntry(const QString& side) {
    commands_->oddLotOrder(side);
}

void frmMW::QuickDepth_OrderEntry(const QString& side) {
    commands_->quickDepthOrder(side);
}

// The second argument is accepted but not used; the side alone decides the order.
void frmMW::HandOverOrder(bool buy, int16_t) {
    commands_->fullOrder(buy ? QStringLiteral("BUY") : QStringLiteral("SELL"));
}

int32_t frmMW::InstrumentRowCount() const {
    // As the caption counts them: an empty watch's grid still holds one blank row.
    return rows_->instrumentRows();
}

QString frmMW::SelectedField(const QString& field) const {
    return grdMW().GetFieldbyName(field);
}

void frmMW::miMarketDepth_Click() {
    commands_->marketDepth();
}

void frmMW::miNBDepth_Click() {
    commands_->twoExchangeDepth();
}

void frmMW::miOptionChain_Click() {
    commands_->optionChain();
}

void frmMW::OptionChainFromMark() {
    commands_->optionChainFromMark();
}

void frmMW::mniOrderBook_Click() {
    commands_->orderBook();
}

void frmMW::mniSpdOrderBook_Click() {
    commands_->spreadOrderBook();
}

void frmMW::ShowCompanyDetails() {
    commands_->companyDetails();
}

QString frmMW::CompanyPage(const QString& symbol) {
    return watch::WatchCommands::CompanyPage(symbol);
}

void frmMW::mniCustomize_Click() {
    commands_->customise();
}

void frmMW::EditComputeColumn(const QString& field) {
    commands_->editComputeColumn(field);
}

QString frmMW::SetColAttr(const QString& field, int16_t index) {
    return commands_->nameComputeColumn(field, index);
}

void frmMW::miExport_Click() {
    commands_->exportRows();
}

void frmMW::SizeMe() {
    layout_->sizeMe();
}

// Fills lexchange2 from the selected row of the focused watch, which need not be this one; empty
// when no watch is focused, so no older value remains.
void frmMW::getexchgforQAddIns() {
    frmMW* focused = Window(FocusedWatch());
    lexchange2 =
        focused != nullptr ? focused->grid_->GetFieldbyName(QStringLiteral("Exchange")) : QString();
}

// The same for lproduct2, read from the InSymbol field.
void frmMW::getproductforQAddIns() {
    frmMW* focused = Window(FocusedWatch());
    lproduct2 =
        focused != nullptr ? focused->grid_->GetFieldbyName(QStringLiteral("InSymbol")) : QString();
}
