// The start-of-day download end to end: a dealer logs on through the real bus, LoginGate,
// RequestGate, ReplyRouter and the link to pelksim, and DownLoads fetches the day in several
// blocks per stage into the caches, ConversionStore and the message window, then subscribes.
// The error paths each run on a fresh road: an empty day, refused and unreadable blocks, the
// answer too long for the link, and the instrument information queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "logon_host.h"
#include "pelk/common/strings.h"
#include "pelk/common/testing/client_window.h"
#include "pelk/gen/day_book.h"
#include "pelk/gen/logon_files.h"
#include "pelk/gen/session_date.h"
#include "pelk/gen/start_of_day.h"
#include "pelk/records/caches.h"
#include "pelk/records/downloads.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/downloads.h"
#include "pelk/sim/equity_orders.h"
#include "pelk/testsupport/log_capture.h"
#include "pelk/testsupport/recording_msgbox.h"

namespace {

namespace rec = pelk::records;
using logingate_testing::Recorder;
using logon_road::CallExport;

constexpr const char* kCaches[] = {"ORDCACHE", "SPORDCACHE", "DRORDCACHE", "TRDCACHE",
                                   "DRTRDDWLDCACHE"};

class StartOfDay : public ::testing::Test {
protected:
    void SetUp() override {
        Recorder& r = Recorder::Instance();
        for (const char* topic : kCaches) {
            r.Record(topic);
        }
        for (const char* topic : {"CTODDLDR", "ALTDWNLD", "DWLDEND", "TRDWLDEND", "UITRDWLDEND",
                                  "SUBSCRRP", "STRMCONN", "ALERTDLD", "CTODFAIL"}) {
            r.Record(topic);
        }
        r.Record("UIREQUEST", {offsetof(rec::RequestStatusRec, ErrorText),
                               offsetof(rec::RequestStatusRec, MessageCode),
                               offsetof(rec::RequestStatusRec, Description)});
        r.Record("UIINSINFREP", {offsetof(rec::InstrumentInfoRec, SecurityName),
                                 offsetof(rec::InstrumentInfoRec, InsRemark2)});
        r.Record("UIINSFOREP", {offsetof(rec::ContractInfoRec, ExchID),
                                offsetof(rec::ContractInfoRec, ImSpreadBenefitFlag)});
        r.Record("UIFOSPRES", {offsetof(rec::SpreadContractInfoRec, FirstLeg),
                               offsetof(rec::SpreadContractInfoRec, SecondLeg)});
        downloads_ = pelk::sim::DownloadsOf(host_.sim());
        ASSERT_NE(downloads_, nullptr);
        ASSERT_EQ(Command("set download.block 7"), "ok");
        host_.Start();
        for (const auto& [library, entry] :
             {std::pair{"DownLoads.dll", "InitialiseDownLoads"},
              std::pair{"StockTradeBook.dll", "InitialiseTradeCache"},
              std::pair{"ConversionStore.dll", "InitialiseConversionStore"}}) {
            CallExport(library, entry);
        }
    }

    std::string Command(const std::string& line) { return host_.sim().Command(line); }
    static Recorder& recorder() { return Recorder::Instance(); }

    // The dealer's log-on up to the first order request: the main program reads the masters
    // once the log-on result is in, then tells LoginGate so.
    void LogOn(const std::string& user = "DEALER01") {
        logon_road::LogonHost::LogOn(user, host_.password());
        ASSERT_TRUE(recorder().WaitFor("UILOGONP", 1));
        ASSERT_EQ(recorder().Of("UILOGONP")[0].As<rec::LogonResultRec>().ResultCode, 0);
        CallExport("ScripMaster.dll", "InitialiseScripMaster");
        recorder().Publish("FILEUPADTED", "FileUpdated", 12);
    }
    void LogOnAndSubscribe(const std::string& user = "DEALER01") {
        LogOn(user);
        ASSERT_TRUE(recorder().WaitFor("SUBSCRRP", 1, std::chrono::seconds(20)));
    }
    size_t Count(const char* topic) const { return recorder().Count(topic); }
    std::vector<std::string> Lines(int32_t kind) const {
        std::vector<std::string> texts;
        for (const auto& p : recorder().Of("UIORDADDRSP")) {
            if (p.As<rec::MessageTextRec>().Kind == kind) {
                texts.push_back(p.texts[0]);
            }
        }
        return texts;
    }
    size_t Orders() const { return Count("ORDCACHE") + Count("SPORDCACHE") + Count("DRORDCACHE"); }
    size_t Trades() const { return Count("TRDCACHE") + Count("DRTRDDWLDCACHE"); }
    // Nothing more arrives for a while (the road is asynchronous).
    static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

