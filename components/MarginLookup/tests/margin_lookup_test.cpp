// MarginLookup through its exports and the real bus, beside PositionMargins, which shares the
// reply topic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pelk/common/margin_lookup_messages.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/query_fixture.h"
#include "pelk/records/queries.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
namespace ml = pelk::common::margin_lookup;
using pelk::gen::Segment;
using namespace pelk::orders::testing;

// Topics() keeps only messages on these topics. The margin lookup never publishes "UIEQMARDETP",
// so its absence from the expected lists shows that the neighbouring component stayed silent.
constexpr const char* kRowTopics[] = {
    "UIEQMGINTRAP", "UIEQMGDELIVP", "UIEQMGSSELLP", "UIFNOMGINTRAP", "UIFNOMGCFWDP",
    "UIFOCONHDRP",  "UIFOCONSRP",   "UIFOHDFLGRP",  "UIQURYEND",     "UIEQMARDETP"};

class MarginLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The two counts are the record's integers and texts. An intraday row has the destination
        // and five quantities, so 6, then the symbol and six values, so 7. A record that gains a
        // field needs its count changed here.
        host_.bus().RecordRows("UIEQMGINTRAP", 6, 7);
        host_.bus().RecordRows("UIEQMGDELIVP", 9, 8);
        host_.bus().RecordRows("UIFNOMGCFWDP", 6, 11);
        host_.bus().RecordRows("UIFOCONHDRP", 4, 7);
        for (const char* t : {"UIEQMGSSELLP", "UIFNOMGINTRAP", "UIFOCONSRP", "UIFOHDFLGRP",
                              "UIQURYEND", "UIEQMARDETP"}) {
            host_.bus().Record(t);
        }
        ASSERT_TRUE(host_.Start("MarginLookup", "InitialiseMarginLookup"));
        ASSERT_TRUE(host_.Start("PositionMargins", "InitialisePositionMargins"));
        // A symbol the lookup can resolve is needed, since intraday rows with an unknown one are
        // not published.
        unique_ = host_.Unique(host_.Pick(Segment::NseEquity, 1));
    }
    void Query(int32_t type, int32_t last = 0) {
        // Declared before the record and kept until Publish returns, because the record's client
        // text comes from it.
        Texts t;
        rec::MarginLookupRequestRec q{type, 0, last, t("C7")};
        host_.Publish("MRGNDQ", &q, sizeof q);
    }
    // Walks the messages in bus order, so a comparison checks the sequence across topics and not
    // just what was published.
    std::vector<std::string> Topics() {
        std::vector<std::string> out;
        for (const auto& m : host_.bus().Messages()) {
            for (const char* t : kRowTopics) {
                if (m.topic == t) {
                    out.push_back(m.topic);
                }
            }
        }
        return out;
    }
    static ml::TConsolidatedFNOResp Underlying(const char* symbol) {
        ml::TConsolidatedFNOResp c;
        c.m_ExDestination = 0;
        pc::SetText(c.m_UnderlyingSymbol, symbol);
        ml::TConsolidatedRec r;
        pc::SetText(r.m_ContractID, "K");
        c.AddEntry(r);
        // The count is a field apart from the entries and has to be set to match what was added.
        c.m_NoOfRecords = 1;
        return c;
    }

    OrderHost host_;
    std::string unique_;
};

TEST_F(MarginLookupTest, TheRequestIsSixBytesAndPagesContinueWithLastSectionEight) {
    Query(0);
    auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].code, "MRGNDQ");
    EXPECT_EQ(requests[0].client, "C7");
    EXPECT_EQ(requests[0].published, 30u);
    // Type and last section travel as digits one above their value, so 0 becomes '1'; the four
    // bytes between them are the instrument number.
    EXPECT_EQ(requests[0].body, (std::vector<uint8_t>{'1', 0, 0, 0, 0, '1'}));

    ml::TMarginLookupResponse page;
    page.m_MarginType = ml::kEquityIntraday;
    page.m_MKINumber = 300;
    page.m_EndOfBlock = 'N';
    ml::TEQIntraDayMarginRes known;
    pc::SetText(known.m_Symbol, unique_);
    known.m_ExDestination = 0;
    known.m_NetPosQty = 4;
    known.m_FinalValue = -9;
    ml::TEQIntraDayMarginRes unknown;
    pc::SetText(unknown.m_Symbol, "NOSUCH");
    page.records.intraday = {known, unknown};
    page.m_NoOfRecords = 2;
    PublishReply(host_, "MRGNDP", page);
    requests = host_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The instrument is sent high byte first: 300 is 0x012C, that is 1 * 256 + 44. The last
    // section 8 of a flat page goes out as '9'.
    EXPECT_EQ(requests[1].body, (std::vector<uint8_t>{'1', 0, 0, 0x01, 0x2C, '9'}));
    // Only the known instrument; PositionMargins, with no query of its own, publishes nothing.
    EXPECT_EQ(Topics(), std::vector<std::string>{"UIEQMGINTRAP"});
    const auto rows = host_.bus().Rows("UIEQMGINTRAP");
    // Place 0 of the integers is the destination, so the net quantity, third of the five, is at 3.
    // Among the texts the symbol comes first and the final value last, at 6.
    EXPECT_EQ(rows[0].ints[3], 4);
    EXPECT_EQ(rows[0].texts[6], "-9");

    ml::TMarginLookupResponse delivery;
    delivery.m_MarginType = ml::kEquityDelivery;
    delivery.m_EndOfBlock = 'Y';
    ml::TEQDeliveryMarginRes d;
    pc::SetText(d.m_Symbol, "NOSUCH");
    d.m_OutStandingShortQty = 8;
    delivery.records.delivery = {d};
    delivery.m_NoOfRecords = 1;
    PublishReply(host_, "MRGNDP", delivery);
    EXPECT_EQ(Topics(), (std::vector<std::string>{"UIEQMGINTRAP", "UIEQMGDELIVP", "UIQURYEND"}));
    EXPECT_EQ(host_.bus().Rows("UIEQMGDELIVP")[0].texts[0], "");  // unknown, still shown
    EXPECT_EQ(host_.bus().Rows("UIEQMGDELIVP")[0].ints[8], 8);
    // Type 0 sets no end code of its own, so the initial 0 is what arrives.
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{0});
}

