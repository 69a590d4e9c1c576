// The main window module's shared part: its session values, the procedures reached by name,
// the helpers of its commands, the quit decision, the sizing and the session commands.

#include "mainwindow/mdlMainGenericCode.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <map>

#include "core/err/Guard.h"
#include "core/err/HuntERR31.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/WindowCalls.h"
#include "core/notification/ClientWindow.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "mainwindow/frmMainRix.h"
#include "market/frmCustomiseTicker.h"
#include "market/frmRollingTicker.h"
#include "market/frmTicker.h"
#include "pelk/controls/tape_strip.h"
#include "pelk/platform/library.h"
#include "pelk/platform/process.h"
#include "pelk/records/framework.h"
#include "pelk/records/text_room.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/LogOnCalls.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/SessionStore.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/WorkspaceCalls.h"
#include "shell/modules/mdlMainWindows.h"
#include "shell/notification/Items.h"
#include "watch/frmMW.h"
#include "watch/frmMwBoardTemplate.h"
#include "widgets/button/isButton.h"
#include "workspace/frmThemeEditor.h"

namespace mdlMainGenericCode {

namespace {

// Unloads every loaded window but the main one. A window that unloaded itself meanwhile
// (error 364) is passed over; `label` names the window being unloaded for the report.
void UnloadOthers(QString& label) {
    State().Closing = true;
    forms::FormRegistry::SetQuitting(true);
    for (forms::FormBase* form : forms::FormRegistry::LoadedForms()) {
        if (form->name() == QLatin1String("frmMainRix")) {
            continue;
        }
        label = QStringLiteral("mdlMainGenericCode.fnMDIFormQryUnload :: ") + form->Caption() +
                QLatin1Char(',') + form->name();
        try {
            form->unloadForm(forms::UnloadMode::MdiForm);
        } catch (const err::VbError& e) {
            if (e.info().number != 364) {
                throw;
            }
        }
    }
    label = QStringLiteral("mdlMainGenericCode.fnMDIFormQryUnload");
}

}  // namespace

bool fnMDIFormQryUnload() {
    bool cancel = true;
    QString label = QStringLiteral("mdlMainGenericCode.fnMDIFormQryUnload");
    MainState& s = State();
    if (s.SecondInstance) {
        return false;
    }
    const bool ok = err::Guard(label, [&] {
        bool yes = session::Session().Logon.ResponseCode == 1002;
        if (!yes) {
            modules::LogOn().KeepStatusTimer(false);
            if (frmThemeEditor* editor = modules::LoadedWindowOrNull<frmThemeEditor>();
                editor != nullptr && editor->Visible()) {
                editor->cmdCancel_Click();
            }
            if (s.StartupResult == 111) {
                UnloadOthers(label);
                cancel = false;
                return;
            }
            Log(QStringLiteral("Query Unload start .....  ") + QString::number(s.StartupResult));
            if (s.StartupResult == 200 || s.StartupResult == 201 || s.StartupResult == -1) {
                cancel = false;
                return;
            }
            yes = prompt::MsgBox(QStringLiteral("Are you sure you want to close Pelk?"),
                                 prompt::vbQuestion | prompt::vbYesNo,
                                 QStringLiteral("Pelk Workstation")) == prompt::vbYes;
        }
        if (yes) {
            frmMainRix* main = frmMainRix::Existing();
            if (main != nullptr && main->Action(menus::mniLogoff)->isEnabled()) {
                modules::Workspace().fnSetLastWorkSpace();
            }
            mdlMain::DisableMainMenus();
            s.WatchSaveOnClose = true;
            const int32_t quit = 0;
            ClearWorkSpaceFlags();
            const int32_t logoff = 0;
            s.QuitRequested = true;
            Send(MainHandle(), "LOGOFFQ", &logoff, sizeof logoff);
            Send(MainHandle(), "UIAPPQUIT", &quit, sizeof quit);
            // Only a session's log-off is waited for at the end.
            s.LogoffSent = !s.LoggedOff;
            UnloadOthers(label);
            cancel = false;
        } else {
            s.WatchSaveOnClose = false;
            if (!startup::State().Check1) {
                modules::LogOn().KeepStatusTimer(true);
            }
            cancel = true;
        }
        Log(QStringLiteral("Query Unload Application....."));
    });
    if (!ok) {
        cancel = true;
        forms::FormRegistry::SetQuitting(false);
    }
    return cancel;
}

void fnMDIFormReSize() {
    err::Guard(QStringLiteral("mdlMainGenericCode.fnMDIFormReSize"), [] {
        frmMainRix* main = frmMainRix::Existing();
        if (main == nullptr || !main->isMaximized()) {
            return;
        }
        MainState& s = State();
        if (s.LockPending) {
            s.LockPending = false;
            main->Timer1().start();
        }
        if (IsAnyWorkSpaceLoaded()) {
            if (frmMessageWindow* messages = modules::LoadedWindowOrNull<frmMessageWindow>()) {
                if (messages->widget()->width() < main->width()) {
                    messages->Move(messages->Left(), messages->Top(), main->Width());
                }
            }
            for (const int32_t handle : session::Session().MarketWatchHandles) {
                if (forms::FormBase* watch = forms::FormRegistry::FromWindowId(handle)) {
                    forms::Expect<frmMW>(*watch).SizeMe();
                }
            }
            static const char* const kBoards[] = {"Auction Watch", "Bulk Watch", "Foreign Watch",
                                                  "Oddlot Watch"};
            for (const char* caption : kBoards) {
                if (forms::FormBase* board =
                        forms::FormRegistry::FindByCaption(QString::fromLatin1(caption));
                    board != nullptr && board->name() == QLatin1String("frmMwBoardTemplate")) {
                    forms::Expect<frmMwBoardTemplate>(*board).SizeMe();
                }
            }
        }
        s.DepthMinHeight = static_cast<int32_t>(std::lround(5550 / forms::Twips::perPixel()));
        s.DepthMaxHeight = main->mdiArea()->height();
    });
}

// ---- Session commands ----

void MainActivate() {
    err::SetErrorReportMode(true);
    try {
        if (session::Flags().DealerRiskAllowed) {
            if (frmMainRix* main = frmMainRix::Existing()) {
                if (QAction* admin = main->Action(menus::mniDealerRisk)) {
                    admin->setEnabled(true);
                }
            }
        }
    } catch (...) {
        prompt::MsgBox(QStringLiteral("Main Activate: ") + err::FromCurrentException().description,
                       prompt::vbOKOnly);
    }
}

void SetPriceModeCaption() {
    // Only a stream loss or an application error changes the mode within a session.
    if (!State().IsPriceModeChanged) {
        return;
    }
    ShowPriceMode();
}

void ShowPriceMode() {
    if (State().LoggedOff) {
        return;
    }
    frmMainRix* main = frmMainRix::Existing();
    if (main == nullptr) {
        return;
    }
    const int32_t flag = web::Store().PriceQueryFlag();
    const int32_t type = web::Store().QueryType();
    QString letter;
    if (flag == 0 && type == 1) {
        letter = QStringLiteral("B");
    } else if ((flag == 1 || flag == 2) && type == 1) {
        letter = QStringLiteral("Q");
    } else if (flag == 2 && type == 2) {
        letter = QStringLiteral("S");
    } else {
        return;
    }
    main->cmdMode()->setText(letter);
}

void ShowSessionPriceMode() {
    frmMainRix* main = frmMainRix::Existing();
    if (main == nullptr) {
        return;
    }
    // A poll time means prices are asked for; without one they come by broadcast.
    const bool polled = web::Store().PollTime() != 0;
    main->cmdMode()->setStyleSheet(QStringLiteral("background-color: rgb(0,255,255);"));
    main->cmdMode()->setText(polled ? QStringLiteral("Q") : QStringLiteral("B"));
    if (!polled) {
        // The market indicator buttons.
        for (const int button : {49, 50, 51}) {
            if (QAction* action = modules::MainWindow().ToolButton(button)) {
                action->setVisible(false);
            }
        }
    }
}

void mniLogOn() {
    State().IndexStripFocused = false;
    // The next log-on restores the session's windows and keeps the margin subscriptions.
    startup::State().IsLogonFromMenu = true;
    if (frmMainRix* main = frmMainRix::Existing()) {
        main->mt_Logon();
    }
    if (auto* ticker = modules::LoadedWindowOrNull<frmCustomiseTicker>()) {
        ticker->InitialiseTickerMap();
    }
    if (auto* ticker = modules::LoadedWindowOrNull<frmTicker>()) {
        ticker->InitialiseTickerMap();
    }
    if (auto* ticker = modules::LoadedWindowOrNull<frmRollingTicker>()) {
        ticker->InitialiseTickerMap();
    }
}

void mniLogoff() {
    MainState& s = State();
    if (s.WorkSpaceBusy) {
        return;
    }
    s.LoggedOff = true;
    frmMainRix* main = frmMainRix::Existing();
    if (main != nullptr) {
        for (int n = 1; n <= 5; ++n) {
            main->cmdWS(n)->setEnabled(false);
        }
    }
    if (frmMessageWindow* messages = modules::LoadedWindowOrNull<frmMessageWindow>();
        messages != nullptr && main != nullptr) {
        // At the workspace's foot: the ticker strip is a row below the workspace, not in it.
        const double sc = forms::VerticalScale();
        const int height = static_cast<int>(1350 * sc);
        messages->Move(messages->Left(),
                       static_cast<int>(forms::Twips::fromPx(main->mdiArea()->height())) - height,
                       -1, height);
    }
    LogOff();
    modules::Workspace().fnSetLastWorkSpace();
}

}  // namespace mdlMainGenericCode
