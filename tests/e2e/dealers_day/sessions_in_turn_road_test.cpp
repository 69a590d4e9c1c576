// Each demo user's session followed by the other users' sessions, and then his own again: the
// main window's menus, the server order book's lists and the quick entry's lists (and the
// settlement it shows) are as his first session in a fresh program showed them. A user comes
// back after the user before him in the README's table, so every pair of neighbours is walked
// once.

#include <QLabel>

#include "DealersDay.h"
#include "core/forms/FormRegistry.h"

namespace {

using namespace dealersday;

const QStringList kUsers = {QStringLiteral("DEALER01"), QStringLiteral("RIXDLR01"),
                            QStringLiteral("INV0001"), QStringLiteral("INV0011")};

// The lines of `now` that `then` lacks, and the other way round.
std::string Changes(const QStringList& now, const QStringList& then) {
    std::string text;
    for (const QString& line : now) {
        if (!then.contains(line)) {
            text += "\n  now:  " + line.toStdString();
        }
    }
    for (const QString& line : then) {
        if (!now.contains(line)) {
            text += "\n  then: " + line.toStdString();
        }
    }
    return text;
}

// A combo box's entries, in order.
QStringList Entries(const QComboBox* box) {
    QStringList entries;
    for (int i = 0; box != nullptr && i < box->count(); ++i) {
        entries << box->itemText(i);
    }
    return entries;
}

class SessionsInTurn : public DealersDay, public ::testing::WithParamInterface<const char*> {
protected:
    // The first session is the parameter's, in a fresh program.
    void SetUp() override {
        road_.Start();
        ASSERT_NO_FATAL_FAILURE(LogOnAs(QString::fromLatin1(GetParam()), false));
    }

