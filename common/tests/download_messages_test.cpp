// The start-of-day download blocks and the instrument information replies: the byte layouts
// the server sends, the lists a block fills, the bounded reads of counted texts and records,
// and the Dump lines the log shows.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "pelk/common/download_messages.h"
#include "pelk/common/download_request.h"
#include "pelk/common/instrument_info.h"

namespace pelk::common {
namespace {

using Bytes = std::vector<uint8_t>;

// Big-endian bytes of v, highest first: Be(258, 2) shifts by 8, then by 0, and gives {1, 2}. Width
// may be at most 8, because a wider request would shift a 64-bit value by 64 or more.
Bytes Be(uint64_t v, size_t width) {
    Bytes b(width);
    for (size_t i = 0; i < width; ++i) {
        b[i] = static_cast<uint8_t>(v >> (8 * (width - 1 - i)));
    }
    return b;
}
// Joins the parts in the order given, so an expected message reads field by field as it lies on
// the wire.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}
// Text bytes without a terminator. A literal holding a zero byte would stop there, which is why
// padding is added separately with Bytes(n, 0).
Bytes Str(std::string_view s) {
    return {s.begin(), s.end()};
}
// Packs into a larger room and cuts the result to the returned length. A return of zero or less
// gives an empty vector, so a failed pack shows up as a wrong size or wrong bytes in the caller's
// check.
template <typename Msg>
Bytes Packed(const Msg& m, size_t room = 8192) {
    Bytes out(room);
    const int n = m.Pack(out);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}
// Splits the text Dump writes at its line ends. A newline closing the last line adds no empty
// entry, so the number of lines equals the number printed.
std::vector<std::string> DumpLines(const TBaseMessage& m) {
    std::ostringstream out;
    m.Dump(out);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// An order whose ID and value both carry n: Order(3) has "ORD3" and 1003. That lets the block
// tests tell which record landed at which place in the list.
TDownLoadOrderResponse Order(int n) {
    TDownLoadOrderResponse o;
    o.SetOrderID("ORD" + std::to_string(n));
    o.SetSymbol("ABC");
    o.SetProduct(2);
    o.SetCIFCode(0);
    o.SetExDestination(0);
    o.SetCashMargin(0);
    o.SetOrderType(1);
    o.SetOrderVerb(0);
    o.SetTimeInForce(0);
    o.SetOrderStatus(0);
    o.SetSubOrderStatus(0);
    o.SetBrokerType(3);
    o.SetLastModifiedDate(20240115);
    o.SetEightByteValue(1000 + n);
    return o;
}

// The request is 13 bytes: one letter for the query type, a 4-byte date and an 8-byte value. Type
// 1 goes out as 'T' and type 2 as 'N'.
TEST(DownLoadRequest, BytesOfTheEdgeCases) {
    TDownLoadRequest r;
    r.SetQueryType(1);
    r.SetDate(0);
    r.SetEightByteValue(0);
    EXPECT_EQ(Packed(r), Cat({Str("T"), Bytes(12, 0)}));
    r.SetQueryType(2);
    r.SetDate(1);
    r.SetEightByteValue(2);
    EXPECT_EQ(Packed(r), Cat({Str("N"), Be(1, 4), Be(2, 8)}));
    // Eight different bytes, so that a swapped or lost byte is visible. The value starts at byte
    // 5, after the letter and the date.
    r.SetEightByteValue(0x0102030405060708);
    const Bytes value = Packed(r);
    EXPECT_EQ(Bytes(value.begin() + 5, value.end()), Be(0x0102030405060708, 8));

    TDownLoadRequest got;
    // 'X' is no known query letter. It reads as type 4 instead of failing, and the offset still
    // ends at 13.
    const Bytes x = Cat({Str("X"), Bytes(12, 0)});
    int offset = 0;
    EXPECT_EQ(got.Unpack(x, &offset), 13);
    EXPECT_EQ(got.GetQueryType(), 4);
    EXPECT_EQ(got.GetEightByteValue(), 0);
}

TEST(DownLoadRecords, FieldPlacesAndDumps) {
    TDownLoadOrderResponse o = Order(1);
    // Two neighbouring 2-byte leg numbers at 68 and 70. The values 1 and -1 give 00 01 and FF FF,
    // which fixes the byte order, the sign and which one comes first.
    o.SetLegNo(1);
    o.SetOrderLegNo(-1);
    const Bytes b = Packed(o);
    ASSERT_EQ(b.size(), 263u);
    // The order ID fills 18 bytes: 4 characters and 14 zeros.
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 18), Cat({Str("ORD1"), Bytes(14, 0)}));
    EXPECT_EQ(Bytes(b.begin() + 68, b.begin() + 72), (Bytes{0x00, 0x01, 0xFF, 0xFF}));
    // The room is exactly one record long, so PackInPlace must succeed without spare space and
    // write the same bytes as Pack.
    Bytes inPlace(263);
    EXPECT_EQ(o.PackInPlace(inPlace), 263);
    EXPECT_EQ(inPlace, b);

