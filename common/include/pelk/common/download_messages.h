#pragma once
// The start-of-day download blocks and their records:
//   TDownLoadResponse     "ORBDLDRP", "TRDDLDRP", "PRNEWDRP": 4-byte header, then the records
//   TPrivateNews          one news item: record form 16 + n bytes, fixed form 1039 bytes
//   TAlertDownloadRequest "ALTDLDRQ", 12 bytes
//   TAlertDownloadResponse, TAlertDownloadResponse_Rec  "ALTDLDRP": 15-byte header, records of
//                         15 + n bytes
//   TConvertToDeliveryQueryQ "CTODDWNQ", 41 bytes
//   TCTDRecord, Tconverttodeliveryresponse "CTODDWNP": 3-byte header, 61-byte records
//
// Every reader is bounded: a count that runs past the bytes, a negative or over-long text length
// fails the whole read (-1), and the object keeps what it held. The variable blocks also pack,
// so the simulator answers with the same classes.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "pelk/common/code_tables.h"
#include "pelk/common/download_records.h"
#include "pelk/common/message.h"

namespace pelk::common {

// ---- News ---------------------------------------------------------------------------------

inline constexpr int32_t kNewsTextMax = 1023;
inline constexpr size_t kPrivateNewsFixedSize = 1039;

class TPrivateNews final : public TBaseMessage {
public:
    // The fixed form: 1039 bytes.
    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    // The record form of a download block: 16 + m_MsgLength bytes; a length outside 0..1023
    // fails.
    int UnpackInPlace(ConstBytes in, int* offset) override;
    // Writes the record form; 0 when it does not fit or the length is outside 0..1023.
    int PackRecord(MutableBytes out) const;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;

    int32_t GetMsgLength() const { return m_MsgLength; }
    void SetMsgLength(int32_t v) { m_MsgLength = v; }
    int32_t GetLmDate() const { return m_LmDate; }
    void SetLmDate(int32_t v) { m_LmDate = v; }
    int64_t GetLmTime() const { return m_LmTime; }
    void SetLmTime(int64_t v) { m_LmTime = v; }
    // The m_MsgLength characters of the text (clamped to the field).
    std::string_view GetISerialMessage() const;
    // Copies m_MsgLength characters (at most the field's) and leaves the rest as it was.
    void SetISerialMessage(std::string_view text);

    int32_t m_MsgLength = 0;
    int32_t m_LmDate = 0;
    int64_t m_LmTime = 0;
    char m_ISerialMessage[1024]{};
};

// ---- Download block -----------------------------------------------------------------------

inline constexpr int32_t kQueryOrders = 0;
inline constexpr int32_t kQueryTrades = 1;
inline constexpr int32_t kQueryNews = 2;

class TDownLoadResponse final : public TBaseMessage {
public:
    TDownLoadResponse();
    TDownLoadResponse(const TDownLoadResponse&) = delete;
    // Copies the three header fields only; both objects keep their own records.
    TDownLoadResponse& operator=(const TDownLoadResponse& other);
    ~TDownLoadResponse() override = default;

    // The header and the records of the list the query type selects (news in record form).
    int Pack(MutableBytes out) const override;
    // Both read the header and its records and append them to the query type's list. A block
    // that does not hold its announced records fails whole: nothing is appended.
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;

    int32_t GetQueryType() const { return m_QueryType; }
    void SetQueryType(int32_t v) { m_QueryType = v; }
    char GetEndOfBlock() const { return m_EndOfBlock; }
    void SetEndOfBlock(char v) { m_EndOfBlock = v; }
    int16_t GetNoOfRecords() const { return m_NoOfRecords; }
    void SetNoOfRecords(int16_t v) { m_NoOfRecords = v; }

    TDownLoadOrderResponse* GetOrderRec(int16_t index) const;
    TDownloadTradeResponse* GetTradeRec(int16_t index) const;
    TPrivateNews* GetNewsRec(int16_t index) const;
    void AddOrderRec(std::unique_ptr<TDownLoadOrderResponse> rec);
    void AddTradeRec(std::unique_ptr<TDownloadTradeResponse> rec);
    void AddNewsRec(std::unique_ptr<TPrivateNews> rec);
    void DeleteOrderRecs() { m_OrderRecs.clear(); }
    void DeleteTradeRecs() { m_TradeRecs.clear(); }
    void DeleteNewsRecs() { m_NewsRecs.clear(); }
    size_t OrderCount() const { return m_OrderRecs.size(); }
    size_t TradeCount() const { return m_TradeRecs.size(); }
    size_t NewsCount() const { return m_NewsRecs.size(); }

