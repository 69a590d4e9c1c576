#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPushButton>
#include <QRegion>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <map>
#include <utility>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/KeyState.h"
#include "core/forms/LateBinding.h"
#include "core/forms/TwipColumns.h"
#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "core/forms/VbKeys.h"
#include "core/forms/WindowTools.h"
#include "core/vb/ErrorHook.h"
#include "core/vb/VbError.h"
#include "pelk/platform/window.h"
#include "testsupport/ErrorOf.h"
#include "testsupport/FreshForms.h"
#include "testsupport/QtTestEnvironment.h"

namespace {

// A form that records its events.
class frmProbe : public forms::VbForm {
public:
    frmProbe() : VbForm(QStringLiteral("frmProbe")) {
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("txtSymbol"));
        resize(200, 100);
    }
    QLineEdit* edit;
    QStringList log;
    bool cancelQuery = false;
    std::function<void(int16_t&)> previewPress;
    std::function<void(int16_t&, int16_t)> previewDown;

protected:
    void Load() override { log << QStringLiteral("Load"); }
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override {
        log << QStringLiteral("QueryUnload %1").arg(static_cast<int>(mode));
        cancel = cancelQuery;
    }
    void Unload(bool&) override { log << QStringLiteral("Unload"); }
    void KeyDown(int16_t& key, int16_t shift) override {
        if (previewDown) {
            previewDown(key, shift);
        }
    }
    void KeyPress(int16_t& key) override {
        if (previewPress) {
            previewPress(key);
        }
    }
};

class frmOther : public forms::VbForm {
public:
    frmOther() : VbForm(QStringLiteral("frmOther")) { setCaption(QStringLiteral("Other Book")); }
};

using uitest::ErrorOf;

class FormRegistry : public uitest::FreshForms {};
class FormBase : public uitest::FreshForms {};
class KeyPreview : public uitest::FreshForms {};
class VbComboBox : public uitest::FreshForms {};
class VbCheckBox : public uitest::FreshForms {};
class LateBinding : public uitest::FreshForms {};
class Geometry : public uitest::FreshForms {};
class WindowTools : public uitest::FreshForms {};

TEST_F(FormRegistry, DefaultInstanceIsCreatedHiddenAndLoadsOnce) {
    EXPECT_FALSE(forms::FormRegistry::Exists<frmProbe>());
    frmProbe& form = forms::FormRegistry::Get<frmProbe>();
    EXPECT_TRUE(forms::FormRegistry::Exists<frmProbe>());
    EXPECT_FALSE(form.isLoaded());
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(&forms::FormRegistry::Get<frmProbe>(), &form);

    forms::FormRegistry::Get<frmOther>().ensureLoaded();
    form.Show();
    form.ensureLoaded();
    EXPECT_EQ(form.log, QStringList{"Load"});
    const auto loaded = forms::FormRegistry::LoadedForms();
    ASSERT_EQ(loaded.size(), 2U);
    EXPECT_EQ(loaded[0]->name(), QStringLiteral("frmOther"));
    EXPECT_TRUE(forms::FormRegistry::IsFormLoaded("frmProbe"));
    EXPECT_EQ(forms::FormRegistry::FindByCaption("Other Book")->name(), QStringLiteral("frmOther"));
    EXPECT_EQ(&forms::FormRegistry::Instance<frmOther>(1) == &forms::FormRegistry::Get<frmOther>(),
              false);
}

TEST_F(FormRegistry, WindowIdsComeFromThePlatformTable) {
    frmProbe& form = forms::FormRegistry::Get<frmProbe>();
    const int32_t id = form.hWnd();
    EXPECT_GE(static_cast<uint32_t>(id), platform::kFirstWindowHandle);
    EXPECT_EQ(static_cast<int32_t>(platform::FindWindow(nullptr, "FRMPROBE")), id);
    EXPECT_EQ(forms::FormRegistry::FromWindowId(id), &form);
    // WM_CLOSE to the id closes the form as the user would: it hides.
    form.Show();
    platform::SendMessage(static_cast<uint32_t>(id), platform::WM_CLOSE, 0, 0);
    EXPECT_FALSE(form.Visible());
    EXPECT_TRUE(form.isLoaded());
}

TEST_F(FormBase, UserCloseHidesUnlessQuittingAndCodeUnloadDestroys) {
    frmProbe& form = forms::FormRegistry::Get<frmProbe>();
    form.Show();
    form.close();
    EXPECT_FALSE(form.Visible());
    EXPECT_TRUE(form.isLoaded());
    EXPECT_EQ(form.log, (QStringList{"Load", "QueryUnload 0"}));

    form.cancelQuery = true;
    EXPECT_FALSE(form.unloadForm());
    EXPECT_TRUE(forms::FormRegistry::Exists<frmProbe>());
    form.cancelQuery = false;

    QPointer<QWidget> old = form.widget();
    EXPECT_TRUE(form.unloadForm());
    EXPECT_EQ(form.log.last(), QStringLiteral("Unload"));
    EXPECT_FALSE(forms::FormRegistry::Exists<frmProbe>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_NE(&forms::FormRegistry::Get<frmProbe>(), nullptr);  // a new instance
    EXPECT_FALSE(forms::FormRegistry::Get<frmProbe>().isLoaded());
}

TEST_F(FormBase, ClosingWhileQuittingUnloads) {
    frmProbe& form = forms::FormRegistry::Get<frmProbe>();
    form.Show();
    forms::FormRegistry::SetQuitting(true);
    form.close();
    forms::FormRegistry::SetQuitting(false);
    EXPECT_EQ(form.log.mid(1), (QStringList{"QueryUnload 2", "Unload"}));
    EXPECT_FALSE(forms::FormRegistry::Exists<frmProbe>());
}

TEST_F(FormBase, GreyedCloseBoxRefusesTheUsersClose) {
    frmProbe& form = forms::FormRegistry::Get<frmProbe>();
    form.Show();
    form.setCloseButtonEnabled(false);
    EXPECT_FALSE(form.closeButtonEnabled());
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(form.Visible());
    form.close();
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.log, QStringList{"Load"});
    form.setCloseButtonEnabled(true);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    form.close();
    EXPECT_FALSE(form.Visible());
}

// A main window with its MDI area, the forms' area while it lives.
struct MdiHost {
    QMainWindow main;
    QMdiArea* area = new QMdiArea(&main);
    MdiHost() {
        main.setCentralWidget(area);
        main.show();
        QApplication::setActiveWindow(&main);
        forms::FormRegistry::SetMdiArea(area);
    }
    ~MdiHost() {
        forms::FormRegistry::DestroyAll();
        forms::FormRegistry::SetMdiArea(nullptr);
    }
};