    TDownloadTradeResponse t;
    t.SetProduct(2);
    t.SetCIFCode(0);
    t.SetExDestination(1);
    t.SetOrderVerb(1);
    t.SetCashMargin(0);
    t.SetBrokerType(0);
    t.SetTradeQty(100);
    const Bytes tb = Packed(t);
    ASSERT_EQ(tb.size(), 249u);
    // The traded quantity takes four bytes from 163, so 100 is 00 00 00 64.
    EXPECT_EQ(Bytes(tb.begin() + 163, tb.begin() + 167), Be(100, 4));

    // Unpacking at offset 4 ends 263 or 249 bytes later; an unknown exchange code gives 8 and the
    // fields after it are still read from their places.
    Bytes shifted = Cat({Bytes(4, 0), b});
    // The exchange code sits at byte 134 of the record, here moved on by the 4 leading bytes.
    std::memcpy(&shifted[4 + 134], "XYZ", 3);
    TDownLoadOrderResponse got;
    int offset = 4;
    // The return value is the end position in the buffer and not the record length: 4 + 263 = 267,
    // and 4 + 249 = 253 for the trade below.
    EXPECT_EQ(got.UnpackInPlace(shifted, &offset), 267);
    EXPECT_EQ(got.GetExDestination(), 8);
    EXPECT_EQ(got.GetEightByteValue(), 1001);
    Bytes tshift = Cat({Bytes(4, 0), tb});
    TDownloadTradeResponse tgot;
    offset = 4;
    EXPECT_EQ(tgot.UnpackInPlace(tshift, &offset), 253);

    // Assignment must carry over the text as well as the numbers, so one field of each sort is
    // checked.
    TDownLoadOrderResponse copy;
    o.SetExtraText("SETTLOR");
    copy = o;
    EXPECT_EQ(copy.GetExtraText(), "SETTLOR");
    EXPECT_EQ(copy.GetEightByteValue(), 1001);

