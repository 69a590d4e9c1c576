// A currency future and a commodity future through a day, each for an investor of its own
// segment: a resting order from the quick entry, seen in the local order book with its product
// and contract, modified and cancelled from there; an order that trades, seen in the local trade
// book.
#include "DealersDay.h"
#include "core/refdata/MarketDisplayNames.h"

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
};

const Market kCurrency{
    pelk::gen::Segment::NseCurrency, "INV0011", "CUORADRQ", "CUORMORQ", "CUORCARQ", "FUTCUR", 4};
const Market kCommodity{
    pelk::gen::Segment::McdCommodity, "INV0013", "CMORADRQ", "CMORMORQ", "CMORCARQ", "FUTCOM", 2};

class MarketsDay : public DealersDay {
protected:
    // The demo's first future of the market.
    void FindContract(const Market& m) {
        for (const pelk::gen::Instrument& i : Universe().instruments) {
            if (contract_ == nullptr && i.segment == m.segment && !i.contractName.empty() &&
                i.strike1e4 == 0 && i.spreadBuyToken == 0) {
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
        ASSERT_NO_FATAL_FAILURE(FindContract(m));
        const int32_t lot = contract_->lotSize;
        const int64_t tick = contract_->tickSize1e4;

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
        // The exchange's answer puts the order back among the pending ones, and says so.
        EXPECT_TRUE(
            uitest::WaitFor([&] { return Told(" Order Modification Confirmed - "); }, kAnswerMs))
            << AllTold().toStdString();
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
    }

    const Market* market_ = nullptr;
    const pelk::gen::Instrument* contract_ = nullptr;
    QString exchange_;
};

TEST_F(MarketsDay, ACurrencyFutureThroughTheDay) {
    Walk(kCurrency);
}

TEST_F(MarketsDay, ACommodityFutureThroughTheDay) {
    Walk(kCommodity);
}

}  // namespace
}  // namespace dealersday
