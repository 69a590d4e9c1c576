// DownLoads through its exports and the real bus: the test publishes the server's blocks as
// ReplyRouter does (a response code, then the body) and reads the requests, the cache records,
// the message-window lines and the closing requests the chain produces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "pelk/common/download_messages.h"
#include "pelk/common/download_request.h"
#include "pelk/common/instrument_info.h"
#include "pelk/common/strings.h"
#include "pelk/dispatcher/client.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/platform/log.h"
#include "pelk/platform/msgbox.h"
#include "pelk/platform/window.h"
#include "pelk/records/caches.h"
#include "pelk/records/downloads.h"
#include "pelk/records/link.h"
#include "pelk/records/logon.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pelk::orders::testing::OrderHost;
using pelk::orders::testing::Texts;

// SetUp records these topics on the bus, and Events() returns what was recorded in order. The
// tests compare Events() with exact lists, so a topic added here shows up in those lists wherever
// the chain publishes it. Requests travel under PELKRETQ, which Events() matches too although it
// is not named here.
constexpr const char* kTopics[] = {"ORDCACHE",   "SPORDCACHE",     "DRORDCACHE", "DWLDEND",
                                   "TRDCACHE",   "DRTRDDWLDCACHE", "TRDWLDEND",  "CTODDLDR",
                                   "ALTDWNLD",   "STRMCONN",       "UILOGOFP",   "UIINSINFREP",
                                   "UIINSFOREP", "UIFOSPRES",      "UIORDADDRSP"};

// Copies the smaller of the two sizes, so a payload shorter than the record fails the expectation
// but is not read past its end, and the rest of the record stays zero. Pointers inside the record
// are copied as they are and may be stale once the publication is over.
template <typename Rec>
Rec As(const std::vector<uint8_t>& bytes) {
    Rec r{};
    EXPECT_GE(bytes.size(), sizeof r);
    std::memcpy(&r, bytes.data(), std::min(bytes.size(), sizeof r));
    return r;
}

// Brings a record's 16-bit text into a plain string, so it can be compared with literals and
// outlives the record.
std::string Wide(const char16_t* text) {
    return pc::WideToChar(text);
}

// The number n fixes the resume key: Order(3) has date 20240103 and eight-byte value 1003, the
// pair a following request must carry. The product and leg choose the cache topic: product 2 goes
// to ORDCACHE, while product 5 with legs -1 and 1 gives one record each on SPORDCACHE and
// DRORDCACHE.
pc::TDownLoadOrderResponse Order(int n, int32_t product = 2, int16_t orderLeg = 0) {
    pc::TDownLoadOrderResponse o;
    o.SetOrderID("ORD" + std::to_string(n));
    // The trailing blanks are deliberate input: the cache record must keep them in its symbol but
    // leave them out of its key.
    o.SetSymbol("ABC   ");
    o.SetOnbehalfOfUser("INV0001");
    o.SetProduct(product);
    o.SetCIFCode(0);
    o.SetExDestination(0);
    o.SetCashMargin(0);
    o.SetOrderType(1);
    o.SetOrderVerb(0);
    o.SetTimeInForce(0);
    o.SetOrderStatus(0);
    o.SetSubOrderStatus(0);
    o.SetBrokerType(3);
    o.SetOrderLegNo(orderLeg);
    o.SetLastModifiedDate(20240100 + n);
    o.SetEightByteValue(1000 + n);
    return o;
}

// Trade keys lie in a range of their own, so a resume key taken from the wrong stage is visible:
// Trade(2) gives 20240202 and 2002, where Order(2) gives 20240102 and 1002.
pc::TDownloadTradeResponse Trade(int n, int32_t product = 2) {
    pc::TDownloadTradeResponse t;
    t.SetTradeId("T" + std::to_string(n));
    t.SetSymbol("ABC");
    t.SetProduct(product);
    t.SetCIFCode(0);
    t.SetExDestination(0);
    t.SetOrderVerb(0);
    t.SetCashMargin(0);
    t.SetBrokerType(3);
    t.SetLastModifiedDate(20240200 + n);
    t.SetEightByteValue(2000 + n);
    return t;
}

