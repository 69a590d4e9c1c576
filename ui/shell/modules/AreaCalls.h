#pragma once
// The calls one window area makes into another without including it: an interface per callee
// area, implemented by that area and installed once from its registration. Every call of an
// interface is pure, so an implementation that leaves one out does not compile. Until an area
// installs its own, the interface's NotLoaded stand-in runs: it writes the line every lookup by
// name that misses writes ("<name> is not available (<caller>)") and does nothing else. GUI
// thread only.

#include <QString>

#include <utility>

#include "core/forms/FormRegistry.h"
#include "core/forms/LateBinding.h"

namespace modules {

// What answers an interface before its area is loaded; defined beside each interface.
template <typename Calls>
class NotLoaded;

template <typename Calls>
class AreaCalls {
public:
    static Calls& Get() {
        Calls* installed = Slot();
        return installed != nullptr ? *installed : Fallback();
    }
    // Null puts the stand-in back; returns the one it replaces (tests put recorders in).
    static Calls* Install(Calls* calls) { return std::exchange(Slot(), calls); }

private:
    static Calls*& Slot() {
        static Calls* installed = nullptr;
        return installed;
    }
    static Calls& Fallback() {
        static NotLoaded<Calls> standIn;
        return standIn;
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

// The window of that class the implementation answers from: the open one, else created hidden;
// loaded either way.
template <typename Window>
Window& LoadedWindow() {
    Window& window = forms::FormRegistry::Get<Window>();
    window.ensureLoaded();
    return window;
}

// The window of that class while it is loaded; null otherwise. Never creates it.
template <typename Window>
Window* LoadedWindowOrNull() {
    if (!forms::FormRegistry::Exists<Window>()) {
        return nullptr;
    }
    Window& window = forms::FormRegistry::Get<Window>();
    return window.isLoaded() && !window.isUnloaded() ? &window : nullptr;
}

// The window of that class while it is built and not unloaded, loaded or not (what a lookup by
// its form name finds); null otherwise. Never creates it.
template <typename Window>
Window* BuiltWindowOrNull() {
    if (!forms::FormRegistry::Exists<Window>()) {
        return nullptr;
    }
    Window& window = forms::FormRegistry::Get<Window>();
    return window.isUnloaded() ? nullptr : &window;
}

// The stand-in's line for a call that reached no implementation.
void NotAvailable(const QString& name, const forms::Caller& caller = forms::Caller::current());

}  // namespace modules
