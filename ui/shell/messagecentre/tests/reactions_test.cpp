/*
 * Feeds log lines to the message window and checks what they set off in other windows: bulk
 * conversions, order buttons, the link lamp, the investor lock and the alert pop-up. A line enters
 * through RespLogMessages with the number of its tab, and its wording decides the reaction. Target
 * windows are fakes registered under the names the reactions look for, and some record the calls
 * made on them. Pending counts and flags live in shared centre, session and startup state, so each
 * test sets them before it sends its line. The pop-up tests start from a fixture in which the
 * conditions for a pop-up are met and then change them.
 */
#include <QComboBox>
#include <QImage>
#include <QPixmap>

#include "CentreFixture.h"
#include "core/forms/FormRegistry.h"
#include "core/session/SessionState.h"
#include "core/vb/modStrings.h"
#include "shell/messagecentre/Reactions.h"
#include "shell/messagecentre/frmAlertMsg.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/StartupValues.h"
#include "widgets/frmClock.h"

namespace {

using centretest::CentreTest;
using centretest::Recorder;
using ReactionTest = CentreTest;

// Returned by reference, so a test's assignment is what the reactions read next.
messagecentre::CentreState& S() {
    return messagecentre::State();
}

// A position grid with its tick field; every row ticked.
grid::DataGrid* TickedGrid(fakes::Window& w, const char* name, int rows) {
    grid::DataGrid* g = w.grid(name, {"Key", "Check"});
    for (int i = 0; i < rows; ++i) {
        g->table().append();
        g->table().setFieldByName("Key", QString::number(i));
        g->table().setFieldByName("Check", QStringLiteral("\u00fe"));
        g->table().post();
    }
    return g;
}

QStringList Ticks(grid::DataGrid* g) {
    QStringList ticks;
    for (int i = 0; i < g->table().recordCount(); ++i) {
        ticks << g->table().value(i, g->table().fieldIndex("Check")).toString();
    }
    return ticks;
}

// The window owns the button, and the object name is what identifies it there. Tests mostly start
// a button in the state opposite to the one they expect, so that a pass shows a change.
QPushButton* Button(fakes::Window& w, const char* name, bool enabled) {
    auto* b = new QPushButton(&w);
    b->setObjectName(name);
    b->setEnabled(enabled);
    return b;
}

// Each acknowledgement takes one from the pending count. Only the one that reaches 0 unticks the
// rows and ends the bulk pass; the button waits for the exchange's own line.
TEST_F(ReactionTest, ThreeDeliveryConversionsCountDownAndUntickOnTheLast) {
    auto& positions = make<Recorder>("frmEqOrderPosition");
    grid::DataGrid* grid = TickedGrid(positions, "grdEqPos", 2);
    QPushButton* bulk = Button(positions, "cmdBulkConvert", false);
    frmMessageWindow& w = window();
    w.RespLogMessages("    Pelk : Convert to Delivery Requested", 4);
    EXPECT_TRUE(logged().filter("CountforBulkCTOD").isEmpty());  // nothing pending
    // Three pending conversions log 2, 1 and 0, and the last adds the line that ends in "False ".
    S().EqConvertPending = 3;
    S().EqBulkConvertActive = true;
    for (int i = 0; i < 3; ++i) {
        w.RespLogMessages("    Pelk : Convert to Delivery Requested", 4);
        if (i < 2) {
            // Unticking any sooner would lose the marks of rows still waiting for their answer.
            EXPECT_EQ(Ticks(grid), QStringList({"\u00fe", "\u00fe"}));
        }
    }
    EXPECT_EQ(logged().filter("CountforBulkCTOD"),
              QStringList({"CountforBulkCTOD Message Window 2", "CountforBulkCTOD Message Window 1",
                           "CountforBulkCTOD Message Window 0",
                           "CountforBulkCTOD Message Window False "}));
    EXPECT_EQ(Ticks(grid), QStringList({"q", "q"}));
    EXPECT_FALSE(S().EqBulkConvertActive);
    // The requests are acknowledged but not yet carried out, so a second bulk conversion cannot be
    // started.
    EXPECT_FALSE(bulk->isEnabled());
    w.RespLogMessages("    Exch :  Convert to Delivery done", 0);
    EXPECT_TRUE(bulk->isEnabled());
}

TEST_F(ReactionTest, CarryForwardAcknowledgementsUntickTheDerivativeGridAtZero) {
    auto& equityFno = make<Recorder>("frmFNOTradePosition");
    // Two windows share one form name here, and the caption tells the equity one from the currency
    // one.
    equityFno.setCaption("Investor Equity Derivative Trade Position");
    grid::DataGrid* grid = TickedGrid(equityFno, "grdFnoPos", 2);
    QPushButton* equityBulk = Button(equityFno, "cmdBulkConvert", false);
    auto& currencyFno = make<Recorder>("frmFNOTradePosition");
    currencyFno.setCaption("Investor Currency Derivative Trade Position");
    QPushButton* currencyBulk = Button(currencyFno, "cmdBulkConvert", false);
    S().FnoConvertPending = 2;
    S().FnoBulkConvertActive = true;
    frmMessageWindow& w = window();
    w.RespLogMessages("    Pelk : Convert to CarryForward Requested", 4);
    EXPECT_EQ(S().FnoConvertPending, 1);
    EXPECT_TRUE(equityFno.calls.isEmpty());  // nothing is sent again
    w.RespLogMessages("    Exch :  Convert to CarryForwarded 1", 0);
    // An exchange answer frees the button only once the count is 0; at this point it is 1.
    EXPECT_FALSE(equityBulk->isEnabled());  // still one pending
    w.RespLogMessages("    Pelk : Convert to CarryForward Requested", 4);
    EXPECT_EQ(Ticks(grid), QStringList({"q", "q"}));
    EXPECT_FALSE(S().FnoBulkConvertActive);
    w.RespLogMessages("    Exch :  Convert to CarryForwarded 2", 0);
    EXPECT_TRUE(equityBulk->isEnabled());
    // The currency window has no grid in this test, yet its button is given back with the other.
    EXPECT_TRUE(currencyBulk->isEnabled());
}

// An answer to an order gives both tickets their order button back, whether it is a request taken,
// an error, a confirmation, a trigger or a refusal. The bulk pass moves on only for answers that
// belong to it.
TEST_F(ReactionTest, OrderAcknowledgementsMoveTheBulkPassAndFreeTheOrderButtons) {
    auto& bulk = make<Recorder>("frmBulkOrder");
    auto& ticket = make<fakes::Window>("frmEQOrderEntry");
    QPushButton* order = Button(ticket, "cmd_Order", false);
    auto& quick = make<fakes::Window>("frmQOrderEntry");
    QPushButton* quickOrder = Button(quick, "cmd_Order", false);
    quick.Hide();  // a hidden ticket still gets its button back
    frmMessageWindow& w = window();
    startup::State().IsTradingSegmentEnabled = true;
    w.RespLogMessages("   Pelk : Bulk Order Requested for ACC", 4);
    // This line comes before the bulk sending flags are set and leads to ProcessDownload; with
    // BulkSending on and rows counted, the batch line below leads to SendBulkOrder.
    EXPECT_EQ(bulk.calls, QStringList({"ProcessDownload"}));
    EXPECT_TRUE(order->isEnabled());
    EXPECT_TRUE(quickOrder->isEnabled());
    session::Flags().BulkSending = true;
    session::Flags().BulkOrderRows = 3;
    w.RespLogMessages("   Pelk : Batch Order Requested", 4);
    EXPECT_EQ(bulk.calls.last(), "SendBulkOrder");
    // An error text recovers through its own reaction.
    order->setEnabled(false);
    // Cleared so that the check below proves exactly one call, not merely that there was one.
    bulk.calls.clear();
    w.RespLogMessages("    Exch : Order Add Response Error: 16388", 4);
    EXPECT_TRUE(order->isEnabled());
    EXPECT_EQ(bulk.calls, QStringList({"SendBulkOrder"}));
    // A spread order's answers carry the exchange's number from the first one on: its
    // confirmation gives the buttons back.
    for (const char* line :
         {"    Exch :  Time [10:15:02] CURRENCY LMT Order Confirmed - NSE "
          "ExchOrderNo-1300000000012 "
          "& PELKOrderNo- 205 CARRYFORWARD FUTCUR-USDINR-SPD BUY 3 @ 0.2500  (DAY) for Client "
          "INV0011",
          "    Exch :  Time [10:15:02] FNO STPLMT Order Triggered - NSE ExchOrderNo-1 & "
          "PELKOrderNo- 7"}) {
        // Disabled again for each line, or the second would pass on the work of the first.
        order->setEnabled(false);
        quickOrder->setEnabled(false);
        w.RespLogMessages(QString::fromLatin1(line), 4);
        EXPECT_TRUE(order->isEnabled()) << line;
        EXPECT_TRUE(quickOrder->isEnabled()) << line;
    }
    // A refusal answers the order too: the ticket is ready for the corrected one.
    order->setEnabled(false);
    quickOrder->setEnabled(false);
    bulk.calls.clear();
    w.RespLogMessages("    Pelk :  Order Rejected [ Rejected Reason: Invalid investor code ]", 4);
    EXPECT_TRUE(order->isEnabled());
    EXPECT_TRUE(quickOrder->isEnabled());
    // BulkSending is still on, but the refusal names no bulk order and so must not send the next
    // row.
    EXPECT_TRUE(bulk.calls.isEmpty());
    // The server's own refusal of a bulk row answers it; the exchange's later one does not.
    // The exchange's line came for both tabs; the server's, logged, shows on the exchange tab
    // as well, and still moves the pass once.
    bulk.calls.clear();
    // Both boxes start empty because the checks below count lines in them.
    w.Log_txt(0)->clear();
    w.Log_txt(4)->clear();
    const char* exchange =
        "    Exch :  Time [10:01:02] EQUITY LIMIT Bulk Order Rejected [ Rejected "
        "Reason: x ]  ExchOrderNo- 1 & PELKOrderNo- 2";
    // The same line goes to the log tab and to the exchange tab, as two separate calls, and
    // neither may move the pass.
    w.RespLogMessages(exchange, 4);
    w.RespLogMessages(exchange, 0);
    EXPECT_TRUE(bulk.calls.isEmpty());
    for (const char* refusal : {"    Pelk :  Bulk Order Rejected [ Rejected Reason: x ]",
                                "    Pelk :  Batch Order Rejected [ Rejected Reason: x ]"}) {
        w.RespLogMessages(QString::fromLatin1(refusal), 4);
    }
    // Two server refusals, two calls: showing such a line on a second tab must not run its
    // reaction again.
    EXPECT_EQ(bulk.calls, QStringList({"SendBulkOrder", "SendBulkOrder"}));
    for (int tab : {0, 4}) {
        const QString box = w.Log_txt(tab)->toPlainText();
        // "Order Rejected" is also part of the bulk and batch wordings, so the exchange's line and
        // the two refusals make 3 on each tab. The check for the batch wording shows that none was
        // doubled.
        EXPECT_EQ(box.count("Order Rejected"), 3) << tab << box.toStdString();
        EXPECT_EQ(box.count("Batch Order Rejected"), 1) << tab;
    }
    // An ordinary order's refusal by the server stays on the log tab.
    w.RespLogMessages("    Pelk :  Order Rejected [ Rejected Reason: x ]", 4);
    EXPECT_EQ(w.Log_txt(0)->toPlainText().count("Order Rejected"), 3);
    session::Flags().BulkSending = false;
    w.RespLogMessages("    Pelk :  Bulk Order Rejected [ Rejected Reason: x ]", 4);
    // With the pass over, the same refusal no longer sends a row, and the count stays at 2.
    EXPECT_EQ(bulk.calls.size(), 2);
}

// One text sets three buttons: those of the equity and equity derivative windows come on and the
// currency derivative one goes off. Each starts the other way round.
TEST_F(ReactionTest, BulkDeleteTextsSetTheSquareOffButtons) {
    auto& equity = make<Recorder>("frmEqOrderPosition");
    QPushButton* eq = Button(equity, "cmdSquareoff", false);
    auto& equityFno = make<Recorder>("frmFNOTradePosition");
    equityFno.setCaption("Investor Equity Derivative Trade Position");
    QPushButton* fno = Button(equityFno, "cmdSquareoff", false);
    auto& currencyFno = make<Recorder>("frmFNOTradePosition");
    currencyFno.setCaption("Investor Currency Derivative Trade Position");
    QPushButton* cur = Button(currencyFno, "cmdSquareoff", true);
    window().RespLogMessages("    Pelk : Bulk Delete Response 4 orders", 0);
    EXPECT_TRUE(eq->isEnabled());
    EXPECT_TRUE(fno->isEnabled());
    EXPECT_FALSE(cur->isEnabled());
}

// The window is registered but not yet shown, so the first acknowledgement must leave the dealer's
// entry in it alone.
TEST_F(ReactionTest, AFundAcknowledgementClearsOnlyAVisibleFundWindow) {
    auto& funds = make<Recorder>("frmFundOrders");
    QLineEdit* scheme = funds.edit("txtschename", "Growth Fund");
    frmMessageWindow& w = window();
    w.RespLogMessages("   Pelk : MF Order Requested", 4);
    EXPECT_TRUE(funds.calls.isEmpty());
    funds.Show();
    w.RespLogMessages("   Pelk : MF Order Requested", 4);
    // Once visible the window is cleared in two ways: its own ClearData is called and the scheme
    // name is emptied.
    EXPECT_EQ(funds.calls, QStringList({"ClearData"}));
    EXPECT_TRUE(scheme->text().isEmpty());
}

// The lock is applied while a log line is handled, whatever the line says. It needs an investor
// session: it writes the session's own investor into the box, disables the box and hides the list
// beside it.
TEST_F(ReactionTest, AnInvestorSessionLocksTheTicketsToItsInvestor) {
    // The quick entry spells its investor box its own way: both tickets are locked.
    std::vector<fakes::Ticket*> tickets = {&make<fakes::Ticket>("frmEQOrderEntry"),
                                           &make<fakes::Ticket>("frmQOrderEntry")};
    for (fakes::Ticket* ticket : tickets) {
        ticket->InvestorBox()->setText("OTHER");
    }
    frmMessageWindow& w = window();
    startup::State().IsTradingSegmentEnabled = true;
    w.RespLogMessages("   Pelk : anything", 4);
    for (fakes::Ticket* ticket : tickets) {
        EXPECT_EQ(ticket->InvestorBox()->text(), "OTHER");  // not an investor session
    }
    // The same line is sent again after this, so the session flag and the investor are all that
    // differs.
    session::Session().InvestorLogin = true;
    session::Session().OwnInvestorId = "INV42";
    w.RespLogMessages("   Pelk : anything", 4);
    for (fakes::Ticket* ticket : tickets) {
        SCOPED_TRACE(ticket->name().toStdString());
        EXPECT_EQ(ticket->InvestorBox()->text(), "INV42");
        EXPECT_FALSE(ticket->InvestorBox()->isEnabled());
        EXPECT_TRUE(ticket->Box(mdlMain::TicketBox::InvestorList)->isHidden());
    }
}

// A window of live prices that counts its stale marks.
class PriceWindow : public fakes::Window, public forms::LivePrices {
public:
    using fakes::Window::Window;
    // The main test expects one mark for one loss of the link, so the calls are counted rather
    // than noted as a flag.
    void MarkPricesStale() override { ++marks; }
    int marks = 0;
};

// The share of the button's drawn pixels in the colour.
double Painted(QWidget& button, const QColor& colour) {
    // Grabs the button as it is drawn, so a style sheet that overrides the palette shows up. The
    // result lies between 0 and 1; only exact matches of the colour count, and an empty grab gives
    // 0 instead of a division by zero.
    const QImage image = button.grab().toImage();
    int hits = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            hits += image.pixelColor(x, y) == colour ? 1 : 0;
        }
    }
    return image.isNull() ? 0.0 : static_cast<double>(hits) / (image.width() * image.height());
}

