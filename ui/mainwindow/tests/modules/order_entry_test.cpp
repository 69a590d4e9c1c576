/*
 * Checks how order tickets are filled from shared records and how the saved entry defaults are
 * loaded, using fake windows that record the calls made on them. A ticket test writes the
 * process-wide context, defaults and session, runs `ApplyOrderEntryDefaults` on a fake ticket,
 * then reads its boxes and its call list. A defaults test writes `OEDflts.cfg` under a temporary
 * root, runs the loader and compares the defaults record and the log lines. The final test runs
 * loader, menu and book steps while windows they reach by name are absent. Because the records
 * outlive a call, values set by one filling are still there for the next one in the same test.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <memory>

#include "core/err/HuntERR31.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LateBinding.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "pelk/platform/paths.h"
#include "pelk/testsupport/temp_root.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/BookDownload.h"
#include "shell/modules/CaptionProvider.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MessageCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/modules/mdlMainWindows.h"
#include "shell/modules/tests/ModuleFakes.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

using mdlMain::OrderEntryContext;
using mdlMain::OrderEntryDefaults;
using refdata::Market;

// The exchange strings in the case tables are these display names, so a name changed here has to
// be changed in the tables too. `InitEnum` runs after the names are in place.
void SetDisplayNames() {
    refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    n.NseEquity = "NSE EQ";
    n.NseFo = "NSE FO";
    n.NseCurrency = "NSE CUR";
    n.BseEquity = "BSE EQ";
    n.Mcx = "MCX";
    n.Ncd = "NCD";
    n.Mcd = "MCD";
    n.RixFirst = "RIX SL";
    n.RixSecond = "RIX DAKA";
    mdlMain::InitEnum();
}

// The tickets' area as these tests stand in for it: the special-board window is the test's
// fake, and what the filling asks of the other windows is recorded.
class FakeTickets final : public modules::NotLoaded<modules::EntryCalls> {
public:
    // Answers with the test's window for the special board and with null for the ordinary one. A
    // test that loads a special-board order has to set `special` first.
    mdlMain::OrderTicket* Ticket(bool specialBoard) override {
        return specialBoard ? special : nullptr;
    }
    void ShowEntryBoard(const QString& board) override { boards << board; }
    void HidePreviewQuantityRows() override { ++previewRowsHidden; }

    // Not owned: it points to a ticket in the test's own scope.
    mdlMain::OrderTicket* special = nullptr;
    // Boards in the order they were asked for, so `back()` is the one the latest filling
    // requested.
    QStringList boards;
    int previewRowsHidden = 0;
};

class TicketTest : public ::testing::Test {
protected:
    // Puts the shared context and defaults back to empty before each ticket test, since they live
    // outside the fixture. The login fields of the session are not reset here. `DefaultSegment`
    // starts as INTRADAY so that a test which never mentions it still gets a known settlement
    // type, as the index future in `DepthTickets` does.
    void SetUp() override {
        SetDisplayNames();
        session::Session().Edition = 1;
        OrderEntryContext() = {};
        OrderEntryDefaults() = {};
        OrderEntryDefaults().DefaultSegment = "INTRADAY";
    }

    // Fills the ticket of that name in the mode, after `set` wrote the context and defaults.
    fakes::Ticket& Fill(const QString& mode, const std::function<void()>& set = {},
                        const QString& ticket = "frmEQOrderEntry") {
        // A ticket is created once for a name and then reused, so its texts, enabled states and
        // recorded calls carry over from one `Fill` to the next in the same test. Several tests
        // rely on this; others clear `calls` between rows.
        std::unique_ptr<fakes::Ticket>& t = tickets_[ticket];
        if (!t) {
            t = std::make_unique<fakes::Ticket>(ticket);
        }
        // The mode is written before `set` runs, and nothing else in the context is reset, so
        // fields that `set` leaves alone keep the values of the previous filling.
        OrderEntryContext().Mode = mode;
        if (set) {
            set();
        }
        mdlMain::ApplyOrderEntryDefaults(*t);
        return *t;
    }

    // The tickets are held by pointer, so a reference returned by `Fill` stays valid while further
    // names are added.
    std::map<QString, std::unique_ptr<fakes::Ticket>> tickets_;
    FakeTickets entry_;
    // Declared after `entry_` because it refers to it: members are destroyed in reverse order, so
    // the installation ends while the fake still exists.
    const modules::ScopedAreaCalls<modules::EntryCalls> installed_{entry_};
};

// With an empty mode just the side is applied: the call list holds the single side call and the
// ticket is not shown. SELL enables the short-sell box in edition 1 and leaves it as it was in
// edition 4, while SELL SHORT ticks and locks it in both.
TEST_F(TicketTest, TheSideStepAndAnEmptyMode) {
    fakes::Ticket& t = Fill(
        "", [] { OrderEntryContext().Side = "BUY"; }, "frmQOrderEntry");
    EXPECT_EQ(t.calls, QStringList({"SetasBuy"}));
    EXPECT_FALSE(t.isVisible());

    // Disabled by hand first, so that the enabled state seen afterwards can come from nothing but
    // the filling.
    forms::Control<QWidget>(t, "chkShortSell").setEnabled(false);
    Fill(
        "", [] { OrderEntryContext().Side = "SELL"; }, "frmQOrderEntry");
    EXPECT_TRUE(t.enabled("chkShortSell"));

    session::Session().Edition = 4;
    forms::Control<QWidget>(t, "chkShortSell").setEnabled(false);
    Fill(
        "", [] { OrderEntryContext().Side = "SELL"; }, "frmQOrderEntry");
    EXPECT_FALSE(t.enabled("chkShortSell"));

    for (const int edition : {1, 4}) {
        session::Session().Edition = edition;
        Fill(
            "", [] { OrderEntryContext().Side = "SELL SHORT"; }, "frmQOrderEntry");
        EXPECT_EQ(t.text("chkShortSell"), "1");
        EXPECT_FALSE(t.enabled("chkShortSell"));
    }
    // Four sales in total: one SELL in each edition and one SELL SHORT in each edition. A short
    // sale therefore goes through `SetasSell` as well.
    EXPECT_EQ(t.calls.count("SetasSell"), 4);
}

TEST_F(TicketTest, ADefaultTicketEmptiesTheBoxesThenTakesTheWindowsDefaults) {
    // The ticket is placed in the map before `Fill` is called, so that `Fill` finds this one, with
    // its preset defaults and typed texts, instead of creating an empty one.
    auto& t =
        *tickets_.emplace("frmEQOrderEntry", std::make_unique<fakes::Ticket>("frmEQOrderEntry"))
             .first->second;
    // The values the fake window puts in its boxes when `SetDefaultsToForm` is called on it.
    t.defaults = {{"cmbmtype", "LMT"}};
    modules::SetText(t, "edtSymbol", "INFOLEX");
    modules::SetText(t, "edtQty", "10");
    Fill("DEFAULT", [] { OrderEntryContext().Side = "BUY"; });
    EXPECT_TRUE(t.isVisible());
    EXPECT_EQ(t.text("edtSymbol"), "");
    EXPECT_EQ(t.text("edtQty"), "");
    EXPECT_EQ(t.text("cmbmtype"), "LMT");
    // The exact list also fixes the order: the side is set first, then the window's own defaults
    // are taken.
    EXPECT_EQ(t.calls, QStringList({"SetasBuy", "SetDefaultsToForm"}));
}

// An equity quantity comes from the retained one if the flag is on and it is not zero (5), from
// `EquityOrderQty` if the flag is on and nothing is retained (25), and otherwise stays at the
// window's own default (7). For derivatives the 2 default lots give 100, a lot of 50. The
// settlement depends on the product: CARYFWD becomes DELIVERY for equity, DELIVERY becomes CARYFWD
// for the index future, and the index option gets CARYFWD even from INTRADAY.
TEST_F(TicketTest, MarketWatchOnTheQuickTicketQuantitiesAndSegments) {
    struct Case {
        const char* symbol;
        const char* series;
        int retainFlag;
        int retained;
        const char* segment;  // DefaultSegment
        const char* qty;
        const char* product;
        const char* settlement;
    };
    // The product is EQUITY where the series is EQ. Where the series is empty it is the first part
    // of the symbol, so `FUTIDX-NIFTY-26MAR2009` gives FUTIDX.
    for (const Case c :
         {Case{"INFOLEX", "EQ", 1, 0, "INTRADAY", "25", "EQUITY", "INTRADAY"},
          {"INFOLEX", "EQ", 1, 5, "DELIVERY", "5", "EQUITY", "DELIVERY"},
          {"INFOLEX", "EQ", 0, 5, "CARYFWD", "7", "EQUITY", "DELIVERY"},
          {"FUTIDX-NIFTY-26MAR2009", "", 1, 0, "INTRADAY", "100", "FUTIDX", "INTRADAY"},
          {"FUTIDX-NIFTY-26MAR2009", "", 1, 0, "DELIVERY", "100", "FUTIDX", "CARYFWD"},
          {"OPTIDX-NIFTY-26MAR2009-3000-CE", "", 1, 0, "INTRADAY", "100", "OPTIDX", "CARYFWD"}}) {
        fakes::Ticket& t = Fill(
            "MKTW",
            [&] {
                auto& x = OrderEntryContext();
                x.Side = "BUY";
                x.Symbol = c.symbol;
                x.Series = c.series;
                x.Exchange = "NSE FO";
                x.Board = "Normal";
                x.Price = 3012.5;
                x.RetainedEquityQty = c.retained;
                auto& d = OrderEntryDefaults();
                d.RetainEquityQty = c.retainFlag;
                d.EquityOrderQty = 25;
                d.DerivativeLots = 2;
                d.DefaultSegment = c.segment;
            },
            "frmQOrderEntry");
        // The fake's defaults can be set only once `Fill` has created the ticket, so the filling
        // is run a second time and the checks look at that second run. Clearing `calls` keeps the
        // first run's lot request out of the result.
        t.defaults = {{"edtQty", "7"}, {"cmbexcode", "BSE EQ"}};
        t.calls.clear();
        mdlMain::ApplyOrderEntryDefaults(t);
        EXPECT_EQ(t.text("edtQty"), c.qty) << c.symbol << c.retainFlag << c.retained;
        EXPECT_EQ(t.text("cmbProduct"), c.product) << c.symbol;
        EXPECT_EQ(t.text("cmbsettype"), c.settlement) << c.symbol << c.segment;
        EXPECT_EQ(t.text("edtSymbol"), c.symbol);
        // The context says Normal, but the label shows the board's short code.
        EXPECT_EQ(t.text("lbltxtBoard"), "NR");
        EXPECT_EQ(t.text("cmbexcode"), "NSE FO");
        // The price is written with two decimals: 3012.5 becomes 3012.50.
        EXPECT_EQ(t.text("edtprice"), "3012.50");
        EXPECT_TRUE(t.enabled("edtprice"));
        EXPECT_TRUE(t.isVisible());
        EXPECT_FALSE(t.shown("lstDisp"));
        // The lot comes from what the window showed before the exchange box was set.
        if (QString(c.product) != "EQUITY") {
            // The window's defaults put BSE EQ in the exchange box and the filling later changes
            // it to NSE FO. Seeing BSE EQ in the request proves that the lot was asked for between
            // those two steps.
            EXPECT_TRUE(t.calls.contains("GetLot(BSE EQ)")) << t.calls.join(",").toStdString();
        }
    }
}

// The default validity is kept or replaced according to exchange, order type and board. On the
// BSE, NSE and MCX rows IOC is kept, while GTC, GTS and GTD fall back to DAY. On RIX SL the
// fallback is GFD: a limit order on Spot loses GTD, one on the normal board keeps GTC, and a
// market order keeps GTD even on Spot.
TEST_F(TicketTest, MarketWatchOnTheOrderTicketValidityAndPrice) {
    struct Case {
        const char* exchange;
        const char* orderType;
        const char* board;
        const char* validity;  // DefaultValidity
        const char* shown;
        const char* fillCall;
    };
    for (const Case c : {Case{"BSE EQ", "LMT", "Normal", "GTC", "DAY", ""},
                         {"BSE EQ", "LMT", "Normal", "IOC", "IOC", ""},
                         {"NSE EQ", "LMT", "Normal", "GTS", "DAY", ""},
                         {"NSE EQ", "MKT", "Normal", "IOC", "IOC", ""},
                         {"MCX", "STPMKT", "Normal", "GTD", "DAY", ""},
                         {"RIX SL", "LMT", "Spot", "GTD", "GFD", "UpdateFilltype(Spot)"},
                         {"RIX SL", "STPLMT", "Normal", "", "GFD", "UpdateSTPLMTFilltype(Normal)"},
                         {"RIX SL", "LMT", "Normal", "GTC", "GTC", "UpdateFilltype(Normal)"},
                         {"RIX SL", "MKT", "Spot", "GTD", "GTD", ""}}) {
        fakes::Ticket& t = Fill("MKTW", [&] {
            auto& x = OrderEntryContext();
            x.Side = "SELL";
            x.Symbol = "ACCORD";
            x.Series = "EQ";
            x.Exchange = c.exchange;
            x.Board = c.board;
            x.Price = 100.05;
            auto& d = OrderEntryDefaults();
            d.DefaultOrderType = c.orderType;
            d.DefaultValidity = c.validity;
            // Follows from the order type, so the two defaults never contradict each other: MKT
            // and STPMKT give true, LMT and STPLMT give false.
            d.MarketOrderDefault = QString(c.orderType).endsWith("MKT");
        });
        EXPECT_EQ(t.text("cmbfilltype"), c.shown) << c.exchange << c.orderType << c.validity;
        EXPECT_EQ(t.text("cmbmtype"), c.orderType);
        EXPECT_EQ(t.text("lbltxtBoard"), QString(c.board) == "Spot" ? "SP" : "NR");
        // An empty `fillCall` means that the row makes no claim about the fill-type calls, not
        // that none is expected.
        if (*c.fillCall != 0) {
            EXPECT_TRUE(t.calls.contains(c.fillCall)) << c.fillCall;
        }
        // A market order has no price of its own: the context's 100.05 is dropped, and the box is
        // emptied and locked. The limit rows that follow a market row also show that the box is
        // unlocked again.
        if (QString(c.orderType).endsWith("MKT")) {
            EXPECT_EQ(t.text("edtprice"), "");
            EXPECT_FALSE(t.enabled("edtprice"));
        } else {
            EXPECT_EQ(t.text("edtprice"), "100.05");
            EXPECT_TRUE(t.enabled("edtprice"));
        }
        // The same ticket serves each row. Without this, a fill-type call recorded for an earlier
        // row could satisfy the check of a later one.
        t.calls.clear();
    }
    // Segment rule B: the edition-4 ticket keeps a default segment of its own.
    for (const auto& [edition, segment] : {std::pair{4, "MARGIN"}, std::pair{1, "INTRADAY"}}) {
        session::Session().Edition = edition;
        fakes::Ticket& t = Fill("MKTW", [] {
            OrderEntryContext().Symbol = "ACCORD";
            // With MARGIN as the default in both rounds, edition 4 shows it unchanged and edition
            // 1 shows INTRADAY instead.
            OrderEntryDefaults().DefaultSegment = "MARGIN";
        });
        EXPECT_EQ(t.text("cmbsettype"), segment) << edition;
    }
}

// The odd-lot ticket leaves the price blank under the market default but, unlike the market-watch
// ticket, keeps the box open for typing. The option-chain tickets start as limit orders at the
// chain's price and do not ask the window for its defaults.
TEST_F(TicketTest, SpecialBoardAndOptionChainTickets) {
    fakes::Ticket& odd = Fill(
        "ODDLOT",
        [] {
            OrderEntryContext().Symbol = "ACCORD";
            OrderEntryContext().Price = 12;
            OrderEntryDefaults().MarketOrderDefault = true;
        },
        "frmEQOddLotOrderEntry");
    EXPECT_EQ(odd.text("edtprice"), "");
    EXPECT_TRUE(odd.enabled("edtprice"));
    EXPECT_EQ(odd.text("edtSymbol"), "ACCORD");
    EXPECT_TRUE(odd.calls.contains("SetDefaultsToForm"));

    // `MarketOrderDefault` is still true from the odd-lot filling, so these rounds also show that
    // the chain's ticket ignores it: the type is LMT and the price 45.50 is shown. A series of EQ
    // makes the product EQUITY although the symbol names an option; an empty series lets the
    // symbol decide.
    for (const auto& [series, product] : {std::pair{"", "OPTIDX"}, std::pair{"EQ", "EQUITY"}}) {
        fakes::Ticket& t = Fill("OPCHAIN_ORDERENTRY", [&] {
            auto& x = OrderEntryContext();
            x.Symbol = "OPTIDX-NIFTY-26MAR2009-3000-CE";
            x.Series = series;
            x.Exchange = "NSE FO";
            x.Price = 45.5;
        });
        EXPECT_EQ(t.text("cmbProduct"), product);
        EXPECT_EQ(t.text("cmbmtype"), "LMT");
        // The order-type list must be filled as well as set, since the user may still choose
        // another type.
        EXPECT_EQ(forms::Control<forms::VbComboBox>(t, "cmbmtype").ListCount(), 4);
        EXPECT_EQ(t.text("edtprice"), "45.50");
        EXPECT_TRUE(t.enabled("lblPrice"));
        EXPECT_FALSE(t.calls.contains("SetDefaultsToForm"));
    }
    fakes::Ticket& quick = Fill(
        "OPCHAIN_QUICKENTRY", [] { OrderEntryContext().Series = ""; }, "frmQOrderEntry");
    EXPECT_EQ(quick.text("cmbProduct"), "OPTIDX");
    EXPECT_EQ(quick.text("edtSymbol"), "OPTIDX-NIFTY-26MAR2009-3000-CE");
}

// A holding is always offered here as a delivery limit order in equity, whatever the default order
// type is. That default still affects the validity: on RIX SL, GTD is kept for LMT on board NR,
// but becomes GFD for MKT, for STPLMT and for an empty board. On BSE EQ, GTC becomes DAY.
TEST_F(TicketTest, StockStatementTickets) {
    struct Case {
        const char* exchange;
        const char* orderType;
        const char* board;
        const char* validity;
        const char* shown;
    };
    for (const Case c : {Case{"RIX SL", "MKT", "NR", "GTD", "GFD"},
                         {"RIX SL", "LMT", "", "GTD", "GFD"},
                         {"RIX SL", "LMT", "NR", "GTD", "GTD"},
                         {"RIX SL", "STPLMT", "NR", "GTD", "GFD"},
                         {"BSE EQ", "MKT", "NR", "GTC", "DAY"}}) {
        fakes::Ticket& t = Fill("STOCKSTT_ORDERENTRY", [&] {
            auto& x = OrderEntryContext();
            x.Symbol = "ACCORD";
            x.Exchange = c.exchange;
            x.Board = c.board;
            x.TotalQty = 40;
            x.InvestorId = "INV9";
            OrderEntryDefaults().DefaultOrderType = c.orderType;
            OrderEntryDefaults().DefaultValidity = c.validity;
        });
        EXPECT_EQ(t.text("cmbfilltype"), c.shown) << c.exchange << c.orderType << c.board;
        EXPECT_EQ(t.text("cmbmtype"), "LMT");
        EXPECT_EQ(t.text("cmbProduct"), "EQUITY");
        EXPECT_EQ(t.text("cmbsettype"), "DELIVERY");
        EXPECT_EQ(t.text("edtQty"), "40");
        EXPECT_EQ(t.text("edtInvestorID"), "INV9");
    }
    // A box an earlier investor's session locked to his ID takes the holding's investor in a
    // dealer's session; an investor's own session keeps his ID, locked. Edition 4 hides the id
    // browser.
    session::Session().Edition = 4;
    fakes::Ticket& t = *tickets_["frmEQOrderEntry"];
    // Reproduces the state an investor's session leaves behind: his ID in the box and the box
    // locked.
    modules::SetText(t, "edtInvestorID", "OWN1");
    forms::Control<QWidget>(t, "edtInvestorID").setEnabled(false);
    Fill("STOCKSTT_ORDERENTRY", [] { OrderEntryContext().InvestorId = "OTHER"; });
    EXPECT_EQ(t.text("edtInvestorID"), "OTHER");
    // The box must be unlocked as well as refilled, or the dealer could not change the investor.
    EXPECT_TRUE(forms::Control<QWidget>(t, "edtInvestorID").isEnabled());
    EXPECT_FALSE(t.shown("cmdIdBrowser"));
    session::Session().InvestorLogin = true;
    session::Session().OwnInvestorId = QStringLiteral("OWN1");
    Fill("STOCKSTT_ORDERENTRY", [] { OrderEntryContext().InvestorId = "OWN1"; });
    EXPECT_EQ(t.text("edtInvestorID"), "OWN1");
    EXPECT_FALSE(forms::Control<QWidget>(t, "edtInvestorID").isEnabled());
    // `SetUp` does not touch the login fields, so they are put back here before the quick entry is
    // filled and before other tests run.
    session::Session().InvestorLogin = false;
    session::Session().OwnInvestorId.clear();

    // The quick entry's own investor box takes the holding's investor and its net quantity.
    fakes::Ticket& quick = Fill(
        "STOCKSTT_QUICKENTRY", [] { OrderEntryContext().InvestorId = "OTHER"; }, "frmQOrderEntry");
    // The quick ticket spells this box `edtInvestorid`, the order ticket `edtInvestorID`. The
    // quantity 40 checked next is the `TotalQty` still in the context from the table rows.
    EXPECT_EQ(quick.text("edtInvestorid"), "OTHER");
    EXPECT_EQ(quick.text("edtQty"), "40");
    EXPECT_EQ(quick.text("cmbsettype"), "DELIVERY");
}

// Covers the validity rule of the depth modes, which differs from the market-watch one, then where
// the board is shown, and last which investor the ticket gets.
TEST_F(TicketTest, DepthTickets) {
    struct Case {
        const char* exchange;
        const char* board;
        const char* validity;
        const char* shown;
    };
    fakes::Ticket entry("frmEQOrderEntry");
    tickets_.erase("frmEQOrderEntry");
    // RIX DAKA keeps GTC on board NR but shows GFD on SP, and its DAY is shown as GFD. On RIX SL,
    // GTD becomes DAY. GTS becomes DAY on NSE FO but is kept on NCD, and IOC is kept on BSE EQ.
    for (const Case c : {Case{"RIX DAKA", "SP", "GTC", "GFD"},
                         {"RIX DAKA", "NR", "GTC", "GTC"},
                         {"RIX DAKA", "NR", "DAY", "GFD"},
                         {"RIX SL", "NR", "GTD", "DAY"},
                         {"BSE EQ", "NR", "IOC", "IOC"},
                         {"NSE FO", "NR", "GTS", "DAY"},
                         {"NCD", "NR", "GTS", "GTS"}}) {
        OrderEntryContext().Mode = "MARKETDEPTH_ORDERENTRY";
        auto& x = OrderEntryContext();
        x.Symbol = "FUTIDX-NIFTY-26MAR2009";
        x.Series = "FUTIDX";
        x.Exchange = c.exchange;
        x.Board = c.board;
        x.Price = 3000;
        OrderEntryDefaults().DefaultValidity = c.validity;
        mdlMain::ApplyOrderEntryDefaults(entry);
        EXPECT_EQ(entry.text("cmbfilltype"), c.shown) << c.exchange << c.board << c.validity;
        EXPECT_EQ(entry.text("cmbsettype"), "INTRADAY");
        // Stops the test if no board was requested, because `back()` on an empty list is
        // undefined.
        ASSERT_FALSE(entry_.boards.isEmpty());
        EXPECT_EQ(entry_.boards.back(), c.board);
    }
    // From the quick ticket the board label of the order-entry window is written.
    fakes::Ticket& quick = Fill(
        "MARKETDEPTH_ORDERENTRY", [] { OrderEntryContext().Board = "SP"; }, "frmQOrderEntry");
    EXPECT_EQ(entry_.boards.back(), "SP");
    // The order-entry mode sends the board to the other window through `ShowEntryBoard`, so the
    // quick ticket's own label stays blank.
    EXPECT_EQ(quick.text("lbltxtBoard"), "");

    // The investor step: an investor's own id, locked; a dealer's retained account.
    session::Session().InvestorLogin = true;
    session::Session().OwnInvestorId = "INV1";
    for (const char* mode : {"MARKETDEPTH_ORDERENTRY", "MARKETDEPTH_QUICKENTRY"}) {
        // Nothing is set beyond the mode: the ID comes from the session, not from the context, and
        // the locked box keeps the investor from entering another one.
        fakes::Ticket& t = Fill(mode, {}, "frmQOrderEntry");
        EXPECT_EQ(t.text("edtInvestorid"), "INV1") << mode;
        EXPECT_FALSE(t.enabled("edtInvestorid")) << mode;
    }
    session::Session().InvestorLogin = false;
    fakes::Ticket& dealer = Fill(
        "MARKETDEPTH_QUICKENTRY",
        [] {
            // The retained account is used because `RetainAccountCode` is 1. The box was locked by
            // the investor rounds above on this same ticket, so the check that it is enabled shows
            // that the dealer's filling unlocks it.
            OrderEntryContext().RetainedAccount = "ACC77";
            OrderEntryDefaults().RetainAccountCode = 1;
            // The depth hands over the caption's instrument type, the quick depth the row's.
            OrderEntryContext().Product = "OPTIDX";
            OrderEntryContext().Series.clear();
            OrderEntryContext().Symbol = "OPTIDX-NIFTY-26MAR2009-3000-CE";
            // The flag marks the depth's quantity as waiting to be used; with it set,
            // `DepthQuantity` goes to the quantity box as 75.
            OrderEntryContext().DepthQuantityPending = true;
            OrderEntryContext().DepthQuantity = 75;
            OrderEntryContext().Board = "NR";
        },
        "frmQOrderEntry");
    EXPECT_EQ(dealer.text("edtInvestorid"), "ACC77");
    EXPECT_TRUE(dealer.enabled("edtInvestorid"));
    EXPECT_EQ(dealer.text("cmbProduct"), "OPTIDX");
    // `DefaultSegment` is still INTRADAY here, so the option rule of the market-watch tickets
    // holds for the depth as well.
    EXPECT_EQ(dealer.text("cmbsettype"), "CARYFWD");
    // In the quick-entry mode the board does go to the quick ticket's own label, unlike in the
    // order-entry mode above.
    EXPECT_EQ(dealer.text("lbltxtBoard"), "NR");
    EXPECT_EQ(dealer.text("edtQty"), "75");  // the level's quantity
}

// A commodity future's depth hands over no derivative series: the equity settlement the rule
// gives is not in the ticket's list, which keeps its own, and the ticket still opens.
TEST_F(TicketTest, ADepthLevelOfACommodityFutureOpensTheTicket) {
    fakes::Ticket t("frmEQOrderEntry");
    tickets_.erase("frmEQOrderEntry");
    // The fake's ordinary box is removed first so that the name finds the new one. The replacement
    // is a drop-down list holding CARYFWD alone, which cannot take the DELIVERY that the default
    // segment leads to.
    delete &forms::Control<QWidget>(t, "cmbsettype");
    t.combo("cmbsettype", {"CARYFWD"}, true)->setListIndex(0);
    auto& x = OrderEntryContext();
    x.Mode = "MARKETDEPTH_ORDERENTRY";
    x.Symbol = "GOLD-20Jan2027-XX-FUTCOM";
    x.Series.clear();
    x.Exchange = "NCD";
    x.Board = "NR";
    x.Price = 41425;
    OrderEntryDefaults().DefaultSegment = "DELIVERY";
    OrderEntryDefaults().DefaultValidity = "DAY";
    mdlMain::ApplyOrderEntryDefaults(t);
    EXPECT_FALSE(err::ReportText().contains("Order Entry Default Settings"))
        << err::ReportText().toStdString();
    EXPECT_EQ(t.text("cmbsettype"), "CARYFWD");
    EXPECT_EQ(t.text("edtSymbol"), "GOLD-20Jan2027-XX-FUTCOM");
    EXPECT_TRUE(t.Visible());
}

// A currency future's depth level keeps its four decimals in the tickets' price boxes, whatever
// product the depth's caption names (edition 4's depth names "EQUITY").
TEST_F(TicketTest, ADepthLevelOfACurrencyFutureKeepsItsFourDecimals) {
    // The same price, 83.265, is given to both tickets. Product and exchange do not mark it as a
    // currency contract here; the symbol's FUTCUR does. Two decimals would turn the level into
    // another price.
    for (const char* mode : {"MARKETDEPTH_ORDERENTRY", "MARKETDEPTH_QUICKENTRY"}) {
        SCOPED_TRACE(mode);
        const bool quick = QLatin1String(mode) == QLatin1String("MARKETDEPTH_QUICKENTRY");
        // A new ticket for each mode, so a price left by the first cannot pass for the second's.
        fakes::Ticket t(quick ? "frmQOrderEntry" : "frmEQOrderEntry");
        tickets_.erase(t.name());
        auto& x = OrderEntryContext();
        x.Mode = mode;
        x.Side = "BUY";
        x.Symbol = "FUTCUR-USDINR-27Jan2027-XX";
        x.Series.clear();
        x.Product = "EQUITY";
        x.Exchange = "CDS";
        x.Board = "NR";
        x.Price = 83.265;
        OrderEntryDefaults().DefaultValidity = "DAY";
        mdlMain::ApplyOrderEntryDefaults(t);
        // The quick entry shows the price as a number, without the trailing zero.
        EXPECT_EQ(t.text("edtprice"), quick ? "83.265" : "83.2650");
    }
}

TEST_F(TicketTest, ADepthOfAnExchangeTheTicketDoesNotListIsRefusedPlainly) {
    // A depth left open for a market the user's segments lack: the ticket's exchange list (a
    // drop-down list, whose text cannot be set to another entry) does not hold it.
    uitest::ScriptedPrompt prompt;
    for (const char* mode : {"MARKETDEPTH_ORDERENTRY", "MARKETDEPTH_QUICKENTRY"}) {
        SCOPED_TRACE(mode);
        fakes::Ticket t("frmEQOrderEntry");
        delete &forms::Control<QWidget>(t, "cmbexcode");
        t.combo("cmbexcode", {"BSE EQ"}, true)->setListIndex(0);
        OrderEntryContext().Mode = mode;
        OrderEntryContext().Exchange = "NSE EQ";
        OrderEntryContext().Symbol = "ACCORD";
        OrderEntryContext().Side = "BUY";
        OrderEntryDefaults().DefaultValidity = "DAY";
        mdlMain::ApplyOrderEntryDefaults(t);
        EXPECT_FALSE(err::ReportText().contains("Order Entry Default Settings"))
            << err::ReportText().toStdString();
        // `value` returns an empty text for an index outside the list, so if no message appeared
        // the check fails instead of reading out of bounds.
        EXPECT_EQ(prompt.messageTexts().value(prompt.messageTexts().size() - 1),
                  "NSE EQ is not among your segments: no order can be placed on it.");
        // Not filled with the other exchange and the depth's symbol, and not shown.
        EXPECT_EQ(t.text("cmbexcode"), "BSE EQ");
        EXPECT_EQ(t.text("edtSymbol"), "");
        EXPECT_FALSE(t.isVisible());
        // The side is BUY, so an empty call list shows that the exchange is checked even before
        // the side is applied. Nothing on the ticket has been changed when the refusal comes.
        EXPECT_TRUE(t.calls.isEmpty()) << t.calls.join(',').toStdString();
    }
}

// The order-type box is missing, so the filling stops there: the symbol, written earlier, remains,
// and the price, written later, stays empty. The error does not reach the caller; it ends up in
// the report and in the preserved error.
TEST_F(TicketTest, AMissingMemberEndsTheFillingAtItsStepWithAReport) {
    fakes::Ticket t("frmEQOrderEntry");
    delete &forms::Control<QWidget>(t, "cmbmtype");
    OrderEntryContext().Mode = "MKTW";
    OrderEntryContext().Symbol = "ACCORD";
    OrderEntryContext().Price = 5;
    OrderEntryDefaults().DefaultValidity = "GTD";
    OrderEntryDefaults().DefaultOrderType = "LMT";
    mdlMain::ApplyOrderEntryDefaults(t);
    EXPECT_EQ(t.text("edtSymbol"), "ACCORD");  // before the failing step
    EXPECT_EQ(t.text("edtprice"), "");         // after it
    // The report's last part is the default validity in force, GTD, which is why the test sets
    // one.
    EXPECT_TRUE(err::ReportText().contains("Method: mdlmain.Order Entry Default Settings::GTD "));
    EXPECT_EQ(err::PreservedError().number, err::kNoSuchMember);
}

TEST_F(TicketTest, WithoutSavedEntryDefaultsAWatchOrderStillOpens) {
    // A new installation has no defaults file: the drop-down boxes keep their own choice.
    fakes::Ticket t("frmEQOrderEntry");
    // Real drop-down lists are needed here, since the empty defaults match none of their entries.
    // Writing such a value must leave the box alone and must not end the filling with a report.
    for (const char* box : {"cmbmtype", "cmbsettype", "cmbfilltype"}) {
        delete &forms::Control<QWidget>(t, box);
        t.combo(box,
                {"LMT", "MKT", "DAY", "GFD", "IOC", "DELIVERY", "INTRADAY", "CARYFWD", "MARGIN"},
                true);
    }
    // Also clears the segment that `SetUp` had put in, so no default is left at all.
    OrderEntryDefaults() = {};
    OrderEntryContext().Mode = "MKTW";
    OrderEntryContext().Symbol = "ACCORD";
    OrderEntryContext().Price = 5;
    mdlMain::ApplyOrderEntryDefaults(t);
    EXPECT_EQ(t.text("edtSymbol"), "ACCORD");
    EXPECT_EQ(t.text("edtprice"), "5.00");
    EXPECT_TRUE(t.Visible());
    EXPECT_FALSE(err::ReportText().contains("Order Entry Default Settings"))
        << err::ReportText().toStdString();
}

// Three loadings on one ticket: a stop-market order, a limit order with its total quantity, and an
// edition 4 order with a validity date. The fields the later ones do not set come from the first.
TEST_F(TicketTest, LoadingABookOrderForModification) {
    fakes::Ticket& t = Fill("ORDBOOK", [] {
        auto& x = OrderEntryContext();
        x.Exchange = "NSE EQ";
        x.Product = "EQUITY";
        x.OrderType = "STPMKT";
        x.SettlementType = "DELIVERY";
        x.Symbol = "ACCORD";
        x.PendingQty = 30;
        x.DisclosedQty = 10;
        x.MinQty = 5;
        x.Price = 101;
        x.TriggerPrice = 99.5;
        x.ProtectPercent = 2.5;
        x.Validity = "DAY ";
        x.InvestorId = "INV3";
        x.Board = "NR";
    });
    // The fields are cleared before anything is written; later in the sequence it would wipe the
    // loaded order.
    EXPECT_EQ(t.calls.front(), "ClearFields");
    EXPECT_TRUE(t.calls.contains("EnableOrdModifyControls(NSE EQ)"));
    // The box shows 5 although `DisclosedQty` is 10.
    EXPECT_EQ(t.text("edtdqty"), "5");
    // The order is STPMKT, so its price of 101 is not shown, while the trigger price is.
    EXPECT_EQ(t.text("edtprice"), "");
    EXPECT_EQ(t.text("edtTriggerPrice"), "99.5");
    EXPECT_EQ(t.text("edtPercen"), "2.5");
    EXPECT_EQ(t.text("edtQty"), "30");
    // The book's validity carries a trailing blank, which has to be removed before it can match an
    // entry.
    EXPECT_EQ(t.text("cmbfilltype"), "DAY");
    // Shown when the order brings no validity date.
    EXPECT_EQ(t.text("ExpDT"), "01/01/2000");
    EXPECT_EQ(t.text("lbltxtBoard"), "NR");
    EXPECT_TRUE(t.isVisible());

    // A marker to show that loading a limit order leaves the trigger box untouched.
    modules::SetText(t, "edtTriggerPrice", "kept");
    Fill("INVORDBOOKRET", [] {
        auto& x = OrderEntryContext();
        x.OrderType = "LMT";
        x.Validity = "MFL";
        x.TotalQty = 60;
    });
    // This mode takes `TotalQty`, 60, where ORDBOOK took `PendingQty`, which is still 30 in the
    // context.
    EXPECT_EQ(t.text("edtQty"), "60");
    EXPECT_EQ(t.text("edtdqty"), "5");
    EXPECT_EQ(t.text("edtprice"), "101.00");
    EXPECT_EQ(t.text("edtTriggerPrice"), "kept");
    EXPECT_TRUE(t.calls.contains("UpdateFilltype(NR)"));

    session::Session().Edition = 4;
    Fill("INVORDBOOK", [] {
        OrderEntryContext().Validity = "GTC";
        OrderEntryContext().ValidityDate = "20090415";
    });
    // The date arrives as year, month, day without separators: 20090415 becomes 15/04/2009.
    EXPECT_EQ(t.text("ExpDT"), "15/04/2009");
    EXPECT_EQ(t.Caption(), "Pelk Order Entry - ACCORD");
    EXPECT_FALSE(t.shown("cmdIdBrowser"));
}

TEST_F(TicketTest, ABookOrderShowsItsOwnValidityInAModifyListThatNamesItOtherwise) {
    // Edition 4: the book names each order's fill type from the edition's own table, the
    // modify list for a limit order on the normal board is a drop-down list of those names.
    struct Case {
        const char* exchange;
        const char* book;   // the book's "Fill Type"
        const char* shown;  // the box after the loading
        const char* list;   // its entries
    };
    session::Session().Edition = 4;
    // GFD on NSE EQ renames the list's GFD entry to DAY, and ATC on BSE EQ renames ATC to GTS,
    // both in place. On RIX DAKA GFD stays as it is, and IOC, which the list lacks, is added at
    // its end. An empty validity leaves the first entry selected.
    for (const Case c : {Case{"NSE EQ", "GFD", "DAY", "DAY,GTC,GTD,ATO,ATC"},
                         {"RIX DAKA", "GFD", "GFD", "GFD,GTC,GTD,ATO,ATC"},
                         {"NSE EQ", "GTC", "GTC", "GFD,GTC,GTD,ATO,ATC"},
                         {"BSE EQ", "ATC", "GTS", "GFD,GTC,GTD,ATO,GTS"},
                         {"RIX DAKA", "IOC", "IOC", "GFD,GTC,GTD,ATO,ATC,IOC"},
                         {"NSE EQ", "", "GFD", "GFD,GTC,GTD,ATO,ATC"}}) {
        SCOPED_TRACE(std::string(c.exchange) + " " + c.book);
        // A new ticket and list for each row, because the loading can rename or add entries and
        // these would carry over.
        fakes::Ticket t("frmEQOrderEntry");
        delete &forms::Control<QWidget>(t, "cmbfilltype");
        forms::VbComboBox* box = t.combo("cmbfilltype", {"GFD", "GTC", "GTD", "ATO", "ATC"}, true);
        box->setListIndex(0);
        OrderEntryContext().Mode = "ORDBOOK";
        OrderEntryContext().Exchange = c.exchange;
        OrderEntryContext().OrderType = "LMT";
        OrderEntryContext().Board = "NR";
        // The blank imitates the book's own text. For the row without a validity the field is then
        // a lone blank, which must count as empty.
        OrderEntryContext().Validity = QString::fromLatin1(c.book) + QLatin1Char(' ');
        mdlMain::ApplyOrderEntryDefaults(t);
        EXPECT_FALSE(err::ReportText().contains("Order Entry Default Settings"))
            << err::ReportText().toStdString();
        EXPECT_EQ(box->Text(), c.shown);
        // The text alone cannot tell a renamed entry from an added one, so the whole list is
        // compared.
        QStringList entries;
        for (int i = 0; i < box->count(); ++i) {
            entries << box->itemText(i);
        }
        EXPECT_EQ(entries.join(','), c.list);
    }
}

TEST_F(TicketTest, LoadingASpecialBoardOrderForModification) {
    fakes::Ticket board("frmEQOddLotOrderEntry");
    // Here the fake starts answering with a window when the special board is asked for.
    entry_.special = &board;
    struct Case {
        const char* code;
        const char* custodian;
        const char* validity;
        const char* shownBoard;
        bool fillEnabled;
        const char* foreignChecked;
        bool foreignLocked;
    };
    // The code selects the board name and the locks. AU locks the fill type. FR locks the
    // custodian list even if no custodian is given, but ticks the foreign-client box only if one
    // remains after trimming: `" CUST1 "` ticks it, two blanks do not. The expiry date can be
    // edited for GTD alone.
    for (const Case c : {Case{"AU", "", "DAY", "AUCTION", false, "0", false},
                         {"FR", " CUST1 ", "GTD", "FOREIGN", true, "1", true},
                         {"FR", "  ", "DAY", "FOREIGN", true, "0", true},
                         {"OD", "", "GTD", "ODDLOT", true, "0", false}}) {
        // One window serves the four rows, so the states a foreign order changes are put back
        // first; otherwise the FR rows' lock would still be there for OD.
        auto& cust = forms::Control<QWidget>(board, "CmbCustodianList");
        cust.setEnabled(true);
        forms::Control<QWidget>(board, "chkForeignclient").setEnabled(true);
        forms::Control<forms::VbCheckBox>(board, "chkForeignclient").setValue(0);
        // The ticket passed is the order-entry window; the special-board window is filled.
        Fill("ODD_ORDBOOK", [&] {
            auto& x = OrderEntryContext();
            x.Board = c.code;
            x.Side = "BUY";
            x.Symbol = "ACCORD";
            x.OrderType = "LMT";
            x.Price = 7.25;
            x.Validity = c.validity;
            x.ValidityDate = "20090420";
            x.Custodian = c.custodian;
            x.PendingQty = 3;
            x.InvestorId = "INV5";
        });
        EXPECT_EQ(board.text("cmbBoard"), c.shownBoard) << c.code;
        EXPECT_FALSE(board.enabled("cmbBoard"));
        EXPECT_FALSE(board.enabled("cmbVerb"));
        EXPECT_FALSE(board.enabled("edtSymbol"));
        EXPECT_EQ(board.enabled("cmbfilltype"), c.fillEnabled) << c.code;
        EXPECT_EQ(board.text("chkForeignclient"), c.foreignChecked) << c.code;
        EXPECT_EQ(!board.enabled("CmbCustodianList"), c.foreignLocked) << c.code;
        EXPECT_EQ(board.enabled("ExpDT"), QString(c.validity) == "GTD") << c.code;
        EXPECT_EQ(board.text("edtprice"), "7.25");
        EXPECT_EQ(board.text("edtSymbol"), "ACCORD");
        EXPECT_EQ(board.text("edtQty"), "3");
        EXPECT_TRUE(board.isVisible());
        EXPECT_TRUE(board.calls.contains("EnableOrdModifyControls()"));
    }
    // The blanks around the custodian are gone, and the two later rows, which have none, did not
    // overwrite the name.
    EXPECT_EQ(board.text("CmbCustodianList"), "CUST1");
    // The preview loses its order type and disclosed quantity rows at each modification.
    EXPECT_EQ(entry_.previewRowsHidden, 4);

    session::Session().InvestorLogin = true;
    session::Session().Edition = 4;
    Fill("ODD_INVORDBOOKRET", [] { OrderEntryContext().TotalQty = 9; });
    // As with the ordinary ticket, the RET mode takes the total quantity, 9, rather than the
    // pending 3.
    EXPECT_EQ(board.text("edtQty"), "9");
    EXPECT_FALSE(board.enabled("edtInvestorID"));
    EXPECT_EQ(board.Caption(), "Pelk Order Entry - ACCORD");
}

// OEDflts.cfg in the configuration folder of a fresh root.
// The defaults dialog as its area answers for it: what its boxes show after its own load.
class DefaultsDialog final : public modules::NotLoaded<modules::EntryCalls> {
public:
    // The three answers differ from the exchange, segment and validity in `kFields22`, so a test
    // can tell whether a value came from the dialog or from the file.
    std::optional<QString> EntryDefaultsText(modules::EntryDefaultsBox box) override {
        switch (box) {
            case modules::EntryDefaultsBox::Exchange:
                return QStringLiteral("BSE EQ");
            case modules::EntryDefaultsBox::Segment:
                return QStringLiteral("INTRADAY");
            case modules::EntryDefaultsBox::Validity:
                return QStringLiteral("IOC");
            case modules::EntryDefaultsBox::DepthUpDown:
                break;
        }
        // An empty text inside a filled optional: the dialog does answer, but the box holds
        // nothing.
        return QString();
    }
};

// The message window's font size as the defaults give it.
class FontRecorder final : public modules::MessageCalls {
public:
    void ApplyMessageFontSize(int size) override { fontSize = size; }
    void SetIndexConfigEnabled(bool) override {}
    void ClearForNextUser() override {}
    // Stays 0 until a size is handed over, which lets a test show that a rejected file never
    // reached the message window.
    int fontSize = 0;
};

class DefaultsFileTest : public ::testing::Test {
protected:
    // The configuration folder is resolved through `MapPath`, the same way in the last test, and
    // created because a fresh root does not have it. The file itself is not written, so a test can
    // also run the loader without one.
    void SetUp() override {
        SetDisplayNames();
        const QString cfg = QString::fromStdString(
            platform::MapPath(session::Session().ConfigFolder.toStdString()).string());
        QDir().mkpath(cfg);
        path_ = cfg + "/OEDflts.cfg";
        OrderEntryDefaults() = {};
    }

    // Line 1, then the shortcut line.
    void Write(const QString& line1) {
        WriteRaw(line1 + "\r\n" + QString("0|").repeated(26) + "\r\n");
    }
    // Replaces the earlier content entirely. The file is closed when `file` goes out of scope, so
    // the text is on disk before the caller runs the loader.
    void WriteRaw(const QString& content) {
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content.toLatin1());
    }

    // Adds the closing bar that ends a complete line. Splitting 22 fields written this way gives
    // 23 pieces, the last one empty.
    static QString Line(const QStringList& fields) { return fields.join('|') + '|'; }

    // Declared first and so destroyed last: the root outlasts the fakes and their installations.
    pelk::testing::TempRoot root_;
    fakes::Settings settings_;
    DefaultsDialog dialog_;
    const modules::ScopedAreaCalls<modules::EntryCalls> installed_{dialog_};
    FontRecorder messages_;
    const modules::ScopedAreaCalls<modules::MessageCalls> messagesInstalled_{messages_};
    QString path_;
};

// The valid first line that the tests copy and alter by position, counted from 0: 0 exchange code,
// 1 order type, 2 validity, 3 segment, 4 increment, 5 equity quantity, 13 office ID, 14 lock
// minutes, 15 font size, 20 derivative lots. Inserting a field would shift those indexes in the
// tests below.
const QStringList kFields22 = {"0", "STPMKT", "GTC", "DELIVERY", "5", "100", "1",  "0",
                               "1", "0",      "1",   "0",        "1", "12",  "15", "0",
                               "1", "0",      "1",   "0",        "2", "1"};

TEST_F(DefaultsFileTest, BothWritersFilesLoadTheSameValues) {
    settings_.enabled = {Market::NseEquity, Market::Mcd};
    // The longer form adds six fields at the end. The first 22 keep their positions, so the values
    // checked below have to come out the same.
    QStringList fields28 = kFields22;
    fields28 << "Y"
             << "N"
             << ","
             << "2.5"
             << "3.5"
             << "High";
    for (const QStringList& fields : {kFields22, fields28}) {
        Write(Line(fields));
        mdlMain::LoadOrderEntryDefaults();
        const mdlMain::OrderEntryDefaultsRecord& d = OrderEntryDefaults();
        EXPECT_EQ(d.DefaultExchange, "NSE EQ");
        EXPECT_EQ(d.DefaultSegment, "DELIVERY");
        EXPECT_EQ(d.DefaultValidity, "GTC");
        EXPECT_EQ(d.DefaultOrderType, "STPMKT");
        EXPECT_TRUE(d.MarketOrderDefault);
        EXPECT_EQ(d.IncrementQty, 5);
        EXPECT_EQ(d.EquityOrderQty, 100);
        EXPECT_EQ(d.WorkingIncrementQty, 5);
        EXPECT_EQ(d.WorkingEquityQty, 100);
        EXPECT_EQ(d.OrderPreview, 1);
        EXPECT_EQ(d.RetainOfficeId, 1);
        EXPECT_EQ(d.AlertPopups, 1);
        EXPECT_EQ(d.OfficeId, "12");
        EXPECT_EQ(d.LockMinutes, 15);
        // The file's font size is 0, which stands for no choice and gives 9. The same number must
        // reach the message window.
        EXPECT_EQ(d.MessageFontSize, 9);
        EXPECT_EQ(d.MarginSummary, 1);
        EXPECT_EQ(d.ClassicIndexView, 1);
        EXPECT_EQ(d.DerivativeLots, 2);
        EXPECT_EQ(d.SettlorIdOn, 1);
        EXPECT_EQ(messages_.fontSize, 9);
    }
}

TEST_F(DefaultsFileTest, ExchangeSegmentAndValidityRules) {
    struct Case {
        const char* code;
        const char* validity;
        std::set<Market> enabled;
        const char* exchange;
        const char* segment;
        const char* shownValidity;
    };
    // An exchange that is not enabled brings in the dialog's exchange, segment and validity
    // together; an enabled one takes them from the file. In the DAY row the exchange and segment
    // still come from the file and just the validity from the dialog.
    for (const Case& c : {
             // MCX disabled: the dialog's choices.
             Case{"2", "GTC", {Market::NseEquity}, "BSE EQ", "INTRADAY", "IOC"},
             Case{"2", "GTC", {Market::Mcx, Market::Ncd}, "MCX", "DELIVERY", "GTC"},
             // DAY: the dialog's validity even for an enabled exchange.
             Case{"1", "DAY", {Market::Bse}, "BSE EQ", "DELIVERY", "IOC"},
             // No segment of its own: the three stay; GTD without MCD/NCD keeps the validity.
             Case{"5", "GTD", {Market::NseEquity}, "OLD EX", "OLD SEG", "OLD VAL"},
             Case{"8", "GTD", {Market::RixSecond}, "RIX DAKA", "DELIVERY", "GTD"},
         }) {
        // Marker values, so that a field the loader leaves alone can be told from one it sets.
        OrderEntryDefaults().DefaultExchange = "OLD EX";
        OrderEntryDefaults().DefaultSegment = "OLD SEG";
        OrderEntryDefaults().DefaultValidity = "OLD VAL";
        settings_.enabled = c.enabled;
        QStringList fields = kFields22;
        fields[0] = c.code;
        fields[2] = c.validity;
        Write(Line(fields));
        mdlMain::LoadOrderEntryDefaults();
        const mdlMain::OrderEntryDefaultsRecord& d = OrderEntryDefaults();
        EXPECT_EQ(d.DefaultExchange.toStdString(), c.exchange) << c.code << c.validity;
        EXPECT_EQ(d.DefaultSegment.toStdString(), c.segment) << c.code << c.validity;
        EXPECT_EQ(d.DefaultValidity.toStdString(), c.shownValidity) << c.code << c.validity;
    }
}

TEST_F(DefaultsFileTest, OfficeIdFontSizeAndOrderTypeFields) {
    settings_.enabled = {Market::NseEquity};
    struct Case {
        const char* office;
        const char* font;
        const char* orderType;
        const char* officeShown;
        int fontShown;
        bool market;
    };
    // The office ID is replaced by `12A`, which starts with a number, but not by `0`, an empty
    // field or `ABC`. The font falls back to 9 for 0 and for an empty field, and 10.5 gives 10.
    // The market flag is true for MKT and STPMKT, false for LMT and STPLMT.
    for (const Case c : {Case{"0", "0", "STPLMT", "KEEP", 9, false},
                         {"", "", "MKT", "KEEP", 9, true},
                         {"ABC", "11", "LMT", "KEEP", 11, false},
                         {"12A", "10.5", "STPMKT", "12A", 10, true}}) {
        OrderEntryDefaults().OfficeId = "KEEP";
        QStringList fields = kFields22;
        fields[13] = c.office;
        fields[15] = c.font;
        fields[1] = c.orderType;
        Write(Line(fields));
        mdlMain::LoadOrderEntryDefaults();
        EXPECT_EQ(OrderEntryDefaults().OfficeId, c.officeShown) << c.office;
        EXPECT_EQ(OrderEntryDefaults().MessageFontSize, c.fontShown) << c.font;
        EXPECT_EQ(messages_.fontSize, c.fontShown);
        EXPECT_EQ(OrderEntryDefaults().MarketOrderDefault, c.market) << c.orderType;
    }
}

// A rejected file changes nothing. The oversized quantity is at position 5, after the order type
// STPMKT at position 1, yet the order type stays LMT: the line is converted completely before any
// of it is stored.
TEST_F(DefaultsFileTest, AMissingOrMalformedFileKeepsTheDefaultsAndIsLogged) {
    settings_.enabled = {Market::NseEquity};
    OrderEntryDefaults().DefaultOrderType = "LMT";
    OrderEntryDefaults().EquityOrderQty = 77;
    mdlMain::LoadOrderEntryDefaults();  // no file yet
    // 21 pieces in all; an exchange that is no number; a quantity beyond 32 bits.
    WriteRaw(kFields22.mid(0, 21).join('|'));
    mdlMain::LoadOrderEntryDefaults();
    QStringList textExchange = kFields22;
    textExchange[0] = "NSE";
    QStringList huge = kFields22;
    // The largest signed 32-bit number is 2147483647, so this one cannot be stored as a quantity.
    huge[5] = "99999999999";
    for (const QStringList& fields : {textExchange, huge}) {
        Write(Line(fields));
        mdlMain::LoadOrderEntryDefaults();
    }
    EXPECT_EQ(OrderEntryDefaults().DefaultOrderType, "LMT");
    EXPECT_EQ(OrderEntryDefaults().EquityOrderQty, 77);
    EXPECT_EQ(messages_.fontSize, 0);
    // Four failed loads give one log line each, in the order they were run. The check also guards
    // the indexing below.
    ASSERT_EQ(settings_.lines.size(), 4);
    EXPECT_TRUE(settings_.lines[0].contains("OEDflts.cfg not read"));
    EXPECT_TRUE(settings_.lines[1].contains("holds 21 fields"));
    EXPECT_TRUE(settings_.lines[2].contains("malformed"));
    EXPECT_TRUE(settings_.lines[3].contains("malformed"));
}

// Windows reached by name that nothing registered: each caller skips its step with one log line
// naming the window, and no error report opens.
TEST(WindowsReachedByName, AMissingWindowIsOneLogLineAndItsStepIsSkipped) {
    SetDisplayNames();
    pelk::testing::TempRoot root;
    fakes::Settings settings;
    settings.enabled = {Market::NseEquity};
    err::SetErrorReportMode(false);
    // The report text is shared by the whole process and may already hold other tests' reports, so
    // it is compared with its earlier state rather than with an empty text.
    const QString reportBefore = err::ReportText();
    const QString cfg = QString::fromStdString(
        platform::MapPath(session::Session().ConfigFolder.toStdString()).string());
    QDir().mkpath(cfg);
    QStringList fields = kFields22;
    fields[2] = "IOC";  // not GTD or GTC: the defaults dialog (a built window) is read
    struct Captions : mdlMain::ICaptionBook {
        // Uses the caption's number as its text, so no caption file is needed.
        QString SetText(int32_t number) override { return QString::number(number); }
    };
    mdlMain::RegisterCaptionBook([] { return std::make_unique<Captions>(); });
    QFile file(cfg + "/OEDflts.cfg");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((fields.join('|') + "|\r\n" + QString("0|").repeated(26) + "\r\n").toLatin1());
    // `file` lives until the test ends, so it has to be closed here for the loader to find the
    // complete content.
    file.close();
    OrderEntryDefaults() = {};
    // The main window is there (the program's own is built with it).
    fakes::Window main("frmMainRix");
    (new QToolBar(&main))->setObjectName("MenuTB");
    (new QAction(&main))->setObjectName("mniServerTime");
    fakes::Window other("frmOther");  // a loaded window: the log-off reset clears the totals
    other.ensureLoaded();
    // The books area left out: its stand-in answers the downloads.
    modules::NotLoaded<modules::BookCalls> noBooks;
    const modules::ScopedAreaCalls<modules::BookCalls> booksLeftOut(noBooks);

    mdlMain::LoadOrderEntryDefaults();
    EXPECT_EQ(OrderEntryDefaults().DefaultOrderType, "STPMKT");  // the rest of the file is read
    EXPECT_EQ(OrderEntryDefaults().DefaultValidity, "IOC");
    mdlMain::DisableMainMenus();
    EXPECT_TRUE(mdlMain::MenusLocked());
    mdlMain::EnableMainMenus();
    mdlMain::ResetInvestorViews();
    // Set after `ResetInvestorViews`, which clears these totals. They are not zero, so orders and
    // trades are expected when the two book steps run.
    mdlMain::ExpectedOrderTotal() = 5;
    mdlMain::ExpectedTradeTotal() = 5;
    mdlMain::ProcessOrderBookData(0, true);  // skipped before the cache is asked
    mdlMain::ProcessTradeBookData();

    EXPECT_EQ(err::ReportText(), reportBefore);
    // The index panel is built now: the menus' lock disabled and enabled it again.
    ASSERT_NE(forms::FormRegistry::FindByName(QStringLiteral("frmSensex")), nullptr);
    EXPECT_TRUE(
        forms::FormRegistry::FindByName(QStringLiteral("frmSensex"))->widget()->isEnabled());
    for (const char* name : {"frmEQOrdBook", "frmEQTradeBook"}) {
        const QString line = QStringLiteral("3/1 %1 is not available (").arg(QLatin1String(name));
        // Compared by its start because the text in the brackets is not fixed by this test. Other
        // lines may be logged as well, so the search goes through the whole log.
        EXPECT_TRUE(std::any_of(settings.lines.begin(), settings.lines.end(),
                                [&](const QString& l) { return l.startsWith(line); }))
            << name;
    }
}

}  // namespace
