#pragma once
// A disconnected record set: fields added at run time, rows added, changed and deleted, a
// filter of AND-joined comparisons, a stable multi-key sort, Find from the current row, and an
// independent copy. Text comparisons in filters and Find ignore case, as the record sets the
// windows were written for do.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace data {

enum class FieldType { Text, Int64, Currency };

class RecordSet {
public:
    // size limits a text field (0: no limit).
    void AppendField(const QString& name, FieldType type, int size = 0);
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    QString FieldName(int index) const;
    int FieldIndex(const QString& name) const;

    // Adds an empty row at the end of the view and makes it current.
    void AddNew();
    // Values are stored as they are set; Update is where the runtime commits them.
    void Update() {}
    // Removes the current row; the next row (or EOF) becomes current.
    void Delete();

    QVariant Value(const QString& field) const;
    void SetValue(const QString& field, const QVariant& value);

    // Navigation over the filtered, sorted rows.
    void MoveFirst();
    void MoveNext();
    void MoveLast();
    bool Eof() const;
    bool Bof() const;
    int RecordCount() const { return static_cast<int>(view_.size()); }
    // 1-based; 0 at BOF or EOF.
    int AbsolutePosition() const;

    // "USymbol = 'A''B' AND Qty = 5": comparisons (=, <>, <, >, <=, >=) joined by AND; text in
    // single quotes with apostrophes doubled. Empty shows every row. A malformed expression
    // is error 3001 and leaves the filter as it was.
    void SetFilter(const QString& expression);
    QString Filter() const { return filterText_; }
    // "Field1 ASC, Field2 DESC"; stable; empty restores the order of adding.
    void SetSort(const QString& spec);
    QString Sort() const { return sortText_; }
    // The first row from the current one (after skipping skipRecords) that meets the
    // criterion becomes current; none leaves the set at EOF. True when one was found.
    bool Find(const QString& criterion, int skipRecords = 0);

    // An independent copy with the same rows, fields, filter, sort and position.
    RecordSet Clone() const { return *this; }

private:
    struct Field {
        QString name;
        FieldType type;
        int size;
    };
    struct Condition {
        int field;
        QString op;
        QVariant value;
    };

    int requireField(const QString& name) const;
    QVariant convert(int field, const QVariant& value) const;
    std::vector<Condition> parse(const QString& expression) const;
    bool matches(const std::vector<QVariant>& row, const std::vector<Condition>& conditions) const;
    void rebuildView();
    std::vector<QVariant>& currentRow();
    const std::vector<QVariant>& currentRow() const;

    std::vector<Field> fields_;
    std::vector<std::vector<QVariant>> rows_;
    std::vector<size_t> view_;  // indices into rows_
    std::vector<Condition> filter_;
    std::vector<std::pair<int, bool>> sort_;  // field, descending
    QString filterText_;
    QString sortText_;
    int position_ = 0;  // index into view_; view_.size() is EOF, -1 is BOF
};

}  // namespace data
