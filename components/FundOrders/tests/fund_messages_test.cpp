// The fund and IPO messages on the wire: sizes, golden bytes, the conditional parts, the code
// tables of this build and bounded reading.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "pelk/common/registry_reader.h"
#include "pelk/funds/fund_messages.h"
#include "pelk/platform/registry.h"
#include "pelk/testsupport/temp_root.h"

namespace {

namespace pf = pelk::funds;
namespace pc = pelk::common;
using Bytes = std::vector<uint8_t>;

// Returns the packed bytes, or an empty vector when Pack gives 0 or less, which is how the tests
// below recognise a refusal. The 0xEE fill exposes any byte the packer counts but does not write.
template <typename M>
Bytes Packed(const M& m, size_t room = 8192) {
    Bytes out(room, 0xEE);
    const int n = m.Pack(out);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}
// The same through PackInPlace, for messages above the 1024 bytes that Pack accepts for them.
template <typename M>
Bytes PackedInPlace(const M& m, size_t room = 8192) {
    Bytes out(room, 0xEE);
    const int n = m.PackInPlace(out);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}
template <typename M>
std::string DumpOf(const M& m) {
    std::ostringstream out;
    m.Dump(out);
    return out.str();
}
// Reads two digits per byte. At a space the index steps back one and the loop adds two, so the net
// move is one character and groups may be spaced freely between bytes.
Bytes Hex(std::string_view hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        if (hex[i] == ' ') {
            --i;
            continue;
        }
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}
// Also true for an empty buffer, so a refused pack would pass; callers check the size as well.
bool AllZero(const Bytes& b) {
    return std::all_of(b.begin(), b.end(), [](uint8_t c) { return c == 0; });
}

// Every class packs to its wire size; the records without a default code pack to zeros.
TEST(FundRecords, FreshRecordsPackToTheirWireSizes) {
    // Each record is packed while the table is built, and the loop then only compares. Non-fatal
    // checks let one wrong size be reported without hiding the others.
    struct Case {
        const char* name;
        Bytes packed;
        size_t size;
        bool zero;
    };
    const Case cases[] = {
        {"TJointaccdetails", Packed(pf::TJointaccdetails{}), 220, true},
        {"TGuardianSection", Packed(pf::TGuardianSection{}), 418, true},
        {"TNomineSec", Packed(pf::TNomineSec{}), 419, true},
        {"TMFAddInfoRec", Packed(pf::TMFAddInfoRec{}), 318, true},
        {"TIPOMFAddInfoRec", Packed(pf::TIPOMFAddInfoRec{}), 293, true},
        {"TOnlineBankTransferRec", Packed(pf::TOnlineBankTransferRec{}), 140, true},
        {"TBankInstrumentTransferRec", Packed(pf::TBankInstrumentTransferRec{}), 154, true},
        {"TSystmaticInfo", Packed(pf::TSystmaticInfo{}), 60, false},
        {"TAdditionInfoRec", Packed(pf::TAdditionInfoRec{}), 639, true},
        {"TIPOAdditionInfoRec", Packed(pf::TIPOAdditionInfoRec{}), 336, true},
        {"TDepInfo", Packed(pf::TDepInfo{}), 144, true},
        {"TDepJointAddInfo", Packed(pf::TDepJointAddInfo{}), 252, true},
        {"TInvestorDetailReq", Packed(pf::TInvestorDetailReq{}), 51, false},
        {"TInvJointDetail", Packed(pf::TInvJointDetail{}), 44, true},
        {"TDPInformation", Packed(pf::TDPInformation{}), 671, true},
        {"TInvBankDetails", Packed(pf::TInvBankDetails{}), 255, true},
        {"TInvNomineDtls", Packed(pf::TInvNomineDtls{}), 484, true},
        {"TNomineGuardDtls", Packed(pf::TNomineGuardDtls{}), 462, true},
        {"TInvestorDetailResp", Packed(pf::TInvestorDetailResp{}), 1055, true},
        {"TRespLegRecord", Packed(pf::TRespLegRecord{}), 40, true},
        {"TOrderAddResp", Packed(pf::TOrderAddResp{}), 226, false},
        {"TMFErrorCode", Packed(pf::TMFErrorCode{}), 108, true},
        {"TMfNotifyResp", Packed(pf::TMfNotifyResp{}), 124, true},
        {"TIpoNotifyReq", Packed(pf::TIpoNotifyReq{}), 115, true},
        {"TReqLegRecord", Packed(pc::TReqLegRecord{}), 12, true},
        {"TVarString", Packed(pc::TVarString{}), 2, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.packed.size(), c.size) << c.name;
        if (c.zero) {
            EXPECT_TRUE(AllZero(c.packed)) << c.name;
        }
    }
}

// Covers the two small building blocks of the larger messages: a text behind a two-byte length,
// and a leg of a fixed 12 bytes.
TEST(FundParts, VarStringAndLegGoldenBytesAndLimits) {
    pc::TVarString v;
    v.SetValue("ABC");
    EXPECT_EQ(Packed(v), Hex("0000"));  // the length is set apart from the value
    v.SetLength(3);
    EXPECT_EQ(Packed(v), Hex("0003414243"));
    pc::TVarString back;
    int offset = 0;
    const Bytes wire = Hex("0003414243");
    // Unpack returns the bytes it used: 2 for the length and 3 for the text.
    EXPECT_EQ(back.Unpack(wire, &offset), 5);
    EXPECT_EQ(back.GetValue(), "ABC");
    EXPECT_EQ(back.GetLength(), 3);
    EXPECT_EQ(DumpOf(back), " Dump of VarString--> \n m_Length 3\n m_Value-ABC\n");
    // Lengths outside 0 to 100, and a text running past the bytes, read nothing.
    for (const char* bad : {"0065", "FFFF", "000541"}) {
        pc::TVarString t;
        int at = 0;
        EXPECT_EQ(t.Unpack(Hex(bad), &at), -1) << bad;
        // A failed read leaves the offset where it was, so the caller still knows where the item
        // began.
        EXPECT_EQ(at, 0);
    }
    // The packer keeps the same limit as the reader, so it can't write a length that the reader
    // would refuse.
    v.SetLength(101);
    EXPECT_TRUE(Packed(v).empty());

    pc::TReqLegRecord leg;
    leg.SetBidQuantity(100);
    leg.SetBidPrice(10000);
    // The quantity 100 is 0x64 in eight bytes and the price 10000 is 0x2710 in four, both with the
    // high byte first.
    EXPECT_EQ(Packed(leg), Hex("0000000000000064 00002710"));
    // The dump shows the price and leaves the quantity out.
    EXPECT_EQ(DumpOf(leg), " Dump of ReqLegRecord--> \n m_BidPrice 10000\n");
}

// Checks that a flag or code inside a record decides whether a further section follows it, and
// that flags are matched by exact case.
TEST(FundRecords, ConditionalPartsFollowTheirFlags) {
    pf::TMFAddInfoRec bank;
    pf::TJointaccdetails joint;
    joint.SetApplicantName2("SECOND");
    bank.SetJointHolders(joint);
    for (int holding : {0, 1, 2, 3}) {
        bank.SetAccountHoldingType(holding);
        const Bytes b = Packed(bank);
        // Holdings 1 and 2 append the 220-byte joint section to the 318 fixed bytes, giving 538; 0
        // and 3 do not, even though joint holders are set.
        ASSERT_EQ(b.size(), holding == 1 || holding == 2 ? 538u : 318u) << holding;
        // The code goes out as a digit one higher than the number: holding 0 is '1' and holding 3
        // is '4'.
        EXPECT_EQ(b[292], '1' + holding);
        if (b.size() == 538) {
            EXPECT_EQ(Bytes(b.begin() + 318, b.end()), Packed(joint));
            pf::TMFAddInfoRec back;
            int at = 0;
            ASSERT_EQ(back.Unpack(b, &at), 538);
            EXPECT_EQ(back.GetJointHolders().GetApplicantName2(), "SECOND");
        }
    }

    pf::TNomineSec nominee;
    nominee.SetDateOfBirth(1);
    for (char minor : {'Y', 'y', 'N'}) {
        nominee.SetMinorFlag(minor);
        const Bytes b = Packed(nominee);
        // Capital 'Y' adds the 418-byte guardian section to the 419 fixed bytes, giving 837. A
        // lower-case 'y' is written to the wire as it stands but adds nothing.
        EXPECT_EQ(b.size(), minor == 'Y' ? 837u : 419u) << minor;
        EXPECT_EQ(Bytes(b.begin() + 370, b.begin() + 374), Hex("00000001"));
        EXPECT_EQ(b[418], minor);
    }

    pf::TAdditionInfoRec info;
    // The text is longer than the 30 characters kept, so "ignored" is cut off; the 20 bytes after
    // them must be zero and not the overflow.
    info.SetEmailID(std::string(30, 'e') + "ignored");
    info.SetPinCode(400001);
    info.SetGuardianFlag('y');
    Bytes b = Packed(info);
    ASSERT_EQ(b.size(), 639u);
    EXPECT_EQ(std::string(b.begin() + 125, b.begin() + 155), std::string(30, 'e'));
    EXPECT_TRUE(AllZero(Bytes(b.begin() + 155, b.begin() + 175)));
    // 400001 is 0x61A81, stored in four bytes.
    EXPECT_EQ(Bytes(b.begin() + 479, b.begin() + 483), Hex("00061A81"));
    info.SetGuardianFlag('Y');
    // The guardian section takes the record from 639 to 639 + 418 = 1057 bytes, so the two packers
    // part ways here: one refuses, the other writes it.
    EXPECT_TRUE(Packed(info).empty());  // 1057 bytes do not fit Pack's 1024
    b = PackedInPlace(info);
    ASSERT_EQ(b.size(), 1057u);
    pf::TAdditionInfoRec back;
    int at = 0;
    ASSERT_EQ(back.Unpack(b, &at), 1057);
    EXPECT_EQ(back.GetEmailID(), std::string(30, 'e'));

    pf::TIPOAdditionInfoRec ipo;
    ipo.SetEmailID(std::string(30, 'e'));
    b = Packed(ipo);
    ASSERT_EQ(b.size(), 336u);
    // The email sits at the same offset as in the fund record, although the whole record is 336
    // bytes and not 639.
    EXPECT_EQ(std::string(b.begin() + 125, b.begin() + 155), std::string(30, 'e'));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The heading is the one without "IPO" in it.
    EXPECT_EQ(DumpOf(ipo).rfind(" Dump of AdditionInfoRec--> \n m_AddInfoName-\n", 0), 0u);
}

// Shows that numeric codes travel as letters and come back as the same numbers, and that unknown
// letters fall back to a fixed number instead of failing.
TEST(FundRecords, CodesOfPlanAndInstrument) {
    pf::TSystmaticInfo plan;
    plan.SetPaymentFrequency(1);
    plan.SetTxnType(11);
    plan.SetInvestmentDate(15);
    const Bytes b = Packed(plan);
    ASSERT_EQ(b.size(), 60u);
    EXPECT_EQ(b.front(), 'M');
    EXPECT_EQ(b.back(), 'N');
    EXPECT_EQ(Bytes(b.begin() + 1, b.begin() + 3), Hex("000F"));
    pf::TSystmaticInfo back;
    int at = 0;
    EXPECT_EQ(back.Unpack(b, &at), 60);
    EXPECT_EQ(back.m_PaymentFrequency, 1);
    EXPECT_EQ(back.m_TxnType, 11);

    pf::TBankInstrumentTransferRec cheque;
    cheque.SetCashInstrType(1);
    Bytes c = Packed(cheque);
    EXPECT_EQ(std::string(c.end() - 2, c.end()), "DD");
    // The last two of the 154 bytes hold the instrument code. "XX" is not a known one, yet the
    // read succeeds and yields 2.
    c[152] = 'X';
    c[153] = 'X';
    at = 0;
    ASSERT_EQ(cheque.Unpack(c, &at), 154);
    EXPECT_EQ(cheque.m_CashInstrType, 2);
}

// A fund order with every coded field set and no optional part.
pf::TOrderAddReq PlainFundOrder() {
    pf::TOrderAddReq m;
    m.SetDeliveryMode(0);
    m.SetExDestination(7);
    m.SetSide(0);
    m.SetBidTypeorDividentReinvestFlag(4);
    // Mode 1 carries neither transfer record, so the base order has no payment part.
    m.SetPaymentMode(1);
    m.SetClientAppType(0);
    m.SetSystematicPayMode(3);
    m.m_BankInstrumentTransfer.SetCashInstrType(0);
    // Holding 0 keeps the joint section out, so selector 'M' adds exactly the 318 bytes of the
    // bank record in the table below.
    m.m_MFAddInfo.SetAccountHoldingType(0);
    return m;
}

// Fixes single offsets of the 292-byte layout, so a field that moves or changes width is noticed
// even when the total length stays the same.
TEST(FundOrderMessage, PlainOrderIs292BytesWithTheHeadAtItsOffsets) {
    pf::TOrderAddReq m = PlainFundOrder();
    m.SetClientID("INV0001");
    m.SetAppNo(1);
    const Bytes b = Packed(m);
    ASSERT_EQ(b.size(), 292u);
    // For an order this small both packers must write identical bytes.
    EXPECT_EQ(PackedInPlace(m), b);
    EXPECT_EQ(b[1], 'P');
    EXPECT_EQ(std::string(b.begin() + 2, b.begin() + 9), "INV0001");
    EXPECT_EQ(Bytes(b.begin() + 133, b.begin() + 137), Hex("52495800"));  // "RIX"
    EXPECT_EQ(b[137], '1');
    // The application number takes eight bytes, high byte first.
    EXPECT_EQ(Bytes(b.begin() + 140, b.begin() + 148), Hex("0000000000000001"));
    EXPECT_EQ(b[148], 'Z');
    EXPECT_EQ(Bytes(b.begin() + 152, b.begin() + 154), Hex("0000"));
    EXPECT_EQ(b[227], '2');
    EXPECT_EQ(std::string(b.begin() + 228, b.begin() + 230), "BR");
    EXPECT_EQ(b.back(), '4');
    std::ostringstream dump;
    // The dump prints the side as its number, not as the character sent on the wire.
    m.SetSide(11);
    m.Dump(dump);
    EXPECT_NE(dump.str().find("\n m_Side 11\n"), std::string::npos);
    EXPECT_EQ(dump.str().rfind(" Dump of OrderAddReq--> \n m_DescriptionRequiredFlag \n", 0), 0u);
}

// Starts each case from the same plain order, changes one thing and checks how many bytes that
// adds to 292. Values next to a trigger, such as a lower-case flag or side 10, must add none.
TEST(FundOrderMessage, OptionalPartsByFlagModeSelectorAndSide) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*set)(pf::TOrderAddReq&);
        size_t extra;
    };
    const Case cases[] = {
        {"nominee Y", [](pf::TOrderAddReq& m) { m.SetNomineFlag('Y'); }, 419},
        {"nominee y", [](pf::TOrderAddReq& m) { m.SetNomineFlag('y'); }, 0},
        {"payment 0", [](pf::TOrderAddReq& m) { m.SetPaymentMode(0); }, 140},
        {"payment 4", [](pf::TOrderAddReq& m) { m.SetPaymentMode(4); }, 140},
        {"payment 2", [](pf::TOrderAddReq& m) { m.SetPaymentMode(2); }, 154},
        {"payment 3", [](pf::TOrderAddReq& m) { m.SetPaymentMode(3); }, 154},
        {"payment 5", [](pf::TOrderAddReq& m) { m.SetPaymentMode(5); }, 0},
        {"side 14", [](pf::TOrderAddReq& m) { m.SetSide(14); }, 60},
        {"side 10", [](pf::TOrderAddReq& m) { m.SetSide(10); }, 0},
        {"selector I", [](pf::TOrderAddReq& m) { m.SetAddnlInfoAvalorMFInfoAvail('I'); }, 144},
        {"selector M", [](pf::TOrderAddReq& m) { m.SetAddnlInfoAvalorMFInfoAvail('M'); }, 318},
        {"selector F", [](pf::TOrderAddReq& m) { m.SetAddnlInfoAvalorMFInfoAvail('F'); }, 570},
        {"selector X", [](pf::TOrderAddReq& m) { m.SetAddnlInfoAvalorMFInfoAvail('X'); }, 0},
        {"two legs",
         [](pf::TOrderAddReq& m) {
             // Adding a leg does not raise the count, so it is set separately; two legs of 12
             // bytes make the 24 expected.
             m.AddLeg({});
             m.AddLeg({});
             m.SetNoOfOrderLegs(2);
         },
         24},
    };
    for (const Case& c : cases) {
        pf::TOrderAddReq m = PlainFundOrder();
        c.set(m);
        EXPECT_EQ(PackedInPlace(m).size(), 292 + c.extra) << c.what;
        pf::TOrderAddReq back;
        int at = 0;
        const Bytes b = PackedInPlace(m);
        EXPECT_EQ(back.UnpackInPlace(b, &at), static_cast<int>(b.size())) << c.what;
        // Packing the message just read must give the same bytes again, which checks all the
        // fields on the wire without naming them.
        EXPECT_EQ(PackedInPlace(back), b) << c.what;
    }
    // A count above the legs held packs nothing.
    pf::TOrderAddReq m = PlainFundOrder();
    // The plain order holds no legs, so a count of 1 already exceeds them.
    m.SetNoOfOrderLegs(1);
    EXPECT_TRUE(Packed(m).empty());
}

