// The list fillers on real controls (offscreen): the symbol look-ahead, the exchange and product
// combos, the group combo, the trade totals row and the window utilities.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <functional>

#include "core/forms/VbControls.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlLineReader.h"
#include "core/refdata/tests/Fixtures.h"
#include "core/vb/VbError.h"
#include "pelk/testsupport/temp_root.h"
#include "shell/lists/RefDataLists.h"
#include "testsupport/ErrorOf.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/MemTable.h"

namespace {

using namespace refdatatest;
using namespace mdlGenericCodes;
using pelk::gen::Instrument;
using pelk::gen::Segment;

using uitest::ErrorOf;

// Both symbol and choice fixtures call this in SetUp, so the instrument type codes and names are
// in place before a list is filled.
void FillInstrumentTypes() {
    mdlEnum::InitInstrumentTypeCodes();
    mdlEnum::InitInstrumentTypeNames();
}

// Checks the look-ahead list against generated instruments. Expected sizes are counted from the
// same generated data with a predicate, so the tests do not depend on fixed totals.
class RefDataSymbolLists : public ::testing::Test {
protected:
    void SetUp() override {
        settings.EnableAll();
        SetDisplayNames();
        FillInstrumentTypes();
        generated = LoadGenerated(root.path() / "data");
        // As a drop-down list the combo would refuse a text that is not among its entries, and no
        // entries are added here.
        product.setDropDownList(false);  // any product text
    }
    size_t Count(const std::function<bool(const Instrument&)>& pred) const {
        size_t n = 0;
        for (const Instrument& i : generated.universe.instruments) {
            n += pred(i) ? 1 : 0;
        }
        return n;
    }
    // Plays the typing of one text: the box keeps the text as given while the length passed on is
    // that of the trimmed text, as AddToSymbol expects. The product defaults to FUTIDX for the
    // keys where a test does not care about it.
    void Fill(const char* key, const QString& typed, const QString& productText = "FUTIDX") {
        box.setText(typed);
        product.setText(productText);
        AddToSymbol(key, box, list, product, static_cast<int16_t>(typed.trimmed().size()));
    }

