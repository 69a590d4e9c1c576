// The instrument details window: the picker's symbol checks, the request per market, the
// answer's value formats and the layout by report type, over the generator's masters, with the
// request taken from the real bus.

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <mutex>

#include "Fixtures.h"
#include "core/forms/FormRegistry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "instruments/frmSecurityInfo.h"
#include "instruments/tests/InstrumentFixtures.h"
#include "pelk/platform/library.h"
#include "pelk/records/framework.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/Items.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/FlexGrid.h"

namespace {

namespace rec = pelk::records;

using instrumentstest::Sent;

// Each test drives one registered instance of the window through its widgets and handlers, then
// reads back box texts, grid cells, frame visibility, prompt messages or captured requests.
// Instruments come from the generated masters, so expected symbols are built from the data rather
// than fixed in the tests. The edition, the form registry and the list of sent requests are shared
// beyond a single test, so they are reset around each one. Answers are either passed straight to
// ShowAnswer or pushed on the notification road and dispatched.
class SecurityInfo : public instrumentstest::MastersSuite {
protected:
    void SetUp() override {
        // The edition changes both messages and layout, and some tests switch it to 4, so every
        // test starts again from 1.
        session::Session().Edition = 1;
        Sent().clear();
    }
    void TearDown() override { forms::FormRegistry::DestroyAll(); }
    // Fetches the window from the registry on each call, so a test that has called DestroyAll must
    // call this again and drop its old reference.
    frmSecurityInfo& form() {
        auto& f = forms::FormRegistry::Get<frmSecurityInfo>();
        f.ensureLoaded();
        return f;
    }
    // The first equity of the segment in the generated masters.
    const pelk::gen::Instrument& first(pelk::gen::Segment segment,
                                       const char* board = nullptr) const {
        // Takes the first match in generator order; a null board accepts any board. Finding
        // nothing throws, which fails the test at once instead of comparing against an empty
        // instrument.
        for (const auto& i : generated_->universe.instruments) {
            if (i.segment == segment && (board == nullptr || i.board == board)) {
                return i;
            }
        }
        throw std::runtime_error("no such instrument");
    }
    static QString Q(const std::string& s) { return QString::fromStdString(s); }
    uitest::ScriptedPrompt prompt;
};

TEST_F(SecurityInfo, SymbolChecksGiveTheirMessages) {
    const auto& nse = first(pelk::gen::Segment::NseEquity);
    const QString good = Q(nse.symbol) + " (" + Q(nse.series) + ")";
    struct Case {
        int edition;
        QString symbol;
        QString message;  // empty: accepted
        bool emptied;
    };
    // The edition only changes the wording for a missing suffix, Series against ScripGroup. That
    // refusal keeps the typed text so it can be completed, while a blank, an empty suffix or an
    // unknown series empties the box.
    const Case cases[] = {
        {1, "   ", "Symbol field should not be Blank.", true},
        {1, Q(nse.symbol), "Enter Symbol with valid Series enclosed within ( )", false},
        {4, Q(nse.symbol), "Enter Symbol with valid ScripGroup enclosed within ( )", false},
        {1, Q(nse.symbol) + " ()", "Invalid Symbol..", true},
        {1, Q(nse.symbol) + " (ZZ)", "Invalid Symbol.", true},
        {1, good, "", false},  // a two-letter series is a series
    };
    for (const Case& c : cases) {
        session::Session().Edition = c.edition;
        frmSecurityInfo& f = form();
        f.cmbExchange().setText("NSE");
        f.edtSymbol().setText(c.symbol);
        // The prompt's calls pile up over the loop, so the count taken here tells a new message
        // from an old one. Without it the accepted last case would read the message of the case
        // before.
        const size_t before = prompt.calls().size();
        f.CheckValidation();
        EXPECT_EQ(f.SymbolInvalid, !c.message.isEmpty()) << c.symbol.toStdString();
        EXPECT_EQ(prompt.calls().size() > before ? prompt.calls().back().text : QString(),
                  c.message);
        EXPECT_EQ(f.edtSymbol().text().isEmpty(), c.emptied) << c.symbol.toStdString();
    }
}

TEST_F(SecurityInfo, RequestNamesTheMarketAndSymbolByTheMarketsRule) {
    instrumentstest::RecordRequests();
    const auto& nse = first(pelk::gen::Segment::NseEquity);
    const auto& rix = first(pelk::gen::Segment::RixEquity);
    const auto& vey = first(pelk::gen::Segment::VeyEquity, "SP");
    struct Case {
        QString exchange, symbol, board, report;
        int32_t exchangeNo, reportNo;
        QString sent;
    };
    const QString veyText = Q(vey.symbol) + " (" + Q(vey.series) + ")";
    // The report numbers are Normal 0, Price 1 and All 2. The symbol text differs by market: NSE
    // sends it as typed, the second market takes a bare symbol and gains "-NR", and the third
    // appends the board, so "SP" gives the typed text plus "-SP".
    const Case cases[] = {
        {"NSE", Q(nse.symbol) + " (" + Q(nse.series) + ")", "", "All", 0, 2,
         Q(nse.symbol) + " (" + Q(nse.series) + ")"},
        {refdata::MarketDisplayNames().RixFirst, Q(rix.symbol), "", "Price", 7, 1,
         Q(rix.symbol) + "-NR"},
        {refdata::MarketDisplayNames().RixSecond, veyText, "SP", "Normal", 8, 0, veyText + "-SP"},
    };
    for (const Case& c : cases) {
        Sent().clear();
        frmSecurityInfo& f = form();
        f.cmbExchange().setText(c.exchange);
        f.cmbReportType().setText(c.report);
        f.edtSymbol().setText(c.symbol);
        f.lbltxtBoard().setText(c.board);
        // The handler is called directly, so the click does not depend on the button being
        // enabled, which the previous case left switched off.
        f.cmdrefresh_Click();
        // This has to be an ASSERT because the lines below index the first request; on failure it
        // prints the prompt texts, which show why the window refused.
        ASSERT_EQ(Sent().size(), 1u)
            << c.exchange.toStdString() << " " << prompt.messageTexts().join("|").toStdString();
        EXPECT_EQ(Sent()[0].record.Product, 2);
        EXPECT_EQ(Sent()[0].record.Exchange, c.exchangeNo);
        EXPECT_EQ(Sent()[0].record.ReportType, c.reportNo);
        EXPECT_EQ(Sent()[0].symbol, c.sent);
        EXPECT_FALSE(f.cmdRefresh().isEnabled());  // until the answer is shown
    }
    // A refused symbol sends nothing.
    Sent().clear();
    // The text has the right form, a name and a suffix in brackets, so the refusal has to come
    // from the lookup and not from the format check. Market and report type are still those of the
    // last case.
    form().edtSymbol().setText("NOSUCH (EQ)");
    form().cmdrefresh_Click();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SecurityInfo, AnswerValuesAreDividedAndDatesShownDayFirst) {
    frmSecurityInfo& f = form();
    f.cmbReportType().setText("All");
    // Stands in for a request in progress, so the enabled check further down proves that
    // ShowAnswer switched the button back on.
    f.cmdRefresh().setEnabled(false);
    rec::InstrumentInfoReplyRec r{};
    // Prices carry four implied decimals, so 100000 shows as 10 and a tick of 500 as 0.05. The
    // percentage carries two, so 4950 shows as 49.5.
    r.FaceValue = 100000;
    r.ForeignPct = 4950;
    r.ListedDate = 20070115;
    // A zero date means no date and must show as an empty box.
    r.ExDate = 0;
    r.Tick = 500;
    r.Lot = 25;
    r.IssuedPrice = 1234500;
    r.Int68 = 2512500;  // week's high
    r.Int76 = 42;       // week's trades
    QStringList texts(15);
    texts[0] = "ACME LTD";
    texts[8] = "15000";      // par value
    // An empty text for a numeric value shows as "0", unlike the zero date above, which shows
    // blank.
    texts[9] = "";           // foreign holding
    texts[10] = "99990000";  // week's turnover
    f.ShowAnswer(r, texts);
    EXPECT_EQ(f.Box("edtFaceVal")->text(), "10");
    EXPECT_EQ(f.Box("edtForeginPct")->text(), "49.5");
    EXPECT_EQ(f.Box("edtListedDate")->text(), "15/01/2007");
    EXPECT_EQ(f.Box("edtExdate")->text(), "");
    EXPECT_EQ(f.Box("edtTick")->text(), "0.05");
    EXPECT_EQ(f.Box("edtIssuedPrice")->text(), "123.45");
    EXPECT_EQ(f.Box("edtParValue")->text(), "1.5");
    EXPECT_EQ(f.Box("edtForeignHolding")->text(), "0");
    EXPECT_EQ(f.Box("edtSecurityName")->text(), "ACME LTD");
    // Column 1 is the week. Row 1 is a scaled price, 2512500 to 251.25; row 3 is a plain count;
    // row 4 comes from the texts and is divided by 10000.
    EXPECT_EQ(f.grdInstDetails().TextMatrix(1, 1), "251.25");
    EXPECT_EQ(f.grdInstDetails().TextMatrix(3, 1), "42");
    EXPECT_EQ(f.grdInstDetails().TextMatrix(4, 1), "9999");
    EXPECT_TRUE(f.cmdRefresh().isEnabled());
    // The price report leaves the three information values as they were.
    f.cmbReportType().setText("Price");
    // A changed value makes an overwrite visible: the box would turn to 9999 instead of staying at
    // 1.5.
    texts[8] = "99990000";
    f.ShowAnswer(r, texts);
    EXPECT_EQ(f.Box("edtParValue")->text(), "1.5");
}

TEST_F(SecurityInfo, LayoutFollowsTheReportType) {
    struct Case {
        int edition;
        QString report;
        bool status, details;
    };
    // The last case repeats "All" under edition 4, where the details frame stays hidden whatever
    // the first case shows for the same report.
    const Case cases[] = {{1, "All", true, true},
                          {1, "Normal", true, false},
                          {1, "Price", false, true},
                          {4, "All", true, false}};
    for (const Case& c : cases) {
        session::Session().Edition = c.edition;
        frmSecurityInfo& f = form();
        // Qt reports a child as visible only when its parents are shown too, so the form must be
        // shown before the frames are checked.
        f.Show();
        f.cmbReportType().setText(c.report);
        f.edtSymbol().setText("X");
        f.form_pos();
        EXPECT_EQ(f.fraInstStatus().isVisible(), c.status) << c.report.toStdString();
        EXPECT_EQ(f.fraInstDetails().isVisible(), c.details) << c.report.toStdString();
        f.Hide();
        // The next case then lays out a newly built window, not one already arranged for the
        // previous report; f must not be used after this.
        forms::FormRegistry::DestroyAll();
    }
}

TEST_F(SecurityInfo, LookAheadFillsOnTheFirstLetterAndEscapeClears) {
    frmSecurityInfo& f = form();
    f.Show();
    const auto& nse = first(pelk::gen::Segment::NseEquity);
    f.cmbExchange().setText("NSE");
    // One lower-case letter is enough to fill the list, so the match has to ignore case. List rows
    // count from 1.
    f.edtSymbol().setText(Q(nse.symbol.substr(0, 1)).toLower());
    ASSERT_GT(f.lstDisp().ListCount(), 0);
    EXPECT_TRUE(f.lstDisp().ItemText(1).endsWith(")"));
    // Three letters move the selection to a row starting with them; TakeRow below then puts that
    // row, with its bracketed suffix, into the symbol box.
    f.edtSymbol().setText(Q(nse.symbol.substr(0, 3)));
    ASSERT_GE(f.lstDisp().SelectedItem(), 1);
    EXPECT_TRUE(
        f.lstDisp().ItemText(f.lstDisp().SelectedItem()).startsWith(Q(nse.symbol.substr(0, 3))));
    f.TakeRow(true, false);
    EXPECT_TRUE(f.edtSymbol().text().endsWith(")"));
    f.Box("edtSecurityName")->setText("x");
    f.grdInstDetails().setTextMatrix(1, 1, "5");
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    // The key goes to a child box, not to the form, so the window must catch Escape wherever the
    // focus is. It hides and empties the values but keeps the grid's row labels in column 0.
    QCoreApplication::sendEvent(f.Box("edtSecurityName"), &key);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.edtSymbol().text().isEmpty());
    EXPECT_TRUE(f.Box("edtSecurityName")->text().isEmpty());
    EXPECT_TRUE(f.grdInstDetails().TextMatrix(1, 1).isEmpty());
    EXPECT_EQ(f.grdInstDetails().TextMatrix(1, 0), "High Price");
}

