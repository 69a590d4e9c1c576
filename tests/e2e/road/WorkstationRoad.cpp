#include "WorkstationRoad.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

#include "core/forms/FormBase.h"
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
#include "startup/Startup.h"
#include "startup/frmLogOn.h"
#include "testsupport/Desktop.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/RoadJournal.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/LookAheadList.h"

namespace uitest {

namespace {

bool& Checking() {
    static bool checking = false;
    return checking;
}

QString Named(const QWidget* w) {
    if (w == nullptr) {
        return QStringLiteral("nothing");
    }
    const forms::FormBase* form = forms::FormOf(w);
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                             : w->objectName();
    if (form != nullptr && form->widget() != w) {
        name = form->name() + QLatin1Char('.') + name;
    }
    return name;
}

// The widget is inside the window, its drop-down lists (windows of their own) included.
bool Within(const QWidget* w, const QWidget* window) {
    for (; w != nullptr; w = w->parentWidget()) {
        if (w == window) {
            return true;
        }
    }
    return false;
}

// Under a window manager another program's window holds the keyboard: one the step started (the
// calculator), which the window manager put in front as it came. None of the program's windows is
// active then, and none should be.
bool KeyboardWithAnotherProgram() {
    if (!UnderWindowManager()) {
        return false;
    }
    const std::string line = XOutput("xprop -root _NET_ACTIVE_WINDOW");
    const size_t hash = line.find('#');
    if (hash == std::string::npos) {
        return false;
    }
    const unsigned long id = std::strtoul(line.c_str() + hash + 1, nullptr, 16);
    if (id == 0) {
        return false;
    }
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (top->testAttribute(Qt::WA_WState_Created) &&
            static_cast<unsigned long>(top->winId()) == id) {
            return false;
        }
    }
    return true;
}

// A strip or panel the main window docks: no frame, placed by the main window, never covering.
bool Docked(const QMdiSubWindow* frame) {
    return frame->windowFlags().testFlag(Qt::FramelessWindowHint);
}

// Runs the checks after one of the hands' actions and fails the test with what they found.
void AfterStep(const QString& step) {
    if (!Checking()) {
        return;
    }
    // Each fault once per test: a window left wrong by one step fails that step, not all after.
    static QStringList reported;
    static const ::testing::TestInfo* test = nullptr;
    const ::testing::TestInfo* now = ::testing::UnitTest::GetInstance()->current_test_info();
    if (now != test) {
        test = now;
        reported.clear();
    }
    for (const QString& fault : StepFaults()) {
        if (!reported.contains(fault)) {
            reported << fault;
            ADD_FAILURE() << "after " << step.toStdString() << ": " << fault.toStdString();
        }
    }
}

// The main window's native window and state as the road opened it on a desktop.
struct MainWindowMarks {
    WId id = 0;
    bool maximised = false;
};
MainWindowMarks& Marks() {
    static MainWindowMarks marks;
    return marks;
}

// The strips the main window docks along the workspace's top and foot.
constexpr const char* kTopStrips[] = {"frmTicker", "frmRollingTicker", "frmCustomiseTicker"};
constexpr const char* kFootStrips[] = {"frmQOrderEntry", "frmMessageWindow"};

QString Place(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What a window manager adds to the checks: the main window keeps the native window and the
// maximised state it opened with, the workspace never scrolls, and its docked strips stay where
// the main window put them, none covered by a workspace window.
void DesktopFaults(QStringList& faults) {
    QMdiArea* area = forms::FormRegistry::MdiArea();
    if (!UnderWindowManager() || area == nullptr || !area->isVisible()) {
        return;
    }
    QWidget* main = area->window();
    if (Marks().id != 0 && main->internalWinId() != Marks().id) {
        faults << QStringLiteral("the main window's native window was made again");
    }
    if (Marks().maximised && !main->windowState().testFlag(Qt::WindowMaximized)) {
        faults << QStringLiteral("the main window is no longer maximised");
    }
    if (area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible()) {
        faults << QStringLiteral("the workspace shows a scroll bar");
    }
    const QRect view = area->viewport()->rect();
    const auto strip = [](const char* name) -> const QMdiSubWindow* {
        const forms::FormBase* f = forms::FormRegistry::FindByName(QString::fromLatin1(name));
        return f != nullptr && f->Visible() ? f->subWindow() : nullptr;
    };
    const auto* messages = dynamic_cast<const frmMessageWindow*>(
        forms::FormRegistry::FindByName(QStringLiteral("frmMessageWindow")));
    // The message centre the dealer enlarged over the workspace covers it, strips and all.
    const bool enlarged = messages != nullptr && messages->Visible() && messages->ALTT;
    std::vector<const QMdiSubWindow*> strips;
    for (const char* name : kTopStrips) {
        if (const QMdiSubWindow* s = strip(name)) {
            strips.push_back(s);
        }
    }
    if (!enlarged) {
        for (const char* name : kFootStrips) {
            if (const QMdiSubWindow* s = strip(name)) {
                strips.push_back(s);
            }
        }
    }
    for (const QMdiSubWindow* s : strips) {
        const QRect at = s->geometry();
        if (!view.contains(at) || at.left() != view.left()) {
            faults << QStringLiteral("the docked strip %1 moved to %2 in the workspace's %3")
                          .arg(Named(s->widget()), Place(at), Place(view));
        }
    }
    if (const QMdiSubWindow* foot = enlarged ? nullptr : strip("frmMessageWindow");
        foot != nullptr && std::abs(foot->geometry().bottom() - view.bottom()) > 1) {
        faults << QStringLiteral("the message centre %1 left the workspace's foot %2")
                      .arg(Place(foot->geometry()), Place(view));
    }
    // A dialog that fits the workspace's room lies inside it, its frame too, over no strip.
    const QRect room(area->viewport()->mapToGlobal(forms::FormRegistry::WorkspaceRoom().topLeft()),
                     forms::FormRegistry::WorkspaceRoom().size());
    const auto dialogs = [main] {
        std::vector<QWidget*> shown;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowType() == Qt::Dialog && top->isVisible() && Within(top, main) &&
                !top->windowFlags().testFlag(Qt::FramelessWindowHint)) {
                shown.push_back(top);
            }
        }
        return shown;
    };
    // A dialog's place counts once the window manager has framed it: until then it may stand
    // where the window system first reported it (a loaded machine's window manager is slow),
    // and its form places it again when the frame comes.
    WaitFor(
        [&] {
            const std::vector<QWidget*> shown = dialogs();
            return std::all_of(shown.begin(), shown.end(), [&](const QWidget* top) {
                return top->frameGeometry() != top->geometry() ||
                       room.contains(top->frameGeometry());
            });
        },
        5000);
    for (const QWidget* top : dialogs()) {
        const QRect frame = top->frameGeometry();
        if (frame.width() <= room.width() && frame.height() <= room.height() &&
            !room.contains(frame)) {
            faults << QStringLiteral("the dialog %1 at %2 leaves the workspace's room %3")
                          .arg(Named(top), Place(frame), Place(room));
        }
    }
    for (const QMdiSubWindow* w : area->subWindowList()) {
        if (!w->isVisible() || w->isMinimized() || Docked(w)) {
            continue;
        }
        for (const QMdiSubWindow* s : strips) {
            if (w->geometry().intersects(s->geometry())) {
                faults << QStringLiteral("%1 at %2 covers the docked strip %3 at %4")
                              .arg(Named(w->widget()), Place(w->geometry()), Named(s->widget()),
                                   Place(s->geometry()));
            }
        }
    }
}

