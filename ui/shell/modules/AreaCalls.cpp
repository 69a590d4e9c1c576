#include "shell/modules/AreaCalls.h"

namespace modules {

void NotAvailable(const QString& name, const forms::Caller& caller) {
    forms::NotAvailable(name, caller);
}

}  // namespace modules
