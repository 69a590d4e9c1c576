// What this library registers (its windows, their rows and procedures, its typed calls),
// run once by the program's start after the QApplication exists, in the order its
// sources are linked.

namespace books {
void RegisterFrmInvestorTradeBook();
void RegisterFrmInvestorTradeBook_Split();
}  // namespace books

namespace pelkui_books {

void RegisterBookCommands();
void RegisterFrmEQOrdBook();
void RegisterFrmEQOrdBook_Split();
void RegisterFrmEQOrdSpread();
void RegisterFrmEQSpreadEntry();
void RegisterFrmEQTradeBook();
void RegisterFrmInvesterSpdQuery();
void RegisterFrmInvestorOrdBook();
void RegisterFrmOrderTrail();
void RegisterFrmTotal();

void Install() {
    RegisterBookCommands();
    RegisterFrmEQOrdBook();
    RegisterFrmEQOrdBook_Split();
    RegisterFrmEQOrdSpread();
    RegisterFrmEQSpreadEntry();
    RegisterFrmEQTradeBook();
    RegisterFrmInvesterSpdQuery();
    RegisterFrmInvestorOrdBook();
    books::RegisterFrmInvestorTradeBook();
    books::RegisterFrmInvestorTradeBook_Split();
    RegisterFrmOrderTrail();
    RegisterFrmTotal();
}

}  // namespace pelkui_books
