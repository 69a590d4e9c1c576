// An investor's own orders from the quick entry: the first asks for the password again, and once
// it is confirmed the orders of the session go out without asking.
#include "DealersDay.h"
#include "core/err/HuntERR31.h"
#include "shell/modules/MenuNames.h"

namespace dealersday {
namespace {

class InvestorQuickEntry : public DealersDay {
protected:
    void LogOnAsInvestor(const QString& investor = QStringLiteral("INV0001")) {
        // Over a maximised main window (as a window manager gives it) his log-on asks the
        // password at once, modally: he cancels it there, so that his first order asks it.
        const bool askedAtLogOn = road_.Main().window()->isMaximized();
        if (askedAtLogOn) {
            prompt_.onModal([](forms::FormBase& box) {
                hands::Click(box.widget()->findChild<QWidget*>(QStringLiteral("cmdCancel")));
            });
        }
        ASSERT_NO_FATAL_FAILURE(
            LogOffAndOn(investor, askedAtLogOn ? PasswordBox::Leave : PasswordBox::Give));
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmQOrderEntry"); }, kAnswerMs));
        ASSERT_EQ(Text("frmQOrderEntry", "edtInvestorid"), investor);
    }
    // One lot of the first stock future the list offers, at a price the market takes.
    void TypeFutureOrder() {
        QString future;
        int32_t lot = 0;
        ASSERT_NO_FATAL_FAILURE(PickQuickFuture(&future, &lot));
        int32_t price = 0;
        for (const pelk::gen::Instrument& i : Universe().instruments) {
            if (QString::fromStdString(i.contractName) == future.trimmed()) {
                price = i.basePrice1e4;
            }
        }
        ASSERT_GT(price, 0) << future.toStdString();
        hands::TypeInto(Control("frmQOrderEntry", "edtprice"), Price(price));
    }
    // The order button, clicked.
    static void Order() { hands::Click(Control("frmQOrderEntry", "cmd_Order")); }
};

// His Equity Position opens with the keyboard on Refresh, at its first opening and the next.
TEST_F(InvestorQuickEntry, HisEquityPositionOpensWithTheKeyboardOnRefresh) {
    ASSERT_NO_FATAL_FAILURE(LogOnAsInvestor());
    if (forms::FormBase* again = Form("frmAuthentication"); again != nullptr && again->Visible()) {
        hands::Click(again->widget()->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
    }
    for (int opening = 0; opening < 2; ++opening) {
        ASSERT_TRUE(hands::Pick(road_.Main().Action(menus::mniEqPosition)));
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEqOrderPosition"); }, kAnswerMs));
        EXPECT_TRUE(uitest::WaitFor(
            [] {
                return QApplication::focusWidget() == Control("frmEqOrderPosition", "cmdrefresh");
            },
            kAnswerMs))
            << "opening " << opening << ": "
            << (QApplication::focusWidget() != nullptr
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : std::string("no window"));
        hands::Key(Qt::Key_Escape);
        ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmEqOrderPosition"); }, kAnswerMs));
    }
}

// A click on a part of a position window that takes no keyboard (a caption, the disabled
// investor box) leaves the keyboard in the window: Esc still closes it.
TEST_F(InvestorQuickEntry, EscClosesHisPositionWindowsAfterAClickOnACaption) {
    ASSERT_NO_FATAL_FAILURE(LogOnAsInvestor());
    if (forms::FormBase* again = Form("frmAuthentication"); again != nullptr && again->Visible()) {
        hands::Click(again->widget()->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
    }
    struct Case {
        const char* form;
        const char* menu;
        const char* clicked;
    };
    for (const Case& c : {Case{"frmEQTradePos", menus::mniTradePos, "lblinvestorid"},
                          Case{"frmEQTradePos", menus::mniTradePos, "edtInvestorID"},
                          Case{"frmEqOrderPosition", menus::mniEqPosition, "lblInvestorID"},
                          Case{"frmEqOrderPosition", menus::mniEqPosition, "cmbInvestorID"}}) {
        SCOPED_TRACE(std::string(c.form) + " " + c.clicked);
        ASSERT_TRUE(hands::Pick(road_.Main().Action(c.menu)));
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                QWidget* f = QApplication::focusWidget();
                return Showing(c.form) && f != nullptr && Form(c.form)->widget()->isAncestorOf(f);
            },
            kAnswerMs));
        QWidget* had = QApplication::focusWidget();
        hands::Click(Control(c.form, c.clicked));
        EXPECT_TRUE(uitest::WaitFor([&] { return QApplication::focusWidget() == had; }, kAnswerMs))
            << "the keyboard went to "
            << (QApplication::focusWidget() != nullptr
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : std::string("nothing"));
        hands::Key(Qt::Key_Escape);
        ASSERT_TRUE(uitest::WaitFor([&] { return !Showing(c.form); }, kAnswerMs));
    }
}

// The quick entry stays loaded from one session to the next: however the investor left it, the
// dealer who logs on next finds its investor box open and naming nobody, his order goes out
// for the investor he typed, and one the server refuses leaves the box ready for the next
// investor he clicks into it and types. The investor's Cancel of the password asked at his
// first order sends nothing and leaves him logged on with his menus.
TEST_F(InvestorQuickEntry, HoweverTheInvestorLeftTheQuickEntryItIsTheNextDealersOwn) {
    enum class Left { Shown, HiddenByEscape, HiddenThenReconnected, TypedInto, RefusedByCancel };
    struct Case {
        Left left;
        const char* investor;
    };
    for (const Case& c :
         {Case{Left::Shown, "INV0001"}, Case{Left::HiddenByEscape, "INV0001"},
          Case{Left::HiddenThenReconnected, "INV0011"}, Case{Left::TypedInto, "INV0001"},
          Case{Left::RefusedByCancel, "INV0001"}}) {
        const Left left = c.left;
        const QString investorId = QString::fromLatin1(c.investor);
        SCOPED_TRACE(static_cast<int>(left));
        ASSERT_NO_FATAL_FAILURE(LogOnAsInvestor(investorId));
        if (forms::FormBase* again = Form("frmAuthentication");
            again != nullptr && again->Visible()) {
            hands::Click(again->widget()->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
        }
        size_t sent = road_.sim().RequestCount("DRORADRQ");
        switch (left) {
            case Left::Shown:
                break;
            case Left::HiddenByEscape:
            case Left::HiddenThenReconnected:
                hands::Click(Control("frmQOrderEntry", "edtSymbol"));
                hands::KeyTo(Control("frmQOrderEntry", "edtSymbol"), Qt::Key_Escape);
                ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmQOrderEntry"); }, kAnswerMs));
                if (left == Left::HiddenThenReconnected) {
                    const qsizetype before =
                        AllTold().count(QLatin1String("Reconnected Successfully"));
                    ASSERT_EQ(road_.sim().Command("inject drop persistent").rfind("ok", 0), 0u);
                    ASSERT_TRUE(uitest::WaitFor(
                        [&] {
                            return AllTold().count(QLatin1String("Reconnected Successfully")) >
                                   before;
                        },
                        kAnswerMs));
                }
                break;
            case Left::TypedInto:
                ASSERT_NO_FATAL_FAILURE(TypeFutureOrder());
                break;
            case Left::RefusedByCancel: {
                ASSERT_NO_FATAL_FAILURE(TypeFutureOrder());
                bool asked = false;
                prompt_.onModal([&](forms::FormBase& form) {
                    asked = true;
                    hands::Click(form.widget()->findChild<QWidget*>(QStringLiteral("cmdCancel")));
                });
                Order();
                ASSERT_TRUE(asked);
                uitest::ProcessEventsFor(300);
                EXPECT_EQ(road_.sim().RequestCount("DRORADRQ"), sent);
                EXPECT_FALSE(Showing("frmAuthentication"));
                EXPECT_EQ(road_.Main().stBarRix().panel(QStringLiteral("User"))->text(),
                          investorId);
                ExpectMenusUsable();
                break;
            }
        }

        ASSERT_NO_FATAL_FAILURE(LogOffAndOn());
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmQOrderEntry"); }, kAnswerMs));
        auto* investor = Control<QLineEdit>("frmQOrderEntry", "edtInvestorid");
        EXPECT_TRUE(investor->isEnabled());
        EXPECT_NE(investor->text(), investorId);
        for (const char* label : {"lbltxtInvName", "lblInvestName"}) {
            EXPECT_EQ(Control<QLabel>("frmQOrderEntry", label)->text(), QString()) << label;
        }
        for (const pelk::sim::OrderAnswer answer :
             {pelk::sim::OrderAnswer::Accept, pelk::sim::OrderAnswer::RejectBySystem}) {
            orders_->SetAnswer(answer);
            ASSERT_NO_FATAL_FAILURE(TypeFutureOrder());
            hands::TypeInto(investor, QStringLiteral("INV0003"));
            Order();
            ASSERT_TRUE(road_.sim().WaitRequests("DRORADRQ", ++sent, kAnswerMs))
                << prompt_.messageTexts().join('|').toStdString();
            ASSERT_TRUE(uitest::WaitFor(
                [] { return Control("frmQOrderEntry", "cmd_Order")->isEnabled(); }, kAnswerMs))
                << "no answer reached the quick entry";
            EXPECT_EQ(Received().back().client, "INV0003");
            uitest::ProcessEventsFor(300);
            ASSERT_TRUE(investor->isEnabled());
            // Left empty by the answer, the symbol box asks for a symbol again as the keyboard
            // leaves it; what is typed in the investor box then leaves it as it is.
            hands::Click(investor);
            const QString symbol = Text("frmQOrderEntry", "edtSymbol");
            for (const QChar c : QStringLiteral("INV0002")) {
                hands::Key(c.unicode());
            }
            EXPECT_TRUE(investor->text().endsWith(QLatin1String("INV0002")))
                << investor->text().toStdString();
            EXPECT_EQ(Text("frmQOrderEntry", "edtSymbol"), symbol);
        }
        orders_->SetAnswer(pelk::sim::OrderAnswer::Accept);
    }
}

TEST_F(InvestorQuickEntry, ThePasswordConfirmedOnceLetsTheSessionsOrdersGo) {
    ASSERT_NO_FATAL_FAILURE(LogOnAsInvestor());
    const size_t before = road_.sim().RequestCount("DRORADRQ");
    ASSERT_NO_FATAL_FAILURE(TypeFutureOrder());

    // The first order asks for the password; the confirmation sends nothing by itself.
    bool asked = false;
    prompt_.onModal([&](forms::FormBase& form) {
        asked = true;
        EXPECT_EQ(form.name(), QLatin1String("frmAuthentication"));
        hands::TypeInto(form.widget()->findChild<QWidget*>(QStringLiteral("edtPassword")),
                        QString::fromStdString(road_.password()));
        hands::Click(form.widget()->findChild<QWidget*>(QStringLiteral("cmdSubmit")));
        EXPECT_FALSE(form.Visible()) << "the confirmation closes the window";
    });
    Order();
    ASSERT_TRUE(asked) << "no password asked";
    EXPECT_TRUE(Told("Password Authenticated"));
    QTest::qWait(300);
    EXPECT_EQ(road_.sim().RequestCount("DRORADRQ"), before);

    // Sent again, it goes, and the server has it.
    Order();
    ASSERT_TRUE(road_.sim().WaitRequests("DRORADRQ", before + 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    const std::vector<DayOrderRecord> got = Received();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().client, "INV0001");

    // The next order of the session does not ask again.
    ASSERT_TRUE(uitest::WaitFor([] { return Control("frmQOrderEntry", "cmd_Order")->isEnabled(); },
                                kAnswerMs))
        << "no answer reached the quick entry";
    ASSERT_NO_FATAL_FAILURE(TypeFutureOrder());
    Order();
    ASSERT_TRUE(road_.sim().WaitRequests("DRORADRQ", before + 2, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_FALSE(Showing("frmAuthentication"));
    ExpectMenusUsable();

    // The investor's log-off empties the books' lists without refusing a choice.
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn());
    EXPECT_FALSE(err::ReportText().contains(QLatin1String("read-only")))
        << err::ReportText().toStdString();
}

// The password asked at the investor's log-on, with the spread book opened meanwhile (Shift+F7):
// confirmed, the book is in front with the keyboard, not behind the watch.
TEST_F(InvestorQuickEntry, ABookOpenedWhileThePasswordIsAskedComesToTheFrontWithTheKeyboard) {
    if (road_.Main().window()->isMaximized()) {
        GTEST_SKIP() << "over a maximised main window the box is modal: no book opens meanwhile";
    }
    ASSERT_NO_FATAL_FAILURE(LogOnAsInvestor());
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmAuthentication"); }, kAnswerMs));
    forms::FormBase* auth = Form("frmAuthentication");
    auth->widget()->activateWindow();
    QApplication::setActiveWindow(auth->widget());
    hands::Key(Qt::Key_F7, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmInvesterSpdQuery"); }, kAnswerMs));
    hands::TypeInto(Control("frmAuthentication", "edtPassword"),
                    QString::fromStdString(road_.password()));
    hands::Click(Control("frmAuthentication", "cmdSubmit"));
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmAuthentication"); }, kAnswerMs));
    EXPECT_TRUE(Told("Password Authenticated"));
    // The window manager's part: the main window is active again.
    road_.Main().activateWindow();
    QApplication::setActiveWindow(&road_.Main());
    forms::FormBase* book = Form("frmInvesterSpdQuery");
    EXPECT_TRUE(
        uitest::WaitFor([&] { return forms::FormRegistry::ActiveForm() == book; }, kAnswerMs))
        << forms::FormRegistry::ActiveFormName().toStdString() << " is active";
    const QList<QMdiSubWindow*> order =
        road_.Main().mdiArea()->subWindowList(QMdiArea::StackingOrder);
    EXPECT_GT(order.indexOf(book->subWindow()), order.indexOf(Watch().subWindow()))
        << "the book is behind the watch";
    QWidget* keys = QApplication::focusWidget();
    EXPECT_TRUE(keys != nullptr && keys != book->widget() && book->widget()->isAncestorOf(keys))
        << "the keyboard is in " << (keys != nullptr ? keys->objectName().toStdString() : "none");
}

}  // namespace
}  // namespace dealersday
