// The board order entry window and the board watch panel (one logic, two hosts): the checks
// with their messages and marked fields, the records by board, what a refused or untaken send
// leaves, modify mode. The bulk order file is in bulk_order_test.cpp.

#include "BoardEntryFixture.h"
#include "core/refdata/mdlLineReader.h"

namespace {

// ---- The window ----

struct CheckCase {
    // Names the case in the failure trace and has no part in the check.
    const char* what;
    const char* symbol;  // nullptr: the good one
    const char* qty;
    const char* price;  // nullptr: the instrument's own
    const char* investor;
    // Puts the validity date one day before the session date. Otherwise the date is the session
    // date itself, which still passes.
    bool staleDate;
    const char* message;  // empty: it passes and is sent
    // The caption that must turn red; nullptr leaves the colours unchecked for that case.
    const char* redLabel;
};

// Each case starts from a complete odd-lot order and then spoils one field, so the message that
// appears belongs to that field. The last row spoils nothing and must reach the bus.
TEST_F(BoardEntry, WindowChecksRefuseEachFieldWithItsMessageAndMark) {
    const CheckCase cases[] = {
        {"no series", "ABC", "5", nullptr, "INV001", false,
         "Enter Symbol with valid Series enclosed within ( )", nullptr},
        {"empty pair", "AB()", "5", nullptr, "INV001", false, "Invalid Symbol.", "lblSymbol"},
        {"unknown", "QQQQZ (EQ)", "5", nullptr, "INV001", false, "Invalid Symbol.", "lblSymbol"},
        {"no quantity", nullptr, "0", nullptr, "INV001", false,
         "Quantity should be greater than Zero.", "lblQty"},
        {"no price", nullptr, "5", "0", "INV001", false, "Price Should be Greater than Zero",
         "lblPrice"},
        {"stale date", nullptr, "5", nullptr, "INV001", true, "Invalid Validity Date",
         "lblExpiryDt"},
        {"no investor", nullptr, "5", nullptr, " ", false, "Enter Investor ID.", "lblinvestorID"},
        {"two-letter series is a series", nullptr, "5", nullptr, "INV001", false, "", nullptr},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto& w = Window();
        bus.sent.clear();
        // The prompt keeps the calls of earlier cases, so the count taken here marks where this
        // case's messages begin. The bus is emptied instead.
        const size_t before = prompt.calls().size();
        Fill(w, "ODDLOT", "OD", QLatin1String(c.qty));
        if (c.symbol != nullptr) {
            modules::SetText(w, QStringLiteral("edtSymbol"), QLatin1String(c.symbol));
        }
        if (c.price != nullptr) {
            modules::SetText(w, QStringLiteral("edtprice"), QLatin1String(c.price));
        }
        modules::SetText(w, QStringLiteral("edtInvestorID"), QLatin1String(c.investor));
        modules::SetText(w, QStringLiteral("cmbfilltype"), QStringLiteral("GTD"));
        // Every case runs as GTD so that the validity date takes part in the checks. The handler
        // is called by hand after the text is set, and the date goes in afterwards.
        mdlODDLot::FillTypeClick(w);
        auto* expiry = w.findChild<QDateEdit*>(QStringLiteral("ExpDT"));
        expiry->setDate(QDate::fromString(QString::number(refdatatest::kSessionDate), "yyyyMMdd")
                            .addDays(c.staleDate ? -1 : 0));
        w.cmd_Order_Click();
        QStringList shown;
        for (size_t i = before; i < prompt.calls().size(); ++i) {
            shown << prompt.calls()[i].text;
        }
        if (QLatin1String(c.message).isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(" | ").toStdString();
            ASSERT_EQ(bus.sent.size(), 1u);
            EXPECT_EQ(bus.sent[0].code, "PMORADRQ");
        } else {
            // The whole list is compared, so a second message would fail too: the checks must stop
            // at the first field they refuse.
            EXPECT_EQ(shown, QStringList{QLatin1String(c.message)});
            EXPECT_TRUE(bus.sent.empty());
            // A refusal also leaves its mark in the shared entry state, besides the message and
            // the red caption.
            EXPECT_EQ(mdlMain::EntryShared().ValidationFailed, 1);
        }
        if (c.redLabel != nullptr) {
            EXPECT_EQ(Colour(w, c.redLabel), QColor(255, 0, 0));
        }
    }
}

// The same quantity of 7 is refused on the bulk board for its lot and accepted on the odd-lot
// board. The price is tested on the odd-lot board as well, so leaving out the lot test does not
// leave out the tick test.
TEST_F(BoardEntry, LotTestOnTheBulkBoardOnlyAndTickTestInTenThousandths) {
    struct Case {
        const char* boardName;
        const char* board;
        const char* qty;
        // A QString, unlike the other fields, because the price is built at run time from the
        // instrument's own.
        QString price;
        const char* message;
    };
    const auto& bulk = Vey("BK");
    const auto& odd = Vey("OD");
    // Appending the digit 5 to a price with two decimals adds 0.005: 12.50 would become 12.505, or
    // 125050 in ten-thousandths, which leaves 50 over a step of 100. Rounded to two decimals
    // first, the error could not be seen.
    const Case cases[] = {
        {"BULK", "BK", "7", Price(bulk), "Quantity is not in multiples of Lot size"},
        {"BULK", "BK", "1000", Price(bulk), ""},
        {"ODDLOT", "OD", "7", Price(odd), ""},
        // A tick below one unit is tested: 0.005 off the 0.01 step fails.
        {"ODDLOT", "OD", "7", Price(odd) + QStringLiteral("5"), "Price should be of order "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.boardName) + " " + c.qty + " " + c.price.toStdString());
        auto& w = Window();
        bus.sent.clear();
        const size_t before = prompt.calls().size();
        Fill(w, c.boardName, c.board, QLatin1String(c.qty));
        if (!c.price.contains(QLatin1Char('.'))) {
            modules::SetText(w, QStringLiteral("edtprice"), c.price);
        } else {
            modules::SetText(w, QStringLiteral("edtprice"), c.price);
        }
        w.cmd_Order_Click();
        QStringList shown;
        for (size_t i = before; i < prompt.calls().size(); ++i) {
            shown << prompt.calls()[i].text;
        }
        if (QLatin1String(c.message).isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(" | ").toStdString();
            EXPECT_EQ(bus.sent.size(), 1u);
        } else {
            ASSERT_EQ(shown.size(), 1);
            // The start alone is compared, so whatever the message adds after these words, such as
            // the step itself, may differ by instrument.
            EXPECT_TRUE(shown[0].startsWith(QLatin1String(c.message))) << shown[0].toStdString();
            EXPECT_TRUE(bus.sent.empty());
        }
    }
}

// One sell order per board is sent from the window and its record read back field by field. The
// quantities suit each board: 500 for the bulk board with its lot test, 7 and 3 where small
// numbers are traded.
TEST_F(BoardEntry, TheAddRecordCarriesTheBoardAndEveryFieldSet) {
    struct Case {
        const char* boardName;
        const char* board;
        const char* qty;
        bool gtd;
    };
    for (const Case& c : {Case{"ODDLOT", "OD", "7", true}, Case{"BULK", "BK", "500", false},
                          Case{"AUCTION", "AU", "3", false}, Case{"FOREIGN", "FR", "100", false}}) {
        SCOPED_TRACE(c.boardName);
        auto& w = Window();
        bus.sent.clear();
        // The sent line is counted below as exactly one message, so the lines of the previous
        // board have to go as well as its records.
        bus.messages.clear();
        Fill(w, c.boardName, c.board, QLatin1String(c.qty));
        mdlODDLot::BoardClick(w, mdlODDLot::Host::Window);
        if (c.gtd) {
            modules::SetText(w, QStringLiteral("cmbfilltype"), QStringLiteral("GTD"));
            mdlODDLot::FillTypeClick(w);
            // A fixed date far ahead cannot fall behind the session date, and it gives a known
            // number in the record: 30 January 2099 becomes 20990130.
            w.findChild<QDateEdit*>(QStringLiteral("ExpDT"))->setDate(QDate(2099, 1, 30));
        }
        // The sell look is what puts side 1 into the record; the panel's buy orders further down
        // carry 0.
        w.SetasSell();
        w.cmd_Order_Click();
        ASSERT_EQ(bus.sent.size(), 1u);
        const auto& s = bus.sent[0];
        EXPECT_EQ(s.code, "PMORADRQ");
        const auto r = s.add();
        const auto& i = Vey(c.board);
        EXPECT_EQ(r.Quantity, QString::fromLatin1(c.qty).toInt());
        // The record holds the price as a whole number of ten-thousandths, so it equals the
        // instrument's base price without conversion: 12.50 would travel as 125000.
        EXPECT_EQ(r.Price, i.basePrice1e4);
        EXPECT_EQ(r.Exchange, 8);
        EXPECT_EQ(r.Side, 1);
        EXPECT_EQ(r.OrderType, 1);
        EXPECT_EQ(r.InstrumentKind, 8);
        EXPECT_EQ(r.PriceConfirmed, 1);
        EXPECT_EQ(r.BulkFlag, 0);
        // The fill type and the date go together: 4 with a date for GTD, and 0 with a date of 0
        // for the orders that set no fill type.
        EXPECT_EQ(r.FillType, c.gtd ? 4 : 0);
        EXPECT_EQ(r.ValidityDate, c.gtd ? 20990130 : 0);
        // With no disclosed quantity entered, the whole order quantity is disclosed.
        EXPECT_EQ(r.DisclosedQty, r.Quantity);
        EXPECT_EQ(s.texts[0], "INV001");
        // The symbol text carries its board as a suffix, so instruments shown under the same text
        // on two boards stay apart in the record.
        EXPECT_EQ(s.texts[1], Shown(i) + QStringLiteral("-") + QLatin1String(c.board));
        ASSERT_EQ(bus.messages.size(), 1u);
        // The line is checked at its beginning and its end, which leaves the order details in
        // between free to change.
        EXPECT_TRUE(bus.messages[0].startsWith(QStringLiteral("   Pelk :  EQUITY ") +
                                               QLatin1String(c.boardName) +
                                               QStringLiteral(" Order Sent  ")))
            << bus.messages[0].toStdString();
        EXPECT_TRUE(bus.messages[0].endsWith(QStringLiteral(" for Client INV001")));
    }
}

