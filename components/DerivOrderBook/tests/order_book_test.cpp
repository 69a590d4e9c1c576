// The derivative order cache through its exports and the real bus: order messages published on
// their topics, books asking on FOORDSNAP, rows and NOTIFYs as the books receive them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pelk/common/strings.h"
#include "pelk/dcache/test_host.h"
#include "pelk/derivorderbook/exports.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/window.h"
#include "pelk/records/caches.h"
#include "pelk/records/deriv_orders.h"
#include "pelk/records/downloads.h"
#include "pelk/records/orders.h"

namespace {

namespace rec = pelk::records;
using pelk::dcache::testing::CacheHost;
using pelk::dcache::testing::RowSink;
using pelk::dcache::testing::Text;

// Order status indexes of the shared table.
constexpr int32_t kPending = 0;
constexpr int32_t kPartial = 1;
constexpr int32_t kFull = 2;
constexpr int32_t kCanceled = 3;
constexpr int32_t kRejected = 5;
// The numbers are table indexes and not steps of progress: an order moves from requested (7) to
// pending (0) in the cases below.
constexpr int32_t kRequested = 7;
constexpr int32_t kNone = 11;

// The size is deduced from the array, so a call cannot pass a width that belongs to another field.
template <size_t N>
void Put(char (&field)[N], std::string_view text) {
    pelk::common::CopyText(field, N, text);
}

// What a test sets in a message; every record is filled from it.
struct Order {
    // The table test replaces the first two characters with a reference of its own and keeps the
    // rest, so padding has to start at the third character.
    std::string ref = "A1";
    int32_t status = kPending;
    int32_t price = 1000000;
    int32_t avgPrice = 0;
    int32_t total = 10;
    int32_t pending = 10;
    int32_t executed = 0;
    int32_t exchangeTime = 93000;
    int32_t rejectCode = 0;
    int32_t brokerType = 0;
    std::string client = "C1";
    std::string symbol = "SYM1";
    std::string exchangeOrderNo = "X1";
    std::string settlor = "ST1";
    int32_t exchange = 0;
    // Product 5 and exchange 0 are also the pair that the instrument master test passes to its
    // lookups.
    int32_t product = 5;
    int32_t segment = 1;
    // Too large for 32 bits, so a timestamp narrowed on its way to the row would show up in the
    // text check.
    int64_t timeStamp = 123456789012LL;
};

// Unlike Added, this record carries the average price and the broker type, so cases that need
// either of them in the cache beforehand seed it with a download.
rec::OrderCacheRec Download(const Order& o) {
    rec::OrderCacheRec r{};
    Put(r.m_OrderID, o.ref);
    Put(r.m_ExchRefNo, o.exchangeOrderNo);
    Put(r.m_OnbehalfOfUser, o.client);
    Put(r.m_Symbol, o.symbol);
    Put(r.m_ExtraText, o.settlor);
    r.m_Product = o.product;
    r.m_ExDestination = o.exchange;
    r.m_CashMargin = o.segment;
    r.m_Price = o.price;
    r.m_AvgPrice = o.avgPrice;
    r.m_TotalQty = o.total;
    r.m_RemainQty = o.pending;
    r.m_ExecutedQty = o.executed;
    r.m_OrderStatus = o.status;
    r.m_SubOrderStatus = kNone;
    r.m_ExchLmTime = o.exchangeTime;
    r.m_RejectionCode = o.rejectCode;
    r.m_BrokerType = o.brokerType;
    r.m_EightByteValue = o.timeStamp;
    return r;
}

// The records of the order components share their head.
template <typename Rec>
void FillHead(Rec& r, const Order& o) {
    Put(r.m_PelkOrderID, o.ref);
    Put(r.m_SecondaryOrderID, o.exchangeOrderNo);
    Put(r.m_ClientID, o.client);
    Put(r.m_Symbol, o.symbol);
    r.m_Product = o.product;
    r.m_ExDestination = o.exchange;
    r.m_CashMargin = o.segment;
    r.m_Price = o.price;
    r.m_OrderQty = o.total;
    r.m_LeavesQty = o.pending;
    r.m_CumQty = o.executed;
    r.m_OrderStatus = o.status;
    r.m_ExchgLMTime = o.exchangeTime;
    r.m_TimeStamp = o.timeStamp;
}

// The order's avgPrice and brokerType are ignored here, because they have no place in what this
// builder fills.
rec::DerivOrderCacheRec Added(const Order& o) {
    rec::DerivOrderCacheRec r{};
    FillHead(r, o);
    r.m_RejectCode = o.rejectCode;
    Put(r.m_Text12, o.settlor);
    return r;
}
// The settlor is sent as a blank whatever the order says, so a stored settlor that survives a
// modification proves that the field was not taken over.
rec::DerivModifyCacheRec Modified(const Order& o) {
    rec::DerivModifyCacheRec r{};
    FillHead(r, o);
    Put(r.m_Settlor, " ");
    return r;
}
// Serves both DRCANACPCHE and FOCHEOWN, which share this layout. It sets no reject code, so a
// stored code that survives was kept by the rule.
rec::DerivCancelCacheRec Cancelled(const Order& o) {
    rec::DerivCancelCacheRec r{};
    FillHead(r, o);
    r.m_BrokerType = o.brokerType;
    Put(r.m_Settlor, " ");
    return r;
}
// Price, quantities and symbol stay zero or empty in this record, so a rule that copied them would
// wipe the stored values.
rec::DerivRejectCacheRec Rejected(const Order& o) {
    rec::DerivRejectCacheRec r{};
    Put(r.m_PelkOrderID, o.ref);
    Put(r.m_SecondaryOrderID, o.exchangeOrderNo);
    Put(r.m_ClientID, o.client);
    r.m_RejectCode = o.rejectCode;
    r.m_OrderStatus = o.status;
    r.m_TimeStamp = o.timeStamp;
    // Filled although a rejection must not change the stored exchange time; the table test sends
    // 99999 and expects 93000 to remain.
    r.m_ExchTime = o.exchangeTime;
    return r;
}
// Carries the quantities, the average price and the time of a trade, but neither the order's own
// price nor its total quantity, which remain zero in the record.
rec::DerivTradeCacheRec Traded(const Order& o) {
    rec::DerivTradeCacheRec r{};
    Put(r.m_PelkOrderID, o.ref);
    Put(r.m_ClientID, o.client);
    Put(r.m_Symbol, o.symbol);
    r.m_Product = o.product;
    r.m_AvgTrdPrice = o.avgPrice;
    r.m_RemainingQty = o.pending;
    r.m_TotalTradedToday = o.executed;
    r.m_OrderStatus = o.status;
    r.m_TimeStamp = o.timeStamp;
    r.m_ExchLMTime = o.exchangeTime;
    return r;
}

// The investor book's record, with its texts.
struct InvestorOrder {
    // These members own the texts, while rec below holds only raw pointers to them, so the object
    // has to stay alive until Publish returns. The time text "777" must not turn up as an exchange
    // time.
    platform::Bstr time{"777"}, ref, exchangeRef{"  X9  "}, text112{"T112"}, referenceId{"R1"},
        investor, symbol, settlor{"SETL"};
    rec::InvestorOrderRec rec{};
    explicit InvestorOrder(const Order& o) : ref(o.ref), investor(o.client), symbol(o.symbol) {
        // The names cross here: the order's product goes into rec_InstrumentType and its segment
        // into rec_Product.
        rec.rec_InstrumentType = o.product;
        rec.rec_Exchange = o.exchange;
        rec.rec_Product = o.segment;
        rec.rec_Price = o.price;
        rec.rec_TotalQty = o.total;
        rec.rec_PendingQty = o.pending;
        rec.rec_Status = o.status;
        rec.rec_SubStatus = 11;
        rec.rec_OrderTime = time.get();
        rec.rec_OrderRefNo = ref.get();
        rec.rec_ExchRefNo = exchangeRef.get();
        rec.rec_Text112 = text112.get();
        rec.rec_ReferenceId = referenceId.get();
        rec.rec_InvestorId = investor.get();
        rec.rec_Symbol = symbol.get();
        rec.rec_Settlor = settlor.get();
    }
};

// An order row as a book keeps it.
struct Row {
    // An index is the field's position among the row's leading 32-bit integers, so index times
    // four is its byte offset: n[7] is Reserved28, at byte 28.
    std::vector<int32_t> n;  // the 24 integers
    std::string orderRef, investor, symbol, exchangeOrderNo, timestamp, series, settlor, board,
        reference;
    int32_t status() const { return n[8]; }
    int32_t subStatus() const { return n[9]; }
    int32_t price() const { return n[5]; }
    int32_t avgPrice() const { return n[6]; }
    int32_t executed() const { return n[4]; }
    int32_t pending() const { return n[3]; }
    int32_t displayProduct() const { return n[18]; }
    int32_t exchangeTime() const { return n[19]; }
    int32_t rejectCode() const { return n[21]; }
    int32_t brokerType() const { return n[23]; }
};

// The sender frees the row and its texts once the callback has returned, so everything is copied
// into a Row that the test can keep.
Row Decode(const void* record) {
    const auto& r = *static_cast<const rec::OrderRowRec*>(record);
    Row row;
    row.n.resize(24);
    // Copies 96 bytes in one go, which needs the 24 integers to stand first in the record without
    // gaps; a changed layout shifts the indexes used by Row.
    std::memcpy(row.n.data(), &r, 24 * sizeof(int32_t));
    row.orderRef = Text(r.OrderRef);
    row.investor = Text(r.InvestorId);
    row.symbol = Text(r.Symbol);
    row.exchangeOrderNo = Text(r.ExchangeOrderNo);
    row.timestamp = Text(r.Timestamp);
    row.series = Text(r.Series);
    row.settlor = Text(r.Settlor);
    row.board = Text(r.BoardCode);
    row.reference = Text(r.ReferenceId);
    return row;
}

// A snapshot filter with its texts.
struct Filter {
    platform::Bstr investor{"ALL"}, order{"ALL"}, symbol{"ALL"};
    // These four numbers together with the three "ALL" texts select every order; a test narrows
    // the filter by overwriting one field.
    rec::SnapshotFilterRec rec{11, 5, 6, 3, nullptr, nullptr, nullptr};
    // The pointers can be set only after the texts exist, so the record starts with null pointers
    // and is bound here.
    Filter() { Bind(); }
    // Replacing a text invalidates the pointer held in rec, so each setter binds again. Returning
    // the filter lets a temporary be passed straight to Ask, where it lives until the call is
    // over.
    Filter& Order(std::string_view ref) {
        order = platform::Bstr(ref);
        return Bind();
    }
    // nullopt leaves an empty Bstr, which stands for an absent text, as opposed to a text of
    // length zero.
    Filter& Investor(std::optional<std::string_view> text) {
        investor = text ? platform::Bstr(*text) : platform::Bstr();
        return Bind();
    }
    Filter& Symbol(std::string_view text) {
        symbol = platform::Bstr(text);
        return Bind();
    }
    // Sets all three pointers each time, so a setter does not have to know which one has changed.
    Filter& Bind() {
        rec.InvestorFilter = investor.get();
        rec.OrderFilter = order.get();
        rec.SymbolFilter = symbol.get();
        return *this;
    }
};

class DerivOrderBookTest : public ::testing::Test {
protected:
    // By default the host runs without an instrument master and with a client window; the derived
    // fixtures each change one of the two.
    explicit DerivOrderBookTest(bool instrumentMaster = false, bool clientWindow = true)
        : host_({"DerivOrderBook", "InitialiseDerivOrderBook", instrumentMaster, clientWindow}) {}
    // A fatal failure here keeps the test body from running against a host that is not ready.
    void SetUp() override { ASSERT_TRUE(host_.ready()); }

