#pragma once
// The kinds of row the road scans, each declared once, in the order of the scan (code 0): its
// topic names its mailbox (Items.h, Slots), and the scan drains them in this order. The end of an
// answer comes after its rows, and a successful log-on's answer before the system information.
//
//   ROW(topic, item)    a row the windows take: the road hands it to rows::topic(), and a window
//                       names it at its registration, .row(notification::rows::topic(), &W::h)
//   ROUTE(topic, item)  a row the road hands on itself, in route::topic (DispatchNotify.cpp)
//   END(topic, item)    a route that ends an answer: it waits for the older rows scanned before
//   ASKED(topic, item)  a route taken only while an entry window asks for it
//   AFTER(topic, item, later)
//                       a row the windows take, as ROW, whose items follow the older items of
//                       the row `later`, scanned after it: each waits while that row holds an
//                       item that came before it
//
// The item is a type of Items.h, or RecordItem<rec::Record> for a record taken as it is; either
// way the windows name it by its topic, notification::items::topic. A third name, the first
// string field of the item's record, marks a record copied as it comes: its callback is made
// here too (mdlCallBack.cpp). The callbacks of the other kinds convert their records
// (mdlCallBack*.cpp).
#define PELK_ROAD_ROWS(ROW, ROUTE, END, ASKED, AFTER)              \
    ROUTE(SINKTIME, int32_t)                                       \
    ROUTE(UIDWLDEND, int32_t)                                      \
    ROUTE(UITRDWLDEND, int32_t)                                    \
    ROUTE(ODDORDSNAP, OddLotItem)                                  \
    ROW(UIINSFOREP, ContractItem)                                  \
    ROUTE(STRMDIS, Signal)                                         \
    ROW(USRSTANP, UserStatusItem, UserCode)                        \
    ROW(UIMTMRESMSG, MtmItem, st_UniqSymb)                         \
    ROW(UIINSINFREP, InstrumentItem)                               \
    ROW(UIFOSPRES, SpreadContractItem)                             \
    ROUTE(UICHPWDP, LogonItem)                                     \
    ROW(UITOPGLP, TopGainLossItem)                                 \
    ROW(UITOPQVALP, TopQtyValueItem)                               \
    ROW(UIMFORDHISP, FundHistoryItem)                              \
    ROW(UIORDHIS, HistoryItem)                                     \
    ROW(UISTKGRPH, double)                                         \
    ROUTE(UIDTLQRYRP, InvestorDetailItem)                          \
    ROW(UIIPODTLRP, DpItem)                                        \
    ROW(UIDTLQRYDPRP, DpItem)                                      \
    ROW(UIMFINVDTLRP, JointItem)                                   \
    ROW(UIDTLQRYBNRP, BankItem)                                    \
    ROUTE(IPODETLEGP, IpoBidLegItem)                               \
    ROW(IPOBIDDET, IpoBidHistoryItem, StatusCode)                  \
    ROUTE(IPODETP, IpoDetailItem)                                  \
    ROUTE(UIUSRRESP, NameItem)                                     \
    ROW(UIPOQRYRP, FundOrderItem)                                  \
    ROUTE(UINOREC, Signal)                                         \
    ROW(UICFTCP, CircuitItem)                                      \
    ROW(STKMFRSP, FundHoldingItem)                                 \
    ROW(UIABCRYRP, IpoBookItem)                                    \
    ROW(UIPODETQRYRP, FundOrderDetailItem)                         \
    ROW(UIORDDETLEG, FundOrderLegItem)                             \
    ROW(IPONLINEBRSP, OnlineBankItem)                              \
    ROW(ONLINEBRSP, OnlineBankItem)                                \
    ROUTE(UISYSP, Signal)                                          \
    ROW(UIMFRESMSG, FundMessageItem)                               \
    AFTER(UIIPORESMSG, IpoMessageItem, UIORDADDRSP)                \
    ROUTE(UIPODETBQRYRP, ChequeItem, DrawnBank)                    \
    ROUTE(IPODETBQRYRP, ChequeItem, DrawnBank)                     \
    ROW(UIIDXGRPH, double)                                         \
    ROW(UIMFSYSORBRES, SystematicItem)                             \
    ROUTE(UIHOLQRYP, HoldingItem)                                  \
    ROW(UIHOLDETQRYP, HoldingDetailItem)                           \
    ROW(UIHOLRECP, HoldingTxnItem)                                 \
    ROW(UITXNHOLQRYP, HoldingItem)                                 \
    ROW(UINONMINIP, NomineeItem, Text8)                            \
    ROUTE(UIRESPCODE, IpoStatusItem, Text20)                       \
    ROW(UISPORDQRYP, SpreadQueryItem)                              \
    ROUTE(UIORDQRYP, OrderQueryItem)                               \
    ROUTE(UITRDQRYP, TradeQueryItem)                               \
    ROUTE(UILOGONP, LogonItem, FacilityMap)                        \
    ROW(UISKTINFOP, StockHoldingItem)                              \
    ROW(UIDPACCP, DepositoryItem)                                  \
    ROUTE(FnoMargins, FnoMarginItem)                               \
    ROW(UICASHQRYP, CashBalanceItem)                               \
    ROW(MRGGRP, MarginGroupItem, MarginGroupName)                  \
    ROW(UITRDLMIT, TraderLimitItem)                                \
    ROW(UISTKVIEWP, StockViewItem)                                 \
    ROW(UISTACRP, StockAuctionItem)                                \
    ROW(UIMARVIEWP, MarginStatementItem)                           \
    ROW(UIMARLIMITS, MarginLimitsItem)                             \
    ROUTE(UIPAYSTMTRP, PayInOutItem)                               \
    END(UIPAYSTMEND, Signal)                                       \
    ROW(UICASHSMRY, CashSummaryItem)                               \
    ROW(UICASHDETL, CashDetailItem)                                \
    ROW(UINETCASH, NetCashItem)                                    \
    ROW(UIEXORDQRYRP, ExerciseOrderItem)                           \
    ROUTE(UIEXTRDQRYRP, ExerciseTradeItem)                         \
    ROW(UIREQUEST, RequestItem, ErrorText)                         \
    ROUTE(ORDERRES, Signal)                                        \
    ROW(UINEWS, NewsItem, Subject)                                 \
    ROUTE(UIORDADDRSP, UserMessageItem)                            \
    ROW(UINEWSQRYP, NewsRowItem, Subject)                          \
    ROW(UIEQMARDETP, EquityMarginItem)                             \
    ROUTE(INDXSNAP, IndexItem)                                     \
    ROW(UICTDQRYP, RecordItem<rec::ConversionQueryRowRec>, Text32) \
    ROW(UIEQMARPOSQRY, EquityPositionItem)                         \
    ROUTE(UIFOMARPOSQRY, DerivPositionItem)                        \
    ASKED(UIORDVOIL, int32_t)                                      \
    ROUTE(ActionResults, ActionResultItem)                         \
    END(UIQURYEND, int32_t)                                        \
    END(ENBLREFSH, Signal)                                         \
    ROW(UISTATS, MarketStatusItem, Exchange)                       \
    ROW(UIBOARDWISE, BoardStatsItem)                               \
    ROW(UIMKTWISE, MarketStatsItem)                                \
    ROUTE(UILOGOFP, int32_t)                                       \
    ROUTE(UISYSINFO, SysInfoItem)                                  \
    ROUTE(UIENABLE, Signal)                                        \
    ROUTE(UIROLEMAP, Signal)                                       \
    ROUTE(UIDISCON, Signal)                                        \
    ROUTE(UIMNUSYSEND, MasterDownloadItem)
