// What this library registers (its windows, their rows and procedures, its typed calls),
// run once by the program's start after the QApplication exists, in the order its
// sources are linked.

namespace pelkui_options {

void RegisterFrmOptionCalc();
void RegisterFrmOptionChain();

void Install() {
    RegisterFrmOptionCalc();
    RegisterFrmOptionChain();
}

}  // namespace pelkui_options
