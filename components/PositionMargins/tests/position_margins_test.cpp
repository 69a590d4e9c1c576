// PositionMargins through its exports and the real bus: a host publishes the windows' queries
// and the server's pages as ReplyRouter republishes them.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "pelk/common/margin_messages.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/query_fixture.h"
#include "pelk/records/link.h"
#include "pelk/records/queries.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
namespace pm = pelk::common::margins;
using pelk::gen::Segment;
using namespace pelk::orders::testing;

class PositionMarginsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_.bus().RecordRows("UIEQMARPOSQRY", 14, 14);
        host_.bus().RecordRows("UIEQMARDETP", 10, 14);
        host_.bus().Record("UINOREC");
        host_.bus().Record("UIQURYEND");
        ASSERT_TRUE(host_.Start("PositionMargins", "InitialisePositionMargins"));
        unique_ = host_.Unique(host_.Pick(Segment::NseEquity, 1));
    }

    void PositionQuery(const char* topic, int32_t product, int32_t board,
                       const char* investor = "C1") {
        Texts t;
        rec::PositionQueryRec q{product, 0, 1, board, t(investor)};
        host_.Publish(topic, &q, sizeof q);
    }
    void EquityMarginQuery(const char* investor = "C1") {
        Texts t;
        rec::EquityMarginRequestRec q{3, 0, 3, 3, 2, t(investor)};
        host_.Publish("EQMARQRYQ", &q, sizeof q);
    }
    void DerivMarginQuery(int32_t product) {
        Texts t;
        rec::FnoMarginRequestRec q{8, 0, 9, product, t("C1")};
        host_.Publish("FOMRGNDQ", &q, sizeof q);
    }

    pm::TEQPositionEntries Entry(const std::string& symbol, int64_t netValue) const {
        pm::TEQPositionEntries e;
        e.m_ExchangeID = 0;
        pc::SetText(e.m_Symbol, symbol);
        e.m_Segmenttype = 1;
        e.m_BuyTradedQty = 10;
        e.m_ShortSellOrderQty = 4;
        e.m_BhoutFWQty = 6;
        e.m_BuyTradedValue = 123456;
        e.m_NetTradedValue = netValue;
        return e;
    }
    static pm::TEQPositionQueryResponse Page(char end, int32_t key) {
        pm::TEQPositionQueryResponse p;
        p.m_Product = pm::kFamilyEquity;
        p.m_LastKeyMKINumber = key;
        p.m_Segmenttype = 1;
        p.m_BoardID = 2;
        p.m_EndOfBlock = end;
        return p;
    }

    OrderHost host_;
    std::string unique_;
};

TEST_F(PositionMarginsTest, PositionRequestsAreNineBytesAndDerivativeOnesAlwaysAskBoardNR) {
    PositionQuery("EQPOSQRYQ", 2, 3);
    PositionQuery("FOPOSQRYQ", 5, 3);
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].code, "EQPOSIRQ");
    EXPECT_EQ(requests[0].client, "C1");
    EXPECT_EQ(requests[0].published, 33u);
    EXPECT_EQ(requests[0].body, (std::vector<uint8_t>{'5', 0, 0, 0, 0, 0, '2', 'B', 'K'}));
    EXPECT_EQ(requests[1].body, (std::vector<uint8_t>{'1', '3', 0, 0, 0, 0, '2', 'N', 'R'}));
}

