#pragma once
// The pieces a DataGrid is made of: its sorting and filtering proxy, the header with filter
// drop-down buttons, the band header above it, the footer of sums below the rows and the
// column-customising window. Private to the grid.

#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QListWidget>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include <QTimer>
#include <QWidget>
#include <optional>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "widgets/grid/MemTable.h"

class QTextLayout;

namespace grid {

class DataGrid;

// The width of the widest plain text of each column, in the column's font, kept up to date as
// rows are written: a row is measured only when its text is about as long as the longest one
// so far, so a book of 100,000 rows costs a length comparison per cell. It only grows until
// the table is emptied.
class ValueWidths : public MemTableObserver {
public:
    explicit ValueWidths(DataGrid& grid);
    ~ValueWidths() override;
    ValueWidths(const ValueWidths&) = delete;
    ValueWidths& operator=(const ValueWidths&) = delete;

    // 0 while the column holds no value it measures.
    int widest(int column) const;
    // Measured again from every row (another font, other columns).
    void remeasure();

    void aboutToReset() override {}
    void reset() override { remeasure(); }
    void aboutToInsert(int, int) override {}
    void inserted(int first, int last) override { measure(first, last); }
    void aboutToRemove(int) override {}
    void removed(int) override {}
    void rowChanged(int row, FieldMask) override { measure(row, row); }
    void refreshed() override {}

private:
    void measure(int first, int last);
    DataGrid& grid_;
    std::vector<int> longest_;  // characters of the longest text measured
    std::vector<int> widest_;   // pixels
};

// Paints a plain text cell as the style does, but lays its text out once instead of once for
// each of the style's measurements, and keeps the layouts of the texts it painted last, as a
// live grid repaints the same texts many times. Cells with icons, check boxes, focus,
// wrapping, elided text or a style sheet other than the grid's own are left to the base class.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(QObject* parent = nullptr);
    ~CellDelegate() override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The grid's own sheet has rules for grid lines and headers only, none for the cells.
    void setOwnSheet(const QString& sheet) { ownSheet_ = sheet; }
    // Selected cells drawn in their own colours (DataGrid::KeepCellColours).
    void setKeepCellColours(bool keep) { keepColours_ = keep; }
    bool keepsCellColours() const { return keepColours_; }
    // The view has no style sheet but the grid's own, nor have its windows or the program.
    bool onlyOwnSheet(const QWidget* view) const;

    // A cell's text in one line, in the cell less `margin` on each side; the style's item panel
    // of `panel`, when given, is painted under it. False, with nothing painted, when the text needs
    // more than one line or more than that width: the style paints such a cell.
    struct Text {
        QRect cell;
        const QString& text;
        const QFont& font;
        Qt::LayoutDirection direction;
        Qt::Alignment alignment;
        QColor colour;
    };
    bool drawText(QPainter& painter, const Text& t, int margin,
                  const QStyleOptionViewItem* panel = nullptr) const;

private:
    // A text laid out in one line of a width; fits: it needs no more than that width.
    struct Laid {
        std::unique_ptr<QTextLayout> layout;
        bool fits = false;
    };
    struct LayoutKey {
        QString text;
        int width = 0;
        int alignment = 0;
        bool operator==(const LayoutKey& o) const {
            return width == o.width && alignment == o.alignment && text == o.text;
        }
    };
    struct KeyHash {
        size_t operator()(const LayoutKey& key) const {
            return qHashMulti(0, key.text, key.width, key.alignment);
        }
    };
    // The layout of a text in a font; null when it takes more than one line.
    const Laid* laidOut(const QString& text, const QFont& font, Qt::LayoutDirection direction,
                        Qt::Alignment alignment, int width) const;
    QString ownSheet_;
    bool keepColours_ = false;
    struct FontLayouts {
        QFont font;
        std::unordered_map<LayoutKey, Laid, KeyHash> layouts;
    };
    // The fonts of the cells painted last (a grid's columns and rows may have their own).
    mutable std::vector<std::unique_ptr<FontLayouts>> fonts_;
};

// The grid's table view. With its own cell loop on, a paint region's plain text cells (not
// selected, not the focused current one, no icon, check box or background of their own) are
// painted by one loop, as the view's loop and the delegate would paint them, without a style
// option and a delegate call for each; the other cells go to the delegate. A look the loop does
// not know (another style, a style sheet beyond the grid's own, right to left, alternating rows,
// another delegate) keeps the view's own loop for the whole region.
class GridView : public QTableView {
public:
    explicit GridView(QWidget* parent) : QTableView(parent) {}
    void setOwnCellLoop(bool on) { ownLoop_ = on; }
    bool ownCellLoop() const { return ownLoop_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles) override;

private:
    bool paintCells(const QPaintEvent& event);  // false: the view's loop is to paint
    // The cells of a range as one rectangle, no grid line beyond its last cells; empty when
    // none of them shows, nullopt when the view is to work it out.
    std::optional<QRect> rangeRect(const QModelIndex& topLeft,
                                   const QModelIndex& bottomRight) const;
    bool ownLoop_ = false;
};

class GridProxy : public QSortFilterProxyModel {
public:
    explicit GridProxy(DataGrid& grid);
    void conditionsChanged() { invalidateFilter(); }
    // Whether the filter lets the table row through, the conditions on column `except` left
    // out (-1: none).
    bool accepts(int sourceRow, int except) const;
    // A delegate asks a cell for several roles at once: its row is mapped once for all.
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    // The sort rank of every table row by a field, equal values equal ranks, for the
    // table's present version; null until a full sort shows up.
    const std::vector<int>* ranksFor(int field) const;

    DataGrid& grid_;
    mutable std::vector<int> ranks_;
    mutable int rankField_ = -1;
    mutable uint64_t rankVersion_ = 0;
    mutable bool ranked_ = false;
    mutable int64_t compares_ = 0;
};

class GridHeader : public QHeaderView {
public:
    explicit GridHeader(DataGrid& grid);
    static constexpr int kButtonWidth = 14;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool hasButton(int logicalIndex) const;
    DataGrid& grid_;
    int pressed_ = -1;
    QPoint pressPos_;
};

class BandHeader : public QWidget {
public:
    explicit BandHeader(DataGrid& grid);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DataGrid& grid_;
};

class FooterBar : public QWidget {
public:
    explicit FooterBar(DataGrid& grid);
    QSize sizeHint() const override;
    void invalidate();
    double sum(int column);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void compute();
    DataGrid& grid_;
    std::vector<double> sums_;
    bool dirty_ = true;
    // Painting sums at most once per interval: a book taking rows one by one repaints its
    // footer without adding up every row for each of them (readers of the sums get them fresh).
    QTimer throttle_;
    bool throttled_ = false;
};

class CustomizeWindow : public QWidget {
public:
    explicit CustomizeWindow(DataGrid& grid);
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class List;
    DataGrid& grid_;
    List* list_;
};

// The drag payload of a column between the header and the customising window.
inline constexpr const char* kColumnMime = "application/x-pelk-grid-column";

}  // namespace grid
