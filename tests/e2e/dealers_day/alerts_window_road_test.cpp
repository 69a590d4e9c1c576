// The alerts window through the sessions that use it: a price alert on each equity market of
// the Rix dealer, tested against the instrument's own tick, and the window of the next user,
// whose markets give it no exchange, left with nothing of the last user's.
#include "DealersDay.h"
#include "core/err/HuntERR31.h"
#include "core/refdata/MarketDisplayNames.h"
#include "widgets/LookAheadList.h"

namespace dealersday {
namespace {

class AlertsWindowDay : public DealersDay {
protected:
    void OpenAlerts() {
        hands::Key(Qt::Key_U, Qt::ControlModifier);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmAlerts"); }, kAnswerMs));
    }
    forms::VbComboBox* Combo(const char* name) {
        return Control<forms::VbComboBox>("frmAlerts", name);
    }
    grid::DataGrid& Rows() { return *Control<grid::DataGrid>("frmAlerts", "grdThis"); }
    // The first letters typed into the symbol box and Return: the look-ahead list's entry.
    void TakeFromList(const QString& letters) {
        hands::TypeInto(Control("frmAlerts", "edtSymbol"), letters);
        hands::Key(Qt::Key_Return);
    }
    // The value typed and Set Alerts clicked; what the dealer was told by it.
    QStringList Press(const QString& value) {
        const qsizetype before = prompt_.messageTexts().size();
        hands::TypeInto(Control("frmAlerts", "edtPresetVal"), value);
        hands::Click(Control<QPushButton>("frmAlerts", "cmdSetalerts"));
        return prompt_.messageTexts().mid(before);
    }
    // A click into the symbol box, which may lead it with the product, and letters typed on.
    void TypeAfterEntering(const QString& letters) {
        auto* box = Control<QLineEdit>("frmAlerts", "edtSymbol");
        hands::Click(box);
        ASSERT_TRUE(uitest::WaitFor([&] { return QApplication::focusWidget() == box; }, kAnswerMs));
        for (const QChar c : letters) {
            hands::Key(Qt::Key_A + (c.unicode() - u'A'));
        }
    }
    static const pelk::gen::Instrument& Listed(pelk::gen::Segment segment) {
        for (const pelk::gen::Instrument& i : Universe().instruments) {
            // The normal board, which every list of the Rix markets holds.
            if (i.segment == segment && i.tickSize1e4 > 100 && i.board == "NR") {
                return i;
            }
        }
        ADD_FAILURE() << "no demo equity of the market";
        return Universe().instruments.front();
    }
};

// Each equity market of the Rix dealer takes an alert at a price on the instrument's tick and
// refuses one off it with the tick message; a symbol no master holds is refused as invalid.
TEST_F(AlertsWindowDay, APriceAlertOnEachRixDealersMarketIsTestedAgainstItsTick) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    ASSERT_NO_FATAL_FAILURE(OpenAlerts());
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    struct Case {
        QString exchange;
        pelk::gen::Segment segment;
        bool withSeries;  // the list's entry carries the series or group
    };
    const Case cases[] = {
        {n.RixFirst, pelk::gen::Segment::RixEquity, false},
        {n.RixSecond, pelk::gen::Segment::VeyEquity, true},
        {n.BseEquity, pelk::gen::Segment::BseEquity, true},
    };
    const QString report = err::ReportText();
    int rows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exchange.toStdString());
        const pelk::gen::Instrument& i = Listed(c.segment);
        const QString symbol = QString::fromStdString(i.symbol);
        const QString entry =
            c.withSeries ? symbol + QStringLiteral(" (") + QString::fromStdString(i.series) + ')'
                         : symbol;
        ASSERT_NO_FATAL_FAILURE(PickInList(Combo("cmbExchange"), c.exchange));
        ASSERT_NO_FATAL_FAILURE(TakeFromList(symbol));
        ASSERT_EQ(Text("frmAlerts", "edtSymbol"), entry);
        const int32_t on = (i.basePrice1e4 / i.tickSize1e4) * i.tickSize1e4;
        EXPECT_EQ(Press(Price(on + 100)), QStringList{"Price is not in multiple of Tick Size"});
        EXPECT_EQ(Rows().table().recordCount(), rows);
        EXPECT_EQ(Press(Price(on)), QStringList{});
        ASSERT_TRUE(
            uitest::WaitFor([&] { return Rows().table().recordCount() == rows + 1; }, kAnswerMs));
        EXPECT_EQ(Rows().valueAt(rows, QStringLiteral("Symbol")).toString(), entry);
        EXPECT_EQ(Rows().valueAt(rows, QStringLiteral("Exch.")).toString(), c.exchange);
        ++rows;
        // The next alert starts clean.
        EXPECT_TRUE(Text("frmAlerts", "edtSymbol").isEmpty());
        EXPECT_TRUE(Text("frmAlerts", "edtPresetVal").isEmpty());
    }
    ASSERT_NO_FATAL_FAILURE(PickInList(Combo("cmbExchange"), n.RixFirst));
    hands::TypeInto(Control("frmAlerts", "edtSymbol"), QStringLiteral("QQNOSUCH"));
    EXPECT_EQ(Press(QStringLiteral("3000")), QStringList{"Invalid Symbol."});
    EXPECT_EQ(Rows().table().recordCount(), rows);
    EXPECT_FALSE(Showing("frmShowError"));
    EXPECT_EQ(err::ReportText(), report) << "an error was reported";
    // Closed and opened again, the window lists the same alerts.
    hands::KeyTo(Control("frmAlerts", "edtPresetVal"), Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmAlerts"); }, kAnswerMs));
    road_.Main().activateWindow();
    QApplication::setActiveWindow(&road_.Main());
    ASSERT_NO_FATAL_FAILURE(OpenAlerts());
    EXPECT_EQ(Rows().table().recordCount(), rows);
    ExpectMenusUsable();
}

