/*
 * Builds the surroundings the dealer books need so that their windows can run without a server.
 * Records are handed straight to a book through CallResponse, while whatever a book sends goes out
 * over the bus and is copied by Record into one process-wide list. Questions and modal forms are
 * answered by the scripted prompt, and log lines collect in the settings object. Session, market
 * names and order defaults are shared by the whole process, so SetUp writes them anew before each
 * test, and TearDown destroys the windows so that no rows carry over.
 */
#pragma once
// The dealer books' fixture: every market on, the sent records kept, a recording ticket, and the
// books' windows with their rows delivered as the road delivers them.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <limits>
#include <mutex>
#include <vector>

#include "TicketCalls.h"
#include "books/InvestorOrderRows.h"
#include "books/OrderActions.h"
#include "books/frmEQOrdBook.h"
#include "books/frmEQOrdBook_Split.h"
#include "books/frmEQSpreadEntry.h"
#include "books/frmEQTradeBook.h"
#include "books/frmInvestorTradeBook.h"
#include "books/frmOrderTrail.h"
#include "books/frmTotal.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/records/framework.h"
#include "pelk/records/orders.h"
#include "pelk/records/queries.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/BookDownload.h"
#include "shell/modules/GenericCodesWindows.h"
#include "shell/modules/MainState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/OrderModifyContext.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/Items.h"
#include "testsupport/BusRecorders.h"
#include "testsupport/NarrowWorkspace.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/style/ThemeFonts.h"

namespace {

namespace rec = pelk::records;

// Settings with every market on and the log kept.
class Settings : public refdata::SettingSource {
public:
    // Installs itself in place of the current source and keeps that one, so the destructor can put
    // it back; two of these must therefore be destroyed in the reverse order of their
    // construction.
    Settings() { previous_ = refdata::InstallSettings(this); }
    ~Settings() override { refdata::InstallSettings(previous_); }
    bool Enabled(refdata::Market market) override { return enabled.count(market) > 0; }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    void WriteLog(int32_t, int32_t, const QString& text) override { log << text; }
    // Enabled looks into this set at each call, so a test may change the markets in its body,
    // provided it does so before it builds whatever reads them.
    std::set<refdata::Market> enabled = {refdata::Market::Bse, refdata::Market::NseEquity,
                                         refdata::Market::NseFo, refdata::Market::NseCurrency};
    QStringList log;

private:
    refdata::SettingSource* previous_ = nullptr;
};

// What the bus delivered to the recording subscriptions.
struct Sent {
    QString topic;
    QByteArray data;
};
// Held while Record appends, so that deliveries on two threads cannot change the list at the same
// moment.
std::mutex gSentLock;
// The bus calls a plain function without an object to write to, so the records live in a static
// list; SetUp empties it.
std::vector<Sent>& SentRecords() {
    static std::vector<Sent> sent;
    return sent;
}
template <int N>
int32_t Record(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    // The bytes are copied into a QByteArray because the buffer belongs to the sender; the tests
    // read them after the send has returned.
    const std::lock_guard lock(gSentLock);
    SentRecords().push_back(
        {QString::fromUtf16(topic),
         QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(length))});
    return 0;
}

// A recording order ticket with the boxes the fill writes.
class frmEQOrderEntryStandIn : public forms::VbForm, public mdlMain::OrderTicket {
public:
    // The children are found again by object name alone. A name left out here gives a null box,
    // and box() reads the text of what it finds without a check.
    frmEQOrderEntryStandIn() : VbForm(QStringLiteral("frmEQOrderEntry")) {
        for (const char* name : {"cmbexcode", "cmbProduct", "cmbmtype", "cmbsettype", "edtSymbol",
                                 "edtprice", "edtQty", "edtdqty", "cmbfilltype", "edtInvestorID",
                                 "edtTriggerPrice", "edtPercen"}) {
            (new QLineEdit(this))->setObjectName(QString::fromLatin1(name));
        }
        (new QDateEdit(this))->setObjectName(QStringLiteral("ExpDT"));
        (new QLabel(this))->setObjectName(QStringLiteral("lbltxtBoard"));
        (new QPushButton(this))->setObjectName(QStringLiteral("cmdIdBrowser"));
        (new QListWidget(this))->setObjectName(QStringLiteral("lstInvID"));
        (new QListWidget(this))->setObjectName(QStringLiteral("lstDisp"));
    }
    forms::FormBase& form() override { return *this; }
    QWidget* Box(mdlMain::TicketBox box) override {
        return findChild<QWidget*>(mdlMain::TicketBoxName(box));
    }
    void ClearFields() override {}
    void SetasBuy() override {}
    void SetasSell() override {}
    void UpdateFilltype(const QString&) override {}
    // Keeps the exchange of each call, so a test can see that the controls were locked and for
    // which market.
    void EnableOrdModifyControls(const QString& exchange) override { locked << exchange; }
    QString box(const char* name) const {
        return findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    }
    QStringList locked;
};

class DealerBooks : public ::testing::Test {
protected:
    // A recorder on the bus for the topic, gone when the test ends.
    void Subscribe(const char* topic) { recorders_.Subscribe(topic, &Record<0>); }
    void SetUp() override {
        auto& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        n.Mcx = QStringLiteral("MCX-SX");
        n.Ncd = QStringLiteral("NCDEX");
        n.Mcd = QStringLiteral("MCD");
        mdlMain::InitEnum();
        session::Session().Edition = 1;
        session::Session().Logon.UserName = QStringLiteral("DEALER7");
        session::Session().InvestorLogin = false;
        // One folder per test process: ctest runs the tests side by side.
        session::Session().ConfigFolder =
            QDir::tempPath() +
            QStringLiteral("/books_cfg_%1_").arg(QCoreApplication::applicationPid());
        // The order book reads its columns from this file when it is built, so a layout saved by
        // an earlier test in the same process would otherwise decide the columns of this one.
        QFile::remove(session::ConfigFilePath(QStringLiteral("dlrordbk")));
        mdlMain::OrderEntryDefaults().SplitBook = 0;
        mdlMain::OrderEntryDefaults().BuySellColour = 1;
        SentRecords().clear();
    }
    // Runs before the members below are destroyed, so the windows go while the settings and the
    // prompt they may call still exist.
    void TearDown() override { forms::FormRegistry::DestroyAll(); }

