/*
 * Describes each exercise message twice: a plain struct holds the values in memory, and a
 * FieldDesc table gives the order, widths and dump labels used on the wire. A MessageLayout pairs
 * the table with a class name, and the message templates turn struct and layout into the class
 * that callers use. A reply is a ListMessage built from the shared head struct, a row class and
 * the head member that counts the rows. Static assertions pin the byte totals of both requests,
 * both row types and the order reply's head, so a changed width stops the build.
 */
#pragma once
// The exercise queries: exercise orders "EXRQRYRQ" (29 bytes) with the reply "EXRQRYRP" (12-byte
// head, 130 bytes per order), and exercises and assignments "EXRASQRQ" (40 bytes) with the reply
// "EXRASQRP" (12-byte head, 53 bytes per record). Both replies know eight exchanges. Shared by
// ExerciseOrders, ExerciseTrades and pelksim.

#include <cstdint>
#include <string_view>

#include "pelk/common/code_tables.h"
#include "pelk/common/list_message.h"
#include "pelk/common/message.h"

namespace pelk::common {

// Code members start at -1, which means no code is set, because 0 is a usable table position.
// Dates and m_LastModTime start at 0.
struct ExerciseOrdersReqFields {
    int32_t m_Product = -1;
    int32_t m_CIFCode = -1;
    int32_t m_StartDate = 0;
    int32_t m_EndDate = 0;
    int32_t m_ExDestination = -1;
    int32_t m_LastTradeDate = 0;
    int64_t m_LastModTime = 0;
};
// Code takes its width in characters from the second argument, while Long is 4 bytes and Int64 is
// 8. NoDump affects only the dump: m_LastModTime still takes its 8 bytes in the message.
inline constexpr FieldDesc kExerciseOrdersReqFields[] = {
    Code<&ExerciseOrdersReqFields::m_Product>(kProduct, 2, "m_Product"),
    Code<&ExerciseOrdersReqFields::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
    Long<&ExerciseOrdersReqFields::m_StartDate>("m_StartDate"),
    Long<&ExerciseOrdersReqFields::m_EndDate>("m_EndDate"),
    Code<&ExerciseOrdersReqFields::m_ExDestination>(kExchange8, 4, "m_ExDestination"),
    Long<&ExerciseOrdersReqFields::m_LastTradeDate>("m_LastTradeDate"),
    NoDump(Int64<&ExerciseOrdersReqFields::m_LastModTime>("m_LastModTime")),
};
inline constexpr MessageLayout kExerciseOrdersReqLayout{"TExerciseOrdersReq",
                                                        kExerciseOrdersReqFields};
// 2 + 3 + 4 + 4 + 4 + 4 + 8 = 29. The check sees only the total: swapping m_StartDate and
// m_EndDate in the table would still give 29 and compile, yet change the message.
static_assert(FixedWireSize(kExerciseOrdersReqFields) == 29);
class TExerciseOrdersReq final
    : public MessageOf<ExerciseOrdersReqFields, kExerciseOrdersReqLayout> {};

// Each text array is one character longer than its width on the wire, so m_pelkORderID[19] travels
// as 18 bytes. Resizing an array therefore resizes the record as well.
struct ExerciseOrdersRespRecFields {
    char m_pelkORderID[19]{};
    char m_ExchangeOrdID[21]{};
    char m_ClientID[13]{};
    char m_LmUserID[13]{};
    char m_Symbol[13]{};
    char m_DisplaySymbol[22]{};
    int32_t m_ExcOrdQty = 0;
    int32_t m_ExerciseFlag = -1;
    int32_t m_ExcRejectedQty = 0;
    int32_t m_Rejectedcode = 0;
    int32_t m_OrderStatus = -1;
    int32_t m_EXchLmDate = 0;
    int32_t m_EXchLmTime = 0;
    int32_t m_PelkLmDate = 0;
    int64_t m_LastModTime = 0;
};
// m_ExerciseFlag goes through CodeChar and takes one byte, although the struct holds it as an
// int32_t. The width comes from this table, not from the size of a code member.
inline constexpr FieldDesc kExerciseOrdersRespRecFields[] = {
    Text<&ExerciseOrdersRespRecFields::m_pelkORderID>("m_pelkORderID"),
    Text<&ExerciseOrdersRespRecFields::m_ExchangeOrdID>("m_ExchangeOrdID"),
    Text<&ExerciseOrdersRespRecFields::m_ClientID>("m_ClientID"),
    Text<&ExerciseOrdersRespRecFields::m_LmUserID>("m_LmUserID"),
    Text<&ExerciseOrdersRespRecFields::m_Symbol>("m_Symbol"),
    Text<&ExerciseOrdersRespRecFields::m_DisplaySymbol>("m_DisplaySymbol"),
    Long<&ExerciseOrdersRespRecFields::m_ExcOrdQty>("m_ExcOrdQty"),
    CodeChar<&ExerciseOrdersRespRecFields::m_ExerciseFlag>(kOneTwoN, "m_ExerciseFlag"),
    Long<&ExerciseOrdersRespRecFields::m_ExcRejectedQty>("m_ExcRejectedQty"),
    Long<&ExerciseOrdersRespRecFields::m_Rejectedcode>("m_Rejectedcode"),
    Code<&ExerciseOrdersRespRecFields::m_OrderStatus>(kExerciseOrderStatus, 2, "m_OrderStatus"),
    Long<&ExerciseOrdersRespRecFields::m_EXchLmDate>("m_EXchLmDate"),
    Long<&ExerciseOrdersRespRecFields::m_EXchLmTime>("m_EXchLmTime"),
    Long<&ExerciseOrdersRespRecFields::m_PelkLmDate>("m_PelkLmDate"),
    NoDump(Int64<&ExerciseOrdersRespRecFields::m_LastModTime>("m_LastModTime")),
};
inline constexpr MessageLayout kExerciseOrdersRespRecLayout{"TExerciseOrdersRespRec",
                                                            kExerciseOrdersRespRecFields};
// The six texts take 18 + 20 + 12 + 12 + 12 + 21 = 95 bytes and the remaining members 4 + 1 + 4 +
// 4 + 2 + 4 + 4 + 4 + 8 = 35, which makes 130.
static_assert(FixedWireSize(kExerciseOrdersRespRecFields) == 130);
class TExerciseOrdersRespRec final
    : public InPlaceMessageOf<ExerciseOrdersRespRecFields, kExerciseOrdersRespRecLayout> {};

// The head both exercise replies open with.
struct ExerciseRespHeadFields {
    int32_t m_Product = -1;
    int32_t m_CIFCode = -1;
    int32_t m_ExDestination = -1;
    // ListMessage is given this member as its row count, so it must agree with the rows that
    // follow the head. It is a signed 16-bit value and takes 2 bytes.
    int16_t m_NoofRecords = 0;
    // Starts as a zero byte, not as 'N', so a sender with more rows to come has to set it.
    char m_EndOfBlock = 0;  // 'N': more rows follow
};
// Uses the same head struct as kExerciseTradesResPFields, but the last member is labelled
// "m_End_Block" here and "m_EndOfBlock" there. Merging the two tables would change one of the
// dumps.
inline constexpr FieldDesc kExerciseOrdersRespFields[] = {
    Code<&ExerciseRespHeadFields::m_Product>(kProduct, 2, "m_Product"),
    Code<&ExerciseRespHeadFields::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
    Code<&ExerciseRespHeadFields::m_ExDestination>(kExchange8, 4, "m_ExDestination"),
    Short<&ExerciseRespHeadFields::m_NoofRecords>("m_NoofRecords"),
    Char<&ExerciseRespHeadFields::m_EndOfBlock>("m_End_Block"),
};
inline constexpr MessageLayout kExerciseOrdersRespLayout{"TExerciseOrdersResp",
                                                         kExerciseOrdersRespFields};
static_assert(FixedWireSize(kExerciseOrdersRespFields) == 12);
// Passed to ListMessage by address, since a string literal cannot be a template argument. Being
// inline gives it one address in the whole program, so TExerciseOrdersResp is the same type in
// every source file.
inline constexpr std::string_view kExerciseOrderRowLabel = "m_OrdQryRespRec";
// Rows follow the 12-byte head back to back: three orders make 12 + 3 * 130 = 402 bytes.
class TExerciseOrdersResp final
    : public ListMessage<InPlaceMessageOf<ExerciseRespHeadFields, kExerciseOrdersRespLayout>,
                         TExerciseOrdersRespRec, &ExerciseRespHeadFields::m_NoofRecords,
                         PackEntries::Held, true, 100, &kExerciseOrderRowLabel> {};

// Differs from the order request by m_ClientID, which sits between the instrument class and the
// dates and moves everything after it by 12 bytes.
struct ExerciseTradesReqFields {
    int32_t m_Product = -1;
    int32_t m_CIFCode = -1;
    char m_ClientID[13]{};
    int32_t m_StartDate = 0;
    int32_t m_EndDate = 0;
    int32_t m_ExDestination = -1;
    int32_t m_LastTradeDate = 0;
    int64_t m_LastModTime = 0;
};
// The exchange code is 3 characters wide here, against 4 in the order request and in both reply
// heads. The same m_ExDestination value is thus written at a different width, and the tables
// cannot share that entry.
inline constexpr FieldDesc kExerciseTradesReqFields[] = {
    Code<&ExerciseTradesReqFields::m_Product>(kProduct, 2, "m_Product"),
    Code<&ExerciseTradesReqFields::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
    Text<&ExerciseTradesReqFields::m_ClientID>("m_ClientID"),
    Long<&ExerciseTradesReqFields::m_StartDate>("m_StartDate"),
    Long<&ExerciseTradesReqFields::m_EndDate>("m_EndDate"),
    Code<&ExerciseTradesReqFields::m_ExDestination>(kExchange8, 3, "m_ExDestination"),
    Long<&ExerciseTradesReqFields::m_LastTradeDate>("m_LastTradeDate"),
    NoDump(Int64<&ExerciseTradesReqFields::m_LastModTime>("m_LastModTime")),
};
inline constexpr MessageLayout kExerciseTradesReqLayout{"TExerciseTradesReq",
                                                        kExerciseTradesReqFields};
// 2 + 3 + 12 + 4 + 4 + 3 + 4 + 8 = 40. Widening the exchange code to 4 would give 41 and fail
// here.
static_assert(FixedWireSize(kExerciseTradesReqFields) == 40);
class TExerciseTradesReq final
    : public MessageOf<ExerciseTradesReqFields, kExerciseTradesReqLayout> {};

// One row of the reply. It carries no product, class or exchange of its own; those stand once in
// the head and hold for the whole block.
struct ExerciseTradesRespRecFields {
    char m_Symbol[13]{};
    int32_t m_ExcAssignDate = 0;
    char m_ClientID[13]{};
    int32_t m_AssignmentFlag = -1;
    int32_t m_ExAssignQty = 0;
    int64_t m_Amount = 0;
    int32_t m_PelkLmDate = 0;
    int64_t m_LastModTime = 0;
};
// m_Amount is 64 bits wide and, like m_LastModTime, is part of the message but marked NoDump, so a
// dump does not show the full record.
inline constexpr FieldDesc kExerciseTradesRespRecFields[] = {
    Text<&ExerciseTradesRespRecFields::m_Symbol>("m_Symbol"),
    Long<&ExerciseTradesRespRecFields::m_ExcAssignDate>("m_ExcAssignDate"),
    Text<&ExerciseTradesRespRecFields::m_ClientID>("m_ClientID"),
    CodeChar<&ExerciseTradesRespRecFields::m_AssignmentFlag>(kAssignmentFlag, "m_AssignmentFlag"),
    Long<&ExerciseTradesRespRecFields::m_ExAssignQty>("m_ExAssignQty"),
    NoDump(Int64<&ExerciseTradesRespRecFields::m_Amount>("m_Amount")),
    Long<&ExerciseTradesRespRecFields::m_PelkLmDate>("m_PelkLmDate"),
    NoDump(Int64<&ExerciseTradesRespRecFields::m_LastModTime>("m_LastModTime")),
};
inline constexpr MessageLayout kExerciseTradesRespRecLayout{"TExerciseTradesRespRec",
                                                            kExerciseTradesRespRecFields};
// 12 + 4 + 12 + 1 + 4 + 8 + 4 + 8 = 53. A wrong row width would shift every row after the first.
static_assert(FixedWireSize(kExerciseTradesRespRecFields) == 53);
class TExerciseTradesRespRec final
    : public InPlaceMessageOf<ExerciseTradesRespRecFields, kExerciseTradesRespRecLayout> {};

// Adds up to 2 + 3 + 4 + 2 + 1 = 12 bytes, the same member order and widths as the order reply's
// head.
inline constexpr FieldDesc kExerciseTradesResPFields[] = {
    Code<&ExerciseRespHeadFields::m_Product>(kProduct, 2, "m_Product"),
    Code<&ExerciseRespHeadFields::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
    Code<&ExerciseRespHeadFields::m_ExDestination>(kExchange8, 4, "m_ExDestination"),
    Short<&ExerciseRespHeadFields::m_NoofRecords>("m_NoofRecords"),
    Char<&ExerciseRespHeadFields::m_EndOfBlock>("m_EndOfBlock"),
};
inline constexpr MessageLayout kExerciseTradesResPLayout{"TExerciseTradesResP",
                                                         kExerciseTradesResPFields};
inline constexpr std::string_view kExerciseTradeRowLabel = "m_TrdQryRespRec";
// Three records make 12 + 3 * 53 = 171 bytes. Both replies take the same count member and list
// settings, and differ in head layout, row class and row label.
class TExerciseTradesResP final
    : public ListMessage<InPlaceMessageOf<ExerciseRespHeadFields, kExerciseTradesResPLayout>,
                         TExerciseTradesRespRec, &ExerciseRespHeadFields::m_NoofRecords,
                         PackEntries::Held, true, 100, &kExerciseTradeRowLabel> {};

}  // namespace pelk::common
