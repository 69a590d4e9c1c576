// The rooms of the request records' texts: each matches the server field it goes into, every
// text of a record is listed, and a value one character too long is refused by its topic with
// the field named while one that fills the field goes through.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "pelk/common/equity_orders.h"
#include "pelk/common/exercise_messages.h"
#include "pelk/common/req_header.h"
#include "pelk/records/text_room.h"

namespace pelk::records {
namespace {

// Deduces the array's size from the reference and takes off one for the terminator, so char[13]
// gives 12. A pointer would not compile here, which keeps a wrong size from slipping in.
template <size_t N>
constexpr size_t Width(const char (&)[N]) {
    return N - 1;
}

// Finds a text's room by its member pointer. A field that is not in the table gives 0, which
// cannot equal the width of a server field with room for text, so a forgotten entry fails the
// comparison.
template <typename Rec, size_t N>
constexpr size_t RoomOf(const std::array<TextRoom<Rec>, N>& rooms, char16_t* Rec::*field) {
    for (const auto& t : rooms) {
        if (t.field == field) {
            return t.room;
        }
    }
    return 0;
}

// These objects serve only for the sizes of their arrays; their contents are not looked at.
const common::EquityOrderFields kOrder{};
const common::ReqHeaderFields kHeader{};
const common::ExerciseFields kExercise{};

TEST(TextRoom, TheRoomsAreTheWidthsOfTheServerFields) {
    // The order and the request header both carry the client, so one room can suit both only while
    // their widths agree.
    const size_t client = Width(kOrder.m_ClientID);
    EXPECT_EQ(client, Width(kHeader.m_ClientID)) << "the request header carries the client too";
    EXPECT_EQ(RoomOf(kOrderAddRoom, &OrderAddRec::InvestorId), client);
    EXPECT_EQ(RoomOf(kOrderAddRoom, &OrderAddRec::SettlorOrClass), Width(kOrder.m_Settid));
    EXPECT_EQ(RoomOf(kOrderAddRoom, &OrderAddRec::ShortSellRef), Width(kOrder.m_Referenceid));
    EXPECT_EQ(RoomOf(kOrderModifyRoom, &OrderModifyRec::OrderRef), Width(kOrder.m_PelkOrderID));
    EXPECT_EQ(RoomOf(kOrderModifyRoom, &OrderModifyRec::ReferenceId), Width(kOrder.m_Referenceid));
    EXPECT_EQ(RoomOf(kOrderModifyRoom, &OrderModifyRec::InvestorId), client);
    EXPECT_EQ(RoomOf(kOrderCancelRoom, &OrderCancelRec::OrderRefNo), Width(kOrder.m_PelkOrderID));
    EXPECT_EQ(RoomOf(kBulkDeleteRoom, &BulkDeleteRec::InvestorID), Width(kOrder.m_InvestorID));
    EXPECT_EQ(RoomOf(kDerivBulkDeleteRoom, &DerivBulkDeleteRec::DealerID),
              Width(kOrder.m_DealerID));
    EXPECT_EQ(RoomOf(kDerivBulkDeleteRoom, &DerivBulkDeleteRec::SymbolText),
              Width(kOrder.m_Symbol));
    EXPECT_EQ(RoomOf(kExerciseRoom, &ExerciseRequestRec::ClientOrderRef),
              Width(kExercise.m_ClOrdID));
    EXPECT_EQ(RoomOf(kExerciseRoom, &ExerciseRequestRec::OrderId), Width(kExercise.m_OrderID));
    EXPECT_EQ(RoomOf(kExerciseRoom, &ExerciseRequestRec::ClientId), Width(kExercise.m_ClientID));
}

// Every text of a record is in its table: the references are the record's last fields.
template <typename Rec, size_t N>
void ExpectAllTexts(const std::array<TextRoom<Rec>, N>&, size_t firstText) {
    // Counts the pointers from the first text to the end of the record and compares that with the
    // table's length. With 8-byte pointers, a record of 64 bytes whose texts start at 40 needs
    // three entries. It compares the number only, not which fields are listed.
    EXPECT_EQ(N, (sizeof(Rec) - firstText) / sizeof(char16_t*));
}

// Each offset has to name the first text of its record. A text placed in front of it, or a plain
// number placed behind it, makes the count wrong, so a change of layout must be followed here.
TEST(TextRoom, EveryTextOfEveryRequestRecordIsListed) {
    ExpectAllTexts(kOrderAddRoom, offsetof(OrderAddRec, InvestorId));
    ExpectAllTexts(kOrderModifyRoom, offsetof(OrderModifyRec, OrderTimestamp));
    ExpectAllTexts(kOrderCancelRoom, offsetof(OrderCancelRec, InvestorID));
    ExpectAllTexts(kInvestorOrderRoom, offsetof(InvestorOrderRec, rec_OrderTime));
    ExpectAllTexts(kConvertDeliveryRoom, offsetof(ConvertDeliveryRec, SymbolText));
    ExpectAllTexts(kBulkDeleteRoom, offsetof(BulkDeleteRec, InvestorID));
    ExpectAllTexts(kDerivBulkDeleteRoom, offsetof(DerivBulkDeleteRec, InvestorID));
    ExpectAllTexts(kExerciseRoom, offsetof(ExerciseRequestRec, ClientOrderRef));
}

// Each text of the record on each of its topics: the room filled passes, one more is refused
// with the field named; a text without a room of its own takes any length.
template <typename Rec, size_t N>
void ExpectRefusals(std::initializer_list<const char*> topics,
                    const std::array<TextRoom<Rec>, N>& rooms) {
    for (const char* topic : topics) {
        for (const TextRoom<Rec>& t : rooms) {
            SCOPED_TRACE(std::string(topic) + " " + std::string(t.name));
            // A room of 0 means the table sets no limit for that text; 200 is then just a long
            // length to try.
            const size_t room = t.room != 0 ? t.room : 200;
            std::u16string fits(room, u'A');
            std::u16string over(room + 1, u'A');
            // A fresh record each time leaves all other texts null, so the answer can only concern
            // the one being set. Null texts are passed over.
            Rec r{};
            r.*(t.field) = fits.data();
            // The boundary itself: a value of exactly the room's length is accepted.
            EXPECT_FALSE(RequestTooLong(topic, &r, sizeof r).has_value());
            r.*(t.field) = over.data();
            const auto got = RequestTooLong(topic, &r, sizeof r);
            if (t.room == 0) {
                EXPECT_FALSE(got.has_value());
                continue;
            }
            // Ends this helper call before the empty result would be read; the test then carries
            // on with its next table.
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(got->name, t.name);
            EXPECT_EQ(got->length, room + 1);
            // The message repeats the whole refused value. For a text named "PAN" with room 3 it
            // would read "PAN holds 3 characters; AAAA has 4."
            EXPECT_EQ(TooLongText(*got), std::string(t.name) + " holds " + std::to_string(room) +
                                             " characters; " + std::string(room + 1, 'A') +
                                             " has " + std::to_string(room + 1) + ".");
        }
    }
}

// Topics in one list share a record layout and a table. Each is still tried, since RequestTooLong
// picks the table by topic and a topic it does not know would let long values through.
TEST(TextRoom, AValueLongerThanItsFieldIsRefusedOnEveryTopicWithTheFieldNamed) {
    ExpectRefusals({"EQORADRQ", "DRORADRQ", "PMORADRQ"}, kOrderAddRoom);
    ExpectRefusals({"EQORMORQ", "DRORMORQ", "PMORMORQ"}, kOrderModifyRoom);
    ExpectRefusals({"EQORCARQ", "DRORCARQ", "PMORCARQ"}, kOrderCancelRoom);
    ExpectRefusals({"EQORMOINVRQ", "DRINVORMORQ", "DRSPINVORMORQ"}, kInvestorOrderRoom);
    ExpectRefusals({"CONVDELV"}, kConvertDeliveryRoom);
    ExpectRefusals({"BULKDLRQ"}, kBulkDeleteRoom);
    ExpectRefusals({"DRBULKDLRQ"}, kDerivBulkDeleteRoom);
    ExpectRefusals({"EXORDERRQ"}, kExerciseRoom);
    ExpectRefusals({"MFCKREQ", "IPMFORMQ"}, kFundOrderRoom);
}

// One record layout serves both topics, so the topic alone decides the widths: 21 characters of
// address pass as "MFCKREQ" and are refused as "IPOORDENQ", where the room is 20.
TEST(TextRoom, AnIpoApplicationHasNarrowerAddressesAndTheFundWidthsOtherwise) {
    std::u16string address(21, u'A');
    std::u16string pan(21, u'P');
    FundOrderEntryRec r{};
    r.Address2 = address.data();
    EXPECT_FALSE(RequestTooLong("MFCKREQ", &r, sizeof r).has_value());
    const auto ipo = RequestTooLong("IPOORDENQ", &r, sizeof r);
    ASSERT_TRUE(ipo.has_value());
    EXPECT_EQ(ipo->name, "Address 2");
    EXPECT_EQ(ipo->room, 20u);
    // The long address is cleared first, otherwise it could be the text reported instead of the
    // PAN.
    r.Address2 = nullptr;
    r.Pan = pan.data();
    ASSERT_TRUE(RequestTooLong("IPOORDENQ", &r, sizeof r).has_value());
    EXPECT_EQ(RequestTooLong("IPOORDENQ", &r, sizeof r)->name, "PAN");
}

TEST(TextRoom, OtherTopicsAndShortRecordsAreLeftToTheirReceivers) {
    std::u16string id(30, u'I');
    OrderAddRec r{};
    r.InvestorId = id.data();
    // Shows that the value really is too long, so the three acceptances below come from the topic,
    // the size and the null pointer and not from the text.
    EXPECT_TRUE(RequestTooLong("EQORADRQ", &r, sizeof r).has_value());
    EXPECT_FALSE(RequestTooLong("UINAMERQ", &r, sizeof r).has_value());
    // One byte short of the record is enough to leave it unexamined; its last text pointer would
    // not be complete.
    EXPECT_FALSE(RequestTooLong("EQORADRQ", &r, sizeof r - 1).has_value());
    EXPECT_FALSE(RequestTooLong("EQORADRQ", nullptr, sizeof r).has_value());
}

}  // namespace
}  // namespace pelk::records
