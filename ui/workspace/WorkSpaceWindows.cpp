/*
 * Brings saved workspaces back to the screen and switches between them. The entry points read the
 * file of workspace n and choose by field 1, the window kind: fnLoadWorkSpace opens windows,
 * fnShowWSForms shows them again after fnHideWSForms, and fnSetFormPosition moves them to fields 2
 * (top) and 3 (left), scaled to this screen. A watch gets its place through
 * session::PendingWatchPlacement, which is filled before its list is opened. Lines refused for the
 * user's segments are handed to KeepPassedOverLines. RepositionForms works without the file and
 * fits open windows to the main window's current area.
 */
#include "workspace/WorkSpaceWindows.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>

#include <cmath>
#include <map>
#include <vector>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/WindowCalls.h"
#include "core/forms/WorkspaceActivation.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "depth/frmMWStkQt.h"
#include "depth/frmStkQt.h"
#include "entry/frmQOrderEntry.h"
#include "market/frmPriceGraph.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/AccountCalls.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/ByNameTables.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WebCalls.h"
#include "shell/modules/WindowFacts.h"
#include "shell/modules/mdlMainPrint.h"
#include "shell/modules/mdlMainRoutines.h"
#include "watch/BoardPanel.h"
#include "watch/frmMW.h"
#include "watch/frmMwBoardTemplate.h"
#include "watch/frmMwNavigatiion.h"
#include "watch/xBoarder.h"
#include "web/ChildWindows.h"
#include "widgets/print/PrintPreview.h"
#include "workspace/Themes.h"
#include "workspace/WorkSpaceFiles.h"

