// SpreadOrderBook: the day's spread orders, one per order reference, kept current from the
// order caches' messages and the start-of-day download; rows for the spread books, and the
// answer to "is this a spread order" for the order components.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "pelk/common/business_handler.h"
#include "pelk/common/cache_collection.h"
#include "pelk/common/lookups.h"
#include "pelk/common/message.h"
#include "pelk/common/status_transition.h"
#include "pelk/common/strings.h"
#include "pelk/common/trade_book.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/export.h"
#include "pelk/platform/log.h"
#include "pelk/records/caches.h"
#include "pelk/records/deriv_orders.h"
#include "pelk/records/downloads.h"
#include "pelk/records/intake.h"
#include "pelk/records/orders.h"

namespace spreadorderbook {
namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pc::FieldText;

class SpreadOrderBookHandler final : public pc::BusinessHandler {
public:
    static SpreadOrderBookHandler& GetInstance() {
        return pc::HandlerInstance<SpreadOrderBookHandler>();
    }
    int32_t Subscribe() override;
    int32_t UnSubscribe() override { return UnSubscribeAll(); }
    int32_t Initialise() override;
    int32_t UnInitialise() override { return UnSubscribe(); }
};

pc::ScripLookups& Scrip() {
    static pc::ScripLookups lookups;
    return lookups;
}

void Log(std::string_view text) {
    SpreadOrderBookHandler::GetInstance().WriteLog(2, 2, text);
}

struct SpreadOrder {
    std::string OrderNo;
    std::string ExchangeOrderNo;
    std::string ClientId;
    std::string UniqueSymbol;
    std::string BuyLegSymbol;
    std::string SellLegSymbol;
    int32_t ProductType = 0;
    int32_t Exchange = 0;
    int32_t PositionKind = 0;
    int32_t OrderType = 0;
    int32_t Side = 0;
    int32_t Price = 0;
    int32_t StopPrice = 0;
    int32_t AveragePrice = 0;
    int32_t MarketProtection = 0;
    int32_t Quantity = 0;
    int32_t PendingQuantity = 0;
    int32_t ExecutedQuantity = 0;
    int32_t DisclosedQuantity = 0;
    int32_t MinimumQuantity = 0;
    int32_t TimeInForce = 0;
    int32_t ExpiryDate = 0;
    int32_t Status = 0;
    int32_t SubStatus = 0;
    int32_t LastTransDate = 0;
    int64_t LastTransTime = 0;
    int32_t ExchangeDate = 0;
    int32_t ExchangeTime = 0;
    int32_t RejectCode = 0;
    std::string Settlor;
    int32_t Rank = pc::kNoStatusRank;
};

// The codes of the cache topics, each with its merge rule.
enum class Code {
    Download,
    Add,
    Modify,
    Cancel,
    Ownership,
    ModifyReject,
    CancelReject,
    Trade,
    Investor
};

class SpreadOrderFilter final : public pc::CacheFilter<SpreadOrder> {
public:
    int32_t status = 11;
    int32_t exchange = 5;
    int32_t product = 6;
    int32_t positionKind = 3;
    std::string client = "ALL";
    std::string orderRef = "ALL";
    std::string uniqueSymbol = "ALL";

