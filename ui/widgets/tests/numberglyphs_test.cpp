// Numbers drawn from kept glyphs look exactly as their laid-out text: in the fonts the windows
// use, for texts of every kept character; a font whose lines carry more than glyphs has none.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include "testsupport/Pictures.h"
#include "widgets/NumberGlyphs.h"

namespace {

// Both pictures of a comparison start from this same white ground. It is 160 pixels wide, so the
// part of a text that ran past its right edge would not be compared.
QImage Blank() {
    QImage image(160, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Takes QTextLayout as the reference: for each font, text and position the kept glyphs must give
// the same advance, the same height and the same picture as a laid-out line.
TEST(NumberGlyphsTest, DrawsAsTheLaidOutText) {
    QFont bold(QStringLiteral("Arial"), 8);
    bold.setBold(true);
    QFont large(QStringLiteral("Arial"));
    large.setPixelSize(17);
    // As the windows scale 8 points to a smaller screen.
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(6.25);
    // The fonts set their size in three ways, by whole points, by pixels and by a fraction of a
    // point, so the glyphs must follow the size the font really resolves to.
    const QFont fonts[] = {QFont(QStringLiteral("Arial"), 8), bold, large, small};
    const QString texts[] = {QStringLiteral("0"),        QStringLiteral("1,23,45,678.90"),
                             QStringLiteral("-0.15"),    QStringLiteral("09:30:15"),
                             QStringLiteral("99995000"), QStringLiteral("11.11-,:")};
    int drawn = 0;
    for (const QFont& font : fonts) {
        const widgets::NumberGlyphs* glyphs = widgets::NumberGlyphs::For(font);
        ASSERT_NE(glyphs, nullptr) << font.toString().toStdString();
        for (const QString& text : texts) {
            ASSERT_TRUE(glyphs->covers(text)) << text.toStdString();
            QTextLayout layout(text, font);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            // Wide enough that no text here wraps; the single line then holds the whole text and
            // its advance can be compared.
            line.setLineWidth(1000);
            layout.endLayout();
            EXPECT_EQ(glyphs->advance(text), line.horizontalAdvance()) << text.toStdString();
            EXPECT_EQ(glyphs->height(), line.ascent() + line.descent());
            // At a fraction of a pixel too, as a right-aligned value lands.
            for (const QPointF at : {QPointF(3, 2), QPointF(40.375, 3.5)}) {
                QImage laid = Blank();
                QImage kept = Blank();
                {
                    // Each painter lives in its own block so that it has finished with its image
                    // before the two are compared.
                    QPainter p(&laid);
                    p.setPen(QColor(0, 0, 192));
                    layout.draw(&p, at);
                }
                {
                    QPainter p(&kept);
                    p.setPen(QColor(0, 0, 192));
                    glyphs->draw(p, at, text);
                }
                EXPECT_EQ(uitest::PictureDifference(kept, laid), QString())
                    << text.toStdString() << " at " << at.x();
                ++drawn;
            }
        }
    }
    // 4 fonts * 6 texts * 2 positions = 48, which proves that no combination was passed over.
    EXPECT_EQ(drawn, 48);
}

TEST(NumberGlyphsTest, OnlyPlainNumbersInUndecoratedFonts) {
    const widgets::NumberGlyphs* glyphs =
        widgets::NumberGlyphs::For(QFont(QStringLiteral("Arial"), 8));
    ASSERT_NE(glyphs, nullptr);
    // An empty text, a space, a letter or an exponent is enough to refuse the whole text, so a
    // caller has to ask covers before drawing.
    for (const char* text : {"", " 1", "ATO", "1e5", "1 000"}) {
        EXPECT_FALSE(glyphs->covers(QString::fromLatin1(text))) << text;
    }
    QFont underlined(QStringLiteral("Arial"), 8);
    underlined.setUnderline(true);
    EXPECT_EQ(widgets::NumberGlyphs::For(underlined), nullptr);
}

}  // namespace
