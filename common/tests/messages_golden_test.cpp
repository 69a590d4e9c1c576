// Golden byte vectors for every message class: each field gets a distinct value, the expected
// bytes are written at the offsets the wire tables give, and Pack, Unpack and the round trip are
// held against them; then every truncation of the body, and bad counted lengths, must fail
// without touching the object.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "pelk/common/convert_delivery.h"
#include "pelk/common/download_messages.h"
#include "pelk/common/download_request.h"
#include "pelk/common/equity_orders.h"
#include "pelk/common/exercise_messages.h"
#include "pelk/common/fo_order_messages.h"
#include "pelk/common/instrument_info.h"
#include "pelk/common/match_order_messages.h"
#include "pelk/common/req_header.h"
#include "pelk/common/trade_notification.h"

namespace pelk::common {
namespace {

// One row of a wire table: name, offset, kind, bytes, printed by Dump, offset counted after the
// rejection text. Kinds: t text, c code, h code char, b char, s short, l long, q int64,
// x counted text.
struct SpecField {
    // Must match the layout's name for the field character by character, since FindField compares
    // it exactly. It is also the name that the expected dump prints and that a failing comparison
    // shows through SCOPED_TRACE.
    const char* name;
    // Position in the packed body, counted from its first byte. Fields follow each other without
    // padding, so each offset is the previous offset plus the previous width, and four-byte
    // numbers often start at odd positions.
    size_t offset;
    // Decides three things in Golden: which C++ type the member is read and written as, how the
    // bytes are encoded, and how the value appears in the dump. Fill requires it to agree with the
    // kind in the layout.
    char kind;
    // Bytes on the wire. It is checked against the layout for t and c rows and caps the length of
    // the picked code for c and h rows. For s, l and q rows Fill uses 2, 4 and 8 by kind, and for
    // the counted text the size is kTextLength, which is why those rows say 0.
    size_t width;
    // Whether ExpectedDump prints the row. It has an effect just for the classes that CheckClass
    // is told to compare the dump of.
    bool dump;
    // Set for a field that lies behind the rejection text. Its offset is written as if the text
    // had no bytes, and Fill adds the real length.
    bool afterText;
};

// 8 + 12 gives the base size of 20. The golden body is eight times 'a' from row 0, then "T1" from
// row 1 with ten zero bytes behind it, so one full and one padded text are both covered.
const std::vector<SpecField> kReqHeaderSpec = {
    {"m_AppMsgType", 0, 't', 8, true, false},
    {"m_ClientID", 8, 't', 12, true, false},
};
// 27 rows ending at 130 + 4 = 134. Row order is also the order of the expected dump, where
// m_Settid at 94 is the one row left out. As an example, m_PriceProtect is row 22, so byte 93
// holds 'A' + 22, which is 'W'.
const std::vector<SpecField> kEquityOrderAddRequestSpec = {
    {"m_ClOrdID", 0, 't', 20, true, false},       {"m_ClientID", 20, 't', 12, true, false},
    {"m_LegNo", 32, 's', 2, true, false},         {"m_OrderLegNumber", 34, 's', 2, true, false},
    {"m_Symbol", 36, 't', 12, true, false},       {"m_Product", 48, 'c', 2, true, false},
    {"m_CIFCode", 50, 'c', 3, true, false},       {"m_ExDestination", 53, 'c', 4, true, false},
    {"m_CashMargin", 57, 'h', 1, true, false},    {"m_OrderType", 58, 'h', 1, true, false},
    {"m_OrderVerb", 59, 'h', 1, true, false},     {"m_Price", 60, 'l', 4, true, false},
    {"m_StopPx", 64, 'l', 4, true, false},        {"m_MktPercentage", 68, 'l', 4, true, false},
    {"m_OrderQty", 72, 'l', 4, true, false},      {"m_MaxFloor", 76, 'l', 4, true, false},
    {"m_MinQty", 80, 'l', 4, true, false},        {"m_ExecInst", 84, 'h', 1, true, false},
    {"m_Capacity", 85, 'h', 1, true, false},      {"m_TimeInForce", 86, 'h', 1, true, false},
    {"m_ExpiryDate", 87, 'l', 4, true, false},    {"m_ClientAppType", 91, 'c', 2, true, false},
    {"m_PriceProtect", 93, 'b', 1, true, false},  {"m_Settid", 94, 't', 12, false, false},
    {"m_Referenceid", 106, 't', 20, true, false}, {"m_Date", 126, 'l', 4, true, false},
    {"m_Time", 130, 'l', 4, true, false},
};
// Ends at 204 + 8 = 212. m_Settid and m_Timestamp are not printed, while m_Referenceid is. The leg
// field is m_OrderLegNo here and m_OrderLegNumber in the request table; the spelling has to follow
// each class's layout.
const std::vector<SpecField> kEquityOrderAddResponseSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},
    {"m_SecondaryOrderID", 18, 't', 30, true, false},
    {"m_OrderID", 48, 't', 20, true, false},
    {"m_ClientID", 68, 't', 12, true, false},
    {"m_LegNo", 80, 's', 2, true, false},
    {"m_OrderLegNo", 82, 's', 2, true, false},
    {"m_Symbol", 84, 't', 12, true, false},
    {"m_Product", 96, 'c', 2, true, false},
    {"m_CIFCode", 98, 'c', 3, true, false},
    {"m_ExDestination", 101, 'c', 4, true, false},
    {"m_CashMargin", 105, 'h', 1, true, false},
    {"m_OrderType", 106, 'h', 1, true, false},
    {"m_OrderVerb", 107, 'h', 1, true, false},
    {"m_Price", 108, 'l', 4, true, false},
    {"m_StopPx", 112, 'l', 4, true, false},
    {"m_MktProtection", 116, 'l', 4, true, false},
    {"m_OrderQty", 120, 'l', 4, true, false},
    {"m_LeavesQty", 124, 'l', 4, true, false},
    {"m_CumQty", 128, 'l', 4, true, false},
    {"m_MaxFloor", 132, 'l', 4, true, false},
    {"m_MinQty", 136, 'l', 4, true, false},
    {"m_ExecInst", 140, 'h', 1, true, false},
    {"m_Capacity", 141, 'h', 1, true, false},
    {"m_TimeInForce", 142, 'h', 1, true, false},
    {"m_ExpiryDate", 143, 'l', 4, true, false},
    {"m_ExchSubmitDate", 147, 'l', 4, true, false},
    {"m_RejectCode", 151, 'l', 4, true, false},
    {"m_OrderStatus", 155, 'c', 2, true, false},
    {"m_SubOrderStatus", 157, 'c', 2, true, false},
    {"m_Settid", 159, 't', 12, false, false},
    {"m_BrokerType", 171, 'h', 1, true, false},
    {"m_ExchgLMDate", 172, 'l', 4, true, false},
    {"m_ExchgLMTime", 176, 'l', 4, true, false},
    {"m_Referenceid", 180, 't', 20, true, false},
    {"m_LastTransDate", 200, 'l', 4, true, false},
    {"m_Timestamp", 204, 'q', 8, false, false},
};
// The rejection text sits before the last field. The length is at 223, the text starts at 225, and
// m_RejectBy is also given as 225 because its offset ignores the text; with 40 text bytes it lands
// at 265. The base is 226 and the golden body 266 bytes. m_RejectBy is row 39, so its byte is 'A'
// + 39 % 26, which is 'N'. Unlike in the plain response, m_Referenceid is not printed here.
const std::vector<SpecField> kEquityOrderAddRejectResponseSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},
    {"m_SecondaryOrderID", 18, 't', 30, true, false},
    {"m_OrderID", 48, 't', 20, true, false},
    {"m_ClientID", 68, 't', 12, true, false},
    {"m_LegNo", 80, 's', 2, true, false},
    {"m_OrderLegNo", 82, 's', 2, true, false},
    {"m_Symbol", 84, 't', 12, true, false},
    {"m_Product", 96, 'c', 2, true, false},
    {"m_CIFCode", 98, 'c', 3, true, false},
    {"m_ExDestination", 101, 'c', 4, true, false},
    {"m_CashMargin", 105, 'h', 1, true, false},
    {"m_OrderType", 106, 'h', 1, true, false},
    {"m_OrderVerb", 107, 'h', 1, true, false},
    {"m_Price", 108, 'l', 4, true, false},
    {"m_StopPx", 112, 'l', 4, true, false},
    {"m_MktProtection", 116, 'l', 4, true, false},
    {"m_OrderQty", 120, 'l', 4, true, false},
    {"m_LeavesQty", 124, 'l', 4, true, false},
    {"m_CumQty", 128, 'l', 4, true, false},
    {"m_MaxFloor", 132, 'l', 4, true, false},
    {"m_MinQty", 136, 'l', 4, true, false},
    {"m_ExecInst", 140, 'h', 1, true, false},
    {"m_Capacity", 141, 'h', 1, true, false},
    {"m_TimeInForce", 142, 'h', 1, true, false},
    {"m_ExpiryDate", 143, 'l', 4, true, false},
    {"m_ExchSubmitDate", 147, 'l', 4, true, false},
    {"m_RejectCode", 151, 'l', 4, true, false},
    {"m_OrderStatus", 155, 'c', 2, true, false},
    {"m_SubOrderStatus", 157, 'c', 2, true, false},
    {"m_ShortByQty", 159, 'l', 4, true, false},
    {"m_ShortByValue", 163, 'q', 8, false, false},
    {"m_Settid", 171, 't', 12, false, false},
    {"m_ExchgLMDate", 183, 'l', 4, true, false},
    {"m_ExchgLMTime", 187, 'l', 4, true, false},
    {"m_Referenceid", 191, 't', 20, false, false},
    {"m_LastTransDate", 211, 'l', 4, true, false},
    {"m_Timestamp", 215, 'q', 8, false, false},
    {"m_RejectTextLength", 223, 's', 2, false, false},
    {"m_RejectText", 225, 'x', 0, false, false},
    {"m_RejectBy", 225, 'b', 1, true, true},
};
// Ends at 155 + 8 = 163. This table has both m_OrigClOrdID at 18 and m_ClOrdID at 38, two texts of
// the same width side by side; their row indexes 1 and 2 give "T1" and "T2", so a mix-up of the
// two is seen.
const std::vector<SpecField> kEquityOrderModRequestSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},    {"m_OrigClOrdID", 18, 't', 20, true, false},
    {"m_ClOrdID", 38, 't', 20, true, false},       {"m_ClientID", 58, 't', 12, true, false},
    {"m_LegNo", 70, 's', 2, true, false},          {"m_OrderLegNumber", 72, 's', 2, true, false},
    {"m_Symbol", 74, 't', 12, true, false},        {"m_CashMargin", 86, 'h', 1, true, false},
    {"m_OrderType", 87, 'h', 1, true, false},      {"m_OrderVerb", 88, 'h', 1, true, false},
    {"m_Price", 89, 'l', 4, true, false},          {"m_StopPx", 93, 'l', 4, true, false},
    {"m_MktProtection", 97, 'l', 4, true, false},  {"m_OrderQty", 101, 'l', 4, true, false},
    {"m_LeavesQty", 105, 'l', 4, true, false},     {"m_CumQty", 109, 'l', 4, true, false},
    {"m_MaxFloor", 113, 'l', 4, true, false},      {"m_MinQty", 117, 'l', 4, true, false},
    {"m_ExecInst", 121, 'h', 1, true, false},      {"m_Capacity", 122, 'h', 1, true, false},
    {"m_TimeInForce", 123, 'h', 1, true, false},   {"m_ExpiryDate", 124, 'l', 4, true, false},
    {"m_ClientAppType", 128, 'c', 2, true, false}, {"m_PriceProtect", 130, 'b', 1, true, false},
    {"m_Referenceid", 131, 't', 20, true, false},  {"m_LastTransDate", 151, 'l', 4, true, false},
    {"m_Timestamp", 155, 'q', 8, false, false},
};
// Ends at 183 + 8 = 191. There is no m_MktProtection row, so m_OrderQty follows m_StopPx directly
// at 116, four bytes earlier than in the add response.
const std::vector<SpecField> kEquityOrderModAcceptSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},
    {"m_SecondaryOrderID", 18, 't', 30, true, false},
    {"m_ClOrdID", 48, 't', 20, true, false},
    {"m_ClientID", 68, 't', 12, true, false},
    {"m_LegNo", 80, 's', 2, true, false},
    {"m_OrderLegNumber", 82, 's', 2, true, false},
    {"m_Symbol", 84, 't', 12, true, false},
    {"m_Product", 96, 'c', 2, true, false},
    {"m_CIFCode", 98, 'c', 3, true, false},
    {"m_ExDestination", 101, 'c', 4, true, false},
    {"m_CashMargin", 105, 'h', 1, true, false},
    {"m_OrderType", 106, 'h', 1, true, false},
    {"m_OrderVerb", 107, 'h', 1, true, false},
    {"m_Price", 108, 'l', 4, true, false},
    {"m_StopPx", 112, 'l', 4, true, false},
    {"m_OrderQty", 116, 'l', 4, true, false},
    {"m_LeavesQty", 120, 'l', 4, true, false},
    {"m_CumQty", 124, 'l', 4, true, false},
    {"m_MaxFloor", 128, 'l', 4, true, false},
    {"m_MinQty", 132, 'l', 4, true, false},
    {"m_ExecInst", 136, 'h', 1, true, false},
    {"m_Capacity", 137, 'h', 1, true, false},
    {"m_TimeInForce", 138, 'h', 1, true, false},
    {"m_ExpiryDate", 139, 'l', 4, true, false},
    {"m_ExchSubmitDate", 143, 'l', 4, true, false},
    {"m_OrderStatus", 147, 'c', 2, true, false},
    {"m_SubOrderStatus", 149, 'c', 2, true, false},
    {"m_Referenceid", 151, 't', 20, true, false},
    {"m_ExchgLMDate", 171, 'l', 4, true, false},
    {"m_ExchgLMTime", 175, 'l', 4, true, false},
    {"m_Date", 179, 'l', 4, true, false},
    {"m_Timestamp", 183, 'q', 8, false, false},
};
// Ends at 80 + 8 = 88. m_SecondaryOrderID is 20 bytes wide here but 30 in the response and accept
// tables for equity orders, so the offsets after it cannot be carried over from those.
const std::vector<SpecField> kEquityOrderCancelRequestSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},   {"m_SecondaryOrderID", 18, 't', 20, true, false},
    {"m_ClOrdID", 38, 't', 20, true, false},      {"m_ClientID", 58, 't', 12, true, false},
    {"m_LegNo", 70, 's', 2, true, false},         {"m_OrderLegNumber", 72, 's', 2, true, false},
    {"m_ClientAppType", 74, 'c', 2, true, false}, {"m_Date", 76, 'l', 4, true, false},
    {"m_Timestamp", 80, 'q', 8, false, false},
};
// The same 191 bytes as the modification accept table, but not the same layout: m_CancelQty at 136
// moves m_ExecInst to 140, and the missing m_ExchSubmitDate brings m_OrderStatus back to 147. The
// dump leaves out m_ExchgLMTime as well as m_Timestamp.
const std::vector<SpecField> kEquityOrderCancelAcceptSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},
    {"m_SecondaryOrderID", 18, 't', 30, true, false},
    {"m_ClOrdID", 48, 't', 20, true, false},
    {"m_ClientID", 68, 't', 12, true, false},
    {"m_LegNo", 80, 's', 2, true, false},
    {"m_OrderLegNumber", 82, 's', 2, true, false},
    {"m_Symbol", 84, 't', 12, true, false},
    {"m_Product", 96, 'c', 2, true, false},
    {"m_CIFCode", 98, 'c', 3, true, false},
    {"m_ExDestination", 101, 'c', 4, true, false},
    {"m_CashMargin", 105, 'h', 1, true, false},
    {"m_OrderType", 106, 'h', 1, true, false},
    {"m_OrderVerb", 107, 'h', 1, true, false},
    {"m_Price", 108, 'l', 4, true, false},
    {"m_StopPx", 112, 'l', 4, true, false},
    {"m_OrderQty", 116, 'l', 4, true, false},
    {"m_LeavesQty", 120, 'l', 4, true, false},
    {"m_CumQty", 124, 'l', 4, true, false},
    {"m_MaxFloor", 128, 'l', 4, true, false},
    {"m_MinQty", 132, 'l', 4, true, false},
    {"m_CancelQty", 136, 'l', 4, true, false},
    {"m_ExecInst", 140, 'h', 1, true, false},
    {"m_Capacity", 141, 'h', 1, true, false},
    {"m_TimeInForce", 142, 'h', 1, true, false},
    {"m_ExpiryDate", 143, 'l', 4, true, false},
    {"m_OrderStatus", 147, 'c', 2, true, false},
    {"m_SubOrderStatus", 149, 'c', 2, true, false},
    {"m_Referenceid", 151, 't', 20, true, false},
    {"m_ExchgLMDate", 171, 'l', 4, true, false},
    {"m_ExchgLMTime", 175, 'l', 4, false, false},
    {"m_Date", 179, 'l', 4, true, false},
    {"m_Timestamp", 183, 'q', 8, false, false},
};
// Held against two classes, TEquityOrderCancelResponse and TEquityOrderCancelResp, so an edit here
// has to be true for both. It has m_BrokerType at 147 and no m_CancelQty, and ends at 180 + 8 =
// 188.
const std::vector<SpecField> kEquityOrderCancelResponseSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},  {"m_SecondaryOrderID", 18, 't', 30, true, false},
    {"m_ClOrdID", 48, 't', 20, true, false},     {"m_ClientID", 68, 't', 12, true, false},
    {"m_LegNo", 80, 's', 2, true, false},        {"m_OrderLegNumber", 82, 's', 2, true, false},
    {"m_Symbol", 84, 't', 12, true, false},      {"m_Product", 96, 'c', 2, true, false},
    {"m_CIFCode", 98, 'c', 3, true, false},      {"m_ExDestination", 101, 'c', 4, true, false},
    {"m_CashMargin", 105, 'h', 1, true, false},  {"m_OrderType", 106, 'h', 1, true, false},
    {"m_OrderVerb", 107, 'h', 1, true, false},   {"m_Price", 108, 'l', 4, true, false},
    {"m_StopPx", 112, 'l', 4, true, false},      {"m_OrderQty", 116, 'l', 4, true, false},
    {"m_LeavesQty", 120, 'l', 4, true, false},   {"m_CumQty", 124, 'l', 4, true, false},
    {"m_MaxFloor", 128, 'l', 4, true, false},    {"m_MinQty", 132, 'l', 4, true, false},
    {"m_ExecInst", 136, 'h', 1, true, false},    {"m_Capacity", 137, 'h', 1, true, false},
    {"m_TimeInForce", 138, 'h', 1, true, false}, {"m_ExpiryDate", 139, 'l', 4, true, false},
    {"m_OrderStatus", 143, 'c', 2, true, false}, {"m_SubOrderStatus", 145, 'c', 2, true, false},
    {"m_BrokerType", 147, 'h', 1, true, false},  {"m_Referenceid", 148, 't', 20, true, false},
    {"m_ExchgLMDate", 168, 'l', 4, true, false}, {"m_ExchgLMTime", 172, 'l', 4, false, false},
    {"m_Date", 176, 'l', 4, true, false},        {"m_Timestamp", 180, 'q', 8, false, false},
};
// Holds just texts and codes, no numbers, and each row is printed. The last row, m_BoardID, has a
// two-byte code at 55, which gives the size of 57.
const std::vector<SpecField> kEquityOrderBulkDeleteRequestSpec = {
    {"m_InvestorID", 0, 't', 12, true, false},
    {"m_DealerID", 12, 't', 12, true, false},
    {"m_SenderLocationID", 24, 't', 6, true, false},
    {"m_ExDestination", 30, 'c', 4, true, false},
    {"m_Product", 34, 'c', 2, true, false},
    {"m_CIFCode", 36, 'c', 3, true, false},
    {"m_Symbol", 39, 't', 12, true, false},
    {"m_OrderVerb", 51, 'h', 1, true, false},
    {"m_CashMargin", 52, 'h', 1, true, false},
    {"m_OrderCollectFlag", 53, 'h', 1, true, false},
    {"m_BulkDeleteAction", 54, 'h', 1, true, false},
    {"m_BoardID", 55, 'c', 2, true, false},
};
// The text is the last field, so the base size equals the text's offset, 152, and the golden body
// has 192 bytes. The length at 150 is expected as 00 28, which is 40 in two bytes.
const std::vector<SpecField> kEquityOrderRejectionResSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},
    {"m_SecondaryOrderID", 18, 't', 30, true, false},
    {"m_ClOrdID", 48, 't', 20, true, false},
    {"m_ClientID", 68, 't', 12, true, false},
    {"m_LegNo", 80, 's', 2, true, false},
    {"m_OrderLegNumber", 82, 's', 2, true, false},
    {"m_Product", 84, 'c', 2, true, false},
    {"m_ExDestination", 86, 'c', 4, true, false},
    {"m_RejectBy", 90, 'b', 1, true, false},
    {"m_RejectCode", 91, 'l', 4, true, false},
    {"m_RejectResponse", 95, 'h', 1, true, false},
    {"m_OrderStatus", 96, 'c', 2, true, false},
    {"m_ShortByQty", 98, 'l', 4, true, false},
    {"m_ShortByValue", 102, 'q', 8, false, false},
    {"m_Referenceid", 110, 't', 20, true, false},
    {"m_ExchDate", 130, 'l', 4, true, false},
    {"m_ExchTime", 134, 'l', 4, true, false},
    {"m_Date", 138, 'l', 4, true, false},
    {"m_Timestamp", 142, 'q', 8, false, false},
    {"m_RejectTextLength", 150, 's', 2, false, false},
    {"m_RejectText", 152, 'x', 0, false, false},
};
// Like the table above but without m_Referenceid, so each row after m_ShortByValue lies 20 bytes
// lower: m_ExchDate is at 110 instead of 130. The base is 132 and the golden body 172 bytes.
const std::vector<SpecField> kEquityOrderRejectionResponseSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},
    {"m_SecondaryOrderID", 18, 't', 30, true, false},
    {"m_ClOrdID", 48, 't', 20, true, false},
    {"m_ClientID", 68, 't', 12, true, false},
    {"m_LegNo", 80, 's', 2, true, false},
    {"m_OrderLegNumber", 82, 's', 2, true, false},
    {"m_Product", 84, 'c', 2, true, false},
    {"m_ExDestination", 86, 'c', 4, true, false},
    {"m_RejectBy", 90, 'b', 1, true, false},
    {"m_RejectCode", 91, 'l', 4, true, false},
    {"m_RejectResponse", 95, 'h', 1, true, false},
    {"m_OrderStatus", 96, 'c', 2, true, false},
    {"m_ShortByQty", 98, 'l', 4, true, false},
    {"m_ShortByValue", 102, 'q', 8, false, false},
    {"m_ExchDate", 110, 'l', 4, true, false},
    {"m_ExchTime", 114, 'l', 4, true, false},
    {"m_Date", 118, 'l', 4, true, false},
    {"m_Timestamp", 122, 'q', 8, false, false},
    {"m_RejectTextLength", 130, 's', 2, false, false},
    {"m_RejectText", 132, 'x', 0, false, false},
};
// 29 rows ending at 217 + 8 = 225. Three pairs of 18 and 30 byte texts start close together near
// the front, and the row index in their values tells them apart. The dump of this class is not
// compared, so its print flags have no effect.
const std::vector<SpecField> kTradeNotificationSpec = {
    {"m_PelkOrderCode", 0, 't', 18, true, false},
    {"m_ExchangeOrderNo", 18, 't', 30, true, false},
    {"m_ClOrdID", 48, 't', 20, true, false},
    {"m_PelkTradeNo", 68, 't', 18, true, false},
    {"m_ExchangeTradeNo", 86, 't', 30, true, false},
    {"m_OnBehalfOfUser", 116, 't', 12, true, false},
    {"m_Symbol", 128, 't', 12, true, false},
    {"m_Product", 140, 'c', 2, true, false},
    {"m_CIFCode", 142, 'c', 3, true, false},
    {"m_Exchange", 145, 'c', 4, true, false},
    {"m_CashMargin", 149, 'h', 1, true, false},
    {"m_TradePrice", 150, 'l', 4, true, false},
    {"m_AvgPrice", 154, 'l', 4, true, false},
    {"m_TradeQuantity", 158, 'l', 4, true, false},
    {"m_LeavesQty", 162, 'l', 4, true, false},
    {"m_CumQty", 166, 'l', 4, true, false},
    {"m_OrderType", 170, 'h', 1, true, false},
    {"m_OrderVerb", 171, 'h', 1, true, false},
    {"m_Capacity", 172, 'h', 1, true, false},
    {"m_TimeInForce", 173, 'h', 1, true, false},
    {"m_OrderStatus", 174, 'c', 2, true, false},
    {"m_SettlementNo", 176, 'l', 4, true, false},
    {"m_Settid", 180, 't', 12, true, false},
    {"m_ContractorId", 192, 't', 12, true, false},
    {"m_BrokerType", 204, 'h', 1, true, false},
    {"m_ExchgLMDate", 205, 'l', 4, true, false},
    {"m_ExchgLMTime", 209, 'l', 4, true, false},
    {"m_TransDate", 213, 'l', 4, true, false},
    {"m_Timestamp", 217, 'q', 8, true, false},
};
// Ends at 31 + 8 = 39. The one-byte m_ForcedFlag is row 6, so byte 26 holds 'G', and it makes
// m_Date start at the odd offset 27. m_ConvertQty is row 5 and is expected as 01 02 03 05.
const std::vector<SpecField> kConvertToDeliverySpec = {
    {"m_Symbol", 0, 't', 12, true, false},     {"m_Product", 12, 'c', 2, true, false},
    {"m_CIFCode", 14, 'c', 3, true, false},    {"m_ExchangeId", 17, 'c', 4, true, false},
    {"m_OrderVerb", 21, 'h', 1, true, false},  {"m_ConvertQty", 22, 'l', 4, true, false},
    {"m_ForcedFlag", 26, 'b', 1, true, false}, {"m_Date", 27, 'l', 4, true, false},
    {"m_Timestamp", 31, 'q', 8, true, false},
};
// m_ExchangeID is text here, not a code, and m_Product has three bytes instead of the usual two.
// m_CTODRemarks is row 9 and so fills all its 50 bytes with 'j', up to the end at 116.
const std::vector<SpecField> kConvertToDlvyRspSpec = {
    {"m_PelkOrderCode", 0, 't', 18, true, false},
    {"m_ExchgUniqueSymbolID", 18, 't', 12, true, false},
    {"m_ExchangeID", 30, 't', 4, true, false},
    {"m_OrderSide", 34, 'h', 1, true, false},
    {"m_ConvertQty", 35, 'l', 4, true, false},
    {"m_TransactDate", 39, 'l', 4, true, false},
    {"m_Timestamp", 43, 'q', 8, true, false},
    {"m_UserCode", 51, 't', 12, true, false},
    {"m_Product", 63, 'c', 3, true, false},
    {"m_CTODRemarks", 66, 't', 50, true, false},
};
// m_Status is a two-byte text and gets "T7", which fits exactly. m_CTODRemarks is row 12, a
// multiple of three, so it is filled with 50 times 'm' and ends at 76 + 50 = 126.
const std::vector<SpecField> kConvertToDlvyConfSpec = {
    {"m_UserCode", 0, 't', 12, true, false},
    {"m_PelkOrderCode", 12, 't', 18, true, false},
    {"m_ExchgUniqueSymbolID", 30, 't', 12, true, false},
    {"m_ExchangeID", 42, 't', 4, true, false},
    {"m_OrderSide", 46, 'h', 1, true, false},
    {"m_ConvertedQty", 47, 'l', 4, true, false},
    {"m_TradeDate", 51, 'l', 4, true, false},
    {"m_Status", 55, 't', 2, true, false},
    {"m_StlNo", 57, 'l', 4, true, false},
    {"m_TransactDate", 61, 'l', 4, true, false},
    {"m_Timestamp", 65, 'q', 8, true, false},
    {"m_Product", 73, 'c', 3, true, false},
    {"m_CTODRemarks", 76, 't', 50, true, false},
};

