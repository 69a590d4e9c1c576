#pragma once
// What the parts of TickReplay share: the settings getters of SettingStore, the log, and the
// outbox through which every publication leaves once the component lock is released.

#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "pelk/broadcast/hex_dump.h"
#include "pelk/records/framework.h"

namespace pelk::tickreplay {

using GetCharFn = char();
using GetIntFn = int32_t();
using GetTextFn = const char*();

// The four getters of SettingStore that TickReplay reads; unbound ones read as 0 or empty.
struct Settings {
    GetTextFn* uniqueUserId = nullptr;
    GetCharFn* priceQueryFlag = nullptr;
    GetCharFn* queryType = nullptr;
    GetIntFn* sypDate = nullptr;

    char Flag() const { return priceQueryFlag != nullptr ? priceQueryFlag() : '\0'; }
    char QueryType() const { return queryType != nullptr ? queryType() : '\0'; }
    int32_t SypDate() const { return sypDate != nullptr ? sypDate() : 0; }
    // At most `limit` characters of the unique user id.
    std::string UserId(size_t limit) const {
        const char* id = uniqueUserId != nullptr ? uniqueUserId() : nullptr;
        return id == nullptr ? std::string() : std::string(id, strnlen(id, limit));
    }

    // The user kinds, from the price query flag and the query type.
    bool MulticastUser() const { return Flag() == 'N'; }
    bool PollingUser() const {
        const char flag = Flag();
        return flag == 'Y' || (flag == 'S' && QueryType() == 'N');
    }
    bool StreamingUser() const {
        return std::toupper(static_cast<unsigned char>(Flag())) == 'S' && QueryType() != 'N';
    }
};

// Every line with type 2 and subtype 2, formatted only when the trace level admits it. The
// lines of each response and record (Record..., HexDump) have type 5, which the journal writes
// only from trace level 5 on: the ticker's responses come all day.
class Logger {
public:
    static constexpr int32_t kRecordType = 5;

    void Bind(records::WriteLogFn* writeLog, int32_t traceLevel) {
        writeLog_ = writeLog;
        level_ = traceLevel;
    }
    bool Logs(int32_t type = 2) const { return writeLog_ != nullptr && level_ >= type; }
    void Text(const char* text) const { Write(2, text); }
    __attribute__((format(printf, 2, 3))) void Line(const char* format, ...) const {
        va_list args;
        va_start(args, format);
        Format(2, format, args);
        va_end(args);
    }
    void RecordText(const char* text) const { Write(kRecordType, text); }
    __attribute__((format(printf, 2, 3))) void RecordLine(const char* format, ...) const {
        va_list args;
        va_start(args, format);
        Format(kRecordType, format, args);
        va_end(args);
    }
    void HexDump(broadcast::ConstBytes data) const {
        if (Logs(kRecordType)) {
            broadcast::HexDump(data, [this](const char* line) { writeLog_(kRecordType, 2, line); });
        }
    }

private:
    void Write(int32_t type, const char* text) const {
        if (Logs(type)) {
            writeLog_(type, 2, text);
        }
    }
    void Format(int32_t type, const char* format, va_list args) const {
        if (!Logs(type)) {
            return;
        }
        char text[1100];
        std::vsnprintf(text, sizeof text, format, args);
        writeLog_(type, 2, text);
    }

    records::WriteLogFn* writeLog_ = nullptr;
    int32_t level_ = 0;
};

// Publications collected while the component lock is held and sent, in order, after it is
// released: whichever thread finds the outbox idle sends everything queued, including what
// other threads add meanwhile, so no lock of the component is ever held during a delivery.
class Outbox {
public:
    void Push(const char* topic, const void* data, size_t length) {
        const auto* p = static_cast<const uint8_t*>(data);
        const std::lock_guard lock(mutex_);
        items_.push_back({topic, std::vector<uint8_t>(p, p + length)});
    }

    template <typename Send>
    void Drain(Send&& send) {
        {
            const std::lock_guard lock(mutex_);
            if (draining_) {
                return;
            }
            draining_ = true;
        }
        for (;;) {
            Item item;
            {
                const std::lock_guard lock(mutex_);
                if (items_.empty()) {
                    draining_ = false;
                    return;
                }
                item = std::move(items_.front());
                items_.pop_front();
            }
            send(item.topic, item.data.data(), static_cast<int32_t>(item.data.size()));
        }
    }

private:
    struct Item {
        const char* topic = nullptr;
        std::vector<uint8_t> data;
    };
    std::mutex mutex_;
    std::deque<Item> items_;
    bool draining_ = false;
};

}  // namespace pelk::tickreplay
