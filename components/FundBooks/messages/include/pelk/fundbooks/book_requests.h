#pragma once
// The questions FundBooks puts to the servers ("IPOQRYRQ"): the book query request, the reply's
// one-character query-type head, the three systematic plan requests and the short-form order
// rejection. pelksim reads and writes the same classes.
//
// Reads are bounded: a body shorter than the message, a name longer than 100 characters or a
// leg count running past the bytes fails the read (-1) and leaves the message as it was. A pack
// that does not fit the caller's room writes nothing and returns 0.

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string_view>

#include "pelk/common/code_tables.h"
#include "pelk/common/fund_parts.h"
#include "pelk/common/message.h"

namespace pelk::fundbooks {

using common::ConstBytes;
using common::MutableBytes;
using common::TReqLegRecord;
using common::TVarString;

// The book's own exchange table: "Rix" at 7 and nothing above; the first three characters
// decide and no match gives 7.
inline constexpr std::string_view kBookExchangeRows[] = {"NSE", "BSE", "MCX", "NCD",
                                                         "MCD", " ",   " ",   "Rix"};
inline constexpr common::CodeTable kBookExchange{kBookExchangeRows, 8, 7, 3};
inline constexpr common::CodeDecoder ExDestinationFromCode{kBookExchange};
inline constexpr common::CodeEncoder ExchangeToCode{kBookExchange};
// The exchange index that asks for every exchange; it travels as "ALL".
inline constexpr int32_t kAllExchanges = 5;

// The message engine's Dump, except that a counted text prints its label alone.
void DumpBookFields(const common::MessageLayout& layout, const void* fields, std::ostream& out);

// Query kinds of the fund query-type table.
enum FundQueryKind : int32_t {
    kDetailKind = 0,
    kSummaryKind = 1,
    kHoldingsKind = 2,
    kHoldingTxnKind = 3,
    kBidHistoryKind = 4,
    kPurchaseHoldingsKind = 5,
    kOtherHoldingsKind = 6,
    kSipBookKind = 13,
    kSummaryAltKind = 14,
    kSystematicCancelKind = 15,
    kStpBookKind = 16,
    kSwpBookKind = 17,
    kOrderHistoryKind = 18,
};

// A name held as the two members of a counted text, handed out as a TVarString. The reply
// classes declare their names with it too.
#define PELK_BOOK_NAME(Name)                                          \
    int16_t m_##Name##Length = 0;                                     \
    char m_##Name[common::kVarStringCapacity + 1]{};                  \
    TVarString Get##Name() const {                                    \
        TVarString v;                                                 \
        v.SetValue(common::GetText(m_##Name));                        \
        v.SetLength(m_##Name##Length);                                \
        return v;                                                     \
    }                                                                 \
    void Set##Name(const TVarString& v) {                             \
        common::SetText(m_##Name, v.GetValue());                      \
        m_##Name##Length = static_cast<int16_t>(v.GetValue().size()); \
    }

// The fields from the description flag to the zero-holding flag, shared by the book query
// request and the systematic transaction request.
#define PELK_BOOK_QUERY_FIELDS                       \
    PELK_FUND_VALUE(char, DescriptionFlag, 0)        \
    PELK_FUND_TEXT(OrderCode, 18)                    \
    PELK_FUND_TEXT(UserCode, 12)                     \
    PELK_FUND_VALUE(int32_t, CIFCode, -1)            \
    PELK_FUND_TEXT(PelkUniqueSymbol, 10)             \
    PELK_BOOK_NAME(IssueName)                        \
    PELK_BOOK_NAME(SchemeName)                       \
    PELK_FUND_VALUE(int32_t, StartDate, 0)           \
    PELK_FUND_VALUE(int32_t, EndDate, 0)             \
    PELK_FUND_VALUE(int32_t, IPOStatus, -1)          \
    PELK_FUND_TEXT(DPID, 8)                          \
    PELK_FUND_TEXT(DPAccountNo, 16)                  \
    PELK_FUND_VALUE(int32_t, MkiNo, 0)               \
    PELK_FUND_VALUE(int32_t, LastTransactionDate, 0) \
    PELK_FUND_VALUE(int64_t, LastTxnTime, 0)         \
    PELK_FUND_TEXT(ExchangeRefNo, 20)                \
    PELK_FUND_VALUE(int32_t, IpoMfModel, -1)         \
    PELK_FUND_VALUE(int32_t, ClientType, -1)         \
    PELK_FUND_VALUE(char, ZeroHoldFlag, 0)

struct OrderLookupRequestFields {
    PELK_FUND_VALUE(int32_t, IPOQueryType, -1)
    PELK_BOOK_QUERY_FIELDS
    PELK_FUND_VALUE(int32_t, ExDestination, -1)
    PELK_FUND_VALUE(int32_t, DelMode, -1)
};
extern const common::MessageLayout kOrderLookupRequestLayout;

// 126 bytes plus the two names. The exchange goes out as "ALL" for index 5 and when never set;
// a delivery mode never set goes out as a blank.
class TOrderLookupRequest final
    : public common::MessageOf<OrderLookupRequestFields, kOrderLookupRequestLayout> {
public:
    int Pack(MutableBytes out) const override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    int PackInPlace(MutableBytes out) const { return Pack(out); }
    void Dump(std::ostream& out) const override;
};

struct QueryTypeFields {
    PELK_FUND_VALUE(int32_t, AcctQueryType, -1)
};
extern const common::MessageLayout kQueryTypeLayout;
class TQueryType final : public common::MessageOf<QueryTypeFields, kQueryTypeLayout> {};

struct SystmaticDetailRequestFields {
    PELK_FUND_VALUE(int32_t, SysQueryType, -1)
    PELK_FUND_TEXT(UserName, 12)
    PELK_FUND_TEXT(CIFCode, 2)
    PELK_FUND_TEXT(PelkOrderID, 18)
    PELK_FUND_VALUE(int32_t, StartDate, 0)
    PELK_FUND_VALUE(int32_t, EndDate, 0)
    PELK_FUND_VALUE(int32_t, TxnDate, 0)
    PELK_FUND_VALUE(int64_t, TxnTime, 0)
};
extern const common::MessageLayout kSystmaticDetailRequestLayout;
// 53 bytes.
class TSystmaticDetailRequest final
    : public common::MessageOf<SystmaticDetailRequestFields, kSystmaticDetailRequestLayout> {};

struct SystmaticCancelRequestFields {
    PELK_FUND_VALUE(int32_t, SysQueryType, -1)
    PELK_FUND_TEXT(UserName, 12)
    PELK_FUND_TEXT(CIFCode, 2)
    PELK_FUND_TEXT(OrderCode, 18)
};
extern const common::MessageLayout kSystmaticCancelRequestLayout;
// 33 bytes; the query type is a code of the fund query-type table.
class TSystmaticCancelRequest final
    : public common::MessageOf<SystmaticCancelRequestFields, kSystmaticCancelRequestLayout> {};

struct SystmaticTxnRequestFields {
    PELK_FUND_VALUE(int32_t, SysQueryType, -1)
    PELK_BOOK_QUERY_FIELDS
};
extern const common::MessageLayout kSystmaticTxnRequestLayout;
// The book query request up to the zero-holding flag: 121 bytes plus the two names.
class TSystmaticTxnRequest final
    : public common::MessageOf<SystmaticTxnRequestFields, kSystmaticTxnRequestLayout> {
public:
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    int PackInPlace(MutableBytes out) const { return Pack(out); }
    void Dump(std::ostream& out) const override;
};

struct MFOrderRejectFields {
    PELK_FUND_VALUE(char, AllFileds, 0)
    PELK_FUND_TEXT(CIFCode, 3)
    PELK_FUND_VALUE(int32_t, Action, -1)
    PELK_FUND_TEXT(OrderCode, 18)
    PELK_FUND_VALUE(int64_t, ReferenceNumber, 0)
    PELK_FUND_TEXT(ClientName, 20)
    PELK_FUND_TEXT(InVestorStatus, 4)
    PELK_FUND_TEXT(DPID, 8)
    PELK_FUND_TEXT(DPAccountNo, 16)
    PELK_FUND_VALUE(int16_t, NoOfLegs, 0)
    PELK_FUND_TEXT(RejectRemarks, 100)
    PELK_FUND_VALUE(int32_t, ExchangeID, -1)
};
extern const common::MessageLayout kMFOrderRejectHeadLayout;
extern const common::MessageLayout kMFOrderRejectTailLayout;
extern const common::MessageLayout kMFOrderRejectDumpLayout;

// 185 bytes and 12 for each leg. It holds one leg record: packing writes it NoOfLegs times,
// unpacking keeps the last one read.
class TMFOrderReject final : public common::TBaseMessage, public MFOrderRejectFields {
public:
    TMFOrderReject() = default;
    TMFOrderReject(const TMFOrderReject&) = default;
    // Every field but the leg record.
    TMFOrderReject& operator=(const TMFOrderReject& other);

    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
    size_t PackedSize() const;

    TReqLegRecord GetLegRecord() const { return leg_; }
    void SetLegRecord(const TReqLegRecord& leg) { leg_ = leg; }

private:
    TReqLegRecord leg_;
};

}  // namespace pelk::fundbooks