// After a sent order the quick entry takes the investor just used (its box "edtInvestorid"):
// while the defaults retain the account, only into a box that is enabled.
TEST_F(BoardEntry, ASentOrderOfEitherTicketLeavesItsInvestorInTheQuickEntry) {
    // Without this default the investor would not be retained, and the enabled rounds below would
    // have nothing to show.
    mdlMain::OrderEntryDefaults().RetainAccountCode = 1;
    auto& quick = forms::FormRegistry::Get<frmQOrderEntry>();
    quick.ensureLoaded();
    // The two sends are kept as functions so that each runs after the quick entry has been
    // prepared for its round. The first goes through the ordinary ticket, the second through the
    // board window.
    const std::function<void()> sends[] = {[&] {
                                               FillNseBuy();
                                               t_->cmd_Order_Click();
                                           },
                                           [&] {
                                               auto& w = Window();
                                               Fill(w, "ODDLOT", "OD", QStringLiteral("7"));
                                               w.SetasBuy();
                                               w.cmd_Order_Click();
                                           }};
    for (const auto& send : sends) {
        for (const bool enabled : {true, false}) {
            SCOPED_TRACE(enabled ? "enabled" : "disabled");
            bus.sent.clear();
            quick.edtInvestorid().setEnabled(enabled);
            // A marker no order uses: if it is still there after the send, the box was left alone.
            // Setting text from code works on a disabled box too, so both rounds start alike.
            quick.edtInvestorid().setText(QStringLiteral("OLD9"));
            // The list is put up first, so finding it hidden afterwards proves that the send took
            // it down. That must happen in both rounds, even where the text is not replaced.
            quick.lstInvID().show();
            send();
            ASSERT_EQ(bus.sent.size(), 1u);
            EXPECT_EQ(quick.edtInvestorid().text(), enabled ? "INV001" : "OLD9");
            EXPECT_TRUE(quick.lstInvID().isHidden());
        }
    }
    quick.edtInvestorid().setEnabled(true);
}

TEST_F(BoardEntry, NothingHalfDoneIsReportedAsSent) {
    auto& w = Window();
    // A price beyond the 32-bit field: no record goes out.
    Fill(w, "ODDLOT", "OD", QStringLiteral("7"));
    // 300000 x 10000 is 3000000000, beyond the signed 32-bit limit of 2147483647.
    modules::SetText(w, QStringLiteral("edtprice"), QStringLiteral("300000"));
    // The order is worth 7 x 300000, or 2100000. The limit is set far above that, so it cannot be
    // the reason for the refusal and the size of the price has to be.
    session::Flags().SupervisorValueLimit = QStringLiteral("1000000000000000");
    w.cmd_Order_Click();
    EXPECT_TRUE(bus.sent.empty());
    EXPECT_TRUE(bus.messages.empty());
    EXPECT_TRUE(prompt.messageTexts().contains(
        QStringLiteral("The price or the quantity is too large for an order.")));
    // A code nobody takes: an error line, no "Order Sent", the fields kept for another press.
    Fill(w, "ODDLOT", "OD", QStringLiteral("7"));
    // From here the bus answers this code with 100 instead of taking the record. The attempt is
    // still listed in bus.sent, which is why one entry is expected there although the order was
    // not sent.
    bus.results["PMORADRQ"] = 100;
    w.cmd_Order_Click();
    ASSERT_EQ(bus.sent.size(), 1u);
    ASSERT_EQ(bus.messages.size(), 1u);
    EXPECT_TRUE(bus.messages[0].contains(QLatin1String(" Order Not Sent ")))
        << bus.messages[0].toStdString();
    // A sent order would let the fields be cleared; a failed one must keep them, so the dealer can
    // press again without typing.
    EXPECT_EQ(modules::TextOf(w, QStringLiteral("edtQty")), "7");
    EXPECT_TRUE(bus.logs.back().startsWith(QLatin1String("ERR: PMORADRQ")));
}

// The context stands in for an order picked in a book. The window is opened on it, pressed once
// unchanged and once with a new quantity; the first press must send nothing, the second a
// modification record and not an add record.
TEST_F(BoardEntry, AModificationSendsOnlyWhenChangedAndNeverTheOldOrderRecord) {
    const auto& i = Vey("OD");
    // This is shared state that the window reads when it opens, so all of it has to be in place
    // before ApplyOrderEntryDefaults runs.
    auto& c = mdlMain::OrderEntryContext();
    c.Mode = QStringLiteral("ODD_ORDBOOK");
    c.Side = QStringLiteral("BUY");
    c.Board = QStringLiteral("OD");
    c.Symbol = Shown(i);
    c.Exchange = Vey();
    // The context takes the price in units, not in ten-thousandths: 125000 goes in as 12.5. The
    // cast keeps the division from dropping the decimals.
    c.Price = static_cast<double>(i.basePrice1e4) / 10000;
    // The open quantity has two uses: it fills the quantity box, and it travels as PendingQty
    // beside the new quantity.
    c.PendingQty = 5;
    c.OrderType = QStringLiteral("LMT");
    c.Validity = QStringLiteral("GFD");
    c.InvestorId = QStringLiteral("INV001");
    c.OrderRef = QStringLiteral("1200001");
    // Day, month and year as text; the record has to carry the same day as the number 20240115.
    c.LastModDate = QStringLiteral("15/01/2024");
    auto& w = forms::FormRegistry::Get<frmEQOddLotOrderEntry>();
    w.ensureLoaded();
    // What the window's activation puts into its two market boxes.
    auto* exchange = w.findChild<QComboBox*>(QStringLiteral("cmbexcode"));
    exchange->clear();
    exchange->addItem(Vey());
    auto* product = w.findChild<QComboBox*>(QStringLiteral("cmbProduct"));
    product->clear();
    product->addItem(QStringLiteral("EQUITY"));
    // A symbol typed earlier left the board's rows in the symbol list.
    auto* symbols = w.findChild<widgets::LookAheadList*>(QStringLiteral("lstDisp"));
    modules::SetText(w, QStringLiteral("edtSymbol"), Shown(i).left(1));
    // Rows must be in the list at this point, or the later check that it is not open would pass
    // for the wrong reason.
    ASSERT_GT(symbols->ListCount(), 0);
    startup::State().IsInvestorMasterLoaded = true;
    // The investor has to be in the master before the window is activated, because the name and
    // its colour are looked up there.
    mdlLineReader::AppendInvestorRow(QStringLiteral("INV001"), QStringLiteral("Asha Nair"),
                                     QStringLiteral("N"), QString());
    // Opens the ticket on the context: symbol and investor are locked, since a modification may
    // not change them, and the quantity box gets the open 5.
    mdlMain::ApplyOrderEntryDefaults(w);
    EXPECT_FALSE(w.findChild<QWidget*>(QStringLiteral("edtSymbol"))->isEnabled());
    EXPECT_FALSE(w.findChild<QWidget*>(QStringLiteral("edtInvestorID"))->isEnabled());
    EXPECT_EQ(modules::TextOf(w, QStringLiteral("edtQty")), "5");
    EXPECT_FALSE(symbols->isVisible()) << "the symbol list is open under the locked symbol";
    // Activated, the window names the investor in the flag's colour on its own back colour.
    QApplication::setActiveWindow(w.container());
    auto* name = w.findChild<QLabel*>(QStringLiteral("lbltxtInvName"));
    EXPECT_EQ(name->text(), QStringLiteral("Asha Nair"));
    EXPECT_EQ(name->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    // As drawn: the window's captions are white by style sheet, which outranks a palette.
    const QImage drawn = name->grab().toImage();
    bool green = false;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            // One clearly green pixel is enough. The bounds are loose because smoothed letter
            // edges mix the text colour with the background, so few pixels hold pure green.
            green = green || (c.green() > 200 && c.red() < 100 && c.blue() < 100);
        }
    }
    EXPECT_TRUE(green) << "the name is not drawn green";
    EXPECT_FALSE(name->autoFillBackground()) << "a bar behind the name";
    startup::State().IsInvestorMasterLoaded = false;
    // Nothing has been edited yet. The press must be refused with a message, and the mode must
    // stay on the book so that the order can still be changed.
    w.cmd_Order_Click();
    EXPECT_TRUE(bus.sent.empty());
    EXPECT_EQ(prompt.messageTexts().back(), "Order Details Not Modified");
    EXPECT_EQ(mdlMain::OrderEntryMode(), "ODD_ORDBOOK");
    modules::SetText(w, QStringLiteral("edtQty"), QStringLiteral("9"));
    w.cmd_Order_Click();
    ASSERT_EQ(bus.sent.size(), 1u) << prompt.messageTexts().join(" | ").toStdString();
    // A different code from the add record's PMORADRQ: a modification sent under that one would
    // place a second order.
    EXPECT_EQ(bus.sent[0].code, "PMORMORQ");
    const auto m = bus.sent[0].modify();
    // The new quantity 9 and the old open quantity 5 are separate fields; swapping them would ask
    // for the order as it already stands.
    EXPECT_EQ(m.Quantity, 9);
    EXPECT_EQ(m.PendingQty, 5);
    EXPECT_EQ(m.Exchange, 8);
    EXPECT_EQ(m.LastModDate, 20240115);
    EXPECT_EQ(m.PriceConfirmed, 1);
    // The book's order reference identifies which order is changed, so it has to come through
    // untouched.
    EXPECT_EQ(bus.sent[0].texts[2], "1200001");
    EXPECT_EQ(bus.sent[0].texts[4], Shown(i) + QStringLiteral("-OD"));
    // After a successful send the window is back to new orders. If the mode stayed, the next press
    // would be taken as another change to the same order.
    EXPECT_EQ(mdlMain::OrderEntryMode(), "DEFAULT");
}

