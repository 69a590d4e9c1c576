// The workspace's calls for the other window areas, and its lists for the order-entry defaults.

#include "entry/frmEntrySet.h"
#include "shell/modules/WorkspaceCalls.h"
#include "workspace/WorkSpaceFiles.h"
#include "workspace/WorkSpaceWindows.h"

namespace workspace {

// The order-entry defaults ask through this function whether workspace n lists a window; the
// lambda holds no state, and the answer comes from CheckWorkSpaceOrdBookStatus.
void RegisterWorkSpaceProcedures() {
    frmEntrySet::SetWorkspaceLists(
        [](int n, const QString& window) { return CheckWorkSpaceOrdBookStatus(n, window); });
}

namespace {

// What the other areas ask of the workspace, typed.
class WorkspaceOfProgram final : public modules::WorkspaceCalls {
public:
    // The workspace:: prefix is needed in these overrides: inside the class the member's own name
    // hides the namespace function, and an unqualified call would call itself without end.
    bool fnSaveWorkSpace(int n) override { return workspace::fnSaveWorkSpace(n); }
    void fngetLastWorkSpace() override { workspace::fngetLastWorkSpace(); }
    void fnSetLastWorkSpace() override { workspace::fnSetLastWorkSpace(); }
    void fnLoadWorkSpace(int n) override { workspace::fnLoadWorkSpace(n); }
    void fnSetFormPosition(int n) override { workspace::fnSetFormPosition(n); }
    void fnHideWSForms() override { workspace::fnHideWSForms(); }
    void fnShowWSForms(int n) override { workspace::fnShowWSForms(n); }
    int CheckWSMWCount(int n) override { return workspace::CheckWSMWCount(n); }
    void CheckWorkSpaceWatchState() override { workspace::CheckWorkSpaceWatchState(); }
    void RepositionForms() override { workspace::RepositionForms(); }
};

}  // namespace

// Connects both routes into the workspace code: the lists handed to frmEntrySet and the typed
// calls the other areas use.
void InstallWorkspaceCalls() {
    RegisterWorkSpaceProcedures();
    modules::InstallAreaCalls<modules::WorkspaceCalls, WorkspaceOfProgram>();
}

}  // namespace workspace
