// The main window's menus before and after a log-on, and the default market watch.

#include <QAction>
#include <QMenu>

#include "core/forms/FormRegistry.h"
#include "core/modules/LateBound.h"
#include "core/modules/mdlMain.h"
#include "core/session/SessionState.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"

namespace mdlMainGenericCode {

namespace {

frmMainRix* MainWindow() {
    return dynamic_cast<frmMainRix*>(forms::FormRegistry::FindByName(QStringLiteral("frmMainRix")));
}

void Enable(frmMainRix& main, const char* name, bool on) {
    if (QAction* a = main.Action(QLatin1String(name))) {
        a->setEnabled(on);
    }
    if (QMenu* m = main.Menu(QLatin1String(name))) {
        m->setEnabled(on);
        m->menuAction()->setEnabled(on);
    }
}

}  // namespace

void SetMenuVisibility() {
    mdlMain::DisableMainMenus();
    if (frmMainRix* main = MainWindow()) {
        Enable(*main, "mniLogOn", true);
        Enable(*main, "mniLogoff", false);
    }
}

void EnableMenusAfterLogon() {
    if (frmMainRix* main = MainWindow()) {
        Enable(*main, "mniLogOn", false);
        Enable(*main, "mniLogoff", true);
    }
}

void OpenDefaultMW() {
    if (forms::FormBase* watch = Window(QStringLiteral("frmMW"))) {
        watch->Show();
    }
}

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    Procedures::Register(QStringLiteral("mdlMainGenericCode.SetMenuVisibility"),
                         [] { SetMenuVisibility(); });
    Procedures::Register(QStringLiteral("mdlMainGenericCode.EnableMenusAfterLogon"),
                         [] { EnableMenusAfterLogon(); });
    Procedures::Register(QStringLiteral("mdlMainGenericCode.OpenDefaultMW"),
                         [] { OpenDefaultMW(); });
    return true;
}();

}  // namespace

}  // namespace mdlMainGenericCode
