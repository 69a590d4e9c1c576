// The order and trade notification lines: one case per line of the line table, then the board
// routine's differences and the trade lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pelk/common/notification_text.h"

namespace pelk::common {
namespace {

// Fixed clock passed to the order routines, so the expected text can hold the literal [09:30:15].
// The trade routines take no clock and print the exchangeTime of the record instead.
const LocalClock kAt{2007, 1, 25, 9, 30, 15, 0};

// An equity limit buy of 100 at 1234.50 for client C1 on exchange 1, validity DAY.
OrderEventRec BaseOrder() {
    // The fields left out here, such as event, messageCode, status, responseCode and bulkMark,
    // keep the record's own defaults. Cases that set only an event depend on those defaults
    // selecting the plain "Requested" wording.
    OrderEventRec r;
    r.marketKind = 2;
    r.orderKind = 1;
    r.symbol = "ACME";
    r.exchange = 1;
    r.side = 0;
    r.validity = 0;
    r.quantity = 100;
    // Prices and values carry four implied decimals: 12345000 / 10000 prints as 1234.50, and the
    // shortValue of 25000000 below as 2500.00.
    r.price = 12345000;
    r.client = "C1";
    r.systemOrderNo = "S1";
    r.exchangeOrderNo = "X1";
    r.product = 0;
    r.exchangeName = "BSE";
    r.reason = "Bad price";
    // The short quantity and value appear in a rejection only when the reason is "Limits not
    // available". With the default "Bad price" they are left out of the text, although they are
    // set.
    r.shortQty = 10;
    r.shortValue = 25000000;
    return r;
}

// One row of the table below. The line number serves only to label a failure, set changes a fresh
// BaseOrder, and expected is the whole text, compared exactly, including leading and doubled
// blanks.
struct LineCase {
    int line;
    std::function<void(OrderEventRec&)> set;
    std::string expected;
};

const std::string kR = "EQUITY LIMIT Order Requested - PELKOrderNo- S1 DELIVERY ACME BSE BUY 100";
// Holds only for exchange 1 with validity 0. On exchange 8 the same validity prints as GFD, so the
// batch cases write their tail out in full.
const std::string kTail = " @ 1234.50  (DAY) for Client C1";
const std::string kT = "[09:30:15] EQUITY LIMIT";
// There is no blank after "ExchOrderNo-" here, but there is one in the modification lines, and the
// cancellation lines drop it after "PELKOrderNo-" too. Those cases therefore spell out their own
// text; sharing this constant with them would break the exact comparison.
const std::string kTArgs = " BSE ExchOrderNo-X1 & PELKOrderNo- S1 DELIVERY ACME BUY 100";

TEST(CommonNotificationText, OneCasePerOrderLine) {
    auto event = [](const char* e) { return [e](OrderEventRec& r) { r.event = e; }; };
    // This setter overwrites shortQty each time, so the 10 from BaseOrder becomes 0 unless a case
    // passes another quantity. Cases 17 and 18 depend on that: both have status 2, and only the
    // quantity of 100 turns "Confirmed" into "Triggered".
    auto with = [](const char* e, const char* code, int status = 0, int shortQty = 0) {
        return [=](OrderEventRec& r) {
            r.event = e;
            r.messageCode = code;
            r.status = status;
            r.shortQty = shortQty;
        };
    };
    // Wraps another setter and then marks the order as bulk. With batch true it also moves the
    // order to exchange 8, which turns the wording from "Bulk" to "Batch". It runs after f, so its
    // exchange and validity win. The exchange name is left alone, which is why batch texts still
    // say BSE.
    auto bulk = [](std::function<void(OrderEventRec&)> f, bool batch = true) {
        // Capturing by value is required: the returned function runs in the loop further down,
        // after f and batch have gone out of scope.
        return [=](OrderEventRec& r) {
            f(r);
            r.bulkMark = "BulkOrder";
            if (batch) {
                r.exchange = 8;
                r.validity = 0;
            }
        };
    };
    // A reject event needs no response code. An "Order Request Acceptance" becomes a rejection
    // through a nonzero code, as with the 5 in cases 10 to 13, and then uses a different layout
    // with the time and the order details.
    auto rejected = [](const char* e, const char* reason, int rc = 0) {
        return [=](OrderEventRec& r) {
            r.event = e;
            r.reason = reason;
            r.responseCode = rc;
        };
    };
    const std::string batchR =
        " EQUITY LIMIT Batch Order Requested - PELKOrderNo- S1 DELIVERY ACME BSE BUY 100 @ "
        "1234.50  (GFD) for Client C1";
    // Number 17 appears twice because two inputs lead to that line: status 2 with a short quantity
    // of 100, or the message code EQORTGNO alone.
    const LineCase cases[] = {
        {1, bulk(rejected("Order Rejected", "Limits not available")),
         " Batch Order Rejected [ Rejected Reason: Limits not available ] ShortByQty 10 "
         "ShortByValue 2500.00 ExchOrderNo- X1 & PELKOrderNo- S1"},
        {2, bulk(rejected("Order Rejected", "Bad price"), false),
         " Bulk Order Rejected [ Rejected Reason: Bad price ]  ExchOrderNo- X1 & PELKOrderNo- S1"},
        {3, rejected("Order Rejected", "Limits not available"),
         " Order Rejected [ Rejected Reason: Limits not available ] ShortByQty 10 ShortByValue "
         "2500.00 ExchOrderNo- X1 & PELKOrderNo- S1"},
        {4, rejected("Order Rejected", "Bad price"),
         " Order Rejected [ Rejected Reason: Bad price ]  ExchOrderNo- X1 & PELKOrderNo- S1"},
        {5, rejected("Order Modify Rejected", "Limits not available"),
         " Order Modification Rejected [ Rejected Reason: Limits not available ] ShortByQty 10 "
         "ShortByValue 2500.00 ExchOrderNo- X1 & PELKOrderNo- S1"},
        {6, rejected("Order Modify Rejected", "Bad price"),
         " Order Modification Rejected [ Rejected Reason: Bad price ]  ExchOrderNo- X1 & "
         "PELKOrderNo- S1"},
        {7, rejected("Order Cancel Rejected", "Bad price"),
         " Order Cancel Rejected [ Rejected Reason: Bad price ]  ExchOrderNo- X1 & PELKOrderNo- "
         "S1"},
        {8, bulk(event("Order Request Acceptance")), batchR},
        {9, event("Order Request Acceptance"), " " + kR + kTail},
        {10, bulk(rejected("Order Request Acceptance", "Limits not available", 5)),
         "  Time [09:30:15] EQUITY LIMIT Batch Order Rejected [ Rejected Reason: Limits not "
         "available ] ShortByQty ( 10 ) ShortByValue ( 2500.00 )PELKOrderNo- S1 DELIVERY ACME BSE "
         "BUY 100 @ 1234.50  (GFD) for Client C1"},
        {11, bulk(rejected("Order Request Acceptance", "Bad price", 5)),
         "  Time [09:30:15] EQUITY LIMIT Batch Order Rejected [ Rejected Reason: Bad price ] "
         "PELKOrderNo- S1 DELIVERY ACME BSE BUY 100 @ 1234.50  (GFD) for Client C1"},
        {12, rejected("Order Request Acceptance", "Limits not available", 5),
         "  Time [09:30:15] EQUITY LIMIT Order Rejected [ Rejected Reason: Limits not available ] "
         "ShortByQty ( 10 ) ShortByValue ( 2500.00 )PELKOrderNo- S1 DELIVERY ACME BSE BUY 100" +
             kTail},
        {13, rejected("Order Request Acceptance", "Bad price", 5),
         "  Time [09:30:15] EQUITY LIMIT Order Rejected [ Rejected Reason: Bad price ] "
         "PELKOrderNo- S1 DELIVERY ACME BSE BUY 100" +
             kTail},
        {14, bulk(with("Order Request Acceptance", "EQORADNO", 6)),
         " Time " + kT + " Batch Order Frozen  -" + kTArgs + " @ 1234.50  (GFD) for Client C1"},
        {15, bulk(with("Order Request Acceptance", "EQORADNO")),
         " Time " + kT + " Batch Order Confirmed -" + kTArgs + " @ 1234.50  (GFD) for Client C1"},
        {16, with("Order Request Acceptance", "EQORADNO", 6),
         " Time " + kT + " Order Frozen  -" + kTArgs + kTail},
        {17, with("Order Request Acceptance", "EQORADNO", 2, 100),
         " Time " + kT + " Order Triggered -" + kTArgs + kTail},
        {17, with("Order Request Acceptance", "EQORTGNO"),
         " Time " + kT + " Order Triggered -" + kTArgs + kTail},
        {18, with("Order Request Acceptance", "EQORADNO", 2),
         " Time " + kT + " Order Confirmed -" + kTArgs + kTail},
        {19, event("Order Modification Acceptance"),
         "  Time " + kT +
             " Order Modification Requested - BSE ExchOrderNo- X1 & PELKOrderNo- S1 "
             "DELIVERY ACME BUY 100" +
             kTail},
        {20, with("Order Modification Acceptance", "DRORMORP", 6),
         "  Time " + kT +
             " Order Modification Frozen - BSE ExchOrderNo- X1 & PELKOrderNo- S1 "
             "DELIVERY ACME BUY 100" +
             kTail},
        {21, with("Order Modification Acceptance", "EQORMONO"),
         "  Time " + kT +
             " Order Modification Confirmed - BSE ExchOrderNo- X1 & PELKOrderNo- S1 "
             "DELIVERY ACME BUY 100" +
             kTail},
        {22, event("Order Cancel Request Acceptance"),
         "  Time " + kT + " Cancellation Requested - DELIVERY ACME BSE BUY 100" + kTail},
        {23, with("Order Cancel Request Acceptance", "EQORCANO", 6),
         "  Time " + kT +
             " Order Cancellation Frozen - BSE ExchOrderNo-X1 & PELKOrderNo-S1 "
             "DELIVERY ACME BUY 100" +
             kTail},
        {24, with("Order Cancel Request Acceptance", "EQORARNO"),
         "  Time " + kT +
             " Order Cancellation Confirmed - BSE ExchOrderNo-X1 & PELKOrderNo-S1 "
             "DELIVERY ACME BUY 100" +
             kTail},
    };
    for (const LineCase& c : cases) {
        // Each case starts from a new record, so nothing set by one case reaches the next. The
        // check does not stop the test, so one run reports every differing line.
        OrderEventRec r = BaseOrder();
        c.set(r);
        EXPECT_EQ(FormatOrderNotificationText(r, kAt), c.expected) << "line " << c.line;
    }
}

TEST(CommonNotificationText, Pieces) {
    OrderEventRec r = BaseOrder();
    r.event = "Order Rejected";
    r.reason = "Limits not available";
    // Market kind 1 prints the short value with four decimals, so 25000000 gives 2500.0000 where
    // kind 2 gives 2500.00.
    r.marketKind = 1;
    EXPECT_NE(FormatOrderNotificationText(r, kAt).find("ShortByValue 2500.0000 "),
              std::string::npos);
    // A negative short value prints as a bare 0. The blank at the end of the searched text
    // matters, since "0.0000 " would not match it.
    r.shortValue = -5;
    EXPECT_NE(FormatOrderNotificationText(r, kAt).find("ShortByValue 0 "), std::string::npos);

    // Starting again drops the market kind, reason and short value changed above.
    r = BaseOrder();
    r.event = "Order Request Acceptance";
    // A zero price prints as MKT for a plain symbol. The price stays zero for the next check,
    // where only the symbol changes and ACME-SPD prints 0.00.
    r.price = 0;
    EXPECT_NE(FormatOrderNotificationText(r, kAt).find("100 @ MKT "), std::string::npos);
    r.symbol = "ACME-SPD";
    EXPECT_NE(FormatOrderNotificationText(r, kAt).find("100 @ 0.00 "), std::string::npos);

    // Validity words by exchange.
    struct Validity {
        int exchange;
        int validity;
        const char* word;
    };
    // The word depends on exchange and validity together: 5 is ATC on exchange 8 but GTS on
    // exchange 1, and 3 is FOK on exchange 7 but empty on exchange 0, where the brackets are still
    // printed.
    for (const Validity& v :
         {Validity{8, 5, "(ATC)"}, Validity{8, 7, "(PFRK)"}, Validity{0, 3, "()"},
          Validity{1, 5, "(GTS)"}, Validity{4, 4, "(GTD)"}, Validity{7, 3, "(FOK)"}}) {
        r = BaseOrder();
        r.event = "Order Request Acceptance";
        r.exchange = v.exchange;
        r.validity = v.validity;
        EXPECT_NE(FormatOrderNotificationText(r, kAt).find(v.word), std::string::npos)
            << v.exchange << "/" << v.validity;
    }

    // An event the routine does not know gives an empty text, whatever the other fields hold.
    r.event = "Something else";
    EXPECT_EQ(FormatOrderNotificationText(r, kAt), "");

    // A reason far beyond the buffer is cut, never written past it.
    r = BaseOrder();
    r.event = "Order Rejected";
    r.reason = std::string(2000, 'r');
    // The limit applies to the whole line, including the words before the reason, not to the
    // reason alone.
    EXPECT_EQ(FormatOrderNotificationText(r, kAt).size(), 599u);
}

TEST(CommonNotificationText, BoardRoutine) {
    OrderEventRec r = BaseOrder();
    // The code OD adds the word ODDLOT. It follows EQUITY in the requested line but replaces it in
    // the confirmed line, which is why kT cannot be used below.
    r.boardCode = "OD";
    r.event = "Order Request Acceptance";
    EXPECT_EQ(
        FormatBoardOrderNotificationText(r, kAt),
        "EQUITY ODDLOT LIMIT Order Requested - PELKOrderNo- S1 DELIVERY ACME BSE BUY 100" + kTail);
    r.messageCode = "PMORADNO";
    EXPECT_EQ(FormatBoardOrderNotificationText(r, kAt),
              " Time [09:30:15] ODDLOT LIMIT Order Confirmed -" + kTArgs + kTail);
    // The ordinary routine confirms an order on this code, as cases 15 and 18 show.
    r.messageCode = "EQORADNO";
    EXPECT_EQ(FormatBoardOrderNotificationText(r, kAt).find("Confirmed"), std::string::npos)
        << "the board routine reads its own codes";
    // The same code confirms a cancellation here; the event chooses the wording.
    r.event = "Order Cancel Request Acceptance";
    r.messageCode = "PMORADNO";
    EXPECT_NE(FormatBoardOrderNotificationText(r, kAt).find("Order Cancellation Confirmed"),
              std::string::npos);
    r.event = "Order Request Acceptance";
    // Clearing the code returns to the requested line, which carries the validity word checked
    // next.
    r.messageCode = "";
    r.exchange = 8;
    // The board routine has its own word for this pair: PFOK, where the ordinary routine prints
    // PFRK for exchange 8 and validity 7.
    r.validity = 7;
    EXPECT_NE(FormatBoardOrderNotificationText(r, kAt).find("(PFOK)"), std::string::npos);
}

TEST(CommonNotificationText, TradeLines) {
    TradeEventRec t;
    t.marketKind = 2;
    t.symbol = "ACME";
    t.exchange = 1;
    t.side = 1;
    t.price = 12345000;
    t.event = "Trade Confirmation";
    t.client = "C1";
    t.exchangeOrderNo = "X1";
    t.exchangeTradeNo = "TR9";
    t.orderQuantity = 100;
    t.tradedQuantity = 40;
    // The digits read as hour, minute, second and millisecond: 93015123 splits into 9, 30, 15 and
    // 123. The hour gets no leading zero, unlike the 09 of the order lines.
    t.exchangeTime = 93015123;
    t.exchangeName = "BSE";
    // Only the board routine uses this code. The ordinary one still prints EQUITY TRADE, while the
    // board one puts BULK in place of the market word.
    t.boardCode = "BK";
    EXPECT_EQ(FormatTradeNotificationText(t),
              "Exchange Time [9:30:15:123]  EQUITY TRADE :  SOLD  against  ExchOrderNo- X1 "
              "ACME/BSE 40 OUT OF 100 at Rs.1234.50 For Client C1, Exchange Trade No :TR9");
    EXPECT_NE(FormatBoardTradeNotificationText(t).find("]  BULK TRADE"), std::string::npos);
    // Exchange 8 changes the currency mark from Rs. to Tk.; the amount keeps its format.
    t.exchange = 8;
    EXPECT_NE(FormatTradeNotificationText(t).find(" at Tk.1234.50 "), std::string::npos);
    // A trade record with a nonzero response code produces no text at all.
    t.responseCode = 7;
    EXPECT_EQ(FormatTradeNotificationText(t), "");
}

}  // namespace
}  // namespace pelk::common
