/*
 * Describes the position and margin-detail exchanges: for each message a struct of fields, a table
 * giving their wire order, and a class that packs and reads them. Position pages hold either
 * equity entries or derivative sections, chosen by the product in the header, and a section holds
 * plain records or carry-forward objects. Margin-detail pages nest in the same way: the equity
 * reading goes from page to section to entry, the derivative one from page to underlying to
 * contract row. A count at each level says how much to read next, so levels must be read from the
 * outside in. Records are owned by value in vectors.
 */
#pragma once
// The position and margin-detail questions of PositionMargins: "EQPOSIRQ" (9 bytes) answered by
// "EQPOSIRP" pages of equity entries (160 bytes each), and "MRGNDQ" (9 bytes, an equity or a
// derivative body) answered by "MRGNDP" pages whose equity reading holds sections of margin
// entries (103 bytes) or short-sell entries (78 bytes). Shared by PositionMargins and pelksim.

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "pelk/common/code_tables.h"
#include "pelk/common/list_message.h"
#include "pelk/common/message.h"

namespace pelk::common::margins {

// Product families of the queries.
enum ProductFamily : int32_t {
    // The values are not consecutive, so they stay written out; letting the compiler number the
    // last one would make it 3 instead of 5.
    kFamilyCommodity = 0,
    kFamilyCurrency = 1,
    kFamilyEquity = 2,
    kFamilyEquityDeriv = 5,
};
// Margin types of the equity sections.
inline constexpr int32_t kMarginTypeShortSell = 2;
// In the margin_lookup namespace the value 3 names a whole page of sections (kEquitySections).
// Here it marks one section holding margin entries, so constants of the two namespaces should not
// be exchanged even where the numbers agree.
inline constexpr int32_t kMarginTypeEquity = 3;

// ---- "EQPOSIRQ" ----

struct PositionQueryRequestFields {
    int32_t m_ProductType = -1;
    int32_t m_LastMarketInstrumentNo = 0;
    int32_t m_BoardID = -1;
    int32_t m_Segmenttype = -1;
};
// The wire order differs from the struct: the segment goes before the board although m_BoardID is
// declared first. Positional initialisation of the struct follows the struct, packing follows this
// table.
inline constexpr FieldDesc kPositionQueryRequestFields[] = {
    Code<&PositionQueryRequestFields::m_ProductType>(kProduct, 2, "m_ProductType"),
    Long<&PositionQueryRequestFields::m_LastMarketInstrumentNo>("m_LastMarketInstrumentNo"),
    CodeChar<&PositionQueryRequestFields::m_Segmenttype>(kSegment, "m_Segmenttype"),
    Code<&PositionQueryRequestFields::m_BoardID>(kBoard, 2, "m_BoardID"),
};
// The empty braces fill the place where kMarginLookupDetailResponseLayout passes its dump order,
// so that the second name can be given as the fourth argument.
inline constexpr MessageLayout kPositionQueryRequestLayout{
    "TPositionQueryRequest", kPositionQueryRequestFields, {}, "PositionQueryRequest"};
// Product (2), number (4), segment character (1) and board (2) give 9. The margin requests below
// are 9 bytes as well but with other fields, so length alone does not identify a request.
static_assert(FixedWireSize(kPositionQueryRequestFields) == 9);
class TPositionQueryRequest final
    : public InPlaceMessageOf<PositionQueryRequestFields, kPositionQueryRequestLayout> {};

// ---- "EQPOSIRP" ----

struct EQPositionEntriesFields {
    int32_t m_ExchangeID = -1;
    char m_Symbol[13]{};
    char m_DisplaySymbol[13]{};
    // Two wire characters and a terminator. With the 12-character symbols, the three texts of this
    // record take 12 + 12 + 2 = 26 bytes.
    char m_Series[3]{};
    int32_t m_Segmenttype = -1;
    int32_t m_BuyTradedQty = 0;
    int64_t m_BuyTradedValue = 0;
    int32_t m_BuyAvgPrice = 0;
    int32_t m_SellTradedQty = 0;
    int64_t m_SellTradedValue = 0;
    // Has no value field beside it, unlike the buy and sell quantities, and it stands between the
    // sell value and the sell average price. The field table repeats this order, and both 4-byte
    // fields could be swapped there without the size check noticing.
    int32_t m_ShortSellTradedQty = 0;
    int32_t m_SellAvgPrice = 0;
    int32_t m_NetTradedQty = 0;
    int64_t m_NetTradedValue = 0;
    int32_t m_NetAvgPrice = 0;
    int64_t m_MarginHeld = 0;
    int64_t m_NetPL = 0;
    int64_t m_MTMPL = 0;
    int32_t m_BuyOrderQty = 0;
    int64_t m_BuyOrderValue = 0;
    int32_t m_SellOrderQty = 0;
    int64_t m_SellOrderValue = 0;
    int32_t m_ShortSellOrderQty = 0;
    int64_t m_COBuyValue = 0;
    int64_t m_COSellValue = 0;
    int32_t m_ClosedQty = 0;
    int32_t m_BhoutFWQty = 0;
    char m_PositionType = 0;
};
using EPF = EQPositionEntriesFields;
// Exchange (4), three texts (26), segment (1), twelve 4-byte numbers (48), ten 8-byte amounts (80)
// and the position type (1) give 160.
inline constexpr FieldDesc kEQPositionEntriesFields[] = {
    Code<&EPF::m_ExchangeID>(kExchange, 4, "m_ExchangeID"),
    Labelled(Text<&EPF::m_Symbol>("m_Symbol"), " m_Symbol-"),
    Labelled(Text<&EPF::m_DisplaySymbol>("m_DisplaySymbol"), " m_DisplaySymbol-"),
    Labelled(Text<&EPF::m_Series>("m_Series"), " m_Series-"),
    Labelled(CodeChar<&EPF::m_Segmenttype>(kSegment, "m_Segmenttype"), " m_Segmenttype-"),
    Long<&EPF::m_BuyTradedQty>("m_BuyTradedQty"),
    NoDump(Int64<&EPF::m_BuyTradedValue>("m_BuyTradedValue")),
    NoDump(Long<&EPF::m_BuyAvgPrice>("m_BuyAvgPrice")),
    NoDump(Long<&EPF::m_SellTradedQty>("m_SellTradedQty")),
    NoDump(Int64<&EPF::m_SellTradedValue>("m_SellTradedValue")),
    Long<&EPF::m_ShortSellTradedQty>("m_ShortSellTradedQty"),
    NoDump(Long<&EPF::m_SellAvgPrice>("m_SellAvgPrice")),
    Long<&EPF::m_NetTradedQty>("m_NetTradedQty"),
    NoDump(Int64<&EPF::m_NetTradedValue>("m_NetTradedValue")),
    NoDump(Long<&EPF::m_NetAvgPrice>("m_NetAvgPrice")),
    NoDump(Int64<&EPF::m_MarginHeld>("m_MarginHeld")),
    NoDump(Int64<&EPF::m_NetPL>("m_NetPL")),
    NoDump(Int64<&EPF::m_MTMPL>("m_MTMPL")),
    Long<&EPF::m_BuyOrderQty>("m_BuyOrderQty"),
    NoDump(Int64<&EPF::m_BuyOrderValue>("m_BuyOrderValue")),
    Long<&EPF::m_SellOrderQty>("m_SellOrderQty"),
    NoDump(Int64<&EPF::m_SellOrderValue>("m_SellOrderValue")),
    Long<&EPF::m_ShortSellOrderQty>("m_ShortSellOrderQty"),
    NoDump(Int64<&EPF::m_COBuyValue>("m_COBuyValue")),
    NoDump(Int64<&EPF::m_COSellValue>("m_COSellValue")),
    Long<&EPF::m_ClosedQty>("m_ClosedQty"),
    Long<&EPF::m_BhoutFWQty>("m_BhoutFWQty"),
    Char<&EPF::m_PositionType>("m_PositionType"),
};
inline constexpr MessageLayout kEQPositionEntriesLayout{
    "TEQPositionEntries", kEQPositionEntriesFields, {}, "MarginLookupEntries"};
// With the 12-byte page header, a page of five entries takes 12 + 5 * 160 = 812 bytes. A change of
// this size shifts every entry after the first.
static_assert(FixedWireSize(kEQPositionEntriesFields) == 160);
class TEQPositionEntries final
    : public InPlaceMessageOf<EQPositionEntriesFields, kEQPositionEntriesLayout> {};

// Derivative position sections: kind 1 holds plain position records, kind 2 carry-forward
// records (an underlying with its own position records).
inline constexpr int32_t kSectionPlain = 1;
// A section of this kind is nested one level deeper: its count gives underlyings, and each
// underlying has its own count of position records.
inline constexpr int32_t kSectionCarryForward = 2;

// One derivative contract position. It is the element of plain sections and also of carry-forward
// objects, so a change here alters both kinds of section.
struct FNOPositionRecFields {
    int32_t m_ExchangeID = -1;
    char m_ContractID[46]{};
    int32_t m_Segmenttype = -1;
    int32_t m_BuyTradedQty = 0;
    int64_t m_BuyTradedValue = 0;
    int32_t m_BuyAvgPrice = 0;
    int32_t m_SellTradedQty = 0;
    int64_t m_SellTradedValue = 0;
    int32_t m_SellAvgPrice = 0;
    int32_t m_NetTradedQty = 0;
    int64_t m_NetTradedValue = 0;
    int32_t m_NetAvgPrice = 0;
    int64_t m_PremiumPaid = 0;
    int64_t m_PremiumReceived = 0;
    int64_t m_MarginHeld = 0;
    int64_t m_NetPL = 0;
    int64_t m_MSpotValue = 0;
    int64_t m_MDeriValue = 0;
    char m_ExerciseFlag = 0;
    int32_t m_BuyOrderQty = 0;
    int64_t m_BuyOrderValue = 0;
    int32_t m_SellOrderQty = 0;
    int64_t m_SellOrderValue = 0;
    int64_t m_CBValue = 0;
    int64_t m_CSValue = 0;
    int32_t m_ClosedQty = 0;
    int32_t m_BhoutFWQty = 0;
    int32_t m_SettMentPrice = 0;
};
using FPF = FNOPositionRecFields;
// Exchange (4), contract (45), segment (1), eleven 4-byte numbers (44), thirteen 8-byte amounts
// (104) and the exercise flag (1) give 199. Just five fields are not marked NoDump: the exchange,
// the sold quantity and the last three numbers.
inline constexpr FieldDesc kFNOPositionRecFields[] = {
    Code<&FPF::m_ExchangeID>(kExchange, 4, "m_ExchangeID"),
    NoDump(Text<&FPF::m_ContractID>("m_ContractID")),
    NoDump(CodeChar<&FPF::m_Segmenttype>(kSegment, "m_Segmenttype")),
    NoDump(Long<&FPF::m_BuyTradedQty>("m_BuyTradedQty")),
    NoDump(Int64<&FPF::m_BuyTradedValue>("m_BuyTradedValue")),
    NoDump(Long<&FPF::m_BuyAvgPrice>("m_BuyAvgPrice")),
    Long<&FPF::m_SellTradedQty>("m_SellTradedQty"),
    NoDump(Int64<&FPF::m_SellTradedValue>("m_SellTradedValue")),
    NoDump(Long<&FPF::m_SellAvgPrice>("m_SellAvgPrice")),
    NoDump(Long<&FPF::m_NetTradedQty>("m_NetTradedQty")),
    NoDump(Int64<&FPF::m_NetTradedValue>("m_NetTradedValue")),
    NoDump(Long<&FPF::m_NetAvgPrice>("m_NetAvgPrice")),
    NoDump(Int64<&FPF::m_PremiumPaid>("m_PremiumPaid")),
    NoDump(Int64<&FPF::m_PremiumReceived>("m_PremiumReceived")),
    NoDump(Int64<&FPF::m_MarginHeld>("m_MarginHeld")),
    NoDump(Int64<&FPF::m_NetPL>("m_NetPL")),
    NoDump(Int64<&FPF::m_MSpotValue>("m_MSpotValue")),
    NoDump(Int64<&FPF::m_MDeriValue>("m_MDeriValue")),
    NoDump(Char<&FPF::m_ExerciseFlag>("m_ExerciseFlag")),
    NoDump(Long<&FPF::m_BuyOrderQty>("m_BuyOrderQty")),
    NoDump(Int64<&FPF::m_BuyOrderValue>("m_BuyOrderValue")),
    NoDump(Long<&FPF::m_SellOrderQty>("m_SellOrderQty")),
    NoDump(Int64<&FPF::m_SellOrderValue>("m_SellOrderValue")),
    NoDump(Int64<&FPF::m_CBValue>("m_CBValue")),
    NoDump(Int64<&FPF::m_CSValue>("m_CSValue")),
    Long<&FPF::m_ClosedQty>("m_ClosedQty"),
    Labelled(Long<&FPF::m_BhoutFWQty>("m_BhoutFWQty"), "  m_BhoutFWQty "),
    Labelled(Long<&FPF::m_SettMentPrice>("m_SettMentPrice"), "  m_SettMentPrice "),
};
inline constexpr MessageLayout kFNOPositionRecLayout{"TFNOPositionRec", kFNOPositionRecFields};
static_assert(FixedWireSize(kFNOPositionRecFields) == 199);
class TFNOPositionRec final : public MessageOf<FNOPositionRecFields, kFNOPositionRecLayout> {};

struct FNOCarryForwardRecFields {
    char m_Symbol[13]{};
    int64_t m_CarryForwardValue1 = 0;
    int64_t m_CarryForwardValue2 = 0;
    // The number of TFNOPositionRec rows that follow for this symbol, not a number of underlyings;
    // TFNOCarryForwardRec passes it to ListMessage as its row count.
    int16_t m_CountofUnderlying = 0;
};
using FCF = FNOCarryForwardRecFields;
inline constexpr FieldDesc kFNOCarryForwardRecFields[] = {
    Labelled(Text<&FCF::m_Symbol>("m_Symbol"), " m_Symbol-"),
    NoDump(Int64<&FCF::m_CarryForwardValue1>("m_CarryForwardValue1")),
    NoDump(Int64<&FCF::m_CarryForwardValue2>("m_CarryForwardValue2")),
    Short<&FCF::m_CountofUnderlying>("m_CountofUnderlying"),
};
inline constexpr MessageLayout kFNOCarryForwardRecLayout{"TFNOCarryForwardRec",
                                                         kFNOCarryForwardRecFields};
// The symbol (12), two amounts (16) and the count (2) give 30. An object with two position records
// takes 30 + 2 * 199 = 428 bytes.
static_assert(FixedWireSize(kFNOCarryForwardRecFields) == 30);
class FNOCarryForwardRecHead
    : public MessageOf<FNOCarryForwardRecFields, kFNOCarryForwardRecLayout> {};
// Unlike TFNOCarryFwdMarginRes in the margin lookup, this object has rows of 199 bytes and no
// exchange in its header; here each row states its own.
class TFNOCarryForwardRec final
    : public ListMessage<FNOCarryForwardRecHead, TFNOPositionRec, &FCF::m_CountofUnderlying,
                         PackEntries::Held, false, 100> {};

struct FNOSectionFields {
    // Tells how the rest of the section is to be read: kSectionPlain or kSectionCarryForward. The
    // name suggests a trading segment, and the kSegment table does code it, but in this struct it
    // is the section's kind.
    int32_t m_Segment = -1;
    int16_t m_NoOfRecs = 0;
};
inline constexpr FieldDesc kFNOSectionFields[] = {
    CodeChar<&FNOSectionFields::m_Segment>(kSegment, "m_Segment"),
    Short<&FNOSectionFields::m_NoOfRecs>("m_NoOfRecs"),
};
// Three bytes on the wire, one for the kind and two for the count. A plain section with two
// records takes 3 + 2 * 199 = 401 bytes.
inline constexpr MessageLayout kFNOSectionLayout{"TFNOSection", kFNOSectionFields};

// A section of a derivative position page. A section of another kind that counts records
// cannot be read past: it fails, so that the rest of the page is not read out of step.
class TFNOSection final : public TBaseMessage, public FNOSectionFields {
public:
    int Pack(MutableBytes out) const override;
    // A failure here has to end the reading of the page. Sections carry a count but no byte
    // length, so without knowing the record size there is no way to find where the next section
    // starts.
    int Unpack(ConstBytes in, int* offset) override;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
    size_t PackedSize() const;

