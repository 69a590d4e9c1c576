// What this library registers (its windows, their rows and procedures, its typed calls),
// run once by the program's start after the QApplication exists, in the order its
// sources are linked.

namespace pelkui_margins {

void RegisterFrmEquityMargins();
void RegisterFrmFnoMarginCons();
void RegisterFrmMarginStatement();

void Install() {
    RegisterFrmEquityMargins();
    RegisterFrmFnoMarginCons();
    RegisterFrmMarginStatement();
}

}  // namespace pelkui_margins
