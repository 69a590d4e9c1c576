// The message centre joins the notification road: the sink behind the road's message hook,
// the consumers of its rows, and its part of the log-off reset.
#include "core/forms/FormRegistry.h"
#include "core/notification/Consumers.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/MarketPhase.h"
#include "shell/messagecentre/frmAlertMsg.h"
#include "shell/messagecentre/frmDummy.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/notification/LogoffHooks.h"
#include "shell/notification/MessageSink.h"

namespace messagecentre {
namespace {

template <typename Form>
void OnForm(const char* name, void (Form::*handler)()) {
    notification::Consumers::Register(QLatin1String(name), std::function<void()>([handler] {
                                          (forms::FormRegistry::Get<Form>().*handler)();
                                      }));
}

}  // namespace

void InstallMessageCentre() {
    notification::MessageSink::Install(
        [](const QString& text, int tab) { RespLogMessages(text, tab); });
    OnForm<frmMessageWindow>("frmMessageWindow.UserNotify", &frmMessageWindow::UserNotify);
    OnForm<frmMessageWindow>("frmMessageWindow.CallResponse", &frmMessageWindow::CallResponse);
    OnForm<frmMessageWindow>("frmMessageWindow.OrderMessages", &frmMessageWindow::OrderMessages);
    OnForm<frmMessageWindow>("frmMessageWindow.CallResponseMF", &frmMessageWindow::CallResponseMF);
    OnForm<frmMessageWindow>("frmMessageWindow.CallResponseIpo",
                             &frmMessageWindow::CallResponseIpo);
    OnForm<frmDummy>("frmDummy.CallResponse", &frmDummy::CallResponse);
    OnForm<frmDummy>("frmDummy.CallResponse1", &frmDummy::CallResponse1);
    notification::Consumers::Register(
        QStringLiteral("mdlMainGenericCode.ApplyMarketStatus"),
        std::function<void()>([] { mdlMainGenericCode::UpdateMarketPhase(); }));
    notification::Consumers::Register(
        QStringLiteral("mdlMainGenericCode.ApplySystemInfo"),
        std::function<void()>([] { mdlMainGenericCode::UpdateSysInfoPhase(); }));
    // The session's alerts, groups and closed boards go with the session.
    notification::LogoffHooks::Register(QStringLiteral("MessageCentreReset"), 30, [] {
        if (forms::FormRegistry::Exists<frmAlertMsg>()) {
            frmAlertMsg& alerts = forms::FormRegistry::Get<frmAlertMsg>();
            alerts.ClearPanes();
            alerts.Hide();
        }
        State().AlertPopupVisible = false;
        if (forms::FormRegistry::Exists<frmDummy>()) {
            forms::FormRegistry::Get<frmDummy>().ResetGroups();
        }
        mdlMainGenericCode::ResetClosedBoards();
    });
}

}  // namespace messagecentre
