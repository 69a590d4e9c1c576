// What the program says of its own downloads through the dealer's day: the day's download asked
// again after a failed one, download answers the server sends unasked, the masters download from
// the File menu with masters that fail, and settings files whose lines end CR CR LF.

#include <QFile>

#include <cstdio>
#include <filesystem>

#include "DealersDay.h"
#include "core/err/HuntERR31.h"
#include "core/files/IniFile.h"
#include "core/session/SessionState.h"
#include "pelk/testsupport/log_capture.h"
#include "workspace/WorkSpaceFiles.h"

namespace {

using namespace dealersday;
namespace fs = std::filesystem;

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    char two[3];
    for (const uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02X", b);
        text += two;
    }
    return text;
}

QByteArray ReadBytes(const fs::path& file) {
    QFile f(QString::fromStdString(file.string()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const fs::path& file, const QByteArray& bytes) {
    QFile f(QString::fromStdString(file.string()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file;
    f.write(bytes);
}

qsizetype Count(const QString& all, const char* text) {
    return all.count(QLatin1String(text));
}

class Downloads : public DealersDay {
protected:
    fs::path Data() const { return road_.root() / "Corvane" / "Pelk" / "Data"; }
    // The month and day the session's master files are named with.
    std::string Day() {
        char day[8];
        std::snprintf(day, sizeof day, "%04d", road_.sim().Date() % 10000);
        return day;
    }
    // A Masters Download whose equity master the server sends `how` ("empty", "truncated"):
    // the closing box names it as not downloaded; the server has the good file again after.
    void FailTheEquityMaster(const std::string& how) {
        const std::string equity = "INSE" + Day() + ".zip";
        ASSERT_EQ(road_.sim().Command("set web /master/" + equity + " " + how), "ok");
        prompt_.onModal({});
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniDownload"))));
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                return prompt_.messageTexts().join('\n').contains(
                    QString::fromStdString("Not downloaded: " + equity));
            },
            kAnswerMs))
            << prompt_.messageTexts().join('|').toStdString();
        ASSERT_EQ(road_.sim().Command("set web /master/" + equity + " file"), "ok");
    }
    // The local trade book away from the watch: every trade of the day, once the count settles.
    void ExpectTheWholeTradeBook() {
        const int trades = static_cast<int>(orders_->TradesOfDay().size());
        ASSERT_GT(trades, 0);
        AwayFromTheWatch();
        hands::Key(Qt::Key_E, Qt::ControlModifier);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQTradeBook"); }, kAnswerMs));
        auto* grid = Control<grid::DataGrid>("frmEQTradeBook", "grdThis");
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(
            uitest::WaitFor([&] { return grid->table().recordCount() == trades; }, kAnswerMs))
            << grid->table().recordCount() << " of " << trades;
    }
};

// The day's first blocks come bad after a session that downloaded the whole day: the dealer
// asks for each again, and each is asked from the start of this session's book, which comes
// whole before it is reported complete.
TEST_F(Downloads, ADownloadAskedAgainAfterABadBlockBringsTheWholeBook) {
    LogOff();
    ASSERT_EQ(road_.sim().Command("inject badblock download orders"), "ok");
    ASSERT_EQ(road_.sim().Command("inject badblock download trades"), "ok");
    const qsizetype completed = Count(AllTold(), "Trade Download Completed");
    prompt_.answerMessage(prompt::vbYes);
    prompt_.answerMessage(prompt::vbYes);
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
    LogOn();
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return Count(AllTold(), "Trade Download Completed") > completed; }, kAnswerMs))
        << AllTold().toStdString();
    EXPECT_TRUE(Told("Trade Download Incomplete: the trade book may lack trades"));
    EXPECT_TRUE(Told("Order Download Incomplete: the order book may lack orders"));
    EXPECT_EQ(Count(prompt_.messageTexts().join('\n'), "Ask for the download again?"), 2);
    ExpectTheWholeTradeBook();
}

