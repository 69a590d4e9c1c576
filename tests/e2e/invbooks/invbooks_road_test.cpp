// The investor order books against pelksim through the real link: a busy investor's orders come
// page by page into the grids and the query ends on its kind; a cancel of a queried order hands
// the order to its cache before the request, and pelksim answers it; a query that never ends
// releases the window after the timeout; an investor the server refuses gives an empty book.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "books/InvestorIdBox.h"
#include "books/frmInvesterSpdQuery.h"
#include "books/frmInvestorOrdBook.h"
#include "core/err/HuntERR31.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/platform/library.h"
#include "pelk/records/framework.h"
#include "pelk/records/orders.h"
#include "pelk/sim/book_queries.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/QueryEnd.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/RoadWait.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

namespace rec = pelk::records;
using pelk::orders::testing::OrderHost;

// The order the investor record and the cancel request reach the bus in.
std::mutex gLock;
std::vector<std::pair<QString, QStringList>>& Seen() {
    static std::vector<std::pair<QString, QStringList>> seen;
    return seen;
}
QString Text(const char16_t* p) {
    return p == nullptr ? QString() : QString::fromUtf16(p);
}
int32_t Watch(const char16_t* topic, const char16_t*, void* data, intptr_t) {
    const QString t = QString::fromUtf16(topic);
    QStringList texts;
    if (t == QLatin1String("EQORMOINVRQ")) {
        const auto* r = static_cast<const rec::InvestorOrderRec*>(data);
        texts = {Text(r->rec_InvestorId), Text(r->rec_Symbol),
                 QString::number(r->rec_InstrumentType), Text(r->rec_OrderRefNo)};
    } else {
        const auto* c = static_cast<const rec::OrderCancelRec*>(data);
        texts = {Text(c->InvestorID), Text(c->OrderRefNo)};
    }
    const std::lock_guard lock(gLock);
    Seen().emplace_back(t, texts);
    return 0;
}

class InvBooksRoad : public ::testing::Test {
protected:
    explicit InvBooksRoad(std::string user = pelk::orders::testing::kDealer)
        : road_(host_, std::move(user)) {}
    void SetUp() override {
        road_.AddComponent("OrderLookup", "InitialiseOrderLookup");
        road_.AddComponent("OrderTrail", "InitialiseOrderTrail");
        road_.AddComponent("DerivEntry", "InitialiseDerivEntry");
        std::string error;
        ASSERT_TRUE(road_.Start(&error)) << error;
        books_ = pelk::sim::BookQueriesOf(road_.sim());
        ASSERT_NE(books_, nullptr);
        notification::NotifyPump::Install();
        notification::CreateNotifyWindow();
        notification::InstallRoad();
        // What the program's start-up subscribes for every query window.
        for (const char* topic : {"UIQURYEND", "ENBLREFSH"}) {
            notification::MainSubscriptions::Subscribe(mdlMainGenericCode::ClientHandle(),
                                                       QString::fromLatin1(topic));
        }
        auto& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        mdlMain::InitEnum();
        session::Session().Edition = 4;
        session::Session().ConfigFolder = QString::fromStdString(host_.root().string()) + "/";
    }
    void TearDown() override {
        forms::FormRegistry::DestroyAll();
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }
    void Pump() {
        host_.Notifies();
        QCoreApplication::processEvents();
        notification::DispatchNotify(0, 0);
    }
    template <typename Pred>
    bool Until(Pred done, int ms = 10000) {
        return uitest::PumpUntil(
            done, [this] { Pump(); }, ms);
    }
    // The filters of a query over the whole model's days.
    void Filters(books::InvestorOrdBookBase& book, const char* product, const QString& investor) {
        book.ensureLoaded();
        auto* exchange = book.findChild<forms::VbComboBox*>(QStringLiteral("cmbExchange"));
        exchange->Clear();
        exchange->AddItem(QStringLiteral("NSE"));
        exchange->setCurrentIndex(0);
        auto* products = book.findChild<forms::VbComboBox*>(QStringLiteral("cmbProduct"));
        products->Clear();
        products->AddItem(QString::fromLatin1(product));
        products->setCurrentIndex(0);
        const auto days = books_->Books().days;
        const auto date = [](int32_t d) { return QDate(d / 10000, d / 100 % 100, d % 100); };
        book.findChild<QDateEdit*>(QStringLiteral("dtpicStartDate"))->setDate(date(days.front()));
        book.findChild<QDateEdit*>(QStringLiteral("dtpicEndDate"))->setDate(date(days.back()));
        book.investorBox().setText(investor);
    }
    // The orders a query of the filters above answers: the client's of the product on NSE.
    // The client's orders the order query lists; a spread order is the spread query's.
    size_t Expected(const std::string& client, bool equity) const {
        size_t n = 0;
        for (const auto& o : books_->Books().orders) {
            const bool spread = o.instrument != nullptr && o.instrument->spreadBuyToken != 0;
            n += o.client == client && (o.product == 2) == equity && o.exchange == 0 && !spread ? 1
                                                                                                : 0;
        }
        return n;
    }
    // A Refresh and its end. Under load the link may still be coming up right after the log-on
    // and end the first query unsent; a query the server never saw is asked once more.
    bool Refreshed(books::InvestorOrdBookBase& book) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const size_t before = road_.sim().RequestCount("ORBQRYRQ");
            book.cmdrefresh_Click();
            if (!Until([&] { return !book.querying(); })) {
                return false;
            }
            if (road_.sim().RequestCount("ORBQRYRQ") > before) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }
    static void Shot(QWidget& w, const char* name, int height) {
        w.resize(1000, height);
        w.show();
        uitest::ProcessEventsFor(50);
        w.grab().save(QStringLiteral(PELK_TEST_OUTPUT_DIR "/") + QString::fromLatin1(name));
    }

    OrderHost host_;
    pelk::orders::testing::OrderRoad road_;
    std::shared_ptr<pelk::sim::BookQueries> books_;
    uitest::ScriptedPrompt prompt_;
};

