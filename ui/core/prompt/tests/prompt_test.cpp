/*
 * Checks the prompt service from both sides: what it asks for, recorded by a scripted prompt, and
 * what the real Qt boxes and dialogs do on screen. A real box blocks its caller, so the test first
 * queues a zero timer, which runs in the box's own event loop, notes what it needs and closes the
 * box. Values are copied out there because the box is open only during the call. Some tests
 * install global state, such as message hooks, the workspace area, its room or the home folder,
 * and must undo it before the objects it refers to go away.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <string>
#include <thread>

#include "core/forms/FormRegistry.h"
#include "core/forms/VbForm.h"
#include "core/prompt/Prompt.h"
#include "pelk/platform/msgbox.h"
#include "pelk/platform/registry.h"
#include "pelk/testsupport/temp_root.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

using prompt::Buttons;
using prompt::Icon;

// One flags value carries three choices, which the service splits. Here they give the question
// icon, the Yes, No and Cancel set, and button 2, which is No since buttons count from 1.
TEST(Prompt, MsgBoxFlagsDecodeToIconButtonsAndDefault) {
    uitest::ScriptedPrompt script;
    script.answerMessage(prompt::vbNo);
    EXPECT_EQ(prompt::MsgBox("Save the layout?",
                             prompt::vbYesNoCancel | prompt::vbQuestion | prompt::vbDefaultButton2,
                             "Pelk Kvo"),
              prompt::vbNo);
    prompt::MsgBox("Printer Not Available", prompt::vbCritical, "Kvo");
    prompt::MsgBox("No title");
    // Stops here on a wrong count, because the lines below index into the recorded calls.
    ASSERT_EQ(script.calls().size(), 3U);
    const auto& q = script.calls()[0];
    EXPECT_EQ(q.title, QStringLiteral("Pelk Kvo"));
    EXPECT_EQ(q.icon, Icon::Question);
    EXPECT_EQ(q.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(q.defaultButton, 2);
    EXPECT_EQ(script.calls()[1].icon, Icon::Critical);
    // A call without a title falls back to the application's title.
    EXPECT_EQ(script.calls()[2].title, prompt::AppTitle());
}

// The input alternates names and patterns between bars. A lone pattern serves as its own name,
// semicolons inside a pattern become spaces, and the pairs are joined by two semicolons. A name
// that already shows its pattern in brackets keeps it, so the pattern appears twice.
TEST(Prompt, FileFiltersInTheDialogForm) {
    EXPECT_EQ(prompt::QtFileFilter("*.csv"), QStringLiteral("*.csv (*.csv)"));
    EXPECT_EQ(prompt::QtFileFilter("CSV Files(*.CSV)|*.CSV"),
              QStringLiteral("CSV Files(*.CSV) (*.CSV)"));
    EXPECT_EQ(prompt::QtFileFilter("Text|*.txt;*.log|All|*.*"),
              QStringLiteral("Text (*.txt *.log);;All (*.*)"));
    EXPECT_TRUE(prompt::QtFileFilter({}).isEmpty());
}

// A box with only OK has one possible answer, so the worker gets vbOK at once and the box is shown
// later. A question has to hold the worker until the GUI thread has an answer.
TEST(Prompt, OffTheGuiThreadOkIsQueuedAndQuestionsAreAwaited) {
    uitest::ScriptedPrompt script;
    script.answerMessage(prompt::vbYes);
    std::atomic<int> okResult{0};
    // Zero means not yet answered, as no button has that value.
    std::atomic<int> question{0};
    std::thread worker([&] {
        okResult = prompt::Prompt().message("Server Configuration Not Found", "Kvo", Icon::None,
                                            Buttons::OK, 1);
        question = prompt::Prompt().message("Continue?", "Pelk WorkStation", Icon::Question,
                                            Buttons::YesNo, 1);
    });
    // Waiting must come before join. The question needs the GUI thread, and a GUI thread blocked
    // in join would leave both threads waiting for each other.
    EXPECT_TRUE(uitest::WaitFor([&] { return question.load() != 0; }));
    worker.join();
    EXPECT_EQ(okResult.load(), prompt::vbOK);
    EXPECT_EQ(question.load(), prompt::vbYes);
    QCoreApplication::processEvents();
    // The queued box shows first, on the GUI thread, when its loop runs.
    EXPECT_EQ(script.messageTexts(), (QStringList{"Server Configuration Not Found", "Continue?"}));
}

// Follows a platform message box through the hook into the service and back. The spaces around the
// text survive, the second button is the default, and the service's vbRetry returns as IDRETRY.
TEST(Prompt, ThePlatformMessageBoxShowsThroughTheService) {
    uitest::ScriptedPrompt script;
    prompt::InstallMessageBoxHook();
    script.answerMessage(prompt::vbRetry);
    EXPECT_EQ(platform::MessageBox(
                  0, " Application Error 202 ", "Error",
                  platform::MB_ABORTRETRYIGNORE | platform::MB_ICONERROR | platform::MB_DEFBUTTON2),
              platform::IDRETRY);
    // The hook is global, so it is removed before the checks that can end the test early.
    platform::SetMessageBoxHook({});
    ASSERT_EQ(script.calls().size(), 1U);
    EXPECT_EQ(script.calls()[0].text, QStringLiteral(" Application Error 202 "));
    EXPECT_EQ(script.calls()[0].buttons, Buttons::AbortRetryIgnore);
    EXPECT_EQ(script.calls()[0].defaultButton, 2);
}

// The asking thread hands over a callback and ends. The answer then arrives on the GUI thread, so
// the callback must not rely on anything belonging to the asker; here it writes to the test's own
// variables, which are still alive.
TEST(Prompt, AQuestionAskedWithoutWaitingIsAnsweredOnTheGuiThread) {
    uitest::ScriptedPrompt script;
    prompt::InstallMessageBoxHook();
    script.answerMessage(prompt::vbYes);
    std::atomic<int> answer{0};
    std::atomic<bool> onGui{false};
    const auto gui = std::this_thread::get_id();
    std::thread link([&] {
        platform::AskMessageBox(0, "TOO LATE FOR TODAY'S SUBMISSION!! CONTINUE ANYWAY?",
                                "Pelk WorkStation", platform::MB_YESNO | platform::MB_ICONQUESTION,
                                [&](int button) {
                                    onGui = std::this_thread::get_id() == gui;
                                    answer = button;
                                });
    });
    link.join();  // the asker returned before anybody answered
    // Still zero, because the GUI thread was held in join and has not run its event loop since the
    // question was posted.
    EXPECT_EQ(answer.load(), 0);
    EXPECT_TRUE(uitest::WaitFor([&] { return answer.load() != 0; }));
    EXPECT_EQ(answer.load(), platform::IDYES);
    EXPECT_TRUE(onGui.load());
    // The blocking box and the unawaited question use separate hooks, so each is cleared.
    platform::SetMessageBoxHook({});
    platform::ExchangeQuestionHook({});
    ASSERT_EQ(script.calls().size(), 1U);
    EXPECT_EQ(script.calls()[0].buttons, Buttons::YesNo);
    EXPECT_EQ(script.calls()[0].icon, Icon::Question);
}

TEST(Prompt, TheQtBoxAnswersWithTheButtonPressedAndItsDefault) {
    // Queues the press before the box exists. NoButton stands for pressing whichever button is the
    // default, and the value is captured by copy because the timer fires after this helper has
    // returned.
    const auto pressLater = [](QMessageBox::StandardButton which) {
        QTimer::singleShot(0, [which] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Pelk"));
            if (which == QMessageBox::NoButton) {
                box->defaultButton()->click();
            } else {
                box->button(which)->click();
            }
        });
    };
    pressLater(QMessageBox::NoButton);
    // Default 3 of Yes, No and Cancel is Cancel, so pressing the default answers vbCancel.
    EXPECT_EQ(prompt::Prompt().message("Quit?", "Pelk", Icon::Question, Buttons::YesNoCancel, 3),
              prompt::vbCancel);
    // Retry is pressed although the default is Abort, which shows that the answer follows the
    // button and not the default.
    pressLater(QMessageBox::Retry);
    EXPECT_EQ(prompt::Prompt().message("x", "Pelk", Icon::Critical, Buttons::AbortRetryIgnore, 1),
              prompt::vbRetry);
}

// The frame offers neither minimise nor maximise; a box whose answers have no Cancel offers no
// close button, whose click would stand for an answer the user did not give.
TEST(Prompt, TheBoxsFrameOffersOnlyTheButtonsItsAnswersAllow) {
    struct Case {
        Buttons buttons;
        bool closable;
    };
    for (const Case c :
         {Case{Buttons::OK, true}, Case{Buttons::OKCancel, true}, Case{Buttons::YesNoCancel, true},
          Case{Buttons::YesNo, false}, Case{Buttons::AbortRetryIgnore, false}}) {
        // Filled while the box is open, and read once the call has returned.
        Qt::WindowFlags flags;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            flags = box->windowFlags();
            box->defaultButton()->click();
        });
        prompt::Prompt().message("x", "Pelk", Icon::Question, c.buttons, 1);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        // With this hint Qt shows only the title bar parts that are asked for, instead of adding
        // its usual set.
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
        EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), c.closable)
            << static_cast<int>(c.buttons);
    }
}

// A short question under a long title: the box is wide enough for the frame to show the whole
// title, at the smallest screen too.
TEST(Prompt, TheBoxIsWideEnoughForItsTitle) {
    const QString title = QStringLiteral("Kvo - Confirm modification cancel");
    int width = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        width = box->width();
        box->defaultButton()->click();
    });
    prompt::Prompt().message("Abort modification in progress?", title, Icon::Question,
                             Buttons::YesNo, 1);
    // The title is measured in the bold application font, with 100 pixels more for the rest of the
    // title bar.
    QFont bold = QApplication::font();
    bold.setBold(true);
    EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title) + 100) << width;
}

// Runs twice, first with no active window and then with the floating tool window active. Both
// times the box must belong to the main window, not to the tool or the other top-level window, and
// must hold the keyboard so that Escape reaches it.
TEST(Prompt, AQuestionWithNoWindowActiveComesInFrontOfTheMainWindowAndTakesKeys) {
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    // Registers the workspace through which the main window can be found. It is cleared at the
    // end, before the area is destroyed together with the main window.
    forms::FormRegistry::SetMdiArea(area);
    main.show();
    // A floating tool window over the main window (the alert pop-up), and another top-level one.
    QWidget tool(nullptr, Qt::Tool);
    tool.show();
    QWidget other;
    other.show();
    for (QWidget* active : {static_cast<QWidget*>(nullptr), &tool}) {
        if (active == nullptr) {
            // Between two questions at quit no window is active.
            QApplication::setActiveWindow(nullptr);
        } else {
            active->activateWindow();
            // Activation comes through the window system and may take a moment, so the test waits
            // for it before asking.
            ASSERT_TRUE(uitest::WaitFor([&] { return QApplication::activeWindow() == active; }));
        }
        QMessageBox* seen = nullptr;
        bool focused = false;
        const QWidget* owner = nullptr;
        Qt::WindowModality modality = Qt::NonModal;
        // Owner and modality are read while the box is open. Afterwards the saved box pointer is
        // only compared with null and not followed.
        QTimer::singleShot(0, [&] {
            seen = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (seen != nullptr) {
                owner = seen->parentWidget();
                modality = seen->windowModality();
            }
            // Being the active window is not enough: the focused widget must also lie inside the
            // box, or the key would go elsewhere.
            focused = uitest::WaitFor([&] {
                return seen != nullptr && QApplication::activeWindow() == seen &&
                       seen->isAncestorOf(QApplication::focusWidget());
            });
            // Escape answers the question's Cancel, as a dealer's key.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        EXPECT_EQ(prompt::Prompt().message("Do you want to save the current layout of the Book?",
                                           "Pelk", Icon::Question, Buttons::YesNoCancel, 1),
                  prompt::vbCancel);
        ASSERT_NE(seen, nullptr);
        EXPECT_TRUE(focused) << "the question does not have the keyboard";
        EXPECT_EQ(owner, &main);
        EXPECT_EQ(modality, Qt::ApplicationModal);
    }
    forms::FormRegistry::SetMdiArea(nullptr);
}

// A ticket whose activation puts the keys in its first field, as the order windows do.
class Ticket final : public forms::VbForm {
public:
    // The form owns both fields as their parent. The second is moved down so that it does not
    // cover the first.
    Ticket() : VbForm(QStringLiteral("frmTicketLike")) {
        first = new QLineEdit(this);
        missing = new QLineEdit(this);
        missing->move(0, 40);
    }
    QLineEdit* first = nullptr;
    QLineEdit* missing = nullptr;
    int activations = 0;

protected:
    // Each activation pulls the focus to the first field, so one activation too many shows up both
    // in the count and in where the keys go.
    void Activate() override {
        ++activations;
        first->setFocus();
    }
};

TEST(Prompt, AnsweredBoxGivesTheKeyboardBackToTheFieldItPointedAt) {
    Ticket ticket;
    ticket.Show();
    ticket.activateWindow();
    ASSERT_TRUE(uitest::WaitFor([&] { return QApplication::activeWindow() == &ticket; }));
    // Waited for separately, so that the form's own activation is over before the box opens and
    // cannot be counted later.
    ASSERT_TRUE(uitest::WaitFor([&] { return ticket.activations == 1; }));
    // Return is sent only once the box is the active window; sent earlier, it could go to the
    // ticket.
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(uitest::WaitFor(
            [] { return qobject_cast<QMessageBox*>(QApplication::activeWindow()) != nullptr; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    prompt::Prompt().message("Enter Investor ID.", "Investor ID field is required",
                             Icon::Information, Buttons::OK, 1);
    // As the ticket does after the box: the field that was missing takes the keys.
    ticket.missing->setFocus();
    // The test moves the focus to the second field itself. A late activation of the ticket would
    // take it back to the first, and this wait would fail or the count below would be 2.
    EXPECT_TRUE(uitest::WaitFor([&] {
        return QApplication::activeWindow() == &ticket &&
               QApplication::focusWidget() == ticket.missing;
    })) << "the keyboard did not come back to the field the box pointed at";
    EXPECT_EQ(ticket.activations, 1) << "answering a box is no new activation of the window";
    ticket.Hide();
}

// A check's box points at a field whose focus fills it (a preset quantity) and then empties it:
// the window is the active one as soon as the box is answered, so the field's focus comes
// before the emptying, not after it.
TEST(Prompt, AnAnsweredBoxsWindowIsActiveAtOnce) {
    Ticket ticket;
    int filled = 0;
    // Stands in for a field that fills itself on focus, which makes the order of focusing and
    // clearing visible in the text.
    ticket.onGotFocus(ticket.missing, [&] {
        ++filled;
        ticket.missing->setText(QStringLiteral("3250"));
    });
    ticket.Show();
    ticket.activateWindow();
    ASSERT_TRUE(uitest::WaitFor([&] { return QApplication::activeWindow() == &ticket; }));
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(uitest::WaitFor(
            [] { return qobject_cast<QMessageBox*>(QApplication::activeWindow()) != nullptr; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    prompt::Prompt().message("Quantity should be greater than Zero.", "Quantity field is required",
                             Icon::Information, Buttons::OK, 1);
    // Checked without waiting, because the code after a box runs on at once. In an inactive window
    // setFocus would only note the field; the focus event would come after the clear and put 3250
    // back.
    EXPECT_EQ(QApplication::activeWindow(), &ticket);
    ticket.missing->setFocus();
    ticket.missing->clear();
    // Gives a late focus event time to arrive before the text is checked.
    QTest::qWait(100);
    // Proves that the focus handler ran; without it an empty field would say nothing about the
    // order.
    EXPECT_GT(filled, 0);
    EXPECT_TRUE(ticket.missing->text().isEmpty()) << ticket.missing->text().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), ticket.missing);
    ticket.Hide();
}

// Hiding the form is what ends the modal call. The form stays loaded, so a caller can still read
// its fields, and its modality is set back so that a later plain show does not block other
// windows.
TEST(Prompt, ModalFormReturnsWhenItHides) {
    uitest::ScriptedPrompt script;
    forms::VbForm form(QStringLiteral("frmReason"));
    script.onModal([](forms::FormBase& f) {
        EXPECT_TRUE(f.widget()->isVisible());
        EXPECT_EQ(f.widget()->windowModality(), Qt::ApplicationModal);
        f.Hide();
    });
    prompt::Prompt().showModal(form);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.isLoaded());
    EXPECT_EQ(form.windowModality(), Qt::NonModal);
}

// Minimised while it is modal, a window comes back: nothing else takes the keyboard meanwhile
// and no task bar would bring it back.
TEST(Prompt, AModalWindowMinimisedComesBack) {
    uitest::ScriptedPrompt script;
    forms::VbForm form(QStringLiteral("frmLock"));
    bool back = false;
    script.onModal([&](forms::FormBase& f) {
        f.widget()->showMinimized();
        // The wait runs inside the modal call, so the window has to be restored while it is still
        // modal. Only then is it hidden to let the call return.
        back =
            uitest::WaitFor([&] { return !f.widget()->isMinimized() && f.widget()->isVisible(); });
        f.Hide();
    });
    prompt::Prompt().showModal(form);
    EXPECT_TRUE(back);
    EXPECT_FALSE(form.isVisible());
}

// Shown modally a workspace window is a dialog of its own over the window that opened it: taken
// out of the workspace, owned, centred over the opener, with the keyboard; shown modeless again
// it is back in the workspace.
TEST(Prompt, AWindowShownModallyIsADialogOverItsOpener) {
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(800, 600);
    main.show();
    QApplication::setActiveWindow(&main);
    forms::FormRegistry::SetMdiArea(area);
    QApplication::processEvents();
    forms::VbForm opener(QStringLiteral("frmOpener"));
    // Makes the opener a workspace window; raising it gives it the subwindow that is moved on the
    // next lines.
    opener.setMdiChild(true);
    opener.resize(300, 200);
    opener.raiseStep();
    opener.subWindow()->move(400, 300);
    forms::VbForm dialog(QStringLiteral("frmDialog"));
    dialog.resize(200, 100);
    // Puts the dialog into the workspace once and hides it, so the modal call has to take out a
    // window that already had a place there.
    dialog.setMdiChild(true);
    dialog.setMdiFrameless(true);
    dialog.raiseStep();  // once in the workspace
    dialog.Hide();
    // Raised again so that it is the active form, which the modal call takes as the opener.
    opener.raiseStep();
    ASSERT_EQ(forms::FormRegistry::ActiveForm(), &opener);
    uitest::ScriptedPrompt script;
    bool seen = false;
    script.onModal([&](forms::FormBase& f) {
        seen = true;
        QWidget& w = *f.widget();
        EXPECT_TRUE(w.isWindow());
        EXPECT_TRUE(w.windowFlags().testFlag(Qt::FramelessWindowHint)) << "drawn as it is";
        EXPECT_EQ(f.subWindow(), nullptr) << "still in the workspace";
        EXPECT_EQ(f.dialogOwner(), &main);
        EXPECT_EQ(w.parentWidget(), &main);
        // The opener's container is turned into screen coordinates, because the dialog, now a
        // window of its own, reports its geometry that way.
        const QRect over(opener.container()->mapToGlobal(QPoint(0, 0)), opener.container()->size());
        // Allows two pixels in total, since centres are whole numbers and halves get rounded.
        EXPECT_LE((w.geometry().center() - over.center()).manhattanLength(), 2)
            << "not centred over its opener";
        EXPECT_TRUE(uitest::WaitFor([&] { return QApplication::activeWindow() == &w; }));
        f.Hide();
    });
    prompt::Prompt().showModal(dialog);
    EXPECT_TRUE(seen);
    // The dialog state ends with the call. Raising the form afterwards gives it a subwindow again.
    EXPECT_FALSE(dialog.isDialog());
    dialog.raiseStep();
    EXPECT_NE(dialog.subWindow(), nullptr) << "shown modeless it is a workspace window again";
    dialog.Hide();
    opener.Hide();
    forms::FormRegistry::SetMdiArea(nullptr);
}

// A dialog taller than the workspace's room, opened from a strip docked along the workspace's
// top (a ticker's settings): it lies over the main window from the room's top down, never over
// the menus and bars above the workspace.
TEST(Prompt, ADialogTallerThanTheRoomOpensBelowTheMenus) {
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.setGeometry(0, 0, 800, 600);
    main.show();
    QApplication::setActiveWindow(&main);
    forms::FormRegistry::SetMdiArea(area);
    QApplication::processEvents();
    // The room starts 30 pixels down, just under the strip, and is 300 high, so the dialog of 420
    // cannot fit in it but does fit in the main window.
    const QRect room(0, 30, area->viewport()->width(), 300);
    // The rectangle is captured by copy, so the function does not depend on this local. It is
    // still global state and is removed at the end.
    forms::FormRegistry::SetWorkspaceRoom([room] { return room; });
    forms::VbForm strip(QStringLiteral("frmStrip"));
    strip.setMdiChild(true);
    strip.setMdiFrameless(true);
    strip.resize(area->viewport()->width(), 30);
    strip.raiseStep();
    strip.subWindow()->move(0, 0);
    // The strip has to be the active form, because the dialog is placed relative to it. Centred on
    // the strip's middle at 15, a dialog 420 high would start at -195, far above the workspace.
    ASSERT_EQ(forms::FormRegistry::ActiveForm(), &strip);
    forms::VbForm dialog(QStringLiteral("frmSettings"));
    dialog.resize(400, 420);
    uitest::ScriptedPrompt script;
    bool seen = false;
    script.onModal([&](forms::FormBase& f) {
        seen = true;
        // Both sides are compared in screen coordinates, so the room's corner is mapped from the
        // viewport first.
        const QPoint top = area->viewport()->mapToGlobal(room.topLeft());
        EXPECT_GE(f.widget()->geometry().top(), top.y()) << "over the menus above the workspace";
        EXPECT_LE(f.widget()->geometry().bottom(), main.geometry().bottom());
        f.Hide();
    });
    prompt::Prompt().showModal(dialog);
    EXPECT_TRUE(seen);
    strip.Hide();
    forms::FormRegistry::SetWorkspaceRoom(nullptr);
    forms::FormRegistry::SetMdiArea(nullptr);
}

// A box asked from a low dialog at the workspace's top opens inside the workspace's room, not
// over the menus and bars above it.
TEST(Prompt, ABoxOverADialogAtTheWorkspacesTopStaysBelowTheMenus) {
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.setGeometry(0, 0, 800, 600);
    main.show();
    forms::FormRegistry::SetMdiArea(area);
    QApplication::processEvents();
    const QRect room(0, 30, area->viewport()->width(), 300);
    forms::FormRegistry::SetWorkspaceRoom([room] { return room; });
    const QPoint top = area->viewport()->mapToGlobal(room.topLeft());
    // The dialog is only 30 high and sits at the room's top edge. A box 130 high centred on it
    // would start 50 pixels above the room, so the box has to be pushed down.
    QWidget dialog(&main, Qt::Dialog);
    dialog.setGeometry(top.x() + 200, top.y(), 300, 30);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(uitest::WaitFor([&] { return QApplication::activeWindow() == &dialog; }));
    QRect at;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            at = box->frameGeometry();
            box->defaultButton()->click();
        }
    });
    prompt::Prompt().message(QStringLiteral("Password Authenticated\n\nand a second line"),
                             QStringLiteral("Pelk"), Icon::Information, Buttons::OK, 1);
    // The rectangle stays empty if the timer found no box, and the position checks would then mean
    // nothing.
    ASSERT_FALSE(at.isEmpty());
    EXPECT_GE(at.top(), top.y()) << at.top() << " over the menus above " << top.y();
    // Together with the next check this demands that box and dialog overlap sideways: moving the
    // box down must not move it away from its dialog.
    EXPECT_LT(at.left(), dialog.frameGeometry().right()) << "not over its dialog";
    EXPECT_GT(at.right(), dialog.frameGeometry().left()) << "not over its dialog";
    forms::FormRegistry::SetWorkspaceRoom(nullptr);
    forms::FormRegistry::SetMdiArea(nullptr);
}

// A save, open or folder dialog given no folder opens in the user's home folder, never in the
// directory the program was started from; a folder the caller gives is kept.
TEST(Prompt, FileDialogsGivenNoFolderStartInTheHomeFolder) {
    // Three different folders, so the one a dialog opens in shows which rule chose it.
    const QTemporaryDir home;
    const QTemporaryDir started;
    const QTemporaryDir given;
    // The home variable and the current directory belong to the whole process; both are saved here
    // and put back at the end, before the temporary folders are removed.
    const QByteArray oldHome = qgetenv("HOME");
    const QString oldCwd = QDir::currentPath();
    qputenv("HOME", home.path().toLocal8Bit());
    QDir::setCurrent(started.path());
    std::string seen;
    // Must be called before each dialog, as it queues one timer for one dialog. It notes the
    // folder and rejects, so each call returns an empty result.
    const auto readAndCancel = [&] {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Compared as canonical paths, because a temporary folder may be reached through a
            // symbolic link and then has two spellings.
            seen = QDir(dialog->directory()).canonicalPath().toStdString();
            dialog->reject();
        });
    };
    const std::string homePath = QDir(home.path()).canonicalPath().toStdString();
    readAndCancel();
    EXPECT_FALSE(
        prompt::Prompt().saveFile({QStringLiteral("Export"), QStringLiteral("*.csv"), {}, {}}));
    EXPECT_EQ(seen, homePath);
    readAndCancel();
    EXPECT_FALSE(prompt::Prompt().openFile({{}, QStringLiteral("CSV Files(*.CSV)|*.CSV"), {}, {}}));
    EXPECT_EQ(seen, homePath);
    readAndCancel();
    EXPECT_FALSE(prompt::Prompt().pickFolder(QStringLiteral("Folder"), {}));
    EXPECT_EQ(seen, homePath);
    readAndCancel();
    // With a folder given, the dialog opens there and the home folder plays no part.
    EXPECT_FALSE(prompt::Prompt().saveFile({{}, QStringLiteral("*.csv"), {}, given.path()}));
    EXPECT_EQ(seen, QDir(given.path()).canonicalPath().toStdString());
    QDir::setCurrent(oldCwd);
    qputenv("HOME", oldHome);
}

TEST(Prompt, PdfPrinterCountsWhenTheInstallationSaysSo) {
    // Points the registry at a temporary root, and the reload drops what was read before, so the
    // value written below does not touch the real settings.
    const pelk::testing::TempRoot root;
    platform::ReloadRegistry();
    // The machine may have a printer of its own, so its answer is noted before the setting is
    // written.
    const bool before = prompt::Prompt().printerAvailable();
    ASSERT_TRUE(platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo",
                                            "PrintToPdf", "1"));
    EXPECT_TRUE(prompt::Prompt().printerAvailable());
    // With a real printer the answer stays true whatever the setting says. Only without one can
    // the test show that yes does not count while 1 does.
    if (!before) {
        ASSERT_TRUE(platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo",
                                                "PrintToPdf", "yes"));
        EXPECT_FALSE(prompt::Prompt().printerAvailable());
    }
}

}  // namespace
