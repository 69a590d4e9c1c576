// A dealer's day through the running program: pelksim in the process with the demo's day, the
// main window with every library the start-up loads, the log-on through the log-on window's
// fields, and from there only keys, menu items, toolbar buttons and mouse clicks, as a dealer
// works. Each step checks what pelksim received and what the windows show.
#include <QElapsedTimer>
#include <QTableWidget>

#include "DealersDay.h"
#include "core/err/HuntERR31.h"
#include "mainwindow/mdlMainGenericCode.h"

namespace {

using namespace dealersday;
using pelk::sim::DayOrderRecord;
namespace hands = uitest::hands;

TEST_F(DealersDay, F2AndF3OnAWatchRowOpenTheTicketWithThatSymbol) {
    for (const auto& [key, caption] :
         {std::pair{Qt::Key_F2, "BUY"}, std::pair{Qt::Key_F3, "SELL"}}) {
        ClickWatchRow(2);
        const QString symbol = WatchField("Symbol");
        ASSERT_FALSE(symbol.isEmpty());
        hands::Key(key);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
        EXPECT_TRUE(uitest::WaitFor(
            [&] { return Text("frmEQOrderEntry", "edtSymbol").startsWith(symbol); }, kAnswerMs))
            << caption << ": '" << Text("frmEQOrderEntry", "edtSymbol").toStdString() << "' for "
            << symbol.toStdString();
        EXPECT_TRUE(Text("frmEQOrderEntry", "cmd_Order")
                        .remove(QLatin1Char('&'))
                        .toUpper()
                        .startsWith(QLatin1String(caption)))
            << Text("frmEQOrderEntry", "cmd_Order").toStdString();
        CloseTicket();
        ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmEQOrderEntry"); }, kAnswerMs));
    }
}

TEST_F(DealersDay, AnAlertPopUpLeavesTheKeyboardWithTheTicket) {
    QWidget* field = nullptr;
    ASSERT_NO_FATAL_FAILURE(
        NewsOverTheTicket("Market update", "Trading continues normally.", &field));
    // Once the platform has shown it (the activation it sends comes before), the ticket's window
    // is active again with the focus where it was.
    QWidget* popup = Form("frmAlertMsg")->widget();
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            return popup->windowHandle() != nullptr && popup->windowHandle()->isExposed() &&
                   QApplication::activeWindow() == field->window();
        },
        kAnswerMs))
        << "exposed " << (popup->windowHandle() && popup->windowHandle()->isExposed())
        << ", active "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                         : std::string("none"));
    ASSERT_EQ(hands::Focused(), field)
        << (hands::Focused() == nullptr ? std::string("nothing has the keyboard")
                                        : hands::Focused()->objectName().toStdString());
    hands::Key(Qt::Key_End);
    hands::Key(Qt::Key_Home, Qt::ShiftModifier);
    hands::Key(Qt::Key_4);
    hands::Key(Qt::Key_2);
    EXPECT_EQ(Text("frmEQOrderEntry", "edtQty"), QStringLiteral("42"));
    CloseTicket();
    // The main window's keys still work with the pop-up in front.
    AwayFromTheWatch();
    hands::Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook"); }, kAnswerMs));
    // Clicked, the pop-up takes the keyboard; Escape closes it.
    hands::Click(Control("frmAlertMsg", "SSTabAlert"));
    popup->activateWindow();
    ASSERT_TRUE(uitest::WaitFor([&] { return QApplication::activeWindow() == popup; }, kAnswerMs));
    hands::Key(Qt::Key_Escape);
    EXPECT_TRUE(uitest::WaitFor([] { return !Showing("frmAlertMsg"); }, kAnswerMs));
}

TEST_F(DealersDay, AfterLogOnTheTickerIsAStripAlongTheTopOfTheWorkspace) {
    QMdiArea* area = forms::FormRegistry::MdiArea();
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmTicker"); }, kAnswerMs));
    for (const QMdiSubWindow* w : area->subWindowList()) {
        if (w->isVisible()) {
            EXPECT_NE(w->widget(), nullptr) << "an empty window " << w->objectName().toStdString();
        }
    }
    const QWidget* strip = Form("frmTicker")->container();
    // No caption or border: a strip the whole width of the workspace, at its top.
    EXPECT_TRUE(strip->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(strip->y(), 0);
    EXPECT_GE(strip->width(), area->viewport()->width() - 20)
        << strip->width() << " of " << area->viewport()->width();
    EXPECT_LT(strip->height(), 40);
}

TEST_F(DealersDay, TheLogOnsFirstMessageLineIsStampedWithTheExchangesClock) {
    // The log-on's own answers come before the first timed notification.
    QString line;
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            for (const auto* log :
                 Form("frmMessageWindow")->widget()->findChildren<QPlainTextEdit*>()) {
                for (const QString& l : log->toPlainText().split(QLatin1Char('\n'))) {
                    if (l.contains(QLatin1String("System Parameter Response"))) {
                        line = l;
                    }
                }
            }
            return !line.isEmpty();
        },
        kAnswerMs));
    // "dd/mm/yyyy hh:mm:ss  text"
    const QTime stamped = QTime::fromString(line.mid(11, 8), QStringLiteral("hh:mm:ss"));
    ASSERT_TRUE(stamped.isValid()) << line.toStdString();
    // The exchange's clock, which reads no earlier than the close and so differs from the
    // machine's for most of the day.
    const int32_t t = road_.sim().Time();
    const QTime server(t / 10000000, t / 100000 % 100, t / 1000 % 100);
    EXPECT_LE(std::abs(stamped.secsTo(server)), 60)
        << line.toStdString() << "; the exchange's clock reads " << server.toString().toStdString();
}

