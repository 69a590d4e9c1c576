// The dealer books against pelksim through the real link: an order published as the order
// ticket publishes it appears in the order book and moves with its trades, the trades reach the
// trade book and its totals once each, and the book's Cancel cancels the order on the server.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>

#include <chrono>
#include <thread>

#include "books/frmEQOrdBook.h"
#include "books/frmEQOrdBook_Split.h"
#include "books/frmEQTradeBook.h"
#include "core/err/HuntERR31.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LateBinding.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "entry/frmBulkDelete.h"
#include "pelk/common/message.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/records/downloads.h"
#include "pelk/records/orders.h"
#include "pelk/sim/equity_orders.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/RoadWait.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

namespace rec = pelk::records;
using pelk::gen::Segment;
using pelk::orders::testing::OrderHost;
using pelk::orders::testing::Texts;
using pelk::sim::FillMode;

class BooksRoad : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(road_.Start(&error)) << error;
        for (const auto& [library, start] : extra_) {
            ASSERT_TRUE(host_.Start(library, start)) << library;
        }
        // The program's Client window: the trade caches notify the asker's own window.
        notification::NotifyPump::Install();
        notification::CreateNotifyWindow();
        notification::InstallRoad();
        auto& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        n.RixFirst = QStringLiteral("RIX");
        mdlMain::InitEnum();
        session::Session().Edition = 1;
        session::Session().ConfigFolder = QString::fromStdString(host_.root().string()) + "/";
        if (extra_.empty()) {
            prompt_.answerMessage(prompt::vbOK);  // the derivative caches are not started here
            prompt_.answerMessage(prompt::vbOK);
        } else {
            prompt_.answerMessage(prompt::vbOK);  // the derivative trade cache is not started
        }
        book_ = &forms::FormRegistry::Get<frmEQOrdBook>();
        book_->OrdInIt();
        trades_ = &forms::FormRegistry::Get<frmEQTradeBook>();
        trades_->TradeInit();
    }
    void TearDown() override {
        forms::FormRegistry::DestroyAll();
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }

    // The Client window's NOTIFYs handled as the main program's window procedure does.
    void Pump() {
        host_.Notifies();
        QCoreApplication::processEvents();
        notification::DispatchNotify(1001, 0);
        notification::DispatchNotify(1002, 0);
    }
    template <typename Pred>
    bool Until(Pred done, int ms = 5000) {
        return uitest::PumpUntil(
            done, [this] { Pump(); }, ms);
    }
    QString Status(const QString& ref) const {
        grid::MemTable& t = book_->grdThis()->table();
        const int row = t.findKey(ref);
        return row < 0 ? QString()
                       : t.value(row, t.fieldIndex(QStringLiteral("Status"))).toString();
    }
    // The newest order of the book (the caches of the process keep earlier tests' orders).
    QString FirstRef() const {
        grid::MemTable& t = book_->grdThis()->table();
        QString newest;
        for (int r = 0; r < t.recordCount(); ++r) {
            const QString ref = t.value(r, t.fieldIndex(QStringLiteral("OrderRefNo"))).toString();
            if (ref.size() > newest.size() || (ref.size() == newest.size() && ref > newest)) {
                newest = ref;
            }
        }
        return newest;
    }
    static void Shot(QWidget& w, const char* name) {
        w.resize(1000, 260);
        w.show();
        QCoreApplication::processEvents();
        w.grab().save(QStringLiteral(PELK_TEST_OUTPUT_DIR "/") + QString::fromLatin1(name));
    }
    rec::OrderAddRec Add(Texts& t, const pelk::gen::Instrument& i, int32_t quantity,
                         int32_t price) {
        rec::OrderAddRec r{};
        r.Quantity = quantity;
        r.SegmentNo = 2;
        r.InstrumentKind = 8;
        r.Price = price;
        r.OrderType = 1;
        r.Exchange = 0;
        r.Settlement = 1;
        r.PriceConfirmed = 1;
        r.ValidityDate = 20240130;
        r.InvestorId = t("INV0003");
        r.Symbol = t(OrderHost::WindowSymbol(i));
        r.SettlorOrClass = t("CLASS");
        r.ShortSellRef = t("SETT1");
        return r;
    }

    std::vector<std::pair<const char*, const char*>> extra_;
    OrderHost host_;
    pelk::orders::testing::OrderRoad road_{host_};
    uitest::ScriptedPrompt prompt_;
    frmEQOrdBook* book_ = nullptr;
    frmEQTradeBook* trades_ = nullptr;
};

