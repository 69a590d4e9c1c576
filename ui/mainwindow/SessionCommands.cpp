// The menu's commands on the program as a whole: quit, reconnect, masters download, the clock,
// and the two help windows reached from the menu.

#include "mainwindow/SessionCommands.h"

#include <QAction>
#include <QListWidget>

#include <optional>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/keyfilters/KeyFilters.h"
#include "core/prompt/Prompt.h"
#include "core/session/SessionState.h"
#include "mainwindow/WatchCommands.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/platform/library.h"
#include "pelk/records/link.h"
#include "shell/messagecentre/frmErrorCode.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/WindowFacts.h"
#include "shell/modules/WorkspaceCalls.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/MessageSink.h"
#include "shell/notification/ProcessEnd.h"
#include "shell/notification/SessionRows.h"
#include "watch/frmMW.h"
#include "watch/frmMwNavigatiion.h"
#include "web/HelpWindows.h"
#include "web/frmLoading.h"
#include "widgets/frmClock.h"

namespace web {
namespace {

namespace M = mdlMainGenericCode;

// The hook lives inside the function, so it is constructed on first use and does not depend on the
// order in which other static objects are set up. SetReconnectHook and Reconnect share this one
// object.
std::function<int32_t()>& ReconnectHook() {
    static std::function<int32_t()> hook;
    return hook;
}

// An installed hook replaces the library call entirely; the library is not even loaded then. The
// result is passed on unchanged for fnmniReconnect to sort into busy, success or failure.
int32_t Reconnect() {
    if (ReconnectHook()) {
        return ReconnectHook()();
    }
    // Static, so the load is tried once in the process: a failed load is remembered as 0 and not
    // tried again, while the procedure is looked up at each call.
    static const uint32_t link = platform::LoadLibrary("LinkAdapter.dll");
    auto* reconnect =
        link != 0 ? platform::BindProc<int32_t()>(link, "ReconnectCPHandler") : nullptr;
    if (reconnect == nullptr) {
        M::Log(QStringLiteral("ReconnectCPHandler is not available"));
        // Not 0, so a missing library or procedure cannot be reported as a successful
        // reconnection.
        return -1;
    }
    return reconnect();
}

// Null when there is no main window; callers test it before changing the item.
QAction* MenuItem(const char* name) {
    frmMainRix* main = frmMainRix::Existing();
    return main != nullptr ? main->Action(QString::fromLatin1(name)) : nullptr;
}

// The answer to a masters download: the wait window hidden, then the result, naming the files
// that did not come.
void MasterFileResult(bool failed, const QString& failedNames) {
    // The wait window goes first, so that it does not stay up while the message box below holds
    // this function.
    if (frmLoading* loading = modules::LoadedWindowOrNull<frmLoading>()) {
        loading->Hide();
    }
    // fnmniDownload reads this flag after sending its request. Cleared here, it tells that the
    // answer has come, so an early answer does not open a wait for something already received.
    M::State().MenuSysInfoRequested = false;
    if (failed) {
        QString text = QStringLiteral("Master file Down error");
        if (!failedNames.isEmpty()) {
            text += QStringLiteral("\n\nNot downloaded: ") + failedNames;
        }
        prompt::MsgBox(text, prompt::vbCritical, QStringLiteral("Pelk"));
    } else {
        prompt::MsgBox(QStringLiteral("Master file is successfully downloaded , It will be "
                                      "effective only on next successfull logon"),
                       prompt::vbInformation, QStringLiteral("Pelk"));
    }
}

}  // namespace

void RegisterSessionCommands() {
    M::Procedures::Register(modules::PopupItemProcedure(QLatin1String(menus::mniSaveAs)),
                            [] { M::fnmniSaveAs(); });
    // Must run once: each further call would add another connection and show the result box again
    // for the same answer. The third argument is the context object, so the connection ends with
    // it.
    QObject::connect(&notification::SessionRows(), &notification::SessionRowRoad::masterFileResult,
                     &notification::SessionRows(), &MasterFileResult);
}

// An empty function takes the hook away again, and Reconnect goes back to the library.
void SetReconnectHook(std::function<int32_t()> hook) {
    ReconnectHook() = std::move(hook);
}

}  // namespace web