// The side is shown by the back colour and the button's caption, and both must turn together. The
// same window is turned from buy to sell while it is on screen, so nothing of the buy look may
// remain.
TEST_F(BoardEntry, TheWindowInItsBuyAndSellLooks) {
    auto& w = Window();
    w.SetasBuy();
    Fill(w, "ODDLOT", "OD", QStringLiteral("7"));
    mdlODDLot::BoardClick(w, mdlODDLot::Host::Window);
    // The foreign-client box has no place on the odd-lot board, and BoardClick is the step that
    // settles this.
    EXPECT_TRUE(w.findChild<QWidget*>(QStringLiteral("chkForeignclient"))->isHidden());
    // A fixed size keeps the saved pictures comparable from run to run.
    w.resize(1090, 80);
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(38, 99, 189));
    EXPECT_EQ(modules::TextOf(w, QStringLiteral("cmd_Order")), "Buy &Order");
    w.Show();
    Shot(w.container(), "oddlot_window_buy.png");
    w.SetasSell();
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(255, 128, 0));
    EXPECT_EQ(modules::TextOf(w, QStringLiteral("cmd_Order")), "Sell &Order");
    Shot(w.container(), "oddlot_window_sell.png");
    w.Hide();
}

// ---- The board watch panel ----

class BoardPanelHost : public BoardEntry {
public:
    // Finds an edit box by its exact object name; a name the window lacks, or one that is not an
    // edit box, gives nullptr.
    static QLineEdit* Edit(QWidget& w, const char* name) {
        return w.findChild<QLineEdit*>(QLatin1String(name));
    }
    // Readies the panel for one board. The number selects the registry's instance, shifted by 20,
    // so 3 asks for instance 23; tests that pass the same number may meet what an earlier one left
    // in it.
    frmMwBoardTemplate& Open(const char* board, int number) {
        auto& w = forms::FormRegistry::Instance<frmMwBoardTemplate>(number + 20);
        w.ensureLoaded();
        // The panel's board is told by this label, so the name goes in before the defaults are
        // set.
        w.findChild<QLabel*>("lblPname")->setText(QLatin1String(board));
        w.SetDefaultValues();
        w.ResetOrderModifyControls();
        w.resize(1000, 560);
        return w;
    }
};

// Each board's panel sends one buy, and the record must be an add with that board's suffix and
// side 0. The shared mode is set to a book's beforehand, which would make the entry window modify.
TEST_F(BoardPanelHost, EachBoardsPanelSendsItsOrderAsANewOne) {
    struct Board {
        const char* name;
        const char* code;
        int number;
        const char* qty;
    };
    for (const Board& b : {Board{"AUCTION", "AU", 0, "3"}, Board{"BULK", "BK", 1, "500"},
                           Board{"FOREIGN", "FR", 2, "100"}, Board{"ODDLOT", "OD", 3, "7"}}) {
        SCOPED_TRACE(b.name);
        auto& w = Open(b.name, b.number);
        bus.sent.clear();
        // A mode another window left does not make the panel modify.
        mdlMain::OrderEntryMode() = QStringLiteral("ODD_ORDBOOK");
        Fill(w, b.name, b.code, QLatin1String(b.qty));
        w.SetasBuy();
        w.cmd_Order_Click();
        // One record is expected from each panel in turn; if a check refused the order instead,
        // the prompts are printed to say which.
        ASSERT_EQ(bus.sent.size(), 1u) << prompt.messageTexts().join(" | ").toStdString();
        EXPECT_EQ(bus.sent[0].code, "PMORADRQ");
        EXPECT_EQ(bus.sent[0].texts[1],
                  Shown(Vey(b.code)) + QStringLiteral("-") + QLatin1String(b.code));
        EXPECT_EQ(bus.sent[0].add().Side, 0);
        EXPECT_EQ(bus.sent[0].add().Exchange, 8);
    }
}

// Two lines of the preview are hidden in edition 4 while the escape flag is clear. Edition 4 with
// the flag set shows them, and so does edition 1, and the same holds for both hosts.
TEST_F(BoardPanelHost, BothHostsPreviewsLeaveOutTwoLinesInEditionFourUnlessEscapeClosed) {
    struct Case {
        int edition;
        bool escapeClosed;
        bool hidden;
    };
    mdlMain::OrderEntryDefaults().OrderPreview = 1;
    for (const Case& c : {Case{4, false, true}, Case{4, true, false}, Case{1, false, false}}) {
        for (const bool panel : {false, true}) {
            SCOPED_TRACE(testing::Message() << "edition " << c.edition << " escape "
                                            << c.escapeClosed << (panel ? " panel" : " window"));
            session::Session().Edition = c.edition;
            auto& window = Window();
            // The flag belongs to the entry window, yet it is set here for the panel's rounds too:
            // the panel's preview follows the window's flag.
            window.EscapeClosed = c.escapeClosed;
            // Both branches are cast to the common base because the conditional operator needs one
            // type, and neither form class converts to the other.
            forms::FormBase& host = panel ? static_cast<forms::FormBase&>(Open("ODDLOT", 3))
                                          : static_cast<forms::FormBase&>(window);
            bus.previews.clear();
            Fill(host, "ODDLOT", "OD", QStringLiteral("7"));
            if (panel) {
                // The press goes through the concrete class, so the host is cast back. In this
                // branch it came from Open, which makes the downcast valid.
                static_cast<frmMwBoardTemplate&>(host).cmd_Order_Click();
            } else {
                window.cmd_Order_Click();
            }
            ASSERT_EQ(bus.previews.size(), 1u) << prompt.messageTexts().join(" | ").toStdString();
            EXPECT_EQ(bus.previews[0].HideOrderTypeAndDisclosed, c.hidden);
        }
    }
}

// The panel tests the disclosed share before it sends and the window does not, so the same order
// is given to both under the same setting.
TEST_F(BoardPanelHost, ThePanelAddsTheDisclosedShareStepAndMarksItsLowerCaseInvestorCaption) {
    auto& w = Open("ODDLOT", 3);
    Fill(w, "ODDLOT", "OD", QStringLiteral("7"));
    w.show();
    Shot(&w, "oddlot_board_panel.png");
    // 150% of 7 is 10.5, more than the whole order, so a disclosed quantity no larger than the
    // order must fail. Index 8 is the number these orders carry as their Exchange.
    session::Flags().MinDisclosedPercent[8] = 150;
    w.cmd_Order_Click();
    EXPECT_TRUE(bus.sent.empty());
    EXPECT_EQ(prompt.messageTexts().back(),
              "Disclosed Qty Should be greater than or equal to 150% of Order Qty");
    // With the share test off again, the next refusal can come from the empty investor box.
    session::Flags().MinDisclosedPercent[8] = 0;
    modules::SetText(w, QStringLiteral("edtInvestorID"), QString());
    w.cmd_Order_Click();
    EXPECT_EQ(prompt.messageTexts().back(), "Enter Investor ID.");
    EXPECT_EQ(Colour(w, "lblinvestorid"), QColor(255, 0, 0));
    EXPECT_TRUE(bus.sent.empty());
    // The same order the window takes without the step.
    auto& window = Window();
    Fill(window, "ODDLOT", "OD", QStringLiteral("7"));
    // The same 150% that stopped the panel is set again. The bus is still empty from the two
    // refusals, so the single record counted below is the window's.
    session::Flags().MinDisclosedPercent[8] = 150;
    window.cmd_Order_Click();
    EXPECT_EQ(bus.sent.size(), 1u);
}

// The side box by the window active when the panel turns: a market watch opens the entry window
// and leaves the panel; the dealer book leaves it on a buy only; the board watch keeps its
// symbol; any other window makes the panel a fresh entry.
TEST_F(BoardPanelHost, TheSideBoxActsByTheActiveWindow) {
    struct Case {
        const char* active;  // "" the board watch itself
        bool buy;
        bool keepsSymbol;
        // Whether the panel turns to the side asked. Where it does not, it must keep the opposite
        // look it was given beforehand.
        bool changesLook;
    };
    // For the dealer book the two sides differ: a buy leaves the panel alone, a sell starts
    // afresh. The last two rows use the panel itself as the active window, where it turns but
    // keeps what was filled in.
    const Case cases[] = {
        {"frmMW", true, true, false},
        {"frmMW", false, true, false},
        {"frmEQOrdBook", true, true, false},
        {"frmEQOrdBook", false, false, true},
        {"frmSomethingElse", true, false, true},
        {"frmSomethingElse", false, false, true},
        {"", true, true, true},
        {"", false, true, true},
    };
    auto& w = Open("ODDLOT", 3);
    w.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.active) + (c.buy ? " BUY" : " SELL"));
        Fill(w, "ODDLOT", "OD", QStringLiteral("7"));
        // The look opposite to the side asked, so a change shows.
        c.buy ? w.SetasSell() : w.SetasBuy();
        // A marker mode: a fresh entry replaces it by DEFAULT, so finding it unchanged shows that
        // no reset took place.
        mdlMain::OrderEntryMode() = QStringLiteral("MKTW");
        std::unique_ptr<forms::VbForm> other;
        if (*c.active != 0) {
            // A bare form with the right name is enough, because the side box goes by the name of
            // the active form.
            other = std::make_unique<forms::VbForm>(QLatin1String(c.active));
            other->show();
            QApplication::setActiveWindow(other.get());
        } else {
            QApplication::setActiveWindow(&w);
        }
        // If the platform did not activate the window, the case would test another row's rule, so
        // the test stops here.
        ASSERT_EQ(forms::FormRegistry::ActiveFormName(),
                  *c.active != 0 ? QLatin1String(c.active) : w.name());
        const QString symbol = Edit(w, "edtSymbol")->text();
        w.findChild<QComboBox*>(QStringLiteral("cmbVerb"))->setCurrentIndex(c.buy ? 0 : 1);
        // Called by hand because a combo box signals no change when it is set to the index it
        // already has. This way the handler runs whatever the side was before.
        w.cmbVerb_Click();
        const bool buyLook = w.findChild<QPushButton*>(QStringLiteral("cmd_Order"))->text() ==
                             QLatin1String("Buy &Order");
        EXPECT_EQ(Edit(w, "edtSymbol")->text().isEmpty(), !c.keepsSymbol);
        if (c.keepsSymbol) {
            EXPECT_EQ(Edit(w, "edtSymbol")->text(), symbol);
        }
        // If the look changes, the button shows the side asked; if not, it still shows the
        // opposite. A buy over the market watch therefore leaves "Sell &Order" in place.
        EXPECT_EQ(buyLook, c.changesLook ? c.buy : !c.buy);
        // Only a fresh entry starts over in mode "DEFAULT" with the side asked.
        const bool fresh = !c.keepsSymbol;
        EXPECT_EQ(mdlMain::OrderEntryMode(),
                  fresh ? QLatin1String("DEFAULT") : QLatin1String("MKTW"));
        if (fresh) {
            EXPECT_EQ(mdlMain::OrderEntryContext().Side, c.buy ? "BUY" : "SELL");
            EXPECT_TRUE(Edit(w, "edtQty")->text().isEmpty());
        }
        // A sell turned on the board watch itself also closes the symbol list and puts the
        // keyboard into the quantity box.
        if (!c.buy && *c.active == 0) {
            EXPECT_TRUE(w.findChild<QListWidget*>(QStringLiteral("lstDisp"))->isHidden());
            EXPECT_TRUE(Edit(w, "edtQty")->hasFocus());
        }
    }
}

