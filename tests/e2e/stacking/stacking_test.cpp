// The program on a desktop with a window manager: an X server of the test's own (Xvfb) with
// openbox, and the program on Qt's X11 platform, logged on against pelksim. The ticket, TraderLimit
// and the quick entry are inside the main window; the log-on window, the dialogs and the quick
// entry's list are windows of their own over the window they belong to; and a real click in the
// main window, which the window manager answers by raising it, buries none of them. The first web
// page of a run leaves the main window its X window and its maximised state.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "WorkstationRoad.h"
#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/prompt/frmInputBox.h"
#include "mainwindow/frmMainRix.h"
#include "pelk/testsupport/temp_root.h"
#include "startup/frmLogOn.h"
#include "testsupport/Desktop.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/BrowserView.h"

namespace {

namespace hands = uitest::hands;
constexpr int kAnswerMs = 10000;

constexpr const char* kScreen = "1366x768";
constexpr const char* kSmallScreen = "800x600";

// Before the test environment makes the QApplication: the platform is chosen at its making.
[[maybe_unused]] const bool kDesktop = [] {
    // Listing the tests needs no desktop.
    std::ifstream cmdline("/proc/self/cmdline");
    const std::string args((std::istreambuf_iterator<char>(cmdline)),
                           std::istreambuf_iterator<char>());
    if (args.find("--gtest_list_tests") != std::string::npos) {
        return false;
    }
    // A case named for a screen, run alone (as CTest runs each), gets that screen.
    uitest::Desktop::Get().Start(args.find(kSmallScreen) != std::string::npos ? QSize(800, 600)
                                                                              : QSize(1366, 768));
    return true;
}();

using uitest::ManagedAsMaximised;
using uitest::Stacking;

int Level(const std::vector<unsigned long>& stack, const QWidget& window) {
    return uitest::StackingLevel(stack, window);
}

// The window manager's answer to what the program asked has come.
void Settle(int ms = 400) {
    uitest::ProcessEventsFor(ms);
}

// A real click of the pointer at a point of the screen: the window manager sees it.
void ClickAt(QPoint global) {
    // Without --sync: a pointer already at the point would keep it waiting for a move.
    uitest::XOutput("xdotool mousemove " + std::to_string(global.x()) + " " +
                    std::to_string(global.y()) + " click 1");
    Settle();
}

// A click in the main window where no window of its own lies: its status strip's left end.
void ClickInTheMainWindow(const frmMainRix& main) {
    const QWidget* strip = main.Picture1();
    ClickAt(strip->mapToGlobal(QPoint(4, strip->height() / 2)));
}

forms::FormBase* Form(const char* name) {
    return forms::FormRegistry::FindByName(QString::fromLatin1(name));
}

bool Showing(const char* name) {
    const forms::FormBase* form = Form(name);
    return form != nullptr && form->Visible();
}

// The window of its own lies above the window it belongs to and above the main window.
void ExpectAbove(const QWidget& window, const QWidget& owner, const QWidget& main,
                 const std::string& what) {
    const std::vector<unsigned long> stack = Stacking();
    const int own = Level(stack, window);
    ASSERT_GE(own, 0) << what << " is no window the window manager knows";
    EXPECT_GT(own, Level(stack, owner)) << what << " lies under the window it belongs to";
    EXPECT_GT(own, Level(stack, main)) << what << " lies under the main window";
}

// A workspace window: inside the main window, shown, no window of its own.
void ExpectInside(const char* name, const frmMainRix& main) {
    const forms::FormBase* form = Form(name);
    ASSERT_NE(form, nullptr) << name;
    EXPECT_TRUE(form->Visible()) << name << " went";
    EXPECT_FALSE(form->container()->isWindow()) << name << " is a window of its own";
    EXPECT_EQ(form->widget()->window(), &main) << name << " is outside the main window";
}

class WindowStacking : public ::testing::Test {
protected:
    void SetUp() override {
        const uitest::Desktop& desktop = uitest::Desktop::Get();
        if (!desktop.running()) {
            GTEST_SKIP() << desktop.why();
        }
        ASSERT_TRUE(desktop.managed()) << desktop.why();
        ASSERT_EQ(QApplication::platformName(), QStringLiteral("xcb"));
        forms::SetScreenSizeOverride(std::nullopt);
    }

