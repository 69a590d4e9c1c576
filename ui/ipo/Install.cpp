// What this library registers (its windows, their rows and procedures, its typed calls),
// run once by the program's start after the QApplication exists, in the order its
// sources are linked.

namespace pelkui_ipo {

void RegisterFrmIPOIssueCode();
void RegisterFrmIPOView();
void RegisterFrmIPOStkQt();
void RegisterIpoSamples();
void RegisterFrmIPODetails();
void RegisterFrmIPOOrderEntry();
void RegisterFrmIPOOrderPreview();
void RegisterFrmIPOOrderBook();
void RegisterFrmIPOOrderDetail();
void RegisterFrmIPOOrderModify();

void Install() {
    RegisterFrmIPOIssueCode();
    RegisterFrmIPOView();
    RegisterFrmIPOStkQt();
    RegisterIpoSamples();
    RegisterFrmIPODetails();
    RegisterFrmIPOOrderEntry();
    RegisterFrmIPOOrderPreview();
    RegisterFrmIPOOrderBook();
    RegisterFrmIPOOrderDetail();
    RegisterFrmIPOOrderModify();
}

}  // namespace pelkui_ipo
