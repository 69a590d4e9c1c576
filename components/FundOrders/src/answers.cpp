// The server's answers to fund orders and IPO applications and the notifications that follow
// them, as records and one-line texts for the main program.
#include <cstdio>
#include <string>
#include <vector>

#include "fund_orders.h"
#include "pelk/common/strings.h"
#include "pelk/funds/fund_messages.h"
#include "pelk/platform/bstr.h"

namespace fundorders {
namespace {

namespace rec = pelk::records;
namespace pf = pelk::funds;

// Turns four kinds of server message into records for the main program. Each handler unpacks the
// body, publishes nothing if that fails, and otherwise fills a zeroed record whose text slots are
// raw pointers into a local Strings object, which has to outlive the Publish call. Answers to
// orders also publish a UIRESPCODE record, while notifications do not. Fund answers and fund
// notifications share the UIMFRESMSG record and differ in its Origin text.
constexpr int32_t kShownApart = 680;
// The error texts are bounded as the buffers they pass through.
constexpr size_t kResponseErrorWidth = 99;
// Notifications allow longer error texts than answers: one of 150 characters is cut to 99 in an
// answer and stays whole in a notification.
constexpr size_t kNoticeErrorWidth = 999;

// Owns the wide strings behind a record's pointers. They end with this object, so it has to be
// declared in the scope that publishes the record.
class Strings {
public:
    // The returned pointer belongs to held_ and must not be freed by the caller. Later calls may
    // grow the vector and move its elements, so earlier pointers rely on a moved Bstr keeping its
    // buffer.
    char16_t* operator()(std::string_view text) {
        held_.push_back(pelk::common::CharToWide(text));
        return held_.back().get();
    }
    char16_t* Number(int64_t v) { return (*this)(std::to_string(v)); }

private:
    std::vector<platform::Bstr> held_;
};

// Code 0 gives a single space rather than an empty string, the same filler used for other slots
// without a value.
std::string ErrorSlot(int32_t code, size_t width) {
    if (code == 0) {
        return " ";
    }
    std::string text = ErrorText(code);
    // The min keeps resize from lengthening a short text, which would pad it with zero bytes up to
    // the width.
    text.resize(std::min(text.size(), width));
    return text;
}

void PublishResponseCode(const pf::TOrderAddResp& m) {
    Strings s;
    // Zeroed first, so slots not assigned below go out as zero or null.
    rec::ResponseCodeRec r{};
    r.Int0 = m.m_ResponseCode;
    r.Int4 = m.m_LastTransactDate;
    r.RespKind = m.m_Side;
    r.Text20 = s(m.GetCIFCode());
    r.Text24 = s(m.GetOrderID());
    r.Text28 = s(m.GetAppNoPrefix());
    r.Text32 = s.Number(m.m_AppNo);
    r.Text44 = s(m.GetSymbol());
    r.Text52 = s.Number(m.m_Units);
    r.Text60 = s(m.GetClientID());
    r.Text64 = s(m.GetDPID());
    r.Text68 = s(m.GetDPAccNo());
    r.Text72 = s(m.GetBankID());
    Publish("UIRESPCODE", &r, sizeof r);
}

// Words an answer as a request, not as a result; the outcome comes later through NoticeStatus.
// Sides not listed give a space.
std::string RequestState(int32_t side) {
    switch (side) {
        case 0:
        case 1:
        case 3:
        case 5:
            return "Requested";
        case 4:
            return "Modification Requested";
        case 16:
            return "Cancel Requested";
        default:
            return " ";
    }
}

// Side and flag are tested in pairs, and the first match wins: side 1 with flag 'B' gives
// "Purchase", not "Purchase Addition". For a modification or cancellation the side names no type,
// so side 16 with flag 'R' gives "Redeem".
std::string TransactionType(int32_t side, char flag) {
    if (side == 0 || flag == 'B') {
        return "Purchase";
    }
    if (side == 1 || flag == 'I') {
        return "Purchase Addition";
    }
    if (side == 3 || flag == 'R') {
        return "Redeem";
    }
    return " ";
}

// The notice's status word says only accepted (1) or rejected (2); its side says what of: the
// order, its modification (4) or its cancellation (16), each with texts of its own.
std::string NoticeStatus(int32_t status, int32_t side) {
    // Shifts the status into a block of its own per side: rejected (2) with side 16 becomes 8,
    // "Cancel Rejected", and accepted (1) with side 4 becomes 4. Other status values are not
    // shifted.
    if (status == 1 || status == 2) {
        status += side == 4 ? 3 : side == 16 ? 6 : 0;
    }
    switch (status) {
        case 1:
            return "Accepted";
        case 4:
            return "Modification Accepted";
        case 7:
            return "Cancel Accepted";
        case 2:
            return "ADD Rejected";
        case 5:
            return "Modification Rejected";
        case 8:
            return "Cancel Rejected";
        default:
            return " ";
    }
}

// Cuts the line at 599 characters plus the terminator. Arguments go through C varargs, so pass
// c_str() and plain numbers that match the format, not std::string objects.
std::string Format(const char* format, auto... args) {
    char line[600];
    std::snprintf(line, sizeof line, format, args...);
    return line;
}

// The line of an IPO application's answer.
std::string IpoLine(const pf::TOrderAddResp& m) {
    // The branches below compare this text word for word, so rewording a status in
    // FundOrderStatusText would send its orders to the general line at the end. An application
    // without legs shows a space as its exchange reference.
    const std::string status = FundOrderStatusText(m.m_Status);
    const std::string orderId(m.GetOrderID());
    const std::string client(m.GetClientID());
    const std::string exchange(pelk::common::FundExchangeToCode(m.m_ExDestination));
    const pf::TRespLegRecord* last = m.LastLeg();
    const std::string exchangeRef = last ? std::string(last->GetExchangeRefNo()) : " ";
    if (m.m_AppNo != 0) {
        if (status == "Requested") {
            const std::string scheme(pelk::common::TrimPad(m.m_SchemeName.GetValue(), ' '));
            return Format(
                "IPO Subscription for %s Requested;Pelk Order No -%s %s for Client ID : %s",
                scheme.c_str(), orderId.c_str(), exchange.c_str(), client.c_str());
        }
        if (status == "Modified") {
            const double amount = static_cast<double>(m.m_Amount / 1000);
            return Format(
                "IPO Order MOdification for %6.2lf,Requested - %s,ExchOrderNo - %s,& "
                "PELKOrderNo - %s, for Client ID : %s",
                amount, exchange.c_str(), exchangeRef.c_str(), orderId.c_str(), client.c_str());
        }
        if (status == "Cancelled") {
            return Format(
                "IPO Order Cancellation Confirmed - %s, ExchOrderNo - %s & PELKOrderNo "
                "- %s,for Client ID :  %s",
                exchange.c_str(), exchangeRef.c_str(), orderId.c_str(), client.c_str());
        }
    }
    // Reached when the application number is 0 or the status is none of the three above.
    if (!orderId.empty()) {
        return Format("OrderID: %s Status : %s", orderId.c_str(), status.c_str());
    }
    return Format("Order  Status : %s", status.c_str());
}

}  // namespace

void OnFundOrderResponse(ConstBytes body) {
    pf::TOrderAddResp m;
    if (!UnpackBody("MFORDP", body, m)) {
        return;
    }
    std::string error = " ";
    // This one code goes out as a status text, and the record's ErrorText stays a space; other
    // nonzero codes travel in the record instead.
    if (m.m_ResponseCode == kShownApart) {
        PublishStatusText(ErrorSlot(m.m_ResponseCode, kResponseErrorWidth), 4, 1);
    } else if (m.m_ResponseCode != 0) {
        error = ErrorSlot(m.m_ResponseCode, kResponseErrorWidth);
    }
    Strings s;
    rec::FundMessageRec r{};
    r.InstrNo = pelk::common::LeadingNumber(m.GetIpoMfUniqueSymbol());
    r.OrderStatus = s(RequestState(m.m_Side));
    r.TxnType = s(TransactionType(m.m_Side, m.m_DescriptionRequiredFlag));
    r.OrderTime = s.Number(m.m_LastTransactTime);
    // This slot and ExchOrderNo are blank in an answer; the notification fills them from its own
    // message.
    r.Text16 = s(" ");
    r.Amount = s.Number(m.m_Amount);
    r.Units = s.Number(m.m_Units);
    r.ExchOrderNo = s(" ");
    r.PelkOrderNo = s(m.GetOrderID());
    r.ClientID = s(m.GetClientID());
    r.ErrorText = s(error);
    r.Origin = s("Pelk");
    Publish("UIMFRESMSG", &r, sizeof r);
    PublishResponseCode(m);
}

void OnIpoOrderResponse(ConstBytes body) {
    pf::TOrderAddResp m;
    if (!UnpackBody("IPOORDP", body, m)) {
        return;
    }
    // Only side 0 produces a status line; for other sides the answer shows up through UIRESPCODE
    // alone.
    if (m.m_Side == 0) {
        PublishStatusText(IpoLine(m), 4, 1);
    }
    PublishResponseCode(m);
}

void OnFundOrderNotification(ConstBytes body) {
    Log("----------------- Notification Received ----------   ");
    pf::TMfNotifyResp m;
    if (!UnpackBody("MFORADNO", body, m)) {
        return;
    }
    Strings s;
    rec::FundMessageRec r{};
    r.InstrNo = m.m_InstrumentNo;
    r.OrderStatus = s(NoticeStatus(m.m_Status, m.m_Side));
    // A notification passes no flag, so the side alone decides, and sides 4 and 16 leave the type
    // as a space.
    r.TxnType = s(TransactionType(m.m_Side, '\0'));
    r.OrderTime = s.Number(m.m_TransactTime);
    r.Text16 = s.Number(m.m_Value1);
    r.Amount = s.Number(m.m_Amount);
    r.Units = s.Number(m.m_Units);
    r.ExchOrderNo = s(m.GetExchangeOrderNo());
    r.PelkOrderNo = s(m.GetOrderID());
    r.ClientID = s(m.GetClientID());
    r.ErrorText = s(ErrorSlot(m.m_ErrorCode, kNoticeErrorWidth));
    r.Origin = s("Exch");
    Log("-----------------OrderLookupRequest  1 ----------   ");
    Publish("UIMFRESMSG", &r, sizeof r);
}

void OnIpoOrderNotification(ConstBytes body) {
    pf::TIpoNotifyReq m;
    if (!UnpackBody("IPOORDNO", body, m)) {
        return;
    }
    Strings s;
    rec::IpoMessageRec r{};
    r.InstrNo = m.m_InstrumentNo;
    // A zero action becomes an empty string; building it from the character would give a string of
    // length 1 holding a zero byte.
    r.Action = s(m.m_Action == '\0' ? std::string() : std::string(1, m.m_Action));
    r.OrderTime = s.Number(m.m_TransactTime);
    r.Text12 = s.Number(m.m_Value1);
    r.Amount = s.Number(m.m_Amount);
    r.Quantity = s.Number(m.m_Quantity);
    r.ExchOrderNo = s(m.GetExchangeOrderNo());
    r.PelkOrderNo = s(m.GetOrderID());
    r.ClientID = s(m.GetClientID());
    r.RejectReason = s(ErrorSlot(m.m_ErrorCode, kNoticeErrorWidth));
    Log("-----------------ipo notify OrderLookupRequest  1 ----------   ");
    Publish("UIIPORESMSG", &r, sizeof r);
}

}  // namespace fundorders
