// The pay-in and pay-out window offscreen: the query it sends, one row per symbol and one
// column per settlement in the grid of the record's exchange, the totals at the end, more
// settlements than the layout's columns, a screenshot, and the window whole on a narrow screen.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>

#include <cstddef>

#include "AccountsFixture.h"
#include "accounts/frmPayinPayout.h"
#include "books/InvestorIdBox.h"
#include "pelk/records/accounts.h"
#include "testsupport/NarrowWorkspace.h"

namespace {

using namespace accounts_test;

void Pay(int32_t exchange, int32_t settlement, int32_t date, int32_t qty, const char* symbol) {
    notification::PayInOutItem item;
    item.raw = {1, exchange, date, settlement, qty, nullptr, nullptr};
    item.firstText = offsetof(rec::PayInOutRec, Symbol);
    item.texts = {QString::fromLatin1(symbol), QStringLiteral("EQ")};
    notification::Road().UIPAYSTMTRP.push(std::move(item));
    notification::DispatchNotify(0, 0);
}

void End() {
    notification::Road().UIPAYSTMEND.push({});
    notification::DispatchNotify(0, 0);
}

using PayInOut = AccountsTest;

TEST_F(PayInOut, RowsBySymbolColumnsBySettlementAndTotals) {
    auto& w = forms::FormRegistry::Get<frmPayinPayout>();
    w.OpenFromMenu();
    w.cmbInvestorID()->setText(QStringLiteral(" INV1001 "));
    w.cmdrefresh_Click();
    const std::vector<Sent> sent = Taken("PAYINOUTQ");
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].ints, (std::vector<int32_t>{8, 0}));  // no equity group row
    EXPECT_EQ(sent[0].texts, QStringList{QStringLiteral("INV1001")});

    Pay(0, 2026245, 20261228, 100, "PLKSTEEL");
    Pay(0, 2026246, 20261229, -40, "PLKSTEEL");
    Pay(0, 2026245, 20261228, 250, "NOVAPOWER");  // back to the first settlement's column
    Pay(0, 2026245, 20261228, 0, "ZENBANK");      // no quantity: nothing
    Pay(1, 2026118, 20261228, -75, "ZENBANK");
    grid::FlexGrid& n = *w.fgrid2();
    ASSERT_EQ(n.Rows(), 8);  // four header rows, two per symbol
    EXPECT_TRUE(n.isRowHidden(4));
    EXPECT_EQ(n.TextMatrix(5, 0), QStringLiteral("PLKSTEEL"));
    EXPECT_EQ(n.TextMatrix(5, 2), QStringLiteral("100"));
    EXPECT_EQ(n.TextMatrix(5, 3), QStringLiteral("-40"));
    EXPECT_EQ(n.TextMatrix(7, 2), QStringLiteral("250"));
    EXPECT_EQ(n.TextMatrix(1, 2), QStringLiteral("28/12/2026"));
    EXPECT_EQ(n.TextMatrix(2, 3), QStringLiteral("2026246"));
    EXPECT_EQ(w.grdBsePayInOut()->TextMatrix(5, 2), QStringLiteral("-75"));

    // Five more settlements: the grid grows, Total stays last.
    for (int i = 0; i < 5; ++i) {
        Pay(0, 2026247 + i, 20261230, 10 * (i + 1), "PLKSTEEL");
    }
    EXPECT_EQ(n.Cols(), 10);
    EXPECT_EQ(n.TextMatrix(1, n.Cols() - 1), QStringLiteral("Total"));
    End();
    EXPECT_EQ(n.TextMatrix(5, n.Cols() - 1), QStringLiteral("210"));  // 100 - 40 + 150
    EXPECT_EQ(n.TextMatrix(7, n.Cols() - 1), QStringLiteral("250"));
    EXPECT_EQ(n.TextMatrix(4, n.Cols() - 1), QStringLiteral("0"));
    EXPECT_EQ(w.grdBsePayInOut()->TextMatrix(5, 7), QStringLiteral("-75"));
    notification::QueryEnd(notification::kPayInPayOut);
    EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("cmdrefresh"))->isEnabled());
    w.resize(1000, w.height());
    Shot(w, "frmPayinPayout.png");

    // Blanks only: the message, the grids emptied, nothing sent.
    w.cmbInvestorID()->setText(QStringLiteral("  "));
    w.cmdrefresh_Click();
    EXPECT_EQ(n.Rows(), 4);
    EXPECT_EQ(Taken("PAYINOUTQ").size(), 1U);
    EXPECT_EQ(prompt_.messageTexts(), QStringList{QStringLiteral("Enter Investor ID.")});
}

}  // namespace

