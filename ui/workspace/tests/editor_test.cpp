// The theme editor: its list and frame caption, the preview, and the commands with their
// messages, opened from a real market watch.

#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QListWidget>
#include <QTableView>
#include <QTest>

#include "WorkspaceFixture.h"
#include "core/forms/FormRegistry.h"
#include "market/frmIndex.h"
#include "pelk/controls/quote_grid.h"
#include "shell/modules/MainRoutines.h"
#include "widgets/grid/DataGrid.h"
#include "workspace/frmThemeEditor.h"

namespace {

// Works on a themes file with two themes and three sections that hold something else, and drives
// the editor from a callback while it is shown as a modal window.
class ThemeEditor : public wstest::WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        writeTheme("Pelk CLASSIC");
        files::IniFile ini = themes();
        ini.write("TradeTicker", "NPC", "255");
        // The map counts keys from 1, so entry 2 changes kThemeKeys[1]. Colours are stored with
        // red in the lowest byte: 65280 is 255 x 256, full green.
        writeTheme("DARK", 23, {{2, "0"}, {21, "65280"}, {8, "32768"}});
        ini.write("Color", "BUY", "1");
        ini.write("GINDEXWATCH", "GRID", "1");
    }
    void TearDown() override {
        forms::FormRegistry::DestroyAll();
        WorkspaceTest::TearDown();
    }
    frmThemeEditor& editor() { return forms::FormRegistry::Get<frmThemeEditor>(); }
    // Opens the editor from a watch showing `theme`; `act` runs while it is shown.
    void openFrom(frmMW& watch, std::function<void(frmThemeEditor&)> act) {
        // Installed before OpenFor, because the editor is shown and act runs inside that call. A
        // test can therefore capture its own locals by reference.
        prompt.onModal([act](forms::FormBase& form) {
            auto& e = static_cast<frmThemeEditor&>(form);
            act(e);
            // An act that saved, applied or pressed Escape has already closed the editor; after
            // any other it is cancelled here.
            if (e.Visible()) {
                e.cmdCancel_Click();
            }
        });
        frmThemeEditor::OpenFor(watch);
    }
    QStringList listed(frmThemeEditor& e) {
        QStringList names;
        for (int i = 0; i < e.lstThemes().count(); ++i) {
            names << e.lstThemes().item(i)->text();
        }
        return names;
    }
};

TEST_F(ThemeEditor, OpensWithTheWatchThemeAndListsOnlyThemes) {
    frmMW& w = openWatch("WL1", "DARK");
    openFrom(w, [this](frmThemeEditor& e) {
        EXPECT_EQ(listed(e), QStringList({"Pelk CLASSIC", "DARK"}));
        EXPECT_EQ(e.lstThemes().currentItem()->text(), "DARK");
        // Shown with the keyboard in the list, whose focus shows the selected theme.
        EXPECT_EQ(QApplication::focusWidget(), &e.lstThemes());
        EXPECT_EQ(e.FrameCaption(), "Theme: DARK");
        // 65280 is one of DARK's own values, so the colours come from the watch's theme and not
        // from the first one in the list.
        EXPECT_EQ(e.ColourOf(frmThemeEditor::Colour::GFC), 65280);
        EXPECT_EQ(e.grdPreview().rowCount(), 14);
        EXPECT_EQ(e.grdPreview().focusedRow(), 4);
        // Command1 resets the default theme, so it is off while another theme is selected.
        EXPECT_FALSE(e.findChild<QWidget*>("Command1")->isEnabled());
        // A second refresh must replace the sample rows; appending them would give 28.
        e.RefreshPreview();
        EXPECT_EQ(e.grdPreview().rowCount(), 14);
        EXPECT_EQ(e.grdPreview().displayText(0, 3), "");
        // The editor as a dealer sees it, for review.
        e.grab().save(QCoreApplication::applicationDirPath() + "/../screenshot-frmThemeEditor.png");
    });
    EXPECT_EQ(prompt.calls().back().formName, "frmThemeEditor");
}

