// The bulk delete window offscreen: the filter's dependent lists, the symbol checks, the record
// StockOrders decodes for each filter, the request over the bus once confirmed, and the reset.

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <mutex>
#include <set>

#include "Fixtures.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LateBinding.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "entry/frmBulkDelete.h"
#include "pelk/platform/library.h"
#include "pelk/records/framework.h"
#include "shell/modules/mdlMainCodes.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

namespace rec = pelk::records;

// One request as the bus delivered it. The texts are copied out during the callback; the pointers
// left in record should not be followed later.
struct Sent {
    rec::BulkDeleteRec record{};
    QString investor, symbol;
};
// The bus calls a plain function with no argument for a test object, so the list has to be
// reachable without the fixture. SetUp empties it for each test.
std::vector<Sent>& SentRecords() {
    static std::vector<Sent> sent;
    return sent;
}
int32_t Record(const char16_t*, const char16_t*, void* data, intptr_t length) {
    // The bytes are read as the record only when the length fits exactly; anything else is passed
    // over and still answered with 0.
    if (length == sizeof(rec::BulkDeleteRec)) {
        Sent s;
        s.record = *static_cast<const rec::BulkDeleteRec*>(data);
        s.investor = QString::fromUtf16(s.record.InvestorID);
        s.symbol = QString::fromUtf16(s.record.SymbolKey);
        SentRecords().push_back(s);
    }
    return 0;
}
// Subscribes Record for the rest of the process, as nothing here unsubscribes it. The
// confirmed-request test first needs a bus on which nobody takes the request, so no test that runs
// earlier may call this.
void SubscribeBulkDelete() {
    static bool done = false;
    // The flag is set before the asserts, so a failed subscription is not tried again by a later
    // call.
    if (std::exchange(done, true)) {
        return;
    }
    const uint32_t bus = platform::LoadLibrary("Dispatcher.dll");
    ASSERT_NE(bus, 0U);
    auto* subscribe = platform::BindProc<rec::SubscribeTopicFn>(bus, "SubscribeTopic");
    int32_t id = 78;
    const char* topic = "BULKDLRQ";
    ASSERT_EQ(subscribe(&id, &topic, &topic, &Record), 0);
}

class BulkDelete : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        settings_ = new refdatatest::FakeSettings;
        settings_->EnableAll();
        refdatatest::SetDisplayNames();
        refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
        // The three NSE segments share one name, so the exchange list shows a single NSE entry
        // under which EQUITY, FUTOPT and CURFUT are all offered.
        names.NseEquity = names.NseFo = names.NseCurrency = QStringLiteral("NSE");
        mdlMain::InitEnum();
        dir_ = new QTemporaryDir;
        generated_ =
            new refdatatest::Generated(refdatatest::LoadGenerated(dir_->path().toStdString()));
    }
    static void TearDownTestSuite() {
        // The windows are destroyed before the masters and settings they were loaded with.
        forms::FormRegistry::DestroyAll();
        delete generated_;
        delete dir_;
        delete settings_;
    }

