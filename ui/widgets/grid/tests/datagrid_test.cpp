#include <gtest/gtest.h>

#include <QScrollBar>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "pelk/platform/files.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/NumberGlyphs.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/DataGridParts.h"
#include "widgets/grid/GridCsvExport.h"

namespace {

using grid::DataGrid;
using grid::FieldKind;
using grid::FilterCondition;
using grid::FilterOp;
using grid::GridColumn;
using grid::GridHeader;

GridColumn Column(const char* field, int width = 80, int footer = 0) {
    GridColumn c;
    c.name = QString::fromLatin1(field);
    c.caption = c.name;
    c.fieldName = c.name;
    c.width = width;
    c.summaryFooterType = footer;
    return c;
}

// An order book: Status, Qty (summed), Trade Value (text with grouped digits, summed).
void MakeBook(DataGrid& g) {
    auto& t = g.table();
    t.addField("OrderNo", FieldKind::Text, 12);
    t.addField("Status", FieldKind::Text, 20);
    t.addField("Qty", FieldKind::Int32);
    t.addField("Trade Value", FieldKind::Text, 20);
    t.setKeyField("OrderNo");
    g.addColumn(Column("OrderNo"));
    g.addColumn(Column("Status", 120));
    g.addColumn(Column("Qty", 60, 1));
    g.addColumn(Column("Trade Value", 90, 1));
    const struct {
        const char* no;
        const char* status;
        int qty;
        const char* value;
    } rows[] = {{"1", "PENDING", 10, "1,000.50"},
                {"2", "EXECUTED", 5, "500"},
                {"3", "PARTIALLY EXECUTED", 7, "2,000"},
                {"4", "PENDING", 0, "0"},
                {"5", "CANCELLED", 3, "300"}};
    for (const auto& r : rows) {
        t.append();
        t.setFieldByName("OrderNo", r.no);
        t.setFieldByName("Status", r.status);
        t.setFieldByName("Qty", r.qty);
        t.setFieldByName("Trade Value", r.value);
        t.post();
    }
}

QStringList ViewColumn(const DataGrid& g, int column) {
    QStringList out;
    for (int v = 0; v < g.rowCount(); ++v) {
        out << g.displayText(g.tableRow(v), column);
    }
    return out;
}

TEST(DataGrid, ModelsPassTheModelTesterThroughLiveChanges) {
    DataGrid g;
    QAbstractItemModelTester sourceTester(g.model(),
                                          QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester viewTester(g.view()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
    MakeBook(g);
    g.sortBy(2, grid::SortState::Descending);
    g.addFilterCondition({1, FilterOp::NotEqual, QStringLiteral("CANCELLED"), {}, false});
    g.setFilterActive(true);
    auto& t = g.table();
    for (int i = 0; i < 50; ++i) {
        t.locate("OrderNo", QString::number(1 + i % 5));
        t.setFieldByName("Qty", i);
        t.post();
    }
    g.model()->flush();
    t.locate("OrderNo", "2");
    t.deleteRecord();
    g.removeColumn(3);
    g.addColumn(Column("Trade Value", 90, 1));
    t.close();
    t.open();
    EXPECT_EQ(g.rowCount(), 0);
}

// A grid emptied of its rows (a statement reset for the next investor) shows its first
// columns again when it is filled anew, however far it was scrolled across.
TEST(DataGrid, AnEmptiedGridShowsItsFirstColumnsAgain) {
    DataGrid g;
    MakeBook(g);
    g.resize(150, 120);
    g.show();
    QCoreApplication::processEvents();
    QScrollBar* across = g.view()->horizontalScrollBar();
    ASSERT_GT(across->maximum(), 0);
    across->setValue(across->maximum());
    g.table().close();
    g.table().open();
    QCoreApplication::processEvents();
    EXPECT_EQ(across->value(), 0);
}

// A click means the cell the button was released on: columns that widen before the click's
// handlers run (rows arriving, widths shared again) do not move it to the next column.
TEST(DataGrid, AClickIsTheCellReleasedOnWhateverMovesBeforeItsHandlers) {
    DataGrid g;
    MakeBook(g);
    g.resize(400, 160);
    g.show();
    QCoreApplication::processEvents();
    QPoint pointer;
    int clickedColumn = -2;
    int clickedRow = -2;
    g.events.OnMouseUp = [&](int, int, int x, int y) { pointer = {x, y}; };
    g.events.OnClick = [&] {
        clickedColumn = g.columnAt(pointer);
        clickedRow = g.rowAt(pointer);
    };
    QTableView* view = g.view();
    const QModelIndex qty = view->model()->index(1, 2);
    const QPoint at = view->visualRect(qty).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // Before the queued handlers: the first column widens past the point released on.
    GridColumn wider = g.column(0);
    wider.width = 300;
    g.setColumn(0, wider);
    ASSERT_TRUE(uitest::WaitFor([&] { return clickedColumn != -2; }, 1000));
    EXPECT_EQ(clickedColumn, 2);
    EXPECT_EQ(clickedRow, g.tableRow(1));
    // Afterwards the point is asked of the grid as it now lies.
    EXPECT_NE(g.columnAt(pointer), 2);
}

// A double click is one click and then the double click, as the toolkit raises them: the
// release that ends it clicks nothing more (a click handler would undo what the double
// click's did).
TEST(DataGrid, ADoubleClickIsOneClickAndTheDoubleClick) {
    DataGrid g;
    MakeBook(g);
    g.resize(400, 160);
    g.show();
    QCoreApplication::processEvents();
    QStringList events;
    g.events.OnClick = [&] { events << QStringLiteral("Click"); };
    g.events.OnDblClick = [&] { events << QStringLiteral("DblClick"); };
    g.events.OnMouseUp = [&](int, int, int, int) { events << QStringLiteral("MouseUp"); };
    QTableView* view = g.view();
    const QPoint at = view->visualRect(view->model()->index(1, 2)).center();
    // As the window system sends one: press, release, the second press, release.
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    uitest::ProcessEventsFor(20);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    uitest::ProcessEventsFor(100);
    EXPECT_EQ(events, QStringList({QStringLiteral("MouseUp"), QStringLiteral("Click"),
                                   QStringLiteral("DblClick"), QStringLiteral("MouseUp")}));
    // The next single click is a click again.
    events.clear();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    uitest::ProcessEventsFor(100);
    EXPECT_EQ(events, QStringList({QStringLiteral("MouseUp"), QStringLiteral("Click")}));
}

TEST(DataGrid, LiveChangesAreCoalescedUntilTheFlush) {
    DataGrid g;
    MakeBook(g);
    QSignalSpy changed(g.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(g.model(), &QAbstractItemModel::modelReset);
    auto& t = g.table();
    for (int i = 0; i < 1000; ++i) {
        t.locate("OrderNo", QString::number(1 + i % 2));
        t.setFieldByName("Qty", i);
        t.post();
    }
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(g.model()->pendingRows(), 2U);
    ASSERT_TRUE(uitest::WaitFor([&] { return changed.count() > 0; }, 1000));
    EXPECT_EQ(changed.count(), 1);  // rows 0 and 1: one run
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(g.displayText(1, 2), QStringLiteral("999"));
}

TEST(DataGrid, FilterFooterSumAndExport) {
    DataGrid g;
    MakeBook(g);
    g.addFilterCondition({1, FilterOp::Equal, QStringLiteral("PENDING"), {}, false});
    g.addFilterCondition({1, FilterOp::Equal, QStringLiteral("partially executed"), {}, true});
    g.addFilterCondition({2, FilterOp::Greater, 0, {}, false});
    EXPECT_EQ(g.rowCount(), 5);  // not applied while the filter is off
    g.setFilterActive(true);
    EXPECT_EQ(ViewColumn(g, 0), (QStringList{"1", "3"}));
    EXPECT_DOUBLE_EQ(g.footerValue(2), 17);
    EXPECT_DOUBLE_EQ(g.footerValue(3), 3000.5);
    EXPECT_DOUBLE_EQ(g.footerValue(1), 0);
    EXPECT_EQ(g.footerText(2), QStringLiteral("17"));

    g.setColumnVisible(0, false);
    g.moveColumn(3, 0);
    EXPECT_EQ(g.exportText(), QStringLiteral("Trade Value\tStatus\tQty\r\n"
                                             "1,000.50\tPENDING\t10\r\n"
                                             "2,000\tPARTIALLY EXECUTED\t7\r\n"));
    g.setFilterActive(false);
    EXPECT_EQ(g.rowCount(), 5);
    EXPECT_EQ(g.filterConditions().size(), 3U);
    EXPECT_DOUBLE_EQ(g.footerValue(2), 25);

    GridColumn formatted = g.column(2);
    formatted.summaryFooterFormat = QStringLiteral("##########");
    formatted.displayFormat = QStringLiteral("#######0.00");
    g.setColumn(2, formatted);
    EXPECT_EQ(g.displayText(0, 2), QStringLiteral("10.00"));
    EXPECT_EQ(g.footerText(2), QStringLiteral("25"));
}

TEST(DataGrid, DropDownChoiceRaisesTheFilterEventsAndMayBeCancelled) {
    DataGrid g;
    MakeBook(g);
    g.setFilterActive(true);
    EXPECT_EQ(g.filterValues(1),
              (QStringList{"CANCELLED", "EXECUTED", "PARTIALLY EXECUTED", "PENDING"}));
    QStringList events;
    bool cancel = true;
    g.events.OnFilterChanging = [&](bool& c) {
        events << "changing";
        c = cancel;
    };
    g.events.OnFilterChanged = [&] { events << "changed"; };
    g.chooseFilterValue(1, QStringLiteral("PENDING"));
    EXPECT_EQ(g.rowCount(), 5);
    cancel = false;
    g.chooseFilterValue(1, QStringLiteral("PENDING"));
    EXPECT_EQ(ViewColumn(g, 0), (QStringList{"1", "4"}));
    g.chooseFilterValue(1, std::nullopt);
    EXPECT_EQ(g.rowCount(), 5);
    EXPECT_EQ(events, (QStringList{"changing", "changing", "changed", "changing", "changed"}));

    // Another column's condition (a quantity left) hides the rows of "EXECUTED" and of order 4:
    // the drop-down offers what shows rows, and its own column's condition does not narrow it.
    g.addFilterCondition({2, FilterOp::Greater, 6, {}, false});
    g.chooseFilterValue(1, QStringLiteral("PENDING"));
    EXPECT_EQ(g.filterValues(1), (QStringList{"PARTIALLY EXECUTED", "PENDING"}));
    EXPECT_EQ(g.filterValues(0), (QStringList{"1"}));
    g.setFilterActive(false);
    EXPECT_EQ(g.filterValues(1).size(), 4);
}

TEST(DataGrid, TheFilterDropDownClosesOnEscapeAndWhenItLosesTheKeyboard) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* g = new DataGrid(&window);
    auto* other = new QPushButton(QStringLiteral("Other"), &window);
    layout->addWidget(g);
    layout->addWidget(other);
    MakeBook(*g);
    g->setFilterActive(true);
    window.resize(600, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QHeaderView* header = g->view()->horizontalHeader();
    const auto open = [&] {
        const int right = header->sectionViewportPosition(1) + header->sectionSize(1);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(right - GridHeader::kButtonWidth / 2, header->height() / 2));
        auto* popup = g->findChild<QWidget*>(QStringLiteral("FilterPopup"));
        EXPECT_NE(popup, nullptr);
        EXPECT_TRUE(popup != nullptr && popup->isVisible());
        return popup;
    };
    const auto gone = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto* popup = g->findChild<QWidget*>(QStringLiteral("FilterPopup"));
        return popup == nullptr || !popup->isVisible();
    };
    QWidget* popup = open();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_TRUE(gone());
    popup = open();
    ASSERT_NE(popup, nullptr);
    other->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(gone());
    // A click elsewhere closes it, also where it holds no pointer grab.
    popup = open();
    ASSERT_NE(popup, nullptr);
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(gone());
    // Nothing was chosen: every row still shows.
    EXPECT_EQ(g->rowCount(), 5);
}

TEST(DataGrid, SortingNumbersAsNumbers) {
    DataGrid g;
    MakeBook(g);
    g.sortBy(2, grid::SortState::Descending);
    EXPECT_EQ(ViewColumn(g, 2), (QStringList{"10", "7", "5", "3", "0"}));
    auto& t = g.table();
    t.locate("OrderNo", "4");
    t.setFieldByName("Qty", 8);
    t.post();
    g.model()->flush();
    EXPECT_EQ(ViewColumn(g, 2), (QStringList{"10", "8", "7", "5", "3"}));
    g.sortBy(-1, grid::SortState::None);
    EXPECT_EQ(g.sortColumn(), -1);
}

// A whole load sorted at once gives the order of compares row by row: texts without regard to
// case, blanks first, equal values in table order; a row changed later still moves.
TEST(DataGrid, ALoadedTableSortsAsEachCompareWould) {
    DataGrid g;
    auto& t = g.table();
    t.addField("Name", FieldKind::Text);
    t.addField("Qty", FieldKind::Int32);
    g.addColumn(Column("Name"));
    g.addColumn(Column("Qty"));
    g.sortBy(0, grid::SortState::Ascending);
    const QStringList names = {"beta", "Alpha", "", "alpha", "BETA", "gamma", "Delta", "x"};
    std::vector<std::pair<QString, int>> rows;
    {
        grid::MemTable::UpdateGuard suspended(t);
        for (int i = 0; i < 300; ++i) {
            const QString name = names[(i * 7) % names.size()];
            t.append();
            t.setFieldByName("Name", name.isEmpty() ? QVariant() : QVariant(name));
            t.setFieldByName("Qty", (i * 37) % 101);
            t.post();
            rows.emplace_back(name, i);
        }
    }
    const auto expected = [&] {
        auto sorted = rows;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
        });
        std::vector<int> order;
        for (const auto& r : sorted) {
            order.push_back(r.second);
        }
        return order;
    };
    const auto shown = [&] {
        std::vector<int> order;
        for (int v = 0; v < g.rowCount(); ++v) {
            order.push_back(g.tableRow(v));
        }
        return order;
    };
    EXPECT_EQ(shown(), expected());

