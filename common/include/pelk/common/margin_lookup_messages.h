/*
 * Describes, as constant field tables, the wire form of a margin lookup and of the pages that
 * answer it, and declares the classes that hold them. A message is a plain struct of fields, a
 * table listing those fields in wire order, a layout naming the table, and a class built on them.
 * The margin type in a page header decides which record class follows: KindRecords keeps one
 * vector per record class. TMarginLookupResponse holds one KindRecords directly, while
 * TEQMarginResp holds a list of TSectionClass, each with its own. The header comes first because
 * it carries the type and the count needed to read the rest.
 */
#pragma once
// The margin lookup by margin type: the request "MRGNDQ" (6 bytes) and the "MRGNDP" pages read
// by their type: single-kind pages of equity intraday (96 bytes), delivery (116), short-sell
// (96), derivative intraday (141), carry-forward (54 + 113 per row) or consolidated (90 + 115
// per row) records, and sectioned equity pages (17 bytes, then sections of 3 + their records).
// Shared by MarginLookup and pelksim.

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "pelk/common/code_tables.h"
#include "pelk/common/list_message.h"
#include "pelk/common/margin_messages.h"
#include "pelk/common/message.h"

namespace pelk::common::margin_lookup {

// The lookup's own exchange table: NSE, BSE, and a blank for everything else, known by their
// first two characters.
inline constexpr std::string_view kLookupExchangeRows[] = {"NSE", "BSE", " "};
// The m_ExDestination fields in this header use this table with a width of four bytes, while the
// records in margin_messages.h use kExchange at the same width. The sizes therefore agree while
// the code tables differ, so a record moved between the two namespaces needs its table changed
// too.
inline constexpr CodeTable kLookupExchange{kLookupExchangeRows, 2, 2, 2};

// Serves as the margin type of a page and as the ID of a section, since m_MarginType and
// m_SectionID are both coded with kMarginType. The kind has to come from this value and not from a
// record's length: intraday and short-sell records are both 96 bytes. No name is given to 4, so
// the explicit numbers must stay when a kind is added.
enum MarginKind : int32_t {
    kEquityIntraday = 0,
    kEquityDelivery = 1,
    kEquityShortSell = 2,
    // Names a page made of sections, not a record class: KindRecords has no vector for it. Such a
    // page has the 17-byte header of TEQMarginResp, not the 8-byte one of TMarginLookupResponse.
    kEquitySections = 3,
    kDerivIntraday = 5,
    kDerivCarryForward = 6,
    kEquitySections7 = 7,
    kConsolidated = 8,
};

// The coded fields start at -1, which is outside MarginKind; a default of 0 would already mean
// kEquityIntraday. A caller therefore has to set the margin type before the request says anything.
struct MarginLookupRequestFields {
    int32_t m_MarginType = -1;
    int32_t m_MKINumber = 0;
    // The sectioned page header repeats this field next to m_MKINumber; the 8-byte header of
    // single-kind pages repeats m_MKINumber but not this one.
    int32_t m_LastSecRecv = -1;
};
// The order of the table is the order on the wire, whatever the order of the struct. One byte for
// each coded character and four for the number give 1 + 4 + 1 = 6.
inline constexpr FieldDesc kMarginLookupRequestFields[] = {
    CodeChar<&MarginLookupRequestFields::m_MarginType>(kMarginType, "m_MarginType"),
    Long<&MarginLookupRequestFields::m_MKINumber>("m_MKINumber"),
    CodeChar<&MarginLookupRequestFields::m_LastSecRecv>(kMarginType, "m_LastSecRecv"),
};
inline constexpr MessageLayout kMarginLookupRequestLayout{"TMarginLookupRequest",
                                                          kMarginLookupRequestFields};
// Stops the build when a field is added, dropped or given another width. It does not notice two
// fields of equal width changing places, such as the two one-byte codes here, so the table order
// needs checking by eye.
static_assert(FixedWireSize(kMarginLookupRequestFields) == 6);
class TMarginLookupRequest final
    : public MessageOf<MarginLookupRequestFields, kMarginLookupRequestLayout> {};

// Holds just the leading margin type. TMarginLookupResponse and TEQMarginResp both begin with that
// same one-byte field, so this small message can tell the kind of a page before one of the two
// larger classes is chosen to read it.
struct MarginTypeResponseFields {
    int32_t m_MarginType = -1;
};
inline constexpr FieldDesc kMarginTypeResponseFields[] = {
    CodeChar<&MarginTypeResponseFields::m_MarginType>(kMarginType, "m_MarginType"),
};
inline constexpr MessageLayout kMarginTypeResponseLayout{"TMarginTypeResponse",
                                                         kMarginTypeResponseFields};
class TMarginTypeResponse final
    : public InPlaceMessageOf<MarginTypeResponseFields, kMarginTypeResponseLayout> {};

// ---- Equity records ----

struct EQIntraDayMarginResFields {
    // Twelve characters travel on the wire and the thirteenth is room for the terminator. The size
    // check shows it: 96 bytes less 72 for the exchange, quantities and values leaves 24 for the
    // two texts.
    char m_Symbol[13]{};
    char m_DispSymbol[13]{};
    int32_t m_ExDestination = -1;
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
    int64_t m_FinalValue = 0;
};
using EIF = EQIntraDayMarginResFields;
// Two texts of 12, an exchange of 4, five quantities of 4 and six values of 8 give 24 + 4 + 20 +
// 48 = 96. The struct itself is larger, with terminators and alignment padding, so its memory must
// not be copied to or from the wire as one block; this table does the mapping.
inline constexpr FieldDesc kEQIntraDayMarginResFields[] = {
    Labelled(Text<&EIF::m_Symbol>("m_Symbol"), " m_Symbol-"),
    Labelled(Text<&EIF::m_DispSymbol>("m_DispSymbol"), " m_DispSymbol-"),
    Code<&EIF::m_ExDestination>(kLookupExchange, 4, "m_ExDestination"),
    Long<&EIF::m_OpenPosBuyQty>("m_OpenPosBuyQty"),
    NoDump(Int64<&EIF::m_OpenPosBuyValue>("m_OpenPosBuyValue")),
    Long<&EIF::m_OpenPosSellQty>("m_OpenPosSellQty"),
    NoDump(Int64<&EIF::m_OpenPosSellValue>("m_OpenPosSellValue")),
    Long<&EIF::m_NetPosQty>("m_NetPosQty"),
    NoDump(Int64<&EIF::m_NetPosValue>("m_NetPosValue")),
    Long<&EIF::m_OutStandingBuyQty>("m_OutStandingBuyQty"),
    NoDump(Int64<&EIF::m_OutStandingBuyValue>("m_OutStandingBuyValue")),
    Long<&EIF::m_OutStandingSellQty>("m_OutStandingSellQty"),
    NoDump(Int64<&EIF::m_OutStandingSellValue>("m_OutStandingSellValue")),
    NoDump(Int64<&EIF::m_FinalValue>("m_FinalValue")),
};
inline constexpr MessageLayout kEQIntraDayMarginResLayout{"TEQIntraDayMarginRes",
                                                          kEQIntraDayMarginResFields};
// The short-sell record has this size too, and both have the same shape up to byte 40. There this
// record has a 4-byte quantity and the other an 8-byte value, so reading with the wrong kind
// passes any length test and still gives wrong amounts.
static_assert(FixedWireSize(kEQIntraDayMarginResFields) == 96);
class TEQIntraDayMarginRes final
    : public InPlaceMessageOf<EQIntraDayMarginResFields, kEQIntraDayMarginResLayout> {};

struct EQDeliveryMarginResFields {
    char m_Symbol[13]{};
    char m_DispSymbol[13]{};
    int32_t m_ExDestination = -1;
    int32_t m_OpenPosBuyTotQty = 0;
    int64_t m_OpenPosBuyTotValue = 0;
    int32_t m_OpenPosSellTotQty = 0;
    int64_t m_OpenPosSellTotValue = 0;
    // This quantity has no value beside it, unlike the pairs around it. Code that walks the record
    // as quantity and value pairs goes out of step here.
    int32_t m_OpenPosQtyHoldings = 0;
    int32_t m_OpenPosShortQty = 0;
    int64_t m_OpenPosShortValue = 0;
    int32_t m_NetPosQty = 0;
    int64_t m_NetPosValue = 0;
    int32_t m_OutStandingBuyQty = 0;
    int64_t m_OutStandingBuyValue = 0;
    int32_t m_OutStandingSellQty = 0;
    int64_t m_OutStandingSellValue = 0;
    int32_t m_OutStandingShortQty = 0;
    int64_t m_OutStandingShortValue = 0;
};
using EDF = EQDeliveryMarginResFields;
// Two texts (24), the exchange (4), eight quantities (32) and seven values (56) give 116. There is
// one value fewer than there are quantities because the holdings stand alone.
inline constexpr FieldDesc kEQDeliveryMarginResFields[] = {
    Labelled(Text<&EDF::m_Symbol>("m_Symbol"), " m_Symbol-"),
    Labelled(Text<&EDF::m_DispSymbol>("m_DispSymbol"), " m_DispSymbol-"),
    Code<&EDF::m_ExDestination>(kLookupExchange, 4, "m_ExDestination"),
    Long<&EDF::m_OpenPosBuyTotQty>("m_OpenPosBuyTotQty"),
    NoDump(Int64<&EDF::m_OpenPosBuyTotValue>("m_OpenPosBuyTotValue")),
    Long<&EDF::m_OpenPosSellTotQty>("m_OpenPosSellTotQty"),
    NoDump(Int64<&EDF::m_OpenPosSellTotValue>("m_OpenPosSellTotValue")),
    Long<&EDF::m_OpenPosQtyHoldings>("m_OpenPosQtyHoldings"),
    Long<&EDF::m_OpenPosShortQty>("m_OpenPosShortQty"),
    NoDump(Int64<&EDF::m_OpenPosShortValue>("m_OpenPosShortValue")),
    Long<&EDF::m_NetPosQty>("m_NetPosQty"),
    NoDump(Int64<&EDF::m_NetPosValue>("m_NetPosValue")),
    Long<&EDF::m_OutStandingBuyQty>("m_OutStandingBuyQty"),
    NoDump(Int64<&EDF::m_OutStandingBuyValue>("m_OutStandingBuyValue")),
    Long<&EDF::m_OutStandingSellQty>("m_OutStandingSellQty"),
    NoDump(Int64<&EDF::m_OutStandingSellValue>("m_OutStandingSellValue")),
    Long<&EDF::m_OutStandingShortQty>("m_OutStandingShortQty"),
    NoDump(Int64<&EDF::m_OutStandingShortValue>("m_OutStandingShortValue")),
};
inline constexpr MessageLayout kEQDeliveryMarginResLayout{"TEQDeliveryMarginRes",
                                                          kEQDeliveryMarginResFields};
static_assert(FixedWireSize(kEQDeliveryMarginResFields) == 116);
class TEQDeliveryMarginRes final
    : public InPlaceMessageOf<EQDeliveryMarginResFields, kEQDeliveryMarginResLayout> {};

struct EQSSellMarginResFields {
    char m_Symbol[13]{};
    char m_DispSymbol[13]{};
    int32_t m_ExDestination = -1;
    int32_t m_CurrStlQty = 0;
    int64_t m_CurrStlValue = 0;
    // Each of the three quantities in this record is followed by two 8-byte values, where the
    // intraday record has one. Both must be kept in this order in the field table.
    int64_t m_CurrStlValue2 = 0;
    int32_t m_UnderStlQty = 0;
    int64_t m_UnderStlValue = 0;
    int64_t m_UnderStlValue2 = 0;
    int32_t m_UnderAucQty = 0;
    int64_t m_UnderAucValue = 0;
    int64_t m_UnderAucValue2 = 0;
    int64_t m_FinalValue = 0;
};
using ESF = EQSSellMarginResFields;
// Two texts (24), the exchange (4), three quantities (12) and seven values (56) give 96: three
// pairs of values and the final one.
inline constexpr FieldDesc kEQSSellMarginResFields[] = {
    Labelled(Text<&ESF::m_Symbol>("m_Symbol"), " m_Symbol-"),
    Labelled(Text<&ESF::m_DispSymbol>("m_DispSymbol"), " m_DispSymbol-"),
    Code<&ESF::m_ExDestination>(kLookupExchange, 4, "m_ExDestination"),
    Long<&ESF::m_CurrStlQty>("m_CurrStlQty"),
    NoDump(Int64<&ESF::m_CurrStlValue>("m_CurrStlValue")),
    NoDump(Int64<&ESF::m_CurrStlValue2>("m_CurrStlValue2")),
    Long<&ESF::m_UnderStlQty>("m_UnderStlQty"),
    NoDump(Int64<&ESF::m_UnderStlValue>("m_UnderStlValue")),
    NoDump(Int64<&ESF::m_UnderStlValue2>("m_UnderStlValue2")),
    Long<&ESF::m_UnderAucQty>("m_UnderAucQty"),
    NoDump(Int64<&ESF::m_UnderAucValue>("m_UnderAucValue")),
    NoDump(Int64<&ESF::m_UnderAucValue2>("m_UnderAucValue2")),
    NoDump(Int64<&ESF::m_FinalValue>("m_FinalValue")),
};
inline constexpr MessageLayout kEQSSellMarginResLayout{"TEQSSellMarginRes",
                                                       kEQSSellMarginResFields};
static_assert(FixedWireSize(kEQSSellMarginResFields) == 96);
class TEQSSellMarginRes final
    : public InPlaceMessageOf<EQSSellMarginResFields, kEQSSellMarginResLayout> {};

// ---- Derivative records ----

struct FNOIntraDayMarginResFields {
    char m_UnderlyingSymbol[13]{};
    char m_UnderlyingDispSymbol[13]{};
    // Holds 45 wire characters and a terminator, as the 141-byte check bears out: 141 less 24 for
    // the symbols, 4 for the exchange and 68 for the numbers leaves 45.
    char m_ContractID[46]{};
    int32_t m_ExDestination = -1;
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
    int64_t m_FinalValue = 0;
};
using FIF = FNOIntraDayMarginResFields;
// After the three texts and the exchange, the numeric fields have the same order and widths as
// those of the equity intraday record. The sum is 24 + 45 + 4 + 20 + 48 = 141.
inline constexpr FieldDesc kFNOIntraDayMarginResFields[] = {
    Labelled(Text<&FIF::m_UnderlyingSymbol>("m_UnderlyingSymbol"), " m_UnderlyingSymbol-"),
    Labelled(Text<&FIF::m_UnderlyingDispSymbol>("m_UnderlyingDispSymbol"),
             " m_UnderlyingDispSymbol-"),
    Labelled(Text<&FIF::m_ContractID>("m_ContractID"), " m_ContractID-"),
    Code<&FIF::m_ExDestination>(kLookupExchange, 4, "m_ExDestination"),
    Long<&FIF::m_OpenPosBuyQty>("m_OpenPosBuyQty"),
    NoDump(Int64<&FIF::m_OpenPosBuyValue>("m_OpenPosBuyValue")),
    Long<&FIF::m_OpenPosSellQty>("m_OpenPosSellQty"),
    NoDump(Int64<&FIF::m_OpenPosSellValue>("m_OpenPosSellValue")),
    Long<&FIF::m_NetPosQty>("m_NetPosQty"),
    NoDump(Int64<&FIF::m_NetPosValue>("m_NetPosValue")),
    Long<&FIF::m_OutStandingBuyQty>("m_OutStandingBuyQty"),
    NoDump(Int64<&FIF::m_OutStandingBuyValue>("m_OutStandingBuyValue")),
    Long<&FIF::m_OutStandingSellQty>("m_OutStandingSellQty"),
    NoDump(Int64<&FIF::m_OutStandingSellValue>("m_OutStandingSellValue")),
    NoDump(Int64<&FIF::m_FinalValue>("m_FinalValue")),
};
inline constexpr MessageLayout kFNOIntraDayMarginResLayout{"TFNOIntraDayMarginRes",
                                                           kFNOIntraDayMarginResFields};
static_assert(FixedWireSize(kFNOIntraDayMarginResFields) == 141);
class TFNOIntraDayMarginRes final
    : public InPlaceMessageOf<FNOIntraDayMarginResFields, kFNOIntraDayMarginResLayout> {};

// One contract row inside a carry-forward object. It has no underlying and no exchange of its own;
// these stand once in FNOCarryFwdMarginResFields, so a row taken out of its object loses them.
struct MarginCarryFwdRecFields {
    char m_ContractID[46]{};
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
    int64_t m_FinalValue = 0;
};
using MCF = MarginCarryFwdRecFields;
// The derivative intraday record without its two symbols and its exchange: 141 - 24 - 4 = 113, or
// 45 + 20 + 48 when added up.
inline constexpr FieldDesc kMarginCarryFwdRecFields[] = {
    Labelled(Text<&MCF::m_ContractID>("m_ContractID"), " m_ContractID-"),
    Long<&MCF::m_OpenPosBuyQty>("m_OpenPosBuyQty"),
    NoDump(Int64<&MCF::m_OpenPosBuyValue>("m_OpenPosBuyValue")),
    Long<&MCF::m_OpenPosSellQty>("m_OpenPosSellQty"),
    NoDump(Int64<&MCF::m_OpenPosSellValue>("m_OpenPosSellValue")),
    Long<&MCF::m_NetPosQty>("m_NetPosQty"),
    NoDump(Int64<&MCF::m_NetPosValue>("m_NetPosValue")),
    Long<&MCF::m_OutStandingBuyQty>("m_OutStandingBuyQty"),
    NoDump(Int64<&MCF::m_OutStandingBuyValue>("m_OutStandingBuyValue")),
    Long<&MCF::m_OutStandingSellQty>("m_OutStandingSellQty"),
    NoDump(Int64<&MCF::m_OutStandingSellValue>("m_OutStandingSellValue")),
    NoDump(Int64<&MCF::m_FinalValue>("m_FinalValue")),
};
inline constexpr MessageLayout kMarginCarryFwdRecLayout{"TMarginCarryFwdRec",
                                                        kMarginCarryFwdRecFields};
static_assert(FixedWireSize(kMarginCarryFwdRecFields) == 113);
class TMarginCarryFwdRec final
    : public InPlaceMessageOf<MarginCarryFwdRecFields, kMarginCarryFwdRecLayout> {};

struct FNOCarryFwdMarginResFields {
    int32_t m_ExDestination = -1;
    char m_UnderlyingSymbol[13]{};
    char m_UnderlyingDispSymbol[13]{};
    int64_t m_UnderlyingValue1 = 0;
    int64_t m_UnderlyingValue2 = 0;
    int64_t m_UnderlyingValue3 = 0;
    // The number of TMarginCarryFwdRec rows that follow this header, given to ListMessage by
    // member pointer. It is a signed 16-bit field, so 32767 is the largest count it can state.
    int16_t m_NumOfRecords = 0;
};
using FCMF = FNOCarryFwdMarginResFields;
inline constexpr FieldDesc kFNOCarryFwdMarginResFields[] = {
    Code<&FCMF::m_ExDestination>(kLookupExchange, 4, "m_ExDestination"),
    Labelled(Text<&FCMF::m_UnderlyingSymbol>("m_UnderlyingSymbol"), " m_UnderlyingSymbol-"),
    Labelled(Text<&FCMF::m_UnderlyingDispSymbol>("m_UnderlyingDispSymbol"),
             " m_UnderlyingDispSymbol-"),
    NoDump(Int64<&FCMF::m_UnderlyingValue1>("m_UnderlyingValue1")),
    NoDump(Int64<&FCMF::m_UnderlyingValue2>("m_UnderlyingValue2")),
    NoDump(Int64<&FCMF::m_UnderlyingValue3>("m_UnderlyingValue3")),
    Short<&FCMF::m_NumOfRecords>("m_NumOfRecords"),
};
inline constexpr MessageLayout kFNOCarryFwdMarginResLayout{"TFNOCarryFwdMarginRes",
                                                           kFNOCarryFwdMarginResFields};
// Covers the fixed part alone: 4 + 24 + 24 + 2 = 54. The rows come on top, so an object with two
// rows takes 54 + 2 * 113 = 280 bytes.
static_assert(FixedWireSize(kFNOCarryFwdMarginResFields) == 54);
class FNOCarryFwdMarginResHead
    : public MessageOf<FNOCarryFwdMarginResFields, kFNOCarryFwdMarginResLayout> {};
// A named object because its address is a template argument below, which a string literal cannot
// supply. Being inline, it is one object with one address in all translation units, so the class
// is the same type everywhere.
inline constexpr std::string_view kCarryFwdRowLabel = "m_MarginCarryFwdRec";
// A list that is itself a list element: the page header counts these objects, and each object
// counts its own rows. Their lengths therefore vary, and the next object can be found only by
// reading this one's row count.
class TFNOCarryFwdMarginRes final
    : public ListMessage<FNOCarryFwdMarginResHead, TMarginCarryFwdRec, &FCMF::m_NumOfRecords,
                         PackEntries::Held, true, 100, &kCarryFwdRowLabel> {};

// The consolidated object of the lookup: the header of the margin-detail one without its four
// last amounts, and the lookup's exchange table.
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
    int16_t m_NoOfRecords = 0;
};
using LCF = ConsolidatedFNORespFields;
// The exchange (4), two symbols (24), six 8-byte amounts including the time (48), three 4-byte
// numbers (12) and the count (2) give 90.
inline constexpr FieldDesc kConsolidatedFNORespFields[] = {
    Code<&LCF::m_ExDestination>(kLookupExchange, 4, "m_ExDestination"),
    Labelled(Text<&LCF::m_UnderlyingSymbol>("m_UnderlyingSymbol"), " m_UnderlyingSymbol-"),
    Labelled(Text<&LCF::m_UnderlyingDispSymbol>("m_UnderlyingDispSymbol"),
             " m_UnderlyingDispSymbol-"),
    NoDump(Int64<&LCF::m_SubTotalMargin>("m_SubTotalMargin")),
    NoDump(Int64<&LCF::m_HedgeMargin>("m_HedgeMargin")),
    NoDump(Int64<&LCF::m_TotalMargin>("m_TotalMargin")),
    Long<&LCF::m_SigmaNetQty>("m_SigmaNetQty"),
    NoDump(Int64<&LCF::m_SigmaNetValue>("m_SigmaNetValue")),
    NoDump(Int64<&LCF::m_GrossExposure>("m_GrossExposure")),
    Labelled(Long<&LCF::m_UlyingPrice>("m_UlyingPrice"), " m_Ulying Price "),
    Labelled(Long<&LCF::m_UlyingDate>("m_UlyingDate"), " m_Ulying Date  "),
    NoDump(Int64<&LCF::m_UlyingTime>("m_UlyingTime")),
    Short<&LCF::m_NoOfRecords>("m_NoOfRecords"),
};
inline constexpr MessageLayout kConsolidatedFNORespLayout{"TConsolidatedFNOResp",
                                                          kConsolidatedFNORespFields};