    logon_road::LogonHost host_;
    pelk::testing::RecordingMessageBoxHook boxes_;
    pelk::common::testing::ClientWindow client_;
    std::shared_ptr<pelk::sim::DownloadServer> downloads_;
};

TEST_F(StartOfDay, ADealersLogonDownloadsTheWholeDayThenSubscribes) {
    LogOnAndSubscribe();
    const auto equity = pelk::sim::EquityOrdersOf(host_.sim());
    const auto orders = equity->OrdersOfDay();
    const auto trades = equity->TradesOfDay();

    // Every order of the day once, in the server's order, in the cache its kind belongs to.
    ASSERT_EQ(Orders(), orders.size());
    std::vector<std::string> ids;
    size_t spreads = 0, equities = 0;
    for (const auto& o : orders) {
        ids.push_back(o.orderNo);
        spreads += o.spread ? 1 : 0;
        equities += o.product == 2 ? 1 : 0;
    }
    EXPECT_EQ(Count("SPORDCACHE"), spreads);
    EXPECT_EQ(Count("ORDCACHE"), equities);
    EXPECT_GT(spreads, 0u);
    std::vector<std::string> got;
    for (const char* topic : {"ORDCACHE", "SPORDCACHE", "DRORDCACHE"}) {
        for (const auto& p : recorder().Of(topic)) {
            got.push_back(p.As<rec::OrderCacheRec>().m_OrderID);
        }
    }
    std::sort(got.begin(), got.end());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(got, ids);
    const auto first = recorder().Of("ORDCACHE").at(0).As<rec::OrderCacheRec>();
    EXPECT_EQ(std::string(first.m_Key), "2-" + std::string(first.m_Symbol));
    // Each row carries its exchange time (hhmmssmmm), no waiting modify or cancel (sub-status
    // none, so the open ones can be worked) and its own stamp, which the workstation shows
    // and sends back; the download resumes after it.
    for (const auto& p : recorder().Of("ORDCACHE")) {
        const auto r = p.As<rec::OrderCacheRec>();
        const auto day = std::find_if(orders.begin(), orders.end(),
                                      [&](const auto& o) { return o.orderNo == r.m_OrderID; });
        ASSERT_NE(day, orders.end()) << r.m_OrderID;
        EXPECT_EQ(r.m_ExchLmTime, day->time) << r.m_OrderID;
        EXPECT_LT(r.m_ExchLmTime / 10000000, 24) << r.m_OrderID;
        EXPECT_EQ(r.m_SubOrderStatus, 11) << r.m_OrderID;
        EXPECT_EQ(r.m_EightByteValue / 1000, day->time) << r.m_OrderID;
        // An order that ended, cancelled among them, has nothing pending.
        const bool open = day->status == 0 || day->status == 1;
        EXPECT_EQ(r.m_RemainQty, open ? day->quantity - day->executed : 0)
            << r.m_OrderID << " status " << day->status;
    }

    // Every trade; StockTradeBook counts the equity ones at the end of the trade stage.
    ASSERT_EQ(Trades(), trades.size());
    size_t equityTrades = 0;
    for (const auto& t : trades) {
        equityTrades += t.product == 2 ? 1 : 0;
    }
    ASSERT_EQ(Count("UITRDWLDEND"), 1u);
    EXPECT_EQ(static_cast<size_t>(recorder().Of("UITRDWLDEND")[0].As<int32_t>()), equityTrades);
    EXPECT_EQ(Count("DWLDEND"), 1u);
    EXPECT_EQ(Count("TRDWLDEND"), 1u);

    // The accepted conversions for ConversionStore; the refused ones are left out.
    // The book's orders point into the universe, which therefore outlives it.
    const auto universe = pelk::gen::BuildUniverse(1, pelk::gen::Size::Small,
                                                   pelk::gen::SessionDate(pelk::gen::Options{}));
    const auto book = pelk::gen::BuildDayBook(universe, 1);
    const auto day =
        pelk::gen::BuildStartOfDay(book, pelk::gen::SessionDate(pelk::gen::Options{}), 1);
    size_t accepted = 0;
    for (const auto& c : day.conversions) {
        accepted += c.respcode == 0 ? 1 : 0;
    }
    EXPECT_EQ(Count("CTODDLDR"), accepted);
    EXPECT_EQ(host_.store().Call<int32_t()>("GetDownloadStatus"), 0);

    // The dealer's role asks for alerts: every one of the day's, with its type.
    ASSERT_EQ(Count("ALERTDLD"), 1u);
    ASSERT_EQ(Count("ALTDWNLD"), day.alerts.size());
    EXPECT_EQ(recorder().Of("ALTDWNLD")[3].As<rec::AlertMessageRec>().AlertType, 3);

    // The progress texts, then the news in their order (no line for an empty one).
    EXPECT_EQ(Lines(4), (std::vector<std::string>{
                            "   Order Download Started ....", "   Order Download Completed",
                            "   Trade Download Started ...", "   Trade Download Completed ..."}));
    std::vector<std::string> news;
    for (const auto& n : day.news) {
        const std::string text(pelk::common::TrimPad(n.text, ' ', pelk::common::TrimMode::End));
        if (!text.empty()) {
            news.push_back(text);
        }
    }
    EXPECT_EQ(Lines(3), news);

    // The subscription completes the log-on visibly, once.
    EXPECT_EQ(downloads_->Subscriptions("DEALER01"), 1u);
    bool subscribed = false;
    for (const auto& p : recorder().Of("UIREQUEST")) {
        subscribed = subscribed || p.texts[2] == "Subscribe Request";
    }
    EXPECT_TRUE(subscribed);
    EXPECT_EQ(Count("STRMCONN"), 0u);
    EXPECT_GT(host_.sim().RequestCount("ORBDLDRQ"), orders.size() / 7);
    EXPECT_EQ(boxes_.count(), 0u);
}

// An investor's session sees only its own client's orders and trades.
// A server still up at midnight keeps the trading day it opened on: a log-on after it is told
// the day's files, which it finds, and the clock stays at the day's last moment.
TEST_F(StartOfDay, ALogOnPastMidnightIsToldTheFilesOfTheServersDay) {
    const int32_t day = host_.sim().Date();
    const int32_t t = host_.sim().Time();
    const int64_t msOfDay =
        ((t / 10000000) * 3600 + (t / 100000 % 100) * 60 + (t / 1000 % 100)) * 1000LL + t % 1000;
    ASSERT_EQ(Command("clock advance " + std::to_string(86400000 - msOfDay + 60000)), "ok");
    EXPECT_EQ(host_.sim().Date(), day);
    EXPECT_EQ(host_.sim().Time(), 235959999);
    LogOnAndSubscribe();
}

TEST_F(StartOfDay, AnInvestorDownloadsOnlyItsOwnRows) {
    LogOnAndSubscribe("INV0001");
    const auto equity = pelk::sim::EquityOrdersOf(host_.sim());
    size_t own = 0;
    for (const auto& o : equity->OrdersOfDay()) {
        own += o.client == "INV0001" ? 1 : 0;
    }
    ASSERT_GT(own, 0u);
    EXPECT_EQ(Orders(), own);
    for (const char* topic : {"ORDCACHE", "SPORDCACHE", "DRORDCACHE"}) {
        for (const auto& p : recorder().Of(topic)) {
            EXPECT_STREQ(p.As<rec::OrderCacheRec>().m_OnbehalfOfUser, "INV0001");
        }
    }
    for (const auto& p : recorder().Of("TRDCACHE")) {
        EXPECT_STREQ(p.As<rec::TradeCacheRec>().m_OnbehalfOfUser, "INV0001");
    }
}

// A dealer of some segments downloads his investors' rows of those segments only: the others
// name instruments of masters his log-on never gave him.
TEST_F(StartOfDay, ADealerDownloadsOnlyTheRowsOfHisSegments) {
    LogOnAndSubscribe("RIXDLR01");
    uint16_t held = 0;
    for (const auto& u : pelk::gen::DefaultUsers()) {
        held = u.id == "RIXDLR01" ? u.productMap : held;
    }
    const auto Holds = [held](const pelk::gen::Instrument* i) {
        return i == nullptr || (held & pelk::gen::ProductBitOf(i->segment)) != 0;
    };
    const auto equity = pelk::sim::EquityOrdersOf(host_.sim());
    size_t orders = 0, others = 0;
    for (const auto& o : equity->OrdersOfDay()) {
        (Holds(o.instrument) ? orders : others) += 1;
    }
    ASSERT_GT(orders, 0u);
    ASSERT_GT(others, 0u) << "the day has no row outside the Rix dealer's segments";
    EXPECT_EQ(Orders(), orders);
    EXPECT_EQ(Count("DRORDCACHE") + Count("SPORDCACHE"), 0u) << "he holds no derivative segment";
    EXPECT_EQ(Count("DRTRDDWLDCACHE"), 0u);
    EXPECT_GT(Count("TRDCACHE"), 0u);
}

TEST_F(StartOfDay, PriceModeStreamOpensTheStreamBeforeSubscribing) {
    pelk::sim::LogonOf(host_.sim())->SetPriceQueryFlag('S');
    LogOnAndSubscribe();
    const auto topics = recorder().Topics();
    const auto stream = std::find(topics.begin(), topics.end(), "STRMCONN");
    const auto subscribed = std::find(topics.begin(), topics.end(), "SUBSCRRP");
    ASSERT_NE(stream, topics.end());
    EXPECT_LT(stream - topics.begin(), subscribed - topics.begin());
}

TEST_F(StartOfDay, AnEmptyDayStillSubscribes) {
    ASSERT_EQ(Command("set download.empty on"), "ok");
    LogOnAndSubscribe();
    EXPECT_EQ(Orders() + Trades() + Count("CTODDLDR") + Count("ALTDWNLD"), 0u);
    EXPECT_EQ(Count("UITRDWLDEND"), 1u);
    EXPECT_EQ(recorder().Of("UITRDWLDEND")[0].As<int32_t>(), 0);
}

TEST_F(StartOfDay, ARefusedConversionDownloadGoesOn) {
    ASSERT_EQ(Command("set ctod.rc 111"), "ok");
    LogOnAndSubscribe();
    EXPECT_EQ(Count("CTODFAIL"), 1u);
    EXPECT_EQ(Count("CTODDLDR"), 0u);
    EXPECT_EQ(host_.store().Call<int32_t()>("GetDownloadStatus"), 0);
}

// The server refuses one download outright: that stage ends with a line naming it and the
// code, and the chain goes on to the subscription.
struct Refusal {
    const char* request;
    const char* stage;
    const char* records;  // the stage's records, none of which arrive; news: no news line
};
class Refused : public StartOfDay, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refused, TheStageEndsWithALineAndTheChainGoesOn) {
    const Refusal r = GetParam();
    const std::string reply = std::string(r.request).substr(0, 6) + "RP";
    host_.sim().Handle(r.request, [reply](pelk::sim::Request& request) {
        request.Reply(request.BuildReply(reply, {}, 1503));
    });
    LogOnAndSubscribe();
    if (r.records != nullptr) {
        EXPECT_EQ(Count(r.records), 0u);
    } else {
        EXPECT_TRUE(Lines(3).empty());
    }
    const auto lines = Lines(4);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        std::string("   ") + r.stage + " Download Refused [1503]"),
              lines.end());
    EXPECT_EQ(downloads_->Subscriptions("DEALER01"), 1u);
    // The stage is not reported complete; the dealer is asked whether to download it again.
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(std::string(r.stage) + " Download Completed"), std::string::npos);
    }
    ASSERT_TRUE(boxes_.waitForQuestions(1));
    boxes_.answer(platform::IDNO);
}

