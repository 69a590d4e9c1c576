// The log-on protocol's message classes against byte vectors: layouts, code tables, dumps, and
// bodies cut short.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "pelk/common/download_request.h"
#include "pelk/common/logon_messages.h"

namespace {

using namespace pelk::common;
using Bytes = std::vector<uint8_t>;

// Builds a fixed-width text field. Shorter text is filled up with zero bytes and longer text is
// cut, so a text of exactly the width has no terminator, just as on the wire.
Bytes Text(std::string_view text, size_t width) {
    Bytes out(width, 0);
    std::copy_n(text.begin(), std::min(width, text.size()), out.begin());
    return out;
}
// Goes through the unsigned type before shifting, so that a negative value does not drag its sign
// along: -3 becomes FF FD.
Bytes Be16(int16_t v) {
    return {static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8), static_cast<uint8_t>(v & 0xFF)};
}
// Writes the high byte first, for example 8080 as 00 00 1F 90. Each cast keeps the low eight bits
// of the shifted value.
Bytes Be32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)};
}
// Concatenates without padding or separators, so the order and the widths of the parts are the
// layout itself.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}
// Splits a dump at its line ends. A final line end does not produce an extra empty entry, so the
// size is the number of lines printed.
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
// Packs into a buffer with plenty of room and cuts it to the length that Pack returns. Since Pack
// returns 0 for a message that does not fit, such a message would give an empty vector here.
template <typename M>
Bytes Packed(const M& m) {
    Bytes out(4096);
    out.resize(static_cast<size_t>(m.Pack(out)));
    return out;
}

// A log-on response of 249 bytes whose maps begin with zero bytes.
Bytes LogonResponseBytes() {
    Bytes facility = Text("YYNY", 100);
    // The positions that the tests below overwrite follow from these widths: the user type is at
    // 18 + 12 + 12 = 42, the log-on status at 44, and the last field at 247 with two bytes up to
    // 249.
    return Join({Text("PART01", 18), Text("DEALER01", 12), Text("U0000001", 12), Text("EM", 2),
                 Text("1", 1), Bytes{0x00, 0x10}, Bytes{0x00, 0x12}, facility, Be16(-3),
                 Text("CTCL001", 15), Text("Participant One", 70), Be32(20240102), Be32(93000),
                 Be16(2), Text("X", 1), Text("AC", 2)});
}

Bytes SysInfoEntryBytes(std::string_view product, std::string_view exchange,
                        std::string_view file) {
    // An entry has 83 bytes. The market phase lies at 2 + 4 + 8 + 4 + 4 = 22, which is used below
    // to patch it.
    return Join({Text(product, 2), Text(exchange, 4), Text("V1", 8), Be32(20240101), Be32(90000),
                 Be16(3), Text("Y", 1), Be32(0), Text(file, 32), Be32(1), Be32(2), Be32(25),
                 Text("NSE", 10)});
}

Bytes SysInfoHeadBytes(int16_t files) {
    // The head has 154 bytes: 4 + 100 + 32 + 4 + 8 and three 16-bit numbers. The first of these
    // announces how many entries follow.
    return Join({Be32(20240115), Text("/master/", 100), Text("INV0115.zip;SETL0115.zip", 32),
                 Be32(500000), Bytes{0, 0, 0, 0, 0, 0, 1, 0}, Be16(files), Be16(5), Be16(7)});
}

Bytes MarginBytes() {
    // Two groups of 31 bytes each (4 + 25 + 2) behind a 2-byte count. The pair of 6 bytes belongs
    // to the first group and stands before the second one begins, so the total is 2 + 31 + 6 + 31
    // = 70.
    return Join({Be16(2), Be32(7), Text("EQUITY", 25), Be16(1), Text("NSE", 4), Text("5", 2),
                 Be32(8), Text("EMPTY", 25), Be16(0)});
}

