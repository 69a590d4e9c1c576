#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "core/forms/VbControls.h"
#include "core/forms/WindowCalls.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "positions/frmEQTradePos.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/frmDummy.h"
#include "shell/modules/AccountCalls.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/OrderEntry.h"
#include "testsupport/QtTestEnvironment.h"
#include "web/ChildWindows.h"

namespace {

using mainwindow_testing::MainWindowTest;

// A statement window with its investor box and look-up list.
class frmPayinPayoutStandIn : public forms::VbForm {
    Q_OBJECT
public:
    // The commands do not know this test type, so the object names are what lets them find the box
    // and the list.
    frmPayinPayoutStandIn() : VbForm(QStringLiteral("frmPayinPayout")) {
        setMdiChild(true);
        box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("cmbInvestorID"));
        list = new QListWidget(this);
        list->setObjectName(QStringLiteral("lstInvID"));
    }
    QLineEdit* box;
    QListWidget* list;
};

// A book or depth window whose caption the test sets; the depth window records its calls.
class frmEQOrdBookStandIn : public forms::VbForm {
    Q_OBJECT
public:
    frmEQOrdBookStandIn() : VbForm(QStringLiteral("frmEQOrdBook")) { setMdiChild(true); }
};
class frmEQTradeBookStandIn : public forms::VbForm {
    Q_OBJECT
public:
    frmEQTradeBookStandIn() : VbForm(QStringLiteral("frmEQTradeBook")) { setMdiChild(true); }
};
// Also an InstrumentBooks, so that a book command given while this window is active can ask it for
// the books of its symbol. Both calls are only noted, in order.
class frmStkQtStandIn : public forms::VbForm, public forms::InstrumentBooks {
    Q_OBJECT
public:
    frmStkQtStandIn() : VbForm(QStringLiteral("frmStkQt")) { setMdiChild(true); }
    void ShowInstrumentOrderBook() override { calls << "OrderBook"; }
    void ShowInstrumentTradeBook() override { calls << "TradeBook"; }
    QStringList calls;
};

// The variable exists for its initialiser alone, which hands the registrations to AfterInstall;
// nothing reads the value.
[[maybe_unused]] const bool kStandIns = uitest::AfterInstall([] {
    forms::FormRegistry::Register<frmEQOrdBookStandIn>("frmEQOrdBook");
    forms::FormRegistry::Register<frmEQTradeBookStandIn>("frmEQTradeBook");
    forms::FormRegistry::Register<frmStkQtStandIn>("frmStkQt");
    forms::FormRegistry::Register<frmPayinPayoutStandIn>("frmPayinPayout");
});

TEST_F(MainWindowTest, StatementWindowsTakeTheRetainedAccountOnlyWhenAskedTo) {
    struct Case {
        int retainAccount, retainOffice;
        bool enabled;
        const char* shown;
    } cases[] = {
        {1, 0, true, "INV7"}, {0, 1, true, "INV7"}, {0, 0, true, ""}, {1, 0, false, "typed"}};
    // Either retain option is enough to put INV7 in the box, and with both off "typed" is cleared.
    // A disabled box is left alone whatever the options say, so the last row keeps "typed".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        mdlMain::OrderEntryDefaults().RetainAccountCode = c.retainAccount;
        mdlMain::OrderEntryDefaults().RetainOfficeId = c.retainOffice;
        mdlMain::OrderEntryContext().RetainedAccount = "INV7";
        auto& window = forms::FormRegistry::Get<frmPayinPayoutStandIn>();
        window.box->setText("typed");
        window.box->setEnabled(c.enabled);
        window.list->setVisible(true);
        modules::Accounts().OpenPayInPayOut();
        EXPECT_TRUE(window.Visible());
        EXPECT_EQ(window.box->text(), c.shown);
        // Filling the box and hiding the look-up list go together: a disabled box leaves the list
        // visible as well.
        EXPECT_EQ(window.list->isVisible(), !c.enabled);
        // Unloaded so that the next row's command has to open the window again.
        window.unloadForm();
    }
    // Both structures outlive the test; a retained account left here would turn up in the boxes of
    // later tests.
    mdlMain::OrderEntryDefaults() = {};
    mdlMain::OrderEntryContext() = {};
}