protected:
    void SetUp() override {
        session::Session().Edition = 1;
        session::Session().InvestorLogin = false;
        SentRecords().clear();
    }
    // Each test gets a newly loaded window, because the edition and the investor login decide how
    // the window is set up.
    void TearDown() override { forms::FormRegistry::DestroyAll(); }

    // Gives the window already in the registry if there is one. A test that changes the session
    // must call DestroyAll first, or it gets the window set up under the old values.
    frmBulkDelete& Window() {
        auto& w = forms::FormRegistry::Get<frmBulkDelete>();
        w.ensureLoaded();
        w.Show();
        return w;
    }
    static forms::VbComboBox& Combo(frmBulkDelete& w, const char* name) {
        return forms::Control<forms::VbComboBox>(w, QString::fromLatin1(name));
    }
    static QLineEdit& Box(frmBulkDelete& w, const char* name) {
        return *w.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    // The symbol as the window expects it, with the series in brackets: symbol ABC of series EQ
    // gives "ABC (EQ)". An empty text comes back when the segment has no instrument.
    static QString EquitySymbol(pelk::gen::Segment segment) {
        for (const auto& i : generated_->universe.instruments) {
            if (i.segment == segment) {
                return QString::fromStdString(i.symbol + " (" + i.series + ")");
            }
        }
        return {};
    }
    static QString Contract(pelk::gen::Segment segment) {
        for (const auto& i : generated_->universe.instruments) {
            if (i.segment == segment && !i.contractName.empty()) {
                return QString::fromStdString(i.contractName);
            }
        }
        return {};
    }
    // The order matters: choosing the exchange refills the products, and choosing the product
    // refills the segments. An empty product or segment leaves what the earlier choice selected.
    static void Choose(frmBulkDelete& w, const QString& exchange, const QString& product,
                       const QString& segment, const QString& side) {
        Combo(w, "cmbExchange").setText(exchange);
        if (!product.isEmpty()) {
            Combo(w, "cmbProduct").setText(product);
        }
        if (!segment.isEmpty()) {
            Combo(w, "cmbSegment").setText(segment);
        }
        Combo(w, "cmbOrdertype").setText(side);
    }

    static inline refdatatest::FakeSettings* settings_ = nullptr;
    static inline QTemporaryDir* dir_ = nullptr;
    static inline refdatatest::Generated* generated_ = nullptr;
    uitest::ScriptedPrompt prompt_;
};

TEST_F(BulkDelete, TheListsFollowTheExchangeAndTheProduct) {
    frmBulkDelete& w = Window();
    EXPECT_EQ(w.Caption(), QStringLiteral("Bulk Delete"));
    EXPECT_EQ(Combo(w, "cmbExchange").Text(), QStringLiteral("NSE"));
    EXPECT_EQ(Combo(w, "cmbExchange").List(Combo(w, "cmbExchange").ListCount() - 1),
              QStringLiteral("ALL"));
    EXPECT_EQ(Combo(w, "cmbOrdertype").Text(), QStringLiteral("BUY"));
    struct Case {
        const char* exchange;
        const char* product;  // nullptr: what the exchange selects
        QStringList products, segments;
        bool symbolButton;
    };
    // The cases run in this order on the same window, so each one also shows that the lists of the
    // case before it are gone.
    const Case cases[] = {
        {"NSE", nullptr, {"EQUITY", "FUTOPT", "CURFUT", "ALL"}, {"DELIVERY", "INTRADAY"}, true},
        {"NSE", "FUTOPT", {"EQUITY", "FUTOPT", "CURFUT", "ALL"}, {"CARYFWD", "INTRADAY"}, true},
        {"NSE", "ALL", {"EQUITY", "FUTOPT", "CURFUT", "ALL"}, {"ALL"}, true},
        {"BSE CM", nullptr, {"EQUITY"}, {"DELIVERY", "INTRADAY"}, true},
        {"MCX SX", nullptr, {"CURFUT"}, {"CARYFWD", "INTRADAY"}, true},
        {"NCDEX", nullptr, {"FUTCOM"}, {"CARYFWD", "INTRADAY"}, true},
        {"ALL", nullptr, {"ALL"}, {"CARYFWD"}, false},  // no product chosen yet
    };
    for (const Case& c : cases) {
        // A leftover symbol is planted so that the check for an empty box below proves that the
        // choice of exchange cleared it.
        Box(w, "edtSymbol").setText(QStringLiteral("X"));
        Combo(w, "cmbExchange").setText(QString::fromLatin1(c.exchange));
        if (c.product != nullptr) {
            Combo(w, "cmbProduct").setText(QString::fromLatin1(c.product));
        }
        QStringList products, segments;
        for (int i = 0; i < Combo(w, "cmbProduct").ListCount(); ++i) {
            products << Combo(w, "cmbProduct").List(i);
        }
        for (int i = 0; i < Combo(w, "cmbSegment").ListCount(); ++i) {
            segments << Combo(w, "cmbSegment").List(i);
        }
        EXPECT_EQ(products, c.products) << c.exchange;
        EXPECT_EQ(segments, c.segments) << c.exchange;
        EXPECT_TRUE(Box(w, "edtSymbol").text().isEmpty()) << c.exchange;
        EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("cmdInsertSymbol"))->isEnabled(),
                  c.symbolButton)
            << c.exchange;
    }
}

