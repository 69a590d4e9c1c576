// The web pages inside their windows: the investor's fund and IPO pages from the menus, the
// dealer's investor search and net worth, the company details and the index chart, each loaded
// from pelksim into its window and read there. The session context is in the address a page
// loads and in the one "Open in Browser" hands on for pelksim's own pages; the address lines and
// the journal show it masked, and a page of another server gets it masked.
#include <QDirIterator>
#include <QUrl>

#include <memory>

#include "DealersDay.h"
#include "pelk/platform/process.h"
#include "pelk/sim/fund_orders.h"
#include "widgets/BrowserView.h"

namespace {

using namespace dealersday;

class WebPagesRoad : public DealersDay {
protected:
    void SetUp() override {
        DealersDay::SetUp();
        platform::SetOpenUrlHook([this](std::string_view url) {
            opened_ << QString::fromStdString(std::string(url));
            return true;
        });
    }
    void TearDown() override {
        platform::SetOpenUrlHook({});
        DealersDay::TearDown();
    }

    // The session context of the user's session at pelksim, as the addresses carry it.
    std::vector<QString> ContextsOf(const char* user) {
        std::vector<QString> forms;
        for (const auto& s : road_.sim().Sessions()) {
            if (s->user == user) {
                const QString raw = QString::fromStdString(s->context);
                // The workstation drops the store's last character; the rest is what counts.
                const QString part = raw.left(raw.size() - 1);
                forms.push_back(part);
                forms.push_back(QString::fromLatin1(QUrl::toPercentEncoding(part)));
            }
        }
        return forms;
    }
    // Neither the journal nor any address line shows the context.
    void ExpectContextNowhereShown(const std::vector<QString>& context) {
        ASSERT_FALSE(context.empty());
        QDirIterator logs(QString::fromStdString((road_.root() / "Corvane").string()), QDir::Files,
                          QDirIterator::Subdirectories);
        int journals = 0;
        while (logs.hasNext()) {
            const QString path = logs.next();
            if (!path.contains(QLatin1String("/Logs/"))) {
                continue;
            }
            ++journals;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QString text = QString::fromLatin1(file.readAll());
            for (const QString& c : context) {
                EXPECT_FALSE(text.contains(c)) << path.toStdString() << " shows the context";
            }
        }
        EXPECT_GT(journals, 0);
        for (forms::FormBase* f : forms::FormRegistry::LoadedForms()) {
            for (const auto* view : f->widget()->findChildren<widgets::BrowserView*>()) {
                for (const QString& c : context) {
                    EXPECT_FALSE(view->ShownURL().contains(c)) << f->name().toStdString();
                }
            }
        }
    }

    QStringList opened_;
};

TEST_F(WebPagesRoad, TheInvestorsFundAndIpoPagesShowInsideWithHisOwnData) {
    LogOffAndOn(QStringLiteral("INV0002"));
    const auto funds = pelk::sim::FundOrdersOf(road_.sim());
    ASSERT_NE(funds, nullptr);
    const std::vector<pelk::sim::FolioHolding> folios = funds->FoliosOf("INV0002");
    ASSERT_FALSE(folios.empty());
    struct Case {
        const char* item;
        const char* caption;
        QString shows;
    };
    for (const Case& c :
         {Case{"mniMFOrderBook", "Mutual Funds", QStringLiteral("Fund orders")},
          Case{"mniHoldingBook", "Mutual Funds", QString::fromStdString(folios.front().folio)},
          Case{"mniIPOWatch", "IPO View", QStringLiteral("IPO applications")}}) {
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QString::fromLatin1(c.item)))) << c.item;
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmInvestorBrowser"); }, kAnswerMs));
        EXPECT_EQ(Form("frmInvestorBrowser")->Caption(), QLatin1String(c.caption));
        widgets::BrowserView* view = ViewOf("frmInvestorBrowser");
        const QString text = PageHolding(view, c.shows);
        EXPECT_TRUE(text.contains(QLatin1String("Investor INV0002")))
            << c.item << ": " << text.toStdString();
        EXPECT_TRUE(view->ShowsPage()) << c.item;
        // The progress line goes once the page has loaded whole, which can come after its text.
        EXPECT_TRUE(uitest::WaitFor([&] { return view->StatusText().isEmpty(); }, kAnswerMs))
            << view->StatusText().toStdString();
        EXPECT_TRUE(view->ShownURL().contains(QLatin1String("sessioncontext=***"))) << c.item;
    }
    // "Open in Browser" hands pelksim's own page on whole: the user's browser needs its context.
    widgets::BrowserView* view = ViewOf("frmInvestorBrowser");
    hands::Click(view->openButton());
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_EQ(opened_.front(), view->LocationURL());
    const std::vector<QString> context = ContextsOf("INV0002");
    ASSERT_FALSE(context.empty());
    EXPECT_TRUE(opened_.front().contains(context.back()));
    ExpectContextNowhereShown(context);
}

