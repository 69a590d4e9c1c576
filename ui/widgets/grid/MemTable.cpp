/*
 * Holds rows of typed values in memory, with a current position, an optional key index and
 * observers told of changes. Cursor writes go through edit or append into buffer_ and reach the
 * rows with post; writeRow, writeRowAt and setValue write to the rows directly. Values from
 * outside are converted to the field's kind before they are stored, unless they already have its
 * form. Between beginUpdate and endUpdate the notifications are collected and given in condensed
 * form at the end. Each change of fields or stored values raises version_, and the key index is
 * kept in step with the rows.
 */
#include "widgets/grid/MemTable.h"

#include <algorithm>
#include <cmath>

#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"

namespace grid {
namespace {

bool IsText(const QVariant& v) {
    return v.typeId() == QMetaType::QString;
}

}  // namespace

// Only the pointer is kept, so an observer must be removed before it is destroyed. Neither adding
// nor removing may happen inside a notification, because the loops there iterate over observers_
// itself.
void MemTable::addObserver(MemTableObserver* observer) {
    observers_.push_back(observer);
}

void MemTable::removeObserver(MemTableObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// Passes a structural change to each observer. While suspended it only notes that the structure
// changed, so both calls of a pair, such as aboutToRemove and removed, end up as one reset in
// endUpdate.
template <typename Fn>
void MemTable::announce(Fn fn) {
    if (suspend_ > 0) {
        structureChanged_ = true;
        return;
    }
    for (MemTableObserver* o : observers_) {
        fn(*o);
    }
}

// Reports new values in a row. While suspended, changedRows_ lists each row in the order of its
// first change and changedFields_, indexed by row, gathers the masks: masks 1 and 4 for row 3 are
// later announced once as 5. Once a reset is due nothing is gathered, as the reset covers it.
void MemTable::changed(int row, FieldMask fields) {
    if (suspend_ > 0) {
        // A row added during the suspension is announced with the insertion.
        if (!structureChanged_ && (appendedFrom_ < 0 || row < appendedFrom_)) {
            if (changedFields_.size() <= static_cast<size_t>(row)) {
                changedFields_.resize(static_cast<size_t>(row) + 1, 0);
            }
            FieldMask& kept = changedFields_[static_cast<size_t>(row)];
            if (kept == 0) {
                changedRows_.push_back(row);
            }
            kept |= fields;
        }
        return;
    }
    for (MemTableObserver* o : observers_) {
        o->rowChanged(row, fields);
    }
}

int MemTable::addField(const QString& name, FieldKind kind, int size) {
    announce([](MemTableObserver& o) { o.aboutToReset(); });
    fields_.push_back({name, kind, size});
    indexFields();
    // Existing rows get an empty value for the new field; each row must have as many values as
    // there are fields, because values are reached by field index.
    for (Row& row : rows_) {
        row.values.emplace_back();
    }
    ++version_;
    buffer_.resize(fields_.size());
    announce([](MemTableObserver& o) { o.reset(); });
    return fieldCount() - 1;
}

void MemTable::deleteField(int index) {
    if (index < 0 || index >= fieldCount()) {
        err::Raise(err::kSubscriptOutOfRange);
    }
    announce([](MemTableObserver& o) { o.aboutToReset(); });
    fields_.erase(fields_.begin() + index);
    indexFields();
    for (Row& row : rows_) {
        row.values.erase(row.values.begin() + index);
    }
    ++version_;
    buffer_.resize(fields_.size());
    // The key follows its field: with the key at 3, deleting field 1 moves it to 2, and deleting
    // field 3 leaves the table without a key.
    if (keyField_ == index) {
        keyField_ = -1;
    } else if (keyField_ > index) {
        --keyField_;
    }
    rebuildIndex();
    announce([](MemTableObserver& o) { o.reset(); });
}

// The rows go with the fields, and a pending edit or append is dropped. The key field is forgotten
// too, so it has to be set again after new fields are added.
void MemTable::clearFields() {
    announce([](MemTableObserver& o) { o.aboutToReset(); });
    fields_.clear();
    indexFields();
    rows_.clear();
    ++version_;
    buffer_.clear();
    keyField_ = -1;
    keyIndex_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    state_ = State::Browse;
    announce([](MemTableObserver& o) { o.reset(); });
}

// Must run after each change of fields_: the learnt name sequences hold field indexes that would
// otherwise point at the wrong fields.
void MemTable::indexFields() {
    writeOrder_.clear();
    writeCursor_ = 0;
    rowNames_.clear();
    rowFields_.clear();
    fieldByExactName_.clear();
    fieldByFoldedName_.clear();
    for (size_t i = 0; i < fields_.size(); ++i) {
        const QString& name = fields_[i].name;
        // Names that differ only in case all lead to the lowest index: with "Price" at 0 and
        // "PRICE" at 1, both spellings find field 0, by the exact lookup as well as by the folded
        // one.
        const int first = fieldByFoldedName_.value(name.toCaseFolded(), static_cast<int>(i));
        fieldByFoldedName_.insert(name.toCaseFolded(), first);
        if (!fieldByExactName_.contains(name)) {
            fieldByExactName_.insert(name, first);
        }
    }
}

// The exact spelling is tried first, which spares folding the name; -1 when neither lookup finds
// it.
int MemTable::fieldIndex(const QString& name) const {
    const auto exact = fieldByExactName_.constFind(name);
    if (exact != fieldByExactName_.constEnd()) {
        return *exact;
    }
    return fieldByFoldedName_.value(name.toCaseFolded(), -1);
}

int MemTable::requireField(const QString& name) const {
    const int index = fieldIndex(name);
    if (index < 0) {
        err::Raise(err::kInvalidCall, QStringLiteral("Field '%1' not found").arg(name));
    }
    return index;
}

void MemTable::open() {
    open_ = true;
}

// The field definitions and the key field stay; only the rows and a pending edit go.
void MemTable::close() {
    clearRows();
    open_ = false;
}

// Drops a pending edit or append as well. The row id counter is not reset, so a bookmark taken
// before does not match a row added afterwards.
void MemTable::clearRows() {
    announce([](MemTableObserver& o) { o.aboutToReset(); });
    rows_.clear();
    ++version_;
    keyIndex_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    state_ = State::Browse;
    announce([](MemTableObserver& o) { o.reset(); });
}

// Rows count from 0. A row out of range raises and leaves the position as it was.
void MemTable::setRecNo(int row) {
    if (row < 0 || row >= recordCount()) {
        err::Raise(err::kInvalidCall);
    }
    current_ = row;
    bof_ = eof_ = false;
}

void MemTable::first() {
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
}

void MemTable::last() {
    current_ = recordCount() - 1;
    eof_ = true;
    bof_ = rows_.empty();
}

// At the last row current_ stays there and only eof_ is set. With three rows, a loop from first()
// until eof_ ends on its third next(), with row 2 still current.
void MemTable::next() {
    if (current_ + 1 < recordCount()) {
        ++current_;
        bof_ = false;
    } else {
        eof_ = true;
    }
}

void MemTable::prior() {
    if (current_ > 0) {
        --current_;
        eof_ = false;
    } else {
        bof_ = true;
    }
}

// An empty name removes the key. An unknown name raises before keyField_ is assigned, so the
// former key stays in force.
void MemTable::setKeyField(const QString& name) {
    keyField_ = name.isEmpty() ? -1 : requireField(name);
    rebuildIndex();
}

QString MemTable::keyField() const {
    return keyField_ < 0 ? QString() : fields_[static_cast<size_t>(keyField_)].name;
}

// Goes through the rows from the top, so that among rows with equal keys the lowest one is
// indexed.
void MemTable::rebuildIndex() {
    keyIndex_.clear();
    if (keyField_ < 0) {
        return;
    }
    keyIndex_.reserve(static_cast<qsizetype>(rows_.size()));
    for (int r = 0; r < recordCount(); ++r) {
        indexRow(r);
    }
}

// The index holds the key as text, whatever the field's kind.
void MemTable::indexRow(int row) {
    if (keyField_ >= 0) {
        const QString key =
            rows_[static_cast<size_t>(row)].values[static_cast<size_t>(keyField_)].toString();
        const qsizetype before = keyIndex_.size();
        if (before >= keyIndex_.capacity()) {
            // Growing fourfold: a download of many rows hashes its keys again fewer times.
            keyIndex_.reserve(std::max<qsizetype>(64, before * 4));
        }
        // The lookup inserts a missing key, so a grown size tells a new key from a duplicate; for
        // a duplicate the row already stored stays.
        int& first = keyIndex_[key];
        if (keyIndex_.size() != before) {
            first = row;  // the first row with the key is the one found
        }
    }
}

// Returns the row, or -1 without a key field or a match. The value is converted like a stored one:
// in a text field of size 4, "ABCDE" looks for "ABCD". For a numeric key the conversion can raise.
int MemTable::findKey(const QVariant& value) const {
    if (keyField_ < 0) {
        return -1;
    }
    // A text key that converting would leave as it is, looked up without a copy.
    const FieldDef& f = fields_[static_cast<size_t>(keyField_)];
    if (f.kind == FieldKind::Text && IsText(value) && !value.data_ptr().is_null) {
        const QString& text = *static_cast<const QString*>(value.constData());
        if (f.size <= 0 || text.size() <= f.size) {
            return keyIndex_.value(text, -1);
        }
    }
    return keyIndex_.value(convert(keyField_, value).toString(), -1);
}

// The key field is looked up in the index, any other field by scanning from the top for the first
// equal converted value. When nothing matches, the position stays.
bool MemTable::locate(const QString& field, const QVariant& value) {
    const int f = requireField(field);
    int found = -1;
    if (f == keyField_) {
        found = findKey(value);
    } else {
        const QVariant wanted = convert(f, value);
        for (int r = 0; r < recordCount(); ++r) {
            if (rows_[static_cast<size_t>(r)].values[static_cast<size_t>(f)] == wanted) {
                found = r;
                break;
            }
        }
    }
    if (found < 0) {
        return false;
    }
    current_ = found;
    bof_ = eof_ = false;
    return true;
}

// Copies the current row into buffer_; the row itself stays unchanged until post. Does nothing
// when an edit or append is already under way.
void MemTable::edit() {
    if (state_ != State::Browse) {
        return;
    }
    writeCursor_ = 0;
    if (current_ < 0) {
        err::Raise(err::kInvalidCall, QStringLiteral("No current record"));
    }
    buffer_ = rows_[static_cast<size_t>(current_)].values;
    state_ = State::Edit;
}

// Posts pending work first, then starts an empty buffer. The row exists, and observers hear of it,
// only after post.
void MemTable::append() {
    if (state_ != State::Browse) {
        post();
    }
    buffer_.assign(fields_.size(), QVariant());
    writeCursor_ = 0;
    state_ = State::Insert;
}

void MemTable::post() {
    if (state_ == State::Insert) {
        std::vector<QVariant> values;
        values.swap(buffer_);  // unread until the next edit or append fills it
        // Back to Browse before the insertion is announced, so that an observer calling
        // fieldByName reads the new row and not the emptied buffer.
        state_ = State::Browse;
        insertRow(std::move(values));
    } else if (state_ == State::Edit) {
        Row& row = rows_[static_cast<size_t>(current_)];
        // Compared before the swap, while the old and the new key are both at hand.
        const bool keyMoved = keyField_ >= 0 && row.values[static_cast<size_t>(keyField_)] !=
                                                    buffer_[static_cast<size_t>(keyField_)];
        row.values.swap(buffer_);
        ++version_;
        state_ = State::Browse;
        if (keyMoved) {
            rebuildIndex();
        }
        changed(current_);
    }
}

void MemTable::cancel() {
    state_ = State::Browse;
    buffer_.assign(fields_.size(), QVariant());
}

// A pending append is simply cancelled and no stored row goes; a pending edit is dropped and its
// row deleted.
void MemTable::deleteRecord() {
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    state_ = State::Browse;
    if (current_ < 0) {
        return;
    }
    const int row = current_;
    announce([row](MemTableObserver& o) { o.aboutToRemove(row); });
    rows_.erase(rows_.begin() + row);
    ++version_;
    // The rows below have moved up by one, so the row numbers in the index no longer fit.
    rebuildIndex();
    // The row that followed becomes current: after deleting row 1 of five it is the new row 1,
    // after deleting row 4 it is row 3, and in an emptied table -1.
    current_ = std::min(row, recordCount() - 1);
    bof_ = eof_ = rows_.empty();
    announce([row](MemTableObserver& o) { o.removed(row); });
}

// During an edit or append the buffer is read, so the caller sees its own unposted values. With no
// current row the result is an empty value.
QVariant MemTable::fieldByName(const QString& name) const {
    const int f = requireField(name);
    if (state_ != State::Browse) {
        return buffer_[static_cast<size_t>(f)];
    }
    if (current_ < 0) {
        return {};
    }
    return rows_[static_cast<size_t>(current_)].values[static_cast<size_t>(f)];
}

// A wrong guess costs only a normal lookup, since the name is compared before the learnt field is
// used.
int MemTable::writtenField(const QString& name) {
    // Writers name the same fields in the same order row after row: the field the name found
    // last time at this place of the sequence is tried first. An index in the sequence came
    // from fieldIndex and the sequence is dropped when the fields change, so a field whose
    // name is the one asked is the field fieldIndex gives.
    if (writeCursor_ < writeOrder_.size()) {
        const WrittenName& known = writeOrder_[writeCursor_];
        // The same text shared, or an equal one: the name fieldIndex resolved to this field.
        if ((known.name.constData() == name.constData() && known.name.size() == name.size()) ||
            known.name == name) {
            ++writeCursor_;
            return known.field;
        }
    }
    const int f = requireField(name);
    if (writeCursor_ < writeOrder_.size()) {
        // If A, B, C was learnt and C now follows A, the sequence is cut to A and continues with
        // C.
        writeOrder_.resize(writeCursor_);  // another sequence: learnt again from here
    }
    // The cap bounds a sequence that goes on without an edit or append to restart it; names past
    // it are looked up each time.
    if (writeOrder_.size() < 256) {
        writeOrder_.push_back({f, name});
        ++writeCursor_;
    }
    return f;
}

// Gives the field index for each value, learnt from the last list of names. The reference holds
// until a call with other names or a change of fields.
const std::vector<int>& MemTable::fieldsOf(const NamedValues& values) {
    bool known = rowNames_.size() == values.size();
    for (size_t i = 0; known && i < values.size(); ++i) {
        const QString& name = values[i].first;
        const QString& learnt = rowNames_[i];
        // The same text shared, or an equal one.
        known = (learnt.constData() == name.constData() && learnt.size() == name.size()) ||
                learnt == name;
    }
    if (!known) {
        std::vector<int> found;
        found.reserve(values.size());
        for (const auto& [name, value] : values) {
            found.push_back(requireField(name));  // may raise: nothing learnt then
        }
        rowNames_.clear();
        for (const auto& [name, value] : values) {
            rowNames_.push_back(name);
        }
        rowFields_ = std::move(found);
    }
    return rowFields_;
}

namespace {

// The value as a field keeps it, when converting would give it unchanged.
bool KeptAsIs(const FieldDef& field, const QVariant& value) {
    // An empty value goes to convert, which gives back a plain empty variant. Int64 and Currency
    // values always go there too, for the range check and the rounding.
    if (value.data_ptr().is_null) {
        return false;
    }
    const int type = value.typeId();
    return (field.kind == FieldKind::Text && type == QMetaType::QString &&
            (field.size <= 0 ||
             static_cast<const QString*>(value.constData())->size() <= field.size)) ||
           (field.kind == FieldKind::Int32 && type == QMetaType::Int) ||
           (field.kind == FieldKind::Double && type == QMetaType::Double);
}

}  // namespace

// Returns true when a row was added. The key serves only for the lookup, so the values must
// include the key field if the new row is to be found by it later.
bool MemTable::writeRow(const QString& key, const NamedValues& values) {
    if (keyField_ < 0) {
        err::Raise(err::kInvalidCall, QStringLiteral("No key field"));
    }
    const int found = findKey(key);
    writeRowAt(found, values);
    return found < 0;
}

// Updates row `found`, or appends a row when it is negative. Fields not named keep their values in
// an update and are empty in a new row; if a name comes twice, the later value wins. Without a
// version an updated row keeps its own.
void MemTable::writeRowAt(int found, const NamedValues& values, std::optional<RowVersion> version) {
    if (found >= recordCount()) {
        err::Raise(err::kSubscriptOutOfRange);
    }
    if (state_ != State::Browse) {
        post();
    }
    const std::vector<int>& fields = fieldsOf(values);
    // Converted first: a value that cannot be leaves every row as it was.
    std::vector<std::pair<size_t, QVariant>> converted;
    for (size_t i = 0; i < values.size(); ++i) {
        const size_t f = static_cast<size_t>(fields[i]);
        if (!KeptAsIs(fields_[f], values[i].second)) {
            converted.emplace_back(i, convert(fields[i], values[i].second));
        }
    }
    // Gives the converted value where there is one, else the caller's. `converted` is in order of
    // i, so each pass must go upwards with its own `next` starting at 0.
    const auto valueAt = [&](size_t i, size_t& next) -> const QVariant& {
        if (next < converted.size() && converted[next].first == i) {
            return converted[next++].second;
        }
        return values[i].second;
    };
    if (found >= 0) {
        Row& row = rows_[static_cast<size_t>(found)];
        const bool keyed = keyField_ >= 0;
        // Taken as a copy, because the loop below may overwrite the key.
        const QString before =
            keyed ? row.values[static_cast<size_t>(keyField_)].toString() : QString();
        size_t next = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            row.values[static_cast<size_t>(fields[i])] = valueAt(i, next);
        }
        if (version) {
            row.version = *version;
        }
        ++version_;
        current_ = found;
        bof_ = eof_ = false;
        if (keyed && row.values[static_cast<size_t>(keyField_)].toString() != before) {
            rebuildIndex();
        }
        changed(found);
        return;
    }
    // The new row's values in field order, each copied once.
    rowScratch_.assign(fields_.size(), nullptr);
    size_t next = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        // Pointers suffice here: `converted` no longer grows and the caller's values outlive the
        // call, so they stay valid until the row is built.
        rowScratch_[static_cast<size_t>(fields[i])] = &valueAt(i, next);
    }
    std::vector<QVariant> rowValues;
    rowValues.reserve(fields_.size());
    for (const QVariant* v : rowScratch_) {
        if (v != nullptr) {
            rowValues.push_back(*v);
        } else {
            rowValues.emplace_back();
        }
    }
    insertRow(std::move(rowValues), version.value_or(RowVersion{}));
}

