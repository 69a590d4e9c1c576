#pragma once
// The pending-transaction notice: a component refused to send a request while an earlier one
// is still awaited. "OK" only hides it, so a later notice shows the same window where it was.

#include <QLabel>
#include <QPushButton>

#include "core/forms/VbForm.h"

class frmTransanctionPending : public forms::VbForm {
    Q_OBJECT
public:
    frmTransanctionPending();

    QLabel* lblPending() const { return label_; }
    QPushButton* cmdOk() const { return ok_; }

protected:
    void Load() override;

private:
    QLabel* label_;
    QPushButton* ok_;
};
