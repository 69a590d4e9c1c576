// A currency future and a commodity future through a day, each for an investor of its own
// segment: the contract in the watch, its quick depth and its depth window at the market's
// decimals; a resting order from the quick entry, seen in the local order book with its product
// and contract, modified and cancelled from there; an order that trades, seen in the local trade
// book, in the investor's position of the segment and in the message centre.
#include <QLabel>
#include <QTableView>

#include "DealersDay.h"
#include "core/err/HuntERR31.h"
#include "core/refdata/MarketDisplayNames.h"
#include "depth/frmStkQt.h"
#include "widgets/grid/FlexGrid.h"

namespace dealersday {
namespace {

struct Market {
    pelk::gen::Segment segment;
    const char* client;  // an investor who holds the segment
    const char* add;     // the requests the ticket and the book send
    const char* modify;
    const char* cancel;
    const char* product;  // as the books show it
    int decimals;
    const char* positions;  // the segment's position command
};

const Market kCurrency{pelk::gen::Segment::NseCurrency,
                       "INV0011",
                       "CUORADRQ",
                       "CUORMORQ",
                       "CUORCARQ",
                       "FUTCUR",
                       4,
                       "mnifnoCurrPosition"};
const Market kCommodity{pelk::gen::Segment::McdCommodity,
                        "INV0013",
                        "CMORADRQ",
                        "CMORMORQ",
                        "CMORCARQ",
                        "FUTCOM",
                        2,
                        "mnifnoCommPosition"};

// The shown window of a name (windows of one family share it).
forms::FormBase* Shown(const char* name) {
    for (forms::FormBase* f : forms::FormRegistry::LoadedForms()) {
        if (f->Visible() && f->name() == QLatin1String(name)) {
            return f;
        }
    }
    return nullptr;
}

class MarketsDay : public DealersDay {
protected:
    // The demo's first future of the market, or the one `skip` futures after it.
    void FindContract(const Market& m, int skip = 0) {
        for (const pelk::gen::Instrument& i : Universe().instruments) {
            if (contract_ == nullptr && i.segment == m.segment && !i.contractName.empty() &&
                i.strike1e4 == 0 && i.spreadBuyToken == 0 && skip-- == 0) {
                contract_ = &i;
            }
        }
        ASSERT_NE(contract_, nullptr);
    }
    QString PriceText(int64_t price1e4) const {
        return QString::number(static_cast<double>(price1e4) / 10000.0, 'f', market_->decimals);
    }
    // The quick entry's exchange and product picked from their lists, the contract, quantity,
    // price and investor typed, the order button clicked.
    DayOrderRecord Order(int64_t price1e4, int32_t quantity) {
        const size_t before = Received().size();
        PickInList(Control<forms::VbComboBox>("frmQOrderEntry", "cmbexcode"), exchange_);
        PickInList(Control<forms::VbComboBox>("frmQOrderEntry", "cmbProduct"),
                   QString::fromLatin1(market_->product));
        hands::TypeInto(Control("frmQOrderEntry", "edtSymbol"),
                        QString::fromStdString(contract_->contractName));
        hands::TypeInto(Control("frmQOrderEntry", "edtQty"), QString::number(quantity));
        hands::TypeInto(Control("frmQOrderEntry", "edtprice"), PriceText(price1e4));
        hands::TypeInto(Control("frmQOrderEntry", "edtInvestorid"),
                        QString::fromLatin1(market_->client));
        auto* order = Control<QPushButton>("frmQOrderEntry", "cmd_Order");
        EXPECT_TRUE(order->isEnabled());
        hands::Click(order);
        EXPECT_TRUE(ReceivedCount(before + 1))
            << prompt_.messageTexts().join('|').toStdString() << "; "
            << Text("frmQOrderEntry", "edtSymbol").toStdString();
        EXPECT_TRUE(uitest::WaitFor([order] { return order->isEnabled(); }, kAnswerMs))
            << "no answer to the order reached the quick entry";
        // The dealer goes back to the watch.
        ClickWatchRow(1);
        const std::vector<DayOrderRecord> now = Received();
        return now.size() > before ? now[before] : DayOrderRecord{};
    }
    // A price as the market shows it: its decimals, no more, no fewer.
    bool AtDecimals(const QString& price) const {
        const QString text = price.trimmed().remove(u',');
        const auto dot = text.indexOf(u'.');
        return dot > 0 && text.size() - dot - 1 == market_->decimals;
    }
    // The watch row of the contract (1 the first), found by clicking the rows from the last one
    // up; 0 when the watch has none.
    int WatchRowOfContract() {
        auto* view = Watch().grdMW().widget()->findChild<QTableView*>();
        // The same underlying trades on more than one market: the row of this contract.
        const QString unique = QStringLiteral("%1-%2")
                                   .arg(pelk::gen::ProductIndexOf(contract_->segment))
                                   .arg(contract_->token);
        for (int r = view->model()->rowCount(); r >= 1; --r) {
            view->scrollTo(view->model()->index(r - 1, 1));
            ClickWatchRow(r);
            if (WatchField("UniqueSymbol") == unique) {
                return r;
            }
        }
        return 0;
    }
    // The contract added to the watch with Shift+F4 through Add Scrip's market, product and
    // symbol.
    void WatchTheContract() {
        const int rows = Watch().grdMW().RowCount();
        prompt_.onModal([&](forms::FormBase& search) {
            QWidget* w = search.widget();
            PickInList(w->findChild<forms::VbComboBox*>(QStringLiteral("cmbExch")), exchange_);
            PickInList(w->findChild<forms::VbComboBox*>(QStringLiteral("cmbEq")),
                       QString::fromLatin1(market_->product));
            hands::TypeInto(w->findChild<QLineEdit*>(QStringLiteral("edtsymb")),
                            QString::fromStdString(contract_->symbol));
            // The contract's row clicked, ticked with Space, Insert.
            auto* list = w->findChild<grid::FlexGrid*>(QStringLiteral("grdInstrulist"));
            const QString name = QString::fromStdString(contract_->contractName);
            int row = -1;
            ASSERT_TRUE(uitest::WaitFor(
                [&] {
                    for (int r = 1; r < list->Rows() && row < 0; ++r) {
                        row = list->TextMatrix(r, 2).trimmed() == name ? r : row;
                    }
                    return row > 0;
                },
                kAnswerMs))
                << name.toStdString() << " is not listed";
            const QModelIndex cell = list->model()->index(row, 2);
            list->scrollTo(cell);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                              list->visualRect(cell).center());
            hands::KeyTo(list, Qt::Key_Space);
            hands::Click(w->findChild<QPushButton*>(QStringLiteral("cmdInsert")));
            hands::Click(search.widget()->findChild<QPushButton*>(QStringLiteral("cmdClose")));
        });
        ClickWatchRow(1);
        hands::Key(Qt::Key_F4, Qt::ShiftModifier);
        ASSERT_TRUE(uitest::WaitFor([&] { return Watch().grdMW().RowCount() > rows; }, kAnswerMs))
            << prompt_.messageTexts().join('|').toStdString();
        ASSERT_GT(WatchRowOfContract(), 0) << contract_->contractName << " was not added";
    }
    // The contract's watch row clicked (scrolled into sight first): its prices and its quick
    // depth read at the market's decimals; a double-click opens its depth window, which reads
    // them so too.
    void WatchAndDepth() {
        ASSERT_NO_FATAL_FAILURE(WatchTheContract());
        const int row = WatchRowOfContract();
        auto* view = Watch().grdMW().widget()->findChild<QTableView*>();
        const QModelIndex index = view->model()->index(row - 1, 1);
        QString bid;
        EXPECT_TRUE(uitest::WaitFor(
            [&] {
                bid = WatchField("BuyPrice");
                return AtDecimals(bid);
            },
            kAnswerMs))
            << "the watch's bid reads " << bid.toStdString();
        grid::DataGrid& quick = Watch().grdThis();
        const auto firstBid = [](const grid::DataGrid& g) {
            return g.table().recordCount() == 0
                       ? QString()
                       : g.table().value(0, g.table().fieldIndex("BuyPrice")).toString();
        };
        EXPECT_TRUE(uitest::WaitFor([&] { return AtDecimals(firstBid(quick)); }, kAnswerMs))
            << "the quick depth's bid reads " << firstBid(quick).toStdString();

        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                           view->visualRect(index).center());
        frmStkQt* depth = nullptr;
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                for (forms::FormBase* f : forms::FormRegistry::LoadedForms()) {
                    if (f->Visible() && f->name().endsWith(QLatin1String("StkQt"))) {
                        depth = dynamic_cast<frmStkQt*>(f);
                    }
                }
                return depth != nullptr;
            },
            kAnswerMs))
            << prompt_.messageTexts().join('|').toStdString();
        EXPECT_TRUE(
            uitest::WaitFor([&] { return AtDecimals(firstBid(depth->grdThis())); }, kAnswerMs))
            << "the depth window's bid reads " << firstBid(depth->grdThis()).toStdString();
        hands::KeyTo(depth->widget(), Qt::Key_Escape);
        EXPECT_TRUE(uitest::WaitFor([&] { return !depth->Visible(); }, kAnswerMs));
    }
    // The segment's derivative position of the investor holds the bought lot; the message
    // centre told the trade.
    void TradeInPositionsAndMessages(const DayOrderRecord& bought) {
        const QString client = QString::fromLatin1(market_->client);
        const QString contract = QString::fromStdString(contract_->contractName);
        EXPECT_TRUE(uitest::WaitFor(
            [&] {
                for (const QString& line : AllTold().split(u'\n')) {
                    if (line.contains(QLatin1String("TRADE :")) &&
                        line.contains(QString::fromStdString(bought.exchangeOrderNo)) &&
                        line.contains(QLatin1String("For Client ") + client)) {
                        return true;
                    }
                }
                return false;
            },
            kAnswerMs))
            << "no trade line for " << bought.exchangeOrderNo << ":\n"
            << AllTold().split(u'\n').filter(QStringLiteral("rade")).join(u'\n').toStdString();
        AwayFromTheWatch();
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QString::fromLatin1(market_->positions))));
        forms::FormBase* window = nullptr;
        ASSERT_TRUE(uitest::WaitFor(
            [&] { return (window = Shown("frmFNOTradePosition")) != nullptr; }, kAnswerMs))
            << prompt_.messageTexts().join('|').toStdString();
        QWidget* w = window->widget();
        hands::TypeInto(w->findChild<QWidget*>(QStringLiteral("cmbInvestorID")), client);
        auto* refresh = w->findChild<QPushButton*>(QStringLiteral("cmdrefresh"));
        ASSERT_NE(refresh, nullptr);
        hands::Click(refresh);
        auto* grid = w->findChild<grid::DataGrid*>(QStringLiteral("grdFnoPos"));
        ASSERT_NE(grid, nullptr);
        QStringList rows;
        EXPECT_TRUE(uitest::WaitFor(
            [&] {
                rows = grid->exportText().split(u'\n');
                const QStringList head = rows.front().split(u'\t');
                const auto symbol = head.indexOf(QStringLiteral("Symbol"));
                const auto quantity = head.indexOf(QStringLiteral("Buy Qty"));
                for (qsizetype r = 1; r < rows.size() && symbol >= 0 && quantity >= 0; ++r) {
                    const QStringList cells = rows[r].split(u'\t');
                    if (quantity < cells.size() &&
                        cells[symbol].contains(QString::fromStdString(contract_->symbol)) &&
                        cells[quantity].trimmed().remove(u',').toLongLong() >= contract_->lotSize) {
                        return true;
                    }
                }
                return false;
            },
            kAnswerMs))
            << contract_->symbol << " bought not among:\n"
            << rows.join('\n').toStdString();
        hands::KeyTo(grid->view(), Qt::Key_Escape);
        ExpectMenusUsable();
    }
    // Boxes of the Order Entry Defaults ticked and saved, as the dealer does it (Ctrl+Y).
    void TickAndSaveEntryDefaults(std::initializer_list<const char*> boxes) {
        bool saved = false;
        prompt_.onModal([&](forms::FormBase& settings) {
            uitest::ProcessEventsFor(100);
            for (const char* box : boxes) {
                hands::Click(settings.widget()->findChild<QWidget*>(QLatin1String(box)));
            }
            hands::Click(settings.widget()->findChild<QWidget*>(QStringLiteral("cmdSave")));
            uitest::ProcessEventsFor(100);
            saved = true;
            hands::Click(settings.widget()->findChild<QWidget*>(QStringLiteral("cmdClose")));
        });
        hands::Key(Qt::Key_Y, Qt::ControlModifier);
        ASSERT_TRUE(uitest::WaitFor([&] { return saved && !Showing("frmEntrySet"); }, kAnswerMs))
            << prompt_.messageTexts().join('|').toStdString();
    }
    DayOrderRecord Now(const DayOrderRecord& placed) {
        for (const DayOrderRecord& r : Received()) {
            if (r.orderNo == placed.orderNo) {
                return r;
            }
        }
        return {};
    }

    void Walk(const Market& m) {
        market_ = &m;
        const refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
        exchange_ = m.segment == pelk::gen::Segment::NseCurrency ? names.NseEquity : names.Mcd;
        // The first future is in the installation's default list already: the next month's
        // is added.
        ASSERT_NO_FATAL_FAILURE(FindContract(m, 1));
        const int32_t lot = contract_->lotSize;
        const int64_t tick = contract_->tickSize1e4;

        ASSERT_NO_FATAL_FAILURE(WatchAndDepth());

        // A buy well under the market rests at pelksim and shows in the local order book.
        const size_t adds = road_.sim().RequestCount(m.add);
        const DayOrderRecord resting = Order(contract_->basePrice1e4 - 40 * tick, lot);
        ASSERT_EQ(road_.sim().RequestCount(m.add), adds + 1) << m.add;
        ASSERT_EQ(resting.client, m.client);
        ASSERT_NO_FATAL_FAILURE(OpenBookAt(resting));
        const QStringList rows = Rows("frmEQOrdBook", "grdThis");
        EXPECT_TRUE(BookRow(resting).contains(QLatin1String(m.product)))
            << BookRow(resting).toStdString();
        EXPECT_EQ(Column(rows, "Symbol", "ExchRefNo.", resting.exchangeOrderNo.c_str()),
                  QStringList{QString::fromStdString(contract_->contractName)})
            << BookRow(resting).toStdString();

        // Modify from the book: twice the quantity reaches pelksim.
        prompt_.answerMessage(prompt::vbNo);
        ClickBookButton("cmdmodify");
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs))
            << prompt_.messageTexts().join('|').toStdString();
        const size_t modifies = road_.sim().RequestCount(m.modify);
        hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QString::number(2 * lot));
        hands::Click(Control("frmEQOrderEntry", "cmd_Order"));
        ASSERT_TRUE(road_.sim().WaitRequests(m.modify, modifies + 1, kAnswerMs))
            << prompt_.messageTexts().join('|').toStdString();
        EXPECT_TRUE(uitest::WaitFor([&] { return Now(resting).quantity == 2 * lot; }, kAnswerMs))
            << "the order was not changed";
        // The exchange's answer puts the order back among the pending ones, and says so as the
        // exchange's line, as its other answers are.
        EXPECT_TRUE(
            uitest::WaitFor([&] { return Told(" Order Modification Confirmed - "); }, kAnswerMs))
            << AllTold().toStdString();
        for (const QString& line : AllTold().split(u'\n')) {
            if (line.contains(QLatin1String(" Order Modification Confirmed - "))) {
                EXPECT_TRUE(line.contains(QLatin1String("Exch :"))) << line.toStdString();
            }
        }
        ExpectMenusUsable();
        if (Showing("frmEQOrderEntry")) {
            CloseTicket();
        }

        // Cancel from the book.
        ASSERT_NO_FATAL_FAILURE(OpenBookAt(resting));
        prompt_.answerMessage(prompt::vbYes);
        const size_t cancels = road_.sim().RequestCount(m.cancel);
        ClickBookButton("cmdcancel");
        ASSERT_TRUE(road_.sim().WaitRequests(m.cancel, cancels + 1, kAnswerMs))
            << prompt_.messageTexts().join('|').toStdString();
        EXPECT_TRUE(uitest::WaitFor([&] { return Now(resting).status == 3; }, kAnswerMs))
            << "pelksim has not cancelled the order";
        // The exchange confirms the cancellation; the line of the cancel sent names the day
        // order as the order's own line did.
        EXPECT_TRUE(uitest::WaitFor(
            [&] {
                return AllTold().contains(QLatin1String(" Order Cancellation Confirmed - ")) &&
                       AllTold().contains(QString::fromStdString(resting.exchangeOrderNo));
            },
            kAnswerMs))
            << AllTold().toStdString();
        for (const QString& line : AllTold().split(u'\n')) {
            if (line.contains(QLatin1String(" Order Cancel Sent "))) {
                EXPECT_TRUE(line.contains(QLatin1String("(DAY)"))) << line.toStdString();
            }
        }
        ExpectMenusUsable();

        // A buy over the offer trades at once; the trade is in the local trade book.
        const DayOrderRecord bought = Order(contract_->basePrice1e4 + 40 * tick, lot);
        ASSERT_TRUE(uitest::WaitFor([&] { return Now(bought).executed == lot; }, kAnswerMs))
            << "the buy did not trade";
        AwayFromTheWatch();
        hands::Key(Qt::Key_E, Qt::ControlModifier);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQTradeBook"); }, kAnswerMs));
        QStringList trade;
        EXPECT_TRUE(uitest::WaitFor(
            [&] {
                trade.clear();
                for (const QString& row : Rows("frmEQTradeBook", "grdThis")) {
                    if (row.contains(QString::fromStdString(bought.exchangeOrderNo))) {
                        trade << row;
                    }
                }
                return trade.size() == 1;
            },
            kAnswerMs))
            << "the trade of " << bought.exchangeOrderNo << " is not in the trade book:\n"
            << Rows("frmEQTradeBook", "grdThis").mid(0, 4).join('\n').toStdString();
        EXPECT_TRUE(trade.join(QString()).contains(QLatin1String(m.product)))
            << trade.join(QString()).toStdString();
        // Every trade of the day traded something.
        const QStringList all = Rows("frmEQTradeBook", "grdThis");
        EXPECT_FALSE(Column(all, "Trade Qty").contains(QStringLiteral("0")))
            << all.filter(QRegularExpression(QStringLiteral("\t0\t"))).join('\n').toStdString();
        ExpectMenusUsable();

        TradeInPositionsAndMessages(bought);
    }

    const Market* market_ = nullptr;
    const pelk::gen::Instrument* contract_ = nullptr;
    QString exchange_;
};

