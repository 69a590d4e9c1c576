// Theme sections read by position, the data-grid and market-watch theming, and the lookups.

#include <QFont>
#include <QScreen>
#include <QWidget>

#include "WorkspaceFixture.h"
#include "core/vb/ErrorHook.h"
#include "pelk/controls/quote_grid.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/style/Colours.h"
#include "workspace/Themes.h"
#include "workspace/cInifile.h"

namespace {

using workspace::GridThemeRec;
using wstest::WorkspaceTest;

// Collects error reports for as long as it lives. The constructor puts its own reporter in and
// keeps the one it displaced; the destructor puts that one back. The reporter holds this object's
// address, so the object must stay where it was made.
struct Reports {
    Reports() {
        previous = err::SetErrorReporter([this](const QString& label, const err::ErrorInfo& e) {
            labels << label;
            numbers.push_back(e.number);
        });
    }
    ~Reports() { err::SetErrorReporter(previous); }
    err::ErrorReporter previous;
    QStringList labels;
    std::vector<int32_t> numbers;
};

TEST_F(WorkspaceTest, CursorReadsWritesAndListsInFileOrder) {
    workspace::cInifile ini;
    ini.Path = dir.path() + "/x.ini";
    // Nothing has been read or written yet, so there is no success to report; the writes below
    // turn it true.
    EXPECT_FALSE(ini.Success());
    ini.Section = "S";
    ini.Key = "missing";
    ini.Default = "dflt";
    // A key that is not in the file gives back Default.
    EXPECT_EQ(ini.Value(), "dflt");
    for (const char* k : {"A", "B", "C"}) {
        ini.Key = k;
        // The value carries a null character in the middle, which is gone when it is read back: B
        // gives vB, two characters.
        ini.setValue(QString("v") + QChar(0) + k);
    }
    EXPECT_TRUE(ini.Success());
    ini.Key = "B";
    EXPECT_EQ(ini.Value(), "vB");
    ini.Key = "Long";
    ini.setValue(QString(300, 'x'));
    // Long values are cut: 300 characters go in and 254 come back.
    EXPECT_EQ(ini.Value().size(), 254);
    QStringList names;
    int32_t count = 0;
    ini.EnumerateCurrentSection(names, count);
    EXPECT_EQ(names, QStringList({"A", "B", "C", "Long"}));
    // The same list and count are passed again, so a section that is not there must set the count
    // back to 0 from the 4 found before.
    ini.Section = "none";
    ini.EnumerateCurrentSection(names, count);
    EXPECT_EQ(count, 0);
    workspace::cInifile absent;
    absent.Path = dir.path() + "/absent.ini";
    absent.EnumerateAllSections(names, count);
    EXPECT_EQ(count, 0);
    // Halves round to the even neighbour: 12.5 goes down to 12 and 13.5 goes up to 14. Text that
    // is no number gives the second argument instead.
    EXPECT_EQ(workspace::cInifile::CLngDefault("12.5", 7), 12);
    EXPECT_EQ(workspace::cInifile::CLngDefault("13.5", 7), 14);
    EXPECT_EQ(workspace::cInifile::CLngDefault("FAIL", 7), 7);
    EXPECT_EQ(workspace::cInifile::CLngDefault("", 7), 7);
}

TEST_F(WorkspaceTest, WindowPlacementKeysAndTheScreenMargins) {
    workspace::cInifile ini;
    ini.Path = dir.path() + "/place.ini";
    ini.Section = "W";
    ini.Key = "kept";
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    window.showMinimized();
    ini.SaveFormPosition(window);
    // Saving a minimised window writes no keys, so its placement as an icon cannot replace a
    // useful one.
    EXPECT_EQ(files::IniFile(ini.Path).keys("W"), QStringList());
    window.showNormal();
    window.setGeometry(0, 1, 300, 200);
    // No saved keys: the current placement, pulled inside the 4-pixel margins.
    ini.LoadFormPosition(window, 1500, 1500);
    EXPECT_EQ(window.geometry().topLeft(), QPoint(4, 4));
    // The placement uses keys of its own, yet the caller's Key and Default must come through the
    // calls unchanged.
    EXPECT_EQ(ini.Key, "kept");
    EXPECT_EQ(ini.Default, "");
    // Made before the writes below and still expected to see them, so a read has to follow the
    // file as it changes.
    const files::IniFile file(ini.Path);
    // Width 99999 is more than any screen here, so it is cut to the screen less a 4-pixel margin
    // on both sides: a screen 1024 wide would give 1016. Left 0 moves in to 4.
    files::IniFile(ini.Path).write("W", "Width", "99999");
    files::IniFile(ini.Path).write("W", "Left", "0");
    ini.LoadFormPosition(window, 1500, 1500);
    EXPECT_EQ(window.geometry().left(), 4);
    EXPECT_EQ(window.geometry().width(), window.screen()->size().width() - 8);
    window.showMaximized();
    ini.SaveFormPosition(window);
    // A maximised window saves its state but leaves the stored Width as it was, so the size to go
    // back to is not overwritten.
    EXPECT_EQ(file.read("W", "Maximised"), "1");
    EXPECT_EQ(file.read("W", "Width"), "99999");
}

TEST_F(WorkspaceTest, GridThemeRecordReadsByPositionAndStopsAtTheBadKey) {
    writeTheme("Pelk CLASSIC");
    GridThemeRec full;
    workspace::GetDXDBGridValuesFromINI(full, "Pelk CLASSIC");
    EXPECT_EQ(full.BackColour, -2147483642);
    EXPECT_EQ(full.HeaderBackColour, 12632256);
    EXPECT_EQ(full.FontName, "Arial");
    EXPECT_TRUE(full.FontBold);
    EXPECT_FALSE(full.FontItalic);
    EXPECT_EQ(full.FontSize, 8);
    EXPECT_EQ(full.FirstColumnColour, 12632256);
    EXPECT_EQ(full.HeaderFontSize, 8);
    EXPECT_EQ(full.FontColour, 16777215);

    // One damaged theme each: keys is how many positions are written, changed replaces the values
    // at given positions, and reported says whether the error reporter must be called.
    struct Case {
        const char* name;
        int keys;
        std::map<int, QString> changed;
        bool reported;
        std::function<void(const GridThemeRec&)> check;
    };
    const Case cases[] = {
        {"SHORT",
         12,
         {},
         true,
         [](const GridThemeRec& r) {
             // Twelve keys reach as far as the header's italic flag. What comes after the stop
             // keeps the record's starting values, false and 0.
             EXPECT_TRUE(r.HeaderFontItalic == false && r.HeaderFontBold);
             EXPECT_EQ(r.HeaderFontName, "Arial");
             EXPECT_FALSE(r.HeaderFontUnderline);
             EXPECT_EQ(r.HeaderFontSize, 0);  // position 13 failed first
         }},
        // A size or colour out of range is passed over: Reset Default's value stands, and
        // the rest of the theme is read.
        {"BIGSIZE",
         23,
         {{14, "40000"}, {2, "99999999999"}, {21, "-99999999999"}},
         false,
         [](const GridThemeRec& r) {
             EXPECT_EQ(r.HeaderFontName, "Arial");
             EXPECT_EQ(r.HeaderFontSize, 8);
             EXPECT_EQ(r.BackColour, -2147483642);
             EXPECT_EQ(r.FontColour, 16777215);
             // The font name at position 16 comes after the bad size at 14, so finding it filled
             // shows that reading went on.
             EXPECT_EQ(r.FontName, "Arial");
         }},
        {"WORDS",
         23,
         {{2, "255abc"}, {3, "abc"}, {14, "x"}, {11, "tRuE"}, {12, "2"}},
         false,
         [](const GridThemeRec& r) {
             // Leading digits count and the rest is ignored, so 255abc is 255, while text with no
             // leading digits gives 0. Flags accept true in any case, and a number other than 0
             // such as 2.
             EXPECT_EQ(r.BackColour, 255);
             EXPECT_EQ(r.GridLineColour, 0);
             EXPECT_EQ(r.HeaderFontSize, 0);
             EXPECT_TRUE(r.HeaderFontBold);
             EXPECT_TRUE(r.HeaderFontItalic);
         }},
        {"EMPTYFLAG",
         23,
         {{17, ""}},
         true,
         [](const GridThemeRec& r) {
             // The blank flag at position 17 cannot be converted, so reading stops there with a
             // report. The name at 16 was already taken; the bold flag keeps its starting value.
             EXPECT_EQ(r.FontName, "Arial");
             EXPECT_FALSE(r.FontBold);
         }},
    };
    for (const Case& c : cases) {
        writeTheme(c.name, c.keys, c.changed);
        // Made anew in each pass, so a report from one case cannot count for the next, and the
        // earlier reporter is back before the loop goes on.
        Reports reports;
        GridThemeRec r;
        workspace::GetDXDBGridValuesFromINI(r, c.name);
        EXPECT_EQ(!reports.labels.isEmpty(), c.reported) << c.name;
        if (c.reported) {
            EXPECT_EQ(reports.labels[0], "mdlMainGenericCode.GetDXDBGridValuesFromINI");
        }
        c.check(r);
    }
    Reports none;
    GridThemeRec kept;
    // A marker value: a theme with no section must leave the record as it was given and report
    // nothing.
    kept.BackColour = 5;
    workspace::GetDXDBGridValuesFromINI(kept, "ABSENT");
    EXPECT_EQ(kept.BackColour, 5);
    EXPECT_TRUE(none.labels.isEmpty());
}

TEST_F(WorkspaceTest, DataGridTakesTwelvePointGridAndEightPointHeaderFonts) {
    // Position 20 is set to 14, yet the grid's font comes out at 12 points; the header's stays at
    // 8.
    writeTheme("Pelk CLASSIC", 23, {{20, "14"}, {2, "255"}});
    grid::DataGrid g;
    workspace::SetDXDBGridColours(g, "");
    EXPECT_EQ(g.font().pointSize(), 12);
    // Stops the test here if no header font was set, since the next lines read through the
    // optional.
    ASSERT_TRUE(g.appearance().headerFont.has_value());
    EXPECT_EQ(g.appearance().headerFont->pointSize(), 8);
    EXPECT_EQ(g.appearance().background, style::BgrColor(255));
    EXPECT_TRUE(g.appearance().headerFont->bold());
}

TEST(ThemeLookups, ThemeFromCaptionTakesTheBracketedName) {
    // The list name DARKSIDE in the second row could be taken for a theme, so the name must come
    // from the brackets. A caption without brackets falls back to Pelk CLASSIC.
    const struct {
        const char* caption;
        const char* theme;
    } cases[] = {
        {"My Watch :: WL1 :: [BLUE] - 12 of 30", "BLUE"},
        {"My Watch :: DARKSIDE :: [Pelk CLASSIC] - 0 of 30", "Pelk CLASSIC"},
        {"My Watch :: WL1", "Pelk CLASSIC"},
        {"", "Pelk CLASSIC"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(workspace::GetThemeFromCaption(c.caption), c.theme) << c.caption;
    }
}

TEST_F(WorkspaceTest, WatchListThemeAndThemeInUse) {
    files::IniFile mw(dir.path() + "/MW.INI");
    mw.write("WL1", "S0", "A/NSE");
    mw.write("WL1", "THEME", "BLUE");
    // This list has an entry but no THEME key, and NOPE has no section at all; both answer with
    // the default theme.
    mw.write("WL2", "S0", "B/NSE");
    EXPECT_EQ(workspace::GetWatchListTheme("WL1"), "BLUE");
    EXPECT_EQ(workspace::GetWatchListTheme("WL2"), "Pelk CLASSIC");
    EXPECT_EQ(workspace::GetWatchListTheme("NOPE"), "Pelk CLASSIC");
    EXPECT_TRUE(workspace::IsThemeUsed("blue"));
    // No THEME key written here names Pelk CLASSIC, yet it counts as in use. Both checks also show
    // that case is ignored.
    EXPECT_TRUE(workspace::IsThemeUsed("pelk classic"));
    EXPECT_FALSE(workspace::IsThemeUsed("DARK"));
}

TEST_F(WorkspaceTest, WorkspaceThemeOfADepthWindowTakesTheLastLine) {
    // Asked before the file exists, which must give a blank answer and not an error.
    EXPECT_EQ(workspace::GetWorkSpaceTheme("2", "1-22"), "");
    QFile f(dir.path() + "/TworkSpace2.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // For workspace 2 and code 1-22, the frmMW line and the line numbered 3 do not count, which
    // leaves BLUE and then DARK, and the later one wins. The GREEN line ends CR CR LF, and no
    // stray CR may stay on the theme's name.
    f.write(
        "2,frmStkQt,0,0,0,1-22,BLUE\r\n2,frmMW,0,0,0,1-22,X\r\n2,frmStkQt,0,0,0,1-22,DARK\r\n"
        "3,frmStkQt,0,0,0,1-22,NO\r\n2,frmStkQt,0,0,0,2-7,GREEN\r\r\n");
    f.close();
    EXPECT_EQ(workspace::GetWorkSpaceTheme("2", "1-22"), "DARK");
    EXPECT_EQ(workspace::GetWorkSpaceTheme("2", "2-7"), "GREEN");
    EXPECT_EQ(workspace::GetWorkSpaceTheme("2", "9-9"), "");
}

TEST_F(WorkspaceTest, MarketWatchGridsTakeTheThemeAsFarAsItsKeysGo) {
    // An expected font of no characters or a fixedCols of 0 means that the value is not checked,
    // as -1 does for rowHeight.
    struct Case {
        const char* theme;
        int keys;
        std::map<int, QString> changed;
        controls::OleColor colour;
        const char* font;
        int fixedCols;
        bool reported;
        int rowHeight;  // -1: not checked
    };
    // The grid's values are applied as they are read, so the key count decides how far the look
    // changes. Fifteen keys give the colour at position 2 but end before the font at 16.
    // Twenty-two give both and are still reported for the last one. BADTREND has all 23, but a
    // word at position 22 is reported too.
    const Case cases[] = {
        {"FULL", 23, {{2, "255"}}, 255, "Courier", 1, false, 17},
        {"ONE", 1, {{2, "255"}}, 0, "", 0, true, -1},
        {"FIFTEEN", 15, {{2, "255"}}, 255, "", 0, true, -1},
        {"TWENTYTWO", 22, {{2, "255"}}, 255, "Courier", 1, true, -1},
        {"BADTREND", 23, {{2, "255"}, {22, "white"}}, 255, "Courier", 0, true, -1},
    };
    for (const Case& c : cases) {
        std::map<int, QString> changed = c.changed;
        // Every theme asks for Courier, which makes a font taken from the theme easy to tell from
        // another. Where fewer than 16 keys are written, this one is out of reach.
        changed[16] = "Courier";
        writeTheme(c.theme, c.keys, changed);
        Reports reports;
        frmMW& w = openWatch(QString("L") + c.theme, c.theme);
        controls::IQuoteGrid& g = w.grdMW();
        // ONE ends before the colour at position 2, so there is no themed colour to compare.
        if (c.keys > 1) {
            EXPECT_EQ(g.Color(), c.colour) << c.theme;
        }
        if (*c.font != '\0') {
            EXPECT_EQ(g.Font().family(), c.font) << c.theme;
        }
        if (c.fixedCols == 1) {
            EXPECT_EQ(g.FixedCols(), 1) << c.theme;
        }
        EXPECT_EQ(!reports.labels.isEmpty(), c.reported) << c.theme;
        // Only the complete theme gets here; it must also reach the bold flag and the second grid.
        if (c.rowHeight >= 0) {
            EXPECT_EQ(g.DefaultRowHeight(), c.rowHeight) << c.theme;
            EXPECT_TRUE(g.Font().bold());
            EXPECT_EQ(w.grdMW1().Color(), c.colour);
        }
        // Clears the watches before the next case opens its own. The references w and g are not
        // used past this point.
        frmMW::ResetForTests();
    }
}

TEST_F(WorkspaceTest, AWatchWhoseThemeIsMissingKeepsTheDefaultThemesLook) {
    // No section of that name: both grids keep the default theme's colours and bold font, so
    // the field/value grid's names are not drawn in the grid control's own white on grey.
    frmMW& w = openWatch("LMISSING", "NO SUCH THEME");
    for (controls::IQuoteGrid* g : {&w.grdMW(), &w.grdMW1()}) {
        // The cast gives the signed theme value the type of the grid's colour, so that the two
        // compare equal.
        EXPECT_EQ(g->Color(), static_cast<controls::OleColor>(-2147483642));
        EXPECT_TRUE(g->Font().bold());
        EXPECT_EQ(g->FixedCols(), 1);
    }
    frmMW::ResetForTests();
}

TEST_F(WorkspaceTest, OnlyAMarketWatchIsThemed) {
    // Written before the watches open but named by neither, so its colour can only arrive through
    // the direct call below.
    writeTheme("FULL", 23, {{2, "255"}});
    frmMW& w = openWatch("L1", "Pelk CLASSIC");
    const controls::OleColor before = w.grdMW().Color();
    frmMW& other = openWatch("L2", "Pelk CLASSIC");
    workspace::ApplyMWColumnColours(w, "FULL");
    EXPECT_EQ(w.grdMW().Color(), 255u);
    // before was read from the first watch, but both opened with the same theme, so it holds for
    // the second one too.
    EXPECT_EQ(other.grdMW().Color(), before);
}

}  // namespace
