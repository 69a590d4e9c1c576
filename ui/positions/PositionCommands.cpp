// The main window's equity position command: the window shown, the investor box prepared for
// a dealer (the retained account or nothing) or Refresh focused for an investor.

#include <QWidget>

#include "core/forms/FormRegistry.h"
#include "core/session/SessionState.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowFacts.h"

namespace {

namespace M = mdlMainGenericCode;

void ShowEquityPosition() {
    forms::FormBase* window = M::Window(QStringLiteral("frmEqOrderPosition"));
    if (window == nullptr) {
        return;
    }
    window->Show();
    QWidget* w = window->widget();
    QWidget* box = w->findChild<QWidget*>(QStringLiteral("cmbInvestorID"));
    QWidget* refresh = w->findChild<QWidget*>(QStringLiteral("cmdrefresh"));
    if (session::Session().InvestorLogin) {
        if (refresh != nullptr && refresh->isEnabled()) {
            refresh->setFocus();
        }
    } else if (box != nullptr) {
        box->setEnabled(true);
        box->setFocus();
    }
    if (box != nullptr && box->isEnabled()) {
        const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
        modules::SetWidgetText(*box, d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                                         ? mdlMain::OrderEntryContext().RetainedAccount
                                         : QString());
        if (QWidget* list = w->findChild<QWidget*>(QStringLiteral("lstInvID"))) {
            list->setVisible(false);
        }
    }
    window->Hide();
    window->Show();
    window->raiseStep();
}

}  // namespace

namespace pelkui_positions {

void RegisterPositionCommands() {
    M::Procedures::Register(modules::MenuItemProcedure(menus::mniEqPosition),
                            [] { ShowEquityPosition(); });
}

}  // namespace pelkui_positions
