// The day's orders and trades of the order engine, kept in the root's day file so that a
// server started again on the same day has them: each changed order's whole state and each new
// trade is appended a moment after the change, and the file is rewritten whole, through a
// temporary file, when the engine starts with it. What a write could not take stays due until
// one can. A line a crash cut short, or any line or file not read, is passed over and the file
// as it was kept aside before it is written again.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "day_disk.h"
#include "day_file.h"
#include "equity_engine.h"
#include "pelk/common/code_tables.h"

namespace pelk::sim::equity {
namespace {

namespace fs = std::filesystem;

// Turns the engine's orders, trades and counters into tab-separated text records and back. At
// start StartKeepingDay has LoadDay parse the records into the books, writes the day back as one
// compact text, then starts a thread. From then on changes gather in unsaved_, trades_ and
// othersUnsaved_, and FlushDay takes them as a snapshot under the engine's lock and writes them
// after releasing it. A failed write puts the snapshot back for a later round. StopKeepingDay
// joins the thread before a last flush. Where locks nest, fileMutex_ is taken first, then mutex_,
// then othersMutex_.
constexpr std::string_view kHeader = "pelksim-day 1";
// How long a change waits for the ones that follow it before they go to the file together.
constexpr std::chrono::milliseconds kKeepDelay{100};

// Fields are streamed as they are, so free text has to pass through DayText first: a raw tab or
// newline would shift the fields or split the record.
template <typename... T>
std::string Line(std::string_view kind, const T&... fields) {
    std::ostringstream out;
    out << kind;
    ((out << '\t' << fields), ...);
    out << '\n';
    return out.str();
}

}  // namespace
}  // namespace pelk::sim::equity

