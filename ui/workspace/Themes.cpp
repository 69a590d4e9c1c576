/*
 * Paints data grids and a market watch's quote grids from theme values read by position, and looks
 * up which theme a watch list or a saved depth window names. A data grid takes its values through
 * a GridThemeRec, filled first with the reset values and then from the theme's section. A quote
 * grid is set step by step by Apply, which reads each value as it comes to it. Both ways read
 * through the shared iniThemes() cursor, so its section must not change between building a
 * ThemeSection and its last read. RegisterThemes offers the painting to other areas through
 * GridThemes.
 */
#include "workspace/Themes.h"

#include <QFile>
#include <QFont>
#include <QPalette>
#include <QTextStream>

#include <functional>
#include <map>

#include "core/err/Guard.h"
#include "core/files/TextLines.h"
#include "core/session/SessionState.h"
#include "core/vb/ErrorHook.h"
#include "core/vb/VbNumber.h"
#include "core/vb/modStrings.h"
#include "pelk/controls/quote_grid.h"
#include "shell/modules/MainState.h"
#include "shell/modules/ThemeCalls.h"
#include "watch/frmMW.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/style/Colours.h"
#include "workspace/WorkSpaceLines.h"
#include "workspace/cInifile.h"

namespace workspace {

namespace {

// The keys of a theme section, in file order.
struct ThemeSection {
    // Selecting the section moves the shared cursor, and nothing puts the earlier section back.
    // The key names are copied here so that text() can turn a position into a key without listing
    // the section again.
    explicit ThemeSection(const QString& theme) {
        cInifile& ini = iniThemes();
        ini.Section = theme;
        ini.EnumerateCurrentSection(keys, count);
    }
    // Position from 1; a position the section lacks is error 9.
    QString text(int position) const {
        // Positions count from 1 and the list from 0: in a section of 20 keys, position 20 reads
        // keys[19] and position 21 raises. This is how a short section makes itself known to the
        // code that fills a record or paints a grid.
        if (position < 1 || position > count) {
            err::Raise(err::kSubscriptOutOfRange);
        }
        // Only the key is set here; the section is still the one the constructor selected.
        cInifile& ini = iniThemes();
        ini.Key = keys[position - 1];
        return ini.Value();
    }
    QStringList keys;
    int32_t count = 0;
};

}  // namespace

void GetDXDBGridValuesFromINI(GridThemeRec& r, const QString& theme) {
    const ThemeSection section(theme);
    // Without this return the first read would raise error 9 and be reported; a theme that is
    // absent from the file is meant to pass quietly.
    if (section.count == 0) {
        return;
    }
    err::CatchAndReport(QStringLiteral("mdlMainGenericCode.GetDXDBGridValuesFromINI"),
                        [&] { FillGridTheme(r, [&](int p) { return section.text(p); }); });
}

namespace {

// The first column's text colour and font; the grid has no per-column background, so the
// first-column colour of the theme is not drawn.
void FirstColumnTheme(grid::DataGrid& grid, const GridThemeRec& r, bool forceSizes) {
    // The column is a copy, so the changes reach the grid only with setColumn at the end. The
    // caller must have checked that column 0 exists.
    grid::GridColumn first = grid.column(0);
    first.textColour = style::BgrColor(r.FirstColumnTextColour);
    // Only the font's name falls back to the cell font; bold, italic and underline come from the
    // first column's own values even then.
    QFont font(r.FirstColumnFontName.isEmpty() ? r.FontName : r.FirstColumnFontName);
    font.setBold(r.FirstColumnFontBold);
    font.setItalic(r.FirstColumnFontItalic);
    font.setUnderline(r.FirstColumnFontUnderline);
    // Qt needs a point size above zero, so a missing or negative size becomes 8, the same size
    // that forceSizes gives.
    font.setPointSize(forceSizes || r.FirstColumnFontSize <= 0 ? 8 : r.FirstColumnFontSize);
    first.font = font;
    grid.setColumn(0, first);
}

}  // namespace

// The short form forces the sizes and leaves the first column like the others.
void SetDXDBGridColours(grid::DataGrid& grid, QString theme) {
    SetDXDBGridColours(grid, std::move(theme), true, false);
}

void SetDXDBGridColours(grid::DataGrid& grid, QString theme, bool forceSizes, bool firstColumn) {
    if (theme.isEmpty()) {
        theme = kDefaultTheme;
    }
    // A theme the file does not hold leaves the grid in the default theme's colours, not black.
    GridThemeRec r;
    // The record is filled twice. If the theme's section stops after 5 keys, the first 5 values
    // are the theme's and the rest stay at the reset values set here.
    FillGridTheme(r, [](int p) { return QString::fromLatin1(kResetValues[p - 1]); });
    GetDXDBGridValuesFromINI(r, theme);
    err::CatchAndReport(
        QStringLiteral("mdlMainGenericCode.SetDXDBGridColours::") + theme +
            QStringLiteral(", FName : ") + r.FontName,
        [&] {
            // The appearance is copied, changed and put back whole, so settings not named here
            // keep what the grid had.
            grid::GridAppearance a = grid.appearance();
            a.background = style::BgrColor(r.BackColour);
            a.gridLineColour = style::BgrColor(r.GridLineColour);
            a.selectedBackground = style::BgrColor(r.HighlightColour);
            a.selectedText = style::BgrColor(r.HighlightTextColour);
            a.headerBackground = style::BgrColor(r.HeaderBackColour);
            a.headerText = style::BgrColor(r.HeaderFontColour);
            QFont header(r.HeaderFontName);
            header.setBold(r.HeaderFontBold);
            header.setItalic(r.HeaderFontItalic);
            header.setUnderline(r.HeaderFontUnderline);
            header.setPointSize(forceSizes || r.HeaderFontSize <= 0 ? 8 : r.HeaderFontSize);
            a.headerFont = header;
            // The cell text colour travels in the widget's palette, not in the appearance, so it
            // is set on its own.
            QPalette palette = grid.palette();
            palette.setColor(QPalette::Text, style::BgrColor(r.FontColour));
            grid.setPalette(palette);
            QFont font(r.FontName);
            font.setBold(r.FontBold);
            font.setItalic(r.FontItalic);
            font.setUnderline(r.FontUnderline);
            // The cell font falls back to 12 points where the header and first column fall back to
            // 8: with forceSizes false, a FontSize of 10 is kept and a FontSize of 0 gives 12.
            font.setPointSize(forceSizes || r.FontSize <= 0 ? 12 : r.FontSize);
            grid.setFont(font);
            grid.setAppearance(a);
            // A grid without columns has no column 0 to read, so the step is left out.
            if (firstColumn && grid.columnCount() > 0) {
                FirstColumnTheme(grid, r, forceSizes);
            }
        });
}

// Besides the lookup, each call sets the shared WatchSymbolCount to zero, also when it comes from
// IsThemeUsed. A watch list without a THEME key, or with an empty one, gets the default theme, so
// the result is a usable name.
QString GetWatchListTheme(const QString& watchList) {
    mdlMainGenericCode::State().WatchSymbolCount = 0;
    QString theme;
    err::GuardSilent(QStringLiteral("Themes.GetWatchListTheme"), [&] {
        cInifile& ini = iniMW();
        ini.Section = watchList;
        QStringList keys;
        int32_t count = 0;
        ini.EnumerateCurrentSection(keys, count);
        for (const QString& key : keys) {
            if (key == QLatin1String("THEME")) {
                ini.Key = key;
                theme = ini.Value();
            }
        }
    });
    return theme.isEmpty() ? kDefaultTheme : theme;
}

// The result tells the cases apart: empty when the file does not exist or no line matches, the
// default theme when the file cannot be opened or reading it throws.
QString GetWorkSpaceTheme(const QString& workspace, const QString& instrumentKey) {
    try {
        QFile file(session::ConfigFilePath(QStringLiteral("TworkSpace") + workspace +
                                           QStringLiteral(".txt")));
        if (!file.exists()) {
            return {};
        }
        if (!file.open(QIODevice::ReadOnly)) {
            return kDefaultTheme;
        }
        // The workspace is compared as a number, so the spacing or leading zeros of a line's first
        // field do not matter: "2" and "02" are the same workspace.
        const double number = vb::Val(workspace);
        QString found;
        QTextStream in(&file);
        in.setEncoding(QStringConverter::Latin1);
        while (!in.atEnd()) {
            QString line = in.readLine();
            files::ChopLineEnd(line);
            QStringList f =
                modStrings::SplitString(line, QStringLiteral(","), QStringLiteral("\\"), true);
            // Terminators are taken out of every field first, since the comparison with the
            // instrument key below is exact.
            for (QString& field : f) {
                field.remove(modStrings::kTerminator);
            }
            if (f.isEmpty() || vb::Val(f[0]) != number) {
                continue;
            }
            // Fields as WorkSpaceLine writes them: 1 is the window kind, 5 the depth name and 6
            // its theme. Seven fields are needed before field 6 may be read.
            if (f.size() > 6 && workspace::IsDepthKind(f[1]) && f[5] == instrumentKey) {
                // The search goes on after a match, so when two lines fit, the later one decides.
                found = f[6];
            }
        }
        return found;
    } catch (...) {
        return kDefaultTheme;
    }
}

// Themes are compared without regard to case. A watch list that names no theme counts as using the
// default theme, because GetWatchListTheme answers with it.
bool IsThemeUsed(const QString& theme) {
    bool used = false;
    err::CatchAndReport(QStringLiteral("mdlMainGenericCode.IsThemeUsed"), [&] {
        // A cursor of its own lists the sections; the shared iniMW() lends only its path here and
        // is then moved by GetWatchListTheme for each section tried.
        cInifile ini;
        ini.Path = iniMW().Path;
        QStringList sections;
        int32_t count = 0;
        ini.EnumerateAllSections(sections, count);
        for (const QString& section : sections) {
            if (GetWatchListTheme(section).toUpper() == theme.toUpper()) {
                used = true;
                return;
            }
        }
    });
    return used;
}

namespace {

// Both quote grids are given the trend colours under these same column names, although their first
// columns are named differently.
constexpr const char* kTrendColumns[] = {"BuyPrice", "SellPrice", "BuyQty",    "SellQty",
                                         "LTP",      "%Change",   "NetChange*"};

// A bare cast without a range check; values from a theme are checked by ThemeColourOr or
// ThemeColourFits before they get here.
controls::OleColor Ole(int32_t colour) {
    return static_cast<controls::OleColor>(colour);
}

// A theme's values by position, from 1.
using ThemeText = std::function<QString(int)>;

// There is no bounds check as in ThemeSection::text, so p must be a real position, counted from 1.
QString Reset(int p) {
    return QString::fromLatin1(kResetValues[p - 1]);
}

// Sets one quote grid from the values text gives by position. The steps run in a fixed order and
// nothing is undone: when a read raises, the settings already made stay and the error goes to the
// caller.
void Apply(frmMW& mw, const ThemeText& text, bool fieldGrid) {
    controls::IQuoteGrid& grid = fieldGrid ? mw.grdMW1() : mw.grdMW();
    // Each position read once, so a value out of range is journalled once.
    std::map<int, controls::OleColor> colours;
    const auto colour = [&](int p) {
        // Positions 2, 6 and 7 are asked for several times, for the columns and again for
        // SetGridSettings; the map keeps the first answer.
        if (!colours.contains(p)) {
            colours[p] = Ole(ThemeColourOr(text(p), ThemeColour(Reset(p)), ThemeKeyLabel(p)));
        }
        return colours[p];
    };
    // A colour or size converted as the receiving label or grid method converts it; one out of
    // range takes Reset Default's value of its position.
    const auto converted = [&](int p) {
        // The text is read once and the same value is both checked and converted.
        const QString value = text(p);
        return Ole(ThemeColourFits(value, ThemeKeyLabel(p)) ? vb::CLng(QStringView(value))
                                                            : ThemeColour(Reset(p)));
    };
    const auto size = [&](int p) {
        const QString value = text(p);
        return ThemeSizeFits(value, ThemeKeyLabel(p)) ? vb::CDbl(value) : ThemeSize(Reset(p));
    };
    const char* const firstColumns[2] = {fieldGrid ? "Index" : "Symbol",
                                         fieldGrid ? "Field Name" : "D"};

    // Colour and font are put piece by piece, so a section that ends early still shows what it
    // has: with 17 keys the colour, family and bold are in place when position 18 raises.
    grid.put_Color(colour(2));
    QFont font = grid.Font();
    font.setFamily(text(16));
    grid.put_Font(font);
    font.setBold(ThemeFlag(text(17)));
    grid.put_Font(font);
    font.setItalic(ThemeFlag(text(18)));
    grid.put_Font(font);
    font.setUnderline(ThemeFlag(text(19)));
    grid.put_Font(font);
    const double fontSize = size(20);
    font.setPointSizeF(fontSize);
    grid.put_Font(font);
    // Read before the columns are touched: a section of 20 keys raises here, with the font set and
    // no column coloured.
    const controls::OleColor gridFontColour = colour(21);
    for (const char* c : firstColumns) {
        grid.SetColumnBackColor(QString::fromLatin1(c), colour(6));
    }
    for (const char* c : firstColumns) {
        grid.SetColumnFontColor(QString::fromLatin1(c), colour(7), false);
    }
    // All four trend colours are read before the first is used, so a section without positions 22
    // and 23 sets no trend colour.
    const controls::OleColor up = converted(8);
    const controls::OleColor down = converted(9);
    const controls::OleColor upText = converted(22);
    const controls::OleColor downText = converted(23);
    grid.put_FixedCols(1);
    for (const char* c : kTrendColumns) {
        grid.SetUPTrendColor(QString::fromLatin1(c), up, upText);
    }
    for (const char* c : kTrendColumns) {
        grid.SetDownTrendColor(QString::fromLatin1(c), down, downText);
    }
    // Position 23 has been read by now, so a theme section that got this far holds every position
    // used here. The font size is the value already converted for the font, passed on as a whole
    // number.
    grid.SetGridSettings(colour(2), colour(3), colour(4), colour(5), colour(6), colour(7), text(16),
                         gridFontColour, vb::CLng(fontSize), text(10), colour(15),
                         vb::CLng(size(14)), colour(1));
}

// The window must both carry the name "frmMW" and be a frmMW object; otherwise, or with a theme
// without keys, the grids stay as they are.
void Apply(forms::FormBase& watch, const QString& themeName, bool fieldGrid) {
    const ThemeSection s(themeName);
    auto* mw = dynamic_cast<frmMW*>(&watch);
    if (watch.name() != QLatin1String("frmMW") || s.count < 1 || mw == nullptr) {
        return;
    }
    Apply(
        *mw, [&](int p) { return s.text(p); }, fieldGrid);
}

}  // namespace

// The values come from the built-in table and not through the cursor, so this works without a
// themes.ini. The main grid is done first, then the field grid.
void ApplyMWDefaultColours(frmMW& watch) {
    const ThemeText reset = [](int p) { return QString::fromLatin1(kResetValues[p - 1]); };
    Apply(watch, reset, false);
    Apply(watch, reset, true);
}

void ApplyMWColumnColours(forms::FormBase& watch, const QString& themeName) {
    Apply(watch, themeName, false);
}

void ApplyMWFieldGridColours(forms::FormBase& watch, const QString& themeName) {
    err::GuardSilent(QStringLiteral("Themes.ApplyMWFieldGridColours"),
                     [&] { Apply(watch, themeName, true); });
}

namespace {

// The grid themes as the other areas reach them.
class GridThemes final : public modules::ThemeCalls {
public:
    void SetGridColours(grid::DataGrid& grid, const QString& theme, bool forceSizes,
                        bool firstColumn) override {
        SetDXDBGridColours(grid, theme, forceSizes, firstColumn);
    }
    void ApplyMWDefaultColours(forms::FormBase& watch) override {
        // The interface passes the base type; a form that is not a frmMW is left unchanged.
        if (auto* mw = dynamic_cast<frmMW*>(&watch)) {
            workspace::ApplyMWDefaultColours(*mw);
        }
    }
    void ApplyMWColumnColours(forms::FormBase& watch, const QString& theme) override {
        // The namespace is spelled out because the member hides the free function of the same
        // name; without it the method would call itself.
        workspace::ApplyMWColumnColours(watch, theme);
    }
    void ApplyMWFieldGridColours(forms::FormBase& watch, const QString& theme) override {
        workspace::ApplyMWFieldGridColours(watch, theme);
    }
};

}  // namespace

// Install runs this first, ahead of the registration of its windows.
void RegisterThemes() {
    modules::InstallAreaCalls<modules::ThemeCalls, GridThemes>();
}

}  // namespace workspace
