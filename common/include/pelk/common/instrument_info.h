/*
 * Turns each instrument query and answer into a C++ class in three steps. A struct built with
 * PELK_TEXT and PELK_VALUE holds the members and accessors, a constexpr table of FieldDesc rows
 * ties members to their wire form and log name, and a MessageLayout hands that table to the
 * message template from which the class derives. The order of the rows, not that of the struct, is
 * the order on the wire. A new field therefore needs both a member and a row, and a row put in the
 * middle moves every byte after it. The helper macros are undefined again once they have served.
 */
#pragma once
// The instrument information messages, all under "INSINFOQ" and its answers:
//   TSecurityInfoRequest (27) and TSPSecurityInfoRequest (29)     the queries
//   TSecurityInfoResp (27), TInstrInfoStructResp (290), TInstStatStructResp (120)   "INSINFOP"
//   TContractDetailRsp (223)                                        "FNOINFOP"
//   TSpreadContractRsp (112)                                        "SPDINFOP"
//   TSecurityInfoResponse (260)                                     the single-record form
// Texts are fixed width without terminator; integers in network order.

#include <cstdint>
#include <string_view>

#include "pelk/common/code_tables.h"
#include "pelk/common/message.h"

namespace pelk::common {

// Declares a text member with its getter and setter; n is the width on the wire and the array has
// one byte more. PELK_TEXT(Symbol, 12) gives char m_Symbol[13], GetSymbol and SetSymbol. The
// getter hands out a string_view, which owns nothing, so copy the text if it must outlive the
// object or the next SetSymbol.
#define PELK_TEXT(name, n)               \
    char m_##name[(n) + 1]{};            \
    std::string_view Get##name() const { \
        return GetText(m_##name);        \
    }                                    \
    void Set##name(std::string_view v) { \
        SetText(m_##name, v);            \
    }
// Declares a plain member with its start value, getter and setter. The setter stores what it is
// given without a check. Members that index a code table start at -1, because 0 is itself a valid
// index; dates, prices and quantities start at 0.
#define PELK_VALUE(type, name, init) \
    type m_##name = init;            \
    type Get##name() const {         \
        return m_##name;             \
    }                                \
    void Set##name(type v) {         \
        m_##name = v;                \
    }

// ---- Queries ------------------------------------------------------------------------------

struct SecurityInfoRequestFields {
    // An index into kProduct, not the two characters that travel. The struct serves both queries,
    // so it has members that one of them leaves out: m_ReportType has no row in the SP table and
    // m_CIFCode has none in the plain one.
    PELK_VALUE(int32_t, ProductType, -1)
    PELK_TEXT(Symbol, 12)
    PELK_TEXT(ExchangeID, 4)
    PELK_VALUE(int32_t, ReportType, -1)
    PELK_VALUE(int32_t, TransactDate, 0)
    PELK_VALUE(int32_t, TransactTime, 0)
    PELK_VALUE(int32_t, CIFCode, -1)
};
namespace info_detail {
using SIR = SecurityInfoRequestFields;
}  // namespace info_detail
// Six rows that add up to 2 + 12 + 4 + 1 + 4 + 4 = 27 bytes. m_CIFCode is not among them, so a
// value set there on a TSecurityInfoRequest does not travel.
inline constexpr FieldDesc kSecurityInfoRequestFields[] = {
    Labelled(Code<&info_detail::SIR::m_ProductType>(kProduct, 2, "m_ProductType"),
             " m_ProductType-"),
    Text<&info_detail::SIR::m_Symbol>("m_Symbol"),
    Text<&info_detail::SIR::m_ExchangeID>("m_ExchangeID"),
    CodeChar<&info_detail::SIR::m_ReportType>(kReportType, "m_ReportType"),
    Long<&info_detail::SIR::m_TransactDate>("m_TransactDate"),
    Long<&info_detail::SIR::m_TransactTime>("m_TransactTime"),
};
// The SP form drops the one-character report type and ends with a three-character instrument
// class: 2 + 12 + 4 + 4 + 4 + 3 = 29 bytes. The date thus starts at byte 18 here and at byte 19 in
// the plain query, so a body of one form cannot be read with the table of the other.
inline constexpr FieldDesc kSPSecurityInfoRequestFields[] = {
    Labelled(Code<&info_detail::SIR::m_ProductType>(kProduct, 2, "m_ProductType"),
             " m_ProductType-"),
    Text<&info_detail::SIR::m_Symbol>("m_Symbol"),
    Text<&info_detail::SIR::m_ExchangeID>("m_ExchangeID"),
    Long<&info_detail::SIR::m_TransactDate>("m_TransactDate"),
    Long<&info_detail::SIR::m_TransactTime>("m_TransactTime"),
    Code<&info_detail::SIR::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
};
// The class template takes the layout as a template argument, which is why the layout and its
// table are constexpr objects at namespace scope. The table must be declared before the layout
// that refers to it.
inline constexpr MessageLayout kSecurityInfoRequestLayout{"TSecurityInfoRequest",
                                                          kSecurityInfoRequestFields};