// Mid-session the server sends download answers nobody asked for, well formed or not: each is
// dropped with one journal line; no box, no request, and the books stay as they are.
TEST_F(Downloads, DownloadAnswersNobodyAskedForRaiseNothing) {
    ASSERT_TRUE(uitest::WaitFor([&] { return Told("Subscribe Request"); }, kAnswerMs));
    const pelk::testing::LogCapture log;
    const size_t boxes = prompt_.calls().size();
    const std::vector<std::string> requests = {"ORBDLDRQ", "TRDDLDRQ", "CTODDWNQ", "ALTDLDRQ",
                                               "PRNEWDRQ"};
    std::vector<size_t> asked;
    for (const std::string& code : requests) {
        asked.push_back(road_.sim().RequestCount(code));
    }
    std::vector<uint8_t> noise(60);
    uint32_t x = 114;
    for (uint8_t& b : noise) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    const std::vector<std::string> replies = {"send ORBDLDRP body=" + Hex(noise),
                                              "send TRDDLDRP body=" + Hex(noise),
                                              "send CTODDWNP body=" + Hex(noise),
                                              "send ALTDLDRP body=" + Hex(noise),
                                              "send ORBDLDRP rc=7",
                                              "send TRDDLDRP",
                                              "send ALTDLDRP rc=3"};
    for (const std::string& reply : replies) {
        ASSERT_EQ(road_.sim().Command(reply), "ok") << reply.substr(0, 20);
    }
    const auto dropped = [&] {
        return log.count(platform::LogLevel::Warn, "arrived while no request waits for it");
    };
    EXPECT_TRUE(uitest::WaitFor([&] { return dropped() == replies.size(); }, kAnswerMs))
        << dropped();
    uitest::ProcessEventsFor(300);
    EXPECT_EQ(prompt_.calls().size(), boxes) << prompt_.messageTexts().join('|').toStdString();
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(road_.sim().RequestCount(requests[i]), asked[i]) << requests[i];
    }
    ExpectTheWholeTradeBook();
}

