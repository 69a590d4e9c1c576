// The fund and IPO investor acts on his own pages: Investing > Mutual Funds > Transact opens the
// back office's fund page in his browser window, where he buys and then redeems; his IPO watch
// page takes his application. Each form is filled in the page the window shows and sent by that
// page; pelksim's fund and IPO books, which the dealer's windows read, hold what he did, and each
// answer page says what happened.
#include <QDir>
#include <QFile>
#include <QWebEngineView>

#include "InvestorsDay.h"
#include "pelk/gen/masters.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/fund_orders.h"
#include "pelk/sim/fund_schemes.h"
#include "widgets/BrowserView.h"

namespace {

using namespace investorsday;

// Whether one of the session's journals holds the text.
bool JournalsHold(const uitest::WorkstationRoad& road, const QString& text) {
    const QDir logs(QString::fromStdString((road.root() / "Corvane" / "Pelk" / "Logs").string()));
    for (const QString& name : logs.entryList(QDir::Files)) {
        QFile file(logs.filePath(name));
        if (file.open(QIODevice::ReadOnly) && QString::fromLatin1(file.readAll()).contains(text)) {
            return true;
        }
    }
    return false;
}

widgets::BrowserView* View() {
    return Control<widgets::BrowserView>("frmInvestorBrowser", "brwWebBrowser");
}

class FundPagesRoad : public InvestorsDay {
protected:
    // The page a menu item opens in the browser window, once it shows `what`.
    void Open(const char* item, const QString& what) {
        ASSERT_TRUE(uitest::WaitFor(
            [&] { return hands::Pick(road_.Main().Action(QString::fromLatin1(item))); }, kAnswerMs))
            << item;
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmInvestorBrowser"); }, kAnswerMs));
        ASSERT_FALSE(PageHolding(ViewOf("frmInvestorBrowser"), what).isEmpty())
            << item << " shows no " << what.toStdString();
    }
    // Fills the named form's fields in the page shown and sends it, as its button does; then
    // waits for the answer page to say `says`.
    QString Send(const char* form, const std::vector<std::pair<const char*, QString>>& fields,
                 const QString& says) {
        auto* page = View()->findChild<QWebEngineView*>(QStringLiteral("webPage"));
        if (page == nullptr) {
            return {};
        }
        QString script = QStringLiteral("(function(){var f=document.forms['%1'];").arg(form);
        for (const auto& [name, value] : fields) {
            script += QStringLiteral("f.elements['%1'].value='%2';").arg(name, value);
        }
        script += QStringLiteral("f.requestSubmit();})();");
        page->page()->runJavaScript(script);
        return PageHolding(ViewOf("frmInvestorBrowser"), says);
    }
};

TEST_F(FundPagesRoad, HeBuysRedeemsAndAppliesThroughHisPages) {
    const auto funds = pelk::sim::FundOrdersOf(road_.sim());
    ASSERT_NE(funds, nullptr);
    const auto schemes =
        pelk::gen::BuildFundSchemes(pelk::sim::FundOptions(road_.sim().options().seed));
    ASSERT_FALSE(schemes.empty());
    const pelk::gen::FundScheme& scheme = schemes.front();

    // The purchase form changed to name the dealer's number as its sender: refused, nothing
    // placed.
    ASSERT_NO_FATAL_FAILURE(
        Open("mniMFInvOrderEntry", QStringLiteral("Systematic investment plan")));
    const QString minimum = QString::number(scheme.minPurchase1e4 / 10000);
    const QString refused = Send("purchase",
                                 {{"scheme", QString::fromStdString(scheme.code)},
                                  {"amount", minimum},
                                  {"sendersubid", QStringLiteral("U0000001")}},
                                 QStringLiteral("A form acts only for the user of its session"));
    EXPECT_FALSE(refused.isEmpty())
        << PageHolding(ViewOf("frmInvestorBrowser"), QString()).toStdString();
    EXPECT_TRUE(funds->FundOrdersOf(kInvestor).empty());

    // A purchase of the first scheme the page offers, at its minimum.
    ASSERT_NO_FATAL_FAILURE(
        Open("mniMFInvOrderEntry", QStringLiteral("Systematic investment plan")));
    const QString bought =
        Send("purchase", {{"scheme", QString::fromStdString(scheme.code)}, {"amount", minimum}},
             QStringLiteral("Order placed"));
    ASSERT_FALSE(bought.isEmpty())
        << PageHolding(ViewOf("frmInvestorBrowser"), QString()).toStdString();
    std::vector<pelk::sim::FundOrderRecord> orders = funds->FundOrdersOf(kInvestor);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].scheme, scheme.code);
    EXPECT_EQ(orders[0].amount1e4, scheme.minPurchase1e4);
    EXPECT_TRUE(bought.contains(QString::fromStdString(orders[0].orderId))) << bought.toStdString();
    // Sent as his own, under his own number.
    EXPECT_EQ(
        pelk::sim::ReadText(road_.sim().LastRequest("MFORDQ"), pelk::sim::hdr::kSenderSubId, 12),
        "U0000007");

    // A redemption of one unit of his first folio.
    const std::vector<pelk::sim::FolioHolding> folios = funds->FoliosOf(kInvestor);
    ASSERT_FALSE(folios.empty());
    ASSERT_NO_FATAL_FAILURE(Open("mniMFInvOrderEntry", QStringLiteral("Redemption")));
    const QString redeemed =
        Send("redeem", {{"folio", QString::fromStdString(folios[0].folio)}, {"units", "1"}},
             QStringLiteral("Order placed"));
    ASSERT_FALSE(redeemed.isEmpty());
    EXPECT_EQ(funds->FolioUnits(folios[0].folio), folios[0].units1e4 - 10000);
    orders = funds->FundOrdersOf(kInvestor);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[1].side, 3) << "a redemption";

    // His fund order book tells the two apart and says where each stands, as his dealer's does.
    ASSERT_NO_FATAL_FAILURE(Open("mniMFOrderBook", QStringLiteral("Fund orders")));
    const QString book = PageHolding(ViewOf("frmInvestorBrowser"), QStringLiteral("Redeem"));
    EXPECT_TRUE(book.contains(QStringLiteral("Kind")) && book.contains(QStringLiteral("Status")))
        << book.toStdString();
    for (const pelk::sim::FundOrderRecord& o : funds->FundOrdersOf(kInvestor)) {
        const qsizetype at = book.indexOf(QString::fromStdString(o.orderId));
        ASSERT_GE(at, 0) << book.toStdString();
        const QString line = book.mid(at).section(QLatin1Char('\n'), 0, 0);
        EXPECT_TRUE(
            line.contains(o.side == 3 ? QStringLiteral("Redeem") : QStringLiteral("Purchase")))
            << line.toStdString();
    }

    // An application for an issue open today, one bid of a lot at the floor.
    const pelk::gen::Instrument* open = nullptr;
    for (const pelk::gen::Instrument& i : Universe().instruments) {
        if (open == nullptr && i.segment == pelk::gen::Segment::Ipo &&
            i.ipoBidStart <= road_.sim().Date() && i.ipoBidEnd >= road_.sim().Date()) {
            open = &i;
        }
    }
    ASSERT_NE(open, nullptr);
    ASSERT_NO_FATAL_FAILURE(Open("mniIPOWatch", QStringLiteral("Apply for")));
    const QString applied = Send(("apply" + std::to_string(open->token)).c_str(),
                                 {{"quantity1", QString::number(open->lotSize)},
                                  {"price1", QString::number(pelk::gen::IpoFloorRupees(*open))}},
                                 QStringLiteral("Application placed"));
    ASSERT_FALSE(applied.isEmpty());
    const auto applications = funds->ApplicationsOf(kInvestor);
    ASSERT_EQ(applications.size(), 1u);
    EXPECT_EQ(applications[0].issue, std::to_string(open->token));
    ASSERT_EQ(applications[0].bids.size(), 1u);
    EXPECT_EQ(applications[0].bids[0].first, open->lotSize);

    // The exchange's confirmation reaches his session, which holds no issue list (an investor's
    // log-on reads none): it is traced and writes no line, none naming the issue by its number.
    const QString traced = QStringLiteral("Inst no ") + QString::number(open->token);
    EXPECT_TRUE(uitest::WaitFor([&] { return JournalsHold(road_, traced); }, kAnswerMs))
        << "the confirmation did not reach his session";
    uitest::ProcessEventsFor(300);
    EXPECT_FALSE(AllTold().contains(QStringLiteral("IPO Subscription for")))
        << AllTold().right(600).toStdString();
}

}  // namespace
