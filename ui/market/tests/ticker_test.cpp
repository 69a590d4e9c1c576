// The market ticker offscreen: the settings file's defaults, round trip and bad values, the cell
// texts of every display option, a tick's display fields, the drain of a notification, the
// layout of cells in rows, and a screenshot with thirty trades. ScripMaster is a recording feed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <cmath>
#include <deque>
#include <functional>

#include "Fixtures.h"
#include "core/err/HuntERR31.h"
#include "core/files/IniFile.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "depth/DepthServices.h"
#include "depth/frmStkQt.h"
#include "market/TickerFeed.h"
#include "market/TickerSettings.h"
#include "market/frmCustomiseTicker.h"
#include "market/frmIndex.h"
#include "market/frmRollingTicker.h"
#include "market/frmSensex.h"
#include "market/frmTicker.h"
#include "market/frmTickerSettings.h"
#include "pelk/testsupport/temp_root.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MarketCalls.h"
#include "shell/modules/mdlMainCodes.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/TickerStrip.h"
#include "widgets/grid/FlexGrid.h"
#include "widgets/style/Glyphs.h"

// GoogleTest finds this printer by argument-dependent lookup, so it stands in the global namespace
// beside QString and not in the unnamed one below. Failed comparisons then show the text and not
// raw bytes.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

namespace rec = pelk::records;
using market::TickerSettings;

// The id is kept as an owned string beside the record, so a queued tick does not depend on the
// life of the string it was made from. Pull hands the two over separately.
struct Tick {
    rec::TickRec rec{};
    std::string id;
};

// Takes the place of the installed feed for as long as it lives and keeps a record of what the
// tickers ask of it. Feeds nest, so they have to be destroyed in the reverse order of their
// creation.
class RecordingFeed final : public market::TickFeed {
public:
    RecordingFeed() { previous_ = market::InstallFeed(this); }
    ~RecordingFeed() override { market::InstallFeed(previous_); }

    // Hands out the oldest queued tick and reports in status how many remain. An empty queue gives
    // -1. The return value is 0 either way, so a caller must go by the status: four ticks give 3,
    // 2, 1, 0 and then -1.
    int32_t Pull(int32_t id, market::PulledTick& out, int32_t& status) override {
        // Noted before the queue is looked at, so the pull that finds nothing is counted too. The
        // statuses leave that one out, which makes five pulls but four statuses for four ticks.
        pulls.push_back(id);
        if (queue.empty()) {
            status = -1;
            return 0;
        }
        const Tick& t = queue.front();
        // The copy ends before UniqueSymbol, so that member of the caller's record is left as it
        // was; the id goes into out.symbol instead.
        std::memcpy(&out.rec, &t.rec, offsetof(rec::TickRec, UniqueSymbol));
        // The extra byte is the terminator. The id and its terminator have to fit in out.symbol.
        std::memcpy(out.symbol.data(), t.id.c_str(), t.id.size() + 1);
        // The reference t points into the queue, so the tick is removed only after both copies.
        queue.pop_front();
        status = static_cast<int32_t>(queue.size());
        statuses.push_back(status);
        return 0;
    }
    // Folds a request into one line of topic, instrument list, filter and length, such as "GETTICK
    // ALL; ALL 16". The semicolon is part of the list.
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

// Gives each test its own data folder, generated instruments and recording feed. Settings are
// written with Ini before a window is opened, and ticks are queued in feed_ before CallResponse is
// called.
class Ticker : public ::testing::Test {
protected:
    void SetUp() override {
        settings_.EnableAll();
        refdatatest::SetDisplayNames();
        mdlMain::InitEnum();
        generated_ = refdatatest::LoadGenerated(root_.path() / "data");
        // Points the configuration at the temporary folder, so the tests write no settings into a
        // real one.
        session::Session().ConfigFolder = QString::fromStdString(root_.path().string()) + "/";
        session::Session().Edition = 1;
        // The flags belong to the process, and an earlier test may have changed them.
        session::Flags() = {};
        // Without a themes file the windows start from the built-in defaults, which many of the
        // expected values rely on.
        QFile::remove(market::ThemesPath());
    }
    // The forms go while the recording feed and the scripted prompt still exist, because members
    // are destroyed after TearDown.
    void TearDown() override { forms::FormRegistry::DestroyAll(); }

    void Ini(const char* section, const char* key, const QString& value) {
        files::IniFile(market::ThemesPath())
            .write(QString::fromLatin1(section), QString::fromLatin1(key), value);
    }
    // Gives the id of the NSE equity at position n, counted from zero, as "2-" and its token. The
    // counter moves only on equities, since && skips the right side for other segments. Past the
    // last equity the result is empty.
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
        // A fixed width keeps the number of cells in a row independent of the width the window
        // docks at.
        w.resize(900, w.height());
        w.Show();
        return w;
    }

    // Members are destroyed from the last to the first, so the feed is taken out before the
    // prompt, the settings and the folder go.
    pelk::testing::TempRoot root_;
    refdatatest::FakeSettings settings_;
    refdatatest::Generated generated_;
    uitest::ScriptedPrompt prompt_;
    RecordingFeed feed_;
};

TEST_F(Ticker, SettingsDefaultsRoundTripAndBadValues) {
    // No file exists yet, so these are the defaults. The options name the extra keys to read: here
    // the ticker mode, and further down the symbol list.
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
    // A colour is stored as one number with red in the lowest byte and green in the next, so green
    // 128 becomes 128 * 256 = 32768.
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

    // An empty value counts as not given and falls back without a word; "abc" falls back too but
    // is reported, so just the second key is in the list.
    Ini("TradeTicker", "GRO", "");
    Ini("TradeTicker", "DOP", "abc");
    QStringList unreadable;
    const TickerSettings bad = market::ReadTickerSettings(market::kTradeTicker, {}, &unreadable);
    EXPECT_EQ(bad.rows, 1);
    EXPECT_EQ(bad.option, 1);
    EXPECT_EQ(unreadable, QStringList{"DOP=abc"});

    // The mode is rolling for any number above zero, so 1.5 counts as well. Zero, negative numbers
    // and text mean the normal ticker.
    for (const auto& [text, rolling] : std::vector<std::pair<const char*, bool>>{
             {"1", true}, {"1.5", true}, {"0", false}, {"-1", false}, {"abc", false}}) {
        Ini("TradeTicker", "TickerMode", text);
        EXPECT_EQ(market::ReadTickerSettings(market::kTradeTicker, {.mode = true}).rolling, rolling)
            << text;
    }
    // The list is cut at 24999 characters, and ids beyond that are lost.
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
    // The same option number means different texts in the two editions: 2 is symbol, price and net
    // change in edition 4, but time, symbol and net change in edition 1. A number outside the
    // range, such as 0 or 7, gives the text of option 1.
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
    // The rolling ticker draws the symbol on its own, so its text leaves it out. Option 1 also
    // drops the "@" and starts with a blank, which later parts the price from the symbol.
    EXPECT_EQ(
        market::RollingCellStringBuilder(4, "09:15:30", "ABC", "50", "123.45", "-1.50", false),
        "50 @ 123.45 {-1.50}");
    EXPECT_EQ(market::RollingCellStringBuilder(1, "", "ABC", "50", "123.45", "-1.50", false),
              " 123.45");
    session::Session().Edition = 1;
    EXPECT_EQ(market::CellStringBuilder(3, "", "ABC", "50", "1.00", "0.00"), "ABC {0.00}");
    // An empty time still leaves its blank in front, and a net change of zero is shown in its
    // braces.
    EXPECT_EQ(market::CellStringBuilder(1, "", "ABC", "50", "1.00", "0.00"),
              " ABC 50 @ 1.00 {0.00}");
}