TEST_F(FormBase, MdiChildOpensInTheAreaAndHidesOnClose) {
    MdiHost host;
    QMdiArea* area = host.area;
    frmProbe& form = forms::FormRegistry::Get<frmProbe>();
    form.setMdiChild(true);
    form.setCaption(QStringLiteral("Probe"));
    form.raiseStep();
    ASSERT_NE(form.subWindow(), nullptr);
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_TRUE(form.subWindow()->isVisible());
    EXPECT_EQ(form.subWindow()->windowTitle(), QStringLiteral("Probe"));
    EXPECT_EQ(forms::FormRegistry::ActiveForm(), &form);

    form.setCloseButtonEnabled(false);
    form.subWindow()->close();
    EXPECT_TRUE(form.subWindow()->isVisible());
    form.setCloseButtonEnabled(true);
    form.subWindow()->close();
    EXPECT_FALSE(form.subWindow()->isVisible());
    EXPECT_TRUE(form.isLoaded());
    // Closed, it is no longer the active window, though the area still names it.
    EXPECT_NE(forms::FormRegistry::ActiveForm(), &form);
    form.raiseStep();
    EXPECT_TRUE(form.subWindow()->isVisible());
    EXPECT_EQ(area->subWindowList().size(), 1);
}

// The room the main window leaves between its docked strips: a window opens centred in it, is
// brought back into it when the program moves it or it grows, and Escape closes it.
TEST_F(FormBase, AWorkspaceWindowOpensCentredInItsRoomAndStaysInside) {
    MdiHost host;
    host.main.resize(800, 600);
    QApplication::processEvents();
    // Strips above and below and a dock at the right, in whatever workspace the screen lets the
    // main window have: a small screen does not grant it the size asked for.
    const QRect room = host.area->viewport()->rect().adjusted(0, 40, -100, -40);
    ASSERT_GE(room.height(), 300);
    forms::FormRegistry::SetWorkspaceRoom([room] { return room; });
    frmProbe& form = forms::FormRegistry::Get<frmProbe>();
    form.setMdiChild(true);
    form.setOpensInsideWorkspace(true);
    form.setClosesOnEscape(true);
    form.raiseStep();
    ASSERT_NE(form.subWindow(), nullptr);
    QMdiSubWindow& frame = *form.subWindow();
    EXPECT_TRUE(room.contains(frame.geometry())) << frame.geometry().y();
    EXPECT_LE((frame.geometry().center() - room.center()).manhattanLength(), 2);

    const auto settle = [] {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
        }
    };
    // The window's own place, past the edge and over the top strip.
    frame.move(room.right() - 50, 0);
    settle();
    EXPECT_TRUE(room.contains(frame.geometry()));
    frame.resize(frame.width(), 300);  // a grid filled
    settle();
    EXPECT_TRUE(room.contains(frame.geometry()));

    QTest::keyClick(form.edit, Qt::Key_Escape);
    EXPECT_FALSE(form.Visible());
    forms::FormRegistry::SetWorkspaceRoom(nullptr);
}

// A laid-out window of many rows with its commands at the foot.
class frmTall : public forms::VbForm {
public:
    frmTall() : VbForm(QStringLiteral("frmTall")) {
        auto* outer = new QGridLayout(this);
        for (int i = 0; i < 20; ++i) {
            outer->addWidget(new QLineEdit(this), i, 0);
        }
        auto* commands = new QHBoxLayout;
        commands->addStretch();
        save = new QPushButton(QStringLiteral("Save"), this);
        commands->addWidget(save);
        commands->addWidget(new QPushButton(QStringLiteral("Close"), this));
        outer->addLayout(commands, 20, 0);
    }
    QPushButton* save;
};