TEST_F(PositionMarginsTest, PagesContinueFromTheirKeyAndTheLastEndsWithFive) {
    PositionQuery("EQPOSQRYQ", 2, 0);
    auto first = Page('N', 0x1234);
    first.AddEntry(Entry(unique_, -250000));
    first.AddEntry(Entry("UNKNOWN", 1));  // not in the instrument master: not shown
    first.m_NoOfEntries = 2;
    PublishReply(host_, "EQPOSIRP", first);
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].client, "C1");
    EXPECT_EQ(requests[1].body, (std::vector<uint8_t>{'5', 0, 0, 0, 0x12, 0x34, '2', 'O', 'D'}));
    EXPECT_TRUE(QueryEnds(host_).empty());

    auto last = Page('Y', 0);
    auto e = Entry(unique_, 0);
    e.m_PositionType = 'I';
    last.AddEntry(e);
    last.m_NoOfEntries = 1;
    PublishReply(host_, "EQPOSIRP", last);
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndPositions});
    const auto rows = host_.bus().Rows("UIEQMARPOSQRY");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ints[2], 10);
    EXPECT_EQ(rows[0].ints[4], 4);
    EXPECT_EQ(rows[0].ints[13], 6);
    EXPECT_EQ(rows[0].texts[0], unique_);
    EXPECT_FALSE(rows[0].texts[2].empty());
    EXPECT_EQ(rows[0].texts[3], "123456");
    EXPECT_EQ(rows[0].texts[5], "-250000");
    EXPECT_EQ(rows[0].texts[13], " ");  // no position type
    EXPECT_EQ(rows[1].texts[13], "I");
}

TEST_F(PositionMarginsTest, AnEmptyEquityAnswerIsNoRecordsThenTheEndEvenWhenMarkedN) {
    PositionQuery("EQPOSQRYQ", 2, 0);
    PublishReply(host_, "EQPOSIRP", Page('N', 7));
    EXPECT_EQ(host_.bus().Received("UINOREC").size(), 1u);
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndPositions});
    EXPECT_EQ(host_.Requests().size(), 1u);
}

TEST_F(PositionMarginsTest, DerivativeSectionsBecomeRowsOfTheirFamily) {
    host_.bus().RecordRows("UIFOMARPOSQRY", 15, 17);
    PositionQuery("FOPOSQRYQ", 1, 0);
    pm::TFNOPositionRec p;
    p.m_ExchangeID = 0;
    pc::SetText(p.m_ContractID, "CONTRACT-1");
    p.m_BuyTradedQty = 2;
    p.m_NetPL = -75;
    p.m_SettMentPrice = 99;
    p.m_ExerciseFlag = 'Y';
    pm::TFNOSection plain;
    plain.m_Segment = pm::kSectionPlain;
    plain.AddPositionRec(p);
    plain.m_NoOfRecs = 1;
    pm::TFNOCarryForwardRec carry;
    carry.m_CarryForwardValue1 = 11;
    carry.m_CarryForwardValue2 = -22;
    carry.AddEntry(p);
    p.m_ExerciseFlag = 'N';
    carry.AddEntry(p);
    carry.m_CountofUnderlying = 2;
    pm::TFNOSection carried;
    carried.m_Segment = pm::kSectionCarryForward;
    carried.AddCarryForwardRec(carry);
    carried.m_NoOfRecs = 1;
    pm::TEQPositionQueryResponse page;
    page.m_Product = pm::kFamilyCurrency;
    page.m_EndOfBlock = 'Y';
    page.AddSection(plain);
    page.AddSection(carried);
    page.m_NoOfEntries = 2;
    PublishReply(host_, "EQPOSIRP", page);
    const auto rows = host_.bus().Rows("UIFOMARPOSQRY");
    ASSERT_EQ(rows.size(), 3u);
    // Exercise flag: the character on plain rows, 1 or 0 on carry-forward rows.
    EXPECT_EQ((std::vector<int32_t>{rows[0].ints[8], rows[1].ints[8], rows[2].ints[8]}),
              (std::vector<int32_t>{'Y', 1, 0}));
    EXPECT_EQ(rows[0].ints[13], 99);
    EXPECT_EQ(rows[0].ints[14], pm::kFamilyCurrency);
    EXPECT_EQ((std::vector<std::string>{rows[0].texts[1], rows[0].texts[2]}),
              (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ((std::vector<std::string>{rows[1].texts[1], rows[1].texts[2]}),
              (std::vector<std::string>{"11", "-22"}));
    EXPECT_EQ(rows[0].texts[9], "-75");
    EXPECT_EQ(rows[0].texts[16], "CONTRACT-1");
    EXPECT_TRUE(host_.bus().Received("UINOREC").empty());
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndPositions});
}