TEST_F(DealersDay, TheStatusStripCountsTheSameMarketFromThePollAndTheBroadcast) {
    const auto feed = pelk::sim::BroadcastFeedOf(road_.sim());
    ASSERT_NE(feed, nullptr);
    widgets::StatusPanels& strip = road_.Main().stBarRix();
    // A count of 0 shows as the bare caption.
    const auto shows = [&](const pelk::sim::MarketCounts& c) {
        const auto text = [](const char* caption, int32_t n) {
            return QString::fromLatin1(caption) + (n != 0 ? QString::number(n) : QString());
        };
        // The turnover moves with the day's trades as the volume does, not only at a log-on.
        const QString turnover = mdlMainGenericCode::MarketStatisticsTexts(
                                     c.trades, c.volume, c.gainers, c.losers, c.unchanged,
                                     QString::number(c.turnover / 10000.0, 'f', 4))
                                     .turnover;
        return strip.panel(QStringLiteral("Gain"))->text() == text("Gainer: ", c.gainers) &&
               strip.panel(QStringLiteral("Lose"))->text() == text("Loser: ", c.losers) &&
               strip.panel(QStringLiteral("Trn"))->text() == turnover;
    };
    const QString atLogOn = strip.panel(QStringLiteral("Trn"))->text();
    // The market moves; the statistics the broadcast brings count it as the poll does.
    for (int n = 0; n < 3; ++n) {
        feed->SendPrices(50);
    }
    ASSERT_GT(feed->Counts().gainers + feed->Counts().losers, 0);
    // A poll's answer taken before the prices moved may land after the broadcast and show the
    // older counts until the next statistics: they are sent again until the strip shows them.
    bool shown = false;
    for (int sent = 0; sent < kAnswerMs / 1000 && !shown; ++sent) {
        feed->SendMarketWise();
        shown = uitest::WaitFor([&] { return shows(feed->Counts()); }, 1000);
    }
    EXPECT_TRUE(shown) << strip.panel(QStringLiteral("Gain"))->text().toStdString() << " for "
                       << feed->Counts().gainers << "; "
                       << strip.panel(QStringLiteral("Trn"))->text().toStdString() << " for "
                       << feed->Counts().turnover;
    EXPECT_NE(strip.panel(QStringLiteral("Trn"))->text(), atLogOn);
}

TEST_F(DealersDay, F2InADepthWindowOpensTheTicketWithThatSymbol) {
    DepthFromWatchTakesF2("frmStkQt");
}

TEST_F(DealersDay, WithTheDepthSplitDefaultAWatchOpensTheSplitDepthWindow) {
    // The dealer's saved defaults ask for the split depth; they are read at the next log-on.
    const auto file = road_.Config() / "OEDflts.cfg";
    QFile in(QString::fromStdString(file.string()));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = in.readAll().split('\n');
    in.close();
    QList<QByteArray> fields = lines[0].split('|');
    ASSERT_GT(fields.size(), 17);
    fields[17] = "1";
    lines[0] = fields.join('|');
    QFile out(QString::fromStdString(file.string()));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(lines.join('\n'));
    out.close();
    LogOffAndOn();
    DepthFromWatchTakesF2("frmMWStkQt");
    CloseTicket();

    // The workspace saved at log-off brings the split window back at the next log-on.
    const QString caption = Form("frmMWStkQt")->Caption();
    LogOffAndOn();
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMWStkQt"); }, kAnswerMs))
        << "the split depth window did not come back";
    EXPECT_EQ(Form("frmMWStkQt")->Caption(), caption);
    EXPECT_FALSE(Showing("frmStkQt")) << "it came back as the plain depth window";
}

TEST_F(DealersDay, ARestingAndATradingBuyFromOneOpeningOfTheTicketArriveAsTyped) {
    const pelk::gen::Instrument& i = Instrument(WatchRowSymbol(1));
    OpenTicketFor(i);
    const int32_t resting = i.basePrice1e4 - 4 * i.tickSize1e4;
    const int32_t trading = i.basePrice1e4 + i.tickSize1e4;
    SendFromTicket(7, Price(resting));
    ASSERT_TRUE(ReceivedCount(1)) << prompt_.messageTexts().join('|').toStdString();
    // The ticket stays open for the next order once the first is confirmed.
    ASSERT_TRUE(Showing("frmEQOrderEntry"));
    ASSERT_TRUE(uitest::WaitFor([] { return Control("frmEQOrderEntry", "cmd_Order")->isEnabled(); },
                                kAnswerMs))
        << "the order button stayed disabled after the first order";
    // The ticket keeps the symbol only when its defaults say so; else it is typed again.
    if (Text("frmEQOrderEntry", "edtSymbol").isEmpty()) {
        hands::TypeInto(Control("frmEQOrderEntry", "edtSymbol"),
                        QString::fromStdString(i.symbol + " (" + i.series + ")"));
        hands::Key(Qt::Key_Return);
    }
    SendFromTicket(3, Price(trading));
    ASSERT_TRUE(ReceivedCount(2)) << prompt_.messageTexts().join('|').toStdString()
                                  << "; the ticket's symbol: "
                                  << Text("frmEQOrderEntry", "edtSymbol").toStdString();

    const std::vector<DayOrderRecord> got = Received();
    for (const auto& [n, quantity, price] :
         {std::tuple{0, 7, resting}, std::tuple{1, 3, trading}}) {
        SCOPED_TRACE(n);
        ASSERT_NE(got[n].instrument, nullptr);
        EXPECT_EQ(got[n].instrument->token, i.token);
        EXPECT_EQ(got[n].side, 0) << "a buy";
        EXPECT_EQ(got[n].quantity, quantity);
        EXPECT_EQ(got[n].price, price);
        EXPECT_EQ(got[n].client, "INV0001");
        EXPECT_EQ(got[n].timeInForce, 0) << "the day order the ticket shows as DAY";
    }
    // The second traded in full, the first rests and is in the book of pending orders.
    EXPECT_TRUE(uitest::WaitFor([&] { return Received()[1].executed == 3; }, kAnswerMs));
    EXPECT_EQ(Received()[0].executed, 0);
    CloseTicket();
    OpenBookAt(got[0]);
}

