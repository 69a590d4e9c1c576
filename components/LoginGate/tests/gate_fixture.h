#pragma once
// The log-on component loaded by name with the real bus, log and settings store, and a recorder
// of what it publishes that reads the strings of each record while it is delivered.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pelk/common/logon_messages.h"
#include "pelk/common/req_header.h"
#include "pelk/common/testing/client_window.h"
#include "pelk/common/testing/setting_store.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/library.h"
#include "pelk/records/logon.h"
#include "pelk/testsupport/recording_msgbox.h"
#include "pelk/testsupport/temp_root.h"
#include "published_records.h"

namespace logingate_testing {

// A request the component published on "PELKRETQ".
struct Request {
    uint32_t length = 0;  // L of the block
    size_t published = 0;
    std::string code;
    std::string client;
    Bytes body;
};

inline std::vector<Request> Requests() {
    std::vector<Request> out;
    for (const Publication& p : Recorder::Instance().Of("PELKRETQ")) {
        Request r;
        std::memcpy(&r.length, p.bytes.data(), 4);
        r.published = p.bytes.size();
        r.code = std::string(reinterpret_cast<const char*>(p.bytes.data()) + 4,
                             strnlen(reinterpret_cast<const char*>(p.bytes.data()) + 4, 8));
        r.client = std::string(reinterpret_cast<const char*>(p.bytes.data()) + 12,
                               strnlen(reinterpret_cast<const char*>(p.bytes.data()) + 12, 12));
        r.body.assign(p.bytes.begin() + 24, p.bytes.end());
        out.push_back(r);
    }
    return out;
}
inline std::vector<std::string> RequestCodes() {
    std::vector<std::string> codes;
    for (const Request& r : Requests()) {
        codes.push_back(r.code);
    }
    return codes;
}

template <typename M>
Bytes Packed(const M& m) {
    Bytes out(8192);
    out.resize(static_cast<size_t>(m.Pack(out)));
    return out;
}

// A log-on response of an accepted dealer with the given product map.
inline pelk::common::TLogonResponse Accepted(uint16_t productMap = 0x0010) {
    pelk::common::TLogonResponse r;
    r.SetParticipentId("PART01");
    r.SetUserName("DEALER01");
    r.SetUserNo("U0000001");
    r.SetUserType(1);
    r.SetLogUserStatus(0);
    r.SetProductMap(productMap);
    r.SetRoleMap(0x0006);
    r.SetFacilityMap("YYNY");
    r.SetCtclId("CTCL001");
    r.SetParticipantName("Participant One");
    r.SetpasswdExpry(30);
    r.SetLastLogonDate(20240102);
    r.SetLastLogonTime(93000);
    r.SetAvaiValidAttempts(3);
    r.SetInvStatus(1);
    return r;
}

class GateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store_.bound());
        store_.Call<int32_t()>("InitialiseSettingStore");
        Recorder& r = Recorder::Instance();
        r.Record("PELKRETQ");
        for (const char* topic : {"UILOGONP", "UILOGOFP", "UICHPWDP"}) {
            r.Record(topic, ResultStrings());
        }
        using pelk::records::SysInfoEntryRec;
        r.Record("UISYSINFO",
                 {offsetof(SysInfoEntryRec, EightByteValue), offsetof(SysInfoEntryRec, RemotePath),
                  offsetof(SysInfoEntryRec, DisplayExchange)});
        r.Record("UIORDADDRSP", {8});
        r.Record("MRGGRP", {offsetof(pelk::records::MarginGroupRec, MarginGroupName)});
        r.Record("UIUSRRESP", {0, 8, 16});
        r.Record("USRSTANP", {offsetof(pelk::records::UserStatusRec, UserCode)});
        for (const char* topic : {"RECONN", "UIDISCON", "UIROLEMAP", "ALERTDLD", "UISYSP"}) {
            r.Record(topic);
        }
        r.Record("UIMNUSYSEND", {offsetof(pelk::records::MasterDownloadEndRec, Names)});
        ASSERT_EQ(Call("LoginGate.dll", "InitialiseLoginGate"), 0);
    }

    static int32_t Call(const char* library, const char* entry) {
        auto* fn = platform::BindProc<int32_t()>(platform::LoadLibrary(library), entry);
        return fn != nullptr ? fn() : -1;
    }
    // A reply record as ReplyRouter publishes it: the response code, then the body.
    static int32_t Reply(const std::string& topic, int32_t rc, const Bytes& body = {}) {
        Bytes record(4 + body.size());
        std::memcpy(record.data(), &rc, 4);
        std::copy(body.begin(), body.end(), record.begin() + 4);
        return Recorder::Instance().Publish(topic, record.data(), record.size());
    }
    static int32_t Publish(const std::string& topic, const void* data, size_t length) {
        return Recorder::Instance().Publish(topic, data, length);
    }
    static int32_t PublishInt(const std::string& topic, int32_t value) {
        return Publish(topic, &value, sizeof value);
    }
    // The main program's log-on request.
    static void LogOn(const char* user, const char* password) {
        const platform::Bstr u(user);
        const platform::Bstr p(password);
        const pelk::records::LogonRequestRec rec{1, u.get(), p.get()};
        Publish("LOGONQ", &rec, sizeof rec);
    }
    // A log-on accepted up to the system-parameter request.
    void Accept(uint16_t productMap = 0x0010) {
        LogOn("dealer01", "secret12");
        Reply("LOGONP", 0, Packed(Accepted(productMap)));
    }
    // The link reconnected: the chain asks for the system information, after an (empty)
    // instrument list when the system parameters asked for one.
    void Reconnected() {
        PublishInt("RECONNSUC", 0);
        const std::vector<Request> sent = Requests();
        if (!sent.empty() && sent.back().code == "INSTAPIQ") {
            Reply("INSTAPIP", 0, Packed(pelk::common::TInstrSeqNoP()));
        }
    }
    // A log-on accepted up to the system-information request.
    void AcceptToSystemInfo(uint16_t productMap = 0x0010) {
        Accept(productMap);
        Reconnected();
    }
    std::string Text(const char* getter) const {
        const char* text = store_.Call<const char*()>(getter);
        return text != nullptr ? text : "";
    }
    std::string Copy(const char* getter) const { return store_.Copy(getter); }
    int32_t Int(const char* getter) const { return store_.Call<int32_t()>(getter); }
    Recorder& recorder() { return Recorder::Instance(); }

    const pelk::testing::TempRoot root_;
    pelk::testing::RecordingMessageBoxHook boxes_;
    pelk::common::testing::SettingStoreCalls store_;
    pelk::common::testing::ClientWindow client_;
};

}  // namespace logingate_testing