TEST_F(MarginLookupTest, ConsolidatedObjectsAreGroupedByUnderlying) {
    Query(8);
    EXPECT_EQ(host_.Requests()[0].body, (std::vector<uint8_t>{'9', 0, 0, 0, 0, '1'}));
    ml::TMarginLookupResponse page;
    page.m_MarginType = ml::kConsolidated;
    page.m_EndOfBlock = 'Y';
    // Covers the three cases of grouping: the first object, a changed underlying, and a repeated
    // one, which still gets the pending header but no flag.
    page.records.consolidated = {Underlying("A"), Underlying("B"), Underlying("B")};
    page.m_NoOfRecords = 3;
    PublishReply(host_, "MRGNDP", page);
    EXPECT_EQ(Topics(), (std::vector<std::string>{"UIFOCONHDRP", "UIFOCONSRP", "UIFOHDFLGRP",
                                                  "UIFOCONHDRP", "UIFOCONSRP", "UIFOHDFLGRP",
                                                  "UIFOCONHDRP", "UIFOCONSRP", "UIQURYEND"}));
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndMarginDetail});
}

TEST_F(MarginLookupTest, SectionedPagesPublishTheirEquitySectionsOnly) {
    Query(3);
    ml::TEQMarginResp page;
    page.m_MarginType = ml::kEquitySections;
    page.m_LastSecRecv = 2;
    page.m_MKINumber = 5;
    page.m_EndOfBlock = 'N';
    ml::TSectionClass shortSell;
    shortSell.m_SectionID = ml::kEquityShortSell;
    ml::TEQSSellMarginRes s;
    pc::SetText(s.m_Symbol, unique_);
    shortSell.records.shortSell = {s};
    shortSell.m_NoOfRecords = 1;
    ml::TSectionClass deriv;
    deriv.m_SectionID = ml::kDerivIntraday;  // read, never published
    deriv.records.derivIntraday = {ml::TFNOIntraDayMarginRes{}};
    deriv.m_NoOfRecords = 1;
    page.AddEntry(shortSell);
    page.m_NoOfSections = 1;
    std::vector<uint8_t> wire(2048);
    // Cut to the length Pack returned, so the section appended by hand follows the first one
    // directly.
    wire.resize(static_cast<size_t>(page.Pack(wire)));
    // The derivative section travels with its record, as the server sends it.
    std::vector<uint8_t> derivWire{'6', 0, 1};
    std::vector<uint8_t> record(141);
    ml::TFNOIntraDayMarginRes{}.Pack(record);
    derivWire.insert(derivWire.end(), record.begin(), record.end());
    wire.insert(wire.end(), derivWire.begin(), derivWire.end());
    // Pack wrote a count of one section; without this change the appended section would not be
    // announced to the reader.
    wire[16] = 2;  // two sections
    PublishRawReply(host_, "MRGNDP", wire);
    EXPECT_EQ(Topics(), std::vector<std::string>{"UIEQMGSSELLP"});
    // Unlike a flat page, a sectioned one passes on its own last section: 2 goes out as '3', with
    // type 3 as '4' and instrument 5.
    EXPECT_EQ(host_.Requests().back().body, (std::vector<uint8_t>{'4', 0, 0, 0, 5, '3'}));
}

TEST_F(MarginLookupTest, TypesWithoutRecordsFailuresAndBadPagesEndTheQuery) {
    int32_t zero = 0;
    // Failures and pages with no lookup outstanding are PositionMargins': no end of ours.
    host_.Publish("MORRESCON", &zero, sizeof zero);
    PublishRawReply(host_, "MRGNDP", {'8', 0, 0, 0, 0, 'N', 0, 0});
    Query(8);
    PublishRawReply(host_, "MRGNDP", {'5', 0, 0, 0, 0, 'Y', 0, 0});  // type 4: nothing read
    Query(3);
    // The count says one record but the body stops there, so unpacking fails and the query is
    // ended by the error path.
    PublishRawReply(host_, "MRGNDP", {'1', 0, 0, 0, 0, 'Y', 0, 1});  // a record announced
    host_.Publish("MORRESCON", &zero, sizeof zero);  // the bad page ended the lookup already
    // The end code follows the request, not the page: the second lookup asked for type 3 and ends
    // with 4, although the bad page was of type 0.
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{rec::kQueryEndMarginDetail, 4}));
    EXPECT_TRUE(host_.bus().Received("UIEQMGINTRAP").empty());
}

}  // namespace