// Taller than the room between the docked strips, a laid-out window scrolls its rows, but
// keeps its commands in sight under them.
TEST_F(FormBase, AWindowTallerThanItsRoomScrollsItsRowsButNotItsCommands) {
    MdiHost host;
    host.main.resize(800, 600);
    QApplication::processEvents();
    forms::FormRegistry::SetWorkspaceRoom([] { return QRect(0, 40, 700, 200); });
    frmTall& form = forms::FormRegistry::Get<frmTall>();
    form.setMdiChild(true);
    form.raiseStep();
    QApplication::processEvents();
    const auto* scroll = form.findChild<QScrollArea*>(QStringLiteral("frmTall_scroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->isAncestorOf(form.save));
    const QRect save(form.save->mapTo(form.subWindow(), QPoint(0, 0)), form.save->size());
    EXPECT_TRUE(form.subWindow()->contentsRect().contains(save))
        << save.y() << " in " << form.subWindow()->contentsRect().height();
    EXPECT_LE(form.subWindow()->height(), 200);
    forms::FormRegistry::SetWorkspaceRoom(nullptr);
}

// A window placed by position, of a fixed height, with its OK at the foot.
class frmPlacedTall : public forms::VbForm {
public:
    frmPlacedTall() : VbForm(QStringLiteral("frmPlacedTall")) {
        lower = new QWidget(this);
        lower->setGeometry(0, 200, 300, 200);
        ok = new QPushButton(QStringLiteral("OK"), lower);
        ok->setGeometry(200, 160, 80, 30);
        setFixedSize(300, 400);
    }
    QWidget* lower;
    QPushButton* ok;
};

// Taller than its room, a placed window takes the room's height and scrolls its controls, which
// keep their places; with its lower part hidden it scrolls no further than what shows.
TEST_F(FormBase, APlacedWindowTallerThanItsRoomScrollsItsControls) {
    MdiHost host;
    host.main.resize(800, 600);
    QApplication::processEvents();
    forms::FormRegistry::SetWorkspaceRoom([] { return QRect(0, 40, 700, 200); });
    frmPlacedTall& form = forms::FormRegistry::Get<frmPlacedTall>();
    form.setMdiChild(true);
    form.raiseStep();
    QApplication::processEvents();
    EXPECT_LE(form.subWindow()->height(), 200);
    auto* scroll = form.findChild<QScrollArea*>(QStringLiteral("frmPlacedTall_scroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(form.ok->geometry(), QRect(200, 160, 80, 30));
    scroll->ensureWidgetVisible(form.ok, 0, 0);
    QApplication::processEvents();
    EXPECT_EQ(form.ok->visibleRegion(), QRegion(form.ok->rect()));
    form.lower->hide();
    QApplication::processEvents();
    EXPECT_LE(scroll->widget()->height(), scroll->viewport()->height());
    forms::FormRegistry::SetWorkspaceRoom(nullptr);
}

// A window placed by position with its commands along the foot, under everything else.
class frmPlacedCommands : public forms::VbForm {
public:
    frmPlacedCommands() : VbForm(QStringLiteral("frmPlacedCommands")) {
        auto* rows = new QTableWidget(20, 2, this);
        rows->setGeometry(10, 10, 180, 340);
        side = new QPushButton(QStringLiteral("Find"), this);
        side->setGeometry(200, 320, 80, 30);
        close = new QPushButton(QStringLiteral("Close"), this);
        close->setGeometry(200, 360, 80, 30);
        resize(300, 400);
    }
    QPushButton* side;
    QPushButton* close;
};

// Taller than its room, a placed window scrolls its controls but keeps the commands of its
// foot in sight under them, where they were across; a button beside the other controls
// scrolls with them.
TEST_F(FormBase, APlacedWindowTallerThanItsRoomKeepsItsFootCommandsInSight) {
    MdiHost host;
    host.main.resize(800, 600);
    QApplication::processEvents();
    forms::FormRegistry::SetWorkspaceRoom([] { return QRect(0, 40, 700, 200); });
    frmPlacedCommands& form = forms::FormRegistry::Get<frmPlacedCommands>();
    form.setMdiChild(true);
    form.raiseStep();
    QApplication::processEvents();
    EXPECT_LE(form.subWindow()->height(), 200);
    const auto* scroll = form.findChild<QScrollArea*>(QStringLiteral("frmPlacedCommands_scroll"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->isAncestorOf(form.close));
    EXPECT_TRUE(scroll->isAncestorOf(form.side));
    const QRect close(form.close->mapTo(form.subWindow(), QPoint(0, 0)), form.close->size());
    EXPECT_TRUE(form.subWindow()->contentsRect().contains(close))
        << close.y() << " in " << form.subWindow()->contentsRect().height();
    EXPECT_EQ(form.close->mapTo(&form, QPoint(0, 0)).x(), 200);
    EXPECT_EQ(form.close->visibleRegion(), QRegion(form.close->rect()));
    forms::FormRegistry::SetWorkspaceRoom(nullptr);
}

// The frame that shows where the typing goes stays around its box when the box is laid out
// anew while it has the keyboard, and goes with the keyboard.
TEST_F(FormBase, TheKeyboardsFrameFollowsItsBox) {
    MdiHost host;
    frmProbe& form = forms::FormRegistry::Get<frmProbe>();
    form.setMdiChild(true);
    auto* other = new QLineEdit(&form);
    other->setGeometry(10, 60, 80, 20);
    form.edit->setGeometry(10, 10, 40, 20);
    form.raiseStep();
    form.edit->setFocus();
    QApplication::processEvents();
    auto* mark = form.findChild<QWidget*>(QStringLiteral("focusMark"));
    ASSERT_NE(mark, nullptr);
    ASSERT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->geometry(), form.edit->geometry().adjusted(-2, -2, 2, 2));
    form.edit->setGeometry(30, 12, 120, 22);
    QApplication::processEvents();
    EXPECT_EQ(mark->geometry(), form.edit->geometry().adjusted(-2, -2, 2, 2));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(mark->geometry(), other->geometry().adjusted(-2, -2, 2, 2));
    // The box left behind no longer moves the frame.
    form.edit->move(0, 0);
    QApplication::processEvents();
    EXPECT_EQ(mark->geometry(), other->geometry().adjusted(-2, -2, 2, 2));
}

TEST_F(FormBase, AFramelessMdiChildIsAStripOfItsPlacedSize) {
    MdiHost host;
    host.main.resize(800, 600);
    frmProbe& form = forms::FormRegistry::Get<frmProbe>();
    form.setMdiChild(true);
    form.setMdiFrameless(true);
    form.setCaption(QStringLiteral("Strip"));
    form.ensureLoaded();
    form.Move(0, 0, 6000, 300);
    form.raiseStep();
    ASSERT_NE(form.subWindow(), nullptr);
    EXPECT_TRUE(form.subWindow()->windowFlags().testFlag(Qt::FramelessWindowHint));
    // No caption or borders come on top of the placed size.
    EXPECT_EQ(form.subWindow()->geometry(),
              QRect(0, 0, forms::Twips::toPx(6000), forms::Twips::toPx(300)));
    EXPECT_EQ(form.widget()->size(), form.subWindow()->size());
}

TEST_F(FormBase, ShowingAnOpenWindowBringsItToTheFront) {
    MdiHost host;
    QMdiArea* area = host.area;
    frmProbe& behind = forms::FormRegistry::Get<frmProbe>();
    frmOther& front = forms::FormRegistry::Get<frmOther>();
    behind.setMdiChild(true);
    front.setMdiChild(true);
    behind.Show();
    front.Show();
    ASSERT_EQ(forms::FormRegistry::ActiveForm(), &front);
    // The window's own command (a book's key) shows it again: it must not stay behind.
    behind.Show();
    EXPECT_EQ(forms::FormRegistry::ActiveForm(), &behind);
    EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).back(), behind.subWindow());
    // The active window shown again stays as it is.
    behind.Show();
    EXPECT_EQ(forms::FormRegistry::ActiveForm(), &behind);
}

// A box whose check on leaving puts the keyboard back in it, while another window opens: the
// box's window has the keyboard again, so it must be the one in front.
TEST_F(FormBase, AWindowTakingTheKeyboardBackFromAnOpeningOneStaysInFront) {
    MdiHost host;
    QMdiArea* area = host.area;
    frmProbe& checking = forms::FormRegistry::Get<frmProbe>();
    frmOther& opening = forms::FormRegistry::Get<frmOther>();
    checking.setMdiChild(true);
    opening.setMdiChild(true);
    checking.Show();
    checking.edit->setFocus();
    ASSERT_TRUE(uitest::WaitFor([&] { return checking.edit->hasFocus(); }));
    checking.onLostFocus(checking.edit, [&] { checking.edit->setFocus(); });
    opening.Show();
    ASSERT_TRUE(uitest::WaitFor([&] { return checking.edit->hasFocus(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(area->activeSubWindow(), checking.subWindow());
    EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).back(), checking.subWindow());
}

constexpr int16_t kF6 = 117;

// A workspace window that gives F6 a meaning of its own, beside a main window whose menu holds
// F6 and F7 as application keys.
class frmOwnKeys : public forms::VbForm {
public:
    frmOwnKeys() : VbForm(QStringLiteral("frmOwnKeys")) {
        setKeyPreview(true);
        edit = new QLineEdit(this);
        resize(200, 80);
    }
    QLineEdit* edit;
    QList<int16_t> keys;

protected:
    bool OwnsKey(const QWidget* control, int16_t keyCode, int16_t shift) const override {
        return control == edit && keyCode == kF6 && shift == 0;
    }
    void KeyDown(int16_t& keyCode, int16_t /*shift*/) override { keys << keyCode; }
};

// One rule for keys: the window's own key reaches the window, every other menu key works from
// every window of the program, a workspace window or one of its own, unless a modal one is up.
TEST_F(FormBase, AWindowsOwnKeyReachesItAndTheMenuKeysWorkFromEveryWindow) {
    MdiHost host;
    host.main.resize(800, 600);
    QMenu* menu = host.main.menuBar()->addMenu(QStringLiteral("&Markets"));
    std::map<QString, int> fired;
    for (const auto& [name, key] : {std::pair{"depth", QKeyCombination(Qt::Key_F6)},
                                    {"trade", QKeyCombination(Qt::Key_F7)},
                                    {"watch", Qt::ControlModifier | Qt::Key_W}}) {
        QAction* action = menu->addAction(QLatin1String(name));
        action->setShortcut(QKeySequence(key));
        action->setShortcutContext(Qt::ApplicationShortcut);
        host.main.addAction(action);
        QObject::connect(action, &QAction::triggered,
                         [&fired, n = QString::fromLatin1(name)] { ++fired[n]; });
    }
    frmOwnKeys& own = forms::FormRegistry::Get<frmOwnKeys>();
    own.setMdiChild(true);
    own.raiseStep();
    ASSERT_NE(own.subWindow(), nullptr);
    own.edit->setFocus();
    QTest::keyClick(own.edit, Qt::Key_F6);
    EXPECT_EQ(fired["depth"], 0) << "the menu took the window's own key";
    EXPECT_EQ(own.keys, QList<int16_t>({kF6}));
    QTest::keyClick(own.edit, Qt::Key_F7);
    EXPECT_EQ(fired["trade"], 1) << "the menu key did nothing from the workspace window";
    // Ctrl+W is the menu's, not the workspace window frame's close key.
    QTest::keyClick(own.edit, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(fired["watch"], 1) << "Ctrl+W did nothing from the workspace window";
    EXPECT_TRUE(own.Visible());

    // A window of its own belongs to the main window, and the menu keys work from it too.
    frmProbe& tool = forms::FormRegistry::Get<frmProbe>();
    tool.Show();
    EXPECT_EQ(tool.parentWidget(), &host.main);
    EXPECT_TRUE(tool.isWindow());
    QApplication::setActiveWindow(&tool);
    tool.edit->setFocus();
    QTest::keyClick(tool.edit, Qt::Key_F6);
    EXPECT_EQ(fired["depth"], 1) << "the menu key did nothing from a window of its own";

    // While a modal dialog is up the menus take no key.
    QDialog modal(&host.main);
    modal.setWindowModality(Qt::ApplicationModal);
    auto* box = new QLineEdit(&modal);
    modal.show();
    QApplication::setActiveWindow(&modal);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F7);
    EXPECT_EQ(fired["trade"], 1) << "a menu key acted under a modal dialog";
    modal.hide();
}

// An MDI child with access keys of its own beside the main window's menus.
class frmKeys : public forms::VbForm {
public:
    frmKeys() : VbForm(QStringLiteral("frmKeys")) {
        qty = new QLineEdit(this);
        auto* label = new QLabel(QStringLiteral("&Qty"), this);
        label->setBuddy(qty);
        other = new QLineEdit(this);
        modify = new QPushButton(QStringLiteral("&Modify"), this);
        trade = new QPushButton(QStringLiteral("&Trade"), this);
        trade->setEnabled(false);
        first = new QPushButton(QStringLiteral("&Export"), this);
        second = new QPushButton(QStringLiteral("E&xit"), this);
        third = new QPushButton(QStringLiteral("&Erase"), this);
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{label, qty, other, modify, trade, first,
                                                          second, third}) {
            layout->addWidget(w);
        }
        QObject::connect(modify, &QPushButton::clicked, [this] { ++modified; });
        QObject::connect(first, &QPushButton::clicked, [this] { ++exported; });
        QObject::connect(third, &QPushButton::clicked, [this] { ++exported; });
    }
    QLineEdit *qty, *other;
    QPushButton *modify, *trade, *first, *second, *third;
    int modified = 0;
    int exported = 0;
};

TEST_F(FormBase, EnterPressesTheFocusedButtonAndTheFocusedControlIsFramed) {
    frmKeys& form = forms::FormRegistry::Get<frmKeys>();
    form.Show();
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    const auto frameAround = [&form](QWidget* control) {
        for (QWidget* w : form.findChildren<QWidget*>()) {
            if (w->objectName() == QLatin1String("focusMark") && w->isVisible() &&
                w->parentWidget() == &form && w->geometry().contains(control->geometry()) &&
                w->geometry() != control->geometry()) {
                return true;
            }
        }
        return false;
    };
    form.modify->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.modify->hasFocus(); }, 2000));
    QTest::keyClick(form.modify, Qt::Key_Return);
    EXPECT_EQ(form.modified, 1) << "Enter on the focused button";
    EXPECT_TRUE(frameAround(form.modify));
    form.qty->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.qty->hasFocus(); }, 2000));
    QTest::keyClick(form.qty, Qt::Key_Return);
    EXPECT_EQ(form.modified, 1) << "Enter in a text box presses no button";
    EXPECT_TRUE(frameAround(form.qty));
    EXPECT_FALSE(frameAround(form.modify)) << "one frame, around the focused control only";

    // With a default button, Enter in a text box presses it; not while it is disabled, and not
    // when the box takes Enter itself.
    form.modify->setDefault(true);
    QTest::keyClick(form.qty, Qt::Key_Return);
    EXPECT_EQ(form.modified, 2) << "Enter in a text box presses the default button";
    form.modify->setEnabled(false);
    QTest::keyClick(form.qty, Qt::Key_Return);
    form.modify->setEnabled(true);
    form.onKeyPress(form.qty, [](int16_t& key) {
        if (key == 13) {
            key = 0;
        }
    });
    QTest::keyClick(form.qty, Qt::Key_Return);
    EXPECT_EQ(form.modified, 2);
}

