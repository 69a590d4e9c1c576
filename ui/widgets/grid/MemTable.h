#pragma once
// The data set of a data grid in memory mode: typed fields, rows in the order they were added,
// a current record with the edit cycle (Edit / Append, field writes, Post or Cancel), locate
// by the key field (hashed) or any field, bookmarks, and a nesting suspension during which
// nothing is announced. Widget-free; a grid's model observes it.

#include <QHash>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace grid {

enum class FieldKind { Text, Int32, Int64, Double, Currency };

struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::Text;
    int size = 0;  // text: longer values are cut (0: no limit)
};

// The fields a change wrote, one bit per field; the fields past the 63rd share every bit.
using FieldMask = uint64_t;
inline constexpr FieldMask kEveryField = ~FieldMask{0};
constexpr FieldMask FieldBit(int field) {
    if (field < 0) {
        return 0;
    }
    return field < 64 ? FieldMask{1} << field : kEveryField;
}

// Told about every change while the table is not suspended.
class MemTableObserver {
public:
    virtual ~MemTableObserver() = default;
    virtual void aboutToReset() = 0;
    virtual void reset() = 0;
    // Rows first..last (a suspension that only added rows announces them together).
    virtual void aboutToInsert(int first, int last) = 0;
    virtual void inserted(int first, int last) = 0;
    virtual void aboutToRemove(int row) = 0;
    virtual void removed(int row) = 0;
    // A row's values changed: those of `fields` (kEveryField when the row was written whole).
    virtual void rowChanged(int row, FieldMask fields) = 0;
    virtual void refreshed() = 0;
};

struct RowVersion {
    int64_t major = 0;
    int64_t minor = 0;
};

class MemTable {
public:
    enum class State { Browse, Edit, Insert };
    using Bookmark = uint64_t;

    MemTable() = default;
    MemTable(const MemTable&) = delete;
    MemTable& operator=(const MemTable&) = delete;

    void addObserver(MemTableObserver* observer);
    void removeObserver(MemTableObserver* observer);

    // Fields. Adding one gives existing rows an empty value.
    int addField(const QString& name, FieldKind kind, int size = 0);
    void deleteField(int index);
    void clearFields();
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    const FieldDef& field(int index) const { return fields_.at(static_cast<size_t>(index)); }
    // Without regard to case; -1 when absent.
    int fieldIndex(const QString& name) const;
    const std::vector<FieldDef>& fields() const { return fields_; }

    // Close discards every row and keeps the fields; open makes the table usable again.
    void open();
    void close();
    bool isOpen() const { return open_; }

    int recordCount() const { return static_cast<int>(rows_.size()); }
    // The rows observers know of: without those added during the current suspension.
    int announcedCount() const { return appendedFrom_ >= 0 ? appendedFrom_ : recordCount(); }
    // 0-based; -1 when the table is empty.
    int recNo() const { return current_; }
    void setRecNo(int row);
    void first();
    void next();
    void prior();
    void last();
    bool bof() const { return bof_ || rows_.empty(); }
    bool eof() const { return eof_ || rows_.empty(); }

    // The key field is hashed for locate.
    void setKeyField(const QString& name);
    QString keyField() const;
    int keyFieldIndex() const { return keyField_; }
    // Makes the first row whose field equals the value current. Values compare as text.
    bool locate(const QString& field, const QVariant& value);
    // The row holding the key value, -1 when none.
    int findKey(const QVariant& value) const;

    State state() const { return state_; }
    void edit();
    void append();
    void post();
    void cancel();
    void deleteRecord();
    // Removes every row, keeping fields (the grid's "clear" without closing).
    void clearRows();

    // Reads the edit buffer while editing, else the current row.
    QVariant fieldByName(const QString& name) const;
    // Outside an edit, starts one on the current row. Numeric fields take text: blank is
    // empty, a number converts, anything else is error 13.
    void setFieldByName(const QString& name, const QVariant& value);