// The empty third argument stands where kSecurityInfoResponseLayout passes its dump order, so no
// order of its own is given here. The fourth is a second name for the message, without the leading
// T and SP.
inline constexpr MessageLayout kSPSecurityInfoRequestLayout{
    "TSPSecurityInfoRequest", kSPSecurityInfoRequestFields, {}, "SecurityInfoRequest"};
// Shares its accessors with TSPSecurityInfoRequest through the common field struct, yet the two
// are unrelated types. The layout argument alone decides which members are packed.
class TSecurityInfoRequest final
    : public InPlaceMessageOf<SecurityInfoRequestFields, kSecurityInfoRequestLayout> {};
// Set m_CIFCode for this query, since its row closes the message; m_ReportType can be set but has
// no place on the wire here.
class TSPSecurityInfoRequest final
    : public InPlaceMessageOf<SecurityInfoRequestFields, kSPSecurityInfoRequestLayout> {};

// ---- "INSINFOP" ---------------------------------------------------------------------------

struct SecurityInfoRespFields {
    // The same kinds and widths as in the plain query, under other member names: an index into
    // kProduct, two texts, an index into kReportType, a date and a time. Both indexes start at -1.
    PELK_VALUE(int32_t, Product, -1)
    PELK_TEXT(ExchSymbol, 12)
    PELK_TEXT(ExchangeID, 4)
    PELK_VALUE(int32_t, ReportType, -1)
    PELK_VALUE(int32_t, EXchLmDate, 0)
    PELK_VALUE(int32_t, EXchLmTime, 0)
};
namespace info_detail {
using SRH = SecurityInfoRespFields;
}  // namespace info_detail
// Row for row the same wire form as kSecurityInfoRequestFields, again 27 bytes. The tables stay
// apart because the names in the log differ, so a change to the common form has to be made in
// both.
inline constexpr FieldDesc kSecurityInfoRespFields[] = {
    Code<&info_detail::SRH::m_Product>(kProduct, 2, "m_Product"),
    Text<&info_detail::SRH::m_ExchSymbol>("m_ExchSymbol"),
    Text<&info_detail::SRH::m_ExchangeID>("m_ExchangeID"),
    CodeChar<&info_detail::SRH::m_ReportType>(kReportType, "m_ReportType"),
    Long<&info_detail::SRH::m_EXchLmDate>("m_EXchLmDate"),
    Long<&info_detail::SRH::m_EXchLmTime>("m_EXchLmTime"),
};
inline constexpr MessageLayout kSecurityInfoRespLayout{"TSecurityInfoResp",
                                                       kSecurityInfoRespFields};
// Holds its own 27 bytes and no count or list of what may follow. Code that reads several
// structures from one body has to carry the offset on from one Unpack to the next.
class TSecurityInfoResp final : public MessageOf<SecurityInfoRespFields, kSecurityInfoRespLayout> {
};