// Compares the packed request with a hand-built vector and then reads that vector back. The fields
// that are not set, such as the new password, still take their full width in zeros, so the length
// stays 483.
TEST(LogonMessages, LogonRequestPacksTheFieldsInWireOrderWithTheRawDataLast) {
    TLogonRequest r;
    r.SetUserDeviceType(kDeviceWorkstation);
    r.SetUserRequestType(kRequestLogon);
    r.SetUserName("USER01");
    r.SetPassword("PASSWD01");
    r.SetLocIPAddress("10.0.0.1");
    r.SetLocID("10.0.0.1");
    const Bytes expected =
        Join({Text("GU", 2), Text("1", 1), Text("USER01", 12), Text("PASSWD01", 12), Bytes(12, 0),
              Text("10.0.0.1", 20), Text("10.0.0.1", 20), Bytes(4, 0), Bytes(400, 0)});
    EXPECT_EQ(Packed(r), expected);

    TLogonRequest back;
    int offset = 0;
    EXPECT_EQ(back.Unpack(expected, &offset), 483);
    EXPECT_EQ(back.GetUserDeviceType(), 1);
    EXPECT_EQ(back.GetUserRequestType(), 0);
    EXPECT_EQ(back.GetPassword(), "PASSWD01");

    // The dump never shows a password, and wiping leaves nothing of it.
    std::ostringstream dump;
    r.Dump(dump);
    EXPECT_EQ(dump.str().find("PASSWD01"), std::string::npos);
    EXPECT_EQ(DumpLines(r), (std::vector<std::string>{
                                " Dump of LogonRequest--> ", " m_UserDeviceType 1",
                                " m_UserRequestType 0", " m_UserName-USER01", " m_RawDataLength 0",
                                " m_RawData-", " m_LocIPAddress 10.0.0.1", " m_LocID-10.0.0.1"}));
    // Wiping is a separate call which the owner of the message has to make. Dumping or packing
    // does not clear the passwords.
    r.WipePasswords();
    EXPECT_EQ(r.GetPassword(), "");
    // The name is copied into the caller's buffer, which has to be large enough for it and its
    // terminator, 14 bytes in this case.
    char name[32] = {};
    r.GetClassName(name);
    EXPECT_STREQ(name, "TLogonRequest");
}

// Unpack starts at the given offset and returns the end position and not the number of bytes read:
// 10 + 249 = 259. The offset is moved to the same place, so that messages can be read one behind
// the other.
TEST(LogonMessages, LogonResponseKeepsItsRawMapsAndDecodesItsCodes) {
    const Bytes bytes = LogonResponseBytes();
    ASSERT_EQ(bytes.size(), 249u);
    // Read at a running offset of 10.
    Bytes shifted(10, 0xEE);
    shifted.insert(shifted.end(), bytes.begin(), bytes.end());
    TLogonResponse r;
    int offset = 10;
    EXPECT_EQ(r.Unpack(shifted, &offset), 259);
    EXPECT_EQ(offset, 259);
    EXPECT_EQ(r.GetUserName(), "DEALER01");
    EXPECT_EQ(r.GetUserNo(), "U0000001");
    EXPECT_EQ(r.GetUserType(), 1);
    // The status byte is the character "1", which is the first code of its table and therefore
    // index 0. The number in the object is not the digit on the wire.
    EXPECT_EQ(r.GetLogUserStatus(), 0);
    EXPECT_EQ(r.GetProductMap(), 0x0010);
    EXPECT_EQ(r.GetRoleMap(), 0x0012);
    EXPECT_EQ(r.GetpasswdExpry(), -3);
    EXPECT_EQ(r.GetAvaiValidAttempts(), 2);
    EXPECT_EQ(r.GetInvStatus(), 1);
    // Packed again byte for byte, the zero bytes of the maps included.
    EXPECT_EQ(Packed(r), bytes);
    EXPECT_EQ(DumpLines(r).size(), 16u);
    // The first dash belongs to the label and the second is the sign of -3.
    EXPECT_EQ(DumpLines(r)[9], " m_passwdExpry--3");
}

// One code to plant in the response: where it goes, its characters, the getter that reads the
// field and the index it must give.
struct CodeCase {
    size_t offset;
    std::string code;
    std::function<int32_t(const TLogonResponse&)> field;
    int32_t expected;
};