// No watch names a theme here, so the selection falls to the first row. The editor is shown
// directly and not through openFrom, so the test hides it itself.
TEST_F(ThemeEditor, OpenedByNameItListsTheThemesWithTheFirstSelected) {
    frmThemeEditor& e = editor();
    e.Show();
    EXPECT_EQ(listed(e), QStringList({"Pelk CLASSIC", "DARK"}));
    ASSERT_NE(e.lstThemes().currentItem(), nullptr);
    EXPECT_EQ(e.lstThemes().currentItem()->text(), "Pelk CLASSIC");
    EXPECT_EQ(e.grdPreview().rowCount(), 14);
    e.Hide();
}

TEST_F(ThemeEditor, AddFollowsItsRulesAndCancelLeavesTheFileAlone) {
    frmMW& w = openWatch("WL1", "Pelk CLASSIC");
    // Ten characters is the longest name taken: abcdefghij is added, abcdefghijk with eleven is
    // refused. A space or a dot may stand inside a name, a hyphen may not. Blank text ends the
    // command silently, like a cancelled box. A name already taken is asked for again, which is
    // why that row has a second answer.
    const struct {
        std::vector<std::optional<QString>> answers;
        const char* message;  // nullptr: none
        bool added;
    } cases[] = {
        {{std::nullopt}, nullptr, false},
        {{QString("   ")}, nullptr, false},
        {{QString("abcdefghijk")}, "Type a Theme Name(less than 10 characters) to create.", false},
        {{QString("dark-1")}, "Invalid file name...!", false},
        {{QString("dark"), std::nullopt}, "Theme Name 'DARK' already exists. Try again.", false},
        {{QString("my th.2")}, nullptr, true},
        {{QString("abcdefghij")}, nullptr, true},
    };
    for (const auto& c : cases) {
        openFrom(w, [&](frmThemeEditor& e) {
            for (const auto& a : c.answers) {
                prompt.answerInput(a);
            }
            const qsizetype before = prompt.messageTexts().size();
            e.Command4_Click();
            const QStringList shown = prompt.messageTexts().mid(before);
            EXPECT_EQ(shown, c.message != nullptr ? QStringList{c.message} : QStringList{});
            // Asked in the stock box, which lets digits and signs through to these checks.
            for (const auto& call : prompt.calls()) {
                EXPECT_NE(call.kind, uitest::ScriptedPrompt::Kind::Input);
            }
            EXPECT_EQ(e.AddingTheme(), c.added);
            EXPECT_EQ(e.lstThemes().count(), c.added ? 3 : 2);
            if (c.added) {
                // Names are turned to capitals: my th.2 is listed as MY TH.2.
                EXPECT_EQ(e.lstThemes().currentItem()->text(), c.answers[0]->toUpper());
                EXPECT_TRUE(e.findChild<QWidget*>("cmdSave")->isEnabled());
                // Starts from the working values of the theme selected before.
                EXPECT_EQ(e.ColourOf(frmThemeEditor::Colour::GBC), -2147483642);
                // Takes the added name off the list again, so the next row also starts from two
                // themes.
                e.cmdReset_Click();
                EXPECT_FALSE(e.AddingTheme());
                EXPECT_EQ(e.lstThemes().count(), 2);
            }
        });
    }
    // The sections stand as SetUp wrote them, with none of the added names: an addition lives only
    // in the editor until it is saved.
    EXPECT_EQ(themes().sections(),
              QStringList({"Pelk CLASSIC", "TradeTicker", "DARK", "Color", "GINDEXWATCH"}));
    // With three themes listed no name is asked.
    writeTheme("THIRD");
    // The limit counts themes, not sections: the file now has six sections, of which three are
    // themes. No answer is queued, as the command stops before asking.
    openFrom(w, [&](frmThemeEditor& e) {
        e.Command4_Click();
        EXPECT_EQ(prompt.messageTexts().back(),
                  "Maximum allowable no. of themes exist. Can't create new theme.");
    });
}

