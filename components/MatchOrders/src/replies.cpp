// The server's answers to special-board orders: each unpacked into a message object of its
// own delivery, copied into its cache record, published on the topic of the order's product
// and shown in the message window through the special-board wording; trades on the special
// boards likewise.
#include <cstring>
#include <string>

#include "match_orders.h"
#include "pelk/common/deriv_records.h"
#include "pelk/common/equity_records.h"
#include "pelk/common/match_order_messages.h"
#include "pelk/common/notification_text.h"
#include "pelk/common/order_publish.h"
#include "pelk/common/strings.h"
#include "pelk/common/trade_notification.h"
#include "pelk/platform/log.h"
#include "pelk/records/intake.h"
#include "pelk/records/link.h"
#include "pelk/records/orders.h"

namespace matchorders {
namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pc::EquityOrderFields;
using pc::GetText;
using pc::SetText;

std::string DisplaySymbol(int32_t product, std::string_view unique, int32_t exchange) {
    return pc::OrderDisplaySymbol(Handler().Scrip(), product, unique, exchange);
}

// The order line's values, with the board of the order for the special-board wording.
pc::OrderEventRec OrderEvent(const EquityOrderFields& m, std::string_view title,
                             std::string_view code) {
    pc::OrderEventRec e = pc::EquityOrderEvent(Handler().Scrip(), m, title, code);
    e.boardCode = Handler().Scrip().GetBoardType(GetText(m.m_Symbol));
    return e;
}

// The text sent with the rejection wins; only when its length is not positive is the reason looked
// up by the reject code.
std::string RejectReason(const EquityOrderFields& m) {
    return m.m_RejectTextLength > 0 ? std::string(GetText(m.m_RejectText))
                                    : Handler().Settings().GetErrorCode(m.m_RejectCode);
}

// A line from the exchange is published twice, with 4 and then with 0 as second argument; a line
// from the system goes out once.
void PublishLines(const std::string& line, bool fromExchange) {
    if (fromExchange) {
        Handler().PublishLine(line, 4, 2);
        Handler().PublishLine(line, 0, 2);
    } else {
        Handler().PublishLine(line, 4, 1);
    }
}
// 'E' the exchange rejected it, 'I' the system did; anything else shows nothing.
void PublishByRejecter(const std::string& line, char rejectBy) {
    if (rejectBy == 'E' || rejectBy == 'I') {
        PublishLines(line, rejectBy == 'E');
    }
}

// Equity on its own topic, a derivative product on the other; any other product nowhere.
template <typename Rec>
void PublishByProduct(const Rec& r, const pc::TBaseMessage& message, int32_t product,
                      const char* equityTopic, const char* derivTopic) {
    // Logging and publishing go together. Product 2 takes the equity topic, products 0, 1, 5 and 9
    // the derivative one, and product 3, for example, gets neither, though the callers may still
    // show its message line.
    if (product == 2 || IsDerivativeProduct(product)) {
        Handler().LogObject(message);
        Handler().Publish(product == 2 ? equityTopic : derivTopic, &r, sizeof r);
    }
}

}  // namespace

// Serves both "PMORADRP" and "PMORADNO"; only the second is shown as coming from the exchange. A
// body that does not unpack leaves no record and no line.
void OnAddAccept(std::string_view code, ConstBytes body) {
    pc::match::TEquityOrderAddResponse m;
    if (!pc::UnpackReply(code, body, m)) {
        return;
    }
    rec::OrderAddCacheRec r = pc::EquityAddRecord(m);
    // Written after the conversion, so the published record carries a blank here whatever
    // EquityAddRecord put in.
    SetText(r.m_Referenceid, " ");
    r.m_BrokerType = m.m_BrokerType;
    // Product and symbol joined by a hyphen: product 2 with symbol "ABC" gives "2-ABC".
    SetText(r.m_ProductKey, std::to_string(m.m_Product) + "-" + std::string(GetText(m.m_Symbol)));
    Handler().Log("product on order add response " + std::to_string(m.m_Product));
    PublishByProduct(r, m, m.m_Product, "ORDADDCHE", "DRORDODADDCHE");

    pc::OrderEventRec e = OrderEvent(m, "Order Request Acceptance", code);
    e.responseCode = m.m_RejectCode;
    e.reason = Handler().Settings().GetErrorCode(m.m_RejectCode);
    // Either 100 or 0, never a quantity from the message: 100 needs an accepted order (reject code
    // 0) with a stop price above 0 and order type 1.
    e.shortQty = m.m_RejectCode == 0 && m.m_StopPx > 0 && m.m_OrderType == 1 ? 100 : 0;
    // The padding at the end has to go, or the exact comparison with "BulkOrder" below would miss
    // a padded order id.
    e.bulkMark = std::string(pc::TrimPad(GetText(m.m_OrderID), ' ', pc::TrimMode::End));
    const std::string line = pc::FormatBoardOrderNotificationText(e);
    PublishLines(line, code == "PMORADNO");
    if (e.bulkMark == "BulkOrder") {
        pc::AppendBulkOrderLine(line);
    }
}

