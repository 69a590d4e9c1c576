// Every workspace window with a maximise box, maximised in the main window with each of its
// strips (the trade ticker along the workspace's top, the tool bar, the status strip) shown and
// hidden: it lies exactly over the room the workspace gives, and once there nothing moves any
// more (a maximised window reaching past the workspace's foot made the workspace show and hide
// its scroll bars for ever). A window opened while another was maximised opens maximised; it
// is held to the same.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

#include "core/forms/FormRegistry.h"
#include "core/notification/NotifyPump.h"
#include "core/prompt/Prompt.h"
#include "core/prompt/UnattendedPrompt.h"
#include "mainwindow/frmMainRix.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/notification/DispatchNotify.h"
#include "testsupport/QtTestEnvironment.h"

namespace {

void Settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Counts the size changes of the workspace's viewport and of one window's frame.
class SizeChanges : public QObject {
public:
    void watch(QObject* object) {
        if (object != nullptr) {
            object->installEventFilter(this);
        }
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
            ++count;
        }
        return false;
    }
};

struct Strips {
    const char* name;
    bool ticker;
    bool toolBar;
    bool status;
};

class MaximisedWindows : public ::testing::Test {
protected:
    void SetUp() override {
        prompt::InstallPrompt(&unattended_);
        notification::NotifyPump::Install();
        notification::InstallRoad();
        messagecentre::InstallMessageCentre();
        main_ = &forms::FormRegistry::Get<frmMainRix>();
        main_->Show();
        main_->container()->setWindowState(Qt::WindowMaximized);
        Settle(50);
        // The message centre docked at the foot, as after a log-on.
        forms::FormRegistry::Get<frmMessageWindow>().Show();
        Settle(20);
    }
    void TearDown() override { prompt::InstallPrompt(nullptr); }

    // The strips as the menus leave them.
    void Apply(const Strips& s) {
        forms::FormBase& ticker = *forms::FormRegistry::GetByName(QStringLiteral("frmTicker"));
        if (s.ticker) {
            ticker.Show();
        } else {
            ticker.Hide();
        }
        for (const auto& [item, on] : {std::pair{"miToolBar", s.toolBar}, {"miStatus", s.status}}) {
            QAction* action = main_->Action(QString::fromLatin1(item));
            ASSERT_NE(action, nullptr) << item;
            if (action->isChecked() != on) {
                main_->Click(QString::fromLatin1(item));
            }
            ASSERT_EQ(action->isChecked(), on) << item;
        }
        Settle(20);
    }

    // The window lies over the room and stays there.
    void ExpectHeld(const QString& name, QMdiSubWindow& frame, const char* step) {
        Settle(10);
        SizeChanges changes;
        changes.watch(&frame);
        changes.watch(frame.mdiArea()->viewport());
        Settle(30);
        const QRect room = forms::FormRegistry::WorkspaceRoom();
        EXPECT_EQ(changes.count, 0) << qPrintable(name) << " " << step << ": still moving";
        EXPECT_TRUE(frame.isMaximized()) << qPrintable(name) << " " << step;
        // From the room's top to its foot, or further when its layout needs more; as wide as
        // the room unless its width is fixed, and then inside it.
        const QSize least = frame.minimumSizeHint();
        const QString at = QStringLiteral("%1 %2: room %3,%4 %5x%6, window %7,%8 %9x%10")
                               .arg(name, QLatin1String(step))
                               .arg(room.x())
                               .arg(room.y())
                               .arg(room.width())
                               .arg(room.height())
                               .arg(frame.x())
                               .arg(frame.y())
                               .arg(frame.width())
                               .arg(frame.height());
        EXPECT_EQ(frame.y(), room.y()) << qPrintable(at);
        EXPECT_EQ(frame.height(), std::max(room.height(), least.height())) << qPrintable(at);
        const QWidget* form = frame.widget();
        if (form != nullptr && form->maximumWidth() < room.width()) {
            EXPECT_TRUE(frame.x() >= room.x() && frame.geometry().right() <= room.right())
                << qPrintable(at);
        } else {
            EXPECT_EQ(frame.x(), room.x()) << qPrintable(at);
            EXPECT_EQ(frame.width(), std::max(room.width(), least.width())) << qPrintable(at);
        }
    }

    void CheckEachWindow(const Strips& strips);

    prompt::UnattendedPrompt unattended_;
    frmMainRix* main_ = nullptr;
};

// The ticker is switched under each maximised window, so each strip is seen on and off. One
// case per set of strips, so that the two run side by side.
void MaximisedWindows::CheckEachWindow(const Strips& strips) {
    SCOPED_TRACE(strips.name);
    ASSERT_NO_FATAL_FAILURE(Apply(strips));
    QStringList checked;
    QMdiSubWindow* before = nullptr;
    for (const QString& name : forms::FormRegistry::RegisteredNames()) {
        forms::FormBase* form = forms::FormRegistry::ForDrawing(name);
        if (form == nullptr || form == main_) {
            continue;
        }
        form->Show();
        Settle(10);
        QMdiSubWindow* frame = form->subWindow();
        if (frame == nullptr || !frame->isVisible() ||
            !frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint) ||
            frame->windowFlags().testFlag(Qt::FramelessWindowHint)) {
            form->Hide();
            Settle(5);
            continue;
        }
        checked << name;
        // The window before this one was maximised when it was hidden: the workspace opens
        // this one maximised in its turn.
        if (before != nullptr && frame->isMaximized()) {
            ExpectHeld(name, *frame, "opened maximised");
        }
        frame->showMaximized();
        ExpectHeld(name, *frame, "maximised");
        // A place the window gives itself (one it took before the area maximised it) lies
        // below the room's top: the window's foot would reach past the workspace's.
        frame->move(frame->x(), frame->y() + 13);
        ExpectHeld(name, *frame, "moved by the program");
        // A strip changing under a maximised window changes its room.
        Strips flipped = strips;
        flipped.ticker = !strips.ticker;
        ASSERT_NO_FATAL_FAILURE(Apply(flipped));
        ExpectHeld(name, *frame, "ticker switched");
        ASSERT_NO_FATAL_FAILURE(Apply(strips));
        before = frame;
        form->Hide();
        Settle(5);
    }
    if (before != nullptr) {
        before->showNormal();
    }
    checked.removeDuplicates();
    EXPECT_GT(checked.size(), 40) << qPrintable(checked.join(u' '));
}

TEST_F(MaximisedWindows, TakeTheWorkspaceRoomWithEveryStripShown) {
    CheckEachWindow({"every strip", true, true, true});
}

TEST_F(MaximisedWindows, TakeTheWorkspaceRoomWithTheStripsHidden) {
    CheckEachWindow({"no tool bar nor status strip", false, false, false});
}

}  // namespace