TEST_F(ReactionTest, LinkTextsDriveTheMainWindowAndTheRestartBox) {
    centretest::MainWindow& main = make<centretest::MainWindow>();
    // As the main window makes it: green by its style sheet.
    main.reconnect->setStyleSheet(
        QStringLiteral("background-color: rgb(0,255,0); border: 1px solid #808080;"));
    auto& prices = make<PriceWindow>("frmPrices");
    frmMessageWindow& w = window();
    // Speaks of a disconnection but not in a wording that counts, so the counter stays at 0.
    w.RespLogMessages("    Pelk : Channel Disconnected (no dots)", 4);
    EXPECT_EQ(S().DisconnectCount, 0);
    w.RespLogMessages(" Interactive Channel Disconnected - Please Reconnect", 4);
    EXPECT_EQ(main.reconnect->palette().color(QPalette::Button), QColor(255, 0, 0));
    // Windows of live prices say theirs no longer move.
    EXPECT_EQ(prices.marks, 1);
    // The light shows what the link is, not only what its palette says.
    EXPECT_GT(Painted(*main.reconnect, QColor(255, 0, 0)), 0.5);
    // The button began with a green style sheet. A red palette alone would leave that green on
    // show, hence the demand for none at all.
    EXPECT_EQ(Painted(*main.reconnect, QColor(0, 255, 0)), 0.0);
    EXPECT_EQ(main.reconnect->toolTip(), "Connection Disconnected");
    EXPECT_EQ(main.status->text(), "CLOSED");
    EXPECT_TRUE(prompt_->messageTexts().isEmpty());  // after log-on: no restart box
    // During log-on a drop asks for a restart once, however many channels report it, and each
    // report stops the sink there.
    session::Flags().LogonPending = true;
    // The loss reported above belongs to the time after log-on and must not count towards the
    // restart question.
    S().DisconnectCount = 0;
    // Stopped first, so that the check below can tell whether any of the reports started it.
    w.Timer1().stop();
    // Two broadcast reports and the interactive one after them make three, and still only one
    // question may appear.
    for (int i = 0; i < 2; ++i) {
        w.RespLogMessages(" Broadcast Channel Disconnected- Please Reconnect", 4);
    }
    w.RespLogMessages(" Interactive Channel Disconnected - Please Reconnect", 4);
    EXPECT_EQ(prompt_->messageTexts(), QStringList({"Please restart the application!!!"}));
    EXPECT_FALSE(w.Timer1().isActive());
    EXPECT_EQ(S().DisconnectCount, 0);
    // The link component asks for a manual reconnection.
    session::Flags().LogonPending = false;
    w.RespLogMessages("    Pelk : Please Reconnect using Menu File -->Reconnect", 4);
    // This text frees the menu entry for a manual reconnection.
    EXPECT_TRUE(main.mniReconnect->isEnabled());
    w.RespLogMessages("    Pelk : Reconnected Successfully", 4);
    EXPECT_GT(Painted(*main.reconnect, QColor(0, 255, 0)), 0.5);
    EXPECT_EQ(main.status->text(), "OPEN");
}