// Appends at the end, so the other rows keep their numbers and one indexRow call is enough.
// `values` must hold one entry per field.
void MemTable::insertRow(std::vector<QVariant>&& values, RowVersion version) {
    const int row = recordCount();
    // While suspended, the rows added are announced together when the table resumes.
    const bool suspended = suspend_ > 0;
    if (suspended && appendedFrom_ < 0) {
        appendedFrom_ = row;
    }
    if (!suspended) {
        for (MemTableObserver* o : observers_) {
            o->aboutToInsert(row, row);
        }
    }
    rows_.push_back({nextId_++, std::move(values), version});
    ++version_;
    indexRow(row);
    current_ = row;
    bof_ = eof_ = false;
    if (!suspended) {
        for (MemTableObserver* o : observers_) {
            o->inserted(row, row);
        }
    }
}

// In Browse this starts an edit of the current row, and post must follow to store it. The name is
// resolved first, so an unknown one raises before an edit begins.
void MemTable::setFieldByName(const QString& name, const QVariant& value) {
    const int f = writtenField(name);
    if (state_ == State::Browse) {
        edit();
    }
    QVariant& slot = buffer_[static_cast<size_t>(f)];
    if (KeptAsIs(fields_[static_cast<size_t>(f)], value)) {
        slot = value;
    } else {
        slot = convert(f, value);
    }
}

