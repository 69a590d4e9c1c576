// The chart file reader over arbitrary bytes: whole in-memory parses in both layouts, and the
// incremental file reader fed the bytes in two appends. Nothing may crash, hang or take a
// partial line as a record.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "pelk/fuzz/scratch.h"
#include "widgets/ChartFile.h"

namespace {

using pelk::fuzz::Require;

const std::filesystem::path& FilePath() {
    static const std::filesystem::path path = pelk::fuzz::ScratchPath("pelk_chart_fuzz_", ".CSV");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pelk::fuzz::QuietLog();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    namespace chart = widgets::chart;
    for (const chart::Layout layout : {chart::Layout::Index, chart::Layout::Price}) {
        const chart::Parsed parsed = chart::ParseRecords(bytes, layout, 64);
        Require(parsed.consumed <= size);
        Require(parsed.points.size() <= 64);
        Require(parsed.consumed == 0 || bytes[parsed.consumed - 1] == '\n');
        for (const chart::Point& point : parsed.points) {
            Require(point.seconds >= 0 && point.seconds < 24 * 3600 + 3600);
            Require(point.time.size() == 8);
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
    Require(reader.offset() <= half);
    {
        std::ofstream out(FilePath(), std::ios::binary | std::ios::app);
        out.write(reinterpret_cast<const char*>(data + half),
                  static_cast<std::streamsize>(size - half));
    }
    (void)reader.ReadAll(FilePath());
    Require(reader.offset() <= size);
    std::filesystem::remove(FilePath());
    return 0;
}