// Loading a board watch fills its side list, which selects the first side: that is no pick of
// the dealer's, so a market watch active meanwhile is not asked to hand its row over.
TEST_F(BoardPanelHost, LoadingTheBoardWatchOverAnActiveMarketWatchOpensNoOrder) {
    // Takes the place of the market watch and counts how often a row is asked of it. The other
    // call has to be overridden but plays no part here.
    struct Watch final : modules::WatchCalls {
        void MW_EQOddLotOrderEntry(const QString&) override { ++handOvers; }
        void AdjustOpenWatchCount(int32_t) override {}
        int handOvers = 0;
    } marketWatch;
    // Installs the counter for the length of this scope. The counter is declared before it and so
    // is destroyed after it, which keeps the installed object valid throughout.
    const modules::ScopedAreaCalls<modules::WatchCalls> installed(marketWatch);
    const int& handOvers = marketWatch.handOvers;
    forms::VbForm watch(QStringLiteral("frmMW"));
    watch.show();
    QApplication::setActiveWindow(&watch);
    ASSERT_EQ(forms::FormRegistry::ActiveFormName(), QLatin1String("frmMW"));
    // No other test here opens panel number 4, so its side list is filled at this point, with the
    // market watch already active. A panel loaded earlier would not show the case.
    auto& w = Open("ODDLOT", 4);
    EXPECT_EQ(handOvers, 0);
    // A side the dealer picks still goes to the market watch.
    w.findChild<QComboBox*>(QStringLiteral("cmbVerb"))->setCurrentIndex(1);
    EXPECT_EQ(handOvers, 1);
}

// The sell comes first, while the flag is still set: after the buy it would be clear whatever the
// sell did. The flag belongs to the entry window although the panel makes both calls.
TEST_F(BoardPanelHost, ABuyOpeningClearsTheEntryWindowsEscapeAndASellKeepsIt) {
    auto& w = Open("ODDLOT", 3);
    auto& window = Window();
    window.EscapeClosed = true;
    board::Panel::Module().OpenSellOrderEntry(w);
    EXPECT_TRUE(window.EscapeClosed);
    board::Panel::Module().OpenBuyOrderEntry(w);
    EXPECT_FALSE(window.EscapeClosed);
}

}  // namespace

namespace {
// Each menu call must show the window in its side's look. It is hidden in between, so the second
// call has to bring it up by itself, and the new order is left in mode DEFAULT.
TEST_F(BoardEntry, TheMenusOpenTheWindowForEachSide) {
    auto& w = Window();
    w.fnmt_EQOddLotBuyOrderEntry();
    EXPECT_TRUE(w.Visible()) << prompt.messageTexts().join(" | ").toStdString();
    EXPECT_EQ(modules::TextOf(w, QStringLiteral("cmd_Order")), "Buy &Order");
    w.Hide();
    w.fnmt_EQOddLotSellOrderEntry();
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(modules::TextOf(w, QStringLiteral("cmd_Order")), "Sell &Order");
    EXPECT_EQ(mdlMain::OrderEntryMode(), "DEFAULT");
    w.Hide();
}
}  // namespace

namespace {
// The symbol list of each host offers the board's own instruments and takes the chosen one.
TEST_F(BoardPanelHost, TheSymbolListsOfferTheBoardsInstrumentsOnly) {
    const auto& odd = Vey("OD");
    const QString first = QString::fromStdString(odd.symbol).left(1);
    const QString shown = Shown(odd);
    // The window.
    auto& w = Window();
    // The window starts on the bulk board and is then switched. A list still tied to the first
    // board would offer BK rows and fail the loop below.
    Fill(w, "BULK", "BK", QStringLiteral("500"));
    modules::SetText(w, QStringLiteral("cmbBoard"), QStringLiteral("ODDLOT"));
    auto* symbol = w.findChild<QLineEdit*>(QStringLiteral("edtSymbol"));
    // Setting a line edit to the text it already holds signals nothing, so the box is emptied
    // first and the letter is sure to count as a change.
    symbol->clear();
    symbol->setText(first);
    auto* list = w.findChild<widgets::LookAheadList*>(QStringLiteral("lstDisp"));
    ASSERT_GT(list->ListCount(), 0);
    for (int i = 1; i <= list->ListCount(); ++i) {
        EXPECT_EQ(list->SubItemText(i), "OD") << list->ItemText(i).toStdString();
    }
    symbol->setText(shown.left(4));
    EXPECT_FALSE(list->isHidden());
    EXPECT_EQ(list->ItemText(list->SelectedItem()), shown);
    // 13 is the character code of Enter. It is handed to the list's own event, so the pick does
    // not depend on which control has the keyboard.
    int16_t enter = 13;
    list->events.KeyPress(enter);
    EXPECT_EQ(symbol->text(), shown);
    EXPECT_TRUE(list->isHidden());
    // The panel of the bulk board: the odd-lot line is not on it.
    auto& b = Open("BULK", 1);
    Fill(b, "BULK", "BK", QStringLiteral("500"));
    auto* panelSymbol = b.findChild<QLineEdit*>(QStringLiteral("edtSymbol"));
    panelSymbol->clear();
    panelSymbol->setText(first);
    auto* panelList = b.findChild<QListWidget*>(QStringLiteral("lstDisp"));
    ASSERT_GT(panelList->count(), 0);
    for (int i = 0; i < panelList->count(); ++i) {
        // The board code has to be compared, not the text: the bulk row picked below reads exactly
        // like the odd-lot instrument.
        EXPECT_EQ(panelList->item(i)->data(Qt::UserRole).toString(), "BK");
    }
    panelSymbol->setText(shown.left(4));
    // The key handler below takes the current row, so the test must not go on without one.
    ASSERT_NE(panelList->currentItem(), nullptr);
    b.lstDisp_KeyPress(13);
    EXPECT_EQ(panelSymbol->text(), shown);
    EXPECT_TRUE(panelList->isHidden());
}

// Enter in the panel's symbol box takes the list's chosen row, the first when none was chosen.
TEST_F(BoardPanelHost, EnterInThePanelsSymbolBoxTakesTheFirstRowWhenNoneWasChosen) {
    const auto& odd = Vey("OD");
    auto& b = Open("ODDLOT", 3);
    Fill(b, "ODDLOT", "OD", QStringLiteral("7"));
    auto* symbol = b.findChild<QLineEdit*>(QStringLiteral("edtSymbol"));
    symbol->clear();
    symbol->setText(QString::fromStdString(odd.symbol).left(1));
    auto* list = b.findChild<QListWidget*>(QStringLiteral("lstDisp"));
    ASSERT_GT(list->count(), 0);
    // Remembered before the key press and trimmed, since the box is to receive the symbol without
    // blanks around it.
    const QString first = list->item(0)->text().trimmed();
    // Typing may already have selected a row; dropping the selection sets up the case where Enter
    // has to fall back to the first.
    list->setCurrentItem(nullptr);
    symbol->setFocus();
    QTest::keyClick(symbol, Qt::Key_Return);
    EXPECT_EQ(symbol->text(), first);
}
}  // namespace

namespace {
// An investor the master lacks is asked of the server once per new investor, from either host.
TEST_F(BoardPanelHost, AnUnknownInvestorsNameIsAskedOncePerNewInvestor) {
    startup::State().IsInvestorMasterLoaded = true;
    auto& w = Window();
    auto& b = Open("ODDLOT", 3);
    Fill(w, "ODDLOT", "OD", QStringLiteral("7"));
    Fill(b, "ODDLOT", "OD", QStringLiteral("7"));
    // Puts the ID into the host's box and runs the lookup directly, so both hosts go through the
    // same function and no focus change is needed.
    const auto ask = [&](forms::FormBase& host, const char* id) {
        modules::SetText(*host.widget(), QStringLiteral("edtInvestorID"), QLatin1String(id));
        mdlODDLot::fnSetInvestorID(host);
    };
    // Counts the name requests by their code, so other records on the bus do not disturb the
    // result.
    const auto asked = [&] {
        size_t n = 0;
        for (const auto& s : bus.sent) {
            n += s.code == "UINAMERQ" ? 1 : 0;
        }
        return n;
    };
    ask(w, "ZQA1");
    // The same ID from the other host asks nothing more: what was last asked is shared between the
    // two hosts.
    ask(b, "ZQA1");
    EXPECT_EQ(asked(), 1u);
    ask(b, "ZQB2");
    // The first ID is asked again because another came in between. The memory reaches back one
    // investor, not over all those asked, hence three requests for two IDs.
    ask(w, "ZQA1");
    EXPECT_EQ(asked(), 3u);
    // The request remembers who asked last, so the answer can find its form: the window, although
    // the panel had asked just before.
    EXPECT_EQ(mdlInvestor::PendingRequest(),
              QStringLiteral("frmEQOddLotOrderEntry|") + Vey() + QStringLiteral("|EQUITY"));
    // Nothing is asked while no investor master is in use.
    startup::State().IsInvestorMasterLoaded = false;
    ask(w, "ZQC3");
    EXPECT_EQ(asked(), 3u);
}
}  // namespace

