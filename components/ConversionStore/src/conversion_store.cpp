// ConversionStore: one position row per trade the trade books hand over ("CTODTRD"); the day's
// conversions ("CTODDLDR", "CTODCONF") move quantity from a client's intraday rows of a symbol
// and side to its delivery (equity) or carry-forward row; snapshots and pushed rows for the
// position window; and the price changes of the held symbols passed on for mark-to-market.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "pelk/common/business_handler.h"
#include "pelk/common/cache_collection.h"
#include "pelk/common/checked_values.h"
#include "pelk/common/client_notify.h"
#include "pelk/common/code_tables.h"
#include "pelk/common/editions.h"
#include "pelk/common/log_binding.h"
#include "pelk/common/lookups.h"
#include "pelk/common/message.h"
#include "pelk/common/strings.h"
#include "pelk/common/trade_book.h"
#include "pelk/common/trade_cache.h"
#include "pelk/common/trade_filter.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/export.h"
#include "pelk/platform/log.h"
#include "pelk/records/caches.h"
#include "pelk/records/instruments.h"
#include "pelk/records/intake.h"

namespace conversionstore {
namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;

// The store's tie to the bus. Its callbacks are plain functions, which reach it through
// GetInstance to send messages and write log lines.
class ConversionHandler final : public pc::BusinessHandler {
public:
    static ConversionHandler& GetInstance() { return pc::HandlerInstance<ConversionHandler>(); }
    int32_t Subscribe() override;
    int32_t UnSubscribe() override;
    int32_t Initialise() override;
    int32_t UnInitialise() override { return UnSubscribe(); }
};

// No order book: the store asks for no order times.
pc::TradeCacheLookups& Entries() {
    static pc::TradeCacheLookups bound;
    return bound;
}

void Log(std::string_view text) {
    ConversionHandler::GetInstance().WriteLog(2, 2, text);
}

// A line of each price record.
void Trace(std::string_view text) {
    ConversionHandler::GetInstance().WriteLog(pc::kLogRecord, 2, text);
}

// One row of the window. While a conversion is pushed, Quantity briefly holds the change instead
// of the total, so it may be read only under the collection's lock.
struct ConversionPosition {
    std::string Symbol;
    std::string UniqueSymbol;
    int32_t ProductType = 0;
    int32_t CIFCode = 0;
    int32_t Exchange = 0;
    int32_t PositionKind = 0;  // 0 delivery, 1 intraday, 2 carry-forward
    int32_t Quantity = 0;
    int32_t Side = 0;
    int32_t Price = 0;
    std::string ClientId;
    // 1 for rows from trades and for changed rows, 0 for a row that a conversion has just created.
    int32_t UpdateFlag = 0;
};

constexpr int32_t kIntraday = 1;

// Copies the record's fixed texts into strings, so the position does not depend on the message
// buffer after the callback returns.
ConversionPosition PositionOf(const rec::ConversionTradeRec& r) {
    ConversionPosition p;
    p.Symbol = pc::FieldText(pc::GetText(r.Symbol), 45);
    p.UniqueSymbol = pc::FieldText(pc::GetText(r.UniqueSymbol), 12);
    p.ProductType = r.ProductType;
    p.CIFCode = r.CIFCode;
    p.Exchange = r.Exchange;
    p.PositionKind = r.PositionKind;
    p.Quantity = r.Quantity;
    p.Side = r.Side;
    p.Price = r.Price;
    p.ClientId = pc::FieldText(pc::GetText(r.ClientId), 12, true);
    p.UpdateFlag = 1;
    return p;
}

// "<exchange>-<product code>-<unique symbol>": the key ScripMaster watches a position under.
std::string PositionKey(const ConversionPosition& p) {
    // Exchange 0 and product 2, whose code is "5", give "0-5-" followed by the unique symbol. The
    // middle part is the code from the table, not the product number.
    return std::to_string(p.Exchange) + "-" + std::string(pc::ProductToCode(p.ProductType)) + "-" +
           p.UniqueSymbol;
}

// The positions, with an index by (client, symbol, side) in list order for the conversions and
// the first position of each held symbol; the state the rows depend on changes only under the
// lock.
class ConversionCollection final : public pc::CacheCollection<ConversionPosition, size_t> {
public:
    using Group = std::tuple<std::string, std::string, int32_t>;

