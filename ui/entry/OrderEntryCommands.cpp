// The order ticket under its form name, and its price answer from the notification road. (F2 and
// F3 are the main window's launchers.)

#include "core/forms/FormRegistry.h"
#include "entry/frmEQOddLotOrderEntry.h"
#include "entry/frmEQOrderEntry.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/EntryRows.h"
#include "shell/notification/LogoffHooks.h"

namespace pelkui_entry {

namespace {

// A modification still open at log-off leaves through the window's own reset: setting the mode
// alone kept the symbol and the other locked boxes grey for the next user's new orders. The
// mode is read for both windows before either reset puts it back to "DEFAULT".
void LeaveModificationAtLogoff() {
    frmEQOrderEntry* ticket = forms::FormRegistry::Exists<frmEQOrderEntry>()
                                  ? &forms::FormRegistry::Get<frmEQOrderEntry>()
                                  : nullptr;
    frmEQOddLotOrderEntry* board = forms::FormRegistry::Exists<frmEQOddLotOrderEntry>()
                                       ? &forms::FormRegistry::Get<frmEQOddLotOrderEntry>()
                                       : nullptr;
    const bool ticketModifying =
        ticket != nullptr &&
        (ticket->Modifying() || mdlMain::OrderEntryMode() == QLatin1String("INVORDBOOKRET"));
    const bool boardModifying = board != nullptr && board->Modifying();
    if (ticketModifying) {
        ticket->ResetOrderModifyControls();
    }
    if (boardModifying) {
        board->ResetOrderModifyControls();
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