TEST_F(InvBooksRoad, ABusyInvestorsOrdersComePageByPageAndACancelGoesThroughTheCache) {
    ASSERT_EQ(road_.sim().Command("set query.pagesize 10"), "ok");
    auto& book = forms::FormRegistry::Get<frmInvestorOrdBook>();
    Filters(book, "EQUITY", QStringLiteral("INV0001"));
    const size_t equity = Expected("INV0001", true);
    ASSERT_GT(equity, 10u);
    ASSERT_TRUE(Refreshed(book)) << err::ReportText().toStdString();
    grid::MemTable& t = book.grdThis()->table();
    EXPECT_EQ(static_cast<size_t>(t.recordCount()), equity);
    EXPECT_GE(road_.sim().RequestCount("ORBQRYRQ"), (equity + 9) / 10);
    EXPECT_EQ(notification::PendingQuery(notification::kInvestorOrderBook), 0);
    EXPECT_TRUE(book.findChild<QPushButton*>(QStringLiteral("cmdrefresh"))->isEnabled());

    // The split view asks the derivative orders; each side in its grid, all in the hidden one.
    auto& split = forms::FormRegistry::Get<frmInvestorOrdBook_Split>();
    Filters(split, "FUTOPT", QStringLiteral("INV0001"));
    split.cmdrefresh_Click();
    ASSERT_TRUE(Until([&] { return !split.querying(); }));
    const size_t deriv = Expected("INV0001", false);
    EXPECT_EQ(static_cast<size_t>(split.grdThis()->table().recordCount() +
                                  split.grdThis1()->table().recordCount()),
              deriv);
    EXPECT_EQ(static_cast<size_t>(split.grdThis2()->table().recordCount()), deriv);
    split.grdThis()->table().first();
    split.FixControls();
    Shot(split, "e2e_frmInvestorOrdBook_Split.png", 560);

    // A pending equity order: its record reaches the bus before its cancel, under the investor.
    int pending = -1;
    for (int r = 0; r < t.recordCount() && pending < 0; ++r) {
        const QString s = t.value(r, t.fieldIndex(QStringLiteral("Status"))).toString();
        if (s == QLatin1String("PENDING") || s == QLatin1String("PARTIALLY EXECUTED")) {
            pending = r;
        }
    }
    ASSERT_GE(pending, 0);
    const uint32_t bus = platform::LoadLibrary("Dispatcher.dll");
    auto* subscribe = platform::BindProc<rec::SubscribeTopicFn>(bus, "SubscribeTopic");
    int32_t id = 91;
    for (const char* topic : {"EQORMOINVRQ", "EQORCARQ", "PMORCARQ"}) {
        ASSERT_EQ(subscribe(&id, &topic, &topic, &Watch), 0);
    }
    book.grdThis()->setFocusedRow(pending);
    const QString ref = t.fieldByName(QStringLiteral("OrderRefNo")).toString();
    const QString symbol = t.fieldByName(QStringLiteral("Symbol")).toString();
    const QString series = t.fieldByName(QStringLiteral("Series")).toString().trimmed();
    book.FixControls();
    EXPECT_TRUE(book.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->isEnabled());
    EXPECT_TRUE(book.findChild<QPushButton*>(QStringLiteral("CmdModify"))->isEnabled());
    Shot(book, "e2e_frmInvestorOrdBook.png", 380);
    book.cmdCancel_Click();
    ASSERT_EQ(Seen().size(), 2u) << err::ReportText().toStdString();
    EXPECT_EQ(Seen()[0].first, QStringLiteral("EQORMOINVRQ"));
    EXPECT_EQ(Seen()[0].second,
              QStringList({"INV0001",
                           series.isEmpty() ? symbol : symbol + QStringLiteral(" (") + series + ")",
                           "2", ref}));
    EXPECT_EQ(Seen()[1].second, QStringList({"INV0001", ref}));
    const QString request = Seen()[1].first == QLatin1String("EQORCARQ") ? "EQORCARQ" : "PMORCARQ";
    EXPECT_TRUE(road_.sim().WaitRequests(request.toStdString(), 1, 60000));

    // Asked again, the book shows the order as the server now holds it.
    ASSERT_TRUE(Refreshed(book)) << err::ReportText().toStdString();
    QString status;
    for (int r = 0; r < t.recordCount(); ++r) {
        if (t.value(r, t.fieldIndex(QStringLiteral("OrderRefNo"))).toString() == ref) {
            status = t.value(r, t.fieldIndex(QStringLiteral("Status"))).toString();
        }
    }
    EXPECT_EQ(status, QStringLiteral("CANCELED"));
}

