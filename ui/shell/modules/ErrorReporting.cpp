// Every error of the program that no procedure handled, in the window layers and in the
// reference data, is reported through the error library.

#include "core/err/Guard.h"
#include "core/refdata/Report.h"

namespace {

[[maybe_unused]] const bool kReportingInstalled = [] {
    err::InstallErrorReporting();
    refdata::SetErrorReporter(err::ReportThroughLibrary);
    return true;
}();

}  // namespace
