#pragma once
// A watch-like quote grid for the tests: a fixed ">" column, Symbol, a hidden unique key, two
// trend columns and a rating column, shown at a pinned size.

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QTest>

#include <memory>

#include "quote_grid_control.h"
#include "testsupport/QtTestEnvironment.h"

namespace qgrid_testing {

constexpr controls::OleColor kUpBack = 0x00FF0000;    // blue
constexpr controls::OleColor kUpFont = 0x00FFFFFF;    // white
constexpr controls::OleColor kDownBack = 0x000000FF;  // red
constexpr controls::OleColor kDownFont = 0x0000FFFF;  // yellow

struct Record {
    const char* symbol;
    const char* ltp;
    const char* qty;
    const char* rating = "";
};

class QuoteGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid = std::make_unique<qgrid::QuoteGrid>();
        grid->resize(640, 300);
    }

    // Columns, Initialise, trend colours; the grid is shown.
    void DefineWatch() {
        grid->AddField(">", "D", 20, 1, 1, false, true);
        grid->AddField("Symbol", "Symbol", 90, 1, 0, false, true);
        grid->AddField("Key", "UniqueSymbol", 60, 1, 0, true, false);
        grid->AddField("LTP", "LTP", 80, 3, 2, false, true);
        grid->AddField("Qty", "BuyQty", 70, 2, 2, false, true);
        grid->AddField("Stars", "Rating", 90, 4, 0, false, true);
        grid->Initialise();
        grid->SetUPTrendColor("LTP", kUpBack, kUpFont);
        grid->SetDownTrendColor("LTP", kDownBack, kDownFont);
        grid->SetUPTrendColor("BuyQty", kUpBack, kUpFont);
        grid->SetDownTrendColor("BuyQty", kDownBack, kDownFont);
        show();
    }

    void AppendRecord(const Record& r) {
        grid->Append();
        grid->FieldVByName("Symbol", r.symbol);
        grid->FieldVByName("UniqueSymbol", QStringLiteral("NSE|%1").arg(r.symbol));
        grid->FieldVByName("LTP", r.ltp);
        grid->FieldVByName("BuyQty", r.qty);
        grid->FieldVByName("Rating", r.rating);
        grid->Post();
    }

    void Update(const char* symbol, const char* field, const QString& value) {
        ASSERT_TRUE(grid->Locate(QStringLiteral("NSE|%1").arg(symbol)));
        grid->FieldVByName(field, value);
        grid->Post();
    }

    void show() {
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }

    const qgrid::TCellData* cell(int row, const char* field) const {
        const auto& list = grid->columnList();
        return list.Cell(row, list.FindFieldIndex(field));
    }

    // The centre of a cell in the grid's client pixels.
    QPoint centreOf(int col, int row) { return grid->grid().CellRect(col, row).center(); }

    // The widget that takes key presses.
    QWidget* keys() { return grid->grid().focusTarget(); }

    // A mouse event at a point in the grid's client pixels, sent to the widget under it.
    void mouse(QEvent::Type type, QPoint client, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* view = grid->grid().focusTarget();
        const int frame = static_cast<QFrame*>(view)->frameWidth();
        const QPoint inControl = view->mapTo(grid.get(), client + QPoint(frame, frame));
        QWidget* target = grid->childAt(inControl);
        ASSERT_NE(target, nullptr);
        const QPoint local = target->mapFrom(grid.get(), inControl);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent event(type, local, target->mapToGlobal(local), button, held, modifiers);
        QApplication::sendEvent(target, &event);
    }
    void click(QPoint client, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        mouse(QEvent::MouseButtonPress, client, button, modifiers);
        mouse(QEvent::MouseButtonRelease, client, button, modifiers);
    }
    // Press, release, double-click, release: the order the platform delivers.
    void doubleClick(QPoint client) {
        click(client);
        mouse(QEvent::MouseButtonDblClick, client);
        mouse(QEvent::MouseButtonRelease, client);
    }

    std::unique_ptr<qgrid::QuoteGrid> grid;
};

}  // namespace qgrid_testing