    // Returns a reference to the section's own vector, not a copy. Elements taken from it may
    // dangle after AddPositionRec, which can make the vector reallocate.
    const std::vector<TFNOPositionRec>& PositionRecs() const { return plain_; }
    const std::vector<TFNOCarryForwardRec>& CarryForwardRecs() const { return carry_; }
    // Takes the record by value and moves it in, so the caller may pass a temporary without a
    // copy. It changes neither m_Segment nor m_NoOfRecs; the builder of a section sets the kind.
    void AddPositionRec(TFNOPositionRec r) { plain_.push_back(std::move(r)); }
    void AddCarryForwardRec(TFNOCarryForwardRec r) { carry_.push_back(std::move(r)); }

private:
    // The two vectors are separate because the kinds have different record classes. Adding to one
    // does not clear the other, so m_Segment, not the contents, says which one matters.
    std::vector<TFNOPositionRec> plain_;
    std::vector<TFNOCarryForwardRec> carry_;
};

struct EQPositionQueryResponseFields {
    int32_t m_LastKeyMKINumber = 0;
    int32_t m_Product = -1;
    int32_t m_Segmenttype = -1;
    int32_t m_BoardID = -1;
    char m_EndOfBlock = 0;
    // A single count for both forms of the page: equity entries or derivative sections, as
    // m_Product decides. For a derivative page it is not the number of positions.
    int16_t m_NoOfEntries = 0;
};
using EQRF = EQPositionQueryResponseFields;
inline constexpr FieldDesc kEQPositionQueryResponseFields[] = {
    Long<&EQRF::m_LastKeyMKINumber>("m_LastKeyMKINumber"),
    NoDump(Code<&EQRF::m_Product>(kProduct, 2, "m_Product")),
    CodeChar<&EQRF::m_Segmenttype>(kSegment, "m_Segmenttype"),
    Code<&EQRF::m_BoardID>(kBoard, 2, "m_BoardID"),
    Char<&EQRF::m_EndOfBlock>("m_EndOfBlock"),
    Short<&EQRF::m_NoOfEntries>("m_NoOfEntries"),
};
inline constexpr MessageLayout kEQPositionQueryResponseLayout{
    "TEQPositionQueryResponse", kEQPositionQueryResponseFields, {}, "MarginLookupResponse"};
// Number (4), product (2), segment (1), board (2), end mark (1) and count (2) give 12.
static_assert(FixedWireSize(kEQPositionQueryResponseFields) == 12);

// One page of positions: equity entries when the product family is equities, derivative
// sections for the derivative families, nothing for any other.
class TEQPositionQueryResponse final : public TBaseMessage, public EQPositionQueryResponseFields {
public:
    int Pack(MutableBytes out) const override;
    // The product must be read before anything behind the header, since it selects whether the
    // bytes are 160-byte entries or sections of varying length.
    int Unpack(ConstBytes in, int* offset) override;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
    // The reading of the reply walk; the same as Unpack.
    int UnpackReply(ConstBytes in, int* offset) { return Unpack(in, offset); }

