#pragma once
// The session values of SettingStore that the reference data reads, asked again at every use
// (nothing is cached), and the log it writes to. The program uses the SettingStore and
// EventJournal libraries bound by name; tests install their own source.

#include <QString>

#include <cstdint>

namespace refdata {

// The markets (and the two services) whose enable getters the lookups ask.
enum class Market {
    NseEquity,    // GetNseEQEnabled
    NseFo,        // GetNseFnoEnabled
    NseCurrency,  // GetCUREnabled
    Bse,          // GetBseEnabled
    Mcx,          // GetMCXEnabled
    Ncd,          // GetNCDEnabled
    Mcd,          // GetMCDEnabled
    RixFirst,     // GetRixSLEnabled
    RixSecond,    // GetRixDAKAEnabled
    Ipo,          // GetIPOEnabled
    Mf,           // GetMFEnabled
};

class SettingSource {
public:
    virtual ~SettingSource() = default;
    // The getter returned 1.
    virtual bool Enabled(Market market) = 0;
    // The edition number (GetCompany), compared with 4 by the lot and tick lookups.
    virtual int32_t Company() = 0;
    virtual QString SettlorFileName() = 0;  // GetVBSettlorFileName
    virtual QString OfficeID() = 0;         // GetOfficeID
    // GetSystemCurrentTime: the server's time of day (hhmmss) from the log-on; 0 before it,
    // and from a source that does not keep it.
    virtual int32_t SystemCurrentTime() { return 0; }
    // GetSYP_Date: the session date (yyyymmdd); 0 before the log-on sets it.
    virtual int32_t SessionDate() { return 0; }
    // WriteLog of EventJournal.
    virtual void WriteLog(int32_t type, int32_t subtype, const QString& text) = 0;
};

// The installed source; by default the SettingStore and EventJournal libraries, bound on first
// use (an unbound getter answers 0 or the empty text).
SettingSource& Settings();
// Installs a source (tests); null restores the libraries. Returns the one it replaces (null for
// the libraries).
SettingSource* InstallSettings(SettingSource* source);

}  // namespace refdata
