// The bulk order file and its window: the reader's limits, the line checks, the Sent marks, a
// paced pass, the entry panel and the generator's sample file.

#include "BoardEntryFixture.h"
#include "core/vb/VbString.h"

namespace {

// Runs the reader, the line checks and the window on real files in a temporary folder that is
// removed with the test.
class BulkFile : public BoardEntry {
public:
    // Ends each line with CR LF, the last one included, and replaces a file of the same name.
    // Tests use this second effect to change a file behind the window's back.
    QString Write(const QStringList& lines, const char* name = "orders.csv") {
        const QString path = QDir(tmp_.path()).filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& l : lines) {
            f.write(l.toLocal8Bit() + "\r\n");
        }
        return path;
    }
    // Splitting a file that ends in CR LF leaves an empty piece at the end, which removeLast
    // drops. The index counts from 0 with the header first, so Read(path)[2] is the file's third
    // line.
    static QStringList Read(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromLocal8Bit(f.readAll()).split(QStringLiteral("\r\n"));
        lines.removeLast();
        return lines;
    }
    static QString Header() {
        return QStringLiteral(
            "Exch,Product,Symbol,Series,Segment Type,Qty,FillType,Price,Client Id,B/S,PriceType,"
            "Trigger Price,Sent,ExpDate,Board");
    }
    // A good Vey odd-lot limit line.
    QString Line(const char* sent, const char* qty = "7", const char* side = "BUY") {
        // Symbol, series and price come from a generated instrument, so the line passes the checks
        // against the masters and a test can spoil one field at a time.
        const auto& i = Vey("OD");
        return QStringList{Vey(),
                           "EQUITY",
                           QString::fromStdString(i.symbol),
                           QString::fromStdString(i.series),
                           "DELIVERY",
                           qty,
                           "GFD",
                           Price(i),
                           "INV001",
                           side,
                           "LMT",
                           "",
                           sent,
                           "0",
                           "Oddlot"}
            .join(QLatin1Char(','));
    }
    // The window with the file browsed, its pass's outside calls doing nothing.
    frmBulkOrder& Browsed(const QString& path) {
        // The hooks belong to the class and not to one window, so they can be set before the form
        // exists. A test that wants to count the calls sets its own.
        frmBulkOrder::hooks().batchStart = [] {};
        frmBulkOrder::hooks().fetch = [](int32_t) {};
        auto& w = forms::FormRegistry::Get<frmBulkOrder>();
        w.ensureLoaded();
        // Browse asks for the file itself, so the answer has to be waiting before the call.
        prompt.answerOpenFile(path);
        w.Browse();
        return w;
    }
    // The server's answers to a row, as the message centre logs them.
    static QString Taken(const char* client = "INV001") {
        // The window learns of an acceptance from this text alone. The client at its end matters:
        // a line for another investor does not count for the row that waits.
        return QStringLiteral(
                   "    Pelk :  EQUITY LIMIT Bulk Order Requested - PELKOrderNo- 1 "
                   "DELIVERY X Vey BUY 7 @ 1.00  (GFD) for Client ") +
               QLatin1String(client);
    }
    // A refusal names no client, so it is taken as the answer to whichever row is waiting.
    static QString Refused(const char* reason) {
        return QStringLiteral("    Pelk :  Bulk Order Rejected [ Rejected Reason: ") +
               QLatin1String(reason) + QStringLiteral(" ]  ExchOrderNo-  & PELKOrderNo- ");
    }
    // The line with one field replaced.
    static QString With(const QString& line, bulk::Column column, const QString& value) {
        // Splits at plain commas, so the line given must have no comma inside a field. The new
        // value may hold one, and the result then has 16 fields, which one test uses on purpose.
        QStringList fields = line.split(QLatin1Char(','));
        fields[column] = value;
        return fields.join(QLatin1Char(','));
    }
    QTemporaryDir tmp_;
};