// Pins the order of the optional records, which depends on the selector and on the delivery mode.
// A reader that assumed one fixed order would put the bytes into the wrong record.
TEST(FundOrderMessage, RecordOrderOfSelectorsAndTheDematRepeat) {
    pf::TOrderAddReq m = PlainFundOrder();
    m.m_DepInfo.SetDPID("IN300001");
    m.m_DepJointAddInfo.SetApplicantName2("JOINT");
    m.m_AdditionInfo.SetAddInfoName("FIRST");
    m.m_MFAddInfo.SetClientBankID("BANK");
    // Cuts out the part between the first 232 and the last 60 bytes. Together these are the 292
    // bytes of a plain order, so what remains is just the optional records.
    const auto records = [&](const Bytes& b) { return Bytes(b.begin() + 232, b.end() - 60); };

    m.SetAddnlInfoAvalorMFInfoAvail('G');
    m.SetDeliveryMode(1);
    // 'G' alone names bank, joint and additional details; delivery mode 1 puts the demat record
    // after them.
    EXPECT_EQ(records(PackedInPlace(m)),
              Cat({Packed(m.m_MFAddInfo), Packed(m.m_DepJointAddInfo),
                   PackedInPlace(m.m_AdditionInfo), Packed(m.m_DepInfo)}));
    EXPECT_TRUE(Packed(m).empty());  // above Pack's 1024 bytes
    m.SetDeliveryMode(0);
    m.SetAddnlInfoAvalorMFInfoAvail('A');
    // With 'A' the demat record comes first. The order is 292 + 144 + 252 + 639 = 1327 bytes, so
    // it is packed in place.
    EXPECT_EQ(records(PackedInPlace(m)),
              Cat({Packed(m.m_DepInfo), Packed(m.m_DepJointAddInfo), Packed(m.m_AdditionInfo)}));
    m.SetAddnlInfoAvalorMFInfoAvail('D');
    // With 'D' Pack writes the joint record ahead of the demat one, the reverse of their order
    // under 'A'.
    EXPECT_EQ(records(Packed(m)), Cat({Packed(m.m_DepJointAddInfo), Packed(m.m_DepInfo)}));
    // Each reader takes what its packer wrote.
    for (char selector : {'A', 'D'}) {
        for (bool inPlace : {false, true}) {
            m.SetAddnlInfoAvalorMFInfoAvail(selector);
            const Bytes b = inPlace ? PackedInPlace(m) : Packed(m);
            // Selector 'A' is above Pack's limit, so that combination has nothing to read and is
            // skipped; the other three are checked.
            if (b.empty()) {
                continue;
            }
            pf::TOrderAddReq back;
            int at = 0;
            ASSERT_GT(inPlace ? back.UnpackInPlace(b, &at) : back.Unpack(b, &at), 0);
            EXPECT_EQ(back.m_DepInfo.GetDPID(), "IN300001") << selector << inPlace;
            EXPECT_EQ(back.m_DepJointAddInfo.GetApplicantName2(), "JOINT");
        }
    }
    // Read legs join those held.
    pf::TOrderAddReq two = PlainFundOrder();
    two.AddLeg({});
    two.AddLeg({});
    two.SetNoOfOrderLegs(2);
    pf::TOrderAddReq one;
    one.AddLeg({});
    int at = 0;
    ASSERT_GT(one.Unpack(Packed(two), &at), 0);
    // The leg already held plus the two read make 3. A message object that is reused for reading
    // therefore keeps its earlier legs.
    EXPECT_EQ(one.LegCount(), 3u);
}

