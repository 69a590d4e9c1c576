// The dealer's customise ticker: its settings offer the equities of his own markets, and the
// one he chooses shows its trades in the strip.
#include <functional>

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

// The customise ticker is its user's: the next user, another dealer, finds neither the first
// one's strip nor his choice among the selected symbols; the first one finds his own again.
TEST_F(DealersDay, TheCustomiseTickerAndItsChoiceFollowTheirUser) {
    const QString symbol = WatchRowSymbol(1);
    AwayFromTheWatch();
    QAction* item = road_.Main().Action(QStringLiteral("mniCustomiseTicker"));
    QAction* settings = road_.Main().Action(QStringLiteral("mnuCustomiseTickerSettings"));
    const auto openSettings = [&](const std::function<void(forms::FormBase&)>& inside) {
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmCustomiseTicker"); }, kAnswerMs));
        QWidget* ticker = Form("frmCustomiseTicker")->widget();
        QTest::mouseClick(ticker, Qt::RightButton, Qt::NoModifier, ticker->rect().center());
        prompt_.onModal(inside);
        ASSERT_TRUE(hands::Pick(settings)) << "the ticker's menu item cannot be picked";
    };
    const auto selected = [](forms::FormBase& form) {
        QStringList rows;
        auto* list = forms::FindControl<grid::FlexGrid>(*form.widget(),
                                                        QStringLiteral("fxgSelectedSymbols"));
        for (int r = 0; list != nullptr && r < list->Rows(); ++r) {
            rows << list->TextMatrix(r, 1) + '=' + list->TextMatrix(r, 2);
        }
        return rows;
    };
    ASSERT_TRUE(hands::Pick(item));
    QStringList mine;
    prompt_.answerMessage(prompt::vbYes);
    ASSERT_NO_FATAL_FAILURE(openSettings([&](forms::FormBase& form) {
        hands::TypeInto(forms::FindControl<QLineEdit>(*form.widget(), QStringLiteral("txtSymbol")),
                        symbol);
        hands::Key(Qt::Key_Return);
        hands::Key(Qt::Key_Space);
        hands::Key(Qt::Key_Return);
        mine = selected(form);
        hands::Click(forms::FindControl<QPushButton>(*form.widget(), QStringLiteral("cmdOk")));
    }));
    ASSERT_EQ(mine.size(), 1);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmCustomiseTicker"); }, kAnswerMs));
    const QString list = forms::FormRegistry::Get<frmCustomiseTicker>().SymbolList();
    ASSERT_EQ(list, QStringLiteral("|") + mine.front().section('=', 1));

    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    EXPECT_FALSE(Showing("frmCustomiseTicker")) << "the last user's strip is shown";
    EXPECT_FALSE(item->isChecked());
    ASSERT_TRUE(hands::Pick(item));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmCustomiseTicker"); }, kAnswerMs));
    EXPECT_TRUE(forms::FormRegistry::Get<frmCustomiseTicker>().SymbolList().isEmpty());
    QStringList his{QStringLiteral("not read")};
    ASSERT_NO_FATAL_FAILURE(openSettings([&](forms::FormBase& form) {
        his = selected(form);
        hands::Click(forms::FindControl<QPushButton>(*form.widget(), QStringLiteral("cmdCancel")));
    }));
    EXPECT_EQ(his, QStringList{});

    // Switched on again by the other dealer, the strip comes back at this log-on with his own.
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn());
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmCustomiseTicker"); }, kAnswerMs));
    EXPECT_EQ(forms::FormRegistry::Get<frmCustomiseTicker>().SymbolList(), list);
    ExpectMenusUsable();
}

}  // namespace
