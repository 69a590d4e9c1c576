// The market's side of a dealer's day: the index strip's values, a price alert set in its window
// and met by the market, and the same dealer logging on at another workstation.
#include <QElapsedTimer>

#include "DealersDay.h"
#include "pelk/common/logon_messages.h"
#include "pelk/linkcore/frame.h"
#include "pelk/linkcore/socket.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/sim/app_message.h"
#include "shell/messagecentre/frmAlertMsg.h"

namespace {

using namespace dealersday;
namespace hands = uitest::hands;

QString StripLine(int line) {
    auto* label = Control<QLabel>("frmSensex", line == 0 ? "lblNifty_0" : "lblNifty_1");
    return label == nullptr ? QString() : label->text();
}

// What a second workstation does to log on: a persistent context and a LOGON frame with the
// user's password. The answer's response code and session context; nullopt when no answer came.
struct Answer {
    int32_t code = -1;
    std::string context;
};
std::optional<Answer> LogOnElsewhere(uint16_t port, const std::string& user,
                                     const std::string& password) {
    namespace wire = pelk::wire;
    namespace hdr = pelk::sim::hdr;
    wire::Socket s = wire::ConnectTcp("127.0.0.1", port, 2000);
    if (!s.valid()) {
        return std::nullopt;
    }
    const auto write = [&](wire::FrameKind kind, std::span<const uint8_t> payload) {
        const auto frame = wire::EncodeFrame(kind, payload);
        return wire::WriteAll(s.fd(), frame.data(), frame.size());
    };
    pelk::common::TLogonRequest logon;
    logon.SetUserName(user);
    logon.SetPassword(password);
    std::vector<uint8_t> body(pelk::common::kLogonRequestSize);
    body.resize(static_cast<size_t>(std::max(0, logon.Pack(body))));
    pelk::sim::ReplyFields f;
    f.code = "LOGONQ";
    f.senderSubId = user;
    if (!write(wire::FrameKind::Hello, wire::HelloPayload(wire::kPersistent, "/")) ||
        !write(wire::FrameKind::Logon, pelk::sim::BuildMessage(f, body))) {
        return std::nullopt;
    }
    wire::FrameReader reader;
    wire::Frame frame;
    uint8_t buffer[8192];
    while (wire::WaitReadable(s.fd(), kAnswerMs)) {
        const long n = wire::ReadSome(s.fd(), buffer, sizeof buffer);
        if (n <= 0) {
            return std::nullopt;
        }
        reader.Feed(std::span<const uint8_t>(buffer, static_cast<size_t>(n)));
        while (reader.Next(frame) == wire::FrameReader::Result::Frame) {
            if (frame.kind == wire::FrameKind::Reply &&
                pelk::sim::MessageCode(frame.payload) == "LOGONP") {
                return Answer{pelk::sim::ReadI32(frame.payload, hdr::kResponseCode),
                              pelk::sim::SessionContextOf(frame.payload)};
            }
        }
    }
    return std::nullopt;
}

TEST_F(DealersDay, TheIndexStripShowsTheBroadcastsSensexAndNifty) {
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmSensex"); }, kAnswerMs));
    const auto feed = pelk::sim::BroadcastFeedOf(road_.sim());
    ASSERT_NE(feed, nullptr);
    // Values in hundredths, as the broadcast carries an index.
    ASSERT_TRUE(feed->SendIndex("SENSEX", 7234512));
    ASSERT_TRUE(feed->SendIndex("NIFTY", 2161055));
    EXPECT_TRUE(uitest::WaitFor(
        [] { return StripLine(0).startsWith(QLatin1String("SENSEX [ 72,345.12  ")); }, kAnswerMs))
        << StripLine(0).toStdString();
    EXPECT_TRUE(uitest::WaitFor(
        [] { return StripLine(1).startsWith(QLatin1String("NIFTY [ 21,610.55  ")); }, kAnswerMs))
        << StripLine(1).toStdString();
    // The next value replaces it; the index watch of the demo lists both as well.
    ASSERT_TRUE(feed->SendIndex("NIFTY", 2162000));
    EXPECT_TRUE(uitest::WaitFor(
        [] { return StripLine(1).startsWith(QLatin1String("NIFTY [ 21,620.00  ")); }, kAnswerMs))
        << StripLine(1).toStdString();
    ExpectMenusUsable();
}

// Nothing injected and no index asked for: the broadcast's own rounds move SENSEX and NIFTY, so
// the strip changes and the index file the Indices Graph reads grows.
TEST_F(DealersDay, TheBroadcastsRoundsMoveTheStripAndWriteTheNiftyFile) {
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmSensex"); }, kAnswerMs));
    const auto feed = pelk::sim::BroadcastFeedOf(road_.sim());
    ASSERT_NE(feed, nullptr);
    const auto stats = platform::ReadRegistryText(platform::Hive::LocalMachine,
                                                  "SOFTWARE\\Pelk\\Kvo", "File_Stats");
    ASSERT_TRUE(stats && !stats->empty());
    const std::filesystem::path nifty =
        platform::JoinPlainName(platform::MapPath(*stats), "NIFTY.CSV");
    const auto size = [&nifty] {
        std::error_code ec;
        const auto n = std::filesystem::file_size(nifty, ec);
        return ec ? 0 : n;
    };
    const QString sensex = StripLine(0);
    const QString niftyLine = StripLine(1);
    const auto written = size();
    const auto requests = road_.sim().RequestCount("IDXNEWSQ");
    // A round as the feed's own: prices move, then one index goes out as the ticker sends
    // them (an index is its members' prices), until both lines have moved.
    QElapsedTimer round;
    round.start();
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            if (round.elapsed() >= 50) {
                feed->SendPrices(100);
                feed->SendNextIndex();
                round.restart();
            }
            return StripLine(0) != sensex && StripLine(1) != niftyLine && size() > written;
        },
        kAnswerMs))
        << StripLine(0).toStdString() << " / " << StripLine(1).toStdString() << ", "
        << nifty.string() << " " << size() << " bytes";
    EXPECT_TRUE(StripLine(0).startsWith(QLatin1String("SENSEX [ ")));
    EXPECT_TRUE(StripLine(1).startsWith(QLatin1String("NIFTY [ ")));
    EXPECT_EQ(road_.sim().RequestCount("IDXNEWSQ"), requests) << "moved by a query";
    // The last blocks reach the windows before the day ends.
    uitest::ProcessEventsFor(300);
}