// The currency investor of the README in a fresh program: his session names NSE by its
// currency segment; the contract's watch row says so, F2 on it opens the ticket and sends the
// currency order, and the quick entry sends his NSE and MCX currency orders too.
class CurrencyInvestor : public MarketsDay {
protected:
    void SetUp() override {
        orders_ = pelk::sim::EquityOrdersOf(road_.sim());
        ASSERT_NE(orders_, nullptr);
        for (const DayOrderRecord& r : orders_->OrdersOfDay()) {
            generated_.insert(r.orderNo);
        }
        // The installation's default watch list holds the NSE currency future of his.
        market_ = &kCurrency;
        ASSERT_NO_FATAL_FAILURE(FindContract(kCurrency));
        road_.Start();
        ASSERT_NO_FATAL_FAILURE(LogOnAsHim());
    }
    // He gives his password at once: where the log-on asks it modally its hands give it,
    // otherwise the box waits beside the watch.
    void LogOnAsHim() {
        ASSERT_NO_FATAL_FAILURE(LogOn(QLatin1String(kCurrency.client)));
        ASSERT_NO_FATAL_FAILURE(AnswerAuthentication());
    }
    // The quick entry's exchange and product from their lists, the contract, a lot and a
    // resting price typed, the order button clicked; the request pelksim received is counted.
    void QuickOrder(const QString& exchange, const pelk::gen::Instrument& contract) {
        PickInList(Control<forms::VbComboBox>("frmQOrderEntry", "cmbexcode"), exchange);
        PickInList(Control<forms::VbComboBox>("frmQOrderEntry", "cmbProduct"),
                   QStringLiteral("FUTCUR"));
        hands::TypeInto(Control("frmQOrderEntry", "edtSymbol"),
                        QString::fromStdString(contract.contractName));
        hands::TypeInto(Control("frmQOrderEntry", "edtQty"), QString::number(contract.lotSize));
        hands::TypeInto(Control("frmQOrderEntry", "edtprice"),
                        PriceText(contract.basePrice1e4 - 40 * contract.tickSize1e4));
        const size_t before = road_.sim().RequestCount("CUORADRQ");
        hands::Click(Control("frmQOrderEntry", "cmd_Order"));
        EXPECT_TRUE(road_.sim().WaitRequests("CUORADRQ", before + 1, kAnswerMs))
            << exchange.toStdString() << ": " << prompt_.messageTexts().join('|').toStdString()
            << " " << road_.sim().RequestCount("CMORADRQ") << " commodity requests";
        const std::vector<DayOrderRecord> now = Received();
        ASSERT_FALSE(now.empty());
        ASSERT_NE(now.back().instrument, nullptr);
        EXPECT_EQ(now.back().instrument->contractName, contract.contractName)
            << exchange.toStdString();
        EXPECT_EQ(now.back().client, kCurrency.client);
        ClickWatchRow(1);
    }
};

