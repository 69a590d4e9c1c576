#pragma once
// The risk-management alerts the servers push: the envelope TAlertNotification, in which a
// notification carries one alert, and the alert bodies. Integers in network order, texts at
// their fixed width. Every read goes through the bounded reader: a body shorter than its layout,
// or an envelope whose message length is negative, above 1023 or past the bytes, fails cleanly.

#include <cstdint>
#include <iosfwd>
#include <string_view>

#include "pelk/common/code_tables.h"
#include "pelk/common/message.h"

namespace pelk::common::risk {

// The envelope's message field: at most this many bytes of body.
inline constexpr int16_t kMaxAlertBody = 1023;

// The alert kinds (the envelope's m_AlertType).
enum AlertKind : int32_t {
    kAlertNone = 0,
    kAlertMTM = 1,
    kAlertCash = 2,
    kAlertDelivery = 3,
    kAlertOpenInterestQuiet = 4,
    kAlertOpenInterest = 5,
    kAlertPrice = 6,
    kAlertFNOMargin = 7,
    kAlertUnknown = 8,
};

struct AlertNotificationFields {
    char m_ClientID[13]{};
    int32_t m_AlertType = -1;
    int32_t m_AlertDate = 0;
    int64_t m_AlertStamp = 0;
    int16_t m_MsgLength = 0;
    char m_ISerialMessage[kMaxAlertBody + 1]{};

