/*
 * Drives notification records along the road from the bus to the main window's consumers, and
 * checks which consumer gets a record, in what order and with what converted values. A typical
 * test registers recording consumers, publishes records, lets the event loop settle and compares
 * the names and values gathered in calls_. Where several records must wait for one scan they are
 * published from a second thread that is joined before Settle; a record published on the GUI
 * thread may be handled at once. Session flags and the Ask functions steer the routing, so a test
 * sets them before the record they concern is handled. A few plain tests cover the number
 * conversions, the table of row kinds and the log-off hooks without the fixture.
 */
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <map>
#include <memory>

#include <atomic>
#include <thread>
#include <tuple>

#include "RoadFixture.h"
#include "core/err/HuntERR31.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/Conversions.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/clsSectorDetails.h"
#include "core/refdata/mdlEnum.h"
#include "pelk/platform/window.h"
#include "shell/modules/BookCalls.h"
#include "shell/notification/EntryRows.h"
#include "shell/notification/FamilyWindows.h"
#include "shell/notification/LogoffHooks.h"
#include "shell/notification/MarketRows.h"
#include "shell/notification/MessageSink.h"
#include "shell/notification/PositionRows.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"
#include "shell/notification/ReplyRoutes.h"
#include "shell/notification/SessionRows.h"
#include "shell/notification/StatementRows.h"