// A log-on answered over the link shows it up only where the lamp still shows a loss: the
// first log-on leaves the lamp as the main window made it.
TEST_F(ReactionTest, ALogOnShowsTheLinkUpOnlyAfterALossSeenBeforeIt) {
    centretest::MainWindow& main = make<centretest::MainWindow>();
    frmMessageWindow& w = window();
    // No loss has been seen, so the call must leave even the empty status text as it is.
    messagecentre::reactions::LinkUpAtLogon();
    EXPECT_EQ(main.status->text(), "");
    w.RespLogMessages(" Interactive Channel Disconnected - Please Reconnect", 4);
    // Stops here if the loss was not shown, since the recovery below would then prove nothing.
    ASSERT_EQ(main.status->text(), "CLOSED");
    messagecentre::reactions::LinkUpAtLogon();
    EXPECT_EQ(main.status->text(), "OPEN");
    EXPECT_EQ(main.reconnect->toolTip(), "Connected");
    EXPECT_GT(Painted(*main.reconnect, QColor(0, 255, 0)), 0.5);
}

// The lines would act on a bulk window, the tickets and the main window, none of which is
// registered. The reactions have to look without creating, as a fetch through Get would load the
// form.
TEST_F(ReactionTest, AWindowThatIsNotLoadedIsNeitherTouchedNorCreated) {
    frmMessageWindow& w = window();
    startup::State().IsTradingSegmentEnabled = true;
    session::Flags().BulkSending = true;
    w.RespLogMessages("   Pelk : Bulk Order Requested", 4);
    w.RespLogMessages("    Pelk : Reconnected Successfully", 4);
    w.RespLogMessages("    Pelk : Channel Disconnected..", 4);
    for (const char* name : {"frmMainRix", "frmBulkOrder", "frmEQOrderEntry", "frmQOrderEntry",
                             "frmEqOrderPosition", "frmFNOTradePosition", "frmFundOrders"}) {
        EXPECT_EQ(forms::FormRegistry::FindByName(name), nullptr) << name;
    }
}