TEST_F(Ticker, DisplayFieldsOfATick) {
    rec::TickRec t{};
    // The time is the digits of hhmmss as a number, so the leading zero is missing here and has to
    // be put back: 91530 is 09:15:30.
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
    // A time of zero means none and gives an empty text, not midnight. A price of 5 is 0.0005 and
    // shows as 0.00, and an id no table knows gives an empty symbol.
    t.TickTime = 0;
    t.TickPrice = 5;
    f = market::MakeDisplayFields(t, "2-999999");
    EXPECT_EQ(f.time, "");
    EXPECT_EQ(f.price, "0.00");
    EXPECT_EQ(f.symbol, "");
}

TEST_F(Ticker, TheDrainTakesEveryTickOfItsOwnId) {
    frmTicker& w = Window();
    // A blank id, and an id outside the user's segments (no symbol: a bare price is left out).
    for (int i = 0; i < 4; ++i) {
        // Ticks 0 and 2 are good, 1 has thirteen blanks for an id and 3 has an unknown one. The
        // bad ones sit between and after good ones, so a drain that gave up on a bad tick would
        // leave the queue partly full.
        Tick t;
        t.rec.TickPrice = 1000000 + i * 500;
        t.rec.TickDirection = 1;
        t.id = i == 1   ? std::string(13, ' ')
               : i == 3 ? std::string("2-999999")
                        : Unique(static_cast<size_t>(i));
        feed_.queue.push_back(t);
    }
    // Another ticker's notification: two log lines, no pull.
    frmTicker::CallResponse(w.hWnd() + 1);
    // Taking a tick here would rob the ticker that the notification was meant for.
    EXPECT_TRUE(feed_.pulls.empty());
    EXPECT_EQ(feed_.log.size(), 3);  // the load line and the two lines

    frmTicker::CallResponse(w.hWnd());
    // Four ticks and the closing pull that gets -1. The drain goes by that status and not by a
    // count given beforehand.
    EXPECT_EQ(feed_.pulls.size(), 5u);
    EXPECT_EQ(feed_.statuses, (std::vector<int32_t>{3, 2, 1, 0}));
    EXPECT_TRUE(feed_.log.contains("Normal Ticker Empty Symbol : "));
    EXPECT_TRUE(feed_.log.contains("Ticker Unknown Symbol : 2-999999"));
    // The two good ticks became cells; the other two were taken from the queue and only logged.
    EXPECT_EQ(w.strip().Cells().size(), 2u);
    for (const auto& [key, cell] : w.strip().Cells()) {
        EXPECT_FALSE(cell.text.startsWith(" @")) << cell.text.toStdString();
    }
}

TEST_F(Ticker, CellsFillRowsAndWrap) {
    // Two rows and arrows switched on. Both keys have to be in the file before the window loads.
    Ini("TradeTicker", "GRO", "2");
    Ini("TradeTicker", "GSA", "1");
    frmTicker& w = Window();
    ASSERT_EQ(w.RowCount(), 2);
    // A row is as high as the taller of arrow and text, plus 15 twips. The window height is
    // compared in pixels, with 2 allowed for rounding.
    const int rowHeight =
        std::max(w.strip().MeasureArrow().height(), w.strip().MeasureText("<data>").height()) + 15;
    EXPECT_NEAR(w.widget()->height(), forms::Twips::toPx(rowHeight * 2), 2);

    const QString text = "12:00:00 SYMBOL 10 @ 100.00 {1.00}";
    w.PlaceCell(text, 2);
    // Taken as a copy, because row 1 is emptied later in the test while these values are still
    // needed.
    const widgets::TickerCell first = w.strip().Cells().at(1);
    EXPECT_EQ(first.left, 0);
    EXPECT_EQ(first.top, 0);
    EXPECT_EQ(first.arrowTopOffset, 30);
    EXPECT_EQ(first.colour, QColor(255, 0, 0));
    int placed = 1;
    // Ends with the first cell that moved to row 2, so placed counts one cell more than row 1
    // holds.
    while (w.CurrentRow() == 1) {
        w.PlaceCell(text, 1);
        ++placed;
    }
    // The first cell that did not fit went to slot 1 of row 2.
    EXPECT_EQ(w.TickerMap(2, 1), 101);
    // Row 1 numbers its cells from 1 and row 2 from 101, which keeps the keys of the two rows
    // apart.
    EXPECT_EQ(w.strip().Cells().at(101).left, 0);
    EXPECT_EQ(w.strip().Cells().at(101).top, first.height + 15);
    const int perRow = placed - 1;
    // Row 2 already holds one cell, so perRow - 1 of these fill it and the last one no longer
    // fits. With 5 in a row, 4 go into row 2 and the fifth returns to row 1.
    for (int i = 0; i < perRow; ++i) {
        w.PlaceCell(text, 0);
    }
    // Back on row 1, which was emptied first.
    EXPECT_EQ(w.CurrentRow(), 1);
    // Slot 2 is empty again although row 1 was full, so the row was emptied before its new first
    // cell went in.
    EXPECT_EQ(w.TickerMap(1, 2), 0);
    // The cell was placed with direction 0 and still keeps an arrow width of 150.
    EXPECT_EQ(w.strip().Cells().at(1).arrowWidth, 150);
    EXPECT_TRUE(prompt_.messageTexts().isEmpty());
}