// Packs into a buffer larger than the blocks used here, then cuts it to the length Pack reports. A
// result of zero or less becomes an empty body.
std::vector<uint8_t> Body(const pc::TBaseMessage& m) {
    std::vector<uint8_t> out(6144);
    const int n = m.Pack(out);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// An end mark of 'N' says that more blocks follow, and a blank marks the last block of the stage.
// The record count is taken from the vector, so a well-formed block always announces what it
// holds; tests that need a mismatch damage the packed bytes afterwards.
std::vector<uint8_t> OrderBlock(char end, std::vector<pc::TDownLoadOrderResponse> orders) {
    pc::TDownLoadResponse block;
    block.SetQueryType(pc::kQueryOrders);
    block.SetEndOfBlock(end);
    block.SetNoOfRecords(static_cast<int16_t>(orders.size()));
    for (auto& o : orders) {
        block.AddOrderRec(std::make_unique<pc::TDownLoadOrderResponse>(o));
    }
    return Body(block);
}

std::vector<uint8_t> TradeBlock(char end, std::vector<pc::TDownloadTradeResponse> trades) {
    pc::TDownLoadResponse block;
    block.SetQueryType(pc::kQueryTrades);
    block.SetEndOfBlock(end);
    block.SetNoOfRecords(static_cast<int16_t>(trades.size()));
    for (auto& t : trades) {
        block.AddTradeRec(std::make_unique<pc::TDownloadTradeResponse>(t));
    }
    return Body(block);
}

// Each record gets a key of its own from its position, and the message length always matches the
// text, also for an empty text.
std::vector<uint8_t> NewsBlock(char end, std::vector<std::string> texts) {
    pc::TDownLoadResponse block;
    block.SetQueryType(pc::kQueryNews);
    block.SetEndOfBlock(end);
    block.SetNoOfRecords(static_cast<int16_t>(texts.size()));
    int32_t date = 1;
    for (const auto& text : texts) {
        auto n = std::make_unique<pc::TPrivateNews>();
        n->SetMsgLength(static_cast<int32_t>(text.size()));
        n->SetISerialMessage(text);
        n->SetLmDate(date++);
        // The date has already been incremented here, so the first item has date 1 and time 20,
        // and the second has date 2 and time 30. The resume check in the chain test relies on the
        // pair 2 and 30.
        n->SetLmTime(date * 10);
        block.AddNewsRec(std::move(n));
    }
    return Body(block);
}

// A response code other than 0 marks a refused conversion. The date and the stamp together form
// the key from which the next conversion request resumes.
pc::TCTDRecord Conversion(int32_t product, int32_t respcode, int32_t date, int64_t stamp) {
    pc::TCTDRecord c;
    c.SetSymbol("ABC");
    c.SetExDestination(0);
    c.SetBuySell(0);
    c.SetStatus(5);
    c.SetProduct(product);
    c.SetConvertQty(10);
    c.SetRespcode(respcode);
    c.SetTransactDate(date);
    c.SetRequestStamp(stamp);
    c.SetUserCode("INV0001");
    return c;
}

std::vector<uint8_t> ConversionBlock(char end, std::vector<pc::TCTDRecord> records) {
    pc::Tconverttodeliveryresponse block;
    block.SetEndOfBlock(end);
    block.SetNoOfRecords(static_cast<int16_t>(records.size()));
    for (auto& c : records) {
        block.AddRecord(std::make_unique<pc::TCTDRecord>(c));
    }
    return Body(block);
}

// The header is packed first and the alert records are appended behind it one by one, because a
// record's length varies with its message.
std::vector<uint8_t> AlertBlock(char end, std::vector<std::pair<int32_t, std::string>> alerts) {
    pc::TAlertDownloadResponse header;
    header.SetEnd_Block(end);
    header.SetNoofRecords(static_cast<int16_t>(alerts.size()));
    std::vector<uint8_t> out = Body(header);
    int32_t date = 20240115;
    for (const auto& [type, msg] : alerts) {
        pc::TAlertDownloadResponse_Rec r;
        r.SetAlertType(type);
        r.SetAlertDate(date++);
        // The increment above has run, so the first alert has date 20240115 and value 20240116,
        // and the third has 20240117 and 20240118.
        r.SetEightByteValue(date);
        r.SetMsgLength(static_cast<int16_t>(msg.size()));
        r.SetMsg(msg);
        std::vector<uint8_t> b(1100);
        // The buffer is cut to the packed length so that the next record starts directly behind
        // this one, with no padding between them.
        b.resize(static_cast<size_t>(r.PackRecord(b)));
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

// Runs the library on a test host and collects what it produces. Each test starts with a download
// under way whose first order request is waiting for its block, and with empty collections. A test
// then feeds blocks through Reply() and reads the results through the accessors. The log,
// message-box and question hooks share their vectors with those accessors under mutex_.
class DownLoadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Recording begins before the library starts, so that nothing it publishes from then on is
        // missed.
        for (const char* topic : kTopics) {
            host_.bus().Record(topic);
        }
        platform::SetLogSink([this](platform::LogLevel level, std::string_view text) {
            const std::lock_guard lock(mutex_);
            if (level == platform::LogLevel::Err || level == platform::LogLevel::Warn) {
                problems_.emplace_back(text);
            }
        });
        previousHook_ =
            platform::ExchangeMessageBoxHook([this](const platform::MessageBoxRequest& r) {
                const std::lock_guard lock(mutex_);
                boxes_.push_back(r);
                return platform::IDOK;
            });
        // The hook keeps the answer callback instead of running it. The test can therefore decide
        // when the user replies, and with which button, even after a new download has begun.
        previousQuestion_ = platform::ExchangeQuestionHook(
            [this](const platform::MessageBoxRequest& r, platform::MessageBoxAnswer answer) {
                const std::lock_guard lock(mutex_);
                questions_.push_back(r);
                answers_.push_back(std::move(answer));
            });
        // A fatal failure here makes the test framework skip the test body, but TearDown still
        // runs, so the hooks must already be in place to be exchanged back.
        ASSERT_TRUE(host_.Start("DownLoads", "InitialiseDownLoads"));
        setPriceFlag_ = host_.Bind<int32_t(char)>("SettingStore", "SetPriceQryFlag");
        getStatus_ = host_.Bind<int32_t()>("SettingStore", "GetDownloadStatus");
        ASSERT_NE(setPriceFlag_, nullptr);
        // Price mode 'N' is set before the download starts, so that a finished news stage goes
        // straight to the subscription without opening the stream.
        setPriceFlag_('N');
        // The blocks a test sends are accepted only while a request waits for them, so a download
        // has to be running. Clear() then removes the traces of this first request from the
        // collections.
        StartDownload();
        Clear();
    }
    void TearDown() override {
        // The hooks capture this fixture. Since host_ is the first member it is destroyed last,
        // after the mutex and the vectors, and a hook still installed at that point would touch
        // members that no longer exist.
        platform::ExchangeMessageBoxHook(previousHook_);
        platform::ExchangeQuestionHook(previousQuestion_);
        platform::SetLogSink({});
    }

    // Builds what the chain receives from the bus: four bytes of response code in native byte
    // order, then the packed body. With rc 0 the block is read as data; a code such as 1503
    // refuses it whatever the body holds.
    void Reply(const char* code, const std::vector<uint8_t>& body, int32_t rc = 0) {
        std::vector<uint8_t> block(4 + body.size());
        std::memcpy(block.data(), &rc, 4);
        std::copy(body.begin(), body.end(), block.begin() + 4);
        host_.Publish(code, block.data(), static_cast<int32_t>(block.size()));
    }
    // Empties the collected evidence and leaves the library's own state alone: the running
    // download, its resume keys and an open question survive. The bus, the requests and the lines
    // are cleared together because Events() pairs them by position.
    void Clear() {
        host_.bus().Clear();
        host_.ClearLines();
        const std::lock_guard lock(mutex_);
        problems_.clear();
        boxes_.clear();
        questions_.clear();
        answers_.clear();
    }
    std::vector<platform::MessageBoxRequest> Questions() {
        const std::lock_guard lock(mutex_);
        return questions_;
    }
    // The answer to the latest question, run later as the window thread runs it.
    platform::MessageBoxAnswer LastAnswer() {
        // Hands out a copy, which stays callable after Clear() has emptied the vector. With no
        // question recorded the test fails here and gets a callback that does nothing, so calling
        // the result does no harm.
        const std::lock_guard lock(mutex_);
        EXPECT_FALSE(answers_.empty());
        return answers_.empty() ? platform::MessageBoxAnswer([](int) {}) : answers_.back();
    }
    std::vector<std::string> LineTexts() const {
        std::vector<std::string> out;
        for (const auto& line : host_.Lines()) {
            out.push_back(line.text);
        }
        return out;
    }
    std::vector<std::string> Codes() const {
        std::vector<std::string> out;
        for (const auto& r : host_.Requests()) {
            out.push_back(r.code);
        }
        return out;
    }
    // Records a failure and returns a blank request when none was sent, so that callers can go on
    // to compare fields without reading an empty vector.
    pelk::orders::testing::Request LastRequest() const {
        const auto all = host_.Requests();
        EXPECT_FALSE(all.empty());
        return all.empty() ? pelk::orders::testing::Request{} : all.back();
    }
    // Takes the newest request of all, not the newest with this code, so a request sent after the
    // expected one makes the code check fail. The unpack must consume at least one byte.
    template <typename Msg>
    Msg LastBody(const char* code) const {
        Msg m;
        const auto r = LastRequest();
        EXPECT_EQ(r.code, code);
        int offset = 0;
        EXPECT_GT(m.Unpack(r.body, &offset), 0);
        return m;
    }
    // The topics in the order they were published; requests by their code, lines by text.
    std::vector<std::string> Events() {
        // The bus gives the order and the host gives the decoded contents, so the nth PELKRETQ
        // message is paired with the nth request and the nth UIORDADDRSP with the nth line. Text
        // lines are put in quotes to set them apart from topics. A message with no decoded partner
        // shows as a question mark and spoils the comparison.
        std::vector<std::string> out;
        const auto requests = host_.Requests();
        const auto lines = host_.Lines();
        size_t request = 0, line = 0;
        for (const auto& m : host_.bus().Messages()) {
            if (m.topic == "PELKRETQ") {
                out.push_back(request < requests.size() ? requests[request++].code : "?");
            } else if (m.topic == "UIORDADDRSP") {
                out.push_back(line < lines.size() ? "'" + lines[line++].text + "'" : "'?'");
            } else {
                out.push_back(m.topic);
            }
        }
        return out;
    }
    std::vector<std::string> Problems() {
        const std::lock_guard lock(mutex_);
        return problems_;
    }
    std::vector<platform::MessageBoxRequest> Boxes() {
        const std::lock_guard lock(mutex_);
        return boxes_;
    }
    // A download starts as LoginGate starts it, with the trigger of its first order request.
    void StartDownload() {
        // The client id given here is the one the download's later requests must carry, as the
        // chain test checks.
        rec::DownloadTriggerRec trigger{};
        std::strcpy(trigger.ClientId, "DEALER01");
        host_.Publish("ORBDLDRQ", &trigger, sizeof trigger);
    }
    // Switches the alert stage on and notes that in alerts_, because LeadTo() has to know whether
    // the chain will stop for alerts on its way to the news.
    void AskAlerts() {
        const int32_t zero = 0;
        host_.Publish("ALERTDLD", &zero, sizeof zero);
        alerts_ = true;
    }
    // Ends the order and trade stages, so a test starts at the conversions.
    void ThroughTrades() {
        // Empty last blocks are enough to end a stage. After these two the request that waits is
        // the one for conversions.
        Reply("ORBDLDRP", OrderBlock(' ', {}));
        Reply("TRDDLDRP", TradeBlock(' ', {}));
    }
    // A fresh download whose stages before the topic's end with their last blocks: the next
    // block of the topic is the one its request waits for.
    void LeadTo(const std::string& topic) {
        // A new download is needed because a stage that has ended no longer accepts blocks.
        // LeadTo("CTODDWNP"), for example, ends the orders and the trades and stops there;
        // "PRNEWDRP" is not in the table, so the loop runs through to its end.
        StartDownload();
        const std::vector<std::pair<const char*, std::vector<uint8_t>>> stages = {
            {"ORBDLDRP", OrderBlock(' ', {})},
            {"TRDDLDRP", TradeBlock(' ', {})},
            {"CTODDWNP", ConversionBlock(' ', {})},
            {"ALTDLDRP", AlertBlock(' ', {})}};
        for (const auto& [stage, last] : stages) {
            if (topic == stage) {
                break;
            }
            // Without the alert stage no request waits for an alert block, and sending one would
            // only log that it was dropped.
            if (std::string_view(stage) != "ALTDLDRP" || alerts_) {
                Reply(stage, last);
            }
        }
        // The requests and lines of the stages passed on the way are removed, so a test can count
        // from zero.
        Clear();
    }

    OrderHost host_;
    // Follows AskAlerts() for this fixture only; it is not read back from the library.
    bool alerts_ = false;
    int32_t (*setPriceFlag_)(char) = nullptr;
    int32_t (*getStatus_)() = nullptr;
    // Guards the four vectors below, which the hooks fill and the accessors copy.
    std::mutex mutex_;
    std::vector<std::string> problems_;
    std::vector<platform::MessageBoxRequest> boxes_;
    std::vector<platform::MessageBoxRequest> questions_;
    // Grows together with questions_, so the answer at an index belongs to the question at the
    // same index.
    std::vector<platform::MessageBoxAnswer> answers_;
    platform::MessageBoxHook previousHook_;
    platform::QuestionHook previousQuestion_;
};

// Declared first: "ALERTDLD" stays in force for the life of the library.
TEST_F(DownLoadsTest, ChainWithoutAlertsRunsEveryStageInOrder) {
    // Orders: three records and more to come.
    Reply("ORBDLDRP", OrderBlock('N', {Order(1), Order(2, 5, -1), Order(3, 5, 1)}));
    // One record reaches each of the three caches: the product 2 order and the two product 5
    // orders with different legs.
    EXPECT_EQ(host_.bus().Count("ORDCACHE"), 1u);
    EXPECT_EQ(host_.bus().Count("SPORDCACHE"), 1u);
    EXPECT_EQ(host_.bus().Count("DRORDCACHE"), 1u);
    auto next = LastBody<pc::TDownLoadRequest>("ORBDLDRQ");
    EXPECT_EQ(next.GetQueryType(), 0);
    // The key comes from the last record of the block, Order(3), although the three records went
    // to different caches.
    EXPECT_EQ(next.GetDate(), 20240103);
    EXPECT_EQ(next.GetEightByteValue(), 1003);
    EXPECT_EQ(LastRequest().client, "DEALER01");
    ASSERT_FALSE(host_.Lines().empty());
    EXPECT_EQ(host_.Lines()[0].text, "   Order Download Started ....");
    EXPECT_EQ(host_.Lines()[0].kind, 4);

    Clear();
    Reply("ORBDLDRP", OrderBlock(' ', {Order(4)}));
    // The order matters to the listeners: the records come first, then the completion line and
    // DWLDEND, and the trade stage is asked for only after that. The line that announces the trade
    // stage follows its request.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"ORDCACHE", "'   Order Download Completed'", "DWLDEND",
                                        "TRDDLDRQ", "'   Trade Download Started ...'"}));
    next = LastBody<pc::TDownLoadRequest>("TRDDLDRQ");
    EXPECT_EQ(next.GetQueryType(), 1);
    // A new stage starts from date 0 and does not inherit the key of the order stage.
    EXPECT_EQ(next.GetDate(), 0);

    // Trades: only equity trades are logged; the status is 1 before the conversion request.
    Clear();
    Reply("TRDDLDRP", TradeBlock('N', {Trade(1), Trade(2, 5)}));
    EXPECT_EQ(host_.bus().Count("TRDCACHE"), 1u);
    EXPECT_EQ(host_.bus().Count("DRTRDDWLDCACHE"), 1u);
    next = LastBody<pc::TDownLoadRequest>("TRDDLDRQ");
    // The derivative trade is the last record and therefore gives the key, even though it went to
    // another cache than the first.
    EXPECT_EQ(next.GetDate(), 20240202);
    EXPECT_EQ(next.GetEightByteValue(), 2002);
    Clear();
    Reply("TRDDLDRP", TradeBlock(' ', {}));
    // An empty last block completes the stage just as one with records does.
    EXPECT_EQ(Events(), (std::vector<std::string>{"'   Trade Download Completed ...'", "TRDWLDEND",
                                                  "CTODDWNQ"}));
    // The download status is 1 while the conversions are outstanding and falls back to 0 when
    // their stage ends.
    EXPECT_EQ(getStatus_(), 1);
    // The first conversion request does not start from 0 but from a date in yyyymmdd form. The
    // test can't know its exact value, so it checks a lower bound.
    EXPECT_GT(LastBody<pc::TConvertToDeliveryQueryQ>("CTODDWNQ").GetTransactDate(), 20240000);

    // Conversions: the refused record is left out, the next request resumes after the second.
    Clear();
    Reply("CTODDWNP",
          ConversionBlock('N', {Conversion(2, 0, 20240115, 7), Conversion(5, 5, 20240116, 8)}));
    // Two records went in and one comes out: the second has response code 5 and is not published.
    ASSERT_EQ(host_.bus().Count("CTODDLDR"), 1u);
    const auto c = As<rec::ConversionCacheRec>(host_.bus().Received("CTODDLDR")[0]);
    EXPECT_EQ(c.ProductType, 2);
    EXPECT_EQ(c.PositionKind, 0);
    EXPECT_EQ(c.Reserved28, 1);
    EXPECT_STREQ(c.UniqueSymbol, "ABC");
    EXPECT_STREQ(c.ClientId, "INV0001");
    const auto q = LastBody<pc::TConvertToDeliveryQueryQ>("CTODDWNQ");
    // The refused record still moves the key on to 20240116 and 8; otherwise the same block would
    // be asked for again.
    EXPECT_EQ(q.GetTransactDate(), 20240116);
    EXPECT_EQ(q.GetRequestStamp(), 8);

    // Without "ALERTDLD" the news follow, from date 0.
    Clear();
    Reply("CTODDWNP", ConversionBlock(' ', {}));
    EXPECT_EQ(getStatus_(), 0);
    next = LastBody<pc::TDownLoadRequest>("PRNEWDRQ");
    EXPECT_EQ(next.GetQueryType(), 2);
    EXPECT_EQ(next.GetDate(), 0);

    // News: an empty text posts nothing but still gives the resume key.
    Clear();
    Reply("PRNEWDRP", NewsBlock('N', {"first item   ", ""}));
    // Trailing blanks are cut from the first text, and the second, which is empty, adds no line.
    ASSERT_EQ(host_.Lines().size(), 1u);
    EXPECT_EQ(host_.Lines()[0].text, "first item");
    EXPECT_EQ(host_.Lines()[0].kind, 3);
    next = LastBody<pc::TDownLoadRequest>("PRNEWDRQ");
    // Date 2 and value 30 belong to the empty second item, so the key moves on past an item that
    // showed nothing.
    EXPECT_EQ(next.GetDate(), 2);
    EXPECT_EQ(next.GetEightByteValue(), 30);
    Clear();
    Reply("PRNEWDRP", NewsBlock(' ', {"second"}));
    EXPECT_EQ(Events(), (std::vector<std::string>{"'second'", "SUBSCRIB"}));
    // The closing subscription ends the chain and, unlike the download requests, carries no client
    // id.
    EXPECT_EQ(LastRequest().published, 24u);
    EXPECT_EQ(LastRequest().client, "");

    // With price mode 'S' the stream opens first.
    setPriceFlag_('S');
    LeadTo("PRNEWDRP");
    Reply("PRNEWDRP", NewsBlock(' ', {}));
    EXPECT_EQ(Events(), (std::vector<std::string>{"STRMCONN", "SUBSCRIB"}));

    // The next session's download says it started too, once for all its blocks.
    const auto started = [this] {
        const auto lines = host_.Lines();
        return std::count_if(lines.begin(), lines.end(), [](const auto& line) {
            return line.text == "   Order Download Started ....";
        });
    };
    Clear();
    StartDownload();
    Reply("ORBDLDRP", OrderBlock('N', {Order(5)}));
    Reply("ORBDLDRP", OrderBlock(' ', {}));
    EXPECT_EQ(started(), 1);
    // Covers the last session only, because Clear() has emptied the log collection before it.
    EXPECT_TRUE(Problems().empty());
}