namespace workspace {
namespace {

namespace M = mdlMainGenericCode;

// May be null, so its users test it first; the other calls here go through modules::MainWindow(),
// which gives a reference.
modules::MainWindowCalls* Main() {
    return modules::BuiltMainWindow();
}

void CheckMessageCentre(bool checked) {
    if (modules::MainWindowCalls* main = Main()) {
        if (QAction* item = main->MessageCenterItem()) {
            item->setChecked(checked);
        }
    }
}

// Values that are not finite or reach 2e9 become 0, which keeps the conversion inside int32_t
// whatever number a file holds. Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t Rounded(double value) {
    return std::isfinite(value) && std::abs(value) < 2e9 ? static_cast<int32_t>(std::lround(value))
                                                         : 0;
}

// Slots can be empty, so the filled ones are gathered into a list of their own; callers then show,
// move or raise windows without walking the slots themselves.
std::vector<frmStkQt*> DepthWindows() {
    std::vector<frmStkQt*> windows;
    for (int slot = 0; slot < frmStkQt::kMaxWindows; ++slot) {
        if (frmStkQt* w = frmStkQt::Window(slot)) {
            windows.push_back(w);
        }
    }
    return windows;
}

std::vector<forms::FormBase*> WatchWindows() {
    std::vector<forms::FormBase*> windows;
    for (forms::FormBase* form : forms::FormRegistry::LoadedForms()) {
        if (form->name() == QLatin1String("frmMW")) {
            windows.push_back(form);
        }
    }
    return windows;
}

// The one window of a single-instance kind, when it is loaded.
forms::FormBase* LoadedWindow(const QString& kind) {
    forms::FormBase* form = forms::FormRegistry::FindByName(kind);
    // A form found by name counts only between its load and its unload; null tells the callers
    // that there is no window to move or raise.
    return form != nullptr && form->isLoaded() && !form->isUnloaded() ? form : nullptr;
}

// Lines of the workspace, split, with short lines passed over (one log line each).
std::vector<QStringList> LinesOf(int n, const char* reader, bool ownNumberOnly,
                                 QStringList* raw = nullptr) {
    std::vector<QStringList> result;
    const std::optional<QStringList> lines = ReadWorkSpaceLines(n);
    if (!lines) {
        return result;
    }
    // Counts every line of the file, also those skipped below, so that the number in the log is
    // the line's place in the file.
    int number = 0;
    for (const QString& line : *lines) {
        ++number;
        const QStringList fields = SplitWorkSpaceLine(line);
        // Tested before the length, so that a line of another workspace, or an empty one (number
        // 0), is skipped without a log line.
        if (ownNumberOnly && LineWorkSpace(fields) != n) {
            continue;
        }
        const QString kind = fields.value(1);
        if (fields.size() < 2 || fields.size() < FieldsNeeded(kind)) {
            Log(QStringLiteral("%1: line %2 of workspace %3 has too few fields and is passed over")
                    .arg(QLatin1String(reader))
                    .arg(number)
                    .arg(n));
            continue;
        }
        result.push_back(fields);
        // Pushed together with the fields, so that raw[i] is the unsplit text of result[i];
        // fnLoadWorkSpace relies on the matching index when it keeps a refused line.
        if (raw != nullptr) {
            raw->push_back(line);
        }
    }
    return result;
}

// A window the user's segments refuse from the menus is not brought back: a board watch without
// the Vey market, a depth window of an exchange the user's segments do not offer. A dealer's
// workspace may be read by another dealer (the installation's files before he has his own), and
// a user's segments change between sessions.
bool RefusedBySegments(int n, const QStringList& f) {
    const QString kind = f.value(1).trimmed();
    QString why;
    if (kind == QLatin1String("frmMwBoardTemplate") && !board::BoardsInSegments()) {
        why = QStringLiteral("the boards' market is not among the user's segments");
    } else if (IsDepthKind(kind)) {
        QString exchange;
        QString symbol;
        // Only a caption that names an exchange can be refused. One that cannot be parsed, or
        // whose exchange is blank, passes here and is left to the loader.
        if (ParseDepthCaption(f.value(4), session::Session().Edition, exchange, symbol) &&
            !exchange.trimmed().isEmpty() && !mdlGenericCodes::ExchangeOffered(exchange)) {
            why = exchange.trimmed() + QStringLiteral(" is not among the user's segments");
        }
    }
    if (why.isEmpty()) {
        return false;
    }
    // The three texts go into one arg call, which fills their places in a single pass; filled one
    // after another, a "%4" inside a caption would be taken for a place marker.
    Log(QStringLiteral("Workspace %1: %2 \"%3\" is not brought back: %4")
            .arg(n)
            .arg(kind, f.value(4).left(80), why));
    return true;
}

void RunMenuCommand(const QString& command, const QString& kind) {
    if (!modules::MainWindow().RunCommand(command)) {
        Log(QStringLiteral("Workspace window %1: the command %2 is not there").arg(kind, command));
    }
}

// Shown where the quick order entry always sits: just above the message centre.
void ShowQuickOrderEntry() {
    modules::LoadedWindow<frmQOrderEntry>().Show();
    modules::MainWindow().PlaceQuickOrderEntry(false);
}

void ShowMessageCentre() {
    forms::FormRegistry::Get<frmMessageWindow>().Show();
    CheckMessageCentre(true);
}

// The watch height below which a restored watch would show no more than its caption bar.
int32_t MinimumWatchHeight() {
    // Four times the caption bar plus one pixel, in twips: with a bar of 23 pixels and 15 twips to
    // the pixel this is 15 * 4 * 24 = 1440.
    const int caption = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return Rounded(forms::Twips::perPixel() * 4 * (caption + 1));
}

// How much wider and higher this workspace is than the one a file was written in: saved places
// and sizes are multiplied by it, so that a window comes back laid out for the screen it opens
// on. 1 and 1 when the file does not tell.
struct Ratio {
    // x scales left and width, y scales top and height.
    double x = 1, y = 1;
};

void LoadWatchLine(const QStringList& f, const Ratio& r) {
    // A reference to session state, not a copy: the place has to be written here before
    // myWorkSpace opens the list at the end. In the line, top (field 2) stands before left (field
    // 3).
    session::WindowPlacement& p = session::PendingWatchPlacement();
    p.Left = Rounded(FieldNumber(f, 3) * r.x);
    p.Top = Rounded(FieldNumber(f, 2) * r.y);
    // A line may end after its caption. Width and height then keep what the pending placement
    // already held, and only the minimum height is enforced.
    if (f.size() > 6) {
        p.Width = Rounded(FieldNumber(f, 6) * r.x);
    }
    if (f.size() > 7) {
        p.Height = Rounded(FieldNumber(f, 7) * r.y);
    }
    p.Height = std::max(p.Height, MinimumWatchHeight());
    QString list;
    QString theme;
    ParseWatchCaption(f[4], list, theme);
    // A workspace that names an open list again only gets a journal line for it: a box for
    // each repeat would stack one over another at log-on.
    const auto bare = [](QString name) {
        return name.remove(QStringLiteral("(DEFAULT)"), Qt::CaseInsensitive).trimmed().toUpper();
    };
    const QString wanted = bare(list);
    for (const QString& open : frmMW::OpenWatchNames()) {
        if (bare(frmMW::ListNameOf(open)) == wanted) {
            Log(QStringLiteral("Workspace line for watch list %1 passed over: the list is "
                               "already open")
                    .arg(list));
            return;
        }
    }
    // Loaded as its own opening loads it: its list of watch names is what Save As and the
    // watch-list menu read.
    frmMwNavigatiion& navigation = forms::FormRegistry::Get<frmMwNavigatiion>();
    navigation.ensureLoaded();
    navigation.myWorkSpace(list, theme);
}

void RestoreTabs(frmStkQt& depth, const QStringList& f) {
    QTabBar& tabs = depth.tabStkQt();
    // Adding the first tab to an empty bar changes its current tab; with signals blocked, no
    // handler runs on a half-restored bar. The blocker lifts on return, before the caller selects
    // tab 0.
    const QSignalBlocker block(&tabs);
    const auto split = [](const QString& field, QString& caption, QString& tag) {
        // Cuts at the first bar only, so "AB|X|1" gives caption "AB" and tag "X|1". Without a bar
        // the two outputs are left untouched.
        const qsizetype bar = field.indexOf(u'|');
        if (bar < 0) {
            return false;
        }
        caption = field.left(bar);
        tag = field.mid(bar + 1);
        return true;
    };
    QString caption;
    QString tag;
    if (split(f[7], caption, tag)) {
        // The window was opened with a tab for its instrument, so tab 0 is overwritten and a tab
        // is added only to an empty bar; otherwise the first instrument would stand there twice.
        if (tabs.count() == 0) {
            tabs.addTab(caption);
        }
        tabs.setTabText(0, caption);
        tabs.setTabData(0, tag);
    } else {
        Log(QStringLiteral("Workspace depth tab \"%1\" has no \"|\"; passed over").arg(f[7]));
    }
    // The last field is not read as a tab, since it is the one that can carry the splitter's end
    // marker. Of 11 fields, f[8] and f[9] become tabs and f[10] does not. The tab limit ends the
    // loop as well.
    for (qsizetype i = 8; i < f.size() - 1 && tabs.count() < frmStkQt::kMaxTabs; ++i) {
        if (f[i].isEmpty()) {
            continue;
        }
        if (!split(f[i], caption, tag)) {
            Log(QStringLiteral("Workspace depth tab \"%1\" has no \"|\"; passed over").arg(f[i]));
            continue;
        }
        const int added = tabs.addTab(caption);
        tabs.setTabData(added, tag);
    }
}

void LoadDepthLine(const QStringList& f, bool& limitNotice) {
    // A window already open under the saved key only gets its theme and is shown; its present tabs
    // stay and no further slot is used.
    for (frmStkQt* depth : DepthWindows()) {
        if (depth->DepthName() == f[5]) {
            depth->setCurrThemeName(f[6]);
            depth->Show();
            return;
        }
    }
    // The open windows are counted before a new one is made. limitNotice belongs to the whole
    // load, so ten lines beyond the limit bring one box, not ten.
    if (frmStkQt::DepthWindowCount() >= frmStkQt::kMaxWindows) {
        if (limitNotice) {
            prompt::MsgBox(QStringLiteral("Maximum Depths Opened. Please close anyone and try "
                                          "again."),
                           prompt::vbExclamation, QStringLiteral("Pelk Desktop Workstation"));
            limitNotice = false;
        }
        return;
    }
    // A caption that ends without its instrument (a name the master does not know) leaves the
    // symbol of the first tab.
    QString firstTab = f[7].section(u'|', 0, 0);
    LoadMD(f[4], f[5], f[6], firstTab.replace(QStringLiteral("&&"), QStringLiteral("&")),
           IsSplitDepthKind(f[1]));
    // A caption without its symbol opened the window under the first tab's symbol but for the
    // instrument that was shown: that window is pointed at the first tab's own.
    QString exchange;
    QString symbol;
    const bool unnamed = ParseDepthCaption(f[4], session::Session().Edition, exchange, symbol) &&
                         symbol.trimmed().isEmpty();
    for (frmStkQt* depth : DepthWindows()) {
        // The first tab selected, and its instrument shown: the window was opened for the
        // instrument that was shown when the workspace was saved.
        bool restored = false;
        // Only the window with the saved key gets the line's tabs, and only if the caption has a
        // hyphen and so can name an instrument. Tabs are restored before SelectTab, which then
        // finds the saved first tab at index 0.
        if (f[4].contains(u'-') && depth->DepthName() == f[5]) {
            RestoreTabs(*depth, f);
            restored = true;
        }
        depth->SelectTab(0, restored && unnamed);
    }
}

void LoadMessageWindowLine(const QStringList& f) {
    messagecentre::CentreState& s = messagecentre::State();
    // Stored before Get and SizeMe, so that the saved place is there when the window is made and
    // sized. These values are not multiplied by the screen ratio.
    s.SavedMsgLeft = Rounded(FieldNumber(f, 3));
    s.SavedMsgTop = Rounded(FieldNumber(f, 2));
    if (f.size() > 6) {
        s.SavedMsgWidth = Rounded(FieldNumber(f, 6));
    }
    if (f.size() > 7) {
        s.SavedMsgHeight = Rounded(FieldNumber(f, 7));
    }
    frmMessageWindow& window = forms::FormRegistry::Get<frmMessageWindow>();
    window.SizeMe();
    // The saved place and size are those of the screen the file was written on: the compact
    // strip docks again across this workspace, at its foot, as high as this screen makes it.
    const QWidget* main = modules::MainWindow().Widget();
    // An enlarged window keeps its layout, and nothing is laid out while the main window is
    // minimized. Without a main widget the strip is still docked.
    if (!window.IsEnlarged && (main == nullptr || !main->isMinimized())) {
        window.Move(0, window.Top());
        window.NormalLayout();
    }
    ShowMessageCentre();
}

// The saved place is within the area windows are shown in.
struct Extent {
    double width = 0, height = 0;
    // Tests the top left corner only, edges included; a window that begins inside may reach beyond
    // the right or lower edge.
    bool contains(double top, double left) const {
        return top >= 0 && left >= 0 && top <= height && left <= width;
    }
};

// In twips, like the saved places. Before there is an MDI area the primary screen stands in for
// it; with neither, the extent stays 0 by 0 and SavedScreenRatio answers 1 and 1.
Extent ScreenExtent() {
    Extent e;
    const double tw = forms::Twips::perPixel();
    if (QMdiArea* area = forms::FormRegistry::MdiArea()) {
        e.width = area->viewport()->width() * tw;
        e.height = area->viewport()->height() * tw;
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        e.width = screen->geometry().width() * tw;
        e.height = screen->geometry().height() * tw;
    }
    return e;
}

// The message window's line tells the workspace's size when the file was written: the strip
// spans the workspace and ends at its foot, or fills it when enlarged. A ratio within a few
// hundredths of 1 is rounding, not another screen.
Ratio SavedScreenRatio(const std::vector<QStringList>& lines) {
    Ratio r;
    const Extent now = ScreenExtent();
    for (const QStringList& f : lines) {
        if (f.value(1).trimmed() != QLatin1String("frmMessageWindow") || f.size() <= 7) {
            continue;
        }
        const double width = FieldNumber(f, 6);
        // The strip's top plus its height is the foot of the old workspace: top 9000 and height
        // 3000 give 12000, and with 18000 now, y becomes 1.5.
        const double height = FieldNumber(f, 2) + FieldNumber(f, 7);
        // A size that is not positive on either side cannot be divided, so the places are taken as
        // saved.
        if (width <= 0 || height <= 0 || now.width <= 0 || now.height <= 0) {
            return r;
        }
        const auto ratio = [](double to, double from) {
            const double value = to / from;
            // 1.02 counts as 1, which keeps windows from creeping a little with each load and
            // save; 1.05 is used as it is.
            return std::abs(value - 1) < 0.03 ? 1.0 : value;
        };
        r.x = ratio(now.width, width);
        r.y = ratio(now.height, height);
        return r;
    }
    return r;
}

// Reads the file anew for fnSetFormPosition, which has no filtered lines at hand, and takes only
// the lines numbered n. Short lines are not logged here, as the caller reports them.
Ratio SavedScreenRatio(int n) {
    std::vector<QStringList> split;
    if (const std::optional<QStringList> lines = ReadWorkSpaceLines(n)) {
        for (const QString& line : *lines) {
            const QStringList f = SplitWorkSpaceLine(line);
            if (LineWorkSpace(f) == n) {
                split.push_back(f);
            }
        }
    }
    return SavedScreenRatio(split);
}

// A window without a container counts as not normal, so it is not moved where normal state is
// required.
bool NormalState(const forms::FormBase& form) {
    const QWidget* box = form.container();
    return box != nullptr && !box->isMinimized() && !box->isMaximized();
}

// Takes top before left, the order of the file's fields, while Move takes left first; swapping
// them at a call would compile without a word.
void MoveTo(forms::FormBase& form, double top, double left) {
    form.Move(Rounded(left), Rounded(top));
}

}  // namespace

