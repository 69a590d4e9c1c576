// The server's answers to equity orders: each unpacked, copied into its cache record and
// published on the topic of the order's segment, with one or two lines for the message window.
#include <cstdio>
#include <cstring>
#include <string>

#include "deriv_records.h"
#include "pelk/common/equity_orders.h"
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

constexpr size_t kDisplaySymbolChars = 49;

// The symbol the user reads: the equity display symbol, or the derivative contract.
std::string DisplaySymbol(int32_t product, std::string_view unique, int32_t exchange) {
    std::string text = product == 2 ? Scrip().GetAllExchSymbol(unique)
                                    : Scrip().GetDerivSymbolByProdExch(unique, product, exchange);
    text.resize(std::min(text.size(), kDisplaySymbolChars));
    return text;
}

// The values every order line takes from the message.
pc::OrderEventRec OrderEvent(const EquityOrderFields& m, std::string_view title,
                             std::string_view code) {
    pc::OrderEventRec e;
    e.marketKind = m.m_Product;
    e.orderKind = m.m_OrderType;
    e.symbol = DisplaySymbol(m.m_Product, GetText(m.m_Symbol), m.m_ExDestination);
    e.exchange = m.m_ExDestination;
    e.side = m.m_OrderVerb;
    e.validity = m.m_TimeInForce;
    e.quantity = m.m_OrderQty;
    e.price = m.m_Price;
    e.event = std::string(title);
    e.client = std::string(GetText(m.m_ClientID));
    e.systemOrderNo = std::string(GetText(m.m_PelkOrderID));
    e.exchangeOrderNo = std::string(GetText(m.m_SecondaryOrderID));
    e.messageCode = std::string(code);
    e.product = m.m_CashMargin;
    e.status = m.m_SubOrderStatus;
    e.exchangeName = pc::GetDisplayExchangeName(m.m_Product, m.m_ExDestination);
    return e;
}

// The reason of a rejection: its own text when it has one, else the text of its code.
std::string RejectReason(const EquityOrderFields& m) {
    return m.m_RejectTextLength > 0 ? std::string(GetText(m.m_RejectText))
                                    : Settings().GetErrorCode(m.m_RejectCode);
}

// Lines of an exchange event go to both lists, lines of the system's own to list 4 only.
void PublishLines(const std::string& line, bool fromExchange) {
    if (fromExchange) {
        PublishOrderMessage(line, 4, 2);
        PublishOrderMessage(line, 0, 2);
    } else {
        PublishOrderMessage(line, 4, 1);
    }
}
void PublishLinesByRejecter(const std::string& line, char rejectBy) {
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
            LogObject(message);
        }
        Publish(equityTopic, &r, sizeof r);
    } else if (IsDerivativeProduct(product)) {
        LogObject(message);
        const auto d = convert(r);
        Publish(derivTopic, &d, sizeof d);
    }
}

// The order's numbers, client, legs and instrument, as every order record opens.
template <typename Rec>
void FillHead(Rec& r, const EquityOrderFields& m) {
    SetText(r.m_PelkOrderID, GetText(m.m_PelkOrderID));
    SetText(r.m_SecondaryOrderID, GetText(m.m_SecondaryOrderID));
    SetText(r.m_ClientID, GetText(m.m_ClientID));
    r.m_LegNo = m.m_LegNo;
}

template <typename Rec>
void FillInstrument(Rec& r, const EquityOrderFields& m) {
    SetText(r.m_Symbol, GetText(m.m_Symbol));
    r.m_Product = m.m_Product;
    r.m_CIFCode = m.m_CIFCode;
    r.m_ExDestination = m.m_ExDestination;
    r.m_CashMargin = m.m_CashMargin;
    r.m_OrderType = m.m_OrderType;
    r.m_OrderVerb = m.m_OrderVerb;
    r.m_Price = m.m_Price;
    r.m_StopPx = m.m_StopPx;
}

template <typename Rec>
void FillQuantities(Rec& r, const EquityOrderFields& m) {
    r.m_OrderQty = m.m_OrderQty;
    r.m_LeavesQty = m.m_LeavesQty;
    r.m_CumQty = m.m_CumQty;
    r.m_MaxFloor = m.m_MaxFloor;
    r.m_MinQty = m.m_MinQty;
    r.m_ExecInst = m.m_ExecInst;
    r.m_Capacity = m.m_Capacity;
    r.m_TimeInForce = m.m_TimeInForce;
    r.m_ExpiryDate = m.m_ExpiryDate;
}

