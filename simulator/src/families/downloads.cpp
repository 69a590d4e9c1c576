// The start-of-day download family: the paged order, trade, conversion, alert and news
// downloads, the subscription request, and the instrument information queries.
#include "pelk/sim/downloads.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "family_slot.h"
#include "margin_rates.h"
#include "pelk/common/code_tables.h"
#include "pelk/common/download_messages.h"
#include "pelk/common/download_request.h"
#include "pelk/common/instrument_info.h"
#include "pelk/common/strings.h"
#include "pelk/gen/logon_files.h"
#include "pelk/gen/session_date.h"
#include "pelk/gen/start_of_day.h"
#include "pelk/records/link.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/equity_orders.h"
#include "pelk/sim/logon.h"

namespace pelk::sim {
namespace {

namespace pc = common;
using Answer = std::optional<std::string>;

// Response codes of the refusals, which are built with an empty body: no session, a user missing
// from the users file, an instrument that is unknown or of the wrong kind, a request that cannot
// be unpacked, and a resume key that matches no row.
constexpr int32_t kSessionNotValid = 7;
constexpr int32_t kNotAllowed = 8;
constexpr int32_t kInvalidInstrument = 10;
constexpr int32_t kInvalidResponse = 97;
constexpr int32_t kNoDataFound = 100;
constexpr size_t kLargeRoom = records::kReplyRoomLarge;
constexpr size_t kSmallRoom = records::kReplyRoomSmall;

// The place a paged download resumes from, as the client sends it back. The value is a row's
// stamp, or for trades its place in the list. Both parts must match for two keys to be equal, and
// the all-zero key asks for the first block.
struct Key {
    int32_t date = 0;
    int64_t value = 0;
    bool operator==(const Key&) const = default;
};

// The rows a block may carry from `start`: at most `block` of them, and only as many as fit.
template <typename Row, typename SizeOf>
size_t Cut(const std::vector<Row>& rows, size_t start, size_t block, size_t head, size_t room,
           SizeOf size) {
    // The head is what the block's own fields take before the first row. With a head of 4, a room
    // of 100 and rows of 40 bytes, used goes from 4 to 44 to 84; a third row would make 124, so n
    // is 2. A start at the end of the rows gives 0.
    size_t n = 0;
    size_t used = head;
    while (start + n < rows.size() && n < block) {
        const size_t s = size(rows[start + n]);
        if (used + s > room) {
            break;
        }
        used += s;
        ++n;
    }
    return n;
}

// The row after the one the key names; nullopt when a key that is not the start names none.
template <typename Row, typename KeyOf>
std::optional<size_t> ResumeAt(const std::vector<Row>& rows, Key key, bool start, KeyOf keyOf) {
    if (start) {
        return 0;
    }
    // The first row with the key wins, so keys have to be unique among the rows: with two equal
    // keys, a resume after the second would send that one again. Naming the last row gives
    // rows.size(), which is a valid start for an empty closing block and not an error.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (keyOf(rows[i]) == key) {
            return i + 1;
        }
    }
    return std::nullopt;
}

// The trades carry their place among the session's rows, from 1, as their value: a further
// request resumes after the row at that place when its date is the request's.
template <typename Row>
std::optional<size_t> ResumeByPlace(const std::vector<const Row*>& rows, Key key, bool start) {
    if (start) {
        return 0;
    }
    // Place 3 in a list of 5 gives index 3, which is the fourth row, because places count from 1
    // and indexes from 0. The range is checked before the row is looked at, and the date check
    // refuses a place that was handed out for another day.
    if (key.value < 1 || static_cast<uint64_t>(key.value) > rows.size() ||
        rows[static_cast<size_t>(key.value - 1)]->date != key.date) {
        return std::nullopt;
    }
    return static_cast<size_t>(key.value);
}

std::string Text(std::string_view s) {
    return std::string(pc::TrimPad(s, ' '));
}