// Masters Download with two instrument masters and the sector file failing: the closing box says
// so and names them, and the data folder keeps their last good copies. At the next log-on an
// empty settlor file answer leaves the settlor file as it was.
TEST_F(Downloads, AMastersDownloadNamesTheMastersThatFailedAndKeepsTheirLastGoodFiles) {
    const std::string day = Day();
    const std::string equity = "INSE" + day;
    const std::string derivative = "INSF" + day;
    const std::string sector = "SECT" + day + ".dat";
    const std::string settlor = "SETL" + day + ".dat";
    const std::vector<std::string> kept = {equity + ".dat", derivative + ".dat", sector, settlor};
    std::vector<QByteArray> before;
    for (const std::string& file : kept) {
        before.push_back(ReadBytes(Data() / file));
        ASSERT_FALSE(before.back().isEmpty()) << file;
    }
    ASSERT_EQ(road_.sim().Command("set web /master/" + equity + ".zip truncated"), "ok");
    ASSERT_EQ(road_.sim().Command("set web /master/" + derivative + ".zip empty"), "ok");
    ASSERT_EQ(road_.sim().Command("set web /master/" + sector + " empty"), "ok");

    prompt_.onModal({});
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniDownload"))));
    const QString expected =
        QString::fromStdString("Master file Down error\n\nNot downloaded: " + sector + ", " +
                               equity + ".zip, " + derivative + ".zip");
    ASSERT_TRUE(
        uitest::WaitFor([&] { return prompt_.messageTexts().contains(expected); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_FALSE(Told("Master file is successfully downloaded"));
    for (const auto& call : prompt_.calls()) {
        if (call.text == expected) {
            EXPECT_EQ(call.icon, prompt::Icon::Critical);
            EXPECT_EQ(call.title, "Pelk");
        }
    }
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(ReadBytes(Data() / kept[i]), before[i]) << kept[i];
    }

    for (const std::string& file : {equity + ".zip", derivative + ".zip", sector}) {
        ASSERT_EQ(road_.sim().Command("set web /master/" + file + " file"), "ok");
    }
    // The settlor file comes from the dealer's own folder of the server.
    std::string settlorPath;
    for (const auto& request : road_.sim().web().Requests()) {
        if (request.path.ends_with("/" + settlor)) {
            settlorPath = request.path;
        }
    }
    ASSERT_FALSE(settlorPath.empty());
    ASSERT_EQ(road_.sim().Command("set web " + settlorPath + " empty"), "ok");
    const size_t fetched = road_.sim().web().RequestCount(settlorPath);
    LogOffAndOn();
    EXPECT_GT(road_.sim().web().RequestCount(settlorPath), fetched);
    EXPECT_EQ(ReadBytes(Data() / settlor), before[3]);
    ExpectMenusUsable();
}

// An equity master that comes broken at a log-on ends the program with its box, the log-on
// window going with every other: the log-on is over then, and the hands that waited for it
// read nothing of the window that is gone.
TEST_F(Downloads, AnEquityMasterBrokenAtTheLogOnEndsTheProgramWithItsBox) {
    ASSERT_NO_FATAL_FAILURE(LogOff());
    const std::string equity = "INSE" + Day() + ".zip";
    for (const auto& f : fs::directory_iterator(Data())) {
        if (f.path().filename().string().starts_with("INSE")) {
            fs::remove(f.path());
        }
    }
    ASSERT_EQ(road_.sim().Command("set web /master/" + equity + " truncated"), "ok");
    prompt_.onModal({});
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
    std::string why;
    EXPECT_FALSE(
        road_.LogOn(QStringLiteral("RIXDLR01"), QString::fromStdString(road_.password()), &why));
    EXPECT_TRUE(prompt_.messageTexts().contains(
        QStringLiteral("Equity Dat file corrupted. Please restart the Application")))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_NE(why.find("(closed)"), std::string::npos) << why;
    EXPECT_GT(road_.ended(), 0);
}

// A Masters Download whose equity master fails switches BSE and NSE equity off for the session:
// F2 and F3 on a watch row of either are refused with the segments' message, no error report,
// while a row of another market still opens its ticket. The next log-on has them again.
TEST_F(Downloads, AfterTheEquityMasterFailedTheWatchRefusesEquityOrdersAndOpensTheRest) {
    ASSERT_TRUE(uitest::WaitFor([&] { return Watch().grdMW().RowCount() > 2; }, kAnswerMs));
    // The first row of each: NSE equity, BSE equity, and a market the failure leaves on.
    int nse = 0;
    int bse = 0;
    int other = 0;
    for (int row = 1; row < Watch().grdMW().RowCount(); ++row) {
        const auto field = [&](const char* name) {
            return Watch().grdMW().IndexByValue(row, QString::fromLatin1(name)).trimmed();
        };
        const QString market = field("Exchange");
        if (field("InSymbol").isEmpty() || field("InSymbol").contains(QLatin1String("-IPO"))) {
            continue;
        }
        int& slot = market == QLatin1String("NSE")   ? nse
                    : market == QLatin1String("BSE") ? bse
                                                     : other;
        if (slot == 0) {
            slot = row;
        }
    }
    ASSERT_TRUE(nse > 0 && bse > 0 && other > 0) << nse << " " << bse << " " << other;
    ASSERT_NO_FATAL_FAILURE(FailTheEquityMaster("truncated"));

    const QString report = err::ReportText();
    for (const int row : {nse, bse}) {
        for (const bool buy : {true, false}) {
            ASSERT_NO_FATAL_FAILURE(ClickWatchRow(row));
            const QString market = WatchField("Exchange");
            SCOPED_TRACE(market.toStdString() + (buy ? " F2" : " F3"));
            const qsizetype before = prompt_.messageTexts().size();
            hands::Key(buy ? Qt::Key_F2 : Qt::Key_F3);
            EXPECT_TRUE(uitest::WaitFor(
                [&] {
                    return prompt_.messageTexts().mid(before).contains(
                        market + QStringLiteral(
                                     " is not among your segments: no order can be placed on it."));
                },
                kAnswerMs))
                << prompt_.messageTexts().mid(before).join('|').toStdString();
            EXPECT_FALSE(Showing("frmEQOrderEntry"));
            EXPECT_FALSE(Showing("frmShowError"));
            EXPECT_EQ(err::ReportText(), report) << "an error was reported";
        }
    }
    // The trades graph of such a row, by its key and by its menu item, opens without the row, as
    // it does away from the watch.
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Ctrl+M" : "the menu item");
        ASSERT_NO_FATAL_FAILURE(ClickWatchRow(nse));
        const QString symbol = WatchField("Symbol");
        if (byKey) {
            hands::Key(Qt::Key_M, Qt::ControlModifier);
        } else {
            ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniPriceGraph"))));
        }
        EXPECT_TRUE(uitest::WaitFor([] { return Showing("frmPriceGraph"); }, kAnswerMs));
        EXPECT_FALSE(Text("frmPriceGraph", "txtSymbol").contains(symbol))
            << Text("frmPriceGraph", "txtSymbol").toStdString();
        EXPECT_FALSE(Showing("frmShowError"));
        EXPECT_EQ(err::ReportText(), report) << "an error was reported";
        hands::KeyTo(Control("frmPriceGraph", "txtSymbol"), Qt::Key_Escape);
        EXPECT_TRUE(uitest::WaitFor([] { return !Showing("frmPriceGraph"); }, kAnswerMs));
    }
    ASSERT_NO_FATAL_FAILURE(OpenTicketFromWatch(other, true));
    EXPECT_EQ(err::ReportText(), report) << "an error was reported";
    CloseTicket();

    ASSERT_NO_FATAL_FAILURE(LogOffAndOn());
    ASSERT_TRUE(uitest::WaitFor([&] { return Watch().grdMW().RowCount() > nse; }, kAnswerMs));
    ASSERT_NO_FATAL_FAILURE(OpenTicketFromWatch(nse, true));
    EXPECT_EQ(Control<forms::VbComboBox>("frmEQOrderEntry", "cmbexcode")->Text(),
              QStringLiteral("NSE"));
    CloseTicket();
    EXPECT_EQ(err::ReportText(), report) << "an error was reported";
    ExpectMenusUsable();
}

// After a Masters Download whose equity master failed, Modify of a resting NSE equity order in
// the book is refused with the segments' message: no error report, no ticket in modify state,
// the main menus still usable.
TEST_F(Downloads, AfterTheEquityMasterFailedModifyInTheBookIsRefusedWithNothingLeftHalfDone) {
    ASSERT_TRUE(uitest::WaitFor([&] { return Watch().grdMW().RowCount() > 2; }, kAnswerMs));
    int nse = 0;
    for (int row = 1; row < Watch().grdMW().RowCount() && nse == 0; ++row) {
        const auto field = [&](const char* name) {
            return Watch().grdMW().IndexByValue(row, QString::fromLatin1(name)).trimmed();
        };
        if (field("Exchange") == QLatin1String("NSE") && !field("InSymbol").isEmpty() &&
            !field("InSymbol").contains(QLatin1String("-IPO"))) {
            nse = row;
        }
    }
    ASSERT_GT(nse, 0);
    const DayOrderRecord placed = PlaceRestingBuy(nse, 5);
    ASSERT_FALSE(placed.orderNo.empty());

    ASSERT_NO_FATAL_FAILURE(FailTheEquityMaster("empty"));

    const QString report = err::ReportText();
    OpenBookAt(placed);
    const qsizetype before = prompt_.messageTexts().size();
    ClickBookButton("cmdmodify");
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            return prompt_.messageTexts().mid(before).contains(
                QStringLiteral("NSE is not among your segments: no order can be placed on it."));
        },
        kAnswerMs))
        << prompt_.messageTexts().mid(before).join('|').toStdString();
    EXPECT_FALSE(Showing("frmEQOrderEntry"));
    EXPECT_FALSE(Showing("frmShowError"));
    EXPECT_EQ(err::ReportText(), report) << "an error was reported";
    EXPECT_TRUE(Control<QPushButton>("frmEQOrdBook", "cmdmodify")->isEnabled());
    ExpectMenusUsable();
}

