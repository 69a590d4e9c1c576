// DEALER01's Local Order Book against pelksim's book across his sessions: orders traded, resting,
// modified and cancelled in a first session; one traded while nobody is logged on; the log-on
// again; a trade while the link is down and its reconnection; a log-off and on at once while an
// order rests. Each time the book holds every order of the day pelksim holds for him, once, with
// pelksim's quantities and a status that says what pelksim says.
#include <QDir>
#include <QFile>

#include <map>
#include <sstream>

#include "DealersDay.h"

namespace dealersday {
namespace {

// One order as a book or pelksim tells it.
struct Line {
    int total = 0;
    int executed = 0;
    QString status;
    int rows = 0;  // how many rows of the book hold it
    bool operator==(const Line&) const = default;
};

void PrintTo(const Line& l, std::ostream* out) {
    *out << l.total << "/" << l.executed << " " << l.status.toStdString() << " x" << l.rows;
}

std::string Text(const std::map<std::string, Line>& lines) {
    std::ostringstream text;
    for (const auto& [order, l] : lines) {
        text << "\n  " << order << " ";
        PrintTo(l, &text);
    }
    return text.str();
}

class BookAcrossSessions : public DealersDay {
protected:
    // Ctrl+B away from the watch: the whole Local Order Book, every row of its grid's data.
    std::map<std::string, Line> Book() {
        std::map<std::string, Line> lines;
        AwayFromTheWatch();
        hands::Key(Qt::Key_B, Qt::ControlModifier);
        EXPECT_TRUE(uitest::WaitFor(
            [] {
                return Showing("frmEQOrdBook") &&
                       Form("frmEQOrdBook")->Caption() == QLatin1String("Local Order Book");
            },
            kAnswerMs));
        auto* grid = Control<grid::DataGrid>("frmEQOrdBook", "grdThis");
        if (grid == nullptr) {
            return lines;
        }
        const auto field = [&](int r, const char* name) {
            return grid->valueAt(r, QString::fromLatin1(name)).toString().trimmed();
        };
        for (int r = 0; r < grid->table().recordCount(); ++r) {
            Line& l = lines[field(r, "OrderRefNo").toStdString()];
            l.total = field(r, "Tot.Qty").toInt();
            l.executed = field(r, "Exec.Qty").toInt();
            l.status = field(r, "Status");
            ++l.rows;
        }
        return lines;
    }
    // What pelksim holds of the orders the book lists: each once, with the book's word for its
    // status.
    std::map<std::string, Line> Pelksim(const std::map<std::string, Line>& book) {
        std::map<std::string, Line> lines;
        for (const DayOrderRecord& r : orders_->OrdersOfDay()) {
            if (book.contains(r.orderNo) || known_.contains(r.orderNo)) {
                lines[r.orderNo] = {r.quantity, r.executed, StatusWord(r.status), 1};
            }
        }
        return lines;
    }
    // How many lines of the day's journal hold the text.
    int Journal(const char* text) const {
        const QDir logs(
            QString::fromStdString((road_.root() / "Corvane" / "Pelk" / "Logs").string()));
        int lines = 0;
        for (const QString& name : logs.entryList({QStringLiteral("DayJournal*")}, QDir::Files)) {
            QFile file(logs.filePath(name));
            if (file.open(QIODevice::ReadOnly)) {
                lines += static_cast<int>(
                    QString::fromLatin1(file.readAll()).count(QLatin1String(text)));
            }
        }
        return lines;
    }
    // The book's word for pelksim's status; the number itself where it has none here.
    static QString StatusWord(int32_t status) {
        switch (status) {
            case 0:
                return QStringLiteral("PENDING");
            case 1:
                return QStringLiteral("PARTIALLY EXECUTED");
            case 2:
                return QStringLiteral("FULLY EXECUTED");
            case 3:
                return QStringLiteral("CANCELED");
            default:
                return QString::number(status);
        }
    }
    // pelksim's record of the order now.
    DayOrderRecord Order(const DayOrderRecord& placed) const {
        for (const DayOrderRecord& r : orders_->OrdersOfDay()) {
            if (r.orderNo == placed.orderNo) {
                return r;
            }
        }
        return {};
    }
    // The market falls a tick below the resting buy, which trades in full.
    void TradeThrough(const DayOrderRecord& buy) {
        ASSERT_NE(buy.instrument, nullptr);
        ASSERT_EQ(
            road_.sim().Command("inject trade " + std::to_string(buy.instrument->token) + " 0 " +
                                std::to_string(buy.price - buy.instrument->tickSize1e4)),
            "ok");
        ASSERT_TRUE(
            uitest::WaitFor([&] { return Order(buy).executed == Order(buy).quantity; }, kAnswerMs))
            << "order " << buy.orderNo << " did not trade; "
            << road_.sim().Command("state dump orders");
    }