    // Set when a subscription reply arrives and cleared by a snapshot. New symbols are asked for
    // only while it is set; otherwise the next reply asks for every row.
    bool markToMarketReady = false;
    // The asker of the latest snapshot, which NotifyWindow gives for rows pushed later.
    int32_t latestSnapshot = 0;

    // Appends a position (under the lock) and offers it to the window.
    ConversionPosition& Append(Book& book, ConversionPosition p) {
        // Taken before p is moved from, since its texts are gone afterwards.
        const Group group{p.ClientId, p.UniqueSymbol, p.Side};
        // Both indexes keep pointers to the stored row, so rows must stay at their address until
        // Clear.
        ConversionPosition& stored = book.AddClient(std::move(p));
        groups_[group].push_back(&stored);
        // Does nothing for a symbol already held, so the entry stays with its earliest row.
        held_.try_emplace(stored.UniqueSymbol, &stored);
        return stored;
    }
    bool Holds(const std::string& unique) const { return held_.count(unique) != 0; }
    // The earliest position of the symbol in list order; null when none is held.
    const ConversionPosition* FirstOf(const std::string& unique) const {
        const auto it = held_.find(unique);
        return it == held_.end() ? nullptr : it->second;
    }
    // Creates an empty group when there is none, so even a lookup changes the map and needs the
    // lock that writers take.
    std::vector<ConversionPosition*>& GroupOf(const ConversionPosition& p) {
        return groups_[Group{p.ClientId, p.UniqueSymbol, p.Side}];
    }
    // Rows and indexes go together, under the caller's lock, or the indexes would point at deleted
    // rows.
    void Clear(Book& book) {
        book.ClearClients();
        groups_.clear();
        held_.clear();
    }

protected:
    std::optional<int32_t> NotifyWindow(int32_t, const Filter&) const override {
        return latestSnapshot;
    }
    void SendToUI(const Delivery& d) override;

private:
    // Rows are appended at the end, so the back of a group is its newest row; MoveToDelivery
    // relies on that order.
    std::map<Group, std::vector<ConversionPosition*>> groups_;
    std::unordered_map<std::string, const ConversionPosition*> held_;
};

ConversionCollection& Positions() {
    static ConversionCollection positions;
    return positions;
}

// For product 2 the lookup is skipped and a default set of factors comes back.
pc::InstrumentFactors FactorsOf(const std::string& unique, int32_t product, int32_t exchange) {
    // Equity rows carry no factors.
    return product == 2 ? pc::InstrumentFactors{}
                        : Entries().scrip.GetNum_demByProdExch(unique, product, exchange);
}

// The five factors into the st_ fields of a row or a mark-to-market record.
template <typename Rec>
void SetFactors(Rec& r, const pc::InstrumentFactors& f) {
    r.st_QtyNum = f.values[0];
    r.st_QtyDem = f.values[1];
    r.st_PriNum = f.values[2];
    r.st_PriDem = f.values[3];
    r.st_TrdLot = f.values[4];
}

// Builds one window row. The record holds only pointers to the texts, and the Bstr locals own
// them, so a receiver must copy what it wants to keep before the callback returns.
void ConversionCollection::SendToUI(const Delivery& d) {
    const ConversionPosition& p = d.row;
    const pc::ScripLookups& scrip = Entries().scrip;
    const pc::InstrumentFactors f = FactorsOf(p.UniqueSymbol, p.ProductType, p.Exchange);
    // A product other than 2 has no series to look up and shows a blank.
    const platform::Bstr series(p.ProductType == 2 ? scrip.GetEquitySeries(p.UniqueSymbol) : " ");
    const platform::Bstr unique(p.UniqueSymbol);
    const platform::Bstr symbol(p.Symbol);
    const platform::Bstr client(p.ClientId);
    rec::CTODRowRec row{};
    row.DisplayProduct =
        scrip.GetDisplayProductByProdExch(p.UniqueSymbol, p.ProductType, p.Exchange);
    row.CIFCode = p.CIFCode;
    row.Exchange = p.Exchange;
    row.PositionKind = p.PositionKind;
    row.Quantity = p.Quantity;
    row.Side = p.Side;
    row.Price = p.Price;
    row.UpdateFlag = p.UpdateFlag;
    SetFactors(row, f);
    row.Series = series.get();
    row.UniqueSymbol = unique.get();
    row.Symbol = symbol.get();
    row.st_ClientID = client.get();
    Log("<-- Delivery position sent to vb -->");
    d.callback(d.asker, &row);
    Log("<-- After UpdateBook CTOD sent to vb -->");
    // The window is notified after the callback has handed the row over, so the row is already
    // there when the notice arrives.
    pc::NotifyAsker(d.window, 1003);
}

// Asks ScripMaster to watch a held position, unless the edition has no mark-to-market.
void RequestMarkToMarket(const std::string& key) {
    if (Entries().settings.GetCompany() == pc::Edition::Ulvan) {
        return;
    }
    rec::MarkToMarketRequestRec r{};
    pc::SetText(r.Key, key);
    ConversionHandler::GetInstance().SendMsg("GETMTMDATA", &r, sizeof r);
}

// Each trade gets its own row, even for a client and symbol already held. Mark-to-market is asked
// for once per symbol: the first trade of a symbol asks, a second one does not.
void AddConversionTrade(const rec::ConversionTradeRec& record) {
    ConversionPosition p = PositionOf(record);
    // Built before the move below empties p.
    const std::string key = PositionKey(p);
    ConversionCollection& positions = Positions();
    const bool ask = positions.Locked([&](ConversionCollection::Book& book) {
        // Has to be checked before Append, which registers the symbol and would make the answer
        // false for every trade. Doing both under one lock keeps two trades of a new symbol from
        // both counting as first.
        const bool firstOfSymbol = !positions.Holds(p.UniqueSymbol);
        positions.Append(book, std::move(p));
        return firstOfSymbol && positions.markToMarketReady;
    });
    // Sent after the lock is released, so whatever the message sets off does not run under it.
    if (ask) {
        RequestMarkToMarket(key);
    }
    Log("Doubled Buy Qty");
}

// Moves the converted quantity from the newest intraday rows of the client, symbol and side to
// the one delivery (equity) or carry-forward row of the same; each change is pushed as a delta.
void MoveToDelivery(const rec::ConversionTradeRec& record) {
    // The record gives the client, symbol, side and quantity. Its price is not used; a target row
    // takes the price of the intraday row the quantity came from.
    ConversionPosition r = PositionOf(record);
    // A rejected conversion stays intraday: it comes with the intraday kind and moves nothing.
    if (r.Quantity < 0 || r.PositionKind == kIntraday) {
        return;
    }
    // Decided by the product, not by the kind in the record: a product 2 record of kind 2 still
    // goes to a kind 0 row.
    const int32_t target = r.ProductType == 2 ? 0 : 2;
    ConversionCollection& positions = Positions();
    pc::Totals totals;
    positions.Locked([&](ConversionCollection::Book& book) {
        // What is still to be moved. With 120 against an older row of 50 and a newer one of 100,
        // the newer gives 100 and keeps 0, the older gives 20 and keeps 30, and the target gains
        // 120. If the rows run out first, the remainder is dropped.
        int32_t amount = r.Quantity;
        // A copy of the group: the first target row is appended to it on the way.
        const std::vector<ConversionPosition*> group = positions.GroupOf(r);
        // Backwards, so the newest row is used up first.
        for (auto it = group.rbegin(); it != group.rend() && amount > 0; ++it) {
            ConversionPosition& p = **it;
            // Skips target rows of the same group and rows emptied by earlier conversions, which
            // stay in the list with quantity 0.
            if (p.PositionKind != kIntraday || p.Quantity <= 0) {
                continue;
            }
            const int32_t moved = std::min(amount, p.Quantity);
            const int32_t rest = p.Quantity - moved;
            p.UpdateFlag = 1;
            // The push sends the row as it stands, so Quantity carries the change, such as -100,
            // for that call and gets the remaining total right after. The lock covers both steps,
            // so no reader under it sees the change as a total.
            p.Quantity = -moved;
            book.UpdateUI(p);
            p.Quantity = rest;

            ConversionPosition* to = nullptr;
            // Searches the live group, not the copy, so a target row created for the previous
            // intraday row is found and added to rather than created twice.
            for (ConversionPosition* candidate : positions.GroupOf(r)) {
                if (candidate->PositionKind == target) {
                    to = candidate;
                    break;
                }
            }
            if (to != nullptr) {
                // The old total is set aside while the row carries the change to the window; Add
                // then joins the two and holds the result at the 32-bit limit.
                const int32_t old = to->Quantity;
                to->Quantity = moved;
                to->UpdateFlag = 1;
                // The last intraday row used decides the price, so a conversion over several rows
                // leaves the target with the oldest one's.
                to->Price = p.Price;
                book.UpdateUI(*to);
                to->Quantity = totals.Add(old, moved);
            } else {
                // The new row's symbol, exchange and product come from the record. Append itself
                // offers it to the window, and as the row starts from nothing, its quantity is
                // both change and total, so no separate push is needed.
                ConversionPosition created = r;
                created.PositionKind = target;
                created.UpdateFlag = 0;
                created.Price = p.Price;
                created.Quantity = moved;
                positions.Append(book, std::move(created));
            }
            // moved is never more than amount, so this ends at exactly 0 or with what the rows
            // could not cover.
            amount -= moved;
        }
    });
    // A total held at its limit is journalled after the lock is released; the move itself stands.
    if (totals.stopped()) {
        Log(pc::OutcomeLine(pc::OutcomeOf(totals), "ConversionStore",
                            "conversion of " + r.UniqueSymbol + " for " + r.ClientId));
    }
}

// One callback for four topics, told apart by their code. "CTODDLD" is accepted and ignored, as is
// a message without data or with a record that does not fit. Exceptions are logged here and do not
// reach the caller.
int32_t OnConversion(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const std::string code = rec::TopicText(topic);
    if (data == nullptr || code == "CTODDLD") {
        return 0;
    }
    try {
        const auto r = rec::RecordIn<rec::ConversionTradeRec>(topic, data, length);
        if (!r) {
            return 0;
        }
        if (code == "CTODTRD") {
            AddConversionTrade(*r);
        } else if (code == "CTODDLDR" || code == "CTODCONF") {
            MoveToDelivery(*r);
        }
    } catch (const std::exception&) {
        Log("Process CTODUpdate Error..");
    }
    return 0;
}

// The last argument is the row callback here, where the other topics pass a length. The two
// lambdas give the shared snapshot code the store's own parts: the symbol translation of the
// filter and what changes with a new asker.
int32_t OnSnapshot(const char16_t*, const char16_t*, void* data, intptr_t rowCallback) {
    try {
        ConversionCollection& positions = Positions();
        const bool served = pc::ServeTradeSnapshot<ConversionPosition>(
            positions, data, rowCallback,
            [](const pc::TradeFilterFields& f) {
                const pc::ScripLookups& scrip = Entries().scrip;
                // The filter holds a typed symbol while rows are matched by unique symbol, so it
                // is translated by product: derivatives by product and exchange, product 2 by
                // exchange alone.
                return f.productType != 2
                           ? scrip.GetDerivUniqueSymbolByProdExch(f.uniqueSymbol, f.productType,
                                                                  f.exchange)
                           : scrip.UniqueSymbolOnExchange(f.uniqueSymbol, f.exchange);
            },
            [&positions](int32_t asker) {
                // Rows pushed from now on go with this asker, and new symbols are not asked for
                // until the next subscription reply.
                positions.latestSnapshot = asker;
                positions.markToMarketReady = false;
            });
        if (served) {
            Log("Get Snapshot for CTOD Cache Received");
        }
    } catch (const std::exception&) {
        Log("Process Trade Update Error..");
    }
    return 0;
}

int32_t OnPriceChange(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    try {
        const auto r = rec::RecordIn<rec::PriceChangeRec>(topic, data, length);
        if (!r) {
            return 0;
        }
        const std::string instrument(pc::GetText(r->Instrument));
        std::optional<ConversionPosition> held;
        // Other kinds are traced below but not passed on, and neither is a symbol without a row.
        if (r->Kind == 2) {
            held = Positions().Read(
                [&](const ConversionCollection::Book&) -> std::optional<ConversionPosition> {
                    const ConversionPosition* first = Positions().FirstOf(instrument);
                    if (first == nullptr) {
                        return std::nullopt;
                    }
                    // Returned as a copy, so the lookups and the message below work without the
                    // lock and a Clear in between does no harm.
                    return *first;
                });
        }
        if (held) {
            const pc::InstrumentFactors f =
                FactorsOf(held->UniqueSymbol, held->ProductType, held->Exchange);
            // The message carries pointers to these texts, so they must outlive SendMsg and are
            // good only during the delivery.
            const platform::Bstr unique(instrument);
            const platform::Bstr symbol(held->Symbol);
            rec::MarkToMarketRec m{};
            m.st_Price = r->Price;
            m.st_PriceType = r->Kind;
            SetFactors(m, f);
            m.st_UniqSymb = unique.get();
            m.Symbol = symbol.get();
            ConversionHandler::GetInstance().SendMsg("UIMTMRESMSG", &m, sizeof m);
            // One notice follows each price passed on, after the message itself has gone out.
            pc::NotifyClientWindow(0);
        }
        char line[128];
        // Fixed buffer: a longer line is cut by snprintf, not written past the end.
        std::snprintf(line, sizeof line, "-------------Price Change ---------%s [%ld]",
                      instrument.c_str(), static_cast<long>(r->Price));
        Trace(line);
    } catch (const std::exception&) {
        // A price change that cannot be passed on is dropped.
    }
    return 0;
}

// Marks the store ready and collects the keys under one lock, so a trade arriving meanwhile is
// either in the list or asks for itself. The flag is set even when the login status keeps the asks
// back.
int32_t OnSubscribed(const char16_t*, const char16_t*, void*, intptr_t) {
    ConversionCollection& positions = Positions();
    std::vector<std::string> keys;
    positions.Locked([&](ConversionCollection::Book& book) {
        positions.markToMarketReady = true;
        // One key per row, so a symbol with two rows is asked for twice.
        book.ForEach([&](const ConversionPosition& p) { keys.push_back(PositionKey(p)); });
    });
    if (Entries().settings.GetLoginStatus() == 0) {
        for (const std::string& key : keys) {
            RequestMarkToMarket(key);
        }
    }
    return 0;
}

struct Topic {
    const char* code;
    rec::TopicCallback callback;
};
constexpr Topic kTopics[] = {
    {"CTODSNAP", &OnSnapshot},   {"CTODDLD", &OnConversion},  {"CTODTRD", &OnConversion},
    {"CTODDLDR", &OnConversion}, {"CTODCONF", &OnConversion}, {"PRCHNG", &OnPriceChange},
    {"SUBSCRRP", &OnSubscribed},
};

int32_t ConversionHandler::Subscribe() {
    int32_t result = 0;
    for (const Topic& topic : kTopics) {
        result = SubscribeTopic(topic.code, topic.callback);
    }
    return result;
}

int32_t ConversionHandler::UnSubscribe() {
    UnSubscribeTopic("CTODSNAP");
    UnSubscribeTopic("CTODDLD");
    return 0;
}

// The lookups are bound before the topics are subscribed, because a callback may come as soon as
// its topic is.
int32_t ConversionHandler::Initialise() {
    AttachDispatcher();
    Entries().Bind();
    return Subscribe();
}

}  // namespace
}  // namespace conversionstore

using namespace conversionstore;

PELK_EXPORT int32_t InitialiseConversionStore() {
    return pelk::common::InitialiseHandler<ConversionHandler>();
}

PELK_EXPORT int32_t UnInitialiseConversionStore() {
    ConversionHandler::GetInstance();
    // Empties rows and indexes under the lock. A trade that arrives later starts a new row from
    // its own quantity.
    Positions().Locked([](ConversionCollection::Book& book) { Positions().Clear(book); });
    return 0;
}