TEST_F(MainWindowTest, TradePositionNamesTheUserAndTheCircuitCommandShowsTheTracker) {
    main_->Click("mniTradePos");
    auto& position = forms::FormRegistry::Get<frmEQTradePos>();
    EXPECT_TRUE(position.Visible());
    EXPECT_TRUE(position.Caption().startsWith("Local Trade Position ( "));
    // Empties the log, so that the check after the next click covers that click alone.
    TakeLog();
    main_->Click("mniCircuitFilter");
    EXPECT_TRUE(TakeLog().isEmpty());
    const forms::FormBase* circuit =
        forms::FormRegistry::FindByName(QStringLiteral("frmCircuitSym"));
    // FindByName gives a pointer that may be null, so the test stops here before using it.
    ASSERT_NE(circuit, nullptr);
    EXPECT_TRUE(circuit->Visible());
    EXPECT_EQ(circuit->Caption(), "Circuit Filter Tracker");
}

TEST_F(MainWindowTest, LocalBooksReopenUnfilteredUnlessTheyShowSo) {
    // Overrides just the three calls expected here and notes their names; NotLoaded supplies the
    // rest of the BookCalls interface.
    struct Books final : modules::NotLoaded<modules::BookCalls> {
        void ShowLocalOrderBook() override { opened << "ShowLocalOrderBook"; }
        void ShowUnfilteredTradeBook() override { opened << "ShowUnfilteredTradeBook"; }
        void ShowUnfilteredSpreadOrderBook() override { opened << "ShowUnfilteredSpreadOrderBook"; }
        QStringList opened;
    } books;
    // Declared after books and so destroyed before it: the installation ends while the object it
    // refers to is still alive.
    const modules::ScopedAreaCalls<modules::BookCalls> installed(books);
    QStringList& opened = books.opened;
    // The commands look at the active window and its caption. The window must be shown before its
    // sub-window can be made the active one.
    auto activate = [this](forms::FormBase& window, const QString& caption) {
        window.setCaption(caption);
        window.Show();
        main_->mdiArea()->setActiveSubWindow(window.subWindow());
    };
    // A book that already shows everything, such as "Local Order Book ( U1 )", is not opened
    // again. One narrowed to a symbol is, but the trade book caption must carry a known exchange:
    // "NSE - ABC" and "Rix - ABC" reopen it, "XYZ - ABC" does not.
    struct Case {
        const char* item;
        const char* caption;  // of the book made active
        bool reopens;
    } cases[] = {
        {"mniOrderBook", "Local Order Book ( U1 )", false},
        {"mniOrderBook", "Pending Order Book for ( NSE - ABC )", true},
        {"mniEQTradeBook", "Local Trade Book ( U1 )", false},
        {"mniEQTradeBook", "Local Trade Book for ( NSE - ABC )", true},
        {"mniEQTradeBook", "Local Trade Book for ( Rix - ABC )", true},
        {"mniEQTradeBook", "Local Trade Book for ( XYZ - ABC )", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        opened.clear();
        if (QString(c.item) == "mniOrderBook") {
            activate(forms::FormRegistry::Get<frmEQOrdBookStandIn>(), c.caption);
        } else {
            activate(forms::FormRegistry::Get<frmEQTradeBookStandIn>(), c.caption);
        }
        main_->Click(c.item);
        EXPECT_EQ(opened.size(), c.reopens ? 1 : 0);
    }
    // From a depth window: the order and trade books of its symbol; the spread book unfiltered.
    auto& depth = forms::FormRegistry::Get<frmStkQtStandIn>();
    opened.clear();
    // The depth window is made active again before each click, so every item starts from the same
    // place.
    for (const char* item : {"mniOrderBook", "mniEQTradeBook", "mniSpdOrderBook"}) {
        activate(depth, "BBO Depth");
        main_->Click(item);
    }
    // The first two items go to the depth window itself and never reach the installed book calls;
    // the spread book has no call on the depth window and is opened unfiltered through them.
    EXPECT_EQ(depth.calls, (QStringList{"OrderBook", "TradeBook"}));
    EXPECT_EQ(opened, QStringList{"ShowUnfilteredSpreadOrderBook"});
}

// One window of every statement, transfer, margin and position kind: the controls the commands
// prepare, and how often the window was hidden (a re-show hides it once).
class AccountWindowStandIn : public forms::VbForm {
    Q_OBJECT
public:
    // The form name is a parameter, so that one set of controls serves every account form derived
    // below.
    explicit AccountWindowStandIn(const QString& name) : VbForm(name) {
        setMdiChild(true);
        box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("cmbInvestorID"));
        list = new QListWidget(this);
        list->setObjectName(QStringLiteral("lstInvID"));
        refresh = new QPushButton(QStringLiteral("Refresh"), this);
        refresh->setObjectName(QStringLiteral("cmdrefresh"));
        group = new forms::VbComboBox(this);
        group->setObjectName(QStringLiteral("cmbGroup"));
        groupLabel = new QLabel(QStringLiteral("Group"), this);
        groupLabel->setObjectName(QStringLiteral("lblGroup"));
        tabs = new QTabWidget(this);
        tabs->setObjectName(QStringLiteral("SSTab1"));
        // The order of the pages counts: Withdrawal gets index 0 and Group Transfer index 1, the
        // page whose visibility the cash transfer test checks.
        tabs->addTab(new QWidget, QStringLiteral("Withdrawal"));
        tabs->addTab(new QWidget, QStringLiteral("Group Transfer"));
        groupTo = new QComboBox(this);
        groupTo->setObjectName(QStringLiteral("cmbGroupTo"));
        collapse = new QCheckBox(QStringLiteral("Collapse"), this);
        collapse->setObjectName(QStringLiteral("Check1"));
        check = new QPushButton(this);
        check->setObjectName(QStringLiteral("cmdCheck"));
    }
    QLineEdit* box;
    QListWidget* list;
    QPushButton* refresh;
    forms::VbComboBox* group;
    QLabel* groupLabel;
    QTabWidget* tabs;
    QComboBox* groupTo;
    QCheckBox* collapse;
    QPushButton* check;
    int hides = 0;

protected:
    // Counts each hide event, whatever caused it, so a test sets hides to 0 just before the
    // command it measures.
    void hideEvent(QHideEvent* event) override {
        ++hides;
        VbForm::hideEvent(event);
    }
};