    int32_t m_QueryType = -1;
    char m_EndOfBlock = 0;
    int16_t m_NoOfRecords = 0;

private:
    std::vector<std::unique_ptr<TDownLoadOrderResponse>> m_OrderRecs;
    std::vector<std::unique_ptr<TDownloadTradeResponse>> m_TradeRecs;
    std::vector<std::unique_ptr<TPrivateNews>> m_NewsRecs;
};

// ---- Alerts -------------------------------------------------------------------------------

struct AlertDownloadRequestFields {
    int32_t m_Date = 0;
    int64_t m_EightByteValue = 0;

    int32_t GetDate() const { return m_Date; }
    void SetDate(int32_t v) { m_Date = v; }
    int64_t GetEightByteValue() const { return m_EightByteValue; }
    void SetEightByteValue(int64_t v) { m_EightByteValue = v; }
};
inline constexpr FieldDesc kAlertDownloadRequestFields[] = {
    Long<&AlertDownloadRequestFields::m_Date>("m_Date"),
    NoDump(Int64<&AlertDownloadRequestFields::m_EightByteValue>("m_EightByteValue")),
};
inline constexpr MessageLayout kAlertDownloadRequestLayout{
    "TAlertDownloadRequest", kAlertDownloadRequestFields, {}, "Alert DownLoadRequest"};
class TAlertDownloadRequest final
    : public MessageOf<AlertDownloadRequestFields, kAlertDownloadRequestLayout> {};

inline constexpr int16_t kAlertTextMax = 1023;

struct AlertDownloadFields {
    char m_ClientID[13]{};
    char m_End_Block = 0;
    int16_t m_NoofRecords = 0;
    int32_t m_AlertType = -1;
    int32_t m_AlertDate = 0;
    int64_t m_EightByteValue = 0;
    int16_t m_MsgLength = 0;
    char m_Msg[1024]{};

    std::string_view GetClientID() const { return GetText(m_ClientID); }
    void SetClientID(std::string_view v) { SetText(m_ClientID, v); }
    char GetEnd_Block() const { return m_End_Block; }
    void SetEnd_Block(char v) { m_End_Block = v; }
    int16_t GetNoofRecords() const { return m_NoofRecords; }
    void SetNoofRecords(int16_t v) { m_NoofRecords = v; }
    int32_t GetAlertType() const { return m_AlertType; }
    void SetAlertType(int32_t v) { m_AlertType = v; }
    int32_t GetAlertDate() const { return m_AlertDate; }
    void SetAlertDate(int32_t v) { m_AlertDate = v; }
    int64_t GetEightByteValue() const { return m_EightByteValue; }
    void SetEightByteValue(int64_t v) { m_EightByteValue = v; }
    int16_t GetMsgLength() const { return m_MsgLength; }
    void SetMsgLength(int16_t v) { m_MsgLength = v; }
    // The m_MsgLength bytes of the message (clamped to the field).
    std::string_view GetMsg() const;
    // Copies m_MsgLength bytes (at most the field's), so SetMsgLength comes first.
    void SetMsg(std::string_view bytes);
};
void DumpAlertDownload(const AlertDownloadFields& f, std::ostream& out);

inline constexpr FieldDesc kAlertDownloadHeaderFields[] = {
    Text<&AlertDownloadFields::m_ClientID>("m_ClientID"),
    Char<&AlertDownloadFields::m_End_Block>("m_End_Block"),
    Short<&AlertDownloadFields::m_NoofRecords>("m_NoofRecords"),
};
inline constexpr MessageLayout kAlertDownloadHeaderLayout{"TAlertDownloadResponse",
                                                          kAlertDownloadHeaderFields};
inline constexpr size_t kAlertHeaderSize = 15;
inline constexpr size_t kAlertRecordHead = 15;
inline constexpr size_t kAlertRecordLongForm = 1053;

// The block header (15 bytes).
class TAlertDownloadResponse final
    : public MessageOf<AlertDownloadFields, kAlertDownloadHeaderLayout> {
public:
    void Dump(std::ostream& out) const override { DumpAlertDownload(*this, out); }
    int UnpackAt(ConstBytes in, int* offset) { return Unpack(in, offset); }
};

// One alert record: 15 + m_MsgLength bytes; a length outside 0..1023 fails the read.
class TAlertDownloadResponse_Rec final : public TBaseMessage, public AlertDownloadFields {
public:
    // The long form of 1053 bytes: the header fields, the record fields, 1023 bytes of text.
    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackAt(ConstBytes in, int* offset) { return Unpack(in, offset); }
    // The record form a block carries; 0 when it does not fit or the length is out of range.
    int PackRecord(MutableBytes out) const;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override { DumpAlertDownload(*this, out); }
};

// ---- Convert to delivery ------------------------------------------------------------------

// The conversion's status as the download carries it: 3-byte slots, "AC" is 5; not found 7.
inline constexpr std::string_view kConversionStatusRows[] = {"1",  "2",  "3",  " ",
                                                             "AK", "AC", "RJ", " "};
inline constexpr CodeTable kConversionStatus{kConversionStatusRows, 8, 7};
inline constexpr CodeDecoder ConversionStatusFromCode{kConversionStatus};
inline constexpr CodeEncoder ConversionStatusToCode{kConversionStatus};

struct ConvertToDeliveryQueryFields {
    char m_Symbol[13]{};
    int32_t m_Product = -1;
    int32_t m_CIFCode = -1;
    int32_t m_ExchangeId = -1;
    int32_t m_TransactDate = 0;
    int32_t m_StartDate = 0;
    int32_t m_EndDate = 0;
    int64_t m_RequestStamp = 0;

