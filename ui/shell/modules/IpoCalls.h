#pragma once
// What other areas ask of the IPO windows.

#include <QString>

#include "shell/modules/AreaCalls.h"

namespace modules {

class IpoCalls {
public:
    virtual ~IpoCalls() = default;
    // The IPO watch opens the IPO ticket for that instrument number.
    virtual void MW_IPOOrderEntry(const QString& instrumentNo) {
        (void)instrumentNo;
        NotAvailable(QStringLiteral("frmIPOView.MW_IPOOrderEntry"));
    }
};

inline IpoCalls& Ipo() {
    return AreaCalls<IpoCalls>::Get();
}

}  // namespace modules