// A spread the investor spread book lists as pending cancels like any order: its Cancel goes
// out through DerivEntry as the spread cancel, and asked again the book shows it cancelled.
TEST_F(InvBooksRoad, APendingSpreadOfTheSpreadBookCancels) {
    const auto spreads = books_->Books().spreads;
    const auto pending = std::find_if(spreads.begin(), spreads.end(), [](const auto& s) {
        return s.status == pelk::gen::kStatusPending;
    });
    ASSERT_NE(pending, spreads.end());
    auto& book = forms::FormRegistry::Get<frmInvesterSpdQuery>();
    Filters(book, "FUTOPT", QString::fromStdString(pending->client));
    ASSERT_TRUE(Refreshed(book)) << err::ReportText().toStdString();
    grid::MemTable& t = book.grdThis()->table();
    // The row's status and pending quantity.
    const auto statusOf = [&] {
        for (int r = 0; r < t.recordCount(); ++r) {
            if (t.value(r, t.fieldIndex(QStringLiteral("OrderRefNo"))).toString().trimmed() ==
                QString::fromStdString(pending->orderNo)) {
                book.grdThis()->setFocusedRow(r);
                return t.value(r, t.fieldIndex(QStringLiteral("Status"))).toString() + " " +
                       t.value(r, t.fieldIndex(QStringLiteral("Pend.Qty"))).toString();
            }
        }
        return QString();
    };
    ASSERT_EQ(statusOf(), QStringLiteral("PENDING ") + QString::number(pending->quantity));
    book.FixControls();
    ASSERT_TRUE(book.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->isEnabled());
    book.cmdCancel_Click();
    ASSERT_TRUE(road_.sim().WaitRequests("DRSPCARQ", 1, 60000)) << err::ReportText().toStdString();
    ASSERT_TRUE(Until([&] { return road_.orders().OrderStatus(pending->orderNo) == 3; }));
    ASSERT_TRUE(Refreshed(book)) << err::ReportText().toStdString();
    EXPECT_EQ(statusOf(), QStringLiteral("CANCELED 0"));
}

