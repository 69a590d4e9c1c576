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

// Every line with type 2 and subtype 2, formatted only when the trace level admits it.
class Logger {
public:
    void Bind(records::WriteLogFn* writeLog, int32_t traceLevel) {
        writeLog_ = writeLog;
        level_ = traceLevel;
    }
    bool Logs() const { return writeLog_ != nullptr && level_ >= 2; }
    void Text(const char* text) const {
        if (Logs()) {
            writeLog_(2, 2, text);
        }
    }
    __attribute__((format(printf, 2, 3))) void Line(const char* format, ...) const {
        if (!Logs()) {
            return;
        }
        char text[1100];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        writeLog_(2, 2, text);
    }
    void HexDump(broadcast::ConstBytes data) const {
        if (Logs()) {
            broadcast::HexDump(data, [this](const char* line) { writeLog_(2, 2, line); });
        }
    }

private:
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