// The derivative, special-board and exercise classes.
const std::vector<SpecField> kFOOrderAddRequestSpec = {
    {"m_ClOrdID", 0, 't', 20, true, false},      {"m_ClientID", 20, 't', 12, true, false},
    {"m_LegNo", 32, 's', 2, true, false},        {"m_OrderLegNumber", 34, 's', 2, true, false},
    {"m_Symbol", 36, 't', 12, true, false},      {"m_Product", 48, 'c', 2, true, false},
    {"m_CIFCode", 50, 'c', 3, true, false},      {"m_ExDestination", 53, 'c', 4, true, false},
    {"m_CashMargin", 57, 'h', 1, true, false},   {"m_OrderType", 58, 'h', 1, true, false},
    {"m_OrderVerb", 59, 'h', 1, true, false},    {"m_Price", 60, 'l', 4, true, false},
    {"m_StopPx", 64, 'l', 4, true, false},       {"m_MktPercentage", 68, 'l', 4, true, false},
    {"m_OrderQty", 72, 'l', 4, true, false},     {"m_MaxFloor", 76, 'l', 4, true, false},
    {"m_MinQty", 80, 'l', 4, true, false},       {"m_ExecInst", 84, 'h', 1, true, false},
    {"m_Capacity", 85, 'h', 1, true, false},     {"m_TimeInForce", 86, 'h', 1, true, false},
    {"m_ExpiryDate", 87, 'l', 4, true, false},   {"m_ClientAppType", 91, 'c', 2, true, false},
    {"m_PriceProtect", 93, 'b', 1, true, false}, {"m_Settid", 94, 't', 12, true, false},
    {"m_Date", 106, 'l', 4, true, false},        {"m_Time", 110, 'l', 4, true, false},
};
// m_SecondaryOrderID is 20 bytes wide, 10 fewer than in the equity add response, so the rows after
// it lie 10 bytes lower: m_Symbol is at 74 instead of 84. The table ends at 173 + 8 = 181.
const std::vector<SpecField> kFOOrderAddResponseSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},
    {"m_SecondaryOrderID", 18, 't', 20, true, false},
    {"m_ClOrdID", 38, 't', 20, true, false},
    {"m_ClientID", 58, 't', 12, true, false},
    {"m_LegNo", 70, 's', 2, true, false},
    {"m_OrderLegNo", 72, 's', 2, true, false},
    {"m_Symbol", 74, 't', 12, true, false},
    {"m_Product", 86, 'c', 2, true, false},
    {"m_CIFCode", 88, 'c', 3, true, false},
    {"m_ExDestination", 91, 'c', 4, true, false},
    {"m_CashMargin", 95, 'h', 1, true, false},
    {"m_OrderType", 96, 'h', 1, true, false},
    {"m_OrderVerb", 97, 'h', 1, true, false},
    {"m_Price", 98, 'l', 4, true, false},
    {"m_StopPx", 102, 'l', 4, true, false},
    {"m_MktProtection", 106, 'l', 4, true, false},
    {"m_OrderQty", 110, 'l', 4, true, false},
    {"m_LeavesQty", 114, 'l', 4, true, false},
    {"m_CumQty", 118, 'l', 4, true, false},
    {"m_MaxFloor", 122, 'l', 4, true, false},
    {"m_MinQty", 126, 'l', 4, true, false},
    {"m_ExecInst", 130, 'h', 1, true, false},
    {"m_Capacity", 131, 'h', 1, true, false},
    {"m_TimeInForce", 132, 'h', 1, true, false},
    {"m_ExpiryDate", 133, 'l', 4, true, false},
    {"m_ExchSubDate", 137, 'l', 4, true, false},
    {"m_RejectCode", 141, 'l', 4, true, false},
    {"m_OrderStatus", 145, 'c', 2, true, false},
    {"m_SubOrderStatus", 147, 'c', 2, true, false},
    {"m_Text12", 149, 't', 12, false, false},
    {"m_ExchgLMDate", 161, 'l', 4, true, false},
    {"m_ExchgLMTime", 165, 'l', 4, true, false},
    {"m_LastTransDate", 169, 'l', 4, true, false},
    {"m_TimeStamp", 173, 'q', 8, false, false},
};
// m_ShortByQty and m_ShortByValue add 12 bytes at 149, so m_Text12 moves from 149 in the plain
// response to 161. The text ends the body, with no field behind it; the base is therefore its
// offset, 195, and the golden body has 235 bytes.
const std::vector<SpecField> kFOOrderAddRejectResponseSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},
    {"m_SecondaryOrderID", 18, 't', 20, true, false},
    {"m_ClOrdID", 38, 't', 20, true, false},
    {"m_ClientID", 58, 't', 12, true, false},
    {"m_LegNo", 70, 's', 2, true, false},
    {"m_OrderLegNo", 72, 's', 2, true, false},
    {"m_Symbol", 74, 't', 12, true, false},
    {"m_Product", 86, 'c', 2, true, false},
    {"m_CIFCode", 88, 'c', 3, true, false},
    {"m_ExDestination", 91, 'c', 4, true, false},
    {"m_CashMargin", 95, 'h', 1, true, false},
    {"m_OrderType", 96, 'h', 1, true, false},
    {"m_OrderVerb", 97, 'h', 1, true, false},
    {"m_Price", 98, 'l', 4, true, false},
    {"m_StopPx", 102, 'l', 4, true, false},
    {"m_MktProtection", 106, 'l', 4, true, false},
    {"m_OrderQty", 110, 'l', 4, true, false},
    {"m_LeavesQty", 114, 'l', 4, true, false},
    {"m_CumQty", 118, 'l', 4, true, false},
    {"m_MaxFloor", 122, 'l', 4, true, false},
    {"m_MinQty", 126, 'l', 4, true, false},
    {"m_ExecInst", 130, 'h', 1, true, false},
    {"m_Capacity", 131, 'h', 1, true, false},
    {"m_TimeInForce", 132, 'h', 1, true, false},
    {"m_ExpiryDate", 133, 'l', 4, true, false},
    {"m_ExchSubDate", 137, 'l', 4, true, false},
    {"m_RejectCode", 141, 'l', 4, true, false},
    {"m_OrderStatus", 145, 'c', 2, true, false},
    {"m_SubOrderStatus", 147, 'c', 2, true, false},
    {"m_ShortByQty", 149, 'l', 4, true, false},
    {"m_ShortByValue", 153, 'q', 8, false, false},
    {"m_Text12", 161, 't', 12, false, false},
    {"m_ExchgLMDate", 173, 'l', 4, true, false},
    {"m_ExchgLMTime", 177, 'l', 4, true, false},
    {"m_LastTransDate", 181, 'l', 4, true, false},
    {"m_TimeStamp", 185, 'q', 8, false, false},
    {"m_RejectTextLength", 193, 's', 2, false, false},
    {"m_RejectText", 195, 'x', 0, false, false},
};
// Ends at 135 + 8 = 143, which is 20 less than the equity modification request, because this one
// has no m_Referenceid. The offsets up to m_PriceProtect at 130 are the same in both.
const std::vector<SpecField> kFOOrderModRequestSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},    {"m_OrigClOrdID", 18, 't', 20, true, false},
    {"m_ClOrdID", 38, 't', 20, true, false},       {"m_ClientID", 58, 't', 12, true, false},
    {"m_LegNo", 70, 's', 2, true, false},          {"m_OrderLegNumber", 72, 's', 2, true, false},
    {"m_Symbol", 74, 't', 12, true, false},        {"m_CashMargin", 86, 'h', 1, true, false},
    {"m_OrderType", 87, 'h', 1, true, false},      {"m_OrderVerb", 88, 'h', 1, true, false},
    {"m_Price", 89, 'l', 4, true, false},          {"m_StopPx", 93, 'l', 4, true, false},
    {"m_MktProtection", 97, 'l', 4, true, false},  {"m_OrderQty", 101, 'l', 4, true, false},
    {"m_LeavesQty", 105, 'l', 4, true, false},     {"m_CumQty", 109, 'l', 4, true, false},
    {"m_MaxFloor", 113, 'l', 4, true, false},      {"m_MinQty", 117, 'l', 4, true, false},
    {"m_ExecInst", 121, 'h', 1, true, false},      {"m_Capacity", 122, 'h', 1, true, false},
    {"m_TimeInForce", 123, 'h', 1, true, false},   {"m_ExpiryDate", 124, 'l', 4, true, false},
    {"m_ClientAppType", 128, 'c', 2, true, false}, {"m_PriceProtect", 130, 'b', 1, true, false},
    {"m_LastTransDate", 131, 'l', 4, true, false}, {"m_TimeStamp", 135, 'q', 8, false, false},
};
// Ends at 153 + 8 = 161. As in the equity accept table, m_OrderQty comes straight after m_StopPx.
// The last field is spelt m_TimeStamp in this table and m_Timestamp in the equity one, and the
// search by name tells them apart.
const std::vector<SpecField> kFOOrderModAcceptSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},
    {"m_SecondaryOrderID", 18, 't', 20, true, false},
    {"m_ClOrdID", 38, 't', 20, true, false},
    {"m_ClientID", 58, 't', 12, true, false},
    {"m_LegNo", 70, 's', 2, true, false},
    {"m_OrderLegNumber", 72, 's', 2, true, false},
    {"m_Symbol", 74, 't', 12, true, false},
    {"m_Product", 86, 'c', 2, true, false},
    {"m_CIFCode", 88, 'c', 3, true, false},
    {"m_ExDestination", 91, 'c', 4, true, false},
    {"m_CashMargin", 95, 'h', 1, true, false},
    {"m_OrderType", 96, 'h', 1, true, false},
    {"m_OrderVerb", 97, 'h', 1, true, false},
    {"m_Price", 98, 'l', 4, true, false},
    {"m_StopPx", 102, 'l', 4, true, false},
    {"m_OrderQty", 106, 'l', 4, true, false},
    {"m_LeavesQty", 110, 'l', 4, true, false},
    {"m_CumQty", 114, 'l', 4, true, false},
    {"m_MaxFloor", 118, 'l', 4, true, false},
    {"m_MinQty", 122, 'l', 4, true, false},
    {"m_ExecInst", 126, 'h', 1, true, false},
    {"m_Capacity", 127, 'h', 1, true, false},
    {"m_TimeInForce", 128, 'h', 1, true, false},
    {"m_ExpiryDate", 129, 'l', 4, true, false},
    {"m_ExchSubmitDate", 133, 'l', 4, true, false},
    {"m_OrderStatus", 137, 'c', 2, true, false},
    {"m_SubOrderStatus", 139, 'c', 2, true, false},
    {"m_ExchgLMDate", 141, 'l', 4, true, false},
    {"m_ExchgLMTime", 145, 'l', 4, true, false},
    {"m_Date", 149, 'l', 4, true, false},
    {"m_TimeStamp", 153, 'q', 8, false, false},
};
// Also 161 bytes, though the middle differs from the modification accept: the four bytes of
// m_CancelQty at 126 take the place of m_ExchSubmitDate at 133, so both tables have m_OrderStatus
// at 137 again.
const std::vector<SpecField> kFOOrderCancelAcceptSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},
    {"m_SecondaryOrderID", 18, 't', 20, true, false},
    {"m_ClOrdID", 38, 't', 20, true, false},
    {"m_ClientID", 58, 't', 12, true, false},
    {"m_LegNo", 70, 's', 2, true, false},
    {"m_OrderLegNumber", 72, 's', 2, true, false},
    {"m_Symbol", 74, 't', 12, true, false},
    {"m_Product", 86, 'c', 2, true, false},
    {"m_CIFCode", 88, 'c', 3, true, false},
    {"m_ExDestination", 91, 'c', 4, true, false},
    {"m_CashMargin", 95, 'h', 1, true, false},
    {"m_OrderType", 96, 'h', 1, true, false},
    {"m_OrderVerb", 97, 'h', 1, true, false},
    {"m_Price", 98, 'l', 4, true, false},
    {"m_StopPx", 102, 'l', 4, true, false},
    {"m_OrderQty", 106, 'l', 4, true, false},
    {"m_LeavesQty", 110, 'l', 4, true, false},
    {"m_CumQty", 114, 'l', 4, true, false},
    {"m_MaxFloor", 118, 'l', 4, true, false},
    {"m_MinQty", 122, 'l', 4, true, false},
    {"m_CancelQty", 126, 'l', 4, true, false},
    {"m_ExecInst", 130, 'h', 1, true, false},
    {"m_Capacity", 131, 'h', 1, true, false},
    {"m_TimeInForce", 132, 'h', 1, true, false},
    {"m_ExpiryDate", 133, 'l', 4, true, false},
    {"m_OrderStatus", 137, 'c', 2, true, false},
    {"m_SubOrderStatus", 139, 'c', 2, true, false},
    {"m_ExchgLMDate", 141, 'l', 4, true, false},
    {"m_ExchgLMTime", 145, 'l', 4, true, false},
    {"m_Date", 149, 'l', 4, true, false},
    {"m_TimeStamp", 153, 'q', 8, false, false},
};
// Without m_CancelQty and m_ExchSubmitDate, so it is four bytes shorter than the two accept tables
// and ends at 149 + 8 = 157.
const std::vector<SpecField> kFOOrderCancelResponseSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},  {"m_SecondaryOrderID", 18, 't', 20, true, false},
    {"m_ClOrdID", 38, 't', 20, true, false},     {"m_ClientID", 58, 't', 12, true, false},
    {"m_LegNo", 70, 's', 2, true, false},        {"m_OrderLegNumber", 72, 's', 2, true, false},
    {"m_Symbol", 74, 't', 12, true, false},      {"m_Product", 86, 'c', 2, true, false},
    {"m_CIFCode", 88, 'c', 3, true, false},      {"m_ExDestination", 91, 'c', 4, true, false},
    {"m_CashMargin", 95, 'h', 1, true, false},   {"m_OrderType", 96, 'h', 1, true, false},
    {"m_OrderVerb", 97, 'h', 1, true, false},    {"m_Price", 98, 'l', 4, true, false},
    {"m_StopPx", 102, 'l', 4, true, false},      {"m_OrderQty", 106, 'l', 4, true, false},
    {"m_LeavesQty", 110, 'l', 4, true, false},   {"m_CumQty", 114, 'l', 4, true, false},
    {"m_MaxFloor", 118, 'l', 4, true, false},    {"m_MinQty", 122, 'l', 4, true, false},
    {"m_ExecInst", 126, 'h', 1, true, false},    {"m_Capacity", 127, 'h', 1, true, false},
    {"m_TimeInForce", 128, 'h', 1, true, false}, {"m_ExpiryDate", 129, 'l', 4, true, false},
    {"m_OrderStatus", 133, 'c', 2, true, false}, {"m_SubOrderStatus", 135, 'c', 2, true, false},
    {"m_ExchgLMDate", 137, 'l', 4, true, false}, {"m_ExchgLMTime", 141, 'l', 4, true, false},
    {"m_Date", 145, 'l', 4, true, false},        {"m_TimeStamp", 149, 'q', 8, false, false},
};
// Has the offsets, kinds and widths of the equity cancel request. It still needs its own table
// because the last name is m_TimeStamp, and FindField would not find that under the other
// spelling.
const std::vector<SpecField> kFOOrderCancelRequestSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},   {"m_SecondaryOrderID", 18, 't', 20, true, false},
    {"m_ClOrdID", 38, 't', 20, true, false},      {"m_ClientID", 58, 't', 12, true, false},
    {"m_LegNo", 70, 's', 2, true, false},         {"m_OrderLegNumber", 72, 's', 2, true, false},
    {"m_ClientAppType", 74, 'c', 2, true, false}, {"m_Date", 76, 'l', 4, true, false},
    {"m_TimeStamp", 80, 'q', 8, false, false},
};
// The length is at 120 and the text at 122, the end of the base body; the golden body has 162
// bytes. m_RejectBy is row 8, so byte 80 holds 'I'. It lies before the text here and needs no
// afterText mark.
const std::vector<SpecField> kFOOrderModRejectSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},
    {"m_SecondaryOrderID", 18, 't', 20, true, false},
    {"m_ClOrdID", 38, 't', 20, true, false},
    {"m_ClientID", 58, 't', 12, true, false},
    {"m_LegNo", 70, 's', 2, true, false},
    {"m_OrderLegNumber", 72, 's', 2, true, false},
    {"m_Product", 74, 'c', 2, true, false},
    {"m_ExDestination", 76, 'c', 4, true, false},
    {"m_RejectBy", 80, 'b', 1, true, false},
    {"m_RejectCode", 81, 'l', 4, true, false},
    {"m_RejectResponse", 85, 'h', 1, true, false},
    {"m_OrderStatus", 86, 'c', 2, true, false},
    {"m_ShortByQty", 88, 'l', 4, true, false},
    {"m_ShortByValue", 92, 'q', 8, false, false},
    {"m_ExchDate", 100, 'l', 4, true, false},
    {"m_ExchTime", 104, 'l', 4, true, false},
    {"m_Date", 108, 'l', 4, true, false},
    {"m_TimeStamp", 112, 'q', 8, false, false},
    {"m_RejectTextLength", 120, 's', 2, false, false},
    {"m_RejectText", 122, 'x', 0, false, false},
};
// The rows are the same as in the modification reject table. Each class has its own copy, so a
// change to one layout is made in one table without touching the other class's check.
const std::vector<SpecField> kFOOrderCancelRejectSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},
    {"m_SecondaryOrderID", 18, 't', 20, true, false},
    {"m_ClOrdID", 38, 't', 20, true, false},
    {"m_ClientID", 58, 't', 12, true, false},
    {"m_LegNo", 70, 's', 2, true, false},
    {"m_OrderLegNumber", 72, 's', 2, true, false},
    {"m_Product", 74, 'c', 2, true, false},
    {"m_ExDestination", 76, 'c', 4, true, false},
    {"m_RejectBy", 80, 'b', 1, true, false},
    {"m_RejectCode", 81, 'l', 4, true, false},
    {"m_RejectResponse", 85, 'h', 1, true, false},
    {"m_OrderStatus", 86, 'c', 2, true, false},
    {"m_ShortByQty", 88, 'l', 4, true, false},
    {"m_ShortByValue", 92, 'q', 8, false, false},
    {"m_ExchDate", 100, 'l', 4, true, false},
    {"m_ExchTime", 104, 'l', 4, true, false},
    {"m_Date", 108, 'l', 4, true, false},
    {"m_TimeStamp", 112, 'q', 8, false, false},
    {"m_RejectTextLength", 120, 's', 2, false, false},
    {"m_RejectText", 122, 'x', 0, false, false},
};
// The equity bulk delete table without its last row, m_BoardID, so it ends two bytes earlier, at
// 54 + 1 = 55.
const std::vector<SpecField> kFOBulkDeleteRequestSpec = {
    {"m_InvestorID", 0, 't', 12, true, false},
    {"m_DealerID", 12, 't', 12, true, false},
    {"m_SenderLocationID", 24, 't', 6, true, false},
    {"m_ExDestination", 30, 'c', 4, true, false},
    {"m_Product", 34, 'c', 2, true, false},
    {"m_CIFCode", 36, 'c', 3, true, false},
    {"m_Symbol", 39, 't', 12, true, false},
    {"m_OrderVerb", 51, 'h', 1, true, false},
    {"m_CashMargin", 52, 'h', 1, true, false},
    {"m_OrderCollectFlag", 53, 'h', 1, true, false},
    {"m_BulkDeleteAction", 54, 'h', 1, true, false},
};
// Ends at 172 + 8 = 180. The exchange's references are 20 bytes wide, where the equity trade table
// has 30, so m_ClientID is already at 96. m_OrderType and the four codes after it are packed
// without gaps from 150 to 155.
const std::vector<SpecField> kFOTradeNotificationSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},    {"m_SecondaryOrderID", 18, 't', 20, true, false},
    {"m_ClOrdID", 38, 't', 20, true, false},       {"m_TradeID", 58, 't', 18, true, false},
    {"m_ExchTrdRefNO", 76, 't', 20, true, false},  {"m_ClientID", 96, 't', 12, true, false},
    {"m_Symbol", 108, 't', 12, true, false},       {"m_Product", 120, 'c', 2, true, false},
    {"m_CIFCode", 122, 'c', 3, true, false},       {"m_ExDestination", 125, 'c', 4, true, false},
    {"m_CashMargin", 129, 'h', 1, true, false},    {"m_TradePrice", 130, 'l', 4, true, false},
    {"m_AvgTrdPrice", 134, 'l', 4, true, false},   {"m_TradeQuantity", 138, 'l', 4, true, false},
    {"m_RemainingQty", 142, 'l', 4, true, false},  {"m_TotalTradedToday", 146, 'l', 4, true, false},
    {"m_OrderType", 150, 'h', 1, true, false},     {"m_OrderVerb", 151, 'h', 1, true, false},
    {"m_Capacity", 152, 'h', 1, true, false},      {"m_TimeInForce", 153, 'h', 1, true, false},
    {"m_OrderStatus", 154, 'c', 2, true, false},   {"m_SettlementNo", 156, 'l', 4, true, false},
    {"m_ExchLMDate", 160, 'l', 4, true, false},    {"m_ExchLMTime", 164, 'l', 4, true, false},
    {"m_LastTransDate", 168, 'l', 4, true, false}, {"m_TimeStamp", 172, 'q', 8, false, false},
};
// Matches the derivative add request in offsets, kinds and widths, and ends at 110 + 4 = 114. The
// text at 94 is named m_Settlor here instead of m_Settid.
const std::vector<SpecField> kMatchAddRequestSpec = {
    {"m_ClOrdID", 0, 't', 20, true, false},      {"m_ClientID", 20, 't', 12, true, false},
    {"m_LegNo", 32, 's', 2, true, false},        {"m_OrderLegNumber", 34, 's', 2, true, false},
    {"m_Symbol", 36, 't', 12, true, false},      {"m_Product", 48, 'c', 2, true, false},
    {"m_CIFCode", 50, 'c', 3, true, false},      {"m_ExDestination", 53, 'c', 4, true, false},
    {"m_CashMargin", 57, 'h', 1, true, false},   {"m_OrderType", 58, 'h', 1, true, false},
    {"m_OrderVerb", 59, 'h', 1, true, false},    {"m_Price", 60, 'l', 4, true, false},
    {"m_StopPx", 64, 'l', 4, true, false},       {"m_MktPercentage", 68, 'l', 4, true, false},
    {"m_OrderQty", 72, 'l', 4, true, false},     {"m_MaxFloor", 76, 'l', 4, true, false},
    {"m_MinQty", 80, 'l', 4, true, false},       {"m_ExecInst", 84, 'h', 1, true, false},
    {"m_Capacity", 85, 'h', 1, true, false},     {"m_TimeInForce", 86, 'h', 1, true, false},
    {"m_ExpiryDate", 87, 'l', 4, true, false},   {"m_ClientAppType", 91, 'c', 2, true, false},
    {"m_PriceProtect", 93, 'b', 1, true, false}, {"m_Settlor", 94, 't', 12, false, false},
    {"m_Date", 106, 'l', 4, true, false},        {"m_Time", 110, 'l', 4, true, false},
};
// Ends at 135 + 8 = 143 like the derivative modification request, and differs from it in the
// spelling of the last field, m_Timestamp.
const std::vector<SpecField> kMatchModRequestSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},    {"m_OrigClOrdID", 18, 't', 20, true, false},
    {"m_ClOrdID", 38, 't', 20, true, false},       {"m_ClientID", 58, 't', 12, true, false},
    {"m_LegNo", 70, 's', 2, true, false},          {"m_OrderLegNumber", 72, 's', 2, true, false},
    {"m_Symbol", 74, 't', 12, true, false},        {"m_CashMargin", 86, 'h', 1, true, false},
    {"m_OrderType", 87, 'h', 1, true, false},      {"m_OrderVerb", 88, 'h', 1, true, false},
    {"m_Price", 89, 'l', 4, true, false},          {"m_StopPx", 93, 'l', 4, true, false},
    {"m_MktProtection", 97, 'l', 4, true, false},  {"m_OrderQty", 101, 'l', 4, true, false},
    {"m_LeavesQty", 105, 'l', 4, true, false},     {"m_CumQty", 109, 'l', 4, true, false},
    {"m_MaxFloor", 113, 'l', 4, true, false},      {"m_MinQty", 117, 'l', 4, true, false},
    {"m_ExecInst", 121, 'h', 1, true, false},      {"m_Capacity", 122, 'h', 1, true, false},
    {"m_TimeInForce", 123, 'h', 1, true, false},   {"m_ExpiryDate", 124, 'l', 4, true, false},
    {"m_ClientAppType", 128, 'c', 2, true, false}, {"m_PriceProtect", 130, 'b', 1, true, false},
    {"m_LastTransDate", 131, 'l', 4, true, false}, {"m_Timestamp", 135, 'q', 8, false, false},
};
// Ends at 184 + 8 = 192. m_SecondaryOrderID has 30 bytes, as in the equity response. m_Referenceid
// is absent, so m_LastTransDate is at 180 instead of 200.
const std::vector<SpecField> kMatchAddResponseSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},
    {"m_SecondaryOrderID", 18, 't', 30, true, false},
    {"m_OrderID", 48, 't', 20, true, false},
    {"m_ClientID", 68, 't', 12, true, false},
    {"m_LegNo", 80, 's', 2, true, false},
    {"m_OrderLegNo", 82, 's', 2, true, false},
    {"m_Symbol", 84, 't', 12, true, false},
    {"m_Product", 96, 'c', 2, true, false},
    {"m_CIFCode", 98, 'c', 3, true, false},
    {"m_ExDestination", 101, 'c', 4, true, false},
    {"m_CashMargin", 105, 'h', 1, true, false},
    {"m_OrderType", 106, 'h', 1, true, false},
    {"m_OrderVerb", 107, 'h', 1, true, false},
    {"m_Price", 108, 'l', 4, true, false},
    {"m_StopPx", 112, 'l', 4, true, false},
    {"m_MktProtection", 116, 'l', 4, true, false},
    {"m_OrderQty", 120, 'l', 4, true, false},
    {"m_LeavesQty", 124, 'l', 4, true, false},
    {"m_CumQty", 128, 'l', 4, true, false},
    {"m_MaxFloor", 132, 'l', 4, true, false},
    {"m_MinQty", 136, 'l', 4, true, false},
    {"m_ExecInst", 140, 'h', 1, true, false},
    {"m_Capacity", 141, 'h', 1, true, false},
    {"m_TimeInForce", 142, 'h', 1, true, false},
    {"m_ExpiryDate", 143, 'l', 4, true, false},
    {"m_ExchSubmitDate", 147, 'l', 4, true, false},
    {"m_RejectCode", 151, 'l', 4, true, false},
    {"m_OrderStatus", 155, 'c', 2, true, false},
    {"m_SubOrderStatus", 157, 'c', 2, true, false},
    {"m_Settlor", 159, 't', 12, false, false},
    {"m_BrokerType", 171, 'h', 1, true, false},
    {"m_ExchgLMDate", 172, 'l', 4, true, false},
    {"m_ExchgLMTime", 176, 'l', 4, true, false},
    {"m_LastTransDate", 180, 'l', 4, true, false},
    {"m_Timestamp", 184, 'q', 8, false, false},
};
// The second of the two tables with a field behind the text. m_RejectBy is given as 205 and lands
// at 205 + 40 = 245. The base of 206 counts that byte but not the text, and the golden body has
// 246 bytes. As row 38 the field gets 'A' + 12, which is 'M'.
const std::vector<SpecField> kMatchAddRejectResponseSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},
    {"m_SecondaryOrderID", 18, 't', 30, true, false},
    {"m_OrderID", 48, 't', 20, true, false},
    {"m_ClientID", 68, 't', 12, true, false},
    {"m_LegNo", 80, 's', 2, true, false},
    {"m_OrderLegNo", 82, 's', 2, true, false},
    {"m_Symbol", 84, 't', 12, true, false},
    {"m_Product", 96, 'c', 2, true, false},
    {"m_CIFCode", 98, 'c', 3, true, false},
    {"m_ExDestination", 101, 'c', 4, true, false},
    {"m_CashMargin", 105, 'h', 1, true, false},
    {"m_OrderType", 106, 'h', 1, true, false},
    {"m_OrderVerb", 107, 'h', 1, true, false},
    {"m_Price", 108, 'l', 4, true, false},
    {"m_StopPx", 112, 'l', 4, true, false},
    {"m_MktProtection", 116, 'l', 4, true, false},
    {"m_OrderQty", 120, 'l', 4, true, false},
    {"m_LeavesQty", 124, 'l', 4, true, false},
    {"m_CumQty", 128, 'l', 4, true, false},
    {"m_MaxFloor", 132, 'l', 4, true, false},
    {"m_MinQty", 136, 'l', 4, true, false},
    {"m_ExecInst", 140, 'h', 1, true, false},
    {"m_Capacity", 141, 'h', 1, true, false},
    {"m_TimeInForce", 142, 'h', 1, true, false},
    {"m_ExpiryDate", 143, 'l', 4, true, false},
    {"m_ExchSubmitDate", 147, 'l', 4, true, false},
    {"m_RejectCode", 151, 'l', 4, true, false},
    {"m_OrderStatus", 155, 'c', 2, true, false},
    {"m_SubOrderStatus", 157, 'c', 2, true, false},
    {"m_ShortByQty", 159, 'l', 4, true, false},
    {"m_ShortByValue", 163, 'q', 8, false, false},
    {"m_Settlor", 171, 't', 12, false, false},
    {"m_ExchgLMDate", 183, 'l', 4, true, false},
    {"m_ExchgLMTime", 187, 'l', 4, true, false},
    {"m_LastTransDate", 191, 'l', 4, true, false},
    {"m_Timestamp", 195, 'q', 8, false, false},
    {"m_RejectTextLength", 203, 's', 2, false, false},
    {"m_RejectText", 205, 'x', 0, false, false},
    {"m_RejectBy", 205, 'b', 1, true, true},
};
// Ends at 163 + 8 = 171, 20 less than the equity accept, since m_ExchgLMDate follows
// m_SubOrderStatus directly at 151 with no m_Referenceid between them.
const std::vector<SpecField> kMatchModAcceptSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},
    {"m_SecondaryOrderID", 18, 't', 30, true, false},
    {"m_ClOrdID", 48, 't', 20, true, false},
    {"m_ClientID", 68, 't', 12, true, false},
    {"m_LegNo", 80, 's', 2, true, false},
    {"m_OrderLegNumber", 82, 's', 2, true, false},
    {"m_Symbol", 84, 't', 12, true, false},
    {"m_Product", 96, 'c', 2, true, false},
    {"m_CIFCode", 98, 'c', 3, true, false},
    {"m_ExDestination", 101, 'c', 4, true, false},
    {"m_CashMargin", 105, 'h', 1, true, false},
    {"m_OrderType", 106, 'h', 1, true, false},
    {"m_OrderVerb", 107, 'h', 1, true, false},
    {"m_Price", 108, 'l', 4, true, false},
    {"m_StopPx", 112, 'l', 4, true, false},
    {"m_OrderQty", 116, 'l', 4, true, false},
    {"m_LeavesQty", 120, 'l', 4, true, false},
    {"m_CumQty", 124, 'l', 4, true, false},
    {"m_MaxFloor", 128, 'l', 4, true, false},
    {"m_MinQty", 132, 'l', 4, true, false},
    {"m_ExecInst", 136, 'h', 1, true, false},
    {"m_Capacity", 137, 'h', 1, true, false},
    {"m_TimeInForce", 138, 'h', 1, true, false},
    {"m_ExpiryDate", 139, 'l', 4, true, false},
    {"m_ExchSubmitDate", 143, 'l', 4, true, false},
    {"m_OrderStatus", 147, 'c', 2, true, false},
    {"m_SubOrderStatus", 149, 'c', 2, true, false},
    {"m_ExchgLMDate", 151, 'l', 4, true, false},
    {"m_ExchgLMTime", 155, 'l', 4, true, false},
    {"m_Date", 159, 'l', 4, true, false},
    {"m_Timestamp", 163, 'q', 8, false, false},
};
// The same size of 171 as the modification accept, by the same exchange of four bytes: m_CancelQty
// at 136 is added and m_ExchSubmitDate is gone.
const std::vector<SpecField> kMatchCancelAcceptSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},
    {"m_SecondaryOrderID", 18, 't', 30, true, false},
    {"m_ClOrdID", 48, 't', 20, true, false},
    {"m_ClientID", 68, 't', 12, true, false},
    {"m_LegNo", 80, 's', 2, true, false},
    {"m_OrderLegNumber", 82, 's', 2, true, false},
    {"m_Symbol", 84, 't', 12, true, false},
    {"m_Product", 96, 'c', 2, true, false},
    {"m_CIFCode", 98, 'c', 3, true, false},
    {"m_ExDestination", 101, 'c', 4, true, false},
    {"m_CashMargin", 105, 'h', 1, true, false},
    {"m_OrderType", 106, 'h', 1, true, false},
    {"m_OrderVerb", 107, 'h', 1, true, false},
    {"m_Price", 108, 'l', 4, true, false},
    {"m_StopPx", 112, 'l', 4, true, false},
    {"m_OrderQty", 116, 'l', 4, true, false},
    {"m_LeavesQty", 120, 'l', 4, true, false},
    {"m_CumQty", 124, 'l', 4, true, false},
    {"m_MaxFloor", 128, 'l', 4, true, false},
    {"m_MinQty", 132, 'l', 4, true, false},
    {"m_CancelQty", 136, 'l', 4, true, false},
    {"m_ExecInst", 140, 'h', 1, true, false},
    {"m_Capacity", 141, 'h', 1, true, false},
    {"m_TimeInForce", 142, 'h', 1, true, false},
    {"m_ExpiryDate", 143, 'l', 4, true, false},
    {"m_OrderStatus", 147, 'c', 2, true, false},
    {"m_SubOrderStatus", 149, 'c', 2, true, false},
    {"m_ExchgLMDate", 151, 'l', 4, true, false},
    {"m_ExchgLMTime", 155, 'l', 4, false, false},
    {"m_Date", 159, 'l', 4, true, false},
    {"m_Timestamp", 163, 'q', 8, false, false},
};
// Has m_BrokerType at 147, which puts m_ExchgLMDate at 148, and ends at 160 + 8 = 168. The next
// table lacks that byte, so the two classes cannot share one table as the equity pair does.
const std::vector<SpecField> kMatchCancelRespSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},   {"m_SecondaryOrderID", 18, 't', 30, true, false},
    {"m_ClOrdID", 48, 't', 20, true, false},      {"m_ClientID", 68, 't', 12, true, false},
    {"m_LegNo", 80, 's', 2, true, false},         {"m_OrderLegNumber", 82, 's', 2, true, false},
    {"m_Symbol", 84, 't', 12, true, false},       {"m_Product", 96, 'c', 2, true, false},
    {"m_CIFCode", 98, 'c', 3, true, false},       {"m_ExDestination", 101, 'c', 4, true, false},
    {"m_CashMargin", 105, 'h', 1, true, false},   {"m_OrderType", 106, 'h', 1, true, false},
    {"m_OrderVerb", 107, 'h', 1, true, false},    {"m_Price", 108, 'l', 4, true, false},
    {"m_StopPx", 112, 'l', 4, true, false},       {"m_OrderQty", 116, 'l', 4, true, false},
    {"m_LeavesQty", 120, 'l', 4, true, false},    {"m_CumQty", 124, 'l', 4, true, false},
    {"m_MaxFloor", 128, 'l', 4, true, false},     {"m_MinQty", 132, 'l', 4, true, false},
    {"m_ExecInst", 136, 'h', 1, true, false},     {"m_Capacity", 137, 'h', 1, true, false},
    {"m_TimeInForce", 138, 'h', 1, true, false},  {"m_ExpiryDate", 139, 'l', 4, true, false},
    {"m_OrderStatus", 143, 'c', 2, true, false},  {"m_SubOrderStatus", 145, 'c', 2, true, false},
    {"m_BrokerType", 147, 'h', 1, true, false},   {"m_ExchgLMDate", 148, 'l', 4, true, false},
    {"m_ExchgLMTime", 152, 'l', 4, false, false}, {"m_Date", 156, 'l', 4, true, false},
    {"m_Timestamp", 160, 'q', 8, false, false},
};
// One byte shorter than the table above, 159 + 8 = 167. Without m_BrokerType the rows from
// m_ExchgLMDate on lie one lower, at 147, 151, 155 and 159.
const std::vector<SpecField> kMatchCancelResponseSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},  {"m_SecondaryOrderID", 18, 't', 30, true, false},
    {"m_ClOrdID", 48, 't', 20, true, false},     {"m_ClientID", 68, 't', 12, true, false},
    {"m_LegNo", 80, 's', 2, true, false},        {"m_OrderLegNumber", 82, 's', 2, true, false},
    {"m_Symbol", 84, 't', 12, true, false},      {"m_Product", 96, 'c', 2, true, false},
    {"m_CIFCode", 98, 'c', 3, true, false},      {"m_ExDestination", 101, 'c', 4, true, false},
    {"m_CashMargin", 105, 'h', 1, true, false},  {"m_OrderType", 106, 'h', 1, true, false},
    {"m_OrderVerb", 107, 'h', 1, true, false},   {"m_Price", 108, 'l', 4, true, false},
    {"m_StopPx", 112, 'l', 4, true, false},      {"m_OrderQty", 116, 'l', 4, true, false},
    {"m_LeavesQty", 120, 'l', 4, true, false},   {"m_CumQty", 124, 'l', 4, true, false},
    {"m_MaxFloor", 128, 'l', 4, true, false},    {"m_MinQty", 132, 'l', 4, true, false},
    {"m_ExecInst", 136, 'h', 1, true, false},    {"m_Capacity", 137, 'h', 1, true, false},
    {"m_TimeInForce", 138, 'h', 1, true, false}, {"m_ExpiryDate", 139, 'l', 4, true, false},
    {"m_OrderStatus", 143, 'c', 2, true, false}, {"m_SubOrderStatus", 145, 'c', 2, true, false},
    {"m_ExchgLMDate", 147, 'l', 4, true, false}, {"m_ExchgLMTime", 151, 'l', 4, false, false},
    {"m_Date", 155, 'l', 4, true, false},        {"m_Timestamp", 159, 'q', 8, false, false},
};
// Row for row the same as the equity rejection response table: the length is at 130 and the text
// at 132, so the base is 132 and the golden body 172 bytes.
const std::vector<SpecField> kMatchRejectionResSpec = {
    {"m_PelkOrderID", 0, 't', 18, true, false},
    {"m_SecondaryOrderID", 18, 't', 30, true, false},
    {"m_ClOrdID", 48, 't', 20, true, false},
    {"m_ClientID", 68, 't', 12, true, false},
    {"m_LegNo", 80, 's', 2, true, false},
    {"m_OrderLegNumber", 82, 's', 2, true, false},
    {"m_Product", 84, 'c', 2, true, false},
    {"m_ExDestination", 86, 'c', 4, true, false},
    {"m_RejectBy", 90, 'b', 1, true, false},
    {"m_RejectCode", 91, 'l', 4, true, false},
    {"m_RejectResponse", 95, 'h', 1, true, false},
    {"m_OrderStatus", 96, 'c', 2, true, false},
    {"m_ShortByQty", 98, 'l', 4, true, false},
    {"m_ShortByValue", 102, 'q', 8, false, false},
    {"m_ExchDate", 110, 'l', 4, true, false},
    {"m_ExchTime", 114, 'l', 4, true, false},
    {"m_Date", 118, 'l', 4, true, false},
    {"m_Timestamp", 122, 'q', 8, false, false},
    {"m_RejectTextLength", 130, 's', 2, false, false},
    {"m_RejectText", 132, 'x', 0, false, false},
};
// Starts with a one-byte code, so the first text is at offset 1 and the numbers fall on odd
// offsets such as 73. A reader or writer that aligned fields would fail here at once. The table
// ends at 83 + 4 = 87.
const std::vector<SpecField> kExerciseDeskSpec = {
    {"m_ExrAction", 0, 'h', 1, true, false},      {"m_ClOrdID", 1, 't', 20, true, false},
    {"m_OrderID", 21, 't', 18, true, false},      {"m_ClientID", 39, 't', 12, true, false},
    {"m_Symbol", 51, 't', 12, true, false},       {"m_Product", 63, 'c', 2, true, false},
    {"m_CIFCode", 65, 'c', 3, true, false},       {"m_ExDestination", 68, 'c', 4, true, false},
    {"m_ExrType", 72, 'h', 1, true, false},       {"m_ExrDontExrQty", 73, 'l', 4, true, false},
    {"m_ClientAppType", 77, 'c', 2, true, false}, {"m_TransDate", 79, 'l', 4, true, false},
    {"m_TransTime", 83, 'l', 4, true, false},
};
// Ends at 86 + 8 = 94. m_EightByteValue is row 12, so its last byte is 0C: the expected bytes are
// 01 02 03 04 05 06 07 0C.
const std::vector<SpecField> kExerciseOrderResponseSpec = {
    {"m_OrderID", 0, 't', 18, true, false},
    {"m_SecondaryOrderID", 18, 't', 20, true, false},
    {"m_ClientID", 38, 't', 12, true, false},
    {"m_Symbol", 50, 't', 12, true, false},
    {"m_Product", 62, 'c', 2, true, false},
    {"m_CIFCode", 64, 'c', 3, true, false},
    {"m_ExDestination", 67, 'c', 4, true, false},
    {"m_OrderQty", 71, 'l', 4, true, false},
    {"m_OrderStatus", 75, 'c', 2, true, false},
    {"m_RejectedCode", 77, 'l', 4, true, false},
    {"m_ExerciseFlag", 81, 'h', 1, true, false},
    {"m_LastTransDate", 82, 'l', 4, true, false},
    {"m_EightByteValue", 86, 'q', 8, false, false},
};

