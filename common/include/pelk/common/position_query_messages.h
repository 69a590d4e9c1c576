/*
 * Defines the wire forms of a position request, its replies and the records inside them. A plain
 * struct holds the values, a descriptor table gives each field's wire form and order, and a layout
 * joins the table to a name for a message base class. A reader takes the leading kind first, then
 * chooses between the single-kind reply, with one run of records, and the combined reply, whose
 * sections each hold a run. Both runs are PositionRecords, so a section and a single-kind reply
 * share the code that reads and writes them. The count in front of a run tells how far it goes.
 */
#pragma once
// The position query: the request "EQPOSIRQ" (6 bytes) and the reply "EQPOSIRP", whose first byte
// names its kind: a single kind carries its records back to back (equity delivery 116 bytes,
// equity intraday 136, derivative intraday 181, carry-forward groups of 54 bytes and 174 per
// contract); a combined kind carries sections, each of a kind of its own. Shared by Position and
// pelksim.

#include <cstdint>
#include <iosfwd>
#include <string_view>
#include <variant>
#include <vector>

#include "pelk/common/code_tables.h"
#include "pelk/common/list_message.h"
#include "pelk/common/message.h"

namespace pelk::common {

// Position types, as the position type table numbers them.
enum PositionKind : int32_t {
    // These values are row numbers of kPositionType, which the CodeChar fields below turn into a
    // single character on the wire. A value moved here without its table row would send and read
    // the wrong kind.
    kPositionDelivery = 0,
    kPositionIntraday = 1,
    // PositionRecord has no class for this kind, so a run announced under it yields no records.
    kPositionNone = 2,
    kPositionCarryForward = 3,
    kPositionCombined = 4,
    kPositionCombinedAll = 5,
    kPositionDerivIntraday = 6,
    // Still a row of the table, and so distinct from the -1 that the kind fields start with, which
    // matches no row.
    kPositionUnknown = 7,
};

// Packs to 6 bytes: one character for the kind, four bytes for the number and one character for
// the last section.
struct PositionQueryRequestFields {
    int32_t m_PositionType = -1;
    int32_t m_MKINumber = 0;
    // Holds a position kind, not a count or an index of sections: its descriptor uses the same
    // table as m_PositionType.
    int32_t m_LastSecRecv = -1;
};
inline constexpr FieldDesc kPositionQueryRequestFields[] = {
    CodeChar<&PositionQueryRequestFields::m_PositionType>(kPositionType, "m_PositionType"),
    Long<&PositionQueryRequestFields::m_MKINumber>("m_MKINumber"),
    CodeChar<&PositionQueryRequestFields::m_LastSecRecv>(kPositionType, "m_LastSecRecv"),
};
inline constexpr MessageLayout kPositionQueryRequestLayout{"TPositionQueryRequest",
                                                           kPositionQueryRequestFields};
// Checks the size summed from the descriptors, not sizeof the struct, which holds both codes as
// four-byte integers.
static_assert(FixedWireSize(kPositionQueryRequestFields) == 6);
class TPositionQueryRequest final
    : public MessageOf<PositionQueryRequestFields, kPositionQueryRequestLayout> {};

// Covers just the kind character that opens both the single-kind and the combined reply. It lets
// the kind be read before the class for the whole reply is known, so m_PositionType has to stay
// the first field of both.
struct PositionTypeResponseFields {
    int32_t m_PositionType = -1;
};
inline constexpr FieldDesc kPositionTypeResponseFields[] = {
    CodeChar<&PositionTypeResponseFields::m_PositionType>(kPositionType, "m_PositionType"),
};
inline constexpr MessageLayout kPositionTypeResponseLayout{"TPositionTypeResponse",
                                                           kPositionTypeResponseFields};
class TPositionTypeResponse final
    : public InPlaceMessageOf<PositionTypeResponseFields, kPositionTypeResponseLayout> {};

// ---- Records ----

struct DeliveryPosFields {
    // One byte longer than its wire field: 12 characters travel, and the thirteenth leaves room
    // for the terminator.
    char m_Symbol[13]{};
    char m_DispSymbol[13]{};
    // A row number of the exchange table, -1 until set; the wire carries a code 4 bytes wide
    // instead of the number.
    int32_t m_ExDestination = -1;
    int32_t m_OpenPosBuyTotQty = 0;
    // The numbered values take their meaning from their place in this record alone. The same
    // number in another record class can stand beside a different quantity, so code must not copy
    // them across classes by name.
    int64_t m_Value1 = 0;
    int32_t m_OpenPosSellTotQty = 0;
    int64_t m_Value2 = 0;
    int32_t m_OpenPosQtyHoldings = 0;
    int32_t m_OpenPosShortQty = 0;
    int64_t m_Value3 = 0;
    int32_t m_NetPosQty = 0;
    int64_t m_Value4 = 0;
    int32_t m_OutStandingBuyQty = 0;
    int64_t m_Value5 = 0;
    int32_t m_OutStandingSellQty = 0;
    int64_t m_Value6 = 0;
    int32_t m_OutStandingShortQty = 0;
    int64_t m_Value7 = 0;
};
using DP = DeliveryPosFields;
inline constexpr FieldDesc kDeliveryPosFields[] = {
    Text<&DP::m_Symbol>("m_Symbol"),
    Text<&DP::m_DispSymbol>("m_DispSymbol"),
    Code<&DP::m_ExDestination>(kExchange3, 4, "m_ExDestination"),
    Long<&DP::m_OpenPosBuyTotQty>("m_OpenPosBuyTotQty"),
    NoDump(Int64<&DP::m_Value1>("m_Value1")),
    Long<&DP::m_OpenPosSellTotQty>("m_OpenPosSellTotQty"),
    NoDump(Int64<&DP::m_Value2>("m_Value2")),
    Long<&DP::m_OpenPosQtyHoldings>("m_OpenPosQtyHoldings"),
    Long<&DP::m_OpenPosShortQty>("m_OpenPosShortQty"),
    NoDump(Int64<&DP::m_Value3>("m_Value3")),
    Long<&DP::m_NetPosQty>("m_NetPosQty"),
    NoDump(Int64<&DP::m_Value4>("m_Value4")),
    Long<&DP::m_OutStandingBuyQty>("m_OutStandingBuyQty"),
    NoDump(Int64<&DP::m_Value5>("m_Value5")),
    Long<&DP::m_OutStandingSellQty>("m_OutStandingSellQty"),
    NoDump(Int64<&DP::m_Value6>("m_Value6")),
    Long<&DP::m_OutStandingShortQty>("m_OutStandingShortQty"),
    NoDump(Int64<&DP::m_Value7>("m_Value7")),
};
inline constexpr MessageLayout kDeliveryPosLayout{"TDeliveryPosResponse", kDeliveryPosFields};
// Two symbols of 12 bytes, the exchange of 4, eight quantities of 4 and seven values of 8 make 24
// + 4 + 32 + 56 = 116. Fields wrapped in NoDump count in full. The sum does not depend on order,
// so two fields swapped in the table would still pass.
static_assert(FixedWireSize(kDeliveryPosFields) == 116);
class TDeliveryPosResponse final : public InPlaceMessageOf<DeliveryPosFields, kDeliveryPosLayout> {
};

// Has ten values against seven quantity and price fields, so values and quantities do not pair off
// one to one: two values come before the first quantity and two stand together at the end.
struct IntraDayPosFields {
    char m_Symbol[13]{};
    char m_DispSymbol[13]{};
    int32_t m_ExDestination = -1;
    int64_t m_Value1 = 0;
    int64_t m_Value2 = 0;
    int32_t m_ClosedPosQty = 0;
    int64_t m_Value3 = 0;
    int32_t m_OpenPosBuyQty = 0;
    int64_t m_Value4 = 0;
    int32_t m_OpenPosSellQty = 0;
    int64_t m_Value5 = 0;
    int32_t m_NetPosQty = 0;
    int64_t m_Value6 = 0;
    int32_t m_MarketPrice = 0;
    int64_t m_Value7 = 0;
    int32_t m_OutstandingBuyQty = 0;
    int64_t m_Value8 = 0;
    int32_t m_OutstandingSellQty = 0;
    int64_t m_Value9 = 0;
    int64_t m_Value10 = 0;
};
using IP = IntraDayPosFields;
inline constexpr FieldDesc kIntraDayPosFields[] = {
    Text<&IP::m_Symbol>("m_Symbol"),
    Text<&IP::m_DispSymbol>("m_DispSymbol"),
    Code<&IP::m_ExDestination>(kExchange3, 4, "m_ExDestination"),
    NoDump(Int64<&IP::m_Value1>("m_Value1")),
    NoDump(Int64<&IP::m_Value2>("m_Value2")),
    Long<&IP::m_ClosedPosQty>("m_ClosedPosQty"),
    NoDump(Int64<&IP::m_Value3>("m_Value3")),
    Long<&IP::m_OpenPosBuyQty>("m_OpenPosBuyQty"),
    NoDump(Int64<&IP::m_Value4>("m_Value4")),
    Long<&IP::m_OpenPosSellQty>("m_OpenPosSellQty"),
    NoDump(Int64<&IP::m_Value5>("m_Value5")),
    Long<&IP::m_NetPosQty>("m_NetPosQty"),
    NoDump(Int64<&IP::m_Value6>("m_Value6")),
    Long<&IP::m_MarketPrice>("m_MarketPrice"),
    NoDump(Int64<&IP::m_Value7>("m_Value7")),
    Long<&IP::m_OutstandingBuyQty>("m_OutstandingBuyQty"),
    NoDump(Int64<&IP::m_Value8>("m_Value8")),
    Long<&IP::m_OutstandingSellQty>("m_OutstandingSellQty"),
    NoDump(Int64<&IP::m_Value9>("m_Value9")),
    NoDump(Int64<&IP::m_Value10>("m_Value10")),
};
inline constexpr MessageLayout kIntraDayPosLayout{"TIntraDayPosResponse", kIntraDayPosFields};
// 24 for the symbols, 4 for the exchange, 7 x 4 and 10 x 8 give 136.
static_assert(FixedWireSize(kIntraDayPosFields) == 136);
class TIntraDayPosResponse final : public InPlaceMessageOf<IntraDayPosFields, kIntraDayPosLayout> {
};

// The equity intraday record with the contract added after the symbols; the fields after it keep
// the same order and widths.
struct FNOIntraDayPosFields {
    char m_UnderlyingSymbol[13]{};
    char m_UnderlyingDispSymbol[13]{};
    // 45 characters on the wire plus the terminator, which is the whole difference between 136 and
    // 181 bytes.
    char m_ContractID[46]{};
    int32_t m_ExDestination = -1;
    int64_t m_Value1 = 0;
    int64_t m_Value2 = 0;
    int32_t m_ClosedPosQty = 0;
    int64_t m_Value3 = 0;
    int32_t m_OpenPosBuyQty = 0;
    int64_t m_Value4 = 0;
    int32_t m_OpenPosSellQty = 0;
    int64_t m_Value5 = 0;
    int32_t m_NetPosQty = 0;
    int64_t m_Value6 = 0;
    int32_t m_MarketPrice = 0;
    int64_t m_Value7 = 0;
    int32_t m_OutStandingBuyQty = 0;
    int64_t m_Value8 = 0;
    int32_t m_OutStandingSellQty = 0;
    int64_t m_Value9 = 0;
    int64_t m_Value10 = 0;
};
using FP = FNOIntraDayPosFields;
inline constexpr FieldDesc kFNOIntraDayPosFields[] = {
    Text<&FP::m_UnderlyingSymbol>("m_UnderlyingSymbol"),
    Text<&FP::m_UnderlyingDispSymbol>("m_UnderlyingDispSymbol"),
    Text<&FP::m_ContractID>("m_ContractID"),
    Code<&FP::m_ExDestination>(kExchange3, 4, "m_ExDestination"),
    NoDump(Int64<&FP::m_Value1>("m_Value1")),
    NoDump(Int64<&FP::m_Value2>("m_Value2")),
    Long<&FP::m_ClosedPosQty>("m_ClosedPosQty"),
    NoDump(Int64<&FP::m_Value3>("m_Value3")),
    Long<&FP::m_OpenPosBuyQty>("m_OpenPosBuyQty"),
    NoDump(Int64<&FP::m_Value4>("m_Value4")),
    Long<&FP::m_OpenPosSellQty>("m_OpenPosSellQty"),
    NoDump(Int64<&FP::m_Value5>("m_Value5")),
    Long<&FP::m_NetPosQty>("m_NetPosQty"),
    NoDump(Int64<&FP::m_Value6>("m_Value6")),
    Long<&FP::m_MarketPrice>("m_MarketPrice"),
    NoDump(Int64<&FP::m_Value7>("m_Value7")),
    Long<&FP::m_OutStandingBuyQty>("m_OutStandingBuyQty"),
    NoDump(Int64<&FP::m_Value8>("m_Value8")),
    Long<&FP::m_OutStandingSellQty>("m_OutStandingSellQty"),
    NoDump(Int64<&FP::m_Value9>("m_Value9")),
    NoDump(Int64<&FP::m_Value10>("m_Value10")),
};
inline constexpr MessageLayout kFNOIntraDayPosLayout{"TFNOIntraDayPosResp", kFNOIntraDayPosFields};
static_assert(FixedWireSize(kFNOIntraDayPosFields) == 181);
class TFNOIntraDayPosResp final
    : public InPlaceMessageOf<FNOIntraDayPosFields, kFNOIntraDayPosLayout> {};

// One contract inside a carry-forward group. It has no symbol or exchange of its own: those stand
// once in the group's header, so a record taken out of its group loses them.
struct FNOCarryFwdRecFields {
    char m_ContractID[46]{};
    int64_t m_Value1 = 0;
    int64_t m_Value2 = 0;
    int32_t m_ClosedQty = 0;
    int64_t m_Value3 = 0;
    int32_t m_OpenPosBuyQty = 0;
    int64_t m_Value4 = 0;
    int32_t m_OpenPosSellQty = 0;
    int64_t m_Value5 = 0;
    int32_t m_NetPosQty = 0;
    int64_t m_Value6 = 0;
    int32_t m_OutStandingBuyQty = 0;
    // Follows the outstanding buy quantity here, while m_Value7 of the intraday records follows
    // the market price, a field this record does not have.
    int64_t m_Value7 = 0;
    int32_t m_OutStandingSellQty = 0;
    int64_t m_Value8 = 0;
    int64_t m_Value9 = 0;
    int64_t m_Value10 = 0;
    int64_t m_Value11 = 0;
    int64_t m_Value12 = 0;
    int64_t m_Value13 = 0;
    // A single raw character, sent without a code table; it starts as a zero byte, not as the
    // digit '0'.
    char m_ExerciseFlag = 0;
};
using CR = FNOCarryFwdRecFields;
inline constexpr FieldDesc kFNOCarryFwdRecFields[] = {
    Text<&CR::m_ContractID>("m_ContractID"),
    NoDump(Int64<&CR::m_Value1>("m_Value1")),
    NoDump(Int64<&CR::m_Value2>("m_Value2")),
    Long<&CR::m_ClosedQty>("m_ClosedQty"),
    NoDump(Int64<&CR::m_Value3>("m_Value3")),
    Long<&CR::m_OpenPosBuyQty>("m_OpenPosBuyQty"),
    NoDump(Int64<&CR::m_Value4>("m_Value4")),
    Long<&CR::m_OpenPosSellQty>("m_OpenPosSellQty"),
    NoDump(Int64<&CR::m_Value5>("m_Value5")),
    Long<&CR::m_NetPosQty>("m_NetPosQty"),
    NoDump(Int64<&CR::m_Value6>("m_Value6")),
    Long<&CR::m_OutStandingBuyQty>("m_OutStandingBuyQty"),
    NoDump(Int64<&CR::m_Value7>("m_Value7")),
    Long<&CR::m_OutStandingSellQty>("m_OutStandingSellQty"),
    NoDump(Int64<&CR::m_Value8>("m_Value8")),
    NoDump(Int64<&CR::m_Value9>("m_Value9")),
    NoDump(Int64<&CR::m_Value10>("m_Value10")),
    NoDump(Int64<&CR::m_Value11>("m_Value11")),
    NoDump(Int64<&CR::m_Value12>("m_Value12")),
    NoDump(Int64<&CR::m_Value13>("m_Value13")),
    Char<&CR::m_ExerciseFlag>("m_ExerciseFlag"),
};
inline constexpr MessageLayout kFNOCarryFwdRecLayout{"TFNOCarryFwdRec", kFNOCarryFwdRecFields};
// 45 for the contract, six quantities of 4, thirteen values of 8 and the flag: 45 + 24 + 104 + 1 =
// 174.
static_assert(FixedWireSize(kFNOCarryFwdRecFields) == 174);
class TFNOCarryFwdRec final : public InPlaceMessageOf<FNOCarryFwdRecFields, kFNOCarryFwdRecLayout> {
};

struct FNOCarryFwdPosFields {
    // The exchange leads here, whereas in the other records it comes after the texts.
    int32_t m_ExDestination = -1;
    char m_UnderlyingSymbol[13]{};
    char m_UnderlyingDispSymbol[13]{};
    int64_t m_Value1 = 0;
    int64_t m_Value2 = 0;
    int64_t m_Value3 = 0;
    // Counts the contracts that follow this header. Being 16 bits wide and signed, it cannot
    // announce more than 32767.
    int16_t m_NumOfRecords = 0;
};
inline constexpr FieldDesc kFNOCarryFwdPosFields[] = {
    Code<&FNOCarryFwdPosFields::m_ExDestination>(kExchange3, 4, "m_ExDestination"),
    Text<&FNOCarryFwdPosFields::m_UnderlyingSymbol>("m_UnderlyingSymbol"),
    Text<&FNOCarryFwdPosFields::m_UnderlyingDispSymbol>("m_UnderlyingDispSymbol"),
    NoDump(Int64<&FNOCarryFwdPosFields::m_Value1>("m_Value1")),
    NoDump(Int64<&FNOCarryFwdPosFields::m_Value2>("m_Value2")),
    NoDump(Int64<&FNOCarryFwdPosFields::m_Value3>("m_Value3")),
    Short<&FNOCarryFwdPosFields::m_NumOfRecords>("m_NumOfRecords"),
};
inline constexpr MessageLayout kFNOCarryFwdPosLayout{"TFNOCarryFwdPosResp", kFNOCarryFwdPosFields};
static_assert(FixedWireSize(kFNOCarryFwdPosFields) == 54);
// Its address is a template argument below, so it needs static storage, and inline makes it one
// object for the whole program. Without inline each source file would have its own label and so a
// different base class.
inline constexpr std::string_view kCarryFwdRowLabel = "m_FNOCarryFwdRec";
// A group counts as one record of a reply however many contracts it holds. With two contracts it
// takes 54 + 2 x 174 = 402 bytes, so its size is known only once its header is read.
class TFNOCarryFwdPosResp final
    : public ListMessage<InPlaceMessageOf<FNOCarryFwdPosFields, kFNOCarryFwdPosLayout>,
                         TFNOCarryFwdRec, &FNOCarryFwdPosFields::m_NumOfRecords, PackEntries::Held,
                         true, 100, &kCarryFwdRowLabel> {};

// One record of a position reply, of the class its kind names.
using PositionRecord = std::variant<TDeliveryPosResponse, TIntraDayPosResponse, TFNOCarryFwdPosResp,
                                    TFNOIntraDayPosResp>;

// Records of one kind back to back, as a single-kind reply and a section carry them. Kinds
// without a record class carry none; one that announces records cannot be read past.
class PositionRecords {
public:
    // Reads count records of the kind at *offset; false when they do not unpack, or when a kind
    // without records announces some and strict is set (the bytes after them cannot be found).
    bool Read(int32_t kind, int16_t count, ConstBytes in, int* offset, bool strict);
    int Pack(MutableBytes out) const;
    void Dump(std::ostream& out) const;
    // The reference shows the live list: Add may move the records and Clear destroys them, so do
    // not keep an element of it across either.
    const std::vector<PositionRecord>& records() const { return records_; }
    // Does not compare the record's class with those already held, nor touch the count in the
    // owning header. The caller keeps a run to one kind.
    void Add(PositionRecord record) { records_.push_back(std::move(record)); }
    void Clear() { records_.clear(); }

private:
    std::vector<PositionRecord> records_;
};

// The header is 8 bytes, 1 + 4 + 1 + 2, and the records follow at once. Two delivery records make
// a reply of 8 + 2 x 116 = 240 bytes.
struct PositionQueryResponseFields {
    int32_t m_PositionType = -1;
    int32_t m_MKINumber = 0;
    char m_EndOfBlock = 0;
    // Counts records of the kind in m_PositionType; for carry-forward that means groups, not
    // contracts.
    int16_t m_NoOfRecords = 0;
};
inline constexpr FieldDesc kPositionQueryResponseFields[] = {
    CodeChar<&PositionQueryResponseFields::m_PositionType>(kPositionType, "m_PositionType"),
    Long<&PositionQueryResponseFields::m_MKINumber>("m_MKINumber"),
    Char<&PositionQueryResponseFields::m_EndOfBlock>("m_EndOfBlock"),
    Short<&PositionQueryResponseFields::m_NoOfRecords>("m_NoOfRecords"),
};
inline constexpr MessageLayout kPositionQueryResponseLayout{"TPositionQueryResponse",
                                                            kPositionQueryResponseFields};

// A reply of a single kind.
class TPositionQueryResponse final
    : public MessageOf<PositionQueryResponseFields, kPositionQueryResponseLayout> {
public:
    // Overridden because the layout describes the header alone, while the records sit in a member
    // outside it.
    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    // Sends both ways of unpacking through the one override, so the records are read whichever a
    // caller uses.
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void Dump(std::ostream& out) const override;
    // Not in the descriptor table, since its length and class depend on two header fields read
    // before it.
    PositionRecords m_PositionRec;
};

// A 3-byte header: the kind as one character and a 16-bit count. The section has no length in
// bytes, so the next one is found only by reading through this one's records.
struct SectionFields {
    int32_t m_SectionID = -1;
    int16_t m_NoOfRecords = 0;
};
inline constexpr FieldDesc kSectionFields[] = {
    CodeChar<&SectionFields::m_SectionID>(kPositionType, "m_SectionID"),
    Short<&SectionFields::m_NoOfRecords>("m_NoOfRecords"),
};
inline constexpr MessageLayout kSectionLayout{"TSectionClass", kSectionFields};

// Works as the single-kind reply does, with the shorter header; the number and the end-of-block
// mark belong to the reply around it.
class TSectionClass final : public MessageOf<SectionFields, kSectionLayout> {
public:
    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void Dump(std::ostream& out) const override;
    PositionRecords m_PositionRec;
};

// The header takes 9 bytes. With a section of two delivery records and one of a single equity
// intraday record, the reply is 9 + (3 + 232) + (3 + 136) = 383 bytes.
struct EQPosResponseFields {
    int32_t m_PositionType = -1;
    int32_t m_MKINumber = 0;
    int32_t m_LastSecRecv = -1;
    char m_EndOfBlock = 0;
    // Counts sections, not records; each section carries its own record count.
    int16_t m_NoOfSections = 0;
};
inline constexpr FieldDesc kEQPosResponseFields[] = {
    CodeChar<&EQPosResponseFields::m_PositionType>(kPositionType, "m_PositionType"),
    Long<&EQPosResponseFields::m_MKINumber>("m_MKINumber"),
    CodeChar<&EQPosResponseFields::m_LastSecRecv>(kPositionType, "m_LastSecRecv"),
    Char<&EQPosResponseFields::m_EndOfBlock>("m_EndOfBlock"),
    Short<&EQPosResponseFields::m_NoOfSections>("m_NoOfSections"),
};
inline constexpr MessageLayout kEQPosResponseLayout{"TEQPosResponse", kEQPosResponseFields};
// Inline for the same reason as kCarryFwdRowLabel: its address is part of the base class's type.
inline constexpr std::string_view kSectionRowLabel = "m_SectionRec";
// A combined reply: sections, each of its own kind.
class TEQPosResponse final
    : public ListMessage<InPlaceMessageOf<EQPosResponseFields, kEQPosResponseLayout>, TSectionClass,
                         &EQPosResponseFields::m_NoOfSections, PackEntries::Held, true, 100,
                         &kSectionRowLabel> {};

}  // namespace pelk::common
