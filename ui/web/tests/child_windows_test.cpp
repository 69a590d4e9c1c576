#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>

#include "../../mainwindow/tests/MainWindowFixture.h"
#include "core/modules/OrderEntry.h"

namespace {

using mainwindow_testing::MainWindowTest;

// A statement window with its investor box and look-up list.
class frmPayinPayoutStandIn : public forms::VbForm {
    Q_OBJECT
public:
    frmPayinPayoutStandIn() : VbForm(QStringLiteral("frmPayinPayout")) {
        setMdiChild(true);
        box = new QLineEdit(this);
        // The program does not know this test class, so the object names are its way to the box
        // and the list; renaming one would cut that link.
        box->setObjectName(QStringLiteral("cmbInvestorID"));
        list = new QListWidget(this);
        list->setObjectName(QStringLiteral("lstInvID"));
    }
    QLineEdit* box;
    QListWidget* list;
};

class frmEQTradePosStandIn : public forms::VbForm {
    Q_OBJECT
public:
    frmEQTradePosStandIn() : VbForm(QStringLiteral("frmEQTradePos")) { setMdiChild(true); }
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
// The two methods are invokable, so they can be called by name through Qt's meta-object; calls
// keeps their order.
class frmStkQtStandIn : public forms::VbForm {
    Q_OBJECT
public:
    frmStkQtStandIn() : VbForm(QStringLiteral("frmStkQt")) { setMdiChild(true); }
    Q_INVOKABLE void OrderBook() { calls << "OrderBook"; }
    Q_INVOKABLE void TradeBook() { calls << "TradeBook"; }
    QStringList calls;
};

[[maybe_unused]] const bool kStandIns =
    forms::FormRegistry::Register<frmEQOrdBookStandIn>("frmEQOrdBook") &&
    forms::FormRegistry::Register<frmEQTradeBookStandIn>("frmEQTradeBook") &&
    forms::FormRegistry::Register<frmStkQtStandIn>("frmStkQt") &&
    forms::FormRegistry::Register<frmPayinPayoutStandIn>("frmPayinPayout") &&
    forms::FormRegistry::Register<frmEQTradePosStandIn>("frmEQTradePos");

TEST_F(MainWindowTest, StatementWindowsTakeTheRetainedAccountOnlyWhenAskedTo) {
    // Either retain flag is enough to fill in "INV7". With neither, an enabled box is emptied; a
    // disabled box keeps "typed" although the account flag is set.
    struct Case {
        int retainAccount, retainOffice;
        bool enabled;
        const char* shown;
    } cases[] = {
        {1, 0, true, "INV7"}, {0, 1, true, "INV7"}, {0, 0, true, ""}, {1, 0, false, "typed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        mdlMain::OrderEntryDefaults().RetainAccountCode = c.retainAccount;
        mdlMain::OrderEntryDefaults().RetainOfficeId = c.retainOffice;
        mdlMain::OrderEntryContext().RetainedAccount = "INV7";
        auto& window = forms::FormRegistry::Get<frmPayinPayoutStandIn>();
        // The box starts with text and the list visible, so that clearing, filling and leaving
        // alone can be told apart afterwards.
        window.box->setText("typed");
        window.box->setEnabled(c.enabled);
        window.list->setVisible(true);
        mdlMainGenericCode::Procedures::Call("mdlMainGenericCode.fnmniPayinPayOut");
        EXPECT_TRUE(window.Visible());
        EXPECT_EQ(window.box->text(), c.shown);
        // The look-up list is hidden along with the change of an enabled box and stays visible
        // beside a disabled one.
        EXPECT_EQ(window.list->isVisible(), !c.enabled);
        // Unloading gives the next case a new window instead of this one's leftovers.
        window.unloadForm();
    }
    mdlMain::OrderEntryDefaults() = {};
    mdlMain::OrderEntryContext() = {};
}

TEST_F(MainWindowTest, TradePositionNamesTheUserAndMissingWindowsAreSkipped) {
    main_->Click("mniTradePos");
    auto& position = forms::FormRegistry::Get<frmEQTradePosStandIn>();
    EXPECT_TRUE(position.Visible());
    EXPECT_TRUE(position.Caption().startsWith("Local Trade Position ( "));
    TakeLog();
    main_->Click("mniCircuitFilter");
    EXPECT_EQ(TakeLog(), QStringList{"No window named frmCircuitSym; step skipped"});
}

TEST_F(MainWindowTest, LocalBooksReopenUnfilteredUnlessTheyShowSo) {
    namespace Procedures = mdlMainGenericCode::Procedures;
    QStringList opened;
    for (const char* name :
         {"mdlMainGenericCode.ShowLocalOrderBook", "mdlMainGenericCode.ShowUnfilteredTradeBook",
          "mdlMainGenericCode.ShowUnfilteredSpreadOrderBook"}) {
        // The name is copied into the lambda, but opened is held by reference, which ties these
        // procedures to the life of this test.
        Procedures::Register(name, [&opened, n = QString::fromLatin1(name)] { opened << n; });
    }
    // The click's outcome depends on the active window and its caption, so both are set before it.
    auto activate = [this](forms::FormBase& window, const QString& caption) {
        window.setCaption(caption);
        window.Show();
        main_->mdiArea()->setActiveSubWindow(window.subWindow());
    };
    // A caption ending in a user, "( U1 )", leaves the book as it is, while "for ( NSE - ABC )"
    // reopens it. For the trade book "Rix" counts like "NSE", but "XYZ" does not.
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
        // Cleared for each case, so the size below counts the procedures run by this one click.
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
    for (const char* item : {"mniOrderBook", "mniEQTradeBook", "mniSpdOrderBook"}) {
        // Activated again before each click, since the previous command may have made another
        // window active.
        activate(depth, "BBO Depth");
        main_->Click(item);
    }
    // The first two clicks reach the depth window's own methods and run no registered procedure;
    // the spread click does the reverse.
    EXPECT_EQ(depth.calls, (QStringList{"OrderBook", "TradeBook"}));
    EXPECT_EQ(opened, QStringList{"mdlMainGenericCode.ShowUnfilteredSpreadOrderBook"});
    for (const char* name :
         {"mdlMainGenericCode.ShowLocalOrderBook", "mdlMainGenericCode.ShowUnfilteredTradeBook",
          "mdlMainGenericCode.ShowUnfilteredSpreadOrderBook"}) {
        // Removed before opened goes out of scope; a later call would otherwise write through a
        // dangling reference.
        Procedures::Unregister(name);
    }
}

}  // namespace

#include "child_windows_test.moc"