// Checks that a failed read changes nothing: the result is -1, the offset stays 0 and fields set
// earlier keep their values.
TEST(FundOrderMessage, ShortOrCorruptBodiesReadNothing) {
    pf::TOrderAddReq m = PlainFundOrder();
    m.SetNomineFlag('Y');
    m.SetAddnlInfoAvalorMFInfoAvail('G');
    m.SetClientID("KEEP");
    const Bytes b = PackedInPlace(m);
    // The whole order is 292 + 419 + 318 + 252 + 639 = 1920 bytes. The cuts fall at nothing,
    // inside the fixed head, at 960 and one byte before the end.
    for (size_t cut : {size_t{0}, size_t{1}, size_t{151}, b.size() / 2, b.size() - 1}) {
        pf::TOrderAddReq back;
        back.SetClientID("BEFORE");
        int at = 0;
        EXPECT_EQ(back.UnpackInPlace(Bytes(b.begin(), b.begin() + cut), &at), -1) << cut;
        EXPECT_EQ(at, 0);
        EXPECT_EQ(back.GetClientID(), "BEFORE");
    }
    Bytes counted = Packed(PlainFundOrder());
    // At least 127 legs of 12 bytes would need 1524 bytes or more, and the body has 292. The read
    // must fail without adding a single leg.
    counted[104] = 0x7F;  // a leg count far past the body
    pf::TOrderAddReq back;
    int at = 0;
    EXPECT_EQ(back.Unpack(counted, &at), -1);
    EXPECT_EQ(back.LegCount(), 0u);
}

