#pragma once
// The conversion query: the request "CTODQRYQ" (41 bytes) and the reply "CTODQRYP", a 3-byte
// head and 123 bytes per conversion. Shared by ConversionLookup and pelksim. The start-of-day
// conversion download carries classes of the same names in another layout (download_messages.h),
// so these live in a namespace of their own.

#include <cstdint>
#include <string_view>

#include "pelk/common/code_tables.h"
#include "pelk/common/list_message.h"
#include "pelk/common/message.h"

namespace pelk::common::conversion_query {

struct ConvertToDeliveryQueryFields {
    char m_Symbol[13]{};
    int32_t m_Product = -1;
    int32_t m_CIFCode = -1;
    int32_t m_ExDestination = -1;
    int32_t m_TransactDate = 0;
    int64_t m_LastModTime = 0;
    int32_t m_StartDate = 0;
    int32_t m_EndDate = 0;
};
inline constexpr FieldDesc kConvertToDeliveryQueryFields[] = {
    Text<&ConvertToDeliveryQueryFields::m_Symbol>("m_Symbol"),
    Labelled(Code<&ConvertToDeliveryQueryFields::m_Product>(kProduct, 2, "m_Product"),
             " m_Product-"),
    Labelled(Code<&ConvertToDeliveryQueryFields::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
             " m_CIFCode-"),
    NoDump(Code<&ConvertToDeliveryQueryFields::m_ExDestination>(kExchange, 4, "m_ExDestination")),
    Long<&ConvertToDeliveryQueryFields::m_TransactDate>("m_TransactDate"),
    NoDump(Int64<&ConvertToDeliveryQueryFields::m_LastModTime>("m_LastModTime")),
    Labelled(Long<&ConvertToDeliveryQueryFields::m_StartDate>("m_StartDate"), " m_StartDate-"),
    Labelled(Long<&ConvertToDeliveryQueryFields::m_EndDate>("m_EndDate"), " m_EndDate-"),
};
inline constexpr uint8_t kConvertToDeliveryQueryDumpOrder[] = {0, 1, 2, 6, 7, 4};
inline constexpr MessageLayout kConvertToDeliveryQueryLayout{
    "TConvertToDeliveryQueryQ", kConvertToDeliveryQueryFields, kConvertToDeliveryQueryDumpOrder};
static_assert(FixedWireSize(kConvertToDeliveryQueryFields) == 41);
class TConvertToDeliveryQueryQ final
    : public MessageOf<ConvertToDeliveryQueryFields, kConvertToDeliveryQueryLayout> {};

struct CTDRecordFields {
    char m_Symbol[13]{};
    int32_t m_ExDestination = -1;
    int32_t m_BuySell = -1;
    int32_t m_ConvertQty = 0;
    int32_t m_TradeDate = 0;
    int32_t m_Status = -1;
    int32_t m_SettlementNO = 0;
    int32_t m_Respcode = 0;
    int32_t m_TransactDate = 0;
    int64_t m_LastModTime = 0;
    char m_UserCode[13]{};
    int32_t m_Product = -1;
    char m_Remarks[51]{};
    char m_SenderUser[13]{};
};
inline constexpr FieldDesc kCTDRecordFields[] = {
    Text<&CTDRecordFields::m_Symbol>("m_Symbol"),
    Labelled(Code<&CTDRecordFields::m_ExDestination>(kExchange, 4, "m_ExDestination"),
             " m_ExDestination-"),
    CodeChar<&CTDRecordFields::m_BuySell>(kOrderVerb, "m_BuySell"),
    Long<&CTDRecordFields::m_ConvertQty>("m_ConvertQty"),
    Long<&CTDRecordFields::m_TradeDate>("m_TradeDate"),
    Code<&CTDRecordFields::m_Status>(kAckStatus, 2, "m_Status"),
    Long<&CTDRecordFields::m_SettlementNO>("m_SettlementNO"),
    Long<&CTDRecordFields::m_Respcode>("m_Respcode"),
    Long<&CTDRecordFields::m_TransactDate>("m_TransactDate"),
    NoDump(Int64<&CTDRecordFields::m_LastModTime>("m_LastModTime")),
    Labelled(Text<&CTDRecordFields::m_UserCode>("m_UserCode"), " m_UserCode- "),
    Code<&CTDRecordFields::m_Product>(kProduct, 2, "m_Product"),
    Labelled(Text<&CTDRecordFields::m_Remarks>("m_Remarks"), " m_Remarks "),
    Labelled(Text<&CTDRecordFields::m_SenderUser>("m_SenderUser"), " m_SenderUser- "),
};
inline constexpr MessageLayout kCTDRecordLayout{"TCTDRecord", kCTDRecordFields};
static_assert(FixedWireSize(kCTDRecordFields) == 123);
class TCTDRecord final : public InPlaceMessageOf<CTDRecordFields, kCTDRecordLayout> {};

struct ConvertToDeliveryResponseFields {
    char m_EndOfBlock = 0;  // 'N': more rows follow
    int16_t m_NoofRecords = 0;
};
inline constexpr FieldDesc kConvertToDeliveryResponseFields[] = {
    Labelled(Char<&ConvertToDeliveryResponseFields::m_EndOfBlock>("m_EndOfBlock"),
             " m_EndOfBlock      : "),
    Labelled(Short<&ConvertToDeliveryResponseFields::m_NoofRecords>("m_NoofRecords"),
             " Number of Record  : "),
};
// The Dump names the count first.
inline constexpr uint8_t kConvertToDeliveryResponseDumpOrder[] = {1, 0};
inline constexpr MessageLayout kConvertToDeliveryResponseLayout{
    "Tconverttodeliveryresponse", kConvertToDeliveryResponseFields,
    kConvertToDeliveryResponseDumpOrder};
inline constexpr std::string_view kCTDRecordRowLabel = "m_CtdcsQueryRecords";
class Tconverttodeliveryresponse final
    : public ListMessage<
          InPlaceMessageOf<ConvertToDeliveryResponseFields, kConvertToDeliveryResponseLayout>,
          TCTDRecord, &ConvertToDeliveryResponseFields::m_NoofRecords, PackEntries::Held, true, 100,
          &kCTDRecordRowLabel> {};

}  // namespace pelk::common::conversion_query
