// OtherMarketOrders: the orders of the special boards (odd lot, bulk, foreign, auction) that
// TickReplay replays on "ODDORDCACHE", kept per board, symbol and exchange reference; the board
// watch windows get every order of their board on registration and each later change.
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "pelk/common/business_handler.h"
#include "pelk/common/cache_collection.h"
#include "pelk/common/lookups.h"
#include "pelk/common/message.h"
#include "pelk/common/order_cache.h"
#include "pelk/common/strings.h"
#include "pelk/common/trade_book.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/export.h"
#include "pelk/platform/log.h"
#include "pelk/records/broadcast.h"
#include "pelk/records/caches.h"
#include "pelk/records/intake.h"

namespace othermarketorders {
namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;

// The lookups are built on first use and shared by the handler, which takes them in its
// constructor, and by the functions here that translate symbols.
pc::ScripLookups& Scrip() {
    static pc::ScripLookups lookups;
    return lookups;
}

// The single handler of the component. It owns the connection to the bus, while the callbacks it
// subscribes are free functions that reach it through GetInstance and reach the orders through
// Orders().
class OtherMarketHandler final : public pc::CacheHandler {
public:
    OtherMarketHandler() : CacheHandler(Scrip()) {}
    static OtherMarketHandler& GetInstance() { return pc::HandlerInstance<OtherMarketHandler>(); }
    int32_t Subscribe() override;
};

void Log(std::string_view text) {
    OtherMarketHandler::GetInstance().Log(text);
}

// The arguments pass through C varargs, so each must match its format exactly: callers cast to
// long for %ld and pass c_str() for %s. Text beyond 511 characters is cut by snprintf, which keeps
// the terminator.
template <typename... Args>
void Logf(const char* format, Args... args) {
    char line[512];
    std::snprintf(line, sizeof line, format, args...);
    Log(line);
}

constexpr int32_t kDelete = 2;

// One order, identified by EntryType, UniqueSymbol and ExchangeRefNo together. The sequence number
// plays no part in finding it. The strings are copies of its own, so an order outlives the bus
// record it came from.
struct OddLotOrder {
    int32_t SequenceNo = 0;
    int32_t EntryType = 0;
    int32_t ExDestination = 0;
    int32_t Product = 0;
    int32_t Side = 0;
    int32_t Quantity = 0;
    int32_t Price = 0;
    int32_t Action = 0;  // 0 add, 1 modify, 2 delete
    std::string UniqueSymbol;
    std::string ExchangeRefNo;
    // In an incoming order this says whether to push the change. In a stored order it keeps the
    // value of the record that first added it.
    bool SendToUI = false;
};

// The conditions of one window. 5 for the entry type, 5 for the destination, 6 for the product and
// "ALL" for the symbol each match anything. The default entry type 0 is a real board, not a
// wildcard.
class OddLotOrderFilter final : public pc::CacheFilter<OddLotOrder> {
public:
    int32_t entryType = 0;
    int32_t exDestination = 5;
    int32_t product = 6;
    std::string uniqueSymbol = "ALL";
    std::string condition;

