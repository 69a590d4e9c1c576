// The server's answers to derivative orders: each unpacked into a message object of its own
// delivery, copied into its cache record for the derivative or the spread order cache, and
// shown as one or two lines in the message window; trades likewise.
#include <cstdio>
#include <cstring>
#include <string>

#include "deriv_entry.h"
#include "notice_text.h"
#include "pelk/common/fo_order_messages.h"
#include "pelk/common/order_publish.h"
#include "pelk/common/strings.h"
#include "pelk/platform/log.h"
#include "pelk/records/deriv_orders.h"
#include "pelk/records/intake.h"
#include "pelk/records/link.h"

namespace deriventry {
namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pc::EquityOrderFields;
using pc::GetText;
using pc::SetText;

constexpr size_t kDisplaySymbolChars = 49;
// The order status of an order the exchange has not taken yet.
constexpr int32_t kRequestedStatus = 7;
// The order status of an order whose modify the exchange has not taken yet.
constexpr int32_t kModifyRequestedStatus = 9;
// The order status of a cancelled order.
constexpr int32_t kCancelledStatus = 3;

bool IsSegment(int32_t product) {
    return product == 5 || product == 1 || product == 8 || product == 0 || product == 9;
}
bool HasSpread(std::string_view symbol) {
    return symbol.find("-SPD") != std::string_view::npos;
}
std::string Trimmed(std::string_view text) {
    return std::string(pc::TrimPad(text, ' '));
}

std::string DisplaySymbol(const EquityOrderFields& m) {
    std::string text = Handler().Scrip().GetDerivSymbolByProdExch(GetText(m.m_Symbol), m.m_Product,
                                                                  m.m_ExDestination);
    text.resize(std::min(text.size(), kDisplaySymbolChars));
    return text;
}
bool SpreadByMaster(const EquityOrderFields& m) {
    return Handler().Scrip().GetOrderTypeByProdExch(GetText(m.m_Symbol), m.m_Product,
                                                    m.m_ExDestination) == 'S';
}

// The notice values of an order event on an instrument (the acceptances and the add rejection).
OrderNotice InstrumentNotice(const EquityOrderFields& m, std::string_view title) {
    OrderNotice n;
    n.product = m.m_Product;
    n.orderType = m.m_OrderType;
    n.symbol = DisplaySymbol(m);
    n.exchange = m.m_ExDestination;
    n.side = m.m_OrderVerb;
    n.validity = m.m_TimeInForce;
    n.quantity = m.m_OrderQty;
    n.price = m.m_Price;
    n.cashMargin = m.m_CashMargin;
    n.status = m.m_SubOrderStatus;
    n.event = std::string(title);
    n.exchangeName = pc::GetDisplayExchangeName(m.m_Product, m.m_ExDestination);
    return n;
}

std::string RejectReason(const EquityOrderFields& m) {
    const std::string text = Trimmed(GetText(m.m_RejectText));
    return text.empty() ? Handler().Settings().GetErrorCode(m.m_RejectCode) : text;
}

// Lines of the exchange's answers go to both lists; the system's own to list 4 only.
void PublishTwice(const std::string& line, int32_t first, int32_t second) {
    Handler().PublishLine(line, first, 2);
    Handler().PublishLine(line, second, 2);
}

template <typename Rec>
void FillHead(Rec& r, const EquityOrderFields& m) {
    SetText(r.m_PelkOrderID, GetText(m.m_PelkOrderID));
    SetText(r.m_SecondaryOrderID, GetText(m.m_SecondaryOrderID));
    SetText(r.m_ClOrdID, GetText(m.m_ClOrdID));
    SetText(r.m_ClientID, GetText(m.m_ClientID));
    r.m_LegNo = m.m_LegNo;
}
template <typename Rec>
void FillOrder(Rec& r, const EquityOrderFields& m) {
    SetText(r.m_Symbol, GetText(m.m_Symbol));
    r.m_Product = m.m_Product;
    r.m_CIFCode = m.m_CIFCode;
    r.m_ExDestination = m.m_ExDestination;
    r.m_CashMargin = m.m_CashMargin;
    r.m_OrderType = m.m_OrderType;
    r.m_OrderVerb = m.m_OrderVerb;
    r.m_Price = m.m_Price;
    r.m_StopPx = m.m_StopPx;
    r.m_OrderQty = m.m_OrderQty;
    r.m_LeavesQty = m.m_LeavesQty;
    r.m_CumQty = m.m_CumQty;
    r.m_MaxFloor = m.m_MaxFloor;
    r.m_MinQty = m.m_MinQty;
    r.m_ExecInst = m.m_ExecInst;
    r.m_Capacity = m.m_Capacity;
    r.m_TimeInForce = m.m_TimeInForce;
    r.m_ExpiryDate = m.m_ExpiryDate;
    r.m_OrderStatus = m.m_OrderStatus;
    r.m_SubOrderStatus = m.m_SubOrderStatus;
}

rec::DerivOrderCacheRec AddRecord(const EquityOrderFields& m) {
    rec::DerivOrderCacheRec r{};
    FillHead(r, m);
    r.m_OrderLegNo = m.m_OrderLegNo;
    FillOrder(r, m);
    r.m_MktProtection = m.m_MktProtection;
    r.m_ExchSubDate = m.m_ExchSubmitDate;
    r.m_RejectCode = m.m_RejectCode;
    r.m_ExchgLMDate = m.m_ExchgLMDate;
    r.m_ExchgLMTime = m.m_ExchgLMTime;
    r.m_LastTransDate = m.m_LastTransDate;
    r.m_TimeStamp = m.m_Timestamp;
    SetText(r.m_Text12, GetText(m.m_Settid));
    return r;
}

template <typename Rec>
Rec ChangeRecord(const EquityOrderFields& m) {
    Rec r{};
    FillHead(r, m);
    r.m_OrderLegNumber = m.m_OrderLegNumber;
    FillOrder(r, m);
    r.m_ExchgLMDate = m.m_ExchgLMDate;
    r.m_ExchgLMTime = m.m_ExchgLMTime;
    r.m_Date = m.m_Date;
    r.m_TimeStamp = m.m_Timestamp;
    SetText(r.m_Settlor, " ");
    return r;
}

rec::DerivRejectCacheRec RejectRecord(const EquityOrderFields& m, bool trimOrderNo) {
    rec::DerivRejectCacheRec r{};
    FillHead(r, m);
    if (trimOrderNo) {
        SetText(r.m_PelkOrderID, pc::TrimPad(GetText(m.m_PelkOrderID), ' '));
    }
    r.m_OrderLegNumber = m.m_OrderLegNumber;
    r.m_RejectCode = m.m_RejectCode;
    r.m_RejectResponse = m.m_RejectResponse;
    r.m_OrderStatus = m.m_OrderStatus;
    r.m_Date = m.m_Date;
    r.m_TimeStamp = m.m_Timestamp;
    r.m_ExchDate = m.m_ExchDate;
    r.m_ExchTime = m.m_ExchTime;
    return r;
}

// The topic a rejection's record goes to: the spread cache's when it holds the order, else the
// derivative cache's, else none.
const char* RejectTopic(const EquityOrderFields& m, const char* spread, const char* other) {
    const std::string orderNo = Trimmed(GetText(m.m_PelkOrderID));
    if (Handler().SpreadOrderCached(orderNo)) {
        return spread;
    }
    return Handler().DerivOrderCached(orderNo) ? other : nullptr;
}

}  // namespace

