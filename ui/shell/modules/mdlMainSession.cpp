// The shared objects, the session getters, the first-start registration and the query timeout
// of mdlMain.

#include <memory>
#include <optional>

#include "core/err/Guard.h"
#include "core/files/IniFile.h"
#include "core/forms/WindowTools.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/mdlEnum.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "pelk/platform/registry.h"
#include "shell/modules/CaptionProvider.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainCodes.h"

namespace mdlMain {
namespace {

// The settings files have an empty path until InitIniFiles sets it. The caption provider is owned
// here; callers of CaptionProvider get a plain pointer they must not delete.
struct SharedObjects {
    std::unique_ptr<ICaptionBook> captions;
    files::IniFile watchList{QString()};
    files::IniFile themes{QString()};
    files::IniFile settings{QString()};
};

// Made at first use and shared by all the getters, so they refer to the same objects for the whole
// run.
SharedObjects& Objects() {
    static SharedObjects objects;
    return objects;
}

const err::AriLocation kGetResponse{QStringLiteral("mdlEQOrderEntry"),
                                    QStringLiteral("Get_Response")};
// The user-name and password getters both name themselves "Get_UserName".
const err::AriLocation kGetUserName{QStringLiteral("mdlEQOrderEntry"),
                                    QStringLiteral("Get_UserName")};

constexpr char kProductKey[] = "SOFTWARE\\Pelk\\Kvo";
const QString kSupportFolder = QStringLiteral("c:\\Corvane\\Pelk\\Support\\");
// The order here is the order of both RegistrationParameters and RegisterComponents, so a name
// added or moved changes the two together.
const char* const kRegisteredFiles[] = {
    "CaptionBook.DLL", "Environment.dll", "COMCTL32.OCX", "COMDLG32.OCX",
    "MDIActiveXS.ocx", "MSCOMCT2.OCX",    "MSFLXGRD.OCX", "TABCTL32.OCX",
    "ssubtmr6.dll",    "vbalSGrid6.ocx",  "vbalIml6.ocx", "TapeStrip.ocx",
    "Mscomctl.ocx",    "RICHTX32.OCX",    "MSCHRT20.OCX", "QuoteGridControl.ocx",
};

}  // namespace

void InitIniFiles() {
    SharedObjects& objects = Objects();
    // The files first: a caption provider that cannot be made does not leave them unset.
    objects.watchList = files::IniFile(session::ConfigFilePath(QStringLiteral("MW.INI")));
    objects.themes = files::IniFile(session::ConfigFilePath(QStringLiteral("themes.ini")));
    objects.settings = files::IniFile(session::ConfigFilePath(QStringLiteral("Settings.ini")));
    // Created once. If creation fails the pointer stays null, and the next call tries again.
    if (!objects.captions) {
        objects.captions = CreateCaptionBook();
    }
}

// Null until InitIniFiles has succeeded in creating the provider.
ICaptionBook* CaptionProvider() {
    return Objects().captions.get();
}

files::IniFile& WatchListIni() {
    return Objects().watchList;
}

files::IniFile& ThemesIni() {
    return Objects().themes;
}

files::IniFile& SettingsIni() {
    return Objects().settings;
}

void InitEnum() {
    using namespace mdlEnum;
    err::Guard(QStringLiteral("InitEnum"), [] {
        // Plain function pointers run in the written order. An error in one leaves the loop at
        // once: the tables before it stay filled, those after it are not touched. A new table
        // joins as one more function without arguments or result.
        for (void (*fill)() : {
                 InitMarketMoverCodes,
                 InitMarketMoverNames,
                 InitInstrumentTypeCodes,
                 InitInstrumentTypeNames,
                 InitExchangeCodes,
                 InitExchangeNames,
                 InitOrderStatusCodes,
                 InitOrderStatusNames,
                 InitBuySellCodes,
                 InitBuySellNames,
                 InitProductCodes,
                 InitProductNames,
                 InitInstrumentKindCodes,
                 InitOrderTypeCodes,
                 InitOrderTypeNames,
                 InitFillTypeCodes,
                 InitFillTypeNames,
                 InitEdition4FillTypeCodes,
                 InitEdition4FillTypeNames,
                 InitOrderEventNames,
                 InitExerciseInstructionCodes,
                 InitExerciseInstructionNames,
                 InitConversionStatusNames,
                 InitExerciseStatusCodes,
                 InitExerciseStatusNames,
                 InitAlertTypeCodes,
                 InitAlertTypeNames,
                 InitAlertConditionCodes,
                 InitAlertConditionNames,
                 InitFundDetailStatusNames,
                 InitFundTransactionTypeNames,
                 InitIpoDetailStatusNames,
                 InitFundOrderStatusCodes,
                 InitFundOrderStatusNames,
                 InitFundHistoryStatusNames,
                 InitLocalForeignCodes,
                 InitLocalForeignNames,
                 InitSpecialBoardNames,
                 InitMarketBoardNames,
             }) {
            fill();
        }
    });
}

int32_t Get_Response() {
    // The value a caller gets if the step never completes; likewise the user name then comes back
    // empty.
    int32_t code = 0;
    err::RunStepsAri(kGetResponse, {[&] { code = session::Session().Logon.ResponseCode; }});
    return code;
}

QString Get_UserName() {
    QString name;
    err::RunStepsAri(kGetUserName, {[&] { name = session::Session().Logon.UserName; }});
    return name;
}

bool IsLogonPassword(const QString& typed) {
    // False until the comparison has really run, so a failing step counts as a wrong password.
    bool same = false;
    err::RunStepsAri(kGetUserName, {[&] { same = session::IsLogonPassword(typed); }});
    return same;
}

QString GetLogonStatusText() {
    // Only the status 5 is passed on; every other value is reported as "0".
    return QString::number(session::Session().Logon.KeptExpiryStatus == 5 ? 5 : 0);
}

QString GetPasswordExpiryDays() {
    return QString::number(session::Session().Logon.PasswordExpiryDays);
}

QString GetParticipantID() {
    return session::Session().Logon.ParticipantId;
}

int32_t GetLastLogonDate() {
    return session::Session().Logon.LastLogonDate;
}

int32_t GetLastLogonTime() {
    return session::Session().Logon.LastLogonTime;
}

int16_t GetIPOIndexByInstrNo(const QString& instrumentNo) {
    // The master list must already exist, as its pointer is dereferenced at once.
    const CIPOCollection& issues = *refdata::gIPOMasterList();
    // The position is a 16-bit integer.
    const int16_t count = vb::CInt(static_cast<double>(issues.Count()));
    // Positions start at 1, which leaves 0 free to mean "not found".
    for (int16_t i = 1; i <= count; ++i) {
        if (issues.Item(i)->TeskInstrNo == instrumentNo) {
            return i;
        }
    }
    return 0;
}

int16_t GetMWIndexByHwnd(int32_t hwnd) {
    const session::SessionValues& s = session::Session();
    int16_t slot = 0;
    // The search does not stop at a match, so the highest slot wins: a handle in slots 2 and 5
    // gives 5. A match in slot 0 looks the same to the caller as no match.
    for (int16_t i = 0; i <= s.CurrentWatchSlot; ++i) {
        if (s.MarketWatchHandles(i) == hwnd) {
            slot = i;
        }
    }
    return slot;
}

QStringList RegistrationParameters() {
    QStringList parameters;
    for (const char* file : kRegisteredFiles) {
        // The first text is the support folder followed by "CaptionBook.DLL /s". These texts are
        // only returned; RegisterComponents works from the bare file names.
        parameters.push_back(kSupportFolder + QString::fromLatin1(file) + QStringLiteral(" /s"));
    }
    return parameters;
}

void RegisterComponents() {
    // The wait cursor lasts as long as this object, that is, until the function returns.
    const forms::WaitCursor hourglass;
    // The registration tool's work: a registration record per library, whether or not the
    // file is there; nothing waits for or checks it.
    for (const char* file : kRegisteredFiles) {
        platform::RegisterServer(file);
    }
}

bool RegisterComponentsAtFirstStart() {
    const std::optional<std::string> make =
        platform::ReadRegistryText(platform::Hive::LocalMachine, kProductKey, "Make");
    // A missing value compares unequal to "001" too, so a machine without "Make" registers nothing
    // and gets no value written.
    if (make != "001") {
        return false;
    }
    RegisterComponents();
    // Written last, so that an error thrown during registration leaves "001" in place and the next
    // start tries again.
    platform::WriteRegistryText(platform::Hive::LocalMachine, kProductKey, "Make", "002");
    return true;
}

int QueryTimeoutSeconds() {
    const std::optional<std::string> text =
        platform::ReadRegistryText(platform::Hive::LocalMachine, kProductKey, "QueryTimeoutSec");
    bool ok = false;
    const int seconds = text ? QString::fromStdString(*text).trimmed().toInt(&ok) : 0;
    // " 90 " gives 90 after trimming; "0", "-5", "abc" and a number too large for an int give 60.
    // With no value in the registry ok stays false, which leads to 60 as well.
    return ok && seconds > 0 ? seconds : 60;
}

}  // namespace mdlMain
