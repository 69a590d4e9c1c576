#pragma once
// The account windows' query and transfer records, read by Accounting and TradeReports. Strings
// are platform BSTRs owned by the sending window for the length of the call.

#include <cstdint>

namespace pelk::records {

// "CASHSTAMQ": the cash statement window's query.
struct CashStatementQueryRec {
    int32_t Int0;       // not read
    int32_t View;       // 1 summary ('S'), 2 detail ('D')
    int32_t GroupType;  // margin group number
    char16_t* InvestorId;
};

// "STKSMTRQ", "PAYINOUTQ", "UIMARVIEWQ", "STKMFQ", "UIACCVIEWQ": a statement query of a group
// and an investor (the auction query's group is not read).
struct StatementQueryRec {
    int32_t Int0;  // not read
    int32_t GroupType;
    char16_t* InvestorId;
};
using StockStatementQueryRec = StatementQueryRec;
using StockStatementRequestRec = StatementQueryRec;
using PayInOutQueryRec = StatementQueryRec;
using MarginViewRequestRec = StatementQueryRec;
using DPHoldingQueryRec = StatementQueryRec;

// "UICASHTREQ": a cash withdrawal, cash transfer -> TradeReports.
struct CashTransferRec {
    int32_t TransactionType;  // index of "O", "I", "W", "C", "P"; the window sends 2
    int32_t GroupType;
    char16_t* InvestorId;
    char16_t* Currency;
    char16_t* Amount;  // decimal text in 1/10000
};

// "UIMRGTFRRQ": cash moved between two margin groups, cash transfer -> TradeReports.
struct MarginGroupTransferRec {
    int32_t FromGroup;
    int32_t ToGroup;
    char16_t* InvestorId;
    char16_t* Amount;  // decimal text in 1/10000
};

// "UISTOCKTRQ": a stock transfer, stock transfer -> TradeReports.
struct StockTransferRec {
    int32_t TransactionType;  // index of "BNTOPOATR" .. "INCRMPOA"
    int32_t Quantity;
    int32_t GroupType;
    char16_t* InvestorId;
    char16_t* DepositoryId;
    char16_t* DepositoryAccount;
    char16_t* TradingCode;
    char16_t* Text28;  // not read
};

// "UICASHQRYQ": the cash transfer window's balance query, -> ReportLookup.
struct CashBalanceQueryRec {
    int32_t GroupType;
    char16_t* InvestorId;
};

// "STOCQRYUIQ": the stock transfer window's holding query, -> ReportLookup.
struct StockHoldingQueryRec {
    int32_t GroupType;    // only its low 16 bits reach the server
    char16_t* StartCode;  // the instrument after which holdings are wanted; one blank first
    char16_t* InvestorId;
};

// "UIPAYSTMEND": the end of a pay-in and pay-out statement, Accounting -> pay-in/pay-out.
struct PayInOutEndRec {
    int32_t One;  // always 1
};

// "UISKTQEND": the end of a holding answer, ReportLookup -> stock transfer.
struct HoldingQueryEndRec {
    int32_t Zero;
};

}  // namespace pelk::records