TEST_F(DealersDay, ABseOrderGoodTillTheSessionReachesTheExchangeUnderItsCode) {
    const pelk::gen::Instrument& stock = *std::find_if(
        Universe().instruments.begin(), Universe().instruments.end(),
        [](const pelk::gen::Instrument& i) { return i.segment == pelk::gen::Segment::BseEquity; });
    // In edition 4 the ticket's market list is locked once the ticket is active: it takes its
    // market from where it is opened. The BSE stock is put on the watch with Add Scrip, and F2
    // on its row opens the ticket on BSE, where the fill types offer GTS.
    const int rows = Watch().grdMW().RowCount();
    prompt_.onModal([&](forms::FormBase& search) {
        QWidget* w = search.widget();
        auto* exchange = w->findChild<forms::VbComboBox*>(QStringLiteral("cmbExch"));
        ASSERT_NE(exchange, nullptr);
        exchange->setFocus();
        for (int n = 0; n < 10 && exchange->Text() != QLatin1String("BSE"); ++n) {
            hands::KeyTo(exchange, Qt::Key_Down);
        }
        ASSERT_EQ(exchange->Text(), QStringLiteral("BSE"));
        auto* symbol = w->findChild<QLineEdit*>(QStringLiteral("edtsymb"));
        hands::Click(symbol);
        ASSERT_TRUE(uitest::WaitFor([&] { return symbol->hasFocus(); }, kAnswerMs));
        hands::KeyTo(symbol, Qt::Key_End);
        QTest::keyClicks(symbol, QString::fromStdString(stock.symbol).toLower());
        auto* grid = w->findChild<QTableWidget*>(QStringLiteral("grdInstrulist"));
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(uitest::WaitFor([&] { return grid->rowCount() > 1; }, kAnswerMs))
            << symbol->text().toStdString();
        hands::Key(Qt::Key_Down);
        hands::Key(Qt::Key_Space);
        hands::Key(Qt::Key_Return);
        hands::Click(w->findChild<QPushButton*>(QStringLiteral("cmdClose")));
    });
    ClickWatchRow(1);
    hands::Key(Qt::Key_F4, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([&] { return Watch().grdMW().RowCount() == rows + 1; }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    int row = -1;
    for (int r = 1; r < Watch().grdMW().RowCount() && row < 0; ++r) {
        ClickWatchRow(r);
        if (WatchField("Exchange") == QLatin1String("BSE") &&
            WatchField("Symbol") == QString::fromStdString(stock.symbol)) {
            row = r;
        }
    }
    ASSERT_GT(row, 0) << stock.symbol << " is not on the watch";
    OpenTicketFromWatch(row, true);
    ASSERT_EQ(Control<forms::VbComboBox>("frmEQOrderEntry", "cmbexcode")->Text(),
              QStringLiteral("BSE"));
    PickInList(Control<forms::VbComboBox>("frmEQOrderEntry", "cmbfilltype"), QStringLiteral("GTS"));
    SendFromTicket(5, Price(stock.basePrice1e4 - 4 * stock.tickSize1e4));
    ASSERT_TRUE(ReceivedCount(1)) << prompt_.messageTexts().join('|').toStdString();
    const DayOrderRecord got = Received()[0];
    ASSERT_NE(got.instrument, nullptr);
    EXPECT_EQ(got.instrument->token, stock.token);
    EXPECT_EQ(got.exchange, 1);
    // BSE reads its own validity 5 as GTS, in every edition.
    EXPECT_EQ(got.timeInForce, 5);
    EXPECT_NE(got.status, 5) << "refused";
    CloseTicket();
}

TEST_F(DealersDay, QuickEntryOfAnEquityAndOfAFuturesContract) {
    ASSERT_TRUE(Showing("frmQOrderEntry"));
    // Every market the server enabled is listed under the name it gave, MCX's currency too.
    auto* exchanges = Control<forms::VbComboBox>("frmQOrderEntry", "cmbexcode");
    QStringList listed;
    for (int i = 0; i < exchanges->count(); ++i) {
        listed << exchanges->itemText(i);
    }
    EXPECT_FALSE(listed.contains(QString())) << listed.join('|').toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("MCX-SX"))) << listed.join('|').toStdString();
    const pelk::gen::Instrument& stock = Instrument(QStringLiteral("GALELMGAL"));
    hands::TypeInto(Control("frmQOrderEntry", "edtSymbol"),
                    QString::fromStdString(stock.symbol + " (" + stock.series + ")"));
    hands::Key(Qt::Key_Return);
    hands::TypeInto(Control("frmQOrderEntry", "edtQty"), QStringLiteral("10"));
    hands::TypeInto(Control("frmQOrderEntry", "edtprice"),
                    Price(stock.basePrice1e4 - 2 * stock.tickSize1e4));
    hands::TypeInto(Control("frmQOrderEntry", "edtInvestorid"), QStringLiteral("INV0001"));
    hands::Click(Control("frmQOrderEntry", "cmd_Order"));
    ASSERT_TRUE(ReceivedCount(1)) << prompt_.messageTexts().join('|').toStdString() << "; "
                                  << Text("frmQOrderEntry", "edtSymbol").toStdString() << " "
                                  << Text("frmQOrderEntry", "edtQty").toStdString() << " "
                                  << Text("frmQOrderEntry", "edtprice").toStdString() << " "
                                  << Control("frmQOrderEntry", "cmd_Order")->isEnabled();
    EXPECT_EQ(Received()[0].quantity, 10);
    EXPECT_EQ(Received()[0].instrument->token, stock.token);
    // The answer empties the boxes and gives the order button back: the next order is typed
    // after it, or it would empty what was typed.
    ASSERT_TRUE(uitest::WaitFor([] { return Control("frmQOrderEntry", "cmd_Order")->isEnabled(); },
                                kAnswerMs))
        << "no answer to the order reached the quick entry";
    // The answer emptied the symbol box: once the keyboard leaves it, it asks for a symbol
    // again, as at the log-on.
    hands::Click(Control("frmQOrderEntry", "edtSymbol"));
    hands::Click(Control("frmQOrderEntry", "edtQty"));
    EXPECT_EQ(Text("frmQOrderEntry", "edtSymbol"), QStringLiteral("SYMBOL"));

    // A stock future, picked from the ticket's own list.
    BuyQuickFuture("INV0001");
}