// The smallest IPO order used here: payment mode 1 brings no transfer record and side 0 no plan,
// so it packs to 232 bytes.
pf::TIPOOrderAddReq PlainIpoOrder() {
    pf::TIPOOrderAddReq m;
    m.SetExDestination(0);
    m.SetSide(0);
    m.SetBidTypeorDividentReinvestFlag(1);
    m.SetPaymentMode(1);
    m.SetClientAppType(1);
    return m;
}

TEST(IpoOrderMessage, LayoutSelectorsAndCodes) {
    pf::TIPOOrderAddReq m = PlainIpoOrder();
    m.SetNationality("INDIAN");
    m.SetAppNo(1);
    // The name field keeps 25 characters, so five of the 30 are dropped without an error.
    m.SetClientName(std::string(30, 'n'));
    Bytes b = Packed(m);
    ASSERT_EQ(b.size(), 232u);
    EXPECT_EQ(std::string(b.begin() + 13, b.begin() + 38), std::string(25, 'n'));
    EXPECT_EQ(Bytes(b.begin() + 74, b.begin() + 82), Hex("0000000000000001"));
    EXPECT_EQ(std::string(b.begin() + 162, b.begin() + 164), "GU");
    pf::TIPOOrderAddReq back;
    // Given another value beforehand to show that nationality is not on the wire: the read leaves
    // "OTHER" in place, and packing the result still gives the same bytes.
    back.SetNationality("OTHER");
    int at = 0;
    ASSERT_EQ(back.Unpack(b, &at), 232);
    EXPECT_EQ(back.GetNationality(), "OTHER");
    EXPECT_EQ(back.m_ClientAppType, 1);
    EXPECT_EQ(Packed(back), b);
    // Unknown codes are accepted and mapped: this pair reads as client application type 2, and the
    // unknown exchange text set next reads as 7.
    b[162] = 'X';
    b[163] = 'Y';
    std::copy_n("XYZ", 3, b.begin() + 66);
    at = 0;
    ASSERT_EQ(back.Unpack(b, &at), 232);
    EXPECT_EQ(back.m_ClientAppType, 2);
    EXPECT_EQ(back.m_ExDestination, 7);

    m.m_DepInfo.SetDPID("DP");
    m.m_DepJointAddInfo.SetApplicantName2("J2");
    m.SetAddnlInfoAvalorMFInfoAvail('A');
    const Bytes records =
        Cat({Packed(m.m_DepInfo), Packed(m.m_DepJointAddInfo), Packed(m.m_AdditionInfo)});
    // The records sit between the first 165 and the last 67 bytes, which together are the plain
    // 232. At 232 + 732 = 964 bytes the order still fits Pack, so both packers are compared.
    for (const Bytes& p : {Packed(m), PackedInPlace(m)}) {
        ASSERT_EQ(p.size(), 232 + records.size());
        EXPECT_EQ(Bytes(p.begin() + 165, p.end() - 67), records);
    }
    // Clears the selector so that the next sizes show the side's effect alone: side 12 adds the
    // 60-byte plan, side 10 does not.
    m.SetAddnlInfoAvalorMFInfoAvail(0);
    m.SetSide(12);
    EXPECT_EQ(Packed(m).size(), 292u);
    m.SetSide(10);
    EXPECT_EQ(Packed(m).size(), 232u);
    // An index below or beyond the legs held gives null, so a caller has to test the pointer
    // before using it.
    EXPECT_EQ(m.GetLeg(-1), nullptr);
    EXPECT_EQ(m.GetLeg(0), nullptr);
    // Selector 'A' with an online transfer does not fit Pack, PackInPlace takes it.
    m.SetAddnlInfoAvalorMFInfoAvail('A');
    m.SetPaymentMode(0);
    m.SetSide(0);
    for (int i = 0; i < 50; ++i) {
        m.AddLeg({});
    }
    m.SetNoOfOrderLegs(50);
    EXPECT_TRUE(Packed(m).empty());
    // 732 is 144 + 252 + 336 for the three records of 'A', 140 the online transfer and 600 the
    // fifty legs: 1704 bytes in all.
    EXPECT_EQ(PackedInPlace(m).size(), 232 + 732 + 140 + 600u);
}

