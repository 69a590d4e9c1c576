// A log-on through LoginGate, RequestGate, ReplyRouter, LinkAdapter, LinkCore and pelksim: each
// record for the main program reaches its consumer once and in order, through the road's
// callbacks, mailboxes and dispatcher; a user-status notice and a forced log-off as well.

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

#include <QLabel>
#include <QStatusBar>

#include "core/forms/FormRegistry.h"
#include "core/forms/VbForm.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/session/SessionState.h"
#include "logon_host.h"
#include "pelk/testsupport/recording_msgbox.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/MessageSink.h"
#include "shell/notification/SessionRows.h"
#include "testsupport/QtTestEnvironment.h"
#include "widgets/StatusPanels.h"

namespace {

using logingate_testing::Recorder;
namespace rec = pelk::records;
using notification::SessionRowRoad;

// SetUp puts a recorder in place of each consumer; it writes one text per delivery into seen_
// under the consumer's name. The bus Recorder separately keeps what was published, so a test can
// hold the two lists against each other: a lost, doubled or reordered record makes them differ.
class NotifyRoad : public ::testing::Test {
protected:
    // The order counts: the pump, the notify window and the road come first, then the recorders
    // and subscriptions, and the host starts last, so that the receivers stand before the log-on's
    // first record.
    void SetUp() override {
        notification::NotifyPump::Install();
        client_ = static_cast<int32_t>(notification::CreateNotifyWindow());
        notification::InstallRoad();
        // The offsets name the text fields to keep, and their order here is their index later:
        // texts[2] is Description.
        Recorder::Instance().Record("UIREQUEST", {offsetof(rec::RequestStatusRec, ErrorText),
                                                  offsetof(rec::RequestStatusRec, MessageCode),
                                                  offsetof(rec::RequestStatusRec, Description)});
        // This signal carries no arguments, so the recorder reads the session at the moment of the
        // signal; the answer must already be stored there by then.
        Consume(&SessionRowRoad::logonAnswered, "frmLogOn.CallResponse", [] {
            return QString::number(session::Session().Logon.ResponseCode) + " " +
                   session::Session().Logon.ParticipantId;
        });
        Consume(&SessionRowRoad::sysInfoRow, "frmDummy.CallResponse1",
                [](const notification::SysInfoItem& i) {
                    return QString::number(i.raw.Product) + "/" + QString::number(i.raw.Exchange);
                });
        Consume(notification::rows::MRGGRP(), "frmDummy.CallResponse",
                [](const notification::MarginGroupItem& i) {
                    return QString::number(i.raw.MarginGroupNo) + "/" +
                           QString::number(i.raw.ProductId);
                });
        Consume(notification::rows::UIREQUEST(), "frmMessageWindow.PelkLog",
                [](const notification::RequestItem& i) {
                    return i.text(&rec::RequestStatusRec::Description);
                });
        Consume(notification::rows::USRSTANP(), "frmMessageWindow.UserNotify",
                [](const notification::UserStatusItem& i) {
                    return QString::number(i.raw.CurrUserStat) + "/" +
                           QString::number(i.raw.OldUserStat);
                });
        Consume(&SessionRowRoad::logOff, "logOff",
                [](int32_t code) { return QString::number(code); });
        for (const char* topic :
             {"UILOGONP", "UISYSINFO", "MRGGRP", "UIREQUEST", "USRSTANP", "UILOGOFP"}) {
            notification::MainSubscriptions::Subscribe(client_, topic);
        }
        host_.sim().SetPushNotifications(true);
        host_.Start();
    }
    // The signals outlive the fixture while the recorders capture this, so the recorders are cut
    // off first; a later delivery would otherwise write into a destroyed seen_. The rest goes in
    // the reverse order of SetUp.
    void TearDown() override {
        for (const QMetaObject::Connection& consumer : consumers_) {
            QObject::disconnect(consumer);
        }
        notification::NotifyPump::SetDispatcher({});
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }

