#include "pelk/gen/watch_lists.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace pelk::gen {

std::string WatchListText(const Universe& universe) {
    struct Pick {
        Segment segment;
        int count;
        std::function<bool(const Instrument&)> wanted;
    };
    const auto any = [](const Instrument&) { return true; };
    const auto future = [](const Instrument& i) {
        return i.spreadBuyToken == 0 && i.strike1e4 == 0 && !i.expiry.empty();
    };
    const Pick picks[] = {
        {Segment::NseEquity, 8, any},
        {Segment::BseEquity, 4, any},
        {Segment::NseFo, 5, future},
        {Segment::NseCurrency, 1, future},
        {Segment::NseFo, 1, [](const Instrument& i) { return i.spreadBuyToken != 0; }},
    };
    std::string text = "[MYWATCH(DEFAULT)]\r\n";
    int n = 0;
    for (const Pick& p : picks) {
        int taken = 0;
        for (const Instrument& i : universe.instruments) {
            if (taken == p.count) {
                break;
            }
            if (i.segment != p.segment || !p.wanted(i)) {
                continue;
            }
            const std::string symbol = i.contractName.empty() ? i.symbol : i.contractName;
            const std::string unique =
                std::to_string(ProductIndexOf(i.segment)) + "-" + std::to_string(i.token);
            text += "S" + std::to_string(n) + "=" + symbol + "/" + i.exchange + "\r\n";
            text += "USymbol" + std::to_string(n) + "=" + unique + "\r\n";
            ++n;
            ++taken;
        }
    }
    text += "THEME=Pelk CLASSIC\r\n";
    return text;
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