TEST_F(SecurityInfo, Screenshot) {
    frmSecurityInfo& f = form();
    f.Show();
    const auto& nse = first(pelk::gen::Segment::NseEquity);
    f.cmbExchange().setText("NSE");
    f.cmbReportType().setText("All");
    f.edtSymbol().setText(Q(nse.symbol) + " (" + Q(nse.series) + ")");
    // Typing the symbol can open the look-ahead list, which would cover part of the picture.
    f.lstDisp().hide();
    f.form_pos();
    rec::InstrumentInfoReplyRec r{};
    r.Token = nse.token;
    r.FaceValue = 100000;
    r.Tick = nse.tickSize1e4;
    r.Lot = nse.lotSize;
    r.FilterHigh = nse.basePrice1e4 * 11 / 10;
    r.FilterLow = nse.basePrice1e4 * 9 / 10;
    r.BookClosureStart = 20240201;
    r.BookClosureEnd = 20240205;
    r.ExDate = 20240131;
    r.RecordDate = 20240201;
    r.IssuedQty = 125000000;
    r.ListedDate = 20070115;
    r.ForeignPct = 2475;
    r.IssuedPrice = 1000000;
    // Four integers per period follow from Int68: high, low, trades and one more. For p = 0 the
    // third slot is Int76, the week's trades.
    int32_t* stats = &r.Int68;
    for (int p = 0; p < 5; ++p) {
        stats[p * 4] = nse.basePrice1e4 + (p + 1) * 25000;
        stats[p * 4 + 1] = nse.basePrice1e4 - (p + 1) * 20000;
        stats[p * 4 + 2] = 1200 * (p + 1);
        stats[p * 4 + 3] = 450000 * (p + 1);
    }
    QStringList texts(15);
    texts[0] = Q(nse.securityName);
    texts[1] = "DIVIDEND";
    texts[2] = Q(nse.series);
    texts[3] = "INE000A01010";
    texts[4] = "Active";
    texts[5] = "No remarks";
    texts[8] = "100000";
    texts[9] = "24750000";
    for (int p = 0; p < 5; ++p) {
        // Widened before multiplying, since a base of 10000000 times 450 is 4500000000, beyond 32
        // bits.
        texts[10 + p] = QString::number(static_cast<qint64>(nse.basePrice1e4) * 450 * (p + 1));
    }
    f.ShowAnswer(r, texts);
    uitest::ProcessEventsFor(50);
    // Only the saving is checked; the picture is not compared with a reference.
    EXPECT_TRUE(f.grab().save(QStringLiteral(PELK_TEST_OUTPUT_DIR "/frmSecurityInfo.png")));
}

}  // namespace

