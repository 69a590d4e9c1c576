#pragma once
// The windows of the menus, each with the item that opens it, for the suites that open them all.

namespace uitest {

struct Opening {
    const char* action;  // the menu item the user picks
    bool modal;          // it opens a modal dialog
};

// The windows of the menus, in the menus' order.
inline constexpr Opening kOpenings[] = {
    {"mniChangePassword", true},
    {"mniConfig", false},
    {"mniInvestorDetails", false},
    {"mniInvestorSearch", false},
    {"mnuBoardStatus", false},
    {"minQuickWatch", false},
    {"mniMarketNavigation", false},
    {"mnSectorMntr", false},
    {"mniIndex", false},
    {"mniMarketDepth", false},
    {"mniSectorStatistics", false},
    {"mniMarketStatistics", false},
    {"mniBoardStatistics", false},
    {"mnuMarket", false},
    {"mniMarketMovement", false},
    {"mniPriceGraph", false},
    {"mniIndexGraph", false},
    {"mniInstru", false},
    {"mnuContract", false},
    {"mniInstruments", false},
    {"mnuCompanyDetails", false},
    {"miAlertSetting", false},
    {"mniGroup", false},
    {"mniIndMargin", false},
    {"mniScripDetail", false},
    {"mniEQBuyOrder", false},
    {"mniBulkOrder", true},
    {"mniTraderLimit", false},
    {"mniOrderBook", false},
    {"mniSpdOrderBook", false},
    {"mniInvestorOrderBook", false},
    {"mniInvSpdBook", false},
    {"mniEQTradeBook", false},
    {"mniInvestorTradeBook", false},
    {"mniTradePos", false},
    {"mniEqPosition", false},
    {"mnifnoPosition", false},
    {"mniCTOD", false},
    {"mniCircuitFilter", false},
    {"mniOrderEntrySettings", true},
    {"miExcercise", false},
    {"mniNAV", false},
    {"mniMFInvOrderEntry", false},
    {"mniMFOrderBook", false},
    {"mniSysBook", false},
    {"mniIPOWatch", false},
    {"mniIPOOrdBook", false},
    {"mniStockTransfer", false},
    {"mniCashTransfer", false},
    {"mniInvNetWorth", false},
    {"mniMarginStatement", false},
    {"mniCashStatement", false},
    {"mniStockStatement", false},
    {"mniPayInPayOut", false},
    {"mniEquityMargins", false},
    {"mniHoldingBook", false},
    {"mniLedger", false},
    {"mniContract", false},
    {"mniShortcut", false},
    {"mniError", false},
};

}  // namespace uitest