    pelk::testing::TempRoot root;
    FakeSettings settings;
    Generated generated;
    // Declared before its child controls, so they are destroyed first and take themselves out of
    // the window; in the reverse order the window would try to delete members it does not own.
    QWidget window;
    QLineEdit box{&window};
    forms::VbComboBox product{&window};
    widgets::LookAheadList list{&window};
};

TEST_F(RefDataSymbolLists, MarketKeysFillTheLookAheadList) {
    // Watches the model through all the refills below and aborts the test at the first broken
    // model rule, such as a row change that was not announced.
    QAbstractItemModelTester tester(list.model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    // A marker row, to tell a list left alone from one that was cleared and got nothing.
    list.AddItem("KEEP");
    Fill("NOSUCHKEY", "A");
    EXPECT_EQ(list.ListCount(), 1);  // untouched, not even cleared

    // Empty text on a known key takes the hiding path, which clears the list first; the marker row
    // must be gone.
    Fill("NSEEQUITY", "");
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_FALSE(list.isVisible());

    // Any character lists every futures contract of the type that is not MCX currency.
    Fill("NSEFUTURE", "Z");
    const size_t indexFutures = Count([](const Instrument& i) {
        return i.segment == Segment::NseFo && i.contractName.find("FUTIDX") != std::string::npos;
    });
    EXPECT_EQ(static_cast<size_t>(list.ListCount()), indexFutures);
    EXPECT_EQ(list.SelectedItem(), 1);
    // The typed "Z" is no prefix of FUTCUR, yet the contracts are listed: for these keys the
    // product text chooses the rows.
    Fill("MCXFUTURE", "Z", "FUTCUR");
    EXPECT_EQ(static_cast<size_t>(list.ListCount()), Count([](const Instrument& i) {
                  return i.segment == Segment::McxCurrency && i.contractName.starts_with("FUTCUR");
              }));
    Fill("NSEOPTIONS", "O", "OPTSTK");
    EXPECT_EQ(static_cast<size_t>(list.ListCount()), Count([](const Instrument& i) {
                  return i.segment == Segment::NseFo && i.contractName.starts_with("OPTSTK");
              }));
    Fill("MCDCOMM", "G", "FUTCOM");
    EXPECT_EQ(static_cast<size_t>(list.ListCount()),
              Count([](const Instrument& i) { return i.segment == Segment::McdCommodity; }));

    // The prefix test of the equity keys, without case, on the typed length.
    const Instrument& bse =
        *std::find_if(generated.universe.instruments.begin(), generated.universe.instruments.end(),
                      [](const Instrument& i) { return i.segment == Segment::BseEquity; });
    // Typed in lower case, while the count below compares the symbols in their own case; the two
    // agree only if the list ignores case.
    const QString prefix = Q(bse.symbol.substr(0, 3)).toLower();
    Fill("BSEEQUITY", prefix);
    EXPECT_EQ(static_cast<size_t>(list.ListCount()), Count([&](const Instrument& i) {
                  return i.segment == Segment::BseEquity &&
                         i.symbol.starts_with(bse.symbol.substr(0, 3));
              }));
    // The first generated BSE equity matches its own prefix, so it must be the first row, shown as
    // the symbol with the series in brackets.
    EXPECT_EQ(list.ItemText(1), Q(bse.symbol) + " (" + Q(bse.series) + ")");
    EXPECT_EQ(list.SelectedItem(), 0);  // BSE and the first Rix market select nothing

    // The second Rix market: boards NR and SP only, the board in a hidden second column.
    Fill("RixEQUITY", "ZZZZZZ");
    EXPECT_EQ(list.ListCount(), 0);
    // The board column is set up before the rows go in, so it is hidden even when nothing matched.
    EXPECT_TRUE(list.isColumnHidden(1));
    Fill("RixEQUITY", "A");
    for (int item = 1; item <= list.ListCount(); ++item) {
        EXPECT_EQ(list.SubItemText(item), "NR");
    }
}

// The IPO keys read the display list, so the test puts its own collection there, filled from the
// master list, before it types anything.
TEST_F(RefDataSymbolLists, IpoKeysWalkTheIpoWatchList) {
    auto watch = std::make_shared<CIPOCollection>();
    for (const auto& issue : *refdata::gIPOMasterList()) {
        watch->Add(issue);
    }
    refdata::gIPODisplayList() = watch;
    // More than one issue is required, so the walk has something to pass over.
    ASSERT_GT(watch->Count(), 1);
    const auto first = watch->Item(1);
    // The key follows the exchange of the first issue, with its padding trimmed. The first two
    // letters of its name are typed in lower case, so at least that issue must match.
    Fill(first->ExchangeID.trimmed() == "NSE" ? "NSEIPO" : "BSEIPO",
         first->IssueName.left(2).toLower());
    ASSERT_GE(list.ListCount(), 1);
    // The collection is walked in order, so its first issue is the first row; unlike the BSE
    // equity list, this one selects it.
    EXPECT_EQ(list.ItemText(1), first->IssueName);
    EXPECT_EQ(list.SelectedItem(), 1);
}

TEST_F(RefDataSymbolLists, RollInTheListSelectsOrHides) {
    // The second column holds the board as the sub-item that RollInTheList compares; its width of
    // zero does not keep the text from being read.
    list.setColumns(2, 100, 0);
    list.AddItem("ALPHA (EQ)", "NR");
    list.AddItem("ALPINE (EQ)", "SP");
    // A child counts as visible only while its window is shown, so without this the visibility
    // checks for true would fail.
    window.show();
    // The blanks are trimmed and the case is ignored, so " alpi " passes over ALPHA and reaches
    // item 2.
    RollInTheList(" alpi ", list);
    EXPECT_EQ(list.SelectedItem(), 2);
    EXPECT_TRUE(list.isVisible());
    RollInTheList("ALPI", list, "nr");
    EXPECT_FALSE(list.isVisible());  // the first match is of another board
    // "ALP" finds ALPHA first, whose board NR equals "nr" without case, so the list comes back.
    RollInTheList("ALP", list, "nr");
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(list.SelectedItem(), 1);
    // The list is visible from the call before, so this proves that blank text hides it.
    RollInTheList("  ", list);
    EXPECT_FALSE(list.isVisible());
    RollInTheList("B", list);
    EXPECT_FALSE(list.isVisible());
}

// Fills the exchange and product combos under different enabled markets. The click counters show
// how often a fill makes the combo report a selection.
class RefDataChoiceLists : public ::testing::Test {
protected:
    void SetUp() override {
        settings.EnableAll();
        SetDisplayNames();
        FillInstrumentTypes();
        exchange.onClick([this] { ++exchangeClicks; });
        product.onClick([this] { ++productClicks; });
    }
    QStringList Entries(const forms::VbComboBox& combo) const {
        QStringList entries;
        for (int i = 0; i < combo.ListCount(); ++i) {
            entries << combo.List(i);
        }
        return entries;
    }
    // Leaves the name as the sole entry and selects it. That serves both kinds of reader: the
    // product fillers take the current text, RemoveEquityProduct takes entry 0.
    void SelectExchange(const QString& name) {
        exchange.Clear();
        exchange.AddItem(name);
        exchange.setListIndex(0);
    }

    FakeSettings settings;
    QWidget window;
    forms::VbComboBox exchange{&window};
    forms::VbComboBox product{&window};
    int exchangeClicks = 0;
    int productClicks = 0;
};

TEST_F(RefDataChoiceLists, ExchangesFollowTheEnabledMarkets) {
    AddExch(exchange);
    EXPECT_EQ(Entries(exchange),
              (QStringList{"NSE CM", "BSE CM", "MCX SX", "NCDEX", "MCD", "Rix SL", "Rix DAKA"}));
    EXPECT_EQ(exchange.ListIndex(), 0);
    // Clearing and adding entries raise no click; only the selection of the first entry does.
    EXPECT_EQ(exchangeClicks, 1);
    // Two NSE segments without the cash market share the single entry "NSE F&O".
    settings.Only({Market::NseFo, Market::NseCurrency, Market::Mcx});
    AddExch(exchange);
    EXPECT_EQ(Entries(exchange), (QStringList{"NSE F&O", "MCX SX"}));
    settings.Only({Market::Bse});
    AddExch(exchange);
    EXPECT_EQ(Entries(exchange), QStringList{"BSE CM"});
    // With no market enabled the combo must end up empty, and the fill must not try to select
    // index 0.
    settings.Only({});
    AddExch(exchange);
    EXPECT_TRUE(Entries(exchange).isEmpty());
}

TEST_F(RefDataChoiceLists, ProductsFollowTheExchangeChosen) {
    SelectExchange("NSE F&O");
    AddProduct(product, exchange);
    EXPECT_EQ(Entries(product), (QStringList{"EQUITY", "FUTIDX", "FUTSTK", "FUTIRD", "OPTIDX",
                                             "OPTSTK", "FUTCUR", "OPTCUR"}));
    EXPECT_EQ(product.Text(), "EQUITY");
    // One click for the whole fill, from the selection by text at its end.
    EXPECT_EQ(productClicks, 1);
    settings.Only({Market::NseCurrency});
    AddProduct(product, exchange);
    EXPECT_EQ(Entries(product), (QStringList{"FUTIRD", "FUTCUR", "OPTCUR"}));
    // FUTCUR is the second entry, so the selection follows the text chosen for the exchange and
    // not the first position.
    EXPECT_EQ(product.Text(), "FUTCUR");
    // MCX lists its currency products whatever the flags; BSE disabled lists nothing.
    SelectExchange("MCX SX");
    AddProduct(product, exchange);
    EXPECT_EQ(Entries(product), (QStringList{"FUTCUR", "OPTCUR"}));
    SelectExchange("BSE CM");
    AddProduct(product, exchange);
    EXPECT_TRUE(Entries(product).isEmpty());
    // The flags still enable NSE currency alone, yet this exchange gets its futures product.
    SelectExchange("NCDEX");
    AddProduct(product, exchange);
    EXPECT_EQ(product.Text(), "FUTCOM");

    settings.EnableAll();
    SelectExchange("NSE CM");
    AddMostActiveProduct(product, exchange);
    EXPECT_EQ(Entries(product), (QStringList{"EQUITY", "FUTOPT", "CURFUT", "OPTCUR"}));
    AddQueryProduct(product, exchange);
    // The query list for the same exchange and flags lacks the OPTCUR entry that the most active
    // list has.
    EXPECT_EQ(Entries(product), (QStringList{"EQUITY", "FUTOPT", "CURFUT"}));
    SelectExchange("MCX SX");
    AddQueryProduct(product, exchange);
    EXPECT_EQ(Entries(product), QStringList{"CURFUT"});
    // With every NSE segment off "CURFUT" is still asked for; this combo has no such entry.
    settings.Only({Market::Bse});
    SelectExchange("NSE CM");
    // This filler passes the selection on unchecked, so the drop-down list's error comes out to
    // the caller.
    EXPECT_NE(ErrorOf([&] { AddMostActiveProduct(product, exchange); }), 0);
    // The books' query list is filled again as a book goes at log-off: it makes no selection
    // it lacks, with the exchange box as a book leaves it.
    for (const char* shown : {"NSE CM", ""}) {
        SelectExchange(shown);
        // The streamed exchange text tells which of the two rounds failed.
        EXPECT_EQ(ErrorOf([&] { AddQueryProduct(product, exchange); }), 0) << shown;
    }
}

TEST_F(RefDataChoiceLists, RemoveEquityProductWhenTheFirstExchangeIsNse) {
    for (const char* p : {"EQUITY", "FUTIDX", "OPTIDX"}) {
        product.AddItem(p);
    }
    // Any first exchange other than NSE keeps the products as they are, but the first one still
    // gets selected.
    SelectExchange("BSE");
    RemoveEquityProduct(exchange, product);
    EXPECT_EQ(Entries(product), (QStringList{"EQUITY", "FUTIDX", "OPTIDX"}));
    EXPECT_EQ(product.ListIndex(), 0);
    SelectExchange("NSE");
    RemoveEquityProduct(exchange, product);
    EXPECT_EQ(Entries(product), (QStringList{"FUTIDX", "OPTIDX"}));
    // The combo was rebuilt without EQUITY, so index 0 now stands for FUTIDX.
    EXPECT_EQ(product.Text(), "FUTIDX");
}

TEST_F(RefDataChoiceLists, GroupComboShowsOnlyForTwoGroupsOrMore) {
    forms::VbComboBox group(&window);
    QLabel label(&window);
    const GroupBox box{group, label};
    // Needed for the visibility checks, since the combo and the label are children of this window.
    window.show();
    // The blank entry is skipped and leaves two groups. The record count of 3 need not match them;
    // it only has to be above zero.
    FillGroupCombo(box, {"G1|1", " ", "G2|2"}, 3);
    EXPECT_EQ(Entries(group), (QStringList{"G1", "G2"}));
    EXPECT_EQ(group.ListIndex(), 0);
    EXPECT_TRUE(group.isVisible());
    EXPECT_TRUE(label.isVisible());
    FillGroupCombo(box, {"G1|1"}, 1);
    // The single group is filled in although the combo is hidden, so code reading the combo still
    // finds it.
    EXPECT_EQ(Entries(group), QStringList{"G1"});
    EXPECT_FALSE(group.isVisible());
    // A record count of zero wins over a list that has entries: the combo is emptied and nothing
    // is added.
    FillGroupCombo(box, {"G1|1"}, 0);
    EXPECT_TRUE(Entries(group).isEmpty());
    // An entry that is not blank and has no bar raises the error to the caller.
    EXPECT_EQ(ErrorOf([&] { FillGroupCombo(box, {"NOBAR"}, 1); }), err::kInvalidCall);
}

TEST(RefDataTradeTotals, TheRowOfTheKeyTakesTheTrade) {
    grid::MemTable totals;
    // All fields are text, so the checks below see the exact format that AddToTradeTotals writes.
    for (const char* f : {"ExchProd", "Prod", "TBQty", "TSQty", "TBVal", "TSVal", "Net", "TT"}) {
        totals.addField(f, grid::FieldKind::Text);
    }
    // TSQty, TSVal, Net and TT are left unset on purpose: the totals must treat an unset field as
    // zero.
    const auto row = [&](const char* key, const char* prod) {
        totals.append();
        totals.setFieldByName("ExchProd", key);
        totals.setFieldByName("Prod", prod);
        totals.setFieldByName("TBQty", "10");
        totals.setFieldByName("TBVal", "1.5");
        totals.post();
    };
    row("FUTCUR NSE", "FUTCUR");
    row("EQUITY NSE", "EQUITY");
    totals.first();
    // The values follow the order of the fields: key, buy and sell quantity, buy and sell value,
    // turnover, net. For a buy alone, turnover and net both equal the buy value.
    const TradeTotalsRec buy{"FUTCUR NSE", 5, 0, 100.123456, 0, 100.123456, 100.123456};
    AddToTradeTotals(totals, buy);
    EXPECT_EQ(totals.recNo(), 0);  // the position is kept
    EXPECT_EQ(totals.value(0, totals.fieldIndex("TBQty")).toString(), "15");
    // Written as "0" although the trade has no sell quantity, because both quantities are
    // rewritten for every trade found.
    EXPECT_EQ(totals.value(0, totals.fieldIndex("TSQty")).toString(), "0");
    // 1.5 + 100.123456 = 101.623456, rounded to the four decimals of FUTCUR.
    EXPECT_EQ(totals.value(0, totals.fieldIndex("TBVal")).toString(), "101.6235");
    EXPECT_EQ(totals.value(0, totals.fieldIndex("TT")).toString(), "100.1235");
    // For a sell alone the turnover is the sell value and the net is its negative.
    const TradeTotalsRec sell{"EQUITY NSE", 0, 3, 0, 20.0051, 20.0051, -20.0051};
    AddToTradeTotals(totals, sell);
    EXPECT_EQ(totals.value(1, totals.fieldIndex("TSVal")).toString(), "20.01");
    EXPECT_EQ(totals.value(1, totals.fieldIndex("Net")).toString(), "-20.01");
    // This key has no row, so the 3 sold in the trade before must still stand.
    AddToTradeTotals(totals, TradeTotalsRec{"NOSUCH", 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(totals.value(1, totals.fieldIndex("TSQty")).toString(), "3");
}

TEST(RefDataWindowUtilities, FocusCuesTopMostAndTheEnumCombos) {
    QWidget window;
    mdlEnum::SetFocusCues(&window, true);
    EXPECT_TRUE(window.testAttribute(Qt::WA_KeyboardFocusChange));
    mdlEnum::SetFocusCues(&window, false);
    EXPECT_FALSE(window.testAttribute(Qt::WA_KeyboardFocusChange));
    // A null window must be accepted without effect.
    mdlEnum::SetFocusCues(nullptr, true);
    window.setGeometry(10, 20, 300, 200);
    // Any non-zero value asks for topmost, not just 1.
    int16_t flag = -1;
    SetTopMost(window, flag);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window.geometry(), QRect(10, 20, 300, 200));
    EXPECT_NE(flag, 0);
    // The call before left the flag non-zero, so it has to be cleared again to take the window out
    // of the band.
    flag = 0;
    SetTopMost(window, flag);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // The order type names must be set up before the combo is filled from them.
    mdlEnum::InitOrderTypeNames();
    forms::VbComboBox orderType(&window);
    int clicks = 0;
    orderType.onClick([&] { ++clicks; });
    mdlEnum::FillOrderTypeCombo(orderType);
    EXPECT_EQ(orderType.ListCount(), 4);
    EXPECT_EQ(orderType.Text(), "MKT");
    // Four entries are added, but only the selection of MKT counts as a click.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