TEST_F(DealersDay, APriceAlertSetInItsWindowFiresWhenTheMarketMeetsIt) {
    const QString symbol = WatchRowSymbol(1);
    const pelk::gen::Instrument& i = Instrument(symbol);
    const int32_t trigger = i.basePrice1e4 + 20 * i.tickSize1e4;
    hands::Key(Qt::Key_U, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmAlerts"); }, kAnswerMs));
    // The symbol typed with its series, as the look-ahead list shows it.
    const QString listed = symbol + QStringLiteral(" (") + QString::fromStdString(i.series) + ')';
    auto* box = Control<QLineEdit>("frmAlerts", "edtSymbol");
    ASSERT_NE(box, nullptr);
    hands::TypeInto(box, listed);
    PickInList(Control<forms::VbComboBox>("frmAlerts", "cmbData"), QStringLiteral("LTP"));
    PickInList(Control<forms::VbComboBox>("frmAlerts", "cmbType"),
               QStringLiteral("Is Greater than"));
    hands::TypeInto(Control("frmAlerts", "edtPresetVal"), Price(trigger));
    hands::Click(Control<QPushButton>("frmAlerts", "cmdSetalerts"));
    auto* rows = Control<grid::DataGrid>("frmAlerts", "grdThis");
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(uitest::WaitFor([&] { return rows->table().recordCount() == 1; }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();

    // Below the trigger nothing; the trade above it raises the alert.
    const auto feed = pelk::sim::BroadcastFeedOf(road_.sim());
    ASSERT_NE(feed, nullptr);
    const std::string token = std::to_string(i.token);
    ASSERT_TRUE(feed->SendTrade(token, 0, trigger - i.tickSize1e4));
    ASSERT_TRUE(feed->SendTrade(token, 0, trigger + i.tickSize1e4));
    const QString text = QStringLiteral("  Alert Details :  ") + listed +
                         QStringLiteral("   Price Greater Than LTP Price @ ") +
                         Price(trigger + i.tickSize1e4);
    EXPECT_TRUE(uitest::WaitFor([&] { return Told(text.toLatin1().constData()); }, kAnswerMs))
        << "the alert is not in the message window";
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmAlertMsg"); }, kAnswerMs))
        << "no alert pop-up";
    auto* popup = dynamic_cast<frmAlertMsg*>(Form("frmAlertMsg"));
    ASSERT_NE(popup, nullptr);
    bool filed = false;
    for (int p = 0; p < 3; ++p) {
        // The pop-up files the text without its "Alert Details :" lead.
        filed = filed || popup->pane(p)->toPlainText().contains(
                             text.mid(text.indexOf(listed)).toLatin1().constData());
    }
    EXPECT_TRUE(filed) << "the pop-up does not hold the alert";
    // The alert stays listed in its window for a change or a cancel.
    EXPECT_EQ(rows->table().recordCount(), 1);

    // Alerts live in the session only: after a log-off and a new log-on the window the workspace
    // brings back lists none, its choices at their start, and the market meets nothing.
    LogOffAndOn();
    auto* restored = Control<grid::DataGrid>("frmAlerts", "grdThis");
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->table().recordCount(), 0);
    EXPECT_EQ(Control<forms::VbComboBox>("frmAlerts", "cmbType")->Text(), QStringLiteral("Equals"));
    EXPECT_EQ(Control<forms::VbComboBox>("frmAlerts", "cmbData")->Text(),
              QStringLiteral("BuyPrice"));
    const QString again =
        QStringLiteral("Price Greater Than LTP Price @ ") + Price(trigger + 2 * i.tickSize1e4);
    const qsizetype toldBefore = AllTold().count(again);
    ASSERT_TRUE(feed->SendTrade(token, 0, trigger + 2 * i.tickSize1e4));
    uitest::ProcessEventsFor(500);
    EXPECT_EQ(AllTold().count(again), toldBefore) << "an alert of the last session fired";
}

TEST_F(DealersDay, ALogOnOfTheSameDealerElsewhereEndsThisWorkstationsSession) {
    ASSERT_EQ(road_.sim().Sessions().size(), 1u);
    const std::string mine = road_.sim().Sessions().front()->context;
    const auto other = LogOnElsewhere(road_.sim().ports().primary, "DEALER01", road_.password());
    ASSERT_TRUE(other.has_value()) << "the second workstation got no answer";
    ASSERT_EQ(other->code, 0);
    EXPECT_NE(other->context, mine);
    // This workstation is told why, and the program ends.
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            return prompt_.messageTexts().contains(
                QStringLiteral("The Same user have logged on from other system"));
        },
        kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(uitest::WaitFor([&] { return road_.ended() == 1; }, kAnswerMs));
    EXPECT_TRUE(Told("DEALER01 -> Force Logged Off"));
    // The status bar no longer shows the link open.
    const QLabel* status = road_.Main().stBarRix().panel(QStringLiteral("Status"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), QStringLiteral("CLOSED"));
    // pelksim holds the new session only.
    ASSERT_TRUE(uitest::WaitFor([&] { return road_.sim().Sessions().size() == 1; }, kAnswerMs));
    EXPECT_EQ(road_.sim().Sessions().front()->context, other->context);
}

}  // namespace
