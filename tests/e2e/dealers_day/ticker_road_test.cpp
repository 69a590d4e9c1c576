// The dealer's customise ticker: its settings offer the equities of his own markets, and the
// one he chooses shows its trades in the strip.
#include "DealersDay.h"
#include "market/frmCustomiseTicker.h"
#include "widgets/TickerStrip.h"
#include "widgets/grid/FlexGrid.h"

namespace {

using namespace dealersday;

TEST_F(DealersDay, TheCustomiseTickerOffersHisMarketsAndTheChosenInstrumentTicks) {
    const QString symbol = WatchRowSymbol(1);
    ASSERT_FALSE(symbol.isEmpty());
    AwayFromTheWatch();
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniCustomiseTicker"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmCustomiseTicker"); }, kAnswerMs));
    QWidget* ticker = Form("frmCustomiseTicker")->widget();
    QTest::mouseClick(ticker, Qt::RightButton, Qt::NoModifier, ticker->rect().center());
    QAction* settings = road_.Main().Action(QStringLiteral("mnuCustomiseTickerSettings"));
    ASSERT_NE(settings, nullptr);

    // His markets are NSE and BSE: every instrument offered is theirs, named with its series
    // and exchange; no Rix instrument, which would never trade for him.
    QStringList offered;
    QString chosen;
    QString chosenId;
    prompt_.answerMessage(prompt::vbYes);  // the settings apply at once
    prompt_.onModal([&](forms::FormBase& form) {
        auto* box = forms::FindControl<QLineEdit>(*form.widget(), QStringLiteral("txtSymbol"));
        auto* list =
            forms::FindControl<grid::FlexGrid>(*form.widget(), QStringLiteral("fxgSymbols"));
        auto* selected = forms::FindControl<grid::FlexGrid>(*form.widget(),
                                                            QStringLiteral("fxgSelectedSymbols"));
        ASSERT_NE(box, nullptr);
        ASSERT_NE(list, nullptr);
        hands::TypeInto(box, symbol);
        for (int r = 0; r < list->Rows(); ++r) {
            offered << list->TextMatrix(r, 1);
        }
        // Enter takes the keyboard to the list, Space ticks the first, Enter adds it.
        hands::Key(Qt::Key_Return);
        hands::Key(Qt::Key_Space);
        hands::Key(Qt::Key_Return);
        ASSERT_EQ(selected->Rows(), 1);
        chosen = selected->TextMatrix(0, 1);
        chosenId = selected->TextMatrix(0, 2);
        hands::Click(forms::FindControl<QPushButton>(*form.widget(), QStringLiteral("cmdOk")));
    });
    ASSERT_TRUE(hands::Pick(settings)) << "the ticker's menu item cannot be picked";
    ASSERT_FALSE(offered.isEmpty());
    for (const QString& text : offered) {
        EXPECT_TRUE(text.endsWith(QLatin1String(") NSE")) || text.endsWith(QLatin1String(") BSE")))
            << text.toStdString();
    }
    EXPECT_TRUE(offered.contains(symbol + QStringLiteral(" (EQ) NSE")))
        << offered.join('|').toStdString();
    EXPECT_EQ(chosen, symbol + QStringLiteral(" (EQ) NSE"));

    // The ticker, loaded again, asks for the trades of the one chosen.
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmCustomiseTicker"); }, kAnswerMs));
    auto& chosenTicker = forms::FormRegistry::Get<frmCustomiseTicker>();
    EXPECT_EQ(chosenTicker.settings().symbols, QStringLiteral("|") + chosenId);
    // The market trades: the strip shows the chosen instrument's trades.
    ASSERT_EQ(road_.sim().Command("set ticker on 100"), "ok");
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            for (const auto& [index, cell] : chosenTicker.strip().Cells()) {
                if (cell.text.contains(symbol)) {
                    return true;
                }
            }
            return false;
        },
        30000))
        << symbol.toStdString() << " never traded in the strip";
    ASSERT_EQ(road_.sim().Command("set ticker off"), "ok");
    ExpectMenusUsable();
}

}  // namespace
