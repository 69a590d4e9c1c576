#pragma once
// The program's shared main module: the settings files and caption provider opened at start-up,
// the getters of what the log-on produced, the first-start registration and the query timeout.
// GUI thread only.
//
// The rest of the module has a header of its own, so that its many includers take only what
// they use: the code tables in mdlMainCodes.h, grid printing and the window search in
// mdlMainPrint.h, the symbol, time, price-step and file routines in mdlMainRoutines.h, the
// routines over many windows in mdlMainWindows.h; the order-entry defaults and the ticket
// filling in OrderEntry.h, the book download in BookDownload.h.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace files {
class IniFile;
}

namespace mdlMain {

class ICaptionBook;

// Shared objects. InitIniFiles creates the caption provider ("CaptionBook.mul_Class") and
// points the three settings files at the configuration folder; repeated calls keep the objects
// and set their paths again. A provider that cannot be created fails the caller.
void InitIniFiles();
ICaptionBook* CaptionProvider();
files::IniFile& WatchListIni();
files::IniFile& ThemesIni();
files::IniFile& SettingsIni();

// What the log-on produced. The first three answer through the Abort/Retry/Ignore form.
int32_t Get_Response();
QString Get_UserName();
// Whether the text is the log-on password. The password is not handed out: only its salted
// hash is kept.
bool IsLogonPassword(const QString& typed);
QString GetLogonStatusText();
inline QString Get_LogonStatus() {
    return GetLogonStatusText();
}
QString GetPasswordExpiryDays();
QString GetParticipantID();
int32_t GetLastLogonDate();
int32_t GetLastLogonTime();

// The 1-based position of the first IPO issue whose instrument number equals the text exactly
// (9 characters with their blanks); 0 when none does.
int16_t GetIPOIndexByInstrNo(const QString& instrumentNo);
// The last market-watch slot up to the current one whose handle is the argument; 0 when none.
int16_t GetMWIndexByHwnd(int32_t hwnd);

// First-start registration of the program's libraries and controls: the 16 parameter texts in
// their order ("c:\Corvane\Pelk\Support\CaptionBook.DLL /s" ...) and their registration
// records in the registry store.
QStringList RegistrationParameters();
void RegisterComponents();
inline void RegisterSupportFiles() {
    RegisterComponents();
}
// The start-up's check: only when "Make" of SOFTWARE\Pelk\Kvo is "001" the components are
// registered and "Make" becomes "002". True when it registered.
bool RegisterComponentsAtFirstStart();

// Seconds a query may wait for its end before its window is given back: "QueryTimeoutSec" of
// SOFTWARE\Pelk\Kvo, 60 when missing or not a positive number. Read again at every call.
int QueryTimeoutSeconds();

}  // namespace mdlMain