TEST_F(DownLoadsTest, OrderAndTradeRecordsAsTheCachesReadThem) {
    pc::TDownLoadOrderResponse o = Order(1);
    o.SetAccountNo("ACC1");
    Reply("ORBDLDRP", OrderBlock(' ', {o}));
    ASSERT_EQ(host_.bus().Count("ORDCACHE"), 1u);
    const auto r = As<rec::OrderCacheRec>(host_.bus().Received("ORDCACHE")[0]);
    // The key joins the product and the symbol without its trailing blanks: product 2 and "ABC   "
    // give "2-ABC". The symbol field itself keeps the blanks.
    EXPECT_STREQ(r.m_Key, "2-ABC");
    EXPECT_STREQ(r.m_Symbol, "ABC   ");
    // An order carries a single blank here, while a trade, checked further down, carries an empty
    // text.
    EXPECT_STREQ(r.m_ExtraText, " ");
    EXPECT_STREQ(r.m_AccountNo, "ACC1");
    EXPECT_EQ(r.m_EightByteValue, 1001);

    // Leg -1 sends a product 5 order to a derivative cache, but with product 2 the order stays in
    // ORDCACHE.
    pc::TDownLoadOrderResponse equitySpread = Order(2, 2, -1);
    // The first last block ended the order stage, so another order block is accepted only after a
    // new start.
    StartDownload();
    Reply("ORBDLDRP", OrderBlock(' ', {equitySpread}));
    // The count is 2 because nothing was cleared since the first order.
    EXPECT_EQ(host_.bus().Count("ORDCACHE"), 2u);

    Reply("TRDDLDRP", TradeBlock(' ', {Trade(1)}));
    const auto t = As<rec::TradeCacheRec>(host_.bus().Received("TRDCACHE").at(0));
    EXPECT_STREQ(t.m_ExtraText, "");
    EXPECT_STREQ(t.m_TradeId, "T1");
    EXPECT_EQ(t.m_EightByteValue, 2001);
}