// The start-of-day download and instrument information messages.
const std::vector<SpecField> kDownLoadRequestSpec = {
    {"m_QueryType", 0, 'h', 1, true, false},
    {"m_Date", 1, 'l', 4, true, false},
    {"m_Int64AfterDate", 5, 'q', 8, false, false},
};
// One of the longest bodies, ending at 255 + 8 = 263. The 21-byte m_DispSymbol at 108 gives the
// later rows odd starts such as 129 and 141. Every text row whose index divides by three is full
// width, for example m_LastModifyUserId, row 6, with twelve times 'g'.
const std::vector<SpecField> kDownLoadOrderSpec = {
    {"m_OrderID", 0, 't', 18, true, false},
    {"m_ClOrdID", 18, 't', 20, true, false},
    {"m_ExchRefNo", 38, 't', 30, true, false},
    {"m_LegNo", 68, 's', 2, true, false},
    {"m_OrderLegNo", 70, 's', 2, true, false},
    {"m_OnbehalfOfUser", 72, 't', 12, true, false},
    {"m_LastModifyUserId", 84, 't', 12, true, false},
    {"m_Symbol", 96, 't', 12, true, false},
    {"m_DispSymbol", 108, 't', 21, true, false},
    {"m_Product", 129, 'c', 2, true, false},
    {"m_CIFCode", 131, 'c', 3, true, false},
    {"m_ExDestination", 134, 'c', 4, true, false},
    {"m_CashMargin", 138, 'h', 1, true, false},
    {"m_OrderType", 139, 'h', 1, true, false},
    {"m_OrderVerb", 140, 'h', 1, true, false},
    {"m_Price", 141, 'l', 4, true, false},
    {"m_StopPx", 145, 'l', 4, true, false},
    {"m_MktPercentage", 149, 'l', 4, true, false},
    {"m_TotalQty", 153, 'l', 4, true, false},
    {"m_RemainQty", 157, 'l', 4, true, false},
    {"m_DispQty", 161, 'l', 4, true, false},
    {"m_DispRemain", 165, 'l', 4, true, false},
    {"m_ExecutedQty", 169, 'l', 4, true, false},
    {"m_AvgPrice", 173, 'l', 4, true, false},
    {"m_MinQty", 177, 'l', 4, true, false},
    {"m_TimeInForce", 181, 'h', 1, true, false},
    {"m_ExpiryDate", 182, 'l', 4, true, false},
    {"m_RejectionCode", 186, 'l', 4, true, false},
    {"m_OrderStatus", 190, 'c', 2, true, false},
    {"m_SubOrderStatus", 192, 'c', 2, true, false},
    {"m_AccountNo", 194, 't', 12, true, false},
    {"m_SettlementNo", 206, 'l', 4, true, false},
    {"m_ExchLmDate", 210, 'l', 4, true, false},
    {"m_ExchLmTime", 214, 'l', 4, true, false},
    {"m_ExtraText", 218, 't', 12, true, false},
    {"m_BrokerType", 230, 'h', 1, true, false},
    {"m_Referenceid", 231, 't', 20, true, false},
    {"m_LastModifiedDate", 251, 'l', 4, true, false},
    {"m_EightByteValue", 255, 'q', 8, true, false},
};
// Ends at 241 + 8 = 249. Two 18-byte and two 30-byte texts come first, each pair side by side; row
// indexes 0 to 3 make the four values different. m_settlNo starts with a small s after the prefix,
// as the name in the layout must.
const std::vector<SpecField> kDownloadTradeSpec = {
    {"m_OrderID", 0, 't', 18, true, false},
    {"m_TradeId", 18, 't', 18, true, false},
    {"m_ExchRefNo", 36, 't', 30, true, false},
    {"m_ExchTradeRefNo", 66, 't', 30, true, false},
    {"m_OnbehalfOfUser", 96, 't', 12, true, false},
    {"m_LastModifyUserId", 108, 't', 12, true, false},
    {"m_Symbol", 120, 't', 12, true, false},
    {"m_DispSymbol", 132, 't', 21, true, false},
    {"m_Product", 153, 'c', 2, true, false},
    {"m_CIFCode", 155, 'c', 3, true, false},
    {"m_ExDestination", 158, 'c', 4, true, false},
    {"m_OrderVerb", 162, 'h', 1, true, false},
    {"m_TradeQty", 163, 'l', 4, true, false},
    {"m_TradePrice", 167, 'l', 4, true, false},
    {"m_TotalTradedToday", 171, 'l', 4, true, false},
    {"m_CashMargin", 175, 'h', 1, true, false},
    {"m_settlNo", 176, 'l', 4, true, false},
    {"m_Brokerage", 180, 'l', 4, true, false},
    {"m_ExtraText", 184, 't', 12, true, false},
    {"m_ContractorId", 196, 't', 12, true, false},
    {"m_BrokerType", 208, 'h', 1, true, false},
    {"m_Referenceid", 209, 't', 20, true, false},
    {"m_ExchLmDate", 229, 'l', 4, true, false},
    {"m_ExchLmTime", 233, 'l', 4, true, false},
    {"m_LastModifiedDate", 237, 'l', 4, true, false},
    {"m_EightByteValue", 241, 'q', 8, true, false},
};
// Twelve bytes in all. The golden body is 01 02 03 00 from row 0 followed by 01 02 03 04 05 06 07
// 01 from row 1.
const std::vector<SpecField> kAlertDownloadRequestSpec = {
    {"m_Date", 0, 'l', 4, true, false},
    {"m_EightByteValue", 4, 'q', 8, true, false},
};
// Holds TAlertDownloadResponse to 15 bytes: twelve times 'a', then 'B', then 01 02. The golden
// m_NoofRecords is therefore 258 although no records follow, so Unpack has to stop after these
// three fields whatever the count says.
const std::vector<SpecField> kAlertDownloadHeaderSpec = {
    {"m_ClientID", 0, 't', 12, true, false},
    {"m_End_Block", 12, 'b', 1, true, false},
    {"m_NoofRecords", 13, 's', 2, true, false},
};
// Ends at 23 + 4 = 27. m_ExchangeID is a four-byte text here, while most order tables carry the
// exchange as a code of the same width.
const std::vector<SpecField> kSecurityInfoRequestSpec = {
    {"m_ProductType", 0, 'c', 2, true, false},   {"m_Symbol", 2, 't', 12, true, false},
    {"m_ExchangeID", 14, 't', 4, true, false},   {"m_ReportType", 18, 'h', 1, true, false},
    {"m_TransactDate", 19, 'l', 4, true, false}, {"m_TransactTime", 23, 'l', 4, true, false},
};
// Without m_ReportType the two dates and times lie one byte lower than in the table above, at 18
// and 22. The three-byte m_CIFCode comes last and gives 26 + 3 = 29.
const std::vector<SpecField> kSPSecurityInfoRequestSpec = {
    {"m_ProductType", 0, 'c', 2, true, false},   {"m_Symbol", 2, 't', 12, true, false},
    {"m_ExchangeID", 14, 't', 4, true, false},   {"m_TransactDate", 18, 'l', 4, true, false},
    {"m_TransactTime", 22, 'l', 4, true, false}, {"m_CIFCode", 26, 'c', 3, true, false},
};
// The same offsets and kinds as the security info request, under other names. The capital X in
// m_EXchLmDate and m_EXchLmTime matters twice, for the search in the layout and for the dump,
// which is compared for this class.
const std::vector<SpecField> kSecurityInfoRespSpec = {
    {"m_Product", 0, 'c', 2, true, false},     {"m_ExchSymbol", 2, 't', 12, true, false},
    {"m_ExchangeID", 14, 't', 4, true, false}, {"m_ReportType", 18, 'h', 1, true, false},
    {"m_EXchLmDate", 19, 'l', 4, true, false}, {"m_EXchLmTime", 23, 'l', 4, true, false},
};
// Ends at 284 + 6 = 290. m_ExchInsStat shows the cut of a short text: it is row 17, so "T17" goes
// into two bytes as "T1". m_Purpose is row 15 and is filled with 128 times 'p'. m_ForeignHolding
// and m_ParValue are left out of the dump.
const std::vector<SpecField> kInstrInfoStructSpec = {
    {"m_SecurityName", 0, 't', 32, true, false},     {"m_ISINCode", 32, 't', 12, true, false},
    {"m_ExchSymbol", 44, 't', 12, true, false},      {"m_Series", 56, 't', 2, true, false},
    {"m_ExchToken", 58, 'l', 4, true, false},        {"m_FaceValue", 62, 'l', 4, true, false},
    {"m_TickSize", 66, 'l', 4, true, false},         {"m_LotSize", 70, 'l', 4, true, false},
    {"m_PriceFilterHigh", 74, 'l', 4, true, false},  {"m_PriceFilterLow", 78, 'l', 4, true, false},
    {"m_BCStartDate", 82, 'l', 4, true, false},      {"m_BCEndDate", 86, 'l', 4, true, false},
    {"m_ExDate", 90, 'l', 4, true, false},           {"m_NDStartDate", 94, 'l', 4, true, false},
    {"m_NDEndDate", 98, 'l', 4, true, false},        {"m_Purpose", 102, 't', 128, true, false},
    {"m_Recdate", 230, 'l', 4, true, false},         {"m_ExchInsStat", 234, 't', 2, true, false},
    {"m_IssuedQty", 236, 'l', 4, true, false},       {"m_CeilingQty", 240, 'l', 4, true, false},
    {"m_ListDate", 244, 'l', 4, true, false},        {"m_ForeignPct", 248, 'l', 4, true, false},
    {"m_ForeignHolding", 252, 'q', 8, false, false}, {"m_ParValue", 260, 'q', 8, false, false},
    {"m_IssuedPrice", 268, 'l', 4, true, false},     {"m_InsRemark1", 272, 't', 6, true, false},
    {"m_InsRemark2", 278, 't', 6, true, false},      {"m_InsRemark3", 284, 't', 6, true, false},
};
// Five groups with the same shape: two prices, a trade count, an eight-byte turnover and a volume.
// Each takes 4 + 4 + 4 + 8 + 4 = 24 bytes, so groups start at 0, 24, 48, 72 and 96 and the body
// ends at 120. The turnover of each group is not printed.
const std::vector<SpecField> kInstStatStructSpec = {
    {"m_WToDHPrice", 0, 'l', 4, true, false},      {"m_WToDLPrice", 4, 'l', 4, true, false},
    {"m_WToDNoTrds", 8, 'l', 4, true, false},      {"m_WToDTurnover", 12, 'q', 8, false, false},
    {"m_WToDVolume", 20, 'l', 4, true, false},     {"m_MToDHPrice", 24, 'l', 4, true, false},
    {"m_MToDLPrice", 28, 'l', 4, true, false},     {"m_MToDNoTrds", 32, 'l', 4, true, false},
    {"m_MToDTurnover", 36, 'q', 8, false, false},  {"m_MToDVolume", 44, 'l', 4, true, false},
    {"m_YToDHPrice", 48, 'l', 4, true, false},     {"m_YToDLPrice", 52, 'l', 4, true, false},
    {"m_YToDNoTrds", 56, 'l', 4, true, false},     {"m_YToDTurnover", 60, 'q', 8, false, false},
    {"m_YToDVolume", 68, 'l', 4, true, false},     {"m_twleMHPrice", 72, 'l', 4, true, false},
    {"m_twleMDdLPrice", 76, 'l', 4, true, false},  {"m_twleMNoTrds", 80, 'l', 4, true, false},
    {"m_twleMTurnover", 84, 'q', 8, false, false}, {"m_twleMVolume", 92, 'l', 4, true, false},
    {"m_allTimeHPrice", 96, 'l', 4, true, false},  {"m_allTimeDdLPrice", 100, 'l', 4, true, false},
    {"m_allTimeNoTrds", 104, 'l', 4, true, false}, {"m_allTimeTurnover", 108, 'q', 8, false, false},
    {"m_allTimeVolume", 116, 'l', 4, true, false},
};
// Ends at 215 + 8 = 223, mixing eight-byte and four-byte numbers with texts of 2 to 20 bytes.
// m_ImSpreadBenefitFlag is row 32, past the alphabet, so byte 214 holds 'A' + 32 % 26, which is
// 'G'.
const std::vector<SpecField> kContractDetailSpec = {
    {"m_ExchID", 0, 't', 4, true, false},
    {"m_UnderlyngSymbol", 4, 't', 12, true, false},
    {"m_ExpiryDate", 16, 'l', 4, true, false},
    {"m_InstrumentType", 20, 't', 3, true, false},
    {"m_StrikePrice", 23, 'l', 4, true, false},
    {"m_OptionType", 27, 't', 2, true, false},
    {"m_ExchTokenNo", 29, 'l', 4, true, false},
    {"m_TickSize", 33, 'l', 4, true, false},
    {"m_LotQty", 37, 'q', 8, true, false},
    {"m_QtyMultiplier", 45, 'q', 8, true, false},
    {"m_PriceFilterHigh", 53, 'l', 4, true, false},
    {"m_PriceFilterLow", 57, 'l', 4, true, false},
    {"m_PriceQuotationUnits", 61, 'l', 4, true, false},
    {"m_PriceQuotationMetric", 65, 't', 5, true, false},
    {"m_MaxOrderSize", 70, 'q', 8, true, false},
    {"m_MaxOrderValue", 78, 'q', 8, true, false},
    {"m_SpecialBuyMargin", 86, 'q', 8, true, false},
    {"m_SpecialSellMargin", 94, 'q', 8, true, false},
    {"m_TotalMargin", 102, 'q', 8, true, false},
    {"m_CarryFrwdMrgnPct", 110, 'l', 4, true, false},
    {"m_IntraDayMrgnPct", 114, 'l', 4, true, false},
    {"m_GrossExpMrgnPct", 118, 'l', 4, true, false},
    {"m_PriceMultiplier", 122, 'q', 8, true, false},
    {"m_PriceUnit", 130, 't', 20, true, false},
    {"m_QtyUnit", 150, 't', 20, true, false},
    {"m_DeliveryUnit", 170, 't', 20, true, false},
    {"m_TenderStartDate", 190, 'l', 4, true, false},
    {"m_TenderEndDate", 194, 'l', 4, true, false},
    {"m_AdditionalBuyMargin", 198, 'l', 4, true, false},
    {"m_AdditionalSellMargin", 202, 'l', 4, true, false},
    {"m_TenderBuyMargin", 206, 'l', 4, true, false},
    {"m_TenderSellMargin", 210, 'l', 4, true, false},
    {"m_ImSpreadBenefitFlag", 214, 'b', 1, true, false},
    {"m_CostPerTick", 215, 'q', 8, true, false},
};
// Ends with the single character m_Status at 111, row 12, expected as 'M'. m_ExchangeID is a code
// in this table, not text as in the security info ones. The names m_DisplaySymbo11 and
// m_DisplaySymbo12 end in two digits and must stay as the layout spells them.
const std::vector<SpecField> kSpreadContractSpec = {
    {"m_Product", 0, 'c', 2, true, false},
    {"m_UniqueSymbol", 2, 't', 12, true, false},
    {"m_ExchangeID", 14, 'c', 4, true, false},
    {"m_UnderLyingCode", 18, 't', 12, true, false},
    {"m_ContractSymbol1", 30, 't', 12, true, false},
    {"m_ContractSymbol2", 42, 't', 12, true, false},
    {"m_DisplaySymbo11", 54, 't', 21, true, false},
    {"m_DisplaySymbo12", 75, 't', 21, true, false},
    {"m_CIFCode", 96, 'c', 3, true, false},
    {"m_ReferencePrice", 99, 'l', 4, true, false},
    {"m_LowRange", 103, 'l', 4, true, false},
    {"m_HighRange", 107, 'l', 4, true, false},
    {"m_Status", 111, 'b', 1, true, false},
};
// Ends at 256 + 4 = 260. m_ISINCODE is all capitals here, unlike m_ISINCode in the instrument
// table. m_Series is row 6 and holds "gg"; m_Purpose is row 18 and holds 128 times 's'.
const std::vector<SpecField> kSecurityInfoResponseSpec = {
    {"m_ProductType", 0, 'c', 2, true, false},     {"m_Symbol", 2, 't', 12, true, false},
    {"m_ExchangeID", 14, 't', 4, true, false},     {"m_SecurityName", 18, 't', 32, true, false},
    {"m_ISINCODE", 50, 't', 12, true, false},      {"m_ExchSymbol", 62, 't', 12, true, false},
    {"m_Series", 74, 't', 2, true, false},         {"m_ExchToken", 76, 'l', 4, true, false},
    {"m_FaceValue", 80, 'l', 4, true, false},      {"m_TickSize", 84, 'l', 4, true, false},
    {"m_LotSize", 88, 'l', 4, true, false},        {"m_PriceFilterHigh", 92, 'l', 4, true, false},
    {"m_PriceFilterLow", 96, 'l', 4, true, false}, {"m_BCStartDate", 100, 'l', 4, true, false},
    {"m_BCEndDate", 104, 'l', 4, true, false},     {"m_ExDate", 108, 'l', 4, true, false},
    {"m_NDStartDate", 112, 'l', 4, true, false},   {"m_NDEndDate", 116, 'l', 4, true, false},
    {"m_Purpose", 120, 't', 128, true, false},     {"m_LMDate", 248, 'l', 4, true, false},
    {"m_LMTime", 252, 'l', 4, true, false},        {"m_RecordDate", 256, 'l', 4, true, false},
};
// Ends at 37 + 4 = 41. Three four-byte numbers surround the eight-byte m_RequestStamp at 25; their
// last bytes are their row indexes, 04, 06 and 07, so swapping two of them cannot go unseen.
const std::vector<SpecField> kConvertToDeliveryQuerySpec = {
    {"m_Symbol", 0, 't', 12, true, false},       {"m_Product", 12, 'c', 2, true, false},
    {"m_CIFCode", 14, 'c', 3, true, false},      {"m_ExchangeId", 17, 'c', 4, true, false},
    {"m_TransactDate", 21, 'l', 4, true, false}, {"m_RequestStamp", 25, 'q', 8, true, false},
    {"m_StartDate", 33, 'l', 4, true, false},    {"m_EndDate", 37, 'l', 4, true, false},
};
// Ends at 59 + 2 = 61. m_Status is a code in this record, where the conversion confirmation table
// has a two-byte text of the same name.
const std::vector<SpecField> kCTDRecordSpec = {
    {"m_Symbol", 0, 't', 12, true, false},       {"m_ExDestination", 12, 'c', 4, true, false},
    {"m_BuySell", 16, 'h', 1, true, false},      {"m_ConvertQty", 17, 'l', 4, true, false},
    {"m_TradeDate", 21, 'l', 4, true, false},    {"m_Status", 25, 'c', 2, true, false},
    {"m_SettlementNO", 27, 'l', 4, true, false}, {"m_Respcode", 31, 'l', 4, true, false},
    {"m_TransactDate", 35, 'l', 4, true, false}, {"m_RequestStamp", 39, 'q', 8, true, false},
    {"m_UserCode", 47, 't', 12, true, false},    {"m_Product", 59, 'c', 2, true, false},
};

