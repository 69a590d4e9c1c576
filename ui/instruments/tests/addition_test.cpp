// The instrument addition window over the generator's masters: the contract lists, the expiry,
// type and strike lists, the look-ahead and its keys, the layout, the symbol checks, and the add
// into a real market watch with its capacity and duplicate rules; and the contract details
// window's request, answer formats and product rules.

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "Fixtures.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/MasterData.h"
#include "core/session/SessionState.h"
#include "instruments/frmInstruAddition.h"
#include "instruments/frmSecurityContractInfo.h"
#include "instruments/tests/InstrumentFixtures.h"
#include "pelk/controls/quote_grid.h"
#include "pelk/platform/library.h"
#include "pelk/records/framework.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/Items.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "watch/WatchServices.h"
#include "watch/frmMW.h"
#include "widgets/LookAheadList.h"

namespace {

namespace rec = pelk::records;
namespace gen = pelk::gen;
using refdatatest::Q;

const refdata::DisplayNameSet& N() {
    return refdata::MarketDisplayNames();
}

// Stands in for the price service and records what the watch asks of it. Charts seeded for added
// instruments are kept apart from the ordinary ones, so a test can tell which road was taken.
class PricesFeed final : public watch::WatchFeed {
public:
    int32_t Pull(int32_t, rec::PriceUpdateRec&, int32_t& status) override {
        status = -1;
        return 0;
    }
    void NameClient(int32_t) override {}
    void SeedCharts(const QString& keys) override { seeded << keys; }
    bool SeedAddedCharts(const QString& keys) override {
        added << keys;
        return true;
    }
    // Copies the symbol list out of the caller's record; the topic and the list at the same index
    // belong to one call.
    int32_t Snapshot(int32_t, const char* topic, void* data, int32_t) override {
        topics << QString::fromLatin1(topic);
        lists << QString::fromUtf16(static_cast<rec::MWInfoRequestRec*>(data)->SymbolList);
        return 0;
    }
    int32_t Send(int32_t, const char*, const void*, int32_t) override { return 0; }
    int32_t MaxInstruments() override { return most; }
    int32_t MaxWatches() override { return 4; }
    QStringList seeded, added, lists, topics;
    // The capacity the watch is told. A test lowers it to make a watch full.
    int32_t most = 5;
};

// The masters are loaded once for the suite, while feed, prompt and windows are new for each test.
// Settings belong to the suite, so whatever a test switches off must be switched on again in
// SetUp.
class Addition : public instrumentstest::MastersSuite {
protected:
    void SetUp() override {
        session::Session().Edition = 1;
        session::Session().ConfigFolder = dir_->path() + "/";
        // Undoes the narrowing some tests do with Only() or by erasing markets.
        settings_->EnableAll();
        watch::InstallFeed(&feed);
    }
    void TearDown() override {
        // Windows are destroyed while the feed is still installed. The feed dies with the test
        // object, so its pointer is withdrawn last.
        forms::FormRegistry::DestroyAll();
        frmMW::ResetForTests();
        watch::InstallFeed(nullptr);
    }
    // Opens a watch holding the given symbols and returns its window. The name is checked against
    // the limit first, then the watch is made, then its snapshot is asked for. An empty list gives
    // an empty watch.
    frmMW& watchWith(const QStringList& symbols) {
        EXPECT_TRUE(frmMW::CheckMaximumWatches("W" + QString::number(++watches_)));
        QStringList list = {""};
        list << symbols << "";
        frmMW::CallMyWatch(list);
        frmMW::PrepareGetsnapshot();
        return *frmMW::Window(frmMW::CurrentWatch());
    }
    // Returns the one instance the registry holds, so boxes and lists keep what an earlier call in
    // the same test left, until DestroyAll. Without an argument the window belongs to no watch,
    // which is enough where nothing is added.
    frmInstruAddition& form(frmMW* watch = nullptr) {
        auto& f = forms::FormRegistry::Get<frmInstruAddition>();
        f.CurrentMW = watch;
        f.ensureLoaded();
        return f;
    }
    // Finds the first contract with the product prefix that is not a spread. Throwing ends the
    // test at once if there is none, as a reference has to refer to something; it points into the
    // suite's universe and stays valid for the whole test.
    const gen::Instrument& first(const std::string& prefix) const {
        for (const auto& i : generated_->universe.instruments) {
            if (i.contractName.rfind(prefix, 0) == 0 && i.spreadBuyToken == 0) {
                return i;
            }
        }
        throw std::runtime_error("no such contract");
    }
    const gen::Instrument& equity(gen::Segment segment) const {
        for (const auto& i : generated_->universe.instruments) {
            if (i.segment == segment) {
                return i;
            }
        }
        throw std::runtime_error("no such equity");
    }
    static QStringList Items(const forms::VbComboBox& c) {
        QStringList out;
        for (int i = 0; i < c.ListCount(); ++i) {
            out << c.List(i);
        }
        return out;
    }
    // This list counts its rows from 1, so the loop runs up to and including ListCount(); the
    // combo boxes above count from 0.
    static QStringList Rows(const widgets::LookAheadList& l) {
        QStringList out;
        for (int i = 1; i <= l.ListCount(); ++i) {
            out << l.ItemText(i);
        }
        return out;
    }
    PricesFeed feed;
    uitest::ScriptedPrompt prompt;
    int watches_ = 0;
};

TEST_F(Addition, ContractListsSplitTheMastersByProductAndSegment) {
    frmInstruAddition& f = form();
    // The position of each product here is the index ContractList takes for it, so the order is
    // part of the check.
    const char* heads[] = {"FUTSTK", "FUTIDX", "OPTSTK", "OPTIDX"};
    for (int i = 0; i < 4; ++i) {
        const QStringList list = f.ContractList(i);
        EXPECT_FALSE(list.isEmpty()) << heads[i];
        for (const QString& c : list) {
            EXPECT_TRUE(c.startsWith(QLatin1String(heads[i]))) << c.toStdString();
        }
    }
    EXPECT_FALSE(f.ContractList(4).isEmpty());  // NSE currency futures
    // Only currency enabled: the NSE futures and options lists stay empty at the next loading.
    forms::FormRegistry::DestroyAll();
    settings_->Only({refdata::Market::NseCurrency});
    frmInstruAddition& g = form();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(g.ContractList(i).isEmpty()) << i;
    }
    EXPECT_FALSE(g.ContractList(4).isEmpty());
    // With currency as the only segment, the market shown is that segment's own name, CDS in this
    // suite, and not NSE.
    EXPECT_EQ(g.cmbexcode().Text(), N().NseCurrency);
    EXPECT_EQ(Items(g.cmbProduct()), (QStringList{"FUTIRD", "FUTCUR", "OPTCUR"}));
    EXPECT_EQ(g.cmbProduct().Text(), "FUTCUR");
}