// A quantity GotFocus fills and selects is typed over after a click as after a Tab, and a click
// into a box whose GotFocus selects nothing leaves the caret where it landed.
TEST_F(FormBase, AClickKeepsTheSelectionGotFocusMade) {
    frmKeys& form = forms::FormRegistry::Get<frmKeys>();
    form.onGotFocus(form.qty, [&form] {
        form.qty->setText(QStringLiteral("1"));
        form.qty->selectAll();
    });
    form.Show();
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    form.other->setText(QStringLiteral("ab"));
    form.other->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(form.qty, Qt::LeftButton, {}, QPoint(2, form.qty->height() / 2));
    ASSERT_TRUE(form.qty->hasFocus());
    QTest::qWait(20);
    QTest::keyClicks(form.qty, QStringLiteral("5"));
    EXPECT_EQ(form.qty->text(), QStringLiteral("5"));
    QTest::mouseClick(form.other, Qt::LeftButton, {}, QPoint(2, form.other->height() / 2));
    ASSERT_TRUE(form.other->hasFocus());
    QTest::qWait(20);
    QTest::keyClicks(form.other, QStringLiteral("c"));
    EXPECT_EQ(form.other->text(), QStringLiteral("cab"));

    // The keyboard moved in by a key (Enter from the symbol): the first click into the box it
    // selected is no edit of it and keeps the selection; a second click places the caret.
    form.qty->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(form.qty->hasFocus());
    ASSERT_EQ(form.qty->selectedText(), QStringLiteral("1"));
    QTest::mouseClick(form.qty, Qt::LeftButton, {}, QPoint(2, form.qty->height() / 2));
    QTest::qWait(20);
    QTest::keyClicks(form.qty, QStringLiteral("2"));
    EXPECT_EQ(form.qty->text(), QStringLiteral("2"));
    QTest::mouseClick(form.qty, Qt::LeftButton, {}, QPoint(2, form.qty->height() / 2));
    QTest::qWait(20);
    EXPECT_FALSE(form.qty->hasSelectedText());
}

