/*
 * Joins four bar-separated text files into fund records of 46 columns and writes them out as one
 * text. Each line becomes a FundLine, whose numbered fields the reading lambdas copy into numbered
 * columns. Scheme records are built first, then completed with NAV values, then copied into fund
 * records, which the exchange file finally updates. Each pass looks up what an earlier one stored,
 * so the order of the passes matters.
 */
#include "fund_files.h"

#include <fstream>
#include <vector>

#include "pelk/platform/files.h"

namespace pelk::logingate {

namespace fs = std::filesystem;

namespace {

constexpr size_t kLineLimit = 1999;  // line feed included
constexpr size_t kFieldLimit = 899;
constexpr size_t kMfFields = 30;

// A line of a fund file split at "|": empty pieces do not count, so field n is the n-th
// non-empty piece. The line feed stays in the last field.
class FundLine {
public:
    explicit FundLine(std::string line) {
        // getline removed the line feed, and putting it back affects the count: "a|b|" splits into
        // three fields, the last holding only the line feed.
        line.push_back('\n');
        if (line.size() > kLineLimit) {
            line.resize(kLineLimit);
        }
        size_t start = 0;
        while (start < line.size()) {
            size_t bar = line.find('|', start);
            if (bar == std::string::npos) {
                bar = line.size();
            }
            // Skipping an empty piece moves later fields down: in "a||b", b is field 2, not 3.
            if (bar > start) {
                // Characters past the limit are dropped, not carried into the next field.
                fields_.push_back(line.substr(start, std::min(bar - start, kFieldLimit)));
            }
            start = bar + 1;
        }
    }

    size_t size() const { return fields_.size(); }
    // Field n (from 1) without its line feed, cut to max characters; empty when the line does
    // not have it. The line feed is dropped from any field, so that no column of the catalogue
    // breaks its line.
    std::string Field(size_t n, size_t max = kFieldLimit) const {
        if (n < 1 || n > fields_.size()) {
            return {};
        }
        std::string text = fields_[n - 1];
        if (const size_t lf = text.find('\n'); lf != std::string::npos) {
            text.erase(lf, 1);
        }
        return text.substr(0, max);
    }
    // The first character of field n, or the fallback when the line does not have it.
    std::string Flag(size_t n, std::string_view fallback = {}) const {
        // The fallback covers only an absent field; one holding just the line feed gives an empty
        // string.
        return n >= 1 && n <= fields_.size() ? Field(n, 1) : std::string(fallback);
    }

private:
    std::vector<std::string> fields_;
};

// Calls fn for every line after the header; nothing when the file cannot be opened.
template <typename Fn>
bool ForEachRecordLine(const fs::path& file, Fn fn) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return true;
    }
    std::string line;
    // Drops the header line; on an empty file this read fails and the loop below never runs.
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (!fn(FundLine(std::move(line)))) {
            return false;
        }
    }
    return true;
}

void SetColumn(FundCatalog::Columns& c, size_t column, std::string value) {
    // Columns count from 1, so column must lie between 1 and 46; nothing checks it here.
    c[column - 1] = std::move(value);
}

}  // namespace

void FundCatalog::Clear() {
    schemeRecords_.clear();
    fundRecords_.clear();
}

