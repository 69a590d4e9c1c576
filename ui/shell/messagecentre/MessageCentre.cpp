// The message centre joins the notification road: the sink behind the road's message hook,
// its handlers of the road's rows, and its part of the log-off reset.
#include <memory>

#include "core/forms/FormRegistry.h"
#include "core/session/SessionState.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/MarketPhase.h"
#include "shell/messagecentre/frmAlertMsg.h"
#include "shell/messagecentre/frmDummy.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/notification/LogoffHooks.h"
#include "shell/notification/MessageSink.h"
#include "shell/notification/SessionRows.h"

namespace messagecentre {
namespace {

using notification::SessionRowRoad;

// The owner of the rows' connections: a second install replaces the first.
std::unique_ptr<QObject>& Connections() {
    static std::unique_ptr<QObject> owner;
    return owner;
}

// The row runs the handler on the form's instance, created when it does not exist yet.
template <typename Form, typename Item>
void OnForm(void (SessionRowRoad::*row)(const Item&), void (Form::*handler)(const Item&)) {
    QObject::connect(
        &notification::SessionRows(), row, Connections().get(),
        [handler](const Item& item) { (forms::FormRegistry::Get<Form>().*handler)(item); });
}
template <typename Form, typename Item>
void OnForm(notification::RowSignal<Item>& row, void (Form::*handler)(const Item&)) {
    row.connect(Connections().get(),
                [handler](const Item& item) { (forms::FormRegistry::Get<Form>().*handler)(item); });
}

}  // namespace

void InstallMessageCentre() {
    notification::MessageSink::Install(
        [](const QString& text, int tab) { RespLogMessages(text, tab); });
    Connections() = std::make_unique<QObject>();
    OnForm(notification::rows::USRSTANP(), &frmMessageWindow::UserNotify);
    OnForm(notification::rows::UINEWS(), &frmMessageWindow::CallResponse);
    OnForm(&SessionRowRoad::userMessageRow, &frmMessageWindow::OrderMessages);
    OnForm(notification::rows::UIMFRESMSG(), &frmMessageWindow::CallResponseMF);
    OnForm(notification::rows::UIIPORESMSG(), &frmMessageWindow::CallResponseIpo);
    OnForm(notification::rows::MRGGRP(), &frmDummy::CallResponse);
    OnForm(&SessionRowRoad::sysInfoRow, &frmDummy::CallResponse1);
    notification::rows::UISTATS().connect(Connections().get(),
                                          [](const notification::MarketStatusItem& item) {
                                              mdlMainGenericCode::ApplyMarketStatus(item);
                                          });
    QObject::connect(
        &notification::SessionRows(), &SessionRowRoad::sysInfoPhase, Connections().get(),
        [](const notification::SysInfoItem& item) { mdlMainGenericCode::ApplySystemInfo(item); });
    // The session's alerts, groups and closed boards go with the session.
    notification::LogoffHooks::Register(QStringLiteral("MessageCentreReset"), 30, [] {
        if (forms::FormRegistry::Exists<frmAlertMsg>()) {
            frmAlertMsg& alerts = forms::FormRegistry::Get<frmAlertMsg>();
            alerts.ClearPanes();
            alerts.Hide();
        }
        State().AlertPopupVisible = false;
        if (forms::FormRegistry::Exists<frmMessageWindow>()) {
            forms::FormRegistry::Get<frmMessageWindow>().CloseArchives(
                session::Session().Logon.UserName);
        }
        if (forms::FormRegistry::Exists<frmDummy>()) {
            forms::FormRegistry::Get<frmDummy>().ResetGroups();
        }
        mdlMainGenericCode::ResetClosedBoards();
    });
}

void UninstallMessageCentre() {
    notification::MessageSink::Install({});
    Connections().reset();
}

}  // namespace messagecentre