    t.setRecNo(5);
    t.setFieldByName("Name", "aardvark");
    t.post();
    rows[5].first = QStringLiteral("aardvark");
    g.model()->flush();
    EXPECT_EQ(shown(), expected());

    // Another column: equal quantities keep the order they had in view.
    std::vector<int> byQty = shown();
    std::stable_sort(byQty.begin(), byQty.end(),
                     [&](int a, int b) { return t.value(a, 1).toInt() > t.value(b, 1).toInt(); });
    g.sortBy(1, grid::SortState::Descending);
    EXPECT_EQ(shown(), byQty);
}

// A band's caption row is as high as a line of the grid's font, also where a theme gives the
// grid a larger font than its column captions: the caption stays inside its row instead of
// running over the window above the grid.
TEST(DataGridBands, TheBandRowIsALineOfTheGridsFontHigh) {
    DataGrid g;
    MakeBook(g);
    g.setColumnBand(1, g.addBand({QStringLiteral("Band0"), QStringLiteral("Quick Depth")}));
    QFont small = g.font();
    small.setPointSize(8);
    QFont large = g.font();
    large.setPointSize(20);
    large.setBold(true);
    g.setFont(large);
    g.view()->horizontalHeader()->setFont(small);
    g.resize(400, 120);
    g.show();
    QApplication::processEvents();
    const int band = g.view()->mapTo(&g, QPoint(0, 0)).y();
    EXPECT_GE(band, QFontMetrics(large).height()) << "the band row above the column captions";
}

class LayoutTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
};

TEST_F(LayoutTest, RoundTripCarriesColumnsBandsAndFields) {
    DataGrid a;
    MakeBook(a);
    const int band = a.addBand(
        {QStringLiteral("bndStock"), QStringLiteral("Stock Information"), true, false, 1});
    a.setColumnBand(1, band);
    a.setColumnWidth(1, 150);
    a.setColumnVisible(0, false);
    a.moveColumn(3, 1);
    a.sortBy(2, grid::SortState::Descending);
    GridColumn locked = a.column(2);
    locked.disableCustomizing = true;
    locked.displayFormat = QStringLiteral("#######0.00");
    locked.font = QFont(QStringLiteral("Verdana"), 9);
    locked.textColour = QColor(0, 0, 255);
    a.setColumn(2, locked);
    ASSERT_TRUE(a.saveLayout(path("book.lay")));

    DataGrid b;  // defines no fields of its own
    ASSERT_EQ(b.loadLayout(path("book.lay")), grid::LayoutResult::Loaded);
    ASSERT_EQ(b.table().fieldCount(), 4);
    EXPECT_EQ(b.table().field(2).kind, FieldKind::Int32);
    EXPECT_EQ(b.table().field(0).size, 12);
    EXPECT_EQ(b.table().keyField(), QStringLiteral("OrderNo"));
    ASSERT_EQ(b.columnCount(), 4);
    EXPECT_FALSE(b.column(0).visible);
    EXPECT_EQ(b.column(1).width, 150);
    EXPECT_EQ(b.column(1).band, 0);
    EXPECT_EQ(b.band(0).caption, QStringLiteral("Stock Information"));
    EXPECT_TRUE(b.column(2).disableCustomizing);
    EXPECT_EQ(b.column(2).font->family(), QStringLiteral("Verdana"));
    EXPECT_EQ(b.column(2).textColour, QColor(0, 0, 255));
    EXPECT_EQ(b.visibleColumns(), a.visibleColumns());
    EXPECT_EQ(b.sortColumn(), 2);
    EXPECT_EQ(b.sortState(), grid::SortState::Descending);

    // Rows written by field name after the load.
    auto& t = b.table();
    t.append();
    t.setFieldByName("OrderNo", "9");
    t.setFieldByName("Qty", "12");
    t.post();
    EXPECT_EQ(b.displayText(0, 2), QStringLiteral("12.00"));

    // One layout into a second grid as well.
    DataGrid c;
    EXPECT_EQ(c.loadLayout(path("book.lay")), grid::LayoutResult::Loaded);
    EXPECT_EQ(c.columnCount(), 4);
}

