// QuotePoll through its exports and the real bus, its timers on a fake clock.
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
#include "pelk/quotepoll/index_news_messages.h"
#include "pelk/records/broadcast.h"
#include "pelk/records/instruments.h"
#include "pelk/records/link.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
namespace bc = pelk::broadcast;
namespace pq = pelk::common::price_query;
namespace inx = pelk::index_news;
using namespace pelk::orders::testing;

// Runs the QuotePoll library inside a test host and judges it only by what crosses the bus:
// requests sent, topics published and rows shown. A test calls Start, then Subscribed, then Watch,
// and plays the server with PriceReply; Requests and Stocks read back what the library did. Time
// moves only through clock_.Advance, so a poll tick happens exactly where a test asks for it.
// Recorded messages pile up until the bus is cleared, which is why most checks compare running
// totals.
class QuotePollTest : public ::testing::Test {
protected:
    // The fake clock goes in before a test starts the library, so that the poll timer is made on
    // it. The topics are recorded from here on, because the later checks count what was published
    // since recording began.
    void SetUp() override {
        platform::SetClock(&clock_);
        for (const char* topic : {"STKINF", "MKTINDX", "INDXSTAT", "STOPNOTIF"}) {
            host_.bus().Record(topic);
        }
        // The tests read these rows as ints[i] and texts[i] and must stay within the widths given
        // here; the furthest reads are ints[3] and texts[1] of UISTATS.
        host_.bus().RecordRows("UINEWS", 3, 4);
        host_.bus().RecordRows("UISTATS", 7, 2);
        host_.bus().RecordRows("UIMKTWISE", 5, 1);
        host_.bus().RecordRows("UIBOARDWISE", 2, 2);
    }
    // TearDown runs before the members are destroyed, so no timer is left that could still reach
    // clock_ or carry over into the next test.
    void TearDown() override { platform::StopAllTimers(); }

    // Flag and query type, then the library started; the poll runs a tick a second from the
    // first second, for a minute, and asks the index every second price reply.
    void Start(char flag, char queryType) {
        // Flag and type are set before the library starts, since together they decide between
        // broadcast, polling and streaming. A test may change the type later to play a stream lost
        // or regained.
        store_.Call<int32_t(char)>("SetPriceQryFlag", flag);
        store_.Call<void(char)>("SetQuerytype", queryType);
        host_.SetSetting("SetPriceQryInterval", 1000);
        host_.SetSetting("SetPollStartCount", 1);
        host_.SetSetting("SetPollEndCount", 60);
        host_.SetSetting("SetPriceIndexRatio", 2);
        // A fatal assertion in a helper leaves only the helper. If the start fails the test is
        // marked failed but still runs on, so look at this failure before those that follow it.
        ASSERT_TRUE(host_.Start("QuotePoll", "InitialiseQuotePoll"));
    }
    void Subscribed() { host_.Publish("SUBSCRRP", "", 0); }

    // The list is written as "exchange-product-symbol" items joined by '|', and the closing ';' is
    // added here. The record holds a pointer into the local text, so it is good only until this
    // call returns.
    void Watch(const std::string& list, bool remove = false, int32_t kind = 0) {
        rec::PriceWatchRequestRec r{};
        std::string text = list + ";";
        r.QueryKind = kind;
        r.InstrumentList = text.data();
        r.Remove = remove ? 1 : 0;
        host_.Publish("STPRCQRYREQ", &r, sizeof r);
    }

    // Returns the requests of one code in the order they were sent. The count covers the whole
    // test so far: a tick that sends one request turns 2 into 3. Clearing the bus starts it again
    // from none.
    std::vector<Request> Requests(std::string_view code) {
        std::vector<Request> out;
        for (Request& r : host_.Requests()) {
            if (r.code == code) {
                out.push_back(std::move(r));
            }
        }
        return out;
    }
    // Decodes a sent body with the message's own Unpack, which gives a positive length on success.
    // A failure is only recorded, and the caller then gets whatever was filled in.
    static pq::TPriceQryReq PriceRequest(const Request& r) {
        pq::TPriceQryReq q;
        int offset = 0;
        EXPECT_GT(q.Unpack(pc::AsBytes(r.body.data(), r.body.size()), &offset), 0);
        return q;
    }

