// Decoding and encoding rules of the code tables, one row per rule that a table shows.
#include <gtest/gtest.h>

#include <string>

#include "pelk/common/code_tables.h"

namespace pelk::common {
namespace {

// The table is held by reference, so each row decodes with the shared table itself. what is
// printed on failure, as many rows expect the same index.
struct DecodeCase {
    const char* what;
    const CodeTable& table;
    std::string_view code;
    int32_t index;
};

TEST(CommonCodeTables, Decode) {
    // What a failed lookup returns depends on the table. For kExchange it is 8, which is also the
    // index of "Vey", so the index alone does not tell the two apart. For kOrderType it is 9,
    // which encodes to no character. kStreamRequestType gives 0 for "8", though that code has a
    // row.
    const DecodeCase cases[] = {
        {"exchange NSE", kExchange, "NSE", 0},
        {"exchange Rix", kExchange, "Rix", 7},
        {"exchange Vey", kExchange, "Vey", 8},
        {"exchange unknown", kExchange, "XYZ", 8},
        {"exchange empty", kExchange, "", 8},
        {"exchange needs the whole text", kExchange, "NSEX", 8},
        {"exchange prefix NS", kExchange, "NS", 8},
        {"product 12", kProduct, "12", 4},
        {"product 1 not found", kProduct, "1", 10},
        {"product empty", kProduct, "", 10},
        {"product blank row", kProduct, " ", 6},
        {"instrument class SP never decoded", kInstrumentClass, "SP", 9},
        {"instrument class OPE", kInstrumentClass, "OPE", 5},
        {"order status N", kOrderStatus, "N", 11},
        {"order status R", kOrderStatus, "R", 13},
        {"order status Z", kOrderStatus, "Z", 11},
        {"order type M beyond the table", kOrderType, "M", 9},
        {"board blank never decoded", kBoard, " ", 6},
        {"sub-status CR first row", kCrFrBr, "CR", 0},
        {"sub-status BR first row", kCrFrBr, "BR", 2},
        {"user status NA", kInvStatus, "NA", 7},
        {"user status IA", kInvStatus, "IA", 6},
        {"user status XX", kInvStatus, "XX", 7},
        {"user status, seven rows, NA", kInvStatus7, "NA", 6},
        {"user status, seven rows, XX", kInvStatus7, "XX", 6},
        {"news priority N never decoded", kPriority, "N", 3},
        {"stream request 8 never decoded", kStreamRequestType, "8", 0},
        {"segment D beyond the table", kSegment, "D", 5},
        {"cash transaction Y beyond the table", kCashTxnType, "Y", 49},
        {"time in force Z beyond the table", kTimeInForce, "Z", 12},
        {"validity ATC", kValidity, "ATC", 6},
        {"validity unknown", kValidity, "XXX", 12},
        {"conversion status unknown", kAckStatus, "9", 7},
        {"three characters: NSEX", kExchange3, "NSEX", 0},
        {"three characters: NS", kExchange3, "NS", 8},
        {"three characters: Vey", kExchange3, "Vey", 8},
        {"rows of nine characters", kCode0123456, "34569 ", 1},
        {"rows of nine characters, other", kCode0123456, "0123", 8},
        {"unused table, last row", kUserCategory, "???", 8},
        {"unused table beyond", kMlksn, "Q", 9},
    };
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(c.table.Decode(c.code), c.index) << c.what;
    }
}

TEST(CommonCodeTables, Encode) {
    // 10 is also what kProduct decodes an unknown code to, so an unknown product encodes back to
    // an empty text.
    EXPECT_EQ(ProductToCode(10), "") << "the empty last row";
    EXPECT_EQ(ProductToCode(4), "12");
    // The trip back does not end where it began: index 10 gives "SP", but decoding "SP" gives 9.
    EXPECT_EQ(InstrumentClassToCode(10), "SP") << "encoded though never decoded";
    // "CR" stands in more than one row. Decoding finds the first, index 0, so index 5 can be
    // encoded but is not what comes back.
    EXPECT_EQ(CrFrBrToCode(5), "CR");
    EXPECT_EQ(PriorityToChar(4), 'N');
    EXPECT_EQ(StreamRequestTypeToCode(1), "8");
    EXPECT_EQ(OrderTypeToChar(9), '\0') << "a not-found index beyond the table";
    EXPECT_EQ(SegmentToChar(5), '\0');
    EXPECT_EQ(Code0123456ToCode(2), "69 ");
    // An index of -1 must be caught before the rows are reached; the check runs over several
    // tables, both for text and for a single character.
    for (const CodeTable* t : {&kExchange, &kProduct, &kOrderVerb, &kValidity, &kMarketPhase}) {
        EXPECT_EQ(t->Encode(-1), "") << "a field never set";
        EXPECT_EQ(t->EncodeChar(-1), '\0');
    }
}

TEST(CommonCodeTables, NamedLookups) {
    EXPECT_EQ(ExDestinationFromCode("Rix"), 7);
    // The lookup by three characters accepts "NSEX" as "NSE" and gives 0, where the lookup of the
    // whole text gives 8.
    EXPECT_EQ(ExDestinationFromCode3("NSEX"), 0);
    EXPECT_EQ(InvStatusFromCode7("NA"), 6);
    EXPECT_EQ(OrderVerbFromChar('D'), 3);
    EXPECT_EQ(OrderVerbFromChar('\0'), 6);
    // The same character has different indexes in the two lookups, 6 and 7, so an index must not
    // be carried from one to the other. ReqTypeToChar takes 7 for '8'.
    EXPECT_EQ(ReqTypeFromChar('8'), 6);
    EXPECT_EQ(ReqTypeAllFromChar('8'), 7);
    EXPECT_EQ(ReqTypeToChar(7), '8');
    EXPECT_EQ(OneToSevenBToChar(6), '7');
    EXPECT_EQ(SysQueryTypeFromChar('K'), 2);
    EXPECT_EQ(GlkToChar(1), 'L');
    EXPECT_EQ(BlankAcCaExFromCode(" "), 0);
    EXPECT_EQ(BlankAcCaExFromCode("QQ"), 3);
    // A value without a row takes the last index, 35, and that encodes to 36, so 22 does not
    // survive the trip there and back.
    EXPECT_EQ(NumCodeFFromValue(22), 35) << "no 22: the last index";
    EXPECT_EQ(NumCodeFFromValue(23), 22);
    EXPECT_EQ(NumCodeFToValue(35), 36);
    EXPECT_EQ(NumCodeAFromValue(9), 4);
}

TEST(CommonCodeTables, RecordMode) {
    // This needs a process in which nothing has set the mode yet. The mode is shared state, and
    // 'S' stays set when the test ends.
    EXPECT_EQ(GetRecordMode(), 'Q');
    SetRecordMode('S');
    EXPECT_EQ(GetRecordMode(), 'S');
}

}  // namespace
}  // namespace pelk::common