// Makes a class of its own for each form, since the registry is asked by type: frmCashTransfer
// gives the class frmCashTransferStandIn with the form name "frmCashTransfer". The classes carry
// no Q_OBJECT and so share the meta-object of AccountWindowStandIn.
#define PELK_ACCOUNT_STANDIN(form)                                       \
    class form##StandIn : public AccountWindowStandIn {                  \
    public:                                                              \
        form##StandIn() : AccountWindowStandIn(QStringLiteral(#form)) {} \
    };
PELK_ACCOUNT_STANDIN(frmCashTransfer)
PELK_ACCOUNT_STANDIN(frmStockStatement)
PELK_ACCOUNT_STANDIN(frmMarginStatement)
PELK_ACCOUNT_STANDIN(frmInvestorNetworth)
PELK_ACCOUNT_STANDIN(frmFnoMarginCons)
PELK_ACCOUNT_STANDIN(frmFNOTradePosition)

class ChildWindowsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Registered here, after every library's own registration, so the stand-ins win.
        forms::FormRegistry::Register<frmCashTransferStandIn>("frmCashTransfer");
        forms::FormRegistry::Register<frmStockStatementStandIn>("frmStockStatement");
        forms::FormRegistry::Register<frmMarginStatementStandIn>("frmMarginStatement");
        forms::FormRegistry::Register<frmInvestorNetworthStandIn>("frmInvestorNetworth");
        forms::FormRegistry::Register<frmFnoMarginConsStandIn>("frmFnoMarginCons");
        forms::FormRegistry::Register<frmFNOTradePositionStandIn>("frmFNOTradePosition");
        // The group list is shared by the program, so a test starts from no groups whatever ran
        // before it.
        SetGroups({});
    }
    void TearDown() override {
        // Done before the base class tears down, because SetGroups still needs the registry to
        // hand out frmDummy.
        SetGroups({});
        mdlMain::OrderEntryDefaults() = {};
        mdlMain::OrderEntryContext() = {};
        MainWindowTest::TearDown();
    }
    // The session's account groups, as the margin group records leave them.
    static void SetGroups(const QStringList& names) {
        // Clears the old groups first and then adds the names numbered from 1: {"EQ", "FO"}
        // becomes group 1 EQ and group 2 FO. An empty list leaves no groups.
        frmDummy& dummy = forms::FormRegistry::Get<frmDummy>();
        dummy.InitDummy();
        dummy.ResetGroups();
        int number = 1;
        for (const QString& name : names) {
            dummy.RandomAddRowsToGrid(number++, name, 2, 0);
        }
    }
    static void Run(const char* command) {
        // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
        ASSERT_TRUE(web::OpenChildWindow(QStringLiteral("mdlMainGenericCode.") + command));
    }
    static QStringList Items(const QComboBox& combo) {
        QStringList items;
        for (int i = 0; i < combo.count(); ++i) {
            items << combo.itemText(i);
        }
        return items;
    }
};