TEST_F(DownLoadsTest, AlertsFollowConversionsOnceAsked) {
    // Has to come before the conversions end, since that is the point where the chain chooses
    // between alerts and news.
    AskAlerts();
    ThroughTrades();
    Clear();
    Reply("CTODDWNP", ConversionBlock(' ', {}));
    auto q = LastBody<pc::TAlertDownloadRequest>("ALTDLDRQ");
    EXPECT_GT(q.GetDate(), 20240000);
    EXPECT_EQ(q.GetEightByteValue(), 0);

    // A body shorter than its kind's layout (an MTM alert of 3 bytes) is dropped here, where
    // its length is still known: on the bus it would be padded with zeros. A kind without a
    // body passes. The next request still resumes after the last record.
    Clear();
    Reply("ALTDLDRP", AlertBlock('N', {{6, std::string(40, 'm')}, {1, "abc"}, {8, "x"}}));
    ASSERT_EQ(host_.bus().Count("ALTDWNLD"), 2u);
    const auto bytes = host_.bus().Received("ALTDWNLD")[0];
    // The record on the bus has a fixed size of 1032 bytes, however short the message is.
    ASSERT_EQ(bytes.size(), 1032u);
    const auto a = As<rec::AlertMessageRec>(bytes);
    EXPECT_EQ(a.AlertType, 6);
    EXPECT_EQ(std::string(a.Message, 40), std::string(40, 'm'));
    // The byte behind the 40 characters must be zero, so that a reader can treat the message as a
    // terminated text.
    EXPECT_EQ(a.Message[40], '\0');
    EXPECT_EQ(As<rec::AlertMessageRec>(host_.bus().Received("ALTDWNLD")[1]).AlertType, 8);
    q = LastBody<pc::TAlertDownloadRequest>("ALTDLDRQ");
    // Three alerts were sent, dated 20240115 to 20240117. The date of the third is asked for
    // although the second was dropped.
    EXPECT_EQ(q.GetDate(), 20240117);

    Clear();
    Reply("ALTDLDRP", AlertBlock(' ', {}));
    const auto n = LastBody<pc::TDownLoadRequest>("PRNEWDRQ");
    EXPECT_EQ(n.GetDate(), 0);
    EXPECT_EQ(n.GetEightByteValue(), 0);
}