void OnAddAccept(std::string_view code, ConstBytes body) {
    pc::TFOOrderAddResponse m;
    if (!pc::UnpackReply(code, body, m) || !IsSegment(m.m_Product)) {
        return;
    }
    const rec::DerivOrderCacheRec r = AddRecord(m);
    Handler().LogObject(m);
    Handler().Publish(SpreadByMaster(m) ? "DRSPORDADDCHE" : "DRORDADDCHE", &r, sizeof r);

    OrderNotice n = InstrumentNotice(m, "Order Request Acceptance");
    n.client = Trimmed(GetText(m.m_ClientID));
    n.orderNo = Trimmed(GetText(m.m_PelkOrderID));
    n.exchangeOrderNo = Trimmed(GetText(m.m_SecondaryOrderID));
    n.rejectCode = m.m_RejectCode;
    // The exchange's notice of an order with its number confirms it, a plain contract's as a
    // spread's: read as one more "Requested" it would never say "Confirmed". Currency and
    // commodity notices come under the response's own code; the exchange's has moved the order
    // past "Requested". The server's response to a spread, which carries the number already,
    // is no confirmation: its notice follows.
    const bool exchangeNotice =
        code == "DRORADNO" || code == "SPORADNO" ||
        ((code == "CUORADRP" || code == "CMORADRP") && m.m_OrderStatus != kRequestedStatus);
    n.marker = exchangeNotice && !n.exchangeOrderNo.empty() ? "EQORADNO" : "";
    n.shortQty = m.m_RejectCode == 0 && m.m_StopPx > 0 && m.m_OrderType == 1 ? 100 : 0;
    n.reason = Handler().Settings().GetErrorCode(m.m_RejectCode);
    n.clOrdId = std::string(GetText(m.m_ClOrdID));
    const std::string line = FormatOrderNotificationText(n);
    if (n.marker.empty()) {
        Handler().PublishLine(line, 4, 1);
    } else {
        PublishTwice(line, 4, 0);
    }
    if (n.clOrdId == "BulkOrder") {
        pc::AppendBulkOrderLine(line);
    }
}

