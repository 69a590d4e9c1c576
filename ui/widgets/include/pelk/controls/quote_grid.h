#pragma once
// The quote grid control "QuoteGridControl.StringGridX": the market-watch grid that keeps its
// own rows, colours a cell after a rise or a fall, sorts by a header double-click and paints
// every cell itself. Hosts create it by its ProgID through the library's CreateStringGridX
// and call its members through this interface.
//
// Property reads carry the property's name, writes put_<name>. true/false are bool, colours
// OLE colours (0x00BBGGRR, or 0x80000000 plus a system colour index), texts QString. A member
// that fails throws err::VbError (core/vb/VbError.h) carrying the failure's message; what it
// did before the failure stays. Rows count from 0, the header row; data rows are 1 to
// RowCount() - 1, and the grid always keeps at least one data row. Events run on the GUI
// thread; an exception from a handler is reported through the error hook, never unwound into
// the grid.

#include <QFont>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <span>

class QWidget;

namespace controls {

using OleColor = uint32_t;

constexpr const char* kQuoteGridProgId = "QuoteGridControl.StringGridX";
constexpr const char* kQuoteGridLibrary = "QuoteGridControl";
constexpr const char* kQuoteGridFactory = "CreateStringGridX";

// TxBorderStyle, TxDragMode, TxScrollStyle, TxMouseButton.
enum TxBorderStyle : int32_t { bsNone = 0, bsSingle = 1 };
enum TxDragMode : int32_t { dmManual = 0, dmAutomatic = 1 };
enum TxScrollStyle : int32_t { ssNone = 0, ssHorizontal = 1, ssVertical = 2, ssBoth = 3 };
enum TxMouseButton : int32_t { mbxLeft = 0, mbxRight = 1, mbxMiddle = 2 };

// IStringGridXEvents. Button is 1 left, 2 right, 3 middle; Shift is always 0; X and Y are
// pixels of the grid. OnKeyDown's TempKey is -1 for no modifier, else the first held of
// Shift 0, Alt 1, Ctrl 2, left button 3, right button 4, middle button 5; End arrives as 42.
struct QuoteGridEvents {
    std::function<void()> OnClick;
    std::function<void(int32_t FromIndex, int32_t ToIndex)> OnColumnMoved;  // never raised
    std::function<void()> OnDblClick;
    // The grid does not edit, so the three edit events are never raised.
    std::function<void(int32_t ACol, int32_t ARow, QString& Value)> OnGetEditMask;
    std::function<void(int32_t ACol, int32_t ARow, QString& Value)> OnGetEditText;
    std::function<void(int16_t& Key)> OnKeyPress;
    std::function<void(int32_t FromIndex, int32_t ToIndex)> OnRowMoved;  // never raised
    std::function<void(int32_t ACol, int32_t ARow, bool& CanSelect)> OnSelectCell;
    std::function<void(int32_t ACol, int32_t ARow, const QString& Value)> OnSetEditText;
    std::function<void()> OnTopLeftChanged;
    std::function<void(int32_t Key, int32_t TempKey)> OnKeyDown;
    std::function<void(int32_t Button, int32_t Shift, int32_t X, int32_t Y)> OnMouseUp;
    std::function<void(int32_t Button, int32_t Shift, int32_t X, int32_t Y)> OnMouseDown;
    // The container's focus event: the grid received the keyboard focus.
    std::function<void()> GotFocus;
};

// How a member is reached by name: called, or a property read or written.
enum class CallKind { Method, PropertyGet, PropertyPut };

// IStringGridX.
class IQuoteGrid {
public:
    // The control's widget, to place in a window; deleting it ends the control.
    virtual QWidget* widget() = 0;
    virtual QuoteGridEvents& events() = 0;