// A code that is not in its table does not make Unpack fail; the field takes the last index
// instead. "7" and "9" both give status 6, and "NA" and "ZZ" both give 6 as investor status, so
// afterwards the listed and the unknown code cannot be told apart.
TEST(LogonMessages, LogonResponseCodesOutsideTheirTablesTakeTheLastIndex) {
    const std::vector<CodeCase> cases = {
        {42, "XX", [](const auto& r) { return r.GetUserType(); }, 2},
        {44, "7", [](const auto& r) { return r.GetLogUserStatus(); }, 6},
        {44, "9", [](const auto& r) { return r.GetLogUserStatus(); }, 6},
        {247, "NA", [](const auto& r) { return r.GetInvStatus(); }, 6},
        {247, "ZZ", [](const auto& r) { return r.GetInvStatus(); }, 6},
    };
    for (const CodeCase& c : cases) {
        Bytes bytes = LogonResponseBytes();
        // Copies the characters without a terminator, so the field behind the code stays as it was
        // and the body keeps its 249 bytes.
        std::copy(c.code.begin(), c.code.end(), bytes.begin() + static_cast<long>(c.offset));
        TLogonResponse r;
        int offset = 0;
        ASSERT_EQ(r.Unpack(bytes, &offset), 249) << c.code;
        EXPECT_EQ(c.field(r), c.expected) << c.code;
    }
}

// Sets a few fields at known offsets in a body of zeros, reads it from offset 4 and expects the
// same bytes back. The fields near the end are checked because a wrong width anywhere before them
// would move them.
TEST(LogonMessages, RegistryInfoResponseRoundTripsWithItsTailFields) {
    Bytes bytes(288, 0);
    bytes[0] = 0xFF;
    bytes[1] = 0xFF;
    const Bytes port = Be32(8080);
    // The primary port follows the 2-byte status and the 20-byte address, hence offset 22.
    std::copy(port.begin(), port.end(), bytes.begin() + 22);
    std::fill(bytes.begin() + 145, bytes.begin() + 245, 'w');  // a web URL of all 100 bytes
    bytes[261] = 'Y';
    const Bytes indicator = Be16(40);
    std::copy(indicator.begin(), indicator.end(), bytes.begin() + 262);
    const Bytes stream = Text("127.0.0.9", 20);
    std::copy(stream.begin(), stream.end(), bytes.begin() + 264);
    Bytes shifted(4 + bytes.size(), 0);
    std::copy(bytes.begin(), bytes.end(), shifted.begin() + 4);

    TRegistryInfoRsp r;
    int offset = 4;
    EXPECT_EQ(r.Unpack(shifted, &offset), 292);
    EXPECT_EQ(r.GetConnectStatus(), -1);
    EXPECT_EQ(r.GetPrimaryHostPort(), 8080);
    // The URL fills its field to the last byte and has no terminator. Reading has to stop at the
    // width, or the fields behind it would become part of the text.
    EXPECT_EQ(r.GetWebURL(), std::string(100, 'w'));
    EXPECT_EQ(r.GetInstrumentationFlag(), 'Y');
    EXPECT_EQ(r.GetIndicatorCount(), 40);
    EXPECT_EQ(Packed(r), bytes);
    const auto lines = DumpLines(r);
    EXPECT_EQ(lines.size(), 25u);
    for (const std::string& line : lines) {
        // The stream query address is kept out of the dump, although the object holds it and packs
        // it.
        EXPECT_EQ(line.find("127.0.0.9"), std::string::npos);
    }

    TSysParamResponse p;
    p.SetWebURL("http://x");
    p.SetInstrumentationFlag('Y');
    // The flag is the last of the 131 bytes, so finding it at index 130 confirms the widths of all
    // the fields before it.
    EXPECT_EQ(Packed(p).size(), 131u);
    EXPECT_EQ(Packed(p)[130], 'Y');
    EXPECT_EQ(DumpLines(p).size(), 11u);
    TRegistryInfoReq q;
    q.SetPrimaryHostAddress("192.168.1.20");
    EXPECT_EQ(Packed(q), Text("192.168.1.20", 20));
}

