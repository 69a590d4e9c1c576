#pragma once
// The StringGridX control: the string grid it wraps, its column list and row store, the edit
// mode and the mouse and focus state its members and notifications share.

#include <QFont>
#include <QHash>
#include <QPen>
#include <QSize>
#include <QWidget>

#include <utility>
#include <vector>

#include "cell_text.h"
#include "column_list.h"
#include "core/notification/PaintTick.h"
#include "pelk/controls/quote_grid.h"
#include "string_grid.h"

namespace qgrid {

enum EditMode : uint8_t { kUpdateMode = 0, kAppendMode = 1, kInsertMode = 2 };

class QuoteGrid : public QWidget, public controls::IQuoteGrid {
public:
    explicit QuoteGrid(QWidget* parent = nullptr);
    ~QuoteGrid() override;

    QWidget* widget() override { return this; }
    controls::QuoteGridEvents& events() override { return events_; }

    int32_t Col() const override { return Grid->Col(); }
    void put_Col(int32_t value) override { Grid->SetCol(value); }
    bool EditorMode() const override { return editorMode_; }
    void put_EditorMode(bool value) override { editorMode_ = value; }
    int32_t GridHeight() const override { return Grid->GridHeight(); }
    int32_t GridWidth() const override { return Grid->GridWidth(); }
    int32_t LeftCol() const override { return Grid->LeftCol(); }
    void put_LeftCol(int32_t value) override { Grid->SetLeftCol(value); }
    int32_t Row() const override { return Grid->Row(); }
    void put_Row(int32_t value) override { Grid->SetRow(value); }
    int32_t TopRow() const override { return Grid->TopRow(); }
    void put_TopRow(int32_t value) override { Grid->SetTopRow(value); }
    int32_t BorderStyle() const override { return Grid->BorderStyle(); }
    void put_BorderStyle(int32_t value) override { Grid->SetBorderStyle(value); }
    OleColor Color() const override { return color_; }
    void put_Color(OleColor value) override;
    int32_t ColCount() const override { return ColumnList.ColumnCount(); }
    void put_ColCount(int32_t value) override { Grid->SetColCount(value); }
    bool Ctl3D() const override { return ctl3D_; }
    void put_Ctl3D(bool value) override { ctl3D_ = value; }
    int32_t DefaultColWidth() const override { return Grid->DefaultColWidth(); }
    void put_DefaultColWidth(int32_t value) override { Grid->SetDefaultColWidth(value); }
    int32_t DefaultRowHeight() const override { return Grid->DefaultRowHeight(); }
    void put_DefaultRowHeight(int32_t value) override { Grid->SetDefaultRowHeight(value); }
    bool DefaultDrawing() const override { return defaultDrawing_; }
    void put_DefaultDrawing(bool value) override { defaultDrawing_ = value; }
    int16_t DragCursor() const override { return dragCursor_; }
    void put_DragCursor(int16_t value) override { dragCursor_ = value; }
    int32_t DragMode() const override { return dragMode_; }
    void put_DragMode(int32_t value) override { dragMode_ = value; }
    bool Enabled() const override { return isEnabled(); }
    void put_Enabled(bool value) override { setEnabled(value); }
    OleColor FixedColor() const override { return fixedColor_; }
    void put_FixedColor(OleColor value) override { fixedColor_ = value; }
    int32_t FixedCols() const override { return Grid->FixedCols(); }
    void put_FixedCols(int32_t value) override { Grid->SetFixedCols(value); }
    int32_t RowCount() const override { return Grid->RowCount(); }
    void put_RowCount(int32_t value) override { Grid->SetRowCount(value); }
    int32_t FixedRows() const override { return Grid->FixedRows(); }
    void put_FixedRows(int32_t value) override { Grid->SetFixedRows(value); }
    QFont Font() const override { return Grid->font(); }
    void put_Font(const QFont& value) override;
    int32_t GridLineWidth() const override { return gridLineWidth_; }
    void put_GridLineWidth(int32_t value) override { gridLineWidth_ = value; }
    bool ParentColor() const override { return parentColor_; }
    void put_ParentColor(bool value) override { parentColor_ = value; }
    bool ParentCtl3D() const override { return parentCtl3D_; }
    void put_ParentCtl3D(bool value) override { parentCtl3D_ = value; }
    int32_t ScrollBars() const override { return Grid->ScrollBars(); }
    void put_ScrollBars(int32_t value) override { Grid->SetScrollBars(value); }
    bool Visible() const override { return !isHidden(); }
    void put_Visible(bool value) override { setVisible(value); }
    int32_t VisibleColCount() const override { return Grid->VisibleColCount(); }
    int32_t VisibleRowCount() const override { return Grid->VisibleRowCount(); }
    bool DoubleBuffered() const override { return doubleBuffered_; }
    void put_DoubleBuffered(bool value) override { doubleBuffered_ = value; }
    int32_t VisibleDockClientCount() const override { return 0; }
    int16_t Cursor() const override { return cursor_; }
    void put_Cursor(int16_t value) override;