namespace {
// The list follows the text as it changes, ignoring the case of the letters: "zzb" opens it on
// ZZB002, and Enter replaces the typed text with the full ID.
TEST_F(BoardEntry, TheInvestorListFollowsTheTypedIdAndGivesTheChosenOne) {
    startup::State().IsInvestorMasterLoaded = true;
    auto& w = Window();
    widgets::LookAheadList* list = &WindowInvestorList(w, {"ZZA001", "ZZB002"});
    auto* box = w.findChild<QLineEdit*>(QStringLiteral("edtInvestorID"));
    box->setText(QStringLiteral("zzb"));
    EXPECT_FALSE(list->isHidden());
    EXPECT_EQ(list->ItemText(list->SelectedItem()), "ZZB002");
    int16_t enter = 13;
    list->events.KeyPress(enter);
    EXPECT_EQ(box->text(), "ZZB002");
    EXPECT_TRUE(list->isHidden());
    // The list was already hidden by the pick, so this checks that a text without a match does not
    // bring it back.
    box->setText(QStringLiteral("QQ"));
    EXPECT_TRUE(list->isHidden()) << "a prefix no investor has hides the list";
    startup::State().IsInvestorMasterLoaded = false;
}
}  // namespace

namespace {
// A click on an entry while the box has the keyboard puts that entry into the box and leaves the
// list open under the mouse, still on the entry clicked (not on the longer ID before it that the
// new text also begins), so Tab out of the list keeps it; the double click takes it and moves on.
TEST_F(BoardEntry, AClickedInvestorGoesIntoTheBoxAndADoubleClickMovesOn) {
    startup::State().IsInvestorMasterLoaded = true;
    auto& w = Window();
    Fill(w, "ODDLOT", "OD", QStringLiteral("7"));
    w.Show();
    QApplication::setActiveWindow(w.container());
    // The order matters: ZZA0021 stands first and also begins with ZZA002. A fresh search after
    // the click would jump to it, and the checks on the selected row would catch that.
    widgets::LookAheadList* list = &WindowInvestorList(w, {"ZZA0021", "ZZA002"});
    auto* box = w.findChild<QLineEdit*>(QStringLiteral("edtInvestorID"));
    const auto clickSecond = [&] {
        box->setFocus();
        // The box still holds the investor from the filling, or the one from the last round;
        // selecting it makes the typed letters replace it.
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("zza"));
        ASSERT_TRUE(list->isVisible());
        ASSERT_EQ(list->SelectedItem(), 1);
        // The click goes to the viewport, the part of an item view that receives the mouse. Row 1
        // of the model is the second entry, which the list itself numbers 2.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(list->model()->index(1, 0)).center());
        EXPECT_EQ(box->text(), "ZZA002");
        EXPECT_TRUE(list->isVisible()) << "the press closed the list under the click";
        EXPECT_EQ(list->SelectedItem(), 2);
    };
    // A failed ASSERT inside the lambda leaves the lambda alone; this wrapper makes it end the
    // test too, before the double click acts on a list that is not open.
    ASSERT_NO_FATAL_FAILURE(clickSecond());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                       list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_EQ(box->text(), "ZZA002");
    EXPECT_TRUE(list->isHidden());
    // Moving on means that the keyboard is neither in the list nor back in the box, since staying
    // in either would have the dealer press another key.
    EXPECT_NE(QApplication::focusWidget(), list);
    EXPECT_NE(QApplication::focusWidget(), box);

    ASSERT_NO_FATAL_FAILURE(clickSecond());
    // Makes the list believe that Tab is down while its focus event is raised by hand. The
    // override is removed straight afterwards, so it does not reach later steps.
    forms::KeyState::SetTabOverride(true);
    list->events.LostFocus();
    forms::KeyState::SetTabOverride(std::nullopt);
    EXPECT_EQ(box->text(), "ZZA002") << "Tab out of the list took another investor";
    startup::State().IsInvestorMasterLoaded = false;
}
}  // namespace

namespace {
// Each of a book's modes must ask, and the answer decides the result. The remaining modes must not
// ask at all.
TEST_F(BoardEntry, TheAbortQuestionIsAskedOnlyWhileABooksOrderIsModified) {
    for (const char* mode : {"ODD_ORDBOOK", "ODD_INVORDBOOK", "ODD_INVORDBOOKRET", "ORDBOOK"}) {
        mdlMain::OrderEntryMode() = QLatin1String(mode);
        prompt.answerMessage(prompt::vbYes);
        EXPECT_TRUE(mdlGenericCodes::ConfirmAbortModification()) << mode;
        prompt.answerMessage(prompt::vbNo);
        EXPECT_FALSE(mdlGenericCodes::ConfirmAbortModification()) << mode;
    }
    // False is the result both for No and for not being asked, so the number of prompts has to be
    // compared to tell the two apart.
    const size_t asked = prompt.calls().size();
    for (const char* mode : {"DEFAULT", "ODDLOT", "MKTW"}) {
        mdlMain::OrderEntryMode() = QLatin1String(mode);
        EXPECT_FALSE(mdlGenericCodes::ConfirmAbortModification()) << mode;
    }
    EXPECT_EQ(prompt.calls().size(), asked);
    // No new prompt has come since the first loop, so the last one recorded is a question from
    // there.
    EXPECT_EQ(prompt.calls().back().title, "Kvo - Confirm modification cancel");
}
}  // namespace

namespace {
// Shift+F2 and Shift+F3 start a fresh order of that side (the reset leaves the window in its
// default mode); a book's order under modification is left only on Yes.
TEST_F(BoardEntry, TheNewOrderKeysStartAFreshOrderOfTheirSide) {
    struct Case {
        const char* mode;
        const char* symbol;
        Qt::Key key;
        // Empty means that no question may appear; the count of prompts after the key press holds
        // the case to that.
        std::optional<prompt::VbMsgBoxResult> answer;
        const char* modeAfter;
        const char* side;  // nullptr: the key did nothing
    };
    const Case cases[] = {
        {"DEFAULT", "ABC (EQ)", Qt::Key_F2, std::nullopt, "DEFAULT", "BUY"},
        {"ODDLOT", "ABC (EQ)", Qt::Key_F3, std::nullopt, "DEFAULT", "SELL"},
        {"ODD_ORDBOOK", "ABC (EQ)", Qt::Key_F3, prompt::vbNo, "ODD_ORDBOOK", nullptr},
        {"ODD_INVORDBOOK", "ABC (EQ)", Qt::Key_F3, prompt::vbYes, "DEFAULT", "SELL"},
        {"DEFAULT", "FUTIDX-ABC-25Jan2024-22Feb2024-SPD", Qt::Key_F2, std::nullopt, "DEFAULT",
         "BUY"},
    };
    auto& w = Window();
    w.Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        mdlMain::OrderEntryMode() = QLatin1String(c.mode);
        // A marker side no order has. If it survives the key press, no fresh order was started.
        mdlMain::OrderEntryContext().Side = QStringLiteral("NONE");
        modules::SetText(w, QStringLiteral("edtSymbol"), QLatin1String(c.symbol));
        const size_t asked = prompt.calls().size();
        if (c.answer) {
            prompt.answerMessage(*c.answer);
        }
        // The key is pressed in the quantity box, so it must work from a field of the window and
        // not just from the window itself.
        QTest::keyClick(w.findChild<QLineEdit*>(QStringLiteral("edtQty")), c.key,
                        Qt::ShiftModifier);
        EXPECT_EQ(prompt.calls().size(), asked + (c.answer ? 1 : 0));
        EXPECT_EQ(mdlMain::OrderEntryMode(), QLatin1String(c.modeAfter));
        EXPECT_EQ(mdlMain::OrderEntryContext().Side,
                  c.side ? QLatin1String(c.side) : QLatin1String("NONE"));
    }
    // The mode is shared by the entry windows, so it is put back to new orders before the test
    // ends.
    mdlMain::OrderEntryMode() = QStringLiteral("DEFAULT");
    w.Hide();
}
}  // namespace

namespace {

// Sends the focus event straight to the box, so its leave handler runs before the call returns,
// without an active window or a real change of focus. The event gives Tab as its reason
// throughout; the tests tell the hosts whether Tab is down through forms::KeyState.
void Leave(QWidget* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
}

// The counterpart for entering a box: the handler runs, but the keyboard focus itself does not
// move.
void Enter(QWidget* box) {
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &in);
}

// Selects a text in a combo box whether or not the list offers it. A fixed list is emptied first,
// because the first item added to an empty combo box becomes the current one; its other entries
// are gone for the rest of the test.
void Choose(forms::FormBase& host, const char* combo, const char* text) {
    auto* box = host.widget()->findChild<QComboBox*>(QLatin1String(combo));
    if (box->isEditable()) {
        box->setEditText(QLatin1String(text));
        return;
    }
    box->clear();
    box->addItem(QLatin1String(text));
}