// The strip's turnover is written for an investor of another segment too: the poll's first answer,
// the only one that brings it, comes back while the log-on is still under way.
TEST_F(CurrencyInvestor, TheStripShowsTheMarketsTurnoverAfterLogOn) {
    const QLabel* turnover = road_.Main().stBarRix().panel(QStringLiteral("Trn"));
    ASSERT_NE(turnover, nullptr);
    EXPECT_TRUE(
        uitest::WaitFor([&] { return turnover->text().startsWith("Turnover :"); }, kAnswerMs))
        << turnover->text().toStdString();
}

TEST_F(CurrencyInvestor, TradesNseAndMcxCurrencyFromTheWatchAndTheQuickEntry) {
    const refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
    exchange_ = names.NseCurrency;
    ASSERT_FALSE(exchange_.isEmpty());
    ASSERT_TRUE(uitest::WaitFor([&] { return Watch().grdMW().RowCount() > 1; }, kAnswerMs));
    ASSERT_GT(WatchRowOfContract(), 0) << contract_->contractName << " is not in his watch";
    EXPECT_EQ(WatchField("Exchange"), exchange_);

    const QString reports = err::ReportText();
    const size_t adds = road_.sim().RequestCount("CUORADRQ");
    hands::Key(Qt::Key_F2);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs))
        << err::ReportText().toStdString();
    EXPECT_EQ(err::ReportText(), reports);
    hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QString::number(contract_->lotSize));
    hands::TypeInto(Control("frmEQOrderEntry", "edtprice"),
                    PriceText(contract_->basePrice1e4 - 40 * contract_->tickSize1e4));
    hands::Click(Control("frmEQOrderEntry", "cmd_Order"));
    EXPECT_TRUE(road_.sim().WaitRequests("CUORADRQ", adds + 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_EQ(road_.sim().RequestCount("CMORADRQ"), 0u);
    ASSERT_TRUE(uitest::WaitFor([] { return Control("frmEQOrderEntry", "cmd_Order")->isEnabled(); },
                                kAnswerMs));
    CloseTicket();

    ASSERT_NO_FATAL_FAILURE(QuickOrder(exchange_, *contract_));
    const pelk::gen::Instrument* mcx = nullptr;
    for (const pelk::gen::Instrument& i : Universe().instruments) {
        if (mcx == nullptr && i.segment == pelk::gen::Segment::McxCurrency &&
            !i.contractName.empty() && i.strike1e4 == 0 && i.spreadBuyToken == 0) {
            mcx = &i;
        }
    }
    ASSERT_NE(mcx, nullptr);
    ASSERT_NO_FATAL_FAILURE(QuickOrder(names.Mcx, *mcx));
    EXPECT_EQ(road_.sim().RequestCount("CMORADRQ"), 0u);
    EXPECT_EQ(err::ReportText(), reports);

    // After the dealer's session his market is named as in his first one.
    LogOffAndOn();
    LogOff();
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
    ASSERT_NO_FATAL_FAILURE(LogOnAsHim());
    EXPECT_EQ(refdata::MarketDisplayNames().NseCurrency, exchange_);
    ASSERT_TRUE(uitest::WaitFor([&] { return Watch().grdMW().RowCount() > 1; }, kAnswerMs));
    ASSERT_GT(WatchRowOfContract(), 0);
    EXPECT_EQ(WatchField("Exchange"), exchange_);
}

// A currency order from the quick entry priced outside its band: the server asks for the price
// to be confirmed, the quick entry asks as the tickets do, and Yes sends the same order again.
TEST_F(CurrencyInvestor, AQuickCurrencyOrderOutsideItsBandAsksToConfirmItsPrice) {
    exchange_ = refdata::MarketDisplayNames().NseCurrency;
    ASSERT_TRUE(uitest::WaitFor([&] { return Watch().grdMW().RowCount() > 1; }, kAnswerMs));
    PickInList(Control<forms::VbComboBox>("frmQOrderEntry", "cmbexcode"), exchange_);
    PickInList(Control<forms::VbComboBox>("frmQOrderEntry", "cmbProduct"),
               QStringLiteral("FUTCUR"));
    hands::TypeInto(Control("frmQOrderEntry", "edtSymbol"),
                    QString::fromStdString(contract_->contractName));
    hands::TypeInto(Control("frmQOrderEntry", "edtQty"), QString::number(contract_->lotSize));
    const int64_t beyond = contract_->basePrice1e4 * 4 / 10 / contract_->tickSize1e4;
    hands::TypeInto(Control("frmQOrderEntry", "edtprice"),
                    PriceText(contract_->basePrice1e4 + beyond * contract_->tickSize1e4));
    const size_t before = road_.sim().RequestCount("CUORADRQ");
    prompt_.answerMessage(prompt::vbYes);
    hands::Click(Control("frmQOrderEntry", "cmd_Order"));
    ASSERT_TRUE(road_.sim().WaitRequests("CUORADRQ", before + 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(uitest::WaitFor(
        [&] { return Told("Price voildated Are you sure you want to continue?"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(road_.sim().WaitRequests("CUORADRQ", before + 2, kAnswerMs))
        << "the confirmed order was not sent again";
}

// The currency investor's NSE market chosen in the quick entry offers its currency future
// first, as the list's own selection has it; FUTIRD is listed, not chosen.
TEST_F(CurrencyInvestor, TheQuickEntrysCurrencyMarketChoosesTheCurrencyFuture) {
    const refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
    ASSERT_TRUE(uitest::WaitFor([&] { return Watch().grdMW().RowCount() > 1; }, kAnswerMs));
    auto* exchange = Control<forms::VbComboBox>("frmQOrderEntry", "cmbexcode");
    auto* product = Control<forms::VbComboBox>("frmQOrderEntry", "cmbProduct");
    PickInList(exchange, names.Mcx);
    PickInList(exchange, names.NseCurrency);
    EXPECT_EQ(product->Text(), QStringLiteral("FUTCUR"));
    EXPECT_GE(product->findText(QStringLiteral("FUTIRD")), 0);
}

// The dealer's own way with a commodity future of his watch: F2 on its row and the quantity
// typed straight over what the ticket shows; then "+" on the row and the same in the quick
// entry. pelksim receives the quantity typed, no more.
TEST_F(MarketsDay, ACommodityQuantityTypedOverThePresetIsSentAsTyped) {
    market_ = &kCommodity;
    exchange_ = refdata::MarketDisplayNames().Mcd;
    ASSERT_NO_FATAL_FAILURE(FindContract(kCommodity));
    ASSERT_TRUE(uitest::WaitFor([&] { return Watch().grdMW().RowCount() > 1; }, kAnswerMs));
    const int row = WatchRowOfContract();
    ASSERT_GT(row, 0) << contract_->contractName << " is not in the watch";
    const int32_t lots = 2;
    const QString typed = QString::number(lots * contract_->lotSize);
    const auto typeOver = [&](const char* form) {
        QWidget* qty = Control(form, "edtQty");
        ASSERT_TRUE(uitest::WaitFor([&] { return QApplication::focusWidget() == qty; }, kAnswerMs))
            << form << ": the quantity box does not have the keyboard";
        for (const QChar digit : typed) {
            hands::Key(Qt::Key_0 + digit.digitValue());
        }
        EXPECT_EQ(Text(form, "edtQty"), typed) << form;
    };

    hands::Key(Qt::Key_F2);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
    ASSERT_NO_FATAL_FAILURE(typeOver("frmEQOrderEntry"));
    // The row's price is the last trade's, none at some hours of pelksim's day: a price of the
    // dealer's own, the quantity is what is tried.
    const QString price = PriceText(contract_->basePrice1e4 - 40 * contract_->tickSize1e4);
    hands::TypeInto(Control("frmEQOrderEntry", "edtprice"), price);
    hands::TypeInto(Control("frmEQOrderEntry", "edtInvestorID"),
                    QString::fromLatin1(kCommodity.client));
    size_t before = Received().size();
    hands::Click(Control("frmEQOrderEntry", "cmd_Order"));
    ASSERT_TRUE(ReceivedCount(before + 1)) << prompt_.messageTexts().join('|').toStdString();
    EXPECT_EQ(Received()[before].quantity, lots * contract_->lotSize);
    ASSERT_TRUE(uitest::WaitFor([] { return Control("frmEQOrderEntry", "cmd_Order")->isEnabled(); },
                                kAnswerMs));
    CloseTicket();

    ClickWatchRow(row);
    hands::Key(Qt::Key_Plus);
    ASSERT_NO_FATAL_FAILURE(typeOver("frmQOrderEntry"));
    hands::TypeInto(Control("frmQOrderEntry", "edtprice"), price);
    hands::TypeInto(Control("frmQOrderEntry", "edtInvestorid"),
                    QString::fromLatin1(kCommodity.client));
    before = Received().size();
    hands::Click(Control("frmQOrderEntry", "cmd_Order"));
    ASSERT_TRUE(ReceivedCount(before + 1)) << prompt_.messageTexts().join('|').toStdString();
    EXPECT_EQ(Received()[before].quantity, lots * contract_->lotSize);
}

// With "Retain Symbol" saved in the entry defaults, the quick entry keeps the contract after an
// order sent with its order key from the quantity box, and puts the lot back in that box: the
// next quantity typed there replaces the lot, it is not typed after it.
TEST_F(MarketsDay, AfterAQuickOrderTheRetainedLotIsTypedOver) {
    market_ = &kCommodity;
    exchange_ = refdata::MarketDisplayNames().Mcd;
    ASSERT_NO_FATAL_FAILURE(FindContract(kCommodity));
    ASSERT_NO_FATAL_FAILURE(TickAndSaveEntryDefaults({"ChkRetainSymb"}));
    ASSERT_EQ(mdlMain::OrderEntryDefaults().RetainSymbol, 1);

    ASSERT_TRUE(uitest::WaitFor([&] { return Watch().grdMW().RowCount() > 1; }, kAnswerMs));
    const int row = WatchRowOfContract();
    ASSERT_GT(row, 0) << contract_->contractName << " is not in the watch";
    ClickWatchRow(row);
    hands::Key(Qt::Key_Plus);
    QWidget* qty = Control("frmQOrderEntry", "edtQty");
    ASSERT_TRUE(uitest::WaitFor([&] { return QApplication::focusWidget() == qty; }, kAnswerMs));
    const QString price = Text("frmQOrderEntry", "edtprice");
    hands::TypeInto(Control("frmQOrderEntry", "edtInvestorid"),
                    QString::fromLatin1(kCommodity.client));
    hands::TypeInto(qty, QString::number(contract_->lotSize));
    size_t before = Received().size();
    hands::Key(Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(ReceivedCount(before + 1)) << prompt_.messageTexts().join('|').toStdString();
    ASSERT_TRUE(uitest::WaitFor([&] { return QApplication::focusWidget() == qty; }, kAnswerMs));
    ASSERT_EQ(Text("frmQOrderEntry", "edtQty"), QString::number(contract_->lotSize));

    const QString typed = QString::number(2 * contract_->lotSize);
    for (const QChar digit : typed) {
        hands::Key(Qt::Key_0 + digit.digitValue());
    }
    EXPECT_EQ(Text("frmQOrderEntry", "edtQty"), typed);
    hands::TypeInto(Control("frmQOrderEntry", "edtprice"), price);
    hands::TypeInto(Control("frmQOrderEntry", "edtInvestorid"),
                    QString::fromLatin1(kCommodity.client));
    ASSERT_TRUE(uitest::WaitFor([] { return Control("frmQOrderEntry", "cmd_Order")->isEnabled(); },
                                kAnswerMs));
    before = Received().size();
    hands::Click(Control("frmQOrderEntry", "cmd_Order"));
    ASSERT_TRUE(ReceivedCount(before + 1)) << prompt_.messageTexts().join('|').toStdString();
    EXPECT_EQ(Received()[before].quantity, 2 * contract_->lotSize);
}

// The same in the order ticket, where the lot comes back with "Retain EQ Order Qty" saved too.
TEST_F(MarketsDay, AfterATicketOrderTheRetainedLotIsTypedOver) {
    market_ = &kCommodity;
    exchange_ = refdata::MarketDisplayNames().Mcd;
    ASSERT_NO_FATAL_FAILURE(FindContract(kCommodity));
    ASSERT_NO_FATAL_FAILURE(TickAndSaveEntryDefaults({"ChkRetainSymb", "ChkRetainQty"}));
    ASSERT_EQ(mdlMain::OrderEntryDefaults().RetainSymbol, 1);
    ASSERT_EQ(mdlMain::OrderEntryDefaults().RetainEquityQty, 1);

    ASSERT_TRUE(uitest::WaitFor([&] { return Watch().grdMW().RowCount() > 1; }, kAnswerMs));
    const int row = WatchRowOfContract();
    ASSERT_GT(row, 0) << contract_->contractName << " is not in the watch";
    ClickWatchRow(row);
    hands::Key(Qt::Key_F2);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
    QWidget* qty = Control("frmEQOrderEntry", "edtQty");
    const QString price = Text("frmEQOrderEntry", "edtprice");
    hands::TypeInto(Control("frmEQOrderEntry", "edtInvestorID"),
                    QString::fromLatin1(kCommodity.client));
    hands::TypeInto(qty, QString::number(contract_->lotSize));
    size_t before = Received().size();
    hands::Key(Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(ReceivedCount(before + 1)) << prompt_.messageTexts().join('|').toStdString();
    ASSERT_TRUE(uitest::WaitFor([&] { return QApplication::focusWidget() == qty; }, kAnswerMs));
    ASSERT_EQ(Text("frmEQOrderEntry", "edtQty"), QString::number(contract_->lotSize));

    const QString typed = QString::number(2 * contract_->lotSize);
    for (const QChar digit : typed) {
        hands::Key(Qt::Key_0 + digit.digitValue());
    }
    EXPECT_EQ(Text("frmEQOrderEntry", "edtQty"), typed);
}

TEST_F(MarketsDay, ACurrencyFutureThroughTheDay) {
    Walk(kCurrency);
}

TEST_F(MarketsDay, ACommodityFutureThroughTheDay) {
    Walk(kCommodity);
}

}  // namespace
}  // namespace dealersday