namespace pelk::sim {

// The leading '=' keeps an empty text ("=") apart from a field that is absent. Control bytes, DEL
// and '%' itself become a percent sign and two hex digits, so "a", tab, "b" gives "=a%09b", and no
// tab or newline of the text can be taken for a separator.
std::string DayText(std::string_view text) {
    std::string out = "=";
    for (const char c : text) {
        // Through unsigned char, bytes from 0x80 up stay large and are copied unchanged; as a
        // signed char they would be negative and compare below 0x20.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == '%' || u == 0x7F) {
            // Room for '%', two digits and the terminating zero; a byte never needs more than two
            // hex digits.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// The reverse of DayText. A missing '=' or a damaged escape yields nullopt rather than a partly
// decoded text.
std::optional<std::string> DayUntext(std::string_view field) {
    if (field.empty() || field.front() != '=') {
        return std::nullopt;
    }
    std::string out;
    for (size_t i = 1; i < field.size(); ++i) {
        if (field[i] != '%') {
            out += field[i];
            continue;
        }
        unsigned value = 0;
        // Both digits must lie inside the field: in "=a%2" the '%' is at index 2 and 2 + 2 reaches
        // the size 4, so the field is refused.
        if (i + 2 >= field.size()) {
            return std::nullopt;
        }
        const auto [end, ec] =
            std::from_chars(field.data() + i + 1, field.data() + i + 3, value, 16);
        // from_chars stops quietly at the first character that is no hex digit, so the end is
        // compared as well: "%4G" parses one digit and is refused.
        if (ec != std::errc() || end != field.data() + i + 3) {
            return std::nullopt;
        }
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

// The result has one field more than there are separators, so it is never empty: an empty line
// gives one empty field, and "a,,b" gives three. The views point into the caller's text, which
// must outlive them.
std::vector<std::string_view> DaySplit(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t at = line.find(separator, start);
        fields.push_back(line.substr(start, at == line.npos ? line.npos : at - start));
        if (at == line.npos) {
            return fields;
        }
        start = at + 1;
    }
}

// Text that ends in a newline splits into a last empty piece, which is dropped. In "a\nb" the last
// piece is "b": it is dropped too, but reported through cut, since its record may be incomplete.
// An empty text gives no lines and no cut.
std::vector<std::string_view> DayFileLines(std::string_view text, bool* cut) {
    std::vector<std::string_view> lines = DaySplit(text, '\n');
    *cut = !lines.back().empty();
    lines.pop_back();
    // A file saved with CRLF line ends reads as one with LF.
    for (std::string_view& line : lines) {
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
    }
    return lines;
}

namespace {

// The mutex and the list are function-local statics, built at first use, so a dialect can also be
// registered while other static objects are still being initialised.
std::mutex& DialectsMutex() {
    static std::mutex mutex;
    return mutex;
}
std::vector<const OrderDialect*>& Dialects() {
    static std::vector<const OrderDialect*> dialects;
    return dialects;
}

}  // namespace

// The address is stored, not a copy, so the dialect must live as long as orders refer to it.
// Registering the same object twice has no effect.
void KnowDialect(const OrderDialect& dialect) {
    const std::lock_guard lock(DialectsMutex());
    auto& all = Dialects();
    if (std::find(all.begin(), all.end(), &dialect) == all.end()) {
        all.push_back(&dialect);
    }
}

// An order record names its dialect by this code. A dialect has to be registered before LoadDay
// runs, or its orders are passed over.
const OrderDialect* DialectOfAddReply(std::string_view code) {
    const std::lock_guard lock(DialectsMutex());
    for (const OrderDialect* d : Dialects()) {
        if (code == d->addReply) {
            return d;
        }
    }
    return nullptr;
}

}  // namespace pelk::sim

namespace pelk::sim::equity {

// The order of the fields is the file format: ReadOrderLine reads them back by position, so a
// field added or moved here must be changed there too. The events go last as one field, events
// parted by ';' and their values by ','.
std::string EquityOrdersImpl::OrderLine(const SimOrder& o) const {
    std::string events;
    for (const gen::BookOrderEvent& e : o.events) {
        if (!events.empty()) {
            events += ';';
        }
        std::ostringstream one;
        one << e.stamp << ',' << e.date << ',' << e.time << ',' << DayText(e.event) << ','
            << e.quantity << ',' << e.leaves << ',' << e.executed << ',' << e.price << ','
            << e.avgPrice << ',' << e.rejectCode;
        // The user closes the event; the separators of the list cannot be in it.
        if (!e.user.empty() && e.user.find_first_of(",;") == std::string::npos) {
            one << ',' << DayText(e.user);
        }
        events += one.str();
    }
    // The '=' before the events keeps that last field non-empty for an order without events; the
    // reader refuses an order whose last field does not start with it.
    return Line("order", DayText(o.dialect->addReply), DayText(o.received), DayText(o.changed),
                DayText(o.orderNo), DayText(o.exchangeOrderNo), DayText(o.clOrdId),
                DayText(o.client), DayText(o.unique), DayText(o.settlor), DayText(o.reference),
                o.product, o.cif, o.exchange, o.positionKind, o.orderType, o.side, o.price, o.stop,
                o.protection, o.quantity, o.leaves, o.cum, o.value, o.maxFloor, o.minQty,
                o.timeInForce, o.expiry, o.status, o.subStatus, o.brokerType, o.timestamp,
                o.arrival, o.bookId, "=" + events);
}

// Positions must match ReadTradeLine.
std::string EquityOrdersImpl::TradeLine(const DayTradeRecord& t) {
    return Line("trade", DayText(t.tradeNo), DayText(t.exchangeTradeNo), DayText(t.orderNo),
                DayText(t.exchangeOrderNo), DayText(t.client), DayText(t.unique), t.product,
                t.exchange, t.positionKind, t.side, t.quantity, t.price, t.date, t.time);
}

// Positions must match ReadCountersLine.
std::string EquityOrdersImpl::CountersLine() const {
    return Line("counters", nextOrder_, arrivals_, bookIds_, nextConversion_, stamp_);
}

// The caller holds mutex_, as orders_ and trades_ are read without locking here; othersMutex_ is
// taken inside and must not be held already.
std::string EquityOrdersImpl::WholeDay() const {
    std::string text = std::string(kHeader) + '\t' + std::to_string(universe_.sessionDate) + '\n';
    text += CountersLine();
    std::vector<const SimOrder*> all;
    for (const auto& [number, o] : orders_) {
        all.push_back(o.get());
    }
    // Orders are written by arrival, not in the order the container holds them by number.
    std::sort(all.begin(), all.end(),
              [](const SimOrder* a, const SimOrder* b) { return a->arrival < b->arrival; });
    for (const SimOrder* o : all) {
        text += OrderLine(*o);
    }
    // The first generatedTrades_ entries belong to the generated day and are left out; the trades
    // to keep follow them.
    for (size_t i = generatedTrades_; i < trades_.size(); ++i) {
        text += TradeLine(trades_[i]);
    }
    const std::lock_guard others(othersMutex_);
    for (const std::string& line : others_) {
        text += line;
        text += '\n';
    }
    return text;
}

// Returns the fields without the kind. The tab is part of the prefix, so kind "ab" does not match
// a line of kind "abc". Lines come from others_, which LoadDay fills; one given to KeepDayLine
// joins it only when FlushDay writes the whole day.
std::vector<std::string> EquityOrdersImpl::DayLines(std::string_view kind) const {
    const std::string head = std::string(kind) + '\t';
    std::vector<std::string> lines;
    const std::lock_guard lock(othersMutex_);
    for (const std::string& line : others_) {
        if (line.starts_with(head)) {
            lines.push_back(line.substr(head.size()));
        }
    }
    return lines;
}

// The fields must come ready for the file, parted by tabs and with no raw newline, as they are
// joined to the kind unchanged. Without a day file the line is dropped.
void EquityOrdersImpl::KeepDayLine(std::string_view kind, std::string fields) {
    if (dayFile_.empty()) {
        return;
    }
    {
        const std::lock_guard lock(othersMutex_);
        othersUnsaved_ += std::string(kind) + '\t' + fields + '\n';
    }
    // Set after the line is in place: FlushDay clears the flag before it collects, so a flag set
    // earlier could be used up by a round that did not yet see the line.
    due_ = true;
}

namespace {

// What a kept line may hold: the code tables' rows for the codes, and numbers an engine of one
// day reaches. A number beyond them (a file edited, or of another program) would run the
// engine's own numbering over.
constexpr int32_t kSides = static_cast<int32_t>(std::size(pc::kOrderVerbRows));
constexpr int32_t kOrderTypes = static_cast<int32_t>(std::size(pc::kOrderTypeRows));
constexpr int32_t kStatuses = static_cast<int32_t>(std::size(pc::kOrderStatusRows));
constexpr uint64_t kMaxCount = uint64_t{1} << 62;
constexpr size_t kMaxConversions = 999999999;  // "C" and nine digits

// Half-open range: with a table of 5 rows the codes 0 to 4 pass and 5 does not.
bool Within(int64_t value, int64_t below) {
    return value >= 0 && value < below;
}

// The number of an order a session placed (kFirstOrderNumber + n); nullopt for another.
std::optional<uint64_t> SessionOrderNumber(std::string_view number) {
    uint64_t placed = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), placed);
    // The whole text must be digits, so "12x" and an empty text are refused. The first number
    // itself is excluded: n runs from 1 to kMaxSessionOrders.
    if (ec != std::errc() || end != number.data() + number.size() || placed <= kFirstOrderNumber ||
        placed > kFirstOrderNumber + kMaxSessionOrders) {
        return std::nullopt;
    }
    return placed;
}

}  // namespace

// Parses one record and checks it against what the engine can hold. On false the order may be
// partly filled and must be thrown away, as LoadDay does.
bool EquityOrdersImpl::ReadOrderLine(std::string_view line, SimOrder& o) const {
    std::vector<std::string_view> fields = DaySplit(line, '\t');
    if (fields.size() < 2 || fields.front() != "order") {
        return false;
    }
    fields.erase(fields.begin());
    // The events are taken off before the fixed fields are read, as they have separators of their
    // own. The view stays valid after pop_back because it points into the line.
    const std::string_view events = fields.back();
    fields.pop_back();
    std::string dialect;
    DayFields r(fields);
    r.String(dialect)
        .String(o.received)
        .String(o.changed)
        .String(o.orderNo)
        .String(o.exchangeOrderNo)
        .String(o.clOrdId)
        .String(o.client)
        .String(o.unique)
        .String(o.settlor)
        .String(o.reference)
        .Number(o.product)
        .Number(o.cif)
        .Number(o.exchange)
        .Number(o.positionKind)
        .Number(o.orderType)
        .Number(o.side)
        .Number(o.price)
        .Number(o.stop)
        .Number(o.protection)
        .Number(o.quantity)
        .Number(o.leaves)
        .Number(o.cum)
        .Number(o.value)
        .Number(o.maxFloor)
        .Number(o.minQty)
        .Number(o.timeInForce)
        .Number(o.expiry)
        .Number(o.status)
        .Number(o.subStatus)
        .Number(o.brokerType)
        .Number(o.timestamp)
        .Number(o.arrival)
        .Number(o.bookId);
    o.dialect = DialectOfAddReply(dialect);
    // The dialect is tested before it is used below, and a known book is required because LoadDay
    // looks it up with at(), which throws for a missing key.
    if (!r.ok() || o.dialect == nullptr || !books_.contains(o.unique) || events.empty() ||
        events.front() != '=') {
        return false;
    }
    // A spread is priced as the difference of its legs, which may fall below zero.
    const bool priced = o.dialect->spread || (o.price >= 0 && o.stop >= 0 && o.value >= 0);
    // An order of the generated day may have any non-empty number; one from a session must carry a
    // number from the session range, which LoadDay relies on to continue the numbering.
    const bool numbered =
        o.received == "day" ? !o.orderNo.empty() : SessionOrderNumber(o.orderNo).has_value();
    // The quantities must fit together: with quantity 100 and cum 30, leaves may be 0 to 70. As
    // cum is checked first, the subtraction cannot go below zero.
    if (!numbered || !priced || !Within(o.side, kSides) || !Within(o.orderType, kOrderTypes) ||
        !Within(o.status, kStatuses) || !Within(o.subStatus, kStatuses) || o.quantity <= 0 ||
        o.cum < 0 || o.cum > o.quantity || o.leaves < 0 || o.leaves > o.quantity - o.cum ||
        o.timestamp < 0 || o.arrival == 0 || o.arrival >= kMaxCount || o.bookId == 0 ||
        o.bookId >= kMaxCount) {
        return false;
    }
    for (const std::string_view one : DaySplit(events.substr(1), ';')) {
        // An order without events leaves an empty text after the '=', which splits into one empty
        // piece.
        if (one.empty()) {
            continue;
        }
        gen::BookOrderEvent e;
        std::vector<std::string_view> fields = DaySplit(one, ',');
        // An event kept without its user (by an older server) reads as one whose user is unknown.
        constexpr size_t kEventNumbers = 10;
        std::string_view user;
        // Eleven values mean that the user is present as the last one; it is taken off so that the
        // ten fixed values are read alike in both forms.
        if (fields.size() == kEventNumbers + 1) {
            user = fields.back();
            fields.pop_back();
        }
        DayFields er(std::move(fields));
        er.Number(e.stamp)
            .Number(e.date)
            .Number(e.time)
            .String(e.event)
            .Number(e.quantity)
            .Number(e.leaves)
            .Number(e.executed)
            .Number(e.price)
            .Number(e.avgPrice)
            .Number(e.rejectCode);
        if (!user.empty()) {
            DayFields ur(std::vector<std::string_view>{user});
            ur.String(e.user);
            if (!ur.ok()) {
                return false;
            }
        }
        if (!er.ok() || e.stamp < 0 || e.quantity < 0 || e.leaves < 0 || e.executed < 0) {
            return false;
        }
        // The last user who worked it gets its notices after the start again.
        if (!e.user.empty()) {
            // Events are read in file order, so the last one that names a user decides.
            o.user = e.user;
        }
        o.events.push_back(std::move(e));
    }
    return true;
}

bool EquityOrdersImpl::ReadTradeLine(std::string_view line, DayTradeRecord& t) {
    std::vector<std::string_view> fields = DaySplit(line, '\t');
    if (fields.empty() || fields.front() != "trade") {
        return false;
    }
    fields.erase(fields.begin());
    DayFields r(std::move(fields));
    r.String(t.tradeNo)
        .String(t.exchangeTradeNo)
        .String(t.orderNo)
        .String(t.exchangeOrderNo)
        .String(t.client)
        .String(t.unique)
        .Number(t.product)
        .Number(t.exchange)
        .Number(t.positionKind)
        .Number(t.side)
        .Number(t.quantity)
        .Number(t.price)
        .Number(t.date)
        .Number(t.time);
    // A trade without its own number could not be told from a repeated one, and one without an
    // order number would name no order.
    return r.ok() && !t.tradeNo.empty() && !t.orderNo.empty() && Within(t.side, kSides) &&
           t.quantity > 0;
}

// All values are read into locals and checked before any is taken over, so a bad line changes
// nothing. Counters only ever rise: an older line, or one below what the engine has already
// reached, cannot cause a number to be given twice.
bool EquityOrdersImpl::ReadCountersLine(std::string_view line) {
    size_t nextOrder = 0, nextConversion = 0;
    uint64_t arrivals = 0, bookIds = 0, stamp = 0;
    if (!line.starts_with("counters\t")) {
        return false;
    }
    // Skips the nine characters of "counters" and its tab.
    DayFields c(DaySplit(line.substr(9), '\t'));
    c.Number(nextOrder).Number(arrivals).Number(bookIds).Number(nextConversion).Number(stamp);
    // The next number may stand one past the last usable one, which is the state once all numbers
    // are used.
    if (!c.ok() || nextOrder > kMaxSessionOrders + 1 || arrivals >= kMaxCount ||
        bookIds >= kMaxCount || nextConversion > kMaxConversions + 1 || stamp >= kMaxCount) {
        return false;
    }
    nextOrder_ = std::max(nextOrder_, nextOrder);
    arrivals_ = std::max(arrivals_, arrivals);
    bookIds_ = std::max(bookIds_, bookIds);
    nextConversion_ = std::max(nextConversion_, nextConversion);
    stamp_ = std::max(stamp_, stamp);
    return true;
}

// Works in two passes: the records are first gathered, so that later ones replace earlier ones,
// and then put into the books. The caller holds mutex_. A missing file leaves found false; an
// empty one, or one with another header, has found set but headerRead not.
EquityOrdersImpl::DayRead EquityOrdersImpl::LoadDay() {
    DayRead read;
    std::ifstream in(dayFile_, std::ios::binary);
    if (!in) {
        return read;
    }
    read.found = true;
    std::ostringstream whole;
    whole << in.rdbuf();
    // The lines are views into this text, so it has to stay alive until the parsing is done.
    const std::string text = whole.str();
    bool cut = false;
    const std::vector<std::string_view> lines = DayFileLines(text, &cut);
    read.passed += cut ? 1 : 0;
    // The header is compared whole, version and session date together, so a file of another day is
    // not read at all and its lines count as passed over.
    if (lines.empty() ||
        lines.front() != std::string(kHeader) + '\t' + std::to_string(universe_.sessionDate)) {
        read.passed += lines.size();
        return read;
    }
    read.headerRead = true;
    std::map<std::string, std::unique_ptr<SimOrder>> orders;
    std::vector<DayTradeRecord> trades;
    std::set<std::string> tradeNumbers;
    for (size_t n = 1; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        if (line.starts_with("counters\t")) {
            read.passed += ReadCountersLine(line) ? 0 : 1;
        } else if (line.starts_with("order\t")) {
            auto o = std::make_unique<SimOrder>();
            if (ReadOrderLine(line, *o)) {
                const std::string number = o->orderNo;
                orders[number] = std::move(o);  // the last state of an order is its state
            } else {
                ++read.passed;
            }
        } else if (line.starts_with("trade\t")) {
            DayTradeRecord t;
            if (!ReadTradeLine(line, t)) {
                ++read.passed;
            } else if (tradeNumbers.insert(t.tradeNo).second) {
                trades.push_back(std::move(t));
            }
        } else if (const size_t tab = line.find('\t'); tab != line.npos && tab > 0) {
            // Another family's record: it reads its own lines when it starts.
            const std::lock_guard others(othersMutex_);
            // Copied into a string of its own, as the text it points into ends with this function.
            others_.emplace_back(line);
        } else {
            ++read.passed;
        }
    }
    for (auto& [number, owned] : orders) {
        SimOrder& o = *owned;
        // An order of the generated day that a session worked is the engine's from then on.
        if (o.received == "day") {
            for (auto* from : {&dayOrders_, &listedSpreads_}) {
                // The spread flag is compared too, so a spread and a plain order with the same
                // number are not taken for each other.
                std::erase_if(*from, [&](const DayOrderRecord& r) {
                    return r.orderNo == o.orderNo && r.spread == o.dialect->spread;
                });
            }
        }
        InstrumentBook& book = books_.at(o.unique);
        if (o.Open()) {
            // Stop orders go to the book's stop list rather than being rested. Market orders, and
            // those with nothing left, go to neither.
            if (o.orderType == kStopMarket || o.orderType == kStopLimit) {
                book.stops.push_back(&o);
            } else if (o.orderType != kMarket && o.leaves > 0) {
                matching_->Use(book.symbol, [&](MatchingBook& m) { Rest(book, m, o); });
            }
        }
        // Numbering goes on after the last order placed, whatever the counters line says.
        if (o.received != "day") {
            const uint64_t placed = *SessionOrderNumber(o.orderNo);
            // If the order placed is kFirstOrderNumber + 5, the next is at least 6.
            nextOrder_ = std::max(nextOrder_, static_cast<size_t>(placed - kFirstOrderNumber + 1));
        }
        arrivals_ = std::max(arrivals_, o.arrival);
        bookIds_ = std::max(bookIds_, o.bookId);
        // Moving the unique_ptr does not move the order itself, so the pointer put into book.stops
        // stays valid.
        orders_[number] = std::move(owned);
    }
    for (DayTradeRecord& t : trades) {
        trades_.push_back(std::move(t));
    }
    return read;
}

// Loads the day and settles the file before the keeper thread exists, so no flush can run against
// a half-loaded day. It holds mutex_ meanwhile, which keeps orders and trades still between
// loading and rewriting.
void EquityOrdersImpl::StartKeepingDay(std::filesystem::path file) {
    dayFile_ = std::move(file);
    disk_ = DayDiskOf(simulator_);
    std::error_code ec;
    // With an error code a failure here does not throw.
    fs::create_directories(dayFile_.parent_path(), ec);
    const std::string name = dayFile_.string();
    {
        const std::lock_guard lock(mutex_);
        const DayRead read = LoadDay();
        if (!read.found) {
            // A new day.
        } else if (!read.headerRead) {
            Log("day file " + name + " is of another day or version; not read");
        } else {
            Log("day file: " + std::to_string(orders_.size()) + " orders and " +
                std::to_string(trades_.size() - generatedTrades_) + " trades of the day kept" +
                (read.passed > 0 ? ", " + std::to_string(read.passed) + " lines passed over"
                                 : std::string()));
        }
        bool rewrite = true;
        if (read.found && (!read.headerRead || read.passed > 0)) {
            // What was not read is not written over: the file as it was stays beside it.
            std::string why;
            if (const auto aside = disk_->KeepAside(dayFile_, &why)) {
                Log("day file " + name + ": what was not read is kept in " + aside->string());
            } else if (read.headerRead) {
                Log("day file " + name + ": what was not read cannot be kept aside (" + why +
                    "); the file is not rewritten, the day's changes follow it");
                // The header fits this day, so records appended after it will be read at the next
                // start, and the unread lines stay where they are.
                rewrite = false;
            } else {
                Log("day file " + name + " cannot be kept aside (" + why +
                    "); it is left as it is and the day is not kept");
                // An empty path turns KeepDayLine and FlushDay into no-ops. The return also skips
                // the thread, so StopKeepingDay finds nothing to join.
                dayFile_.clear();
                return;
            }
        }
        // The trades loaded came from the file and the generated ones are not kept, so new trades
        // start after this index.
        savedTrades_ = trades_.size();
        unsaved_.clear();
        std::string why;
        // The file starts again whole: what a run appended is folded into one line per order.
        if (rewrite && !disk_->Replace(dayFile_, WholeDay(), &why)) {
            // The whole day goes first, once a write can: the file may be the one kept aside
            // under a second name, which an append would change too.
            Log("day file " + name + " cannot be written (" + why +
                "); the day is written once a write succeeds");
            wholeDue_ = true;
            due_ = true;
        }
    }
    keeper_ = std::thread([this] { KeepDay(); });
}

// The lock guards the stop flag and is released during the flush, so StopKeepingDay need not wait
// for the disk to set it. An early wake-up merely flushes sooner.
void EquityOrdersImpl::KeepDay() {
    std::unique_lock lock(keepMutex_);
    while (!keepStop_) {
        keepCv_.wait_for(lock, kKeepDelay);
        lock.unlock();
        FlushDay();
        lock.lock();
    }
}

void EquityOrdersImpl::FlushDay() {
    // The flag is cleared before the changes are collected: one that arrives later sets it again
    // and gets another round.
    if (dayFile_.empty() || !due_.exchange(false)) {
        return;
    }
    // Held to the end, so that two flushes cannot write in turn or mix up wholeDue_ and the record
    // of failures.
    const std::lock_guard file(fileMutex_);
    std::string lines;
    std::vector<const SimOrder*> orders;
    size_t tradesFrom = 0;
    size_t tradesTo = 0;
    std::string others;
    {
        const std::lock_guard lock(mutex_);
        orders.assign(unsaved_.begin(), unsaved_.end());
        unsaved_.clear();
        tradesFrom = savedTrades_;
        tradesTo = trades_.size();
        {
            const std::lock_guard o(othersMutex_);
            others = std::exchange(othersUnsaved_, std::string());
        }
        if (wholeDue_) {
            // The fresh lines are not in others_ yet, so WholeDay does not include them and they
            // are added here.
            lines = WholeDay() + others;
        } else {
            // Counters go with each append, and the highest values win on reading.
            lines = CountersLine();
            for (const SimOrder* o : orders) {
                lines += OrderLine(*o);
            }
            for (size_t i = tradesFrom; i < tradesTo; ++i) {
                lines += TradeLine(trades_[i]);
            }
            lines += others;
        }
    }
    std::string why;
    const bool written =
        wholeDue_ ? disk_->Replace(dayFile_, lines, &why) : disk_->Append(dayFile_, lines, &why);
    const std::string name = dayFile_.string();
    if (written) {
        const std::lock_guard lock(mutex_);
        // Up to tradesTo, not the present size: trades may have been added while the file was
        // being written.
        savedTrades_ = std::max(savedTrades_, tradesTo);
        if (wholeDue_) {
            // The whole day holds the others' lines from now on.
            const std::lock_guard o(othersMutex_);
            for (const std::string_view line : DaySplit(others, '\n')) {
                if (!line.empty()) {
                    others_.emplace_back(line);
                }
            }
        }
        wholeDue_ = false;
        if (failing_) {
            Log("day file " + name + " written again: what waited is kept");
            notKept_.clear();
            failing_ = false;
        }
        return;
    }
    // Nothing of it went in: all of it stays due, before what changed since.
    std::set<std::string> waiting;
    {
        const std::lock_guard lock(mutex_);
        // The orders are put back, not their text, so the next try writes their state at that
        // time; one that changed again meanwhile is still written once.
        unsaved_.insert(orders.begin(), orders.end());
        for (const SimOrder* o : unsaved_) {
            waiting.insert(o->orderNo);
        }
        for (size_t i = savedTrades_; i < trades_.size(); ++i) {
            waiting.insert(trades_[i].orderNo);
        }
        if (wholeDue_) {
            for (const auto& [number, o] : orders_) {
                waiting.insert(number);
            }
        }
        const std::lock_guard o(othersMutex_);
        // Put in front of the lines that came during the write, so they keep their order in the
        // file.
        othersUnsaved_.insert(0, others);
    }
    due_ = true;
    // Told when the writes begin to fail and when an order joins the waiting ones, not at
    // every try.
    if (!failing_ ||
        !std::includes(notKept_.begin(), notKept_.end(), waiting.begin(), waiting.end())) {
        std::string numbers;
        for (const std::string& n : waiting) {
            numbers += (numbers.empty() ? "" : ", ") + n;
        }
        Log("day file " + name + " cannot be written (" + why + "); not yet kept: " +
            (numbers.empty() ? std::string("the other families' records")
                             : "the orders " + numbers) +
            "; written once a write succeeds");
        notKept_.insert(waiting.begin(), waiting.end());
        failing_ = true;
    }
}

void EquityOrdersImpl::StopKeepingDay() {
    {
        // Set under the mutex the keeper holds when it tests the flag, so the change cannot fall
        // unnoticed between its test and its wait.
        const std::lock_guard lock(keepMutex_);
        keepStop_ = true;
    }
    keepCv_.notify_all();
    if (keeper_.joinable()) {
        keeper_.join();
    }
    // Catches changes made since the keeper's last round; with nothing due it returns at once.
    FlushDay();
}

}  // namespace pelk::sim::equity