// The currency investor sets an alert on a currency future; the next investor's markets give
// the window no exchange, and it offers none of the first one's products or contracts.
TEST_F(AlertsWindowDay, TheNextUsersWindowKeepsNoProductOrContractOfTheLast) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("INV0011")));
    ASSERT_NO_FATAL_FAILURE(AnswerAuthentication());
    ASSERT_NO_FATAL_FAILURE(OpenAlerts());
    ASSERT_NO_FATAL_FAILURE(PickInList(Combo("cmbProduct"), QStringLiteral("FUTCUR")));
    ASSERT_NO_FATAL_FAILURE(TypeAfterEntering(QStringLiteral("USD")));
    ASSERT_EQ(Text("frmAlerts", "edtSymbol"), QStringLiteral("FUTCUR-USD"));
    auto* list = Control<widgets::LookAheadList>("frmAlerts", "lstDisp");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible() && list->ListCount() > 0)
        << "the currency contracts are not listed";
    hands::KeyTo(Control("frmAlerts", "edtSymbol"), Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmAlerts"); }, kAnswerMs));

    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("INV0002")));
    ASSERT_NO_FATAL_FAILURE(AnswerAuthentication());
    ASSERT_NO_FATAL_FAILURE(OpenAlerts());
    EXPECT_EQ(Combo("cmbExchange")->ListCount(), 0) << Combo("cmbExchange")->Text().toStdString();
    EXPECT_EQ(Combo("cmbProduct")->ListCount(), 0);
    EXPECT_TRUE(Combo("cmbProduct")->Text().isEmpty()) << Combo("cmbProduct")->Text().toStdString();
    ASSERT_NO_FATAL_FAILURE(TypeAfterEntering(QStringLiteral("USD")));
    EXPECT_EQ(Text("frmAlerts", "edtSymbol"), QStringLiteral("USD"));
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(Rows().table().recordCount(), 0);
    // This investor trades nothing; the market menus are his.
    EXPECT_TRUE(road_.Main().Menu(QStringLiteral("mnuMarkets"))->menuAction()->isEnabled());
}

