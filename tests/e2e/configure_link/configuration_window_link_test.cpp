// The configuration window's Save of another server port; LinkAdapter, started afterwards,
// reaches the pelksim listening on that port.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "core/forms/FormRegistry.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/common/testing/bus_recorder.h"
#include "pelk/common/testing/client_window.h"
#include "pelk/common/testing/link_messages.h"
#include "pelk/common/testing/setting_store.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/sim/simulator.h"
#include "pelk/testsupport/temp_root.h"
#include "testsupport/ScriptedPrompt.h"
#include "workspace/frmConfigWizard.h"

namespace {

// Saves the simulator's port through the configuration window, then starts the libraries and sends
// a log-on over the bus. The saved registry value is what joins the two halves, so the forms are
// destroyed before any library is initialised through Initialise, which gives -1 when the entry is
// not found. LinkAdapter starts last, and a LOGONP on the bus shows that it reached the simulator.
int32_t Initialise(const char* library, const char* entry) {
    auto* fn = platform::BindProc<int32_t()>(platform::LoadLibrary(library), entry);
    EXPECT_NE(fn, nullptr) << entry;
    return fn != nullptr ? fn() : -1;
}

TEST(ConfigurationWindowThenLink, TheSavedPortIsTheOneTheLinkConnectsToAtTheNextStart) {
    const pelk::testing::TempRoot root;
    pelk::sim::Options options;
    options.controlPort = false;
    pelk::sim::Simulator sim(options);
    // Answers the log-on with a session and 249 filler bytes; the test looks only for the reply's
    // arrival, not its content.
    sim.Handle("LOGONQ", [&sim](pelk::sim::Request& r) {
        r.Bind(sim.CreateSession("DEALER01"));
        r.Reply(r.BuildReply("LOGONP", std::vector<uint8_t>(249, 'l')));
    });
    ASSERT_TRUE(sim.Start());
    // A starting port that differs from the simulator's, so a save that did nothing could not
    // pass. The window must show it first.
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LinkCore",
                                "ConvPort", "1");

    platform::SetAdministratorForTests(true);
    uitest::ScriptedPrompt prompt;
    mdlMainGenericCode::Procedures::Call("mdlMainGenericCode.OpenConfigWindow");
    auto* w = dynamic_cast<frmConfigWizard*>(forms::FormRegistry::FindByName("frmConfigWizard"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->box(frmConfigWizard::Box::ConvPort).text(), "1");
    w->box(frmConfigWizard::Box::Path).setText("C:\\Corvane");
    w->box(frmConfigWizard::Box::WebIP).setText("127.0.0.1");
    w->box(frmConfigWizard::Box::MCaddr).setText("239.0.0.1");
    w->box(frmConfigWizard::Box::ConvPort).setText(QString::number(sim.ports().primary));
    w->Command1_Click();
    EXPECT_EQ(prompt.messageTexts().value(0), "Registered Successfully");
    forms::FormRegistry::DestroyAll();
    // Lifts the administrator override, which was needed only for the window.
    platform::SetAdministratorForTests(std::nullopt);

    pelk::common::testing::SettingStoreCalls store;
    pelk::common::testing::BusRecorder bus;
    pelk::common::testing::ClientWindow client;
    store.Call<int32_t()>("InitialiseSettingStore");
    // A single attempt at a short interval, so a wrong port shows up as a missing reply and not as
    // a long run of retries.
    store.Call<int32_t(int32_t)>("SetReconnAttempts", 1);
    store.Call<int32_t(int32_t)>("SetReconnAttemptsInterval", 100);
    store.Call<int32_t(int32_t)>("SetConnStatus", 1);
    ASSERT_TRUE(bus.bound());
    bus.Record("LOGONP");
    EXPECT_EQ(Initialise("RequestGate.dll", "InitialiseRequestGate"), 0);
    EXPECT_EQ(Initialise("ReplyRouter.dll", "InitialiseReplyRouter"), 0);
    ASSERT_EQ(Initialise("LinkAdapter.dll", "InitialiseCPHandler"), 0);
    // User and password are padded to 12 characters each, and 459 blanks bring the body to 483.
    const auto block = pelk::common::testing::TransportBlock(
        "LOGONQ", "CLIENT1", "USER01      PASSWD01    " + std::string(459, ' '));
    bus.Publish("PELKRETQ", block.data(), static_cast<int32_t>(block.size()));
    EXPECT_TRUE(bus.WaitFor("LOGONP", 1));

    // The link closes while the simulator is still up; log-off and quit follow on the bus, the
    // quit using the first 4 bytes of the same zeros.
    Initialise("LinkAdapter.dll", "UnInitialiseCPHandler");
    const std::vector<uint8_t> zeros(72, 0);
    bus.Publish("UILOGOFP", zeros.data(), static_cast<int32_t>(zeros.size()));
    bus.Publish("UIAPPQUIT", zeros.data(), 4);
    sim.Stop();
}

}  // namespace
