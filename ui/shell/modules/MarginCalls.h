#pragma once
// What other areas tell the margin windows: that they subscribe to their reply topics again when
// they next open.

#include <QString>

#include "shell/modules/AreaCalls.h"

namespace modules {

enum class MarginWindow { Statement, EquityMargins };

class MarginCalls {
public:
    virtual ~MarginCalls() = default;
    // The window's menu command: it subscribes as it opens.
    virtual void SubscribeWhenOpened(MarginWindow window) = 0;
    // The log-on: both subscribe as they open, unless the log-on came from the menu (their
    // windows keep the first session's subscriptions).
    virtual void SubscribeAfterLogon(bool subscribe) = 0;
    // The log-off: the statement forgets the request it had out.
    virtual void ForgetStatementRequest() = 0;
};

template <>
class NotLoaded<MarginCalls> : public MarginCalls {
public:
    void SubscribeWhenOpened(MarginWindow) override {
        NotAvailable(QStringLiteral("frmMarginStatement.SubscribeWhenOpened"));
    }
    void SubscribeAfterLogon(bool) override {
        NotAvailable(QStringLiteral("frmMarginStatement.SubscribeAfterLogon"));
    }
    void ForgetStatementRequest() override {
        NotAvailable(QStringLiteral("frmMarginStatement.ForgetStatementRequest"));
    }
};

inline MarginCalls& Margins() {
    return AreaCalls<MarginCalls>::Get();
}

}  // namespace modules