// Covers the smallest exchange: a request of 51 bytes and a page whose lists are all empty.
TEST(InvestorDetails, RequestAndEmptyPage) {
    pf::TInvestorDetailReq q;
    q.SetUserCode("INV0001");
    // A single blank is a value of its own and is sent as 0x20 followed by zeros, not as an empty
    // field.
    q.SetDpNo(" ");
    q.SetBankId(" ");
    q.SetMFIPOFlag('M');
    const Bytes b = Packed(q);
    ASSERT_EQ(b.size(), 51u);
    EXPECT_EQ(Bytes(b.begin() + 12, b.begin() + 20), Hex("2000000000000000"));
    EXPECT_EQ(b[20], ' ');
    EXPECT_EQ(b[50], 'M');
    // The dump lists three fields and omits the final flag, although that flag is on the wire.
    EXPECT_EQ(DumpOf(q),
              " Dump of InvestorDetailReq--> \n m_UserCode-INV0001\n m_DpNo- \n m_BankId- \n");

    // With all counts zero the page is just its 1055 fixed bytes, and the end flag is the last of
    // them.
    Bytes page(1055, 0);
    page[1054] = 'Y';
    pf::TInvestorDetailResp r;
    int at = 0;
    EXPECT_EQ(r.Unpack(page, &at), 1055);
    EXPECT_EQ(r.GetDPInformation(0), nullptr);
    EXPECT_EQ(r.m_EndOfFlag, 'Y');
}