    static bc::TMktInfoAttr Level(int32_t price, int32_t quantity, int16_t orders) {
        bc::TMktInfoAttr l;
        l.m_Price = price;
        l.m_Quantity = quantity;
        l.m_NoOfOrders = orders;
        return l;
    }
    // A reply of price records, one per symbol, each with a trade and a bid of two levels.
    void PriceReply(const std::vector<std::string>& symbols, char end, int32_t date = 20240115,
                    bool index = false, const bc::PriceForm& form = bc::kReplyForm) {
        bc::TPriceInfo info;
        info.SetForm(form);
        // The count comes from the symbols so that it agrees with the records added below. The end
        // mark is the caller's: 'Y' closes the download, 'N' leaves instruments to be asked for
        // again.
        info.SetNoOfStocks(static_cast<int16_t>(symbols.size()));
        info.SetEndOfBlock(end);
        for (const std::string& symbol : symbols) {
            bc::TPriceRec& r = info.AddPriceRec();
            r.SetSymbol(symbol);
            // Exchange 0 and product 2 make the unique symbol "0-5-" plus the name, and every
            // record gets them, whichever prefix the symbol was watched under.
            r.m_ExchangeID = 0;
            r.m_ProductID = 2;
            r.SetLastModifiedDate(date);
            // With the date above this makes the stamp that the next poll has to carry: 20240115
            // and 93000 come back as m_TxnDate and m_TxnTime.
            r.m_LastModifiedTS = 93000;
            r.m_TradeFragment.m_TradePrice = 1500000;
            r.SetPresent(bc::FragmentKind::Trade);
            r.m_BidFragment.AddLevel(Level(1499000, 10, 1));
            r.m_BidFragment.AddLevel(Level(1498000, 20, 2));
            r.SetPresent(bc::FragmentKind::Bid);
            if (index) {
                r.m_IndexFragment.m_IndexValue = 2150000;
                r.SetPresent(bc::FragmentKind::Index);
            }
        }
        // Packed into a roomy buffer and then cut to the length written, so that the reply does
        // not end in thousands of zero bytes.
        std::vector<uint8_t> body(6144);
        const int n = info.PackInPlace(body);
        ASSERT_GT(n, 0);
        body.resize(static_cast<size_t>(n));
        PublishRawReply(host_, "PRICQRYP", body);
    }

    // Copies each message into a record of its own, because received bytes need not be aligned for
    // the struct. The smaller of the two sizes is copied, so a short message fails the size check
    // without being read past its end.
    std::vector<rec::StockInfoRec> Stocks() {
        std::vector<rec::StockInfoRec> out;
        for (const auto& data : host_.bus().Received("STKINF")) {
            EXPECT_EQ(data.size(), sizeof(rec::StockInfoRec));
            rec::StockInfoRec s{};
            std::memcpy(&s, data.data(), std::min(data.size(), sizeof s));
            out.push_back(s);
        }
        return out;
    }

    // Declared first and so destroyed last: the host and the setting calls go away while the clock
    // still exists.
    pc::testing::FakeClock clock_;
    OrderHost host_;
    pc::testing::SettingStoreCalls store_;
};

