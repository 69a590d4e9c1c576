#pragma once
// What other areas ask of the position windows.

#include <QString>

#include "shell/modules/AreaCalls.h"

namespace modules {

class PositionCalls {
public:
    virtual ~PositionCalls() = default;
    // The exercise window opened from the menu: shown with its books, and its investor boxes
    // given the account code (empty when none is retained) unless the request's box is locked.
    virtual void OpenExercise(const QString& accountCode) = 0;
};

template <>
class NotLoaded<PositionCalls> : public PositionCalls {
public:
    void OpenExercise(const QString&) override {
        NotAvailable(QStringLiteral("frmExerciseRequest"));
    }
};

inline PositionCalls& Positions() {
    return AreaCalls<PositionCalls>::Get();
}

}  // namespace modules