INSTANTIATE_TEST_SUITE_P(Stages, Refused,
                         ::testing::Values(Refusal{"ORBDLDRQ", "Order", "ORDCACHE"},
                                           Refusal{"TRDDLDRQ", "Trade", "TRDCACHE"},
                                           Refusal{"ALTDLDRQ", "Alert", "ALTDWNLD"},
                                           Refusal{"PRNEWDRQ", "News", nullptr}),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                             return std::string(info.param.stage);
                         });

TEST_F(StartOfDay, UnreadableBlocksAreDroppedWholeAndTheChainGoesOn) {
    const pelk::testing::LogCapture log;
    for (const char* kind : {"orders", "trades", "ctod", "alerts", "news"}) {
        ASSERT_EQ(Command(std::string("inject badblock download ") + kind), "ok");
    }
    LogOnAndSubscribe();
    // Each stage's first block was bad, so each stage ended there with nothing of it published.
    EXPECT_EQ(Orders() + Trades() + Count("CTODDLDR") + Count("ALTDWNLD"), 0u);
    EXPECT_TRUE(Lines(3).empty());
    EXPECT_GE(log.count(platform::LogLevel::Err, "block dropped"), 4u);
    // No stage is reported complete: each says what the book may lack, and asks once whether
    // to download it again.
    const auto lines = Lines(4);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("Download Completed"), std::string::npos) << line;
    }
    for (const char* lack : {"   Order Download Incomplete: the order book may lack orders",
                             "   Trade Download Incomplete: the trade book may lack trades"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), lack), lines.end()) << lack;
    }
    ASSERT_TRUE(boxes_.waitForQuestions(5));
    while (boxes_.pendingQuestions() > 0) {
        boxes_.answer(platform::IDNO);
    }
}

