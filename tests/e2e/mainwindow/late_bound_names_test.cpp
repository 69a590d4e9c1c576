// The windows' routines and properties the program still reaches by name: each one named in
// the code must be there on the window that form name gives, or the call fails at run time.

#include <gtest/gtest.h>

#include <QMetaObject>

#include "core/forms/FormRegistry.h"
#include "core/modules/LateBound.h"
#include "testsupport/QtTestEnvironment.h"

namespace {

struct Member {
    const char* form;
    const char* name;
    bool property;
};

TEST(LateBoundNames, EveryNamedRoutineAndPropertyIsOnItsWindow) {
    const Member members[] = {
        {"frmIPOView", "PrepareGetsnapshot", false},
        {"frmMwBoardTemplate", "SizeMe", false},
        {"frmMwBoardTemplate", "SetDefaultsToForm", false},
        {"frmMwBoardTemplate", "SetDefaultValues", false},
        {"frmMwBoardTemplate", "OtherBookrequest", false},
        {"frmRollingTicker", "InitialiseTickerMap", false},
        {"frmTicker", "InitialiseTickerMap", false},
        {"frmCustomiseTicker", "InitialiseTickerMap", false},
        {"frmExerciseRequest", "LOAD_FORM", false},
        {"frmEQOrdBook", "ClearDataSet", false},
        {"frmEQOrdBook_Split", "ClearDataSet", false},
        {"frmEQTradeBook", "ClearDataSet", false},
        {"frmEQTradeBook_Split", "ClearDataSet", false},
        {"frmEQTradePos", "ClearDataSet", false},
        {"frmAlerts", "ClearDataSet", false},
        {"frmEQOrdBook", "Initform", false},
        {"frmEQOrdBook_Split", "Initform", false},
        {"frmEntrySet", "Initform", false},
        {"frmBulkOrder", "FileNm", true},
        {"frmTickerSettings", "CallerForm", true},
        {"frmTickerSettings", "fnListAllSymbols", false},
        {"frmIndex", "AutoRedraw", true},
        {"FrmInvestorDetail", "Command1_Click", false},
        {"frmPriceGraph", "Label11_Click", false},
        {"frmCashTransfer", "CashTransfer_Position", false},
        {"frmMessageWindow", "ApplySize", false},
        {"frmMessageWindow", "ALTT", true},
        {"frmMessageWindow", "EnlargeMsgWindow", false},
        {"frmStockStatement", "BeforeUnLoad", false},
        {"frmStockTransfer", "BeforeUnLoad", false},
        {"frmPayinPayout", "BeforeUnLoad", false},
        {"frmCashTransfer", "BeforeUnLoad", false},
        {"frmMarginStatement", "Check", true},
        {"frmSecurityInfo", "cmdrefresh_Click", false},
        {"frmIndexConfig", "cmdApply_Click", false},
        {"frmEQOddLotOrderEntry", "fnmt_EQOddLotBuyOrderEntry", false},
        {"frmEQOddLotOrderEntry", "fnmt_EQOddLotSellOrderEntry", false},
    };
    for (const Member& m : members) {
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
    forms::FormRegistry::DestroyAll();
}

}  // namespace