TEST_F(FormBase, AnMdiChildsAccessKeysComeBeforeTheMenuBar) {
    MdiHost host;
    QMenu* markets = host.main.menuBar()->addMenu(QStringLiteral("&Markets"));
    markets->addAction(QStringLiteral("Watch"));
    QMenu* trading = host.main.menuBar()->addMenu(QStringLiteral("&Trading"));
    trading->addAction(QStringLiteral("Buy"));
    QMenu* edit = host.main.menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addAction(QStringLiteral("Copy"));
    host.main.menuBar()->show();
    frmKeys& form = forms::FormRegistry::Get<frmKeys>();
    form.setMdiChild(true);
    form.raiseStep();
    const auto focusIn = [](QWidget* w) {
        w->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->hasFocus(); }, 2000));
    };
    const auto closeMenus = [&] {
        for (QMenu* m : {markets, trading, edit}) {
            m->hide();
        }
    };
    focusIn(form.other);

    // The window's own button and label.
    QTest::keyClick(form.other, Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(form.modified, 1);
    EXPECT_FALSE(markets->isVisible());
    EXPECT_TRUE(form.other->hasFocus()) << "a button's key leaves the focus where it was";
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "letting go of Alt opened a menu";
    QTest::keyClick(form.other, Qt::Key_Q, Qt::AltModifier);
    EXPECT_TRUE(form.qty->hasFocus());

    // Two controls with one key: each press moves to the next, and nothing is clicked.
    QTest::keyClick(form.qty, Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(form.first->hasFocus());
    QTest::keyClick(form.first, Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(form.third->hasFocus());
    EXPECT_EQ(form.exported, 0);
    EXPECT_FALSE(edit->isVisible());

    // A disabled button's key, or one the window lacks, is the menu's.
    focusIn(form.other);
    QTest::keyClick(form.other, Qt::Key_T, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return trading->isVisible(); }, 2000));
    closeMenus();
    form.modify->hide();
    focusIn(form.other);
    QTest::keyClick(form.other, Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return markets->isVisible(); }, 2000));
    EXPECT_EQ(form.modified, 1);
    closeMenus();

    // F10, or Alt alone, opens the first menu from the window.
    for (const bool f10 : {true, false}) {
        SCOPED_TRACE(f10 ? "F10" : "Alt");
        focusIn(form.other);
        if (f10) {
            QTest::keyClick(form.other, Qt::Key_F10);
        } else {
            QTest::keyPress(form.other, Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(form.other, Qt::Key_Alt);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return markets->isVisible(); }, 2000));
        closeMenus();
    }

    // With the keyboard outside the window, the menu bar has the key.
    form.modify->show();
    form.Hide();
    focusIn(host.area);
    QTest::keyClick(host.area, Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return markets->isVisible(); }, 2000));
    EXPECT_EQ(form.modified, 1);
    closeMenus();
}

TEST_F(KeyPreview, TheFormRewritesOrSwallowsKeysBeforeItsControls) {
    frmProbe& form = forms::FormRegistry::Get<frmProbe>();
    form.Show();
    form.edit->setFocus();
    QStringList order;
    form.setKeyPreview(true);
    form.previewPress = [&](int16_t& key) {
        order << QStringLiteral("form %1").arg(key);
        if (key == 'a') {
            key = 'B';
        } else if (key == 'x') {
            key = 0;
        }
    };
    form.previewDown = [&](int16_t& key, int16_t) {
        if (key == forms::vbKeyF2) {
            key = 0;
        }
    };
    form.onKeyPress(form.edit,
                    [&](int16_t& key) { order << QStringLiteral("control %1").arg(key); });
    QTest::keyClicks(form.edit, QStringLiteral("axc"));
    EXPECT_EQ(form.edit->text(), QStringLiteral("Bc"));
    EXPECT_EQ(order, (QStringList{"form 97", "control 66", "form 120", "form 99", "control 99"}));

    bool f2Reached = false;
    form.onKeyDown(form.edit, [&](int16_t& key, int16_t) { f2Reached = key == forms::vbKeyF2; });
    QTest::keyClick(form.edit, Qt::Key_F2);
    EXPECT_FALSE(f2Reached);

    form.setKeyPreview(false);
    order.clear();
    QTest::keyClicks(form.edit, QStringLiteral("a"));
    EXPECT_EQ(order, QStringList{"control 97"});
    EXPECT_EQ(form.edit->text(), QStringLiteral("Bca"));

    // A box the form opens is its child but not its control: Enter there is the box's own.
    form.setKeyPreview(true);
    order.clear();
    QDialog box(&form);
    auto* answer = new QLineEdit(&box);
    box.show();
    QTest::keyClick(answer, Qt::Key_Return);
    QTest::keyClicks(answer, QStringLiteral("a"));
    EXPECT_TRUE(order.isEmpty()) << order.join('|').toStdString();
    EXPECT_EQ(answer->text(), QStringLiteral("a"));
}