// The add record of an acceptance or a rejection, up to the status.
rec::OrderAddCacheRec AddRecord(const EquityOrderFields& m) {
    rec::OrderAddCacheRec r{};
    FillHead(r, m);
    SetText(r.m_OrderID, GetText(m.m_OrderID));
    SetText(r.m_Referenceid, GetText(m.m_Referenceid));
    r.m_OrderLegNo = m.m_OrderLegNo;
    FillInstrument(r, m);
    r.m_MktProtection = m.m_MktProtection;
    FillQuantities(r, m);
    r.m_ExchSubmitDate = m.m_ExchSubmitDate;
    r.m_RejectCode = m.m_RejectCode;
    r.m_OrderStatus = m.m_OrderStatus;
    r.m_SubOrderStatus = m.m_SubOrderStatus;
    r.m_ExchgLMDate = m.m_ExchgLMDate;
    r.m_ExchgLMTime = m.m_ExchgLMTime;
    r.m_LastTransDate = m.m_LastTransDate;
    r.m_Timestamp = m.m_Timestamp;
    SetText(r.m_Settid, GetText(m.m_Settid));
    return r;
}

// The cancel record of a cancellation or an ownership change.
rec::OrderCancelCacheRec CancelRecord(const EquityOrderFields& m, int32_t brokerType) {
    rec::OrderCancelCacheRec r{};
    FillHead(r, m);
    SetText(r.m_ClOrdID, GetText(m.m_ClOrdID));
    r.m_OrderLegNumber = m.m_OrderLegNumber;
    FillInstrument(r, m);
    FillQuantities(r, m);
    r.m_OrderStatus = m.m_OrderStatus;
    r.m_SubOrderStatus = m.m_SubOrderStatus;
    SetText(r.m_Referenceid, GetText(m.m_Referenceid));
    r.m_ExchgLMDate = m.m_ExchgLMDate;
    r.m_ExchgLMTime = m.m_ExchgLMTime;
    r.m_Date = m.m_Date;
    r.m_Timestamp = m.m_Timestamp;
    SetText(r.Blank224, " ");
    r.m_BrokerType = brokerType;
    return r;
}

void OnCancel(const EquityOrderFields& m, const pc::TBaseMessage& message, std::string_view code,
              int32_t quantity, int32_t brokerType, bool fromExchange) {
    const rec::OrderCancelCacheRec r = CancelRecord(m, brokerType);
    PublishByProduct(r, m.m_Product, message, "ORDCANCACHE", "DRCANACPCHE", ToDerivCancel);
    pc::OrderEventRec e = OrderEvent(m, "Order Cancel Request Acceptance", code);
    e.quantity = quantity;
    PublishLines(pc::FormatOrderNotificationText(e), fromExchange);
}

// The reply codes and their handlers; a code may appear once only.
struct ReplyEntry {
    const char* code;
    void (*handler)(ConstBytes, std::string_view);
    bool anyResponseCode;
};

void BulkDone(ConstBytes, std::string_view) {
    OnBulkDeleteDone();
}
void ConvertReply(ConstBytes body, std::string_view) {
    OnConvertReply(body);
}
void ConvertNotice(ConstBytes body, std::string_view) {
    OnConvertNotice(body);
}

constexpr ReplyEntry kReplies[] = {
    {"EQORADRP", &OnOrderAddAccept, false},
    {"EQORADNO", &OnOrderAddAccept, false},
    {"EQORTGNO", &OnOrderAddAccept, false},
    {"EQORARNO", &OnOrderAddReject, false},
    {"EQORMORP", &OnOrderModifyAccept, false},
    {"EQORMONO", &OnOrderModifyAccept, false},
    {"EQORCANO", &OnOrderCancelNotice, false},
    {"EQORCARP", &OnOrderCancelReply, false},
    {"OROWCHNO", &OnOwnershipChange, false},
    {"EQORRJRP", &OnModifyCancelReject, false},
    {"EQCANREJRESP", &OnModifyCancelReject, false},
    {"EXMODREJNOTIF", &OnModifyCancelReject, false},
    {"EXCANREJNOTIF", &OnModifyCancelReject, false},
    {"EQORRJNO", &OnModifyCancelReject, false},
    {"BULKDLRP", &BulkDone, true},
    {"CTODACRP", &ConvertReply, false},
    {"CTODACNO", &ConvertNotice, false},
};

}  // namespace

