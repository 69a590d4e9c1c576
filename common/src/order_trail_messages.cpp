/*
 * Unpacks a spread order trail record and translates its two-letter spread event codes to the
 * ordinary order codes before decoding them. For example, "SP" is decoded as "EN", while a code
 * outside the table keeps what the base class decoded.
 */
#include "pelk/common/order_trail_messages.h"

namespace pelk::common {

int TSpreadOrderTrailRec::Unpack(ConstBytes in, int* offset) {
    // The start is saved first because the base call moves *offset past the record.
    const int start = offset != nullptr ? *offset : 0;
    const int end = InPlaceMessageOf::Unpack(in, offset);
    if (end < 0) {
        return end;
    }
    static constexpr std::pair<std::string_view, std::string_view> kSpreadCodes[] = {
        {"SP", "EN"}, {"SM", "MQ"}, {"SC", "CQ"}, {"QA", "DQ"}};
    const auto at = static_cast<size_t>(start) + kSpreadTrailEventOffset;
    const std::string_view code(reinterpret_cast<const char*>(in.data() + at), 2);
    for (const auto& [spread, event] : kSpreadCodes) {
        if (code == spread) {
            m_OrderEvent = kOrderEvent.Decode(event);
        }
    }
    return end;
}

}  // namespace pelk::common
