// The bulk upload's rows and the server's answers to them: a line of no market is refused
// before anything goes out, the demo's own sample file goes out as its lines say, a row the
// server refuses keeps its line unsent with the refusal on the row, and a server lost in the
// middle of a pass leaves the row without an answer named and unsent, with nothing sent on
// the session that follows.
#include "BulkRoad.h"

namespace dealersday {
namespace {

class BulkAnswers : public BulkRoad {
protected:
    static QString Label(const char* name) { return Control<QLabel>("frmBulkOrder", name)->text(); }
    // The message window's log tab, for the failure messages.
    static std::string Log() {
        QString all;
        for (const auto* box :
             Form("frmMessageWindow")->widget()->findChildren<QPlainTextEdit*>()) {
            all += box->toPlainText().right(3000) + "\n----\n";
        }
        return all.toStdString();
    }
    // Equity order requests at pelksim, the program running meanwhile.
    bool Requests(size_t n) {
        return uitest::WaitFor([&] { return road_.sim().RequestCount("EQORADRQ") >= n; },
                               kAnswerMs);
    }
    // The grid's rows without the caption line.
    static QStringList DataRows() { return GridRows().mid(1); }
    // The demo's first future of an index, as the masters name it.
    static const pelk::gen::Instrument& IndexFuture() {
        for (const pelk::gen::Instrument& i : Universe().instruments) {
            if (i.segment == pelk::gen::Segment::NseFo && i.contractName.rfind("FUTIDX", 0) == 0 &&
                i.contractName.find("-SPD") == std::string::npos) {
                return i;
            }
        }
        ADD_FAILURE() << "no index future";
        return Universe().instruments.front();
    }
    // Writes the lines, then waits in the window until the pass is over.
    void PlaceAndWait() {
        auto* place = Control<QPushButton>("frmBulkOrder", "Command1");
        ASSERT_TRUE(place->isEnabled()) << Label("Label1").toStdString();
        hands::Click(place);
        ASSERT_TRUE(uitest::WaitFor(
            [] { return Control<QPushButton>("frmBulkOrder", "Command2")->isEnabled(); },
            kAnswerMs))
            << "the pass did not end: " << Label("Label1").toStdString() << " "
            << Label("Label2").toStdString();
    }
};

// "NFO" is the server's name of the NSE derivatives market, which the exchange list offers as
// NSE: the line is refused at loading with the exchange named, and only the good line goes out.
TEST_F(BulkAnswers, ALineWhoseExchangeIsNoMarketOfTheSessionIsRefusedBeforeAnythingIsSent) {
    const auto equities = NseEquities(1);
    ASSERT_EQ(equities.size(), 1u);
    const pelk::gen::Instrument& future = IndexFuture();
    const QString nfo = QStringList{"NFO",
                                    "FUTIDX",
                                    QString::fromStdString(future.contractName),
                                    "",
                                    "CARYFWD",
                                    QString::number(future.lotSize),
                                    "GFD",
                                    Price(future.basePrice1e4),
                                    "INV0001",
                                    "BUY",
                                    "LMT",
                                    "",
                                    "NO",
                                    "0",
                                    ""}
                            .join(u',');
    const QString path = Write({nfo, Line(*equities[0], 1, "INV0001")});
    const size_t derivatives = road_.sim().RequestCount("DRORADRQ") +
                               road_.sim().RequestCount("CMORADRQ") +
                               road_.sim().RequestCount("CUORADRQ");
    const size_t equity = road_.sim().RequestCount("EQORADRQ");
    InBulkWindow(path, [&](forms::FormBase&) {
        ASSERT_EQ(DataRows().size(), 2);
        EXPECT_TRUE(Told("line 2 refused: the exchange NFO is none of this session's markets"))
            << prompt_.messageTexts().join('|').toStdString();
        PlaceAndWait();
        EXPECT_EQ(DataRows().size(), 1) << "the refused line stays in the grid";
    });
    EXPECT_TRUE(road_.sim().WaitRequests("EQORADRQ", equity + 1, kAnswerMs));
    QTest::qWait(300);
    EXPECT_EQ(road_.sim().RequestCount("DRORADRQ") + road_.sim().RequestCount("CMORADRQ") +
                  road_.sim().RequestCount("CUORADRQ"),
              derivatives)
        << "nothing went out for the line of no market";
    const QStringList lines = FileLines(path);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].contains(",NO,")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(",YES,")) << lines[2].toStdString();
    ExpectMenusUsable();
}