TEST_F(DealersDay, AModifyFromTheOrderBookIsSentAndTheMenusComeBack) {
    const DayOrderRecord placed = PlaceRestingBuy(1, 5);
    OpenBookAt(placed);
    ClickBookButton("cmdmodify");
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs))
        << "no ticket for the modify; " << prompt_.messageTexts().join('|').toStdString();
    // The book names the day order by the edition's own table ("GFD"); the ticket shows it as
    // its market names it, the DAY it was sent as.
    EXPECT_EQ(Control<forms::VbComboBox>("frmEQOrderEntry", "cmbfilltype")->Text(),
              QStringLiteral("DAY"));
    hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QStringLiteral("8"));
    ASSERT_EQ(Text("frmEQOrderEntry", "edtQty"), QStringLiteral("8")) << "typed over the 5";
    hands::Click(Control("frmEQOrderEntry", "cmd_Order"));
    ASSERT_TRUE(road_.sim().WaitRequests("EQORMORQ", 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString() << [] {
               // What the ticket made of the click, for a run that sent nothing.
               const auto* t = dynamic_cast<const frmEQOrderEntry*>(Form("frmEQOrderEntry"));
               if (t == nullptr) {
                   return std::string("no ticket");
               }
               const QWidget* order = Control("frmEQOrderEntry", "cmd_Order");
               QString logs;
               for (const auto* log :
                    Form("frmMessageWindow")->widget()->findChildren<QPlainTextEdit*>()) {
                   logs += log->toPlainText().right(600) + QLatin1Char('|');
               }
               return "order button " + std::string(order->isEnabled() ? "enabled" : "disabled") +
                      (order->testAttribute(Qt::WA_ForceDisabled) ? " itself" : " by a parent") +
                      ", logs " + logs.toStdString() + ", validation " +
                      (t->ValidationFailed() ? "failed" : "passed") + ", send " +
                      (t->SendConfirmed() ? "confirmed" : "not confirmed") + ", qty " +
                      Text("frmEQOrderEntry", "edtQty").toStdString() + ", price " +
                      Text("frmEQOrderEntry", "edtprice").toStdString();
           }();
    EXPECT_EQ(Received()[0].orderNo, placed.orderNo);
    EXPECT_TRUE(uitest::WaitFor([&] { return Received()[0].quantity == 8; }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString() << [&] {
               std::string t;
               for (const DayOrderRecord& r : Received()) {
                   t += " | " + r.orderNo + " q" + std::to_string(r.quantity);
               }
               return t;
           }();
    EXPECT_EQ(Received()[0].timeInForce, 0);
    ExpectMenusUsable();
    hands::KeyTo(Form("frmEQOrdBook")->widget(), Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmEQOrdBook"); }, kAnswerMs));
    ExpectMenusUsable();
}

// The book by its keys alone: Tab to the grid, the arrows to a row, Alt+M and Alt+L (which the
// menu bar's Markets menu and a button of the book would both take).
TEST_F(DealersDay, ModifyAndCancelFromTheBookByItsKeysAlone) {
    // Two resting buys from one opening of the ticket.
    const pelk::gen::Instrument& i = Instrument(WatchRowSymbol(1));
    OpenTicketFor(i);
    SendFromTicket(5, Price(i.basePrice1e4 - 4 * i.tickSize1e4));
    ASSERT_TRUE(ReceivedCount(1)) << prompt_.messageTexts().join('|').toStdString();
    ASSERT_TRUE(uitest::WaitFor([] { return Control("frmEQOrderEntry", "cmd_Order")->isEnabled(); },
                                kAnswerMs));
    if (Text("frmEQOrderEntry", "edtSymbol").isEmpty()) {
        hands::TypeInto(Control("frmEQOrderEntry", "edtSymbol"),
                        QString::fromStdString(i.symbol + " (" + i.series + ")"));
        hands::Key(Qt::Key_Return);
    }
    SendFromTicket(4, Price(i.basePrice1e4 - 5 * i.tickSize1e4));
    ASSERT_TRUE(ReceivedCount(2)) << prompt_.messageTexts().join('|').toStdString();
    // Closed once the confirmation is in: it empties the ticket for the next order.
    ASSERT_TRUE(uitest::WaitFor([] { return Control("frmEQOrderEntry", "cmd_Order")->isEnabled(); },
                                kAnswerMs));
    CloseTicket();
    const DayOrderRecord first = Received()[0];
    const DayOrderRecord second = Received()[1];
    // Away from the watch, Ctrl+B shows every order and the grid takes the keys.
    AwayFromTheWatch();
    hands::Key(Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook"); }, kAnswerMs));
    auto* grid = Control<grid::DataGrid>("frmEQOrdBook", "grdThis");
    const auto inGrid = [grid] { return hands::Focused() == grid->view(); };
    ASSERT_TRUE(uitest::WaitFor(inGrid, kAnswerMs))
        << "the keys are at " << hands::Focused()->metaObject()->className();
    // Out to the buttons and round to the grid again with Tab.
    hands::Key(Qt::Key_Tab);
    ASSERT_FALSE(inGrid());
    for (int n = 0; n < 20 && !inGrid(); ++n) {
        hands::Key(Qt::Key_Tab);
    }
    ASSERT_TRUE(inGrid()) << "Tab does not reach the grid";
    ASSERT_GE(grid->focusedRow(), 0) << "no row is current";
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return BookRow(first).contains("PENDING") && BookRow(second).contains("PENDING"); },
        kAnswerMs));
    // The arrows to an order's row.
    const auto arrowTo = [&](const DayOrderRecord& order) {
        const QString number = QString::fromStdString(order.exchangeOrderNo);
        int target = -1;
        for (int r = 0; r < grid->rowCount(); ++r) {
            if (grid->valueAt(grid->tableRow(r), QStringLiteral("ExchRefNo."))
                    .toString()
                    .trimmed() == number) {
                target = r;
            }
        }
        ASSERT_GE(target, 0) << "order " << order.exchangeOrderNo << " not in the book";
        for (int guard = 0; guard < 1000 && grid->viewRow(grid->focusedRow()) != target; ++guard) {
            hands::Key(grid->viewRow(grid->focusedRow()) < target ? Qt::Key_Down : Qt::Key_Up);
        }
        ASSERT_EQ(grid->viewRow(grid->focusedRow()), target);
    };
    const auto typeOver = [](const QString& text) {
        hands::Key(Qt::Key_End);
        hands::Key(Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(hands::Focused(), text);
    };

    arrowTo(first);
    hands::Key(Qt::Key_M, Qt::AltModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs))
        << "Alt+M opened no modify; " << prompt_.messageTexts().join('|').toStdString();
    EXPECT_FALSE(road_.Main().Menu(QStringLiteral("mnuMarkets"))->isVisible());
    // The quantity box has the keys; Tab goes on to the price.
    ASSERT_TRUE(uitest::WaitFor(
        [] { return hands::Focused() == Control("frmEQOrderEntry", "edtQty"); }, kAnswerMs));
    EXPECT_EQ(Text("frmEQOrderEntry", "edtQty"), QStringLiteral("5"));
    typeOver(QStringLiteral("9"));
    hands::Key(Qt::Key_Tab);
    const int32_t price = first.price - i.tickSize1e4;
    typeOver(Price(price));
    // The ticket is a window of its own, whose keys are not this step's: its button is clicked.
    hands::Click(Control("frmEQOrderEntry", "cmd_Order"));
    ASSERT_TRUE(road_.sim().WaitRequests("EQORMORQ", 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString() << "; the ticket has "
        << Text("frmEQOrderEntry", "edtQty").toStdString() << " at "
        << Text("frmEQOrderEntry", "edtprice").toStdString() << ", the keys at "
        << hands::Focused()->objectName().toStdString();
    const auto atSim = [&](const DayOrderRecord& order) {
        for (const DayOrderRecord& r : Received()) {
            if (r.orderNo == order.orderNo) {
                return r;
            }
        }
        return DayOrderRecord{};
    };
    EXPECT_TRUE(uitest::WaitFor(
        [&] { return atSim(first).quantity == 9 && atSim(first).price == price; }, kAnswerMs))
        << "pelksim has " << atSim(first).quantity << " at " << atSim(first).price;
    EXPECT_EQ(atSim(second).quantity, 4) << "the other order was changed";
    EXPECT_TRUE(uitest::WaitFor([&] { return BookRow(first).contains(Price(price)); }, kAnswerMs))
        << BookRow(first).toStdString();
    ExpectMenusUsable();

    // Escape closes the ticket and the keys are the book's again: the other row, cancelled.
    hands::Key(Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmEQOrderEntry"); }, kAnswerMs));
    ASSERT_TRUE(uitest::WaitFor(inGrid, kAnswerMs))
        << "the keys are at " << hands::Focused()->metaObject()->className();
    arrowTo(second);
    prompt_.answerMessage(prompt::vbYes);
    hands::Key(Qt::Key_L, Qt::AltModifier);
    ASSERT_TRUE(road_.sim().WaitRequests("EQORCARQ", 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(uitest::WaitFor([&] { return atSim(second).status == 3; }, kAnswerMs))
        << "pelksim has the other order in status " << atSim(second).status;
    // A book opened from a watch lists pending orders only, and drops the cancelled one.
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            const QString row = BookRow(second);
            return row.contains("CANCEL") || row.isEmpty();
        },
        kAnswerMs))
        << BookRow(second).toStdString();
    EXPECT_TRUE(BookRow(first).contains("PENDING")) << BookRow(first).toStdString();
}

TEST_F(DealersDay, ACancelFromTheOrderBookReachesTheExchange) {
    const DayOrderRecord placed = PlaceRestingBuy(2, 4);
    OpenBookAt(placed);
    prompt_.answerMessage(prompt::vbYes);
    ClickBookButton("cmdcancel");
    ASSERT_TRUE(road_.sim().WaitRequests("EQORCARQ", 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            const std::vector<DayOrderRecord> now = Received();
            return std::any_of(now.begin(), now.end(), [&](const DayOrderRecord& r) {
                return r.orderNo == placed.orderNo && r.status == 3;
            });
        },
        kAnswerMs))
        << "pelksim has not cancelled the order";
    // The book lists pending orders: the cancelled row shows its new status, or is gone when
    // the book's activation refreshed it after the confirmation (as it may on a busy machine).
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            const QString row = BookRow(placed);
            return row.contains("CANCEL") || row.isEmpty();
        },
        kAnswerMs))
        << Rows("frmEQOrdBook", "grdThis").join('\n').toStdString();
}

