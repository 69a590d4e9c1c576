/*
 * Reads chart points from a file of fixed-width lines that may still be growing. Each Read goes on
 * from the byte offset the Reader keeps, takes a bounded block and hands it to ParseRecords, which
 * reports how many bytes whole lines used up; only those move the offset. A line that does not
 * parse is counted and passed over, so it cannot hold up the ones after it. ReadAll repeats Read
 * until no more is waiting. The path helpers return an empty path for a name they do not take, and
 * Read answers that with no points.
 */
#include "widgets/ChartFile.h"

#include <algorithm>
#include <charconv>
#include <fstream>

#include "pelk/platform/log.h"
#include "pelk/platform/paths.h"

namespace widgets::chart {
namespace {

// Column widths of a record: symbol, time, then one value, or two in the Price layout.
constexpr size_t kSymbolWidth = 12;
constexpr size_t kTimeWidth = 19;
constexpr size_t kValueWidth = 19;

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A field of digits, an optional leading minus and at most one decimal point; nothing else.
bool ParseNumber(std::string_view field, double& out) {
    std::string_view text = Trim(field);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    const size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    // Checked before from_chars, which would also take exponents, "inf" and "nan". Both sides of a
    // point need digits, so "12.5" passes while ".5", "5." and "1.2.3" do not.
    if (!AllDigits(whole) || (dot != std::string_view::npos && !AllDigits(fraction)) ||
        whole.size() > 18) {
        return false;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must be used up; on failure out stays as it was.
    if (error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    out = negative ? -value : value;
    return true;
}

bool ParseLine(std::string_view line, Layout layout, Point& point) {
    // substr throws when its start lies past the end, so ParseRecords checks the line's length
    // before calling this.
    const std::string_view time = Trim(line.substr(kSymbolWidth, kTimeWidth));
    if (!AllDigits(time)) {
        return false;
    }
    point.time = DispTime(time);
    point.seconds = SecondsOfDay(point.time);
    double raw = 0;
    if (point.seconds < 0 ||
        !ParseNumber(line.substr(kSymbolWidth + kTimeWidth, kValueWidth), raw)) {
        return false;
    }
    // The second number is only checked, not kept: a Price line whose quantity does not parse is
    // no record.
    if (layout == Layout::Price) {
        double quantity = 0;
        if (!ParseNumber(line.substr(kSymbolWidth + kTimeWidth + kValueWidth, kValueWidth),
                         quantity)) {
            return false;
        }
    }
    point.symbol = std::string(Trim(line.substr(0, kSymbolWidth)));
    // Values come as scaled numbers: 1234567 becomes 12345.67 in the Index layout, and 1234500
    // becomes 123.45 in the others.
    point.value = raw / (layout == Layout::Index ? 100.0 : 10000.0);
    return true;
}

}  // namespace

std::string DispTime(std::string_view text) {
    std::string t(Trim(text));
    // These lengths mean an hour written with one digit: "93015" becomes "093015" and ends as
    // "09:30:15".
    if (t.size() == 5 || t.size() == 8 || t.size() == 11) {
        t.insert(t.begin(), '0');
    }
    // Padding takes a bare six-digit time past the length check below; digits after the seconds
    // are dropped in any case.
    if (t.size() == 6) {
        t += "00";
    }
    if (t.size() < 7) {
        return {};
    }
    return t.substr(0, 2) + ":" + t.substr(2, 2) + ":" + t.substr(4, 2);
}

int32_t SecondsOfDay(std::string_view hhmmss) {
    // Takes only the "hh:mm:ss" form DispTime makes; its empty result for a short time gives -1
    // here, which ParseLine refuses.
    if (hhmmss.size() != 8 || hhmmss[2] != ':' || hhmmss[5] != ':') {
        return -1;
    }
    const std::string_view parts[3] = {hhmmss.substr(0, 2), hhmmss.substr(3, 2),
                                       hhmmss.substr(6, 2)};
    int values[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (!AllDigits(parts[i])) {
            return -1;
        }
        values[i] = (parts[i][0] - '0') * 10 + (parts[i][1] - '0');
    }
    if (values[0] > 23 || values[1] > 59 || values[2] > 59) {
        return -1;
    }
    const int hour = values[0] == 0 ? 12 : values[0];
    return hour * 3600 + values[1] * 60 + values[2];
}

Parsed ParseRecords(std::string_view bytes, Layout layout, size_t maxPoints) {
    Parsed out;
    const size_t length = RecordLength(layout);
    size_t line = 0;
    // Once maxPoints is reached the next line stays unconsumed, so the following pass starts
    // exactly there.
    while (out.points.size() < maxPoints && out.consumed < bytes.size()) {
        const size_t end = bytes.find('\n', out.consumed);
        if (end == std::string_view::npos) {
            break;  // still being written
        }
        // The text includes its line feed, so the record length it is compared with counts that
        // byte too.
        const std::string_view text = bytes.substr(out.consumed, end - out.consumed + 1);
        // Moved on before parsing, so a bad line is consumed like a good one and is not read
        // again.
        out.consumed = end + 1;
        ++line;
        Point point;
        if (text.size() == length && ParseLine(text, layout, point)) {
            out.points.push_back(std::move(point));
        } else if (out.skipped++ == 0) {
            out.firstSkippedLine = line;
        }
    }
    return out;
}

std::filesystem::path IndexChartPath(const std::filesystem::path& folder, std::string_view index) {
    const std::string_view name = Trim(index);
    if (folder.empty() || name.empty()) {
        return {};
    }
    // The trimmed name goes through IndexFileNamePart before it becomes part of a file name.
    return platform::JoinPlainName(folder, platform::IndexFileNamePart(name) + ".CSV");
}

std::filesystem::path PriceChartPath(const std::filesystem::path& folder,
                                     std::string_view uniqueSymbol, uint16_t processId) {
    const std::string_view name = Trim(uniqueSymbol);
    // Only letters, digits, '_' and '-' pass, so the symbol can bring no dot or path separator
    // into the name. all_of is true for an empty name, which is why that is tested separately.
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
               c == '_' || c == '-';
    });
    if (folder.empty() || name.empty() || !plain) {
        return {};
    }
    // Process 7 and symbol "ABC" give "7.ABC.CSV".
    return platform::JoinPlainName(folder,
                                   std::to_string(processId) + "." + std::string(name) + ".CSV");
}

std::vector<Point> Reader::Read(const std::filesystem::path& path, bool* more) {
    if (more != nullptr) {
        *more = false;
    }
    if (path.empty()) {
        platform::LogLine(platform::LogLevel::Info, "Chart: no chart file for an empty name");
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A missing file is logged once, not at every poll; opening a file clears the memory, so a
        // later loss is logged again.
        if (missingLogged_ != path) {
            missingLogged_ = path;
            platform::LogLine(platform::LogLevel::Info,
                              "Chart: " + path.filename().string() + " not found");
        }
        return {};
    }
    missingLogged_.clear();
    in.seekg(0, std::ios::end);
    const auto size = static_cast<uint64_t>(std::max<std::streamoff>(0, in.tellg()));
    // The offset belongs to the Reader and not to the path, and a file shorter than it is read
    // from the beginning.
    if (size < offset_) {
        offset_ = 0;  // the file was started again
    }
    // Enough bytes for one pass of the longest records, plus a line's slack.
    const uint64_t budget = static_cast<uint64_t>(kMaxPointsPerPass + 1) * 256;
    const auto want = static_cast<size_t>(std::min<uint64_t>(size - offset_, budget));
    std::string bytes(want, '\0');
    in.seekg(static_cast<std::streamoff>(offset_));
    in.read(bytes.data(), static_cast<std::streamsize>(want));
    // Keeps only the bytes that really came, so the zero filling is not parsed as data.
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
    Parsed parsed = ParseRecords(bytes, layout_);
    if (parsed.skipped > 0) {
        platform::LogLine(platform::LogLevel::Warn,
                          "Chart: " + path.filename().string() + ": " +
                              std::to_string(parsed.skipped) + " line(s) not a record, from line " +
                              std::to_string(parsed.firstSkippedLine) + " after byte " +
                              std::to_string(offset_) + "; skipped");
    }
    // Comes after the log line, which names the byte this block started at. An unfinished last
    // line is not counted, so the next Read sees it again from its start.
    offset_ += parsed.consumed;
    if (more != nullptr) {
        // A full pass, or a pass cut by the byte budget that still moved on: more may wait.
        *more = parsed.consumed > 0 && offset_ < size &&
                (parsed.points.size() == kMaxPointsPerPass || want == budget);
    }
    // points is a member of a local, which return would copy without the move.
    return std::move(parsed.points);
}

std::vector<Point> Reader::ReadAll(const std::filesystem::path& path) {
    std::vector<Point> all;
    bool more = true;
    while (more) {
        // Read sets more to false before its early returns, so a missing file or empty path ends
        // the loop. Reading starts at the kept offset, so a Reader used before returns only what
        // is new.
        std::vector<Point> pass = Read(path, &more);
        all.insert(all.end(), std::make_move_iterator(pass.begin()),
                   std::make_move_iterator(pass.end()));
    }
    return all;
}

}  // namespace widgets::chart
