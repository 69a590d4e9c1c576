// The risk alert classes: byte-exact vectors, the envelope's type characters and length checks.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "pelk/common/risk_alert_messages.h"

namespace {

using namespace pelk::common;
using namespace pelk::common::risk;

// Turns spaced hex text into bytes, two digits at a time. Spaces are skipped only between pairs,
// so they may group fields but must not split a byte: "0002 59" gives 00 02 59.
std::vector<uint8_t> Bytes(std::string_view hex) {
    std::vector<uint8_t> out;
    // Adding to i instead of subtracting from size() keeps the empty text from wrapping around. A
    // lone last digit is left out.
    for (size_t i = 0; i + 1 < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
        i += 2;
    }
    return out;
}

// Packs into a scratch buffer of 1024 bytes and cuts it to the count Pack returns. A count of zero
// or less becomes an empty vector, so a failed pack shows up as a mismatch against the expected
// bytes.
template <typename M>
std::vector<uint8_t> Packed(const M& m) {
    std::vector<uint8_t> out(1024);
    const int n = m.Pack(out);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

template <typename M>
std::string Dumped(const M& m) {
    std::ostringstream s;
    m.Dump(s);
    return s.str();
}

// The vectors fix the wire form: numbers go out high byte first in their full width, and texts are
// filled up with zeros. For example 1234 is 0x4d2 and travels as 000004d2, while "EQ" takes three
// bytes, 455100.
TEST(RiskAlertMessages, BodiesPackToTheirGoldenBytes) {
    TMTMAlert mtm;
    SetText(mtm.m_RMSProduct, "EQ");
    mtm.m_CLevel = 2;
    mtm.m_MTMPer = 1234;
    EXPECT_EQ(Packed(mtm), Bytes("455100 0002 000004d2"));

    TCashAlert cash;
    SetText(cash.m_OfficeId, "HO");
    cash.m_ShortAmount = 1;
    // A negative amount travels as two's complement over all eight bytes, hence sixteen f digits.
    cash.m_OtherAmount = -1;
    cash.m_CPercentage = 3;
    cash.m_CompAltPtage = 4;
    cash.m_SettlAmount = 1234567;
    cash.m_SettlDate = 20240115;
    EXPECT_EQ(Packed(cash), Bytes("484f00000000 0000000000000001 ffffffffffffffff 0003 0004 "
                                  "000000000012d687 0134d6f3"));

    TDeliveryAlert_rec r;
    SetText(r.m_ExchangeID, "NSE");
    r.m_PayableQty = 100;
    r.m_Shortby = -5;
    r.m_sttlenddate = 7;
    EXPECT_EQ(Packed(r), Bytes("4e534500 00000064 fffffffb 00000007"));

    // The two words after the level are fields left unset here; they pack as zero, so a new object
    // needs no clearing first.
    TOpenInterestAlert oi;
    SetText(oi.m_ExchangeID, "NSE");
    SetText(oi.m_Symbol, "NIFTY");
    oi.m_Restrictflag = 'Y';
    oi.m_LevelCrossed = 3;
    EXPECT_EQ(Packed(oi), Bytes("4e534500 4e4946545900000000000000 59 0003 0000 0000"));

    // For these classes only the packed length is compared, with default values in the fields.
    EXPECT_EQ(Packed(TPriceAlert()).size(), TPriceAlert::kSize);
    EXPECT_EQ(Packed(TFNOMarginAlert()).size(), TFNOMarginAlert::kSize);
    EXPECT_EQ(Packed(TAdapterAlert()).size(), TAdapterAlert::kSize);
    EXPECT_EQ(Packed(TDeliveryAlert()).size(), TDeliveryAlert::kSize);
}

// A digit from '0' to '7' stands for its own value, while 'N', '8' and 'x' all read as 8, the kind
// for everything else.
TEST(RiskAlertMessages, EnvelopeReadsItsTypeCharacterAndCountedBody) {
    struct Case {
        char type;
        int32_t kind;
    };
    for (const Case c :
         {Case{'0', 0}, Case{'5', 5}, Case{'7', 7}, Case{'N', 8}, Case{'8', 8}, Case{'x', 8}}) {
        std::vector<uint8_t> wire = Bytes("41313233000000000000000000");  // "A123", 12 bytes
        // The client text is brought to exactly twelve bytes, which puts the type character at
        // index 12.
        wire.resize(12);
        wire.push_back(static_cast<uint8_t>(c.type));
        // Date 20240115, stamp 1, body length 3 and then the three body bytes.
        const auto rest = Bytes("0134d6f3 0000000000000001 0003 010203");
        wire.insert(wire.end(), rest.begin(), rest.end());
        TAlertNotification e;
        int offset = 0;
        // 12 client + 1 type + 4 date + 8 stamp + 2 length + 3 body = 30 bytes.
        ASSERT_EQ(e.Unpack(wire, &offset), 30) << c.type;
        EXPECT_EQ(e.m_AlertType, c.kind) << c.type;
        EXPECT_EQ(e.GetClientID(), "A123");
        EXPECT_EQ(e.m_AlertDate, 20240115);
        EXPECT_EQ(e.m_AlertStamp, 1);
        // Must stop the test on a wrong size, because the next line indexes the third byte.
        ASSERT_EQ(e.GetISerialMessage().size(), 3u);
        EXPECT_EQ(e.GetISerialMessage()[2], 3);
    }
}

TEST(RiskAlertMessages, EnvelopeRefusesALengthOutsideItsBytesOrField) {
    TAlertNotification fresh;
    EXPECT_EQ(fresh.m_AlertType, -1);
    // 25 bytes are what precedes the length word: 12 + 1 + 4 + 8.
    std::vector<uint8_t> wire(25, ' ');
    // A valid type character, so the refusal can come only from the length that follows.
    wire[12] = '1';
    for (const char* length : {"0004", "ffff", "0400"}) {  // past the bytes, negative, above 1023
        std::vector<uint8_t> w = wire;
        const auto l = Bytes(length);
        w.insert(w.end(), l.begin(), l.end());
        w.insert(w.end(), 3, 0);
        TAlertNotification e;
        int offset = 0;
        EXPECT_EQ(e.Unpack(w, &offset), -1) << length;
        // A refusal leaves the caller's offset where it was and the type at its initial -1, so a
        // caller can tell that nothing was read.
        EXPECT_EQ(offset, 0);
        EXPECT_EQ(e.m_AlertType, -1);
    }
    // A length of zero is no error: the envelope is read in 27 bytes, 25 plus the length word, and
    // its body is empty.
    std::vector<uint8_t> empty = wire;
    empty.push_back(0);
    empty.push_back(0);
    TAlertNotification e;
    int offset = 0;
    EXPECT_EQ(e.Unpack(empty, &offset), 27);
    EXPECT_TRUE(e.GetISerialMessage().empty());
}

TEST(RiskAlertMessages, DeliveryHeaderAndRecordsReadAtTheRunningOffset) {
    TDeliveryAlert h;
    SetText(h.m_Symbol, "RELIANCE");
    h.m_NoofRecord = 2;
    std::vector<uint8_t> wire = Packed(h);
    TDeliveryAlert_rec r;
    r.m_PayableQty = 10;
    const auto one = Packed(r);
    wire.insert(wire.end(), one.begin(), one.end());
    wire.insert(wire.end(), one.begin(), one.end());

    TDeliveryAlert header;
    int offset = 0;
    // The header moves the shared offset to 28; each record then adds 16, giving 44 and finally
    // 60. The records hold no count of their own, so the header must be read first.
    ASSERT_EQ(header.Unpack(wire, &offset), 28);
    TDeliveryAlert_rec rec;
    for (int i = 0; i < header.m_NoofRecord; ++i) {
        ASSERT_GT(rec.Unpack(wire, &offset), 0);
    }
    EXPECT_EQ(offset, 60);
    EXPECT_EQ(rec.m_PayableQty, 10);
    EXPECT_EQ(rec.Unpack(wire, &offset), -1);  // nothing after the records
}

// Twelve letters fill the symbol's wire field and leave no room for a zero, so unpacking has to
// supply the terminator itself.
TEST(RiskAlertMessages, ATextOfFullWidthComesBackTerminated) {
    TOpenInterestAlert oi;
    SetText(oi.m_Symbol, "ABCDEFGHIJKL");
    const auto wire = Packed(oi);
    TOpenInterestAlert back;
    int offset = 0;
    ASSERT_EQ(back.Unpack(wire, &offset), 23);
    EXPECT_EQ(GetText(back.m_Symbol), "ABCDEFGHIJKL");
}

// The message length in the dump was never set by hand: it follows from SetISerialMessage. The
// stamp does not appear in the dump at all.
TEST(RiskAlertMessages, DumpsShowTheirLabelsInOrder) {
    TAlertNotification e;
    e.SetClientID("C1");
    e.m_AlertType = 1;
    const std::vector<uint8_t> body{'h', 'i'};
    e.SetISerialMessage(body);
    EXPECT_EQ(Dumped(e),
              " Dump of AlertNotification--> \n m_ClientID-C1\n m_AlertType 1\n"
              " m_AlertDate 0\n m_MsgLength 2\n m_ISerialMessage-hi\n");
    TCashAlert c;
    EXPECT_EQ(Dumped(c),
              " Dump of CashAlert--> \n m_OfficeId-\n m_CPercentage 0\n"
              " m_CompAltPtage 0\n m_SettlDate 0\n");
    // The record's dump carries the same heading as its header class, "DeliveryAlert"; only
    // GetClassName, checked below, tells the two apart.
    EXPECT_EQ(Dumped(TDeliveryAlert_rec()).substr(0, 27), " Dump of DeliveryAlert--> \n");
    EXPECT_EQ(Dumped(TFNOMarginAlert()),
              " Dump of FNOMarginAlert--> \n m_ClientID-\n m_Timestamp-\n");
    std::array<char, 32> name{};
    TDeliveryAlert_rec().GetClassName(name);
    EXPECT_STREQ(name.data(), "TDeliveryAlert_rec");
}

}  // namespace
