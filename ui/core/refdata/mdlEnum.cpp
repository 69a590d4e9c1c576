/*
 * Fills the tables that translate between the codes and the display names of order, market and
 * fund terms. A code and its name belong together only by sharing a slot number: the code "4" of
 * InstrumentType sits in slot 1, whose name is "FUTSTK". Search() turns a text into its slot and
 * Slot() turns a slot into its text. The Init functions write into the one set of tables behind
 * Tables(), codes and names separately, so a table that has both needs both calls before it can
 * translate.
 */
#include "core/refdata/mdlEnum.h"

#include <limits>
#include <utility>

#include "core/refdata/MarketDisplayNames.h"
#include "core/vb/VbError.h"

namespace refdata {

// Scans from slot 0 and returns the first exact match, so case and blanks count and a text held by
// several slots always gives the lowest. The caller chooses the answer for a text that is absent.
int32_t CodeNameTable::Search(const std::vector<QString>& half, const QString& text,
                              int32_t notFound) {
    for (size_t i = 0; i < half.size(); ++i) {
        if (half[i] == text) {
            return static_cast<int32_t>(i);
        }
    }
    return notFound;
}

QString CodeNameTable::Slot(const std::vector<QString>& half, int32_t index) {
    // The index travels as a 16-bit integer.
    if (index < std::numeric_limits<int16_t>::min() ||
        index > std::numeric_limits<int16_t>::max()) {
        // Tested before the table's size, so 40000 raises the overflow error and not the subscript
        // error, however long the table is.
        err::Raise(err::kOverflow);
    }
    // With 9 slots, 0 to 8 are valid, while -1 and 9 both raise the subscript error.
    if (index < 0 || static_cast<size_t>(index) >= half.size()) {
        err::Raise(err::kSubscriptOutOfRange);
    }
    return half[static_cast<size_t>(index)];
}

}  // namespace refdata

