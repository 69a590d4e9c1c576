// The dealer's day beyond equities: a fund purchase from Shift+F1 to the fund order book, and an
// IPO application from the IPO watch to the IPO order book, each through keys, menus and
// clicks, checked at pelksim and in the windows.
#include <QCheckBox>

#include "DealersDay.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/session/SessionState.h"
#include "pelk/gen/fund_profiles.h"
#include "pelk/sim/fund_orders.h"
#include "pelk/sim/fund_schemes.h"
#include "shell/modules/MenuNames.h"
#include "widgets/LookAheadList.h"
#include "widgets/frmClock.h"

namespace {

using namespace dealersday;
namespace hands = uitest::hands;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

forms::VbComboBox* Combo(const char* form, const char* name) {
    return Control<forms::VbComboBox>(form, name);
}

// The pelksim options the fund files of the day were made with.
pelk::gen::Options FundDay(DealersDay&, pelk::sim::Simulator& sim) {
    return pelk::sim::FundOptions(sim.options().seed);
}

// Milliseconds since midnight of pelksim's time of day (hhmmssmmm).
int MsOfDay(int32_t hhmmssmmm) {
    return ((hhmmssmmm / 10000000 * 60 + hhmmssmmm / 100000 % 100) * 60 + hhmmssmmm / 1000 % 100) *
               1000 +
           hhmmssmmm % 1000;
}

TEST_F(DealersDay, AFundPurchaseFromShiftF1ReachesPelksimAndTheFundBook) {
    const auto funds = pelk::sim::FundOrdersOf(road_.sim());
    ASSERT_NE(funds, nullptr);
    const pelk::gen::Options day = FundDay(*this, road_.sim());
    const std::vector<pelk::gen::FundScheme> schemes = pelk::gen::BuildFundSchemes(day);
    const pelk::gen::FundProfile investor = pelk::gen::BuildFundProfiles(day).front();
    ASSERT_FALSE(schemes.empty());
    ASSERT_FALSE(investor.bankAccounts.empty());
    const pelk::gen::FundScheme& scheme = schemes.front();
    const size_t before = funds->FundOrdersOf(investor.id).size();

    AwayFromTheWatch();
    hands::Key(Qt::Key_F1, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmFundOrders"); }, kAnswerMs));
    // The lists come from the scheme master the log-on wrote: both exchanges, then the fund
    // houses of the one chosen.
    auto* exchange = Combo("frmFundOrders", "cmbExch");
    ASSERT_NE(exchange, nullptr);
    ASSERT_EQ(exchange->ListCount(), 2);
    PickInList(exchange, QStringLiteral("NSE"));
    auto* house = Combo("frmFundOrders", "cmbFundName");
    ASSERT_GT(house->ListCount(), 1);
    PickInList(house, Q(scheme.house + " Mutual Fund"));

    // Name search: the house's schemes whose names begin with the letter typed; Return takes
    // the first, and the scheme's transactions are offered.
    auto* search = Control<QLabel>("frmFundOrders", "lblSearch");
    hands::Click(search);
    ASSERT_EQ(search->text(), QStringLiteral("Symbol Search"));
    auto* name = Control<QLineEdit>("frmFundOrders", "txtschename");
    hands::TypeInto(name, Q(scheme.name.substr(0, 1)));
    auto* suggestions = Control<QWidget>("frmFundOrders", "schemelist");
    ASSERT_TRUE(uitest::WaitFor([&] { return suggestions->isVisible(); }, kAnswerMs))
        << "the scheme box suggests nothing";
    hands::Key(Qt::Key_Return);
    EXPECT_TRUE(name->text().startsWith(Q(scheme.name))) << name->text().toStdString();
    auto* type = Combo("frmFundOrders", "cmbTxnType");
    ASSERT_TRUE(uitest::WaitFor([&] { return type->ListCount() > 0; }, kAnswerMs));
    EXPECT_EQ(type->Text(), QStringLiteral("Purchase"));

    // The investor, his accounts, the amount; Accept sends it.
    hands::TypeInto(Control("frmFundOrders", "edtClientId"), Q(investor.id));
    hands::Click(Control("frmFundOrders", "cmdget"));
    auto* bank = Combo("frmFundOrders", "cmbBankAcc");
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return bank->ListCount() == static_cast<int>(investor.bankAccounts.size()) + 1; },
        kAnswerMs))
        << bank->ListCount()
        << " bank entries; told: " << prompt_.messageTexts().join('|').toStdString();
    // Demat: the purchase is paid from the investor's first bank account.
    if (bank->isEnabled()) {
        PickInList(bank, bank->List(1));
    }
    const int64_t amount = scheme.minPurchase1e4 / 10000 + 500;
    hands::TypeInto(Control("frmFundOrders", "edtAmount"), QString::number(amount));
    prompt_.answerMessage(prompt::vbYes);
    hands::Click(Control("frmFundOrders", "ACCEPT"));
    ASSERT_TRUE(uitest::WaitFor([&] { return funds->FundOrdersOf(investor.id).size() > before; },
                                kAnswerMs))
        << "pelksim received no fund order; told: "
        << prompt_.messageTexts().join('|').toStdString();
    const pelk::sim::FundOrderRecord placed = funds->FundOrdersOf(investor.id).back();
    EXPECT_EQ(placed.scheme, scheme.code);
    EXPECT_EQ(placed.side, 0);
    EXPECT_EQ(placed.amount1e4, amount * 10000);
    // Its answers reach the log tab: the order requested and the exchange's acceptance, each
    // naming the scheme and its plan as the master has them (the exchange is the master's first
    // line of the scheme), the kind of order and the amount.
    const std::string named =
        placed.orderId + " " + scheme.name + " " + (scheme.dividend ? "Dividend" : "Growth") + " ";
    const std::string tail =
        " Purchase for Amount " + std::to_string(amount) + " for Client ID " + investor.id;
    for (const std::string& line :
         {" MF Order Requested Pelk Order No. - " + named,
          " MF Order Accepted ExchOrderNo - X" + placed.orderId + " Pelk Order No. - " + named,
          tail}) {
        EXPECT_TRUE(uitest::WaitFor([&] { return Told(line.c_str()); }, kAnswerMs))
            << line << " is not in:\n"
            << AllTold().toStdString();
    }
    // The confirmations came with the time they left pelksim: the workstation's clock and the
    // exchange time its lines are stamped with stay with pelksim's, within the second the
    // server's time is cut to.
    const int server = MsOfDay(road_.sim().Time());
    EXPECT_NEAR(session::ExchangeNow().time().msecsSinceStartOfDay(), server, 1500);
    EXPECT_NEAR(widgets::SessionTime().msecsSinceStartOfDay(), server, 2000);

    // The fund order book names the scheme as the master does.
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniMFOrderBook"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMFOrderBook"); }, kAnswerMs));
    hands::TypeInto(Control("frmMFOrderBook", "edtClientID"), Q(investor.id));
    hands::Click(Control("frmMFOrderBook", "cmdrefresh"));
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            return Column(Rows("frmMFOrderBook", "grdThis"), "Scheme Name")
                .contains(Q(scheme.name));
        },
        kAnswerMs))
        << Rows("frmMFOrderBook", "grdThis").mid(0, 4).join('\n').toStdString();

    // "M" on the order's row: the modification shows what the book holds of the order, who
    // placed it and how it is paid among it.
    auto* book = Control<grid::DataGrid>("frmMFOrderBook", "grdThis");
    int shown = -1;
    for (int r = 0; r < book->rowCount() && shown < 0; ++r) {
        if (book->valueAt(book->tableRow(r), QStringLiteral("OrderID")).toString().trimmed() ==
            Q(placed.orderId)) {
            shown = r;
        }
    }
    ASSERT_GE(shown, 0) << placed.orderId;
    ASSERT_NO_FATAL_FAILURE(ClickCell(*book, shown, "Modify"));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMFOrdModify"); }, kAnswerMs));
    const auto label = [](const char* name) {
        return Control<QLabel>("frmMFOrdModify", name)->text();
    };
    EXPECT_EQ(label("lblOrdID"), Q(placed.orderId));
    EXPECT_EQ(label("lblSender"), QStringLiteral("DEALER01"));
    EXPECT_EQ(label("lblPayment"), QStringLiteral("Investment Account"));
    EXPECT_EQ(label("lblSIName"), Q(scheme.name));
    EXPECT_EQ(label("lblType"), QStringLiteral("Purchase"));
    EXPECT_EQ(label("lblCli"), Q(investor.id));
    EXPECT_EQ(Text("frmMFOrdModify", "edtAmt").toDouble(), static_cast<double>(amount));
    hands::Click(Control("frmMFOrdModify", "cmdCancel"));
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmMFOrdModify"); }, kAnswerMs));
    ExpectMenusUsable();
}

