#pragma once
// The broadcast and recovery family of pelksim: a seeded, moving market over the instruments of
// the generated universe, broadcast as the exchange feed (prices with depth and every fragment
// kind, indices and index statistics, market status, news, statistics, heartbeats), and the
// special boards and the ticker with sequence-numbered changes, recovery answers in parts,
// retransmissions and deliberate gaps.
//
// Everything is deterministic for a given seed. Tests drive the feed step by step through
// BroadcastFeedOf(simulator) or the control commands below; the ticker that moves the market on
// its own runs only when asked ("set ticker on", pelksim --demo).
//
// Control commands (control.h):
//   set compress on|off                       compressed price, news and status bodies
//   set ticker on [<interval ms>]|off         the moving market on its own
//   inject gap board <subject> <from> <to>    changes from..to of a board (2, 4, 5, 6) or the
//                                             ticker (3) recorded but not sent
//   inject board <subject> [<count>]          board changes or ticker trades, one block each
//   inject prices [<count>]                   one price block of the next instruments
//   inject trade <symbol> <exchange> <price>  one trade of that instrument at the price
//                                             (1/10000), in a block of its own
//   inject badblock <kind>                    one of the bad-data blocks (kinds below)
//   state dump broadcast

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "pelk/broadcast/market.h"
#include "pelk/broadcast/price.h"
#include "pelk/broadcast/recovery.h"
#include "pelk/gen/masters.h"
#include "pelk/sim/market_books.h"
#include "pelk/sim/prng.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {

// ---- blocks ----

// A block with the 18-byte header (prices, stock heartbeats, market statistics). A compressed
// body is a zlib stream; m_MsgLength is the uncompressed length.
std::vector<uint8_t> BroadcastBlock(std::string_view code, std::span<const uint8_t> body,
                                    bool compress);
// A block with the 24-byte recovery header (every other code).
std::vector<uint8_t> RecoveryBroadcastBlock(std::string_view code, int16_t subject, int32_t seq,
                                            std::span<const uint8_t> body, bool compress);
// A price body: the count and the records. Empty when they do not fit 6144 bytes.
std::vector<uint8_t> PriceBody(std::span<const broadcast::TPriceRec> records);
// The packed bytes of a message.
std::vector<uint8_t> Packed(const broadcast::TBaseMessage& message, size_t room = 1024);

// The broadcast's bad-data cases; "inject badblock" names them in lower case without
// separators ("wronglength", "corruptzlib", ...).
enum class BadBlock {
    WrongLength,         // a body one byte longer than the header says
    NegativeCompressed,  // m_CompBodyLen below 0
    CorruptZlib,         // a compressed body that does not inflate
    RepeatedSequence,    // a news block with a sequence number already sent
    UnknownCode,         // a code no handler knows, framed correctly
    OversizeBody,        // a compressed body inflating beyond 6144 bytes
    DeepDepth,           // a bid fragment of 120 levels
    TruncatedRecord,     // a price block that ends inside its second record
    UnknownFragment,     // a fragment kind character outside the list
    BlankFragment,       // the fragment kind " "
    ForeignFragment,     // the foreign-trade fragment "H" between two known ones
    CountBeyondData,     // a price count larger than the records sent
};

// ---- the moving market ----

// Where an IPO issue stands on the session day: bidding not begun, open, or over.
enum class IpoPhase : uint8_t { None, Future, Open, Closed };

// The price band of an instrument that opened at a price: a tenth either side, on whole ticks.
// The broadcast, the circuit filter query and the instrument details all give this one.
struct PriceBand {
    int32_t lower = 0;
    int32_t upper = 0;
};
PriceBand BandAround(int32_t price, int32_t tick);

