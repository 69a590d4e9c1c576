// What this library registers (its windows, their rows and procedures, its typed calls),
// run once by the program's start after the QApplication exists, in the order its
// sources are linked.

namespace pelkui_funds {

void RegisterFundDialogs();
void RegisterFrmFundOrders();
void RegisterFrmMFOrdModify();
void RegisterFrmMFView();
void RegisterFrmMFSearch();
void RegisterFrmMFTxns();
void RegisterFrmMFOrderBook();
void RegisterFrmMFHoldingBook();
void RegisterFrmMFHoldDetails();
void RegisterFrmMFSysOrderBook();
void RegisterFrmMFDP();
void RegisterFrmMFOrderTrail();
void RegisterFrmMFOrderDetail();

void Install() {
    RegisterFundDialogs();
    RegisterFrmFundOrders();
    RegisterFrmMFOrdModify();
    RegisterFrmMFView();
    RegisterFrmMFSearch();
    RegisterFrmMFTxns();
    RegisterFrmMFOrderBook();
    RegisterFrmMFHoldingBook();
    RegisterFrmMFHoldDetails();
    RegisterFrmMFSysOrderBook();
    RegisterFrmMFDP();
    RegisterFrmMFOrderTrail();
    RegisterFrmMFOrderDetail();
}

}  // namespace pelkui_funds
