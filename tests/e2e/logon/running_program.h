#pragma once
// The running program for the end-to-end tests of the main window: a seeded installation on
// the log-on host's pelksim, the notification road, the message centre and the start-up as
// the main program installs them, and the log-on through the log-on window's own fields.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include <stdlib.h>

#include <functional>

#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "logon_host.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/seed/seed.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/ProcessEnd.h"
#include "startup/Startup.h"
#include "startup/frmLogOn.h"
#include "testsupport/QtTestEnvironment.h"

namespace program_road {

// Runs the event loop until done holds; false after maxMs without it.
inline bool WaitUntil(const std::function<bool()>& done, int maxMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > maxMs) {
            return false;
        }
        uitest::ProcessEventsFor(20);
    }
    return true;
}

class RunningProgram : public ::testing::Test {
protected:
    void SetUp() override {
        pelk::seed::Options seed;
        seed.root = host_.root();
        seed.serverPort = host_.sim().ports().primary;
        ASSERT_TRUE(pelk::seed::SeedInstallation(seed));
        platform::ReloadRegistry();
        setenv("XDG_RUNTIME_DIR", host_.root().c_str(), 1);
        notification::NotifyPump::Install();
        notification::InstallRoad();
        messagecentre::InstallMessageCentre();
        startup::InstallStartup();
        mdlMainGenericCode::SetEndProcessHook([] {});
        mdlMainGenericCode::SetLogoffLeftCheck([] { return true; });
        // The server's notices are pushed to the connection that registers for them.
        host_.sim().SetPushNotifications(true);
    }
    void TearDown() override {
        forms::FormRegistry::DestroyAll();
        forms::FormRegistry::SetQuitting(false);
        mdlMainGenericCode::SetEndProcessHook({});
        mdlMainGenericCode::SetLogoffLeftCheck({});
        mdlMainGenericCode::State() = {};
        startup::State() = {};
        notification::MainSubscriptions::ForgetForTests();
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }

    frmMainRix& Main() { return forms::FormRegistry::Get<frmMainRix>(); }
    template <typename W>
    static W* Window(const char* name) {
        return dynamic_cast<W*>(forms::FormRegistry::FindByName(QString::fromLatin1(name)));
    }

    // Starts the program (first time only) and logs the dealer on through the log-on window.
    void LogOn() {
        if (Window<frmLogOn>("frmLogOn") == nullptr) {
            Main().Show();
        }
        frmLogOn* logon = Window<frmLogOn>("frmLogOn");
        ASSERT_NE(logon, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return logon->cmdLogin()->isEnabled(); }, 5000));
        logon->edtUsername()->setText(QStringLiteral("DEALER01"));
        logon->edtPassword()->setText(QString::fromStdString(host_.password()));
        QTest::mouseClick(logon->cmdLogin(), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([] { return startup::State().LogonCompleted; }, 20000))
            << logon->lblStatus()->text().toStdString() << "\n"
            << host_.SimLog();
    }

    logon_road::LogonHost host_;
};

}  // namespace program_road