// Follows polling through a whole session: a first request without a stamp, a second watch held
// back, the poll from the newest stamp, a tick skipped while a request is pending, and silence
// after log-off.
TEST_F(QuotePollTest, PollingAsksTheWatchPublishesPricesAndRepollsFromTheNewestStamp) {
    Start('Y', 'Y');
    Subscribed();
    ASSERT_EQ(Requests("IDXNEWSQ").size(), 1U);  // at the subscription reply
    // An index reply with a count of 0 and the end mark 'Y'. It answers the request made at the
    // subscription, so the one expected after the price reply is a new one.
    PublishRawReply(host_, "IDXNEWSP", {0, 0, 'Y'});
    Watch("0-5-INFY|0-5-TCS|1-5-SBIN");
    auto prices = Requests("PRICQRYQ");
    ASSERT_EQ(prices.size(), 1U);
    pq::TPriceQryReq q = PriceRequest(prices[0]);
    EXPECT_EQ(q.m_RequestType, 0);
    EXPECT_EQ(q.m_TxnDate, 0);
    // Three instruments make two product records: SBIN alone under exchange 1, INFY and TCS
    // together under exchange 0.
    ASSERT_EQ(q.m_NoOfPrd, 2);  // BSE equity first, then NSE equity
    EXPECT_EQ(q.GetProductRec(0)->m_ExDestination, 1);
    EXPECT_EQ(q.GetProductRec(1)->m_NoOfSymbol, 2);
    EXPECT_EQ(pc::GetText(q.GetProductRec(1)->Entries()[0].m_Symbol), "INFY");

    // A second watch while the first request is pending waits for the reply.
    Watch("0-5-WIPRO");
    EXPECT_EQ(Requests("PRICQRYQ").size(), 1U);
    PriceReply({"INFY", "TCS", "SBIN"}, 'Y', 20240115);
    const auto stocks = Stocks();
    ASSERT_EQ(stocks.size(), 3U);
    EXPECT_STREQ(stocks[0].Symbol, "INFY");
    EXPECT_EQ(stocks[0].TradePrice, 1500000);
    EXPECT_EQ(stocks[0].BidLevelCount, 2);
    EXPECT_EQ(stocks[0].Bid[1].Price, 1498000);
    EXPECT_EQ(stocks[0].Bid[1].LevelCount, 2);
    // The first complete reply asks the index at once and the waiting instrument next.
    EXPECT_EQ(Requests("IDXNEWSQ").size(), 2U);
    prices = Requests("PRICQRYQ");
    ASSERT_EQ(prices.size(), 2U);
    q = PriceRequest(prices[1]);
    ASSERT_EQ(q.m_NoOfPrd, 1);
    EXPECT_EQ(pc::GetText(q.GetProductRec(0)->Entries()[0].m_Symbol), "WIPRO");
    // This reply ends the pending request. Without it the tick below would send nothing, as the
    // later tick in this test shows.
    PriceReply({"WIPRO"}, 'Y', 20240115);

    // The poll tick asks every instrument again from the newest stamp.
    clock_.Advance(1000);
    prices = Requests("PRICQRYQ");
    ASSERT_EQ(prices.size(), 3U);
    q = PriceRequest(prices[2]);
    EXPECT_EQ(q.m_RequestType, 5);
    EXPECT_EQ(q.m_TxnDate, 20240115);
    EXPECT_EQ(q.m_TxnTime, 93000);
    // Symbols are summed over the product records because the request is split by exchange and
    // product. The total is the three of the first watch plus WIPRO.
    size_t symbols = 0;
    for (int16_t i = 0; i < q.m_NoOfPrd; ++i) {
        symbols += static_cast<size_t>(q.GetProductRec(i)->m_NoOfSymbol);
    }
    EXPECT_EQ(symbols, 4U);
    // A tick while that request is pending sends nothing.
    clock_.Advance(1000);
    EXPECT_EQ(Requests("PRICQRYQ").size(), 3U);

    // After log-off no reply is published and no tick asks.
    host_.Publish("LOGOFFQ", "", 0);
    // Cleared after the log-off, so that the counts below start from zero and show only what the
    // late reply and the tick cause.
    host_.bus().Clear();
    PriceReply({"INFY"}, 'Y');
    clock_.Advance(1000);
    EXPECT_EQ(host_.bus().Count("STKINF"), 0U);
    EXPECT_TRUE(Requests("PRICQRYQ").empty());
}

