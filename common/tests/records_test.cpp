// The in-process records: their x86-64 sizes (the field kinds in their declared order), the
// aliases, a round trip through the real bus with every field filled, and the receivers' length
// checks.
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "pelk/common/testing/bus_recorder.h"
#include "pelk/platform/bstr.h"
#include "pelk/records/broadcast.h"
#include "pelk/records/caches.h"
#include "pelk/records/funds.h"
#include "pelk/records/instruments.h"
#include "pelk/records/intake.h"
#include "pelk/records/link.h"
#include "pelk/records/logon.h"
#include "pelk/records/orders.h"
#include "pelk/records/queries.h"
#include "pelk/testsupport/log_capture.h"

namespace pelk::records {
namespace {

// Sizes on x86-64: 32-bit fields in order, references of 8 bytes at 8-aligned offsets.
static_assert(sizeof(UserMessageRec) == 16);
// The answers for the main program: the integers keep the writers' offsets, the references start
// at the next 8-aligned one.
static_assert(offsetof(OrderLookupRecord, PriceProtection) == 76);
// These checks run at compile time: a member added, removed or moved ahead of a checked one stops
// the build instead of shifting data between a sender and a receiver.
static_assert(offsetof(OrderLookupRecord, OrderRef) == 96);
// Written as a sum to show the thirteen 8-byte slots between offset 88 and ContractId, which is at
// 192.
static_assert(offsetof(SpreadOrderLookupRecord, ContractId) == 88 + 13 * 8);
static_assert(offsetof(ExecutionRowRec, TradeValue) == 48);
static_assert(offsetof(HistoryEventRec, Text84) == 88);
static_assert(offsetof(DerivPositionRec, Segment) == 56);
static_assert(offsetof(ConsolidatedRowRec, InstrumentType) == 24);
static_assert(offsetof(IndexRowRec, IndexId) == 96);
static_assert(offsetof(ContractDetailsReplyRec, ExchangeId) == 64);
static_assert(offsetof(InstrumentInfoReplyRec, SecurityName) == 152);
static_assert(offsetof(StockViewRec, MarketValue) == 88);
static_assert(offsetof(IPOBookRowRec, Text32) == 32);
static_assert(offsetof(IPODetailRec, ClientName) == 8);
static_assert(offsetof(IPODetailRec, Int84) == 168);
static_assert(offsetof(HoldingRowRec, SchemeName) == 16);
static_assert(offsetof(HoldingTxnRec, TxnType) == 8);
static_assert(offsetof(IpoOrderStatusRec, Text20) == 24);
// Two names for one type, so a sender using one and a receiver using the other cannot drift apart
// in layout.
static_assert(std::is_same_v<InvestorInfoRec, InvestorDetailRec>);
static_assert(offsetof(FundOrderEntryRec, PlanPayMode) == 96);
static_assert(offsetof(FundOrderEntryRec, Series) == 104);
// 101 slots of 8 bytes lie between the start of Series at 104 and this flag, which puts it at 912.
// A change in their number moves the flag and fails here.
static_assert(offsetof(FundOrderEntryRec, AllUnitsFlag) == 104 + 101 * 8);
static_assert(offsetof(InvestorDetailQueryRec, QueryKind) == 32);
static_assert(std::is_same_v<IPOOrderRec, FundOrderEntryRec>);
static_assert(std::is_same_v<MFOrderRec, FundOrderEntryRec>);
static_assert(std::is_same_v<QueriedOrderRec, OrderLookupRecord>);
// A size check alone misses two members of equal width that change places, or a new 32-bit member
// that falls into padding. Records with mixed or long layouts therefore have offset checks as
// well.
static_assert(sizeof(RequestStatusRec) == 32);
static_assert(sizeof(LogonResultRec) == 72);
static_assert(sizeof(LogonRequestRec) == 24);
static_assert(sizeof(ChangePasswordRec) == 24);
static_assert(sizeof(LogOffRequestRec) == 8);
static_assert(sizeof(FileUpdatedRec) == 16);
static_assert(sizeof(SysInfoEntryRec) == 56);
static_assert(offsetof(SysInfoEntryRec, EightByteValue) == 32);
static_assert(sizeof(MarginGroupRec) == 24);
static_assert(sizeof(NameQueryRec) == 24);
static_assert(sizeof(NameResultRec) == 24);
static_assert(sizeof(UserStatusRec) == 16);
static_assert(sizeof(MWInfoRequestRec) == 16);
static_assert(sizeof(TickerFilterRec) == 16);
static_assert(sizeof(OptionChainRequestRec) == 16);
static_assert(sizeof(DepthRequestRec) == 24);
static_assert(sizeof(PriceGraphSnapRec) == 24);
static_assert(sizeof(GraphRequestRec) == 8);
static_assert(sizeof(PriceQueryRec) == 72);
static_assert(offsetof(PriceQueryRec, InstrumentList) == 24);
static_assert(offsetof(PriceQueryRec, UniqueUserId) == 48);
static_assert(offsetof(PriceQueryRec, RefreshMode) == 64);
// Remove takes the last four bytes, 68 to 71, so the record of 72 bytes ends without padding.
// Another 32-bit member after it would raise the size to 80.
static_assert(offsetof(PriceQueryRec, Remove) == 68);
static_assert(sizeof(PriceUpdateRec) == 416);
// The five offsets pin the blocks of the record one after another. LevelQty has 60 bytes before
// LevelPrice, and LevelPrice 40 before LastTradedPrice, so a changed array length shows at the
// next offset.
static_assert(offsetof(PriceUpdateRec, LevelQty) == 84);
static_assert(offsetof(PriceUpdateRec, LevelPrice) == 144);
static_assert(offsetof(PriceUpdateRec, LastTradedPrice) == 184);
static_assert(offsetof(PriceUpdateRec, LevelOrders) == 268);
static_assert(offsetof(PriceUpdateRec, BuyAvgPrice) == 320);
static_assert(sizeof(DepthUpdateRec) == 264);
static_assert(offsetof(DepthUpdateRec, st_NoOfTrades) == 208);
static_assert(sizeof(IpoQuoteRec) == 88);
static_assert(sizeof(TickerRec) == 32);
static_assert(sizeof(OptionChainRec) == 144);
static_assert(offsetof(OptionChainRec, st_UndlKind) == 84);
static_assert(sizeof(NewsRec) == 48);
static_assert(sizeof(MarketStatusRec) == 48);
static_assert(sizeof(BoardStatsRec) == 24);
static_assert(sizeof(MarketStatsRec) == 32);
static_assert(sizeof(OrderAddRec) == 96);
// The sixteenth 32-bit field ends at 64, and four references of 8 bytes complete the 96. The bus
// test below relies on this when it fills sixteen integers in a row.
static_assert(offsetof(OrderAddRec, ValidityDate) == 60);
static_assert(sizeof(OrderModifyRec) == 120);
static_assert(offsetof(OrderModifyRec, ValidityDate) == 72);
static_assert(sizeof(OrderCancelRec) == 40);
static_assert(sizeof(ConvertDeliveryRec) == 48);
static_assert(sizeof(BulkDeleteRec) == 40);
static_assert(sizeof(TradeBackupRec) == 16);
static_assert(sizeof(BoardSnapshotFilterRec) == 48);
static_assert(sizeof(OddLotRowRec) == 64);
static_assert(sizeof(SnapshotFilterRec) == 40);
static_assert(sizeof(TradeFilterRec) == 32);
static_assert(sizeof(TradeRowRec) == 176);
static_assert(offsetof(TradeRowRec, BrokerType) == 64);
static_assert(sizeof(CTODRowRec) == 88);
static_assert(sizeof(MarkToMarketRec) == 48);
static_assert(sizeof(SpreadOrderRowRec) == 184);
// The last 8 bytes of the 184, so nothing follows this member.
static_assert(offsetof(SpreadOrderRowRec, Reserved132) == 176);
static_assert(sizeof(InvestorOrderRec) == 168);
static_assert(offsetof(InvestorOrderRec, rec_InstrumentType) == 4);
static_assert(offsetof(InvestorOrderRec, rec_OrderDate) == 96);
static_assert(sizeof(OrderRowRec) == 168);
static_assert(offsetof(OrderRowRec, BrokerType) == 92);
static_assert(sizeof(PositionFilterRec) == 32);
static_assert(sizeof(PositionRowRec) == 152);
static_assert(sizeof(CarryPositionRowRec) == 128);

// One struct under several names.
static_assert(std::is_same_v<OrderMessageRec, UserMessageRec>);
// A logoff notice has the layout of the logon answer, so its receivers apply the same minimum
// length of 72 bytes.
static_assert(std::is_same_v<LogoffNoticeRec, LogonResultRec>);
static_assert(std::is_same_v<DepthRec, DepthUpdateRec>);
static_assert(std::is_same_v<MarketPhaseRec, MarketStatusRec>);
static_assert(std::is_same_v<BoardSummaryRec, BoardStatsRec>);
static_assert(std::is_same_v<MarketSummaryRec, MarketStatsRec>);
static_assert(std::is_same_v<BoardOrderRowRec, OddLotRowRec>);
static_assert(std::is_same_v<BoardOrderFilterRec, BoardSnapshotFilterRec>);
static_assert(std::is_same_v<InvestorNameRequestRec, NameQueryRec>);
static_assert(std::is_same_v<ConvertRequestRec, ConvertDeliveryRec>);
static_assert(std::is_same_v<IpoDepthRec, IpoQuoteRec>);
static_assert(std::is_same_v<TickRec, TickerRec>);
static_assert(std::is_same_v<TickRequestRec, TickerFilterRec>);
static_assert(std::is_same_v<PriceWatchRequestRec, PriceQueryRec>);
static_assert(std::is_same_v<BoardRecoveryRec, RecoveryRequestRec>);
static_assert(std::is_same_v<BoardFilterRemoveRec, BoardRemovalRec>);
static_assert(std::is_same_v<MTMPriceRec, MarkToMarketRec>);

// A null reference becomes an empty string, so a missing text fails a comparison instead of
// crashing the test. Null and empty cannot be told apart through it.
std::u16string Text(const char16_t* p) {
    return p ? std::u16string(p) : std::u16string();
}

TEST(CommonRecords, OrderAddRecThroughTheBus) {
    pelk::common::testing::BusRecorder bus;
    ASSERT_TRUE(bus.bound());
    // Recording has to start before Publish, or the publication would have no receiver.
    ASSERT_TRUE(bus.Record("EQORADRQ"));
    // The record holds the pointers from get(), not the text, so these objects must stay alive
    // while the record is in use.
    const platform::Bstr investor("INV001");
    const platform::Bstr symbol("ACME-NR");
    const platform::Bstr settlor("SET");
    const platform::Bstr shortSell("REF9");
    OrderAddRec sent{};
    // Walks the integers from Quantity to ValidityDate as an array, giving each its own number:
    // the field at offset 4 * i gets 1000 + i. PriceConfirmed at 52 is therefore 1013 and
    // ValidityDate at 60 is 1015, and a shifted field would show a neighbour's number.
    int32_t* ints = &sent.Quantity;
    for (int i = 0; i < 16; ++i) {
        ints[i] = 1000 + i;
    }
    sent.InvestorId = investor.get();
    sent.Symbol = symbol.get();
    sent.SettlorOrClass = settlor.get();
    sent.ShortSellRef = shortSell.get();
    ASSERT_EQ(bus.Publish("EQORADRQ", &sent, sizeof sent), 0);

    ASSERT_EQ(bus.Count("EQORADRQ"), 1u);
    const std::vector<uint8_t> got = bus.Received("EQORADRQ")[0];
    // RecordIn checks the length before it gives out the record, so the optional has to be tested
    // before the fields are read.
    const auto rec =
        RecordIn<OrderAddRec>(u"EQORADRQ", got.data(), static_cast<intptr_t>(got.size()));
    ASSERT_TRUE(rec.has_value());
    EXPECT_EQ(rec->Quantity, 1000);
    EXPECT_EQ(rec->PriceConfirmed, 1013);
    EXPECT_EQ(rec->ValidityDate, 1015);
    EXPECT_EQ(Text(rec->InvestorId), u"INV001");
    EXPECT_EQ(Text(rec->Symbol), u"ACME-NR");
    EXPECT_EQ(Text(rec->SettlorOrClass), u"SET");
    EXPECT_EQ(Text(rec->ShortSellRef), u"REF9");
}

TEST(CommonRecords, LogonResultRecThroughTheBus) {
    pelk::common::testing::BusRecorder bus;
    ASSERT_TRUE(bus.Record("UILOGONP"));
    // Six different letters, so two references that change places are noticed.
    const platform::Bstr texts[] = {platform::Bstr("F"), platform::Bstr("P"), platform::Bstr("R"),
                                    platform::Bstr("C"), platform::Bstr("N"), platform::Bstr("I")};
    LogonResultRec sent{};
    sent.ResultCode = 97;
    sent.LogUserStatus = 3;
    // A negative value, to show that the sign survives the trip.
    sent.PasswordExpiry = -2;
    sent.LastLogonDate = 20070125;
    sent.LastLogonTime = 93015;
    sent.ValidAttemptsLeft = 2;
    sent.FacilityMap = texts[0].get();
    sent.ProductMap = texts[1].get();
    sent.RoleMap = texts[2].get();
    sent.CtclId = texts[3].get();
    sent.ParticipantName = texts[4].get();
    sent.ParticipantId = texts[5].get();
    ASSERT_EQ(bus.Publish("UILOGONP", &sent, sizeof sent), 0);
    // at(0) throws when nothing was received, which fails the test without reading past the end of
    // an empty list.
    const std::vector<uint8_t> got = bus.Received("UILOGONP").at(0);
    const auto rec =
        RecordIn<LogonResultRec>(u"UILOGONP", got.data(), static_cast<intptr_t>(got.size()));
    ASSERT_TRUE(rec.has_value());
    EXPECT_EQ(rec->ResultCode, 97);
    EXPECT_EQ(rec->PasswordExpiry, -2);
    EXPECT_EQ(rec->ValidAttemptsLeft, 2);
    EXPECT_EQ(Text(rec->RoleMap), u"R");
    EXPECT_EQ(Text(rec->ParticipantId), u"I");
}

TEST(CommonRecords, ShortRecordsAreDroppedWithOneLine) {
    const pelk::testing::LogCapture log;
    // Eight bytes more than a NewsRec, so the call with a longer length below has real bytes
    // behind it.
    std::vector<uint8_t> bytes(sizeof(NewsRec) + 8);
    // 47 bytes against the 48 of NewsRec. The log line names the topic and both numbers.
    EXPECT_FALSE(RecordIn<NewsRec>(u"UINEWS", bytes.data(), sizeof(NewsRec) - 1).has_value());
    EXPECT_EQ(log.count(platform::LogLevel::Err, "UINEWS: short record 47 < 48"), 1u);
    // Null data is refused although the length of 100 would be enough.
    EXPECT_FALSE(RecordIn<NewsRec>(u"UINEWS", nullptr, 100).has_value());
    EXPECT_TRUE(RecordIn<NewsRec>(u"UINEWS", bytes.data(), sizeof(NewsRec)).has_value());
    EXPECT_TRUE(
        RecordIn<NewsRec>(u"UINEWS", bytes.data(), static_cast<intptr_t>(bytes.size())).has_value())
        << "a longer record is accepted";

    // A variable-length block at its minimum is read, one byte shorter is dropped, and nothing
    // past the room is ever handed out.
    std::vector<uint8_t> reply(4 + kReplyRoomSmall + 100);
    EXPECT_EQ(BlockIn(u"EQORADRP", reply.data(), kReplyRecordMinimum, kReplyRecordMinimum,
                      4 + kReplyRoomSmall)
                  .size(),
              4u);
    EXPECT_TRUE(BlockIn(u"EQORADRP", reply.data(), kReplyRecordMinimum - 1, kReplyRecordMinimum,
                        4 + kReplyRoomSmall)
                    .empty());
    // An overlong block is cut to the room, 4 + kReplyRoomSmall, and not dropped.
    EXPECT_EQ(BlockIn(u"EQORADRP", reply.data(), static_cast<intptr_t>(reply.size()),
                      kReplyRecordMinimum, 4 + kReplyRoomSmall)
                  .size(),
              4u + kReplyRoomSmall);
    // Three refused calls, three lines: the short NewsRec, the null data and the short block. The
    // accepted and the clipped calls add none.
    EXPECT_EQ(log.count(platform::LogLevel::Err), 3u);
}

TEST(CommonRecords, ByteExactRecordsCarryTheirBytesAtTheirOffsets) {
    TradeNoticeRec notice{};
    // Copies four letters without a terminator; the zeros from the initializer end the text.
    std::memcpy(notice.m_PelkOrderCode, "ORD1", 4);
    // Each byte of the two numbers is different, so their order in memory can be read off
    // directly. The quantity lies at 172 and the 64-bit timestamp at 216 to 223, lowest byte
    // first, unlike the query messages, which put the highest byte first.
    notice.m_TradeQuantity = 0x01020304;
    notice.m_Timestamp = 0x0A0B0C0D0E0F1011LL;
    std::vector<uint8_t> bytes(sizeof notice);
    std::memcpy(bytes.data(), &notice, sizeof notice);
    EXPECT_EQ(bytes[0], 'O');
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 172, bytes.begin() + 176)),
              (std::vector<uint8_t>{4, 3, 2, 1}))
        << "host order, little-endian";
    EXPECT_EQ(bytes[216], 0x11) << "the 64-bit value low half first";
    EXPECT_EQ(bytes[223], 0x0A);
}

}  // namespace
}  // namespace pelk::records
