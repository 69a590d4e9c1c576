// The main window's menus before and after a log-on, and the default market watch.

#include <QAction>
#include <QMenu>

#include "core/forms/FormRegistry.h"
#include "core/modules/LateBound.h"
#include "core/modules/mdlMain.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "web/SessionStore.h"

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
    frmMainRix* main = MainWindow();
    if (main == nullptr) {
        return;
    }
    if (QWidget* toolBar = main->findChild<QWidget*>(QStringLiteral("MenuTB"))) {
        toolBar->setEnabled(true);
    }
    const bool funds = refdata::Settings().Enabled(refdata::Market::Mf);
    // The items the after-log-on work decides by user type, role and segment.
    static const QStringList kKept = {"mniDealerRisk",   "mniOnlineFund", "mniReconnect",
                                      "mniTransTracker", "mniDP",         "mniReturn",
                                      "mniTaxStatement", "mniAccStmt",    "mniCommMargins"};
    for (QAction* action : main->findChildren<QAction*>()) {
        if (action->isSeparator() || action->text() == QLatin1String("-") || action->isEnabled() ||
            kKept.contains(action->objectName())) {
            continue;
        }
        action->setEnabled(true);
    }
    for (QMenu* menu : main->findChildren<QMenu*>()) {
        if (!kKept.contains(menu->objectName())) {
            menu->setEnabled(true);
            menu->menuAction()->setEnabled(true);
        }
    }
    const bool rix = refdata::Settings().Enabled(refdata::Market::RixFirst) ||
                     refdata::Settings().Enabled(refdata::Market::RixSecond);
    if (rix) {
        for (const char* name : {"mniLedger", "mniContract", "mniCommMargins"}) {
            if (QAction* a = main->Action(QLatin1String(name))) {
                a->setVisible(false);
            }
        }
        Enable(*main, "mniCTOD", false);
    } else {
        Enable(*main, "mniLedger", false);
        Enable(*main, "mniContract", false);
    }
    Enable(*main, "mniLogOn", false);
    if (!funds) {
        // The items under it too: a shortcut of a disabled menu's item would still act.
        Enable(*main, "mniFundOrders", false);
        if (QMenu* fundsMenu = main->Menu(QStringLiteral("mniFundOrders"))) {
            for (QAction* a : fundsMenu->actions()) {
                a->setEnabled(false);
            }
        }
    }
}

QString GetWebBaseURL() {
    return QStringLiteral("https://") + web::Store().WebAddress() + QLatin1Char(':') +
           QString::number(web::Store().WebPort());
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