// Gives the value in the form the field stores. Empty values stay empty, and so does blank text
// for a numeric field; text that is too long is cut, "ABCD" to "ABC" at size 3.
QVariant MemTable::convert(int fieldIndex, const QVariant& value) const {
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    const FieldDef& f = fields_[static_cast<size_t>(fieldIndex)];
    if (f.kind == FieldKind::Text) {
        QString text = value.toString();
        if (f.size > 0 && text.size() > f.size) {
            text.truncate(f.size);
        }
        return text;
    }
    double number = 0;
    if (IsText(value)) {
        const QString text = vb::Trim(value.toString());
        if (text.isEmpty()) {
            return {};
        }
        number = vb::CDbl(text);
    } else {
        bool ok = false;
        number = value.toDouble(&ok);
        if (!ok) {
            err::Raise(err::kTypeMismatch);
        }
    }
    switch (f.kind) {
        case FieldKind::Int32:
            return vb::CLng(number);
        case FieldKind::Int64:
            // The bound lies just below the largest 64-bit integer, about 9.22e18, so the rounding
            // that follows cannot overflow.
            if (!std::isfinite(number) || std::fabs(number) > 9.2e18) {
                err::Raise(err::kOverflow);
            }
            return static_cast<qlonglong>(std::llround(number));
        case FieldKind::Currency:
            // Four decimals are kept: 1.23456 becomes 12345.6, rounds to 12346 and is stored as
            // 1.2346.
            return std::round(number * 10000.0) / 10000.0;
        case FieldKind::Double:
        case FieldKind::Text:
            break;
    }
    return number;
}

