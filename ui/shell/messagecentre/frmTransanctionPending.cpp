/*
 * Shows a fixed "Transaction Pending" notice whenever the session's rows report one. Registration
 * ties that report to the form's Show, and the OK button calls Hide, so the same window serves the
 * next report.
 */
#include "shell/messagecentre/frmTransanctionPending.h"

#include "shell/modules/WindowRegistration.h"
#include "shell/notification/SessionRows.h"

#include <QVBoxLayout>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"

namespace pelkui_shell_messagecentre {

void RegisterFrmTransanctionPending() {
    // The row connection names Show itself, so the notice takes no data from the report and its
    // text stays as the constructor set it.
    modules::RegisterWindow<frmTransanctionPending>(QStringLiteral("frmTransanctionPending"))
        .row(notification::SessionRows(), &notification::SessionRowRoad::transactionPending,
             &frmTransanctionPending::Show, modules::Reach::Create);
}

}  // namespace pelkui_shell_messagecentre

frmTransanctionPending::frmTransanctionPending()
    : forms::VbForm(QStringLiteral("frmTransanctionPending")) {
    setWindowFlags(Qt::Dialog);
    setCaption(QStringLiteral("Kvo"));
    label_ = new QLabel(QStringLiteral("Transaction Pending"), this);
    label_->setObjectName(QStringLiteral("lblPending"));
    QFont bold = label_->font();
    bold.setBold(true);
    bold.setPointSize(10);
    label_->setFont(bold);
    label_->setAlignment(Qt::AlignCenter);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("cmdOk"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(ok_, 0, Qt::AlignCenter);
    // Hide keeps the form and its place; unloading it here would give up both.
    connect(ok_, &QPushButton::clicked, this, [this] { Hide(); });
    resize(240, 100);
}

void frmTransanctionPending::Load() {
    // Position is in twips, the size is the window's own. This comes before the scaling, which
    // then works on the final base geometry.
    Move(5000, 4000, Width(), Height());
    forms::ScaleFormToScreen(*this);
}
