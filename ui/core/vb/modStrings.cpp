#include "core/vb/modStrings.h"

#include <utility>

#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"

namespace modStrings {
namespace {

bool IsDelimiter(QChar c, QStringView delimiters) {
    // A character 0 inside the text ends a field as a delimiter does.
    if (c == kTerminator) {
        return true;
    }
    const QChar lower = c.toLower();
    for (const QChar d : delimiters) {
        if (d == c || d.toLower() == lower) {
            return true;
        }
    }
    return false;
}

QString Field(QString text, bool trim) {
    return trim ? vb::Trim(text) : text;
}

// A last field carrying the terminator: only its leading blanks go.
QString LastField(QString text, bool trim) {
    return trim ? vb::LTrim(text) : text;
}

QStringList& WindowNames() {
    static QStringList names;
    return names;
}

}  // namespace

QStringList SplitString(QStringView text, QStringView delimiters, QStringView escape, bool trim) {
    if (text.isEmpty() || delimiters.isEmpty()) {
        return {QString()};
    }
    const QString s = text.toString() + kTerminator;
    const qsizetype end = s.size() - 1;  // the terminator's position
    const bool hasEscape = !escape.isEmpty();
    const QChar esc = hasEscape ? escape.front() : QChar();

    QStringList fields;
    QString pending;
    qsizetype pos = 0;
    while (true) {
        qsizetype found = pos;
        while (found < end && !IsDelimiter(s[found], delimiters)) {
            ++found;
        }
        if (found == end) {
            fields.push_back(LastField(pending + s.mid(pos), trim));
            break;
        }
        if (found == pos) {
            fields.push_back(Field(std::exchange(pending, QString()), trim));
            pos = found + 1;
            continue;
        }
        if (hasEscape && s[found - 1] == esc) {
            pending += s.mid(pos, found - 1 - pos) + s[found];
            pos = found + 1;
            if (pos == end) {
                fields.push_back(Field(pending, trim));
                break;
            }
            continue;
        }
        fields.push_back(Field(std::exchange(pending, QString()) + s.mid(pos, found - pos), trim));
        pos = found + 1;
        if (pos == end) {
            fields.push_back(QString());
            break;
        }
    }
    return fields;
}

QString DispDate(int32_t date) {
    const QString text = vb::Trim(QString::number(date));
    if (text.size() < 8) {
        return {};
    }
    return text.mid(6, 2) + u'/' + text.mid(4, 2) + u'/' + text.left(4);
}

QString DispTime(QStringView time) {
    QString text = vb::Trim(time);
    if (text.size() == 5 || text.size() == 8 || text.size() == 11) {
        text.prepend(u'0');
    }
    if (text.size() < 6) {
        return {};
    }
    return text.left(2) + u':' + text.mid(2, 2) + u':' + text.mid(4, 2);
}

int32_t DateToNumber(QStringView date) {
    const double day = vb::Val(date.mid(0, 2));
    const double month = vb::Val(date.mid(3, 2));
    const double year = vb::Val(date.mid(6, 4));
    return vb::CLng(day + month * 100 + year * 10000);
}

QString TimeToNumber(QStringView time) {
    if (!(vb::Val(time) > 0)) {
        return {};
    }
    const double hours = vb::Val(time.mid(0, 2));
    const double minutes = vb::Val(time.mid(3, 2));
    const double seconds = vb::Val(time.mid(6, 2));
    return QString::number(vb::CLng(hours * 10000 + minutes * 100 + seconds));
}

void AddWindowName(const QString& name) {
    WindowNames().push_back(name);
}

void RemoveWindowName(const QString& name) {
    const QString wanted = vb::Trim(name);
    for (QString& entry : WindowNames()) {
        if (vb::Trim(entry) == wanted) {
            entry.clear();
        }
    }
}

QStringList GetWindowNames() {
    return WindowNames();
}

}  // namespace modStrings
