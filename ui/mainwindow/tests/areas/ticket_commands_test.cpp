// The order ticket as the main window's commands and the ticket's page links reach it: the
// menu commands, and the investor picker of the accounts area.

#include <QLabel>
#include <QPushButton>

#include "core/forms/FormRegistry.h"
#include "entry/tests/TicketFixture.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/mdlMain.h"

namespace tickettest {
namespace {

TEST_F(TicketTest, PageLinksRunTheMenuCommandsAndTheInvestorPickerOpensModal) {
    namespace P = mdlMainGenericCode::Procedures;
    QStringList ran;
    for (const char* name :
         {"mdlMainGenericCode.fnmniInvestorSearch", "mdlMainGenericCode.fnmniIndMargin",
          "mdlMainGenericCode.fnmniGroup"}) {
        P::Register(QString::fromLatin1(name),
                    std::function<void()>([&ran, name] { ran << QString::fromLatin1(name); }));
    }
    for (const char* link : {"lnkInvesSearch", "Label1", "lblBSEInvCompl"}) {
        emit Control<QLabel>(link)->linkActivated(QStringLiteral("#"));
    }
    EXPECT_EQ(ran,
              QStringList({"mdlMainGenericCode.fnmniInvestorSearch",
                           "mdlMainGenericCode.fnmniIndMargin", "mdlMainGenericCode.fnmniGroup"}));
    for (const char* name :
         {"mdlMainGenericCode.fnmniInvestorSearch", "mdlMainGenericCode.fnmniIndMargin",
          "mdlMainGenericCode.fnmniGroup"}) {
        P::Unregister(QString::fromLatin1(name));
    }
    // The investor picker opens as a modal dialog; cancelling it leaves the investor empty.
    bool opened = false;
    prompt_.onModal([&opened](forms::FormBase& form) {
        opened = form.name() == QLatin1String("frmInvstIDBrowser");
        form.unloadForm();
    });
    Control<QPushButton>("cmdIdBrowser")->click();
    EXPECT_TRUE(opened);
    EXPECT_EQ(Text("edtInvestorID"), "");
}

TEST_F(TicketTest, MainWindowCommandsOpenANewOrder) {
    mdlMainGenericCode::fnmt_EqSellOrderEntry();
    EXPECT_TRUE(t_->Visible());
    EXPECT_EQ(mdlMain::OrderEntryMode(), "DEFAULT");
    EXPECT_EQ(Text("cmd_Order"), "Sell &Order");
    mdlMainGenericCode::fnmt_EqBuyOrderEntry();
    EXPECT_EQ(Text("cmd_Order"), "Buy &Order");
    EXPECT_EQ(t_->Caption(), "Pelk Order Entry");
    // Closing only hides it.
    t_->widget()->close();
    EXPECT_FALSE(t_->Visible());
    EXPECT_TRUE(forms::FormRegistry::IsFormLoaded(QStringLiteral("frmEQOrderEntry")));
}

}  // namespace
}  // namespace tickettest
