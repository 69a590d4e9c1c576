// The server's answers to equity orders: each unpacked, copied into its cache record and
// published on the topic of the order's segment, with one or two lines for the message window.
#include <cstdio>
#include <cstring>
#include <string>

#include "pelk/common/datetime.h"
#include "pelk/common/deriv_records.h"
#include "pelk/common/equity_orders.h"
#include "pelk/common/equity_records.h"
#include "pelk/common/notification_text.h"
#include "pelk/common/strings.h"
#include "pelk/platform/log.h"
#include "pelk/records/intake.h"
#include "pelk/records/link.h"
#include "pelk/records/orders.h"
#include "stock_orders.h"

namespace stockorders {
namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pc::EquityOrderFields;
using pc::GetText;
using pc::SetText;
using pc::ToDerivAdd;
using pc::ToDerivCancel;
using pc::ToDerivModify;
using pc::ToDerivReject;
using pc::ToDerivTrade;

std::string DisplaySymbol(int32_t product, std::string_view unique, int32_t exchange) {
    return pc::OrderDisplaySymbol(Handler().Scrip(), product, unique, exchange);
}

pc::OrderEventRec OrderEvent(const EquityOrderFields& m, std::string_view title,
                             std::string_view code) {
    return pc::EquityOrderEvent(Handler().Scrip(), m, title, code);
}

// The reason of a rejection: its own text when it has one, else the text of its code.
std::string RejectReason(const EquityOrderFields& m) {
    // The length field decides, so a rejection with code 13 and an empty text shows the settings'
    // text for 13.
    return m.m_RejectTextLength > 0 ? std::string(GetText(m.m_RejectText))
                                    : Handler().Settings().GetErrorCode(m.m_RejectCode);
}

// Lines of an exchange event go to both lists, lines of the system's own to list 4 only.
void PublishLines(const std::string& line, bool fromExchange) {
    // The last argument picks the prefix of the line: 2 shows it as "Exch :", 1 as "Pelk :".
    if (fromExchange) {
        Handler().PublishLine(line, 4, 2);
        Handler().PublishLine(line, 0, 2);
    } else {
        Handler().PublishLine(line, 4, 1);
    }
}
void PublishLinesByRejecter(const std::string& line, char rejectBy) {
    // 'E' is the exchange and 'I' the system itself. Another value writes no line, though the
    // callers still publish their record.
    if (rejectBy == 'E' || rejectBy == 'I') {
        PublishLines(line, rejectBy == 'E');
    }
}

// Publishes the record on the topic of its product: equity as it is, a derivative product in
// the derivative topic's own layout, any other product nowhere. The message is logged first
// unless logEquity is false.
template <typename Rec, typename Convert>
void PublishByProduct(const Rec& r, int32_t product, const pc::TBaseMessage& message,
                      const char* equityTopic, const char* derivTopic, Convert convert,
                      bool logEquity = true) {
    if (product == 2) {
        if (logEquity) {
            Handler().LogObject(message);
        }
        Handler().Publish(equityTopic, &r, sizeof r);
    } else if (IsDerivativeProduct(product)) {
        Handler().LogObject(message);
        const auto d = convert(r);
        Handler().Publish(derivTopic, &d, sizeof d);
    }
}

// Shared by the cancel reply and the cancel notice. They differ in the quantity shown, in the
// broker type stored in the record and in whether the exchange is the source, so the callers pass
// these three in.
void OnCancel(const EquityOrderFields& m, const pc::TBaseMessage& message, std::string_view code,
              int32_t quantity, int32_t brokerType, bool fromExchange) {
    const rec::OrderCancelCacheRec r = pc::EquityCancelRecord(m, brokerType);
    PublishByProduct(r, m.m_Product, message, "ORDCANCACHE", "DRCANACPCHE", ToDerivCancel);
    pc::OrderEventRec e = OrderEvent(m, "Order Cancel Request Acceptance", code);
    e.quantity = quantity;
    PublishLines(pc::FormatOrderNotificationText(e), fromExchange);
}

}  // namespace

