// The derivative margin details window offscreen: the family of each caption, the heights after
// each append, the rows of one underlying as the road hands them over (decimals by family, the
// segment text, the summary rows and the commodity row), the rows going to the instance whose
// query went out first, and Refresh without an investor.
#include <gtest/gtest.h>

#include <QFontMetrics>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPushButton>

#include <cstddef>
#include <cstring>
#include <vector>

#include "books/InvestorIdBox.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "margins/frmFnoMarginCons.h"
#include "pelk/platform/library.h"
#include "pelk/records/framework.h"
#include "pelk/records/queries.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/Items.h"
#include "shell/notification/QueryEnd.h"
#include "testsupport/NarrowWorkspace.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/grid/FlexGrid.h"

namespace {

namespace rec = pelk::records;
using margins::FnoFamily;
using H = rec::ConsolidatedHeaderRec;
using C = rec::ConsolidatedRowRec;

// The query records as PositionMargins would take them during the send.
struct Asked {
    // What a test needs from one request. The investor is kept as a string of its own, since the
    // record holds just a pointer to text that belongs to the sender.
    int32_t type, instrument, last, product;
    QString investor;
};
// The subscribed callback is a plain function and can carry no state, so the requests are gathered
// in this shared list. SetUp empties it, which lets a test count from zero.
std::vector<Asked>& AskedRecords() {
    static std::vector<Asked> asked;
    return asked;
}
// Stands in for the service on the other side of the query: it notes the request and returns 0, so
// the query counts as taken and the window goes on waiting. The answer is then played by Header,
// Row and Flag, and its end by QueryEnd.
int32_t Take(const char16_t*, const char16_t*, void* data, intptr_t) {
    rec::FnoMarginRequestRec r;
    // Copies the leading four numbers and the investor pointer and no more; with 8-byte pointers
    // that is 16 + 8 = 24 bytes. The rest of the record stays unset and must not be read. The
    // pointer is used at once, while the sender's text still exists.
    std::memcpy(&r, data, sizeof(int32_t) * 4 + sizeof(char16_t*));
    AskedRecords().push_back(
        {r.MarginType, r.InstrumentNo, r.LastSection, r.Product, QString::fromUtf16(r.InvestorId)});
    return 0;
}
// The subscription lasts for the process, so the static makes it once however many tests call
// this. The function returns nothing because a stopping assertion is allowed only in such
// functions; a failure here keeps the test body from running.
void TakeQueries() {
    static const bool done = [] {
        const uint32_t bus = platform::LoadLibrary("Dispatcher.dll");
        const char* topic = "FOMRGNDQ";
        int32_t id = 77;
        auto* subscribe = platform::BindProc<rec::SubscribeTopicFn>(bus, "SubscribeTopic");
        return subscribe != nullptr && subscribe(&id, &topic, &topic, &Take) == 0;
    }();
    ASSERT_TRUE(done);
}

// Starts an underlying. The four defaulted amounts matter to the commodity summary, so the other
// families' tests leave them at "0".
void Header(const char* underlying, int32_t ltp, const char* sub, const char* hedge,
            const char* total, const char* special = "0", const char* additional = "0",
            const char* tender = "0", const char* adhoc = "0") {
    notification::ConsolidatedHeaderItem item;
    item.raw.Int0 = 0;
    item.raw.Int4 = 150;
    // The last price is a whole number of ten-thousandths: 245123500 shows as 24,512.35, and for
    // currency 832575 shows as 83.2575.
    item.raw.LastPrice = ltp;
    // Year, month and day in one number, shown as 24/12/2026.
    item.raw.Int12 = 20261224;
    item.firstText = offsetof(H, Underlying);
    // The order is fixed by position. The fixed texts come back in the checks: 1250000 as the
    // gross exposure and 153015 as the time 15:30:15.
    item.texts = {QString::fromLatin1(underlying),
                  QString::fromLatin1(sub),
                  QString::fromLatin1(hedge),
                  QString::fromLatin1(total),
                  QStringLiteral("0"),
                  QStringLiteral("1250000"),
                  QStringLiteral("153015"),
                  QString::fromLatin1(special),
                  QString::fromLatin1(additional),
                  QString::fromLatin1(tender),
                  QString::fromLatin1(adhoc)};
    notification::FnoMarginItem margin;
    margin.kind = notification::FnoMarginItem::Kind::Header;
    margin.header = std::move(item);
    notification::Road().FnoMargins.push(std::move(margin));
    notification::DispatchNotify(1005, 0);
}

// Adds one contract under the underlying sent last, so a Header must have gone before it.
void Row(const char* contract, int32_t segment, int32_t buy, int32_t sell, const char* buyValue,
         const char* sellValue, const char* held) {
    notification::ConsolidatedRowItem item;
    // 0 shows as CarryForward and 1 as IntraDay.
    item.raw.PositionKind = segment;
    item.raw.Int4 = buy;
    item.raw.Int8 = sell;
    // The net position is worked out here, not by the window: 150 bought and 50 sold show as 100.
    item.raw.Int12 = buy - sell;
    item.raw.Int16 = 25;
    item.firstText = offsetof(C, InstrumentType);
    item.texts = {QString::fromLatin1(contract),  QString::fromLatin1(buyValue),
                  QString::fromLatin1(sellValue), QStringLiteral("1234.5678"),
                  QStringLiteral("20500.25"),     QStringLiteral("0"),
                  QString::fromLatin1(held)};
    notification::FnoMarginItem margin;
    margin.kind = notification::FnoMarginItem::Kind::Row;
    margin.row = std::move(item);
    notification::Road().FnoMargins.push(std::move(margin));
    notification::DispatchNotify(0, 0);
}

// Ends an underlying. The value 1 makes the window append its summary rows from the amounts of the
// header; 0 appends nothing.
void Flag(int32_t value) {
    notification::FnoMarginItem margin;
    margin.kind = notification::FnoMarginItem::Kind::Flag;
    margin.flag = value;
    notification::Road().FnoMargins.push(std::move(margin));
    notification::DispatchNotify(0, 0);
}

class FnoMargins : public ::testing::Test {
protected:
    void SetUp() override {
        auto& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        mdlMain::InitEnum();
        session::Session().InvestorLogin = false;
        // The grouping of amounts must not depend on the machine's own settings: the tests expect
        // 3,676,852.50.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        AskedRecords().clear();
        TakeQueries();
    }
    // A window left waiting would take the next test's rows or its query end, so none may outlive
    // its test.
    void TearDown() override { forms::FormRegistry::DestroyAll(); }

