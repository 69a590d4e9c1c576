// The dealer's bulk upload: a file of orders browsed in Trading > Batch Upload and placed with
// its button; what pelksim received, what the window and the file show afterwards, and a line
// the window refuses with the field named.
#include "BulkRoad.h"
#include "shell/messagecentre/frmMessageWindow.h"

namespace dealersday {
namespace {

TEST_F(BulkRoad, AValidFilePlacesEveryOrderAndMarksItsLines) {
    const auto equities = NseEquities(2);
    ASSERT_EQ(equities.size(), 2u);
    const QString path =
        Write({Line(*equities[0], 1, "INV0001"), Line(*equities[1], 2, "INV0005")});
    const size_t before = Received().size();
    InBulkWindow(path, [&](forms::FormBase& window) {
        auto* place = Control<QPushButton>("frmBulkOrder", "Command1");
        ASSERT_EQ(GridRows().size(), 3) << GridRows().join('\n').toStdString();
        EXPECT_EQ(window.Caption(), QStringLiteral("Batch Upload - ") + path);
        ASSERT_TRUE(place->isEnabled())
            << Control<QLabel>("frmBulkOrder", "Label1")->text().toStdString()
            << prompt_.messageTexts().join('|').toStdString();
        hands::Click(place);
        ASSERT_TRUE(ReceivedCount(before + 2)) << prompt_.messageTexts().join('|').toStdString();
        ASSERT_TRUE(uitest::WaitFor([] { return GridRows().size() == 1; }, kAnswerMs))
            << GridRows().join('\n').toStdString();
    });
    // Closed after its pass, the window gives the main window the keyboard back.
    EXPECT_TRUE(uitest::WaitFor(
        [&] { return QApplication::activeWindow() == road_.Main().window(); }, kAnswerMs))
        << "the active window is "
        << (QApplication::activeWindow() != nullptr
                ? QApplication::activeWindow()->objectName().toStdString()
                : std::string("none"));
    // pelksim took both orders as the file gave them: the instrument (no board suffix on a
    // market without boards), the investor, the quantity.
    const std::vector<DayOrderRecord> got = Received();
    ASSERT_GE(got.size(), before + 2);
    for (size_t n = 0; n < 2; ++n) {
        const DayOrderRecord& r = got[before + n];
        ASSERT_NE(r.instrument, nullptr);
        EXPECT_EQ(r.instrument->symbol, equities[n]->symbol);
        EXPECT_EQ(r.client, n == 0 ? "INV0001" : "INV0005");
        EXPECT_EQ(r.quantity, static_cast<int32_t>((n + 1) * equities[n]->lotSize));
        EXPECT_EQ(r.side, 0);
    }
    const QStringList lines = FileLines(path);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].contains(",YES,") && lines[2].contains(",YES,"))
        << lines.join('\n').toStdString();
    EXPECT_FALSE(Told("Invalid instrument"));
    ExpectMenusUsable();
}

TEST_F(BulkRoad, AnInvestorIdTooLongForItsFieldIsRefusedWithTheFieldNamed) {
    const auto equities = NseEquities(1);
    ASSERT_EQ(equities.size(), 1u);
    const QString path = Write({Line(*equities[0], 1, "INV0004ABCDEFGHIJKLM")});
    const size_t before = Received().size();
    InBulkWindow(path, [&](forms::FormBase&) {
        ASSERT_EQ(GridRows().size(), 2);
        EXPECT_FALSE(Control<QPushButton>("frmBulkOrder", "Command1")->isEnabled());
        EXPECT_EQ(Control<QLabel>("frmBulkOrder", "Label1")->text(), "Invalid Orders");
    });
    EXPECT_TRUE(
        Told("line 2 refused: Investor ID holds 12 characters; INV0004ABCDEFGHIJKLM has 20."));
    QTest::qWait(300);
    EXPECT_EQ(Received().size(), before) << "nothing went out for another client";
    ExpectMenusUsable();
}

