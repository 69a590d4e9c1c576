/*
 * Routes event reports to an installed hook, or to syslog when there is none. Reporting and hook
 * changes go through one state under a mutex. The last error is kept per thread, outside that
 * state, and debug text reaches stderr only when an environment variable enables it.
 */
#include "pelk/platform/eventlog.h"

#include <syslog.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace platform {
namespace {

struct EventLogState {
    std::mutex mutex;
    EventLogHook hook;
    // openlog keeps the pointer it is given, so the identity lives as long as the process.
    std::string ident;
    bool opened = false;
};

EventLogState& State() {
    static EventLogState state;
    return state;
}

thread_local int t_lastError = 0;

int Priority(EventType type) {
    switch (type) {
        case EventType::Warning:
            return LOG_WARNING;
        case EventType::Error:
            return LOG_ERR;
        case EventType::Information:
            break;
    }
    return LOG_INFO;
}

}  // namespace

void ReportEvent(std::string_view source, EventType type, std::string_view text) {
    EventLogState& state = State();
    EventLogHook hook;
    {
        const std::lock_guard lock(state.mutex);
        // Copied so that it runs unlocked: a hook may report or replace the hook without deadlock,
        // and a replaced one may still finish a report under way.
        hook = state.hook;
        if (!hook && !state.opened) {
            // The first report without a hook fixes the name; later sources go to syslog under it.
            state.ident = std::string(source);
            openlog(state.ident.c_str(), LOG_PID, LOG_USER);
            state.opened = true;
        }
    }
    if (hook) {
        hook(source, type, text);
        return;
    }
    // The precision bounds a view that may lack a terminating zero; percent signs in the text stay
    // literal.
    syslog(Priority(type), "%.*s", static_cast<int>(text.size()), text.data());
}

void SetEventLogHook(EventLogHook hook) {
    const std::lock_guard lock(State().mutex);
    State().hook = std::move(hook);
}

void OutputDebugString(std::string_view text) {
    const char* flag = std::getenv("PELK_DEBUG_OUTPUT");
    if (flag == nullptr || std::strcmp(flag, "1") != 0) {
        return;
    }
    std::string line(text);
    // An empty text still writes one newline.
    if (line.empty() || line.back() != '\n') {
        line.push_back('\n');
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
}

int GetLastError() {
    return t_lastError;
}

void SetLastError(int error) {
    t_lastError = error;
}

std::string FormatMessage(int error) {
    char buffer[256];
    // The GNU strerror_r returns the text, in the buffer or a static table.
    return strerror_r(error, buffer, sizeof buffer);
}

}  // namespace platform
