// What this library registers (its windows, their rows and procedures, its typed calls),
// run once by the program's start after the QApplication exists, in the order its
// sources are linked.

namespace pelkui_instruments {

void RegisterFrmInstrumentSelect();
void RegisterInstrumentOpeners();
void RegisterFrmSecurityInfo();
void RegisterFrmSecuritySpdContract();
void RegisterFrmSecurityContractInfo();
void RegisterFrmInstruAddition();

void Install() {
    RegisterFrmInstrumentSelect();
    RegisterInstrumentOpeners();
    RegisterFrmSecurityInfo();
    RegisterFrmSecuritySpdContract();
    RegisterFrmSecurityContractInfo();
    RegisterFrmInstruAddition();
}

}  // namespace pelkui_instruments