    // The book agrees with pelksim, and lists every order it listed before; the day's journal
    // tells each download once for each log-on.
    void ExpectTheBookAgrees(const char* when, int logOns) {
        SCOPED_TRACE(when);
        std::map<std::string, Line> book;
        std::map<std::string, Line> sim;
        // The downloads' last lines may still be on their way to the journal.
        uitest::WaitFor(
            [&] {
                book = Book();
                sim = Pelksim(book);
                return book == sim && Journal("Order Download Completed") >= logOns &&
                       Journal("Trade Download Completed") >= logOns;
            },
            kAnswerMs);
        EXPECT_EQ(Journal("Order Download Completed"), logOns);
        EXPECT_EQ(Journal("Trade Download Completed"), logOns);
        EXPECT_EQ(book, sim) << "book:" << Text(book) << "\npelksim:" << Text(sim);
        for (const auto& [order, l] : book) {
            known_.insert(order);
        }
    }
    // The orders a book of his listed, and those he placed: each later book lists them too.
    std::set<std::string> known_;
};

TEST_F(BookAcrossSessions, TheBookAgreesWithPelksimThroughLogOnsAndALinkDrop) {
    // A buy that trades, three that rest: one of them modified, one cancelled.
    BuyThatTrades(1);
    const DayOrderRecord resting = PlaceRestingBuy(2, 6);
    const DayOrderRecord modified = PlaceRestingBuy(3, 5);
    const DayOrderRecord cancelled = PlaceRestingBuy(2, 4);
    for (const DayOrderRecord& r : Received()) {
        known_.insert(r.orderNo);
    }
    ASSERT_EQ(known_.size(), 4u);
    OpenBookAt(modified);
    ClickBookButton("cmdmodify");
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
    hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QStringLiteral("8"));
    hands::Click(Control("frmEQOrderEntry", "cmd_Order"));
    ASSERT_TRUE(uitest::WaitFor([&] { return Order(modified).quantity == 8; }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    CloseTicket();
    OpenBookAt(cancelled);
    prompt_.answerMessage(prompt::vbYes);
    ClickBookButton("cmdcancel");
    ASSERT_TRUE(uitest::WaitFor([&] { return Order(cancelled).status == 3; }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    ExpectTheBookAgrees("the first session", 1);

    // Nobody logged on, the market comes to the resting buy; then the next log-on.
    LogOff();
    ASSERT_NO_FATAL_FAILURE(TradeThrough(resting));
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
    LogOn();
    ExpectTheBookAgrees("the next log-on", 2);

    // The link drops; the market comes to the modified buy before the link is back.
    ASSERT_EQ(road_.sim().Command("inject drop persistent").rfind("ok", 0), 0u);
    ASSERT_NO_FATAL_FAILURE(TradeThrough(Order(modified)));
    ASSERT_TRUE(uitest::WaitFor([&] { return Told("Reconnected Successfully"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    ExpectTheBookAgrees("after the reconnection", 2);

    // A log-off and on at once while an order rests, which trades after.
    const DayOrderRecord last = PlaceRestingBuy(1, 3);
    ASSERT_EQ(last.executed, 0) << "the buy did not rest";
    known_.insert(last.orderNo);
    LogOffAndOn();
    ASSERT_NO_FATAL_FAILURE(TradeThrough(last));
    ExpectTheBookAgrees("a log-off and on at once", 3);
}

}  // namespace
}  // namespace dealersday