int32_t OnOrderReply(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const std::string code = rec::TopicText(topic);
    if (data == nullptr) {
        return 0;
    }
    const ConstBytes block = rec::BlockIn(topic, data, length, rec::kReplyRecordMinimum,
                                          rec::kReplyRecordMinimum + rec::kReplyRoomLarge);
    if (block.empty()) {
        return 0;
    }
    int32_t responseCode = 0;
    std::memcpy(&responseCode, block.data(), sizeof responseCode);
    const ConstBytes body = block.subspan(sizeof responseCode);
    try {
        for (const ReplyEntry& entry : kReplies) {
            if (code == entry.code && (responseCode == 0 || entry.anyResponseCode)) {
                entry.handler(body, code);
            }
        }
    } catch (const std::exception& e) {
        platform::LogLine(platform::LogLevel::Err, code + ": " + e.what());
    }
    return 0;
}

void OnOrderAddAccept(ConstBytes body, std::string_view code) {
    pc::TEquityOrderAddResponse m;
    if (!UnpackBody(code, body, m)) {
        return;
    }
    rec::OrderAddCacheRec r = AddRecord(m);
    r.m_BrokerType = m.m_BrokerType;
    const std::string unique(GetText(m.m_Symbol));
    const std::string key = std::to_string(m.m_Product) + "-" + unique;
    SetText(r.m_ProductKey, key);
    if (Logging()) {
        Log("product on order add response " + std::to_string(m.m_Product));
    }
    PublishByProduct(r, m.m_Product, m, "ORDADDCHE", "DRORDADDCHE", ToDerivAdd, false);

    pc::OrderEventRec e = OrderEvent(m, "Order Request Acceptance", code);
    e.responseCode = m.m_RejectCode;
    e.shortQty = m.m_RejectCode == 0 && m.m_StopPx > 0 && m.m_OrderType == 1 ? 100 : 0;
    e.reason = Settings().GetErrorCode(m.m_RejectCode);
    e.bulkMark = std::string(pc::TrimPad(GetText(m.m_OrderID), ' ', pc::TrimMode::End));
    PublishLines(pc::FormatOrderNotificationText(e), code == "EQORADNO" || code == "EQORTGNO");
}

void OnOrderAddReject(ConstBytes body, std::string_view code) {
    pc::TEquityOrderAddRejectResponse m;
    if (!UnpackBody(code, body, m)) {
        return;
    }
    rec::OrderAddCacheRec r = AddRecord(m);
    r.m_BrokerType = DerivOrderCached(GetText(m.m_PelkOrderID)) ? 0 : 3;
    PublishByProduct(r, m.m_Product, m, "ORDADDCHE", "DRORDADDCHE", ToDerivAdd, false);

    pc::OrderEventRec e = OrderEvent(m, "Order Rejected", code);
    e.responseCode = m.m_RejectCode;
    e.shortQty = m.m_ShortByQty;
    e.shortValue = m.m_ShortByValue;
    e.reason = RejectReason(m);
    e.bulkMark = std::string(pc::TrimPad(GetText(m.m_OrderID), ' '));
    PublishLinesByRejecter(pc::FormatOrderNotificationText(e), m.m_RejectBy);
}

void OnOrderModifyAccept(ConstBytes body, std::string_view code) {
    pc::TEquityOrderModAccept m;
    if (!UnpackBody(code, body, m)) {
        return;
    }
    rec::OrderModifyCacheRec r{};
    FillHead(r, m);
    SetText(r.m_ClOrdID, GetText(m.m_ClOrdID));
    r.m_OrderLegNumber = m.m_OrderLegNumber;
    FillInstrument(r, m);
    FillQuantities(r, m);
    r.m_ExchSubmitDate = m.m_ExchSubmitDate;
    r.m_OrderStatus = m.m_OrderStatus;
    r.m_SubOrderStatus = m.m_SubOrderStatus;
    r.m_ExchgLMDate = m.m_ExchgLMDate;
    r.m_ExchgLMTime = m.m_ExchgLMTime;
    SetText(r.m_Referenceid, GetText(m.m_Referenceid));
    r.m_Date = m.m_Date;
    r.m_Timestamp = m.m_Timestamp;
    PublishByProduct(r, m.m_Product, m, "ORDACPCHE", "DRMODACPCHE", ToDerivModify);

    pc::OrderEventRec e = OrderEvent(m, "Order Modification Acceptance", code);
    e.quantity = m.m_LeavesQty;
    PublishLines(pc::FormatOrderNotificationText(e), code == "EQORMONO");
}

void OnOrderCancelReply(ConstBytes body, std::string_view code) {
    pc::TEquityOrderCancelResponse m;
    if (UnpackBody(code, body, m)) {
        OnCancel(m, m, code, m.m_LeavesQty, 0, false);
    }
}

