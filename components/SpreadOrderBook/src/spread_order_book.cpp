// SpreadOrderBook: the day's spread orders, one per order reference, kept current from the
// order caches' messages and the start-of-day download; rows for the spread books, and the
// answer to "is this a spread order" for the order components.
#include <cstdio>
#include <cstring>
#include <string>

#include "pelk/common/business_handler.h"
#include "pelk/common/cache_collection.h"
#include "pelk/common/datetime.h"
#include "pelk/common/lookups.h"
#include "pelk/common/message.h"
#include "pelk/common/order_cache.h"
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

// The lookups are built on the first call and then shared by the handler's constructor, the
// candidate builders, the snapshot filter and SendToUI, so all of them translate symbols through
// the same object.
pc::ScripLookups& Scrip() {
    static pc::ScripLookups lookups;
    return lookups;
}

class SpreadOrderBookHandler final : public pc::CacheHandler {
public:
    SpreadOrderBookHandler() : CacheHandler(Scrip()) {}
    static SpreadOrderBookHandler& GetInstance() {
        return pc::HandlerInstance<SpreadOrderBookHandler>();
    }
    int32_t Subscribe() override;
};

void Log(std::string_view text) {
    SpreadOrderBookHandler::GetInstance().Log(text);
}

// An entry of the book. The two legs are held as unique symbols, like UniqueSymbol itself, and are
// turned into display symbols only when a row is built.
struct SpreadOrder : pc::OrderEntry {
    std::string BuyLegSymbol;
    std::string SellLegSymbol;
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

// The order reference as the filter compares it: its first 18 characters without blanks.
pc::OrderFilterKeys FilterKeysOf(const SpreadOrder& o) {
    // The qualified call picks the common function for the base entry, so this does not call
    // itself. It supplies the other keys, and only the order reference is replaced below.
    pc::OrderFilterKeys keys = pc::FilterKeysOf(o);
    // Taking 18 characters from position 0 is valid for a shorter reference too: substr then
    // returns what there is.
    keys.orderRef = pc::TrimPad(std::string_view(o.OrderNo).substr(0, 18), ' ');
    return keys;
}
using SpreadOrderFilter = pc::OrderFilter<SpreadOrder, &FilterKeysOf>;

class SpreadOrderCollection final : public pc::CacheCollection<SpreadOrder> {
protected:
    void SendToUI(const Delivery& d) override;
};

SpreadOrderCollection& Orders() {
    static SpreadOrderCollection orders;
    return orders;
}

// Builds one row from a stored order and hands it to the asker's callback. The row holds bare
// pointers into the Bstr locals, so those must stay alive until the callback returns. A receiver
// that needs the texts later has to copy them during the call, as the test's OnRow does.
void SpreadOrderCollection::SendToUI(const Delivery& d) {
    const SpreadOrder& o = d.row;
    const pc::ScripLookups& scrip = Scrip();
    const std::string exchangeOrder = FieldText(o.ExchangeOrderNo, 20, true);
    const std::string settlor = FieldText(o.Settlor, 12, true);
    const platform::Bstr orderRef(o.OrderNo);
    const platform::Bstr client(o.ClientId);
    // The stored unique symbols of both legs and of the spread are translated here, row by row,
    // with the order's own product and exchange.
    const platform::Bstr buyLeg(
        scrip.GetDerivSymbolByProdExch(o.BuyLegSymbol, o.ProductType, o.Exchange));
    const platform::Bstr sellLeg(
        scrip.GetDerivSymbolByProdExch(o.SellLegSymbol, o.ProductType, o.Exchange));
    const platform::Bstr spread(
        scrip.GetDerivSymbolByProdExch(o.UniqueSymbol, o.ProductType, o.Exchange));
    // An exchange reference that is empty after trimming goes out as one blank, never as an empty
    // text; the settlor below follows the same rule. A rejection without an exchange reference
    // therefore shows " " in the row.
    const platform::Bstr exchangeRef(exchangeOrder.empty() ? " " : exchangeOrder);
    // The time travels as plain decimal text, so a Timestamp of 777 arrives as "777" without
    // padding.
    const platform::Bstr lastTime(std::to_string(o.Timestamp));
    const platform::Bstr blanks("  ");
    const platform::Bstr settlorText(settlor.empty() ? " " : settlor);
    const platform::Bstr reserved("");
    rec::SpreadOrderRowRec row{};
    row.Verb = o.Side;
    row.Exchange = o.Exchange;
    row.Quantity = o.TotalQty;
    row.PendingQty = o.PendingQty;
    row.ExecutedQty = o.ExecutedQty;
    row.Price = o.Price;
    row.AvgPrice = o.AveragePrice;
    row.Status = o.Status;
    row.SubStatus = o.SubStatus;
    row.DisclosedQty = o.DisclosedQty;
    row.MinQty = o.MinFillQty;
    row.StopPrice = o.TriggerPrice;
    // Percentage is the entry's name for the market protection; FromAdd fills it from
    // m_MktProtection.
    row.MktProtection = o.Percentage;
    row.OrderType = o.OrderType;
    row.TimeInForce = o.FillType;
    row.PositionKind = o.PositionKind;
    row.LastTransDate = o.LastChangeDate;
    row.DisplayProduct =
        scrip.GetDisplayProductByProdExch(o.UniqueSymbol, o.ProductType, o.Exchange);
    row.ExchangeTime = o.ExchangeTime;
    row.ExchangeDate = o.ExchangeDate;
    row.RejectCode = o.RejectCode;
    // The row's expiry date is the order's validity date. For an order first stored from a trade
    // that is the local date, see FromTrade.
    row.ExpiryDate = o.ValidityDate;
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
    std::snprintf(line, sizeof line, "Expirydate -- > %ld", static_cast<long>(o.ValidityDate));
    Log(line);
    Log("SPeard F&O ORDER CACHE SENDS THE DATA TO UI");
    // The address of a local is passed, so the row ends with this call. The window is notified
    // only afterwards, when the row has already been handed over.
    d.callback(d.asker, &row);
    pc::NotifyAsker(d.window, 100);
}

// N is deduced from the array, so this takes only character arrays, not pointers. Without an
// explicit width the last position of the array is left out of the limit.
template <size_t N>
std::string Text(const char (&field)[N], size_t width = N - 1) {
    return FieldText(pc::GetText(field), width);
}

// The order reference of a message, with the blanks at both ends of its first `width`
// characters removed.
template <size_t N>
std::string Reference(const char (&field)[N], size_t width) {
    // strnlen stops at the end of the array, so a field filled to its last character without a
    // terminator is not read past. Cutting comes before trimming: leading blanks count towards the
    // width, and with a width of 18 a reference starting at offset 1 has room for 17 characters.
    return FieldText(std::string_view(field, strnlen(field, N)).substr(0, width), width, true);
}

// Derives both legs from the symbol, product and exchange already in the order, so it must run
// after those are filled. FromDownload and FromAdd call it as their last step for that reason.
void LookUpLegs(SpreadOrder& o) {
    o.BuyLegSymbol = FieldText(
        Scrip().GetSOBUYUniqeSymbolByProdExchstk(o.UniqueSymbol, o.ProductType, o.Exchange), 12);
    o.SellLegSymbol = FieldText(
        Scrip().GetSOSELLUniqeSymbolByProdExchstk(o.UniqueSymbol, o.ProductType, o.Exchange), 12);
}

int32_t LocalDate() {
    const pc::LocalClock now = pc::LocalNow();
    // Gives the date as yyyymmdd in one number: month 3 and day 7 add 307 to the year times 10000.
    return now.year * 10000 + now.month * 100 + now.day;
}

// Candidate from the start-of-day download. Here the settlor comes from m_ExtraText, while an add
// takes it from m_Text12 and an acceptance from m_Settlor.
SpreadOrder FromDownload(const rec::OrderCacheRec& r) {
    SpreadOrder o;
    o.OrderNo = Reference(r.m_OrderID, 18);
    o.ExchangeOrderNo = Text(r.m_ExchRefNo, 20);
    o.ClientId = Text(r.m_OnbehalfOfUser, 12);
    o.UniqueSymbol = Text(r.m_Symbol, 13);
    pc::TakeDownloadNumbers(o, r);
    o.Settlor = Text(r.m_ExtraText, 12);
    LookUpLegs(o);
    return o;
}

// Candidate from an add acceptance, with the legs looked up, so that an order first seen through
// this message is stored with them.
SpreadOrder FromAdd(const rec::DerivOrderCacheRec& r) {
    SpreadOrder o;
    o.OrderNo = Reference(r.m_PelkOrderID, 18);
    o.ExchangeOrderNo = Text(r.m_SecondaryOrderID, 20);
    o.ClientId = Text(r.m_ClientID, 12);
    o.UniqueSymbol = Text(r.m_Symbol, 13);
    pc::TakeOrderNumbers(o, r);
    o.Percentage = r.m_MktProtection;
    o.RejectCode = r.m_RejectCode;
    o.LastChangeDate = r.m_LastTransDate;
    o.Timestamp = r.m_TimeStamp;
    o.Settlor = Text(r.m_Text12, 12);
    // The rank is computed from the status, so this has to stay after TakeOrderNumbers; no other
    // line here sets the status. Merge compares this rank with the stored one.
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
    pc::TakeOrderNumbers(o, r);
    o.LastChangeDate = r.m_Date;
    o.Timestamp = r.m_TimeStamp;
    o.Settlor = Text(r.m_Settlor, 12);
    return o;
}

// The width says how many characters of the reference field are read: OnCache passes 18 for a
// modify rejection and 19 for a cancel rejection. The record supplies no symbol here, and a stored
// order is changed only through ApplyRejection.
SpreadOrder FromReject(const rec::DerivRejectCacheRec& r, size_t width) {
    SpreadOrder o;
    o.OrderNo = Reference(r.m_PelkOrderID, width);
    o.ExchangeOrderNo = Text(r.m_SecondaryOrderID, 20);
    o.ClientId = Text(r.m_ClientID, 12);
    pc::TakeRejectionNumbers(o, r);
    o.Timestamp = r.m_TimeStamp;
    return o;
}

// Carries just what a trade changes, plus product, exchange and side. If the book does not hold
// the reference yet, Merge stores this candidate as it is, so the order then has no symbol, client
// or settlor from the trade.
SpreadOrder FromTrade(const rec::DerivTradeCacheRec& r) {
    SpreadOrder o;
    o.OrderNo = Reference(r.m_PelkOrderID, 18);
    o.ProductType = r.m_Product;
    o.Exchange = r.m_ExDestination;
    o.Side = r.m_OrderVerb;
    o.AveragePrice = r.m_AvgTrdPrice;
    o.PendingQty = r.m_RemainingQty;
    o.ExecutedQty = r.m_TotalTradedToday;
    o.Status = r.m_OrderStatus;
    o.LastChangeDate = r.m_LastTransDate;
    o.Timestamp = r.m_TimeStamp;
    o.ExchangeDate = r.m_ExchLMDate;
    o.ExchangeTime = r.m_ExchLMTime;
    // The validity date is taken from this machine's clock, not from the trade record.
    o.ValidityDate = LocalDate();
    return o;
}

// The texts of this record are wide and are narrowed first. The exchange reference is cut to 12
// characters here, against 20 in the other messages.
SpreadOrder FromInvestor(const rec::InvestorOrderRec& r) {
    SpreadOrder o;
    // Trimming gives the same key the other messages use: " S7 " is stored as "S7", and a query
    // for "S7 " does not find it.
    o.OrderNo = FieldText(pc::WideToChar(r.rec_OrderRefNo).substr(0, 18), 18, true);
    o.ExchangeOrderNo = FieldText(pc::WideToChar(r.rec_ExchRefNo).substr(0, 12), 12, true);
    o.ClientId = FieldText(pc::WideToChar(r.rec_InvestorId), 12);
    pc::TakeInvestorFields(o, r);
    // This record carries a display symbol, while the book holds unique ones, so it is translated
    // here. The lookup needs the product and exchange, which is why TakeInvestorFields comes
    // first.
    o.UniqueSymbol = FieldText(Scrip().GetDerivUniqueSymbolByProdExch(pc::WideToChar(r.rec_Symbol),
                                                                      o.ProductType, o.Exchange),
                               13);
    return o;
}

// Every field of the candidate into the stored order, but the rank and the legs; the fields
// named by `keep` stay as they were.
void CopyInto(SpreadOrder& stored, SpreadOrder c, pc::OrderKeep keep) {
    // What is to be kept goes from the stored order into the candidate before the move below,
    // since the move overwrites the stored order as a whole. Afterwards the old values would be
    // gone.
    pc::KeepStored(stored, c, keep);
    c.BuyLegSymbol = stored.BuyLegSymbol;
    c.SellLegSymbol = stored.SellLegSymbol;
    stored = std::move(c);
}

// Merges a candidate into the book under its order reference.
void Merge(Code code, SpreadOrder c) {
    SpreadOrderCollection& orders = Orders();
    // Finding, deciding, changing and delivering all happen under the book's lock, so another
    // message for the same order cannot slip in between the search and the write.
    orders.Locked([&](SpreadOrderCollection::Book& book) {
        SpreadOrder* stored = book.Find(c.OrderNo);
        // An unknown reference is stored without a rank check, whatever message brings it, even a
        // trade or a rejection. That first entry also fixes the legs and the rank that later
        // copies leave alone.
        if (stored == nullptr) {
            if (code == Code::Modify) {
                // For an order already stored, the modify rule keeps the old settlor. With this
                // line a modify acceptance never brings its own settlor into the book in either
                // case.
                c.Settlor = " ";
            }
            // The key is copied first because the next call moves the candidate away, and the
            // order in which arguments are evaluated is not fixed.
            const std::string key = c.OrderNo;
            book.AddClient(key, std::move(c));
            return;
        }
        switch (code) {
            case Code::Download:
                // Only a strictly higher stored rank refuses the download. With 5 stored, a
                // download of rank 5 is applied and one of rank 1 is dropped without a row being
                // sent.
                if (stored->Rank > c.Rank) {
                    return;
                }
                CopyInto(*stored, std::move(c), {});
                break;
            case Code::Add:
                // The stored rank stays that of the first entry, since CopyInto does not replace
                // it. With 1 stored, a candidate of rank 4 is applied and one of rank 3 after it
                // as well, because both are checked against 1.
                if (!pc::CheckStatusTransition(stored->Rank, c.Rank)) {
                    return;
                }
                CopyInto(*stored, std::move(c), {.side = true, .averagePrice = true});
                break;
            case Code::Modify:
                // No rank check here: a modify acceptance is applied whatever the stored state.
                // The reject code is not among the kept fields, so the zero set in OnCache clears
                // an earlier one.
                CopyInto(*stored, std::move(c),
                         {.averagePrice = true, .percentage = true, .settlor = true});
                break;
            case Code::Cancel:
            case Code::Ownership:
                // Both messages keep the stored reject code, unlike a modify. They differ only in
                // the status, which OnCache sets to 12 for an ownership change.
                CopyInto(*stored, std::move(c),
                         {.averagePrice = true,
                          .percentage = true,
                          .rejectCode = true,
                          .settlor = true});
                break;
            case Code::ModifyReject:
            case Code::CancelReject:
                stored->OrderNo = c.OrderNo;
                // A rejection is not copied as a whole: it sets status and sub-status, and the
                // stored exchange time survives.
                pc::ApplyRejection(*stored, c);
                break;
            case Code::Trade:
                pc::ApplyTrade(*stored, c);
                break;
            case Code::Investor:
                CopyInto(*stored, std::move(c), {.averagePrice = true, .exchangeTimes = true});
                return;  // the investor book's own copy is not delivered
        }
        const bool logged = code != Code::Trade;
        if (logged) {
            Log(code == Code::ModifyReject ? "before Update ui" : "Before Update ui");
        }
        // Reached only when the order was changed; the refused candidates above have returned
        // already, so askers get no row for them.
        book.UpdateUI(*stored);
        if (logged) {
            Log("after Update ui");
        }
    });
}

// One callback for all cache topics: the topic text picks the record type, the candidate builder
// and the merge code. Data that yields no record is ignored. The result is 0 in every case, and an
// exception ends here, so it does not reach the caller.
int32_t OnCache(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const std::string code = rec::TopicText(topic);
    if (data != nullptr) {
        try {
            if (code == "SPORDCACHE") {
                if (const auto r = rec::RecordIn<rec::OrderCacheRec>(topic, data, length)) {
                    Merge(Code::Download, FromDownload(*r));
                }
            } else if (code == "DRSPORDADDCHE") {
                if (const auto r = rec::RecordIn<rec::DerivOrderCacheRec>(topic, data, length)) {
                    Merge(Code::Add, FromAdd(*r));
                }
            } else if (code == "DRSPMODACPCHE") {
                if (const auto r = rec::RecordIn<rec::DerivModifyCacheRec>(topic, data, length)) {
                    SpreadOrder c = FromAcceptance(*r);
                    // An accepted modification wipes the reject code left by an earlier rejection,
                    // because the modify rule copies this zero.
                    c.RejectCode = 0;
                    Merge(Code::Modify, std::move(c));
                }
            } else if (code == "DRSPCANACPCHE" || code == "FOSPCHEOWN") {
                if (const auto r = rec::RecordIn<rec::DerivCancelCacheRec>(topic, data, length)) {
                    SpreadOrder c = FromAcceptance(*r);
                    // Ownership changes arrive in the same record as cancel acceptances. The
                    // record's status is overwritten: a record saying 3 is still stored as 12.
                    if (code == "FOSPCHEOWN") {
                        c.Status = 12;
                    }
                    Merge(code == "FOSPCHEOWN" ? Code::Ownership : Code::Cancel, std::move(c));
                }
            } else if (code == "DRSPMODREJCHE" || code == "DRSPCANREJCHE") {
                if (const auto r = rec::RecordIn<rec::DerivRejectCacheRec>(topic, data, length)) {
                    const bool cancel = code == "DRSPCANREJCHE";
                    // With leading blanks the last character of a cancel rejection's reference may
                    // sit at offset 18, which a width of 18 would cut off, and the order would not
                    // be found.
                    Merge(cancel ? Code::CancelReject : Code::ModifyReject,
                          FromReject(*r, cancel ? 19 : 18));
                }
            } else if (code == "SPORDTRDNOTF") {
                if (const auto r = rec::RecordIn<rec::DerivTradeCacheRec>(topic, data, length)) {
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

// Needs no look at the topic text, as kTopics binds this callback to a single topic.
int32_t OnInvestorOrder(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    try {
        if (const auto r = rec::RecordIn<rec::InvestorOrderRec>(topic, data, length)) {
            Merge(Code::Investor, FromInvestor(*r));
        }
    } catch (const std::exception&) {
        return 0;
    }
    Log("Order Notification Received");
    return 0;
}

int32_t OnSnapshot(const char16_t*, const char16_t*, void* data, intptr_t rowCallback) {
    // For this topic the last argument is not a length but the asker's row callback.
    const auto ask = pc::SnapshotAskOf<rec::SnapshotFilterRec>(data, rowCallback);
    if (!ask) {
        return 0;
    }
    auto filter = std::make_unique<SpreadOrderFilter>(pc::OrderFilterFieldsOf(ask->filter));
    // "ALL" is the wildcard and must stay as it is. Any other symbol is translated to a unique
    // one, because that is what the stored orders hold; untranslated it would match none of them.
    if (filter->uniqueSymbol != "ALL") {
        filter->uniqueSymbol =
            Scrip().GetDerivUniqueSymbolByProdExch(filter->uniqueSymbol, 5, filter->exchange);
    }
    // The filter is handed over with its ownership, so it must not be used after this call.
    pc::AnswerOrderSnapshot(Orders(), ask->asker, ask->callback, std::move(filter));
    Log("Get Snapshot for Order Cache");
    return 0;
}

int32_t OnRemove(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    return pc::RemoveAsker(Orders(), topic, data, length);
}

struct Topic {
    const char* code;
    rec::TopicCallback callback;
};
// A new cache topic needs an entry here and a branch in OnCache; with the entry alone its messages
// would only be logged.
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

}  // namespace
}  // namespace spreadorderbook

using namespace spreadorderbook;

// The first call also builds the handler and, through its constructor, the shared lookups. It
// returns 0 whatever happens.
PELK_EXPORT int32_t InitialiseSPDerivOrderBook() {
    SpreadOrderBookHandler::GetInstance().Initialise();
    return 0;
}

PELK_EXPORT int32_t UnInitialiseSPDerivOrderBook() {
    SpreadOrderBookHandler::GetInstance();
    // Empties the book, so the queries below answer 0 for every earlier reference.
    Orders().ClearClients();
    return 0;
}

// The exchange's last-modification time of the stored spread order with exactly this
// reference; 0 when the book does not hold it (or holds it without an exchange time).
PELK_EXPORT int32_t GetSPOrderTime(const char* orderRef) {
    return pelk::common::CachedField(Orders(), orderRef, &SpreadOrder::ExchangeTime);
}

// 1 when the book holds a spread order with exactly this reference, whatever its times.
PELK_EXPORT int32_t IsSPOrderCached(const char* orderRef) {
    // This answers what GetSPOrderTime cannot: an order known only from the investor record has
    // time 0, just like an unknown one, but gives 1 here.
    return pelk::common::IsCached(Orders(), orderRef);
}
