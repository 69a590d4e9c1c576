// The wire primitives, the message engine's limits and the particular cases of each class.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "pelk/common/convert_delivery.h"
#include "pelk/common/equity_orders.h"
#include "pelk/common/req_header.h"
#include "pelk/common/trade_notification.h"
#include "pelk/testsupport/log_capture.h"

namespace pelk::common {
namespace {

using Bytes = std::vector<uint8_t>;

// Packs into a 1024-byte scratch buffer, more than the largest body packed here (726 bytes), then
// trims to the count Pack returns. A refused Pack returns 0, so the result is then an empty vector
// and a size check on it fails.
template <typename Msg>
Bytes Packed(const Msg& m) {
    Bytes out(1024);
    out.resize(static_cast<size_t>(m.Pack(out)));
    return out;
}

std::string DumpOf(const TBaseMessage& m) {
    std::ostringstream out;
    m.Dump(out);
    return out.str();
}

// The written fields take 4 + 2 + 8 + 4 = 18 bytes. 258 is 0x0102, so its two bytes differ and a
// wrong order would show. The last value is written with false and stays in host order; the
// expected 1, 0, 0, 0 holds on a little-endian host.
TEST(CommonWire, IntegersInNetworkOrderAndHostOrder) {
    Bytes buf(32);
    WireWriter w(buf);
    w.PackLong(1);
    w.PackShort(258);
    w.PackInt64(0x0102030405060708LL);
    w.PackLong(1, false);
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(Bytes(buf.begin(), buf.begin() + 18),
              (Bytes{0, 0, 0, 1, 1, 2, 1, 2, 3, 4, 5, 6, 7, 8, 1, 0, 0, 0}));

    WireReader r(buf);
    int32_t l = 0;
    int16_t s = 0;
    int64_t q = 0;
    int32_t host = 0;
    ASSERT_TRUE(r.UnpackLong(&l) && r.UnpackShort(&s) && r.UnpackInt64(&q) &&
                r.UnpackLong(&host, false));
    EXPECT_EQ(l, 1);
    EXPECT_EQ(s, 258);
    EXPECT_EQ(q, 0x0102030405060708LL);
    // The low half is the first argument and the high half the second, so the input is
    // 0x0102030405060708. Reversing each half on its own would give 0x0403020108070605 instead.
    EXPECT_EQ(host, 1);
    // The whole 64-bit value is reversed, not each half.
    EXPECT_EQ(SwapInt64(0x05060708, 0x01020304), 0x0807060504030201LL);
}

TEST(CommonWire, TextsArePaddedAndComeBackTerminated) {
    // The 0xEE fill proves that the zeros after "ABC" are written by PackText and were not already
    // in the buffer.
    Bytes buf(24, 0xEE);
    WireWriter w(buf);
    w.PackText("ABC", 12);
    w.PackText("ABCDEFGHIJKL", 12);
    EXPECT_EQ(Bytes(buf.begin(), buf.begin() + 12),
              (Bytes{'A', 'B', 'C', 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // A text of exactly 12 characters fills its field and has no terminator on the wire, so the
    // receiving array needs a thirteenth byte for the one UnpackText adds.
    char text[13];
    WireReader r(buf, 12);
    ASSERT_TRUE(r.UnpackText(text, 12));
    EXPECT_STREQ(text, "ABCDEFGHIJKL");

    // A zero inside the field ends the text for whoever reads it as a C string: the "CD" after it
    // does not show.
    const Bytes middle{'A', 'B', 0, 'C', 'D'};
    WireReader m(middle);
    char five[6];
    ASSERT_TRUE(m.UnpackText(five, 5));
    EXPECT_STREQ(five, "AB");
}

// Four bytes are asked of three, so the read fails and leaves the target at 77. The one-byte read
// that follows would fit, yet it fails too, because the reader stays in its failed state and
// reports nothing remaining. A start offset past the end fails at construction.
TEST(CommonWire, ReadsAndWritesNeverPassTheEnd) {
    const Bytes three{1, 2, 3};
    WireReader r(three);
    int32_t v = 77;
    EXPECT_FALSE(r.UnpackLong(&v));
    EXPECT_EQ(v, 77);
    char c = 0;
    EXPECT_FALSE(r.UnpackChar(&c)) << "a failure is sticky";
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_FALSE(WireReader(three, 4).ok());

    // A write that does not fit leaves even the two available bytes as they were.
    Bytes two(2, 0xEE);
    WireWriter w(two);
    EXPECT_FALSE(w.PackLong(1));
    EXPECT_EQ(two, (Bytes{0xEE, 0xEE}));
}

// An unset code is held as index -1, which is what Dump prints, while on the wire it becomes zero
// bytes. Index 0 is a real table entry, so the two must not be confused. In a dump, texts follow a
// dash and numbers a space.
TEST(CommonMessage, FreshObjectPacksZerosAndDumpsDefaults) {
    const TEquityOrderAddRequest add;
    const Bytes packed = Packed(add);
    ASSERT_EQ(packed.size(), 134u);
    EXPECT_EQ(packed, Bytes(134, 0)) << "unset codes go out as zero bytes";

    const std::string dump = DumpOf(TTradeNotification());
    EXPECT_NE(dump.find(" m_Product -1\n"), std::string::npos);
    EXPECT_NE(dump.find(" m_TradePrice 0\n"), std::string::npos);
    EXPECT_NE(dump.find(" m_Symbol-\n"), std::string::npos);
}

// Unpack returns the new offset and also stores it through the pointer, so consecutive bodies are
// read by passing the same variable again: 0 to 225, then 225 to 450. With no bytes left it
// returns -1 and leaves the offset where it was.
TEST(CommonMessage, TwoBodiesFromOneBufferWithOneOffset) {
    TTradeNotification n;
    n.SetPelkOrderCode("ORD1");
    n.SetTradeQuantity(10);
    Bytes both = Packed(n);
    n.SetTradeQuantity(20);
    const Bytes second = Packed(n);
    both.insert(both.end(), second.begin(), second.end());

    TTradeNotification got;
    int offset = 0;
    ASSERT_EQ(got.Unpack(both, &offset), 225);
    EXPECT_EQ(got.GetTradeQuantity(), 10);
    ASSERT_EQ(got.Unpack(both, &offset), 450);
    EXPECT_EQ(offset, 450);
    EXPECT_EQ(got.GetTradeQuantity(), 20);
    EXPECT_EQ(got.Unpack(both, &offset), -1);
    EXPECT_EQ(offset, 450);
}

TEST(CommonMessage, SettersCutTextsToTheirWidth) {
    // Client ID is 12 characters wide, so the 16 given lose their last four. Setting "AB" next
    // checks that the ten other bytes of the field, at 20 to 31 of the body, are cleared.
    TEquityOrderAddRequest add;
    add.SetClientID("ABCDEFGHIJKLMNOP");
    EXPECT_EQ(add.GetClientID(), "ABCDEFGHIJKL");
    add.SetClientID("AB");
    EXPECT_EQ(add.GetClientID(), "AB");
    const Bytes packed = Packed(add);
    EXPECT_EQ(Bytes(packed.begin() + 20, packed.begin() + 32),
              (Bytes{'A', 'B', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}))
        << "no stale characters after a shorter text";

    TEquityOrderCancelRequest cancel;
    cancel.SetSecondaryOrderID(std::string(30, 'S'));
    EXPECT_EQ(cancel.GetSecondaryOrderID(), std::string(20, 'S'));
}

TEST(CommonMessage, CodesThroughTheirTables) {
    TTradeNotification n;
    Bytes body(225, 0);
    // Byte 174 holds the order status character. The object keeps the table index, not the
    // character, and the getter returns that index.
    body[174] = '2';
    int offset = 0;
    ASSERT_EQ(n.Unpack(body, &offset), 225);
    EXPECT_EQ(n.GetOrderStatus(), 2);
    body[174] = 'Z';
    // The first Unpack moved the offset to 225, the end of the body; without this reset the second
    // call would have nothing to read.
    offset = 0;
    ASSERT_EQ(n.Unpack(body, &offset), 225);
    EXPECT_EQ(n.GetOrderStatus(), 11) << "a code not in the table gives its not-found index";
    EXPECT_NE(DumpOf(n).find(" m_OrderStatus 11\n"), std::string::npos);

    TEquityOrderAddRequest add;
    // The setters take table indexes and Pack writes the matching codes: product 4 goes out as
    // "12" at byte 48, destination 0 as "NSE" at byte 53 and cash margin 1 as '2' at byte 57.
    add.SetExDestination(0);
    add.SetProduct(4);
    add.SetCashMargin(1);
    const Bytes packed = Packed(add);
    EXPECT_EQ(Bytes(packed.begin() + 48, packed.begin() + 58),
              (Bytes{'1', '2', 0, 0, 0, 'N', 'S', 'E', 0, '2'}));
    EXPECT_EQ(packed[84], 0) << "m_ExecInst never set";
}

TEST(CommonMessage, RejectTextsAreCountedAndChecked) {
    TEquityOrderAddRejectResponse reject;
    // With no text the body is 226 bytes and ends with this character. SetRejectText cuts 600
    // characters to 500 and sets the length itself, and the body grows by exactly that: 226 + 500
    // = 726.
    reject.SetRejectBy('E');
    Bytes empty = Packed(reject);
    ASSERT_EQ(empty.size(), 226u);
    EXPECT_EQ(empty[225], 'E');
    reject.SetRejectText(std::string(600, 'x'));
    EXPECT_EQ(reject.GetRejectTextLength(), 500);
    EXPECT_EQ(Packed(reject).size(), 726u);

    TEquityOrderRejectionRes res;
    EXPECT_EQ(Packed(res).size(), 152u);
    EXPECT_EQ(Packed(TEquityOrderRejectionResponse()).size(), 132u);
    // The text has 40 characters, so the body is 152 + 40 = 192 bytes. Its length stands in the
    // two bytes before it, 150 and 151, high byte first: 0, 40.
    res.SetRejectText("Limits not available for this client now");
    const Bytes withText = Packed(res);
    ASSERT_EQ(withText.size(), 192u);
    EXPECT_EQ(withText[150], 0);
    EXPECT_EQ(withText[151], 40);

    // After Unpack the member that is not on the wire keeps its value.
    TEquityOrderRejectionRes got;
    got.SetSettid("KEEP");
    int offset = 0;
    ASSERT_EQ(got.Unpack(withText, &offset), 192);
    EXPECT_EQ(got.GetRejectText(), "Limits not available for this client now");
    EXPECT_EQ(got.GetSettid(), "KEEP");

    // A received length below 0, above 500 or beyond the bytes fails and changes nothing.
    for (const int16_t bad : {int16_t(-1), int16_t(501), int16_t(41), int16_t(32767)}) {
        // 41 is the tightest case, within the limit of 500 but one more than the 40 text bytes
        // that follow. Each round starts from a fresh copy of the good body and of the good
        // object.
        Bytes body = withText;
        // The cast to unsigned comes before the shift so that a negative length splits into plain
        // bytes: -1 becomes 0xFF, 0xFF.
        body[150] = static_cast<uint8_t>(static_cast<uint16_t>(bad) >> 8);
        body[151] = static_cast<uint8_t>(bad);
        TEquityOrderRejectionRes kept = got;
        offset = 0;
        EXPECT_EQ(kept.Unpack(body, &offset), -1) << bad;
        EXPECT_EQ(offset, 0);
        EXPECT_EQ(kept.GetRejectText(), got.GetRejectText());
    }

    // A sender's length outside the field is refused, not packed.
    const pelk::testing::LogCapture log;
    // Unlike SetRejectText, this setter stores the number as given, so the limit is enforced only
    // when Pack runs. Pack then returns 0 and logs one error naming the field.
    res.SetRejectTextLength(501);
    Bytes out(1024);
    EXPECT_EQ(res.Pack(out), 0);
    EXPECT_EQ(log.count(platform::LogLevel::Err, "m_RejectText"), 1u);
}

// The full body is 163 bytes, so 162 is one short. Pack signals refusal with 0, where Unpack uses
// -1, and it must find out before its first write, since the 0xEE fill has to survive.
TEST(CommonMessage, PackRefusesAnOutputTooSmall) {
    const pelk::testing::LogCapture log;
    TEquityOrderModRequest mod;
    Bytes out(162, 0xEE);
    EXPECT_EQ(mod.Pack(out), 0);
    EXPECT_EQ(out, Bytes(162, 0xEE)) << "nothing half written";
    EXPECT_EQ(log.count(platform::LogLevel::Err, "TEquityOrderModRequest"), 1u);
}

TEST(CommonMessage, ModRequestTimestampIsItsLastEightBytes) {
    TEquityOrderModRequest mod;
    // The low half comes first in the call, but the high half comes first on the wire. The value
    // fills bytes 155 to 162.
    mod.SetTimestamp(0x05060708u, 0x01020304);
    const Bytes packed = Packed(mod);
    ASSERT_EQ(packed.size(), 163u);
    EXPECT_EQ(Bytes(packed.begin() + 155, packed.end()), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

// One class packs and the other unpacks, so the two layouts must stay alike in size and field
// positions; changing one alone breaks this. Dump names the class without its leading T.
TEST(CommonMessage, CancelResponseAndOwnerChangeReadTheSameBytes) {
    TEquityOrderCancelResponse response;
    response.SetPelkOrderID("ORD9");
    response.SetBrokerType(2);
    response.SetOrderQty(500);
    const Bytes body = Packed(response);
    TEquityOrderCancelResp owner;
    int offset = 0;
    ASSERT_EQ(owner.Unpack(body, &offset), 188);
    EXPECT_EQ(owner.GetPelkOrderID(), "ORD9");
    EXPECT_EQ(owner.GetBrokerType(), 2);
    EXPECT_EQ(owner.GetOrderQty(), 500);
    EXPECT_NE(DumpOf(owner).find(" Dump of EquityOrderCancelResp--> \n"), std::string::npos);
}

// The dump is compared whole, so the order, labels and separators are all fixed. Settlement
// number, Settid and timestamp are set here but do not appear in the expected text: Dump leaves
// them out.
TEST(CommonMessage, TradeNotificationDumpOrder) {
    TTradeNotification n;
    n.SetPelkOrderCode("P1");
    n.SetExchangeOrderNo("X1");
    n.SetClOrdID("C1");
    n.SetPelkTradeNo("T1");
    n.SetExchangeTradeNo("XT1");
    n.SetOnBehalfOfUser("U1");
    n.SetSymbol("S1");
    n.SetProduct(0);
    n.SetCIFCode(0);
    n.SetExchange(1);
    n.SetCashMargin(0);
    n.SetTradePrice(1000);
    n.SetAvgPrice(1001);
    n.SetTradeQuantity(5);
    n.SetLeavesQty(6);
    n.SetCumQty(7);
    n.SetOrderType(1);
    n.SetOrderVerb(0);
    n.SetCapacity(0);
    n.SetTimeInForce(0);
    n.SetOrderStatus(2);
    n.SetSettlementNo(99);
    n.SetSettid("SET");
    n.SetContractorId("CON");
    n.SetBrokerType(1);
    n.SetExchgLMDate(20070125);
    n.SetExchgLMTime(93015123);
    n.SetTransDate(20070126);
    n.SetTimestamp(42);
    EXPECT_EQ(DumpOf(n),
              " Dump of TradeNotification--> \n m_PelkOrderCode-P1\n m_ExchangeOrderNo-X1\n"
              " m_ClOrdID-C1\n m_PelkTradeNo-T1\n m_ExchangeTradeNo-XT1\n m_OnBehalfOfUser-U1\n"
              " m_Symbol-S1\n m_Product 0\n m_CIFCode 0\n m_Exchange 1\n m_CashMargin 0\n"
              " m_TradePrice 1000\n m_AvgPrice 1001\n m_TradeQuantity 5\n m_LeavesQty 6\n"
              " m_CumQty 7\n m_OrderType 1\n m_OrderVerb 0\n m_Capacity 0\n m_TimeInForce 0\n"
              " m_OrderStatus 2\n m_ExchgLMDate 20070125\n m_ExchgLMTime 93015123\n"
              " m_TransDate 20070126\n m_ContractorId-CON\n m_BrokerType 1\n");
}

TEST(CommonMessage, ConvertToDeliveryLayoutsAndDumps) {
    TConvertToDelivery request;
    request.SetSymbol("RELMONT");
    request.SetExchangeId(0);
    request.SetProduct(4);
    request.SetOrderVerb(1);
    request.SetConvertQty(25);
    request.SetForcedFlag('N');
    request.SetDate(20070125);
    Bytes packed = Packed(request);
    ASSERT_EQ(packed.size(), 39u);
    EXPECT_EQ(Bytes(packed.begin() + 12, packed.begin() + 14), (Bytes{'1', '2'}));
    EXPECT_EQ(Bytes(packed.begin() + 17, packed.begin() + 21), (Bytes{'N', 'S', 'E', 0}));
    // Going from the two-character code "12" to the one-character "2" must clear the second byte,
    // or the peer would read a mixture of both.
    request.SetProduct(0);
    packed = Packed(request);
    EXPECT_EQ(Bytes(packed.begin() + 12, packed.begin() + 14), (Bytes{'2', 0}));
    EXPECT_EQ(DumpOf(request),
              " Dump of ConvertToDelivery--> \n m_Symbol-RELMONT\n m_Product 0\n m_CIFCode -1\n"
              " m_ExchangeId 0\n m_OrderVerb 1\n m_ConvertQty 25\n m_ForcedFlag N\n"
              " m_Date 20070125\n");

    // The response carries its product in three bytes; the remarks begin at byte 66.
    Bytes rsp(116, 0);
    // The product's three bytes are 63 to 65. "12" there is index 4 and "2" is index 0, the same
    // pairs as in the request.
    rsp[34] = '2';
    rsp[63] = '1';
    rsp[64] = '2';
    std::memcpy(&rsp[66], "Converted", 9);
    TConvertToDlvyRsp response;
    int offset = 0;
    ASSERT_EQ(response.UnpackInPlace(rsp, &offset), 116);
    EXPECT_EQ(response.GetProduct(), 4);
    EXPECT_EQ(response.GetCTODRemarks(), "Converted");
    rsp[63] = '2';
    rsp[64] = 0;
    offset = 0;
    ASSERT_EQ(response.Unpack(rsp, &offset), 116);
    EXPECT_EQ(response.GetProduct(), 0);
    // The bytes read by Unpack must come back identical from PackInPlace, so both have to agree on
    // every position in the 116-byte body.
    Bytes inPlace(116);
    EXPECT_EQ(response.PackInPlace(inPlace), 116);
    EXPECT_EQ(inPlace, rsp) << "symmetric with Unpack";
    response.SetUserCode("U7");
    // These labels are irregular: a dash and a space before the user code, and nothing between the
    // remarks label and its text. The comparison is exact, so tidying them fails the test.
    EXPECT_NE(DumpOf(response).find("\n m_UserCode- U7\n m_Product 0\n m_CTODRemarksConverted\n"),
              std::string::npos);

    TConvertToDlvyConf conf;
    conf.SetStatus("AC");
    const Bytes confBody = Packed(conf);
    TConvertToDlvyConf confGot;
    offset = 0;
    ASSERT_EQ(confGot.Unpack(confBody, &offset), 126);
    EXPECT_EQ(confGot.GetStatus(), "AC") << "the status is a text, not a code";
    EXPECT_NE(DumpOf(confGot).find(" m_Status-AC\n"), std::string::npos);
}

TEST(CommonMessage, BaseClassNameAndUnpackInPlaceDoNothing) {
    // Overrides just Pack, Unpack and Dump, so GetClassName and UnpackInPlace run as the base
    // class has them. The base leaves the name buffer alone, and its UnpackInPlace returns the
    // offset it was given, here 3, without consuming anything.
    struct Bare final : TBaseMessage {
        int Pack(MutableBytes) const override { return 0; }
        int Unpack(ConstBytes, int*) override { return -1; }
        void Dump(std::ostream&) const override {}
    } bare;
    char name[8] = "keep";
    bare.GetClassName(name);
    EXPECT_STREQ(name, "keep");
    const Bytes body(10);
    int offset = 3;
    EXPECT_EQ(bare.UnpackInPlace(body, &offset), 3);
    EXPECT_EQ(offset, 3);

    // Five bytes leave room for four characters and the terminator.
    char small[5];
    TTradeNotification().GetClassName(small);
    EXPECT_STREQ(small, "TTra") << "cut to the caller's buffer";
}

// A class with a password and a session context: Dump never shows them.
struct SecretFields {
    // Each array is one byte longer than its field on the wire, to hold the terminator: 12 + 12 +
    // 18 gives the 42 bytes checked below.
    char m_User[13]{};
    char m_Password[13]{};
    char m_SessionContext[19]{};
};
inline constexpr FieldDesc kSecretFields[] = {
    Text<&SecretFields::m_User>("m_User"),
    Masked(Text<&SecretFields::m_Password>("m_Password")),
    Masked(Text<&SecretFields::m_SessionContext>("m_SessionContext")),
};
inline constexpr MessageLayout kSecretLayout{"TSecret", kSecretFields};
// Needs no code of its own: MessageOf works from the layout's field table, so a field is masked by
// wrapping its table entry.
class TSecret final : public MessageOf<SecretFields, kSecretLayout> {};

TEST(CommonMessage, DumpMasksSecrets) {
    TSecret s;
    SetText(s.m_User, "dealer1");
    SetText(s.m_Password, "hunter2");
    SetText(s.m_SessionContext, "CTX0123456789ABCDE");
    const std::string dump = DumpOf(s);
    EXPECT_EQ(dump.find("hunter2"), std::string::npos);
    EXPECT_EQ(dump.find("CTX0123456789ABCDE"), std::string::npos);
    // Twelve asterisks stand for a seven-letter password, so the dump does not give away its
    // length either.
    EXPECT_NE(dump.find(" m_Password-************\n"), std::string::npos);
    EXPECT_NE(dump.find(" m_User-dealer1\n"), std::string::npos);
    EXPECT_EQ(Packed(s).size(), 42u) << "the wire keeps what the peer reads";
}

TEST(CommonTransportBlock, LengthHeaderAndBody) {
    TEquityOrderBulkDeleteRequest body;
    body.SetInvestorID("INV1");
    Bytes block(100, 0xEE);
    // The block is a 4-byte length, a 20-byte header (8 for the message type, 12 for the client
    // ID) and a 57-byte body, 81 in all. The length does not count itself, hence 77.
    ASSERT_EQ(PackTransportBlock(block, "BULKDLRQ", "CLIENT123456", body), 81);
    int32_t length = 0;
    std::memcpy(&length, block.data(), 4);
    EXPECT_EQ(length, 77) << "host order, header and body";
    // Both header texts fill their fields and have no terminator, so the strings are built with
    // explicit lengths.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[4]), 8), "BULKDLRQ");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[12]), 12), "CLIENT123456");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[24]), 4), "INV1");

    TReqHeader header;
    // Starts past the length, which is not part of the header; 4 + 20 = 24.
    int offset = 4;
    ASSERT_EQ(header.Unpack(block, &offset), 24) << "the offset stops at the first body byte";
    EXPECT_EQ(header.GetClientID(), "CLIENT123456");

    Bytes tiny(60);
    EXPECT_EQ(PackTransportBlock(tiny, "BULKDLRQ", "C", body), 0);

    // Six characters replace the eight of "BULKDLRQ", so the last two bytes must come out as zeros
    // and not as the old "RQ".
    header.SetAppMsgType("LOGONQ");
    const Bytes packed = Packed(header);
    EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 8),
              (Bytes{'L', 'O', 'G', 'O', 'N', 'Q', 0, 0}));
}

// Without a body the block is 4 + 20 = 24 bytes and the length says 20. A buffer of 23 is one byte
// short and gives 0.
TEST(CommonTransportBlock, HeaderAlone) {
    Bytes block(40, 0xEE);
    ASSERT_EQ(PackTransportBlock(block, "MRNGRPQ", "U0000001"), 24);
    int32_t length = 0;
    std::memcpy(&length, block.data(), 4);
    EXPECT_EQ(length, 20);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[4]), 7), "MRNGRPQ");
    EXPECT_EQ(block[24], 0xEE) << "nothing written past the header";
    Bytes tiny(23);
    EXPECT_EQ(PackTransportBlock(tiny, "MRNGRPQ", "U0000001"), 0);
}

}  // namespace
}  // namespace pelk::common
