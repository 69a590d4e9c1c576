#pragma once
// What the broadcast decoder needs of its component: publishing on the bus, the log, the user's
// participant identifier and the main program's window. The library gives the bound entry
// points; tests and the fuzz target give stand-ins.

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "pelk/broadcast/hex_dump.h"
#include "pelk/broadcast/io.h"

namespace pelk::feedreceiver {

// Every line of the component is written with type 2; dumps of whole blocks use type 4, so
// that they are written only at trace level 4, and the lines that come once per block or
// price record type 5, which the journal writes only from trace level 5 on.
inline constexpr int32_t kLogType = 2;
inline constexpr int32_t kLogDetail = 4;
inline constexpr int32_t kLogRecord = 5;

class FeedServices {
public:
    virtual ~FeedServices() = default;

    // SendMsg with topic and key equal; the result is not acted on.
    virtual void Publish(const char* topic, const void* data, int32_t length) = 0;
    // Publish of a record that fill writes into length zeroed bytes. The library lets fill
    // write straight into the bus's buffer; this one fills its own and publishes that. Not
    // for use inside a fill.
    using FillFn = void(void* context, void* buffer);
    virtual void PublishFilled(const char* topic, int32_t length, FillFn* fill, void* context) {
        filled_.assign(static_cast<size_t>(length), std::byte{0});
        fill(context, filled_.data());
        Publish(topic, filled_.data(), length);
    }
    // Whether a line of the type would be written at the current trace level.
    virtual bool Logs(int32_t type) const = 0;
    virtual void Log(int32_t type, const char* text) = 0;
    // The user's participant identifier; empty when SettingStore is not bound.
    virtual std::string_view ParticipantId() const = 0;
    // NOTIFY with both parameters 0 to the window titled "Client", when it exists.
    virtual void NotifyClient() = 0;

    // A formatted line, built only when it would be written.
    __attribute__((format(printf, 3, 4))) void Logf(int32_t type, const char* format, ...) {
        if (!Logs(type)) {
            return;
        }
        char text[1100];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        Log(type, text);
    }
    void LogText(int32_t type, const char* text) {
        if (Logs(type)) {
            Log(type, text);
        }
    }
    // The length in decimal, then the lines of the dump.
    void LogHexDump(int32_t type, broadcast::ConstBytes data) {
        if (!Logs(type)) {
            return;
        }
        broadcast::HexDump(data, [this, type](const char* line) { Log(type, line); });
    }

private:
    std::vector<std::byte> filled_;  // kept, so that publishing allocates nothing
};

}  // namespace pelk::feedreceiver
