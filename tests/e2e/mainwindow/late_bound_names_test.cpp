// The windows' routines and properties the program still reaches by name: each one named in
// the code must be there on the window that form name gives, or the call fails at run time.

#include <gtest/gtest.h>

#include <QMetaObject>
#include <QWidget>

#include <iterator>
#include <string>
#include <vector>

#include "core/forms/FormRegistry.h"
#include "shell/modules/LateBound.h"
#include "testsupport/QtTestEnvironment.h"

namespace {

struct Member {
    const char* form;
    const char* name;
    bool property;
};

TEST(LateBoundNames, EveryNamedRoutineAndPropertyIsOnItsWindow) {
    const Member members[] = {
        {"frmMwBoardTemplate", "SetDefaultsToForm", false},
        {"frmMwBoardTemplate", "SetDefaultValues", false},
        {"frmMwBoardTemplate", "OtherBookrequest", false},
        {"frmRollingTicker", "InitialiseTickerMap", false},
        {"frmTicker", "InitialiseTickerMap", false},
        {"frmCustomiseTicker", "InitialiseTickerMap", false},
        {"frmEQOrdBook", "ClearDataSet", false},
        {"frmEQOrdBook_Split", "ClearDataSet", false},
        {"frmEQTradeBook", "ClearDataSet", false},
        {"frmEQTradeBook_Split", "ClearDataSet", false},
        {"frmEQTradePos", "ClearDataSet", false},
        {"frmAlerts", "ClearDataSet", false},
        {"frmEQOrdBook", "Initform", false},
        {"frmEQOrdBook_Split", "Initform", false},
        {"frmEntrySet", "Initform", false},
        {"frmTickerSettings", "CallerForm", true},
        {"frmTickerSettings", "fnListAllSymbols", false},
        {"frmIndex", "AutoRedraw", true},
        {"FrmInvestorDetail", "Command1_Click", false},
        {"frmCashTransfer", "CashTransfer_Position", false},
        {"frmMessageWindow", "ALTT", true},
        {"frmMessageWindow", "EnlargeMsgWindow", false},
        {"frmStockStatement", "BeforeUnLoad", false},
        {"frmStockTransfer", "BeforeUnLoad", false},
        {"frmPayinPayout", "BeforeUnLoad", false},
        {"frmCashTransfer", "BeforeUnLoad", false},
        {"frmMarginStatement", "Check", true},
        {"frmIndexConfig", "cmdApply_Click", false},
        {"frmPriceGraph", "symbol", true},
        {"frmPriceGraph", "UniqID", true},
        {"frmBulkDelete", "Prod", true},
        {"frmBulkDelete", "Exchange", true},
        {"frmCashTransfer", "cmdrefresh_Click", false},
        {"frmInvestorOrdBook", "FixControls", false},
        {"frmInvestorOrdBook_Split", "FixControls", false},
        {"frmInvesterSpdQuery", "FixControls", false},
        {"frmExerciseRequest", "rest", true},
        {"frmFnoMarginCons", "marginQuerySeq", true},
        {"frmIPOView", "UniqIPO", true},
        {"frmStkQt", "UniqueSymbol", true},
        {"frmStkQt", "CurrThemeName", true},
        {"frmEQOddLotOrderEntry", "EditQtyFlag", true},
        {"frmMwBoardTemplate", "EditQtyFlag", true},
        {"frmMwBoardTemplate", "blnShowList", true},
        {"frmMwBoardTemplate", "SymSelect", true},
        {"frmMwBoardTemplate", "InvSelect", true},
        {"frmMwBoardTemplate", "g_SymValidFlag", true},
        {"frmInstrumentSelect", "GetSymbolToBulk", true},
        {"frmMktNews", "blAddData", true},
    };
    // The trade books' session totals, emptied by name at log-off.
    std::vector<Member> all(std::begin(members), std::end(members));
    for (const char* book : {"frmEQTradeBook", "frmEQTradeBook_Split"}) {
        for (const char* counter :
             {"TotSqty", "TotBqty",  "TBQty",    "TSQty",    "TFBQty",    "TFSQty",   "TNBQty",
              "TNSQty",  "TotFBqty", "TotFSqty", "TotNBqty", "TotNSqty",  "TotCBqty", "TotCSqty",
              "TCBQTY",  "TCSQTY",   "TMCBQTY",  "TMCSQTY",  "TotMCBqty", "TotMCSqty"}) {
            all.push_back({book, counter, true});
        }
    }
    for (const Member& m : all) {
        SCOPED_TRACE(std::string(m.form) + "." + m.name);
        forms::FormBase* form = forms::FormRegistry::GetByName(QLatin1String(m.form));
        ASSERT_NE(form, nullptr) << "no window of that name";
        const QMetaObject& meta = *form->widget()->metaObject();
        if (m.property) {
            EXPECT_GE(meta.indexOfProperty(m.name), 0);
        } else {
            // Resolved as the calls resolve it.
            EXPECT_NO_THROW(modules::MethodNamed(*form->widget(), m.name));
        }
    }
    // A property of a window's control, set by name when its query ends.
    forms::FormBase* exercise =
        forms::FormRegistry::GetByName(QStringLiteral("frmExerciseRequest"));
    ASSERT_NE(exercise, nullptr);
    const QWidget& picker =
        modules::ControlNamed(*exercise->widget(), QStringLiteral("dtpicAssStartDate"));
    EXPECT_GE(picker.metaObject()->indexOfProperty("Value"), 0);
    forms::FormRegistry::DestroyAll();
}

}  // namespace