    // Properties of the wrapped grid.
    virtual int32_t Col() const = 0;
    virtual void put_Col(int32_t value) = 0;
    virtual bool EditorMode() const = 0;
    virtual void put_EditorMode(bool value) = 0;
    virtual int32_t GridHeight() const = 0;
    virtual int32_t GridWidth() const = 0;
    virtual int32_t LeftCol() const = 0;
    virtual void put_LeftCol(int32_t value) = 0;
    virtual int32_t Row() const = 0;
    virtual void put_Row(int32_t value) = 0;
    virtual int32_t TopRow() const = 0;
    virtual void put_TopRow(int32_t value) = 0;
    virtual int32_t BorderStyle() const = 0;
    virtual void put_BorderStyle(int32_t value) = 0;
    virtual OleColor Color() const = 0;
    virtual void put_Color(OleColor value) = 0;
    // Read: the number of defined columns. Write: the grid's column count.
    virtual int32_t ColCount() const = 0;
    virtual void put_ColCount(int32_t value) = 0;
    virtual bool Ctl3D() const = 0;
    virtual void put_Ctl3D(bool value) = 0;
    virtual int32_t DefaultColWidth() const = 0;
    virtual void put_DefaultColWidth(int32_t value) = 0;
    virtual int32_t DefaultRowHeight() const = 0;
    virtual void put_DefaultRowHeight(int32_t value) = 0;
    virtual bool DefaultDrawing() const = 0;
    virtual void put_DefaultDrawing(bool value) = 0;
    virtual int16_t DragCursor() const = 0;
    virtual void put_DragCursor(int16_t value) = 0;
    virtual int32_t DragMode() const = 0;
    virtual void put_DragMode(int32_t value) = 0;
    virtual bool Enabled() const = 0;
    virtual void put_Enabled(bool value) = 0;
    virtual OleColor FixedColor() const = 0;
    virtual void put_FixedColor(OleColor value) = 0;
    virtual int32_t FixedCols() const = 0;
    virtual void put_FixedCols(int32_t value) = 0;
    virtual int32_t RowCount() const = 0;
    virtual void put_RowCount(int32_t value) = 0;
    virtual int32_t FixedRows() const = 0;
    virtual void put_FixedRows(int32_t value) = 0;
    virtual QFont Font() const = 0;
    virtual void put_Font(const QFont& value) = 0;
    virtual int32_t GridLineWidth() const = 0;
    virtual void put_GridLineWidth(int32_t value) = 0;
    virtual bool ParentColor() const = 0;
    virtual void put_ParentColor(bool value) = 0;
    virtual bool ParentCtl3D() const = 0;
    virtual void put_ParentCtl3D(bool value) = 0;
    virtual int32_t ScrollBars() const = 0;
    virtual void put_ScrollBars(int32_t value) = 0;
    virtual bool Visible() const = 0;
    virtual void put_Visible(bool value) = 0;
    virtual int32_t VisibleColCount() const = 0;
    virtual int32_t VisibleRowCount() const = 0;
    virtual bool DoubleBuffered() const = 0;
    virtual void put_DoubleBuffered(bool value) = 0;
    virtual int32_t VisibleDockClientCount() const = 0;
    virtual int16_t Cursor() const = 0;
    virtual void put_Cursor(int16_t value) = 0;

    // Columns and layout. Names are field names or captions unless a member says "exactly".
    virtual void AddField(const QString& piObjectName, const QString& piFieldName, int32_t piWidth,
                          int32_t piFieldType, int32_t piAlign, bool piUniqueField,
                          bool piVisible) = 0;
    virtual void Initialise() = 0;
    virtual void MoveColumn(int32_t FromIndex, int32_t ToIndex) = 0;  // does nothing
    virtual void Init() = 0;                                          // does nothing
    // Field names exactly.
    virtual void SetUPTrendColor(const QString& piColumnName, OleColor piColor,
                                 OleColor piFontColor) = 0;
    virtual void SetDownTrendColor(const QString& piColumnName, OleColor piColor,
                                   OleColor piFontColor) = 0;
    virtual void SetColumnBackColor(const QString& piColumnName, OleColor piColor) = 0;
    virtual void SetColumnFontColor(const QString& piColumnName, OleColor piFontColor,
                                    bool piFontName) = 0;
    virtual void SetFieldSortable(const QString& piFieldByName) = 0;
    virtual void HideColumn(const QString& piColName) = 0;
    virtual void ShowColumn(const QString& piColumnName) = 0;
    virtual void SetDisplayCaption(const QString& piColumnName, const QString& piDisplayName) = 0;
    virtual QString GetDisplayCaption(const QString& piColumnName) = 0;
    virtual void SetComputeColumn(const QString& piFieldName, const QString& piComputeValue) = 0;
    virtual QString GetComputeColumn(const QString& piFieldName) = 0;
    virtual bool IsColumnVisible(const QString& piColName) = 0;
    // IsColumnVisible for a position FieldIndex gave.
    virtual bool IsFieldVisible(int32_t field) = 0;
    // The trimmed field name of the column at that place of the definitions.
    virtual QString GetColHeader(int32_t piIndex) = 0;
    // Not a member of the control; the market watch asks for it on currency futures and its
    // update must go on, so it is accepted and does nothing.
    virtual void SetDecimalHighlighted(const QString& piColumnName, bool piHighlighted) = 0;
    virtual void SetGridSettings(OleColor BackColor, OleColor GridLineColor,
                                 OleColor HighlightColor, OleColor HighlightTextColor,
                                 OleColor FixedColBackColor, OleColor FixedColTextColor,
                                 const QString& GridFontName, OleColor GridFontColor,
                                 int32_t GridFontSize, const QString& HeaderFontname,
                                 OleColor HeaderFontColor, int32_t HeaderFontSize,
                                 OleColor HeaderBackColor) = 0;

