#include <QPushButton>

#include <memory>
#include <optional>
#include <thread>

#include "RoadFixture.h"
#include "core/notification/NotifyPump.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/ReplyRoutes.h"
#include "shell/notification/StatementRows.h"

namespace {

using namespace roadtest;
using notification::MarkQueryPending;
using notification::PendingQuery;
using notification::QueryEnd;
using notification::RefreshAll;

// A querying window waiting for its answer: Refresh disabled, the close box greyed.
struct Waiting {
    explicit Waiting(const char* name, const QString& caption = {}) : window(name) {
        window.ensureLoaded();
        if (!caption.isEmpty()) {
            window.setCaption(caption);
        }
        refresh = new QPushButton("Refresh", &window);
        refresh->setObjectName("cmdrefresh");
        refresh->setEnabled(false);
        window.setCloseButtonEnabled(false);
        window.Show();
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
    }
};

TEST_F(QueryEndTest, TheEndOfOneQueryReleasesOnlyItsKind) {
    Waiting cash("frmCashStatement");
    Waiting stock("frmStockStatement");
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

TEST_F(QueryEndTest, GroupWindowsHiddenBooksAndTheFundBookKinds) {
    Waiting equity("frmFnoMarginCons", "Equity Derivative-Margin Details");
    Waiting currency("frmFnoMarginCons", "Currency Derivative-Margin Details");
    // The order their queries went out in, as the margin windows number them.
    equity.window.setProperty("marginQuerySeq", 2);
    currency.window.setProperty("marginQuerySeq", 1);
    QueryEnd(notification::kMargins);
    EXPECT_TRUE(equity.released());
    EXPECT_FALSE(currency.released());  // only the window that asked last
    equity.refresh->setEnabled(false);
    MarkQueryPending(notification::kMargins);
    RefreshAll();
    EXPECT_TRUE(equity.released());
    EXPECT_TRUE(currency.released());

    Waiting book("frmMFOrderBook");
    book.window.Hide();
    QueryEnd(notification::kFundOrderBook);
    EXPECT_FALSE(book.released());  // hidden: nothing is enabled

    Waiting systematic("frmMFSysOrderBook");
    notification::AwaitFundBookQuery(notification::FundBookQuery::Systematic);
    QueryEnd(notification::kFundBooks);
    EXPECT_EQ(notification::Routes().fundBookWaiting, notification::FundBookQuery::Systematic);
    EXPECT_FALSE(systematic.released());
    MarkQueryPending(notification::kFundBooks);
    RefreshAll();
    EXPECT_TRUE(systematic.released());
    EXPECT_EQ(notification::Routes().fundBookWaiting, notification::FundBookQuery::None);
}

TEST_F(QueryEndTest, AWindowsTimeoutReleasesItsKindWithALogLine) {
    Waiting margin("frmMarginStatement");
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
        stock_.emplace("frmStockStatement");
        MarkQueryPending(notification::kStockStatement);
        OnRow({});
    }
    void TearDown() override {
        stock_.reset();
        QueryEndTest::TearDown();
    }
    // Each row counts as shown before or after the end; `also` runs after it is counted.
    void OnRow(std::function<void()> also) {
        Consume(&notification::StatementRowRoad::stockViewRow, "frmStockStatement.CallStockStmt",
                [this, also] {
                    ++(released() ? late_ : rows_);
                    if (also) {
                        also();
                    }
                });
    }
    template <typename Item>
    void Consume(void (notification::StatementRowRoad::*signal)(Item), const QString& name,
                 std::function<void()> consumer) {
        // The fixture's own OnRow hides the recorder of the road.
        RoadTest::OnRow(notification::StatementRows(), signal, name,
                        [consumer](Item) { consumer(); });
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
    Consume(&notification::StatementRowRoad::stockAuctionRow, "frmStockStatement.CallStockAuction",
            [&] {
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
