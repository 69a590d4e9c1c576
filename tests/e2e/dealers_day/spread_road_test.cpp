// The spread contracts in the dealer's hands: a spread typed into the quick entry shows its legs
// beside the ticket, Shift+F5 opens the local spread order book, and a depth window's Add Symbol
// opens the chooser in its own layout with the instruments listed.
#include <QLabel>

#include "DealersDay.h"
#include "market/frmTickerSettings.h"
#include "widgets/grid/FlexGrid.h"

namespace dealersday {
namespace {

TEST_F(DealersDay, ATypedSpreadShowsItsLegsAndShiftF5OpensTheLocalSpreadBook) {
    // With no watch active (the message window in front), Shift+F5.
    AwayFromTheWatch();
    hands::Key(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdSpread"); }, kAnswerMs));
    EXPECT_TRUE(Form("frmEQOrdSpread")
                    ->Caption()
                    .startsWith(QLatin1String("Local Spread Order Book ( DEALER01")))
        << Form("frmEQOrdSpread")->Caption().toStdString();

    QString spread;
    for (const pelk::gen::Instrument& i : Universe().instruments) {
        const QString name = QString::fromStdString(i.contractName);
        if (spread.isEmpty() && name.startsWith(QLatin1String("FUTIDX-")) &&
            name.endsWith(QLatin1String("-SPD"))) {
            spread = name;
        }
    }
    ASSERT_FALSE(spread.isEmpty()) << "the demo has no index future spread";
    PickInList(Control<forms::VbComboBox>("frmQOrderEntry", "cmbProduct"),
               QStringLiteral("FUTIDX"));
    hands::TypeInto(Control("frmQOrderEntry", "edtSymbol"), spread);
    hands::Key(Qt::Key_Tab);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQSpreadEntry"); }, kAnswerMs))
        << spread.toStdString();
    // A buy buys the near leg (beside BUY) and sells the far one (beside SELL).
    const QString bought = Control<QLabel>("frmEQSpreadEntry", "lblSpread1")->text();
    const QString sold = Control<QLabel>("frmEQSpreadEntry", "lblSpread2")->text();
    EXPECT_TRUE(bought.startsWith(QLatin1String("FUTIDX-")) &&
                bought.contains(spread.section(QLatin1Char('-'), 2, 2)))
        << bought.toStdString() << " for " << spread.toStdString();
    EXPECT_TRUE(sold.startsWith(QLatin1String("FUTIDX-")) &&
                sold.contains(spread.section(QLatin1Char('-'), 3, 3)))
        << sold.toStdString() << " for " << spread.toStdString();
    // Any other text hides the panel again.
    hands::TypeInto(Control("frmQOrderEntry", "edtSymbol"), QStringLiteral("F"));
    EXPECT_TRUE(uitest::WaitFor([] { return !Showing("frmEQSpreadEntry"); }, kAnswerMs));
}

TEST_F(DealersDay, AddSymbolOfADepthWindowListsTheInstrumentsInItsOwnLayout) {
    ASSERT_NO_FATAL_FAILURE(DepthFromWatchTakesF2("frmStkQt"));
    CloseTicket();
    // The chooser takes its layout when it loads: from its caller, not the ticker settings.
    QString caption;
    int listed = 0;
    prompt_.onModal([&](forms::FormBase& f) {
        caption = f.Caption();
        if (auto* chooser = dynamic_cast<frmTickerSettings*>(&f)) {
            listed = chooser->fxgSymbols().Rows();
        }
        f.Hide();
    });
    road_.Main().Click(QStringLiteral("mnuAddSymbol"));
    EXPECT_EQ(caption, QStringLiteral("Add Symbol"));
    EXPECT_GT(listed, 1);
}

}  // namespace
}  // namespace dealersday