// The class of the same name in the margins namespace has a fixed part of 122 bytes, 4 * 8 = 32
// more. The two also share their layout name, so the namespace is what tells them apart; neither
// can read the other's bytes.
static_assert(FixedWireSize(kConsolidatedFNORespFields) == 90);
class ConsolidatedFNORespHead
    : public MessageOf<ConsolidatedFNORespFields, kConsolidatedFNORespLayout> {};
using margins::TConsolidatedRec;
// The rows and their label come from the margins namespace, so a change to TConsolidatedRec
// changes this page as well as the margin-detail one. Three rows give an object of 90 + 3 * 115 =
// 435 bytes.
class TConsolidatedFNOResp final
    : public ListMessage<ConsolidatedFNORespHead, TConsolidatedRec, &LCF::m_NoOfRecords,
                         PackEntries::Held, true, 100, &margins::kConsolidatedRecLabel> {};

// ---- Containers ----

// The records of one kind, as a page or a section holds them.
class KindRecords {
public:
    // Reads count records of the kind; kinds without a record class read none.
    bool Read(int32_t kind, int16_t count, ConstBytes in, int* at);
    // Packs the held records of the kind; sections pack only the equity kinds.
    int Pack(int32_t kind, bool equityOnly, MutableBytes out) const;
    // Takes the same equityOnly choice as Pack. Use one value for both calls, or the buffer
    // measured here may not match what is packed: with the flag set, derivative kinds do not
    // count.
    size_t PackedSize(int32_t kind, bool equityOnly) const;
    void Clear();