    // Asks for the rows of the filter as the window and returns them.
    std::vector<Row> Ask(int32_t window, const Filter& filter) {
        // Discards rows left over from earlier messages, so the result holds only what this
        // request delivered.
        sink_.Take();
        EXPECT_TRUE(
            host_.Snapshot("FOORDSNAP", window, &filter.rec, sizeof filter.rec, sink_.callback()));
        return Rows();
    }
    // All windows share one sink and the asker is dropped here, so a test that counts pushed rows
    // must know which books are registered at that moment.
    std::vector<Row> Rows() {
        std::vector<Row> rows;
        for (auto& [asker, row] : sink_.Take()) {
            rows.push_back(std::move(row));
        }
        return rows;
    }
    // The stored order of the reference, through a one-order snapshot.
    std::optional<Row> Stored(std::string_view ref) {
        // Asking for a single reference does not register probe_. With "ALL" it would stay
        // registered, and each later change would put a second row into the sink.
        const auto rows = Ask(probe_, Filter().Order(ref));
        return rows.empty() ? std::nullopt : std::optional<Row>(rows.front());
    }
    int32_t OrderTime(const char* ref) {
        return host_.Bind<pelk::derivorderbook::GetOrderTimeFn>("GetOrderTime")(ref);
    }
    int32_t Cached(const char* ref) {
        return host_.Bind<pelk::derivorderbook::IsOrderCachedFn>("IsOrderCached")(ref);
    }
    // Notifications add up over the whole test, those of snapshot rows included, and only the ones
    // sent to the given window with the order row code are counted.
    size_t NotifyCount(int32_t window) {
        size_t n = 0;
        for (const auto& [w, code] : host_.Notifies()) {
            n += w == window && code == pelk::derivorderbook::kNotifyOrderRow ? 1 : 0;
        }
        return n;
    }

