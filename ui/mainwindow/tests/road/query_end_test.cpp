#include <QPushButton>

#include <memory>
#include <optional>
#include <thread>

#include "RoadFixture.h"
#include "core/notification/NotifyPump.h"
#include "shell/modules/QueryButtons.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"
#include "shell/notification/ReplyRoutes.h"
#include "shell/notification/StatementRows.h"

namespace {

using namespace roadtest;
using notification::MarkQueryPending;
using notification::PendingQuery;
using notification::QueryEnd;
using notification::RefreshAll;

// A querying window of one kind waiting for its answer: Refresh disabled, the close box
// greyed. It takes the end of its kind as a window's registration connects it.
struct Waiting {
    explicit Waiting(int32_t kind) : window("frmWaiting") {
        window.ensureLoaded();
        refresh = new QPushButton("Refresh", &window);
        refresh->setObjectName("cmdrefresh");
        refresh->setEnabled(false);
        window.setCloseButtonEnabled(false);
        window.Show();
        QObject::connect(&notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
                         &window, [this, kind](notification::QueryEnding& end) {
                             if (end.kind == kind) {
                                 modules::GiveBackButtons(window, *refresh);
                             }
                         });
    }
    bool released() const { return refresh->isEnabled() && window.closeButtonEnabled(); }
    fakes::Window window;
    QPushButton* refresh;
};

class QueryEndTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        RefreshAll();  // no marks left from elsewhere
        QObject::connect(
            &notification::QueryRows(), &notification::QueryRowRoad::queryEnded, &recorder_,
            [this](notification::QueryEnding& end) {
                ends_ << QStringLiteral("%1/%2/%3%4")
                             .arg(end.kind)
                             .arg(end.step)
                             .arg(end.refreshAll ? "all" : "one")
                             .arg(end.fundBook == notification::FundBookQuery::None
                                      ? QString()
                                      : "/" + QString::number(static_cast<int>(end.fundBook)));
                end.taken = end.step == takeAt_;
            });
    }
    QObject recorder_;
    QStringList ends_;
    int takeAt_ = -1;  // the step a window takes, ending the turns
};

TEST_F(QueryEndTest, TheEndOfOneQueryReleasesOnlyItsKind) {
    Waiting cash(notification::kCashStatement);
    Waiting stock(notification::kStockStatement);
    MarkQueryPending(notification::kCashStatement);
    MarkQueryPending(notification::kStockStatement);
    for (int32_t kind : {0, 24, -3}) {
        QueryEnd(kind);
    }
    EXPECT_FALSE(cash.released());
    EXPECT_EQ(PendingQuery(notification::kStockStatement), 17);

    int32_t kind = notification::kCashStatement;  // through the bus and the dispatcher
    Publish("UIQURYEND", kind);
    Settle();
    EXPECT_TRUE(cash.released());
    EXPECT_FALSE(stock.released());  // its own end has not come: its mark stays
    EXPECT_EQ(PendingQuery(notification::kCashStatement), 0);
    EXPECT_EQ(PendingQuery(notification::kStockStatement), 17);

    Publish("ENBLREFSH", kind);
    Settle();
    EXPECT_TRUE(stock.released());
    EXPECT_EQ(PendingQuery(notification::kStockStatement), 0);
}

// The kinds where one of several windows takes the end come in turns; the fund books' end
// names the book that asked and ends its wait only once.
TEST_F(QueryEndTest, TurnsOfTheSharedKindsAndTheFundBookKinds) {
    using notification::kMargins;
    using notification::kPositions;
    QueryEnd(kPositions);  // nobody takes it: every turn
    takeAt_ = 1;
    QueryEnd(kPositions);  // the equity derivative window takes it: no later turn
    takeAt_ = -1;
    MarkQueryPending(kPositions);
    MarkQueryPending(kMargins);
    RefreshAll();        // refresh-all: the equity and the equity derivative windows only
    QueryEnd(kMargins);  // nobody takes it: every turn
    takeAt_ = 2;
    QueryEnd(kMargins);  // the currency window takes it: the commodity one has no turn
    takeAt_ = -1;
    EXPECT_EQ(ends_, (QStringList{"5/0/one", "5/1/one", "5/2/one", "5/3/one", "5/0/one", "5/1/one",
                                  "5/0/all", "5/1/all", "7/0/all", "7/1/all", "7/2/all", "7/3/all",
                                  "7/0/one", "7/1/one", "7/2/one", "7/3/one", "7/0/one", "7/1/one",
                                  "7/2/one"}));

    ends_.clear();
    using notification::FundBookQuery;
    const int32_t funds = notification::kFundBooks;
    notification::AwaitFundBookQuery(FundBookQuery::Systematic);
    QueryEnd(funds);  // the systematic book waits for refresh-all only
    EXPECT_EQ(notification::Routes().fundBookWaiting, FundBookQuery::Systematic);
    MarkQueryPending(funds);
    RefreshAll();
    EXPECT_EQ(notification::Routes().fundBookWaiting, FundBookQuery::None);
    QueryEnd(funds);  // no book waits
    notification::AwaitFundBookQuery(FundBookQuery::FundOrders);
    QueryEnd(funds);
    EXPECT_EQ(ends_, (QStringList{"19/0/all/2", "19/0/one/1"}));
}