// The sample file the demo installs: every line the window sends is taken by the server, none
// goes out under another market's codes.
TEST_F(BulkAnswers, TheDemosSampleFileGoesOutAsItsLinesSay) {
    const QString path = QString::fromStdString((road_.Config() / "BulkOrders.csv").string());
    ASSERT_TRUE(QFile::exists(path));
    InBulkWindow(path, [&](forms::FormBase&) {
        const QStringList rows = DataRows();
        ASSERT_FALSE(rows.isEmpty());
        PlaceAndWait();
        // What is left was refused at loading; the server refused nothing.
        EXPECT_FALSE(Told("refused by the server"))
            << prompt_.messageTexts().join('|').toStdString();
        EXPECT_FALSE(Told("Rejected Reason"));
        EXPECT_LT(DataRows().size(), rows.size());
    });
    // Every derivative line, under NSE and NCDEX, went out and was taken.
    int derivatives = 0;
    for (const QString& line : FileLines(path).mid(1)) {
        const QStringList f = QString(line).remove(u'"').split(u',');
        ASSERT_EQ(f.size(), 15) << line.toStdString();
        if (f[1] != QLatin1String("EQUITY")) {
            ++derivatives;
            EXPECT_EQ(f[12], "YES") << line.toStdString();
        }
    }
    EXPECT_EQ(derivatives, 5);
    ExpectMenusUsable();
}

// A row the server refuses between two it takes: its refusal stands on the row, its line stays
// NO, and the rows around it are marked as the server took them.
TEST_F(BulkAnswers, ARowTheServerRefusesKeepsItsRefusalAndItsLineUnsent) {
    const auto equities = NseEquities(3);
    ASSERT_EQ(equities.size(), 3u);
    const QString path = Write({Line(*equities[0], 1, "INV0001"), Line(*equities[1], 1, "INV0003"),
                                Line(*equities[2], 1, "INV0005")});
    // Each answer waits, so the server's mind can change between two rows; the notices go
    // on their own meanwhile.
    ASSERT_EQ(road_.sim().Command("set notify push"), "ok");
    ASSERT_EQ(road_.sim().Command("set delay EQORADRQ 1500"), "ok");
    orders_->SetRejection(10, "Invalid investor");
    const size_t before = road_.sim().RequestCount("EQORADRQ");
    InBulkWindow(path, [&](forms::FormBase&) {
        hands::Click(Control<QPushButton>("frmBulkOrder", "Command1"));
        ASSERT_TRUE(Requests(before + 1)) << Log();
        orders_->SetAnswer(pelk::sim::OrderAnswer::RejectBySystem);
        ASSERT_TRUE(Requests(before + 2)) << Log();
        orders_->SetAnswer(pelk::sim::OrderAnswer::Accept);
        ASSERT_TRUE(uitest::WaitFor(
            [] { return Control<QPushButton>("frmBulkOrder", "Command2")->isEnabled(); },
            kAnswerMs));
        const QStringList rows = DataRows();
        ASSERT_EQ(rows.size(), 1) << rows.join('\n').toStdString();
        EXPECT_TRUE(rows[0].contains("INV0003")) << rows[0].toStdString();
        EXPECT_EQ(Label("Label2"), "2 accepted, 1 refused");
    });
    ASSERT_EQ(road_.sim().Command("set delay EQORADRQ 0"), "ok");
    EXPECT_EQ(road_.sim().RequestCount("EQORADRQ"), before + 3);
    EXPECT_TRUE(Told("Order line 3 refused by the server: Invalid investor"))
        << prompt_.messageTexts().join('|').toStdString();
    const QStringList lines = FileLines(path);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].contains(",YES,")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(",NO,")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].contains(",YES,")) << lines[3].toStdString();
    ExpectMenusUsable();
}