// The server refuses every row: each refusal is told once on the log tab and once on the
// exchange tab, where the dealer follows the pass, and it moves the pass by one row only.
TEST_F(BulkRoad, RowsTheServerRefusesAreToldOnTheExchangeTabAndThePassGoesOnRowByRow) {
    const auto equities = NseEquities(3);
    ASSERT_EQ(equities.size(), 3u);
    orders_->SetAnswer(pelk::sim::OrderAnswer::RejectBySystem);
    orders_->SetRejection(10, "");  // the reason comes from the workstation's code table
    const QString path = Write({Line(*equities[0], 1, "INV0001"), Line(*equities[1], 1, "INV0005"),
                                Line(*equities[2], 1, "INV0003")});
    const size_t before = road_.sim().RequestCount("EQORADRQ");
    const auto refusals = [](QPlainTextEdit* box) {
        return box->toPlainText().count(
            QStringLiteral("Order Rejected [ Rejected Reason: "
                           "Invalid instrument ]"));
    };
    auto& messages = dynamic_cast<frmMessageWindow&>(*Form("frmMessageWindow"));
    const int shownBefore = refusals(messages.Log_txt(0));
    const int loggedBefore = refusals(messages.Log_txt(4));
    InBulkWindow(path, [&](forms::FormBase&) {
        auto* place = Control<QPushButton>("frmBulkOrder", "Command1");
        ASSERT_TRUE(place->isEnabled());
        hands::Click(place);
        ASSERT_TRUE(uitest::WaitFor(
            [&] { return refusals(messages.Log_txt(4)) == loggedBefore + 3; }, kAnswerMs))
            << messages.Log_txt(4)->toPlainText().toStdString();
        ASSERT_TRUE(uitest::WaitFor(
            [] { return Control<QPushButton>("frmBulkOrder", "Command2")->isEnabled(); },
            kAnswerMs));
        EXPECT_EQ(Control<QLabel>("frmBulkOrder", "Label1")->text(), "Batch Order Sent");
        // What the server made of them: none taken.
        EXPECT_EQ(Control<QLabel>("frmBulkOrder", "Label2")->text(), "0 accepted, 3 refused");
        EXPECT_EQ(Control<QLabel>("frmBulkOrder", "Label3")->text(), "of 3");
        // Each refused row stays, with the refusal, for the dealer to mend and send again.
        EXPECT_EQ(GridRows().size(), 4) << GridRows().join('\n').toStdString();
    });
    for (const QString& line : FileLines(path).mid(1)) {
        EXPECT_TRUE(line.contains(",NO,")) << line.toStdString();
    }
    QTest::qWait(300);
    EXPECT_EQ(road_.sim().RequestCount("EQORADRQ"), before + 3);
    EXPECT_EQ(refusals(messages.Log_txt(0)), shownBefore + 3)
        << messages.Log_txt(0)->toPlainText().toStdString();
    // One row in flight at a time: each row's refusal comes before the next row is sent.
    QStringList pass;
    for (const QString& line : messages.Log_txt(4)->toPlainText().split(u'\n')) {
        if (line.contains(QLatin1String("Bulk Order Sent"))) {
            pass << QStringLiteral("sent");
        } else if (line.contains(QLatin1String("Bulk Order Rejected"))) {
            pass << QStringLiteral("refused");
        }
    }
    EXPECT_EQ(pass.mid(pass.size() - 6),
              QStringList({"sent", "refused", "sent", "refused", "sent", "refused"}));
    orders_->SetAnswer(pelk::sim::OrderAnswer::Accept);
    ExpectMenusUsable();
}

// The same refusal on the ticket's road: the one send of the program names the field, nothing
// goes out, and the ticket keeps what was typed for the dealer to mend.
TEST_F(DealersDay, ATicketsInvestorIdTooLongForItsFieldIsRefusedWithTheFieldNamed) {
    const pelk::gen::Instrument& i = Instrument(WatchRowSymbol(1));
    OpenTicketFor(i);
    const size_t before = Received().size();
    hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QString::number(i.lotSize));
    hands::TypeInto(Control("frmEQOrderEntry", "edtprice"),
                    Price(i.basePrice1e4 - 4 * i.tickSize1e4));
    hands::TypeInto(Control("frmEQOrderEntry", "edtInvestorID"),
                    QStringLiteral("INV0004ABCDEFGHIJKLM"));
    hands::Click(Control<QPushButton>("frmEQOrderEntry", "cmd_Order"));
    EXPECT_TRUE(uitest::WaitFor(
        [&] { return Told("Investor ID holds 12 characters; INV0004ABCDEFGHIJKLM has 20."); },
        kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    QTest::qWait(300);
    EXPECT_EQ(Received().size(), before) << "nothing went out for another client";
    EXPECT_EQ(Text("frmEQOrderEntry", "edtQty"), QString::number(i.lotSize));
    CloseTicket();
    ExpectMenusUsable();
}

}  // namespace
}  // namespace dealersday