TEST_F(DealersDay, AfterTheOrderHistoryTheBookStillTakesInput) {
    const DayOrderRecord placed = PlaceRestingBuy(1, 2);
    OpenBookAt(placed);
    // The history window opens modal; the dealer reads it and closes it with Escape.
    bool shown = false;
    prompt_.onModal([&](forms::FormBase& history) {
        auto* trail = history.widget()->findChild<grid::DataGrid*>();
        shown = history.name() == QLatin1String("frmOrderTrail") && trail != nullptr;
        // Escape again until the window has taken it, as a dealer would.
        uitest::WaitFor(
            [&] {
                hands::KeyTo(trail != nullptr ? trail->view() : history.widget(), Qt::Key_Escape);
                return !history.Visible();
            },
            kAnswerMs);
    });
    ClickBookButton("cmdordhist");
    ASSERT_TRUE(uitest::WaitFor([&] { return shown && !Showing("frmOrderTrail"); }, kAnswerMs));
    // The book answers the mouse and its buttons again: the row, then its cancel.
    OpenBookAt(placed);
    prompt_.answerMessage(prompt::vbYes);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(road_.Main().isEnabled());
    ClickBookButton("cmdcancel");
    EXPECT_TRUE(road_.sim().WaitRequests("EQORCARQ", 1, kAnswerMs));
    ExpectMenusUsable();
}