TEST_F(WebPagesRoad, TheDealersInvestorSearchAndNetWorthShowTheirPages) {
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniInvestorSearch"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmInvestorBrowser"); }, kAnswerMs));
    EXPECT_EQ(Form("frmInvestorBrowser")->Caption(), QLatin1String("Investor Search"));
    EXPECT_TRUE(PageHolding(ViewOf("frmInvestorBrowser"), QStringLiteral("INV0002"))
                    .contains(QLatin1String("Investor search")));

    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniInvNetWorth"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmInvestorNetworth"); }, kAnswerMs));
    hands::TypeInto(Control("frmInvestorNetworth", "edtInvestorID"), QStringLiteral("INV0002"));
    hands::Click(Control("frmInvestorNetworth", "Command1"));
    const QString worth =
        PageHolding(ViewOf("frmInvestorNetworth"), QStringLiteral("Investor INV0002"));
    EXPECT_TRUE(worth.contains(QLatin1String("Cash and margins"))) << worth.toStdString();
    EXPECT_TRUE(worth.contains(QLatin1String("Holdings"))) << worth.toStdString();
    ExpectContextNowhereShown(ContextsOf("DEALER01"));
}

// A workspace keeps its page by the caption: back in that workspace, the page opens again.
TEST_F(WebPagesRoad, BackInItsWorkspaceThePageOpensAgain) {
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniInvestorSearch"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmInvestorBrowser"); }, kAnswerMs));
    hands::Key(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmInvestorBrowser"); }, kAnswerMs));
    ViewOf("frmInvestorBrowser")->Navigate(QStringLiteral("about:blank"));
    hands::Key(Qt::Key_G, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmInvestorBrowser"); }, kAnswerMs));
    EXPECT_EQ(Form("frmInvestorBrowser")->Caption(), QLatin1String("Investor Search"));
    EXPECT_TRUE(PageHolding(ViewOf("frmInvestorBrowser"), QStringLiteral("INV0002"))
                    .contains(QLatin1String("Investor search")));
}

TEST_F(WebPagesRoad, CompanyDetailsAndTheIndexChartShowTheirPagesAndOtherSitesStayOut) {
    AwayFromTheWatch();
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mnuCompanyDetails"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmCompanyDetailsWeb"); }, kAnswerMs));
    const auto equity = std::find_if(
        Universe().instruments.begin(), Universe().instruments.end(),
        [](const pelk::gen::Instrument& i) { return i.segment == pelk::gen::Segment::NseEquity; });
    ASSERT_NE(equity, Universe().instruments.end());
    EXPECT_TRUE(PageHolding(ViewOf("frmCompanyDetailsWeb"), QStringLiteral("Company details"))
                    .contains(QString::fromStdString(equity->symbol)));

    // The menu item draws the chart: no Go needed.
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniIndexGraph"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmGraph"); }, kAnswerMs));
    widgets::BrowserView* chart = ViewOf("frmGraph");
    const QString index = Control<forms::VbComboBox>("frmGraph", "cmbIndex")->Text().trimmed();
    const QString page = PageHolding(chart, QStringLiteral("chartType"));
    EXPECT_TRUE(page.contains(index)) << page.toStdString();
    // The page is told the market chosen, NSE here, whose index it charts.
    const QString exchange = Control<forms::VbComboBox>("frmGraph", "cmbExch")->Text().trimmed();
    EXPECT_EQ(exchange, QStringLiteral("NSE"));
    EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("exchange\\s+NSE\\s"))))
        << page.toStdString();
    // The page is what the user sees of the chart: it fills the window's chart part.
    EXPECT_FALSE(Control("frmGraph", "StockChartX1")->isVisible());
    EXPECT_GT(chart->height(), Form("frmGraph")->widget()->height() / 2);

    // The fund news page is the broker's other site: it shows as a note, and its button hands
    // it on with nothing of the session.
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniNAV"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMFView"); }, kAnswerMs));
    widgets::BrowserView* news = ViewOf("frmMFView", "wbMFAdds");
    ASSERT_TRUE(uitest::WaitFor([&] { return !news->LocationURL().isEmpty(); }, kAnswerMs));
    EXPECT_FALSE(news->ShowsPage());
    news->OpenExternally();
    EXPECT_EQ(opened_, QStringList{news->LocationURL()});
    ExpectContextNowhereShown(ContextsOf("DEALER01"));
}

}  // namespace