    // The edit cycle: Append, Insert or Locate, then FieldVByName, then Post.
    virtual int32_t Append() = 0;
    virtual void Insert() = 0;
    virtual bool Locate(const QString& piValue) = 0;
    // For hosts that keep where their rows are: Locate's edit of a data row by its number
    // (false, and no edit, outside the data rows), and a number that changes whenever anything
    // may have changed the row's cells or moved another row into its place (its own Post
    // included; 0 for no row), never the same for two rows of the grid.
    virtual bool EditRow(int32_t row) = 0;
    virtual uint64_t RowStamp(int32_t row) = 0;
    // A hint that the row's cells at these positions are written soon: the grid asks for their
    // memory ahead of the write (with no positions, for where the row keeps them). Changes
    // nothing.
    virtual void PrefetchCells(int32_t row, std::span<const int32_t> fields) = 0;
    virtual int32_t FieldVByName(const QString& FieldName, const QString& Value) = 0;
    // For hosts writing many fields per record: the position FieldVByName writes for a name
    // (-1 for none), good while FieldsStamp stays the same; a stamp is never given to two
    // column sets, of this grid or another. FieldVByIndex writes as FieldVByName does, and a
    // Latin-1 text the cell already holds costs no allocation.
    virtual int32_t FieldIndex(const QString& FieldName) = 0;
    virtual int64_t FieldsStamp() = 0;
    virtual void FieldVByIndex(int32_t field, const QString& Value) = 0;
    virtual void FieldVByIndex(int32_t field, QLatin1StringView Value) = 0;
    virtual void SetFieldbyName(const QString& piFieldName, const QString& piValue) = 0;
    virtual void Post() = 0;
    // Post for a row edited after its record was posted (its computed cells): the cells the edit
    // did not write keep the colours the record's Post gave them.
    virtual void PostWrittenCells() = 0;
    virtual void Delete() = 0;

    // Reading and navigation.
    virtual QString GetFieldbyName(const QString& piFieldName) = 0;
    virtual QString IndexByValue(int32_t piIndex, const QString& piFieldName) = 0;
    // IndexByValue for a position FieldIndex gave.
    virtual QString IndexByField(int32_t row, int32_t field) = 0;
    virtual QString GetCellValue(int32_t X, int32_t Y) = 0;
    virtual QString GetColumnHeader(int32_t X, int32_t Y) = 0;
    virtual QString GetColumnFieldName(int32_t X, int32_t Y) = 0;
    virtual int32_t GetLocateRow() = 0;
    virtual int32_t GetRowId() = 0;
    virtual void FindFirst(int32_t piACol, const QString& piValue) = 0;
    virtual void Cells(int32_t piCol, int32_t piRow, const QString& piValue) = 0;
    virtual void SetRow(int32_t piRow) = 0;

    // Files: the column settings (piFileName + ".$$$" written, piFileName read as given) and
    // the comma-separated export.
    virtual void SaveSettings(const QString& piFileName) = 0;
    virtual void ReadSettings(const QString& piFileName) = 0;
    virtual void ExportData(const QString& piFileName) = 0;

    // Releases the columns, the rows and the settings.
    virtual void ClearGDI() = 0;

    // Any member above by its name, without regard to case, for callers that bind late. Texts
    // given for numbers, colours and flags are converted (error 13 when they do not convert);
    // a member the control lacks is error 438, a wrong number of arguments error 450. A read,
    // or a method with a result, returns it; otherwise the result is empty.
    virtual QVariant Invoke(const QString& name, CallKind kind, const QVariantList& args) = 0;

protected:
    virtual ~IQuoteGrid() = default;
};

// The export of the library (kQuoteGridFactory): a new control as a child of parent.
using CreateStringGridXFn = IQuoteGrid*(QWidget* parent);

}  // namespace controls
