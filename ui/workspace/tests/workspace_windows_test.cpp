#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QTabBar>

#include <optional>
#include <utility>
#include <vector>

#include "Fixtures.h"
#include "WorkSpaceWindowsFixture.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/refdata/MarketDisplayNames.h"
#include "depth/DepthServices.h"
#include "depth/frmMWStkQt.h"
#include "depth/frmStkQt.h"
#include "market/frmPriceGraph.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/AccountCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WebCalls.h"
#include "watch/frmMW.h"
#include "widgets/print/PrintPreview.h"
#include "workspace/WorkSpaceFiles.h"
#include "workspace/WorkSpaceLines.h"
#include "workspace/WorkSpaceWindows.h"

namespace {

using wstest::kDepthCaption;
using wstest::WorkSpaceWindows;

TEST_F(WorkSpaceWindows, LoadingOpensEachWindowThroughItsCommand) {
    // Good lines are mixed with ones that must be passed over: another workspace's number, an
    // unknown kind, and a depth line that ends after its position.
    write(2,
          "2, frmMW, 1215, 300,My Watch :: Banks :: [Night] - 1 of 30,,9600,3600,\r\n"
          "2, frmStkQt, 4830, 3600," +
              QString(kDepthCaption) +
              ",K1001, Night,ABC|NR,XYZ|NR, , \r\n"
              "3, frmShortCutHelp, 0, 0,Shortcut Keys,,\r\n"
              "2, frmNoSuchWindow, 0, 0,Nothing,,\r\n"
              "2, frmStkQt, 1, 2\r\n"
              "2, frmMessageWindow, 8580, 120,Message Window,,15360,1890,\r\n"
              "2, FrmInvestorDetail, 0, 0,Investor Details,,\r\n");
    workspace::fnLoadWorkSpace(2);
    EXPECT_EQ(session::WorkSpace().CurrentWorkSpace, 2);
    // Workspaces count from 1 and the flags from 0, so workspace 2 is flag 1.
    EXPECT_TRUE(session::WorkSpace().WorkSpaceLoaded[1]);

    ASSERT_EQ(frmMW::OpenWatchNames().size(), 1);
    EXPECT_TRUE(frmMW::OpenWatchNames()[0].startsWith("My Watch :: Banks :: [Night]"));
    // The watch's saved place is left in the session as the pending placement. The line holds top
    // before left, so 1215 is the top.
    EXPECT_EQ(session::PendingWatchPlacement().Top, 1215);
    EXPECT_EQ(session::PendingWatchPlacement().Width, 9600);

    frmStkQt* depth = Depth("K1001");
    ASSERT_NE(depth, nullptr);
    EXPECT_TRUE(depth->Caption().endsWith(" - ABC")) << depth->Caption().toStdString();
    EXPECT_EQ(depth->CurrThemeName(), "Night");
    // ABC|NR belongs to the first tab, XYZ|NR adds the second, and the two blank fields at the end
    // add none.
    ASSERT_EQ(depth->tabStkQt().count(), 2);
    EXPECT_EQ(depth->tabStkQt().tabText(1), "XYZ");
    EXPECT_EQ(depth->tabStkQt().tabData(1).toString(), "NR");
    // Adding the second tab must not move the selection from the first.
    EXPECT_EQ(depth->tabStkQt().currentIndex(), 0);
    // The short depth line opened no second window.
    EXPECT_EQ(frmStkQt::DepthWindowCount(), 1);

    // A line of another workspace number opens nothing, even in the workspace's own file.
    EXPECT_TRUE(Shortcuts() == nullptr || !Shortcuts()->Visible());
    EXPECT_TRUE(forms::FormRegistry::Get<frmMessageWindow>().Visible());
    // The top from the file is remembered as read, although the strip itself is placed elsewhere.
    EXPECT_EQ(messagecentre::State().SavedMsgTop, 8580);
    // Saved narrower and higher up than this workspace's foot: it spans the workspace and ends
    // at its foot.
    const QWidget* strip = forms::FormRegistry::Get<frmMessageWindow>().container();
    EXPECT_EQ(strip->x(), 0);
    EXPECT_EQ(strip->width(), area_.viewport()->width());
    EXPECT_EQ(strip->y() + strip->height(), area_.viewport()->height());
    EXPECT_TRUE(prompt.calls().empty());

    // Loading the same depth line again re-uses the window.
    workspace::fnLoadWorkSpace(2);
    // The window is found by its code, so loading twice must not use up another of the limited
    // depth windows.
    EXPECT_EQ(frmStkQt::DepthWindowCount(), 1);
}

// A chart is kept with its instrument and exchange, and a restart draws that instrument again.
TEST_F(WorkSpaceWindows, AChartComesBackWithItsSymbol) {
    auto& chart = forms::FormRegistry::Get<frmPriceGraph>();
    // The controls must be loaded before the exchange and symbol can be set.
    chart.ensureLoaded();
    // A selection needs an entry to select, so the exchange is added first and then found by its
    // text.
    chart.cmbExch().AddItem(QStringLiteral("NSE"));
    chart.cmbExch().setCurrentIndex(chart.cmbExch().findText(QStringLiteral("NSE")));
    chart.txtSymbol().setText(QStringLiteral("ABC (EQ)"));
    chart.Show();
    ASSERT_TRUE(workspace::fnSaveWorkSpace(3));
    QFile file(workspace::WorkSpaceFilePath(3));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString line = QString::fromLatin1(file.readAll()).split("\r\n").value(0);
    const QStringList f = workspace::SplitWorkSpaceLine(line);
    ASSERT_GE(f.size(), 7) << line.toStdString();
    EXPECT_EQ(f[1], "frmPriceGraph");
    // Fields 5 and 6, which hold a depth window's code and theme, hold the chart's symbol and
    // exchange.
    EXPECT_EQ(f[5], "ABC (EQ)");
    EXPECT_EQ(f[6], "NSE");

    // Destroys the first chart, so the one found later must come from the load; the chart
    // reference is not used after this.
    forms::FormRegistry::DestroyAll();
    // Writes back the saved chart line alone, so the load has one window to bring back.
    write(3, line + "\r\n");
    workspace::fnLoadWorkSpace(3);
    // Looked up by name and checked for null, so the test can tell when the load opened no chart.
    auto* again = dynamic_cast<frmPriceGraph*>(forms::FormRegistry::FindByName("frmPriceGraph"));
    ASSERT_NE(again, nullptr);
    // Go was pressed for the saved symbol; this test's masters do not hold it, so the chart
    // says so (with the masters of a session it draws it).
    ASSERT_FALSE(prompt.calls().empty());
    EXPECT_EQ(prompt.calls().back().text, "Invalid Symbol.");
}

TEST_F(WorkSpaceWindows, TheSplitDepthWindowIsSavedUnderItsOwnKindAndComesBack) {
    QString board = "NR";
    // The split window comes back as a pointer to the plain depth window, so its real kind has to
    // be checked separately.
    frmStkQt* split = frmMWStkQt::GETSYMBOLCODE("ABC", "K1001", "NSE", "", "EQUITY", board);
    ASSERT_NE(split, nullptr);
    split->setCurrThemeName("Night");
    split->Move(3600, 4830);
    ASSERT_TRUE(workspace::fnSaveWorkSpace(2));
    QFile saved(workspace::WorkSpaceFilePath(2));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // readLine keeps the line break at the end, which does not touch the early fields checked
    // here.
    const QStringList f = workspace::SplitWorkSpaceLine(QString::fromLatin1(saved.readLine()));
    ASSERT_GE(f.size(), 8);
    // The plain depth window's fields under a kind of its own, which older readers pass over.
    EXPECT_EQ(f[1], "frmMWStkQt");
    EXPECT_EQ(f[5], "K1001");
    EXPECT_EQ(f[6], "Night");

    frmStkQt::ResetForTests();
    // Proves that the saved window is gone, so the count of 1 at the end belongs to the reloaded
    // one.
    ASSERT_EQ(frmStkQt::DepthWindowCount(), 0);
    workspace::fnLoadWorkSpace(2);
    // Runs after the load because it places windows that are already open; the top of 4830 is
    // checked after it.
    workspace::fnSetFormPosition(2);
    frmStkQt* back = Depth("K1001");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->name(), "frmMWStkQt");
    // The name alone could be set on a plain depth window; the cast proves that the object is the
    // split kind.
    EXPECT_NE(dynamic_cast<frmMWStkQt*>(back), nullptr);
    EXPECT_EQ(back->CurrThemeName(), "Night");
    EXPECT_EQ(back->Top(), 4830);
    EXPECT_TRUE(back->Caption().endsWith(" - ABC")) << back->Caption().toStdString();
    EXPECT_EQ(frmStkQt::DepthWindowCount(), 1);
}

