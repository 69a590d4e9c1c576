#include "pelk/gen/watch_lists.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <utility>
#include <vector>

namespace pelk::gen {
namespace {

struct Pick {
    Segment segment;
    int count;
};

// The dealer's first rows stay the NSE equities; every other market a demo user trades
// follows with a few instruments, so that each user finds rows of his own on his first watch.
constexpr Pick kPicks[] = {
    {Segment::NseEquity, 8},    {Segment::BseEquity, 2},    {Segment::RixEquity, 2},
    {Segment::VeyEquity, 2},    {Segment::NseFo, 2},        {Segment::NseCurrency, 2},
    {Segment::NcdCommodity, 2}, {Segment::McdCommodity, 2}, {Segment::McxCurrency, 2},
};

// Plain lines only: futures (no options or spreads), equities on the normal board.
bool Plain(const Instrument& i) {
    if (!i.expiry.empty()) {
        return i.strike1e4 == 0 && i.spreadBuyToken == 0 && !i.contractName.ends_with("-SPD");
    }
    return i.board.empty() || i.board == "NR";
}

// The exchange as the watch writes it beside the symbol: the markets' display names.
std::string_view ExchangeText(Segment segment) {
    switch (segment) {
        case Segment::NseEquity:
        case Segment::NseFo:
        case Segment::NseCurrency:
            return "NSE";
        case Segment::BseEquity:
            return "BSE";
        case Segment::RixEquity:
            return "Rix";
        case Segment::VeyEquity:
            return "Vey";
        case Segment::McxCurrency:
            return "MCX-SX";
        case Segment::NcdCommodity:
            return "NCDEX";
        case Segment::McdCommodity:
            return "MCD";
        case Segment::Ipo:
            return "IPO";
    }
    return {};
}

// The symbol as the watch shows it: a contract "FUTIDX-NIFTY-25Jan2024-XX" reads
// "NIFTY-25Jan2024-XX-FUTIDX".
std::string ShownSymbol(const Instrument& i) {
    if (i.contractName.size() < 8) {
        return i.symbol;
    }
    return i.contractName.substr(7) + "-" + i.contractName.substr(0, 6);
}

}  // namespace

std::string WatchListText(const Universe& universe) {
    std::string text = "[" + std::string(kDefaultWatchList) + "]\r\n";
    // An equity once, on its first exchange; a derivative's underlying once on its market.
    std::vector<std::string> taken;
    int n = 1;
    for (const Pick& p : kPicks) {
        int count = 0;
        for (const Instrument& i : universe.instruments) {
            if (count == p.count) {
                break;
            }
            if (i.segment != p.segment || !Plain(i)) {
                continue;
            }
            std::string key = i.contractName.empty()
                                  ? i.symbol
                                  : std::string(ExchangeText(i.segment)) + "/" + i.symbol;
            if (std::find(taken.begin(), taken.end(), key) != taken.end()) {
                continue;
            }
            taken.push_back(std::move(key));
            const std::string k = std::to_string(n++);
            text += "S" + k + "=" + ShownSymbol(i) + "/" + std::string(ExchangeText(i.segment)) +
                    "\r\n";
            text += "USymbol" + k + "=" + std::to_string(ProductIndexOf(i.segment)) + "-" +
                    std::to_string(i.token) + "\r\n";
            ++count;
        }
    }
    return text + "THEME=Pelk CLASSIC\r\n";
}

bool WriteWatchLists(const Options& options) {
    std::error_code ec;
    std::filesystem::create_directories(options.cfgFolder, ec);
    const std::filesystem::path path = options.cfgFolder / "MW.INI";
    if (std::filesystem::exists(path, ec)) {
        return true;
    }
    std::ofstream out(path, std::ios::binary);
    out << WatchListText(BuildUniverse(options));
    return static_cast<bool>(out);
}

}  // namespace pelk::gen
