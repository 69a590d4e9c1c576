#pragma once
// What other areas ask of the order tickets.

#include <QString>

#include "shell/modules/AreaCalls.h"

namespace modules {

class EntryCalls {
public:
    virtual ~EntryCalls() = default;
    // The open odd-lot ticket names the instrument in its caption; nothing when none is open.
    virtual void SetOddLotCaption(const QString& symbol) = 0;
    // The quick entry's order button off while nobody is logged on; its activation in the
    // next session gives it back. Nothing when the quick entry was never built.
    virtual void HoldQuickOrder() = 0;
    // The quick entry's order button on once a session has started: the docked strip is shown
    // without becoming the active window, so its activation may come only later.
    virtual void ReleaseQuickOrder() = 0;
};

template <>
class NotLoaded<EntryCalls> : public EntryCalls {
public:
    void SetOddLotCaption(const QString&) override {
        NotAvailable(QStringLiteral("frmEQOddLotOrderEntry.SetMyCaption"));
    }
    // Without the tickets' library there is no quick entry whose button could be on.
    void HoldQuickOrder() override {}
    void ReleaseQuickOrder() override {}
};

inline EntryCalls& Entry() {
    return AreaCalls<EntryCalls>::Get();
}

}  // namespace modules