namespace {

// A window of a segment family, numbered by the order its query went out.
class FamilyWindow final : public fakes::Window,
                           public notification::QueryOrdered,
                           public notification::AwaitsAnswer {
public:
    // The number is fixed at construction and stands for the place of this window's question among
    // those of its family; a lower one asked earlier.
    FamilyWindow(const char* form, qint64 number) : fakes::Window(form), number_(number) {}
    qint64 QueryNumber() const override { return number_; }
    // Waiting is read from the Refresh button itself and not kept in a flag, so a test puts the
    // window into the waiting state just by disabling that button.
    bool WaitingForAnswer() override { return !refresh->isEnabled(); }

    // The window is the button's Qt parent and deletes it. The initializer may pass `this` because
    // the base classes are constructed before the members.
    QPushButton* const refresh = new QPushButton(this);

private:
    qint64 number_;
};

using namespace roadtest;
using notification::EntryRowRoad;
using notification::EntryRows;
using notification::MarketRowRoad;
using notification::MarketRows;
using notification::QueryRowRoad;
using notification::QueryRows;
using notification::SessionRowRoad;
using notification::SessionRows;
namespace conv = notification::conv;

// Prices arrive as integers in ten-thousandths and percentages in hundredths. The whole-number
// forms round an exact half to the even neighbour: 250 is 2.5 and gives 2, 350 is 3.5 and gives 4,
// 25000 gives 2 and 35000 gives 4. Values just at the half are used because ordinary rounding
// would pass with nearly any others.
TEST(RoadConversions, PricesPercentagesAndNumberTexts) {
    EXPECT_EQ(conv::PriceText(25000), "2.5");
    EXPECT_EQ(conv::PriceText(-5), "0");
    EXPECT_EQ(conv::PriceText(0), "0");
    // The flag decides whether a spread price may be negative: -50000 becomes "-5" with it and "0"
    // without it. PriceText has no such choice and gives "0" for anything below zero.
    EXPECT_EQ(conv::SpreadPriceText(-50000, true), "-5");
    EXPECT_EQ(conv::SpreadPriceText(-50000, false), "0");
    EXPECT_EQ(conv::SpreadPriceText(0, true), "0");
    EXPECT_EQ(conv::Percentage(250), 2);
    EXPECT_EQ(conv::Percentage(350), 4);
    EXPECT_EQ(conv::Percentage(1050), 10);
    EXPECT_EQ(conv::Percentage(1150), 12);
    EXPECT_EQ(conv::WholeUnits(25000), 2);
    EXPECT_EQ(conv::WholeUnits(35000), 4);
    // The half goes to the even neighbour on the negative side too: -2.5 becomes -2, not -3.
    EXPECT_EQ(conv::WholeUnits(-25000), -2);
    EXPECT_EQ(conv::DecimalText(-50000), "-5");
    EXPECT_EQ(conv::NumberText(u"25000"), "2.5");
    EXPECT_EQ(conv::NumberText(u"-50000"), "-5");
    // An empty text counts as zero and still yields "0", so a window has a figure to show.
    EXPECT_EQ(conv::NumberText(u""), "0");
    EXPECT_EQ(conv::NumberText(u" 12 5000x"), "12.5");  // blanks skipped, stops at the x
    // This form leaves the scale alone: the same digits that NumberText would turn into "12.5"
    // stay "125000".
    EXPECT_EQ(conv::NumberValueText(u"125000"), "125000");
    // The strict form refuses a text with a stray character as a whole and gives "0", where
    // NumberText keeps the digits before it: "12x" does not become a scaled 12.
    EXPECT_EQ(conv::StrictNumberText(u"125000", "test"), "12.5");
    EXPECT_EQ(conv::StrictNumberText(u"12x", "test"), "0");
}

// Records published from a worker thread through the real bus reach recording consumers on the
// GUI thread with the topic's conversions applied.
TEST_F(RoadTest, WorkerRecordsReachTheirConsumersConverted) {
    using notification::Road;
    // The two graph topics use different scales for the same integer. 123450 arrives here as
    // 12.345, divided by 10000, and at the index graph below as 1234.5, divided by 100. Fifteen
    // significant digits are printed so that an error in the division would show in the text.
    RecordRow(notification::rows::UISTKGRPH(), "frmPriceGraph.ChartIt",
              [](double close) { return QString::number(close, 'g', 15); });
    RecordRow(notification::rows::UIIDXGRPH(), "frmGraph.ChartIt",
              [](double close) { return QString::number(close, 'g', 15); });
    // The item carries the price twice: QueryPriceText keeps the fraction, while raw.Price has
    // already been brought to whole units. For 25000 they read "2.5" and 2. PriceProtection is a
    // percentage, so 350 reads 4, and the two amounts go through the number text, where "-50000"
    // reads "-5" and the empty one "0".
    RecordRow(QueryRows(), &QueryRowRoad::investorOrderRow, "frmInvestorOrdBook.CallResponse",
              [](const notification::OrderQueryItem& row) {
                  const auto* i = &row;
                  return i->QueryPriceText + "/" + QString::number(i->raw.Price) + "/" +
                         QString::number(i->raw.PriceProtection) + "/" +
                         i->text(&rec::OrderLookupRecord::Amount1) + "/" +
                         i->text(&rec::OrderLookupRecord::Amount2);
              });
    // A spread may trade below zero, so the sign must survive in both forms: -25000 reads "-2.5"
    // as text and -2 in whole units.
    RecordRow(notification::rows::UISPORDQRYP(), "frmInvesterSpdQuery.CallResponse",
              [](const notification::SpreadQueryItem& row) {
                  const auto* i = &row;
                  return i->QueryPriceText + "/" + QString::number(i->raw.Price);
              });
    // Number88 arrives as "0" and Number92 is not set at all, yet both must read "1" at the
    // consumer. The price 35000 reads "3.5" and the trade value "250000" reads "25".
    RecordRow(QueryRows(), &QueryRowRoad::investorTradeRow, "frmInvestorTradeBook.CallResponse",
              [](const notification::TradeQueryItem& row) {
                  const auto* i = &row;
                  return i->gPrice + "/" + i->gtradevalue + "/" +
                         i->text(&rec::ExecutionRowRec::Number88) + "/" +
                         i->text(&rec::ExecutionRowRec::Number92);
              });
    // The two limits arrive with the same text and must leave differently: MaxOrderValue is handed
    // on untouched as "25000", while MaxBuyValue is scaled to "2.5". Scaling both alike would
    // break one of them.
    RecordRow(notification::rows::UITRDLMIT(), "frmTraderLmit.CallResponse",
              [](const notification::TraderLimitItem& i) {
                  return QString::number(i.raw.CumOrderQty) + "/" +
                         i.text(&rec::TraderLimitRowRec::MaxOrderValue) + "/" +
                         i.text(&rec::TraderLimitRowRec::MaxBuyValue);
              });
    // A leg's bid price is handed on in whole units: 35000 is 3.5 and rounds to the even 4.
    RecordRow(notification::IpoRows(), &notification::IpoRowRoad::legRow,
              "frmIPOOrderDetail.CallResponseLeg",
              [](const notification::IpoBidLegItem& i) { return QString::number(i.raw.BidPrice); });
    std::thread worker([this] {
        Texts t;
        int32_t graph = 123450;
        Publish("UISTKGRPH", graph);
        Publish("UIIDXGRPH", graph);
        rec::OrderLookupRecord order{};
        order.Price = 25000;
        order.PriceProtection = 350;
        order.Amount1 = t("-50000");
        order.Amount2 = t("");
        Publish("UIORDQRYP", order);
        // The same struct is published again with another price. The expected rows read 2.5 first
        // and 0 second, so the change made here must not reach the row published before it.
        order.Price = 0;
        Publish("UIORDQRYP", order);
        rec::SpreadOrderLookupRecord spread{};
        spread.Price = -25000;
        spread.ContractId = t("NIFTY-SPD");
        Publish("UISPORDQRYP", spread);
        rec::ExecutionRowRec trade{};
        trade.TradePrice = 35000;
        trade.TradeValue = t("250000");
        trade.Number88 = t("0");
        Publish("UITRDQRYP", trade);
        rec::TraderLimitRowRec limit{};
        limit.CumOrderQty = 25000;
        limit.MaxOrderValue = t("25000");  // as it arrives
        limit.MaxBuyValue = t("25000");
        Publish("UITRDLMIT", limit);
        rec::IpoBidLegRec bid{};
        bid.BidPrice = 35000;
        Publish("IPODETLEGP", bid);
    });
    // Joining before Settle puts all the records in place before the GUI thread handles its
    // events, so the expected order below is that of the scan's rows and does not depend on timing
    // between the threads.
    worker.join();
    Settle();
    // In the rows' order, whatever the order of arrival.
    EXPECT_EQ(calls_,
              (QStringList{"frmPriceGraph.ChartIt=12.345", "frmIPOOrderDetail.CallResponseLeg=4",
                           "frmGraph.ChartIt=1234.5", "frmInvesterSpdQuery.CallResponse=-2.5/-2",
                           "frmInvestorOrdBook.CallResponse=2.5/2/4/-5/0",
                           "frmInvestorOrdBook.CallResponse=0/0/4/-5/0",
                           "frmInvestorTradeBook.CallResponse=3.5/25/1/1",
                           "frmTraderLmit.CallResponse=2/25000/2.5"}));
}

// Two records before one NOTIFY are both handled, in order; a short record is dropped with one
// ERR line; a consumer that throws is reported and the scan goes on.
TEST_F(RoadTest, OrderMessagesShortRecordsAndAFailingConsumer) {
    err::SetErrorReportMode(false);
    // The consumer throws before it returns a text, so "boom" leaves no entry in calls_. The order
    // flag is read inside the consumer because it changes from one message to the next within a
    // scan: it holds for the messages with tab 0 and 4 and not for the alert with tab 3.
    RecordRowInstead(SessionRows(), &SessionRowRoad::userMessageRow,
                     "frmMessageWindow.OrderMessages", [](const notification::UserMessageItem& i) {
                         if (i.MsgText == "boom") {
                             throw std::runtime_error("message window failed");
                         }
                         return QString::number(i.TabIndex) + ":" + i.MsgText + ":" +
                                (session::Flags().IsOrderMessage ? "order" : "alert");
                     });
    // UINEWS, one row earlier
    RecordRowInstead(notification::rows::UINEWS(), "frmMessageWindow.CallResponse");
    RecordRow(notification::rows::UINEWSQRYP(),
              "frmMktNews.CallResponseData");  // UINEWSQRYP, two rows later
    Texts t;
    // The leading blanks of this text are part of the check: they must reach the window as they
    // were sent.
    rec::UserMessageRec first{0, t("    Pelk : one")};
    rec::UserMessageRec alert{3, t("alert")};
    rec::UserMessageRec boom{0, t("boom")};
    rec::UserMessageRec last{4, t("last")};
    rec::NewsRec news{};
    // All published before the GUI thread takes one NOTIFY.
    std::thread worker([&] {
        // The publishing order differs on purpose from the scan's: the news goes out after the
        // order messages but is expected first. Within the message row the order of arrival must
        // hold across its two topics, so the alert stays between "one" and "last".
        Publish("UIORDADDRSP", first);
        Publish("UIALERTDWN", alert);
        Publish("UIORDADDRSP", boom);
        Publish("UIORDADDRSP", last);
        Publish("UINEWS", news);
        rec::NewsRowRec row{};
        Publish("UINEWSQRYP", row);
        // One byte is cut from a record of 16, hence the "15 < 16" in the line counted below.
        // Publish gives 0 for it, and the record adds no entry to calls_.
        EXPECT_EQ(Publish("UIORDADDRSP", first, sizeof(first) - 1), 0);
    });
    worker.join();
    Settle();
    // "last" was published after "boom", so its presence shows that the exception ended neither
    // the message row nor the scan; the news query row behind it is reached as well.
    EXPECT_EQ(calls_, (QStringList{"frmMessageWindow.CallResponse",
                                   "frmMessageWindow.OrderMessages=0:    Pelk : one:order",
                                   "frmMessageWindow.OrderMessages=3:alert:alert",
                                   "frmMessageWindow.OrderMessages=4:last:order",
                                   "frmMktNews.CallResponseData"}));
    EXPECT_EQ(ErrLines("UIORDADDRSP: short record 15 < 16"), 1);
    // The exception is reported under the topic whose row was being handled, which is how a
    // failing consumer can be traced from the report.
    EXPECT_TRUE(err::ReportText().contains("DispatchNotify.UIORDADDRSP"));
}

// Every kind of row the scan drains is filled by a callback under its own topic, save the two
// mailboxes that gather several topics.
TEST(RoadRows, EveryKindOfRowHasItsCallback) {
    // Names are gathered rather than checked one by one, so a failure lists all the kinds without
    // a callback at once.
    QStringList missing;
// The row table is a macro that applies other macros to its entries, and the same one is passed
// for all five of its parameters since the kind of entry does not matter here. The variadic tail
// swallows the columns after the topic. A topic counts as covered when either of the two lookups
// knows it.
#define PELK_KIND_TOPIC(topic, ...)                                        \
    if (notification::CallbackFor(QStringLiteral(#topic)) == nullptr &&    \
        notification::RowCallbackFor(QStringLiteral(#topic)) == nullptr) { \
        missing << QStringLiteral(#topic);                                 \
    }
    PELK_ROAD_ROWS(PELK_KIND_TOPIC, PELK_KIND_TOPIC, PELK_KIND_TOPIC, PELK_KIND_TOPIC,
                   PELK_KIND_TOPIC)
#undef PELK_KIND_TOPIC
    EXPECT_EQ(missing, (QStringList{"FnoMargins", "ActionResults"}));
}

// The codes go straight into the dispatcher with nothing published beforehand, so a call recorded
// here could only come from the code itself.
TEST_F(RoadTest, UnknownCodesAndAnEmptyScanDoNothing) {
    RecordPrices();
    for (uintptr_t code :
         {0U, 1006U, 1010U, 2005U, 5001U, 8888U, 9994U, 12345U, 100U, 1001U, 1002U, 1003U, 1005U}) {
        notification::DispatchNotify(code, 0);
    }
    EXPECT_TRUE(calls_.isEmpty());
    // WM_SYSCOMMAND writes its line into the program's log tab.
    QStringList lines;
    // The sink keeps a lambda that refers to the local `lines`, so it is replaced by an empty one
    // before the test ends. Left in place, a later message would write into a list that no longer
    // exists.
    notification::MessageSink::Install(
        [&](const QString& text, int tab) { lines << QString::number(tab) + ":" + text; });
    // SendMessage returns after the window has handled the message, so the line can be read
    // without Settle.
    platform::SendMessage(static_cast<uint32_t>(client_), platform::WM_SYSCOMMAND, 0xF060, 0);
    notification::MessageSink::Install({});
    EXPECT_EQ(lines, QStringList{"4:got it"});
}

// The results of the order actions nothing waits for: a line in the log tab.
TEST_F(RoadTest, OrderActionResultsWriteALogLine) {
    QStringList lines;
    notification::MessageSink::Install(
        [&](const QString& text, int tab) { lines << QString::number(tab) + ":" + text; });
    int32_t code = 0;
    // Both codes are checked, 0 and 5, because the line must appear whatever the result says. The
    // topic selects the wording and the code is printed into it.
    Publish("UIORCANP", code);
    code = 5;
    Publish("CTODACRP", code);
    Settle();
    notification::MessageSink::Install({});
    // This must be an ASSERT: with fewer than two lines the indexing below would run past the end
    // of the list.
    ASSERT_EQ(lines.size(), 2);
    // The comparison covers the start of the line and stops at the blank after the code, leaving
    // what follows it open.
    EXPECT_TRUE(lines[0].startsWith("4:Order Cancel Response : 0 ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("4:Convert To Delivery Response : 5 "))
        << lines[1].toStdString();
}

// The dispatcher is called directly, each time with another second argument. That number comes
// back after the # in calls_, so each recorded call can be traced to the code that caused it; 13
// is absent because nothing took it. The marks add up from step to step, as none but the investor
// session is taken back.
TEST_F(RoadTest, MarketCodesFollowTheWindowsMarks) {
    RecordPrices();
    // The IPO market is enabled from the start, so the missing IPO watch for 11 is due to the
    // investor session and not to the market.
    settings_.enabled = {refdata::Market::Ipo};
    session::IsInvestorSession() = true;
    notification::DispatchNotify(9999, 11);  // investor: the market watch only
    session::IsInvestorSession() = false;
    session::Flags().MWClosed = true;
    notification::DispatchNotify(9999, 12);  // closed watch: the IPO watch still
    notification::DispatchNotify(9998, 13);  // no depth window open
    // With the customising window marked open, one ticker code reaches two windows: the ticker and
    // the customising window, both with 14.
    session::Flags().CustomiseTickerClosed = false;
    notification::DispatchNotify(9992, 14);
    // The mode swaps the first of the two: 15 goes to the rolling ticker instead of the plain one,
    // while the customising window still gets its call.
    session::Flags().TickerMode = 1;
    notification::DispatchNotify(9992, 15);
    notification::DispatchNotify(9997, 16);
    EXPECT_EQ(calls_, (QStringList{"Watch#11", "IpoWatch#12", "Ticker#14", "CustomiseTicker#14",
                                   "RollingTicker#15", "CustomiseTicker#15", "OptionChain#16"}));
}

// Rows that choose their window, hold an item, or drop it.
TEST_F(RoadTest, SelectorsHoldingAndDroppingRows) {
    // Both price answers are recorded so that a violation code given to the wrong entry window
    // would show up as an extra entry.
    RecordRow(EntryRows(), &EntryRowRoad::priceAnswer, "frmEQOrderEntry.UpdatePriceRecToForm");
    RecordRow(EntryRows(), &EntryRowRoad::quickPriceAnswer,
              "frmQOrderEntry.UpdateQuickPriceRecToForm");
    using notification::FundRowRoad;
    using notification::IpoRowRoad;
    RecordRow(notification::IpoRows(), &IpoRowRoad::entryStatusRow,
              "frmIPOOrderEntry.CallResponse");
    RecordRow(notification::IpoRows(), &IpoRowRoad::modifyStatusRow,
              "frmIPOOrderBook.ModifyCallResponse");
    RecordRow(notification::FundRows(), &FundRowRoad::holdingBookRow,
              "frmMFHoldingBook.CallResponseHolding");
    RecordRow(notification::FundRows(), &FundRowRoad::ticketHoldingRow,
              "frmMFTxns.CallResponseHold");
    RecordRow(notification::IpoRows(), &IpoRowRoad::investorRow,
              "frmIPOOrderEntry.CallResponseINV");
    RecordRow(notification::FundRows(), &FundRowRoad::investorRow, "frmFundOrders.CallResponse");
    int32_t violation = -100;
    // The item stays in its queue when no window can take it. Settle runs the scan and leaves it
    // there; once OrderEntryMode names the quick entry window, a bare scan without any new record
    // delivers it and files -100 in the session flags.
    Publish("UIORDVOIL", violation);
    Settle();
    EXPECT_TRUE(calls_.isEmpty());  // no entry window asked: it waits
    session::Flags().OrderEntryMode = "QuickOrdEntry";
    notification::DispatchNotify(0, 0);
    EXPECT_EQ(session::Flags().OrderViolationCode, -100);
    rec::IpoOrderStatusRec status{};
    // Three kinds go out and two calls are expected, one at the IPO entry window and one at the
    // order book. The remaining kind must be dropped and not held, which the check of pending() at
    // the end proves.
    for (int32_t kind : {9, 7, 8}) {
        status.RespKind = kind;
        Publish("UIRESPCODE", status);
    }
    rec::HoldingRowRec holding{};
    holding.Nav = 125000;
    Publish("UIHOLQRYP", holding);
    // The first holding row is settled before the book asks, so it is handled while no book waits
    // and goes to the transaction window. The same record published after the ask goes to the
    // holding book.
    Settle();
    notification::AskHoldingRowsForBook();
    Publish("UIHOLQRYP", holding);
    rec::InvestorDetailRec details{};
    Publish("UIIPODTYRP", details);
    // The investor details come under two topics. The one published before this ask belongs to the
    // IPO entry window; the one published after it must find the fund order window as the asker.
    notification::AskInvestorDetailsFor(notification::InvestorDetailsFor::Fund);
    Settle();
    Publish("UIDTLQRYRP", details);
    Settle();
    EXPECT_EQ(calls_,
              (QStringList{"frmQOrderEntry.UpdateQuickPriceRecToForm",
                           "frmIPOOrderEntry.CallResponse", "frmIPOOrderBook.ModifyCallResponse",
                           "frmMFTxns.CallResponseHold", "frmMFHoldingBook.CallResponseHolding",
                           "frmIPOOrderEntry.CallResponseINV", "frmFundOrders.CallResponse"}));
    // An empty queue at the end separates a dropped item from a held one; a held item would be
    // offered again in each later scan.
    EXPECT_FALSE(notification::Road().UIRESPCODE.pending());
}

// The position windows opened once per segment group take the rows of their group, while they
// wait; the margin rows go to the waiting margin window that asked first.
TEST_F(RoadTest, SegmentGroupWindowsAndTheExerciseAmounts) {
    // The window's id is recorded along with the call, since the windows of a family share one
    // form name and calls_ could not tell them apart by the name.
    RecordRowWithId(notification::PositionRows(), &notification::PositionRowRoad::derivPositionRow,
                    "frmFNOTradePosition.CallResponse");
    RecordRowWithId(notification::StatementRows(), &notification::StatementRowRoad::fnoMarginRow,
                    "frmFnoMarginCons.CallFnoSett");
    RecordRow(notification::PositionRows(), &notification::PositionRowRoad::exerciseTradeRow,
              "frmExerciseRequest.CallResponse2", [](const notification::ExerciseTradeItem& i) {
                  return "[" + i.ReceivableText + "][" + i.PayableText + "]";
              });
    // The windows are kept here until the test ends, because they have joined a family and are
    // looked up there when rows arrive. The ids are noted under "form/group", the key used in the
    // expected list.
    std::vector<std::unique_ptr<fakes::Window>> windows;
    std::map<QString, int32_t> ids;
    for (const char* form : {"frmFNOTradePosition", "frmFnoMarginCons"}) {
        for (const char* group : {"Equity Derivative", "Currency", "Commodity"}) {
            // The commodity margins asked first: the others were refused meanwhile.
            auto w =
                std::make_unique<FamilyWindow>(form, QLatin1String(group) == "Commodity" ? 1 : 2);
            w->ensureLoaded();
            // The form decides the family: the position windows compete for the position rows and
            // the margin windows for the margin rows.
            notification::JoinFamily(QString(form) == "frmFNOTradePosition"
                                         ? notification::Family::Positions
                                         : notification::Family::Margins,
                                     *w);
            // The captions the menu commands give them.
            w->setCaption(QString(form) == "frmFNOTradePosition"
                              ? "Investor " + QString::fromLatin1(group) + " Trade Position"
                              : QString::fromLatin1(group) + "-Margin Details");
            // Disabling Refresh is what makes WaitingForAnswer true. A window that does not wait
            // is no candidate for the rows of its family.
            w->refresh->setEnabled(false);  // waiting
            ids[QString::fromLatin1(form) + "/" + group] = w->hWnd();
            windows.push_back(std::move(w));
        }
    }
    const auto id = [&](const char* key) { return QString::number(ids[key]); };
    rec::DerivPositionRec position{};
    // Segment 5 belongs to the equity derivative window and 1 to the currency window; 0, 2 and 3
    // all go to the commodity window, which is why it appears three times in a row below.
    for (int32_t segment : {5, 1, 0, 2, 3}) {
        position.Segment = segment;
        Publish("UIFOMARPOSQRY", position);
    }
    Texts t;
    rec::ConsolidatedRowRec row{};
    // The instrument types point to three different groups, yet all three rows go to the commodity
    // window. Its query number is 1 against 2 for the others, and for margins the earliest waiting
    // question wins, not the content of the row.
    for (const char* type : {"OPTCUR", "FUTSTK", "FUTCOM"}) {
        row.InstrumentType = t(type);
        Publish("UIFOCONSRSP", row);
    }
    // The status codes and names are filled first, since the exercise flag is resolved through
    // them to decide which side the amount belongs to.
    mdlEnum::InitExerciseStatusCodes();
    mdlEnum::InitExerciseStatusNames();
    rec::ExerciseTradeRowRec exercise{};
    exercise.Amount = t("125000");
    // One amount, "125000", must land on one side and leave a blank on the other: flag 1 gives
    // 12.5 as receivable and flag 2 gives 12.5 as payable.
    for (int32_t flag : {1, 2}) {  // the flag codes of "Exercised" and "Assigned"
        exercise.ExerciseFlag = flag;
        Publish("UIEXTRDQRYRP", exercise);
    }
    Settle();
    const QString pos = "frmFNOTradePosition.CallResponse#";
    const QString sett = "frmFnoMarginCons.CallFnoSett#";
    // Published on the GUI thread, each is handled as it arrives.
    EXPECT_EQ(
        calls_,
        (QStringList{
            pos + id("frmFNOTradePosition/Equity Derivative"),
            pos + id("frmFNOTradePosition/Currency"), pos + id("frmFNOTradePosition/Commodity"),
            pos + id("frmFNOTradePosition/Commodity"), pos + id("frmFNOTradePosition/Commodity"),
            sett + id("frmFnoMarginCons/Commodity"), sett + id("frmFnoMarginCons/Commodity"),
            sett + id("frmFnoMarginCons/Commodity"), "frmExerciseRequest.CallResponse2=[12.5][ ]",
            "frmExerciseRequest.CallResponse2=[ ][12.5]"}));
}

// More rows of the table: what each hands on, and what each drops.
TEST_F(RoadTest, RowsHandOnTheirValuesOrDropTheirItems) {
    using notification::Road;
    RecordRow(notification::StatementRows(), &notification::StatementRowRoad::payInOutRow,
              "frmPayinPayout.CallPayinPayout");
    RecordRow(notification::StatementRows(), &notification::StatementRowRoad::payInOutBseRow,
              "frmPayinPayout.CallPayinPayoutBse");
    RecordRow(MarketRows(), &MarketRowRoad::boardRow, "frmMwBoardTemplate.CallResponse");
    // The consumer receives the outcome already taken apart, as a failure flag and the file names,
    // so the recorded text shows both; the brackets make an empty list of names visible.
    RecordRowInstead(SessionRows(), &SessionRowRoad::masterFileResult, "masterFileResult",
                     [](bool failed, const QString& names) {
                         return QString(failed ? "failed" : "done") + "[" + names + "]";
                     });
    RecordRowInstead(SessionRows(), &SessionRowRoad::logOff, "logOff",
                     [](int32_t code) { return QString::number(code); });
    RecordRow(
        notification::rows::UIPOQRYRP(), "frmMFOrderBook.CallResponse",
        [](const notification::FundOrderItem& i) { return i.text(&rec::FundOrderRowRec::Unit); });
    RecordRow(notification::rows::UIHOLDETQRYP(), "frmMFHoldDetails.CallResponse",
              [](const notification::HoldingDetailItem& i) {
                  return QString::number(i.raw.CurrentNav) + "/" + QString::number(i.Nav);
              });
    RecordRow(notification::rows::UIINSFOREP(), "frmSecurityContractInfo.CallResponse",
              [](const notification::ContractItem& row) {
                  const auto* i = &row;
                  return QString::number(i->raw.StrikePrice) + "/" +
                         QString::number(i->StrikePrice) + "/" +
                         i->text(&rec::ContractDetailsReplyRec::Lot);
              });
    rec::PayInOutRec pay{};
    // Of these four exchanges two lead to the general pay-in window call and one to the BSE call.
    // The last call is missing from the expected list because that row is dropped.
    for (int32_t exchange : {0, 7, 1, 5}) {
        pay.Exchange = exchange;
        Publish("UIPAYSTMTRP", pay);
    }
    rec::OddLotRowRec board{};
    board.EntryType = 4;  // the first board window: whether it is open is the board's to check
    // The row callback is called directly here, as the bus would do with a record, and the scan is
    // then started by hand. The check at the end shows that the row has left its queue.
    notification::RowCallbackFor("ODDORDSNAP")(client_, &board);
    notification::DispatchNotify(0, 0);
    // The end of a masters download: its first word alone, or with the names of the failed files.
    Texts names;
    int32_t done = 0;
    // The mark is set anew for each of the two ends, because a result ends the wait: without it
    // the second end would be dropped as a stray reply.
    session::Flags().Awaited.MenuDownload = true;
    Publish("UIMNUSYSEND", done);
    Settle();
    rec::MasterDownloadEndRec failed{2, names("INSE0312.zip, SECT0312.dat")};
    session::Flags().Awaited.MenuDownload = true;
    Publish("UIMNUSYSEND", failed);
    Settle();
    // Both log-off codes must reach the consumer unchanged; 0 is handed on like any other and is
    // not taken for an empty record.
    for (int32_t code : {1002, 0}) {
        Publish("UILOGOFP", code);
    }
    Texts t;
    rec::FundOrderRowRec order{};
    order.Unit = t("125000");
    Publish("UIPOQRYRP", order);
    rec::HoldingDetailRec detail{};
    // The item gives the value in two forms: raw.CurrentNav in whole units, where 12.5 rounds to
    // the even 12, and Nav with its fraction.
    detail.CurrentNav = 125000;
    Publish("UIHOLDETQRYP", detail);
    rec::ContractDetailsReplyRec contract{};
    // The strike has to be read from the item's own StrikePrice, which gives 123.45 for 1234500;
    // the raw field reads 0 at the consumer. The lot "500000" goes through the number text and
    // reads "50".
    contract.StrikePrice = 1234500;
    contract.Lot = t("500000");
    Publish("UIINSFOREP", contract);  // the window takes it only while it is shown
    Settle();
    EXPECT_EQ(calls_,
              (QStringList{"frmPayinPayout.CallPayinPayout", "frmPayinPayout.CallPayinPayout",
                           "frmPayinPayout.CallPayinPayoutBse", "frmMwBoardTemplate.CallResponse",
                           "masterFileResult=done[]",
                           "masterFileResult=failed[INSE0312.zip, SECT0312.dat]", "logOff=1002",
                           "logOff=0", "frmMFOrderBook.CallResponse=12.5",
                           "frmMFHoldDetails.CallResponse=12/12.5",
                           "frmSecurityContractInfo.CallResponse=0/123.45/50"}));
    EXPECT_FALSE(Road().ODDORDSNAP.pending());
}

TEST_F(RoadTest, IndexUpdatesReachTheIndexWindowsBySymbol) {
    RecordRow(MarketRows(), &MarketRowRoad::indicesRow, "frmIndexIndices.CallResponse");
    RecordRow(MarketRows(), &MarketRowRoad::indexConfigRow, "frmIndexConfig.CallResponse");
    RecordRow(MarketRows(), &MarketRowRoad::indexRow, "frmIndex.CallResponse");
    RecordRow(MarketRows(), &MarketRowRoad::sensexRow, "frmSensex.CallResponse");
    // The sector collection is replaced before the sectors are added, so the lookup knows two ids
    // and no others: "1" is NIFTY and "2" is ASI. The id 99 used further down is thereby certain
    // to be unknown.
    refdata::Sectors() = std::make_shared<refdata::SectorCollection>();
    for (const auto& [id, symbol] : {std::pair{"1", "NIFTY"}, std::pair{"2", "ASI"}}) {
        clsSectorDetails s;
        s.SectorID = id;
        s.SectorDescription = symbol;
        mdlMainGenericCode::AddSector(s);
    }
    auto row = notification::RowCallbackFor("INDXSNAP");
    Texts t;
    // One struct serves three updates, with its markers and id changed between the calls, so the
    // callback must be finished with the caller's record when it returns. By the time of the scan
    // below the struct already holds the id 99.
    rec::IndexRowRec index{};
    index.Marker2 = 1;
    index.IndexId = t("1");
    row(client_, &index);
    index.Marker2 = 0;
    index.Marker1 = 1;
    index.IndexId = t("2");
    row(client_, &index);
    index.IndexId = t("99");
    row(client_, &index);
    notification::DispatchNotify(0, 0);
    // NIFTY's statistics reach the strip and the watch as well as the indices window.
    EXPECT_EQ(calls_, (QStringList{"frmIndexIndices.CallResponse", "frmIndexConfig.CallResponse",
                                   "frmIndex.CallResponse", "frmSensex.CallResponse",
                                   "frmIndex.CallResponse", "frmIndexConfig.CallResponse",
                                   "frmSensex.CallResponse"}));
    // An update whose id has no sector adds no call to the list above; what remains of it is this
    // line with the id.
    EXPECT_TRUE(settings_.lines.contains("3/1 Index Invalid Symbol Update : [ID] : 99"));
}

TEST_F(RoadTest, SystemInformationFilesTheSegmentNamesAndPercentages) {
    RecordRowInstead(SessionRows(), &SessionRowRoad::sysInfoPhase,
                     "mdlMainGenericCode.ApplySystemInfo");
    RecordRowInstead(SessionRows(), &SessionRowRoad::sysInfoRow, "frmDummy.CallResponse1");
    Texts t;
    rec::SysInfoEntryRec info{};
    // The columns are segment, exchange, percentage in hundredths and display name. Segment and
    // exchange together choose where a name is filed: exchange 0 is the NSE equity name under
    // segment 2 but the currency name under segment 1. The last row matches no place at all and is
    // there to show that it is still handled.
    const struct {
        int32_t segment, exchange, percent;
        const char* name;
    } kRows[] = {{2, 0, 1050, "NSE EQ"}, {2, 7, 900, "RIX"},    {5, 3, 1150, "NSE FO"},
                 {1, 0, 500, "CDS"},     {1, 2, 600, "MCX-SX"}, {0, 3, 0, "NCDEX"},
                 {0, 4, 0, "MCD"},       {3, 0, 700, "none"}};
    // System information is taken while the session awaits it. Without this mark the eight records
    // would be dropped and the names would stay as they were.
    session::Flags().Awaited.SystemInfo = true;
    for (const auto& r : kRows) {
        info.Product = r.segment;
        info.Exchange = r.exchange;
        info.MinDisclosedQty = r.percent;
        info.DisplayExchange = t(r.name);
        Publish("UISYSINFO", info);
    }
    Settle();
    EXPECT_EQ(calls_.count("frmDummy.CallResponse1"), 8);  // filed or not, each is handled
    const refdata::DisplayNameSet& names = refdata::SegmentSysInfo();
    EXPECT_EQ(names.NseEquity, "NSE EQ");
    EXPECT_EQ(names.RixFirst, "RIX");
    EXPECT_EQ(names.NseFo, "NSE FO");
    // The second currency exchange is MCX; the commodity exchange other than MCD is NCD.
    EXPECT_EQ(names.NseCurrency, "CDS");
    EXPECT_EQ(names.Mcx, "MCX-SX");
    EXPECT_EQ(names.Ncd, "NCDEX");
    EXPECT_EQ(names.Mcd, "MCD");
    // The percentages are filed by a position of their own, not by the exchange number in the
    // record. Place 5 holds 6 from the 600 sent with MCX-SX, place 0 holds 10 from the 1050 of NSE
    // EQ, and place 8 holds 12 from the 1150 of NSE FO, the last two showing the rounding to the
    // even neighbour.
    EXPECT_EQ(session::Flags().MinDisclosedPercent[5], 6);
    EXPECT_EQ(session::Flags().MinDisclosedPercent[0], 10);
    EXPECT_EQ(session::Flags().MinDisclosedPercent[2], 0);  // no percentage for that exchange
    EXPECT_EQ(session::Flags().MinDisclosedPercent[8], 12);
}

// A reply of the log-on road counts only while that road waits for it: a stray or garbled one
// would run the after-log-on work (and its boxes) again.
TEST_F(RoadTest, LogonRoadRepliesAreTakenOnlyWhileTheRoadWaits) {
    RecordRowInstead(SessionRows(), &SessionRowRoad::logonAnswered, "frmLogOn.CallResponse");
    RecordRowInstead(SessionRows(), &SessionRowRoad::systemParams, "frmMainRix.CallResponse");
    RecordRowInstead(SessionRows(), &SessionRowRoad::sysInfoPhase,
                     "mdlMainGenericCode.ApplySystemInfo");
    RecordRowInstead(SessionRows(), &SessionRowRoad::sysInfoRow, "frmDummy.CallResponse1");
    RecordRowInstead(SessionRows(), &SessionRowRoad::masterFileResult, "masterFileResult");
    rec::LogonResultRec result{};
    rec::SysInfoEntryRec info{};
    int32_t params = 34;
    int32_t end = 0;
    // Sends one of each log-on reply and settles, so a round in which nobody waits adds three
    // dropped lines.
    const auto all = [&] {
        Publish("UISYSINFO", info);
        Publish("UISYSP", params);
        Publish("UILOGONP", result);
        Settle();
    };
    // Counts over the whole journal, which is not cleared between the steps. The expected figures
    // therefore grow: 3 + 1 = 4 after the first round, 4 + 3 = 7 after the second, and 8 after the
    // surplus end of the download.
    const auto dropped = [&] {
        return static_cast<int>(settings_.lines.filter("no log-on or masters download").size());
    };

    all();  // nobody waits
    Publish("UIMNUSYSEND", end);
    Settle();
    EXPECT_TRUE(calls_.isEmpty()) << calls_.join(",").toStdString();
    EXPECT_EQ(dropped(), 4);

    // This is a reference into the session's flags, so the assignments below change what the road
    // itself reads.
    session::NotificationFlags::AwaitedReplies& awaited = session::Flags().Awaited;
    awaited.LogonResult = true;
    awaited.SystemInfo = true;
    all();
    // The order of the replies is not the matter of this test, so the calls are sorted before they
    // are compared.
    calls_.sort();
    EXPECT_EQ(calls_,
              (QStringList{"frmDummy.CallResponse1", "frmLogOn.CallResponse",
                           "frmMainRix.CallResponse", "mdlMainGenericCode.ApplySystemInfo"}));
    // The road has ended: the same replies once more are dropped, one line each.
    calls_.clear();
    all();
    EXPECT_TRUE(calls_.isEmpty()) << calls_.join(",").toStdString();
    EXPECT_EQ(dropped(), 7);

    // A masters download takes its own replies and ends with its result.
    awaited.MenuDownload = true;
    // The download has a mark of its own that admits the system information as well, although the
    // log-on marks have been used up by now.
    Publish("UISYSINFO", info);
    Publish("UIMNUSYSEND", end);
    Settle();
    // The first end has closed the download, so this second one finds nobody waiting: it adds the
    // eighth line and no further masterFileResult.
    Publish("UIMNUSYSEND", end);
    Settle();
    EXPECT_EQ(calls_, (QStringList{"mdlMainGenericCode.ApplySystemInfo", "frmDummy.CallResponse1",
                                   "masterFileResult"}));
    EXPECT_EQ(dropped(), 8);
}

// The log-on's answer comes after its system information but is scanned before it: the names
// are filed by the time the after-log-on work reads them, also the last record's, and a modal
// loop in that work drops none of them.
TEST_F(RoadTest, TheLogonAnswerIsActedOnWithItsSystemInformationFiled) {
    RecordRowInstead(SessionRows(), &SessionRowRoad::sysInfoPhase,
                     "mdlMainGenericCode.ApplySystemInfo");
    RecordRowInstead(SessionRows(), &SessionRowRoad::sysInfoRow, "frmDummy.CallResponse1");
    QStringList named;
    // The names are copied at the start of the consumer, before its event loop runs. They must
    // therefore have been filed by then; names filed during the nested loop would come too late
    // for `named`.
    OnRow(SessionRows(), &SessionRowRoad::logonAnswered, "frmLogOn.CallResponse", [&] {
        const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
        named = {n.NseCurrency, n.Mcx, n.Ncd, n.Mcd};
        uitest::ProcessEventsFor(20);  // the investor's password prompt
    });
    session::NotificationFlags::AwaitedReplies& awaited = session::Flags().Awaited;
    awaited.LogonResult = true;
    awaited.SystemInfo = true;
    Texts t;
    rec::SysInfoEntryRec info{};
    // From the link's side, as LoginGate publishes them: one scan takes them all.
    std::thread link([&] {
        for (const auto& [segment, exchange, name] :
             {std::tuple{1, 0, "CDS"}, {1, 2, "MCX-SX"}, {0, 3, "NCDEX"}, {0, 4, "MCD"}}) {
            info.Product = segment;
            info.Exchange = exchange;
            info.DisplayExchange = t(name);
            Publish("UISYSINFO", info);
        }
        rec::LogonResultRec result{};
        Publish("UILOGONP", result);
    });
    link.join();
    Settle();
    EXPECT_EQ(named, (QStringList{"CDS", "MCX-SX", "NCDEX", "MCD"}));
    // All four rows are counted although the scan was interrupted by the event loop inside the
    // log-on consumer; a row lost or handled twice there would change the figure.
    EXPECT_EQ(calls_.count("frmDummy.CallResponse1"), 4);
    EXPECT_TRUE(settings_.lines.filter("no log-on or masters download").isEmpty())
        << settings_.lines.join('|').toStdString();
    // The road has ended with the answer's pass: a late record is still dropped.
    Publish("UISYSINFO", info);
    Settle();
    EXPECT_EQ(settings_.lines.filter("UISYSINFO arrived while no log-on").size(), 1);
}

// The end of a download with the books area not loaded: one line for each book, no error report.
TEST_F(RoadTest, DownloadsWithoutTheBooksAreOneLineEach) {
    // The order of these two matters: locals are destroyed in reverse, so the scoped replacement
    // ends before the object it was given goes away.
    modules::NotLoaded<modules::BookCalls> noBooks;
    const modules::ScopedAreaCalls<modules::BookCalls> booksLeftOut(noBooks);
    err::SetErrorReportMode(false);
    // The report is compared with its earlier text and not with an empty one, because other tests
    // may already have written to it.
    const QString before = err::ReportText();
    int32_t count = 3;
    Publish("UIDWLDEND", count);
    Publish("UITRDWLDEND", count);
    Settle();
    EXPECT_EQ(err::ReportText(), before);
    for (const char* book : {"frmEQOrdBook", "frmEQTradeBook"}) {
        // The prefix ends at the opening bracket, so the reason given inside it may change without
        // breaking the test. Exactly one line for each book is wanted, neither none nor a repeat.
        const QString line = QStringLiteral("3/1 %1 is not available (").arg(QLatin1String(book));
        EXPECT_EQ(std::count_if(settings_.lines.begin(), settings_.lines.end(),
                                [&](const QString& l) { return l.startsWith(line); }),
                  1)
            << book;
    }
}

TEST_F(RoadTest, EachSubscriptionOncePerProcess) {
    // The counter is raised inside the consumer, so it measures how often one record is delivered,
    // which a second live subscription would double.
    int calls = 0;
    RecordRowInstead(notification::rows::UIREQUEST(), "frmMessageWindow.PelkLog",
                     [&](const notification::RequestItem&) { return QString::number(++calls); });
    // The result of this first call is not checked, as the topic may have been subscribed earlier
    // in the same process. After it the subscription surely exists, so the next call must return
    // false.
    notification::MainSubscriptions::Subscribe(client_, "UIREQUEST");
    EXPECT_FALSE(notification::MainSubscriptions::Subscribe(client_, "UIREQUEST"));
    // A topic without a callback is a lost name: the journal line the road tests fail on.
    settings_.lines.clear();
    EXPECT_FALSE(notification::MainSubscriptions::Subscribe(client_, "NOSUCHTOPIC"));
    ASSERT_EQ(settings_.lines.size(), 1);
    EXPECT_TRUE(settings_.lines[0].contains(
        QLatin1String("the callback of NOSUCHTOPIC is not available (")))
        << settings_.lines[0].toStdString();
    rec::RequestStatusRec request{};
    Publish("UIREQUEST", request);
    Settle();
    EXPECT_EQ(calls, 1);
}

// A line and a server time that wait for the same scan: the clock is set first, so that the
// line is stamped with the session's time.
TEST_F(RoadTest, TheServerTimeIsTakenBeforeTheLinesOfItsScan) {
    // The line's consumer and the clock's are both recorded, and the expected list compares their
    // places: the line is published first but must be handled second.
    RecordRowInstead(notification::rows::UIREQUEST(), "frmMessageWindow.PelkLog");
    // The time as the session holds it when the line is written.
    RecordRowInstead(SessionRows(), &SessionRowRoad::exchangeTime, "exchangeTime",
                     [](int32_t) { return QString::number(session::Flags().SinkTimeValue); });
    notification::MainSubscriptions::Subscribe(client_, "UIREQUEST");
    notification::MainSubscriptions::Subscribe(client_, "SINKTIME");
    // From the link's side, as both come: the line's notice is posted too.
    std::thread link([this] {
        rec::RequestStatusRec request{};
        Publish("UIREQUEST", request);
        int32_t time = 153002;
        Publish("SINKTIME", time);
    });
    link.join();
    Settle();
    EXPECT_EQ(calls_, (QStringList{"exchangeTime=153002", "frmMessageWindow.PelkLog"}));
}

// An IPO application's acknowledgement (an order message) and the exchange's confirmation that
// follows it, both waiting for one scan, are taken in the order they came, though the
// confirmation's row is scanned first; a confirmation alone does not wait.
TEST_F(RoadTest, AnIpoConfirmationFollowsTheOrderMessageBeforeIt) {
    // Both consumers record a text of their own, so the expected list shows which confirmation
    // came when: "A" is the one behind the order message and "M" the one sent alone.
    RecordRowInstead(SessionRows(), &SessionRowRoad::userMessageRow,
                     "frmMessageWindow.OrderMessages",
                     [](const notification::UserMessageItem& i) { return i.MsgText; });
    RecordRowInstead(
        notification::rows::UIIPORESMSG(), "frmMessageWindow.CallResponseIpo",
        [](const notification::IpoMessageItem& i) { return i.text(&rec::IpoMessageRec::Action); });
    Texts t;
    const rec::UserMessageRec requested{4, t("Requested")};
    rec::IpoMessageRec confirmed{};
    confirmed.Action = t("A");
    // Both records must be waiting when the scan begins; handled singly on arrival they would come
    // out in the right order without any rule to keep it.
    std::thread link([&] {
        Publish("UIORDADDRSP", requested);
        Publish("UIIPORESMSG", confirmed);
    });
    link.join();
    Settle();
    // No order message precedes this confirmation, so it must pass in its own scan. If it were
    // held until the next order message, "M" would be missing from the list.
    confirmed.Action = t("M");
    Publish("UIIPORESMSG", confirmed);
    Settle();
    EXPECT_EQ(calls_, (QStringList{"frmMessageWindow.OrderMessages=Requested",
                                   "frmMessageWindow.CallResponseIpo=A",
                                   "frmMessageWindow.CallResponseIpo=M"}));
}

// The fund and IPO rows that go to the window the question chose: a detail book's cheque by the
// book that asked, a bid's legs and details to the modify window while a change was asked.
TEST_F(RoadTest, FundAndIpoRowsGoToTheWindowTheQuestionChose) {
    using notification::FundRowRoad;
    using notification::IpoRowRoad;
    // The cheque date and, below it, the leg number serve as labels: each record gets another
    // small number, which shows in calls_ where that very record went.
    const auto date = [](const notification::ChequeItem& i) {
        return QString::number(i.raw.ChequeDate);
    };
    const auto leg = [](const notification::IpoBidLegItem& i) {
        return QString::number(i.raw.LegNo);
    };
    RecordRow(notification::FundRows(), &FundRowRoad::chequeRow,
              "frmMFOrderDetail.CallResponseDetailBookBank", date);
    RecordRow(notification::IpoRows(), &IpoRowRoad::chequeRow, "frmIPOOrderDetail.CallResponse",
              date);
    RecordRow(notification::IpoRows(), &IpoRowRoad::legRow, "frmIPOOrderDetail.CallResponseLeg",
              leg);
    RecordRow(notification::IpoRows(), &IpoRowRoad::modifyLegRow,
              "frmIPOOrderModify.ModifyCallResponseLeg", leg);
    RecordRow(notification::IpoRows(), &IpoRowRoad::detailRow,
              "frmIPOOrderDetail.CallResponseDetail");
    RecordRow(notification::IpoRows(), &IpoRowRoad::modifyDetailRow,
              "frmIPOOrderModify.ModifyCallResponseDetail");
    rec::ChequeRec cheque{};
    // Under UIPODETBQRYRP the asker decides: date 1 goes to the fund book and date 2 to the IPO
    // book. Under IPODETBQRYRP the asker has no say, so date 3 goes to the IPO book although a
    // fund book asked last.
    const struct {
        const char* topic;
        notification::ChequeDetailsFor asker;
        int32_t date;
    } cheques[] = {{"UIPODETBQRYRP", notification::ChequeDetailsFor::Fund, 1},
                   {"UIPODETBQRYRP", notification::ChequeDetailsFor::Ipo, 2},
                   {"IPODETBQRYRP", notification::ChequeDetailsFor::Fund, 3}};
    for (const auto& c : cheques) {
        notification::AskChequeDetailsFor(c.asker);
        cheque.ChequeDate = c.date;
        Publish(c.topic, cheque);
        // Settling within the loop matters, as the asker is a single setting that the next turn
        // overwrites; a row still waiting then would be sent by the wrong one.
        Settle();
    }
    rec::IpoBidLegRec bid{};
    rec::IPODetailRec detail{};
    // Neither question leads to the detail window, with leg 1. A change asked, leg 2, and a
    // cancellation asked, leg 3, both lead to the modify window, for the leg as well as for the
    // details.
    const struct { bool modify, cancel; } asks[] = {{false, false}, {true, false}, {false, true}};
    for (const auto& a : asks) {
        notification::AskIpoModify(a.modify);
        notification::AskIpoCancel(a.cancel);
        // Raised before publishing, so the legs are numbered 1, 2 and 3 in the order of the three
        // cases.
        ++bid.LegNo;
        Publish("IPODETLEGP", bid);
        Publish("IPODETP", detail);
        Settle();
    }
    EXPECT_EQ(
        calls_,
        (QStringList{"frmMFOrderDetail.CallResponseDetailBookBank=1",
                     "frmIPOOrderDetail.CallResponse=2", "frmIPOOrderDetail.CallResponse=3",
                     "frmIPOOrderDetail.CallResponseLeg=1", "frmIPOOrderDetail.CallResponseDetail",
                     "frmIPOOrderModify.ModifyCallResponseLeg=2",
                     "frmIPOOrderModify.ModifyCallResponseDetail",
                     "frmIPOOrderModify.ModifyCallResponseLeg=3",
                     "frmIPOOrderModify.ModifyCallResponseDetail"}));
}

TEST(LogoffHooks, RunInOrderAndAFailureStopsNoOther) {
    err::SetErrorReportMode(false);
    QStringList ran;
    // Registered out of order on purpose: the hooks run by ascending number, 10, 15, 20, and not
    // in the order of registration. The failing one sits in the middle, so that a hook is left to
    // run after it.
    notification::LogoffHooks::Register("ResetSessionViews", 20, [&] { ran << "session"; });
    notification::LogoffHooks::Register("ResetInvestorViews", 10, [&] { ran << "investor"; });
    notification::LogoffHooks::Register("LogoffReset", 15,
                                        [&] { throw std::runtime_error("reset failed"); });
    // The areas this binary installs register their own resets as well: only these three count.
    const QStringList mine{"ResetInvestorViews", "LogoffReset", "ResetSessionViews"};
    // The returned list names the hooks in the order they were run, the one that threw included,
    // whereas `ran` holds just the two that came to their end.
    QStringList order = notification::LogoffHooks::RunAll();
    order.removeIf([&](const QString& name) { return !mine.contains(name); });
    EXPECT_EQ(order, mine);
    EXPECT_EQ(ran, (QStringList{"investor", "session"}));
    // The exception does not leave RunAll; it ends up in the error report under the name of its
    // hook.
    EXPECT_TRUE(err::ReportText().contains("LogoffHooks.LogoffReset"));
    // The hooks refer to the local `ran` and the registry outlives this test, so they are taken
    // out again; a later RunAll would otherwise call them with a list that is gone.
    for (const char* name : {"ResetSessionViews", "ResetInvestorViews", "LogoffReset"}) {
        notification::LogoffHooks::Unregister(name);
    }
}

}  // namespace
