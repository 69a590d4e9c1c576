// The master and investor files of the enabled segments, read into the program's tables after
// an accepted log-on, with the menu entries that follow the segments. A missing, held or
// malformed file ends the program with its box.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>
#include <functional>

#include "core/forms/FormRegistry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "ipo/frmIPOView.h"
#include "mainwindow/SessionMenus.h"
#include "mainwindow/frmMainRix.h"
#include "pelk/platform/files.h"
#include "pelk/platform/library.h"
#include "pelk/platform/process.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/WindowFacts.h"
#include "startup/Startup.h"

using session::Edition;

namespace startup {

namespace {

using refdata::Market;

// Loads the library on the first call and keeps the handle for the rest of the run. A failed load
// is kept as well: the 0 stays and no later call tries again, so callers test for 0 before binding
// a procedure.
uint32_t Store() {
    static const uint32_t store = platform::LoadLibrary("SettingStore.dll");
    return store;
}

// A missing library or getter reads as 0, which a caller cannot tell from a stored 0.
// ReadIpoAndFunds then takes the branch for a user who is not an investor.
int32_t StoreNumber(const char* getter) {
    auto* fn = Store() != 0 ? platform::BindProc<int32_t()>(Store(), getter) : nullptr;
    return fn != nullptr ? fn() : 0;
}

// Gives an empty text when the library, the getter or the returned pointer is missing. For the
// file names read this way, empty means no such file.
QString StoreText(const char* getter) {
    auto* fn = Store() != 0 ? platform::BindProc<char*()>(Store(), getter) : nullptr;
    auto* release =
        Store() != 0 ? platform::BindProc<void(char*)>(Store(), "FreeSettingText") : nullptr;
    if (fn == nullptr) {
        return {};
    }
    char* text = fn();
    // The copy has to be made before the release below, since the pointer belongs to the library
    // and must not be read afterwards.
    const QString value = text != nullptr ? QString::fromLatin1(text) : QString();
    if (text != nullptr && release != nullptr) {
        release(text);
    }
    return value;
}

void Trace(const QString& text) {
    refdata::Settings().WriteLog(2, 1, text);
}

bool On(Market market) {
    return refdata::Settings().Enabled(market);
}

void Show(std::initializer_list<const char*> names, bool visible) {
    for (const char* name : names) {
        mdlMainGenericCode::ShowForSession(name, visible);
    }
}

// The items the windows of the segment declared, and the ones no window owns. An item its
// edition does not offer is left as it is when the segment is on.
void Show(modules::Segment segment, std::initializer_list<const char*> more, bool visible) {
    // The edition exception counts only for showing. An item excepted for the running edition is
    // skipped when its segment is on, but hidden like the others when the segment is off.
    for (const modules::SegmentItem& s : modules::SegmentMenuItems(segment)) {
        if (visible && s.exceptEdition != Edition::None && session::IsEdition(s.exceptEdition)) {
            continue;
        }
        mdlMainGenericCode::ShowForSession(s.item, visible);
    }
    // The list of names selects the overload above, so this is no recursion.
    Show(more, visible);
}

// A name without a menu entry is passed over silently. Only the enabled state changes here: a
// hidden item stays hidden.
void Enable(const char* name, bool enabled) {
    if (QAction* a = mdlMainGenericCode::MenuEntry(QString::fromLatin1(name))) {
        a->setEnabled(enabled);
    }
}

// This copy counts even when the process count comes back as 0, so the result is at least 1 and
// the test for a sole copy in EndProgram also holds then.
int RunningInstances() {
    return std::max(1, platform::CountProcesses("Pelk"));
}

// The program ends: with deletion, and when no other copy runs, the plain files directly in
// the master folder go (never a folder outside the installation, never a sub-folder).
void EndProgram(bool deleteMasters) {
    // With two copies running the count is 2 and the files stay, because the other copy may still
    // be reading from the same folder.
    if (deleteMasters && RunningInstances() == 1) {
        const QString folder = SafeInstallFolder(RegistryPaths().Masters);
        if (!folder.isEmpty()) {
            const QDir dir(folder);
            // Hidden files go too, unlike in the day-old clean-up. Links are skipped, and a file
            // that cannot be removed is left without a message.
            for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
                if (f.isFile() && !f.isSymLink()) {
                    QFile::remove(f.absoluteFilePath());
                }
            }
        }
    }
    // Set before the main window unloads, so that code run by the unloading already finds the
    // result. The function then returns to its caller, which must itself return false at once to
    // keep the remaining files from being read.
    mdlMainGenericCode::State().StartupResult = 111;
    if (frmMainRix* main = frmMainRix::Existing()) {
        main->unloadForm();
    }
}

// The texts steer FullCheck as well as filling its boxes: an empty held text skips the test for
// another user of the file, and an empty corrupt text lets a corrupted result pass. The missing
// text has no such switch; a missing file ends the program in every case.
struct Boxes {
    QString missing;
    QString missingTitle;
    QString held;  // empty: not tested
    QString corrupt;
    QString corruptTitle;
};

// For the kind "Equity" the missing box reads "Equity Dat file corrupted. Please restart the
// Application", and the corrupt box differs only by a final full stop. Where the two titles
// differ, as with "-1" and "-2" for equity, the title tells which check failed.
Boxes FileBoxes(const QString& kind, const QString& missingTitle, const QString& corruptTitle) {
    return {kind + QStringLiteral(" Dat file corrupted. Please restart the Application"),
            missingTitle,
            kind + QStringLiteral(" Dat File is Already Opened by another Application. Close this "
                                  "and Restart again "),
            kind + QStringLiteral(" Dat file corrupted. Please restart the Application."),
            corruptTitle};
}

const QString kFailed = QStringLiteral("Pelk Kvo Charter Failed");

// The full path of a file of the master folder; empty (with a log line) for a name that is
// not a plain file name, which then counts as missing.
QString PathOf(const QString& name) {
    // The name is trimmed first, so a blank one gives an empty path without a log line; only a
    // name that was refused is logged.
    const QString path = mdlLineReader::MasterFilePath(RegistryPaths().Masters, name.trimmed());
    if (path.isEmpty() && !name.trimmed().isEmpty()) {
        Trace(QStringLiteral("invalid master file name: ") + name.trimmed());
    }
    return path;
}

// Existence, exclusive use, then the reader (a null reader: its result is not examined).
// False when the program ends.
bool FullCheck(const Boxes& boxes, const QString& name, const QString& logLine,
               const std::function<int32_t(const QString&)>& read, bool logBeforeRead) {
    // Logged before any check, so the log names the file even when the program ends over it.
    Trace(logLine + name);
    const QString path = PathOf(name);
    // The empty path must be caught here. A folder of that name also counts as missing.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        prompt::MsgBox(boxes.missing, prompt::vbCritical, boxes.missingTitle);
        EndProgram(true);
        return false;
    }
    if (!boxes.held.isEmpty() && platform::FileHeldElsewhere(path.toStdString())) {
        prompt::MsgBox(boxes.held, prompt::vbInformation, QStringLiteral("Kvo"));
        // A file in use is not taken as damaged: the master files are kept, while the missing and
        // corrupted cases ask for their deletion.
        EndProgram(false);
        return false;
    }
    if (logBeforeRead) {
        Trace(QStringLiteral("Before File Read vb--->") + name);
    }
    // The reader is called whatever the boxes hold, so it must be set. Its tables are filled by
    // then; an empty corrupt text only drops the verdict.
    if (read(path) == mdlLineReader::kFileCorrupted && !boxes.corrupt.isEmpty()) {
        prompt::MsgBox(boxes.corrupt, prompt::vbCritical, boxes.corruptTitle);
        EndProgram(true);
        return false;
    }
    return true;
}

