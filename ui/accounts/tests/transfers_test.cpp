// The cash and stock transfer windows offscreen: amounts as they travel, the key filter of the
// amount boxes, the balance and holding queries, the checks before a transfer and the records
// the transfer component receives, screenshots filled as a dealer sees them, and the cash
// transfer whole on a narrow screen.
#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>

#include <cstddef>

#include "AccountsFixture.h"
#include "accounts/frmCashStatement.h"
#include "accounts/frmCashTransfer.h"
#include "accounts/frmStockTransfer.h"
#include "books/InvestorIdBox.h"
#include "pelk/records/accounts.h"
#include "testsupport/NarrowWorkspace.h"

namespace {

using namespace accounts_test;

// Queues one cash answer and delivers it. The texts start at offset 0 of the record, where the two
// helpers below give the offset of their first text. Amounts in an answer are plain units:
// "150000" shows as 150,000.00, while amounts in a request are in ten-thousandths.
void Balances(std::vector<const char*> amounts) {
    notification::CashBalanceItem item;
    item.firstText = 0;
    for (const char* a : amounts) {
        item.texts.push_back(QString::fromLatin1(a));
    }
    notification::Road().UICASHQRYP.push(std::move(item));
    // The tests read the grids and lists straight after this call, without running the event loop,
    // so the answer has to reach the window before it returns.
    notification::DispatchNotify(0, 0);
}

// Delivers one holding, deriving the parts that are not free from the totals. PLKSTEEL with 500,
// 450, 200, 200 gives 500 - 450 = 50 for demat and 200 - 200 = 0 for collateral.
void HoldingRow(const char* symbol, int32_t balance, int32_t dAvail, int32_t coBal,
                int32_t cAvail) {
    notification::StockHoldingItem item;
    // The numbers go in by position, so their order must stay that of the record's fields.
    item.raw = {balance, 0, 0,      dAvail,         balance - dAvail, coBal,
                0,       0, cAvail, coBal - cAvail, nullptr};
    // The symbol's slot in the raw record stays null. The string travels in texts, and this offset
    // says which field it belongs to.
    item.firstText = offsetof(rec::StockHoldingRec, Symbol);
    item.texts = {QString::fromLatin1(symbol)};
    notification::Road().UISKTINFOP.push(std::move(item));
    notification::DispatchNotify(0, 0);
}

// Delivers one depository account as three texts in a row from DepositoryId on. The third is the
// same for each account, so the tests tell accounts apart by the first two alone.
void Account(const char* dp, const char* account) {
    notification::DepositoryItem item;
    item.firstText = offsetof(rec::DepositoryAccountRec, DepositoryId);
    item.texts = {QString::fromLatin1(dp), QString::fromLatin1(account), QStringLiteral("BEN1")};
    notification::Road().UIDPACCP.push(std::move(item));
    notification::DispatchNotify(0, 0);
}

using Transfers = AccountsTest;

// A typed amount is multiplied by 10,000 and sent as text. 0.00015 gives 1.5, so digits beyond the
// fourth decimal are kept and not rounded away, and 9999999 gives 99999990000, which a 32-bit
// integer could not hold. An empty box counts as 0.
TEST_F(Transfers, AmountsTravelInTenThousandthsAndTheBoxesTakeOnlyAmounts) {
    const std::pair<const char*, const char*> amounts[] = {
        {"12.5", "125000"},         {"0.00015", "1.5"}, {"", "0"},
        {"9999999", "99999990000"}, {"0.1", "1000"},    {"25000.75", "250007500"},
    };
    for (const auto& [typed, sent] : amounts) {
        EXPECT_EQ(accounts::TransferAmountText(QString::fromLatin1(typed)),
                  QString::fromLatin1(sent))
            << typed;
    }
    // One key press: the text already in the box, the key, whether it is accepted, and the
    // character it has turned into after the check.
    struct Key {
        const char* text;
        char typed;
        bool taken;
        char becomes;
    };
    // A seventh digit is still taken and an eighth is not. A comma is accepted as a decimal point,
    // but a second point is refused, as are letters and the minus sign.
    const Key keys[] = {
        {"999999", '9', true, '9'}, {"9999999", '0', false, '0'}, {"12", ',', true, '.'},
        {"1.5", '.', false, '.'},   {"", 'a', false, 'a'},        {"", '-', false, '-'},
    };
    for (const Key& k : keys) {
        // This must be a variable, because the filter may rewrite the character it is given: ','
        // comes back as '.'. A refused key must come back unchanged.
        QChar c = QLatin1Char(k.typed);
        EXPECT_EQ(accounts::AmountKeyTaken(QString::fromLatin1(k.text), c), k.taken)
            << k.text << " + " << k.typed;
        EXPECT_EQ(c, QLatin1Char(k.becomes));
    }
}

// Every refusal and question of this test is collected and compared in order at the end, so a step
// added in between also needs its line in that list.
TEST_F(Transfers, CashBalancesThenAWithdrawalAndAGroupTransfer) {
    auto& statement = forms::FormRegistry::Get<frmCashStatement>();
    statement.ensureLoaded();
    statement.OpenFromMenu();
    statement.cmbGroup()->setListIndex(1);
    statement.cmbInvestorID()->setText(QStringLiteral("INV1001"));
    // The free-cash caption of the statement opens the transfer on the same investor and group.
    auto& w = forms::FormRegistry::Get<frmCashTransfer>();
    w.ensureLoaded();
    // The method is called by name through Qt's meta-object system, so a wrong name or argument
    // type fails at run time and not at compile time. The blank after the investor id is
    // deliberate: it must reappear in the request and in the caption.
    QMetaObject::invokeMethod(&w, "OpenFor", Q_ARG(QString, QStringLiteral("INV1001 ")),
                              Q_ARG(int, 1));
    std::vector<Sent> sent = Taken("UICASHQRYQ");
    ASSERT_EQ(sent.size(), 1U);
    // The group travels as its list index plus one: index 1 is sent as 2.
    EXPECT_EQ(sent[0].ints, std::vector<int32_t>{2});
    EXPECT_EQ(sent[0].texts, QStringList{QStringLiteral("INV1001 ")});  // as typed
    EXPECT_TRUE(w.SSTab1()->isTabVisible(1));
    EXPECT_EQ(w.cmbGroupTo()->ListCount(), 2);

    Balances({"150000", "25000.5", "-10000", "0", "-4500", "160500.5"});
    grid::FlexGrid& g = *w.grdTransfer();
    // The first balance stands in row 1, so the third amount is in row 3 and the sixth in row 6.
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("150,000.00"));
    EXPECT_EQ(g.TextMatrix(3, 1), QStringLiteral("-10,000.00"));
    EXPECT_EQ(g.TextMatrix(6, 1), QStringLiteral("160,500.50"));
    EXPECT_EQ(w.Caption(), QStringLiteral("Cash Transfer for (INV1001 ) - DERIV"));
    EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("cmdrefresh"))->isEnabled());
    Shot(w, "frmCashTransfer.png");

    // Withdrawal: an empty amount is refused; Yes sends it, No sends nothing.
    w.cmdSubmit_Click();
    w.edtAmount()->setText(QStringLiteral("12.5"));
    // The answer is set before the click, since the question is asked and answered inside the
    // click handler. The empty amount above needs none, as it is refused before the question.
    prompt_.answerMessage(prompt::vbNo);
    w.cmdSubmit_Click();
    w.edtAmount()->setText(QStringLiteral("25000.75"));
    prompt_.answerMessage(prompt::vbYes);
    w.cmdSubmit_Click();
    sent = Taken("UICASHTREQ");
    // Only the amount answered with Yes may be here. On failure the prompts shown so far are
    // printed, which tells at which check the submit stopped.
    ASSERT_EQ(sent.size(), 1U) << prompt_.messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sent[0].ints, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(sent[0].texts, (QStringList{QStringLiteral("INV1001 "), QStringLiteral("INR"),
                                          QStringLiteral("250007500")}));
    EXPECT_TRUE(w.edtAmount()->text().isEmpty());

    // Group transfer: the same group and a zero amount are refused; then 5000 to EQUITY.
    w.cmbGroupTo()->setListIndex(1);
    // The amount is valid, so the refusal can only come from the target: index 1 is the group the
    // window was opened on.
    w.edtAmt()->setText(QStringLiteral("5000"));
    w.CmdGrpTrn_Click();
    // Now the target is a different group, which leaves the zero amount as the reason for the
    // refusal.
    w.cmbGroupTo()->setListIndex(0);
    w.edtAmt()->setText(QStringLiteral("0"));
    w.CmdGrpTrn_Click();
    w.edtAmt()->setText(QStringLiteral("5000"));
    prompt_.answerMessage(prompt::vbYes);
    w.CmdGrpTrn_Click();
    sent = Taken("UIMRGTFRRQ");
    ASSERT_EQ(sent.size(), 1U);
    // From group 2 to group 1, again index plus one, with 5000 sent as 5000 x 10,000 = 50000000.
    EXPECT_EQ(sent[0].ints, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(sent[0].texts, (QStringList{QStringLiteral("INV1001 "), QStringLiteral("50000000")}));

    // No free cash: nothing leaves on either tab.
    Balances({"0", "0", "0", "0", "0", "0"});
    w.edtAmount()->setText(QStringLiteral("10"));
    w.cmdSubmit_Click();
    // Taken returns all requests of that name since the test began, so the count staying at 1
    // means that the last click sent nothing.
    EXPECT_EQ(Taken("UICASHTREQ").size(), 1U);
    EXPECT_EQ(prompt_.messageTexts(),
              (QStringList{QStringLiteral("Enter Amount "),
                           QStringLiteral("Are you sure you want to Transfer"),
                           QStringLiteral("Are you sure you want to Transfer"),
                           QStringLiteral("Transfer not allowed with same Margin Group"),
                           QStringLiteral("Zero Amount Cannot be transfered"),
                           QStringLiteral("Are you sure you want to Transfer"),
                           QStringLiteral("Cash not available to Transfer")}));
}

