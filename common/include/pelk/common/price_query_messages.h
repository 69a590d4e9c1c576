#pragma once
// The price query request "PRICQRYQ": the instrument class, the request type and the product
// records (each a product and exchange with its 12-byte symbols), then the date and time from
// which changes are asked. 18 + 8 per product + 12 per symbol bytes. Shared by the price query
// components and pelksim.
//
// The counts on the wire are the ones the sender sets (m_NoOfPrd, m_NoOfSymbol); adding a record
// does not change them, and a count above the records held writes only the records there are.

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/common/code_tables.h"
#include "pelk/common/list_message.h"
#include "pelk/common/message.h"

namespace pelk::common::price_query {

// The room of Pack and of PackInPlace.
inline constexpr size_t kPackRoom = 1024;
inline constexpr size_t kPackInPlaceRoom = 6144;

struct SymbolRecFields {
    char m_Symbol[13]{};
};
inline constexpr FieldDesc kSymbolRecFields[] = {
    Text<&SymbolRecFields::m_Symbol>("m_Symbol"),
};
inline constexpr MessageLayout kSymbolRecLayout{"TSymbolRec", kSymbolRecFields};
class TSymbolRec final : public MessageOf<SymbolRecFields, kSymbolRecLayout> {};

struct ProductRecFields {
    int32_t m_Product = -1;
    int32_t m_ExDestination = -1;
    int16_t m_NoOfSymbol = 0;
};
inline constexpr FieldDesc kProductRecFields[] = {
    Code<&ProductRecFields::m_Product>(kProduct, 2, "m_Product"),
    Code<&ProductRecFields::m_ExDestination>(kExchange, 4, "m_ExDestination"),
    Short<&ProductRecFields::m_NoOfSymbol>("m_NoOfSymbol"),
};
inline constexpr MessageLayout kProductRecLayout{"TProductRec", kProductRecFields};
using ProductRecHead = MessageOf<ProductRecFields, kProductRecLayout>;
class TProductRec final
    : public ListMessage<ProductRecHead, TSymbolRec, &ProductRecFields::m_NoOfSymbol,
                         PackEntries::Counted, false, 0> {};

struct PriceQryReqHeadFields {
    int32_t m_CIFCode = -1;
    int32_t m_RequestType = -1;
    int16_t m_NoOfPrd = 0;
};
inline constexpr FieldDesc kPriceQryReqHeadFields[] = {
    Code<&PriceQryReqHeadFields::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
    CodeChar<&PriceQryReqHeadFields::m_RequestType>(kRequestType, "m_RequestType"),
    Short<&PriceQryReqHeadFields::m_NoOfPrd>("m_NoOfPrd"),
};
inline constexpr MessageLayout kPriceQryReqHeadLayout{"TPriceQryReq", kPriceQryReqHeadFields};
using PriceQryReqHead = MessageOf<PriceQryReqHeadFields, kPriceQryReqHeadLayout>;

struct PriceQryReqTailFields {
    int32_t m_TxnDate = 0;
    int64_t m_TxnTime = 0;
};
inline constexpr FieldDesc kPriceQryReqTailFields[] = {
    Long<&PriceQryReqTailFields::m_TxnDate>("m_TxnDate"),
    NoDump(Int64<&PriceQryReqTailFields::m_TxnTime>("m_TxnTime")),
};
inline constexpr MessageLayout kPriceQryReqTailLayout{"TPriceQryReq", kPriceQryReqTailFields};
using PriceQryReqTail = MessageOf<PriceQryReqTailFields, kPriceQryReqTailLayout>;

class TPriceQryReq final : public PriceQryReqHead {
public:
    int32_t m_TxnDate = 0;
    int64_t m_TxnTime = 0;

    TPriceQryReq() { products_.reserve(kReservedProducts); }

    // Pack fits the request in 1024 bytes, PackInPlace in 6144; either writes nothing (and
    // returns 0) when it does not fit.
    int Pack(MutableBytes out) const override { return PackWithin(out, kPackRoom); }
    int PackInPlace(MutableBytes out) const { return PackWithin(out, kPackInPlaceRoom); }
    // Fails (and changes nothing) when the bytes end early.
    int Unpack(ConstBytes in, int* offset) override;
    void Dump(std::ostream& out) const override;
    size_t PackedSize() const;

    // The product record at the position; null when there is none.
    const TProductRec* GetProductRec(int16_t position) const {
        return position >= 0 && static_cast<size_t>(position) < products_.size()
                   ? &products_[static_cast<size_t>(position)]
                   : nullptr;
    }
    void AddProductRec(TProductRec product) { products_.push_back(std::move(product)); }
    void ClearProductRecs() { products_.clear(); }
    size_t ProductCount() const { return products_.size(); }

private:
    static constexpr size_t kReservedProducts = 500;
    int PackWithin(MutableBytes out, size_t room) const;
    std::vector<TProductRec> products_;
};

// ---- request groups ----

// Which instruments each product record of a request holds: those of a product index and an
// exchange number (-1 any) of their unique symbol ("<exchange>-<product code>-<symbol>"), in
// this order; the record names requestProduct and requestExchange.
struct RequestGroup {
    int32_t product;
    int32_t exchange;
    int32_t requestProduct;
    int32_t requestExchange;
};
inline constexpr size_t kRequestGroupCount = 11;
extern const std::array<RequestGroup, kRequestGroupCount> kRequestGroups;
// The group of a product index and exchange number; -1 when none.
int GroupOf(int32_t product, int32_t exchange);

struct UniqueParts {
    std::string exchange;
    std::string product;
    std::string symbol;
};
// Splits at the first "-" and the next; without any "-" the whole text is the symbol, with one
// the product and the symbol are both the text after it.
UniqueParts SplitUniqueSymbol(std::string_view unique);
// The product index of a product text ("0" counts as "2"; unknown texts give 10).
int32_t ProductIndexOf(std::string_view productText);

// The bare symbols of each group.
using SymbolGroups = std::array<std::vector<std::string>, kRequestGroupCount>;
// The groups of unique symbols; symbols of no group are left out.
SymbolGroups GroupUniqueSymbols(const std::vector<std::string>& uniques);
// Appends a product record per group with symbols, in group order, to the last request; a
// request that would pack past 6144 bytes continues in a new one made from head. Every request
// counts the product records it holds.
void AppendSymbolGroups(std::vector<TPriceQryReq>& requests, const SymbolGroups& groups,
                        const TPriceQryReq& head);

// Splits a text of items joined by any of the delimiter characters, one item after the other;
// runs of delimiters give no empty items. The text is copied whole, whatever its length.
class TListTokenizer {
public:
    TListTokenizer(std::string_view text, std::string_view delimiters)
        : text_(text), delimiters_(delimiters) {}
    // The next item, or nothing when none is left (and from then on).
    std::optional<std::string_view> NextToken();

private:
    std::string text_;
    std::string delimiters_;
    size_t position_ = 0;
};

}  // namespace pelk::common::price_query
