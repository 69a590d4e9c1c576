// The end of a session as the main window's module carries it out, over stand-in windows: the
// log-off result's branches, the emptying of the windows, the password change's answer, the
// Logoff command, the idle lock, the docked layout, the small View and ticker commands and the
// launchers that act on the focused window.

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>

#include "MainWindowFixture.h"
#include "books/InvestorIdBox.h"
#include "books/frmEQOrdBook.h"
#include "books/frmEQOrdBook_Split.h"
#include "books/frmEQOrdSpread.h"
#include "books/frmEQTradeBook.h"
#include "books/frmInvestorOrdBook.h"
#include "core/forms/Geometry.h"
#include "core/forms/KeyState.h"
#include "core/forms/WindowCalls.h"
#include "entry/frmEQOddLotOrderEntry.h"
#include "entry/frmEQOrderEntry.h"
#include "pelk/controls/tape_strip.h"
#include "pelk/platform/timer.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/MessageFiles.h"
#include "shell/messagecentre/frmAlertMsg.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/messagecentre/frmShowLog.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/FundCalls.h"
#include "shell/modules/LocalBookCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/PositionCalls.h"
#include "shell/modules/StartupValues.h"
#include "shell/notification/LogoffHooks.h"
#include "shell/notification/SessionRows.h"
#include "testsupport/QtTestEnvironment.h"
#include "widgets/LookAheadList.h"
#include "widgets/button/isButton.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridColumn.h"

// A window of another area with the controls and procedures the session end reaches.
class SessionWindow : public forms::VbForm {
    Q_OBJECT
public:
    explicit SessionWindow(const char* name) : VbForm(QString::fromLatin1(name)) {
        setMdiChild(true);
        for (const char* button :
             {"cmdPrint", "cmdClearFilter", "cmdShowFilter", "lnkInvesSearch", "cmdIdBrowser"}) {
            auto* b = new QPushButton(this);
            b->setObjectName(QLatin1String(button));
        }
        for (const char* box : {"edtInvestorID", "edtAssClientID", "edtOrdClientID", "edtClientId",
                                "edtAmount", "edtUNRedemUnits", "edtSymbol", "edtQty"}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QLatin1String(box));
            // Starts with a text so that a box emptied later can be told from one that was never
            // filled.
            e->setText(QStringLiteral("old"));
        }
        list = new QListWidget(this);
        list->setObjectName(QStringLiteral("lstInvID"));
        list->addItem(QStringLiteral("INV1"));
        for (const char* name : {"grdThis", "grdThis1"}) {
            auto* g = new grid::DataGrid(this);
            g->setObjectName(QLatin1String(name));
            // Carries both "Exch." and "Exch", which are two different columns to a lookup by
            // name.
            for (const char* column :
                 {"Status", "Pend.Qty", "Exch.", "Exch", "Symbol", "PStatus"}) {
                grid::GridColumn c;
                // Name, caption and field are the same text, so a column is found whichever of the
                // three is used.
                c.name = c.caption = c.fieldName = QLatin1String(column);
                g->addColumn(c);
            }
        }
    }
    // Invokable, so that the procedure can be called by its name through the meta-object on a
    // window known just by its base class. The call is logged instead of carried out.
    Q_INVOKABLE void ClearDataSet() { calls << QStringLiteral("ClearDataSet"); }
    Q_INVOKABLE void Initform() { calls << QStringLiteral("Initform"); }
    Q_INVOKABLE void LOAD_FORM() { calls << QStringLiteral("LOAD_FORM"); }
    // Gives null when no grid has that name; the constructor makes grdThis and grdThis1.
    grid::DataGrid* grid(const char* name) const {
        return findChild<grid::DataGrid*>(QLatin1String(name));
    }
    QListWidget* list;
    // The names of the procedures called, in order. Tests clear it before a command and then
    // compare either the whole list or one entry.
    QStringList calls;
};

// The order entry window: the ticket members the launchers use.
class EntryWindow : public SessionWindow, public mdlMain::OrderTicket {
    Q_OBJECT
public:
    // Takes its controls from SessionWindow and answers the ticket's calls by logging them, so
    // that a test can read which steps a launcher took and in which order.
    EntryWindow() : SessionWindow("frmEQOrderEntry") {}
    forms::FormBase& form() override { return *this; }
    QWidget* Box(mdlMain::TicketBox box) override {
        // Finds the control by the name that belongs to the box; null if SessionWindow made none
        // under that name.
        return findChild<QWidget*>(mdlMain::TicketBoxName(box));
    }
    void SetasBuy() override { calls << QStringLiteral("SetasBuy"); }
    void SetasSell() override { calls << QStringLiteral("SetasSell"); }
    void SetDefaultsToForm() override { calls << QStringLiteral("SetDefaultsToForm"); }
    void ResetOrderModifyControls() override { calls << QStringLiteral("Reset"); }
    void edtSymbol_Change() override { calls << QStringLiteral("edtSymbol_Change"); }
    void SetEditQtyFlag(bool value) override { editQty = value; }
    // Clears the box first because a QLineEdit reports no change when it is given the text it
    // already holds; setting "ABC" over "ABC" would go unnoticed by its listeners.
    void RetypeSymbol() override {
        auto* symbol = findChild<QLineEdit*>(QStringLiteral("edtSymbol"));
        const QString text = symbol->text();
        symbol->clear();
        symbol->setText(text);
    }
    void HideSuggestions() override {}
    void RefocusQuantity() override { findChild<QWidget*>(QStringLiteral("edtQty"))->setFocus(); }
    void HideInvestorSearch() override {
        findChild<QWidget*>(QStringLiteral("lnkInvesSearch"))->hide();
    }
    void HideIdBrowser() override { findChild<QWidget*>(QStringLiteral("cmdIdBrowser"))->hide(); }
    // Starts true, so a false read later proves that a launcher called SetEditQtyFlag(false).
    bool editQty = true;
};