// Each group of markets shares one file, which is read once if any market of the group is on, and
// its menu items are shown only after a good read. The first failure returns at once and leaves
// the later groups and their menus untouched. The trading flag is only ever set here, so
// ReadSessionFiles must clear it first.
bool ReadTradingMasters() {
    StartupState& f = State();
    const bool rix = On(Market::RixFirst) || On(Market::RixSecond);
    if (On(Market::Bse) || On(Market::NseEquity) || rix) {
        f.IsTradingSegmentEnabled = true;
        if (!FullCheck(
                FileBoxes(QStringLiteral("Equity"), kFailed + QStringLiteral("-1"),
                          kFailed + QStringLiteral("-2")),
                StoreText("GetVBBseEQFileName"), QStringLiteral("Equity File Name vb--->"),
                [](const QString& p) { return mdlLineReader::ScripFilesRead(p, "EQ"); }, true)) {
            return false;
        }
        Show(modules::Segment::Equity, {}, true);
    } else {
        Show(modules::Segment::Equity, {}, false);
    }
    if (On(Market::NseFo)) {
        f.IsTradingSegmentEnabled = true;
        if (!FullCheck(
                FileBoxes(QStringLiteral("Derivatives"), kFailed, kFailed),
                StoreText("GetVBNseFNOFileName"), QStringLiteral("Derivatives File Name vb--->"),
                [](const QString& p) { return mdlLineReader::ScripFilesRead(p, "FO"); }, false)) {
            return false;
        }
        Show(modules::Segment::Derivatives, {menus::mniMarginDeatils, menus::miExcercise}, true);
    } else {
        // The extra list omits mniMarginDeatils, which the currency and commodity blocks show as
        // well. The currency block omits it likewise when off, as hiding it there would undo what
        // the derivatives block has just shown.
        Show(modules::Segment::Derivatives, {menus::miExcercise}, false);
    }
    if (On(Market::NseCurrency) || On(Market::Mcx)) {
        f.IsTradingSegmentEnabled = true;
        if (!FullCheck(
                FileBoxes(QStringLiteral("Currency"), kFailed, kFailed),
                StoreText("GetVBCurrncyPathName"), QStringLiteral("Currency File Name vb--->"),
                [](const QString& p) { return mdlLineReader::ScripFilesRead(p, "FC"); }, false)) {
            return false;
        }
        Show(modules::Segment::Currency, {menus::mniMarginDeatils}, true);
    } else {
        Show(modules::Segment::Currency, {}, false);
        // Visibility is decided here, and the commodity block mostly changes only the enabled
        // state. With no Rix market and both groups off, this line shows the item and the later
        // one disables it. With RixSecond alone it is hidden here, and enabling it later does not
        // bring it back.
        Show({menus::mniCommMargins}, !rix);
    }
    if (On(Market::Ncd) || On(Market::Mcd)) {
        f.IsTradingSegmentEnabled = true;
        if (!FullCheck(
                FileBoxes(QStringLiteral("Commodity"), kFailed, kFailed),
                StoreText("GetVBCommodityPathName"), QStringLiteral("Commodity File Name vb--->"),
                [](const QString& p) { return mdlLineReader::ScripFilesRead_Commodity(p, "NC"); },
                false)) {
            return false;
        }
        Show(modules::Segment::Commodity, {menus::mniMarginDeatils}, true);
        // Tests RixFirst alone, not the combined value used above: a session with only RixSecond
        // goes to the other branch.
        if (On(Market::RixFirst)) {
            Show({menus::mniCommMargins}, false);
        } else {
            Enable(menus::mniCommMargins, true);
        }
    } else {
        Show(modules::Segment::Commodity, {}, false);
        if (On(Market::RixFirst)) {
            Show({menus::mniCommMargins}, false);
        } else {
            Enable(menus::mniCommMargins, false);
        }
    }
    return true;
}