// Empty for a kind without a command, which the loader uses to go on to its next test.
QString LoadCommand(const QString& kind) {
    return modules::WorkspaceLoadCommand(kind);
}

QString ShowCommand(const QString& kind) {
    return modules::WorkspaceShowCommand(kind);
}

namespace {

// The chart opens as its menu item opens it, then draws the instrument the line names.
void LoadChartLine(const QStringList& f) {
    RunMenuCommand(LoadCommand(QStringLiteral("frmPriceGraph")), QStringLiteral("frmPriceGraph"));
    frmPriceGraph& chart = modules::LoadedWindow<frmPriceGraph>();
    const QString symbol = f.value(5).trimmed();
    // Without a symbol the chart stays as its command opened it. Otherwise the exchange is chosen
    // and the symbol entered before cmdGo_Click; an exchange the box does not list leaves the
    // present choice.
    if (symbol.isEmpty()) {
        return;
    }
    if (const QString exchange = f.value(6).trimmed(); !exchange.isEmpty()) {
        const int index = chart.cmbExch().findText(exchange);
        if (index >= 0) {
            chart.cmbExch().setCurrentIndex(index);
        }
    }
    chart.txtSymbol().setText(symbol);
    chart.cmdGo_Click();
}

}  // namespace

// Takes exchange and symbol from the caption and leaves the opening to OpenWSMktDepth. With the
// caption "D-X/N-" the symbol is empty and the first tab's name takes its place, so the line still
// opens a window.
void LoadMD(const QString& caption, const QString& instrumentKey, const QString& theme,
            const QString& fallbackSymbol, bool split) {
    err::Guard(
        QStringLiteral("mdlGenericCodes.LoadMD()-") + caption + QStringLiteral(" - ") +
            instrumentKey,
        [&] {
            QString exchange;
            QString symbol;
            if (!ParseDepthCaption(caption, session::Session().Edition, exchange, symbol)) {
                Log(QStringLiteral("mdlGenericCodes.LoadMD()-") + caption + QStringLiteral(" - ") +
                    instrumentKey + QStringLiteral(": the caption names no instrument"));
                return;
            }
            if (symbol.isEmpty()) {
                symbol = fallbackSymbol;
            }
            OpenWSMktDepth(caption, symbol, exchange, QString(), instrumentKey, theme, split);
        });
}