// In streaming the instruments are named once and then followed, so there is no poll time; type 7
// adds to the stream and type 8 takes away.
TEST_F(QuotePollTest, StreamingNamesAndDropsInstrumentsOfTheStream) {
    Start('S', 'Y');
    EXPECT_EQ(store_.Call<int32_t()>("GetPollTime"), 0);
    Subscribed();
    Watch("0-5-INFY");
    const auto prices = Requests("PRICQRYQ");
    ASSERT_EQ(prices.size(), 1U);
    EXPECT_EQ(PriceRequest(prices[0]).m_RequestType, 7);
    // Removing the last watch in streaming sends a removal of type 8.
    PriceReply({"INFY"}, 'Y', 20240115, false, bc::kStreamReplyForm);
    ASSERT_EQ(host_.bus().Count("STKINF"), 1U);
    Watch("0-5-INFY", true);
    const auto after = Requests("PRICQRYQ");
    ASSERT_EQ(after.size(), 2U);
    EXPECT_EQ(PriceRequest(after[1]).m_RequestType, 8);
}

// Moves from stream to polling and back in one session. The order matters: the type changes first,
// and the message that makes the library act on it follows.
TEST_F(QuotePollTest, StreamLossFallsBackToPollingAndTheStreamBackResends) {
    Start('S', 'Y');
    Subscribed();
    Watch("0-5-INFY|1-5-SBIN");
    PriceReply({"INFY"}, 'Y', 20240115, false, bc::kStreamReplyForm);
    ASSERT_EQ(Requests("PRICQRYQ").size(), 1U);
    // The stream cannot be opened: the link says so and fails the request.
    store_.Call<void(char)>("SetQuerytype", 'N');
    rec::AppErrorRec e{};
    // The error names the request that failed, which ties it to the pending price request. The
    // record was zeroed above, so the copied code stays terminated.
    std::strcpy(e.MessageCode, "PRICQRYQ");
    host_.Publish("APPLERR", &e, sizeof e);
    clock_.Advance(1000);
    auto prices = Requests("PRICQRYQ");
    ASSERT_EQ(prices.size(), 2U);
    EXPECT_EQ(PriceRequest(prices[1]).m_RequestType, 5);  // polled
    // The stream is back: the whole watch goes to it in one request of type 7.
    PriceReply({"INFY", "SBIN"}, 'Y');
    store_.Call<void(char)>("SetQuerytype", 'Y');
    host_.Publish("STRMDIS", "\0", 1);
    prices = Requests("PRICQRYQ");
    ASSERT_EQ(prices.size(), 3U);
    const pq::TPriceQryReq q = PriceRequest(prices[2]);
    EXPECT_EQ(q.m_RequestType, 7);
    // Both watched instruments must be in the one request, including INFY, which already has a
    // price.
    size_t symbols = 0;
    for (int16_t i = 0; i < q.m_NoOfPrd; ++i) {
        symbols += static_cast<size_t>(q.GetProductRec(i)->m_NoOfSymbol);
    }
    EXPECT_EQ(symbols, 2U);
    // The count written in the message must equal the product records it really holds, or the
    // receiver would read too few or too many.
    EXPECT_EQ(q.m_NoOfPrd, static_cast<int16_t>(q.ProductCount()));
}

// Flag 'S' with type 'N' polls from the start: the poll time is 1 and the first request has type
// 0, not the streaming type 7.
TEST_F(QuotePollTest, StreamingWithoutTheStreamFallsBackToPolling) {
    Start('S', 'N');
    EXPECT_EQ(store_.Call<int32_t()>("GetPollTime"), 1);
    Subscribed();
    Watch("0-5-INFY");
    ASSERT_EQ(Requests("PRICQRYQ").size(), 1U);
    EXPECT_EQ(PriceRequest(Requests("PRICQRYQ")[0]).m_RequestType, 0);
    PriceReply({"INFY"}, 'Y');
    clock_.Advance(1000);
    EXPECT_EQ(Requests("PRICQRYQ").size(), 2U);  // the poll timer runs
}

