// The derivative, special-board and exercise classes beyond their golden vectors: the code
// tables' fallbacks, unset codes, hostile reject text lengths and the Dump forms of their own.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "pelk/common/exercise_messages.h"
#include "pelk/common/fo_order_messages.h"
#include "pelk/common/match_order_messages.h"

namespace pelk::common {
namespace {

// Packs into a zeroed buffer of 1024 bytes and cuts it to the length Pack returns, so the size
// checks in the tests measure the message itself. A negative return would turn into a huge size
// and make resize throw.
template <typename Msg>
std::vector<uint8_t> PackOf(const Msg& m) {
    std::vector<uint8_t> out(1024);
    out.resize(static_cast<size_t>(m.Pack(out)));
    return out;
}

std::string DumpOf(const TBaseMessage& m) {
    std::ostringstream out;
    m.Dump(out);
    return out.str();
}

TEST(OrderMessages, AddRequestPlacesPriceProtectionAndUnsetCodesAsBlanks) {
    TFOOrderAddRequest m;
    m.SetPrice(1000000);
    m.SetPriceProtect('N');
    m.SetClientAppType(1);
    const auto bytes = PackOf(m);
    // Stops the test on a wrong length, because the fixed offsets below would otherwise read the
    // wrong bytes or run past the end.
    ASSERT_EQ(bytes.size(), 114u);
    // Numbers go out with the high byte first: 1000000 is 0x000F4240.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 60, bytes.begin() + 64),
              (std::vector<uint8_t>{0x00, 0x0F, 0x42, 0x40}));
    EXPECT_EQ(bytes[93], 'N');
    EXPECT_EQ(std::string(bytes.begin() + 91, bytes.begin() + 93), "GU");
    // Never set: the product, the exchange and the execution instruction go out blank.
    EXPECT_EQ(bytes[48], ' ');
    // Only one blank is written for the unset code; the byte after it is zero, not a second blank.
    EXPECT_EQ(bytes[49], 0);
    EXPECT_EQ(bytes[53], ' ');
    EXPECT_EQ(bytes[84], ' ');

