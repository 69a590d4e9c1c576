// What this library registers (its windows, their rows and procedures, its typed calls),
// run once by the program's start after the QApplication exists, in the order its
// sources are linked.

namespace messagecentre {
void RegisterPelkLog();
}  // namespace messagecentre

namespace pelkui_shell_messagecentre {

void RegisterFrmAlertMsg();
void RegisterFrmDummy();
void RegisterFrmErrorCode();
void RegisterFrmMessageWindow();
void RegisterFrmMktPhase();
void RegisterFrmRejectionCode();
void RegisterFrmShowLog();
void RegisterFrmTransanctionPending();

void Install() {
    messagecentre::RegisterPelkLog();
    RegisterFrmAlertMsg();
    RegisterFrmDummy();
    RegisterFrmErrorCode();
    RegisterFrmMessageWindow();
    RegisterFrmMktPhase();
    RegisterFrmRejectionCode();
    RegisterFrmShowLog();
    RegisterFrmTransanctionPending();
}

}  // namespace pelkui_shell_messagecentre
