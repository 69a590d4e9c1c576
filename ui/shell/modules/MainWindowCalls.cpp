#include "shell/modules/MainWindowCalls.h"

#include <QWidget>

#include "core/forms/FormBase.h"
#include "core/forms/LateBinding.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/WindowFacts.h"

namespace modules {
namespace {

MainWindowCalls*& Registered() {
    static MainWindowCalls* calls = nullptr;
    return calls;
}

}  // namespace

bool MainWindowStandIn::RunCommand(const QString& control, int) {
    mdlMainGenericCode::Log(control + QStringLiteral(" has no main window; nothing done"));
    return false;
}

void MainWindowStandIn::KeepWorkspaceFoot(const std::function<void()>& change) {
    // The change still has to run without a main window; only the keeping of the foot falls away.
    change();
}

int MainWindowStandIn::HeightClearOfQuickEntry(const QWidget& window) {
    return window.height();
}

void MainWindowStandIn::fnmnuBoardStatus() {
    forms::NotAvailable(modules::MenuItemProcedure(menus::mnuBoardStatus),
                        forms::Caller::current());
}

MainWindowCalls& MainWindow() {
    static MainWindowStandIn standIn;
    MainWindowCalls* calls = Registered();
    return calls != nullptr ? *calls : standIn;
}

MainWindowCalls* BuiltMainWindow() {
    MainWindowCalls& calls = MainWindow();
    return calls.Built() ? &calls : nullptr;
}

void SetMainWindow(MainWindowCalls* calls) {
    Registered() = calls;
}

QWidget* LoadedMainWidget() {
    const MainWindowCalls* calls = BuiltMainWindow();
    QWidget* widget = calls != nullptr ? calls->Widget() : nullptr;
    // The cast gives null for a null widget as well as for one that is no form, so one test covers
    // both.
    const auto* form = dynamic_cast<const forms::FormBase*>(widget);
    return form != nullptr && form->isLoaded() ? widget : nullptr;
}

}  // namespace modules
