// The main window's public procedures: the restricted log-in notice, the session openers, and
// the workspace buttons and menu items.

#include <QAction>

#include <utility>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "entry/frmEntrySet.h"
#include "entry/frmQOrderEntry.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/LogOnCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/WorkspaceCalls.h"
#include "watch/frmMW.h"
#include "web/frmLoading.h"
#include "widgets/CBalloonToolTip.h"
#include "widgets/button/isButton.h"
#include "widgets/style/Colours.h"

namespace {

using mdlMainGenericCode::State;
using modules::Workspace;

constexpr int32_t kWorkspaceBlue = style::RGB(49, 106, 197);
constexpr int32_t kWorkspaceGreen = style::RGB(128, 255, 128);

}  // namespace

void frmMainRix::CallResponse() {
    if (State().MenuSysInfoRequested) {
        if (frmLoading* loading = modules::BuiltWindowOrNull<frmLoading>()) {
            loading->Hide();
        }
        prompt::MsgBox(
            QStringLiteral("System is currently in a Restricted Login Mode... Master Data ") +
                QStringLiteral("\r\n") +
                QStringLiteral("Synchronization will be skipped during this mode. Please "
                               "contact help desk") +
                QStringLiteral("\r\n") + QStringLiteral("if you need further assistance."),
            prompt::vbOKOnly);
        State().MenuSysInfoRequested = false;
        return;
    }
    // One question at a time: the password expiry greeting comes after this answer.
    startup::LogonGreeting& greeting = startup::State().Greeting;
    greeting.QuestionOpen = true;
    const int answer = prompt::MsgBox(
        QStringLiteral("System is currently in a Restricted Login Mode... Master Data ") +
            QStringLiteral("\r\n") +
            QStringLiteral("Synchronization will be skipped during this mode. Please contact help "
                           "desk ") +
            QStringLiteral("\r\n") +
            QStringLiteral("if you need further assistance.  Do you want to continue?"),
        prompt::vbQuestion | prompt::vbYesNo, QStringLiteral("Pelk Workstation"));
    greeting.QuestionOpen = false;
    const bool held = std::exchange(greeting.GreetingHeld, false);
    if (answer != prompt::vbYes) {
        // The server is told the session is over, as at any other end of the program.
        mdlMainGenericCode::EndApplication();
        return;
    }
    if (held && greeting.GreetingPending == 1) {
        messagecentre::CompleteLogon();
    }
}

void frmMainRix::MainFormUnLoad() {
    unloadForm(forms::UnloadMode::Code);
}

void frmMainRix::MktWatch_PrepareGetsnapshot() {
    if (State().WatchSymbolCount > 0) {
        frmMW::PrepareGetsnapshot();
    }
}

void frmMainRix::mt_Logon() {
    modules::LogOn().ShowLogOn();
}

void frmMainRix::mt_ChnagePassword(int /*status*/) {
    modules::LogOn().ShowChangePassword();
}

void frmMainRix::mt_EqBuyOrderEntry() {
    mdlMainGenericCode::fnmt_EqBuyOrderEntry();
}

void frmMainRix::mt_EqSellOrderEntry() {
    mdlMainGenericCode::fnmt_EqSellOrderEntry();
}

void frmMainRix::mt_EqOrderEntrySettings() {
    prompt::Prompt().showModal(modules::LoadedWindow<frmEntrySet>());
}

void frmMainRix::mt_EqOrderBook() {
    modules::Books().ShowLocalOrderBook();
}

void frmMainRix::mt_MW_EqOrderBook(const QString& stockCode, const QString& exchange) {
    modules::Books().ShowPendingOrderBook(stockCode, exchange);
}

// ---- Workspaces ----

bool frmMainRix::fnCheckModifyInProgress() {
    if (mdlMain::BookModifyInProgress()) {
        prompt::MsgBox(QStringLiteral("Modification in progress, We can't switch to another!"),
                       prompt::vbInformation);
        return true;
    }
    return false;
}

bool frmMainRix::fnIsWorkSpaceLoaded(int workSpace) {
    return workSpace >= 1 && workSpace <= 5 && State().WorkSpaceLoaded[workSpace - 1];
}

void frmMainRix::fnHighlightWSButton(widgets::isButton* clicked) {
    for (widgets::isButton* button : workspaceButtons_) {
        button->setBackColor(kWorkspaceBlue);
    }
    clicked->Refresh();
    clicked->setBackColor(kWorkspaceGreen);
}

void frmMainRix::fnManageWorkSpace(int newWorkSpace, int oldWorkSpace) {
    const bool done = err::Guard(QStringLiteral("frmMainRix.fnManageWorkSpace"), [&] {
        Workspace().fnSaveWorkSpace(oldWorkSpace);
        Workspace().fnHideWSForms();
        State().CurrentWorkSpace = newWorkSpace;
        if (fnIsWorkSpaceLoaded(newWorkSpace)) {
            Workspace().fnShowWSForms(newWorkSpace);
            return;
        }
        frmMW::AdjustOpenWatchCount(-Workspace().CheckWSMWCount(newWorkSpace));
        Workspace().fnLoadWorkSpace(newWorkSpace);
        Workspace().fnSetFormPosition(newWorkSpace);
    });
    if (!done) {
        State().WorkSpaceBusy = false;
    }
}

void frmMainRix::cmdWS_Click(int n) {
    if (fnCheckModifyInProgress() || State().WorkSpaceBusy) {
        return;
    }
    State().WorkSpaceBusy = true;
    if (State().CurrentWorkSpace != n) {
        // The message centre and the quick entry are docked to the main window, not part of
        // a workspace: a workspace that never held them does not take them away.
        const auto shown = [](const forms::FormBase* f) { return f != nullptr && f->Visible(); };
        const bool messages = shown(modules::BuiltWindowOrNull<frmMessageWindow>());
        const bool quick = shown(modules::BuiltWindowOrNull<frmQOrderEntry>());
        fnHighlightWSButton(cmdWS(n));
        fnManageWorkSpace(n, State().CurrentWorkSpace);
        if (messages && !shown(modules::BuiltWindowOrNull<frmMessageWindow>())) {
            modules::LoadedWindow<frmMessageWindow>().Show();
        }
        if (quick && !shown(modules::BuiltWindowOrNull<frmQOrderEntry>())) {
            modules::LoadedWindow<frmQOrderEntry>().Show();
            mdlMainGenericCode::PlaceQuickOrderEntry(false);
        }
    }
    Workspace().RepositionForms();
    State().WorkSpaceBusy = false;
}

void frmMainRix::mnuWorkSpace_Click(int n) {
    if (n <= 2) {
        balloon_->Destroy();
    }
    if (State().CurrentWorkSpace != n && !State().WorkSpaceBusy && !State().LoggedOff) {
        cmdWS_Click(n);
        return;
    }
    if (State().CurrentWorkSpace == n) {
        return;
    }
    widgets::isButton* button = cmdWS(n);
    balloon_->setTipText(QStringLiteral("Loading Workspace please wait.."));
    balloon_->CreateToolTip(button);
    const int x = static_cast<int>(
        std::lround(forms::Twips::fromPx(button->width()) / forms::Twips::perPixel() / 2));
    const int y = static_cast<int>(
        std::lround(forms::Twips::fromPx(button->height()) / forms::Twips::perPixel() / 2));
    balloon_->Show(x, y, button);
}
