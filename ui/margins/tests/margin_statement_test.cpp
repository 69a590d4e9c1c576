// The margin statement offscreen: the line margins by flag, a statement of two products with
// the usage total and each line's margin, the rows of the group's products in both views, the
// checks before anything is sent, the drill-down's page address, and screenshots of both views.
#include <gtest/gtest.h>

#include <QTest>

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableWidgetItem>
#include <QUrlQuery>

#include <cstddef>

#include "books/InvestorIdBox.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "margins/frmEquityMargins.h"
#include "margins/frmFnoMarginCons.h"
#include "margins/frmMarginStatement.h"
#include "pelk/records/queries.h"
#include "shell/lists/RefDataLists.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/frmDummy.h"
#include "shell/modules/StartupValues.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/Items.h"
#include "shell/notification/QueryEnd.h"
#include "testsupport/NarrowWorkspace.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/FlexGrid.h"

namespace {

namespace rec = pelk::records;
using L = rec::MarginLimitsRec;

// Queues one statement record and delivers it at once, so a test can read the grid on its next
// line. The order of the texts is what ties each amount to its row: the first ends in row 2, the
// third (45200.5) in row 5 and the last (-1500) in row 28. A text inserted in the middle would
// shift all the amounts after it.
void Statement(const char* closing, const char* stockMargins = "0") {
    notification::MarginStatementItem item;
    item.firstText = 0;
    item.texts = {QString::fromLatin1(closing), QStringLiteral("0"),
                  QStringLiteral("45200.5"),    QStringLiteral("1250"),
                  QStringLiteral("38000"),      QStringLiteral("15000"),
                  QStringLiteral("20000"),      QString::fromLatin1(stockMargins),
                  QStringLiteral("62000.75"),   QStringLiteral("980.25"),
                  QStringLiteral("-1500")};
    notification::Road().UIMARVIEWP.push(std::move(item));
    notification::DispatchNotify(0, 0);
}

// One limits record reduced to the fields the tests vary. The flags choose which of the amounts A
// to E enter the margin of the product's two lines, and held is the margin already held for that
// product.
struct Limits {
    int32_t product;
    bool last;
    const char *inFlag, *dcFlag, *held;
};
// Queues and delivers one limits record. The product and the last-record mark are set as raw
// values, while the texts begin at the offset of st_IntraDayLimit, so their order has to follow
// the record's fields from there on.
void Limit(const Limits& l) {
    notification::MarginLimitsItem item;
    item.raw.st_Product = l.product;
    // The mark is -1 rather than 1, the value Visual Basic gives to True.
    item.raw.st_LastRecord = l.last ? -1 : 0;
    item.firstText = offsetof(L, st_IntraDayLimit);
    item.texts = {
        QStringLiteral("500000"),      QStringLiteral("250000"),    QString::fromLatin1(l.inFlag),
        QString::fromLatin1(l.dcFlag), QStringLiteral("100000"),    QStringLiteral("3500"),
        QStringLiteral("-1200"),       QString::fromLatin1(l.held), QStringLiteral("12000"),
        QStringLiteral("-8000"),       QStringLiteral("0")};
    notification::Road().UIMARLIMITS.push(std::move(item));
    notification::DispatchNotify(0, 0);
}

class MarginStatement : public ::testing::Test {
protected:
    // Fills the group data that the window reads: group 1 gets products 2 and 5 and group 2 gets
    // its own row, so list index 0 is a group of exactly two products. Tests that call DestroyAll
    // in a loop run this again on each pass, because frmDummy goes down with the other forms.
    void SetUp() override {
        session::Session().Edition = 1;
        session::Session().InvestorLogin = false;
        margins::FnoProductSwitch() = [] { return true; };
        auto& dummy = forms::FormRegistry::Get<frmDummy>();
        dummy.InitDummy();
        dummy.RandomAddRowsToGrid(1, QStringLiteral("CASH"), 2, 0);
        dummy.RandomAddRowsToGrid(1, QStringLiteral("CASH"), 5, 0);
        dummy.RandomAddRowsToGrid(2, QStringLiteral("COMM"), 0, 2);
    }
    // The group arrays live outside the forms, so destroying the forms does not empty them.
    // Without the two ReDim calls the groups of one test would still be there for the next.
    void TearDown() override {
        forms::FormRegistry::DestroyAll();
        messagecentre::GroupEntries().ReDim(0);
        messagecentre::GroupList().ReDim(0);
    }

