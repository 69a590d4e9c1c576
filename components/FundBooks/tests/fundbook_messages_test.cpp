// The fund book's questions on the wire: golden bytes, code tables, dumps and bounded reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "pelk/fundbooks/book_requests.h"
#include "pelk/fundbooks/holdings.h"
#include "pelk/fundbooks/order_book.h"
#include "pelk/fundbooks/order_detail.h"
#include "pelk/fundbooks/order_history.h"
#include "pelk/fundbooks/plan_book.h"

namespace {

namespace fb = pelk::fundbooks;
using Bytes = std::vector<uint8_t>;

// Expected wire bytes, built field by field.
struct Wire {
    // Fields are appended in call order, so the position of a call in a chain is the position of
    // that field on the wire.
    Bytes b;
    // Writes exactly width bytes: shorter text is filled up with zero bytes and longer text is
    // cut. Text("MF", 3) gives 'M', 'F', 0. A width equal to the text's length adds no filler,
    // which is how the variable-length names are built after their two-byte length.
    Wire& Text(std::string_view t, size_t width) {
        for (size_t i = 0; i < width; ++i) {
            b.push_back(i < t.size() ? static_cast<uint8_t>(t[i]) : 0);
        }
        return *this;
    }
    Wire& Char(char c) {
        b.push_back(static_cast<uint8_t>(c));
        return *this;
    }
    // Big-endian, highest byte first: Be(3, 2) gives 00 03. Only the low bytes of v are kept, so a
    // negative count is passed as its unsigned 16-bit pattern, -1 being 0xFFFF.
    Wire& Be(uint64_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) {
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
        return *this;
    }
};

// Packs into a buffer of room bytes and cuts it to the length Pack reports. A result of zero or
// less becomes an empty vector, so a refused pack shows up as a mismatch against any non-empty
// golden value.
template <typename M>
Bytes Packed(const M& m, size_t room = 2048) {
    // The filler is neither zero nor a blank, so a byte that Pack counts but does not write stays
    // 0xEE and fails the comparison instead of passing as padding.
    Bytes out(room, 0xEE);
    const int n = m.Pack(out);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}
template <typename M>
std::string DumpOf(const M& m) {
    std::ostringstream out;
    m.Dump(out);
    return out.str();
}

// The shared starting request. Exchange and delivery mode are left unset on purpose of the golden
// test below, where they go out as "ALL" and a blank; the two names stay empty, which gives the
// shortest body, 126 bytes.
fb::TOrderLookupRequest SummaryRequest() {
    fb::TOrderLookupRequest r;
    r.SetIPOQueryType(fb::kSummaryKind);
    r.SetDescriptionFlag('Y');
    r.SetUserCode("C1");
    r.SetCIFCode(9);
    r.SetStartDate(20261201);
    r.SetEndDate(20261227);
    r.SetIPOStatus(16);
    r.SetLastTxnTime(1);
    r.SetIpoMfModel(5);
    r.SetClientType(2);
    r.SetZeroHoldFlag('N');
    return r;
}

// Pins the whole layout. The fixed texts before the names take 1 + 1 + 18 + 12 + 3 + 10 = 45
// bytes, so the two name lengths sit at offsets 45 and 47. An empty name is just its two zero
// length bytes.
TEST(OrderLookupRequest, PacksTheGoldenBytesWithEmptyNames) {
    Wire w;
    w.Char('S').Char('Y').Text("", 18).Text("C1", 12).Text("MF", 3).Text("", 10);
    w.Be(0, 2).Be(0, 2).Be(20261201, 4).Be(20261227, 4).Char(' ').Text("", 8).Text("", 16);
    w.Be(0, 4).Be(0, 4).Be(1, 8).Text("", 20).Char('N').Char('N').Char('N');
    w.Text("ALL", 4).Char(' ');
    ASSERT_EQ(w.b.size(), 126u);
    const fb::TOrderLookupRequest r = SummaryRequest();
    EXPECT_EQ(Packed(r), w.b);

    // Reading back is not a full round trip: the unset exchange and delivery mode were packed as
    // "ALL" and ' ', and those come back as 7 and 2 rather than as unset.
    fb::TOrderLookupRequest back;
    int at = 0;
    ASSERT_EQ(back.Unpack(w.b, &at), 126);
    EXPECT_EQ(back.GetUserCode(), "C1");
    EXPECT_EQ(back.GetLastTxnTime(), 1);
    EXPECT_EQ(back.GetExDestination(), 7);  // "ALL" is no code of the table
    EXPECT_EQ(back.GetDelMode(), 2);
}

// Covers what moves when a name is present: three characters of name make the body 126 + 3 = 129
// bytes and push everything behind offset 47 back by three.
TEST(OrderLookupRequest, NamesCodesAndShorterTexts) {
    fb::TOrderLookupRequest r = SummaryRequest();
    pelk::common::TVarString issue;
    issue.Assign("ABC");
    r.SetIssueName(issue);
    // The long code is set first so that the short one has to replace it entirely. If digits of
    // the first value stayed behind "AB", the zero padding checked at offsets 2 to 19 would not
    // match.
    r.SetOrderCode("0123456789");
    r.SetOrderCode("AB");
    r.SetCIFCode(7);
    r.SetExDestination(0);
    r.SetDelMode(1);
    r.SetIPOQueryType(fb::kOrderHistoryKind);
    const Bytes b = Packed(r);
    ASSERT_EQ(b.size(), 129u);
    EXPECT_EQ(b[0], 'M');
    EXPECT_EQ(Bytes(b.begin() + 2, b.begin() + 20), Wire().Text("AB", 18).b);
    EXPECT_EQ(Bytes(b.begin() + 32, b.begin() + 35), Wire().Text("IPO", 3).b);
    // Offset 45 holds the length 3, then the characters, then the zero length of the second name:
    // 2 + 3 + 2 = 7 bytes.
    EXPECT_EQ(Bytes(b.begin() + 45, b.begin() + 52), Wire().Be(3, 2).Text("ABC", 3).Be(0, 2).b);
    // Counted from the end, because the name in the middle shifts the offsets from the front. The
    // last five bytes are the four-byte exchange and the delivery mode.
    EXPECT_EQ(Bytes(b.end() - 5, b.end()), Wire().Text("NSE", 4).Char('D').b);
    r.SetExDestination(fb::kAllExchanges);
    const Bytes all = Packed(r);
    EXPECT_EQ(Bytes(all.end() - 5, all.end() - 1), Wire().Text("ALL", 4).b);

    fb::TOrderLookupRequest back;
    int at = 0;
    ASSERT_EQ(back.UnpackInPlace(b, &at), 129);
    EXPECT_EQ(back.GetIssueName().GetValue(), "ABC");
    EXPECT_EQ(back.GetCIFCode(), 7);
    EXPECT_EQ(back.GetExDestination(), 0);

    // "XYZ" as instrument class and 'Z' as query type fall to the tables' last indexes.
    Bytes odd = b;
    odd[0] = 'Z';
    odd[32] = 'X', odd[33] = 'Y', odd[34] = 'Z';
    at = 0;
    ASSERT_GT(back.Unpack(odd, &at), 0);
    EXPECT_EQ(back.GetIPOQueryType(), 19);
    // 9 is also the index that "MF" decodes to, so after a read an unknown instrument class cannot
    // be told apart from a fund.
    EXPECT_EQ(back.GetCIFCode(), 9);
}

// A failed read is all or nothing: it returns -1, leaves the cursor where it was and keeps the
// target's old fields. The cursor is therefore not reset between the failing calls here.
TEST(OrderLookupRequest, RefusesShortBodiesAndOverlongNames) {
    const Bytes b = Packed(SummaryRequest());
    fb::TOrderLookupRequest back = SummaryRequest();
    back.SetUserCode("KEEP");
    int at = 0;
    EXPECT_EQ(back.Unpack(Bytes(b.begin(), b.end() - 1), &at), -1);
    EXPECT_EQ(at, 0);
    EXPECT_EQ(back.GetUserCode(), "KEEP");

    Bytes longName = b;
    longName[45] = 0x00, longName[46] = 101;  // a name longer than its 100 characters
    EXPECT_EQ(back.Unpack(longName, &at), -1);
    Bytes negative = b;
    // The length is read as a signed 16-bit number, so FF FF is -1. It has to be refused and not
    // taken as 65535 or as an empty name.
    negative[45] = 0xFF, negative[46] = 0xFF;
    EXPECT_EQ(back.Unpack(negative, &at), -1);
    // One byte less than the 126 the request needs. Pack reports too little room with 0, while
    // Unpack reports failure with -1.
    Bytes small(125);
    EXPECT_EQ(SummaryRequest().Pack(small), 0);
}

// A fresh request shows which codes start out unset: they print as -1.
TEST(OrderLookupRequest, DumpsItsLabelsAndUnsetCodes) {
    const std::string d = DumpOf(fb::TOrderLookupRequest());
    // rfind with a start position of 0 can only match at the very beginning, so this checks that
    // the dump starts with the heading.
    EXPECT_EQ(d.rfind(" Dump of OrderLookupRequest--> \n", 0), 0u);
    // The separators differ between labels and are part of the expected text: " m_CIFCode--1" is
    // the label, a dash and the value -1, where other codes use a blank.
    for (const char* line :
         {" m_IPOQueryType -1\n", " m_CIFCode--1\n", " m_IPOStatus -1\n", " m_IpoMfModel -1\n",
          " m_ClientType -1\n", " m_ExDestination -1\n", "  Dump of Class --> m_IssueName\n",
          "  Dump of Class --> m_SchemeName\n", " m_ExchangeRefNo \n"}) {
        EXPECT_NE(d.find(line), std::string::npos) << line;
    }
    // These two fields travel on the wire but have no line in the dump.
    EXPECT_EQ(d.find("m_LastTxnTime"), std::string::npos);
    EXPECT_EQ(d.find("m_DelMode"), std::string::npos);
}

// Only the first three characters decide, so "NSE " and "NSEX" are both 0. The match is still
// exact within them: one blank is an entry of its own, 5, while two blanks or an empty text fall
// to 7.
TEST(BookExchangeTable, DecodesOverThreeCharacters) {
    const struct {
        std::string_view code;
        int32_t index;
    } cases[] = {{"BSE", 1},  {"MCD", 4},  {" ", 5},  {"Vey", 7}, {"", 7},
                 {"NSE ", 0}, {"NSEX", 0}, {"  ", 7}, {"Rix", 7}, {"RIX", 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(fb::ExDestinationFromCode(c.code), c.index) << '"' << c.code << '"';
    }
    // The index given to unknown codes has a text of its own, so "Rix" and an unknown code both
    // decode to 7. An index behind the table gives an empty text.
    EXPECT_EQ(fb::ExchangeToCode(7), "Rix");
    EXPECT_EQ(fb::ExchangeToCode(8), "");
}

// The smallest message, one byte in each direction. An empty body is refused with -1 like any
// other short one.
TEST(QueryType, OneCharacterOfTheFundTable) {
    fb::TQueryType q;
    const Bytes g{'G'};
    int at = 0;
    ASSERT_EQ(q.Unpack(g, &at), 1);
    EXPECT_EQ(q.GetAcctQueryType(), fb::kSipBookKind);
    q.SetAcctQueryType(3);
    EXPECT_EQ(Packed(q), Bytes{'A'});
    at = 0;
    EXPECT_EQ(q.Unpack(Bytes{}, &at), -1);
}

// Here the instrument class is plain text two bytes wide, unlike the numeric code of the order
// lookup request that goes out three wide. The detail request adds up to 1 + 12 + 2 + 18 + 4 + 4 +
// 4 + 8 = 53 bytes.
TEST(SystematicRequests, PackTheirGoldenBytes) {
    fb::TSystmaticDetailRequest d;
    d.SetSysQueryType(0);
    d.SetUserName("C1");
    d.SetCIFCode("MF");
    d.SetPelkOrderID("P12");
    d.SetStartDate(20260101);
    d.SetEndDate(20261231);
    Wire dw;
    dw.Char('G').Text("C1", 12).Text("MF", 2).Text("P12", 18).Be(20260101, 4).Be(20261231, 4);
    dw.Be(0, 4).Be(0, 8);
    ASSERT_EQ(dw.b.size(), 53u);
    EXPECT_EQ(Packed(d), dw.b);

    fb::TSystmaticCancelRequest c;
    c.SetSysQueryType(fb::kSystematicCancelKind);
    c.SetUserName("C1");
    c.SetCIFCode("MF");
    c.SetOrderCode("S9");
    EXPECT_EQ(Packed(c), Wire().Char('J').Text("C1", 12).Text("MF", 2).Text("S9", 18).b);

    fb::TSystmaticTxnRequest t;
    t.SetSysQueryType(2);
    const Bytes tb = Packed(t);
    ASSERT_EQ(tb.size(), 121u);
    EXPECT_EQ(tb[0], 'K');
    // The first line is the same as in the dump of TOrderLookupRequest; the m_SysQueryType line
    // behind it is what tells the two apart in a log.
    EXPECT_EQ(DumpOf(t).rfind(" Dump of OrderLookupRequest--> \n m_SysQueryType 2\n", 0), 0u);

    // 'X' is no plan kind: the last index, packed back as a blank.
    Bytes x = tb;
    // Decoding and encoding are not inverse for unknown codes: 'X' becomes index 3, and index 3 is
    // written as ' ', so the original character is lost.
    x[0] = 'X';
    int at = 0;
    ASSERT_EQ(t.Unpack(x, &at), 121);
    EXPECT_EQ(t.GetSysQueryType(), 3);
    EXPECT_EQ(Packed(t)[0], ' ');
}

// The message holds a single leg record next to a separate count, and the two are set
// independently. That lets the tests ask for zero, two or a negative number of legs with the same
// leg.
fb::TMFOrderReject Reject(int16_t legs) {
    fb::TMFOrderReject r;
    r.SetAllFileds('N');
    r.SetCIFCode("MF");
    r.SetAction(3);
    r.SetOrderCode("O1");
    // Eight different bytes, so a wrong byte order in the packed number would show.
    r.SetReferenceNumber(0x0102030405060708);
    r.SetNoOfLegs(legs);
    pelk::common::TReqLegRecord leg;
    leg.SetBidQuantity(5);
    leg.SetBidPrice(100);
    r.SetLegRecord(leg);
    r.SetRejectRemarks("late");
    r.SetExchangeID(1);
    return r;
}

// Pack writes the one stored leg as many times as the count says. A leg is 8 + 4 = 12 bytes, so
// the body grows from 185 bytes with no legs to 185 + 24 = 209 with two.
TEST(MFOrderReject, PacksItsLegRecordPerCount) {
    Wire head;
    head.Char('N').Text("MF", 3).Char('4').Text("O1", 18).Be(0x0102030405060708, 8);
    head.Text("", 20).Text("", 4).Text("", 8).Text("", 16);
    Wire none = head;
    none.Be(0, 2).Text("late", 100).Text("BSE", 4);
    EXPECT_EQ(Packed(Reject(0)), none.b);
    ASSERT_EQ(none.b.size(), 185u);

    Wire two = head;
    two.Be(2, 2).Be(5, 8).Be(100, 4).Be(5, 8).Be(100, 4).Text("late", 100).Text("BSE", 4);
    EXPECT_EQ(Packed(Reject(2)), two.b);

    Wire negative = head;
    // A negative count goes out as it is, FF FF, but no leg follows it; the remarks come directly
    // behind the count.
    negative.Be(0xFFFF, 2).Text("late", 100).Text("BSE", 4);
    EXPECT_EQ(Packed(Reject(-1)), negative.b);
}

// The reading side of the same rule: two legs are read from the wire, and the second overwrites
// the first, so the quantity left is 2 and not 1. Packing this object again would repeat that last
// leg.
TEST(MFOrderReject, UnpackKeepsTheLastLegAndBoundsTheCount) {
    Wire w;
    w.Char('N').Text("MF", 3).Char('Q').Text("O1", 18).Be(7, 8).Text("", 48);
    w.Be(2, 2).Be(1, 8).Be(10, 4).Be(2, 8).Be(20, 4).Text("r", 100).Text("BSE", 4);
    fb::TMFOrderReject r;
    int at = 0;
    ASSERT_EQ(r.Unpack(w.b, &at), 209);
    EXPECT_EQ(r.GetLegRecord().GetBidQuantity(), 2);
    EXPECT_EQ(r.GetAction(), 17);
    // Action 17 stands for a character outside the table and is written as a blank, so the 'Q' at
    // offset 4 does not survive.
    EXPECT_EQ(Packed(r)[4], ' ');
    EXPECT_EQ(r.GetExchangeID(), 1);

    // A count running past the body reads nothing.
    Bytes over = w.b;
    // The count is at offsets 79 and 80. A count of 100 would need 1200 bytes of legs in a body of
    // 209, so the read must fail before it touches the target.
    over[80] = 100;
    fb::TMFOrderReject kept = Reject(0);
    at = 0;
    EXPECT_EQ(kept.Unpack(over, &at), -1);
    EXPECT_EQ(kept.GetOrderCode(), "O1");
    EXPECT_EQ(at, 0);

    // Assignment leaves the target's leg record alone.
    fb::TMFOrderReject target;
    target = r;
    // The count is copied although the leg is not, so after an assignment the target has a count
    // of 2 beside its own untouched leg.
    EXPECT_EQ(target.GetNoOfLegs(), 2);
    EXPECT_EQ(target.GetLegRecord().GetBidQuantity(), 0);
    EXPECT_NE(DumpOf(r).find(" m_ExchangeID 1\n"), std::string::npos);
    EXPECT_EQ(DumpOf(r).find("m_ReferenceNumber"), std::string::npos);
}

// One order record with the given names, every code set; 354 bytes and the names.
Wire OrderRecordWire(std::string_view scheme, char txn, char status) {
    // The only variable part is the scheme name, which shifts the fields behind it. With an empty
    // name the transaction type sits at offset 132 and the status at 142; other names move both by
    // their length.
    Wire w;
    w.Text("U1", 10).Be(0, 2).Be(scheme.size(), 2).Text(scheme, scheme.size()).Text("", 10);
    w.Be(0, 2).Be(250000, 8).Be(0, 8).Text("O1", 18).Text("C1", 12).Text("", 12).Text("", 2);
    w.Text("NSE", 4).Text("AP", 2).Be(77, 8).Be(5000000, 8).Text("", 8).Text("", 16);
    w.Char(txn).Char('Y').Text("", 3).Char('1').Text("IND", 4).Char(status);
    w.Be(20261227, 4).Be(93000123, 8).Be(0, 4).Be(0, 8).Text("", 100).Char(0).Char('2');
    w.Text("DEALER01", 12).Text("F1", 15).Char('X').Be(0, 8).Be(0, 8).Char('D').Be(20261226, 4);
    w.Text("", 20).Text("", 16);
    return w;
}

// The block head is 1 + 3 + 1 + 1 + 2 = 8 bytes, the last two being the record count. Two records
// of different length follow, so the second is only found if the first was consumed to the byte.
TEST(OrderBookReply, ReadsItsBlockAndCodes) {
    Wire block;
    block.Char('S').Text("MF", 3).Char('Y').Char('N').Be(2, 2);
    const Wire first = OrderRecordWire("", 'N', 'C');
    const Wire second = OrderRecordWire("ABC", 'Q', 'Z');
    ASSERT_EQ(first.b.size(), 354u);
    ASSERT_EQ(second.b.size(), 357u);
    block.b.insert(block.b.end(), first.b.begin(), first.b.end());
    block.b.insert(block.b.end(), second.b.begin(), second.b.end());

    fb::TOrderLookupSummaryResponse page;
    int at = 0;
    ASSERT_EQ(page.UnpackInPlace(block.b, &at), 8 + 354 + 357);
    EXPECT_EQ(page.GetEndOfBlock(), 'N');
    EXPECT_EQ(page.GetCIFCode(), 9);
    ASSERT_EQ(page.Entries().size(), 2u);
    // The entries belong to the page and are reached by pointer. An index below zero or past the
    // last entry gives a null pointer, so the size is asserted before this is dereferenced.
    const fb::TOrderRecord& r = *page.GetEntry(0);
    EXPECT_EQ(r.GetTxnType(), 11);
    EXPECT_EQ(r.GetStatus(), 11);
    EXPECT_EQ(r.GetDeliveryMode(), 1);
    EXPECT_EQ(r.GetOrderMode(), 1);
    EXPECT_EQ(r.GetUnits(), 250000);
    EXPECT_EQ(r.GetLastTxnTime(), 93000123);
    const fb::TOrderRecord& odd = *page.GetLastEntry();
    EXPECT_EQ(odd.GetSchemeName().GetValue(), "ABC");
    EXPECT_EQ(odd.GetUnits(), 250000);  // read after the three-character name
    EXPECT_EQ(odd.GetTxnType(), 17);
    EXPECT_EQ(odd.GetStatus(), 16);
    EXPECT_EQ(page.GetEntry(-1), nullptr);
    EXPECT_EQ(page.GetEntry(2), nullptr);
    // With codes that are in the tables a record packs back to exactly the bytes it was read from.
    EXPECT_EQ(Packed(r), first.b);

    // Packed back: the unknown codes go out as blanks.
    const Bytes again = Packed(odd);
    // 132 and 142 are the offsets without a name; the 3 is the length of "ABC".
    EXPECT_EQ(again[132 + 3], ' ');
    EXPECT_EQ(again[142 + 3], ' ');
    EXPECT_EQ(DumpOf(odd), " Dump of OrderRecord--> \n m_PelkUniqueSymbol-U1\n");
    EXPECT_EQ(DumpOf(page).rfind(" Dump of OrderLookupSummaryResposne--> \n", 0), 0u);
}

// A count of zero or less is valid and reads the 8-byte head alone. A positive count must be
// covered by the body in full: one record for a count of two, a record one byte short, and the
// largest 16-bit count are each refused.
TEST(OrderBookReply, CountsAtOrBelowZeroAndOverCountsReadNoRecords) {
    const struct {
        int16_t count;
        size_t records;  // bytes of records behind the head
        int result;
    } cases[] = {{0, 0, 8}, {-3, 0, 8}, {2, 354, -1}, {1, 353, -1}, {32767, 354, -1}};
    for (const auto& c : cases) {
        Wire block;
        block.Char('S').Text("IPO", 3).Char('Y').Char('Y').Be(static_cast<uint16_t>(c.count), 2);
        const Wire rec = OrderRecordWire("", 'N', 'C');
        block.b.insert(block.b.end(), rec.b.begin(),
                       rec.b.begin() + static_cast<long>(std::min(c.records, rec.b.size())));
        fb::TOrderLookupSummaryResponse page;
        // 'K' differs from the 'Y' on the wire, so finding it afterwards proves that the failed
        // read did not store the head either.
        page.SetEndOfBlock('K');
        int at = 0;
        EXPECT_EQ(page.Unpack(block.b, &at), c.result) << c.count;
        EXPECT_TRUE(page.Entries().empty()) << c.count;
        if (c.result < 0) {
            EXPECT_EQ(page.GetEndOfBlock(), 'K');  // a failed read changes nothing
            EXPECT_EQ(at, 0);
        } else {
            EXPECT_EQ(page.GetCIFCode(), 7);
        }
    }
}

// This page has a trailer of 4 + 8 bytes behind its records: 8 + 100 + 12 = 120. The trailer is
// required even when there are no records.
TEST(PlanBookReply, HeadRecordsAndTrailer) {
    Wire rec;
    rec.Text("SIP1", 18).Char('N').Be(20260101, 4).Be(3, 2).Text("ABC", 3).Be(0, 2);
    rec.Be(50000000, 8).Be(0, 8).Be(20260105, 4).Be(20261205, 4).Text("5th", 20);
    rec.Be(12, 4).Be(20260605, 4).Be(20260705, 4).Be(6, 4).Char('Q').Char('M').Be(9, 8);
    ASSERT_EQ(rec.b.size(), 100u);
    Wire block;
    block.Char('G').Text("MF", 3).Char('Y').Char('Y').Be(1, 2);
    block.b.insert(block.b.end(), rec.b.begin(), rec.b.end());
    block.Be(7, 4).Be(8, 8);

    fb::TSystmaticTxnsResp page;
    int at = 0;
    ASSERT_EQ(page.UnpackInPlace(block.b, &at), 120);
    EXPECT_EQ(page.GetTrailerNo(), 7);
    EXPECT_EQ(page.GetTrailerValue(), 8);
    ASSERT_EQ(page.Records().size(), 1u);
    const fb::TSysTxnRec& p = *page.GetRecord(0);
    EXPECT_EQ(p.GetIPOOrderVerb(), 11);
    EXPECT_EQ(p.GetIPOSysTxnSts(), 4);  // not in the table
    EXPECT_EQ(p.GetBalance(), 9);
    EXPECT_EQ(page.GetRecord(1), nullptr);
    const Bytes again = Packed(page);
    ASSERT_EQ(again.size(), 120u);
    // The head takes 8 bytes and the name 3; 87 is the offset of the status in a record without
    // names. The 'Q' read there was decoded to 4, which is written as 'P'.
    EXPECT_EQ(again[8 + 3 + 87], 'P');  // written back as "P"
    EXPECT_EQ(DumpOf(p).rfind(" Dump of SysTxnRec--> \n m_SystmaticTxnNo-SIP1\n", 0), 0u);
    EXPECT_NE(DumpOf(p).find("  Dump of Class --> m_ToSchemeName\n"), std::string::npos);

    // Without its trailer, or with a count past the records, the block reads nothing.
    fb::TSystmaticTxnsResp kept;
    at = 0;
    EXPECT_EQ(kept.Unpack(Bytes(block.b.begin(), block.b.end() - 1), &at), -1);
    Bytes over = block.b;
    // Offset 7 is the low byte of the count. A second record would need 100 more bytes, but just
    // the 12 of the trailer are left.
    over[7] = 2;
    EXPECT_EQ(kept.Unpack(over, &at), -1);
    EXPECT_TRUE(kept.Records().empty());
    Bytes negative = block.b;
    negative[6] = 0xFF, negative[7] = 0xFF;
    // Removes the single record, leaving head and trailer: 8 + 12 = 20. With a count of -1 the
    // trailer is expected directly behind the head.
    negative.erase(negative.begin() + 8, negative.begin() + 108);
    EXPECT_EQ(kept.Unpack(negative, &at), 20);
    EXPECT_TRUE(kept.Records().empty());
}

// The head is 26 bytes with the count in its last two, so offset 25 is the count's low byte.
// Raising it to 2 asks for another 138 bytes that are not there.
TEST(BidHistoryReply, GoldenBytesAndBoundedCount) {
    Wire w;
    w.Char('B').Text("IPO", 3).Text("APP1", 20).Be(1, 2);
    w.Be(1250000, 4).Be(150000, 8).Text("AC", 2).Text("", 100).Text("D1", 12).Be(20261221, 4);
    w.Be(101500, 8);
    ASSERT_EQ(w.b.size(), 26u + 138u);
    fb::TBidHistoryRes page;
    int at = 0;
    ASSERT_EQ(page.UnpackInPlace(w.b, &at), 164);
    EXPECT_EQ(page.GetQueryType(), fb::kBidHistoryKind);
    ASSERT_EQ(page.Entries().size(), 1u);
    EXPECT_EQ(page.GetEntry(0)->GetBidStatus(), "AC");
    EXPECT_EQ(Packed(page), w.b);
    // Compared as a whole, so a new dump line or a changed separator fails here. The quantity and
    // the time of the bid are not printed.
    EXPECT_EQ(DumpOf(*page.GetEntry(0)),
              " Dump of BidDetRec--> \n m_Price 1250000\nm_BidStatus-->AC\n m_RejectRemarks-\n"
              " m_UserCode-D1\n m_Date 20261221\n");

    Bytes over = w.b;
    over[25] = 2;
    at = 0;
    EXPECT_EQ(page.Unpack(over, &at), -1);
}

// The head is 46 bytes and a record 154. Event codes are two characters wide; a blank, an empty
// text and an unknown code share the last index, 25.
TEST(OrderHistoryReply, GoldenBytesAndEventCodes) {
    Wire w;
    w.Char('M').Text("MF", 3).Text("ORD7", 18).Char('F').Text("EX7", 20).Char('Y').Be(1, 2);
    w.Be(10000, 8).Be(0, 8).Text("D1", 12).Text("", 100).Text("RR", 2).Be(20261227, 4);
    w.Be(100001, 8).Be(20261227, 4).Be(100501, 8);
    ASSERT_EQ(w.b.size(), 46u + 154u);
    fb::TMfOrderHisRsp page;
    int at = 0;
    ASSERT_EQ(page.UnpackInPlace(w.b, &at), 200);
    EXPECT_EQ(page.GetCIFCode(), 9);
    EXPECT_EQ(page.GetEntry(0)->GetOrderEvent(), 24);
    EXPECT_EQ(Packed(page), w.b);
    const struct {
        std::string_view code;
        int32_t index;
    } cases[] = {{"EN", 0}, {"RR", 24}, {" ", 25}, {"ZZ", 25}, {"", 25}};
    for (const auto& c : cases) {
        EXPECT_EQ(fb::kFundOrderEvent.Decode(c.code), c.index) << c.code;
    }
    Bytes over = w.b;
    over[45] = 2;
    at = 0;
    EXPECT_EQ(page.Unpack(over, &at), -1);
}

}  // namespace

namespace detail_tests {

using fb::TIPOOrderLookupRespo;
using fb::TOrderLookupMFDetailResponse;

// A fund order detail head as the server writes it, with the payment mode character.
Wire MFDetailHead(char mode, int16_t legs) {
    // 128 bytes, with the leg count at offsets 125 and 126 and the payment mode last. The mode
    // comes well before the payment records whose type it selects.
    Wire w;
    w.Char('A').Text("MF", 3).Text("MF0001", 18).Text("X77", 20).Text("ASHA RAO", 70);
    w.Be(20261224, 4).Text("T9", 9).Be(static_cast<uint16_t>(legs), 2).Char(mode);
    return w;
}
// 39 bytes plus the text, whose length stands in front of it.
void OneLeg(Wire& w, std::string_view text, char status) {
    w.Be(1, 2).Text("", 2).Be(125000, 8).Be(50000000, 8).Char('I').Char(status);
    w.Be(text.size(), 2).Text(text, text.size()).Text("RP01", 15);
}
void OnlineTransfer(Wire& w) {
    w.Text("HDFC", 30).Text("111", 20).Text("222", 20).Be(10000, 8).Text("TX1", 20);
    w.Text("U1", 30).Text("PAYEE", 12).Char('G');
}
// The 20-digit number fills its field completely and leaves no zero byte behind it, so a reader
// has to stop at the field's width.
void BankInstrument(Wire& w) {
    w.Text("SBI", 60).Text("FORT", 60).Text("12345678901234567890", 20).Be(20261220, 4);
    w.Be(10000, 8).Text("OS", 2);
}
void MFTail(Wire& w) {
    w.Text("SBI", 60).Text("FORT", 60).Text("MUMBAI", 60).Text("", 60).Text("SB", 2);
    w.Text("99", 20).Be(19800101, 4).Char('2').Be(20261225, 4).Be(777, 8);
}

// The mode, not the count alone, decides what follows the legs: '1' reads online transfers of 141
// bytes, '3' bank instruments of 154. The fixed part is 128 for the head, 2 for the payment count
// and 279 for the tail, 409 together, plus 39 for the leg.
TEST(FundOrderDetailReply, LengthsFollowThePaymentMode) {
    const struct {
        char mode;
        int16_t payments;
        void (*record)(Wire&);
        size_t length;
    } cases[] = {
        {'2', 0, nullptr, 409 + 39},
        {'1', 1, &OnlineTransfer, 409 + 39 + 141},
        {'3', 1, &BankInstrument, 409 + 39 + 154},
        {'6', 1, nullptr, 409 + 39},  // another mode reads no record whatever the count
    };
    for (const auto& c : cases) {
        Wire w = MFDetailHead(c.mode, 1);
        OneLeg(w, "", 'B');
        w.Be(static_cast<uint16_t>(c.payments), 2);
        if (c.record != nullptr) {
            c.record(w);
        }
        MFTail(w);
        ASSERT_EQ(w.b.size(), c.length) << c.mode;
        TOrderLookupMFDetailResponse r;
        int at = 0;
        ASSERT_EQ(r.UnpackInPlace(w.b, &at), static_cast<int>(c.length)) << c.mode;
        EXPECT_EQ(r.GetMFLeg(0)->GetMFLegStatus(), 10);
        EXPECT_EQ(r.GetMFLeg(0)->GetRegProdCode(), "RP01");
        EXPECT_EQ(r.m_MFAddInfo.GetAccountHoldingType(), 1);
        EXPECT_EQ(r.GetTrailerValue(), 777);
        EXPECT_EQ(r.onlineTransfers.size(), c.mode == '1' ? 1u : 0u);
        EXPECT_EQ(r.bankInstruments.size(), c.mode == '3' ? 1u : 0u);
        // For mode '6' the payment count of 1 goes back out although both lists are empty, so the
        // count is kept as read and not taken from the size of a list.
        EXPECT_EQ(Packed(r), w.b) << c.mode;
    }
}

TEST(FundOrderDetailReply, RecordsCodesListsAndBadBodies) {
    Wire w = MFDetailHead('3', 1);
    OneLeg(w, "AB", 'N');
    w.Be(1, 2);
    BankInstrument(w);
    MFTail(w);
    TOrderLookupMFDetailResponse r;
    int at = 0;
    ASSERT_GT(r.UnpackInPlace(w.b, &at), 0);
    const fb::TMFLegRecord* leg = r.GetMFLeg(0);
    EXPECT_EQ(leg->PackedSize(), 41u);
    EXPECT_EQ(leg->GetMFLegStatus(), 11);  // "N" is no status
    EXPECT_EQ(r.GetBankInstrument(0)->GetCashInstrumentType(), 4);
    EXPECT_EQ(r.GetBankInstrument(0)->GetChequeorDDNo(), "12345678901234567890");
    EXPECT_EQ(r.GetBankInstrument(0)->GetAmount(), 10000);
    EXPECT_EQ(r.GetMFLeg(-1), nullptr);
    EXPECT_EQ(r.GetMFLeg(1), nullptr);
    // Unpacking appends; the reply handling clears first.
    at = 0;
    ASSERT_GT(r.UnpackInPlace(w.b, &at), 0);
    EXPECT_EQ(r.legs.size(), 2u);
    // Without this the legs of the two reads above would still be there, and the empty-list checks
    // after the failed reads could not hold.
    r.Clear();
    EXPECT_EQ(r.GetLastMFLeg(), nullptr);
    // A count or a text that runs past the body changes nothing.
    for (const size_t cut : {w.b.size() - 1, size_t{200}, size_t{127}}) {
        // The full body is 604 bytes. The cuts fall one byte before the end, inside the bank
        // instrument, and just before the payment mode. At 200 the leg lies complete in front of
        // the cut and still must not be added.
        Bytes shorter(w.b.begin(), w.b.begin() + static_cast<std::ptrdiff_t>(cut));
        at = 0;
        EXPECT_EQ(r.UnpackInPlace(shorter, &at), -1) << cut;
        EXPECT_EQ(at, 0);
        EXPECT_TRUE(r.legs.empty());
    }
    fb::TBankInstrumentTransferRec odd;
    Wire xy;
    BankInstrument(xy);
    // The last two of the 154 bytes are the instrument type. "XY" is not in the table, decodes to
    // 6, and 6 is written as "NA".
    xy.b[152] = 'X';
    xy.b[153] = 'Y';
    at = 0;
    ASSERT_EQ(odd.Unpack(xy.b, &at), 154);
    EXPECT_EQ(odd.GetCashInstrumentType(), 6);
    const Bytes packed = Packed(odd);
    EXPECT_EQ(Bytes(packed.end() - 2, packed.end()), (Bytes{'N', 'A'}));
    fb::TOnlineBankTransferRec fresh;
    EXPECT_EQ(DumpOf(fresh),
              " Dump of OnlineBankTransferRec--> \n m_BankID-\n m_BankAccNo-\n m_InvBankAccNo-\n"
              " m_BankTransactionID-\n m_UniqBnkTxnNoGenByBnk-\n m_PayeeID-\n"
              " m_IPOOrderStatus -1\n");
}

// An IPO application detail with the given bids and payment mode character.
Wire IpoDetail(char mode, int16_t bids, int16_t payments, void (*record)(Wire&)) {
    // The head is 127 bytes, a bid 40 and the tail 345. The payment count is written even without
    // a record function, so a body can claim payments that are not present.
    Wire w;
    w.Char('A').Text("IPO", 3).Text("IPO0009", 18).Text("RAVI", 70);
    w.Be(static_cast<uint16_t>(bids), 2).Be(15000000, 8).Char(mode).Text("IN3000", 8);
    w.Text("1234567890123456", 16);
    for (int16_t i = 1; i <= bids; ++i) {
        w.Be(static_cast<uint16_t>(i), 2).Be(95, 4).Be(150, 8).Text("EX" + std::to_string(i), 20);
        // The first bid gets codes from the tables and later ones get codes outside them, so a
        // body with two bids covers both cases.
        w.Be(0, 4).Char(i == 1 ? 'B' : 'Z').Char(i == 1 ? '7' : '8');
    }
    w.Be(static_cast<uint16_t>(payments), 2);
    for (int16_t j = 0; record != nullptr && j < payments; ++j) {
        record(w);
    }
    w.Text("SITA", 70).Text("P2", 20).Text("C2", 20).Text("", 70).Text("", 20).Text("", 20);
    w.Text("C1", 20).Text("L1", 20).Text("L2", 20).Text("L3", 20).Text("MR", 4).Text("MS", 4);
    w.Text("", 4).Text("PAN1", 20).Text("Y", 1).Be(20261226, 4).Be(5, 8);
    return w;
}

TEST(IpoOrderDetailReply, LengthsBidsAndApplicants) {
    Wire w = IpoDetail('3', 2, 1, &BankInstrument);
    // 127 + 2 * 40 + 2 + 154 + 345 = 708.
    ASSERT_EQ(w.b.size(), 708u);
    TIPOOrderLookupRespo r;
    int at = 0;
    ASSERT_EQ(r.Unpack(w.b, &at), 708);
    EXPECT_EQ(r.GetCIFCode(), 7);
    EXPECT_EQ(r.bankInstruments.size(), 1u);
    EXPECT_EQ(r.GetOrderLeg(0)->GetIpoOrdStatus(), 10);
    EXPECT_EQ(r.GetOrderLeg(0)->GetIpoOrdSubStatus(), 1);
    EXPECT_EQ(r.GetOrderLeg(1)->GetIpoOrdStatus(), 11);
    EXPECT_EQ(r.GetOrderLeg(1)->GetIpoOrdSubStatus(), 2);
    EXPECT_EQ(r.GetOrderLeg(2), nullptr);
    EXPECT_EQ(r.GetOrderLeg(-1), nullptr);
    fb::TIpoDPDetails dp;
    r.GetDPDetails(dp);
    EXPECT_EQ(dp.GetApplicantName2(), "SITA");
    EXPECT_EQ(dp.GetCutoffFlag(), "Y");
    // The second bid's codes were outside their tables: they pack back as the tables' last.
    Bytes expected = w.b;
    // Skips the 127-byte head and the first 40-byte bid; the two codes are the last bytes of the
    // second bid, at 38 and 39 within it.
    expected[127 + 40 + 38] = 'N';
    expected[127 + 40 + 39] = '9';
    EXPECT_EQ(Packed(r), expected);
    // Mode "2" carries no payment record even with a count of one.
    Wire none = IpoDetail('2', 2, 1, nullptr);
    r.Clear();
    at = 0;
    ASSERT_EQ(r.Unpack(none.b, &at), 708 - 154);
    EXPECT_TRUE(r.bankInstruments.empty() && r.onlineTransfers.empty());
    // Checks the test's own input: offset 209 is directly behind the payment count, and the tail
    // already starts there, so the body has no payment record despite its count of 1.
    EXPECT_EQ(Bytes(none.b.begin() + 209, none.b.begin() + 213), (Bytes{'S', 'I', 'T', 'A'}));
    // Mode "5" reads online transfers.
    Wire online = IpoDetail('5', 0, 2, &OnlineTransfer);
    r.Clear();
    at = 0;
    // 474 is the body without bids or payments: 127 + 2 + 345.
    ASSERT_EQ(r.Unpack(online.b, &at), 474 + 2 * 141);
    EXPECT_EQ(r.onlineTransfers.size(), 2u);
    EXPECT_EQ(r.GetOnlineTransfer(1)->GetIPOOrderStatus(), 15);
    // "XYZ" is no instrument class.
    Wire xyz = IpoDetail('2', 0, 0, nullptr);
    std::copy_n("XYZ", 3, xyz.b.begin() + 1);
    r.Clear();
    at = 0;
    ASSERT_GT(r.Unpack(xyz.b, &at), 0);
    EXPECT_EQ(r.GetCIFCode(), 9);
}

}  // namespace detail_tests

namespace holdings_tests {

// 1 + 3 * 20 + 3 * 70 = 271 bytes, used both in the holdings page and in the holding detail page.
void Holders(Wire& w) {
    w.Char('3').Text("PAN1", 20).Text("", 20).Text("", 20).Text("ASHA", 70).Text("", 70);
    w.Text("", 70);
}
// 176 bytes with the three-character name. The holders' block is added in the middle of the
// record, not at its end, for kinds 'P' and 'O', which makes 176 + 271 = 447.
void Holding(Wire& w, char kind) {
    w.Text("C1", 12).Be(3, 2).Text("ABC", 3).Text("U1", 10).Be(12345000, 8).Be(102500, 4);
    w.Be(20261224, 4).Text("SBI", 60).Text("F1", 15).Text("99", 20).Char(kind);
    if (kind == 'P' || kind == 'O') {
        Holders(w);
    }
    w.Be(5, 8).Be(6, 8).Text("PA", 12).Be(7, 8).Char('Y');
}

// A page is a 20-byte head, the records and a 12-byte trailer, hence the 32 added to the record
// length.
TEST(HoldingsReply, RecordsByQueryTypeAndTheTrailer) {
    for (const auto& [kind, length] : {std::pair{'H', 176u}, std::pair{'P', 447u}}) {
        Wire w;
        w.Char(kind).Text("MF", 3).Char('Y').Char('Y').Be(0, 4).Be(90000, 8).Be(1, 2);
        Holding(w, kind);
        w.Be(20261224, 4).Be(101500, 8);
        ASSERT_EQ(w.b.size(), 32u + length) << kind;
        fb::TMFHoldingsResponse r;
        int at = 0;
        ASSERT_EQ(r.UnpackInPlace(w.b, &at), static_cast<int>(w.b.size())) << kind;
        const fb::THoldingsRec* h = r.GetRecord(0);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->GetUnitsHeld(), 12345000);  // 1234.5 units
        EXPECT_EQ(h->GetNAV(), 102500);          // 10.25
        // Without a holders' block the record gives a null pointer here, so callers have to test
        // it before use.
        EXPECT_EQ(h->GetHoldingDet() != nullptr, kind == 'P');
        if (kind == 'P') {
            EXPECT_EQ(h->GetHoldingDet()->GetHoldingType(), 2);
        }
        EXPECT_EQ(r.GetLastTxnTime(), 101500);
        EXPECT_EQ(r.GetRecord(1), nullptr);
        EXPECT_EQ(r.GetRecord(-1), nullptr);
        EXPECT_EQ(Packed(r), w.b) << kind;
    }
    // No records, or a negative count, reads none and still takes the trailer.
    for (const uint16_t count : {uint16_t{0}, uint16_t{0xFFFF}}) {
        Wire w;
        w.Char('H').Text("SP", 3).Char('Y').Char('Y').Be(0, 4).Be(0, 8).Be(count, 2);
        w.Be(0, 4).Be(0, 8);
        fb::TMFHoldingsResponse r;
        int at = 0;
        ASSERT_EQ(r.UnpackInPlace(w.b, &at), 32);
        EXPECT_TRUE(r.Records().empty());
        EXPECT_EQ(r.GetCIFCode(), 9);
    }
    // A scheme name that runs past the body fails and changes nothing.
    Wire cut;
    // The name claims 90 characters while 3 bytes remain, so the limit that matters is the end of
    // the body and not the name's own length field.
    cut.Char('H').Text("MF", 3).Char('Y').Char('Y').Be(0, 4).Be(0, 8).Be(1, 2);
    cut.Text("C1", 12).Be(90, 2).Text("ABC", 3);
    fb::TMFHoldingsResponse r;
    int at = 0;
    EXPECT_EQ(r.UnpackInPlace(cut.b, &at), -1);
    EXPECT_EQ(at, 0);
}

// Unlike the holdings page, the holders are read here for kind 'A', and the closing date and time
// belong to each record, behind its transactions, not to the page.
TEST(HoldingDetailReply, RecordsHoldersAndTransactions) {
    Wire w;
    w.Char('A').Text("MF", 3).Char('N').Char('Y').Be(42, 4).Be(1, 2);
    w.Text("U1", 10).Be(0, 2).Be(0, 2);
    for (int i = 0; i < 10; ++i) {
        // Ten numbers in a row of which the second alone is four bytes wide: 9 * 8 + 4 = 76 bytes.
        w.Be(i == 1 ? 0 : static_cast<uint64_t>(i), i == 1 ? 4 : 8);
    }
    Holders(w);
    w.Be(2, 2);
    for (int i = 0; i < 2; ++i) {
        w.Be(20261201 + i, 4).Be(102500, 4).Be(500, 8).Be(10000, 8).Char(i == 0 ? 'B' : 'S');
        w.Be(i == 0 ? 0 : 3, 2).Text(i == 0 ? "" : "SIP", i == 0 ? 0 : 3).Be(500, 8).Char('1');
    }
    w.Be(20261202, 4).Be(93000, 8);
    // Head 12, the record without its transactions 375, then 36 for the transaction with an empty
    // text and 39 for the one with "SIP".
    ASSERT_EQ(w.b.size(), 12u + 375u + 36u + 39u);
    fb::TMFAccountingResponse r;
    int at = 0;
    ASSERT_EQ(r.UnpackInPlace(w.b, &at), static_cast<int>(w.b.size()));
    const fb::TAccountingResponse* a = r.GetRecord(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_HoldingDetails.size(), 1u);
    EXPECT_EQ(a->GetSubscriptionRec(1)->GetTxnType(), 'S');
    EXPECT_EQ(a->GetSubscriptionRec(2), nullptr);
    EXPECT_EQ(a->GetSubscriptionRec(-1), nullptr);
    EXPECT_EQ(a->GetTime(), 93000);
    EXPECT_EQ(r.GetMkiNo(), 42);
    EXPECT_EQ(Packed(r), w.b);
    // The message engine writes a zero character as nothing.
    EXPECT_EQ(DumpOf(fb::TSubscriptionRec()),
              " Dump of SubscriptionRec--> \n m_Date 0\n m_NAV 0\n m_TxnType \n");
}

}  // namespace holdings_tests
