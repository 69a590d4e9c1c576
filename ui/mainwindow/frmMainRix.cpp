#include "mainwindow/frmMainRix.h"

#include <QMenuBar>
#include <QStatusBar>

#include "core/forms/FormRegistry.h"

namespace {
[[maybe_unused]] const bool kRegistered = forms::FormRegistry::Register<frmMainRix>("frmMainRix");
}

frmMainRix::frmMainRix() : forms::VbMdiForm(QStringLiteral("frmMainRix")) {
    setHideOnClose(false);
    setCaption(QStringLiteral("Pelk"));
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("MDIArea"));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    menuBar()->setObjectName(QStringLiteral("mnuMain"));
    statusBar()->setObjectName(QStringLiteral("stBarRix"));
    resize(1024, 740);
    forms::FormRegistry::SetMdiArea(mdiArea_);
}

frmMainRix::~frmMainRix() {
    if (forms::FormRegistry::MdiArea() == mdiArea_) {
        forms::FormRegistry::SetMdiArea(nullptr);
    }
}

void frmMainRix::QueryUnload(bool& cancel, forms::UnloadMode /*mode*/) {
    // The program ends with its main window: every other window unloads now.
    const bool wasQuitting = forms::FormRegistry::Quitting();
    forms::FormRegistry::SetQuitting(true);
    for (forms::FormBase* form : forms::FormRegistry::LoadedForms()) {
        if (form != this && !form->unloadForm(forms::UnloadMode::MdiForm)) {
            forms::FormRegistry::SetQuitting(wasQuitting);
            cancel = true;
            return;
        }
    }
}