// A price column of rows of several markets: each row's number shows its own decimals, with
// its trailing zeros; a saved layout loaded later keeps that.
TEST_F(LayoutTest, PerRowDecimalsShowAndOutliveALoadedLayout) {
    DataGrid a;
    MakeBook(a);
    a.table().addField("Decimals", FieldKind::Int32);
    a.table().addField("Price", FieldKind::Double);
    GridColumn price = Column("Price", 70, 1);
    price.displayFormat = QStringLiteral("#########0.00##");
    price.decimalsField = QStringLiteral("Decimals");
    const int c = a.addColumn(price);
    auto& t = a.table();
    const int priceField = t.fieldIndex(QStringLiteral("Price"));
    const int decimalsField = t.fieldIndex(QStringLiteral("Decimals"));
    t.setValue(0, priceField, 83.29);
    t.setValue(0, decimalsField, 4);
    t.setValue(1, priceField, 250.5);
    t.setValue(1, decimalsField, 2);
    t.setValue(2, priceField, 12.3456);
    EXPECT_EQ(a.displayText(0, c), QStringLiteral("83.2900"));
    EXPECT_EQ(a.displayText(1, c), QStringLiteral("250.50"));
    EXPECT_EQ(a.displayText(2, c), QStringLiteral("12.3456"));  // no decimals: the format's
    ASSERT_TRUE(a.saveLayout(path("prices.lay")));
    GridColumn saved = a.column(c);
    saved.decimalsField.clear();
    a.setColumn(c, saved);
    ASSERT_TRUE(a.saveLayout(path("prices.lay")));
    saved.decimalsField = QStringLiteral("Decimals");
    a.setColumn(c, saved);
    ASSERT_EQ(a.loadLayout(path("prices.lay")), grid::LayoutResult::Loaded);
    EXPECT_EQ(a.displayText(0, a.columnByField(QStringLiteral("Price"))),
              QStringLiteral("83.2900"));
}