// Opens each gate a pop-up has to pass: a watch opened, the option on, no order message, the
// log-on completed. A test picks the news priority setting and then closes one gate at a time.
class AlertPopupTest : public CentreTest {
protected:
    void SetUp() override {
        CentreTest::SetUp();
        // The defaults dialog is the tickets': it hands over its news priority.
        auto& entrySet = make<fakes::Window>("frmEntrySet");
        setting_ = entrySet.combo("CmbNewsPriority", {"High", "Low", "Medium", "All", "None"});
        entry_.setting = setting_;
        // Installed only after the combo box has been handed over, since the override reads it
        // without a null check. Held by pointer so that TearDown can end it at a chosen moment.
        installed_ = std::make_unique<modules::ScopedAreaCalls<modules::EntryCalls>>(entry_);
        S().WatchOpened = true;
        mdlMain::OrderEntryDefaults().AlertPopups = 1;
        session::Flags().IsOrderMessage = false;
        startup::State().LogonCompleted = true;
    }
    // Sends an item on tab 3 as a news item with its priority; the fixed time shows as 09:30:15 in
    // the filed entry.
    void alert(const QString& text, int priority) {
        S().NewsPriority = priority;
        S().NewsTime = 93015;
        window().RespLogMessages(text, 3);
    }
    void TearDown() override {
        // Withdrawn before the base fixture is taken down, so no call can reach the combo box
        // through it afterwards.
        installed_.reset();
        CentreTest::TearDown();
    }
    // Creates the window if there is none. Tests that expect no pop-up therefore ask Exists first,
    // and the short circuit keeps the question from loading it.
    frmAlertMsg& popup() { return forms::FormRegistry::Get<frmAlertMsg>(); }
    forms::VbComboBox* setting_ = nullptr;

private:
    struct Entry final : modules::NotLoaded<modules::EntryCalls> {
        QString NewsPriorityWhileLoaded() override { return setting->currentText(); }
        forms::VbComboBox* setting = nullptr;
    } entry_;
    std::unique_ptr<modules::ScopedAreaCalls<modules::EntryCalls>> installed_;
};

