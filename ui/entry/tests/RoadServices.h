#pragma once
// The entry windows' services on the real road for the end-to-end tests: the program's bus,
// the session date the order host trades, a preview that sends, and the message lines and log
// kept for the test.

#include <QString>

#include <vector>

#include "entry/EntryServices.h"
#include "pelk/orders/testing/order_host.h"
#include "shell/modules/MainRoutines.h"

namespace entrytest {

class RoadServices final : public entry::EntryServices {
public:
    RoadServices() : previous_(entry::InstallServices(this)) {}
    ~RoadServices() override { entry::InstallServices(previous_); }
    RoadServices(const RoadServices&) = delete;
    RoadServices& operator=(const RoadServices&) = delete;
    int32_t Send(int32_t sender, const char* code, const void* data, int32_t length) override {
        return mdlMainGenericCode::Send(sender, code, data, length);
    }
    int32_t SessionDate() override { return pelk::orders::testing::kSessionDate; }
    bool FnoProductEnabled() override { return true; }
    int32_t OpenPrice(const QString&) override { return 0; }
    bool Preview(const entry::PreviewFields&) override { return true; }
    void Log(const QString& text) override { logs.push_back(text); }
    void Message(const QString& text) override { messages.push_back(text); }
    std::vector<QString> logs;
    std::vector<QString> messages;

private:
    entry::EntryServices* previous_;
};

}  // namespace entrytest