TEST_F(BooksRoad, APartlyFilledOrderAndItsTradeReachTheBooksAndTheBookCancelsIt) {
    const auto& nse = host_.Pick(Segment::NseEquity, 6);
    road_.orders().SetFill(FillMode::Partial);
    road_.orders().SetDuplicateTrades(true);
    Texts t;
    const rec::OrderAddRec add = Add(t, nse, 10, nse.basePrice1e4 + nse.tickSize1e4);
    host_.Publish("EQORADRQ", &add, sizeof add);
    ASSERT_TRUE(Until([&] { return Status(FirstRef()) == QLatin1String("PARTIALLY EXECUTED"); }))
        << Status(FirstRef()).toStdString() << err::ReportText().toStdString();
    const QString ref = FirstRef();
    // The trade, sent twice by the exchange, is one row and counts once.
    ASSERT_TRUE(Until([&] { return trades_->grdThis()->table().recordCount() >= 1; }))
        << err::ReportText().toStdString();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Pump();
    EXPECT_EQ(trades_->grdThis()->table().recordCount(), 1);
    EXPECT_EQ(trades_->Totals().TNBQty, 5);

    // Cancel from the book goes out through StockOrders and comes back as CANCELED.
    book_->grdThis()->setFocusedRow(book_->grdThis()->table().findKey(ref));
    book_->FixControls();
    ASSERT_TRUE(book_->findChild<QPushButton*>(QStringLiteral("cmdcancel"))->isEnabled())
        << book_->grdThis()->table().fieldByName(QStringLiteral("Status")).toString().toStdString()
        << "/"
        << book_->grdThis()
               ->table()
               .fieldByName(QStringLiteral("OrdSubStatus"))
               .toString()
               .toStdString();
    book_->cmdcancel_Click();
    EXPECT_FALSE(book_->findChild<QPushButton*>(QStringLiteral("cmdcancel"))->isEnabled());
    ASSERT_TRUE(Until([&] { return Status(ref) == QLatin1String("CANCELED"); }))
        << Status(ref).toStdString();
    EXPECT_EQ(book_->grdThis()->table().recordCount(), 1);
    Shot(*book_, "e2e_frmEQOrdBook.png");
    Shot(*trades_, "e2e_frmEQTradeBook.png");
}

// Cancel All opens the bulk delete window; its request cancels the pending orders of its
// investor and no other.
TEST_F(BooksRoad, ABulkDeleteCancelsExactlyItsFiltersPendingOrders) {
    road_.orders().SetFill(FillMode::None);
    const auto& nse = host_.Pick(Segment::NseEquity, 5);
    Texts t;
    const rec::OrderAddRec other = Add(t, nse, 10, nse.basePrice1e4);
    host_.Publish("EQORADRQ", &other, sizeof other);
    ASSERT_TRUE(Until([&] { return Status(FirstRef()) == QLatin1String("PENDING"); }));
    const QString kept = FirstRef();
    rec::OrderAddRec buy = Add(t, nse, 10, nse.basePrice1e4);
    buy.InvestorId = t("INV0007");
    rec::OrderAddRec sell = buy;
    sell.Side = 1;
    host_.Publish("EQORADRQ", &buy, sizeof buy);
    host_.Publish("EQORADRQ", &sell, sizeof sell);
    grid::MemTable& table = book_->grdThis()->table();
    const auto refsOf = [&](const QString& investor) {
        QStringList refs;
        for (int r = 0; r < table.recordCount(); ++r) {
            if (table.value(r, table.fieldIndex(QStringLiteral("Investor ID"))).toString() ==
                investor) {
                refs << table.value(r, table.fieldIndex(QStringLiteral("OrderRefNo"))).toString();
            }
        }
        return refs;
    };
    ASSERT_TRUE(Until([&] {
        const QStringList refs = refsOf(QStringLiteral("INV0007"));
        return refs.size() == 2 && Status(refs[0]) == QLatin1String("PENDING") &&
               Status(refs[1]) == QLatin1String("PENDING");
    }));

    table.locate(QStringLiteral("OrderRefNo"), kept);
    book_->grdThis()->setFocusedRow(table.findKey(kept));
    book_->FixControls();
    book_->cmdcancelall_Click();
    auto* bulk = dynamic_cast<frmBulkDelete*>(
        forms::FormRegistry::FindByName(QStringLiteral("frmBulkDelete")));
    ASSERT_NE(bulk, nullptr);
    EXPECT_TRUE(bulk->Visible());
    forms::Control<forms::VbComboBox>(*bulk, QStringLiteral("cmbExchange")).setText("NSE");
    // Every product and kind: the equity request goes first, the chain follows for the others.
    forms::Control<forms::VbComboBox>(*bulk, QStringLiteral("cmbProduct")).setText("ALL");
    forms::Control<forms::VbComboBox>(*bulk, QStringLiteral("cmbSegment")).setText("ALL");
    forms::Control<forms::VbComboBox>(*bulk, QStringLiteral("cmbOrdertype")).setText("ALL");
    forms::Control<QLineEdit>(*bulk, QStringLiteral("edtInvestorID")).setText("INV0007");
    prompt_.answerMessage(prompt::vbOK);
    bulk->cmdBulkDelete_Click();
    ASSERT_TRUE(Until([&] {
        const QStringList refs = refsOf(QStringLiteral("INV0007"));
        return Status(refs.value(0)) == QLatin1String("CANCELED") &&
               Status(refs.value(1)) == QLatin1String("CANCELED");
    })) << err::ReportText().toStdString();
    Until([] { return false; }, 200);
    EXPECT_EQ(Status(kept), QStringLiteral("PENDING"));
}