// The row's id stays with it when rows above are deleted, unlike its number. 0 stands for no
// current row.
MemTable::Bookmark MemTable::bookmark() const {
    return current_ < 0 ? 0 : rows_[static_cast<size_t>(current_)].id;
}

bool MemTable::gotoBookmark(Bookmark mark) {
    for (int r = 0; r < recordCount(); ++r) {
        if (rows_[static_cast<size_t>(r)].id == mark) {
            current_ = r;
            bof_ = eof_ = false;
            return true;
        }
    }
    return false;
}

// Calls nest; only the endUpdate matching the outermost one announces anything.
void MemTable::beginUpdate() {
    ++suspend_;
}

void MemTable::endUpdate() {
    // A call without a matching beginUpdate does nothing.
    if (suspend_ == 0 || --suspend_ > 0) {
        return;
    }
    const int appendedFrom = appendedFrom_;
    // Rows added to an empty table: a reset says the same and lets a grid sort them at once.
    const bool reset = structureChanged_ || appendedFrom == 0;
    std::vector<int> changedRows;
    // What was collected is taken out and cleared before an observer runs, so that changes an
    // observer makes itself are not mixed with these.
    changedRows.swap(changedRows_);
    std::vector<FieldMask> changedFields;
    changedFields.swap(changedFields_);
    structureChanged_ = false;
    appendedFrom_ = -1;
    if (reset) {
        for (MemTableObserver* o : observers_) {
            o->aboutToReset();
        }
        for (MemTableObserver* o : observers_) {
            o->reset();
        }
        return;
    }
    // One range for all added rows: three rows added to ten are announced as 10 to 12. Unlike in
    // insertRow, the rows are already in the table when aboutToInsert is called.
    if (appendedFrom > 0 && appendedFrom < recordCount()) {
        const int last = recordCount() - 1;
        for (MemTableObserver* o : observers_) {
            o->aboutToInsert(appendedFrom, last);
        }
        for (MemTableObserver* o : observers_) {
            o->inserted(appendedFrom, last);
        }
    }
    for (const int row : changedRows) {
        // An observer may have removed rows during the calls before, so the number is checked
        // again.
        if (row < recordCount()) {
            changed(row, changedFields[static_cast<size_t>(row)]);
        }
    }
}