    std::string_view GetSymbol() const { return GetText(m_Symbol); }
    void SetSymbol(std::string_view v) { SetText(m_Symbol, v); }
    int32_t GetProduct() const { return m_Product; }
    void SetProduct(int32_t v) { m_Product = v; }
    int32_t GetCIFCode() const { return m_CIFCode; }
    void SetCIFCode(int32_t v) { m_CIFCode = v; }
    int32_t GetExchangeId() const { return m_ExchangeId; }
    void SetExchangeId(int32_t v) { m_ExchangeId = v; }
    int32_t GetTransactDate() const { return m_TransactDate; }
    void SetTransactDate(int32_t v) { m_TransactDate = v; }
    int32_t GetStartDate() const { return m_StartDate; }
    void SetStartDate(int32_t v) { m_StartDate = v; }
    int32_t GetEndDate() const { return m_EndDate; }
    void SetEndDate(int32_t v) { m_EndDate = v; }
    int64_t GetRequestStamp() const { return m_RequestStamp; }
    void SetRequestStamp(int64_t v) { m_RequestStamp = v; }
};
inline constexpr FieldDesc kConvertToDeliveryQueryFields[] = {
    Text<&ConvertToDeliveryQueryFields::m_Symbol>("m_Symbol"),
    Labelled(Code<&ConvertToDeliveryQueryFields::m_Product>(kProduct, 2, "m_Product"),
             " m_Product-"),
    Labelled(Code<&ConvertToDeliveryQueryFields::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
             " m_CIFCode-"),
    Code<&ConvertToDeliveryQueryFields::m_ExchangeId>(kExchange3, 4, "m_ExchangeId"),
    Long<&ConvertToDeliveryQueryFields::m_TransactDate>("m_TransactDate"),
    Int64<&ConvertToDeliveryQueryFields::m_RequestStamp>("m_RequestStamp"),
    Labelled(Long<&ConvertToDeliveryQueryFields::m_StartDate>("m_StartDate"), " m_StartDate-"),
    Labelled(Long<&ConvertToDeliveryQueryFields::m_EndDate>("m_EndDate"), " m_EndDate-"),
};
inline constexpr uint8_t kConvertToDeliveryQueryDump[] = {0, 1, 2, 6, 7, 4};
inline constexpr MessageLayout kConvertToDeliveryQueryLayout{
    "TConvertToDeliveryQueryQ", kConvertToDeliveryQueryFields, kConvertToDeliveryQueryDump};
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
    int64_t m_RequestStamp = 0;
    char m_UserCode[13]{};
    int32_t m_Product = -1;