// Length of the rejection text in the golden messages. The tables count offsets without it, so
// changing it needs no edit there, but the text member must hold that many characters plus the
// terminator that ExpectFields reads up to.
constexpr int16_t kTextLength = 40;

// Compares names exactly and returns the first match, or null when there is none. The pointer
// refers to an element of the layout itself, so it is valid as long as the layout is.
const FieldDesc* FindField(const MessageLayout& layout, std::string_view name) {
    for (const FieldDesc& f : layout.fields) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

// Bridges the layout's enum and the letters in the tables, so that Fill can report a field whose
// kind has changed on one side.
char KindLetter(FieldKind kind) {
    switch (kind) {
        case FieldKind::Text:
            return 't';
        case FieldKind::Code:
            return 'c';
        case FieldKind::CodeChar:
            return 'h';
        case FieldKind::Char:
            return 'b';
        case FieldKind::Short:
            return 's';
        case FieldKind::Long:
            return 'l';
        case FieldKind::Int64:
            return 'q';
        case FieldKind::CountedText:
            return 'x';
    }
    // Reached for a value that no case lists. No table uses this letter, so Fill's comparison of
    // kinds fails for such a field instead of packing it in some default way.
    return '?';
}

// A row index of the table whose code fits the width and decodes back to itself.
int32_t PickCode(const CodeTable& table, size_t width, size_t seed) {
    const size_t rows = table.rows.size();
    // Tries each row at most once. An empty table never enters the body, so the modulo below does
    // not divide by zero.
    for (size_t k = 0; k < rows; ++k) {
        // Starting at the seed and wrapping spreads the picks over the table. With 4 rows and seed
        // 5 the order is 1, 2, 3, 0.
        const auto index = static_cast<int32_t>((seed + k) % rows);
        const std::string_view code = table.Encode(index);
        // Three conditions make a row usable: it has a code at all, the code fits the field, and
        // decoding leads back to the same row. The last one passes over a code that two rows share
        // and that decodes to the other row, because the round trip could not give this index
        // back.
        if (!code.empty() && code.size() <= width && table.Decode(code) == index) {
            return index;
        }
    }
    // No index is negative, so Fill can tell this result from a usable row.
    return -1;
}

// Written independently of the message classes, so the expected bytes do not come from the code
// under test. There is no range check: at + width must not pass the end of the vector.
void PutBigEndian(std::vector<uint8_t>& bytes, size_t at, uint64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) {
        // Byte i gets the bits that lie 8 * (width - 1 - i) up from the bottom. For 0x01020309 and
        // width 4 the shifts are 24, 16, 8 and 0, which gives 01 02 03 09.
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
    }
}

