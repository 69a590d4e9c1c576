#pragma once
// The installation's folders as the setup programs and the configuration window name them (the
// store's Windows form, mapped below the root by every reader).

#include <QString>
#include <QStringList>

namespace setup {

// The folder the programs are installed in.
inline const QString kProgramFolder = QStringLiteral("C:\\Corvane\\Pelk\\Main");

// The folder cut before its first "\Main" (without regard to case) followed by "\Support";
// empty when the folder holds no "\Main".
QString SupportFolderOf(const QString& programFolder);

// Four dot-separated whole numbers: the address rebuilt without leading zeros and blanks, or
// nothing when a part is missing, extra or not a number from -32768 to 32767.
bool RebuildDottedAddress(const QString& text, QString& rebuilt);

}  // namespace setup