TEST_F(Ticker, LoadedHiddenItFillsItsDockedWidth) {
    // Without a main window the ticker docks 14000 twips wide; its first row spans all of it
    // before the window is ever shown or resized.
    auto& w = forms::FormRegistry::Get<frmTicker>();
    w.ensureLoaded();
    EXPECT_EQ(w.StripWidth(), 14000);
    EXPECT_EQ(w.widget()->width(), forms::Twips::toPx(14000));
    const QString text = "12:00:00 SYMBOL 10 @ 100.00 {1.00}";
    // The room a cell takes is the arrow, the text and 150 twips.
    const int cell = w.strip().MeasureArrow().width() + w.strip().MeasureText(text).width() + 150;
    // One cell fewer than the width could hold, so rounding cannot push the last one into another
    // row. With a cell of 3000 twips, 14000 / 3000 gives 4 and the test places 3.
    const int fit = 14000 / cell - 1;
    ASSERT_GE(fit, 3);
    for (int i = 0; i < fit; ++i) {
        w.PlaceCell(text, 1);
    }
    EXPECT_EQ(w.CurrentRow(), 1);
    EXPECT_EQ(w.TickerMap(1, fit), fit);
    // The last cell starts beyond a third of the width, which a row laid out for a much narrower
    // window could not reach.
    EXPECT_GT(w.strip().Cells().at(fit).left, 14000 / 3);
}

TEST_F(Ticker, AFullRowOfHundredCellsMovesOnWithoutABox) {
    frmTicker& w = Window();
    // Wide enough that the width never ends the row, so the limit of 100 slots does.
    w.resize(100000, w.height());
    // The first hundred fill the slots. There is one row by default, so the last cell starts that
    // row again and is the only one left.
    for (int i = 0; i < 101; ++i) {
        w.PlaceCell("A", 0);
    }
    EXPECT_EQ(w.TickerMap(1, 1), 1);
    EXPECT_EQ(w.TickerMap(1, 2), 0);
    EXPECT_EQ(w.strip().Cells().size(), 1u);
    EXPECT_TRUE(prompt_.messageTexts().isEmpty());
    // The full row is reported by one log line and not by a message box, which would stop the
    // ticker until somebody answered it.
    EXPECT_EQ(feed_.log.filter("all 100 cells").size(), 1);
}

TEST_F(Ticker, MarketRequestAfterLogOn) {
    frmTicker& w = Window();
    market::RequestMarketTicks();
    // The market ticker asks for every instrument and has no list of its own, unlike the customise
    // ticker.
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
        // Counting up from 101500 stays within one minute for thirty ticks, so each time is valid.
        t.rec.TickTime = 101500 + i;
        t.rec.TickPrice = 1500000 + i * 12500;
        t.rec.TickQty = 25 * (i % 7 + 1);
        t.rec.NetChange = (i % 3 - 1) * 7500;
        t.rec.TickDirection = i % 3 == 0 ? 2 : i % 3 == 1 ? 0 : 1;
        t.id = Unique(static_cast<size_t>(i));
        feed_.queue.push_back(t);
    }
    frmTicker::CallResponse(w.hWnd());
    // Fewer than thirty is fine: a row that fills up again drops its earlier cells.
    EXPECT_GE(w.strip().Cells().size(), 8u);
    // The picture is left in the working directory for a person to look at; it is not compared
    // with anything.
    w.widget()->grab().save(QDir::current().absoluteFilePath("frmTicker.png"));
}

// Thirty trades of the instruments 0..29, rising, unchanged and falling in turn.
std::deque<Tick> ThirtyTicks(const std::function<std::string(size_t)>& unique) {
    std::deque<Tick> ticks;
    for (int i = 0; i < 30; ++i) {
        Tick t;
        t.rec.TickTime = 101500 + i;
        t.rec.TickPrice = 1500000 + i * 12500;
        t.rec.TickQty = 25 * (i % 7 + 1);
        t.rec.NetChange = (i % 3 - 1) * 7500;
        // The direction agrees with the sign of the net change: the first tick has -0.75 and
        // direction 2, the second 0.00 and direction 0, the third 0.75 and direction 1, and so on.
        t.rec.TickDirection = i % 3 == 0 ? 2 : i % 3 == 1 ? 0 : 1;
        // The caller chooses the ids, so a test can mix in a blank one or repeat a few
        // instruments.
        t.id = unique(static_cast<size_t>(i));
        ticks.push_back(t);
    }
    return ticks;
}

TEST_F(Ticker, CustomiseTickerAsksOnlyForItsListAndIsNeverCreatedByATick) {
    // No list: empty rows, no request, no load line.
    auto& empty = forms::FormRegistry::Get<frmCustomiseTicker>();
    empty.Show();
    EXPECT_EQ(empty.RowCount(), 1);
    EXPECT_TRUE(feed_.requests.isEmpty());
    EXPECT_TRUE(feed_.log.filter("CustomiseTicker Ticker Loaded").isEmpty());
    empty.unloadForm();
    forms::FormRegistry::DestroyAll();

    // Closed: a notification does not bring it back.
    frmCustomiseTicker::CallResponse(12345);
    EXPECT_EQ(forms::FormRegistry::FindByName("frmCustomiseTicker"), nullptr);

    // Each id is led by a bar, the first one too. This is the form in which the list is both
    // stored and sent.
    const QString list = QString::fromStdString("|" + Unique(0) + "|" + Unique(1));
    Ini("CustomiseTicker", "USL", list);
    Ini("CustomiseTicker", "GRO", "2");
    auto& w = forms::FormRegistry::Get<frmCustomiseTicker>();
    w.ensureLoaded();
    w.resize(1500, w.height());
    w.Show();
    EXPECT_EQ(feed_.requests, QStringList{"GETTICK " + list + "; ALL 16"});
    EXPECT_TRUE(feed_.log.contains("CustomiseTicker Ticker Loaded : " + QString::number(w.hWnd())));
    EXPECT_FALSE(session::Flags().CustomiseTickerClosed);
    EXPECT_EQ(w.RowCount(), 2);

    // The ids alternate between the two instruments of the list, as the ticker would get trades of
    // those alone.
    feed_.queue = ThirtyTicks([this](size_t i) { return Unique(i % 2); });
    // Clears the lines of the load, so the counts and positions below belong to the drain.
    feed_.log.clear();
    frmCustomiseTicker::CallResponse(w.hWnd());
    EXPECT_TRUE(feed_.queue.empty());
    // Every pull logs its id (the last, empty one too) and every tick shown its dump.
    EXPECT_EQ(feed_.log.filter("Tick Symbol in CallResponse-------->").size(), 31);
    EXPECT_EQ(feed_.log.filter("Dump For CustomizeTicker Starts").size(), 30);
    const qsizetype dump = feed_.log.indexOf("Dump For CustomizeTicker Starts");
    // The lines after this one are read by position, so the start has to be found first. A dump
    // runs over eight lines, from its start line to the end line at dump + 7.
    ASSERT_GE(dump, 0);
    EXPECT_TRUE(feed_.log[dump + 2].startsWith("Last Updated Time ->"));
    EXPECT_EQ(feed_.log[dump + 7], "Dump For CustomizeTicker Ends");
    EXPECT_GE(w.strip().Cells().size(), 8u);
    EXPECT_EQ(w.strip().Cells().at(1).left, 0);
    w.widget()->grab().save(QDir::current().absoluteFilePath("frmCustomiseTicker.png"));
}

