// One given change of a special board, for scenarios that need exact rows: an addition, an
// improvement, a modification to a new quantity, a removal, a trade (of quantity 0 too), an
// auction reference price, references with any characters but blanks.
//
//   inject boardchange <subject 2|4|5|6> <side 0-3> <quantity> <price> <reference> <A|U|D>
//   [<symbol>]
//
// The price is in the feed's unit, the symbol one of the market's (the first plain equity when
// left out; a plain equity of the second Rix market). An update or removal of a reference the board
// does not hold is sent as given.
#include <mutex>

#include "families.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/control.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {
namespace {

std::optional<size_t> InstrumentNamed(const MarketFeed& market, const std::string& symbol) {
    for (size_t i = 0; i < market.size(); ++i) {
        const InstrumentState& s = market.State(i);
        // The boards are the second Rix market's (exchange 8).
        const bool plain = !s.isIndex && !s.isDerivative && !s.isIpo && s.exchange == 8;
        if (symbol.empty() ? plain : s.symbol == symbol) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

BoardChange BoardBooks::Apply(int32_t subject, BoardChange c) {
    Board& b = boards_.at(subject);
    c.entryType = static_cast<char>('0' + subject);
    c.seq = ++b.lastSeq;
    b.history.push_back(c);
    if (b.history.size() > kHistory) {
        b.history.pop_front();
    }
    // Trades and reference prices stand on no board.
    if (c.action == 'D') {
        b.live.erase(c.reference);
    } else if (c.side == '0' || c.side == '1') {
        b.live[c.reference] = c;
    }
    return c;
}

BoardChange BroadcastFeed::SendBoardChange(int32_t subject, const BoardChange& given) {
    BoardChange change;
    bool send = false;
    bool stream = false;
    {
        const std::lock_guard lock(mutex_);
        change = boards_.Apply(subject, given);
        send = !Withhold(subject, change.seq);
        stream = send && streamed_.contains(subject);
    }
    SendChange(subject, change.seq,
               send ? EncodeBoardChange(change, false) : std::vector<uint8_t>(),
               stream ? EncodeBoardChange(change, true) : std::vector<uint8_t>());
    return change;
}

void RegisterBoardChangeControls(Simulator& simulator) {
    Simulator* const sim = &simulator;
    simulator.AddControl(
        ControlVerb::Inject, "boardchange",
        "<subject 2|4|5|6> <side 0-3> <quantity> <price> <reference> <A|U|D> [<symbol>]",
        [sim](ControlArgs a) -> std::optional<std::string> {
            if (a.size() < 6 || a.size() > 7) {
                return std::nullopt;
            }
            const auto subject = ParseControlInt(a[0]);
            const auto side = ParseControlInt(a[1]);
            const auto quantity = ParseControlInt(a[2]);
            const auto price = ParseControlInt(a[3]);
            if (!subject || !BoardBooks::IsBoard(static_cast<int32_t>(*subject)) || !side ||
                *side < 0 || *side > 3 || !quantity || *quantity < 0 || *quantity > INT32_MAX ||
                !price || *price < 0 || *price > INT32_MAX || a[4].size() > 30 ||
                a[5].size() != 1 || std::string_view("AUD").find(a[5][0]) == std::string::npos) {
                return std::nullopt;
            }
            const auto feed = BroadcastFeedOf(*sim);
            if (!feed) {
                return ControlError("no broadcast feed");
            }
            const auto pick = InstrumentNamed(feed->market(), a.size() == 7 ? a[6] : std::string());
            if (!pick) {
                return ControlError("no instrument " +
                                    (a.size() == 7 ? a[6] : std::string("to use")));
            }
            const InstrumentState& s = feed->market().State(*pick);
            BoardChange c;
            c.exchange = s.exchange;
            c.product = s.product;
            c.symbol = s.symbol;
            c.side = static_cast<char>('0' + *side);
            c.quantity = static_cast<int32_t>(*quantity);
            c.price = static_cast<int32_t>(*price);
            c.reference = a[4];
            c.action = a[5][0];
            const BoardChange sent = feed->SendBoardChange(static_cast<int32_t>(*subject), c);
            return "ok " + std::to_string(sent.seq);
        });
}

}  // namespace pelk::sim