// What a field holds in the test, and the bytes it must pack to.
struct Expected {
    // Used by the t and x rows and empty for all others.
    std::string text;
    // Used by the other kinds. For c and h rows it is the index into the code table, not the code;
    // for b rows it is the character's value. It stays 0 for the length row, which is not compared
    // field by field.
    int64_t number = 0;
};

// Builds a message and its expected bytes side by side from one table, so both describe the same
// values without Pack or Unpack having run. After construction it is only read. The vectors spec_
// and expected_ run in parallel, row i to entry i.
template <typename Msg>
class Golden {
public:
    // The size has to be known before the first Fill, because Fill writes into bytes_ by position.
    // That is why the rows are gone through twice, once to look for a text and once to fill.
    Golden(const std::vector<SpecField>& spec, size_t baseSize) : spec_(spec) {
        hasText_ = false;
        for (const SpecField& s : spec) {
            hasText_ = hasText_ || s.kind == 'x';
        }
        // baseSize includes the two length bytes but not the text. The equity rejection with base
        // 152 becomes 192, and a class without a text keeps its base size.
        size_ = baseSize + (hasText_ ? kTextLength : 0);
        // Zeros are the padding expected behind short texts and short codes, so Fill writes just
        // the bytes that carry a value.
        bytes_.assign(size_, 0);
        for (size_t i = 0; i < spec.size(); ++i) {
            // The row index goes along as the source of the field's value, so moving a row in a
            // table changes the golden values of the rows behind it.
            Fill(spec[i], i);
        }
    }

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    const Msg& message() const { return msg_; }
    size_t size() const { return size_; }