    // Six vectors because the record classes are distinct types, while the kind is known only at
    // run time. They own their records by value, so a pointer or reference to a record may dangle
    // once another is added to that vector.
    std::vector<TEQIntraDayMarginRes> intraday;
    std::vector<TEQDeliveryMarginRes> delivery;
    std::vector<TEQSSellMarginRes> shortSell;
    std::vector<TFNOIntraDayMarginRes> derivIntraday;
    std::vector<TFNOCarryFwdMarginRes> carryForward;
    std::vector<TConsolidatedFNOResp> consolidated;
};

struct MarginLookupResponseFields {
    int32_t m_MarginType = -1;
    int32_t m_MKINumber = 0;
    char m_EndOfBlock = 0;
    int16_t m_NoOfRecords = 0;
};
using MLRPF = MarginLookupResponseFields;
inline constexpr FieldDesc kMarginLookupResponseFields[] = {
    CodeChar<&MLRPF::m_MarginType>(kMarginType, "m_MarginType"),
    Long<&MLRPF::m_MKINumber>("m_MKINumber"),
    Char<&MLRPF::m_EndOfBlock>("m_EndOfBlock"),
    Short<&MLRPF::m_NoOfRecords>("m_NoOfRecords"),
};
inline constexpr MessageLayout kMarginLookupResponseLayout{"TMarginLookupResponse",
                                                           kMarginLookupResponseFields};
