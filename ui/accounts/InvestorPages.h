#pragma once
// Two small windows that take an investor ID and open a back-office page for it: the investor
// details page in the shared browser window, and the net worth or online fund transfer page
// in the window's own browser below its entry strip. GUI thread only.

#include <QLabel>
#include <QPushButton>
#include <QString>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"

namespace books {
class InvestorIdBox;
}
namespace widgets {
class BrowserView;
}

namespace accounts {
// The page addresses, every value percent-encoded.
QString InvestorDetailsAddress(const QString& investorId);
QString NetWorthAddress(const QString& investorId, int32_t groupNo);
QString OnlineFundAddress(int32_t groupNo);
}  // namespace accounts

class FrmInvestorDetail : public forms::VbForm {
    Q_OBJECT
public:
    FrmInvestorDetail();
    Q_INVOKABLE void Command1_Click();
    // The menu command "Investor Details".
    Q_INVOKABLE void OpenFromMenu();
    books::InvestorIdBox* edtInvestorID() const { return investor_; }

protected:
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& keyAscii) override;

private:
    books::InvestorIdBox* investor_;
    QPushButton* refresh_;
};

class frmInvestorNetworth : public forms::VbForm {
    Q_OBJECT
public:
    frmInvestorNetworth();
    Q_INVOKABLE void Command1_Click();
    // The menu commands: "NetWorth" reuses one window, "Online Fund Transfer" opens a new one.
    static frmInvestorNetworth& OpenNetWorth();
    static frmInvestorNetworth& OpenOnlineFund();
    books::InvestorIdBox* edtInvestorID() const { return investor_; }
    widgets::BrowserView* brwWebBrowser() const { return browser_; }

protected:
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& keyAscii) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SizeOnScreen(int widthTwips, int heightTwips);
    QWidget* Frame1_;
    books::InvestorIdBox* investor_;
    forms::VbComboBox* cmbGroup_;
    QLabel* lblGroup_;
    QPushButton* get_;
    widgets::BrowserView* browser_;
};
