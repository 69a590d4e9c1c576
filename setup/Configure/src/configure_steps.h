#pragma once
// The steps of the setup program that need no window: the address checks, its text splitter,
// its registry routines, the search-path step, the batch file of registrations and the list of
// network adapters.

#include <QString>
#include <QStringList>

#include "pelk/setup/System.h"

namespace configure {

inline const QString kSupportFolder = QStringLiteral("C:\\Corvane\\Pelk\\Support");
inline const QString kMakeBat = QStringLiteral("C:\\Corvane\\Pelk\\Support\\Make.Bat");

bool IsValidIPAddress(const QString& text);
bool IsValidHostName(const QString& text);

// Cuts at any separator character; runs of separators give no empty piece; a separator right
// after the escape character (its first character) stays in the piece.
QStringList SplitString(const QString& text, const QString& separators, const QString& escape,
                        bool trim);

// Machine-wide string values. A value that cannot be set raises error 5000.
void SaveString(const QString& key, const QString& name, const QString& text);
// REG_SZ up to its first NUL, REG_DWORD in decimal, anything else empty.
QString GetString(const QString& key, const QString& name);
constexpr int64_t kInvalidPrivileges = 5000;

// Appends ";" and the folder to the stored machine search path when it does not hold the
// folder (without regard to case); references such as %SystemRoot% are kept.
void AddToSearchPath(setup::System& system, const QString& folder);

// The parameters of the REGSVR32 lines of the batch text, in order (upper-cased, every
// "REGSVR32/S" removed); a text without a line break gives none.
QStringList RegistrationParameters(const QString& batchText);
// Reads the batch file and records each registration; the count. Raises when it cannot be read.
int RegisterFiles(const QString& batchFile = kMakeBat);

// Addresses followed by "-", then "~", then descriptions followed by "! ".
QString GetAdapterList();

// Whether the number at the start of the port text is above zero.
bool IsValidPort(const QString& text);

}  // namespace configure
