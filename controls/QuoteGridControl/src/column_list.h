#pragma once
// The quote grid's column definitions, its own row store with the pending-row edit cycle and
// the change colours, the appearance settings, sorting and the index behind Locate.
// Widget-free: the control maps grid rows and header cells onto it.

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>
#include <vector>

namespace qgrid {

// 0x00BBGGRR, or 0x80000000 plus a system colour index.
using OleColor = uint32_t;
// "No colour" in every colour field of the grid.
constexpr OleColor kNoColour = 0x1FFFFFFF;

enum FieldType : uint8_t { kTextField = 1, kIntegerField = 2, kDecimalField = 3, kRatingField = 4 };
enum SortState : uint8_t { kAscending = 0, kDescending = 1, kUnsorted = 2 };
enum Align : uint8_t { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

struct TColumn {
    QString ObjectName;  // the caption drawn in the header
    QString FieldName;   // the key the header cell holds
    QString ComputeValue;
    int32_t Width = 0;
    bool Sortable = false;
    uint8_t SortState = kUnsorted;
    bool Visible = true;
    uint8_t FieldType = kTextField;
    uint8_t Align = kAlignLeft;
    bool UniqueField = false;
    OleColor UpTrendColor = kNoColour;
    OleColor DownTrendColor = kNoColour;
    OleColor UpTrendFontColor = 0;
    OleColor DownTrendFontColor = 0;
    OleColor ColumnBackColor = kNoColour;
    OleColor ColumnFontColor = 0xFFFFFF;  // recorded only
};

struct TCellData {
    QString Text;
    double Value = 0;
    bool ValueRead = false;  // Value holds the number Text reads as
    OleColor CellColor = kNoColour;
    OleColor CellFontColor = 0;
    // TextHash of Text as the row's edits last wrote it: two texts of different hashes differ,
    // so that a write is told from the stored text without reading the text itself, which
    // lies apart from the cell. Any other value only costs that comparison.
    uint32_t Hash = 0;
};

// A hash of a cell's characters, the same for a text and its Latin-1 spelling.
uint32_t TextHash(QStringView text);
uint32_t TextHash(QLatin1StringView text);

// Cell i belongs to the field at position i of FieldNames. A store row also carries what
// tells its changes: a stamp renewed by every commit of the row, the trend set for which its
// cells without trend colours are known to have none, and for that set the trend cells among
// the first 64 known to have no colours and a number read (a bit each), which a commit that
// does not write them leaves unread.
struct TRow : std::vector<TCellData> {
    using std::vector<TCellData>::vector;
    uint64_t Stamp = 0;
    int64_t CleanFor = -1;
    uint64_t PlainTrends = 0;
};

struct TGridSetting {
    OleColor BackColor = 0;
    OleColor GridLineColor = 0x808080;
    OleColor HighlightColor = 0x8000000D;
    OleColor HighlightTextColor = 0x8000000E;
    OleColor FixedColBackColor = 0x80000000;
    OleColor FixedColTextColor = 0xFFFFFF;
    QString GridFontName = QStringLiteral("Arial");
    OleColor GridFontColor = 0xFFFFFF;
    int32_t GridFontSize = 8;
    QString HeaderFontname = QStringLiteral("Arial");
    OleColor HeaderFontColor = 0;
    int32_t HeaderFontSize = 10;
    OleColor HeaderBackColor = 0x8000000F;
};

// Row 0 of Rows is a placeholder for the header row and holds no cells; store row k is the
// record shown in grid row k.
struct TCacheData {
    std::vector<TRow> Rows;
    std::vector<TRow> PendingRows;
    int32_t CurrentRow = -1;
    QStringList FieldNames;
};

// The longest prefix whose characters are all codes 32 to 126.
QString FilterPrintable(const QString& text);
// The same over Latin-1 text, whose codes are its characters' codes.
QLatin1StringView FilterPrintable(QLatin1StringView text);
// Blanks and control characters removed at both ends.
QString Trim(QStringView text);
// The same, as a view of the text.
QStringView TrimmedView(QStringView text);
QLatin1StringView Trim(QLatin1StringView text);
// The same, sharing the text when there is nothing to remove.
QString Trim(const QString& text);
// 0 for an empty text or one holding anything but digits and points; otherwise the number it
// spells, and a conversion error when it spells none ("1.2.3").
double NumericValue(const QString& text);

// The errors a member fails with, as the host receives them.
[[noreturn]] void ListIndexError(int index);
[[noreturn]] void ConversionError(const QString& text, bool integer);

class TColumnList {
public:
    TColumnList() = default;
    TColumnList(const TColumnList&) = delete;
    TColumnList& operator=(const TColumnList&) = delete;

    const std::vector<TColumn>& Columns() const { return columns_; }
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    bool HasColumns() const { return !columns_.empty(); }
    // The column at a position of Columns; the list's index error outside.
    TColumn& Column(int index);
    const TColumn& Column(int index) const;
    TCacheData& CacheData() { return cache_; }
    const TCacheData& CacheData() const { return cache_; }
    TGridSetting& Settings() { return settings_; }
    const TGridSetting& Settings() const { return settings_; }

    void AddField(const TColumn& column);
    // A caption or a field name changed outside AddField.
    void SetObjectName(int index, const QString& caption);

