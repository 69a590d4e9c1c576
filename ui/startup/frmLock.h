#pragma once
// The workstation lock: a modal dialog over the session that only the log-on password opens
// again (checked against the kept hash). Three wrong entries in a row end the program. One lock
// at a time: a lock asked for while one is shown is passed over.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/forms/VbForm.h"

class frmLock : public forms::VbForm {
    Q_OBJECT
public:
    frmLock();

    Q_INVOKABLE void cmdOK_Click();

    QLabel* Label1() const { return label1_; }
    QLineEdit* txtPassword() const { return txtPassword_; }
    QPushButton* cmdOK() const { return cmdOK_; }

protected:
    void Load() override;
    void Activate() override;

private:
    void txtPassword_Change();

    QLabel* label1_;
    QLineEdit* txtPassword_;
    QPushButton* cmdOK_;
};

namespace startup {

inline const QString kLockedText = QStringLiteral(
    "                       Pelk Workstation Locked.                    Enter Valid Password to "
    "unlock it.");
inline const QString kRetryText = QStringLiteral("You've entered an invalid password.\r\nRetry...");

// Shows the lock until the log-on password is entered; after the third wrong entry the program
// ends (close code 111). Returns at once when a lock is already shown.
void LockWorkstation();
// A lock is shown.
bool LockActive();
// What Unlock accepted last (trimmed); empty when the dialog closed another way.
QString& LockEntry();

}  // namespace startup