QString KeyName(int key, int modifiers) {
    return QKeySequence(key | modifiers).toString();
}

// The test's scripted prompt while a log-on runs, with one more script: the investor's password
// box the log-on brings modally is answered with his password. Everything else is the test's.
class PasswordGivingPrompt : public prompt::IPrompt {
public:
    PasswordGivingPrompt(ScriptedPrompt& scripted, const QString& password, bool* given)
        : scripted_(scripted), password_(password), given_(given) {
        previous_ = prompt::InstallPrompt(this);
    }
    ~PasswordGivingPrompt() override { prompt::InstallPrompt(previous_); }
    PasswordGivingPrompt(const PasswordGivingPrompt&) = delete;
    PasswordGivingPrompt& operator=(const PasswordGivingPrompt&) = delete;

    prompt::VbMsgBoxResult message(const QString& text, const QString& title, prompt::Icon icon,
                                   prompt::Buttons buttons, int defaultButton) override {
        return scripted_.message(text, title, icon, buttons, defaultButton);
    }
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override {
        return scripted_.input(prompt, title, defaultText);
    }
    std::optional<QString> stockInput(const QString& prompt, const QString& title,
                                      const QString& defaultText) override {
        return scripted_.stockInput(prompt, title, defaultText);
    }
    std::optional<QString> saveFile(const prompt::FileRequest& request) override {
        return scripted_.saveFile(request);
    }
    std::optional<QString> openFile(const prompt::FileRequest& request) override {
        return scripted_.openFile(request);
    }
    std::optional<QColor> pickColour(const QColor& initial) override {
        return scripted_.pickColour(initial);
    }
    std::optional<QFont> pickFont(const QFont& initial) override {
        return scripted_.pickFont(initial);
    }
    std::optional<QString> pickFolder(const QString& title, const QString& initialDir) override {
        return scripted_.pickFolder(title, initialDir);
    }
    void showModal(forms::FormBase& form) override {
        if (form.name() == QLatin1String("frmAuthentication")) {
            const QString password = password_;
            bool* const given = given_;
            scripted_.onModal([password, given](forms::FormBase& box) {
                hands::TypeInto(box.widget()->findChild<QWidget*>(QStringLiteral("edtPassword")),
                                password);
                hands::Click(box.widget()->findChild<QWidget*>(QStringLiteral("cmdSubmit")));
                *given = true;
            });
        }
        scripted_.showModal(form);
    }
    bool printerAvailable() override { return scripted_.printerAvailable(); }

private:
    ScriptedPrompt& scripted_;
    const QString password_;
    bool* const given_;
    prompt::IPrompt* previous_ = nullptr;
};

}  // namespace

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
    // Ports below the range the system hands out for port 0: a test that restarts the server
    // binds the same ports again, and in the gap another test's listener on port 0 could be
    // given one of them. Two tests picking the same port here just pick again.
    std::random_device entropy;
    std::uniform_int_distribution<int> pick(20000, 32000);
    for (int attempt = 0;; ++attempt) {
        options.ports.primary = static_cast<uint16_t>(pick(entropy));
        for (uint16_t* port :
             {&options.ports.backup, &options.ports.nonPersistent, &options.ports.broadcast,
              &options.ports.stream, &options.ports.web}) {
            *port = static_cast<uint16_t>(pick(entropy));
        }
        sim_ = std::make_unique<pelk::sim::Simulator>(options);
        if (sim_->Start(&error)) {
            break;
        }
        sim_.reset();
        if (attempt == 20) {
            throw std::runtime_error(error);
        }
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
    Checking() = false;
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

void WorkstationRoad::RestartServer() {
    pelk::sim::Options options = sim_->options();
    options.ports = sim_->ports();
    sim_->Stop();
    sim_.reset();
    sim_ = std::make_unique<pelk::sim::Simulator>(options);
    std::string error;
    if (!sim_->Start(&error)) {
        throw std::runtime_error(error);
    }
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
    Checking() = true;
    // On a desktop the main window opens as the program opens it: filling the screen, maximised
    // before it first shows. The offscreen suites keep the window of the design screen.
    Marks() = {};
    if (UnderWindowManager()) {
        Main().OpenFillingScreen();
    }
    Main().Show();
    if (UnderWindowManager()) {
        WaitFor([this] { return Main().window()->isMaximized(); }, 5000);
        Marks() = {Main().window()->internalWinId(), Main().window()->isMaximized()};
    }
}

frmMainRix& WorkstationRoad::Main() {
    return forms::FormRegistry::Get<frmMainRix>();
}

frmLogOn* WorkstationRoad::LogonWindow() {
    return dynamic_cast<frmLogOn*>(forms::FormRegistry::FindByName(QStringLiteral("frmLogOn")));
}

bool WorkstationRoad::LogOn(const QString& user, const QString& password, std::string* why,
                            PasswordBox box) {
    passwordGiven_ = false;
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
    // An investor's log-on over a maximised main window asks his password again at once, in a
    // modal box: his hands give it there, as they give it where an order asks it.
    std::optional<PasswordGivingPrompt> giving;
    // The prompt the test installed (the program's callers reach it through a wrapper).
    prompt::IPrompt* const installed = prompt::InstallPrompt(nullptr);
    prompt::InstallPrompt(installed);
    if (auto* scripted = dynamic_cast<ScriptedPrompt*>(installed);
        scripted != nullptr && box == PasswordBox::Give) {
        giving.emplace(*scripted, password, &passwordGiven_);
    }
    hands::TypeInto(logon->edtUsername(), user);
    hands::TypeInto(logon->edtPassword(), password);
    // A file check that fails in the log-on ends the program and unloads every window, the
    // log-on window too: nothing of it is read after that.
    const QPointer<frmLogOn> window(logon);
    hands::Click(logon->cmdLogin());
    if (!WaitFor([&] { return !window || (startup::State().LogonCompleted && !window->Visible()); },
                 30000) ||
        !window) {
        *why = "the log-on did not complete; the window says: " +
               (window ? window->lblStatus()->text().toStdString() : std::string("(closed)")) +
               "\n" + SimLog();
        return false;
    }
    return true;
}

std::string WorkstationRoad::SimLog() {
    const std::lock_guard lock(logMutex_);
    return log_;
}

QStringList StepFaults() {
    QStringList faults;
    // Events the step posted (an activation, a focus moved once the step's handler returned)
    // have run: the window system's come in a later round of the loop than the step's own.
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // A modal window shown by the step takes the keyboard once the window system has answered.
    if (QWidget* modal = QApplication::activeModalWidget();
        modal != nullptr && modal->isVisible()) {
        WaitFor(
            [modal] {
                return QApplication::activeWindow() != nullptr &&
                       (QApplication::activeWindow() == modal ||
                        modal->isAncestorOf(QApplication::activeWindow()));
            },
            1000);
    }
    QWidget* focus = QApplication::focusWidget();
    QWidget* active = QApplication::activeWindow();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (!modal->isVisible()) {
            faults << QStringLiteral("the modal window %1 is hidden").arg(Named(modal));
        } else if ((active == nullptr && !KeyboardWithAnotherProgram()) ||
                   (active != nullptr && active != modal && !modal->isAncestorOf(active))) {
            faults << QStringLiteral("the modal window %1 is not in front: %2 is")
                          .arg(Named(modal), Named(active));
        } else if (focus != nullptr && focus->window() != active && !Within(focus, modal)) {
            faults << QStringLiteral("the modal window %1 does not hold the keyboard: %2 has it")
                          .arg(Named(modal), Named(focus));
        }
    }
    // Inside the main window the active workspace window lies over every window overlapping it.
    if (const QMdiArea* area = forms::FormRegistry::MdiArea();
        area != nullptr && area->isVisible() && QApplication::activeModalWidget() == nullptr) {
        const QMdiSubWindow* current = area->activeSubWindow();
        if (current != nullptr && !current->isVisible() && active == area->window()) {
            faults << QStringLiteral("the keyboard is with the hidden window %1")
                          .arg(Named(current->widget()));
        }
        if (current != nullptr && current->isVisible() && !Docked(current) &&
            !current->isMinimized()) {
            const QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::StackingOrder);
            for (qsizetype i = order.indexOf(current) + 1; i >= 1 && i < order.size(); ++i) {
                const QMdiSubWindow* above = order[i];
                if (above->isVisible() && !Docked(above) && !above->isMinimized() &&
                    above->geometry().intersects(current->geometry())) {
                    faults << QStringLiteral("the active window %1 lies under %2")
                                  .arg(Named(current->widget()), Named(above->widget()));
                }
            }
        }
    }
    for (QWidget* w : QApplication::allWidgets()) {
        auto* list = qobject_cast<widgets::LookAheadList*>(w);
        if (list == nullptr || !list->isVisible() || list->box() == nullptr) {
            continue;
        }
        const QWidget* box = list->box();
        // A list shown as a small window of its own never takes the keyboard, but the offscreen
        // platform takes the activation from the box's window as it shows one: that window
        // still holds the keyboard for its box then.
        const QWidget* holder = focus;
        if (holder == nullptr && list->isWindow() &&
            (active == nullptr || active == list->window())) {
            holder = box->window()->focusWidget();
        }
        const bool serving =
            holder != nullptr && (holder == box || holder == list || box->isAncestorOf(holder) ||
                                  list->isAncestorOf(holder));
        if (!serving) {
            faults << QStringLiteral("the list %1 is open while %2 has the keyboard (%3 is active)")
                          .arg(Named(list), Named(holder), Named(active));
        }
    }
    DesktopFaults(faults);
    for (const QString& line : LostCallsSoFar()) {
        faults << QStringLiteral("the journal says a call was lost: ") + line;
    }
    return faults;
}