// The settings files and the workspace with every line ending CR CR LF, as a copy through
// another system can leave them: the log-on raises no error, the watch gets its instruments and
// its theme, the index strip its indices and the workspace its windows.
TEST_F(Downloads, SettingsFilesWithDoubledCarriageReturnsReadAsTheProgramsOwn) {
    ASSERT_TRUE(uitest::WaitFor([this] { return Watch().grdMW().RowCount() > 1; }, kAnswerMs));
    const int rows = Watch().grdMW().RowCount();
    LogOff();
    const QString workspaceFile =
        workspace::OwnWorkSpaceFilePath(session::WorkSpace().CurrentWorkSpace);
    std::vector<fs::path> files = {fs::path(workspaceFile.toStdString())};
    for (const char* name : {"MW.INI", "themes.ini", "OEDflts.cfg"}) {
        files.push_back(road_.Config() / name);
    }
    for (const fs::path& file : files) {
        QByteArray bytes = ReadBytes(file);
        ASSERT_FALSE(bytes.isEmpty()) << file;
        bytes.replace("\r\n", "\n");
        bytes.replace("\n", "\r\r\n");
        WriteBytes(file, bytes);
    }
    const qsizetype boxes = prompt_.messageTexts().size();
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
    LogOn();
    ASSERT_TRUE(uitest::WaitFor([&] { return Told("Subscribe Request"); }, kAnswerMs));
    uitest::ProcessEventsFor(300);
    for (const QString& text : prompt_.messageTexts().mid(boxes)) {
        EXPECT_FALSE(text.contains(QLatin1String("Type mismatch"))) << text.toStdString();
    }
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMW"); }, kAnswerMs));
    EXPECT_TRUE(uitest::WaitFor([&] { return Watch().grdMW().RowCount() == rows; }, kAnswerMs))
        << Watch().grdMW().RowCount() << " rows of " << rows;
    EXPECT_TRUE(Watch().Caption().contains(QLatin1String("[Pelk CLASSIC]")))
        << Watch().Caption().toStdString();
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmSensex"); }, kAnswerMs));
    const auto feed = pelk::sim::BroadcastFeedOf(road_.sim());
    ASSERT_NE(feed, nullptr);
    ASSERT_TRUE(feed->SendIndex("SENSEX", 7234512));
    ASSERT_TRUE(feed->SendIndex("NIFTY", 2161055));
    for (const auto& [label, text] : {std::pair{"lblNifty_0", "SENSEX [ 72,345.12  "},
                                      std::pair{"lblNifty_1", "NIFTY [ 21,610.55  "}}) {
        auto* shown = Control<QLabel>("frmSensex", label);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(uitest::WaitFor([&] { return shown->text().startsWith(QLatin1String(text)); },
                                    kAnswerMs))
            << shown->text().toStdString();
    }
    ExpectMenusUsable();
}

