#pragma once
// Controls reached by name on a form passed as a generic object: a member the form lacks is
// run-time error 438, as a late-bound call to it would be. Every lookup by name that misses,
// here and in the shared modules, writes its one journal line through NotAvailable, naming what
// was asked for and the code that asked, so that a misspelt or renamed name shows the day it
// stops resolving.

#include <QObject>
#include <QString>

#include <source_location>
#include <vector>

#include "core/vb/VbError.h"

namespace forms {

using Caller = std::source_location;

// The journal line of a lookup by name that found nothing: "<name> is not available (<caller>)".
void NotAvailable(const QString& name, const Caller& caller);
// The same for a name that is no member of the window.
void NotAvailable(const QObject& owner, const QString& name, const Caller& caller);
// The caller as the line names it: "<file>:<line> <function>".
QString CallerText(const Caller& caller);

// A control shown in a window above the one it belongs to (a look-ahead list that its short
// window would cut, shown whole over it in the main window) still answers to its name there.
void ShownAbove(QObject& control, QObject& home);
// The controls named so that are shown above the owner or one of its children.
std::vector<QObject*> ShownAboveOf(const QObject& owner, const QString& name);

// The owner's control by name, also where it is shown above the owner; nullptr when none.
template <typename ControlType>
ControlType* FindControl(const QObject& owner, const QString& name) {
    if (auto* control = owner.findChild<ControlType*>(name)) {
        return control;
    }
    for (QObject* shown : ShownAboveOf(owner, name)) {
        if (auto* control = qobject_cast<ControlType*>(shown)) {
            return control;
        }
    }
    return nullptr;
}

// The same, where a miss is a fault of the caller's but no error to raise: the miss writes its
// journal line and gives nullptr.
template <typename ControlType>
ControlType* FoundControl(const QObject& owner, const QString& name,
                          const Caller& caller = Caller::current()) {
    auto* control = FindControl<ControlType>(owner, name);
    if (control == nullptr) {
        NotAvailable(owner, name, caller);
    }
    return control;
}

template <typename ControlType>
ControlType& Control(const QObject& owner, const QString& name,
                     const Caller& caller = Caller::current()) {
    auto* control = FindControl<ControlType>(owner, name);
    if (control == nullptr) {
        NotAvailable(owner, name, caller);
        err::Raise(err::kNoSuchMember);
    }
    return *control;
}

}  // namespace forms
