/*
 * Describes each message twice, as a plain struct of values and as a constexpr table of field
 * descriptors, which a layout joins under a name and MessageOf turns into a class. The request and
 * both record types need nothing beyond that. The reply adds two record lists to its fixed head,
 * and the request type in the head decides which list belongs to the message. A field added to a
 * struct therefore also needs its table row, and the size assertions stop the build when a table's
 * wire size changes.
 */
#pragma once
// The top-ten query: the request "TOPTENRQ" (21 bytes) and the reply "TOPTENRP", a 28-byte head
// and its records, gainers and losers (28 bytes each) or quantity, value and trades (36 bytes
// each) by the reply's kind. Shared by PriceSnapshot and pelksim.

#include <cstdint>
#include <ostream>
#include <vector>

#include "pelk/common/code_tables.h"
#include "pelk/common/list_message.h"
#include "pelk/common/message.h"

namespace pelk::common::top_ten {

struct TopTenRequestFields {
    int32_t m_Product = -1;
    int32_t m_ExDestination = -1;
    int32_t m_RequestType = -1;
    char m_AllStocks = 0;
    int32_t m_RequestDate = 0;
    int64_t m_RequestTime = 0;
    char m_MktWatchGroup = 0;
};
// The codes take 2 and 4 bytes and the request type one, so the sum is 2 + 4 + 1 + 1 + 4 + 8 + 1 =
// 21. The blank at the start of the last label is part of the label text, so trimming it would
// alter the dump.
inline constexpr FieldDesc kTopTenRequestFields[] = {
    Code<&TopTenRequestFields::m_Product>(kProduct, 2, "m_Product"),
    Code<&TopTenRequestFields::m_ExDestination>(kExchange, 4, "m_ExDestination"),
    CodeChar<&TopTenRequestFields::m_RequestType>(kTopTenType, "m_RequestType"),
    Char<&TopTenRequestFields::m_AllStocks>("m_AllStocks"),
    Long<&TopTenRequestFields::m_RequestDate>("m_RequestDate"),
    NoDump(Int64<&TopTenRequestFields::m_RequestTime>("m_RequestTime")),
    Labelled(Char<&TopTenRequestFields::m_MktWatchGroup>("m_MktWatchGroup"), " m_MktWatchGroup"),
};
inline constexpr MessageLayout kTopTenRequestLayout{"TTopTenRequest", kTopTenRequestFields};
static_assert(FixedWireSize(kTopTenRequestFields) == 21);
class TTopTenRequest final : public MessageOf<TopTenRequestFields, kTopTenRequestLayout> {};

// The symbol has 12 bytes on the wire, 28 less four 4-byte numbers; the 13th character here leaves
// room for the terminator.
struct GainersLossersFields {
    char m_Symbol[13]{};
    int32_t m_PrevClosePrice = 0;
    int32_t m_ChangePercent = 0;
    int32_t m_LastTradePrice = 0;
    int32_t m_LastTradeTime = 0;
};
inline constexpr FieldDesc kGainersLossersFields[] = {
    Text<&GainersLossersFields::m_Symbol>("m_Symbol"),
    Long<&GainersLossersFields::m_PrevClosePrice>("m_PrevClosePrice"),
    Long<&GainersLossersFields::m_ChangePercent>("m_ChangePercent"),
    Long<&GainersLossersFields::m_LastTradePrice>("m_LastTradePrice"),
    Long<&GainersLossersFields::m_LastTradeTime>("m_LastTradeTime"),
};
inline constexpr MessageLayout kGainersLossersLayout{"TGainersLossersResponse",
                                                     kGainersLossersFields};
static_assert(FixedWireSize(kGainersLossersFields) == 28);
class TGainersLossersResponse final
    : public MessageOf<GainersLossersFields, kGainersLossersLayout> {};

struct QuantityValueFields {
    char m_Symbol[13]{};
    int32_t m_LastTradeQty = 0;
    int64_t m_TotalTradeValue = 0;
    int32_t m_TotalNoofTrades = 0;
    int32_t m_LastTradePrice = 0;
    int32_t m_LastTradeTime = 0;
};
// The wire size is 12 + 4 + 8 + 4 + 4 + 4 = 36, with the 8 bytes for the traded value, which is
// left out of the dump.
inline constexpr FieldDesc kQuantityValueFields[] = {
    Text<&QuantityValueFields::m_Symbol>("m_Symbol"),
    Long<&QuantityValueFields::m_LastTradeQty>("m_LastTradeQty"),
    NoDump(Int64<&QuantityValueFields::m_TotalTradeValue>("m_TotalTradeValue")),
    Labelled(Long<&QuantityValueFields::m_TotalNoofTrades>("m_TotalNoofTrades"),
             "m_TotalNoofTrades "),
    Long<&QuantityValueFields::m_LastTradePrice>("m_LastTradePrice"),
    Long<&QuantityValueFields::m_LastTradeTime>("m_LastTradeTime"),
};
inline constexpr MessageLayout kQuantityValueLayout{"TQuantityValueResponse", kQuantityValueFields};
static_assert(FixedWireSize(kQuantityValueFields) == 36);
class TQuantityValueResponse final : public MessageOf<QuantityValueFields, kQuantityValueLayout> {};

// The request type starts at -1, which neither kind test below accepts, so a fresh reply has no
// record kind until one is set.
struct TopTenResponseFields {
    int32_t m_Product = -1;
    int32_t m_ExDestination = -1;
    char m_EndOfBlock = 0;  // 'N': more blocks follow
    int32_t m_LastComputeTime = 0;
    int32_t m_RequestDate = 0;
    int64_t m_RequestTime = 0;
    int16_t m_NoofRequestType = 0;
    int32_t m_RequestType = -1;
    int16_t m_NoOfRecords = 0;
};
inline constexpr FieldDesc kTopTenResponseFields[] = {
    Code<&TopTenResponseFields::m_Product>(kProduct, 2, "m_Product"),
    Code<&TopTenResponseFields::m_ExDestination>(kExchange, 4, "m_ExDestination"),
    Char<&TopTenResponseFields::m_EndOfBlock>("m_EndOfBlock"),
    Long<&TopTenResponseFields::m_LastComputeTime>("m_LastComputeTime"),
    Long<&TopTenResponseFields::m_RequestDate>("m_RequestDate"),
    NoDump(Int64<&TopTenResponseFields::m_RequestTime>("m_RequestTime")),
    Short<&TopTenResponseFields::m_NoofRequestType>("m_NoofRequestType"),
    CodeChar<&TopTenResponseFields::m_RequestType>(kTopTenType, "m_RequestType"),
    Short<&TopTenResponseFields::m_NoOfRecords>("m_NoOfRecords"),
};
// Positions in kTopTenResponseFields, counted from 0: 5, the request time, is left out, and 7, the
// request type, comes before 6, the number of request types. A row inserted in that table shifts
// these numbers, so both must change together.
inline constexpr uint8_t kTopTenResponseDumpOrder[] = {0, 1, 2, 3, 4, 7, 6, 8};
inline constexpr MessageLayout kTopTenResponseLayout{"TTopTenResponse", kTopTenResponseFields,
                                                     kTopTenResponseDumpOrder};
static_assert(FixedWireSize(kTopTenResponseFields) == 28);

// Whether a reply of the kind carries gainers and losers, or quantity and value records.
constexpr bool IsGainersLosersKind(int32_t kind) {
    return kind == 1 || kind == 2;
}
// Kinds 3, 4 and 5 share one record type. The range does not overlap kinds 1 and 2, so a kind
// selects at most one list; 0, 6 and -1 select none.
constexpr bool IsQuantityValueKind(int32_t kind) {
    return kind >= 3 && kind <= 5;
}

// The reply: its head, then its records of the head's kind (none for another kind).
class TTopTenResponse final : public MessageOf<TopTenResponseFields, kTopTenResponseLayout> {
public:
    using Head = MessageOf<TopTenResponseFields, kTopTenResponseLayout>;

