// The windows that hold an investor, an account or a typed value, left shown, hidden by Escape,
// minimised or typed into at a log-off: the next user sees nothing of them, opened again they
// are his own, and his first order reaches pelksim for the account his screen shows.

#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

#include "DealersDay.h"
#include "core/forms/FormRegistry.h"

namespace dealersday {
namespace {

enum class Left { Shown, Hidden, Minimised, TypedInto };

struct Pair {
    const char* first;
    const char* next;
};

// The first user's dealer orders go for this investor; the next dealer's for another.
constexpr const char* kFirstAccount = "INV0005";
constexpr const char* kNextAccount = "INV0003";
// A symbol nobody trades, typed into the alerts window.
constexpr const char* kTypedSymbol = "ZQXWV";

void PrintTo(const Pair& pair, std::ostream* out) {
    *out << pair.first << " then " << pair.next;
}

bool IsInvestor(const QString& user) {
    return user.startsWith(QLatin1String("INV"));
}
// Users whose first watch row opens the equity ticket.
bool TradesEquity(const QString& user) {
    return !IsInvestor(user) || user == QLatin1String("INV0001");
}

class LeftAtLogOff : public DealersDay, public ::testing::WithParamInterface<Pair> {
protected:
    // The password asked again of an investor, given; the session asks no more.
    void GiveThePasswordAtTheNextModal() {
        prompt_.onModal([this](forms::FormBase& form) {
            authenticated_ = true;
            hands::TypeInto(form.widget()->findChild<QWidget*>(QStringLiteral("edtPassword")),
                            QString::fromStdString(road_.password()));
            hands::Click(form.widget()->findChild<QWidget*>(QStringLiteral("cmdSubmit")));
        });
    }

    void LogOnAs(const QString& user) {
        ASSERT_NO_FATAL_FAILURE(LogOffAndOn(user));
        ASSERT_TRUE(uitest::WaitFor(
            [&] { return road_.Main().stBarRix().panel(QStringLiteral("User"))->text() == user; },
            kAnswerMs));
        // Over a maximised main window (as a window manager gives it) an investor's log-on asks
        // his password at once, modally, and the log-on gives it; otherwise his first order asks.
        authenticated_ = road_.passwordGivenAtLogOn();
        uitest::ProcessEventsFor(300);
    }

    // One buy from the first watch row, for the account the ticket shows (a dealer types
    // his investor's); done once pelksim has it.
    DayOrderRecord OrderFromTheWatch(const QString& user, const char* account, int quantity) {
        const size_t before = Received().size();
        OpenTicketFromWatch(1, true);
        hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QString::number(quantity));
        if (!IsInvestor(user)) {
            hands::TypeInto(Control("frmEQOrderEntry", "edtInvestorID"), QLatin1String(account));
        }
        EXPECT_EQ(Text("frmEQOrderEntry", "edtInvestorID"),
                  IsInvestor(user) ? user : QLatin1String(account));
        // An investor's first order of a session asks for his password again; the confirmation
        // sends nothing by itself, his next click does.
        const bool asks = IsInvestor(user) && !authenticated_;
        if (asks) {
            GiveThePasswordAtTheNextModal();
        }
        hands::Click(Control("frmEQOrderEntry", "cmd_Order"));
        if (asks) {
            EXPECT_TRUE(authenticated_) << "no password asked";
            hands::Click(Control("frmEQOrderEntry", "cmd_Order"));
        }
        EXPECT_TRUE(ReceivedCount(before + 1)) << prompt_.messageTexts().join('|').toStdString();
        if (Showing("frmEQOrderEntry")) {
            CloseTicket();
        }
        const std::vector<DayOrderRecord> now = Received();
        return now.size() > before ? now.back() : DayOrderRecord{};
    }