TEST_F(ThemeEditor, SaveWritesAllKeysInOrderAndApplyThemesTheWatch) {
    frmMW& w = openWatch("WL1", "Pelk CLASSIC");
    const char* rows[][6] = {{"ACC", "1-22", "2650.00", "50", "2655.00", "2652.50"},
                             {"INFY", "1-23", "1810.00", "20", "1813.00", "1811.00"},
                             {"TATA", "1-24", "645.00", "100", "649.00", "648.00"}};
    for (const auto& r : rows) {
        w.grdMW().Append();
        w.grdMW().FieldVByName("InSymbol", r[0]);
        w.grdMW().FieldVByName("Symbol", r[0]);
        w.grdMW().FieldVByName("Exchange", "NSE");
        w.grdMW().FieldVByName("UniqueSymbol", r[1]);
        w.grdMW().FieldVByName("BuyPrice", r[2]);
        w.grdMW().FieldVByName("BuyQty", r[3]);
        w.grdMW().FieldVByName("SellPrice", r[4]);
        w.grdMW().FieldVByName("LTP", r[5]);
        w.grdMW().Post();
    }
    openFrom(w, [&](frmThemeEditor& e) {
        prompt.answerInput(QString("blue"));
        e.Command4_Click();
        // Expected in the file as 6291456, which is 96 x 65536: blue fills the third byte.
        prompt.answerColour(QColor(0, 0, 96));
        e.PickColour(frmThemeEditor::Colour::GBC);
        // No colour stands for a cancelled colour box, and GLC keeps the value it had.
        prompt.answerColour(std::nullopt);
        e.PickColour(frmThemeEditor::Colour::GLC);
        EXPECT_EQ(e.ColourOf(frmThemeEditor::Colour::GLC), 6908265);
        QFont f("Courier");
        // The half point is lost: 10.5 becomes 10, both in the editor and under GFS in the file.
        f.setPointSizeF(10.5);
        f.setBold(true);
        prompt.answerFont(f);
        e.cmdHFont_Click();
        EXPECT_EQ(e.GridFontSize(), 10);
        EXPECT_EQ(e.LabelText(frmThemeEditor::Label::LHBold), "True");
        EXPECT_EQ(e.LabelText(frmThemeEditor::Label::LHItalic), "False");
        // The answer is queued ahead, because the click asks its question and acts on the reply
        // before it returns.
        prompt.answerMessage(prompt::vbYes);
        e.cmdSave_Click();
        EXPECT_FALSE(e.Visible());
    });
    const files::IniFile ini = themes();
    QStringList keys;
    for (const char* k : workspace::kThemeKeys) {
        keys << k;
    }
    // Whole lists are compared, so the order counts too, and keys left unchanged in the editor
    // must be written as well.
    EXPECT_EQ(ini.keys("BLUE"), keys);
    EXPECT_EQ(ini.read("BLUE", "GBC"), "6291456");
    EXPECT_EQ(ini.read("BLUE", "GFS"), "10");
    EXPECT_EQ(ini.read("BLUE", "GFN"), QFont("Courier").family());
    EXPECT_TRUE(w.windowTitle().contains(":: [BLUE] - "));
    EXPECT_EQ(w.grdMW().Color(), 6291456u);
    // Saving also ties the theme to the watch list on file, not only to the open window.
    EXPECT_EQ(files::IniFile(dir.path() + "/MW.INI").read("WL1", "THEME"), "BLUE");
    EXPECT_TRUE(workspace::IsThemeUsed("blue"));
    w.grab().save(QCoreApplication::applicationDirPath() + "/../screenshot-frmMW-themed.png");
}

