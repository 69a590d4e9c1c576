// StockOrderBook, the equity twin of the derivative order cache: one entry per order reference,
// built from the start-of-day download ("ORDCACHE") and the order components' cache records;
// order rows for the dealer books by snapshot and push (NOTIFY 1001), and in batches after the
// download ("UIDWLDEND") or a bulk pass; the order's time and short-sell identifier for the
// trade book.
#include <atomic>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "pelk/common/business_handler.h"
#include "pelk/common/cache_collection.h"
#include "pelk/common/lookups.h"
#include "pelk/common/message.h"
#include "pelk/common/order_cache.h"
#include "pelk/common/status_transition.h"
#include "pelk/common/strings.h"
#include "pelk/common/trade_book.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/export.h"
#include "pelk/platform/log.h"
#include "pelk/platform/safearray.h"
#include "pelk/records/caches.h"
#include "pelk/records/downloads.h"
#include "pelk/records/intake.h"
#include "pelk/records/orders.h"

namespace stockorderbook {
namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pc::FieldText;

// Built on first use and shared by the handler, the row filler, the investor records and the
// snapshot filter.
pc::ScripLookups& Scrip() {
    static pc::ScripLookups lookups;
    return lookups;
}

class OrderCacheHandler final : public pc::CacheHandler {
public:
    OrderCacheHandler() : CacheHandler(Scrip()) {}
    static OrderCacheHandler& GetInstance() { return pc::HandlerInstance<OrderCacheHandler>(); }
    int32_t Subscribe() override;
};

void Log(std::string_view text) {
    OrderCacheHandler::GetInstance().Log(text);
}

// What the equity cache keeps beyond the common entry. ClOrdID is stored with the order but
// FillOrderRow does not put it on the row; BrokerType and ReferenceId do go out.
struct EquityOrder : pc::OrderEntry {
    std::string ClOrdID;
    int32_t BrokerType = 0;
    std::string ReferenceId;  // the short-sell identifier of the order
};

using OrderFilter = pc::OrderFilter<EquityOrder, &pc::FilterKeysOf>;

class EquityOrderCollection final : public pc::CacheCollection<EquityOrder> {
public:
    // Read and written only inside Locked or Read of this collection, so it stays in step with the
    // book's size.
    size_t batchStart = 0;  // the list position where the current bulk pass began

protected:
    void SendToUI(const Delivery& d) override;
};

EquityOrderCollection& Orders() {
    static EquityOrderCollection orders;
    return orders;
}

// The row of an order; its strings are new platform strings that the row's holder frees.
void FillOrderRow(rec::OrderRowRec& row, const EquityOrder& o) {
    // Product, symbol, series and board are not stored with the order. They are looked up from its
    // unique symbol each time a row is filled, so a row shows what the lookups hold at that
    // moment.
    const pc::ScripLookups& scrip = Scrip();
    row.Side = o.Side;
    row.Exchange = o.Exchange;
    row.TotalQty = o.TotalQty;
    row.PendingQty = o.PendingQty;
    row.ExecutedQty = o.ExecutedQty;
    row.Price = o.Price;
    row.AvgPrice = o.AveragePrice;
    row.Status = o.Status;
    row.SubStatus = o.SubStatus;
    row.DisclosedQty = o.DisclosedQty;
    row.MinFillQty = o.MinFillQty;
    row.TriggerPrice = o.TriggerPrice;
    row.Percentage = o.Percentage;
    row.OrderType = o.OrderType;
    row.FillType = o.FillType;
    row.Segment = o.PositionKind;
    row.LastChangeDate = o.LastChangeDate;
    row.DisplayProduct = scrip.GetDisplayProduct(o.UniqueSymbol);
    row.ExchangeTime = o.ExchangeTime;
    row.ExchangeDate = o.ExchangeDate;
    row.RejectCode = o.RejectCode;
    row.ValidityDate = o.ValidityDate;
    row.BrokerType = o.BrokerType;
    const std::string exchangeOrder = FieldText(o.ExchangeOrderNo, 30, true);
    const std::string settlor = FieldText(o.Settlor, 12, true);
    row.OrderRef = platform::WidenBytes(o.OrderNo);
    row.InvestorId = platform::WidenBytes(o.ClientId);
    row.Symbol = platform::WidenBytes(scrip.GetAllExchSymbol(o.UniqueSymbol));
    // An empty exchange order number goes out as a single space, not as an empty string; the
    // settlor below is treated the same way.
    row.ExchangeOrderNo = platform::WidenBytes(exchangeOrder.empty() ? " " : exchangeOrder);
    row.Timestamp = platform::WidenBytes(std::to_string(o.Timestamp));
    row.Series = platform::WidenBytes(scrip.GetEquitySeries(o.UniqueSymbol));
    row.Settlor = platform::WidenBytes(settlor.empty() ? " " : settlor);
    row.BoardCode = platform::WidenBytes(scrip.GetBoardType(o.UniqueSymbol));
    row.ReferenceId = platform::WidenBytes(o.ReferenceId);
}

// The order of steps matters: the callback gets the row first, the window is notified once the row
// has been handed over, and the texts are freed last. The row is a local, so the callback must
// copy whatever it wants to keep after it returns.
void EquityOrderCollection::SendToUI(const Delivery& d) {
    rec::OrderRowRec row{};
    FillOrderRow(row, d.row);
    Log("EQ ORDER CACHE SENDS THE DATA TO UI");
    d.callback(d.asker, &row);
    pc::NotifyAsker(d.window, 1001);
    pc::FreeOrderRowTexts(row);
}

// ---- The records, by topic ----

enum class Change { Download, Add, Modify, Cancel, Ownership, Reject, Trade, Investor };

EquityOrder FromDownload(const rec::OrderCacheRec& r) {
    EquityOrder o;
    o.OrderNo = FieldText(r.m_OrderID, 18, true);
    o.ExchangeOrderNo = FieldText(r.m_ExchRefNo, 30);
    o.ClOrdID = FieldText(r.m_ClOrdID, 20);
    o.ClientId = FieldText(r.m_OnbehalfOfUser, 12);
    o.UniqueSymbol = FieldText(r.m_Symbol, 12);
    pc::TakeDownloadNumbers(o, r);
    o.Settlor = FieldText(r.m_ExtraText, 13);
    o.BrokerType = r.m_BrokerType;
    o.ReferenceId = FieldText(r.m_Referenceid, 23);
    return o;
}

// In this record m_PelkOrderID is the cache key and m_OrderID goes to ClOrdID; the acceptance
// records have a field named m_ClOrdID for the latter.
EquityOrder FromAdd(const rec::OrderAddCacheRec& r) {
    EquityOrder o;
    o.OrderNo = FieldText(r.m_PelkOrderID, 18, true);
    o.ExchangeOrderNo = FieldText(r.m_SecondaryOrderID, 30);
    o.ClOrdID = FieldText(r.m_OrderID, 20);
    o.ClientId = FieldText(r.m_ClientID, 12);
    o.UniqueSymbol = FieldText(r.m_Symbol, 12);
    pc::TakeOrderNumbers(o, r);
    o.Percentage = r.m_MktProtection;
    o.RejectCode = r.m_RejectCode;
    o.LastChangeDate = r.m_LastTransDate;
    o.Timestamp = r.m_Timestamp;
    o.Settlor = FieldText(r.m_Settid, 13);
    o.ReferenceId = FieldText(r.m_Referenceid, 20);
    // Apply weighs this rank against the stored one, so it must be worked out after
    // TakeOrderNumbers and before the entry is handed on.
    o.Rank = pc::StatusRank(o.Status);
    return o;
}

// The modify and cancel acceptances share their fields up to the status.
template <typename Rec>
EquityOrder FromAcceptance(const Rec& r) {
    // The settlor and broker type are not read here, so Apply has to keep the stored ones when it
    // replaces the entry; otherwise an acceptance would blank them.
    EquityOrder o;
    o.OrderNo = FieldText(r.m_PelkOrderID, 18, true);
    o.ExchangeOrderNo = FieldText(r.m_SecondaryOrderID, 30);
    o.ClOrdID = FieldText(r.m_ClOrdID, 20);
    o.ClientId = FieldText(r.m_ClientID, 12);
    o.UniqueSymbol = FieldText(r.m_Symbol, 12);
    pc::TakeOrderNumbers(o, r);
    o.LastChangeDate = r.m_Date;
    o.Timestamp = r.m_Timestamp;
    o.ReferenceId = FieldText(r.m_Referenceid, 23);
    return o;
}

EquityOrder FromReject(const rec::OrderRejectCacheRec& r) {
    EquityOrder o;
    o.OrderNo = FieldText(r.m_PelkOrderID, 18, true);
    o.ExchangeOrderNo = FieldText(r.m_SecondaryOrderID, 30);
    o.ClOrdID = FieldText(r.m_ClOrdID, 20);
    o.ClientId = FieldText(r.m_ClientID, 12);
    pc::TakeRejectionNumbers(o, r);
    o.Timestamp = r.m_Timestamp;
    return o;
}

// Builds a partial entry: key, quantities, average price, status and times, with no client or
// symbol. That is why Apply merges it into a stored order through ApplyTrade and never adds it as
// a new one.
EquityOrder FromTrade(const rec::TradeNoticeRec& r) {
    EquityOrder o;
    o.OrderNo = FieldText(r.m_PelkOrderCode, 18, true);
    o.PendingQty = r.m_LeavesQty;
    o.ExecutedQty = r.m_CumQty;
    o.AveragePrice = r.m_AvgPrice;
    o.Status = r.m_OrderStatus;
    o.LastChangeDate = r.m_TransDate;
    o.Timestamp = r.m_Timestamp;
    o.ExchangeDate = r.m_ExchgLMDate;
    o.ExchangeTime = r.m_ExchgLMTime;
    return o;
}

EquityOrder FromInvestor(const rec::InvestorOrderRec& r) {
    EquityOrder o;
    o.OrderNo = FieldText(pc::WideToChar(r.rec_OrderRefNo).substr(0, 18), 18, true);
    o.ExchangeOrderNo = FieldText(pc::WideToChar(r.rec_ExchRefNo), 12, true);
    o.ClientId = FieldText(pc::WideToChar(r.rec_InvestorId), 12);
    // Must run before the symbol lookup, which picks the symbol by o.Exchange; nothing above fills
    // that field.
    pc::TakeInvestorFields(o, r);
    o.UniqueSymbol =
        FieldText(Scrip().EquityUniqueSymbol(pc::WideToChar(r.rec_Symbol), o.Exchange), 12);
    o.ReferenceId = pc::WideToChar(r.rec_ReferenceId);
    return o;
}

// Every field of the change into the stored order, but its rank and what the change keeps.
void Replace(EquityOrder& stored, EquityOrder change, pc::OrderKeep keep, bool keepBroker) {
    // Copies the values to be kept from the stored entry into the change, so it has to run before
    // the assignment below overwrites them.
    pc::KeepStored(stored, change, keep);
    if (keepBroker) {
        change.BrokerType = stored.BrokerType;
    }
    stored = std::move(change);
}

// Merges one change into the book. Finding the order, judging the change and updating the entry
// happen inside a single Locked call, so no other record can slip in between. An order not yet in
// the book is added as it comes, whatever the kind, except for a trade or an empty key. For a
// known order the kind decides which stored values survive.
void Apply(Change kind, EquityOrder change) {
    EquityOrderCollection& orders = Orders();
    orders.Locked([&](EquityOrderCollection::Book& book) {
        EquityOrder* stored = book.Find(change.OrderNo);
        if (stored == nullptr) {
            if (kind == Change::Trade || change.OrderNo.empty()) {
                return;  // a trade of an order the cache never saw changes nothing
            }
            // The key is copied first because moving the change would take its OrderNo along.
            const std::string key = change.OrderNo;
            book.AddClient(key, std::move(change));
            return;
        }
        switch (kind) {
            case Change::Download:
                // A download row that ranks below the stored status is older news and is dropped.
                // An equal rank still replaces the entry: with rank 3 stored, a row of rank 2 is
                // ignored and another of rank 3 is taken.
                if (change.Rank < stored->Rank) {
                    return;
                }
                // The default keep is used, but the stored broker type wins over the one in the
                // row. Of the Replace calls here, only the ownership change lets the broker type
                // through.
                Replace(*stored, std::move(change), {}, true);
                break;
            case Change::Add:
                // The exchange's refusal of an order still requested ends it: the books show
                // it rejected, with its code, not waiting for ever.
                if (!pc::CheckStatusTransition(stored->Rank, change.Rank) &&
                    !(stored->Rank == pc::StatusRank(7) && change.Rank == pc::StatusRank(5))) {
                    // Leaves the entry as it was and, by skipping UpdateUI, sends nothing to the
                    // books.
                    return;
                }
                // The add record brings no average price, so the stored one is kept.
                Replace(*stored, std::move(change), {.averagePrice = true}, true);
                break;
            case Change::Modify:
            case Change::Cancel:
                // Unlike a download or an add, these are applied in order of arrival with no check
                // of rank. A cancel keeps the stored reject code, while a modify takes the
                // change's own, so an accepted modification replaces the code left by an earlier
                // rejection.
                Replace(*stored, std::move(change),
                        {.averagePrice = true,
                         .percentage = true,
                         .rejectCode = kind == Change::Cancel,
                         .settlor = true},
                        true);
                break;
            case Change::Ownership:
                // Keeps the same values as a cancel but passes false for the broker type, since
                // the new one is part of what this record brings.
                Replace(
                    *stored, std::move(change),
                    {.averagePrice = true, .percentage = true, .rejectCode = true, .settlor = true},
                    false);
                break;
            case Change::Reject:
                // Merged into the entry instead of replacing it: FromReject fills in no symbol,
                // settlor or short-sell identifier that could stand in for the stored ones.
                pc::ApplyRejection(*stored, change);
                stored->ClOrdID = change.ClOrdID;
                break;
            case Change::Trade:
                pc::ApplyTrade(*stored, change);
                break;
            case Change::Investor:
                Replace(*stored, std::move(change), {.averagePrice = true, .exchangeTimes = true},
                        true);
                return;  // the investor book's own copy is not delivered
        }
        // Reached only for a known order that was really changed; the early returns above bypass
        // it.
        book.UpdateUI(*stored);
    });
}

// Checks and converts one record. When RecordIn yields nothing, the record is dropped without a
// word. The build function runs before Apply is entered, so the symbol lookup for investor records
// happens outside the book's lock.
template <typename Rec, typename Build>
void Take(const char16_t* topic, void* data, intptr_t length, Change kind, Build build) {
    if (const auto r = rec::RecordIn<Rec>(topic, data, length)) {
        Apply(kind, build(*r));
    }
}

// One handler for all order topics; the topic's text selects the record layout, the kind of change
// and the builder. Topics that share a layout and a meaning share a branch, such as ORDADDCHE and
// DRORDODADDCHE. An unknown topic does nothing, and the return value is 0 in every case.
int32_t OnOrder(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const std::string code = rec::TopicText(topic);
    if (data == nullptr) {
        return 0;
    }
    try {
        if (code == "ORDCACHE") {
            Take<rec::OrderCacheRec>(topic, data, length, Change::Download, FromDownload);
        } else if (code == "ORDADDCHE" || code == "DRORDODADDCHE") {
            Take<rec::OrderAddCacheRec>(topic, data, length, Change::Add, FromAdd);
        } else if (code == "ORDACPCHE" || code == "ODDRMODACPCHE") {
            Take<rec::OrderModifyCacheRec>(topic, data, length, Change::Modify,
                                           FromAcceptance<rec::OrderModifyCacheRec>);
        } else if (code == "ORDCANCACHE") {
            Take<rec::OrderCancelCacheRec>(topic, data, length, Change::Cancel,
                                           FromAcceptance<rec::OrderCancelCacheRec>);
        } else if (code == "ORDCHEOW") {
            // An ownership change comes in the layout of a cancel but must not be applied as one,
            // hence its own kind.
            Take<rec::OrderCancelCacheRec>(topic, data, length, Change::Ownership,
                                           [](const rec::OrderCancelCacheRec& r) {
                                               EquityOrder o = FromAcceptance(r);
                                               // Set after FromAcceptance, so it overrides whatever
                                               // status the record carried.
                                               o.Status = 12;
                                               o.BrokerType = r.m_BrokerType;
                                               return o;
                                           });
        } else if (code == "ORDREJCHE" || code == "ODDRMODREJCHE") {
            Take<rec::OrderRejectCacheRec>(topic, data, length, Change::Reject, FromReject);
        } else if (code == "ORDTRDNOTF" || code == "ORDTRDNOTF_ODD") {
            Take<rec::TradeNoticeRec>(topic, data, length, Change::Trade, FromTrade);
        } else if (code == "EQORMOINVRQ") {
            Take<rec::InvestorOrderRec>(topic, data, length, Change::Investor, FromInvestor);
        }
    } catch (const std::exception& e) {
        // An exception ends here, so one bad record is logged with its topic and the next can
        // still be handled.
        platform::LogLine(platform::LogLevel::Err, code + ": " + e.what());
    }
    return 0;
}

// Answers a request for the current orders. The filter names a symbol as the exchange knows it,
// while the stored orders carry unique symbols, so the name is translated before the filter is
// handed over.
int32_t OnSnapshot(const char16_t*, const char16_t*, void* data, intptr_t rowCallback) {
    const auto ask = pc::SnapshotAskOf<rec::SnapshotFilterRec>(data, rowCallback);
    if (!ask) {
        return 0;
    }
    auto filter = std::make_unique<OrderFilter>(pc::OrderFilterFieldsOf(ask->filter));
    if (filter->uniqueSymbol != "ALL") {
        const std::string symbol = filter->uniqueSymbol;
        // Exchange 1 uses the BSE lookup and any other value the NSE one. "ALL" never gets here,
        // so it stays a wildcard and is not looked up as a symbol.
        filter->uniqueSymbol = filter->exchange == 1 ? Scrip().GetUniqSymForBSESym(symbol)
                                                     : Scrip().GetUniqSymForNSESym(symbol);
    }
    pc::AnswerOrderSnapshot(Orders(), ask->asker, ask->callback, std::move(filter));
    Log("Get Snapshot for Order Cache");
    return 0;
}

int32_t OnDownloadEnd(const char16_t*, const char16_t*, void*, intptr_t) {
    // Counts the whole book, not just the current batch; BulkDownloadDataCount gives the latter.
    const auto count = static_cast<int32_t>(Orders().RowCount());
    OrderCacheHandler::GetInstance().SendMsg("UIDWLDEND", &count, sizeof count);
    return 0;
}

int32_t OrderCacheHandler::Subscribe() {
    // Each code here has its branch in OnOrder. A new topic needs both: without a branch its
    // records arrive and are ignored, and without an entry here they do not arrive at all.
    for (const char* code : {"ORDCACHE", "ORDADDCHE", "ORDACPCHE", "ORDCANCACHE", "ORDREJCHE",
                             "ORDCHEOW", "ORDTRDNOTF", "ORDTRDNOTF_ODD", "DRORDODADDCHE",
                             "ODDRMODACPCHE", "ODDRMODREJCHE", "EQORMOINVRQ"}) {
        SubscribeTopic(code, &OnOrder);
    }
    SubscribeTopic("DWLDEND", &OnDownloadEnd);
    // Only the result of this last subscription is returned.
    return SubscribeTopic("ORDSNAP", &OnSnapshot);
}

// Writes the orders from list position `from` into the caller's array, at most as many as it
// holds; returns the number written.
int32_t FillArray(platform::SafeArray** rows, size_t from, size_t count) {
    // An element may be larger than a row, but not smaller, or writing a row would run into the
    // next element.
    if (rows == nullptr || *rows == nullptr || (*rows)->data == nullptr ||
        (*rows)->elementSize < sizeof(rec::OrderRowRec)) {
        platform::LogLine(platform::LogLevel::Err,
                          "StockOrderBook: the array's elements are not order rows");
        return 0;
    }
    platform::SafeArray& array = **rows;
    // The orders are copied out under the lock and turned into rows afterwards, so the lookups and
    // string allocations do not hold up incoming records.
    const auto orders = Orders().Read([&](const EquityOrderCollection::Book& book) {
        std::vector<EquityOrder> out;
        // The smaller of the caller's limit and the array's size. With 10 orders in the book, from
        // = 7 and an array of 5, three rows are written; a start at or past the end of the book
        // writes none.
        const size_t room = std::min<size_t>(count, array.count);
        for (size_t i = from; i < book.size() && out.size() < room; ++i) {
            out.push_back(book.at(i));
        }
        return out;
    });
    auto* bytes = static_cast<uint8_t*>(array.data);
    for (size_t i = 0; i < orders.size(); ++i) {
        // Steps by the array's own element size, not by the size of the row, so row 2 starts at 2
        // * elementSize. The element is then reset without freeing any strings in it, so the array
        // should come in without texts of its own.
        auto* row = reinterpret_cast<rec::OrderRowRec*>(bytes + i * array.elementSize);
        *row = rec::OrderRowRec{};
        FillOrderRow(*row, orders[i]);
    }
    return static_cast<int32_t>(orders.size());
}

}  // namespace
}  // namespace stockorderbook

