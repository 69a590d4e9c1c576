#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMdiSubWindow>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "web/BackOffice.h"
#include "web/frmCompanyDetailsWeb.h"
#include "web/frmInvestorBrowser.h"
#include "widgets/BrowserView.h"

namespace {

using mainwindow_testing::MainWindowTest;

TEST(PageAddress, FixedPiecesStayValuesAreEncoded) {
    const QString address = web::PageAddress("https://h:1")
                                .text(u"/p.do?KvoInvrequest=YES&symbol=")
                                .value("M&M")
                                .key(u"sessioncontext", "a b+c=d#e")
                                .key(u"name", "")
                                .text(u"&createsession=YES")
                                .str();
    EXPECT_EQ(address,
              "https://h:1/p.do?KvoInvrequest=YES&symbol=M%26M&sessioncontext=a%20b%2Bc%3Dd%23e"
              "&name=&createsession=YES");
    EXPECT_EQ(web::LoggedAddress("L:  ", address),
              "L:  https://h:1/p.do?KvoInvrequest=YES&symbol=M%26M&sessioncontext=***&name=&"
              "createsession=YES");
}

class PagesTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        widgets::BrowserView::SetNavigateHook([this](const QString& url) { navigated_ << url; });
    }
    void TearDown() override {
        widgets::BrowserView::SetNavigateHook({});
        MainWindowTest::TearDown();
    }
    QStringList navigated_;
};

TEST_F(PagesTest, TheTwoPagesOfTheToolBarPiecesByteForByte) {
    session::Session().InvestorLogin = true;
    TakeLog();
    main_->Click("mniMFOrderBook");
    const QString book =
        "https://bo.example.org:8443//"
        "mforderbook.do?KvoInvrequest=YES&sessioncontext=CTX%2B1%2F%3D%"
        "262&onbehalfid=%20DEALER01%20&sendersubid=%20DEALER01%20&participantid=PELKBRK01&action="
        "newact&createsession=YES";
    EXPECT_EQ(navigated_, QStringList{book});
    EXPECT_EQ(web::CurrentPageURL(), book);
    auto& browser = forms::FormRegistry::Get<frmInvestorBrowser>();
    EXPECT_EQ(browser.Caption(), "Mutual Funds");
    const QStringList log = TakeLog();
    ASSERT_TRUE(log.contains(web::LoggedAddress("MF ORDERBOOK   ", book)));
    for (const QString& line : log) {
        EXPECT_FALSE(line.contains("CTX")) << line.toStdString();
    }

    session::Session().Edition = 4;
    main_->Click("mniPayInPayOut");
    EXPECT_EQ(navigated_.last(),
              "https://bo.example.org:8443//switchMod.do?prefix=/Supervisor&page=/../reports/"
              "StockPayinPayout.jsp?defaultFlag=Y&KvoInvrequest=YES&participantid=PELKBRK01&"
              "sessioncontext=CTX%2B1%2F%3D%262&sendersubid=%20DEALER01%20&onbehalfid=%20DEALER01%"
              "20&dealerId=DEALER01");
    EXPECT_EQ(browser.Caption(), "Stock PayInPayOut");
    EXPECT_TRUE(TakeLog().contains(web::LoggedAddress("Stock PayInPayOut:  ", navigated_.last())));
}

TEST_F(PagesTest, TheBrowserWindowPlacesRestoresAndGoesOnEsc) {
    auto& browser = forms::FormRegistry::Get<frmInvestorBrowser>();
    browser.Show();
    EXPECT_EQ(browser.Caption(), "Investor Browser");
    // Sized for a page: three quarters of the workspace's room each way at the least, whole in
    // it, from the design's left edge (in twips, to the pixel) where that leaves it room.
    const QRect room = forms::FormRegistry::WorkspaceRoom();
    const QRect page = browser.subWindow()->geometry();
    EXPECT_TRUE(room.contains(page));
    EXPECT_GE(page.height(), room.height() * 3 / 4 - 1);
    EXPECT_GE(page.width(), room.width() * 3 / 4 - 1);
    EXPECT_NEAR(
        browser.Left(),
        std::min(2500, static_cast<int>(forms::Twips::fromPx(room.right() + 1 - page.width()))),
        15);
    const int top = browser.Top();
    browser.container()->showMinimized();
    browser.CallInvestorURL(QString());
    EXPECT_TRUE(navigated_.isEmpty());
    EXPECT_FALSE(browser.container()->isMinimized());
    browser.container()->showMinimized();
    browser.CallInvestorURL("https://bo.example.org/x");
    EXPECT_EQ(navigated_, QStringList{"https://bo.example.org/x"});
    EXPECT_FALSE(browser.container()->isMinimized());
    // A narrow window keeps a browser of no width.
    browser.widget()->resize(2, 50);
    EXPECT_EQ(browser.brwWebBrowser()->width(), 0);

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(browser.brwWebBrowser(), &esc);
    EXPECT_FALSE(forms::FormRegistry::Exists<frmInvestorBrowser>());
    EXPECT_TRUE(main_->isVisible());
    auto& fresh = forms::FormRegistry::Get<frmInvestorBrowser>();
    fresh.Show();
    EXPECT_NEAR(fresh.Top(), top, 15) << "placed again as at its first opening";
}

TEST_F(PagesTest, ADealerGetsTheFundBookWindowAndNoPage) {
    TakeLog();
    main_->Click("mniMFOrderBook");
    EXPECT_TRUE(navigated_.isEmpty());
    const forms::FormBase* book = forms::FormRegistry::FindByName(QStringLiteral("frmMFOrderBook"));
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(book->Visible());
}

TEST_F(PagesTest, CompanyDetailsOpensItsPageAndAnEmptyPageOnlyRestores) {
    auto& page = forms::FormRegistry::Get<frmCompanyDetailsWeb>();
    page.Show();
    EXPECT_EQ(page.Caption(), "Company Details");
    TakeLog();
    page.NavigateURL(QStringLiteral("M&&M.html"));
    const QString address = "https://bo.example.org:8443/company_details/M%26%26M.html";
    EXPECT_EQ(navigated_, QStringList{address});
    EXPECT_TRUE(TakeLog().contains(QStringLiteral("Company Details Web:  ") + address));
    page.container()->showMinimized();
    page.NavigateURL(QString());
    EXPECT_EQ(navigated_.size(), 1);
    EXPECT_TRUE(TakeLog().isEmpty());
    EXPECT_FALSE(page.container()->isMinimized());
}

}  // namespace
