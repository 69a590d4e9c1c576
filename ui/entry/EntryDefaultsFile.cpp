/*
 * Checks the values, joins them with the shortcut text into the file's two lines and replaces the
 * file in one atomic write. Nothing is written until each value has passed, so a refused call
 * leaves the disk untouched.
 */
#include "entry/EntryDefaultsFile.h"

#include <string_view>

#include "core/session/SessionState.h"
#include "entry/EntryRules.h"
#include "pelk/platform/files.h"

namespace entry {

QString DefaultsFilePath() {
    return session::ConfigFilePath(QStringLiteral("OEDflts.cfg"));
}

bool WriteDefaultsFile(const QStringList& values, const QString& shortcuts, QString* error) {
    // Fills in the reason only when the caller gave a place for it, and returns the false that
    // each refusal passes on.
    const auto fail = [error](const QString& why) {
        if (error != nullptr) {
            *error = why;
        }
        return false;
    };
    if (values.size() != kDefaultsValues) {
        return fail(QStringLiteral("%1 values, not %2").arg(values.size()).arg(kDefaultsValues));
    }
    QString text;
    for (int i = 0; i < values.size(); ++i) {
        const QString& v = values[i];
        // The separator or a line break inside a value would shift every value after it.
        if (v.contains(QLatin1Char('|')) || v.contains(QLatin1Char('\r')) ||
            v.contains(QLatin1Char('\n'))) {
            return fail(QStringLiteral("value %1 holds a separator").arg(i));
        }
        text += v + QLatin1Char('|');
    }
    // The shortcut text needs no separator check: NormaliseShortcuts turns whatever it gets into
    // 26 single digits, so it cannot break the line.
    text += QStringLiteral("\r\n") + NormaliseShortcuts(shortcuts) + QStringLiteral("\r\n");
    const QByteArray bytes = text.toLatin1();
    if (!platform::WriteFileAtomic(
            DefaultsFilePath().toStdString(),
            std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))) {
        return fail(QStringLiteral("cannot write %1").arg(DefaultsFilePath()));
    }
    return true;
}

}  // namespace entry