    void AddField(const QString& piObjectName, const QString& piFieldName, int32_t piWidth,
                  int32_t piFieldType, int32_t piAlign, bool piUniqueField,
                  bool piVisible) override;
    void Initialise() override;
    void MoveColumn(int32_t /*FromIndex*/, int32_t /*ToIndex*/) override {}
    void Init() override {}
    void SetUPTrendColor(const QString& piColumnName, OleColor piColor,
                         OleColor piFontColor) override;
    void SetDownTrendColor(const QString& piColumnName, OleColor piColor,
                           OleColor piFontColor) override;
    void SetColumnBackColor(const QString& piColumnName, OleColor piColor) override;
    void SetColumnFontColor(const QString& piColumnName, OleColor piFontColor,
                            bool piFontName) override;
    void SetFieldSortable(const QString& piFieldByName) override;
    void HideColumn(const QString& piColName) override;
    void ShowColumn(const QString& piColumnName) override;
    void SetDisplayCaption(const QString& piColumnName, const QString& piDisplayName) override;
    QString GetDisplayCaption(const QString& piColumnName) override;
    void SetComputeColumn(const QString& piFieldName, const QString& piComputeValue) override;
    QString GetComputeColumn(const QString& piFieldName) override;
    bool IsColumnVisible(const QString& piColName) override;
    bool IsFieldVisible(int32_t field) override {
        return std::as_const(ColumnList).Column(field).Visible;
    }
    QString GetColHeader(int32_t piIndex) override;
    void SetDecimalHighlighted(const QString& /*piColumnName*/, bool /*piHighlighted*/) override {}
    void SetGridSettings(OleColor BackColor, OleColor GridLineColor, OleColor HighlightColor,
                         OleColor HighlightTextColor, OleColor FixedColBackColor,
                         OleColor FixedColTextColor, const QString& GridFontName,
                         OleColor GridFontColor, int32_t GridFontSize,
                         const QString& HeaderFontname, OleColor HeaderFontColor,
                         int32_t HeaderFontSize, OleColor HeaderBackColor) override;

    int32_t Append() override;
    void Insert() override;
    bool Locate(const QString& piValue) override;
    bool EditRow(int32_t row) override;
    uint64_t RowStamp(int32_t row) override { return ColumnList.RowStamp(row); }
    void PrefetchCells(int32_t row, std::span<const int32_t> fields) override {
        ColumnList.PrefetchCells(row, fields);
    }
    int32_t FieldVByName(const QString& FieldName, const QString& Value) override;
    int32_t FieldIndex(const QString& FieldName) override {
        return ColumnList.FindFieldIndex(FieldName);
    }
    int64_t FieldsStamp() override { return ColumnList.LookupVersion(); }
    void FieldVByIndex(int32_t field, const QString& Value) override;
    void FieldVByIndex(int32_t field, QLatin1StringView Value) override;
    void SetFieldbyName(const QString& piFieldName, const QString& piValue) override;
    void Post() override;
    void PostWrittenCells() override;
    void Delete() override;

    QString GetFieldbyName(const QString& piFieldName) override;
    QString IndexByValue(int32_t piIndex, const QString& piFieldName) override;
    QString IndexByField(int32_t row, int32_t field) override;
    QString GetCellValue(int32_t X, int32_t Y) override;
    QString GetColumnHeader(int32_t X, int32_t Y) override;
    QString GetColumnFieldName(int32_t X, int32_t Y) override;
    int32_t GetLocateRow() override { return ColumnList.CacheData().CurrentRow; }
    int32_t GetRowId() override { return ColumnList.CacheData().CurrentRow; }
    void FindFirst(int32_t piACol, const QString& piValue) override;
    void Cells(int32_t piCol, int32_t piRow, const QString& piValue) override;
    void SetRow(int32_t piRow) override { Grid->SetRow(piRow); }

    void SaveSettings(const QString& piFileName) override;
    void ReadSettings(const QString& piFileName) override;
    void ExportData(const QString& piFileName) override;