TEST_F(ChildWindowsTest, GroupBoxesShowOnlyFromTwoGroupsAndTheCashTransferOffersTheirPage) {
    // One group offers no choice, so the box, its label and the transfer page stay hidden just as
    // with none; they appear from two groups on.
    struct Case {
        QStringList groups;
        bool shown;
    } cases[] = {{{}, false}, {{"EQ"}, false}, {{"EQ", "FO", "CUR"}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groups.join(QLatin1Char(',')).toStdString());
        SetGroups(c.groups);
        Run("fnmniCashTransfer");
        auto& cash = forms::FormRegistry::Get<frmCashTransferStandIn>();
        EXPECT_TRUE(cash.Visible());
        // The source box is filled even while hidden: with the single group EQ it holds that entry
        // and selects it.
        EXPECT_EQ(Items(*cash.group), c.groups);
        // The source group stays the first; filling the destination box does not move it.
        EXPECT_EQ(cash.group->currentIndex(), c.groups.isEmpty() ? -1 : 0);
        EXPECT_EQ(!cash.group->isHidden(), c.shown);
        EXPECT_EQ(!cash.groupLabel->isHidden(), c.shown);
        EXPECT_EQ(cash.tabs->isTabVisible(1), c.shown);
        // The destination box, by contrast, is filled only when the transfer page is offered, so
        // with one group it stays empty and its index is -1.
        EXPECT_EQ(Items(*cash.groupTo), c.shown ? c.groups : QStringList{});
        EXPECT_EQ(cash.groupTo->currentIndex(), c.shown ? 0 : -1);
        Run("fnmniStockStatement");
        auto& stock = forms::FormRegistry::Get<frmStockStatementStandIn>();
        EXPECT_TRUE(stock.Visible());
        EXPECT_EQ(!stock.group->isHidden(), c.shown);
        cash.unloadForm();
        stock.unloadForm();
    }
    // A group entry without its number is the caller's error; nothing is shown.
    messagecentre::GroupList().ReDim(0);
    messagecentre::GroupList()(0) = "NOBAR";
    forms::FormRegistry::Get<frmDummy>().RandomAddRowsToGrid(1, "X", 2, 0);
    // Written again after the row was added, so that the malformed entry is certain to be in slot
    // 0 when the command reads the list.
    messagecentre::GroupList()(0) = "NOBAR";
    Run("fnmniStockStatement");
    // The loop unloaded this window and Get does not show it, so it would be visible only if the
    // command had shown it.
    EXPECT_FALSE(forms::FormRegistry::Get<frmStockStatementStandIn>().Visible());
}

TEST_F(ChildWindowsTest, MarginStatementFollowsTheSummaryDefault) {
    mdlMain::OrderEntryContext().RetainedAccount = "INV7";
    // The order matters: the window stays loaded between the rounds, so the second one proves that
    // the check mark, the button text and the account are all set back and not merely left at
    // their initial state.
    for (const int summary : {1, 0}) {
        mdlMain::OrderEntryDefaults().MarginSummary = summary;
        mdlMain::OrderEntryDefaults().RetainAccountCode = summary;
        Run("fnmniMarginStatement");
        auto& w = forms::FormRegistry::Get<frmMarginStatementStandIn>();
        EXPECT_TRUE(w.Visible());
        EXPECT_EQ(w.collapse->isChecked(), summary == 1);
        EXPECT_EQ(w.check->text(), summary == 1 ? "Show &Margins" : "Show &Limits");
        EXPECT_EQ(w.box->text(), summary == 1 ? "INV7" : "");
    }
}

// Both commands use the form name frmInvestorNetworth, so the windows can be told apart only by
// caption.
TEST_F(ChildWindowsTest, OnlineFundsOpensAnotherWindowEachTimeNetWorthKeepsItsOne) {
    Run("fnmniOnlineFund");
    Run("fnmniOnlineFund");
    Run("fnmniInvNetWorth");
    Run("fnmniInvNetWorth");
    QStringList captions;
    for (forms::FormBase* f : forms::FormRegistry::LoadedForms()) {
        // Loaded but hidden instances do not count; only windows the user would see are collected.
        if (f->name() == "frmInvestorNetworth" && f->Visible()) {
            captions << f->Caption();
        }
    }
    // Sorted so that the comparison does not depend on the order in which the registry lists its
    // forms.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{"NetWorth", "Online Fund Transfer", "Online Fund Transfer"}));
    // A minimised net-worth window comes back to its normal size.
    auto& worth = forms::FormRegistry::Get<frmInvestorNetworthStandIn>();
    // The container is the frame around the form in the workspace, and it is the frame that is
    // minimised and restored.
    worth.container()->showMinimized();
    Run("fnmniInvNetWorth");
    EXPECT_FALSE(worth.container()->isMinimized());
}