    // Has to be declared before probe_, because members are initialised in this order and probe_
    // creates its window through the host.
    CacheHost host_;
    RowSink<Row> sink_{&Decode};
    int32_t probe_ = host_.NewBookWindow();
};

// One order message on its topic.
struct Message {
    std::string topic;
    Order order;
};

// Picks the record layout that belongs to the topic. It returns void because a fatal assertion
// needs that; a failure ends only this helper and not the calling test.
void PublishMessage(const CacheHost& host, const Message& m) {
    const std::string& t = m.topic;
    // A topic without a branch leaves -1 here and fails the assertion at the end.
    int32_t rc = -1;
    if (t == "DRORDCACHE") {
        rc = host.Publish(t, Download(m.order));
    } else if (t == "DRORDADDCHE") {
        rc = host.Publish(t, Added(m.order));
    } else if (t == "DRMODACPCHE") {
        rc = host.Publish(t, Modified(m.order));
    } else if (t == "DRCANACPCHE" || t == "FOCHEOWN") {
        rc = host.Publish(t, Cancelled(m.order));
    } else if (t == "DRMODREJCHE" || t == "DRCANREJCHE") {
        rc = host.Publish(t, Rejected(m.order));
    } else if (t == "DRORDTRDNOTF") {
        rc = host.Publish(t, Traded(m.order));
    } else if (t == "DRINVORMORQ") {
        // Named rather than passed as a temporary record, so the texts it points to outlive the
        // call.
        InvestorOrder inv(m.order);
        rc = host.Publish(t, inv.rec);
    }
    // Zero does not prove that the order was changed: the handler also returns 0 for a refused
    // update or a dropped record.
    ASSERT_EQ(rc, 0) << t;
}

// The fields a case checks on the stored order; unset: not checked.
struct Expected {
    // Both flags start as true, so a case has to state when no row is pushed or no order is kept.
    bool delivered = true;  // the message pushed a row to the registered book
    bool stored = true;
    std::optional<int32_t> status, subStatus, price, avgPrice, executed, rejectCode, brokerType,
        exchangeTime;
    std::optional<std::string> settlor;