    std::string_view GetClientID() const { return GetText(m_ClientID); }
    void SetClientID(std::string_view v) { SetText(m_ClientID, v); }
    // The message's bytes (m_MsgLength of them, clamped to the field).
    ConstBytes GetISerialMessage() const;
    // Copies the body and sets m_MsgLength; a body above 1023 bytes is cut.
    void SetISerialMessage(ConstBytes body);
};

inline constexpr FieldDesc kAlertNotificationFields[] = {
    Text<&AlertNotificationFields::m_ClientID>("m_ClientID"),
    CodeChar<&AlertNotificationFields::m_AlertType>(kAlertType, "m_AlertType"),
    Long<&AlertNotificationFields::m_AlertDate>("m_AlertDate"),
    NoDump(Int64<&AlertNotificationFields::m_AlertStamp>("m_AlertStamp")),
    CountedText<&AlertNotificationFields::m_MsgLength, &AlertNotificationFields::m_ISerialMessage>(
        "m_ISerialMessage"),
};
inline constexpr MessageLayout kAlertNotificationLayout{"TAlertNotification",
                                                        kAlertNotificationFields};

// 27 bytes of header, then m_MsgLength bytes of body.
class TAlertNotification final
    : public MessageOf<AlertNotificationFields, kAlertNotificationLayout> {
public:
    static constexpr size_t kHeaderSize = 27;
    // The message length has a line of its own before the message.
    void Dump(std::ostream& out) const override;
};

struct MTMAlertFields {
    char m_RMSProduct[4]{};
    int16_t m_CLevel = 0;
    int32_t m_MTMPer = 0;
};
inline constexpr FieldDesc kMTMAlertFields[] = {
    Text<&MTMAlertFields::m_RMSProduct>("m_RMSProduct"),
    Short<&MTMAlertFields::m_CLevel>("m_CLevel"),
    Long<&MTMAlertFields::m_MTMPer>("m_MTMPer"),
};
inline constexpr MessageLayout kMTMAlertLayout{"TMTMAlert", kMTMAlertFields};
class TMTMAlert final : public MessageOf<MTMAlertFields, kMTMAlertLayout> {
public:
    static constexpr size_t kSize = 9;
};

struct CashAlertFields {
    char m_OfficeId[7]{};
    int64_t m_ShortAmount = 0;
    int64_t m_OtherAmount = 0;
    int16_t m_CPercentage = 0;
    int16_t m_CompAltPtage = 0;
    int64_t m_SettlAmount = 0;
    int32_t m_SettlDate = 0;
};
inline constexpr FieldDesc kCashAlertFields[] = {
    Text<&CashAlertFields::m_OfficeId>("m_OfficeId"),
    NoDump(Int64<&CashAlertFields::m_ShortAmount>("m_ShortAmount")),
    NoDump(Int64<&CashAlertFields::m_OtherAmount>("m_OtherAmount")),
    Short<&CashAlertFields::m_CPercentage>("m_CPercentage"),
    Short<&CashAlertFields::m_CompAltPtage>("m_CompAltPtage"),
    NoDump(Int64<&CashAlertFields::m_SettlAmount>("m_SettlAmount")),
    Long<&CashAlertFields::m_SettlDate>("m_SettlDate"),
};
inline constexpr MessageLayout kCashAlertLayout{"TCashAlert", kCashAlertFields};
class TCashAlert final : public MessageOf<CashAlertFields, kCashAlertLayout> {
public:
    static constexpr size_t kSize = 38;
};

struct DeliveryAlertFields {
    char m_OfficeId[7]{};
    char m_Symbol[13]{};
    int32_t m_POAQty = 0;
    int32_t m_BenQty = 0;
    int16_t m_NoofRecord = 0;
};
inline constexpr FieldDesc kDeliveryAlertFields[] = {
    Text<&DeliveryAlertFields::m_OfficeId>("m_OfficeId"),
    Text<&DeliveryAlertFields::m_Symbol>("m_Symbol"),
    Long<&DeliveryAlertFields::m_POAQty>("m_POAQty"),
    Long<&DeliveryAlertFields::m_BenQty>("m_BenQty"),
    Short<&DeliveryAlertFields::m_NoofRecord>("m_NoofRecord"),
};
inline constexpr MessageLayout kDeliveryAlertLayout{"TDeliveryAlert", kDeliveryAlertFields};
// The header only: its m_NoofRecord records follow, each read by TDeliveryAlert_rec.
class TDeliveryAlert final : public MessageOf<DeliveryAlertFields, kDeliveryAlertLayout> {
public:
    static constexpr size_t kSize = 28;
};

struct DeliveryAlertRecFields {
    char m_ExchangeID[5]{};
    int32_t m_PayableQty = 0;
    int32_t m_Shortby = 0;
    int32_t m_sttlenddate = 0;
};
inline constexpr FieldDesc kDeliveryAlertRecFields[] = {
    Text<&DeliveryAlertRecFields::m_ExchangeID>("m_ExchangeID"),
    Long<&DeliveryAlertRecFields::m_PayableQty>("m_PayableQty"),
    Long<&DeliveryAlertRecFields::m_Shortby>("m_Shortby"),
    Long<&DeliveryAlertRecFields::m_sttlenddate>("m_sttlenddate"),
};
inline constexpr MessageLayout kDeliveryAlertRecLayout{
    "TDeliveryAlert_rec", kDeliveryAlertRecFields, {}, "DeliveryAlert"};
class TDeliveryAlert_rec final : public MessageOf<DeliveryAlertRecFields, kDeliveryAlertRecLayout> {
public:
    static constexpr size_t kSize = 16;
};

struct OpenInterestAlertFields {
    char m_ExchangeID[5]{};
    char m_Symbol[13]{};
    char m_Restrictflag = 0;
    int16_t m_LevelCrossed = 0;
    int16_t m_CPercentage = 0;
    int16_t m_LstCompAltPtage = 0;
};
inline constexpr FieldDesc kOpenInterestAlertFields[] = {
    Text<&OpenInterestAlertFields::m_ExchangeID>("m_ExchangeID"),
    Text<&OpenInterestAlertFields::m_Symbol>("m_Symbol"),
    Char<&OpenInterestAlertFields::m_Restrictflag>("m_Restrictflag"),
    Short<&OpenInterestAlertFields::m_LevelCrossed>("m_LevelCrossed"),
    Short<&OpenInterestAlertFields::m_CPercentage>("m_CPercentage"),
    Short<&OpenInterestAlertFields::m_LstCompAltPtage>("m_LstCompAltPtage"),
};
inline constexpr MessageLayout kOpenInterestAlertLayout{"TOpenInterestAlert",
                                                        kOpenInterestAlertFields};
class TOpenInterestAlert final
    : public MessageOf<OpenInterestAlertFields, kOpenInterestAlertLayout> {
public:
    static constexpr size_t kSize = 23;
};

struct PriceAlertFields {
    char m_Symbol[13]{};
    char m_OrderId[19]{};
    int32_t m_Price = 0;
    int32_t m_RefPrice = 0;
    char m_Pvoliation = 0;
};
inline constexpr FieldDesc kPriceAlertFields[] = {
    Text<&PriceAlertFields::m_Symbol>("m_Symbol"),
    Text<&PriceAlertFields::m_OrderId>("m_OrderId"),
    Long<&PriceAlertFields::m_Price>("m_Price"),
    Long<&PriceAlertFields::m_RefPrice>("m_RefPrice"),
    Char<&PriceAlertFields::m_Pvoliation>("m_Pvoliation"),
};
inline constexpr MessageLayout kPriceAlertLayout{"TPriceAlert", kPriceAlertFields};
class TPriceAlert final : public MessageOf<PriceAlertFields, kPriceAlertLayout> {
public:
    static constexpr size_t kSize = 39;
};

struct FNOMarginAlertFields {
    char m_ClientID[13]{};
    int64_t m_CreditGiven = 0;
    int64_t m_TotalMargin = 0;
    int64_t m_MarginOutOfCredit = 0;
    char m_Timestamp[27]{};
};
inline constexpr FieldDesc kFNOMarginAlertFields[] = {
    Text<&FNOMarginAlertFields::m_ClientID>("m_ClientID"),
    NoDump(Int64<&FNOMarginAlertFields::m_CreditGiven>("m_CreditGiven")),
    NoDump(Int64<&FNOMarginAlertFields::m_TotalMargin>("m_TotalMargin")),
    NoDump(Int64<&FNOMarginAlertFields::m_MarginOutOfCredit>("m_MarginOutOfCredit")),
    Text<&FNOMarginAlertFields::m_Timestamp>("m_Timestamp"),
};
inline constexpr MessageLayout kFNOMarginAlertLayout{"TFNOMarginAlert", kFNOMarginAlertFields};
class TFNOMarginAlert final : public MessageOf<FNOMarginAlertFields, kFNOMarginAlertLayout> {
public:
    static constexpr size_t kSize = 62;
};

struct AdapterAlertFields {
    int32_t m_DealerID = 0;
    char m_BrokerID[6]{};
    char m_ExchangeID[5]{};
    char m_Product[9]{};
    char m_CStatus = 0;
    char m_Timestamp[27]{};
};
inline constexpr FieldDesc kAdapterAlertFields[] = {
    Long<&AdapterAlertFields::m_DealerID>("m_DealerID"),
    Text<&AdapterAlertFields::m_BrokerID>("m_BrokerID"),
    Text<&AdapterAlertFields::m_ExchangeID>("m_ExchangeID"),
    Text<&AdapterAlertFields::m_Product>("m_Product"),
    Char<&AdapterAlertFields::m_CStatus>("m_CStatus"),
    Text<&AdapterAlertFields::m_Timestamp>("m_Timestamp"),
};
inline constexpr MessageLayout kAdapterAlertLayout{"TAdapterAlert", kAdapterAlertFields};
class TAdapterAlert final : public MessageOf<AdapterAlertFields, kAdapterAlertLayout> {
public:
    static constexpr size_t kSize = 48;
};

// Whether an alert body of a kind holds the kind's whole layout: a stock alert its header and
// the records it counts (a negative count holds none). Kinds without a body (0, 8 and any
// other) hold it always. Where the body's length is lost on the way (a record padded to a
// fixed size), whoever still knows it asks here.
bool BodyHoldsLayout(int32_t kind, ConstBytes body);

}  // namespace pelk::common::risk