    // Named values, written in their order.
    using NamedValues = std::vector<std::pair<QString, QVariant>>;
    // The row whose key field holds `key` (the first, as locate finds it), or a new row when
    // none does, takes every value and is posted: what locate, edit or append, setFieldByName
    // for each value and post do, in one step. Every value is converted first, so a value
    // that cannot be (error 13) leaves the table as it was. The row becomes current. Needs a
    // key field; true when the row was added.
    bool writeRow(const QString& key, const NamedValues& values);
    // The same for the row findKey gave (-1: a new row), which then holds `version`.
    void writeRowAt(int row, const NamedValues& values, std::optional<RowVersion> version = {});
    // A writer's own version of each row, kept beside its values (not a field): it goes with
    // its row and is zero for a row written without one.
    RowVersion rowVersion(int row) const { return rows_.at(static_cast<size_t>(row)).version; }

    Bookmark bookmark() const;
    // Returns false (and keeps the position) when the row is gone.
    bool gotoBookmark(Bookmark mark);

    // Nesting; while suspended nothing is announced. The outermost end announces one reset
    // when rows were removed or the table was empty, else the added rows as one insertion and
    // one change per changed row, so that a grid keeps its current row and sorts only the
    // new rows.
    void beginUpdate();
    void endUpdate();
    bool suspended() const { return suspend_ > 0; }
    class UpdateGuard {
    public:
        explicit UpdateGuard(MemTable& table) : table_(table) { table_.beginUpdate(); }
        ~UpdateGuard() { table_.endUpdate(); }
        UpdateGuard(const UpdateGuard&) = delete;
        UpdateGuard& operator=(const UpdateGuard&) = delete;

    private:
        MemTable& table_;
    };
    // Announces every row again.
    void refresh();

    // For the model.
    const QVariant& value(int row, int fieldIndex) const;
    // Moves on whenever rows are added, removed or written, or the fields change: what was
    // worked out from the values (a sort order) holds while it stays.
    uint64_t version() const { return version_; }
    void setValue(int row, int fieldIndex, const QVariant& value);
    QVariant convert(int fieldIndex, const QVariant& value) const;

private:
    struct Row {
        Bookmark id;
        std::vector<QVariant> values;
        RowVersion version;
    };

    int requireField(const QString& name) const;
    // requireField for setFieldByName, by the order the fields were written in last time.
    int writtenField(const QString& name);
    // The name lookups of the fields, rebuilt whenever the fields change.
    void indexFields();
    // The fields of a writer's names, learnt once for a list of names given again and again.
    const std::vector<int>& fieldsOf(const NamedValues& values);
    void changed(int row, FieldMask fields = kEveryField);
    // Adds the row and makes it current.
    void insertRow(std::vector<QVariant>&& values, RowVersion version = {});
    void rebuildIndex();
    void indexRow(int row);
    template <typename Fn>
    void announce(Fn fn);

    std::vector<FieldDef> fields_;
    // Every writer names its fields row after row: a name as given, and a name without case,
    // to the first field equal to it without case.
    QHash<QString, int> fieldByExactName_;
    QHash<QString, int> fieldByFoldedName_;
    // The field a name found at each place of the sequence, and the name as the writer gave it
    // (a writer naming its fields from one set of texts is recognised without comparing them).
    struct WrittenName {
        int field;
        QString name;
    };
    std::vector<WrittenName> writeOrder_;
    size_t writeCursor_ = 0;
    // writeRow's last list of names and their fields.
    std::vector<QString> rowNames_;
    std::vector<int> rowFields_;
    std::vector<const QVariant*> rowScratch_;  // writeRowAt's values by field
    std::vector<Row> rows_;
    std::vector<MemTableObserver*> observers_;
    QHash<QString, int> keyIndex_;  // key text -> first row holding it
    int keyField_ = -1;
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    bool open_ = true;
    State state_ = State::Browse;
    std::vector<QVariant> buffer_;
    Bookmark nextId_ = 1;
    uint64_t version_ = 0;
    int suspend_ = 0;
    bool structureChanged_ = false;  // rows removed or fields changed while suspended
    int appendedFrom_ = -1;          // the first row added while suspended
    std::vector<int> changedRows_;
    std::vector<FieldMask> changedFields_;  // by row; none: not in changedRows_
};

}  // namespace grid