// A window that fills the ticket from its own row, for the sides it takes.
class HandOverWindow : public SessionWindow, public forms::OrderHandOver {
public:
    // The two flags say for which sides the window fills the ticket itself. With false for buy and
    // true for sell, a buy has to go another way.
    HandOverWindow(const char* form, bool buys, bool sells)
        : SessionWindow(form), buys_(buys), sells_(sells) {}
    bool HandsOverSide(bool buy) const override { return buy ? buys_ : sells_; }
    // Logs side and index, for example "HandOver BUY 2" for a buy with index 2, so that one
    // comparison covers both.
    void HandOverOrder(bool buy, int16_t index) override {
        calls << QStringLiteral("HandOver %1 %2").arg(buy ? "BUY" : "SELL").arg(index);
    }

private:
    bool buys_, sells_;
};

#define HANDOVER_WINDOW(form, buys, sells)                      \
    class form##Fake : public HandOverWindow {                  \
    public:                                                     \
        form##Fake() : HandOverWindow(#form, buys, sells) {}    \
    };                                                          \
    [[maybe_unused]] const bool k##form = uitest::AfterInstall( \
        [] { forms::FormRegistry::Register<form##Fake>(QStringLiteral(#form)); });

// The same registration for a window that takes no order from the launchers; it logs its
// procedures and nothing more.
#define SESSION_WINDOW(form)                                    \
    class form##Fake : public SessionWindow {                   \
    public:                                                     \
        form##Fake() : SessionWindow(#form) {}                  \
    };                                                          \
    [[maybe_unused]] const bool k##form = uitest::AfterInstall( \
        [] { forms::FormRegistry::Register<form##Fake>(QStringLiteral(#form)); });

SESSION_WINDOW(frmEQOrdBook)
SESSION_WINDOW(frmInvestorOrdBook)
SESSION_WINDOW(frmInvestorNetworth)
HANDOVER_WINDOW(frmMW, true, true)
HANDOVER_WINDOW(frmStkQt, true, true)
HANDOVER_WINDOW(frmStockStatement, false, true)
HANDOVER_WINDOW(frmIPOStkQt, true, false)
SESSION_WINDOW(frmEQSpreadEntry)
[[maybe_unused]] const bool kEntry = uitest::AfterInstall(
    [] { forms::FormRegistry::Register<EntryWindow>(QStringLiteral("frmEQOrderEntry")); });

namespace {

using mainwindow_testing::MainWindowTest;
using mainwindow_testing::SessionEndTest;
using mdlMainGenericCode::State;
namespace P = mdlMainGenericCode::Procedures;

// Gets the one window of this type from the registry and loads it. With show false it stays loaded
// but hidden, a state the session end has to deal with too. The reference is good until the window
// is unloaded.
template <typename W>
W& Open(bool show = true) {
    W& w = forms::FormRegistry::Get<W>();
    w.ensureLoaded();
    if (show) {
        w.Show();
    }
    return w;
}

// ---- The log-off result and the emptying of the windows ----

TEST_F(SessionEndTest, AnOrdinaryLogOffEmptiesEveryWindowAndOpensTheLogOnAgain) {
    // Some of the windows are shown and some just loaded, so that the emptying is tried on both.
    // The values set after them all differ from what the log-off should leave, or the checks below
    // would pass without any work done.
    Open<frmEQOrdBookFake>();
    auto& investor = Open<frmInvestorOrdBookFake>();
    Open<frmInvestorNetworthFake>(false);
    Open<frmMWFake>();
    Open<EntryWindow>(false);
    auto& alerts = Open<frmAlertMsg>(false);
    alerts.pane(0)->setText(QStringLiteral("old alert"));
    main_->cmdMode()->setText(QStringLiteral("B"));
    main_->cmdPlay()->setText(QStringLiteral(">"));
    main_->tmrLockTimer().start();
    mdlMain::OrderEntryContext().RetainedAccount = QStringLiteral("INV1");
    session::Session().InvestorLogin = true;
    State().LoggedOff = false;
    startup::State().LogonCompleted = true;
    QStringList hooks;
    // The hook writes into a local list, so it is unregistered at the end of the test, before that
    // list goes out of scope.
    notification::LogoffHooks::Register("ZLast", 99, [&] { hooks << "ZLast"; });
    // The code is put in the session as well as in the signal, so both places agree on 0, the
    // ordinary log-off.
    session::Session().Logon.ResponseCode = 0;
    emit notification::SessionRows().logOff(0);

    // Every window of the session is gone, the investor books first; the alert panes emptied.
    for (const char* gone : {"frmEQOrdBook", "frmInvestorOrdBook", "frmInvestorNetworth", "frmMW",
                             "frmEQOrderEntry"}) {
        EXPECT_EQ(forms::FormRegistry::FindByName(QLatin1String(gone)), nullptr) << gone;
    }
    (void)investor;
    // The alert window may be kept or unloaded; if it is kept, its pane must be empty.
    if (auto* kept = dynamic_cast<frmAlertMsg*>(
            forms::FormRegistry::FindByName(QStringLiteral("frmAlertMsg")))) {
        EXPECT_TRUE(kept->pane(0)->toPlainText().isEmpty());
    }
    // One entry: the hook ran once in the whole log-off, not once per window.
    EXPECT_EQ(hooks, QStringList{"ZLast"});
    EXPECT_TRUE(State().LoggedOff);
    EXPECT_FALSE(State().AllFormsUnloaded);
    EXPECT_TRUE(State().AfterLogoff);
    EXPECT_FALSE(startup::State().LogonCompleted);
    EXPECT_FALSE(session::Session().InvestorLogin);
    EXPECT_TRUE(mdlMain::OrderEntryContext().RetainedAccount.isEmpty());
    EXPECT_FALSE(session::IsLogonPassword(QStringLiteral("Abc@123")));
    EXPECT_FALSE(main_->tmrLockTimer().isActive());
    EXPECT_EQ(main_->cmdMode()->text(), QString());
    // The ticker button was set to ">" above and has to come back to "||".
    EXPECT_EQ(main_->cmdPlay()->text(), QStringLiteral("||"));
    for (int n = 1; n <= 5; ++n) {
        EXPECT_FALSE(main_->cmdWS(n)->isEnabled());
    }
    // With the process still running, the user needs a way back in, so the log-on item is enabled
    // while the workspace buttons are not.
    EXPECT_TRUE(main_->Action("mniLogOn")->isEnabled());
    EXPECT_EQ(prompt_.messageTexts(), QStringList{"You have been logged off "});
    EXPECT_EQ(prompt_.calls().back().icon, prompt::Icon::Exclamation);
    EXPECT_TRUE(TakeLog().contains("Unload All Forms Exit......."));
    // The ordinary result leaves the process alive, unlike the forced one in the next test.
    EXPECT_EQ(ended_, 0);
    notification::LogoffHooks::Unregister("ZLast");
}

// Code 1002 takes the other branch: its own text in the box, then the end of the process. The
// windows of the session are unloaded here as well.
TEST_F(SessionEndTest, AForcedLogOffLogsItShowsItsBoxAndEndsTheProcess) {
    Open<frmEQOrdBookFake>();
    State().LoggedOff = false;
    session::Session().Logon.ResponseCode = 1002;
    emit notification::SessionRows().logOff(1002);
    EXPECT_EQ(prompt_.messageTexts(),
              QStringList{"The Same user have logged on from other system"});
    EXPECT_EQ(ended_, 1);
    // A request in flight comes back refused with the same code: no second box, no second end.
    emit notification::SessionRows().logOff(1002);
    // Both counts stand where the first signal left them, so the second one was recognised as
    // already handled.
    EXPECT_EQ(prompt_.messageTexts().size(), 1);
    EXPECT_EQ(ended_, 1);
    EXPECT_EQ(forms::FormRegistry::FindByName("frmEQOrdBook"), nullptr);
    EXPECT_FALSE(main_->Action("mniLogOn")->isEnabled() &&
                 prompt_.messageTexts().contains("You have been logged off "));
}

TEST_F(SessionEndTest, TheSmallerSessionRows) {
    emit notification::SessionRows().restartRequest();
    EXPECT_EQ(prompt_.messageTexts(), QStringList{"Please Restart the application !!!"});
    EXPECT_EQ(ended_, 0);
    // Disabled first, so that finding it enabled can be put down to the row.
    main_->Action("mniDealerRisk")->setEnabled(false);
    emit notification::SessionRows().dealerRisk();
    EXPECT_TRUE(main_->Action("mniDealerRisk")->isEnabled());
    // The stored value equals the one the row brings, 93015, which is the case that logs the flag
    // as true.
    session::Flags().SinkTimeValue = 93015;
    // Throws away the lines logged so far; what is read after the signal then belongs to the
    // signal.
    TakeLog();
    emit notification::SessionRows().exchangeTime(93015);
    const QStringList lines = TakeLog();
    EXPECT_TRUE(lines.contains("gTimesinkFlag true ")) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains("93015"));
}

// The dealer's books and the tickets of the previous user: printing off, the investor
// suggestions emptied, also where a window stays loaded.
TEST_F(SessionEndTest, UnloadAllFormsEmptiesTheBooksAndTheInvestorSuggestions) {
    auto& book = Open<frmEQOrdBook>();
    auto& entry = Open<frmEQOrderEntry>(false);
    auto& oddLot = Open<frmEQOddLotOrderEntry>(false);
    // Both lists get an entry first, since an empty list would pass the count of 0 below without a
    // reset.
    for (widgets::LookAheadList* list : {&entry.lstInvID(), &oddLot.lstInvID()}) {
        list->AddItem(QStringLiteral("INV1"));
    }
    mdlMainGenericCode::UnloadAllForms();
    // Unloaded or kept, not yet destroyed: what the reset left is still there to read.
    EXPECT_FALSE(book.cmdPrint().isEnabled());
    EXPECT_EQ(entry.lstInvID().ListCount(), 0);
    EXPECT_EQ(oddLot.lstInvID().ListCount(), 0);
}

// No window is opened beforehand. Getting a window from the registry can create it, so a reset
// that fetched the books without asking whether they exist would leave them behind, and the checks
// would find them.
TEST_F(SessionEndTest, UnloadAllFormsCreatesNoBookJustToEmptyIt) {
    EXPECT_TRUE(mdlMainGenericCode::UnloadAllForms());
    EXPECT_FALSE(forms::FormRegistry::Exists<frmEQOrdBook>());
    EXPECT_FALSE(forms::FormRegistry::Exists<frmEQTradeBook>());
    EXPECT_FALSE(forms::FormRegistry::Exists<frmMWFake>());
    // A stopped ticker stays stopped.
    EXPECT_EQ(main_->cmdPlay()->text(), QStringLiteral("||"));
}

TEST_F(SessionEndTest, TheLogoffCommandLogsDisablesAndAsksTheServer) {
    // The recording has to be in place before the click; the clear then drops anything other tests
    // published on the topic.
    Bus().Record("LOGOFFQ");
    Bus().Clear();
    State().LoggedOff = false;
    // Marks one workspace as loaded, so that the command is seen to take the mark away.
    State().WorkSpaceLoaded[2] = true;
    main_->Click("mniLogoff");
    // Waits up to two seconds for the request, and stops the test if it does not come, because the
    // next line reads the first row.
    ASSERT_TRUE(Bus().WaitFor("LOGOFFQ", 1, std::chrono::seconds(2)));
    // The command's request is 8 bytes long. The log-off published on quitting the application
    // uses the same topic with 4 bytes, so the length tells the two apart.
    EXPECT_EQ(Bus().Of("LOGOFFQ")[0].bytes.size(), 8U);
    EXPECT_TRUE(State().LoggingOff);
    EXPECT_FALSE(State().WorkSpaceLoaded[2]);
    EXPECT_FALSE(main_->Menu("mnuTrading")->menuAction()->isEnabled());
}

// ---- Idle lock ----

class FakeClock : public platform::Clock {
public:
    // Time stands still until the test adds to it, which lets the lock limit be tried to the
    // millisecond without waiting.
    std::chrono::steady_clock::time_point Now() override { return now; }
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
};

TEST_F(SessionEndTest, TheIdleCheckLocksOnceTheLockTimeIsPassed) {
    FakeClock clock;
    platform::SetClock(&clock);
    int locks = 0;
    // Stands in for the real lock procedure and counts the calls.
    P::Register("LockWorkstation", [&] { ++locks; });
    mdlMain::OrderEntryDefaults().LockMinutes = 1;
    // Sets the last input to the fake clock's present time, so the idle time starts at zero. The
    // clock must be installed before this, or the stamp would come from another clock.
    forms::KeyState::StampInput();
    // Exactly the limit: one lock minute against 60 seconds idle does not lock yet. One
    // millisecond more does, so the comparison is a strict "longer than".
    clock.now += std::chrono::seconds(60);
    mdlMainGenericCode::fntmrLockTimer();
    EXPECT_EQ(locks, 0);
    clock.now += std::chrono::milliseconds(1);
    mdlMainGenericCode::fntmrLockTimer();
    EXPECT_EQ(locks, 1);
    // Input starts the idle time again.
    forms::KeyState::StampInput();
    mdlMainGenericCode::fntmrLockTimer();
    EXPECT_EQ(locks, 1);
    // Minimised: held back until the window is maximised.
    clock.now += std::chrono::minutes(2);
    // Two minutes idle is past the limit, but a minimised window only notes the lock in
    // LockPending and leaves the count at 1.
    main_->showMinimized();
    mdlMainGenericCode::fntmrLockTimer();
    EXPECT_EQ(locks, 1);
    EXPECT_TRUE(State().LockPending);
    // No lock time set: never locks.
    State().LockPending = false;
    main_->showNormal();
    // The idle time is still two minutes here, so it is the 0 alone that keeps the lock from being
    // called.
    mdlMain::OrderEntryDefaults().LockMinutes = 0;
    mdlMainGenericCode::fntmrLockTimer();
    EXPECT_EQ(locks, 1);
    // The clock is a local object, so the global pointer to it is taken back before the test
    // returns.
    platform::SetClock(nullptr);
}

// ---- Docked layout ----

// The ticker strip and the status bar are a row below the workspace: whatever the ticks, the
// message centre's bottom is the workspace's, as the workspace stands after the click.
TEST_F(SessionEndTest, TheViewItemsDockTheMessageCentreAtTheWorkspaceFoot) {
    forms::FormBase* messages = mdlMainGenericCode::Window("frmMessageWindow");
    ASSERT_NE(messages, nullptr);
    messages->Show();
    // Adds the height to the top by hand because QRect::bottom() gives one less, for historical
    // reasons in Qt; the sum can be compared directly with the workspace's height.
    const auto bottom = [&] {
        const QRect r = messages->container()->geometry();
        return r.y() + r.height();
    };
    struct Step {
        const char* item;
        bool centre, tools, status;
    };
    // The rows build on one another: a row holds the full state after its click, and differs from
    // the row before in the one part its item switches. Starting with all three on, the eight
    // clicks end with all three on again, so inserting or moving a row means reworking those after
    // it.
    const Step steps[] = {
        {"miMsgCenter", false, true, true},   {"miMsgCenter", true, true, true},
        {"miStatus", true, true, false},      {"miToolBar", true, false, false},
        {"miMsgCenter", false, false, false}, {"miMsgCenter", true, false, false},
        {"miStatus", true, false, true},      {"miToolBar", true, true, true},
    };
    for (const Step& step : steps) {
        // Used in the failure text alone, to show how far the workspace changed with the click.
        const int before = main_->mdiArea()->height();
        main_->Click(step.item);
        const std::string at = std::string(step.item) + (step.centre ? " centre" : "") +
                               (step.tools ? " tools" : "") + (step.status ? " status" : "");
        EXPECT_EQ(messages->Visible(), step.centre) << at;
        EXPECT_EQ(main_->Picture1()->isVisible(), step.status) << at;
        EXPECT_EQ(main_->MenuTB()->isEnabled(), step.tools) << at;
        // A hidden message centre has no place to check; its position matters again when it is
        // shown.
        if (step.centre) {
            // The height is read after the click, since switching the tools or the status bar
            // changes the workspace itself. One pixel of difference is allowed.
            EXPECT_NEAR(bottom(), main_->mdiArea()->height(), 1)
                << at << " workspace " << before << " -> " << main_->mdiArea()->height();
        }
    }
}

// ---- Exercise window, message file, ticker ----

TEST_F(SessionEndTest, ExerciseMessageFileAndTickerCommands) {
    // Exercise: the exercise window opens with the retained account code, none while both
    // retain options are off.
    struct ExerciseOpenings final : modules::NotLoaded<modules::PositionCalls> {
        // Keeps the codes in the order of the openings, so the two clicks below can be checked
        // together.
        void OpenExercise(const QString& code) override { codes << code; }
        QStringList codes;
    } exercise;
    // Declared after the recorder, so it is destroyed first and the program's calls are back
    // before the recorder goes.
    const modules::ScopedAreaCalls<modules::PositionCalls> positions{exercise};
    // An account is retained but no option asks for it, so the first opening gets an empty code.
    // With RetainOfficeId set to 1 the second gets INV7.
    mdlMain::OrderEntryContext().RetainedAccount = QStringLiteral("INV6");
    main_->Click("miExcercise");
    mdlMain::OrderEntryDefaults().RetainOfficeId = 1;
    mdlMain::OrderEntryContext().RetainedAccount = QStringLiteral("INV7");
    main_->Click("miExcercise");
    EXPECT_EQ(exercise.codes, QStringList({QString(), QStringLiteral("INV7")}));

    // The day message file: missing, then today's file of the trimmed user name.
    session::Session().Logon.UserName = QStringLiteral(" DEALER01 ");
    // Built from the name without its blanks, while the session holds " DEALER01 ". The viewer can
    // find the file just if the command trims the name too.
    const QString file = messagecentre::files::LocalPath(
        messagecentre::files::DayMessageFile(QStringLiteral("DEALER01"), QDate::currentDate()));
    // A file left by an earlier run on the same day would spoil the case of the absent file.
    QFile::remove(file);
    main_->Click("miPelk");
    EXPECT_EQ(prompt_.messageTexts().last(), QStringLiteral("Pelk Message file does not exist"));
    ASSERT_TRUE(messagecentre::files::AppendRecord(
        messagecentre::files::DayMessageFile(QStringLiteral("DEALER01"), QDate::currentDate()),
        QStringLiteral("27/12/2026 10:00:00Logged in"), true));
    main_->Click("miPelk");
    auto* viewer = dynamic_cast<frmShowLog*>(forms::FormRegistry::FindByName("frmShowLog"));
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->Visible());
    EXPECT_EQ(viewer->Caption(), QStringLiteral("Pelk Message"));
    EXPECT_TRUE(viewer->txtLog()->toPlainText().contains("Logged in"));
    // The file lies at the program's own local path rather than in a temporary folder, so the test
    // removes it itself.
    QFile::remove(file);

    // The pause button: three presses.
    const QStringList expected = {">", "||", ">"};
    // The button starts at "||", so the first press gives ">" and three presses go there, back and
    // there again. The strip is enabled exactly while the caption is ">".
    for (const QString& caption : expected) {
        main_->cmdPlay()->click();
        EXPECT_EQ(main_->cmdPlay()->text(), caption);
        EXPECT_EQ(main_->tckStatusbar()->Enabled(), caption == ">");
    }
}

