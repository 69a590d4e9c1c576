#pragma once
// The main window: the MDI frame every child window of the program opens in, with its menu
// bar and status bar. Closing it ends the program: the other windows are unloaded first, and
// any of them may still refuse.

#include <QMdiArea>

#include "core/forms/VbForm.h"

class frmMainRix : public forms::VbMdiForm {
    Q_OBJECT
public:
    frmMainRix();
    ~frmMainRix() override;

    QMdiArea* mdiArea() const { return mdiArea_; }

protected:
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    QMdiArea* mdiArea_;
};
