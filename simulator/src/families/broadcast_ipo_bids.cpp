// IPO bids in the price broadcast: the bid book of each issue on the session day.
#include <algorithm>

#include "pelk/sim/broadcast_feed.h"

namespace pelk::sim {
namespace {

constexpr size_t kShownLevels = 5;
constexpr int32_t kOpeningBids = 6;
constexpr int32_t kClosedBids = 40;

// Cut-off bids (price 0) first, then from the highest price down.
bool Before(int32_t a, int32_t b) {
    if (a == 0 || b == 0) {
        return a == 0 && b != 0;
    }
    return a > b;
}

void AddBid(InstrumentState& s, int32_t price, int32_t quantity) {
    auto at = std::find_if(s.ipoBook.begin(), s.ipoBook.end(),
                           [price](const DepthLevel& l) { return !Before(l.price, price); });
    if (at == s.ipoBook.end() || at->price != price) {
        at = s.ipoBook.insert(at, DepthLevel{price, 0, 0});
    }
    at->quantity += quantity;
    at->orders = static_cast<int16_t>(std::min<int32_t>(at->orders + 1, INT16_MAX));
    s.totalBuyQuantity += quantity;
    ShowIpoBids(s);
}

// One bid: at cut-off now and then, else on a tick inside the band; one to twenty lots.
void OneBid(InstrumentState& s, Prng& prng) {
    const int32_t steps = std::max(0, (s.ipoCap - s.ipoFloor) / std::max(1, s.tick));
    const bool cutOff = prng.Below(6) == 0;
    const int32_t price =
        cutOff ? 0 : s.ipoFloor + static_cast<int32_t>(prng.Below(steps + 1)) * s.tick;
    const auto lots = static_cast<int32_t>(1 + prng.Below(20));
    AddBid(s, price, lots * s.ipoLot);
}

}  // namespace

void ShowIpoBids(InstrumentState& s) {
    s.bids.assign(s.ipoBook.begin(), s.ipoBook.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                             kShownLevels, s.ipoBook.size())));
}

IpoPhase IpoPhaseOn(const gen::Instrument& issue, int32_t sessionDate) {
    if (issue.segment != gen::Segment::Ipo) {
        return IpoPhase::None;
    }
    if (sessionDate < issue.ipoBidStart) {
        return IpoPhase::Future;
    }
    return sessionDate > issue.ipoBidEnd ? IpoPhase::Closed : IpoPhase::Open;
}

void SeedIpoBook(InstrumentState& s, const gen::Instrument& issue, int32_t sessionDate,
                 Prng& prng) {
    s.ipoPhase = IpoPhaseOn(issue, sessionDate);
    s.ipoFloor = static_cast<int32_t>(gen::IpoFloorRupees(issue) * 10000);
    s.ipoCap = static_cast<int32_t>(gen::IpoCapRupees(issue) * 10000);
    s.ipoLot = std::max(1, issue.lotSize);
    s.tick = std::max(1, issue.tickSize1e4);
    s.lastPrice = s.ipoFloor;
    s.ipoBook.clear();
    s.bids.clear();
    s.offers.clear();
    s.totalBuyQuantity = 0;
    const int32_t bids = s.ipoPhase == IpoPhase::Open     ? kOpeningBids
                         : s.ipoPhase == IpoPhase::Closed ? kClosedBids
                                                          : 0;
    for (int32_t i = 0; i < bids; ++i) {
        OneBid(s, prng);
    }
}

void MoveIpoBook(InstrumentState& s, Prng& prng, int32_t time) {
    // A closed issue keeps its final book; one not yet open has nothing to move.
    if (s.ipoPhase != IpoPhase::Open) {
        return;
    }
    OneBid(s, prng);
    s.lastTime = time;
}

}  // namespace pelk::sim
