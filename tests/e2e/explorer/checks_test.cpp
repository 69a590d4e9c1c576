// The explorer's file checks, each shown a planted fault.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "Checks.h"
#include "pelk/gen/logon_files.h"
#include "pelk/testsupport/temp_root.h"

namespace {

// Creates the file when it is missing. Binary mode keeps "\r\n" as written on any platform, and
// the temporary stream closes at the end of the statement, so the bytes are in the file before the
// next check reads it.
void Append(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::app | std::ios::binary) << text;
}

TEST(ExplorerChecks, FolderLinesGivesEachWholeLineOnce) {
    const pelk::testing::TempRoot root;
    const auto file = root.path() / "DayJournal -1.log";
    // Two whole lines and the start of a third: a line counts once its line end is written, so
    // "[WARN] >>half" must be held back. The line ends themselves are not part of what is given.
    Append(file, "[INFO] >>one\r\n[ERR] >>two\r\n[WARN] >>half");
    Append(root.path() / "EventJournal -1.log", "[ERR] >>of another file\r\n");
    // The second argument picks the files by the start of their name, which keeps the EventJournal
    // line out although it lies in the same folder.
    explorer::FolderLines lines(root.path(), "DayJournal");
    EXPECT_EQ(lines.Take(), (std::vector<std::string>{"[INFO] >>one", "[ERR] >>two"}));
    // Nothing was written since the last call, so there is nothing to give, the half line
    // included.
    EXPECT_TRUE(lines.Take().empty());
    // The rest of the held line arrives with its end. It must come out joined to its first half,
    // as one line, and not as " done" alone.
    Append(file, " done\r\n");
    EXPECT_EQ(lines.Take(), (std::vector<std::string>{"[WARN] >>half done"}));
}

TEST(ExplorerChecks, JournalErrorNamesAnErrorLineTheUserWasNotShown) {
    // One line of each level, so that a check that took every line, or took warnings for errors,
    // would give more than the one text expected below. That text is what follows ">>", without
    // the time, thread and level.
    const std::vector<std::string> day = {
        "2027-01-03 10:00:00.000 TID=0001 [INFO] >>Logged on",
        "2027-01-03 10:00:01.000 TID=0001 [ERR] >>transport block: no room for the header",
        "2027-01-03 10:00:01.000 TID=0001 [WARN] >>slow reply"};
    EXPECT_EQ(explorer::UnshownJournalErrors(day, false),
              (std::vector<std::string>{"transport block: no room for the header"}));
    // The same line with a box or status text the user saw is fine.
    EXPECT_TRUE(explorer::UnshownJournalErrors(day, true).empty());
    // With the error line left out, the information and warning lines alone give nothing, even
    // though the user was shown nothing.
    EXPECT_TRUE(explorer::UnshownJournalErrors({day[0], day[2]}, false).empty());
}

TEST(ExplorerChecks, SegmentRightsNameAnOrderOfASegmentTheLogOnDidNotGive) {
    pelk::gen::Instrument rix;
    rix.segment = pelk::gen::Segment::RixEquity;
    rix.exchange = "Rix";
    pelk::gen::Instrument nse;
    nse.segment = pelk::gen::Segment::NseEquity;
    nse.exchange = "NSE";
    // The user's segment rights as the generated log-on files give them. An unknown id gives 0,
    // written as uint16_t because a lambda with a deduced return type needs the same type from
    // each return.
    const auto mapOf = [](std::string_view id) {
        for (const pelk::gen::UserRecord& u : pelk::gen::DefaultUsers()) {
            if (u.id == id) {
                return u.productMap;
            }
        }
        return uint16_t{0};
    };
    // No value means the segment was given to the user. Each of the two users is first held
    // against an instrument of a segment of their own.
    EXPECT_EQ(explorer::SegmentNotGiven(mapOf("DEALER01"), nse), std::nullopt);
    EXPECT_EQ(explorer::SegmentNotGiven(mapOf("RIXDLR01"), rix), std::nullopt);
    // The same dealer who passed for NSE fails for the Rix instrument, so the answer hangs on the
    // pair of user and segment. The text has to name the exchange.
    const auto planted = explorer::SegmentNotGiven(mapOf("DEALER01"), rix);
    ASSERT_TRUE(planted.has_value());
    EXPECT_NE(planted->find("Rix"), std::string::npos);
    // This user is refused even the NSE segment that DEALER01 has.
    EXPECT_TRUE(explorer::SegmentNotGiven(mapOf("NOSEG01"), nse).has_value());
}