TEST_F(ChildWindowsTest, DerivativeWindowsOneInstancePerFamilyFocusByUserKind) {
    struct Case {
        const char* command;
        int instance;
        const char* caption;
        bool reshown;
    } cases[] = {
        {"fnmniFNOMargins", 0, "Equity Derivative-Margin Details", true},
        {"fnmniCurrMargins", 1, "Currency Derivative-Margin Details", false},
        {"fnmniCommMargins", 2, "Commodity Derivative-Margin Details", false},
        {"fnmnifnoPosition", 0, "Investor Equity Derivative Trade Position", true},
        {"fnmnifnoCurrPosition", 1, "Investor Currency Derivative Trade Position", false},
        {"fnmnifnoCommPosition", 2, "Investor Commodity Derivative Trade Position", false},
    };
    // The same instances serve both rounds, so the focus and the cleared box must be set anew by
    // each command, not only when a window is first built.
    for (const bool investor : {false, true}) {
        session::Session().InvestorLogin = investor;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.command) + (investor ? " investor" : " dealer"));
            const bool margins = QString(c.command).contains("Margins");
            // The two forms are unrelated types apart from their common base, so one branch is
            // cast to it to give the conditional expression a single type. The instance number
            // picks the family: 0 equity, 1 currency, 2 commodity.
            AccountWindowStandIn* w =
                margins ? static_cast<AccountWindowStandIn*>(
                              &forms::FormRegistry::Instance<frmFnoMarginConsStandIn>(c.instance))
                        : &forms::FormRegistry::Instance<frmFNOTradePositionStandIn>(c.instance);
            // Open and active already: only the equity-derivative window is shown again.
            w->Show();
            main_->mdiArea()->setActiveSubWindow(w->subWindow());
            w->box->setText("typed");
            // Set to 0 only after the window is shown and active, so the count belongs to the
            // command alone.
            w->hides = 0;
            Run(c.command);
            EXPECT_TRUE(w->Visible());
            EXPECT_EQ(w->Caption(), c.caption);
            EXPECT_EQ(w->box->text(), "");  // no retain option
            // Every command here hides the window once; the equity ones show it again a further
            // time, which makes 2.
            EXPECT_EQ(w->hides, c.reshown ? 2 : 1);
            QWidget* focus = investor ? static_cast<QWidget*>(w->refresh) : w->box;
            // focusWidget names the child last given the focus inside this window, so the check
            // holds even when the window is not the active one. An investor lands on Refresh, a
            // dealer on the account box.
            EXPECT_EQ(w->focusWidget(), focus);
        }
    }
    int margins = 0;
    for (forms::FormBase* f : forms::FormRegistry::LoadedForms()) {
        margins += f->name() == "frmFnoMarginCons" ? 1 : 0;
    }
    // Six margin commands ran over the two rounds, yet there are three windows: each family reuses
    // its own instance.
    EXPECT_EQ(margins, 3);
}

TEST_F(ChildWindowsTest, AWindowNobodyRegisteredIsSkippedWithItsName) {
    forms::FormRegistry::DestroyAll();
    // DestroyAll takes the main window with it, so main_ has to be fetched again before anything
    // uses it.
    main_ = &forms::FormRegistry::Get<frmMainRix>();
    TakeLog();
    // Every command's window is built or stood in for here: an unknown name takes the same way.
    EXPECT_EQ(mdlMainGenericCode::ShowAndRaise(QStringLiteral("frmNoSuchWindow")), nullptr);
    const QStringList log = TakeLog();
    // Exactly one line is expected, and the test must stop here if there is none, because log[0]
    // is read next.
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith("frmNoSuchWindow is not available (")) << log[0].toStdString();
    // An unknown command is answered with false, the result that Run would report as a failure.
    EXPECT_FALSE(web::OpenChildWindow("mdlMainGenericCode.fnmniNoSuchCommand"));
    // The menu entry reaches the command.
    EXPECT_TRUE(mdlMainGenericCode::Procedures::Has("mdlMainGenericCode.fnmniStockTransfer"));
}

}  // namespace

#include "child_windows_test.moc"
