// The main window's position commands reach the windows by name: Equity Position prepares the
// investor box, Converted Positions the query, Trade Position the local positions.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>

#include "books/InvestorIdBox.h"
#include "core/forms/FormRegistry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/mdlMainCodes.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/LookAheadList.h"

namespace {

// Sets up a dealer's session with a retained account, then runs the position commands through the
// procedure table by name and looks up the resulting windows in the form registry. SetUp must come
// first, since the investor boxes and the trade window's caption are checked against the values it
// stores. The windows are destroyed in TearDown, while the scripted prompt, a member of the
// fixture, still exists.
class PositionCommands : public ::testing::Test {
protected:
    void SetUp() override {
        refdata::MarketDisplayNames().NseEquity = QStringLiteral("NSE");
        mdlMain::InitEnum();
        session::Session().Edition = 1;
        session::Session().InvestorLogin = false;
        session::Session().Logon.UserName = QStringLiteral("DEALER7");
        // The process id keeps test processes that run at the same time from sharing one
        // configuration path.
        session::Session().ConfigFolder =
            QDir::tempPath() +
            QStringLiteral("/poscmd_cfg_%1_").arg(QCoreApplication::applicationPid());
        // With the retain flag on, INV042 is the text both investor boxes are expected to show.
        mdlMain::OrderEntryDefaults().RetainAccountCode = 1;
        mdlMain::OrderEntryContext().RetainedAccount = QStringLiteral("INV042");
    }
    void TearDown() override { forms::FormRegistry::DestroyAll(); }
    // True when the call by name gave back a result; the value itself is dropped.
    static bool Run(const char* command) {
        return mdlMainGenericCode::Procedures::Call(QStringLiteral("mdlMainGenericCode.") +
                                                    QLatin1String(command))
            .has_value();
    }
    uitest::ScriptedPrompt prompt_;
};

TEST_F(PositionCommands, EachCommandShowsItsWindow) {
    struct Case {
        const char* command;
        const char* form;
        const char* box;  // the investor box the command fills, if any
    };
    // A null box marks the command whose window has no investor box to check, so the loop skips
    // that part for it.
    for (const Case& c : {Case{"fnmniEqPosition", "frmEqOrderPosition", "cmbInvestorID"},
                          Case{"fnmniCTOD", "frmConversionLookup", "cmbInvestorID"},
                          Case{"fnmniTradePos", "frmEQTradePos", nullptr}}) {
        ASSERT_TRUE(Run(c.command)) << c.command;
        forms::FormBase* w = forms::FormRegistry::FindByName(QString::fromLatin1(c.form));
        ASSERT_NE(w, nullptr) << c.form;
        EXPECT_TRUE(w->Visible()) << c.form;
        if (c.box != nullptr) {
            auto* box = w->widget()->findChild<books::InvestorIdBox*>(QString::fromLatin1(c.box));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), QStringLiteral("INV042")) << c.form;
            EXPECT_TRUE(box->isEnabled());
            // A look-up list left open is closed when the command fills the box again.
            box->list().show();
            // This second run meets a window that is already open, with its list showing, so it
            // covers refilling rather than opening.
            ASSERT_TRUE(Run(c.command));
            EXPECT_TRUE(box->list().isHidden()) << c.form;
        }
    }
    // The window from the loop's last case is still registered here; DEALER7 in its caption is the
    // logon user name from SetUp.
    EXPECT_EQ(forms::FormRegistry::FindByName(QStringLiteral("frmEQTradePos"))->Caption(),
              QStringLiteral("Local Trade Position ( DEALER7 )"));
}

}  // namespace