TEST_F(Addition, ExpiryTypeAndStrikeListsFollowTheChosenUnderlying) {
    const gen::Instrument& option = first("OPTSTK");
    // The contract text splits at "-" into product, underlying, expiry, strike and option type, at
    // indexes 0 to 4. The tests below rely on these positions.
    const QStringList pieces = Q(option.contractName).split('-');
    const QString underlying = pieces[1];
    frmInstruAddition& f = form();
    f.cmbexcode().setText("NSE");
    f.cmbProduct().setText("OPTSTK");
    EXPECT_TRUE(f.cmbPrice().isEnabled());
    f.edtSymbol().setText(underlying);
    // The expiry list is filled when its box gets the focus, not while the symbol is typed, so the
    // test calls the handler itself.
    f.cmbExp_GotFocus();
    ASSERT_GT(f.cmbExp().ListCount(), 0);
    // Expiries once each, first-seen order; the first selected with its types and strikes.
    QStringList expected;
    // Index 2 is the OPTSTK list. The expected expiries are worked out from the window's own
    // contracts, each kept at its first appearance and compared without regard to case.
    for (const QString& c : f.ContractList(2)) {
        const QStringList p = c.split('-');
        if (c.contains("-" + underlying) && !expected.contains(p[2], Qt::CaseInsensitive)) {
            expected << p[2];
        }
    }
    EXPECT_EQ(Items(f.cmbExp()), expected);
    EXPECT_EQ(f.cmbExp().Text(), expected.first());
    EXPECT_GT(f.cmbType().ListCount(), 0);
    const QStringList strikes = Items(f.cmbPrice());
    ASSERT_FALSE(strikes.isEmpty());
    QStringList sorted = strikes;
    // Sorting strings puts "1000" before "950", because the first characters decide; the strike
    // box must show that same order.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(strikes, sorted);  // text order, not numeric
    EXPECT_EQ(f.cmbPrice().Text(), strikes.first());
    // What remains in LVProduct after the lookup is narrowed to the chosen underlying and its
    // first expiry.
    for (const QString& c : f.LVProduct()) {
        EXPECT_TRUE(c.contains("-" + underlying + "-" + expected.first())) << c.toStdString();
    }
    // A futures product: types only, the strike box disabled and empty.
    const gen::Instrument& future = first("FUTSTK");
    f.cmbProduct().setText("FUTSTK");
    EXPECT_FALSE(f.cmbPrice().isEnabled());
    f.edtSymbol().setText(Q(future.contractName).split('-')[1]);
    f.cmbExp_GotFocus();
    EXPECT_GT(f.cmbExp().ListCount(), 0);
    // A future has no call or put side, and its contracts carry XX as the type.
    EXPECT_EQ(f.cmbType().Text(), "XX");
    EXPECT_EQ(f.cmbPrice().ListCount(), 0);
    // A blank or lower-case symbol finds nothing; a blank one changes nothing at all.
    f.edtSymbol().setText("   ");
    f.cmbExp_GotFocus();
    EXPECT_GT(f.cmbExp().ListCount(), 0);
    // Unlike the blank symbol just before, this one is looked up: it matches no contract, and the
    // expiries of the earlier lookup are gone.
    f.edtSymbol().setText(Q(future.contractName).split('-')[1].toLower());
    f.cmbExp_GotFocus();
    EXPECT_EQ(f.cmbExp().ListCount(), 0);
}