    Expected& NotDelivered() {
        delivered = false;
        return *this;
    }
    Expected& NotStored() {
        stored = false;
        return *this;
    }
    Expected& Status(int32_t v) { return Set(status, v); }
    Expected& SubStatus(int32_t v) { return Set(subStatus, v); }
    Expected& Price(int32_t v) { return Set(price, v); }
    Expected& AvgPrice(int32_t v) { return Set(avgPrice, v); }
    Expected& Executed(int32_t v) { return Set(executed, v); }
    Expected& RejectCode(int32_t v) { return Set(rejectCode, v); }
    Expected& BrokerType(int32_t v) { return Set(brokerType, v); }
    Expected& ExchangeTime(int32_t v) { return Set(exchangeTime, v); }
    Expected& Settlor(std::string v) {
        settlor = std::move(v);
        return *this;
    }

private:
    // Returns the object itself, so that expectations can be chained in one expression.
    Expected& Set(std::optional<int32_t>& field, int32_t v) {
        field = v;
        return *this;
    }
};
// Starts a chain on a temporary; the result is copied into the Case before the temporary ends.
Expected Expect() {
    return {};
}

// Starts from the defaults of Order, so a case names only the values that matter to it.
Order With(std::function<void(Order&)> set) {
    Order o;
    set(o);
    return o;
}

// Each case seeds an order, publishes one message, then checks first whether a row was pushed to
// the registered book and next what a separate snapshot shows as stored.
TEST_F(DerivOrderBookTest, EveryMessageFollowsItsUpdateRule) {
    struct Case {
        const char* name;
        std::vector<Message> seed;
        Message message;
        Expected expected;
    };
    // Shorthand for an order that differs from the defaults only in its status.
    const auto st = [](int32_t status) { return With([=](Order& o) { o.status = status; }); };
    const Case cases[] = {
        {"download adds an order", {}, {"DRORDCACHE", st(kPending)}, Expect().Status(kPending)},
        {"download of a lower rank changes nothing",
         {{"DRORDCACHE", st(kPending)}},
         {"DRORDCACHE", st(kRequested)},
         Expect().NotDelivered().Status(kPending)},
        {"download shows the grown executed quantity",
         {{"DRORDCACHE", st(kPending)}},
         {"DRORDCACHE", With([](Order& o) {
              // Partial execution outranks the seeded pending status, so the download is accepted
              // and its quantity and average price replace the zeros.
              o.status = kPartial;
              o.executed = 4;
              o.avgPrice = 990000;
          })},
         Expect().Status(kPartial).AvgPrice(990000).Executed(4)},
        {"download keeps the broker type",
         {{"DRORDCACHE", With([](Order& o) { o.brokerType = 2; })}},
         {"DRORDCACHE", With([](Order& o) {
              o.status = kPartial;
              // The 3 must not replace the seeded 2; the status moving to partial shows that the
              // message was applied all the same.
              o.brokerType = 3;
          })},
         Expect().Status(kPartial).BrokerType(2)},
        {"add adds an order", {}, {"DRORDADDCHE", st(kRequested)}, Expect().Status(kRequested)},
        {"add after requested moves on to pending",
         {{"DRORDADDCHE", st(kRequested)}},
         {"DRORDADDCHE", st(kPending)},
         Expect().Status(kPending)},
        {"add after pending accepts partially executed",
         {{"DRORDCACHE", st(kPending)}},
         {"DRORDADDCHE", st(kPartial)},
         Expect().Status(kPartial)},
        {"add after pending refuses requested",
         {{"DRORDADDCHE", st(kPending)}},
         {"DRORDADDCHE", st(kRequested)},
         Expect().NotDelivered().Status(kPending)},
        {"add after fully executed is refused",
         {{"DRORDADDCHE", st(kFull)}},
         {"DRORDADDCHE", st(kPartial)},
         Expect().NotDelivered().Status(kFull)},
        {"add keeps the rank of the first entry",
         {{"DRORDADDCHE", st(kRequested)},
          {"DRORDADDCHE", st(kPending)},
          {"DRORDADDCHE", st(kPartial)}},
         {"DRORDADDCHE", st(kPending)},
         Expect().Status(kPending)},
        {"add of rejected after requested is refused",
         {{"DRORDADDCHE", st(kRequested)}},
         {"DRORDADDCHE", st(kRejected)},
         Expect().NotDelivered().Status(kRequested)},
        {"add keeps the average price and the broker type",
         {{"DRORDCACHE", With([](Order& o) {
               // Seeded through a download, since the add record fills neither field; the later
               // add therefore arrives with zeros that must not be copied.
               o.avgPrice = 990000;
               o.brokerType = 2;
           })}},
         {"DRORDADDCHE", st(kPartial)},
         Expect().Status(kPartial).AvgPrice(990000).BrokerType(2)},
        {"modification takes the new terms and keeps the settlor",
         {{"DRORDCACHE", With([](Order& o) { o.avgPrice = 990000; })}},
         {"DRMODACPCHE", With([](Order& o) {
              // The modify record carries no average price, so the seeded 990000 survives only if
              // the rule leaves that field alone.
              o.price = 1100000;
              o.settlor = " ";
          })},
         Expect().Price(1100000).AvgPrice(990000).RejectCode(0).Settlor("ST1")},
        {"modification of an unknown order adds it", {}, {"DRMODACPCHE", st(kPending)}, Expect()},
        {"cancellation of an unknown order adds it with its status",
         {},
         {"DRCANACPCHE", st(kCanceled)},
         Expect().Status(kCanceled)},
        {"cancellation keeps the reject code",
         {{"DRORDADDCHE", With([](Order& o) { o.rejectCode = 17; })}},
         {"DRCANACPCHE", st(kCanceled)},
         Expect().Status(kCanceled).RejectCode(17)},
        {"ownership change of a cached order: status 12, broker type kept",
         {{"DRORDADDCHE", st(kPending)}},
         {"FOCHEOWN", With([](Order& o) { o.brokerType = 3; })},
         Expect().Status(12).BrokerType(0)},
        {"ownership change of an unknown order: status 12 and its broker type",
         {},
         {"FOCHEOWN", With([](Order& o) { o.brokerType = 3; })},
         Expect().Status(12).BrokerType(3)},
        {"modification rejected: status, reject code, no sub-status",
         {{"DRORDADDCHE", st(kPending)}},
         {"DRMODREJCHE", With([](Order& o) {
              // The code has to be taken over, while the time set below it must be ignored in
              // favour of the seeded 93000.
              o.rejectCode = 16;
              o.exchangeTime = 99999;
          })},
         Expect().Status(kPending).SubStatus(11).RejectCode(16).ExchangeTime(93000)},
        {"cancellation rejected with trailing blanks finds the order",
         {{"DRORDADDCHE", st(kPending)}},
         {"DRCANREJCHE", With([](Order& o) {
              // Six blanks follow the two characters that get replaced, so the message arrives
              // padded and must be trimmed to find its order.
              o.ref = "A1      ";
              o.rejectCode = 18;
          })},
         Expect().RejectCode(18)},
        {"trade moves the quantities and the average price",
         {{"DRORDADDCHE", st(kPending)}},
         {"DRORDTRDNOTF", With([](Order& o) {
              o.status = kPartial;
              o.pending = 6;
              o.executed = 4;
              o.avgPrice = 995000;
              // Unlike a rejection, a trade does move the stored exchange time, here from 93000 to
              // 94000.
              o.exchangeTime = 94000;
          })},
         Expect().Status(kPartial).AvgPrice(995000).Executed(4).ExchangeTime(94000)},
        {"trade of an unknown order changes nothing",
         {},
         {"DRORDTRDNOTF", st(kPartial)},
         Expect().NotDelivered().NotStored()},
        {"investor order about to be modified: replaced, no row, exchange time kept",
         {{"DRORDADDCHE", st(kPending)}},
         {"DRINVORMORQ", With([](Order& o) {
              // Price and status change in the cache without a row being pushed, so only the
              // snapshot taken afterwards can show them.
              o.price = 1200000;
              o.status = kPartial;
          })},
         Expect().NotDelivered().Status(kPartial).Price(1200000).ExchangeTime(93000)},
        {"investor order not cached is added without an exchange time",
         {},
         {"DRINVORMORQ", st(kPending)},
         Expect().Status(kPending).ExchangeTime(0).Settlor(" ")},
    };

    const int32_t book = host_.NewBookWindow();
    Filter all;
    // The cache is still empty, so this request returns nothing and only registers the book for
    // the changes that follow.
    ASSERT_TRUE(Ask(book, all).empty());
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has an order of its own.
        const std::string ref = "R" + std::to_string(++index);
        // Keeps what follows the second character as padding: "A1" becomes "R1", and "A1" with six
        // blanks becomes "R1" with six blanks. The min keeps substr from throwing on a shorter
        // reference.
        const auto own = [&](Message m) {
            const std::string pad = m.order.ref.substr(std::min<size_t>(2, m.order.ref.size()));
            m.order.ref = ref + pad;
            return m;
        };
        for (const Message& m : c.seed) {
            PublishMessage(host_, own(m));
        }
        // Drops the rows pushed by the seed messages, so that only the tested message is counted.
        sink_.Take();
        PublishMessage(host_, own(c.message));
        // Has to be taken before Stored runs, because Ask empties the same sink.
        const std::vector<Row> pushed = Rows();
        // A failure here ends the whole test and not just this case; the trace above names the
        // case at fault.
        ASSERT_EQ(pushed.size(), c.expected.delivered ? 1u : 0u);
        const std::optional<Row> stored = Stored(ref);
        ASSERT_EQ(stored.has_value(), c.expected.stored);
        if (!stored) {
            continue;
        }
        if (c.expected.delivered) {
            // Compares all 24 integers at once, so a pushed row built from the message instead of
            // the merged order would differ in the kept fields.
            EXPECT_EQ(pushed.front().n, stored->n) << "the pushed row is the stored order";
        }
        const Expected& e = c.expected;
        // An expectation that was not set is skipped, so a case is silent about the fields it does
        // not name.
        const auto check = [&](const std::optional<int32_t>& want, int32_t got, const char* what) {
            if (want) {
                EXPECT_EQ(got, *want) << what;
            }
        };
        check(e.status, stored->status(), "status");
        check(e.subStatus, stored->subStatus(), "sub-status");
        check(e.price, stored->price(), "price");
        check(e.avgPrice, stored->avgPrice(), "average price");
        check(e.executed, stored->executed(), "executed quantity");
        check(e.rejectCode, stored->rejectCode(), "reject code");
        check(e.brokerType, stored->brokerType(), "broker type");
        check(e.exchangeTime, stored->exchangeTime(), "exchange time");
        if (e.settlor) {
            EXPECT_EQ(stored->settlor, *e.settlor);
        }
    }
}

