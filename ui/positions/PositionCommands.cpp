// The main window's equity position command: the window shown, the investor box prepared for
// a dealer (the retained account or nothing) or Refresh focused for an investor.

#include <QPushButton>

#include "books/InvestorIdBox.h"
#include "core/forms/FormRegistry.h"
#include "core/session/SessionState.h"
#include "positions/frmEqOrderPosition.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowFacts.h"
#include "widgets/LookAheadList.h"

namespace {

namespace M = mdlMainGenericCode;

void ShowEquityPosition() {
    auto& window = modules::LoadedWindow<frmEqOrderPosition>();
    window.Show();
    books::InvestorIdBox& box = window.cmbInvestorID();
    QPushButton& refresh = window.cmdrefresh();
    if (session::Session().InvestorLogin) {
        if (refresh.isEnabled()) {
            refresh.setFocus();
        }
    } else {
        box.setEnabled(true);
        box.setFocus();
    }
    if (box.isEnabled()) {
        const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
        box.setText(d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                        ? mdlMain::OrderEntryContext().RetainedAccount
                        : QString());
        box.list().setVisible(false);
    }
    window.Hide();
    window.Show();
    window.raiseStep();
    // Shown again the window gives its first control the keyboard: an investor's goes to Refresh.
    if (session::Session().InvestorLogin && refresh.isEnabled()) {
        refresh.setFocus();
    }
}

}  // namespace

namespace pelkui_positions {

void RegisterPositionCommands() {
    M::Procedures::Register(modules::MenuItemProcedure(menus::mniEqPosition),
                            [] { ShowEquityPosition(); });
}

}  // namespace pelkui_positions
