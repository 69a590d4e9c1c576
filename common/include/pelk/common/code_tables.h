/*
 * Maps the short text codes carried in messages to small integer indexes and back. A text table
 * pairs an array of rows with the number of leading rows a decoder compares and the index it
 * returns when none of them match; a few also limit how many characters count. A decoder and an
 * encoder are built over the table, so a row's position is the value callers hold, and moving a
 * row changes the meaning of an index. Several tables share one row array. The 16-bit tables do
 * the same for numbers, and the record mode is the only changeable state here.
 */
#pragma once
// The code tables of the message classes, with their named lookups: `<Table>FromCode` and
// `<Table>FromChar` decode a received code into an index, `<Table>ToCode` and `<Table>ToChar`
// encode an index. Variants that a component carries with a different comparison get names of
// their own (InvStatusFromCode7, ExDestinationFromCode3), never a build switch.

#include <cstdint>
#include <string_view>

#include "pelk/common/code_table.h"

namespace pelk::common {

// Orders, trades, instruments, conversions and exercises.
inline constexpr std::string_view kProductRows[] = {"2", "4",  "5", "7", "12", "13",
                                                    " ", "14", "8", "9", ""};
// The arguments are the rows, how many leading rows a decoder compares, and the index for a code
// not found. The rows are not in numeric order, so an index is not the code's number: "12" gives
// 4, "14" gives 7 and "8" happens to give 8. An unknown "99" gives 10, the last row.
inline constexpr CodeTable kProduct{kProductRows, 11, 10};
// A lookup is a constant built from the table above it, so the table has to be declared first.
// Being inline, the one object is shared by every source file that includes the header, and being
// constexpr it is ready before any dynamic initialization runs.
inline constexpr CodeDecoder ProductFromCode{kProduct};
inline constexpr CodeEncoder ProductToCode{kProduct};
inline constexpr std::string_view kInstrumentClassRows[] = {"ES", "FX",  "OC", "OP", "OCE", "OPE",
                                                            "EU", "IPO", "NA", "MF", "SP"};
// Ten of the eleven rows are compared, so a received "SP" is not found and gives 9, the index of
// "MF", like any unknown code. "NA" is an ordinary row at 8 and not the result of a miss. "SP" has
// to stay at index 10, because kSpreadClass names that row by number.
inline constexpr CodeTable kInstrumentClass{kInstrumentClassRows, 10, 9};
// "OC" and "OP" are the beginnings of "OCE" and "OPE", so this table cannot take a two-character
// comparison width such as the three used for exchanges: the option classes would no longer be
// told apart.
inline constexpr CodeDecoder CIFCodeFromCode{kInstrumentClass};
inline constexpr CodeEncoder InstrumentClassToCode{kInstrumentClass};
// "SP", the class of spread orders: encoded, never decoded.
inline constexpr int32_t kSpreadClass = 10;
inline constexpr std::string_view kExchangeRows[] = {"NSE", "BSE", "MCX", "NCD", "MCD",
                                                     " ",   " ",   "Rix", "Vey"};
// A miss gives 8, the same index as a received "Vey", so a caller cannot tell the two apart by the
// result. Rows 5 and 6 are both blank: they hold the later rows at 7 and 8, and both encode to the
// same text.
inline constexpr CodeTable kExchange{kExchangeRows, 9, 8};
inline constexpr CodeDecoder ExDestinationFromCode{kExchange};
inline constexpr CodeEncoder ExchangeToCode{kExchange};
// The shorter exchange table of the fund and IPO messages: "RIX" at 7 and no "Vey"; the first
// three characters decide, no match gives 7.
inline constexpr std::string_view kFundExchangeRows[] = {"NSE", "BSE", "MCX", "NCD",
                                                         "MCD", " ",   " ",   "RIX"};
// Indexes 0 to 6 mean the same here as in kExchange, but 7 encodes as "RIX" here and as "Rix"
// there, and an unknown code gives 7 here and 8 there. Encode an index with the table of the
// message it is meant for.
inline constexpr CodeTable kFundExchange{kFundExchangeRows, 8, 7, 3};
inline constexpr CodeDecoder FundExDestinationFromCode{kFundExchange};
inline constexpr CodeEncoder FundExchangeToCode{kFundExchange};
inline constexpr std::string_view kOrderVerbRows[] = {"1", "2", "5", "D", "E", "N", " "};
// "N" is a row of its own at 5, while a character not found gives 6, the blank. The digits are not
// contiguous: "5" gives 2.
inline constexpr CodeTable kOrderVerb{kOrderVerbRows, 7, 6};
inline constexpr CharDecoder OrderVerbFromChar{kOrderVerb};
inline constexpr CharEncoder OrderVerbToChar{kOrderVerb};
inline constexpr std::string_view kOrderTypeRows[] = {"1", "2", "3", "4", "N"};
// A miss gives 9, which is no row of this table: the rows end at 4 with "N". An unknown character
// therefore stays distinct from a received "N", and the result needs a range check before it is
// used to index the rows directly.
inline constexpr CodeTable kOrderType{kOrderTypeRows, 5, 9};
inline constexpr CharDecoder OrderTypeFromChar{kOrderType};
inline constexpr CharEncoder OrderTypeToChar{kOrderType};
inline constexpr std::string_view kOrderStatusRows[] = {"0", "1", "2", "4", "6", "8", "9",
                                                        "A", "C", "E", "F", "N", "W", "R"};
// The miss index 11 is the row "N", which is not the last one: "W" and "R" follow at 12 and 13. A
// row inserted before "N" would shift it, and the 11 here would have to move with it.
inline constexpr CodeTable kOrderStatus{kOrderStatusRows, 14, 11};
inline constexpr CodeDecoder OrderStatusFromCode{kOrderStatus};
inline constexpr CodeEncoder OrderStatusToCode{kOrderStatus};
inline constexpr std::string_view kTimeInForceRows[] = {"0", "1", "3", "4", "6", "7",
                                                        "8", "A", "B", "C", " "};
// The codes skip "2" and "5", so from the third row on the index falls behind the digit: "3" gives
// 2 and "8" gives 6. A blank is found at 10, whereas an unknown character gives 12, which is past
// the last row.
inline constexpr CodeTable kTimeInForce{kTimeInForceRows, 11, 12};
inline constexpr CharDecoder TimeInForceFromChar{kTimeInForce};
inline constexpr CharEncoder TimeInForceToChar{kTimeInForce};
inline constexpr std::string_view kCapacityRows[] = {"G", "I", " "};
// The blank row is both a code that can be received and the result of a miss, so "G" gives 0, "I"
// gives 1, and a blank or an unknown character gives 2.
inline constexpr CodeTable kCapacity{kCapacityRows, 3, 2};
inline constexpr CharDecoder CapacityFromChar{kCapacity};
inline constexpr CharEncoder CapacityToChar{kCapacity};
inline constexpr std::string_view kExecInstRows[] = {"G", "F", " "};
inline constexpr CodeTable kExecInst{kExecInstRows, 3, 2};
inline constexpr CharDecoder ExecInstFromChar{kExecInst};
inline constexpr CharEncoder ExecInstToChar{kExecInst};
inline constexpr std::string_view kCashMarginRows[] = {"1", "2", "3", " "};
// These rows also serve kBulkDeleteAction, kOneTwoThreeBlank, kAckStatus, kSegment, kSysTxnStatus
// and kBulkDeleteActionB. A change to kCashMarginRows reaches all of them, so a code needed by one
// field alone calls for a separate row array.
inline constexpr CodeTable kCashMargin{kCashMarginRows, 4, 3};
inline constexpr CharDecoder CashMarginFromChar{kCashMargin};
inline constexpr CharEncoder CashMarginToChar{kCashMargin};
inline constexpr std::string_view kClientAppTypeRows[] = {"BR", "GU", "NA"};
// A miss gives 2, the row "NA", so an unknown code and a received "NA" read the same.
inline constexpr CodeTable kClientAppType{kClientAppTypeRows, 3, 2};
inline constexpr CodeDecoder ClientAppTypeFromCode{kClientAppType};
inline constexpr CodeEncoder ClientAppTypeToCode{kClientAppType};
inline constexpr std::string_view kBoardRows[] = {"NR", "SP", "OD", "BK", "AU", "FR", "AL", " "};
// Seven of the eight rows are compared. The blank at index 7 takes no part in decoding, so a
// received blank is a miss and gives 6, the index that "AL" also gives.
inline constexpr CodeTable kBoard{kBoardRows, 7, 6};
inline constexpr CodeDecoder BoardIdFromCode{kBoard};
inline constexpr CodeEncoder BoardIdToCode{kBoard};
inline constexpr std::string_view kBrokerTypeRows[] = {"1", "2", "3", "0"};
// The code "0" sits last, at index 3, and doubles as the result of a miss. The other indexes are
// one less than their digit: "1" gives 0 and "3" gives 2.
inline constexpr CodeTable kBrokerType{kBrokerTypeRows, 4, 3};
inline constexpr CharDecoder BrokerTypeFromChar{kBrokerType};
inline constexpr CharEncoder BrokerTypeToChar{kBrokerType};
inline constexpr std::string_view kRejectResponseRows[] = {"1", "2", " "};
inline constexpr CodeTable kRejectResponse{kRejectResponseRows, 3, 2};
inline constexpr CharDecoder RejectResponseFromChar{kRejectResponse};
inline constexpr CharEncoder RejectResponseToChar{kRejectResponse};
inline constexpr std::string_view kOrderCollectFlagRows[] = {"Y", "N", "S", " "};
inline constexpr CodeTable kOrderCollectFlag{kOrderCollectFlagRows, 4, 3};
inline constexpr CharDecoder OrderCollectFlagFromChar{kOrderCollectFlag};
inline constexpr CharEncoder OrderCollectFlagToChar{kOrderCollectFlag};
// Uses the row array of kCashMargin under a name of its own, so the field has separate lookups
// though both tables hold the same codes and give 3 for a miss.
inline constexpr CodeTable kBulkDeleteAction{kCashMarginRows, 4, 3};
inline constexpr CharDecoder BulkDeleteActionFromChar{kBulkDeleteAction};
inline constexpr CharEncoder BulkDeleteActionToChar{kBulkDeleteAction};
inline constexpr CodeTable kOneTwoThreeBlank{kCashMarginRows, 4, 3};
inline constexpr CharDecoder OneTwoThreeBlankFromChar{kOneTwoThreeBlank};
inline constexpr CharEncoder OneTwoThreeBlankToChar{kOneTwoThreeBlank};
inline constexpr std::string_view kCrFrBrRows[] = {"CR", "FR", "BR", "MR", "BR", "CR", "  "};
// "BR" stands at 2 and 4 and "CR" at 0 and 5, so an index does not survive a round trip through
// its text: 2 and 4 both encode to "BR", and decoding that can give back only one of them. The
// last row is two blanks, as wide as the other codes.
inline constexpr CodeTable kCrFrBr{kCrFrBrRows, 7, 6};
inline constexpr CodeDecoder CrFrBrFromCode{kCrFrBr};
inline constexpr CodeEncoder CrFrBrToCode{kCrFrBr};
inline constexpr std::string_view kOrderEventRows[] = {
    "EN", "MQ", "AC", "SA", "FR", "CQ", "CA", "DQ", "DE", "RJ", "TE", "XP", "ST", "AM", "NA"};
// A miss gives 14, the row "NA".
inline constexpr CodeTable kOrderEvent{kOrderEventRows, 15, 14};
inline constexpr CodeDecoder OrderEventFromCode{kOrderEvent};
inline constexpr CodeEncoder OrderEventToCode{kOrderEvent};
inline constexpr std::string_view kOrderEventBRows[] = {
    "EN", "MQ", "AC", "SA", "FR", "CQ", "CA", "DQ", "DE", "UP", "RJ", "TE", "XP",
    "ST", "AM", "EA", "EJ", "CR", "BR", "PQ", "PA", "PR", "SR", "AP", "RR", " "};
// Holds the codes of kOrderEvent other than "NA" and adds more, but "UP" is inserted at 9, so the
// indexes agree only up to 8: "RJ" is 9 in kOrderEvent and 10 here, "AM" is 13 there and 14 here.
// Never pass an index from one table to the other's encoder. A miss gives 25, the blank, in place
// of "NA".
inline constexpr CodeTable kOrderEventB{kOrderEventBRows, 26, 25};
inline constexpr CodeDecoder OrderEventBFromCode{kOrderEventB};
inline constexpr CodeEncoder OrderEventBToCode{kOrderEventB};
inline constexpr std::string_view kOrderQryStatusRows[] = {"1", "2", "3", "4", "5", "6"};
// There is no blank or "N" row to take a miss, so an unknown code gives 5, exactly as a received
// "6" does.
inline constexpr CodeTable kOrderQryStatus{kOrderQryStatusRows, 6, 5};
inline constexpr CodeDecoder OrderQryStatusFromCode{kOrderQryStatus};
inline constexpr CodeEncoder OrderQryStatusToCode{kOrderQryStatus};
inline constexpr std::string_view kExerciseOrderStatusRows[] = {"1", "2", "3", "4",
                                                                "5", "6", "7", " "};
// The blank at 7 takes the misses, so the real codes "1" to "7" keep the indexes 0 to 6 to
// themselves.
inline constexpr CodeTable kExerciseOrderStatus{kExerciseOrderStatusRows, 8, 7};
inline constexpr CodeDecoder ExerciseOrderStatusFromCode{kExerciseOrderStatus};
inline constexpr CodeEncoder ExerciseOrderStatusToCode{kExerciseOrderStatus};
// Same rows as kCashMargin but a different miss index: a blank gives 3 and an unknown code gives
// 7, which is no row. The decoder here takes a code, while the other tables on these rows decode a
// single character.
inline constexpr CodeTable kAckStatus{kCashMarginRows, 4, 7};
inline constexpr CodeDecoder AckStatusFromCode{kAckStatus};
inline constexpr CodeEncoder AckStatusToCode{kAckStatus};
inline constexpr std::string_view kOneTwoNRows[] = {"1", "2", "N"};
// kAssignmentFlag and kOneTwoNB are built on the same rows with the same count and miss index, so
// the three decode alike: "2" gives 1, and "N" or an unknown character gives 2.
inline constexpr CodeTable kOneTwoN{kOneTwoNRows, 3, 2};
inline constexpr CharDecoder OneTwoNFromChar{kOneTwoN};
inline constexpr CharEncoder OneTwoNToChar{kOneTwoN};
inline constexpr CodeTable kAssignmentFlag{kOneTwoNRows, 3, 2};
inline constexpr CharDecoder AssignmentFlagFromChar{kAssignmentFlag};
inline constexpr CharEncoder AssignmentFlagToChar{kAssignmentFlag};
inline constexpr std::string_view kExrActionRows[] = {"1", "2", "3", "N"};
inline constexpr CodeTable kExrAction{kExrActionRows, 4, 3};
inline constexpr CharDecoder ExrActionFromChar{kExrAction};
inline constexpr CharEncoder ExrActionToChar{kExrAction};
inline constexpr std::string_view kValidityRows[] = {"GFD", "GTC", "IOC", "FOK", "GTD", "UAT",
                                                     "ATC", "PFK", "PRC", "MIF", " "};
// As in kTimeInForce, a blank gives 10 and an unknown code 12, past the last row. The indexes of
// the two tables are not interchangeable, though: 2 is "IOC" here and "3" there.
inline constexpr CodeTable kValidity{kValidityRows, 11, 12};
inline constexpr CodeDecoder ValidityFromCode{kValidity};
inline constexpr CodeEncoder ValidityToCode{kValidity};

// Log-on, market data, accounts, margins and positions, funds and IPO.
inline constexpr std::string_view kInvStatusRows[] = {"NW", "AC", "SU", "FR",
                                                      "DR", "DE", "IA", "NA"};
// A miss gives 7, the row "NA". kInvStatusB and kInvStatusC repeat this table on the same rows;
// kInvStatus7 further down also uses them but stops one row earlier, so a new status has to be
// checked against all four.
inline constexpr CodeTable kInvStatus{kInvStatusRows, 8, 7};
inline constexpr CodeDecoder InvStatusFromCode{kInvStatus};
inline constexpr CodeEncoder InvStatusToCode{kInvStatus};
inline constexpr CodeTable kInvStatusB{kInvStatusRows, 8, 7};
inline constexpr CodeDecoder InvStatusBFromCode{kInvStatusB};
inline constexpr CodeEncoder InvStatusBToCode{kInvStatusB};
inline constexpr CodeTable kInvStatusC{kInvStatusRows, 8, 7};
inline constexpr CodeDecoder InvStatusCFromCode{kInvStatusC};
inline constexpr CodeEncoder InvStatusCToCode{kInvStatusC};
inline constexpr std::string_view kUserTypeRows[] = {"IN", "EM", "SB"};
// The three rows are all real types, so an unknown code gives 2 and reads as "SB".
inline constexpr CodeTable kUserType{kUserTypeRows, 3, 2};
inline constexpr CodeDecoder UserTypeFromCode{kUserType};
inline constexpr CodeEncoder UserTypeToCode{kUserType};
inline constexpr std::string_view kLogUserStatusRows[] = {"1", "2", "3", "4", "5", "6", "7"};
// The index is the digit less one: "1" gives 0 and "7" gives 6. A miss also gives 6.
inline constexpr CodeTable kLogUserStatus{kLogUserStatusRows, 7, 6};
inline constexpr CharDecoder LogUserStatusFromChar{kLogUserStatus};
inline constexpr CharEncoder LogUserStatusToChar{kLogUserStatus};
inline constexpr CodeTable kClientAppTypeB{kClientAppTypeRows, 3, 2};
inline constexpr CodeDecoder ClientAppTypeBFromCode{kClientAppTypeB};
inline constexpr CodeEncoder ClientAppTypeBToCode{kClientAppTypeB};
inline constexpr std::string_view kOneToFiveRows[] = {"1", "2", "3", "4", "5"};
// A miss gives 4, the index of "5". kIPOOrdStatus and kOneToFiveB use the same rows and the same
// miss index; kOneToFiveN has an extra "N" row that keeps a miss apart from "5".
inline constexpr CodeTable kOneToFive{kOneToFiveRows, 5, 4};
inline constexpr CharDecoder OneToFiveFromChar{kOneToFive};
inline constexpr CharEncoder OneToFiveToChar{kOneToFive};
// Built on the rows of kLogUserStatus, without a blank. It is not the same as kOneToSeven below,
// whose rows end in a blank at 7. Only an encoder is built on this one.
inline constexpr CodeTable kOneToSevenB{kLogUserStatusRows, 7, 6};
inline constexpr CharEncoder OneToSevenBToChar{kOneToSevenB};
inline constexpr std::string_view kInstrTypeRows[] = {"Q", "D", "T", "A", "S"};
// A miss gives 4 and reads as "S", an ordinary code of the table.
inline constexpr CodeTable kInstrType{kInstrTypeRows, 5, 4};
inline constexpr CharDecoder InstrTypeFromChar{kInstrType};
inline constexpr CharEncoder InstrTypeToChar{kInstrType};
inline constexpr std::string_view kQueryTypeRows[] = {"O", "T", "N", "A", " "};
inline constexpr CodeTable kQueryType{kQueryTypeRows, 5, 4};
inline constexpr CharDecoder QueryTypeFromChar{kQueryType};
inline constexpr CharEncoder QueryTypeToChar{kQueryType};
inline constexpr std::string_view kReportTypeRows[] = {"1", "2", "3"};
inline constexpr CodeTable kReportType{kReportTypeRows, 3, 2};
inline constexpr CharDecoder ReportTypeFromChar{kReportType};
inline constexpr CharEncoder ReportTypeToChar{kReportType};
inline constexpr std::string_view kMarketPhaseRows[] = {"PR", "OG", "OP", "CL", "EN", "PC",
                                                        "SN", "CP", "CG", "HL", "NA"};
// Codes shared with other tables have other indexes there: "CL" is 3 here and 4 in kPrOpSu, "OP"
// is 2 here and 1 there. A miss gives 10, the row "NA".
inline constexpr CodeTable kMarketPhase{kMarketPhaseRows, 11, 10};
inline constexpr CodeDecoder MarketPhaseFromCode{kMarketPhase};
inline constexpr CodeEncoder MarketPhaseToCode{kMarketPhase};
inline constexpr std::string_view kMbiRows[] = {"M", "B", "I"};
inline constexpr CodeTable kMbi{kMbiRows, 3, 2};
inline constexpr CharDecoder MbiFromChar{kMbi};
inline constexpr CharEncoder MbiToChar{kMbi};
inline constexpr std::string_view kFragmentTypeRows[] = {"0", "1", "2", "3", "4", "5", "7",
                                                         "8", "9", "C", "B", "D", "E", "F",
                                                         " ", "A", "6", "G", "H", "t", "s"};
// The rows follow no sorted order, so the index has to come from the lookup and not from
// arithmetic on the character: "7" gives 6, "6" gives 16 and "A" gives 15. The blank is an
// ordinary row at 14; a miss gives 20, the index of the lower-case "s". Upper and lower case are
// separate codes in this table, so folding the case of the input would lose "t" and "s".
inline constexpr CodeTable kFragmentType{kFragmentTypeRows, 21, 20};
inline constexpr CharDecoder FragmentTypeFromChar{kFragmentType};
inline constexpr CharEncoder FragmentTypeToChar{kFragmentType};
inline constexpr std::string_view kRequestTypeRows[] = {"1", "2", "3", "4", "5",
                                                        "6", " ", "7", "8"};
// The blank stands in the middle, at 6, so the digits before it give their value less one ("6"
// gives 5) and those after it give their own value ("7" gives 7). An unknown character gives 8,
// like "8", and not the blank.
inline constexpr CodeTable kRequestType{kRequestTypeRows, 9, 8};
inline constexpr CharDecoder RequestTypeFromChar{kRequestType};
inline constexpr CharEncoder RequestTypeToChar{kRequestType};
inline constexpr std::string_view kTopTenTypeRows[] = {"0", "1", "2", "3", "4", "5", "N"};
// Here the index equals the digit, since the rows start at "0"; "N" at 6 takes the misses.
inline constexpr CodeTable kTopTenType{kTopTenTypeRows, 7, 6};
inline constexpr CharDecoder TopTenTypeFromChar{kTopTenType};
inline constexpr CharEncoder TopTenTypeToChar{kTopTenType};
inline constexpr std::string_view kReqTypeRows[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
// Compares the first seven of the eight rows, so "8" is not found and gives 6, the same index as
// "7". Code that needs to tell the two apart uses ReqTypeAllFromChar, where "8" gives 7.
inline constexpr CodeTable kReqType{kReqTypeRows, 7, 6};
inline constexpr CharDecoder ReqTypeFromChar{kReqType};
inline constexpr CharEncoder ReqTypeToChar{kReqType};
// Compares all eight rows and gives 7 for a miss, so "8" and an unknown character share that
// index. It has a decoder only: the rows and their positions are those of kReqType.
inline constexpr CodeTable kReqTypeAll{kReqTypeRows, 8, 7};
inline constexpr CharDecoder ReqTypeAllFromChar{kReqTypeAll};
inline constexpr std::string_view kPriorityRows[] = {"0", "1", "2", "3", "N"};
// Four of the five rows are compared. "N", at index 4, is not among them, so a received "N" gives
// 3, which is also the index of "3".
inline constexpr CodeTable kPriority{kPriorityRows, 4, 3};
inline constexpr CharDecoder PriorityFromChar{kPriority};
inline constexpr CharEncoder PriorityToChar{kPriority};
inline constexpr std::string_view kRoutingTypeRows[] = {"2", " "};
// With one code and a blank, decoding amounts to a yes-or-no test: "2" gives 0 and a blank or
// anything not found gives 1.
inline constexpr CodeTable kRoutingType{kRoutingTypeRows, 2, 1};
inline constexpr CharDecoder RoutingTypeFromChar{kRoutingType};
inline constexpr CharEncoder RoutingTypeToChar{kRoutingType};
inline constexpr std::string_view kOneFiveNRows[] = {"1", "5", "N"};
inline constexpr CodeTable kOneFiveN{kOneFiveNRows, 3, 2};
inline constexpr CharDecoder OneFiveNFromChar{kOneFiveN};
inline constexpr CharEncoder OneFiveNToChar{kOneFiveN};
inline constexpr std::string_view kMDEntryTypeRows[] = {"2", "5", "6", "3", "4", " "};
// The order is not numeric: "2" gives 0, "5" gives 1, "6" gives 2, and only then come "3" at 3 and
// "4" at 4. A blank or an unknown character gives 5.
inline constexpr CodeTable kMDEntryType{kMDEntryTypeRows, 6, 5};
inline constexpr CharDecoder MDEntryTypeFromChar{kMDEntryType};
inline constexpr CharEncoder MDEntryTypeToChar{kMDEntryType};
inline constexpr std::string_view kActionRows[] = {"A", "U", "D", "N"};
inline constexpr CodeTable kAction{kActionRows, 4, 3};
inline constexpr CharDecoder ActionFromChar{kAction};
inline constexpr CharEncoder ActionToChar{kAction};
inline constexpr std::string_view kCode0123Rows[] = {"0", "1", "2", "3"};
// Every row is a digit equal to its index, and a miss gives 3 like a received "3". kCode0123B has
// the same digits plus a blank at 4 that takes the misses instead.
inline constexpr CodeTable kCode0123{kCode0123Rows, 4, 3};
inline constexpr CharDecoder Code0123FromChar{kCode0123};
inline constexpr CharEncoder Code0123ToChar{kCode0123};
inline constexpr std::string_view kRecoverySubIdRows[] = {"0", "1", "2", "3", "4", "5", "6", " "};
inline constexpr CodeTable kRecoverySubId{kRecoverySubIdRows, 8, 7};
inline constexpr CharDecoder RecoverySubIdFromChar{kRecoverySubId};
inline constexpr CharEncoder RecoverySubIdToChar{kRecoverySubId};
inline constexpr std::string_view kStreamRequestTypeRows[] = {"7", "8"};
// One row is compared and a miss gives 0 as well, so the decoder's result is 0 for "7", for "8"
// and for any other code. The result therefore does not say which code was received.
inline constexpr CodeTable kStreamRequestType{kStreamRequestTypeRows, 1, 0};
inline constexpr CodeDecoder StreamRequestTypeFromCode{kStreamRequestType};
inline constexpr CodeEncoder StreamRequestTypeToCode{kStreamRequestType};
inline constexpr std::string_view kAcctQueryTypeRows[] = {"A", "B", "C", "D", "E", "F", "G", "H",
                                                          "I", "J", "K", "L", "M", "N", "O", " "};
// The letters run from "A" at 0 to "O" at 14 without a gap. "N" is an ordinary code here, at 13,
// and the blank at 15 stands for a miss.
inline constexpr CodeTable kAcctQueryType{kAcctQueryTypeRows, 16, 15};
inline constexpr CharDecoder AcctQueryTypeFromChar{kAcctQueryType};
inline constexpr CharEncoder AcctQueryTypeToChar{kAcctQueryType};
inline constexpr std::string_view kViewTypeRows[] = {"S", "D", " "};
inline constexpr CodeTable kViewType{kViewTypeRows, 3, 2};
inline constexpr CharDecoder ViewTypeFromChar{kViewType};
inline constexpr CharEncoder ViewTypeToChar{kViewType};
inline constexpr std::string_view kAcctHeadRows[] = {"EQPP", "EQSP", "EQTG", "EQTL", "FUTG",
                                                     "FUTL", "FUMG", "FUML", "FUSG", "FUSL",
                                                     "OPPP", "OPPR", "OPAL", "OPEP", " "};
// Related codes differ only in their last letters, such as "EQTG" and "EQTL", so the full four
// characters are needed to tell them apart. A miss gives 14, the blank.
inline constexpr CodeTable kAcctHead{kAcctHeadRows, 15, 14};
inline constexpr CodeDecoder AcctHeadFromCode{kAcctHead};
inline constexpr CodeEncoder AcctHeadToCode{kAcctHead};
inline constexpr std::string_view kStlTypeRows[] = {"0", "1", "2", "3", "4", "5", "6"};
// The index equals the digit for "0" to "6", and a miss gives 13, outside the rows, so it cannot
// be taken for "6".
inline constexpr CodeTable kStlType{kStlTypeRows, 7, 13};
inline constexpr CharDecoder StlTypeFromChar{kStlType};
inline constexpr CharEncoder StlTypeToChar{kStlType};
inline constexpr std::string_view kCashStmtStlTypeRows[] = {
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8", "9",
    "10", "11", "12", "13", "14", "15", "16", "17", "18"};
// The index equals the number, "0" to "18". "1" is also the first character of "10" to "18", so
// these codes need the lookup that takes a whole code and not the single-character one used by
// kStlType. A miss gives 18, the same as a received "18".
inline constexpr CodeTable kCashStmtStlType{kCashStmtStlTypeRows, 19, 18};
inline constexpr CodeDecoder CashStmtStlTypeFromCode{kCashStmtStlType};
inline constexpr CodeEncoder CashStmtStlTypeToCode{kCashStmtStlType};
inline constexpr std::string_view kCashTxnTypeRows[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                        "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                        "S", "T", "U", "V", "W", "X", " "};
// The 24 letters "A" to "X" give 0 to 23 and a blank gives 24. An unknown code gives 49, well past
// the rows, so it must be caught before the result is used as a position in an array of 25.
inline constexpr CodeTable kCashTxnType{kCashTxnTypeRows, 25, 49};
inline constexpr CodeDecoder CashTxnTypeFromCode{kCashTxnType};
inline constexpr CodeEncoder CashTxnTypeToCode{kCashTxnType};
inline constexpr std::string_view kDPAccountTypeRows[] = {"NRML", "POAT", "NONE"};
inline constexpr CodeTable kDPAccountType{kDPAccountTypeRows, 3, 2};
inline constexpr CodeDecoder DPAccountTypeFromCode{kDPAccountType};
inline constexpr CodeEncoder DPAccountTypeToCode{kDPAccountType};
inline constexpr std::string_view kCashTransferTypeRows[] = {"O", "I", "W", "C", "P"};
// A miss gives 4, the index of "P", which is an ordinary code of the table.
inline constexpr CodeTable kCashTransferType{kCashTransferTypeRows, 5, 4};
inline constexpr CharDecoder CashTransferTypeFromChar{kCashTransferType};
inline constexpr CharEncoder CashTransferTypeToChar{kCashTransferType};
inline constexpr std::string_view kStockTransferTypeRows[] = {"BNTOPOATR", "POATOBNTR", "WTDRFRBEN",
                                                              "WTDRFRPOA", "INCRMBEN",  "INCRMPOA"};
// The codes vary in length and some share a long beginning: "WTDRFRBEN" and "WTDRFRPOA" part only
// at the seventh character, "INCRMBEN" and "INCRMPOA" at the sixth. A shortened comparison would
// merge them. A miss gives 5, the index of "INCRMPOA".
inline constexpr CodeTable kStockTransferType{kStockTransferTypeRows, 6, 5};
inline constexpr CodeDecoder StockTransferTypeFromCode{kStockTransferType};
inline constexpr CodeEncoder StockTransferTypeToCode{kStockTransferType};
inline constexpr std::string_view kDdChCoRows[] = {"DD", "CH", "CO", "OT", "OS", "HV", "NA"};
inline constexpr CodeTable kDdChCo{kDdChCoRows, 7, 6};
inline constexpr CodeDecoder DdChCoFromCode{kDdChCo};
inline constexpr CodeEncoder DdChCoToCode{kDdChCo};
inline constexpr std::string_view kCashInstrTypeRows[] = {"CH", "DD", "CO", "OT", "OS", "HV", "NA"};
// Holds the codes of kDdChCo with the first two swapped: "CH" is 0 and "DD" is 1 here, the reverse
// there, so the indexes cannot be exchanged. Three of the seven rows are compared, so "OT", "OS",
// "HV" and "NA" are misses and give 2, the index of "CO".
inline constexpr CodeTable kCashInstrType{kCashInstrTypeRows, 3, 2};
inline constexpr CodeDecoder CashInstrTypeFromCode{kCashInstrType};
inline constexpr CodeEncoder CashInstrTypeToCode{kCashInstrType};
inline constexpr std::string_view kPositionTypeRows[] = {"1", "2", "3", "4", "5", "6", "9", "0"};
// "9" follows "6" directly, so it gives 6, and "0" comes last at 7, where the misses also go.
inline constexpr CodeTable kPositionType{kPositionTypeRows, 8, 7};
inline constexpr CharDecoder PositionTypeFromChar{kPositionType};
inline constexpr CharEncoder PositionTypeToChar{kPositionType};
inline constexpr std::string_view kMarginTypeRows[] = {"1", "2", "3", "4", "5",
                                                       "6", "7", "8", "9", "0"};
// "1" to "9" give the digit less one, and "0" gives 9, as does an unknown character.
inline constexpr CodeTable kMarginType{kMarginTypeRows, 10, 9};
inline constexpr CharDecoder MarginTypeFromChar{kMarginType};
inline constexpr CharEncoder MarginTypeToChar{kMarginType};
// On the rows of kCashMargin, but a miss gives 5 where that table gives 3. A blank still gives 3,
// so blank and unknown are separate results here.
inline constexpr CodeTable kSegment{kCashMarginRows, 4, 5};
inline constexpr CharDecoder SegmentFromChar{kSegment};
inline constexpr CharEncoder SegmentToChar{kSegment};
inline constexpr std::string_view kCfIdRows[] = {"CF", "ID", " "};
inline constexpr CodeTable kCfId{kCfIdRows, 3, 2};
inline constexpr CodeDecoder CfIdFromCode{kCfId};
inline constexpr CodeEncoder CfIdToCode{kCfId};
inline constexpr std::string_view kSideRows[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9",
                                                 "L", "O", "N", "X", "Y", "Z", "F", "C", " "};
// "N" is an ordinary row at 11 and does not mark a miss, as it does in several other tables; a
// blank or an unknown character gives 17. The digits "1" to "9" give 0 to 8.
inline constexpr CodeTable kSide{kSideRows, 18, 17};
inline constexpr CharDecoder SideFromChar{kSide};
inline constexpr CharEncoder SideToChar{kSide};
inline constexpr std::string_view kBidTypeRows[] = {"F", "B", "Y", "N", "Z", "-"};
// The dash at 5 is the row for a miss; "N" is a real code at 3.
inline constexpr CodeTable kBidType{kBidTypeRows, 6, 5};
inline constexpr CharDecoder BidTypeFromChar{kBidType};
inline constexpr CharEncoder BidTypeToChar{kBidType};
// Shares the rows of kOrderQryStatus, but decodes from a single character where that table decodes
// from a code. A miss gives 5, the index of "6".
inline constexpr CodeTable kPaymentMode{kOrderQryStatusRows, 6, 5};
inline constexpr CharDecoder PaymentModeFromChar{kPaymentMode};
inline constexpr CharEncoder PaymentModeToChar{kPaymentMode};
inline constexpr std::string_view kAccountHoldingTypeRows[] = {"1", "2", "3", "4"};
inline constexpr CodeTable kAccountHoldingType{kAccountHoldingTypeRows, 4, 3};
inline constexpr CharDecoder AccountHoldingTypeFromChar{kAccountHoldingType};
inline constexpr CharEncoder AccountHoldingTypeToChar{kAccountHoldingType};
inline constexpr CodeTable kIPOOrdStatus{kOneToFiveRows, 5, 4};
inline constexpr CharDecoder IPOOrdStatusFromChar{kIPOOrdStatus};
inline constexpr CharEncoder IPOOrdStatusToChar{kIPOOrdStatus};
inline constexpr std::string_view kIpoOrdSubStatusRows[] = {"6", "7", "9"};
// Index and digit have no fixed distance here: "6" gives 0, "7" gives 1 and "9" gives 2. A miss
// also gives 2.
inline constexpr CodeTable kIpoOrdSubStatus{kIpoOrdSubStatusRows, 3, 2};
inline constexpr CharDecoder IpoOrdSubStatusFromChar{kIpoOrdSubStatus};
inline constexpr CharEncoder IpoOrdSubStatusToChar{kIpoOrdSubStatus};
inline constexpr std::string_view kIpoOrdStatusBRows[] = {"1", "2", "3", "4", "5", "6",
                                                          "7", "8", "9", "A", "B", "N"};
// The digits "1" to "9" fill 0 to 8, then "A" is 9 and "B" is 10, as in kIPOOrderStatus. From 11
// on the tables part: here it is "N" and the miss, there it is "C".
inline constexpr CodeTable kIpoOrdStatusB{kIpoOrdStatusBRows, 12, 11};
inline constexpr CharDecoder IpoOrdStatusBFromChar{kIpoOrdStatusB};
inline constexpr CharEncoder IpoOrdStatusBToChar{kIpoOrdStatusB};
inline constexpr std::string_view kFundQueryTypeRows[] = {"D", "S", "H", "A", "B", "P", "O",
                                                          "F", "Q", "R", "T", "C", "E", "G",
                                                          "I", "J", "K", "L", "M", " "};
// The rows are not alphabetical: "D" gives 0, "A" gives 3 and "M" gives 18. New codes can only go
// after "M" without disturbing existing indexes, and then the blank, the count and the miss index
// 19 have to move together.
inline constexpr CodeTable kFundQueryType{kFundQueryTypeRows, 20, 19};
inline constexpr CharDecoder FundQueryTypeFromChar{kFundQueryType};
inline constexpr CharEncoder FundQueryTypeToChar{kFundQueryType};
inline constexpr std::string_view kOneToFiveNRows[] = {"1", "2", "3", "4", "5", "N"};
inline constexpr CodeTable kOneToFiveN{kOneToFiveNRows, 6, 5};
inline constexpr CharDecoder OneToFiveNFromChar{kOneToFiveN};
inline constexpr CharEncoder OneToFiveNToChar{kOneToFiveN};
inline constexpr std::string_view kIPOOrderStatusRows[] = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F", "G", " "};
inline constexpr CodeTable kIPOOrderStatus{kIPOOrderStatusRows, 17, 16};
inline constexpr CharDecoder IPOOrderStatusFromChar{kIPOOrderStatus};
inline constexpr CharEncoder IPOOrderStatusToChar{kIPOOrderStatus};
inline constexpr std::string_view kMFLegStatusRows[] = {"1", "2", "3", "4", "5", "6",
                                                        "7", "8", "9", "A", "B", " "};
// Differs from kIpoLegStatus in the last row only: index 11 encodes as a blank here and as "N"
// there.
inline constexpr CodeTable kMFLegStatus{kMFLegStatusRows, 12, 11};
inline constexpr CharDecoder MFLegStatusFromChar{kMFLegStatus};
inline constexpr CharEncoder MFLegStatusToChar{kMFLegStatus};
inline constexpr std::string_view kIpoLegStatusRows[] = {"1", "2", "3", "4", "5", "6",
                                                         "7", "8", "9", "A", "B", "N"};
inline constexpr CodeTable kIpoLegStatus{kIpoLegStatusRows, 12, 11};
inline constexpr CharDecoder IpoLegStatusFromChar{kIpoLegStatus};
inline constexpr CharEncoder IpoLegStatusToChar{kIpoLegStatus};
inline constexpr std::string_view kFrequencyRows[] = {"W", "M", "Q", "H", "A", "F"};
// A miss gives 5 and reads as "F", a code of its own, because the table has no blank or "N" row.
inline constexpr CodeTable kFrequency{kFrequencyRows, 6, 5};
inline constexpr CharDecoder FrequencyFromChar{kFrequency};
inline constexpr CharEncoder FrequencyToChar{kFrequency};
inline constexpr CodeTable kOneToFour{kAccountHoldingTypeRows, 4, 3};
inline constexpr CharDecoder OneToFourFromChar{kOneToFour};
inline constexpr CharEncoder OneToFourToChar{kOneToFour};
inline constexpr std::string_view kSysQueryTypeRows[] = {"G", "L", "K", " "};
inline constexpr CodeTable kSysQueryType{kSysQueryTypeRows, 4, 3};
inline constexpr CharDecoder SysQueryTypeFromChar{kSysQueryType};
// Encodes the indexes of SysQueryTypeFromChar above; the pair is joined by the table kSysQueryType
// and not by the name.
inline constexpr CharEncoder GlkToChar{kSysQueryType};
// The miss index 4 is one past the last row, so an unknown character is told from a blank, which
// gives 3.
inline constexpr CodeTable kSysTxnStatus{kCashMarginRows, 4, 4};
inline constexpr CharDecoder SysTxnStatusFromChar{kSysTxnStatus};
inline constexpr CharEncoder SysTxnStatusToChar{kSysTxnStatus};
inline constexpr CodeTable kOneTwoNB{kOneTwoNRows, 3, 2};
inline constexpr CharDecoder OneTwoNBFromChar{kOneTwoNB};
inline constexpr CharEncoder OneTwoNBToChar{kOneTwoNB};
inline constexpr std::string_view kPdRows[] = {"P", "D", " "};
inline constexpr CodeTable kPd{kPdRows, 3, 2};
inline constexpr CharDecoder PdFromChar{kPd};
inline constexpr CharEncoder PdToChar{kPd};
inline constexpr CodeTable kOneTwoThree{kReportTypeRows, 3, 2};
inline constexpr CharDecoder OneTwoThreeFromChar{kOneTwoThree};
inline constexpr CharEncoder OneTwoThreeToChar{kOneTwoThree};
inline constexpr std::string_view kAlertTypeRows[] = {"0", "1", "2", "3", "4", "5", "6", "7", "N"};
// "0" to "7" give their own value; "N" and an unknown character give 8.
inline constexpr CodeTable kAlertType{kAlertTypeRows, 9, 8};
inline constexpr CharDecoder AlertTypeFromChar{kAlertType};
inline constexpr CharEncoder AlertTypeToChar{kAlertType};

// Tables that no message class uses; carried with their lookups all the same.
inline constexpr std::string_view kIvAvRows[] = {"IV", "AV", "NA"};
inline constexpr CodeTable kIvAv{kIvAvRows, 3, 2};
inline constexpr CodeDecoder IvAvFromCode{kIvAv};
inline constexpr CodeEncoder IvAvToCode{kIvAv};
inline constexpr std::string_view kPrInRows[] = {"PR", "IN", "NA"};
inline constexpr CodeTable kPrIn{kPrInRows, 3, 2};
inline constexpr CodeDecoder PrInFromCode{kPrIn};
inline constexpr CodeEncoder PrInToCode{kPrIn};
inline constexpr std::string_view kInEqSdRows[] = {"IN", "EQ", "SD", "ID", "NA"};
inline constexpr CodeTable kInEqSd{kInEqSdRows, 5, 4};
inline constexpr CodeDecoder InEqSdFromCode{kInEqSd};
inline constexpr CodeEncoder InEqSdToCode{kInEqSd};
inline constexpr std::string_view kZeroToFourRows[] = {"0", "1", "2", "3", "4"};
// Single-digit codes, but the lookups take a code and not a character. A miss gives 4, the same as
// a received "4".
inline constexpr CodeTable kZeroToFour{kZeroToFourRows, 5, 4};
inline constexpr CodeDecoder ZeroToFourFromCode{kZeroToFour};
inline constexpr CodeEncoder ZeroToFourToCode{kZeroToFour};
inline constexpr std::string_view kSeanRows[] = {"S", "E", "A", "N"};
inline constexpr CodeTable kSean{kSeanRows, 4, 3};
inline constexpr CharDecoder SeanFromChar{kSean};
inline constexpr CharEncoder SeanToChar{kSean};
inline constexpr std::string_view kPnPpDlRows[] = {"PN", "PP", "DL", "VI", "MD", "NA"};
inline constexpr CodeTable kPnPpDl{kPnPpDlRows, 6, 5};
inline constexpr CodeDecoder PnPpDlFromCode{kPnPpDl};
inline constexpr CodeEncoder PnPpDlToCode{kPnPpDl};
inline constexpr std::string_view kTonRows[] = {"T", "O", "N"};
inline constexpr CodeTable kTon{kTonRows, 3, 2};
inline constexpr CharDecoder TonFromChar{kTon};
inline constexpr CharEncoder TonToChar{kTon};
inline constexpr std::string_view kOrBtStRows[] = {"OR", "BT", "ST", "AT", "GT", "NT"};
// A miss gives 5, the row "NT".
inline constexpr CodeTable kOrBtSt{kOrBtStRows, 6, 5};
inline constexpr CodeDecoder OrBtStFromCode{kOrBtSt};
inline constexpr CodeEncoder OrBtStToCode{kOrBtSt};
inline constexpr std::string_view kRqUvVeRows[] = {"RQ", "UV", "VE", "RJ", "NA"};
inline constexpr CodeTable kRqUvVe{kRqUvVeRows, 5, 4};
inline constexpr CodeDecoder RqUvVeFromCode{kRqUvVe};
inline constexpr CodeEncoder RqUvVeToCode{kRqUvVe};
inline constexpr std::string_view kUdnRows[] = {"U", "D", "N"};
inline constexpr CodeTable kUdn{kUdnRows, 3, 2};
inline constexpr CharDecoder UdnFromChar{kUdn};
inline constexpr CharEncoder UdnToChar{kUdn};
inline constexpr std::string_view kUserCategoryRows[] = {"DLR", "RDR", "PFA", "SUP", "COU",
                                                         "SYA", "BOS", "INV", "NA"};
inline constexpr CodeTable kUserCategory{kUserCategoryRows, 9, 8};
inline constexpr CodeDecoder UserCategoryFromCode{kUserCategory};
inline constexpr CodeEncoder UserCategoryToCode{kUserCategory};
inline constexpr std::string_view kCnRows[] = {"C", "N"};
inline constexpr CodeTable kCn{kCnRows, 2, 1};
inline constexpr CharDecoder CnFromChar{kCn};
inline constexpr CharEncoder CnToChar{kCn};
inline constexpr std::string_view kMlksnRows[] = {"M", "L", "K", "S", "N"};
// "N" is found at 4, while an unknown character gives 9, so unlike kSean and kTon the two do not
// share an index.
inline constexpr CodeTable kMlksn{kMlksnRows, 5, 9};
inline constexpr CharDecoder MlksnFromChar{kMlksn};
inline constexpr CharEncoder MlksnToChar{kMlksn};
inline constexpr std::string_view kDiRows[] = {"D", "I", " "};
inline constexpr CodeTable kDi{kDiRows, 3, 5};
inline constexpr CharDecoder DiFromChar{kDi};
inline constexpr CharEncoder DiToChar{kDi};
inline constexpr std::string_view kPrOpSuRows[] = {"PR", "OP", "SU", "PE", "CL", "  "};
// The last row is two blanks, where kRmsFrtPtp and many other tables have one. It is at 5, which
// is also the index of a miss.
inline constexpr CodeTable kPrOpSu{kPrOpSuRows, 6, 5};
inline constexpr CodeDecoder PrOpSuFromCode{kPrOpSu};
inline constexpr CodeEncoder PrOpSuToCode{kPrOpSu};
inline constexpr std::string_view kRmsFrtPtpRows[] = {"RMS", "FRT", "PTP", " "};
inline constexpr CodeTable kRmsFrtPtp{kRmsFrtPtpRows, 4, 3};
inline constexpr CodeDecoder RmsFrtPtpFromCode{kRmsFrtPtp};
inline constexpr CodeEncoder RmsFrtPtpToCode{kRmsFrtPtp};
inline constexpr std::string_view kUdsARows[] = {"U", "D", "S", " "};
// A blank gives 3 and an unknown character 7, past the rows. kUds uses the same rows, count and
// miss index, so the two decode alike.
inline constexpr CodeTable kUdsA{kUdsARows, 4, 7};
inline constexpr CharDecoder UdsAFromChar{kUdsA};
inline constexpr CharEncoder UdsAToChar{kUdsA};
inline constexpr CodeTable kUds{kUdsARows, 4, 7};
inline constexpr CharDecoder UdsFromChar{kUds};
inline constexpr CharEncoder UdsToChar{kUds};
inline constexpr std::string_view kSuRows[] = {"S", "U", " "};
inline constexpr CodeTable kSu{kSuRows, 3, 2};
inline constexpr CharDecoder SuFromChar{kSu};
inline constexpr CharEncoder SuToChar{kSu};
inline constexpr std::string_view kCode012Rows[] = {"0", "1", "2", " "};
inline constexpr CodeTable kCode012{kCode012Rows, 4, 3};
inline constexpr CharDecoder Code012FromChar{kCode012};
inline constexpr CharEncoder Code012ToChar{kCode012};
inline constexpr std::string_view kCode0123BRows[] = {"0", "1", "2", "3", " "};
inline constexpr CodeTable kCode0123B{kCode0123BRows, 5, 4};
inline constexpr CharDecoder Code0123BFromChar{kCode0123B};
inline constexpr CharEncoder Code0123BToChar{kCode0123B};
inline constexpr std::string_view kCode147ARows[] = {"1", "4", "7", "A", " "};
inline constexpr CodeTable kCode147A{kCode147ARows, 5, 4};
inline constexpr CharDecoder Code147AFromChar{kCode147A};
inline constexpr CharEncoder Code147AToChar{kCode147A};
// Shares the rows of kExerciseOrderStatus, including the blank at 7 that takes the misses; its
// lookups work on a character where that table's work on a code.
inline constexpr CodeTable kOneToSeven{kExerciseOrderStatusRows, 8, 7};
inline constexpr CharDecoder OneToSevenFromChar{kOneToSeven};
inline constexpr CharEncoder OneToSevenToChar{kOneToSeven};
inline constexpr std::string_view kLmhtRows[] = {"L", "M", "H", "T", "Q", "O", "B",
                                                 "S", "C", "D", "N", "X", " "};
// "N" is a code of its own at 10, between "D" and "X"; the blank at 12 is what a miss gives.
inline constexpr CodeTable kLmht{kLmhtRows, 13, 12};
inline constexpr CharDecoder LmhtFromChar{kLmht};
inline constexpr CharEncoder LmhtToChar{kLmht};
inline constexpr CodeTable kOneTwoBlank{kRejectResponseRows, 3, 2};
inline constexpr CodeDecoder OneTwoBlankFromCode{kOneTwoBlank};
inline constexpr CodeEncoder OneTwoBlankToCode{kOneTwoBlank};
inline constexpr std::string_view kSrRows[] = {"S", "R", " "};
inline constexpr CodeTable kSr{kSrRows, 3, 2};
inline constexpr CharDecoder SrFromChar{kSr};
inline constexpr CharEncoder SrToChar{kSr};
inline constexpr CodeTable kOneToFourCode{kAccountHoldingTypeRows, 4, 3};
inline constexpr CodeDecoder OneToFourFromCode{kOneToFourCode};
inline constexpr CodeEncoder OneToFourToCode{kOneToFourCode};
inline constexpr std::string_view kZeroToFiveRows[] = {"0", "1", "2", "3", "4", "5"};
// The index equals the digit, and a miss gives 11, which no digit can give. In kZeroToFour a miss
// cannot be told from the last digit.
inline constexpr CodeTable kZeroToFive{kZeroToFiveRows, 6, 11};
inline constexpr CharDecoder ZeroToFiveFromChar{kZeroToFive};
inline constexpr CharEncoder ZeroToFiveToChar{kZeroToFive};
inline constexpr std::string_view kIdfIdoRows[] = {"IDF", "IDO", "STF", "STO", "ND", " "};
// Three outcomes stay separate here: "ND" gives 4, a blank 5 and an unknown code 11.
inline constexpr CodeTable kIdfIdo{kIdfIdoRows, 6, 11};
inline constexpr CodeDecoder IdfIdoFromCode{kIdfIdo};
inline constexpr CodeEncoder IdfIdoToCode{kIdfIdo};
inline constexpr std::string_view kFsOpSoRows[] = {"FS", "OP", "SO", "IO", "EN", "ET", " "};
inline constexpr CodeTable kFsOpSo{kFsOpSoRows, 7, 13};
inline constexpr CodeDecoder FsOpSoFromCode{kFsOpSo};
inline constexpr CodeEncoder FsOpSoToCode{kFsOpSo};
inline constexpr std::string_view kCashTxnHeadRows[] = {
    "OCH",   "BKT",   "WRQ",    "DDC",    "CQC",   "PCH",   "CBL",   "BOS",    "CAC",
    "CAD",   "SCIEP", "SDIEL",  "SCDES",  "SDDEP", "SCOPR", "SDOPP", "SCFDIP", "SDFDIL",
    "SCOEX", "SDOAS", "SCFIDP", "SDFIDL", "SCFSP", "SDFSL", " "};
// Same count and miss index as kCashTxnType, 25 and 49, with a blank again at 24. Some codes
// differ only in the order of their letters, such as "SCFDIP" at 16 and "SCFIDP" at 20, so take
// care when editing the rows.
inline constexpr CodeTable kCashTxnHead{kCashTxnHeadRows, 25, 49};
inline constexpr CodeDecoder CashTxnHeadFromCode{kCashTxnHead};
inline constexpr CodeEncoder CashTxnHeadToCode{kCashTxnHead};
inline constexpr std::string_view kOneFiveSixRows[] = {"1", "5", "6"};
// A miss gives 2 and reads as "6"; in kOneFiveN the same index is "N".
inline constexpr CodeTable kOneFiveSix{kOneFiveSixRows, 3, 2};
inline constexpr CharDecoder OneFiveSixFromChar{kOneFiveSix};
inline constexpr CharEncoder OneFiveSixToChar{kOneFiveSix};
inline constexpr std::string_view kCaCePaRows[] = {"CA", "CE", "PA", "PE", " "};
inline constexpr CodeTable kCaCePa{kCaCePaRows, 5, 4};
inline constexpr CodeDecoder CaCePaFromCode{kCaCePa};
inline constexpr CodeEncoder CaCePaToCode{kCaCePa};
inline constexpr std::string_view kOaOmOcRows[] = {"OA", "OM", "OC", "CD", "CF", "EX", " "};
inline constexpr CodeTable kOaOmOc{kOaOmOcRows, 7, 13};
inline constexpr CodeDecoder OaOmOcFromCode{kOaOmOc};
inline constexpr CodeEncoder OaOmOcToCode{kOaOmOc};
inline constexpr CodeTable kOaOmOcB{kOaOmOcRows, 7, 13};
inline constexpr CodeDecoder OaOmOcBFromCode{kOaOmOcB};
inline constexpr CodeEncoder OaOmOcBToCode{kOaOmOcB};
inline constexpr std::string_view kFourTwoThreeOneRows[] = {"4", "2", "3", "1", " "};
// Only "3" and "2" are in their numeric order's reverse neighbours' places by accident of the
// list, so always go through the lookup: "4" gives 0, "2" gives 1, "3" gives 2 and "1" gives 3. A
// blank gives 4 and an unknown code 9.
inline constexpr CodeTable kFourTwoThreeOne{kFourTwoThreeOneRows, 5, 9};
inline constexpr CodeDecoder FourTwoThreeOneFromCode{kFourTwoThreeOne};
inline constexpr CodeEncoder FourTwoThreeOneToCode{kFourTwoThreeOne};
inline constexpr std::string_view kRqCaRjRows[] = {"RQ", "CA", "RJ", "AC", " "};
inline constexpr CodeTable kRqCaRj{kRqCaRjRows, 5, 9};
inline constexpr CodeDecoder RqCaRjFromCode{kRqCaRj};
inline constexpr CodeEncoder RqCaRjToCode{kRqCaRj};
inline constexpr std::string_view kFsOpSoBRows[] = {
    "FS",   "OP", "SO",   "IO", "EN", "ET", "EQBK", "FOBK", "CS", "CE",
    "CDBK", "DS", "COBK", "IS", "IE", "CO", "CL",   "CA",   " "};
// Begins with the six codes of kFsOpSo at the same indexes, 0 to 5, but index 6 is "EQBK" here and
// the blank there. The blank and the misses are at 18 here, while a miss in kFsOpSo gives 13. "CO"
// at 15 is the beginning of "COBK" at 12, so a two-character comparison would mix them up.
inline constexpr CodeTable kFsOpSoB{kFsOpSoBRows, 19, 18};
inline constexpr CodeDecoder FsOpSoBFromCode{kFsOpSoB};
inline constexpr CodeEncoder FsOpSoBToCode{kFsOpSoB};
inline constexpr std::string_view kAkAcRjRows[] = {"AK", "AC", "RJ", " "};
inline constexpr CodeTable kAkAcRj{kAkAcRjRows, 4, 7};
inline constexpr CodeDecoder AkAcRjFromCode{kAkAcRj};
inline constexpr CodeEncoder AkAcRjToCode{kAkAcRj};
inline constexpr CodeTable kOneToFiveB{kOneToFiveRows, 5, 4};
inline constexpr CharDecoder OneToFiveBFromChar{kOneToFiveB};
inline constexpr CharEncoder OneToFiveBToChar{kOneToFiveB};
inline constexpr CodeTable kRejectResponseB{kRejectResponseRows, 3, 2};
inline constexpr CharDecoder RejectResponseBFromChar{kRejectResponseB};
inline constexpr CharEncoder RejectResponseBToChar{kRejectResponseB};
inline constexpr CodeTable kBulkDeleteActionB{kCashMarginRows, 4, 3};
inline constexpr CharDecoder BulkDeleteActionBFromChar{kBulkDeleteActionB};
inline constexpr CharEncoder BulkDeleteActionBToChar{kBulkDeleteActionB};
inline constexpr std::string_view kEfRows[] = {"E", "F", " "};
inline constexpr CodeTable kEf{kEfRows, 3, 2};
inline constexpr CharDecoder EfFromChar{kEf};
inline constexpr CharEncoder EfToChar{kEf};
inline constexpr std::string_view kDicRows[] = {"D", "I", "C", " "};
inline constexpr CodeTable kDic{kDicRows, 4, 3};
inline constexpr CharDecoder DicFromChar{kDic};
inline constexpr CharEncoder DicToChar{kDic};
inline constexpr std::string_view kI1234Rows[] = {"I", "1", "2", "3", "4", " "};
// Putting "I" first makes the index of each digit equal to its value: "1" gives 1 and "4" gives 4.
inline constexpr CodeTable kI1234{kI1234Rows, 6, 5};
inline constexpr CharDecoder I1234FromChar{kI1234};
inline constexpr CharEncoder I1234ToChar{kI1234};
inline constexpr std::string_view kRqAcRjRows[] = {"RQ", "AC", "RJ", "CA", "OD", "UP",
                                                   "MQ", "EJ", "BR", "NR", "NS", " "};
// "AC" is 1 and "CA" is 3 here, the reverse of kRqCaRj, so indexes of the two tables must not be
// mixed. A miss gives 11, the blank, where kRqCaRj gives 9, which is no row.
inline constexpr CodeTable kRqAcRj{kRqAcRjRows, 12, 11};
inline constexpr CodeDecoder RqAcRjFromCode{kRqAcRj};
inline constexpr CodeEncoder RqAcRjToCode{kRqAcRj};
inline constexpr std::string_view kRgExRows[] = {"RG", "EX", "NA"};
inline constexpr CodeTable kRgEx{kRgExRows, 3, 2};
inline constexpr CodeDecoder RgExFromCode{kRgEx};
inline constexpr CodeEncoder RgExToCode{kRgEx};
inline constexpr std::string_view kBlankAcCaExRows[] = {" ", "AC", "CA", "EX"};
// The blank comes first, so it gives 0 and is not the result of a miss. An unknown code gives 3
// and reads as "EX".
inline constexpr CodeTable kBlankAcCaEx{kBlankAcCaExRows, 4, 3};
inline constexpr CodeDecoder BlankAcCaExFromCode{kBlankAcCaEx};
inline constexpr CodeEncoder BlankAcCaExToCode{kBlankAcCaEx};

// LoginGate's user-status decoder compares the first seven rows only: "NA" is never decoded and
// a code not found gives 6 ("IA").
inline constexpr CodeTable kInvStatus7{kInvStatusRows, 7, 6};
// The same received "NA" gives 6 here and 7 through InvStatusFromCode, so the two decoders are not
// interchangeable. Encoding needs no variant, since the rows and their positions are the same.
inline constexpr CodeDecoder InvStatusFromCode7{kInvStatus7};

// LoginGate, ScripMaster and the broadcast classes compare only the first three characters of
// the received exchange ("NSEX" matches "NSE").
inline constexpr CodeTable kExchange3{kExchangeRows, 9, 8, 3};
// Rows, count and miss index are those of kExchange; only the comparison width differs, so the
// resulting indexes can be encoded with ExchangeToCode.
inline constexpr CodeDecoder ExDestinationFromCode3{kExchange3};

// The exercise components know the first eight exchanges only, compared by three characters; a
// code they do not know gives 7.
inline constexpr CodeTable kExchange8{kExchangeRows, 8, 7, 3};
// "Vey" is the ninth row and so counts as unknown, giving 7, which is also the index of "Rix".
inline constexpr CodeDecoder ExDestinationFromCode8{kExchange8};

// The nine characters "01234569" and a blank read as 3-byte rows without terminators: the rows
// are the texts that begin at characters 0, 3, 6 and 9.
inline constexpr std::string_view kCode0123456Rows[] = {"01234569 ", "34569 ", "69 ", " "};
// Three of the four rows are compared, and a miss gives 8, which is no row.
inline constexpr CodeTable kCode0123456{kCode0123456Rows, 3, 8};
inline constexpr CodeDecoder Code0123456FromCode{kCode0123456};
inline constexpr CodeEncoder Code0123456ToCode{kCode0123456};

// 16-bit numeric tables.
inline constexpr int16_t kNumCodeAValues[] = {0, 1, 2, 3, 4};
inline constexpr int16_t kNumCodeBValues[] = {0, 1, 2, 3};
inline constexpr int16_t kNumCodeDValues[] = {0, 1, 2, 3, 4, 5, 6};
inline constexpr int16_t kNumCodeEValues[] = {0, 1, 2};
inline constexpr int16_t kNumCodeFValues[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                              12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 23, 24,
                                              25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};
// The numeric tables take the value array alone, with no count or miss index beside it. In this
// one each value equals its position, 0 to 4.
inline constexpr NumericTable kNumCodeA{kNumCodeAValues};
inline constexpr NumericTable kNumCodeB{kNumCodeBValues};
// Uses the same values as kNumCodeB under a separate name; kNumCodeG does so with those of
// kNumCodeD. Adding a value for one of a pair adds it for the other.
inline constexpr NumericTable kNumCodeC{kNumCodeBValues};
inline constexpr NumericTable kNumCodeD{kNumCodeDValues};
inline constexpr NumericTable kNumCodeE{kNumCodeEValues};
// The values skip 22, so position and value part from there on: 21 is at 21, but 23 is at 22 and
// 36 at 35. A number from a message must go through the lookup and not be used as an index, though
// it would work for the smaller values.
inline constexpr NumericTable kNumCodeF{kNumCodeFValues};
inline constexpr NumericTable kNumCodeG{kNumCodeDValues};
inline constexpr NumericDecoder NumCodeAFromValue{kNumCodeA};
inline constexpr NumericEncoder NumCodeAToValue{kNumCodeA};
inline constexpr NumericDecoder NumCodeBFromValue{kNumCodeB};
inline constexpr NumericEncoder NumCodeBToValue{kNumCodeB};
inline constexpr NumericDecoder NumCodeCFromValue{kNumCodeC};
inline constexpr NumericEncoder NumCodeCToValue{kNumCodeC};
inline constexpr NumericDecoder NumCodeDFromValue{kNumCodeD};
inline constexpr NumericEncoder NumCodeDToValue{kNumCodeD};
inline constexpr NumericDecoder NumCodeEFromValue{kNumCodeE};
inline constexpr NumericEncoder NumCodeEToValue{kNumCodeE};
inline constexpr NumericDecoder NumCodeFFromValue{kNumCodeF};
inline constexpr NumericEncoder NumCodeFToValue{kNumCodeF};
inline constexpr NumericDecoder NumCodeGFromValue{kNumCodeG};
inline constexpr NumericEncoder NumCodeGToValue{kNumCodeG};

// The record mode: one character per component library, "Q" until set. QuotePoll sets it to "S"
// or "N" before it unpacks a batch of price records.
char GetRecordMode();
// The mode is not tied to a batch or a record: it holds until the next call, so code that handles
// batches of different kinds has to set it before each one. Because each component library has its
// own character, setting it in one leaves the others as they were.
void SetRecordMode(char mode);

}  // namespace pelk::common
