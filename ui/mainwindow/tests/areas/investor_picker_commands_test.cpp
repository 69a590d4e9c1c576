// The order entry window's investor picker is the accounts': the pick written into the ticket,
// a cancel leaving its box emptied.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "accounts/frmInvstIDBrowser.h"
#include "accounts/tests/PagesFixture.h"
#include "core/forms/FormRegistry.h"
#include "entry/frmEQOrderEntry.h"

namespace {

using namespace accounts_test;

// Runs the order entry window's investor picker twice against a master list of three investors,
// first to a pick and then to a cancel. Each onModal handler is set before the cmdIdBrowser click,
// because the picker is driven from inside that click and the checks after it read what the
// handler left behind. The second run starts from the first one's result.
TEST_F(Pages, ThePickChangesTheOrderEntryWindowAndCancelLeavesItEmpty) {
    accounts::InvestorMasterSource() = [] {
        return std::vector<accounts::InvestorEntry>{
            {"INV1001", "MEERA SHAH"}, {"INV1002", "ANIL KAPOOR"}, {"INV2001", "ZOYA KHAN"}};
    };
    auto& entry = forms::FormRegistry::Get<frmEQOrderEntry>();
    entry.ensureLoaded();
    // A value unlike any investor in the list, so a picked ID in the box can only have come from
    // the picker.
    entry.widget()
        ->findChild<QLineEdit*>(QStringLiteral("edtInvestorID"))
        ->setText(QStringLiteral("OLD"));
    prompt_.onModal([](forms::FormBase& form) {
        auto& picker = static_cast<frmInvstIDBrowser&>(form);
        picker.Choose();  // both boxes empty: a message, the picker stays
        picker.txtInvId()->setText(QStringLiteral("inv1"));
        // The typed text reads back in capitals; INV1 then matches INV1001 and INV1002 but not
        // INV2001, hence two rows.
        EXPECT_EQ(picker.txtInvId()->text(), QStringLiteral("INV1"));
        EXPECT_EQ(picker.g_TotNoofRows, 2);
        EXPECT_EQ(picker.grdInvlist()->TextMatrix(1, 0), QStringLiteral("MEERA SHAH"));
        // Row 2 is ANIL KAPOOR, INV1002, which the ticket must show after Choose.
        picker.grdInvlist()->setRow(2);
        Shot(picker, "frmInvstIDBrowser.png");
        picker.Choose();
    });
    entry.widget()->findChild<QPushButton*>(QStringLiteral("cmdIdBrowser"))->click();
    EXPECT_EQ(entry.widget()->findChild<QLineEdit*>(QStringLiteral("edtInvestorID"))->text(),
              QStringLiteral("INV1002"));
    auto* name = entry.widget()->findChild<QLabel*>(QStringLiteral("lbltxtInvName"));
    EXPECT_EQ(name->text(), QStringLiteral("ANIL KAPOOR"));
    // isHidden reads the label's own flag, so it works although the entry window was loaded but
    // not shown.
    EXPECT_FALSE(name->isHidden());
    EXPECT_EQ(name->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(prompt_.messageTexts(),
              QStringList{QStringLiteral("Please enter the Investor Name/ID")});

    // Cancel after a search without result writes nothing: the box stays emptied.
    prompt_.onModal([](forms::FormBase& form) {
        auto& picker = static_cast<frmInvstIDBrowser&>(form);
        picker.txtInvName()->setText(QStringLiteral("Q"));
        EXPECT_EQ(picker.g_TotNoofRows, 0);
        picker.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    // The box still holds INV1002 here, so finding it empty afterwards proves the old ID was
    // cleared.
    entry.widget()->findChild<QPushButton*>(QStringLiteral("cmdIdBrowser"))->click();
    EXPECT_TRUE(
        entry.widget()->findChild<QLineEdit*>(QStringLiteral("edtInvestorID"))->text().isEmpty());
}

}  // namespace
