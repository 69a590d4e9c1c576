#pragma once
// What other areas ask of the web pages.

#include <QString>

#include "shell/modules/AreaCalls.h"

namespace modules {

class WebCalls {
public:
    virtual ~WebCalls() = default;
    // The company details page at that address, shown; an open one is closed first when a
    // symbol is given.
    virtual void ShowCompanyDetails(const QString& symbol, const QString& address) = 0;
};

template <>
class NotLoaded<WebCalls> : public WebCalls {
public:
    void ShowCompanyDetails(const QString&, const QString&) override {
        NotAvailable(QStringLiteral("frmCompanyDetailsWeb.NavigateURL"));
    }
};

inline WebCalls& Web() {
    return AreaCalls<WebCalls>::Get();
}

}  // namespace modules
