// What this library registers (its windows, their rows and procedures, its typed calls),
// run once by the program's start after the QApplication exists, in the order its
// sources are linked.

namespace mdlPelkwProtector {
void RegisterSafeExit();
}  // namespace mdlPelkwProtector

namespace startup {
void RegisterSessionActions();
void DeclareMenuItemsByName();
}  // namespace startup

namespace mdlMainGenericCode {
void RegisterFrmChangePassword();
}  // namespace mdlMainGenericCode

namespace pelkui_startup {

void RegisterFrmLock();
void RegisterFrmLogOn();

void Install() {
    mdlPelkwProtector::RegisterSafeExit();
    startup::RegisterSessionActions();
    startup::DeclareMenuItemsByName();
    mdlMainGenericCode::RegisterFrmChangePassword();
    RegisterFrmLock();
    RegisterFrmLogOn();
}

}  // namespace pelkui_startup
