// The day's orders and trades of the order engine, kept in the root's day file so that a
// server started again on the same day has them: each changed order's whole state and each new
// trade is appended a moment after the change, and the file is rewritten whole, through a
// temporary file, when the engine starts with it. A line a crash cut short is passed over.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "day_file.h"
#include "equity_engine.h"
#include "pelk/platform/files.h"

namespace pelk::sim::equity {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeader = "pelksim-day 1";
// How long a change waits for the ones that follow it before they go to the file together.
constexpr std::chrono::milliseconds kKeepDelay{100};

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

std::string DayText(std::string_view text) {
    std::string out = "=";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == '%' || u == 0x7F) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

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
        if (i + 2 >= field.size()) {
            return std::nullopt;
        }
        const auto [end, ec] =
            std::from_chars(field.data() + i + 1, field.data() + i + 3, value, 16);
        if (ec != std::errc() || end != field.data() + i + 3) {
            return std::nullopt;
        }
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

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

namespace {

std::mutex& DialectsMutex() {
    static std::mutex mutex;
    return mutex;
}
std::vector<const OrderDialect*>& Dialects() {
    static std::vector<const OrderDialect*> dialects;
    return dialects;
}

}  // namespace

void KnowDialect(const OrderDialect& dialect) {
    const std::lock_guard lock(DialectsMutex());
    auto& all = Dialects();
    if (std::find(all.begin(), all.end(), &dialect) == all.end()) {
        all.push_back(&dialect);
    }
}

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
        events += one.str();
    }
    return Line("order", DayText(o.dialect->addReply), DayText(o.received), DayText(o.changed),
                DayText(o.orderNo), DayText(o.exchangeOrderNo), DayText(o.clOrdId),
                DayText(o.client), DayText(o.unique), DayText(o.settlor), DayText(o.reference),
                o.product, o.cif, o.exchange, o.positionKind, o.orderType, o.side, o.price, o.stop,
                o.protection, o.quantity, o.leaves, o.cum, o.value, o.maxFloor, o.minQty,
                o.timeInForce, o.expiry, o.status, o.subStatus, o.brokerType, o.timestamp,
                o.arrival, o.bookId, "=" + events);
}

std::string EquityOrdersImpl::TradeLine(const DayTradeRecord& t) {
    return Line("trade", DayText(t.tradeNo), DayText(t.exchangeTradeNo), DayText(t.orderNo),
                DayText(t.exchangeOrderNo), DayText(t.client), DayText(t.unique), t.product,
                t.exchange, t.positionKind, t.side, t.quantity, t.price, t.date, t.time);
}

std::string EquityOrdersImpl::CountersLine() const {
    return Line("counters", nextOrder_, arrivals_, bookIds_, nextConversion_, stamp_);
}