// The record of each filter as StockOrders reads it: exchange, action, position kind, segment,
// board, side, investor and symbol.
TEST_F(BulkDelete, TheRecordOfEachFilter) {
    const QString nseStock = EquitySymbol(pelk::gen::Segment::NseEquity);
    struct Case {
        int edition;
        const char *exchange, *product, *segment, *side, *investor;
        QString symbol;
        const char* board;
        int32_t x, kind, product_, boardIndex, sideIndex;
        QString investorSent, symbolSent;
    };
    // Read across the rows, INTRADAY gives position kind 1, CARYFWD 2 and ALL 3, while BUY gives
    // side 0, SELL 1 and ALL 6. The second row, NSE EQUITY INTRADAY SELL, thus becomes exchange 0,
    // kind 1, product 2, side 1. An investor box that is empty or holds only blanks is sent as one
    // space, whereas a missing symbol is sent as an empty text.
    const Case cases[] = {
        {1, "ALL", "ALL", "ALL", "ALL", "", {}, nullptr, 5, 3, 6, 6, 6, " ", ""},
        {1, "NSE", "EQUITY", "INTRADAY", "SELL", "INV001", nseStock, nullptr, 0, 1, 2, 6, 1,
         "INV001", nseStock},
        {2, "NSE", "CURFUT", "CARYFWD", "BUY", "  ", {}, nullptr, 0, 2, 1, 6, 0, " ", ""},
        {1, "MCX SX", "CURFUT", "INTRADAY", "BUY", "", {}, nullptr, 2, 1, 8, 6, 0, " ", ""},
        {1, "NCDEX", "FUTCOM", "CARYFWD", "ALL", "", {}, nullptr, 3, 2, 0, 6, 6, " ", ""},
        {1, "NSE", "FUTOPT", "CARYFWD", "BUY", "", {}, nullptr, 0, 2, 5, 6, 0, " ", ""},
    };
    for (const Case& c : cases) {
        // The edition has to be set before the window is built again, and the reference from the
        // case before is no longer valid after DestroyAll.
        session::Session().Edition = c.edition;
        forms::FormRegistry::DestroyAll();
        frmBulkDelete& w = Window();
        Choose(w, QString::fromLatin1(c.exchange), QString::fromLatin1(c.product),
               QString::fromLatin1(c.segment), QString::fromLatin1(c.side));
        Box(w, "edtInvestorID").setText(QString::fromLatin1(c.investor));
        Box(w, "edtSymbol").setText(c.symbol);
        ASSERT_TRUE(w.CheckValidation()) << c.exchange << " " << c.symbol.toStdString();
        // texts is the storage behind the record's investor and symbol pointers, so it must live
        // as long as r is read.
        std::u16string texts[2];
        const rec::BulkDeleteRec r = w.BuildRecord(texts);
        EXPECT_EQ(r.ExchangeIndex, c.x) << c.exchange << c.product;
        EXPECT_EQ(r.Action, 1);
        EXPECT_EQ(r.PositionKind, c.kind) << c.exchange << c.product;
        EXPECT_EQ(r.ProductIndex, c.product_) << c.exchange << c.product;
        EXPECT_EQ(r.BoardIndex, c.boardIndex) << c.exchange << c.product;
        EXPECT_EQ(r.SideIndex, c.sideIndex) << c.exchange << c.product;
        EXPECT_EQ(QString::fromUtf16(r.InvestorID), c.investorSent) << c.exchange;
        EXPECT_EQ(QString::fromUtf16(r.SymbolKey), c.symbolSent) << c.exchange;
    }
}

