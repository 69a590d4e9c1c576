#include <QPushButton>

#include <thread>

#include "RoadFixture.h"
#include "core/notification/BookRows.h"
#include "pelk/platform/window.h"
#include "shell/modules/BookDownload.h"
#include "shell/notification/FamilyWindows.h"
#include "shell/notification/PositionRows.h"
#include "shell/notification/QueryRows.h"
#include "shell/notification/SessionRows.h"
#include "shell/notification/StatementRows.h"

namespace {

using namespace roadtest;

// Rows of two order snapshots at once, each row's strings freed as soon as its callback
// returned, and the cache's NOTIFY 1001 after every row: both books take every row of each
// snapshot once and in its order.
TEST_F(RoadTest, TwoOrderSnapshotsAtOnceReachBothBooksInOrderNoneLost) {
    constexpr int kEquityRows = 100000;
    constexpr int kDerivRows = 10000;
    std::vector<int> next[2][2] = {};  // [book][snapshot]: the rows seen, in order
    bool inOrder = true;
    int seen[2][2] = {};
    // Two recorders stand for the two books, connected as the books connect.
    QObject books[2];
    for (int book = 0; book < 2; ++book) {
        QObject::connect(&notification::BookRows(), &notification::BookRowRoad::orderRow,
                         &books[book], [&, book](const mdlMain::CurrentOrderRecord& row, bool) {
                             const int snapshot = row.raw.Exchange;
                             inOrder = inOrder && row.raw.TotalQty == seen[book][snapshot] &&
                                       row.Symbol == QString::number(row.raw.TotalQty);
                             ++seen[book][snapshot];
                         });
    }
    const rec::SnapshotRowCallback orders = notification::RowCallbackFor("ORDSNAP");
    const rec::SnapshotRowCallback deriv = notification::RowCallbackFor("FOORDSNAP");
    const auto cache = [this](rec::SnapshotRowCallback callback, int snapshot, int rows) {
        const uint32_t notify = notification::NotifyMessage();
        for (int i = 0; i < rows; ++i) {
            rec::OrderRowRec row{};
            row.Exchange = snapshot;
            row.TotalQty = i;
            const QString symbol = QString::number(i);
            row.Symbol =
                platform::SysAllocString(reinterpret_cast<const char16_t*>(symbol.utf16()));
            callback(client_, &row);
            platform::SysFreeString(row.Symbol);
            platform::SendMessage(static_cast<uint32_t>(client_), notify, 1001, 0);
        }
    };
    std::thread equity(cache, orders, 0, kEquityRows);
    std::thread derivatives(cache, deriv, 1, kDerivRows);
    equity.join();
    derivatives.join();
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return seen[1][0] == kEquityRows && seen[1][1] == kDerivRows; }, 30000));
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(seen[0][0], kEquityRows);
    EXPECT_EQ(seen[0][1], kDerivRows);
    (void)next;
}

// A worker and the GUI thread publishing the same topic at once both finish, and every record
// is handled once.
TEST_F(RoadTest, AWorkerAndTheGuiThreadPublishingAtOnceFinish) {
    RecordRow(notification::SessionRows(), &notification::SessionRowRoad::userMessageRow,
              "frmMessageWindow.OrderMessages");
    Texts t;
    rec::UserMessageRec message{0, t("    Pelk : order")};
    notification::MainSubscriptions::Subscribe(client_, "UIORDADDRSP");
    constexpr int kEach = 2000;
    std::thread worker([&] {
        rec::UserMessageRec own{0, message.Text};
        for (int i = 0; i < kEach; ++i) {
            Publish("UIORDADDRSP", own);
        }
    });
    for (int i = 0; i < kEach; ++i) {
        Publish("UIORDADDRSP", message);
    }
    worker.join();
    ASSERT_TRUE(uitest::WaitFor([&] { return calls_.size() == 2 * kEach; }, 10000));
}

