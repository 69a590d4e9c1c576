#pragma once
// One-line numbers (digits and the marks of a number) drawn from glyphs kept per font: prices
// and quantities change many times a second, and laying out each new text costs more than
// drawing it. A number is laid out as its characters' glyphs side by side, each pair kerned as
// the font kerns it; a font that lays numbers out otherwise (ligatures, kerning that depends on
// more than a pair, a fallback font) has no glyphs here and its texts are laid out as before.

#include <QFont>
#include <QPointF>
#include <QRawFont>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class QPainter;

namespace widgets {

class NumberGlyphs {
public:
    static constexpr std::u16string_view kChars = u"0123456789.,-:";

    // The glyphs of a font as a paint device resolves it; null when its numbers must be laid
    // out.
    static const NumberGlyphs* For(const QFont& font);

    // Whether the text is not empty and made only of the kept characters.
    static bool covers(QStringView text);
    // The text's advance, as its laid-out line gives it; the text is covered.
    qreal advance(QStringView text) const;
    // The height of its line, as its layout gives it.
    qreal height() const { return ascent_ + descent_; }
    // Draws the covered text in the painter's pen as its layout draws at `topLeft`, the top
    // left of its line.
    void draw(QPainter& painter, const QPointF& topLeft, QStringView text) const;

private:
    // A kept character's place in kChars, npos for another.
    static std::size_t IndexOf(QChar c) {
        static constexpr auto kPlaces = [] {
            std::array<uint8_t, 128> places{};
            places.fill(0xff);
            for (std::size_t i = 0; i < kChars.size(); ++i) {
                places[kChars[i]] = static_cast<uint8_t>(i);
            }
            return places;
        }();
        const char16_t u = c.unicode();
        return u < kPlaces.size() && kPlaces[u] != 0xff ? kPlaces[u] : std::u16string_view::npos;
    }
    // The advance of the covered text's character at `i`, kerned with the next.
    qreal step(QStringView text, qsizetype i) const;
    QFont font_;
    QRawFont raw_;
    std::array<uint32_t, kChars.size()> glyphs_{};
    std::array<qreal, kChars.size()> advances_{};
    // What the font adds to the first character's advance before the second.
    std::array<std::array<qreal, kChars.size()>, kChars.size()> kerning_{};
    qreal ascent_ = 0, descent_ = 0;
    bool usable_ = false;
    friend struct NumberGlyphsMaker;
};

}  // namespace widgets