void OpenWSMktDepth(const QString& caption, const QString& symbol, const QString& exchange,
                    const QString& series, const QString& instrumentKey, const QString& theme,
                    bool split) {
    err::GuardSilent(QStringLiteral("mdlGenericCodes.OpenWSMktDepth"), [&] {
        QString symbolText = symbol;
        // A series becomes part of the symbol text: "AB" with series "S" is compared and opened as
        // "AB (S)".
        if (!series.isEmpty()) {
            symbolText += QStringLiteral(" (") + series + QLatin1Char(')');
        }
        // An open window of the same instrument: its exchange between "[" and "/" and its
        // symbol after the caption's last "-", as the watch's own depth opener finds it.
        for (frmStkQt* depth : DepthWindows()) {
            const QString shown = depth->Caption();
            // For "Depth [X/N]-AB" the bracket is at 6 and the slash at 8, which gives the
            // exchange "X" and the symbol "AB". Without both marks the exchange is empty, and the
            // whole caption has to match instead.
            const qsizetype open = shown.indexOf(u'[');
            const qsizetype slash = shown.indexOf(u'/', open + 1);
            const QString shownExchange = open >= 0 && slash > open
                                              ? shown.mid(open + 1, slash - open - 1).trimmed()
                                              : QString();
            const QString shownSymbol = shown.mid(shown.lastIndexOf(u'-') + 1).trimmed();
            if (shown.trimmed() == caption.trimmed() ||
                (shownExchange == exchange.trimmed() && shownSymbol == symbolText.trimmed())) {
                // The open window is brought forward and nothing else about it changes, not even
                // its theme; the return keeps a second window for the instrument from opening.
                depth->Show();
                depth->raiseStep();
                return;
            }
        }
        const QString product = mdlMain::GetInstrumentTypeFromSymbol(symbolText, series);
        QString board;
        // The split flag only chooses which class opens the window; both answer with a frmStkQt
        // pointer, which may be null, so the theme is set after a test.
        frmStkQt* opened = split ? frmMWStkQt::GETSYMBOLCODE(symbolText, instrumentKey, exchange,
                                                             series, product, board)
                                 : frmStkQt::GETSYMBOLCODE(symbolText, instrumentKey, 0, exchange,
                                                           series, product, board);
        if (opened != nullptr) {
            opened->setCurrThemeName(theme);
        }
    });
}