    match::TEquityOrderAddRequest special;
    EXPECT_EQ(PackOf(special)[84], ' ');
}

TEST(OrderMessages, CancelRequestCarriesLegsAndAppType) {
    TFOOrderCancelRequest m;
    m.SetLegNo(0);
    m.SetOrderLegNumber(0);
    m.SetClientAppType(1);
    m.SetTimestamp(1);
    const auto bytes = PackOf(m);
    ASSERT_EQ(bytes.size(), 88u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 70, bytes.begin() + 74),
              (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(std::string(bytes.begin() + 74, bytes.begin() + 76), "GU");
    // The timestamp fills the last eight bytes, 80 to 87, high byte first, so a value of 1 shows
    // up in the final byte.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 80, bytes.end()),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST(OrderMessages, ReceivedCodesFallBackAsTheDerivativeTablesSay) {
    struct Case {
        const char* exchange;
        const char* status;
        char validity;
        int32_t wantExchange;
        int32_t wantStatus;
        int32_t wantValidity;
    };
    const Case cases[] = {
        {"NSEx", "4", 'G', 0, 3, 8},
        {"XYZ", "Q", '7', 7, 11, 5},
        {"MCD", "W", 'F', 4, 12, 9},
    };
    // Each case packs a valid message, overwrites three codes in its bytes and unpacks it into the
    // same object. The values set first (1, 0 and 0) differ from every wanted value, so a field
    // that Unpack left untouched would fail the check.
    for (const Case& c : cases) {
        TFOOrderModAccept m;
        m.SetExDestination(1);
        m.SetOrderStatus(0);
        m.SetTimeInForce(0);
        auto bytes = PackOf(m);
        ASSERT_EQ(bytes.size(), 161u);
        // The length excludes the terminator, so only the characters of the code are replaced.
        // After a code of three letters the next byte keeps what Pack wrote, while "NSEx" fills
        // four bytes and still reads as exchange 0.
        std::copy_n(c.exchange, std::string_view(c.exchange).size(), bytes.begin() + 91);
        bytes[137] = static_cast<uint8_t>(c.status[0]);
        bytes[128] = static_cast<uint8_t>(c.validity);
        int offset = 0;
        ASSERT_EQ(m.Unpack(bytes, &offset), 161);
        EXPECT_EQ(m.m_ExDestination, c.wantExchange) << c.exchange;
        EXPECT_EQ(m.m_OrderStatus, c.wantStatus) << c.status;
        EXPECT_EQ(m.m_TimeInForce, c.wantValidity) << c.validity;
    }
}

TEST(OrderMessages, RejectTextLengthsOutsideTheFieldDoNotUnpack) {
    for (const int16_t length : {int16_t{-1}, int16_t{501}, int16_t{600}}) {
        TFOOrderCancelReject m;
        m.SetRejectText("kept");
        // The 700 bytes after the fixed 122 leave room for even the 600 character text, so a
        // shortage of data cannot explain why 501 and 600 fail.
        std::vector<uint8_t> bytes(122 + 700, 0);
        // The length is a signed 16-bit number with the high byte first: 501 goes in as 0x01 0xF5
        // and -1 as 0xFF 0xFF. The cast to unsigned comes before the shift so that the sign is not
        // carried along.
        bytes[120] = static_cast<uint8_t>(static_cast<uint16_t>(length) >> 8);
        bytes[121] = static_cast<uint8_t>(length);
        int offset = 0;
        EXPECT_EQ(m.Unpack(bytes, &offset), -1) << length;
        // A failed Unpack must leave the text that was there before.
        EXPECT_EQ(m.GetRejectText(), "kept");
    }
    // A length that runs past the delivered bytes fails too.
    TFOOrderAddRejectResponse m;
    std::vector<uint8_t> bytes(195 + 10, 0);
    // The length announces 40 characters, but only 10 bytes follow the fixed part of 195.
    bytes[194] = 40;
    int offset = 0;
    EXPECT_EQ(m.Unpack(bytes, &offset), -1);
}

TEST(OrderMessages, RejectionsReadTheirThreeDatesInOrderAndPrintTwoUnderOneLabel) {
    TFOOrderModReject m;
    // Three different values make a swap of any two fields visible. With an empty text the message
    // is just its fixed part, 122 bytes, ending with the two length bytes.
    m.SetExchDate(1);
    m.SetExchTime(2);
    m.SetDate(3);
    m.SetRejectText("");
    const auto bytes = PackOf(m);
    ASSERT_EQ(bytes.size(), 122u);
    TFOOrderModReject got;
    int offset = 0;
    ASSERT_EQ(got.Unpack(bytes, &offset), 122);
    EXPECT_EQ(got.m_ExchDate, 1);
    EXPECT_EQ(got.m_ExchTime, 2);
    EXPECT_EQ(got.m_Date, 3);
    EXPECT_EQ(got.GetRejectText(), "");
    const std::string dump = DumpOf(got);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix. The title checks in the next test use the same form.
    EXPECT_EQ(dump.rfind(" Dump of FOOrderModReject--> \n", 0), 0u);
    // The exchange time is printed under the label m_ExchDate, so the second of the two equal
    // labels holds the time. Whoever reads the dump must go by the order.
    EXPECT_NE(dump.find(" m_ExchDate 1\n m_ExchDate 2\n m_Date 3\n"), std::string::npos) << dump;

    match::TEquityOrderRejectionRes special;
    special.SetExchDate(7);
    special.SetExchTime(8);
    EXPECT_NE(DumpOf(special).find(" m_ExchDate 7\n m_ExchDate 8\n"), std::string::npos);
}

TEST(OrderMessages, DumpTitlesAndTheSettlorLine) {
    TFOOrderAddRequest add;
    add.SetSettid("SETT");
    add.SetDate(20240207);
    add.SetTime(957);
    const std::string dump = DumpOf(add);
    EXPECT_EQ(dump.rfind(" Dump of FOOrderAddRequest--> \n", 0), 0u);
    EXPECT_NE(dump.find(" m_Date 20240207\n m_Time 957\n m_Settid SETT\n"), std::string::npos);
    // The settlor line must be the last one; 15 is its length, counting the leading blank and the
    // newline.
    EXPECT_EQ(dump.substr(dump.size() - 15), " m_Settid SETT\n");

    // Several titles differ from the class name, and some are shared: both equity cancel classes
    // below print EquityOrderCancelAccept. A title alone therefore does not tell which class wrote
    // the dump.
    EXPECT_EQ(DumpOf(TFOOrderAddRejectResponse{}).rfind(" Dump of FOOrderAddResponse--> ", 0), 0u);
    EXPECT_EQ(DumpOf(TFOOrderCancelResponse{}).rfind(" Dump of FOOrderCancelAccept--> ", 0), 0u);
    EXPECT_EQ(DumpOf(TFOOrderAddResponse{}).find("m_Text12"), std::string::npos);
    EXPECT_EQ(DumpOf(match::TEquityOrderCancelResponse{})
                  .rfind(" Dump of EquityOrderCancelAccept--> ", 0),
              0u);
    EXPECT_EQ(
        DumpOf(match::TEquityOrderCancelResp{}).rfind(" Dump of EquityOrderCancelAccept--> ", 0),
        0u);
    EXPECT_EQ(DumpOf(match::TEquityOrderAddRejectResponse{})
                  .rfind(" Dump of EquityOrderAddResponse--> ", 0),
              0u);
    // The special-board build neither sends nor prints the reference id.
    match::TEquityOrderModRequest mod;
    mod.SetReferenceid("REFERENCE");
    EXPECT_EQ(PackOf(mod).size(), 143u);
    EXPECT_EQ(DumpOf(mod).find("REFERENCE"), std::string::npos);
}

TEST(OrderMessages, ExerciseRequestCodes) {
    TExerciseDesk m;
    m.SetExrAction(2);
    m.SetExrType(2);
    m.SetProduct(1);
    m.SetCIFCode(8);
    m.SetClientAppType(1);
    m.SetClOrdID("  ");
    const auto bytes = PackOf(m);
    ASSERT_EQ(bytes.size(), 87u);
    EXPECT_EQ(bytes[0], '3');
    EXPECT_EQ(bytes[72], 'N');
    // The explicit length of 2 keeps the zero byte in the expected string; built from the literal
    // alone, it would end after the 4.
    EXPECT_EQ(std::string(bytes.begin() + 63, bytes.begin() + 65), std::string("4\0", 2));
    EXPECT_EQ(std::string(bytes.begin() + 65, bytes.begin() + 67), "NA");
    // Application type 1 goes out as GU here too, as in the derivative add and cancel requests.
    EXPECT_EQ(std::string(bytes.begin() + 77, bytes.begin() + 79), "GU");
    // An order id of two blanks is sent as it stands, neither trimmed nor treated as empty, and a
    // zero byte follows it.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 1, bytes.begin() + 4),
              (std::vector<uint8_t>{' ', ' ', 0}));
}

}  // namespace
}  // namespace pelk::common