    // Gives the registry's window, loaded, with its group box filled from the current group list.
    // Groups must therefore be added before this call. It is called again after an unload, since
    // ensureLoaded brings the form back.
    frmMarginStatement& Window() {
        auto& w = forms::FormRegistry::Get<frmMarginStatement>();
        w.ensureLoaded();
        QStringList groups;
        for (const QString& g : messagecentre::GroupList()) {
            groups << g;
        }
        mdlGenericCodes::FillGroupCombo({*w.cmbGroup(), *w.lblGroup()}, groups,
                                        messagecentre::GroupEntries().Count());
        // The fit follows the filling because the width depends on the names in the box; a name
        // added later needs another call, as the caption test makes.
        w.FitGroupBox();
        return w;
    }
    // Column 3 holds the statement's amounts, read as the formatted text and not as a number. A
    // hidden row can be read too, so the amounts can be checked in either view.
    static QString A(frmMarginStatement& w, int row) { return w.FGrid1()->TextMatrix(row, 3); }
    // Events run for a moment between show and grab so that layout and painting are done before
    // the picture is taken. The picture goes to the current directory and is not compared with
    // anything.
    static void Shot(QWidget& w, const char* file) {
        w.show();
        uitest::ProcessEventsFor(50);
        w.grab().save(QDir::current().absoluteFilePath(QString::fromLatin1(file)));
    }

