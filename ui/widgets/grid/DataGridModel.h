#pragma once
// The table model of a data grid over its MemTable: one model column per grid column, display
// texts in the column's format, and the custom-draw hook answered through the model's roles.
// Live changes are coalesced: changed cells are collected and announced at the next beat of the
// live windows (core/notification/PaintTick.h, at most 100 ms later), one dataChanged per block
// of changed cells, so that only they are painted again; a
// grid with the custom-draw hook announces whole rows, as the hook may colour a cell by any
// value of its row. Inserts and removals are announced at once; a suspended table announces
// nothing until it resumes.

#include <QAbstractTableModel>

#include <functional>
#include <vector>

#include "core/notification/PaintTick.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/grid/MemTable.h"

namespace grid {

// What OnCustomDrawCell may change for one cell; it starts from the column's own look.
struct CellStyle {
    QColor background;
    QFont font;
    QColor textColour;
};
// A number as the grid shows it without a format: whole numbers without a point, others
// without trailing zeros.
QString NumberText(double value);

using CustomDraw =
    std::function<void(int tableRow, int column, bool selected, bool focused, CellStyle& style)>;

class DataGridModel : public QAbstractTableModel, public MemTableObserver {
    Q_OBJECT
public:
    DataGridModel(MemTable& table, const std::vector<GridColumn>& columns,
                  QObject* parent = nullptr);
    ~DataGridModel() override;

    // Without the base class's two virtual counts: a sort asks for two indexes per compare.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Columns first..last are inserted (or removed) by `change`, which edits the column list.
    void changeColumns(int first, int last, bool insert, const std::function<void()>& change);
    // Every column changed.
    void columnsReset();
    void columnChanged(int column);
    // The value shown for a cell, formatted as its column says.
    QString displayText(int row, int column) const;
    // The field index a column shows, -1 when the table has no such field.
    int fieldOf(int column) const;

    void setCustomDraw(CustomDraw hook);
    // The font a cell of the row is drawn in while it is neither selected nor focused.
    QFont drawnFont(int row, int column) const;
    void setBaseFont(const QFont& font) { baseFont_ = font; }
    const QFont& baseFont() const { return baseFont_; }
    // Which rows are selected and focused, for the hook.
    void setSelectionProbe(std::function<bool(int row)> selected, std::function<int()> focused);

    // The least milliseconds between a change and its announcement, in whole beats: 100 (the
    // default) announces at the next beat.
    void setFlushInterval(int ms);
    // Announces the collected changes now.
    void flush();
    // Changed rows not yet announced.
    size_t pendingRows() const { return dirtyRows_.size(); }
    // On: a block of changed cells is announced in one dataChanged, for a view that repaints
    // exactly the cells of a range and shows the rows in the table's order; off: cell by cell,
    // as a view repaints a range a pixel too far.
    void setBlocksExact(bool on) { blocksExact_ = on; }

signals:
    // After every announcement that can change what the rows show (for footers).
    void contentChanged();

private:
    void aboutToReset() override;
    void reset() override;
    void aboutToInsert(int first, int last) override;
    void inserted(int first, int last) override;
    void aboutToRemove(int row) override;
    void removed(int row) override;
    void rowChanged(int row, FieldMask fields) override;
    void refreshed() override;

    void resolveFields();
    const CellStyle& styleOf(int row, int column) const;

    MemTable& table_;
    // The rows announced so far: a suspended table may hold more, which the views learn of
    // only when it resumes.
    int rows_ = 0;
    const std::vector<GridColumn>& columns_;
    std::vector<int> fields_;
    CustomDraw customDraw_;
    std::function<bool(int)> isSelected_;
    std::function<int()> focusedRow_;
    QFont baseFont_;
    void beat();
    notification::PaintTick::Client flush_{[this] { beat(); }};
    int beats_ = 1;  // the beats a change waits for
    bool blocksExact_ = false;
    int waited_ = 0;
    std::vector<int> dirtyRows_;
    std::vector<FieldMask> dirtyFields_;  // by table row; none: not in dirtyRows_
    // No cell was read since the last reset: announcing every row again would change nothing.
    mutable bool unread_ = false;
    // The hook is asked once per cell and paint, though the view asks for several roles.
    mutable int styleRow_ = -1;
    mutable int styleColumn_ = -1;
    mutable CellStyle style_;
};

}  // namespace grid