namespace {

// The windows of a workspace brought back stand in the order of its lines, the first at the
// back, whatever order their own showing and activation left; shown again, its watches go
// behind the others. The window in front then has the keyboard.
void StackAsSaved(const std::vector<QStringList>& lines, bool watchesBehind) {
    std::vector<QWidget*> watches;
    const auto bringForward = [](forms::FormBase* form) {
        // A hidden window, or one without a frame in the MDI area, is passed over, so stacking
        // shows nothing that was not visible before.
        if (form != nullptr && form->Visible() && form->subWindow() != nullptr) {
            form->subWindow()->raise();
        }
    };
    // Each raise puts a window above all earlier ones, so lines A, B, C end with C in front.
    for (const QStringList& f : lines) {
        const QString kind = f.value(1).trimmed();
        const QString caption = f.value(4).trimmed();
        if (IsDepthKind(kind)) {
            for (frmStkQt* depth : DepthWindows()) {
                if (depth->Caption().trimmed() == caption) {
                    bringForward(depth);
                }
            }
        } else if (kind == QLatin1String("frmMW")) {
            for (forms::FormBase* watch : WatchWindows()) {
                if (watch->Caption().trimmed() == caption) {
                    bringForward(watch);
                    if (watch->subWindow() != nullptr) {
                        watches.push_back(watch->subWindow());
                    }
                }
            }
        } else if (kind == QLatin1String("frmMwBoardTemplate")) {
            const int16_t board = BoardSlot(f.value(4));
            bringForward(board >= 0 ? xBoarder::BoardWindow(board) : nullptr);
        } else if (!kind.isEmpty()) {
            bringForward(LoadedWindow(kind));
        }
    }
    if (watchesBehind) {
        // Walked from the last to the first, since each lower() goes beneath the one before: with
        // watches W1 and W2, W2 is lowered first and W1 ends at the very back, which keeps the
        // file's order among them.
        for (auto at = watches.rbegin(); at != watches.rend(); ++at) {
            (*at)->lower();
        }
    }
    // Has to follow the stacking, because the front window is known only when the raising and
    // lowering is done.
    forms::ActivateWorkspaceFront();
}

}  // namespace

void fnLoadWorkSpace(int n) {
    session::WorkSpaceState& ws = session::WorkSpace();
    // Set before the first line is read, so that whatever opens during the load already finds n as
    // the current workspace.
    ws.CurrentWorkSpace = n;
    // The flags cover workspaces 1 to 5 at indexes 0 to 4; any other number must not reach the
    // array.
    if (n >= 1 && n <= 5) {
        ws.WorkSpaceLoaded[n - 1] = true;
    }
    ws.SessionWindows = true;
    bool limitNotice = true;
    QStringList passedOver;
    const bool done = err::Guard(QStringLiteral("mdlGenericCodes.fnLoadWorkSpace"), [&] {
        QStringList raw;
        const std::vector<QStringList> lines = LinesOf(n, "fnLoadWorkSpace", true, &raw);
        // Worked out before the first window opens: the message window's line may stand anywhere
        // in the file, yet the watches ahead of it need the ratio too.
        const Ratio ratio = SavedScreenRatio(lines);
        for (size_t i = 0; i < lines.size(); ++i) {
            const QStringList& f = lines[i];
            const QString& kind = f[1];
            if (RefusedBySegments(n, f)) {
                // Not this user's to show, but still the workspace's: saved back as it stood.
                passedOver << raw.value(static_cast<qsizetype>(i));
                continue;
            }
            if (kind == QLatin1String("frmMW")) {
                LoadWatchLine(f, ratio);
            } else if (IsDepthKind(kind)) {
                LoadDepthLine(f, limitNotice);
            } else if (kind == QLatin1String("frmSecurityInfo")) {
                M::LoadInstmntStat(f[5], f[6]);
            } else if (kind == QLatin1String("frmQOrderEntry")) {
                ShowQuickOrderEntry();
            } else if (kind == QLatin1String("frmPriceGraph")) {
                LoadChartLine(f);
            } else if (const QString command = LoadCommand(kind); !command.isEmpty()) {
                RunMenuCommand(command, kind);
            } else if (kind == QLatin1String("frmMessageWindow")) {
                LoadMessageWindowLine(f);
            } else if (kind == QLatin1String("frmMwBoardTemplate")) {
                const int16_t board = BoardSlot(f[4]);
                if (board >= 0) {
                    xBoarder::ShowBoardWatch(board);
                }
            } else if (kind != QLatin1String("FrmInvestorDetail") &&
                       kind != QLatin1String("frmInvestorBrowser")) {
                Log(QStringLiteral("fnLoadWorkSpace: workspace %1 names the unknown window "
                                   "kind \"%2\"; passed over")
                        .arg(n)
                        .arg(kind.left(60)));
            }
        }
    });
    // Runs after a failed load too, and with an empty list when nothing was refused, so that lines
    // kept by an earlier load of n do not linger.
    KeepPassedOverLines(n, passedOver);
    if (!done) {
        // A load that broke off must not leave the program marked as switching; after a complete
        // load the flag is left as it is.
        ws.WorkSpaceSwitching = false;
    }
}

void fnHideWSForms() {
    err::Guard(QStringLiteral("mdlGenericCodes.fnHideWSForms"), [] {
        // Windows that belong to the program rather than to one workspace, such as the clock and
        // the tickers, stay on screen through a switch. The watch and depth kinds are listed too
        // but are caught by the branches above the test.
        static const QStringList kKept = {
            "frmMainRix", "frmMW",       "frmStkQt",         "frmSensex",         "frmClock",
            "frmTicker",  "frmMktPhase", "frmRollingTicker", "frmCustomiseTicker"};
        std::vector<forms::FormBase*> close;
        bool watchesDone = false;
        bool depthsDone = false;
        for (forms::FormBase* form : forms::FormRegistry::LoadedForms()) {
            const QString name = form->name();
            if (name.compare(QLatin1String("frmCompanyDetailsWeb"), Qt::CaseInsensitive) == 0) {
                // Collected and unloaded after the loop, so that no form goes away while the
                // loaded forms are being walked.
                close.push_back(form);
            } else if (name == QLatin1String("frmMW")) {
                // The first watch met hides all of them, and the flag spares the walk for every
                // further one; the depth windows below are treated alike.
                if (!watchesDone) {
                    for (forms::FormBase* w : WatchWindows()) {
                        w->Hide();
                    }
                    watchesDone = true;
                }
            } else if (IsDepthKind(name)) {
                if (!depthsDone) {
                    for (frmStkQt* d : DepthWindows()) {
                        d->Hide();
                    }
                    depthsDone = true;
                }
            } else if (!kKept.contains(name) && form->Visible()) {
                form->Hide();
            }
        }
        for (forms::FormBase* form : close) {
            form->unloadForm();
        }
        // The message window is not among the kept names, so it has just been hidden and its menu
        // item has to agree.
        CheckMessageCentre(false);
        print::CloseAllPreviews();
        mdlMain::RememberedPreview() = 0;
    });
}

