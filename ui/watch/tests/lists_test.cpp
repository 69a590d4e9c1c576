// Watch lists in MW.INI: the store's operations on file fixtures, the resolution of a list
// against generated reference masters, and the navigation window.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

#include "core/files/IniFile.h"
#include "core/forms/FormRegistry.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "pelk/controls/quote_grid.h"
#include "pelk/gen/masters.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/Procedures.h"
#include "testsupport/ScriptedPrompt.h"
#include "watch/WatchFieldNames.h"
#include "watch/WatchListStore.h"
#include "watch/WatchServices.h"
#include "watch/frmComputation.h"
#include "watch/frmMW.h"
#include "watch/frmMwNavigatiion.h"
#include "watch/tests/WatchListsFixture.h"

namespace {

namespace lists = watch::lists;
using pelk::gen::Instrument;
using pelk::gen::Segment;

using watchtest::Q;
using watchtest::WatchLists;

TEST_F(WatchLists, CreateSaveAndAddModeNeverOverwrite) {
    // A new list is a section holding just the placeholder key NONE, which goes once scrips are
    // saved.
    ASSERT_TRUE(lists::SaveWatchList("L1"));
    EXPECT_EQ(ini().keys("L1"), QStringList({"NONE"}));
    // The middle scrip has no symbol: it is skipped, but its place still uses up number 1, so the
    // keys run S0, S2 with a gap.
    lists::SaveWatchSymbols({{"ACC", "NSE", "1-22"}, {"", "NSE", "1-0"}, {"INFY", "BSE", "2-5"}},
                            "L1", false);
    EXPECT_EQ(ini().keys("L1"), QStringList({"S0", "USymbol0", "S2", "USymbol2"}));
    ini().write("L1", "THEME", "Pelk CLASSIC");
    // A scrip is a pair of keys, so both go; what remains is one scrip numbered 2, and counting
    // scrips would give the new one a wrong number.
    ini().removeKey("L1", "S0");
    ini().removeKey("L1", "USymbol0");
    // One scrip shown, but S2 exists: the new one takes 3.
    lists::SaveWatchSymbols({{"TCS", "NSE", "1-30"}}, "L1", true);
    // Add mode leaves the other keys of the section where they stand: THEME keeps its place and
    // the new pair comes after it.
    EXPECT_EQ(ini().keys("L1"), QStringList({"S2", "USymbol2", "THEME", "S3", "USymbol3"}));
    EXPECT_EQ(ini().read("L1", "S2"), "INFY/BSE");
    EXPECT_EQ(ini().read("L1", "S3"), "TCS/NSE");
    // With no list name there is no section to write to, and the save reports failure.
    EXPECT_FALSE(lists::SaveWatchSymbols({{"X", "NSE", "1-1"}}, "", false));
}

TEST_F(WatchLists, AddModeAfterTheLargestNumberWritesNothing) {
    // 2147483646 is one below the largest 32-bit signed integer, so a single number, 2147483647,
    // is left for add mode.
    write("[L1]\r\nS2147483646=ACC/NSE\r\nUSymbol2147483646=1-22\r\n");
    // One more number fits; two do not, and neither is written.
    EXPECT_FALSE(
        lists::SaveWatchSymbols({{"TCS", "NSE", "1-30"}, {"INFY", "BSE", "2-5"}}, "L1", true));
    // All or nothing: TCS would have fitted, but INFY would need 2147483648, so the section still
    // has its one pair.
    EXPECT_EQ(ini().keys("L1"), QStringList({"S2147483646", "USymbol2147483646"}));
    EXPECT_TRUE(lists::SaveWatchSymbols({{"TCS", "NSE", "1-30"}}, "L1", true));
    EXPECT_EQ(ini().read("L1", "S2147483647"), "TCS/NSE");
    // Now the largest number itself is taken, and even one scrip is refused; the section stays at
    // two pairs, four keys.
    EXPECT_FALSE(lists::SaveWatchSymbols({{"INFY", "BSE", "2-5"}}, "L1", true));
    EXPECT_EQ(ini().keys("L1").size(), 4);
}

TEST_F(WatchLists, ResolvingTakesKnownUniqueSymbolsThenTheSymbolRule) {
    const Instrument& nse = First(Segment::NseEquity);
    const Instrument* rixFound = nullptr;
    // Look for a Rix instrument whose code differs from the NSE symbol, ignoring case; the same
    // symbol would mix up what S2 tests with S0 and S1.
    for (const Instrument& i : universe().instruments) {
        if (i.segment == Segment::RixEquity && i.board == "NR" &&
            Q(i.tradingCode).compare(Q(nse.symbol), Qt::CaseInsensitive) != 0) {
            rixFound = &i;
            break;
        }
    }
    ASSERT_NE(rixFound, nullptr);
    const Instrument& rix = *rixFound;
    QString rixSymbol = Q(rix.tradingCode);
    // S2 is stored without a USymbol key, so the master must be able to find it by symbol;
    // otherwise the expected list below would hold an empty string in its place.
    ASSERT_FALSE(mdlLineReader::GetUniqueIDBySymbol(rixSymbol, 1).isEmpty());
    // S0 and S1 share one unique symbol and must come out once, though text and exchange differ.
    // S2 has to be resolved by its symbol, S3 resolves neither way, and the line without a key and
    // THEME must not count as scrips.
    write(
        "[L1]\r\n"
        "S0=" +
        Q(nse.symbol) + "/NSE\r\nUSymbol0=" + Id(nse) +
        "\r\n"
        "S1=" +
        Q(nse.symbol).toLower() + "/BSE\r\nUSymbol1=" + Id(nse) +
        "\r\n"
        "garbage line without a key\r\n"
        "S2=" +
        Q(rix.tradingCode) +
        "/Rix\r\n"
        "S3=NOSUCH/NSE\r\nUSymbol3=9-999999\r\n"
        "THEME=Pelk CLASSIC\r\n"
        "[EMPTY]\r\nS0=NOSUCH/NSE\r\n");
    const QStringList u = lists::GetMyWatchUSymbols("L1");
    // The scrips start at index 1, with an empty entry before the first and one after the last:
    // two scrips give four entries, none gives two.
    EXPECT_EQ(u, QStringList({"", Id(nse), mdlLineReader::GetUniqueIDBySymbol(rixSymbol, 1), ""}));
    // The count leaves out the two empty entries. It is shared state set by the reading of a list,
    // so it drops back to 0 when EMPTY is read below.
    EXPECT_EQ(lists::OpenedScripCount(), 2);
    EXPECT_EQ(lists::GetMyWatchSymbols("L1").size(), 2);
    EXPECT_EQ(lists::GetMyWatchUSymbols("EMPTY"), QStringList({"", ""}));
    EXPECT_EQ(lists::OpenedScripCount(), 0);
    // A section that does not exist reads like one in which nothing resolves.
    EXPECT_EQ(lists::GetMyWatchUSymbols("MISSING"), QStringList({"", ""}));
    // Written back from a window that dropped a row, the scrip the master cannot resolve stays,
    // at its place or after the rows that remain, as it stood.
    using Scrips = std::vector<lists::StoredScrip>;
    const lists::StoredScrip kept = {Q(rix.tradingCode) + "/Rix", u[2]};
    // The NSE scrip resolves but is not among the rows, so it counts as removed; S3 does not
    // resolve, so it is kept with its stored unique symbol.
    EXPECT_EQ(lists::ScripsToWrite("L1", {kept}), (Scrips{kept, {"NOSUCH/NSE", "9-999999"}}));
    EXPECT_EQ(lists::ScripsToWrite("EMPTY", {}), (Scrips{{"NOSUCH/NSE", ""}}));
    // A window row of the same symbol is that scrip, written once, with the section's text.
    EXPECT_EQ(lists::ScripsToWrite("EMPTY", {{"nosuch/NSE", "9-1"}}),
              (Scrips{{"NOSUCH/NSE", "9-1"}}));
    // With no section to merge with, the rows are written as they are.
    EXPECT_EQ(lists::ScripsToWrite("MISSING", {kept}), (Scrips{kept}));
}

// One symbol on two exchanges is two scrips: another user's row of the symbol on his exchange
// neither hides nor replaces this user's row, in reading or in writing back.
TEST_F(WatchLists, OneSymbolOnTwoExchangesIsTwoScrips) {
    const Instrument& nse = First(Segment::NseEquity);
    // S0 carries a symbol of its own but the NSE instrument's unique symbol, so it resolves by
    // that. S4 repeats S3 in other case with a trailing blank and another unique symbol; the first
    // of the two, 9-3, is the one that survives.
    write("[L1]\r\nS0=A/NSE\r\nUSymbol0=" + Id(nse) + "\r\nS1=" + Q(nse.symbol) +
          "/BSE\r\nUSymbol1=9-1\r\nS2=" + Q(nse.symbol) + "/NSE\r\nUSymbol2=9-2\r\n" +
          "S3=" + Q(nse.symbol) + "/Rix/NR\r\nUSymbol3=9-3\r\nS4=" + Q(nse.symbol) +
          "/rix/nr \r\nUSymbol4=9-4\r\n");
    using Scrips = std::vector<lists::StoredScrip>;
    const lists::StoredScrip bse = {Q(nse.symbol) + "/BSE", "9-1"};
    const lists::StoredScrip nseRow = {Q(nse.symbol) + "/NSE", "9-2"};
    const lists::StoredScrip board = {Q(nse.symbol) + "/Rix/NR", "9-3"};
    // This session resolves only A/NSE; the three others stand at their places, the repeat of
    // the board's row (case and blanks aside) once.
    EXPECT_EQ(lists::ScripsToWrite("L1", {{"A/NSE", Id(nse)}}),
              (Scrips{{"A/NSE", Id(nse)}, bse, nseRow, board}));
    // A window that holds the symbol on BSE writes the NSE row back beside it.
    EXPECT_EQ(lists::ScripsToWrite("L1", {bse}), (Scrips{bse, nseRow, board}));
    // The lower-case row is matched to S2 and written with the section's text. BSE stays ahead of
    // it as in the section, and A/NSE, which resolves but is not in the window, is gone.
    EXPECT_EQ(lists::ScripsToWrite("L1", {{Q(nse.symbol).toLower() + "/nse", "9-2"}}),
              (Scrips{bse, nseRow, board}));
}

// Written back, a window's rows take the places of the section's scrips they are, found by
// unique symbol whatever the session calls the exchange; the scrips the session cannot resolve
// stay after the row they followed, unless its user removed them; a resolved scrip the window
// lacks was removed.
TEST(WatchListWriteBack, RowsTakeTheirScripsPlacesAndUnresolvedScripsStay) {
    using Scrips = std::vector<lists::StoredScrip>;
    const lists::StoredScrip eq = {"ACC/NSE", "2-1"};
    const lists::StoredScrip nseCur = {"USDINR/NSE", "1-3"};
    const lists::StoredScrip mcxCur = {"USDINR/MCX-SX", "8-4"};
    const lists::StoredScrip gold = {"GOLD/NCDEX", "0-5"};
    const lists::StoredScrip tcs = {"TCS/NSE", "2-2"};
    // A section scrip pairs the stored text with the unique symbol this session resolves it to; an
    // empty second value means it cannot be resolved.
    const auto Unresolved = [](const Scrips& scrips) {
        std::vector<lists::SectionScrip> out;
        for (const lists::StoredScrip& s : scrips) {
            out.push_back({s, QString()});
        }
        return out;
    };
    // Each case gives the section as stored, the window's rows, the unique symbols its user
    // removed, and the expected result. In the first, USDINR/CDS has 1-3 like USDINR/NSE, so it
    // takes that scrip's place and stored text, while USDINR/MCX-SX with 8-4 stays a separate
    // scrip. In the fifth, gold followed no row and stays first, and USDINR/MCX-SX stays behind
    // ACC, the row it followed.
    const struct {
        const char* what;
        std::vector<lists::SectionScrip> section;
        Scrips rows;
        QSet<QString> removed;
        Scrips written;
    } kCases[] = {
        {"nothing resolves; the session names NSE currency CDS",
         Unresolved({eq, nseCur, mcxCur, gold}),
         {{"USDINR/CDS", "1-3"}, mcxCur},
         {},
         {eq, nseCur, mcxCur, gold}},
        {"a removed row the master no longer resolves is gone",
         Unresolved({eq, nseCur, mcxCur, gold}),
         {mcxCur},
         {"1-3"},
         {eq, mcxCur, gold}},
        {"a resolved scrip the window lacks is gone",
         {{eq, "2-1"}, {tcs, "2-2"}, {gold, ""}},
         {tcs},
         {},
         {tcs, gold}},
        {"a stale unique symbol resolved anew is the row",
         {{{"ACC/NSE", "9-9"}, "2-1"}, {gold, ""}},
         {{"ACC/NSE", "2-1"}},
         {},
         {{"ACC/NSE", "2-1"}, gold}},
        {"a new row keeps its place in the window",
         {{gold, ""}, {eq, "2-1"}, {mcxCur, ""}},
         {tcs, eq},
         {},
         {gold, tcs, eq, mcxCur}},
        {"rows in the window's order, kept scrips after the row they followed",
         {{eq, "2-1"}, {gold, ""}, {tcs, "2-2"}},
         {tcs, eq},
         {},
         {tcs, eq, gold}},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(lists::WriteBackScrips(c.rows, c.section, c.removed), c.written) << c.what;
    }
}

TEST_F(WatchLists, DefaultMoveKeepsPlacesAndRemoveScripMatchesDoubledAmpersands) {
    write(
        "[A(DEFAULT)]\r\nS0=X/NSE\r\nUSymbol0=1-1\r\n[B]\r\nS0=M&&M/NSE\r\nUSymbol0=1-2\r\n"
        "S1=Y/NSE\r\nUSymbol1=1-3\r\n[C]\r\nNONE=NONE/NONE\r\n");
    QStringList names = lists::GetWatchList();
    // The index picks the new default. Both the names passed in and the sections of the file are
    // changed: A loses the suffix, B gains it, and order and keys stay.
    ASSERT_TRUE(lists::MoveDefault(names, 1));
    EXPECT_EQ(names, QStringList({"A", "B(DEFAULT)", "C"}));
    EXPECT_EQ(ini().sections(), QStringList({"A", "B(DEFAULT)", "C"}));
    EXPECT_EQ(ini().keys("A"), QStringList({"S0", "USymbol0"}));
    EXPECT_EQ(ini().keys("B(DEFAULT)"), QStringList({"S0", "USymbol0", "S1", "USymbol1"}));

    // The stored text is M&&M/NSE; the match takes a doubled ampersand as one and ignores case.
    // Both keys of the pair go, and the scrip left keeps number 1.
    EXPECT_TRUE(lists::RemoveScrip("B(DEFAULT)", "m&m/nse"));
    EXPECT_EQ(ini().keys("B(DEFAULT)"), QStringList({"S1", "USymbol1"}));
    EXPECT_FALSE(lists::RemoveScrip("B(DEFAULT)", "NOTSAVED/NSE"));
}

// ---- the watch feed of the navigation window

class RecordingFeed final : public watch::WatchFeed {
public:
    // Hands over no record: the record argument is left untouched, so no prices reach a window
    // opened in these tests.
    int32_t Pull(int32_t, pelk::records::PriceUpdateRec&, int32_t& status) override {
        status = -1;
        return 0;
    }
    void NameClient(int32_t) override {}
    void SeedCharts(const QString& keys) override { seeded << keys; }
    QStringList seeded;
    int32_t Snapshot(int32_t, const char*, void*, int32_t) override { return 0; }
    int32_t Send(int32_t, const char*, const void*, int32_t) override { return 0; }
    int32_t MaxInstruments() override { return 20; }
    int32_t MaxWatches() override { return maxWatches; }
    int32_t maxWatches = 2;
};

TEST_F(WatchLists, DetailFieldNamesByEdition) {
    session::Session().Edition = 4;
    // The names are a shared list built from the session's edition, so it has to be filled again
    // after the edition changes. The second fill replaces the first: 33 names become 3.
    mdlMainGenericCode::FillWatchFieldNames();
    EXPECT_EQ(mdlMainGenericCode::WatchFieldNames().size(), 33);
    EXPECT_EQ(mdlMainGenericCode::WatchFieldNames().mid(0, 4),
              QStringList({"Symbol", "Exchange", "ScripGroup", "BuyPrice"}));
    session::Session().Edition = 1;
    mdlMainGenericCode::FillWatchFieldNames();
    EXPECT_EQ(mdlMainGenericCode::WatchFieldNames(), QStringList({"Symbol", "Exchange", "Series"}));
}

}  // namespace