    // An NSE buy of 100, wholly pending unless the caller changes it. Product 0 gives the share
    // RELIANCE with its series; another product gives a future without one.
    static mdlMain::CurrentOrderRecord Order(const QString& ref, int status, int product = 0,
                                             int price = 1234500) {
        mdlMain::CurrentOrderRecord o;
        o.raw.Side = 0;
        o.raw.Exchange = 0;
        o.raw.TotalQty = 100;
        o.raw.PendingQty = 100;
        o.raw.Price = price;
        o.raw.Status = status;
        o.raw.SubStatus = 11;
        o.raw.OrderType = 1;
        o.raw.FillType = 0;
        o.raw.Segment = 1;
        o.raw.DisplayProduct = product;
        o.raw.LastChangeDate = 20260105;
        o.raw.ExchangeDate = 20260105;
        o.raw.ExchangeTime = 93015;
        // Differs from the Percentage below on purpose of the check: the book is expected to show
        // 12, which is the converted field and not this raw one.
        o.raw.Percentage = 1250;
        o.raw.BrokerType = 0;
        o.Percentage = 12;
        // Raw prices are in ten-thousandths: 1234500 becomes "123.4500".
        o.PriceText = QString::number(price / 10000.0, 'f', 4);
        o.AvgPriceText = QStringLiteral("0");
        o.TriggerPriceText = QStringLiteral("0");
        o.OrderRef = ref;
        o.InvestorId = QStringLiteral("INV001");
        o.Symbol = product == 0 ? QStringLiteral("RELIANCE") : QStringLiteral("NIFTY26JANFUT");
        o.ExchangeOrderNo = QStringLiteral("1100000012345");
        // The hour has no leading zero here: 93015123456 is 09:30:15 followed by six digits of the
        // second's fraction.
        o.Timestamp = QStringLiteral("93015123456");
        o.Series = product == 0 ? QStringLiteral("EQ") : QString();
        o.BoardCode = QStringLiteral("NR");
        return o;
    }
    // The factors are all 1, so the trade value is plain quantity times price: 10 at 1234500 is 10
    // x 123.45 = 1234.50.
    static mdlMain::CurrentTradeRecord Trade(const QString& no, int side, int exchange, int type,
                                             int qty, int price, const QString& symbol) {
        mdlMain::CurrentTradeRecord t;
        t.raw.Exchange = exchange;
        t.raw.Side = side;
        t.raw.TradeQuantity = qty;
        t.raw.TradePrice = price;
        t.raw.PositionKind = 1;
        t.raw.TransDate = 20260105;
        t.raw.TradeDate = 20260105;
        t.raw.TradeTime = 101502;
        t.raw.DisplayProduct = type;
        t.raw.QtyNum = 1;
        t.raw.QtyDem = 1;
        t.raw.TrdLot = 1;
        t.PriNum = 1;
        t.PriDem = 1;
        t.TradePriceText = QString::number(price / 10000.0, 'f', 4);
        t.ReferenceNo = QStringLiteral("101502000000");
        t.ClientId = QStringLiteral("INV001");
        t.Symbol = symbol;
        t.TradeNo = no;
        t.OrderNo = QStringLiteral("ORD-") + no;
        t.ExchangeOrderNo = QStringLiteral("1100000012345");
        t.ExchangeTradeNo = QStringLiteral("5500") + no;
        t.Series = QStringLiteral("EQ");
        return t;
    }
    // OrdInIt has to come before the first delivery, since it sets up the grid that the rows go
    // into.
    frmEQOrdBook& OrderBook() {
        auto& book = forms::FormRegistry::Get<frmEQOrdBook>();
        book.OrdInIt();
        return book;
    }
    static void Deliver(frmEQOrdBook& book, const mdlMain::CurrentOrderRecord& o) {
        book.CallResponse(o, true);
    }
    // A key that is not in the table gives a null string, which compares equal to an empty one; a
    // test that expects an empty cell should check separately that the row exists.
    static QString Cell(grid::DataGrid& g, const QString& key, const char* field) {
        const int row = g.table().findKey(key);
        return row < 0 ? QString()
                       : g.table()
                             .value(row, g.table().fieldIndex(QString::fromLatin1(field)))
                             .toString();
    }
    static QPushButton* ButtonOf(QWidget& w, const char* name) {
        return w.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Enlarges the window to at least 1000 x 300 but leaves a larger one as it is, then runs the
    // event loop for a moment so that layout and painting are done before the picture is taken.
    static void Shot(QWidget& w, const char* file) {
        w.resize(std::max(w.width(), 1000), std::max(w.height(), 300));
        w.show();
        uitest::ProcessEventsFor(50);
        w.grab().save(QDir::current().absoluteFilePath(QString::fromLatin1(file)));
    }

    // Declared first, so it is installed before the prompt and the recorders are built and taken
    // out after they are gone.
    Settings settings_;
    uitest::ScriptedPrompt prompt_;
    uitest::BusRecorders recorders_{77};
};
}  // namespace