    // An instance waiting for its answer, as Refresh leaves it.
    static frmFnoMarginCons& Waiting(FnoFamily family, const char* investor = "INV0001") {
        frmFnoMarginCons& w = frmFnoMarginCons::Of(family);
        w.ensureLoaded();
        w.cmbInvestorID()->setText(QString::fromLatin1(investor));
        w.cmdrefresh_Click();
        return w;
    }
    static void Shot(QWidget& w, const char* file) {
        w.resize(1300, w.height());  // the columns share the width
        w.show();
        uitest::ProcessEventsFor(50);
        w.grab().save(QDir::current().absoluteFilePath(QString::fromLatin1(file)));
    }

    uitest::ScriptedPrompt prompt_;
};

TEST_F(FnoMargins, CaptionsChooseTheFamilyAndHeightsFollowTheRows) {
    // The family is found from the caption alone: equity gives product 5, commodity 0 and currency
    // 1. A caption that is not known falls to the currency product.
    EXPECT_EQ(margins::FnoProductOfCaption(margins::FnoCaption(FnoFamily::Equity)), 5);
    EXPECT_EQ(margins::FnoProductOfCaption(margins::FnoCaption(FnoFamily::Commodity)), 0);
    EXPECT_EQ(margins::FnoProductOfCaption(margins::FnoCaption(FnoFamily::Currency)), 1);
    EXPECT_EQ(margins::FnoProductOfCaption(QStringLiteral("anything")), 1);
    struct Case {
        int rows, addend, form, grid, foot;
    };
    // Form height and foot note grow by 127.5 a row, from 1865 and 1115: 13 rows give 1657.5 +
    // 1865 = 3522.5, and the half goes to the even 3522. The addend counts for the grid alone, so
    // 8 rows with 200 give 1020 + 382.5 + 200 = 1602.5, which becomes 1602.
    const Case cases[] = {
        {6, 250, 2630, 1398, 1880},   // after the first underlying (1397.5 to even)
        {8, 200, 2885, 1602, 2135},   // after one position row (1602.5 to even)
        {12, 200, 3395, 2112, 2645},  // whole numbers
        {13, 200, 3522, 2240, 2772},  // 3522.5 to even, 2239.75
    };
    for (const Case& c : cases) {
        const margins::FnoSizing s = margins::FnoMarginSizing(c.rows, c.addend);
        EXPECT_EQ(s.formHeight, c.form) << c.rows;
        EXPECT_EQ(s.gridHeight, c.grid) << c.rows;
        EXPECT_EQ(s.footNoteTop, c.foot) << c.rows;
    }
    frmFnoMarginCons& w = frmFnoMarginCons::Of(FnoFamily::Equity);
    // A wide first column, twelve equal ones and 50 for the edge make 14105 twips; the form is 300
    // wider.
    EXPECT_EQ(w.GridWidthTwips(), 1995 + 12 * 1005 + 50);
    EXPECT_EQ(w.FormWidthTwips(), 14405);
}

// On a small screen the strip is its design width (14405 twips, 960 pixels) scaled once, not
// first held to the screen and then scaled again; it is at least the 1200 twips set after the
// scaling, and as high as its caption rows need: all three show whole, each as tall as its text.
TEST_F(FnoMargins, OnASmallScreenTheStripIsItsScaledWidthAndShowsItsCaptionRows) {
    uitest::NarrowWorkspace workspace;
    frmFnoMarginCons& w = frmFnoMarginCons::Of(FnoFamily::Equity);
    w.Show();
    uitest::ProcessEventsFor(20);
    // 960 * 800 / 1024 is 750; a pixel either way is left for rounding.
    EXPECT_NEAR(w.widget()->width(), 960 * 800 / 1024, 1);
    EXPECT_GE(w.widget()->height(), forms::Twips::toPx(1200));
    grid::FlexGrid& g = *w.grdCarryFwd();
    const int text = QFontMetrics(g.font()).height();
    for (int r = 0; r < 3; ++r) {
        EXPECT_GE(g.rowHeight(r), text) << r;
        // The lower edge of a caption row must lie inside the viewport, or the row would be cut
        // even though it is tall enough.
        EXPECT_LE(g.rowViewportPosition(r) + g.rowHeight(r), g.viewport()->height()) << r;
    }
}

// With its answer in, the window shows every row whole and its captions uncut, on a large
// screen as on a small one.
TEST_F(FnoMargins, TheAnsweredWindowShowsAllItsRowsOnEveryScreen) {
    for (const QSize screen : {QSize(800, 600), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        // Lives to the end of the loop's body, so the windows are destroyed below while this
        // screen is still in force.
        uitest::NarrowWorkspace workspace(screen);
        frmFnoMarginCons& w = Waiting(FnoFamily::Equity);
        w.Show();
        uitest::ProcessEventsFor(20);
        Header("NIFTY", 245123500, "182345.6789", "-25000", "157345.68");
        Row("FUTIDX-NIFTY-26JAN2027", 0, 150, 50, "3676852.5", "1225617.5", "182345.6789");
        Flag(1);
        uitest::ProcessEventsFor(20);
        grid::FlexGrid& g = *w.grdCarryFwd();
        // Four fixed rows, two for the underlying, two for the contract and four for the summary.
        ASSERT_EQ(g.Rows(), 12);
        int columns = 0;
        for (int c = 0; c < g.Cols(); ++c) {
            columns += g.columnWidth(c);
        }
        // Columns wider than the viewport would hide the last ones behind a scroll.
        EXPECT_LE(columns, g.viewport()->width());
        const QFontMetrics metrics(g.font());
        for (int r = 0; r < g.Rows(); ++r) {
            // Hidden rows take no room and are left out.
            if (!g.isRowHidden(r)) {
                EXPECT_LE(g.rowViewportPosition(r) + g.rowHeight(r), g.viewport()->height()) << r;
            }
        }
        EXPECT_GE(g.columnWidth(1), metrics.horizontalAdvance(QStringLiteral("Segment")));
        // Ends the wait before the window goes, so that the second screen starts with no query
        // pending.
        notification::QueryEnd(notification::kMargins);
        forms::FormRegistry::DestroyAll();
    }
}

TEST_F(FnoMargins, OneUnderlyingWithItsSummaryRowsByFamily) {
    frmFnoMarginCons& equity = Waiting(FnoFamily::Equity);
    ASSERT_EQ(AskedRecords().size(), 1U);
    // The first request on record is the one the equity window sent from its Refresh.
    const Asked& asked = AskedRecords().front();
    EXPECT_EQ(std::vector<int32_t>({asked.type, asked.instrument, asked.last, asked.product}),
              std::vector<int32_t>({8, 0, 9, 5}));
    EXPECT_EQ(asked.investor, QStringLiteral("INV0001"));
    EXPECT_FALSE(equity.cmdrefresh()->isEnabled());
    grid::FlexGrid& g = *equity.grdCarryFwd();
    Header("NIFTY", 245123500, "182345.6789", "-25000", "157345.68");
    // The underlying brings two rows to the four fixed ones: a spacer of height 0 at row 4 and its
    // text at row 5.
    ASSERT_EQ(g.Rows(), 6);
    EXPECT_EQ(g.RowHeight(4), 0);
    EXPECT_EQ(g.TextMatrix(5, 0),
              QStringLiteral("Underlying -   NIFTY , NSE(24,512.35 LTP @ 24/12/2026 15:30:15)"));
    // The text is repeated across the row, not written in the first cell alone.
    EXPECT_EQ(g.TextMatrix(5, 5), g.TextMatrix(5, 0));
    EXPECT_EQ(equity.Sizing().formHeight, 2630);
    Row("FUTIDX-NIFTY-26JAN2027", 0, 150, 50, "3676852.5", "1225617.5", "182345.6789");
    Row("OPTIDX-NIFTY-26JAN2027-24500-CE", 1, 75, 0, "15431.25", "0", "0");
    // A contract also takes two rows, so the two contracts have their values in rows 7 and 9.
    ASSERT_EQ(g.Rows(), 10);
    EXPECT_EQ(g.TextMatrix(7, 1), QStringLiteral("CarryForward"));
    EXPECT_EQ(g.TextMatrix(9, 1), QStringLiteral("IntraDay"));
    EXPECT_EQ(g.TextMatrix(7, 2), QStringLiteral("150"));
    EXPECT_EQ(g.TextMatrix(7, 3), QStringLiteral("3,676,852.50"));
    EXPECT_EQ(g.TextMatrix(7, 6), QStringLiteral("100"));
    // Equity amounts show two decimals: 1234.5678 becomes 1,234.57.
    EXPECT_EQ(g.TextMatrix(7, 7), QStringLiteral("1,234.57"));
    EXPECT_EQ(g.TextMatrix(7, 12), QStringLiteral("182,345.68"));
    Flag(0);  // no summary for another value
    EXPECT_EQ(g.Rows(), 10);
    Flag(1);
    // The equity summary adds four rows, with its texts in rows 11 and 13.
    ASSERT_EQ(g.Rows(), 14);
    EXPECT_EQ(g.TextMatrix(11, 0), QStringLiteral("Margin SubTotal On Individual Positions"));
    // The subtotal is the amount the header brought, not a sum made from the contracts.
    EXPECT_EQ(g.TextMatrix(11, 12), QStringLiteral("182,345.68"));
    EXPECT_EQ(g.TextMatrix(13, 0), QStringLiteral("Hedge Margin  -25,000.00"));
    EXPECT_EQ(g.TextMatrix(13, 3), QStringLiteral("Gross Exposure 1,250,000.00"));
    EXPECT_EQ(g.TextMatrix(13, 7), QStringLiteral("Misc Margin 0.00"));
    EXPECT_EQ(g.TextMatrix(13, 12), QStringLiteral("Total Margin 157,345.68"));
    // More than 13 rows: the heights stay at those of 13 rows or fewer.
    EXPECT_EQ(equity.Sizing().formHeight, margins::FnoMarginSizing(10, 200).formHeight);
    Shot(equity, "frmFnoMarginCons_Equity.png");
    // Ends the equity query first; while it waited, the rows sent next would have gone to that
    // window.
    notification::QueryEnd(notification::kMargins);

    frmFnoMarginCons& commodity = Waiting(FnoFamily::Commodity);
    EXPECT_EQ(AskedRecords().back().product, 0);
    grid::FlexGrid& k = *commodity.grdCarryFwd();
    Header("GOLD", 762510000, "412500", "0", "498000", "15000", "20500.5", "3000", "2500.25");
    Row("FUTCOM-GOLD-05FEB2027", 0, 10, 0, "7625100", "0", "412500");
    Flag(1);
    // Six rows come from the summary here, two more than for equity, because commodity has a
    // further line for its special, additional and other margins. With one contract that again
    // makes 4 + 2 + 2 + 6 = 14.
    ASSERT_EQ(k.Rows(), 14);
    EXPECT_EQ(k.TextMatrix(11, 0), QStringLiteral("Hedge Margin  0.00"));
    // The last two amounts of the header added up: 3000 + 2500.25.
    EXPECT_EQ(k.TextMatrix(11, 7), QStringLiteral("Misc Margin 5,500.25"));
    EXPECT_EQ(k.TextMatrix(13, 0), QStringLiteral("Special Margin  15,000.00"));
    EXPECT_EQ(k.TextMatrix(13, 3), QStringLiteral("Additional Margin 20,500.50"));
    EXPECT_EQ(k.TextMatrix(13, 12), QStringLiteral("Other Margin 5,500.25"));
    EXPECT_EQ(equity.grdCarryFwd()->Rows(), 14);  // the idle instance took nothing
    Shot(commodity, "frmFnoMarginCons_Commodity.png");
    notification::QueryEnd(notification::kMargins);

    frmFnoMarginCons& currency = Waiting(FnoFamily::Currency);
    Header("USDINR", 832575, "1000", "0", "1000");
    Row("FUTCUR-USDINR-27JAN2027", 0, 1000, 0, "83257.5", "0", "1000");
    EXPECT_EQ(currency.grdCarryFwd()->TextMatrix(5, 0),
              QStringLiteral("Underlying -   USDINR , NSE(83.2575 LTP @ 24/12/2026 15:30:15)"));
    // Currency values keep four decimals, while the margin in the last column keeps two as in the
    // other families.
    EXPECT_EQ(currency.grdCarryFwd()->TextMatrix(7, 3), QStringLiteral("83,257.5000"));
    EXPECT_EQ(currency.grdCarryFwd()->TextMatrix(7, 12), QStringLiteral("1,000.00"));
    notification::QueryEnd(notification::kMargins);
}

TEST_F(FnoMargins, RowsGoToTheInstanceWhoseQueryWentOutFirst) {
    // The commodity query is answered; the equity one, sent while it ran, is refused and ends
    // at once. The first underlying must not follow the last contract's family.
    frmFnoMarginCons& commodity = Waiting(FnoFamily::Commodity);
    frmFnoMarginCons& equity = Waiting(FnoFamily::Equity);
    Header("CRUDEOIL", 61230000, "100", "0", "100");
    // One end releases one window. It goes to equity although commodity asked first, and commodity
    // must go on taking rows afterwards.
    notification::QueryEnd(notification::kMargins);  // the refusal's end
    EXPECT_TRUE(equity.cmdrefresh()->isEnabled());
    EXPECT_FALSE(commodity.cmdrefresh()->isEnabled());
    Row("FUTCOM-CRUDEOIL-19JAN2027", 0, 1, 0, "6123", "0", "100");
    // The four fixed rows, the underlying's two and the contract's two; the header sent before the
    // refusal ended counts as well.
    EXPECT_EQ(commodity.grdCarryFwd()->Rows(), 8);
    // The fixed rows alone: nothing of the answer strayed here.
    EXPECT_EQ(equity.grdCarryFwd()->Rows(), 4);
    notification::QueryEnd(notification::kMargins);
    EXPECT_TRUE(commodity.cmdrefresh()->isEnabled());
}

// The end of one query releases the first waiting family in the order equity derivative,
// currency, commodity, whichever asked last; the end of every wait releases them all.
TEST_F(FnoMargins, AQueryEndReleasesTheFirstWaitingFamilyAndRefreshAllEveryOne) {
    frmFnoMarginCons& equity = Waiting(FnoFamily::Equity);
    frmFnoMarginCons& commodity = Waiting(FnoFamily::Commodity);
    // Commodity asked last and still has to wait for the second end.
    notification::QueryEnd(notification::kMargins);
    EXPECT_TRUE(equity.cmdrefresh()->isEnabled());
    // The close button is held back during the wait together with Refresh, so both have to return.
    EXPECT_TRUE(equity.closeButtonEnabled());
    EXPECT_FALSE(commodity.cmdrefresh()->isEnabled());
    notification::QueryEnd(notification::kMargins);
    EXPECT_TRUE(commodity.cmdrefresh()->isEnabled());

    frmFnoMarginCons& currency = Waiting(FnoFamily::Currency);
    // The returned window is not needed: a family has one instance, so the reference taken above
    // still stands for it.
    Waiting(FnoFamily::Commodity);
    notification::RefreshAll();
    EXPECT_TRUE(currency.cmdrefresh()->isEnabled());
    EXPECT_TRUE(commodity.cmdrefresh()->isEnabled());
    EXPECT_TRUE(commodity.closeButtonEnabled());
    // Equity was not waiting this time, and a release of all must leave it usable.
    EXPECT_TRUE(equity.cmdrefresh()->isEnabled());
}

TEST_F(FnoMargins, RefreshTakesTheHandedInvestorAndRefusesAnEmptyOne) {
    frmFnoMarginCons& w = frmFnoMarginCons::Of(FnoFamily::Equity);
    w.ensureLoaded();
    w.cmbInvestorID()->setText(QStringLiteral("   "));
    prompt_.answerMessage(prompt::vbOK);
    w.cmdrefresh_Click();
    EXPECT_EQ(prompt_.messageTexts(), QStringList{QStringLiteral("Enter Investor ID.")});
    EXPECT_TRUE(w.cmdrefresh()->isEnabled());
    // The refusal comes before anything is sent, so no query may be pending.
    EXPECT_EQ(notification::PendingQuery(notification::kMargins), 0);

    // An investor handed over by another window fills the box before it is checked, so the blanks
    // still in it do no harm. It is used once and then emptied, or a later Refresh would overwrite
    // what the user typed.
    margins::MarginInvestorID() = QStringLiteral("INV0042");
    w.cmdrefresh_Click();
    EXPECT_EQ(w.cmbInvestorID()->text(), QStringLiteral("INV0042"));
    EXPECT_TRUE(margins::MarginInvestorID().isEmpty());
    // One request in all: the refused click added none.
    ASSERT_EQ(AskedRecords().size(), 1U);
    EXPECT_EQ(AskedRecords().front().investor, QStringLiteral("INV0042"));
    EXPECT_FALSE(w.cmdrefresh()->isEnabled());
    notification::QueryEnd(notification::kMargins);
    EXPECT_TRUE(w.cmdrefresh()->isEnabled());
}

TEST_F(FnoMargins, ExportWritesEveryRowWithItsGroupedValuesWithoutCommas) {
    frmFnoMarginCons& w = Waiting(FnoFamily::Equity);
    // Given without an extension; the export adds ".csv" itself.
    const QString file =
        QDir::tempPath() + QStringLiteral("/fno_export_%1").arg(QCoreApplication::applicationPid());
    // A file left by an earlier run could pass for this one's result.
    QFile::remove(file + QStringLiteral(".csv"));
    w.cmdExport_Click();  // only the fixed rows: nothing asked, nothing written
    EXPECT_TRUE(prompt_.calls().empty());
    Header("NIFTY", 245123500, "1000", "0", "1000");
    Row("FUTIDX-NIFTY-26JAN2027", 0, 150, 50, "3676852.5", "1225617.5", "1000");
    // Both answers are queued before the click, because the export asks for the file name and
    // shows its message while the click runs.
    prompt_.answerSaveFile(file);
    prompt_.answerMessage(prompt::vbOK);
    w.cmdExport_Click();
    QFile f(file + QStringLiteral(".csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 9);  // eight rows and the empty rest after the last line end
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Contract,Segment,Open Position,")));
    // A blank row still writes its 13 columns, each closed by a comma.
    EXPECT_EQ(lines[3], QString(13, u','));
    // Grouping separators are dropped because a comma parts the fields here: 3,676,852.50 is
    // written as 3676852.50. The last field has its comma too.
    EXPECT_EQ(lines[7], QStringLiteral("FUTIDX-NIFTY-26JAN2027,CarryForward,150,3676852.50,50,"
                                       "1225617.50,100,1234.57,25,20500.25,0,0.00,1000.00,"))
        << lines[7].toStdString();
    // Remove closes the file before deleting it, so no separate close is needed.
    f.remove();
    notification::QueryEnd(notification::kMargins);
}

}  // namespace