    // Each field of the unpacked message as the golden value.
    void ExpectFields(const Msg& got) const {
        for (size_t i = 0; i < spec_.size(); ++i) {
            const SpecField& s = spec_[i];
            // The layout has no field of this name, so there would be nothing to look up. A wrong
            // length would still show in the compared bytes.
            if (std::string_view(s.name) == "m_RejectTextLength") {
                continue;
            }
            // Adds the field's name to a failure below, which otherwise would show two values and
            // no hint of the row.
            SCOPED_TRACE(s.name);
            const FieldDesc* f = FindField(Msg::layout(), s.name);
            // The address is converted to FieldsType first, since member expects the address of
            // that part and it need not be the address of the whole message. The const is dropped
            // because member takes a plain pointer; the value is only read.
            const void* p = f->member(const_cast<void*>(
                static_cast<const void*>(static_cast<const typename Msg::FieldsType*>(&got))));
            const Expected& e = expected_[i];
            switch (s.kind) {
                case 't':
                case 'x':
                    // Reads up to the terminator. A text that fills its wire field therefore
                    // passes only if the member has a further zero byte behind it, which checks
                    // that Unpack terminates full fields.
                    EXPECT_EQ(std::string(static_cast<const char*>(p)), e.text);
                    break;
                case 'c':
                case 'h':
                case 'l':
                    // The member holds the row index of the code table for c and h, and the plain
                    // number for l. All three are 32 bits wide.
                    EXPECT_EQ(*static_cast<const int32_t*>(p), e.number);
                    break;
                case 'b':
                    EXPECT_EQ(*static_cast<const char*>(p), static_cast<char>(e.number));
                    break;
                case 's':
                    EXPECT_EQ(*static_cast<const int16_t*>(p), e.number);
                    break;
                case 'q':
                    // The whole 64-bit value is compared, so a field read as two halves in the
                    // wrong order fails.
                    EXPECT_EQ(*static_cast<const int64_t*>(p), e.number);
                    break;
            }
        }
    }