TEST_F(LayoutTest, MissingDamagedOrHeldFilesKeepTheBuiltInLayout) {
    DataGrid g;
    MakeBook(g);
    EXPECT_EQ(g.loadLayout(path("none.lay")), grid::LayoutResult::Missing);
    for (const QByteArray& bad :
         {QByteArray("{\"format\":\"pelk-grid-layout\",\"version\":1,\"columns\":[{\"caption\""),
          QByteArray("{\"format\":\"pelk-grid-layout\",\"version\":1,\"columns\":[]}"),
          QByteArray("{\"format\":\"other\",\"version\":1,\"columns\":[{\"fieldName\":\"x\"}]}"),
          QByteArray("")}) {
        QFile f(path("bad.lay"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bad);
        f.close();
        EXPECT_EQ(g.loadLayout(path("bad.lay")), grid::LayoutResult::Corrupt) << bad.toStdString();
        EXPECT_EQ(g.columnCount(), 4);
        EXPECT_EQ(g.column(1).caption, QStringLiteral("Status"));
    }
    ASSERT_TRUE(g.saveLayout(path("good.lay")));
    platform::ForceFileHeldForTests(true);
    EXPECT_EQ(g.loadLayout(path("good.lay")), grid::LayoutResult::Held);
    platform::ForceFileHeldForTests(std::nullopt);
}

TEST(DataGrid, HitTestsAndCustomDraw) {
    DataGrid g;
    MakeBook(g);
    g.resize(500, 300);
    g.show();
    g.setCustomDraw([](int row, int column, bool, bool, grid::CellStyle& style) {
        if (row == 2 && column == 1) {
            style.background = Qt::red;
            style.textColour = Qt::white;
        }
    });
    const QRect cell = g.view()->visualRect(g.view()->model()->index(2, 1));
    const QPoint inGrid = g.view()->viewport()->mapTo(&g, cell.center());
    EXPECT_EQ(g.rowAt(inGrid), 2);
    EXPECT_EQ(g.columnAt(inGrid), 1);
    EXPECT_EQ(g.valueAt(g.rowAt(inGrid), "Status").toString(),
              QStringLiteral("PARTIALLY EXECUTED"));
    const QPoint header = g.view()->horizontalHeader()->mapTo(&g, QPoint(10, 5));
    EXPECT_EQ(g.rowAt(header), -1);
    EXPECT_EQ(g.columnAt(header), -1);
    EXPECT_EQ(g.rowAt(QPoint(10, 290)), -1);  // below the last row

    const QModelIndex red = g.model()->index(2, 1);
    EXPECT_EQ(red.data(Qt::FontRole).isValid(), true);
    EXPECT_EQ(red.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(red.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));
    EXPECT_FALSE(g.model()->index(1, 1).data(Qt::BackgroundRole).isValid());
}

TEST(DataGrid, TheKeyboardReachesTheGridWithARowToActOn) {
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Cancel"), &window);
    auto* g = new DataGrid(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(button);
    layout->addWidget(g);
    window.resize(500, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    const auto focused = [](QWidget* w) {
        return QTest::qWaitFor([w] { return w->hasFocus(); }, 2000);
    };

    // Empty, the grid takes the focus with no row current.
    MakeBook(*g);
    g->table().close();
    g->table().open();
    g->setFocus();
    ASSERT_TRUE(focused(g->view())) << "the grid's focus is its view's";
    EXPECT_EQ(g->focusedRow(), -1);

    MakeBook(*g);
    g->setFocus(Qt::TabFocusReason);
    button->setFocus();
    ASSERT_TRUE(focused(button));
    int seenAtFocus = -2;
    std::vector<std::pair<int, int>> changes;
    g->events.GotFocus = [&] { seenAtFocus = g->table().recNo(); };
    g->events.OnChangeNode = [&](int from, int to) { changes.emplace_back(from, to); };
    QTest::keyClick(button, Qt::Key_Tab);
    ASSERT_TRUE(focused(g->view()));
    // The first row is current (and shown so) before the grid's focus event runs.
    EXPECT_EQ(g->focusedRow(), 0);
    EXPECT_EQ(seenAtFocus, 0);
    EXPECT_EQ(g->selectedRows(), std::vector<int>{0});
    QTest::keyClick(g->view(), Qt::Key_Down);
    QTest::keyClick(g->view(), Qt::Key_Down);
    EXPECT_EQ(g->focusedRow(), 2);
    EXPECT_EQ(g->table().recNo(), 2);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));

    // Coming back, the grid keeps the row the dealer left it on.
    QTest::keyClick(g->view(), Qt::Key_Tab);
    ASSERT_TRUE(focused(button));
    QTest::keyClick(button, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(focused(g->view()));
    EXPECT_EQ(g->focusedRow(), 2);
}

// A focused order that a change takes out of the filter leaves no other order focused, not
// even when the keyboard comes back; it is focused again when it returns, unless the user
// chose another row meanwhile. Without the setting the focus moves to a neighbour.
TEST(DataGrid, AHeldFocusStaysOnItsRecordOrOnNone) {
    for (const bool held : {true, false}) {
        QWidget window;
        auto* button = new QPushButton(QStringLiteral("Cancel"), &window);
        auto* g = new DataGrid(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(button);
        layout->addWidget(g);
        window.resize(500, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        MakeBook(*g);
        g->setFocusHeldOnRecord(held);
        g->addFilterCondition({1, FilterOp::Equal, QStringLiteral("PENDING"), {}, false});
        g->setFilterActive(true);
        ASSERT_EQ(g->rowCount(), 2);
        std::vector<int> changes;
        g->events.OnChangeNode = [&](int, int to) { changes.push_back(to); };
        const auto write = [&](const char* no, const char* status) {
            g->table().writeRow(QString::fromLatin1(no), {{QStringLiteral("OrderNo"), no},
                                                          {QStringLiteral("Status"), status}});
            g->model()->flush();
        };
        g->setFocusedRow(3);  // order "4"
        write("4", "MODIFIED");
        if (!held) {
            EXPECT_EQ(g->focusedRow(), 0) << "the neighbour took the focus";
            continue;
        }
        EXPECT_EQ(g->focusedRow(), -1);
        EXPECT_TRUE(g->selectedRows().empty());
        g->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return g->view()->hasFocus(); }, 2000));
        EXPECT_EQ(g->focusedRow(), -1) << "the keyboard brought another order up";
        write("1", "PENDING");  // another row's change
        EXPECT_EQ(g->focusedRow(), -1);
        write("4", "PENDING");
        EXPECT_EQ(g->focusedRow(), 3);
        EXPECT_TRUE(changes.empty()) << "code raised OnChangeNode";

        // Chosen by the user meanwhile, the other row keeps the focus.
        write("4", "MODIFIED");
        QTableView* view = g->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(view->model()->index(0, 0)).center());
        ASSERT_EQ(g->focusedRow(), 0);
        write("4", "PENDING");
        EXPECT_EQ(g->focusedRow(), 0);
    }
}

TEST(DataGrid, UserCustomisingRaisesEventsButCodeDoesNot) {
    DataGrid g;
    MakeBook(g);
    GridColumn locked = g.column(0);
    locked.disableCustomizing = true;
    g.setColumn(0, locked);
    QStringList events;
    g.events.OnColumnHidden = [&](int c) { events << QStringLiteral("hidden %1").arg(c); };
    g.events.OnColumnShown = [&](int c) { events << QStringLiteral("shown %1").arg(c); };
    g.setColumnVisible(1, false);  // code
    g.setColumnVisible(1, true);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(g.LayoutChanged);
    g.showCustomizeWindow();
    EXPECT_TRUE(g.customizeWindowVisible());
    EXPECT_FALSE(g.hideColumnByUser(0));
    EXPECT_TRUE(g.hideColumnByUser(2));
    EXPECT_TRUE(g.showColumnByUser(2, 0));
    EXPECT_EQ(g.visibleColumns().front(), 2);
    EXPECT_EQ(events, (QStringList{"hidden 2", "shown 2"}));
    EXPECT_TRUE(g.LayoutChanged);
    g.closeCustomizeWindow();
}

