#include "shell/modules/AreaCalls.h"

#include "shell/modules/MainRoutines.h"

namespace modules {

void NotAvailable(const QString& name) {
    mdlMainGenericCode::Log(name + QStringLiteral(" is not available; nothing done"));
}

}  // namespace modules