// The day's 7,000 equity trades stored by the trade cache at log-on reach the trade books by
// the pull after its download end, each once.
TEST_F(BooksRoad, TheDaysTradesArePulledIntoTheTradeBooks) {
    auto& split = forms::FormRegistry::Get<frmEQTradeBook_Split>();
    split.TradeInit();
    const auto& nse = host_.Pick(Segment::NseEquity, 2);
    const std::string unique = host_.Unique(nse);
    constexpr int kTrades = 7000;
    // The trade cache keeps what earlier tests of the process traded; the books start with it.
    Until([] { return false; }, 200);
    const int before = trades_->grdThis()->table().recordCount();
    for (int i = 0; i < kTrades; ++i) {
        rec::TradeCacheRec r{};
        const std::string number = std::to_string(70000000 + i);
        pelk::common::SetText(r.m_OrderID, "1000" + number);
        pelk::common::SetText(r.m_TradeId, number);
        pelk::common::SetText(r.m_ExchRefNo, "1100" + number);
        pelk::common::SetText(r.m_ExchTradeRefNo, "5500" + number);
        pelk::common::SetText(r.m_OnbehalfOfUser, "INV0001");
        pelk::common::SetText(r.m_Symbol, unique);
        r.m_Product = 2;
        r.m_ExDestination = 0;
        r.m_OrderVerb = i % 2;
        r.m_TradeQty = 10;
        r.m_TradePrice = nse.basePrice1e4;
        r.m_CashMargin = 1;
        r.m_ExchLmDate = pelk::orders::testing::kSessionDate;
        r.m_ExchLmTime = 93000000 + i % 1000;
        host_.Publish("TRDCACHE", &r, sizeof r);
    }
    const int32_t zero = 0;
    host_.Publish("TRDWLDEND", &zero, sizeof zero);
    ASSERT_TRUE(Until(
        [&] {
            notification::DispatchNotify(0, 0);
            return trades_->grdThis()->table().recordCount() >= before + kTrades;
        },
        20000))
        << trades_->grdThis()->table().recordCount();
    EXPECT_EQ(trades_->grdThis()->table().recordCount(), before + kTrades);
    EXPECT_EQ(split.grdThis()->table().recordCount() + split.grdThis1()->table().recordCount(),
              before + kTrades);
    EXPECT_GE(trades_->Totals().TNBQty + trades_->Totals().TNSQty, kTrades * 10);
}

