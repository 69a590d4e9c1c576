/*
 * Checks how board windows are opened, reused and given up after a failure, and where the board
 * status window is placed. BoardsTest registers its own frmMwBoardTemplate.New, which makes
 * numbered test windows that note the calls they get; the tests compare those notes and the count
 * of windows made. One test puts a window lacking those members behind the same name to reach the
 * error message. The last test works on frmSensex and frmMktPhase instead and opens no board.
 */
#include <QPushButton>

#include <algorithm>

#include "MainWindowFixture.h"
#include "core/forms/Geometry.h"
#include "market/frmSensex.h"
#include "shell/messagecentre/frmMktPhase.h"
#include "standins_test.h"

namespace {

using mainwindow_testing::MainWindowTest;
namespace Procedures = mdlMainGenericCode::Procedures;

// A window without the board's members.
class frmBareBoard : public forms::VbForm {
public:
    frmBareBoard() : VbForm(QStringLiteral("frmMwBoardTemplate")) {}
};

class BoardsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Procedures::Register(
            "frmMwBoardTemplate.New", Procedures::Procedure([this](const QVariantList&) {
                // Counts up before naming the instance, so the first window made is instance 1 and
                // the second instance 2, which is how the tests fetch them.
                auto& w = forms::FormRegistry::Instance<frmMwBoardTemplateStandIn>(++made_);
                return QVariant(w.hWnd());
            }));
    }
    void TearDown() override {
        // The procedure holds a pointer to this fixture, so its name is removed before the fixture
        // ends.
        Procedures::Unregister("frmMwBoardTemplate.New");
        MainWindowTest::TearDown();
    }
    int made_ = 0;
};

TEST_F(BoardsTest, ABoardOpensOnceAndIsShownAgainByItsCaptionInAnyCase) {
    xBoarder::ShowBoardWatch(3);
    ASSERT_EQ(made_, 1);
    auto& odd = forms::FormRegistry::Instance<frmMwBoardTemplateStandIn>(1);
    EXPECT_EQ(odd.Caption(), "Oddlot Watch");
    EXPECT_EQ(odd.label->text(), "ODDLOT");
    EXPECT_TRUE(odd.Visible());
    EXPECT_TRUE(board::BoardWindowOpen(3));
    EXPECT_EQ(odd.calls, (QStringList{"defaults", "setup ODDLOT", "request 3"}));
    EXPECT_TRUE(xBoarder::IsFormOpenByCaption("ODDLOT WATCH"));

    odd.calls.clear();
    odd.Hide();
    main_->Click("mniOddLotWatch");
    EXPECT_EQ(made_, 1);
    EXPECT_TRUE(odd.Visible());
    // The hidden window is shown again, not made anew: made_ stays 1 and no second "request 3"
    // follows.
    EXPECT_EQ(odd.calls, (QStringList{"defaults", "setup ODDLOT"}));

    main_->Click("mniAuctionWatch");
    EXPECT_EQ(made_, 2);
    EXPECT_EQ(forms::FormRegistry::Instance<frmMwBoardTemplateStandIn>(2).Caption(),
              "Auction Watch");
}

TEST_F(BoardsTest, AFailingBoardSaysSoAndForgetsTheWindow) {
    Procedures::Register("frmMwBoardTemplate.New",
                         Procedures::Procedure([](const QVariantList&) -> QVariant {
                             return forms::FormRegistry::Instance<frmBareBoard>(1).hWnd();
                         }));
    xBoarder::ShowBoardWatch(1);
    ASSERT_FALSE(prompt_.calls().empty());
    EXPECT_EQ(prompt_.calls().back().text, "Unexpected error in loading Board!");
    EXPECT_EQ(prompt_.calls().back().title, "Err: Loading Board");
    EXPECT_EQ(prompt_.calls().back().icon, prompt::Icon::Exclamation);
    EXPECT_FALSE(board::BoardWindowOpen(1));
}

TEST_F(BoardsTest, TheBoardStatusFoldsOutAtTheScreensRightEdgeAndBackIn) {
    auto& sensex = forms::FormRegistry::Get<frmSensex>();
    auto& phase = forms::FormRegistry::Get<frmMktPhase>();
    sensex.Show();
    main_->Click("mnuBoardStatus");
    EXPECT_EQ(sensex.Command4().text(), "5");
    EXPECT_TRUE(phase.Visible());
    const int screen = static_cast<int>(forms::Twips::fromPx(forms::ScreenSize().width()));
    EXPECT_NEAR(phase.Left(), screen - (phase.Width() + 75), 45);  // to the frame
    // Just below the index panel's button, in the workspace's terms.
    const QPushButton& button = sensex.Command4();
    // mapToGlobal gives screen pixels while Top() counts from the parent, so the point is mapped
    // into the parent, kept at 0 or more, and only then turned into twips.
    const QPoint below = button.mapToGlobal(QPoint(0, button.height()));
    const QWidget* parent = phase.container()->parentWidget();
    const int y = parent != nullptr ? parent->mapFromGlobal(below).y() : below.y();
    EXPECT_NEAR(phase.Top(), forms::Twips::fromPx(std::max(0, y)) + 60, 45);
    main_->Click("mnuBoardStatus");
    EXPECT_EQ(sensex.Command4().text(), "6");
    EXPECT_FALSE(phase.Visible());
}

}  // namespace
