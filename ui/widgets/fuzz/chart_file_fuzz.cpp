// The chart file reader over arbitrary bytes: whole in-memory parses in both layouts, and the
// incremental file reader fed the bytes in two appends. Nothing may crash, hang or take a
// partial line as a record.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "pelk/platform/log.h"
#include "widgets/ChartFile.h"

namespace {

const std::filesystem::path& FilePath() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("pelk_chart_fuzz_" + std::to_string(getpid()) + ".CSV");
    return path;
}

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        platform::SetLogSink([](platform::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    namespace chart = widgets::chart;
    for (const chart::Layout layout : {chart::Layout::Index, chart::Layout::Price}) {
        const chart::Parsed parsed = chart::ParseRecords(bytes, layout, 64);
        Check(parsed.consumed <= size);
        Check(parsed.points.size() <= 64);
        Check(parsed.consumed == 0 || bytes[parsed.consumed - 1] == '\n');
        for (const chart::Point& point : parsed.points) {
            Check(point.seconds >= 0 && point.seconds < 24 * 3600 + 3600);
            Check(point.time.size() == 8);
        }
        (void)chart::DispTime(bytes.substr(0, 40));
        (void)chart::IndexChartPath("/tmp", bytes.substr(0, 64));
    }
    // The file grows in two steps; the reader may never take more than was whole.
    const size_t half = size / 2;
    {
        std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(half));
    }
    chart::Reader reader(chart::Layout::Price);
    (void)reader.ReadAll(FilePath());
    Check(reader.offset() <= half);
    {
        std::ofstream out(FilePath(), std::ios::binary | std::ios::app);
        out.write(reinterpret_cast<const char*>(data + half),
                  static_cast<std::streamsize>(size - half));
    }
    (void)reader.ReadAll(FilePath());
    Check(reader.offset() <= size);
    std::filesystem::remove(FilePath());
    return 0;
}