    const auto lines = DumpLines(o);
    ASSERT_EQ(lines.size(), 38u);
    EXPECT_EQ(lines.front(), " Dump of DownLoadOrderResponse--> ");
    EXPECT_EQ(lines[33], " m_Referenceid ");
    EXPECT_EQ(lines.back(), " m_LastModifiedDate 20240115");
    const auto tlines = DumpLines(t);
    ASSERT_EQ(tlines.size(), 25u);
    EXPECT_EQ(tlines.front(), " Dump of DownloadTradeResponse--> ");
    EXPECT_EQ(tlines[19], " m_ContractorId ");
    EXPECT_EQ(tlines.back(), " m_LastModifiedDate 0");
}

// A block of orders: 'O', the end-of-block character, a 2-byte count, then the records. With count
// 2 that is 4 + 2 * 263 = 530 bytes, and the orders are numbered upwards from first.
Bytes OrderBlock(char end, int16_t count, int first) {
    Bytes block =
        Cat({Str("O"), Bytes{static_cast<uint8_t>(end)}, Be(static_cast<uint16_t>(count), 2)});
    for (int i = 0; i < count; ++i) {
        const Bytes r = Packed(Order(first + i));
        block.insert(block.end(), r.begin(), r.end());
    }
    return block;
}

// One response object reads several blocks. Each block replaces the header fields, while its
// records are added behind those already held.
TEST(DownLoadResponse, BlocksFillTheListsInOrder) {
    TDownLoadResponse r;
    int offset = 0;
    EXPECT_EQ(r.UnpackInPlace(OrderBlock('N', 2, 1), &offset), 530);
    EXPECT_EQ(r.GetQueryType(), 0);
    EXPECT_EQ(r.GetEndOfBlock(), 'N');
    EXPECT_EQ(r.GetNoOfRecords(), 2);
    // Every block is a buffer of its own, so the offset goes back to 0; the response is kept, and
    // orders 3 and 4 follow 1 and 2.
    offset = 0;
    ASSERT_EQ(r.UnpackInPlace(OrderBlock(' ', 2, 3), &offset), 530);
    ASSERT_EQ(r.OrderCount(), 4u);
    EXPECT_EQ(r.GetOrderRec(0)->GetOrderID(), "ORD1");
    EXPECT_EQ(r.GetOrderRec(3)->GetOrderID(), "ORD4");
    // An index below zero or equal to the count gives nullptr, so a caller can probe with any
    // number.
    EXPECT_EQ(r.GetOrderRec(-1), nullptr);
    EXPECT_EQ(r.GetOrderRec(4), nullptr);

    // Two records announced, one sent: nothing is appended and the offset stays.
    Bytes shortBlock = OrderBlock('N', 2, 9);
    // Keeps the header, the whole first record and 100 of the second one's 263 bytes. The first
    // record could be read, yet it must not be added either.
    shortBlock.resize(4 + 263 + 100);
    offset = 0;
    EXPECT_EQ(r.UnpackInPlace(shortBlock, &offset), -1);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(r.OrderCount(), 4u);
    // The short block said 'N', so the ' ' of the block before shows that the header fields are
    // left alone too.
    EXPECT_EQ(r.GetEndOfBlock(), ' ');

    // Three headers that bring no records: a count of 0, a count of FF FF, which is -1 as a signed
    // 16-bit number, and an unknown letter whose count of 3 is not followed. Each one uses up just
    // its 4 bytes.
    for (const Bytes& header : {Cat({Str("T "), Be(0, 2)}), Cat({Str("T "), Bytes{0xFF, 0xFF}}),
                                Cat({Str("X "), Be(3, 2)})}) {
        TDownLoadResponse empty;
        offset = 0;
        EXPECT_EQ(empty.UnpackInPlace(header, &offset), 4);
        EXPECT_EQ(empty.TradeCount() + empty.OrderCount() + empty.NewsCount(), 0u);
    }

    // Assignment copies the header fields and leaves the records with the source. The copy
    // therefore reports 2 records while its list is empty, so use OrderCount, not GetNoOfRecords,
    // to walk a list.
    TDownLoadResponse other;
    other = r;
    EXPECT_EQ(other.GetNoOfRecords(), 2);
    EXPECT_EQ(other.OrderCount(), 0u);
    EXPECT_EQ(r.OrderCount(), 4u);
    // Deleting from the trade list, which is empty here, must be harmless, and each list is
    // emptied by its own call.
    r.DeleteTradeRecs();
    EXPECT_EQ(r.GetTradeRec(0), nullptr);
    r.DeleteOrderRecs();
    EXPECT_EQ(r.GetOrderRec(0), nullptr);
}

// News records vary in length, so the block's size depends on the texts and each record has to
// begin where the one before it ended.
TEST(DownLoadResponse, NewsBlockPacksAndReadsItsRecords) {
    TDownLoadResponse block;
    block.SetQueryType(kQueryNews);
    block.SetEndOfBlock('N');
    block.SetNoOfRecords(3);
    for (const std::string& text :
         std::vector<std::string>{"", "short news", std::string(1023, 'z')}) {
        auto n = std::make_unique<TPrivateNews>();
        // The length is set by hand beside the text. In the record form it tells the reader how
        // many characters follow the 16 fixed bytes.
        n->SetMsgLength(static_cast<int32_t>(text.size()));
        n->SetLmDate(20240115);
        n->SetISerialMessage(text);
        // The block takes over the record through the unique_ptr; n is empty after this call.
        block.AddNewsRec(std::move(n));
    }
    const Bytes b = Packed(block);
    // The 4-byte header, then 16 fixed bytes for each of three records, then texts of 0, 10 and
    // 1023 characters: 1085 bytes in all.
    ASSERT_EQ(b.size(), 4u + 16 * 3 + 10 + 1023);
    TDownLoadResponse got;
    int offset = 0;
    ASSERT_EQ(got.UnpackInPlace(b, &offset), static_cast<int>(b.size()));
    ASSERT_EQ(got.NewsCount(), 3u);
    EXPECT_EQ(got.GetNewsRec(1)->GetISerialMessage(), "short news");
    EXPECT_EQ(got.GetNewsRec(2)->GetISerialMessage().size(), 1023u);

    // A trade block's dump: the header lines, then each record's.
    TDownLoadResponse trades;
    trades.SetQueryType(kQueryTrades);
    // The count is not set here, and the dump still prints the record that was added: 4 header
    // lines and then 25 for the trade.
    trades.AddTradeRec(std::make_unique<TDownloadTradeResponse>());
    const auto lines = DumpLines(trades);
    ASSERT_EQ(lines.size(), 4u + 25u);
    EXPECT_EQ(lines[0], " Dump of DownLoadResponse--> ");
    EXPECT_EQ(lines[1], " m_QueryType 1");
    EXPECT_EQ(lines[4], " Dump of DownloadTradeResponse--> ");
}

// A news record has two forms. UnpackInPlace reads the form used inside a block, where the text is
// as long as its length says; Pack and Unpack use a fixed form with a text field of 1023 bytes.
TEST(PrivateNews, RecordAndFixedForms) {
    const Bytes hello =
        Cat({Be(5, 4), Be(20240115, 4), Bytes{0, 1, 2, 3, 4, 5, 6, 7}, Str("HELLO")});
    TPrivateNews n;
    int offset = 0;
    // 4 bytes of length, 4 of date, 8 of time and 5 of text make 21.
    ASSERT_EQ(n.UnpackInPlace(hello, &offset), 21);
    EXPECT_EQ(n.GetMsgLength(), 5);
    EXPECT_EQ(n.GetLmDate(), 20240115);
    // The time is read as one big-endian 64-bit number, so the bytes 0 to 7 appear in it in the
    // order sent.
    EXPECT_EQ(n.GetLmTime(), 0x0001020304050607);
    EXPECT_STREQ(n.m_ISerialMessage, "HELLO");

    // Two records back to back, the second shorter: its text ends where it ends.
    const Bytes two = Cat({Be(10, 4), Be(1, 4), Be(2, 8), Str("0123456789"), Be(3, 4), Be(1, 4),
                           Be(3, 8), Str("abc")});
    // The offset runs on from record to record: 16 + 10 = 26, then 26 + 16 + 3 = 45. Since n is
    // used for both, a missing terminator after "abc" would leave "abc3456789".
    offset = 0;
    ASSERT_EQ(n.UnpackInPlace(two, &offset), 26);
    ASSERT_EQ(n.UnpackInPlace(two, &offset), 45);
    EXPECT_STREQ(n.m_ISerialMessage, "abc");

    // A length of zero is valid and must clear the "abc" left from the read before.
    const Bytes empty = Cat({Be(0, 4), Be(1, 4), Be(9, 8)});
    offset = 0;
    EXPECT_EQ(n.UnpackInPlace(empty, &offset), 16);
    EXPECT_STREQ(n.m_ISerialMessage, "");
    // 1023 is the longest text accepted. Its terminator goes to index 1023, so the array needs
    // 1024 places.
    const Bytes full = Cat({Be(1023, 4), Be(1, 4), Be(9, 8), Bytes(1023, 'q')});
    offset = 0;
    EXPECT_EQ(n.UnpackInPlace(full, &offset), 16 + 1023);
    EXPECT_EQ(n.m_ISerialMessage[1023], '\0');

    // Lengths the field cannot hold, or texts past the bytes, fail and keep the object.
    for (const Bytes& bad : {Cat({Be(1024, 4), Be(1, 4), Be(9, 8), Bytes(1024, 'q')}),
                             Cat({Be(0xFFFFFFFF, 4), Be(1, 4), Be(9, 8)}),
                             Cat({Be(6, 4), Be(1, 4), Be(9, 8), Str("HELLO")})}) {
        // The first case brings all its 1024 bytes, so only the limit can reject it. The second
        // length is -1 when read as signed, and the third announces 6 characters where 5 follow.
        // GetMsgLength stays at the 1023 of the last good read.
        offset = 0;
        EXPECT_EQ(n.UnpackInPlace(bad, &offset), -1);
        EXPECT_EQ(offset, 0);
        EXPECT_EQ(n.GetMsgLength(), 1023);
    }

    TPrivateNews ab;
    ab.SetMsgLength(2);
    ab.SetISerialMessage("AB");
    const Bytes fixed = Packed(ab);
    // The fixed form is 16 + 1023 = 1039 bytes however short the text is; "AB" is followed by 1021
    // zeros.
    ASSERT_EQ(fixed.size(), 1039u);
    EXPECT_EQ(fixed, Cat({Be(2, 4), Be(0, 4), Be(0, 8), Str("AB"), Bytes(1021, 0)}));
    // In the fixed form the length does not cut the text: it says 7, and all 1023 letters are
    // read. A text filling the whole field still has to end with a terminator.
    const Bytes letters = Cat({Be(7, 4), Be(1, 4), Be(2, 8), Bytes(1023, 'L')});
    offset = 0;
    ASSERT_EQ(ab.Unpack(letters, &offset), 1039);
    EXPECT_EQ(std::string(ab.m_ISerialMessage), std::string(1023, 'L'));
    EXPECT_EQ(ab.GetMsgLength(), 7);

    // The time has no line in the dump, and an empty message ends right after the dash.
    EXPECT_EQ(DumpLines(TPrivateNews()),
              (std::vector<std::string>{" Dump of PrivateNews--> ", " m_MsgLength 0", " m_LmDate 0",
                                        " m_ISerialMessage-"}));
}

TEST(AlertDownload, RequestHeaderAndRecords) {
    TAlertDownloadRequest q;
    q.SetDate(1);
    EXPECT_EQ(Packed(q), Cat({Be(1, 4), Bytes(8, 0)}));
    EXPECT_EQ(DumpLines(q)[0], " Dump of Alert DownLoadRequest--> ");

    TAlertDownloadResponse h;
    int offset = 0;
    // The header is 12 characters of client ID, the end-of-block letter and a 2-byte count: 15
    // bytes.
    ASSERT_EQ(h.UnpackAt(Cat({Str("CLIENT123456"), Str("N"), Be(2, 2)}), &offset), 15);
    EXPECT_EQ(h.GetClientID(), "CLIENT123456");
    EXPECT_EQ(h.GetEnd_Block(), 'N');
    EXPECT_EQ(h.GetNoofRecords(), 2);
    EXPECT_EQ(Packed(h).size(), 15u);
    // The dump also shows an alert type, a date and a message length, none of which is among those
    // 15 bytes. In a fresh object the type is -1 and the other two are 0.
    EXPECT_EQ(DumpLines(TAlertDownloadResponse()),
              (std::vector<std::string>{" Dump of AlertDownloadResponse--> ", " m_ClientID-",
                                        " m_End_Block ", " m_NoofRecords 0", " m_AlertType -1",
                                        " m_AlertDate 0", " m_MsgLength 0"}));

    TAlertDownloadResponse_Rec r;
    // An alert record has 15 bytes before its text: the type character, a 4-byte date, 8 more
    // bytes and a 2-byte length. Five letters make 20.
    const Bytes rec = Cat({Str("3"), Be(1, 4), Be(0, 8), Be(5, 2), Str("ABCDE")});
    offset = 0;
    ASSERT_EQ(r.UnpackAt(rec, &offset), 20);
    EXPECT_EQ(r.GetAlertType(), 3);
    EXPECT_EQ(r.GetMsg(), "ABCDE");
    EXPECT_EQ(r.m_Msg[5], '\0');
    offset = 0;
    // 'Z' is no known type and reads as 8. The length of 0 also has to clear "ABCDE" from the read
    // before.
    ASSERT_EQ(r.UnpackAt(Cat({Str("Z"), Be(1, 4), Be(0, 8), Be(0, 2)}), &offset), 15);
    EXPECT_EQ(r.GetAlertType(), 8);
    EXPECT_EQ(r.m_Msg[0], '\0');
    // The second text is the shorter one, so leftovers of "0123456789" would show behind "xyz".
    // The records end at 25 and 25 + 18 = 43.
    const Bytes two = Cat({Str("1"), Be(1, 4), Be(0, 8), Be(10, 2), Str("0123456789"), Str("2"),
                           Be(1, 4), Be(0, 8), Be(3, 2), Str("xyz")});
    offset = 0;
    r.UnpackAt(two, &offset);
    ASSERT_EQ(r.UnpackAt(two, &offset), 43);
    EXPECT_STREQ(r.m_Msg, "xyz");
    EXPECT_EQ(r.GetMsgLength(), 3);

    // A length one above the limit, a length of -1, and 4 characters announced with 3 sent. Each
    // must fail and leave the length 3 of the last good record.
    for (const Bytes& bad : {Cat({Str("1"), Be(1, 4), Be(0, 8), Be(1024, 2), Bytes(1024, 'a')}),
                             Cat({Str("1"), Be(1, 4), Be(0, 8), Bytes{0xFF, 0xFF}}),
                             Cat({Str("1"), Be(1, 4), Be(0, 8), Be(4, 2), Str("abc")})}) {
        offset = 0;
        EXPECT_EQ(r.UnpackAt(bad, &offset), -1);
        EXPECT_EQ(r.GetMsgLength(), 3);
    }
    r.SetAlertType(2);
    EXPECT_EQ(Packed(r).size(), 1053u);
    Bytes shortForm(64);
    // After the failed reads the object still holds "xyz", so the record form is 15 + 3 = 18 bytes
    // and fits a room of 64, where the 1053 bytes of Pack would not.
    EXPECT_EQ(r.PackRecord(shortForm), 18);
}

TEST(ConversionDownload, QueryRecordsAndReply) {
    TConvertToDeliveryQueryQ q;
    q.SetTransactDate(20240115);
    // 21 bytes of text come first, so the date begins at 21. The 16 bytes after it start with the
    // request stamp, at 25, and the query is 41 bytes long.
    EXPECT_EQ(Packed(q), Cat({Bytes(12 + 9, 0), Be(20240115, 4), Bytes(16, 0)}));
    q.SetRequestStamp(0x0102030405060708);
    const Bytes stamped = Packed(q);
    EXPECT_EQ(Bytes(stamped.begin() + 25, stamped.begin() + 33), Be(0x0102030405060708, 8));
    const auto qlines = DumpLines(q);
    ASSERT_EQ(qlines.size(), 7u);
    EXPECT_EQ(qlines[6], " m_TransactDate 20240115");

    TCTDRecord rec;
    rec.SetExDestination(1);
    rec.SetBuySell(0);
    rec.SetStatus(5);
    rec.SetProduct(2);
    Bytes b = Packed(rec);
    ASSERT_EQ(b.size(), 61u);
    EXPECT_EQ(Bytes(b.begin() + 25, b.begin() + 27), Str("AC"));
    // Byte 15, the last of the exchange code, is spoilt, and the exchange still reads as 1. 'Q' at
    // 16 is no known side: it reads as 6, and 6 packs as a blank.
    b[15] = '?';
    b[16] = 'Q';
    b[25] = '2';
    b[26] = 0;
    TCTDRecord got;
    int offset = 0;
    ASSERT_EQ(got.Unpack(b, &offset), 61);
    EXPECT_EQ(got.GetExDestination(), 1);
    EXPECT_EQ(got.GetBuySell(), 6);
    EXPECT_EQ(got.GetStatus(), 1);
    EXPECT_EQ(Packed(got)[16], ' ');
    // Changing the first three characters of the exchange code does matter: an unknown code reads
    // as 8.
    std::memcpy(&b[12], "XYZ", 3);
    offset = 0;
    got.Unpack(b, &offset);
    EXPECT_EQ(got.GetExDestination(), 8);

    Tconverttodeliveryresponse reply;
    reply.SetEndOfBlock('N');
    // The count is deliberately not the number of records added. Pack writes the count as it was
    // set, 5, followed by the two records held: 3 + 2 * 61 = 125 bytes.
    reply.SetNoOfRecords(5);
    reply.AddRecord(std::make_unique<TCTDRecord>(rec));
    reply.AddRecord(std::make_unique<TCTDRecord>(rec));
    const Bytes packed = Packed(reply);
    EXPECT_EQ(packed.size(), 125u);
    EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 3), Cat({Str("N"), Be(5, 2)}));

    Bytes block = packed;
    // Lowers the count to the two records really present. It is big-endian, so byte 2 is its low
    // byte.
    block[2] = 2;
    Tconverttodeliveryresponse read;
    offset = 0;
    ASSERT_EQ(read.Unpack(block, &offset), 125);
    EXPECT_EQ(read.RecordCount(), 2u);
    // A second read adds to the list instead of replacing it, giving 4 records. A caller that
    // wants only the new ones has to call ClearRecords first.
    offset = 0;
    ASSERT_EQ(read.Unpack(block, &offset), 125);
    EXPECT_EQ(read.RecordCount(), 4u);
    EXPECT_EQ(read.GetRecord(-1), nullptr);
    EXPECT_EQ(read.GetRecord(4), nullptr);
    EXPECT_EQ(read.GetLastRecord(), read.GetRecord(3));
    // Three records announced and two sent: the read fails as a whole and adds neither of the two.
    offset = 0;
    EXPECT_EQ(
        read.Unpack(Cat({Str("N"), Be(3, 2), Bytes(packed.begin() + 3, packed.end())}), &offset),
        -1);
    EXPECT_EQ(read.RecordCount(), 4u);
    // Clearing drops the records and keeps the header fields. Both ways of getting a record then
    // give nullptr.
    read.ClearRecords();
    EXPECT_EQ(read.GetRecord(0), nullptr);
    EXPECT_EQ(read.GetLastRecord(), nullptr);
    EXPECT_EQ(read.GetEndOfBlock(), 'N');

    Tconverttodeliveryresponse none;
    offset = 0;
    EXPECT_EQ(none.Unpack(Cat({Str(" "), Be(0, 2)}), &offset), 3);
    EXPECT_EQ(DumpLines(none)[1], " Number of Record  : 0");
    // A count of FF FF is -1 and brings no records, just like 0; the 3 header bytes are still used
    // up.
    offset = 0;
    EXPECT_EQ(none.Unpack(Cat({Str(" "), Bytes{0xFF, 0xFF}}), &offset), 3);
    EXPECT_EQ(none.RecordCount(), 0u);
}

