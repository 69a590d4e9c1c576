#pragma once
// One cached derivative order, the messages that insert or change orders, and what each message
// carries, by field.

#include <cstdint>
#include <string>
#include <string_view>

#include "pelk/records/deriv_orders.h"
#include "pelk/records/downloads.h"
#include "pelk/records/orders.h"

namespace derivorderbook {

// The fields of an order, as the update rules name them.
enum Field : uint32_t {
    kOrderRef = 1u << 0,
    kExchangeOrderNo = 1u << 1,
    kClientOrderRef = 1u << 2,
    kClientId = 1u << 3,
    kLegs = 1u << 4,
    kUniqueSymbol = 1u << 5,
    kProduct = 1u << 6,
    kExchange = 1u << 7,
    kSegment = 1u << 8,
    kOrderType = 1u << 9,
    kSide = 1u << 10,
    kPrice = 1u << 11,
    kTriggerPrice = 1u << 12,
    kAvgPrice = 1u << 13,
    kPercentage = 1u << 14,
    kTotalQty = 1u << 15,
    kPendingQty = 1u << 16,
    kExecutedQty = 1u << 17,
    kDisclosedQty = 1u << 18,
    kMinQty = 1u << 19,
    kFillType = 1u << 20,
    kValidityDate = 1u << 21,
    kStatus = 1u << 22,
    kSubStatus = 1u << 23,
    kLastChangeDate = 1u << 24,
    kTimeStamp = 1u << 25,
    kExchangeDate = 1u << 26,
    kExchangeTime = 1u << 27,
    kRejectCode = 1u << 28,
    kRank = 1u << 29,
    kSettlor = 1u << 30,
    kBrokerType = 1u << 31,
};
using FieldSet = uint32_t;
inline constexpr FieldSet kAllFields = ~FieldSet{0};

// Text widths of an order, without the terminator.
inline constexpr size_t kOrderRefWidth = 18;
inline constexpr size_t kExchangeOrderNoWidth = 30;
inline constexpr size_t kClientOrderRefWidth = 20;
inline constexpr size_t kClientIdWidth = 12;
inline constexpr size_t kUniqueSymbolWidth = 15;
inline constexpr size_t kSettlorWidth = 13;

// Status indexes of the shared order status table that the rules set.
inline constexpr int32_t kStatusNone = 11;
inline constexpr int32_t kStatusOwnershipChanged = 12;

struct DerivOrder {
    std::string orderRef;  // blanks removed; the key
    std::string exchangeOrderNo;
    std::string clientOrderRef;
    std::string clientId;
    int16_t legNo = 0;
    int16_t orderLegNo = 0;
    std::string uniqueSymbol;
    int32_t product = 0;
    int32_t exchange = 0;
    int32_t segment = 0;  // the cash/margin index
    int32_t orderType = 0;
    int32_t side = 0;
    int32_t price = 0;
    int32_t triggerPrice = 0;
    int32_t avgPrice = 0;
    int32_t percentage = 0;
    int32_t totalQty = 0;
    int32_t pendingQty = 0;
    int32_t executedQty = 0;
    int32_t disclosedQty = 0;
    int32_t minQty = 0;
    int32_t fillType = 0;
    int32_t validityDate = 0;
    int32_t status = 0;
    int32_t subStatus = 0;
    int32_t lastChangeDate = 0;
    int64_t timeStamp = 0;
    int32_t exchangeDate = 0;
    int32_t exchangeTime = 0;
    int32_t rejectCode = 0;
    int16_t rank = 0;  // set only when an order enters from a download or an add notification
    std::string settlor;
    int32_t brokerType = 0;
};

void CopyFields(DerivOrder& to, const DerivOrder& from, FieldSet fields);

enum class OrderMessage {
    Download,          // DRORDCACHE
    Added,             // DRORDADDCHE
    ModifyAccepted,    // DRMODACPCHE
    CancelAccepted,    // DRCANACPCHE
    OwnershipChanged,  // FOCHEOWN
    Rejected,          // DRMODREJCHE, DRCANREJCHE
    Traded,            // DRORDTRDNOTF
    InvestorModify,    // DRINVORMORQ
};

// What a message does to the order of its reference.
struct UpdateRule {
    enum class Test { None, RankNotLower, Transition };
    Test test = Test::None;
    FieldSet copied = 0;         // taken over by a cached order
    bool deliverUpdate = true;   // the changed order goes to the books
    bool addWhenMissing = true;  // an order not cached is added (and goes to the books)
};
UpdateRule RuleOf(OrderMessage message);

// The first `width` characters of the text, without blanks at either end.
std::string TrimmedWithin(std::string_view text, size_t width);

// Orders as each message carries them; the order reference trimmed within 18 characters.
DerivOrder FromDownload(const pelk::records::OrderCacheRec& rec);
DerivOrder FromAdded(const pelk::records::DerivOrderCacheRec& rec);
DerivOrder FromModifyAccepted(const pelk::records::DerivModifyCacheRec& rec);
DerivOrder FromCancelAccepted(const pelk::records::DerivCancelCacheRec& rec);
DerivOrder FromOwnershipChanged(const pelk::records::DerivCancelCacheRec& rec);
DerivOrder FromRejected(const pelk::records::DerivRejectCacheRec& rec);
DerivOrder FromTraded(const pelk::records::DerivTradeCacheRec& rec);
// The symbol text is turned into the unique symbol by the caller's lookup.
DerivOrder FromInvestorOrder(const pelk::records::InvestorOrderRec& rec, std::string uniqueSymbol);

}  // namespace derivorderbook