TEST_F(WorkSpaceWindows, ADamagedFileStillOpensWhatCanBeRead) {
    // The length is given because the text starts with a null character, which would otherwise end
    // it at once. Three odd bytes, seven letters, three commas and the line break make 15.
    QByteArray bytes("\x00\xff\x01garbage,,,\r\n", 15);
    // None of these positions and sizes fits a 32-bit whole number, and nan is no number at all.
    // The watch must open all the same.
    bytes += "2, frmMW, 1e308, -1e308,My Watch :: Banks :: [Night] - 1 of 30,,nan,99999999999,\r\n";
    bytes += "2, frmStkQt, 0, 0,no dash here,K9, Night,NOBAR, , \r\n";
    // A line with just a number and a line of blank fields: the reader may not count on a kind or
    // a caption being there.
    bytes += "2\r\n,,,,,,,,,,\r\n";
    QFile f(workspace::WorkSpaceFilePath(2));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    // All three steps run, since bad numbers kept by the load could still do harm when windows are
    // placed or shown.
    workspace::fnLoadWorkSpace(2);
    workspace::fnSetFormPosition(2);
    workspace::fnShowWSForms(2);
    EXPECT_EQ(frmMW::OpenWatchNames().size(), 1);
    // The depth caption names no instrument: nothing opens for it.
    EXPECT_EQ(frmStkQt::DepthWindowCount(), 0);
    EXPECT_TRUE(prompt.calls().empty());
}