TEST_F(Addition, LookAheadListsMatchesAndTheKeysMoveOn) {
    const gen::Instrument& share = equity(gen::Segment::NseEquity);
    frmInstruAddition& f = form();
    f.cmbexcode().setText("NSE");
    f.cmbProduct().setText("EQUITY");
    // A single letter fills the list. It is typed in lower case, yet the rows expected below begin
    // with the capital.
    f.edtSymbol().setText(Q(share.symbol.substr(0, 1)).toLower());
    widgets::LookAheadList& l = f.lstDisp();
    ASSERT_GT(l.ListCount(), 0);
    // QWidget::isVisible() is false while a parent is hidden, so the list is held to being visible
    // only if the window itself is on screen.
    EXPECT_TRUE(l.isVisible() || !f.isVisible());
    for (const QString& row : Rows(l)) {
        EXPECT_TRUE(row.startsWith(Q(share.symbol.substr(0, 1)))) << row.toStdString();
        EXPECT_TRUE(row.endsWith(')'));
    }
    EXPECT_EQ(l.SelectedItem(), 1);
    // Kept to show further down that a text without a match hides the list but does not empty it.
    const int rows = l.ListCount();
    // Further letters only move in the list; nothing matching hides it and keeps the rows.
    f.edtSymbol().setText(Q(share.symbol));
    EXPECT_TRUE(l.ItemText(l.SelectedItem()).startsWith(Q(share.symbol)));
    f.edtSymbol().setText(Q(share.symbol) + "#");
    EXPECT_FALSE(l.isVisible());
    EXPECT_EQ(l.ListCount(), rows);
    // A derivative key lists each underlying once.
    f.cmbProduct().setText("OPTSTK");
    const QString underlying = Q(first("OPTSTK").contractName).split('-')[1];
    f.edtSymbol().setText(underlying.left(1));
    QStringList found = Rows(l);
    EXPECT_TRUE(found.contains(underlying));
    // removeDuplicates() returns how many entries it took out, so 0 means that no underlying came
    // twice.
    EXPECT_EQ(found.removeDuplicates(), 0);
    // Down arrow with the list hidden is dropped; Enter with rows takes the row unchanged.
    l.hide();
    // Key handlers take the code by reference: setting it to 0 swallows the key, and changing it
    // replaces the key, as "b" becomes "B" below.
    int16_t down = 40;
    f.edtSymbol_KeyDown(down);
    EXPECT_EQ(down, 0);
    // Letters come in as capitals; the product text is protected from Backspace.
    int16_t b = 'b';
    f.edtSymbol().setText("X");
    f.edtSymbol_KeyPress(b);
    EXPECT_EQ(b, 'B');
    f.edtSymbol().setText("OPTSTK");
    // Code 8 is Backspace. The box holds just the product text here, so the key is swallowed.
    int16_t back = 8;
    f.edtSymbol_KeyPress(back);
    EXPECT_EQ(back, 0);
    // The double-click on a derivative fills the expiry list for the row.
    f.edtSymbol().setText(underlying.left(1));
    // Rows count from 1, so a result of at least 1 means the row was found.
    const int item = l.FindItem(underlying);
    ASSERT_GE(item, 1);
    l.Select(item);
    f.lstDisp_DblClick();
    EXPECT_EQ(f.edtSymbol().text(), underlying);
    EXPECT_GT(f.cmbExp().ListCount(), 0);
    EXPECT_FALSE(l.isVisible());
}