// "Medium" lets only priority 2 pop up. A high item is still filed in its own pane, just not
// shown.
TEST_F(AlertPopupTest, TheSettingChoosesWhatPopsUp) {
    setting_->setText("Medium");
    alert("Alert Details : high one", 1);
    EXPECT_FALSE(popup().Visible());  // filed, not shown
    EXPECT_TRUE(popup().pane(0)->toPlainText().startsWith("high one - 09:30:15"));
    alert("Alert Details : medium one", 2);
    alert("Alert Details : medium two", 2);
    EXPECT_TRUE(popup().Visible());
    EXPECT_EQ(popup().SSTabAlert()->currentIndex(), 1);
    // The number in the log line goes up with each item shown; the high item before them left no
    // line.
    EXPECT_EQ(logged().filter("Alert Popup Visiblity"),
              QStringList({"Alert Popup Visiblity 1", "Alert Popup Visiblity 2"}));
    EXPECT_TRUE(popup().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(popup().lblCaption()->text().startsWith("Pelk Alerts at "));
    // Option off: every qualifying item hides it.
    mdlMain::OrderEntryDefaults().AlertPopups = 0;
    // Sent while the pop-up is still visible from the items before, so the check is that it is
    // taken down, not just that it stays away.
    alert("Alert Details : medium three", 2);
    EXPECT_FALSE(popup().Visible());
    EXPECT_FALSE(S().AlertPopupVisible);
    EXPECT_EQ(logged().filter("Alert Popup Visiblity").last(), "Alert Popup Visiblity 4");
}

TEST_F(AlertPopupTest, NothingPopsUpForOrderMessagesBeforeTheFirstWatchOrLoggedOff) {
    setting_->setText("All");
    session::Flags().IsOrderMessage = true;
    alert("Alert Details : logged only", 1);
    // Order messages are kept from the pop-up even under "All"; the flag is dropped again before
    // the next condition is tried.
    EXPECT_FALSE(forms::FormRegistry::Exists<frmAlertMsg>() && popup().Visible());
    session::Flags().IsOrderMessage = false;
    S().WatchOpened = false;
    alert("Alert Details : too early", 1);
    EXPECT_FALSE(forms::FormRegistry::Exists<frmAlertMsg>() && popup().Visible());
    // Logged off: nothing over the log-on window.
    S().WatchOpened = true;
    startup::State().LogonCompleted = false;
    alert("Alert Details : logged off", 1);
    EXPECT_FALSE(forms::FormRegistry::Exists<frmAlertMsg>() && popup().Visible());
    startup::State().LogonCompleted = true;
    // With each condition restored the next item does pop up, which shows that the refusals above
    // came from the conditions and not from the set-up.
    alert("Alert Details : logged on", 1);
    EXPECT_TRUE(popup().Visible());
}

// A pending alert record with priority 0 is raised to 1 and so goes to pane 0, and the mark is
// taken back so that it applies to one item only.
TEST_F(AlertPopupTest, AnAlertRecordWithoutAPriorityIsFiledAsHigh) {
    setting_->setText("All");
    S().AlertRecordPending = true;
    alert("  Alert Details :  ACC above 100", 0);
    EXPECT_EQ(S().NewsPriority, 1);
    EXPECT_FALSE(S().AlertRecordPending);
    EXPECT_TRUE(popup().Visible());
    // Only the start is compared, because a record is stamped with the current session time rather
    // than the 09:30:15 set by alert().
    EXPECT_TRUE(popup().pane(0)->toPlainText().startsWith("ACC above 100 - "));
    // Unlike a news item, a record shown this way leaves no visibility line in the log.
    EXPECT_TRUE(logged().filter("Alert Popup Visiblity").isEmpty());
}

// A price alert is filed at the time it came, even when the item before it left a time of
// the same priority behind.
TEST_F(AlertPopupTest, AnAlertRecordIsFiledAtItsOwnTime) {
    setting_->setText("All");
    // Formats the session clock the way the pane shows it.
    const auto stamp = [] {
        return modStrings::DispTime(widgets::SessionTime().toString("HHmmss"));
    };
    for (const char* text : {"ACC above 100", "ACC above 110"}) {
        S().AlertRecordPending = true;
        // The clock may pass a second while the alert is filed, so the time is taken before and
        // after and either is accepted: 10:15:02 or 10:15:03, say.
        const QString before = stamp();
        alert(QStringLiteral("Alert Details : ") + text, 1);  // leaves 09:30:15 behind
        const QString after = stamp();
        // Picks the one line with this text, as the second round finds both alerts in the pane.
        // value(0) gives an empty string if none matches, which fails the check instead of reading
        // past the list.
        const QString line = popup().pane(0)->toPlainText().split('\n').filter(text).value(0);
        EXPECT_TRUE(line == text + QStringLiteral(" - ") + before ||
                    line == text + QStringLiteral(" - ") + after)
            << line.toStdString() << " at " << before.toStdString();
    }
}

// "None": neither a news item nor an alert record pops up.
TEST_F(AlertPopupTest, NoneShowsNoNewsItemAndNoAlertRecord) {
    setting_->setText("None");
    alert("Trading continues normally.", 1);
    S().AlertRecordPending = true;
    alert("  Alert Details :  RAYEXQUA above 1200", 0);
    EXPECT_FALSE(forms::FormRegistry::Exists<frmAlertMsg>() && popup().Visible());
    // Under "None" the record is not even raised to high: the 0 it came with is left as it was.
    EXPECT_EQ(S().NewsPriority, 0);
    EXPECT_TRUE(logged().filter("Alert Popup Visiblity").isEmpty());
}

// The session and the ticket meet every condition of the investor lock, so the untouched box can
// only mean that the setting ended the handling before the lock was reached.
TEST_F(AlertPopupTest, NoneEndsTheSinkBeforeTheInvestorLock) {
    setting_->setText("None");
    auto& ticket = make<fakes::Ticket>("frmEQOrderEntry");
    QLineEdit* investor = ticket.InvestorBox();
    investor->setText("OTHER");
    startup::State().IsTradingSegmentEnabled = true;
    session::Session().InvestorLogin = true;
    session::Session().OwnInvestorId = "INV42";
    // An ordinary line on the log tab, so the setting cuts the handling short for more than news
    // items.
    window().RespLogMessages("   Pelk : a log line", 4);
    EXPECT_EQ(investor->text(), "OTHER");
    // The pop-up is not merely hidden: the form was not created at all.
    EXPECT_FALSE(forms::FormRegistry::Exists<frmAlertMsg>());
}

}  // namespace
