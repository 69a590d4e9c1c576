/*
 * Provides a test fixture that sends a record over the bus from a worker thread and lets the
 * test's own thread deliver it to the windows. SetUp installs the receiving side before it looks
 * up the sending function, and Publish then subscribes, sends and runs the event loop. A test
 * opens its window, calls Publish and checks the window afterwards.
 */
#pragma once
// The market windows on the real bus and the notification road: the pump, the Client window and
// the dispatcher installed, every market enabled, and records published from a worker thread.

#include <gtest/gtest.h>

#include <QObject>

#include <thread>

#include "Fixtures.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/session/SessionState.h"
#include "pelk/platform/library.h"
#include "pelk/records/framework.h"
#include "pelk/testsupport/temp_root.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/MainSubscriptions.h"
#include "testsupport/QtTestEnvironment.h"

namespace marketroad {

class BusRoad : public ::testing::Test {
protected:
    void SetUp() override {
        notification::NotifyPump::Install();
        client_ = static_cast<int32_t>(notification::CreateNotifyWindow());
        notification::InstallRoad();
        settings_.EnableAll();
        refdatatest::SetDisplayNames();
        mdlMain::InitEnum();
        session::Session().Edition = 1;
        const uint32_t bus = platform::LoadLibrary("Dispatcher.dll");
        // A failed load ends SetUp here and the test body is not run, so Publish is not reached
        // without a bus.
        ASSERT_NE(bus, 0U);
        send_ = platform::BindProc<pelk::records::SendMsgFn>(bus, "SendMsg");
    }
    void TearDown() override { forms::FormRegistry::DestroyAll(); }
    template <typename Rec>
    void Publish(const char* topic, Rec& record) {
        notification::MainSubscriptions::Subscribe(client_, QString::fromLatin1(topic));
        std::thread worker([&] {
            int32_t id = 0x7002;
            int32_t length = sizeof(Rec);
            const char* t = topic;
            send_(&id, &t, &t, &record, &length);
        });
        // The worker uses the caller's record and its own locals by reference, so it must finish
        // before Publish returns.
        worker.join();
        uitest::ProcessEventsFor(30);
    }

    pelk::testing::TempRoot root_;
    refdatatest::FakeSettings settings_;
    int32_t client_ = 0;
    pelk::records::SendMsgFn* send_ = nullptr;
};

}  // namespace marketroad
