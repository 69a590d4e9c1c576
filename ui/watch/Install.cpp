// What this library registers (its windows, their rows and procedures, its typed calls),
// run once by the program's start after the QApplication exists, in the order its
// sources are linked.

namespace pelkui_watch {

void RegisterFrmMwBoardTemplate();
void RegisterFrmComputation();
void RegisterFrmMW();
void RegisterFrmMWConfig();
void RegisterFrmMwNavigatiion();

void Install() {
    RegisterFrmMwBoardTemplate();
    RegisterFrmComputation();
    RegisterFrmMW();
    RegisterFrmMWConfig();
    RegisterFrmMwNavigatiion();
}

}  // namespace pelkui_watch
