/*
 * Cuts a master line into fields and picks numbers and expiry parts out of them. The fields are
 * views into the caller's line, so that line must outlive them.
 */
#include "master_line.h"

#include "text.h"

namespace scripmaster {

MasterFields::MasterFields(std::string_view line) {
    size_t pos = 0;
    while (pos <= line.size() && count_ < kMaxFields) {
        // The last field has no separator after it, so the line's size stands in for its end.
        // "A||B" stores "A", finds end equal to pos at 2 and stores nothing, then stores "B" as
        // field 1.
        const size_t end = std::min(line.find('|', pos), line.size());
        if (end > pos) {
            fields_[count_++] = line.substr(pos, std::min<size_t>(end - pos, 99));
        }
        pos = end + 1;
    }
}

std::string_view MasterFields::operator[](size_t i) const {
    return TrimTrailingSpaces(Raw(i));
}

int32_t MasterFields::Number(size_t i) const {
    return LeadingNumber(Raw(i));
}

std::string ExpiryMonthText(std::string_view date) {
    static constexpr std::array<std::string_view, 13> kMonths = {
        "  ", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const size_t dash = date.find('-');
    const int32_t month =
        dash == std::string_view::npos ? 0 : LeadingNumber(date.substr(dash + 1, 2));
    const std::string_view name =
        month >= 1 && month <= 12 ? kMonths[static_cast<size_t>(month)] : kMonths[0];
    return std::string(name) + std::string(date.substr(0, 4));
}

std::string_view ExpiryDayText(std::string_view date) {
    const size_t first = date.find('-');
    // A missing first dash is passed on as npos, since npos + 1 would wrap to 0.
    const size_t second = first == std::string_view::npos ? first : date.find('-', first + 1);
    return second == std::string_view::npos ? std::string_view() : date.substr(second + 1, 2);
}

std::string_view StripNewline(std::string_view text) {
    return text.substr(0, text.find('\n'));
}

}  // namespace scripmaster
