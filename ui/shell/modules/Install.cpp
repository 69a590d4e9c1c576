// What this library registers (its windows, their rows and procedures, its typed calls),
// run once by the program's start after the QApplication exists, in the order its
// sources are linked.

#include "shell/modules/mdlMainWindows.h"

namespace pelkui_shell_modules {

void RegisterErrorReporting();
void RegisterFrmAuthentication();

void Install() {
    RegisterErrorReporting();
    RegisterFrmAuthentication();
    mdlMain::DeclareWindowNames();
}

}  // namespace pelkui_shell_modules