TEST(InstrumentInfo, QueriesAndReplies) {
    TSecurityInfoRequest q;
    q.SetProductType(0);
    q.SetSymbol("ABC");
    q.SetExchangeID("NSE");
    q.SetReportType(2);
    Bytes b = Packed(q);
    ASSERT_EQ(b.size(), 27u);
    // Product type 0 goes out as '2' and a zero byte. The symbol has 12 bytes from 2, the exchange
    // follows at 14, and the report type is the last of the 27 bytes, with type 2 sent as '3'.
    EXPECT_EQ(b[0], '2');
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[18], '3');
    EXPECT_EQ(Bytes(b.begin() + 2, b.begin() + 14), Cat({Str("ABC"), Bytes(9, 0)}));
    b[18] = '9';
    // Ten bytes in front show that the fields are found from the offset and not from the start of
    // the buffer: 10 + 27 = 37.
    Bytes at10 = Cat({Bytes(10, 0), b});
    int offset = 10;
    ASSERT_EQ(q.Unpack(at10, &offset), 37);
    EXPECT_EQ(q.GetReportType(), 2);
    // CIF code 10 goes out as "SP". This request is two bytes longer than the plain one, and its
    // dump carries the plain request's title.
    TSPSecurityInfoRequest sp;
    sp.SetProductType(2);
    sp.SetCIFCode(10);
    const Bytes spb = Packed(sp);
    ASSERT_EQ(spb.size(), 29u);
    EXPECT_EQ(Bytes(spb.end() - 3, spb.end()), (Bytes{'S', 'P', 0}));
    EXPECT_EQ(DumpLines(sp)[0], " Dump of SecurityInfoRequest--> ");

    // "INSINFOP": the header's report character says which records follow.
    TSecurityInfoResp head;
    head.SetProduct(0);
    head.SetReportType(0);
    Bytes reply = Packed(head);
    // '7' is no known report character. The type was 0 before the read, so the 2 shows that an
    // unknown character is turned into 2 and does not leave the old value.
    reply[18] = '7';
    offset = 0;
    ASSERT_EQ(head.Unpack(reply, &offset), 27);
    EXPECT_EQ(head.GetReportType(), 2);
    TInstStatStructResp stats;
    stats.SetWToDTurnover(1);
    const Bytes sb = Packed(stats);
    EXPECT_EQ(Bytes(sb.begin() + 12, sb.begin() + 20), Be(1, 8));
    TInstrInfoStructResp info;
    // This type takes nothing from the bytes: it returns the position it was given, 0.
    int before = 0;
    EXPECT_EQ(info.UnpackInPlace(sb, &before), 0);

    // The flag is at 214 and the cost per tick fills the last 8 of the 223 bytes. A cost of -1 is
    // eight FF bytes and must come back with its sign.
    TContractDetailRsp c;
    c.SetImSpreadBenefitFlag('Y');
    c.SetCostPerTick(-1);
    const Bytes cb = Packed(c);
    ASSERT_EQ(cb.size(), 223u);
    EXPECT_EQ(cb[214], 'Y');
    EXPECT_EQ(Bytes(cb.end() - 8, cb.end()), Bytes(8, 0xFF));
    TContractDetailRsp cgot;
    offset = 0;
    ASSERT_EQ(cgot.UnpackInPlace(cb, &offset), 223);
    EXPECT_EQ(cgot.GetCostPerTick(), -1);
    const auto clines = DumpLines(cgot);
    // The dump's order is not the wire's, as the flag comes last here. Spacing differs from line
    // to line and is matched exactly.
    EXPECT_EQ(clines.back(), "  m_ImSpreadBenefitFlagY");
    EXPECT_EQ(clines[13], " m_CarryFrwdMrgnPct0");

    TSpreadContractRsp s;
    s.SetProduct(2);
    s.SetExchangeID(0);
    s.SetCIFCode(10);
    Bytes ssb = Packed(s);
    ASSERT_EQ(ssb.size(), 112u);
    // Byte 17 belongs to the CIF code, which follows the exchange. A blank there reads as 9, while
    // the exchange before it stays 0.
    ssb[17] = ' ';
    offset = 0;
    ASSERT_EQ(s.UnpackInPlace(ssb, &offset), 112);
    EXPECT_EQ(s.GetExchangeID(), 0);
    EXPECT_EQ(s.GetCIFCode(), 9);

    TSecurityInfoResponse one;
    const auto lines = DumpLines(one);
    // One dash is printed by the dump and the other is the sign of -1, the product type of a fresh
    // object.
    EXPECT_EQ(lines[1], " m_ProductType--1");
    EXPECT_EQ(lines[lines.size() - 2], " m_SecurityName-");
    one.SetProductType(0);
    one.SetRecordDate(20240115);
    const Bytes ob = Packed(one);
    ASSERT_EQ(ob.size(), 260u);
    EXPECT_EQ(Bytes(ob.end() - 4, ob.end()), Be(20240115, 4));
}

}  // namespace
}  // namespace pelk::common
