// The IPO watch and the IPO depth windows against recording feeds: the watch's rows, price and
// discount texts, the details panel, Apply and the hand-over to the application window, the web
// addresses, live figures with their colour flags; the depth window's level texts, its list of
// at most five windows, closing, Escape, Refresh, Find Depth, the symbol look-ahead.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/session/SessionState.h"
#include "depth/DepthServices.h"
#include "funds/tests/LayoutChecks.h"
#include "instruments/SearchGlobals.h"
#include "ipo/IpoEntryState.h"
#include "ipo/IpoHandOver.h"
#include "ipo/IpoSamples.h"
#include "ipo/frmIPOOrderEntry.h"
#include "ipo/frmIPOOrderModify.h"
#include "ipo/frmIPOStkQt.h"
#include "ipo/frmIPOView.h"
#include "pelk/platform/process.h"
#include "testsupport/NarrowWorkspace.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "watch/WatchServices.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/FlexGrid.h"

namespace {

namespace rec = pelk::records;
using refdata::FixedText;

// What the application window shows of an issue; records nothing else.
// The application window as the openers leave it: its issue labels and its cut-off box.
struct EntryView {
    frmIPOOrderEntry& w;
    // Looks a label up by its object name. The label has to exist, as the result is used without a
    // check.
    QString text(const char* name) const {
        return w.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    bool cutOffShown() const {
        // isHidden() reads the box's own state, so the answer holds even while the window around
        // it is not on screen.
        return !w.findChild<QCheckBox*>(QStringLiteral("ChkCuttOff"))->isHidden();
    }
};

struct PriceFeed final : watch::WatchFeed {
    // The record holds its texts as pointers to the receiver's buffers, so the texts wait here as
    // strings until the record is pulled.
    struct Queued {
        rec::PriceUpdateRec r{};
        std::string unique, qty;
    };
    std::map<int32_t, std::deque<Queued>> queues;
    std::vector<std::string> topics;
    std::vector<std::u16string> lists;
    int pulls = 0;
    // Hands out the oldest record queued for the window. The status is the number still waiting, 0
    // for the last one, or -1 when there was nothing to give.
    int32_t Pull(int32_t id, rec::PriceUpdateRec& out, int32_t& status) override {
        // Pulls that find nothing are counted too, which lets a test show that a notification for
        // another window caused none.
        ++pulls;
        auto& q = queues[id];
        if (q.empty()) {
            status = -1;
            return 0;
        }
        const Queued& r = q.front();
        // The two buffers belong to the caller. Copying the whole record overwrites the pointers
        // to them, so they are kept here and put back before the texts are written.
        char* unique = out.UniqueSymbol;
        char* qty = out.IpoQty;
        out = r.r;
        out.UniqueSymbol = unique;
        out.IpoQty = qty;
        // The lengths include the closing zero: at most 13 characters of the symbol and 18 of the
        // quantity are written.
        std::snprintf(unique, 14, "%s", r.unique.c_str());
        std::snprintf(qty, 19, "%s", r.qty.c_str());
        // The record is used through a reference into the queue, so it may be removed only after
        // the last text has been copied.
        q.pop_front();
        status = static_cast<int32_t>(q.size());
        return 0;
    }
    void NameClient(int32_t) override {}
    // Records the request and answers success. The cast expects a market-watch request, so a
    // different record sent this way would be misread.
    int32_t Snapshot(int32_t, const char* topic, void* data, int32_t) override {
        topics.emplace_back(topic);
        lists.emplace_back(static_cast<rec::MWInfoRequestRec*>(data)->SymbolList);
        return 0;
    }
    // Only the topic is noted. The order of topics shows when a window withdraws its request.
    int32_t Send(int32_t, const char* topic, const void*, int32_t) override {
        topics.emplace_back(topic);
        return 0;
    }
    int32_t MaxInstruments() override { return 100; }
    int32_t MaxWatches() override { return 10; }
    // Queues one update. Prices are in ten-thousandths, so 105000 is shown as 10.50. With the flag
    // at 0 the update brings no buy figures and leaves the row as it was.
    void push(int32_t id, const std::string& unique, const std::string& qty, int32_t price,
              int32_t flag = 1) {
        Queued q;
        q.r.IpoBidUpdated = flag;
        q.r.BestBidPrice = price;
        q.unique = unique;
        q.qty = qty;
        queues[id].push_back(q);
    }
};

// Feeds the depth windows from one queue per window and notes each request with the window that
// made it. The tests use those notes to see that a window stops its old feed before it asks for a
// new one.
struct IpoDepthFeed final : depth::DepthFeed {
    struct Level {
        int32_t price, count;
        std::string qty;
    };
    struct Queued {
        std::vector<Level> levels;
        int32_t total = 0;
    };
    struct Asked {
        std::string topic;
        int32_t window = 0;
        // Stays -1 for messages that carry no depth request, while a first request has 0 and a
        // refresh has 1.
        int32_t refresh = -1;
        QString unique;
    };
    std::map<int32_t, std::deque<Queued>> queues;
    std::vector<Asked> asked;
    // The ordinary depth has nothing to give here; the IPO levels come through PullIpo.
    int32_t Pull(int32_t, depth::PulledDepth&, int32_t& status) override {
        status = -1;
        return 0;
    }
    // Works as the price feed's Pull does: the oldest record first, then how many remain, or -1
    // for an empty queue.
    int32_t PullIpo(int32_t id, rec::IpoQuoteRec& out, int32_t& status) override {
        auto& q = queues[id];
        if (q.empty()) {
            status = -1;
            return 0;
        }
        const Queued& r = q.front();
        out.TotalBuyQty = r.total;
        for (size_t k = 0; k < 5; ++k) {
            // A test may push fewer than five levels. The rest are filled with zeros, so that
            // nothing of an earlier update stays in the record.
            const Level l = k < r.levels.size() ? r.levels[k] : Level{0, 0, "0"};
            out.BidPrice[k] = l.price;
            out.BidCount[k] = l.count;
            std::snprintf(out.BidQty[k], 19, "%s", l.qty.c_str());
        }
        q.pop_front();
        status = static_cast<int32_t>(q.size());
        return 0;
    }
    int32_t Snapshot(int32_t id, const char* topic, void* data, int32_t) override {
        const auto& r = *static_cast<rec::DepthRequestRec*>(data);
        // The symbol is turned into a string of its own, so the note does not depend on the
        // request record after the call.
        asked.push_back({topic, id, r.st_Refresh, QString::fromStdU16String(r.st_UniqSymbol)});
        return 0;
    }
    int32_t Send(int32_t sender, const char* topic, const void*, int32_t) override {
        asked.push_back({topic, sender, -1, {}});
        return 0;
    }
    // The topics of one window in the order they were sent, which lets a test compare a whole
    // exchange at once.
    std::vector<std::string> topicsOf(int32_t window) const {
        std::vector<std::string> out;
        for (const Asked& a : asked) {
            if (a.window == window) {
                out.push_back(a.topic);
            }
        }
        return out;
    }
};

std::shared_ptr<CIPO> Issue(const QString& name, const QString& number, const QString& symbol,
                            const QString& exchange = QStringLiteral("NSE")) {
    // The dates are fixed ones, since the tests compare them as text in the labels and the details
    // panel.
    return ipo::SampleIssue(name, number, symbol, exchange, QDate(2024, 3, 13), QDate(2024, 3, 18));
}

// Puts recording feeds, settings and a web-address hook in place of the real ones and fills the
// list with six issues. Tests then call the windows' own handlers. A push queues figures, and
// nothing reaches a window until CallResponse is called with that window's number.
class IpoWindows : public ::testing::Test {
protected:
    void SetUp() override {
        session::Session() = {};
        // Prices are expected with a comma for thousands, as in 1,234.50, whatever the locale of
        // the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        settings_.EnableAll();
        // The feed that was installed before is kept, so that TearDown can put it back.
        oldWatch_ = watch::InstallFeed(&prices_);
        oldDepth_ = depth::InstallFeed(&depths_);
        // Registered at run time, so that it stands in for the application window here.
        platform::SetOpenUrlHook([this](std::string_view url) {
            opened_.push_back(std::string(url));
            return true;
        });
        // The positions matter to the tests: position 5 is the one BSE issue, and 3, 4 and 6 are
        // the NSE issues starting with R that the symbol box offers.
        list({Issue("Alpha & Sons Ltd", "9000001", "ALPHA"), Issue("Beta Power", "9000002", "BETA"),
              Issue("Rama Steel", "9000003", "RAMA"), Issue("Reva Foods", "9000004", "REVA"),
              Issue("Bharat Ltd", "9000005", "BHARAT", "BSE"),
              Issue("Riva Cement", "9000006", "RIVA")});
    }
    void TearDown() override {
        // The windows go first, while the recording feeds are still installed, because a closing
        // window sends its withdrawal through the feed. Only then are the earlier feeds put back.
        frmIPOStkQt::ResetForTests();
        forms::FormRegistry::DestroyAll();
        watch::InstallFeed(oldWatch_);
        depth::InstallFeed(oldDepth_);
        platform::SetOpenUrlHook({});
        refdata::gIPODisplayList() = std::make_shared<CIPOCollection>();
        QLocale::setDefault(QLocale::c());
    }
    static void list(std::initializer_list<std::shared_ptr<CIPO>> issues) {
        // A new collection replaces the old one, as at a later log-on, so positions start from 1
        // again.
        refdata::gIPODisplayList() = std::make_shared<CIPOCollection>();
        for (const auto& i : issues) {
            refdata::gIPODisplayList()->Add(i);
        }
    }
    static CIPO& at(int position) {
        // Positions count from 1, while the grid's rows count from 0: at(1) is shown in row 0. The
        // cast lets a test change the terms of an issue that is already in the list.
        return const_cast<CIPO&>(*refdata::gIPODisplayList()->Item(position));
    }
    frmIPOView& watch() {
        frmIPOView& w = forms::FormRegistry::Get<frmIPOView>();
        w.Show();
        return w;
    }
    static QString cell(frmIPOView& w, int row, const char* field) {
        return w.grdIPO().valueAt(row, QString::fromLatin1(field)).toString();
    }
    static QString level(frmIPOStkQt& w, int row, const char* field) {
        return w.grdThis().valueAt(row, QString::fromLatin1(field)).toString();
    }
    // The window is fetched again at each call, so the labels read are those of the application
    // window at that moment.
    EntryView entry() { return {forms::FormRegistry::Get<frmIPOOrderEntry>()}; }
    // Opens the depth of a grid row the way a user does and returns the last window in the list.
    // That is the new window only if one was opened. When the issue is already shown or five are
    // open, it is whichever window comes last.
    frmIPOStkQt* openDepth(int row) {
        frmIPOView& w = watch();
        w.grdIPO().setFocusedRow(row);
        w.OpenNBDepth();
        return frmIPOStkQt::Listed(frmIPOStkQt::gIpoDepthCount() - 1);
    }

