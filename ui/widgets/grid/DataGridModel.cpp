/*
 * Presents a MemTable to Qt views and turns the table's observer calls into model signals. Cell
 * changes gather in dirtyRows_ and dirtyFields_ until a beat or a structural change calls flush(),
 * which merges them into dataChanged ranges. Inserts, removals and resets arrive as pairs of
 * calls, and rows_ moves between Qt's begin and end signals. Reading goes through data(), which
 * formats text with displayText and takes fonts and colours from a one-cell style cache. fields_
 * maps columns to table fields and has to be resolved again whenever the column list changes.
 */
#include "widgets/grid/DataGridModel.h"

#include <QBrush>

#include <algorithm>
#include <cmath>

#include "core/vb/VbFormat.h"

namespace grid {
namespace {

// Decides by stored type, not by content: a text value "12" is no number and is shown as it
// stands, without decimals or format.
bool IsNumber(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
            return true;
        default:
            return false;
    }
}

}  // namespace

QString NumberText(double value) {
    // The limit keeps the cast well inside the 64-bit range. Larger whole values take the route
    // below and come out the same way: 1e15 gets ten zeros after the point, then loses them and
    // the point.
    if (std::floor(value) == value && std::fabs(value) < 1e15) {
        return QString::number(static_cast<qlonglong>(value));
    }
    QString text = QString::number(value, 'f', 10);
    // The point stops the loop, so zeros of the whole part survive: 2.5 becomes "2.5000000000" and
    // then "2.5". A tiny value such as 1e-12 rounds to all zeros and ends as "0".
    while (text.endsWith(u'0')) {
        text.chop(1);
    }
    if (text.endsWith(u'.')) {
        text.chop(1);
    }
    return text;
}

// Table and column list are held by reference and must outlive the model; the destructor still
// calls the table. Starting from the announced count gives later inserts and removals the right
// base.
DataGridModel::DataGridModel(MemTable& table, const std::vector<GridColumn>& columns,
                             QObject* parent)
    : QAbstractTableModel(parent), table_(table), rows_(table.announcedCount()), columns_(columns) {
    resolveFields();
    table_.addObserver(this);
}

DataGridModel::~DataGridModel() {
    table_.removeObserver(this);
}

// Bounds are checked against rows_, the count the views were told, and not against the table's
// current size.
QModelIndex DataGridModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || column < 0 || row >= rows_ ||
        column >= static_cast<int>(columns_.size())) {
        return {};
    }
    return createIndex(row, column);
}

int DataGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int DataGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// Caches the table field for each column so that painting needs no lookup by name; an unknown
// field is kept as -1. The cached style is dropped too, because its column number may now mean
// another column.
void DataGridModel::resolveFields() {
    fields_.clear();
    for (const GridColumn& c : columns_) {
        fields_.push_back(table_.fieldIndex(c.fieldName));
    }
    styleRow_ = -1;
}

int DataGridModel::fieldOf(int column) const {
    return column >= 0 && column < static_cast<int>(fields_.size())
               ? fields_[static_cast<size_t>(column)]
               : -1;
}

// The list must change between the begin and end calls, since columnCount() reads it live and Qt
// expects the old count before and the new one after. The fields are resolved before the end
// signal because views may read cells while handling it.
void DataGridModel::changeColumns(int first, int last, bool insert,
                                  const std::function<void()>& change) {
    if (insert) {
        beginInsertColumns({}, first, last);
    } else {
        beginRemoveColumns({}, first, last);
    }
    change();
    resolveFields();
    if (insert) {
        endInsertColumns();
    } else {
        endRemoveColumns();
    }
    emit contentChanged();
}

void DataGridModel::columnsReset() {
    beginResetModel();
    resolveFields();
    endResetModel();
    emit contentChanged();
}

void DataGridModel::columnChanged(int column) {
    // The change may have given the column another field name.
    resolveFields();
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (rows_ > 0) {
        emit dataChanged(index(0, column), index(rows_ - 1, column));
    }
    emit contentChanged();
}