// A refused block, a block that does not read, and an empty block asked twice at one key each
// end their stage, and the chain goes on to the next.
TEST_F(DownLoadsTest, EveryStageEndsOnRefusalBadBlockOrRepeatedEmptyBlock) {
    const int32_t zero = 0;
    AskAlerts();
    // One row for each stage of the chain, in chain order, with the blocks that cut the stage
    // short and those that end it properly. The rows link up: the next request of one row is the
    // own request of the row below it.
    struct Case {
        const char* topic;
        const char* stage;
        const char* next;           // the request that follows the stage's end
        std::vector<uint8_t> good;  // an empty 'N' block of the stage
        std::vector<uint8_t> bad;   // a block that announces more than it holds
        const char* again;          // the stage's own request
        std::vector<uint8_t> last;  // a last block
        const char* lack;           // what the user is told may be missing
        const char* completed;      // the line of a stage's real end, where it has one
    };
    std::vector<uint8_t> badOrders = OrderBlock('N', {Order(1), Order(2)});
    // Ten bytes less leave the first order whole and the second incomplete, so the test can tell
    // whether a block is rejected as a whole.
    badOrders.resize(badOrders.size() - 10);
    std::vector<uint8_t> badTrades = TradeBlock('N', {Trade(1)});
    badTrades.resize(200);
    std::vector<uint8_t> badNews = NewsBlock('N', {"text"});
    badNews[4] = 0x7F;  // a length far above 1023
    std::vector<uint8_t> badConversions = ConversionBlock('N', {Conversion(2, 0, 1, 1)});
    // The block now announces nine records and holds one.
    badConversions[2] = 9;
    std::vector<uint8_t> badAlerts = AlertBlock('N', {{1, "abc"}});
    // The index skips the 15 bytes of the block header and then 13 bytes of the first record,
    // where its message length lies.
    badAlerts[15 + 13] = 0xFF;  // a negative message length
    const std::vector<Case> cases = {
        {"ORBDLDRP", "Order", "TRDDLDRQ", OrderBlock('N', {}), badOrders, "ORBDLDRQ",
         OrderBlock(' ', {Order(7)}), "the order book may lack orders",
         "   Order Download Completed"},
        {"TRDDLDRP", "Trade", "CTODDWNQ", TradeBlock('N', {}), badTrades, "TRDDLDRQ",
         TradeBlock(' ', {}), "the trade book may lack trades", "   Trade Download Completed ..."},
        {"CTODDWNP", "Conversion", "ALTDLDRQ", ConversionBlock('N', {}), badConversions, "CTODDWNQ",
         ConversionBlock(' ', {}), "the positions may lack conversions", nullptr},
        {"ALTDLDRP", "Alert", "PRNEWDRQ", AlertBlock('N', {}), badAlerts, "ALTDLDRQ",
         AlertBlock(' ', {}), "alerts of the day may be missing", nullptr},
        {"PRNEWDRP", "News", "SUBSCRIB", NewsBlock('N', {}), badNews, "PRNEWDRQ",
         NewsBlock(' ', {}), "news of the day may be missing", nullptr},
    };
    // A stage cut short is never "Completed": one line and one question say what may be
    // missing, and the chain goes on.
    const auto expectCutShort = [&](const Case& c) {
        const std::vector<std::string> lines = LineTexts();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) {
                                    return l.find("Completed") != std::string::npos;
                                }),
                  0);
        EXPECT_EQ(std::count(lines.begin(), lines.end(),
                             std::string("   ") + c.stage +
                                 " Download Incomplete: " + std::string(c.lack)),
                  1)
            << ::testing::PrintToString(lines);
        ASSERT_EQ(Questions().size(), 1u);
        EXPECT_NE(Questions()[0].text.find(c.lack), std::string::npos) << Questions()[0].text;
        EXPECT_EQ(Questions()[0].flags & platform::MB_TYPEMASK, platform::MB_YESNO);
        EXPECT_EQ(Codes().back(), c.next);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        // Each stage is cut short in three ways, and each way starts from a fresh download that
        // LeadTo() has brought to this stage.
        LeadTo(c.topic);
        // The body is well formed, so the response code alone is what ends the stage.
        Reply(c.topic, c.good, 1503);
        EXPECT_EQ(Codes().back(), c.next);
        // A refusal gets a line of its own with the code in brackets, in addition to the line that
        // says what may be missing.
        bool named = false;
        for (const auto& line : host_.Lines()) {
            named = named || line.text == std::string("   ") + c.stage + " Download Refused [1503]";
        }
        EXPECT_TRUE(named);
        expectCutShort(c);
        // No: nothing more is asked.
        const size_t sent = Codes().size();
        // Answering also closes the question. Left open, it would keep the same stage from raising
        // a new one in the next step, where one is expected.
        LastAnswer()(platform::IDNO);
        EXPECT_EQ(Codes().size(), sent);

        LeadTo(c.topic);
        Reply(c.topic, c.bad);
        EXPECT_EQ(Codes().back(), c.next);
        EXPECT_EQ(Problems().size(), 1u);
        // Nothing of a bad block is published, not even records in front of the damage: the first
        // of the two orders in badOrders is complete and still must not appear.
        for (const char* cache : {"ORDCACHE", "TRDCACHE", "CTODDLDR", "ALTDWNLD"}) {
            EXPECT_EQ(host_.bus().Count(cache), 0u) << cache;
        }
        expectCutShort(c);
        // Yes: the stage is asked again, and its last block ends it without a second run of
        // the stages after it.
        const platform::MessageBoxAnswer answer = LastAnswer();
        // The answer is copied first because Clear() empties the vector that holds it.
        Clear();
        answer(platform::IDYES);
        ASSERT_EQ(Codes().size(), 1u);
        EXPECT_EQ(Codes().back(), c.again);
        Reply(c.topic, c.last);
        // Still one request: the later stages already ran when this one was cut short, and
        // completing it afterwards must not start them again.
        EXPECT_EQ(Codes().size(), 1u) << ::testing::PrintToString(Codes());
        EXPECT_TRUE(Questions().empty());
        // Conversions, alerts and news have no completion line to look for.
        if (c.completed != nullptr) {
            EXPECT_EQ(LineTexts().back(), c.completed);
        }

        LeadTo(c.topic);
        Reply(c.topic, c.good);
        // One empty 'N' block is tolerated: the stage asks again with its own request. The second
        // one at the same key shows no progress and ends the stage, which keeps the chain from
        // asking for ever.
        EXPECT_EQ(Codes().size(), 1u);
        EXPECT_NE(Codes().back(), c.next);
        Reply(c.topic, c.good);
        EXPECT_EQ(Codes().back(), c.next);
        EXPECT_EQ(Problems().size(), 1u);
        expectCutShort(c);
    }
    // A refused conversion download comes as "CTODFAIL" and ends the stage at once.
    LeadTo("CTODDWNP");
    host_.Publish("CTODFAIL", &zero, sizeof zero);
    // Alerts were asked for in this test, so the stage after the conversions is the alert stage
    // and not the news.
    EXPECT_EQ(Codes(), (std::vector<std::string>{"ALTDLDRQ"}));
    EXPECT_EQ(getStatus_(), 0);
}