TEST_F(DealersDay, AfterLogOffAndOnADownloadedOrderIsCancelledAndShowsItsTime) {
    const DayOrderRecord placed = PlaceRestingBuy(3, 6);
    // The exchange time of the confirmation, as the book shows it live.
    OpenBookAt(placed);
    static const QRegularExpression clock(
        QStringLiteral("\\b([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]\\b"));
    const QString stamped = clock.match(BookRow(placed)).captured(0);
    ASSERT_FALSE(stamped.isEmpty()) << BookRow(placed).toStdString();
    LogOffAndOn();
    // The day's orders come again with the download: the same time, and the order cancellable.
    OpenBookAt(placed);
    EXPECT_TRUE(BookRow(placed).contains(stamped))
        << BookRow(placed).toStdString() << " (stamped " << stamped.toStdString() << ")";
    prompt_.answerMessage(prompt::vbYes);
    ClickBookButton("cmdcancel");
    ASSERT_TRUE(road_.sim().WaitRequests("EQORCARQ", 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
}

TEST_F(DealersDay, F7ShowsTheDaysTrades) {
    const pelk::gen::Instrument* bought = nullptr;
    ASSERT_NO_FATAL_FAILURE(BuyThatTrades(4, &bought));
    const pelk::gen::Instrument& i = *bought;
    hands::Key(Qt::Key_F7);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQTradePos"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();

    // Every equity the local trade book (Ctrl+E) holds, the download's and this one, has its
    // position.
    AwayFromTheWatch();
    hands::Key(Qt::Key_E, Qt::ControlModifier);
    QStringList traded;
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            traded = Column(Rows("frmEQTradeBook", "grdThis"), "Symbol", "Product", "EQUITY");
            return traded.contains(QString::fromStdString(i.symbol)) && traded.size() > 1;
        },
        kAnswerMs))
        << Rows("frmEQTradeBook", "grdThis").mid(0, 4).join('\n').toStdString();
    QStringList positions;
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            positions = Column(Rows("frmEQTradePos", "grdTradeStk"), "Symbol");
            return std::all_of(traded.begin(), traded.end(),
                               [&](const QString& s) { return positions.contains(s); });
        },
        kAnswerMs))
        << "traded: " << traded.join(' ').toStdString()
        << "\npositions: " << positions.join(' ').toStdString();
}

TEST_F(DealersDay, TheTradeBookValuesADerivativeTradeAtItsQuantityTimesItsPrice) {
    // The day's futures trades, as the local trade book (Ctrl+E) holds them; its value column
    // is one a dealer shows with Customize Book, and it feeds the totals.
    AwayFromTheWatch();
    hands::Key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQTradeBook"); }, kAnswerMs));
    auto* grid = Control<grid::DataGrid>("frmEQTradeBook", "grdThis");
    ASSERT_NE(grid, nullptr);
    const auto field = [&](int row, const char* name) {
        return grid->valueAt(row, QLatin1String(name)).toString().trimmed().remove(u',');
    };
    const auto futures = [&] {
        std::vector<int> found;
        for (int r = 0; r < grid->table().recordCount(); ++r) {
            if (field(r, "Product").startsWith(QLatin1String("FUT")) &&
                !field(r, "Product").endsWith(QLatin1String("CUR"))) {
                found.push_back(r);
            }
        }
        return found;
    };
    ASSERT_TRUE(uitest::WaitFor([&] { return !futures().empty(); }, kAnswerMs))
        << Rows("frmEQTradeBook", "grdThis").mid(0, 4).join('\n').toStdString();
    for (const int r : futures()) {
        // A futures quantity is counted in units, a whole number of lots.
        const double expected =
            field(r, "Trade Qty").toDouble() * field(r, "Trade Price").toDouble();
        EXPECT_GT(expected, 0) << field(r, "Symbol").toStdString();
        EXPECT_NEAR(field(r, "Trade Value").toDouble(), expected, 0.01)
            << field(r, "Symbol").toStdString() << " " << field(r, "Trade Qty").toStdString()
            << " at " << field(r, "Trade Price").toStdString();
    }
}