void OnOrderAddAccept(std::string_view code, ConstBytes body) {
    pc::TEquityOrderAddResponse m;
    if (!UnpackBody(code, body, m)) {
        return;
    }
    rec::OrderAddCacheRec r = pc::EquityAddRecord(m);
    r.m_BrokerType = m.m_BrokerType;
    const std::string unique(GetText(m.m_Symbol));
    // Product and unique symbol joined by a dash: product 2 gives "2-" followed by the symbol.
    // Only the accept path fills this key; a rejected add leaves it empty.
    const std::string key = std::to_string(m.m_Product) + "-" + unique;
    SetText(r.m_ProductKey, key);
    if (Handler().Logging()) {
        Handler().Log("product on order add response " + std::to_string(m.m_Product));
    }
    // The false silences the log for equity only; a derivative order is still logged inside
    // PublishByProduct.
    PublishByProduct(r, m.m_Product, m, "ORDADDCHE", "DRORDADDCHE", ToDerivAdd, false);

    pc::OrderEventRec e = OrderEvent(m, "Order Request Acceptance", code);
    e.responseCode = m.m_RejectCode;
    // The condition covers the whole conjunction: reject code 0, a stop price above 0 and order
    // type 1 give 100, and if one of them fails the value is 0.
    e.shortQty = m.m_RejectCode == 0 && m.m_StopPx > 0 && m.m_OrderType == 1 ? 100 : 0;
    e.reason = Handler().Settings().GetErrorCode(m.m_RejectCode);
    e.bulkMark = std::string(pc::TrimPad(GetText(m.m_OrderID), ' ', pc::TrimMode::End));
    // EQORADRP is the system's own reply, so it writes one line to list 4. These two notices come
    // from the exchange and write to lists 4 and 0.
    const bool fromExchange = code == "EQORADNO" || code == "EQORTGNO";
    // The exchange's notice is stamped with the time it took the order, as its trades are with
    // theirs: the notice may reach here after them.
    const pc::LocalClock at =
        fromExchange ? pc::ClockAtTimeOfDay(pc::ExchangeNow(), m.m_ExchgLMTime) : pc::ExchangeNow();
    PublishLines(pc::FormatOrderNotificationText(e, at), fromExchange);
}

void OnOrderAddReject(std::string_view code, ConstBytes body) {
    pc::TEquityOrderAddRejectResponse m;
    if (!UnpackBody(code, body, m)) {
        return;
    }
    rec::OrderAddCacheRec r = pc::EquityAddRecord(m);
    // The broker type is not taken from the message here, unlike in the accept path: 0 marks an
    // order the derivative cache already holds, 3 one it does not.
    r.m_BrokerType = Handler().DerivOrderCached(GetText(m.m_PelkOrderID)) ? 0 : 3;
    PublishByProduct(r, m.m_Product, m, "ORDADDCHE", "DRORDADDCHE", ToDerivAdd, false);

    pc::OrderEventRec e = OrderEvent(m, "Order Rejected", code);
    e.responseCode = m.m_RejectCode;
    e.shortQty = m.m_ShortByQty;
    e.shortValue = m.m_ShortByValue;
    e.reason = RejectReason(m);
    // The order ID may arrive padded on both sides, as in " BulkOrder ". It is trimmed so that the
    // formatter can recognise the bulk mark.
    e.bulkMark = std::string(pc::TrimPad(GetText(m.m_OrderID), ' '));
    PublishLinesByRejecter(pc::FormatOrderNotificationText(e), m.m_RejectBy);
}

void OnOrderModifyAccept(std::string_view code, ConstBytes body) {
    pc::TEquityOrderModAccept m;
    if (!UnpackBody(code, body, m)) {
        return;
    }
    const rec::OrderModifyCacheRec r = pc::EquityModifyRecord(m);
    PublishByProduct(r, m.m_Product, m, "ORDACPCHE", "DRMODACPCHE", ToDerivModify);

    pc::OrderEventRec e = OrderEvent(m, "Order Modification Acceptance", code);
    // The line shows what is still open after the change: an order of 100 with 60 left shows 60.
    e.quantity = m.m_LeavesQty;
    PublishLines(pc::FormatOrderNotificationText(e), code == "EQORMONO");
}

void OnOrderCancelReply(std::string_view code, ConstBytes body) {
    pc::TEquityOrderCancelResponse m;
    if (UnpackBody(code, body, m)) {
        // The message goes in twice, once for its order fields and once as the base message to be
        // logged. The reply shows the quantity left and stores broker type 0, and its line goes to
        // list 4 only.
        OnCancel(m, m, code, m.m_LeavesQty, 0, false);
    }
}

void OnOrderCancelNotice(std::string_view code, ConstBytes body) {
    pc::TEquityOrderCancelAccept m;
    if (UnpackBody(code, body, m)) {
        // The notice shows the cancelled quantity and stores broker type 3. As an exchange event
        // its line goes to both lists.
        OnCancel(m, m, code, m.m_CancelQty, 3, true);
    }
}