bool FundCatalog::ReadFundFiles(const fs::path& folder, std::string_view pmfFile,
                                std::string_view mfFile, std::string_view navFile,
                                std::string_view mfexhFile) {
    // Needed before a repeated read, because emplace below would keep the old record under an
    // existing key.
    Clear();
    Log("< Before MF File read >");
    const bool mfOk = ForEachRecordLine(folder / mfFile, [this](const FundLine& f) {
        // Stops at the first such line: schemes stored before it remain, while the fund records
        // stay empty.
        if (f.size() > kMfFields) {
            return false;
        }
        Columns s;
        SetColumn(s, 1, f.Field(2, 120));
        SetColumn(s, 2, f.Field(3, 40));
        SetColumn(s, 3, f.Field(4, 40));
        SetColumn(s, 4, f.Field(5, 120));
        SetColumn(s, 5, f.Field(8, 10));
        SetColumn(s, 8, f.Field(10, 500));
        SetColumn(s, 9, f.Field(11, 500));
        SetColumn(s, 11, f.Field(13, 18));
        SetColumn(s, 13, f.Field(17, 500));
        SetColumn(s, 14, f.Field(19, 60));
        SetColumn(s, 15, f.Field(20, 500));
        SetColumn(s, 16, f.Field(21, 500));
        SetColumn(s, 17, f.Field(23, 40));
        SetColumn(s, 19, f.Flag(24));
        SetColumn(s, 20, f.Flag(27));
        SetColumn(s, 34, f.Field(28, 100));
        SetColumn(s, 35, f.Field(29, 5));
        SetColumn(s, 46, f.Field(30, 12));
        // The first line for a scheme code wins; emplace ignores later duplicates.
        schemeRecords_.emplace(f.Field(9, 11), std::move(s));
        return true;
    });
    if (!mfOk) {
        return false;
    }

    Log("< Before NAV File read >");
    // Has to run before the PMF pass, which copies scheme columns by value. Unlike the MF pass, a
    // repeated code overwrites, so its last line wins.
    ForEachRecordLine(folder / navFile, [this](const FundLine& f) {
        const auto it = schemeRecords_.find(f.Field(1));
        if (it != schemeRecords_.end()) {
            for (size_t i = 0; i < 6; ++i) {
                // Fields 2 to 7 go to columns 37 to 42; with i = 3, field 5 lands in column 40.
                SetColumn(it->second, 37 + i, f.Field(2 + i, 14));
            }
            SetColumn(it->second, 43, f.Field(8, 14));
        }
        return true;
    });

    Log("< Before PMF File read >");
    ForEachRecordLine(folder / pmfFile, [this](const FundLine& f) {
        const std::string scheme = f.Field(3, 10);
        const std::string exchange = f.Field(2, 4);
        const auto known = schemeRecords_.find(scheme);
        // A copy, because one scheme may be listed on several exchanges and each fund then changes
        // its own columns. An unknown scheme starts with all columns empty.
        Columns c = known != schemeRecords_.end() ? known->second : Columns{};
        SetColumn(c, 6, known != schemeRecords_.end() ? scheme : std::string());
        SetColumn(c, 7, exchange);
        SetColumn(c, 36, f.Field(13, 10));
        SetColumn(c, 18, known != schemeRecords_.end() ? f.Flag(17) : std::string(" "));
        if (known == schemeRecords_.end()) {
            SetColumn(c, 19, " ");
            SetColumn(c, 20, " ");
        }
        SetColumn(c, 44, f.Field(21, 10));
        SetColumn(c, 45, f.Field(22, 2));
        // Blank defaults for the seven flags, kept by a fund that has no MFEXH line.
        for (size_t column = 21; column <= 27; ++column) {
            SetColumn(c, column, " ");
        }
        fundRecords_.emplace(scheme + exchange, std::move(c));
        return true;
    });

    Log("< Before MFEXH File read >");
    ForEachRecordLine(folder / mfexhFile, [this](const FundLine& f) {
        const std::string scheme = f.Field(1, 10);
        const std::string exchange = f.Field(2, 4);
        // The key needs the same cuts as in the PMF pass, 10 and 4 characters, or the lookup
        // misses. Lines without a fund are skipped, so this pass adds no records.
        const auto it = fundRecords_.find(scheme + exchange);
        if (it == fundRecords_.end()) {
            return true;
        }
        Columns& c = it->second;
        // Fills the scheme code that the PMF pass left empty for an unknown scheme.
        SetColumn(c, 6, scheme);
        SetColumn(c, 7, exchange);
        SetColumn(c, 10, f.Field(3, 18));
        SetColumn(c, 12, f.Field(4, 18));
        for (size_t i = 0; i < 7; ++i) {
            // Fields 5 to 11 go to columns 21 to 27; with i = 2, field 7 lands in column 23.
            SetColumn(c, 21 + i, f.Flag(5 + i, " "));
        }
        SetColumn(c, 28, f.Field(12, 50));
        SetColumn(c, 29, f.Field(13, 350));
        SetColumn(c, 30, f.Field(14, 50));
        SetColumn(c, 31, f.Field(15, 350));
        SetColumn(c, 32, f.Field(16, 50));
        SetColumn(c, 33, f.Field(17, 350));
        return true;
    });
    Log("< File Read ENDS >");
    return true;
}

bool FundCatalog::WriteFundCatalogFile(const fs::path& file) const {
    std::string text;
    for (const auto& [key, columns] : fundRecords_) {
        for (const std::string& value : columns) {
            // Values hold neither a bar nor a line feed, since splitting and Field remove them, so
            // each output line has exactly 46 bars.
            text.append(value).push_back('|');
        }
        text.push_back('\n');
    }
    return platform::WriteFileAtomic(file, text);
}

}  // namespace pelk::logingate
