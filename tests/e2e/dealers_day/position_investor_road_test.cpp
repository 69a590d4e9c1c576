// A position window filled for one investor, then another investor typed into its box and taken
// from the list by a click on the menu bar: the rows on screen are no longer the box's investor's,
// and neither a row's square-off nor SquareOff All sends anything for the investor in the box.

#include "DealersDay.h"
#include "books/InvestorIdBox.h"
#include "core/refdata/mdlLineReader.h"

namespace {

using namespace dealersday;
namespace hands = uitest::hands;

struct PositionWindow {
    const char* item;
    const char* form;
    const char* grid;
};
void PrintTo(const PositionWindow& w, std::ostream* out) {
    *out << w.form;
}

class PositionInvestor : public DealersDay, public ::testing::WithParamInterface<PositionWindow> {};

TEST_P(PositionInvestor, RowsOfOneInvestorAreNeverSquaredOffForTheNextInTheBox) {
    const PositionWindow w = GetParam();
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QLatin1String(w.item))));
    ASSERT_TRUE(uitest::WaitFor([&] { return Showing(w.form); }, kAnswerMs));
    auto* box = Control<books::InvestorIdBox>(w.form, "cmbInvestorID");
    ASSERT_NE(box, nullptr);
    hands::TypeInto(box, QStringLiteral("INV0001"));
    auto* refresh = Control<QPushButton>(w.form, "cmdrefresh");
    const size_t asked = road_.sim().RequestCount("EQPOSIRQ");
    hands::Click(refresh);
    ASSERT_TRUE(road_.sim().WaitRequests("EQPOSIRQ", asked + 1, kAnswerMs));
    auto* g = Control<grid::DataGrid>(w.form, w.grid);
    ASSERT_NE(g, nullptr);
    const auto squarable = [&] {
        for (int r = 0; r < g->rowCount(); ++r) {
            if (g->valueAt(g->tableRow(r), QStringLiteral("SQOff")).toString() ==
                QLatin1String("SQ")) {
                return r;
            }
        }
        return -1;
    };
    ASSERT_TRUE(
        uitest::WaitFor([&] { return refresh->isEnabled() && squarable() >= 0; }, kAnswerMs))
        << Rows(w.form, w.grid).join('\n').toStdString();

    // Part of another ID typed, the list open on its first match; a click on the menu bar
    // takes that entry into the box.
    hands::TypeInto(box, QStringLiteral("INV001"));
    ASSERT_TRUE(box->list().isVisible());
    ASSERT_NO_FATAL_FAILURE(ReachForTheMenuBar());
    const QString other = box->text().trimmed();
    ASSERT_TRUE(other.startsWith(QLatin1String("INV001"))) << other.toStdString();

    // Whatever still shows, its square-offs send nothing for him.
    const size_t requests = road_.sim().RequestCount("BULKDLRQ");
    if (const int row = squarable(); row >= 0) {
        prompt_.answerMessage(prompt::vbOK);
        ASSERT_NO_FATAL_FAILURE(ClickCell(*g, row, "SQOff"));
    }
    if (auto* all = Control<QPushButton>(w.form, "cmdSquareoff"); all->isEnabled()) {
        prompt_.answerMessage(prompt::vbOK);
        hands::Click(all);
    }
    EXPECT_FALSE(road_.sim().WaitRequests("BULKDLRQ", requests + 1, 1500))
        << "a square-off went out for " << other.toStdString() << " from INV0001's rows";
    EXPECT_EQ(g->rowCount(), 0) << Rows(w.form, w.grid).join('\n').toStdString();
    hands::Key(Qt::Key_Escape);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PositionInvestor,
    ::testing::Values(PositionWindow{"mnifnoPosition", "frmFNOTradePosition", "grdFnoPos"},
                      PositionWindow{"mniEqPosition", "frmEqOrderPosition", "grdEqPos"}),
    [](const ::testing::TestParamInfo<PositionWindow>& info) {
        return std::string(info.param.form);
    });

// The holdings of one investor, another typed over him: no holding of the first is offered for
// sale to the second.
TEST_F(DealersDay, AHoldingOfOneInvestorIsNeverOfferedForSaleToTheNextInTheBox) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    AwayFromTheWatch();
    hands::Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStockStatement"); }, kAnswerMs));
    auto* box = Control<books::InvestorIdBox>("frmStockStatement", "cmbInvestorID");
    hands::TypeInto(box, QStringLiteral("INV0003"));
    auto* refresh = Control<QPushButton>("frmStockStatement", "cmdrefresh");
    hands::Click(refresh);
    auto* g = Control<grid::DataGrid>("frmStockStatement", "grdStock");
    // The shown holdings he may sell: of his market, with a symbol the masters name.
    const auto sellable = [&] {
        std::vector<int> rows;
        for (int r = 0; r < g->rowCount(); ++r) {
            const int t = g->tableRow(r);
            if (g->valueAt(t, QStringLiteral("Sell")).toString() == QLatin1String("SELL") &&
                !mdlLineReader::GetDisplaySymbol(
                     g->valueAt(t, QStringLiteral("Symbol1")).toString())
                     .trimmed()
                     .isEmpty()) {
                rows.push_back(r);
            }
        }
        return rows;
    };
    ASSERT_TRUE(
        uitest::WaitFor([&] { return refresh->isEnabled() && !sellable().empty(); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();

    hands::TypeInto(box, QStringLiteral("INV001"));
    ASSERT_NO_FATAL_FAILURE(ReachForTheMenuBar());
    const QString other = box->text().trimmed();
    ASSERT_NE(other, QStringLiteral("INV0003"));
    for (const int row : sellable()) {
        ASSERT_NO_FATAL_FAILURE(ClickCell(*g, row, "Sell"));
        if (uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, 1500)) {
            EXPECT_NE(Text("frmEQOrderEntry", "edtInvestorID").trimmed(), other)
                << "INV0003's holding offered for sale to " << other.toStdString();
            hands::Key(Qt::Key_Escape);
            break;
        }
    }
    EXPECT_EQ(g->rowCount(), 0) << "INV0003's holdings shown under " << other.toStdString();
}

}  // namespace