// Fills each list of the page to check the total size and the reading back, then damages the bytes
// to check that counts taken from the wire can't lead past the end.
TEST(InvestorDetails, PagesWithListsAndNomineeAreBounded) {
    pf::TInvestorDetailResp r;
    r.SetUserCode("INV0002");
    // The counts are set by hand and have to match the records added below.
    r.SetInvJointDetailCount(1);
    r.SetInvDpInfoCount(2);
    r.SetInvBankDetailsCount(1);
    pf::TInvJointDetail j;
    j.SetJointApplicantName("JOINT");
    r.AddInvJointDetail(j);
    pf::TDPInformation dp;
    // A name made of blanks has to come back at its full length, which shows that reading does not
    // trim.
    dp.SetInvSecAccHoldName(std::string(70, ' '));
    r.AddDPInformation(dp);
    dp.SetDpNo("IN300002");
    r.AddDPInformation(dp);
    pf::TInvBankDetails bank;
    bank.SetInvBankID("BANK1");
    r.AddInvBankDetails(bank);
    pf::TInvNomineDtls n;
    n.SetNomineName("NOMINEE");
    // This flag adds the 462-byte guardian section to the 484 bytes of the nominee, which gives
    // the 946 in the expected size.
    n.SetNomGuardiAvilFlag('Y');
    r.SetNomineeDetails(n);
    r.SetNomiAvilFlag('Y');
    r.SetEndOfFlag('N');
    const Bytes b = Packed(r);
    // The total is 3642 bytes, so Pack's 1024-byte limit on orders does not hold for these pages.
    ASSERT_EQ(b.size(), 1055 + 44 + 2 * 671 + 946 + 255u);
    pf::TInvestorDetailResp back;
    int at = 0;
    ASSERT_EQ(back.Unpack(b, &at), static_cast<int>(b.size()));
    ASSERT_NE(back.GetDPInformation(1), nullptr);
    EXPECT_EQ(back.GetDPInformation(1)->GetDpNo(), "IN300002");
    EXPECT_EQ(back.GetDPInformation(0)->GetInvSecAccHoldName(), std::string(70, ' '));
    EXPECT_EQ(back.GetInvBankDetails(0)->GetInvBankID(), "BANK1");
    pf::TInvNomineDtls nb;
    back.GetNomineeDetails(nb);
    EXPECT_EQ(nb.GetNomineName(), "NOMINEE");

    // Counts past the bytes fail and leave the page as it was; a count of 0 or less reads none.
    for (size_t cut : {size_t{1012}, size_t{1100}, b.size() - 1}) {
        pf::TInvestorDetailResp t;
        int off = 0;
        EXPECT_EQ(t.Unpack(Bytes(b.begin(), b.begin() + cut), &off), -1) << cut;
        EXPECT_EQ(t.GetInvJointDetail(0), nullptr);
    }
    Bytes negative(1055, 0);
    negative[1005] = 0xFF;  // the DP count -1
    negative[1006] = 0xFF;
    pf::TInvestorDetailResp t;
    int off = 0;
    // A count of -1 is taken as an empty list, so the page reads as 1055 bytes.
    EXPECT_EQ(t.Unpack(negative, &off), 1055);
    // A lower-case flag carries no nominee: the bank count follows at once.
    Bytes lower(1055, 0);
    lower[1013] = 'y';
    off = 0;
    EXPECT_EQ(t.Unpack(lower, &off), 1055);
}

