/*
 * Saves the visible windows of a workspace as one comma-separated line each, records which of the
 * five workspaces was last in use, and reads both back. fnSetLastWorkSpace calls fnSaveWorkSpace,
 * which takes the windows from SavingOrder, turns each into text with WorkSpaceLine and adds the
 * lines handed over through KeepPassedOverLines. Reads and writes use different path functions:
 * writes go to the user's own file. The checks at the end work on the saved lines, not on open
 * windows. The current number is shared through session::WorkSpace().
 */
#include "workspace/WorkSpaceFiles.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

#include "core/err/Guard.h"
#include "core/files/SaveFailure.h"
#include "core/forms/FormRegistry.h"
#include "core/session/SessionState.h"
#include "depth/frmStkQt.h"
#include "instruments/frmSecurityInfo.h"
#include "market/frmPriceGraph.h"
#include "pelk/platform/files.h"
#include "shell/modules/ByNameTables.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/WindowFacts.h"
#include "watch/frmMW.h"
#include "workspace/WorkSpaceLines.h"

namespace workspace {
namespace {

// Caps each read of a workspace file and of WS.txt, so a huge file cannot fill memory.
constexpr qint64 kMaxFileBytes = kMaxWorkSpaceFileBytes;

// The order matters: CheckWorkSpaceWatchState uses the result of BoardSlot as an index into this
// table, so the two must agree.
constexpr const char* kBoardItems[] = {menus::mniAuctionWatch, menus::mniBulkWatch,
                                       menus::mniForeignWatch, menus::mniOddLotWatch};

QString Number(int value) {
    return QString::number(value);
}

bool WriteLatin1(const QString& path, const QString& text) {
    // Characters outside Latin-1 do not survive this step. The bytes are held in a local because
    // the view passed below only points at them.
    const QByteArray bytes = text.toLatin1();
    return platform::WriteFileAtomic(
        path.toStdString(), std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// The part of a line that only depth windows have: name, theme, then one "text|data" field for
// each tab. Name ABC, theme Dark and a single tab T1 with data X give "ABC, Dark,T1|X, , ". After
// the five common fields the name is field 5 and the theme field 6, which is where
// GetWorkSpaceTheme looks for them.
QString DepthFields(const frmStkQt& depth) {
    QString text = EscapeField(depth.DepthName().trimmed()) + QStringLiteral(", ") +
                   EscapeField(depth.CurrThemeName().trimmed()) + QLatin1Char(',');
    const QTabBar& tabs = depth.tabStkQt();
    for (int i = 0; i < tabs.count(); ++i) {
        // Text and data are escaped separately, before the bar and comma are added, so that
        // separators inside a tab's text can be told from the real ones.
        text += EscapeField(tabs.tabText(i)) + QLatin1Char('|') +
                EscapeField(tabs.tabData(i).toString()) + QLatin1Char(',');
    }
    return text + QStringLiteral(" , ");
}

}  // namespace

void Log(const QString& text) {
    mdlMainGenericCode::Log(text);
}

// The path for reading; a save takes OwnWorkSpaceFilePath instead.
QString WorkSpaceFilePath(int n) {
    return session::ConfigFilePath(QStringLiteral("TworkSpace%1.txt").arg(n));
}

QString LastWorkSpaceFilePath() {
    return session::ConfigFilePath(QStringLiteral("WS.txt"));
}

namespace {

// Where a save goes: always the logged-on user's own file. The installation's shared files are
// read by a dealer only until he has his own, and no session writes them, so one dealer's save
// never replaces what another's session left there.
QString OwnFilePath(const QString& name) {
    // With nobody logged on the name is used as it is, so workspace 2 goes to TworkSpace2.txt;
    // otherwise UserFileName makes the user's own name from it.
    const QString user = session::Session().Logon.UserName.trimmed();
    return session::ConfigFilePath(user.isEmpty() ? name : session::UserFileName(user, name));
}

}  // namespace

QString OwnWorkSpaceFilePath(int n) {
    return OwnFilePath(QStringLiteral("TworkSpace%1.txt").arg(n));
}

QString OwnLastWorkSpaceFilePath() {
    return OwnFilePath(QStringLiteral("WS.txt"));
}

// An empty optional means that the file is missing or cannot be opened. The callers here take that
// as a workspace with nothing saved, not as an error.
std::optional<QStringList> ReadWorkSpaceLines(int n) {
    QFile file(WorkSpaceFilePath(n));
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.read(kMaxFileBytes);
    // A file of exactly the limit is still whole, since nothing is left after the read. The flag
    // goes on to WorkSpaceFileLines, because the last line of a shortened read may be cut in the
    // middle.
    const bool whole = file.atEnd();
    if (!whole) {
        Log(QStringLiteral("Workspace file %1 is larger than %2 bytes; only its start is read")
                .arg(file.fileName())
                .arg(kMaxFileBytes));
    }
    return WorkSpaceFileLines(bytes, whole);
}

bool InSaveList(const QString& formName) {
    return modules::InWorkspaceSaveList(formName);
}

// Builds the line of one window, or an empty string for a kind that is not saved. The number,
// kind, top, left and caption come first for every kind, and the rest depends on the kind. A frmMW
// named Watch at top 10 and left 20, 300 wide and 200 high, gives "2, frmMW, 10,
// 20,Watch,,300,200," in workspace 2.
QString WorkSpaceLine(int n, const forms::FormBase& form) {
    const QString kind = form.name().trimmed();
    if (!InSaveList(kind)) {
        return {};
    }
    QString line = Number(n) + QStringLiteral(", ") + kind + QStringLiteral(", ") +
                   Number(form.Top()) + QStringLiteral(", ") + Number(form.Left()) +
                   QLatin1Char(',') + EscapeField(form.Caption().trimmed()) + QLatin1Char(',');
    if (kind == QLatin1String("frmMW") || kind == QLatin1String("frmMessageWindow")) {
        // The leading comma leaves field 5 empty, so width and height are fields 6 and 7.
        line += QLatin1Char(',') + Number(form.Width()) + QLatin1Char(',') + Number(form.Height()) +
                QLatin1Char(',');
    } else if (IsDepthKind(kind)) {
        if (const auto* depth = dynamic_cast<const frmStkQt*>(&form)) {
            line += DepthFields(*depth);
        } else {
            // A depth kind that is not a frmStkQt object has no name or tabs to give and gets one
            // empty field.
            line += QLatin1Char(',');
        }
    } else if (kind == QLatin1String("frmSecurityInfo")) {
        if (const auto* details = dynamic_cast<const frmSecurityInfo*>(&form)) {
            line += EscapeField(details->edtSymbol().text().trimmed()) + QLatin1Char(',') +
                    EscapeField(details->lbltxtBoard().text()) + QLatin1Char(',');
        } else {
            // Two empty fields stand in for symbol and board, so the line has as many fields as
            // one with real values.
            line += QStringLiteral(",,");
        }
    } else if (kind == QLatin1String("frmPriceGraph")) {
        // The chart comes back with its instrument, as the instrument details do.
        if (const auto* chart = dynamic_cast<const frmPriceGraph*>(&form)) {
            line += EscapeField(chart->txtSymbol().text().trimmed()) + QLatin1Char(',') +
                    EscapeField(chart->cmbExch().currentText()) + QLatin1Char(',');
        } else {
            line += QStringLiteral(",,");
        }
    } else {
        line += QLatin1Char(',');
    }
    return line;
}

namespace {

// Holds, for as long as the program runs, the extra lines of workspaces 1 to 5. Any other number
// gets a spare list that is emptied at each call, so lines stored under 0 or 6 are gone at the
// next look and callers need no range check.
QStringList& PassedOver(int n) {
    static QStringList lines[5];
    static QStringList none;
    if (n < 1 || n > 5) {
        none.clear();
        return none;
    }
    return lines[n - 1];
}

// The loaded windows in the order their lines are written: the framed workspace windows shown
// as they are stacked, the one at the back first, so that a load, which opens them line by line,
// puts each back in front of those that were behind it (a window made while hidden, long
// before it was first shown, would otherwise come back behind one the dealer opened before
// it). They take the places the framed windows hold in the order of loading; the docked strips
// and the windows of their own keep theirs.
std::vector<forms::FormBase*> SavingOrder() {
    // A worked case: loaded A, strip, B, C, with C at the back, then A, then B in front. The
    // levels are C 0, A 1, B 2; the framed places are 0, 2 and 3; the result is C, strip, A, B.
    std::vector<forms::FormBase*> windows = forms::FormRegistry::LoadedForms();
    std::map<const QMdiSubWindow*, int> level;
    // Without an MDI area no window gets a level, and the loading order is returned unchanged.
    if (const QMdiArea* area = forms::FormRegistry::MdiArea()) {
        int at = 0;
        for (const QMdiSubWindow* frame : area->subWindowList(QMdiArea::StackingOrder)) {
            // Hidden and frameless windows get no level, which is what keeps them at their own
            // places below.
            if (frame->isVisible() && !frame->windowFlags().testFlag(Qt::FramelessWindowHint)) {
                level[frame] = at++;
            }
        }
    }
    std::vector<size_t> places;
    std::vector<forms::FormBase*> framed;
    for (size_t i = 0; i < windows.size(); ++i) {
        if (level.contains(windows[i]->subWindow())) {
            places.push_back(i);
            framed.push_back(windows[i]);
        }
    }
    std::stable_sort(framed.begin(), framed.end(),
                     [&level](const forms::FormBase* a, const forms::FormBase* b) {
                         return level.at(a->subWindow()) < level.at(b->subWindow());
                     });
    // The places were collected in rising order, so the sorted windows fill them from back to
    // front.
    for (size_t i = 0; i < places.size(); ++i) {
        windows[places[i]] = framed[i];
    }
    return windows;
}

}  // namespace

// Replaces the list kept for this workspace, so an empty list forgets the old lines. Lines are
// kept without a line end, as the save adds one.
void KeepPassedOverLines(int n, const QStringList& lines) {
    PassedOver(n) = lines;
}

// Returns true only when the file was written; an error raised before that leaves it false. The
// whole text is built before the file is touched, so trouble with one window cannot leave a
// half-written file.
bool fnSaveWorkSpace(int n) {
    bool saved = false;
    err::Guard(QStringLiteral("frmGenericCodes.fnSaveWorkSpace"), [&] {
        QString text;
        for (const forms::FormBase* form : SavingOrder()) {
            // Loaded but hidden windows are not part of the workspace.
            if (form->Visible()) {
                const QString line = WorkSpaceLine(n, *form);
                // An empty line means a kind that is not saved; writing it would put blank lines
                // in the file.
                if (!line.isEmpty()) {
                    text += line + QStringLiteral("\r\n");
                }
            }
        }
        // These follow the open windows' lines unchanged. The list is not emptied here, so every
        // later save writes them again until KeepPassedOverLines replaces them.
        for (const QString& line : PassedOver(n)) {
            text += line + QStringLiteral("\r\n");
        }
        const QString path = OwnWorkSpaceFilePath(n);
        saved = WriteLatin1(path, text);
        if (saved) {
            files::SaveSucceeded();
        } else {
            Log(QStringLiteral("Workspace %1 could not be written to %2").arg(n).arg(path));
            files::TellSaveFailed(QStringLiteral("Workspace %1").arg(n), path);
        }
    });
    return saved;
}

void fngetLastWorkSpace() {
    err::Guard(QStringLiteral("mdlGenericCodes.fngetLastWorkSpace"), [] {
        int32_t& current = session::WorkSpace().CurrentWorkSpace;
        QFile file(LastWorkSpaceFilePath());
        if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
            // Workspace 1 is the start for a user with no record. A file that opens but holds no
            // valid number leaves the current one as it was.
            current = 1;
            return;
        }
        const QStringList lines = QString::fromLatin1(file.read(kMaxFileBytes)).split(u'\n');
        for (const QString& raw : lines) {
            // Splitting at the line feed leaves the carriage return on each line; trimming takes
            // it off before the number is read.
            const QString line = raw.trimmed();
            if (line.isEmpty()) {
                continue;
            }
            bool ok = false;
            const int value = line.toInt(&ok);
            if (!ok || value < 1 || value > 5) {
                Log(QStringLiteral("WS.txt holds \"%1\", which is no workspace number; it is "
                                   "passed over")
                        .arg(line.left(40)));
                continue;
            }
            // The loop goes on, so the last valid line counts: 2, 7, 4 ends with 4, and the 7 is
            // logged and skipped.
            current = value;
        }
    });
}

void fnSetLastWorkSpace() {
    err::Guard(QStringLiteral("mdlGenericCodes.fnSetLastWorkSpace"), [] {
        const QString path = OwnLastWorkSpaceFilePath();
        const int current = session::WorkSpace().CurrentWorkSpace;
        if (current < 1 || current > 5) {
            // With no valid workspace in use, the user's own record is removed and no windows are
            // saved.
            QFile::remove(path);
            return;
        }
        // The number is recorded below whether or not this save succeeds; fnSaveWorkSpace logs and
        // tells its own failure.
        fnSaveWorkSpace(current);
        if (!WriteLatin1(path, Number(current) + QStringLiteral("\r\n"))) {
            Log(QStringLiteral("The last workspace could not be recorded in ") + path);
        }
    });
}

int16_t CheckWSMWCount(int n) {
    int16_t count = 0;
    err::Guard(QStringLiteral("mdlGenericCodes.CheckWSMWCount-%1").arg(n), [&] {
        const std::optional<QStringList> lines = ReadWorkSpaceLines(n);
        if (!lines) {
            return;
        }
        for (const QString& line : *lines) {
            // The tests look at the whole line, caption included, and heed case: "2, frmMW, 10,
            // 20,DEFAULT,,300,200," is not counted, while the same line with the caption Watch is.
            if (line.contains(QLatin1String("frmMW"), Qt::CaseSensitive) &&
                !line.contains(QLatin1String("frmMwBoardTemplate")) &&
                !line.contains(QLatin1String("DEFAULT"), Qt::CaseSensitive)) {
                ++count;
            }
        }
    });
    return count;
}

// Goes through all five saved workspaces, not just the current one, to count their watches and
// grey the menu items of board watches they hold. It adds to the watch count and does not set it,
// so a second run would add the same lines again.
void CheckWorkSpaceWatchState() {
    err::Guard(QStringLiteral("mdlGenericCodes.CheckWorkSpaceWatchState"), [] {
        // May be null; the watches are still counted then, and only the menu items are left alone.
        modules::MainWindowCalls* main = modules::BuiltMainWindow();
        for (int n = 1; n <= 5; ++n) {
            const std::optional<QStringList> lines = ReadWorkSpaceLines(n);
            if (!lines) {
                continue;
            }
            for (const QString& line : *lines) {
                if (line.contains(QLatin1String("frmMW")) &&
                    !line.contains(QLatin1String("frmMwBoardTemplate"))) {
                    if (!line.contains(QLatin1String("DEFAULT"))) {
                        frmMW::AdjustOpenWatchCount(1);
                    }
                    continue;
                }
                if (!line.contains(QLatin1String("frmMwBoardTemplate"))) {
                    continue;
                }
                const QStringList fields = SplitWorkSpaceLine(line);
                // The name may also stand in a caption, so the kind field decides. Field 4, the
                // caption, tells which board it is and must exist before it is read.
                if (fields.size() < 5 || fields[1] != QLatin1String("frmMwBoardTemplate")) {
                    continue;
                }
                const int16_t board = BoardSlot(fields[4]);
                // A negative slot means that the caption names none of the boards; it must not
                // reach the table as an index.
                if (board >= 0 && main != nullptr) {
                    if (QAction* item = main->Action(QLatin1String(kBoardItems[board]))) {
                        item->setEnabled(false);
                    }
                }
            }
        }
    });
}

// Looks for the text anywhere in the saved lines, captions included and with case respected, and
// stops at the first hit. An empty text is found in any line, and a missing file gives false.
bool CheckWorkSpaceOrdBookStatus(int n, const QString& text) {
    bool found = false;
    err::Guard(QStringLiteral("mdlGenericCodes.CheckWorkSpaceOrdBookStatus"), [&] {
        const std::optional<QStringList> lines = ReadWorkSpaceLines(n);
        if (!lines) {
            return;
        }
        for (const QString& line : *lines) {
            if (line.contains(text, Qt::CaseSensitive)) {
                found = true;
                return;
            }
        }
    });
    return found;
}

// The board watches' menu items a workspace greys, by the menu table's names.
void DeclareBoardMenuNames() {
    // Built from the same table the greying uses, so an item added there is declared here without
    // a further change.
    QStringList items;
    for (const char* item : kBoardItems) {
        items << QLatin1String(item);
    }
    modules::DeclareNames(modules::MemberKind::Control, QStringLiteral("workspace.BoardItems"),
                          QStringLiteral("frmMainRix"), items);
}

}  // namespace workspace
