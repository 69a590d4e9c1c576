// What this library registers (its windows, their rows and procedures, its typed calls),
// run once by the program's start after the QApplication exists, in the order its
// sources are linked.

namespace pelkui_accounts {

void RegisterFrmCashStatement();
void RegisterFrmStockStatement();
void RegisterFrmCashTransfer();
void RegisterFrmStockTransfer();
void RegisterInvestorPages();
void RegisterFrmInvstIDBrowser();
void RegisterFrmPayinPayout();

void Install() {
    RegisterFrmCashStatement();
    RegisterFrmStockStatement();
    RegisterFrmCashTransfer();
    RegisterFrmStockTransfer();
    RegisterInvestorPages();
    RegisterFrmInvstIDBrowser();
    RegisterFrmPayinPayout();
}

}  // namespace pelkui_accounts