// ---- the navigation window

class Navigation : public WatchLists {
protected:
    // The sections are written before the window loads, since the tests expect all four in its
    // list without a refresh. MAIN and BANKS hold the same single scrip, L2 and "..\x" hold none.
    void SetUp() override {
        WatchLists::SetUp();
        watch::InstallFeed(&feed);
        const Instrument& nse = First(Segment::NseEquity);
        write("[MAIN(DEFAULT)]\r\nS0=" + Q(nse.symbol) + "/NSE\r\nUSymbol0=" + Id(nse) +
              "\r\nTHEME=Pelk CLASSIC\r\n[BANKS]\r\nS0=" + Q(nse.symbol) + "/NSE\r\nUSymbol0=" +
              Id(nse) + "\r\n[L2]\r\nNONE=NONE/NONE\r\n[..\\x]\r\nNONE=NONE/NONE\r\n");
        nav.ensureLoaded();
    }
    // The watch windows go first, while the feed is still installed; the feed is a member of this
    // fixture, so its pointer is withdrawn before the fixture is destroyed.
    void TearDown() override {
        frmMW::ResetForTests();
        watch::InstallFeed(nullptr);
    }
    // The match is exact, so a test must give the name as it is shown at that moment, with
    // "(DEFAULT)" or without. A failed assertion leaves this helper but not the test, hence the
    // name in the message.
    void select(const QString& name) {
        const auto items = nav.lstWatchName()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        nav.lstWatchName()->setCurrentItem(items[0]);
    }
    // Declared before the window, so it is destroyed after it.
    RecordingFeed feed;
    frmMwNavigatiion nav;
};

