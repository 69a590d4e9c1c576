#pragma once
// The order book reply: one block of the fund order book or the IPO application book, a short
// head and a counted run of order records. Reads are bounded as in book_requests.h.

#include "pelk/common/list_message.h"
#include "pelk/fundbooks/book_requests.h"

namespace pelk::fundbooks {

struct OrderRecordFields {
    PELK_FUND_TEXT(PelkUniqueSymbol, 10)
    PELK_BOOK_NAME(BidderCategory)
    PELK_BOOK_NAME(SchemeName)
    PELK_FUND_TEXT(SwitchUniqueSymbol, 10)
    PELK_BOOK_NAME(SwitchSchemeName)
    PELK_FUND_VALUE(int64_t, Units, 0)
    PELK_FUND_VALUE(int64_t, SecondValue, 0)
    PELK_FUND_TEXT(PelkOrderNo, 18)
    PELK_FUND_TEXT(ClientID, 12)
    PELK_FUND_TEXT(Symbol, 12)
    PELK_FUND_TEXT(Series, 2)
    PELK_FUND_TEXT(Exchange, 4)
    PELK_FUND_TEXT(AppNoPrefix, 2)
    PELK_FUND_VALUE(int64_t, AppNo, 0)
    PELK_FUND_VALUE(int64_t, Amount, 0)
    PELK_FUND_TEXT(DPID, 8)
    PELK_FUND_TEXT(DPAccountNo, 16)
    PELK_FUND_VALUE(int32_t, TxnType, -1)
    PELK_FUND_VALUE(int32_t, BidTypeorDividentReinvestFlag, -1)
    PELK_FUND_TEXT(BidderType, 3)
    PELK_FUND_VALUE(int32_t, PaymentMode, -1)
    PELK_FUND_TEXT(InvestorTaxStatus, 4)
    PELK_FUND_VALUE(int32_t, Status, -1)
    PELK_FUND_VALUE(int32_t, LastTxnDate, 0)
    PELK_FUND_VALUE(int64_t, LastTxnTime, 0)
    PELK_FUND_VALUE(int32_t, BidPrice, 0)
    PELK_FUND_VALUE(int64_t, BidQty, 0)
    PELK_FUND_TEXT(RejectRemarks, 100)
    PELK_FUND_VALUE(char, ExtraFlag, 0)
    PELK_FUND_VALUE(int32_t, OrderMode, -1)
    PELK_FUND_TEXT(SenderUser, 12)
    PELK_FUND_TEXT(FolioNo, 15)
    PELK_FUND_VALUE(char, PartPaymentFlag, 0)
    PELK_FUND_VALUE(int64_t, PartPaymentAmount, 0)
    PELK_FUND_VALUE(int64_t, AllotedQty, 0)
    PELK_FUND_VALUE(int32_t, DeliveryMode, -1)
    PELK_FUND_VALUE(int32_t, OrderDate, 0)
    PELK_FUND_TEXT(ExchangeRefNo, 20)
    PELK_FUND_TEXT(RTGSCode, 16)
};
extern const common::MessageLayout kOrderRecordLayout;
// 354 bytes and the three names.
class TOrderRecord final : public common::InPlaceMessageOf<OrderRecordFields, kOrderRecordLayout> {
};

struct OrderLookupSummaryResponseFields {
    PELK_FUND_VALUE(int32_t, QueryType, -1)
    PELK_FUND_VALUE(int32_t, CIFCode, 9)
    PELK_FUND_VALUE(char, DescriptionFlag, 0)
    PELK_FUND_VALUE(char, EndOfBlock, 0)  // 'N': another block follows
    PELK_FUND_VALUE(int16_t, NoOfRecords, 0)
};
extern const common::MessageLayout kOrderLookupSummaryResponseLayout;
inline constexpr std::string_view kOrderRecordsLabel = "m_OrderRecords";
// 8 bytes of head, then the records; a count at or below 0 reads none.
class TOrderLookupSummaryResponse final
    : public common::ListMessage<common::InPlaceMessageOf<OrderLookupSummaryResponseFields,
                                                          kOrderLookupSummaryResponseLayout>,
                                 TOrderRecord, &OrderLookupSummaryResponseFields::m_NoOfRecords,
                                 common::PackEntries::Held, true, 100, &kOrderRecordsLabel> {};

struct BidDetRecFields {
    PELK_FUND_VALUE(int32_t, Price, 0)
    PELK_FUND_VALUE(int64_t, BidQty, 0)
    PELK_FUND_TEXT(BidStatus, 2)
    PELK_FUND_TEXT(RejectRemarks, 100)
    PELK_FUND_TEXT(UserCode, 12)
    PELK_FUND_VALUE(int32_t, Date, 0)
    PELK_FUND_VALUE(int64_t, Time, 0)
};
extern const common::MessageLayout kBidDetRecLayout;
// One bid event of an IPO application: 138 bytes.
class TBidDetRec final : public common::InPlaceMessageOf<BidDetRecFields, kBidDetRecLayout> {};

struct BidHistoryResFields {
    PELK_FUND_VALUE(int32_t, QueryType, -1)
    PELK_FUND_TEXT(CIFCode, 3)
    PELK_FUND_TEXT(OrderId, 20)
    PELK_FUND_VALUE(int16_t, Count, 0)
};
extern const common::MessageLayout kBidHistoryResLayout;
// The bid history of one IPO application: 26 bytes and 138 for each bid event.
class TBidHistoryRes final
    : public common::ListMessage<
          common::InPlaceMessageOf<BidHistoryResFields, kBidHistoryResLayout>, TBidDetRec,
          &BidHistoryResFields::m_Count, common::PackEntries::Held, false, 16> {};

}  // namespace pelk::fundbooks