// Adds a rolling window of known width to the ticker fixture. No timer is waited for: the tests
// move the strip themselves with ScrollStep or FinishScroll.
class RollingTicker : public Ticker {
protected:
    frmRollingTicker& Rolling(int width = 900) {
        auto& w = forms::FormRegistry::Get<frmRollingTicker>();
        w.ensureLoaded();
        w.resize(width, w.height());
        w.Show();
        return w;
    }
};

TEST_F(RollingTicker, FirstCellSlidesInThenEachCellScrollsTheStripByItsWidth) {
    frmRollingTicker& w = Rolling();
    const int strip = w.StripWidthPx();
    EXPECT_TRUE(w.strip().Cells().empty());
    EXPECT_FALSE(w.Started());

    w.TickerMaker(" 123.45", 1, "ABC");
    ASSERT_TRUE(w.Scrolling());
    // The strip was empty, so the end of its content is the width of the first cell.
    const int first = w.ContentEnd();
    EXPECT_EQ(w.Offset(), -strip);  // just beyond the right edge
    // The first cell comes in by a fortieth of its width a step, but at least one pixel. A cell of
    // 80 pixels moves 2 at a time and is in after about 40 steps.
    EXPECT_EQ(w.Step(), std::max(1, static_cast<int>(std::nearbyint(first / 40.0))));
    // A tick during the scroll waits its turn.
    w.TickerMaker(" 99.00", 2, "XYZ");
    EXPECT_EQ(w.QueuedCells(), 1);
    EXPECT_EQ(w.strip().Cells().size(), 1u);
    int steps = 0;
    // The second cell leaves the queue once the first has come in, so this loop measures the first
    // scroll. The margin of 3 below takes up the rounding of the step.
    while (w.QueuedCells() == 1) {
        w.ScrollStep();
        ++steps;
    }
    EXPECT_NEAR(steps, 41, 3);
    // Second cell: the strip moves left by its width, one pixel a step, flush right at the end.
    EXPECT_EQ(w.Step(), 1);
    // The content grew by exactly the second cell, so the difference is its width.
    const int second = w.ContentEnd() - first;
    steps = 0;
    while (w.Scrolling()) {
        w.ScrollStep();
        ++steps;
    }
    EXPECT_EQ(steps, second);
    // The offset is the end of the content less the width of the strip. On a strip of 900 pixels,
    // cells of 80 and 70 take it from -900 to -820 and then to -750.
    EXPECT_EQ(w.Offset(), w.ContentEnd() - strip);
    EXPECT_EQ(w.strip().Cells().at(2).text, "XYZ 99.00");
    // The symbol at the top edge, the cell text a sixth of the height below it.
    EXPECT_EQ(w.strip().Cells().at(2).symbolLength, 3);
    EXPECT_EQ(w.strip().Cells().at(2).textTopOffset, w.strip().Cells().at(2).height / 6);
    EXPECT_EQ(w.strip().Cells().at(2).colour, QColor(255, 0, 0));

    // A narrow cell still moves: the step is at least one pixel.
    w.InitialiseTickerMap();
    // The reset also clears the started state, so the next cell slides in as a first cell again.
    EXPECT_FALSE(w.Started());
    EXPECT_TRUE(w.strip().Cells().empty());
    w.TickerMaker("", 0, "A");
    EXPECT_GE(w.Step(), 1);
    w.FinishScroll();
    EXPECT_EQ(w.Offset(), w.ContentEnd() - strip);
}

TEST_F(RollingTicker, ABurstIsQueuedBoundedAndTheDropsCounted) {
    frmRollingTicker& w = Rolling();
    // One cell scrolls at once, the queue takes kQueueLimit, and the remaining 50 of the 51 extra
    // cells each push one out.
    for (int i = 0; i < frmRollingTicker::kQueueLimit + 51; ++i) {
        w.TickerMaker(" 1.00", 0, "S" + QString::number(i));
    }
    EXPECT_EQ(w.QueuedCells(), frmRollingTicker::kQueueLimit);
    EXPECT_EQ(w.DroppedCells(), 50);
    // Runs the strip through the whole queue without waiting. The number of dropped ticks is
    // logged as one line, not as one line for each tick.
    w.FinishScroll();
    EXPECT_EQ(w.QueuedCells(), 0);
    EXPECT_TRUE(
        feed_.log.contains("Rolling Ticker : 50 ticks dropped while the strip was scrolling"));
    // The oldest gave way: the last cell is the newest tick, the cells that left are gone.
    EXPECT_EQ(w.strip().Cells().rbegin()->second.text,
              "S" + QString::number(frmRollingTicker::kQueueLimit + 50) + " 1.00");
    // Cells that scrolled out of view are removed, so the strip does not grow with the number of
    // ticks.
    EXPECT_LT(w.strip().Cells().size(), 60u);
    EXPECT_TRUE(prompt_.messageTexts().isEmpty());
}

TEST_F(RollingTicker, CellLooksAndTheDrain) {
    struct Case {
        const char* arrows;
        int16_t direction;
        style::Glyph glyph;
        QColor colour;
        bool blank;
    };
    // An unknown direction such as 7 has no colour of its own and keeps the blue of the tick
    // before it. With arrows on it also blanks the text; with arrows off the text stays.
    const Case cases[] = {
        {"1", 1, style::Glyph::ArrowUp, QColor(0, 0, 255), false},
        {"1", 2, style::Glyph::ArrowDown, QColor(255, 0, 0), false},
        {"1", 0, style::Glyph::None, QColor(0, 0, 0), false},
        {"1", 7, style::Glyph::None, QColor(0, 0, 255), true},
        {"0", 1, style::Glyph::None, QColor(0, 0, 255), false},
        {"0", 7, style::Glyph::None, QColor(0, 0, 255), false},  // keeps the last colour
    };
    for (const Case& c : cases) {
        Ini("TradeTicker", "GSA", c.arrows);
        frmRollingTicker& w = Rolling();
        // The window is the same one in every round, so this clears the cells of the round before
        // and starts it again under the arrow setting just written.
        w.InitialiseTickerMap();
        // A rising tick goes first, so the colour that an unknown direction keeps is known to be
        // blue.
        w.TickerMaker(" 5.00", 1, "P");
        w.TickerMaker(" 5.00", c.direction, "Q");
        w.FinishScroll();
        const widgets::TickerCell& cell = w.strip().Cells().rbegin()->second;
        EXPECT_EQ(cell.arrow, c.glyph) << c.arrows << "/" << c.direction;
        EXPECT_EQ(cell.colour, c.colour) << c.arrows << "/" << c.direction;
        EXPECT_EQ(cell.text.isEmpty(), c.blank) << c.arrows << "/" << c.direction;
        // A blank cell still takes up width on the strip.
        EXPECT_GT(cell.dataWidth, 0);
    }

    frmRollingTicker& w = Rolling();
    feed_.queue =
        ThirtyTicks([this](size_t i) { return i == 3 ? std::string(13, ' ') : Unique(i); });
    frmRollingTicker::CallResponse(w.hWnd() + 1);
    // The notification carried another window's handle, so the queue has to be untouched.
    EXPECT_EQ(feed_.queue.size(), 30u);
    frmRollingTicker::CallResponse(w.hWnd());
    EXPECT_TRUE(feed_.queue.empty());
    EXPECT_TRUE(feed_.log.contains("Rolling Ticker Empty Symbol : "));
    EXPECT_EQ(w.QueuedCells(), 28);  // one scrolling, one without a symbol
}