TEST_F(StartOfDay, AnEmptyBlockThatSaysMoreFollowIsNotAskedForEver) {
    ASSERT_EQ(Command("set download.emptyN on"), "ok");
    LogOnAndSubscribe();
    // The first empty block is asked again once; the same answer then ends the stage.
    EXPECT_EQ(host_.sim().RequestCount("ORBDLDRQ"), 2u);
    EXPECT_EQ(host_.sim().RequestCount("TRDDLDRQ"), 2u);
    EXPECT_EQ(host_.sim().RequestCount("PRNEWDRQ"), 2u);
    // More was announced and none came: each such stage asks whether to download it again.
    ASSERT_TRUE(boxes_.waitForQuestions(3));
    while (boxes_.pendingQuestions() > 0) {
        boxes_.answer(platform::IDNO);
    }
}

// An answer too long for the link: RequestGate reports application error 202 for the request
// it sent last. For the four download requests DownLoads queues the box and logs off at once;
// the conversion download ends its stage as a refused one and the log-on goes on.
class TooLong : public StartOfDay, public ::testing::WithParamInterface<const char*> {};

TEST_P(TooLong, DownloadRequestsLogOffOthersChangeNothing) {
    const std::string code = GetParam();
    const bool logsOff =
        code == "ORBDLDRQ" || code == "TRDDLDRQ" || code == "PRNEWDRQ" || code == "ALTDLDRQ";
    ASSERT_EQ(Command("set download.oversize " + code), "ok");
    LogOn();
    ASSERT_TRUE(host_.sim().WaitRequests(code, 1, 60000));
    if (logsOff) {
        ASSERT_TRUE(boxes_.waitForCount(1));
        EXPECT_EQ(boxes_.boxes()[0].text, " Application Error 202 ");
        EXPECT_EQ(boxes_.boxes()[0].caption, "Error");
        ASSERT_TRUE(recorder().WaitFor("UILOGOFP", 1));
        EXPECT_EQ(recorder().Of("UILOGOFP")[0].As<rec::LogonResultRec>().LogUserStatus, 2);
        EXPECT_EQ(Count("SUBSCRRP"), 0u);
    } else {
        Settle();
        for (const auto& box : boxes_.boxes()) {
            EXPECT_NE(box.text, " Application Error 202 ");
        }
        EXPECT_EQ(Count("UILOGOFP"), 0u);
        if (code == "CTODDWNQ") {
            EXPECT_TRUE(recorder().WaitFor("SUBSCRRP", 1));
            // The conversions cut short ask whether to download them again.
            ASSERT_TRUE(boxes_.waitForQuestions(1));
            boxes_.answer(platform::IDNO);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, TooLong,
                         ::testing::Values("ORBDLDRQ", "TRDDLDRQ", "ALTDLDRQ", "PRNEWDRQ",
                                           "CTODDWNQ", "SUBSCRIB"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

TEST_F(StartOfDay, DetailWindowsQueriesAreAnswered) {
    LogOnAndSubscribe();
    const auto& universe = pelk::gen::BuildUniverse(1, pelk::gen::Size::Small,
                                                    pelk::gen::SessionDate(pelk::gen::Options{}));
    const pelk::gen::Instrument* equity = nullptr;
    const pelk::gen::Instrument* future = nullptr;
    const pelk::gen::Instrument* spread = nullptr;
    for (const auto& i : universe.instruments) {
        if (equity == nullptr && i.segment == pelk::gen::Segment::NseEquity) {
            equity = &i;
        } else if (i.segment == pelk::gen::Segment::NseFo && i.instrumentClass == "FX") {
            if (i.spreadBuyToken != 0 && spread == nullptr) {
                spread = &i;
            } else if (i.spreadBuyToken == 0 && future == nullptr) {
                future = &i;
            }
        }
    }
    ASSERT_TRUE(equity && future && spread);
    const platform::Bstr equityText(equity->symbol + " (" + equity->series + ")");
    const rec::InstrumentInfoRequestRec equityQuery{2, 0, equityText.get(), 2};
    recorder().Publish("INSINFREQ", &equityQuery, sizeof equityQuery);
    ASSERT_TRUE(recorder().WaitFor("UIINSINFREP", 1));
    EXPECT_EQ(recorder().Of("UIINSINFREP")[0].texts[0], equity->securityName.substr(0, 32));
    EXPECT_EQ(recorder().Of("UIINSINFREP")[0].As<rec::InstrumentInfoRec>().ExchToken,
              equity->token);

    const platform::Bstr futureText(future->contractName);
    const rec::InstrumentInfoRequestRec futureQuery{5, 0, futureText.get(), 0};
    recorder().Publish("INSINFREQ", &futureQuery, sizeof futureQuery);
    const platform::Bstr spreadText(spread->contractName);
    const rec::SpreadInfoRequestRec spreadQuery{5, 0, spreadText.get(), 0};
    recorder().Publish("INSSPINFREQ", &spreadQuery, sizeof spreadQuery);
    // An instrument the server does not know: the window hears nothing.
    const platform::Bstr unknown("NOSUCHSYMBOL (EQ)");
    const rec::InstrumentInfoRequestRec unknownQuery{2, 0, unknown.get(), 0};
    recorder().Publish("INSINFREQ", &unknownQuery, sizeof unknownQuery);
    ASSERT_TRUE(host_.sim().WaitRequests("INSINFOQ", 4, 60000));
    Settle();
    EXPECT_EQ(Count("UIINSINFREP"), 1u);
    ASSERT_EQ(Count("UIINSFOREP"), 1u);
    EXPECT_EQ(recorder().Of("UIINSFOREP")[0].As<rec::ContractInfoRec>().ExchTokenNo, future->token);
    EXPECT_EQ(recorder().Of("UIINSFOREP")[0].texts[0], "NSE");
    ASSERT_EQ(Count("UIFOSPRES"), 1u);
    const auto legs = recorder().Of("UIFOSPRES")[0];
    EXPECT_NE(legs.texts[0].find("-" + spread->symbol + "-"), std::string::npos) << legs.texts[0];
    EXPECT_NE(legs.texts[0], legs.texts[1]);
}

}  // namespace
