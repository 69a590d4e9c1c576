/*
 * Describes account, holding and transfer messages mostly as data: a fields struct holds the
 * values, a FieldDesc table binds its members to wire fields, a MessageLayout names the message,
 * and a final class joins them through MessageOf or InPlaceMessageOf. Messages with one list of
 * rows wrap that base in ListMessage, giving it the row class and the member that counts the rows,
 * so replies can nest several levels deep. TCashSettled and TStockQueryResponse, with more than
 * one list, and TSectionRcvd, whose rows depend on its section, declare their own Pack and Unpack.
 * Where a FixedWireSize assertion stands, a change of total width stops the build.
 */
#pragma once
// The account-view request "ACCVIEWQ" (61 bytes) and the cash statement reply ('A' family of
// "ACCVIEWP"), and the three transfer requests "CASHTRQ" (502), "STOCKTRQ" (284) and "MRGTFRRQ"
// (16). Shared by Accounting, ReportLookup, TradeReports and pelksim.

#include <cstdint>
#include <string_view>

#include "pelk/common/code_tables.h"
#include "pelk/common/list_message.h"
#include "pelk/common/message.h"

namespace pelk::common::accounts {

// Account query types (indexes of kAcctQueryType).
enum AcctQuery : int32_t {
    // The value is a table position and not the wire character. The letter is 'A' plus the value,
    // so 8 is 'I', 11 is 'L' and 14 is 'O'. The enum is unscoped over int32_t, so its values go
    // into an m_AcctQueryType member without a cast.
    kCashStatement = 0,       // 'A'
    kMarginStatement = 1,     // 'B'
    kStockStatement = 2,      // 'C'
    kPayInOut = 8,            // 'I'
    kAuctions = 11,           // 'L'
    kStockWithAuctions = 12,  // 'M'
    kFundDpHoldings = 14,     // 'O'
    // Breaks the letter rule: 15 stands for a blank and not for 'P'. It is a code of its own,
    // distinct from the -1 that unset members hold.
    kNoQueryType = 15,        // blank
};
// A number like the query types, so m_ViewType is compared with these constants and not with the
// letters 'S' and 'D'.
inline constexpr int32_t kViewSummary = 0;     // 'S'
inline constexpr int32_t kViewDetail = 1;      // 'D'
// Digit and value look alike here, yet the member holds the number 6; the character '6' would be
// 54.
inline constexpr int32_t kAllSettlements = 6;  // '6'
inline constexpr int32_t kAcctHeadOpep = 13;   // "OPEP"

// ---- The account-view request -----------------------------------------------------------------

struct InvAccountviewReqFields {
    // Text members are one byte longer than their wire field, which leaves room for the
    // terminator: 13 here for 12 on the wire. The braces zero the array, so a new request starts
    // with empty strings.
    char m_InvestorID[13]{};
    // Code members start at -1, which is no table position. Starting at 0 would make an unset
    // query type read as the cash statement.
    int32_t m_AcctQueryType = -1;
    int32_t m_ViewType = -1;
    char m_ExchangeID[5]{};
    int32_t m_LastKeyForStk = 0;
    char m_LastINSTrdCodeKey[13]{};
    int16_t m_CountForStk = 0;
    int32_t m_QueryDate = 0;
    char m_CurrencyCode[4]{};
    int32_t m_StlType = -1;
    int32_t m_LastAcctHead = -1;
    // This and the next two members are sent with the request but kept out of its dump.
    int32_t m_ContinueKey = 0;
    char m_ContinueExchangeID[5]{};
    int32_t m_ContinueQueryType = -1;
    int32_t m_Grouptype = 0;
};
using IAF = InvAccountviewReqFields;
// Each descriptor binds one member at compile time and carries its name as text, so renaming a
// member means changing both. The widths are 12 + 1 + 1 + 4 + 4 + 12 + 2 + 4 + 3 + 1 + 4 + 4 + 4 +
// 1 + 4 = 61 bytes. The short aliases such as IAF are visible throughout the accounts namespace,
// so each struct needs an alias of its own.
inline constexpr FieldDesc kInvAccountviewReqFields[] = {
    Text<&IAF::m_InvestorID>("m_InvestorID"),
    CodeChar<&IAF::m_AcctQueryType>(kAcctQueryType, "m_AcctQueryType"),
    CodeChar<&IAF::m_ViewType>(kViewType, "m_ViewType"),
    Text<&IAF::m_ExchangeID>("m_ExchangeID", 4),
    Long<&IAF::m_LastKeyForStk>("m_LastKeyForStk"),
    Text<&IAF::m_LastINSTrdCodeKey>("m_LastINSTrdCodeKey"),
    Short<&IAF::m_CountForStk>("m_CountForStk"),
    Long<&IAF::m_QueryDate>("m_QueryDate"),
    Text<&IAF::m_CurrencyCode>("m_CurrencyCode"),
    CodeChar<&IAF::m_StlType>(kStlType, "m_StlType"),
    Code<&IAF::m_LastAcctHead>(kAcctHead, 4, "m_LastAcctHead"),
    NoDump(Long<&IAF::m_ContinueKey>("m_ContinueKey")),
    NoDump(Text<&IAF::m_ContinueExchangeID>("m_ContinueExchangeID", 4)),
    NoDump(CodeChar<&IAF::m_ContinueQueryType>(kAcctQueryType, "m_ContinueQueryType")),
    Long<&IAF::m_Grouptype>("m_Grouptype"),
};
// Positions in the table above, in the order of the dump: 14 is m_Grouptype, shown right after
// m_ViewType although it stands last in the table. 11, 12 and 13, the continuation fields, are
// absent. A descriptor inserted into the table shifts the later positions, so this list has to be
// renumbered with it.
inline constexpr uint8_t kInvAccountviewReqDump[] = {0, 1, 2, 14, 3, 4, 5, 6, 7, 8, 9, 10};
inline constexpr MessageLayout kInvAccountviewReqLayout{
    "TInvAccountviewReq", kInvAccountviewReqFields, kInvAccountviewReqDump, {}, true};
// Checks the total alone. Two exchanged descriptors of equal width still add up to 61, so the
// order of the table has to be kept by hand.
static_assert(FixedWireSize(kInvAccountviewReqFields) == 61);
// Adds no members of its own: callers set the public members that come from the fields struct, and
// the base class supplies packing, unpacking and dumping from the layout.
class TInvAccountviewReq final
    : public InPlaceMessageOf<InvAccountviewReqFields, kInvAccountviewReqLayout> {};

// ---- The cash statement ('A') -----------------------------------------------------------------

struct CashSettledTxnTypeValueFields {
    int32_t m_TxnType = -1;
    int64_t m_TxnValue = 0;
};
// A two-character code and an eight-byte value, 2 + 8 = 10 bytes. The value is marked NoDump, so a
// dumped row shows only its type.
inline constexpr FieldDesc kCashSettledTxnTypeValueFields[] = {
    Code<&CashSettledTxnTypeValueFields::m_TxnType>(kCashTxnType, 2, "m_TxnType"),
    NoDump(Int64<&CashSettledTxnTypeValueFields::m_TxnValue>("m_TxnValue")),
};
inline constexpr MessageLayout kCashSettledTxnTypeValueLayout{"TCashSettledTxnTypeValue",
                                                              kCashSettledTxnTypeValueFields};
static_assert(FixedWireSize(kCashSettledTxnTypeValueFields) == 10);
class TCashSettledTxnTypeValue final
    : public MessageOf<CashSettledTxnTypeValueFields, kCashSettledTxnTypeValueLayout> {};

struct PaymentFields {
    char m_ExchangeID[5]{};
    // The number of transaction rows under this payment; the class below names this member as its
    // row count.
    int16_t m_NoOfRecords = 0;
};
inline constexpr FieldDesc kPaymentFields[] = {
    Text<&PaymentFields::m_ExchangeID>("m_ExchangeID"),
    Short<&PaymentFields::m_NoOfRecords>("m_NoOfRecords"),
};
inline constexpr MessageLayout kPaymentLayout{"TPayment", kPaymentFields};
// A named variable because the class takes its address as a template argument, which a string
// literal cannot provide. Being inline, it has one address in the whole program, so TPayment is
// the same type in each source that includes this header.
inline constexpr std::string_view kPaymentRowLabel = "m_CashSettledTxnTypeValue";
// The head is 4 + 2 = 6 bytes and a row is 10, so a payment with three transaction types takes 6 +
// 30 = 36 bytes.
class TPayment final : public ListMessage<MessageOf<PaymentFields, kPaymentLayout>,
                                          TCashSettledTxnTypeValue, &PaymentFields::m_NoOfRecords,
                                          PackEntries::Held, true, 100, &kPaymentRowLabel> {};

struct ExchgWiseCashStmtFields {
    char m_ExchangeID[5]{};
    // An index into kCashStmtStlType, sent as four characters. The request's m_StlType uses
    // another table and one character, so an index from one must not be copied into the other.
    int32_t m_StlTypeForCashStmt = -1;
    int32_t m_SettlementNo = 0;
    int64_t m_Receivable = 0;
    int64_t m_Payable = 0;
    int64_t m_NetPayRecv = 0;
    int32_t m_SettlDate = 0;
};
using EWF = ExchgWiseCashStmtFields;
// 4 + 4 + 4 + 3 * 8 + 4 = 40 bytes. The three amounts and the date are marked NoDump, which leaves
// the exchange, the settlement type and the settlement number in the dump.
inline constexpr FieldDesc kExchgWiseCashStmtFields[] = {
    Text<&EWF::m_ExchangeID>("m_ExchangeID"),
    Code<&EWF::m_StlTypeForCashStmt>(kCashStmtStlType, 4, "m_StlTypeForCashStmt"),
    Long<&EWF::m_SettlementNo>("m_SettlementNo"),
    NoDump(Int64<&EWF::m_Receivable>("m_Receivable")),
    NoDump(Int64<&EWF::m_Payable>("m_Payable")),
    NoDump(Int64<&EWF::m_NetPayRecv>("m_NetPayRecv")),
    NoDump(Long<&EWF::m_SettlDate>("m_SettlDate")),
};
inline constexpr MessageLayout kExchgWiseCashStmtLayout{"TExchgWiseCashStmt",
                                                        kExchgWiseCashStmtFields};
static_assert(FixedWireSize(kExchgWiseCashStmtFields) == 40);
class TExchgWiseCashStmt final
    : public MessageOf<ExchgWiseCashStmtFields, kExchgWiseCashStmtLayout> {};

struct SectionStatusFields {
    // Held as the raw character and not as a table index, so it starts at 0 and is compared with a
    // letter.
    char m_SectionStatus = 0;  // 'D' settled; 'P' (or anything else) under way
    int64_t m_NetCash = 0;
    int16_t m_NoOfExchWiseSect = 0;
};
inline constexpr FieldDesc kSectionStatusFields[] = {
    Char<&SectionStatusFields::m_SectionStatus>("m_SectionStatus"),
    NoDump(Int64<&SectionStatusFields::m_NetCash>("m_NetCash")),
    Short<&SectionStatusFields::m_NoOfExchWiseSect>("m_NoOfExchWiseSect"),
};
inline constexpr MessageLayout kSectionStatusLayout{"TSectionStatus", kSectionStatusFields};
inline constexpr std::string_view kSectionRowLabel = "m_ExchgWiseCashStmt";
// The head is 1 + 8 + 2 = 11 bytes and each exchange row 40, so a section with two exchanges takes
// 91 bytes.
class TSectionStatus final
    : public ListMessage<MessageOf<SectionStatusFields, kSectionStatusLayout>, TExchgWiseCashStmt,
                         &SectionStatusFields::m_NoOfExchWiseSect, PackEntries::Held, true, 100,
                         &kSectionRowLabel> {};

// The head of the cash statement up to its two payment counts.
struct CashSettledFields {
    int32_t m_AcctQueryType = -1;
    int32_t m_ViewType = -1;
    // The index is one less than the number in the name: m_CashAmount[0] is m_CashAmount1 and
    // m_CashAmount[12] is m_CashAmount13.
    int64_t m_CashAmount[13]{};  // m_CashAmount1 .. m_CashAmount13
    int32_t m_PrevSYPDate = 0;
    int32_t m_CurrSYPDate = 0;
    // This count and the next belong to two lists of the same row class, so mixing them up would
    // still compile.
    int16_t m_CountToInv = 0;
    int16_t m_CountDeduct = 0;
    // Kept here with the head, but on the wire this count and the end mark come after both payment
    // lists. Their place in the body therefore moves with the length of those lists.
    int16_t m_CountOfSect = 0;
    char m_EndOfBlock = 0;
};

// The cash statement body: the head, the payments to the investor, the deductions, the section
// count and end mark, then the sections. Unpack reads through the bounded reader and fails
// (changing nothing) when a count runs past the body; a negative count reads as none.
class TCashSettled final : public TBaseMessage, public CashSettledFields {
public:
    TCashSettled();
    int Pack(MutableBytes out) const override;
    // A negative result means failure, and callers test for it before they use offset or the
    // contents.
    int Unpack(ConstBytes in, int* offset) override;
    // Both entry points take the same bounded path, so a failed read leaves the message as it was
    // whichever one is called.
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;