// One instrument as the market holds it; prices in 1/10000.
struct InstrumentState {
    std::string symbol;    // what the price record carries: the token, or the index name
    std::string name;      // what it trades as: the company or underlying symbol, the index name
    std::string series;    // equities: the series or group
    int32_t exchange = 0;  // exchange index of the code tables
    int32_t product = 0;   // product index of the code tables
    bool isIndex = false;
    bool isIpo = false;
    bool isDerivative = false;
    std::string board;  // the special board of a Vey equity ("OD", "BK", "AU", "FR"); else empty
    bool onTicker = false;  // an equity line the tickers can name: normal or spot board
    int32_t tick = 500;
    int32_t lastPrice = 0;
    int32_t lastQuantity = 0;
    int32_t lastTime = 0;  // hhmmss
    int32_t netChange = 0;
    int32_t changeScale = 1;   // indices: net change units per value unit
    int32_t netChangePct = 0;  // in 1/100 percent
    int32_t openPrice = 0;
    int32_t highPrice = 0;
    int32_t lowPrice = 0;
    int32_t closePrice = 0;
    int32_t prevClosePrice = 0;
    int32_t vwap = 0;
    int32_t totalQuantity = 0;
    int32_t totalBuyQuantity = 0;
    int32_t totalSellQuantity = 0;
    int32_t totalTrades = 0;
    int64_t totalValue = 0;
    int32_t openInterest = 0;
    int32_t openInterestHigh = 0;
    int32_t openInterestLow = 0;
    int32_t lowerCircuit = 0;
    int32_t upperCircuit = 0;
    int32_t high52 = 0;
    int32_t low52 = 0;
    int32_t sellVwap = 0;
    int32_t buyVwap = 0;
    int32_t foreignBuy = 0;
    int32_t foreignSell = 0;
    int32_t ups = 0;  // indices: advancing and declining members
    int32_t downs = 0;
    std::vector<DepthLevel> bids;
    std::vector<DepthLevel> offers;
    // IPO issues: the bidding phase, the price band and market lot, and the whole bid book
    // (cut-off bids at price 0 first, then by price from the cap down); bids holds its first
    // five levels, totalBuyQuantity the quantity of every bid so far.
    IpoPhase ipoPhase = IpoPhase::None;
    int32_t ipoFloor = 0;
    int32_t ipoCap = 0;
    int32_t ipoLot = 1;
    std::vector<DepthLevel> ipoBook;
};

// IPO bids (broadcast_ipo_bids.cpp). An issue within its bidding days takes new bids at tick
// prices inside its band or at cut-off, in whole lots; a closed issue keeps the book it ended
// with; an issue whose bidding has not begun has none, and its price records carry no bids.
IpoPhase IpoPhaseOn(const gen::Instrument& issue, int32_t sessionDate);
void SeedIpoBook(InstrumentState& s, const gen::Instrument& issue, int32_t sessionDate, Prng& prng);
void MoveIpoBook(InstrumentState& s, Prng& prng, int32_t time);
// The issue's bids as the broadcast shows them: the first levels of its book.
void ShowIpoBids(InstrumentState& s);

// How the market holds together:
// - an index is its members' prices weighted (gen::IndexCompositions), worked out each time it
//   goes out; one the universe lists no member of (a pair no contract follows) stays put;
// - a company's BSE line trades within a tick of its NSE line, a future at its underlying's
//   price times the carry it opened with, an option at its premium over its future;
// - an equity trades inside its circuit band (a tenth either side of the previous close), the
//   orders beyond a limit waiting at it, and a few stand at a limit all day.
class MarketFeed {
public:
    // The instruments of the universe (every segment) and the indices: the index underlyings
    // and the named broadcast indices; the same universe and seed always give the same market.
    // With books given, every quote of an instrument goes into its matching book and its depth
    // is the book's.
    MarketFeed(const gen::Universe& universe, uint64_t seed, MarketBooks* books = nullptr);

    size_t size() const { return states_.size(); }
    const InstrumentState& State(size_t i) const { return states_.at(i); }
    // The instrument whose record carries the symbol on the exchange; null when none.
    const InstrumentState* Find(std::string_view symbol, int32_t exchange) const;
    std::optional<size_t> IndexOf(std::string_view symbol, int32_t exchange) const;

