// The workspace procedures under the names the main window, the message centre, the session
// end and the order-entry defaults call them by, and typed for the other window areas.

#include <QVariant>

#include "entry/frmEntrySet.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WorkspaceCalls.h"
#include "workspace/WorkSpaceFiles.h"
#include "workspace/WorkSpaceWindows.h"

namespace workspace {

void RegisterWorkSpaceProcedures() {
    namespace P = mdlMainGenericCode::Procedures;
    using Args = QVariantList;
    const auto number = [](const Args& a) { return a.value(0).toInt(); };
    P::Register(QStringLiteral("mdlGenericCodes.fnSaveWorkSpace"),
                [number](const Args& a) { return QVariant(fnSaveWorkSpace(number(a))); });
    P::Register(QStringLiteral("mdlGenericCodes.fngetLastWorkSpace"),
                std::function<void()>([] { fngetLastWorkSpace(); }));
    P::Register(QStringLiteral("mdlGenericCodes.fnSetLastWorkSpace"),
                std::function<void()>([] { fnSetLastWorkSpace(); }));
    P::Register(QStringLiteral("mdlGenericCodes.fnLoadWorkSpace"), [number](const Args& a) {
        fnLoadWorkSpace(number(a));
        return QVariant();
    });
    P::Register(QStringLiteral("mdlGenericCodes.fnSetFormPosition"), [number](const Args& a) {
        fnSetFormPosition(number(a));
        return QVariant();
    });
    P::Register(QStringLiteral("mdlGenericCodes.fnShowWSForms"), [number](const Args& a) {
        fnShowWSForms(number(a));
        return QVariant();
    });
    P::Register(QStringLiteral("mdlGenericCodes.fnHideWSForms"),
                std::function<void()>([] { fnHideWSForms(); }));
    P::Register(QStringLiteral("mdlGenericCodes.CheckWSMWCount"), [number](const Args& a) {
        return QVariant(static_cast<int>(CheckWSMWCount(number(a))));
    });
    P::Register(QStringLiteral("mdlGenericCodes.CheckWorkSpaceWatchState"),
                std::function<void()>([] { CheckWorkSpaceWatchState(); }));
    P::Register(QStringLiteral("mdlGenericCodes.CheckWorkSpaceOrdBookStatus"),
                [number](const Args& a) {
                    return QVariant(CheckWorkSpaceOrdBookStatus(number(a), a.value(1).toString()));
                });
    P::Register(QStringLiteral("mdlGenericCodes.RepositionForms"),
                std::function<void()>([] { RepositionForms(); }));
    P::Register(QStringLiteral("mdlGenericCodes.LoadBrowser"), [](const Args& a) {
        LoadBrowser(a.value(0).toString());
        return QVariant();
    });
    frmEntrySet::SetWorkspaceLists(
        [](int n, const QString& window) { return CheckWorkSpaceOrdBookStatus(n, window); });
}

namespace {

// What the other areas ask of the workspace, typed.
class WorkspaceOfProgram final : public modules::WorkspaceCalls {
public:
    void fnSetLastWorkSpace() override { workspace::fnSetLastWorkSpace(); }
    void RepositionForms() override { workspace::RepositionForms(); }
};

}  // namespace

void InstallWorkspaceCalls() {
    RegisterWorkSpaceProcedures();
    modules::InstallAreaCalls<modules::WorkspaceCalls, WorkspaceOfProgram>();
}

}  // namespace workspace
