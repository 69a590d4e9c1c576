#pragma once
// MW.INI of a demo or test installation: the default watch list "MYWATCH(DEFAULT)" of about
// twenty instruments of the generated universe (NSE and BSE equities, index and stock futures,
// a currency future, a spread), each as S<n> = "<symbol>/<exchange>" and USymbol<n> = its unique
// symbol, CR LF.

#include <string>

#include "pelk/gen/masters.h"
#include "pelk/gen/options.h"

namespace pelk::gen {

std::string WatchListText(const Universe& universe);
// Writes MW.INI into the cfg folder unless one is there (a user's lists are kept).
bool WriteWatchLists(const Options& options);

}  // namespace pelk::gen
