// What this library registers (its windows, their rows and procedures, its typed calls),
// run once by the program's start after the QApplication exists, in the order its
// sources are linked.

namespace pelkui_depth {

void InstallDepthOpeners();
void RegisterFrmStkQt();
void RegisterFrmMWStkQt();
void RegisterFrmNBStkQt();
void RegisterFrmStkQtSpread();
void RegisterFrmQuickWatch();

void Install() {
    InstallDepthOpeners();
    RegisterFrmStkQt();
    RegisterFrmMWStkQt();
    RegisterFrmNBStkQt();
    RegisterFrmStkQtSpread();
    RegisterFrmQuickWatch();
}

}  // namespace pelkui_depth