// Rows for investors the dealer does not hold are refused before anything goes out, each with
// its line and ID; the count says what the server made of the rest, and the next file loaded
// starts it again.
TEST_F(BulkAnswers, RowsOfInvestorsNotInTheDealersListAreRefusedBeforeAnythingIsSent) {
    const auto equities = NseEquities(4);
    ASSERT_EQ(equities.size(), 4u);
    const QString path =
        Write({Line(*equities[0], 1, "NOSUCHCLIENT"), Line(*equities[1], 1, "INV0004ABCD"),
               Line(*equities[2], 1, "INV0099"), Line(*equities[3], 1, "INV0001")});
    const size_t before = road_.sim().RequestCount("EQORADRQ");
    InBulkWindow(path, [&](forms::FormBase&) {
        ASSERT_NO_FATAL_FAILURE(PlaceAndWait());
        EXPECT_EQ(Label("Label1"), "Batch Order Sent");
        EXPECT_EQ(Label("Label2"), "1 accepted, 0 refused");
        EXPECT_EQ(Label("Label3"), "of 1");
        // Another file: nothing of it has gone out.
        const QString next = QDir(dir_.path()).filePath(QStringLiteral("next.csv"));
        QFile::copy(path, next);
        prompt_.answerOpenFile(next);
        hands::Click(Control<QPushButton>("frmBulkOrder", "Command5"));
        ASSERT_TRUE(uitest::WaitFor([&] { return GridRows().size() == 4; }, kAnswerMs))
            << GridRows().join('\n').toStdString();
        EXPECT_FALSE(Control<QLabel>("frmBulkOrder", "Label2")->isVisible() &&
                     !Label("Label2").isEmpty())
            << Label("Label2").toStdString();
        EXPECT_NE(Label("Label1"), "Batch Order Sent");
        // The entry panel dropped down before the window closes.
        hands::Click(Control<QPushButton>("frmBulkOrder", "Command4"));
        EXPECT_TRUE(Control("frmBulkOrder", "Picture1")->isVisible());
    });
    // Opened again, the window is as at its first opening: no pass's figures, the panel folded.
    bool looked = false;
    prompt_.onModal([&](forms::FormBase& w) {
        looked = true;
        EXPECT_TRUE(Label("Label1") == QLatin1String("Click to Place Bulk Order") ||
                    Label("Label1") == QLatin1String("Click for Batch Upload"))
            << Label("Label1").toStdString();
        EXPECT_FALSE(Control("frmBulkOrder", "Label2")->isVisible());
        EXPECT_FALSE(Control("frmBulkOrder", "Picture1")->isVisible());
        hands::Click(Control<QPushButton>("frmBulkOrder", "Command2"));
        if (w.Visible()) {
            w.Hide();
        }
    });
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniBulkOrder"))));
    EXPECT_TRUE(looked);
    uitest::ProcessEventsFor(300);
    EXPECT_EQ(road_.sim().RequestCount("EQORADRQ"), before + 1);
    for (const auto& [line, id] :
         {std::pair{2, "NOSUCHCLIENT"}, std::pair{3, "INV0004ABCD"}, std::pair{4, "INV0099"}}) {
        const std::string told = "Order line " + std::to_string(line) + " refused: investor " + id +
                                 " is not in your investor list";
        EXPECT_TRUE(Told(told.c_str())) << told;
    }
}

// The server goes away with a row sent and unanswered, and comes back as a new server: the
// pass stops when the link drops, names that row, keeps its line and the later ones NO, sends
// nothing over the session that follows, and the window's Close and Browse work.
TEST_F(BulkAnswers, AServerLostInThePassLeavesTheUnansweredRowNamedAndUnsent) {
    const auto equities = NseEquities(5);
    ASSERT_EQ(equities.size(), 5u);
    QStringList file;
    for (const pelk::gen::Instrument* i : equities) {
        file << Line(*i, 1, "INV0001");
    }
    const QString path = Write(file);
    ASSERT_EQ(road_.sim().Command("set notify push"), "ok");
    ASSERT_EQ(road_.sim().Command("set delay EQORADRQ 1500"), "ok");
    const size_t before = road_.sim().RequestCount("EQORADRQ");
    InBulkWindow(path, [&](forms::FormBase&) {
        hands::Click(Control<QPushButton>("frmBulkOrder", "Command1"));
        // The second row is at the server, its answer not yet on the way: the server dies.
        ASSERT_TRUE(Requests(before + 2)) << Log();
        ASSERT_EQ(road_.sim().Command("set port.primary refuse"), "ok");
        ASSERT_EQ(road_.sim().Command("set port.backup refuse"), "ok");
        ASSERT_EQ(road_.sim().Command("inject drop all").rfind("ok", 0), 0u);
        ASSERT_TRUE(uitest::WaitFor(
            [] { return Control<QPushButton>("frmBulkOrder", "Command2")->isEnabled(); },
            kAnswerMs))
            << "the pass did not stop: " << Label("Label1").toStdString();
        EXPECT_TRUE(Told("No answer came for line 3 ("))
            << prompt_.messageTexts().join('|').toStdString();
        EXPECT_TRUE(Control<QPushButton>("frmBulkOrder", "Command5")->isEnabled());
        EXPECT_EQ(DataRows().size(), 4) << GridRows().join('\n').toStdString();
        // The server comes back, knowing no session of before (what the session's end then
        // does to the open windows is the log-off's, at its own time).
        road_.sim().Restart();
        ASSERT_EQ(road_.sim().Command("set delay EQORADRQ 0"), "ok");
        ASSERT_EQ(road_.sim().Command("set port.primary accept"), "ok");
        ASSERT_EQ(road_.sim().Command("set port.backup accept"), "ok");
        uitest::ProcessEventsFor(3000);
        EXPECT_EQ(road_.sim().RequestCount("EQORADRQ"), before + 2)
            << "nothing went out on the session that followed";
    });
    const QStringList lines = FileLines(path);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[1].contains(",YES,")) << lines[1].toStdString();
    for (int n = 2; n < 6; ++n) {
        EXPECT_TRUE(lines[n].contains(",NO,")) << n << ": " << lines[n].toStdString();
    }
}

}  // namespace
}  // namespace dealersday