    // Instrument i as the broadcast holds it, to change in place (the caller holds the lock).
    InstrumentState& Mutable(size_t i) { return states_.at(i); }
    // Settles instrument i after trades at its last price: high, low and change.
    void SettleTrade(size_t i, int32_t time) { Settle(states_.at(i), time); }
    // Moves instrument i one trade and gives its price record with every fragment of its kind.
    broadcast::TPriceRec Tick(size_t i, int32_t time);
    // The price record of the instrument's current state.
    broadcast::TPriceRec Record(size_t i) const;
    // Instrument i trades one lot at the price: one price block, "NSTKINF".
    std::vector<uint8_t> TradeBlock(size_t i, int32_t price, bool compress, int32_t time);
    // A named broadcast index at a value in its unit ("inject index"); empty for an unknown name.
    std::vector<uint8_t> BenchmarkBlock(std::string_view name, int32_t value, bool compress,
                                        int32_t time);
    // The named broadcast indices, apart from the instruments above: NextBenchmarkBlock moves
    // and broadcasts one of them in turn, MoveBenchmarks moves all of them at once.
    size_t benchmarkCount() const { return benchmarks_.size(); }
    const InstrumentState& Benchmark(size_t i) const { return benchmarks_.at(i); }
    broadcast::TPriceRec BenchmarkRecord(size_t i) const;
    void MoveBenchmarks(int32_t time);
    // The next named index, moved once: a price block of its record; empty when there is none.
    std::vector<uint8_t> NextBenchmarkBlock(bool compress, int32_t time);
    // The next `count` instruments in turn, each moved once: one price block, "NSTKINF". The
    // positions of the instruments it moved are added to moved when given.
    std::vector<uint8_t> NextPriceBlock(size_t count, bool compress, int32_t time,
                                        std::vector<size_t>* moved = nullptr);
    // The instruments at the positions, each moved once, in as many price blocks as they fill.
    std::vector<std::vector<uint8_t>> PriceBlocksOf(const std::vector<size_t>& positions,
                                                    bool compress, int32_t time);
    // The price of a contract's underlying now, in 1/10000: a stock derivative's share, an
    // index derivative's index, a currency or commodity contract's nearest future; nullopt for
    // an instrument with none.
    std::optional<int64_t> UnderlyingPrice(size_t i) const;
    // The record symbols of a named index's members (its instruments' tokens); empty for an
    // index without members or an unknown name.
    std::vector<std::string> MembersOf(std::string_view index) const;
    // Levels a side of every book from the next trade on (1 to 101); 0: five to twenty.
    void SetDepthLevels(size_t levels) { depthLevels_ = levels; }
    // The day's figures of every instrument and named index, as lines of the market's day
    // file (broadcast_market_day.cpp); one such line taken back: false, with nothing changed,
    // when it does not read or names nothing of this market.
    std::string DayLines() const;
    bool TakeDayLine(std::string_view line);

private:
    // An index member: its position in states_ and its weight.
    struct Member {
        size_t position = 0;
        double weight = 0;
    };
    // A line whose price follows another's: the position of the other, and what the other's
    // price (in 1/10000) is multiplied by; an index leader's price is its members' now.
    struct Follow {
        int32_t leader = -1;
        double ratio = 1;
    };

    void Rebuild(InstrumentState& s);
    void MoveBenchmark(size_t k, int32_t time);
    // An index worked out from its members: its value, its advancing and declining members and
    // the day's trades, volume and value of them all.
    void Compose(InstrumentState& index, const std::vector<Member>& members) const;
    // The value an index stands at with its members' prices now, in its unit.
    int64_t IndexValue(const InstrumentState& index, const std::vector<Member>& members) const;
    // The price of the instrument at a position in 1/10000, an index's worked out now.
    int64_t PriceNow(size_t position) const;
    static void Settle(InstrumentState& s, int32_t time);
    static broadcast::TPriceRec RecordOf(const InstrumentState& s);
    void PriceOptions(const gen::Universe& universe);
    void ComposeIndices(const gen::Universe& universe);
    void LinkMarket(const gen::Universe& universe);

    // What prices an option from its underlying: the future of its expiry, less the carry the
    // future stands above the spot at the open, so the opening premium is the masters' one.
    struct OptionTerms {
        size_t future = 0;
        int64_t carry = 0;
        int64_t strike = 0;
        bool call = true;
        int days = 1;
    };

