#pragma once
// The reject-reason window: the text of an order's reject code, shown modal by the books.

#include <QLineEdit>
#include <QPushButton>

#include "core/forms/VbForm.h"

class frmRejectionCode : public forms::VbForm {
    Q_OBJECT
public:
    frmRejectionCode();

    // The text of the reject code, without surrounding blanks; "New Error Code" when empty.
    void SetReason(const QString& text);

    QLineEdit* edtRejCode() const { return reason_; }
    QPushButton* cmdClose() const { return close_; }

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;

private:
    QLineEdit* reason_;
    QPushButton* close_;
};

// The window loaded, the reason in its box as given, shown modal.
void ShowRejectionReason(const QString& reason);
