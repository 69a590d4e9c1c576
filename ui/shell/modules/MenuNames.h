/*
 * One macro list drives the whole header: it is expanded once to define a string constant for each
 * entry and once more to gather those constants into an array. Both expansions pass in a small
 * one-parameter macro, so an entry added to or removed from the list changes the constants and the
 * array together. The one name that cannot go through the list is written by hand and appended to
 * the array separately. Everything is settled at compile time, with no state and no set-up call.
 * The list macro stays defined after the header, so an including file can expand it again with a
 * macro of its own.
 */
#pragma once
// The names of the main window's menus and menu items, each written once. The menu table
// (mainwindow/MenuTree.cpp) makes its items under these names, in its own order with their
// captions and keys; every other use (the commands, the session's showing and greying, the
// windows' registrations, the workspace lines that hold a command) names an item by its constant,
// menus::mniReconnect, so that a misspelt name does not compile. The text of each constant is its
// identifier, which the stored files hold. The separators are named in the table only.

// In the table's order: the menu bar's menus, then the hidden pop-up menus.
#define PELK_MENU_NAMES(NAME)        \
    NAME(mnuFile)                    \
    NAME(mniLogOn)                   \
    NAME(mniLogoff)                  \
    NAME(miLockWS)                   \
    NAME(mniChangePassword)          \
    NAME(mniReconnect)               \
    NAME(mniDownload)                \
    NAME(mniConfig)                  \
    NAME(miBackupTrades)             \
    NAME(mniDealerRisk)              \
    NAME(mniCashAlerts)              \
    NAME(mniDeliveryAlerts)          \
    NAME(mniMarginAlerts)            \
    NAME(mniCreditTrack)             \
    NAME(mniInvDeaTrack)             \
    NAME(mniInvestorDetails)         \
    NAME(mniInvestorSearch)          \
    NAME(mni_links)                  \
    NAME(mnieq)                      \
    NAME(mniRixSL)                   \
    NAME(mniRixEx)                   \
    NAME(mni_sebi)                   \
    NAME(mni_nse)                    \
    NAME(mni_bse)                    \
    NAME(mni_amfi)                   \
    NAME(mniMcx)                     \
    NAME(mniCom)                     \
    NAME(mniNcd)                     \
    NAME(mniMcxnd)                   \
    NAME(mnifmc)                     \
    NAME(mni_TermsandCondition)      \
    NAME(mni_Disclaimer)             \
    NAME(mni_bseInvComplaints)       \
    NAME(mniResearch)                \
    NAME(mniBackOffice)              \
    NAME(mnuWorkSpace1)              \
    NAME(mnuWorkSpace2)              \
    NAME(mnuWorkSpace3)              \
    NAME(mnuWorkSpace4)              \
    NAME(mnuWorkSpace5)              \
    NAME(mniExit1)                   \
    NAME(mnuMarkets)                 \
    NAME(mniMarketWatch)             \
    NAME(mniWatch)                   \
    NAME(mniAuctionWatch)            \
    NAME(mniBulkWatch)               \
    NAME(mniForeignWatch)            \
    NAME(mniOddLotWatch)             \
    NAME(mnuBoardStatus)             \
    NAME(minQuickWatch)              \
    NAME(mniMarketNavigation)        \
    NAME(mnSectorMntr)               \
    NAME(mniIndex)                   \
    NAME(mniMarketDepth)             \
    NAME(mniSectorStatistics)        \
    NAME(mniMarketStatistics)        \
    NAME(mniBoardStatistics)         \
    NAME(mnuMarket)                  \
    NAME(mniMarketMovement)          \
    NAME(mniMarketTicker)            \
    NAME(mniCustomiseTicker)         \
    NAME(mniPriceGraph)              \
    NAME(mniIndexGraph)              \
    NAME(mniInstru)                  \
    NAME(mnuContract)                \
    NAME(mniInstruments)             \
    NAME(mnuCompanyDetails)          \
    NAME(miAlertSetting)             \
    NAME(mniGroup)                   \
    NAME(mniIndMargin)               \
    NAME(miCalc)                     \
    NAME(mniScripDetail)             \
    NAME(mnuTrading)                 \
    NAME(mniEQBuyOrder)              \
    NAME(mniEQSellOrder)             \
    NAME(mniEQOddLotBuyOrder)        \
    NAME(mniEQOddLotSellOrder)       \
    NAME(mniBulkOrder)               \
    NAME(mniTraderLimit)             \
    NAME(mniOrderBookMenu)           \
    NAME(mniOrderBook)               \
    NAME(mniSpdOrderBook)            \
    NAME(mniInvestorOrderBook)       \
    NAME(mniInvSpdBook)              \
    NAME(mniTradeBookMenu)           \
    NAME(mniEQTradeBook)             \
    NAME(mniInvestorTradeBook)       \
    NAME(mniTradePos)                \
    NAME(mniPositionQuery)           \
    NAME(mniEqPosition)              \
    NAME(mnifnoPosition)             \
    NAME(mnifnoCurrPosition)         \
    NAME(mnifnoCommPosition)         \
    NAME(mniCTOD)                    \
    NAME(mniCircuitFilter)           \
    NAME(mniOrderEntrySettings)      \
    NAME(miExcercise)                \
    NAME(mniMfipo)                   \
    NAME(mniFundOrders)              \
    NAME(mniNAV)                     \
    NAME(mniMFInvOrderEntry)         \
    NAME(mniMFOrderBook)             \
    NAME(mnuFundOrders)              \
    NAME(mniSysBook)                 \
    NAME(mniipoorderentry)           \
    NAME(mniIPOWatch)                \
    NAME(mniIPOOrdBook)              \
    NAME(mnuTransfer)                \
    NAME(mniStockTransfer)           \
    NAME(mniCashTransfer)            \
    NAME(mniOnlineFund)              \
    NAME(mniDP)                      \
    NAME(mnuStatements)              \
    NAME(mniDealer)                  \
    NAME(mniClient)                  \
    NAME(mniInvNetWorth)             \
    NAME(mniReports)                 \
    NAME(mniTransTracker)            \
    NAME(mniMarginStatement)         \
    NAME(mniCashStatement)           \
    NAME(mniStockStatement)          \
    NAME(mniPayInPayOut)             \
    NAME(mniMarginDeatils)           \
    NAME(mniEquityMargins)           \
    NAME(mniFNOMargins)              \
    NAME(mniCurrMargins)             \
    NAME(mniCommMargins)             \
    NAME(mniMFUNDS)                  \
    NAME(mniHoldingBook)             \
    NAME(mniDPHold)                  \
    NAME(mniReturn)                  \
    NAME(mniTaxStatement)            \
    NAME(mniAccStmt)                 \
    NAME(mniLedger)                  \
    NAME(mniContract)                \
    NAME(miView)                     \
    NAME(miMessages)                 \
    NAME(miPelk)                     \
    NAME(miAlert)                    \
    NAME(mniServerTime)              \
    NAME(miMsgCenter)                \
    NAME(miToolBar)                  \
    NAME(miStatus)                   \
    NAME(mniWindow)                  \
    NAME(miTileHori)                 \
    NAME(miTileVerti)                \
    NAME(miCascade)                  \
    NAME(mnuHelp)                    \
    NAME(miContents)                 \
    NAME(mniShortcut)                \
    NAME(mniError)                   \
    NAME(mniOnlineTradingSupport)    \
    NAME(miAbout)                    \
    NAME(miAboutWorkSpace)           \
    NAME(miMWOptions)                \
    NAME(miAddScrip)                 \
    NAME(miRemoveScrip)              \
    NAME(mniSaveScrip)               \
    NAME(mniSaveAs)                  \
    NAME(miColumns)                  \
    NAME(mniCustomize)               \
    NAME(zzz)                        \
    NAME(miExport)                   \
    NAME(miThemeEditor)              \
    NAME(miMarketDepth)              \
    NAME(miNBDepth)                  \
    NAME(miOptionChain)              \
    NAME(mnuSectorStatistics)        \
    NAME(mniMarketStatistic)         \
    NAME(mniInstrument)              \
    NAME(mniContractDet)             \
    NAME(mniMktMovement)             \
    NAME(mnuCompanyDetailsMW)        \
    NAME(mBuy)                       \
    NAME(mSell)                      \
    NAME(mPriceGraph)                \
    NAME(mIndexGraph)                \
    NAME(mniQuickAdd)                \
    NAME(mniAbout)                   \
    NAME(mniHistoricalChart)         \
    NAME(mniFXTracker)               \
    NAME(mnuTradeTicker)             \
    NAME(mnuTickerSettings)          \
    NAME(mnuCloseTicker)             \
    NAME(mnuCustomiseTicker)         \
    NAME(mnuCustomiseTickerSettings) \
    NAME(mnuCloseCustomiseTicker)    \
    NAME(miStkQtOptions)             \
    NAME(mnuAddSymbol)               \
    NAME(mnuRemove)                  \
    NAME(mnuRemoveAll)               \
    NAME(mnuStkQt)                   \
    NAME(mnuStkQtBuy)                \
    NAME(mnuStkQtSell)               \
    NAME(mnuStkQtInstStat)           \
    NAME(mnuStkQtTrades)             \
    NAME(mnuTabAdd)                  \
    NAME(mnuTabRemove)               \
    NAME(mnuTabRemoveAll)            \
    NAME(mnuTradeTab)                \
    NAME(mnuTradeTab_AddSymbol)      \
    NAME(mnuTradeTab_Remove)         \
    NAME(mnuTradeTab_RemoveAll)