// The customising box is a window of its own: it goes with the grid's window, whichever way that
// window goes, and Escape in the box (in its list too) closes the box only.
TEST(DataGrid, TheCustomisingBoxGoesWithItsWindowAndAtEscape) {
    enum class Gone { Escape, WindowHidden, WindowClosed, GridHidden };
    for (const Gone way :
         {Gone::Escape, Gone::WindowHidden, Gone::WindowClosed, Gone::GridHidden}) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* g = new DataGrid(&window);
        layout->addWidget(g);
        MakeBook(*g);
        g->setColumnVisible(2, false);
        window.show();
        g->showCustomizeWindow();
        ASSERT_TRUE(g->customizeWindowVisible());
        QWidget* box = g->customizeWindow();
        auto* list = box->findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 1);  // the hidden column, to drag back
        switch (way) {
            case Gone::Escape:
                QTest::keyClick(list, Qt::Key_Escape);
                EXPECT_TRUE(window.isVisible()) << "Escape in the box closed its window";
                break;
            case Gone::WindowHidden:
                window.hide();
                break;
            case Gone::WindowClosed:
                window.close();
                break;
            case Gone::GridHidden:
                g->hide();
                break;
        }
        QCoreApplication::processEvents();
        EXPECT_FALSE(g->customizeWindowVisible()) << "way " << static_cast<int>(way);
    }
    // Framed anew, a window is hidden and shown again at once: its box stays.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* g = new DataGrid(&window);
    layout->addWidget(g);
    MakeBook(*g);
    window.show();
    g->showCustomizeWindow();
    window.hide();
    window.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(g->customizeWindowVisible());
}

TEST(GridCsvExport, CommasAreTakenOutNothingIsQuotedAndNoneRunsAsAFormula) {
    struct Case {
        const char* cell;
        const char* written;
    };
    const Case cases[] = {
        {"1,234.50", "1234.50"},
        {"-1,23,456.00", "-123456.00"},
        {"-12.50", "-12.50"},
        {"+5", "+5"},
        {"-", "-"},
        {"A&&B LTD", "A&&B LTD"},
        {"say \"hi\"", "say \"hi\""},
        {"two\nlines", "two lines"},
        {"=HYPERLINK(\"http://x\",\"y\")", "'=HYPERLINK(\"http://x\"\"y\")"},
        {"=1+1", "'=1+1"},
        {"-2+3", "'-2+3"},
        {"+91 98200 00000", "'+91 98200 00000"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"-12.", "'-12."},
        {"-1,,2", "-12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const QString csv =
            grid::CsvFromGridText(QString::fromUtf8(c.cell) + QStringLiteral("\tend\r\n"));
        EXPECT_EQ(csv, QString::fromUtf8(c.written) + QStringLiteral(",end\r\n"));
    }
}

// The book with the status of order 2 set.
void MakeBookWithStatus(DataGrid& g, const QString& status) {
    MakeBook(g);
    auto& t = g.table();
    t.locate("OrderNo", "2");
    t.setFieldByName("Status", status);
    t.post();
}

TEST(GridCsvExport, TextBeyondAsciiIsWrittenAsUtf8) {
    QTemporaryDir dir;
    DataGrid g;
    MakeBookWithStatus(g, QStringLiteral("Ünïcode ₹ 株"));
    uitest::ScriptedPrompt script;
    script.answerSaveFile(dir.filePath("orders"));
    QFile f(grid::GridCsvExport(g));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "the mark that tells a spreadsheet UTF-8";
    const QStringList rows = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(rows[0], QStringLiteral("OrderNo,Status,Qty,Trade Value"));
    EXPECT_EQ(rows[2].split(QLatin1Char(',')).value(1), QStringLiteral("Ünïcode ₹ 株"));
}

TEST(GridCsvExport, CommasAreTakenOutTabsSplitAndCsvIsAppendedOnce) {
    QTemporaryDir dir;
    DataGrid g;
    MakeBookWithStatus(g, QStringLiteral("A\tB"));
    uitest::ScriptedPrompt script;
    script.answerSaveFile(dir.filePath("orders"));
    const QString written = grid::GridCsvExport(g);
    EXPECT_EQ(written, dir.filePath("orders.csv"));
    QFile f(written);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    EXPECT_EQ(lines[0], QByteArray("OrderNo,Status,Qty,Trade Value\r"));
    EXPECT_EQ(lines[1], QByteArray("1,PENDING,10,1000.50\r"));
    EXPECT_EQ(lines[2], QByteArray("2,A,B,5,500\r"));
    EXPECT_EQ(script.messageTexts().last(),
              QStringLiteral("Grid Data Exported to ") + dir.filePath("orders.csv"));

    // The same name again, with ".csv" given: the question is about the real file.
    script.answerSaveFile(dir.filePath("orders.csv"));
    script.answerMessage(prompt::vbNo);
    EXPECT_TRUE(grid::GridCsvExport(g).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("orders.csv.csv")));
    script.answerSaveFile(std::nullopt);
    EXPECT_TRUE(grid::GridCsvExport(g).isEmpty());

    DataGrid empty;
    EXPECT_TRUE(grid::GridCsvExport(empty).isEmpty());  // no dialog without rows
}

}  // namespace