    // The window put as the state says; minimised only where its frame offers it (a docked
    // window or a fixed one does not).
    void Leave(const char* form, Left left) {
        forms::FormBase* f = Form(form);
        ASSERT_NE(f, nullptr) << form;
        ASSERT_TRUE(uitest::WaitFor([&] { return f->Visible(); }, kAnswerMs)) << form;
        if (left == Left::Hidden) {
            QWidget* focus = QApplication::focusWidget();
            hands::KeyTo(focus != nullptr && forms::FormOf(focus) == f ? focus : f->widget(),
                         Qt::Key_Escape);
            ASSERT_TRUE(uitest::WaitFor([&] { return !f->Visible(); }, kAnswerMs))
                << form << " stayed at Escape";
        } else if (left == Left::Minimised && f->subWindow() != nullptr &&
                   f->subWindow()->windowFlags().testFlag(Qt::WindowMinimizeButtonHint)) {
            QMdiSubWindow* frame = f->subWindow();
            bool picked = false;
            for (QAction* action : frame->systemMenu()->actions()) {
                if (!picked &&
                    action->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Min"))) {
                    picked = hands::Pick(action);
                }
            }
            ASSERT_TRUE(picked) << form << "'s frame offers no minimise";
            ASSERT_TRUE(uitest::WaitFor([&] { return frame->isMinimized(); }, kAnswerMs)) << form;
        }
        uitest::ProcessEventsFor(200);
    }

    // The first user's session: an order of his, then each window holding his account or a
    // value he typed, left as the state says.
    void FirstSession(const QString& user, Left left) {
        const bool typing = left == Left::TypedInto;
        if (TradesEquity(user)) {
            const DayOrderRecord first = OrderFromTheWatch(user, kFirstAccount, 1);
            ASSERT_FALSE(first.orderNo.empty());
            // The book from the watch row, narrowed to its instrument, his row in it.
            ClickWatchRow(1);
            hands::Key(Qt::Key_B, Qt::ControlModifier);
            ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook"); }, kAnswerMs));
            ASSERT_NO_FATAL_FAILURE(Leave("frmEQOrdBook", left));
        }
        // His holdings: a dealer's investor typed in, an investor's own.
        AwayFromTheWatch();
        hands::Key(Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStockStatement"); }, kAnswerMs));
        if (!IsInvestor(user)) {
            hands::TypeInto(Control("frmStockStatement", "cmbInvestorID"),
                            QLatin1String(kFirstAccount));
        }
        ASSERT_NO_FATAL_FAILURE(Leave("frmStockStatement", left));
        // The market alerts, a symbol typed.
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("miAlertSetting"))));
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmAlerts"); }, kAnswerMs));
        if (typing) {
            hands::TypeInto(Control("frmAlerts", "edtSymbol"), QLatin1String(kTypedSymbol));
        }
        ASSERT_NO_FATAL_FAILURE(Leave("frmAlerts", left));
        // A ticket, typed into or not.
        if (TradesEquity(user)) {
            OpenTicketFromWatch(1, true);
            if (typing) {
                hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QStringLiteral("37"));
                if (!IsInvestor(user)) {
                    hands::TypeInto(Control("frmEQOrderEntry", "edtInvestorID"),
                                    QLatin1String(kFirstAccount));
                }
            }
            ASSERT_NO_FATAL_FAILURE(Leave("frmEQOrderEntry", left));
        }
        // The docked quick entry: a dealer's investor in its box.
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmQOrderEntry"); }, kAnswerMs));
        if (!IsInvestor(user)) {
            hands::TypeInto(Control("frmQOrderEntry", "edtInvestorid"),
                            QLatin1String(kFirstAccount));
        }
        if (typing) {
            hands::TypeInto(Control("frmQOrderEntry", "edtQty"), QStringLiteral("37"));
        }
        if (left == Left::Hidden) {
            hands::Click(Control("frmQOrderEntry", "edtSymbol"));
        }
        ASSERT_NO_FATAL_FAILURE(Leave("frmQOrderEntry", left));
        // The message window, hidden by its close box; its lines name his orders.
        if (left == Left::Hidden && Showing("frmMessageWindow")) {
            hands::Click(Control("frmMessageWindow", "cmdClose"));
            ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmMessageWindow"); }, kAnswerMs));
        }
    }

    // The message window's lines, shown or not: a hidden one shows them when opened again.
    static QString MessageLines() {
        QString lines;
        for (const QPlainTextEdit* log :
             Form("frmMessageWindow")->widget()->findChildren<QPlainTextEdit*>()) {
            lines += log->toPlainText();
        }
        return lines;
    }

    // What of the first user any shown window of the next one holds: its caption, boxes,
    // labels and logs.
    static QStringList Leaks(const QStringList& words) {
        QStringList found;
        for (forms::FormBase* f : forms::FormRegistry::LoadedForms()) {
            if (!f->Visible() || !f->isLoaded()) {
                continue;
            }
            QStringList texts{f->Caption()};
            for (const QLineEdit* edit : f->widget()->findChildren<QLineEdit*>()) {
                if (edit->isVisible()) {
                    texts << edit->text();
                }
            }
            for (const QLabel* label : f->widget()->findChildren<QLabel*>()) {
                if (label->isVisible()) {
                    texts << label->text();
                }
            }
            for (const QPlainTextEdit* log : f->widget()->findChildren<QPlainTextEdit*>()) {
                texts << log->toPlainText();
            }
            for (const QString& word : words) {
                for (const QString& text : texts) {
                    if (text.contains(word)) {
                        found << f->name() + QStringLiteral(": ") + text.left(120);
                        break;
                    }
                }
            }
        }
        return found;
    }

    bool authenticated_ = false;
};

