// What this library registers (its windows, their rows and procedures, its typed calls),
// run once by the program's start after the QApplication exists, in the order its
// sources are linked.

namespace pelkui_positions {

void RegisterFrmEqOrderPosition();
void RegisterFrmConDelivery();
void RegisterFrmConversionLookup();
void RegisterFrmEQTradePos();
void RegisterPositionCommands();
void RegisterFrmFNOTradePosition();
void RegisterFrmExerciseRequest();

void Install() {
    RegisterFrmEqOrderPosition();
    RegisterFrmConDelivery();
    RegisterFrmConversionLookup();
    RegisterFrmEQTradePos();
    RegisterPositionCommands();
    RegisterFrmFNOTradePosition();
    RegisterFrmExerciseRequest();
}

}  // namespace pelkui_positions