// A hand-edited themes.ini with colours no 32-bit value holds, in the watch's theme, the book
// row colours and the ticker arrows: the log-on shows no error report; each value is passed
// over with a journal line and the default is used.
TEST_F(Downloads, ThemeColoursOutOfRangeArePassedOverWithAJournalLine) {
    ASSERT_TRUE(uitest::WaitFor([this] { return Watch().grdMW().RowCount() > 1; }, kAnswerMs));
    LogOff();
    {
        files::IniFile themes(QString::fromStdString((road_.Config() / "themes.ini").string()));
        ASSERT_FALSE(themes.keys(QStringLiteral("Pelk CLASSIC")).isEmpty());
        for (const char* key : {"GHBC", "GBC", "UTC", "HFS", "GFS", "UTFC"}) {
            ASSERT_TRUE(themes.write(QStringLiteral("Pelk CLASSIC"), QString::fromLatin1(key),
                                     QStringLiteral("99999999999")));
        }
        ASSERT_TRUE(themes.write(QStringLiteral("Color"), QStringLiteral("BUY"),
                                 QStringLiteral("99999999999")));
        ASSERT_TRUE(themes.write(QStringLiteral("Color"), QStringLiteral("SELL"),
                                 QStringLiteral("-99999999999")));
        ASSERT_TRUE(themes.write(QStringLiteral("TradeTicker"), QStringLiteral("NPC"),
                                 QStringLiteral("4294967296")));
    }
    const pelk::testing::LogCapture log;
    const QString report = err::ReportText();
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
    LogOn();
    ASSERT_TRUE(uitest::WaitFor([&] { return Told("Subscribe Request"); }, kAnswerMs));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmSensex"); }, kAnswerMs));
    uitest::ProcessEventsFor(300);
    EXPECT_EQ(err::ReportText(), report) << "an error was reported";
    EXPECT_GT(log.count(platform::LogLevel::Warn, "99999999999"), 0u);
    EXPECT_GT(log.count(platform::LogLevel::Warn, "4294967296"), 0u);
    EXPECT_TRUE(Watch().Caption().contains(QLatin1String("[Pelk CLASSIC]")));
    ExpectMenusUsable();
}

}  // namespace