TEST_F(DealersDay, AnIpoApplicationFromTheIpoWatchReachesPelksimAndTheIpoBook) {
    const auto funds = pelk::sim::FundOrdersOf(road_.sim());
    ASSERT_NE(funds, nullptr);
    const pelk::gen::Options day = FundDay(*this, road_.sim());
    const std::vector<pelk::gen::FundProfile> profiles = pelk::gen::BuildFundProfiles(day);
    const pelk::gen::FundProfile& investor = profiles.front();

    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniIPOWatch"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmIPOView"); }, kAnswerMs));
    auto* grid = Control<grid::DataGrid>("frmIPOView", "grdIPO");
    ASSERT_TRUE(uitest::WaitFor([&] { return grid->rowCount() > 0; }, kAnswerMs));
    // Apply, the issue codes row and the page buttons show above the quick order entry, also
    // with the window maximised.
    auto* apply = Control<QPushButton>("frmIPOView", "Command1");
    auto* details = Control<QWidget>("frmIPOView", "FGrid1");
    for (const bool maximised : {false, true}) {
        if (maximised) {
            Form("frmIPOView")->subWindow()->showMaximized();
            uitest::ProcessEventsFor(100);
        }
        EXPECT_TRUE(InSight(apply)) << "maximised " << maximised;
        EXPECT_TRUE(InSight(details)) << "maximised " << maximised;
        EXPECT_TRUE(InSight(Control<QWidget>("frmIPOView", "Command3"))) << maximised;
    }
    // An issue that bars non-residents: its row, then Apply. The application window carries
    // that issue.
    QString issue;
    for (const auto& i : *refdata::gIPODisplayList()) {
        if (issue.isEmpty() && i->IpoType.contains(QLatin1String("NRI"))) {
            issue = i->IssueName.trimmed();
        }
    }
    ASSERT_FALSE(issue.isEmpty()) << "no open issue bars non-residents";
    int row = -1;
    for (int r = 0; r < grid->rowCount() && row < 0; ++r) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (grid->displayText(grid->tableRow(r), c).trimmed() == issue) {
                row = r;
            }
        }
    }
    ASSERT_GE(row, 0) << issue.toStdString() << " is not in the watch:\n"
                      << Rows("frmIPOView", "grdIPO").join('\n').toStdString();
    const QModelIndex cell = grid->view()->model()->index(row, grid->visibleColumns().back());
    grid->view()->scrollTo(cell);
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid->view()->visualRect(cell).center());
    hands::Click(apply);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmIPOOrderEntry"); }, kAnswerMs));
    // The keyboard is in Client ID, where the investor is typed first.
    EXPECT_TRUE(uitest::WaitFor(
        [] { return QApplication::focusWidget() == Control("frmIPOOrderEntry", "edtClientId"); },
        kAnswerMs));
    EXPECT_EQ(Control<QLabel>("frmIPOOrderEntry", "lblIssName")->text().replace("&&", "&"), issue);
    auto* payment = Combo("frmIPOOrderEntry", "cmbInvestment");
    EXPECT_EQ(payment->Text(), QStringLiteral("Cheque/DD"));

    // A barred category is refused at Get Details.
    const auto barred = std::find_if(profiles.begin(), profiles.end(),
                                     [](const auto& p) { return p.taxStatus == "NRI"; });
    ASSERT_NE(barred, profiles.end());
    hands::TypeInto(Control("frmIPOOrderEntry", "edtClientId"), Q(barred->id));
    hands::Click(Control("frmIPOOrderEntry", "cmdGetDeatils"));
    EXPECT_TRUE(
        uitest::WaitFor([&] { return Told("Not a Valid Investor to Place this IPO"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();

    // Escape empties and hides the window; the payment mode keeps its choice.
    hands::KeyTo(Control("frmIPOOrderEntry", "edtClientId"), Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmIPOOrderEntry"); }, kAnswerMs));
    EXPECT_EQ(payment->Text(), QStringLiteral("Cheque/DD"));

    // Apply again, a registered investor, a cheque application of one lot at the floor.
    Form("frmIPOView")->subWindow()->showNormal();
    hands::Click(apply);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmIPOOrderEntry"); }, kAnswerMs));
    hands::TypeInto(Control("frmIPOOrderEntry", "edtClientId"), Q(investor.id));
    hands::Click(Control("frmIPOOrderEntry", "cmdGetDeatils"));
    ASSERT_TRUE(uitest::WaitFor([] { return !Text("frmIPOOrderEntry", "edtAppName").isEmpty(); },
                                kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    const QString lot = Control<QLabel>("frmIPOOrderEntry", "lblLotSize")->text();
    const QString floor = Control<QLabel>("frmIPOOrderEntry", "lblFloor")->text();
    hands::TypeInto(Control("frmIPOOrderEntry", "edtAppNum"), QStringLiteral("AB12345"));
    hands::TypeInto(Control("frmIPOOrderEntry", "edtBid1"), lot);
    // Applicant Details is a plain label: its dialog closed with Escape, the keyboard is back in
    // the quantity the dealer was in, and a digit typed lands there.
    auto* bid = Control<QLineEdit>("frmIPOOrderEntry", "edtBid1");
    hands::Click(bid);
    prompt_.onModal([](forms::FormBase&) { hands::Key(Qt::Key_Escape); });
    hands::Click(Control("frmIPOOrderEntry", "Label5"));
    EXPECT_TRUE(uitest::WaitFor([] { return !Showing("frmIPODetails"); }, kAnswerMs));
    EXPECT_TRUE(uitest::WaitFor([&] { return QApplication::focusWidget() == bid; }, kAnswerMs))
        << "the keyboard is in "
        << (QApplication::focusWidget() != nullptr
                ? QApplication::focusWidget()->objectName().toStdString()
                : std::string("nothing"));
    hands::Key(Qt::Key_End);
    hands::Key(Qt::Key_5);
    EXPECT_EQ(bid->text(), lot + QLatin1Char('5'));
    hands::TypeInto(bid, lot);
    hands::TypeInto(Control("frmIPOOrderEntry", "edtPrice1"), floor);
    const QString value = QString::number(lot.toLongLong() * floor.toLongLong());
    hands::TypeInto(Control("frmIPOOrderEntry", "edtDrBank"), QStringLiteral("HARBOR BANK"));
    hands::TypeInto(Control("frmIPOOrderEntry", "edtChNum"), QStringLiteral("100234"));
    hands::TypeInto(Control("frmIPOOrderEntry", "edtBranch"), QStringLiteral("FORT"));
    hands::TypeInto(Control("frmIPOOrderEntry", "edtChAmt"), value);
    const size_t sent = road_.sim().RequestCount("IPOORDQ");
    prompt_.onModal([](forms::FormBase& preview) {
        hands::Click(preview.widget()->findChild<QPushButton*>(QStringLiteral("Command1")));
    });
    hands::Click(Control("frmIPOOrderEntry", "cmdAccept"));
    ASSERT_TRUE(road_.sim().WaitRequests("IPOORDQ", sent + 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            return Told(("IPO  Subcription for " + issue.toStdString()).c_str()) ||
                   Told(("Subcription for " + issue.toStdString()).c_str());
        },
        kAnswerMs));
    ASSERT_TRUE(
        uitest::WaitFor([&] { return !funds->ApplicationsOf(investor.id).empty(); }, kAnswerMs));
    const pelk::sim::IpoApplicationRecord application = funds->ApplicationsOf(investor.id).back();
    EXPECT_EQ(application.paymentMode, 2);  // cheque
    EXPECT_EQ(application.chequeNo, "100234");
    EXPECT_EQ(application.chequeBank, "HARBOR BANK");
    // The exchange's confirmation in the log tab names the issue and shows the amount with
    // two decimals.
    const std::string confirmed =
        "]  IPO Subscription for  " + issue.toStdString() + " is Confirmed -";
    EXPECT_TRUE(uitest::WaitFor([&] { return Told(confirmed.c_str()); }, kAnswerMs)) << confirmed;
    EXPECT_TRUE(Told((" for Amount  " + QLocale().toString(value.toDouble(), 'f', 2).toStdString() +
                      "  for Client ID : " + investor.id)
                         .c_str()));
    // The submit empties the typed values, not the payment mode.
    EXPECT_EQ(payment->Text(), QStringLiteral("Cheque/DD"));

    // The IPO book sends the Client ID typed and lists the application with its payment.
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniIPOOrdBook"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmIPOOrderBook"); }, kAnswerMs));
    // With no Client ID the book is that of all the dealer's clients: the application is there,
    // and Refresh is his again.
    auto* client = Control<QLineEdit>("frmIPOOrderBook", "edtClientId");
    auto* refresh = Control<QPushButton>("frmIPOOrderBook", "cmdrefresh");
    hands::Click(client);
    // Selected with the caret keys: the test's Ctrl+A carries the text "a", which the box's
    // own key rules would type.
    hands::Key(Qt::Key_End);
    hands::Key(Qt::Key_Home, Qt::ShiftModifier);
    hands::Key(Qt::Key_Delete);
    ASSERT_TRUE(client->text().isEmpty());
    hands::Click(refresh);
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            return Column(Rows("frmIPOOrderBook", "dxDBGrid1"), "Client ID")
                .contains(Q(investor.id));
        },
        kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    ASSERT_TRUE(uitest::WaitFor([&] { return refresh->isEnabled(); }, kAnswerMs));
    hands::TypeInto(client, Q(investor.id));
    hands::Click(refresh);
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            return Column(Rows("frmIPOOrderBook", "dxDBGrid1"), "Client ID")
                .contains(Q(investor.id));
        },
        kAnswerMs))
        << Rows("frmIPOOrderBook", "dxDBGrid1").mid(0, 3).join('\n').toStdString() << " told "
        << prompt_.messageTexts().join('|').toStdString();
    auto* book = Control<grid::DataGrid>("frmIPOOrderBook", "dxDBGrid1");
    EXPECT_EQ(book->valueAt(0, QStringLiteral("PaymentMode")).toString(), QStringLiteral("2"));

    // A double click on the application's order id opens its detail, with the cheque it
    // carried; the windows are no longer maximised, so that the detail takes its own place.
    if (QMdiSubWindow* frame = Form("frmIPOOrderBook")->subWindow(); frame->isMaximized()) {
        frame->showNormal();
        uitest::ProcessEventsFor(100);
    }
    QTableView* rows = book->view();
    const QModelIndex order =
        rows->model()->index(book->viewRow(0), book->columnByField(QStringLiteral("OrderID")));
    rows->scrollTo(order);
    const QPoint at = rows->visualRect(order).center();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmIPOOrderDetail"); }, kAnswerMs));
    EXPECT_TRUE(uitest::WaitFor(
        [] {
            return Control<QLabel>("frmIPOOrderDetail", "lblPayment")->text() ==
                   QLatin1String("Cheque");
        },
        kAnswerMs))
        << Control<QLabel>("frmIPOOrderDetail", "lblPayment")->text().toStdString();
    EXPECT_TRUE(uitest::WaitFor(
        [] { return Rows("frmIPOOrderDetail", "grdHist").join('\n').contains("100234"); },
        kAnswerMs))
        << Rows("frmIPOOrderDetail", "grdHist").join('\n').toStdString();
    // It opens whole in the room the docked strips leave, its Close button in view above the
    // quick order entry.
    const QRect room = forms::FormRegistry::WorkspaceRoom();
    const QWidget* frame = Form("frmIPOOrderDetail")->container();
    const QRect placed = frame->geometry();
    EXPECT_TRUE(room.contains(placed))
        << "detail " << placed.x() << "," << placed.y() << " " << placed.width() << "x"
        << placed.height() << " in " << room.height() << " px of room from " << room.y();
    auto* close = Control<QPushButton>("frmIPOOrderDetail", "cmdClose");
    const QPoint closeAt = close->mapTo(frame->parentWidget(), close->rect().bottomRight());
    EXPECT_TRUE(room.contains(closeAt)) << "Close ends at " << closeAt.y();
    // The detail has the keyboard: Escape closes it and leaves the book open, with the keyboard
    // back on the row it was opened from: Down moves along the rows, not the Mode filter.
    auto* mode = Combo("frmIPOOrderBook", "cmbMode");
    const QString modeBefore = mode->Text();
    hands::Key(Qt::Key_Escape);
    EXPECT_TRUE(uitest::WaitFor([] { return !Showing("frmIPOOrderDetail"); }, kAnswerMs));
    EXPECT_TRUE(Showing("frmIPOOrderBook"));
    EXPECT_TRUE(uitest::WaitFor([&] { return QApplication::focusWidget() == rows; }, kAnswerMs))
        << "the keyboard is in "
        << (QApplication::focusWidget() != nullptr
                ? QApplication::focusWidget()->objectName().toStdString()
                : std::string("no window"));
    hands::Key(Qt::Key_Down);
    EXPECT_EQ(mode->Text(), modeBefore);
    ModifyAndCancelFromTheIpoBook(investor.id, lot.toLongLong(), floor.toLongLong());
    ExpectMenusUsable();
    // Closed by Escape and opened again from its menu, the book is as at its first opening:
    // no rows of before, the keyboard in its Client ID box.
    hands::KeyTo(Control<grid::DataGrid>("frmIPOOrderBook", "dxDBGrid1")->view(), Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmIPOOrderBook"); }, kAnswerMs));
    ASSERT_TRUE(hands::Pick(road_.Main().Action(menus::mniIPOOrdBook)));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmIPOOrderBook"); }, kAnswerMs));
    EXPECT_EQ(Control<grid::DataGrid>("frmIPOOrderBook", "dxDBGrid1")->rowCount(), 0);
    EXPECT_TRUE(uitest::WaitFor(
        [] {
            QWidget* box = Control("frmIPOOrderBook", "edtClientId");
            return box == QApplication::focusWidget() ||
                   box->isAncestorOf(QApplication::focusWidget());
        },
        kAnswerMs))
        << (QApplication::focusWidget() != nullptr
                ? QApplication::focusWidget()->objectName().toStdString()
                : std::string("no window"));
}

}  // namespace

namespace {

// The dealer picks his client from the Client ID list with the mouse: the entry he clicked is the
// one taken, though his typing had selected the first.
TEST_F(DealersDay, TheClientClickedInTheIpoBooksListIsTheOneTaken) {
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniIPOOrdBook"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmIPOOrderBook"); }, kAnswerMs));
    auto* client = Control<QLineEdit>("frmIPOOrderBook", "edtClientId");
    hands::TypeInto(client, QStringLiteral("INV000"));
    widgets::LookAheadList* list = nullptr;
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            for (QWidget* w : QApplication::allWidgets()) {
                auto* shown = qobject_cast<widgets::LookAheadList*>(w);
                if (shown != nullptr && shown->objectName() == QStringLiteral("lstInvID") &&
                    shown->isVisible() && shown->ListCount() >= 3) {
                    list = shown;
                }
            }
            return list != nullptr;
        },
        kAnswerMs));
    const QString third = list->ItemText(3);
    ASSERT_NE(third, list->ItemText(1));
    ASSERT_TRUE(hands::ClickItem(list, list->model()->index(2, 0)));
    hands::Click(Control("frmIPOOrderBook", "cmdrefresh"));
    EXPECT_EQ(client->text(), third);
}

}  // namespace
