#pragma once
// The market windows' price notices, handed over typed: the kind of window whose queue has
// prices and the window's identifier (the handle the prices were queued under). Each kind has
// one handler, which pulls that window's queue. GUI thread only.

#include <cstdint>
#include <functional>

namespace notification {

enum class PriceWindow {
    Watch,
    IpoWatch,
    Depth,
    QuickWatch,
    OptionChain,
    BoardDepth,
    IpoDepth,
    SpreadDepth,
    Ticker,
    RollingTicker,
    CustomiseTicker,
    Count,
};

using PriceHandler = std::function<void(intptr_t id)>;

// Sets the handler of a kind of window, registered once with the windows; gives back the one
// it replaces (a test puts its recorder in and the window's handler back).
PriceHandler OnPricesReady(PriceWindow window, PriceHandler take);
// Runs the kind's handler; nothing when it has none.
void PricesReady(PriceWindow window, intptr_t id);

}  // namespace notification
