#pragma once
// What the controls' late-bound members do with their arguments: texts given for numbers are
// converted by the runtime's rules, True is -1, colours are signed or unsigned 32-bit numbers.
// A value that does not convert is error 13, an out-of-range one error 6, a wrong number of
// arguments error 450.

#include <QFont>
#include <QString>
#include <QVariant>

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"

namespace controls::args {

inline constexpr int32_t kWrongArguments = 450;

[[noreturn]] inline void WrongArguments() {
    err::Raise(kWrongArguments,
               QStringLiteral("Wrong number of arguments or invalid property assignment"));
}

inline double Number(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        return vb::CDbl(value.toString());
    }
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool() ? -1 : 0;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok) {
        err::Raise(err::kTypeMismatch);
    }
    return number;
}

inline int32_t Long(const QVariant& value) {
    return vb::CLng(Number(value));
}

inline int16_t Short(const QVariant& value) {
    return vb::CInt(Number(value));
}

// A colour comes as a signed or an unsigned 32-bit number (system colours are negative longs).
inline uint32_t Colour(const QVariant& value) {
    const double number = std::round(Number(value));
    if (number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<uint32_t>::max()) {
        err::Raise(err::kOverflow);
    }
    return static_cast<uint32_t>(static_cast<int64_t>(number));
}

inline bool Flag(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
            return true;
        }
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
            return false;
        }
    }
    return Number(value) != 0;
}

inline QString Text(const QVariant& value) {
    return value.toString();
}

inline QFont FontOf(const QVariant& value) {
    if (value.typeId() != QMetaType::QFont) {
        err::Raise(err::kTypeMismatch);
    }
    return value.value<QFont>();
}

}  // namespace controls::args