    // These accessors return references to the message's own vectors. They last no longer than the
    // message, and a later Add can move the elements, so a pointer to a row must not be kept
    // across one.
    const std::vector<TPayment>& PaymentToInv() const { return payments_; }
    const std::vector<TPayment>& PaymentDeduction() const { return deductions_; }
    const std::vector<TSectionStatus>& SectionStatus() const { return sections_; }
    const TSectionStatus* GetSectionStatus(int16_t index) const;
    // The row is taken by value and moved in, so std::move at the call saves copying its own rows.
    // Only the vector grows: m_CountToInv keeps its value, and likewise the other two Add methods
    // leave m_CountDeduct and m_CountOfSect alone.
    void AddPaymentToInv(TPayment p) { payments_.push_back(std::move(p)); }
    void AddPaymentDeduction(TPayment p) { deductions_.push_back(std::move(p)); }
    void AddSectionStatus(TSectionStatus s) { sections_.push_back(std::move(s)); }
    void DeleteAllEntries();

private:
    // Payments and deductions are both TPayment and carry no mark of their kind; the vector that
    // holds a row is what tells them apart.
    std::vector<TPayment> payments_;
    std::vector<TPayment> deductions_;
    std::vector<TSectionStatus> sections_;
};

// ---- The pay-in and pay-out statement ('I') --------------------------------------------------

struct PayInOutStockSummaryFields {
    char m_DisplaySymbol[13]{};
    char m_ExchgSymbol[13]{};
    int32_t m_Quantity = 0;
};
using PSF = PayInOutStockSummaryFields;
// 12 + 12 + 4 = 28 bytes, the two symbols travelling without their terminators.
inline constexpr FieldDesc kPayInOutStockSummaryFields[] = {
    Text<&PSF::m_DisplaySymbol>("m_DisplaySymbol"),
    Text<&PSF::m_ExchgSymbol>("m_ExchgSymbol"),
    Long<&PSF::m_Quantity>("m_Quantity"),
};
inline constexpr MessageLayout kPayInOutStockSummaryLayout{"TPayInOutStockSummary",
                                                           kPayInOutStockSummaryFields};
static_assert(FixedWireSize(kPayInOutStockSummaryFields) == 28);
class TPayInOutStockSummary final
    : public MessageOf<PayInOutStockSummaryFields, kPayInOutStockSummaryLayout> {};

struct DateWisePayInOutStockSummFields {
    int32_t m_SettlEndDate = 0;
    int32_t m_SettlNo = 0;
    int16_t m_NoOfStocks = 0;
};
using DPF = DateWisePayInOutStockSummFields;
// 4 + 4 + 2 = 10 bytes. m_SettlNo is on the wire but marked NoDump, so a dump identifies the row
// by its date.
inline constexpr FieldDesc kDateWisePayInOutStockSummFields[] = {
    Long<&DPF::m_SettlEndDate>("m_SettlEndDate"),
    NoDump(Long<&DPF::m_SettlNo>("m_SettlNo")),
    Short<&DPF::m_NoOfStocks>("m_NoOfStocks"),
};
inline constexpr MessageLayout kDateWisePayInOutStockSummLayout{"TDateWisePayInOutStockSumm",
                                                                kDateWisePayInOutStockSummFields};
inline constexpr std::string_view kStockSummaryRowLabel = "m_PayInOutStockSummaryRecord";
// The innermost list of the statement: 10 bytes of head and 28 for each stock, so a date with
// three stocks takes 10 + 84 = 94 bytes.
class TDateWisePayInOutStockSumm final
    : public ListMessage<
          MessageOf<DateWisePayInOutStockSummFields, kDateWisePayInOutStockSummLayout>,
          TPayInOutStockSummary, &DPF::m_NoOfStocks, PackEntries::Held, true, 100,
          &kStockSummaryRowLabel> {};

struct ExchgWiseCashOrStockPayInOutFields {
    char m_ExchangeID[5]{};
    // Counts dates and not stocks; each date carries its own m_NoOfStocks.
    int16_t m_NoOfDates = 0;
};
using XPF = ExchgWiseCashOrStockPayInOutFields;
inline constexpr FieldDesc kExchgWiseCashOrStockPayInOutFields[] = {
    Text<&XPF::m_ExchangeID>("m_ExchangeID"),
    Short<&XPF::m_NoOfDates>("m_NoOfDates"),
};
inline constexpr MessageLayout kExchgWiseCashOrStockPayInOutLayout{
    "TExchgWiseCashOrStockPayInOut", kExchgWiseCashOrStockPayInOutFields};
inline constexpr std::string_view kDateWiseRowLabel = "m_DateWisePayInOutStockSumm";
// A list whose rows are lists themselves, so its size is not the count times a constant. With one
// date of three stocks it takes 6 + 94 = 100 bytes.
class TExchgWiseCashOrStockPayInOut final
    : public ListMessage<
          MessageOf<ExchgWiseCashOrStockPayInOutFields, kExchgWiseCashOrStockPayInOutLayout>,
          TDateWisePayInOutStockSumm, &XPF::m_NoOfDates, PackEntries::Held, true, 100,
          &kDateWiseRowLabel> {};

struct PayInOutStkSummaryResponseFields {
    int32_t m_AcctQueryType = -1;
    int32_t m_ViewType = -1;
    // Counts the exchanges of this block. The number of stocks is the sum of the m_NoOfStocks of
    // the dates below them.
    int16_t m_Count = 0;
    char m_EndOfBlock = 0;  // 'N': another block follows
    char m_LastExchangeID[5]{};
    int32_t m_LastDate = 0;
    int32_t m_LastKey = 0;
};
using PRF = PayInOutStkSummaryResponseFields;
// 1 + 1 + 2 + 1 + 4 + 4 + 4 = 17 bytes. The count stands before the end mark here, whereas in the
// auction and stock replies it is the last field of the head, so one table cannot serve for the
// other.
inline constexpr FieldDesc kPayInOutStkSummaryResponseFields[] = {
    CodeChar<&PRF::m_AcctQueryType>(kAcctQueryType, "m_AcctQueryType"),
    CodeChar<&PRF::m_ViewType>(kViewType, "m_ViewType"),
    Short<&PRF::m_Count>("m_Count"),
    Char<&PRF::m_EndOfBlock>("m_EndOfBlock"),
    Text<&PRF::m_LastExchangeID>("m_LastExchangeID"),
    Long<&PRF::m_LastDate>("m_LastDate"),
    Long<&PRF::m_LastKey>("m_LastKey"),
};
inline constexpr MessageLayout kPayInOutStkSummaryResponseLayout{
    "TPayInOutStkSummaryResponse", kPayInOutStkSummaryResponseFields, {}, {}, true};
inline constexpr std::string_view kExchangeWiseRowLabel = "m_ExchgWiseCashOrStockPayInOut";
// Three levels of rows hang below this head: exchanges, dates and stocks. One exchange with one
// date of three stocks makes 17 + 100 = 117 bytes.
class TPayInOutStkSummaryResponse final
    : public ListMessage<
          MessageOf<PayInOutStkSummaryResponseFields, kPayInOutStkSummaryResponseLayout>,
          TExchgWiseCashOrStockPayInOut, &PRF::m_Count, PackEntries::Held, true, 100,
          &kExchangeWiseRowLabel> {};

// ---- The auction details ('L') ---------------------------------------------------------------

struct AuctionDetailsFields {
    char m_AucSymbol[13]{};
    char m_AucCode[13]{};
    char m_AucExchangeID[5]{};
    int32_t m_AucSettlementNo = 0;
    int32_t m_AucSettlementDate = 0;
    int32_t m_AucExtra = 0;
    int32_t m_AucBS = 0;
    int32_t m_AucSS = 0;
    int32_t m_AucDate = 0;  // also the continuation key
};
using ADF = AuctionDetailsFields;
// All nine descriptors are marked NoDump, so a dump shows none of an auction's values. They still
// take their place on the wire: 12 + 12 + 4 + 6 * 4 = 52 bytes.
inline constexpr FieldDesc kAuctionDetailsFields[] = {
    NoDump(Text<&ADF::m_AucSymbol>("m_AucSymbol")),
    NoDump(Text<&ADF::m_AucCode>("m_AucCode")),
    NoDump(Text<&ADF::m_AucExchangeID>("m_AucExchangeID")),
    NoDump(Long<&ADF::m_AucSettlementNo>("m_AucSettlementNo")),
    NoDump(Long<&ADF::m_AucSettlementDate>("m_AucSettlementDate")),
    NoDump(Long<&ADF::m_AucExtra>("m_AucExtra")),
    NoDump(Long<&ADF::m_AucBS>("m_AucBS")),
    NoDump(Long<&ADF::m_AucSS>("m_AucSS")),
    NoDump(Long<&ADF::m_AucDate>("m_AucDate")),
};
inline constexpr MessageLayout kAuctionDetailsLayout{"TAuctionDetails", kAuctionDetailsFields};
static_assert(FixedWireSize(kAuctionDetailsFields) == 52);
class TAuctionDetails final : public InPlaceMessageOf<AuctionDetailsFields, kAuctionDetailsLayout> {
};

struct AuctionDetRespFields {
    int32_t m_AcctQueryType = -1;
    int32_t m_ViewType = -1;
    char m_EndOfBlock = 0;  // 'N': another block follows
    int32_t m_LastMktInstrNo = 0;
    int16_t m_CountOfAuctionDet = 0;
};
using ARF = AuctionDetRespFields;
// 1 + 1 + 1 + 4 + 2 = 9 bytes, with the row count last, directly before the rows it counts.
inline constexpr FieldDesc kAuctionDetRespFields[] = {
    CodeChar<&ARF::m_AcctQueryType>(kAcctQueryType, "m_AcctQueryType"),
    CodeChar<&ARF::m_ViewType>(kViewType, "m_ViewType"),
    Char<&ARF::m_EndOfBlock>("m_EndOfBlock"),
    Long<&ARF::m_LastMktInstrNo>("m_LastMktInstrNo"),
    Short<&ARF::m_CountOfAuctionDet>("m_CountOfAuctionDet"),
};
inline constexpr MessageLayout kAuctionDetRespLayout{
    "TAuctionDetResp", kAuctionDetRespFields, {}, {}, true};
static_assert(FixedWireSize(kAuctionDetRespFields) == 9);
// With 9 bytes of head and 52 a row, ten auctions take 529 bytes. No row label is passed, so the
// template's default applies.
class TAuctionDetResp final
    : public ListMessage<InPlaceMessageOf<AuctionDetRespFields, kAuctionDetRespLayout>,
                         TAuctionDetails, &ARF::m_CountOfAuctionDet, PackEntries::Held, true, 100> {
};

// ---- The stock statement ('C', and 'M' with auctions)
// --------------------------------------------

struct StkStmtExchgWiseFields {
    char m_ExchangeID[5]{};
    int32_t m_BalCurrStlBought = 0;
    int32_t m_BalCurrStlSold = 0;
    int32_t m_BalCurrStlShortSold = 0;
    int32_t m_LmtNetAvailOrBlkCurrStl = 0;
    int32_t m_LmtMaxAvailForSale = 0;
};
using SXF = StkStmtExchgWiseFields;
// 4 + 5 * 4 = 24 bytes. The five quantities have the same width, so the size assertion would not
// notice two of them exchanged.
inline constexpr FieldDesc kStkStmtExchgWiseFields[] = {
    Text<&SXF::m_ExchangeID>("m_ExchangeID"),
    Long<&SXF::m_BalCurrStlBought>("m_BalCurrStlBought"),
    Long<&SXF::m_BalCurrStlSold>("m_BalCurrStlSold"),
    Long<&SXF::m_BalCurrStlShortSold>("m_BalCurrStlShortSold"),
    Long<&SXF::m_LmtNetAvailOrBlkCurrStl>("m_LmtNetAvailOrBlkCurrStl"),
    Long<&SXF::m_LmtMaxAvailForSale>("m_LmtMaxAvailForSale"),
};
inline constexpr MessageLayout kStkStmtExchgWiseLayout{"TStkStmtExchgWise",
                                                       kStkStmtExchgWiseFields};
static_assert(FixedWireSize(kStkStmtExchgWiseFields) == 24);
class TStkStmtExchgWise final
    : public InPlaceMessageOf<StkStmtExchgWiseFields, kStkStmtExchgWiseLayout> {};

struct StockStmtFields {
    char m_Symbol[13]{};
    char m_Group[61]{};
    char m_UsrDPAcctNo[17]{};
    int32_t m_BalPOA = 0;
    int32_t m_BalMrgn = 0;
    int32_t m_DPQty = 0;
    int32_t m_BalUnderStlBought = 0;
    int32_t m_BalUnderStlSold = 0;
    int32_t m_BalUnderStlShortSold = 0;
    int32_t m_BalNetQty = 0;
    // The one eight-byte value in this row; the quantities around it are four bytes each.
    int64_t m_MktValue = 0;
    int32_t m_LmtNetAvailOrBlkUnderStl = 0;
    int32_t m_LmtFreeStkPOA = 0;
    int32_t m_LmtFreeStkMrgn = 0;
    // An index into kOrderCollectFlag and not a plain flag. Unset it is -1, which C++ takes as
    // true, so it must not be tested as a boolean.
    int32_t m_shortsellflag = -1;
    int16_t m_NoOfRecords = 0;
};
using STS = StockStmtFields;
// The texts take 12 + 60 + 16 = 88 bytes, the seven quantities up to m_BalNetQty 28, the value 8,
// the three limits 12, the flag 1 and the count 2, which makes 139.
inline constexpr FieldDesc kStockStmtFields[] = {
    Text<&STS::m_Symbol>("m_Symbol"),
    Text<&STS::m_Group>("m_Group"),
    Text<&STS::m_UsrDPAcctNo>("m_UsrDPAcctNo"),
    Long<&STS::m_BalPOA>("m_BalPOA"),
    Long<&STS::m_BalMrgn>("m_BalMrgn"),
    Long<&STS::m_DPQty>("m_DPQty"),
    Long<&STS::m_BalUnderStlBought>("m_BalUnderStlBought"),
    Long<&STS::m_BalUnderStlSold>("m_BalUnderStlSold"),
    Long<&STS::m_BalUnderStlShortSold>("m_BalUnderStlShortSold"),
    Long<&STS::m_BalNetQty>("m_BalNetQty"),
    NoDump(Int64<&STS::m_MktValue>("m_MktValue")),
    Long<&STS::m_LmtNetAvailOrBlkUnderStl>("m_LmtNetAvailOrBlkUnderStl"),
    Long<&STS::m_LmtFreeStkPOA>("m_LmtFreeStkPOA"),
    Long<&STS::m_LmtFreeStkMrgn>("m_LmtFreeStkMrgn"),
    CodeChar<&STS::m_shortsellflag>(kOrderCollectFlag, "m_shortsellflag"),
    Short<&STS::m_NoOfRecords>("m_NoOfRecords"),
};
inline constexpr MessageLayout kStockStmtLayout{"TStockStmt", kStockStmtFields, {}, {}, true};
static_assert(FixedWireSize(kStockStmtFields) == 139);
inline constexpr std::string_view kStkStmtExchgWiseLabel = "m_StkStmtExchgWise";
// The per-exchange figures follow the stock they belong to: a stock held on two exchanges takes
// 139 + 2 * 24 = 187 bytes.
class TStockStmt final : public ListMessage<InPlaceMessageOf<StockStmtFields, kStockStmtLayout>,
                                            TStkStmtExchgWise, &STS::m_NoOfRecords,
                                            PackEntries::Held, true, 100, &kStkStmtExchgWiseLabel> {
};

struct StockStmtResponseFields {
    int32_t m_AcctQueryType = -1;
    int32_t m_ViewType = -1;
    char m_EndOfBlock = 0;  // 'N': another block follows
    // The request has a member of the same name and size, so the 12 characters fit there without
    // being cut.
    char m_LastINSTrdCodeKey[13]{};
    int16_t m_Count = 0;
};
using SRF = StockStmtResponseFields;
// 1 + 1 + 1 + 12 + 2 = 17 bytes, with the count of stocks last.
inline constexpr FieldDesc kStockStmtResponseFields[] = {
    CodeChar<&SRF::m_AcctQueryType>(kAcctQueryType, "m_AcctQueryType"),
    CodeChar<&SRF::m_ViewType>(kViewType, "m_ViewType"),
    Char<&SRF::m_EndOfBlock>("m_EndOfBlock"),
    Text<&SRF::m_LastINSTrdCodeKey>("m_LastINSTrdCodeKey"),
    Short<&SRF::m_Count>("m_Count"),
};
inline constexpr MessageLayout kStockStmtResponseLayout{
    "TStockStmtResponse", kStockStmtResponseFields, {}, {}, true};
inline constexpr std::string_view kStockStmtRecordLabel = "m_StockStmtRecord";
// A reply with one stock on two exchanges takes 17 + 187 = 204 bytes. Stocks on different numbers
// of exchanges differ in size, so the start of a later stock is known only once those before it
// have been read.
class TStockStmtResponse final
    : public ListMessage<InPlaceMessageOf<StockStmtResponseFields, kStockStmtResponseLayout>,
                         TStockStmt, &SRF::m_Count, PackEntries::Held, true, 100,
                         &kStockStmtRecordLabel> {};

// One section of the stock and auction reply: stocks for section 'C', auction details for 'L',
// and for any other section only its identifier and count.
class TSectionRcvd final : public TBaseMessage {
public:
    // Decides what follows the count on the wire, a choice a fixed field table cannot express. It
    // starts at -1 like the code members of the structs above.
    int32_t m_SectionID = -1;
    // One count for either kind of row; which vector it refers to depends on m_SectionID.
    int16_t m_NoOfSectCol = 0;

