#pragma once
// MW.INI of a demo or test installation: the default watch list "MY WATCH(DEFAULT)" of the
// generated universe, the first NSE equities and then a few plain lines of every other market
// the demo users trade (BSE, the two Rix markets, NSE F&O, NSE and MCX currency, NCD and MCD
// commodities), each as S<n> = "<symbol>/<exchange>" and USymbol<n> = its unique symbol,
// numbered from 1 as the watch writes them, CR LF.

#include <string>
#include <string_view>

#include "pelk/gen/masters.h"
#include "pelk/gen/options.h"

namespace pelk::gen {

inline constexpr std::string_view kDefaultWatchList = "MY WATCH(DEFAULT)";

std::string WatchListText(const Universe& universe);
// Writes MW.INI into the cfg folder unless one is there (a user's lists are kept).
bool WriteWatchLists(const Options& options);

}  // namespace pelk::gen
