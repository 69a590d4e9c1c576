// The market ticker offscreen: the settings file's defaults, round trip and bad values, the cell
// texts of every display option, a tick's display fields, the drain of a notification, the
// layout of cells in rows, and a screenshot with thirty trades. ScripMaster is a recording feed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <deque>

#include "Fixtures.h"
#include "core/files/IniFile.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/modules/mdlMain.h"
#include "core/session/SessionState.h"
#include "market/TickerFeed.h"
#include "market/TickerSettings.h"
#include "market/frmTicker.h"
#include "pelk/testsupport/temp_root.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/TickerStrip.h"

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

namespace rec = pelk::records;
using market::TickerSettings;

struct Tick {
    rec::TickRec rec{};
    std::string id;
};

class RecordingFeed final : public market::TickFeed {
public:
    RecordingFeed() { previous_ = market::InstallFeed(this); }
    ~RecordingFeed() override { market::InstallFeed(previous_); }

    int32_t Pull(int32_t id, market::PulledTick& out, int32_t& status) override {
        pulls.push_back(id);
        if (queue.empty()) {
            status = -1;
            return 0;
        }
        const Tick& t = queue.front();
        std::memcpy(&out.rec, &t.rec, offsetof(rec::TickRec, UniqueSymbol));
        std::memcpy(out.symbol.data(), t.id.c_str(), t.id.size() + 1);
        queue.pop_front();
        status = static_cast<int32_t>(queue.size());
        statuses.push_back(status);
        return 0;
    }
    int32_t Snapshot(int32_t, const char* topic, void* data, int32_t length) override {
        const auto& r = *static_cast<rec::TickRequestRec*>(data);
        requests.push_back(QString::fromLatin1(topic) + " " +
                           QString::fromStdU16String(r.InstrumentList) + " " +
                           QString::fromStdU16String(r.Filter) + " " + QString::number(length));
        return 0;
    }
    void Log(const QString& line) override { log.push_back(line); }

    std::deque<Tick> queue;
    std::vector<int32_t> pulls, statuses;
    QStringList requests, log;

private:
    market::TickFeed* previous_ = nullptr;
};

class Ticker : public ::testing::Test {
protected:
    void SetUp() override {
        settings_.EnableAll();
        refdatatest::SetDisplayNames();
        mdlMain::InitEnum();
        generated_ = refdatatest::LoadGenerated(root_.path() / "data");
        session::Session().ConfigFolder = QString::fromStdString(root_.path().string()) + "/";
        session::Session().Edition = 1;
        session::Flags() = {};
        QFile::remove(market::ThemesPath());
    }
    void TearDown() override { forms::FormRegistry::DestroyAll(); }

    void Ini(const char* section, const char* key, const QString& value) {
        files::IniFile(market::ThemesPath())
            .write(QString::fromLatin1(section), QString::fromLatin1(key), value);
    }
    std::string Unique(size_t n) const {
        size_t seen = 0;
        for (const auto& i : generated_.universe.instruments) {
            if (i.segment == pelk::gen::Segment::NseEquity && seen++ == n) {
                return "2-" + std::to_string(i.token);
            }
        }
        return {};
    }
    frmTicker& Window() {
        auto& w = forms::FormRegistry::Get<frmTicker>();
        w.ensureLoaded();
        w.resize(900, w.height());
        w.Show();
        return w;
    }

    pelk::testing::TempRoot root_;
    refdatatest::FakeSettings settings_;
    refdatatest::Generated generated_;
    uitest::ScriptedPrompt prompt_;
    RecordingFeed feed_;
};

