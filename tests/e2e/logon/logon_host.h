#pragma once
// The log-on road's host for the end-to-end tests and the log-on benchmark: a private root with
// the generated users and day's files, an in-process pelksim on loopback, and the libraries of
// the road loaded by name and started as the main program starts them. The main program's part
// is a recorder of the "UI" topics (published_records.h) and a "Client" window of the caller's.

#include <string.h>
#include <chrono>
#include <cstdio>
#include <thread>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "pelk/common/testing/setting_store.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/records/link.h"
#include "pelk/records/logon.h"
#include "pelk/sim/logon.h"
#include "pelk/sim/simulator.h"
#include "pelk/testsupport/temp_root.h"
#include "published_records.h"

namespace logon_road {

template <typename R = int32_t>
R CallExport(const char* library, const char* entry) {
    auto* fn = platform::BindProc<R()>(platform::LoadLibrary(library), entry);
    if (fn == nullptr) {
        throw std::runtime_error(std::string("no export ") + entry);
    }
    return fn();
}

class LogonHost {
public:
    LogonHost() {
        pelk::sim::LogonDataOptions data;
        data.root = root_.path();
        data.workstationFiles = true;
        std::string error;
        if (!pelk::sim::PrepareLogonData(data, &error)) {
            throw std::runtime_error(error);
        }
        std::ifstream in(pelk::sim::DemoPasswordFile(root_.path()));
        std::getline(in, password_);

        pelk::sim::Options options;
        options.root = root_.path();
        options.controlPort = false;
        options.log = [this](std::string_view line) {
            const std::lock_guard lock(logMutex_);
            log_.append(line).push_back('\n');
        };
        sim_ = std::make_unique<pelk::sim::Simulator>(options);
        if (!sim_->Start(&error)) {
            throw std::runtime_error(error);
        }
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LinkCore",
                                    "ConvPORT", std::to_string(sim_->ports().primary));
    }
    ~LogonHost() {
        // The link is ended before the server goes, whether this host or the program's own
        // start-up opened it: a link still up would take the server's end for a lost line and
        // spend half a minute reconnecting on its reader thread.
        if (platform::GetModuleHandle("LinkAdapter.dll") != 0) {
            CallExport<long>("LinkAdapter.dll", "UnInitialiseCPHandler");
        }
        // A reply still being handed round the components (a subscribe answer sets off more
        // requests) must end before the process takes the components down.
        WaitForLinkCallbacks();
        sim_->Stop();
        WaitForLinkCallbacks();
        explicit_bzero(password_.data(), password_.size());
    }
    static void WaitForLinkCallbacks() {
        const uint32_t link = platform::LoadLibrary("LinkCore.dll");
        auto* inFlight =
            link != 0 ? platform::BindProc<int()>(link, "LinkCoreCallbacksInFlight") : nullptr;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (inFlight != nullptr && inFlight() > 0 && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (inFlight != nullptr && inFlight() > 0) {
            std::fprintf(stderr, "LogonHost: %d link callbacks still running after 30 s\n",
                         inFlight());
        }
    }
    LogonHost(const LogonHost&) = delete;
    LogonHost& operator=(const LogonHost&) = delete;

    // The main program's start-up as far as the log-on road needs it: the settings store and
    // the log, the records it shows, the link and the components.
    void Start() {
        store_.Call<int32_t()>("InitialiseSettingStore");
        CallExport("EventJournal.dll", "InitialiseLog");
        using namespace pelk::records;
        logingate_testing::Recorder& r = logingate_testing::Recorder::Instance();
        for (const char* topic : {"UILOGONP", "UILOGOFP", "UICHPWDP"}) {
            r.Record(topic, logingate_testing::ResultStrings());
        }
        r.Record("UISYSINFO",
                 {offsetof(SysInfoEntryRec, EightByteValue), offsetof(SysInfoEntryRec, RemotePath),
                  offsetof(SysInfoEntryRec, DisplayExchange)});
        r.Record("UIORDADDRSP", {offsetof(UserMessageRec, Text)});
        r.Record("MRGGRP", {offsetof(MarginGroupRec, MarginGroupName)});
        r.Record("UIUSRRESP", {0, 8, 16});
        for (const char* topic : {"UIDISCON", "UIMNUSYSEND", "UISYSP", "UIROLEMAP"}) {
            r.Record(topic);
        }
        if (CallExport<long>("LinkAdapter.dll", "InitialiseCPHandler") != 0) {
            throw std::runtime_error("the link did not start");
        }
        for (const auto& [library, entry] : {std::pair{"LoginGate.dll", "InitialiseLoginGate"},
                                             std::pair{"RequestGate.dll", "InitialiseRequestGate"},
                                             std::pair{"ReplyRouter.dll", "InitialiseReplyRouter"},
                                             std::pair{"ScripFiles.dll", "InitialiseScripFiles"}}) {
            CallExport(library, entry);
        }
    }

    // The log-on window's request.
    static void LogOn(const std::string& user, const std::string& password) {
        const platform::Bstr u(user);
        const platform::Bstr p(password);
        const pelk::records::LogonRequestRec rec{1, u.get(), p.get()};
        logingate_testing::Recorder::Instance().Publish("LOGONQ", &rec, sizeof rec);
    }

    const std::filesystem::path& root() const { return root_.path(); }
    std::filesystem::path Data() const { return root_.path() / "Corvane" / "Pelk" / "Data"; }
    pelk::sim::Simulator& sim() { return *sim_; }
    const std::string& password() const { return password_; }
    const pelk::common::testing::SettingStoreCalls& store() const { return store_; }
    std::string SimLog() {
        const std::lock_guard lock(logMutex_);
        return log_;
    }

private:
    const pelk::testing::TempRoot root_;
    pelk::common::testing::SettingStoreCalls store_;
    std::unique_ptr<pelk::sim::Simulator> sim_;
    std::string password_;
    std::mutex logMutex_;
    std::string log_;
};

}  // namespace logon_road
