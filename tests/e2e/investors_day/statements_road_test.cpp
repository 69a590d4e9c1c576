// The investor's statements: his Transaction Tracker page, asked of the session's web server for
// himself and shown inside its window, and his cash statement, whose Refresh keeps the
// keyboard.
#include <QAbstractButton>

#include <algorithm>

#include "InvestorsDay.h"
#include "web/BackOffice.h"

namespace {

using namespace investorsday;

TEST_F(InvestorsDay, HisTransactionTrackerPageShowsInsideWithHisOwnAccount) {
    QAction* item = road_.Main().Action(QStringLiteral("mniTransTracker"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(uitest::WaitFor([&] { return hands::Pick(item); }, kAnswerMs))
        << "the menu item cannot be picked";
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmInvestorBrowser"); }, kAnswerMs));
    EXPECT_EQ(Form("frmInvestorBrowser")->Caption(), QStringLiteral("Transaction Tracker"));
    // The address holds its blank before the session context, as the page is addressed.
    EXPECT_TRUE(web::CurrentPageURL().contains(QLatin1String("/ProfitNLoss.jsp?") +
                                               QLatin1String("KvoInvrequest=YES&sessioncontext= ")))
        << widgets::MaskSessionContext(web::CurrentPageURL()).toStdString();
    widgets::BrowserView* view = ViewOf("frmInvestorBrowser");
    const QString text = PageHolding(view, QStringLiteral("Profit and loss"));
    EXPECT_TRUE(text.contains(QLatin1String("Investor ") + QLatin1String(kInvestor)))
        << text.toStdString() << " / " << view->StatusText().toStdString();
    EXPECT_TRUE(view->ShowsPage());
    EXPECT_TRUE(view->ShownURL().contains(QLatin1String("sessioncontext=***")));
    const auto asked = road_.sim().web().Requests();
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](const auto& r) {
        return r.path == "/ProfitNLoss.jsp" && r.status == 200;
    })) << "pelksim's web server was not asked for the page";
    EXPECT_TRUE(road_.Main().Menu(QStringLiteral("mnuStatements"))->menuAction()->isEnabled());
}

// Refresh pressed: no other button has the keyboard while the statement
// comes, and Refresh has it again when it has come, so Enter asks again.
TEST_F(InvestorsDay, HisCashStatementsRefreshKeepsTheKeyboard) {
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniCashStatement"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmCashStatement"); }, kAnswerMs));
    auto* refresh = Control<QPushButton>("frmCashStatement", "cmdrefresh");
    ASSERT_TRUE(uitest::WaitFor([&] { return refresh->isEnabled(); }, kAnswerMs));
    const size_t asked = road_.sim().RequestCount("ACCVIEWQ");
    hands::Click(refresh);
    ASSERT_TRUE(road_.sim().WaitRequests("ACCVIEWQ", asked + 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    const QWidget* waiting = hands::Focused();
    EXPECT_TRUE(waiting == nullptr || waiting == refresh ||
                qobject_cast<const QAbstractButton*>(waiting) == nullptr)
        << "the keyboard went to " << waiting->objectName().toStdString();
    ASSERT_TRUE(uitest::WaitFor([&] { return refresh->isEnabled(); }, kAnswerMs));
    EXPECT_TRUE(uitest::WaitFor([&] { return hands::Focused() == refresh; }, kAnswerMs))
        << "the keyboard is on "
        << (hands::Focused() ? hands::Focused()->objectName().toStdString() : "nothing");
    hands::Key(Qt::Key_Return);
    EXPECT_TRUE(road_.sim().WaitRequests("ACCVIEWQ", asked + 2, kAnswerMs));
    ASSERT_TRUE(uitest::WaitFor([&] { return refresh->isEnabled(); }, kAnswerMs));
    EXPECT_TRUE(road_.Main().Menu(QStringLiteral("mnuStatements"))->menuAction()->isEnabled());
}

}  // namespace

namespace {

using namespace investorsday;

// His statements, each opened from its menu twice, and again in another investor's session after
// his: the investor box is locked, so Refresh takes the keyboard at every opening, wherever it was
// when the window was hidden; Enter asks the server and Escape hides the window.
TEST_F(InvestorsDay, HisStatementsTakeTheKeyboardAtEveryOpening) {
    // The net worth's Get asks the web server for his page, not the trading server.
    const struct {
        const char* item;
        const char* form;
        const char* button;
        const char* request;
    } windows[] = {
        {"mniMarginStatement", "frmMarginStatement", "cmdrefresh", "ACCVIEWQ"},
        {"mniCashStatement", "frmCashStatement", "cmdrefresh", "ACCVIEWQ"},
        {"mniStockStatement", "frmStockStatement", "cmdrefresh", "ACCVIEWQ"},
        {"mniCashTransfer", "frmCashTransfer", "cmdrefresh", "CASHQRYQ"},
        {"mniStockTransfer", "frmStockTransfer", "cmdRefresh", "STOCQRYQ"},
        {"mniInvNetWorth", "frmInvestorNetworth", "Command1", nullptr},
    };
    const auto openEach = [&](int opening) {
        for (const auto& w : windows) {
            SCOPED_TRACE(std::string(w.form) + " opening " + std::to_string(opening));
            ASSERT_TRUE(hands::Pick(road_.Main().Action(QLatin1String(w.item))));
            ASSERT_TRUE(uitest::WaitFor([&] { return Showing(w.form); }, kAnswerMs));
            forms::FormBase* window = Form(w.form);
            auto* refresh = Control<QPushButton>(w.form, w.button);
            EXPECT_TRUE(uitest::WaitFor(
                [&] {
                    const QWidget* focus = QApplication::focusWidget();
                    return focus != nullptr && window->widget()->isAncestorOf(focus);
                },
                kAnswerMs))
                << "the keyboard is on "
                << (hands::Focused() ? hands::Focused()->objectName().toStdString() : "nothing");
            EXPECT_EQ(hands::Focused(), refresh)
                << (hands::Focused() ? hands::Focused()->objectName().toStdString() : "nothing");
            if (w.request != nullptr) {
                const size_t asked = road_.sim().RequestCount(w.request);
                hands::Key(Qt::Key_Return);
                EXPECT_TRUE(road_.sim().WaitRequests(w.request, asked + 1, kAnswerMs))
                    << prompt_.messageTexts().join('|').toStdString();
                ASSERT_TRUE(uitest::WaitFor([&] { return refresh->isEnabled(); }, kAnswerMs));
            }
            hands::Key(Qt::Key_Escape);
            EXPECT_TRUE(uitest::WaitFor([&] { return !Showing(w.form); }, kAnswerMs));
            EXPECT_TRUE(
                road_.Main().Menu(QStringLiteral("mnuStatements"))->menuAction()->isEnabled());
        }
    };
    openEach(1);
    openEach(2);
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("INV0001")));
    ASSERT_NO_FATAL_FAILURE(AnswerAuthentication());
    openEach(3);
}

}  // namespace