TEST_F(DerivOrderBookTest, AllSnapshotRegistersAndPushesLaterChangesWithNotify) {
    for (const char* ref : {"B1", "B2", "B3"}) {
        PublishMessage(host_, {"DRORDADDCHE", With([&](Order& o) { o.ref = ref; })});
    }
    const int32_t book = host_.NewBookWindow();
    const std::vector<Row> first = Ask(book, Filter());
    // The three rows come back in the order in which the orders arrived, which the next checks
    // rely on.
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].orderRef, "B1");
    EXPECT_EQ(first[1].orderRef, "B2");
    EXPECT_EQ(first[2].orderRef, "B3");

    PublishMessage(host_, {"DRORDTRDNOTF", With([](Order& o) {
                               o.ref = "B2";
                               o.status = kPartial;
                               o.executed = 3;
                           })});
    const std::vector<Row> pushed = Rows();
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].orderRef, "B2");
    EXPECT_EQ(pushed[0].executed(), 3);
    // Three notifications for the snapshot rows and one for the pushed trade.
    EXPECT_EQ(NotifyCount(book), 4u);

    // A second request of the same book replaces its filter: only partially executed orders.
    Filter partial;
    partial.rec.StatusFilter = kPartial;
    // Only B2 is partially executed at this point. Asking again with the same window replaces the
    // earlier filter instead of adding a second registration.
    ASSERT_EQ(Ask(book, partial).size(), 1u);
    // B1 stays pending, so its change does not match the new filter and no row may arrive.
    PublishMessage(host_, {"DRMODACPCHE", With([](Order& o) { o.ref = "B1"; })});
    EXPECT_TRUE(Rows().empty());
    // B3 was pending until now; the row arrives because the filter is applied to the order after
    // its change.
    PublishMessage(host_, {"DRORDTRDNOTF", With([](Order& o) {
                               o.ref = "B3";
                               o.status = kPartial;
                           })});
    EXPECT_EQ(Rows().size(), 1u);

    // Removed, the book hears of nothing more.
    const int32_t asker = book;
    // The message is just the window number of the book to be removed.
    ASSERT_EQ(host_.Publish("REMOFOSNAP", asker), 0);
    // The same trade that gave a row before the removal must now give none.
    PublishMessage(host_, {"DRORDTRDNOTF", With([](Order& o) {
                               o.ref = "B3";
                               o.status = kPartial;
                           })});
    EXPECT_TRUE(Rows().empty());
}