    void ClearGDI() override;

    QVariant Invoke(const QString& name, controls::CallKind kind,
                    const QVariantList& args) override;

    // Repaints the cells changed by Post now instead of at the next beat.
    void FlushRepaints();
    size_t PendingRepaints() const { return dirty_.size(); }

    StringGrid& grid() { return *Grid; }
    const TColumnList& columnList() const { return ColumnList; }

    // A column's width as shown, from its width on the design screen, and back.
    int ShownWidth(int width) const;
    int DesignWidth(int width) const;

protected:
    bool event(QEvent* event) override;

private:
    // Takes the ratios its window is scaled by: columns, rows and text follow them.
    void followWindowScale();
    // Notifications of the wrapped grid.
    void Click();
    void DblClick();
    void KeyDown(int16_t& key, Qt::KeyboardModifiers modifiers);
    void KeyPress(int16_t& key);
    void MouseDown(Qt::MouseButton button, bool doubleClick, QPoint point);
    void MouseUp(Qt::MouseButton button, QPoint point);
    void RowMoved(int from, int to);
    void DrawCell(QPainter& painter, int ACol, int ARow, const QRect& rect, DrawState state);
    // The size a cell's text takes in a font, kept so that a repaint lays the text out once.
    QSize MeasuredText(const QFont& font, const QString& text);
    // The grid's font at a point size, kept so that painted cells share one font.
    const QFont& SizedFont(int pointSize);
    // The painter's pen for a text colour, from the pens kept.
    void SetTextPen(QPainter& painter, const QColor& colour);

    void RebuildHeader(const std::vector<int>& columns);
    void AutoSizeColumn(int col, bool forced);
    void InvalidateRow(int row) { Grid->InvalidateRow(row); }
    // Fields of the columns the header cells name, in display order (names that resolve).
    std::vector<int> HeaderFields();
    // The field of the column the header cell of a grid column names, -1 when none.
    int HeaderField(int col);
    void RefreshHeaderCache();
    void MarkChanged(int row, const std::vector<int>& fields);
    void commitUpdate(bool keepUntouched);
    // Marks a cell as waiting for the flush; false when it waits already.
    bool mark(int row, int col);
    void clearDirty();
    void RepaintAll();
    // Writes the grid's current column widths into the columns their header cells name.
    void StoreColumnWidths();

    StringGrid* Grid = nullptr;
    TColumnList ColumnList;
    uint8_t EditMode = kUpdateMode;
    int32_t MouseRow = 0;
    int32_t MouseCol = 0;
    int32_t FocusRow = 1;
    bool FindFirstRan = false;
    bool HeaderSizeClick = false;
    OleColor LastUpTrendColor = 0;
    OleColor LastDownTrendColor = 0;
    controls::QuoteGridEvents events_;

    OleColor color_ = 0;
    OleColor fixedColor_ = 0x8000000F;
    bool editorMode_ = false;
    bool ctl3D_ = true;
    bool defaultDrawing_ = true;
    int16_t dragCursor_ = -12;
    int32_t dragMode_ = 0;
    int32_t gridLineWidth_ = 0;
    bool parentColor_ = false;
    bool parentCtl3D_ = true;
    bool doubleBuffered_ = false;
    int16_t cursor_ = 0;

    int headerVersion_ = -1;
    int64_t columnsVersion_ = -1;
    std::vector<int> headerFields_;
    QFont sizedBase_;
    QFont sized_;
    int sizedPoints_ = -1;
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    double textScale_ = 1.0;
    int designRowHeight_ = 0;
    QFont designFont_;
    QFont fontSet_;       // the font a cell last gave a painter
    QFont fontResolved_;  // and the painter's font it became
    QFont measuredFont_;
    QHash<QString, QSize> measured_;
    CellTexts cellTexts_;
    std::vector<QPen> pens_;
    std::vector<std::vector<int>> fieldColumns_;  // field -> grid columns showing it
    // The cells Post changed are repainted at the next beat of the live windows.
    notification::PaintTick::Client repaint_{[this] { FlushRepaints(); }};
    std::vector<std::pair<int, int>> dirty_;  // (grid column, row)
    // Whether a (row, grid column) is in dirty_: row * dirtyStride_ + column.
    std::vector<uint8_t> dirtyMarks_;
    size_t dirtyStride_ = 0;
    std::vector<int> changed_;  // the fields a Post changed, kept for the next one
};

}  // namespace qgrid