TEST_F(PositionMarginsTest, ADerivativeSectionOfUnknownKindStopsThePage) {
    PositionQuery("FOPOSQRYQ", 5, 0);
    // Product "13", one section of kind '1' (index 0) that counts a record of unknown length.
    PublishRawReply(host_, "EQPOSIRP", {0, 0, 0, 0, '1', '3', '2', 'N', 'R', 'N', 0, 1, '1', 0, 1});
    EXPECT_EQ(host_.Requests().size(), 1u);  // no continuation from a page not read
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndPositions});
}

TEST_F(PositionMarginsTest, BadPositionPagesAndFailuresEndTheQuery) {
    PositionQuery("EQPOSQRYQ", 2, 0);
    // Three entries announced, one sent.
    auto page = Page('Y', 0);
    page.AddEntry(Entry(unique_, 1));
    page.m_NoOfEntries = 1;
    std::vector<uint8_t> packed(512);
    packed.resize(static_cast<size_t>(page.Pack(packed)));
    packed[11] = 3;
    PublishRawReply(host_, "EQPOSIRP", packed);
    // A failed answer is not read.
    PublishReply(host_, "EQPOSIRP", page, 1);
    int32_t zero = 0;
    host_.Publish("POSRESCON", &zero, sizeof zero);
    EXPECT_TRUE(host_.bus().Rows("UIEQMARPOSQRY").empty());
    EXPECT_EQ(QueryEnds(host_),
              (std::vector<int32_t>{rec::kQueryEndPositions, rec::kQueryEndPositions}));
}

TEST_F(PositionMarginsTest, InvestorIdsThatCannotBeSentEndTheQueryWithoutARequest) {
    PositionQuery("EQPOSQRYQ", 2, 0, "");
    PositionQuery("EQPOSQRYQ", 2, 0, "C123456789012");
    EquityMarginQuery("");
    EXPECT_TRUE(host_.Requests().empty());
    EXPECT_EQ(QueryEnds(host_),
              (std::vector<int32_t>{rec::kQueryEndPositions, rec::kQueryEndPositions,
                                    rec::kQueryEndMarginDetail}));
    EquityMarginQuery();  // the refused one left no query outstanding
    EXPECT_EQ(host_.Requests().size(), 1u);
}

TEST_F(PositionMarginsTest, MarginRequestBodiesByProduct) {
    struct Case {
        int32_t product;
        std::vector<uint8_t> body;
    };
    const Case cases[] = {
        {5, {'9', 0, 0, 0, 0, '0', ' ', '1', '3'}},
        {1, {'9', 0, 0, 0, 0, '0', ' ', '4', 0}},
        {0, {'9', 0, 0, 0, 0, '0', ' ', '2', 0}},
        {8, {'9', 0, 0, 0, 0, '0', ' ', '4', 0}},
    };
    int32_t zero = 0;
    for (const Case& c : cases) {
        DerivMarginQuery(c.product);
        host_.Publish("MORRESCON", &zero, sizeof zero);
        EXPECT_EQ(host_.Requests().back().body, c.body) << c.product;
    }
    EquityMarginQuery();
    EXPECT_EQ(host_.Requests().back().code, "MRGNDQ");
    EXPECT_EQ(host_.Requests().back().published, 33u);
    EXPECT_EQ(host_.Requests().back().body,
              (std::vector<uint8_t>{'4', 0, 0, 0, 0, '4', ' ', '5', 0}));
}

TEST_F(PositionMarginsTest, OneMarginQueryAtATimeUntilItsEndOrItsFailure) {
    EquityMarginQuery();
    DerivMarginQuery(5);  // refused: the pending-transaction notice and an end for its window
    EquityMarginQuery();
    EXPECT_EQ(host_.Requests().size(), 1u);
    EXPECT_TRUE(host_.WaitNotifies(7001, 2));
    EXPECT_EQ(QueryEnds(host_),
              (std::vector<int32_t>{rec::kQueryEndMarginDetail, rec::kQueryEndMarginDetail}));

    rec::AppErrorRec other{};
    std::strcpy(other.MessageCode, "EQPOSIRQ");
    host_.Publish("APPLERR", &other, sizeof other);
    EquityMarginQuery();
    EXPECT_EQ(host_.Requests().size(), 1u);

    rec::AppErrorRec failed{};
    std::strcpy(failed.MessageCode, "MRGNDQ");
    host_.Publish("APPLERR", &failed, sizeof failed);
    EquityMarginQuery();
    EXPECT_EQ(host_.Requests().size(), 2u);

    int32_t zero = 0;
    host_.Publish("ENBLREFSH", &zero, sizeof zero);
    EquityMarginQuery();
    EXPECT_EQ(host_.Requests().size(), 3u);
}

