#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "widgets/style/Colours.h"
#include "widgets/style/Glyphs.h"

namespace {

TEST(Colours, NumbersAreBgrAndSystemColoursComeFromThePalette) {
    EXPECT_EQ(style::RGB(255, 0, 0), 255);
    EXPECT_EQ(style::RGB(0, 0, 255), 16711680);
    EXPECT_EQ(style::BgrColor(12411686), QColor(0x26, 0x63, 0xBD));
    EXPECT_EQ(style::BgrColor(33023), QColor(255, 128, 0));
    EXPECT_EQ(style::ToBgr(style::BgrColor(12582912)), 12582912);
    EXPECT_EQ(style::BgrColor(0x80000005), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(style::BgrColor(0x8000000F), QApplication::palette().color(QPalette::Button));
}

TEST(Colours, ATextColourLostOnItsBackgroundTurnsReadableAndKeepsItsHue) {
    const QColor blue(0, 0, 255);
    const QColor navy(0, 0, 128);
    EXPECT_EQ(style::ReadableOn(blue, QColor(192, 192, 192)), blue);  // the classic look stays
    EXPECT_EQ(style::ReadableOn(blue, Qt::white), blue);
    const QColor onNavy = style::ReadableOn(blue, navy);
    EXPECT_GT(onNavy.lightness(), 150);
    EXPECT_EQ(onNavy.hslHue(), blue.hslHue());
    const QColor onCream = style::ReadableOn(QColor(255, 255, 160), QColor(255, 255, 224));
    EXPECT_LT(onCream.lightness(), 128);
}

TEST(Glyphs, SymbolFontCodesStayTextAndMapToDrawings) {
    struct Case {
        const char* font;
        char16_t code;
        style::Glyph glyph;
    };
    for (const Case c : {Case{"Wingdings", u'q', style::Glyph::EmptyBox},
                         {"wingdings", 0xFE, style::Glyph::TickedBox},
                         {"Wingdings", 0xE9, style::Glyph::ArrowUp},
                         {"Wingdings", 0xEA, style::Glyph::ArrowDown},
                         {"Wingdings", 0xDE, style::Glyph::FilterOn},
                         {"Webdings", u'5', style::Glyph::TriangleUp},
                         {"Webdings", u'6', style::Glyph::TriangleDown},
                         {"Arial", u'q', style::Glyph::None},
                         {"Wingdings", u'z', style::Glyph::None}}) {
        EXPECT_EQ(style::GlyphFor(QString::fromLatin1(c.font), QString(QChar(c.code))), c.glyph)
            << c.font << " " << static_cast<int>(c.code);
    }
    EXPECT_EQ(style::GlyphFor("Wingdings", u"qq"), style::Glyph::None);
    style::GlyphButton split("Webdings", "6");
    EXPECT_EQ(split.text(), QStringLiteral("6"));
    EXPECT_FALSE(split.grab().isNull());
}

TEST(Glyphs, FontFamiliesMapToInstalledOnes) {
    EXPECT_EQ(style::MapFontFamily("Courier New").contains("Mono"), true);
    // The design's narrow sans families share one of their widths; Verdana stays wide.
    for (const char* narrow : {"MS Sans Serif", "Arial", "Tahoma"}) {
        EXPECT_EQ(style::MapFontFamily(narrow), QStringLiteral("Liberation Sans")) << narrow;
    }
    EXPECT_EQ(style::MapFontFamily("Verdana"), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(style::MapFontFamily("Some Font"), QStringLiteral("Some Font"));
    EXPECT_TRUE(style::MapFont("Verdana", 9, true).bold());
}

}  // namespace