// The price box follows one set of rules in the window and in every board panel.
TEST_F(BoardPanelHost, BothHostsPriceBoxesTypeStepAndFormatAlike) {
    auto& window = Window();
    auto& panel = Open("ODDLOT", 3);
    for (forms::FormBase* host :
         {static_cast<forms::FormBase*>(&window), static_cast<forms::FormBase*>(&panel)}) {
        SCOPED_TRACE(host->name().toStdString());
        Fill(*host, "ODDLOT", "OD", QStringLiteral("7"));
        QLineEdit* price = Edit(*host->widget(), "edtprice");
        price->clear();
        // A plain symbol's price takes no sign: the digit after it is typed alone.
        QTest::keyClicks(price, QStringLiteral("-5"));
        EXPECT_EQ(price->text(), "5");
        price->clear();
        QTest::keyClicks(price, QStringLiteral("12,5"));
        EXPECT_EQ(price->text(), "12.5");
        // Leaving the box formats what was typed: 12.5 becomes 12.50 here, and the same number
        // becomes 12.5000 under the currency product below.
        Leave(price);
        EXPECT_EQ(price->text(), "12.50");
        Choose(*host, "cmbProduct", "FUTCUR");
        price->setText(QStringLiteral("74.2500"));
        // The currency step is 0.0025, so 74.2500 goes up to 74.2525. An equity step of 0.05 would
        // give 74.30.
        QTest::keyClick(price, Qt::Key_Up);
        EXPECT_EQ(price->text(), "74.2525");
        price->setText(QStringLiteral("0.0025"));
        // One step down from 0.0025 lands exactly on zero, which must keep its four decimals, both
        // now and after the box is left.
        QTest::keyClick(price, Qt::Key_Down);
        EXPECT_EQ(price->text(), "0.0000");
        Leave(price);
        EXPECT_EQ(price->text(), "0.0000");
        price->setText(QStringLiteral("12.5"));
        Leave(price);
        EXPECT_EQ(price->text(), "12.5000");
    }
}

// The quantity box: digits only, the arrows step on the bulk board alone, and its first focus
// takes the listed symbol and sets the captions.
TEST_F(BoardPanelHost, TheQuantityBoxStepsOnTheBulkBoardOnlyAndItsFocusTakesTheListedSymbol) {
    mdlMain::OrderEntryDefaults().WorkingIncrementQty = 100;
    mdlMain::OrderEntryDefaults().IncrementQty = 100;
    auto& window = Window();
    auto& bulk = Open("BULK", 1);
    for (forms::FormBase* host :
         {static_cast<forms::FormBase*>(&window), static_cast<forms::FormBase*>(&bulk)}) {
        SCOPED_TRACE(host->name().toStdString());
        Fill(*host, "BULK", "BK", QString());
        // A market other than Rix: the working step.
        Choose(*host, "cmbexcode", "NSE");
        QLineEdit* qty = Edit(*host->widget(), "edtQty");
        // An empty box counts as 0 and goes up to 100. 50 less 100 would be negative and stops at
        // 0, while 300 has room for a full step down.
        for (const auto& [before, key, after] :
             std::vector<std::tuple<const char*, Qt::Key, const char*>>{
                 {"", Qt::Key_Up, "100"},
                 {"50", Qt::Key_Down, "0"},
                 {"300", Qt::Key_Down, "200"}}) {
            qty->setText(QLatin1String(before));
            QTest::keyClick(qty, key);
            EXPECT_EQ(qty->text(), QLatin1String(after)) << before;
        }
        Choose(*host, "cmbBoard", "ODDLOT");
        qty->setText(QStringLiteral("12"));
        QTest::keyClick(qty, Qt::Key_Up);
        EXPECT_EQ(qty->text(), "12") << "no step off the bulk board";
        // The text set above leaves the cursor at its end, so the digits are added to 12 and the x
        // between them is dropped without stopping the 4.
        QTest::keyClicks(qty, QStringLiteral("3x4"));
        EXPECT_EQ(qty->text(), "1234") << "a letter is simply not typed";
    }
    // The panel's quantity focus takes the selected row of a shown symbol list.
    const auto& bk = Vey("BK");
    Fill(bulk, "BULK", "BK", QString());
    QLineEdit* symbol = Edit(bulk, "edtSymbol");
    symbol->setText(Shown(bk).left(1));
    symbol->setText(Shown(bk).left(4));
    auto* list = bulk.findChild<QListWidget*>(QStringLiteral("lstDisp"));
    ASSERT_FALSE(list->isHidden());
    // The flag tells whether the quantity box has had its first focus. Cleared here, it makes the
    // next entry the first one, which takes the row, sets the caption and raises the flag again.
    bulk.EditQtyFlag = false;
    Enter(Edit(bulk, "edtQty"));
    EXPECT_EQ(symbol->text(), list->currentItem()->text().trimmed());
    EXPECT_TRUE(list->isHidden());
    EXPECT_TRUE(bulk.EditQtyFlag);
    EXPECT_EQ(bulk.findChild<QLabel*>(QStringLiteral("lblQty"))->text(), "Qty");
}

// The panel's symbol box: Tab out takes the listed row, Shift+Tab only hides the list.
TEST_F(BoardPanelHost, TabOutOfThePanelsSymbolBoxTakesTheRowAndShiftTabDoesNot) {
    const auto& od = Vey("OD");
    auto& b = Open("ODDLOT", 3);
    Fill(b, "ODDLOT", "OD", QStringLiteral("7"));
    QLineEdit* symbol = Edit(b, "edtSymbol");
    auto* list = b.findChild<QListWidget*>(QStringLiteral("lstDisp"));
    const auto typeIn = [&] {
        // Starts each round from an empty box. Without it a round could set the text already
        // there, nothing would change and the list would stay hidden.
        symbol->clear();
        symbol->setText(Shown(od).left(1));
        symbol->setText(Shown(od).left(3));
        ASSERT_FALSE(list->isHidden());
    };
    // Both keys are forced, since a sent focus event carries no keyboard state. Shift alone is
    // released for the second round.
    forms::KeyState::SetTabOverride(true);
    forms::KeyState::SetShiftOverride(true);
    typeIn();
    Leave(symbol);
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(symbol->text(), Shown(od).left(3));
    forms::KeyState::SetShiftOverride(false);
    typeIn();
    // Read while the list is still open, so the expected symbol is the row as it stood before the
    // box was left.
    const QString row = list->currentItem()->text().trimmed();
    Leave(symbol);
    EXPECT_EQ(symbol->text(), row);
    EXPECT_TRUE(list->isHidden());
    EXPECT_TRUE(b.findChild<QLabel*>(QStringLiteral("lblCtitle"))
                    ->text()
                    .startsWith(QLatin1String("Pelk Order Entry - ")));
    // Leaving without Tab changes nothing.
    forms::KeyState::SetTabOverride(false);
    typeIn();
    Leave(symbol);
    EXPECT_FALSE(list->isHidden());
    // The overrides outlast the focus events, so they are removed here; otherwise later tests
    // would run with Tab and Shift held in a fixed state.
    forms::KeyState::SetTabOverride(std::nullopt);
    forms::KeyState::SetShiftOverride(std::nullopt);
}

// The panel's investor list: Space takes the id as it stands; Enter takes it trimmed, marks the
// pick, and moves on to the order button (the foreign-client box on the foreign board).
TEST_F(BoardPanelHost, ThePanelsInvestorListTakesThePickedInvestor) {
    startup::State().IsInvestorMasterLoaded = true;
    // The third value is the control that must have the keyboard after Enter: on the foreign board
    // the foreign-client box comes before the order button.
    for (const auto& [board, number, next] : std::vector<std::tuple<const char*, int, const char*>>{
             {"ODDLOT", 3, "cmd_Order"}, {"FOREIGN", 2, "chkForeignclient"}}) {
        SCOPED_TRACE(board);
        auto& b = Open(board, number);
        b.show();
        // The blank after the second ID tells the two keys apart: Space hands over the text with
        // it, Enter without it.
        QListWidget* list = &PanelInvestorList(b, {"ZZA001", "ZZB002 "});
        QLineEdit* box = Edit(b, "edtInvestorID");
        list->setCurrentRow(1);
        list->show();
        QTest::keyClick(list, Qt::Key_Space);
        EXPECT_EQ(box->text(), "ZZB002 ");
        EXPECT_TRUE(list->isHidden());
        // Space fills the box but does not count as a pick. Enter does, and the flag records the
        // difference.
        EXPECT_FALSE(b.InvSelect);
        list->show();
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(box->text(), "ZZB002");
        EXPECT_TRUE(list->isHidden());
        EXPECT_TRUE(b.InvSelect);
        // The panel's own focus widget is asked for, which names the child holding the focus
        // inside it even when the panel is not the active window.
        EXPECT_EQ(b.focusWidget(), b.findChild<QWidget*>(QLatin1String(next)));
        list->setCurrentRow(0);
        list->show();
        // A given size and one round of events make sure the rows are laid out, so the centre
        // computed for the first one really lies on it.
        list->setGeometry(0, 0, 200, 100);
        QCoreApplication::processEvents();
        const QPoint onFirst = list->visualItemRect(list->item(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onFirst);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, onFirst);
        EXPECT_EQ(box->text(), "ZZA001");
        // After a double click the order button comes next on both boards; the foreign board's
        // stop at its extra box belongs to Enter.
        EXPECT_EQ(b.focusWidget(), b.findChild<QWidget*>(QStringLiteral("cmd_Order")));
    }
    startup::State().IsInvestorMasterLoaded = false;
}

// Letters are turned to capitals as they are typed, and the list opens on the first ID beginning
// with them. One digit too many leaves no match and closes it.
TEST_F(BoardPanelHost, TypingAnInvestorOpensTheListAtTheFirstMatch) {
    startup::State().IsInvestorMasterLoaded = true;
    auto& b = Open("ODDLOT", 3);
    b.show();
    QListWidget* list = &PanelInvestorList(b, {"ZZA001", "ZZB002"});
    QLineEdit* box = Edit(b, "edtInvestorID");
    box->setEnabled(true);
    box->clear();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("zzb"));
    EXPECT_EQ(box->text(), "ZZB");
    EXPECT_FALSE(list->isHidden()) << "the list opens at the first match";
    // This list counts from 0, so row 1 is the second ID.
    EXPECT_EQ(list->currentRow(), 1);
    // The list is placed inside the panel, so a place reaching past the panel's edge would have
    // its rows cut off.
    EXPECT_TRUE(b.rect().contains(list->geometry())) << "the window does not cut the list";
    QTest::keyClicks(box, QStringLiteral("9"));
    EXPECT_TRUE(list->isHidden()) << "no investor begins with ZZB9";
    startup::State().IsInvestorMasterLoaded = false;
}