TEST_F(RollingTicker, Screenshot) {
    Ini("TradeTicker", "GSA", "1");
    Ini("TradeTicker", "GFN", "Arial");
    Ini("TradeTicker", "DOP", "1");
    frmRollingTicker& w = Rolling(1500);
    feed_.queue = ThirtyTicks([this](size_t i) { return Unique(i); });
    frmRollingTicker::CallResponse(w.hWnd());
    w.FinishScroll();
    // One cell scrolls and 29 wait, which stays within the queue's limit, so the picture is made
    // from the whole set.
    EXPECT_EQ(w.DroppedCells(), 0);
    w.widget()->grab().save(QDir::current().absoluteFilePath("frmRollingTicker.png"));
}

// Opens the settings dialog for one of its modes and reads back what it stored.
class Settings : public Ticker {
protected:
    frmTickerSettings& Open(const QString& mode) {
        auto& w = forms::FormRegistry::Get<frmTickerSettings>();
        // The mode is set before the load, so the dialog already knows which section and controls
        // it serves when it fills itself.
        w.setCallerForm(mode);
        w.ensureLoaded();
        w.Show();
        return w;
    }
    QString Read(const char* section, const char* key) {
        return files::IniFile(market::ThemesPath()).read(section, key);
    }
    // Collects the first n ids of the boards NR and SP in table order. The walk covers the whole
    // table, and the size check stops the adding. There can be fewer than n, so a caller that
    // indexes the result should check its size.
    std::vector<std::string> RixIds(size_t n) const {
        std::vector<std::string> ids;
        const auto& t = mdlLineReader::RixVeyEquityMaster();
        t.ForEachFilled([&](int r) {
            const QString board = t.Text(r, refdata::EquityCol::BoardCode);
            if (ids.size() < n && (board == "NR" || board == "SP")) {
                ids.push_back(t.Text(r, refdata::EquityCol::UniqueId).toStdString());
            }
        });
        return ids;
    }
};

TEST_F(Settings, EachModeShowsItsControls) {
    session::Session().Edition = 4;
    struct Case {
        const char* mode;
        const char* tickerMode;
        const char* caption;
        bool typeShown;
        bool rowsEnabled;
        bool symbolsEnabled;
        bool okEnabled;
        int options;
    };
    const Case cases[] = {
        {"TradeTicker", "0", "Market Ticker Settings", true, true, false, true, 5},
        {"RollingTradeTicker", "1", "Rolling Market Ticker Settings", true, false, false, true, 5},
        {"CustomiseTicker", "0", "Customize Ticker Settings", false, false, true, true, 5},
        {"NormalOrderBook", "0", "Add Symbol", false, false, true, false, 5},
    };
    std::vector<std::pair<int, int>> listHeights;
    for (const Case& c : cases) {
        Ini("TradeTicker", "TickerMode", c.tickerMode);
        // The running flag and the stored mode are set alike, so the dialog does not meet two
        // answers about the ticker in use.
        session::Flags().TickerMode = QString(c.tickerMode).toInt();
        frmTickerSettings& w = Open(c.mode);
        SCOPED_TRACE(c.mode);
        // In the depth-tab mode the list is filled by a separate call, which the depth window's
        // menu makes in the program.
        if (QString(c.mode) == "NormalOrderBook") {
            w.fnListAllSymbols();
            EXPECT_GT(w.fxgSymbols().Rows(), 0);
        }
        EXPECT_EQ(w.Caption(), c.caption);
        // The frame and the button are found by object name, so these names have to match the ones
        // the dialog gives them.
        EXPECT_EQ(w.widget()->findChild<QWidget*>("frTickerType")->isVisible(), c.typeShown);
        EXPECT_EQ(w.cboGridRows().isEnabled(), c.rowsEnabled);
        EXPECT_EQ(w.fxgSymbols().isEnabled(), c.symbolsEnabled);
        EXPECT_EQ(w.widget()->findChild<QWidget*>("cmdOk")->isEnabled(), c.okEnabled);
        EXPECT_EQ(w.cboSymbolOption().ListCount(), c.options);
        EXPECT_EQ(w.lblSelectedSymbols().text(), "Selected Symbols: (0)");
        EXPECT_EQ(w.cboGridRows().Text(), "1");
        // Kept for the comparison after the loop, because the window is destroyed before the next
        // mode opens.
        listHeights.push_back({w.fxgSymbols().height(), w.fxgSelectedSymbols().height()});
        w.widget()->grab().save(
            QDir::current().absoluteFilePath(QString("frmTickerSettings_%1.png").arg(c.mode)));
        w.unloadForm();
        forms::FormRegistry::DestroyAll();
    }
    // Without "Select All" and the frame's buttons both lists are 480 twips taller than in the
    // depth-tab mode, which keeps them at their design height.
    const double grown = listHeights.back().first * (5040.0 + 480.0) / 5040.0;
    // Stops before the last entry, which is the measure itself. Heights and cases were added in
    // the same order, so the index names the right mode.
    for (size_t i = 0; i + 1 < listHeights.size(); ++i) {
        EXPECT_NEAR(listHeights[i].first, grown, 2.0) << cases[i].mode;
        EXPECT_NEAR(listHeights[i].second, grown, 2.0) << cases[i].mode;
    }
    EXPECT_TRUE(prompt_.messageTexts().isEmpty());
}