// Each test runs in its own process under ctest: the caches live as long as the process, and a
// new pelksim numbers its orders from the same start, so an earlier test's order would share
// the new order's number.
// With the derivative order cache and entry component: an F&O order appears and the book's
// Cancel goes out as the derivative cancel and comes back as CANCELED.
class DerivBooksRoad : public BooksRoad {
protected:
    void SetUp() override {
        extra_ = {{"DerivOrderBook", "InitialiseDerivOrderBook"},
                  {"MatchOrders", "InitialiseOddlotStockOrders"},
                  {"DerivEntry", "InitialiseDerivEntry"}};
        BooksRoad::SetUp();
    }
};

TEST_F(DerivBooksRoad, AFuturesOrderAppearsAndCancelsFromTheBook) {
    ASSERT_EQ(road_.sim().Command("set fill none"), "ok");
    const auto& future = host_.Pick(Segment::NseFo, 0);
    Texts t;
    rec::OrderAddRec r{};
    r.Quantity = std::max(1, future.lotSize);
    r.SegmentNo = 5;
    r.InstrumentKind = 8;
    r.Price = future.basePrice1e4;
    r.OrderType = 1;
    r.Exchange = 0;
    r.Settlement = 1;
    r.PriceConfirmed = 1;
    r.InvestorId = t("INV0001");
    r.Symbol = t(future.contractName);
    r.SettlorOrClass = t("SETT1");
    r.ShortSellRef = t("");
    host_.Publish("DRORADRQ", &r, sizeof r);
    ASSERT_TRUE(Until([&] { return Status(FirstRef()) == QLatin1String("PENDING"); }))
        << Status(FirstRef()).toStdString();
    const QString ref = FirstRef();
    grid::MemTable& table = book_->grdThis()->table();
    EXPECT_NE(
        table.value(table.findKey(ref), table.fieldIndex(QStringLiteral("Product"))).toString(),
        QStringLiteral("EQUITY"));
    book_->grdThis()->setFocusedRow(table.findKey(ref));
    book_->FixControls();
    book_->cmdcancel_Click();
    EXPECT_FALSE(book_->findChild<QPushButton*>(QStringLiteral("cmdcancel"))->isEnabled());
    ASSERT_TRUE(Until([&] { return Status(ref) == QLatin1String("CANCELED"); }))
        << Status(ref).toStdString();
}

// The split book takes the same rows by side: an equity buy in the buy grid, a futures sell in
// the other; each grid's Cancel goes out through its component and comes back as its row.
TEST_F(DerivBooksRoad, TheSplitBookTakesRowsBySideAndCancelsFromEachGrid) {
    ASSERT_EQ(road_.sim().Command("set fill none"), "ok");
    auto& split = forms::FormRegistry::Get<frmEQOrdBook_Split>();
    split.OrdInIt();
    const auto newest = [](grid::MemTable& t) {
        QString best;
        for (int r = 0; r < t.recordCount(); ++r) {
            const QString ref = t.value(r, t.fieldIndex(QStringLiteral("OrderRefNo"))).toString();
            if (ref.size() > best.size() || (ref.size() == best.size() && ref > best)) {
                best = ref;
            }
        }
        return best;
    };
    const auto status = [](grid::MemTable& t, const QString& ref) {
        const int row = t.findKey(ref);
        return row < 0 ? QString()
                       : t.value(row, t.fieldIndex(QStringLiteral("Status"))).toString();
    };
    grid::MemTable& buys = split.grdThis()->table();
    grid::MemTable& sells = split.grdThis1()->table();
    const int buysBefore = buys.recordCount();
    const int sellsBefore = sells.recordCount();

    const auto& nse = host_.Pick(Segment::NseEquity, 4);
    Texts t;
    const rec::OrderAddRec buy = Add(t, nse, 10, nse.basePrice1e4);
    host_.Publish("EQORADRQ", &buy, sizeof buy);
    const auto& future = host_.Pick(Segment::NseFo, 1);
    rec::OrderAddRec sell{};
    sell.Quantity = std::max(1, future.lotSize);
    sell.SegmentNo = 5;
    sell.InstrumentKind = 8;
    sell.Price = future.basePrice1e4;
    sell.OrderType = 1;
    sell.Settlement = 1;
    sell.Side = 1;
    sell.PriceConfirmed = 1;
    sell.InvestorId = t("INV0004");
    sell.Symbol = t(future.contractName);
    sell.SettlorOrClass = t("SETT1");
    sell.ShortSellRef = t("");
    host_.Publish("DRORADRQ", &sell, sizeof sell);
    ASSERT_TRUE(Until([&] {
        return buys.recordCount() > buysBefore && sells.recordCount() > sellsBefore &&
               status(buys, newest(buys)) == QLatin1String("PENDING") &&
               status(sells, newest(sells)) == QLatin1String("PENDING");
    })) << buys.recordCount()
        << "/" << sells.recordCount();
    EXPECT_EQ(split.grdThis2()->table().recordCount(), 0);  // edition 1
    split.setCaption(QStringLiteral("Local Order Book ( DEALER7 )"));
    Shot(split, "e2e_frmEQOrdBook_Split.png");

    for (grid::DataGrid* g : {split.grdThis(), split.grdThis1()}) {
        grid::MemTable& table = g->table();
        const QString ref = newest(table);
        g->events.GotFocus();
        g->setFocusedRow(table.findKey(ref));
        split.FixControls();
        ASSERT_TRUE(split.findChild<QPushButton*>(QStringLiteral("cmdcancel"))->isEnabled());
        split.cmdcancel_Click();
        EXPECT_FALSE(split.findChild<QPushButton*>(QStringLiteral("cmdcancel"))->isEnabled());
        ASSERT_TRUE(Until([&] { return status(table, ref) == QLatin1String("CANCELED"); }))
            << g->objectName().toStdString() << " " << status(table, ref).toStdString();
        // The single book follows the same order.
        EXPECT_EQ(Status(ref), QStringLiteral("CANCELED"));
    }
}