TEST_F(QuotePollTest, BroadcastAsksOncePerAddedInstrument) {
    Start('N', 'Y');
    Subscribed();
    EXPECT_EQ(Requests("IDXNEWSQ").size(), 1U);
    Watch("0-5-INFY");
    PriceReply({"INFY"}, 'Y');
    // Five seconds would be five ticks at the interval of 1000 set in Start, so a running poll
    // timer would show here.
    clock_.Advance(5000);  // no poll timer in broadcast mode
    EXPECT_EQ(Requests("PRICQRYQ").size(), 1U);
    Watch("0-5-TCS");
    EXPECT_EQ(Requests("PRICQRYQ").size(), 2U);
}

// The end mark 'N' with only INFY answered leaves TCS open. It is asked for at once, with no clock
// advance in between, and INFY is not asked for again. The index fragment goes out as an index
// value, not as index statistics.
TEST_F(QuotePollTest, PartialDownloadAsksTheRestAndIndexFragmentsPublish) {
    Start('Y', 'Y');
    Subscribed();
    Watch("0-5-INFY|0-5-TCS");
    PriceReply({"INFY"}, 'N', 20240115, true);
    EXPECT_EQ(host_.bus().Count("MKTINDX"), 1U);
    EXPECT_EQ(host_.bus().Count("INDXSTAT"), 0U);
    const auto prices = Requests("PRICQRYQ");
    ASSERT_EQ(prices.size(), 2U);
    const pq::TPriceQryReq q = PriceRequest(prices[1]);
    ASSERT_EQ(q.m_NoOfPrd, 1);
    ASSERT_EQ(q.GetProductRec(0)->m_NoOfSymbol, 1);
    EXPECT_EQ(pc::GetText(q.GetProductRec(0)->Entries()[0].m_Symbol), "TCS");
}

TEST_F(QuotePollTest, BadPriceRepliesLogAndPublishWhatPrecedesTheFault) {
    Start('Y', 'Y');
    Subscribed();
    Watch("0-5-INFY");
    // Two records, the second with a blank fragment kind: the first goes out.
    std::vector<uint8_t> body = {0, 2, 'Y'};
    // Appends one record head of 32 bytes: the symbol padded with blanks to 12, 12 zero bytes, 6
    // bytes of codes, and the fragment count in two bytes, high byte first.
    auto head = [&](const char* symbol, int16_t fragments) {
        for (size_t i = 0; i < 12; ++i) {
            body.push_back(i < std::strlen(symbol) ? static_cast<uint8_t>(symbol[i]) : ' ');
        }
        body.insert(body.end(), 12, 0);
        body.insert(body.end(), {'N', 'S', 'E', 0, '5', 0});
        body.push_back(static_cast<uint8_t>(fragments >> 8));
        body.push_back(static_cast<uint8_t>(fragments));
    };
    // With no fragments INFY is complete after its head, at byte 35 of the block, so it can go out
    // before the fault in TCS is met.
    head("INFY", 0);
    head("TCS", 1);
    body.push_back(' ');
    PublishRawReply(host_, "PRICQRYP", body);
    ASSERT_EQ(host_.bus().Count("STKINF"), 1U);
    // A truncated block, a failed reply and a short record publish nothing.
    host_.bus().Clear();
    // 20 bytes end inside the first head, 3 for the block's start and 17 of the 32, so not even
    // one record is whole.
    body.resize(20);
    PublishRawReply(host_, "PRICQRYP", body);
    PublishRawReply(host_, "PRICQRYP", {0, 1, 'Y'}, 1);
    host_.Publish("PRICQRYP", "\0\0", 2);
    EXPECT_EQ(host_.bus().Count("STKINF"), 0U);
}

