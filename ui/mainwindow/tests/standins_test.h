#pragma once
// Windows of other areas as the main window's tests need them: only the members it calls.

#include <QLabel>

#include "core/forms/VbForm.h"
#include "watch/xBoarder.h"

// A board watch: records the calls the launcher makes.
class frmMwBoardTemplateStandIn : public forms::VbForm, public xBoarder::BoardWatch {
    Q_OBJECT
public:
    frmMwBoardTemplateStandIn() : VbForm(QStringLiteral("frmMwBoardTemplate")) {
        setMdiChild(true);
        label = new QLabel(this);
        label->setObjectName(QStringLiteral("lblPname"));
    }
    void SetDefaultsToForm() override { calls << QStringLiteral("defaults"); }
    void SetDefaultValues() override { calls << QStringLiteral("setup ") + label->text(); }
    void SetBoardName(const QString& name) override { label->setText(name); }
    void OtherBookrequest(int board) override { calls << QStringLiteral("request %1").arg(board); }
    QLabel* label;
    QStringList calls;
};