// One margin type byte, a 4-byte number, the end mark and a 2-byte count give 8. The sectioned
// header agrees with this one for the first five bytes; the sixth is the end mark here and
// m_LastSecRecv there.
static_assert(FixedWireSize(kMarginLookupResponseFields) == 8);

// Built on TBaseMessage directly because ListMessage fixes its row class as a template argument,
// while here the row class depends on m_MarginType and is known only after the header has been
// read.
class TMarginLookupResponse final : public TBaseMessage, public MarginLookupResponseFields {
public:
    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    // Forwards to Unpack, so both ways of reading a page give the same result and a change is
    // needed in one place only.
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
    // Empties the records but leaves the header fields alone, so m_NoOfRecords keeps its former
    // value until something sets it or a new page is read.
    void ClearRecords() { records.Clear(); }

    KindRecords records;
};

struct SectionClassFields {
    int32_t m_SectionID = -1;
    int16_t m_NoOfRecords = 0;
};
// A section's fixed part is 1 + 2 = 3 bytes. With two equity intraday records the section takes 3
// + 2 * 96 = 195, and a page holding just that section takes 17 + 195 = 212.
inline constexpr FieldDesc kSectionClassFields[] = {
    CodeChar<&SectionClassFields::m_SectionID>(kMarginType, "m_SectionID"),
    Short<&SectionClassFields::m_NoOfRecords>("m_NoOfRecords"),
};
inline constexpr MessageLayout kSectionClassLayout{"TSectionClass", kSectionClassFields};

