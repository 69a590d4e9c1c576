#pragma once
// The password asked again of an investor before the first order action of a session. The
// typed text is checked against the kept hash of the log-on password and never kept.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/forms/VbForm.h"

class frmAuthentication : public forms::VbForm {
    Q_OBJECT
public:
    frmAuthentication();

    Q_INVOKABLE void cmdSubmit_Click();
    Q_INVOKABLE void cmdCancel_Click();

    QLineEdit* edtPassword() const { return edtPassword_; }

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;

private:
    QLabel* lbltransAuth_;
    QLabel* lblEnterPass_;
    QLineEdit* edtPassword_;
    QPushButton* cmdSubmit_;
    QPushButton* cmdCancel_;
};

namespace startup {
// The guard of an order action: true when it may go on. An investor who has not re-entered the
// password gets the window (modal or not) and the action is abandoned.
bool TransactionAllowed(bool modal);
}  // namespace startup