TEST_F(WorkSpaceWindows, RepeatsOfAnOpenListArePassedOverWithoutABox) {
    QString text;
    for (int i = 0; i < 400; ++i) {
        text += "2, frmMW, 1215, 300,My Watch :: Banks :: [Night] - 1 of 30,,9600,3600,\r\n";
    }
    // The last line differs in case and has (DEFAULT) added, yet it counts as the same list.
    text += "2, frmMW, 1215, 300,My Watch :: banks(DEFAULT) :: [Night] - 1 of 30,,9600,3600,\r\n";
    write(2, text);
    workspace::fnLoadWorkSpace(2);
    EXPECT_EQ(frmMW::OpenWatchNames().size(), 1);
    // Opening a list twice by hand may call for a message, but 400 repeats in a file must not
    // bring up 400 boxes.
    EXPECT_TRUE(prompt.calls().empty());
}

TEST_F(WorkSpaceWindows, MissingFilesAndTheDepthLimit) {
    workspace::fnLoadWorkSpace(4);
    // A workspace with no file still becomes the current one and counts as loaded, here flag 3 for
    // workspace 4.
    EXPECT_EQ(session::WorkSpace().CurrentWorkSpace, 4);
    EXPECT_TRUE(session::WorkSpace().WorkSpaceLoaded[3]);
    EXPECT_TRUE(prompt.calls().empty());

    QString text;
    for (int i = 0; i < 7; ++i) {
        text += QString(
                    "1, frmStkQt, 0, 0,Market Depth - [NSE/EQUITY] - S%1,K%1, Night,S%1|NR, , "
                    "\r\n")
                    .arg(i);
    }
    write(1, text);
    workspace::fnLoadWorkSpace(1);
    // Seven different codes are asked for and five open.
    EXPECT_EQ(frmStkQt::DepthWindowCount(), 5);
    // The two that find no room share a single box instead of showing one each.
    ASSERT_EQ(prompt.calls().size(), 1u);
    EXPECT_EQ(prompt.calls()[0].text, "Maximum Depths Opened. Please close anyone and try again.");
    EXPECT_EQ(prompt.calls()[0].title, "Pelk Desktop Workstation");
}

TEST_F(WorkSpaceWindows, ADepthOfAMarketTheUsersSegmentsLackIsNotBroughtBack) {
    // Another user's file (the installation's, read until a dealer has his own), or segments
    // changed since it was saved.
    write(1,
          "1, frmStkQt, 0, 0,Market Depth - [BSE/EQUITY] - XYZ,K2002, Night,XYZ|NR, , \r\n"
          "1, frmStkQt, 4830, 3600," +
              QString(kDepthCaption) + ",K1001, Night,ABC|NR, , \r\n");
    workspace::fnLoadWorkSpace(1);
    // The depth that may not open comes first in the file, so finding K1001 open shows that the
    // load went on past it.
    EXPECT_EQ(Depth("K2002"), nullptr);
    ASSERT_NE(Depth("K1001"), nullptr);
    EXPECT_TRUE(prompt.calls().empty());
    // Showing the workspace again after the market left the segments shows it no more.
    workspace::fnHideWSForms();
    // Leaves BSE as the one market allowed, which takes away the market of the open K1001 window.
    settings_.Only({refdata::Market::Bse});
    workspace::fnShowWSForms(1);
    // The window still exists, so it can be asked, but showing the workspace leaves it hidden.
    EXPECT_FALSE(Depth("K1001")->Visible());
    // Its market is allowed now, but showing does not open what the load passed over.
    EXPECT_EQ(Depth("K2002"), nullptr);
    EXPECT_TRUE(prompt.calls().empty());
}