    // The Dump the wire table marks: the class's header, then the printed fields in order.
    std::string ExpectedDump() const {
        std::ostringstream out;
        // The header line leaves out the first character of the class name and ends in a space
        // before the line break. Both are part of the exact comparison in CheckClass.
        out << " Dump of " << Msg::layout().className.substr(1) << "--> \n";
        for (size_t i = 0; i < spec_.size(); ++i) {
            const SpecField& s = spec_[i];
            if (!s.dump) {
                continue;
            }
            const std::string name = s.name;
            // Counted texts are not included here. That has no effect on the result, as none of
            // the x rows is marked for the dump.
            const bool text = s.kind == 't';
            // A dash follows the name of a text and a space that of any other kind. m_Referenceid
            // is a text printed with a space, so it is handled by name.
            out << (name == "m_Referenceid" ? " m_Referenceid " : " " + name + (text ? "-" : " "));
            if (text) {
                out << expected_[i].text;
            } else if (s.kind == 'b') {
                // Printed as the character itself; without the cast the stream would show its
                // number, 87 instead of 'W'.
                out << static_cast<char>(expected_[i].number);
            } else {
                // Codes appear as their row index, not as the letters on the wire. A number at row
                // 14 such as m_OrderQty prints as 16909070, which is 0x0102030E.
                out << expected_[i].number;
            }
            out << "\n";
        }
        return out.str();
    }

private:
    // Gives row i its value, in the message member and in the expected bytes. The checks on name,
    // kind and width come first, because the casts below trust the table's kind to name the
    // member's real type.
    void Fill(const SpecField& s, size_t i) {
        // Comes before any return, including those of failed assertions, so that expected_ has an
        // entry for each row and its indexes go on matching those of spec_.
        expected_.emplace_back();
        Expected& e = expected_.back();
        if (std::string_view(s.name) == "m_RejectTextLength") {
            // The length is set in the bytes here and in the message by the text row, which
            // reaches it through lengthMember. 40 is written as 00 28.
            PutBigEndian(bytes_, s.offset, kTextLength, 2);
            return;
        }
        const FieldDesc* f = FindField(Msg::layout(), s.name);
        // A misspelt name in a table ends up here. The assertion leaves Fill for this row and
        // reports both the field and the class.
        ASSERT_NE(f, nullptr) << s.name << " is not in the layout of " << Msg::layout().className;
        ASSERT_EQ(KindLetter(f->kind), s.kind) << s.name;
        // Only these two kinds have a width that the layout states in a way the table can be
        // compared with; the others follow from the kind or, for the text, from its length.
        if (s.kind == 't' || s.kind == 'c') {
            ASSERT_EQ(f->width, s.width) << s.name;
        }
        // Turns the table's offset into the real one: 225 becomes 265 for the equity m_RejectBy,
        // while rows before the text keep their offset.
        const size_t at = s.offset + (s.afterText ? kTextLength : 0);
        // As in ExpectFields, the conversion to FieldsType gives member the address it counts
        // from.
        void* member = f->member(static_cast<typename Msg::FieldsType*>(&msg_));
        switch (s.kind) {
            case 't': {
                // Every third text fills its field to the last byte.
                e.text = i % 3 == 0 ? std::string(s.width, static_cast<char>('a' + i % 26))
                                    : "T" + std::to_string(i);
                // Narrow fields cut the short form, so a two-byte text at row 17 holds "T1"
                // instead of "T17". Longer values would run into the next field's bytes.
                e.text.resize(std::min(e.text.size(), s.width));
                // Copies no terminator. The member is expected to hold zeros behind the copied
                // characters from the message's own construction.
                std::memcpy(member, e.text.data(), e.text.size());
                std::memcpy(&bytes_[at], e.text.data(), e.text.size());
                break;
            }
            case 'x': {
                // One repeated letter is enough here, as the position is checked by the length
                // before the text and, in two tables, by m_RejectBy behind it.
                e.text = std::string(kTextLength, 'r');
                std::memcpy(member, e.text.data(), e.text.size());
                *static_cast<int16_t*>(
                    f->lengthMember(static_cast<typename Msg::FieldsType*>(&msg_))) = kTextLength;
                // Uses the plain offset, since the text is what the shifted fields are counted
                // from and is never shifted itself.
                std::memcpy(&bytes_[s.offset], e.text.data(), e.text.size());
                break;
            }
            case 'c':
            case 'h': {
                // Different rows start the search at different places, so neighbouring code fields
                // usually hold different indexes and a mix-up of two fields can be seen.
                const int32_t index = PickCode(*f->table, s.width, i);
                // Fails when the table has no code that fits the width and decodes to its own row.
                // Going on with -1 would ask Encode for a row that does not exist.
                ASSERT_GE(index, 0) << s.name;
                e.number = index;
                *static_cast<int32_t*>(member) = index;
                const std::string_view code = f->table->Encode(index);
                // A code shorter than its field leaves zeros behind it: a two-letter code in the
                // four-byte m_ExDestination is followed by two zero bytes.
                std::memcpy(&bytes_[at], code.data(), code.size());
                break;
            }
            case 'b':
                // Runs through the capital letters and starts again after 26 rows, so the value is
                // printable in the dump. Row 39 gives 'N'.
                e.number = 'A' + static_cast<int>(i % 26);
                *static_cast<char*>(member) = static_cast<char>(e.number);
                bytes_[at] = static_cast<uint8_t>(e.number);
                break;
            case 's':
                // The high byte is 1 and the low byte is the row, so the two orders of bytes give
                // different results, apart from row 1. Row 2 is expected as 01 02.
                e.number = 0x0100 + static_cast<int>(i);
                *static_cast<int16_t*>(member) = static_cast<int16_t>(e.number);
                PutBigEndian(bytes_, at, static_cast<uint64_t>(e.number), 2);
                break;
            case 'l':
                // Three fixed bytes in rising order plus the row index in the last one. Row 11 is
                // expected as 01 02 03 0B, which shows both a wrong byte order and a swap with
                // another row.
                e.number = 0x01020300 + static_cast<int32_t>(i);
                *static_cast<int32_t*>(member) = static_cast<int32_t>(e.number);
                PutBigEndian(bytes_, at, static_cast<uint64_t>(e.number), 4);
                break;
            case 'q':
                // The same pattern over eight bytes. The upper half is not zero, so a value cut to
                // 32 bits on the way is noticed.
                e.number = 0x0102030405060700LL + static_cast<int64_t>(i);
                *static_cast<int64_t*>(member) = e.number;
                PutBigEndian(bytes_, at, static_cast<uint64_t>(e.number), 8);
                break;
        }
    }