TEST_F(DerivOrderBookTest, OneOrderSnapshotDeliversOnceAndRegistersNothing) {
    PublishMessage(host_, {"DRORDADDCHE", With([](Order& o) { o.ref = "C1"; })});
    PublishMessage(host_, {"DRORDADDCHE", With([](Order& o) { o.ref = "C2"; })});
    const int32_t book = host_.NewBookWindow();
    const std::vector<Row> rows = Ask(book, Filter().Order("C2"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].orderRef, "C2");
    // Changes the very order that was asked for, so a registration left behind by the snapshot
    // would show up as a row.
    PublishMessage(host_, {"DRMODACPCHE", With([](Order& o) { o.ref = "C2"; })});
    EXPECT_TRUE(Rows().empty());
    // The single notification belongs to the snapshot row.
    EXPECT_EQ(NotifyCount(book), 1u);
}

TEST_F(DerivOrderBookTest, FiltersSelectByEachField) {
    // F1 keeps the defaults: pending, exchange 0, product 5, segment 1. F2 differs in each of
    // these, so a filter on one field can pick exactly one of the two.
    PublishMessage(host_, {"DRORDADDCHE", With([](Order& o) {
                               o.ref = "F1";
                               o.client = "ALPHA";
                           })});
    PublishMessage(host_, {"DRORDADDCHE", With([](Order& o) {
                               o.ref = "F2";
                               // The trailing blanks must not keep the investor filter "BETA" from
                               // matching.
                               o.client = "BETA  ";
                               o.status = kPartial;
                               o.exchange = 2;
                               o.product = 1;
                               o.segment = 0;
                           })});
    struct Case {
        const char* name;
        std::function<void(Filter&)> set;
        std::vector<std::string> refs;
    };
    // Blanks are treated differently on the two sides: they are removed from the stored order, but
    // a filter's order reference is compared with them, so "F1 " finds nothing.
    const Case cases[] = {
        {"everything", [](Filter&) {}, {"F1", "F2"}},
        {"status", [](Filter& f) { f.rec.StatusFilter = kPartial; }, {"F2"}},
        {"exchange", [](Filter& f) { f.rec.ExchangeFilter = 0; }, {"F1"}},
        {"product", [](Filter& f) { f.rec.InstrumentKindFilter = 1; }, {"F2"}},
        {"segment", [](Filter& f) { f.rec.PositionKindFilter = 1; }, {"F1"}},
        {"investor, the order's blanks removed", [](Filter& f) { f.Investor("BETA"); }, {"F2"}},
        {"investor absent reads as two blanks", [](Filter& f) { f.Investor(std::nullopt); }, {}},
        {"order reference", [](Filter& f) { f.Order("F1"); }, {"F1"}},
        {"order reference with trailing blanks", [](Filter& f) { f.Order("F1 "); }, {}},
        {"symbol unknown to the instrument master", [](Filter& f) { f.Symbol("SYM1"); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Filter filter;
        c.set(filter);
        std::vector<std::string> refs;
        // The cases can share probe_ because no message is published between them and Ask empties
        // the sink first.
        for (const Row& row : Ask(probe_, filter)) {
            refs.push_back(row.orderRef);
        }
        // Compares the sequence as well as the content, so "everything" also expects F1 before F2.
        EXPECT_EQ(refs, c.refs);
    }
}

TEST_F(DerivOrderBookTest, GetOrderTimeAndIsOrderCached) {
    // Before the order exists, both exports answer 0.
    EXPECT_EQ(OrderTime("G1"), 0);
    EXPECT_EQ(Cached("G1"), 0);
    PublishMessage(host_, {"DRORDADDCHE", With([](Order& o) {
                               // Blanks on both sides are removed on storing, so the order is
                               // found as "G1" only.
                               o.ref = "  G1  ";
                               o.exchangeTime = 101500;
                           })});
    EXPECT_EQ(OrderTime("G1"), 101500);
    EXPECT_EQ(OrderTime("G1 "), 0) << "stored references have their blanks removed";
    EXPECT_EQ(Cached("G1"), 1);
    // A null reference is answered with 0 before any lookup is made.
    EXPECT_EQ(OrderTime(nullptr), 0);

    // An order from the investor book has no exchange time, yet it is cached.
    PublishMessage(host_, {"DRINVORMORQ", With([](Order& o) { o.ref = "G2"; })});
    // A time of 0 can mean either an unknown order or one without an exchange time; IsOrderCached
    // tells the two apart.
    EXPECT_EQ(OrderTime("G2"), 0);
    EXPECT_EQ(Cached("G2"), 1);
    PublishMessage(host_, {"DRORDTRDNOTF", With([](Order& o) {
                               o.ref = "G2";
                               o.exchangeTime = 110000;
                           })});
    EXPECT_EQ(OrderTime("G2"), 110000);
}

TEST_F(DerivOrderBookTest, UnInitialiseEmptiesTheOrdersAndKeepsTheBooks) {
    PublishMessage(host_, {"DRORDADDCHE", With([](Order& o) { o.ref = "U1"; })});
    const int32_t book = host_.NewBookWindow();
    ASSERT_EQ(Ask(book, Filter()).size(), 1u);
    // Empties only the orders; the row expected for U2 below shows that the book is still
    // registered.
    ASSERT_EQ(host_.Call("UnInitialiseDerivOrderBook"), 0);
    EXPECT_EQ(Cached("U1"), 0);
    PublishMessage(host_, {"DRORDADDCHE", With([](Order& o) { o.ref = "U2"; })});
    const std::vector<Row> pushed = Rows();
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].orderRef, "U2");
    // A second Initialise subscribes nothing twice: one message still gives one row.
    ASSERT_EQ(host_.Call("InitialiseDerivOrderBook"), 0);
    PublishMessage(host_, {"DRMODACPCHE", With([](Order& o) { o.ref = "U2"; })});
    // A topic subscribed twice would apply the message twice and push two rows here.
    EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(DerivOrderBookTest, ShortRecordIsDropped) {
    const rec::DerivOrderCacheRec r = Added(With([](Order& o) { o.ref = "S1"; }));
    // One byte short of the layout is enough for the record to be ignored, and the handler still
    // answers 0.
    ASSERT_EQ(host_.Publish("DRORDADDCHE", &r, sizeof r - 1), 0);
    // No data at all is handled in the same way as a short record.
    ASSERT_EQ(host_.Publish("DRORDADDCHE", nullptr, 0), 0);
    EXPECT_EQ(Cached("S1"), 0);
}

TEST_F(DerivOrderBookTest, RowCarriesTheTextsOfTheOrder) {
    PublishMessage(host_, {"DRORDADDCHE", With([](Order& o) {
                               o.ref = "T1";
                               o.price = 0;  // a market order
                               o.exchangeOrderNo = "  EX77  ";
                               o.settlor = " SET1 ";
                           })});
    PublishMessage(host_, {"DRORDADDCHE", With([](Order& o) {
                               o.ref = "T2";
                               // Empty texts are stored for T2, so its row shows how they are
                               // replaced by a single blank.
                               o.exchangeOrderNo = "";
                               o.settlor = "";
                           })});
    const std::vector<Row> rows = Ask(probe_, Filter());
    ASSERT_EQ(rows.size(), 2u);
    const Row& t1 = rows[0];
    EXPECT_EQ(t1.price(), 0);
    EXPECT_EQ(t1.orderRef, "T1");
    EXPECT_EQ(t1.investor, "C1");
    EXPECT_EQ(t1.exchangeOrderNo, "EX77");
    EXPECT_EQ(t1.timestamp, "123456789012");
    EXPECT_EQ(t1.series, "  ");
    EXPECT_EQ(t1.settlor, "SET1");
    EXPECT_EQ(t1.board, "");
    EXPECT_EQ(t1.reference, "");
    // Index 7 is Reserved28, which the row sets to 0 for every order.
    EXPECT_EQ(t1.n[7], 0);
    // The exchange order number and the settlor become one blank when empty, whereas the board
    // code and the reference id are sent as empty texts.
    EXPECT_EQ(rows[1].exchangeOrderNo, " ");
    EXPECT_EQ(rows[1].settlor, " ");
}

class DerivOrderBookWithoutClientTest : public DerivOrderBookTest {
protected:
    // Turns the client window off; the instrument master is off by default as well.
    DerivOrderBookWithoutClientTest() : DerivOrderBookTest(false, false) {}
};

TEST_F(DerivOrderBookWithoutClientTest, RowsStillReachTheCallbackWithoutNotify) {
    PublishMessage(host_, {"DRORDADDCHE", With([](Order& o) { o.ref = "N1"; })});
    const int32_t book = host_.NewBookWindow();
    EXPECT_EQ(Ask(book, Filter()).size(), 1u);
    // The row arrived through the callback, so delivery does not depend on the notification that
    // is absent here.
    EXPECT_EQ(NotifyCount(book), 0u);
}

class DerivOrderBookWithMasterTest : public DerivOrderBookTest {
protected:
    // Loads the instrument master and keeps the default client window.
    DerivOrderBookWithMasterTest() : DerivOrderBookTest(true) {}
};

TEST_F(DerivOrderBookWithMasterTest, SymbolsComeFromTheInstrumentMaster) {
    const pelk::gen::Instrument* fo = host_.FindInstrument(
        pelk::gen::Segment::NseFo, [](const pelk::gen::Instrument& i) { return i.strike1e4 > 0; });
    // Must be fatal, as the pointer is dereferenced in the next statement.
    ASSERT_NE(fo, nullptr);
    const std::string unique =
        host_.LookupText("GetDerivUniqueSymbolByProdExch", fo->contractName, 5, 0);
    // An empty unique symbol could not tell the wanted order from a failed lookup, so the test
    // stops here.
    ASSERT_FALSE(unique.empty());
    PublishMessage(host_, {"DRORDADDCHE", With([&](Order& o) {
                               o.ref = "M1";
                               o.symbol = unique;
                           })});
    // Keeps the default symbol "SYM1" and is there to be left out by the symbol filter.
    PublishMessage(host_, {"DRORDADDCHE", With([](Order& o) { o.ref = "M2"; })});

    Filter bySymbol;
    bySymbol.Symbol(fo->contractName);
    // The request's exchange is also an argument of the symbol lookup, so it has to be the
    // contract's own exchange and not the value that selects all of them.
    bySymbol.rec.ExchangeFilter = 0;
    const std::vector<Row> rows = Ask(probe_, bySymbol);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].orderRef, "M1");
    EXPECT_EQ(rows[0].symbol, host_.LookupText("GetDerivSymbolByProdExch", unique, 5, 0));
    // The bound function takes a modifiable char pointer, so it gets a copy and the expected
    // symbol stays untouched.
    std::string copy = unique;
    auto* display = platform::BindProc<int32_t(char*, int32_t, int32_t)>(
        platform::GetModuleHandle("ScripMaster"), "GetDisplayProductByProdExch");
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(rows[0].displayProduct(), display(copy.data(), 5, 0));
    // An unbound lookup answers 0, so this rules out that the equality above held only because
    // both sides were 0.
    EXPECT_NE(rows[0].displayProduct(), 0);

    // An investor-book order's symbol becomes the unique symbol.
    PublishMessage(host_, {"DRINVORMORQ", With([&](Order& o) {
                               o.ref = "M3";
                               // Sends the contract name instead of the unique symbol; the order
                               // can match the filter only if the handler translates it on the way
                               // in.
                               o.symbol = fo->contractName;
                           })});
    // M1 and M3 now match, while M2 still does not.
    EXPECT_EQ(Ask(probe_, bySymbol).size(), 2u);
}