TEST_F(ThemeEditor, DeleteAndResetDefaultAskFirst) {
    // WL9 is not opened in a window; its entry in the watch list file, in small letters, is enough
    // to keep DARK from being deleted.
    files::IniFile(dir.path() + "/MW.INI").write("WL9", "THEME", "dark");
    frmMW& w = openWatch("WL1", "Pelk CLASSIC");
    openFrom(w, [&](frmThemeEditor& e) {
        e.Command6_Click();
        EXPECT_EQ(prompt.messageTexts().back(), "Can't delete the default theme 'Pelk CLASSIC'.");
        e.lstThemes().setCurrentRow(1);
        e.Command6_Click();
        EXPECT_EQ(prompt.messageTexts().back(), "Theme is in use unable to delete..!");
    });
    files::IniFile(dir.path() + "/MW.INI").removeSection("WL9");
    // A marker in the default theme: 1 appears in the editor once DARK is deleted and the
    // selection falls back, and the reset must then replace it both there and in the file.
    themes().write("Pelk CLASSIC", "GBC", "1");
    openFrom(w, [&](frmThemeEditor& e) {
        e.lstThemes().setCurrentRow(1);
        prompt.answerMessage(prompt::vbNo);
        e.Command6_Click();
        EXPECT_EQ(prompt.messageTexts().back(), "Delete theme 'DARK'?");
        EXPECT_EQ(e.lstThemes().count(), 2);
        prompt.answerMessage(prompt::vbYes);
        e.Command6_Click();
        EXPECT_EQ(e.lstThemes().count(), 1);
        EXPECT_TRUE(e.findChild<QWidget*>("Command1")->isEnabled());
        EXPECT_EQ(e.ColourOf(frmThemeEditor::Colour::GBC), 1);
        prompt.answerMessage(prompt::vbYes);
        e.Command1_Click();
        EXPECT_EQ(prompt.messageTexts().back(),
                  "Do you want to reset the default theme 'Pelk ClASSIC'?");
        EXPECT_EQ(e.ColourOf(frmThemeEditor::Colour::GBC), -2147483642);
    });
    EXPECT_FALSE(themes().sections().contains("DARK"));
    EXPECT_EQ(themes().read("Pelk CLASSIC", "GBC"), "-2147483642");
}

TEST_F(ThemeEditor, ApplyNowThemesTheIndexWatchWithTheDefaultTheme) {
    auto& index = dynamic_cast<frmIndex&>(*mdlMainGenericCode::Window("frmIndex"));
    const auto background = [&] { return index.grdThis().appearance().background; };
    // Paints over the theme's background, so that a later match can only mean the theme was
    // applied again.
    const auto spoil = [&] {
        grid::GridAppearance look = index.grdThis().appearance();
        look.background = QColor(1, 2, 3);
        index.grdThis().setAppearance(look);
    };
    index.ApplyTheme(index.name(), workspace::kDefaultTheme);
    const QColor themed = background();
    // If the themed colour equalled the spoiling one, the last comparison would pass even when
    // applying did nothing.
    ASSERT_NE(themed, QColor(1, 2, 3));
    spoil();
    frmMW& w = openWatch("WL1", "Pelk CLASSIC");
    openFrom(w, [&](frmThemeEditor& e) {
        e.lstThemes().setCurrentRow(1);
        e.cmdApply_Click();
        EXPECT_FALSE(e.Visible());
    });
    // Row 1 is DARK, yet the index watch goes back to the default theme's colour; only the market
    // watch takes the selected theme.
    EXPECT_EQ(background(), themed);
    EXPECT_TRUE(w.windowTitle().contains("[DARK]"));
    EXPECT_EQ(w.grdMW().Color(), 0u);
}

TEST_F(ThemeEditor, EditThenCancelReloadsAndEscapeCloses) {
    frmMW& w = openWatch("WL1", "DARK");
    openFrom(w, [&](frmThemeEditor& e) {
        e.Command5_Click();
        EXPECT_TRUE(e.EditingTheme());
        prompt.answerColour(QColor(1, 2, 3));
        e.PickColour(frmThemeEditor::Colour::GHC);
        // Drops the edit: the theme stays selected and its stored 12632256 replaces the colour
        // just picked.
        e.cmdReset_Click();
        EXPECT_FALSE(e.EditingTheme());
        EXPECT_EQ(e.lstThemes().currentItem()->text(), "DARK");
        EXPECT_EQ(e.ColourOf(frmThemeEditor::Colour::GHC), 12632256);
        // The key goes to the list and not to the window, so Escape has to work with the keyboard
        // there.
        QTest::keyClick(e.findChild<QWidget*>("lstThemes"), Qt::Key_Escape);
        EXPECT_FALSE(e.Visible());
    });
    EXPECT_EQ(themes().read("DARK", "GHBC"), "12632256");
}