    MarketBooks* books_ = nullptr;
    std::vector<InstrumentState> states_;
    std::vector<OptionTerms> options_;
    std::vector<int32_t> optionOf_;   // per position in states_: its terms in options_, or -1
    std::vector<Follow> follow_;      // per position in states_
    std::vector<Follow> underlying_;  // per position in states_: a contract's underlying
    std::vector<int8_t> lock_;        // per position: +1 at the upper circuit all day, -1 lower
    std::vector<std::vector<Member>> members_;           // per position: an index's members
    std::vector<std::vector<Member>> benchmarkMembers_;  // per named index
    // Positions in states_ by record symbol, for the lookups of every order and query.
    std::map<std::string, std::vector<size_t>, std::less<>> bySymbol_;
    std::vector<InstrumentState> benchmarks_;
    Prng prng_;
    Prng benchmarkPrng_;
    Prng ipoPrng_;  // the IPO bids' own stream
    size_t next_ = 0;
    size_t nextBenchmark_ = 0;
    std::atomic<size_t> depthLevels_{0};
};

// The sequence numbers of the recovery-header broadcasts: unique across every subject for the
// server's life, and continued after a restart from a state file when one is given.
class BroadcastSequence {
public:
    explicit BroadcastSequence(std::filesystem::path stateFile = {});
    int32_t Next();
    int32_t Last() const;

private:
    mutable std::mutex mutex_;
    std::filesystem::path file_;
    int32_t next_ = 1;
    int32_t reservedUpTo_ = 0;
};

// ---- special boards and the ticker ----

// One change of a special board: "<entry>-<side>-<number>" identifies the order.
struct BoardChange {
    int32_t seq = 0;
    char entryType = '2';  // the subject's digit
    int32_t exchange = 0;
    int32_t product = 2;
    std::string symbol;
    std::string reference;
    char side = '0';  // '0'..'3'
    int32_t quantity = 0;
    int32_t price = 0;
    char action = 'A';  // 'A', 'U', 'D'
};

struct TickerChange {
    int32_t seq = 0;
    int32_t exchange = 0;
    int32_t product = 2;
    std::string symbol;
    int32_t quantity = 0;
    int32_t price = 0;
    int32_t netChange = 0;
    int32_t tradeTime = 0;
};

// A board record of a recovery response (63 bytes) or a ticker record (39), integers in network
// order or little-endian; an odd-lot tick broadcast carries the record without its sequence
// number (body of "ODDTCKM").
std::vector<uint8_t> EncodeBoardChange(const BoardChange& change, bool network);
std::vector<uint8_t> EncodeTickerChange(const TickerChange& change, bool network);

// A recovery response: the 10-byte header in network order, then the records as given.
std::vector<uint8_t> RecoveryResponse(int16_t subject, char mode, char completed, int32_t lastSeq,
                                      int16_t records, std::span<const uint8_t> recordBytes);

class BoardBooks {
public:
    // Changes kept for recovery, per board and for the ticker.
    static constexpr size_t kHistory = 100000;

    BoardBooks(const MarketFeed& market, uint64_t seed);

    // The boards: 2 odd lot, 4 auction, 5 bulk, 6 foreign; 3 is the ticker.
    static bool IsBoard(int32_t subject);
    static bool IsSubject(int32_t subject) { return IsBoard(subject) || subject == 3; }
    // The board of an instrument's board code ("OD", "AU", "BK", "FR"); 0 for another code.
    static int32_t SubjectOfBoard(std::string_view board);

    // One more change of the board (adds, then updates and deletes of its orders), or the
    // ticker's next trade, with the subject's next sequence number: the ticker takes every line
    // the tickers can name in turn, the markets interleaved.
    BoardChange NextChange(int32_t subject);
    // Records one given change as the board's next (board_changes.cpp).
    BoardChange Apply(int32_t subject, BoardChange change);
    TickerChange NextTick();
    // The lines the ticker takes in turn.
    size_t TickableCount() const { return tickable_.size(); }
    int32_t LastSeq(int32_t subject) const;