// Publishers, books asking for snapshots, GetOrderTime callers and a book whose NOTIFY handler
// calls back into the cache all run at once; every order ends up once, with its last values.
TEST_F(DerivOrderBookTest, ConcurrentMessagesAndSnapshotsKeepTheBookConsistent) {
    constexpr int kThreads = 4;
    constexpr int kOrders = 200;
    // The thread number is part of the reference, so each order is written by one worker only and
    // its add always comes before its trade.
    const auto refOf = [](int t, int i) {
        return "K" + std::to_string(t) + "-" + std::to_string(i);
    };

    // The row callback of this book asks the cache while it handles the row: a lock held
    // around the callback would deadlock here.
    static std::atomic<int32_t (*)(const char*)> getOrderTime{nullptr};
    // Static, because a lambda that is passed as a plain function pointer cannot capture anything.
    getOrderTime = host_.Bind<pelk::derivorderbook::GetOrderTimeFn>("GetOrderTime");
    // Static for the same reason as getOrderTime.
    static std::atomic<int> reentered{0};
    // The plus sign converts the lambda into the plain function pointer that the snapshot request
    // takes as its callback.
    const auto reentrant = +[](int32_t, void* row) {
        const auto* r = static_cast<const rec::OrderRowRec*>(row);
        const std::string ref = Text(r->OrderRef);
        // Counts only when the cache answers with the same exchange time as the row, so the nested
        // call must both return and find the order.
        if (getOrderTime.load()(ref.c_str()) == r->ExchangeTime) {
            ++reentered;
        }
    };
    // A book whose window answers NOTIFY synchronously and asks the cache from its handler.
    const uint32_t notify = platform::RegisterWindowMessage("NOTIFY");
    std::atomic<int> notified{0};
    const uint32_t book = platform::CreateWindow(
        "Book", "", [&](uint32_t, uint32_t msg, uintptr_t, intptr_t) -> intptr_t {
            if (msg == notify) {
                // The answer does not matter; what is tested is that the call returns while a
                // delivery is waiting for this handler.
                getOrderTime.load()("K0-0");
                ++notified;
            }
            return 0;
        });
    Filter all;
    // Made while the cache is empty, so it delivers nothing and leaves the book registered before
    // the workers start.
    ASSERT_TRUE(host_.Snapshot("FOORDSNAP", static_cast<int32_t>(book), &all.rec, sizeof all.rec,
                               reentrant));

    std::atomic<bool> stop{false};
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        // The loop variable t is captured by value, because the loop changes it while the thread
        // is running.
        workers.emplace_back([&, t] {
            for (int i = 0; i < kOrders; ++i) {
                Order o;
                o.ref = refOf(t, i);
                PublishMessage(host_, {"DRORDADDCHE", o});
                o.status = kPartial;
                // Executed quantity and exchange time both derive from i: order 7 ends with 7 and
                // 100007. A row mixing the values of two orders would break this link.
                o.executed = i;
                o.exchangeTime = 100000 + i;
                PublishMessage(host_, {"DRORDTRDNOTF", o});
            }
            ++finished;
        });
    }
    std::thread reader([&] {
        while (!stop) {
            // Reads one fixed order all the time, at first before it exists, so lookups overlap
            // with orders being added and changed.
            getOrderTime.load()("K1-7");
        }
    });
    std::thread asker([&] {
        Filter partial;
        partial.rec.StatusFilter = kPartial;
        for (int i = 0; i < 20; ++i) {
            // Asks for all references, so probe_ is registered as well and each round replaces its
            // filter while changes are being delivered.
            host_.Snapshot("FOORDSNAP", probe_, &partial.rec, sizeof partial.rec, sink_.callback());
        }
        // Counted together with the workers, which makes the awaited total five; the reader is
        // left out because it ends only when stop is set.
        ++finished;
    });
    // The test thread owns the book window and serves its NOTIFYs until the others are done.
    while (finished.load() < kThreads + 1) {
        // A notification sent from another thread waits until the owner of the window handles it,
        // so joining the workers without pumping could wait for ever.
        platform::PumpMessagesFor(1);
    }
    for (auto& w : workers) {
        w.join();
    }
    // Set only after the workers have been joined, so the reader keeps calling for as long as
    // orders are published.
    stop = true;
    reader.join();
    asker.join();
    // A delivery still waiting on the book window is released.
    platform::DestroyWindow(book);
    platform::PumpMessages();

    // One more snapshot: every order once, with the values of its trade.
    const std::vector<Row> rows = Ask(probe_, Filter());
    // Four threads with 200 orders each make 800 rows; a lost order gives fewer and a doubled one
    // more.
    ASSERT_EQ(rows.size(), static_cast<size_t>(kThreads * kOrders));
    for (const Row& row : rows) {
        EXPECT_EQ(row.status(), kPartial);
        // Holds for each trade as published, for example 42 with 100042, so it fails if an order
        // still has the values of its add message.
        EXPECT_EQ(row.exchangeTime(), 100000 + row.executed());
    }
    // The exact counts depend on how the threads interleave, so the test only requires that both
    // callbacks really reached the cache.
    EXPECT_GT(reentered.load(), 0);
    EXPECT_GT(notified.load(), 0);
}

}  // namespace
