/*
 * Turns the texts of a themes.ini section into the typed fields of a grid record, and picks a
 * theme name out of a caption. Colours and sizes go through vb::Val and half-to-even rounding; one
 * set of conversions then raises on overflow, while the other logs the value and lets the caller's
 * fallback stand. FillGridTheme ties these together: it asks its callback for texts by position
 * and backs colours and sizes with the reset table.
 */
#include "core/themes/ThemeValues.h"

#include <cmath>
#include <limits>
#include <optional>

#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"
#include "core/vb/modStrings.h"
#include "pelk/platform/log.h"

namespace workspace {

const char* const kThemeKeys[23] = {"GHBC", "GBC", "GLC", "GHLC", "GHTC", "GFCC", "GFCTC", "UTC",
                                    "DTC",  "HFN", "HFB", "HFI",  "HFU",  "HFS",  "HFC",   "GFN",
                                    "GFB",  "GFI", "GFU", "GFS",  "GFC",  "UTFC", "DTFC"};
// Runs parallel to kThemeKeys: position p is index p - 1 in both, so the two must be reordered
// together. FillGridTheme converts its reset colours and sizes with the raising functions before
// it looks at the file's value, so a text here that does not fit its field would fail every fill.
const char* const kResetValues[23] = {
    "12632256", "-2147483642", "6908265", "8388608", "16777215", "12632256", "0",       "16711680",
    "255",      "Arial",       "TRUE",    "FALSE",   "FALSE",    "8",        "0",       "Arial",
    "TRUE",     "FALSE",       "FALSE",   "8",       "16777215", "16777215", "16777215"};

QString ThemeKeyLabel(int position) {
    return QStringLiteral("themes.ini ") + QString::fromLatin1(kThemeKeys[position - 1]);
}

// The match is case-sensitive, so a section spelled "color" counts as a theme.
bool IsThemeSection(const QString& section) {
    for (const char* other : {"Color", "GINDEXWATCH", "TradeTicker", "CustomiseTicker"}) {
        if (section == QLatin1String(other)) {
            return false;
        }
    }
    return true;
}

namespace {

// 8.5 gives 8 and 9.5 gives 10, where std::round would give 9 and 10.
double RoundHalfEven(double value) {
    return std::nearbyint(value);  // the default rounding mode rounds halves to even
}

}  // namespace

int32_t ThemeColour(const QString& text) {
    const double n = RoundHalfEven(vb::Val(text));
    // The range is tested on the double because casting a value that int32_t cannot hold is
    // undefined behaviour.
    if (n < -2147483648.0 || n > 2147483647.0) {
        err::Raise(err::kOverflow);
    }
    return static_cast<int32_t>(n);
}

int16_t ThemeSize(const QString& text) {
    const double n = RoundHalfEven(vb::Val(text));
    // The test follows the rounding: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768 and
    // raises.
    if (n < -32768.0 || n > 32767.0) {
        err::Raise(err::kOverflow);
    }
    return static_cast<int16_t>(n);
}

namespace {

// The non-raising twin of the two conversions above; no value means the number did not fit T and
// has been logged, with the text cut to 64 characters.
template <typename T>
std::optional<T> Fitting(const QString& text, const QString& where) {
    const double n = RoundHalfEven(vb::Val(text));
    if (n < static_cast<double>(std::numeric_limits<T>::min()) ||
        n > static_cast<double>(std::numeric_limits<T>::max())) {
        platform::LogLine(
            platform::LogLevel::Warn,
            (where + QStringLiteral(": value out of range, default used: ") + text.left(64))
                .toStdString());
        return std::nullopt;
    }
    return static_cast<T>(n);
}

}  // namespace

int32_t ThemeColourOr(const QString& text, int32_t fallback, const QString& where) {
    return Fitting<int32_t>(text, where).value_or(fallback);
}

int16_t ThemeSizeOr(const QString& text, int16_t fallback, const QString& where) {
    return Fitting<int16_t>(text, where).value_or(fallback);
}

// The converted number is dropped. Calling this and then ThemeColourOr on the same bad text logs
// it twice.
bool ThemeColourFits(const QString& text, const QString& where) {
    return Fitting<int32_t>(text, where).has_value();
}

bool ThemeSizeFits(const QString& text, const QString& where) {
    return Fitting<int16_t>(text, where).has_value();
}

// The words are tried first because CDbl takes only numbers; "-1" is true and "0" is false.
bool ThemeFlag(const QString& text) {
    const QString word = text.trimmed();
    if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    return vb::CDbl(word) != 0.0;  // error 13 when it is no number either
}

// Positions 8, 9, 22 and 23 have no field in the record and are not asked for. Positions 16 to 20
// are asked for twice, so the callback must give the same text each time.
void FillGridTheme(GridThemeRec& r, const std::function<QString(int)>& at) {
    const auto reset = [](int p) { return QString::fromLatin1(kResetValues[p - 1]); };
    const auto colour = [&](int p, int32_t& field) {
        field = ThemeColourOr(at(p), ThemeColour(reset(p)), ThemeKeyLabel(p));
    };
    const auto size = [&](int p, int16_t& field) {
        field = ThemeSizeOr(at(p), ThemeSize(reset(p)), ThemeKeyLabel(p));
    };
    // Flags and font names have no reset value to fall back on, so an error from ThemeFlag or the
    // callback ends the fill.
    const auto flag = [&](int p, bool& field) { field = ThemeFlag(at(p)); };
    const auto text = [&](int p, QString& field) { field = at(p); };
    const std::function<void()> steps[] = {
        [&] { colour(1, r.HeaderBackColour); },
        [&] { colour(2, r.BackColour); },
        [&] { colour(3, r.GridLineColour); },
        [&] { colour(4, r.HighlightColour); },
        [&] { colour(5, r.HighlightTextColour); },
        [&] { colour(6, r.FirstColumnColour); },
        [&] { colour(7, r.FirstColumnTextColour); },
        [&] { text(10, r.HeaderFontName); },
        [&] { flag(11, r.HeaderFontBold); },
        [&] { flag(12, r.HeaderFontItalic); },
        [&] { flag(13, r.HeaderFontUnderline); },
        [&] { size(14, r.HeaderFontSize); },
        [&] { colour(15, r.HeaderFontColour); },
        [&] {
            // The first column has its own colours (6 and 7) but shares the grid's font settings,
            // so positions 16 to 20 each set two fields.
            text(16, r.FontName);
            text(16, r.FirstColumnFontName);
        },
        [&] {
            flag(17, r.FontBold);
            flag(17, r.FirstColumnFontBold);
        },
        [&] {
            flag(18, r.FontItalic);
            flag(18, r.FirstColumnFontItalic);
        },
        [&] {
            flag(19, r.FontUnderline);
            flag(19, r.FirstColumnFontUnderline);
        },
        [&] {
            size(20, r.FontSize);
            size(20, r.FirstColumnFontSize);
        },
        [&] { colour(21, r.FontColour); },
    };
    for (const auto& step : steps) {
        step();
    }
}

QString GetThemeFromCaption(const QString& caption) {
    QString text = caption;
    // Each dash counts as two separators: "a-b" becomes "a::b".
    text.replace(QLatin1Char('-'), QStringLiteral("::"));
    // Brackets become blanks, which the final trim takes off the ends: "[Blue]" ends as "Blue".
    text.replace(QLatin1Char('['), QLatin1Char(' '));
    text.replace(QLatin1Char(']'), QLatin1Char(' '));
    const QStringList fields =
        modStrings::SplitString(text, QStringLiteral(":"), QStringLiteral("\\"), true);
    if (fields.size() < 5) {
        return kDefaultTheme;
    }
    QString theme = fields[4];
    // The terminator goes before the trim, so that blanks next to it are trimmed too. A blank
    // fifth field gives an empty name, not the default theme.
    theme.remove(modStrings::kTerminator);
    return theme.trimmed();
}

}  // namespace workspace