    // The RECREP bodies (recovery responses) that answer one request, records little-endian or
    // in network order, at most `partSize` records in each. A snapshot ('S' or ' ') answers the
    // live orders with sequence numbers above m_FromSeqNo, one part: 'N' while more remain. A
    // recovery ('R') answers the changes after m_FromSeqNo, or those from m_FromSeqNo to
    // m_ToSeqNo when m_ToSeqNo is set (a retransmission).
    std::vector<uint8_t> Answer(const broadcast::TBookRecoveryRequest& request, bool network,
                                size_t partSize) const;

private:
    struct Board {
        std::deque<BoardChange> history;          // the last changes, in sequence order
        std::map<std::string, BoardChange> live;  // the orders now on the board
        int32_t lastSeq = 0;
        int32_t nextOrder = 1;
    };

    const MarketFeed& market_;
    Prng prng_;
    std::map<int32_t, Board> boards_;
    // The market's positions of what the tickers can show, in the order the ticker takes them.
    std::vector<size_t> tickable_;
    size_t nextTick_ = 0;
    std::deque<TickerChange> ticks_;
    int32_t tickerSeq_ = 0;
};

// ---- the family ----

// The whole market's figures as the statistics carry them: instruments up, down and unchanged
// on the day, and the day's trades, volume and value (indices left out).
struct MarketCounts {
    int32_t gainers = 0;
    int32_t losers = 0;
    int32_t unchanged = 0;
    int32_t trades = 0;
    int32_t volume = 0;
    int64_t turnover = 0;
};

class DayDisk;

class BroadcastFeed {
public:
    // The sequence numbers are kept in <stateFolder>/broadcast.seq when the folder is given, and
    // the market's day figures in <stateFolder>/market-<date>.txt: read back at start, so that a
    // server started again on the same day goes on with the day's market, and written whole
    // every second of the ticker and at the stop (KeepMarketDay).
    BroadcastFeed(Simulator& simulator, const gen::Universe& universe, uint64_t seed,
                  const std::filesystem::path& stateFolder);
    ~BroadcastFeed();
    BroadcastFeed(const BroadcastFeed&) = delete;
    BroadcastFeed& operator=(const BroadcastFeed&) = delete;

    MarketFeed& market() { return market_; }
    // The matching books the market quotes into and the order families trade against.
    MarketBooks& books() { return books_; }
    // The current price records of the instruments pick chooses, in market order and then the
    // benchmark indices, read under the feed's lock: the query families answer from the market
    // the broadcast moves.
    std::vector<broadcast::TPriceRec> Snapshot(
        const std::function<bool(const InstrumentState&)>& pick) const;
    // Copies of the states pick chooses (instruments, then the benchmark indices), read under
    // the feed's lock.
    std::vector<InstrumentState> States(
        const std::function<bool(const InstrumentState&)>& pick) const;
    // The market's figures now, under the feed's lock: the polled statistics and the
    // broadcast ones tell the same market.
    MarketCounts Counts() const;
    // Moves every named index one step, under the feed's lock.
    void MoveBenchmarks();
    BoardBooks& boards() { return boards_; }
    // A board's last sequence number under the feed's lock: the orders' threads move it.
    int32_t BoardLastSeq(int32_t subject) const;
    BroadcastSequence& sequence() { return sequence_; }

    // Broadcasts on every broadcast connection. Each returns the block it sent.
    std::vector<uint8_t> SendPrices(size_t count);
    // The next named index moved and broadcast, as the ticker does each round.
    std::vector<uint8_t> SendNextIndex();
    // One instrument trading at a given price ("inject trade"); false for an unknown one.
    bool SendTrade(std::string_view symbol, int32_t exchange, int32_t price);
    // The best bid and offer of an instrument as the broadcast shows them (0 for an empty
    // side), its last price and its price band; nullopt for an instrument the market does not
    // hold.
    struct Quote {
        int32_t bid = 0;
        int32_t ask = 0;
        int32_t last = 0;
        int32_t lowerCircuit = 0;
        int32_t upperCircuit = 0;
    };
    std::optional<Quote> QuoteOf(std::string_view symbol, int32_t exchange) const;
    // An instrument's matching book changed outside the market's own quotes: client orders
    // rested, left or traded, the trades given in order. Its state takes the book's depth and
    // the trades, and one price record of it goes out. False for an unknown instrument.
    struct Take {
        int32_t price = 0;
        int32_t quantity = 0;
    };
    bool BookChanged(std::string_view symbol, int32_t exchange, const std::vector<Take>& trades);
    // Told, after the feed sent prices that moved instruments and outside its lock, the record
    // symbol and exchange of each: the order book trades its resting orders the move reached.
    struct Moved {
        std::string symbol;
        int32_t exchange = 0;
    };
    using QuoteListener = std::function<void(const std::vector<Moved>&)>;
    void SetQuoteListener(QuoteListener listener);