// The number of entries comes from the count in the head, and each Unpack replaces the list of the
// one before. One object is reused all through the test so that leftovers would be seen.
TEST(LogonMessages, SysInfoResponseReadsItsAnnouncedEntriesAndReplacesEarlierOnes) {
    const Bytes two = Join({SysInfoHeadBytes(2), SysInfoEntryBytes("2", "NSE", "INSE0115.zip"),
                            SysInfoEntryBytes("5", "MCXX", "INSF0115.zip")});
    // 154 for the head and 2 x 83 for the entries make 320.
    ASSERT_EQ(two.size(), 320u);
    TSysInfoRsp r;
    int offset = 0;
    EXPECT_EQ(r.Unpack(two, &offset), 320);
    ASSERT_EQ(r.EntryCount(), 2u);
    EXPECT_EQ(r.GetEightByteValue(), 256);
    EXPECT_EQ(r.GetInvestorFileName(), "INV0115.zip;SETL0115.zip");
    // Product codes are translated by table: "2" is index 0 and "5" is index 2. The exchanges work
    // the same way, with NSE as 0 and MCX as 2.
    EXPECT_EQ(r.GetEntry(0)->GetProduct(), 0);
    EXPECT_EQ(r.GetEntry(0)->GetExDestination(), 0);
    EXPECT_EQ(r.GetEntry(0)->GetMarketPhase(), 3);
    EXPECT_EQ(r.GetEntry(1)->GetProduct(), 2);
    EXPECT_EQ(r.GetEntry(1)->GetExDestination(), 2);  // the first three characters count
    // An index past the end gives a null pointer and not an error, so callers have to test the
    // result.
    EXPECT_EQ(r.GetEntry(2), nullptr);
    // Codes are packed from the table: "MCXX" went in, "MCX" comes out.
    EXPECT_EQ(Packed(r), Join({SysInfoHeadBytes(2), SysInfoEntryBytes("2", "NSE", "INSE0115.zip"),
                               SysInfoEntryBytes("5", "MCX", "INSF0115.zip")}));
    EXPECT_EQ(DumpLines(r).size(), 7u + 2 * 13);

    // An unpack announcing one entry leaves exactly that one.
    Bytes one = Join({SysInfoHeadBytes(1), SysInfoEntryBytes("", "ZZZ", "MF.zip")});
    one[154 + 22] = 0xFF;  // market phase -1
    one[154 + 23] = 0xFF;
    offset = 0;
    // 154 + 83 = 237, with the two entries of the earlier unpack gone.
    EXPECT_EQ(r.Unpack(one, &offset), 237);
    ASSERT_EQ(r.EntryCount(), 1u);
    EXPECT_EQ(r.GetEntry(0)->GetFileNamePath(), "MF.zip");
    // The empty product and the exchange "ZZZ" are in no table and take the last index of their
    // own, 10 and 8.
    EXPECT_EQ(r.GetEntry(0)->GetProduct(), 10);
    EXPECT_EQ(r.GetEntry(0)->GetExDestination(), 8);
    EXPECT_EQ(r.GetEntry(0)->GetMarketPhase(), -1);

    // No entries for a count of 0 or -1.
    for (const int16_t count : {int16_t{0}, int16_t{-1}}) {
        offset = 0;
        EXPECT_EQ(r.Unpack(SysInfoHeadBytes(count), &offset), 154);
        EXPECT_EQ(r.EntryCount(), 0u);
    }
}

// The names are announced by a count after the number and the type: 4 + 1 + 2 + 3 x 8 = 31 bytes.
// Reading a second reply into the same object must not add to the names of the first.
TEST(LogonMessages, InstrumentationListHoldsTheNamesOfTheLastReplyOnly) {
    const Bytes three = Join({Be32(77), Text("D", 1), Be16(3), Text("EQORADRQ", 8),
                              Text("EQORMORQ", 8), Text("EQORCARQ", 8)});
    ASSERT_EQ(three.size(), 31u);
    TInstrSeqNoP r;
    int offset = 0;
    EXPECT_EQ(r.Unpack(three, &offset), 31);
    EXPECT_EQ(r.GetInstrType(), 1);
    EXPECT_EQ(r.EntryCount(), 3u);
    EXPECT_EQ(r.GetLastEntry()->GetApiName(), "EQORCARQ");
    EXPECT_EQ(Packed(r), three);

    const Bytes one = Join({Be32(78), Text("X", 1), Be16(1), Text("DRORADRQ", 8)});
    offset = 0;
    // UnpackInPlace follows the same rule as Unpack: it replaces the three names with one and
    // returns 7 + 8 = 15. The unknown type "X" takes the last index, 4.
    EXPECT_EQ(r.UnpackInPlace(one, &offset), 15);
    EXPECT_EQ(r.GetInstrType(), 4);
    ASSERT_EQ(r.EntryCount(), 1u);
    EXPECT_EQ(r.GetEntry(0)->GetApiName(), "DRORADRQ");
    EXPECT_EQ(DumpLines(r).size(), 4u);
}