// Every segment's rejection reaches the cache and the user, not only those of 5 and 1.
void OnAddReject(std::string_view code, ConstBytes body) {
    Handler().Log("Order reject response received");
    pc::TFOOrderAddRejectResponse m;
    if (!pc::UnpackReply(code, body, m) || !IsSegment(m.m_Product)) {
        return;
    }
    const rec::DerivOrderCacheRec r = AddRecord(m);
    OrderNotice n = InstrumentNotice(m, "Order Request Acceptance");
    Handler().LogObject(m);
    Handler().Publish(HasSpread(n.symbol) ? "DRSPORDADDCHE" : "DRORDADDCHE", &r, sizeof r);

    n.client = Trimmed(GetText(m.m_ClientID));
    n.orderNo = Trimmed(GetText(m.m_PelkOrderID));
    n.exchangeOrderNo = std::string(GetText(m.m_SecondaryOrderID));
    n.rejectCode = m.m_RejectCode;
    n.shortQty = m.m_ShortByQty;
    // The value stays in 1/10000: the text divides it once.
    n.shortValue = m.m_ShortByValue;
    n.reason = RejectReason(m);
    n.clOrdId = std::string(GetText(m.m_ClOrdID));
    PublishTwice(FormatOrderNotificationText(n), 4, 0);
}

void OnModifyAccept(std::string_view code, ConstBytes body) {
    pc::TFOOrderModAccept m;
    if (!pc::UnpackReply(code, body, m)) {
        return;
    }
    rec::DerivModifyCacheRec r = ChangeRecord<rec::DerivModifyCacheRec>(m);
    r.m_ExchSubmitDate = m.m_ExchSubmitDate;
    Handler().LogObject(m);
    Handler().Publish(SpreadByMaster(m) ? "DRSPMODACPCHE" : "DRMODACPCHE", &r, sizeof r);

    OrderNotice n = InstrumentNotice(m, "Order Modification Acceptance");
    n.client = Trimmed(GetText(m.m_ClientID));
    n.orderNo = Trimmed(GetText(m.m_PelkOrderID));
    n.exchangeOrderNo = Trimmed(GetText(m.m_SecondaryOrderID));
    // The server's own answer to the modify confirms it; the exchange's notice of it that
    // may come beside it keeps the requested wording. Currency and commodity have one code
    // for both: the exchange's has moved the order past "Modify Requested".
    const bool confirmed = code == "DRORMORP" || ((code == "CUORMORP" || code == "CMORMORP") &&
                                                  m.m_OrderStatus != kModifyRequestedStatus);
    n.marker = HasSpread(n.symbol) && code == "SPORMOAO" ? "EQORMONO" : confirmed ? "DRORMORP" : "";
    n.timeStamp = m.m_ExchgLMTime != 0 ? m.m_Timestamp : 0;
    const std::string line = FormatOrderNotificationText(n);
    // A confirmation is the exchange's line, on the log and the exchange tab, as the others.
    if (code == "SPORMOAO" || confirmed) {
        PublishTwice(line, 4, 0);
    } else {
        Handler().PublishLine(line, 4, 1);
    }
}