using namespace stockorderbook;

PELK_EXPORT int32_t InitialiseOrderCache() {
    OrderCacheHandler::GetInstance().Initialise();
    return 0;
}

// At log-off: the orders go, the books' registrations stay for the next log-on.
PELK_EXPORT int32_t UnInitialiseOrderCache() {
    OrderCacheHandler::GetInstance();
    // Orders and batch start are reset under one lock. A position left from the last session would
    // lie beyond the end of the emptied book.
    Orders().Locked([](EquityOrderCollection::Book& book) {
        book.ClearClients();
        Orders().batchStart = 0;
    });
    return 0;
}

// A bulk pass begins: the orders added from here on are its batch.
PELK_EXPORT int32_t BatchOrderStart() {
    // With 120 orders in the book the batch starts at position 120; after five more are added,
    // BulkDownloadDataCount gives 5 and BulkDownloadData begins with the first of them. A change
    // to one of the earlier 120 is not part of the batch.
    Orders().Locked([](EquityOrderCollection::Book& book) { Orders().batchStart = book.size(); });
    return 0;
}

// Fills the array from *start on; a negative start counts as 0. *count is output only: the array's
// size sets the limit. *start is not advanced, so a caller that pages adds *count itself. With 250
// orders and an array of 100, starts of 0, 100 and 200 give 100, 100 and 50 rows.
PELK_EXPORT int32_t DownloadData(platform::SafeArray** rows, int32_t* count, int32_t* start) {
    if (count == nullptr || start == nullptr) {
        return 0;
    }
    *count = FillArray(rows, *start < 0 ? 0 : static_cast<size_t>(*start), SIZE_MAX);
    return 0;
}

