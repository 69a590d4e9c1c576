// The order ticket under its form name, and its price answer from the notification road. (F2 and
// F3 are the main window's launchers.)

#include "entry/frmEQOrderEntry.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/EntryRows.h"

namespace pelkui_entry {

void RegisterOrderEntryCommands() {
    modules::RegisterWindow<frmEQOrderEntry>(QStringLiteral("frmEQOrderEntry"))
        .row(notification::EntryRows(), &notification::EntryRowRoad::priceAnswer,
             &frmEQOrderEntry::UpdatePriceRecToForm);
}

}  // namespace pelkui_entry