namespace hands {

namespace {

// A dealer's next key or click comes after the loop has run what the last one posted (a
// handler's queued call, the keyboard handed on), also after a step a test made by hand.
void LetTheLoopRun() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

}  // namespace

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
    const QPointer<QWidget> target(widget);
    LetTheLoopRun();
    if (target) {
        const QString step = KeyName(key, modifiers) + QStringLiteral(" to ") + Named(widget);
        QTest::keyClick(widget, static_cast<Qt::Key>(key),
                        static_cast<Qt::KeyboardModifiers>(modifiers));
        AfterStep(step);
    }
}

void Key(int key, int modifiers) {
    LetTheLoopRun();
    KeyTo(Focused(), key, modifiers);
}

void TypeInto(QWidget* box, const QString& text) {
    // The box's window may go while the click's events run (a lost link closes a dialog):
    // there is nothing to type into then.
    const QPointer<QWidget> field(box);
    Click(box);
    // The click focuses the field only once its window is active, and the window system
    // activates a window later, as it does for a dealer's click. Until then the keys
    // go to the shortcuts of the window still in front (the shortcut map asks the focus
    // window's focus object), not to the field.
    if (field && QGuiApplication::focusObject() != field.data()) {
        field->window()->activateWindow();
        // The window manager's part: the offscreen platform may still count the window as
        // active (and ignore the request) after the keys went back to the main window.
        if (field && QApplication::activeWindow() != field->window()) {
            QApplication::setActiveWindow(field->window());
        }
        if (field) {
            field->setFocus(Qt::MouseFocusReason);
        }
        WaitFor([field] { return !field || QGuiApplication::focusObject() == field.data(); }, 5000);
    }
    // Selected with the caret keys: a box's own key rules may refuse Ctrl+A, as they would
    // for a dealer.
    if (!field) {
        return;
    }
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    // A password is no text for a failure message.
    const auto* edit = qobject_cast<const QLineEdit*>(field);
    const bool secret = edit != nullptr && edit->echoMode() != QLineEdit::Normal;
    AfterStep(secret ? QStringLiteral("typing into ") + Named(field)
                     : QStringLiteral("typing \"%1\" into %2").arg(text, Named(field)));
}