void OnCancelAccept(std::string_view code, ConstBytes body, bool notice) {
    pc::TFOOrderCancelResponse response;
    pc::TFOOrderCancelAccept accept;
    pc::TBaseMessage& message = notice ? static_cast<pc::TBaseMessage&>(accept) : response;
    const EquityOrderFields& m = notice ? static_cast<const EquityOrderFields&>(accept) : response;
    if (!pc::UnpackReply(code, body, message)) {
        return;
    }
    const auto r = ChangeRecord<rec::DerivCancelCacheRec>(m);
    Handler().LogObject(message);
    Handler().Publish(SpreadByMaster(m) ? "DRSPCANACPCHE" : "DRCANACPCHE", &r, sizeof r);

    OrderNotice n = InstrumentNotice(m, "Order Cancel Request Acceptance");
    const auto as = [&](std::string_view text) {
        return notice ? Trimmed(text) : std::string(text);
    };
    n.client = as(GetText(m.m_ClientID));
    n.orderNo = as(GetText(m.m_PelkOrderID));
    n.exchangeOrderNo = as(GetText(m.m_SecondaryOrderID));
    // Currency and commodity confirm a cancellation under the response's own code: the answer
    // that finds the order cancelled is the exchange's. For the other markets the exchange's
    // notice that a plain order is cancelled confirms it, as the equity notice does: a
    // cancellation the server made itself (a square-off's) has no other word. The server's
    // answer to a cancel request keeps the requested wording.
    const bool confirmed =
        (code == "CUORCARP" || code == "CMORCARP") && m.m_OrderStatus == kCancelledStatus;
    n.marker = HasSpread(n.symbol) && code == "SPORCAAO" ? "EQORCANO"
               : confirmed || code == "DRORCAACPNO"      ? "DRORCARP"
                                                         : "";
    n.timeStamp = m.m_ExchgLMTime != 0 ? m.m_Timestamp : 0;
    const std::string line = FormatOrderNotificationText(n);
    if (code == "SPORCAAO" || confirmed) {
        PublishTwice(line, 4, 0);
    } else {
        Handler().PublishLine(line, 4, 1);
    }
}

// The notice values of a modification or cancellation rejection.
OrderNotice RejectNotice(const EquityOrderFields& m, std::string_view title) {
    OrderNotice n;
    n.event = std::string(title);
    n.client = Trimmed(GetText(m.m_ClientID));
    n.orderNo = Trimmed(GetText(m.m_PelkOrderID));
    n.exchangeOrderNo = std::string(GetText(m.m_SecondaryOrderID));
    n.rejectCode = m.m_RejectCode;
    n.timeStamp = m.m_ExchTime != 0 ? m.m_Timestamp : 0;
    n.shortQty = m.m_ShortByQty;
    n.shortValue = m.m_ShortByValue;
    n.reason = RejectReason(m);
    n.exchangeName = pc::GetDisplayExchangeName(m.m_Product, m.m_ExDestination);
    return n;
}

void OnModifyReject(std::string_view code, ConstBytes body) {
    pc::TFOOrderModReject m;
    if (!pc::UnpackReply(code, body, m)) {
        return;
    }
    const rec::DerivRejectCacheRec r = RejectRecord(m, false);
    if (const char* topic = RejectTopic(m, "DRSPMODREJCHE", "DRMODREJCHE")) {
        Handler().Publish(topic, &r, sizeof r);
    }
    const std::string line = FormatOrderNotificationText(RejectNotice(
        m, m.m_RejectResponse == 1 ? "Order Modify Rejected" : "Order Cancel Rejected"));
    if (code == "DRORRJRP") {
        Handler().PublishLine(line, 4, 1);
    } else if (code == "DRORMOREJNO") {
        Handler().PublishLine(line, 0, 2);
    } else if (code == "SPORMORO") {
        PublishTwice(line, 4, 0);
    }
}

