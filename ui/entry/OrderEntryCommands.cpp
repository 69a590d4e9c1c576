// The order ticket under its form name, and its price answer from the notification road. (F2 and
// F3 are the main window's launchers.)

#include "core/forms/FormRegistry.h"
#include "entry/frmEQOrderEntry.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/EntryRows.h"
#include "shell/notification/LogoffHooks.h"

namespace pelkui_entry {

namespace {

// A modification still open at log-off leaves through the ticket's own reset: setting the mode
// alone kept the symbol and the other locked boxes grey for the next user's new orders.
void LeaveModificationAtLogoff() {
    if (!forms::FormRegistry::Exists<frmEQOrderEntry>()) {
        return;
    }
    frmEQOrderEntry& ticket = forms::FormRegistry::Get<frmEQOrderEntry>();
    if (ticket.Modifying() || mdlMain::OrderEntryMode() == QLatin1String("INVORDBOOKRET")) {
        ticket.ResetOrderModifyControls();
    }
}

}  // namespace

void RegisterOrderEntryCommands() {
    modules::RegisterWindow<frmEQOrderEntry>(QStringLiteral("frmEQOrderEntry"))
        .row(notification::EntryRows(), &notification::EntryRowRoad::priceAnswer,
             &frmEQOrderEntry::UpdatePriceRecToForm);
    // Before the investor boxes are unlocked, so that their reset is the last word on them.
    notification::LogoffHooks::Register(QStringLiteral("OrderTicketModifyReset"), 0,
                                        &LeaveModificationAtLogoff);
}

}  // namespace pelkui_entry