TEST_F(RoadTest, RowAndHeaderCodesAndThePendingWindow) {
    RecordRow(notification::QueryRows(), &notification::QueryRowRoad::spreadOrderRow,
              "frmEQOrdSpread.CallResponse",
              [](const notification::SpreadRowItem& row) { return row.PriceText; });
    RecordRow(notification::PositionRows(), &notification::PositionRowRoad::conversionRow,
              "frmEQTradePos.CallResponseCTOD", [](const notification::CtodItem& i) {
                  return i.CTODPriceText + "/" + QString::number(i.raw.st_PriNum);
              });
    RecordRowWithId(notification::StatementRows(), &notification::StatementRowRoad::fnoMarginHeader,
                    "frmFnoMarginCons.CallFnoConsolHeader");
    RecordRowWithId(notification::StatementRows(), &notification::StatementRowRoad::fnoMarginRow,
                    "frmFnoMarginCons.CallFnoSett");
    Texts t;
    rec::SpreadOrderRowRec spread{};
    spread.Price = -50000;
    spread.SpreadSymbol = t("NIFTY-SPD");
    notification::RowCallbackFor("FOSPORDSNAP")(client_, &spread);
    spread.SpreadSymbol = t("NIFTY");
    notification::RowCallbackFor("FOSPORDSNAP")(client_, &spread);
    rec::CTODRowRec ctod{};
    ctod.Price = 25000;
    ctod.st_PriNum = 35000;
    notification::RowCallbackFor("CTODSNAP")(client_, &ctod);
    notification::DispatchNotify(0, 0);  // code 0 takes no book row
    EXPECT_TRUE(calls_.isEmpty());
    notification::DispatchNotify(100, 0);
    notification::DispatchNotify(1003, 0);
    EXPECT_EQ(calls_,
              (QStringList{"frmEQOrdSpread.CallResponse=-5", "frmEQOrdSpread.CallResponse=0",
                           "frmEQTradePos.CallResponseCTOD=2.5/4"}));

    // The derivative margin records reach their window only while it waits, in the order
    // they came whatever their kind.
    struct MarginWindow final : fakes::Window,
                                notification::QueryOrdered,
                                notification::AwaitsAnswer {
        using fakes::Window::Window;
        qint64 QueryNumber() const override { return 1; }
        bool WaitingForAnswer() override { return !refresh->isEnabled(); }
        QPushButton* const refresh = new QPushButton(this);
    } margins("frmFnoMarginCons");
    margins.ensureLoaded();
    notification::JoinFamily(notification::Family::Margins, margins);
    margins.setCaption("Commodity Derivative-Margin Details");
    QPushButton* refresh = margins.refresh;
    rec::ConsolidatedHeaderRec header{};
    rec::ConsolidatedRowRec row{};
    Publish("UIFOCONHDRSP", header);
    notification::DispatchNotify(1005, 0);  // Refresh enabled: dropped
    refresh->setEnabled(false);
    Publish("UIFOCONHDRSP", header);
    Publish("UIFOCONSRSP", row);
    Publish("UIFOCONHDRSP", header);
    notification::DispatchNotify(1005, 0);
    const QString id = QStringLiteral("#") + QString::number(margins.hWnd());
    EXPECT_EQ(calls_.mid(3), (QStringList{"frmFnoMarginCons.CallFnoConsolHeader" + id,
                                          "frmFnoMarginCons.CallFnoSett" + id,
                                          "frmFnoMarginCons.CallFnoConsolHeader" + id}));

    int pending = 0;  // each notice asks for the waiting notice again
    QObject counter;
    QObject::connect(&notification::SessionRows(),
                     &notification::SessionRowRoad::transactionPending, &counter,
                     [&pending] { ++pending; });
    notification::DispatchNotify(7001, 0);
    notification::DispatchNotify(7001, 0);
    EXPECT_EQ(pending, 2);
}

}  // namespace