// The least distance of a pixel of the rectangle to the colour, red, green and blue summed.
int Nearest(const QImage& image, const QRect& rect, const QColor& colour) {
    // 765 is the greatest distance two colours can have, so it is also the result for an empty
    // rectangle. The loops include their end values because QRect::bottom() and right() are the
    // last row and column inside.
    int best = 3 * 255;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            best = std::min(best, std::abs(c.red() - colour.red()) +
                                      std::abs(c.green() - colour.green()) +
                                      std::abs(c.blue() - colour.blue()));
        }
    }
    return best;
}

// Every colour the preview shows takes a changed value at once, before anything is saved or
// applied: the back colours of the grid, the highlighted row and the first column, the text
// colours, the trend colours and the header's.
TEST_F(ThemeEditor, ThePreviewShowsEveryChangedColourBeforeApply) {
    frmMW& w = openWatch("WL1", "DARK");
    openFrom(w, [&](frmThemeEditor& e) {
        e.Command5_Click();
        QTableView* view = e.grdPreview().view();
        QHeaderView* header = view->horizontalHeader();
        // In the header's own coordinates, as its image is grabbed separately from that of the
        // cells.
        const QRect section(header->sectionViewportPosition(1), 0, header->sectionSize(1),
                            header->height());
        using C = frmThemeEditor::Colour;
        struct Pick {
            C button;
            QColor colour;
            int row;
            int column;
        };
        // Each place shows one role: row 3, column 5 is an ordinary cell, row 4 the highlighted
        // row, column 0 the first column, and row -1 stands for the header. A back colour and a
        // text colour can share a cell, since both occur among its pixels.
        const Pick picks[] = {
            {C::GBC, QColor(200, 10, 10), 3, 5},  {C::GFC, QColor(250, 250, 0), 3, 5},
            {C::GHLC, QColor(10, 10, 200), 4, 5}, {C::GHTC, QColor(0, 250, 250), 4, 5},
            {C::GFCC, QColor(120, 60, 0), 3, 0},  {C::GFCTC, QColor(250, 0, 250), 3, 0},
            {C::UTC, QColor(0, 120, 60), 2, 1},   {C::HFC, QColor(255, 128, 0), -1, 1},
        };
        const QColor headerBack(60, 0, 120);
        // Measured before any colour is changed, as the yardstick for the header's back colour at
        // the end.
        const int headerBefore = Nearest(header->grab().toImage(), section, headerBack);
        for (const Pick& p : picks) {
            prompt.answerColour(p.colour);
            e.PickColour(p.button);
        }
        prompt.answerColour(headerBack);
        e.PickColour(frmThemeEditor::Colour::GHC);
        QCoreApplication::processEvents();
        const QImage cells = view->viewport()->grab().toImage();
        const QImage heads = header->grab().toImage();
        for (const Pick& p : picks) {
            const QRect rect =
                p.row < 0 ? section : view->visualRect(view->model()->index(p.row, p.column));
            // Smoothed text need not contain the exact colour, so a near one counts: a pixel 9 off
            // in red, green and blue sums to 27 and is enough, while 10 off in each sums to 30 and
            // is not.
            EXPECT_LT(Nearest(p.row < 0 ? heads : cells, rect, p.colour), 30)
                << static_cast<int>(p.button);
        }
        // The style shades a header section: its colour comes near the chosen one.
        EXPECT_LT(Nearest(heads, section, headerBack), headerBefore / 2);
    });
}

}  // namespace