TEST_F(Addition, LayoutOfTheRowAtDesignSize) {
    struct Case {
        bool rix;
        int symbol, add, width;
    };
    // Positions are in design units. Showing the Rix markets moves both the symbol box and the Add
    // button right by 1140, from 2470 to 3610 and from 4520 to 5660. In both cases the width is
    // the button's left edge plus 655 and 15: 4520 + 670 = 5190, and 5660 + 670 = 6330.
    for (const Case& c : {Case{false, 2470, 4520, 5190}, Case{true, 3610, 5660, 5660 + 655 + 15}}) {
        // The window has to be loaded afresh for each case, since the instance already open was
        // set up under the earlier markets.
        forms::FormRegistry::DestroyAll();
        settings_->EnableAll();
        if (!c.rix) {
            settings_->enabled.erase(refdata::Market::RixFirst);
            settings_->enabled.erase(refdata::Market::RixSecond);
        }
        frmInstruAddition& f = form();
        f.ArrangeControls();
        EXPECT_EQ(f.DesignLeft(f.edtSymbol()), c.symbol) << c.rix;
        EXPECT_EQ(f.DesignLeft(f.cmdAdd()), c.add) << c.rix;
        EXPECT_EQ(f.DesignWidth(), c.width) << c.rix;
        if (c.rix) {
            EXPECT_EQ(f.DesignLeft(f.cmbSec()), 2435);
        }
    }
    // Still the window of the last case, with the Rix markets enabled. Choosing a derivative makes
    // room for its extra boxes and pushes the Add button from 5660 to 8545.
    frmInstruAddition& f = form();
    f.cmbexcode().setText("NSE");
    f.cmbProduct().setText("FUTIDX");
    EXPECT_EQ(f.DesignLeft(f.cmdAdd()), 8545);
    EXPECT_EQ(f.DesignWidth(), 9265);
}

// Scaled to the screen, the row keeps every box and title it shows inside the window: the
// derivative row with its expiry, type and price boxes, the equity row without them.
TEST_F(Addition, RowFitsTheWindowOnEachScreen) {
    for (const QSize screen : {QSize(800, 600), QSize(1920, 1080)}) {
        for (const QString product : {"FUTIDX", "EQUITY"}) {
            forms::FormRegistry::DestroyAll();
            // Set before the window is loaded, so that loading and scaling already see this
            // screen.
            forms::SetScreenSizeOverride(screen);
            frmInstruAddition& f = form();
            f.ArrangeControls();
            f.cmbexcode().setText("NSE");
            f.cmbProduct().setText(product);
            const bool derivative = product != "EQUITY";
            // The window is never shown here, so isVisible() would be false for everything.
            // isVisibleTo() tells whether the box would appear if the window did.
            EXPECT_EQ(f.cmbType().isVisibleTo(&f), derivative);
            const auto* frame = f.findChild<QFrame*>("Frame1");
            ASSERT_NE(frame, nullptr);
            EXPECT_TRUE(f.rect().contains(frame->geometry())) << screen.width();
            // The window follows the screen: narrower at 800, wider at 1920 than designed.
            const int designed = forms::Twips::toPx(f.DesignWidth());
            // Compares two truths: the window is wider than designed exactly when the screen is
            // wider than 1024. At 800 both are false, at 1920 both are true.
            EXPECT_EQ(f.width() > designed, screen.width() > 1024) << screen.width();
            // geometry() is relative to the direct parent, so only the frame's own children can be
            // compared with the frame's rectangle.
            for (const QWidget* w : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                // A widget without an Index property gives an invalid variant, which converts to
                // 0, so it is never taken for this title.
                if (w->property("Index").toInt() == 4) {
                    EXPECT_EQ(w->isVisibleTo(&f), derivative) << "the title Type";
                }
                if (w->isVisibleTo(&f)) {
                    EXPECT_TRUE(frame->rect().contains(w->geometry()))
                        << qPrintable(w->objectName()) << " " << qPrintable(product) << " "
                        << screen.width();
                }
            }
        }
    }
    // The override is not tied to the window and would reach the tests that follow, so a size of
    // 1024 by 786 is put in its place.
    forms::SetScreenSizeOverride(QSize(1024, 786));
}

