#pragma once
// The password change window: the three entries are checked against the rules in their order,
// the request goes to the log-on component and the window closes without waiting for the
// answer. The old password is checked against the kept hash of the log-on password; no
// password is kept after the send.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/forms/VbForm.h"

class frmChangePassword : public forms::VbForm {
    Q_OBJECT
public:
    frmChangePassword();

    Q_INVOKABLE void cmdok_Click();
    Q_INVOKABLE void cmdcancel_Click();
    // The key to keep: 0 (discarded) for a space, every other key unchanged.
    static int16_t keyvalid(int16_t keyAscii);
    // At least one ASCII digit and one ASCII letter.
    static bool checkAlphaNumeric(const QString& text);
    // At least one character that is no ASCII digit or letter; false for an empty text.
    Q_INVOKABLE static bool specialCheck(const QString& text);

    QLineEdit* edtoldpassword() const { return edtoldpassword_; }
    QLineEdit* edtnewpassword() const { return edtnewpassword_; }
    QLineEdit* edtconfirmpassword() const { return edtconfirmpassword_; }
    QPushButton* cmdok() const { return cmdok_; }
    QPushButton* cmdcancel() const { return cmdcancel_; }

protected:
    void Load() override;

private:
    // True when every rule passes; else the failing rule's box was shown and the focus set.
    bool Validations();

    QLabel* lbloldpass_;
    QLabel* lblnewpass_;
    QLabel* lblconfirmpass_;
    QLineEdit* edtoldpassword_;
    QLineEdit* edtnewpassword_;
    QLineEdit* edtconfirmpassword_;
    QPushButton* cmdok_;
    QPushButton* cmdcancel_;
};

namespace startup {

// A log-on result that arrives while the log-on window is hidden after a change request is the
// server's refusal of the change: its text is shown in a box titled "Password" and in the log
// tab. True when the result was taken that way (the log-on window then leaves it alone).
bool TakePasswordChangeRefusal();

}  // namespace startup

namespace mdlMainGenericCode {

// The answer to a password change: on success the program ends (close code 111).
void fnPasswordActivation();

}  // namespace mdlMainGenericCode