// The layout is nested: each group announces its own pairs, and the next group starts where they
// end. A wrong pair count would therefore misread every group after it.
TEST(LogonMessages, MarginGroupsReadTheirPairsBehindEachGroup) {
    const Bytes bytes = MarginBytes();
    ASSERT_EQ(bytes.size(), 70u);
    TMarginGrpContainer r;
    int offset = 0;
    EXPECT_EQ(r.Unpack(bytes, &offset), 70);
    ASSERT_EQ(r.EntryCount(), 2u);
    EXPECT_EQ(r.GetEntry(0)->GetMrgnGrpNo(), 7);
    EXPECT_EQ(r.GetEntry(0)->GetEntry(0)->GetExchangeID(), "NSE");
    // The product code "5" is handed out as index 2, while the exchange stays the text "NSE".
    EXPECT_EQ(r.GetEntry(0)->GetEntry(0)->GetProductID(), 2);
    EXPECT_EQ(r.GetEntry(1)->EntryCount(), 0u);
    EXPECT_EQ(r.GetEntry(5), nullptr);
    EXPECT_EQ(Packed(r), bytes);
    EXPECT_EQ(DumpLines(r).size(), 2u);

    // A pair count of -1 reads no pairs; the next group starts right after the 31 bytes.
    Bytes negative = bytes;
    // The first group starts at 2 and its pair count lies 4 + 25 = 29 bytes further on, at 31 and
    // 32. Both bytes as FF make -1, and the pair at 33 to 38 is then removed, leaving 70 - 6 = 64
    // bytes.
    negative[2 + 29] = 0xFF;
    negative[2 + 30] = 0xFF;
    negative.erase(negative.begin() + 33, negative.begin() + 39);
    offset = 0;
    EXPECT_EQ(r.Unpack(negative, &offset), 64);
    EXPECT_EQ(r.GetEntry(0)->EntryCount(), 0u);
    EXPECT_EQ(r.GetEntry(1)->GetMrgnGrpNo(), 8);
}

// Checks the small messages against their code tables in both directions: indexes become codes
// when packing, and codes become indexes when unpacking.
TEST(LogonMessages, UserNameAndStatusClassesFollowTheirTables) {
    TUsernameDet q;
    q.SetUserCode("INV001");
    q.SetProduct(0);
    q.SetExchange(1);
    // Product 0 is written as "2" and exchange 1 as "BSE", so the request has 12 + 2 + 4 = 18
    // bytes.
    EXPECT_EQ(Packed(q), Join({Text("INV001", 12), Text("2", 2), Text("BSE", 4)}));
    EXPECT_EQ(DumpLines(q), (std::vector<std::string>{" Dump of Username--> ", " m_UserCode-INV001",
                                                      " m_Product 0", " m_Exchange 1"}));

    TUserStatNotification n;
    int offset = 0;
    // The current status comes first and the old one second. Two different codes are used so that
    // a swap would be noticed.
    EXPECT_EQ(n.Unpack(Join({Text("U1", 12), Text("AC", 2), Text("SU", 2)}), &offset), 16);
    EXPECT_EQ(n.GetCurrUserStat(), 1);
    EXPECT_EQ(n.GetOldUserStat(), 2);
    offset = 0;
    n.Unpack(Join({Text("U1", 12), Text("ZZ", 2), Text("NA", 2)}), &offset);
    EXPECT_EQ(n.GetCurrUserStat(), 6);
    EXPECT_EQ(n.GetOldUserStat(), 6);
    EXPECT_EQ(DumpLines(n).size(), 4u);

    TUsernameDetRes a;
    offset = 0;
    EXPECT_EQ(
        a.Unpack(Join({Text("INV001", 12), Text("AC001", 12), Text("ABCDEFGHIJKLMNOPQRST", 20)}),
                 &offset),
        44);
    // The name has exactly the 20 characters of its field and must come back whole, although no
    // terminator follows it.
    EXPECT_EQ(a.GetUserName(), "ABCDEFGHIJKLMNOPQRST");

    TDownLoadRequest d;
    d.SetQueryType(0);
    d.SetDate(0);
    d.SetInt64AfterDate(0, 0);
    // The letter "O" stands for query type 0; the 4-byte date and the 8-byte number behind it are
    // zero.
    EXPECT_EQ(Packed(d), Join({Text("O", 1), Bytes(12, 0)}));
    EXPECT_EQ(DumpLines(d).size(), 3u);
}