// A key sent to the form itself right after keys to one of its controls is a key of its own,
// not the control's key travelling on to its parent (the new event may lie where the last did).
TEST_F(KeyPreview, AKeyToTheFormAfterKeysToItsControlReachesTheForm) {
    frmProbe& form = forms::FormRegistry::Get<frmProbe>();
    form.Show();
    form.edit->setFocus();
    QList<int16_t> seen;
    form.setKeyPreview(true);
    form.previewPress = [&](int16_t& key) { seen << key; };
    QTest::keyClicks(form.edit, QStringLiteral("ab"));
    for (int n = 0; n < 3; ++n) {
        QTest::keyClick(&form, Qt::Key_Escape);
    }
    EXPECT_EQ(seen, QList<int16_t>({'a', 'b', 27, 27, 27}));
}

TEST_F(KeyPreview, ControlsAddedLaterAreSeenAndHandlerErrorsAreReported) {
    frmProbe& form = forms::FormRegistry::Get<frmProbe>();
    form.Show();
    auto* late = new QLineEdit(&form);
    late->setObjectName(QStringLiteral("txtLate"));
    late->show();
    late->setFocus();
    form.setKeyPreview(true);
    form.previewPress = [](int16_t& key) {
        if (key == 'e') {
            err::Raise(err::kOverflow);
        }
        key = static_cast<int16_t>(QChar(key).toUpper().unicode());
    };
    QStringList reports;
    const err::ErrorReporter previous =
        err::SetErrorReporter([&](const QString& label, const err::ErrorInfo& info) {
            reports << label + QStringLiteral(": ") + info.description;
        });
    QTest::keyClicks(late, QStringLiteral("qe"));
    err::SetErrorReporter(previous);
    EXPECT_EQ(late->text(), QStringLiteral("Qe"));
    EXPECT_EQ(reports, QStringList{"frmProbe.Form_KeyPress: Overflow"});
}

TEST_F(VbComboBox, ChoicesByCodeRunClickNestedAndFillingRunsNothing) {
    forms::VbComboBox side;
    forms::VbComboBox verb;
    QStringList log;
    side.onClick([&] {
        log << QStringLiteral("side %1").arg(side.ListIndex());
        verb.setListIndex(side.ListIndex());  // chained handler
    });
    verb.onClick([&] {
        log << QStringLiteral("verb %1").arg(verb.ListIndex());
        side.setListIndex(verb.ListIndex());  // would loop without the guard
    });
    for (const char* item : {"BUY", "SELL"}) {
        side.AddItem(QString::fromLatin1(item));
        verb.AddItem(QString::fromLatin1(item));
    }
    EXPECT_EQ(side.ListIndex(), -1);
    EXPECT_TRUE(log.isEmpty());
    side.setListIndex(1);
    EXPECT_EQ(log, (QStringList{"side 1", "verb 1"}));
    log.clear();
    side.setText(QStringLiteral("buy"));
    EXPECT_EQ(side.Text(), QStringLiteral("BUY"));
    EXPECT_EQ(log, (QStringList{"side 0", "verb 0"}));
    EXPECT_EQ(ErrorOf([&] { side.setText(QStringLiteral("HOLD")); }), 383);
    side.RemoveItem(0);
    EXPECT_EQ(side.ListIndex(), -1);
    side.Clear();
    EXPECT_EQ(log.size(), 2);

    forms::VbComboBox free;
    free.setDropDownList(false);
    free.AddItem(QStringLiteral("A"));
    free.setText(QStringLiteral("not listed"));
    EXPECT_EQ(free.Text(), QStringLiteral("not listed"));
}

TEST_F(VbCheckBox, ValueSetByCodeRaisesClickOnChange) {
    forms::VbCheckBox box;
    int clicks = 0;
    box.onClick([&] { ++clicks; });
    box.setValue(1);
    box.setValue(1);
    box.setValue(0);
    EXPECT_EQ(clicks, 2);
    box.click();  // the user's click
    EXPECT_EQ(box.Value(), 1);
    EXPECT_EQ(clicks, 3);
}

TEST_F(LateBinding, MissingControlIsError438AndArraysCheckTheirIndex) {
    frmProbe& form = forms::FormRegistry::Get<frmProbe>();
    EXPECT_EQ(&forms::Control<QLineEdit>(form, "txtSymbol"), form.edit);
    EXPECT_EQ(ErrorOf([&] { forms::Control<QLineEdit>(form, "cmbGroup"); }), err::kNoSuchMember);

    forms::ControlArray<QLineEdit> zzz(&form, QStringLiteral("zzz"));
    zzz.Load(1).setText(QStringLiteral("one"));
    zzz.Load(2);
    EXPECT_EQ(zzz(1).text(), QStringLiteral("one"));
    EXPECT_EQ(zzz(2).property("Index").toInt(), 2);
    EXPECT_EQ(zzz.LBound(), 1);
    EXPECT_EQ(zzz.UBound(), 2);
    EXPECT_EQ(ErrorOf([&] { zzz.Load(1); }), 360);
    zzz.Unload(1);
    EXPECT_EQ(ErrorOf([&] { zzz(1); }), 340);
}

TEST_F(Geometry, ScaleFormToScreen) {
    frmProbe& form = forms::FormRegistry::Get<frmProbe>();
    auto* label = new QLabel(QStringLiteral("x"), &form);
    auto* combo = new QComboBox(&form);
    QFont font = label->font();
    font.setPointSizeF(8);
    label->setFont(font);
    label->setGeometry(forms::Twips::toPx(1200), forms::Twips::toPx(600), forms::Twips::toPx(2400),
                       forms::Twips::toPx(300));
    combo->setGeometry(10, 10, 100, 21);
    form.setGeometry(forms::Twips::toPx(4000), forms::Twips::toPx(6050), 400, 300);

    forms::SetScreenSizeOverride(QSize(1024, 600));
    forms::ScaleFormToScreen(form);
    EXPECT_EQ(forms::ScaleRatioX(), 1.0F);
    EXPECT_EQ(forms::ScaleRatioY(), 1.0F);
    EXPECT_EQ(label->geometry(), QRect(80, 40, 160, 20));

    forms::SetScreenSizeOverride(QSize(1280, 1024));
    forms::ScaleFormToScreen(form);
    forms::SetScreenSizeOverride(QSize(1024, 786));
    EXPECT_FLOAT_EQ(forms::ScaleRatioX(), 1.25F);
    EXPECT_FLOAT_EQ(forms::ScaleRatioY(), 1.3027990F);
    // 1200, 600, 2400, 300 twips become 1500, 781.68, 3000, 390.84 (100, 52, 200, 26 px).
    EXPECT_EQ(label->geometry(), QRect(100, 52, 200, 26));
    // 8 points grow by the smaller ratio, 1.25, as the label's width does.
    EXPECT_NEAR(label->font().pointSizeF(), 10.0, 0.01);
    // 12.5 rounds to the even 12; 21 x 1.3028 = 27.36 gives 27, as the boxes beside it grow.
    EXPECT_EQ(combo->geometry(), QRect(12, 13, 125, 27));
    EXPECT_NEAR(form.Left(), 5000, 15);
    EXPECT_NEAR(form.Top(), 7881, 15);
}