// A download asked again resumes from what its own session read: from the start when the stage
// read nothing, never from the last record of an earlier session.
TEST_F(DownLoadsTest, ADownloadAskedAgainResumesWithinItsOwnSession) {
    // This session leaves keys behind, 1003 for the orders and 2001 for the trades, which the next
    // session must not use.
    Reply("ORBDLDRP", OrderBlock('N', {Order(1), Order(2)}));
    Reply("ORBDLDRP", OrderBlock(' ', {Order(3)}));
    Reply("TRDDLDRP", TradeBlock(' ', {Trade(1)}));
    std::vector<uint8_t> bad = OrderBlock('N', {Order(1)});
    bad.resize(bad.size() - 10);
    std::vector<uint8_t> badTrades = TradeBlock('N', {Trade(1)});
    badTrades.resize(200);

    // The next session: both first blocks are bad; each stage is asked again from the start.
    StartDownload();
    // The bad order block ends its stage and the chain asks for trades, so the bad trade block
    // that follows is also one a request waits for.
    Reply("ORBDLDRP", bad);
    Reply("TRDDLDRP", badTrades);
    // The limit of one open question holds for each stage, so two stages can each have theirs open
    // at once.
    ASSERT_EQ(Questions().size(), 2u);
    std::vector<platform::MessageBoxAnswer> answers;
    {
        const std::lock_guard lock(mutex_);
        answers = answers_;
    }
    Clear();
    // The questions were raised in stage order, so the first answer belongs to the orders and the
    // second to the trades.
    answers[0](platform::IDYES);
    answers[1](platform::IDYES);
    ASSERT_EQ(host_.Requests().size(), 2u);
    for (const auto& r : host_.Requests()) {
        pc::TDownLoadRequest q;
        int offset = 0;
        ASSERT_GT(q.Unpack(r.body, &offset), 0);
        // Zero in both fields asks for the whole book. Resuming at 20240103 would leave out the
        // orders this session never received.
        EXPECT_EQ(q.GetDate(), 0) << r.code;
        EXPECT_EQ(q.GetEightByteValue(), 0) << r.code;
    }
    // The whole book comes and only then is the stage complete.
    Reply("ORBDLDRP", OrderBlock(' ', {Order(1), Order(2), Order(3)}));
    EXPECT_EQ(host_.bus().Count("ORDCACHE"), 3u);
    EXPECT_EQ(LineTexts().back(), "   Order Download Completed");

    // A stage that read a block before the bad one resumes after that block's last record.
    StartDownload();
    Reply("ORBDLDRP", OrderBlock('N', {Order(4)}));
    // The damaged block adds nothing to the key, which stays at Order(4), the last record that was
    // read.
    Reply("ORBDLDRP", bad);
    const platform::MessageBoxAnswer again = LastAnswer();
    Clear();
    again(platform::IDYES);
    const auto q = LastBody<pc::TDownLoadRequest>("ORBDLDRQ");
    EXPECT_EQ(q.GetDate(), 20240104);
    EXPECT_EQ(q.GetEightByteValue(), 1004);
}

// A block no request of the chain waits for (a late or repeated answer, a forged one) is dropped
// with one line: it publishes nothing, asks nothing and raises no question. One question per
// stage is open at a time; its answer asks for the stage of the download running then.
TEST_F(DownLoadsTest, ABlockNoRequestWaitsForIsDroppedAndOneQuestionPerStageIsOpen) {
    // Runs a whole chain to its end, after which no download request is open and a further block
    // is unexpected.
    Reply("ORBDLDRP", OrderBlock(' ', {Order(1)}));
    Reply("TRDDLDRP", TradeBlock(' ', {Trade(1)}));
    Reply("CTODDWNP", ConversionBlock(' ', {}));
    Reply("PRNEWDRP", NewsBlock(' ', {}));
    ASSERT_EQ(Codes().back(), "SUBSCRIB");
    Clear();
    std::vector<uint8_t> noise(60);
    for (size_t i = 0; i < noise.size(); ++i) {
        // Gives the same bytes on every run: 11, 48, 85 and so on, wrapping at 256. A failure can
        // therefore be repeated.
        noise[i] = static_cast<uint8_t>(i * 37 + 11);
    }
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> stray = {
        {"ORBDLDRP", OrderBlock(' ', {Order(9)})},
        {"ORBDLDRP", noise},
        {"TRDDLDRP", TradeBlock('N', {Trade(9)})},
        {"TRDDLDRP", noise},
        {"CTODDWNP", ConversionBlock(' ', {Conversion(2, 0, 1, 1)})},
        {"CTODDWNP", noise},
        {"ALTDLDRP", AlertBlock(' ', {{1, "abc"}})},
        {"ALTDLDRP", noise},
        {"PRNEWDRP", NewsBlock(' ', {"stray"})}};
    // Well-formed blocks and noise are treated alike, because whether a request waits is what
    // decides here and not the content.
    for (const auto& [topic, body] : stray) {
        Reply(topic, body);
    }
    const int32_t zero = 0;
    host_.Publish("CTODFAIL", &zero, sizeof zero);
    for (const char* topic : {"ORDCACHE", "TRDCACHE", "CTODDLDR", "ALTDWNLD", "DWLDEND"}) {
        EXPECT_EQ(host_.bus().Count(topic), 0u) << topic;
    }
    EXPECT_TRUE(Codes().empty()) << ::testing::PrintToString(Codes());
    EXPECT_TRUE(host_.Lines().empty());
    EXPECT_TRUE(Questions().empty());
    const std::vector<std::string> problems = Problems();
    // Nine stray blocks and the CTODFAIL give ten lines, one for each message dropped.
    ASSERT_EQ(problems.size(), stray.size() + 1);
    EXPECT_EQ(problems[0], "DownLoads: ORBDLDRP arrived while no request waits for it; dropped");
    EXPECT_EQ(problems.back(),
              "DownLoads: CTODFAIL arrived while no request waits for it; dropped");

    // The order stage cut short twice, in two sessions, while its question is open: one
    // question, whose answer asks for the later session's orders.
    std::vector<uint8_t> bad = OrderBlock('N', {Order(1)});
    bad.resize(bad.size() - 10);
    StartDownload();
    Reply("ORBDLDRP", bad);
    ASSERT_EQ(Questions().size(), 1u);
    const platform::MessageBoxAnswer first = LastAnswer();
    StartDownload();
    // This good block gives the second session a key of its own, 1005, by which the request after
    // the answer can be recognised.
    Reply("ORBDLDRP", OrderBlock('N', {Order(5)}));
    Reply("ORBDLDRP", bad);
    // The order stage was cut short twice, but its first question is still unanswered, so no
    // second one is raised.
    EXPECT_EQ(Questions().size(), 1u);
    Clear();
    first(platform::IDYES);
    ASSERT_EQ(Codes(), std::vector<std::string>{"ORBDLDRQ"});
    EXPECT_EQ(LastBody<pc::TDownLoadRequest>("ORBDLDRQ").GetEightByteValue(), 1005);
    // A question of a stage the running download has not cut short asks nothing.
    Reply("ORBDLDRP", bad);
    const platform::MessageBoxAnswer late = LastAnswer();
    // The new download has not cut its order stage short, so a Yes to the older question has
    // nothing to ask for. Clear() then removes the traces of the start itself.
    StartDownload();
    Clear();
    late(platform::IDYES);
    EXPECT_TRUE(Codes().empty());
}