TEST(ExplorerChecks, OtherUsersFilesNameAChangeToAUserNotLoggedOn) {
    const pelk::testing::TempRoot root;
    const auto cfg = root.path() / "Corvane" / "Pelk" / "CFG";
    std::filesystem::create_directories(cfg);
    std::filesystem::create_directories(root.path() / "sim");
    Append(cfg / "DEALER01_WS.txt", "dealer's workspace");
    Append(cfg / "INV0001_WS.txt", "investor's workspace");
    Append(cfg / "MW.INI", "shared");
    Append(root.path() / "Corvane" / "PelkMessDEALER0103012027.txt", "dealer's alerts");
    Append(root.path() / "sim" / "DEALER01_orders.txt", "pelksim's");
    // INV0011 has no file yet but must be in the list: the file it gets further down counts
    // because its name begins with a listed user who is not the one logged on. The id is also
    // close to INV0001, so the two must be told apart by the whole id.
    const std::vector<std::string> users = {"DEALER01", "INV0001", "INV0011"};
    const explorer::FileBytes before = explorer::OtherUsersFiles(root.path(), users, "INV0001");
    // The two are DEALER01's workspace and alerts file. Left out are INV0001's own workspace,
    // MW.INI, which names no user, and the file under sim, although that one begins with DEALER01.
    ASSERT_EQ(before.size(), 2u);
    // The session's own files and the shared ones are its to write.
    Append(cfg / "INV0001_WS.txt", " saved");
    Append(cfg / "MW.INI", " saved");
    Append(root.path() / "sim" / "DEALER01_orders.txt", " more");
    EXPECT_TRUE(
        explorer::ChangedFiles(before, explorer::OtherUsersFiles(root.path(), users, "INV0001"))
            .empty());
    // One file that was there is changed and one is new; both count as changes. The snapshot from
    // before is not taken again, so the session's own writes above are still in the comparison and
    // must still go unnamed.
    Append(root.path() / "Corvane" / "PelkMessDEALER0103012027.txt", " and the investor's");
    Append(cfg / "INV0011_TworkSpace1.txt", "new");
    const auto changed =
        explorer::ChangedFiles(before, explorer::OtherUsersFiles(root.path(), users, "INV0001"));
    // The paths are relative to the root. Vectors compare in order, so the altered file has to
    // come before the new one.
    EXPECT_EQ(changed, (std::vector<std::filesystem::path>{
                           std::filesystem::path("Corvane") / "PelkMessDEALER0103012027.txt",
                           std::filesystem::path("Corvane/Pelk/CFG/INV0011_TworkSpace1.txt")}));
}

TEST(ExplorerChecks, ReopenAsFirstNamesWhatAReopenedWindowShowsUnlikeItsFirstOpening) {
    // A snapshot with something of each kind the cases below change: a caption, commands on and
    // off, an empty box, a price, a time and a tab.
    explorer::WindowShown first;
    first.caption = "Trade Book";
    first.enabled = {{"cmd_Order", true}, {"cmdModify", false}};
    first.boxes = {{"edtdqty", ""}, {"edtprice", "1234.50"}, {"lblTime", "10:01:02"}};
    first.tabs = {{"tabSegments", 0}};
    EXPECT_TRUE(explorer::ReopenDifferences("frmEQTradeBook", first, first).empty());
    // The market's values move between openings.
    explorer::WindowShown moved = first;
    // A price that becomes another price, 1234.50 to 1240.05, and a time that becomes another time
    // are no differences. The "price box typed over" case below sets the same box to "x", which is
    // one.
    moved.boxes["edtprice"] = "1240.05";
    moved.boxes["lblTime"] = "10:04:59";
    EXPECT_TRUE(explorer::ReopenDifferences("frmEQTradeBook", first, moved).empty());
    // The first field labels a failing case, the function makes its one change, and the last is
    // the name the reported difference must contain.
    struct Case {
        const char* what;
        std::function<void(explorer::WindowShown&)> change;
        const char* named;
    };
    const std::vector<Case> cases = {
        {"caption", [](auto& w) { w.caption = "Trade Book - INV0011"; }, "caption"},
        {"command", [](auto& w) { w.enabled["cmdModify"] = true; }, "cmdModify"},
        {"box", [](auto& w) { w.boxes["edtdqty"] = "5"; }, "edtdqty"},
        {"price box typed over", [](auto& w) { w.boxes["edtprice"] = "x"; }, "edtprice"},
        {"tab", [](auto& w) { w.tabs["tabSegments"] = 2; }, "tabSegments"},
    };
    for (const Case& c : cases) {
        // Each case starts from a new copy of the first opening. Changes carried over from one
        // case to the next would break the count of exactly one difference.
        explorer::WindowShown now = first;
        c.change(now);
        const auto differences = explorer::ReopenDifferences("frmEQTradeBook", first, now);
        // The size is asserted, not just expected, because the next line reads the first element.
        // A failure here ends the whole test, so the cases after it do not run.
        ASSERT_EQ(differences.size(), 1u) << c.what;
        EXPECT_NE(differences[0].find(c.named), std::string::npos) << differences[0];
    }
}

