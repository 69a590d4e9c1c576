// Every error of the program that no procedure handled, in the window layers and in the
// reference data, is reported through the error library.

#include "core/err/Guard.h"
#include "core/refdata/Report.h"

namespace pelkui_shell_modules {

void RegisterErrorReporting() {
    err::InstallErrorReporting();
    refdata::SetErrorReporter(err::ReportThroughLibrary);
}

}  // namespace pelkui_shell_modules