TEST_F(Addition, SymbolChecksGiveTheirMessagesAndAddNothing) {
    const gen::Instrument& share = equity(gen::Segment::NseEquity);
    frmMW& w = watchWith({});
    const int rows = w.grdMW().RowCount();
    struct Case {
        int edition;
        QString product, symbol, message, title;
        bool emptied;
    };
    // The rows follow the checks in order: a blank symbol first, then a share without its series
    // in brackets, then a symbol the masters do not hold. Empty brackets pass the second check and
    // fail the third. A share that fails the lookup has its text emptied, while a derivative or an
    // issue keeps it for correction.
    const Case cases[] = {
        {1, "EQUITY", "   ", "Enter a valid Symbol", "Symbol Field Required.", false},
        {1, "OPTSTK", "   ", "Enter a valid Symbol", "Symbol Field Required.", false},
        {1, "EQUITY", Q(share.symbol), "Enter Symbol with valid Series enclosed within ( )",
         "Symbol field Validation", false},
        {4, "EQUITY", Q(share.symbol), "Enter Symbol with valid ScripGroup enclosed within ( )",
         "Symbol field Validation", false},
        {1, "EQUITY", Q(share.symbol) + " ()", "Invalid Symbol.", "", true},
        {1, "EQUITY", "NOSUCH (EQ)", "Invalid Symbol.", "", true},
        {1, "FUTSTK", "NOSUCH", "Invalid Symbol.", "", false},
        {1, "IPO", "NOSUCH", "Invalid Symbol.", "", false},
    };
    for (const Case& c : cases) {
        // The edition decides the wording: 1 asks for a Series, 4 for a ScripGroup.
        session::Session().Edition = c.edition;
        frmInstruAddition& f = form(&w);
        f.cmbexcode().setText("NSE");
        // findText() returns -1 when the entry is missing, and only then is it added. The same
        // window serves all cases, so the entry stays in the box afterwards.
        if (c.product == "IPO" && f.cmbProduct().findText("IPO") < 0) {
            f.cmbProduct().AddItem("IPO");
        }
        f.cmbProduct().setText(c.product);
        f.edtSymbol().setText(c.symbol);
        // Counting first proves that the message checked below came from this click and not from
        // an earlier case.
        const size_t before = prompt.calls().size();
        f.cmdAdd_Click();
        ASSERT_GT(prompt.calls().size(), before) << c.symbol.toStdString();
        EXPECT_EQ(prompt.calls().back().text, c.message) << c.symbol.toStdString();
        if (!c.title.isEmpty()) {
            EXPECT_EQ(prompt.calls().back().title, c.title);
        }
        EXPECT_EQ(f.edtSymbol().text().isEmpty(), c.emptied) << c.symbol.toStdString();
        EXPECT_EQ(w.grdMW().RowCount(), rows);
    }
    // No refused symbol may have led to a request for market data.
    EXPECT_TRUE(feed.topics.filter("GETMWDATA").isEmpty());
}

TEST_F(Addition, AddPutsTheInstrumentInTheWatchOnceAndRefusesAFullOne) {
    const gen::Instrument& share = equity(gen::Segment::NseEquity);
    const gen::Instrument& option = first("OPTIDX");
    const QStringList parts = Q(option.contractName).split('-');
    frmMW& w = watchWith({});
    frmInstruAddition& f = form(&w);
    f.cmbexcode().setText("NSE");
    f.cmbProduct().setText("EQUITY");
    // A share is entered as its symbol and its series in brackets, such as "ABC (EQ)"; without the
    // series the add is refused.
    f.edtSymbol().setText(Q(share.symbol) + " (" + Q(share.series) + ")");
    // Opening the watch may already have seeded charts, so the later check compares with this
    // state and not with an empty list.
    const QStringList seededBefore = feed.seeded;
    f.cmdAdd_Click();
    // The add leaves the unique symbol of the new row in the watch window; the rest of the test
    // finds the row through it.
    const QString unique = w.NewUniqueSymbol;
    ASSERT_FALSE(unique.isEmpty()) << prompt.messageTexts().join("|").toStdString();
    EXPECT_TRUE(w.grdMW().Locate(unique));
    ASSERT_FALSE(feed.topics.isEmpty());
    EXPECT_EQ(feed.topics.back(), "GETMWDATA");
    EXPECT_EQ(feed.lists.back(), unique);  // alone, no separator
    // Its chart is seeded as an added instrument's, which keeps a chart file it has.
    EXPECT_EQ(feed.added, QStringList{unique});
    EXPECT_EQ(feed.seeded, seededBefore);
    EXPECT_TRUE(f.edtSymbol().text().isEmpty());
    // An option by product, underlying, expiry, strike and type.
    f.cmbProduct().setText("OPTIDX");
    f.edtSymbol().setText(parts[1]);
    // Fills the expiry list for the underlying. Expiry, strike and type are then chosen in that
    // order, because strikes and types belong to an expiry.
    f.cmbExp_GotFocus();
    f.cmbExp().setText(parts[2]);
    f.cmbPrice().setText(parts[3]);
    f.cmbType().setText(parts[4]);
    f.cmdAdd_Click();
    // The pieces chosen one by one must be joined back into exactly the contract text of the
    // master.
    EXPECT_EQ(w.NewSymbol, Q(option.contractName));
    EXPECT_TRUE(w.grdMW().Locate(w.NewUniqueSymbol))
        << prompt.messageTexts().join("|").toStdString();
    EXPECT_EQ(f.cmbExp().ListCount(), 0);  // reset for the next instrument
    // The same again: its row selected, the message, nothing added.
    const int rows = w.grdMW().RowCount();
    f.cmbProduct().setText("EQUITY");
    f.edtSymbol().setText(Q(share.symbol) + " (" + Q(share.series) + ")");
    f.cmdAdd_Click();
    EXPECT_EQ(prompt.calls().back().text, "Symbol Already Exists");
    EXPECT_EQ(prompt.calls().back().title, "Pelk Message");
    EXPECT_EQ(w.grdMW().RowCount(), rows);
    // A full watch refuses.
    feed.most = rows - 1;
    // The watch holds only the share and the option, so this future is no duplicate: the refusal
    // can come only from the capacity lowered just above.
    const gen::Instrument& future = first("FUTSTK");
    f.cmbProduct().setText("FUTSTK");
    const QStringList fp = Q(future.contractName).split('-');
    f.edtSymbol().setText(fp[1]);
    f.cmbExp_GotFocus();
    f.cmbExp().setText(fp[2]);
    f.cmdAdd_Click();
    EXPECT_EQ(prompt.calls().back().text,
              "Watch List is Full, Delete the Script to Add New Script");
    // The count is still the one taken after the option was added, so neither the duplicate nor
    // the refused future left a row behind.
    EXPECT_EQ(w.grdMW().RowCount(), rows);
}

