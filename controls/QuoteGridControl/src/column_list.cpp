#include "column_list.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>

#include "core/vb/VbError.h"

namespace qgrid {
namespace {

const QString kSource = QStringLiteral("QuoteGridControl");

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The integer reading of a sort key: blanks before it, a sign, decimal or "$"/"0x" hex digits.
double ParseInteger(const QString& text) {
    QStringView rest(text);
    while (!rest.isEmpty() && rest.front().unicode() <= 0x20) {
        rest = rest.mid(1);
    }
    const bool negative = rest.startsWith(u'-');
    if (negative || rest.startsWith(u'+')) {
        rest = rest.mid(1);
    }
    int base = 10;
    if (rest.startsWith(u'$')) {
        base = 16;
        rest = rest.mid(1);
    } else if (rest.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        rest = rest.mid(2);
    }
    const bool digitsOnly = !rest.isEmpty() && std::all_of(rest.begin(), rest.end(), [&](QChar c) {
        return IsDigit(c) || (base == 16 && QStringLiteral("abcdefABCDEF").contains(c));
    });
    bool ok = false;
    const qlonglong magnitude = digitsOnly ? rest.toLongLong(&ok, base) : 0;
    const qlonglong value = negative ? -magnitude : magnitude;
    if (!ok || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        ConversionError(text, true);
    }
    return static_cast<double>(value);
}

double ParseDecimal(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok) {
        ConversionError(text, false);
    }
    return value;
}

// Whether a cell holds the text a record brings. Latin-1 texts are compared from their end:
// a price that moved differs in its last digits.
bool SameText(const QString& held, const QString& text) {
    return held == text;
}
bool SameText(const QString& held, QLatin1StringView text) {
    if (held.size() != text.size()) {
        return false;
    }
    const QChar* a = held.constData();
    const auto* b = reinterpret_cast<const uint8_t*>(text.data());
    for (qsizetype i = text.size(); i-- > 0;) {
        if (a[i].unicode() != b[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

namespace {

// Eight characters a step, each as its low byte; the high bytes of other characters go in at
// the end, so that a Latin-1 text hashes as the same characters held in UTF-16.
class Hasher {
public:
    void word(uint64_t w) {
        h_ = (h_ ^ w) * 0x9E3779B97F4A7C15ULL;
        h_ ^= h_ >> 29;
    }
    uint32_t end(qsizetype size, uint64_t high) {
        word(static_cast<uint64_t>(size) ^ (high << 16));
        return static_cast<uint32_t>(h_ ^ (h_ >> 32));
    }

private:
    uint64_t h_ = 0;
};

}  // namespace

uint32_t TextHash(QStringView text) {
    Hasher h;
    uint64_t high = 0;
    const char16_t* c = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype at = 0; at < n; at += 8) {
        uint64_t w = 0;
        for (qsizetype i = 0; i < 8 && at + i < n; ++i) {
            w |= static_cast<uint64_t>(c[at + i] & 0xFF) << (8 * i);
            high = high * 31 + (c[at + i] >> 8);
        }
        h.word(w);
    }
    return h.end(n, high);
}

uint32_t TextHash(QLatin1StringView text) {
    Hasher h;
    const char* c = text.data();
    const qsizetype n = text.size();
    qsizetype at = 0;
    for (; at + 8 <= n; at += 8) {
        uint64_t w = 0;
        std::memcpy(&w, c + at, 8);
        h.word(w);
    }
    if (at < n) {
        uint64_t w = 0;
        std::memcpy(&w, c + at, static_cast<size_t>(n - at));
        h.word(w);
    }
    return h.end(n, 0);
}

QString FilterPrintable(const QString& text) {
    qsizetype n = 0;
    while (n < text.size() && text[n].unicode() >= 32 && text[n].unicode() <= 126) {
        ++n;
    }
    return n == text.size() ? text : text.left(n);
}

QLatin1StringView FilterPrintable(QLatin1StringView text) {
    const auto* c = reinterpret_cast<const uint8_t*>(text.data());
    qsizetype n = 0;
    // Every price cell passes through here: eight bytes are checked at once while all are
    // printable, the bytes after the first that is not one by one.
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    constexpr uint64_t kHigh = 0x8080808080808080ULL;
    while (n + 8 <= text.size()) {
        uint64_t w = 0;
        std::memcpy(&w, c + n, 8);
        const uint64_t below32 = (w - kOnes * 32) & ~w & kHigh;
        const uint64_t above126 = ((w + kOnes * (127 - 126)) | w) & kHigh;
        if ((below32 | above126) != 0) {
            break;
        }
        n += 8;
    }
    while (n < text.size() && c[n] >= 32 && c[n] <= 126) {
        ++n;
    }
    return text.first(n);
}

QLatin1StringView Trim(QLatin1StringView text) {
    const auto* c = reinterpret_cast<const uint8_t*>(text.data());
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && c[first] <= 0x20) {
        ++first;
    }
    while (last > first && c[last - 1] <= 0x20) {
        --last;
    }
    return text.sliced(first, last - first);
}

QStringView TrimmedView(QStringView text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 0x20) {
        ++first;
    }
    while (last > first && text[last - 1].unicode() <= 0x20) {
        --last;
    }
    return text.sliced(first, last - first);
}

QString Trim(QStringView text) {
    return TrimmedView(text).toString();
}

QString Trim(const QString& text) {
    if (text.isEmpty() || (text.front().unicode() > 0x20 && text.back().unicode() > 0x20)) {
        return text;
    }
    return Trim(QStringView(text));
}

double NumericValue(const QString& text) {
    const QString trimmed = Trim(text);
    if (trimmed.isEmpty()) {
        return 0;
    }
    // Prices are read on every update of a trend column: the plain forms (few digits, one
    // point) are read here. A mantissa below 2^53 divided by a power of ten up to 10^22 is
    // rounded once, so it gives the double toDouble gives.
    uint64_t mantissa = 0;
    int significant = 0;
    int points = 0;
    int places = 0;
    int whole = 0;  // digits before the point
    for (const QChar c : trimmed) {
        if (c == u'.') {
            ++points;
            continue;
        }
        if (!IsDigit(c)) {
            return 0;
        }
        significant += mantissa != 0 || c != u'0' ? 1 : 0;
        if (significant <= 15) {
            mantissa = mantissa * 10 + (c.unicode() - u'0');
        }
        whole += points == 0 ? 1 : 0;
        places += points;
    }
    // Only the forms "d+" and "d+.d+": a point at an end is left to toDouble.
    if (points <= 1 && significant <= 15 && places <= 22 && whole > 0 &&
        (points == 0 || places > 0)) {
        static constexpr std::array<double, 23> kTens = [] {
            std::array<double, 23> t{};
            double v = 1;
            for (double& x : t) {
                x = v;
                v *= 10;
            }
            return t;
        }();
        return static_cast<double>(mantissa) / kTens[static_cast<size_t>(places)];
    }
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok) {
        ConversionError(text, false);
    }
    return value;
}

void ListIndexError(int index) {
    err::Raise(err::kSubscriptOutOfRange,
               QStringLiteral("List index out of bounds (%1)").arg(index), kSource);
}

void ConversionError(const QString& text, bool integer) {
    err::Raise(
        err::kTypeMismatch,
        QStringLiteral("'%1' is not a valid %2 value")
            .arg(text, integer ? QStringLiteral("integer") : QStringLiteral("floating point")),
        kSource);
}

TColumn& TColumnList::Column(int index) {
    ++columnsEdited_;  // the caller may change the column
    return columns_[static_cast<size_t>(checkedColumn(index))];
}

const TColumn& TColumnList::Column(int index) const {
    return columns_[static_cast<size_t>(checkedColumn(index))];
}

int TColumnList::checkedColumn(int index) const {
    if (index < 0 || index >= ColumnCount()) {
        ListIndexError(index);
    }
    return index;
}

const std::vector<uint8_t>& TColumnList::trendColumns() {
    if (trendStamp_ != columnsEdited_ || trend_.size() != columns_.size()) {
        trend_.resize(columns_.size());
        trendList_.clear();
        for (size_t i = 0; i < columns_.size(); ++i) {
            const TColumn& c = columns_[i];
            trend_[i] = c.UpTrendColor != kNoColour || c.DownTrendColor != kNoColour ? 1 : 0;
            if (trend_[i] != 0) {
                trendList_.push_back(static_cast<int>(i));
            }
        }
        trendStamp_ = columnsEdited_;
    }
    return trend_;
}

void TColumnList::AddField(const TColumn& column) {
    columns_.push_back(column);
    ++columnsEdited_;
    cache_.FieldNames.append(column.FieldName);
    lookupStale_ = true;
    bumpVersion();
    if (column.UniqueField) {
        indexStale_ = true;
    }
}

void TColumnList::SetObjectName(int index, const QString& caption) {
    Column(index).ObjectName = caption;
    lookupStale_ = true;
    bumpVersion();
}

void TColumnList::bumpVersion() {
    static std::atomic<int64_t> last{0};
    version_ = ++last;
}

void TColumnList::ensureLookup() const {
    if (!lookupStale_) {
        return;
    }
    fieldIndex_.clear();
    captionField_.clear();
    for (int i = 0; i < ColumnCount(); ++i) {
        const TColumn& c = columns_[static_cast<size_t>(i)];
        if (!fieldIndex_.contains(c.FieldName)) {
            fieldIndex_.insert(c.FieldName, i);
        }
        if (!captionField_.contains(c.ObjectName)) {
            captionField_.insert(c.ObjectName, c.FieldName);
        }
    }
    lookupStale_ = false;
}

QString TColumnList::CaptionToFieldName(const QString& name) const {
    ensureLookup();
    return captionField_.value(name, name);
}

int TColumnList::FindFieldIndex(const QString& name) const {
    ensureLookup();
    const auto byName = fieldIndex_.constFind(name);
    if (byName != fieldIndex_.cend()) {
        return byName.value();
    }
    const auto byCaption = captionField_.constFind(name);
    if (byCaption == captionField_.cend()) {
        return -1;
    }
    return fieldIndex_.value(byCaption.value(), -1);
}

int TColumnList::RecordCount() const {
    return cache_.Rows.empty() ? 0 : static_cast<int>(cache_.Rows.size()) - 1;
}

uint64_t TColumnList::RowStamp(int row) const {
    return row >= 1 && row < static_cast<int>(cache_.Rows.size())
               ? cache_.Rows[static_cast<size_t>(row)].Stamp
               : 0;
}

void TColumnList::PrefetchCells(int row, std::span<const int32_t> fields) const {
    if (row < 1 || row >= static_cast<int>(cache_.Rows.size())) {
        return;
    }
    const TRow& cells = cache_.Rows[static_cast<size_t>(row)];
    if (fields.empty()) {
        __builtin_prefetch(&cells);  // where the cells are, for a hint that follows
        return;
    }
    for (const int32_t field : fields) {
        if (field >= 0 && static_cast<size_t>(field) < cells.size()) {
            __builtin_prefetch(&cells[static_cast<size_t>(field)]);
        }
    }
}

void TColumnList::stampNew(TRow& row) {
    row.Stamp = ++lastStamp_;
    row.CleanFor = -1;  // its cells have the colours they were written with
}

const TCellData* TColumnList::Cell(int row, int field) const {
    if (row < 0 || row >= static_cast<int>(cache_.Rows.size()) || field < 0) {
        return nullptr;
    }
    const TRow& cells = cache_.Rows[static_cast<size_t>(row)];
    return field < static_cast<int>(cells.size()) ? &cells[static_cast<size_t>(field)] : nullptr;
}

void TColumnList::NewPendingRow() {
    cache_.PendingRows.clear();
    cache_.PendingRows.emplace_back(static_cast<size_t>(cache_.FieldNames.size()));
    written_.clear();
}

void TColumnList::BeginRowEdit(int row) {
    cache_.PendingRows.clear();
    if (row < 0 || row >= static_cast<int>(cache_.Rows.size())) {
        ListIndexError(row);
    }
    // The edit stands for a copy of the row: a cell is copied only when a write changes it, the
    // others are read from the row itself when the edit is committed.
    size_t size = cache_.Rows[static_cast<size_t>(row)].size();
    // A record covers every field, also one defined after it was added; the header
    // placeholder stays without cells.
    if (row > 0 && size < static_cast<size_t>(cache_.FieldNames.size())) {
        size = static_cast<size_t>(cache_.FieldNames.size());
    }
    spare_.resize(size);
    cache_.PendingRows.push_back(std::move(spare_));
    written_.assign(size, 0);
    writtenList_.clear();
    editRow_ = row;
}

void TColumnList::settleEdit() {
    if (written_.empty() || cache_.PendingRows.empty()) {
        written_.clear();
        return;
    }
    // The rows are about to change under the edit: it takes its copy of the row now.
    TRow& pending = cache_.PendingRows.front();
    for (size_t i = 0; i < pending.size() && i < written_.size(); ++i) {
        if (written_[i] == 0) {
            const TCellData* original = Cell(editRow_, static_cast<int>(i));
            pending[i] = original != nullptr ? *original : TCellData{};
        }
    }
    written_.clear();
}

void TColumnList::WritePending(int field, const QString& text) {
    writePending(field, text);
}

void TColumnList::WritePending(int field, QLatin1StringView text) {
    writePending(field, text);
}

template <typename Text>
void TColumnList::writePending(int field, const Text& text) {
    if (cache_.PendingRows.empty()) {
        ListIndexError(0);
    }
    TRow& row = cache_.PendingRows.front();
    if (field < 0 || field >= static_cast<int>(row.size())) {
        ListIndexError(field);
    }
    TCellData& cell = row[static_cast<size_t>(field)];
    if (!written_.empty() && written_[static_cast<size_t>(field)] == 0) {
        // Compared with the stored text when the row is committed, every written cell at once:
        // a live row's cells are out of the cache by its next price. The pending cell's own
        // storage (a text an earlier edit left) takes the characters when it is large enough.
        written_[static_cast<size_t>(field)] = 1;
        writtenList_.push_back(field);
        cell.Text = text;
        cell.Hash = TextHash(text);
        cell.ValueRead = false;
        return;
    }
    if (!SameText(cell.Text, text)) {
        cell.Text = text;
        cell.Hash = TextHash(text);
        cell.ValueRead = false;
    }
}

void TColumnList::RowSet::insert(int row) {
    if (first_ < 0) {
        first_ = row;
    } else if (row < first_) {
        more_.insert(more_.begin(), first_);
        first_ = row;
    } else {
        more_.insert(std::lower_bound(more_.begin(), more_.end(), row), row);
    }
}

void TColumnList::RowSet::erase(int row) {
    if (row == first_) {
        if (more_.empty()) {
            first_ = -1;
        } else {
            first_ = more_.front();
            more_.erase(more_.begin());
        }
        return;
    }
    more_.erase(std::remove(more_.begin(), more_.end(), row), more_.end());
}

void TColumnList::forgetHints() {
    std::fill(hints_.begin(), hints_.end(), FoundHint{});
}

void TColumnList::ensureIndex() {
    if (!indexStale_) {
        return;
    }
    unique_.clear();
    forgetHints();
    for (int f = 0; f < ColumnCount(); ++f) {
        if (!columns_[static_cast<size_t>(f)].UniqueField) {
            continue;
        }
        UniqueIndex index;
        index.field = f;
        for (int r = 1; r < static_cast<int>(cache_.Rows.size()); ++r) {
            if (const TCellData* cell = Cell(r, f)) {
                index.rows[Trim(cell->Text)].insert(r);
            }
        }
        unique_.push_back(std::move(index));
    }
    indexStale_ = false;
}

void TColumnList::indexCell(int row, int field, const QString& text) {
    if (indexStale_) {
        return;
    }
    forgetHints();
    for (UniqueIndex& index : unique_) {
        if (index.field == field) {
            index.rows[Trim(text)].insert(row);
        }
    }
}

void TColumnList::unindexCell(int row, int field, const QString& text) {
    if (indexStale_) {
        return;
    }
    forgetHints();
    for (UniqueIndex& index : unique_) {
        if (index.field != field) {
            continue;
        }
        const auto it = index.rows.find(Trim(text));
        if (it == index.rows.end()) {
            continue;
        }
        it.value().erase(row);
        if (it.value().empty()) {
            index.rows.erase(it);
        }
    }
}

int TColumnList::FindUnique(const QString& value) {
    ensureIndex();
    const QString key = Trim(FilterPrintable(value));
    const size_t hash = qHash(key);
    const size_t places = std::bit_ceil(std::max<size_t>(64, 4 * cache_.Rows.size()));
    if (hints_.size() < places) {
        hints_.assign(places, FoundHint{});
    }
    // Two neighbouring places (one cache line) for each hash: two keys that meet in one place
    // do not take it from each other on every price.
    const size_t at = hash & (hints_.size() - 1);
    for (const size_t place : {at, at ^ 1}) {
        const FoundHint& hint = hints_[place];
        if (hint.hash == hash && hint.row >= 0) {
            const TCellData* cell = Cell(hint.row, hint.field);
            if (cell != nullptr && TrimmedView(cell->Text) == QStringView(key)) {
                return hint.row;
            }
        }
    }
    for (const UniqueIndex& index : unique_) {
        const auto it = index.rows.constFind(key);
        if (it != index.rows.cend() && !it->empty()) {
            FoundHint& hint = hints_[hints_[at].row < 0 || hints_[at ^ 1].row >= 0 ? at : at ^ 1];
            hint = {hash, it->front(), index.field};
            return it->front();
        }
    }
    return -1;
}

int TColumnList::CommitAppend() {
    settleEdit();
    std::vector<TRow>& rows = cache_.Rows;
    if (rows.empty()) {
        rows.emplace_back();
    }
    const int appended = static_cast<int>(cache_.PendingRows.size());
    for (TRow& pending : cache_.PendingRows) {
        const int row = static_cast<int>(rows.size());
        rows.push_back(std::move(pending));
        stampNew(rows.back());
        for (const UniqueIndex& index : unique_) {
            if (const TCellData* cell = Cell(row, index.field)) {
                indexCell(row, index.field, cell->Text);
            }
        }
    }
    cache_.PendingRows.clear();
    return appended;
}

void TColumnList::unwriteSameTexts(const TRow& target, const TRow& pending) {
    const size_t n = std::min({written_.size(), pending.size(), target.size()});
    // The stored cells, asked for all at once rather than one wait each. A text is read only
    // when its hash says it may be the same.
    for (const int field : writtenList_) {
        if (static_cast<size_t>(field) < n) {
            __builtin_prefetch(&target[static_cast<size_t>(field)]);
        }
    }
    for (const int field : writtenList_) {
        const auto i = static_cast<size_t>(field);
        if (i < n && target[i].Hash == pending[i].Hash &&
            SameText(target[i].Text, pending[i].Text)) {
            written_[i] = 0;  // as good as untouched
        }
    }
}

void TColumnList::CommitUpdate(std::vector<int>& changed, bool keepUntouched) {
    while (!cache_.PendingRows.empty()) {
        const int r = cache_.CurrentRow;
        if (r < 0 || r >= static_cast<int>(cache_.Rows.size())) {
            ListIndexError(r);
        }
        if (r != editRow_) {
            settleEdit();  // the copy of one row written over another
        }
        TRow& target = cache_.Rows[static_cast<size_t>(r)];
        TRow& pending = cache_.PendingRows.front();
        if (target.size() < pending.size()) {
            target.resize(pending.size());
            target.CleanFor = -1;  // the added cells have no colours of their own yet
        }
        target.Stamp = ++lastStamp_;
        const bool lazy = !written_.empty() && cache_.PendingRows.size() == 1;
        if (lazy) {
            unwriteSameTexts(target, pending);
        }
        const std::vector<uint8_t>& trends = trendColumns();
        // A row whose cells without trend colours have none: an edit that leaves such a cell
        // leaves it as it is, unread (most of a live row on every price).
        const bool clean = lazy && target.CleanFor == trendStamp_;
        // Such an edit of a clean row, or one that keeps what it did not write, looks at the
        // cells written and the trend cells not known to be plain only, in their order.
        const bool some = lazy && (clean || keepUntouched);
        const size_t cells = std::min(pending.size(), columns_.size());
        if (some) {
            visit_.clear();
            for (const int field : writtenList_) {
                if (static_cast<size_t>(field) < cells &&
                    written_[static_cast<size_t>(field)] != 0) {
                    visit_.push_back(field);
                }
            }
            for (const int field : trendList_) {
                const auto i = static_cast<size_t>(field);
                if (!keepUntouched && i < cells && written_[i] == 0 &&
                    (i >= 64 || (target.PlainTrends & (uint64_t{1} << i)) == 0)) {
                    visit_.push_back(field);
                }
            }
            std::sort(visit_.begin(), visit_.end());
        }
        for (size_t k = 0; k < (some ? visit_.size() : cells); ++k) {
            const size_t i = some ? static_cast<size_t>(visit_[k]) : k;
            const bool trend = trends[i] != 0;
            // A trend cell known to be plain that the edit did not touch stays plain, unread.
            const uint64_t bit = i < 64 ? uint64_t{1} << i : 0;
            if (lazy && written_[i] == 0 &&
                (keepUntouched || (clean && (!trend || (target.PlainTrends & bit) != 0)))) {
                continue;
            }
            TCellData& next = pending[i];
            TCellData& old = target[i];
            if (lazy && written_[i] == 0) {
                // The edit's copy of this cell is the cell itself: the same text keeps or
                // clears its colours.
                if (!trend) {
                    if (old.CellColor != kNoColour || old.CellFontColor != 0xFFFFFF) {
                        old.CellColor = kNoColour;
                        old.CellFontColor = 0xFFFFFF;
                        changed.push_back(static_cast<int>(i));
                    }
                    continue;
                }
                if (!old.ValueRead) {
                    // A stored text that does not read counts as 0 here too, or it would fail
                    // every later update of its row.
                    try {
                        old.Value = NumericValue(old.Text);
                    } catch (const err::VbError&) {
                        old.Value = 0;
                    }
                    old.ValueRead = true;
                }
                if (old.CellColor != kNoColour || old.CellFontColor != kNoColour) {
                    changed.push_back(static_cast<int>(i));
                }
                old.CellColor = kNoColour;
                old.CellFontColor = kNoColour;
                target.PlainTrends |= bit;
                continue;
            }
            // A cell the edit did not touch, in a column without trend colours, stays as it is
            // (most of a live row on every price).
            if (!trend && next.Text.constData() == old.Text.constData() &&
                next.Text.size() == old.Text.size() && old.CellColor == kNoColour &&
                old.CellFontColor == 0xFFFFFF) {
                continue;
            }
            if (!trend) {
                next.CellColor = kNoColour;
                next.CellFontColor = 0xFFFFFF;
            } else {
                // A stored text that does not read (it came in through Append or Insert, which
                // do not convert) counts as 0, so that it cannot block every later update of
                // its row; a new text that does not read fails the Post.
                // Each text is read once: the cells a record leaves alone keep their number.
                if (!old.ValueRead) {
                    try {
                        old.Value = NumericValue(old.Text);
                    } catch (const err::VbError&) {
                        old.Value = 0;
                    }
                }
                if (!next.ValueRead) {
                    next.Value = NumericValue(next.Text);
                    next.ValueRead = true;
                }
                const TColumn& column = columns_[i];
                if (next.Value > old.Value && next.Value > 0) {
                    next.CellColor = column.UpTrendColor;
                    next.CellFontColor = column.UpTrendFontColor;
                } else if (next.Value < old.Value && next.Value > 0) {
                    next.CellColor = column.DownTrendColor;
                    next.CellFontColor = column.DownTrendFontColor;
                } else {
                    next.CellColor = kNoColour;
                    next.CellFontColor = kNoColour;
                }
            }
            // A cell the edit wrote was written because its text differs from the stored one.
            const bool textChanged = (lazy && written_[i] != 0) || old.Text != next.Text;
            if (textChanged || old.CellColor != next.CellColor ||
                old.CellFontColor != next.CellFontColor) {
                changed.push_back(static_cast<int>(i));
            }
            if (textChanged && columns_[i].UniqueField) {
                unindexCell(r, static_cast<int>(i), old.Text);
                indexCell(r, static_cast<int>(i), next.Text);
            }
            // The edit's cell keeps the replaced text's storage for the next edit to fill.
            old.Text.swap(next.Text);
            std::swap(old.Hash, next.Hash);
            old.Value = next.Value;
            old.ValueRead = next.ValueRead;
            old.CellColor = next.CellColor;
            old.CellFontColor = next.CellFontColor;
            if (trend) {
                const bool plain =
                    old.ValueRead && old.CellColor == kNoColour && old.CellFontColor == kNoColour;
                target.PlainTrends = plain ? target.PlainTrends | bit : target.PlainTrends & ~bit;
            }
        }
        if (!keepUntouched) {
            // Every cell without trend colours was written or cleared above.
            target.CleanFor = trendStamp_;
        }
        if (lazy) {
            // The row's storage serves the next edit.
            spare_ = std::move(cache_.PendingRows.front());
            written_.clear();
        }
        cache_.PendingRows.erase(cache_.PendingRows.begin());
    }
}

int TColumnList::CommitInsert(int a) {
    settleEdit();
    std::vector<TRow>& rows = cache_.Rows;
    if (rows.empty()) {
        rows.emplace_back();  // as Append does, so that the record lands in a shown row
    }
    a = std::clamp(a, 1, static_cast<int>(rows.size()));
    int at = a;
    for (TRow& pending : cache_.PendingRows) {
        stampNew(pending);
        rows.insert(rows.begin() + at++, std::move(pending));
    }
    const int inserted = at - a;
    cache_.PendingRows.clear();
    indexStale_ = true;
    return inserted;
}

void TColumnList::DeleteStoreRow(int a) {
    settleEdit();
    std::vector<TRow>& rows = cache_.Rows;
    if (rows.size() >= 2 && a >= 1 && a < static_cast<int>(rows.size())) {
        rows.erase(rows.begin() + a);
        indexStale_ = true;
    }
}

void TColumnList::MoveStoreRow(int from, int to) {
    settleEdit();
    std::vector<TRow>& rows = cache_.Rows;
    const int last = static_cast<int>(rows.size()) - 1;
    if (from < 1 || from > last || to < 1) {
        return;
    }
    to = std::min(to, last);
    if (from < to) {
        std::rotate(rows.begin() + from, rows.begin() + from + 1, rows.begin() + to + 1);
    } else if (to < from) {
        std::rotate(rows.begin() + to, rows.begin() + from, rows.begin() + from + 1);
    }
    indexStale_ = true;
}

void TColumnList::ResetOtherSorts(const QString& fieldName) {
    for (TColumn& c : columns_) {
        if (c.Sortable && c.FieldName != fieldName) {
            c.SortState = kUnsorted;
        }
    }
}

void TColumnList::SortByColumn(const QString& fieldName) {
    settleEdit();
    const int field = FindFieldIndex(fieldName);
    TColumn& column = Column(field);
    column.SortState = column.SortState == kAscending ? kDescending : kAscending;
    if (!column.Sortable) {
        return;
    }
    std::vector<TRow>& rows = cache_.Rows;
    if (rows.size() <= 2) {
        return;
    }
    const uint8_t type = column.FieldType;
    const bool ascending = column.SortState == kAscending;

    // Numbers are read once per row, at its first comparison, so a value that does not
    // convert fails the sort at the same point as a comparison of texts would.
    struct Key {
        QString text;
        bool parsed = false;
        double number = 0;
    };
    std::vector<Key> keys(rows.size());
    for (size_t r = 1; r < rows.size(); ++r) {
        const TCellData* cell = Cell(static_cast<int>(r), field);
        keys[r].text = cell ? cell->Text : QString();
    }
    const auto numberOf = [&](int row) {
        Key& k = keys[static_cast<size_t>(row)];
        if (!k.parsed) {
            k.number = type == kIntegerField ? ParseInteger(k.text) : ParseDecimal(k.text);
            k.parsed = true;
        }
        return k.number;
    };
    // Whether the new row goes before the entry.
    const auto before = [&](int newRow, int entry) {
        const QString& n = keys[static_cast<size_t>(newRow)].text;
        const QString& e = keys[static_cast<size_t>(entry)].text;
        switch (type) {
            case kTextField: {
                const int order = QString::localeAwareCompare(n, e);
                return ascending ? order < 0 : order > 0;
            }
            case kIntegerField:
            case kDecimalField: {
                if (n.isEmpty() || e.isEmpty()) {
                    return false;
                }
                const double nv = numberOf(newRow);
                const double ev = numberOf(entry);
                if (ascending) {
                    return ev > nv;
                }
                return type == kIntegerField ? ev <= nv : ev < nv;
            }
            default:
                return false;
        }
    };

    std::vector<int> order;
    order.reserve(rows.size());
    for (int r = 1; r < static_cast<int>(rows.size()); ++r) {
        auto at = order.end();
        for (auto it = order.begin(); it != order.end(); ++it) {
            if (before(r, *it)) {
                at = it;
                break;
            }
        }
        order.insert(at, r);
    }
    std::vector<TRow> sorted;
    sorted.reserve(rows.size());
    sorted.push_back(std::move(rows.front()));
    for (const int r : order) {
        sorted.push_back(std::move(rows[static_cast<size_t>(r)]));
    }
    rows.swap(sorted);
    indexStale_ = true;
}

void TColumnList::Clear() {
    columns_.clear();
    ++columnsEdited_;
    cache_ = TCacheData{};
    written_.clear();
    settings_ = TGridSetting{};
    lookupStale_ = true;
    bumpVersion();
    unique_.clear();
    indexStale_ = true;
}

}  // namespace qgrid