// A refresh asked for while suspended is dropped, not made up for by endUpdate.
void MemTable::refresh() {
    if (suspend_ > 0) {
        return;
    }
    for (MemTableObserver* o : observers_) {
        o->refreshed();
    }
}

// Reads the stored row, not a pending edit. Neither index is checked, and the reference does not
// outlast adding or deleting rows.
const QVariant& MemTable::value(int row, int fieldIndex) const {
    return rows_[static_cast<size_t>(row)].values[static_cast<size_t>(fieldIndex)];
}

// Writes straight into the row, leaving the current position and a pending edit's buffer alone.
// The caller must give a valid row and field.
void MemTable::setValue(int row, int fieldIndex, const QVariant& value) {
    QVariant& cell = rows_[static_cast<size_t>(row)].values[static_cast<size_t>(fieldIndex)];
    // A value of the field's own type is taken as it is.
    std::optional<QVariant> converted;
    if (!KeptAsIs(fields_[static_cast<size_t>(fieldIndex)], value)) {
        converted = convert(fieldIndex, value);
    }
    // The type is compared as well as the value, because variants holding int 1 and double 1.0
    // compare equal though the stored form differs.
    const QVariant& next = converted ? *converted : value;
    // Live rows are rewritten whole on every update: a cell given its own value again is not
    // a change and repaints nothing.
    if (next.typeId() == cell.typeId() && next == cell) {
        return;
    }
    // Only a key that moved costs a new index.
    const bool moved = fieldIndex == keyField_ && next.toString() != cell.toString();
    cell = next;
    if (moved) {
        rebuildIndex();
    }
    ++version_;
    changed(row, FieldBit(fieldIndex));
}

}  // namespace grid
