/*
 * Keeps a table in memory and lets callers walk, edit, filter, sort and search it through a
 * cursor. Rows stay in rows_ in the order they were added, while view_ holds row indices in the
 * order shown, and position_ is an index into view_. SetFilter and SetSort turn their text into
 * conditions and sort keys, and both end in rebuildView, which refills view_ and puts the cursor
 * on its first entry. Reads and writes reach a cell through currentRow, which raises an error when
 * the cursor is not on a record.
 */
#include "core/data/RecordSet.h"

#include <algorithm>
#include <cmath>

#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"

namespace data {
namespace {

constexpr int kBadArguments = 3001;
constexpr int kNoCurrentRecord = 3021;
constexpr int kItemNotFound = 3265;

// Never returns, so callers can use an index or a literal right after their check without an else
// branch.
[[noreturn]] void BadArguments() {
    err::Raise(kBadArguments,
               QStringLiteral("Arguments are of the wrong type, are out of acceptable range, "
                              "or are in conflict with one another."),
               QStringLiteral("ADODB.Recordset"));
}

// Three-way comparison shared by filtering, searching and sorting. Null sorts before every value
// and equals another null, so a null cell satisfies <, <= and <> against a non-null value.
int Compare(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) {
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    }
    // One string operand is enough to compare both as text, ignoring case: text "10" comes before
    // 9 because '1' is less than '9'.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
        return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    }
    const double x = a.toDouble();
    const double y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

void RecordSet::AppendField(const QString& name, FieldType type, int size) {
    // Refusing duplicates regardless of case keeps FieldIndex unambiguous.
    if (name.isEmpty() || FieldIndex(name) >= 0) {
        BadArguments();
    }
    fields_.push_back({name, type, size});
    // Existing rows gain a null cell, so each row stays as wide as fields_. Adding at the end also
    // keeps the field indices held in filter_ and sort_ valid.
    for (auto& row : rows_) {
        row.emplace_back();
    }
}

QString RecordSet::FieldName(int index) const {
    if (index < 0 || index >= FieldCount()) {
        err::Raise(kItemNotFound,
                   QStringLiteral("Item cannot be found in the collection corresponding to the "
                                  "requested name or ordinal."));
    }
    return fields_[static_cast<size_t>(index)].name;
}

int RecordSet::FieldIndex(const QString& name) const {
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Raising counterpart of FieldIndex, for callers that cannot go on with -1.
int RecordSet::requireField(const QString& name) const {
    const int index = FieldIndex(name);
    if (index < 0) {
        err::Raise(kItemNotFound,
                   QStringLiteral("Item cannot be found in the collection corresponding to the "
                                  "requested name or ordinal."));
    }
    return index;
}

// Fits a value to its column before SetValue stores it. Null skips conversion and stays null in
// every column type.
QVariant RecordSet::convert(int field, const QVariant& value) const {
    if (value.isNull()) {
        return {};
    }
    const Field& f = fields_[static_cast<size_t>(field)];
    switch (f.type) {
        case FieldType::Text: {
            QString text = value.toString();
            // A size of 0 or less means no length limit; longer text is cut without an error.
            if (f.size > 0 && text.size() > f.size) {
                text.truncate(f.size);
            }
            return text;
        }
        case FieldType::Int64: {
            const double number = value.typeId() == QMetaType::QString ? vb::CDbl(value.toString())
                                                                       : value.toDouble();
            // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
            return static_cast<qlonglong>(std::llround(number));
        }
        case FieldType::Currency: {
            const double number = value.typeId() == QMetaType::QString ? vb::CDbl(value.toString())
                                                                       : value.toDouble();
            // Keeps four decimals: 1.23456 scales to 12345.6, rounds to 12346 and is stored as
            // 1.2346.
            return std::round(number * 10000.0) / 10000.0;
        }
    }
    return value;
}

std::vector<QVariant>& RecordSet::currentRow() {
    if (position_ < 0 || position_ >= RecordCount()) {
        err::Raise(kNoCurrentRecord,
                   QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                  "deleted. Requested operation requires a current record."));
    }
    return rows_[view_[static_cast<size_t>(position_)]];
}

// Shares the cursor check with the overload above and hands the row back read-only.
const std::vector<QVariant>& RecordSet::currentRow() const {
    return const_cast<RecordSet*>(this)->currentRow();
}

// Adds a row of nulls and makes it current. It goes straight into view_ without being tested
// against the filter or placed by the sort; that happens at the next rebuildView.
void RecordSet::AddNew() {
    rows_.emplace_back(fields_.size());
    view_.push_back(rows_.size() - 1);
    position_ = RecordCount() - 1;
}

void RecordSet::Delete() {
    currentRow();  // raises without a current row
    // Must be read before view_ shrinks, since the loop below still needs the old row index.
    const size_t removed = view_[static_cast<size_t>(position_)];
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(removed));
    view_.erase(view_.begin() + position_);
    // Erasing a row shifts the later ones down by one. With view_ {2, 0, 3} and the cursor at 0,
    // row 2 goes and {0, 3} becomes {0, 2}. position_ is unchanged, so it now denotes the
    // following record, or the end if the last one was deleted.
    for (size_t& index : view_) {
        if (index > removed) {
            --index;
        }
    }
}