void Click(QWidget* widget) {
    // The loop may take the widget's window away first (a lost link closes a dialog).
    const QPointer<QWidget> target(widget);
    LetTheLoopRun();
    if (target) {
        const QString step = QStringLiteral("a click on ") + Named(widget);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        AfterStep(step);
    }
}

bool ClickItem(QAbstractItemView* view, const QModelIndex& cell) {
    if (view == nullptr || !cell.isValid()) {
        return false;
    }
    // The waits run the loop: a forced log-off may take the view away, or its rows.
    const QPointer<QAbstractItemView> target(view);
    const QPersistentModelIndex index(cell);
    const auto there = [&] { return target && index.isValid(); };
    // Scrolled to again at each look: rows or widths that come meanwhile may move the cell.
    const bool inSight = WaitFor(
        [&] {
            if (!there()) {
                return true;
            }
            view->scrollTo(index);
            return view->viewport()->rect().contains(view->visualRect(index).center());
        },
        10000);
    if (!inSight || !there()) {
        return false;
    }
    LetTheLoopRun();
    if (!there()) {
        return false;
    }
    const QString step = QStringLiteral("a click on a cell of ") + Named(view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(index).center());
    AfterStep(step);
    return true;
}

void DoubleClick(QWidget* widget) {
    const QPointer<QWidget> target(widget);
    LetTheLoopRun();
    if (target) {
        const QString step = QStringLiteral("a double click on ") + Named(widget);
        QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        AfterStep(step);
    }
}

bool Pick(QAction* action) {
    LetTheLoopRun();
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
    const QString step = QStringLiteral("the menu item ") + action->text().remove(QLatin1Char('&'));
    action->trigger();
    AfterStep(step);
    return true;
}

}  // namespace hands

}  // namespace uitest