// ---- Order entry from the focused window ----

// The tickets' calls of the program, with the order ticket stood in.
class TicketStandIn final : public modules::EntryCalls {
public:
    // Takes hold of the installed calls at construction, so it must be built before it is
    // installed itself. Built afterwards, program_ would be this very object, and each forwarded
    // call would call itself without end.
    explicit TicketStandIn(mdlMain::OrderTicket& ticket)
        : ticket_(ticket), program_(modules::Entry()) {}
    void SetOddLotCaption(const QString& symbol) override { program_.SetOddLotCaption(symbol); }
    void HoldQuickOrder() override { program_.HoldQuickOrder(); }
    void ReleaseQuickOrder() override { program_.ReleaseQuickOrder(); }
    void ClearEntryInvestor() override { program_.ClearEntryInvestor(); }
    void PutEntryInvestor(const QString& id, const QString& name) override {
        program_.PutEntryInvestor(id, name);
    }
    // The one call that is changed: the ordinary ticket is the test's window, while the special
    // board's still comes from the program.
    mdlMain::OrderTicket* Ticket(bool specialBoard) override {
        return specialBoard ? program_.Ticket(true) : &ticket_;
    }
    void ShowEntryBoard(const QString& board) override { program_.ShowEntryBoard(board); }
    void FocusEntryQuantity() override { program_.FocusEntryQuantity(); }
    void EnableEntryOrder() override { program_.EnableEntryOrder(); }
    void HidePreviewQuantityRows() override { program_.HidePreviewQuantityRows(); }
    std::optional<QString> EntryDefaultsText(modules::EntryDefaultsBox box) override {
        return program_.EntryDefaultsText(box);
    }
    bool RaiseBulkDelete() override { return program_.RaiseBulkDelete(); }
    std::optional<modules::BulkDeleteChoice> BulkDeleteShows() override {
        return program_.BulkDeleteShows();
    }
    bool PutInBulkDelete(const QString& product, const QString& symbol,
                         const QString& board) override {
        return program_.PutInBulkDelete(product, symbol, board);
    }
    QString NewsPriorityWhileLoaded() override { return program_.NewsPriorityWhileLoaded(); }
    forms::FormBase* LoadedBulkOrder() override { return program_.LoadedBulkOrder(); }
    grid::DataGrid* BulkOrderGrid() override { return program_.BulkOrderGrid(); }
    std::vector<mdlMain::OrderTicket*> LoadedTickets() override { return program_.LoadedTickets(); }
    mdlMain::OrderTicket* QuickTicket() override { return program_.QuickTicket(); }
    mdlMain::OrderTicket* LoadedTicket() override { return program_.LoadedTicket(); }

private:
    mdlMain::OrderTicket& ticket_;
    modules::EntryCalls& program_;
};