std::string EquityOrdersImpl::WholeDay() const {
    std::string text = std::string(kHeader) + '\t' + std::to_string(universe_.sessionDate) + '\n';
    text += CountersLine();
    std::vector<const SimOrder*> all;
    for (const auto& [number, o] : orders_) {
        all.push_back(o.get());
    }
    std::sort(all.begin(), all.end(),
              [](const SimOrder* a, const SimOrder* b) { return a->arrival < b->arrival; });
    for (const SimOrder* o : all) {
        text += OrderLine(*o);
    }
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

void EquityOrdersImpl::KeepDayLine(std::string_view kind, std::string fields) {
    if (dayFile_.empty()) {
        return;
    }
    {
        const std::lock_guard lock(othersMutex_);
        othersUnsaved_ += std::string(kind) + '\t' + fields + '\n';
    }
    due_ = true;
}

bool EquityOrdersImpl::ReadOrderLine(std::string_view line, SimOrder& o) const {
    std::vector<std::string_view> fields = DaySplit(line, '\t');
    if (fields.size() < 2 || fields.front() != "order") {
        return false;
    }
    fields.erase(fields.begin());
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
    if (!r.ok() || o.dialect == nullptr || !books_.contains(o.unique) || events.empty() ||
        events.front() != '=') {
        return false;
    }
    for (const std::string_view one : DaySplit(events.substr(1), ';')) {
        if (one.empty()) {
            continue;
        }
        gen::BookOrderEvent e;
        DayFields er(DaySplit(one, ','));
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
        if (!er.ok()) {
            return false;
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
    return r.ok();
}

void EquityOrdersImpl::LoadDay() {
    std::ifstream in(dayFile_, std::ios::binary);
    if (!in) {
        return;
    }
    std::string line;
    if (!std::getline(in, line) ||
        line != std::string(kHeader) + '\t' + std::to_string(universe_.sessionDate)) {
        Log("day file " + dayFile_.string() + " is of another day or version; not read");
        return;
    }
    std::map<std::string, std::unique_ptr<SimOrder>> orders;
    std::vector<DayTradeRecord> trades;
    std::set<std::string> tradeNumbers;
    size_t passed = 0;
    while (std::getline(in, line)) {
        if (in.eof()) {
            // The last line has no line end: the write that made it was cut short.
            ++passed;
            break;
        }
        if (line.starts_with("counters\t")) {
            DayFields r(DaySplit(std::string_view(line).substr(9), '\t'));
            size_t nextOrder = 0, nextConversion = 0;
            uint64_t arrivals = 0, bookIds = 0, stamp = 0;
            r.Number(nextOrder)
                .Number(arrivals)
                .Number(bookIds)
                .Number(nextConversion)
                .Number(stamp);
            if (r.ok()) {
                nextOrder_ = std::max(nextOrder_, nextOrder);
                arrivals_ = std::max(arrivals_, arrivals);
                bookIds_ = std::max(bookIds_, bookIds);
                nextConversion_ = std::max(nextConversion_, nextConversion);
                stamp_ = std::max(stamp_, stamp);
            } else {
                ++passed;
            }
        } else if (line.starts_with("order\t")) {
            auto o = std::make_unique<SimOrder>();
            if (ReadOrderLine(line, *o)) {
                const std::string number = o->orderNo;
                orders[number] = std::move(o);  // the last state of an order is its state
            } else {
                ++passed;
            }
        } else if (line.starts_with("trade\t")) {
            DayTradeRecord t;
            if (!ReadTradeLine(line, t)) {
                ++passed;
            } else if (tradeNumbers.insert(t.tradeNo).second) {
                trades.push_back(std::move(t));
            }
        } else if (const size_t tab = line.find('\t'); tab != line.npos && tab > 0) {
            // Another family's record: it reads its own lines when it starts.
            const std::lock_guard others(othersMutex_);
            others_.push_back(line);
        } else {
            ++passed;
        }
    }
    for (auto& [number, owned] : orders) {
        SimOrder& o = *owned;
        // An order of the generated day that a session worked is the engine's from then on.
        if (o.received == "day") {
            for (auto* from : {&dayOrders_, &listedSpreads_}) {
                std::erase_if(*from, [&](const DayOrderRecord& r) {
                    return r.orderNo == o.orderNo && r.spread == o.dialect->spread;
                });
            }
        }
        InstrumentBook& book = books_.at(o.unique);
        if (o.Open()) {
            if (o.orderType == kStopMarket || o.orderType == kStopLimit) {
                book.stops.push_back(&o);
            } else if (o.orderType != kMarket && o.leaves > 0) {
                matching_->Use(book.symbol, [&](MatchingBook& m) { Rest(book, m, o); });
            }
        }
        // Numbering goes on after the last order placed, whatever the counters line says.
        uint64_t placed = 0;
        if (o.received != "day" &&
            std::from_chars(o.orderNo.data(), o.orderNo.data() + o.orderNo.size(), placed).ec ==
                std::errc() &&
            placed > 1000000000ULL) {
            nextOrder_ = std::max(nextOrder_, static_cast<size_t>(placed - 1000000000ULL + 1));
        }
        arrivals_ = std::max(arrivals_, o.arrival);
        bookIds_ = std::max(bookIds_, o.bookId);
        orders_[number] = std::move(owned);
    }
    for (DayTradeRecord& t : trades) {
        trades_.push_back(std::move(t));
    }
    Log("day file: " + std::to_string(orders_.size()) + " orders and " +
        std::to_string(trades_.size() - generatedTrades_) + " trades of the day kept" +
        (passed > 0 ? ", " + std::to_string(passed) + " lines passed over" : std::string()));
}

void EquityOrdersImpl::StartKeepingDay(std::filesystem::path file) {
    dayFile_ = std::move(file);
    std::error_code ec;
    fs::create_directories(dayFile_.parent_path(), ec);
    {
        const std::lock_guard lock(mutex_);
        LoadDay();
        // The file starts again whole: what a run appended is folded into one line per order.
        if (!platform::WriteFileAtomic(dayFile_, WholeDay())) {
            Log("day file " + dayFile_.string() + " cannot be written; the day is not kept");
            dayFile_.clear();
            return;
        }
        savedTrades_ = trades_.size();
        unsaved_.clear();
    }
    keeper_ = std::thread([this] { KeepDay(); });
}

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
    if (dayFile_.empty() || !due_.exchange(false)) {
        return;
    }
    std::string lines;
    {
        const std::lock_guard lock(mutex_);
        lines = CountersLine();
        for (const SimOrder* o : unsaved_) {
            lines += OrderLine(*o);
        }
        unsaved_.clear();
        for (size_t i = savedTrades_; i < trades_.size(); ++i) {
            lines += TradeLine(trades_[i]);
        }
        savedTrades_ = trades_.size();
    }
    {
        const std::lock_guard others(othersMutex_);
        lines += othersUnsaved_;
        othersUnsaved_.clear();
    }
    const std::lock_guard file(fileMutex_);
    std::ofstream out(dayFile_, std::ios::binary | std::ios::app);
    out << lines;
    out.flush();
    if (!out) {
        Log("day file " + dayFile_.string() + ": the day's changes could not be written");
    }
}

void EquityOrdersImpl::StopKeepingDay() {
    {
        const std::lock_guard lock(keepMutex_);
        keepStop_ = true;
    }
    keepCv_.notify_all();
    if (keeper_.joinable()) {
        keeper_.join();
    }
    FlushDay();
}

}  // namespace pelk::sim::equity
