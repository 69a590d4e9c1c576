#pragma once
// The values of a grid theme in themes.ini: its 23 keys read by position (never by key name),
// the record a data grid takes from them, the conversions of their texts, and the theme named
// in a watch caption. Qt Core only.

#include <QString>

#include <cstdint>
#include <functional>

namespace workspace {

inline const QString kDefaultTheme = QStringLiteral("Pelk CLASSIC");

// The 23 keys of a theme in their fixed order, and what Reset Default writes.
extern const char* const kThemeKeys[23];
extern const char* const kResetValues[23];

// "themes.ini <key>" of a position (1 to 23): how a journal line names its value.
QString ThemeKeyLabel(int position);

// Sections of themes.ini that are not themes (compared exactly).
bool IsThemeSection(const QString& section);

struct GridThemeRec {
    int32_t BackColour = 0;
    int32_t GridLineColour = 0;
    int32_t FontColour = 0;
    int32_t HighlightColour = 0;
    int32_t HighlightTextColour = 0;
    QString FontName;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    int16_t FontSize = 0;
    int32_t FirstColumnColour = 0;
    int32_t FirstColumnTextColour = 0;
    QString FirstColumnFontName;
    int16_t FirstColumnFontSize = 0;
    bool FirstColumnFontBold = false;
    bool FirstColumnFontItalic = false;
    bool FirstColumnFontUnderline = false;
    int32_t HeaderFontColour = 0;
    int32_t HeaderBackColour = 0;
    QString HeaderFontName;
    bool HeaderFontBold = false;
    bool HeaderFontItalic = false;
    bool HeaderFontUnderline = false;
    int16_t HeaderFontSize = 0;
};

// The value conversions of a theme: the leading number rounded (overflow outside 32 or 16
// bits), and a flag word ("True"/"False" in any case, or a number; anything else error 13).
int32_t ThemeColour(const QString& text);
int16_t ThemeSize(const QString& text);
bool ThemeFlag(const QString& text);

// The same conversions of a value read from a user's file: a number outside its range is
// passed over with a journal line naming `where` and the value, and `fallback` is used.
int32_t ThemeColourOr(const QString& text, int32_t fallback, const QString& where);
int16_t ThemeSizeOr(const QString& text, int16_t fallback, const QString& where);
// False, after the journal line, when the text's number is outside 32 (16) bits.
bool ThemeColourFits(const QString& text, const QString& where);
bool ThemeSizeFits(const QString& text, const QString& where);

// The record from a theme's values by position (1 to 23), as the themes file lists them; a
// colour or size out of range takes Reset Default's value of its position, any other failing
// conversion or a position the theme lacks raises with the steps before it applied.
void FillGridTheme(GridThemeRec& record, const std::function<QString(int)>& at);

// The theme of a market watch caption (the fifth ":" field); the default theme without one.
QString GetThemeFromCaption(const QString& caption);

}  // namespace workspace
