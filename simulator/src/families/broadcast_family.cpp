// The broadcast and recovery family: the feed on the broadcast channel, "RECREQ" answered with
// "RECREP", "ODDTCKM" stream subscriptions answered with "ODDTCKP", and the ticker that moves
// the market.
#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstring>

#include "pelk/broadcast/headers.h"
#include "pelk/broadcast/heartbeat.h"
#include "pelk/gen/session_date.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/logon.h"

namespace pelk::sim {
namespace {

using broadcast::WireWriter;

// Subjects of the broadcasts that are not boards.
constexpr int16_t kNewsSubject = 1;
constexpr int16_t kStatusSubject = 7;
constexpr int16_t kPublicNewsSubject = 8;
constexpr int16_t kHeartbeatSubject = 9;
constexpr int32_t kTicker = 3;
// The ticker's round when "set ticker on" names none: 20 prices each, 400 a second.
constexpr int32_t kTickerMs = 50;

// The broadcast form of public news: 204 bytes and the text, little-endian.
std::vector<uint8_t> PublicNewsBody(std::string_view participant, int32_t priority,
                                    std::string_view text, int32_t time) {
    // The fixed fields add up to 1 + 18 + 12 + 30 + 128 + 1 + 4 + 4 + 2 = 200 bytes before the
    // text and 4 after it. The body is sized once here, so a field added or widened below needs
    // the fixed size changed with it.
    std::vector<uint8_t> body(broadcast::TPUBNEWSQ::kBroadcastFixedSize + text.size());
    WireWriter w(body);
    w.PackChar('2');
    w.PackText(participant, 18);
    w.PackText("USER", 12);
    w.PackText("desk@pelk.test", 30);
    w.PackText("Public announcement", 128);
    w.PackChar(common::PriorityToChar(priority));
    w.PackInt(time, false);
    w.PackInt(0, false);
    // The length goes out as a signed 16-bit number, so the text must stay below 32768 bytes;
    // SendPublicNews cuts it to 1023 before it gets here.
    w.PackShort(static_cast<int16_t>(text.size()), false);
    w.PackBytes(common::AsBytes(text.data(), text.size()));
    // This last integer stands behind the text, so its offset moves with the text's length: 200
    // plus that length.
    w.PackInt(0, false);
    return body;
}

// A statistics body: the header, then its record.
std::vector<uint8_t> PackedPair(const broadcast::TBaseMessage& header,
                                const broadcast::TBaseMessage& record) {
    // The two parts are packed separately and joined without padding, so the record starts right
    // where the packed header ends.
    std::vector<uint8_t> body = Packed(header);
    const std::vector<uint8_t> tail = Packed(record);
    body.insert(body.end(), tail.begin(), tail.end());
    return body;
}

// The record of an odd-lot tick broadcast: the recovery record without its sequence number.
std::vector<uint8_t> WithoutSequence(std::vector<uint8_t> record) {
    // Drops the leading four bytes, which hold the sequence number; the record must be at least
    // that long. SendChange passes the number to the block builder instead.
    record.erase(record.begin(), record.begin() + 4);
    return record;
}

// One slot per registered simulator, shared by its message handlers, controls and stop hook. The
// feed stays null until something first asks for it through FeedOf; the mutex guards that pointer,
// not the feed's own state.
struct FamilySlot {
    Simulator* simulator = nullptr;
    std::mutex mutex;
    std::shared_ptr<BroadcastFeed> feed;
};

// Guards gRegistry alone. It is released before a slot's own mutex is taken, so the two are never
// held together.
std::mutex gRegistryMutex;
// Holds weak pointers, so an entry does not keep a slot alive after the simulator's handlers have
// let go of it; BroadcastFeedOf then finds an expired pointer and returns null.
std::map<const Simulator*, std::weak_ptr<FamilySlot>> gRegistry;

// Returns the slot's feed and builds it on the first call. The lock is held through the whole
// construction, so two first callers at once get the same feed rather than two with separate
// sequence numbers.
std::shared_ptr<BroadcastFeed> FeedOf(FamilySlot& slot) {
    const std::lock_guard lock(slot.mutex);
    if (!slot.feed) {
        Simulator& sim = *slot.simulator;
        const uint64_t seed = sim.options().seed;
        const gen::Universe universe = gen::BuildUniverse(seed, gen::Size::Small, sim.Date());
        // A simulator without a root folder gets an empty path, which the constructor takes to
        // mean that no market file is loaded.
        const std::filesystem::path state =
            sim.options().root.empty() ? std::filesystem::path() : sim.options().root / "sim";
        slot.feed = std::make_shared<BroadcastFeed>(sim, universe, seed, state);
    }
    return slot.feed;
}

using Answer = std::optional<std::string>;

// One table serves both the help text of "inject badblock" and the parsing of its argument, so a
// new kind added here shows up in both. SendBadBlock needs a case for it too.
constexpr std::pair<std::string_view, BadBlock> kBadBlocks[] = {
    {"wronglength", BadBlock::WrongLength},
    {"negativecompressed", BadBlock::NegativeCompressed},
    {"corruptzlib", BadBlock::CorruptZlib},
    {"repeatedsequence", BadBlock::RepeatedSequence},
    {"unknowncode", BadBlock::UnknownCode},
    {"oversizebody", BadBlock::OversizeBody},
    {"deepdepth", BadBlock::DeepDepth},
    {"truncatedrecord", BadBlock::TruncatedRecord},
    {"unknownfragment", BadBlock::UnknownFragment},
    {"blankfragment", BadBlock::BlankFragment},
    {"foreignfragment", BadBlock::ForeignFragment},
    {"countbeyonddata", BadBlock::CountBeyondData},
};

// Argument i as a number of at least 1, the fallback when there is no such argument.
std::optional<int32_t> Count(ControlArgs args, size_t i, int32_t fallback) {
    // The fallback is returned without the range check, so a caller may pass 0 for a required
    // argument and must then check the argument count itself, as "inject gap board" does.
    if (i >= args.size()) {
        return fallback;
    }
    const auto n = ParseControlInt(args[i]);
    // The upper bound keeps the cast below exact; text that is not a number, zero and negative
    // values give nullopt.
    if (!n || *n < 1 || *n > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int32_t>(*n);
}

// Reads the first argument as a board subject. Nullopt stands for a missing argument, one that is
// not a number, and a number BoardBooks does not know as a subject.
std::optional<int32_t> Subject(ControlArgs args) {
    const auto n = args.empty() ? std::nullopt : ParseControlInt(args[0]);
    if (!n || !BoardBooks::IsSubject(static_cast<int32_t>(*n))) {
        return std::nullopt;
    }
    return static_cast<int32_t>(*n);
}

// Registers the operator's controls. Each handler checks its arguments before it touches the feed,
// answers nullopt when they do not parse, and otherwise returns a text, "ok" or the reason nothing
// was done.
void AddControls(Simulator& simulator, const std::shared_ptr<FamilySlot>& slot) {
    // Looks the feed up at the time of the call, so registering the controls builds no feed. The
    // captured shared pointer keeps the slot alive for as long as the handlers exist.
    const auto feed = [slot] { return FeedOf(*slot); };
    simulator.AddControl(ControlVerb::Set, "compress", "on|off", [feed](ControlArgs a) -> Answer {
        const auto on = a.size() == 1 ? ParseOnOff(a[0]) : std::nullopt;
        if (!on) {
            return std::nullopt;
        }
        feed()->SetCompress(*on);
        return "ok";
    });
    simulator.AddControl(
        ControlVerb::Set, "burst", "<records/s> <seconds>", [feed](ControlArgs a) -> Answer {
            // The size is tested first, so a[0] and a[1] are read only when both exist.
            const auto rate = a.size() == 2 ? ParseControlInt(a[0]) : std::nullopt;
            const auto seconds = a.size() == 2 ? ParseControlInt(a[1]) : std::nullopt;
            if (!rate || !seconds || *rate < 1 || *rate > 1000000 || *seconds < 1 ||
                *seconds > 3600) {
                return std::nullopt;
            }
            feed()->StartBurst(static_cast<int32_t>(*rate), static_cast<int32_t>(*seconds));
            return "ok";
        });
    simulator.AddControl(
        ControlVerb::Set, "depth", "<levels 1..101>|random", [feed](ControlArgs a) -> Answer {
            if (a.size() != 1) {
                return std::nullopt;
            }
            // "random" is turned into 0, the value handed to SetDepthLevels for it. The decltype
            // builds an optional of the parser's own type, so both branches of the conditional
            // agree.
            const auto n =
                a[0] == "random" ? decltype(ParseControlInt(a[0]))(0) : ParseControlInt(a[0]);
            // A typed "0" is refused, because 0 is kept for the word "random"; numbers from 1 to
            // 101 pass as they are.
            if (!n || *n < 0 || *n > 101 || (*n == 0 && a[0] != "random")) {
                return std::nullopt;
            }
            feed()->market().SetDepthLevels(static_cast<size_t>(*n));
            return "ok";
        });
    simulator.AddControl(
        ControlVerb::Set, "ticker", "on [<interval ms>]|off", [feed](ControlArgs a) -> Answer {
            // "on" may carry an interval and "off" may not. "on" alone gives 50 ms, "on 200" gives
            // 200 ms, and "off 200" is refused by the check below.
            const auto on = !a.empty() && a.size() <= 2 ? ParseOnOff(a[0]) : std::nullopt;
            const auto ms = Count(a, 1, kTickerMs);
            if (!on || !ms || (!*on && a.size() > 1)) {
                return std::nullopt;
            }
            if (*on) {
                feed()->StartTicker(std::chrono::milliseconds(*ms));
            } else {
                feed()->StopTicker();
            }
            return "ok";
        });
    simulator.AddControl(ControlVerb::Inject, "gap board", "<subject 2-6> <from> <to>",
                         [feed](ControlArgs a) -> Answer {
                             const auto subject = Subject(a);
                             // The fallback 0 never reaches InjectGap: the check of exactly three
                             // arguments below refuses a command that leaves one out.
                             const auto from = Count(a, 1, 0);
                             const auto to = Count(a, 2, 0);
                             if (a.size() != 3 || !subject || !from || !to || *to < *from) {
                                 return std::nullopt;
                             }
                             const auto f = feed();
                             // The arguments already satisfy to >= from, so a refusal here means
                             // that the gap starts at or below a number already used. The answer
                             // names the last one so that the operator can pick a later start.
                             if (!f->InjectGap(*subject, *from, *to)) {
                                 return ControlError("subject " + a[0] + " has sent up to " +
                                                     std::to_string(f->BoardLastSeq(*subject)));
                             }
                             return "ok";
                         });
    simulator.AddControl(ControlVerb::Inject, "board", "<subject 2-6> [<count>]",
                         [feed](ControlArgs a) -> Answer {
                             const auto subject = Subject(a);
                             const auto count = Count(a, 1, 1);
                             if (a.size() > 2 || !subject || !count) {
                                 return std::nullopt;
                             }
                             const auto f = feed();
                             for (int32_t i = 0; i < *count; ++i) {
                                 // The ticker subject has its own kind of change and its own
                                 // encoder, so it goes through SendTick and not through
                                 // SendBoardChange.
                                 if (*subject == kTicker) {
                                     f->SendTick();
                                 } else {
                                     f->SendBoardChange(*subject);
                                 }
                             }
                             return "ok";
                         });
    simulator.AddControl(
        ControlVerb::Inject, "trade", "<symbol> <exchange> <price in 1/10000>",
        [feed](ControlArgs a) -> Answer {
            const auto exchange = a.size() == 3 ? ParseControlInt(a[1]) : std::nullopt;
            const auto price = a.size() == 3 ? ParseControlInt(a[2]) : std::nullopt;
            if (!exchange || !price || *price <= 0) {
                return std::nullopt;
            }
            // False means that the market has no such symbol on that exchange; nothing was sent,
            // and the answer says so instead of "ok".
            return feed()->SendTrade(a[0], static_cast<int32_t>(*exchange),
                                     static_cast<int32_t>(*price))
                       ? Answer("ok")
                       : Answer("unknown instrument");
        });
    simulator.AddControl(
        ControlVerb::Inject, "index", "<name> <value in its unit>",
        [feed](ControlArgs a) -> Answer {
            const auto value = a.size() == 2 ? ParseControlInt(a[1]) : std::nullopt;
            if (!value || *value <= 0 || *value > INT32_MAX) {
                return std::nullopt;
            }
            return feed()->SendIndex(a[0], static_cast<int32_t>(*value)) ? Answer("ok")
                                                                         : Answer("unknown index");
        });
    simulator.AddControl(ControlVerb::Inject, "prices", "[<count>]",
                         [feed](ControlArgs a) -> Answer {
                             // Without an argument 20 prices are sent, as many as one ticker round
                             // sends.
                             const auto count = Count(a, 0, 20);
                             if (a.size() > 1 || !count) {
                                 return std::nullopt;
                             }
                             feed()->SendPrices(static_cast<size_t>(*count));
                             return "ok";
                         });
    // Joins the names as "wronglength|negativecompressed|..." for the help text; the separator is
    // left out before the first name.
    std::string kinds;
    for (const auto& [name, kind] : kBadBlocks) {
        kinds += (kinds.empty() ? "" : "|") + std::string(name);
    }
    simulator.AddControl(ControlVerb::Inject, "badblock", kinds, [feed](ControlArgs a) -> Answer {
        for (const auto& [name, kind] : kBadBlocks) {
            if (a.size() == 1 && a[0] == name) {
                feed()->SendBadBlock(kind);
                return "ok";
            }
        }
        // Reached when no name matches exactly, and also when the argument count is not one.
        return std::nullopt;
    });
    // A phase by its broadcast code ("OP") or its number (2); the product as the workstation
    // counts it (2 equity, 5 derivatives, 1 currency, 0 commodity).
    simulator.AddControl(
        ControlVerb::Set, "phase", "<exchange> <product> <status> [board]",
        [feed](ControlArgs a) -> Answer {
            const auto product =
                a.size() >= 3 && a.size() <= 4 ? ParseControlInt(a[1]) : std::nullopt;
            if (!product || *product < 0 || *product > 9) {
                return std::nullopt;
            }
            std::string phase = a[2];
            // A number is tried first and turned into its code, so the feed sees one form only.
            // Text that is not a number must be a known code: MarketPhaseFromCode answering 10 is
            // taken as unknown and refused.
            if (const auto number = ParseControlInt(phase)) {
                if (*number < 0 || *number > 9) {
                    return std::nullopt;
                }
                phase = std::string(common::MarketPhaseToCode(static_cast<int32_t>(*number)));
            } else if (common::MarketPhaseFromCode(phase) == 10) {
                return std::nullopt;
            }
            // The board may be left out and is then "MKT". The product number, 0 to 9 by the check
            // above, becomes its code here and is turned back into a number in SendMarketStatus.
            feed()->SendMarketStatus(a[0], phase,
                                     common::ProductToCode(static_cast<int32_t>(*product)),
                                     a.size() == 4 ? std::string_view(a[3]) : "MKT");
            return "ok";
        });
    simulator.AddControl(
        ControlVerb::Inject, "news", "<participant> <priority> <text>",
        [feed](ControlArgs a) -> Answer {
            const auto priority = a.size() >= 3 ? ParseControlInt(a[1]) : std::nullopt;
            if (!priority) {
                return std::nullopt;
            }
            // The control line arrives split into words, so the text is put together again with
            // single spaces: the words "Trading", "halts", "soon" become "Trading halts soon".
            // Runs of spaces are not kept.
            std::string text = a[2];
            for (size_t i = 3; i < a.size(); ++i) {
                text += " " + a[i];
            }
            feed()->SendPublicNews(a[0], static_cast<int32_t>(*priority), text);
            // The workstation shows a private news line only to sessions of
            // its participant, the broker every log-on names.
            if (a[0] != kParticipantId) {
                return "ok, but no session has participant " + a[0] +
                       ": the sessions' participant is " + std::string(kParticipantId);
            }
            return "ok";
        });
    simulator.AddControl(ControlVerb::Dump, "broadcast", "",
                         [feed](ControlArgs) -> Answer { return feed()->StateDump() + "ok"; });
}

}  // namespace

// The market is given the address of books_ and the boards a reference to the market, so these
// members must live equally long and the feed cannot be moved elsewhere in memory without breaking
// the links. lastSent_ has one entry per instrument, none for the benchmarks, and starts at 0.
BroadcastFeed::BroadcastFeed(Simulator& simulator, const gen::Universe& universe, uint64_t seed,
                             const std::filesystem::path& stateFolder)
    : simulator_(simulator),
      market_(universe, seed, &books_),
      boards_(market_, seed),
      sequence_(stateFolder.empty() ? std::filesystem::path() : stateFolder / "broadcast.seq"),
      lastSent_(market_.size(), 0) {
    if (!stateFolder.empty()) {
        // The file name carries the session date, so a restart on the same day finds that day's
        // market and a new date starts from a different file. The sequence file has no date in its
        // name and carries on across days.
        marketFile_ = stateFolder / ("market-" + std::to_string(universe.sessionDate) + ".txt");
        LoadMarketDay(seed, universe.sessionDate);
    }
}

// A ticker round uses the market, the boards and the mutexes, so its thread is stopped and joined
// before the members are destroyed.
BroadcastFeed::~BroadcastFeed() {
    StopTicker();
}

// Cuts the milliseconds off hhmmssmmm, which leaves hhmmss: 93015250 becomes 93015.
int32_t BroadcastFeed::Now() const {
    return simulator_.Time() / 1000;
}

// The time of day as true milliseconds since midnight, so that two times can be subtracted. For
// 93015250 it is (9 * 3600 + 30 * 60 + 15) * 1000 + 250 = 34215250. The raw form would not do:
// from 93059999 to 93100000 is 1 ms, yet the plain difference is 40001.
int64_t BroadcastFeed::NowMs() const {
    const int64_t t = simulator_.Time();  // hhmmssmmm
    return ((t / 10000000) * 3600 + t / 100000 % 100 * 60 + t / 1000 % 100) * 1000 + t % 1000;
}

// Records the send time that SendWatched measures from. The callers hold mutex_, because lastSent_
// is shared with other threads; positions beyond the table are passed over.
void BroadcastFeed::MarkSent(const std::vector<size_t>& positions) {
    const int64_t now = NowMs();
    for (const size_t i : positions) {
        if (i < lastSent_.size()) {
            lastSent_[i] = now;
        }
    }
}

// Adds the keys to the watched set or takes them out; keys the market does not know are skipped
// silently. It is a set and not a count, so watching an instrument twice and unwatching it once
// ends the watch.
void BroadcastFeed::Watch(const std::vector<std::pair<std::string, int32_t>>& keys, bool watched) {
    const std::lock_guard lock(mutex_);
    for (const auto& [symbol, exchange] : keys) {
        if (const auto i = market_.IndexOf(symbol, exchange)) {
            if (watched) {
                watched_.insert(*i);
            } else {
                watched_.erase(*i);
            }
        }
    }
}

size_t BroadcastFeed::WatchedCount() const {
    const std::lock_guard lock(mutex_);
    return watched_.size();
}

// Sends the watched instruments that have had no price block for kWatchedPeriodMs, and returns how
// many there were. Prices sent by SendPrices, SendTrade or BookChanged reset the wait, so an
// instrument that moves often is not sent again here.
size_t BroadcastFeed::SendWatched() {
    std::vector<size_t> due;
    std::vector<std::vector<uint8_t>> blocks;
    {
        const std::lock_guard lock(mutex_);
        const int64_t now = NowMs();
        for (const size_t i : watched_) {
            // A clock set back counts as due too.
            if (now - lastSent_[i] >= kWatchedPeriodMs || now < lastSent_[i]) {
                due.push_back(i);
            }
        }
        if (due.empty()) {
            return 0;
        }
        // The due instruments may need more than one block. Blocks and send times are made under
        // the same lock, so another caller does not find these instruments still due while they
        // are on their way out.
        blocks = market_.PriceBlocksOf(due, compress_, Now());
        MarkSent(due);
    }
    for (const std::vector<uint8_t>& block : blocks) {
        Send(block);
    }
    // TellMoved takes mutex_ itself, so it is called after the scope above has released it.
    TellMoved(due);
    return due.size();
}

// Nullopt stands for two cases: the market does not know the instrument, or it has no underlying
// price for it.
std::optional<int64_t> BroadcastFeed::UnderlyingPrice(std::string_view symbol,
                                                      int32_t exchange) const {
    const std::lock_guard lock(mutex_);
    const auto i = market_.IndexOf(symbol, exchange);
    return i ? market_.UnderlyingPrice(*i) : std::nullopt;
}

// The one way out for broadcast blocks. The callers build a block under mutex_ and send it after
// letting go, so a slow send does not hold up readers of the market.
void BroadcastFeed::Send(const std::vector<uint8_t>& block) {
    simulator_.SendBroadcast(block);
}

// Records of the instruments that pick accepts, followed by those of the benchmarks it accepts.
// pick runs with mutex_ held, so it should be quick and must not call back into the feed. The lock
// spans both loops, so the records show one moment of the market.
std::vector<broadcast::TPriceRec> BroadcastFeed::Snapshot(
    const std::function<bool(const InstrumentState&)>& pick) const {
    const std::lock_guard lock(mutex_);
    std::vector<broadcast::TPriceRec> out;
    for (size_t i = 0; i < market_.size(); ++i) {
        if (pick(market_.State(i))) {
            out.push_back(market_.Record(i));
        }
    }
    for (size_t i = 0; i < market_.benchmarkCount(); ++i) {
        if (pick(market_.Benchmark(i))) {
            out.push_back(market_.BenchmarkRecord(i));
        }
    }
    return out;
}

// The last sequence number used on a board subject, read under the lock because the ticker may be
// raising it.
int32_t BroadcastFeed::BoardLastSeq(int32_t subject) const {
    const std::lock_guard lock(mutex_);
    return boards_.LastSeq(subject);
}

// Like Snapshot, but hands out copies of the full states instead of wire records. Being copies,
// they can be read after the lock is gone, but they do not follow later changes.
std::vector<InstrumentState> BroadcastFeed::States(
    const std::function<bool(const InstrumentState&)>& pick) const {
    const std::lock_guard lock(mutex_);
    std::vector<InstrumentState> out;
    for (size_t i = 0; i < market_.size(); ++i) {
        if (pick(market_.State(i))) {
            out.push_back(market_.State(i));
        }
    }
    for (size_t i = 0; i < market_.benchmarkCount(); ++i) {
        if (pick(market_.Benchmark(i))) {
            out.push_back(market_.Benchmark(i));
        }
    }
    return out;
}

// Moves the benchmarks without sending a block; SendNextIndex is the call that sends one.
void BroadcastFeed::MoveBenchmarks() {
    const std::lock_guard lock(mutex_);
    market_.MoveBenchmarks(Now());
}

// Moves the next count instruments, sends them as one block and tells the quote listener. The
// ticker, a burst and the "prices" control all come through here, possibly at once, so the choice
// of instruments and their send times stay under one lock.
std::vector<uint8_t> BroadcastFeed::SendPrices(size_t count) {
    std::vector<uint8_t> block;
    std::vector<size_t> moved;
    {
        const std::lock_guard lock(mutex_);
        block = market_.NextPriceBlock(count, compress_, Now(), &moved);
        MarkSent(moved);
    }
    Send(block);
    TellMoved(moved);
    return block;
}

std::vector<uint8_t> BroadcastFeed::SendNextIndex() {
    std::vector<uint8_t> block;
    {
        const std::lock_guard lock(mutex_);
        block = market_.NextBenchmarkBlock(compress_, Now());
    }
    // With no benchmark block to send, the broadcast is skipped and the caller gets the empty
    // block back.
    if (!block.empty()) {
        Send(block);
    }
    return block;
}

// Puts one trade on an instrument at the given price, sends its block and tells the quote
// listener. An unknown instrument returns false before anything changes. The position found under
// the lock is still used after it, which works because it is an index and not a pointer into the
// market.
bool BroadcastFeed::SendTrade(std::string_view symbol, int32_t exchange, int32_t price) {
    std::vector<uint8_t> block;
    std::optional<size_t> i;
    {
        const std::lock_guard lock(mutex_);
        i = market_.IndexOf(symbol, exchange);
        if (!i) {
            return false;
        }
        block = market_.TradeBlock(*i, price, compress_, Now());
        MarkSent({*i});
    }
    Send(block);
    TellMoved({*i});
    return true;
}

// Replaces the listener; an empty one turns the notices off. TellMoved works on a copy, so a
// notice already under way may still call the old listener after this returns, and what that
// listener captured must live that long.
void BroadcastFeed::SetQuoteListener(QuoteListener listener) {
    const std::lock_guard lock(listenerMutex_);
    listener_ = std::move(listener);
}

// Tells the listener which instruments moved. It copies the listener under listenerMutex_,
// collects the keys under mutex_, and makes the call with neither held, so the listener may itself
// call QuoteOf or BookChanged. BookChanged gives no notice of its own, so such a call does not
// come back round in a loop.
void BroadcastFeed::TellMoved(const std::vector<size_t>& positions) {
    QuoteListener listener;
    {
        const std::lock_guard lock(listenerMutex_);
        listener = listener_;
    }
    if (!listener || positions.empty()) {
        return;
    }
    std::vector<Moved> moved;
    {
        const std::lock_guard lock(mutex_);
        for (const size_t i : positions) {
            const InstrumentState& s = market_.State(i);
            // Indices and IPO lines are left out, the same two kinds that BookChanged refuses.
            if (!s.isIndex && !s.isIpo) {
                moved.push_back({s.symbol, s.exchange});
            }
        }
    }
    if (!moved.empty()) {
        listener(moved);
    }
}

// The front price of each side, the last price and the circuit limits, taken together under one
// lock so that they belong to the same moment. Nullopt means an unknown instrument.
std::optional<BroadcastFeed::Quote> BroadcastFeed::QuoteOf(std::string_view symbol,
                                                           int32_t exchange) const {
    const std::lock_guard lock(mutex_);
    const std::optional<size_t> i = market_.IndexOf(symbol, exchange);
    if (!i) {
        return std::nullopt;
    }
    const InstrumentState& s = market_.State(*i);
    Quote q;
    // A side without levels gives 0, so callers must read 0 as "no price" and not as a price to
    // trade at.
    q.bid = s.bids.empty() ? 0 : s.bids.front().price;
    q.ask = s.offers.empty() ? 0 : s.offers.front().price;
    q.last = s.lastPrice;
    q.lowerCircuit = s.lowerCircuit;
    q.upperCircuit = s.upperCircuit;
    return q;
}

// Brings the market and the feed up to date after an instrument's book changed, with the trades
// that change made, if there were any. It returns false, with nothing altered or sent, for an
// unknown instrument, an index or an IPO line. Without trades it still sends the price record,
// since the depth may differ.
bool BroadcastFeed::BookChanged(std::string_view symbol, int32_t exchange,
                                const std::vector<Take>& trades) {
    std::vector<uint8_t> block;
    std::vector<BoardChange> boardTrades;
    int32_t subject = 0;
    {
        const std::lock_guard lock(mutex_);
        const std::optional<size_t> i = market_.IndexOf(symbol, exchange);
        if (!i) {
            return false;
        }
        InstrumentState& s = market_.Mutable(*i);
        if (s.isIndex || s.isIpo) {
            return false;
        }
        // A trade of a special board's line is the board's too: its watch shows the last
        // price and quantity.
        subject = BoardBooks::SubjectOfBoard(s.board);
        // Subject 0 means that the instrument is on no special board; the loop then runs over an
        // empty list and no board changes are made.
        for (const Take& t : subject != 0 ? trades : std::vector<Take>()) {
            BoardChange c;
            c.exchange = s.exchange;
            c.product = s.product;
            c.symbol = s.symbol;
            c.side = '2';
            c.quantity = t.quantity;
            c.price = t.price;
            // Numbers the board trades on from the day's count: with subject 4, 10 trades so far
            // and two takes, the references are "4-2-11" and "4-2-12". This must come before
            // totalTrades is raised below, or the numbers would skip ahead.
            c.reference =
                std::to_string(subject) + "-2-" +
                std::to_string(s.totalTrades + static_cast<int32_t>(boardTrades.size()) + 1);
            c.action = 'A';
            boardTrades.push_back(std::move(c));
        }
        books_.Show(s.symbol, s.bids, s.offers);
        if (!trades.empty()) {
            // Several takes count as one last trade in quantity but not in price. For 100 at 5000
            // and 50 at 5010 the last price is 5010, the last quantity 150 and the value grows by
            // 500000 + 250500 = 750500. The product is formed in 64 bits, since quantity times
            // price can pass the 32-bit range.
            int32_t traded = 0;
            for (const Take& t : trades) {
                traded += t.quantity;
                s.totalValue += static_cast<int64_t>(t.quantity) * t.price;
            }
            s.lastPrice = trades.back().price;
            s.lastQuantity = traded;
            s.totalQuantity += traded;
            s.totalTrades += static_cast<int32_t>(trades.size());
            // The day's value divided by the day's quantity, rounded down: 750500 / 150 gives
            // 5003. The max keeps a total quantity of 0 from dividing by zero.
            s.vwap = static_cast<int32_t>(s.totalValue / std::max(1, s.totalQuantity));
            // Comes after the fields above are written, because it is handed just the position and
            // the time and has to find the new trade in the state.
            market_.SettleTrade(*i, Now());
        }
        // The record is taken after the totals are settled and still under the lock, so the block
        // shows the book and the trades together and no other change in between.
        const std::vector<broadcast::TPriceRec> records{market_.Record(*i)};
        block = BroadcastBlock("NSTKINF", PriceBody(records), compress_);
        MarkSent({*i});
    }
    Send(block);
    // The price block has gone out first; the board changes follow in the order of the takes,
    // outside the lock.
    for (const BoardChange& c : boardTrades) {
        SendBoardChange(subject, c);
    }
    return true;
}

bool BroadcastFeed::SendIndex(std::string_view name, int32_t value) {
    std::vector<uint8_t> block;
    {
        const std::lock_guard lock(mutex_);
        block = market_.BenchmarkBlock(name, value, compress_, Now());
    }
    // An empty block means that no benchmark has this name; nothing is sent.
    if (block.empty()) {
        return false;
    }
    Send(block);
    return true;
}

// Sends a news line addressed to one participant. "BSE" selects the code "BMKTNEWS" and every
// other exchange text "NMKTNEWS". The number comes from sequence_, which news, public news, market
// status and the subject heartbeat share, while the boards count their own.
std::vector<uint8_t> BroadcastFeed::SendMarketNews(std::string_view participant, int32_t priority,
                                                   std::string_view subject, std::string_view text,
                                                   std::string_view exchange) {
    broadcast::TMarketNews news;
    news.m_ExDestination = common::ExDestinationFromCode3(exchange);
    news.m_RoutingType = 0;
    common::SetText(news.m_ParticipantID, participant);
    news.m_Priority = priority;
    common::SetText(news.m_ClientID, "CLIENT1");
    common::SetText(news.m_Subject, subject);
    news.m_OrgTime = Now();
    // The cut is in bytes and bounds the copy into the record below; the stated length is that of
    // the cut text, so the two agree.
    const std::string_view body = text.substr(0, 928);
    news.m_RawDataLength = static_cast<int16_t>(body.size());
    std::memcpy(news.m_RawData, body.data(), body.size());
    const std::vector<uint8_t> block =
        RecoveryBroadcastBlock(exchange == "BSE" ? "BMKTNEWS" : "NMKTNEWS", kNewsSubject,
                               sequence_.Next(), Packed(news), compress_);
    Send(block);
    return block;
}

// Public news carries its sender in the body and goes out on its own subject. The text is cut to
// 1023 bytes before the body is built, so the body's size, its length field and its text agree.
std::vector<uint8_t> BroadcastFeed::SendPublicNews(std::string_view participant, int32_t priority,
                                                   std::string_view text) {
    const std::vector<uint8_t> block = RecoveryBroadcastBlock(
        "PUBNEWNO", kPublicNewsSubject, sequence_.Next(),
        PublicNewsBody(participant, priority, text.substr(0, 1023), Now()), compress_);
    Send(block);
    return block;
}

// Announces a trading phase for one board of an exchange. As with market news, "BSE" has a code of
// its own and other exchange texts share "NMKTSTS". The phase and product arrive as codes and are
// stored as numbers.
std::vector<uint8_t> BroadcastFeed::SendMarketStatus(std::string_view exchange,
                                                     std::string_view phase,
                                                     std::string_view product,
                                                     std::string_view board) {
    broadcast::TMarketStatus status;
    status.m_StatusType = 0;  // 'M'
    common::SetText(status.m_StatusID, board);
    common::SetText(status.m_ExDestination, exchange);
    status.m_Product = common::ProductFromCode(product);
    status.m_CIFCode = 0;  // "ES"
    status.m_TradSesStatus = common::MarketPhaseFromCode(phase);
    // The session times use the same hhmmss form as Now(): 09:15:00 to 15:30:00. They are fixed
    // and do not depend on the phase being announced.
    status.m_TradSesStartTim = 91500;
    status.m_TradSesEndTim = 153000;
    status.m_OrigTime = Now();
    const std::vector<uint8_t> block =
        RecoveryBroadcastBlock(exchange == "BSE" ? "BMKTSTS" : "NMKTSTS", kStatusSubject,
                               sequence_.Next(), Packed(status), compress_);
    Send(block);
    return block;
}

// Sends the market totals as given. Statistics are sent uncompressed whatever "set compress" says,
// and carry no number from sequence_.
std::vector<uint8_t> BroadcastFeed::SendMarketWise(int32_t trades, int32_t volume, int16_t gainers,
                                                   int16_t losers, int16_t unchanged,
                                                   std::optional<int64_t> turnover) {
    broadcast::TMktHeaderResponse header;
    header.m_ExDestination = 0;
    header.m_IdxReqType = 5;  // "6"
    // Whether a turnover was given decides the form of the record at construction, so it cannot be
    // added afterwards; the 0 stored below for a missing one is a filler.
    broadcast::TMktWiseRec rec(turnover.has_value());
    rec.m_TotalTrades = trades;
    rec.m_TotalVolume = volume;
    rec.m_TotalTurnover = turnover.value_or(0);
    rec.m_Gainers = gainers;
    rec.m_Losers = losers;
    rec.m_Unchanged = unchanged;
    const std::vector<uint8_t> block = BroadcastBlock("MKTSTATS", PackedPair(header, rec), false);
    Send(block);
    return block;
}

// Adds up the day's figures over the instruments under one lock. The sign of the net change picks
// the counter, so changes of 5, 0 and -3 give one gainer, one unchanged and one loser.
MarketCounts BroadcastFeed::Counts() const {
    MarketCounts c;
    const std::lock_guard lock(mutex_);
    for (size_t i = 0; i < market_.size(); ++i) {
        const InstrumentState& s = market_.State(i);
        // Indices are not traded lines, so they are kept out of the totals and of the three
        // counts.
        if (s.isIndex) {
            continue;
        }
        (s.netChange > 0 ? c.gainers : s.netChange < 0 ? c.losers : c.unchanged) += 1;
        c.trades += s.totalTrades;
        c.volume += s.totalQuantity;
        c.turnover += s.totalValue;
    }
    return c;
}

std::vector<uint8_t> BroadcastFeed::SendMarketWise() {
    // Counts has released mutex_ by the time it returns, so the send in the other overload runs
    // without it. The three counts are narrowed to 16 bits for the message and so must stay below
    // 32768.
    const MarketCounts c = Counts();
    return SendMarketWise(c.trades, c.volume, static_cast<int16_t>(c.gainers),
                          static_cast<int16_t>(c.losers), static_cast<int16_t>(c.unchanged),
                          c.turnover);
}

// Sends one board's totals in the same two-part form as the market totals. The caller supplies the
// figures; nothing is read from the market.
std::vector<uint8_t> BroadcastFeed::SendBoardWise(std::string_view board, int32_t trades,
                                                  int32_t volume, int64_t value) {
    broadcast::TMktHeaderResponse header;
    header.m_ExDestination = 7;  // Rix
    header.m_IdxReqType = 6;     // "7"
    broadcast::TBoardWiseRec rec;
    common::SetText(rec.m_BoardId, board);
    rec.m_TotalTrades = trades;
    rec.m_TotalVolume = volume;
    rec.m_EightByteValue = value;
    const std::vector<uint8_t> block = BroadcastBlock("MKTSTATS", PackedPair(header, rec), false);
    Send(block);
    return block;
}

// Sends two heartbeats: the last times of the first instruments, 20 at most, and the last sequence
// number of each board subject, by which a listener can tell that it missed a change. Only the
// first of the two blocks is returned.
std::vector<uint8_t> BroadcastFeed::SendHeartbeats() {
    broadcast::THrtBeatStkBased stocks;
    broadcast::THrtBeatSubjectBased subjects;
    {
        const std::lock_guard lock(mutex_);
        for (size_t i = 0; i < market_.size() && i < 20; ++i) {
            const InstrumentState& s = market_.State(i);
            broadcast::THrtBeatStkBasedData e;
            common::SetText(e.m_Symbol, s.symbol);
            e.m_ExDestination = s.exchange;
            e.m_TimeStamp = s.lastTime;
            stocks.AddRecord(e);
        }
        for (const int32_t subject : {2, 3, 4, 5, 6}) {
            broadcast::THrtBeatSubjectBasedData e;
            e.m_SubjectID = static_cast<int16_t>(subject);
            e.m_MsgSeqNum = boards_.LastSeq(subject);
            e.m_TimeStamp = Now();
            subjects.AddRecord(e);
        }
    }
    // The counts are set from the records really added, so a market of fewer than 20 instruments
    // is still described correctly. This has to happen before the messages are packed.
    stocks.m_NoofStocks = static_cast<int16_t>(stocks.RecordCount());
    subjects.m_NoofSubID = static_cast<int16_t>(subjects.RecordCount());
    const std::vector<uint8_t> stockBlock = BroadcastBlock("NSTKHB", Packed(stocks), false);
    Send(stockBlock);
    // The subject heartbeat uses up a number of sequence_; the stock heartbeat before it has none.
    Send(RecoveryBroadcastBlock("NSBIDHB", kHeartbeatSubject, sequence_.Next(), Packed(subjects),
                                false));
    return stockBlock;
}

// Sends one deliberately malformed block, to exercise how a receiver copes. The kinds mostly start
// from real prices and spoil one thing, so that the rest of the block still reads normally. The
// market must have at least three instruments.
std::vector<uint8_t> BroadcastFeed::SendBadBlock(BadBlock kind) {
    std::vector<uint8_t> block;
    std::vector<uint8_t> prices;
    std::vector<uint8_t> records[3];
    {
        const std::lock_guard lock(mutex_);
        // An uncompressed block, so that its bytes can be cut and altered directly. Making it
        // moves the market on, but neither the send times nor the quote listener hear of it.
        prices = market_.NextPriceBlock(2, false, Now());
        for (size_t i = 0; i < 3; ++i) {
            records[i] = Packed(market_.Record(i), 6144);
        }
    }
    // A view into prices and not a copy, so prices must stay unchanged while it is used; the cases
    // below alter copies.
    const std::span<const uint8_t> priceBody(prices.data() + broadcast::TBCastHeader::kSize,
                                             prices.size() - broadcast::TBCastHeader::kSize);
    // Three records; the second carries one fragment more, made of the given bytes, so the
    // first must be kept and the third must never be read from a wrong place.
    const auto fragment = [&records](std::string_view bytes) {
        // The body starts with the record count, 3, as a little-endian 16-bit number.
        std::vector<uint8_t> body = {3, 0};
        std::vector<uint8_t> odd = records[1];
        odd[30] = static_cast<uint8_t>(odd[30] + 1);  // the record's fragment count
        odd.insert(odd.end(), bytes.begin(), bytes.end());
        for (const std::vector<uint8_t>* r : {&records[0], &odd, &records[2]}) {
            body.insert(body.end(), r->begin(), r->end());
        }
        return BroadcastBlock("NSTKINF", body, false);
    };
    switch (kind) {
        case BadBlock::WrongLength:
            block = prices;
            // The header was written for the body without this byte, so the block is one byte
            // longer than it says.
            block.push_back(0);
            break;
        case BadBlock::NegativeCompressed:
            block = prices;
            // Two bytes of 0xFF are -1 as a signed 16-bit number in either byte order.
            block[16] = 0xFF;
            block[17] = 0xFF;
            break;
        case BadBlock::CorruptZlib: {
            block = BroadcastBlock("NSTKINF", priceBody, true);
            // The bits are flipped after compression, a few bytes into the body, so the header
            // still describes the block correctly and the failure comes while unpacking.
            block[broadcast::TBCastHeader::kSize + 4] ^= 0x55;
            block[broadcast::TBCastHeader::kSize + 5] ^= 0x55;
            break;
        }
        case BadBlock::RepeatedSequence: {
            broadcast::TMarketNews news;
            news.m_ExDestination = 0;
            news.m_RoutingType = 0;
            common::SetText(news.m_ParticipantID, "PELK");
            news.m_Priority = 1;
            common::SetText(news.m_Subject, "Repeated");
            // Uses the last number again instead of taking the next, so the counter does not move.
            // The max gives 1 when no number has been handed out yet.
            block = RecoveryBroadcastBlock("NMKTNEWS", kNewsSubject, std::max(1, sequence_.Last()),
                                           Packed(news), false);
            break;
        }
        case BadBlock::UnknownCode:
            // A regular numbered block apart from its code. It takes a new number, so the next
            // news line follows it without a hole.
            block = RecoveryBroadcastBlock("NUNKNOWN", kNewsSubject, sequence_.Next(), priceBody,
                                           false);
            break;
        case BadBlock::OversizeBody:
            // 7000 equal bytes compress to very little, so the block itself is small and the size
            // shows only once the body is unpacked.
            block = BroadcastBlock("NSTKINF", std::vector<uint8_t>(7000, 0x41), true);
            break;
        case BadBlock::DeepDepth: {
            // The first record's header with one fragment: 120 bid levels.
            std::vector<uint8_t> body = {1, 0};
            body.insert(body.end(), records[0].begin(),
                        records[0].begin() + broadcast::TPriceRec::kHeaderSize);
            // Offset 30 of the record is its fragment count, as in the lambda above; the 2 skips
            // the record count at the front of the body. The two lines set it to 1, low byte
            // first, whatever the copied record had.
            body[2 + 30] = 1;
            body[2 + 31] = 0;
            // One character and a 16-bit level count make the 3 bytes in front; each level then
            // packs 4 + 4 + 2 bytes, which kSize has to match.
            std::vector<uint8_t> depth(3 + 120 * broadcast::TMktInfoAttr::kSize);
            WireWriter d(depth);
            d.PackChar('0');
            d.PackShort(120, false);
            for (int32_t k = 0; k < 120; ++k) {
                // Prices fall by 500 a level, from 1000000 to 940500 at the last one, and
                // quantities rise from 100 to 219, so apart from their number the levels look like
                // an ordinary bid side.
                d.PackInt(1000000 - k * 500, false);
                d.PackInt(100 + k, false);
                d.PackShort(1, false);
            }
            body.insert(body.end(), depth.begin(), depth.end());
            block = BroadcastBlock("NSTKINF", body, false);
            break;
        }
        case BadBlock::TruncatedRecord:
            // The record count at the front is left alone, so the last record ends 7 bytes too
            // early.
            block = BroadcastBlock("NSTKINF", priceBody.first(priceBody.size() - 7), false);
            break;
        case BadBlock::UnknownFragment:
            // The length is given explicitly because the bytes include zeros; built from the bare
            // literal, the view would end at the first of them.
            block = fragment(std::string_view("X\x01\x00\x00\x00", 5));
            break;
        case BadBlock::BlankFragment:
            block = fragment(std::string_view(" \x01\x00\x00\x00", 5));
            break;
        case BadBlock::ForeignFragment:
            block = fragment(std::string_view("H\x00\x00\x00\x07\x00\x00\x00\x09", 9));
            break;
        case BadBlock::CountBeyondData: {
            std::vector<uint8_t> body(priceBody.begin(), priceBody.end());
            // Raises the low byte of the record count by 3 without adding data: a block of 2
            // records claims 5.
            body[0] = static_cast<uint8_t>(body[0] + 3);
            block = BroadcastBlock("NSTKINF", body, false);
            break;
        }
    }
    Send(block);
    return block;
}

// Tells whether a number falls into an injected gap, and drops the ranges that are used up. The
// caller holds mutex_. With a gap of 10 to 12, numbers 10 and 11 are withheld and the range stays,
// 12 is withheld and the range goes, and 13 passes.
bool BroadcastFeed::Withhold(int32_t subject, int32_t seq) {
    const auto it = gaps_.find(subject);
    if (it == gaps_.end()) {
        return false;
    }
    auto& ranges = it->second;
    const bool inGap = std::any_of(ranges.begin(), ranges.end(), [seq](const auto& r) {
        return seq >= r.first && seq <= r.second;
    });
    // This must follow the test above: the range ending at seq is removed here, and the gap's last
    // number would otherwise be sent.
    std::erase_if(ranges, [seq](const auto& r) { return r.second <= seq; });
    if (ranges.empty()) {
        gaps_.erase(it);
    }
    return inGap;
}

// Makes the next change of a board and sends it. A withheld change still uses its number and is
// returned to the caller, so the next one sent shows the hole that makes a receiver ask for
// recovery.
BoardChange BroadcastFeed::SendBoardChange(int32_t subject) {
    BoardChange change;
    bool send = false;
    bool stream = false;
    {
        const std::lock_guard lock(mutex_);
        change = boards_.NextChange(subject);
        send = !Withhold(subject, change.seq);
        // A gap hides the change from the stream as well, so a subscriber does not get what the
        // broadcast has lost.
        stream = send && streamed_.contains(subject);
    }
    // An empty vector tells SendChange to leave that way out. The encoding works on the local
    // copy, so it needs no lock.
    SendChange(subject, change.seq,
               send ? EncodeBoardChange(change, false) : std::vector<uint8_t>(),
               stream ? EncodeBoardChange(change, true) : std::vector<uint8_t>());
    return change;
}

// The ticker's counterpart of SendBoardChange, with the same handling of gaps and subscriptions.
TickerChange BroadcastFeed::SendTick() {
    TickerChange tick;
    bool send = false;
    bool stream = false;
    {
        const std::lock_guard lock(mutex_);
        tick = boards_.NextTick();
        send = !Withhold(kTicker, tick.seq);
        stream = send && streamed_.contains(kTicker);
    }
    SendChange(kTicker, tick.seq, send ? EncodeTickerChange(tick, false) : std::vector<uint8_t>(),
               stream ? EncodeTickerChange(tick, true) : std::vector<uint8_t>());
    return tick;
}

// Sends one change by broadcast, by stream, by both or by neither, depending on which of the two
// encoded records is not empty. The number travels in the block around the broadcast record, so it
// is taken out of the record itself; the streamed record goes out whole.
void BroadcastFeed::SendChange(int32_t subject, int32_t seq, const std::vector<uint8_t>& broadcast,
                               const std::vector<uint8_t>& streamed) {
    if (!broadcast.empty()) {
        Send(RecoveryBroadcastBlock("ODDTCKM", static_cast<int16_t>(subject), seq,
                                    WithoutSequence(broadcast), false));
    }
    if (!streamed.empty()) {
        ReplyFields f;
        f.code = "ODDTCKP";
        simulator_.StreamSend({BuildMessage(f, RecoveryResponse(static_cast<int16_t>(subject), 'R',
                                                                'Y', seq, 1, streamed))},
                              false);
    }
}

// Arranges for numbers still to come to be withheld. With 40 as the last number, a gap from 41 is
// accepted and one from 40 refused, since that change is already out. Several gaps may wait on one
// subject, and they may overlap.
bool BroadcastFeed::InjectGap(int32_t subject, int32_t from, int32_t to) {
    const std::lock_guard lock(mutex_);
    if (from <= boards_.LastSeq(subject) || to < from) {
        return false;
    }
    gaps_[subject].emplace_back(from, to);
    return true;
}

// Returns a copy, so the caller can go through it while subscriptions change.
std::set<int32_t> BroadcastFeed::StreamedSubjects() const {
    const std::lock_guard lock(mutex_);
    return streamed_;
}

// Answers a request for missed board changes from what the boards have kept. A message too short
// for its header, or a body that does not unpack, gets no reply.
void BroadcastFeed::OnRecoveryRequest(Request& request) {
    broadcast::TBookRecoveryRequest req;
    int offset = 0;
    const std::span<const uint8_t> message = request.message();
    // The size is tested first because taking a subspan from beyond the end is undefined.
    if (message.size() < hdr::kSize || req.Unpack(message.subspan(hdr::kSize), &offset) < 0) {
        return;
    }
    std::vector<uint8_t> answer;
    {
        const std::lock_guard lock(mutex_);
        answer = boards_.Answer(req, false, partSize_);
    }
    request.Reply(request.BuildReply("RECREP", answer));
}

// Starts or ends the streaming of a subject. The set belongs to the feed and not to a session, so
// one unsubscribe ends the stream of that subject for everybody. The reply carries the last number
// and no records, which tells the client where the stream takes up.
void BroadcastFeed::OnStreamRequest(Request& request) {
    broadcast::TStreamRecoveryRequest req;
    int offset = 0;
    const std::span<const uint8_t> message = request.message();
    if (message.size() < hdr::kSize || req.Unpack(message.subspan(hdr::kSize), &offset) < 0) {
        return;
    }
    const int32_t subject = req.m_RecoverySubId;
    int32_t last = 0;
    {
        const std::lock_guard lock(mutex_);
        // A request type other than subscribe counts as unsubscribe.
        if (req.m_RequestType == broadcast::kStreamSubscribe) {
            streamed_.insert(subject);
        } else {
            streamed_.erase(subject);
        }
        // Read under the same lock as the subscription, so a change made after it has a higher
        // number and is streamed: none falls between the reply and the stream.
        last = boards_.LastSeq(subject);
    }
    request.Reply(request.BuildReply(
        "ODDTCKP", RecoveryResponse(static_cast<int16_t>(subject), 'R', 'Y', last, 0, {})));
}

// Sends prices at a steady rate for a while on a thread of its own, next to the ticker if that
// runs. It returns at once, except that it waits for an earlier burst to end.
void BroadcastFeed::StartBurst(int32_t perSecond, int32_t seconds) {
    const std::lock_guard tickerLock(tickerMutex_);
    // Assigning stops and joins the burst that ran before.
    burst_ = std::jthread([this, perSecond, seconds](std::stop_token stop) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        auto next = std::chrono::steady_clock::now();
        double owed = 0;
        while (!stop.stop_requested() && std::chrono::steady_clock::now() < end) {
            // Works in slices of 10 ms, 100 a second, and carries the fraction over. At 250 a
            // second each slice owes 2.5, so blocks of 2 and 3 prices alternate and the average is
            // exact.
            owed += perSecond / 100.0;
            const auto count = static_cast<size_t>(owed);
            owed -= static_cast<double>(count);
            if (count > 0) {
                SendPrices(count);
            }
            // The next wake-up is counted from the planned time and not from now, so the time
            // spent sending does not slow the rate; a late slice is followed by shorter waits
            // until the schedule is met.
            next += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(next);
        }
    });
}

// Three hours: two or three high-priority items in a trading day.
constexpr uint64_t kHighNewsSeconds = 3 * 60 * 60;

// One beat of the market: prices, an index and overdue watched instruments each time, and slower
// traffic on multiples of the round number. Those multiples follow from the interval, so
// heartbeats and news keep their pace in seconds when the interval changes.
void BroadcastFeed::Round(std::chrono::milliseconds interval) {
    interval = std::max(interval, std::chrono::milliseconds(1));
    // One round at a time. A restart creates the new ticker thread before the old one is joined,
    // so two could otherwise run a round together and upset round_ and owedTicks_.
    const std::lock_guard lock(roundMutex_);
    const uint64_t round = ++round_;
    // Rounds per second: 20 at 50 ms, 3 at 300 ms. Above 1000 ms the division gives 0, which is
    // raised to 1 so that the remainders below do not divide by zero.
    const auto perSecond = std::max<uint64_t>(1, 1000 / static_cast<uint64_t>(interval.count()));
    SendPrices(20);
    SendNextIndex();
    SendWatched();
    if (round % perSecond == 0) {
        SendHeartbeats();
        KeepMarketDay(round);
    }
    if (round % 4 == 0) {
        // One board change in four rounds, each board in turn: round 4 takes subject 4, round 8
        // takes 5, round 12 takes 6 and round 16 takes 2. Subject 3 is missing because its ticks
        // are paced separately below.
        constexpr int32_t kBoards[] = {2, 4, 5, 6};
        SendBoardChange(kBoards[round / 4 % 4]);
    }
    // Paces the ticks so that as many as there are tickable lines go out in each kTickerCycleMs,
    // whatever the interval. The fraction stays in owedTicks_ for the next round, so short
    // intervals do not lose ticks to rounding.
    owedTicks_ += static_cast<double>(boards_.TickableCount()) *
                  static_cast<double>(interval.count()) / static_cast<double>(kTickerCycleMs);
    for (; owedTicks_ >= 1; owedTicks_ -= 1) {
        SendTick();
    }
    // News only while a workstation is there to read it; the routine line at low priority, a
    // high-priority one (a pop-up at the desk) a few times a day.
    const bool anyone = !simulator_.Sessions().empty();
    if (anyone && round % (perSecond * kHighNewsSeconds) == 0) {
        SendMarketNews("PELK", 1, "Market notice",
                       "Market notice: check the exchange circulars for today.");
    }
    // Every 30 seconds, which is each 600th round at 50 ms. The statistics go out with or without
    // a session; the news line needs one.
    if (round % (perSecond * 30) == 0) {
        if (anyone) {
            SendMarketNews("PELK", 3, "Market update", "Trading continues normally.");
        }
        SendMarketWise();
        // The figures simply grow with the round number. At round 600 they are 4800 trades, a
        // volume of 240000 and a value of 1500000000000, which is why the value is formed in 64
        // bits.
        SendBoardWise("NR", static_cast<int32_t>(round * 8), static_cast<int32_t>(round * 400),
                      static_cast<int64_t>(round) * 2'500'000'000);
    }
}

// Starts the ticker or restarts it with a new interval. The old thread is joined with tickerMutex_
// held, so nothing that runs inside a round, the quote listener included, may take that mutex; the
// join would wait forever.
void BroadcastFeed::StartTicker(std::chrono::milliseconds interval) {
    interval = std::max(interval, std::chrono::milliseconds(1));
    const std::lock_guard tickerLock(tickerMutex_);
    tickerInterval_ = interval;
    // Assigning stops and joins the ticker that ran before.
    ticker_ = std::jthread([this, interval](std::stop_token stop) {
        // The mutex and the condition variable belong to this thread alone and serve just as a
        // sleep that a stop request can cut short.
        std::mutex m;
        std::condition_variable_any cv;
        std::unique_lock lock(m);
        for (;;) {
            // True means that a stop was requested; a timeout gives false and leads to a round.
            // The first round therefore comes one interval after the start, and the time a round
            // takes is added to the pause.
            if (cv.wait_for(lock, stop, interval, [&stop] { return stop.stop_requested(); })) {
                return;
            }
            Round(interval);
        }
    });
}

void BroadcastFeed::StopTicker() {
    const std::lock_guard lock(tickerMutex_);
    // Assigning an empty thread requests a stop and joins, so a round under way is finished first
    // and no ticker round runs after this returns. Without a running ticker it does nothing. A
    // burst is not affected.
    ticker_ = std::jthread();
    // An interval of 0 is how StateDump recognises a stopped ticker; StartTicker never stores less
    // than 1.
    tickerInterval_ = std::chrono::milliseconds(0);
}

std::chrono::milliseconds BroadcastFeed::tickerInterval() const {
    const std::lock_guard lock(tickerMutex_);
    return tickerInterval_;
}

std::string BroadcastFeed::StateDump() const {
    std::string out = std::string("compress ") + (compress_ ? "on" : "off") + "\n";
    // Read before mutex_ is taken, since it needs tickerMutex_. The other order could deadlock:
    // StopTicker holds tickerMutex_ while it waits for a round, and that round may be waiting for
    // mutex_.
    const auto interval = tickerInterval();
    out += interval.count() > 0 ? "ticker on " + std::to_string(interval.count()) + "\n"
                                : std::string("ticker off\n");
    const std::lock_guard lock(mutex_);
    for (const int32_t subject : {2, 3, 4, 5, 6}) {
        out += "subject " + std::to_string(subject) + " last " +
               std::to_string(boards_.LastSeq(subject)) + "\n";
    }
    // Lists the gaps not yet used up; Withhold removes a range once its last number has passed.
    for (const auto& [subject, ranges] : gaps_) {
        for (const auto& [from, to] : ranges) {
            out += "gap " + std::to_string(subject) + " " + std::to_string(from) + "-" +
                   std::to_string(to) + "\n";
        }
    }
    for (const int32_t subject : streamed_) {
        out += "streamed " + std::to_string(subject) + "\n";
    }
    out += "watched " + std::to_string(watched_.size()) + "\n";
    return out;
}

// Connects the family to a simulator: the registry entry, the two message handlers, the controls
// and the stop hook. They share one slot, and the feed itself is built when the first of them
// needs it.
void RegisterBroadcastFamily(Simulator& simulator) {
    auto slot = std::make_shared<FamilySlot>();
    slot->simulator = &simulator;
    {
        const std::lock_guard lock(gRegistryMutex);
        gRegistry[&simulator] = slot;
    }
    simulator.Handle("RECREQ", [slot](Request& r) { FeedOf(*slot)->OnRecoveryRequest(r); });
    simulator.Handle("ODDTCKM", [slot](Request& r) { FeedOf(*slot)->OnStreamRequest(r); });
    AddControls(simulator, slot);
    // The ticker sends through the simulator, so it ends first.
    simulator.AtStop([slot] {
        std::shared_ptr<BroadcastFeed> feed;
        {
            const std::lock_guard lock(slot->mutex);
            // Takes the pointer directly and not through FeedOf, so that stopping does not build a
            // feed that was never used. The slot's mutex is released before the ticker is joined.
            feed = slot->feed;
        }
        if (feed) {
            feed->StopTicker();
            // Comes after the ticker has stopped, so no ticker round changes the market while the
            // day is being kept.
            feed->KeepMarketDay();
        }
    });
}

// Gives other code the simulator's feed, building it if need be. Null means that the family was
// never registered for this simulator, or that its slot is gone.
std::shared_ptr<BroadcastFeed> BroadcastFeedOf(const Simulator& simulator) {
    std::shared_ptr<FamilySlot> slot;
    {
        const std::lock_guard lock(gRegistryMutex);
        const auto it = gRegistry.find(&simulator);
        if (it != gRegistry.end()) {
            slot = it->second.lock();
        }
    }
    // FeedOf runs after the registry's lock is released, so building one simulator's feed does not
    // hold up lookups for another.
    return slot ? FeedOf(*slot) : nullptr;
}

}  // namespace pelk::sim