// A special-board order, published as its entry window would, appears on its board and the
// book's Cancel goes out through the special-board component.
TEST_F(DerivBooksRoad, ASpecialBoardOrderCancelsThroughItsComponent) {
    ASSERT_EQ(road_.sim().Command("set fill none"), "ok");
    const auto& oddLot = host_.Pick(Segment::RixEquity, 2);
    Texts t;
    rec::OrderAddRec r{};
    r.Quantity = 5;
    r.SegmentNo = 2;
    r.InstrumentKind = 8;
    r.Price = oddLot.basePrice1e4;
    r.OrderType = 1;
    r.Exchange = 7;
    r.Settlement = 1;
    r.PriceConfirmed = 1;
    r.ValidityDate = 20240130;
    r.InvestorId = t("INV0003");
    r.Symbol = t(oddLot.symbol + "-OD");
    r.SettlorOrClass = t("SETT1");
    r.ShortSellRef = t("");
    host_.Publish("PMORADRQ", &r, sizeof r);
    ASSERT_TRUE(Until([&] { return Status(FirstRef()) == QLatin1String("PENDING"); }))
        << Status(FirstRef()).toStdString();
    const QString ref = FirstRef();
    grid::MemTable& table = book_->grdThis()->table();
    const int row = table.findKey(ref);
    EXPECT_EQ(table.value(row, table.fieldIndex(QStringLiteral("Board"))).toString(),
              QStringLiteral("Oddlot"));
    book_->grdThis()->setFocusedRow(row);
    book_->FixControls();
    book_->cmdcancel_Click();
    ASSERT_TRUE(Until([&] { return Status(ref) == QLatin1String("CANCELED"); }))
        << Status(ref).toStdString();
}

// A cancel the exchange rejects leaves the order open in the book.
TEST_F(BooksRoad, ACancelTheExchangeRejectsLeavesTheRow) {
    const auto& nse = host_.Pick(Segment::NseEquity, 3);
    road_.orders().SetFill(FillMode::None);
    road_.orders().SetModifyCancelRejectedByExchange(true);
    Texts t;
    const rec::OrderAddRec add = Add(t, nse, 10, nse.basePrice1e4);
    host_.Publish("EQORADRQ", &add, sizeof add);
    ASSERT_TRUE(Until([&] { return Status(FirstRef()) == QLatin1String("PENDING"); }));
    const QString ref = FirstRef();
    book_->grdThis()->setFocusedRow(book_->grdThis()->table().findKey(ref));
    book_->FixControls();
    book_->cmdcancel_Click();
    // The request and its rejection come back; the order stays pending and cancellable.
    Until([] { return false; }, 500);
    EXPECT_EQ(Status(ref), QStringLiteral("PENDING"));
    book_->FixControls();
    EXPECT_TRUE(book_->findChild<QPushButton*>(QStringLiteral("cmdcancel"))->isEnabled());
}

}  // namespace
