// The setup program saves the trading server's address and port; LinkAdapter, started after it,
// reaches the pelksim listening on that port, and the log-on comes back.

#include <gtest/gtest.h>

#include <QLineEdit>

#include <fstream>

#include "core/forms/FormRegistry.h"
#include "frmConfig.h"
#include "pelk/common/testing/bus_recorder.h"
#include "pelk/common/testing/client_window.h"
#include "pelk/common/testing/link_messages.h"
#include "pelk/common/testing/setting_store.h"
#include "pelk/platform/library.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/sim/simulator.h"
#include "pelk/testsupport/temp_root.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

// Takes the port from the setup form into the registry and from there to a live connection. The
// test prepares code files, a simulator and a registry import file, lets the form import and save,
// then destroys the forms and starts the libraries through Initialise. That helper gives -1 when a
// library has no such entry, so the caller's check for 0 fails too. The log-on published on the
// bus has to come back as LOGONP, which needs the saved port to be the simulator's.
int32_t Initialise(const char* library, const char* entry) {
    auto* fn = platform::BindProc<int32_t()>(platform::LoadLibrary(library), entry);
    EXPECT_NE(fn, nullptr) << entry;
    return fn != nullptr ? fn() : -1;
}

TEST(ConfigureThenLink, TheSavedPortIsTheOneTheLinkConnectsTo) {
    const pelk::testing::TempRoot root;
    const auto cfg = root.path() / "Corvane" / "Pelk" / "CFG";
    // Opening a file does not create folders, so this relies on TempRoot having made CFG.
    std::ofstream(cfg / "TuxErrorCode.csv") << "97,Invalid response from server\r\n";
    std::ofstream(cfg / "AppMsgType.csv") << "LOGONQ,Log On\n";
    pelk::sim::Options options;
    options.controlPort = false;
    pelk::sim::Simulator sim(options);
    sim.Handle("LOGONQ", [&sim](pelk::sim::Request& r) {
        r.Bind(sim.CreateSession("DEALER01"));
        r.Reply(r.BuildReply("LOGONP", std::vector<uint8_t>(249, 'l')));
    });
    ASSERT_TRUE(sim.Start());
    const int32_t port = sim.ports().primary;

    // An empty registry: the setup program imports its file, then saves the typed port.
    platform::DeleteRegistryKey(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LinkCore");
    // Made first, because the stream below cannot create the folder. That stream is a temporary,
    // so the file is closed and complete before the form is shown.
    platform::CreateDirs("C:\\Corvane\\Pelk\\Support\\");
    std::ofstream(platform::MapPath("C:\\Corvane\\Pelk\\Support\\pelk.reg"))
        << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelk\\LinkCore]\n"
           "\"IPAddress\"=\"127.0.0.1\"\n\"ConvPort\"=\"1\"\n\"URL\"=\"/\"\n";
    platform::SetAdministratorForTests(true);
    uitest::ScriptedPrompt prompt;
    {
        frmConfig& w = forms::FormRegistry::Get<frmConfig>();
        w.Show();
        // The key was deleted above, so this value can only have come from the imported file.
        EXPECT_EQ(w.edtConvPort().text(), "1");
        w.edtConvPort().setText(QString::number(port));
        w.SaveRegSettings();
        // Checks the last message, as others may come before it.
        EXPECT_EQ(prompt.messageTexts().back(), "Registered Successfully");
    }
    // The reference to the form ended with the block above, so nothing here still points to it
    // when the forms go.
    forms::FormRegistry::DestroyAll();
    platform::SetAdministratorForTests(std::nullopt);

    pelk::common::testing::SettingStoreCalls store;
    pelk::common::testing::BusRecorder bus;
    pelk::common::testing::ClientWindow client;
    store.Call<int32_t()>("InitialiseSettingStore");
    store.Call<int32_t(int32_t)>("SetReconnAttempts", 1);
    store.Call<int32_t(int32_t)>("SetReconnAttemptsInterval", 100);
    store.Call<int32_t(int32_t)>("SetConnStatus", 1);
    ASSERT_TRUE(bus.bound());
    // Recorded before the request is published, so a quick reply is not missed.
    bus.Record("LOGONP");
    EXPECT_EQ(Initialise("RequestGate.dll", "InitialiseRequestGate"), 0);
    EXPECT_EQ(Initialise("ReplyRouter.dll", "InitialiseReplyRouter"), 0);
    ASSERT_EQ(Initialise("LinkAdapter.dll", "InitialiseCPHandler"), 0);
    const auto block = pelk::common::testing::TransportBlock(
        "LOGONQ", "CLIENT1", "USER01      PASSWD01    " + std::string(459, ' '));
    bus.Publish("PELKRETQ", block.data(), static_cast<int32_t>(block.size()));
    // The one check that ties both halves together: with port 1 still in the registry, no reply
    // would come from this simulator.
    EXPECT_TRUE(bus.WaitFor("LOGONP", 1));

    // Shuts the link down before the simulator it is connected to.
    Initialise("LinkAdapter.dll", "UnInitialiseCPHandler");
    const std::vector<uint8_t> zeros(72, 0);
    bus.Publish("UILOGOFP", zeros.data(), static_cast<int32_t>(zeros.size()));
    bus.Publish("UIAPPQUIT", zeros.data(), 4);
    sim.Stop();
}

}  // namespace