    // Field names first (exact), then the field name of the first column with that caption;
    // -1 when neither finds one.
    int FindFieldIndex(const QString& name) const;
    // Changes whenever what FindFieldIndex answers can change; never the same for two lists.
    int64_t LookupVersion() const { return version_; }
    QString CaptionToFieldName(const QString& name) const;

    // Store rows beyond the placeholder.
    int RecordCount() const;
    // A number that changes whenever the store row's cells may have changed: every commit of
    // the row gives it a new one, and a row that moves takes its number along. Never given to
    // two rows of the list; 0 for no row.
    uint64_t RowStamp(int row) const;
    // Asks for the memory of the store row's cells at these positions, which are to be written
    // soon (with none, for the row's own place); rows and positions outside the store are passed
    // over.
    void PrefetchCells(int row, std::span<const int32_t> fields) const;
    // The cell of a store row, null when the row or the cell does not exist.
    const TCellData* Cell(int row, int field) const;

    // Edit cycle. A new edit drops what an earlier unfinished one left pending, so that a
    // failed Post cannot write its row over the next one.
    void NewPendingRow();
    // The row holding the value in a unique column (trimmed, exact), first unique column and
    // first row winning; -1 when none. Constant time in the number of rows.
    int FindUnique(const QString& value);
    void BeginRowEdit(int row);
    bool HasPending() const { return !cache_.PendingRows.empty(); }
    // Writes a cell of the first pending row; the list's index error without one.
    void WritePending(int field, const QString& text);
    void WritePending(int field, QLatin1StringView text);
    // Returns the store row of the first appended record.
    int CommitAppend();
    // Writes the pending rows over CurrentRow with the change-colour rule; the fields whose
    // cells changed how they look are added to changed. With keepUntouched, a row edit's cells
    // it did not write keep their colours.
    void CommitUpdate(std::vector<int>& changed, bool keepUntouched = false);
    // Places the pending rows at store row a (at the end when a is past it). Returns a.
    int CommitInsert(int a);
    void DeleteStoreRow(int a);
    void MoveStoreRow(int from, int to);

    // Sorting (a header double-click).
    void ResetOtherSorts(const QString& fieldName);
    // Toggles the column's direction; when it is sortable, reorders the rows by it.
    void SortByColumn(const QString& fieldName);

    // Everything released (the control's ClearGDI): no columns, no rows, default settings.
    void Clear();

private:
    // The store rows of one text, ascending. Most texts name one row, kept in place so that a
    // lookup reads no further memory.
    class RowSet {
    public:
        bool empty() const { return first_ < 0; }
        int front() const { return first_; }
        void insert(int row);
        void erase(int row);

    private:
        int first_ = -1;
        std::vector<int> more_;
    };
    struct UniqueIndex {
        int field = -1;
        QHash<QString, RowSet> rows;  // trimmed text -> store rows
    };

    void ensureLookup() const;
    int checkedColumn(int index) const;
    // Per column, whether it has trend colours; read on every update of a row. trendList_
    // holds the positions of those that have.
    const std::vector<uint8_t>& trendColumns();
    template <typename Text>
    void writePending(int field, const Text& text);
    // Gives a row edit its own copy of every cell it has not written.
    void settleEdit();
    // A written cell of a row edit whose text is the stored one counts as not written.
    void unwriteSameTexts(const TRow& target, const TRow& pending);
    void ensureIndex();
    void indexCell(int row, int field, const QString& text);
    void unindexCell(int row, int field, const QString& text);

    std::vector<TColumn> columns_;
    // Counts the times a column could have changed (a column given out for writing), so that
    // what is derived from the columns is made again only then.
    int64_t columnsEdited_ = 0;
    int64_t trendStamp_ = -1;
    std::vector<uint8_t> trend_;
    std::vector<int> trendList_;
    TCacheData cache_;
    TGridSetting settings_;

    // Changes the lookup version to one no list has had.
    void bumpVersion();
    int64_t version_ = 0;
    mutable bool lookupStale_ = true;
    mutable QHash<QString, int> fieldIndex_;        // field name -> first position
    mutable QHash<QString, QString> captionField_;  // caption -> field name of the first column
    std::vector<UniqueIndex> unique_;
    bool indexStale_ = true;
    // The answers of earlier lookups by the key's hash, direct-mapped: a live row's next price
    // finds its row without reading the hash table's keys, which lie far apart in memory. Any
    // change to the index forgets them all; a hint is taken only when the row's own cell still
    // holds the key.
    struct FoundHint {
        size_t hash = 0;
        int row = -1;
        int field = -1;
    };
    std::vector<FoundHint> hints_;
    void forgetHints();
    // Stamps the store row as new (appended or inserted).
    void stampNew(TRow& row);
    uint64_t lastStamp_ = 0;
    // The row edit begun on a stored row: which pending cells a write changed (empty for a
    // new record), and the storage kept for the next edit.
    int editRow_ = -1;
    std::vector<uint8_t> written_;
    std::vector<int> writtenList_;  // the fields written, in the order of their first write
    std::vector<int> visit_;        // the cells a commit of a row edit looks at
    TRow spare_;
};

}  // namespace qgrid