    // A recorder on the session road's signal, under `name`, in place of the signal's
    // handlers (the log-off's would end the session); they stay off after the test.
    template <typename... Args, typename Read>
    void Consume(void (SessionRowRoad::*signal)(Args...), const QString& name, Read read) {
        SessionRowRoad& road = notification::SessionRows();
        // A null receiver and a null method are Qt's wildcards: every connection of this one
        // signal goes, also those the application made.
        QObject::disconnect(&road, signal, nullptr, nullptr);
        // The context object is the road itself, so the connection would last as long as the road;
        // the handle kept here lets TearDown end it sooner.
        consumers_.push_back(
            QObject::connect(&road, signal, &road,
                             [this, name, read](Args... args) { seen_[name] << read(args...); }));
    }
    template <typename Item, typename Read>
    void Consume(notification::RowSignal<Item>& kind, const QString& name, Read read) {
        QObject::disconnect(&kind, &notification::RowSignalBase::delivered, nullptr, nullptr);
        consumers_.push_back(
            kind.connect(&kind, [this, name, read](const Item& row) { seen_[name] << read(row); }));
    }
    // Stops as soon as the count is reached, so it proves at least that many deliveries; comparing
    // the whole list afterwards catches extras. A name not seen yet reads as an empty list.
    bool WaitFor(const QString& name, int count) {
        return uitest::WaitFor([&] { return seen_[name].size() >= count; }, 20000);
    }
    // Rebuilds from the recorded payloads, in publishing order, the texts a consumer should have
    // seen. Callers must name Rec, since it cannot be deduced from a lambda.
    template <typename Rec>
    static QStringList Published(const char* topic, QString (*text)(const Rec&)) {
        QStringList out;
        for (const auto& p : Recorder::Instance().Of(topic)) {
            out << text(p.template As<Rec>());
        }
        return out;
    }

    // The request goes out as the log-on window sends it: its road waits for the replies.
    static void AwaitLogon() {
        session::Flags().Awaited.LogonResult = true;
        session::Flags().Awaited.SystemInfo = true;
    }