namespace {

// The answer reaches the window through the notification road, only while it is shown.
TEST_F(SecurityInfo, AnswerOnTheRoadFillsAShownWindowOnly) {
    const auto post = [](int32_t token) {
        notification::InstrumentItem item;
        item.raw.Token = token;
        // Ties texts[0] to the SecurityName field, which is why "ROAD LTD" lands in the security
        // name box.
        item.firstText = offsetof(rec::InstrumentInfoReplyRec, SecurityName);
        item.texts.assign(15, QString());
        item.texts[0] = QStringLiteral("ROAD LTD");
        notification::Road().UIINSINFREP.push(std::move(item));
        notification::DispatchNotify(0, 0);
    };
    frmSecurityInfo& f = form();
    f.cmdRefresh().setEnabled(false);
    post(11);  // hidden: dropped
    EXPECT_TRUE(f.Box("edtToken")->text().isEmpty());
    // A button still disabled shows that the hidden window ignored the whole answer, not just the
    // token.
    EXPECT_FALSE(f.cmdRefresh().isEnabled());
    f.Show();
    post(12);
    EXPECT_EQ(f.Box("edtToken")->text(), "12");
    EXPECT_EQ(f.Box("edtSecurityName")->text(), "ROAD LTD");
    EXPECT_TRUE(f.cmdRefresh().isEnabled());
}

}  // namespace
