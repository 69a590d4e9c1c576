#include "core/notification/Conversions.h"

#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"
#include "pelk/platform/log.h"

namespace notification::conv {
namespace {

// The runtime's text of a number (CStr).
QString Shortest(double value) {
    return QString::number(value, 'g', 15);
}

}  // namespace

QString PriceText(int32_t price) {
    return price > 0 ? Shortest(price / 10000.0) : QStringLiteral("0");
}

QString SpreadPriceText(int32_t price, bool spread) {
    if (!spread) {
        return PriceText(price);
    }
    return price == 0 ? QStringLiteral("0") : Shortest(price / 10000.0);
}

QString DecimalText(int32_t value) {
    return Shortest(value / 10000.0);
}

int32_t Percentage(int32_t value) {
    return vb::CLng(value / 100.0);
}

int32_t WholeUnits(int32_t value) {
    return vb::CLng(value / 10000.0);
}

QString NumberText(QStringView text) {
    return Shortest(vb::Val(text) / 10000.0);
}

QString NumberValueText(QStringView text) {
    return Shortest(vb::Val(text));
}

QString StrictNumberText(QStringView text, const char* field) {
    try {
        return Shortest(vb::CDbl(text) / 10000.0);
    } catch (const err::VbError&) {
        platform::LogLine(platform::LogLevel::Warn, std::string(field) + ": \"" +
                                                        text.toString().toStdString() +
                                                        "\" is no number; taken as 0");
        return QStringLiteral("0");
    }
}

bool IsSpreadSymbol(QStringView symbol) {
    return symbol.contains(u"-SPD");
}

}  // namespace notification::conv
