// What this library registers (its windows, their rows and procedures, its typed calls),
// run once by the program's start after the QApplication exists, in the order its
// sources are linked.

namespace workspace {
void RegisterThemes();
void InstallWorkspaceCalls();
void DeclareDockMenuNames();
void DeclareBoardMenuNames();
}  // namespace workspace

namespace pelkui_workspace {

void RegisterFrmThemeEditor();
void RegisterFrmConfigWizard();

void Install() {
    workspace::RegisterThemes();
    RegisterFrmThemeEditor();
    RegisterFrmConfigWizard();
    workspace::InstallWorkspaceCalls();
    workspace::DeclareDockMenuNames();
    workspace::DeclareBoardMenuNames();
}

}  // namespace pelkui_workspace