namespace mdlEnum {
namespace {

// A slot number and its literal; slots not listed are left as they are.
using Slots = std::initializer_list<std::pair<int, const char*>>;

// The list is read during the call and must not be kept, because the array behind an initializer
// list ends with the calling statement.
void SetCodes(CodeNameTable& table, Slots literals) {
    for (const auto& [index, text] : literals) {
        table.SetCode(index, QString::fromLatin1(text));
    }
}

// Codes that are their slot numbers written as decimal digits, for slots 0..count-1.
void SetIndexCodes(CodeNameTable& table, int count) {
    // The count itself is excluded: 6 writes "0" to "5", and 0 writes nothing.
    for (int index = 0; index < count; ++index) {
        table.SetCode(index, QString::number(index));
    }
}

// Works like SetCodes on the other half of the table; the slot numbers given must be those of the
// matching codes.
void SetNames(CodeNameTable& table, Slots literals) {
    for (const auto& [index, text] : literals) {
        table.SetName(index, QString::fromLatin1(text));
    }
}

}  // namespace

// Built at the first call and shared from then on, so what an Init function writes is seen by each
// later user of the tables.
EnumTables& Tables() {
    static EnumTables tables;
    return tables;
}

// Covers slots 0 to 5, the same six that get names below.
void InitMarketMoverCodes() {
    SetIndexCodes(Tables().MarketMover, 6);
}
void InitMarketMoverNames() {
    SetNames(Tables().MarketMover, {{0, "ALL"},
                                    {1, "GAINERS"},
                                    {2, "LOSERS"},
                                    {3, "VOLUME TOPPERS"},
                                    {4, "TOTAL BY VALUE"},
                                    {5, "TOTAL NO OF TRADES"}});
}

// Only codes are set for this table here, "0" to "9".
void InitInstrumentKindCodes() {
    SetIndexCodes(Tables().InstrumentKind, 10);
}

// Codes repeat, so the way back from a code is not unique: "1" stands in slots 5, 9 and 10, and a
// search finds 5. The blank code of slots 7 and 8 is one space, not an empty text.
void InitInstrumentTypeCodes() {
    SetCodes(Tables().InstrumentType, {{0, "2"},
                                       {1, "4"},
                                       {2, "5"},
                                       {3, "7"},
                                       {4, "12"},
                                       {5, "1"},
                                       {6, "0"},
                                       {7, " "},
                                       {8, " "},
                                       {9, "1"},
                                       {10, "1"}});
}
// The name tells apart what the code cannot: "OPTCUR" leads to slot 10 and code "1", but "1" leads
// back to slot 5, "FUTCUR". "ALL" is found at slot 7, not 8.
void InitInstrumentTypeNames() {
    SetNames(Tables().InstrumentType, {{0, "EQUITY"},
                                       {1, "FUTSTK"},
                                       {2, "FUTIDX"},
                                       {3, "OPTSTK"},
                                       {4, "OPTIDX"},
                                       {5, "FUTCUR"},
                                       {6, "FUTCOM"},
                                       {7, "ALL"},
                                       {8, "ALL"},
                                       {9, "FUTIRD"},
                                       {10, "OPTCUR"}});
}

// Gives codes to slots 0 to 3 only, while the names go on to slot 4.
void InitProductCodes() {
    SetIndexCodes(Tables().Product, 4);
}
// "ALL" stands twice and a search stops at slot 3, which has the code "3".
void InitProductNames() {
    SetNames(Tables().Product,
             {{0, "DELIVERY"}, {1, "INTRADAY"}, {2, "CARYFWD"}, {3, "ALL"}, {4, "ALL"}});
}

// Codes are texts and not numbers, as "D" and "E" show, and they differ from their slots: "1" is
// slot 0 and "0" is slot 5.
void InitBuySellCodes() {
    SetCodes(Tables().BuySell, {{0, "1"}, {1, "2"}, {2, "5"}, {3, "D"}, {4, "E"}, {5, "0"}});
}
// Must keep the slot order of the codes above, so that "SELL SHORT" in slot 2 goes with the code
// "5".
void InitBuySellNames() {
    SetNames(
        Tables().BuySell,
        {{0, "BUY"}, {1, "SELL"}, {2, "SELL SHORT"}, {3, "SUBSCRIBE"}, {4, "REDEEM"}, {5, "ALL"}});
}

// The codes run one ahead of the slots, except for the last: slot 0 has "1", and "0" belongs to
// slot 4.
void InitOrderTypeCodes() {
    SetCodes(Tables().OrderType, {{0, "1"}, {1, "2"}, {2, "3"}, {3, "4"}, {4, "0"}});
}
// "STPLMT" is slot 3 and therefore code "4"; using the slot as the code would give "3", which is
// "STPMKT".
void InitOrderTypeNames() {
    SetNames(Tables().OrderType,
             {{0, "MKT"}, {1, "LMT"}, {2, "STPMKT"}, {3, "STPLMT"}, {4, "ALL"}});
}

// Slot 6 ("ALL") has no code: there is no exchange code "6".
void InitExchangeCodes() {
    // The list steps from 5 to 7, and the codes keep equal to their slots across the gap.
    SetCodes(Tables().Exchange,
             {{0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"}, {7, "7"}, {8, "8"}});
}
// Seven of the names come from the display name set, read when this runs; only "PELK" and "ALL"
// are fixed here. A comparison with an exchange name should therefore use that set and not a
// literal.
void InitExchangeNames() {
    const refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
    CodeNameTable& table = Tables().Exchange;
    table.SetName(0, names.NseEquity);
    table.SetName(1, names.BseEquity);
    table.SetName(2, names.Mcx);
    table.SetName(3, names.Ncd);
    table.SetName(4, names.Mcd);
    table.SetName(5, QStringLiteral("PELK"));
    table.SetName(6, QStringLiteral("ALL"));
    table.SetName(7, names.RixFirst);
    table.SetName(8, names.RixSecond);
}

void InitFillTypeCodes() {
    SetIndexCodes(Tables().FillType, 14);
    // Must follow SetIndexCodes, which has just put "7" in this slot; in the other order "7" would
    // replace "-1". Afterwards no slot of this table has the code "7".
    Tables().FillType.SetCode(7, QStringLiteral("-1"));  // "ALL"
}
// Slot 7, "ALL", lies in the middle of the list, so a loop over the real fill types has to step
// over it and cannot just stop before the end.
void InitFillTypeNames() {
    SetNames(Tables().FillType, {{0, "DAY"},
                                 {1, "GTC"},
                                 {2, "IOC"},
                                 {3, "FOK"},
                                 {4, "GTD"},
                                 {5, "GTS"},
                                 {6, "ATCLOSE"},
                                 {7, "ALL"},
                                 {8, "GFD"},
                                 {9, "PFRK"},
                                 {10, "PFRC"},
                                 {11, "MFL"},
                                 {12, "ATO"},
                                 {13, "ATC"}});
}

// Slot 10 has a code and an empty name; 11 to 13 stay empty.
void InitEdition4FillTypeCodes() {
    // The codes are "0" to "10", and they do not mean the same as in FillType: "5" is "ATC" here
    // and "GTS" there.
    SetIndexCodes(Tables().Edition4FillType, 11);
}
// Shares many names with FillType at other slots: "GFD" is 0 here and 8 there, "ATC" is 5 here and
// 13 there. A slot number must stay with the table it came from.
void InitEdition4FillTypeNames() {
    SetNames(Tables().Edition4FillType, {{0, "GFD"},
                                         {1, "GTC"},
                                         {2, "IOC"},
                                         {3, "FOK"},
                                         {4, "GTD"},
                                         {5, "ATC"},
                                         {6, "ATO"},
                                         {7, "PFRK"},
                                         {8, "PFRC"},
                                         {9, "MFL"},
                                         {10, ""}});
}

// Covers all fourteen named slots, "0" to "13".
void InitOrderStatusCodes() {
    SetIndexCodes(Tables().OrderStatus, 14);
}
// "PENDING" names both slot 0 and slot 10. Both codes show the same text, but a search by name
// returns 0, so the name alone cannot tell the two apart.
void InitOrderStatusNames() {
    SetNames(Tables().OrderStatus, {{0, "PENDING"},
                                    {1, "PARTIALLY EXECUTED"},
                                    {2, "FULLY EXECUTED"},
                                    {3, "CANCELED"},
                                    {4, "CANCEL REQUESTED"},
                                    {5, "REJECTED"},
                                    {6, "FROZEN"},
                                    {7, "REQUESTED"},
                                    {8, "EXPIRED"},
                                    {9, "MODIFY REQUESTED"},
                                    {10, "PENDING"},
                                    {11, "NONE"},
                                    {12, "OWNERSHIP CHANGED"},
                                    {13, "RETURNEDORDERS"}});
}

// This table gets names only, so the slot number itself is what identifies an event here.
void InitOrderEventNames() {
    SetNames(Tables().OrderEvent, {{0, "OrderEntry"},
                                   {1, "ModificationReq"},
                                   {2, "OrdAccepted"},
                                   {3, "StopLoss"},
                                   {4, "Frozen"},
                                   {5, "CancelReq"},
                                   {6, "Cancelled"},
                                   {7, "BulkDelete"},
                                   {8, "BulkDeletion"},
                                   {9, "Rejected"},
                                   {10, "TradeExecution"},
                                   {11, "Expiry"},
                                   {12, "StopLossTrigger"},
                                   {13, "Modified by Admin"},
                                   {14, "ALL"}});
}

// The code of "NONE" is a single space. Since Search() compares exactly, a code that was trimmed
// beforehand does not match it.
void InitExerciseInstructionCodes() {
    SetCodes(Tables().ExerciseInstruction, {{0, "1"}, {1, "2"}, {2, " "}});
}
// The spelling is mixed case without blanks, as in "DoNotExercise", and has to be matched letter
// for letter.
void InitExerciseInstructionNames() {
    SetNames(Tables().ExerciseInstruction, {{0, "Exercise"}, {1, "DoNotExercise"}, {2, "NONE"}});
}

// The same three codes as for the instruction, so a code says nothing without its table: "1" is
// "Exercise" there and "Exercised" here.
void InitExerciseStatusCodes() {
    SetCodes(Tables().ExerciseStatus, {{0, "1"}, {1, "2"}, {2, " "}});
}
// Slot 2 is "NONE", paired with the one-space code.
void InitExerciseStatusNames() {
    SetNames(Tables().ExerciseStatus, {{0, "Exercised"}, {1, "Assigned"}, {2, "NONE"}});
}

// Names only; slot 3, "NONE", closes the list.
void InitConversionStatusNames() {
    SetNames(Tables().ConversionStatus,
             {{0, "Acknowledged"}, {1, "Converted"}, {2, "Rejected"}, {3, "NONE"}});
}

// The "none" value is "0" although it sits in slot 2, behind "1" and "2".
void InitAlertTypeCodes() {
    SetCodes(Tables().AlertType, {{0, "1"}, {1, "2"}, {2, "0"}});
}
// "NONE" in slot 2 gives the code "0", unlike in the exercise tables, where it gives a space.
void InitAlertTypeNames() {
    SetNames(Tables().AlertType, {{0, "PRICE"}, {1, "INDEX"}, {2, "NONE"}});
}

// Each code is its slot plus one, so "1" is slot 0 and "5" is slot 4.
void InitAlertConditionCodes() {
    SetCodes(Tables().AlertCondition, {{0, "1"}, {1, "2"}, {2, "3"}, {3, "4"}, {4, "5"}});
}
// Codes "4" and "5" both show "NONE", but going from "NONE" to a code stops at slot 3 and gives
// "4".
void InitAlertConditionNames() {
    SetNames(
        Tables().AlertCondition,
        {{0, "Equals"}, {1, "Is Greater than"}, {2, "Is Lesser than"}, {3, "NONE"}, {4, "NONE"}});
}

// Slots 5 to 10 and 15 stay empty.
void InitFundTransactionTypeNames() {
    // The slot numbers jump from 4 to 11 and from 14 to 16, so the place in this list is not the
    // slot: "SIP" is sixth in the list but slot 11.
    SetNames(Tables().FundTransactionType, {{0, "Purchase"},
                                            {1, "Additional Purchase"},
                                            {2, "Switch"},
                                            {3, "Redeem"},
                                            {4, "IPO"},
                                            {11, "SIP"},
                                            {12, "SWP"},
                                            {13, "STP"},
                                            {14, "DWP"},
                                            {16, "NONE"}});
}

// The count of 17 must grow with the names below, whose last slot is 16.
void InitFundOrderStatusCodes() {
    SetIndexCodes(Tables().FundOrderStatus, 17);
}
// Spelling differs between the fund tables: "R&T Rejected" here is "R & T Rejected" in the history
// table, and an exact search does not match one with the other.
void InitFundOrderStatusNames() {
    SetNames(Tables().FundOrderStatus, {{0, "Requested"},
                                        {1, "Application Processed"},
                                        {2, "Rejected"},
                                        {3, "Cancelled"},
                                        {4, "Ordered"},
                                        {5, "Sent to Registrar"},
                                        {6, "Modification Requested"},
                                        {7, "R&T Rejected"},
                                        {8, "Bank Requested"},
                                        {9, "Sent to Registry"},
                                        {10, "Not Sent to Registry"},
                                        {11, "Executed"},
                                        {12, "Cancel Requested"},
                                        {13, "Exchange Accepted"},
                                        {14, "Exchange Cancelled"},
                                        {15, "Exchange Requested"},
                                        {16, "None"}});
}

// The last slot, 25, holds one space and not an empty text. The numbering is separate from
// FundOrderStatus: "Cancelled" is 6 here and 3 there.
void InitFundHistoryStatusNames() {
    SetNames(Tables().FundHistoryStatus, {{0, "Requested"},
                                          {1, "Modification Requested"},
                                          {2, "Accepted"},
                                          {3, "Stoploss Accepted"},
                                          {4, "Frozen"},
                                          {5, "Cancel Requested"},
                                          {6, "Cancelled"},
                                          {7, "Bulk Delete Requested"},
                                          {8, "Exchange Deleted"},
                                          {9, "Exchange Uploaded"},
                                          {10, "ReconRejected"},
                                          {11, "Trade Executed"},
                                          {12, "Expired"},
                                          {13, "StopLoss Triggered"},
                                          {14, "Modified by Admin"},
                                          {15, "Exchange Accepted"},
                                          {16, "Exchange Rejected"},
                                          {17, "Cancel Rejected"},
                                          {18, "Bank Requested"},
                                          {19, "Repayment Requested"},
                                          {20, "Payment Accepted"},
                                          {21, "Payment Rejected"},
                                          {22, "Sent to Registrar"},
                                          {23, "Application Processed"},
                                          {24, "R & T Rejected"},
                                          {25, " "}});
}

// Again its own numbering: "Executed" is 3 here, 11 in FundOrderStatus and 8 in IpoDetailStatus.
// The closing entry is one space, in slot 11.
void InitFundDetailStatusNames() {
    SetNames(Tables().FundDetailStatus, {{0, "Requested"},
                                         {1, "Rejected"},
                                         {2, "Accepted"},
                                         {3, "Executed"},
                                         {4, "Uploaded"},
                                         {5, "Recon Rejected"},
                                         {6, "Exchange Accepted"},
                                         {7, "Exchange Rejected"},
                                         {8, "Exchange Cancelled"},
                                         {9, "Cancelled"},
                                         {10, "Cancel Requested"},
                                         {11, " "}});
}

// "ReconRejected" is one word here and two in FundDetailStatus, and slot 11 reads "None" where
// that table has a space, so texts cannot be carried from one to the other.
void InitIpoDetailStatusNames() {
    SetNames(Tables().IpoDetailStatus, {{0, "Requested"},
                                        {1, "Accepted"},
                                        {2, "Exchange Rejected"},
                                        {3, "UploadedToExch"},
                                        {4, "Locally Rejected"},
                                        {5, "ReconRejected"},
                                        {6, "SupRejected"},
                                        {7, "Modify Requested"},
                                        {8, "Executed"},
                                        {9, "Cancelled"},
                                        {10, "Cancel Requested"},
                                        {11, "None"}});
}

// Codes equal the slots, so "NONE" has the ordinary code "3" and no blank or zero.
void InitLocalForeignCodes() {
    SetIndexCodes(Tables().LocalForeign, 4);
}
// The blanks around the hyphen are part of the text that Search() compares.
void InitLocalForeignNames() {
    SetNames(Tables().LocalForeign,
             {{0, "Local - Local"}, {1, "Local - Foreign"}, {2, "Foriegn - Foreign"}, {3, "NONE"}});
}

// "Foreign " keeps its trailing blank.
void InitMarketBoardNames() {
    // Because the comparison is exact, "Foreign" without the blank is not found. "All" is in mixed
    // case, unlike the "ALL" of other tables.
    SetNames(Tables().MarketBoard, {{0, "Normal"},
                                    {1, "Spot"},
                                    {2, "Oddlot"},
                                    {3, "Bulk"},
                                    {4, "Auction"},
                                    {5, "Foreign "},
                                    {6, "All"}});
}

// The capitals and the numbering both differ from MarketBoard: "BULK" is slot 1 here, while "Bulk"
// is slot 3 there.
void InitSpecialBoardNames() {
    SetNames(Tables().SpecialBoard, {{0, "ODDLOT"}, {1, "BULK"}, {2, "AUCTION"}, {3, "FOREIGN"}});
}

}  // namespace mdlEnum
