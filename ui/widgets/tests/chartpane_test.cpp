/*
 * Checks chart data on its way from file to screen: raw time text becomes a display time, a reader
 * turns fixed-width records of a growing file into points, and a pane keeps points and answers its
 * popup menu. The reader tests append bytes between reads, so one reader object has to carry its
 * position from call to call, while a log sink collects what it reports. The pane tests skip the
 * file, load points directly and choose menu entries through an installed chooser.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

#include <fstream>
#include <string>

#include "pelk/platform/log.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/ChartFile.h"
#include "widgets/ChartPane.h"

namespace {

namespace chart = widgets::chart;
using widgets::ChartPane;

// One price record is 12 + 19 + 19 + 19 characters and a newline, 70 bytes. The price column
// starts at byte 31, which matters to tests that cut a record in two.
std::string PriceLine(const std::string& sym, const std::string& time, const std::string& price,
                      const std::string& qty = "1") {
    // Resizing also cuts text longer than its column, so the following columns keep their
    // positions whatever is passed in.
    auto pad = [](std::string s, size_t n) {
        s.resize(n, ' ');
        return s;
    };
    return pad(sym, 12) + pad(time, 19) + pad(price, 19) + pad(qty, 19) + "\n";
}

// An index record has no quantity column: 12 + 19 + 19 and a newline, 51 bytes. Read it with
// Layout::Index, not Layout::Price.
std::string IndexLine(const std::string& sym, const std::string& time, const std::string& value) {
    auto pad = [](std::string s, size_t n) {
        s.resize(n, ' ');
        return s;
    };
    return pad(sym, 12) + pad(time, 19) + pad(value, 19) + "\n";
}

// Binary mode keeps the newline at one byte on every platform. The stream closes on return, so the
// bytes are in the file before the next read.
void Append(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << bytes;
}

TEST(ChartTime, DispTimeAndSecondsOfDay) {
    struct Case {
        const char* in;
        const char* time;
    };
    // Five digits get a leading zero, and eight are taken as a five-digit time with three more
    // digits: "93015000" gives 09:30:15. Seven digits get no zero, so "9301500" is cut as 93, 01,
    // 50. Four digits or fewer give an empty text.
    for (const Case& c :
         {Case{"93015", "09:30:15"}, Case{"093015", "09:30:15"}, Case{" 93015 ", "09:30:15"},
          Case{"9301500", "93:01:50"}, Case{"93015000", "09:30:15"}, Case{"9301", ""}, Case{"", ""},
          Case{"0930", ""}}) {
        EXPECT_EQ(chart::DispTime(c.in), c.time) << c.in;
    }
    EXPECT_EQ(chart::SecondsOfDay("09:30:15"), 9 * 3600 + 30 * 60 + 15);
    EXPECT_EQ(chart::SecondsOfDay("00:15:00"), 12 * 3600 + 15 * 60);  // hour 0 counts as 12
    EXPECT_EQ(chart::SecondsOfDay(""), -1);
    // DispTime can hand out hour 93, as the cases above show; the range check happens here and
    // yields -1.
    EXPECT_EQ(chart::SecondsOfDay("93:01:50"), -1);
}

class ChartReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures the fixture, so TearDown has to remove it before the fixture is
        // destroyed. Each entry starts with the numeric level, which lets a test check the
        // severity by prefix.
        platform::SetLogSink([this](platform::LogLevel level, std::string_view text) {
            lines.emplace_back(std::to_string(static_cast<int>(level)) + " " + std::string(text));
        });
        path = std::filesystem::path(dir.path().toStdString()) / "7.1-22.CSV";
    }
    void TearDown() override { platform::SetLogSink({}); }
    QTemporaryDir dir;
    std::filesystem::path path;
    std::vector<std::string> lines;
};

TEST_F(ChartReaderTest, TakesWholeRecordsFromTheLastOffset) {
    chart::Reader reader(chart::Layout::Price);
    Append(path, PriceLine("1-22", "91500", "1234500") + PriceLine("1-22", "091501", "1235000"));
    const std::string third = PriceLine("1-22", "091502", "1236000");
    // Byte 40 lies in the padding after the price digits (bytes 31 to 37), so the fragment already
    // shows a full price. It must still be held back, because the record has no newline yet.
    Append(path, third.substr(0, 40));  // still being written
    auto first = reader.Read(path);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].symbol, "1-22");
    EXPECT_EQ(first[0].time, "09:15:00");
    // Prices carry four implied decimals: 1235000 / 10000 = 123.5.
    EXPECT_DOUBLE_EQ(first[1].value, 123.5);
    EXPECT_TRUE(reader.Read(path).empty());  // nothing whole appended
    // The rest completes the record. The reader must resume at the record's start, not at the end
    // of the fragment, to get the symbol and time.
    Append(path, third.substr(40));
    auto second = reader.Read(path);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_DOUBLE_EQ(second[0].value, 123.6);
    EXPECT_TRUE(lines.empty());
}

TEST_F(ChartReaderTest, MalformedRecordsAreSkippedWithOneWarn) {
    chart::Reader reader(chart::Layout::Index);
    // Four of the six lines are bad: a letter in the time, the time "0", a letter in the value,
    // and a line that is too short. The good record after "short" shows that reading resumes at
    // the next newline and not at a fixed stride.
    Append(path, IndexLine("NIFTY", "091500", "1850025") + IndexLine("NIFTY", "09A500", "1") +
                     IndexLine("NIFTY", "0", "1") + IndexLine("NIFTY", "091600", "18x") +
                     "short\n" + IndexLine("NIFTY", "153000", "1851000"));
    const auto points = reader.Read(path);
    ASSERT_EQ(points.size(), 2u);
    // Index values carry two implied decimals: 1850025 / 100 = 18500.25.
    EXPECT_DOUBLE_EQ(points[0].value, 18500.25);
    EXPECT_EQ(points[1].time, "15:30:00");
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 is a starts-with test, here for level 2.
    EXPECT_EQ(lines[0].rfind("2 ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("4 line(s)"), std::string::npos) << lines[0];
}

TEST_F(ChartReaderTest, MoreThanOnePassOfPoints) {
    std::string bytes;
    const size_t total = chart::kMaxPointsPerPass + 5;
    for (size_t i = 0; i < total; ++i) {
        // The remainder by 40 keeps the last two digits between 00 and 39, so each time is valid
        // and no record is dropped as malformed.
        bytes += IndexLine("NIFTY", std::to_string(91500 + i % 40), std::to_string(1000 + i));
    }
    Append(path, bytes);
    chart::Reader reader(chart::Layout::Index);
    bool more = false;
    // One call returns at most kMaxPointsPerPass points and reports through the flag that records
    // remain; the next call continues with the last five.
    EXPECT_EQ(reader.Read(path, &more).size(), chart::kMaxPointsPerPass);
    EXPECT_TRUE(more);
    EXPECT_EQ(reader.Read(path, &more).size(), 5u);
    EXPECT_FALSE(more);
    // The reader stands at the end of the file here. Reset sends it back to the start, and ReadAll
    // then goes past the limit of a single pass.
    reader.Reset();
    EXPECT_EQ(reader.ReadAll(path).size(), total);
}

TEST_F(ChartReaderTest, FileNamesStayInTheFolder) {
    const std::filesystem::path folder = dir.path().toStdString();
    // An index name is repaired: both dots and the slash become underscores. A price symbol with
    // the same characters is refused below with an empty path.
    EXPECT_EQ(chart::IndexChartPath(folder, "../x"), folder / "___x.CSV");
    EXPECT_EQ(chart::IndexChartPath(folder, "NIFTY"), folder / "NIFTY.CSV");
    EXPECT_TRUE(chart::IndexChartPath(folder, "  ").empty());
    EXPECT_EQ(chart::PriceChartPath(folder, "1-22", 65535), folder / "65535.1-22.CSV");
    EXPECT_TRUE(chart::PriceChartPath(folder, "../1-22", 7).empty());
    EXPECT_TRUE(chart::PriceChartPath(folder, "", 7).empty());
    chart::Reader reader(chart::Layout::Index);
    EXPECT_TRUE(reader.Read(folder / "NONE.CSV").empty());
    // Repeating the read of the same missing file must not log again, which is why two lines are
    // expected after three reads.
    EXPECT_TRUE(reader.Read(folder / "NONE.CSV").empty());
    EXPECT_TRUE(reader.Read({}).empty());
    EXPECT_EQ(lines.size(), 2u);  // one line for the missing file, one for the empty name
}

// The display time stays empty, as these tests place points by seconds of day: 34200 is 09:30:00
// and 34260 is 09:31:00.
std::vector<chart::Point> Points(std::initializer_list<std::pair<int, double>> values) {
    std::vector<chart::Point> out;
    for (const auto& [seconds, value] : values) {
        out.push_back({"1-22", "", seconds, value});
    }
    return out;
}

TEST(ChartPaneTest, SeriesSentinelsAndLoads) {
    ChartPane pane;
    EXPECT_EQ(pane.Highest(QString()), ChartPane::kNoValue);
    EXPECT_EQ(pane.PanelOf(QStringLiteral("1-22")), ChartPane::kNoPanel);
    // Clearing a series that was never loaded must do nothing.
    pane.Clear(QStringLiteral("1-22"));
    pane.Load(QStringLiteral("1-22"), Points({{34200, 100}, {34260, 90}}));
    // A second load adds to the series: 2 + 1 = 3 points, with the highest value still coming from
    // the first load.
    pane.Load(QStringLiteral("1-22"), Points({{34320, 95}}));
    EXPECT_EQ(pane.pointCount(), 3);
    EXPECT_EQ(pane.Highest(QStringLiteral("1-22")), 100);
    // The trailing space is deliberate: the lookup has to find the series regardless of it.
    EXPECT_EQ(pane.Lowest(QStringLiteral("1-22 ")), 90);
    EXPECT_EQ(pane.PanelOf(QStringLiteral("1-22")), 0);
    EXPECT_EQ(pane.Highest(QStringLiteral("other")), ChartPane::kNoValue);
    pane.MoveReferenceLine(0, 102.5);
    EXPECT_EQ(pane.referenceLine(), 102.5);
    pane.Clear(QStringLiteral("1-22"));
    EXPECT_EQ(pane.pointCount(), 0);
    EXPECT_EQ(pane.Lowest(QStringLiteral("1-22")), ChartPane::kNoValue);
    // Clearing the series also drops the reference line set above.
    EXPECT_FALSE(pane.referenceLine());
}

TEST(ChartPaneTest, MenuCommandsAndStates) {
    uitest::ScriptedPrompt prompt;
    ChartPane pane;
    int choice = 0;
    // The chooser is static and holds a reference to the local choice, so the last line of this
    // test removes it before choice goes out of scope.
    ChartPane::SetMenuChooser([&](QMenu&, const QPoint&) { return choice; });
    // Hidden: the menu does not open.
    choice = ChartPane::BarChart;
    EXPECT_EQ(pane.DisplayPopupMenu({0, 0}), 0);
    EXPECT_EQ(pane.chartMenu(), nullptr);
    pane.show();

    choice = ChartPane::MaximumValue;
    EXPECT_EQ(pane.DisplayPopupMenu({0, 0}), ChartPane::MaximumValue);
    ASSERT_FALSE(prompt.messageTexts().isEmpty());
    EXPECT_EQ(prompt.messageTexts().last(), "Maximum Value Reached: is not a valid series");
    // A new pane starts in line form, and the entry of the current form is the disabled one.
    EXPECT_FALSE(pane.menuAction(ChartPane::LineChart)->isEnabled());

    choice = ChartPane::LineChart;  // disabled: nothing happens
    EXPECT_EQ(pane.DisplayPopupMenu({0, 0}), 0);
    choice = ChartPane::BarChart;
    pane.DisplayPopupMenu({0, 0});
    EXPECT_EQ(pane.form(), ChartPane::Form::Bars);
    EXPECT_FALSE(pane.menuAction(ChartPane::BarChart)->isEnabled());
    EXPECT_TRUE(pane.menuAction(ChartPane::LineChart)->isEnabled());
    choice = ChartPane::LineChart;
    pane.DisplayPopupMenu({0, 0});
    EXPECT_EQ(pane.form(), ChartPane::Form::Line);
    EXPECT_TRUE(pane.menuAction(ChartPane::BarChart)->isEnabled());

    pane.Load(QStringLiteral("1-22"), Points({{34200, 100.5}, {34260, 90}}));
    choice = ChartPane::MinimumValue;
    pane.DisplayPopupMenu({0, 0});
    EXPECT_EQ(prompt.messageTexts().last(), "Minimum Value Reached:90");

    // Colours: a choice applies, Cancel keeps the last.
    prompt.answerColour(QColor(10, 20, 30));
    choice = ChartPane::BackColor;
    pane.DisplayPopupMenu({0, 0});
    EXPECT_EQ(pane.backColour(), QColor(10, 20, 30));
    prompt.answerColour(std::nullopt);
    pane.DisplayPopupMenu({0, 0});
    EXPECT_EQ(pane.backColour(), QColor(10, 20, 30));
    prompt.answerColour(QColor(200, 0, 0));
    choice = ChartPane::ForeColor;
    pane.DisplayPopupMenu({0, 0});
    EXPECT_EQ(pane.foreColour(), QColor(200, 0, 0));

    // Unloading forgets the menu: it comes back with "Bar Chart" enabled.
    choice = ChartPane::BarChart;
    pane.DisplayPopupMenu({0, 0});
    pane.ForgetMenu();
    EXPECT_FALSE(pane.loaded());
    // Choosing nothing still builds the menu, so its fresh states can be read without a command
    // changing them.
    choice = 0;
    pane.DisplayPopupMenu({0, 0});
    EXPECT_TRUE(pane.menuAction(ChartPane::BarChart)->isEnabled());
    EXPECT_FALSE(pane.menuAction(ChartPane::LineChart)->isEnabled());
    ChartPane::SetMenuChooser({});
}

}  // namespace
