#pragma once
// Windows of other areas as the main window's tests need them: only the members it calls.

#include <QLabel>

#include "core/forms/VbForm.h"

// A board watch: records the calls the launcher makes.
class frmMwBoardTemplateStandIn : public forms::VbForm {
    Q_OBJECT
public:
    frmMwBoardTemplateStandIn() : VbForm(QStringLiteral("frmMwBoardTemplate")) {
        setMdiChild(true);
        label = new QLabel(this);
        label->setObjectName(QStringLiteral("lblPname"));
    }
    Q_INVOKABLE void SetDefaultsToForm() { calls << QStringLiteral("defaults"); }
    Q_INVOKABLE void SetDefaultValues() { calls << QStringLiteral("setup ") + label->text(); }
    Q_INVOKABLE void OtherBookrequest(int board) {
        calls << QStringLiteral("request %1").arg(board);
    }
    QLabel* label;
    QStringList calls;
};
