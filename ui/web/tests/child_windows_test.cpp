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

[[maybe_unused]] const bool kStandIns =
    forms::FormRegistry::Register<frmPayinPayoutStandIn>("frmPayinPayout") &&
    forms::FormRegistry::Register<frmEQTradePosStandIn>("frmEQTradePos");

TEST_F(MainWindowTest, StatementWindowsTakeTheRetainedAccountOnlyWhenAskedTo) {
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
        window.box->setText("typed");
        window.box->setEnabled(c.enabled);
        window.list->setVisible(true);
        mdlMainGenericCode::Procedures::Call("mdlMainGenericCode.fnmniPayinPayOut");
        EXPECT_TRUE(window.Visible());
        EXPECT_EQ(window.box->text(), c.shown);
        EXPECT_EQ(window.list->isVisible(), !c.enabled);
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

}  // namespace

#include "child_windows_test.moc"