TEST_F(BulkFile, TheReaderRefusesAWholeFileItCannotTrust) {
    struct Case {
        const char* what;
        QStringList lines;
        const char* message;
    };
    // The header plus 1000 orders is the largest file accepted; one more order makes the 1001 that
    // must be refused.
    QStringList thousand{Header()};
    for (int i = 0; i < 1000; ++i) {
        thousand << Line("NO");
    }
    QStringList tooMany = thousand;
    tooMany << Line("NO");
    // The header must have exactly 15 fields, so both 14 and 16 are tried. The case over 4 MB
    // makes a single field as long as the limit, so the rest of the file takes it over. An empty
    // message means that the file is accepted, which also holds for a header without orders.
    const Case cases[] = {
        {"fourteen header fields",
         {Header().section(',', 0, 13), Line("NO")},
         "Not a valid Bulk Order File"},
        {"sixteen header fields", {Header() + ",X", Line("NO")}, "Not a valid Bulk Order File"},
        {"a blank line", {Header(), Line("NO"), "   ", Line("NO")}, "Not a valid Bulk Order File"},
        {"a short line",
         {Header(), Line("NO"), "a,b,c"},
         "Not a valid Bulk Order File: line 3 has fewer than 15 fields"},
        {"1001 lines", tooMany, "Bulk Order should Accept only 1000 Records"},
        {"more than 4 MB",
         {Header(), With(Line("NO"), bulk::Symbol, QString(bulk::kMaxFileBytes, u'X'))},
         "Not a valid Bulk Order File: the file is larger than 4 MB"},
        {"1000 lines", thousand, ""},
        {"header only", {Header()}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bulk::FileContent got = bulk::ReadFile(Write(c.lines), 1);
        EXPECT_EQ(got.message, QLatin1String(c.message));
        EXPECT_EQ(got.ok, QLatin1String(c.message).isEmpty());
        // A refused file gives no rows at all, not even the good ones before the bad line. An
        // accepted one gives a row for each line after the header.
        EXPECT_EQ(got.rows.size(), got.ok ? static_cast<size_t>(c.lines.size() - 1) : 0u);
    }
    EXPECT_EQ(bulk::ReadFile(QDir(tmp_.path()).filePath("none.csv"), 4).message,
              "Batch Order file not found.");
    // The forced state applies to the whole process, so it must be lifted again below or later
    // tests could not read their files.
    platform::ForceFileHeldForTests(true);
    EXPECT_EQ(bulk::ReadFile(Write({Header(), Line("NO")}), 1).message,
              "Bulk Order File is open.. Please Save and Close to place Orders..");
    platform::ForceFileHeldForTests(std::nullopt);
}

TEST_F(BulkFile, RowsKeepTheirOwnLinesAndTheChecksMarkBadOnes) {
    const auto& i = Vey("OD");
    const QString symbol = QString::fromStdString(i.symbol);
    // Seven orders are written and five rows come back: YES and Y both mean sent and are skipped,
    // while "no" in small letters is still to be sent and E is kept as a refused row.
    const QString path = Write({Header(), Line("YES"), Line("no"), Line("E"), Line("Y"),
                                Line("NO", "7a"), Line("NO", "-10"), Line("NO", "7", "HOLD")});
    const bulk::FileContent got = bulk::ReadFile(path, 1);
    ASSERT_TRUE(got.ok) << got.message.toStdString();
    ASSERT_EQ(got.rows.size(), 5u);
    // The row's line counts from 0 with the header as 0, so the "no" line has index 2 although it
    // is the file's third line. Messages to the user count from 1 instead.
    EXPECT_EQ(got.rows[0].line, 2);
    EXPECT_EQ(got.rows[0].symbol, Shown(i)) << "a two-letter series is a series";
    EXPECT_TRUE(got.rows[0].refusal.isEmpty()) << got.rows[0].refusal.toStdString();
    EXPECT_EQ(got.rows[1].line, 3);
    EXPECT_FALSE(got.rows[1].refusal.isEmpty());
    EXPECT_EQ(got.rows[2].line, 5);
    EXPECT_EQ(got.rows[2].refusal, "the quantity is not a whole number");
    // "-10" gets the same refusal as "7a": the sign is not accepted as part of a whole number.
    EXPECT_EQ(got.rows[3].refusal, "the quantity is not a whole number");
    EXPECT_EQ(got.rows[4].refusal, "the side is not BUY, SELL or SELL SHORT");
}

TEST_F(BulkFile, LineChecksFollowThePriceTypeAndTheDecimalForms) {
    const auto& i = Vey("OD");
    // Joins the fields and splits them again, so that the checks receive what the reader would
    // have made of the line.
    const auto line = [&](const char* type, const char* price, const char* trigger,
                          const char* client = "INV001", const char* segment = "DELIVERY") {
        return bulk::SplitLine(QStringList{Vey(), "EQUITY", QString::fromStdString(i.symbol), "EQ",
                                           segment, "7", "GFD", price, client, "BUY", type, trigger,
                                           "NO", "0", "Oddlot"}
                                   .join(','));
    };
    struct Case {
        QStringList fields;
        bool passes;
    };
    const QString sym = Shown(i);
    // A market order may carry no price and a limit order no trigger. A stop limit buy needs a
    // price at or above its trigger, so 101 with trigger 100 passes and 100 with trigger 101
    // fails; a trigger of 125.0025 over a price of 125 shows that the fourth decimal counts.
    // "125." and "12.5.0" are refused for their form, AB-12 for its client id, and CARYFWD because
    // the product is EQUITY.
    const Case cases[] = {
        {line("MKT", "", ""), true},
        {line("MKT", "125", ""), false},
        {line("LMT", "125", "101"), false},
        {line("LMT", "125.05", ""), true},
        {line("LMT", "125.0025", ""), true},
        {line("LMT", "125.07", ""), false},
        {line("LMT", "125.", ""), false},
        {line("LMT", "12.5.0", ""), false},
        {line("STPLMT", "125", "125.0025"), false},
        {line("STPLMT", "100", "101"), false},
        {line("STPLMT", "101", "100"), true},
        {line("LMT", "125", "", "AB-12"), false},
        {line("LMT", "125", "", "INV001", "CARYFWD"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.join(',').toStdString());
        EXPECT_EQ(bulk::CheckLine(c.fields, sym).isEmpty(), c.passes)
            << bulk::CheckLine(c.fields, sym).toStdString();
    }
}

TEST_F(BulkFile, AFieldLongerThanItsColumnRefusesTheLineAndNamesTheField) {
    struct Case {
        bulk::Column column;
        const char* value;
        const char* refusal;  // empty: the line passes
    };
    // The length is what is refused here and not the value: the long price would read as 1050.60
    // and the long quantity as 7. "0000007" fills its 7 characters exactly and passes. The symbol
    // is measured with its series: 52 letters, a blank and a two-letter series in brackets make
    // 57.
    const Case cases[] = {
        {bulk::Price, "00000000001050.60", "the Price field has 17 characters, more than the 10"},
        {bulk::Qty, "000000000000000000007", "the Qty field has 21 characters, more than the 7"},
        {bulk::Qty, "0000007", ""},
        {bulk::TriggerPrice, "000000000100.5", "the Trigger Price field has 14 characters"},
        {bulk::ExpDate, "00000020261231", "the ExpDate field has 14 characters"},
        {bulk::ClientId, "INV0010000000000000001", "the Client Id field has 22 characters"},
        {bulk::Board, "OddlotOddlot", "the Board field has 12 characters"},
        {bulk::Symbol, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ",
         "the Symbol field has 57 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const bulk::FileContent got =
            bulk::ReadFile(Write({Header(), With(Line("NO"), c.column, c.value)}), 1);
        ASSERT_TRUE(got.ok) << got.message.toStdString();
        ASSERT_EQ(got.rows.size(), 1u);
        if (*c.refusal == 0) {
            EXPECT_TRUE(got.rows[0].refusal.isEmpty()) << got.rows[0].refusal.toStdString();
        } else {
            // Only the start is compared, because the full refusal goes on to name the column's
            // limit.
            EXPECT_TRUE(got.rows[0].refusal.startsWith(QLatin1String(c.refusal)))
                << got.rows[0].refusal.toStdString();
        }
    }
}

TEST_F(BulkFile, ALineThatWouldGoOutAsAnotherOrderIsRefusedAtLoadingWithItsReason) {
    struct Case {
        const char* what;
        QString line;
        const char* refusal;  // empty: the line passes; null: no row at all
    };
    const QString line = Line("NO");
    const QString priced = With(line, bulk::Price, QStringLiteral("\"1,050.40\""));
    // INV0004ABCDE has exactly the 12 characters that fit, while 20 would be cut to another
    // investor's id. The comma in the quoted price makes 16 fields and moves the Sent column by
    // one; the last case shows that such a line is still recognised as sent and gives no row.
    const Case cases[] = {
        {"an investor id the order's field would cut",
         With(line, bulk::ClientId, QStringLiteral("INV0004ABCDEFGHIJKLM")),
         "Investor ID holds 12 characters; INV0004ABCDEFGHIJKLM has 20."},
        {"an investor id that fills the field", With(line, bulk::ClientId, "INV0004ABCDE"), ""},
        {"a quoted price with a comma", priced,
         "the line has 16 fields, not 15: a value holds a comma"},
        {"a line with a comma already sent", QString(priced).replace(",NO,", ",YES,"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bulk::FileContent got = bulk::ReadFile(Write({Header(), c.line}), 1);
        ASSERT_TRUE(got.ok) << got.message.toStdString();
        if (c.refusal == nullptr) {
            EXPECT_TRUE(got.rows.empty());
            // Without a row there is no refusal to compare.
            continue;
        }
        ASSERT_EQ(got.rows.size(), 1u);
        EXPECT_EQ(got.rows[0].refusal, QLatin1String(c.refusal));
    }
}

TEST_F(BulkFile, ARefusedRowSaysWhyUnderThePointer) {
    const QString path =
        Write({Header(), Line("NO", "7"),
               With(Line("NO"), bulk::ClientId, QStringLiteral("INV0004ABCDEFGHIJKLM"))});
    auto& w = Browsed(path);
    ASSERT_EQ(w.grid().table().recordCount(), 2);
    auto* view = w.grid().findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    // The view needs to be shown before its cells have a place on the screen that a tip can be
    // asked for.
    w.Show();
    QCoreApplication::processEvents();
    const auto tipOf = [&](int row) {
        // An older tip is hidden first, so its text cannot pass for this row's.
        QToolTip::hideText();
        const QPoint at = view->visualRect(view->model()->index(row, 1)).center();
        // The help event is what Qt sends when the pointer rests on a cell; sending it directly to
        // the viewport avoids waiting for a real pointer.
        QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipOf(1), "Investor ID holds 12 characters; INV0004ABCDEFGHIJKLM has 20.");
    QToolTip::hideText();
    w.grid().table().clearRows();
    w.Hide();
}

TEST_F(BulkFile, TheBoardGoesWithTheSymbolOnlyWhereTheMarketHasBoards) {
    // The first NSE equity stands for a market without boards.
    const pelk::gen::Instrument* nse = nullptr;
    for (const auto& i : generated_->universe.instruments) {
        if (i.segment == Segment::NseEquity) {
            nse = &i;
            break;
        }
    }
    ASSERT_NE(nse, nullptr);
    // A row has 13 values against the file's 15 columns: the series is already part of the symbol,
    // and the Sent mark is not part of the order.
    bulk::RowValues row{Vey(),
                        "EQUITY",
                        Shown(Vey("OD")),
                        "DELIVERY",
                        "7",
                        "GFD",
                        Price(Vey("OD")),
                        "INV001",
                        "BUY",
                        "LMT",
                        "",
                        "0",
                        "Oddlot"};
    bulk::RowValues plain = row;
    plain.exch = refdata::MarketDisplayNames().NseEquity;
    plain.symbol = Shown(*nse);
    plain.fillType = "DAY";
    plain.board = "";
    // Both editions must give the same symbols, so the board code depends on the market and not on
    // the edition.
    for (const int edition : {3, 4}) {
        SCOPED_TRACE(edition);
        entry::AddRecord rec;
        QString code;
        QString reason;
        ASSERT_TRUE(bulk::FillRecord(row, edition, rec, code, reason)) << reason.toStdString();
        EXPECT_TRUE(rec.Text(entry::AddRecord::Symbol).startsWith(Shown(Vey("OD")) + u'-'));
        // The check before this one would also pass on a bare hyphen, so this one makes sure that
        // a code follows it.
        EXPECT_NE(rec.Text(entry::AddRecord::Symbol), Shown(Vey("OD")) + u'-');
        // The same record is filled a second time, so a board code left over from the first fill
        // would show in the symbol.
        ASSERT_TRUE(bulk::FillRecord(plain, edition, rec, code, reason)) << reason.toStdString();
        EXPECT_EQ(rec.Text(entry::AddRecord::Symbol), Shown(*nse));
    }
}

TEST_F(BulkFile, APassSendsExactlyTheValuesItsChecksPassed) {
    const QString price = With(Line("NO"), bulk::Price, "00000000001050.60");
    const QString qty = With(Line("NO"), bulk::Qty, "000000000000000000007");
    const QString path = Write({Header(), price, Line("NO", "7"), qty});
    auto& w = Browsed(path);
    ASSERT_EQ(w.grid().table().recordCount(), 3);
    // Refused rows stay in the grid to be seen but are not counted as orders to send: three rows,
    // one order.
    EXPECT_EQ(w.SendCount(), 1);
    const auto refused = [&](const char* line, const char* field) {
        const QString head = QStringLiteral("   Pelk :  Bulk Order line ") + QLatin1String(line) +
                             QStringLiteral(" refused: the ") + QLatin1String(field);
        return std::any_of(bus.messages.begin(), bus.messages.end(),
                           [&](const QString& m) { return m.startsWith(head); });
    };
    EXPECT_TRUE(refused("2", "Price field")) << "the row and the field are named";
    EXPECT_TRUE(refused("4", "Qty field"));
    w.PlaceOrders();
    // Placing only sends the first row; the acceptance ends the wait. No other row can go out
    // here, so the pass is over at once.
    w.BulkOrderLine(Taken());
    EXPECT_FALSE(w.Sending());
    ASSERT_EQ(bus.sent.size(), 1u) << "no order at a price or quantity other than the file's";
    EXPECT_EQ(bus.sent[0].add().Quantity, 7);
    // The record holds the price in ten-thousandths, so a price of 101.05 would be 1010500.
    // Rounding removes the small error of the double.
    EXPECT_EQ(bus.sent[0].add().Price, std::llround(Price(Vey("OD")).toDouble() * 10000));
    // Only the accepted line changes. The refused ones stay in the file exactly as written,
    // leading zeros included.
    EXPECT_EQ(Read(path), (QStringList{Header(), price, Line("YES", "7"), qty}));
    w.grid().table().clearRows();
    w.Hide();
}

TEST_F(BulkFile, ASaveWritesBackARefusedLineTheGridCutAsItStood) {
    // The price has 11 characters and the grid's column holds 10, so the grid shows 1234567890.
    // Saving from the grid would turn the line into a different order.
    const QString price = With(Line("NO"), bulk::Price, "12345678901");
    const QString path = Write({Header(), Line("NO", "7"), price});
    auto& w = Browsed(path);
    ASSERT_EQ(w.grid().table().recordCount(), 2);
    // Nor does the panel take the cut values up as the order's own.
    w.grid().setFocusedRow(1);
    w.ModifyRow();
    EXPECT_FALSE(w.ModifyMode());
    EXPECT_TRUE(prompt.messageTexts().back().startsWith(
        QLatin1String("Line 3: the Price field has 11 characters")))
        << prompt.messageTexts().back().toStdString();
    // Deleting the good row gives the save something to write and leaves the refused line as the
    // only order.
    w.grid().setFocusedRow(0);
    w.DeleteRow();
    w.Save();
    EXPECT_EQ(prompt.messageTexts().back(), QStringLiteral("Grid Data Saved to ") + path);
    EXPECT_EQ(Read(path).mid(1), QStringList{price}) << "not the grid's 1234567890";
    w.grid().table().clearRows();
    w.Hide();
}

TEST_F(BulkFile, TheSentMarkChangesTheSentColumnAlone) {
    // The first NO, in the sixth field, must stay: the mark goes by position, to the thirteenth
    // field. The small "no" shows that the old value's case does not matter.
    EXPECT_EQ(bulk::MarkSent("a,b,c,d,e,NO,g,h,i,j,k,l,no,n,o"),
              "a,b,c,d,e,NO,g,h,i,j,k,l,YES,n,o");
    // Quotes around the fields are kept, including those around the new YES, and a quoted NO in
    // another column is left alone.
    EXPECT_EQ(bulk::MarkSent("\"a\",\"NO\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\",\"i\",\"j\",\"k\","
                             "\"l\",\"NO\",\"n\",\"o\""),
              "\"a\",\"NO\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\",\"i\",\"j\",\"k\",\"l\",\"YES\","
              "\"n\",\"o\"");
    // A line too short to have a Sent column comes back unchanged.
    EXPECT_EQ(bulk::MarkSent("a,b"), "a,b");
}

// One row waits for its answer at a time; only the server's acceptance of that row marks its
// line, a refusal leaves it NO with the row and its reason in the grid.
TEST_F(BulkFile, ALineIsMarkedSentOnlyWhenTheServerTakesItsRow) {
    // The YES line gives no row, so the grid holds four: quantity 7, the E line, the sale of 9 and
    // quantity 3. The E row is refused at loading, which leaves three to send.
    const QString path = Write({Header(), Line("YES"), Line("NO", "7"), Line("E"),
                                Line("NO", "9", "SELL"), Line("NO", "3")});
    int starts = 0;
    std::vector<int32_t> fetched;
    frmBulkOrder::hooks().batchStart = [&] { ++starts; };
    frmBulkOrder::hooks().fetch = [&](int32_t n) { fetched.push_back(n); };
    auto& w = forms::FormRegistry::Get<frmBulkOrder>();
    w.ensureLoaded();
    prompt.answerOpenFile(path);
    w.Browse();
    ASSERT_EQ(w.grid().table().recordCount(), 4);
    EXPECT_EQ(w.SendCount(), 3);
    w.Show();
    w.PlaceOrders();
    EXPECT_EQ(starts, 1);
    // Placing sends one order and then waits; the rest of the pass is driven by the answers handed
    // to BulkOrderLine below.
    ASSERT_EQ(bus.sent.size(), 1u);
    EXPECT_EQ(bus.sent[0].code, "EQORADRQ");
    EXPECT_EQ(bus.sent[0].add().BulkFlag, 1);
    EXPECT_EQ(bus.sent[0].add().PriceConfirmed, 1);
    EXPECT_EQ(bus.sent[0].add().Quantity, 7);
    EXPECT_EQ(Read(path)[2], Line("NO", "7")) << "not before the server took it";
    EXPECT_TRUE(w.Sending());
    Shot(w.container(), "bulk_order_pass.png");
    // The file is held while the pass runs.
    EXPECT_TRUE(platform::FileHeldElsewhere(path.toStdString()));
    // Neither the road's turn nor another investor's answer nor a line about something else
    // moves the row that waits.
    emit notification::EntryRows().bulkOrderNext();
    w.BulkOrderLine(Taken("INV002"));
    w.BulkOrderLine(
        QStringLiteral("    Exch :  Time [10:01:02] EQUITY LIMIT Bulk Order Rejected "
                       "[ Rejected Reason: x ]  ExchOrderNo- 1 & PELKOrderNo- 2"));
    w.BulkOrderLine(QStringLiteral("   Pelk :  EQUITY LIMIT Bulk Order Sent DELIVERY X"));
    EXPECT_EQ(bus.sent.size(), 1u);
    // The acceptance does two things in one call: it marks the waiting row's line and sends the
    // next row. The E row lies between the two and is passed over.
    w.BulkOrderLine(Taken());
    EXPECT_EQ(Read(path)[2], Line("YES", "7"));
    ASSERT_EQ(bus.sent.size(), 2u);
    EXPECT_EQ(bus.sent[1].add().Side, 1);
    // A refusal also moves the pass on, but the line keeps its NO, so the order can be placed
    // later from the file.
    w.BulkOrderLine(Refused("Invalid investor"));
    ASSERT_EQ(bus.sent.size(), 3u);
    EXPECT_EQ(bus.sent[2].add().Quantity, 3);
    // Two rows are answered and the third is still waiting, so the books must not be fetched yet.
    EXPECT_TRUE(fetched.empty());
    // The error of the order-add reply refuses the row as well; only refused rows are left, so
    // the pass ends and the books fetch it.
    w.BulkOrderLine(
        QStringLiteral("   Equity Order Add Response Error: Price out of range "
                       "Response Code : -100"));
    EXPECT_EQ(bus.sent.size(), 3u);
    EXPECT_FALSE(w.Sending());
    EXPECT_EQ(fetched, std::vector<int32_t>{3});
    // The hold ends with the pass, so the user can open the file again.
    EXPECT_FALSE(platform::FileHeldElsewhere(path.toStdString()));
    EXPECT_EQ(Read(path), (QStringList{Header(), Line("YES"), Line("YES", "7"), Line("E"),
                                       Line("NO", "9", "SELL"), Line("NO", "3")}));
    // The accepted row has left the grid. The E row is now row 0, the refused sale row 1 and the
    // last refused order row 2.
    ASSERT_EQ(w.grid().table().recordCount(), 3);
    EXPECT_EQ(w.grid().valueAt(1, QStringLiteral("Refusal")).toString(),
              "refused by the server: Invalid investor");
    EXPECT_EQ(w.grid().valueAt(2, QStringLiteral("BoolHidd")).toString(), "1");
    EXPECT_TRUE(std::any_of(bus.messages.begin(), bus.messages.end(), [](const QString& m) {
        // The sale is the file's fifth line when the header counts as the first.
        return m == "   Pelk :  Bulk Order line 5 refused by the server: Invalid investor";
    }));
    EXPECT_EQ(modules::TextOf(w, QStringLiteral("Label1")), "Bulk Order Sent");
    w.Hide();
}

// The link lost in the middle: the pass stops at once, names the row sent without an answer,
// leaves its line NO and sends nothing on the link that comes back.
TEST_F(BulkFile, ALostLinkStopsThePassAndNamesTheRowLeftWithoutAnswer) {
    const QString path = Write({Header(), Line("NO", "7"), Line("NO", "8"), Line("NO", "9")});
    auto& w = Browsed(path);
    w.Show();
    w.PlaceOrders();
    // The first row is taken, which sends the second; that one is waiting when the link goes.
    w.BulkOrderLine(Taken());
    ASSERT_EQ(bus.sent.size(), 2u);
    // The window reports the stop in a message box while it handles the next line, so the answer
    // is queued first.
    prompt.answerMessage(prompt::vbOK);
    w.BulkOrderLine(QStringLiteral("Channel Disconnected.. (Trying to Reconnect)"));
    EXPECT_FALSE(w.Sending());
    // The session's flag must fall with the pass, as it would otherwise go on telling the rest of
    // the program that a bulk pass is running.
    EXPECT_FALSE(session::Flags().BulkSending);
    ASSERT_FALSE(prompt.messageTexts().isEmpty());
    const QString told = prompt.messageTexts().back();
    EXPECT_TRUE(told.contains(QLatin1String("1 order(s) were taken by the server")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QLatin1String("No answer came for line 3 ("))) << told.toStdString();
    for (const char* button : {"Command2", "Command5"}) {
        EXPECT_TRUE(w.findChild<QWidget*>(QLatin1String(button))->isEnabled()) << button;
    }
    EXPECT_EQ(Read(path),
              (QStringList{Header(), Line("YES", "7"), Line("NO", "8"), Line("NO", "9")}));
    // The unconfirmed row is not sent again by this window; the untouched one may be.
    ASSERT_EQ(w.grid().table().recordCount(), 2);
    EXPECT_EQ(w.grid().valueAt(0, QStringLiteral("BoolHidd")).toString(), "1");
    EXPECT_TRUE(w.grid()
                    .valueAt(0, QStringLiteral("Refusal"))
                    .toString()
                    .startsWith(QLatin1String("sent, but no answer came")));
    // The road's turn, the reconnection and a late acceptance each arrive after the stop, and none
    // of them may start the pass again or mark a line.
    emit notification::EntryRows().bulkOrderNext();
    w.BulkOrderLine(QStringLiteral("   Pelk :     Reconnected Successfully"));
    w.BulkOrderLine(Taken());
    EXPECT_EQ(bus.sent.size(), 2u) << "nothing goes out on the new session";
    EXPECT_EQ(Read(path)[2], Line("NO", "8"));
    w.grid().table().clearRows();
    w.Hide();
}

// The link lost while a row goes out: that row is the one named, and nothing is counted after.
TEST_F(BulkFile, ALinkLostWhileARowGoesOutNamesThatRow) {
    const QString path = Write({Header(), Line("NO", "7"), Line("NO", "8")});
    auto& w = Browsed(path);
    w.Show();
    w.PlaceOrders();
    // The recorder calls this from inside Send, so the window hears of the lost link while it is
    // still sending its second row. It must already know that row as the one on its way.
    bus.onSend = [&] {
        w.BulkOrderLine(QStringLiteral(" Interactive Channel Disconnected - Please Reconnect"));
    };
    w.BulkOrderLine(Taken());
    // The hook refers to this test's window and would run again on any later request.
    bus.onSend = {};
    ASSERT_EQ(bus.sent.size(), 2u);
    EXPECT_FALSE(w.Sending());
    EXPECT_TRUE(prompt.messageTexts().back().contains(QLatin1String("No answer came for line 3 (")))
        << prompt.messageTexts().back().toStdString();
    EXPECT_EQ(w.grid().valueAt(0, QStringLiteral("BoolHidd")).toString(), "1");
    // The first row was accepted before the link went and keeps its YES; the second stays NO.
    EXPECT_EQ(Read(path), (QStringList{Header(), Line("YES", "7"), Line("NO", "8")}));
    w.BulkOrderLine(Taken());
    EXPECT_EQ(Read(path)[2], Line("NO", "8")) << "a late answer after the stop marks nothing";
    w.grid().table().clearRows();
    w.Hide();
}

TEST_F(BulkFile, AFileWhoseRowsWereAllSentSaysSo) {
    auto& w = Browsed(Write({Header(), Line("YES"), Line("Y", "8")}));
    EXPECT_EQ(w.grid().table().recordCount(), 0);
    EXPECT_EQ(modules::TextOf(w, QStringLiteral("Label1")), "all 2 rows of this file were sent");
    // One sent line and one refused line: no order is left to send here either, but the label must
    // not claim that all were sent. Browsed gives the same window again, so w shows the new file.
    Browsed(Write({Header(), Line("YES"), Line("E")}, "mixed.csv"));
    EXPECT_EQ(modules::TextOf(w, QStringLiteral("Label1")), "Invalid Orders");
    w.grid().table().clearRows();
    w.Hide();
}

TEST_F(BulkFile, AnUntakenRowStopsThePassWithItsLineUnmarked) {
    const QString path = Write({Header(), Line("NO", "7"), Line("NO", "8")});
    auto& w = Browsed(path);
    w.PlaceOrders();
    // Set only after the first row has gone out, so that the bus refuses the second. With no
    // request under way no answer will come, so the pass has to end by itself.
    bus.results["EQORADRQ"] = 100;
    w.BulkOrderLine(Taken());
    EXPECT_FALSE(w.Sending());
    EXPECT_TRUE(w.findChild<QWidget*>(QStringLiteral("Command1"))->isEnabled()) << "back to idle";
    EXPECT_EQ(Read(path), (QStringList{Header(), Line("YES", "7"), Line("NO", "8")}));
    // The row that could not be sent stays in the grid, while the accepted one has left it.
    EXPECT_EQ(w.grid().table().recordCount(), 1);
    // A file changed behind the window is not placed from the old lines.
    bus.results.clear();
    // Replaces the file under the same name, as another program would, while the grid still holds
    // the row of the old one.
    Write({Header(), Line("NO", "1")});
    const size_t sent = bus.sent.size();
    w.PlaceOrders();
    EXPECT_EQ(bus.sent.size(), sent);
    // The grid's rows are tied to lines that no longer exist, so an acceptance would mark the
    // wrong line. Placing is refused before anything is sent.
    EXPECT_TRUE(prompt.messageTexts().back().contains(QLatin1String("has changed")));
}

}  // namespace

// ---- The bulk order window's entry panel ----

namespace {

// Works on the entry panel of the window, with the files and answer texts of the file tests.
class BulkPanel : public BulkFile {
public:
    void SetUp() override {
        BulkFile::SetUp();
        // These tests often open the window without browsing a file, so the outside calls have to
        // be replaced here.
        frmBulkOrder::hooks().batchStart = [] {};
        frmBulkOrder::hooks().fetch = [](int32_t) {};
    }
    frmBulkOrder& Bulk() {
        auto& w = forms::FormRegistry::Get<frmBulkOrder>();
        w.ensureLoaded();
        return w;
    }
    template <class T = QLineEdit>
    T* Box(frmBulkOrder& w, const char* name) {
        T* box = w.findChild<T*>(QLatin1String(name));
        EXPECT_NE(box, nullptr) << name;
        return box;
    }
    void Set(frmBulkOrder& w, const char* name, const QString& text) {
        // A choice from the list runs the choice's rule, as the user's would.
        if (auto* c = w.findChild<QComboBox*>(QLatin1String(name))) {
            const int index = c->findText(text);
            if (index >= 0) {
                // Qt emits activated only for a choice made by the user and not for
                // setCurrentIndex, so the signal is emitted by hand. A text that is not in the
                // list goes into the edit field and runs no rule.
                c->setCurrentIndex(index);
                emit c->activated(index);
            } else {
                c->setEditText(text);
            }
        } else {
            Box(w, name)->setText(text);
        }
    }
    // A good Vey odd-lot limit order in the panel.
    void Good(frmBulkOrder& w, const char* qty = "7") {
        const auto& i = Vey("OD");
        // Exchange and product come before the symbol and the prices, so the rules that run on a
        // choice cannot undo what is filled in after them.
        Set(w, "cmbexcode", Vey());
        Set(w, "cmbProduct", "EQUITY");
        Set(w, "cmbsettype", "DELIVERY");
        Set(w, "Combo1", "BUY");
        Set(w, "cmbmtype", "LMT");
        Set(w, "edtSymbol", Shown(i));
        // Setting the symbol may open the look-ahead list, which is of no use here and could take
        // part in later focus changes.
        Box<QWidget>(w, "lstDisp")->hide();
        Set(w, "edtQty", QLatin1String(qty));
        Set(w, "edtprice", Price(i));
        Set(w, "edtTriggerPrice", "");
        Set(w, "edtInvestorID", "INV001");
        // The board is written directly, because the symbol is set as a text and not picked from
        // the list.
        Box<QLabel>(w, "lbltxtBoard")->setText(QStringLiteral("OD"));
    }
    QString Cell(frmBulkOrder& w, int row, const char* field) {
        return w.grid().valueAt(row, QLatin1String(field)).toString();
    }
    size_t Messages() const { return prompt_.messageTexts().size(); }
};

TEST_F(BulkPanel, EachPanelCheckRefusesWithItsMessageAndFocus) {
    struct Case {
        const char* what;
        std::function<void(BulkPanel&, frmBulkOrder&)> change;
        const char* message;  // empty: the entry passes
        const char* focus;
        bool emptied;
    };
    // The texts are captured as pointers, which is enough because the callers pass literals.
    const auto set = [](const char* name, const char* text) {
        return [=](BulkPanel& t, frmBulkOrder& w) { t.Set(w, name, QLatin1String(text)); };
    };
    // Each case spoils one thing in an otherwise good entry, so the message expected is that of
    // the first check to fail. A false in the last column means only that the box is not looked
    // at.
    const Case cases[] = {
        {"good", [](BulkPanel&, frmBulkOrder&) {}, "", "", false},
        {"NSE equity without a series",
         [](BulkPanel& t, frmBulkOrder& w) {
             t.Set(w, "cmbexcode", "NSE");
             t.Set(w, "edtSymbol", "ABC");
         },
         "Enter Symbol with valid Series enclosed within ( )", "edtSymbol", false},
        {"derivative not starting with its product",
         [](BulkPanel& t, frmBulkOrder& w) {
             // A derivative's symbol must start with the name of its product, and NIFTY does not
             // start with FUTIDX.
             t.Set(w, "cmbexcode", "NSE");
             t.Set(w, "cmbProduct", "FUTIDX");
             t.Set(w, "edtSymbol", "NIFTY");
         },
         "Invalid Symbol.", "edtSymbol", false},
        {"empty symbol", set("edtSymbol", ""), "Enter Valid Symbol.", "edtSymbol", true},
        {"unknown symbol", set("edtSymbol", "ZZZQX (A)"), "Invalid Symbol.", "edtSymbol", true},
        {"quantity 0", set("edtQty", "0"), "Quantity should be greater than Zero.", "edtQty", true},
        {"limit without a price", set("edtprice", ""), "Price Should be Greater than Zero",
         "edtprice", true},
        {"stop limit buy without a trigger", set("cmbmtype", "STPLMT"), "Enter Trigger Price",
         "edtTriggerPrice", false},
        {"stop limit buy under its trigger",
         [](BulkPanel& t, frmBulkOrder& w) {
             // A stop limit buy needs its trigger at or below the price; 101 over 100 is refused.
             t.Set(w, "cmbmtype", "STPLMT");
             t.Set(w, "edtprice", "100");
             t.Set(w, "edtTriggerPrice", "101");
         },
         "Trigger Price Should be lesser than or equal to Pirce", "edtTriggerPrice", true},
        {"stop limit sell over its trigger",
         [](BulkPanel& t, frmBulkOrder& w) {
             // For a sale the rule is turned round: the trigger must be at or above the price, so
             // 100 under 101 is refused.
             t.Set(w, "cmbmtype", "STPLMT");
             t.Set(w, "Combo1", "SELL");
             t.Set(w, "edtprice", "101");
             t.Set(w, "edtTriggerPrice", "100");
         },
         "Trigger Price Should be greater than or equal to Price", "edtTriggerPrice", true},
        {"stop market without a trigger", set("cmbmtype", "STPMKT"),
         "Trigger Price Should be Greater than Zero", "edtTriggerPrice", true},
        {"no investor", set("edtInvestorID", ""), "Enter Investor ID.", "edtInvestorID", false},
    };
    auto& w = Bulk();
    w.Show();
    // The cases check which box has the focus, and Qt gives the focus only within the active
    // window.
    w.container()->activateWindow();
    QApplication::setActiveWindow(w.container());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Refused checks empty boxes and change lists, so the good entry is put back before each
        // case.
        Good(w);
        c.change(*this, w);
        const size_t before = Messages();
        const bool passed = w.CheckEntryValidation();
        EXPECT_EQ(passed, QLatin1String(c.message).isEmpty());
        // The result is also left in a shared flag, 1 for failed and 0 for passed, which must
        // always agree with the return value.
        EXPECT_EQ(mdlMain::EntryShared().ValidationFailed, passed ? 0 : 1);
        if (!passed) {
            ASSERT_EQ(Messages(), before + 1);
            EXPECT_EQ(prompt_.messageTexts().back(), QLatin1String(c.message));
            QWidget* focus = Box<QWidget>(w, c.focus);
            EXPECT_EQ(QApplication::focusWidget(), focus)
                << (QApplication::focusWidget()
                        ? QApplication::focusWidget()->objectName().toStdString()
                        : "none");
            if (auto* box = qobject_cast<QLineEdit*>(focus); box != nullptr && c.emptied) {
                EXPECT_TRUE(box->text().isEmpty());
            }
        }
    }
    // Above the supervisor's quantity: No fails with the focus on the quantity, Yes goes on.
    Good(w);
    // The good entry has quantity 7, which is over a limit of 5. The limit is only a question to
    // the dealer: the same entry fails on No and passes on Yes.
    session::Flags().SupervisorQtyLimit = 5;
    prompt_.answerMessage(prompt::vbNo);
    EXPECT_FALSE(w.CheckEntryValidation());
    EXPECT_EQ(prompt_.messageTexts().back(),
              "Quantity Voilates the limit set by Supervisor. Continue?");
    prompt_.answerMessage(prompt::vbYes);
    EXPECT_TRUE(w.CheckEntryValidation());
    w.Hide();
}

TEST_F(BulkPanel, SubmitAddsRowsToTheLimitAndAModificationRewritesOnlyItsRow) {
    auto& w = Bulk();
    w.Show();
    // Any name will do; it is there to show that adding a row by hand clears it.
    w.FileNm = QStringLiteral("/tmp/whatever.csv");
    Good(w);
    Box<QCheckBox>(w, "chkShortSell")->setChecked(true);  // hidden: not a short sale
    w.Submit();
    ASSERT_EQ(w.grid().table().recordCount(), 1);
    EXPECT_TRUE(w.FileNm.isEmpty()) << "the next Save asks for a file";
    EXPECT_TRUE(w.DataChanged());
    EXPECT_EQ(Cell(w, 0, "No"), "1");
    // The panel's label holds the code OD, but the row takes the board's name as the file has it.
    EXPECT_EQ(Cell(w, 0, "Board"), "Oddlot");
    EXPECT_EQ(Cell(w, 0, "B/S"), "BUY");
    EXPECT_EQ(Cell(w, 0, "ExpDate"), "0");
    EXPECT_EQ(Cell(w, 0, "Qty"), "7");
    // An empty value marks a row that may be sent; refused rows have "1" here.
    EXPECT_TRUE(Cell(w, 0, "BoolHidd").isEmpty());
    EXPECT_TRUE(Box(w, "edtSymbol")->text().isEmpty()) << "the panel is cleared";
    EXPECT_TRUE(Box<QWidget>(w, "Command1")->isEnabled());

    // Into the panel: only quantity, prices and Submit stay usable.
    const QString key = Cell(w, 0, "KeyF");
    w.grid().setFocusedRow(0);
    w.ModifyRow();
    EXPECT_TRUE(w.ModifyMode());
    EXPECT_FALSE(Box<QWidget>(w, "Picture1")->isHidden());
    EXPECT_EQ(Box(w, "edtQty")->text(), "7");
    for (const char* locked : {"cmbexcode", "edtSymbol", "edtInvestorID", "Combo1", "Command2",
                               "Command6", "grdBulkOrder"}) {
        EXPECT_FALSE(Box<QWidget>(w, locked)->isEnabled()) << locked;
    }
    EXPECT_TRUE(Box<QWidget>(w, "cmd_Place")->isEnabled());
    // Only the trigger changed: not a modification.
    Set(w, "edtTriggerPrice", "9");
    w.Submit();
    // A limit order has no use for a trigger, so a change to that alone is not accepted and the
    // panel stays in modify mode.
    EXPECT_EQ(prompt_.messageTexts().back(), "Order Details Not Modified");
    EXPECT_TRUE(w.ModifyMode());
    // The trigger is cleared again because a limit order with one would not pass the checks.
    Set(w, "edtTriggerPrice", "");
    Set(w, "edtQty", "14");
    w.Submit();
    EXPECT_EQ(prompt_.messageTexts().back(), "Record Modified Successfully");
    EXPECT_FALSE(w.ModifyMode());
    EXPECT_EQ(Cell(w, 0, "Qty"), "14");
    EXPECT_EQ(Cell(w, 0, "ExpDate"), "0") << "kept";
    // The row gets a new key although it stays in its place, so a key remembered from before the
    // change no longer finds it.
    EXPECT_NE(Cell(w, 0, "KeyF"), key);
    EXPECT_TRUE(Box<QWidget>(w, "Command2")->isEnabled());

    // Esc in modify mode asks, and Yes leaves it without closing the window.
    w.ModifyRow();
    // Escape asks before it leaves the mode, so the answer has to be ready before the key is sent.
    prompt_.answerMessage(prompt::vbYes);
    QTest::keyClick(Box(w, "edtQty"), Qt::Key_Escape);
    EXPECT_EQ(prompt_.calls().back().title, "Kvo - Confirm modification cancel");
    EXPECT_FALSE(w.ModifyMode());
    EXPECT_TRUE(w.isVisible());

    // The thousandth row is the last.
    grid::MemTable& t = w.grid().table();
    // Fills the table directly up to 1000 rows, as going through the panel each time would run
    // every check again. Each row is posted before the next is appended.
    while (t.recordCount() < 1000) {
        t.append();
        t.setFieldByName(QStringLiteral("No"), QString::number(t.recordCount()));
        t.post();
    }
    Good(w);
    w.Submit();
    EXPECT_EQ(prompt_.messageTexts().back(), "Bulk Order should Accept only 1000 Records");
    // The limit is the reader's own, so the grid can never hold more orders than a file that could
    // be loaded again.
    EXPECT_EQ(t.recordCount(), 1000);
    EXPECT_EQ(Box(w, "edtSymbol")->text(), Shown(Vey("OD"))) << "the panel keeps its values";
    t.clearRows();
    w.Hide();
}

TEST_F(BulkPanel, TheRewriteKeepsEverySentLineAndRefusesAChangedFile) {
    // Puts quotes around each field by replacing the commas with quote, comma, quote and closing
    // both ends.
    const QString quotedSent = QStringLiteral("\"") +
                               Line("YES").split(',').join(QStringLiteral("\",\"")) +
                               QStringLiteral("\"");
    const QString path =
        Write({Header(), quotedSent, Line("NO", "7"), Line("NO", "8"), Line("Y", "9")});
    auto& w = Bulk();
    prompt_.answerOpenFile(path);
    w.Browse();
    // Four orders are in the file; the quoted YES and the Y are sent already, so only 7 and 8
    // become rows.
    ASSERT_EQ(w.grid().table().recordCount(), 2);
    w.grid().setFocusedRow(0);
    w.DeleteRow();
    EXPECT_EQ(prompt_.messageTexts().back(), "Record Deleted Successfully");
    w.Save();
    EXPECT_EQ(prompt_.messageTexts().back(), QStringLiteral("Grid Data Saved to ") + path);
    const QStringList saved = Read(path);
    // The header and three orders remain: the two sent lines come first in their old order, and
    // the row still in the grid follows. Losing a sent line would lose the record that its order
    // was placed.
    ASSERT_EQ(saved.size(), 4);
    EXPECT_EQ(bulk::SplitLine(saved[1])[bulk::Sent], "YES") << "a quoted sent line is kept";
    EXPECT_EQ(saved[2], Line("Y", "9"));
    EXPECT_EQ(bulk::SplitLine(saved[3])[bulk::Qty], "8");
    EXPECT_EQ(bulk::SplitLine(saved[3])[bulk::Sent], "NO");
    EXPECT_FALSE(w.DataChanged());

    // The pass marks the row's new line, the last, once the server took it.
    w.PlaceOrders();
    w.BulkOrderLine(
        QStringLiteral("    Pelk :  EQUITY LIMIT Bulk Order Requested - PELKOrderNo- 1 "
                       "for Client INV001"));
    // The mark must go by the line's place in the rewritten file. The row was loaded from a file
    // with one line more, so the window has to renew its line numbers when it saves.
    EXPECT_EQ(bulk::SplitLine(Read(path)[3])[bulk::Sent], "YES");
    EXPECT_EQ(bulk::SplitLine(Read(path)[1])[bulk::Sent], "YES");

    // A file another program changed is not overwritten.
    const QString other = Write({Header(), Line("NO", "7"), Line("NO", "8")}, "other.csv");
    prompt_.answerOpenFile(other);
    w.Browse();
    w.grid().setFocusedRow(0);
    w.DeleteRow();
    // The file changes after the row was deleted and before the save, so the window holds unsaved
    // work that no longer fits the file.
    Write({Header(), Line("NO", "5")}, "other.csv");
    w.Save();
    EXPECT_TRUE(prompt_.messageTexts().back().contains(QLatin1String("has changed")));
    EXPECT_EQ(Read(other), (QStringList{Header(), Line("NO", "5")}));
    // The save did not happen, so the change still counts as unsaved and closing will ask about
    // it.
    EXPECT_TRUE(w.DataChanged());
    // Placing does not go on from a grid its file does not hold.
    const size_t sent = bus.sent.size();
    w.PlaceOrders();
    EXPECT_EQ(bus.sent.size(), sent);
    w.grid().table().clearRows();
}

TEST_F(BulkPanel, ClosingAsksAboutOrdersAndLayoutAndCancelKeepsTheWindowOpen) {
    QTemporaryDir cfg;
    const QString keepFolder = session::Session().ConfigFolder;
    // The layout is stored in the configuration folder, so a temporary one takes its place and the
    // old one is put back at the end.
    session::Session().ConfigFolder = cfg.path() + QLatin1Char('/');
    auto& w = Bulk();
    w.Show();
    Good(w);
    w.Submit();
    w.LayoutChanged = true;
    // The answers are used in the order in which they are queued, which must be the order of the
    // two questions.
    prompt_.answerMessage(prompt::vbNo);      // the orders
    prompt_.answerMessage(prompt::vbCancel);  // the layout
    // No to the orders does not throw them away yet: Cancel at the second question stops the
    // closing, and the row is still in the grid.
    EXPECT_FALSE(w.CloseWindow());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.LayoutChanged);
    EXPECT_EQ(w.grid().table().recordCount(), 1);
    const auto& calls = prompt_.calls();
    EXPECT_EQ(calls[calls.size() - 2].text, "Do u want to save these Orders?");
    EXPECT_EQ(calls.back().text, "Do you want to save the current layout of the Bulk Order?");
    EXPECT_EQ(calls.back().title, "Save Bulk Order?");
    // The layout is asked again only when it changed again; Yes stores it.
    w.LayoutChanged = true;
    prompt_.answerMessage(prompt::vbNo);
    prompt_.answerMessage(prompt::vbYes);
    EXPECT_TRUE(w.CloseWindow());
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(QFileInfo::exists(session::ConfigFilePath(QStringLiteral("BlkOrd"))));
    EXPECT_EQ(w.grid().table().recordCount(), 0) << "closing empties the grid";
    // The next opening reads the stored layout and still has every column it needs.
    w.Show();
    // The stored layout must not take away a column the window works with, such as the one checked
    // here.
    EXPECT_GE(w.grid().table().fieldIndex(QStringLiteral("FileLine")), 0);
    w.Hide();
    session::Session().ConfigFolder = keepFolder;
}

TEST_F(BulkPanel, TheBoxesFilterTheirKeysAndStep) {
    auto& w = Bulk();
    w.Show();
    Good(w);
    struct Case {
        const char* box;
        const char* typed;
        const char* shown;
    };
    // In the quantity, letters, sign and point are dropped, so "7a-8." gives 78. In the price the
    // comma is taken as the decimal point and the later point is then dropped as a second one, so
    // "1a2,5.3" gives 12.53. The last value is cut at ten characters, the width of the price
    // column.
    const Case cases[] = {
        {"edtQty", "7a-8.", "78"},
        {"edtprice", "1a2,5.3", "12.53"},
        {"edtTriggerPrice", "-4.0x5", "4.05"},
        {"edtprice", "214748.3647", "214748.364"},
    };
    // Keys sent to a disabled box would not arrive, and a limit order has no trigger to enter.
    Box(w, "edtTriggerPrice")->setEnabled(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit* box = Box(w, c.box);
        box->clear();
        QTest::keyClicks(box, QLatin1String(c.typed));
        EXPECT_EQ(box->text(), QLatin1String(c.shown));
    }
    QLineEdit* qty = Box(w, "edtQty");
    // The arrow on an empty quantity gives 0 and does not go below it.
    qty->clear();
    QTest::keyClick(qty, Qt::Key_Down);
    EXPECT_EQ(qty->text(), "0");
    QLineEdit* trigger = Box(w, "edtTriggerPrice");
    // The trigger moves by 0.05, so 10.20 becomes 10.15. From 0.03 the step would end at -0.02 and
    // stops at 0 instead.
    trigger->setText(QStringLiteral("10.20"));
    QTest::keyClick(trigger, Qt::Key_Down);
    EXPECT_EQ(trigger->text(), "10.15");
    trigger->setText(QStringLiteral("0.03"));
    QTest::keyClick(trigger, Qt::Key_Down);
    EXPECT_EQ(trigger->text(), "0");
    w.Hide();
}

// An entry of the symbol list clicked once, then a click into the quantity: the list closes with
// the keyboard gone from its box, and the investor box, given the keyboard later, still takes the
// clicked entry into the symbol box, as from a list left open.
TEST_F(BulkPanel, TheSymbolListsEntryClickedBeforeAnotherBoxIsTakenAtTheInvestorBox) {
    const pelk::gen::Instrument* bse = nullptr;
    for (const auto& i : generated_->universe.instruments) {
        if (i.segment == pelk::gen::Segment::BseEquity) {
            bse = &i;
            break;
        }
    }
    ASSERT_NE(bse, nullptr);
    auto& w = Bulk();
    w.Show();
    w.PopulateEnums();
    // The boxes can take the focus only while the panel is shown, and TogglePanel would hide a
    // panel that is already open.
    if (Box<QWidget>(w, "Picture1")->isHidden()) {
        w.TogglePanel();
    }
    QApplication::setActiveWindow(w.container());
    Set(w, "cmbexcode", Names().BseEquity);
    Set(w, "cmbProduct", "EQUITY");
    QLineEdit* symbol = Box(w, "edtSymbol");
    auto* list = Box<widgets::LookAheadList>(w, "lstDisp");
    // The second round returns to the symbol box before going on, to show that the list comes back
    // with its clicked entry and that the visit does not lose it.
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "back in the symbol box first" : "straight on");
        symbol->clear();
        symbol->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(symbol, QString::fromStdString(bse->symbol.substr(0, 3)));
        ASSERT_TRUE(list->isVisible());
        // Items are counted from 1, so a result below 1 means not found and the model's row is
        // item - 1.
        const int item = list->FindItem(QString::fromStdString(bse->symbol));
        ASSERT_GE(item, 1);
        list->Select(item);
        const QRect row = list->visualRect(list->model()->index(item - 1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        Box(w, "edtQty")->setFocus(Qt::MouseFocusReason);
        EXPECT_FALSE(list->isVisible()) << "the list open with the keyboard in the quantity";
        QTest::keyClicks(Box(w, "edtQty"), QStringLiteral("2"));
        // Leaving for the quantity closes the list but takes nothing yet: the box still holds the
        // three letters typed.
        EXPECT_EQ(symbol->text(), QString::fromStdString(bse->symbol.substr(0, 3)));
        if (back) {
            symbol->setFocus(Qt::MouseFocusReason);
            EXPECT_TRUE(list->isVisible()) << "the list left open is not back with its box";
            Box(w, "edtQty")->setFocus(Qt::MouseFocusReason);
        }
        Box(w, "edtInvestorID")->setFocus(Qt::MouseFocusReason);
        // The list's text may have blanks around it, so it is compared after trimming, as the box
        // receives it.
        EXPECT_EQ(symbol->text(), vb::Trim(list->ItemText(item)));
        EXPECT_FALSE(list->isVisible());
    }
    // Typed on after the list closed, the symbol is the typed one.
    symbol->setFocus(Qt::MouseFocusReason);
    symbol->clear();
    QTest::keyClicks(symbol, QString::fromStdString(bse->symbol.substr(0, 3)));
    Box(w, "edtQty")->setFocus(Qt::MouseFocusReason);
    symbol->setFocus(Qt::MouseFocusReason);
    // End puts the cursor behind the text and drops any selection made when the box got the focus;
    // otherwise ZZ could replace the three letters.
    QTest::keyClick(symbol, Qt::Key_End);
    QTest::keyClicks(symbol, QStringLiteral("ZZ"));
    Box(w, "edtQty")->setFocus(Qt::MouseFocusReason);
    Box(w, "edtInvestorID")->setFocus(Qt::MouseFocusReason);
    // Typing after the click withdraws the clicked entry, so the investor box must not put it over
    // what was typed last.
    EXPECT_EQ(symbol->text(), QString::fromStdString(bse->symbol.substr(0, 3)) + "ZZ");
    w.Hide();
}

TEST_F(BulkPanel, TheWindowWithItsPanel) {
    auto& w = Bulk();
    w.Show();
    w.PopulateEnums();
    const QString path = Write({Header(), Line("NO", "7"), Line("E"), Line("NO", "9", "SELL")});
    prompt_.answerOpenFile(path);
    w.Browse();
    EXPECT_EQ(Cell(w, 0, "No"), "1");
    // The refused E line is numbered like the others, so the sale after it is number 3.
    EXPECT_EQ(Cell(w, 2, "No"), "3");
    if (Box<QWidget>(w, "Picture1")->isHidden()) {
        w.TogglePanel();
    }
    // The open window is 6870 twips high and the folded one 5460, so the panel takes up 1410.
    EXPECT_EQ(w.height(), forms::Twips::toPx(6870));
    Good(w);
    Shot(w.container(), "bulk_order_panel.png");
    w.TogglePanel();
    EXPECT_TRUE(Box<QWidget>(w, "Picture1")->isHidden());
    EXPECT_EQ(w.height(), forms::Twips::toPx(5460));
    w.grid().table().clearRows();
    w.Hide();
}

// On a screen smaller than the design the load scales the window; closed with the panel
// dropped, it opens again at the height of its first opening, not at the design's.
TEST_F(BulkPanel, ClosedWithThePanelShownItOpensAgainAsAtItsFirstOpening) {
    // The size must be set before the window loads, as the scaling is done only then.
    forms::SetScreenSizeOverride(QSize(800, 600));
    auto& w = Bulk();
    w.Show();
    const QSize first = w.size();
    EXPECT_LT(first.height(), forms::Twips::toPx(5460)) << "the load scales the window";
    w.TogglePanel();
    ASSERT_TRUE(Box<QWidget>(w, "Picture1")->isVisible());
    // Closing with the panel open must also fold it, since the next opening is expected without
    // it.
    EXPECT_TRUE(w.CloseWindow());
    w.Show();
    EXPECT_TRUE(Box<QWidget>(w, "Picture1")->isHidden());
    EXPECT_EQ(w.size(), first);
    w.Hide();
    // Back to the size the other tests are written for; the override is not tied to a window or a
    // test.
    forms::SetScreenSizeOverride(QSize(1024, 786));
}

// The panel's arrow drops and folds the window at the design's heights scaled to the screen, as
// the load scaled the window, not at the design's pixels: folded it is as at its opening, dropped
// it shows the whole panel and no more than the design's room for it.
TEST_F(BulkPanel, TheArrowKeepsTheWindowScaledToTheScreen) {
    for (const QSize screen : {QSize(800, 600), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        // A window that is already loaded keeps its scale, so each screen size needs a new one.
        forms::FormRegistry::DestroyAll();
        forms::SetScreenSizeOverride(screen);
        auto& w = Bulk();
        w.Show();
        const int opened = w.height();
        // The design's screen is 786 high, so 600 gives a ratio of about 0.76 and 1080 one of
        // about 1.37. Two pixels are allowed for rounding.
        const double ratio = static_cast<double>(screen.height()) / 786;
        EXPECT_NEAR(opened, forms::Twips::toPx(5460) * ratio, 2) << "the load scales the window";
        w.TogglePanel();
        auto* panel = Box<QWidget>(w, "Picture1");
        ASSERT_TRUE(panel->isVisible());
        EXPECT_GE(w.height(), w.layout()->minimumSize().height()) << "the panel is cut";
        // On the larger screen the open height is simply the scaled one. On the smaller one the
        // panel's controls may need more than that, so it is checked only that the window stays
        // below the design's height.
        if (screen.height() > 786) {
            EXPECT_NEAR(w.height(), forms::Twips::toPx(6870) * ratio, 2);
        } else {
            EXPECT_LT(w.height(), forms::Twips::toPx(6870));
        }
        w.TogglePanel();
        EXPECT_TRUE(panel->isHidden());
        // Folding must give the exact opening height; a pixel lost in rounding would add up with
        // each use of the arrow.
        EXPECT_EQ(w.height(), opened);
        w.Hide();
    }
    forms::FormRegistry::DestroyAll();
    forms::SetScreenSizeOverride(QSize(1024, 786));
}

}  // namespace

namespace {

// The sample file the generator leaves in the cfg folder loads with the names the simulator
// gives the exchanges: its good lines of every segment pass, the sent ones are skipped, and the
// refused and the mistyped line are marked.
TEST_F(BulkFile, TheGeneratedSampleFileLoads) {
    // The names are shared by the whole process and n refers to them directly, so a copy is kept
    // to put back.
    refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    const refdata::DisplayNameSet keep = n;
    n.NseEquity = QStringLiteral("NSE");
    n.BseEquity = QStringLiteral("BSE");
    n.RixFirst = QStringLiteral("Rix");
    n.RixSecond = QStringLiteral("Vey");
    n.NseFo = QStringLiteral("NFO");
    n.NseCurrency = QStringLiteral("CDS");
    n.Ncd = QStringLiteral("NCDEX");
    pelk::gen::Options options;
    options.size = pelk::gen::Size::Small;
    // Write adds the line ends itself, so the text is split first; an empty piece at the end would
    // become a blank line, for which the reader refuses the whole file.
    const QString path =
        Write(QString::fromStdString(pelk::gen::BulkOrderText(generated_->universe, options))
                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
              "BulkOrders.csv");
    const bulk::FileContent got = bulk::ReadFile(path, 1);
    // A derivative line under the server's own name of the NSE derivatives market, which the
    // exchange list does not offer, would go out with another market's codes.
    QString future;
    for (const bulk::LoadedRow& row : got.rows) {
        if (row.fields[bulk::Product] == QLatin1String("FUTIDX")) {
            QStringList f = row.fields;
            // Only the exchange is replaced, so a refusal must come from that name. The check
            // needs the names set above and has to run before they are put back.
            f[bulk::Exch] = QStringLiteral("NFO");
            future = bulk::CheckLine(f, row.symbol);
        }
    }
    // Put back before the first assert that could leave the test, so a failure here does not pass
    // the changed names on to later tests.
    n = keep;
    ASSERT_TRUE(got.ok) << got.message.toStdString();
    QStringList passed;
    QStringList refused;
    for (const bulk::LoadedRow& row : got.rows) {
        (row.refusal.isEmpty() ? passed : refused) << row.fields[bulk::Exch];
    }
    // The order follows the file, so the two lists also show which exchanges' lines were refused.
    EXPECT_EQ(passed, (QStringList{"NSE", "BSE", "Rix", "Vey", "NSE", "NSE", "NSE", "NCDEX"}));
    EXPECT_EQ(refused, (QStringList{"BSE", "NSE"}));
    // lines includes the header, so it is taken off first: ten rows and two lines already sent
    // make twelve orders.
    EXPECT_EQ(got.lines.size() - 1, got.rows.size() + 2) << "two lines were sent before";
    EXPECT_TRUE(
        future.startsWith(QLatin1String("the exchange NFO is none of this session's "
                                        "markets (NSE, BSE")))
        << future.toStdString();
}

}  // namespace
