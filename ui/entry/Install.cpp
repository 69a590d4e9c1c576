// What this library registers (its windows, their rows and procedures, its typed calls),
// run once by the program's start after the QApplication exists, in the order its
// sources are linked.

namespace pelkui_entry {

void RegisterOrderEntryCommands();
void RegisterFrmQOrderEntry();
void RegisterFrmEntrySet();
void RegisterFrmMappingQty();
void RegisterFrmOrderPreview();
void RegisterFrmTraderLmit();
void RegisterFrmBulkDelete();
void RegisterMdlODDLotPanel();
void RegisterFrmEQOddLotOrderEntry();
void RegisterFrmBulkOrder();

void Install() {
    RegisterOrderEntryCommands();
    RegisterFrmQOrderEntry();
    RegisterFrmEntrySet();
    RegisterFrmMappingQty();
    RegisterFrmOrderPreview();
    RegisterFrmTraderLmit();
    RegisterFrmBulkDelete();
    RegisterMdlODDLotPanel();
    RegisterFrmEQOddLotOrderEntry();
    RegisterFrmBulkOrder();
}

}  // namespace pelkui_entry