void OnAddReject(std::string_view code, ConstBytes body) {
    pc::match::TEquityOrderAddRejectResponse m;
    if (!pc::UnpackReply(code, body, m)) {
        return;
    }
    rec::OrderAddCacheRec r = pc::EquityAddRecord(m);
    SetText(r.m_Referenceid, " ");
    // Here the broker type is worked out rather than copied from the message: 0 if the order is in
    // the derivative order cache, otherwise 3.
    r.m_BrokerType = Handler().DerivOrderCached(GetText(m.m_PelkOrderID)) ? 0 : 3;
    PublishByProduct(r, m, m.m_Product, "ORDADDCHE", "DRORDODADDCHE");

    pc::OrderEventRec e = OrderEvent(m, "Order Rejected", code);
    e.responseCode = m.m_RejectCode;
    e.shortQty = m.m_ShortByQty;
    e.shortValue = m.m_ShortByValue;
    e.reason = RejectReason(m);
    e.bulkMark = std::string(pc::TrimPad(GetText(m.m_OrderID), ' '));
    const std::string line = pc::FormatBoardOrderNotificationText(e);
    PublishByRejecter(line, m.m_RejectBy);
    // Does not depend on who rejected the order, so a bulk line is appended even when
    // PublishByRejecter showed nothing.
    if (e.bulkMark == "BulkOrder") {
        pc::AppendBulkOrderLine(line);
    }
}

void OnModifyAccept(std::string_view code, ConstBytes body) {
    pc::match::TEquityOrderModAccept m;
    if (!pc::UnpackReply(code, body, m)) {
        return;
    }
    rec::OrderModifyCacheRec r = pc::EquityModifyRecord(m);
    SetText(r.m_Referenceid, " ");
    PublishByProduct(r, m, m.m_Product, "ORDACPCHE", "ODDRMODACPCHE");
    pc::OrderEventRec e = OrderEvent(m, "Order Modification Acceptance", code);
    // The line names the quantity still open after the modification, replacing what OrderEvent
    // filled in.
    e.quantity = m.m_LeavesQty;
    PublishLines(pc::FormatBoardOrderNotificationText(e), code == "PMORMONO");
}

// The derivative cancel topic carries the derivative component's 208-byte layout, so the
// record is converted for it.
void OnCancel(const EquityOrderFields& m, const pc::TBaseMessage& message, std::string_view code,
              int32_t quantity, int32_t brokerType, bool notice) {
    // Callers pass the same object as m and as message, once for its order fields and once as the
    // base type LogObject takes. Reply and notice differ only in quantity, broker type and the
    // exchange flag.
    rec::OrderCancelCacheRec r = pc::EquityCancelRecord(m, brokerType);
    SetText(r.m_Referenceid, " ");
    if (m.m_Product == 2) {
        Handler().LogObject(message);
        Handler().Publish("ORDCANCACHE", &r, sizeof r);
    } else if (IsDerivativeProduct(m.m_Product)) {
        Handler().LogObject(message);
        // Converted from the finished equity record, so the blanked reference has to be set before
        // this.
        const rec::DerivCancelCacheRec d = pc::ToDerivCancel(r);
        Handler().Publish("DRCANACPCHE", &d, sizeof d);
    }
    // Outside the product branches: the message line appears even for a product whose record is
    // published nowhere.
    pc::OrderEventRec e = OrderEvent(m, "Order Cancel Request Acceptance", code);
    e.quantity = quantity;
    PublishLines(pc::FormatBoardOrderNotificationText(e), notice);
}

void OnCancelReply(std::string_view code, ConstBytes body) {
    pc::match::TEquityOrderCancelResponse m;
    if (pc::UnpackReply(code, body, m)) {
        // The server's reply shows the quantity left on the order, with broker type 0, as a line
        // from the system.
        OnCancel(m, m, code, m.m_LeavesQty, 0, false);
    }
}

void OnCancelNotice(std::string_view code, ConstBytes body) {
    pc::match::TEquityOrderCancelAccept m;
    if (pc::UnpackReply(code, body, m)) {
        // The exchange's confirmation leaves nothing pending: the quantity it names is the one
        // cancelled, as the normal board's confirmation says it.
        OnCancel(m, m, code, m.m_CancelQty, 3, true);
    }
}

