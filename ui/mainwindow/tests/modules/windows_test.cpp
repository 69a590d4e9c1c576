/*
 * Runs the window-level procedures of mdlMain, mdlGenericCodes and mdlInvestor against fake
 * windows, then reads labels, tables, menus, PDFs and files back to see what changed. Many of
 * these procedures find their windows by form and control name, so a test first builds windows
 * under the expected names and only then makes the call. Session values, the investor master, the
 * IPO list and the caption provider are shared by the whole process, which is why some checks save
 * and restore them or count from a starting value. Errors show up in two ways: some procedures
 * catch them and leave text in err::ReportText, while others raise them and are checked through
 * uitest::ErrorOf.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <algorithm>
#include <memory>
#include <optional>

#include "core/err/HuntERR31.h"
#include "core/files/IniFile.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LateBinding.h"
#include "core/forms/WindowIdentity.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/Report.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "core/vb/ErrorHook.h"
#include "core/vb/VbArray.h"
#include "core/vb/VbFormat.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/testsupport/temp_root.h"
#include "shell/modules/CaptionProvider.h"
#include "shell/modules/GenericCodesWindows.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MarketCalls.h"
#include "shell/modules/MessageCalls.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/mdlInvestor.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainPrint.h"
#include "shell/modules/mdlMainWindows.h"
#include "shell/modules/tests/ModuleFakes.h"
#include "testsupport/ErrorOf.h"
#include "testsupport/FreshForms.h"
#include "testsupport/PdfText.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/LookAheadList.h"
#include "widgets/StatusPanels.h"
#include "widgets/grid/FlexGrid.h"
#include "widgets/print/GridReport.h"
#include "widgets/print/PrintPreview.h"
#include "widgets/print/ReportArea.h"
#include "widgets/style/Glyphs.h"

namespace {

using fakes::Window;

// Each test starts with no windows left by the one before.
class BookGridFont : public uitest::FreshForms {};
class ErrorReportingOfTheProgram : public uitest::FreshForms {};
class GridPrinting : public uitest::FreshForms {};
class InvestorLists : public uitest::FreshForms {};
class InvestorNameResponse : public uitest::FreshForms {};
class LogoffReset : public uitest::FreshForms {};
class MenuLock : public uitest::FreshForms {};
// Shares its name with session::SessionValues, so code inside these tests has to write the session
// type with its namespace.
class SessionValues : public uitest::FreshForms {};
class SplitBookPrinting : public uitest::FreshForms {};
// Shares its name with widgets::StatusPanels; without the namespace, the test body would get this
// fixture instead of the widget.
class StatusPanels : public uitest::FreshForms {};
class WindowChecks : public uitest::FreshForms {};

// Key becomes the prefix plus the row number and Value the bare number, so "ORD" with 150 rows
// gives ORD0 to ORD149. Numbering restarts at 0 on each call, and the table must have both fields.
// Each row is posted before the next is appended.
void AddRows(grid::DataGrid& g, const QString& prefix, int rows) {
    for (int i = 0; i < rows; ++i) {
        g.table().append();
        g.table().setFieldByName("Key", QStringLiteral("%1%2").arg(prefix).arg(i));
        g.table().setFieldByName("Value", QString::number(i));
        g.table().post();
    }
}

// Renders the same 150 rows upright and sideways and checks the text extracted from the PDF. No
// page count is fixed, because it depends on the layout: the number of trader lines found is taken
// as the number of pages, and the other checks are measured against it.
TEST_F(GridPrinting, TheReportCarriesTitleHeaderLinesAndPageNumbers) {
    QTemporaryDir dir;
    for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        Window book("frmEQOrdBook");
        grid::DataGrid& g = *book.grid("grdThis");
        AddRows(g, "ORD", 150);
        const QString stamp =
            vb::Format(QDateTime(QDate(2009, 4, 5), QTime(9, 7, 3)), u"dd/mm/yyyy hh:mm:ss");
        // The handler captures by reference, so the stamp and the grid must outlive the rendering.
        // It runs for the areas the report creates, and mdlMain decides by the kind what goes into
        // each one.
        g.events.OnCreateReportArea = [&](print::ReportArea& area, int kind) {
            mdlMain::SetPrintProperties(area, kind, "ORDER BOOK", "Trader ID :DEALER1",
                                        "Date and Time : " + stamp);
            EXPECT_EQ(area.firstSetting(), 9);
            EXPECT_EQ(area.secondSetting(), 2);
        };
        print::GridReport report(g);
        report.setOrientation(orientation);
        const QString file = dir.filePath("book.pdf");
        ASSERT_TRUE(report.renderPdf(file));
        const QStringList texts = uitest::PdfTexts(file);
        // The title may appear once in the whole document, while the trader and date lines repeat
        // on every page. A title placed in the page header by mistake would be counted at least
        // twice here.
        EXPECT_EQ(texts.count("ORDER BOOK"), 1);
        const qsizetype pages = texts.count("Trader ID :DEALER1");
        EXPECT_GE(pages, 2);
        EXPECT_EQ(texts.count("Date and Time : 05/04/2009 09:07:03"), pages);
        EXPECT_TRUE(texts.contains(QStringLiteral("Page 1 of %1").arg(pages)));
        EXPECT_TRUE(texts.contains(QStringLiteral("Page %1 of %1").arg(pages)));
        // ORD149 is the last of the 150 rows, so finding it shows that the rows were not cut off
        // after the first pages.
        EXPECT_TRUE(texts.contains("ORD149"));
    }
}

// An investor login prints the investor id whatever the edition. Any other login prints the trader
// line in edition 4 and an empty line in edition 1. The areas are filled directly, without
// rendering a report.
TEST_F(GridPrinting, TheUserLineNamesTheInvestorOrTheTraderOfEditionFour) {
    session::SessionValues& s = session::Session();
    // The session is one shared object, so a full copy is taken here and put back at the end for
    // the tests that follow.
    const session::SessionValues saved = s;
    s.OwnInvestorId = QStringLiteral("INV001");
    s.Logon.UserName = QStringLiteral("DEALER1");
    struct Case {
        bool investor;
        int32_t edition;
        const char* line;
    };
    for (const Case c : {Case{true, 4, "Investor ID :INV001"},
                         {true, 1, "Investor ID :INV001"},
                         {false, 4, "Trader ID :DEALER1"},
                         {false, 1, ""}}) {
        s.InvestorLogin = c.investor;
        s.Edition = c.edition;
        print::ReportArea title(print::kReportTitle, true);
        mdlMain::SetUserPrintProperties(title, print::kReportTitle, QStringLiteral("BOOK"));
        ASSERT_EQ(title.texts().size(), 1u);
        EXPECT_EQ(title.texts()[0].text, "BOOK");
        print::ReportArea header(print::kPageHeader, true);
        mdlMain::SetUserPrintProperties(header, print::kPageHeader, QStringLiteral("BOOK"));
        ASSERT_GE(header.texts().size(), 2u);
        // The empty case still takes up the first text slot, which keeps the date line at index 1
        // in all four cases.
        EXPECT_EQ(header.texts()[0].text, c.line) << c.line;
        // The procedure reads the clock itself, so only the shape of the date and time can be
        // checked, not a value.
        EXPECT_TRUE(QRegularExpression(
                        QStringLiteral(R"(^Date and Time : \d\d/\d\d/\d{4} \d\d:\d\d:\d\d$)"))
                        .match(header.texts()[1].text)
                        .hasMatch())
            << header.texts()[1].text.toStdString();
    }
    s = saved;
}

TEST_F(GridPrinting, APreviewReplacesTheLastOneAndNoPrinterSaysSo) {
    uitest::ScriptedPrompt prompt;
    Window book("frmEQOrdBook");
    grid::DataGrid& g = *book.grid("grdThis");
    AddRows(g, "ORD", 3);
    // Moves off the first row on purpose, so that the later check for row 0 shows the preview call
    // itself moved the position, even when no printer was found.
    g.table().setRecNo(2);

    prompt.setPrinterAvailable(false);
    mdlMain::ShowGridPrintPreview(g);
    ASSERT_EQ(prompt.calls().size(), 1u);
    EXPECT_EQ(prompt.calls()[0].text, "Printer Not Available");
    EXPECT_EQ(prompt.calls()[0].title, "Kvo");
    EXPECT_EQ(prompt.calls()[0].icon, prompt::Icon::Critical);
    EXPECT_TRUE(print::OpenPreviews().empty());
    EXPECT_EQ(g.table().recNo(), 0);

    prompt.setPrinterAvailable(true);
    mdlMain::ShowGridPrintPreview(g);
    ASSERT_EQ(print::OpenPreviews().size(), 1u);
    // The id of the first preview is kept because that window is gone after the next call.
    // Afterwards one preview is open, the remembered id is a different one, and the old id no
    // longer leads to a widget.
    const int32_t first = mdlMain::RememberedPreview();
    EXPECT_EQ(first, print::OpenPreviews()[0]->hWnd());
    mdlMain::ShowGridPrintPreview(g);
    ASSERT_EQ(print::OpenPreviews().size(), 1u);
    EXPECT_NE(mdlMain::RememberedPreview(), first);
    EXPECT_EQ(forms::WidgetFromWindowId(first), nullptr);

    vb::Array<int32_t> handles;
    EXPECT_EQ(mdlMain::FindWindowLike(handles, 0, "*", "*PrintPreviewFrame"),
              mdlMain::RememberedPreview());
    // Matches are stored from index 1 and slot 0 stays 0, so one match gives an upper bound of 1.
    // With no match the array still has slot 0, the upper bound is 0 and the function returns 0.
    EXPECT_EQ(handles.UBound(), 1);
    EXPECT_EQ(handles(0), 0);
    print::CloseAllPreviews();
    EXPECT_EQ(mdlMain::FindWindowLike(handles, 0, "*", "*PrintPreviewFrame"), 0);
    EXPECT_EQ(handles.UBound(), 0);
    EXPECT_EQ(handles(0), 0);
}

// The main window's commands and the other windows the menu lock touches.
// What the lock reaches in other areas: the index panel and the hidden window's Configure item.
struct IndexPanelRecorder final : modules::NotLoaded<modules::MarketCalls> {
    // The optional starts empty, so comparing it with false also proves that the call was made: an
    // untouched recorder equals neither true nor false.
    void SetIndexPanelEnabled(bool enabled) override { panel = enabled; }
    std::optional<bool> panel;
};
// Overrides the one call the menu lock makes in this area and inherits the rest from NotLoaded. As
// in the recorder above, an empty value means the call never came.
struct ConfigRecorder final : modules::NotLoaded<modules::MessageCalls> {
    void SetIndexConfigEnabled(bool enabled) override { config = enabled; }
    std::optional<bool> config;
};

// A main window with nine menus, a toolbar and recorders for the calls that leave it. Member order
// matters: the window comes before the toolbar and the calls object that use it, and each recorder
// comes before the object that installs it. Destruction runs in reverse, so a recorder is
// uninstalled before it goes away. The menus and actions belong to their Qt parents; the pointers
// here only refer to them.
struct MainWindowFake {
    MainWindowFake() {
        auto* bar = new QMenuBar(&main);
        // Tests depend on this order. Index 1 is mnuTrading, index 6 is mniWindow, and mnuOther
        // must stay last because it stands for a menu the lock does not touch.
        for (const char* name : {"mnuMarkets", "mnuTrading", "mniMfipo", "mnuTransfer",
                                 "mnuStatements", "miView", "mniWindow", "mnuHelp", "mnuOther"}) {
            QMenu* menu = bar->addMenu(QString::fromLatin1(name));
            menu->setObjectName(QString::fromLatin1(name));
            menus.push_back(menu);
        }
        QAction* details = menus[1]->addAction("Investor Details");
        details->setObjectName("mniInvestorDetails");
        greyed = menus[1]->addAction("Greyed");
        // Disabled before any lock, so a test can tell whether unlocking leaves an item's own
        // state alone or simply enables everything.
        greyed->setEnabled(false);
        serverTime = menus[6]->addAction("Hide System Time");
        serverTime->setObjectName("mniServerTime");
    }
    Window main{"frmMainRix"};
    std::vector<QMenu*> menus;
    QToolBar* toolbar = new QToolBar(&main);
    QAction* greyed;
    QAction* serverTime;
    IndexPanelRecorder market;
    ConfigRecorder messages;
    const modules::ScopedAreaCalls<modules::MarketCalls> marketInstalled{market};
    const modules::ScopedAreaCalls<modules::MessageCalls> messagesInstalled{messages};
    fakes::MainWindow calls{main, *toolbar};
};

// Locks once and unlocks twice. The lock has to reach the menus, the toolbar and the two recorded
// areas, and the unlock has to undo all of it.
TEST_F(MenuLock, DisablingAndEnablingTheMainCommands) {
    MainWindowFake w;
    mdlMain::DisableMainMenus();
    EXPECT_TRUE(mdlMain::MenusLocked());
    // Stops one short of the end, covering indexes 0 to 7 and leaving mnuOther for its own check.
    // The menu and its menuAction are both tested, since the action is what the menu bar shows.
    for (size_t i = 0; i + 1 < w.menus.size(); ++i) {
        EXPECT_FALSE(w.menus[i]->isEnabled()) << i;
        EXPECT_FALSE(w.menus[i]->menuAction()->isEnabled()) << i;
    }
    EXPECT_TRUE(w.menus.back()->isEnabled());
    EXPECT_FALSE(w.toolbar->isEnabled());
    EXPECT_EQ(w.market.panel, false);
    EXPECT_EQ(w.messages.config, false);
    EXPECT_FALSE(forms::Control<QAction>(w.main, "mniInvestorDetails").isEnabled());

    mdlMain::EnableMainMenus();
    // The second call finds nothing locked and must change nothing; the checks below see the state
    // after both calls.
    mdlMain::EnableMainMenus();
    EXPECT_FALSE(mdlMain::MenusLocked());
    for (QMenu* menu : w.menus) {
        EXPECT_TRUE(menu->isEnabled());
    }
    EXPECT_TRUE(w.toolbar->isEnabled());
    EXPECT_EQ(w.market.panel, true);
    EXPECT_EQ(w.messages.config, true);
    EXPECT_TRUE(forms::Control<QAction>(w.main, "mniInvestorDetails").isEnabled());
    // This item was grey before the lock and must still be grey after it. An unlock that enabled
    // every action it met would fail here.
    EXPECT_FALSE(w.greyed->isEnabled());
}

// The windows below hold 15 grids. Two of them are named grdThis2, one in each three-grid split
// book, and keep their font, which leaves the thirteen that change.
TEST_F(BookGridFont, ThirteenGridsTakeTheFontTheThirdSplitGridKeepsItsOwn) {
    std::vector<std::unique_ptr<Window>> windows;
    const auto add = [&](const char* name, std::initializer_list<const char*> grids) {
        // Windows are held by pointer so that they stay at the same address while the vector
        // grows.
        windows.push_back(std::make_unique<Window>(name));
        for (const char* g : grids) {
            windows.back()->grid(g);
        }
    };
    add("frmEQOrdBook", {"grdThis"});
    add("frmEQOrdBook_Split", {"grdThis", "grdThis1", "grdThis2"});
    add("frmEQTradeBook", {"grdThis"});
    add("frmEQTradeBook_Split", {"grdThis", "grdThis1", "grdThis2"});
    add("frmInvestorOrdBook", {"grdThis"});
    add("frmInvestorOrdBook_Split", {"grdThis", "grdThis1"});
    add("frmInvestorTradeBook", {"grdThis"});
    add("frmInvestorTradeBook_Split", {"grdThis", "grdThis1"});
    add("frmOrderTrail", {"grdHist"});
    // Taken before the first ApplyToGrid call. One sample serves for both grdThis2 grids, as both
    // are compared with it.
    const QFont before = forms::Control<grid::DataGrid>(*windows[1], "grdThis2").view()->font();

    mdlMain::ApplyToGrid("Verdana", "10");
    // The requested name goes through the same mapping that the grids are expected to use, so the
    // test does not depend on Verdana being installed.
    const QString family = style::MapFontFamily("Verdana");
    for (const auto& w : windows) {
        for (grid::DataGrid* g : w->findChildren<grid::DataGrid*>()) {
            if (g->objectName() == "grdThis2") {
                EXPECT_EQ(g->view()->font(), before);
                continue;
            }
            EXPECT_EQ(g->view()->font().family(), family) << w->name().toStdString();
            EXPECT_EQ(g->view()->font().pointSizeF(), 10.0);
        }
    }
    // A size that is no number stops at the first grid; it keeps the new name.
    mdlMain::ApplyToGrid("Arial", "big");
    // The call returns normally although the size could not be converted; the error is only found
    // in the preserved error and the report text.
    EXPECT_EQ(err::PreservedError().number, err::kTypeMismatch);
    EXPECT_TRUE(err::ReportText().contains("Method: ApplyToGrid "));
    EXPECT_EQ(forms::Control<grid::DataGrid>(*windows[0], "grdThis").view()->font().family(),
              style::MapFontFamily("Arial"));
}

// Fills every kind of window the reset touches, some shown and some only loaded, runs the reset
// and checks each one. Fields start out filled, disabled or non-zero, so an untouched window
// cannot pass by accident. The reset is then run twice more with the message window in other
// states.
TEST_F(LogoffReset, InvestorWindowsTheMessagesAndTheSessionTotalsAreEmptied) {
    MainWindowFake main;
    main.main.Show();
    Window shownBook("frmInvestorOrdBook");
    // Filled and disabled, so the reset must both clear the box and make it usable again for the
    // next login.
    shownBook.edit("edtInvestorID", "INV1")->setEnabled(false);
    AddRows(*shownBook.grid("grdThis"), "ORD", 3);
    shownBook.Show();
    Window hiddenBook("frmInvestorOrdBook_Split");
    hiddenBook.edit("edtInvestorID", "INV2");
    AddRows(*hiddenBook.grid("grdThis"), "ORD", 2);
    hiddenBook.grid("grdThis1");
    // Loads the window without showing it, which is the state the reset must not skip.
    hiddenBook.ensureLoaded();
    fakes::MessageWindow messages;
    messages.Show();
    fakes::Statement statement("frmStockStatement");
    statement.combo("cmbInvestorID", {"INV1"})->setListIndex(0);
    statement.plain("cmdPrint");
    statement.Show();
    std::vector<std::unique_ptr<Window>> margins;
    // Two windows share one form name, the first shown and the second only loaded. The reset must
    // reach both, not just the first one found by that name.
    for (int i = 0; i < 2; ++i) {
        margins.push_back(std::make_unique<Window>("frmFnoMarginCons"));
        margins[i]->combo("cmbInvestorID", {"INV1"})->setListIndex(0);
        auto* carry = new grid::FlexGrid(margins[i].get());
        carry->setObjectName("grdCarryFwd");
        carry->setRows(9);
        margins[i]->ensureLoaded();
    }
    margins[0]->Show();
    Window total("frmTotal");
    AddRows(*total.grid("grdThis"), "EQ", 2);
    fakes::Book trades("frmEQTradeBook", fakes::Book::Kind::Trades, 1);
    fakes::Book split("frmEQTradeBook_Split", fakes::Book::Kind::Trades, 3);
    // Non-zero counters of 5 and 6 make the twenty zeros expected later meaningful.
    trades.setCounters(5);
    split.setCounters(6);
    // The quick entry's box is spelt its own way; the reset reaches it all the same.
    fakes::Ticket quick("frmQOrderEntry");
    quick.InvestorBox()->setText("INV3");
    quick.InvestorBox()->setEnabled(false);
    quick.Show();

    mdlMain::ResetInvestorViews();

    EXPECT_EQ(quick.InvestorBox()->text(), "");
    EXPECT_TRUE(quick.InvestorBox()->isEnabled());

    EXPECT_EQ(modules::TextOf(shownBook, "edtInvestorID"), "");
    EXPECT_TRUE(modules::IsEnabled(shownBook, "edtInvestorID"));
    // The order books have their tables closed, not just emptied; the totals window further down
    // is treated differently.
    EXPECT_FALSE(forms::Control<grid::DataGrid>(shownBook, "grdThis").table().isOpen());
    // Hidden, a book holds its investor's rows all the same: they go too.
    EXPECT_EQ(modules::TextOf(hiddenBook, "edtInvestorID"), "");
    EXPECT_FALSE(forms::Control<grid::DataGrid>(hiddenBook, "grdThis").table().isOpen());

    // The five panes share one object name and are told apart by their Index property. Panes 1 and
    // 2 keep their text and the other three are cleared.
    const auto panes = messages.findChildren<QPlainTextEdit*>("Log_txt");
    ASSERT_EQ(panes.size(), 5);
    for (QPlainTextEdit* pane : panes) {
        const int index = pane->property("Index").toInt();
        EXPECT_EQ(pane->toPlainText(),
                  index == 1 || index == 2 ? QString("pane %1").arg(index) : QString())
            << index;
    }
    // A compact message window stays compact; only an enlarged one is switched back.
    EXPECT_EQ(messages.enlarged, 0);
    EXPECT_TRUE(forms::Control<grid::DataGrid>(messages, "grdnews").table().isOpen());

    EXPECT_EQ(statement.beforeUnload, 1);
    EXPECT_FALSE(modules::IsEnabled(statement, "cmdPrint"));
    EXPECT_EQ(modules::TextOf(statement, "cmbInvestorID"), "");

    for (const auto& m : margins) {
        EXPECT_EQ(modules::TextOf(*m, "cmbInvestorID"), "");
        // The carry-forward grid began with 9 rows and is cut to 4, and the window gets a height
        // of 1200, in the shown window and the hidden one alike.
        EXPECT_EQ(forms::Control<grid::FlexGrid>(*m, "grdCarryFwd").Rows(), 4);
        EXPECT_EQ(m->Height(), 1200);
    }

    // The totals lose their rows but the table stays open, so later code can add rows without
    // opening it again.
    EXPECT_EQ(forms::Control<grid::DataGrid>(total, "grdThis").table().recordCount(), 0);
    EXPECT_TRUE(forms::Control<grid::DataGrid>(total, "grdThis").table().isOpen());
    EXPECT_EQ(trades.counters(), std::vector<int>(20, 0));
    EXPECT_EQ(split.counters(), std::vector<int>(20, 0));
    // The item began as "Hide System Time", so the reset has also turned the caption round.
    EXPECT_EQ(main.serverTime->text(), "Show System Time");

    // Puts the fake into its enlarged state. The count was 0 after the first reset and must now be
    // exactly 1.
    messages.altt = true;
    mdlMain::ResetInvestorViews();
    EXPECT_EQ(messages.enlarged, 1);

    // Hidden by its close box, the message window is emptied all the same: the next user must
    // not find this one's lines in it.
    messages.Hide();
    for (QPlainTextEdit* pane : panes) {
        pane->setPlainText(QStringLiteral("Order Sent for Client INV1"));
    }
    mdlMain::ResetInvestorViews();
    for (QPlainTextEdit* pane : panes) {
        const int index = pane->property("Index").toInt();
        // Both sides are booleans: a pane is empty exactly when its index is neither 1 nor 2, the
        // same rule as for the visible window.
        EXPECT_EQ(pane->toPlainText().isEmpty(), index != 1 && index != 2) << index;
    }
}

// Feeds five rows to the investor master and follows them into the look-ahead list, the search and
// the name labels. The rows include an empty id, an id of spaces and a repeated id.
TEST_F(InvestorLists, FillingFindingAndTheNameLabel) {
    for (const auto& [id, name, flag] : {std::tuple{"", "", ""},
                                         {"ACME01", "Acme Traders", "Y"},
                                         {"  ", "Blank", "N"},
                                         {"BETA02", "Beta Funds", "N"},
                                         {"BETA02", "Beta Again", "N"}}) {
        mdlLineReader::AppendInvestorRow(id, name, flag, "F");
    }
    widgets::LookAheadList list;
    // With the loaded flag off, the list stays empty even though the master already has rows.
    startup::State().IsInvestorMasterLoaded = false;
    mdlGenericCodes::LoadInvestor(list, 1500);
    EXPECT_EQ(list.ListCount(), 0);

    startup::State().IsInvestorMasterLoaded = true;
    mdlGenericCodes::LoadInvestor(list, 1500);
    // Of the five rows, the two blank ids are left out and both BETA02 rows are kept, which gives
    // three. List positions count from 1.
    ASSERT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.ItemText(1), "ACME01");
    EXPECT_EQ(list.ItemText(2), "BETA02");
    EXPECT_EQ(list.ItemText(3), "BETA02");
    mdlGenericCodes::LoadInvestor(list, 3000);  // a filled list stays as it is
    EXPECT_EQ(list.ListCount(), 3);

    list.hide();
    // The search ignores case and matches the start of the id. Of the two BETA02 entries it takes
    // the first, at position 2. A hit shows the hidden list, and a miss hides it again.
    mdlGenericCodes::FindInvestorInList(list, "be");
    EXPECT_TRUE(mdlGenericCodes::InvestorFoundFlag());
    EXPECT_EQ(list.SelectedItem(), 2);
    EXPECT_FALSE(list.isHidden());
    mdlGenericCodes::FindInvestorInList(list, "zz");
    EXPECT_FALSE(mdlGenericCodes::InvestorFoundFlag());
    EXPECT_TRUE(list.isHidden());

    Window window("frmInvestorOrdBook");
    QLabel* name = window.label("lbltxtInvName", "old");
    QLabel* caption = window.label("lblInvestName", "old");
    // Spaces around the id are ignored. A known id gives its name, in yellow for ACME01, whose
    // flag is Y. An unknown id still returns true and keeps the caption, but with an empty name
    // and green as the colour. Only the blank id returns false and clears the caption as well.
    EXPECT_TRUE(mdlGenericCodes::ShowInvestorName({*name, *caption}, " ACME01 "));
    EXPECT_EQ(name->text(), "Acme Traders");
    EXPECT_EQ(name->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    EXPECT_EQ(caption->text(), "Investor Name");
    EXPECT_TRUE(mdlGenericCodes::ShowInvestorName({*name, *caption}, "NOBODY"));
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(name->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_EQ(caption->text(), "Investor Name");
    EXPECT_FALSE(mdlGenericCodes::ShowInvestorName({*name, *caption}, "   "));
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(caption->text(), "");
}

// Plays four name responses with the same investor data but different pending requests. Each one
// adds a row to the master, and the request decides which code column is filled and which window
// is asked to show the name.
TEST_F(InvestorNameResponse, TheAskingWindowShowsTheNameAndTheMasterGainsARow) {
    fakes::Settings settings;
    // Requests carry market display names, so these must be set before the first response for the
    // names to be recognised.
    refdata::MarketDisplayNames().NseEquity = "NSE EQ";
    refdata::MarketDisplayNames().Mcx = "MCX";
    // A window that asks for names, and one of another asked name that does not.
    struct Asker : Window, mdlInvestor::InvestorNameLabels {
        Asker() : Window("frmEQOddLotOrderEntry") {}
        QLabel& InvestorNameLabel() override { return *name; }
        QLabel& InvestorNameCaption() override { return *caption; }
        // These initialisers run after the Window base is built, which is what allows label() to
        // be called here.
        QLabel* name = label("lbltxtInvName");
        QLabel* caption = label("lblInvestName");
    } entry;
    entry.ensureLoaded();
    Window other("frmQOrderEntry");
    QLabel* otherName = other.label("lbltxtInvName");
    other.ensureLoaded();
    const refdata::InvestorTable& master = mdlLineReader::InvestorMaster();
    const int before = master.RowCount();  // rows an earlier test of the process added stay
    // Pairs a request with the one column that should receive the code. Count is no real column
    // and stands for none of them.
    struct Case {
        const char* request;
        refdata::InvestorCol column;
    };
    mdlInvestor::Response() = {"C100", "UCC9", "Mr Rao"};
    // A request reads window, market and instrument, split by bars. NSE EQ with EQUITY fills
    // UccCode5, NSE EQ with FUTCUR fills UccCode7, and MCX with FUTCOM fills UccCode8. A market
    // that matches no display name leaves all three empty, but the row is still added.
    for (const Case c :
         {Case{"frmEQOddLotOrderEntry|NSE EQ|EQUITY", refdata::InvestorCol::UccCode5},
          {"frmQOrderEntry|NSE EQ|FUTCUR", refdata::InvestorCol::UccCode7},
          {"frmEQOddLotOrderEntry|MCX|FUTCOM", refdata::InvestorCol::UccCode8},
          {"frmEQOddLotOrderEntry|OTHER|EQUITY", refdata::InvestorCol::Count}}) {
        mdlInvestor::PendingRequest() = c.request;
        mdlInvestor::CallResponseInvestor();
        const int row = master.RowCount() - 1;
        EXPECT_EQ(master.Get(row, refdata::InvestorCol::InvestorId), "C100");
        EXPECT_EQ(master.Get(row, refdata::InvestorCol::InvestorName), "Mr Rao");
        EXPECT_EQ(master.Get(row, refdata::InvestorCol::InvestorFlag), "N");
        EXPECT_EQ(master.Get(row, refdata::InvestorCol::RowSource), "Q");
        for (const auto col : {refdata::InvestorCol::UccCode5, refdata::InvestorCol::UccCode7,
                               refdata::InvestorCol::UccCode8}) {
            EXPECT_EQ(master.Get(row, col), col == c.column ? "UCC9" : "") << c.request;
        }
    }
    // Four responses give four rows although the id is C100 each time: a repeated investor is
    // appended, not merged.
    EXPECT_EQ(master.RowCount(), before + 4);
    EXPECT_EQ(entry.name->text(), "Mr Rao");
    EXPECT_EQ(entry.caption->text(), "Investor Name");
    // This window has the label but does not implement InvestorNameLabels, so the name cannot
    // reach it. The refusal is logged, as the last check shows, and the row is added all the same.
    EXPECT_EQ(otherName->text(), "");
    EXPECT_EQ(settings.lines.front(),
              "3/1 <--User Name Response-->Mr Rao Acc code-->C100 UccCode-->UCC9");
    EXPECT_TRUE(std::any_of(settings.lines.begin(), settings.lines.end(), [](const QString& l) {
        return l.startsWith("3/1 frmQOrderEntry.InvestorNameLabels is not available (");
    }));
}

TEST_F(WindowChecks, LoadedFormsDepthNumbersAndSavedWorkspaces) {
    const pelk::testing::TempRoot root;
    Window loaded("frmA");
    loaded.ensureLoaded();
    // Built but never loaded: the object exists, yet IsFormLoaded must say false.
    Window created("frmB");
    EXPECT_TRUE(mdlGenericCodes::IsFormLoaded(loaded));
    EXPECT_FALSE(mdlGenericCodes::IsFormLoaded(created));

    vb::Array<int32_t>& depth = session::Session().DepthWindowHandles;
    EXPECT_EQ(mdlGenericCodes::GetCurrentDepthNo(7), 0);
    // ReDim takes the upper bound, so this makes three slots, 0 to 2. Before it the array has
    // none, and the lookup above had to return 0 without failing.
    depth.ReDim(2);
    depth(0) = 11;
    depth(1) = 22;
    depth(2) = 22;
    // Handle 22 sits in slots 1 and 2 and the first wins. Handle 11 gives 0 because it is in slot
    // 0, and 99 gives 0 because it is absent, so a caller cannot tell those two apart by the
    // result.
    EXPECT_EQ(mdlGenericCodes::GetCurrentDepthNo(22), 1);
    EXPECT_EQ(mdlGenericCodes::GetCurrentDepthNo(11), 0);
    EXPECT_EQ(mdlGenericCodes::GetCurrentDepthNo(99), 0);

    const QString cfg = QString::fromStdString(
        platform::MapPath(session::Session().ConfigFolder.toStdString()).string());
    QDir().mkpath(cfg);
    EXPECT_FALSE(mdlGenericCodes::AnyWorkSpaceSaved());
    // The temporary file object closes at the end of the statement and leaves an empty file.
    // Number 6 does not count as a saved workspace while number 5 does, and an empty file is
    // enough.
    QFile(cfg + "/TworkSpace6.txt").open(QIODevice::WriteOnly);
    EXPECT_FALSE(mdlGenericCodes::AnyWorkSpaceSaved());
    QFile(cfg + "/TworkSpace5.txt").open(QIODevice::WriteOnly);
    EXPECT_TRUE(mdlGenericCodes::AnyWorkSpaceSaved());
}

TEST_F(SplitBookPrinting, BothGridsRowsGoToThePrintGrid) {
    Window split("frmEQOrdBook_Split");
    grid::DataGrid& buys = *split.grid("grdThis");
    grid::DataGrid& sells = *split.grid("grdThis1");
    grid::DataGrid& print = *split.grid("grdThis2");
    // Leftover rows from an earlier print. With both source grids empty they must still be
    // removed, and the result is 0.
    AddRows(print, "OLD", 4);
    EXPECT_EQ(mdlGenericCodes::SetupPrintGrid(buys, sells, print), 0);
    EXPECT_EQ(print.table().recordCount(), 0);

    AddRows(buys, "B", 3);
    AddRows(sells, "S", 2);
    EXPECT_EQ(mdlGenericCodes::SetupPrintGrid(buys, sells, print), 5);
    ASSERT_EQ(print.table().recordCount(), 5);
    // Rows of the first grid come first: B0 to B2 fill rows 0 to 2, then S0 and S1 fill rows 3 and
    // 4. The last check reads the Value of S1, which is 1.
    EXPECT_EQ(print.table().value(0, 0).toString(), "B0");
    EXPECT_EQ(print.table().value(3, 0).toString(), "S0");
    EXPECT_EQ(print.table().value(4, 1).toString(), "1");
    EXPECT_FALSE(print.table().suspended());

    // A print grid without the fields fails, reports, and is not left frozen.
    Window other("frmX");
    grid::DataGrid& wrong = *other.grid("grdThis2", {"Other"});
    // A failure returns 0, the same as two empty sources, so only the report text tells them
    // apart.
    EXPECT_EQ(mdlGenericCodes::SetupPrintGrid(buys, sells, wrong), 0);
    EXPECT_TRUE(err::ReportText().contains("Method: mdlGenericCodes.SetupPrintGrid "));
    EXPECT_FALSE(wrong.table().suspended());
}

TEST_F(StatusPanels, APanelTakesItsTextColoursAlignmentAndWeight) {
    QStatusBar bar;
    widgets::StatusPanels panels(&bar);
    for (int i = 1; i <= 9; ++i) {
        panels.addPanel(QStringLiteral("P%1").arg(i), 80);
    }
    int32_t left = 0;
    bool bold = true;
    // Colours are given with red in the lowest byte: 0x0000FF below becomes pure red, not blue.
    // Alignment 0 is left and 1 is right.
    mdlGenericCodes::DrawStatusBarPanel(panels, 7, "Gainer: 12", 0x008000, 0xC0C0C0, left, bold);
    QLabel* gainer = panels.panel(7);
    EXPECT_EQ(gainer->text(), "Gainer: 12");
    EXPECT_EQ(gainer->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_EQ(gainer->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_TRUE(gainer->font().bold());
    EXPECT_TRUE(gainer->alignment() & Qt::AlignLeft);

    int32_t right = 1;
    bool plain = false;
    mdlGenericCodes::DrawStatusBarPanel(panels, 8, "Loser: 3", 0x0000FF, 0, right, plain);
    EXPECT_TRUE(panels.panel(8)->alignment() & Qt::AlignRight);
    EXPECT_FALSE(panels.panel(8)->font().bold());
    EXPECT_EQ(panels.panel(8)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    int32_t centre = 2;
    // There are only nine panels, so number 12 does not exist. Nothing is checked afterwards; the
    // step passes if the call returns without raising an error.
    mdlGenericCodes::DrawStatusBarPanel(panels, 12, "none", 0, 0, centre, plain);
}

// Goes through the simple getters, then the two index searches, then the caption provider and
// settings files. The later steps change the shared session, including its configuration folder.
TEST_F(SessionValues, GettersSearchesAndTheSettingsFiles) {
    const pelk::testing::TempRoot root;
    EXPECT_EQ(mdlMain::GetLogonStatusText(), "0");
    EXPECT_EQ(mdlMain::Get_UserName(), "");
    // With no password kept, an empty one must not count as a match.
    EXPECT_FALSE(mdlMain::IsLogonPassword(""));
    session::LogonValues& logon = session::Session().Logon;
    logon.ResponseCode = 0;
    // Differs from the response code of 0, so the status text "5" shows that the kept value is the
    // one reported.
    logon.KeptExpiryStatus = 5;
    logon.PasswordExpiryDays = 12;
    logon.ParticipantId = "PART1";
    logon.UserName = "DEALER1";
    logon.LastLogonDate = 20090415;
    session::KeepLogonPassword("pw1");
    EXPECT_EQ(mdlMain::GetLogonStatusText(), "5");
    EXPECT_EQ(mdlMain::Get_LogonStatus(), "5");
    EXPECT_EQ(mdlMain::GetPasswordExpiryDays(), "12");
    EXPECT_EQ(mdlMain::GetParticipantID(), "PART1");
    EXPECT_EQ(mdlMain::Get_UserName(), "DEALER1");
    EXPECT_EQ(mdlMain::GetLastLogonDate(), 20090415);
    EXPECT_TRUE(mdlMain::IsLogonPassword("pw1"));
    logon.ResponseCode = 99;  // the log-off response's code replaces the log-on's
    EXPECT_EQ(mdlMain::Get_Response(), 99);

    auto issues = std::make_shared<CIPOCollection>();
    // Two of the numbers are padded with spaces to nine characters. The comparison is exact, so
    // the padded 123 finds entry 3 and the plain one entry 1, while a plain 456 finds nothing.
    // Positions count from 1, and 0 means not found.
    for (const char* number : {"123", "456      ", "123      "}) {
        auto issue = std::make_shared<CIPO>();
        issue->TeskInstrNo = number;
        issues->Add(issue);
    }
    refdata::gIPOMasterList() = issues;
    EXPECT_EQ(mdlMain::GetIPOIndexByInstrNo("123      "), 3);
    EXPECT_EQ(mdlMain::GetIPOIndexByInstrNo("456"), 0);
    EXPECT_EQ(mdlMain::GetIPOIndexByInstrNo("123"), 1);

    session::SessionValues& s = session::Session();
    s.MarketWatchHandles.ReDim(3);
    s.MarketWatchHandles(0) = 5;
    s.MarketWatchHandles(1) = 7;
    s.MarketWatchHandles(2) = 5;
    s.MarketWatchHandles(3) = 9;
    // Slots 0 to 2 are searched. Handle 5 is in slots 0 and 2 and gives 2, so the later one wins.
    // Handle 9 is in slot 3, past the current slot, and gives 0 just like a handle that is absent.
    s.CurrentWatchSlot = 2;
    EXPECT_EQ(mdlMain::GetMWIndexByHwnd(5), 2);
    EXPECT_EQ(mdlMain::GetMWIndexByHwnd(7), 1);
    EXPECT_EQ(mdlMain::GetMWIndexByHwnd(9), 0);
    EXPECT_EQ(mdlMain::GetMWIndexByHwnd(1), 0);
    // Slot 4 lies past the upper bound of 3, so the search runs off the array and raises an error
    // that reaches the caller.
    s.CurrentWatchSlot = 4;
    EXPECT_EQ(uitest::ErrorOf([] { mdlMain::GetMWIndexByHwnd(1); }), err::kSubscriptOutOfRange);

    // The caption provider is created once; the files follow the configuration folder. Until
    // the process has one, there is none without a caption book (an earlier test in the same
    // process may have made it).
    if (mdlMain::CaptionProvider() == nullptr) {
        // Registering returns the factory that was there before. It is put back after the check,
        // so that the empty one does not stay registered.
        const mdlMain::CaptionBookFactory previous = mdlMain::RegisterCaptionBook({});
        EXPECT_EQ(uitest::ErrorOf([] { mdlMain::InitIniFiles(); }), 429);
        mdlMain::RegisterCaptionBook(previous);
    }
    struct Captions : mdlMain::ICaptionBook {
        QString SetText(int32_t number) override { return QString::number(number); }
    };
    mdlMain::RegisterCaptionBook([] { return std::make_unique<Captions>(); });
    mdlMain::InitIniFiles();
    mdlMain::ICaptionBook* provider = mdlMain::CaptionProvider();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->SetText(12), "12");
    s.ConfigFolder = "C:\\Corvane\\Pelk\\Other\\";
    mdlMain::InitIniFiles();
    // The second call moves the three files to the new folder but keeps the same provider object,
    // so a pointer taken earlier stays valid.
    EXPECT_EQ(mdlMain::CaptionProvider(), provider);
    EXPECT_TRUE(mdlMain::ThemesIni().path().endsWith("/Corvane/Pelk/Other/themes.ini"));
    EXPECT_TRUE(mdlMain::WatchListIni().path().endsWith("/MW.INI"));
    EXPECT_TRUE(mdlMain::SettingsIni().path().endsWith("/Settings.ini"));
}

}  // namespace

namespace {

// Two different ReportError functions are called with the same overflow error, and both must end
// up in the one report text. The space after each expected method name makes sure the whole name
// is matched and not just its beginning.
TEST_F(ErrorReportingOfTheProgram, LayersAndReferenceDataReportThroughTheLibrary) {
    err::SetErrorReportMode(true);
    err::ErrorInfo overflow;
    overflow.number = err::kOverflow;
    overflow.description = "Overflow";
    err::ReportError("frmMW.grdMW_KeyDown", overflow);
    EXPECT_TRUE(err::ReportText().contains("Method: frmMW.grdMW_KeyDown "));
    refdata::ReportError("mdlLineReader.ScripFilesRead", overflow);
    EXPECT_TRUE(err::ReportText().contains("Method: mdlLineReader.ScripFilesRead "));
}

}  // namespace
