// The order ticket's answer reaches it through the notification road. (F2 and F3 are the main
// window's launchers.)

#include "core/forms/FormRegistry.h"
#include "core/notification/Consumers.h"
#include "entry/frmEQOrderEntry.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    notification::Consumers::Register(
        QStringLiteral("frmEQOrderEntry.UpdatePriceRecToForm"), std::function<void()>([] {
            if (auto* ticket = dynamic_cast<frmEQOrderEntry*>(
                    forms::FormRegistry::FindByName(QStringLiteral("frmEQOrderEntry")))) {
                ticket->UpdatePriceRecToForm();
            }
        }));
    return true;
}();

}  // namespace