// A dealer's alerts live in his session only: the Rix dealer's sessions after his, with the
// alerts window open at their log-off, take none of them, and the dealer's own next session
// starts empty too.
TEST_F(AlertsWindowDay, AnotherUsersSessionsAndHisOwnNextTakeNoAlertOfTheFirst) {
    ASSERT_NO_FATAL_FAILURE(OpenAlerts());
    const pelk::gen::Instrument& i = Listed(pelk::gen::Segment::BseEquity);
    ASSERT_NO_FATAL_FAILURE(
        PickInList(Combo("cmbExchange"), refdata::MarketDisplayNames().BseEquity));
    ASSERT_NO_FATAL_FAILURE(TakeFromList(QString::fromStdString(i.symbol)));
    EXPECT_EQ(Press(Price((i.basePrice1e4 / i.tickSize1e4) * i.tickSize1e4)), QStringList{});
    ASSERT_EQ(Rows().table().recordCount(), 1);
    const QString mine = Rows().valueAt(0, QStringLiteral("Symbol")).toString();

    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE(session);
        ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
        if (!Showing("frmAlerts")) {
            ASSERT_NO_FATAL_FAILURE(OpenAlerts());
        }
        EXPECT_EQ(Rows().table().recordCount(), 0)
            << Rows().valueAt(0, QStringLiteral("Symbol")).toString().toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn());
    if (!Showing("frmAlerts")) {
        ASSERT_NO_FATAL_FAILURE(OpenAlerts());
    }
    // His own next session starts empty too: alerts live in the session that set them.
    uitest::ProcessEventsFor(300);
    EXPECT_EQ(Rows().table().recordCount(), 0) << mine.toStdString();
    ExpectMenusUsable();
}

// A modify left open at log-off goes with the alert it held: the next user's window offers
// Set Alerts over a usable grid, and his alert is set with no error report.
TEST_F(AlertsWindowDay, AModifyLeftOpenAtLogOffLeavesTheNextUserSetAlerts) {
    ASSERT_NO_FATAL_FAILURE(OpenAlerts());
    const pelk::gen::Instrument& i = Listed(pelk::gen::Segment::BseEquity);
    const QString price = Price((i.basePrice1e4 / i.tickSize1e4) * i.tickSize1e4);
    ASSERT_NO_FATAL_FAILURE(
        PickInList(Combo("cmbExchange"), refdata::MarketDisplayNames().BseEquity));
    ASSERT_NO_FATAL_FAILURE(TakeFromList(QString::fromStdString(i.symbol)));
    ASSERT_EQ(Press(price), QStringList{});
    ASSERT_EQ(Rows().table().recordCount(), 1);
    prompt_.answerMessage(prompt::vbOK);
    ASSERT_NO_FATAL_FAILURE(ClickCell(Rows(), 0, "Modify"));
    auto* set = Control<QPushButton>("frmAlerts", "cmdSetalerts");
    ASSERT_EQ(set->text(), QStringLiteral("Save"));

    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    if (!Showing("frmAlerts")) {
        ASSERT_NO_FATAL_FAILURE(OpenAlerts());
    }
    EXPECT_EQ(set->text(), QStringLiteral("&Set Alerts"));
    EXPECT_TRUE(Rows().isEnabled());
    EXPECT_TRUE(Control("frmAlerts", "edtSymbol")->isEnabled());
    const QString report = err::ReportText();
    ASSERT_NO_FATAL_FAILURE(
        PickInList(Combo("cmbExchange"), refdata::MarketDisplayNames().BseEquity));
    ASSERT_NO_FATAL_FAILURE(TakeFromList(QString::fromStdString(i.symbol)));
    EXPECT_EQ(Press(price), QStringList{});
    EXPECT_TRUE(uitest::WaitFor([&] { return Rows().table().recordCount() == 1; }, kAnswerMs));
    EXPECT_FALSE(Showing("frmShowError"));
    EXPECT_EQ(err::ReportText(), report) << "an error was reported";
    ExpectMenusUsable();
}

}  // namespace
}  // namespace dealersday
