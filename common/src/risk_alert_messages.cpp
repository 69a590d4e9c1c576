/*
 * Gives bounded access to the body of an alert notification, and checks that a body is long enough
 * for the layout its alert kind calls for.
 */
#include "pelk/common/risk_alert_messages.h"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace pelk::common::risk {

ConstBytes AlertNotificationFields::GetISerialMessage() const {
    // The length field may hold any value, so it is clamped before it sizes the view; a negative
    // one gives an empty body.
    const int16_t n = std::clamp<int16_t>(m_MsgLength, 0, kMaxAlertBody);
    return AsBytes(m_ISerialMessage, static_cast<size_t>(n));
}

void AlertNotificationFields::SetISerialMessage(ConstBytes body) {
    const size_t n = std::min(body.size(), static_cast<size_t>(kMaxAlertBody));
    // Clearing first removes the remains of a longer earlier body. The new body must therefore not
    // be a view of this same field. One longer than kMaxAlertBody is cut.
    std::memset(m_ISerialMessage, 0, sizeof m_ISerialMessage);
    if (n > 0) {
        std::memcpy(m_ISerialMessage, body.data(), n);
    }
    m_MsgLength = static_cast<int16_t>(n);
}

void TAlertNotification::Dump(std::ostream& out) const {
    const auto& f = kAlertNotificationLayout.fields;
    out << " Dump of AlertNotification--> " << std::endl;
    DumpField(f[0], static_cast<const AlertNotificationFields*>(this), out);
    DumpField(f[1], static_cast<const AlertNotificationFields*>(this), out);
    DumpField(f[2], static_cast<const AlertNotificationFields*>(this), out);
    out << " m_MsgLength " << m_MsgLength << std::endl;
    DumpField(f[4], static_cast<const AlertNotificationFields*>(this), out);
}

bool BodyHoldsLayout(int32_t kind, ConstBytes body) {
    switch (kind) {
        case kAlertMTM:
            return body.size() >= TMTMAlert::kSize;
        case kAlertCash:
            return body.size() >= TCashAlert::kSize;
        case kAlertDelivery: {
            TDeliveryAlert header;
            int offset = 0;
            if (header.Unpack(body, &offset) < 0) {
                return false;
            }
            const size_t records = static_cast<size_t>(std::max<int16_t>(0, header.m_NoofRecord));
            // The count in the header decides how many records must follow: 3 records need 3 *
            // kSize bytes after offset, and a negative count needs none. Extra bytes are accepted.
            return body.size() - static_cast<size_t>(offset) >= records * TDeliveryAlert_rec::kSize;
        }
        case kAlertOpenInterestQuiet:
        case kAlertOpenInterest:
            return body.size() >= TOpenInterestAlert::kSize;
        case kAlertPrice:
            return body.size() >= TPriceAlert::kSize;
        case kAlertFNOMargin:
            return body.size() >= TFNOMarginAlert::kSize;
        default:
            // Other kinds have no layout to measure here, so their bodies pass at any length.
            return true;
    }
}

}  // namespace pelk::common::risk
