/*
 * Answers the session settings and writes the log through functions looked up by name in two
 * libraries. Callers go through Settings(), which picks the installed source or else the library
 * one. Each method of the library source first calls Bind(), which does its loading once, and then
 * tests its own function pointer, so a missing library or getter gives a neutral answer and not a
 * failure. The values themselves are asked for again at each call.
 */
#include "core/refdata/SettingSource.h"

#include <array>
#include <cstdlib>

#include "pelk/platform/library.h"

namespace refdata {
namespace {

using FlagGetter = int32_t();
using CopyGetter = char*();
using InPlaceGetter = const char*();
using FreeText = void(char*);
using WriteLogFn = int32_t(int32_t type, int32_t severity, const char* text);

// SettingStore and EventJournal bound by name, once.
class LibrarySource final : public SettingSource {
public:
    bool Enabled(Market market) override {
        Bind();
        // The enumerator's number is the index into flags_, so Market::Bse, which is 3, reads the
        // fourth getter bound.
        FlagGetter* getter = flags_[static_cast<size_t>(market)];
        // Exactly 1 counts as enabled; any other number, such as 2 or -1, reads as false.
        return getter != nullptr && getter() == 1;
    }
    int32_t Company() override {
        Bind();
        return company_ != nullptr ? company_() : 0;
    }
    QString SettlorFileName() override {
        Bind();
        if (settlor_ == nullptr) {
            return {};
        }
        // The text must be converted before it is handed to FreeSettingText, because the pointer
        // is not to be read after that.
        char* text = settlor_();
        QString name = QString::fromLatin1(text);
        if (free_ != nullptr) {
            free_(text);
        }
        return name;
    }
    QString OfficeID() override {
        Bind();
        // Unlike the settlor file name, this text is read in place and is not passed to free_.
        return office_ != nullptr ? QString::fromLatin1(office_()) : QString();
    }
    int32_t SystemCurrentTime() override {
        Bind();
        return systemTime_ != nullptr ? systemTime_() : 0;
    }
    int32_t SessionDate() override {
        Bind();
        return sessionDate_ != nullptr ? sessionDate_() : 0;
    }
    void WriteLog(int32_t type, int32_t subtype, const QString& text) override {
        Bind();
        if (log_ != nullptr) {
            // The Latin-1 copy is a temporary that lives until the end of this statement, so the
            // pointer is good only during the call.
            log_(type, subtype, text.toLatin1().constData());
        }
    }

private:
    void Bind() {
        if (bound_) {
            return;
        }
        // Set before loading, so a library that fails to load is not tried again and its pointers
        // stay null.
        bound_ = true;
        const uint32_t store = platform::LoadLibrary("SettingStore.dll");
        if (store != 0) {
            // The names must stand in the order of the Market enumerators, since Enabled() indexes
            // by them. A new market needs its name at the matching place and a larger size both
            // here and in flags_.
            static constexpr std::array<const char*, 11> kGetters = {
                "GetNseEQEnabled",   "GetNseFnoEnabled", "GetCUREnabled", "GetBseEnabled",
                "GetMCXEnabled",     "GetNCDEnabled",    "GetMCDEnabled", "GetRixSLEnabled",
                "GetRixDAKAEnabled", "GetIPOEnabled",    "GetMFEnabled"};
            for (size_t i = 0; i < kGetters.size(); ++i) {
                flags_[i] = platform::BindProc<FlagGetter>(store, kGetters[i]);
            }
            company_ = platform::BindProc<FlagGetter>(store, "GetCompany");
            settlor_ = platform::BindProc<CopyGetter>(store, "GetVBSettlorFileName");
            free_ = platform::BindProc<FreeText>(store, "FreeSettingText");
            office_ = platform::BindProc<InPlaceGetter>(store, "GetOfficeID");
            systemTime_ = platform::BindProc<FlagGetter>(store, "GetSystemCurrentTime");
            sessionDate_ = platform::BindProc<FlagGetter>(store, "GetSYP_Date");
        }
        // Loaded apart from the settings, so the log can work even when SettingStore is absent.
        const uint32_t journal = platform::LoadLibrary("EventJournal.dll");
        if (journal != 0) {
            log_ = platform::BindProc<WriteLogFn>(journal, "WriteLog");
        }
    }

    bool bound_ = false;
    std::array<FlagGetter*, 11> flags_{};
    FlagGetter* company_ = nullptr;
    CopyGetter* settlor_ = nullptr;
    FreeText* free_ = nullptr;
    InPlaceGetter* office_ = nullptr;
    FlagGetter* systemTime_ = nullptr;
    FlagGetter* sessionDate_ = nullptr;
    WriteLogFn* log_ = nullptr;
};

// Holds a plain pointer that is not owned; whoever installs a source keeps it alive until it is
// replaced. Null stands for the libraries.
SettingSource*& Installed() {
    static SettingSource* source = nullptr;
    return source;
}

}  // namespace

SettingSource& Settings() {
    // Constructing this object loads nothing. The libraries are loaded at its first method call,
    // so they stay untouched while another source is installed.
    static LibrarySource libraries;
    SettingSource* source = Installed();
    return source != nullptr ? *source : libraries;
}

// The result can be passed back later to restore the earlier state, including null for the
// libraries.
SettingSource* InstallSettings(SettingSource* source) {
    SettingSource* previous = Installed();
    Installed() = source;
    return previous;
}

}  // namespace refdata
