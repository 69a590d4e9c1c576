/*
 * Checks how market status reports colour the lamps, tool bar buttons and board captions of the
 * phase panel, and how the panel lays out its rows. Reports enter through UpdateMarketPhase, by
 * exchange name, or UpdateSysInfoPhase, by exchange number. The fixture first fills the shared
 * display names, against which a report's exchange is matched. The second Rix market also keeps a
 * set of closed boards, and its own lamp depends on that set. The arranging tests choose the
 * enabled segments before they call ArrangePanels.
 */
#include <QPushButton>

#include <algorithm>

#include "CentreFixture.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "shell/messagecentre/MarketPhase.h"
#include "shell/messagecentre/frmDummy.h"
#include "shell/messagecentre/frmMktPhase.h"

namespace {

using centretest::CentreTest;
using refdata::Market;
namespace g = mdlMainGenericCode;

// Gives each test known exchange names and a main window with a tool bar. Three segments share the
// name "NSE", so only the product number in a report tells them apart.
class PhaseTest : public CentreTest {
protected:
    void SetUp() override {
        CentreTest::SetUp();
        refdata::DisplayNameSet& n = refdata::SegmentSysInfo();
        // Emptied first, so a name left by an earlier test cannot match.
        n = {};
        n.NseEquity = "NSE";
        n.NseFo = "NSE";
        n.NseCurrency = "NSE";
        n.BseEquity = "BSE";
        n.Mcx = "MCX-SX";
        n.Ncd = "NCDEX";
        n.Mcd = "MCX";
        n.RixFirst = "Rix";
        n.RixSecond = "Vey";
        main_ = &make<centretest::MainWindow>();
    }
    frmMktPhase& panel() {
        frmMktPhase& p = forms::FormRegistry::Get<frmMktPhase>();
        p.ensureLoaded();
        return p;
    }
    // Reads a lamp as a colour word, loading the panel if need be.
    QString lamp(const char* name) { return frmMktPhase::LampOf(panel().Lamp(name)); }
    QString label(const char* name) { return panel().Label(name)->text(); }
    // Buttons are numbered from 1 and the actions from 0: button 49 is actions().at(48).
    int toolImage(int index) {
        return main_->toolBar->actions().at(index - 1)->property("Image").toInt();
    }
    centretest::MainWindow* main_ = nullptr;
};

TEST_F(PhaseTest, SegmentStatusesTurnTheirLampsAndButtons) {
    struct Case {
        const char* exchange;
        int product;
        int status;
        const char* lamp;
        const char* want;
        int button;
    };
    // A segment is red for status 3, 4 and 5 and green for the others tried, even 6 and -1. Button
    // 0 means that none is checked. The last row's "nse" matches no segment: status 3 would have
    // turned the lamp red, but it stays green from the row before.
    const Case cases[] = {
        {"NSE", 2, 3, "ImgNseEq", "red", 49},   {"NSE", 2, 0, "ImgNseEq", "green", 49},
        {"BSE", 5, 4, "ImgBse", "red", 50},     {"NSE", 5, 5, "ImgNseFno", "red", 51},
        {"NSE", 1, 2, "ImgCurr", "green", 51},  {"MCX-SX", 1, 3, "ImgMCXCurr", "red", 0},
        {"NCDEX", 0, 1, "ImgNCD", "green", 0},  {"MCX", 0, 5, "ImgMCD", "red", 0},
        {"NSE", 2, 6, "ImgNseEq", "green", 49}, {"NSE", 2, -1, "ImgNseEq", "green", 49},
        {"nse", 2, 3, "ImgNseEq", "green", 49},
    };
    for (const Case& c : cases) {
        g::UpdateMarketPhase(c.exchange, c.product, c.status, "");
        EXPECT_EQ(lamp(c.lamp), c.want) << c.exchange << " " << c.product << " " << c.status;
        if (c.button != 0) {
            // A button shows image 7 for green and 11 for red. Derivatives and currency share
            // button 51, which follows the latest report: the currency row turns it back to 7
            // while the derivatives lamp stays red.
            EXPECT_EQ(toolImage(c.button), c.want == QString("green") ? 7 : 11);
        }
    }
    // A status of product 2 never touches the derivatives lamp of the same name.
    EXPECT_EQ(lamp("ImgNseFno"), "red");
    // Nothing turns the first Rix market's lamp.
    g::UpdateMarketPhase("Rix", 2, 3, "NR");
    g::UpdateSysInfoPhase(7, 2, 3);
    EXPECT_EQ(lamp("ImgRixEq"), "green");
    // Eleven rows of the table and the two Rix reports make 13, so a report that turns no lamp is
    // logged as well.
    EXPECT_EQ(logged().filter("MarketPhase  Exchange....").size(), 13);  // both handlers log it
}

// Number 0 stands for the exchange named "NSE" here, 1 for "BSE" and 2 for "MCX-SX"; the product
// then picks the segment, so 0 with product 5 leaves the equity lamp alone.
TEST_F(PhaseTest, SystemInformationTurnsTheSegmentOfItsExchangeAndProduct) {
    g::UpdateSysInfoPhase(1, 5, 3);
    EXPECT_EQ(lamp("ImgBse"), "red");
    g::UpdateSysInfoPhase(0, 5, 4);
    EXPECT_EQ(lamp("ImgNseFno"), "red");
    EXPECT_EQ(lamp("ImgNseEq"), "green");
    g::UpdateSysInfoPhase(2, 1, 0);
    EXPECT_EQ(lamp("ImgMCXCurr"), "green");
    // Status 9 leaves a segment green, whereas a board reporting 9 turns red with the caption
    // "Market Halt".
    g::UpdateSysInfoPhase(0, 2, 9);
    EXPECT_EQ(lamp("ImgNseEq"), "green");
}

TEST_F(PhaseTest, BoardsGetTheirCaptionsAndTheMarketClosesWhenAllAre) {
    struct Case {
        int status;
        const char* board;
        const char* lamp;
        const char* label;
        const char* caption;
        const char* colour;
    };
    // Board codes match in either case, unlike exchange names. Among these rows only status 1 and
    // 2 give green; 6 is red for a board but green for a segment.
    const Case cases[] = {
        {1, "AU", "imgBoardAuction", "lblBoardAuction", "Auction  - OP Publication", "green"},
        {4, "AU", "imgBoardAuction", "lblBoardAuction", "Auction  - EOD ", "red"},
        {3, "au", "imgBoardAuction", "lblBoardAuction", "Auction  - Close ", "red"},
        {2, "nr", "imgBoardNormal", "lblBoardNormal", "Normal  - Trading", "green"},
        {9, "BK", "imgBoardBulk", "lblBoardBulk", "Bulk       - Market Halt", "red"},
        {8, "FR", "imgBoardForeign", "lblBoardForeign", "Foreign  - CP Publication", "red"},
        {6, "OD", "imgBoardOddLot", "lblBoardOddLot", "OddLot  - SOD", "red"},
    };
    // Has to exist before the reports, as its phase text is one of the things they set.
    const centretest::IndexStrip strip;
    for (const Case& c : cases) {
        g::UpdateMarketPhase("Vey", 2, c.status, c.board);
        EXPECT_EQ(lamp(c.lamp), c.colour) << c.caption;
        EXPECT_EQ(label(c.label), c.caption);
    }
    // Only the Normal board's phase reaches the index strip.
    EXPECT_EQ(strip.phase.text(), "Trading");
    // Four boards closed, the Normal board trading: the market stays open.
    EXPECT_EQ(lamp("ImgRixDhakaEq"), "green");
    // AU, BK, FR and OD. AU was reported open first and closed twice after that, yet counts once.
    EXPECT_EQ(g::ClosedBoards().size(), 4u);
    // Closing reports of one board count once.
    for (int status : {3, 4, 5, 6, 7}) {
        g::UpdateMarketPhase("Vey", 2, status, "AU");
    }
    EXPECT_EQ(lamp("ImgRixDhakaEq"), "green");
    // The fifth and last board closes, and only now do the market's lamp and its button 50 turn.
    g::UpdateMarketPhase("Vey", 2, 5, "NR");
    EXPECT_EQ(lamp("ImgRixDhakaEq"), "red");
    EXPECT_EQ(toolImage(50), 11);
    EXPECT_EQ(label("lblBoardNormal"), "Normal  - Post Close");
    // The whole market opening turns only the market's lamp.
    g::UpdateMarketPhase("Vey", 2, 0, "ALL");
    EXPECT_EQ(lamp("ImgRixDhakaEq"), "green");
    EXPECT_EQ(lamp("imgBoardNormal"), "red");
    // The whole market closing turns every lamp and keeps the captions.
    g::UpdateMarketPhase("Vey", 2, 0, "NR");
    g::UpdateMarketPhase("Vey", 2, 3, "M");
    EXPECT_EQ(lamp("ImgRixDhakaEq"), "red");
    EXPECT_EQ(lamp("imgBoardNormal"), "red");
    EXPECT_EQ(label("lblBoardNormal"), "Normal  - Pre Open");
    // Empties the set alone; no lamp is repainted.
    g::ResetClosedBoards();
    EXPECT_TRUE(g::ClosedBoards().empty());
    EXPECT_EQ(lamp("imgBoardNormal"), "red");  // pictures keep their last state
}

// Adds the index strip, whose button opens the panel and shows its state: "5" while the panel is
// visible, "6" while it is hidden.
class ArrangeTest : public PhaseTest {
protected:
    void SetUp() override {
        PhaseTest::SetUp();
        strip_ = std::make_unique<centretest::IndexStrip>();
        button_ = &strip_->button;
    }
    void TearDown() override {
        // The strip goes before the base fixture is taken down; button_ points into it and must
        // not be used after this.
        strip_.reset();
        PhaseTest::TearDown();
    }
    std::unique_ptr<centretest::IndexStrip> strip_;
    QPushButton* button_ = nullptr;
};

TEST_F(ArrangeTest, ThePanelShowsTheEnabledSegmentsWithTheirNames) {
    // ArrangePanels works from this set, so it is filled first.
    settings_->enabled = {Market::NseEquity, Market::NseFo, Market::RixSecond};
    frmMktPhase& p = panel();
    p.ArrangePanels();
    EXPECT_EQ(button_->text(), "5");
    EXPECT_TRUE(p.Visible());
    EXPECT_FALSE(p.Picture1(0)->isVisibleTo(&p));
    EXPECT_TRUE(p.Picture1(1)->isVisibleTo(&p));
    EXPECT_TRUE(p.Picture1(14)->isVisibleTo(&p));
    // Two segment rows and the second Rix market with its five boards, each a row.
    EXPECT_EQ(p.Height(), 8 * frmMktPhase::kPanelHeight);
    // A row's label joins the exchange's display name with the segment's kind, so the two "NSE"
    // rows still read differently.
    EXPECT_EQ(label("Label2"), "NSE Equity");
    EXPECT_EQ(label("Label3"), "NSE EQ Derivative");
    EXPECT_EQ(label("Label10"), "Vey Equity");
    // The Rix rows are as wide as every other row.
    for (const int i : {8, 9}) {
        EXPECT_EQ(p.Picture1(i)->width(), p.Picture1(0)->width()) << i;
    }
    // Before any report has come a board reads "Close" and its lamp is red.
    EXPECT_EQ(label("lblBoardNormal"), "Normal  - Close");
    for (const char* l : {"ImgRixDhakaEq", "imgBoardBulk", "imgBoardForeign"}) {
        EXPECT_EQ(lamp(l), "red");
    }
    // "Always on Top" stays as it was, unticked: the panel folds in as a drop-down does.
    frmDummy& dummy = forms::FormRegistry::Get<frmDummy>();
    EXPECT_FALSE(dummy.mniTop()->isChecked());
    // The toggle hides it, and shows it again.
    p.BoardStatusToggle();
    EXPECT_EQ(button_->text(), "6");
    EXPECT_FALSE(p.Visible());
    p.BoardStatusToggle();
    EXPECT_EQ(button_->text(), "5");
    EXPECT_TRUE(p.Visible());
}

TEST_F(ArrangeTest, NoSegmentGivesNoHeightAndEditionFourStaysHidden) {
    settings_->enabled = {};
    session::Session().Edition = 4;
    frmMktPhase& p = panel();
    p.ArrangePanels();
    // Without an enabled segment there are no rows and so no height; the button keeps the "6" of a
    // hidden panel.
    EXPECT_EQ(p.Height(), 0);
    EXPECT_FALSE(p.Visible());
    EXPECT_EQ(button_->text(), "6");
}

// On another screen the rows are as high as the screen makes the design's 330 twips, the
// window as tall as its rows and no wider than to keep inside the screen's right edge.
TEST_F(ArrangeTest, TheRowsScaleWithTheScreen) {
    settings_->enabled = {Market::NseEquity, Market::NseFo, Market::RixSecond};
    for (const QSize screen : {QSize(800, 600), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        // The panel takes its scale at load, so the one from the pass before is unloaded; on the
        // first pass there may be none.
        if (forms::FormRegistry::Exists<frmMktPhase>()) {
            forms::FormRegistry::Get<frmMktPhase>().unloadForm();
        }
        forms::SetScreenSizeOverride(screen);
        frmMktPhase& p = panel();
        forms::SetScreenSizeOverride(std::nullopt);
        const double v = screen.height() / 786.0;
        // The row is rounded to whole pixels once. On the 600 line screen 330 twips become 330 *
        // 600 / 786, about 252, before the conversion.
        const int row = forms::Twips::toPx(frmMktPhase::kPanelHeight * v);
        // Each pass starts from the hidden panel's "6", whatever the pass before left on the
        // button.
        button_->setText("6");
        p.ArrangePanels();
        EXPECT_EQ(p.Picture1(1)->height(), row);
        // Eight times the rounded row, not the rounded sum of eight, so no gap or cut row remains
        // at the bottom.
        EXPECT_EQ(p.height(), 8 * row);
        EXPECT_EQ(p.Picture1(2)->y(), p.Picture1(1)->y() + row);
        EXPECT_NEAR(p.width(), 201 * screen.width() / 1024.0, 2);
        EXPECT_LE(p.x() + p.width(), screen.width());
        // The font follows the smaller of the two scales so that the text fits both ways: about
        // 6.30 points at 800 by 600 and 11.34 at 1920 by 1080.
        EXPECT_NEAR(p.Label("Label2")->font().pointSizeF(),
                    8.25 * std::min(screen.width() / 1024.0, v), 0.01);
    }
}

TEST_F(ArrangeTest, Screenshot) {
    settings_->enabled = {Market::NseEquity,   Market::Bse, Market::NseFo,
                          Market::NseCurrency, Market::Mf,  Market::RixSecond};
    frmMktPhase& p = panel();
    p.ArrangePanels();
    // Reported after the arranging, with a mix of statuses, so that the picture has lamps of both
    // colours.
    g::UpdateMarketPhase("NSE", 2, 2, "");
    g::UpdateMarketPhase("BSE", 2, 3, "");
    g::UpdateMarketPhase("NSE", 5, 2, "");
    g::UpdateMarketPhase("NSE", 1, 4, "");
    g::UpdateMarketPhase("Vey", 2, 2, "NR");
    g::UpdateMarketPhase("Vey", 2, 0, "OD");
    g::UpdateMarketPhase("Vey", 2, 4, "AU");
    uitest::ProcessEventsFor(50);
    EXPECT_TRUE(p.grab().save(centretest::ShotPath("frmMktPhase.png")));
}

}  // namespace
