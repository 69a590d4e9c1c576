// The special boards and the ticker as the server keeps them: every change with its subject's
// sequence number, the orders now on each board, and the answers to recovery requests.
#include <algorithm>
#include <map>

#include "pelk/sim/broadcast_feed.h"

namespace pelk::sim {
namespace {

constexpr int32_t kTicker = 3;
constexpr size_t kRecoveryRoom = 6144 - broadcast::TOddLotRecoveryResponse::kHeaderSize;

char SubjectDigit(int32_t subject) {
    return static_cast<char>('0' + subject);
}

// The board a book subject carries: 2 the odd-lot, 4 the auction, 5 the bulk, 6 the foreign.
std::string_view BoardCode(int32_t subject) {
    switch (subject) {
        case 2:
            return "OD";
        case 4:
            return "AU";
        case 5:
            return "BK";
        default:
            return "FR";
    }
}

template <typename Change, typename Encode>
std::vector<uint8_t> Respond(int32_t subject, char mode, int32_t lastSeq,
                             const std::vector<const Change*>& chosen, size_t partSize,
                             Encode encode) {
    std::vector<uint8_t> records;
    int16_t count = 0;
    size_t taken = 0;
    for (const Change* c : chosen) {
        const std::vector<uint8_t> bytes = encode(*c);
        if (taken == partSize || records.size() + bytes.size() > kRecoveryRoom) {
            break;
        }
        records.insert(records.end(), bytes.begin(), bytes.end());
        ++count;
        ++taken;
    }
    const char completed = taken < chosen.size() ? 'N' : 'Y';
    return RecoveryResponse(static_cast<int16_t>(subject), mode, completed, lastSeq, count,
                            records);
}

// The changes a request asks for: after its from-sequence, or from-to for a retransmission.
template <typename Change>
bool Wanted(const Change& c, const broadcast::TBookRecoveryRequest& r) {
    if (r.m_ToSeqNo > 0) {
        return c.seq >= r.m_FromSeqNo && c.seq <= r.m_ToSeqNo;
    }
    return c.seq > r.m_FromSeqNo;
}

}  // namespace

BoardBooks::BoardBooks(const MarketFeed& market, uint64_t seed)
    : market_(market), prng_(seed, "broadcast-boards") {
    for (const int32_t subject : {2, 4, 5, 6}) {
        boards_[subject];
    }
    // Every market's equities the tickers can name: the market ticker shows the user's own
    // markets, the customise ticker Rix and Vey lines.
    std::map<int32_t, std::vector<size_t>> byMarket;
    for (size_t i = 0; i < market_.size(); ++i) {
        const InstrumentState& s = market_.State(i);
        if (s.onTicker && !s.isIndex && !s.isIpo && !s.isDerivative) {
            byMarket[s.exchange].push_back(i);
        }
    }
    // The markets taken in turn, one line of each, so that each market's lines come round
    // through the whole cycle. Each market starts at another point of its list: BSE lists
    // NSE's companies in the same order, and the two lines of one company would come together.
    const size_t markets = byMarket.size();
    size_t m = 0;
    std::vector<std::vector<size_t>> turns;
    for (auto& [exchange, positions] : byMarket) {
        const auto start = static_cast<std::ptrdiff_t>(positions.size() * m++ / markets);
        std::rotate(positions.begin(), positions.begin() + start, positions.end());
        turns.push_back(std::move(positions));
    }
    for (size_t k = 0;; ++k) {
        bool any = false;
        for (const std::vector<size_t>& positions : turns) {
            if (k < positions.size()) {
                tickable_.push_back(positions[k]);
                any = true;
            }
        }
        if (!any) {
            break;
        }
    }
}

bool BoardBooks::IsBoard(int32_t subject) {
    return subject == 2 || subject == 4 || subject == 5 || subject == 6;
}

int32_t BoardBooks::SubjectOfBoard(std::string_view board) {
    for (const int32_t subject : {2, 4, 5, 6}) {
        if (BoardCode(subject) == board) {
            return subject;
        }
    }
    return 0;
}

BoardChange BoardBooks::NextChange(int32_t subject) {
    Board& b = boards_.at(subject);
    BoardChange c;
    const bool add = b.live.empty() || prng_.Below(3) == 0;
    if (add) {
        // An instrument of the board itself, so that a dealer of its market can trade the row;
        // a plain equity when the universe has none on that board.
        const std::string_view board = BoardCode(subject);
        const auto fits = [&](const InstrumentState& s, bool ofBoard) {
            return ofBoard ? s.board == board : !s.isIndex && !s.isDerivative && !s.isIpo;
        };
        size_t pick = 0;
        for (const bool ofBoard : {true, false}) {
            pick = static_cast<size_t>(prng_.Below(market_.size()));
            size_t tries = 0;
            for (; tries < market_.size() && !fits(market_.State(pick), ofBoard);
                 ++tries, pick = (pick + 1) % market_.size()) {
            }
            if (tries < market_.size()) {
                break;
            }
        }
        const InstrumentState& s = market_.State(pick);
        c.entryType = SubjectDigit(subject);
        c.exchange = s.exchange;
        c.product = s.product;
        c.symbol = s.symbol;
        c.side = static_cast<char>('0' + prng_.Below(2));
        c.reference = std::string(1, c.entryType) + "-" + std::string(1, c.side) + "-" +
                      std::to_string(b.nextOrder++);
        c.quantity = subject == 2 ? static_cast<int32_t>(1 + prng_.Below(99))
                                  : static_cast<int32_t>(1000 + prng_.Below(100000));
        c.price = s.lastPrice;
        c.action = 'A';
    } else {
        auto it = b.live.begin();
        std::advance(it, static_cast<long>(prng_.Below(b.live.size())));
        c = it->second;
        if (prng_.Below(2) == 0) {
            c.action = 'U';
            c.quantity = std::max(1, c.quantity + static_cast<int32_t>(prng_.Below(11)) - 5);
        } else {
            c.action = 'D';
        }
    }
    c.seq = ++b.lastSeq;
    b.history.push_back(c);
    if (b.history.size() > kHistory) {
        b.history.pop_front();
    }
    if (c.action == 'D') {
        b.live.erase(c.reference);
    } else {
        b.live[c.reference] = c;
    }
    return c;
}

TickerChange BoardBooks::NextTick() {
    // Every line in turn: whichever a ticker shows comes round once a cycle.
    size_t pick = 0;
    if (tickable_.empty()) {
        pick = static_cast<size_t>(prng_.Below(market_.size()));
    } else {
        pick = tickable_[nextTick_];
        nextTick_ = (nextTick_ + 1) % tickable_.size();
    }
    const InstrumentState& s = market_.State(pick);
    TickerChange t;
    t.seq = ++tickerSeq_;
    t.exchange = s.exchange;
    t.product = s.product;
    t.symbol = s.symbol;
    t.quantity = std::max(1, s.lastQuantity);
    t.price = s.lastPrice;
    // The day's change, as the market watch shows it.
    t.netChange = s.netChange;
    t.tradeTime = s.lastTime;
    ticks_.push_back(t);
    if (ticks_.size() > kHistory) {
        ticks_.pop_front();
    }
    return t;
}

int32_t BoardBooks::LastSeq(int32_t subject) const {
    if (subject == kTicker) {
        return tickerSeq_;
    }
    const auto it = boards_.find(subject);
    return it == boards_.end() ? 0 : it->second.lastSeq;
}

std::vector<uint8_t> BoardBooks::Answer(const broadcast::TBookRecoveryRequest& r, bool network,
                                        size_t partSize) const {
    const int32_t subject = r.m_BookType;
    const char mode = r.m_Mode == 'R' ? 'R' : (r.m_Mode == ' ' ? ' ' : 'S');
    if (subject == kTicker) {
        std::vector<const TickerChange*> chosen;
        for (const TickerChange& t : ticks_) {
            if (Wanted(t, r)) {
                chosen.push_back(&t);
            }
        }
        return Respond(subject, mode, tickerSeq_, chosen, partSize,
                       [network](const TickerChange& t) { return EncodeTickerChange(t, network); });
    }
    const auto it = boards_.find(subject);
    if (it == boards_.end()) {
        return RecoveryResponse(static_cast<int16_t>(subject), mode, 'Y', 0, 0, {});
    }
    const Board& b = it->second;
    std::vector<const BoardChange*> chosen;
    if (mode == 'R') {
        for (const BoardChange& c : b.history) {
            if (Wanted(c, r)) {
                chosen.push_back(&c);
            }
        }
    } else {
        // A snapshot: the orders now on the board, oldest change first.
        for (const auto& [ref, c] : b.live) {
            if (c.seq > r.m_FromSeqNo) {
                chosen.push_back(&c);
            }
        }
        std::sort(chosen.begin(), chosen.end(),
                  [](const BoardChange* a, const BoardChange* z) { return a->seq < z->seq; });
    }
    return Respond(subject, mode, b.lastSeq, chosen, partSize,
                   [network](const BoardChange& c) { return EncodeBoardChange(c, network); });
}

}  // namespace pelk::sim