TEST_F(Ticker, SettingsDefaultsRoundTripAndBadValues) {
    const TickerSettings d = market::ReadTickerSettings(market::kTradeTicker, {.mode = true});
    EXPECT_EQ(d.rows, 1);
    EXPECT_EQ(d.option, 1);
    EXPECT_EQ(d.positive, QColor(0, 0, 255));
    EXPECT_EQ(d.negative, QColor(255, 0, 0));
    EXPECT_EQ(d.general, QColor(0, 0, 0));
    EXPECT_EQ(d.background, QColor(255, 255, 255));
    EXPECT_EQ(d.highlight, QColor(64, 0, 128));
    EXPECT_EQ(d.fontName, "MS Sans Serif");
    EXPECT_FLOAT_EQ(d.fontSize, 8.25F);
    EXPECT_FALSE(d.bold || d.italic || d.strikeOut || d.underline || d.rolling);
    EXPECT_EQ(d.arrows, 0);

    TickerSettings s;
    s.rows = 3;
    s.option = 2;
    s.positive = QColor(0, 128, 0);
    s.fontName = "Arial";
    s.fontSize = 10.8F;
    s.italic = true;
    s.arrows = 1;
    s.symbols = "|2-1001|2-1002";
    ASSERT_TRUE(market::WriteTickerSettings(market::kCustomiseTicker, s, true, false));
    EXPECT_EQ(files::IniFile(market::ThemesPath()).read("CustomiseTicker", "NPC"), "32768");
    EXPECT_EQ(files::IniFile(market::ThemesPath()).read("CustomiseTicker", "GFZ"), "10.8");
    EXPECT_EQ(files::IniFile(market::ThemesPath()).read("CustomiseTicker", "GFI"), "True");
    const TickerSettings back =
        market::ReadTickerSettings(market::kCustomiseTicker, {.symbols = true, .mode = true});
    EXPECT_EQ(back.rows, 3);
    EXPECT_EQ(back.positive, QColor(0, 128, 0));
    EXPECT_EQ(back.fontName, "Arial");
    EXPECT_FLOAT_EQ(back.fontSize, 10.8F);
    EXPECT_TRUE(back.italic);
    EXPECT_EQ(back.symbols, "|2-1001|2-1002");
    EXPECT_TRUE(back.rolling);

    Ini("TradeTicker", "GRO", "");
    Ini("TradeTicker", "DOP", "abc");
    QStringList unreadable;
    const TickerSettings bad = market::ReadTickerSettings(market::kTradeTicker, {}, &unreadable);
    EXPECT_EQ(bad.rows, 1);
    EXPECT_EQ(bad.option, 1);
    EXPECT_EQ(unreadable, QStringList{"DOP=abc"});

    for (const auto& [text, rolling] : std::vector<std::pair<const char*, bool>>{
             {"1", true}, {"1.5", true}, {"0", false}, {"-1", false}, {"abc", false}}) {
        Ini("TradeTicker", "TickerMode", text);
        EXPECT_EQ(market::ReadTickerSettings(market::kTradeTicker, {.mode = true}).rolling, rolling)
            << text;
    }
    Ini("CustomiseTicker", "USL", QString(30000, 'x'));
    EXPECT_EQ(
        market::ReadTickerSettings(market::kCustomiseTicker, {.symbols = true}).symbols.size(),
        24999);
}

TEST_F(Ticker, CellTextsOfEveryOption) {
    struct Case {
        int edition;
        int16_t option;
        const char* text;
    };
    const Case cases[] = {
        {4, 1, "ABC @ 123.45"},
        {4, 2, "ABC @ 123.45 {-1.50}"},
        {4, 3, "ABC 50 @ 123.45"},
        {4, 4, "ABC 50 @ 123.45 {-1.50}"},
        {4, 5, "09:15:30 ABC 50 @ 123.45 {-1.50}"},
        {4, 0, "ABC @ 123.45"},
        {1, 1, "09:15:30 ABC 50 @ 123.45 {-1.50}"},
        {1, 2, "09:15:30 ABC {-1.50}"},
        {1, 3, "ABC {-1.50}"},
        {1, 7, "09:15:30 ABC 50 @ 123.45 {-1.50}"},
    };
    for (const Case& c : cases) {
        session::Session().Edition = c.edition;
        EXPECT_EQ(market::CellStringBuilder(c.option, "09:15:30", "ABC", "50", "123.45", "-1.50"),
                  c.text)
            << c.edition << "/" << c.option;
    }
    session::Session().Edition = 4;
    EXPECT_EQ(
        market::RollingCellStringBuilder(4, "09:15:30", "ABC", "50", "123.45", "-1.50", false),
        "50 @ 123.45 {-1.50}");
    EXPECT_EQ(market::RollingCellStringBuilder(1, "", "ABC", "50", "123.45", "-1.50", false),
              " 123.45");
    session::Session().Edition = 1;
    EXPECT_EQ(market::CellStringBuilder(3, "", "ABC", "50", "1.00", "0.00"), "ABC {0.00}");
    EXPECT_EQ(market::CellStringBuilder(1, "", "ABC", "50", "1.00", "0.00"),
              " ABC 50 @ 1.00 {0.00}");
}

TEST_F(Ticker, DisplayFieldsOfATick) {
    rec::TickRec t{};
    t.TickTime = 91530;
    t.TickPrice = 1234500;
    t.TickQty = 75;
    t.NetChange = -15000;
    t.TickDirection = 2;
    const std::string id = Unique(0);
    market::DisplayFields f = market::MakeDisplayFields(t, QString::fromStdString(id));
    EXPECT_EQ(f.time, "09:15:30");
    EXPECT_EQ(f.price, "123.45");
    EXPECT_EQ(f.netChange, "-1.50");
    EXPECT_EQ(f.quantity, "75");
    EXPECT_EQ(f.direction, 2);
    EXPECT_FALSE(f.symbol.isEmpty());
    t.TickTime = 0;
    t.TickPrice = 5;
    f = market::MakeDisplayFields(t, "2-999999");
    EXPECT_EQ(f.time, "");
    EXPECT_EQ(f.price, "0.00");
    EXPECT_EQ(f.symbol, "");
}

