#pragma once
// What other areas ask of the workspace.

#include <QString>

#include "shell/modules/AreaCalls.h"

namespace modules {

class WorkspaceCalls {
public:
    virtual ~WorkspaceCalls() = default;
    // The current workspace saved and its number recorded as the last one.
    virtual void fnSetLastWorkSpace() = 0;
    // The tickers stacked, the market and board watches fitted, the message centre widened.
    virtual void RepositionForms() = 0;
};

template <>
class NotLoaded<WorkspaceCalls> : public WorkspaceCalls {
public:
    void fnSetLastWorkSpace() override {
        NotAvailable(QStringLiteral("mdlGenericCodes.fnSetLastWorkSpace"));
    }
    void RepositionForms() override {
        NotAvailable(QStringLiteral("mdlGenericCodes.RepositionForms"));
    }
};

inline WorkspaceCalls& Workspace() {
    return AreaCalls<WorkspaceCalls>::Get();
}

}  // namespace modules