// Compares user names without regard to case; names of different length are never equal. The casts
// matter because toupper is undefined for a negative char.
bool SameUser(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

// The token of a unique symbol: "<token>", or "<segment digit>-<token>".
int32_t TokenOf(std::string_view unique) {
    // Both "1234" and "2-1234" give 1234. The digits are copied into a string because atoi needs a
    // terminated one, and text without leading digits gives 0.
    const size_t dash = unique.rfind('-');
    const std::string digits(dash == std::string_view::npos ? unique : unique.substr(dash + 1));
    return std::atoi(digits.c_str());
}

// An order that is executed, cancelled, rejected, expired or returned has nothing left.
bool Ended(int32_t status) {
    return status == 2 || status == 3 || status == 5 || status == 8 || status == 13;
}

// Turns "2024-03-28" into 20240328 by joining the year, month and day; a text too short to hold a
// date gives 0.
int32_t ExpiryNumber(const std::string& expiry) {
    // "YYYY-MM-DD"
    if (expiry.size() < 10) {
        return 0;
    }
    return std::atoi((expiry.substr(0, 4) + expiry.substr(5, 2) + expiry.substr(8, 2)).c_str());
}

// Answers the downloads from two sources: the small universe and its start-of-day rows, built once
// in the constructor, and the orders and trades, taken from the equity family or from a generated
// day. universe_, byToken_ and day_ do not change after construction and are read without the
// lock. The settings, the pending injections, the subscriptions, the users and the generated day
// are guarded by mutex_, since controls and requests both reach them.
class DownloadServerImpl final : public DownloadServer {
public:
    explicit DownloadServerImpl(Simulator& simulator) : simulator_(simulator) {
        const int32_t date = simulator.Date();
        universe_ = gen::BuildUniverse(simulator.options().seed, gen::Size::Small, date);
        // The map points into the universe's own vector, so the instruments must not be added to
        // or moved once it is filled.
        for (const gen::Instrument& i : universe_.instruments) {
            byToken_[i.token] = &i;
        }
        const gen::DayBook book = gen::BuildDayBook(universe_, simulator.options().seed);
        day_ = gen::BuildStartOfDay(book, universe_.sessionDate, simulator.options().seed);
    }

    void SetBlockSize(int rows) override {
        // At least one row, because a block of none could never move the client past the rows it
        // already has.
        Set([&] { block_ = std::max(1, rows); });
    }
    // Small drops the generated day, so orders and trades come from the equity family again.
    // Another size is built in full before the lock is taken, so requests are not held up
    // meanwhile. A download already under way keeps its own share of the day it started with.
    void SetDaySize(gen::Size size) override {
        std::shared_ptr<const GeneratedDay> day;
        if (size != gen::Size::Small) {
            auto built = std::make_shared<GeneratedDay>();
            built->universe =
                gen::BuildUniverse(simulator_.options().seed, size, universe_.sessionDate);
            const gen::DayBook book = gen::BuildDayBook(built->universe, simulator_.options().seed);
            // The day is already in its final place on the heap, so these pointers stay good when
            // only the shared pointer to it is handed on.
            for (const gen::Instrument& i : built->universe.instruments) {
                built->byToken[i.token] = &i;
            }
            for (size_t n = 0; n < book.orders.size(); ++n) {
                built->orders.push_back(DayOrderOf(book.orders[n], n, built->universe.sessionDate));
            }
            for (const gen::DayTrade& t : book.trades) {
                built->trades.push_back(DayTradeOf(t, built->universe.sessionDate));
            }
            day = std::move(built);
        }
        Set([&] { generated_ = std::move(day); });
    }
    void SetEmpty(bool e) override {
        Set([&] { empty_ = e; });
    }
    void SetEmptyMore(bool e) override {
        Set([&] { emptyMore_ = e; });
    }
    void SetConversionResponseCode(int32_t rc) override {
        Set([&] { ctodRc_ = rc; });
    }
    void SetOversize(std::string_view code) override {
        // Each entry spoils one reply, so naming the same code twice spoils two.
        Set([&] { oversize_.emplace_back(code); });
    }
    void InjectBadBlock(DownloadKind kind) override {
        // A flag and not a count: injecting the same kind twice before a download still spoils a
        // single block.
        Set([&] { bad_[static_cast<size_t>(kind)] = true; });
    }
    size_t Subscriptions(std::string_view user) const override {
        const std::lock_guard lock(mutex_);
        const auto it = subscriptions_.find(std::string(user));
        // Looked up with find, so asking about a user who never subscribed adds no entry to the
        // dump.
        return it == subscriptions_.end() ? 0 : it->second;
    }
    std::string StateDump() const {
        const std::lock_guard lock(mutex_);
        std::string out;
        for (const auto& [user, n] : subscriptions_) {
            out += "subscribed " + user + " " + std::to_string(n) + "\n";
        }
        return out;
    }

    void OnOrders(Request& request);
    void OnTrades(Request& request);
    void OnConversions(Request& request);
    void OnAlerts(Request& request);
    void OnNews(Request& request);
    void OnSubscribe(Request& request);
    void OnInstrumentInfo(Request& request);

private:
    template <typename F>
    void Set(F f) {
        // The change runs while the lock is held, so it must not call anything that takes mutex_
        // again; the mutex is not recursive.
        const std::lock_guard lock(mutex_);
        f();
    }
    // The session's user record; null (and the request answered) when the session is not valid.
    const gen::UserRecord* UserOf(Request& request, std::string_view replyCode);
    // Whether the session may see the client's rows.
    static bool Sees(const gen::UserRecord& user, std::string_view client) {
        // A user whose client is "*" sees the rows of all clients; the comparison is otherwise
        // exact, case included.
        return user.client == "*" || user.client == client;
    }
    // Whether the session may see the client's row on the instrument: only in a segment the
    // user holds, as the log-on gave him no master to read any other by.
    static bool Sees(const gen::UserRecord& user, std::string_view client,
                     const gen::Instrument* instrument) {
        // A row whose instrument is unknown has no segment to test and is judged by its client
        // alone.
        return Sees(user, client) &&
               (instrument == nullptr ||
                (user.productMap & gen::ProductBitOf(instrument->segment)) != 0);
    }
    const gen::Instrument* InstrumentOf(std::string_view unique) const;
    bool TakeOversize(std::string_view code) {
        const std::lock_guard lock(mutex_);
        const auto it = std::find(oversize_.begin(), oversize_.end(), code);
        if (it == oversize_.end()) {
            return false;
        }
        oversize_.erase(it);
        return true;
    }
    // Reads the flag and clears it in one step under the lock, so one block is spoiled and the
    // next of that kind is right again.
    bool TakeBad(DownloadKind kind) {
        const std::lock_guard lock(mutex_);
        return std::exchange(bad_[static_cast<size_t>(kind)], false);
    }
    // The paging settings copied together under one lock. A reply works from its copy, so a
    // control that arrives halfway cannot give it the block size of one setting and the empty flag
    // of another.
    struct Paging {
        size_t block;
        bool empty;
        bool emptyMore;
    };
    Paging PagingNow() const {
        const std::lock_guard lock(mutex_);
        return {block_, empty_, emptyMore_};
    }
    // Answers the request: oversize when asked for, else the body with the response code.
    void Answer(Request& request, std::string_view replyCode, std::vector<uint8_t> body,
                int32_t rc = 0) {
        // Matched by the request's code, not the reply's. Refusals sent through here are made
        // oversize too and use up the entry, while those UserOf sends go out directly and leave it
        // for a later request. The response code is kept.
        if (TakeOversize(request.code())) {
            body.assign(40000, 'X');
        }
        request.Reply(request.BuildReply(replyCode, body, rc));
    }
    template <typename Message>
    bool Read(const Request& request, Message& m) {
        const auto message = request.message();
        if (message.size() < hdr::kSize) {
            return false;
        }
        // The offset belongs to the unpacking alone; callers learn just whether the body could be
        // read.
        int offset = 0;
        return m.Unpack(message.subspan(hdr::kSize), &offset) >= 0;
    }

    void OrderOrTradeDownload(Request& request, bool orders);
    std::shared_ptr<const std::vector<DayOrderRecord>> OrdersOfDay() const;
    std::shared_ptr<const std::vector<DayTradeRecord>> TradesOfDay() const;

    // A day of another size than the equity family's.
    struct GeneratedDay {
        // The universe lives in the same object as the map that points into it, so holding a share
        // of the day keeps both alive.
        gen::Universe universe;
        std::unordered_map<int32_t, const gen::Instrument*> byToken;
        std::vector<DayOrderRecord> orders;
        std::vector<DayTradeRecord> trades;
    };
    // Null means that the equity family's orders and trades are served.
    std::shared_ptr<const GeneratedDay> generated_;

    Simulator& simulator_;
    gen::Universe universe_;
    std::unordered_map<int32_t, const gen::Instrument*> byToken_;
    gen::StartOfDay day_;
    mutable std::mutex mutex_;
    size_t block_ = 1000;
    bool empty_ = false;
    bool emptyMore_ = false;
    int32_t ctodRc_ = 0;
    std::vector<std::string> oversize_;
    // Indexed by the DownloadKind value, so a new kind needs a larger array.
    std::array<bool, 5> bad_{};
    std::map<std::string, size_t> subscriptions_;
    std::optional<std::vector<gen::UserRecord>> users_;
};

// A null result means the reply has already been sent, so callers return at once; answering again
// would send a second reply.
const gen::UserRecord* DownloadServerImpl::UserOf(Request& request, std::string_view replyCode) {
    const auto session = request.session();
    if (session == nullptr) {
        request.Reply(request.BuildReply(replyCode, {}, kSessionNotValid));
        return nullptr;
    }
    const std::lock_guard lock(mutex_);
    // Read at the first request that needs it. Once a list is held it is not read again, so the
    // pointer returned below stays valid after the lock is released, and later changes to the file
    // are not seen. While no list is held, the next request tries the file again.
    if (!users_) {
        users_ = gen::ReadUsersFile(UsersFile(simulator_.options().root));
    }
    if (users_) {
        for (const gen::UserRecord& u : *users_) {
            if (SameUser(u.id, session->user)) {
                return &u;
            }
        }
    }
    request.Reply(request.BuildReply(replyCode, {}, kNotAllowed));
    return nullptr;
}

// One path for both downloads: read the request, find the user, copy the paging settings, keep the
// rows the session may see, find where to resume, cut the block to size, and pack it. The rows are
// filtered before the resume point is found, so a client's key is looked up in the same list that
// its earlier block was cut from.
void DownloadServerImpl::OrderOrTradeDownload(Request& request, bool orders) {
    const char* replyCode = orders ? "ORBDLDRP" : "TRDDLDRP";
    pc::TDownLoadRequest q;
    if (!Read(request, q)) {
        return Answer(request, replyCode, {}, kInvalidResponse);
    }
    const gen::UserRecord* user = UserOf(request, replyCode);
    if (user == nullptr) {
        return;
    }
    const Paging paging = PagingNow();
    const DownloadKind kind = orders ? DownloadKind::Orders : DownloadKind::Trades;
    pc::TDownLoadResponse block;
    block.SetQueryType(orders ? pc::kQueryOrders : pc::kQueryTrades);
    const Key key{q.GetDate(), q.GetEightByteValue()};
    const bool start = key == Key{};
    size_t count = 0;
    bool more = false;
    if (orders) {
        // Held to the end of the branch, because rows keeps pointers into this list and not
        // copies.
        const auto day = OrdersOfDay();
        std::vector<const DayOrderRecord*> rows;
        if (!paging.empty) {
            for (const auto& o : *day) {
                if (Sees(*user, o.client, o.instrument)) {
                    rows.push_back(&o);
                }
            }
        }
        // A further request names the last order it got by date and stamp, the pair each row
        // carries out as its date fields and its eight-byte value.
        const auto at = ResumeAt(rows, key, start, [](const DayOrderRecord* o) {
            return Key{o->date, o->stamp};
        });
        if (!at) {
            return Answer(request, replyCode, {}, kNoDataFound);
        }
        // With the emptyMore setting the block has no rows and still says that more follow, which
        // tests how a client copes with a download that does not advance.
        count = paging.emptyMore ? 0 : Cut(rows, *at, paging.block, 4, kLargeRoom, [](const auto&) {
            return pc::kDownLoadOrderSize;
        });
        for (size_t i = *at; i < *at + count; ++i) {
            const DayOrderRecord& o = *rows[i];
            auto r = std::make_unique<pc::TDownLoadOrderResponse>();
            r->SetOrderID(o.orderNo);
            r->SetClOrdID(o.clOrdId);
            r->SetExchRefNo(o.exchangeOrderNo);
            r->SetLegNo(0);
            // A spread order goes out with order leg number -1, by which the receiver puts it in
            // the spread order cache; a plain order has 0.
            r->SetOrderLegNo(o.spread ? -1 : 0);
            r->SetOnbehalfOfUser(o.client);
            r->SetLastModifyUserId(user->id);
            r->SetSymbol(o.unique);
            // Product 2 shows the symbol and the others the contract name; without an instrument
            // the unique symbol has to do.
            r->SetDispSymbol(o.instrument == nullptr ? o.unique
                             : o.product == 2        ? o.instrument->symbol
                                                     : o.instrument->contractName);
            r->SetProduct(o.product);
            r->SetCIFCode(o.cif);
            r->SetExDestination(o.exchange);
            // Values outside the field's range are held to its ends, here 0 to 3; the order type
            // and the time in force are treated the same way.
            r->SetCashMargin(std::clamp(o.positionKind, 0, 3));
            r->SetOrderType(std::clamp(o.orderType, 0, 4));
            r->SetOrderVerb(o.side);
            r->SetPrice(o.price);
            r->SetStopPx(o.stop);
            r->SetTotalQty(o.quantity);
            // For 100 ordered and 40 executed, a working order shows 60 left; once it is cancelled
            // it shows 0, though 60 were never executed.
            r->SetRemainQty(Ended(o.status) ? 0 : o.quantity - o.executed);
            r->SetExecutedQty(o.executed);
            r->SetAvgPrice(o.average);
            r->SetTimeInForce(std::clamp(o.timeInForce, 0, 10));
            r->SetOrderStatus(o.status);
            r->SetSubOrderStatus(o.subStatus);
            r->SetAccountNo(o.client);
            r->SetExchLmDate(o.date);
            r->SetExchLmTime(o.time);
            r->SetBrokerType(3);
            r->SetLastModifiedDate(o.date);
            r->SetEightByteValue(o.stamp);
            block.AddOrderRec(std::move(r));
        }
        more = paging.emptyMore || *at + count < rows.size();
    } else {
        const auto day = TradesOfDay();
        std::vector<const DayTradeRecord*> rows;
        if (!paging.empty) {
            for (const auto& t : *day) {
                // A trade record is matched to its instrument through the token in its unique
                // symbol, and the user's segments are then tested on that instrument.
                if (Sees(*user, t.client, InstrumentOf(t.unique))) {
                    rows.push_back(&t);
                }
            }
        }
        const auto at = ResumeByPlace(rows, key, start);
        if (!at) {
            return Answer(request, replyCode, {}, kNoDataFound);
        }
        // Trades have a fixed record size as orders do, so the block ends at whichever comes
        // first: the row limit, the reply room or the end of the list.
        count = paging.emptyMore ? 0 : Cut(rows, *at, paging.block, 4, kLargeRoom, [](const auto&) {
            return pc::kDownloadTradeSize;
        });
        for (size_t i = *at; i < *at + count; ++i) {
            const DayTradeRecord& t = *rows[i];
            const gen::Instrument* instrument = InstrumentOf(t.unique);
            auto r = std::make_unique<pc::TDownloadTradeResponse>();
            r->SetOrderID(t.orderNo);
            r->SetTradeId(t.tradeNo);
            r->SetExchRefNo(t.exchangeOrderNo);
            r->SetExchTradeRefNo(t.exchangeTradeNo);
            r->SetOnbehalfOfUser(t.client);
            r->SetLastModifyUserId(user->id);
            r->SetSymbol(t.unique);
            r->SetDispSymbol(instrument == nullptr ? t.unique
                             : t.product == 2      ? instrument->symbol
                                                   : instrument->contractName);
            r->SetProduct(t.product);
            // A class without a known code yields a negative number, which is sent as 0, as is a
            // missing instrument.
            r->SetCIFCode(instrument == nullptr
                              ? 0
                              : std::max(0, pc::CIFCodeFromCode(instrument->instrumentClass)));
            r->SetExDestination(t.exchange);
            r->SetOrderVerb(t.side);
            r->SetTradeQty(t.quantity);
            r->SetTradePrice(t.price);
            r->SetTotalTradedToday(t.quantity);
            r->SetCashMargin(std::clamp(t.positionKind, 0, 3));
            r->SetReferenceid(t.tradeNo);
            r->SetExchLmDate(t.date);
            r->SetExchLmTime(t.time);
            r->SetLastModifiedDate(t.date);
            // The place counts from 1 within the rows this session sees, and ResumeByPlace reads
            // it back. If the first block ends with row 1000, that row carries 1000 and the next
            // block starts at index 1000, the 1001st row.
            r->SetEightByteValue(static_cast<int64_t>(i) + 1);
            r->SetBrokerType(3);
            block.AddTradeRec(std::move(r));
        }
        more = paging.emptyMore || *at + count < rows.size();
    }
    // 'N' tells the client to ask again with the last row's key; a blank ends the download.
    block.SetEndOfBlock(more ? 'N' : ' ');
    // A spoiled block announces five rows more than it packs: 3 rows are counted as 8. The flag is
    // taken only here, once a block is really built, so a request refused earlier leaves it
    // pending.
    block.SetNoOfRecords(static_cast<int16_t>(count + (TakeBad(kind) ? 5 : 0)));
    std::vector<uint8_t> body(kLargeRoom);
    // Packed into a buffer of the full room and then cut to the packed length; a failed Pack gives
    // an empty body.
    body.resize(static_cast<size_t>(std::max(0, block.Pack(body))));
    Answer(request, replyCode, std::move(body));
}

std::shared_ptr<const std::vector<DayOrderRecord>> DownloadServerImpl::OrdersOfDay() const {
    std::shared_ptr<const GeneratedDay> day;
    {
        // The lock covers just the copying of the pointer. The equity family is asked without it,
        // so its own locking is never nested inside this one.
        const std::lock_guard lock(mutex_);
        day = generated_;
    }
    if (day) {
        // The returned pointer leads to the orders but shares ownership of the whole generated
        // day, so the universe behind them lives as long as the caller holds the list.
        return {day, &day->orders};
    }
    const auto equity = EquityOrdersOf(simulator_);
    return std::make_shared<const std::vector<DayOrderRecord>>(
        equity ? equity->OrdersOfDay() : std::vector<DayOrderRecord>{});
}

std::shared_ptr<const std::vector<DayTradeRecord>> DownloadServerImpl::TradesOfDay() const {
    std::shared_ptr<const GeneratedDay> day;
    {
        const std::lock_guard lock(mutex_);
        day = generated_;
    }
    if (day) {
        return {day, &day->trades};
    }
    const auto equity = EquityOrdersOf(simulator_);
    return std::make_shared<const std::vector<DayTradeRecord>>(
        equity ? equity->TradesOfDay() : std::vector<DayTradeRecord>{});
}

// The small universe is asked first and without the lock, so a token found in both gives the small
// universe's instrument. Null means neither knows it, and callers then fall back to the unique
// symbol for display.
const gen::Instrument* DownloadServerImpl::InstrumentOf(std::string_view unique) const {
    const int32_t token = TokenOf(unique);
    const auto it = byToken_.find(token);
    if (it != byToken_.end()) {
        return it->second;
    }
    std::shared_ptr<const GeneratedDay> day;
    {
        const std::lock_guard lock(mutex_);
        day = generated_;
    }
    if (day) {
        const auto found = day->byToken.find(token);
        return found == day->byToken.end() ? nullptr : found->second;
    }
    return nullptr;
}

void DownloadServerImpl::OnOrders(Request& request) {
    OrderOrTradeDownload(request, true);
}
void DownloadServerImpl::OnTrades(Request& request) {
    OrderOrTradeDownload(request, false);
}

// Conversions come from the start-of-day rows of the small universe, whatever day size is set.
// They are filtered by client alone, without the segment test that orders and trades get.
void DownloadServerImpl::OnConversions(Request& request) {
    pc::TConvertToDeliveryQueryQ q;
    if (!Read(request, q)) {
        return Answer(request, "CTODDWNP", {}, kInvalidResponse);
    }
    const gen::UserRecord* user = UserOf(request, "CTODDWNP");
    if (user == nullptr) {
        return;
    }
    int32_t rc = 0;
    {
        const std::lock_guard lock(mutex_);
        rc = ctodRc_;
    }
    // A code set by the control replaces the rows altogether; it comes after the user check, so a
    // session problem is still reported first.
    if (rc != 0) {
        return Answer(request, "CTODDWNP", {}, rc);
    }
    const Paging paging = PagingNow();
    std::vector<const gen::DayConversion*> rows;
    if (!paging.empty) {
        for (const auto& c : day_.conversions) {
            if (Sees(*user, c.client)) {
                rows.push_back(&c);
            }
        }
    }
    const Key key{q.GetTransactDate(), q.GetRequestStamp()};
    // A zero stamp alone means the start here, whatever the date says, whereas orders and trades
    // need both parts to be zero.
    const auto at = ResumeAt(rows, key, key.value == 0, [](const gen::DayConversion* c) {
        return Key{c->transactDate, c->stamp};
    });
    if (!at) {
        return Answer(request, "CTODDWNP", {}, kNoDataFound);
    }
    // The head is 3 bytes and the room the small one, so fewer rows may fit than the block setting
    // allows.
    const size_t count = paging.emptyMore ? 0
                                          : Cut(rows, *at, paging.block, 3, kSmallRoom,
                                                [](const auto&) { return pc::kCTDRecordSize; });
    pc::Tconverttodeliveryresponse block;
    for (size_t i = *at; i < *at + count; ++i) {
        const gen::DayConversion& c = *rows[i];
        auto r = std::make_unique<pc::TCTDRecord>();
        r->SetSymbol(std::to_string(c.instrument->token));
        r->SetExDestination(c.exchange);
        r->SetBuySell(c.side);
        r->SetConvertQty(c.quantity);
        r->SetTradeDate(c.tradeDate);
        r->SetStatus(c.status);
        r->SetRespcode(c.respcode);
        r->SetTransactDate(c.transactDate);
        r->SetRequestStamp(c.stamp);
        r->SetUserCode(c.client);
        r->SetProduct(c.product);
        block.AddRecord(std::move(r));
    }
    block.SetEndOfBlock(paging.emptyMore || *at + count < rows.size() ? 'N' : ' ');
    block.SetNoOfRecords(
        static_cast<int16_t>(count + (TakeBad(DownloadKind::Conversions) ? 5 : 0)));
    std::vector<uint8_t> body(kSmallRoom);
    body.resize(static_cast<size_t>(std::max(0, block.Pack(body))));
    Answer(request, "CTODDWNP", std::move(body));
}

void DownloadServerImpl::OnAlerts(Request& request) {
    pc::TAlertDownloadRequest q;
    if (!Read(request, q)) {
        return Answer(request, "ALTDLDRP", {}, kInvalidResponse);
    }
    const gen::UserRecord* user = UserOf(request, "ALTDLDRP");
    if (user == nullptr) {
        return;
    }
    const Paging paging = PagingNow();
    std::vector<const gen::DayAlert*> rows;
    if (!paging.empty) {
        for (const auto& a : day_.alerts) {
            // An alert belongs to a user and not to a client, so a user with "*" gets just his
            // own; the names are compared without regard to case.
            if (SameUser(a.user, user->id)) {
                rows.push_back(&a);
            }
        }
    }
    const Key key{q.GetDate(), q.GetEightByteValue()};
    const auto at = ResumeAt(rows, key, key.value == 0, [](const gen::DayAlert* a) {
        return Key{a->date, a->stamp};
    });
    if (!at) {
        return Answer(request, "ALTDLDRP", {}, kNoDataFound);
    }
    // Alerts differ in length, so each is measured as its fixed head plus its text. The sum has to
    // agree with what PackRecord writes below, as that is what keeps the records inside the room.
    const size_t count =
        paging.emptyMore
            ? 0
            : Cut(rows, *at, paging.block, pc::kAlertHeaderSize, kLargeRoom,
                  [](const gen::DayAlert* a) { return pc::kAlertRecordHead + a->message.size(); });
    pc::TAlertDownloadResponse header;
    header.SetClientID(user->id);
    header.SetEnd_Block(paging.emptyMore || *at + count < rows.size() ? 'N' : ' ');
    header.SetNoofRecords(static_cast<int16_t>(count + (TakeBad(DownloadKind::Alerts) ? 5 : 0)));
    std::vector<uint8_t> body(kLargeRoom);
    // The header is packed first and carries the row count and the end mark, so the cut must be
    // settled before any record is written.
    size_t used = static_cast<size_t>(header.Pack(body));
    for (size_t i = *at; i < *at + count; ++i) {
        const gen::DayAlert& a = *rows[i];
        pc::TAlertDownloadResponse_Rec r;
        r.SetAlertType(a.type);
        r.SetAlertDate(a.date);
        r.SetEightByteValue(a.stamp);
        r.SetMsgLength(static_cast<int16_t>(a.message.size()));
        r.SetMsg(a.message);
        // Each record is packed right behind the one before it, and used ends as the length of the
        // whole body.
        used += static_cast<size_t>(r.PackRecord(pc::MutableBytes(body).subspan(used)));
    }
    body.resize(used);
    Answer(request, "ALTDLDRP", std::move(body));
}

void DownloadServerImpl::OnNews(Request& request) {
    pc::TDownLoadRequest q;
    if (!Read(request, q)) {
        return Answer(request, "PRNEWDRP", {}, kInvalidResponse);
    }
    // The user is checked but the rows are not filtered: each valid user gets the same news.
    if (UserOf(request, "PRNEWDRP") == nullptr) {
        return;
    }
    const Paging paging = PagingNow();
    std::vector<const gen::DayNews*> rows;
    if (!paging.empty) {
        for (const auto& n : day_.news) {
            rows.push_back(&n);
        }
    }
    const Key key{q.GetDate(), q.GetEightByteValue()};
    const auto at = ResumeAt(rows, key, key == Key{}, [](const gen::DayNews* n) {
        return Key{n->date, n->stamp};
    });
    if (!at) {
        return Answer(request, "PRNEWDRP", {}, kNoDataFound);
    }
    // A news row is measured as 16 bytes plus its text, so long texts make a block end before the
    // row limit does.
    const size_t count = paging.emptyMore
                             ? 0
                             : Cut(rows, *at, paging.block, 4, kLargeRoom,
                                   [](const gen::DayNews* n) { return 16 + n->text.size(); });
    pc::TDownLoadResponse block;
    block.SetQueryType(pc::kQueryNews);
    for (size_t i = *at; i < *at + count; ++i) {
        auto n = std::make_unique<pc::TPrivateNews>();
        n->SetMsgLength(static_cast<int32_t>(rows[i]->text.size()));
        n->SetISerialMessage(rows[i]->text);
        n->SetLmDate(rows[i]->date);
        // The time field carries the row's stamp, the value that a further request is matched
        // against.
        n->SetLmTime(rows[i]->stamp);
        block.AddNewsRec(std::move(n));
    }
    block.SetEndOfBlock(paging.emptyMore || *at + count < rows.size() ? 'N' : ' ');
    block.SetNoOfRecords(static_cast<int16_t>(count + (TakeBad(DownloadKind::News) ? 5 : 0)));
    std::vector<uint8_t> body(kLargeRoom);
    body.resize(static_cast<size_t>(std::max(0, block.Pack(body))));
    Answer(request, "PRNEWDRP", std::move(body));
}

void DownloadServerImpl::OnSubscribe(Request& request) {
    const auto session = request.session();
    if (session == nullptr) {
        return request.Reply(request.BuildReply("SUBSCRIB", {}, kSessionNotValid));
    }
    {
        const std::lock_guard lock(mutex_);
        // A user's first subscription starts the count from 0. The session is enough here, as the
        // users file is not consulted. The count goes up before the reply is sent, so a client
        // that has its answer finds itself in the dump.
        ++subscriptions_[session->user];
    }
    Answer(request, "SUBSCRIB", {});
}

void DownloadServerImpl::OnInstrumentInfo(Request& request) {
    const auto message = request.message();
    // The length is checked before the byte that tells the two layouts apart is read, since
    // neither message has been unpacked yet.
    if (message.size() < hdr::kSize + 27) {
        return Answer(request, "INSINFOP", {}, kInvalidResponse);
    }
    // The spread query carries its date where the other carries the report character.
    const char report = static_cast<char>(message[hdr::kSize + 18]);
    // '1', '2' or '3' in that byte marks a plain query; anything else is taken as part of a spread
    // query's date.
    const bool spread = report < '1' || report > '3';
    pc::TSecurityInfoRequest q;
    pc::TSPSecurityInfoRequest sq;
    const bool read = spread ? Read(request, sq) : Read(request, q);
    // Both requests share these base fields, so the rest of the method reads them through one
    // reference, whichever of the two was unpacked.
    const pc::SecurityInfoRequestFields& f = spread
                                                 ? static_cast<pc::SecurityInfoRequestFields&>(sq)
                                                 : static_cast<pc::SecurityInfoRequestFields&>(q);
    // Chosen before the read is checked, because the refusal of an unreadable request needs a
    // reply code as well.
    const char* replyCode = spread ? "SPDINFOP" : f.m_ProductType == 2 ? "INSINFOP" : "FNOINFOP";
    if (!read) {
        return Answer(request, replyCode, {}, kInvalidResponse);
    }
    if (UserOf(request, replyCode) == nullptr) {
        return;
    }
    const auto it = byToken_.find(TokenOf(Text(f.GetSymbol())));
    const gen::Instrument* in = it == byToken_.end() ? nullptr : it->second;
    // The instrument must be of the kind asked about. A spread query needs a contract with legs; a
    // plain one needs a contract without them, and product 2 goes with class "ES" and no other
    // class. A future asked for as product 2 is refused as an invalid instrument.
    if (in == nullptr || (spread && in->spreadBuyToken == 0) ||
        (!spread &&
         (in->spreadBuyToken != 0 || (f.m_ProductType == 2) != (in->instrumentClass == "ES")))) {
        return Answer(request, replyCode, {}, kInvalidInstrument);
    }
    // The band the broadcast and the circuit filter query give the instrument.
    PriceBand band = BandAround(in->basePrice1e4, in->tickSize1e4);
    // The feed's limits replace the computed band when it quotes the instrument; without a feed or
    // a quote the band around the base price stays.
    if (const auto feed = BroadcastFeedOf(simulator_)) {
        if (const auto quote = feed->QuoteOf(std::to_string(in->token),
                                             pc::ExDestinationFromCode3(in->exchange))) {
            band = {quote->lowerCircuit, quote->upperCircuit};
        }
    }
    std::vector<uint8_t> body(kSmallRoom);
    size_t used = 0;
    // Packs one message behind the last, so a reply can be made of several; the order of the calls
    // is the order in the body.
    const auto add = [&](const pc::TBaseMessage& m) {
        used += static_cast<size_t>(m.Pack(pc::MutableBytes(body).subspan(used)));
    };
    if (spread) {
        // Both legs have to be in the same universe as the spread, since at() throws for a token
        // that is missing.
        const gen::Instrument* near = byToken_.at(in->spreadBuyToken);
        const gen::Instrument* far = byToken_.at(in->spreadSellToken);
        // Names a leg by a letter and its expiry: "I20240328" for product code IDF, "S20240328"
        // for the others.
        const auto leg = [](const gen::Instrument& i) {
            return std::string(i.productCode == "IDF" ? "I" : "S") +
                   std::to_string(ExpiryNumber(i.expiry));
        };
        pc::TSpreadContractRsp r;
        r.SetProduct(f.m_ProductType);
        r.SetUniqueSymbol(std::to_string(in->token));
        r.SetExchangeID(pc::ExDestinationFromCode3(in->exchange));
        r.SetUnderLyingCode(in->symbol);
        r.SetContractSymbol1(in->symbol + "-1");
        r.SetContractSymbol2(in->symbol + "-2");
        r.SetDisplaySymbo11(leg(*near));
        r.SetDisplaySymbo12(leg(*far));
        r.SetCIFCode(1);
        r.SetReferencePrice(in->basePrice1e4);
        r.SetLowRange(band.lower);
        r.SetHighRange(band.upper);
        r.SetStatus('A');
        add(r);
    } else if (f.m_ProductType == 2) {
        pc::TSecurityInfoResp head;
        head.SetProduct(f.m_ProductType);
        head.SetExchSymbol(in->symbol);
        head.SetExchangeID(in->exchange);
        head.SetReportType(f.m_ReportType);
        head.SetEXchLmDate(simulator_.Date());
        head.SetEXchLmTime(simulator_.Time());
        add(head);
        // Report type 0 adds the instrument's details, 1 its price statistics, and 2 both, with
        // the details first. The head goes out in each case.
        if (f.m_ReportType == 0 || f.m_ReportType == 2) {
            pc::TInstrInfoStructResp info;
            info.SetSecurityName(in->securityName);
            // Adding the token to 100000000 pads it to nine digits: token 1234 gives
            // "INE100001234", twelve characters in all.
            info.SetISINCode("INE" + std::to_string(100000000 + in->token).substr(0, 9));
            info.SetExchSymbol(in->symbol);
            info.SetSeries(in->series);
            info.SetExchToken(in->token);
            // Amounts are in 1/10000, so this is a face value of 10.
            info.SetFaceValue(10 * 10000);
            info.SetTickSize(in->tickSize1e4);
            info.SetLotSize(in->lotSize);
            info.SetPriceFilterHigh(band.upper);
            info.SetPriceFilterLow(band.lower);
            info.SetPurpose("");
            info.SetExchInsStat("A");
            info.SetIssuedQty(1000000);
            info.SetListDate(20000101);
            info.SetForeignHolding(int64_t{125000} * 10000);  // shares held abroad
            info.SetParValue(10 * 10000);
            info.SetIssuedPrice(in->basePrice1e4);
            info.SetInsRemark1("EQ");
            add(info);
        }
        if (f.m_ReportType == 1 || f.m_ReportType == 2) {
            pc::TInstStatStructResp stats;
            // The week's range on the price step, as a market would have traded it.
            const int32_t step = std::max(in->tickSize1e4, int32_t{1});
            // A twentieth of the base price, rounded down to the step. For a base of 1234500 and a
            // step of 500, 61725 becomes 61500, so the week runs from 1173000 to 1296000. The step
            // is at least 1, which keeps a zero tick size from dividing by zero.
            const int32_t reach = in->basePrice1e4 / 20 / step * step;
            stats.SetWToDHPrice(in->basePrice1e4 + reach);
            stats.SetWToDLPrice(in->basePrice1e4 - reach);
            stats.SetWToDNoTrds(120);
            // Widened before the multiplication, as a base price of 3000000 times 1000 no longer
            // fits in 32 bits.
            stats.SetWToDTurnover(int64_t{in->basePrice1e4} * 1000);
            stats.SetWToDVolume(1000);
            stats.SetallTimeHPrice(in->basePrice1e4 * 2);
            // Half the base price, rounded down to the step as well: 617250 becomes 617000.
            stats.SetallTimeDdLPrice(in->basePrice1e4 / 2 / step * step);
            add(stats);
        }
    } else {
        pc::TContractDetailRsp c;
        c.SetExchID(in->exchange);
        c.SetUnderlyngSymbol(in->symbol);
        c.SetExpiryDate(ExpiryNumber(in->expiry));
        c.SetInstrumentType(in->instrumentClass);
        c.SetStrikePrice(in->strike1e4);
        // Class "FX" is a future and gets "XX"; for the others the second letter decides, 'C'
        // giving a call and anything else a put.
        c.SetOptionType(in->instrumentClass == "FX"     ? "XX"
                        : in->instrumentClass[1] == 'C' ? "CE"
                                                        : "PE");
        c.SetExchTokenNo(in->token);
        c.SetTickSize(in->tickSize1e4);
        // Quantities, multipliers and margins go in 1/10000, as the receiver divides them.
        c.SetLotQty(int64_t{in->lotSize} * 10000);
        c.SetQtyMultiplier(10000);
        c.SetPriceMultiplier(10000);
        c.SetPriceFilterHigh(band.upper);
        // A band that reaches below zero is cut off at 0 for contracts; the spread reply sends its
        // lower end as it is, since a price difference may be negative.
        c.SetPriceFilterLow(std::max(0, band.lower));
        c.SetPriceQuotationUnits(10000);
        c.SetCarryFrwdMrgnPct(kCarryForwardMarginPercent * 10000);
        c.SetIntraDayMrgnPct(kIntradayMarginPercent * 10000);
        c.SetGrossExpMrgnPct(kExposureMarginPercent * 10000);
        c.SetTotalMargin(kTotalMarginPercent * 10000);
        c.SetMaxOrderSize(-1);
        c.SetMaxOrderValue(-1);
        c.SetImSpreadBenefitFlag('Y');
        // What one tick is worth on one lot: a tick of 500 and a lot of 50 give 25000, or 2.50 in
        // 1/10000.
        c.SetCostPerTick(int64_t{in->tickSize1e4} * in->lotSize);
        add(c);
    }
    body.resize(used);
    Answer(request, replyCode, std::move(body));
}

// One registry for the process, made at first use, so that registration and DownloadsOf look in
// the same place.
FamilySlots<DownloadServerImpl>& Slots() {
    static FamilySlots<DownloadServerImpl> slots;
    return slots;
}

std::optional<int32_t> Number(ControlArgs a) {
    // Empty text is refused up front, because strtol would read nothing, leave end at the
    // terminator and so pass it as 0. The end check refuses trailing characters such as "12x",
    // while a negative number is accepted.
    if (a.size() != 1 || a[0].empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const long v = std::strtol(a[0].c_str(), &end, 10);
    return *end == '\0' ? std::optional<int32_t>(static_cast<int32_t>(v)) : std::nullopt;
}

// Each command copies the getter and asks it for the server when it runs, not when it is
// registered. A nullopt refuses the arguments and leaves the settings unchanged.
void AddControls(Simulator& simulator,
                 const std::function<std::shared_ptr<DownloadServerImpl>()>& s) {
    simulator.AddControl(ControlVerb::Set, "download.block", "<rows>",
                         [s](ControlArgs a) -> Answer {
                             const auto n = Number(a);
                             if (!n || *n < 1) {
                                 return std::nullopt;
                             }
                             s()->SetBlockSize(*n);
                             return "ok";
                         });
    const auto onOff = [&](const char* name, void (DownloadServerImpl::*set)(bool)) {
        // The setter and the getter are captured by value, because the command is kept after this
        // helper and its references are gone.
        simulator.AddControl(ControlVerb::Set, name, "on|off", [s, set](ControlArgs a) -> Answer {
            const auto on = a.size() == 1 ? ParseOnOff(a[0]) : std::nullopt;
            if (!on) {
                return std::nullopt;
            }
            (s().get()->*set)(*on);
            return "ok";
        });
    };
    onOff("download.empty", &DownloadServerImpl::SetEmpty);
    onOff("download.emptyN", &DownloadServerImpl::SetEmptyMore);
    simulator.AddControl(ControlVerb::Set, "download.day", "small|day",
                         [s](ControlArgs a) -> Answer {
                             if (a.size() != 1 || (a[0] != "small" && a[0] != "day")) {
                                 return std::nullopt;
                             }
                             s()->SetDaySize(a[0] == "day" ? gen::Size::Day : gen::Size::Small);
                             return "ok";
                         });
    simulator.AddControl(ControlVerb::Set, "ctod.rc", "<code>", [s](ControlArgs a) -> Answer {
        const auto n = Number(a);
        // Any whole number is accepted, and 0 brings the rows back.
        if (!n) {
            return std::nullopt;
        }
        s()->SetConversionResponseCode(*n);
        return "ok";
    });
    simulator.AddControl(ControlVerb::Set, "download.oversize", "<request code>",
                         [s](ControlArgs a) -> Answer {
                             // A code in the message header has at most eight characters, so a
                             // longer one could never match a request.
                             if (a.size() != 1 || a[0].empty() || a[0].size() > 8) {
                                 return std::nullopt;
                             }
                             s()->SetOversize(a[0]);
                             return "ok";
                         });
    simulator.AddControl(
        ControlVerb::Inject, "badblock download", "orders|trades|ctod|alerts|news",
        [s](ControlArgs a) -> Answer {
            static constexpr std::pair<const char*, DownloadKind> kKinds[] = {
                {"orders", DownloadKind::Orders},    {"trades", DownloadKind::Trades},
                {"ctod", DownloadKind::Conversions}, {"alerts", DownloadKind::Alerts},
                {"news", DownloadKind::News},
            };
            for (const auto& [name, kind] : kKinds) {
                // The count is tested before the argument is read, so a command without arguments
                // falls through to the refusal.
                if (a.size() == 1 && a[0] == name) {
                    s()->InjectBadBlock(kind);
                    return "ok";
                }
            }
            return std::nullopt;
        });
    simulator.AddControl(ControlVerb::Dump, "downloads", "",
                         [s](ControlArgs) -> Answer { return s()->StateDump() + "ok"; });
}

}  // namespace

void RegisterDownloadFamily(Simulator& simulator) {
    const auto slot = Slots().Add(
        simulator, [](Simulator& sim) { return std::make_shared<DownloadServerImpl>(sim); });
    // Holds the slot by value, so the handlers and controls that copy this getter can reach the
    // server after registration has returned.
    const auto server = [slot] { return slot->Get(); };
    const auto handle = [&](const char* code, void (DownloadServerImpl::*handler)(Request&)) {
        // The handler is kept by the simulator, so it copies the getter and the method pointer and
        // fetches the server anew for each request.
        simulator.Handle(
            code, [server, handler](Request& request) { (server().get()->*handler)(request); });
    };
    handle("ORBDLDRQ", &DownloadServerImpl::OnOrders);
    handle("TRDDLDRQ", &DownloadServerImpl::OnTrades);
    handle("CTODDWNQ", &DownloadServerImpl::OnConversions);
    handle("ALTDLDRQ", &DownloadServerImpl::OnAlerts);
    handle("PRNEWDRQ", &DownloadServerImpl::OnNews);
    handle("SUBSCRIB", &DownloadServerImpl::OnSubscribe);
    handle("INSINFOQ", &DownloadServerImpl::OnInstrumentInfo);
    AddControls(simulator, server);
}

std::shared_ptr<DownloadServer> DownloadsOf(const Simulator& simulator) {
    return Slots().Of(simulator);
}

}  // namespace pelk::sim
