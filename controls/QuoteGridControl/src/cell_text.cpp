#include "cell_text.h"

#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

namespace qgrid {
namespace {

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;

// Texts drawText shows as they stand: no mnemonics, line breaks, tabs or scripts to shape
// differently.
bool PlainPrintable(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 32 || c.unicode() > 126 || c == u'&') {
            return false;
        }
    }
    return !text.isEmpty();
}

}  // namespace

void DrawGridLines(QPainter& painter, const QRect& cell, const QColor& colour) {
    const int right = cell.left() + cell.width();
    const int bottom = cell.top() + cell.height();
    if (painter.transform().type() > QTransform::TxTranslate || cell.isEmpty()) {
        painter.setPen(QPen(colour, 1));
        painter.drawLine(right - 1, cell.top(), right - 1, bottom - 1);
        painter.drawLine(cell.left(), bottom - 1, right - 1, bottom - 1);
        return;
    }
    // A line costs a pen and a stroke; a rectangle of one colour is a plain fill.
    painter.fillRect(QRect(right - 1, cell.top(), 1, cell.height()), colour);
    painter.fillRect(QRect(cell.left(), bottom - 1, cell.width(), 1), colour);
}

CellTexts::CellTexts() = default;
CellTexts::~CellTexts() = default;

size_t CellTexts::Hash::operator()(const QString& text) const {
    return qHash(text);
}

CellTexts::Kept* CellTexts::kept(const QPainter& painter, const QString& text) {
    const QFont& font = painter.font();
    const Qt::LayoutDirection direction = painter.layoutDirection();
    if (!PlainPrintable(text) || font.underline() || font.strikeOut() || font.overline() ||
        direction == Qt::RightToLeft) {
        return nullptr;
    }
    if (!(font == font_) || direction != direction_) {
        font_ = font;
        direction_ = direction;
        layouts_.clear();
    }
    auto it = layouts_.find(text);
    if (it == layouts_.end()) {
        if (layouts_.size() >= 4096) {
            layouts_.clear();  // prices move on; the texts on the screen come back quickly
        }
        // Laid out as drawText lays out one line: left aligned, at the top, unbounded.
        auto layout = std::make_unique<QTextLayout>(text, font);
        QTextOption option;
        option.setTextDirection(direction);
        option.setAlignment(Qt::AlignLeft);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        layout->endLayout();
        QRectF ink;
        for (const QGlyphRun& run : layout->lineAt(0).glyphRuns()) {
            ink |= run.boundingRect();
        }
        const QSize size(qCeil(line.naturalTextWidth()), qCeil(line.height()));
        // A pixel more on every side for the smoothing of the glyphs' edges.
        it = layouts_
                 .emplace(text,
                          Kept{std::move(layout), ink.toAlignedRect().adjusted(-1, -1, 1, 1), size})
                 .first;
    }
    return &it->second;
}

std::optional<QSize> CellTexts::measure(const QPainter& painter, const QString& text) {
    if (const Kept* k = kept(painter, text)) {
        return k->size;
    }
    return std::nullopt;
}

void CellTexts::draw(QPainter& painter, const QRect& rect, const QString& text, const QRect& cell) {
    const Kept* k = kept(painter, text);
    if (k == nullptr) {
        painter.save();
        painter.setClipRect(cell, Qt::IntersectClip);
        painter.drawText(rect, kTextFlags, text);
        painter.restore();
        return;
    }
    const QTextLine line = k->layout->lineAt(0);
    // A text larger than its rectangle is clipped to it, as drawText clips.
    const bool clipToRect =
        rect.width() < line.naturalTextWidth() || rect.height() < line.ascent() + line.descent();
    const bool clipToCell =
        !cell.contains(k->ink.translated(rect.topLeft())) || !cell.contains(rect);
    if (clipToRect || clipToCell) {
        painter.save();
        if (clipToCell) {
            painter.setClipRect(cell, Qt::IntersectClip);
        }
        if (clipToRect) {
            painter.setClipRect(QRectF(rect), Qt::IntersectClip);
        }
    }
    line.draw(&painter, QPointF(rect.x(), rect.y()));
    if (clipToRect || clipToCell) {
        painter.restore();
    }
}

}  // namespace qgrid