TEST_F(BulkDelete, Edition4SendsTheBoardAndItsCode) {
    session::Session().Edition = 4;
    frmBulkDelete& w = Window();
    EXPECT_FALSE(Combo(w, "cmbExchange").isEnabled());
    EXPECT_FALSE(Combo(w, "cmbSegment").isEnabled());
    EXPECT_FALSE(Combo(w, "CmbBoards").isHidden());
    EXPECT_EQ(Combo(w, "CmbBoards").Text(), QStringLiteral("Normal"));
    // No exchange choice runs here: the symbol box's focus gives the symbol button its state.
    auto* symbolButton = w.findChild<QPushButton*>(QStringLiteral("cmdInsertSymbol"));
    EXPECT_FALSE(symbolButton->isEnabled());
    // The focus event is sent straight to the box, so the check does not depend on the window
    // being active on the offscreen platform.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&Box(w, "edtSymbol"), &focusIn);
    EXPECT_TRUE(symbolButton->isEnabled()) << Combo(w, "cmbExchange").Text().toStdString();
    struct Case {
        const char* board;
        int32_t index;
        const char* suffix;
    };
    // The board goes out twice, as an index and as a suffix of the symbol: Spot gives 1 and "ABC
    // (A)-SP". All has a suffix of its own as well, -NR.
    for (const Case& c :
         {Case{"All", 6, "-NR"}, Case{"Spot", 1, "-SP"}, Case{"Oddlot", 2, "-OD"}}) {
        Combo(w, "CmbBoards").setText(QString::fromLatin1(c.board));
        Box(w, "edtSymbol").setText(QStringLiteral("ABC (A)"));
        std::u16string texts[2];
        const rec::BulkDeleteRec r = w.BuildRecord(texts);
        EXPECT_EQ(r.BoardIndex, c.index) << c.board;
        EXPECT_EQ(QString::fromUtf16(r.SymbolKey), QStringLiteral("ABC (A)") + c.suffix);
    }
    // A symbol of blanks counts as none, and the board's suffix is then left off too; otherwise
    // the record would carry a suffix without a symbol.
    Box(w, "edtSymbol").setText(QStringLiteral("  "));
    std::u16string texts[2];
    EXPECT_EQ(QString::fromUtf16(w.BuildRecord(texts).SymbolKey), QString());
}

TEST_F(BulkDelete, SymbolChecks) {
    frmBulkDelete& w = Window();
    const QString nseStock = EquitySymbol(pelk::gen::Segment::NseEquity);
    struct Case {
        const char* exchange;
        const char* product;
        QString symbol;
        bool passes;
        const char* message;  // nullptr: none
        bool emptied;
    };
    // There are two stages with different results. A symbol that does not end in a bracketed
    // series is refused but left in the box, so the trailing blank fails here. One that has the
    // right form but is not found, such as "ABC (EQ)()", is refused and the box is emptied.
    const Case cases[] = {
        {"NSE", "EQUITY", nseStock, true, nullptr, false},  // a two-letter series passes
        {"NSE", "EQUITY", QStringLiteral("RELIANCE"), false,
         "Enter Symbol with valid Series enclosed within ( )", false},
        {"NSE", "EQUITY", nseStock + QStringLiteral(" "), false,
         "Enter Symbol with valid Series enclosed within ( )", false},
        {"NSE", "EQUITY", QStringLiteral("ABC (EQ)()"), false, "Invalid Symbol.", true},
        {"NSE", "EQUITY", QStringLiteral("NOSUCH (EQ)"), false, "Invalid Symbol.", true},
        {"NSE", "FUTOPT", Contract(pelk::gen::Segment::NseFo), true, nullptr, false},
        {"MCX SX", "CURFUT", Contract(pelk::gen::Segment::McxCurrency), false, "Invalid Symbol.",
         true},
        {"ALL", "ALL", QStringLiteral("ANY"), false, "Invalid Symbol.", true},
    };
    for (const Case& c : cases) {
        // No segment is given, so the one selected by the exchange and product stays.
        Choose(w, QString::fromLatin1(c.exchange), QString::fromLatin1(c.product), {},
               QStringLiteral("BUY"));
        Box(w, "edtSymbol").setText(c.symbol);
        // The prompt keeps the messages of all cases so far, so each case compares the count with
        // the one before its own check.
        const auto before = prompt_.messageTexts().size();
        EXPECT_EQ(w.CheckValidation(), c.passes) << c.symbol.toStdString();
        if (c.message != nullptr) {
            ASSERT_EQ(prompt_.messageTexts().size(), before + 1) << c.symbol.toStdString();
            EXPECT_EQ(prompt_.messageTexts().back(), QString::fromLatin1(c.message));
        } else {
            EXPECT_EQ(prompt_.messageTexts().size(), before) << c.symbol.toStdString();
        }
        EXPECT_EQ(Box(w, "edtSymbol").text().isEmpty(), c.emptied) << c.symbol.toStdString();
    }
}

