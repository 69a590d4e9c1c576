// Escape closes each book, position window and statement the dealer opens from the menus,
// wherever the keyboard is in it: where the opening left it and in its grid after a click.
#include <QAbstractButton>
#include <QAbstractItemView>

#include "DealersDay.h"
#include "widgets/grid/FlexGrid.h"

namespace dealersday {
namespace {

struct Closing {
    const char* action;  // the menu item that opens the window
    const char* form;
};

constexpr Closing kClosings[] = {
    {"mniOrderBook", "frmEQOrdBook"},
    {"mniEQTradeBook", "frmEQTradeBook"},
    {"mniSpdOrderBook", "frmEQOrdSpread"},
    {"mniInvestorOrderBook", "frmInvestorOrdBook"},
    {"mniInvSpdBook", "frmInvesterSpdQuery"},
    {"mniInvestorTradeBook", "frmInvestorTradeBook"},
    {"mniEqPosition", "frmEqOrderPosition"},
    {"mnifnoPosition", "frmFNOTradePosition"},
    {"mniMarginStatement", "frmMarginStatement"},
    {"mniCashStatement", "frmCashStatement"},
    {"mniStockStatement", "frmStockStatement"},
};

// The first grid of the window the dealer sees.
QAbstractItemView* ShownGrid(forms::FormBase& form) {
    for (auto* view : form.widget()->findChildren<QAbstractItemView*>()) {
        if (view->isVisible() && view->width() > 40 && view->height() > 40 &&
            qobject_cast<QAbstractItemView*>(view) != nullptr && view->inherits("QTableView")) {
            return view;
        }
    }
    return nullptr;
}

}  // namespace

TEST_F(DealersDay, EscapeClosesEachBookPositionWindowAndStatementWhereverItsKeyboardIs) {
    QStringList open;
    for (const Closing& c : kClosings) {
        QAction* item = road_.Main().Action(QString::fromLatin1(c.action));
        ASSERT_TRUE(item != nullptr) << c.action;
        for (const int way : {0, 1, 2}) {
            const bool inGrid = way > 0;
            AwayFromTheWatch();
            ASSERT_TRUE(hands::Pick(item)) << c.action;
            ASSERT_TRUE(uitest::WaitFor([&] { return Showing(c.form); }, kAnswerMs)) << c.form;
            forms::FormBase& form = *Form(c.form);
            ASSERT_TRUE(uitest::WaitFor([&] { return forms::FormRegistry::ActiveForm() == &form; },
                                        kAnswerMs))
                << c.form;
            uitest::ProcessEventsFor(100);
            QString where = QStringLiteral("as opened");
            if (way == 2) {
                QWidget* box = nullptr;
                for (const char* name : {"cmbInvestorID", "edtInvestorID", "cmbInvestorId"}) {
                    if (box == nullptr) {
                        box = forms::FindControl<QWidget>(*form.widget(), QLatin1String(name));
                    }
                }
                QAbstractButton* refresh = nullptr;
                for (const char* name : {"cmdRefresh", "cmdrefresh"}) {
                    if (refresh == nullptr) {
                        refresh = forms::FindControl<QAbstractButton>(*form.widget(),
                                                                      QLatin1String(name));
                    }
                }
                if (box != nullptr && box->isVisible() && box->isEnabled()) {
                    hands::TypeInto(box, QStringLiteral("INV0001"));
                }
                if (refresh != nullptr && refresh->isVisible()) {
                    hands::Click(refresh);
                    uitest::WaitFor([&] { return refresh->isEnabled(); }, kAnswerMs);
                    uitest::ProcessEventsFor(300);
                }
                where = QStringLiteral("refreshed, ");
            }
            if (inGrid) {
                QAbstractItemView* grid = ShownGrid(form);
                if (grid == nullptr) {
                    form.Hide();
                    continue;
                }
                hands::Click(grid->viewport());
                where += QStringLiteral("in ") + grid->objectName();
            }
            const QWidget* focus = hands::Focused();
            const QString focused = focus != nullptr ? focus->objectName() : QString();
            hands::Key(Qt::Key_Escape);
            uitest::WaitFor([&] { return !form.Visible(); }, 2000);
            if (form.Visible()) {
                open << QString::fromLatin1(c.form) + QStringLiteral(" ") + where +
                            QStringLiteral(" (keyboard in ") + focused + QStringLiteral(")");
                form.Hide();
                uitest::ProcessEventsFor(100);
            }
        }
    }
    EXPECT_TRUE(open.isEmpty()) << "Escape left open: " << open.join(u'\n').toStdString();
}

// The margin statement opened again looks as at its first opening: the cell the dealer clicked
// in the last statement is not highlighted in the next, after Escape or the close box.
TEST_F(DealersDay, TheMarginStatementOpenedAgainHighlightsNoCellOfTheLast) {
    QAction* item = road_.Main().Action(QStringLiteral("mniMarginStatement"));
    auto* grid = static_cast<grid::FlexGrid*>(nullptr);
    const auto open = [&] {
        ASSERT_TRUE(hands::Pick(item));
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMarginStatement"); }, kAnswerMs));
        hands::TypeInto(Control("frmMarginStatement", "cmbInvestorID"), QStringLiteral("INV0001"));
        auto* refresh = Control<QPushButton>("frmMarginStatement", "cmdrefresh");
        hands::Click(refresh);
        ASSERT_TRUE(uitest::WaitFor([&] { return refresh->isEnabled(); }, kAnswerMs));
        grid = Control<grid::FlexGrid>("frmMarginStatement", "FGrid1");
        ASSERT_TRUE(
            uitest::WaitFor([&] { return grid->isVisible() && grid->height() > 40; }, kAnswerMs));
        uitest::ProcessEventsFor(100);
    };
    const auto look = [&] {
        return QStringLiteral("current %1,%2, %3 chosen")
            .arg(grid->currentRow())
            .arg(grid->currentColumn())
            .arg(grid->selectedItems().size());
    };
    ASSERT_NO_FATAL_FAILURE(open());
    const QString first = look();
    const auto closeBy = [&](const char* way) {
        // A click on the amount of "B. Margin Sources", which opens nothing.
        const QModelIndex cell = grid->model()->index(3, 3);
        ASSERT_TRUE(hands::ClickItem(grid, cell)) << way;
        ASSERT_NE(look(), first) << way << ": the click chose nothing";
        if (QLatin1String(way) == QLatin1String("Escape")) {
            hands::Key(Qt::Key_Escape);
        } else {
            Form("frmMarginStatement")->container()->close();
        }
        ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmMarginStatement"); }, kAnswerMs))
            << way;
        ASSERT_NO_FATAL_FAILURE(open());
        EXPECT_EQ(look(), first) << "opened again after " << way;
    };
    closeBy("Escape");
    closeBy("the close box");
}

}  // namespace dealersday
