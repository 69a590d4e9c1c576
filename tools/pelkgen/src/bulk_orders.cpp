#include "pelk/gen/bulk_orders.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

#include "pelk/gen/logon_files.h"
#include "pelk/platform/files.h"

namespace pelk::gen {
namespace {

std::string Price(int32_t price1e4) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(price1e4) / 10000);
    return text;
}

const Instrument* First(const Universe& u, const std::function<bool(const Instrument&)>& fits) {
    for (const Instrument& i : u.instruments) {
        if (fits(i)) {
            return &i;
        }
    }
    return nullptr;
}

struct Line {
    std::string exch, product, symbol, series, segment, qty, fill, price, client, side, type,
        trigger, sent, expDate, board;
    std::string Text() const {
        std::string out;
        for (const std::string* f :
             {&exch, &product, &symbol, &series, &segment, &qty, &fill, &price, &client, &side,
              &type, &trigger, &sent, &expDate, &board}) {
            if (!out.empty()) {
                out += ',';
            }
            out += *f;
        }
        return out + "\r\n";
    }
};

}  // namespace

std::string BulkOrderText(const Universe& universe, const Options& options) {
    const std::vector<Investor> investors = BuildInvestors(options);
    // The investors in turn, passing over those who do not hold the line's segment: the server
    // would refuse their lines.
    const auto client = [&](size_t& n, Segment segment) {
        for (size_t tried = 0; tried < investors.size(); ++tried) {
            const std::string& id = investors[n++ % investors.size()].id;
            if ((ClientProductMap(id) & ProductBitOf(segment)) != 0) {
                return id;
            }
        }
        return std::string("INV0001");
    };
    std::string text =
        "\"Exch\",\"Product\",\"Symbol\",\"Series\",\"Segment Type\",\"Qty\",\"FillType\","
        "\"Price\",\"Client Id\",\"B/S\",\"PriceType\",\"Trigger Price\",\"Sent\",\"ExpDate\","
        "\"Board\"\r\n";
    size_t n = 0;
    const auto equity = [&](Segment segment, const char* exch, const char* board,
                            const char* boardName, const char* sent, const char* side) {
        const Instrument* i = First(universe, [&](const Instrument& x) {
            return x.segment == segment && (board == nullptr || x.board == board);
        });
        if (i == nullptr) {
            return;
        }
        // Rix equities are bare symbols; the others carry their series.
        const std::string series = segment == Segment::RixEquity ? "" : i->series;
        text += Line{exch,
                     "EQUITY",
                     i->symbol,
                     series,
                     "DELIVERY",
                     std::to_string(i->lotSize * 3),
                     "GFD",
                     Price(i->basePrice1e4),
                     client(n, segment),
                     side,
                     "LMT",
                     "",
                     sent,
                     "0",
                     boardName}
                    .Text();
    };
    const auto derivative = [&](Segment segment, const char* exch, const char* product,
                                const char* sent) {
        const Instrument* i = First(universe, [&](const Instrument& x) {
            return x.segment == segment && x.contractName.rfind(product, 0) == 0 &&
                   x.contractName.find("-SPD") == std::string::npos;
        });
        if (i == nullptr) {
            return;
        }
        text += Line{exch,
                     product,
                     i->contractName,
                     "",
                     "CARYFWD",
                     std::to_string(i->lotSize),
                     "GFD",
                     Price(i->basePrice1e4),
                     client(n, segment),
                     "BUY",
                     "LMT",
                     "",
                     sent,
                     "0",
                     ""}
                    .Text();
    };
    equity(Segment::NseEquity, "NSE", nullptr, "Normal", "NO", "BUY");
    equity(Segment::BseEquity, "BSE", nullptr, "Normal", "NO", "SELL");
    equity(Segment::RixEquity, "Rix", nullptr, "Normal", "NO", "BUY");
    equity(Segment::VeyEquity, "Vey", "OD", "Oddlot", "NO", "BUY");
    // The exchange list offers NSE once for its equity, derivative and currency markets.
    derivative(Segment::NseFo, "NSE", "FUTIDX", "NO");
    derivative(Segment::NseFo, "NSE", "OPTSTK", "NO");
    derivative(Segment::NseCurrency, "NSE", "FUTCUR", "NO");
    derivative(Segment::NcdCommodity, "NCDEX", "FUTCOM", "NO");
    // Sent in an earlier pass: the window skips them.
    equity(Segment::NseEquity, "NSE", nullptr, "Normal", "YES", "SELL");
    derivative(Segment::NseFo, "NSE", "FUTSTK", "YES");
    // Refused by an earlier check, and one a dealer mistyped (a quantity with a letter).
    equity(Segment::BseEquity, "BSE", nullptr, "Normal", "E", "BUY");
    text += Line{"NSE", "EQUITY",   "BADLINE",
                 "A",   "DELIVERY", "10a",
                 "GFD", "12.",      client(n, Segment::NseEquity),
                 "BUY", "LMT",      "",
                 "NO",  "0",        "Normal"}
                .Text();
    return text;
}

bool WriteBulkOrders(const Options& options) {
    std::error_code ec;
    std::filesystem::create_directories(options.cfgFolder, ec);
    const std::filesystem::path path = options.cfgFolder / kBulkOrderFile;
    if (std::filesystem::exists(path, ec)) {
        return true;
    }
    return platform::WriteFileAtomic(path, BulkOrderText(BuildUniverse(options), options));
}

}  // namespace pelk::gen