bool ReadIpoAndFunds() {
    if (On(Market::Ipo)) {
        Show({menus::mniipoorderentry}, true);
        // An investor gets the menu entry but no issue file is read for him.
        if (StoreNumber("IsInvestor") == 0) {
            const QString name = StoreText("GetIPO_PathName");
            Trace(QStringLiteral("IPO File Name vb--->") + name);
            const QString path = PathOf(name);
            // A missing issue file is passed over.
            if (!path.isEmpty() && QFileInfo(path).isFile()) {
                // FullCheck is not used because a missing file is allowed here. The file is also
                // not tested for use elsewhere, and a corrupted one ends the program with the
                // master files kept.
                if (mdlLineReader::IPOFileRead(path) == mdlLineReader::kFileCorrupted) {
                    prompt::MsgBox(
                        QStringLiteral("IPO Dat file corrupted. Please restart the Application."),
                        prompt::vbCritical, kFailed);
                    EndProgram(false);
                    return false;
                }
                // The issue watch fills itself from the display list when it opens. A bad end
                // date or an unset session date keeps the issues taken before it.
                try {
                    CIPOCollection::GetDisplayIPOList();
                } catch (const err::VbError& e) {
                    Trace(QStringLiteral("GetDisplayIPOList: ") + e.info().description);
                }
                // Runs after a caught error too, so the view shows the issues taken up to that
                // point. Refill comes last because it needs both the list and a loaded window.
                frmIPOView& view = forms::FormRegistry::Get<frmIPOView>();
                view.ensureLoaded();
                view.Refill();
            }
        }
    } else {
        Show({menus::mniipoorderentry}, false);
    }
    if (On(Market::Mf)) {
        Enable(menus::mniFundOrders, true);
        // The scheme master is written by a masters download, not by the log-on: a fresh
        // installation has none yet, and that must not end the session. It is passed over with
        // a warning, as the issue file is.
        const QString path = PathOf(mdlLineReader::kFundSchemeFileName);
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            Trace(QStringLiteral("MF File Name vb--->") + mdlLineReader::kFundSchemeFileName);
            Trace(QStringLiteral("WARN the fund scheme master is not there yet; no schemes"));
        } else {
            // The corrupt text is empty, so a corrupted scheme file does not end the session; one
            // held by another program does. The missing box can only appear if the file vanishes
            // after the test above.
            Boxes boxes{QStringLiteral("MF Dat file corrupted. Please restart the Application "),
                        kFailed,
                        QStringLiteral("Data File is Already Opened by another Application. "
                                       "Close this and Restart again "),
                        {},
                        {}};
            if (!FullCheck(
                    boxes, mdlLineReader::kFundSchemeFileName,
                    QStringLiteral("MF File Name vb--->"),
                    [](const QString& p) { return mdlLineReader::FileRead(p); }, false)) {
                return false;
            }
        }
        Show({menus::mniMFUNDS}, true);
    } else {
        Show({menus::mniMFUNDS}, false);
        Enable(menus::mniFundOrders, false);
    }
    return true;
}