TEST_F(PositionMarginsTest, EquityMarginSectionsBecomeRowsAndContinueFromTheLastKey) {
    EquityMarginQuery();
    pm::TMarginLookupDetailResponse page;
    page.m_LastMarginType = 2;
    page.m_LastMKINumber = 1234;
    page.m_TradeType = 3;
    page.m_EndOfBlock = 'N';
    pm::TEquitiesMarginDetailRec margin;
    margin.m_MarginType = pm::kMarginTypeEquity;
    pm::TEquitiesMarginDetailEntries m;
    m.m_ExchangeID = 0;
    pc::SetText(m.m_Symbol, unique_);
    m.m_Segment = 1;
    m.m_BuyTradedQty = 25;
    m.m_BuyTradedValue = 1234567;
    m.m_MarginHeld = -500;
    margin.AddEntry(m);
    margin.m_CountofRecords = 1;
    pm::TEquitiesMarginDetailRec shortSell;
    shortSell.m_MarginType = pm::kMarginTypeShortSell;
    pm::TShortSellEntries s;
    s.m_ExchangeID = 1;
    pc::SetText(s.m_Symbol, unique_ + "  ");
    s.m_UnderSettlementQty = 3;
    s.m_UnderAuctionQty = 2;
    s.m_ShortSellMarginHeld = 777;
    shortSell.AddShortSellEntry(s);
    shortSell.m_CountofRecords = 1;
    pm::TEquitiesMarginDetailRec other;
    other.m_MarginType = 5;  // no entries of its own
    page.AddSection(margin);
    page.AddSection(shortSell);
    page.AddSection(other);
    page.m_CountofSectionContainers = 3;
    PublishReply(host_, "MRGNDP", page);

    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].client, "C1");
    EXPECT_EQ(requests[1].body, (std::vector<uint8_t>{'3', 0, 0, 0x04, 0xD2, '3', ' ', '5', 0}));
    EXPECT_TRUE(QueryEnds(host_).empty());
    const auto rows = host_.bus().Rows("UIEQMARDETP");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ints, (std::vector<int32_t>{0, 1, 25, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(rows[0].texts[3], "1234567");
    EXPECT_EQ(rows[0].texts[5], "-500");
    EXPECT_EQ(rows[0].texts[13], "0");
    EXPECT_EQ(rows[1].ints, (std::vector<int32_t>{1, 3, 0, 0, 0, 0, 0, 0, 3, 2}));
    EXPECT_EQ(rows[1].texts[0], unique_);  // trailing blanks cut
    EXPECT_EQ(rows[1].texts[3], "0");
    EXPECT_EQ(rows[1].texts[13], "777");

    pm::TMarginLookupDetailResponse end;
    end.m_EndOfBlock = 'Y';
    PublishReply(host_, "MRGNDP", end);
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndMarginDetail});
    EquityMarginQuery();
    EXPECT_EQ(host_.Requests().size(), 3u);
}

pm::TConsolidatedFNOResp Underlying(const char* symbol, int32_t exchange,
                                    std::initializer_list<const char*> contracts) {
    pm::TConsolidatedFNOResp c;
    c.m_ExDestination = exchange;
    pc::SetText(c.m_UnderlyingSymbol, symbol);
    c.m_TotalMargin = -12345;
    for (const char* contract : contracts) {
        pm::TConsolidatedRec r;
        pc::SetText(r.m_ContractID, contract);
        r.m_SegmentType = 1;
        r.m_NetPosQty = 5;
        r.m_MarginHeld = 42;
        c.AddEntry(r);
    }
    c.m_NoOfRecords = static_cast<int16_t>(contracts.size());
    return c;
}