    // Answers are queued here before the click that raises the message. The texts of the messages
    // pile up over a test, so a second message makes the list two long.
    uitest::ScriptedPrompt prompt_;
};

// Checks the arithmetic without a window. With A=-1000, B=300, C=50, D=20 and E=400, flag N gives
// -1000+300-400 = -1100, and flag A adds C and D to reach -1030. Flags are case-sensitive: a small
// n, an empty flag or an unknown one gives no margin at all, which is not the same as a margin of
// zero, and no suffix.
TEST_F(MarginStatement, LineMarginsByFlag) {
    const margins::StatementSections s{-1000, 300, 50, 20, 400};
    struct Case {
        const char* flag;
        std::optional<double> margin;
        const char* suffix;
    };
    const Case cases[] = {
        {"N", -1100, "(A+B-E)"},     {"C", -1050, "(A+B+C-E)"}, {"S", -1080, "(A+B+D-E)"},
        {"A", -1030, "(A+B+C+D-E)"}, {"n", std::nullopt, ""},   {"", std::nullopt, ""},
        {"X", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        // The doubles are compared exactly, which holds because these inputs are whole numbers and
        // their sums carry no rounding.
        EXPECT_EQ(margins::LineMargin(QString::fromLatin1(c.flag), s), c.margin) << c.flag;
        EXPECT_EQ(margins::FlagSuffix(QString::fromLatin1(c.flag)), QString::fromLatin1(c.suffix));
    }
    // E counts as an absolute value either way.
    EXPECT_EQ(margins::LineMargin(QStringLiteral("N"), {100, 0, 0, 0, -40}), 60.0);
    // Three outcomes are kept apart: grouped digits are read as a number, an empty text counts as
    // 0, and a text that is no number gives no value.
    EXPECT_EQ(margins::ReadAmount(QStringLiteral("1,234,567.89")), 1234567.89);
    EXPECT_EQ(margins::ReadAmount(QString()), 0.0);
    EXPECT_EQ(margins::ReadAmount(QStringLiteral("n/a")), std::nullopt);
    EXPECT_EQ(margins::StatementAmount(-98765.4), QStringLiteral("-98,765.40"));
}

// Follows one whole query: Refresh marks the group's products, the statement record brings the
// closing balance and collateral, the limits records bring the held margins, and the last of them
// completes the totals and line margins. The same window is then switched to the limits view and
// back.
TEST_F(MarginStatement, AStatementOfTwoProductsTotalsTheUsageAndComputesEachLine) {
    frmMarginStatement& w = Window();
    w.cmbInvestorID()->setText(QStringLiteral("INV0001"));
    w.cmbGroup()->setListIndex(0);
    w.cmdrefresh_Click();  // nobody answers here: the window is given back at once
    EXPECT_TRUE(w.cmdrefresh()->isEnabled());
    EXPECT_EQ(w.ProductMarks()[0], QStringLiteral("Equity"));
    EXPECT_EQ(w.ProductMarks()[1], QStringLiteral("Derivatives"));
    EXPECT_TRUE(w.ProductMarks()[2].isEmpty());

    // The statement comes before the limits because the line margins draw on both: A, C and D
    // arrive here (250000.5, 20000 and 35000), B with the limits records.
    Statement("250000.5", "35000");
    EXPECT_EQ(A(w, 2), QStringLiteral("250,000.50"));
    EXPECT_EQ(A(w, 28), QStringLiteral("-1,500.00"));
    EXPECT_TRUE(w.cmdCheck()->isEnabled());
    // All three records carry the same 100000, 12000 and -8000, yet rows 3, 4 and 16 show each
    // amount once and not three times. The held margins do add up: 18500 + 42000.5 = 60500.5 in
    // row 23, without the 999 of product 6. Only the third record is marked as the last.
    Limit({2, false, "N", "S", "18500"});
    Limit({6, false, "A", "A", "999"});  // no product: only the rows of every product
    Limit({5, true, "A", "x", "42000.5"});
    EXPECT_EQ(A(w, 3), QStringLiteral("100,000.00"));
    EXPECT_EQ(A(w, 4), QStringLiteral("12,000.00"));
    EXPECT_EQ(A(w, 16), QStringLiteral("-8,000.00"));
    EXPECT_EQ(A(w, 24), QStringLiteral("18,500.00"));
    EXPECT_EQ(A(w, 25), QStringLiteral("42,000.50"));
    EXPECT_EQ(A(w, 26), QStringLiteral("0.00"));
    EXPECT_EQ(A(w, 27), QStringLiteral("0.00"));
    EXPECT_EQ(A(w, 23), QStringLiteral("60,500.50"));
    EXPECT_TRUE(A(w, 9).isEmpty());  // as the Refresh left them
    // E: abs(payables + notional losses) + abs(margins held), shown negative.
    EXPECT_EQ(A(w, 15), QStringLiteral("-70,000.50"));
    // Each line margin starts from the same amounts: A=250000.5, B=100000 and E=70000.5. E is
    // 9500, from -8000 and -1500 taken together, plus the 60500.5 held. The caption shows which
    // amounts the line's flag lets in.
    grid::FlexGrid& g2 = *w.FGrid2();
    EXPECT_EQ(g2.TextMatrix(2, 0), QStringLiteral("      Intraday(A+B-E)"));
    EXPECT_EQ(g2.TextMatrix(2, 1), QStringLiteral("280,000.00"));  // 250000.5+100000-70000.5
    // The delivery line follows the record's second flag, here S, so it adds D and not C: 250000.5
    // + 100000 + 35000 - 70000.5 = 315000.
    EXPECT_EQ(g2.TextMatrix(3, 0), QStringLiteral("      Delivery(A+B+D-E)"));
    EXPECT_EQ(g2.TextMatrix(3, 1), QStringLiteral("315,000.00"));
    // Flag A lets in C as well as D, so the line gains another 20000 and comes to 335000.
    EXPECT_EQ(g2.TextMatrix(5, 0), QStringLiteral("      Intraday(A+B+C+D-E)"));
    EXPECT_EQ(g2.TextMatrix(5, 1), QStringLiteral("335,000.00"));
    EXPECT_EQ(g2.TextMatrix(6, 0), QStringLiteral("      Carryfwd"));  // an unknown flag
    // No record came for this line, so its caption keeps its plain text, just as the line with the
    // unknown flag above does.
    EXPECT_EQ(g2.TextMatrix(8, 0), QStringLiteral("      Intraday"));
    EXPECT_EQ(g2.TextMatrix(2, 2), QStringLiteral("500,000.00"));

    // Margins view: the group's product rows; the limits grid hidden.
    const auto visible = [&](int row) { return w.FGrid1()->RowHeight(row) > 0; };
    EXPECT_FALSE(w.Check1()->isChecked());
    for (int row : {5, 7, 8, 17, 19, 20, 24, 25, 6, 18}) {
        EXPECT_TRUE(visible(row)) << row;
    }
    for (int row : {9, 10, 21, 22, 26, 27}) {
        EXPECT_FALSE(visible(row)) << row;
    }
    EXPECT_FALSE(w.FGrid2()->isVisibleTo(&w));
    w.resize(w.width(), w.height());
    Shot(w, "frmMarginStatement_Margins.png");

    // One click changes the button's caption, the check box, the statement's rows and the limits
    // grid together. The caption names the view the next click leads to, not the one on show.
    w.cmdCheck_Click();  // the limits view
    EXPECT_EQ(w.cmdCheck()->text(), QStringLiteral("Show &Margins"));
    EXPECT_TRUE(w.Check1()->isChecked());
    for (int row : {5, 6, 7, 8, 17, 18, 24, 25}) {
        EXPECT_FALSE(visible(row)) << row;
    }
    EXPECT_TRUE(w.FGrid2()->isVisibleTo(&w));
    EXPECT_EQ(w.FGrid2()->RowHeight(7), 0);  // currency lines: not the group's
    Shot(w, "frmMarginStatement_Limits.png");
    w.cmdCheck_Click();
    EXPECT_EQ(w.cmdCheck()->text(), QStringLiteral("Show &Limits"));
    EXPECT_TRUE(visible(24));
}

// Opens the window twice on each screen, since a size kept from the first opening could spoil the
// second, and measures it both before and after the statement arrives.
TEST_F(MarginStatement, TheWindowHoldsItsGridAndButtonsWholeOnEveryScreen) {
    for (const QSize screen : {QSize(800, 600), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        uitest::NarrowWorkspace workspace(screen);
        MarginStatement::SetUp();
        // Checks that nothing sticks out of the window: the buttons, the statement grid and its
        // columns. The check against the workspace is made only if the window is no wider than it,
        // and the grid is measured only once it is shown with a height.
        const auto whole = [](frmMarginStatement& w) {
            const int width = w.width();
            EXPECT_LE(w.cmdrefresh()->geometry().right(), width);
            EXPECT_LE(w.cmdCheck()->geometry().right(), width);
            if (const QMdiArea* area = forms::FormRegistry::MdiArea();
                area != nullptr && w.container()->width() <= area->viewport()->width()) {
                EXPECT_LE(w.container()->geometry().right(), area->viewport()->width());
                EXPECT_LE(w.container()->geometry().bottom(), area->viewport()->height());
            }
            if (w.FGrid1()->isVisibleTo(&w) && w.FGrid1()->height() > 0) {
                EXPECT_LE(w.FGrid1()->geometry().right(), width);
                int columns = 0;
                for (int c = 0; c < w.FGrid1()->Cols(); ++c) {
                    columns += w.FGrid1()->columnWidth(c);
                }
                // The viewport leaves out the frame and any scroll bar, so a vertical bar that
                // took room from the columns would fail here although the grid itself fits.
                EXPECT_GE(w.FGrid1()->viewport()->width(), columns);
            }
        };
        for (int opening = 0; opening < 2; ++opening) {
            frmMarginStatement& w = Window();
            w.Show();
            QCoreApplication::processEvents();
            whole(w);
            w.cmbInvestorID()->setText(QStringLiteral("INV0001"));
            w.cmbGroup()->setListIndex(0);
            w.cmdrefresh_Click();
            Statement("428.1");
            QCoreApplication::processEvents();
            whole(w);
            w.unloadForm(forms::UnloadMode::ControlMenu);
        }
        // Maximised, the other view keeps the window as large as the workspace.
        frmMarginStatement& w = Window();
        w.Show();
        w.cmbInvestorID()->setText(QStringLiteral("INV0001"));
        w.cmbGroup()->setListIndex(0);
        w.cmdrefresh_Click();
        Statement("428.1");
        w.subWindow()->showMaximized();
        QCoreApplication::processEvents();
        // The height is read after the events have run, because the maximised size may not have
        // settled before that.
        const int maximised = w.subWindow()->height();
        w.cmdCheck_Click();
        QCoreApplication::processEvents();
        EXPECT_EQ(w.subWindow()->height(), maximised);
        EXPECT_TRUE(w.subWindow()->isMaximized());
        forms::FormRegistry::DestroyAll();
    }
}

// On every screen the captions of the investor's name and of the group stand apart.
TEST_F(MarginStatement, TheNameAndGroupCaptionsDoNotTouch) {
    for (const QSize screen : {QSize(800, 600), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        uitest::NarrowWorkspace workspace(screen);
        MarginStatement::SetUp();
        frmMarginStatement& w = Window();
        // A group name wider than the box's design widens the box leftwards.
        w.cmbGroup()->AddItem(QStringLiteral("INSTITUTIONAL CLIENTS WEST"));
        w.FitGroupBox();
        const auto* name = w.findChild<QLabel*>(QStringLiteral("lblInvestName"));
        const auto* group = w.findChild<QLabel*>(QStringLiteral("lblGroup"));
        ASSERT_TRUE(name != nullptr && group != nullptr);
        // The end of the name is measured from its text and not from the label's width, which can
        // be larger than what is drawn.
        const int nameEnd = name->x() + QFontMetrics(name->font()).horizontalAdvance(name->text());
        EXPECT_GT(group->x(), nameEnd + 1) << name->text().toStdString();
        EXPECT_LE(group->x() + QFontMetrics(group->font()).horizontalAdvance(group->text()),
                  w.cmdrefresh()->x());
        forms::FormRegistry::DestroyAll();
    }
}

// Show Limits after Refresh, on the first opening and the next, lays the limits grid under
// the statement: never over its last rows, whatever the screen.
TEST_F(MarginStatement, TheLimitsOpenUnderTheStatementsLastRow) {
    for (const QSize screen : {QSize(800, 600), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        uitest::NarrowWorkspace workspace(screen);
        MarginStatement::SetUp();
        for (int opening = 0; opening < 2; ++opening) {
            SCOPED_TRACE(opening);
            frmMarginStatement& w = Window();
            w.Show();
            w.cmbInvestorID()->setText(QStringLiteral("INV0001"));
            w.cmbGroup()->setListIndex(0);
            w.cmdrefresh_Click();
            Statement("428.1");
            // The window keeps the view it was left in.
            if (w.cmdCheck()->text() == QLatin1String("Show &Limits")) {
                w.cmdCheck_Click();
            }
            Limit({1, true, "Y", "N", "0"});
            QCoreApplication::processEvents();
            const grid::FlexGrid& statement = *w.FGrid1();
            ASSERT_TRUE(w.FGrid2()->isVisible());
            // The foot of the part of the statement that can be seen: the grid's top, its frame
            // and the height of its viewport. This holds even when the statement has more rows
            // than fit and scrolls.
            const int shownFoot = statement.geometry().top() + statement.frameWidth() +
                                  statement.viewport()->height();
            EXPECT_GE(w.FGrid2()->geometry().top() + w.FGrid2()->frameWidth(), shownFoot);
            w.unloadForm(forms::UnloadMode::ControlMenu);
        }
        forms::FormRegistry::DestroyAll();
    }
}

// On a large screen the limits view holds every row's text in its row, and the limits start
// under the statement's last row (its cash transfer link), not over it.
TEST_F(MarginStatement, OnALargeScreenEveryRowHoldsItsTextAndTheLimitsClearTheLastRow) {
    uitest::NarrowWorkspace workspace(QSize(1920, 1080));
    MarginStatement::SetUp();
    frmMarginStatement& w = Window();
    w.Show();
    w.cmbInvestorID()->setText(QStringLiteral("INV0001"));
    w.cmbGroup()->setListIndex(0);
    w.cmdrefresh_Click();
    Statement("428.1");
    w.cmdCheck_Click();
    Limit({1, false, "Y", "N", "0"});
    Limit({2, true, "N", "S", "0"});
    QCoreApplication::processEvents();
    for (const grid::FlexGrid* g : {w.FGrid1(), w.FGrid2()}) {
        for (int r = 0; r < g->Rows(); ++r) {
            // A hidden row ends the loop over its columns at once, so only rows on show have to
            // hold their text.
            for (int c = 0; c < g->Cols() && !g->isRowHidden(r); ++c) {
                const QTableWidgetItem* cell = g->item(r, c);
                if (cell == nullptr || cell->text().trimmed().isEmpty()) {
                    continue;
                }
                EXPECT_GE(g->rowHeight(r), QFontMetrics(cell->font()).height())
                    << g->objectName().toStdString() << " row " << r << " "
                    << cell->text().toStdString();
            }
        }
    }
    const grid::FlexGrid& statement = *w.FGrid1();
    ASSERT_EQ(statement.TextMatrix(29, 0), QStringLiteral("Click here to Cash Transfer"));
    ASSERT_TRUE(w.FGrid2()->isVisible());
    // With nothing to scroll, row 29 lies wholly inside the grid, and its position in the viewport
    // can be turned into a place in the window for the comparison below.
    EXPECT_EQ(statement.verticalScrollBar()->maximum(), 0);
    const int lastFoot = statement.geometry().top() + statement.frameWidth() +
                         statement.rowViewportPosition(29) + statement.rowHeight(29);
    EXPECT_GE(w.FGrid2()->geometry().top() + w.FGrid2()->frameWidth(), lastFoot);
}

// On a small screen the statement scrolls in its grid: a statement refreshed after the dealer
// scrolled down starts at its top again, and its text and group are as legible as the design's.
TEST_F(MarginStatement, ARefreshedStatementStartsAtItsTopInLegibleText) {
    uitest::NarrowWorkspace workspace(QSize(800, 600));
    MarginStatement::SetUp();
    // A group of every product: the longest statement.
    auto& dummy = forms::FormRegistry::Get<frmDummy>();
    // The rows are added before Window() because it copies the group list into the box at that
    // moment. The longer names and the extra products also serve the checks on the group box at
    // the end.
    dummy.RandomAddRowsToGrid(3, QStringLiteral("EQUITY"), 2, 0);
    dummy.RandomAddRowsToGrid(1, QStringLiteral("CASH"), 1, 0);
    dummy.RandomAddRowsToGrid(1, QStringLiteral("CASH"), 0, 2);
    frmMarginStatement& w = Window();
    w.Show();
    w.cmbInvestorID()->setText(QStringLiteral("INV0001"));
    w.cmbGroup()->setListIndex(0);
    const auto refresh = [&] {
        w.cmdrefresh_Click();
        Statement("428.1");
        uitest::ProcessEventsFor(20);
    };
    refresh();
    QScrollBar& bar = *w.FGrid1()->verticalScrollBar();
    // If the statement fitted whole, the bar would stay at 0 whatever Refresh did and the test
    // would prove nothing, so it stops here.
    ASSERT_GT(bar.maximum(), 0) << "the statement does not scroll on this screen";
    bar.setValue(bar.maximum());
    // A current cell far down is set along with the scrolled bar, since a grid can scroll by
    // itself to bring its current cell into view.
    w.FGrid1()->setCurrentCell(16, 1);
    refresh();
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(w.FGrid1()->rowAt(0), 1) << "the statement starts at " << w.FGrid1()->rowAt(0);

    // Its rows in the design's ten points scaled to the screen, and its group whole.
    EXPECT_GE(w.FGrid1()->font().pointSizeF(), 10 * 600.0 / 786 - 0.01);
    const QComboBox& group = *w.cmbGroup();
    QStyleOptionComboBox option;
    option.initFrom(&group);
    option.editable = group.isEditable();
    // The room for text is asked of the style, as the arrow and the frame take part of the box's
    // width. The editable flag is set by hand because initFrom copies only the general state of a
    // widget, and the flag can change the rectangle.
    const int room =
        group.style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &group)
            .width();
    for (int i = 0; i < group.count(); ++i) {
        EXPECT_GE(room, group.fontMetrics().horizontalAdvance(group.itemText(i)))
            << group.itemText(i).toStdString() << " is cut";
    }
    EXPECT_TRUE(group.isVisible());
    EXPECT_LE(group.geometry().right(), w.cmdrefresh()->geometry().left());
}

// However the query ends (a statement with its limits, a statement alone, no answer, or a
// request the server never got), the grids draw again: left undrawn they would show, and move
// with the window, whatever lay behind them.
TEST_F(MarginStatement, TheGridsDrawAgainWheneverTheQueryEnds) {
    frmMarginStatement& w = Window();
    w.Show();
    const auto refresh = [&] {
        w.cmbInvestorID()->setText(QStringLiteral("INV0001"));
        w.cmbGroup()->setListIndex(0);
        w.cmdrefresh_Click();
    };
    const auto drawn = [&] { return w.FGrid1()->Redraw() && w.FGrid2()->Redraw(); };
    refresh();
    Statement("428.1");
    Limit({2, true, "Y", "N", "0"});
    EXPECT_TRUE(drawn()) << "with its limits";
    refresh();
    Statement("428.1");
    notification::QueryEnd(notification::kMarginStatement);
    EXPECT_TRUE(drawn()) << "a statement without limits";
    refresh();
    notification::QueryEnd(notification::kMarginStatement);
    EXPECT_TRUE(drawn()) << "no answer";
    refresh();
    notification::ReleaseQueryKind(notification::kMarginStatement);
    EXPECT_TRUE(drawn()) << "no answer in time";
}

// The cell the dealer clicked last is not highlighted in the next statement: Escape resets the
// window, and the statement shown after a new opening and Refresh has no cell chosen.
TEST_F(MarginStatement, TheNextStatementCarriesNoHighlightedCellOver) {
    frmMarginStatement& w = Window();
    w.Show();
    w.cmbInvestorID()->setText(QStringLiteral("INV0001"));
    w.cmbGroup()->setListIndex(0);
    w.cmdrefresh_Click();
    Statement("428.1");
    uitest::ProcessEventsFor(20);
    grid::FlexGrid& grid = *w.FGrid1();
    // The cell's rectangle is taken in viewport coordinates, which is why the click goes to the
    // viewport and not to the grid.
    const QRect cell = grid.visualRect(grid.model()->index(3, 1));
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    ASSERT_FALSE(grid.selectedItems().isEmpty()) << "the click chose no cell";
    // Escape closes the window, but the test goes on using the same window and grid references, so
    // the form has to be hidden here and not destroyed.
    QTest::keyClick(&grid, Qt::Key_Escape);
    ASSERT_FALSE(w.Visible());

    w.Show();
    w.cmbInvestorID()->setText(QStringLiteral("INV0001"));
    w.cmbGroup()->setListIndex(0);
    w.cmdrefresh_Click();
    Statement("428.1");
    uitest::ProcessEventsFor(20);
    // The message reads the first selected cell only when the check fails, which means that there
    // is one. The current index is checked separately, because a cell can be current without being
    // selected.
    EXPECT_TRUE(grid.selectedItems().isEmpty())
        << "row " << grid.selectedItems().front()->row() << " is still highlighted";
    EXPECT_FALSE(grid.currentIndex().isValid());
}

// A click on the caption in row 11 opens the equity margins with the investor already filled in.
// The name is looked up in the master row added here, and the look-ahead list must not drop down
// just because the text was set by code.
TEST_F(MarginStatement, TheStockSaleCreditOpensEquityMarginsForTheInvestorByName) {
    startup::State().IsInvestorMasterLoaded = true;
    mdlLineReader::AppendInvestorRow(QStringLiteral("INV0001"), QStringLiteral("SUNIL SEN"),
                                     QStringLiteral("N"), QStringLiteral("F"));
    frmMarginStatement& w = Window();
    w.Show();
    w.cmbInvestorID()->setText(QStringLiteral("INV0001"));
    w.cmbGroup()->setListIndex(0);
    w.cmdrefresh_Click();
    Statement("1000");
    w.FGrid1_Click(11, 2);
    QCoreApplication::processEvents();
    auto& margins = forms::FormRegistry::Get<frmEquityMargins>();
    EXPECT_TRUE(margins.Visible());
    EXPECT_EQ(margins.cmbInvestorID()->text(), QStringLiteral("INV0001"));
    EXPECT_FALSE(margins.cmbInvestorID()->list().isVisible());
    EXPECT_EQ(margins.findChild<QLabel*>(QStringLiteral("lbltxtInvName"))->text(),
              QStringLiteral("SUNIL SEN"));
    // The investor ID handed to the other window is empty again once it has been used, so a later
    // opening does not pick it up.
    EXPECT_TRUE(margins::MarginInvestorID().isEmpty());
    // The loaded mark and the master row are not part of what TearDown clears. The checks above do
    // not end the test when they fail, so these lines are reached in any case.
    startup::State().IsInvestorMasterLoaded = false;
    mdlLineReader::ResetMasterCounters();
}

// A blank investor ID, here two spaces, and a missing group each raise one message and stop the
// Refresh. The window must stay usable, with its buttons enabled, and no query may be left
// pending, as no answer would ever come to end it.
TEST_F(MarginStatement, RefreshChecksTheInvestorAndTheGroupBeforeSending) {
    frmMarginStatement& w = Window();
    w.cmbInvestorID()->setText(QStringLiteral("  "));
    prompt_.answerMessage(prompt::vbOK);
    w.cmdrefresh_Click();
    EXPECT_EQ(prompt_.messageTexts(), QStringList{QStringLiteral("Enter Investor ID.")});
    EXPECT_TRUE(w.cmdrefresh()->isEnabled());
    w.cmbInvestorID()->setText(QStringLiteral("INV0001"));
    w.cmbGroup()->setListIndex(-1);
    prompt_.answerMessage(prompt::vbOK);
    w.cmdrefresh_Click();
    EXPECT_EQ(prompt_.messageTexts().size(), 2);
    EXPECT_TRUE(w.cmdrefresh()->isEnabled());
    EXPECT_TRUE(w.closeButtonEnabled());
    EXPECT_EQ(notification::PendingQuery(notification::kMarginStatement), 0);
}

// The ampersand in the investor ID tests the encoding: unencoded, it would end the value at INV.
// The amount is sent without grouping or trailing zeros, 1,234.50 becoming 1234.5, and list index
// 1 is sent as group number 2.
TEST_F(MarginStatement, TheReceivablesCaptionOpensItsPageWithThePlainAmount) {
    frmMarginStatement& w = Window();
    w.cmbInvestorID()->setText(QStringLiteral("INV&1"));
    w.cmbGroup()->setListIndex(1);
    w.cmdrefresh_Click();
    Statement("1000");
    w.FGrid1()->setTextMatrix(4, 3, QStringLiteral("1,234.50"));
    w.FGrid1_Click(4, 3);  // the amount cell opens nothing
    EXPECT_TRUE(w.UrlAddress().isEmpty());
    w.FGrid1_Click(4, 1);
    const QUrlQuery query(QUrl(w.UrlAddress()).query());
    EXPECT_TRUE(w.UrlAddress().contains(QStringLiteral("/Receivables.do?KvoInvrequest=YES")));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("onbehalfid"), QUrl::FullyDecoded),
              QStringLiteral("INV&1"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("totalrec")), QStringLiteral("1234.5"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("marginGrpNo")), QStringLiteral("2"));
    // Row D opens its page only with a positive amount.
    const QString before = w.UrlAddress();
    // Row 14 holds the stock margins, which Statement sends as 0 by default. The address must stay
    // as the earlier click left it.
    w.FGrid1_Click(14, 0);
    EXPECT_EQ(w.UrlAddress(), before);
}

}  // namespace

// Each statement amount lands formatted in its own row, and the record gives back the view
// buttons and a statement grid that holds all its rows, in either view.
TEST_F(MarginStatement, AStatementRecordWritesEachAmountInItsRow) {
    frmMarginStatement& w = Window();
    w.cmbInvestorID()->setText(QStringLiteral("INV0001"));
    w.cmbGroup()->setListIndex(0);
    for (const bool limitsView : {false, true}) {
        SCOPED_TRACE(limitsView ? "limits view" : "margins view");
        w.Check1()->setChecked(limitsView);
        w.cmdrefresh_Click();
        // Both controls are switched off by hand, so that finding them enabled further down can
        // only be the work of the statement record.
        w.cmdCheck()->setEnabled(false);
        w.Check1()->setEnabled(false);
        Statement("-250000.5", "35000");
        const std::pair<int, const char*> rows[] = {
            {2, "-250,000.50"}, {5, "45,200.50"},  {6, "1,250.00"},   {11, "38,000.00"},
            {12, "15,000.00"},  {13, "20,000.00"}, {14, "35,000.00"}, {17, "62,000.75"},
            {18, "980.25"},     {28, "-1,500.00"},
        };
        for (const auto& [row, shown] : rows) {
            EXPECT_EQ(A(w, row), QLatin1String(shown)) << row;
        }
        EXPECT_TRUE(A(w, 3).isEmpty());  // a limits amount: not this record's
        EXPECT_TRUE(w.cmdCheck()->isEnabled());
        EXPECT_TRUE(w.Check1()->isEnabled());
        const grid::FlexGrid& g = *w.FGrid1();
        EXPECT_EQ(g.Rows(), 30);
        int rowsPx = 0;
        for (int r = 0; r < g.Rows(); ++r) {
            // Only rows on show count towards the height, so the sum differs between the two
            // views.
            rowsPx += g.isRowHidden(r) ? 0 : g.rowHeight(r);
        }
        EXPECT_GE(g.height(), rowsPx);
        // If all rows were hidden the sum would be 0 and the check above would pass for a grid of
        // no height; this one would not.
        EXPECT_GT(g.height(), 0);
    }
}