// A book's row commands are off with no row in view: an opening without rows (a scrip without
// open orders) is not held against one with rows, nor the other way; with rows at both, they are.
TEST(ExplorerChecks, ReopenAsFirstHoldsABooksRowCommandsOnlyWithRowsInView) {
    // cmdcancel and cmdExport stand for the row commands, and cmdDefault for a command that does
    // not depend on rows.
    explorer::WindowShown first;
    first.enabled = {{"cmdcancel", true}, {"cmdExport", true}, {"cmdDefault", true}};
    first.rowsInView = 2;
    explorer::WindowShown empty = first;
    empty.enabled["cmdcancel"] = false;
    empty.enabled["cmdExport"] = false;
    empty.rowsInView = 0;
    // Both directions are tried, since either opening can be the one without rows.
    EXPECT_TRUE(explorer::ReopenDifferences("frmEQOrdBook", first, empty).empty());
    EXPECT_TRUE(explorer::ReopenDifferences("frmEQOrdBook", empty, first).empty());
    // The two row commands still differ as well, so a count of 1 shows that they are left out
    // while cmdDefault is held.
    empty.enabled["cmdDefault"] = false;  // not a row command
    EXPECT_EQ(explorer::ReopenDifferences("frmEQOrdBook", first, empty).size(), 1u);
    // Two rows against one: the number of rows need not match. Both openings have some, so
    // cmdcancel is held and its change counts.
    explorer::WindowShown rows = first;
    rows.enabled["cmdcancel"] = false;  // a pending row in view, and Cancel off
    rows.rowsInView = 1;
    EXPECT_EQ(explorer::ReopenDifferences("frmEQOrdBook", first, rows).size(), 1u);
}

TEST(ExplorerChecks, ReopenAsFirstLeavesWhatTheWindowKeeps) {
    explorer::WindowShown first;
    first.boxes = {{"cmbexcode", "NSE"}, {"edtdqty", ""}};
    explorer::WindowShown now = first;
    // The quick entry keeps the exchange last picked; the disclosed quantity it does not.
    now.boxes["cmbexcode"] = "BSE";
    EXPECT_TRUE(explorer::ReopenDifferences("frmQOrderEntry", first, now).empty());
    // The exchange is still changed to "BSE" here, so the single difference is the quantity's
    // alone.
    now.boxes["edtdqty"] = "5";
    EXPECT_EQ(explorer::ReopenDifferences("frmQOrderEntry", first, now).size(), 1u);
    // The watch is the user's list; the ticket's caption names its instrument.
    now.caption = "Market Watch - List2";
    EXPECT_TRUE(explorer::ReopenDifferences("frmMW", first, now).empty());
    explorer::WindowShown ticket = first;
    ticket.caption = "Pelk Order Entry - ANOTHER LTD";
    EXPECT_TRUE(explorer::ReopenDifferences("frmEQOrderEntry", first, ticket).empty());
    // F3 on a future's row, then on an equity's: the product is the row's.
    explorer::WindowShown future = first;
    // The ticket keeps its caption from above while this snapshot has none, so caption and product
    // differ together and both must be let pass.
    future.boxes["cmbProduct"] = "FUTIDX";
    ticket.boxes["cmbProduct"] = "EQUITY";
    EXPECT_TRUE(explorer::ReopenDifferences("frmEQOrderEntry", future, ticket).empty());
    // A position window's investor box is the account last retained; the instrument search's
    // exchange is the second after a Close.
    explorer::WindowShown retained = first;
    // Going from a filled box to an empty one is the harder half of the rule: an account that is
    // no longer retained is not a difference either.
    retained.boxes["cmbInvestorID"] = "INV0001";
    explorer::WindowShown none = first;
    none.boxes["cmbInvestorID"] = "";
    EXPECT_TRUE(explorer::ReopenDifferences("frmFNOTradePosition", retained, none).empty());
    explorer::WindowShown nse = first;
    // cmbExch is another box than the cmbexcode of the quick entry above, which stays the same in
    // both snapshots here.
    nse.boxes["cmbExch"] = "NSE";
    explorer::WindowShown bse = first;
    bse.boxes["cmbExch"] = "BSE";
    EXPECT_TRUE(explorer::ReopenDifferences("frmInstrumentSelect", nse, bse).empty());
}