void fnShowWSForms(int n) {
    // Declared outside the guarded block because the stacking at the end needs the same lines.
    std::vector<QStringList> shown;
    const bool done = err::Guard(QStringLiteral("mdlGenericCodes.fnShowWSForms"), [&] {
        shown = LinesOf(n, "fnShowWSForms", true);
        for (const QStringList& f : shown) {
            const QString kind = f[1].trimmed();
            // The segments are asked again, since a window refused on loading must not be opened
            // by the switch either.
            if (RefusedBySegments(n, f)) {
                continue;
            }
            if (IsDepthKind(kind)) {
                // The theme is asked for by workspace and instrument key, not taken from the
                // line's field 6 as on loading.
                const QString theme = GetWorkSpaceTheme(QString::number(n), f[5]);
                for (frmStkQt* depth : DepthWindows()) {
                    // Caption and key must both match. Depth windows and watches are only shown
                    // again here: one that was closed in the meantime is not reopened from its
                    // line.
                    if (depth->Caption().trimmed() == f[4] && depth->DepthName() == f[5]) {
                        depth->setCurrThemeName(theme);
                        depth->Show();
                    }
                }
            } else if (kind == QLatin1String("frmMW")) {
                for (forms::FormBase* watch : WatchWindows()) {
                    if (watch->Caption().trimmed() == f[4]) {
                        watch->Show();
                        if (QWidget* box = watch->container()) {
                            box->lower();
                        }
                    }
                }
            } else if (kind == QLatin1String("frmInvestorBrowser")) {
                LoadBrowser(f[4]);
            } else if (kind == QLatin1String("frmQOrderEntry")) {
                ShowQuickOrderEntry();
            } else if (kind == QLatin1String("frmMessageWindow")) {
                ShowMessageCentre();
            } else if (kind == QLatin1String("frmMwBoardTemplate")) {
                const int16_t board = BoardSlot(f[4]);
                if (board < 0) {
                    continue;
                }
                forms::FormBase* window = xBoarder::BoardWindow(board);
                // A board that is still loaded is simply shown and keeps its state; otherwise it
                // is opened as on loading.
                if (window != nullptr && window->isLoaded()) {
                    window->Show();
                } else {
                    xBoarder::ShowBoardWatch(board);
                }
            } else if (const QString command = ShowCommand(kind); !command.isEmpty()) {
                // The command runs only when no such window is loaded, so that a window kept
                // through the switch is raised and not opened anew.
                if (forms::FormBase* window = LoadedWindow(kind)) {
                    window->raiseStep();
                } else {
                    RunMenuCommand(command, kind);
                }
            }
        }
    });
    // After a failure the lines may be incomplete, so the flag is cleared and the windows are left
    // as they stand, without stacking.
    if (!done) {
        session::WorkSpace().WorkSpaceSwitching = false;
        return;
    }
    // A watch shown again goes under the others: the keyboard goes to the window in front.
    StackAsSaved(shown, true);
}

void fnSetFormPosition(int n) {
    err::Guard(QStringLiteral("mdlGenericCodes.fnSetFormPosition"), [&] {
        const std::optional<QStringList> lines = ReadWorkSpaceLines(n);
        if (!lines) {
            return;
        }
        const Ratio ratio = SavedScreenRatio(n);
        int number = 0;
        std::vector<QStringList> placed;
        for (const QString& line : *lines) {
            ++number;
            // An empty line ends the placing, whereas LinesOf skips one and reads on.
            if (line.isEmpty()) {
                break;
            }
            const QStringList f = SplitWorkSpaceLine(line);
            // Kept before the length test, so that a line too short to place a window still counts
            // in the stacking, which reads its fields through value().
            placed.push_back(f);
            const QString kind = f.value(1);
            const bool needsCaption =
                IsDepthKind(kind) || kind == QLatin1String("frmMwBoardTemplate");
            // Five fields where the caption f[4] picks the window, four where top and left in f[2]
            // and f[3] are enough.
            if (f.size() < (needsCaption ? 5 : 4)) {
                Log(QStringLiteral("fnSetFormPosition: line %1 of workspace %2 has too few "
                                   "fields and is passed over")
                        .arg(number)
                        .arg(n));
                continue;
            }
            const Extent screen = ScreenExtent();
            // Scaled first and tested after: a saved top of 8000 at a ratio of 0.5 is judged as
            // 4000, the place the window would really get.
            const double top = FieldNumber(f, 2) * ratio.y;
            const double left = FieldNumber(f, 3) * ratio.x;
            const bool onScreen = screen.contains(top, left);
            if (IsDepthKind(kind)) {
                for (frmStkQt* depth : DepthWindows()) {
                    // Every open depth window with the saved caption is moved; the instrument key
                    // is not compared here.
                    if (onScreen && depth->Caption().trimmed() == f[4]) {
                        MoveTo(*depth, top, left);
                    }
                }
            } else if (const modules::Placement place = modules::WorkspacePlacement(kind);
                       place != modules::Placement::None) {
                forms::FormBase* window = LoadedWindow(kind);
                // A window of a NormalOnly kind stays put while it is minimized or maximized; the
                // other kinds are moved in any state.
                if (window != nullptr && onScreen &&
                    (place != modules::Placement::NormalOnly || NormalState(*window))) {
                    MoveTo(*window, top, left);
                }
            } else if (kind == QLatin1String("frmMwBoardTemplate")) {
                const int16_t board = BoardSlot(f[4]);
                if (forms::FormBase* window = board >= 0 ? xBoarder::BoardWindow(board) : nullptr;
                    window != nullptr && onScreen) {
                    MoveTo(*window, top, left);
                }
            } else if (kind == QLatin1String("frmIndex")) {
                if (forms::FormBase* index = LoadedWindow(kind)) {
                    if (onScreen) {
                        MoveTo(*index, top, left);
                    } else {
                        // Unlike the others, this window is moved even when its saved place is
                        // outside: it goes to the right edge and keeps its top. In an area 28800
                        // wide, a window 4000 wide gets left 24800.
                        index->Move(Rounded(screen.width - index->Width()), index->Top());
                    }
                }
            }
        }
        // Stacked by the lines alone, so here the watches are not sent behind the other windows.
        StackAsSaved(placed, false);
    });
}