// The error record names the request that failed, and that name decides the outcome: the order and
// news requests log off with a message box, while the conversion request and the subscription do
// neither.
TEST_F(DownLoadsTest, ApplicationErrorOfADownloadRequestLogsOff) {
    struct Case {
        const char* code;
        bool logsOff;
    };
    for (const Case& c : {Case{"PRNEWDRQ", true}, Case{"ORBDLDRQ", true}, Case{"CTODDWNQ", false},
                          Case{"SUBSCRIB", false}}) {
        SCOPED_TRACE(c.code);
        Clear();
        rec::AppErrorRec e{};
        e.ErrorCode = 202;
        std::strcpy(e.MessageCode, c.code);
        // The record is published straight to its topic without Reply(), because it has no
        // response code in front.
        host_.Publish("APPLERR", &e, sizeof e);
        ASSERT_EQ(Boxes().size(), c.logsOff ? 1u : 0u);
        ASSERT_EQ(host_.bus().Count("UILOGOFP"), c.logsOff ? 1u : 0u);
        if (c.logsOff) {
            EXPECT_EQ(Boxes()[0].text, " Application Error 202 ");
            EXPECT_EQ(Boxes()[0].caption, "Error");
            EXPECT_EQ(Boxes()[0].flags, platform::MB_OK);
            const auto notice = As<rec::LogoffNoticeRec>(host_.bus().Received("UILOGOFP")[0]);
            EXPECT_EQ(notice.ResultCode, 0);
            EXPECT_EQ(notice.LogUserStatus, 2);
        }
    }
}

TEST_F(DownLoadsTest, InstrumentQueriesGoOutAndAnswersBecomeRecords) {
    // Owns the strings that the request records below point to, so it has to live until the last
    // of them has been published.
    Texts texts;
    // NSE's lookup for exchange 0, BSE's for exchange 1: the same text finds different rows.
    const std::string windowSymbol =
        OrderHost::WindowSymbol(host_.Pick(pelk::gen::Segment::NseEquity, 0));
    const std::string nse = host_.scrip().GetUniqSymForNSESymSR(windowSymbol);
    ASSERT_FALSE(nse.empty());
    // Precondition for the two queries that follow: if both lookups gave the same symbol, the test
    // could not tell which exchange was used.
    ASSERT_NE(nse, host_.scrip().GetUniqSymForBSESymSR(windowSymbol));
    rec::InstrumentInfoRequestRec bseQuery{2, 1, texts(windowSymbol), 0};
    host_.Publish("INSINFREQ", &bseQuery, sizeof bseQuery);
    EXPECT_EQ(LastBody<pc::TSecurityInfoRequest>("INSINFOQ").GetSymbol(),
              host_.scrip().GetUniqSymForBSESymSR(windowSymbol));
    rec::InstrumentInfoRequestRec query{2, 0, texts(windowSymbol), 2};
    host_.Publish("INSINFREQ", &query, sizeof query);
    auto q = LastBody<pc::TSecurityInfoRequest>("INSINFOQ");
    // The window's text is replaced by the unique symbol of the exchange, and exchange 0 goes out
    // as the text "NSE".
    EXPECT_EQ(q.GetSymbol(), nse);
    EXPECT_EQ(q.GetExchangeID(), "NSE");
    EXPECT_EQ(q.GetReportType(), 2);
    EXPECT_EQ(LastRequest().body.size(), 27u);

    rec::SpreadInfoRequestRec spread{5, 0, texts("NOSUCH"), 0};
    host_.Publish("INSSPINFREQ", &spread, sizeof spread);
    const auto sp = LastBody<pc::TSPSecurityInfoRequest>("INSINFOQ");
    const auto spBody = LastRequest().body;
    ASSERT_EQ(spBody.size(), 29u);
    // A symbol that is not found does not stop the request, which goes out with an empty one.
    EXPECT_EQ(sp.GetSymbol(), "");
    // The length is given explicitly because the expected ending contains a zero byte, at which a
    // plain literal would be cut off.
    EXPECT_EQ(std::string(spBody.end() - 3, spBody.end()), std::string("SP\0", 3));

    // A price-statistics answer: the instrument's integers 0 and its texts single blanks.
    pc::TSecurityInfoResp head;
    head.SetProduct(0);
    // The report type tells which structure follows the head: 1 announces the statistics, 0 the
    // instrument details used in DetailRecordTexts.
    head.SetReportType(1);
    pc::TInstStatStructResp stats;
    stats.SetWToDHPrice(77);
    stats.SetallTimeTurnover(-1);
    std::vector<uint8_t> body = Body(head);
    const auto sb = Body(stats);
    // The answer is the two packed parts back to back, with no separator or padding.
    body.insert(body.end(), sb.begin(), sb.end());
    Reply("INSINFOP", body);
    ASSERT_EQ(host_.bus().Count("UIINSINFREP"), 1u);
    // The texts were released with the publication; the integers are read.
    const auto info = As<rec::InstrumentInfoRec>(host_.bus().Received("UIINSINFREP")[0]);
    EXPECT_EQ(info.ExchToken, 0);
    EXPECT_EQ(info.WToDHPrice, 77);
    Reply("INSINFOP", body, 5);
    Reply("INSINFOP", std::vector<uint8_t>(body.begin(), body.end() - 1));
    // The count stays at 1: neither the answer with response code 5 nor the one that is a byte
    // short becomes a record.
    EXPECT_EQ(host_.bus().Count("UIINSINFREP"), 1u);

    pc::TContractDetailRsp contract;
    contract.SetTickSize(5);
    Reply("FNOINFOP", Body(contract));
    ASSERT_EQ(host_.bus().Count("UIINSFOREP"), 1u);
    EXPECT_EQ(As<rec::ContractInfoRec>(host_.bus().Received("UIINSFOREP")[0]).TickSize, 5);

    pc::TSpreadContractRsp s;
    s.SetProduct(2);
    s.SetExchangeID(0);
    s.SetCIFCode(1);
    s.SetReferencePrice(123);
    Reply("SPDINFOP", Body(s));
    ASSERT_EQ(host_.bus().Count("UIFOSPRES"), 1u);
    EXPECT_EQ(As<rec::SpreadContractInfoRec>(host_.bus().Received("UIFOSPRES")[0]).ReferencePrice,
              123);
}