bool ReadInvestorFiles() {
    StartupState& f = State();
    const QString investor = StoreText("GetInvestorFileName");
    // A name of at most one character after trimming counts as none. The session then goes on
    // without an investor master, and the settlor file is not looked for either.
    if (investor.trimmed().size() <= 1) {
        f.IsInvestorMasterLoaded = false;
        return true;
    }
    Boxes boxes = FileBoxes(QStringLiteral("Investor"), kFailed, kFailed);
    boxes.missing += QLatin1Char(' ');
    if (!FullCheck(
            boxes, investor, QStringLiteral("Investor File Name vb--->"),
            [](const QString& p) { return mdlLineReader::MasterInvestorFileRead(p); }, false)) {
        return false;
    }
    const QString settlor = refdata::Settings().SettlorFileName();
    if (settlor.trimmed().size() <= 1) {
        return true;
    }
    // Only absence is checked for this file: with the held and corrupt texts empty, neither state
    // stops the log-on.
    const Boxes settlorBoxes{
        QStringLiteral("Investor Settlor Dat file corrupted. Please restart the Application "),
        kFailed,
        {},
        {},
        {}};
    return FullCheck(
        settlorBoxes, settlor, QStringLiteral("Investor Settlor File Name vb--->"),
        [](const QString& p) { return mdlLineReader::MasterInvSettlerFileRead(p); }, false);
}

}  // namespace

bool ReadReferenceFiles() {
    const bool second = On(Market::RixSecond);
    if (On(Market::RixFirst) || second) {
        // ReadSessionFiles clears this flag when it runs, but loses nothing by it:
        // ReadTradingMasters sets it again for either Rix market.
        State().IsTradingSegmentEnabled = true;
        if (!FullCheck(
                FileBoxes(QStringLiteral("Sector"), kFailed, kFailed),
                StoreText("GetVBSectorFileName"), QStringLiteral("Sector File Name vb--->"),
                [](const QString& p) { return mdlLineReader::SectorFileRead(p); }, true)) {
            return false;
        }
    } else {
        // Without the Rix markets the sector file only names the indices: read when it came,
        // passed over with a warning when not.
        const QString name = StoreText("GetVBSectorFileName");
        const QString path = name.trimmed().isEmpty() ? QString() : PathOf(name);
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            Trace(QStringLiteral("Sector File Name vb--->") + name);
            // The result is ignored, so a corrupted sector file does not end the program here, as
            // it does with a Rix market on.
            mdlLineReader::SectorFileRead(path);
        } else {
            Trace(QStringLiteral("WARN no sector file: the index windows name no index"));
        }
    }
    if (second) {
        State().IsTradingSegmentEnabled = true;
        return FullCheck(
            FileBoxes(QStringLiteral("Custodian"), kFailed, kFailed + QStringLiteral("-2")),
            StoreText("GetVBCustFileName"), QStringLiteral("Custodian File Name vb--->"),
            [](const QString& p) { return mdlLineReader::CustodianFileRead(p); }, true);
    }
    return true;
}

bool ReadSessionFiles() {
    StartupState& f = State();
    // Both flags are reset because an earlier session may have left them changed. They start
    // opposite: the readers only raise the first and only lower the second, which is cleared when
    // no investor file is named.
    f.IsTradingSegmentEnabled = false;
    f.IsInvestorMasterLoaded = true;
    // The order stops at the first failure, so the user sees one box and EndProgram runs once.
    return ReadTradingMasters() && ReadIpoAndFunds() && ReadInvestorFiles();
}

}  // namespace startup