class DerivMarginTest : public PositionMarginsTest {
protected:
    void SetUp() override {
        PositionMarginsTest::SetUp();
        host_.bus().RecordRows("UIFOCONHDRSP", 4, 11);
        host_.bus().RecordRows("UIFOCONSRSP", 6, 7);
        host_.bus().Record("UIFOHDFLGRSP");
    }
    std::vector<std::string> Topics() {
        std::vector<std::string> out;
        for (const auto& m : host_.bus().Messages()) {
            if (m.topic == "UIFOCONHDRSP" || m.topic == "UIFOCONSRSP" ||
                m.topic == "UIFOHDFLGRSP" || m.topic == "UIQURYEND") {
                out.push_back(m.topic.substr(6, 3));
            }
        }
        return out;
    }
};

TEST_F(DerivMarginTest, EquityDerivativeUnderlyingsAreGroupedAcrossPages) {
    DerivMarginQuery(5);
    pm::TFNOMarginDetailResponse first;
    first.m_MarginType = 8;
    first.m_MKINumber = 77;
    first.m_EndOfBlock = 'N';
    first.AddSection(Underlying("AAA", 0, {"C1", "C2"}));
    first.AddSection(Underlying("BBB", 0, {"C3"}));
    first.m_NoOfRecords = 2;
    PublishReply(host_, "MRGNDP", first);
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].body, (std::vector<uint8_t>{'9', 0, 0, 0, 77, '9', ' ', '1', '3'}));

    pm::TFNOMarginDetailResponse last;
    last.m_EndOfBlock = 'Y';
    last.AddSection(Underlying("BBB", 0, {"C4"}));  // continues BBB: no flag of its own
    last.m_NoOfRecords = 1;
    PublishReply(host_, "MRGNDP", last);
    // Header, rows and flag by the last three letters of their topics.
    EXPECT_EQ(Topics(), (std::vector<std::string>{"NHD", "NSR", "NSR", "FLG", "NHD", "NSR", "FLG",
                                                  "NHD", "NSR", "END"}));
    const auto headers = host_.bus().Rows("UIFOCONHDRSP");
    ASSERT_EQ(headers.size(), 3u);
    EXPECT_EQ(headers[0].texts[0], "AAA");
    EXPECT_EQ(headers[0].texts[3], "-12345");
    EXPECT_TRUE(host_.WaitNotifies(1005, 3));
    const auto rows = host_.bus().Rows("UIFOCONSRSP");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].ints[0], 1);
    EXPECT_EQ(rows[0].ints[3], 5);
    EXPECT_EQ(rows[0].texts[6], "42");
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndMarginDetail});
}