TEST_F(Navigation, ListsScripsAndTheirMessages) {
    EXPECT_EQ(nav.lstWatchName()->count(), 4);
    select("MAIN(DEFAULT)");
    EXPECT_EQ(nav.lstSymbol()->count(), 1);
    // For the default list the box is ticked and locked: the default can be moved to another list,
    // but not simply taken away.
    EXPECT_TRUE(nav.Check1()->isChecked());
    EXPECT_FALSE(nav.Check1()->isEnabled());
    // Row -1 clears the selection, so the open command has no list to work on.
    nav.lstWatchName()->setCurrentRow(-1);
    nav.Command4_Click();
    EXPECT_EQ(prompt.messageTexts().back(), "Select a Watch Name to open.");
    // The default list is never deleted; a list with a window open neither.
    select("MAIN(DEFAULT)");
    nav.cmdelete_Click();
    EXPECT_EQ(prompt.messageTexts().back(), "Default watch list can't be deleted.");
    nav.Text1()->setText("BANKS");
    nav.cmdAdd_Click();
    EXPECT_EQ(prompt.messageTexts().back(), "Watch list already exists. Select different name.");
    // The section is called MAIN(DEFAULT); the suffix is left out when names are compared, so MAIN
    // is taken as well.
    nav.Text1()->setText("MAIN");
    nav.cmdAdd_Click();
    EXPECT_EQ(prompt.messageTexts().back(), "Watch list already exists. Select different name.");
    // Opening a list opens its watch with its instruments.
    select("BANKS");
    nav.Command4_Click();
    // Checked with ASSERT because the next lines dereference the window.
    ASSERT_NE(frmMW::Window(frmMW::CurrentWatch()), nullptr);
    EXPECT_EQ(frmMW::ListNameOf(frmMW::Window(frmMW::CurrentWatch())->windowTitle()), "BANKS");
    // The grid's row count is one more than its instruments, here 2 for one scrip.
    EXPECT_EQ(frmMW::Window(frmMW::CurrentWatch())->grdMW().RowCount() - 1, 1);
}

