#pragma once
// The main module's small checks of typed numbers and names, and the numbering of old log files.

#include <QString>
#include <QVariant>

#include <cstdint>

namespace mdlMainGenericCode {

// Numbers the live log file (folder + name) after the highest number present; count gets it.
void RenameFiles(const QString& folder, const QString& fileName, const QString& numberFormat,
                 const QString& pattern, int16_t& count);
bool FitsInType(int32_t& target, const QVariant& value);
bool HasInvalidChars(const QString& text, bool fullStopAllowed, bool spaceAllowed);
// The theme editor's name of the same check.
inline bool ContainsInvalidChar(const QString& text, bool fullStopAllowed, bool spaceAllowed) {
    return HasInvalidChars(text, fullStopAllowed, spaceAllowed);
}
bool SpecialCharValidation(const QString& text);

}  // namespace mdlMainGenericCode