// Every class refuses a body one byte short of its layout, and keeps what it held.
TEST(LogonMessages, BodiesCutShortAreRefusedAndChangeNothing) {
    // Holds a complete body and a way to make an empty message of the class, so that one loop can
    // test them all through TBaseMessage.
    struct Case {
        std::string name;
        Bytes full;
        std::function<std::unique_ptr<TBaseMessage>()> make;
    };
    const std::vector<Case> cases = {
        {"TLogonRequest", Bytes(483, '1'), [] { return std::make_unique<TLogonRequest>(); }},
        {"TLogonResponse", LogonResponseBytes(), [] { return std::make_unique<TLogonResponse>(); }},
        {"TRegistryInfoReq", Bytes(20, 'a'), [] { return std::make_unique<TRegistryInfoReq>(); }},
        {"TRegistryInfoRsp", Bytes(288, 0), [] { return std::make_unique<TRegistryInfoRsp>(); }},
        {"TSysParamResponse", Bytes(131, 0), [] { return std::make_unique<TSysParamResponse>(); }},
        {"TSysInfoRsp",
         Join({SysInfoHeadBytes(2), SysInfoEntryBytes("2", "NSE", "A"),
               SysInfoEntryBytes("5", "NSE", "B")}),
         [] { return std::make_unique<TSysInfoRsp>(); }},
        {"TInstrSeqNoP", Join({Be32(1), Text("Q", 1), Be16(2), Bytes(16, 'n')}),
         [] { return std::make_unique<TInstrSeqNoP>(); }},
        {"TMarginGrpContainer", MarginBytes(),
         [] { return std::make_unique<TMarginGrpContainer>(); }},
        {"TMrgnGrpsRec", Join({Be32(3), Text("G", 25), Be16(1), Text("BSE", 4), Text("2", 2)}),
         [] { return std::make_unique<TMrgnGrpsRec>(); }},
        {"TExchngPrdContainer", Join({Text("NSE", 4), Text("5", 2)}),
         [] { return std::make_unique<TExchngPrdContainer>(); }},
        {"TInstrApiInfo", Text("EQORADRQ", 8), [] { return std::make_unique<TInstrApiInfo>(); }},
        {"TUsernameDet", Bytes(18, 'u'), [] { return std::make_unique<TUsernameDet>(); }},
        {"TUsernameDetRes", Bytes(44, 'r'), [] { return std::make_unique<TUsernameDetRes>(); }},
        {"TUserStatNotification", Bytes(16, 's'),
         [] { return std::make_unique<TUserStatNotification>(); }},
    };
    for (const Case& c : cases) {
        const auto message = c.make();
        int offset = 0;
        // The full body is read first, so that the object holds values which a refused read could
        // spoil. It also proves that the body has the exact length of the layout.
        ASSERT_EQ(message->Unpack(c.full, &offset), static_cast<int>(c.full.size())) << c.name;
        std::ostringstream before;
        message->Dump(before);
        // One byte short is the hardest case for messages with lists: the last entry is cut after
        // the earlier ones could already have been read. The lengths 1 and 0 end the body in or
        // before the first field.
        for (const size_t cut : {c.full.size() - 1, size_t{1}, size_t{0}}) {
            const Bytes shorter(c.full.begin(), c.full.begin() + static_cast<long>(cut));
            offset = 0;
            EXPECT_EQ(message->Unpack(shorter, &offset), -1) << c.name << " cut to " << cut;
            // The offset must not move on a refusal, so the caller still knows where the message
            // began.
            EXPECT_EQ(offset, 0) << c.name;
        }
        std::ostringstream after;
        message->Dump(after);
        // The dump stands in for a comparison field by field, since TBaseMessage offers it for
        // every class.
        EXPECT_EQ(after.str(), before.str()) << c.name;
    }
}

// Pack checks the whole length before it writes. Eleven entries need 154 + 11 x 83 = 1067 bytes,
// which is more than 1024, so it returns 0 and leaves the buffer as it was. Note that Unpack
// reports failure with -1 instead.
TEST(LogonMessages, PackWritesNothingWhenTheMessageDoesNotFit) {
    TSysInfoRsp r;
    for (int i = 0; i < 11; ++i) {
        r.AddEntry(TSysInfoRspEntries());
    }
    Bytes room(1024, 0xAB);
    EXPECT_EQ(r.Pack(room), 0);
    EXPECT_EQ(room, Bytes(1024, 0xAB));
    // A buffer of exactly the needed size is enough; no spare byte is required.
    Bytes enough(154 + 11 * 83);
    EXPECT_EQ(r.Pack(enough), 154 + 11 * 83);
}

}  // namespace