// The depth window's menu reaches the chooser through the market's calls: "Add Symbol" shows
// it modal in its depth-tab mode with every instrument listed, whatever mode it had before,
// and the menu's pop only re-sets a chooser that is loaded.
TEST_F(Settings, DepthTabCallsShowTheChooserForTheTabs) {
    session::Session().Edition = 4;
    uitest::ScriptedPrompt prompt;
    // The chooser starts loaded in another mode, so the change to the depth-tab mode can be seen.
    Open("TradeTicker");
    modules::Market().SetTickerChooserForDepthTabs();
    EXPECT_EQ(forms::FormRegistry::Get<frmTickerSettings>().CallerForm(), "NormalOrderBook");
    forms::FormRegistry::Get<frmTickerSettings>().unloadForm();
    auto& idle = forms::FormRegistry::Get<frmTickerSettings>();
    idle.setCallerForm("TradeTicker");
    modules::Market().SetTickerChooserForDepthTabs();
    // The form exists but is not loaded, and the call leaves its mode alone.
    EXPECT_EQ(idle.CallerForm(), "TradeTicker");
    // Starts at -1, so the test fails if the chooser is never shown.
    int listed = -1;
    QString caption;
    // Runs while the chooser is up, which is the time to read its list and caption. Hiding it ends
    // the modal show and lets ChooseDepthTabSymbols return.
    prompt.onModal([&](forms::FormBase& shown) {
        auto& chooser = dynamic_cast<frmTickerSettings&>(shown);
        listed = chooser.fxgSymbols().Rows();
        caption = chooser.Caption();
        shown.Hide();
    });
    modules::Market().ChooseDepthTabSymbols();
    EXPECT_EQ(caption, "Add Symbol");
    EXPECT_GT(listed, 0);
    forms::FormRegistry::Get<frmTickerSettings>().unloadForm();
}

TEST_F(Settings, PreviewAndBadStoredValues) {
    frmTickerSettings& w = Open("TradeTicker");
    // The list counts from 0 and the options from 1, so this is option 2: in edition 1 the time,
    // the symbol and the net change.
    w.cboSymbolOption().setListIndex(1);
    EXPECT_EQ(w.lblSymbolOption().text(),
              "<timestamp> <symbol> {<net change>}\r\n\r\n09:09:09 SYMBNAME {-999.99}");
    w.unloadForm();
    forms::FormRegistry::DestroyAll();

    // An option the list does not hold is reported; a value that is no number too.
    Ini("TradeTicker", "DOP", "4");
    Ini("TradeTicker", "GFZ", "big");
    frmTickerSettings& bad = Open("TradeTicker");
    // Edition 1 has no fourth option, so nothing is selected; the unreadable font size falls back
    // to 8.25 without stopping the load.
    EXPECT_EQ(bad.cboSymbolOption().ListIndex(), -1);
    EXPECT_FLOAT_EQ(bad.Settings().fontSize, 8.25F);
    EXPECT_TRUE(err::ReportText().contains("frmTickerSettings.ShowIniData"));
    bad.unloadForm();
    forms::FormRegistry::DestroyAll();
    // The option is now one the list holds, while the font size is still "big", so the report
    // looked for is the one about that value.
    Ini("TradeTicker", "DOP", "2");
    Open("TradeTicker");
    EXPECT_TRUE(err::ReportText().contains("frmTickerSettings.ReadIniFile::3,big"));
}

TEST_F(Settings, OkWritesAndAppliesCancelWritesNothing) {
    frmTickerSettings& c = Open("TradeTicker");
    c.cmdCancel_Click();
    // No file existed before, so finding none shows that Cancel did not even store the defaults.
    EXPECT_FALSE(QFile::exists(market::ThemesPath()));
    forms::FormRegistry::DestroyAll();

    // A font above 24 points is refused and the dialog asked again; a colour picked is kept.
    frmTicker& ticker = Window();
    frmTickerSettings& w = Open("TradeTicker");
    // The answers are used in order: the dialog first gives 26 points, which is refused with a
    // message, and then 12, which is taken.
    prompt_.answerFont(QFont("Arial", 26));
    prompt_.answerFont(QFont("Arial", 12));
    w.cmdShowFontDlg_Click();
    EXPECT_EQ(w.Settings().fontSize, 12.0F);
    EXPECT_TRUE(prompt_.messageTexts().contains("Please select font size not greater than 24pt."));
    prompt_.answerColour(QColor(0, 128, 0));
    w.cmdColor_Click(0);
    // No value stands for a cancelled colour dialog, and the negative colour stays red.
    prompt_.answerColour(std::nullopt);
    w.cmdColor_Click(1);
    EXPECT_EQ(w.swatch(0).palette().color(QPalette::Window), QColor(0, 128, 0));
    EXPECT_EQ(w.Settings().negative, QColor(255, 0, 0));

    // Rolling chosen, Yes: the file says rolling with one row and the rolling ticker runs.
    w.optRolling().click();
    EXPECT_FALSE(w.cboGridRows().isEnabled());
    // The answer has to wait in the prompt before OK is clicked, because the question comes up
    // during that click.
    prompt_.answerMessage(prompt::vbYes);
    // Noted now, because the normal ticker may be gone after OK and the reference must not be used
    // then.
    const int32_t oldHandle = ticker.hWnd();
    frmIndex& index = forms::FormRegistry::Get<frmIndex>();
    // Both index windows are loaded beforehand, so they start with the old colour and the change
    // has to reach open windows.
    index.ensureLoaded();
    frmSensex& panel = forms::FormRegistry::Get<frmSensex>();
    panel.ensureLoaded();
    EXPECT_EQ(index.lUp(), QColor(0, 0, 255));
    w.cmdOk_Click();
    // The index windows' arrows take the new up colour.
    EXPECT_EQ(index.lUp(), QColor(0, 128, 0));
    // Reads one pixel inside the arrow's picture, which shows that the picture was drawn again in
    // the new colour.
    EXPECT_EQ(panel.picNetchange(2).pixmap().toImage().pixelColor(10, 10), QColor(0, 128, 0));
    EXPECT_EQ(Read("TradeTicker", "TickerMode"), "1");
    EXPECT_EQ(Read("TradeTicker", "GRO"), "1");
    EXPECT_EQ(Read("TradeTicker", "NPC"), "32768");
    EXPECT_EQ(Read("TradeTicker", "GFZ"), "12");
    auto* rolling =
        dynamic_cast<frmRollingTicker*>(forms::FormRegistry::FindByName("frmRollingTicker"));
    ASSERT_NE(rolling, nullptr) << err::ReportText().toStdString();
    EXPECT_TRUE(rolling->isLoaded()) << prompt_.messageTexts().join("|").toStdString();
    EXPECT_TRUE(
        feed_.log.contains("Rolling Ticker Configured : " + QString::number(rolling->hWnd())));
    EXPECT_TRUE(feed_.requests.contains("GETTICK ALL; ALL 16"));
    // Either no normal ticker is loaded any more, or the one found is a different window from the
    // old one.
    EXPECT_FALSE(forms::FormRegistry::IsFormLoaded("frmTicker") &&
                 forms::FormRegistry::FindByName("frmTicker")->hWnd() == oldHandle);
    EXPECT_EQ(rolling->settings().fontSize, 12.0F);
}