    std::string_view GetSymbol() const { return GetText(m_Symbol); }
    void SetSymbol(std::string_view v) { SetText(m_Symbol, v); }
    int32_t GetExDestination() const { return m_ExDestination; }
    void SetExDestination(int32_t v) { m_ExDestination = v; }
    int32_t GetBuySell() const { return m_BuySell; }
    void SetBuySell(int32_t v) { m_BuySell = v; }
    int32_t GetConvertQty() const { return m_ConvertQty; }
    void SetConvertQty(int32_t v) { m_ConvertQty = v; }
    int32_t GetTradeDate() const { return m_TradeDate; }
    void SetTradeDate(int32_t v) { m_TradeDate = v; }
    int32_t GetStatus() const { return m_Status; }
    void SetStatus(int32_t v) { m_Status = v; }
    int32_t GetSettlementNO() const { return m_SettlementNO; }
    void SetSettlementNO(int32_t v) { m_SettlementNO = v; }
    int32_t GetRespcode() const { return m_Respcode; }
    void SetRespcode(int32_t v) { m_Respcode = v; }
    int32_t GetTransactDate() const { return m_TransactDate; }
    void SetTransactDate(int32_t v) { m_TransactDate = v; }
    int64_t GetRequestStamp() const { return m_RequestStamp; }
    void SetRequestStamp(int64_t v) { m_RequestStamp = v; }
    std::string_view GetUserCode() const { return GetText(m_UserCode); }
    void SetUserCode(std::string_view v) { SetText(m_UserCode, v); }
    int32_t GetProduct() const { return m_Product; }
    void SetProduct(int32_t v) { m_Product = v; }
};
inline constexpr FieldDesc kCTDRecordFields[] = {
    Text<&CTDRecordFields::m_Symbol>("m_Symbol"),
    Labelled(Code<&CTDRecordFields::m_ExDestination>(kExchange3, 4, "m_ExDestination"),
             " m_ExDestination-"),
    CodeChar<&CTDRecordFields::m_BuySell>(kOrderVerb, "m_BuySell"),
    Long<&CTDRecordFields::m_ConvertQty>("m_ConvertQty"),
    Long<&CTDRecordFields::m_TradeDate>("m_TradeDate"),
    Code<&CTDRecordFields::m_Status>(kConversionStatus, 2, "m_Status"),
    Long<&CTDRecordFields::m_SettlementNO>("m_SettlementNO"),
    Long<&CTDRecordFields::m_Respcode>("m_Respcode"),
    Long<&CTDRecordFields::m_TransactDate>("m_TransactDate"),
    NoDump(Int64<&CTDRecordFields::m_RequestStamp>("m_RequestStamp")),
    Labelled(Text<&CTDRecordFields::m_UserCode>("m_UserCode"), " m_UserCode- "),
    Code<&CTDRecordFields::m_Product>(kProduct, 2, "m_Product"),
};
inline constexpr MessageLayout kCTDRecordLayout{"TCTDRecord", kCTDRecordFields};
inline constexpr size_t kCTDRecordSize = 61;
class TCTDRecord final : public MessageOf<CTDRecordFields, kCTDRecordLayout> {};

class Tconverttodeliveryresponse final : public TBaseMessage {
public:
    Tconverttodeliveryresponse();
    Tconverttodeliveryresponse(const Tconverttodeliveryresponse&) = delete;
    Tconverttodeliveryresponse& operator=(const Tconverttodeliveryresponse&) = delete;

    // The header with m_NoOfRecords as set, then every record of the list.
    int Pack(MutableBytes out) const override;
    // Appends the announced records; a block that does not hold them fails whole.
    int Unpack(ConstBytes in, int* offset) override;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;

    char GetEndOfBlock() const { return m_EndOfBlock; }
    void SetEndOfBlock(char v) { m_EndOfBlock = v; }
    int16_t GetNoOfRecords() const { return m_NoOfRecords; }
    void SetNoOfRecords(int16_t v) { m_NoOfRecords = v; }
    TCTDRecord* GetRecord(int16_t index) const;
    TCTDRecord* GetLastRecord() const;
    void AddRecord(std::unique_ptr<TCTDRecord> record);
    void ClearRecords() { m_CtdcsQueryRecords.clear(); }
    size_t RecordCount() const { return m_CtdcsQueryRecords.size(); }

    char m_EndOfBlock = 0;
    int16_t m_NoOfRecords = 0;

private:
    std::vector<std::unique_ptr<TCTDRecord>> m_CtdcsQueryRecords;
};

}  // namespace pelk::common
