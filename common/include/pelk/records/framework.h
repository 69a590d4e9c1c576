#pragma once
// The exports of Dispatcher and EventJournal as function types, for every library and program
// that binds them by name, and the bus records of a snapshot. Header-only, no Qt.

#include <cstdint>

namespace pelk::common {
class TBaseMessage;
}

namespace pelk::records {

// The bus copies at most this many bytes of one publication.
inline constexpr int32_t kMaxBusData = 32768;
// SendMsg and GetSnapshot results.
inline constexpr int32_t kBusOk = 0;
inline constexpr int32_t kBusNoSubscriber = 100;
inline constexpr int32_t kBusRefused = 101;  // data above kMaxBusData, or a topic too long

// The subscriber's topic twice, the data, and the length (SendMsg) or the asker's row callback
// address (GetSnapshot).
using TopicCallback = int32_t (*)(const char16_t* topic, const char16_t* topic2, void* data,
                                  intptr_t lengthOrRowCallback);
using SnapshotRowCallback = void (*)(int32_t askerId, void* row);

// What a snapshot provider receives as its data.
struct SnapshotRequest {
    int32_t askerId;
    void* data;          // the bus's copy of the asker's request record
    int32_t length = 0;  // its size in bytes, so a short record can be refused
};

// Dispatcher. Topic and key are passed as the address of a pointer to a terminated text. These
// are the exports' own types, which the bus declares its definitions with: a caller through a
// pointer of another type breaks the sanitizers' function check.
using SubscribeTopicFn = int32_t(const int32_t* id, const char* const* topic,
                                 const char* const* key, TopicCallback callback);
using UnSubscribeTopicFn = int32_t(const int32_t* id, const char* const* topic,
                                   const char* const* key);
using SendMsgFn = int32_t(const int32_t* id, const char* const* topic, const char* const* key,
                          const void* data, const int32_t* length);
using GetSnapshotFn = int32_t(const int32_t* id, const char* const* topic, const char* const* key,
                              const void* data, const int32_t* length, intptr_t rowCallback);
// SendMsg of a record the publisher writes straight into the bus's zeroed buffer: fill gets
// the context and the buffer's first length bytes, then the record goes out as SendMsg's copy.
using FillRecordFn = void(void* context, void* buffer);
using SendMsgFilledFn = int32_t(const int32_t* id, const char* const* topic, const char* const* key,
                                const int32_t* length, FillRecordFn* fill, void* context);

// EventJournal. Types: 1 event log and file, 2 file, 3 leak report, 4 dump; severities 1 INFO,
// 2 WARN, 3 ERR.
using WriteLogFn = int32_t(int32_t type, int32_t severity, const char* text);
using WriteLogObjectFn = int32_t(int32_t type, int32_t severity,
                                 const pelk::common::TBaseMessage* message);

}  // namespace pelk::records