TEST(DepthCaptions, ExchangeAndSymbol) {
    // The separator is a dash with blanks around it, so the dashes inside AB-CD and RIX-SL stay
    // part of the symbol and the exchange. A caption without those parts is refused.
    struct Case {
        const char* caption;
        int edition;
        bool ok;
        const char* exchange;
        const char* symbol;
    } cases[] = {
        {"Market Depth - [NSE/EQUITY] - ABCX1", 1, true, "NSE", "ABCX1"},
        {"Market Depth - [NSE/EQUITY] - AB-CD", 1, true, "NSE", "AB-CD"},
        {"BBO Depth - [BSE/EQUITY] - XYZ (EQ)", 4, true, "BSE", "XYZ (EQ)"},
        {"Normal Order Book - [RIX-SL/EQUITY] - ABC", 3, true, "RIX-SL", "ABC"},
        {"Market Depth", 1, false, "", ""},
    };
    for (const Case& c : cases) {
        QString exchange;
        QString symbol;
        EXPECT_EQ(workspace::ParseDepthCaption(c.caption, c.edition, exchange, symbol), c.ok)
            << c.caption;
        // The two outputs are compared only where the caption was accepted.
        if (c.ok) {
            EXPECT_EQ(exchange, c.exchange) << c.caption;
            EXPECT_EQ(symbol, c.symbol) << c.caption;
        }
    }
    QString list;
    QString theme;
    // The list stands between the first two pairs of colons and the theme between the brackets;
    // the count after them is ignored.
    workspace::ParseWatchCaption("My Watch :: Banks :: [Night] - 12 of 30", list, theme);
    EXPECT_EQ(list, "Banks");
    EXPECT_EQ(theme, "Night");
}

TEST(DockedArrangement, FreeAreaAndWatchFit) {
    // The free height is what the bars leave over: 9000 less 420 for the tool bar, 700 for the
    // status bar, 1350 for the message centre and 600 for the ticker is 5930. The ticker lies at
    // the top, so the area starts at 600.
    workspace::DockInputs in;
    in.innerWidth = 15000;
    in.innerHeight = 9000;
    in.barsInsideArea = true;
    in.toolBarHeight = 420;
    in.statusHeight = 700;
    in.messageCentreHeight = 1350;
    in.tickerLoaded = in.tickerVisible = true;
    in.tickerHeight = 600;
    workspace::DockArea a = workspace::DockedArea(in);
    EXPECT_EQ(a.height, 5930);
    EXPECT_EQ(a.top, 600);
    // The box is left, top, width and height. 20000 is wider than 15000, so the watch starts at 0
    // and takes the full width; 8000 is taller than 5930, so it starts at 600 and takes the full
    // height.
    const workspace::WatchBox fit = workspace::FitWatch({-300, 100, 20000, 8000}, a);
    EXPECT_EQ(fit.left, 0);
    EXPECT_EQ(fit.top, 600);
    EXPECT_EQ(fit.width, 15000);
    EXPECT_EQ(fit.height, 5930);
    // A window that fits stays where it is, even below the area.
    const workspace::WatchBox fits = workspace::FitWatch({10, 5000, 3000, 2000}, a);
    // It ends at 5000 + 2000 = 7000, past the area's foot at 6530, but 2000 is less than 5930, so
    // it is not moved.
    EXPECT_EQ(fits.top, 5000);
    EXPECT_EQ(fits.height, 2000);

    // Each row changes one thing in the inputs above. Hiding the tool bar gives back only 60 of
    // its 420, for 5990. An enlarged message centre takes no height, for 7280. A hidden ticker
    // gives back its 600 and moves the top to 0.
    struct Case {
        const char* what;
        std::function<void(workspace::DockInputs&)> change;
        int height, top;
    } cases[] = {
        {"tool bar hidden", [](auto& i) { i.toolBarShown = false; }, 5990, 600},
        {"centre enlarged", [](auto& i) { i.messageCentreEnlarged = true; }, 7280, 600},
        {"ticker hidden", [](auto& i) { i.tickerVisible = false; }, 6530, 0},
        {"with customise",
         [](auto& i) {
             // The customise bar stacks with the ticker: the top is 600 + 300 = 900, and the
             // height falls by 300 to 5630.
             i.customiseLoaded = i.customiseVisible = true;
             i.customiseHeight = 300;
         },
         5630, 900},
        {"all three",
         [](auto& i) {
             // With the ticker and the customise bar both shown, the rolling bar's 450 is not
             // counted, so the result is the same as without it.
             i.customiseLoaded = i.customiseVisible = true;
             i.customiseHeight = 300;
             i.rollingLoaded = i.rollingVisible = true;
             i.rollingHeight = 450;
         },
         5630, 900},
        {"rolling and customise",
         [](auto& i) {
             // Without the ticker the rolling bar does count: the top is 300 + 450 = 750, and the
             // height is 9000 - 420 - 700 - 1350 - 750 = 5780.
             i.tickerLoaded = false;
             i.customiseLoaded = i.customiseVisible = true;
             i.customiseHeight = 300;
             i.rollingLoaded = i.rollingVisible = true;
             i.rollingHeight = 450;
         },
         5780, 750},
        {"bars outside the area", [](auto& i) { i.barsInsideArea = false; }, 7050, 600},
    };
    for (const Case& c : cases) {
        // Works on a copy, so one row's change does not reach the next.
        workspace::DockInputs changed = in;
        c.change(changed);
        a = workspace::DockedArea(changed);
        EXPECT_EQ(a.height, c.height) << c.what;
        EXPECT_EQ(a.top, c.top) << c.what;
    }
}

}  // namespace