TEST(ExplorerChecks, ReopenAsFirstLeavesWhatTheWindowsRoadChangesAndNothingElse) {
    // These addresses stop where the symbol or code begins, and the cases append it. In a symbol,
    // "%26" is an escaped ampersand and belongs to the symbol, while a bare "&" starts the next
    // parameter. The lambdas hold the strings by reference, so they must be declared before the
    // cases and outlive them.
    const std::string chart =
        "https://www.nseindia.com/ChartApp/install/charts/mainpageall1.jsp?CDSymbol=";
    const std::string tracker = "https://www.nseindia.com/companytracker/cmtracker.jsp?symbol=";
    const std::string reach =
        "https://www.bseindia.com/bseplus/StockReach/AdvanceStockReach.aspx?scripcode=";
    // The first function sets up the first opening, the second changes a copy of it, and the last
    // field is the number of differences expected. Cases of 0 show what a form may change; cases
    // of 1 beside them show where that leave ends.
    struct Case {
        const char* form;
        std::function<void(explorer::WindowShown&)> first;
        std::function<void(explorer::WindowShown&)> now;
        size_t differences;
    };
    const std::vector<Case> cases = {
        // The book's print button follows its rows; its other commands do not change by it.
        {"frmEQOrdBook", [](auto& w) { w.enabled["cmdPrint"] = true; },
         [](auto& w) { w.enabled["cmdPrint"] = false; }, 0},
        {"frmEQOrdBook_Split", [](auto& w) { w.enabled["cmdPrint"] = false; },
         [](auto& w) { w.enabled["cmdPrint"] = true; }, 0},
        {"frmEQOrdBook", [](auto& w) { w.enabled["cmdModify"] = false; },
         [](auto& w) { w.enabled["cmdModify"] = true; }, 1},
        // The pending book names the row it was opened from; any other caption still counts.
        {"frmEQOrdBook", [](auto& w) { w.caption = "Pending Order Book for ( NSE - RAYEXQUA )"; },
         [](auto& w) { w.caption = "Pending Order Book for ( NSE - DELDANALT )"; }, 0},
        {"frmEQOrdBook", [](auto& w) { w.caption = "Local Order Book ( DEALER01 )"; },
         [](auto& w) { w.caption = "Local Order Book ( INV0011 )"; }, 1},
        {"frmEQOrdBook", [](auto& w) { w.caption = "Pending Order Book for ( NSE - RAYEXQUA )"; },
         [](auto& w) { w.caption = "Pending Order Book for ( NSE - RAYEXQUA ) INV0011"; }, 1},
        // The order history names the order it shows; anything past that still counts.
        {"frmOrderTrail", [](auto& w) { w.caption = "History of Order: 1000000200 (LUMULTSOL)"; },
         [](auto& w) { w.caption = "History of Order: 1000000008 (BRIFINYAR)"; }, 0},
        {"frmOrderTrail",
         [](auto& w) {
             // What stands in the brackets can hold spaces, dashes and dates, and the order's
             // number can begin with a letter. A pattern of digits and one plain word would
             // wrongly report this pair.
             w.caption = "History of Order: R1 (FUTCUR USDINR-SPD 27JAN2009 24FEB2009)";
         },
         [](auto& w) { w.caption = "History of Order: S1 (NIFTY26JANFUT)"; }, 0},
        {"frmOrderTrail", [](auto& w) { w.caption = "History of Order: 1000000200 (LUMULTSOL)"; },
         [](auto& w) { w.caption = "History of Order: 1000000008 (BRIFINYAR) INV0011"; }, 1},
        {"frmOrderTrail", [](auto& w) { w.caption = "History of Order: 1000000200 (LUMULTSOL)"; },
         [](auto& w) { w.caption = "Order History"; }, 1},
        // The chart's address is of the row's symbol, none for a row of another exchange.
        {"frmHistoricalBrowser",
         [&chart](auto& w) { w.boxes["txtAddress"] = chart + "RAYEXQUA&Segment=CM&PeriodType=1"; },
         [&chart](auto& w) { w.boxes["txtAddress"] = chart + "M%26M&Segment=CM&PeriodType=1"; }, 0},
        {"frmHistoricalBrowser", [](auto& w) { w.boxes["txtAddress"] = ""; },
         [&chart](auto& w) { w.boxes["txtAddress"] = chart + "DELDANALT&Segment=CM&PeriodType=1"; },
         0},
        {"frmHistoricalBrowser",
         [&chart](auto& w) { w.boxes["txtAddress"] = chart + "RAYEXQUA&Segment=CM&PeriodType=1"; },
         [](auto& w) {
             // The address box is not let off altogether: an address that is not the chart page's
             // counts, even in the box whose symbol is free to change.
             w.boxes["txtAddress"] = "https://backoffice.example/ledger?client=INV0011";
         },
         1},
        // The company page is of the row's symbol: the exchange's page by symbol or by code.
        {"frmAboutBrowser", [&tracker](auto& w) { w.boxes["txtAddress"] = tracker + "NOVFINZEN"; },
         [&tracker](auto& w) { w.boxes["txtAddress"] = tracker + "BRIHEXDEL"; }, 0},
        {"frmAboutBrowser", [&tracker](auto& w) { w.boxes["txtAddress"] = tracker + "M%26M"; },
         [&reach](auto& w) { w.boxes["txtAddress"] = reach + "500570"; }, 0},
        {"frmAboutBrowser", [](auto& w) { w.boxes["txtAddress"] = ""; },
         [&tracker](auto& w) { w.boxes["txtAddress"] = tracker + "NOVFINZEN"; }, 0},
        {"frmAboutBrowser", [&tracker](auto& w) { w.boxes["txtAddress"] = tracker + "NOVFINZEN"; },
         [](auto& w) {
             // The same limit for the company page. The case after it keeps the right page and the
             // same symbol but adds a "client" parameter, and that must count too.
             w.boxes["txtAddress"] = "https://backoffice.example/ledger?client=INV0011";
         },
         1},
        {"frmAboutBrowser", [&tracker](auto& w) { w.boxes["txtAddress"] = tracker + "NOVFINZEN"; },
         [&tracker](auto& w) { w.boxes["txtAddress"] = tracker + "NOVFINZEN&client=INV0011"; }, 1},
        // The defaults dialog opens as last saved (the explorer forgets its first opening at a
        // save): between saves a changed mark is a fault.
        {"frmEntrySet", [](auto& w) { w.boxes["ChkRetainOffID"] = "clear"; },
         [](auto& w) { w.boxes["ChkRetainOffID"] = "checked"; }, 1},
    };
    for (const Case& c : cases) {
        explorer::WindowShown first;
        // A neutral caption that both openings share, so it adds no difference unless a case sets
        // it.
        first.caption = "Window";
        c.first(first);
        // The copy is made after the first function has run, so the second needs to state just
        // what changes. Made earlier, it would lack the first's settings and give differences the
        // case does not mean.
        explorer::WindowShown now = first;
        c.now(now);
        EXPECT_EQ(explorer::ReopenDifferences(c.form, first, now).size(), c.differences)
            << c.form << ": " << now.caption;
    }
    // The answer needs form and command together: another command of the same form does not count
    // as a save, nor does a cmdSave on another form.
    EXPECT_TRUE(explorer::SavesWhatItShows("frmEntrySet", "cmdSave"));
    EXPECT_FALSE(explorer::SavesWhatItShows("frmEntrySet", "cmdClose"));
    EXPECT_FALSE(explorer::SavesWhatItShows("frmEQOrdBook", "cmdSave"));
}

}  // namespace