class TSectionClass final : public TBaseMessage, public SectionClassFields {
public:
    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
    // Sections differ in length with their kind and count, so the size of a page cannot be worked
    // out from the section count alone; each section has to be asked.
    size_t PackedSize() const;

    KindRecords records;
};

struct EQMarginRespFields {
    int32_t m_MarginType = -1;
    int32_t m_MKINumber = 0;
    int32_t m_LastSecRecv = -1;
    char m_EndOfBlock = 0;
    int64_t m_HeaderValue = 0;
    int16_t m_NoOfSections = 0;
};
using EQMF = EQMarginRespFields;
inline constexpr FieldDesc kEQMarginRespFields[] = {
    CodeChar<&EQMF::m_MarginType>(kMarginType, "m_MarginType"),
    Long<&EQMF::m_MKINumber>("m_MKINumber"),
    CodeChar<&EQMF::m_LastSecRecv>(kMarginType, "m_LastSecRecv"),
    Char<&EQMF::m_EndOfBlock>("m_EndOfBlock"),
    NoDump(Int64<&EQMF::m_HeaderValue>("m_HeaderValue")),
    Short<&EQMF::m_NoOfSections>("m_NoOfSections"),
};
inline constexpr MessageLayout kEQMarginRespLayout{"TEQMarginResp", kEQMarginRespFields};
// The three codes and marks of one byte, the 4-byte number, the 8-byte header value and the 2-byte
// section count give 3 + 4 + 8 + 2 = 17.
static_assert(FixedWireSize(kEQMarginRespFields) == 17);
class EQMarginRespHead : public MessageOf<EQMarginRespFields, kEQMarginRespLayout> {};
inline constexpr std::string_view kSectionRecLabel = "m_SectionRec";
// The page counts sections and each section counts records of its own kind, so a single page can
// mix equity kinds. m_NoOfSections is therefore not the number of records.
class TEQMarginResp final
    : public ListMessage<EQMarginRespHead, TSectionClass, &EQMF::m_NoOfSections, PackEntries::Held,
                         true, 100, &kSectionRecLabel> {
public:
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void ClearSections() { DeleteAllEntries(); }
};

}  // namespace pelk::common::margin_lookup
