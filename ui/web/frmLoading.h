#pragma once
// The wait window of a masters download: one line asking the user to wait. Shown modal by the
// download command; the answer hides it, or, when none comes, the query time-out does (with a
// log line) so that the program is never left behind a wait that cannot end.

#include <QTimer>

#include "core/forms/VbForm.h"

class frmLoading : public forms::VbForm {
    Q_OBJECT
public:
    frmLoading();

    // Shows the window and returns once it is hidden: true when no answer came and the window
    // was released after timeoutSec.
    bool ShowModalFor(int timeoutSec);
    bool IsWaiting() const { return waiting_; }

protected:
    void Load() override;

private:
    bool waiting_ = false;
    bool timedOut_ = false;
    QTimer timeout_;
};