    TSectionRcvd();
    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
    // The size has to be worked out for each section: an auction row is 52 bytes, but a stock row
    // is 139 plus 24 for each of its exchanges.
    size_t PackedSize() const;

    const std::vector<TStockStmt>& StockStmtRecord() const { return stocks_; }
    const std::vector<TAuctionDetails>& AuctionDetails() const { return auctions_; }
    // Neither Add method touches m_SectionID or m_NoOfSectCol, so adding a stock does not by
    // itself make this a stock section.
    void AddStockStmtRecord(TStockStmt s) { stocks_.push_back(std::move(s)); }
    void AddAuctionDetails(TAuctionDetails a) { auctions_.push_back(std::move(a)); }

private:
    std::vector<TStockStmt> stocks_;
    std::vector<TAuctionDetails> auctions_;
};

struct StockAndAuctionDetRespFields {
    int32_t m_AcctQueryType = -1;
    int32_t m_ViewType = -1;
    char m_EndOfBlock = 0;  // 'N': another block follows
    // Uses the same code table as m_AcctQueryType. It starts at -1 because 0 is the entry of the
    // cash statement and would name a section.
    int32_t m_LastSectionRcvd = -1;
    int32_t m_LastMktInstrNo = 0;
    char m_LastINSCode[13]{};
    int16_t m_NoOfSections = 0;
};
using SAF = StockAndAuctionDetRespFields;
// 1 + 1 + 1 + 1 + 4 + 12 + 2 = 22 bytes of head before the first section.
inline constexpr FieldDesc kStockAndAuctionDetRespFields[] = {
    CodeChar<&SAF::m_AcctQueryType>(kAcctQueryType, "m_AcctQueryType"),
    CodeChar<&SAF::m_ViewType>(kViewType, "m_ViewType"),
    Char<&SAF::m_EndOfBlock>("m_EndOfBlock"),
    CodeChar<&SAF::m_LastSectionRcvd>(kAcctQueryType, "m_LastSectionRcvd"),
    Long<&SAF::m_LastMktInstrNo>("m_LastMktInstrNo"),
    Text<&SAF::m_LastINSCode>("m_LastINSCode"),
    Short<&SAF::m_NoOfSections>("m_NoOfSections"),
};
inline constexpr MessageLayout kStockAndAuctionDetRespLayout{
    "TStockAndAuctionDetResp", kStockAndAuctionDetRespFields, {}, {}, true};
inline constexpr std::string_view kSectionRcvdLabel = "m_SectionRcvd";
// TSectionRcvd derives straight from TBaseMessage and has no field table, yet serves as a row
// class here, since it offers the same Pack, Unpack and Dump as the table-driven rows.
class TStockAndAuctionDetResp final
    : public ListMessage<
          InPlaceMessageOf<StockAndAuctionDetRespFields, kStockAndAuctionDetRespLayout>,
          TSectionRcvd, &SAF::m_NoOfSections, PackEntries::Held, true, 100, &kSectionRcvdLabel> {};

// ---- The fund and depository holdings ('O') ----------------------------------------------------

struct MfDpRecFields {
    char m_ExchUniqSymbol[13]{};
    // Belongs with m_SchemeName: one descriptor binds both members, so the length and the text
    // have to be set together.
    int16_t m_SchemeNameLength = 0;
    char m_SchemeName[101]{};  // at most 100 characters are held
    int64_t m_MfBenQty = 0;
    int64_t m_MfPoaQty = 0;
    int64_t m_MfNonPoaQty = 0;
    int64_t m_MfTotalQty = 0;
    int32_t m_Nav = 0;
    int32_t m_NavDate = 0;
    int64_t m_MfHoldingValue = 0;
    int32_t m_MktInstrNo = 0;
};
using MDF = MfDpRecFields;
// The scheme name varies in length, so the record has no fixed size to assert. The fields other
// than the counted name come to 12 + 4 * 8 + 4 + 4 + 8 + 4 = 64 bytes.
inline constexpr FieldDesc kMfDpRecFields[] = {
    Text<&MDF::m_ExchUniqSymbol>("m_ExchUniqSymbol"),
    NoDump(CountedText<&MDF::m_SchemeNameLength, &MDF::m_SchemeName>("m_SchemeName")),
    NoDump(Int64<&MDF::m_MfBenQty>("m_MfBenQty")),
    NoDump(Int64<&MDF::m_MfPoaQty>("m_MfPoaQty")),
    NoDump(Int64<&MDF::m_MfNonPoaQty>("m_MfNonPoaQty")),
    NoDump(Int64<&MDF::m_MfTotalQty>("m_MfTotalQty")),
    Long<&MDF::m_Nav>("m_Nav"),
    Long<&MDF::m_NavDate>("m_NavDate"),
    NoDump(Int64<&MDF::m_MfHoldingValue>("m_MfHoldingValue")),
    Long<&MDF::m_MktInstrNo>("m_MktInstrNo"),
};
inline constexpr MessageLayout kMfDpRecLayout{"TMfDpRec", kMfDpRecFields};
class TMfDpRec final : public InPlaceMessageOf<MfDpRecFields, kMfDpRecLayout> {};

struct MfDpHoldingRespFields {
    int32_t m_AcctQueryType = -1;
    int16_t m_Count = 0;
    char m_EndOfBlock = 0;  // 'N': another block follows
};
using MHF = MfDpHoldingRespFields;
// 1 + 2 + 1 = 4 bytes. Unlike the other replies that carry an account query type, this one has no
// view type.
inline constexpr FieldDesc kMfDpHoldingRespFields[] = {
    NoDump(CodeChar<&MHF::m_AcctQueryType>(kAcctQueryType, "m_AcctQueryType")),
    Short<&MHF::m_Count>("m_Count"),
    Char<&MHF::m_EndOfBlock>("m_EndOfBlock"),
};
inline constexpr MessageLayout kMfDpHoldingRespLayout{
    "TMfDpHoldingResp", kMfDpHoldingRespFields, {}, {}, true};
// Each holding is as long as its scheme name makes it, so the rows can be read only one after the
// other and not by position.
class TMfDpHoldingResp final
    : public ListMessage<InPlaceMessageOf<MfDpHoldingRespFields, kMfDpHoldingRespLayout>, TMfDpRec,
                         &MHF::m_Count, PackEntries::Held, false, 100> {};

// ---- The margin statement ('B') ------------------------------------------------------------

struct TrdSegmentMarginFields {
    int32_t m_product = -1;
    // The two flags are raw characters and not table indexes, so unset they are 0 and not -1.
    char m_IntraDayFlag = 0;
    char m_DlvyCarryFwdFlag = 0;
    int64_t m_IntraDayLimit = 0;
    int64_t m_DlvyCarryFwdLimit = 0;
    int64_t m_Gains = 0;
    int64_t m_Losses = 0;
    int64_t m_MarginHeld = 0;
};
using TSF = TrdSegmentMarginFields;
// 2 + 1 + 1 + 5 * 8 = 44 bytes. The limits, gains, losses and margin are marked NoDump, so a dump
// shows the product and its two flags.
inline constexpr FieldDesc kTrdSegmentMarginFields[] = {
    Labelled(Code<&TSF::m_product>(kProduct, 2, "m_product"), " m_product-"),
    Char<&TSF::m_IntraDayFlag>("m_IntraDayFlag"),
    Char<&TSF::m_DlvyCarryFwdFlag>("m_DlvyCarryFwdFlag"),
    NoDump(Int64<&TSF::m_IntraDayLimit>("m_IntraDayLimit")),
    NoDump(Int64<&TSF::m_DlvyCarryFwdLimit>("m_DlvyCarryFwdLimit")),
    NoDump(Int64<&TSF::m_Gains>("m_Gains")),
    NoDump(Int64<&TSF::m_Losses>("m_Losses")),
    NoDump(Int64<&TSF::m_MarginHeld>("m_MarginHeld")),
};
inline constexpr MessageLayout kTrdSegmentMarginLayout{"TTrdSegmentMargin",
                                                       kTrdSegmentMarginFields};
static_assert(FixedWireSize(kTrdSegmentMarginFields) == 44);
class TTrdSegmentMargin final : public MessageOf<TrdSegmentMarginFields, kTrdSegmentMarginLayout> {
};

struct MarginStmtFields {
    int64_t m_ClosingBalance = 0;
    int64_t m_OtherBalance = 0;
    int64_t m_EquitySalesProceeds = 0;
    int64_t m_OptionPremiumReceived = 0;
    int64_t m_StockSale = 0;
    int64_t m_Credits = 0;
    int64_t m_CreditAgainstStk = 0;
    int64_t m_MarginFundingAgainststock = 0;
    int64_t m_EquityPurchase = 0;
    int64_t m_OptionPremiumsPaid = 0;
    int64_t m_MTMNotationalLosses = 0;
    int16_t m_NoofRecs = 0;
};
using MSF = MarginStmtFields;
// Eleven amounts of eight bytes and the two-byte count make 90. The amounts are all marked NoDump,
// which leaves the count as the one field of this head in a dump.
inline constexpr FieldDesc kMarginStmtFields[] = {
    NoDump(Int64<&MSF::m_ClosingBalance>("m_ClosingBalance")),
    NoDump(Int64<&MSF::m_OtherBalance>("m_OtherBalance")),
    NoDump(Int64<&MSF::m_EquitySalesProceeds>("m_EquitySalesProceeds")),
    NoDump(Int64<&MSF::m_OptionPremiumReceived>("m_OptionPremiumReceived")),
    NoDump(Int64<&MSF::m_StockSale>("m_StockSale")),
    NoDump(Int64<&MSF::m_Credits>("m_Credits")),
    NoDump(Int64<&MSF::m_CreditAgainstStk>("m_CreditAgainstStk")),
    NoDump(Int64<&MSF::m_MarginFundingAgainststock>("m_MarginFundingAgainststock")),
    NoDump(Int64<&MSF::m_EquityPurchase>("m_EquityPurchase")),
    NoDump(Int64<&MSF::m_OptionPremiumsPaid>("m_OptionPremiumsPaid")),
    NoDump(Int64<&MSF::m_MTMNotationalLosses>("m_MTMNotationalLosses")),
    Short<&MSF::m_NoofRecs>("m_NoofRecs"),
};
inline constexpr MessageLayout kMarginStmtLayout{"TMarginStmt", kMarginStmtFields};
static_assert(FixedWireSize(kMarginStmtFields) == 90);
// A statement with three segments takes 90 + 3 * 44 = 222 bytes.
class TMarginStmt final
    : public ListMessage<MessageOf<MarginStmtFields, kMarginStmtLayout>, TTrdSegmentMargin,
                         &MarginStmtFields::m_NoofRecs, PackEntries::Held, false, 100> {};

struct MarginStatementResponseFields {
    int32_t m_AcctQueryType = -1;
    int32_t m_ViewType = -1;
    int16_t m_Count = 0;
};
using MRF = MarginStatementResponseFields;
// 1 + 1 + 2 = 4 bytes. This head has neither an end mark nor a last key, so nothing in it tells of
// a further block.
inline constexpr FieldDesc kMarginStatementResponseFields[] = {
    CodeChar<&MRF::m_AcctQueryType>(kAcctQueryType, "m_AcctQueryType"),
    CodeChar<&MRF::m_ViewType>(kViewType, "m_ViewType"),
    Short<&MRF::m_Count>("m_Count"),
};
inline constexpr MessageLayout kMarginStatementResponseLayout{
    "TMarginStatementResponse", kMarginStatementResponseFields, {}, {}, true};
inline constexpr std::string_view kMarginStmtRowLabel = "m_MarginStmt";
// The count is of whole statements, each with its own segments; one statement with three segments
// makes 4 + 222 = 226 bytes.
class TMarginStatementResponse final
    : public ListMessage<MessageOf<MarginStatementResponseFields, kMarginStatementResponseLayout>,
                         TMarginStmt, &MarginStatementResponseFields::m_Count, PackEntries::Held,
                         true, 100, &kMarginStmtRowLabel> {};

// ---- The transfer requests --------------------------------------------------------------------

struct CashTransferReqFields {
    char m_ClientID[13]{};
    char m_CurrencyCode[4]{};
    // An index into kCashTransferType, sent as one character; -1 until the caller sets it.
    int32_t m_TransactionType = -1;
    char m_InvBankAccNo[21]{};
    char m_BrokerBankAccNo[21]{};
    char m_BankID[31]{};
    char m_favourof[61]{};
    char m_ClearFlag = 0;
    int32_t m_Date = 0;
    int64_t m_Amount = 0;
    int32_t m_CashInstType = -1;
    char m_CashRefID[31]{};
    char m_CashSourceID[31]{};
    char m_BranchName[61]{};
    char m_TxnReferenceNo[15]{};
    // The response code and message are part of the request's own layout. They take their 4 + 199
    // bytes even when they are still zero and empty, so the length is always 502.
    int32_t m_RspCode = 0;
    char m_RspMessage[200]{};
    int32_t m_Grouptype = 0;
};
using CTF = CashTransferReqFields;
// 12 + 3 + 1 + 20 + 20 + 30 + 60 + 1 + 4 + 8 + 2 + 30 + 30 + 60 + 14 + 4 + 199 + 4 = 502 bytes.
// The amount is the one field marked NoDump.
inline constexpr FieldDesc kCashTransferReqFields[] = {
    Text<&CTF::m_ClientID>("m_ClientID"),
    Text<&CTF::m_CurrencyCode>("m_CurrencyCode"),
    CodeChar<&CTF::m_TransactionType>(kCashTransferType, "m_TransactionType"),
    Text<&CTF::m_InvBankAccNo>("m_InvBankAccNo"),
    Text<&CTF::m_BrokerBankAccNo>("m_BrokerBankAccNo"),
    Text<&CTF::m_BankID>("m_BankID"),
    Text<&CTF::m_favourof>("m_favourof"),
    Char<&CTF::m_ClearFlag>("m_ClearFlag"),
    Long<&CTF::m_Date>("m_Date"),
    NoDump(Int64<&CTF::m_Amount>("m_Amount")),
    Code<&CTF::m_CashInstType>(kDdChCo, 2, "m_CashInstType"),
    Text<&CTF::m_CashRefID>("m_CashRefID"),
    Text<&CTF::m_CashSourceID>("m_CashSourceID"),
    Text<&CTF::m_BranchName>("m_BranchName"),
    Text<&CTF::m_TxnReferenceNo>("m_TxnReferenceNo"),
    Long<&CTF::m_RspCode>("m_RspCode"),
    Text<&CTF::m_RspMessage>("m_RspMessage", 199),
    Long<&CTF::m_Grouptype>("m_Grouptype"),
};
inline constexpr MessageLayout kCashTransferReqLayout{"TCashTransferReq", kCashTransferReqFields};
static_assert(FixedWireSize(kCashTransferReqFields) == 502);
class TCashTransferReq final : public MessageOf<CashTransferReqFields, kCashTransferReqLayout> {};

struct StockTransferReqFields {
    char m_ClientID[13]{};
    // Shares its name with the cash request's member but indexes kStockTransferType, whose codes
    // are sent as nine characters, so the two must not be exchanged.
    int32_t m_TransactionType = -1;
    char m_InvDPAccNo[17]{};
    char m_BrokerDPAccNo[17]{};
    char m_DPID[9]{};
    char m_TradingCode[13]{};
    int32_t m_Quantity = 0;
    int32_t m_RspCode = 0;
    char m_RspMessage[200]{};
    int32_t m_GroupNo = 0;
};
using STF = StockTransferReqFields;
// 12 + 9 + 16 + 16 + 8 + 12 + 4 + 4 + 199 + 4 = 284 bytes. The investor's and the broker's account
// have the same width, so the assertion below would not notice them exchanged.
inline constexpr FieldDesc kStockTransferReqFields[] = {
    Text<&STF::m_ClientID>("m_ClientID"),
    Code<&STF::m_TransactionType>(kStockTransferType, 9, "m_TransactionType"),
    Text<&STF::m_InvDPAccNo>("m_InvDPAccNo"),
    Text<&STF::m_BrokerDPAccNo>("m_BrokerDPAccNo"),
    Text<&STF::m_DPID>("m_DPID"),
    Text<&STF::m_TradingCode>("m_TradingCode"),
    Long<&STF::m_Quantity>("m_Quantity"),
    Long<&STF::m_RspCode>("m_RspCode"),
    Text<&STF::m_RspMessage>("m_RspMessage", 199),
    NoDump(Long<&STF::m_GroupNo>("m_GroupNo")),
};
inline constexpr MessageLayout kStockTransferReqLayout{"TstockTransferReq",
                                                       kStockTransferReqFields};
static_assert(FixedWireSize(kStockTransferReqFields) == 284);
class TstockTransferReq final : public MessageOf<StockTransferReqFields, kStockTransferReqLayout> {
};

struct MrgGrpTfrReqFields {
    int64_t m_Amount = 0;
    int32_t m_FromGroupNo = 0;
    int32_t m_ToGroupNo = 0;
};
// 8 + 4 + 4 = 16 bytes. The source group comes before the target; exchanging these two would keep
// the size and turn the transfer round.
inline constexpr FieldDesc kMrgGrpTfrReqFields[] = {
    NoDump(Int64<&MrgGrpTfrReqFields::m_Amount>("m_Amount")),
    Long<&MrgGrpTfrReqFields::m_FromGroupNo>("m_FromGroupNo"),
    Long<&MrgGrpTfrReqFields::m_ToGroupNo>("m_ToGroupNo"),
};
inline constexpr MessageLayout kMrgGrpTfrReqLayout{"TMrgGrpTfrReq", kMrgGrpTfrReqFields};
static_assert(FixedWireSize(kMrgGrpTfrReqFields) == 16);
class TMrgGrpTfrReq final : public InPlaceMessageOf<MrgGrpTfrReqFields, kMrgGrpTfrReqLayout> {};

// ---- The balance and holding queries -------------------------------------------------------

struct StockQueryRequestFields {
    char m_INSCode[13]{};
    // A group number of -1 therefore travels as a 32-bit -1 and not as 65,535.
    int32_t m_Grouptype = 0;  // a 16-bit group number, sent sign-extended
};
inline constexpr FieldDesc kStockQueryRequestFields[] = {
    Text<&StockQueryRequestFields::m_INSCode>("m_INSCode"),
    Long<&StockQueryRequestFields::m_Grouptype>("m_Grouptype"),
};
inline constexpr MessageLayout kStockQueryRequestLayout{"TStockQueryRequest",
                                                        kStockQueryRequestFields};
static_assert(FixedWireSize(kStockQueryRequestFields) == 16);
class TStockQueryRequest final
    : public MessageOf<StockQueryRequestFields, kStockQueryRequestLayout> {};

struct CashQueryResponseFields {
    int64_t m_OpeningClearedCash = 0;
    int64_t m_InwardCash = 0;
    int64_t m_WithdrawnCash = 0;
    int64_t m_CashExceptions = 0;
    int64_t m_NetBlockedCash = 0;
    int64_t m_FreeCashAvailable = 0;
};
using CQF = CashQueryResponseFields;
// Six amounts of eight bytes make 48. All are marked NoDump, so the dump of a balance reply shows
// no amount.
inline constexpr FieldDesc kCashQueryResponseFields[] = {
    NoDump(Int64<&CQF::m_OpeningClearedCash>("m_OpeningClearedCash")),
    NoDump(Int64<&CQF::m_InwardCash>("m_InwardCash")),
    NoDump(Int64<&CQF::m_WithdrawnCash>("m_WithdrawnCash")),
    NoDump(Int64<&CQF::m_CashExceptions>("m_CashExceptions")),
    NoDump(Int64<&CQF::m_NetBlockedCash>("m_NetBlockedCash")),
    NoDump(Int64<&CQF::m_FreeCashAvailable>("m_FreeCashAvailable")),
};
inline constexpr MessageLayout kCashQueryResponseLayout{"TCashQueryResponse",
                                                        kCashQueryResponseFields};
static_assert(FixedWireSize(kCashQueryResponseFields) == 48);
class TCashQueryResponse final
    : public MessageOf<CashQueryResponseFields, kCashQueryResponseLayout> {};

struct DPAccRespFields {
    char m_DPNumber[9]{};
    char m_InvDPAccNO[17]{};
    char m_BenDPAccNO[17]{};
    int32_t m_DPAccountType = -1;  // 0 "NRML", 1 "POAT", 2 "NONE" (and any other code)
};
// 8 + 16 + 16 + 4 = 44 bytes. The account type is held as a number but travels as a four-character
// code such as "NRML".
inline constexpr FieldDesc kDPAccRespFields[] = {
    Text<&DPAccRespFields::m_DPNumber>("m_DPNumber"),
    Text<&DPAccRespFields::m_InvDPAccNO>("m_InvDPAccNO"),
    Text<&DPAccRespFields::m_BenDPAccNO>("m_BenDPAccNO"),
    Code<&DPAccRespFields::m_DPAccountType>(kDPAccountType, 4, "m_DPAccountType"),
};
inline constexpr MessageLayout kDPAccRespLayout{"TDPAccResp", kDPAccRespFields};
static_assert(FixedWireSize(kDPAccRespFields) == 44);
class TDPAccResp final : public MessageOf<DPAccRespFields, kDPAccRespLayout> {};

struct StockInfoRespFields {
    char m_INSCode[13]{};
    int32_t m_POAOPeningQty = 0;
    int32_t m_InwardTransfer = 0;
    int32_t m_OutwardTrnsORWithDrawals = 0;
    int32_t m_AvlWithDrawPOA = 0;
    int32_t m_BlockForSalePOA = 0;
    int32_t m_PoolOpeningQty = 0;
    int32_t m_PoolInwardTrans = 0;
    int32_t m_PoolOutwardTrnsORWithDrawals = 0;
    int32_t m_AvlWithDrawBEN = 0;
    int32_t m_BlockForSaleBEN = 0;
};
using SIF = StockInfoRespFields;
// 12 + 10 * 4 = 52 bytes. The ten quantities are of equal width, so their order in this table is
// what keeps one from being read as another.
inline constexpr FieldDesc kStockInfoRespFields[] = {
    Text<&SIF::m_INSCode>("m_INSCode"),
    Long<&SIF::m_POAOPeningQty>("m_POAOPeningQty"),
    Long<&SIF::m_InwardTransfer>("m_InwardTransfer"),
    Long<&SIF::m_OutwardTrnsORWithDrawals>("m_OutwardTrnsORWithDrawals"),
    Long<&SIF::m_AvlWithDrawPOA>("m_AvlWithDrawPOA"),
    Long<&SIF::m_BlockForSalePOA>("m_BlockForSalePOA"),
    Long<&SIF::m_PoolOpeningQty>("m_PoolOpeningQty"),
    Long<&SIF::m_PoolInwardTrans>("m_PoolInwardTrans"),
    Long<&SIF::m_PoolOutwardTrnsORWithDrawals>("m_PoolOutwardTrnsORWithDrawals"),
    Long<&SIF::m_AvlWithDrawBEN>("m_AvlWithDrawBEN"),
    Long<&SIF::m_BlockForSaleBEN>("m_BlockForSaleBEN"),
};
inline constexpr MessageLayout kStockInfoRespLayout{"TStockInfoResp", kStockInfoRespFields};
static_assert(FixedWireSize(kStockInfoRespFields) == 52);
class TStockInfoResp final : public MessageOf<StockInfoRespFields, kStockInfoRespLayout> {};

struct StockQueryResponseFields {
    // Two counts for two separate lists: this one for the accounts, m_NoOfRecords for the holdings
    // of this page.
    int16_t m_AccCount = 0;
    int16_t m_NoOfRecords = 0;
    // The sense is the reverse of m_EndOfBlock in the paged statements: there 'N' announces more,
    // here 'Y' does. Code shared between the two must not test for the same letter.
    char m_RecordsMoreAvl = 0;  // 'Y': another page follows
};

// The holding reply: the depository accounts, then the holdings of this page. Unpack fails
// (changing nothing) when a count runs past the body; a negative count reads as none.
class TStockQueryResponse final : public TBaseMessage, public StockQueryResponseFields {
public:
    TStockQueryResponse();
    int Pack(MutableBytes out) const override;
    // UnpackInPlace is not overridden here as it is in TCashSettled, so a call to it gets the
    // behaviour of TBaseMessage.
    int Unpack(ConstBytes in, int* offset) override;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;

    const std::vector<TDPAccResp>& DPAccountRec() const { return accounts_; }
    const std::vector<TStockInfoResp>& StocksInfoRec() const { return stocks_; }
    // Both Add methods only append to their vector; m_AccCount and m_NoOfRecords keep their
    // values.
    void AddDPAccountRec(TDPAccResp a) { accounts_.push_back(std::move(a)); }
    void AddStocksInfoRec(TStockInfoResp s) { stocks_.push_back(std::move(s)); }
    void DeleteAllEntries();

private:
    // Rows of fixed size on the wire, 44 bytes an account and 52 a holding: two accounts and five
    // holdings take 88 + 260 = 348 bytes besides the head.
    std::vector<TDPAccResp> accounts_;
    std::vector<TStockInfoResp> stocks_;
};

}  // namespace pelk::common::accounts
