// Golden byte vectors of the account messages: the 61-byte account-view request, the cash
// statement reply, and the three transfer requests; truncated replies fail without rows.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "pelk/common/account_messages.h"

namespace pelk::common::accounts {
namespace {

// Builds an expected message by writing fields at byte offsets into a zeroed buffer. L, S and Q
// swap the value so that a little-endian host stores it high byte first: S(34, 3) writes 00 03.
// Nothing checks bounds, so offset plus width must stay within size. The setters return an lvalue,
// so a closing .b copies the bytes before the temporary is gone.
struct Wire {
    explicit Wire(size_t size) : b(size, 0) {}
    Wire& T(size_t at, std::string_view text) {
        std::memcpy(b.data() + at, text.data(), text.size());
        return *this;
    }
    Wire& L(size_t at, int32_t v) {
        const uint32_t n = __builtin_bswap32(static_cast<uint32_t>(v));
        std::memcpy(b.data() + at, &n, 4);
        return *this;
    }
    Wire& S(size_t at, int16_t v) {
        const uint16_t n = __builtin_bswap16(static_cast<uint16_t>(v));
        std::memcpy(b.data() + at, &n, 2);
        return *this;
    }
    Wire& Q(size_t at, int64_t v) {
        const uint64_t n = __builtin_bswap64(static_cast<uint64_t>(v));
        std::memcpy(b.data() + at, &n, 8);
        return *this;
    }
    std::vector<uint8_t> b;
};

// A Pack result of 0 or less becomes an empty vector, which then fails the comparison with the
// expected bytes; without the max a negative result would ask for a huge size.
std::vector<uint8_t> Packed(const TBaseMessage& m) {
    std::vector<uint8_t> out(8192);
    const int n = m.Pack(out);
    out.resize(static_cast<size_t>(std::max(n, 0)));
    return out;
}

TEST(AccountMessages, AccountViewRequestIs61BytesAndReadsBack) {
    TInvAccountviewReq r;
    SetText(r.m_InvestorID, "INV000000012");
    r.m_AcctQueryType = kStockWithAuctions;
    r.m_ViewType = kViewDetail;
    SetText(r.m_ExchangeID, "NSE");
    r.m_LastKeyForStk = 77;
    SetText(r.m_LastINSTrdCodeKey, "INE002A01018");
    r.m_CountForStk = 3;
    SetText(r.m_CurrencyCode, "INS");
    r.m_StlType = kAllSettlements;
    r.m_LastAcctHead = kAcctHeadOpep;
    r.m_ContinueKey = 9;
    SetText(r.m_ContinueExchangeID, "BSE");
    r.m_ContinueQueryType = kNoQueryType;
    r.m_Grouptype = 2;
    // The exchange id takes four bytes, so "NSE" at 14 leaves a zero at 17 before the number at
    // 18. The 0 at 36 belongs to a field the test leaves at its default, and the last number
    // starts at 57 and ends the message at 61.
    const auto expected = Wire(61)
                              .T(0, "INV000000012")
                              .T(12, "M")
                              .T(13, "D")
                              .T(14, "NSE")
                              .L(18, 77)
                              .T(22, "INE002A01018")
                              .S(34, 3)
                              .L(36, 0)
                              .T(40, "INS")
                              .T(43, "6")
                              .T(44, "OPEP")
                              .L(48, 9)
                              .T(52, "BSE")
                              .T(56, " ")
                              .L(57, 2)
                              .b;
    EXPECT_EQ(Packed(r), expected);
    TInvAccountviewReq back;
    int offset = 0;
    ASSERT_EQ(back.Unpack(expected, &offset), 61);
    // Packing the read-back object again compares the whole wire image at once, so a field lost in
    // reading shows up here.
    EXPECT_EQ(Packed(back), expected);
    EXPECT_EQ(back.m_ContinueQueryType, kNoQueryType);
    // An unknown query type reads as the blank.
    auto odd = expected;
    odd[12] = 'Z';
    // Unpack starts at the given offset, so it goes back to 0 before the next read.
    offset = 0;
    ASSERT_EQ(back.Unpack(odd, &offset), 61);
    EXPECT_EQ(back.m_AcctQueryType, kNoQueryType);
    std::ostringstream dump;
    r.Dump(dump);
    EXPECT_EQ(dump.str().find(" Dump of InvAccountviewReq--> "), 0u);
    EXPECT_EQ(dump.str().find("m_ContinueKey"), std::string::npos);
}

// One payment of one value, one section of one line.
Wire CashWire() {
    Wire w(2 + 13 * 8 + 4 + 4 + 2 + 2 + (4 + 2 + 10) + 2 + 1 + (1 + 8 + 2 + 40));
    w.T(0, "A").T(1, "S");
    for (int i = 0; i < 13; ++i) {
        // Values run from -6 to 6, so a lost sign or an amount shifted by one place can be seen;
        // index 12 holds 6.
        w.Q(2 + 8 * static_cast<size_t>(i), i - 6);
    }
    w.L(106, 20240112).L(110, 20240115).S(114, 1).S(116, 0);
    w.T(118, "NSE").S(122, 1).T(124, "B").Q(126, 500);
    w.S(134, 1).T(136, "Y");
    w.T(137, "D").Q(138, -99).S(146, 1);
    // The 40-byte line fills 148 to 187. Its settlement type is text, and "12" followed by two
    // zero bytes reads as the number 12.
    w.T(148, "BSE").T(152, "12").L(156, 2024011).Q(160, 1).Q(168, 2).Q(176, -1).L(184, 20240117);
    return w;
}

TEST(AccountMessages, CashStatementReadsNestedListsAndPacksTheSameBytes) {
    const auto bytes = CashWire().b;
    ASSERT_EQ(bytes.size(), 188u);
    TCashSettled c;
    int offset = 0;
    ASSERT_EQ(c.Unpack(bytes, &offset), 188);
    EXPECT_EQ(c.m_AcctQueryType, kCashStatement);
    EXPECT_EQ(c.m_CashAmount[12], 6);
    ASSERT_EQ(c.PaymentToInv().size(), 1u);
    EXPECT_EQ(c.PaymentToInv()[0].Entries()[0].m_TxnType, 1);
    ASSERT_NE(c.GetSectionStatus(0), nullptr);
    EXPECT_EQ(c.GetSectionStatus(1), nullptr);
    const TExchgWiseCashStmt& line = c.GetSectionStatus(0)->Entries()[0];
    EXPECT_EQ(line.m_StlTypeForCashStmt, 12);
    EXPECT_EQ(line.m_NetPayRecv, -1);
    EXPECT_EQ(line.m_SettlDate, 20240117);
    EXPECT_EQ(Packed(c), bytes);
}

TEST(AccountMessages, ABrokenCashStatementFailsAndKeepsTheObject) {
    const auto good = CashWire().b;
    TCashSettled c;
    int offset = 0;
    ASSERT_GT(c.Unpack(good, &offset), 0);
    // Tries each length from 0 to 187, so a cut inside a number, a count or a nested list has to
    // fail. The object still holds the section from the good read, which shows that a failure
    // drops neither it nor moves offset.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        std::vector<uint8_t> shorter(good.begin(), good.begin() + static_cast<long>(cut));
        offset = 0;
        ASSERT_EQ(c.Unpack(shorter, &offset), -1) << cut;
        EXPECT_EQ(offset, 0);
        EXPECT_EQ(c.SectionStatus().size(), 1u);
    }
    // A count past the body, and a negative count read as none.
    auto big = good;
    const uint16_t many = __builtin_bswap16(300);
    // Offset 134 holds the section count: 300 sections are announced where the bytes of one
    // follow.
    std::memcpy(big.data() + 134, &many, 2);
    offset = 0;
    EXPECT_EQ(c.Unpack(big, &offset), -1);
    auto negative = good;
    const uint16_t minus = __builtin_bswap16(static_cast<uint16_t>(-2));
    std::memcpy(negative.data() + 134, &minus, 2);
    // With no sections the message ends after the flag at 136, hence 137 bytes.
    negative.resize(137);
    offset = 0;
    EXPECT_EQ(c.Unpack(negative, &offset), 137);
    EXPECT_TRUE(c.SectionStatus().empty());
    // A settlement type followed by blanks is not a number of the table.
    auto blanks = good;
    // The same "12" followed by zero bytes reads as 12; with blanks it falls to 18.
    std::memcpy(blanks.data() + 152, "12  ", 4);
    offset = 0;
    ASSERT_GT(c.Unpack(blanks, &offset), 0);
    EXPECT_EQ(c.GetSectionStatus(0)->Entries()[0].m_StlTypeForCashStmt, 18);
}

TEST(AccountMessages, TransferRequestsHaveTheirWireSizes) {
    TCashTransferReq cash;
    SetText(cash.m_ClientID, "C7");
    SetText(cash.m_CurrencyCode, "INR");
    // Some numbers go out as letter codes: transaction type 2 becomes "W" at 15, and
    // m_CashInstType 0 becomes "DD" at 159.
    cash.m_TransactionType = 2;
    SetText(cash.m_InvBankAccNo, " ");
    cash.m_ClearFlag = 'Y';
    cash.m_Amount = 250000;
    cash.m_CashInstType = 0;
    SetText(cash.m_RspMessage, "Cash Withraw Request");
    cash.m_Grouptype = 3;
    const auto cashWire = Wire(502)
                              .T(0, "C7")
                              .T(12, "INR")
                              .T(15, "W")
                              .T(16, " ")
                              .T(146, "Y")
                              .Q(151, 250000)
                              .T(159, "DD")
                              .T(299, "Cash Withraw Request")
                              .L(498, 3)
                              .b;
    EXPECT_EQ(Packed(cash), cashWire);

    TstockTransferReq stock;
    SetText(stock.m_ClientID, "C7");
    // Type 5 is sent as the text "INCRMPOA" at 12 and has to come back as 5 below.
    stock.m_TransactionType = 5;
    SetText(stock.m_InvDPAccNo, "1203320000012345");
    SetText(stock.m_DPID, "IN300126");
    SetText(stock.m_TradingCode, "INE002A01018");
    stock.m_Quantity = 150;
    stock.m_GroupNo = 1;
    // Bytes 77 to 279 stay zero, so the fields left unset must pack as zeros.
    const auto stockWire = Wire(284)
                               .T(0, "C7")
                               .T(12, "INCRMPOA")
                               .T(21, "1203320000012345")
                               .T(53, "IN300126")
                               .T(61, "INE002A01018")
                               .L(73, 150)
                               .L(280, 1)
                               .b;
    EXPECT_EQ(Packed(stock), stockWire);
    TstockTransferReq back;
    int offset = 0;
    ASSERT_EQ(back.Unpack(stockWire, &offset), 284);
    EXPECT_EQ(back.m_TransactionType, 5);

    TMrgGrpTfrReq group;
    group.m_Amount = -1;
    group.m_FromGroupNo = 1;
    group.m_ToGroupNo = 4;
    // The amount -1 is eight bytes of FF, which shows that it keeps its sign and full width.
    EXPECT_EQ(Packed(group), Wire(16).Q(0, -1).L(8, 1).L(12, 4).b);
}

TEST(AccountMessages, HoldingAndBalanceMessagesHaveTheirWireLayouts) {
    TStockQueryRequest q;
    SetText(q.m_INSCode, " ");
    q.m_Grouptype = -32767;
    EXPECT_EQ(Packed(q), Wire(16).T(0, " ").L(12, -32767).b);

    const auto cash = Wire(48).Q(0, 1).Q(8, -2).Q(40, 6).b;
    TCashQueryResponse c;
    int offset = 0;
    ASSERT_EQ(c.Unpack(cash, &offset), 48);
    EXPECT_EQ(c.m_InwardCash, -2);
    EXPECT_EQ(c.m_FreeCashAvailable, 6);

    // One account of an unknown type and one holding: 2 + 44 + 3 + 52 bytes.
    const auto page = Wire(101)
                          .S(0, 1)
                          .T(2, "IN300126")
                          .T(10, "1203320000012345")
                          .T(26, "1203320000099999")
                          .T(42, "ABCD")
                          .S(46, 1)
                          .T(48, "Y")
                          .T(49, "INE002A01018")
                          .L(61, 10)
                          .L(97, -1)
                          .b;
    TStockQueryResponse r;
    offset = 0;
    ASSERT_EQ(r.Unpack(page, &offset), 101);
    EXPECT_EQ(r.DPAccountRec()[0].m_DPAccountType, 2);
    EXPECT_EQ(r.m_RecordsMoreAvl, 'Y');
    // The holding has ten 4-byte numbers from 61 to 100; checking the first and the last catches a
    // wrong width in between.
    EXPECT_EQ(r.StocksInfoRec()[0].m_POAOPeningQty, 10);
    EXPECT_EQ(r.StocksInfoRec()[0].m_BlockForSaleBEN, -1);
    // r already holds a full page here, and each shorter one must still be refused, including a
    // cut between the account list and the holdings.
    for (size_t cut = 0; cut < page.size(); ++cut) {
        std::vector<uint8_t> shorter(page.begin(), page.begin() + static_cast<long>(cut));
        offset = 0;
        ASSERT_EQ(r.Unpack(shorter, &offset), -1) << cut;
    }
}

}  // namespace
}  // namespace pelk::common::accounts
