#include <QPushButton>

#include <memory>

#include "RoadFixture.h"
#include "core/notification/QueryEnd.h"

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
    // Both must be back: a window with only one of them given back still counts as waiting.
    bool released() const { return refresh->isEnabled() && window.closeButtonEnabled(); }
    fakes::Window window;
    // A child of the window, which deletes it.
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
    // Kinds run from 1 to 23, so these lie below, just above and far below the range; they must
    // change nothing.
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

    // The payload still names the cash kind, yet the stock window is released: this message goes
    // by the marks, not by a kind.
    Publish("ENBLREFSH", kind);
    Settle();
    EXPECT_TRUE(stock.released());
    EXPECT_EQ(PendingQuery(notification::kStockStatement), 0);
}

TEST_F(QueryEndTest, GroupWindowsHiddenBooksAndTheFundBookKinds) {
    // Both windows have the same form name and kind; the caption tells them apart.
    Waiting equity("frmFnoMarginCons", "Equity Derivative-Margin Details");
    Waiting currency("frmFnoMarginCons", "Currency Derivative-Margin Details");
    // The order their queries went out in, as the margin windows number them.
    equity.window.setProperty("marginQuerySeq", 2);
    currency.window.setProperty("marginQuerySeq", 1);
    QueryEnd(notification::kMargins);
    EXPECT_TRUE(equity.released());
    EXPECT_FALSE(currency.released());  // only the window that asked last
    equity.refresh->setEnabled(false);
    // RefreshAll goes through marked kinds only, and QueryEnd above was called without a mark. Now
    // both windows are released, whatever their order.
    MarkQueryPending(notification::kMargins);
    RefreshAll();
    EXPECT_TRUE(equity.released());
    EXPECT_TRUE(currency.released());

    Waiting book("frmMFOrderBook");
    book.window.Hide();
    QueryEnd(notification::kFundOrderBook);
    EXPECT_FALSE(book.released());  // hidden: nothing is enabled

    Waiting systematic("frmMFSysOrderBook");
    // The end of the one query leaves both the flag and the window alone; RefreshAll releases the
    // window and empties the flag.
    session::Flags().FundBookKind = "MFSYS";
    QueryEnd(notification::kFundBooks);
    EXPECT_EQ(session::Flags().FundBookKind, "MFSYS");
    EXPECT_FALSE(systematic.released());
    MarkQueryPending(notification::kFundBooks);
    RefreshAll();
    EXPECT_TRUE(systematic.released());
    EXPECT_TRUE(session::Flags().FundBookKind.isEmpty());
}

TEST_F(QueryEndTest, AWindowsTimeoutReleasesItsKindWithALogLine) {
    Waiting margin("frmMarginStatement");
    MarkQueryPending(notification::kMarginStatement);
    notification::ReleaseQueryKind(notification::kMarginStatement);
    EXPECT_TRUE(margin.released());
    EXPECT_EQ(PendingQuery(notification::kMarginStatement), 0);
    // The 11 in the line is the number of the margin statement kind.
    EXPECT_TRUE(settings_.lines.contains("3/1 Query of kind 11 timed out; window released"));
}

}  // namespace