    refdatatest::FakeSettings settings_;
    uitest::ScriptedPrompt prompt_;
    PriceFeed prices_;
    IpoDepthFeed depths_;
    watch::WatchFeed* oldWatch_ = nullptr;
    depth::DepthFeed* oldDepth_ = nullptr;
    std::vector<std::string> opened_;
};

TEST_F(IpoWindows, RowsCarryTheIssueTermsAndOneRowPerIssueName) {
    at(2).BookBuildingFlag = FixedText(QStringLiteral("Fixed Price"), 15);
    at(2).FloorPrice = 120;
    at(3).FloorPrice = 95.5;
    // A later issue of the same name rewrites the earlier row.
    refdata::gIPODisplayList()->Add(Issue("Beta Power", "9000009", "BETA2"));
    frmIPOView& w = watch();
    ASSERT_EQ(w.grdIPO().table().recordCount(), 6);
    EXPECT_EQ(cell(w, 0, "Price"), "95 TO 100");
    EXPECT_EQ(cell(w, 2, "Price"), "95.5 TO 100");
    EXPECT_EQ(cell(w, 0, "Uniq"), "7-9000001");
    EXPECT_EQ(cell(w, 0, "IssName"), FixedText(QStringLiteral("Alpha & Sons Ltd"), 50));
    EXPECT_EQ(cell(w, 0, "BQty"), "0");
    EXPECT_EQ(cell(w, 0, "Bprice"), "");
    // One digit each for the price, the quantity and the volume: 0 is unchanged, 1 is up and 2 is
    // down.
    EXPECT_EQ(cell(w, 0, "Color"), "000");
    EXPECT_EQ(cell(w, 0, "MaxVal"), "200000");
    EXPECT_EQ(cell(w, 1, "Price"), "95 TO 100");  // the later issue is book building
    EXPECT_EQ(cell(w, 1, "Uniq"), "7-9000009");
    EXPECT_EQ(cell(w, 1, "Num"), "7");
    // The first issue is in the details panel.
    EXPECT_EQ(w.FGrid1().TextMatrix(0, 0), at(1).IssueName);

    // A later log-on's list makes the rows afresh; a live figure finds its new row.
    list({Issue("Riva Cement", "9000006", "RIVA"), Issue("Alpha & Sons Ltd", "9000001", "ALPHA")});
    w.Refill();
    ASSERT_EQ(w.grdIPO().table().recordCount(), 2);
    w.RandomAddRows(QStringLiteral("7-9000001"), QStringLiteral("300"), 96);
    EXPECT_EQ(cell(w, 1, "BQty"), "300");
    w.RandomAddRows(QStringLiteral("7-9000003"), QStringLiteral("300"), 96);  // gone
    EXPECT_EQ(cell(w, 0, "BQty"), "0");
}

// On an 800-pixel screen each value of the issue grid shows whole in its column, a price band
// of two four-digit prices with their decimals too.
TEST_F(IpoWindows, TheIssueGridShowsEachValueWholeOnASmallScreen) {
    // The screen size is set before the watch opens, as the columns are scaled for it. It holds
    // for the whole program and is taken back at the end.
    forms::SetScreenSizeOverride(QSize(800, 600));
    // These make the long text "1780.5 TO 1865.25", the widest sort of band the column is meant
    // for.
    at(1).FloorPrice = 1780.5;
    at(1).CapPrice = 1865.25;
    frmIPOView& w = watch();
    uitest::ProcessEventsFor(50);
    const grid::DataGrid& g = w.grdIPO();
    const QTableView& view = *g.view();
    // The room a cell keeps free on both sides of its text: the style's focus margin and one
    // pixel, twice.
    const int margin =
        2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    for (const int c : g.visibleColumns()) {
        for (int r = 0; r < g.rowCount(); ++r) {
            // The texts are padded to fixed lengths. The blanks at the end do not count towards
            // the width needed.
            const QString text = g.displayText(g.tableRow(r), c).trimmed();
            EXPECT_LE(QFontMetrics(view.font()).horizontalAdvance(text) + margin,
                      view.horizontalHeader()->sectionSize(c))
                << g.column(c).caption.toStdString() << " \"" << text.toStdString() << "\"";
        }
    }
    forms::SetScreenSizeOverride(std::nullopt);
}

TEST_F(IpoWindows, ApplyHandsTheIssueOverWithItsDiscountText) {
    struct Case {
        const char* kind;
        const char* value;
        const char* shown;
    };
    const Case cases[] = {{"P", "5", "5.00%"},
                          {"V", "12.5", "12.50"},
                          {"N", "", "NA"},
                          {"X", "7", "NA"}};  // any other kind keeps the previous text
    // The watch is open before the terms change, so each pass shows that Apply reads the issue as
    // it is at the click.
    frmIPOView& w = watch();
    for (const Case& c : cases) {
        at(1).RetailDisAvil = FixedText(QString::fromLatin1(c.kind), 1);
        at(1).RetailDisVal = FixedText(QString::fromLatin1(c.value), 18);
        w.grdIPO().setFocusedRow(0);
        w.Command1_Click();
        EXPECT_EQ(entry().text("lblDiscount"), c.shown) << c.kind;
    }
    // The position in the list, counted from 1, though the focused grid row is 0.
    EXPECT_EQ(w.UniqIPO(), 1);
    EXPECT_EQ(entry().text("lblIssName"), "Alpha && Sons Ltd");
    EXPECT_EQ(entry().text("lblFloor"), "95");
    EXPECT_EQ(entry().text("lblStDt"), "2024-03-13");
    EXPECT_TRUE(entry().cutOffShown());
    // The application carries the issue it was opened for.
    EXPECT_EQ(ipo::Entry().UniqIPO, 1);
    EXPECT_EQ(ipo::Entry().IssueName, at(1).IssueName);
    EXPECT_EQ(ipo::Entry().NotAllowedCategories.trimmed(), "NRI:FII");

    // From the market watch by instrument number; a fixed-price issue hides the cut-off box.
    at(3).BookBuildingFlag = FixedText(QStringLiteral("Fixed Price"), 15);
    // The blank before the number is left out when the issue is looked up.
    w.MW_IPOOrderEntry(QStringLiteral(" 9000003"));
    EXPECT_EQ(w.UniqIPO(), 3);
    EXPECT_EQ(entry().text("lblIssName"), "Rama Steel");
    EXPECT_FALSE(entry().cutOffShown());
    // A number no issue has changes nothing.
    w.MW_IPOOrderEntry(QStringLiteral("123"));
    EXPECT_EQ(w.UniqIPO(), 3);
    EXPECT_EQ(entry().text("lblIssName"), "Rama Steel");
}

TEST_F(IpoWindows, DetailsPanelRowsAndAddresses) {
    at(1).CapPrice = 110.5;
    at(1).FloorPrice = 100;
    at(1).BookBuildingFlag = FixedText(QStringLiteral("Fixed Price"), 15);
    frmIPOView& w = watch();
    w.ShowIssueDetails(at(1));
    const grid::FlexGrid& g = w.FGrid1();
    // The type is a text of fixed length 15, so the 11 letters of "Fixed Price" are followed by
    // four blanks.
    EXPECT_EQ(g.TextMatrix(1, 2), ":  Fixed Price    ");
    EXPECT_EQ(g.TextMatrix(2, 3), ":  2024-03-13 To 2024-03-18");
    EXPECT_EQ(g.TextMatrix(3, 2), ":  1000000 Units ");
    EXPECT_EQ(g.TextMatrix(7, 2), ":  Rs.100 TO Rs.110.5");
    EXPECT_EQ(g.TextMatrix(11, 0), "Not Allowed Categories");
    EXPECT_EQ(g.TextMatrix(11, 2), ":  NRI:FII");
    EXPECT_EQ(g.TextMatrix(12, 2), "");
    // The empty record of a position outside the list.
    w.ShowIssueDetails(CIPO{});
    EXPECT_EQ(g.TextMatrix(0, 0), "");
    EXPECT_EQ(g.TextMatrix(1, 2), ":  ");
    EXPECT_EQ(g.TextMatrix(3, 2), ":  0 Units ");
    EXPECT_EQ(w.ProspectusURL(), "");

    struct Case {
        const char* address;
        bool opens;
    };
    const Case cases[] = {{"https://ipo.example.com/a.pdf", true},
                          {"http://ipo.example.com/a", true},
                          {"", false},
                          {"NA", false},
                          {"ftp://ipo.example.com/a", false},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"https://", false}};
    for (const Case& c : cases) {
        // Both lists are emptied for each address, so that the counts and the last log line belong
        // to this pass.
        opened_.clear();
        settings_.log.clear();
        at(1).URL = FixedText(QString::fromLatin1(c.address), 50);
        at(1).ResearchLink = QString::fromLatin1(c.address);
        w.ShowIssueDetails(at(1));
        w.Command3_Click();
        w.Command6_Click();
        // Two buttons are clicked and each has an address of its own, so an accepted address is
        // opened twice.
        EXPECT_EQ(opened_.size(), c.opens ? 2u : 0u) << c.address;
        if (c.opens) {
            EXPECT_EQ(opened_[0], c.address);  // the stored padding is not part of it
        } else {
            ASSERT_FALSE(settings_.log.empty()) << c.address;
            EXPECT_TRUE(settings_.log.back().contains(QLatin1String("WARN"))) << c.address;
        }
    }
}

TEST_F(IpoWindows, NotAllowedCategoriesOpensTheIssueCodes) {
    frmIPOView& w = watch();
    grid::FlexGrid& g = w.FGrid1();
    // The click handler works on the current cell, so the cell is chosen before the click. The
    // value in column 2 opens nothing; the caption in column 0 opens the codes.
    g.setRow(11);
    g.setCol(2);
    w.FGrid1_Click();
    EXPECT_FALSE(forms::FormRegistry::IsFormLoaded(QStringLiteral("frmIPOIssueCode")));
    g.setCol(0);
    w.FGrid1_Click();
    EXPECT_TRUE(forms::FormRegistry::IsFormLoaded(QStringLiteral("frmIPOIssueCode")));
}

TEST_F(IpoWindows, LivePricesRecolourOnlyTheirRow) {
    frmIPOView& w = watch();
    // The watch asks once for all its rows in a single request. The symbols are joined by bars and
    // closed by a semicolon.
    w.PrepareGetsnapshot();
    ASSERT_EQ(prices_.topics, std::vector<std::string>{"GETMWINFO"});
    EXPECT_EQ(prices_.lists.back(),
              u"7-9000001|7-9000002|7-9000003|7-9000004|7-9000005|7-9000006;");
    // Updates go to row 1 while the user's row is 3, so an update that moved the focus would be
    // noticed at the end.
    w.grdIPO().setFocusedRow(3);
    struct Step {
        const char* qty;
        int32_t price;
        int32_t flag;
        const char* shownQty;
        const char* shownPrice;
        const char* flags;
    };
    // The steps build on one another, since each flag compares with what the row showed before.
    // From 1500 at 10.50 to 1200 at 1,234.50 the price is up and the quantity down, which gives
    // 120. At 1,230.00 with the same quantity only the price falls, which gives 200.
    const Step steps[] = {
        {"1500", 105000, 1, "1500", "10.50", "110"},  // from 0 and empty: both up
        {"1500", 105000, 1, "1500", "10.50", "000"},  // the same again
        {"1200", 12345000, 1, "1200", "1,234.50", "120"},
        {"1200", 12300000, 1, "1200", "1,230.00", "200"},
        {"0", 0, 1, " ", "ATO", "000"},         // cut-off and no quantity
        {"900", 110000, 0, " ", "ATO", "000"},  // no buy figures: unchanged
    };
    for (const Step& s : steps) {
        prices_.push(w.hWnd(), "7-9000002", s.qty, s.price, s.flag);
        prices_.push(w.hWnd(), "7-12345", "99", 10000);  // no row has it
        // One notification takes both queued records, the one for the row and the one no row has.
        w.CallResponse(w.hWnd());
        EXPECT_EQ(cell(w, 1, "BQty"), s.shownQty) << s.qty;
        EXPECT_EQ(cell(w, 1, "Bprice"), s.shownPrice) << s.qty;
        EXPECT_EQ(cell(w, 1, "Color"), s.flags) << s.qty;
        EXPECT_EQ(cell(w, 0, "Color"), "000");
    }
    EXPECT_EQ(w.grdIPO().focusedRow(), 3);  // the user's row stays

    // The cell colours follow the flags; "Volume" is never filled, never coloured.
    prices_.push(w.hWnd(), "7-9000002", "1300", 130000);
    w.CallResponse(w.hWnd());
    const int price = w.grdIPO().columnByName(QStringLiteral("BuyPrice"));
    const int qty = w.grdIPO().columnByName(QStringLiteral("BuyQty"));
    const int volume = w.grdIPO().columnByName(QStringLiteral("Volume"));
    EXPECT_EQ(w.CellBackground(1, price), QColor(0, 0, 255));
    EXPECT_EQ(w.CellBackground(1, qty), QColor(0, 0, 255));
    EXPECT_EQ(w.CellBackground(1, volume), QColor(0, 0, 0));
    // 12.00 after 13.00 and 1000 after 1300 are both falls, so both cells turn red.
    prices_.push(w.hWnd(), "7-9000002", "1000", 120000);
    w.CallResponse(w.hWnd());
    EXPECT_EQ(w.CellBackground(1, price), QColor(255, 0, 0));
    EXPECT_EQ(w.CellBackground(1, qty), QColor(255, 0, 0));

    // Another window's notification pulls nothing.
    prices_.push(w.hWnd(), "7-9000002", "5", 10000);
    const int pulls = prices_.pulls;
    // The number is not this watch's, so the queued record must still be waiting afterwards.
    w.CallResponse(w.hWnd() + 1);
    EXPECT_EQ(prices_.pulls, pulls);
    EXPECT_EQ(prices_.queues[w.hWnd()].size(), 1u);
}

TEST_F(IpoWindows, CheckUpDownComparesToTenThousandths) {
    struct Case {
        const char* before;
        const char* after;
        int flag;
    };
    // An empty text counts as 0, and the comma for thousands is read correctly. A difference of
    // 0.00001 is below the fourth decimal and counts as no change, so 10.00001 to 10 gives 0. A
    // fall gives 2, as from 1,234.5 to 1230.
    const Case cases[] = {{"", "0", 0},          {"", "1", 1},           {"10.5", "10.50", 0},
                          {"10.00001", "10", 0}, {"1,234.5", "1230", 2}, {"7", "8", 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(
            frmIPOView::CheckUpDown(QString::fromLatin1(c.before), QString::fromLatin1(c.after)),
            c.flag)
            << c.before << " -> " << c.after;
    }
}

TEST_F(IpoWindows, AnEmptyListRegistersNothingAndAClosedWatchWithdraws) {
    list({});
    frmIPOView& empty = watch();
    empty.PrepareGetsnapshot();
    EXPECT_TRUE(prices_.topics.empty());
    // The event loop is run after the unload, so that anything the closing window leaves for later
    // has been sent before the topics are compared.
    empty.unloadForm(forms::UnloadMode::Code);
    QCoreApplication::processEvents();
    EXPECT_TRUE(prices_.topics.empty());  // never registered, nothing to withdraw

    list({Issue("Alpha", "9000001", "ALPHA")});
    frmIPOView& w = watch();
    w.PrepareGetsnapshot();
    w.unloadForm(forms::UnloadMode::Code);
    QCoreApplication::processEvents();
    // A watch that did register withdraws with one message when it closes.
    EXPECT_EQ(prices_.topics, (std::vector<std::string>{"GETMWINFO", "RMFILTER"}));
}

TEST_F(IpoWindows, DepthLevelTexts) {
    frmIPOStkQt* d = openDepth(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Caption(), "Market Depth - [NSE/IPO] - ALPHA (EQ)");
    EXPECT_EQ(d->UniqueSymbol(), "7-9000001");
    EXPECT_EQ(d->terms().lblIssType->text(), "Book Building");
    EXPECT_EQ(d->terms().Vol->text(), "1000000");
    ASSERT_EQ(depths_.asked.back().topic, "IPOSTKQT");
    // 0 marks a first request. Refresh sends 1.
    EXPECT_EQ(depths_.asked.back().refresh, 0);
    EXPECT_EQ(depths_.asked.back().unique, "7-9000001");
    // From a market-watch row that holds the bare instrument number.
    frmIPOStkQt* m = frmIPOStkQt::GETSYMBOLCODE(QStringLiteral("BETA (EQ)"),
                                                QStringLiteral("9000002"), 0, QStringLiteral("NSE"),
                                                QStringLiteral("EQ"), QStringLiteral("IPO"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->UniqueSymbol(), "7-9000002");
    EXPECT_EQ(depths_.asked.back().unique, "7-9000002");
    EXPECT_EQ(m->terms().lblFloor->text(), "95");
    // Each level covers another mix of zeros, in the order of the expected rows below. The last
    // number is the total quantity.
    depths_.queues[d->hWnd()].push_back(
        {{{0, 4, "3000"}, {0, 0, "0"}, {12345000, 0, "150"}, {960000, -1, "300"}, {950000, 2, "0"}},
         45000});
    frmIPOStkQt::CallResponse(d->hWnd());
    struct Row {
        const char* count;
        const char* price;
        const char* qty;
    };
    // A zero price reads ATO when there are bids at it and a blank when there are none. A zero
    // quantity is a blank too. A count of 0 is shown as it is, but a count of -1 leaves the cell
    // empty. 12345000 is 1,234.50.
    const Row rows[] = {{"4", "ATO", "3000"},
                        {"0", " ", " "},
                        {"0", "1,234.50", "150"},
                        {"", "96.00", "300"},
                        {"2", "95.00", " "}};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(level(*d, r, "#Buy"), rows[r].count) << r;
        EXPECT_EQ(level(*d, r, "BuyPrice"), rows[r].price) << r;
        EXPECT_EQ(level(*d, r, "BuyQty"), rows[r].qty) << r;
        EXPECT_EQ(level(*d, r, "Depth"), QString::number(r + 1));
    }
    EXPECT_EQ(d->terms().tbq->text(), "45000");
}

TEST_F(IpoWindows, AtMostFiveDepthWindowsAndClosingOneKeepsTheOthersLive) {
    std::vector<frmIPOStkQt*> opened;
    for (int row = 0; row < 5; ++row) {
        opened.push_back(openDepth(row));
    }
    ASSERT_EQ(frmIPOStkQt::gIpoDepthCount(), 5);
    // Opening an issue already shown brings its window back instead of a sixth.
    opened[1]->Hide();
    openDepth(1);
    EXPECT_EQ(frmIPOStkQt::gIpoDepthCount(), 5);
    EXPECT_TRUE(opened[1]->isVisible());
    // Taken before the sixth attempt, to show that a refused window does not even ask the feed.
    const size_t asked = depths_.asked.size();
    openDepth(5);
    EXPECT_EQ(frmIPOStkQt::gIpoDepthCount(), 5);
    EXPECT_EQ(depths_.asked.size(), asked);
    EXPECT_EQ(prompt_.messageTexts().back(),
              "Maximum IPO Depths Opened. Please close anyone and try again.");

    // Closing the second: its feed stops, the others move up and keep updating.
    const int32_t closed = opened[1]->hWnd();
    opened[1]->unloadForm(forms::UnloadMode::Code);
    QCoreApplication::processEvents();
    EXPECT_EQ(depths_.topicsOf(closed).back(), "RMFILTER");
    ASSERT_EQ(frmIPOStkQt::gIpoDepthCount(), 4);
    for (int i = 0; i < 4; ++i) {
        // The tag is the window's place in the list, so the windows behind the closed one are
        // renumbered without a gap.
        EXPECT_EQ(frmIPOStkQt::Listed(i)->Tag(), QString::number(i));
    }
    EXPECT_EQ(frmIPOStkQt::Listed(1), opened[2]);
    // The closed window has freed a place, and the new one takes the last, number 4.
    frmIPOStkQt* sixth = openDepth(5);
    ASSERT_NE(sixth, nullptr);
    EXPECT_EQ(sixth->Tag(), "4");
    // Each remaining window gets a record under its own number. A lookup still tied to the old
    // places would miss those that moved up.
    for (frmIPOStkQt* w : {opened[0], opened[2], opened[4], sixth}) {
        depths_.queues[w->hWnd()].push_back({{{950000, 1, "150"}}, 150});
        frmIPOStkQt::CallResponse(w->hWnd());
        EXPECT_EQ(level(*w, 0, "BuyQty"), "150");
    }
    // The buy shortcut of a window opens the application window for that window's issue.
    sixth->MW_IPOOrderEntry(2);
    EXPECT_EQ(forms::FormRegistry::Get<frmIPOView>().UniqIPO(), 4);
    EXPECT_EQ(entry().text("lblIssName"), "Reva Foods");
    // The discount belongs to issue 5. Place 4 is opened first, to show that its issue 6 does not
    // pick it up.
    at(5).RetailDisAvil = FixedText(QStringLiteral("P"), 1);
    at(5).RetailDisVal = FixedText(QStringLiteral("5"), 18);
    sixth->MW_IPOOrderEntry(4);
    EXPECT_EQ(entry().text("lblIssName"), "Riva Cement");
    EXPECT_EQ(entry().text("lblDiscount"), "NA");  // issue 6 has none
    frmIPOStkQt::Listed(3)->MW_IPOOrderEntry(3);
    EXPECT_EQ(forms::FormRegistry::Get<frmIPOView>().UniqIPO(), 5);
    EXPECT_EQ(entry().text("lblIssName"), "Bharat Ltd");
    // The percentage appears as entered here. Apply in the watch writes the same discount as
    // 5.00%.
    EXPECT_EQ(entry().text("lblDiscount"), "5%");
}

TEST_F(IpoWindows, AClosingWindowTakesNoUpdateAndEscapeOnlyHides) {
    frmIPOStkQt* a = openDepth(0);
    frmIPOStkQt* b = openDepth(1);
    // Escape in the grid: the feed stops, the window stays listed and is found again.
    QTest::keyClick(b->grdThis().view(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(depths_.topicsOf(b->hWnd()).back(), "RMFILTER");
    EXPECT_EQ(frmIPOStkQt::gIpoDepthCount(), 2);
    const size_t asked = depths_.asked.size();
    openDepth(1);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(depths_.asked.size(), asked);  // shown again without a new request

    // Refresh: off until the next update, and the request is replaced.
    b->cmdRefresh_Click();
    EXPECT_FALSE(b->cmdRefresh().isEnabled());
    const auto topics = depths_.topicsOf(b->hWnd());
    // The last two messages are compared: the old request is withdrawn first, and then the issue
    // is asked for again.
    EXPECT_EQ(std::vector<std::string>(topics.end() - 2, topics.end()),
              (std::vector<std::string>{"RMFILTER", "IPOSTKQT"}));
    EXPECT_EQ(depths_.asked.back().refresh, 1);
    EXPECT_EQ(depths_.asked.back().unique, "7-9000002");
    // Any update for the window ends the wait and makes the button usable again.
    depths_.queues[b->hWnd()].push_back({{{950000, 1, "150"}}, 150});
    frmIPOStkQt::CallResponse(b->hWnd());
    EXPECT_TRUE(b->cmdRefresh().isEnabled());

    // Once one window closes, its records go nowhere and the other still updates.
    const int32_t closed = a->hWnd();
    // Queued before the window closes, so the count of 1 afterwards shows that the late
    // notification pulled nothing.
    depths_.queues[closed].push_back({{{960000, 3, "450"}}, 450});
    a->unloadForm(forms::UnloadMode::Code);
    QCoreApplication::processEvents();
    frmIPOStkQt::CallResponse(closed);
    EXPECT_EQ(depths_.queues[closed].size(), 1u);
    depths_.queues[b->hWnd()].push_back({{{960000, 2, "300"}}, 450});
    frmIPOStkQt::CallResponse(b->hWnd());
    EXPECT_EQ(level(*b, 0, "BuyQty"), "300");
    // The remaining window has moved up to the first place.
    EXPECT_EQ(b->Tag(), "0");
}

TEST_F(IpoWindows, FindDepthSwitchesTheIssue) {
    frmIPOStkQt* d = openDepth(0);
    // Opens the search panel, which holds the symbol box.
    d->Command1_Click();
    d->txtSymbol().clear();
    d->cmdDepth_Click();
    EXPECT_EQ(prompt_.messageTexts().back(), "Enter a valid Symbol");
    for (const char* bad : {"NOSUCH", "alpha"}) {  // case counts
        d->txtSymbol().setText(QString::fromLatin1(bad));
        d->cmdDepth_Click();
        EXPECT_EQ(prompt_.messageTexts().back(), "Invalid Symbol. Try again.") << bad;
        EXPECT_EQ(prompt_.calls().back().title, "Enter valid symbol");
    }
    // The symbol is in the list this time, but an instrument number of a single character is
    // refused with the same message as an unknown symbol.
    at(4).TeskInstrNo = FixedText(QStringLiteral("7"), 9);  // a one-character number
    d->txtSymbol().setText(QStringLiteral("REVA"));
    d->cmdDepth_Click();
    EXPECT_EQ(prompt_.messageTexts().back(), "Invalid Symbol. Try again.");

    // The notes are emptied, so that the comparison below sees nothing but the switch: the old
    // feed withdrawn, then the new issue asked for.
    depths_.asked.clear();
    d->txtSymbol().setText(QStringLiteral("RAMA"));
    d->cmdDepth_Click();
    EXPECT_EQ(d->Caption(), "Market Depth - [NSE/IPO] - RAMA");
    ASSERT_EQ(depths_.topicsOf(d->hWnd()), (std::vector<std::string>{"RMFILTER", "IPOSTKQT"}));
    EXPECT_EQ(depths_.asked.back().unique, "7-9000003");
    EXPECT_EQ(d->grdThis().table().recordCount(), 0);  // until the first update
    // The size is changed in the list and the labels are filled again, which shows that they now
    // read the new issue.
    at(3).IssueSize = 2500000;
    d->SetLabels(QStringLiteral("9000003"));
    EXPECT_EQ(d->terms().Vol->text(), "2500000");
    depths_.queues[d->hWnd()].push_back({{{950000, 1, "150"}}, 150});
    frmIPOStkQt::CallResponse(d->hWnd());
    EXPECT_EQ(d->grdThis().table().recordCount(), 5);
    // Refresh must follow the switch and ask for the issue now shown, not the one the window was
    // opened with.
    d->cmdRefresh_Click();
    EXPECT_EQ(depths_.asked.back().unique, "7-9000003");
}

TEST_F(IpoWindows, TheSymbolBoxOffersIssuesOfTheExchange) {
    frmIPOStkQt* d = openDepth(0);
    d->Command1_Click();
    // Choosing the exchange comes first: it sets the product to IPO and decides which issues the
    // symbol box can offer.
    d->cmbexcode().setText(QStringLiteral("NSE"));
    EXPECT_EQ(d->cmbProduct().Text(), "IPO");
    d->txtSymbol().setText(QStringLiteral("R"));
    widgets::LookAheadList& l = d->lstDisp();
    ASSERT_EQ(l.ListCount(), 3);  // RAMA, REVA, RIVA; not the BSE issue
    // Entries are counted from 1, and their texts are padded.
    EXPECT_EQ(l.ItemText(1).trimmed(), "RAMA");
    // Whole inside the window, every entry in sight, clear of the box it offers them for.
    EXPECT_TRUE(d->rect().contains(l.geometry()));
    EXPECT_GE(l.height(), 3 * l.sizeHintForRow(0));
    // The box is measured in the window's coordinates, as the list's geometry is, before the two
    // are compared.
    EXPECT_FALSE(l.geometry().intersects(
        QRect(d->txtSymbol().mapTo(d, QPoint(0, 0)), d->txtSymbol().size())));
    EXPECT_EQ(l.SelectedItem(), 1);
    d->txtSymbol().setText(QStringLiteral("RE"));
    EXPECT_EQ(l.SelectedItem(), 2);
    EXPECT_EQ(l.ListCount(), 3);  // chosen by the first letter alone
    // No symbol starts with RX. The list is hidden, and its selection is left at the third entry.
    d->txtSymbol().setText(QStringLiteral("RX"));
    EXPECT_TRUE(l.isHidden());
    EXPECT_EQ(l.SelectedItem(), 3);
    d->txtSymbol().clear();
    EXPECT_TRUE(l.isHidden());
    d->cmbexcode().setText(QStringLiteral("BSE"));
    // A small letter finds BHARAT here, whereas Find Depth above takes the symbol only in its
    // exact case.
    d->txtSymbol().setText(QStringLiteral("b"));
    ASSERT_EQ(l.ListCount(), 1);
    EXPECT_EQ(l.ItemText(1).trimmed(), "BHARAT");
    // Taking the entry writes its symbol into the box without the padding.
    d->lstDisp_Take(false);
    EXPECT_EQ(d->txtSymbol().text(), "BHARAT");
}

// The suggestions close once the keyboard has left the symbol box for another control.
TEST_F(IpoWindows, TheSymbolListClosesWhenTheKeyboardLeavesTheBox) {
    frmIPOStkQt* d = openDepth(0);
    d->Command1_Click();
    d->show();
    // Keyboard focus works only in an active window, so the window is shown and made active before
    // the box gets the focus.
    QApplication::setActiveWindow(d->window());
    d->cmbexcode().setText(QStringLiteral("NSE"));
    d->txtSymbol().setFocus();
    QTest::keyClicks(&d->txtSymbol(), QStringLiteral("R"));
    ASSERT_TRUE(d->lstDisp().isVisible());
    d->grdThis().setFocus();
    // The list may close only after the focus change has been handled, so the events are run
    // before it is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(d->lstDisp().isVisible());
    EXPECT_EQ(d->txtSymbol().text(), "R");
}

TEST_F(IpoWindows, EnterWalksTheExchangeAndProductToTheSymbolBox) {
    frmIPOStkQt* d = openDepth(0);
    d->Command1_Click();
    d->show();
    QApplication::setActiveWindow(d->window());
    d->cmbexcode().setFocus();
    // Return moves on to the next box at each step, with no choice made on the way.
    QTest::keyClick(&d->cmbexcode(), Qt::Key_Return);
    EXPECT_EQ(d->focusWidget(), &d->cmbProduct());
    QTest::keyClick(&d->cmbProduct(), Qt::Key_Return);
    EXPECT_EQ(d->focusWidget(), &d->txtSymbol());
}

TEST_F(IpoWindows, SearchSwitchesOnlyWithAChoice) {
    frmIPOStkQt* d = openDepth(0);
    const QString caption = d->Caption();
    // Emptied after the opening, so that any request found later comes from the search.
    depths_.asked.clear();
    // The scripted step runs in place of the user while the search window is open. Hiding that
    // window ends the search.
    prompt_.onModal([](forms::FormBase& search) { search.Hide(); });  // closed, no choice
    d->cmdGetSymbol_Click();
    EXPECT_EQ(d->Caption(), caption);
    EXPECT_TRUE(depths_.asked.empty());
    // The window's own exchange and product are handed to the search before it opens. The mode
    // stays on after a search that ended without a choice and goes off once one has been taken.
    EXPECT_EQ(instruments::Globals().DepthExchange, "NSE");
    EXPECT_EQ(instruments::Globals().DepthProduct, "IPO");
    EXPECT_TRUE(instruments::Modes().GetSymbolToDepth);

    // Writes the choice into the shared search values and then hides the search window. The depth
    // window reads the values after the search has ended, so they have to be set before it is
    // hidden.
    prompt_.onModal([](forms::FormBase& search) {
        instruments::SearchGlobals& g = instruments::Globals();
        g.DExch = FixedText(QStringLiteral("NSE"), 4);
        g.DSeries = QStringLiteral("IPO");
        g.DSymbol = QStringLiteral("RIVA");
        g.DUNQID = FixedText(QStringLiteral("9000006"), 9);
        search.Hide();
    });
    d->cmdGetSymbol_Click();
    EXPECT_FALSE(instruments::Modes().GetSymbolToDepth);
    EXPECT_EQ(d->Caption(), "Market Depth - [NSE/IPO] - RIVA");
    // The old feed stops before the new issue is asked for.
    ASSERT_EQ(depths_.topicsOf(d->hWnd()), (std::vector<std::string>{"RMFILTER", "IPOSTKQT"}));
    EXPECT_EQ(depths_.asked.back().unique, "7-9000006");
    EXPECT_EQ(d->UniqueSymbol(), "7-9000006");
    // A new size that no other issue has, so the label can only have come from the issue just
    // chosen.
    at(6).IssueSize = 42;
    d->SetLabels(QStringLiteral("9000006"));
    EXPECT_EQ(d->terms().Vol->text(), "42");
}

TEST_F(IpoWindows, ADoubleClickOnAnIssueNameOpensItsDepth) {
    frmIPOView& w = watch();
    // Wide enough for the columns the test points at to lie in view.
    w.resize(1300, 560);
    uitest::ProcessEventsFor(20);
    QTableView& view = *w.grdIPO().view();
    // The centre of a cell, turned from the coordinates of the table's viewport into those of the
    // grid, which the double-click handler takes.
    const auto pointAt = [&](int row, const char* column) {
        const int c = w.grdIPO().columnByName(QString::fromLatin1(column));
        const QRect r = view.visualRect(view.model()->index(row, c));
        return view.viewport()->mapTo(&w.grdIPO(), r.center());
    };
    // A double click in another column opens nothing, so the name column is what counts.
    w.grdIPO_DblClickAt(pointAt(2, "Exch"));
    EXPECT_EQ(frmIPOStkQt::gIpoDepthCount(), 0);
    w.grdIPO_DblClickAt(pointAt(2, "IssName"));
    ASSERT_EQ(frmIPOStkQt::gIpoDepthCount(), 1);
    EXPECT_EQ(frmIPOStkQt::Listed(0)->UniqueSymbol(), "7-9000003");
    // F6 in the grid opens the depth of the current row.
    w.grdIPO().setFocusedRow(3);
    // 117 is the key code of F6.
    int16_t f6 = 117;
    w.grdIPO_KeyDown(f6);
    ASSERT_EQ(frmIPOStkQt::gIpoDepthCount(), 2);
    EXPECT_EQ(frmIPOStkQt::Listed(1)->UniqueSymbol(), "7-9000004");
}

// Drawn alone, with no session, the depth shows a sample issue's five bid levels and the watch
// its issues, the details panel whole and unscrolled on the screen the windows were scaled to.
// Scaled to a narrow screen and framed in the workspace, the watch keeps Apply and Cancel whole
// below its grid: its height counts the frame's caption.
TEST_F(IpoWindows, OnANarrowScreenTheWatchShowsItsButtonsWhole) {
    const uitest::NarrowWorkspace workspace;
    frmIPOView& w = watch();
    QApplication::processEvents();
    // The frame must exist before anything is measured, as it is the frame's caption that takes
    // height from the form.
    ASSERT_NE(w.subWindow(), nullptr);
    const QWidget* form = w.widget();
    for (const char* name : {"Command1", "Command2"}) {
        const auto* button = form->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_LT(button->geometry().bottom(), form->height()) << name;
    }
}

// On an 800 x 600 screen, in the workspace the bars leave, every row of the details panel is
// as high as its text, and the two page buttons show their captions whole.
TEST_F(IpoWindows, OnASmallScreenTheDetailsShowTheirTextWhole) {
    const uitest::NarrowWorkspace workspace(QSize(800, 600), QRect(0, 103, 800, 287));
    frmIPOView& w = watch();
    QApplication::processEvents();
    const grid::FlexGrid& g = w.FGrid1();
    int rows = 0;
    for (int r = 0; r < g.rowCount(); ++r) {
        for (int c = 0; c < g.columnCount(); ++c) {
            // A cell without a font of its own is drawn in the panel's.
            if (const QTableWidgetItem* item = g.item(r, c)) {
                // The height is compared with the font the cell is really drawn in, which may be
                // its own or the panel's.
                const QFont drawn = item->data(Qt::FontRole).isValid() ? item->font() : g.font();
                EXPECT_GE(g.rowHeight(r), QFontMetrics(drawn).height()) << r << " " << c;
            }
        }
        // The rows are added up, because a panel whose single rows are high enough could still cut
        // off the last one.
        rows += g.rowHeight(r);
    }
    EXPECT_LE(rows, g.viewport()->height());  // the last row is not cut either
    for (const char* name : {"Command3", "Command6"}) {
        const auto* b = w.widget()->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        // Two pixels of height and four of width are kept free around the caption for the button's
        // edge.
        EXPECT_GE(b->height(), b->fontMetrics().height() + 2) << name;
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 4) << name;
    }
    w.container()->grab().save(QDir::current().absoluteFilePath("frmIPOView_800.png"));
}

// Beside Apply and the details, the two About paragraphs stay to be read: whole in their labels,
// in sight or scrolled to, clear of the details' heading. On a large screen nothing scrolls.
TEST_F(IpoWindows, TheAboutParagraphsStayReadableBesideApplyAndTheDetails) {
    struct Case {
        QSize screen;
        QRect workspace;
        bool scrolls;
    };
    // On the small screen the paragraphs do not fit above the details and must scroll. On the
    // large one they fit, and no scroll bar may appear.
    const Case cases[] = {{QSize(800, 600), QRect(0, 103, 800, 287), true},
                          {QSize(1920, 1080), QRect(0, 130, 1920, 850), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.width());
        const uitest::NarrowWorkspace workspace(c.screen, c.workspace);
        frmIPOView& w = watch();
        QApplication::processEvents();
        QWidget* form = w.widget();
        // True for a control that is shown, has a size and lies wholly within the form.
        const auto inside = [form](const QWidget* control) {
            return control->isVisibleTo(form) && !control->size().isEmpty() &&
                   form->rect().contains(
                       QRect(control->mapTo(form, QPoint(0, 0)), control->size()));
        };
        for (const char* name : {"Command1", "Command2", "FGrid1", "Command3", "Command6"}) {
            EXPECT_TRUE(inside(form->findChild<QWidget*>(QString::fromLatin1(name)))) << name;
        }
        const auto* details = form->findChild<QWidget*>(QStringLiteral("Label1"));
        for (const char* name : {"Label2", "Label6"}) {
            auto* help = form->findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_NE(help, nullptr) << name;
            EXPECT_TRUE(help->isVisibleTo(form)) << name;
            // The label must be as high as its wrapped text needs at its own width; otherwise the
            // last lines would be cut even after scrolling.
            EXPECT_GE(help->height(), help->heightForWidth(help->width())) << name;
            QScrollArea* area = nullptr;
            // Climbs from the label towards the form and stops at the first scroll area. None is
            // found when the label stands directly in the form.
            for (QWidget* up = help->parentWidget(); up != form && area == nullptr;
                 up = up->parentWidget()) {
                area = qobject_cast<QScrollArea*>(up);
            }
            // In a scroll area the viewport is what has to lie within the form, since the label
            // itself may be higher than the part in view.
            QWidget* shown = area != nullptr ? area->viewport() : help;
            if (area != nullptr) {
                area->ensureWidgetVisible(help, 0, 0);
                QApplication::processEvents();
                EXPECT_EQ(area->verticalScrollBar()->isVisible(), c.scrolls) << name;
                // Room for at least three lines, so that scrolling leaves something to read at a
                // time.
                EXPECT_GE(area->viewport()->height(), 3 * help->fontMetrics().lineSpacing());
            }
            EXPECT_TRUE(inside(shown)) << name;
            EXPECT_FALSE(help->visibleRegion().isEmpty()) << name;
            // The lower edge of what is shown must not pass the top of the details' heading.
            EXPECT_LE(shown->mapTo(form, QPoint(0, shown->height())).y(), details->y()) << name;
        }
    }
}

// The details' captions and values follow the screen alike: on a small screen and on a large
// one the captions are drawn in the values' size, not shrunk or grown by the screen twice.
TEST_F(IpoWindows, TheDetailsCaptionsFollowTheScreenAsTheirValuesDo) {
    // At 800 x 600 also in the room above the quick entry, where the rows are lowest.
    const std::pair<QSize, QRect> screens[] = {{QSize(800, 600), QRect()},
                                               {QSize(800, 600), QRect(0, 103, 800, 287)},
                                               {QSize(1920, 1080), QRect()}};
    for (const auto& [screen, room] : screens) {
        SCOPED_TRACE(screen.width());
        SCOPED_TRACE(room.height());
        // An empty rectangle means the workspace that goes with the screen. The object is made
        // afresh in each pass and lasts until the end of it.
        const uitest::NarrowWorkspace workspace =
            room.isNull() ? uitest::NarrowWorkspace(screen) : uitest::NarrowWorkspace(screen, room);
        frmIPOView& w = watch();
        QApplication::processEvents();
        // Another issue's details, written into the scaled panel.
        w.ShowIssueDetails(at(2));
        QApplication::processEvents();
        const grid::FlexGrid& g = w.FGrid1();

        // The size a cell is drawn in: its own font if it has one, otherwise the panel's.
        const auto points = [&g](int r, int c) {
            const QTableWidgetItem* item = g.item(r, c);
            return item != nullptr && item->data(Qt::FontRole).isValid() ? item->font().pointSizeF()
                                                                         : g.font().pointSizeF();
        };
        // 8 points at the design size of 1024 x 786, scaled by the smaller of the two ratios. At
        // 800 x 600 this is 8 x 0.763, about 6.1, and at 1920 x 1080 it is 8 x 1.374, about 11.
        const double design = 8 * std::min(screen.width() / 1024.0, screen.height() / 786.0);
        for (int r = 1; r <= 11; ++r) {
            EXPECT_NEAR(points(r, 0), points(r, 2), 1.0) << g.TextMatrix(r, 0).toStdString();
            // Scaling twice would go past this limit on the large screen and below the next one on
            // the small screen.
            EXPECT_LE(points(r, 0), design + 0.5) << g.TextMatrix(r, 0).toStdString();
            EXPECT_GE(points(r, 0), 0.8 * design) << g.TextMatrix(r, 0).toStdString();
        }
        // The page buttons' captions too, in the room of their row.
        for (const char* name : {"Command3", "Command6"}) {
            const auto* b = w.widget()->findChild<QPushButton*>(QString::fromLatin1(name));
            ASSERT_NE(b, nullptr) << name;
            EXPECT_GE(b->font().pointSizeF(), 0.7 * design) << name;
            EXPECT_LE(b->fontMetrics().height() + 2, b->height()) << name;
        }
    }
}

// The depth window follows the screen: its rows and its grid's columns, so that Buy Qty shows
// whole at 800 and the rows are no taller there than at 1920; it is as high as what it shows,
// with the search panel and without.
TEST_F(IpoWindows, TheDepthWindowFollowsTheScreen) {
    const QSize screens[] = {QSize(800, 600), QSize(1024, 786), QSize(1920, 1080)};
    int row = 0;
    for (const QSize screen : screens) {
        forms::SetScreenSizeOverride(screen);
        // Each screen takes another row. An issue already open would only bring back its window,
        // laid out for the screen before.
        frmIPOStkQt* d = openDepth(row++);
        ASSERT_NE(d, nullptr);
        const double v = screen.height() / 786.0;
        QTableView* view = d->grdThis().view();
        // The rows follow the height of the screen: 18 pixels at 786 become about 14 at 600 and
        // about 25 at 1080.
        EXPECT_NEAR(view->rowHeight(0), 18 * v, 1) << screen.width();
        int width = 0;
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            // Hidden columns take no room and count as 0.
            width += view->isColumnHidden(c) ? 0 : view->columnWidth(c);
        }
        EXPECT_LE(width, view->viewport()->width()) << screen.width();
        const QWidget* form = d->widget();
        const auto* refresh = form->findChild<QPushButton*>(QStringLiteral("cmdRefresh"));
        const auto* panel = form->findChild<QWidget*>(QStringLiteral("picD"));
        ASSERT_NE(refresh, nullptr);
        ASSERT_NE(panel, nullptr);
        // The space left under a control. One is added because bottom() names the last pixel row
        // the control covers.
        const auto below = [form](const QWidget* lowest) {
            return form->height() - (lowest->geometry().bottom() + 1);
        };
        EXPECT_GE(below(refresh), 0) << screen.width();
        EXPECT_LE(below(refresh), 8) << screen.width();
        // The height is kept before the panel opens, so that closing the panel must bring back
        // exactly this one.
        const int closed = form->height();
        d->Command1_Click();
        QApplication::processEvents();
        EXPECT_GE(below(panel), 0) << screen.width();
        EXPECT_LE(below(panel), 8) << screen.width();
        d->Command2_Click();
        EXPECT_EQ(form->height(), closed) << screen.width();
    }
    forms::SetScreenSizeOverride(QSize(1024, 786));
}

// In the workspace, the search panel opened and closed on a large and a small screen: the
// window's frame grows and shrinks with it, and the arrows stay under the grid's rows.
TEST_F(IpoWindows, TheDepthsSearchPanelKeepsItsArrowsUnderTheGrid) {
    for (const QSize screen : {QSize(800, 600), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        const uitest::NarrowWorkspace workspace(screen);
        frmIPOStkQt* d = openDepth(0);
        ASSERT_NE(d, nullptr);
        d->Show();
        QApplication::processEvents();
        const QWidget* form = d->widget();
        const auto* grid = form->findChild<QWidget*>(QStringLiteral("grdThis"));
        const auto* panel = form->findChild<QWidget*>(QStringLiteral("picD"));
        for (const bool open : {true, false}) {
            // Opening and closing go through the two arrows' own handlers, in that order.
            open ? d->Command1_Click() : d->Command2_Click();
            QApplication::processEvents();
            for (const char* arrow : {"Command1", "Command2"}) {
                const auto* b = form->findChild<QWidget*>(QString::fromLatin1(arrow));
                EXPECT_GT(b->y(), grid->geometry().bottom()) << arrow << (open ? " open" : "");
            }
            EXPECT_EQ(panel->isVisible(), open);
            if (open) {
                EXPECT_LE(panel->geometry().bottom(), form->height() - 1);
            }
            // The frame must have taken the form's new size, with nothing cut off and no empty
            // strip.
            EXPECT_EQ(d->subWindow()->contentsRect().size(), form->size());
        }
        // Closes the depth window before the next pass, so that openDepth(0) makes a new one for
        // the next screen.
        frmIPOStkQt::ResetForTests();
    }
}

// In a main window restored to a part of a large screen the IPO windows are laid out for the
// workspace they open in: no panel over another, no box past its panel or past the workspace.
TEST_F(IpoWindows, InARestoredMainWindowTheWindowsAreLaidOutForItsWorkspace) {
    const fundstest::RestoredWorkspace area;
    // The list's type is written out because the three pointers are of different classes and have
    // no common type to deduce.
    for (forms::FormBase* form : std::initializer_list<forms::FormBase*>{
             &forms::FormRegistry::Get<frmIPOView>(), &forms::FormRegistry::Get<frmIPOOrderEntry>(),
             &forms::FormRegistry::Get<frmIPOOrderModify>()}) {
        form->Show();
        QApplication::processEvents();
        const QWidget* w = form->widget();
        // The descriptions are joined into one text and compared with an empty one, so a failure
        // prints what overlaps or sticks out.
        EXPECT_EQ(fundstest::LayoutFaults(*w).join(QStringLiteral("; ")).toStdString(), "")
            << form->name().toStdString();
        EXPECT_LE(form->container()->width(), area.width()) << form->name().toStdString();
    }
}

TEST_F(IpoWindows, DrawnAloneTheWindowsShowSampleIssuesWhole) {
    // With no issues in the list, whatever the windows show has to come from the samples.
    list({});
    auto* d = dynamic_cast<frmIPOStkQt*>(forms::FormRegistry::SampleByName("frmIPOStkQt"));
    ASSERT_NE(d, nullptr);
    // The sample window counts as an open depth window, so TearDown resets the list after it as
    // well.
    EXPECT_EQ(frmIPOStkQt::gIpoDepthCount(), 1);
    ASSERT_EQ(d->grdThis().table().recordCount(), 5);
    EXPECT_EQ(level(*d, 0, "BuyPrice"), "ATO");
    EXPECT_EQ(level(*d, 1, "BuyPrice"), "100.00");
    EXPECT_EQ(d->terms().tbq->text(), "40950");
    EXPECT_FALSE(d->terms().lblIssType->text().trimmed().isEmpty());
    EXPECT_GE(d->widget()->width(), d->widget()->minimumSizeHint().width());

    auto* v = dynamic_cast<frmIPOView*>(forms::FormRegistry::SampleByName("frmIPOView"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->grdIPO().table().recordCount(), 3);
    auto* details = v->widget()->findChild<grid::FlexGrid*>("FGrid1");
    ASSERT_NE(details, nullptr);
    int width = 0;
    for (int c = 0; c < details->columnCount(); ++c) {
        width += details->columnWidth(c);
    }
    // The columns together fit the panel, so the details need no sideways scrolling.
    EXPECT_LE(width, details->viewport()->width());
    EXPECT_EQ(details->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(details->TextMatrix(0, 0).trimmed(), "Sahyadri Agro Foods Ltd");
}

TEST_F(IpoWindows, Screenshots) {
    frmIPOView& w = watch();
    w.PrepareGetsnapshot();
    const std::pair<const char*, int32_t> figures[] = {
        {"7-9000001", 960000}, {"7-9000002", 0}, {"7-9000003", 1000000}};
    int qty = 1200;
    // Two updates per issue, the second with 450 more and a price lower by 1.00, so that the
    // picture shows rows in movement. The quantity runs on from issue to issue: 1200 and 1650,
    // then 1650 and 2100.
    for (const auto& [unique, price] : figures) {
        prices_.push(w.hWnd(), unique, std::to_string(qty), price + 10000);
        prices_.push(w.hWnd(), unique, std::to_string(qty += 450), price);
    }
    w.CallResponse(w.hWnd());
    w.grdIPO().setFocusedRow(0);
    uitest::ProcessEventsFor(50);
    // The folder is made first, since saving a picture does not create it.
    QDir().mkpath(QStringLiteral(PELK_SHOT_DIR));
    EXPECT_TRUE(w.container()->grab().save(QStringLiteral(PELK_SHOT_DIR "/frmIPOView.png")));

    frmIPOStkQt* d = openDepth(0);
    // The total is the sum of the five quantities: 5400 + 18600 + 2700 + 4350 + 9900 = 40950.
    depths_.queues[d->hWnd()].push_back({{{0, 12, "5400"},
                                          {1000000, 31, "18600"},
                                          {990000, 9, "2700"},
                                          {970000, 14, "4350"},
                                          {950000, 22, "9900"}},
                                         40950});
    frmIPOStkQt::CallResponse(d->hWnd());
    uitest::ProcessEventsFor(50);
    EXPECT_TRUE(d->container()->grab().save(QStringLiteral(PELK_SHOT_DIR "/frmIPOStkQt.png")));
}

}  // namespace