    // Refers to the caller's table. The tables here are constants of the file and outlive each
    // Golden, but a temporary vector would not.
    const std::vector<SpecField>& spec_;
    Msg msg_;
    std::vector<uint8_t> bytes_;
    // Grows by one entry per call of Fill, in the order of the table.
    std::vector<Expected> expected_;
    size_t size_ = 0;
    bool hasText_ = false;
};

// Collects a message's dump in a string. It goes through the common base, so one function serves
// every message class.
std::string DumpOf(const TBaseMessage& m) {
    std::ostringstream out;
    m.Dump(out);
    return out.str();
}

// Runs all checks for one class. A failed ASSERT leaves this function but not the test that called
// it, so the remaining classes are still checked. checkDump is false where the dump is not
// compared with the table's print flags.
template <typename Msg>
void CheckClass(const std::vector<SpecField>& spec, size_t baseSize, bool checkDump = true) {
    // Names the class in each failure below, since one test goes through many classes with the
    // same code.
    SCOPED_TRACE(std::string(Msg::layout().className));
    const Golden<Msg> golden(spec, baseSize);
    // Finds a field that the layout has and the table lacks, which the search by name in Fill
    // would not notice. A table with a text has one extra row, the length: 40 rows stand for 39
    // layout fields in the equity add rejection.
    ASSERT_EQ(Msg::layout().fields.size() + (golden.size() > baseSize ? 1 : 0), spec.size())
        << "the layout and the wire table differ in their fields";

    // Pack gives exactly the golden bytes, and needs exactly that much room.
    std::vector<uint8_t> out(golden.size() + 16, 0xEE);
    // The buffer has 16 bytes to spare, so this shows that the returned count is the message's
    // size and not the room offered. It is an ASSERT because the lines below rely on that size.
    ASSERT_EQ(golden.message().Pack(out), static_cast<int>(golden.size()));
    // The buffer was filled with 0xEE before, so any padding byte that Pack skips differs from the
    // zero expected here.
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + golden.size()), golden.bytes());
    // One byte short is the tightest case: a 20-byte message offered 19 bytes must give 0.
    EXPECT_EQ(golden.message().Pack(MutableBytes(out.data(), golden.size() - 1)), 0);

    // Unpack of the golden bytes, with trailing bytes after them, gives every field back.
    std::vector<uint8_t> longer = golden.bytes();
    // The extra bytes stand for whatever follows in a stream. Unpack must neither read them as
    // part of the message nor count them.
    longer.insert(longer.end(), {1, 2, 3});
    Msg got;
    int offset = 0;
    // Both the result and the offset are checked, because Unpack reports what it consumed in two
    // ways: as its return value and by advancing the offset, here from 0.
    ASSERT_EQ(got.Unpack(longer, &offset), static_cast<int>(golden.size()));
    EXPECT_EQ(offset, static_cast<int>(golden.size()));
    golden.ExpectFields(got);
    // Exactly the size needed, which completes the check above: one byte less fails and this must
    // succeed.
    std::vector<uint8_t> again(golden.size());
    ASSERT_EQ(got.Pack(again), static_cast<int>(golden.size()));
    // Packing the unpacked message brings back the same bytes, including the text length that
    // ExpectFields leaves out.
    EXPECT_EQ(again, golden.bytes());

    // Every short body fails, leaving the offset and the object as they were.
    for (size_t n = 0; n < golden.size(); ++n) {
        // A new copy for each length, so that one failed call cannot influence the next.
        Msg kept = golden.message();
        int at = 0;
        // Covers each length from 0 to one below the size. For the equity add rejection with 230
        // bytes, the length field is complete and says 40, but just 5 text bytes are there, and
        // that too must give -1.
        ASSERT_EQ(kept.Unpack(ConstBytes(golden.bytes().data(), n), &at), -1) << n << " bytes";
        ASSERT_EQ(at, 0);
        std::vector<uint8_t> check(golden.size());
        kept.Pack(check);
        ASSERT_EQ(check, golden.bytes()) << "changed by a failed unpack of " << n << " bytes";
    }

    // Compared as one string, so the order of fields, the separators and the line breaks count as
    // much as the values.
    if (checkDump) {
        EXPECT_EQ(DumpOf(golden.message()), golden.ExpectedDump());
    }
    // Zeroed, so the name ends properly when read back. GetClassName gets no size, so the buffer
    // must be larger than the longest class name.
    char name[64] = {};
    golden.message().GetClassName(name);
    EXPECT_EQ(std::string_view(name), Msg::layout().className);
}

// The number after each table is the body size with an empty text. It is given by hand instead of
// being summed from the table, so a wrong last row and a wrong class size are both noticed.
TEST(CommonMessageGolden, EveryClassAgainstItsWireTable) {
    CheckClass<TReqHeader>(kReqHeaderSpec, 20, false);
    CheckClass<TEquityOrderAddRequest>(kEquityOrderAddRequestSpec, 134);
    CheckClass<TEquityOrderAddResponse>(kEquityOrderAddResponseSpec, 212);
    // 226 leaves out the 40 text bytes but counts m_RejectBy behind them; the golden body has 266
    // bytes and 266 shorter bodies are tried.
    CheckClass<TEquityOrderAddRejectResponse>(kEquityOrderAddRejectResponseSpec, 226);
    CheckClass<TEquityOrderModRequest>(kEquityOrderModRequestSpec, 163);
    CheckClass<TEquityOrderModAccept>(kEquityOrderModAcceptSpec, 191);
    CheckClass<TEquityOrderCancelRequest>(kEquityOrderCancelRequestSpec, 88);
    CheckClass<TEquityOrderCancelAccept>(kEquityOrderCancelAcceptSpec, 191);
    CheckClass<TEquityOrderCancelResponse>(kEquityOrderCancelResponseSpec, 188);
    // Same table and size as the line before. The class name in the dump header and from
    // GetClassName is what differs between the two.
    CheckClass<TEquityOrderCancelResp>(kEquityOrderCancelResponseSpec, 188);
    CheckClass<TEquityOrderBulkDeleteRequest>(kEquityOrderBulkDeleteRequestSpec, 57);
    CheckClass<TEquityOrderRejectionRes>(kEquityOrderRejectionResSpec, 152);
    CheckClass<TEquityOrderRejectionResponse>(kEquityOrderRejectionResponseSpec, 132);
    // From here to the end of this test the dump is left out; packing, unpacking, cut bodies and
    // the class name are checked as for the others.
    CheckClass<TTradeNotification>(kTradeNotificationSpec, 225, false);
    CheckClass<TConvertToDelivery>(kConvertToDeliverySpec, 39, false);
    CheckClass<TConvertToDlvyRsp>(kConvertToDlvyRspSpec, 116, false);
    CheckClass<TConvertToDlvyConf>(kConvertToDlvyConfSpec, 126, false);
}

// Calls every class with checkDump set to false, so the print flags of these tables are not read
// by this test.
TEST(CommonMessageGolden, DerivativeSpecialBoardAndExerciseClassesAgainstTheirWireTables) {
    CheckClass<TFOOrderAddRequest>(kFOOrderAddRequestSpec, 114, false);
    CheckClass<TFOOrderAddResponse>(kFOOrderAddResponseSpec, 181, false);
    // The text is the last field, so the base size is the text's own offset, 195, and the golden
    // body has 235 bytes.
    CheckClass<TFOOrderAddRejectResponse>(kFOOrderAddRejectResponseSpec, 195, false);
    CheckClass<TFOOrderModRequest>(kFOOrderModRequestSpec, 143, false);
    CheckClass<TFOOrderModAccept>(kFOOrderModAcceptSpec, 161, false);
    CheckClass<TFOOrderCancelAccept>(kFOOrderCancelAcceptSpec, 161, false);
    CheckClass<TFOOrderCancelResponse>(kFOOrderCancelResponseSpec, 157, false);
    CheckClass<TFOOrderCancelRequest>(kFOOrderCancelRequestSpec, 88, false);
    CheckClass<TFOOrderModReject>(kFOOrderModRejectSpec, 122, false);
    CheckClass<TFOOrderCancelReject>(kFOOrderCancelRejectSpec, 122, false);
    CheckClass<TFOBulkDeleteRequest>(kFOBulkDeleteRequestSpec, 55, false);
    CheckClass<TFOTradeNotification>(kFOTradeNotificationSpec, 180, false);
    // The classes in the match namespace share their names with the equity ones, so the qualifier
    // decides which layout is tested. Without it this line would hold the 134-byte request against
    // a table of 114 bytes.
    CheckClass<match::TEquityOrderAddRequest>(kMatchAddRequestSpec, 114, false);
    CheckClass<match::TEquityOrderModRequest>(kMatchModRequestSpec, 143, false);
    CheckClass<match::TEquityOrderAddResponse>(kMatchAddResponseSpec, 192, false);
    // The base is one more than the text's offset of 205, because m_RejectBy follows the text.
    CheckClass<match::TEquityOrderAddRejectResponse>(kMatchAddRejectResponseSpec, 206, false);
    CheckClass<match::TEquityOrderModAccept>(kMatchModAcceptSpec, 171, false);
    CheckClass<match::TEquityOrderCancelAccept>(kMatchCancelAcceptSpec, 171, false);
    CheckClass<match::TEquityOrderCancelResp>(kMatchCancelRespSpec, 168, false);
    CheckClass<match::TEquityOrderCancelResponse>(kMatchCancelResponseSpec, 167, false);
    CheckClass<match::TEquityOrderRejectionRes>(kMatchRejectionResSpec, 132, false);
    CheckClass<TExerciseDesk>(kExerciseDeskSpec, 87, false);
    CheckClass<TExerciseOrderResponse>(kExerciseOrderResponseSpec, 94, false);
}

// Here the dump is compared for four classes and left out for the rest, so the last argument is
// written out on each line.
TEST(CommonMessageGolden, DownloadAndInstrumentClassesAgainstTheirWireTables) {
    CheckClass<TDownLoadRequest>(kDownLoadRequestSpec, 13, true);
    CheckClass<TDownLoadOrderResponse>(kDownLoadOrderSpec, 263, false);
    CheckClass<TDownloadTradeResponse>(kDownloadTradeSpec, 249, false);
    CheckClass<TAlertDownloadRequest>(kAlertDownloadRequestSpec, 12, false);
    // 15 bytes are the fixed part only; the table says nothing about records behind it.
    CheckClass<TAlertDownloadResponse>(kAlertDownloadHeaderSpec, 15, false);
    CheckClass<TSecurityInfoRequest>(kSecurityInfoRequestSpec, 27, false);
    CheckClass<TSPSecurityInfoRequest>(kSPSecurityInfoRequestSpec, 29, false);
    CheckClass<TSecurityInfoResp>(kSecurityInfoRespSpec, 27, true);
    // The dump comparison covers the cut text "T1" at m_ExchInsStat and leaves out the two
    // eight-byte rows.
    CheckClass<TInstrInfoStructResp>(kInstrInfoStructSpec, 290, true);
    CheckClass<TInstStatStructResp>(kInstStatStructSpec, 120, true);
    CheckClass<TContractDetailRsp>(kContractDetailSpec, 223, false);
    CheckClass<TSpreadContractRsp>(kSpreadContractSpec, 112, false);
    CheckClass<TSecurityInfoResponse>(kSecurityInfoResponseSpec, 260, false);
    CheckClass<TConvertToDeliveryQueryQ>(kConvertToDeliveryQuerySpec, 41, false);
    // 61 bytes is the size of one record on its own.
    CheckClass<TCTDRecord>(kCTDRecordSpec, 61, false);
}

}  // namespace
}  // namespace pelk::common