QVariant RecordSet::Value(const QString& field) const {
    return currentRow()[static_cast<size_t>(requireField(field))];
}

// Neither filter nor sort is reapplied here, so an edited record keeps its place in the view.
void RecordSet::SetValue(const QString& field, const QVariant& value) {
    const int index = requireField(field);
    currentRow()[static_cast<size_t>(index)] = convert(index, value);
}

void RecordSet::MoveFirst() {
    position_ = 0;
}
void RecordSet::MoveLast() {
    position_ = RecordCount() - 1;
}

void RecordSet::MoveNext() {
    // Stepping off the last record is allowed and makes Eof true; another step from there raises.
    if (position_ >= RecordCount()) {
        err::Raise(kNoCurrentRecord,
                   QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                  "deleted. Requested operation requires a current record."));
    }
    ++position_;
}

bool RecordSet::Eof() const {
    return RecordCount() == 0 || position_ >= RecordCount();
}
bool RecordSet::Bof() const {
    return RecordCount() == 0 || position_ < 0;
}

// Counts from 1; 0 means there is no current record.
int RecordSet::AbsolutePosition() const {
    return Eof() || Bof() ? 0 : position_ + 1;
}

// Reads one or more "field operator value" terms joined by AND, in any letter case, and raises on
// anything else. For example, "[Unit Price] >= 5 AND Name = 'x'" gives two conditions. Fields are
// resolved to indices here, so matches needs no name lookup.
std::vector<RecordSet::Condition> RecordSet::parse(const QString& expression) const {
    std::vector<Condition> conditions;
    const QString text = expression;
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && text[i].isSpace()) {
            ++i;
        }
    };
    while (true) {
        skipBlanks();
        // Field name, plain or in brackets.
        QString name;
        if (i < text.size() && text[i] == u'[') {
            const qsizetype close = text.indexOf(u']', i);
            if (close < 0) {
                BadArguments();
            }
            name = text.mid(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < text.size() &&
                   (text[i].isLetterOrNumber() || text[i] == u'_' || text[i] == u'.')) {
                name += text[i++];
            }
        }
        // An empty name fails here too, because AppendField admits no empty names.
        const int field = FieldIndex(name);
        if (field < 0) {
            BadArguments();
        }
        skipBlanks();
        QString op;
        while (i < text.size() && (text[i] == u'=' || text[i] == u'<' || text[i] == u'>')) {
            op += text[i++];
        }
        // The loop above collects a whole run of operator characters, so "=<" is rejected here.
        // matches relies on only these six getting through.
        if (op != u"=" && op != u"<>" && op != u"<" && op != u">" && op != u"<=" && op != u">=") {
            BadArguments();
        }
        skipBlanks();
        QVariant value;
        if (i < text.size() && text[i] == u'\'') {
            QString literal;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                if (text[i] == u'\'') {
                    // A doubled quote stands for one quote inside the literal: 'it''s' yields
                    // it's.
                    if (i + 1 < text.size() && text[i + 1] == u'\'') {
                        literal += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                literal += text[i++];
            }
            if (!closed) {
                BadArguments();
            }
            value = literal;
        } else {
            QString number;
            // A number runs to the next white space, so a blank is needed before AND; after a
            // closing quote it is optional.
            while (i < text.size() && !text[i].isSpace()) {
                number += text[i++];
            }
            if (!vb::IsNumeric(number)) {
                BadArguments();
            }
            value = vb::Val(number);
        }
        conditions.push_back({field, op, value});
        skipBlanks();
        if (i >= text.size()) {
            break;
        }
        // AND must be followed by white space, which stops a word such as ANDY from passing as the
        // connective.
        if (text.mid(i, 3).compare(QLatin1String("AND"), Qt::CaseInsensitive) != 0 ||
            i + 3 >= text.size() || !text[i + 3].isSpace()) {
            BadArguments();
        }
        i += 3;
    }
    return conditions;
}

