/*
 * Looks up five exports of the bus library once, in the constructor, and forwards each call
 * through the stored pointers. The forwarding methods do not test those pointers, so bound() has
 * to return true before the first of them is used.
 */
#pragma once
// Binds the bus by name and passes the arguments by address, as every binder does. For tests,
// tools and benchmarks; components bind through their handler base.

#include <cstdint>

#include "pelk/platform/library.h"
#include "pelk/records/framework.h"

namespace pelk::bus {

class Client {
public:
    using LogMapFn = int32_t();

    Client()
        : module_(platform::LoadLibrary("Dispatcher.dll")),
          subscribe_(platform::BindProc<records::SubscribeTopicFn>(module_, "SubscribeTopic")),
          unsubscribe_(
              platform::BindProc<records::UnSubscribeTopicFn>(module_, "UnSubscribeTopic")),
          send_(platform::BindProc<records::SendMsgFn>(module_, "SendMsg")),
          snapshot_(platform::BindProc<records::GetSnapshotFn>(module_, "GetSnapshot")),
          logMap_(platform::BindProc<LogMapFn>(module_, "LogMap")) {}

    // The constructor does not report a missing library or export; a null pointer shows up here,
    // and a single one makes the whole client unbound.
    bool bound() const {
        return subscribe_ != nullptr && unsubscribe_ != nullptr && send_ != nullptr &&
               snapshot_ != nullptr && logMap_ != nullptr;
    }

    // The addresses passed are those of this method's own parameters, so they hold only until the
    // call returns. The same goes for the other forwarding methods.
    int32_t Subscribe(int32_t id, const char* topic, const char* key,
                      records::TopicCallback callback) const {
        return subscribe_(&id, &topic, &key, callback);
    }
    int32_t UnSubscribe(int32_t id, const char* topic, const char* key) const {
        return unsubscribe_(&id, &topic, &key);
    }
    int32_t Send(int32_t id, const char* topic, const char* key, const void* data,
                 int32_t length) const {
        return send_(&id, &topic, &key, data, &length);
    }
    int32_t Snapshot(int32_t id, const char* topic, const char* key, const void* data,
                     int32_t length, intptr_t rowCallback) const {
        return snapshot_(&id, &topic, &key, data, &length, rowCallback);
    }
    int32_t LogMap() const { return logMap_(); }

private:
    // Must stay the first member: members are initialised in the order of declaration, and the
    // pointers below are looked up with it.
    uint32_t module_;
    records::SubscribeTopicFn* subscribe_;
    records::UnSubscribeTopicFn* unsubscribe_;
    records::SendMsgFn* send_;
    records::GetSnapshotFn* snapshot_;
    LogMapFn* logMap_;
};

}  // namespace pelk::bus
