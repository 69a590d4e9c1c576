#pragma once
// Controls reached by name on a form passed as a generic object: a member the form lacks is
// run-time error 438, as a late-bound call to it would be.

#include <QObject>
#include <QString>

#include "core/vb/VbError.h"

namespace forms {

template <typename ControlType>
ControlType& Control(const QObject& owner, const QString& name) {
    auto* control = owner.findChild<ControlType*>(name);
    if (control == nullptr) {
        err::Raise(err::kNoSuchMember);
    }
    return *control;
}

}  // namespace forms