// The first rule that applies decides a number's text: decimals from the row's own field, then
// displayFormat, then decimalPlaces, then the plain form. With a row value of 3, 1.5 shows as
// "1.500" even if the column has a format. Null, an unknown field or a row out of range gives an
// empty text.
QString DataGridModel::displayText(int row, int column) const {
    const int field = fieldOf(column);
    if (field < 0 || row < 0 || row >= rows_) {
        return {};
    }
    const QVariant& value = table_.value(row, field);
    if (value.isNull()) {
        return {};
    }
    const GridColumn& c = columns_[static_cast<size_t>(column)];
    if (IsNumber(value)) {
        if (!c.decimalsField.isEmpty()) {
            if (const int at = table_.fieldIndex(c.decimalsField); at >= 0) {
                const QVariant& decimals = table_.value(row, at);
                if (!decimals.isNull()) {
                    // The number of decimals is data from the row, so it is held to 0 to 10: a
                    // stored 12 gives ten decimals.
                    return QString::number(value.toDouble(), 'f',
                                           std::clamp(decimals.toInt(), 0, 10));
                }
            }
        }
        if (!c.displayFormat.isEmpty()) {
            return vb::Format(value.toDouble(), c.displayFormat);
        }
        if (c.decimalPlaces >= 0) {
            return QString::number(value.toDouble(), 'f', c.decimalPlaces);
        }
        return value.typeId() == QMetaType::Double ? NumberText(value.toDouble())
                                                   : value.toString();
    }
    return value.toString();
}

void DataGridModel::setCustomDraw(CustomDraw hook) {
    customDraw_ = std::move(hook);
    styleRow_ = -1;
    if (rows_ > 0 && !columns_.empty()) {
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
    }
}

void DataGridModel::setSelectionProbe(std::function<bool(int)> selected,
                                      std::function<int()> focused) {
    isSelected_ = std::move(selected);
    focusedRow_ = std::move(focused);
}

// Uses a style of its own instead of styleOf, so the cache keeps the answer for the real selection
// and focus state. row and column are passed on unchecked; column must be valid.
QFont DataGridModel::drawnFont(int row, int column) const {
    const GridColumn& c = columns_[static_cast<size_t>(column)];
    CellStyle style{QColor(), c.font.value_or(baseFont_), QColor()};
    if (customDraw_) {
        customDraw_(row, column, false, false, style);
    }
    return style.font;
}

const CellStyle& DataGridModel::styleOf(int row, int column) const {
    // Holds one cell. Row -1 matches no cell, which is how the other methods mark the cache stale.
    if (row == styleRow_ && column == styleColumn_) {
        return style_;
    }
    const GridColumn& c = columns_[static_cast<size_t>(column)];
    style_ = CellStyle{QColor(), c.font.value_or(baseFont_), c.textColour.value_or(QColor())};
    if (customDraw_) {
        // Either probe may be unset; the hook then hears false.
        const bool selected = isSelected_ && isSelected_(row);
        const bool focused = focusedRow_ && focusedRow_() == row;
        customDraw_(row, column, selected, focused, style_);
    }
    styleRow_ = row;
    styleColumn_ = column;
    return style_;
}

QVariant DataGridModel::data(const QModelIndex& index, int role) const {
    // A view has started reading, so refreshed() must announce the rows again from now on.
    unread_ = false;
    if (!index.isValid() || index.row() >= rows_ ||
        index.column() >= static_cast<int>(columns_.size())) {
        return {};
    }
    const int row = index.row();
    const int column = index.column();
    const GridColumn& c = columns_[static_cast<size_t>(column)];
    switch (role) {
        case Qt::DisplayRole:
            return displayText(row, column);
        case Qt::EditRole: {
            const int field = fieldOf(column);
            return field < 0 ? QVariant() : table_.value(row, field);
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(c.alignment);
        case Qt::FontRole:
            // The first role a delegate asks for: the hook's answer is fresh for this paint.
            styleRow_ = -1;
            // An empty answer leaves the choice to the view, and cells without hook or own font
            // skip the style work.
            if (!customDraw_ && !c.font) {
                return {};
            }
            return styleOf(row, column).font;
        case Qt::ForegroundRole: {
            if (!customDraw_ && !c.textColour) {
                return {};
            }
            const QColor colour = styleOf(row, column).textColour;
            return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
        }
        case Qt::BackgroundRole: {
            if (!customDraw_) {
                return {};
            }
            const QColor colour = styleOf(row, column).background;
            return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
        }
        default:
            return {};
    }
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(columns_.size())) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const GridColumn& c = columns_[static_cast<size_t>(section)];
    if (role == Qt::DisplayRole) {
        // A right-aligned caption keeps clear of the next one, which starts at the edge.
        return (c.headerAlignment & Qt::AlignRight) != 0 && !c.caption.isEmpty() ? c.caption + u' '
                                                                                 : c.caption;
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(c.headerAlignment);
    }
    return {};
}

void DataGridModel::setFlushInterval(int ms) {
    const auto beat = static_cast<int>(notification::PaintTick::kInterval.count());
    // Rounds up to whole beats, at least one. With a beat of 100 ms, 100 gives 1, 250 gives 3 and
    // 0 gives 1.
    beats_ = std::max(1, (ms + beat - 1) / beat);
}

void DataGridModel::beat() {
    // A request covers one beat, so it is renewed until enough have passed: with beats_ at 3, two
    // beats renew and the third flushes.
    if (++waited_ < beats_) {
        flush_.request();
        return;
    }
    flush();
}

