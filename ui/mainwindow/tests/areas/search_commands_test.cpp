// The instrument search as the programme's other windows open it: the main window's
// Instruments command and the tickets' bulk delete window.

#include <QLineEdit>
#include <QPushButton>

#include "core/forms/VbControls.h"
#include "instruments/tests/SearchFixture.h"
#include "mainwindow/WatchCommands.h"

namespace {

using namespace searchtest;

// The main window's Instruments command opens the search to browse: Insert is off, and a
// ticked row handed over by code goes nowhere.
TEST_F(SearchWindow, MainWindowsInstrumentsCommandBrowses) {
    bool insert = true;
    prompt.onModal([&](forms::FormBase&) {
        frmInstrumentSelect& f = form();
        insert = f.cmdInsert().isEnabled();
        search(N().NseEquity, "EQUITY", "ZQA");
        tick(1);
        f.grdInstrulist_DblClickEvent();
        f.cmdClose_Click();
    });
    mdlMainGenericCode::fnmniInstruments();
    EXPECT_FALSE(insert);
    EXPECT_EQ(form().Caption(), "Instrument Search");
    EXPECT_TRUE(Globals().DUNQID.isEmpty());
    EXPECT_TRUE(Globals().PickedScrips.empty());
}

TEST_F(SearchWindow, BulkDeleteOpenerGetsProductSymbolAndBoard) {
    // The bulk delete window as the program registers it: the search reaches it by name only.
    forms::FormBase* opened = forms::FormRegistry::GetByName(QStringLiteral("frmBulkDelete"));
    ASSERT_NE(opened, nullptr);
    opened->ensureLoaded();
    QWidget& bulk = *opened->widget();
    bulk.findChild<forms::VbComboBox*>("cmbExchange")->setText(N().NseEquity);
    frmInstrumentSelect& f = form();
    prompt.onModal([&](forms::FormBase&) {
        EXPECT_TRUE(f.cmdInsert().isEnabled());
        search(N().NseEquity, "EQUITY", "ZQAB");
        tick(1);
        f.cmdInsert_Click();
    });
    bulk.findChild<QPushButton*>("cmdInsertSymbol")->click();
    EXPECT_EQ(bulk.property("Prod").toString(), "EQUITY");
    EXPECT_EQ(bulk.findChild<QLineEdit*>("edtSymbol")->text(), "ZQAB (BE)");
    EXPECT_FALSE(Modes().GetSymbolToBulk);
}

}  // namespace