    logon_road::LogonHost host_;
    pelk::testing::RecordingMessageBoxHook boxes_;
    int32_t client_ = 0;
    std::vector<QMetaObject::Connection> consumers_;
    std::map<QString, QStringList> seen_;
};

TEST_F(NotifyRoad, ALogonNoticesAndAForcedLogoffReachTheirConsumers) {
    AwaitLogon();
    logon_road::LogonHost::LogOn("DEALER01", host_.password());
    ASSERT_TRUE(WaitFor("frmLogOn.CallResponse", 1));
    // After the main program has read the masters: the margin groups.
    Recorder::Instance().Publish("FILEUPADTED", "FileUpdated", 12);
    ASSERT_TRUE(WaitFor("frmDummy.CallResponse", 14));  // 7 groups, each with its twin
    // The wait ends with the 14th group. These further events give a surplus delivery time to show
    // up, so the exact comparisons below can fail on it.
    uitest::ProcessEventsFor(100);
    EXPECT_EQ(seen_["frmLogOn.CallResponse"], QStringList{"0 PELKBRK01"});

    const QStringList sysInfo =
        Published<rec::SysInfoEntryRec>("UISYSINFO", [](const rec::SysInfoEntryRec& r) {
            return QString::number(r.Product) + "/" + QString::number(r.Exchange);
        });
    // Two empty lists would compare equal, so something must have been published for the
    // comparison to mean anything.
    ASSERT_FALSE(sysInfo.isEmpty());
    EXPECT_EQ(seen_["frmDummy.CallResponse1"], sysInfo);
    const QStringList groups =
        Published<rec::MarginGroupRec>("MRGGRP", [](const rec::MarginGroupRec& r) {
            return QString::number(r.MarginGroupNo) + "/" + QString::number(r.ProductId);
        });
    ASSERT_FALSE(groups.isEmpty());
    EXPECT_EQ(seen_["frmDummy.CallResponse"], groups);
    QStringList requests;
    for (const auto& p : Recorder::Instance().Of("UIREQUEST")) {
        requests << QString::fromStdString(p.texts[2]);
    }
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(seen_["frmMessageWindow.PelkLog"], requests);

    // The notice road, as the main program starts it after the log-on.
    ASSERT_EQ(logon_road::CallExport<long>("LinkAdapter.dll", "InitialiseNotify"), 0);
    ASSERT_EQ(logon_road::CallExport("NoticeRouter.dll", "InitialiseNoticeRouter"), 0);
    // New status 2, old status 1: the recorder's 2/1 shows that the two did not change places on
    // the way.
    ASSERT_TRUE(pelk::sim::LogonOf(host_.sim())->SendUserStatus("DEALER01", 2, 1));
    ASSERT_TRUE(WaitFor("frmMessageWindow.UserNotify", 1));
    EXPECT_EQ(seen_["frmMessageWindow.UserNotify"], QStringList{"2/1"});

    // The next request after the injection is answered with the forced log-off.
    EXPECT_EQ(host_.sim().Command("inject forcelogoff"), "ok");
    // The record holds only the strings' pointers, so both Bstr objects are named variables that
    // live past the Publish.
    const platform::Bstr code("INV0003");
    const platform::Bstr none("");
    const rec::NameQueryRec query{0, 0, code.get(), none.get()};
    Recorder::Instance().Publish("UINAMERQ", &query, sizeof query);
    ASSERT_TRUE(WaitFor("logOff", 1));
    EXPECT_EQ(seen_["logOff"].first(), "1002");
}

// The same notice reaches the message window itself, which names the status in the main
// window's status bar.
TEST_F(NotifyRoad, AUserStatusNoticeRewritesTheMainWindowsStatusPanel) {
    // Has to follow SetUp: Consume there removes whatever handlers a row signal has, so those of
    // the message window would be lost if they had been connected earlier.
    messagecentre::InstallMessageCentre();
    // Owned by the form registry, which destroys it at the end.
    auto* main = new forms::VbForm("frmMainRix");
    auto* bar = new QStatusBar(main);
    bar->setObjectName("stBarRix");
    widgets::StatusPanels panels(bar);
    QLabel* userStatus = panels.addPanel("UserStatus", 80);
    // A starting text other than the expected one, so that only a rewrite can satisfy the wait at
    // the end.
    userStatus->setText("ACTIVE");
    main->ensureLoaded();
    // The stand-in main window answers the status bar's typed call.
    struct StatusBarOnly final : modules::MainWindowStandIn {
        explicit StatusBarOnly(QLabel* label) : label(label) {}
        void SetStatusPanel(modules::MainStatusPanel panel, const QString& text) override {
            if (panel == modules::MainStatusPanel::UserStatus) {
                label->setText(text);
            }
        }
        QLabel* label;
    } statusBar(userStatus);
    modules::MainWindowCalls* const program = &modules::MainWindow();
    modules::SetMainWindow(&statusBar);
    AwaitLogon();
    logon_road::LogonHost::LogOn("DEALER01", host_.password());
    ASSERT_TRUE(WaitFor("frmLogOn.CallResponse", 1));
    ASSERT_EQ(logon_road::CallExport<long>("LinkAdapter.dll", "InitialiseNotify"), 0);
    ASSERT_EQ(logon_road::CallExport("NoticeRouter.dll", "InitialiseNoticeRouter"), 0);
    // Injected as new status 3 and old status 1; status 3 is displayed as FROZEN.
    EXPECT_EQ(host_.sim().Command("inject userstatus DEALER01 3 1"), "ok");
    EXPECT_TRUE(uitest::WaitFor([&] { return userStatus->text() == "FROZEN"; }, 20000));
    modules::SetMainWindow(program);
    messagecentre::UninstallMessageCentre();
    forms::FormRegistry::DestroyAll();
}

}  // namespace
