#pragma once
// Text routines with the runtime's rules. Trim removes spaces (U+0020) only: a CR before a LF
// survives, unlike QString::trimmed().

#include <QString>
#include <QStringList>
#include <QStringView>

namespace vb {

QString Trim(QStringView text);
// Trim without a copy.
QStringView TrimView(QStringView text);
QString LTrim(QStringView text);
QString RTrim(QStringView text);

// The runtime's Like, binary compare (case-sensitive): "*" any run, "?" any one character,
// "#" one digit, "[abc]", "[a-z]", "[!abc]" one character of (not of) a set.
bool Like(QStringView text, QStringView pattern);

// Split at an exact delimiter; an empty text gives no fields, an empty delimiter one field.
QStringList Split(const QString& text, const QString& delimiter);

}  // namespace vb
