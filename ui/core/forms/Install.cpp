// What this library registers (its windows, their rows and procedures, its typed calls),
// run once by the program's start after the QApplication exists, in the order its
// sources are linked.

namespace pelkcore {

void RegisterFrmShowError();
void RegisterFrmInputBox();

void Install() {
    RegisterFrmShowError();
    RegisterFrmInputBox();
}

}  // namespace pelkcore
