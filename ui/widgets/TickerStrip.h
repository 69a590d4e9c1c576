#pragma once
// The strip of a ticker window: rows of cells, each an arrow glyph followed by a text, painted
// by one widget instead of two labels per trade. Positions and sizes are in twips, as the
// ticker windows lay their cells out; the cells stay readable for tests.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <map>

#include "widgets/style/Glyphs.h"

namespace widgets {

struct TickerCell {
    int left = 0;  // twips
    int top = 0;
    style::Glyph arrow = style::Glyph::None;
    QColor arrowColour;
    QString text;
    QColor colour;
    int arrowWidth = 0;  // twips
    int dataWidth = 0;
    int height = 0;
    int arrowTopOffset = 0;  // the down arrow sits lower
    // Set for a cell whose symbol stands at the top edge: the text's first symbolLength
    // characters are the symbol, and the rest is drawn textTopOffset twips lower.
    int symbolLength = 0;
    int textTopOffset = 0;
};

class TickerStrip : public QWidget {
    Q_OBJECT
public:
    explicit TickerStrip(QWidget* parent = nullptr);

    void setDataFont(const QFont& font);
    void setArrowPointSize(int points);
    const QFont& dataFont() const { return dataFont_; }
    void setBackground(const QColor& colour);

    // The size a text takes in the data font, and an arrow glyph, in twips.
    QSize MeasureText(const QString& text) const;
    QSize MeasureArrow() const;

    // Shows the cell under its index, replacing one there.
    void Place(int index, const TickerCell& cell);
    void Remove(int index);
    void Clear();
    const std::map<int, TickerCell>& Cells() const { return cells_; }
    // The strip shows its cells moved left by this many twips (the rolling ticker's scroll).
    void setScrollOffset(int twips);
    int ScrollOffset() const { return offset_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont dataFont_;
    int arrowPoints_ = 10;
    int offset_ = 0;
    std::map<int, TickerCell> cells_;
};

}  // namespace widgets