// The descriptive data of one instrument. The widths given to PELK_TEXT here set the wire widths
// too, as the Text rows below take them from the member, so changing a number here changes the
// message size.
struct InstrInfoStructFields {
    PELK_TEXT(SecurityName, 32)
    PELK_TEXT(ISINCode, 12)
    PELK_TEXT(ExchSymbol, 12)
    PELK_TEXT(Series, 2)
    PELK_VALUE(int32_t, ExchToken, 0)
    PELK_VALUE(int32_t, FaceValue, 0)
    PELK_VALUE(int32_t, TickSize, 0)
    PELK_VALUE(int32_t, LotSize, 0)
    PELK_VALUE(int32_t, PriceFilterHigh, 0)
    PELK_VALUE(int32_t, PriceFilterLow, 0)
    PELK_VALUE(int32_t, BCStartDate, 0)
    PELK_VALUE(int32_t, BCEndDate, 0)
    PELK_VALUE(int32_t, ExDate, 0)
    PELK_VALUE(int32_t, NDStartDate, 0)
    PELK_VALUE(int32_t, NDEndDate, 0)
    PELK_TEXT(Purpose, 128)
    PELK_VALUE(int32_t, Recdate, 0)
    PELK_TEXT(ExchInsStat, 2)
    PELK_VALUE(int32_t, IssuedQty, 0)
    PELK_VALUE(int32_t, CeilingQty, 0)
    PELK_VALUE(int32_t, ListDate, 0)
    PELK_VALUE(int32_t, ForeignPct, 0)
    PELK_VALUE(int64_t, ForeignHolding, 0)
    PELK_VALUE(int64_t, ParValue, 0)
    PELK_VALUE(int32_t, IssuedPrice, 0)
    PELK_TEXT(InsRemark1, 6)
    PELK_TEXT(InsRemark2, 6)
    PELK_TEXT(InsRemark3, 6)
};
namespace info_detail {
using IIS = InstrInfoStructFields;
}  // namespace info_detail
// The texts take 206 bytes, the seventeen 32-bit numbers 68 and the two 64-bit numbers 16,
// together 290. The 64-bit rows are wrapped in NoDump: they travel like the others but do not
// appear in the log, so look at the bytes or the getters to check them.
inline constexpr FieldDesc kInstrInfoStructFields[] = {
    Text<&info_detail::IIS::m_SecurityName>("m_SecurityName"),
    Text<&info_detail::IIS::m_ISINCode>("m_ISINCode"),
    Text<&info_detail::IIS::m_ExchSymbol>("m_ExchSymbol"),
    Text<&info_detail::IIS::m_Series>("m_Series"),
    Long<&info_detail::IIS::m_ExchToken>("m_ExchToken"),
    Long<&info_detail::IIS::m_FaceValue>("m_FaceValue"),
    Long<&info_detail::IIS::m_TickSize>("m_TickSize"),
    Long<&info_detail::IIS::m_LotSize>("m_LotSize"),
    Long<&info_detail::IIS::m_PriceFilterHigh>("m_PriceFilterHigh"),
    Long<&info_detail::IIS::m_PriceFilterLow>("m_PriceFilterLow"),
    Long<&info_detail::IIS::m_BCStartDate>("m_BCStartDate"),
    Long<&info_detail::IIS::m_BCEndDate>("m_BCEndDate"),
    Long<&info_detail::IIS::m_ExDate>("m_ExDate"),
    Long<&info_detail::IIS::m_NDStartDate>("m_NDStartDate"),
    Long<&info_detail::IIS::m_NDEndDate>("m_NDEndDate"),
    Text<&info_detail::IIS::m_Purpose>("m_Purpose"),
    Long<&info_detail::IIS::m_Recdate>("m_Recdate"),
    Text<&info_detail::IIS::m_ExchInsStat>("m_ExchInsStat"),
    Long<&info_detail::IIS::m_IssuedQty>("m_IssuedQty"),
    Long<&info_detail::IIS::m_CeilingQty>("m_CeilingQty"),
    Long<&info_detail::IIS::m_ListDate>("m_ListDate"),
    Long<&info_detail::IIS::m_ForeignPct>("m_ForeignPct"),
    NoDump(Int64<&info_detail::IIS::m_ForeignHolding>("m_ForeignHolding")),
    NoDump(Int64<&info_detail::IIS::m_ParValue>("m_ParValue")),
    Long<&info_detail::IIS::m_IssuedPrice>("m_IssuedPrice"),
    Text<&info_detail::IIS::m_InsRemark1>("m_InsRemark1"),
    Text<&info_detail::IIS::m_InsRemark2>("m_InsRemark2"),
    Text<&info_detail::IIS::m_InsRemark3>("m_InsRemark3"),
};
inline constexpr MessageLayout kInstrInfoStructLayout{"TInstrInfoStructResp",
                                                      kInstrInfoStructFields};
// Carries no product, symbol or exchange code of the request; of these only the exchange symbol
// comes back in m_ExchSymbol. TSecurityInfoResp is the class that has the product and the
// exchange.
class TInstrInfoStructResp final : public MessageOf<InstrInfoStructFields, kInstrInfoStructLayout> {
};

