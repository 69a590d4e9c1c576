// IndexBoard through its exports and the real bus: panels by snapshot, the index files, the
// chart's base value and the alerts' index changes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/row_sink.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/registry.h"
#include "pelk/records/broadcast.h"
#include "pelk/records/instruments.h"
#include "pelk/records/queries.h"
#include "pelk/testsupport/log_capture.h"

namespace {

namespace rec = pelk::records;
using namespace pelk::orders::testing;

// A delivered row copied out of the record, texts included, so that a test can check it after the
// callback has returned. mktIndx and indxStat take Marker1 and Marker2.
struct Row {
    int32_t mktIndx;
    int32_t indxStat;
    int32_t value;
    int32_t time;
    std::string name;
    std::string turnover;
};
// Global because OnRow is a plain function with no fixture to reach; Start clears it, or rows of
// one test would count in the next.
RowSink<Row> gRows;

void OnRow(int32_t, void* data) {
    const auto* r = static_cast<const rec::IndexRowRec*>(data);
    gRows.Push({r->Marker1, r->Marker2, r->Value, r->Time, platform::NarrowLowBytes(r->IndexId),
                platform::NarrowLowBytes(r->Turnover)});
}

class IndexBoardTest : public ::testing::Test {
protected:
    // The stats directory is made in both cases, but only Start(true) names it in the registry.
    // The registry value and the recorded topics are set up before the board starts, so that
    // nothing it reads or publishes early is missed.
    void Start(bool withFolder) {
        gRows.Clear();
        stats_ = host_.root() / "stats";
        std::filesystem::create_directories(stats_);
        if (withFolder) {
            platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo",
                                        "File_Stats", stats_.string());
        }
        host_.bus().Record("INCHNG");
        host_.bus().Record("UIIDXGRPH");
        ASSERT_TRUE(host_.Start("IndexBoard", "InitialiseIndexBoard"));
    }