// Hands out the one shared flag by reference, so callers can read the outcome of the last
// RestoreFormPosition and that function can set it.
bool& PlacementFound() {
    static bool found = false;
    return found;
}

void RestoreFormPosition(forms::FormBase& window) {
    struct Entry {
        QString name, top, left;
    };
    // No operation fills the table; it stays as the windows expect it: empty.
    static const std::vector<Entry> kTable;
    // Cleared before the name test, so that a window without a name does not inherit the answer of
    // the window before it.
    PlacementFound() = false;
    if (window.name().isEmpty()) {
        return;
    }
    for (const Entry& e : kTable) {
        if (e.name == window.name()) {
            window.Move(Rounded(vb::Val(e.left)), Rounded(vb::Val(e.top)));
            PlacementFound() = true;
            return;
        }
    }
}

namespace {

// The browser pages a workspace line names by caption (lower case).
const std::map<QString, modules::SavedPage>& BrowserPages() {
    using modules::SavedPage;
    // The keys must be in lower case, since LoadBrowser lowers the caption before it looks. The
    // match is exact: the last key has two blanks between "to" and "dealer", and closing them up
    // would stop its caption from being found.
    static const std::map<QString, SavedPage> pages = {
        {"market movement", SavedPage::MarketMovement},
        {"stock payinpayout", SavedPage::StockPayInPayOut},
        {"reports", SavedPage::Reports},
        {"account statement", SavedPage::AccountStatement},
        {"market tracker", SavedPage::MarketTracker},
        {"cash alerts", SavedPage::CashAlerts},
        {"investor search", SavedPage::InvestorSearch},
        {"stock grouping", SavedPage::StockGrouping},
        {"indicative margin", SavedPage::IndicativeMargin},
        {"transaction tracker", SavedPage::TransactionTracker},
        {"delivery alerts", SavedPage::DeliveryAlerts},
        {"mtm alerts", SavedPage::MtmAlerts},
        {"credit tracking", SavedPage::CreditTracking},
        {"investor assigned to  dealer tracking", SavedPage::InvestorDealerTracking},
    };
    return pages;
}

}  // namespace

void LoadBrowser(const QString& caption) {
    err::Guard(QStringLiteral("mdlGenericCodes.LoadBrowser"), [&] {
        const auto& pages = BrowserPages();
        const QString lower = caption.toLower();
        if (lower == QLatin1String("cash payables") ||
            lower == QLatin1String("against cash receivables")) {
            const QString wanted = lower == QLatin1String("cash payables")
                                       ? QStringLiteral("Cash Payables")
                                       : QStringLiteral("Against Cash Receivables");
            // These two pages are only shown when a window with that very caption is already
            // loaded; none is opened, and the first match ends the search.
            for (forms::FormBase* form : forms::FormRegistry::LoadedForms()) {
                if (form->name() == QLatin1String("frmInvestorBrowser") &&
                    form->Caption() == wanted) {
                    form->Show();
                    break;
                }
            }
        } else if (lower == QLatin1String("investor details") ||
                   lower == QLatin1String("investor browser")) {
            modules::Accounts().OpenInvestorDetails();
        } else if (const auto it = pages.find(lower); it != pages.end()) {
            modules::Web().OpenSavedPage(it->second);
        }
        // A test of its own, outside the chain above, on the caption as it stands; letter case
        // counts here.
        if (caption.contains(QLatin1String("Price Graph for"))) {
            modules::LoadedWindow<frmPriceGraph>().Label11_Click();
        }
    });
}

// Computes the area left for watches, in twips, from plain inputs without touching a window.
// Heights are taken off one after another: 12000 inside, less a message centre of 2000 and a
// ticker of 500, leaves a height of 9500 with top 500.
DockArea DockedArea(const DockInputs& in) {
    // Rounds after every step, so the order of the cuts can matter by a unit. The absolute value
    // keeps the height from going negative: 300 less 360 gives 60.
    const auto cut = [](double h, double by) { return std::round(std::abs(h - by)); };
    DockArea a;
    double w = std::round(in.innerWidth);
    double h = std::round(in.innerHeight);
    // An enlarged message centre takes nothing off, nor does one whose menu item is not checked.
    if (!in.messageCentreEnlarged && in.messageCentreChecked) {
        h = cut(h, in.messageCentreHeight);
    }
    if (in.barsInsideArea) {
        // A hidden tool bar still costs 360 here, while a hidden status bar costs nothing.
        h = cut(h, in.toolBarShown ? in.toolBarHeight : 360);
        if (in.statusBarShown) {
            h = cut(h, in.statusHeight);
        }
    }
    double t = 0;
    // The first branch that fits decides, so the pairs with the customise strip come before the
    // single strips. A visible strip of 600 with a visible ticker of 400 gives 1000; in the pairs,
    // the ticker adds to the sum only while the customise strip is visible.
    if (in.customiseLoaded && in.tickerLoaded) {
        if (in.customiseVisible) {
            t = in.customiseHeight + (in.tickerVisible ? in.tickerHeight : 0);
        }
    } else if (in.customiseLoaded && in.rollingLoaded) {
        if (in.customiseVisible) {
            t = in.customiseHeight + (in.rollingVisible ? in.rollingHeight : 0);
        }
    } else if (in.tickerLoaded) {
        t = in.tickerVisible ? in.tickerHeight : 0;
    } else if (in.rollingLoaded) {
        t = in.rollingVisible ? in.rollingHeight : 0;
    } else if (in.customiseLoaded) {
        t = in.customiseVisible ? in.customiseHeight : 0;
    }
    // The strips lie at the top, so their height both shortens the area and, as a.top, moves its
    // beginning down.
    if (t != 0) {
        h = cut(h, t);
    }
    a.width = Rounded(w);
    a.height = Rounded(h);
    a.top = Rounded(t);
    return a;
}

