/*
 * Keeps a map of cells laid out in twips and paints them all in one paintEvent. Placing or
 * removing a cell changes the map and asks for a repaint of that cell's rectangle only, while a
 * new font, a changed scroll or a clear repaints the whole strip. Stored positions stay
 * unscrolled: the offset is subtracted whenever a rectangle is worked out for the screen.
 */
#include "widgets/TickerStrip.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include "core/forms/Geometry.h"

namespace widgets {
namespace {

int Twips(int px) {
    return static_cast<int>(forms::Twips::fromPx(px) + 0.5);
}

QRect PixelRect(int left, int top, int width, int height) {
    return {forms::Twips::toPx(left), forms::Twips::toPx(top), forms::Twips::toPx(width),
            forms::Twips::toPx(height)};
}

}  // namespace

TickerStrip::TickerStrip(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
}

void TickerStrip::setDataFont(const QFont& font) {
    dataFont_ = font;
    update();
}

// Only MeasureArrow uses this size, so no repaint is asked for; the painted glyph is sized by its
// cell's arrowWidth and height.
void TickerStrip::setArrowPointSize(int points) {
    arrowPoints_ = points;
}

void TickerStrip::setBackground(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

QSize TickerStrip::MeasureText(const QString& text) const {
    const QFontMetrics metrics(dataFont_);
    return {Twips(metrics.horizontalAdvance(text)), Twips(metrics.height())};
}

// The width is three quarters of the bold font's height in whole pixels: a height of 17 gives 12.
QSize TickerStrip::MeasureArrow() const {
    QFont font = dataFont_;
    font.setPointSize(arrowPoints_);
    font.setBold(true);
    const QFontMetrics metrics(font);
    return {Twips(metrics.height() * 3 / 4), Twips(metrics.height())};
}

void TickerStrip::Place(int index, const TickerCell& cell) {
    cells_[index] = cell;
    // An arrow lowered by arrowTopOffset reaches below the cell's height; the 60 extra twips take
    // that part into the repaint.
    update(PixelRect(cell.left - offset_, cell.top, cell.arrowWidth + cell.dataWidth,
                     cell.height + 60));
}

void TickerStrip::Remove(int index) {
    const auto it = cells_.find(index);
    if (it == cells_.end()) {
        return;
    }
    const TickerCell& c = it->second;
    update(PixelRect(c.left - offset_, c.top, c.arrowWidth + c.dataWidth, c.height + 60));
    cells_.erase(it);
}

void TickerStrip::setScrollOffset(int twips) {
    if (twips != offset_) {
        offset_ = twips;
        update();
    }
}

void TickerStrip::Clear() {
    cells_.clear();
    update();
}

void TickerStrip::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setFont(dataFont_);
    for (const auto& [index, cell] : cells_) {
        TickerCell c = cell;
        c.left -= offset_;
        const QRect arrow = PixelRect(c.left, c.top + c.arrowTopOffset, c.arrowWidth, c.height);
        if (!event->rect().intersects(
                arrow.united(PixelRect(c.left + c.arrowWidth, c.top, c.dataWidth, c.height)))) {
            continue;
        }
        if (c.arrow != style::Glyph::None) {
            style::PaintGlyph(painter, arrow.adjusted(1, 2, -1, -2), c.arrow, c.arrowColour);
        }
        painter.setPen(c.colour);
        const QRect data = PixelRect(c.left + c.arrowWidth, c.top, c.dataWidth, c.height);
        // Without a symbol or an offset the text is one piece, centred vertically; otherwise both
        // pieces are aligned to the top.
        if (c.symbolLength == 0 && c.textTopOffset == 0) {
            painter.drawText(data, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, c.text);
            continue;
        }
        const QString symbol = c.text.left(c.symbolLength);
        const int symbolWidth = painter.fontMetrics().horizontalAdvance(symbol);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
        painter.drawText(data, flags, symbol);
        // The rest starts where the symbol's advance ends: with symbolLength 3, "ABC 12.5" is
        // drawn as "ABC" and then " 12.5", lowered by textTopOffset.
        painter.drawText(
            data.adjusted(symbolWidth, PixelRect(0, 0, 0, c.textTopOffset).height(), 0, 0), flags,
            c.text.mid(c.symbolLength));
    }
}

}  // namespace widgets