TEST_F(InvBooksRoad, AQueryWithoutAnEndIsReleasedAndARefusedInvestorGivesAnEmptyBook) {
    auto& book = forms::FormRegistry::Get<frmInvestorOrdBook>();
    Filters(book, "EQUITY", QStringLiteral("NOSUCH01"));
    ASSERT_TRUE(Refreshed(book));
    EXPECT_EQ(book.grdThis()->table().recordCount(), 0);

    // The returned orders alone (edition 4's status "ReturnedOrders"): ReturnOrder is offered.
    Filters(book, "EQUITY", QStringLiteral("INV0001"));
    book.findChild<forms::VbComboBox*>(QStringLiteral("cmbStatus"))
        ->setText(QStringLiteral("ReturnedOrders"));
    book.cmdrefresh_Click();
    ASSERT_TRUE(Until([&] { return !book.querying(); }));
    grid::MemTable& t = book.grdThis()->table();
    ASSERT_GT(t.recordCount(), 0);
    for (int r = 0; r < t.recordCount(); ++r) {
        EXPECT_EQ(t.value(r, t.fieldIndex(QStringLiteral("Status"))).toString(),
                  QStringLiteral("RETURNEDORDERS"));
    }
    book.grdThis()->setFocusedRow(0);
    book.FixControls();
    EXPECT_TRUE(book.findChild<QPushButton*>(QStringLiteral("cmdReturnedOrds"))->isEnabled());
    book.findChild<forms::VbComboBox*>(QStringLiteral("cmbStatus"))->setText(QStringLiteral("ALL"));

    ASSERT_EQ(road_.sim().Command("set drop ORBQRYRQ on"), "ok");
    book.setTimeoutMs(300);
    Filters(book, "EQUITY", QStringLiteral("INV0001"));
    book.cmdrefresh_Click();
    // Nothing answers: the window waits until its timeout, then takes queries again.
    Pump();
    EXPECT_TRUE(book.querying());
    ASSERT_TRUE(Until([&] { return !book.querying(); }, 3000));
    EXPECT_EQ(notification::PendingQuery(notification::kInvestorOrderBook), 0);
}

// An investor's own session: the server answers his own book and refuses another investor's.
class InvBooksInvestorRoad : public InvBooksRoad {
protected:
    InvBooksInvestorRoad() : InvBooksRoad("INV0001") {}
};

TEST_F(InvBooksInvestorRoad, AnotherInvestorsIdIsRefused) {
    session::Session().InvestorLogin = true;
    session::Session().OwnInvestorId = QStringLiteral("INV0001");
    auto& book = forms::FormRegistry::Get<frmInvestorOrdBook>();
    Filters(book, "EQUITY", QStringLiteral("INV0001"));
    ASSERT_TRUE(Refreshed(book));
    EXPECT_EQ(static_cast<size_t>(book.grdThis()->table().recordCount()),
              Expected("INV0001", true));
    // The box is locked to his own id; a request for another one is still refused.
    Filters(book, "EQUITY", QStringLiteral("INV0002"));
    book.cmdrefresh_Click();
    ASSERT_TRUE(Until([&] { return !book.querying(); }));
    EXPECT_EQ(book.grdThis()->table().recordCount(), 0);
    session::Session().InvestorLogin = false;
}

// The investor book scenarios of pelksim are commands it takes.
TEST_F(InvBooksRoad, TheScenariosAreCommandsPelksimTakes) {
    for (const char* name : {"investor_orders_pages.pks", "investor_orders_no_end.pks",
                             "investor_orders_refused.pks"}) {
        QFile file(QStringLiteral(PELK_SCENARIO_DIR "/") + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QByteArray line = raw.trimmed();
            if (line.isEmpty() || line.startsWith('#') || line == "end") {
                continue;
            }
            EXPECT_EQ(road_.sim().Command(line.toStdString()), "ok") << name << ": " << line.data();
        }
    }
    ASSERT_EQ(road_.sim().Command("set query.rc 0"), "ok");
}

}  // namespace