    // The record starts zeroed and strncpy stops one byte short, so the name ends in a NUL even
    // when it is cut.
    void Stats(const char* name, int32_t value, int32_t time, int32_t close = 0,
               int32_t prevClose = 0) {
        rec::IndexStatsRec s{};
        std::strncpy(s.Symbol, name, sizeof s.Symbol - 1);
        s.IndexValue = value;
        s.IndexTime = time;
        s.CloseIndex = close;
        s.PrevCloseIndex = prevClose;
        // Wider than 32 bits on purpose of the check: the first test expects all twelve digits
        // back as the turnover text.
        s.LastEightByteValue = 123456789012;
        host_.Publish("INDXSTAT", &s, sizeof s);
    }
    void Value(const char* name, int32_t value, int32_t time) {
        rec::IndexValueRec v{};
        std::strncpy(v.Symbol, name, sizeof v.Symbol - 1);
        v.IndexValue = value;
        v.IndexTime = time;
        host_.Publish("MKTINDX", &v, sizeof v);
    }
    // The request names SENSEX, yet the tests expect NIFTY rows from it as well: the text does not
    // filter what a panel gets.
    void Snapshot() {
        rec::IndexSnapRequestRec ask{0, 2, texts_("SENSEX")};
        host_.Snapshot("INDXSNAP", &ask, sizeof ask, &OnRow);
    }
    // A file that does not exist reads as an empty text, so the comparison fails instead of
    // throwing.
    std::string File(const std::string& name) const {
        std::ifstream in(stats_ / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<int32_t> Ints(const char* topic) {
        std::vector<int32_t> out;
        for (const auto& d : host_.bus().Received(topic)) {
            int32_t v = 0;
            std::memcpy(&v, d.data(), 4);
            out.push_back(v);
        }
        return out;
    }
    // The payload is the pointer itself, sizeof ref bytes, not the characters it points to.
    void Graph(const char* topic, const char* text) {
        char16_t* ref = texts_(text);
        host_.Publish(topic, &ref, sizeof ref);
    }

    OrderHost host_;
    Texts texts_;
    std::filesystem::path stats_;
};

// resize both pads and cuts: columns of 12, 19 and 19 characters plus the line feed make 51 bytes
// whatever the texts hold.
std::string Line(const std::string& name, const std::string& time, const std::string& value) {
    std::string line = name;
    line.resize(12, ' ');
    std::string t = time;
    t.resize(19, ' ');
    std::string v = value;
    v.resize(19, ' ');
    return line + t + v + "\n";
}

TEST_F(IndexBoardTest, PanelsGetEveryRecordOldestFirstAndFlagsOnlyOnce) {
    Start(true);
    Snapshot();
    Stats("NIFTY", 100, 91500123);
    ASSERT_EQ(gRows.WaitFor(1).size(), 1u);
    // The new-arrival mark is one for the board: each update is let through before the next.
    Stats("NIFTY", 101, 101500123);
    ASSERT_EQ(gRows.WaitFor(2).size(), 2u);
    Stats("NIFTY", 102, 101600000);
    ASSERT_EQ(gRows.WaitFor(3).size(), 3u);
    // The three live rows are taken out first; otherwise the wait below could be met by them and
    // not by the replay. The file check at the end also shows that a replay adds no lines.
    gRows.Take();
    Snapshot();  // a second request replays everything kept
    const auto rows = gRows.WaitFor(3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].value, 100);
    EXPECT_EQ(rows[2].value, 102);
    EXPECT_EQ(rows[0].indxStat, 0);  // delivered once already
    EXPECT_EQ(rows[0].name, "NIFTY");
    EXPECT_EQ(rows[0].turnover, "123456789012");
    // One line per update: a one-digit hour gets its zero, the rest are cut to six digits.
    EXPECT_EQ(File("NIFTY.CSV"), Line("NIFTY", "091500", "100") + Line("NIFTY", "101500", "101") +
                                     Line("NIFTY", "101600", "102"));
}

// A request too short to hold its text reference is refused with one line and registers no
// panel; the board keeps serving whole requests.
TEST_F(IndexBoardTest, AShortSnapshotRequestIsRefused) {
    Start(true);
    pelk::testing::LogCapture log;
    const rec::IndexSnapRequestRec whole{0, 2, texts_("SENSEX")};
    host_.Snapshot("INDXSNAP", &whole, 12, &OnRow);
    // Polls for at most 200 times 10 ms, about two seconds, and goes on as soon as the refusal is
    // logged.
    for (int i = 0; i < 200 && log.count(platform::LogLevel::Err, "is refused") == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(log.count(platform::LogLevel::Err, "snapshot request of 12 bytes is refused"), 1u);
    Stats("NIFTY", 100, 91500123);
    // The silence shows that the refused request left no panel behind; the whole request that
    // follows then gets this same update, which was kept meanwhile.
    EXPECT_TRUE(gRows.WaitFor(1, std::chrono::milliseconds(200)).empty());
    Snapshot();
    EXPECT_EQ(gRows.WaitFor(1).size(), 1u);
}

TEST_F(IndexBoardTest, LinesSkipEmptyUpdatesAndNamesAreMadeSafe) {
    Start(true);
    Stats("NIFTY", 7, 91500000);  // no panel yet: kept, no line
    Snapshot();
    ASSERT_EQ(gRows.WaitFor(1).size(), 1u);
    // The update came before any panel, so this is its first delivery and it still carries the
    // mark. Its line is written now too, as the NIFTY.CSV check shows.
    EXPECT_EQ(gRows.Rows()[0].indxStat, 1);
    Stats("SENSEX", 0, 93000000);  // no value: delivered, no line
    ASSERT_EQ(gRows.WaitFor(2).size(), 2u);
    Stats("SENSEX", 55, 123000);
    ASSERT_EQ(gRows.WaitFor(3).size(), 3u);
    Stats("A VERY LONG INDEX NAME", 9, 100000000);
    ASSERT_EQ(gRows.WaitFor(4).size(), 4u);
    Stats("../x", 3, 100000000);
    // The files are read right after this wait, so the test counts on a line being written before
    // its row reaches the sink.
    ASSERT_EQ(gRows.WaitFor(5).size(), 5u);
    EXPECT_EQ(File("NIFTY.CSV"), Line("NIFTY", "091500", "7"));
    EXPECT_EQ(File("SENSEX.CSV"), Line("SENSEX", "123000", "55"));
    // Only the name column is cut to 12 characters; the file name keeps the full index name.
    EXPECT_EQ(File("A VERY LONG INDEX NAME.CSV"), Line("A VERY LONG ", "100000", "9"));
    // Both dots and the slash become underscores in the file name, while the column shows the name
    // as it came.
    EXPECT_EQ(File("___x.CSV"), Line("../x", "100000", "3"));
    // Joined unchanged to the stats folder, the name would have led here, one level up.
    EXPECT_FALSE(std::filesystem::exists(host_.root() / "x.CSV"));
}

TEST_F(IndexBoardTest, WithoutAStatsFolderNothingIsWritten) {
    Start(false);
    Snapshot();
    Stats("NIFTY", 7, 91500000);
    // The row must still arrive without a folder, and waiting for it means the update has been
    // handled before the folder is examined.
    ASSERT_EQ(gRows.WaitFor(1).size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(stats_));
    EXPECT_FALSE(std::filesystem::exists(host_.root() / "NIFTY.CSV"));
}

TEST_F(IndexBoardTest, IndexValuesOfNiftyAndSensexReachTheAlerts) {
    Start(true);
    Value("NIFTY", 22000, 100000000);
    Value("SENSEX", 73000, 100000000);
    Value("BANKNIFTY", 48000, 100000000);
    Stats("NIFTY", 22001, 100000000);
    const auto changes = host_.bus().Received("INCHNG");
    // Four messages give two changes: BANKNIFTY is passed over, and so are NIFTY statistics, which
    // come on the other topic.
    ASSERT_EQ(changes.size(), 2u);
    rec::IndexChangeRec c{};
    std::memcpy(&c, changes[1].data(), sizeof c);
    EXPECT_EQ(c.IndexValue, 73000);
    EXPECT_EQ(c.One, 1);
    EXPECT_STREQ(c.IndexName, "SENSEX");
}

TEST_F(IndexBoardTest, TheOpenChartGetsItsBaseValueAfterEachNewLine) {
    Start(true);
    Graph("IGRPHREQ", "NIFTY");
    EXPECT_EQ(Ints("UIIDXGRPH"), std::vector<int32_t>{0});  // no statistics yet
    Snapshot();
    Stats("NIFTY", 100, 100000000, 95, 90);
    ASSERT_EQ(gRows.WaitFor(1).size(), 1u);
    // With both closes given, the chart gets the close of 95 and not the previous close of 90.
    EXPECT_EQ(Ints("UIIDXGRPH"), (std::vector<int32_t>{0, 95}));
    Stats("CNX IT", 100, 100000000, 0, 80);
    ASSERT_EQ(gRows.WaitFor(2).size(), 2u);
    Graph("IGRPHREQ", "CNX IT");
    EXPECT_EQ(Ints("UIIDXGRPH").back(), 80);  // another index: its previous close
    Graph("IGRPHEND", "Index Graph End");
    const size_t before = Ints("UIIDXGRPH").size();
    Stats("CNX IT", 101, 100100000, 0, 80);
    ASSERT_EQ(gRows.WaitFor(3).size(), 3u);
    EXPECT_EQ(Ints("UIIDXGRPH").size(), before);
    // Two lines of 51 bytes: closing the chart stops its base values, not the writing of the index
    // file.
    EXPECT_EQ(File("CNX IT.CSV").size(), 2 * 51u);
}

}  // namespace