TEST_F(BulkDelete, ConfirmedRequestGoesOnceResetsAndCancelHides) {
    frmBulkDelete& w = Window();
    // Nobody takes the request yet: the filter stays and there is no log line.
    Choose(w, QStringLiteral("NSE"), QStringLiteral("EQUITY"), QStringLiteral("INTRADAY"),
           QStringLiteral("SELL"));
    Box(w, "edtInvestorID").setText(QStringLiteral("INV001"));
    // The answer is queued before the click, because the question is asked inside
    // cmdBulkDelete_Click.
    prompt_.answerMessage(prompt::vbOK);
    w.cmdBulkDelete_Click();
    EXPECT_TRUE(
        prompt_.messageTexts().contains(QStringLiteral("Bulk Delete request could not be sent.")));
    EXPECT_EQ(Box(w, "edtInvestorID").text(), QStringLiteral("INV001"));
    // Counts afresh at each call, so the same lambda shows no line after the failed request and
    // exactly one after the successful one.
    const auto logged = [&] {
        return std::count(settings_->log.begin(), settings_->log.end(),
                          QStringLiteral("2,1:UIORDERBOOK BULKDELETE REQUEST SENT"));
    };
    EXPECT_EQ(logged(), 0);

    // The filter is still filled in from the failed request, so the next clicks need no new
    // choice.
    SubscribeBulkDelete();
    // Cancel at the question: nothing goes.
    prompt_.answerMessage(prompt::vbCancel);
    w.cmdBulkDelete_Click();
    EXPECT_TRUE(SentRecords().empty());
    prompt_.answerMessage(prompt::vbOK);
    w.cmdBulkDelete_Click();
    // Exactly one record shows that neither the failed request nor the cancelled one was kept and
    // delivered later.
    ASSERT_EQ(SentRecords().size(), 1u);
    EXPECT_EQ(SentRecords()[0].investor, QStringLiteral("INV001"));
    EXPECT_EQ(SentRecords()[0].record.SideIndex, 1);
    EXPECT_EQ(SentRecords()[0].record.PositionKind, 1);
    EXPECT_TRUE(prompt_.messageTexts().contains(
        QStringLiteral("Do you want to perform BulkDelete Operation ? ")));
    EXPECT_EQ(logged(), 1);
    // Reset: empty boxes, no exchange or product chosen, "BUY", the window still open.
    EXPECT_TRUE(Box(w, "edtInvestorID").text().isEmpty());
    EXPECT_EQ(Combo(w, "cmbExchange").ListIndex(), -1);
    EXPECT_EQ(Combo(w, "cmbProduct").ListCount(), 0);
    EXPECT_EQ(Combo(w, "cmbOrdertype").Text(), QStringLiteral("BUY"));
    EXPECT_TRUE(w.Visible());
    // A missing exchange is asked for.
    w.cmdBulkDelete_Click();
    EXPECT_EQ(prompt_.messageTexts().back(), QStringLiteral("Select the Exchange type"));
    EXPECT_EQ(SentRecords().size(), 1u);

    // Cancel does more than the reset after sending: it hides the window and puts back the opening
    // choice of NSE and EQUITY, where the reset left both lists without a choice.
    w.cmdCancel_Click();
    EXPECT_FALSE(w.Visible());
    EXPECT_EQ(Combo(w, "cmbExchange").Text(), QStringLiteral("NSE"));
    EXPECT_EQ(Combo(w, "cmbProduct").Text(), QStringLiteral("EQUITY"));
    // Opening again gives the same window object; cancelling hides it and does not destroy it.
    EXPECT_EQ(&Window(), &w);
}