// A grid marked for twip columns has only its first marked columns scaled, in whole twips; an
// unmarked grid has every column scaled.
TEST_F(Geometry, MarkedGridScalesOnlyItsFirstColumnsInTwips) {
    frmProbe& form = forms::FormRegistry::Get<frmProbe>();
    auto* marked = new QTableWidget(1, 3, &form);
    auto* plain = new QTableWidget(1, 3, &form);
    for (QTableWidget* grid : {marked, plain}) {
        for (int c = 0; c < 3; ++c) {
            grid->setColumnWidth(c, 80);
        }
    }
    marked->setProperty(forms::kTwipColumnsProperty, 2);

    forms::SetScreenSizeOverride(QSize(1280, 1024));
    forms::ScaleFormToScreen(form);
    forms::SetScreenSizeOverride(QSize(1024, 786));
    // 80 px are 1200 twips; 1.25 times is 1500 twips, 100 px.
    EXPECT_EQ(marked->columnWidth(0), 100);
    EXPECT_EQ(marked->columnWidth(1), 100);
    EXPECT_EQ(marked->columnWidth(2), 80);
    EXPECT_EQ(plain->columnWidth(2), 100);
    delete marked;
    delete plain;
}

// Windows of their own: another window, the window's own companion, a pop-up, a window that
// shows without taking the keyboard and a modal question.
TEST_F(WindowTools, OnlyTheDealersOwnMoveToAnotherWindowCountsAsLeaving) {
    forms::VbForm ticket(QStringLiteral("frmTicket"));
    QWidget other;
    other.setObjectName(QStringLiteral("frmOther"));
    QWidget chooser;
    chooser.setObjectName(QStringLiteral("frmChooser"));
    QWidget popup(nullptr, Qt::Popup);
    QWidget quiet;
    quiet.setAttribute(Qt::WA_ShowWithoutActivating);
    for (QWidget* w : {static_cast<QWidget*>(&ticket), &other, &chooser, &popup, &quiet}) {
        w->resize(100, 60);
        w->show();
    }
    const auto leftFor = [&](QWidget* now) {
        QApplication::setActiveWindow(now);
        return forms::LeftByTheDealer(ticket, {"frmChooser"});
    };
    EXPECT_TRUE(leftFor(&other));
    EXPECT_FALSE(leftFor(&chooser)) << "the window's own companion";
    EXPECT_FALSE(leftFor(&popup));
    EXPECT_FALSE(leftFor(&quiet)) << "a pop-up that shows without taking the keyboard";
    EXPECT_FALSE(leftFor(&ticket));
    // The window's own question is modal: its box taking the activation is no leaving.
    QWidget box;
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    EXPECT_FALSE(leftFor(&box));
}

// Inside the main window the window left is an MDI child: the dealer leaves it for another
// workspace window, not for its companion or while a modal dialog is up.
TEST_F(WindowTools, LeavingAWorkspaceWindowForAnother) {
    struct Host {
        QMainWindow main;
        QMdiArea* area = new QMdiArea(&main);
        Host() {
            main.setCentralWidget(area);
            main.resize(800, 600);
            main.show();
            QApplication::setActiveWindow(&main);
            forms::FormRegistry::SetMdiArea(area);
        }
        ~Host() {
            forms::FormRegistry::DestroyAll();
            forms::FormRegistry::SetMdiArea(nullptr);
        }
    } host;
    frmProbe& ticket = forms::FormRegistry::Get<frmProbe>();
    frmOther& book = forms::FormRegistry::Get<frmOther>();
    auto* chooser = new forms::VbForm(QStringLiteral("frmChooser"));
    for (forms::FormBase* f :
         {static_cast<forms::FormBase*>(&ticket), static_cast<forms::FormBase*>(&book),
          static_cast<forms::FormBase*>(chooser)}) {
        f->setMdiChild(true);
        f->Show();
    }
    ticket.raiseStep();
    ASSERT_EQ(forms::FormRegistry::ActiveForm(), &ticket);
    EXPECT_FALSE(forms::LeftByTheDealer(ticket, {"frmChooser"}));
    book.raiseStep();
    EXPECT_TRUE(forms::LeftByTheDealer(ticket, {"frmChooser"}));
    chooser->raiseStep();
    EXPECT_FALSE(forms::LeftByTheDealer(ticket, {"frmChooser"})) << "its companion";
    book.raiseStep();
    QDialog question(&host.main);
    question.setWindowModality(Qt::ApplicationModal);
    question.show();
    QApplication::setActiveWindow(&question);
    EXPECT_FALSE(forms::LeftByTheDealer(ticket, {"frmChooser"})) << "a modal question";
    question.hide();
    delete chooser;
}

TEST_F(WindowTools, FindWindowLikeListsChildrenBeforeParents) {
    frmProbe& form = forms::FormRegistry::Get<frmProbe>();
    form.setCaption(QStringLiteral("Probe Window"));
    form.edit->setWindowTitle(QStringLiteral("Probe Edit"));
    const std::vector<QWidget*> found = forms::FindWindowLike(u"Probe*", u"*");
    ASSERT_EQ(found.size(), 2U);
    EXPECT_EQ(found[0], form.edit);
    EXPECT_EQ(found[1], &form);
    EXPECT_EQ(forms::FindWindowLike(u"*", u"*PrintPreviewFrame").size(), 0U);
    EXPECT_EQ(forms::FindWindowLike(u"*", u"QLine?dit").size(), 1U);
}

TEST_F(WindowTools, ShortcutsOfADisabledMenuTreeDoNotFire) {
    QMainWindow main;
    QMenu* menu = main.menuBar()->addMenu(QStringLiteral("&Orders"));
    QMenu* sub = menu->addMenu(QStringLiteral("&Books"));
    QAction* open = sub->addAction(QStringLiteral("Open"));
    QAction* off = menu->addAction(QStringLiteral("Off"));
    off->setEnabled(false);
    open->setShortcut(QKeySequence(Qt::Key_F3));
    main.addAction(open);
    int fired = 0;
    QObject::connect(open, &QAction::triggered, [&] { ++fired; });
    main.show();
    QApplication::setActiveWindow(&main);
    forms::SetMenuTreeEnabled(menu, false);
    QTest::keyClick(&main, Qt::Key_F3);
    EXPECT_EQ(fired, 0);
    forms::SetMenuTreeEnabled(menu, true);
    EXPECT_TRUE(open->isEnabled());
    EXPECT_TRUE(sub->menuAction()->isEnabled());
    EXPECT_TRUE(sub->isEnabled());
    EXPECT_FALSE(off->isEnabled());
    QTest::keyClick(&main, Qt::Key_F3);
    EXPECT_EQ(fired, 1);
}