// Adds the building of index replies to the fixture. A reply is a list of blocks, each with a type
// and its entries.
class IndexReplyTest : public QuotePollTest {
protected:
    // Makes a block of exactly one entry and takes ownership of it. For market statistics that one
    // entry is itself a list with its own record count, which the caller has to set.
    static inx::TIdxNewsQryResponse Block(int32_t type, std::unique_ptr<pc::TBaseMessage> e) {
        inx::TIdxNewsQryResponse b;
        b.m_EntryType = type;
        b.m_NoOfEntries = 1;
        b.AddEntry(std::move(e));
        return b;
    }
    void Reply(inx::TTransactionTypeResponse& r, char end = 'Y') {
        // The count is taken from the blocks actually added, so a test can hand over an empty
        // response and still get a consistent reply.
        r.m_NoOfTransType = static_cast<int16_t>(r.m_IdxNewsQryRespRec.size());
        r.m_EndOfDwnld = end;
        std::vector<uint8_t> body(8192);
        const int n = r.Pack(body);
        ASSERT_GT(n, 0);
        body.resize(static_cast<size_t>(n));
        PublishRawReply(host_, "IDXNEWSP", body);
    }
};

// Sends one block of each of six kinds in a single reply and checks that each arrives on its own
// topic.
TEST_F(IndexReplyTest, EveryKindBecomesItsRecord) {
    Start('N', 'Y');
    Subscribed();
    inx::TTransactionTypeResponse r;
    auto index = std::make_unique<inx::TIndexQryEntries>();
    pc::SetText(index->m_IndexName, "NIFTY");
    index->m_ExchangeID = 0;
    index->m_IndexValue = 2150000;
    r.AddIdxNewsQryResp(Block(inx::kIndexEntry, std::move(index)));
    auto stats = std::make_unique<inx::TIdxStatsQryEntries>();
    pc::SetText(stats->m_IndexName, "SENSEX");
    stats->m_ExchangeID = 1;
    // This date and the time below are kept by the library and come back in the next index
    // request, checked at the end.
    stats->m_LastTransDate = 20240115;
    stats->m_LastTransTime = 777;
    // Five thousand million does not fit 32 bits, so a narrowing anywhere on the way to the record
    // would show.
    stats->m_TotalTurnover = 5'000'000'000;
    r.AddIdxNewsQryResp(Block(inx::kIndexStatsEntry, std::move(stats)));
    auto news = std::make_unique<inx::TNewsQryEntries>();
    pc::SetText(news->m_NewsHeadline, "Results");
    // The byte 0x97 lies outside ASCII and must reach the row as a plain "-". The escape ends at
    // 'u', which is not a hex digit.
    news->SetRawData("Q3\x97up");
    news->m_PublishTime = 101500;
    news->m_Priority = 1;
    r.AddIdxNewsQryResp(Block(inx::kNewsEntry, std::move(news)));
    auto phases = std::make_unique<inx::TMktStatsData>();
    inx::TMktStatsRec phase;
    phase.m_StatusType = 0;
    pc::SetText(phase.m_StatusID, "AU");
    phase.m_ExchangeID = 8;
    phase.m_ProductCode = 2;
    phase.m_MktPhase = 2;
    phases->AddEntry(phase);
    phases->AddEntry(phase);  // the same phase again: published once
    pc::SetText(phase.m_StatusID, "QQ");
    phases->AddEntry(phase);  // a board without a cell: nothing
    // Must match the three entries added above, since it is the count the message carries.
    phases->m_NoOfRecords = 3;
    r.AddIdxNewsQryResp(Block(inx::kMarketStatsEntry, std::move(phases)));
    auto wise = std::make_unique<inx::TMarketWise>(true);
    wise->m_Gainers = 12;
    // Too large for 32 bits as well; the row is expected to carry it as text, digit for digit.
    wise->m_TotalTurnover = 987654321098;
    r.AddIdxNewsQryResp(Block(inx::kMarketWiseEntry, std::move(wise)));
    auto board = std::make_unique<inx::TBoardWise>();
    std::strcpy(board->m_BoardId, "M");
    board->m_EightByteValue = 42;
    r.AddIdxNewsQryResp(Block(inx::kBoardWiseEntry, std::move(board)));
    Reply(r);

    ASSERT_EQ(host_.bus().Count("MKTINDX"), 1U);
    rec::IndexValueRec v{};
    std::memcpy(&v, host_.bus().Received("MKTINDX")[0].data(), sizeof v);
    EXPECT_STREQ(v.Symbol, "NIFTY");
    EXPECT_EQ(v.IndexValue, 2150000);
    ASSERT_EQ(host_.bus().Count("INDXSTAT"), 1U);
    rec::IndexStatsRec st{};
    std::memcpy(&st, host_.bus().Received("INDXSTAT")[0].data(), sizeof st);
    EXPECT_EQ(st.Exchange, 1);
    EXPECT_EQ(st.PercentageChange, 0);
    EXPECT_EQ(st.LastEightByteValue, 5'000'000'000);
    const auto newsRows = host_.bus().Rows("UINEWS");
    ASSERT_EQ(newsRows.size(), 1U);
    EXPECT_EQ(newsRows[0].ints[0], 5);
    EXPECT_EQ(newsRows[0].ints[1], 101500);
    EXPECT_EQ(newsRows[0].texts[1], "Q3-up");
    const auto phaseRows = host_.bus().Rows("UISTATS");
    ASSERT_EQ(phaseRows.size(), 1U);
    EXPECT_EQ(phaseRows[0].ints[3], 2);
    EXPECT_EQ(phaseRows[0].texts[1], "AU");
    EXPECT_TRUE(host_.WaitNotifies(0, 1));
    const auto wiseRows = host_.bus().Rows("UIMKTWISE");
    ASSERT_EQ(wiseRows.size(), 1U);
    EXPECT_EQ(wiseRows[0].ints[2], 12);
    EXPECT_EQ(wiseRows[0].texts[0], "987654321098");
    const auto boardRows = host_.bus().Rows("UIBOARDWISE");
    ASSERT_EQ(boardRows.size(), 1U);
    EXPECT_EQ(boardRows[0].texts[0], "42");
    EXPECT_EQ(boardRows[0].texts[1], "M");

    // The next request asks from the statistics' stamp; a reply marked 'N' asks at once.
    inx::TTransactionTypeResponse more;
    Reply(more, 'N');
    const auto idx = Requests("IDXNEWSQ");
    // One request from the subscription and one from the 'N' reply; the first reply was marked 'Y'
    // and asked for nothing.
    ASSERT_EQ(idx.size(), 2U);
    inx::TIndexNewsQryRequest q;
    int offset = 0;
    ASSERT_GT(q.Unpack(pc::AsBytes(idx[1].body.data(), idx[1].body.size()), &offset), 0);
    EXPECT_EQ(q.m_ReqType, 3);
    EXPECT_EQ(q.m_LastIdxDate, 20240115);
    EXPECT_EQ(q.m_Value3, 777);
}

// Sends the same two phases before and after a log-off. A phase already known is not published
// again, so the number of new rows tells which of them was forgotten.
TEST_F(IndexReplyTest, LogOffForgetsTheBoardPhasesButNotTheMarketOnes) {
    Start('N', 'Y');
    Subscribed();
    auto phases = [](std::initializer_list<std::pair<const char*, int32_t>> boards) {
        auto data = std::make_unique<inx::TMktStatsData>();
        for (const auto& [board, exchange] : boards) {
            inx::TMktStatsRec r;
            pc::SetText(r.m_StatusID, board);
            r.m_ExchangeID = exchange;
            r.m_ProductCode = 2;
            r.m_MktPhase = 2;
            data->AddEntry(r);
        }
        data->m_NoOfRecords = static_cast<int16_t>(data->Entries().size());
        return Block(inx::kMarketStatsEntry, std::move(data));
    };
    inx::TTransactionTypeResponse first;
    first.AddIdxNewsQryResp(phases({{"AU", 8}, {"M", 0}}));
    Reply(first);
    ASSERT_EQ(host_.bus().Count("UISTATS"), 2U);
    host_.Publish("LOGOFFQ", "", 0);
    // The next log-on initialises the library again; its subscription reply lets replies in.
    ASSERT_TRUE(host_.Start("QuotePoll", "InitialiseQuotePoll"));
    Subscribed();
    inx::TTransactionTypeResponse again;
    again.AddIdxNewsQryResp(phases({{"AU", 8}, {"M", 0}}));
    Reply(again);
    const auto rows = host_.bus().Rows("UISTATS");
    // Two rows from the first reply and one from the second; had both phases been forgotten there
    // would be four.
    ASSERT_EQ(rows.size(), 3U);  // the board's phase again; NSE equity's is remembered
    EXPECT_EQ(rows[2].texts[1], "AU");
}

TEST_F(IndexReplyTest, BadRepliesAndLogOffPublishNothing) {
    Start('N', 'Y');
    Subscribed();
    // One block of type '3' with one entry: the six bytes here, 148 zero bytes, then a four-byte
    // length, high byte first, of 4 * 256 = 1024.
    std::vector<uint8_t> longText = {0, 1, 'Y', '3', 0, 1};
    longText.resize(longText.size() + 148, 0);
    longText.insert(longText.end(), {0, 0, 4, 0});  // a text of 1024 bytes
    // 1100 bytes follow, more than the 1024 announced, so the reply is turned down for the length
    // of its text and not for missing bytes.
    longText.resize(longText.size() + 1100, 'x');
    PublishRawReply(host_, "IDXNEWSP", longText);
    PublishRawReply(host_, "IDXNEWSP", {0, 1, 'Y', '1', 0, 5});  // five entries, no bytes
    EXPECT_EQ(host_.bus().Count("UINEWS"), 0U);
    EXPECT_EQ(host_.bus().Count("MKTINDX"), 0U);
    // From here even a well-formed reply must publish nothing, so the last check is about the
    // log-off and not about the content.
    host_.Publish("LOGOFFQ", "", 0);
    inx::TTransactionTypeResponse r;
    auto index = std::make_unique<inx::TIndexQryEntries>();
    r.AddIdxNewsQryResp(Block(inx::kIndexEntry, std::move(index)));
    Reply(r);
    EXPECT_EQ(host_.bus().Count("MKTINDX"), 0U);
}

// A refused subscription shows the user one line with the error code, and the library still goes
// on to its first index request.
TEST_F(QuotePollTest, FailedSubscriptionStillWorksAndTellsTheUser) {
    host_.bus().RecordRows("UIORDADDRSP", 1, 1);
    Start('N', 'Y');
    rec::AppErrorRec e{};
    e.ErrorCode = 202;
    std::strcpy(e.MessageCode, "SUBSCRIB");
    host_.Publish("APPLERR", &e, sizeof e);
    const auto lines = host_.bus().Rows("UIORDADDRSP");
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].texts[0], " Application Error 202");
    EXPECT_EQ(Requests("IDXNEWSQ").size(), 1U);
}

TEST_F(QuotePollTest, PollEndStopsTheNoticesOnce) {
    Start('Y', 'Y');
    // Set after Start, because Start itself writes 60. Three ticks of 1000 then reach the end in
    // the first advance.
    host_.SetSetting("SetPollEndCount", 3);
    Subscribed();
    clock_.Advance(3000);
    // Three more ticks past the end must not bring a second notice.
    clock_.Advance(3000);
    EXPECT_EQ(host_.bus().Count("STOPNOTIF"), 1U);
}

}  // namespace
