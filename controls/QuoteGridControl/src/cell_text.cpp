#include "cell_text.h"

#include <QHash>
#include <QPainter>
#include <QTextLayout>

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

CellTexts::CellTexts() = default;
CellTexts::~CellTexts() = default;

size_t CellTexts::Hash::operator()(const QString& text) const {
    return qHash(text);
}

void CellTexts::draw(QPainter& painter, const QRect& rect, const QString& text) {
    const QFont& font = painter.font();
    const Qt::LayoutDirection direction = painter.layoutDirection();
    if (!PlainPrintable(text) || font.underline() || font.strikeOut() || font.overline() ||
        direction == Qt::RightToLeft) {
        painter.drawText(rect, kTextFlags, text);
        return;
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
        it = layouts_.emplace(text, std::move(layout)).first;
    }
    const QTextLine line = it->second->lineAt(0);
    // A text larger than its rectangle is clipped to it, as drawText clips.
    const bool clip =
        rect.width() < line.naturalTextWidth() || rect.height() < line.ascent() + line.descent();
    if (clip) {
        painter.save();
        painter.setClipRect(QRectF(rect), Qt::IntersectClip);
    }
    line.draw(&painter, QPointF(rect.x(), rect.y()));
    if (clip) {
        painter.restore();
    }
}

}  // namespace qgrid