    // Null for an index outside the held entries, so callers can loop until null. With three
    // entries, 0 to 2 give an entry while 3 and -1 give null. The pointer leads into the vector
    // and may dangle after AddEntry or Reset.
    const TEQPositionEntries* GetEntry(int i) const {
        return i >= 0 && static_cast<size_t>(i) < entries_.size() ? &entries_[i] : nullptr;
    }
    // Appends without touching m_NoOfEntries or m_Product, so a page being built needs its product
    // set separately.
    void AddEntry(TEQPositionEntries e) { entries_.push_back(std::move(e)); }
    const std::vector<TEQPositionEntries>& Entries() const { return entries_; }
    // Has the bounds and lifetime rules of GetEntry, on the other vector: a page of equity entries
    // has no sections and gives null even for index 0.
    const TFNOSection* GetSection(int i) const {
        return i >= 0 && static_cast<size_t>(i) < sections_.size() ? &sections_[i] : nullptr;
    }
    void AddSection(TFNOSection s) { sections_.push_back(std::move(s)); }
    const std::vector<TFNOSection>& Sections() const { return sections_; }
    // Drops entries and sections together, so an object reused for another product family keeps
    // nothing of the former one. The header fields stay as they were, m_NoOfEntries included.
    void Reset() {
        entries_.clear();
        sections_.clear();
    }

private:
    std::vector<TEQPositionEntries> entries_;
    std::vector<TFNOSection> sections_;
};

// ---- "MRGNDQ" ----

struct MarginLookupDetailRequestFields {
    int32_t m_MarginType = -1;
    int32_t m_LastMarketInstrumentNo = 0;
    int32_t m_LastMarginType = -1;
    int32_t m_TradeType = -1;
    int32_t m_Product = -1;
};
using MLRF = MarginLookupDetailRequestFields;
// Field by field, this table has the widths and code tables of kFOMarginDetailRequestFields; the
// two bodies differ in member names. On the wire, m_LastMarketInstrumentNo here and m_MKINumber
// there are the same four bytes.
inline constexpr FieldDesc kMarginLookupDetailRequestFields[] = {
    CodeChar<&MLRF::m_MarginType>(kMarginType, "m_MarginType"),
    Long<&MLRF::m_LastMarketInstrumentNo>("m_LastMarketInstrumentNo"),
    CodeChar<&MLRF::m_LastMarginType>(kMarginType, "m_LastMarginType"),
    CodeChar<&MLRF::m_TradeType>(kSegment, "m_TradeType"),
    Labelled(Code<&MLRF::m_Product>(kProduct, 2, "m_Product"), " m_Product-"),
};
inline constexpr MessageLayout kMarginLookupDetailRequestLayout{"TMarginLookupDetailRequest",
                                                                kMarginLookupDetailRequestFields};
// The margin type (1), number (4), last margin type (1), trade type (1) and product (2) give 9.
// The 6-byte "MRGNDQ" body of the margin lookup has the shape of the first six bytes, so these
// three add the trade type and the product.
static_assert(FixedWireSize(kMarginLookupDetailRequestFields) == 9);
class TMarginLookupDetailRequest final
    : public MessageOf<MarginLookupDetailRequestFields, kMarginLookupDetailRequestLayout> {};

struct FOMarginDetailRequestFields {
    int32_t m_MarginType = -1;
    int32_t m_MKINumber = 0;
    int32_t m_LastSecRecv = -1;
    int32_t m_TradeType = -1;
    int32_t m_Product = -1;
};
using FMRF = FOMarginDetailRequestFields;
inline constexpr FieldDesc kFOMarginDetailRequestFields[] = {
    CodeChar<&FMRF::m_MarginType>(kMarginType, "m_MarginType"),
    Long<&FMRF::m_MKINumber>("m_MKINumber"),
    CodeChar<&FMRF::m_LastSecRecv>(kMarginType, "m_LastSecRecv"),
    CodeChar<&FMRF::m_TradeType>(kSegment, "m_TradeType"),
    Labelled(Code<&FMRF::m_Product>(kProduct, 2, "m_Product"), " m_Product-"),
};
inline constexpr MessageLayout kFOMarginDetailRequestLayout{
    "TFOMarginDetailRequest", kFOMarginDetailRequestFields, {}, "MarginLookupRequest"};
static_assert(FixedWireSize(kFOMarginDetailRequestFields) == 9);
// The derivative body is told from the equity one by what the fields hold, above all m_Product,
// since length and shape are the same.
class TFOMarginDetailRequest final
    : public MessageOf<FOMarginDetailRequestFields, kFOMarginDetailRequestLayout> {};

// ---- "MRGNDP", equity reading ----

struct ShortSellEntriesFields {
    // This record carries no segment field, while the margin entry below has one after its series.
    // The two start alike for 30 bytes and part there, so the section's margin type must be known
    // before reading either.
    int32_t m_ExchangeID = -1;
    char m_Symbol[13]{};
    char m_DisplaySymbol[13]{};
    char m_Series[3]{};
    int32_t m_UnderSettlementQty = 0;
    int64_t m_UnderSettlementValue = 0;
    int64_t m_UnderSettlementMargin = 0;
    int32_t m_UnderAuctionQty = 0;
    int64_t m_UnderAuctionValue = 0;
    int64_t m_UnderAuctionMargin = 0;
    int64_t m_ShortSellMarginHeld = 0;
};
using SSF = ShortSellEntriesFields;
// None of the amounts is marked NoDump here, in contrast to the margin entries below. The sizes
// are 4 + 26 for the exchange and texts, two quantities (8) and five amounts (40), in all 78.
inline constexpr FieldDesc kShortSellEntriesFields[] = {
    Code<&SSF::m_ExchangeID>(kExchange, 4, "m_ExchangeID"),
    Labelled(Text<&SSF::m_Symbol>("m_Symbol"), " m_Symbol-"),
    Labelled(Text<&SSF::m_DisplaySymbol>("m_DisplaySymbol"), " m_DisplaySymbol-"),
    Labelled(Text<&SSF::m_Series>("m_Series"), " m_Series-"),
    Long<&SSF::m_UnderSettlementQty>("m_UnderSettlementQty"),
    Int64<&SSF::m_UnderSettlementValue>("m_UnderSettlementValue"),
    Int64<&SSF::m_UnderSettlementMargin>("m_UnderSettlementMargin"),
    Long<&SSF::m_UnderAuctionQty>("m_UnderAuctionQty"),
    Int64<&SSF::m_UnderAuctionValue>("m_UnderAuctionValue"),
    Int64<&SSF::m_UnderAuctionMargin>("m_UnderAuctionMargin"),
    Int64<&SSF::m_ShortSellMarginHeld>("m_ShortSellMarginHeld"),
};
inline constexpr MessageLayout kShortSellEntriesLayout{"TShortSellEntries",
                                                       kShortSellEntriesFields};
static_assert(FixedWireSize(kShortSellEntriesFields) == 78);
class TShortSellEntries final : public MessageOf<ShortSellEntriesFields, kShortSellEntriesLayout> {
};

struct EquitiesMarginDetailEntriesFields {
    int32_t m_ExchangeID = -1;
    char m_Symbol[13]{};
    char m_DisplaySymbol[13]{};
    char m_Series[3]{};
    int32_t m_Segment = -1;
    int32_t m_BuyTradedQty = 0;
    int64_t m_BuyTradedValue = 0;
    int32_t m_SellTradedQty = 0;
    int64_t m_SellTradedValue = 0;
    // Short-sell quantities, traded here and ordered at the end, have no value field of their own,
    // while the buy and sell ones do.
    int32_t m_ShortSellTradedQty = 0;
    int64_t m_MarginHeld = 0;
    int64_t m_MarginCredits = 0;
    int32_t m_BuyOrderQty = 0;
    int64_t m_BuyOrderValue = 0;
    int32_t m_SellOrderQty = 0;
    int64_t m_SellOrderValue = 0;
    int32_t m_ShortSellOrderQty = 0;
};
using EMF = EquitiesMarginDetailEntriesFields;
// Exchange and texts (30), segment (1), six quantities (24) and six amounts (48) give 103.
inline constexpr FieldDesc kEquitiesMarginDetailEntriesFields[] = {
    Code<&EMF::m_ExchangeID>(kExchange, 4, "m_ExchangeID"),
    Labelled(Text<&EMF::m_Symbol>("m_Symbol"), " m_Symbol-"),
    Labelled(Text<&EMF::m_DisplaySymbol>("m_DisplaySymbol"), " m_DisplaySymbol-"),
    Labelled(Text<&EMF::m_Series>("m_Series"), " m_Series-"),
    CodeChar<&EMF::m_Segment>(kSegment, "m_Segment"),
    Long<&EMF::m_BuyTradedQty>("m_BuyTradedQty"),
    NoDump(Int64<&EMF::m_BuyTradedValue>("m_BuyTradedValue")),
    Long<&EMF::m_SellTradedQty>("m_SellTradedQty"),
    NoDump(Int64<&EMF::m_SellTradedValue>("m_SellTradedValue")),
    Long<&EMF::m_ShortSellTradedQty>("m_ShortSellTradedQty"),
    NoDump(Int64<&EMF::m_MarginHeld>("m_MarginHeld")),
    NoDump(Int64<&EMF::m_MarginCredits>("m_MarginCredits")),
    Long<&EMF::m_BuyOrderQty>("m_BuyOrderQty"),
    NoDump(Int64<&EMF::m_BuyOrderValue>("m_BuyOrderValue")),
    Long<&EMF::m_SellOrderQty>("m_SellOrderQty"),
    NoDump(Int64<&EMF::m_SellOrderValue>("m_SellOrderValue")),
    Long<&EMF::m_ShortSellOrderQty>("m_ShortSellOrderQty"),
};
inline constexpr MessageLayout kEquitiesMarginDetailEntriesLayout{
    "TEquitiesMarginDetailEntries", kEquitiesMarginDetailEntriesFields};
static_assert(FixedWireSize(kEquitiesMarginDetailEntriesFields) == 103);
class TEquitiesMarginDetailEntries final
    : public MessageOf<EquitiesMarginDetailEntriesFields, kEquitiesMarginDetailEntriesLayout> {};

struct EquitiesMarginDetailRecFields {
    // Selects the entry class of the section: kMarginTypeEquity for 103-byte entries,
    // kMarginTypeShortSell for 78-byte ones. It has to be set before packing a section built by
    // hand, as the Add methods do not set it.
    int32_t m_MarginType = -1;
    int16_t m_CountofRecords = 0;
};
// The fixed part is 1 + 2 = 3 bytes. A section with two margin entries takes 3 + 2 * 103 = 209,
// one with two short-sell entries 3 + 2 * 78 = 159.
inline constexpr FieldDesc kEquitiesMarginDetailRecFields[] = {
    CodeChar<&EquitiesMarginDetailRecFields::m_MarginType>(kMarginType, "m_MarginType"),
    Short<&EquitiesMarginDetailRecFields::m_CountofRecords>("m_CountofRecords"),
};
inline constexpr MessageLayout kEquitiesMarginDetailRecLayout{"TEquitiesMarginDetailRec",
                                                              kEquitiesMarginDetailRecFields};

// One section: margin entries for margin type 3, short-sell entries for 2, none for others.
class TEquitiesMarginDetailRec final : public TBaseMessage, public EquitiesMarginDetailRecFields {
public:
    int Pack(MutableBytes out) const override;
    // The two entry sizes make the margin type essential to staying in step: reading two
    // short-sell entries as margin entries would take 2 * 25 = 50 bytes too many from what
    // follows.
    int Unpack(ConstBytes in, int* offset) override;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
    // Depends on the kind of section as well as on the number of entries, so a page total is the
    // header plus the sum over its sections.
    size_t PackedSize() const;