TEST_F(QueryEndTest, AWindowsTimeoutReleasesItsKindWithALogLine) {
    Waiting margin(notification::kMarginStatement);
    MarkQueryPending(notification::kMarginStatement);
    notification::ReleaseQueryKind(notification::kMarginStatement);
    EXPECT_TRUE(margin.released());
    EXPECT_EQ(PendingQuery(notification::kMarginStatement), 0);
    EXPECT_TRUE(settings_.lines.contains("3/1 Query of kind 11 timed out; window released"));
}

// A stock statement answer: its rows and then its end, however the scan meets them. No row
// may reach the window after its end has given the window its Refresh back.
class EndAfterRowsTest : public QueryEndTest {
protected:
    void SetUp() override {
        QueryEndTest::SetUp();
        stock_.emplace(notification::kStockStatement);
        MarkQueryPending(notification::kStockStatement);
        OnRow({});
    }
    void TearDown() override {
        stock_.reset();
        QueryEndTest::TearDown();
    }
    // Each row counts as shown before or after the end; `also` runs after it is counted.
    void OnRow(std::function<void()> also) {
        Consume(notification::rows::UISTKVIEWP(), "frmStockStatement.CallStockStmt", [this, also] {
            ++(released() ? late_ : rows_);
            if (also) {
                also();
            }
        });
    }
    template <typename Item>
    void Consume(notification::RowSignal<Item>& kind, const QString& name,
                 std::function<void()> consumer) {
        // The fixture's own OnRow hides the recorder of the road.
        RoadTest::OnRow(kind, name, [consumer](const Item&) { consumer(); });
    }
    static void PushAnswer(size_t rows) {
        for (size_t i = 0; i < rows; ++i) {
            Road().UISTKVIEWP.push({});
        }
        Road().UIQURYEND.push(notification::kStockStatement);
    }
    bool released() const { return stock_->released(); }

    std::optional<Waiting> stock_;
    size_t rows_ = 0;
    size_t late_ = 0;
};

TEST_F(EndAfterRowsTest, RowsLandingBehindTheScanAreShownBeforeTheirEnd) {
    // The auction row is scanned between the holdings and the end: while it is handled the
    // whole answer lands from the reply thread, behind the scan's place.
    bool landed = false;
    Consume(notification::rows::UISTACRP(), "frmStockStatement.CallStockAuction", [&] {
        if (!landed) {
            landed = true;
            std::thread([] { PushAnswer(6); }).join();
        }
    });
    Road().UISTACRP.push({});
    ASSERT_TRUE(uitest::WaitFor([&] { return released(); }));
    Settle();
    EXPECT_EQ(rows_, 6U);
    EXPECT_EQ(late_, 0U);
}

TEST_F(EndAfterRowsTest, ANestedLoopInARowKeepsTheEndForAfterTheLastRow) {
    // A row opens a modal loop in which the pump scans again: the rows' own drain is running,
    // so that scan skips them, and must not take the end either. In the last row's loop that
    // row is popped but not shown yet.
    struct Case {
        size_t rows;
        size_t loopAt;
    };
    for (const Case c : {Case{3, 1}, Case{2, 2}}) {
        SCOPED_TRACE(c.loopAt);
        stock_->refresh->setEnabled(false);
        rows_ = late_ = 0;
        bool releasedInLoop = false;
        OnRow([&] {
            if (rows_ == c.loopAt) {
                notification::NotifyPump::RequestDispatch(0);
                uitest::ProcessEventsFor(30);
                releasedInLoop = released();
            }
        });
        PushAnswer(c.rows);
        ASSERT_TRUE(uitest::WaitFor([&] { return released(); }));
        EXPECT_FALSE(releasedInLoop);
        EXPECT_EQ(rows_, c.rows);
        EXPECT_EQ(late_, 0U);
    }
}

TEST_F(EndAfterRowsTest, AnAnswerLongerThanOneTurnsBudgetEndsAfterItsLastRow) {
    const size_t rows = notification::NotifyPump::Budget::kMaxItems + 100;
    PushAnswer(rows);
    QCoreApplication::sendPostedEvents(notification::NotifyPump::Instance(), 0);  // one turn
    EXPECT_LT(rows_, rows);
    EXPECT_FALSE(released());
    ASSERT_TRUE(uitest::WaitFor([&] { return released(); }, 20000));
    EXPECT_EQ(rows_, rows);
    EXPECT_EQ(late_, 0U);
}

}  // namespace