void OnCancelReject(std::string_view code, ConstBytes body) {
    pc::TFOOrderCancelReject m;
    if (!pc::UnpackReply(code, body, m)) {
        return;
    }
    const rec::DerivRejectCacheRec r = RejectRecord(m, true);
    if (const char* topic = RejectTopic(m, "DRSPCANREJCHE", "DRCANREJCHE")) {
        Handler().Publish(topic, &r, sizeof r);
    }
    Handler().LogObject(m);
    // A cancellation refused is shown once as such: twice for the spread notice, once for the
    // others (list 4 for a response, list 0 for a notice).
    const std::string line = FormatOrderNotificationText(RejectNotice(m, "Order Cancel Rejected"));
    if (code == "SPORCARO") {
        PublishTwice(line, 0, 4);
    } else if (code == "DRORCAREJNO") {
        Handler().PublishLine(line, 0, 2);
    } else {
        Handler().PublishLine(line, 4, 1);
    }
}

void CancelResponse(std::string_view code, ConstBytes body) {
    OnCancelAccept(code, body, false);
}
void CancelNotice(std::string_view code, ConstBytes body) {
    OnCancelAccept(code, body, true);
}

void HandleTrade(std::string_view, ConstBytes body) {
    pc::TFOTradeNotification m;
    if (!pc::UnpackReply("DRTRDNOTIF", body, m) || m.m_Product != 5) {
        return;
    }
    rec::DerivTradeCacheRec r{};
    SetText(r.m_PelkOrderID, GetText(m.m_PelkOrderID));
    SetText(r.m_SecondaryOrderID, GetText(m.m_SecondaryOrderID));
    SetText(r.m_ClOrdID, GetText(m.m_ClOrdID));
    SetText(r.m_TradeID, GetText(m.m_TradeID));
    SetText(r.m_ExchTrdRefNO, GetText(m.m_ExchTrdRefNO));
    SetText(r.m_ClientID, GetText(m.m_ClientID));
    SetText(r.m_Symbol, GetText(m.m_Symbol));
    r.m_Product = m.m_Product;
    r.m_CIFCode = m.m_CIFCode;
    r.m_ExDestination = m.m_ExDestination;
    r.m_CashMargin = m.m_CashMargin;
    r.m_TradePrice = m.m_TradePrice;
    r.m_AvgTrdPrice = m.m_AvgTrdPrice;
    r.m_TradeQuantity = m.m_TradeQuantity;
    r.m_RemainingQty = m.m_RemainingQty;
    r.m_TotalTradedToday = m.m_TotalTradedToday;
    r.m_OrderType = m.m_OrderType;
    r.m_OrderVerb = m.m_OrderVerb;
    r.m_Capacity = m.m_Capacity;
    r.m_TimeInForce = m.m_TimeInForce;
    r.m_OrderStatus = m.m_OrderStatus;
    r.m_SettlementNo = m.m_SettlementNo;
    r.m_LastTransDate = m.m_LastTransDate;
    r.m_TimeStamp = m.m_TimeStamp;
    r.m_ExchLMDate = m.m_ExchLMDate;
    r.m_ExchLMTime = m.m_ExchLMTime;
    std::string symbol = Handler().Scrip().GetDerivSymbolByProdExch(GetText(m.m_Symbol),
                                                                    m.m_Product, m.m_ExDestination);
    symbol.resize(std::min(symbol.size(), kDisplaySymbolChars));
    Handler().LogObject(m);
    Handler().Publish(HasSpread(symbol) ? "SPORDTRDNOTF" : "DRORDTRDNOTF", &r, sizeof r);

    char line[600];
    if (m.m_OrderType != 0) {
        std::snprintf(
            line, sizeof line,
            "   Investor : %s  Trade Notification   Trade Ref. %s  Details: %s  %ld[ %ld ] "
            "@ Rs %4.2lf /-",
            m.m_ClientID, m.m_TradeID, symbol.c_str(), static_cast<long>(m.m_TradeQuantity),
            static_cast<long>(m.m_RemainingQty), static_cast<double>(m.m_TradePrice) / 10000.0);
    } else {
        std::snprintf(
            line, sizeof line,
            "   Investor : %s  Trade Notification   Trade Ref. %s  Details: %s  %ld[ %ld ] "
            "@ Mkt",
            m.m_ClientID, m.m_TradeID, symbol.c_str(), static_cast<long>(m.m_TradeQuantity),
            static_cast<long>(m.m_RemainingQty));
    }
    PublishTwice(line, 0, 4);
}

}  // namespace deriventry
