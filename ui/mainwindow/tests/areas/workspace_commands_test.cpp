// The workspace windows with the main window's commands: the shortcut help it opens hides,
// shows and is placed with the workspace, on this screen or from another one.

#include <QLineEdit>

#include "core/forms/Geometry.h"
#include "shell/modules/MainWindowCalls.h"
#include "watch/frmMW.h"
#include "widgets/print/PrintPreview.h"
#include "workspace/WorkSpaceWindows.h"
#include "workspace/tests/WorkSpaceWindowsFixture.h"

namespace {

using wstest::kDepthCaption;
using wstest::WorkSpaceWindows;

TEST_F(WorkSpaceWindows, HidingAndShowingAgain) {
    write(1,
          "1, frmMW, 1215, 0,My Watch :: Banks :: [Night] - 1 of 30,,9600,3600,\r\n"
          "1, frmStkQt, 4830, 3600," +
              QString(kDepthCaption) +
              ",K1001, Night,ABC|NR, , \r\n"
              "1, frmShortCutHelp, 0, 0,Shortcut Keys,,\r\n");
    workspace::fnLoadWorkSpace(1);
    forms::FormBase* watch = frmMW::Window(frmMW::CurrentWatch());
    ASSERT_NE(watch, nullptr);
    watch->Show();
    modules::MainWindow().RunCommand("mniShortcut");
    ASSERT_NE(Shortcuts(), nullptr);
    ASSERT_TRUE(Shortcuts()->Visible());
    ASSERT_TRUE(workspace::fnSaveWorkSpace(1));
    print::OpenPrintPreview([](QPrinter&) {}, "Preview");
    ASSERT_EQ(print::OpenPreviews().size(), 1u);

    workspace::fnHideWSForms();
    EXPECT_FALSE(watch->Visible());
    EXPECT_FALSE(Depth("K1001")->Visible());
    EXPECT_FALSE(Shortcuts()->Visible());
    EXPECT_TRUE(print::OpenPreviews().empty());

    // Another theme in between: showing the workspace gives the depth its stored one again.
    Depth("K1001")->setCurrThemeName("Pelk CLASSIC");
    workspace::fnShowWSForms(1);
    EXPECT_TRUE(watch->Visible());
    EXPECT_TRUE(Depth("K1001")->Visible());
    EXPECT_EQ(Depth("K1001")->CurrThemeName(), "Night");
    EXPECT_TRUE(Shortcuts()->Visible());
    // Lines of another number show nothing.
    workspace::fnHideWSForms();
    workspace::fnShowWSForms(2);
    EXPECT_FALSE(watch->Visible());
}

TEST_F(WorkSpaceWindows, PlacementOnScreenOnly) {
    modules::MainWindow().RunCommand("mniShortcut");
    forms::FormBase* help = Shortcuts();
    ASSERT_NE(help, nullptr);
    struct Case {
        const char* line;
        int top, left;
    } cases[] = {
        {"1, frmShortCutHelp, 600, 2400,Shortcut Keys,,", 600, 2400},
        {"1, frmShortCutHelp, -15, 100,Shortcut Keys,,", 600, 2400},
        {"1, frmShortCutHelp, 90, 999999,Shortcut Keys,,", 600, 2400},
        // Lines of another number are placed too.
        {"4, frmShortCutHelp, 30, 45,Shortcut Keys,,", 30, 45},
        {"1, frmShortCutHelp", 30, 45},
    };
    for (const Case& c : cases) {
        write(1, QString(c.line) + "\r\n");
        workspace::fnSetFormPosition(1);
        EXPECT_EQ(help->Top(), c.top) << c.line;
        EXPECT_EQ(help->Left(), c.left) << c.line;
    }
    // An empty line ends the pass.
    write(1, "1, frmShortCutHelp, 0, 0,x,,\r\n\r\n1, frmShortCutHelp, 300, 300,x,,\r\n");
    workspace::fnSetFormPosition(1);
    EXPECT_EQ(help->Top(), 0);
    workspace::RestoreFormPosition(*help);
    EXPECT_FALSE(workspace::PlacementFound());
}

// A workspace written on a screen of half this workspace's width and height (its message strip
// tells) comes back laid out for this one: places and the watch's size doubled.
TEST_F(WorkSpaceWindows, AWorkspaceFromAnotherScreenIsLaidOutForThisOne) {
    const auto twips = [](int px) { return static_cast<int>(forms::Twips::fromPx(px)); };
    const int width = twips(area_.viewport()->width()) / 2;
    const int height = twips(area_.viewport()->height()) / 2;
    const QString strip = QStringLiteral("1, frmMessageWindow, %1, 0,Message Window,,%2,600,\r\n")
                              .arg(height - 600)
                              .arg(width);
    modules::MainWindow().RunCommand("mniShortcut");
    forms::FormBase* help = Shortcuts();
    ASSERT_NE(help, nullptr);
    write(1, strip + "1, frmShortCutHelp, 600, 1200,Shortcut Keys,,\r\n");
    workspace::fnSetFormPosition(1);
    EXPECT_NEAR(help->Top(), 1200, 30);
    EXPECT_NEAR(help->Left(), 2400, 30);

    write(1, strip + "1, frmMW, 300, 150,My Watch :: Banks :: [Night] - 1 of 30,,4800,1800,\r\n");
    workspace::fnLoadWorkSpace(1);
    const session::WindowPlacement& p = session::PendingWatchPlacement();
    EXPECT_NEAR(p.Top, 600, 30);
    EXPECT_NEAR(p.Left, 300, 30);
    EXPECT_NEAR(p.Width, 9600, 30);
    EXPECT_NEAR(p.Height, 3600, 30);

    // Written on this screen (or with no strip saved): as saved.
    write(1, "1, frmShortCutHelp, 600, 1200,Shortcut Keys,,\r\n");
    workspace::fnSetFormPosition(1);
    EXPECT_EQ(help->Top(), 600);
    EXPECT_EQ(help->Left(), 1200);
}

}  // namespace