// Enter walks the filter: investor, exchange, product, segment, symbol; what a disabled list
// would take is passed over (edition 4 disables exchange, product and segment).
TEST_F(BulkDelete, EnterWalksTheFilterToTheFirstEnabledList) {
    struct Case {
        int edition;
        const char* from;
        const char* to;
    };
    // In edition 1 each step stops at the next control. In edition 4 exchange, product and segment
    // are disabled, so Enter in the investor box goes straight to the symbol.
    const Case cases[] = {
        {1, "edtInvestorID", "cmbExchange"}, {1, "cmbExchange", "cmbProduct"},
        {1, "cmbProduct", "cmbSegment"},     {1, "cmbSegment", "edtSymbol"},
        {4, "edtInvestorID", "edtSymbol"},
    };
    for (const Case& c : cases) {
        session::Session().Edition = c.edition;
        forms::FormRegistry::DestroyAll();
        frmBulkDelete& w = Window();
        // Focus is given only within an active window, so the window is activated and events are
        // processed before the key is sent.
        w.container()->activateWindow();
        uitest::ProcessEventsFor(20);
        auto* from = w.findChild<QWidget*>(QString::fromLatin1(c.from));
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(w.focusWidget() ? w.focusWidget()->objectName() : QString(),
                  QString::fromLatin1(c.to))
            << "edition " << c.edition << " from " << c.from;
    }
}

TEST_F(BulkDelete, InvestorModeKeepsTheOwnIdAndScreenshot) {
    // The login must be in the session before the window loads, since that is when the own id is
    // filled in and the box locked.
    session::Session().InvestorLogin = true;
    session::Session().OwnInvestorId = QStringLiteral("INV042");
    frmBulkDelete& w = Window();
    EXPECT_EQ(Box(w, "edtInvestorID").text(), QStringLiteral("INV042"));
    EXPECT_FALSE(Box(w, "edtInvestorID").isEnabled());
    w.cmdCancel_Click();
    EXPECT_EQ(Box(w, "edtInvestorID").text(), QStringLiteral("INV042"));
    // The investor's window has a locked id box, so a dealer's window has to be built anew. From
    // here on w refers to a destroyed window.
    session::Session().InvestorLogin = false;
    forms::FormRegistry::DestroyAll();
    frmBulkDelete& dealer = Window();
    Choose(dealer, QStringLiteral("NSE"), QStringLiteral("EQUITY"), QStringLiteral("INTRADAY"),
           QStringLiteral("SELL"));
    Box(dealer, "edtInvestorID").setText(QStringLiteral("INV001"));
    Box(dealer, "edtSymbol").setText(EquitySymbol(pelk::gen::Segment::NseEquity));
    // Gives the window time to lay out and paint before it is grabbed. The picture goes to the
    // current directory and no check is made on it.
    uitest::ProcessEventsFor(50);
    dealer.grab().save(QDir::current().absoluteFilePath(QStringLiteral("frmBulkDelete.png")));
}

}  // namespace
