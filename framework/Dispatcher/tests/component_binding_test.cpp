// A component's view of the three framework libraries: nothing linked, everything bound by name
// (LoadLibrary and GetProcAddress), then used together as a component and the main program use
// them on one order's road.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/platform/window.h"
#include "pelk/records/framework.h"
#include "pelk/testsupport/temp_root.h"

namespace {

namespace records = pelk::records;

// Linux lists the files mapped into the process in this pseudo-file, so a library shows up here
// once it is loaded, whether by the linker or by name. The match is on a substring, which spares
// the test from knowing the build directory.
bool Mapped(const std::string& file) {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find(file) != std::string::npos;
}

// What a component binds, as its handler base binds it.
struct Bindings {
    // Members are initialised in the order they are declared, so the three handles have to stay
    // above the function pointers that are looked up through them.
    uint32_t bus = platform::LoadLibrary("Dispatcher.dll");
    uint32_t journal = platform::LoadLibrary("EventJournal.dll");
    uint32_t store = platform::LoadLibrary("SettingStore.dll");
    records::SubscribeTopicFn* subscribe =
        platform::BindProc<records::SubscribeTopicFn>(bus, "SubscribeTopic");
    records::UnSubscribeTopicFn* unsubscribe =
        platform::BindProc<records::UnSubscribeTopicFn>(bus, "UnSubscribeTopic");
    records::SendMsgFn* send = platform::BindProc<records::SendMsgFn>(bus, "SendMsg");
    records::WriteLogFn* writeLog = platform::BindProc<records::WriteLogFn>(journal, "WriteLog");
    const char* (*uniqueUserId)() = platform::BindProc<const char*()>(store, "GetUniqueUserID");
};

// The bus calls plain functions without a context argument, so OnOrder reaches the bindings
// through this pointer. It refers to a local of the test and must be set before the first send.
Bindings* g_component = nullptr;
int g_uiDeliveries = 0;

// The component's handler of "EQORADRQ": reads the settings, logs, answers the main program.
int32_t OnOrder(const char16_t*, const char16_t*, void* data, intptr_t length) {
    // The symbol starts at offset 4 and is read up to the first zero byte, which the sender's
    // zeroed record supplies.
    const std::string symbol(static_cast<const char*>(data) + 4);
    const std::string line = "order " + symbol + " from " + g_component->uniqueUserId() +
                             " length " + std::to_string(length);
    g_component->writeLog(2, 2, line.c_str());
    int32_t id = 0x1010;
    const char* topic = "UIORDADDRSP";
    int32_t answer[4] = {0, 1, 2, 3};
    int32_t size = sizeof answer;
    // This publication is nested in the delivery of the order, on the same thread. Arguments go by
    // address, hence the named locals, and the topic doubles as the key.
    g_component->send(&id, &topic, &topic, answer, &size);
    return 0;
}

int32_t OnUiAnswer(const char16_t*, const char16_t*, void* data, intptr_t length) {
    // Only a 16-byte answer whose fourth integer is 3 counts, so a shortened or shifted copy
    // leaves the counter at zero.
    if (length == 16 && static_cast<const int32_t*>(data)[3] == 3) {
        ++g_uiDeliveries;
    }
    return 0;
}

TEST(ComponentBindingTest, BindsTheThreeLibrariesByNameAndUsesThem) {
    // This has to come before Bindings is constructed, because its initialisers load these same
    // libraries.
    for (const char* file : {"libDispatcher.so", "libEventJournal.so", "libSettingStore.so"}) {
        ASSERT_FALSE(Mapped(file)) << file << " is linked, not bound by name";
    }
    const pelk::testing::TempRoot root;
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG", "Log_Trace",
                                "3");
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG", "File_Log",
                                "C:\\Corvane\\Pelk\\Logs\\");

    Bindings component;
    g_component = &component;
    // A name that was not found would leave a null pointer, and the calls below go straight
    // through these pointers.
    ASSERT_TRUE(component.subscribe && component.unsubscribe && component.send &&
                component.writeLog && component.uniqueUserId);

    // The main program's part of start-up and log-on.
    platform::BindProc<int32_t(int32_t)>(component.journal, "SetProcessID")(4242);
    platform::BindProc<int32_t()>(component.journal, "InitialiseLog")();
    platform::BindProc<int32_t()>(component.store, "InitialiseSettingStore")();
    platform::BindProc<int32_t(const char*)>(component.store, "SetUniqueUserID")("DEALER01");
    // The same name gives the same message number throughout, so this is the number to compare
    // with what the bus sends.
    const uint32_t notify = platform::RegisterWindowMessage("NOTIFY");
    int notifies = 0;
    const uint32_t client = platform::CreateWindow(
        "Client", "STATIC",
        [&](uint32_t, uint32_t msg, uintptr_t, intptr_t) -> intptr_t {
            notifies += msg == notify ? 1 : 0;
            return 0;
        },
        platform::kWindowAsyncAccept);

    int32_t componentId = 0x1010;
    // The window handle is also the subscriber's identifier, which is how NOTIFY finds this
    // window.
    auto clientId = static_cast<int32_t>(client);
    const char* order = "EQORADRQ";
    const char* answer = "UIORDADDRSP";
    ASSERT_EQ(component.subscribe(&componentId, &order, &order, OnOrder), 0);
    ASSERT_EQ(component.subscribe(&clientId, &answer, &answer, OnUiAnswer), 0);

    char record[80] = {};
    // The symbol fills bytes 4 to 11, and byte 12 stays zero to end the string that OnOrder reads.
    std::memcpy(record + 4, "PLKSTEEL", 8);
    int32_t length = sizeof record;
    // SendMsg delivers on the calling thread, so the order, its answer and the NOTIFY are all done
    // when it returns and the counters can be checked without waiting.
    EXPECT_EQ(component.send(&clientId, &order, &order, record, &length), 0);
    EXPECT_EQ(g_uiDeliveries, 1);
    EXPECT_EQ(notifies, 1);

    ASSERT_EQ(component.unsubscribe(&componentId, &order, &order), 0);
    // The pair stays registered with an empty list, so the result is 0, not 100. With OnOrder
    // gone, no answer follows.
    EXPECT_EQ(component.send(&clientId, &order, &order, record, &length), 0);
    EXPECT_EQ(g_uiDeliveries, 1);

    std::ifstream log(root.path() / "Corvane" / "Pelk" / "Logs" / "EventJournal -4242_0.log");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("[WARN] >>order PLKSTEEL from DEALER01 length 80\r\n"),
              std::string::npos);
    // The window's handler refers to the local notifies, so the window goes before that variable
    // does.
    platform::DestroyWindow(client);
}

}  // namespace