void OnOrderCancelNotice(ConstBytes body, std::string_view code) {
    pc::TEquityOrderCancelAccept m;
    if (UnpackBody(code, body, m)) {
        OnCancel(m, m, code, m.m_CancelQty, 3, true);
    }
}

void OnOwnershipChange(ConstBytes body, std::string_view code) {
    pc::TEquityOrderCancelResp m;
    if (!UnpackBody(code, body, m)) {
        return;
    }
    m.m_OrderStatus = 12;
    const rec::OrderCancelCacheRec r = CancelRecord(m, m.m_BrokerType);
    PublishByProduct(r, m.m_Product, m, "ORDCHEOW", "FOCHEOWN", ToDerivCancel);

    const std::string symbol = DisplaySymbol(m.m_Product, GetText(m.m_Symbol), m.m_ExDestination);
    const std::string client(GetText(m.m_ClientID));
    const std::string orderNo(GetText(m.m_PelkOrderID));
    char line[500];
    if (m.m_OrderType != 0) {
        std::string format =
            "   Investor : %s  Order Ownership changed    Local Order Ref. %s  "
            "Details: %s  %ld @ Rs %4.2lf /-";
        if (m.m_ExDestination == 8) {
            format.replace(format.find("Rs"), 2, "Tk");
        }
        if (m.m_Product == 1) {
            format.replace(format.find("%4.2lf"), 6, "%8.4lf");
        }
        std::snprintf(line, sizeof line, format.c_str(), client.c_str(), orderNo.c_str(),
                      symbol.c_str(), static_cast<long>(m.m_OrderQty),
                      static_cast<double>(m.m_Price) / 10000.0);
        PublishOrderMessage(line, 4, 1);
    } else {
        std::snprintf(line, sizeof line,
                      "   Investor : %s  Ownership changed  Order Ref. %s  Details: %s  %ld @ Mkt",
                      client.c_str(), orderNo.c_str(), symbol.c_str(),
                      static_cast<long>(m.m_OrderQty));
        PublishOrderMessage(line, 0, 2);
        PublishOrderMessage(line, 4, 2);
    }
}

void OnModifyCancelReject(ConstBytes body, std::string_view code) {
    pc::TEquityOrderRejectionRes m;
    if (!UnpackBody(code, body, m)) {
        return;
    }
    rec::OrderRejectCacheRec r{};
    SetText(r.m_PelkOrderID, pc::TrimPad(GetText(m.m_PelkOrderID), ' '));
    SetText(r.m_SecondaryOrderID, GetText(m.m_SecondaryOrderID));
    SetText(r.m_ClOrdID, GetText(m.m_ClOrdID));
    SetText(r.m_ClientID, GetText(m.m_ClientID));
    r.m_LegNo = m.m_LegNo;
    r.m_OrderLegNumber = m.m_OrderLegNumber;
    r.m_RejectCode = m.m_RejectCode;
    r.m_RejectResponse = m.m_RejectResponse;
    r.m_OrderStatus = m.m_OrderStatus;
    r.m_Date = m.m_Date;
    r.m_Timestamp = m.m_Timestamp;
    r.m_ExchDate = m.m_ExchDate;
    r.m_ExchTime = m.m_ExchTime;
    SetText(r.m_Settid, GetText(m.m_Settid));
    if (m.m_RejectBy == 'E' && (m.m_ExchTime < 0 || m.m_ExDestination < 0)) {
        return;
    }

    pc::OrderEventRec e;
    e.event = m.m_RejectResponse == 1 ? "Order Modify Rejected" : "Order Cancel Rejected";
    e.client = std::string(GetText(m.m_ClientID));
    e.responseCode = m.m_RejectCode;
    e.systemOrderNo = std::string(GetText(m.m_PelkOrderID));
    e.exchangeOrderNo = std::string(GetText(m.m_SecondaryOrderID));
    e.shortQty = m.m_ShortByQty;
    e.shortValue = m.m_ShortByValue;
    e.reason = RejectReason(m);
    e.exchangeName = Settings().GetDisplayExch(m.m_ExDestination, m.m_Product);
    PublishLinesByRejecter(pc::FormatOrderNotificationText(e), m.m_RejectBy);

    if (m.m_Product == 2) {
        LogObject(m);
        Publish("ORDREJCHE", &r, sizeof r);
    } else if (IsDerivativeProduct(m.m_Product) && DerivOrderCached(GetText(r.m_PelkOrderID))) {
        LogObject(m);
        const rec::DerivRejectCacheRec d = ToDerivReject(r);
        Publish("DRMODREJCHE", &d, sizeof d);
    }
}

}  // namespace stockorders
