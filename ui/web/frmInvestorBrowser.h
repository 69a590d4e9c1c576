#pragma once
// The shared browser window of the back-office pages ("Investor Browser"): one browser view
// that fills it. The caller shows it, sets its caption and hands it the page address. Esc or the
// close box unloads it; the next use loads a fresh window, placed again.

#include "core/forms/VbForm.h"

namespace widgets {
class BrowserView;
}

class frmInvestorBrowser : public forms::VbForm {
    Q_OBJECT
public:
    frmInvestorBrowser();

    // Navigates to the address (nothing for an empty one) and brings a minimised window back.
    // Errors inside are passed over.
    Q_INVOKABLE void CallInvestorURL(const QString& address);
    // Top 6000, Left 2500, Height 3000 twips of the design screen; the width stays.
    void form_pos();
    // The Esc key (27) unloads the window.
    Q_INVOKABLE void Form_KeyPress(int keyAscii);

    widgets::BrowserView* brwWebBrowser() const { return browser_; }

protected:
    void Load() override;
    void KeyDown(int16_t& keyCode, int16_t shift) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitBrowser();

    widgets::BrowserView* browser_;
    bool placed_ = false;
};
