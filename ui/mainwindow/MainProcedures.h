#pragma once
// The main module's own procedures in the procedure table, each name written once: the module
// registers each under its constant and calls it through the same constant (the menu commands,
// the tool bar, the timers), so that a misspelt name does not compile. The tests and the
// stored names reach the same entries by their text, "mdlMainGenericCode." and the identifier.

#define PELK_MAIN_PROCEDURES(PROCEDURE)    \
    PROCEDURE(fnmniReconnect)              \
    PROCEDURE(fnmniDownload)               \
    PROCEDURE(fnmniServerTime)             \
    PROCEDURE(fnmniShortcut)               \
    PROCEDURE(fnmniError)                  \
    PROCEDURE(fnmniSaveAs)                 \
    PROCEDURE(fnmt_EqBuyOrderEntry)        \
    PROCEDURE(fnmt_EqSellOrderEntry)       \
    PROCEDURE(ShowEquityPosition)          \
    PROCEDURE(fnmniIndexGraph)             \
    PROCEDURE(ShowDerivativeTradePosition) \
    PROCEDURE(ShowDerivativePosition)      \
    PROCEDURE(ShowFundOrderEntry)          \
    PROCEDURE(fnmnuFundOrders)             \
    PROCEDURE(fnmnuBoardStatus)            \
    PROCEDURE(fnLogOffUser)                \
    PROCEDURE(LogOff)                      \
    PROCEDURE(UnloadMainForm)              \
    PROCEDURE(UnloadAllForms)              \
    PROCEDURE(fntmrLockTimer)              \
    PROCEDURE(fnmiMsgCenter)               \
    PROCEDURE(fnmiStatus)                  \
    PROCEDURE(fnmiToolBar)                 \
    PROCEDURE(fnmiExcercise)               \
    PROCEDURE(fnmiPelk)                    \
    PROCEDURE(fncmdPlay)                   \
    PROCEDURE(fnPlayPauseTicker)           \
    PROCEDURE(fnNewMarketWatch)            \
    PROCEDURE(fnmniWatch)                  \
    PROCEDURE(fnQuickWatch)                \
    PROCEDURE(fnmPriceGraph)               \
    PROCEDURE(fnmniPriceGraph)             \
    PROCEDURE(fnmniMarketDepth)            \
    PROCEDURE(fnmniInstruments)            \
    PROCEDURE(FillWatchFieldNames)         \
    PROCEDURE(GetMyWatchUSymbols)

namespace mdlMainGenericCode::own {

#define PELK_MAIN_PROCEDURE(name) inline constexpr char name[] = "mdlMainGenericCode." #name;
PELK_MAIN_PROCEDURES(PELK_MAIN_PROCEDURE)
#undef PELK_MAIN_PROCEDURE

// The Quit item's procedure, named without the module.
inline constexpr char QuitApplication[] = "QuitApplication";

// Every name above, for the test that finds each registered.
#define PELK_MAIN_PROCEDURE(name) name,
inline constexpr const char* kAll[] = {PELK_MAIN_PROCEDURES(PELK_MAIN_PROCEDURE) QuitApplication};
#undef PELK_MAIN_PROCEDURE

}  // namespace mdlMainGenericCode::own