PELK_EXPORT int32_t BulkDownloadDataCount(int32_t* count) {
    if (count != nullptr) {
        *count = Orders().Locked([](EquityOrderCollection::Book& book) {
            // The min keeps the unsigned subtraction from wrapping: with 3 orders and a batch
            // start of 5 the result is 3 - 3 = 0.
            return static_cast<int32_t>(book.size() - std::min(book.size(), Orders().batchStart));
        });
    }
    return 0;
}

// The rows of the current bulk pass, from its first order on.
PELK_EXPORT int32_t BulkDownloadData(platform::SafeArray** rows, int32_t* count, int32_t* start) {
    if (count == nullptr || start == nullptr) {
        return 0;
    }
    // The first row comes from the stored batch start, whatever value *start holds, though the
    // pointer itself must not be null.
    const size_t first =
        Orders().Read([](const EquityOrderCollection::Book&) { return Orders().batchStart; });
    *count = FillArray(rows, first, SIZE_MAX);
    return 0;
}

// The exchange time of the order, hhmmssmmm; 0 when the cache does not hold it.
PELK_EXPORT int32_t GetOrderTime(const char* orderNo) {
    return pelk::common::CachedField(Orders(), orderNo, &EquityOrder::ExchangeTime);
}

PELK_EXPORT int32_t IsOrderCached(const char* orderNo) {
    return pelk::common::IsCached(Orders(), orderNo);
}

// The short-sell identifier of the trade's order, valid until the next call on this thread;
// empty when the cache does not hold the order.
PELK_EXPORT const char* GetShortSellId(const pelk::records::TradeNoticeRec* notice) {
    thread_local std::string answer;
    // Cleared first, so a null notice gives an empty string and not the answer of the previous
    // call.
    answer.clear();
    if (notice != nullptr) {
        // Cut in the same way as the OrderNo of the stored entries; a different width or flag
        // could give a key that does not match.
        const std::string key = FieldText(notice->m_PelkOrderCode, 18, true);
        answer = pelk::common::CachedField(Orders(), key, &EquityOrder::ReferenceId);
    }
    return answer.c_str();
}