// The texts of the three detail records, read while the publication lasts.
struct DetailTexts {
    // Texts are copied here during the callback because the records hold pointers that are
    // released with the publication. The mutex covers the callbacks and the test that reads the
    // copies.
    std::mutex mutex;
    std::vector<std::string> info, spread;
};
// The bus callbacks are plain functions and can't capture the fixture, so the copies are kept in
// one static object, created on first use.
DetailTexts& Details() {
    static DetailTexts d;
    return d;
}
int32_t OnInfo(const char16_t*, const char16_t*, void* data, intptr_t) {
    const auto* r = static_cast<const rec::InstrumentInfoRec*>(data);
    const std::lock_guard lock(Details().mutex);
    // Assigning the whole list replaces an earlier answer, so the test sees the latest one.
    Details().info = {Wide(r->SecurityName), Wide(r->Purpose), Wide(r->InsRemark2),
                      Wide(r->ForeignHolding), Wide(r->WToDTurnover)};
    return 0;
}
int32_t OnSpread(const char16_t*, const char16_t*, void* data, intptr_t) {
    const auto* r = static_cast<const rec::SpreadContractInfoRec*>(data);
    const std::lock_guard lock(Details().mutex);
    Details().spread = {Wide(r->Status), Wide(r->FirstLeg), Wide(r->SecondLeg)};
    return 0;
}

TEST_F(DownLoadsTest, DetailRecordTexts) {
    const pelk::bus::Client bus;
    // The pointers given to the bus lead to free functions, and the same number and topic are used
    // again below to remove them.
    bus.Subscribe(77001, "UIINSINFREP", "UIINSINFREP", &OnInfo);
    bus.Subscribe(77001, "UIFOSPRES", "UIFOSPRES", &OnSpread);

    pc::TSecurityInfoResp head;
    head.SetProduct(0);
    // Report type 0 carries no statistics, which is why the turnover text is expected as a single
    // blank further down.
    head.SetReportType(0);
    pc::TInstrInfoStructResp info;
    info.SetSecurityName("ABC LTD");
    info.SetForeignHolding(-1);
    std::vector<uint8_t> body = Body(head);
    const auto ib = Body(info);
    body.insert(body.end(), ib.begin(), ib.end());
    Reply("INSINFOP", body);

    pc::TSpreadContractRsp s;
    s.SetProduct(1);
    s.SetExchangeID(0);
    s.SetCIFCode(1);
    s.SetContractSymbol1("ABC-1");
    s.SetDisplaySymbo11("S20240125");
    s.SetContractSymbol2("ABC");
    s.SetDisplaySymbo12("S20240229");
    Reply("SPDINFOP", Body(s));
    bus.UnSubscribe(77001, "UIINSINFREP", "UIINSINFREP");
    bus.UnSubscribe(77001, "UIFOSPRES", "UIFOSPRES");

    // Locked only after the publications are done, since the callbacks take the same mutex.
    const std::lock_guard lock(Details().mutex);
    // A field that was never set arrives as blanks and not as an empty text, while the holding of
    // -1 is passed on as the text "-1".
    EXPECT_EQ(Details().info,
              (std::vector<std::string>{"ABC LTD", "  ", " ", "-1", " "}));  // "  ": empty
    ASSERT_EQ(Details().spread.size(), 3u);
    EXPECT_EQ(Details().spread[0], " ");
    int32_t product = 0;
    // The expected name comes from the shared helper: the contract symbol "ABC-1" must have been
    // reduced to "ABC", and product 1 named "FX".
    EXPECT_EQ(Details().spread[1], pc::BuildDerivContractName("ABC", "S20240125", "FX", &product));
    EXPECT_EQ(Details().spread[2], pc::BuildDerivContractName("ABC", "S20240229", "FX", &product));
    // Comparing with the helper alone would also succeed if both sides were empty, so part of the
    // name is checked by itself.
    EXPECT_NE(Details().spread[1].find("-ABC-"), std::string::npos);
}

// Texts reach the message window as they are, a text of blanks as an empty one, and with no
// "Client" window the record still goes out.
TEST_F(DownLoadsTest, MessageWindowTextsWithAndWithoutTheClientWindow) {
    ThroughTrades();
    Reply("CTODDWNP", ConversionBlock(' ', {}));
    Clear();
    Reply("PRNEWDRP", NewsBlock('N', {"  leading blanks stay", "     "}));
    // Five blanks still give a line, though an empty one, whereas an item of length 0, as in the
    // chain test, gives none.
    ASSERT_EQ(host_.Lines().size(), 2u);
    EXPECT_EQ(host_.Lines()[0].text, "  leading blanks stay");
    EXPECT_EQ(host_.Lines()[1].text, "");
    const size_t notifies = host_.Notifies().size();
    EXPECT_GE(notifies, 2u);
    platform::DestroyWindow(host_.client());
    Reply("PRNEWDRP", NewsBlock(' ', {"after the window"}));
    // The collection was not cleared, so this is the third line, and it arrived after the window
    // was destroyed.
    ASSERT_EQ(host_.Lines().size(), 3u);
    EXPECT_EQ(host_.Lines()[2].text, "after the window");
    EXPECT_EQ(Codes().back(), "SUBSCRIB");
}

TEST_F(DownLoadsTest, SecondInitialiseAddsNothingAndUnInitialiseRemovesAll) {
    auto* init = host_.Bind<int32_t()>("DownLoads", "InitialiseDownLoads");
    auto* uninit = host_.Bind<int32_t()>("DownLoads", "UnInitialiseDownLoads");
    // The library is already running from SetUp, and a repeated call must still report 0.
    EXPECT_EQ(init(), 0);
    LeadTo("TRDDLDRP");
    Reply("TRDDLDRP", TradeBlock(' ', {Trade(9)}));
    // A second set of subscriptions would handle the block twice; the single record shows there is
    // one.
    EXPECT_EQ(host_.bus().Count("TRDCACHE"), 1u);
    EXPECT_EQ(uninit(), 0);
    Clear();
    // The same block that was accepted a moment ago, followed by an instrument query, must now
    // cause neither a record nor a request.
    Reply("TRDDLDRP", TradeBlock(' ', {Trade(9)}));
    Texts texts;
    rec::InstrumentInfoRequestRec query{2, 0, texts("ABC-EQ"), 0};
    host_.Publish("INSINFREQ", &query, sizeof query);
    EXPECT_EQ(host_.bus().Count("TRDCACHE"), 0u);
    EXPECT_TRUE(Codes().empty());
    // Starting again after the removal must succeed as well, and the library is left initialised.
    EXPECT_EQ(init(), 0);
}

}  // namespace
