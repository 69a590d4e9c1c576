// What the demo day holds, as a dealer meets it: the day's news at the log-on are a broker's
// texts and news for the broker reach him; two investors are two names; the market and back
// office pages of the menus each show their own content.
#include <QLabel>

#include "DealersDay.h"
#include "shell/messagecentre/frmMessageWindow.h"

namespace dealersday {
namespace {

// Every text the message centre holds: its logs and its news grid.
QString MessageCentreText() {
    auto* messages = dynamic_cast<frmMessageWindow*>(Form("frmMessageWindow"));
    if (messages == nullptr) {
        return {};
    }
    QString all;
    for (const auto* log : messages->widget()->findChildren<QPlainTextEdit*>()) {
        all += log->toPlainText() + u'\n';
    }
    return all + messages->grdnews()->exportText();
}

TEST_F(DealersDay, TheDaysNewsAreABrokersTextsAndNewsForTheBrokerReachesHim) {
    EXPECT_TRUE(uitest::WaitFor(
        [] { return MessageCentreText().contains(QLatin1String("Market opens at 09:15 today.")); },
        kAnswerMs))
        << MessageCentreText().left(2000).toStdString();
    EXPECT_FALSE(MessageCentreText().contains(QStringLiteral("NNNNNNNNNN"))) << "a filler";

    // News for the participant the log-on gave him.
    EXPECT_EQ(road_.sim().Command("inject news PELKBRK01 1 Research note on the banks today"),
              "ok");
    EXPECT_TRUE(uitest::WaitFor(
        [] { return MessageCentreText().contains(QLatin1String("Research note on the banks")); },
        kAnswerMs));
}

TEST_F(DealersDay, TwoInvestorsAreTwoNames) {
    const auto nameOf = [](const char* investor) {
        auto* box = Control("frmQOrderEntry", "edtInvestorid");
        auto* name = Control<QLabel>("frmQOrderEntry", "lbltxtInvName");
        if (box == nullptr || name == nullptr) {
            return QString();
        }
        hands::TypeInto(box, QLatin1String(investor));
        hands::KeyTo(box, Qt::Key_Tab);
        uitest::WaitFor([&] { return !name->text().trimmed().isEmpty(); }, kAnswerMs);
        return name->text().trimmed();
    };
    const QString currency = nameOf("INV0011");
    const QString commodity = nameOf("INV0013");
    EXPECT_FALSE(currency.isEmpty());
    EXPECT_FALSE(commodity.isEmpty());
    EXPECT_NE(currency, commodity);
}

TEST_F(DealersDay, TheMarketAndBackOfficePagesShowTheirOwnContent) {
    struct Case {
        const char* item;
        const char* shows;
    };
    for (const Case& c :
         {Case{"mniGroup", "Stock grouping"}, Case{"mniIndMargin", "Indicative margin"},
          Case{"mniReports", "Profit and loss"}}) {
        SCOPED_TRACE(c.item);
        QAction* action = road_.Main().Action(QLatin1String(c.item));
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(uitest::WaitFor([&] { return hands::Pick(action); }, kAnswerMs));
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmInvestorBrowser"); }, kAnswerMs));
        const QString text = PageHolding(ViewOf("frmInvestorBrowser"), QLatin1String(c.shows));
        EXPECT_FALSE(text.isEmpty()) << c.item;
        EXPECT_FALSE(text.contains(QLatin1String("Investors of the dealer"))) << c.item;
        EXPECT_FALSE(text.contains(QLatin1String("Not Found"))) << c.item;
    }
}

}  // namespace
}  // namespace dealersday