// However the server splits the underlyings over its pages and sections, each contract row
// comes under its own underlying's header, and each underlying gets one summary flag, drawn
// from its own header.
TEST_F(DerivMarginTest, EveryUnderlyingsRowsComeUnderItsOwnHeaderWhateverThePaging) {
    // A part of an underlying's contracts: the underlying and the contracts' buy quantities,
    // which name the contracts in the published rows.
    struct Part {
        const char* underlying;
        std::vector<int32_t> contracts;
    };
    using Pages = std::vector<std::vector<Part>>;
    const std::map<int32_t, std::string> owner = {{1, "AAA"}, {2, "AAA"}, {3, "AAA"},
                                                  {4, "BBB"}, {5, "BBB"}, {6, "CCC"}};
    const struct {
        const char* name;
        Pages pages;
    } cases[] = {
        {"one page", {{{"AAA", {1, 2, 3}}, {"BBB", {4, 5}}, {"CCC", {6}}}}},
        {"break between underlyings", {{{"AAA", {1, 2, 3}}}, {{"BBB", {4, 5}}, {"CCC", {6}}}}},
        {"break inside the first",
         {{{"AAA", {1}}}, {{"AAA", {2, 3}}, {"BBB", {4, 5}}, {"CCC", {6}}}}},
        {"breaks inside two",
         {{{"AAA", {1, 2}}}, {{"AAA", {3}}, {"BBB", {4}}}, {{"BBB", {5}}, {"CCC", {6}}}}},
        {"a contract a page",
         {{{"AAA", {1}}},
          {{"AAA", {2}}},
          {{"AAA", {3}}},
          {{"BBB", {4}}},
          {{"BBB", {5}}},
          {{"CCC", {6}}}}},
        {"an underlying in two sections of one page",
         {{{"AAA", {1}}, {"AAA", {2, 3}}, {"BBB", {4, 5}}}, {{"CCC", {6}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_.bus().Clear();
        DerivMarginQuery(5);
        for (size_t n = 0; n < c.pages.size(); ++n) {
            pm::TFNOMarginDetailResponse page;
            page.m_MarginType = 8;
            page.m_EndOfBlock = n + 1 < c.pages.size() ? 'N' : 'Y';
            for (const Part& part : c.pages[n]) {
                pm::TConsolidatedFNOResp section;
                pc::SetText(section.m_UnderlyingSymbol, part.underlying);
                for (const int32_t contract : part.contracts) {
                    pm::TConsolidatedRec r;
                    pc::SetText(r.m_ContractID, std::to_string(contract));
                    r.m_OpenPosBuyQty = contract;
                    section.AddEntry(r);
                }
                section.m_NoOfRecords = static_cast<int16_t>(part.contracts.size());
                page.AddSection(section);
            }
            page.m_NoOfRecords = static_cast<int16_t>(c.pages[n].size());
            PublishReply(host_, "MRGNDP", page);
        }
        const auto headers = host_.bus().Rows("UIFOCONHDRSP");
        const auto rows = host_.bus().Rows("UIFOCONSRSP");
        size_t header = 0;
        size_t row = 0;
        std::string under;  // the underlying of the latest header
        std::map<std::string, int> flags;
        for (const auto& m : host_.bus().Messages()) {
            if (m.topic == "UIFOCONHDRSP") {
                under = headers.at(header++).texts[0];
            } else if (m.topic == "UIFOCONSRSP") {
                const int32_t contract = rows.at(row++).ints[1];
                EXPECT_EQ(under, owner.at(contract)) << "contract " << contract;
            } else if (m.topic == "UIFOHDFLGRSP") {
                ++flags[under];
            }
        }
        EXPECT_EQ(row, owner.size());
        EXPECT_EQ(flags, (std::map<std::string, int>{{"AAA", 1}, {"BBB", 1}, {"CCC", 1}}));
        EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndMarginDetail});
    }
}

TEST_F(DerivMarginTest, CurrencySectionsAreEachAGroupOfTheirOwn) {
    DerivMarginQuery(1);
    pm::TFNOMarginDetailResponse page;
    page.m_EndOfBlock = 'Y';
    page.AddSection(Underlying("USD", 3, {"X"}));
    page.AddSection(Underlying("USD", 3, {}));
    page.m_NoOfRecords = 2;
    PublishReply(host_, "MRGNDP", page);
    EXPECT_EQ(Topics(), (std::vector<std::string>{"NHD", "NSR", "FLG", "NHD", "FLG", "END"}));
}

TEST_F(PositionMarginsTest, AMarginPageThatDoesNotReadEndsTheQuery) {
    EquityMarginQuery();
    // One section announced, none sent.
    PublishRawReply(host_, "MRGNDP", {'4', 0, 0, 0, 0, ' ', 'Y', 0, 1});
    EXPECT_TRUE(host_.bus().Rows("UIEQMARDETP").empty());
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndMarginDetail});
    // Replies and failures with no query outstanding belong to another component's lookup.
    int32_t zero = 0;
    host_.Publish("MORRESCON", &zero, sizeof zero);
    PublishRawReply(host_, "MRGNDP", {'4', 0, 0, 0, 0, ' ', 'Y', 0, 0});
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndMarginDetail});
    EquityMarginQuery();
    EXPECT_EQ(host_.Requests().size(), 2u);
}

}  // namespace