// On a narrow screen, framed in the workspace: idle the top band shows whole down to the
// investor's name; the balances open the grid with every row and the tabs with their Submit
// under it, inside the window; Refresh folds it back to the band.
TEST_F(Transfers, OnANarrowScreenTheTopBandAndTheBalancesShowWhole) {
    // Comes before the window opens, so that the window is framed in the narrow workspace, and
    // lives to the end of the test.
    const uitest::NarrowWorkspace workspace;
    auto& w = forms::FormRegistry::Get<frmCashTransfer>();
    w.OpenFromMenu();
    // Lets the pending layout and show events run first; sizes read before that could be those of
    // an unfinished layout.
    QApplication::processEvents();
    ASSERT_NE(w.subWindow(), nullptr);
    const QWidget& form = *w.widget();
    // The same six controls are checked idle, answered and folded, since the band must stay whole
    // in each state.
    const auto band = {"lblInvestorID", "cmbInvestorID", "lblGroup",
                       "cmbGroup",      "cmdrefresh",    "lblInvestName"};
    ExpectWhole(form, band, "idle");
    w.container()->grab().save(QDir::current().absoluteFilePath("frmCashTransfer_idle.png"));

    w.cmbInvestorID()->setText(QStringLiteral("INV1001"));
    w.cmdrefresh_Click();
    Balances({"150000", "25000.5", "-10000", "0", "-4500", "160500.5"});
    QApplication::processEvents();
    ExpectWhole(form, band, "answered");
    EXPECT_TRUE(InsideClient(form, *w.grdTransfer()));
    EXPECT_TRUE(RowsWhole(*w.grdTransfer()));
    ExpectWhole(form, {"SSTab1", "lblAmount", "edtAmount", "cmdSubmit"}, "withdrawal");
    w.container()->grab().save(QDir::current().absoluteFilePath("frmCashTransfer_answered.png"));
    // A tab's page is shown only while it is the current one, so the controls of each tab are
    // checked after switching to it.
    w.SSTab1()->setCurrentIndex(1);
    QApplication::processEvents();
    ExpectWhole(form, {"Label1", "cmbGroupTo", "Label2", "edtAmt", "CmdGrpTrn"}, "group transfer");

    w.cmdrefresh_Click();
    // The query ends without a balance having arrived, so the window has no reason to unfold
    // again.
    notification::QueryEnd(notification::kCashTransfer);
    QApplication::processEvents();
    ExpectWhole(form, band, "folded");
    // Folded away means placed at or below the lower edge of the form.
    EXPECT_GE(w.grdTransfer()->y(), form.height());
}

