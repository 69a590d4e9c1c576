#pragma once
// Parts that the fund and IPO messages carry inside them: the one variable-length text of their
// wire format (a 16-bit length, then that many characters, at most 100) and one bid of an order
// request (a 64-bit quantity and a 32-bit price in 1/10000). FundOrders and FundBooks both carry
// them, so they live here.

#include <cstdint>
#include <string_view>

#include "pelk/common/message.h"

// The fund and IPO field structs declare their members with these: a text field of wire width
// W held in W + 1 bytes, and a number, character or code index, each with its getter and setter.
#define PELK_FUND_TEXT(Name, W)           \
    char m_##Name[(W) + 1]{};             \
    std::string_view Get##Name() const {  \
        return common::GetText(m_##Name); \
    }                                     \
    void Set##Name(std::string_view v) {  \
        common::SetText(m_##Name, v);     \
    }
#define PELK_FUND_VALUE(Type, Name, Init) \
    Type m_##Name = Init;                 \
    Type Get##Name() const {              \
        return m_##Name;                  \
    }                                     \
    void Set##Name(Type v) {              \
        m_##Name = v;                     \
    }

namespace pelk::common {

inline constexpr int16_t kVarStringCapacity = 100;

struct VarStringFields {
    int16_t m_Length = 0;
    char m_Value[kVarStringCapacity + 1]{};

    int16_t GetLength() const { return m_Length; }
    // A length outside 0 to 100 is kept, and refused by Pack.
    void SetLength(int16_t v) { m_Length = v; }
    std::string_view GetValue() const { return GetText(m_Value); }
    // Cut to 100 characters; the length is set apart from the value.
    void SetValue(std::string_view v) { SetText(m_Value, v); }
    // The value and its length in one step, as the order roads fill it.
    void Assign(std::string_view v) {
        SetValue(v);
        m_Length = static_cast<int16_t>(GetValue().size());
    }
};

inline constexpr FieldDesc kVarStringFields[] = {
    CountedText<&VarStringFields::m_Length, &VarStringFields::m_Value>("m_Value"),
};
inline constexpr MessageLayout kVarStringLayout{"TVarString", kVarStringFields};

class TVarString final : public InPlaceMessageOf<VarStringFields, kVarStringLayout> {
public:
    // " m_Length <n>" and then " m_Value-<text>" after the heading.
    void Dump(std::ostream& out) const override;
};

struct ReqLegRecordFields {
    int64_t m_BidQuantity = 0;
    int32_t m_BidPrice = 0;

    int64_t GetBidQuantity() const { return m_BidQuantity; }
    void SetBidQuantity(int64_t v) { m_BidQuantity = v; }
    int32_t GetBidPrice() const { return m_BidPrice; }
    void SetBidPrice(int32_t v) { m_BidPrice = v; }
};

inline constexpr FieldDesc kReqLegRecordFields[] = {
    NoDump(Int64<&ReqLegRecordFields::m_BidQuantity>("m_BidQuantity")),
    Long<&ReqLegRecordFields::m_BidPrice>("m_BidPrice"),
};
inline constexpr MessageLayout kReqLegRecordLayout{"TReqLegRecord", kReqLegRecordFields};

class TReqLegRecord final : public InPlaceMessageOf<ReqLegRecordFields, kReqLegRecordLayout> {};

inline constexpr size_t kReqLegRecordBytes = 12;

}  // namespace pelk::common
