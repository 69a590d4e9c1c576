#pragma once
// The text of a grid cell drawn from a layout kept per text and font: a live grid draws the
// same prices and quantities over and over, and laying a text out costs as much as drawing it.

#include <QFont>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>
#include <unordered_map>

class QPainter;
class QTextLayout;

namespace qgrid {

// The cell's right and bottom grid lines, the pixels a one-pixel pen's drawLine leaves along
// its last column and row, filled as rectangles where the painter only moves.
void DrawGridLines(QPainter& painter, const QRect& cell, const QColor& colour);

class CellTexts {
public:
    CellTexts();
    ~CellTexts();
    CellTexts(const CellTexts&) = delete;
    CellTexts& operator=(const CellTexts&) = delete;

    // Draws what painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine |
    // Qt::TextShowMnemonic, text) draws, in the painter's font and pen, clipped as it clips,
    // on a painter clipped to cell as well. That clip costs as much as the drawing, so it is
    // set only when the text's pixels may reach past the cell.
    // A text with "&" or a character outside 32 to 126, a decorated font and a right-to-left
    // painter go to drawText itself.
    void draw(QPainter& painter, const QRect& rect, const QString& text, const QRect& cell);
    // What QFontMetrics(painter.font()).boundingRect(QRect(), the flags above, text).size()
    // answers, read off the layout draw keeps for the text; nothing for a text draw hands to
    // drawText.
    std::optional<QSize> measure(const QPainter& painter, const QString& text);

private:
    struct Hash {
        size_t operator()(const QString& text) const;
    };
    struct Kept {
        std::unique_ptr<QTextLayout> layout;
        QRect ink;   // the pixels the glyphs may cover, the line drawn at (0, 0)
        QSize size;  // the line's natural width and height, rounded up
    };
    // The layout kept for a text drawText shows as it stands in the painter's font and
    // direction; null for any other text, font or direction.
    Kept* kept(const QPainter& painter, const QString& text);
    QFont font_;
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
    std::unordered_map<QString, Kept, Hash> layouts_;
};

}  // namespace qgrid