TEST_F(Transfers, HoldingsByAccountAndTheChecksBeforeAStockTransfer) {
    auto& w = forms::FormRegistry::Get<frmStockTransfer>();
    w.ensureLoaded();
    w.OpenFromMenu();
    w.cmbInvestorID()->setText(QStringLiteral("INV1001"));
    w.cmdRefresh_Click();
    std::vector<Sent> sent = Taken("STOCQRYUIQ");
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].ints, std::vector<int32_t>{1});
    EXPECT_EQ(sent[0].texts, (QStringList{QStringLiteral(" "), QStringLiteral("INV1001")}));

    // The free quantities, 450 in demat and 200 in collateral, differ from each other and the
    // first from the balance of 500, so the checks below show which figure was taken.
    HoldingRow("PLKSTEEL", 500, 450, 200, 200);
    HoldingRow("NOVAPOWER", 1200, 1000, 0, 0);
    // The first two accounts share a DP ID, so three answers give two DP IDs but three accounts.
    Account("IN300214", "10293847");
    Account("IN300214", "10293848");
    Account("12081600", "00045120");
    EXPECT_EQ(w.grdTransfer()->table().recordCount(), 2);
    EXPECT_EQ(w.cmbSymbol()->ListCount(), 2);
    EXPECT_EQ(w.edtDpid()->ListCount(), 2);  // each DP ID once
    EXPECT_EQ(w.edtDpAccount()->ListCount(), 3);
    EXPECT_EQ(w.Caption(), QStringLiteral("Stock Transfer for (INV1001) - EQUITY"));

    struct Kind {
        const char *from, *to;
        int32_t kind;
    };
    // The kind depends on both ends: a move to another account is 2 from collateral and 3 from
    // demat. The same place at both ends is no transfer and gives -1.
    const Kind kinds[] = {{"Demat", "Collateral", 1},
                          {"Collateral", "Demat", 0},
                          {"Collateral", "Other DP Account", 2},
                          {"Demat", "Other DP Account", 3},
                          {"Demat", "Demat", -1}};
    for (const Kind& k : kinds) {
        EXPECT_EQ(
            accounts::StockTransferKind(QString::fromLatin1(k.from), QString::fromLatin1(k.to)),
            k.kind);
    }

    // The focused holding gives the symbol and its demat free stock; collateral when From is.
    uitest::ProcessEventsFor(20);
    w.grdTransfer()->setFocusedRow(0);
    w.TakeFocusedRow();
    EXPECT_EQ(w.cmbSymbol()->Text(), QStringLiteral("PLKSTEEL"));
    EXPECT_EQ(w.edtQty()->text(), QStringLiteral("450"));
    // With From on collateral, To changes to Demat. The row is then taken again, and the quantity
    // becomes the free collateral.
    w.cmbFrom()->setListIndex(1);
    w.cmbFrom_Click();
    EXPECT_EQ(w.cmbTo()->Text(), QStringLiteral("Demat"));
    w.TakeFocusedRow();
    EXPECT_EQ(w.edtQty()->text(), QStringLiteral("200"));
    Shot(w, "frmStockTransfer.png");

    // To another account without a DP ID is refused; with one, Yes sends kind 2.
    w.cmbTo()->setListIndex(1);
    w.cmbTo_Click();
    EXPECT_TRUE(w.edtDpid()->isEnabled());
    // Index -1 leaves no DP ID chosen. No answer is prepared, because the refusal comes before the
    // question.
    w.edtDpid()->setListIndex(-1);
    w.cmdSubmit_Click();
    w.edtDpid()->setListIndex(0);
    w.edtDpAccount()->setListIndex(1);
    prompt_.answerMessage(prompt::vbYes);
    w.cmdSubmit_Click();
    sent = Taken("UISTOCKTRQ");
    ASSERT_EQ(sent.size(), 1U);
    // Kind 2 is collateral to another account, and 200 is the quantity taken from the focused row.
    EXPECT_EQ(sent[0].ints, (std::vector<int32_t>{2, 200, 1}));
    EXPECT_EQ(sent[0].texts, (QStringList{QStringLiteral("INV1001"), QStringLiteral("IN300214"),
                                          QStringLiteral("10293848"), QStringLiteral("PLKSTEEL"),
                                          QStringLiteral("INR")}));
    // A demat-collateral move sends blanks for the account; an empty quantity is refused.
    w.cmbFrom()->setListIndex(0);
    w.cmbFrom_Click();
    // The refusal is for an empty box: the text 0 further down gets as far as the question and
    // travels as quantity 0.
    w.edtQty()->clear();
    w.cmdSubmit_Click();
    w.edtQty()->setText(QStringLiteral("0"));
    prompt_.answerMessage(prompt::vbYes);
    w.cmdSubmit_Click();
    sent = Taken("UISTOCKTRQ");
    // The first request is still in the list, so the new one is at index 1.
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[1].ints, (std::vector<int32_t>{1, 0, 1}));
    EXPECT_EQ(sent[1].texts[1], QStringLiteral(" "));
    EXPECT_EQ(prompt_.messageTexts(),
              (QStringList{QStringLiteral("Choose a valid DP ID"),
                           QStringLiteral("Are you sure you want to Transfer"),
                           QStringLiteral("Enter a valid Quantity"),
                           QStringLiteral("Are you sure you want to Transfer")}));
}

}  // namespace
