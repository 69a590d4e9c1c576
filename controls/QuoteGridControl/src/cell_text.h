#pragma once
// The text of a grid cell drawn from a glyph run kept per text and font: a live grid draws the
// same prices and quantities over and over, and laying a text out costs as much as drawing it.
// A new number is put together from the glyphs of its characters, where the font is found to
// place them side by side as its layout does, rather than laid out.

#include <QFont>
#include <QGlyphRun>
#include <QRect>
#include <QString>

#include <array>
#include <optional>
#include <unordered_map>

class QPainter;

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
    // answers, read off the glyph run draw keeps for the text; nothing for a text draw hands
    // to drawText.
    std::optional<QSize> measure(const QPainter& painter, const QString& text);

private:
    struct Hash {
        size_t operator()(const QString& text) const;
    };
    struct Kept {
        QGlyphRun run;  // placed for the line drawn at (0, 0)
        QRect ink;      // the pixels the glyphs may cover, the line drawn at (0, 0)
        QSize size;     // the line's natural width and height, rounded up
        qreal width = 0;
        qreal height = 0;  // ascent and descent
    };
    // The characters of numbers, each glyph and advance (1/64 pixel) as the font lays them
    // out alone, and the kerning of each pair of them, when the font lays every number out so.
    static constexpr std::u16string_view kNumberChars = u"0123456789.,-:";
    struct Numbers {
        bool composable = false;
        std::array<quint32, kNumberChars.size()> glyph{};
        std::array<int, kNumberChars.size()> advance{};
        // How far the glyph's ink reaches past its advance, which a line ending with it adds.
        std::array<int, kNumberChars.size()> overhang{};
        std::array<std::array<int, kNumberChars.size()>, kNumberChars.size()> kerning{};
        QRawFont font;
        qreal baseline = 0;
        qreal height = 0;
        QSize line;  // the height and top of a line, from a laid-out character
        int inkTop = 0, inkBottom = 0;
    };
    // The glyph run kept for a text drawText shows as it stands in the painter's font and
    // direction; null for any other text, font or direction.
    const Kept* kept(const QPainter& painter, const QString& text);
    std::optional<Kept> laidOut(const QString& text) const;
    std::optional<Kept> composed(const QString& text) const;
    void learnNumbers();

    QFont font_;
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
    Numbers numbers_;
    std::unordered_map<QString, Kept, Hash> runs_;
};

}  // namespace qgrid
