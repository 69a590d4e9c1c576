// PriceSnapshot's price download through the real bus, and its market-watch list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pelk/broadcast/price.h"
#include "pelk/common/price_query_messages.h"
#include "pelk/common/testing/fake_clock.h"
#include "pelk/common/testing/setting_store.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/query_fixture.h"
#include "pelk/records/instruments.h"
#include "pelk/records/link.h"
#include "watch_list.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
namespace bc = pelk::broadcast;
namespace pq = pelk::common::price_query;
using namespace pelk::orders::testing;

// Walks one list through its life, so each step depends on the counts and marks left by the one
// before.
TEST(PriceSnapshotWatchList, CountsAnswersAndResets) {
    pricesnapshot::TScripList list;
    list.AddScrip("0-5-INFY", false);
    list.AddScrip("0-5-INFY", false);
    pricesnapshot::WatchEntry e;
    ASSERT_TRUE(list.Find("0-5-INFY", false, &e));
    EXPECT_EQ(e.count, 2);
    list.RemoveScrip("0-5-INFY", true);  // a temporary entry goes whatever its count
    EXPECT_EQ(list.GetTempCount(), 0);

    list.AddScrip("0-5-TCS", true);
    list.AddScrip("0-5-TCS", false);  // raises the recurring count too
    ASSERT_TRUE(list.Find("0-5-TCS", true, &e));
    EXPECT_EQ(e.count, 2);
    std::vector<std::string> symbols;
    EXPECT_TRUE(list.CollectSymbols(symbols, false));  // a new entry has no type yet
    EXPECT_EQ(symbols, std::vector<std::string>{"0-5-TCS"});
    list.ResetScrip("0-5-TCS");
    EXPECT_EQ(list.GetTempCount(), 0);
    ASSERT_TRUE(list.Find("0-5-TCS", true, &e));
    EXPECT_TRUE(e.answered);
    // The count falls from 2 to 1, so the entry survives and can be found below with its answered
    // mark cleared.
    list.RemoveScrip("0-5-TCS", true);
    ASSERT_TRUE(list.Find("0-5-TCS", true, &e));
    EXPECT_FALSE(e.answered);
    list.AddScrip("0-5-SBIN", false);
    list.ResetAllScrips();
    symbols.clear();
    // TCS was already recurring and SBIN has just been moved over; the reset gave both the
    // answered type, hence false, and left both unanswered, hence two symbols.
    EXPECT_FALSE(list.CollectSymbols(symbols, true));
    EXPECT_EQ(symbols.size(), 2U);
}

class PriceDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetClock(&clock_);
        // Stocks() reads the STKINF messages back from what is recorded here.
        for (const char* topic : {"STKINF", "MKTINDX", "INDXSTAT"}) {
            host_.bus().Record(topic);
        }
    }
    // Runs before the fixture's members are destroyed, so no timer can fire into a host or clock
    // that is gone.
    void TearDown() override { platform::StopAllTimers(); }
    // Settings go in before the component starts. The interval of 1000 is the step by which tests
    // advance the clock.
    void Start(char flag) {
        store_.Call<int32_t(char)>("SetPriceQryFlag", flag);
        host_.SetSetting("SetPriceQryInterval", 1000);
        ASSERT_TRUE(host_.Start("PriceSnapshot", "InitialisePriceSnapshot"));
    }
    // Counts are cumulative over a test: a later call returns earlier requests again, so a new one
    // is found at the next index, such as prices[1].
    std::vector<Request> Requests(std::string_view code) {
        std::vector<Request> out;
        for (Request& r : host_.Requests()) {
            if (r.code == code) {
                out.push_back(std::move(r));
            }
        }
        return out;
    }
    static pq::TPriceQryReq PriceRequest(const Request& r) {
        pq::TPriceQryReq q;
        int offset = 0;
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_GT(q.Unpack(pc::AsBytes(r.body.data(), r.body.size()), &offset), 0);
        return q;
    }
    void Watch(const std::string& list, int32_t kind = 0) {
        rec::PriceWatchRequestRec r{};
        // The record holds only a pointer to the characters, so this writable copy has to live
        // until Publish returns.
        std::string text = list;
        r.QueryKind = kind;
        r.InstrumentList = text.data();
        host_.Publish("DEPTHREQ", &r, sizeof r);
    }
    // One record a symbol: exchange 2, product 1, a bid of three levels.
    void Reply(const std::vector<std::string>& symbols, char end) {
        bc::TPriceInfo info;
        info.SetForm(bc::kReplyForm);
        info.SetNoOfStocks(static_cast<int16_t>(symbols.size()));
        info.SetEndOfBlock(end);
        for (const std::string& symbol : symbols) {
            bc::TPriceRec& r = info.AddPriceRec();
            r.SetSymbol(symbol);
            r.m_ExchangeID = 2;
            r.m_ProductID = 1;
            // This date and the time below are what the polling test expects to see again in its
            // next request.
            r.SetLastModifiedDate(20240115);
            r.m_LastModifiedTS = 100500;
            for (int i = 0; i < 3; ++i) {
                bc::TMktInfoAttr level;
                // Prices fall by one a level: 700000, 699999, 699998.
                level.m_Price = 700000 - i;
                level.m_Quantity = 5;
                r.m_BidFragment.AddLevel(level);
            }
            r.SetPresent(bc::FragmentKind::Bid);
        }
        std::vector<uint8_t> body(6144);
        const int n = info.PackInPlace(body);
        ASSERT_GT(n, 0);
        // Cuts the buffer down to the packed length, so the reply carries no zero padding.
        body.resize(static_cast<size_t>(n));
        PublishRawReply(host_, "PRICQRYP", body);
    }
    std::vector<rec::StockInfoRec> Stocks() {
        std::vector<rec::StockInfoRec> out;
        for (const auto& data : host_.bus().Received("STKINF")) {
            rec::StockInfoRec s{};
            // A payload shorter than the record leaves the remaining fields zero, and a longer one
            // is cut off.
            std::memcpy(&s, data.data(), std::min(data.size(), sizeof s));
            out.push_back(s);
        }
        return out;
    }

    // Declared before the host because members are destroyed in reverse order: the clock outlives
    // it.
    pc::testing::FakeClock clock_;
    OrderHost host_;
    pc::testing::SettingStoreCalls store_;
};

TEST_F(PriceDownloadTest, StartOfDayDownloadContinuesThenSubscribesOnce) {
    Start('N');
    rec::PriceDownloadRequestRec d{};
    d.RequestType = 2;
    host_.Publish("PRCQRYREQ", &d, sizeof d);
    EXPECT_TRUE(Requests("PRICQRYQ").empty());  // the download's blocks come by themselves
    // 'N' says more blocks follow, so this reply should cause exactly one continuation request.
    Reply({"GOLD", "SILVER"}, 'N');
    const auto stocks = Stocks();
    ASSERT_EQ(stocks.size(), 2U);
    EXPECT_EQ(stocks[0].Product, 1);  // unmapped, unlike QuotePoll's 8
    EXPECT_EQ(stocks[0].BidLevelCount, 3);
    EXPECT_EQ(stocks[0].Bid[2].LevelCount, 3);
    EXPECT_EQ(stocks[0].Bid[2].Price, 699998);
    const auto prices = Requests("PRICQRYQ");
    ASSERT_EQ(prices.size(), 1U);
    const pq::TPriceQryReq q = PriceRequest(prices[0]);
    EXPECT_EQ(q.m_RequestType, 2);
    ASSERT_EQ(q.m_NoOfPrd, 1);
    // The continuation names the last symbol of the block just received, not the first.
    EXPECT_EQ(pc::GetText(q.GetProductRec(0)->Entries()[0].m_Symbol), "SILVER");
    Reply({"ZINC"}, 'Y');
    EXPECT_EQ(Requests("SUBSCRIB").size(), 1U);
    // A repeated final block must not subscribe again, so the total stays at one.
    Reply({"ZINC"}, 'Y');
    EXPECT_EQ(Requests("SUBSCRIB").size(), 1U);
}