    // A named index at a value in its unit; false for an unknown name.
    bool SendIndex(std::string_view name, int32_t value);
    std::vector<uint8_t> SendMarketNews(std::string_view participant, int32_t priority,
                                        std::string_view subject, std::string_view text,
                                        std::string_view exchange = "NSE");
    std::vector<uint8_t> SendPublicNews(std::string_view participant, int32_t priority,
                                        std::string_view text);
    // The board text ("NR", "AU" ... for the boards of "Vey", "ALL" or "M" for a whole market)
    // travels as the status identifier.
    std::vector<uint8_t> SendMarketStatus(std::string_view exchange, std::string_view phase,
                                          std::string_view product = "5",
                                          std::string_view board = "MKT");
    // With a turnover (1/10000) the record goes in the form that carries it after the volume,
    // so the workstation's turnover moves with the day's as its volume does; without one, in
    // the short form.
    std::vector<uint8_t> SendMarketWise(int32_t trades, int32_t volume, int16_t gainers,
                                        int16_t losers, int16_t unchanged,
                                        std::optional<int64_t> turnover);
    // The market-wise statistics of the market as it stands.
    std::vector<uint8_t> SendMarketWise();
    std::vector<uint8_t> SendBoardWise(std::string_view board, int32_t trades, int32_t volume,
                                       int64_t value);
    std::vector<uint8_t> SendHeartbeats();
    std::vector<uint8_t> SendBadBlock(BadBlock kind);
    // One board change (or ticker trade): broadcast as "ODDTCKM", streamed as "ODDTCKP" to the
    // subscribed streaming subjects; withheld from both while a gap is being made.
    BoardChange SendBoardChange(int32_t subject);
    // The same for one given change ("inject boardchange", board_changes.cpp).
    BoardChange SendBoardChange(int32_t subject, const BoardChange& given);
    TickerChange SendTick();

    // The subject's changes numbered from..to are recorded but not sent, so that the client sees
    // a gap and asks for them again. False when the subject has sent `from` already.
    bool InjectGap(int32_t subject, int32_t from, int32_t to);
    // Compressed price, news and status bodies from now on.
    void SetCompress(bool on) { compress_ = on; }
    bool compress() const { return compress_; }
    // Records per recovery answer.
    void SetPartSize(size_t records) { partSize_ = records; }
    // Subjects with a streaming subscription ("ODDTCKM" request type subscribe).
    std::set<int32_t> StreamedSubjects() const;

    // The instruments someone watches, by record symbol and exchange: the price requests that
    // name them mark them (the market watch, depth and option chain windows ask for their
    // instruments' prices whatever the price mode); a streaming removal takes them off. Each
    // round sends every watched instrument that has not gone out for kWatchedPeriodMs of the
    // market clock, so none waits longer however large the market.
    static constexpr int64_t kWatchedPeriodMs = 5000;
    void Watch(const std::vector<std::pair<std::string, int32_t>>& keys, bool watched);
    size_t WatchedCount() const;
    // The watched instruments due, moved once and sent; how many.
    size_t SendWatched();
    // The tickers show trades of the lines they name; the customise ticker's choice never
    // reaches the server, so the ticker takes every such line once in this long.
    static constexpr int64_t kTickerCycleMs = 8000;
    // One round of the moving market, as the ticker thread makes one every interval: prices of
    // the next instruments and of the watched ones due, one named index, the ticker's trades
    // owed for the interval, a heartbeat each second, a board change every fourth round, news
    // and statistics now and then.
    void Round(std::chrono::milliseconds interval);
    // The price of a contract's underlying now (MarketFeed::UnderlyingPrice); nullopt for an
    // unknown instrument or one with none.
    std::optional<int64_t> UnderlyingPrice(std::string_view symbol, int32_t exchange) const;

