// What this library registers (its windows, their rows and procedures, its typed calls),
// run once by the program's start after the QApplication exists, in the order its
// sources are linked.

namespace mdlMainGenericCode {
void RegisterMdlMainGenericCodeWatch();
}  // namespace mdlMainGenericCode

namespace web {
void RegisterSessionCommands();
}  // namespace web

namespace pelkui_mainwindow {

void RegisterFrmMainRix();
void RegisterMainWindowSeam();

void Install() {
    RegisterFrmMainRix();
    mdlMainGenericCode::RegisterMdlMainGenericCodeWatch();
    RegisterMainWindowSeam();
    web::RegisterSessionCommands();
}

}  // namespace pelkui_mainwindow