TEST_F(DealersDay, AWatchRowAddedWithShiftF4SurvivesTheLogOff) {
    // The first demo equity the watch does not hold yet.
    const pelk::gen::Instrument& added = []() -> const pelk::gen::Instrument& {
        const pelk::gen::Universe& universe = Universe();
        int n = 0;
        for (const pelk::gen::Instrument& i : universe.instruments) {
            if (i.segment == pelk::gen::Segment::NseEquity && ++n == 12) {
                return i;
            }
        }
        return universe.instruments.front();
    }();
    const QString symbol = QString::fromStdString(added.symbol);
    const int rows = Watch().grdMW().RowCount();
    prompt_.onModal([&](forms::FormBase& search) {
        QWidget* w = search.widget();
        hands::TypeInto(w->findChild<QLineEdit*>(QStringLiteral("edtsymb")), symbol);
        uitest::ProcessEventsFor(50);
        hands::Key(Qt::Key_Down);
        hands::Key(Qt::Key_Space);
        hands::Key(Qt::Key_Return);
        hands::Click(w->findChild<QPushButton*>(QStringLiteral("cmdClose")));
    });
    ClickWatchRow(1);
    hands::Key(Qt::Key_F4, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([&] { return Watch().grdMW().RowCount() == rows + 1; }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    // The caption counts the instruments the watch holds now (the grid counts its heading row).
    const QString count = QStringLiteral(" - %1 of ").arg(rows);
    EXPECT_TRUE(Watch().Caption().contains(count)) << Watch().Caption().toStdString();
    EXPECT_TRUE(Watch().widget()->windowTitle().contains(count))
        << Watch().widget()->windowTitle().toStdString();
    LogOffAndOn();
    QFile ini(QString::fromStdString((road_.Config() / "MW.INI").string()));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains(added.symbol.c_str()));
    ASSERT_TRUE(uitest::WaitFor([&] { return Watch().grdMW().RowCount() == rows + 1; }, kAnswerMs));
}

TEST_F(DealersDay, CtrlIOnAWatchRowShowsItsInstrumentDetails) {
    ClickWatchRow(2);
    const QString symbol = WatchField("Symbol");
    hands::Key(Qt::Key_I, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmSecurityInfo"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(Text("frmSecurityInfo", "edtSymbol").startsWith(symbol))
        << Text("frmSecurityInfo", "edtSymbol").toStdString();
    EXPECT_FALSE(prompt_.messageTexts().contains(
        QStringLiteral("No valid Records to show Instrument Details")));
}

// Ctrl+I on a derivative row does what the row's menu allows there: nothing opens, and
// nothing is refused.
TEST_F(DealersDay, CtrlIOnADerivativeRowOpensNoInstrumentDetails) {
    ASSERT_TRUE(uitest::WaitFor([this] { return Watch().grdMW().RowCount() > 1; }, kAnswerMs));
    int derivative = 0;
    for (int r = 1; r < Watch().grdMW().RowCount() && derivative == 0; ++r) {
        const QString in = Watch().grdMW().IndexByValue(r, QStringLiteral("InSymbol")).trimmed();
        if (in.startsWith(QLatin1String("FUT")) || in.startsWith(QLatin1String("OPT"))) {
            derivative = r;
        }
    }
    ASSERT_GT(derivative, 0) << "no derivative row in the watch";
    ASSERT_NO_FATAL_FAILURE(ClickWatchRow(derivative));
    const QString report = err::ReportText();
    const qsizetype boxes = prompt_.messageTexts().size();
    hands::Key(Qt::Key_I, Qt::ControlModifier);
    uitest::ProcessEventsFor(500);
    EXPECT_FALSE(Showing("frmSecurityInfo"));
    EXPECT_EQ(prompt_.messageTexts().mid(boxes), QStringList());
    EXPECT_EQ(err::ReportText(), report);
    // An equity row still shows its details.
    for (int r = 1; r < Watch().grdMW().RowCount(); ++r) {
        const QString in = Watch().grdMW().IndexByValue(r, QStringLiteral("InSymbol")).trimmed();
        if (!in.isEmpty() && !in.contains(u'-')) {
            ASSERT_NO_FATAL_FAILURE(ClickWatchRow(r));
            hands::Key(Qt::Key_I, Qt::ControlModifier);
            EXPECT_TRUE(uitest::WaitFor([] { return Showing("frmSecurityInfo"); }, kAnswerMs));
            break;
        }
    }
}

TEST_F(DealersDay, ALostBroadcastIsToldAndTheDealerGoesOn) {
    const auto joined = [&] {
        return road_.sim().Command("state dump connections").find("broadcast") != std::string::npos;
    };
    ASSERT_TRUE(uitest::WaitFor(joined, kAnswerMs));
    ASSERT_EQ(road_.sim().Command("inject drop broadcast"), "ok 1");
    EXPECT_TRUE(uitest::WaitFor([&] { return Told("Broadcast Channel Disconnected"); }, kAnswerMs));
    EXPECT_TRUE(uitest::WaitFor([&] { return Told("Reconnected Successfully"); }, kAnswerMs));
    EXPECT_TRUE(uitest::WaitFor(joined, kAnswerMs)) << "the broadcast was not joined again";
    // Still logged on: the next order goes out and rests in the book.
    const DayOrderRecord placed = PlaceRestingBuy(2, 1);
    OpenBookAt(placed);
    EXPECT_TRUE(road_.Main().Action(QStringLiteral("mniLogoff"))->isEnabled());
}

TEST_F(DealersDay, AfterAServerRestartTheDealerIsToldAndLogsOnAfresh) {
    const DayOrderRecord placed = PlaceRestingBuy(2, 3);
    // The servers go down and come back knowing no session: the dealer is told and logged off.
    prompt_.answerMessage(prompt::vbOK);
    ASSERT_EQ(road_.sim().Command("inject restart"), "ok");
    // Told by the status line of the lost session or, when the link saw the servers go first, by
    // the log-off's own message: either way the dealer knows the session is over.
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            return Told("The server no longer holds this session") ||
                   Told("You have been logged off");
        },
        kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return road_.Main().Action(QStringLiteral("mniLogOn"))->isEnabled(); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    // A new log-on from the menu downloads the truth: the resting order is there and can go.
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
    LogOn();
    OpenBookAt(placed);
    prompt_.answerMessage(prompt::vbYes);
    ClickBookButton("cmdcancel");
    EXPECT_TRUE(road_.sim().WaitRequests("EQORCARQ", 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
}

// The server stopped and started again the same day: the market's day goes on from where it
// was, so the watch's volume of the instrument the dealer bought goes on from the day's, his
// trade in it, instead of starting again.
TEST_F(DealersDay, AfterAServerRestartTheSameDayTheWatchsVolumeGoesOn) {
    const pelk::gen::Instrument* bought = nullptr;
    ASSERT_NO_FATAL_FAILURE(BuyThatTrades(1, &bought));
    const std::string token = std::to_string(bought->token);
    const auto dayVolume = [&] {
        const auto now = pelk::sim::BroadcastFeedOf(road_.sim())
                             ->States([&](const pelk::sim::InstrumentState& s) {
                                 return s.symbol == token && s.exchange == 0;
                             });
        return now.empty() ? -1 : now.front().totalQuantity;
    };
    const auto shown = [&] { return WatchField("Volume").remove(QLatin1Char(',')).toLongLong(); };
    const int32_t before = dayVolume();
    ASSERT_GE(before, 9);
    ClickWatchRow(1);
    ASSERT_TRUE(uitest::WaitFor([&] { return shown() == before; }, kAnswerMs))
        << WatchField("Volume").toStdString() << " shown, the day's " << before;

    prompt_.answerMessage(prompt::vbOK);
    road_.RestartServer();
    orders_ = pelk::sim::EquityOrdersOf(road_.sim());
    EXPECT_EQ(dayVolume(), before) << "the restarted server's market began the day again";
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return road_.Main().Action(QStringLiteral("mniLogOn"))->isEnabled(); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
    LogOn();
    // More trades of it in the market: the watch shows the day's volume with them. A trade
    // sent before the watch has subscribed again passes it by, so one goes out each second
    // until the watch moves.
    ClickWatchRow(1);
    QElapsedTimer sinceTrade;
    const auto trade = [&] {
        sinceTrade.start();
        return pelk::sim::BroadcastFeedOf(road_.sim())
            ->SendTrade(token, 0, static_cast<int32_t>(bought->basePrice1e4));
    };
    ASSERT_TRUE(trade());
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            if (shown() > before) {
                return shown() == dayVolume();
            }
            if (sinceTrade.elapsed() > 1000) {
                trade();
            }
            return false;
        },
        kAnswerMs))
        << WatchField("Volume").toStdString() << " shown, the day's " << before << " then "
        << dayVolume();
    ExpectMenusUsable();
}