// On a narrow screen, framed in the workspace: idle, the investor row shows whole under the
// caption with every caption's text and no grid; after an answer the grids show their header and
// rows inside the window.
TEST_F(PayInOut, OnANarrowScreenTheInvestorRowAndTheGridsShowWhole) {
    const uitest::NarrowWorkspace workspace;
    auto& w = forms::FormRegistry::Get<frmPayinPayout>();
    w.OpenFromMenu();
    QApplication::processEvents();
    ASSERT_NE(w.subWindow(), nullptr);
    const QWidget* form = w.widget();
    const auto insideClient = [form](const QWidget* c) {
        return form->rect().contains(QRect(c->mapTo(form, QPoint(0, 0)), c->size()));
    };
    const auto rowWhole = [&](const char* state) {
        for (const QWidget* c : {static_cast<const QWidget*>(w.cmbInvestorID()),
                                 form->findChild<const QWidget*>(QStringLiteral("cmdrefresh"))}) {
            EXPECT_TRUE(insideClient(c)) << state << " " << c->objectName().toStdString();
        }
        for (const char* name : {"Label1", "lblInvestName"}) {
            const auto* l = form->findChild<QLabel*>(QString::fromLatin1(name));
            EXPECT_TRUE(insideClient(l)) << state << " " << name;
            EXPECT_GE(l->width(), l->sizeHint().width()) << state << " " << name;
        }
    };
    // The whole window inside the workspace, its right edge included.
    const auto insideWorkspace = [&](const char* state) {
        const QRect room = forms::FormRegistry::WorkspaceRoom();
        EXPECT_TRUE(room.contains(w.subWindow()->geometry()))
            << state << " " << w.subWindow()->geometry().right() << " > " << room.right();
    };
    rowWhole("idle");
    insideWorkspace("idle");
    // Idle, the window is its collapsed outer height and no sliver of a grid shows below.
    EXPECT_EQ(w.container()->height(), forms::Twips::toPx(1200 * forms::VerticalScale()));
    EXPECT_FALSE(w.fgrid2()->isVisible());
    EXPECT_FALSE(w.grdBsePayInOut()->isVisible());
    w.container()->grab().save(QDir::current().absoluteFilePath("frmPayinPayout_idle.png"));

    w.cmbInvestorID()->setText(QStringLiteral("INV1001"));
    w.cmdrefresh_Click();
    Pay(0, 2026245, 20261228, 100, "PLKSTEEL");
    Pay(0, 2026246, 20261229, -40, "NOVAPOWER");
    Pay(1, 2026118, 20261228, -75, "ZENBANK");
    End();
    notification::QueryEnd(notification::kPayInPayOut);
    QApplication::processEvents();
    rowWhole("answered");
    insideWorkspace("answered");
    for (const grid::FlexGrid* g : {w.fgrid2(), w.grdBsePayInOut()}) {
        EXPECT_TRUE(insideClient(g)) << g->objectName().toStdString();
        // The header and the symbol's row show, not only the title.
        EXPECT_GE(g->viewport()->height(), g->rowViewportPosition(5) + g->rowHeight(5))
            << g->objectName().toStdString();
        EXPECT_GE(g->columnWidth(2), g->fontMetrics().horizontalAdvance(g->TextMatrix(1, 2)))
            << g->objectName().toStdString();
    }
    w.container()->grab().save(QDir::current().absoluteFilePath("frmPayinPayout_answered.png"));
}
