// Control injections of the market-wise and board-wise statistics broadcasts:
//   inject marketwise <trades> <volume> <gainers> <losers> <unchanged>
//   inject boardwise <board code> <trades> <volume> <value in 1/10000>

#include <charconv>
#include <optional>
#include <string>

#include "families.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/control.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {
namespace {

// The whole text has to be the number: from_chars takes no leading blank or plus sign and stops at
// the first character that doesn't fit, so "12x" parses 12 but fails the end test. A value outside
// T fails as well: "40000" is refused for int16_t and accepted for int32_t. An empty text gives
// nullopt.
template <typename T>
std::optional<T> Number(const std::string& text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

void RegisterMarketStatisticsControls(Simulator& simulator) {
    // The handlers run long after this function returns, so they copy this pointer. The simulator
    // must still exist whenever one of them is called.
    const Simulator* self = &simulator;
    simulator.AddControl(ControlVerb::Inject, "marketwise",
                         "<trades> <volume> <gainers> <losers> <unchanged> [<turnover>]",
                         [self](ControlArgs a) -> std::optional<std::string> {
                             if (a.size() != 5 && a.size() != 6) {
                                 return std::nullopt;
                             }
                             const auto trades = Number<int32_t>(a[0]);
                             const auto volume = Number<int32_t>(a[1]);
                             // The three instrument counts are 16-bit, so a count above 32767
                             // makes the whole command fail instead of wrapping.
                             const auto gainers = Number<int16_t>(a[2]);
                             const auto losers = Number<int16_t>(a[3]);
                             const auto unchanged = Number<int16_t>(a[4]);
                             // Without a turnover the record goes in the short form, which carries
                             // none.
                             const auto turnover =
                                 a.size() == 6 ? Number<int64_t>(a[5]) : std::nullopt;
                             // An absent turnover and an unreadable one are both nullopt here, so
                             // the argument count has to tell them apart: five arguments are sent
                             // without a turnover, six with a bad last one are refused.
                             if (!trades || !volume || !gainers || !losers || !unchanged ||
                                 (a.size() == 6 && !turnover)) {
                                 return std::nullopt;
                             }
                             BroadcastFeedOf(*self)->SendMarketWise(*trades, *volume, *gainers,
                                                                    *losers, *unchanged, turnover);
                             return "ok";
                         });
    simulator.AddControl(ControlVerb::Inject, "boardwise", "<board> <trades> <volume> <value>",
                         [self](ControlArgs a) -> std::optional<std::string> {
                             // The board code is one or two characters and is passed on as text.
                             // The value comes in 1/10000, so 2.5 is typed as 25000.
                             if (a.size() != 4 || a[0].empty() || a[0].size() > 2) {
                                 return std::nullopt;
                             }
                             const auto trades = Number<int32_t>(a[1]);
                             const auto volume = Number<int32_t>(a[2]);
                             const auto value = Number<int64_t>(a[3]);
                             // All numbers are checked before anything is sent, so a bad last
                             // argument can't leave a half-made broadcast behind.
                             if (!trades || !volume || !value) {
                                 return std::nullopt;
                             }
                             BroadcastFeedOf(*self)->SendBoardWise(a[0], *trades, *volume, *value);
                             return "ok";
                         });
}

}  // namespace pelk::sim
