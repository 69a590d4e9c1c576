#pragma once
// What other areas ask of the workspace.

#include <QString>

#include "shell/modules/AreaCalls.h"

namespace modules {

class WorkspaceCalls {
public:
    virtual ~WorkspaceCalls() = default;
    // The current workspace saved and its number recorded as the last one.
    virtual void fnSetLastWorkSpace() {
        NotAvailable(QStringLiteral("mdlGenericCodes.fnSetLastWorkSpace"));
    }
    // The tickers stacked, the market and board watches fitted, the message centre widened.
    virtual void RepositionForms() {
        NotAvailable(QStringLiteral("mdlGenericCodes.RepositionForms"));
    }
};

inline WorkspaceCalls& Workspace() {
    return AreaCalls<WorkspaceCalls>::Get();
}

}  // namespace modules
