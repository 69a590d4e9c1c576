/*
 * Draws a cell's border lines as fills and its text from glyph runs kept in runs_. Both draw and
 * measure ask kept for the run, which turns away texts only drawText can show, then tries the map,
 * then composed, then laidOut. The map is keyed by text alone, so font_, direction_, numbers_ and
 * runs_ must belong together: when the painter's font or direction differs, kept replaces them and
 * relearns the numbers before it looks a text up.
 */
#include "cell_text.h"

#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

#include <cmath>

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
    // An empty text has no glyphs to keep, so it counts as not plain and goes to drawText.
    return !text.isEmpty();
}

// Positions are whole 64ths of a pixel in a layout.
int In64ths(qreal value) {
    // Whole numbers let advances and kernings be summed without rounding drift: 6.5 pixels become
    // 416, and 416 / 64.0 gives 6.5 back.
    return static_cast<int>(std::lround(value * 64));
}

}  // namespace

void DrawGridLines(QPainter& painter, const QRect& cell, const QColor& colour) {
    // These are one past the last pixel: a cell at left 10, 50 wide, gives 60, and its line fills
    // column 59.
    const int right = cell.left() + cell.width();
    const int bottom = cell.top() + cell.height();
    // A zero-sized cell takes the pen as well, since a line still marks pixels where a rectangle
    // without width or height fills none.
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

// Reads font_ and direction_, not a painter, so kept must set both before calling it.
std::optional<CellTexts::Kept> CellTexts::laidOut(const QString& text) const {
    // Laid out as drawText lays out one line: left aligned, at the top, unbounded.
    QTextLayout layout(text, font_);
    QTextOption option;
    option.setTextDirection(direction_);
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Wide enough that the text stays on the single line created here.
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.lineAt(0).glyphRuns();
    if (runs.size() != 1) {
        return std::nullopt;  // glyphs of more than one font: drawText draws it
    }
    Kept k;
    k.run = runs.front();
    // A pixel more on every side for the smoothing of the glyphs' edges.
    k.ink = k.run.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    k.size = QSize(qCeil(line.naturalTextWidth()), qCeil(line.height()));
    k.width = line.naturalTextWidth();
    k.height = line.ascent() + line.descent();
    return k;
}

// Works in three stages: each character alone, each pair, then a comparison of composed texts with
// real layouts. A return before the end leaves composable false, and numbers are then laid out
// like other texts. With 14 characters a full pass makes 14 + 196 + 203 = 413 layouts, paid again
// at each change of font or direction.
void CellTexts::learnNumbers() {
    numbers_ = Numbers{};
    const auto single = [this](QChar c) { return laidOut(QString(c)); };
    std::optional<Kept> first;
    for (size_t i = 0; i < kNumberChars.size(); ++i) {
        const std::optional<Kept> k = single(QChar(kNumberChars[i]));
        if (!k || k->run.glyphIndexes().size() != 1 || k->run.positions().front().x() != 0) {
            return;
        }
        // The first character sets the raw font, baseline and heights that the others must match,
        // because composed writes one of each for the whole run.
        if (!first) {
            first = k;
            numbers_.font = k->run.rawFont();
            numbers_.baseline = k->run.positions().front().y();
            numbers_.height = k->height;
            numbers_.line = QSize(0, k->size.height());
            numbers_.inkTop = k->ink.top();
            numbers_.inkBottom = k->ink.bottom();
        } else if (!(k->run.rawFont() == numbers_.font) ||
                   k->run.positions().front().y() != numbers_.baseline ||
                   k->height != numbers_.height || k->size.height() != numbers_.line.height()) {
            return;
        }
        numbers_.glyph[i] = k->run.glyphIndexes().front();
        numbers_.advance[i] =
            In64ths(numbers_.font.advancesForGlyphIndexes(k->run.glyphIndexes()).front().x());
        numbers_.overhang[i] = In64ths(k->width) - numbers_.advance[i];
    }
    // Each pair: the same glyphs, the second placed after the first's advance and a kerning.
    for (size_t a = 0; a < kNumberChars.size(); ++a) {
        for (size_t b = 0; b < kNumberChars.size(); ++b) {
            const std::optional<Kept> k =
                laidOut(QString(QChar(kNumberChars[a])) + QChar(kNumberChars[b]));
            // A pair that yields other glyphs than its characters alone is being substituted by
            // the font. Equality also proves that there is a second position to read below.
            if (!k ||
                k->run.glyphIndexes() != QList<quint32>{numbers_.glyph[a], numbers_.glyph[b]}) {
                return;
            }
            // With a first advance of 448 and the second glyph at 6.5 pixels (416), the kerning is
            // -32.
            numbers_.kerning[a][b] = In64ths(k->run.positions()[1].x()) - numbers_.advance[a];
        }
    }
    // Set before the comparison because composed refuses to work without it; the first mismatch
    // takes it back.
    numbers_.composable = true;
    // Every pair and longer numbers, as their layouts place them.
    QStringList samples;
    for (const char16_t a : kNumberChars) {
        for (const char16_t b : kNumberChars) {
            samples << QString(QChar(a)) + QChar(b);
        }
    }
    samples << QStringLiteral("-1,23,45,678.90") << QStringLiteral("12:59:59")
            << QStringLiteral("0.0500") << QStringLiteral("99999999.99-")
            << QStringLiteral("11111111.11") << QStringLiteral("-1-1.1,1:1")
            << QStringLiteral("7,47.4-74:7");
    for (const QString& sample : samples) {
        const std::optional<Kept> laid = laidOut(sample);
        const std::optional<Kept> put = composed(sample);
        if (!laid || !put || laid->run.glyphIndexes() != put->run.glyphIndexes() ||
            laid->run.positions() != put->run.positions() || laid->ink != put->ink ||
            laid->size != put->size || laid->width != put->width || laid->height != put->height) {
            numbers_.composable = false;
            return;
        }
    }
}

// For "1.5" with advances 448, 224 and 448 and a kerning of -32 between "1" and ".", the glyphs
// stand at 0, 6.5 and 10 and x ends at 1088, which is 17 pixels.
std::optional<CellTexts::Kept> CellTexts::composed(const QString& text) const {
    if (!numbers_.composable) {
        return std::nullopt;
    }
    // Without a last character, the overhang lookup after the loop would index past its array.
    if (text.isEmpty()) {
        return std::nullopt;
    }
    QList<quint32> glyphs(text.size());
    QList<QPointF> positions(text.size());
    int x = 0;
    // One past the last index means no character came before, so the first glyph gets no kerning.
    size_t before = kNumberChars.size();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const size_t c = kNumberChars.find(text[i].unicode());
        // One foreign character, as in "12 USD", gives up the whole text, and kept lays it out
        // instead.
        if (c == std::u16string_view::npos) {
            return std::nullopt;
        }
        if (before < kNumberChars.size()) {
            x += numbers_.kerning[before][c];
        }
        glyphs[i] = numbers_.glyph[c];
        positions[i] = QPointF(x / 64.0, numbers_.baseline);
        x += numbers_.advance[c];
        before = c;
    }
    Kept k;
    k.run.setRawFont(numbers_.font);
    k.run.setGlyphIndexes(glyphs);
    k.run.setPositions(positions);
    // Only the last glyph's overhang counts; those further left are followed by another glyph's
    // advance.
    k.width = (x + numbers_.overhang[before]) / 64.0;
    k.height = numbers_.height;
    k.size = QSize(qCeil(k.width), numbers_.line.height());
    // The run's box, its advances wide as a laid-out line's run gives it, and the pixel around.
    k.ink = QRect(QPoint(-1, numbers_.inkTop), QPoint(qCeil(x / 64.0), numbers_.inkBottom));
    return k;
}

