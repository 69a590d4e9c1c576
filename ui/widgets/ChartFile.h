#pragma once
// The chart data files that the components append to while a chart window reads them: fixed
// records of text fields, one line each. The reader takes whole lines from where it stopped, so
// a line still being written waits for the next read; a line that is not a record is skipped with
// one WARN line. Plain C++ and std:: only, so that the parser can be fuzzed alone.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace widgets::chart {

// Index records: symbol 12, time 19, value (hundredths) 19, line feed = 51 bytes.
// Price records: symbol 12, time 19, price (1/10000) 19, quantity 19, line feed = 70 bytes.
enum class Layout { Index, Price };

constexpr size_t RecordLength(Layout layout) {
    return layout == Layout::Index ? 51 : 70;
}
// What one read hands to the panes at most; the rest follow in further passes.
constexpr size_t kMaxPointsPerPass = 32767;

struct Point {
    std::string symbol;   // the record's first field, trimmed
    std::string time;     // "hh:mm:ss"
    int32_t seconds = 0;  // seconds of the day
    double value = 0;     // index points or currency units
};

// "hh:mm:ss" of a time of day written as digits: five, eight or eleven digits get a leading
// "0", six get "00" behind; fewer than seven characters then give the empty text.
std::string DispTime(std::string_view text);
// Seconds of the day of "hh:mm:ss"; an hour of 0 counts as 12. -1 when the text is not a time.
int32_t SecondsOfDay(std::string_view hhmmss);

struct Parsed {
    std::vector<Point> points;
    size_t consumed = 0;          // bytes taken, whole lines only
    size_t skipped = 0;           // lines that were not records
    size_t firstSkippedLine = 0;  // 1-based within the bytes, when skipped > 0
};

// Parses whole lines of `bytes`, at most maxPoints points; stops before a line without its line
// feed. Never reads outside `bytes`.
Parsed ParseRecords(std::string_view bytes, Layout layout, size_t maxPoints = kMaxPointsPerPass);

// The file of an index in the statistics folder: its name through the index-file-name rule, so
// "../x" reads "___x.CSV" in the folder. Empty when the name or the folder is empty.
std::filesystem::path IndexChartPath(const std::filesystem::path& folder, std::string_view index);
// "<process number>.<unique symbol>.CSV", the process number unsigned as ScripMaster writes it.
// Empty when the symbol is empty or holds anything but letters, digits, "_" and "-".
std::filesystem::path PriceChartPath(const std::filesystem::path& folder,
                                     std::string_view uniqueSymbol, uint16_t processId);

// Reads one chart file incrementally.
class Reader {
public:
    explicit Reader(Layout layout) : layout_(layout) {}
    // Back to the file's start (a new chart).
    void Reset() { offset_ = 0; }
    // Reads what was appended since the last read, at most kMaxPointsPerPass points; `more`
    // tells that further whole records wait. A missing file or empty path reads nothing with one
    // log line (once per path until it appears).
    std::vector<Point> Read(const std::filesystem::path& path, bool* more = nullptr);
    // Every point appended since the last read, in passes.
    std::vector<Point> ReadAll(const std::filesystem::path& path);
    uint64_t offset() const { return offset_; }

private:
    Layout layout_;
    uint64_t offset_ = 0;
    std::filesystem::path missingLogged_;
};

}  // namespace widgets::chart
