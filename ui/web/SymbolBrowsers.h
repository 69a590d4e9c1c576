#pragma once
// The three small browser windows of the exchange pages ("Market Tracker", "FX Tracker",
// "Historical Chart"): one browser view each, placed at top 3000, left 1000 twips at load; Esc
// unloads. Unlike the investor browser they leave a minimised window as it is.

#include "core/forms/VbForm.h"

namespace widgets {
class BrowserView;
}

class SymbolBrowser : public forms::VbForm {
    Q_OBJECT
public:
    enum class Kind { About, Historical, FxTracker };

    // The window of the kind unloaded when open, then loaded afresh and shown.
    static SymbolBrowser& Restart(Kind kind);
    // The chart window: unloaded first when visible, then shown maximised.
    static SymbolBrowser& Historical();

    // Navigates to the address; nothing for an empty one; errors are passed over.
    Q_INVOKABLE void CallInvestorURL(const QString& address);
    void form_pos();
    Q_INVOKABLE void Form_KeyPress(int keyAscii);
    widgets::BrowserView* brwWebBrowser() const { return browser_; }

protected:
    SymbolBrowser(const QString& formName, const QString& caption);
    void Load() override;
    void KeyDown(int16_t& keyCode, int16_t shift) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    widgets::BrowserView* browser_;
};

class frmAboutBrowser : public SymbolBrowser {
    Q_OBJECT
public:
    frmAboutBrowser();
};
class frmHistoricalBrowser : public SymbolBrowser {
    Q_OBJECT
public:
    frmHistoricalBrowser();
};
class frmFxTrackerBrowser : public SymbolBrowser {
    Q_OBJECT
public:
    frmFxTrackerBrowser();
};
