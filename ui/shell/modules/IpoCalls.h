#pragma once
// What other areas ask of the IPO windows.

#include <QString>

#include "shell/modules/AreaCalls.h"
#include "shell/modules/DepthCalls.h"

namespace modules {

class IpoCalls {
public:
    virtual ~IpoCalls() = default;
    // The IPO watch opens the IPO ticket for that instrument number.
    virtual void MW_IPOOrderEntry(const QString& instrumentNo) = 0;
    // An IPO depth window for the instrument; false when that window is not built.
    virtual bool OpenIpoDepth(const DepthOpening& opening) = 0;
    // The IPO watch asks for the prices of its rows.
    virtual void PrepareGetsnapshot() = 0;
    // The IPO watch of the menu: shown, its prices asked, then shown and raised.
    virtual void ShowIpoWatch() = 0;
    // The IPO depth's default instance, which only opens windows and is never one of them.
    virtual bool IsIpoDepthOpener(const forms::FormBase& window) = 0;
    // A buy key over the IPO ticket: its investor box enabled and given the keyboard; nothing
    // when the window is no IPO ticket.
    virtual void TakeInvestorOnIpoTicket(forms::FormBase& ticket) = 0;
    // The IPO order book shown and brought up, its client box focused when it takes input.
    virtual void ShowIpoOrderBook() = 0;
    // The unique symbol an IPO depth window shows; empty for any other window.
    virtual QString IpoDepthSymbol(const forms::FormBase& window) = 0;
    // The first IPO depth window that is built and not unloaded; none when there is none.
    // Never creates one.
    virtual forms::FormBase* BuiltIpoDepth() = 0;
};

template <>
class NotLoaded<IpoCalls> : public IpoCalls {
public:
    void MW_IPOOrderEntry(const QString&) override {
        NotAvailable(QStringLiteral("frmIPOView.MW_IPOOrderEntry"));
    }
    bool OpenIpoDepth(const DepthOpening&) override {
        NotAvailable(QStringLiteral("frmIPOStkQt.GETSYMBOLCODE"));
        return false;
    }
    void PrepareGetsnapshot() override {
        NotAvailable(QStringLiteral("frmIPOView.PrepareGetsnapshot"));
    }
    void ShowIpoWatch() override { NotAvailable(QStringLiteral("frmIPOView")); }
    bool IsIpoDepthOpener(const forms::FormBase&) override {
        NotAvailable(QStringLiteral("frmIPOStkQt"));
        return false;
    }
    void TakeInvestorOnIpoTicket(forms::FormBase&) override {
        NotAvailable(QStringLiteral("frmIPOOrderEntry"));
    }
    void ShowIpoOrderBook() override { NotAvailable(QStringLiteral("frmIPOOrderBook")); }
    // Without the IPO library no IPO depth window exists.
    QString IpoDepthSymbol(const forms::FormBase&) override { return {}; }
    forms::FormBase* BuiltIpoDepth() override {
        NotAvailable(QStringLiteral("frmIPOStkQt"));
        return nullptr;
    }
};

inline IpoCalls& Ipo() {
    return AreaCalls<IpoCalls>::Get();
}

}  // namespace modules
