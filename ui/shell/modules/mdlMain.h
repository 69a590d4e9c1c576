#pragma once
// The program's shared main module: the settings files and caption provider opened at start-up,
// the code tables after log-on, the getters of what the log-on produced, the first-start
// registration, grid printing and the window search, the symbol, time, price-step and file
// routines, the main-menu lock during an order modification, the font of the book grids and the
// reset of the investor-bound windows at log-off. GUI thread only.
//
// The order-entry defaults and the ticket filling are in OrderEntry.h, the book download in
// BookDownload.h.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

#include "core/files/IniFile.h"
#include "core/vb/VbArray.h"
#include "shell/modules/CaptionProvider.h"

class QWidget;

namespace grid {
class DataGrid;
}
namespace print {
class ReportArea;
}

namespace mdlMain {

// Shared objects. InitIniFiles creates the caption provider ("CaptionBook.mul_Class") and
// points the three settings files at the configuration folder; repeated calls keep the objects
// and set their paths again. A provider that cannot be created fails the caller.
void InitIniFiles();
ICaptionBook* CaptionProvider();
files::IniFile& WatchListIni();
files::IniFile& ThemesIni();
files::IniFile& SettingsIni();

// Fills the code and name tables in their fixed order; a failure is reported ("InitEnum") and
// stops at the failing fill.
void InitEnum();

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

// Grid printing. SetPrintProperties fills one report area of a printable grid (from its
// OnCreateReportArea): the centred title, the two header lines and the page numbers.
void SetPrintProperties(print::ReportArea& area, int32_t kind, const QString& title,
                        const QString& line1, const QString& line2);
// The same with the usual header lines: "Investor ID :" and the investor for an investor's
// log-on, else "Trader ID :" and the user name in edition 4, else nothing; then the date and time.
void SetUserPrintProperties(print::ReportArea& area, int32_t kind, const QString& title);
// The header's date line: "Date and Time : " and the time now, dd/mm/yyyy hh:mm:ss.
QString PrintDateTimeLine();
// Opens the grid's print preview in the main window (closing the one opened before), or says
// "Printer Not Available"; then the grid's data set goes to its first record.
void ShowGridPrintPreview(grid::DataGrid& grid);
// The handle of the last print preview frame found (0: none).
int32_t& RememberedPreview();
// Window search by Like patterns on title and class name, children before their parents:
// handles(0) stays 0 and handles(1..n) hold the matches; returns the last match, 0 when none.
// Parent 0 searches every window.
int32_t FindWindowLike(vb::Array<int32_t>& handles, int32_t parent, const QString& textPattern,
                       const QString& classPattern);
// The alert window's minimum size: it cannot be made smaller than its first size.
void InstallMinTrackSize(QWidget& window, int widthPx, int heightPx);
extern int32_t AlertMinTrackWidth;
extern int32_t AlertMinTrackHeight;
extern bool AlertOldWndProc;

// Symbol, time, price-step and file routines.
QString DispexchTime(int32_t time);
QString GetLeadingLetters(const QString& text);
QString GetInstrumentTypeFromSymbol(const QString& contract, const QString& second);
bool HasSeriesSuffix(const QString& symbol);
bool IsValidSeriesSuffix(const QString& symbol);
QString StripSeriesSuffix(const QString& symbol);
QString GetSeriesFromSymbol(const QString& symbol);
// The value on the step's grid: unchanged when it is on it, else the grid point below (or
// above when rounding up). Computed in 1/10000, so prices typed on the grid stay.
double RoundToStep(double value, double step, bool roundUp);
bool IsFileAlreadyOpen(const QString& path);
// 1 when "TickerMode" of [TradeTicker] in themes.ini of the configuration folder is a number
// above 0, else 0.
int32_t GetTickerMode();

// The main-menu lock while an order is modified.
void DisableMainMenus();
void EnableMainMenus();
bool& MenusLocked();

// One font for the grids of the order, trade and order-history windows (13 grids).
void ApplyToGrid(const QString& fontName, const QString& fontSize);

// Log-off: empties the investor field and the grids of every visible investor-bound window and
// the session totals of the trade books.
void ResetInvestorViews();
inline void ClearWindowsAtLogoff() {
    ResetInvestorViews();
}

// The other windows' members the log-off reset and the book font reach by name, declared into
// the by-name tables (ByNameTables.h); run from the library's Install().
void DeclareWindowNames();

}  // namespace mdlMain