    // All four conditions must hold. With entry type 0, destination 8, product 6 and "ALL", an
    // order of board 0 on destination 8 matches whatever its product, and one on destination 0
    // does not. The condition text is not tested here, as OnSnapshot uses it to decide whether to
    // register at all.
    bool Match(const OddLotOrder& row) const override {
        return (entryType == 5 || entryType == row.EntryType) &&
               (exDestination == 5 || exDestination == row.ExDestination) &&
               (product == 6 || product == row.Product) &&
               (uniqueSymbol == "ALL" || uniqueSymbol == row.UniqueSymbol);
    }
};

// A board window's registration is keyed by its board and its window: two boards of one window
// and two windows of one board never collide.
using Registration = std::pair<int32_t, int32_t>;

class OddLotOrderCollection final
    : public pc::CacheCollection<OddLotOrder, std::string, Registration> {
public:
    // entry type -> unique symbol -> exchange reference -> order; under the collection's lock.
    using Level3 = std::map<std::string, OddLotOrder>;
    using Level2 = std::map<std::string, Level3>;
    // The maps are sorted, so a replay runs by symbol and then by reference as text: "0-1-X4"
    // comes before "0-2-X1".
    std::map<int32_t, Level2> book;

    // Offers a changed order to every registration whose filter matches it.
    void Push(Book& b, const OddLotOrder& row) {
        // Runs with the lock held, which the Book argument stands for. The row need not be in the
        // book: a modify also pushes a delete made up for the occasion.
        for (const auto& [key, reg] : b.registrations()) {
            if (reg.filter->Match(row)) {
                b.Offer(reg.callback, reg.asker, *reg.filter, row);
                Log("TBaseCollection:: UpdateUI SendToUI");
            } else {
                Log("TBaseCollection:: UpdateUI SendToUI IN ELSE");
            }
        }
    }

protected:
    // A new registration receives every order of its board, whatever its other conditions.
    void ApplyFilter(Book& b, int32_t asker, RowCallback callback, const Filter& f) override {
        // The cast holds because OnSnapshot, the one place that registers here, always passes an
        // OddLotOrderFilter.
        const auto& filter = static_cast<const OddLotOrderFilter&>(f);
        Logf("MapSize in Removelist othercache in ApplyFilter_Odd-- > %ld EntryType %ld",
             static_cast<long>(b.registrations().size()), static_cast<long>(filter.entryType));
        // Uses find rather than the index operator, so asking for a board without orders does not
        // create it.
        const auto board = book.find(filter.entryType);
        if (board == book.end()) {
            return;
        }
        for (const auto& [symbol, orders] : board->second) {
            Logf("First [%ld] SecondCopy Map Size %ld", static_cast<long>(filter.entryType),
                 static_cast<long>(orders.size()));
            for (const auto& [ref, row] : orders) {
                b.Offer(callback, asker, filter, row);
            }
        }
    }
    void SendToUI(const Delivery& d) override;
};

OddLotOrderCollection& Orders() {
    static OddLotOrderCollection orders;
    return orders;
}

// Turns one offered order into the record a window understands. Symbol and series are not stored
// with the order but looked up from the unique symbol at each delivery.
void OddLotOrderCollection::SendToUI(const Delivery& d) {
    const OddLotOrder& o = d.row;
    Log("<< send to ui called >>");
    const platform::Bstr unique(o.UniqueSymbol);
    const platform::Bstr reference(o.ExchangeRefNo);
    const platform::Bstr symbol(Scrip().GetEquitySymbol(o.UniqueSymbol));
    const platform::Bstr series(Scrip().GetEquitySeries(o.UniqueSymbol));
    // The record borrows its strings from the Bstr objects above, which are freed when this
    // function returns. A callback must copy any text it wants to keep.
    rec::OddLotRowRec row{o.SequenceNo, o.EntryType,     o.ExDestination, o.Product,
                          o.Side,       o.Quantity,      o.Price,         o.Action,
                          unique.get(), reference.get(), symbol.get(),    series.get()};
    Logf("SequenceNo in OtherCache [%ld]", static_cast<long>(o.SequenceNo));
    Log("OTHER ORDER CACHE SENDS THE DATA TO UI ---test");
    d.callback(d.asker, &row);
    // The notification follows the callback, so the window has been handed the row before it is
    // told of it.
    pc::NotifyAsker(d.window, 0);
    Log("OTHER ORDER CACHE SENDS BEFORE SEND MSG---test");
}

// Copies the fixed-width bus record into an order that owns its text.
OddLotOrder PropulateOddLotDownLoadObj(const rec::OddLotOrderRec& r) {
    Log("Inside PropulateOddLotDownLoadObj in OtherCache");
    OddLotOrder o;
    o.SequenceNo = r.SequenceNo;
    o.EntryType = r.EntryType;
    o.ExDestination = r.Exchange;
    o.Product = r.Product;
    o.Side = r.Side;
    o.Quantity = r.Quantity;
    o.Price = r.Price;
    o.Action = r.Action;
    o.UniqueSymbol = pc::FieldText(r.Symbol, 12, true);
    // The reference is the innermost map key, so its padding must go: "  0-1-X1 " and "0-1-X1"
    // have to find the same order, or a modify would add a second one.
    o.ExchangeRefNo = pc::FieldText(r.ReferenceKey, 99, true);
    o.SendToUI = r.SendToUI != 0;
    Log("Inside PropulateOddLotDownLoadObj in OtherCache Before Sucess");
    return o;
}

void DumpRow(const char* what, const OddLotOrder& o) {
    Logf("Before %s In OtherCache Dump Starts-- >", what);
    Logf("%d Before %s EntryType", o.EntryType, what);
    Logf("%d Before %s Sequence No", o.SequenceNo, what);
    Logf("%d Before %s Side", o.Side, what);
    Logf("%d Before %s Quantity", o.Quantity, what);
    Logf("%d Before %s Price", o.Price, what);
    Logf("%d Before %s Action", o.Action, what);
    Logf("%s Before %s UniqueSymbol", o.UniqueSymbol.c_str(), what);
    Logf("%s Before %s ExchangeRefNo", o.ExchangeRefNo.c_str(), what);
    Logf("Before %s In OtherCache Dump Ends-- >", what);
}

// Applies one board record. Every change is kept, whether the board's book is open in the main
// program or not; only an open book is told of it. A delete removes the order; a delete of an
// order the book does not hold stores nothing.
void UpdateOddLotOrderDownCollection(OddLotOrder incoming) {
    Logf("Inside UpdateOddLotOrderDownCollection in OtherCache -- > pOrderObj->m_SendToUI[%ld]",
         static_cast<long>(incoming.SendToUI));
    OddLotOrderCollection& orders = Orders();
    // The book change and its pushes are one locked step, so code that reads the book under the
    // same lock cannot see the one without the other.
    orders.Locked([&](OddLotOrderCollection::Book& b) {
        // Creates the board and the symbol when they are missing, even for a delete of an unknown
        // order. That leaves at most an empty map, which a replay passes over.
        auto& level3 = orders.book[incoming.EntryType][incoming.UniqueSymbol];
        const auto found = level3.find(incoming.ExchangeRefNo);
        // Taken from the incoming record, because the flag in the stored order is never updated.
        const bool open = incoming.SendToUI;
        if (found != level3.end()) {
            OddLotOrder& stored = found->second;
            const int32_t action = incoming.Action;
            // Any other action code leaves the stored order as it was, though an open board is
            // still sent that order.
            if (action == 0 || action == 1 || action == kDelete) {
                // The assignment overwrites the whole order, so the stored flag is saved before it
                // and put back after it.
                const bool sendToUI = stored.SendToUI;
                stored = incoming;
                stored.SendToUI = sendToUI;
            }
            if (open) {
                // A modify reaches the windows as a delete followed by the new order. The delete
                // is copied after the overwrite, so it carries the new values: changing quantity
                // 10 to 15 sends action 2 with 15, then action 1 with 15. A window must therefore
                // find the old row by its reference, not by its values.
                if (action == 1) {
                    OddLotOrder removed = stored;
                    removed.Action = kDelete;
                    orders.Push(b, removed);
                }
                DumpRow("Update/Delete", stored);
                orders.Push(b, stored);
            }
            // Erasing has to come last, since stored refers to the element being removed and the
            // pushes above still read it.
            if (action == kDelete) {
                level3.erase(found);
            }
            return;
        }
        // An order not in the book is pushed as it came, without a delete before it, and this
        // includes a delete of an unknown order.
        if (open) {
            DumpRow("Add", incoming);
            orders.Push(b, incoming);
        }
        // A modify of an unknown order is therefore kept like an add, with its action still 1.
        if (incoming.Action != kDelete) {
            // The key is copied first so that it does not depend on a string that is being moved
            // from.
            const std::string key = incoming.ExchangeRefNo;
            level3.emplace(key, std::move(incoming));
        }
    });
    Log("Before Return From UpdateOddLotOrderDownCollection");
}

// Takes a board record from the bus to the book. The topic is compared again before the data is
// read, and a record that RecordIn does not accept is skipped.
int32_t OnBoardRecord(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    Log("Inside OtherCache Before Topic Compare");
    if (data != nullptr && rec::TopicText(topic) == "ODDORDCACHE") {
        Log("Inside OtherCache After Topic Compare");
        try {
            if (const auto r = rec::RecordIn<rec::OddLotOrderRec>(topic, data, length)) {
                Log("Inside OtherCache After Trim ReferenceID");
                UpdateOddLotOrderDownCollection(PropulateOddLotDownLoadObj(*r));
                Log("Inside OtherCache After UpdateOddLotOrderDownCollection");
            }
        } catch (const std::exception&) {
            // The exception stops here and is answered with 0 like every other outcome, so it does
            // not pass into the bus code that made the call.
            Log("OrderUpdate in Cache Fail...");
            return 0;
        }
    }
    Log("Order Notification Received");
    return 0;
}

// For a snapshot the last argument is not a length but the window's row callback, carried as an
// integer. SnapshotAskOf turns both arguments into a filter, an asker and a callback, or into
// nothing, in which case the request is ignored.
int32_t OnSnapshot(const char16_t*, const char16_t*, void* data, intptr_t rowCallback) {
    const auto ask = pc::SnapshotAskOf<rec::BoardSnapshotFilterRec>(data, rowCallback);
    if (!ask) {
        return 0;
    }
    const rec::BoardSnapshotFilterRec& f = ask->filter;
    auto filter = std::make_unique<OddLotOrderFilter>();
    const std::string symbol = pc::WideToChar(f.Symbol);
    // Stored orders carry unique symbols, so the window's symbol has to be translated before Match
    // can compare it. Exchange 1 uses the BSE table and any other value, such as 8, the NSE table.
    filter->uniqueSymbol = symbol == "ALL"   ? symbol
                           : f.Exchange == 1 ? Scrip().GetUniqSymForBSESym(symbol)
                                             : Scrip().GetUniqSymForNSESym(symbol);
    filter->entryType = f.EntryType;
    filter->exDestination = f.Exchange;
    filter->product = f.Product;
    filter->condition = pc::WideToChar(f.Condition);
    Logf("%d EntryType in Snap In OtherCache -- >", f.EntryType);
    // Only a request for every order of the board registers.
    if (filter->condition == "ALL") {
        // The key is the board and the window, and OnRemove must build the same pair to find it
        // again. The filter is moved into the collection and must not be used afterwards.
        Orders().AddToFilter({f.EntryType, ask->asker}, ask->asker, ask->callback,
                             std::move(filter));
    }
    Log("Get Snapshot for Order Cache");
    return 0;
}

// Passes a recovery request on under another topic.
int32_t OnRecoveryRequest(const char16_t*, const char16_t*, void* data, intptr_t length) {
    Log("Inside TickerRecoveryRequest  in OtherCache");
    Log("Before Request Sent in OtherCache");
    // Exactly the record's 16 bytes go on, whatever length was delivered.
    rec::RecoveryRequestRec r{};
    // The length is tested before the cast, since a negative one would become a huge size. Because
    // the record starts zeroed, a delivery of 12 bytes goes on with its last 4 bytes zero, and one
    // without data goes on as 16 zero bytes.
    if (data != nullptr && length > 0) {
        std::memcpy(&r, data, std::min<size_t>(sizeof r, static_cast<size_t>(length)));
    }
    OtherMarketHandler::GetInstance().SendMsg("RECREQUE", &r, sizeof r);
    Log("After Request Sent in OtherCache");
    return 0;
}

int32_t OnRemove(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    Logf("MapSize in Removelist othercache -- > %ld",
         static_cast<long>(Orders().RegistrationCount()));
    if (const auto r = rec::RecordIn<rec::BoardRemoveRec>(topic, data, length)) {
        // Ends one window's interest in one board. The same window keeps its registrations for
        // other boards, because the entry type is part of the key.
        Orders().RemoveFromFilter({r->EntryType, r->WindowId});
        Logf("In cache --revmove filter [%ld]", static_cast<long>(r->WindowId));
    }
    return 0;
}

// Empties the orders but not the registrations, so windows that stay open receive the orders that
// arrive after the next logon.
int32_t OnLogOff(const char16_t*, const char16_t*, void*, intptr_t) {
    Orders().Locked([](OddLotOrderCollection::Book&) { Orders().book.clear(); });
    return 0;
}

// Does nothing, for topics that are subscribed without needing any work here.
int32_t Ignore(const char16_t*, const char16_t*, void*, intptr_t) {
    return 0;
}

// Ties each topic to its callback. The logon topic goes to Ignore, as the book is emptied at
// logoff. The result returned is that of the last subscription.
int32_t OtherMarketHandler::Subscribe() {
    SubscribeTopic("ODDORDSNAP", &OnSnapshot);
    SubscribeTopic("ODDORDCACHE", &OnBoardRecord);
    SubscribeTopic("UIRECREQ", &OnRecoveryRequest);
    SubscribeTopic("REMOFCHE", &OnRemove);
    SubscribeTopic("LOGOFFQ", &OnLogOff);
    SubscribeTopic("SUBSCRRP", &Ignore);
    return SubscribeTopic("LOGONQ", &Ignore);
}

}  // namespace
}  // namespace othermarketorders

using namespace othermarketorders;

PELK_EXPORT int32_t InitialiseOtherMktOrderCache() {
    OtherMarketHandler::GetInstance().Initialise();
    return 0;
}

// Empties the collection's row list only; the subscriptions, the board book and the
// registrations stay.
PELK_EXPORT int32_t UnInitialiseOtherMktOrderCache() {
    OtherMarketHandler::GetInstance();
    Orders().ClearClients();
    return 0;
}

// The time of an order of the collection's row list. The board orders live in the board book,
// never in that list, so the answer is 0 for every order.
PELK_EXPORT int32_t GetOrderTime(const char* /*orderCode*/) {
    return 0;
}