namespace {

// Columns laid out for a narrower font show their captions and the values they are made for:
// a design width that would cut them is widened, a wider one kept, a hidden (0) one left
// hidden; a header font that grows later widens them again.
TEST(DataGrid, ColumnsAreWidenedToTheirCaptionsAndWidestValues) {
    DataGrid g;
    g.table().addField("Trade Qty", FieldKind::Int32);
    g.table().addField("Price", FieldKind::Text, 20);
    g.table().addField("Remarks", FieldKind::Text, 20);
    g.table().addField("Hidden", FieldKind::Text, 20);
    g.addColumn(Column("Trade Qty", 20));
    GridColumn price = Column("Price", 30);
    price.widestValue = QStringLiteral("9,999,999.99");
    g.addColumn(price);
    g.addColumn(Column("Remarks", 300));
    g.addColumn(Column("Hidden", 0));
    const QFontMetrics header(g.view()->horizontalHeader()->font());
    const QFontMetrics cells(g.view()->font());
    EXPECT_GT(g.column(0).width, header.horizontalAdvance("Trade Qty"));
    EXPECT_GT(g.column(1).width, cells.horizontalAdvance("9,999,999.99"));
    EXPECT_EQ(g.column(2).width, 300);
    EXPECT_EQ(g.column(3).width, 0);
    EXPECT_EQ(g.view()->horizontalHeader()->sectionSize(0), g.column(0).width);

    QFont big = g.view()->horizontalHeader()->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    g.view()->horizontalHeader()->setFont(big);
    EXPECT_GT(g.column(0).width, QFontMetrics(big).horizontalAdvance("Trade Qty"));
    EXPECT_EQ(g.view()->horizontalHeader()->sectionSize(0), g.column(0).width);
    EXPECT_EQ(g.column(2).width, 300);

    // A shown filter puts its drop-down button beside each caption: the caption keeps its room.
    const int captionOnly = g.column(0).width;
    g.setFilterActive(true);
    EXPECT_GE(g.column(0).width, captionOnly + GridHeader::kButtonWidth);
    EXPECT_EQ(g.view()->horizontalHeader()->sectionSize(0), g.column(0).width);
    EXPECT_EQ(g.column(3).width, 0);
    g.setFilterActive(false);
    EXPECT_GE(g.column(0).width, captionOnly + GridHeader::kButtonWidth) << "not narrowed again";
}

// A window scaled to a large screen sets a font on every widget in it, the header's own area
// too; a header font the grid takes afterwards is the one its captions are painted in, as high
// as the header is made for.
TEST(DataGrid, AHeaderFontGivenAfterTheWindowWasScaledIsTheOneItsCaptionsShowIn) {
    DataGrid g;
    QHeaderView* header = g.view()->horizontalHeader();
    QFont scaled = header->viewport()->font();
    scaled.setPointSizeF(14);
    header->viewport()->setFont(scaled);
    header->setFont(scaled);
    grid::GridAppearance a = g.appearance();
    a.headerFont = QFont(QStringLiteral("Arial"), 8);
    g.setAppearance(a);
    EXPECT_EQ(header->font().pointSize(), 8);
    EXPECT_EQ(header->viewport()->font().pointSize(), 8);
}

}  // namespace

// The grid's own cell painting must leave the same pixels as the style's: alignments, custom
// colours and fonts, a selected row, an empty cell and a text too wide for its column (elided);
// numbers, which it draws from kept glyphs, at every alignment and where the room left beside
// them is odd, so that a centred one falls between pixels.
TEST(DataGrid, CellsPaintAsTheStyleDoes) {
    DataGrid g;
    auto& t = g.table();
    t.addField("Name", FieldKind::Text, 40);
    t.addField("Price", FieldKind::Text, 20);
    t.addField("Side", FieldKind::Text, 10);
    t.addField("Qty", FieldKind::Text, 10);
    GridColumn name = Column("Name", 70);
    GridColumn price = Column("Price", 90);
    price.alignment = Qt::AlignRight | Qt::AlignVCenter;
    GridColumn side = Column("Side", 60);
    side.alignment = Qt::AlignHCenter | Qt::AlignBottom;
    side.font = QFont(QStringLiteral("Sans"), 11, QFont::Bold);
    GridColumn qty = Column("Qty", 57);
    qty.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    qty.font = QFont(QStringLiteral("Arial"), 8);
    ASSERT_NE(widgets::NumberGlyphs::For(*qty.font), nullptr);
    g.addColumn(name);
    g.addColumn(price);
    g.addColumn(side);
    g.addColumn(qty);
    const char* rows[][4] = {{"RELIANCE", "2,450.05", "B", "7"},
                             {"A NAME FAR TOO WIDE FOR ITS COLUMN", "0.05", "", "1,250"},
                             {"", "1,00,000.00", "S", "-0.15"},
                             {"TCS", "3,120.5", "B", "09:30:15"},
                             {"1234", "ATO", "11", "1"}};
    for (const auto& r : rows) {
        t.append();
        t.setFieldByName("Name", r[0]);
        t.setFieldByName("Price", r[1]);
        t.setFieldByName("Side", r[2]);
        t.setFieldByName("Qty", r[3]);
        t.post();
    }
    g.setCustomDraw([](int row, int column, bool, bool, grid::CellStyle& style) {
        if (row == 0 && column == 1) {
            style.background = Qt::darkBlue;
            style.textColour = Qt::yellow;
        }
        if (row == 3) {
            style.font.setItalic(true);
            style.textColour = Qt::red;
        }
    });
    // The grid's own sheet (grid lines, header colours) keeps the cells to the grid's painting.
    grid::GridAppearance look;
    look.gridLineColour = QColor(0x69, 0x69, 0x69);
    look.headerBackground = QColor(0xc0, 0xc0, 0xc0);
    look.selectedBackground = Qt::darkGreen;
    g.setAppearance(look);
    g.resize(340, 200);
    g.show();
    g.view()->selectionModel()->select(g.view()->model()->index(2, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QAbstractItemDelegate* ownDelegate = g.view()->itemDelegate();
    auto* styleDelegate = new QStyledItemDelegate(g.view());
    // The grid's delegate, and its own cell loop, paint what the style's delegate does.
    const auto compare = [&](const char* when) {
        g.view()->setItemDelegate(ownDelegate);
        const QImage own = g.view()->viewport()->grab().toImage();
        g.setOwnCellLoop(true);
        const QImage looped = g.view()->viewport()->grab().toImage();
        g.setOwnCellLoop(false);
        g.view()->setItemDelegate(styleDelegate);
        const QImage styled = g.view()->viewport()->grab().toImage();
        EXPECT_EQ(own, styled) << when;
        EXPECT_EQ(looped, styled) << when << ", own loop";
    };
    compare("first paint");
    // The texts painted before come back: in a narrower column (one no longer fits), in
    // another font, and changed.
    g.setColumnWidth(1, 45);
    compare("narrower");
    for (const int width : {56, 43, 30}) {
        g.setColumnWidth(3, width);
        compare(("numbers in " + std::to_string(width)).c_str());
    }
    g.setColumnFont(0, QFont(QStringLiteral("Sans"), 12));
    compare("another font");
    t.first();
    t.edit();
    t.setFieldByName("Name", "INFY");
    t.post();
    compare("changed text");
    g.view()->setFocus();
    g.view()->setCurrentIndex(g.view()->model()->index(1, 1));
    compare("focused cell");
    g.setColumnVisible(0, false);
    compare("hidden column");
}

// What the viewport repaints.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* w) { w->installEventFilter(this); }
    QRegion painted;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(e)->region();
            ++paints;
        }
        return false;
    }
};

