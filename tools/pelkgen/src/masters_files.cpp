// The master files of a universe, one line per instrument in each reader's field layout.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "pelk/gen/masters.h"
#include "pelk/platform/files.h"

namespace pelk::gen {
namespace {

// Joins fields with "|". Fields are never empty: one reader collapses empty fields.
class Line {
public:
    Line& operator<<(std::string_view field) {
        if (!text_.empty()) {
            text_ += '|';
        }
        text_ += field.empty() ? std::string_view("0") : field;
        return *this;
    }
    Line& operator<<(int64_t number) { return *this << std::string_view(std::to_string(number)); }
    std::string str() && { return std::move(text_); }

private:
    std::string text_;
};

std::string MonthDay(int32_t sessionDate) {
    char text[8];
    std::snprintf(text, sizeof text, "%04d", sessionDate % 10000);
    return text;
}

bool IsEquity(Segment segment) {
    return segment == Segment::NseEquity || segment == Segment::BseEquity ||
           segment == Segment::RixEquity || segment == Segment::VeyEquity;
}

// Header line: the file's kind, the session date and the number of data lines (last field).
std::string Header(std::string_view kind, int32_t sessionDate, size_t lines) {
    return std::move(Line() << kind << sessionDate << static_cast<int64_t>(lines)).str();
}

bool WriteFile(const std::filesystem::path& file, std::string_view kind, int32_t sessionDate,
               const std::vector<std::string>& lines) {
    std::string text = Header(kind, sessionDate, lines.size());
    text += '\n';
    for (const auto& line : lines) {
        text += line;
        text += '\n';
    }
    if (!platform::WriteFileAtomic(file, text)) {
        std::fprintf(stderr, "pelkgen: cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}

}  // namespace

MasterFileNames MasterNames(int32_t sessionDate) {
    const std::string md = MonthDay(sessionDate);
    return {"INSE" + md + ".dat", "INSF" + md + ".dat", "INSCU" + md + ".dat",
            "INSCO" + md + ".dat", "IPO" + md + ".dat"};
}

// 0 exchange, 1 name, 2 token, 3 symbol, 4 trading code, 5 series, 6 sector, 7 market lot,
// 8 unused, 9 status, 10 unused, 11 rating, 12 status code, 13 lot, 14 tick, 15 board,
// 16 market P/E, 17 face value, 18 unused.
std::string EquityLine(const Instrument& i) {
    Line line;
    line << i.exchange << i.securityName << i.token << i.symbol << i.tradingCode << i.series
         << static_cast<int64_t>(i.token % 40 + 1) << 1 << 0 << "A"
         << "N" << static_cast<int64_t>(i.token % 5 + 1) << "N" << i.lotSize
         << PriceText(i.tickSize1e4) << i.board << (i.segment == Segment::VeyEquity ? "18.5" : "0")
         << 10 << 1;
    return std::move(line).str();
}

// 0 exchange, 1 name, 2 token, 3 contract, 4 instrument type, 5 symbol, 6 lot, 7 tick,
// 8 class, 9 product, 10 strike, 11 expiry, 12 unused, 13 status, 14-17 value factors,
// 18 order type, 19 and 20 the spread legs.
std::string DerivativeLine(const Instrument& i) {
    const bool currency = i.segment == Segment::NseCurrency || i.segment == Segment::McxCurrency;
    const bool spread = i.spreadBuyToken != 0;
    Line line;
    line << i.exchange << i.securityName << i.token << i.contractName
         << std::string_view(i.contractName).substr(0, 6) << i.symbol << i.lotSize
         << PriceText(i.tickSize1e4) << i.instrumentClass << i.productCode << i.strikeText
         << i.expiry << 0 << "A" << 1 << 1 << (currency ? 1000 : 1) << 1 << (spread ? "S" : "R")
         << i.spreadBuyToken << i.spreadSellToken;
    return std::move(line).str();
}

// As the derivative line to field 17, then 18 price unit, 19 quantity unit, 20-23 unused,
// 24 price step, 25 value multiplier.
std::string CommodityLine(const Instrument& i) {
    Line line;
    line << i.exchange << i.securityName << i.token << i.contractName << "FUTCOM" << i.symbol
         << i.lotSize << 0 << i.instrumentClass << i.productCode << i.strikeText << i.expiry << 0
         << "A" << 1 << 1 << 1 << 1 << "1KG"
         << "1KG" << 0 << 0 << 0 << 0 << PriceText(i.tickSize1e4) << 1;
    return std::move(line).str();
}

// Terms of an issue: the excluded investor categories and the retail and non-institutional
// discount and part payment ("P" per cent, "V" rupees a share, "N" none).
struct IpoTerms {
    const char* excluded;
    const char* discountKind;
    const char* discount;
    const char* partPayKind;
    const char* partPay;
};

// By group of three issues, so that the open issues cover both kinds and every discount and
// part payment; a fixed price takes neither.
const IpoTerms& TermsOf(const Instrument& i) {
    static constexpr std::array<IpoTerms, 4> kTerms = {{
        {"NRI:FII", "N", "0", "N", "0"},
        {"NRI:HUF", "N", "0", "N", "0"},
        {"FII:CO", "P", "5", "V", "25"},
        {"FII", "V", "2", "P", "50"},
    }};
    return kTerms[static_cast<size_t>(IpoTermsGroup(i))];
}

// 55 fields; 15 exchange, 16 symbol, 17 series and 26 instrument number are the ones the
// instrument master reads.
std::string IpoLine(const Instrument& i) {
    const IpoTerms& t = TermsOf(i);
    const std::string start = IsoDate(i.ipoBidStart);
    const std::string end = IsoDate(i.ipoBidEnd);
    std::string page = i.symbol;
    std::transform(page.begin(), page.end(), page.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The prospectus (at most 50 characters) and research pages of the issue.
    const std::string prospectus = "https://ipo.pelk.example/" + page.substr(0, 16) + "/rhp.pdf";
    const std::string research = "https://research.pelk.example/ipo/" + page;
    Line line;
    line << i.securityName << 1000000000 << 10 << t.excluded << i.lotSize << 1 << IpoFloorRupees(i)
         << IpoCapRupees(i) << i.lotSize << start << end << (IpoBookBuilding(i) ? "Y" : "N")
         << prospectus << 50000 << "INR" << i.exchange << i.symbol << i.series << 200000 << 200001
         << 3 << "Y"
         << "N"
         << "Y"
         << "Y"
         << "N" << i.token << "1.25"
         << "17:00"
         << "N"
         << "NA" << end << "16:00" << IsoDate(i.ipoBidEnd) << research << "NA"
         << "NA"
         << "NA"
         << "NA"
         << "NA"
         << "N"
         << "NA"
         << "NA"
         << "10:00" << t.discountKind << t.discount << t.partPayKind << t.partPay << t.discountKind
         << t.discount << t.partPayKind << t.partPay << "NA"
         << "NA"
         << "17:00";
    return std::move(line).str();
}

bool WriteMasterFiles(const Universe& universe, const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "pelkgen: cannot create %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return false;
    }
    std::vector<std::string> equity, fo, currency, commodity, ipo;
    for (const Instrument& i : universe.instruments) {
        if (IsEquity(i.segment)) {
            equity.push_back(EquityLine(i));
        } else if (i.segment == Segment::NseFo) {
            fo.push_back(DerivativeLine(i));
        } else if (i.segment == Segment::NseCurrency || i.segment == Segment::McxCurrency) {
            currency.push_back(DerivativeLine(i));
        } else if (i.segment == Segment::NcdCommodity || i.segment == Segment::McdCommodity) {
            commodity.push_back(CommodityLine(i));
        } else {
            ipo.push_back(IpoLine(i));
        }
    }
    const MasterFileNames names = MasterNames(universe.sessionDate);
    const int32_t date = universe.sessionDate;
    return WriteFile(folder / names.equity, "INSE", date, equity) &&
           WriteFile(folder / names.fo, "INSF", date, fo) &&
           WriteFile(folder / names.currency, "INSCU", date, currency) &&
           WriteFile(folder / names.commodity, "INSCO", date, commodity) &&
           WriteFile(folder / names.ipo, "IPO", date, ipo);
}

bool WriteMasters(const Options& options) {
    return WriteMasterFiles(BuildUniverse(options), options.dataFolder);
}

}  // namespace pelk::gen