TEST_F(Addition, WatchQuickAddOpensTheWindowModallyForThatWatch) {
    frmMW& w = watchWith({});
    // The checks sit in a callback that runs only if a window is shown modally. Without this flag
    // the test would pass when none was opened.
    bool shown = false;
    prompt.onModal([&](forms::FormBase& form) {
        shown = true;
        EXPECT_EQ(form.name(), "frmInstruAddition");
        auto& f = dynamic_cast<frmInstruAddition&>(form);
        EXPECT_EQ(f.CurrentMW.data(), &w);
        EXPECT_EQ(f.Caption(), "Instrument Search");
        EXPECT_TRUE(f.edtSymbol().text().isEmpty());
        EXPECT_FALSE(f.lstDisp().isVisible());
        // Ends the modal wait; without it the command below would not return.
        form.Hide();  // Escape
    });
    w.RunCommand(QStringLiteral("mniQuickAdd_Click"));
    EXPECT_TRUE(shown);
}

TEST_F(Addition, Screenshot) {
    frmMW& w = watchWith({});
    frmInstruAddition& f = form(&w);
    f.cmbexcode().setText("NSE");
    f.cmbProduct().setText("OPTSTK");
    f.edtSymbol().setText(Q(first("OPTSTK").contractName).split('-')[1]);
    // Fills the expiry, type and strike boxes so that the picture shows a complete option row.
    f.cmbExp_GotFocus();
    f.show();
    // save() returns false when the file cannot be written and does not create folders, so the
    // output folder has to exist beforehand.
    EXPECT_TRUE(f.grab().save(QStringLiteral(PELK_TEST_OUTPUT_DIR "/frmInstruAddition.png")));
}

// ---- contract details -------------------------------------------------------------------------

using instrumentstest::Sent;

// Adds a recorder on the bus, so tests can look at the request record that was really sent.
class ContractDetails : public Addition {
protected:
    void SetUp() override {
        Addition::SetUp();
        // A failed ASSERT inside a helper only returns from that helper; this wrapper makes it
        // stop SetUp too. The recorder is subscribed once for the program, so its list has to be
        // cleared for each test.
        ASSERT_NO_FATAL_FAILURE(instrumentstest::RecordRequests());
        Sent().clear();
    }
    frmSecurityContractInfo& details() {
        auto& f = forms::FormRegistry::Get<frmSecurityContractInfo>();
        f.ensureLoaded();
        return f;
    }
};

TEST_F(ContractDetails, RequestCarriesKindAndMarketAndTheUntrimmedSymbol) {
    const gen::Instrument& future = first("FUTIDX");
    const gen::Instrument& currency = first("FUTCUR");
    struct Case {
        QString exchange, product, symbol;
        int32_t kind, market;
    };
    // The first symbol ends in a space and must arrive with it. Index futures ask with kind 5,
    // currency futures with kind 8, both on market 0.
    const Case cases[] = {
        {"NSE", "FUTIDX", Q(future.contractName) + " ", 5, 0},
        {"NSE", "FUTCUR", Q(currency.contractName), 8, 0},
    };
    for (const Case& c : cases) {
        Sent().clear();
        frmSecurityContractInfo& f = details();
        f.cmbExchange().setText(c.exchange);
        f.cmbProduct().setText(c.product);
        f.edtSymbol().setText(c.symbol);
        // Leftover text that must be gone after Refresh, which shows that old details do not stand
        // beside a new request.
        f.Box("edtLot")->setText("stale");
        f.cmdrefresh_Click();
        ASSERT_EQ(Sent().size(), 1u) << prompt.messageTexts().join("|").toStdString();
        EXPECT_EQ(Sent()[0].record.Product, c.kind);
        EXPECT_EQ(Sent()[0].record.Exchange, c.market);
        EXPECT_EQ(Sent()[0].symbol, c.symbol);
        EXPECT_TRUE(f.Box("edtLot")->text().isEmpty());  // cleared before the request
        EXPECT_TRUE(f.cmdRefresh().isEnabled());
    }
    // A blank symbol: the message, nothing sent, the boxes as they were.
    Sent().clear();
    frmSecurityContractInfo& f = details();
    f.Box("edtLot")->setText("kept");
    f.edtSymbol().setText("  ");
    f.cmdrefresh_Click();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(prompt.calls().back().text, "Symbol field should not be Blank.");
    EXPECT_EQ(f.Box("edtLot")->text(), "kept");
    // Only MCX: one market, FUTCUR chosen, kind 8 market 2.
    forms::FormRegistry::DestroyAll();
    // Narrowed before the window is loaded again, since the market list is made at loading.
    settings_->Only({refdata::Market::Mcx});
    frmSecurityContractInfo& mcx = details();
    EXPECT_EQ(mcx.cmbExchange().ListCount(), 1);
    EXPECT_EQ(mcx.cmbProduct().Text(), "FUTCUR");
    std::u16string text;
    const rec::InstrumentInfoRequestRec r = mcx.BuildRequest(text);
    EXPECT_EQ(r.Product, 8);
    EXPECT_EQ(r.Exchange, 2);
}