    const std::vector<TEquitiesMarginDetailEntries>& MarginEntries() const { return margin_; }
    const std::vector<TShortSellEntries>& ShortSellEntries() const { return shortSell_; }
    void AddEntry(TEquitiesMarginDetailEntries e) { margin_.push_back(std::move(e)); }
    void AddShortSellEntry(TShortSellEntries e) { shortSell_.push_back(std::move(e)); }
    // Leaves the margin entries, the margin type and m_CountofRecords as they are; it empties the
    // short-sell vector alone.
    void ClearShortSellEntries() { shortSell_.clear(); }

private:
    std::vector<TEquitiesMarginDetailEntries> margin_;
    std::vector<TShortSellEntries> shortSell_;
};

struct MarginLookupDetailResponseFields {
    int32_t m_LastMarginType = -1;
    int32_t m_LastMKINumber = 0;
    int32_t m_TradeType = -1;
    char m_EndOfBlock = 0;
    int16_t m_CountofSectionContainers = 0;
};
using MLPF = MarginLookupDetailResponseFields;
inline constexpr FieldDesc kMarginLookupDetailResponseFields[] = {
    CodeChar<&MLPF::m_LastMarginType>(kMarginType, "m_LastMarginType"),
    Long<&MLPF::m_LastMKINumber>("m_LastMKINumber"),
    CodeChar<&MLPF::m_TradeType>(kSegment, "m_TradeType"),
    Char<&MLPF::m_EndOfBlock>("m_EndOfBlock"),
    Short<&MLPF::m_CountofSectionContainers>("m_CountofSectionContainers"),
};
// Indexes into the field table above, in the order of the dump: trade type, number, last margin
// type, then the end mark and the count. The wire order is not affected. A field inserted into the
// table shifts the indexes behind it, so this list must be changed along with it.
inline constexpr uint8_t kMarginLookupDetailResponseDump[] = {2, 1, 0, 3, 4};
inline constexpr MessageLayout kMarginLookupDetailResponseLayout{"TMarginLookupDetailResponse",
                                                                 kMarginLookupDetailResponseFields,
                                                                 kMarginLookupDetailResponseDump};
// Fixed part: 1 + 4 + 1 + 1 + 2 = 9. A page with one section of two margin entries takes 9 + 209 =
// 218 bytes.
static_assert(FixedWireSize(kMarginLookupDetailResponseFields) == 9);
class MarginLookupDetailResponseHead
    : public MessageOf<MarginLookupDetailResponseFields, kMarginLookupDetailResponseLayout> {};
class TMarginLookupDetailResponse final
    : public ListMessage<MarginLookupDetailResponseHead, TEquitiesMarginDetailRec,
                         &MLPF::m_CountofSectionContainers, PackEntries::Held, true, 0> {
public:
    // The index is 16 bits wide like the section count; a wider integer is converted before the
    // lookup, so loop with the same type.
    const TEquitiesMarginDetailRec* GetSection(int16_t i) const { return GetEntry(i); }
    void AddSection(TEquitiesMarginDetailRec s) { AddEntry(std::move(s)); }
    void ClearSections() { DeleteAllEntries(); }
};

// ---- "MRGNDP", derivative reading ----

struct ConsolidatedRecFields {
    char m_ContractID[46]{};
    // Coded with kCfId in two characters, unlike the segment fields coded in one character with
    // kSegment. The similar name does not make the tables interchangeable.
    int32_t m_SegmentType = -1;
    int32_t m_OpenPosBuyQty = 0;
    int64_t m_OpenPosBuyValue = 0;
    int32_t m_OpenPosSellQty = 0;
    int64_t m_OpenPosSellValue = 0;
    int32_t m_NetPosQty = 0;
    int64_t m_NetPosValue = 0;
    int32_t m_OutStandingBuyQty = 0;
    int64_t m_OutStandingBuyValue = 0;
    int32_t m_OutStandingSellQty = 0;
    int64_t m_OutStandingSellValue = 0;
    int64_t m_MarginHeld = 0;
};
using CRF = ConsolidatedRecFields;
// Contract (45), segment type (2), five quantities (20) and six amounts (48) give 115. That is two
// bytes more than the carry-forward row of the margin lookup, which has no segment type.
inline constexpr FieldDesc kConsolidatedRecFields[] = {
    Labelled(Text<&CRF::m_ContractID>("m_ContractID"), " m_ContractID-"),
    Code<&CRF::m_SegmentType>(kCfId, 2, "m_SegmentType"),
    Long<&CRF::m_OpenPosBuyQty>("m_OpenPosBuyQty"),
    NoDump(Int64<&CRF::m_OpenPosBuyValue>("m_OpenPosBuyValue")),
    Long<&CRF::m_OpenPosSellQty>("m_OpenPosSellQty"),
    NoDump(Int64<&CRF::m_OpenPosSellValue>("m_OpenPosSellValue")),
    Long<&CRF::m_NetPosQty>("m_NetPosQty"),
    NoDump(Int64<&CRF::m_NetPosValue>("m_NetPosValue")),
    Long<&CRF::m_OutStandingBuyQty>("m_OutStandingBuyQty"),
    NoDump(Int64<&CRF::m_OutStandingBuyValue>("m_OutStandingBuyValue")),
    Long<&CRF::m_OutStandingSellQty>("m_OutStandingSellQty"),
    NoDump(Int64<&CRF::m_OutStandingSellValue>("m_OutStandingSellValue")),
    NoDump(Int64<&CRF::m_MarginHeld>("m_MarginHeld")),
};
inline constexpr MessageLayout kConsolidatedRecLayout{"TConsolidatedRec", kConsolidatedRecFields};
// This row is also used by the consolidated pages of the margin lookup, so changing its size
// changes both page forms.
static_assert(FixedWireSize(kConsolidatedRecFields) == 115);
class TConsolidatedRec final
    : public InPlaceMessageOf<ConsolidatedRecFields, kConsolidatedRecLayout> {};

struct ConsolidatedFNORespFields {
    int32_t m_ExDestination = -1;
    char m_UnderlyingSymbol[13]{};
    char m_UnderlyingDispSymbol[13]{};
    int64_t m_SubTotalMargin = 0;
    int64_t m_HedgeMargin = 0;
    int64_t m_TotalMargin = 0;
    int32_t m_SigmaNetQty = 0;
    int64_t m_SigmaNetValue = 0;
    int64_t m_GrossExposure = 0;
    int32_t m_UlyingPrice = 0;
    int32_t m_UlyingDate = 0;
    int64_t m_UlyingTime = 0;
    // This and the next three amounts are the 32 bytes by which this header exceeds the
    // consolidated one of the margin lookup. They sit before the count, so reading with the other
    // class would take the row count from the first bytes of this field.
    int64_t m_SpecialMargin = 0;
    int64_t m_AdditionalMargin = 0;
    int64_t m_TenderMargin = 0;
    int64_t m_AdhocMargin = 0;
    int16_t m_NoOfRecords = 0;
};
using CFF = ConsolidatedFNORespFields;
// Exchange (4), two symbols (24), ten 8-byte amounts including the time (80), three 4-byte numbers
// (12) and the count (2) give 122.
inline constexpr FieldDesc kConsolidatedFNORespFields[] = {
    Code<&CFF::m_ExDestination>(kExchange, 4, "m_ExDestination"),
    Labelled(Text<&CFF::m_UnderlyingSymbol>("m_UnderlyingSymbol"), " m_UnderlyingSymbol-"),
    Labelled(Text<&CFF::m_UnderlyingDispSymbol>("m_UnderlyingDispSymbol"),
             " m_UnderlyingDispSymbol-"),
    NoDump(Int64<&CFF::m_SubTotalMargin>("m_SubTotalMargin")),
    NoDump(Int64<&CFF::m_HedgeMargin>("m_HedgeMargin")),
    NoDump(Int64<&CFF::m_TotalMargin>("m_TotalMargin")),
    Long<&CFF::m_SigmaNetQty>("m_SigmaNetQty"),
    NoDump(Int64<&CFF::m_SigmaNetValue>("m_SigmaNetValue")),
    NoDump(Int64<&CFF::m_GrossExposure>("m_GrossExposure")),
    Labelled(Long<&CFF::m_UlyingPrice>("m_UlyingPrice"), " m_Ulying Price "),
    Labelled(Long<&CFF::m_UlyingDate>("m_UlyingDate"), " m_Ulying Date  "),
    NoDump(Int64<&CFF::m_UlyingTime>("m_UlyingTime")),
    NoDump(Int64<&CFF::m_SpecialMargin>("m_SpecialMargin")),
    NoDump(Int64<&CFF::m_AdditionalMargin>("m_AdditionalMargin")),
    NoDump(Int64<&CFF::m_TenderMargin>("m_TenderMargin")),
    NoDump(Int64<&CFF::m_AdhocMargin>("m_AdhocMargin")),
    Short<&CFF::m_NoOfRecords>("m_NoOfRecords"),
};
inline constexpr MessageLayout kConsolidatedFNORespLayout{"TConsolidatedFNOResp",
                                                          kConsolidatedFNORespFields};
static_assert(FixedWireSize(kConsolidatedFNORespFields) == 122);
class ConsolidatedFNORespHead
    : public MessageOf<ConsolidatedFNORespFields, kConsolidatedFNORespLayout> {};
// Declared apart from the class because the template takes its address; the consolidated class of
// the margin lookup points to this same object.
inline constexpr std::string_view kConsolidatedRecLabel = "m_ConsolidatedRec";
// One underlying with its contract rows. The rows name no underlying or exchange, so these must be
// taken from the object that holds them. With three rows it takes 122 + 3 * 115 = 467 bytes.
class TConsolidatedFNOResp final
    : public ListMessage<ConsolidatedFNORespHead, TConsolidatedRec, &CFF::m_NoOfRecords,
                         PackEntries::Held, true, 100, &kConsolidatedRecLabel> {
public:
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
};

struct FNOMarginDetailResponseFields {
    int32_t m_MarginType = -1;
    int32_t m_MKINumber = 0;
    char m_EndOfBlock = 0;
    // Counts underlyings, not contract rows; each TConsolidatedFNOResp states its own row count in
    // a field of the same name.
    int16_t m_NoOfRecords = 0;
};
using FMPF = FNOMarginDetailResponseFields;
inline constexpr FieldDesc kFNOMarginDetailResponseFields[] = {
    CodeChar<&FMPF::m_MarginType>(kMarginType, "m_MarginType"),
    Long<&FMPF::m_MKINumber>("m_MKINumber"),
    Char<&FMPF::m_EndOfBlock>("m_EndOfBlock"),
    Short<&FMPF::m_NoOfRecords>("m_NoOfRecords"),
};
inline constexpr MessageLayout kFNOMarginDetailResponseLayout{
    "TFNOMarginDetailResponse", kFNOMarginDetailResponseFields, {}, "MarginLookupResponse"};
// The same 1 + 4 + 1 + 2 = 8 bytes as the single-kind header of the margin lookup, yet the objects
// behind it have the longer 122-byte header. The page class must therefore fit the request that
// was sent, not the look of the reply's header.
static_assert(FixedWireSize(kFNOMarginDetailResponseFields) == 8);
class FNOMarginDetailResponseHead
    : public MessageOf<FNOMarginDetailResponseFields, kFNOMarginDetailResponseLayout> {};
// Three levels: page, underlying, contract row. Two underlyings with one and three rows make a
// page of 8 + (122 + 115) + (122 + 345) = 712 bytes.
class TFNOMarginDetailResponse final
    : public ListMessage<FNOMarginDetailResponseHead, TConsolidatedFNOResp, &FMPF::m_NoOfRecords,
                         PackEntries::Held, false, 100> {
public:
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    // Sections here are underlyings. The name matches the equity page's GetSection, but the result
    // is a TConsolidatedFNOResp and not a section with a margin type.
    const TConsolidatedFNOResp* GetSection(int16_t i) const { return GetEntry(i); }
    void AddSection(TConsolidatedFNOResp s) { AddEntry(std::move(s)); }
    void ClearSections() { DeleteAllEntries(); }
};

}  // namespace pelk::common::margins