// Also called directly, before inserts, removals and refreshes, so it withdraws the pending beat
// and restarts the count. With nothing collected it emits no signal.
void DataGridModel::flush() {
    flush_.cancel();
    waited_ = 0;
    if (dirtyRows_.empty()) {
        return;
    }
    std::vector<int> rows;
    // The list is emptied before any signal goes out, so a change made by a receiver starts a new
    // collection instead of altering the one being walked.
    rows.swap(dirtyRows_);
    std::sort(rows.begin(), rows.end());
    std::vector<FieldMask> changed(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        FieldMask& fields = dirtyFields_[static_cast<size_t>(rows[i])];
        changed[i] = customDraw_ ? kEveryField : fields;
        // Zero marks a row as not collected; without this, rowChanged would not list the row
        // again.
        fields = 0;
    }
    styleRow_ = -1;
    const int columns = columnCount();
    // Rows next to each other with the same changed fields make one block per run of columns;
    // rows written whole, one block.
    for (size_t i = 0; i < rows.size() && columns > 0;) {
        size_t j = i;
        // Extends the block while rows are adjacent and masks equal: rows 3, 4 and 7 with one mask
        // give 3 to 4, then 7 alone.
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1 && changed[j + 1] == changed[i]) {
            ++j;
        }
        const auto shows = [&](int column) {
            return changed[i] == kEveryField ||
                   (FieldBit(fields_[static_cast<size_t>(column)]) & changed[i]) != 0;
        };
        for (int c = 0; c < columns; ++c) {
            if (!shows(c)) {
                continue;
            }
            int last = c;
            // Gathers neighbouring changed columns: if 1, 2 and 4 show changed fields, the runs
            // are 1 to 2 and 4.
            while (last + 1 < columns && shows(last + 1)) {
                ++last;
            }
            if (changed[i] == kEveryField || blocksExact_) {
                emit dataChanged(index(rows[i], c), index(rows[j], last));
            } else {
                // A view repaints a range of cells a pixel too far, into the next column's and
                // row's cells, and a single cell exactly.
                for (int r = rows[i]; r <= rows[j]; ++r) {
                    for (int k = c; k <= last; ++k) {
                        const QModelIndex at = index(r, k);
                        emit dataChanged(at, at);
                    }
                }
            }
            c = last;
        }
        i = j + 1;
    }
    emit contentChanged();
}

void DataGridModel::rowChanged(int row, FieldMask fields) {
    if (dirtyFields_.size() <= static_cast<size_t>(row)) {
        dirtyFields_.resize(static_cast<size_t>(row) + 1, 0);
    }
    FieldMask& kept = dirtyFields_[static_cast<size_t>(row)];
    // A zero mask means the row is not listed yet, so many changes to one row give a single entry
    // and flush() sees no duplicates.
    if (kept == 0) {
        dirtyRows_.push_back(row);
    }
    // A mask of 0 from the table stands for the whole row. Storing it as kEveryField also keeps
    // the entry non-zero, which the test above relies on.
    kept |= fields != 0 ? fields : kEveryField;
    if (!flush_.requested()) {
        flush_.request();
    }
}

// Collected changes are dropped, not announced: the reset makes views read everything anew, and
// the old row numbers may no longer fit.
void DataGridModel::aboutToReset() {
    flush_.cancel();
    waited_ = 0;
    dirtyRows_.clear();
    dirtyFields_.clear();
    beginResetModel();
}

void DataGridModel::reset() {
    resolveFields();
    rows_ = table_.recordCount();
    unread_ = true;
    endResetModel();
    emit contentChanged();
}

void DataGridModel::aboutToInsert(int first, int last) {
    flush();  // row numbers of the collected changes stay valid
    beginInsertRows({}, first, last);
}

void DataGridModel::inserted(int first, int last) {
    // Both ends are included: first 5 and last 7 add three rows. The count grows before
    // endInsertRows(), when views may ask for it.
    rows_ += last - first + 1;
    endInsertRows();
    emit contentChanged();
}

void DataGridModel::aboutToRemove(int row) {
    // Announces pending changes while the numbers still match; after the removal, later rows move
    // up by one.
    flush();
    beginRemoveRows({}, row, row);
}

void DataGridModel::removed(int /*row*/) {
    --rows_;
    endRemoveRows();
    emit contentChanged();
}

void DataGridModel::refreshed() {
    flush();
    // Right after a reset nothing has been read, so the full-range signal is skipped, while
    // contentChanged still goes out for its listeners.
    if (rows_ > 0 && !columns_.empty() && !unread_) {
        styleRow_ = -1;
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
    }
    emit contentChanged();
}

}  // namespace grid
