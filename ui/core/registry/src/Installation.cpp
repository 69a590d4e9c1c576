/*
 * Derives the support folder from the program folder, and normalises a four-part address by
 * parsing and printing its parts again; the two functions are independent and keep no state.
 */
#include "pelk/setup/Installation.h"

namespace setup {

QString SupportFolderOf(const QString& programFolder) {
    const qsizetype at = programFolder.indexOf(QStringLiteral("\\Main"), 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : programFolder.left(at) + QStringLiteral("\\Support");
}

bool RebuildDottedAddress(const QString& text, QString& rebuilt) {
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4) {
        return false;
    }
    QStringList numbers;
    for (const QString& part : parts) {
        bool ok = false;
        const int value = part.trimmed().toInt(&ok);
        if (!ok || value < -32768 || value > 32767) {
            return false;
        }
        numbers << QString::number(value);
    }
    // Assigned only after all four parts have parsed, so a rejected text leaves the caller's
    // string as it was.
    rebuilt = numbers.join(QLatin1Char('.'));
    return true;
}

}  // namespace setup