// A click on an entry of the panel's list puts it into the box and leaves the list open on that
// entry (not on the longer ID before it that the new text also begins), so Tab out of the list
// keeps it; a click elsewhere then closes the list.
TEST_F(BoardPanelHost, AClickedInvestorGoesIntoThePanelsBoxAndTabKeepsHim) {
    startup::State().IsInvestorMasterLoaded = true;
    auto& b = Open("ODDLOT", 3);
    b.show();
    QApplication::setActiveWindow(&b);
    QListWidget* list = &PanelInvestorList(b, {"ZZA0021", "ZZA002"});
    QLineEdit* box = Edit(b, "edtInvestorID");
    box->setEnabled(true);
    const auto clickSecond = [&] {
        box->clear();
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("zza"));
        ASSERT_FALSE(list->isHidden());
        ASSERT_EQ(list->currentRow(), 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        EXPECT_EQ(box->text(), "ZZA002");
        EXPECT_FALSE(list->isHidden()) << "the press closed the list under the click";
        EXPECT_EQ(list->currentRow(), 1);
    };
    ASSERT_NO_FATAL_FAILURE(clickSecond());
    forms::KeyState::SetTabOverride(true);
    // The focus really moves here instead of being sent as an event, which is why the panel was
    // made the active window above.
    Edit(b, "edtQty")->setFocus();
    forms::KeyState::SetTabOverride(std::nullopt);
    EXPECT_EQ(box->text(), "ZZA002") << "Tab out of the list took another investor";
    EXPECT_TRUE(list->isHidden());

    // The second round has no Tab, as when the dealer clicks into another field: the list must
    // close, but it has no reason to touch the box.
    ASSERT_NO_FATAL_FAILURE(clickSecond());
    Edit(b, "edtQty")->setFocus();
    EXPECT_EQ(box->text(), "ZZA002");
    EXPECT_TRUE(list->isHidden()) << "the list stayed open with the keyboard elsewhere";
    startup::State().IsInvestorMasterLoaded = false;
}