TEST_F(Ticker, TheDrainTakesEveryTickOfItsOwnId) {
    frmTicker& w = Window();
    for (int i = 0; i < 3; ++i) {
        Tick t;
        t.rec.TickPrice = 1000000 + i * 500;
        t.rec.TickDirection = 1;
        t.id = i == 1 ? std::string(13, ' ') : Unique(static_cast<size_t>(i));
        feed_.queue.push_back(t);
    }
    // Another ticker's notification: two log lines, no pull.
    frmTicker::CallResponse(w.hWnd() + 1);
    EXPECT_TRUE(feed_.pulls.empty());
    EXPECT_EQ(feed_.log.size(), 3);  // the load line and the two lines

    frmTicker::CallResponse(w.hWnd());
    EXPECT_EQ(feed_.pulls.size(), 4u);
    EXPECT_EQ(feed_.statuses, (std::vector<int32_t>{2, 1, 0}));
    EXPECT_TRUE(feed_.log.contains("Normal Ticker Empty Symbol : "));
    EXPECT_EQ(w.strip().Cells().size(), 2u);
}

TEST_F(Ticker, CellsFillRowsAndWrap) {
    Ini("TradeTicker", "GRO", "2");
    Ini("TradeTicker", "GSA", "1");
    frmTicker& w = Window();
    ASSERT_EQ(w.RowCount(), 2);
    const int rowHeight =
        std::max(w.strip().MeasureArrow().height(), w.strip().MeasureText("<data>").height()) + 15;
    EXPECT_NEAR(w.widget()->height(), forms::Twips::toPx(rowHeight * 2), 2);

    const QString text = "12:00:00 SYMBOL 10 @ 100.00 {1.00}";
    w.PlaceCell(text, 2);
    const widgets::TickerCell first = w.strip().Cells().at(1);
    EXPECT_EQ(first.left, 0);
    EXPECT_EQ(first.top, 0);
    EXPECT_EQ(first.arrowTopOffset, 30);
    EXPECT_EQ(first.colour, QColor(255, 0, 0));
    int placed = 1;
    while (w.CurrentRow() == 1) {
        w.PlaceCell(text, 1);
        ++placed;
    }
    // The first cell that did not fit went to slot 1 of row 2.
    EXPECT_EQ(w.TickerMap(2, 1), 101);
    EXPECT_EQ(w.strip().Cells().at(101).left, 0);
    EXPECT_EQ(w.strip().Cells().at(101).top, first.height + 15);
    const int perRow = placed - 1;
    for (int i = 0; i < perRow; ++i) {
        w.PlaceCell(text, 0);
    }
    // Back on row 1, which was emptied first.
    EXPECT_EQ(w.CurrentRow(), 1);
    EXPECT_EQ(w.TickerMap(1, 2), 0);
    EXPECT_EQ(w.strip().Cells().at(1).arrowWidth, 150);
    EXPECT_TRUE(prompt_.messageTexts().isEmpty());
}

TEST_F(Ticker, AFullRowOfHundredCellsMovesOnWithoutABox) {
    frmTicker& w = Window();
    w.resize(100000, w.height());
    for (int i = 0; i < 101; ++i) {
        w.PlaceCell("A", 0);
    }
    EXPECT_EQ(w.TickerMap(1, 1), 1);
    EXPECT_EQ(w.TickerMap(1, 2), 0);
    EXPECT_EQ(w.strip().Cells().size(), 1u);
    EXPECT_TRUE(prompt_.messageTexts().isEmpty());
    EXPECT_EQ(feed_.log.filter("all 100 cells").size(), 1);
}

TEST_F(Ticker, MarketRequestAfterLogOn) {
    frmTicker& w = Window();
    market::RequestMarketTicks();
    EXPECT_EQ(feed_.requests, QStringList{"GETTICK ALL; ALL 16"});
    EXPECT_TRUE(
        feed_.log.contains("Normal Ticker Loaded in Startup : " + QString::number(w.hWnd())));
}

TEST_F(Ticker, Screenshot) {
    Ini("TradeTicker", "GRO", "2");
    Ini("TradeTicker", "GSA", "1");
    Ini("TradeTicker", "GFN", "Arial");
    frmTicker& w = Window();
    w.resize(1500, w.height());
    for (int i = 0; i < 30; ++i) {
        Tick t;
        t.rec.TickTime = 101500 + i;
        t.rec.TickPrice = 1500000 + i * 12500;
        t.rec.TickQty = 25 * (i % 7 + 1);
        t.rec.NetChange = (i % 3 - 1) * 7500;
        t.rec.TickDirection = i % 3 == 0 ? 2 : i % 3 == 1 ? 0 : 1;
        t.id = Unique(static_cast<size_t>(i));
        feed_.queue.push_back(t);
    }
    frmTicker::CallResponse(w.hWnd());
    EXPECT_GE(w.strip().Cells().size(), 8u);
    w.widget()->grab().save(QDir::current().absoluteFilePath("frmTicker.png"));
}

}  // namespace