void OnOwnershipChange(std::string_view code, ConstBytes body) {
    pc::TEquityOrderCancelResp m;
    if (!UnpackBody(code, body, m)) {
        return;
    }
    // Must come before EquityCancelRecord, which copies the status: a message that arrives with
    // status 3 is cached with 12.
    m.m_OrderStatus = 12;
    const rec::OrderCancelCacheRec r = pc::EquityCancelRecord(m, m.m_BrokerType);
    PublishByProduct(r, m.m_Product, m, "ORDCHEOW", "FOCHEOWN", ToDerivCancel);

    const std::string symbol = DisplaySymbol(m.m_Product, GetText(m.m_Symbol), m.m_ExDestination);
    const std::string client(GetText(m.m_ClientID));
    const std::string orderNo(GetText(m.m_PelkOrderID));
    char line[500];
    // Order type 0 is a market order, which has no price to show; its line ends in "@ Mkt" and
    // goes to both lists. Other types show the price, in list 4 only.
    if (m.m_OrderType != 0) {
        std::string format =
            "   Investor : %s  Order Ownership changed    Local Order Ref. %s  "
            "Details: %s  %ld @ Rs %4.2lf /-";
        if (m.m_ExDestination == 8) {
            // The search finds the currency sign because no earlier part of the template contains
            // "Rs". The template is edited before the client and symbol are filled in, so their
            // texts cannot be hit by the replacement.
            format.replace(format.find("Rs"), 2, "Tk");
        }
        if (m.m_Product == 1) {
            // Product 1 shows four decimals: price 823456 becomes 82.3456, padded to width 8. The
            // search relies on the price still having its first format here.
            format.replace(format.find("%4.2lf"), 6, "%8.4lf");
        }
        // Prices are whole numbers in units of 1/10000, so 1234500 prints as 123.45. A line longer
        // than the buffer is cut at 499 characters and still terminated.
        std::snprintf(line, sizeof line, format.c_str(), client.c_str(), orderNo.c_str(),
                      symbol.c_str(), static_cast<long>(m.m_OrderQty),
                      static_cast<double>(m.m_Price) / 10000.0);
        Handler().PublishLine(line, 4, 1);
    } else {
        std::snprintf(line, sizeof line,
                      "   Investor : %s  Ownership changed  Order Ref. %s  Details: %s  %ld @ Mkt",
                      client.c_str(), orderNo.c_str(), symbol.c_str(),
                      static_cast<long>(m.m_OrderQty));
        Handler().PublishLine(line, 0, 2);
        Handler().PublishLine(line, 4, 2);
    }
}

void OnModifyCancelReject(std::string_view code, ConstBytes body) {
    pc::TEquityOrderRejectionRes m;
    if (!UnpackBody(code, body, m)) {
        return;
    }
    const rec::OrderRejectCacheRec r = pc::EquityRejectRecord(m);
    // An exchange rejection with a negative time or exchange number is dropped before a line or
    // record goes out. Rejections by others skip this test.
    if (m.m_RejectBy == 'E' && (m.m_ExchTime < 0 || m.m_ExDestination < 0)) {
        return;
    }

    pc::OrderEventRec e;
    // Modify and cancel rejections arrive under the same codes; response 1 means modify, any other
    // value cancel.
    e.event = m.m_RejectResponse == 1 ? "Order Modify Rejected" : "Order Cancel Rejected";
    e.client = std::string(GetText(m.m_ClientID));
    e.responseCode = m.m_RejectCode;
    e.systemOrderNo = std::string(GetText(m.m_PelkOrderID));
    e.exchangeOrderNo = std::string(GetText(m.m_SecondaryOrderID));
    e.shortQty = m.m_ShortByQty;
    e.shortValue = m.m_ShortByValue;
    e.reason = RejectReason(m);
    e.exchangeName = Handler().Settings().GetDisplayExch(m.m_ExDestination, m.m_Product);
    // The lines go out before the record, so the message window has the reason by the time the
    // cache hears of the rejection.
    PublishLinesByRejecter(pc::FormatOrderNotificationText(e), m.m_RejectBy);

    if (m.m_Product == 2) {
        Handler().LogObject(m);
        // The lookup below uses the record's order number, not the message's: the record holds it
        // trimmed, so " 2000000009 " still finds its order. A derivative order the cache does not
        // hold gets its lines but no record.
        Handler().Publish("ORDREJCHE", &r, sizeof r);
    } else if (IsDerivativeProduct(m.m_Product) &&
               Handler().DerivOrderCached(GetText(r.m_PelkOrderID))) {
        Handler().LogObject(m);
        const rec::DerivRejectCacheRec d = ToDerivReject(r);
        Handler().Publish("DRMODREJCHE", &d, sizeof d);
    }
}

}  // namespace stockorders