    void LogOnAs(const QString& user, bool fromMenu) {
        if (fromMenu) {
            ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
        }
        std::string why;
        ASSERT_TRUE(road_.LogOn(user, QString::fromStdString(road_.password()), &why)) << why;
        ASSERT_TRUE(uitest::WaitFor(
            [&] { return road_.Main().stBarRix().panel(QStringLiteral("User"))->text() == user; },
            kAnswerMs));
        // An investor's first order asks for the password again; the box is not needed here.
        if (forms::FormBase* again = Form("frmAuthentication");
            again != nullptr && again->Visible()) {
            hands::Click(again->widget()->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
        }
        road_.Main().activateWindow();
        QApplication::setActiveWindow(&road_.Main());
        uitest::ProcessEventsFor(300);
    }

    // Every item of the main window's menus: its caption, whether it is shown and whether it
    // takes the mouse.
    QStringList Menus() {
        QStringList items;
        for (const QAction* a : road_.Main().findChildren<QAction*>()) {
            // The windows' own system menus are not the main window's.
            if (a->isSeparator() || a->objectName().isEmpty()) {
                continue;
            }
            items << QStringLiteral("%1 \"%2\"%3%4")
                         .arg(a->objectName(), a->text(),
                              a->isVisible() ? QString() : QStringLiteral(" hidden"),
                              a->isEnabled() ? QString() : QStringLiteral(" disabled"));
        }
        return items;
    }

    // The server order book's exchange and product lists as Ctrl+Shift+F1 opens it, the server
    // trade book's as Ctrl+Shift+F2 does, and the quick entry's when the session trades.
    QStringList Lists() {
        QStringList lists;
        road_.Main().activateWindow();
        QApplication::setActiveWindow(&road_.Main());
        hands::Key(Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
        const char* book = nullptr;
        EXPECT_TRUE(uitest::WaitFor(
            [&] {
                for (const char* name : {"frmInvestorOrdBook", "frmInvestorOrdBook_Split"}) {
                    if (Showing(name)) {
                        book = name;
                    }
                }
                return book != nullptr;
            },
            kAnswerMs))
            << "Ctrl+Shift+F1 opened no server order book";
        if (book != nullptr) {
            lists << QStringLiteral("book exchanges: ") +
                         Entries(Control<QComboBox>(book, "cmbExchange")).join('|')
                  << QStringLiteral("book products: ") +
                         Entries(Control<QComboBox>(book, "cmbProduct")).join('|');
            hands::KeyTo(Form(book)->widget(), Qt::Key_Escape);
            EXPECT_TRUE(uitest::WaitFor([&] { return !Showing(book); }, kAnswerMs));
        }
        // The server trade book the same way (Ctrl+Shift+F2).
        hands::Key(Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier);
        const char* trades = nullptr;
        EXPECT_TRUE(uitest::WaitFor(
            [&] {
                for (const char* name : {"frmInvestorTradeBook", "frmInvestorTradeBook_Split"}) {
                    if (Showing(name)) {
                        trades = name;
                    }
                }
                return trades != nullptr;
            },
            kAnswerMs))
            << "Ctrl+Shift+F2 opened no server trade book";
        if (trades != nullptr) {
            const QComboBox* exchange = Control<QComboBox>(trades, "cmbExchange");
            lists << QStringLiteral("trade book exchanges: %1, showing %2")
                         .arg(Entries(exchange).join('|'),
                              exchange != nullptr ? exchange->currentText() : QString())
                  << QStringLiteral("trade book products: ") +
                         Entries(Control<QComboBox>(trades, "cmbProduct")).join('|');
            hands::KeyTo(Form(trades)->widget(), Qt::Key_Escape);
            EXPECT_TRUE(uitest::WaitFor([&] { return !Showing(trades); }, kAnswerMs));
        }
        if (Showing("frmQOrderEntry")) {
            lists << QStringLiteral("quick exchanges: ") +
                         Entries(Control<QComboBox>("frmQOrderEntry", "cmbexcode")).join('|')
                  << QStringLiteral("quick products: ") +
                         Entries(Control<QComboBox>("frmQOrderEntry", "cmbProduct")).join('|');
            const QComboBox* settlement = Control<QComboBox>("frmQOrderEntry", "cmbsettype");
            lists << QStringLiteral("quick settlements: %1, showing %2")
                         .arg(Entries(settlement).join('|'),
                              settlement != nullptr ? settlement->currentText() : QString());
        }
        return lists;
    }
};

TEST_P(SessionsInTurn, TheMenusAndListsAreAsAtTheFirstSession) {
    const QString first = QString::fromLatin1(GetParam());
    const QStringList menus = Menus();
    const QStringList lists = Lists();
    ASSERT_FALSE(lists.isEmpty());
    const auto at = kUsers.indexOf(first);
    for (qsizetype n = 1; n <= kUsers.size(); ++n) {
        const QString& user = kUsers[(at + n) % kUsers.size()];
        SCOPED_TRACE(user.toStdString());
        LogOff();
        ASSERT_NO_FATAL_FAILURE(LogOnAs(user, true));
        if (user != first) {
            Lists();
        }
    }
    const QStringList menusNow = Menus();
    EXPECT_EQ(menusNow, menus) << Changes(menusNow, menus);
    const QStringList listsNow = Lists();
    EXPECT_EQ(listsNow, lists) << Changes(listsNow, lists);
    ExpectMenusUsable();
    // The spread book a Rix dealer's session hid is there again for the dealer's key (away
    // from the watch, where Shift+F5 saves the watch).
    if (first == QLatin1String("DEALER01")) {
        AwayFromTheWatch();
        hands::Key(Qt::Key_F5, Qt::ShiftModifier);
        EXPECT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdSpread"); }, kAnswerMs));
    }
}

INSTANTIATE_TEST_SUITE_P(EachUserFirst, SessionsInTurn,
                         ::testing::Values("DEALER01", "RIXDLR01", "INV0001", "INV0011"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                             return std::string(p.param);
                         });

}  // namespace
