#pragma once
// The glyphs of the symbol fonts stay in the data as their codes (Wingdings "q" and "¨" an empty
// box, "þ" a ticked box, "é"/"ê" arrows, "Þ"/"Ý" the filter toggle; Webdings "5"/"6" triangles),
// because windows compare those texts. This draws them; the text itself never changes.
// FontMap turns the families the windows name into installed ones.

#include <QFont>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "core/forms/DesignFont.h"

namespace style {

enum class Glyph {
    None,
    EmptyBox,
    TickedBox,
    ArrowUp,
    ArrowDown,
    TriangleUp,
    TriangleDown,
    FilterOn,
    FilterOff
};

// What the code draws in the font family; None for ordinary text or fonts.
Glyph GlyphFor(const QString& fontFamily, QStringView text);
bool IsSymbolFont(const QString& fontFamily);
void PaintGlyph(QPainter& painter, const QRectF& rect, Glyph glyph, const QColor& colour);

// "MS Sans Serif", Arial, Verdana, "Courier New" ... as installed families (the form layer
// owns the table, since every form starts with the design font).
using forms::MapFont;
using forms::MapFontFamily;

// Draws the glyph of cells whose font (Qt::FontRole, else the column's) is a symbol font and
// whose text is a glyph code; other cells as usual.
class GlyphDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GlyphDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
    // The symbol font family of the cells drawn by this delegate when the model names none.
    void setSymbolFont(const QString& family) { symbolFont_ = family; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    QString symbolFont_;
};

// A button whose caption is a glyph code of a symbol font ("6"/"5" split buttons, "Þ"/"Ý").
class GlyphButton : public QPushButton {
    Q_OBJECT
public:
    GlyphButton(const QString& symbolFont, const QString& caption, QWidget* parent = nullptr);
    QString symbolFont() const { return symbolFont_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbolFont_;
};

}  // namespace style