// Checks the answers coming back: a response with legs and a scheme name, the notifications and
// the error record, each with its own code tables.
TEST(FundAnswers, OrderResponseLegsExchangeAndCodes) {
    pf::TOrderAddResp m;
    m.SetExDestination(0);
    m.SetSide(16);
    m.SetStatus(6);
    pf::TRespLegRecord leg;
    leg.SetExchangeRefNo("EX1");
    leg.SetIPOOrdStatus(0);
    leg.SetIPOOrdSubStatus(0);
    m.AddLeg(leg);
    m.AddLeg(leg);
    m.SetNoOfOrderLegs(2);
    // Assign sets the text together with its length, so the name adds its five bytes without a
    // separate length call.
    m.m_SchemeName.Assign("ISSUE");
    const Bytes b = Packed(m);
    // 226 fixed bytes, 5 for the name and two legs of 40 make 311.
    ASSERT_EQ(b.size(), 226 + 5 + 80u);
    EXPECT_EQ(Bytes(b.begin() + 63, b.begin() + 67), Hex("4E534500"));
    pf::TOrderAddResp back;
    int at = 0;
    ASSERT_EQ(back.Unpack(b, &at), static_cast<int>(b.size()));
    EXPECT_EQ(back.LegCount(), 2u);
    EXPECT_EQ(back.m_Side, 16);
    EXPECT_EQ(back.m_Status, 6);
    at = 0;
    // The same object held two legs a moment ago. Reading a response replaces them, unlike reading
    // an order request, which adds to the legs held.
    ASSERT_EQ(back.Unpack(Packed(pf::TOrderAddResp{}), &at), 226);
    EXPECT_EQ(back.LegCount(), 0u);
    EXPECT_EQ(back.LegAt(0), nullptr);
    Bytes exchange = Packed(pf::TOrderAddResp{});
    // An exchange text outside the table does not fail the read; it gives 7.
    std::copy_n("VEY", 3, exchange.begin() + 63);
    at = 0;
    ASSERT_EQ(back.Unpack(exchange, &at), 226);
    EXPECT_EQ(back.m_ExDestination, 7);

    pf::TMfNotifyResp note;
    Bytes n = Packed(note);
    // '1', '2' and '3' read as 0, 1 and 2. The unlisted '9' also gives 2, so a status of 2 does
    // not prove that '3' was sent.
    for (auto [c, status] : {std::pair{'1', 0}, {'2', 1}, {'3', 2}, {'9', 2}}) {
        n[95] = static_cast<uint8_t>(c);
        at = 0;
        ASSERT_EQ(note.Unpack(n, &at), 124);
        EXPECT_EQ(note.m_Status, status) << c;
    }
    // One notification dumps its heading alone and the other nothing, so neither shows its fields
    // in a log.
    EXPECT_EQ(DumpOf(note), " Dump of MfNotifyReq--> \n");
    EXPECT_EQ(DumpOf(pf::TIpoNotifyReq{}), "");

    pf::TMFErrorCode err;
    err.SetErrorCode(628);
    err.SetCIFCode(9);
    err.SetSide(0);
    err.SetRejectRemarks("a,b:c");
    const Bytes e = Packed(err);
    // 628 is 0x0274 in four bytes; CIF code 9 goes out as the letters "MF" and a zero, and side 0
    // as the character '1'.
    EXPECT_EQ(Bytes(e.begin(), e.begin() + 8), Hex("00000274 4D460031"));
    // The dump gives the numbers and not the wire letters, and leaves the remark's comma and colon
    // as they are. The error code itself is not listed.
    EXPECT_EQ(DumpOf(err),
              " Dump of MFErrorCode--> \n m_CIFCode 9\n m_Side 0\n m_RejectRemarks-a,b:c\n");
}

// Shows that one reader carries a value over from call to call, so the result for a missing name
// depends on what was read before.
TEST(FundRegistry, ReaderKeepsTheLastValueItRead) {
    const pelk::testing::TempRoot root;
    constexpr const char* kKey = "SOFTWARE\\Pelk\\Kvo";
    // Both values are removed first, so the first read finds nothing and has no earlier value to
    // fall back on.
    platform::DeleteRegistryValue(platform::Hive::LocalMachine, kKey, "Sender_SubID");
    platform::DeleteRegistryValue(platform::Hive::LocalMachine, kKey, "Sender_Location_ID");
    // The same reader serves both names on purpose: asking for the missing location right after
    // the sub id returns "SUB01", while the very first read returned an empty text.
    pc::TRegistryReader reader;
    EXPECT_EQ(reader.GetSenderSubID(), "");
    ASSERT_TRUE(
        platform::WriteRegistryText(platform::Hive::LocalMachine, kKey, "Sender_SubID", "SUB01"));
    EXPECT_EQ(reader.GetSenderSubID(), "SUB01");
    EXPECT_EQ(reader.GetSenderLocationID(), "SUB01");  // missing: the last value read
}

}  // namespace