// All conditions must hold. An empty list accepts every row, which is how a cleared filter shows
// the whole table.
bool RecordSet::matches(const std::vector<QVariant>& row,
                        const std::vector<Condition>& conditions) const {
    for (const Condition& c : conditions) {
        const QVariant& cell = row[static_cast<size_t>(c.field)];
        const int cmp = Compare(cell, c.value);
        const bool ok = c.op == u"="    ? cmp == 0
                        : c.op == u"<>" ? cmp != 0
                        : c.op == u"<"  ? cmp < 0
                        : c.op == u">"  ? cmp > 0
                        : c.op == u"<=" ? cmp <= 0
                                        : cmp >= 0;
        if (!ok) {
            return false;
        }
    }
    return true;
}

void RecordSet::rebuildView() {
    view_.clear();
    for (size_t r = 0; r < rows_.size(); ++r) {
        if (matches(rows_[r], filter_)) {
            view_.push_back(r);
        }
    }
    if (!sort_.empty()) {
        // Only indices are sorted, so rows_ keeps its order. Rows equal on every key stay in the
        // order they were added.
        std::stable_sort(view_.begin(), view_.end(), [this](size_t a, size_t b) {
            for (const auto& [field, descending] : sort_) {
                const int cmp = Compare(rows_[a][static_cast<size_t>(field)],
                                        rows_[b][static_cast<size_t>(field)]);
                if (cmp != 0) {
                    // Swapping the test to cmp > 0, rather than negating the ascending result,
                    // keeps the ordering strict, as std::stable_sort requires.
                    return descending ? cmp > 0 : cmp < 0;
                }
            }
            return false;
        });
    }
    position_ = 0;
}

void RecordSet::SetFilter(const QString& expression) {
    // Blank text clears the filter. If parse raises, the assignment is never reached and the
    // previous filter and view stay in force.
    filter_ = expression.trimmed().isEmpty() ? std::vector<Condition>{} : parse(expression);
    filterText_ = expression;
    rebuildView();
}

// Earlier keys take precedence: "Name DESC, Id" gives (Name, true), then (Id, false). Keys collect
// in a local list, so a bad part leaves the current sort untouched. An empty spec restores the
// order of rows_.
void RecordSet::SetSort(const QString& spec) {
    std::vector<std::pair<int, bool>> keys;
    for (const QString& part : spec.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QStringList words = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty() || words.size() > 2) {
            BadArguments();
        }
        bool descending = false;
        if (words.size() == 2) {
            if (words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0) {
                descending = true;
            } else if (words[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0) {
                BadArguments();
            }
        }
        QString name = words[0];
        if (name.startsWith(u'[') && name.endsWith(u']')) {
            name = name.mid(1, name.size() - 2);
        }
        const int field = FieldIndex(name);
        if (field < 0) {
            BadArguments();
        }
        keys.emplace_back(field, descending);
    }
    sort_ = std::move(keys);
    sortText_ = spec;
    rebuildView();
}

// Searches forward through the view for exactly one condition, moving the cursor to the first
// match.
bool RecordSet::Find(const QString& criterion, int skipRecords) {
    const std::vector<Condition> conditions = parse(criterion);
    if (conditions.size() != 1) {
        BadArguments();
    }
    // The current record is itself tested when skipRecords is 0; from position 2, passing 1 starts
    // at 3 and so finds the next match.
    int start = std::max(position_, 0) + skipRecords;
    for (int p = start; p < RecordCount(); ++p) {
        if (matches(rows_[view_[static_cast<size_t>(p)]], conditions)) {
            position_ = p;
            return true;
        }
    }
    // A miss leaves the cursor past the end, so Eof reports it as well as the return value.
    position_ = RecordCount();
    return false;
}

}  // namespace data