TEST_P(LeftAtLogOff, NothingOfTheFirstUserShowsAndTheNextUsersFirstOrderIsHisOwn) {
    const QString first = QLatin1String(GetParam().first);
    const QString next = QLatin1String(GetParam().next);
    QStringList words{QLatin1String(kFirstAccount), QLatin1String(kTypedSymbol)};
    if (first != next) {
        words << first;
    }
    for (const Left left : {Left::Shown, Left::Hidden, Left::Minimised, Left::TypedInto}) {
        SCOPED_TRACE(static_cast<int>(left));
        ASSERT_NO_FATAL_FAILURE(LogOnAs(first));
        ASSERT_NO_FATAL_FAILURE(FirstSession(first, left));
        ASSERT_NO_FATAL_FAILURE(LogOnAs(next));
        uitest::ProcessEventsFor(500);
        EXPECT_EQ(Leaks(words), QStringList());
        for (const QString& word : words) {
            EXPECT_FALSE(MessageLines().contains(word)) << word.toStdString();
        }
        // Opened again, the windows are the next user's own.
        AwayFromTheWatch();
        hands::Key(Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStockStatement"); }, kAnswerMs));
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("miAlertSetting"))));
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmAlerts"); }, kAnswerMs));
        uitest::ProcessEventsFor(300);
        EXPECT_EQ(Leaks(words), QStringList()) << "opened again";
        // An investor's quick entry holds his own ID; a dealer's names nobody.
        if (Showing("frmQOrderEntry")) {
            const QString investor = Text("frmQOrderEntry", "edtInvestorid");
            if (IsInvestor(next)) {
                EXPECT_EQ(investor, next);
            } else {
                EXPECT_FALSE(investor.startsWith(QLatin1String("INV0"))) << investor.toStdString();
            }
        }
        if (TradesEquity(next)) {
            const DayOrderRecord order = OrderFromTheWatch(next, kNextAccount, 1);
            EXPECT_EQ(QString::fromStdString(order.client).trimmed(),
                      IsInvestor(next) ? next : QLatin1String(kNextAccount));
        }
        EXPECT_EQ(Leaks(words), QStringList()) << "after his first order";
    }
}

// Each kind of pair: dealer then dealer, dealer then investor, investor then dealer, investor
// then investor.
INSTANTIATE_TEST_SUITE_P(Pairs, LeftAtLogOff,
                         ::testing::Values(Pair{"DEALER01", "RIXDLR01"},
                                           Pair{"RIXDLR01", "INV0001"}, Pair{"INV0001", "DEALER01"},
                                           Pair{"INV0011", "INV0001"}, Pair{"INV0001", "INV0013"}),
                         [](const ::testing::TestParamInfo<Pair>& p) {
                             return std::string(p.param.first) + "_then_" + p.param.next;
                         });

}  // namespace
}  // namespace dealersday
