#pragma once
// Windows of other pieces as the main window's tests need them: only the members it calls.

#include "core/forms/VbForm.h"

class frmTickerStandIn : public forms::VbForm {
    Q_OBJECT
public:
    frmTickerStandIn() : VbForm(QStringLiteral("frmTicker")) { setCaption(QStringLiteral("Ticker")); }
    Q_INVOKABLE void InitialiseTickerMap() { ++rebuilt; }
    int rebuilt = 0;
};