namespace menus {

// The # operator turns the entry's own spelling into the text, so NAME(mniReconnect) becomes
// inline constexpr char mniReconnect[] = "mniReconnect"; and identifier and string cannot drift
// apart. Renaming an entry therefore changes the string as well, and text saved under the old
// spelling no longer equals the constant. Each entry must be a valid C++ identifier, as it is also
// the name of a variable. The inline keyword lets many source files include the header and still
// share one object for each name. The macro must be undefined after use, because it is defined
// again below with a different body.
#define PELK_MENU_NAME(name) inline constexpr char name[] = #name;
// No semicolon follows because each expanded entry ends with its own. An entry listed twice
// defines the same constant twice and stops the build, so the list holds no duplicates. The whole
// list expands on this one line, so a compiler error about a single entry may be reported here and
// not beside the entry. Some names differ by only a letter or two, such as mniMarketStatistics and
// mniMarketStatistic, or mniMarketDepth and miMarketDepth: these are separate constants with
// separate texts, and writing one for the other still compiles.
PELK_MENU_NAMES(PELK_MENU_NAME)
#undef PELK_MENU_NAME

// The New Market Watch item, whose name is a word of the language.
inline constexpr char kNewWatch[] = "new";

// Every name above, for the test that finds each in the table.
#define PELK_MENU_NAME(name) name,
// Here each entry expands to its constant followed by a comma, giving {mnuFile, mniLogOn, ...,
// mnuTradeTab_RemoveAll, kNewWatch}; that trailing comma is what separates the last list entry
// from kNewWatch. The constants must already be defined above, since the array stores pointers to
// them. The compiler works out the length, and no null pointer marks the end, so loop over the
// array by its size. "new" comes last whatever its place in a menu. A further constant written by
// hand outside the list would have to be added here by hand too. Compare elements by their text,
// as == on them compares addresses.
inline constexpr const char* kAll[] = {PELK_MENU_NAMES(PELK_MENU_NAME) kNewWatch};
#undef PELK_MENU_NAME

}  // namespace menus