    bool Match(const SpreadOrder& o) const override {
        const std::string_view ref = pc::TrimPad(std::string_view(o.OrderNo).substr(0, 18), ' ');
        return !ref.empty() && (orderRef == "ALL" || orderRef == ref) &&
               (status == 11 || status == o.Status) && (exchange == 5 || exchange == o.Exchange) &&
               (product == 6 || product == o.ProductType) &&
               (positionKind == 3 || positionKind == o.PositionKind) &&
               (uniqueSymbol == "ALL" || uniqueSymbol == pc::FilterText(o.UniqueSymbol)) &&
               (client == "ALL" || client == pc::FilterText(o.ClientId));
    }
};

class SpreadOrderCollection final : public pc::CacheCollection<SpreadOrder> {
protected:
    void SendToUI(const Delivery& d) override;
};

SpreadOrderCollection& Orders() {
    static SpreadOrderCollection orders;
    return orders;
}

void SpreadOrderCollection::SendToUI(const Delivery& d) {
    const SpreadOrder& o = d.row;
    const pc::ScripLookups& scrip = Scrip();
    const std::string exchangeOrder = FieldText(o.ExchangeOrderNo, 20, true);
    const std::string settlor = FieldText(o.Settlor, 12, true);
    const platform::Bstr orderRef(o.OrderNo);
    const platform::Bstr client(o.ClientId);
    const platform::Bstr buyLeg(
        scrip.GetDerivSymbolByProdExch(o.BuyLegSymbol, o.ProductType, o.Exchange));
    const platform::Bstr sellLeg(
        scrip.GetDerivSymbolByProdExch(o.SellLegSymbol, o.ProductType, o.Exchange));
    const platform::Bstr spread(
        scrip.GetDerivSymbolByProdExch(o.UniqueSymbol, o.ProductType, o.Exchange));
    const platform::Bstr exchangeRef(exchangeOrder.empty() ? " " : exchangeOrder);
    const platform::Bstr lastTime(std::to_string(o.LastTransTime));
    const platform::Bstr blanks("  ");
    const platform::Bstr settlorText(settlor.empty() ? " " : settlor);
    const platform::Bstr reserved("");
    rec::SpreadOrderRowRec row{};
    row.Verb = o.Side;
    row.Exchange = o.Exchange;
    row.Quantity = o.Quantity;
    row.PendingQty = o.PendingQuantity;
    row.ExecutedQty = o.ExecutedQuantity;
    row.Price = o.Price;
    row.AvgPrice = o.AveragePrice;
    row.Status = o.Status;
    row.SubStatus = o.SubStatus;
    row.DisclosedQty = o.DisclosedQuantity;
    row.MinQty = o.MinimumQuantity;
    row.StopPrice = o.StopPrice;
    row.MktProtection = o.MarketProtection;
    row.OrderType = o.OrderType;
    row.TimeInForce = o.TimeInForce;
    row.PositionKind = o.PositionKind;
    row.LastTransDate = o.LastTransDate;
    row.DisplayProduct =
        scrip.GetDisplayProductByProdExch(o.UniqueSymbol, o.ProductType, o.Exchange);
    row.ExchangeTime = o.ExchangeTime;
    row.ExchangeDate = o.ExchangeDate;
    row.RejectCode = o.RejectCode;
    row.ExpiryDate = o.ExpiryDate;
    row.OrderRef = orderRef.get();
    row.Client = client.get();
    row.BuyLegSymbol = buyLeg.get();
    row.SellLegSymbol = sellLeg.get();
    row.SpreadSymbol = spread.get();
    row.ExchangeOrderRef = exchangeRef.get();
    row.LastTransTime = lastTime.get();
    row.Blank120 = blanks.get();
    row.Settlor = settlorText.get();
    row.Reserved128 = reserved.get();
    char line[64];
    std::snprintf(line, sizeof line, "Expirydate -- > %ld", static_cast<long>(o.ExpiryDate));
    Log(line);
    Log("SPeard F&O ORDER CACHE SENDS THE DATA TO UI");
    d.callback(d.asker, &row);
    pc::NotifyAsker(d.window, 100);
}

template <size_t N>
std::string Text(const char (&field)[N], size_t width = N - 1) {
    return FieldText(pc::GetText(field), width);
}

// The order reference of a message, with the blanks at both ends of its first `width`
// characters removed.
template <size_t N>
std::string Reference(const char (&field)[N], size_t width) {
    return FieldText(std::string_view(field, strnlen(field, N)).substr(0, width), width, true);
}

void LookUpLegs(SpreadOrder& o) {
    o.BuyLegSymbol = FieldText(
        Scrip().GetSOBUYUniqeSymbolByProdExchstk(o.UniqueSymbol, o.ProductType, o.Exchange), 12);
    o.SellLegSymbol = FieldText(
        Scrip().GetSOSELLUniqeSymbolByProdExchstk(o.UniqueSymbol, o.ProductType, o.Exchange), 12);
}

int32_t LocalDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

SpreadOrder FromDownload(const rec::OrderCacheRec& r) {
    SpreadOrder o;
    o.OrderNo = Reference(r.m_OrderID, 18);
    o.ExchangeOrderNo = Text(r.m_ExchRefNo, 20);
    o.ClientId = Text(r.m_OnbehalfOfUser, 12);
    o.UniqueSymbol = Text(r.m_Symbol, 13);
    o.ProductType = r.m_Product;
    o.Exchange = r.m_ExDestination;
    o.PositionKind = r.m_CashMargin;
    o.OrderType = r.m_OrderType;
    o.Side = r.m_OrderVerb;
    o.Price = r.m_Price;
    o.StopPrice = r.m_StopPx;
    o.MarketProtection = r.m_MktPercentage;
    o.Quantity = r.m_TotalQty;
    o.PendingQuantity = r.m_RemainQty;
    o.ExecutedQuantity = r.m_ExecutedQty;
    o.AveragePrice = r.m_AvgPrice;
    o.DisclosedQuantity = r.m_DispQty;
    o.MinimumQuantity = r.m_MinQty;
    o.TimeInForce = r.m_TimeInForce;
    o.ExpiryDate = r.m_ExpiryDate;
    o.RejectCode = r.m_RejectionCode;
    o.Status = r.m_OrderStatus;
    o.SubStatus = r.m_SubOrderStatus;
    o.ExchangeDate = r.m_ExchLmDate;
    o.ExchangeTime = r.m_ExchLmTime;
    o.LastTransDate = r.m_LastModifiedDate;
    o.LastTransTime = r.m_EightByteValue;
    o.Settlor = Text(r.m_ExtraText, 12);
    o.Rank = pc::StatusRank(o.Status);
    LookUpLegs(o);
    return o;
}

SpreadOrder FromAdd(const rec::DerivOrderCacheRec& r) {
    SpreadOrder o;
    o.OrderNo = Reference(r.m_PelkOrderID, 18);
    o.ExchangeOrderNo = Text(r.m_SecondaryOrderID, 20);
    o.ClientId = Text(r.m_ClientID, 12);
    o.UniqueSymbol = Text(r.m_Symbol, 13);
    o.ProductType = r.m_Product;
    o.Exchange = r.m_ExDestination;
    o.PositionKind = r.m_CashMargin;
    o.OrderType = r.m_OrderType;
    o.Side = r.m_OrderVerb;
    o.Price = r.m_Price;
    o.StopPrice = r.m_StopPx;
    o.MarketProtection = r.m_MktProtection;
    o.Quantity = r.m_OrderQty;
    o.PendingQuantity = r.m_LeavesQty;
    o.ExecutedQuantity = r.m_CumQty;
    o.DisclosedQuantity = r.m_MaxFloor;
    o.MinimumQuantity = r.m_MinQty;
    o.TimeInForce = r.m_TimeInForce;
    o.ExpiryDate = r.m_ExpiryDate;
    o.RejectCode = r.m_RejectCode;
    o.Status = r.m_OrderStatus;
    o.SubStatus = r.m_SubOrderStatus;
    o.ExchangeDate = r.m_ExchgLMDate;
    o.ExchangeTime = r.m_ExchgLMTime;
    o.LastTransDate = r.m_LastTransDate;
    o.LastTransTime = r.m_TimeStamp;
    o.Settlor = Text(r.m_Text12, 12);
    o.Rank = pc::StatusRank(o.Status);
    LookUpLegs(o);
    return o;
}

// The modify and cancel acceptances share their fields up to the status.
template <typename Rec>
SpreadOrder FromAcceptance(const Rec& r) {
    SpreadOrder o;
    o.OrderNo = Reference(r.m_PelkOrderID, 18);
    o.ExchangeOrderNo = Text(r.m_SecondaryOrderID, 20);
    o.ClientId = Text(r.m_ClientID, 12);
    o.UniqueSymbol = Text(r.m_Symbol, 13);
    o.ProductType = r.m_Product;
    o.Exchange = r.m_ExDestination;
    o.PositionKind = r.m_CashMargin;
    o.OrderType = r.m_OrderType;
    o.Side = r.m_OrderVerb;
    o.Price = r.m_Price;
    o.StopPrice = r.m_StopPx;
    o.Quantity = r.m_OrderQty;
    o.PendingQuantity = r.m_LeavesQty;
    o.ExecutedQuantity = r.m_CumQty;
    o.DisclosedQuantity = r.m_MaxFloor;
    o.MinimumQuantity = r.m_MinQty;
    o.TimeInForce = r.m_TimeInForce;
    o.ExpiryDate = r.m_ExpiryDate;
    o.Status = r.m_OrderStatus;
    o.SubStatus = r.m_SubOrderStatus;
    o.ExchangeDate = r.m_ExchgLMDate;
    o.ExchangeTime = r.m_ExchgLMTime;
    o.LastTransDate = r.m_Date;
    o.LastTransTime = r.m_TimeStamp;
    o.Settlor = Text(r.m_Settlor, 12);
    return o;
}

SpreadOrder FromReject(const rec::DerivRejectCacheRec& r, size_t width) {
    SpreadOrder o;
    o.OrderNo = Reference(r.m_PelkOrderID, width);
    o.ExchangeOrderNo = Text(r.m_SecondaryOrderID, 20);
    o.ClientId = Text(r.m_ClientID, 12);
    o.Status = r.m_OrderStatus;
    o.RejectCode = r.m_RejectCode;
    o.LastTransDate = r.m_Date;
    o.LastTransTime = r.m_TimeStamp;
    o.ExchangeDate = r.m_ExchDate;
    o.ExchangeTime = r.m_ExchTime;
    return o;
}

SpreadOrder FromTrade(const rec::DerivTradeCacheRec& r) {
    SpreadOrder o;
    o.OrderNo = Reference(r.m_PelkOrderID, 18);
    o.ProductType = r.m_Product;
    o.Exchange = r.m_ExDestination;
    o.Side = r.m_OrderVerb;
    o.AveragePrice = r.m_AvgTrdPrice;
    o.PendingQuantity = r.m_RemainingQty;
    o.ExecutedQuantity = r.m_TotalTradedToday;
    o.Status = r.m_OrderStatus;
    o.LastTransDate = r.m_LastTransDate;
    o.LastTransTime = r.m_TimeStamp;
    o.ExchangeDate = r.m_ExchLMDate;
    o.ExchangeTime = r.m_ExchLMTime;
    o.ExpiryDate = LocalDate();
    return o;
}

SpreadOrder FromInvestor(const rec::InvestorOrderRec& r) {
    SpreadOrder o;
    o.OrderNo = FieldText(pc::WideToChar(r.rec_OrderRefNo).substr(0, 18), 18, true);
    o.ExchangeOrderNo = FieldText(pc::WideToChar(r.rec_ExchRefNo).substr(0, 12), 12, true);
    o.ClientId = FieldText(pc::WideToChar(r.rec_InvestorId), 12);
    o.ProductType = r.rec_InstrumentType;
    o.Exchange = r.rec_Exchange;
    o.UniqueSymbol = FieldText(Scrip().GetDerivUniqueSymbolByProdExch(pc::WideToChar(r.rec_Symbol),
                                                                      o.ProductType, o.Exchange),
                               13);
    o.PositionKind = r.rec_Product;
    o.OrderType = r.rec_OrderType;
    o.Side = r.rec_BuySell;
    o.Price = r.rec_Price;
    o.StopPrice = r.rec_TriggerPrice;
    o.MarketProtection = r.rec_Percentage;
    o.Quantity = r.rec_TotalQty;
    o.PendingQuantity = r.rec_PendingQty;
    o.ExecutedQuantity = r.rec_ExecutedQty;
    o.DisclosedQuantity = r.rec_DisclosedQty;
    o.MinimumQuantity = r.rec_MinQty;
    o.TimeInForce = r.rec_FillType;
    o.ExpiryDate = r.rec_ValidityDate;
    o.Status = r.rec_Status;
    o.SubStatus = r.rec_SubStatus;
    o.RejectCode = r.rec_RejectCode;
    o.LastTransDate = r.rec_OrderDate;
    o.LastTransTime = std::strtoll(pc::WideToChar(r.rec_OrderTime).c_str(), nullptr, 10);
    o.Settlor = " ";
    return o;
}

// Every field of the candidate into the stored order, but the rank and the legs; the fields
// named by `keep` stay as they were.
struct Keep {
    bool side = false;
    bool averagePrice = false;
    bool marketProtection = false;
    bool rejectCode = false;
    bool settlor = false;
    bool exchangeTimes = false;
};
void CopyInto(SpreadOrder& stored, const SpreadOrder& c, Keep keep) {
    SpreadOrder merged = c;
    merged.Rank = stored.Rank;
    merged.BuyLegSymbol = stored.BuyLegSymbol;
    merged.SellLegSymbol = stored.SellLegSymbol;
    if (keep.side) {
        merged.Side = stored.Side;
    }
    if (keep.averagePrice) {
        merged.AveragePrice = stored.AveragePrice;
    }
    if (keep.marketProtection) {
        merged.MarketProtection = stored.MarketProtection;
    }
    if (keep.rejectCode) {
        merged.RejectCode = stored.RejectCode;
    }
    if (keep.settlor) {
        merged.Settlor = stored.Settlor;
    }
    if (keep.exchangeTimes) {
        merged.ExchangeDate = stored.ExchangeDate;
        merged.ExchangeTime = stored.ExchangeTime;
    }
    stored = std::move(merged);
}

// Merges a candidate into the book under its order reference.
void Merge(Code code, SpreadOrder c) {
    SpreadOrderCollection& orders = Orders();
    orders.Locked([&](SpreadOrderCollection::Book& book) {
        SpreadOrder* stored = book.Find(c.OrderNo);
        if (stored == nullptr) {
            if (code == Code::Modify) {
                c.Settlor = " ";
            }
            const std::string key = c.OrderNo;
            book.AddClient(key, std::move(c));
            return;
        }
        switch (code) {
            case Code::Download:
                if (stored->Rank > c.Rank) {
                    return;
                }
                CopyInto(*stored, c, {});
                break;
            case Code::Add:
                if (!pc::CheckStatusTransition(stored->Rank, c.Rank)) {
                    return;
                }
                CopyInto(*stored, c, {.side = true, .averagePrice = true});
                break;
            case Code::Modify:
                CopyInto(*stored, c,
                         {.averagePrice = true, .marketProtection = true, .settlor = true});
                break;
            case Code::Cancel:
            case Code::Ownership:
                CopyInto(*stored, c,
                         {.averagePrice = true,
                          .marketProtection = true,
                          .rejectCode = true,
                          .settlor = true});
                break;
            case Code::ModifyReject:
            case Code::CancelReject:
                stored->OrderNo = c.OrderNo;
                stored->ExchangeOrderNo = c.ExchangeOrderNo;
                stored->ClientId = c.ClientId;
                stored->Status = c.Status;
                stored->RejectCode = c.RejectCode;
                stored->LastTransDate = c.LastTransDate;
                stored->LastTransTime = c.LastTransTime;
                stored->SubStatus = 11;
                break;
            case Code::Trade:
                stored->PendingQuantity = c.PendingQuantity;
                stored->ExecutedQuantity = c.ExecutedQuantity;
                stored->AveragePrice = c.AveragePrice;
                stored->Status = c.Status;
                stored->LastTransDate = c.LastTransDate;
                stored->LastTransTime = c.LastTransTime;
                stored->ExchangeDate = c.ExchangeDate;
                stored->ExchangeTime = c.ExchangeTime;
                break;
            case Code::Investor:
                CopyInto(*stored, c, {.averagePrice = true, .exchangeTimes = true});
                return;  // the investor book's own copy is not delivered
        }
        const bool logged = code != Code::Trade;
        if (logged) {
            Log(code == Code::ModifyReject ? "before Update ui" : "Before Update ui");
        }
        book.UpdateUI(*stored);
        if (logged) {
            Log("after Update ui");
        }
    });
}

template <typename Rec>
std::optional<Rec> Record(const char16_t* topic, void* data, intptr_t length) {
    return rec::RecordIn<Rec>(topic, data, length);
}

int32_t OnCache(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const std::string code = rec::TopicText(topic);
    if (data != nullptr) {
        try {
            if (code == "SPORDCACHE") {
                if (const auto r = Record<rec::OrderCacheRec>(topic, data, length)) {
                    Merge(Code::Download, FromDownload(*r));
                }
            } else if (code == "DRSPORDADDCHE") {
                if (const auto r = Record<rec::DerivOrderCacheRec>(topic, data, length)) {
                    Merge(Code::Add, FromAdd(*r));
                }
            } else if (code == "DRSPMODACPCHE") {
                if (const auto r = Record<rec::DerivModifyCacheRec>(topic, data, length)) {
                    SpreadOrder c = FromAcceptance(*r);
                    c.RejectCode = 0;
                    Merge(Code::Modify, std::move(c));
                }
            } else if (code == "DRSPCANACPCHE" || code == "FOSPCHEOWN") {
                if (const auto r = Record<rec::DerivCancelCacheRec>(topic, data, length)) {
                    SpreadOrder c = FromAcceptance(*r);
                    if (code == "FOSPCHEOWN") {
                        c.Status = 12;
                    }
                    Merge(code == "FOSPCHEOWN" ? Code::Ownership : Code::Cancel, std::move(c));
                }
            } else if (code == "DRSPMODREJCHE" || code == "DRSPCANREJCHE") {
                if (const auto r = Record<rec::DerivRejectCacheRec>(topic, data, length)) {
                    const bool cancel = code == "DRSPCANREJCHE";
                    Merge(cancel ? Code::CancelReject : Code::ModifyReject,
                          FromReject(*r, cancel ? 19 : 18));
                }
            } else if (code == "SPORDTRDNOTF") {
                if (const auto r = Record<rec::DerivTradeCacheRec>(topic, data, length)) {
                    Merge(Code::Trade, FromTrade(*r));
                }
            }
        } catch (const std::exception&) {
            return 0;
        }
    }
    Log("Order Notification Received");
    return 0;
}

int32_t OnInvestorOrder(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    try {
        if (const auto r = Record<rec::InvestorOrderRec>(topic, data, length)) {
            Merge(Code::Investor, FromInvestor(*r));
        }
    } catch (const std::exception&) {
        return 0;
    }
    Log("Order Notification Received");
    return 0;
}

int32_t OnSnapshot(const char16_t*, const char16_t*, void* data, intptr_t rowCallback) {
    if (data == nullptr || rowCallback == 0) {
        return 0;
    }
    const auto* request = static_cast<const rec::SnapshotRequest*>(data);
    if (request->data == nullptr) {
        return 0;
    }
    rec::SnapshotFilterRec f{};
    std::memcpy(&f, request->data, sizeof f);
    auto filter = std::make_unique<SpreadOrderFilter>();
    filter->status = f.StatusFilter;
    filter->exchange = f.ExchangeFilter;
    filter->product = f.InstrumentKindFilter;
    filter->positionKind = f.PositionKindFilter;
    filter->client = pc::WideToChar(f.InvestorFilter);
    filter->orderRef = pc::WideToChar(f.OrderFilter);
    const std::string symbol = pc::WideToChar(f.SymbolFilter);
    filter->uniqueSymbol =
        symbol == "ALL" ? symbol
                        : Scrip().GetDerivUniqueSymbolByProdExch(symbol, 5, f.ExchangeFilter);
    const auto callback = reinterpret_cast<rec::SnapshotRowCallback>(rowCallback);
    // Only a request for every order stays registered; any other is answered once.
    if (filter->orderRef == "ALL") {
        Orders().AddToFilter(request->askerId, callback, std::move(filter));
    } else {
        Orders().ApplyFilterOnce(request->askerId, callback, *filter);
    }
    Log("Get Snapshot for Order Cache");
    return 0;
}

int32_t OnRemove(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    if (const auto asker = rec::RecordIn<int32_t>(topic, data, length)) {
        Orders().RemoveFromFilter(*asker);
    }
    return 0;
}

struct Topic {
    const char* code;
    rec::TopicCallback callback;
};
constexpr Topic kTopics[] = {
    {"FOSPORDSNAP", &OnSnapshot},        {"DRSPORDADDCHE", &OnCache}, {"DRSPMODACPCHE", &OnCache},
    {"DRSPCANACPCHE", &OnCache},         {"SPORDCACHE", &OnCache},    {"FOSPCHEOWN", &OnCache},
    {"DRSPMODREJCHE", &OnCache},         {"DRSPCANREJCHE", &OnCache}, {"SPORDTRDNOTF", &OnCache},
    {"DRSPINVORMORQ", &OnInvestorOrder}, {"REMOFOSNAP", &OnRemove},
};

int32_t SpreadOrderBookHandler::Subscribe() {
    int32_t result = 0;
    for (const Topic& topic : kTopics) {
        result = SubscribeTopic(topic.code, topic.callback);
    }
    return result;
}

int32_t SpreadOrderBookHandler::Initialise() {
    AttachDispatcher();
    Scrip().Bind();
    return Subscribe();
}

}  // namespace
}  // namespace spreadorderbook

using namespace spreadorderbook;

PELK_EXPORT int32_t InitialiseSPDerivOrderBook() {
    SpreadOrderBookHandler::GetInstance().Initialise();
    return 0;
}

PELK_EXPORT int32_t UnInitialiseSPDerivOrderBook() {
    SpreadOrderBookHandler::GetInstance();
    Orders().ClearClients();
    return 0;
}

// The exchange's last-modification time of the stored spread order with exactly this
// reference; 0 when the book does not hold it (or holds it without an exchange time).
PELK_EXPORT int32_t GetSPOrderTime(const char* orderRef) {
    if (orderRef == nullptr) {
        return 0;
    }
    const auto order = Orders().Read([&](const SpreadOrderCollection::Book& book) {
        const SpreadOrder* o = book.Find(orderRef);
        return o == nullptr ? 0 : o->ExchangeTime;
    });
    return order;
}

// 1 when the book holds a spread order with exactly this reference, whatever its times.
PELK_EXPORT int32_t IsSPOrderCached(const char* orderRef) {
    if (orderRef == nullptr) {
        return 0;
    }
    return Orders().Read(
        [&](const SpreadOrderCollection::Book& book) { return book.Contains(orderRef) ? 1 : 0; });
}