    // Ten gainers make 28 + 10 * 28 = 308 bytes, ten quantity records 28 + 10 * 36 = 388.
    int Pack(MutableBytes out) const override;
    // Fails (and changes nothing) on a negative count or bytes that end early.
    int Unpack(ConstBytes in, int* offset) override;
    void Dump(std::ostream& out) const override;

    // Refers to the reply's own list, so adding or deleting entries can invalidate iterators and
    // element references taken from it.
    const std::vector<TGainersLossersResponse>& GainersLosers() const { return gainersLosers_; }
    const std::vector<TQuantityValueResponse>& QuantityValues() const { return quantityValues_; }
    // Appends to the list only: the head's request type and m_NoOfRecords stay as they were, and
    // the type has to match the record added.
    void AddEntry(const TGainersLossersResponse& r) { gainersLosers_.push_back(r); }
    void AddEntry(const TQuantityValueResponse& r) { quantityValues_.push_back(r); }
    // Empties both lists whatever the kind, and leaves the head's fields untouched, the record
    // count included.
    void DeleteAllEntries() {
        gainersLosers_.clear();
        quantityValues_.clear();
    }

private:
    std::vector<TGainersLossersResponse> gainersLosers_;
    std::vector<TQuantityValueResponse> quantityValues_;
};

}  // namespace pelk::common::top_ten