// Each side is limited by itself. In an area with top 500 and height 8000, a box with top 100 and
// height 9000 becomes top 500 and height 8000. A box already smaller and lower is returned
// unchanged.
WatchBox FitWatch(WatchBox box, const DockArea& area) {
    if (box.height > area.height) {
        box.height = area.height;
    }
    if (box.top < area.top) {
        box.top = area.top;
    }
    if (box.left < 0) {
        box.left = 0;
    }
    if (box.width > area.width) {
        box.width = area.width;
    }
    return box;
}

void RepositionForms() {
    err::Guard(QStringLiteral("mdlGenericCodes.RepositionForms"), [] {
        modules::MainWindowCalls* main = Main();
        // A minimized main window has no useful inner size, and fitting to it would shrink every
        // watch.
        if (main == nullptr || main->Widget()->isMinimized()) {
            return;
        }
        const auto ticker = [](const char* caption) -> forms::FormBase* {
            return xBoarder::IsFormOpenByCaption(QLatin1String(caption))
                       ? forms::FormRegistry::FindByCaption(QLatin1String(caption))
                       : nullptr;
        };
        forms::FormBase* plain = ticker("Ticker");
        forms::FormBase* rolling = ticker("Rolling Ticker");
        forms::FormBase* customise = ticker("Customise Ticker");
        const bool customiseShown = customise != nullptr && customise->Visible();
        for (forms::FormBase* t : {plain, rolling}) {
            if (t != nullptr && t->Visible()) {
                // The tickers lie directly under the customise strip while it is visible and at
                // the top edge otherwise; only their top changes.
                t->Move(t->Left(), customiseShown ? customise->Height() : 0);
            }
        }
        const auto checked = [](const QAction* item) {
            return item != nullptr && item->isChecked();
        };
        // Existence is asked first because Get would make the window; without one, its height
        // counts as 0.
        frmMessageWindow* messages = forms::FormRegistry::Exists<frmMessageWindow>()
                                         ? &forms::FormRegistry::Get<frmMessageWindow>()
                                         : nullptr;
        const double tw = forms::Twips::perPixel();
        const QWidget* viewport = main->MdiArea()->viewport();
        DockInputs in;
        in.innerWidth = viewport->width() * tw;
        in.innerHeight = viewport->height() * tw;
        in.messageCentreChecked = checked(main->MessageCenterItem());
        in.messageCentreEnlarged = messages != nullptr && messages->ALTT;
        in.messageCentreHeight = messages != nullptr ? messages->Height() : 0;
        in.toolBarShown = checked(main->Action(menus::miToolBar));
        in.statusBarShown = checked(main->Action(menus::miStatus));
        // A ticker that is not open gives false, false and 0, so DockedArea needs no window
        // pointers.
        const auto fill = [](forms::FormBase* t, bool& loaded, bool& visible, double& height) {
            loaded = t != nullptr;
            visible = loaded && t->Visible();
            height = loaded ? t->Height() : 0;
        };
        fill(plain, in.tickerLoaded, in.tickerVisible, in.tickerHeight);
        fill(rolling, in.rollingLoaded, in.rollingVisible, in.rollingHeight);
        fill(customise, in.customiseLoaded, in.customiseVisible, in.customiseHeight);
        const DockArea area = DockedArea(in);
        for (forms::FormBase* form : forms::FormRegistry::LoadedForms()) {
            const QString caption = form->Caption();
            // The prefix is exactly 11 characters long, which left(11) has to match; if the
            // caption text changes, both must change.
            if (caption.left(11).compare(QLatin1String("My Watch ::"), Qt::CaseInsensitive) == 0) {
                const WatchBox was{form->Left(), form->Top(), form->Width(), form->Height()};
                const WatchBox fit = FitWatch(was, area);
                // The watch is moved only when some side differs, so one that fits already is not
                // laid out again.
                if (fit.left != was.left || fit.top != was.top || fit.width != was.width ||
                    fit.height != was.height) {
                    form->Move(fit.left, fit.top, fit.width, fit.height);
                }
            }
            // BoardSlot trims its argument, so the second test keeps out a window whose caption
            // has blanks around a board's name.
            if (const int16_t board = BoardSlot(caption);
                board >= 0 && caption == caption.trimmed()) {
                if (forms::FormBase* window = xBoarder::BoardWindow(board)) {
                    forms::Expect<frmMwBoardTemplate>(*window).SizeMe();
                }
            }
        }
        // The message window is only ever widened here, to the full inner width; one that is wide
        // enough already keeps its size and place.
        if (messages != nullptr && messages->Width() < Rounded(in.innerWidth)) {
            messages->Move(messages->Left(), messages->Top(), Rounded(in.innerWidth));
        }
    });
}

// Names the two menu items RepositionForms looks up through Action; an item added to that reading
// belongs in this list too.
void DeclareDockMenuNames() {
    modules::DeclareNames(modules::MemberKind::Control, QStringLiteral("workspace.DockedArea"),
                          QStringLiteral("frmMainRix"), {menus::miToolBar, menus::miStatus});
}

}  // namespace workspace
