#include "testsupport/WorkstationRoad.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <stdexcept>

#include "core/forms/FormRegistry.h"
#include "core/notification/NotifyPump.h"
#include "core/prompt/Prompt.h"
#include "mainwindow/frmMainRix.h"
#include "pelk/platform/msgbox.h"
#include "pelk/platform/registry.h"
#include "pelk/seed/seed.h"
#include "pelk/sim/logon.h"
#include "pelk/sim/simulator.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/StartupValues.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/ProcessEnd.h"
#include "shell/startup/Startup.h"
#include "shell/startup/frmLogOn.h"
#include "testsupport/QtTestEnvironment.h"

namespace uitest {

WorkstationRoad::WorkstationRoad() {
    // The demo's day as pelksim --demo writes it, and the installation ./pelk run seeds.
    pelk::sim::LogonDataOptions data;
    data.root = root_.path();
    data.workstationFiles = true;
    std::string error;
    if (!pelk::sim::PrepareLogonData(data, &error)) {
        throw std::runtime_error(error);
    }
    std::ifstream in(pelk::sim::DemoPasswordFile(root_.path()));
    std::getline(in, password_);

    pelk::sim::Options options;
    options.root = root_.path();
    options.controlPort = false;
    options.log = [this](std::string_view line) {
        const std::lock_guard lock(logMutex_);
        log_.append(line).push_back('\n');
    };
    sim_ = std::make_unique<pelk::sim::Simulator>(options);
    if (!sim_->Start(&error)) {
        throw std::runtime_error(error);
    }
    pelk::seed::Options seed;
    seed.root = root_.path();
    seed.kind = pelk::seed::Kind::Demo;
    seed.serverPort = sim_->ports().primary;
    if (!pelk::seed::SeedInstallation(seed)) {
        throw std::runtime_error("the installation could not be seeded");
    }
    platform::ReloadRegistry();
    setenv("XDG_RUNTIME_DIR", root_.path().c_str(), 1);
}

WorkstationRoad::~WorkstationRoad() {
    if (started_) {
        // The program's end, as its quit has it: the link leaves the broadcast, and no block is
        // handed to the windows and caches while they are taken down.
        const int32_t quit = 0;
        mdlMainGenericCode::Send(mdlMainGenericCode::MainHandle(), "UIAPPQUIT", &quit, sizeof quit);
        forms::FormRegistry::DestroyAll();
        forms::FormRegistry::SetQuitting(false);
        mdlMainGenericCode::SetEndProcessHook({});
        mdlMainGenericCode::State() = {};
        startup::State() = {};
        notification::MainSubscriptions::ForgetForTests();
        notification::NotifyPump::Uninstall();
        platform::SetMessageBoxHook({});
    }
    sim_->Stop();
    explicit_bzero(password_.data(), password_.size());
}

void WorkstationRoad::Start() {
    prompt::InstallMessageBoxHook();
    notification::NotifyPump::Install();
    notification::InstallRoad();
    messagecentre::InstallMessageCentre();
    startup::InstallStartup();
    // The program's end stays in the test process.
    mdlMainGenericCode::SetEndProcessHook([this] { ++ended_; });
    started_ = true;
    Main().Show();
}

frmMainRix& WorkstationRoad::Main() {
    return forms::FormRegistry::Get<frmMainRix>();
}

frmLogOn* WorkstationRoad::LogonWindow() {
    return dynamic_cast<frmLogOn*>(forms::FormRegistry::FindByName(QStringLiteral("frmLogOn")));
}

bool WorkstationRoad::LogOn(const QString& user, const QString& password, std::string* why) {
    frmLogOn* logon = nullptr;
    if (!WaitFor(
            [&] {
                logon = LogonWindow();
                return logon != nullptr && logon->Visible() && logon->cmdLogin()->isEnabled();
            },
            10000)) {
        *why = "no log-on window ready";
        return false;
    }
    startup::State().LogonCompleted = false;
    hands::TypeInto(logon->edtUsername(), user);
    hands::TypeInto(logon->edtPassword(), password);
    hands::Click(logon->cmdLogin());
    if (!WaitFor([&] { return startup::State().LogonCompleted && !logon->Visible(); }, 30000)) {
        *why = "the log-on did not complete; the window says: " +
               logon->lblStatus()->text().toStdString() + "\n" + SimLog();
        return false;
    }
    return true;
}

std::string WorkstationRoad::SimLog() {
    const std::lock_guard lock(logMutex_);
    return log_;
}

namespace hands {

QWidget* Focused() {
    // A window just hidden may still hold the focus; the keys then go to the active window.
    if (QWidget* w = QApplication::focusWidget(); w != nullptr && w->isVisible()) {
        return w;
    }
    // The window manager's part: with no window active, the main window is.
    if (QApplication::activeWindow() == nullptr) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMainWindow*>(top) != nullptr && top->isVisible()) {
                QApplication::setActiveWindow(top);
                break;
            }
        }
    }
    return QApplication::activeWindow();
}

void KeyTo(QWidget* widget, int key, int modifiers) {
    if (widget != nullptr) {
        QTest::keyClick(widget, static_cast<Qt::Key>(key),
                        static_cast<Qt::KeyboardModifiers>(modifiers));
    }
}

void Key(int key, int modifiers) {
    KeyTo(Focused(), key, modifiers);
}

void TypeInto(QWidget* field, const QString& text) {
    Click(field);
    // The click focuses the field only once its window is active, and the window system
    // activates a window later, as it does for a dealer's click. Until then the keys
    // go to the shortcuts of the window still in front (the shortcut map asks the focus
    // window's focus object), not to the field.
    if (field != nullptr && QGuiApplication::focusObject() != field) {
        field->window()->activateWindow();
        // The window manager's part: the offscreen platform may still count the window as
        // active (and ignore the request) after the keys went back to the main window.
        if (QApplication::activeWindow() != field->window()) {
            QApplication::setActiveWindow(field->window());
        }
        field->setFocus(Qt::MouseFocusReason);
        WaitFor([field] { return QGuiApplication::focusObject() == field; }, 5000);
    }
    // Selected with the caret keys: a box's own key rules may refuse Ctrl+A, as they would
    // for a dealer.
    KeyTo(field, Qt::Key_End);
    KeyTo(field, Qt::Key_Home, Qt::ShiftModifier);
    KeyTo(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

void Click(QWidget* widget) {
    if (widget != nullptr) {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }
}

void DoubleClick(QWidget* widget) {
    if (widget != nullptr) {
        QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }
}

bool Pick(QAction* action) {
    if (action == nullptr || !action->isEnabled() || !action->isVisible()) {
        return false;
    }
    for (QObject* o : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(o)) {
            for (QMenu* m = menu; m != nullptr; m = qobject_cast<QMenu*>(m->parent())) {
                if (!m->menuAction()->isEnabled()) {
                    return false;
                }
            }
        }
    }
    action->trigger();
    return true;
}

}  // namespace hands

}  // namespace uitest