TEST_F(ContractDetails, AnswerFormatsAndTheProductsNaRules) {
    using C = rec::ContractDetailsReplyRec;
    // One answer serves every product below; only the product in the box changes, so any
    // difference in the boxes comes from the rules of the product.
    notification::ContractItem a;
    a.raw.ExpiryDate = 20240125;
    // A date of 0 stands for none and must show as an empty box, whereas 20240120 shows as
    // 20/01/2024.
    a.raw.TenderStart = 0;
    a.raw.TenderEnd = 20240120;
    a.raw.Token = 35001;
    a.raw.Int24 = 3;
    a.StrikePrice = 4500.5;
    a.TickSize = 0.05;
    a.RangeHigh = 110;
    a.RangeLow = 90;
    // Negative margins show as 0, in the numbers here as well as in the text "-5" below.
    a.CarryFwdMarPct = -1;
    a.IntraDayMarPct = 2.5;
    a.GrossExposure = 3;
    a.AddBuyMargin = -2;
    a.TenderBuyMargin = 1.25;
    // The slots and the offset of the first text member are set before the text() calls write
    // through them.
    a.texts.assign(18, QString());
    a.firstText = offsetof(C, ExchangeId);
    // The padding checks that the identifier is trimmed before it is turned into the market's
    // display name.
    a.text(&C::ExchangeId) = " MCD ";
    a.text(&C::Symbol) = "NIFTY";
    a.text(&C::Lot) = "50";
    // For the order limits -1 means no limit and shows as "Unlimited", while "0" stays an ordinary
    // value.
    a.text(&C::MaxOrderSize) = "-1";
    a.text(&C::MaxOrderValue) = "0";
    a.text(&C::st_TotMargin) = "-5";
    a.text(&C::st_SpeBMar) = "12.5";
    a.text(&C::Unit1) = "KG";
    a.text(&C::Flag) = "Y";
    a.text(&C::PriceMetric) = "10 GRMS";
    struct Case {
        QString product;
        QMap<QString, QString> shown;
    };
    // The same fields read NA or a value depending on the product. The price metric shows for
    // FUTCUR but not for FUTIDX; price unit, special margin and tender dates show for FUTCOM.
    const Case cases[] = {
        {"FUTIDX",
         {{"edtExchID", N().Mcd},
          {"edtExpDt", "25/01/2024"},
          {"edtStPri", "4500.5"},
          {"edtTick", "0.05"},
          {"edtExchToken", "35001"},
          {"edtMaxSize", "Unlimited"},
          {"edtMaxVal", "0"},
          {"edtTotMar", "0"},
          {"edtCarrMar", "0"},
          {"edtIntraMar", "2.5"},
          {"edtSpreadBft", "ON"},
          {"edtPriUnit", "NA"},
          {"edtTenderEnd", "NA"},
          {"edtPriQtUnits", "NA"},
          {"edtPriMetric", "NA"}}},
        {"FUTCUR", {{"edtPriQtUnits", "3"}, {"edtPriMetric", "10 GRMS"}, {"edtSplBMar", "NA"}}},
        {"FUTCOM",
         {{"edtPriQtUnits", "NA"},
          {"edtPriUnit", "KG"},
          {"edtSplBMar", "12.5"},
          {"edtAddBuyMar", "0"},
          {"edtTenderBuy", "1.25"},
          {"edtTenderst", ""},
          {"edtTenderEnd", "20/01/2024"}}},
    };
    for (const Case& c : cases) {
        frmSecurityContractInfo& f = details();
        // The box is refilled by hand, so a product can be chosen whatever the enabled markets
        // would list.
        f.cmbProduct().clear();
        f.cmbProduct().AddItem(c.product);
        f.cmbProduct().setText(c.product);
        f.ShowAnswer(a);
        for (auto it = c.shown.begin(); it != c.shown.end(); ++it) {
            // The temporary byte array lives until the end of the full expression, so the name
            // stays valid for the whole call to Box().
            EXPECT_EQ(f.Box(it.key().toLatin1().constData())->text(), it.value())
                << c.product.toStdString() << " " << it.key().toStdString();
        }
    }
    // Another flag leaves the box as Refresh left it; Escape empties every box.
    frmSecurityContractInfo& f = details();
    f.Box("edtSpreadBft")->clear();
    a.text(&C::Flag) = "Q";
    f.ShowAnswer(a);
    EXPECT_TRUE(f.Box("edtSpreadBft")->text().isEmpty());
    f.ClearDetails();
    EXPECT_TRUE(f.Box("edtUnderSymbol")->text().isEmpty());
}