    // A thread that makes a round every interval (Round). Off unless started.
    void StartTicker(std::chrono::milliseconds interval);
    void StopTicker();
    // The ticker's interval; zero when it is off.
    std::chrono::milliseconds tickerInterval() const;
    // A thread that sends perSecond price records a second, in rounds of 10 ms, for the given
    // seconds; a new burst replaces the one running.
    void StartBurst(int32_t perSecond, int32_t seconds);

    // Writes the market's day figures to its day file now (nothing without a state folder).
    void KeepMarketDay();

    // What "state dump broadcast" shows: compression, the ticker, each subject's last sequence
    // number, the gaps still to make and the streamed subjects.
    std::string StateDump() const;

    void OnRecoveryRequest(Request& request);
    void OnStreamRequest(Request& request);

private:
    void Send(const std::vector<uint8_t>& block);
    // An odd-lot tick on the broadcast and a streamed change, each when its record is given.
    void SendChange(int32_t subject, int32_t seq, const std::vector<uint8_t>& broadcast,
                    const std::vector<uint8_t>& streamed);
    // Whether the subject's change numbered seq falls in a gap.
    bool Withhold(int32_t subject, int32_t seq);
    // The listener told of the instruments at these positions of the market.
    void TellMoved(const std::vector<size_t>& positions);
    int32_t Now() const;
    // The market clock in milliseconds of the day.
    int64_t NowMs() const;
    // Instruments at these positions went out now; the caller holds mutex_.
    void MarkSent(const std::vector<size_t>& positions);
    // The market's day file (broadcast_market_day.cpp): read at start; written with the
    // ticker's round count, which the board-wise statistics go on from.
    void LoadMarketDay(uint64_t seed, int32_t date);
    void KeepMarketDay(uint64_t round);
    // The file as it was kept aside when it held what was not read; false while that fails.
    // The caller holds keepMutex_.
    bool KeepAsideIfDue();
    void Log(const std::string& line) const;

    Simulator& simulator_;
    MarketBooks books_;  // before the market, which quotes into it from the start
    MarketFeed market_;
    BoardBooks boards_;
    BroadcastSequence sequence_;
    mutable std::mutex mutex_;
    std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> gaps_;  // subject -> from..to
    std::set<int32_t> streamed_;
    std::set<size_t> watched_;       // positions in the market
    std::vector<int64_t> lastSent_;  // per position: the market clock's ms when it last went out
    mutable std::mutex listenerMutex_;
    QuoteListener listener_;
    std::atomic<bool> compress_{false};
    size_t partSize_ = 50;
    std::mutex roundMutex_;  // one round at a time
    uint64_t round_ = 0;
    double owedTicks_ = 0;            // the ticker's trades due and not yet sent
    mutable std::mutex tickerMutex_;  // commands start and stop it from any thread
    std::chrono::milliseconds tickerInterval_{0};
    std::jthread ticker_;
    // The market's day file; empty when none is kept. The header names the day and the seed.
    std::filesystem::path marketFile_;
    std::string marketHeader_;
    std::shared_ptr<DayDisk> disk_;
    std::mutex keepMutex_;   // one write at a time; guards the two below
    bool asideDue_ = false;  // the file held what was not read: kept aside before a write
    bool keepFailing_ = false;
    std::jthread burst_;  // last: stopped before anything it sends with goes
};

// Registers the family's handlers ("RECREQ", "ODDTCKM") and control commands on the simulator.
// The feed itself is built on first use, from the simulator's seed and the small generated
// universe of today.
void RegisterBroadcastFamily(Simulator& simulator);
// The family of a simulator, built on first call; null when the family is not registered.
// Stop its ticker before the simulator goes.
std::shared_ptr<BroadcastFeed> BroadcastFeedOf(const Simulator& simulator);

}  // namespace pelk::sim