TEST_F(Navigation, DeleteListRemovesOnlyAPlainFileInTheFolder) {
    QFile plain(session::ConfigFilePath("L2"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    QDir(dir.path()).mkdir("sub");
    QFile outside(dir.path() + "/x");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    select("L2");
    // The click asks for confirmation while it runs, so the answer has to be queued before it.
    prompt.answerMessage(prompt::vbYes);
    nav.cmdelete_Click();
    EXPECT_FALSE(QFile::exists(session::ConfigFilePath("L2")));
    EXPECT_FALSE(ini().sections().contains("L2"));
    // A section named "..\x" goes from MW.INI; no file outside the name rule is touched.
    select("..\\x");
    prompt.answerMessage(prompt::vbYes);
    nav.cmdelete_Click();
    EXPECT_FALSE(ini().sections().contains("..\\x"));
    EXPECT_TRUE(QFile::exists(dir.path() + "/x"));
    // Refused in turn: a directory, a path that leaves the folder, and the file that holds the
    // lists themselves.
    EXPECT_FALSE(frmMwNavigatiion::MayDeleteListFile(dir.path(), "sub"));
    EXPECT_FALSE(frmMwNavigatiion::MayDeleteListFile(dir.path(), "../x"));
    EXPECT_FALSE(frmMwNavigatiion::MayDeleteListFile(dir.path(), "MW.INI"));
}

TEST_F(Navigation, DefaultMovesOnlyWithNoWatchOpenAndPicksAreSaved) {
    select("BANKS");
    // Setting the box from code emits no clicked signal, so the handler is called directly.
    nav.Check1()->setChecked(true);
    nav.Check1_Click();
    EXPECT_EQ(ini().sections(), QStringList({"MAIN", "BANKS(DEFAULT)", "L2", "..\\x"}));
    EXPECT_EQ(nav.lstWatchName()->item(1)->text(), "BANKS(DEFAULT)");
    EXPECT_FALSE(nav.Check1()->isEnabled());
    // With a watch open the default stays.
    select("L2");
    nav.Command4_Click();
    nav.show();
    select("MAIN");
    nav.Check1()->setChecked(true);
    nav.Check1_Click();
    EXPECT_TRUE(prompt.messageTexts().back().startsWith("Close the "));
    // The refused change is undone in the box as well, and the file keeps BANKS as the default.
    EXPECT_FALSE(nav.Check1()->isChecked());
    EXPECT_TRUE(ini().sections().contains("BANKS(DEFAULT)"));
    // Picks of the instrument search go to the selected list in add mode, duplicates refused.
    select("MAIN");
    nav.AddMode = true;
    nav.AddSymbol({{"AAA", "NSE", "1-1"}, {"BBB", "BSE", "2-2"}});
    nav.AddSymbol({{"AAA", "NSE", "1-1"}});
    EXPECT_TRUE(prompt.messageTexts().back().startsWith("These Symbols Already Exist"));
    nav.cmdSave_Click();
    // MAIN already holds S0, so the picks are appended as S1 and S2; saving also ends add mode.
    EXPECT_EQ(ini().read("MAIN", "S1"), "AAA/NSE");
    EXPECT_EQ(ini().read("MAIN", "S2"), "BBB/BSE");
    EXPECT_FALSE(nav.AddMode);
}

// The pictures are written for a person to look at: the test checks that saving them succeeds and
// does not compare them with stored ones.
TEST_F(Navigation, Screenshot) {
    select("MAIN(DEFAULT)");
    nav.resize(nav.size());
    nav.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(nav.grab().save(QDir(PELK_TEST_OUTPUT_DIR).filePath("watch-navigation.png")));
    auto& editor = forms::FormRegistry::Get<frmComputation>();
    editor.ensureLoaded();
    editor.txtFormula()->setPlainText("Sell_Price-Buy_Price");
    // The three clicks append to Text1 one after the other, giving LTP/PCP; the formula set in
    // txtFormula above does not show up there.
    editor.Command10(4)->click();
    editor.Command1(3)->click();
    editor.Command10(16)->click();
    EXPECT_EQ(editor.Text1()->toPlainText(), "LTP/PCP");
    editor.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor.grab().save(QDir(PELK_TEST_OUTPUT_DIR).filePath("watch-formula.png")));
    // The registry hands out a reference to a form this test does not own, so it is hidden rather
    // than left on screen.
    editor.Hide();
}