// The pointer leads into runs_ and holds only until a later call clears the map, so use it before
// asking for another text.
const CellTexts::Kept* CellTexts::kept(const QPainter& painter, const QString& text) {
    const QFont& font = painter.font();
    const Qt::LayoutDirection direction = painter.layoutDirection();
    if (!PlainPrintable(text) || font.underline() || font.strikeOut() || font.overline() ||
        direction == Qt::RightToLeft) {
        return nullptr;
    }
    // The order matters: learnNumbers lays out with the new font_ and direction_.
    if (!(font == font_) || direction != direction_) {
        font_ = font;
        direction_ = direction;
        runs_.clear();
        learnNumbers();
    }
    auto it = runs_.find(text);
    if (it == runs_.end()) {
        if (runs_.size() >= 4096) {
            runs_.clear();  // prices move on; the texts on the screen come back quickly
        }
        std::optional<Kept> k = composed(text);
        if (!k) {
            k = laidOut(text);
        }
        // A failed layout is not remembered, so such a text is laid out again at each call.
        if (!k) {
            return nullptr;
        }
        it = runs_.emplace(text, std::move(*k)).first;
    }
    return &it->second;
}

// Shares the map with draw, so a text measured first is already there when it is drawn.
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
    // A text larger than its rectangle is clipped to it, as drawText clips.
    const bool clipToRect = rect.width() < k->width || rect.height() < k->height;
    // The ink is kept relative to the line's origin and must be moved to the rectangle's corner
    // before it is compared with the cell.
    const bool clipToCell =
        !cell.contains(k->ink.translated(rect.topLeft())) || !cell.contains(rect);
    // Saving the painter's state is skipped when no clip is set; the restore below must test the
    // same condition to stay paired.
    if (clipToRect || clipToCell) {
        painter.save();
        if (clipToCell) {
            painter.setClipRect(cell, Qt::IntersectClip);
        }
        if (clipToRect) {
            painter.setClipRect(QRectF(rect), Qt::IntersectClip);
        }
    }
    // The origin is the rectangle's top left corner, not the baseline, as the glyph positions
    // already include the baseline's offset.
    painter.drawGlyphRun(QPointF(rect.x(), rect.y()), k->run);
    if (clipToRect || clipToCell) {
        painter.restore();
    }
}

}  // namespace qgrid