void OnModifyCancelReject(std::string_view code, ConstBytes body) {
    pc::match::TEquityOrderRejectionRes m;
    if (!pc::UnpackReply(code, body, m)) {
        return;
    }
    rec::OrderRejectCacheRec r = pc::EquityRejectRecord(m);
    // The exchange's rejection that carries no time, or no exchange, is dropped entirely.
    if (m.m_RejectBy == 'E' && (m.m_ExchTime <= 0 || m.m_ExDestination < 0)) {
        // A time of 0 is enough to drop the message, while destination 0 is kept. System
        // rejections are not held to either check.
        return;
    }
    Handler().Log(std::string(GetText(m.m_RejectText)));
    // Filled by hand instead of through OrderEvent, so fields not assigned below, such as the
    // board code, keep their defaults.
    pc::OrderEventRec e;
    // Only 1 means a modification; every other value is worded as a rejected cancel.
    e.event = m.m_RejectResponse == 1 ? "Order Modify Rejected" : "Order Cancel Rejected";
    e.client = std::string(GetText(m.m_ClientID));
    e.responseCode = m.m_RejectCode;
    e.systemOrderNo = std::string(pc::TrimPad(GetText(m.m_PelkOrderID), ' '));
    e.exchangeOrderNo = std::string(GetText(m.m_SecondaryOrderID));
    e.shortQty = m.m_ShortByQty;
    e.shortValue = m.m_ShortByValue;
    e.reason = RejectReason(m);
    e.exchangeName = Handler().Settings().GetDisplayExch(m.m_ExDestination, m.m_Product);
    e.messageCode = std::string(code);
    PublishByRejecter(pc::FormatBoardOrderNotificationText(e), m.m_RejectBy);

    // PublishByProduct does not fit here: a derivative rejection is published only if its order is
    // in the derivative cache, while an equity one needs no such check.
    if (m.m_Product == 2) {
        Handler().LogObject(m);
        Handler().Publish("ORDREJCHE", &r, sizeof r);
    } else if (IsDerivativeProduct(m.m_Product) &&
               Handler().DerivOrderCached(GetText(r.m_PelkOrderID))) {
        Handler().LogObject(m);
        Handler().Publish("ODDRMODREJCHE", &r, sizeof r);
    }
}

// Record and message line are decided separately: the record goes out for product 2 on whatever
// board, the line for whatever product on a special board.
void HandleTrade(std::string_view, ConstBytes body) {
    Handler().Log("Trade notrication received");
    pc::TTradeNotification m;
    if (!pc::UnpackReply("TRDEXCNO", body, m)) {
        return;
    }
    const std::string unique(GetText(m.m_Symbol));
    if (m.m_Product == 2) {
        const rec::TradeNoticeRec r = pc::EquityTradeRecord(m);
        Handler().LogObject(m);
        Handler().Publish("ORDTRDNOTF_ODD", &r, sizeof r);
    }
    const std::string board = Handler().Scrip().GetBoardType(unique);
    // Trades on these boards, or with no board found, stop here without a line; the equity record
    // above has already been published.
    if (board.empty() || board == "NR" || board == "SP") {
        return;
    }
    pc::TradeEventRec e;
    e.marketKind = m.m_Product;
    e.symbol = DisplaySymbol(m.m_Product, unique, m.m_Exchange);
    e.exchange = m.m_Exchange;
    e.side = m.m_OrderVerb;
    e.price = m.m_TradePrice;
    e.event = "Trade Confirmation";
    e.client = std::string(GetText(m.m_OnBehalfOfUser));
    e.exchangeTradeNo = std::string(GetText(m.m_ExchangeTradeNo));
    e.exchangeOrderNo =
        std::string(pc::TrimPad(GetText(m.m_ExchangeOrderNo), ' ', pc::TrimMode::End));
    e.tradedQuantity = m.m_TradeQuantity;
    // The order quantity is the traded part plus what is left: 30 traded with 70 open gives 100.
    // Widening the first term makes the addition 64-bit, so large quantities do not overflow.
    e.orderQuantity = int64_t{m.m_TradeQuantity} + m.m_LeavesQty;
    e.exchangeTime = m.m_ExchgLMTime;
    e.exchangeName = pc::GetDisplayExchangeName(m.m_Product, m.m_Exchange);
    e.boardCode = board;
    const std::string line = pc::FormatBoardTradeNotificationText(e);
    // The same two calls PublishLines makes for a line from the exchange.
    Handler().PublishLine(line, 4, 2);
    Handler().PublishLine(line, 0, 2);
}

}  // namespace matchorders