TEST_F(Settings, SymbolListsMarksAndTheStoredSelection) {
    const std::vector<std::string> ids = RixIds(3);
    ASSERT_EQ(ids.size(), 3u);
    // One id is real and one is in no table, to show that an unknown one is not dropped on the way
    // through the dialog.
    const QString stored = QString::fromStdString("|" + ids[0] + "|NO-SUCH");
    Ini("CustomiseTicker", "USL", stored);
    frmTickerSettings& w = Open("CustomiseTicker");
    grid::FlexGrid& sel = w.fxgSelectedSymbols();
    ASSERT_EQ(sel.Rows(), 2);
    EXPECT_EQ(sel.TextMatrix(1, 1), "");  // an unknown id keeps its row with a blank symbol
    // The joined list equals the stored one, bars included, so opening and saving keeps unknown
    // ids.
    EXPECT_EQ(w.JoinSelectedSymbols(), stored);
    EXPECT_EQ(w.lblSelectedSymbols().text(), "Selected Symbols: (2)");

    // Typing lists by prefix without regard to case; leading blanks go.
    const QString symbol = frmTickerSettings::GetRixSymbol(QString::fromStdString(ids[1]));
    w.txtSymbol_Change("  " + symbol.left(2).toLower());
    EXPECT_EQ(w.txtSymbol().text(), symbol.left(2).toLower());
    grid::FlexGrid& search = w.fxgSymbols();
    ASSERT_GT(search.Rows(), 0);
    for (int r = 0; r < search.Rows(); ++r) {
        EXPECT_TRUE(search.TextMatrix(r, 1).startsWith(symbol.left(2), Qt::CaseInsensitive));
        // Column 0 holds a Wingdings character: 0xA8 is the empty box and 0xFE, used in the last
        // test, the ticked one. Column 1 is the name and column 2 the id.
        EXPECT_EQ(search.TextMatrix(r, 0), QString(QChar(0xA8)));
    }
    EXPECT_EQ(style::GlyphFor("Wingdings", QString(QChar(0xA8))), style::Glyph::EmptyBox);

    // Everything listed, ticked and added: the one already chosen is a duplicate, one message.
    w.txtSymbol_Change("");
    const int listed = search.Rows();
    w.cmdAddAllSymbols_Click();
    // Two rows were there and one of the listed ids was among them, so 10 listed symbols would
    // make 2 + 10 - 1 = 11 rows.
    EXPECT_EQ(sel.Rows(), 2 + listed - 1);
    EXPECT_EQ(prompt_.messageTexts().filter("Symbols(s) already exists!").size(), 1);
    // The last visible row went, so the box was emptied and the full list came back.
    EXPECT_EQ(search.Rows(), listed);

    // Remove the ticked rows: the others stay in their order.
    search.setRow(0);
    sel.setRow(0);
    // ToggleMark works on the grid's current row, so setRow has to come before it.
    w.ToggleMark(sel);
    sel.setRow(1);
    w.ToggleMark(sel);
    // The second toggle takes the tick off row 1 again, which leaves rows 0 and 2 ticked.
    w.ToggleMark(sel);
    sel.setRow(2);
    w.ToggleMark(sel);
    // Row 3 is the first row after the ticked ones; with two rows gone above it, it should end up
    // at row 1.
    const QString third = sel.TextMatrix(3, 2);
    w.RemoveTickedSymbols();
    EXPECT_EQ(sel.Rows(), 2 + listed - 1 - 2);
    EXPECT_EQ(sel.TextMatrix(0, 2), "NO-SUCH");
    EXPECT_EQ(sel.TextMatrix(1, 2), third);

    // OK stores the list.
    prompt_.answerMessage(prompt::vbNo);
    w.cmdOk_Click();
    // The selection is stored in the order of the list, with a bar before each id.
    EXPECT_TRUE(Read("CustomiseTicker", "USL").startsWith("|NO-SUCH|" + third));
    w.cmdRemoveAllSymbols_Click();
}

// The customise ticker gets the trades of the user's own markets: it offers their equities, the
// Rix ones only to a user with a Rix market.
TEST_F(Settings, TheCustomiseTickerOffersTheInstrumentsOfTheUsersOwnMarkets) {
    // Builds the expected ids straight from a master table in its own order. For the Rix table
    // only the boards NR and SP count.
    const auto idsOf = [](const refdata::EquityTable& t, bool rixBoards) {
        QStringList ids;
        t.ForEachFilled([&](int r) {
            const QString board = t.Text(r, refdata::EquityCol::BoardCode);
            if (!rixBoards || board == "NR" || board == "SP") {
                ids << t.Text(r, refdata::EquityCol::UniqueId);
            }
        });
        return ids;
    };
    const QStringList nse = idsOf(mdlLineReader::NseEquityMaster(), false);
    const QStringList bse = idsOf(mdlLineReader::BseEquityMaster(), false);
    const QStringList rix = idsOf(mdlLineReader::RixVeyEquityMaster(), true);
    ASSERT_FALSE(nse.isEmpty());
    ASSERT_FALSE(bse.isEmpty());
    ASSERT_FALSE(rix.isEmpty());
    // Types a letter and removes it again, so the search really changes and the full list is built
    // anew before its ids are read.
    const auto listed = [](frmTickerSettings& w) {
        w.txtSymbol_Change(QStringLiteral("x"));
        w.txtSymbol_Change(QString());
        QStringList ids;
        for (int r = 0; r < w.fxgSymbols().Rows(); ++r) {
            ids << w.fxgSymbols().TextMatrix(r, 2);
        }
        return ids;
    };

    // A dealer of NSE and BSE, as DEALER01: their equities, each named with its series and
    // exchange, and no Rix instrument.
    settings_.Only({refdata::Market::NseEquity, refdata::Market::NseFo, refdata::Market::Bse});
    Ini("CustomiseTicker", "USL", "|" + nse.front());
    {
        frmTickerSettings& w = Open("CustomiseTicker");
        // The NSE equities come first and the BSE ones after them, both in table order, so row
        // nse.size() is the first BSE one.
        EXPECT_EQ(listed(w), nse + bse);
        const QString symbol = mdlLineReader::GetSymbolByUniqueID(nse.front());
        EXPECT_EQ(w.fxgSymbols().TextMatrix(0, 1), symbol + " (EQ) NSE");
        EXPECT_TRUE(w.fxgSymbols().TextMatrix(nse.size(), 1).endsWith(") BSE"));
        // The stored choice shows by the same name.
        EXPECT_EQ(w.fxgSelectedSymbols().TextMatrix(0, 1), symbol + " (EQ) NSE");
        // Enter in the search box takes the keyboard to the list; it does not press OK.
        QWidget* window = w.container();
        // A widget gets the keyboard focus only in an active window, and activation can take a
        // moment, so the test waits for it before pressing the key.
        window->activateWindow();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(uitest::WaitFor([&] { return QApplication::activeWindow() == window; }));
        w.txtSymbol().setFocus();
        QTest::keyClick(&w.txtSymbol(), Qt::Key_Return);
        // OK would have closed the dialog, so its still being visible shows that Enter did not
        // reach the button.
        EXPECT_TRUE(w.Visible());
        EXPECT_TRUE(w.fxgSymbols().hasFocus());
        EXPECT_TRUE(prompt_.messageTexts().isEmpty())
            << prompt_.messageTexts().join('|').toStdString();
        // Unloads the dialog so that the next Open fills it again for the changed markets.
        w.unloadForm();
    }
    // A Rix dealer: the Rix normal and spot boards, by symbol, as before.
    settings_.Only({refdata::Market::RixFirst});
    frmTickerSettings& w = Open("CustomiseTicker");
    EXPECT_EQ(listed(w), rix);
    EXPECT_EQ(w.fxgSymbols().TextMatrix(0, 1), frmTickerSettings::GetRixSymbol(rix.front()));
}