// Declares the five members of one period by pasting the prefix to each name. PELK_PERIOD(WToD,
// HPrice, LPrice) gives m_WToDHPrice, m_WToDLPrice, m_WToDNoTrds, m_WToDTurnover and m_WToDVolume
// with their accessors. The names of the high and the low are parameters because the last two
// periods call the low DdLPrice.
#define PELK_PERIOD(p, high, low)       \
    PELK_VALUE(int32_t, p##high, 0)     \
    PELK_VALUE(int32_t, p##low, 0)      \
    PELK_VALUE(int32_t, p##NoTrds, 0)   \
    PELK_VALUE(int64_t, p##Turnover, 0) \
    PELK_VALUE(int32_t, p##Volume, 0)
// Five periods of the same shape. Only the turnover is 64 bits wide; the volume and the number of
// trades are 32-bit.
struct InstStatStructFields {
    // The prefixes and suffixes here must match those given to PELK_PERIOD_ROWS below. A
    // difference does not compile, since the row would name a member that does not exist.
    PELK_PERIOD(WToD, HPrice, LPrice)
    PELK_PERIOD(MToD, HPrice, LPrice)
    PELK_PERIOD(YToD, HPrice, LPrice)
    PELK_PERIOD(twleM, HPrice, DdLPrice)
    PELK_PERIOD(allTime, HPrice, DdLPrice)
};
#undef PELK_PERIOD
namespace info_detail {
using ISS = InstStatStructFields;
}  // namespace info_detail
// The rows that belong to PELK_PERIOD, in the same order. The # operator makes the log name from
// the same words: "m_" #p #high becomes "m_WToDHPrice". The text ends without a comma, so each use
// supplies its own, and the alias ISS ties the macro to this one struct.
#define PELK_PERIOD_ROWS(p, high, low)                                         \
    Long<&info_detail::ISS::m_##p##high>("m_" #p #high),                       \
        Long<&info_detail::ISS::m_##p##low>("m_" #p #low),                     \
        Long<&info_detail::ISS::m_##p##NoTrds>("m_" #p "NoTrds"),              \
        NoDump(Int64<&info_detail::ISS::m_##p##Turnover>("m_" #p "Turnover")), \
        Long<&info_detail::ISS::m_##p##Volume>("m_" #p "Volume")
// Each period takes 4 + 4 + 4 + 8 + 4 = 24 bytes, so the five make 120. The first turnover starts
// at byte 12 and the second period at byte 24.
inline constexpr FieldDesc kInstStatStructFields[] = {
    PELK_PERIOD_ROWS(WToD, HPrice, LPrice),      PELK_PERIOD_ROWS(MToD, HPrice, LPrice),
    PELK_PERIOD_ROWS(YToD, HPrice, LPrice),      PELK_PERIOD_ROWS(twleM, HPrice, DdLPrice),
    PELK_PERIOD_ROWS(allTime, HPrice, DdLPrice),
};
#undef PELK_PERIOD_ROWS
inline constexpr MessageLayout kInstStatStructLayout{"TInstStatStructResp", kInstStatStructFields};
class TInstStatStructResp final : public MessageOf<InstStatStructFields, kInstStatStructLayout> {};

// ---- "FNOINFOP" ---------------------------------------------------------------------------

struct ContractDetailFields {
    // The exchange is a text here, not an index into a code table as in SpreadContractFields, so
    // it has no -1 start and an unset one is simply empty.
    PELK_TEXT(ExchID, 4)
    PELK_TEXT(UnderlyngSymbol, 12)
    PELK_VALUE(int32_t, ExpiryDate, 0)
    PELK_TEXT(InstrumentType, 3)
    PELK_VALUE(int32_t, StrikePrice, 0)
    PELK_TEXT(OptionType, 2)
    PELK_VALUE(int32_t, ExchTokenNo, 0)
    PELK_VALUE(int32_t, TickSize, 0)
    PELK_VALUE(int64_t, LotQty, 0)
    PELK_VALUE(int64_t, QtyMultiplier, 0)
    PELK_VALUE(int32_t, PriceFilterHigh, 0)
    PELK_VALUE(int32_t, PriceFilterLow, 0)
    PELK_VALUE(int32_t, PriceQuotationUnits, 0)
    PELK_TEXT(PriceQuotationMetric, 5)
    PELK_VALUE(int64_t, MaxOrderSize, 0)
    PELK_VALUE(int64_t, MaxOrderValue, 0)
    PELK_VALUE(int64_t, SpecialBuyMargin, 0)
    PELK_VALUE(int64_t, SpecialSellMargin, 0)
    PELK_VALUE(int64_t, TotalMargin, 0)
    PELK_VALUE(int32_t, CarryFrwdMrgnPct, 0)
    PELK_VALUE(int32_t, IntraDayMrgnPct, 0)
    PELK_VALUE(int32_t, GrossExpMrgnPct, 0)
    PELK_VALUE(int64_t, PriceMultiplier, 0)
    PELK_TEXT(PriceUnit, 20)
    PELK_TEXT(QtyUnit, 20)
    PELK_TEXT(DeliveryUnit, 20)
    PELK_VALUE(int32_t, TenderStartDate, 0)
    PELK_VALUE(int32_t, TenderEndDate, 0)
    PELK_VALUE(int32_t, AdditionalBuyMargin, 0)
    PELK_VALUE(int32_t, AdditionalSellMargin, 0)
    PELK_VALUE(int32_t, TenderBuyMargin, 0)
    PELK_VALUE(int32_t, TenderSellMargin, 0)
    PELK_VALUE(char, ImSpreadBenefitFlag, 0)
    PELK_VALUE(int64_t, CostPerTick, 0)
};
namespace info_detail {
using CDR = ContractDetailFields;
}  // namespace info_detail
// From the carry-forward margin on, the Dump's labels have no blank before the value.
#define PELK_TIGHT(kind, name) Labelled(kind<&info_detail::CDR::m_##name>("m_" #name), " m_" #name)
// Texts of 86 bytes, sixteen 32-bit numbers of 64, nine 64-bit numbers of 72 and one flag
// character make 223 bytes. The nine 64-bit values are left out of the dump. The label given to
// Labelled changes the log text only, not the wire, so a label can be edited without touching the
// peer.
inline constexpr FieldDesc kContractDetailFields[] = {
    Text<&info_detail::CDR::m_ExchID>("m_ExchID"),
    Text<&info_detail::CDR::m_UnderlyngSymbol>("m_UnderlyngSymbol"),
    Long<&info_detail::CDR::m_ExpiryDate>("m_ExpiryDate"),
    Text<&info_detail::CDR::m_InstrumentType>("m_InstrumentType"),
    Long<&info_detail::CDR::m_StrikePrice>("m_StrikePrice"),
    Text<&info_detail::CDR::m_OptionType>("m_OptionType"),
    Long<&info_detail::CDR::m_ExchTokenNo>("m_ExchTokenNo"),
    Long<&info_detail::CDR::m_TickSize>("m_TickSize"),
    NoDump(Int64<&info_detail::CDR::m_LotQty>("m_LotQty")),
    NoDump(Int64<&info_detail::CDR::m_QtyMultiplier>("m_QtyMultiplier")),
    Long<&info_detail::CDR::m_PriceFilterHigh>("m_PriceFilterHigh"),
    Long<&info_detail::CDR::m_PriceFilterLow>("m_PriceFilterLow"),
    Long<&info_detail::CDR::m_PriceQuotationUnits>("m_PriceQuotationUnits"),
    Text<&info_detail::CDR::m_PriceQuotationMetric>("m_PriceQuotationMetric"),
    NoDump(Int64<&info_detail::CDR::m_MaxOrderSize>("m_MaxOrderSize")),
    NoDump(Int64<&info_detail::CDR::m_MaxOrderValue>("m_MaxOrderValue")),
    NoDump(Int64<&info_detail::CDR::m_SpecialBuyMargin>("m_SpecialBuyMargin")),
    NoDump(Int64<&info_detail::CDR::m_SpecialSellMargin>("m_SpecialSellMargin")),
    NoDump(Int64<&info_detail::CDR::m_TotalMargin>("m_TotalMargin")),
    PELK_TIGHT(Long, CarryFrwdMrgnPct),
    PELK_TIGHT(Long, IntraDayMrgnPct),
    PELK_TIGHT(Long, GrossExpMrgnPct),
    NoDump(Int64<&info_detail::CDR::m_PriceMultiplier>("m_PriceMultiplier")),
    PELK_TIGHT(Text, PriceUnit),
    PELK_TIGHT(Text, QtyUnit),
    PELK_TIGHT(Text, DeliveryUnit),
    PELK_TIGHT(Long, TenderStartDate),
    PELK_TIGHT(Long, TenderEndDate),
    PELK_TIGHT(Long, AdditionalBuyMargin),
    PELK_TIGHT(Long, AdditionalSellMargin),
    PELK_TIGHT(Long, TenderBuyMargin),
    PELK_TIGHT(Long, TenderSellMargin),
    Labelled(Char<&info_detail::CDR::m_ImSpreadBenefitFlag>("m_ImSpreadBenefitFlag"),
             "  m_ImSpreadBenefitFlag"),
    NoDump(Int64<&info_detail::CDR::m_CostPerTick>("m_CostPerTick")),
};
#undef PELK_TIGHT
inline constexpr MessageLayout kContractDetailLayout{"TContractDetailRsp", kContractDetailFields};
class TContractDetailRsp final
    : public InPlaceMessageOf<ContractDetailFields, kContractDetailLayout> {};

// ---- "SPDINFOP" ---------------------------------------------------------------------------

struct SpreadContractFields {
    // Three members are table indexes and start at -1: the product, the exchange and the
    // instrument class. The exchange differs in type from the four-character text of the same name
    // in the other structs, so it cannot be copied across without a table lookup.
    PELK_VALUE(int32_t, Product, -1)
    PELK_TEXT(UniqueSymbol, 12)
    PELK_VALUE(int32_t, ExchangeID, -1)
    PELK_TEXT(UnderLyingCode, 12)
    PELK_TEXT(ContractSymbol1, 12)
    PELK_TEXT(ContractSymbol2, 12)
    PELK_TEXT(DisplaySymbo11, 21)
    PELK_TEXT(DisplaySymbo12, 21)
    PELK_VALUE(int32_t, CIFCode, -1)
    PELK_VALUE(int32_t, ReferencePrice, 0)
    PELK_VALUE(int32_t, LowRange, 0)
    PELK_VALUE(int32_t, HighRange, 0)
    PELK_VALUE(char, Status, 0)
};
namespace info_detail {
using SCR = SpreadContractFields;
}  // namespace info_detail
// The texts take 90 bytes, the three codes 2 + 4 + 3, the three numbers 12 and the status 1,
// together 112. The two display symbols end in the digits 11 and 12 in member, accessor and log
// name alike; a search has to use that spelling.
inline constexpr FieldDesc kSpreadContractFields[] = {
    Labelled(Code<&info_detail::SCR::m_Product>(kProduct, 2, "m_Product"), " m_Product-"),
    Text<&info_detail::SCR::m_UniqueSymbol>("m_UniqueSymbol"),
    Labelled(Code<&info_detail::SCR::m_ExchangeID>(kExchange3, 4, "m_ExchangeID"),
             " m_ExchangeID-"),
    Text<&info_detail::SCR::m_UnderLyingCode>("m_UnderLyingCode"),
    Text<&info_detail::SCR::m_ContractSymbol1>("m_ContractSymbol1"),
    Text<&info_detail::SCR::m_ContractSymbol2>("m_ContractSymbol2"),
    Text<&info_detail::SCR::m_DisplaySymbo11>("m_DisplaySymbo11"),
    Text<&info_detail::SCR::m_DisplaySymbo12>("m_DisplaySymbo12"),
    Labelled(Code<&info_detail::SCR::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"), " m_CIFCode-"),
    Long<&info_detail::SCR::m_ReferencePrice>("m_ReferencePrice"),
    Long<&info_detail::SCR::m_LowRange>("m_LowRange"),
    Long<&info_detail::SCR::m_HighRange>("m_HighRange"),
    Char<&info_detail::SCR::m_Status>("m_Status"),
};
inline constexpr MessageLayout kSpreadContractLayout{"TSpreadContractRsp", kSpreadContractFields};
class TSpreadContractRsp final
    : public InPlaceMessageOf<SpreadContractFields, kSpreadContractLayout> {};

// ---- The single-record form -----------------------------------------------------------------

struct SecurityInfoResponseFields {
    // Combines the product, symbol and exchange of a query with the descriptive data of the
    // instrument, so one message answers on its own. Its members are its own: nothing is shared
    // with InstrInfoStructFields, and a change to one does not reach the other.
    PELK_VALUE(int32_t, ProductType, -1)
    PELK_TEXT(Symbol, 12)
    PELK_TEXT(ExchangeID, 4)
    PELK_TEXT(SecurityName, 32)
    PELK_TEXT(ISINCODE, 12)
    PELK_TEXT(ExchSymbol, 12)
    PELK_TEXT(Series, 2)
    PELK_VALUE(int32_t, ExchToken, 0)
    PELK_VALUE(int32_t, FaceValue, 0)
    PELK_VALUE(int32_t, TickSize, 0)
    PELK_VALUE(int32_t, LotSize, 0)
    PELK_VALUE(int32_t, PriceFilterHigh, 0)
    PELK_VALUE(int32_t, PriceFilterLow, 0)
    PELK_VALUE(int32_t, BCStartDate, 0)
    PELK_VALUE(int32_t, BCEndDate, 0)
    PELK_VALUE(int32_t, ExDate, 0)
    PELK_VALUE(int32_t, NDStartDate, 0)
    PELK_VALUE(int32_t, NDEndDate, 0)
    PELK_TEXT(Purpose, 128)
    PELK_VALUE(int32_t, LMDate, 0)
    PELK_VALUE(int32_t, LMTime, 0)
    PELK_VALUE(int32_t, RecordDate, 0)
};
namespace info_detail {
using SIS = SecurityInfoResponseFields;
}  // namespace info_detail
// Code 2, texts 202 and fourteen 32-bit numbers 56 make 260 bytes. The position of each row counts
// from 0 and is what the dump order below refers to: the security name is row 3, the last-modified
// time row 20 and the record date row 21. Inserting a row means renumbering that list.
inline constexpr FieldDesc kSecurityInfoResponseFields[] = {
    Labelled(Code<&info_detail::SIS::m_ProductType>(kProduct, 2, "m_ProductType"),
             " m_ProductType-"),
    Text<&info_detail::SIS::m_Symbol>("m_Symbol"),
    Text<&info_detail::SIS::m_ExchangeID>("m_ExchangeID"),
    Text<&info_detail::SIS::m_SecurityName>("m_SecurityName"),
    Text<&info_detail::SIS::m_ISINCODE>("m_ISINCODE"),
    Text<&info_detail::SIS::m_ExchSymbol>("m_ExchSymbol"),
    Text<&info_detail::SIS::m_Series>("m_Series"),
    Long<&info_detail::SIS::m_ExchToken>("m_ExchToken"),
    Long<&info_detail::SIS::m_FaceValue>("m_FaceValue"),
    Long<&info_detail::SIS::m_TickSize>("m_TickSize"),
    Long<&info_detail::SIS::m_LotSize>("m_LotSize"),
    Long<&info_detail::SIS::m_PriceFilterHigh>("m_PriceFilterHigh"),
    Long<&info_detail::SIS::m_PriceFilterLow>("m_PriceFilterLow"),
    Long<&info_detail::SIS::m_BCStartDate>("m_BCStartDate"),
    Long<&info_detail::SIS::m_BCEndDate>("m_BCEndDate"),
    Long<&info_detail::SIS::m_ExDate>("m_ExDate"),
    Long<&info_detail::SIS::m_NDStartDate>("m_NDStartDate"),
    Long<&info_detail::SIS::m_NDEndDate>("m_NDEndDate"),
    Text<&info_detail::SIS::m_Purpose>("m_Purpose"),
    Long<&info_detail::SIS::m_LMDate>("m_LMDate"),
    Long<&info_detail::SIS::m_LMTime>("m_LMTime"),
    Long<&info_detail::SIS::m_RecordDate>("m_RecordDate"),
};
// The Dump prints the security name after the last-modified time.
inline constexpr uint8_t kSecurityInfoResponseDump[] = {0,  1,  2,  4,  5,  6,  7,  8,  9,  10, 11,
                                                        12, 13, 14, 15, 16, 17, 18, 19, 20, 3,  21};
// The third argument changes the order in the log and leaves the wire order alone. The list names
// each of the 22 rows once; a row added at the end needs its number, 22, added to the list as
// well.
inline constexpr MessageLayout kSecurityInfoResponseLayout{
    "TSecurityInfoResponse", kSecurityInfoResponseFields, kSecurityInfoResponseDump};
class TSecurityInfoResponse final
    : public InPlaceMessageOf<SecurityInfoResponseFields, kSecurityInfoResponseLayout> {};

#undef PELK_TEXT
#undef PELK_VALUE

}  // namespace pelk::common