// Goes through the ways a buy or sell command can take: handed to the focused window, opened as a
// blank order, or switched in the entry window itself. The focused window and the sides it accepts
// decide which. The one ticket serves the whole test, so its log is cleared before the clicks
// whose calls are compared.
TEST_F(SessionEndTest, F2AndF3HandTheOrderToTheFocusedWindowOrOpenABlankOne) {
    auto& entry = Open<EntryWindow>(false);
    TicketStandIn tickets(entry);
    const modules::ScopedAreaCalls<modules::EntryCalls> ticketCalls(tickets);
    struct Case {
        const char* active;  // nullptr: none of the table's windows
        bool buy;
        const char* call;
    };
    const Case cases[] = {
        {"frmMW", true, "HandOver BUY 2"},
        {"frmMW", false, "HandOver SELL 2"},
        {"frmStkQt", false, "HandOver SELL 2"},
        {"frmStockStatement", false, "HandOver SELL 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active);
        forms::FormBase* focused = forms::FormRegistry::GetByName(QLatin1String(c.active));
        // The tag carries the index to be handed over: the text "2" comes back as the 2 in
        // "HandOver BUY 2".
        focused->setTag(QStringLiteral("2"));
        focused->Show();
        main_->mdiArea()->setActiveSubWindow(focused->subWindow());
        // The launcher goes by the active form, so the case is worth nothing unless the activation
        // took effect.
        ASSERT_EQ(forms::FormRegistry::ActiveFormName(), QLatin1String(c.active));
        main_->Click(c.buy ? "mniEQBuyOrder" : "mniEQSellOrder");
        auto* fake = dynamic_cast<SessionWindow*>(focused);
        // Looks at the last call, as frmMW serves two cases and its log grows. With an empty log,
        // value() gives an empty string and the comparison fails without reading out of range.
        EXPECT_EQ(fake->calls.value(fake->calls.size() - 1), QLatin1String(c.call));
        // Hidden again so that it does not stay the active window for the next case.
        focused->Hide();
    }
    // The stock statement gives a blank buy order.
    forms::FormBase* statement = forms::FormRegistry::GetByName("frmStockStatement");
    // This window was registered for sells but not for buys, so the buy falls through to the order
    // ticket, which is reset and set to BUY in DEFAULT mode.
    statement->Show();
    main_->mdiArea()->setActiveSubWindow(statement->subWindow());
    entry.calls.clear();
    main_->Click("mniEQBuyOrder");
    EXPECT_TRUE(entry.calls.contains("Reset"));
    EXPECT_EQ(mdlMain::CurrentOrderSide(), QStringLiteral("BUY"));
    EXPECT_EQ(mdlMain::OrderEntryMode(), QStringLiteral("DEFAULT"));
    EXPECT_EQ(entry.Caption(), QStringLiteral("Pelk Order Entry"));
    statement->Hide();
    // The entry window itself: the side changes, the symbol stays.
    entry.Show();
    entry.findChild<QLineEdit*>("edtSymbol")->setText(QStringLiteral("ABC"));
    main_->mdiArea()->setActiveSubWindow(entry.subWindow());
    entry.calls.clear();
    // Set to something other than DEFAULT, which is what a blank order would write; finding
    // ORDBOOK afterwards shows that no blank order was opened.
    mdlMain::OrderEntryMode() = QStringLiteral("ORDBOOK");
    main_->Click("mniEQSellOrder");
    // The whole list is compared: a reset in between would show up as an extra entry, and would
    // lose the symbol ABC.
    EXPECT_EQ(entry.calls, (QStringList{"SetasSell", "edtSymbol_Change"}));
    EXPECT_EQ(entry.findChild<QLineEdit*>("edtSymbol")->text(), QStringLiteral("ABC"));
    EXPECT_EQ(mdlMain::OrderEntryMode(), QStringLiteral("ORDBOOK"));
    entry.Hide();

    // The IPO depth: its own routine on a buy, a blank sell; the spread panel: a sell without
    // the symbol's change handling run again.
    forms::FormBase* ipo = forms::FormRegistry::GetByName("frmIPOStkQt");
    // Registered for buys but not for sells, the reverse of the stock statement: the buy is handed
    // over with index 3, the sell opens a blank order.
    ipo->setTag(QStringLiteral("3"));
    ipo->Show();
    main_->mdiArea()->setActiveSubWindow(ipo->subWindow());
    main_->Click("mniEQBuyOrder");
    EXPECT_EQ(dynamic_cast<SessionWindow*>(ipo)->calls, QStringList{"HandOver BUY 3"});
    EXPECT_FALSE(entry.editQty);
    entry.calls.clear();
    main_->Click("mniEQSellOrder");
    EXPECT_TRUE(entry.calls.contains("Reset"));
    EXPECT_EQ(mdlMain::CurrentOrderSide(), QStringLiteral("SELL"));
    ipo->Hide();
    forms::FormBase* spread = forms::FormRegistry::GetByName("frmEQSpreadEntry");
    spread->Show();
    main_->mdiArea()->setActiveSubWindow(spread->subWindow());
    entry.calls.clear();
    main_->Click("mniEQSellOrder");
    // Just the side is set on a sell. The buy from the same window does run edtSymbol_Change after
    // SetasBuy, so the two sides are checked separately.
    EXPECT_EQ(entry.calls, QStringList{"SetasSell"});
    entry.calls.clear();
    main_->Click("mniEQBuyOrder");
    EXPECT_EQ(entry.calls, (QStringList{"SetasBuy", "edtSymbol_Change"}));
    spread->Hide();

    // An investor never sees the investor search on the entry window; edition 4 never sees the
    // browse button.
    session::Session().InvestorLogin = true;
    // Shown before the click, so the buttons are hidden by the command on a window that is already
    // open.
    entry.Show();
    main_->Click("mniEQBuyOrder");
    // isHidden() tells whether the button itself was hidden; isVisible() would also be false if
    // its window merely did not show.
    EXPECT_TRUE(entry.findChild<QWidget*>("lnkInvesSearch")->isHidden());
    EXPECT_TRUE(entry.findChild<QWidget*>("cmdIdBrowser")->isHidden());
    // The session is shared by the whole program, so the investor log-on is taken back.
    session::Session().InvestorLogin = false;
}

// ---- Books on the focused instrument ----

QStringList Criteria(const grid::DataGrid* g) {
    // Writes a condition as column name, operator number, value and, in brackets, the text shown
    // to the user. Column "Pend.Qty" with operator 2 and value 0 becomes "Pend.Qty2=0[0]"; a
    // leading "|" marks a condition joined to the one before by "or". The digit after the name is
    // thus the operator and not part of the column.
    QStringList out;
    for (const grid::FilterCondition& c : g->filterConditions()) {
        out << QStringLiteral("%1%2%3=%4[%5]")
                   .arg(c.orWithPrevious ? "|" : "")
                   .arg(g->column(c.column).name)
                   .arg(static_cast<int>(c.op))
                   .arg(c.value.toString(), c.shownText);
    }
    return out;
}

// Counts the two calls the fund order command makes and does nothing for the others.
class FundOrderRecorder final : public modules::FundCalls {
public:
    void ShowNavWatch() override {}
    // The answer tells the caller whether there is a window to show, and the test sets it through
    // there. The call is counted in either case.
    bool ClearFundOrder() override {
        ++cleared;
        return there;
    }
    void ShowFundOrderBook() override {}
    void ShowFundOrders() override { ++shown; }
    void ClearShownFundOrder() override {}
    void ShowHoldingBook() override {}
    void ShowSystematicOrderBook() override {}
    int cleared = 0;
    int shown = 0;
    bool there = true;
};

// The launchers tell the local books to refresh at their next activation.
class RefreshRecorder final : public modules::LocalBookCalls {
public:
    // Counts how often a launcher asked for the refresh, summed over the whole test.
    void RefreshOnActivate() override { ++told; }
    int told = 0;
};

TEST_F(SessionEndTest, TheBooksOpenWithTheirCaptionsAndCriteria) {
    RefreshRecorder refresh;
    modules::ScopedAreaCalls<modules::LocalBookCalls> books(refresh);
    // Plain order book: pending with a pending quantity.
    modules::Books().ShowLocalOrderBook();
    auto& plain = forms::FormRegistry::Get<frmEQOrdBook>();
    EXPECT_EQ(plain.Caption(), QStringLiteral("Local Order Book ( DEALER01 )"));
    // Two conditions without a "|", so a row must meet both.
    EXPECT_EQ(Criteria(plain.grdThis()),
              (QStringList{"Status1=PENDING[PENDING]", "Pend.Qty2=0[0]"}));
    EXPECT_TRUE(plain.grdThis()->filterActive());
    // The button shows this character while a filter is active and another one, checked further
    // down, when there is none; the caption of the filter button changes along with it.
    EXPECT_EQ(plain.ClearFilterButton().text(), QStringLiteral("Þ"));
    EXPECT_EQ(plain.ShowFilterButton().text(), QStringLiteral("Hide &Filter"));
    EXPECT_EQ(refresh.told, 1);

    // Split view: both grids, pending or partially executed.
    mdlMain::OrderEntryDefaults().SplitBook = 1;
    // The symbol comes first in the call, but the caption puts the exchange first: "NSE - ABC".
    modules::Books().ShowPendingOrderBook("ABC", "NSE");
    auto& split = forms::FormRegistry::Get<frmEQOrdBook_Split>();
    EXPECT_EQ(split.Caption(), QStringLiteral("Pending Order Book for ( NSE - ABC )"));
    // The value that is compared is P, while the user reads the longer text in the brackets.
    const QStringList open = {"Exch.1=NSE[NSE]", "Symbol1=ABC[ABC]",
                              "PStatus1=P[REQUESTED OR PENDING OR PARTIALLY EXECUTED]"};
    // Both grids of the split view have to carry the same conditions, or the two halves would show
    // different instruments.
    EXPECT_EQ(Criteria(split.grdThis()), open);
    EXPECT_EQ(Criteria(split.grdThis1()), open);
    modules::Books().ShowLocalOrderBook();
    // The conditions of the pending book before it are gone, not added to. The "|" joins the
    // second status by "or", as no row could have both.
    EXPECT_EQ(Criteria(split.grdThis1()),
              (QStringList{"Status1=PENDING[PENDING]",
                           "|Status1=PARTIALLY EXECUTED[PARTIALLY EXECUTED]"}));

    // Spread book, the other exchange column.
    modules::Books().ShowPendingSpreadOrderBook("XYZ", "BSE");
    auto& spread = forms::FormRegistry::Get<frmEQOrdSpread>();
    EXPECT_EQ(spread.Caption(), QStringLiteral("Pending Spread Order Book for ( BSE - XYZ )"));
    // The column here is "Exch" without the dot, followed by operator 1; the other order books use
    // "Exch.".
    EXPECT_EQ(Criteria(spread.grdThis()).first(), QStringLiteral("Exch1=BSE[BSE]"));
    // One for each order book opened so far: the plain one, the pending one, the local one in
    // split view and the spread book.
    EXPECT_EQ(refresh.told, 4);

    // Trade books: filtered on one instrument, then every trade again.
    modules::Books().ShowLocalTradeBook("ABC", "NSE");
    // SplitBook is still 1 from above, so the trade book opens in its split form too.
    auto& trades = forms::FormRegistry::Get<frmEQTradeBook_Split>();
    EXPECT_EQ(trades.Caption(), QStringLiteral("Local Trade Book for ( NSE - ABC )"));
    EXPECT_EQ(Criteria(trades.grdThis1()), (QStringList{"Exch.1=NSE[NSE]", "Symbol1=ABC[ABC]"}));
    // Uses the same window again: the conditions of the first call must be removed, and the
    // caption goes back to naming the user.
    modules::Books().ShowUnfilteredTradeBook();
    EXPECT_EQ(trades.Caption(), QStringLiteral("Local Trade Book ( DEALER01 )"));
    EXPECT_TRUE(Criteria(trades.grdThis()).isEmpty());
    EXPECT_FALSE(trades.grdThis1()->filterActive());
    EXPECT_FALSE(trades.ClearFilterButton().isEnabled());
    EXPECT_EQ(trades.ClearFilterButton().text(), QStringLiteral("Ý"));
    EXPECT_EQ(trades.ShowFilterButton().text(), QStringLiteral("Show &Filter"));
    EXPECT_EQ(refresh.told, 4);  // the trade books do not take it
}

// ---- Server books and other launchers ----

TEST_F(SessionEndTest, TheServerBooksAndTheFundWindowArePrefilled) {
    // The split view is chosen and the account code is to be retained, so the box should come up
    // with INV9.
    mdlMain::OrderEntryDefaults().SplitBook = 1;
    mdlMain::OrderEntryDefaults().RetainAccountCode = 1;
    mdlMain::OrderEntryContext().RetainedAccount = QStringLiteral("INV9");
    main_->Click("mniInvestorOrderBook");
    auto& split = forms::FormRegistry::Get<frmInvestorOrdBook_Split>();
    books::InvestorIdBox& splitBox = split.investorBox();
    EXPECT_TRUE(split.Visible());
    EXPECT_EQ(splitBox.text(), QStringLiteral("INV9"));
    EXPECT_TRUE(splitBox.list().isHidden());
    // Both retain defaults off: emptied, also when an investor's session left the box locked
    // (a dealer's box is his again before the prefill).
    mdlMain::OrderEntryDefaults().RetainAccountCode = 0;
    // Puts the box in the state an investor's session leaves it in. INV9 is still in it from the
    // first click, so both the unlocking and the emptying have something to undo.
    splitBox.setEnabled(false);
    main_->Click("mniInvestorOrderBook");
    EXPECT_TRUE(splitBox.isEnabled());
    EXPECT_TRUE(splitBox.text().isEmpty()) << splitBox.text().toStdString();
    // Plain view already active: hidden, prefilled, shown again.
    mdlMain::OrderEntryDefaults().SplitBook = 0;
    auto& plain = Open<frmInvestorOrdBook>();
    // A text that can come from nowhere else, so an empty box afterwards proves that the prefill
    // ran on the window already open.
    plain.investorBox().setText(QStringLiteral("old"));
    main_->mdiArea()->setActiveSubWindow(plain.subWindow());
    main_->Click("mniInvestorOrderBook");
    EXPECT_TRUE(plain.investorBox().text().isEmpty());
    EXPECT_TRUE(plain.Visible());

    // The fund order window is emptied by its own area before the menu shows it; shown only
    // when that area has it.
    FundOrderRecorder recorder;
    modules::ScopedAreaCalls<modules::FundCalls> fundCalls(recorder);
    // The area reports no window, so the command stops after the clearing: one clear and no show.
    recorder.there = false;
    main_->Click("mnuFundOrders");
    EXPECT_EQ(recorder.cleared, 1);
    EXPECT_EQ(recorder.shown, 0);
    // Now the area has its window, and the same click goes on to show it. The counters run on, so
    // the second clear makes 2.
    recorder.there = true;
    main_->Click("mnuFundOrders");
    EXPECT_EQ(recorder.cleared, 2);
    EXPECT_EQ(recorder.shown, 1);
}

}  // namespace

#include "session_end_test.moc"