TEST_F(ContractDetails, WatchRowOpensTheWindowFilledAndAsks) {
    const gen::Instrument& future = first("FUTSTK");
    QString unique;
    const refdata::DerivTable& t = refdata::Master().DerivMaster;
    // The watch is built from unique ids, so the id is looked up in the derivative table by its
    // contract text.
    t.ForEachFilled([&](int r) {
        if (t.Text(r, refdata::DerivCol::Symbol) == Q(future.contractName)) {
            unique = t.Text(r, refdata::DerivCol::UniqueId);
        }
    });
    ASSERT_FALSE(unique.isEmpty());
    frmMW& w = watchWith({unique});
    ASSERT_TRUE(w.grdMW().Locate(unique));
    w.grdMW().SetRow(1);
    // The contract text the first price record writes into the row.
    w.grdMW().FieldVByName("InSymbol", Q(future.contractName));
    // Writes the edited field into the row; the menu command below reads the contract from there.
    w.grdMW().Post();
    // Calls the menu command by name with the watch's window handle, as a late-bound caller does.
    mdlMainGenericCode::Procedures::Call("frmMW.mniContrctDet_Click", {w.hWnd()});
    // The command has already opened the window, and this returns that same instance.
    frmSecurityContractInfo& f = details();
    const QString inSymbol = w.grdMW().GetFieldbyName("InSymbol");
    ASSERT_FALSE(inSymbol.isEmpty());
    EXPECT_EQ(f.edtSymbol().text(), inSymbol.trimmed());
    // The product is the first six characters of the contract text: "FUTSTK-..." gives FUTSTK.
    EXPECT_EQ(f.cmbProduct().Text(), inSymbol.left(6));
    EXPECT_EQ(f.cmbExchange().Text(), "NSE") << w.grdMW().GetFieldbyName("Exchange").toStdString();
    EXPECT_TRUE(f.isVisible());
    // Opening from a row sends the request by itself, and exactly once, although filling the boxes
    // sets off their change events.
    EXPECT_EQ(Sent().size(), 1u) << prompt.messageTexts().join("|").toStdString();
}

TEST_F(ContractDetails, Screenshot) {
    using C = rec::ContractDetailsReplyRec;
    frmSecurityContractInfo& f = details();
    const gen::Instrument& future = first("FUTIDX");
    f.cmbExchange().setText("NSE");
    f.cmbProduct().setText("FUTIDX");
    f.edtSymbol().setText(Q(future.contractName));
    notification::ContractItem a;
    // Removing the dashes turns an expiry such as 2024-01-25 into the number 20240125, the form
    // the record carries.
    a.raw.ExpiryDate = QString::fromStdString(future.expiry).remove('-').toInt();
    a.raw.Token = future.token;
    a.TickSize = 0.05;
    a.RangeHigh = 22450.5;
    a.RangeLow = 18368.6;
    a.CarryFwdMarPct = 12;
    a.IntraDayMarPct = 6;
    a.GrossExposure = 3;
    // As in the formats test, the slots and the offset come before the first text() call. Texts
    // not set stay empty.
    a.texts.assign(18, QString());
    a.firstText = offsetof(C, ExchangeId);
    a.text(&C::ExchangeId) = "NSE";
    a.text(&C::Symbol) = Q(future.symbol);
    a.text(&C::Instrument) = "FUTIDX";
    a.text(&C::OptionType) = "XX";
    a.text(&C::Lot) = "50";
    a.text(&C::Multiplier) = "1";
    a.text(&C::Multiplier2) = "1";
    a.text(&C::MaxOrderSize) = "-1";
    a.text(&C::MaxOrderValue) = "-1";
    a.text(&C::st_TotMargin) = "15";
    a.text(&C::Flag) = "N";
    a.text(&C::TickText) = "2.5";
    f.ShowAnswer(a);
    f.show();
    EXPECT_TRUE(f.grab().save(QStringLiteral(PELK_TEST_OUTPUT_DIR "/frmSecurityContractInfo.png")));
}

}  // namespace