namespace mdlMainGenericCode {

void QuitApplication() {
    // Any answer other than Yes, closing the box included, leaves the program running.
    // EndApplication itself asks nothing, so code that calls it directly ends the session without
    // this question.
    if (prompt::MsgBox(QStringLiteral("Are you sure you want to close Pelk?"),
                       prompt::vbYesNo | prompt::vbQuestion,
                       QStringLiteral("Pelk Workstation")) != prompt::vbYes) {
        return;
    }
    EndApplication();
}

// The order matters: the workspace is stored while its windows still stand, the closing flags are
// set before anything is sent, the log-off gets its time to leave, and only then is the main
// window unloaded.
void EndApplication() {
    MainState& s = State();
    // A session whose start never opened its workspace has none to keep.
    if (!s.LoggedOff && startup::State().IsSessionReady) {
        modules::Workspace().fnSetLastWorkSpace();
    }
    session::Flags().MWClosed = true;
    const int32_t logoff = 0;
    const int32_t quit = 0;
    // Set before the sends and the wait, because the event loop runs during the wait and code
    // called from it must already see that the program is quitting.
    s.QuitRequested = true;
    Send(MainHandle(), "LOGOFFQ", &logoff, sizeof logoff);
    Send(MainHandle(), "UIAPPQUIT", &quit, sizeof quit);
    // In place of a busy pause: the log-off is given its bounded time to leave, the event loop
    // running. Other copies of the program are left alone.
    s.LogoffSent = !s.LoggedOff;
    WaitForLogoffToLeave();
    s.LogoffSent = false;
    s.StartupResult = 111;
    // When unloadForm answers true, this function stops there. EndProcess is reached when no main
    // window exists or when unloadForm answers false.
    if (frmMainRix* main = frmMainRix::Existing(); main != nullptr && main->unloadForm()) {
        return;
    }
    EndProcess();
}

// The menu item follows the outcome: enabled after a busy or failed attempt so it can be chosen
// again, disabled after success. The message is written even when the item is null.
void fnmniReconnect() {
    const int32_t result = web::Reconnect();
    QAction* item = web::MenuItem(menus::mniReconnect);
    // Tested ahead of the other results, as it would otherwise fall into the last branch and be
    // reported as a failure.
    if (result == pelk::records::kReconnectBusy) {
        // The link's own reconnection runs and tells its outcome itself.
        notification::MessageSink::Write(
            QStringLiteral("   Pelk :     Reconnection already in progress"), 4);
        if (item != nullptr) {
            item->setEnabled(true);
        }
    } else if (result == 0) {
        notification::MessageSink::Write(QStringLiteral("   Pelk :     Reconnected Successfully"),
                                         4);
        if (item != nullptr) {
            item->setEnabled(false);
        }
        SetPriceModeCaption();
    } else {
        notification::MessageSink::Write(QStringLiteral("   Pelk :     Reconnection Failed"), 4);
        if (item != nullptr) {
            item->setEnabled(true);
        }
    }
}

void fnmniDownload() {
    // Both flags go up before Send, since the answer can arrive during it and MasterFileResult
    // clears the first one. Raised afterwards, the flag would stay up for an answer already
    // handled.
    State().MenuSysInfoRequested = true;
    session::Flags().Awaited.MenuDownload = true;
    frmLoading& loading = forms::FormRegistry::Get<frmLoading>();
    loading.ensureLoaded();
    if (frmMainRix* main = frmMainRix::Existing()) {
        // The window is moved in twips, so the workspace's pixels are converted first. At 15 twips
        // to the pixel, a width of 1000 pixels gives 15000, and the left edge is 7500 - 2000 =
        // 5500. Without a main window the position is left alone.
        const int innerHeight = static_cast<int>(forms::Twips::fromPx(main->mdiArea()->height()));
        const int innerWidth = static_cast<int>(forms::Twips::fromPx(main->mdiArea()->width()));
        loading.Move(innerWidth / 2 - 2000, innerHeight / 2);
    }
    const uint8_t request = 0;
    Send(MainHandle(), "MNUSYSINFOQ", &request, sizeof request);
    // The answer may have come already, while the request was being sent.
    if (State().MenuSysInfoRequested && loading.ShowModalFor(mdlMain::QueryTimeoutSeconds())) {
        State().MenuSysInfoRequested = false;  // no answer came
    }
}

void fnmniServerTime() {
    QAction* item = web::MenuItem(menus::mniServerTime);
    if (item == nullptr) {
        return;
    }
    frmClock& clock = forms::FormRegistry::Get<frmClock>();
    // The caption is the only record of whether the clock is shown. It must match this text
    // exactly, so a changed caption in the menu has to be changed here too; any other text takes
    // the hiding branch.
    if (item->text() == QLatin1String("Show System Time")) {
        item->setText(QStringLiteral("Hide System Time"));
        clock.Show();
    } else {
        item->setText(QStringLiteral("Show System Time"));
        clock.Hide();
    }
}

void fnmniShortcut() {
    ShowAndRaise(modules::LoadedWindow<frmShortCutHelp>());
}

void fnmniSaveAs() {
    std::optional<QString> typed;
    while (true) {
        // The mode is on only while the prompt is open and is switched off before the answer is
        // examined, so the early returns below cannot leave it on.
        funds::NameEntryMode() = true;
        typed = prompt::Prompt().input(QStringLiteral("Enter Watch Name to Save "),
                                       QStringLiteral("KVO"), QString());
        funds::NameEntryMode() = false;
        // Cancelling and a blank name both end the command quietly, with nothing added or saved.
        if (!typed || typed->trimmed().isEmpty()) {
            return;
        }
        // Counted as typed, spaces included: 10 characters pass, 11 bring the message and the
        // prompt again.
        if (typed->size() > 10) {
            prompt::MsgBox(QStringLiteral("Type a Watch Name(less than 10 characters) to Save."),
                           prompt::vbInformation, QStringLiteral("Save Watch List"));
            continue;
        }
        break;
    }
    // Trimmed first: " audc7" is the list AUDC7, which may be there already.
    QStringList lists = WatchListNames();
    const QString name = CheckNewWatchName(*typed, lists, QStringLiteral("Save Watch List"));
    // An empty name means the check turned it down; stopping here keeps it out of the list box and
    // the menu.
    if (name.isEmpty()) {
        return;
    }
    QListWidget* box = WatchListBox();
    // Added to the local copy before FillWatchMenu, which is given the whole list with the new
    // name in it.
    lists << name;
    if (box != nullptr) {
        box->addItem(name);
    }
    FillWatchMenu(lists);
    frmMW* watch = frmMW::Window(frmMW::CurrentWatch());
    if (watch == nullptr) {
        Log(QStringLiteral("Save As: no current market watch"));
        return;
    }
    // The current watch is saved under the new name first and unloaded after, since the save needs
    // the window. The pointer is not used past this point.
    watch->mniSaveAs_Click(name);
    watch->unloadForm();
    if (box != nullptr) {
        const QList<QListWidgetItem*> found = box->findItems(name, Qt::MatchExactly);
        // The row is selected before Command4_Click, so the navigation window finds the new list
        // as the current one. The return then keeps the code below from opening it a second time.
        if (!found.isEmpty()) {
            box->setCurrentItem(found.first());
        }
        if (frmMwNavigatiion* navigation = modules::BuiltWindowOrNull<frmMwNavigatiion>()) {
            navigation->Command4_Click();
            return;
        }
    }
    // Opened as the navigation window's Open List opens a list.
    if (frmMW::CheckMaximumWatches(name)) {
        frmMW::CallMyWatch(GetMyWatchUSymbols(name, true));
        CallPrepareGetsnapshot();
    }
}

void fnmniError() {
    ShowAndRaise(modules::LoadedWindow<frmErrorCode>());
}

}  // namespace mdlMainGenericCode
