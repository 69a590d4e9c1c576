/*
 * Measures, once per font, the glyph, advance and pair kerning of the kept characters through real
 * text layouts, then draws numbers from those tables without laying them out. NumberGlyphsMaker
 * fills the tables and marks them usable only if longer samples laid out in full agree with them.
 * For() caches the outcome, failures included. A caller asks covers() first, since advance() and
 * draw() look characters up unchecked; both add up step(), so measured and drawn widths agree.
 */
#include "widgets/NumberGlyphs.h"

#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <QVarLengthArray>

#include <memory>
#include <optional>
#include <vector>

namespace widgets {

namespace {

// A text laid out in one line as the painter and the labels lay it out.
struct Laid {
    QList<QGlyphRun> runs;
    qreal advance = 0, ascent = 0, descent = 0;
};

// Gives nothing when the text does not end up in exactly one line. The second createLine() has to
// come before endLayout(), as lines can be made only while the layout is open.
std::optional<Laid> LayOut(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        return std::nullopt;
    }
    // A width far beyond a number's text, so the line never breaks for lack of room.
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    const bool more = layout.createLine().isValid();
    layout.endLayout();
    if (more) {
        return std::nullopt;
    }
    return Laid{layout.glyphRuns(), line.horizontalAdvance(), line.ascent(), line.descent()};
}

}  // namespace

// Works in three passes: single characters, every pair, then long samples. Each early return
// leaves usable_ false but font_ set, so the cache still recognises a font that failed.
struct NumberGlyphsMaker {
    // The font's glyphs when every sample lays out as its characters side by side.
    static NumberGlyphs Make(const QFont& font) {
        NumberGlyphs g;
        g.font_ = font;
        // draw() hands over glyphs and positions only, so these lines would be missing from the
        // drawn number.
        if (font.underline() || font.overline() || font.strikeOut()) {
            return g;
        }
        for (std::size_t i = 0; i < NumberGlyphs::kChars.size(); ++i) {
            const std::optional<Laid> one = LayOut(QString(QChar(NumberGlyphs::kChars[i])), font);
            if (!one || one->runs.size() != 1 || one->runs[0].glyphIndexes().size() != 1) {
                return g;
            }
            // The first character sets the raw font and line metrics that the others must share; a
            // character taken from a fallback font differs here and rules the font out.
            if (i == 0) {
                g.raw_ = one->runs[0].rawFont();
                g.ascent_ = one->ascent;
                g.descent_ = one->descent;
            } else if (one->runs[0].rawFont() != g.raw_ || one->ascent != g.ascent_ ||
                       one->descent != g.descent_) {
                return g;
            }
            g.glyphs_[i] = one->runs[0].glyphIndexes()[0];
            g.advances_[i] = one->advance;
        }
        for (std::size_t i = 0; i < NumberGlyphs::kChars.size(); ++i) {
            for (std::size_t j = 0; j < NumberGlyphs::kChars.size(); ++j) {
                const QString pair =
                    QString(QChar(NumberGlyphs::kChars[i])) + QChar(NumberGlyphs::kChars[j]);
                const std::optional<Laid> two = LayOut(pair, font);
                if (!two || two->runs.size() != 1 || two->runs[0].positions().size() != 2) {
                    return g;
                }
                // If "1" advances 7 and the second glyph of "1." sits at 6.5, the kerning kept is
                // -0.5, and step() gives 6.5 again.
                g.kerning_[i][j] = two->runs[0].positions()[1].x() - g.advances_[i];
            }
        }
        // Longer texts, every pair both ways round, add up so: nothing but pairs is kerned.
        for (const QChar first : NumberGlyphs::kChars) {
            // For "0" this builds "00010203" and so on, 28 characters, which has "0" both before
            // and after each kept character.
            QString sample;
            for (const QChar c : NumberGlyphs::kChars) {
                sample += first;
                sample += c;
            }
            if (!Matches(g, sample)) {
                return g;
            }
        }
        g.usable_ = true;
        return g;
    }

    // Comparisons are exact on purpose: a font whose positions differ at all from the summed steps
    // goes back to normal layout.
    static bool Matches(const NumberGlyphs& g, const QString& sample) {
        const std::optional<Laid> laid = LayOut(sample, g.font_);
        if (!laid || laid->runs.size() != 1 || laid->runs[0].rawFont() != g.raw_ ||
            laid->ascent != g.ascent_ || laid->descent != g.descent_ ||
            laid->advance != g.advance(sample)) {
            return false;
        }
        const QList<quint32> glyphs = laid->runs[0].glyphIndexes();
        const QList<QPointF> at = laid->runs[0].positions();
        if (glyphs.size() != sample.size() || at.size() != sample.size()) {
            return false;
        }
        qreal x = 0;
        for (qsizetype i = 0; i < sample.size(); ++i) {
            const std::size_t c = NumberGlyphs::IndexOf(sample[i]);
            // Glyph positions lie on the baseline, which is the ascent below the line's top;
            // draw() places them the same way.
            if (glyphs[i] != g.glyphs_[c] || at[i] != QPointF(x, g.ascent_)) {
                return false;
            }
            x += g.step(sample, i);
        }
        return true;
    }
};

const NumberGlyphs* NumberGlyphs::For(const QFont& font) {
    // A window shows a handful of fonts; each is tried once.
    static std::vector<std::unique_ptr<NumberGlyphs>> fonts;
    for (const auto& g : fonts) {
        if (g->font_ == font) {
            return g->usable_ ? g.get() : nullptr;
        }
    }
    // Drops the entry added first, however recently it was used. A returned pointer dies with its
    // entry, so fetch it again for each use rather than store it.
    if (fonts.size() >= 16) {
        fonts.erase(fonts.begin());
    }
    fonts.push_back(std::make_unique<NumberGlyphs>(NumberGlyphsMaker::Make(font)));
    return fonts.back()->usable_ ? fonts.back().get() : nullptr;
}

bool NumberGlyphs::covers(QStringView text) {
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        if (IndexOf(c) == std::u16string_view::npos) {
            return false;
        }
    }
    return true;
}

// The last character has no next one and takes its plain advance.
qreal NumberGlyphs::step(QStringView text, qsizetype i) const {
    const std::size_t c = IndexOf(text[i]);
    return advances_[c] + (i + 1 < text.size() ? kerning_[c][IndexOf(text[i + 1])] : 0);
}

qreal NumberGlyphs::advance(QStringView text) const {
    qreal sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        sum += step(text, i);
    }
    return sum;
}

void NumberGlyphs::draw(QPainter& painter, const QPointF& topLeft, QStringView text) const {
    QVarLengthArray<quint32, 32> glyphs;
    QVarLengthArray<QPointF, 32> at;
    qreal x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        glyphs.append(glyphs_[IndexOf(text[i])]);
        at.append(QPointF(x, ascent_));
        x += step(text, i);
    }
    QGlyphRun run;
    run.setRawFont(raw_);
    // setRawData() does not copy, so both arrays must outlive the drawing call.
    run.setRawData(glyphs.constData(), at.constData(), static_cast<int>(glyphs.size()));
    painter.drawGlyphRun(topLeft, run);
}

}  // namespace widgets