// Follows a watch from its first request through a refused subscription into timed polling, then
// checks that log-off ends the polling.
TEST_F(PriceDownloadTest, RefusedSubscriptionPollsTheWatchUntilLogOff) {
    Start('Y');
    Watch("0-5-INFY|0-5-TCS", 3);
    auto prices = Requests("PRICQRYQ");
    ASSERT_EQ(prices.size(), 1U);
    pq::TPriceQryReq q = PriceRequest(prices[0]);
    EXPECT_EQ(q.m_RequestType, 3);  // type 3 is kept
    ASSERT_EQ(q.m_NoOfPrd, 1);
    EXPECT_EQ(q.GetProductRec(0)->m_NoOfSymbol, 2);

    // The same record is used for both errors; MessageCode alone tells which request was refused.
    rec::AppErrorRec e{};
    std::strcpy(e.MessageCode, "SUBSCRIB");
    host_.Publish("APPLERR", &e, sizeof e);
    Reply({"INFY", "TCS"}, 'Y');
    std::strcpy(e.MessageCode, "PRICQRYQ");
    host_.Publish("APPLERR", &e, sizeof e);  // frees the request and starts the timer
    clock_.Advance(1000);
    prices = Requests("PRICQRYQ");
    // One full interval gives one poll, the second request in total.
    ASSERT_EQ(prices.size(), 2U);
    q = PriceRequest(prices[1]);
    EXPECT_EQ(q.m_RequestType, 5);
    // Date and time come from the records in the earlier Reply, so the poll carries the stamp of
    // the last prices received.
    EXPECT_EQ(q.m_TxnDate, 20240115);
    EXPECT_EQ(q.m_TxnTime, 100500);
    host_.Publish("STOPLOGOFF", "", 0);
    Reply({"INFY", "TCS"}, 'Y');
    // Two more intervals pass after log-off, with a final reply before them, and the total must
    // remain at two.
    clock_.Advance(1000);
    clock_.Advance(1000);
    EXPECT_EQ(Requests("PRICQRYQ").size(), 2U);
}

TEST_F(PriceDownloadTest, NarrowFormKeepsTenLevelsAndStopsAtUnknownKinds) {
    Start('N');
    Watch("0-5-INFY");
    std::vector<uint8_t> body = {0, 2, 'Y'};
    // Appends to the shared body, so the order of calls is the order on the wire; the caller adds
    // the fragments right after each head.
    auto head = [&](const char* symbol, int16_t fragments) {
        for (size_t i = 0; i < 12; ++i) {
            // Symbols are padded with blanks to a fixed width of 12: INFY is followed by eight.
            body.push_back(i < std::strlen(symbol) ? static_cast<uint8_t>(symbol[i]) : ' ');
        }
        body.insert(body.end(), 12, 0);
        body.insert(body.end(), {'N', 'S', 'E', 0, '5', 0, 0, static_cast<uint8_t>(fragments)});
    };
    head("INFY", 1);
    body.insert(body.end(), {'0', 0, 12});  // twelve bid levels
    for (int i = 0; i < 12; ++i) {
        // Level i has the price 100 + i, which makes a kept level recognisable: index 9 must read
        // 109.
        body.insert(body.end(), {0, 0, 0, static_cast<uint8_t>(100 + i), 0, 0, 0, 1, 0, 1});
    }
    head("TCS", 1);
    body.insert(body.end(), {'H', 0, 0, 0, 1, 0, 0, 0, 2});  // no layout in this reader
    PublishRawReply(host_, "PRICQRYP", body);
    const auto stocks = Stocks();
    // Only INFY is published; the TCS record with the unknown kind yields no stock, and the record
    // before it is unaffected.
    ASSERT_EQ(stocks.size(), 1U);
    EXPECT_EQ(stocks[0].BidLevelCount, 10);
    EXPECT_EQ(stocks[0].Bid[9].Price, 109);
    // Levels 11 and 12 were sent with prices 110 and 111, so a zero here shows that nothing was
    // written past the tenth.
    EXPECT_EQ(stocks[0].Bid[10].Price, 0);
}

}  // namespace