// A click on a watch row, or F2 / F3 on the watch, fills the panel with the row's symbol and
// series, its quantity and the opposite side's price.
TEST_F(BoardPanelHost, AWatchRowFillsThePanelWithTheOppositeSidesPrice) {
    auto& b = Open("ODDLOT", 3);
    b.Show();
    board::BoardRow bid;
    bid.entryType = 0;
    bid.exchange = 8;
    bid.side = 0;
    bid.uniqueSymbol = QStringLiteral("1-ABC");
    bid.reference = QStringLiteral("B1");
    bid.symbol = QStringLiteral("ABC");
    bid.series = QStringLiteral("N");
    bid.quantity = 30;
    // Prices come in ten-thousandths: 125000 is shown as 12.50 and the offer's 126000 as 12.60.
    bid.price = 125000;
    // The offer is a copy of the bid with its own side, reference and price. The shared symbol
    // fields put both into the same row.
    board::BoardRow offer = bid;
    offer.side = 1;
    offer.reference = QStringLiteral("S1");
    offer.price = 126000;
    b.CallResponse(bid);
    b.CallResponse(offer);
    // Lets the pending events run, so the grid shows the new row before it is focused and clicked.
    QCoreApplication::processEvents();
    grid::DataGrid& g = b.mainGrid();
    g.setFocusedRow(0);
    QWidget* cells = g.view()->viewport();
    const QPoint at(10, g.view()->rowHeight(0) / 2);
    auto* verb = b.findChild<QComboBox*>(QStringLiteral("cmbVerb"));
    const auto click = [&] {
        // The pointer is moved over the cell before the press, as a real mouse would do, at the
        // same point that is then clicked.
        QMouseEvent move(QEvent::MouseMove, at, cells->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(cells, &move);
        QTest::mouseClick(cells, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    };
    const auto text = [&](const char* name) { return Edit(b, name)->text(); };
    verb->setCurrentIndex(1);  // SELL: the row's bid
    click();
    EXPECT_EQ(text("edtSymbol"), "ABC (N)");
    EXPECT_EQ(text("edtQty"), "30");
    EXPECT_EQ(text("edtprice"), "12.50");
    EXPECT_EQ(b.findChild<QLabel*>(QStringLiteral("lblCtitle"))->text(),
              "Pelk Order Entry - ABC (N)");
    EXPECT_TRUE(b.findChild<QListWidget*>(QStringLiteral("lstDisp"))->isHidden());
    EXPECT_TRUE(b.blnShowList);
    // F2 buys at the row's offer without turning the panel.
    QTest::keyClick(g.view(), Qt::Key_F2);
    EXPECT_EQ(text("edtprice"), "12.60");
    EXPECT_EQ(b.findChild<QPushButton*>(QStringLiteral("cmd_Order"))->text(), "Sell &Order");
    QTest::keyClick(g.view(), Qt::Key_F3);
    EXPECT_EQ(text("edtprice"), "12.50");
    // A side box with no side fills nothing and opens nothing.
    Edit(b, "edtprice")->clear();
    verb->setCurrentIndex(-1);
    click();
    EXPECT_EQ(text("edtprice"), "");
    EXPECT_TRUE(b.blnShowList);
}

// A row with a bid and no offer: a buy from it (a click or a double click with the panel's side
// BUY) finds no price to trade at and fills nothing; a sell takes the bid.
TEST_F(BoardPanelHost, ARowsEmptySideFillsNoOrderAtNoPrice) {
    auto& b = Open("ODDLOT", 3);
    b.Show();
    board::BoardRow bid;
    bid.entryType = 0;
    bid.exchange = 8;
    bid.side = 0;
    bid.uniqueSymbol = QStringLiteral("1-XYZ");
    bid.reference = QStringLiteral("B9");
    bid.symbol = QStringLiteral("XYZ");
    bid.series = QStringLiteral("N");
    bid.quantity = 30;
    bid.price = 125000;
    b.CallResponse(bid);
    QCoreApplication::processEvents();
    grid::DataGrid& g = b.mainGrid();
    int row = -1;  // the board may still show rows of an earlier case
    for (int r = 0; r < g.rowCount(); ++r) {
        if (g.valueAt(r, QStringLiteral("Symbol")).toString() == QLatin1String("XYZ")) {
            // Rows of the data and rows on screen may stand in a different order, so the row found
            // by its symbol is turned into its place in the view.
            row = g.viewRow(r);
        }
    }
    ASSERT_GE(row, 0);
    g.setFocusedRow(row);
    QWidget* cells = g.view()->viewport();
    const QPoint at(10, g.view()->visualRect(g.view()->model()->index(row, 0)).center().y());
    auto* verb = b.findChild<QComboBox*>(QStringLiteral("cmbVerb"));
    const auto text = [&](const char* name) { return Edit(b, name)->text(); };
    for (const bool twice : {false, true}) {
        SCOPED_TRACE(twice ? "double click" : "click");
        // Quantity and price are emptied in each round. What is expected afterwards is emptiness,
        // so nothing may be left over from an earlier filling.
        Edit(b, "edtQty")->clear();
        Edit(b, "edtprice")->clear();
        verb->setCurrentIndex(0);  // BUY: the row's offer, which it has not
        QMouseEvent move(QEvent::MouseMove, at, cells->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(cells, &move);
        if (twice) {
            QTest::mouseDClick(cells, Qt::LeftButton, {}, at);
        } else {
            QTest::mouseClick(cells, Qt::LeftButton, {}, at);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(text("edtprice"), "");
        EXPECT_EQ(text("edtQty"), "");
        EXPECT_TRUE(b.blnShowList);
    }
    verb->setCurrentIndex(1);  // SELL: the row's bid
    QTest::mouseClick(cells, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    EXPECT_EQ(text("edtprice"), "12.50");
    EXPECT_EQ(text("edtQty"), "30");
}

// The panel's title names the security of the symbol in edition 4; before it, nothing.
TEST_F(BoardPanelHost, TheTitleNamesTheSecurityInEditionFourOnly) {
    const auto& od = Vey("OD");
    auto& b = Open("ODDLOT", 3);
    auto* title = b.findChild<QLabel*>(QStringLiteral("lblCtitle"));
    for (int edition : {1, 4}) {
        session::Session().Edition = edition;
        Fill(b, "ODDLOT", "OD", QStringLiteral("7"));
        QTest::keyClick(Edit(b, "edtSymbol"), Qt::Key_Return);
        EXPECT_EQ(title->text(),
                  QStringLiteral("Pelk Order Entry - ") +
                      (edition == 4 ? QString::fromStdString(od.securityName) : QString()))
            << edition;
    }
    // The edition is session state shared with other tests, so it goes back to 1.
    session::Session().Edition = 1;
}

// The window's investor box: Shift+Tab only hides the list, Tab with the list hidden shows the
// name, Tab after typing with the list shown hides it and looks nothing up.
TEST_F(BoardEntry, LeavingTheInvestorBoxLooksTheNameUpOnlyOnATabWithTheListHidden) {
    startup::State().IsInvestorMasterLoaded = true;
    auto& w = Window();
    Fill(w, "ODDLOT", "OD", QStringLiteral("7"));
    // The texts set below are growing beginnings of this ID, ZQX, ZQX0 and ZQX00. Each differs
    // from the last and still matches, so the list opens anew each time.
    widgets::LookAheadList* list = &WindowInvestorList(w, {"ZQX001"});
    auto* box = w.findChild<QLineEdit*>(QStringLiteral("edtInvestorID"));
    const auto asked = [&] {
        size_t n = 0;
        for (const auto& s : bus.sent) {
            n += s.code == "UINAMERQ" ? 1 : 0;
        }
        return n;
    };
    forms::KeyState::SetTabOverride(true);
    forms::KeyState::SetShiftOverride(true);
    box->setText(QStringLiteral("ZQX"));
    ASSERT_FALSE(list->isHidden());
    Leave(box);
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(asked(), 0u);
    forms::KeyState::SetShiftOverride(false);
    box->setText(QStringLiteral("ZQX0"));
    ASSERT_FALSE(list->isHidden());
    Leave(box);
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(asked(), 0u);
    // The same Tab once more, with nothing typed in between: the list is already hidden, so this
    // time the name is asked for.
    Leave(box);
    EXPECT_EQ(asked(), 1u) << "the list hidden: the name is looked up";
    // Leaving by other ways hides the list only while no investor was picked.
    forms::KeyState::SetTabOverride(false);
    box->setText(QStringLiteral("ZQX00"));
    ASSERT_FALSE(list->isHidden());
    Leave(box);
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(asked(), 1u);
    forms::KeyState::SetTabOverride(std::nullopt);
    forms::KeyState::SetShiftOverride(std::nullopt);
    startup::State().IsInvestorMasterLoaded = false;
}

}  // namespace

namespace {
// Escape while a symbol is being picked drops the symbol and the quantity with the list, and
// hides the window under its plain caption.
TEST_F(BoardEntry, EscapeWithTheSymbolListOpenDropsTheSymbolAndHidesTheWindow) {
    auto& w = Window();
    Fill(w, "ODDLOT", "OD", QStringLiteral("7"));
    w.Show();
    auto* symbol = w.findChild<QLineEdit*>(QStringLiteral("edtSymbol"));
    symbol->clear();
    symbol->setText(Shown(Vey("OD")).left(1));
    auto* list = w.findChild<widgets::LookAheadList*>(QStringLiteral("lstDisp"));
    ASSERT_FALSE(list->isHidden());
    // A mode in which the question about dropping a book's order is not asked, so no prompt has to
    // be answered here.
    mdlMain::OrderEntryMode() = QStringLiteral("DEFAULT");
    QTest::keyClick(symbol, Qt::Key_Escape);
    EXPECT_TRUE(symbol->text().isEmpty());
    EXPECT_TRUE(w.findChild<QLineEdit*>(QStringLiteral("edtQty"))->text().isEmpty());
    EXPECT_TRUE(list->isHidden());
    EXPECT_FALSE(w.Visible());
    // The window notes that it was closed by Escape; the order preview in edition 4 reads the same
    // flag.
    EXPECT_TRUE(w.EscapeClosed);
    EXPECT_EQ(w.Caption(), "Pelk Order Entry");
}
}  // namespace

namespace {
// The symbol box's focus and keys: an opener's symbol stays on the first focus, a derivative
// product starts the box with its prefix, which Delete and Backspace cannot break; the panel
// types what the window's symbol filter drops.
TEST_F(BoardPanelHost, TheSymbolBoxKeepsAnOpenersSymbolAndAProductPrefix) {
    auto& window = Window();
    auto& panel = Open("ODDLOT", 3);
    for (forms::FormBase* host :
         {static_cast<forms::FormBase*>(&window), static_cast<forms::FormBase*>(&panel)}) {
        SCOPED_TRACE(host->name().toStdString());
        Fill(*host, "ODDLOT", "OD", QStringLiteral("7"));
        QLineEdit* symbol = Edit(*host->widget(), "edtSymbol");
        const QString opened = symbol->text();
        // A mode other than DEFAULT stands for a window opened from elsewhere with its symbol. The
        // first focus uses that up: the mode returns to DEFAULT and the symbol stays.
        mdlMain::OrderEntryMode() = QStringLiteral("MKTW");
        Enter(symbol);
        EXPECT_EQ(mdlMain::OrderEntryMode(), "DEFAULT");
        EXPECT_EQ(symbol->text(), opened);
        Choose(*host, "cmbProduct", "FUTSTK");
        symbol->clear();
        // The mode is already DEFAULT and the box empty, so this focus writes the product's
        // prefix, FUTSTK and a dash.
        Enter(symbol);
        EXPECT_EQ(symbol->text(), "FUTSTK-");
        QTest::keyClick(symbol, Qt::Key_Delete);
        EXPECT_EQ(symbol->text(), "FUTSTK-");
        symbol->setText(QStringLiteral("FUTSTK"));
        // Even without the dash the product name is protected, so Backspace must leave all six
        // letters.
        QTest::keyClick(symbol, Qt::Key_Backspace);
        EXPECT_EQ(symbol->text(), "FUTSTK");
        Choose(*host, "cmbProduct", "EQUITY");
        symbol->setText(QStringLiteral("AB"));
        // The window's filter drops both characters while the panel takes them, the one rule here
        // in which the hosts differ.
        QTest::keyClicks(symbol, QStringLiteral("./"));
        EXPECT_EQ(symbol->text(), host == &panel ? "AB./" : "AB");
    }
}

// Each ticket hands the filling the control its window holds for every kind, and none for a
// kind it lacks: a wrong or missing entry would fill another box or fail the opening.
TEST(TicketBoxes, EachTicketGivesTheControlItsWindowHoldsForEveryKind) {
    using B = mdlMain::TicketBox;
    const std::pair<const char*, mdlMain::OrderTicket*> tickets[] = {
        {"order entry", &forms::FormRegistry::Get<frmEQOrderEntry>()},
        {"quick entry", &forms::FormRegistry::Get<frmQOrderEntry>()},
        {"special board", &forms::FormRegistry::Get<frmEQOddLotOrderEntry>()},
        {"board watch", &forms::FormRegistry::Instance<frmMwBoardTemplate>(30)},
    };
    for (const auto& [name, ticket] : tickets) {
        ticket->form().ensureLoaded();
        int held = 0;
        // Walks the kinds from 0 to Custodian by number, so a kind added after Custodian would not
        // be visited until this bound is moved.
        for (int k = 0; k <= static_cast<int>(B::Custodian); ++k) {
            const auto box = static_cast<B>(k);
            QWidget* named =
                ticket->form().widget()->findChild<QWidget*>(mdlMain::TicketBoxName(box));
            EXPECT_EQ(ticket->Box(box), named) << name << " " << qPrintable(TicketBoxName(box));
            held += named != nullptr ? 1 : 0;
        }
        // If the names matched nothing, nullptr would equal nullptr for each kind and the loop
        // would pass. Asking for at least ten real controls rules that out.
        EXPECT_GE(held, 10) << name;
    }
    // These tests use no fixture, so they drop the forms themselves rather than leave them loaded
    // for the next test.
    forms::FormRegistry::DestroyAll();
}
// Both board entry hosts hand the board logic their own control for every member of the set,
// the control of that name (the board watch spells the investor caption in lower case); the
// special-board ticket has no title strip and no grid.
TEST(PanelBoxes, BothHostsHandOverTheirOwnControlOfEachNameAndNoneTheyLack) {
    using P = board::PanelControls;
    const std::pair<const char*, QWidget * P::*> members[] = {
        {"cmbexcode", &P::cmbexcode},
        {"cmbProduct", &P::cmbProduct},
        {"cmbBoard", &P::cmbBoard},
        {"cmbVerb", &P::cmbVerb},
        {"edtSymbol", &P::edtSymbol},
        {"lstDisp", &P::lstDisp},
        {"edtQty", &P::edtQty},
        {"edtprice", &P::edtprice},
        {"cmbfilltype", &P::cmbfilltype},
        {"ExpDT", &P::ExpDT},
        {"edtInvestorID", &P::edtInvestorID},
        {"lstInvID", &P::lstInvID},
        {"chkForeignclient", &P::chkForeignclient},
        {"CmbCustodianList", &P::CmbCustodianList},
        {"cmd_Order", &P::cmd_Order},
        {"lblBoard", &P::lblBoard},
        {"lblVerb", &P::lblVerb},
        {"lblSymbol", &P::lblSymbol},
        {"lblQty", &P::lblQty},
        {"lblPrice", &P::lblPrice},
        {"lblfilltype", &P::lblfilltype},
        {"lblExpiryDt", &P::lblExpiryDt},
        {"lblinvestorID", &P::lblinvestorID},
        {"Label3", &P::Label3},
        {"CustodianList", &P::CustodianList},
        {"lblInvestName", &P::lblInvestName},
        {"lbltxtInvName", &P::lbltxtInvName},
        {"lblCname", &P::lblCname},
        {"lblPname", &P::lblPname},
        {"lblCtitle", &P::lblCtitle},
        {"lblLTPvalue", &P::lblLTPvalue},
        {"lblQTYvalue", &P::lblQTYvalue},
        {"grdMain", &P::grdMain},
    };
    // The set holds nothing but widget pointers, so its size divided by that of a pointer is its
    // number of members. A member added without a row in the table stops the build.
    static_assert(sizeof(P) == std::size(members) * sizeof(QWidget*), "a member left out here");
    auto& ticket = forms::FormRegistry::Get<frmEQOddLotOrderEntry>();
    auto& watch = forms::FormRegistry::Instance<frmMwBoardTemplate>(31);
    // The addresses of the two sets are taken before the forms are loaded, but their members are
    // compared after ensureLoaded, once the controls exist.
    const std::pair<forms::FormBase*, const P*> hosts[] = {{&ticket, &ticket.PanelBoxes()},
                                                           {&watch, &watch.PanelBoxes()}};
    for (const auto& [host, boxes] : hosts) {
        host->ensureLoaded();
        for (const auto& [name, member] : members) {
            SCOPED_TRACE(qPrintable(host->name() + QLatin1Char('.') + QLatin1String(name)));
            QWidget* own = nullptr;
            for (QWidget* child : host->widget()->findChildren<QWidget*>()) {
                // Letter case is ignored so that one table serves both hosts, whose investor
                // captions differ in it. A name found nowhere leaves nullptr, and the member must
                // then be nullptr too.
                if (child->objectName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                    own = child;
                }
            }
            EXPECT_EQ(boxes->*member, own);
        }
    }
    // The loop would also accept a title missing from both hosts, so this states outright which of
    // them has one.
    EXPECT_EQ(ticket.PanelBoxes().lblCtitle, nullptr);
    EXPECT_NE(watch.PanelBoxes().lblCtitle, nullptr);
    forms::FormRegistry::DestroyAll();
}
}  // namespace