TEST(DataGrid, AChangedCellRepaintsOnlyItselfUnlessTheHookMayColourItsRow) {
    // The view's loop; the grid's own loop, told of blocks of cells at once; and the own loop
    // over sorted rows, where table rows next to each other are not so on the screen (by order
    // number, table row 1 renumbered 9 shows last, and row 2 between it and row 0).
    const struct {
        const char* name;
        bool ownLoop;
        bool sorted;
    } setups[] = {{"view's loop", false, false}, {"own loop", true, false}, {"sorted", true, true}};
    for (const auto& setup : setups) {
        SCOPED_TRACE(setup.name);
        DataGrid g;
        MakeBook(g);
        g.setOwnCellLoop(setup.ownLoop);
        if (setup.sorted) {
            g.table().setValue(1, g.table().fieldIndex("OrderNo"), QStringLiteral("9"));
            g.sortBy(0, grid::SortState::Ascending);
            ASSERT_EQ(g.viewRow(1), 4);
            ASSERT_EQ(g.viewRow(2), 1);
        }
        g.resize(500, 300);
        g.show();
        QWidget* viewport = g.view()->viewport();
        PaintRecorder recorder(viewport);
        ASSERT_TRUE(uitest::WaitFor([&] { return recorder.paints > 0; }, 5000));
        auto& t = g.table();
        const int status = t.fieldIndex("Status");
        const int qty = t.fieldIndex("Qty");
        const int value = t.fieldIndex("Trade Value");
        const auto cell = [&](int row, int column) {
            return g.view()->visualRect(g.view()->model()->index(g.viewRow(row), column));
        };
        const auto rowRect = [&](int row) { return cell(row, 0).united(cell(row, 3)); };
        const auto covers = [](const QRegion& outer, const QRegion& inner) {
            return (inner - outer).isEmpty();
        };
        // Writes the cells, waits for the repaint and returns what was painted.
        const auto repaintAfter = [&](const std::function<void()>& write) {
            QTest::qWait(0);
            recorder.painted = {};
            recorder.paints = 0;
            write();
            g.model()->flush();
            EXPECT_TRUE(uitest::WaitFor([&] { return recorder.paints > 0; }, 5000));
            return recorder.painted;
        };

        QRegion painted = repaintAfter([&] { t.setValue(1, qty, 99); });
        EXPECT_TRUE(covers(painted, cell(1, 2)));
        // Sorted, the view also repaints the sort column's cell of a changed row.
        EXPECT_TRUE(covers(cell(1, 2).united(setup.sorted ? cell(1, 0) : QRect()), painted))
            << "no more than the cell";

        // Cells of one suspension: each row its own, next to each other as one block.
        painted = repaintAfter([&] {
            const grid::MemTable::UpdateGuard guard(t);
            t.setValue(0, status, QStringLiteral("EXECUTED"));
            t.setValue(1, status, QStringLiteral("PENDING"));
            t.setValue(3, qty, 1);
            t.setValue(3, value, QStringLiteral("10"));
        });
        const std::pair<int, int> written[] = {{0, 1}, {1, 1}, {3, 2}, {3, 3}};
        for (const auto& [row, column] : written) {
            EXPECT_TRUE(covers(painted, cell(row, column))) << row << "," << column;
        }
        // Nor the cells beside them, where a range of cells paints a pixel too far.
        const std::pair<int, int> kept[] = {{0, 0}, {0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 2}, {2, 2}};
        for (const auto& [row, column] : kept) {
            if (setup.sorted && column == 0) {
                continue;
            }
            EXPECT_FALSE(painted.intersects(cell(row, column))) << row << "," << column;
        }
        // A cell given its own value again paints nothing; a row written whole paints its row.
        painted = repaintAfter([&] {
            t.setValue(2, qty, 7);
            t.setRecNo(4);
            t.edit();
            t.setFieldByName("Qty", 4);
            t.post();
        });
        EXPECT_TRUE(covers(painted, rowRect(4)));
        EXPECT_FALSE(painted.contains(cell(2, 2).center()));

        // The hook may colour a cell by any value of its row: the whole row is painted again.
        g.setCustomDraw([&t, status](int row, int, bool, bool, grid::CellStyle& style) {
            if (t.value(row, status).toString() == QLatin1String("CANCELLED")) {
                style.background = Qt::gray;
            }
        });
        painted = repaintAfter([&] { t.setValue(2, status, QStringLiteral("CANCELLED")); });
        EXPECT_TRUE(covers(painted, rowRect(2)));
        EXPECT_EQ(g.model()->index(2, 3).data(Qt::BackgroundRole).value<QBrush>().color(),
                  QColor(Qt::gray));
    }
}