    // A modal dialog opened by `open`: in front of the main window before and after a click in
    // the main window, then closed by `close`.
    void DialogStaysInFront(const std::string& what, const std::function<void()>& open,
                            const std::function<void(forms::FormBase&)>& close) {
        bool seen = false;
        prompt.onModal([&](forms::FormBase& dialog) {
            seen = true;
            Settle();
            QWidget& window = *dialog.widget();
            EXPECT_TRUE(window.isWindow()) << what << " is no window of its own";
            EXPECT_TRUE(window.isActiveWindow()) << what << " did not take the keyboard";
            const QWidget* owner = dialog.dialogOwner();
            EXPECT_NE(owner, nullptr) << what << " belongs to no window";
            const QWidget& below = owner != nullptr ? *owner : road.Main();
            ExpectAbove(window, below, road.Main(), what);
            ClickInTheMainWindow(road.Main());
            EXPECT_TRUE(window.isVisible()) << what << " went at the click";
            ExpectAbove(window, below, road.Main(), what + " after a click");
            close(dialog);
        });
        open();
        EXPECT_TRUE(uitest::WaitFor([&] { return seen; }, kAnswerMs)) << what << " did not open";
    }

    uitest::ScriptedPrompt prompt;
    uitest::WorkstationRoad road;
};

TEST_F(WindowStacking, AClickInTheMainWindowBuriesNoneOfItsWindows) {
    road.Start();
    frmMainRix& main = road.Main();
    main.OpenFillingScreen();
    Settle();

    // The log-on window belongs to the main window.
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return road.LogonWindow() != nullptr && road.LogonWindow()->Visible(); }, kAnswerMs));
    ClickInTheMainWindow(main);
    ExpectAbove(*road.LogonWindow(), main, main, "the log-on window");

    std::string why;
    ASSERT_TRUE(road.LogOn(&why)) << why;
    ASSERT_TRUE(
        uitest::WaitFor([] { return Showing("frmMW") && Showing("frmQOrderEntry"); }, kAnswerMs));

    // The ticket and TraderLimit open in the workspace, the quick entry is docked in it.
    ASSERT_TRUE(hands::Pick(main.Action(QStringLiteral("mniEQBuyOrder"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
    ASSERT_TRUE(hands::Pick(main.Action(QStringLiteral("mniTraderLimit"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmTraderLmit"); }, kAnswerMs));
    Settle();
    ClickInTheMainWindow(main);
    for (const char* name : {"frmEQOrderEntry", "frmTraderLmit", "frmQOrderEntry"}) {
        ExpectInside(name, main);
    }

    // The quick entry's symbol list: a small window of its own over the main window.
    forms::FormBase* quick = Form("frmQOrderEntry");
    auto* symbol = quick->widget()->findChild<QWidget*>(QStringLiteral("edtSymbol"));
    ASSERT_NE(symbol, nullptr);
    hands::TypeInto(symbol, QStringLiteral("A"));
    auto* list = quick->widget()->findChild<QTreeView*>(QStringLiteral("lstDisp"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(uitest::WaitFor([&] { return list->isVisible(); }, kAnswerMs));
    Settle();
    ExpectAbove(*list, main, main, "the quick entry's symbol list");
    hands::KeyTo(symbol, Qt::Key_Escape);

    // The dialogs: order-entry defaults from the menu, the investor browser from the ticket.
    DialogStaysInFront(
        "Order Entry Settings",
        [&] { hands::Pick(main.Action(QStringLiteral("mniOrderEntrySettings"))); },
        [](forms::FormBase& d) {
            hands::Click(d.widget()->findChild<QWidget*>(QStringLiteral("cmdClose")));
        });
    ASSERT_TRUE(hands::Pick(main.Action(QStringLiteral("mniEQBuyOrder"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
    DialogStaysInFront(
        "the investor browser",
        [] {
            hands::Click(Form("frmEQOrderEntry")
                             ->widget()
                             ->findChild<QWidget*>(QStringLiteral("cmdIdBrowser")));
        },
        [](forms::FormBase& d) { d.Hide(); });
    Settle();
    ExpectInside("frmEQOrderEntry", main);

    // Add Scrip from Market Watch Navigation: the instrument search opens over the main window
    // (and so over the navigation in it) with the keyboard in its symbol box, and stays there
    // after a click in the main window.
    ASSERT_TRUE(hands::Pick(main.Action(QStringLiteral("mniMarketNavigation"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMwNavigatiion"); }, kAnswerMs));
    forms::FormBase* navigation = Form("frmMwNavigatiion");
    auto* lists = navigation->widget()->findChild<QListWidget*>(QStringLiteral("lstWatchName"));
    ASSERT_TRUE(lists != nullptr && lists->count() > 0);
    hands::Click(lists->viewport());
    lists->setCurrentRow(0);
    DialogStaysInFront(
        "Add Scrip's instrument search",
        [&] {
            hands::Click(navigation->widget()->findChild<QWidget*>(QStringLiteral("cmdclear")));
        },
        [](forms::FormBase& d) {
            const QWidget* focus = QApplication::focusWidget();
            EXPECT_TRUE(focus != nullptr && focus->objectName() == QLatin1String("edtsymb"))
                << "the keyboard is in " << (focus ? focus->objectName().toStdString() : "nothing");
            d.Hide();
        });
    Settle();
    ExpectInside("frmMwNavigatiion", main);
}

// The order preview opened from the ticket and Applicant Details opened from the IPO application
// window stay over their owner and the main window at a click in the main window.
TEST_F(WindowStacking, ThePreviewAndApplicantDetailsStayOverTheirOwners) {
    road.Start();
    frmMainRix& main = road.Main();
    main.OpenFillingScreen();
    Settle();
    std::string why;
    ASSERT_TRUE(road.LogOn(&why)) << why;
    ASSERT_TRUE(
        uitest::WaitFor([] { return Showing("frmMW") && Showing("frmQOrderEntry"); }, kAnswerMs));
    const auto control = [](const char* form, const char* name) {
        return Form(form)->widget()->findChild<QWidget*>(QString::fromLatin1(name));
    };

    // Order Preview on, saved from the entry defaults.
    prompt.onModal([&](forms::FormBase&) {
        Settle();
        hands::Click(control("frmEntrySet", "chkOrderPreview"));
        hands::Click(control("frmEntrySet", "cmdSave"));
        hands::Click(control("frmEntrySet", "cmdClose"));
    });
    ASSERT_TRUE(hands::Pick(main.Action(QStringLiteral("mniOrderEntrySettings"))));
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmEntrySet"); }, kAnswerMs));

    // A buy of the watch's row, as F2 opens it: the preview over the ticket, cancelled.
    ASSERT_TRUE(hands::Pick(main.Action(QStringLiteral("mniEQBuyOrder"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
    hands::TypeInto(control("frmEQOrderEntry", "edtQty"), QStringLiteral("1"));
    hands::TypeInto(control("frmEQOrderEntry", "edtInvestorID"), QStringLiteral("INV0001"));
    DialogStaysInFront(
        "the order preview", [&] { hands::Click(control("frmEQOrderEntry", "cmd_Order")); },
        [](forms::FormBase& d) {
            hands::Click(d.widget()->findChild<QWidget*>(QStringLiteral("cmdCancel")));
        });
    Settle();
    ExpectInside("frmEQOrderEntry", main);
    hands::KeyTo(control("frmEQOrderEntry", "edtQty"), Qt::Key_Escape);

    // IPO watch, Apply, Get Details for INV0001, then the Applicant Details link.
    ASSERT_TRUE(hands::Pick(main.Action(QStringLiteral("mniIPOWatch"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmIPOView"); }, kAnswerMs));
    Settle();
    hands::Click(control("frmIPOView", "Command1"));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmIPOOrderEntry"); }, kAnswerMs));
    hands::TypeInto(control("frmIPOOrderEntry", "edtClientId"), QStringLiteral("INV0001"));
    hands::Click(control("frmIPOOrderEntry", "cmdGetDeatils"));
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            const auto* name =
                qobject_cast<const QLineEdit*>(control("frmIPOOrderEntry", "edtAppName"));
            return name != nullptr && !name->text().isEmpty();
        },
        kAnswerMs));
    DialogStaysInFront(
        "Applicant Details",
        [&] {
            QWidget* link = control("frmIPOOrderEntry", "Label5");
            QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(6, link->height() / 2));
        },
        [](forms::FormBase&) { hands::KeyTo(QApplication::focusWidget(), Qt::Key_Escape); });
    Settle();
    ExpectInside("frmIPOOrderEntry", main);
}

// The setup programs' windows are fixed windows with a close box only: the window manager offers
// neither minimise nor maximise (nor draws their buttons), and the window takes the keyboard.
TEST_F(WindowStacking, TheSetupProgramsOfferOnlyAClose) {
    const pelk::testing::TempRoot root;
    const QString bin = QString::fromLocal8Bit(std::getenv("PELK_BUILD_DIR")) + "/bin/";
    const struct {
        const char* program;
        const char* title;
    } windows[] = {
        {"pelk-configure", "Configure Pelk WorkStaion"},
        {"pelk-proxy-setup", "Proxy Information"},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.program);
        QProcess program;
        program.start(bin + QLatin1String(w.program), {});
        ASSERT_TRUE(program.waitForStarted(kAnswerMs));
        const std::string search = std::string("xdotool search --name '^") + w.title + "$'";
        std::string id;
        uitest::WaitFor(
            [&] {
                id = uitest::XOutput(search);
                return !id.empty() &&
                       uitest::XOutput("xprop -id " + id + " _NET_WM_ALLOWED_ACTIONS")
                               .find("_NET_WM_ACTION_CLOSE") != std::string::npos;
            },
            kAnswerMs);
        ASSERT_FALSE(id.empty()) << w.title << " did not open";
        id.erase(id.find_last_not_of("\n") + 1);
        const std::string actions = uitest::XOutput("xprop -id " + id + " _NET_WM_ALLOWED_ACTIONS");
        EXPECT_NE(actions.find("_NET_WM_ACTION_CLOSE"), std::string::npos) << actions;
        for (const char* offered : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                    "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"}) {
            EXPECT_EQ(actions.find(offered), std::string::npos) << offered << " in " << actions;
        }
        EXPECT_NE(uitest::XOutput("xdotool getwindowfocus getwindowname").find(w.title),
                  std::string::npos);
        program.kill();
        program.waitForFinished(kAnswerMs);
    }
}

// The program's input box is a fixed dialog frame with a close box only, under openbox too.
TEST_F(WindowStacking, TheInputBoxOffersOnlyAClose) {
    road.Start();
    auto& box = forms::FormRegistry::Get<frmInputBox>();
    box.setTitle(QStringLiteral("New Theme Name"));
    box.Show();
    const std::string id = std::to_string(box.container()->winId());
    std::string actions;
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            actions = uitest::XOutput("xprop -id " + id + " _NET_WM_ALLOWED_ACTIONS");
            return actions.find("_NET_WM_ACTION_CLOSE") != std::string::npos;
        },
        kAnswerMs))
        << actions;
    for (const char* offered : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                "_NET_WM_ACTION_MAXIMIZE_VERT"}) {
        EXPECT_EQ(actions.find(offered), std::string::npos) << offered << " in " << actions;
    }
    box.Hide();
}

// The first web page of the run, opened at each screen: the main window keeps its X window and
// its maximised state, the page draws inside it, and the workspace grows no scroll bar.
class PageWindow : public WindowStacking, public ::testing::WithParamInterface<const char*> {};

TEST_P(PageWindow, TheFirstPageLeavesTheMainWindowAsItWas) {
    const QSize size = QApplication::primaryScreen()->size();
    if (QStringLiteral("%1x%2").arg(size.width()).arg(size.height()) != QLatin1String(GetParam())) {
        GTEST_SKIP() << "the case gets its screen only when it runs alone";
    }
    road.Start();
    frmMainRix& main = road.Main();
    std::string why;
    ASSERT_TRUE(road.LogOn(&why)) << why;
    ASSERT_TRUE(
        uitest::WaitFor([] { return Showing("frmMW") && Showing("frmQOrderEntry"); }, kAnswerMs));
    // Maximised as the user does it once the window is up (the program opens it so before it is
    // first shown; the road has shown it already).
    Settle();
    main.setWindowState(Qt::WindowMaximized);
    const WId before = main.winId();
    ASSERT_TRUE(uitest::WaitFor([&] { return ManagedAsMaximised(before); }, kAnswerMs))
        << "the main window was not maximised to start with";

    ASSERT_TRUE(hands::Pick(main.Action(QStringLiteral("mniInvestorSearch"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmInvestorBrowser"); }, kAnswerMs));
    const auto* view = Form("frmInvestorBrowser")->widget()->findChild<widgets::BrowserView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(uitest::WaitFor([&] { return view->ShowsPage() && view->StatusText().isEmpty(); },
                                3 * kAnswerMs))
        << view->StatusText().toStdString();
    Settle(1000);

    EXPECT_EQ(main.winId(), before) << "the main window was made again";
    EXPECT_GE(Level(Stacking(), main), 0) << "the window manager lost the main window";
    EXPECT_TRUE(ManagedAsMaximised(main.winId())) << "the main window is no longer maximised";
    EXPECT_TRUE(main.isMaximized());
    ExpectInside("frmInvestorBrowser", main);
    EXPECT_EQ(view->window(), &main);
    const auto* workspace = main.findChild<QMdiArea*>(QStringLiteral("MDIArea"));
    ASSERT_NE(workspace, nullptr);
    EXPECT_FALSE(workspace->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(workspace->verticalScrollBar()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Screens, PageWindow, ::testing::Values(kScreen, kSmallScreen),
                         [](const ::testing::TestParamInfo<const char*>& screen) {
                             return std::string("At") + screen.param;
                         });

}  // namespace

// A dialog that locks its close box while it is shown (the batch upload's Modify) keeps the
// keyboard and its place: framed anew, the window manager would place it as a new window and
// give it no keyboard.
TEST_F(WindowStacking, ADialogLockingItsCloseBoxKeepsTheKeyboardAndItsPlace) {
    road.Start();
    auto& box = forms::FormRegistry::Get<frmInputBox>();
    box.setTitle(QStringLiteral("New Theme Name"));
    bool seen = false;
    prompt.onModal([&](forms::FormBase& dialog) {
        seen = true;
        Settle();
        QWidget& window = *dialog.widget();
        ASSERT_TRUE(window.isActiveWindow());
        const QPoint at = window.frameGeometry().topLeft();
        for (const bool enabled : {false, true}) {
            dialog.setCloseButtonEnabled(enabled);
            Settle(1000);
            EXPECT_EQ(dialog.closeButtonEnabled(), enabled);
            EXPECT_TRUE(window.isActiveWindow()) << "the dialog lost the keyboard";
            EXPECT_EQ(window.frameGeometry().topLeft(), at) << "the dialog moved";
        }
        dialog.Hide();
    });
    prompt::Prompt().showModal(box);
    EXPECT_TRUE(seen);
}