// A depth window's feed that answers nothing.
class SilentDepthFeed final : public depth::DepthFeed {
public:
    // Like the recording feed, it keeps the feed it replaces and puts it back in its destructor.
    SilentDepthFeed() { previous_ = depth::InstallFeed(this); }
    ~SilentDepthFeed() override { depth::InstallFeed(previous_); }
    int32_t Pull(int32_t, depth::PulledDepth&, int32_t& status) override {
        // Reports an empty queue, so a depth window that pulls has nothing to show and stops.
        status = -1;
        return 0;
    }
    int32_t Snapshot(int32_t, const char*, void*, int32_t) override { return 0; }
    int32_t Send(int32_t, const char*, const void*, int32_t) override { return 0; }

private:
    depth::DepthFeed* previous_ = nullptr;
};

TEST_F(Settings, AddSymbolPreTicksTabsAndStopsAtAHundred) {
    SilentDepthFeed depthFeed;
    QString board = "NR";
    frmStkQt* depth = frmStkQt::GETSYMBOLCODE("FIRST", "9-1", 0, "NSE", "EQ", "EQUITY", board);
    ASSERT_NE(depth, nullptr);
    frmStkQt::MakeCurrent(depth->slot());
    const std::vector<std::string> ids = RixIds(3);
    const QString already = frmTickerSettings::GetRixSymbol(QString::fromStdString(ids[0]));
    // Set around the tabs made here and put back afterwards, because the flag is shared by the
    // depth windows and would stay on.
    frmStkQt::BulkTabAdd() = true;
    depth->GenerateTab(already, "NR");
    frmStkQt::BulkTabAdd() = false;
    const QTabBar& tabs = depth->tabStkQt();
    const int before = tabs.count();

    struct Case {
        int tabs;
        int extraTicks;
        bool added;
    };
    // The tab already there counts as ticked.
    const Case cases[] = {{98, 1, true}, {99, 1, false}, {100, 0, false}};
    // Grows only when an update succeeds, because a symbol added as a tab is ticked in advance the
    // next time the dialog lists it.
    int tabbed = 1;  // listed symbols that are tabs: pre-ticked
    // The cases build on each other's tabs. By the counts the message names, they are 98 tabs with
    // 2 selected, 99 with 3 and 100 with 2: a sum of 100 is accepted and 102 is refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tabs);
        frmStkQt::BulkTabAdd() = true;
        // Fills up with invented names that are not in the list, so they raise the number of tabs
        // but not the number of ticked rows.
        for (int i = tabs.count(); i < c.tabs; ++i) {
            depth->GenerateTab("T" + QString::number(i), "NR");
        }
        frmStkQt::BulkTabAdd() = false;
        ASSERT_EQ(tabs.count(), c.tabs);
        frmTickerSettings& w = Open("NormalOrderBook");
        w.fnListAllSymbols();
        grid::FlexGrid& search = w.fxgSymbols();
        int preTicked = 0;
        for (int r = 0; r < search.Rows(); ++r) {
            preTicked += search.TextMatrix(r, 0) == QString(QChar(0xFE));
        }
        EXPECT_EQ(preTicked, tabbed);
        // Ticks the first rows that are not ticked yet, as many as the case asks for; a tick on a
        // marked row would take its mark away.
        for (int r = 0, n = 0; r < search.Rows() && n < c.extraTicks; ++r) {
            if (search.TextMatrix(r, 0) != QString(QChar(0xFE))) {
                search.setRow(r);
                w.ToggleMark(search);
                ++n;
            }
        }
        // The prompt keeps the messages of earlier cases, so the count before the update shows
        // whether a new one came.
        const size_t boxes = prompt_.messageTexts().size();
        w.cmdUpdateSymbols_Click();
        if (c.added) {
            EXPECT_EQ(tabs.count(), c.tabs + c.extraTicks);
            EXPECT_EQ(prompt_.messageTexts().size(), boxes);
            tabbed += c.extraTicks;
        } else {
            EXPECT_EQ(tabs.count(), c.tabs);
            EXPECT_EQ(prompt_.messageTexts().last(),
                      QString("Maximum of 100 Symbols can be Added.\r\n\r\nYou have added: %1 "
                              "symbols\r\nYou have selected: %2 symbols")
                          .arg(c.tabs)
                          .arg(tabbed + c.extraTicks));
            // After a refusal the dialog stays open with its ticks, and the test has to close it.
            w.cmdCancel_Click();
        }
        forms::FormBase* settings = forms::FormRegistry::FindByName("frmTickerSettings");
        // The form may still be registered after the update or the cancel. Unloading it makes the
        // next case build its ticks from the tabs as they are then.
        if (settings != nullptr) {
            settings->unloadForm();
        }
    }
    EXPECT_GE(before, 2);
    // Clears the depth windows' shared state while the silent feed is still installed; the feed
    // goes at the end of this function, before TearDown.
    frmStkQt::ResetForTests();
}

}  // namespace
