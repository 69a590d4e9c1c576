// Adding scrips to a watch list from the watch-list window's Add Scrip: the instrument search
// hands the ticked contracts to the list, and Insert with nothing ticked keeps the results.
#include <QListWidget>

#include "DealersDay.h"
#include "core/err/HuntERR31.h"
#include "widgets/grid/FlexGrid.h"

namespace dealersday {
namespace {

constexpr int kSymbolColumn = 2;
constexpr int kTickColumn = 7;

TEST_F(DealersDay, AddScripListsTheTickedSpreadContractInTheWatchList) {
    // Ctrl+D: the watch-list window, with its first list chosen.
    AwayFromTheWatch();
    hands::Key(Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMwNavigatiion"); }, kAnswerMs));
    auto* names = Control<QListWidget>("frmMwNavigatiion", "lstWatchName");
    ASSERT_NE(names, nullptr);
    ASSERT_GT(names->count(), 0);
    QTest::mouseClick(names->viewport(), Qt::LeftButton, Qt::NoModifier,
                      names->visualItemRect(names->item(0)).center());
    auto* scrips = Control<QListWidget>("frmMwNavigatiion", "lstSymbol");
    const int listed = scrips->count();
    const QString reportBefore = err::ReportText();

    QString contract;
    bool searched = false;
    prompt_.onModal([&](forms::FormBase& search) {
        searched = true;
        ASSERT_EQ(search.name(), QLatin1String("frmInstrumentSelect"));
        auto* grid = search.widget()->findChild<grid::FlexGrid*>();
        ASSERT_NE(grid, nullptr);
        const auto close = [&] {
            hands::Click(search.widget()->findChild<QWidget*>(QStringLiteral("cmdClose")));
        };
        PickInList(Control<forms::VbComboBox>("frmInstrumentSelect", "cmbEq"),
                   QStringLiteral("FUTSTK"));
        // The box takes the product's prefix when it gets the keyboard; one more character of
        // a spread contract's name lists the contracts so named.
        QString wanted;
        for (const pelk::gen::Instrument& i : Universe().instruments) {
            const QString name = QString::fromStdString(i.contractName);
            if (wanted.isEmpty() && name.startsWith(QLatin1String("FUTSTK-")) &&
                name.contains(QLatin1String("-SPD"))) {
                wanted = name;
            }
        }
        ASSERT_FALSE(wanted.isEmpty()) << "the demo has no stock future spread";
        QWidget* box = Control("frmInstrumentSelect", "edtsymb");
        hands::Click(box);
        // The window manager's part: the click activates the search window.
        if (QApplication::focusWidget() != box) {
            box->window()->activateWindow();
            QApplication::setActiveWindow(box->window());
            box->setFocus(Qt::MouseFocusReason);
        }
        ASSERT_EQ(Text("frmInstrumentSelect", "edtsymb"), QStringLiteral("FUTSTK-"));
        hands::Key(wanted.at(7).unicode());
        int spread = -1;
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                for (int r = 1; r < grid->Rows() && spread < 0; ++r) {
                    if (grid->TextMatrix(r, kSymbolColumn).contains(QLatin1String("-SPD"))) {
                        spread = r;
                    }
                }
                return spread > 0;
            },
            kAnswerMs))
            << "no spread contract among " << grid->Rows() << " rows";
        contract = grid->TextMatrix(spread, kSymbolColumn);
        const int rows = grid->Rows();

        // Enter with nothing ticked: told so, and the results stay for the pick.
        const QModelIndex symbolCell = grid->model()->index(spread, kSymbolColumn);
        grid->scrollTo(symbolCell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualRect(symbolCell).center());
        hands::Key(Qt::Key_Return);
        EXPECT_TRUE(Told("Please select any one script"));
        const qsizetype told = prompt_.messageTexts().size();
        EXPECT_EQ(grid->Rows(), rows);
        EXPECT_EQ(grid->TextMatrix(spread, kSymbolColumn), contract) << "the results were emptied";

        // The contract ticked by a click on its box, then Insert.
        const QModelIndex tick = grid->model()->index(spread, kTickColumn);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualRect(tick).center());
        EXPECT_EQ(grid->TextMatrix(spread, kTickColumn), QStringLiteral("\u00fe"));
        hands::Click(search.widget()->findChild<QWidget*>(QStringLiteral("cmdInsert")));
        EXPECT_EQ(prompt_.messageTexts().size(), told)
            << prompt_.messageTexts().join('|').toStdString();
        EXPECT_TRUE(search.Visible()) << "the search stays open for more";
        EXPECT_EQ(scrips->count(), listed + 1) << "listed while the search is open";
        close();
    });
    hands::Click(Control("frmMwNavigatiion", "cmdclear"));
    ASSERT_TRUE(searched) << "Add Scrip opened no search";
    EXPECT_EQ(err::ReportText(), reportBefore) << err::ReportText().toStdString();
    ASSERT_FALSE(contract.isEmpty());
    // Update List keeps it: the list read back holds the contract.
    auto* update = Control("frmMwNavigatiion", "cmdSave");
    ASSERT_TRUE(update->isEnabled());
    hands::Click(update);
    EXPECT_EQ(scrips->count(), listed + 1);
    EXPECT_FALSE(scrips->findItems(contract + QLatin1Char('/'), Qt::MatchStartsWith).isEmpty())
        << scrips->item(scrips->count() - 1)->text().toStdString();
    ExpectMenusUsable();
}

}  // namespace
}  // namespace dealersday
