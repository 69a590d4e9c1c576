/*
 * Moves the live log file aside under the next free number and tests typed numbers and names.
 * RenameFiles works inside an error guard and reports through the log, while the other checks only
 * return a bool. The two character checks answer in opposite senses: HasInvalidChars is true for a
 * bad text, SpecialCharValidation for a good one.
 */
#include "shell/modules/MainChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/err/Guard.h"
#include "core/vb/VbNumber.h"
#include "pelk/platform/paths.h"
#include "shell/modules/MainRoutines.h"

namespace mdlMainGenericCode {
namespace {

QString Mapped(const QString& specPath) {
    return QString::fromStdString(platform::MapPath(specPath.toStdString()).string());
}

}  // namespace

void RenameFiles(const QString& folder, const QString& fileName, const QString& numberFormat,
                 const QString& pattern, int16_t& count) {
    err::Guard(QStringLiteral("mdlMainGenericCode.RenameFiles"), [&] {
        QString dir = folder.trimmed();
        if (!dir.endsWith(QLatin1Char('\\')) && !dir.endsWith(QLatin1Char('/'))) {
            // The added separator follows the folder's own style: "/var/log" gets a slash,
            // "C:\Logs" a backslash. The path is mapped to the platform only afterwards.
            dir += dir.startsWith(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('\\');
        }
        const QString native = Mapped(dir);
        Q_UNUSED(pattern);
        // The next number is one above the highest one present, so that a gap left by a
        // deleted file never makes the rename fail.
        int highest = 0;
        // The name is escaped so that the dot in "app.log" matches only a dot; "app.log.007" then
        // counts as 7, and "app.log.old" is passed over.
        const QRegularExpression numbered(QStringLiteral("^") +
                                              QRegularExpression::escape(fileName) +
                                              QStringLiteral("\\.(\\d+)$"),
                                          QRegularExpression::CaseInsensitiveOption);
        for (const QString& entry : QDir(native).entryList(QDir::Files)) {
            const QRegularExpressionMatch m = numbered.match(entry);
            if (m.hasMatch()) {
                // toInt gives 0 for digits beyond the int range, so such a file does not move the
                // highest number.
                highest = std::max(highest, m.captured(1).toInt());
            }
        }
        const int next = highest + 1;
        // Set before the live file is looked for, so the caller gets the number even when there is
        // nothing to rename. Only count is capped to its 16 bits; the file name uses the full
        // number.
        count = static_cast<int16_t>(std::min(next, 32767));
        const QString live = QDir(native).filePath(fileName);
        if (!QFileInfo::exists(live)) {
            return;
        }
        // Only the length of the format matters: with "000", 8 becomes "008" and 1234 stays as it
        // is.
        const QString number = QString::number(next).rightJustified(
            static_cast<int>(numberFormat.size()), QLatin1Char('0'));
        const QString renamed = live + QLatin1Char('.') + number;
        if (QFileInfo::exists(renamed) || !QFile::rename(live, renamed)) {
            Log(QStringLiteral("RenameFiles: ") + fileName + QStringLiteral(" kept; ") + renamed +
                QStringLiteral(" could not be written"));
        }
    });
}

// Target is written only on success. Halves round to the even neighbour in the default rounding
// mode, so "2.5" gives 2 and "3.5" gives 4. A blank text, or one whose conversion throws, gives
// false.
bool FitsInType(int32_t& target, const QVariant& value) {
    try {
        const QString text = value.toString().trimmed();
        if (text.isEmpty()) {
            return false;
        }
        const double number = vb::CDbl(text);
        const double rounded = std::nearbyint(number);
        // Written as a negated range test so that a NaN, which fails both comparisons, is rejected
        // before the cast.
        if (!(rounded >= std::numeric_limits<int32_t>::min() &&
              rounded <= std::numeric_limits<int32_t>::max())) {
            return false;
        }
        target = static_cast<int32_t>(rounded);
        return true;
    } catch (...) {
        return false;
    }
}

// Letters mean A to Z without accents. Character code 8 passes whatever the flags say, and an
// empty text has no invalid character.
bool HasInvalidChars(const QString& text, bool fullStopAllowed, bool spaceAllowed) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        const bool digit = u >= '0' && u <= '9';
        if (letter || digit || u == 8 || (fullStopAllowed && u == '.') ||
            (spaceAllowed && u == ' ')) {
            continue;
        }
        return true;
    }
    return false;
}

// An empty text passes, so a caller that needs a name has to test for that itself.
bool SpecialCharValidation(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                        (u >= '0' && u <= '9') || u == '_' || u == '-' || u == '@';
        if (!ok) {
            return false;
        }
    }
    return true;
}

}  // namespace mdlMainGenericCode
