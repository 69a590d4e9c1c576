#pragma once
// The calls one window area makes into another without including it: an interface per callee
// area, implemented by that area and installed once from its registration. Until an area
// installs its own, the interface's defaults run; they write the line a missing procedure
// writes ("<name> is not available; nothing done") and do nothing else. GUI thread only.

#include <QString>

#include <utility>

namespace modules {

template <typename Calls>
class AreaCalls {
public:
    static Calls& Get() {
        Calls* installed = Slot();
        return installed != nullptr ? *installed : Fallback();
    }
    // Null puts the defaults back; returns the one it replaces (tests put recorders in).
    static Calls* Install(Calls* calls) { return std::exchange(Slot(), calls); }

private:
    static Calls*& Slot() {
        static Calls* installed = nullptr;
        return installed;
    }
    static Calls& Fallback() {
        static Calls defaults;
        return defaults;
    }
};

// Another implementation for a scope, the one before put back at its end (tests' recorders).
template <typename Calls>
class ScopedAreaCalls {
public:
    explicit ScopedAreaCalls(Calls& calls) : previous_(AreaCalls<Calls>::Install(&calls)) {}
    ~ScopedAreaCalls() { AreaCalls<Calls>::Install(previous_); }
    ScopedAreaCalls(const ScopedAreaCalls&) = delete;
    ScopedAreaCalls& operator=(const ScopedAreaCalls&) = delete;

private:
    Calls* previous_;
};

// The callee area's implementation, installed for the program's life from its registration.
template <typename Calls, typename Implementation>
bool InstallAreaCalls() {
    static Implementation implementation;
    AreaCalls<Calls>::Install(&implementation);
    return true;
}

// The default's line for a call that reached no implementation.
void NotAvailable(const QString& name);

}  // namespace modules