namespace {

// Every caption a workspace saves a page under brings that page back, in any case; a caption
// that is not one of them opens nothing.
TEST(BrowserPages, ReopenedByTheirSavedCaption) {
    using modules::SavedPage;
    // Notes the pages it is asked to open. The other web calls keep the answers of the base class.
    struct Web final : modules::NotLoaded<modules::WebCalls> {
        void OpenSavedPage(SavedPage page) override { opened.push_back(page); }
        std::vector<SavedPage> opened;
    } web;
    // Puts web in place of the real calls until the test ends. It is declared after web, so it is
    // removed before web is destroyed.
    const modules::ScopedAreaCalls<modules::WebCalls> installed(web);
    // A row without a page expects nothing to open. The text must match in full apart from case:
    // REPORTS opens, Reports page does not, and the dealer tracking caption needs its two blanks
    // before Dealer.
    struct Case {
        const char* caption;
        std::optional<SavedPage> page;
    } cases[] = {{"Market Movement", SavedPage::MarketMovement},
                 {"Stock PayInPayOut", SavedPage::StockPayInPayOut},
                 {"REPORTS", SavedPage::Reports},
                 {"Account Statement", SavedPage::AccountStatement},
                 {"Market Tracker", SavedPage::MarketTracker},
                 {"Cash Alerts", SavedPage::CashAlerts},
                 {"Investor Search", SavedPage::InvestorSearch},
                 {"Stock Grouping", SavedPage::StockGrouping},
                 {"Indicative Margin", SavedPage::IndicativeMargin},
                 {"Transaction Tracker", SavedPage::TransactionTracker},
                 {"Delivery Alerts", SavedPage::DeliveryAlerts},
                 {"MTM Alerts", SavedPage::MtmAlerts},
                 {"Credit Tracking", SavedPage::CreditTracking},
                 {"Investor Assigned to  Dealer Tracking", SavedPage::InvestorDealerTracking},
                 {"Reports page", std::nullopt},
                 {"Investor Assigned to Dealer Tracking", std::nullopt},
                 // The extra margin windows come back only while they are still loaded.
                 {"Cash Payables", std::nullopt}};
    for (const Case& c : cases) {
        web.opened.clear();
        workspace::LoadBrowser(QString::fromLatin1(c.caption));
        // The whole list is compared, so a page opened twice fails as well as a wrong one.
        EXPECT_EQ(web.opened, c.page ? std::vector<SavedPage>{*c.page} : std::vector<SavedPage>{})
            << c.caption;
    }
}

// The investor details page belongs to the accounts: they open it, by either saved caption.
TEST(BrowserPages, TheInvestorDetailsComeBackThroughTheAccounts) {
    // Counts requests for the investor details. The other calls do nothing, so a caption sent to
    // one of them would leave the count short.
    struct Accounts final : modules::AccountCalls {
        void OpenCashTransfer(const QString&, int) override {}
        void OpenInvestorDetails() override { ++opened; }
        void ShowInvestorBrowser() override {}
        void OpenPayInPayOut() override {}
        int opened = 0;
    } accounts;
    const modules::ScopedAreaCalls<modules::AccountCalls> installed(accounts);
    workspace::LoadBrowser(QStringLiteral("Investor Details"));
    workspace::LoadBrowser(QStringLiteral("investor browser"));
    // One request for each caption; the second is in lower case, so case is ignored here too.
    EXPECT_EQ(accounts.opened, 2);
}

}  // namespace