// A window without minimise and maximise buttons is put back when the window manager does either
// anyway; a watch for minimising alone leaves a maximise alone, and ends with its life.
TEST_F(WindowTools, AWindowPutsItselfBackFromTheStatesItIsWatchedFor) {
    QWidget fixed;
    forms::NoMinMaxButtons(&fixed);
    fixed.show();
    for (const auto& [look, state] : {std::pair{"minimised", Qt::WindowMinimized},
                                      std::pair{"maximised", Qt::WindowMaximized}}) {
        SCOPED_TRACE(look);
        fixed.setWindowState(state);
        EXPECT_TRUE(uitest::WaitFor([&] { return fixed.windowState() == Qt::WindowNoState; }));
    }
    QWidget modal;
    modal.show();
    {
        const forms::ComeBackNormal watch(&modal, Qt::WindowMinimized);
        modal.showMinimized();
        EXPECT_TRUE(uitest::WaitFor([&] { return !modal.isMinimized(); }));
        modal.showMaximized();
        QApplication::processEvents();
        EXPECT_TRUE(modal.isMaximized());
    }
    modal.showMinimized();
    QApplication::processEvents();
    EXPECT_TRUE(modal.isMinimized()) << "the watch ended";
}

TEST(KeyState, TabIsTrackedAndInputStampsIdleTime) {
    QLineEdit edit;
    edit.show();
    forms::KeyState::StampInput();
    uitest::ProcessEventsFor(30);
    EXPECT_GE(forms::KeyState::IdleTime().count(), 20);
    QTest::keyPress(&edit, Qt::Key_Tab);
    EXPECT_TRUE(forms::KeyState::IsTabKeyDown());
    EXPECT_LT(forms::KeyState::IdleTime().count(), 20);
    QTest::keyRelease(&edit, Qt::Key_Tab);
    EXPECT_FALSE(forms::KeyState::IsTabKeyDown());
    // Shift counts as it came with the key, whatever the keyboard says by the time it is asked.
    QTest::keyPress(&edit, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(forms::KeyState::IsShiftKeyDown());
    QTest::keyRelease(&edit, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_A);
    EXPECT_FALSE(forms::KeyState::IsShiftKeyDown());
    forms::KeyState::SetShiftOverride(true);
    EXPECT_TRUE(forms::KeyState::IsShiftKeyDown());
    forms::KeyState::SetShiftOverride(std::nullopt);
}

TEST(VbTimer, IntervalZeroNeverFires) {
    forms::VbTimer timer;
    int ticks = 0;
    timer.onTimer([&] { ++ticks; });
    timer.setEnabled(true);
    uitest::ProcessEventsFor(30);
    EXPECT_EQ(ticks, 0);
    timer.setInterval(5);
    EXPECT_TRUE(uitest::WaitFor([&] { return ticks >= 2; }));
    timer.setEnabled(false);
}

}  // namespace

namespace {

// A dialog opened again and again, each time a new window (its Cancel unloads it).
class frmAgain : public forms::VbForm {
public:
    frmAgain() : VbForm(QStringLiteral("frmAgain")) {
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
        setOpensInsideWorkspace(true);
        setFixedSize(240, 100);
    }
};

// The first dialog of a session is placed with a frame guessed from its owner's; once the
// window manager has framed it, it sits where every later opening does: centred over its opener.
TEST_F(FormBase, TheFirstDialogOpensWhereTheLaterOnesDo) {
    MdiHost host;
    // A main window without a frame: the guess for the first dialog's frame is none at all.
    host.main.setWindowFlag(Qt::FramelessWindowHint);
    host.main.setGeometry(0, 0, 800, 600);
    host.main.show();
    QApplication::setActiveWindow(&host.main);
    QApplication::processEvents();
    // On a small screen the window manager moves and sizes the main window after it shows:
    // the opener must stand still between the openings compared.
    const QWidget& viewport = *host.area->viewport();
    const auto workspace = [&] {
        return QRect(viewport.mapToGlobal(QPoint(0, 0)), viewport.size());
    };
    QRect was;
    for (int wait = 0; wait < 20 && was != workspace(); ++wait) {
        was = workspace();
        uitest::ProcessEventsFor(150);
    }
    frmProbe& opener = forms::FormRegistry::Get<frmProbe>();
    opener.setMdiChild(true);
    opener.resize(300, 200);
    opener.raiseStep();
    QMdiSubWindow& frame = *opener.subWindow();
    frame.move(std::max(0, std::min(380, viewport.width() - frame.width())), 60);
    ASSERT_EQ(forms::FormRegistry::ActiveForm(), &opener);
    const auto overOpener = [&] {
        return QRect(opener.container()->mapToGlobal(QPoint(0, 0)), opener.container()->size());
    };
    const QRect over = overOpener();

    const auto open = [] {
        frmAgain& dialog = forms::FormRegistry::Get<frmAgain>();
        dialog.ensureLoaded();
        dialog.prepareDialog();
        QWidget& w = *dialog.widget();
        w.show();
        EXPECT_TRUE(uitest::WaitFor([&] { return w.frameGeometry() != w.geometry(); }))
            << "never framed";
        // The window manager tells of the frame it gave as it places the window.
        QMoveEvent framed(w.pos(), w.pos());
        QApplication::sendEvent(&w, &framed);
        QApplication::processEvents();
        const QRect at = w.frameGeometry();
        dialog.unloadForm();
        QApplication::processEvents();
        return at;
    };
    const QRect first = open();
    ASSERT_EQ(overOpener(), over) << "the opener moved";
    const QRect second = open();
    EXPECT_EQ(first, second) << "first at " << first.x() << "," << first.y() << ", later at "
                             << second.x() << "," << second.y();
    EXPECT_LE((first.center() - over.center()).manhattanLength(), 2)
        << "not over its opener: " << first.x() << "," << first.y() << " " << first.width() << "x"
        << first.height() << " over " << over.x() << "," << over.y() << " " << over.width() << "x"
        << over.height();
}

}  // namespace