// In the trade position's investor box, Enter right after typing keeps what was typed: no
// entry of the list is current until the dealer moves to one.
TEST_F(DealersDay, TheTradePositionsInvestorBoxKeepsWhatWasTyped) {
    hands::Key(Qt::Key_F7);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQTradePos"); }, kAnswerMs));
    hands::Click(Control<QPushButton>("frmEQTradePos", "cmdInvestorWise"));
    auto* box = Control<QLineEdit>("frmEQTradePos", "edtInvestorID");
    ASSERT_TRUE(uitest::WaitFor([&] { return box->isEnabled(); }, kAnswerMs));
    hands::TypeInto(box, QStringLiteral("inv00"));
    hands::KeyTo(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), QStringLiteral("INV00"));
}

TEST_F(DealersDay, QuitLogsOffAtTheServerAndEnds) {
    prompt_.answerMessage(prompt::vbYes);
    hands::Key(Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([&] { return road_.ended() == 1; }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(road_.sim().WaitRequests("LOGOFFQ", 1, kAnswerMs));
}

}  // namespace

// Ctrl+B on a watch row opens the book filtered to that row's orders: Print is offered only when
// the rows in view hold a quantity, also the first time the book opens with another row's orders.
TEST_F(DealersDay, TheWatchRowsBookOffersPrintOnlyForRowsInView) {
    const pelk::gen::Instrument& stock = Instrument(WatchRowSymbol(1));
    OpenTicketFromWatch(1, true);
    SendFromTicket(5, Price(stock.basePrice1e4 - 4 * stock.tickSize1e4));
    ASSERT_TRUE(ReceivedCount(1)) << prompt_.messageTexts().join('|').toStdString();
    CloseTicket();
    auto* print = Control<QPushButton>("frmEQOrdBook", "cmdPrint");
    ClickWatchRow(3);
    ASSERT_NE(WatchField("Symbol"), QString::fromStdString(stock.symbol));
    hands::Key(Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook"); }, kAnswerMs));
    EXPECT_EQ(Control<grid::DataGrid>("frmEQOrdBook", "grdThis")->rowCount(), 0);
    EXPECT_TRUE(uitest::WaitFor([&] { return !print->isEnabled(); }, kAnswerMs))
        << "Print offered for a book with no row in view";
    hands::KeyTo(Control("frmEQOrdBook", "grdThis"), Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmEQOrdBook"); }, kAnswerMs));
    ClickWatchRow(1);
    hands::Key(Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook"); }, kAnswerMs));
    EXPECT_TRUE(uitest::WaitFor([&] { return print->isEnabled(); }, kAnswerMs))
        << "Print not offered for the row's own order";
    // The whole book, left open, follows the next row's Ctrl+B.
    AwayFromTheWatch();
    hands::Key(Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor(
        [] { return Control<grid::DataGrid>("frmEQOrdBook", "grdThis")->rowCount() > 0; },
        kAnswerMs));
    EXPECT_TRUE(uitest::WaitFor([&] { return print->isEnabled(); }, kAnswerMs));
    ClickWatchRow(3);
    hands::Key(Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor(
        [] { return Control<grid::DataGrid>("frmEQOrdBook", "grdThis")->rowCount() == 0; },
        kAnswerMs));
    EXPECT_TRUE(uitest::WaitFor([&] { return !print->isEnabled(); }, kAnswerMs))
        << "Print offered for the open book's empty view";
}

namespace {

using namespace dealersday;

// The trade position as one dealer leaves it (investor-wise, one investor, filtered) is not the
// next user's: after another dealer's log-on it opens as at its first opening.
TEST_F(DealersDay, TheNextUsersTradePositionOpensAsAtItsFirstOpening) {
    const auto state = [] {
        return QStringList{Text("frmEQTradePos", "edtInvestorID"),
                           Control<QPushButton>("frmEQTradePos", "cmdInvestorWise")->text(),
                           Control<QPushButton>("frmEQTradePos", "cmdShowFilter")->text()};
    };
    hands::Key(Qt::Key_F7);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQTradePos"); }, kAnswerMs));
    const QStringList first = state();
    hands::Click(Control<QPushButton>("frmEQTradePos", "cmdInvestorWise"));
    hands::TypeInto(Control("frmEQTradePos", "edtInvestorID"), QStringLiteral("INV0001"));
    hands::Click(Control<QPushButton>("frmEQTradePos", "cmdrefresh"));
    ASSERT_NE(state(), first) << first.join('|').toStdString();
    hands::Key(Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmEQTradePos"); }, kAnswerMs));
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    hands::Key(Qt::Key_F7);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQTradePos"); }, kAnswerMs));
    EXPECT_EQ(state(), first) << state().join('|').toStdString();
    for (const char* grid : {"grdTradeStk", "grdTradeInvestor"}) {
        EXPECT_FALSE(Control<grid::DataGrid>("frmEQTradePos", grid)->filterActive()) << grid;
    }
    ExpectMenusUsable();
}

}  // namespace
