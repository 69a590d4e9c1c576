// The market news window offscreen, fed through the real bus and the notification road: the
// query record, rows filling the list and the print rows, the query end and the timeout, Escape,
// the row text on click, and the news report's fields, footer and growth in its PDF.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <string>
#include <thread>

#include "Fixtures.h"
#include "core/data/RecordSet.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/mdlEnum.h"
#include "core/session/SessionState.h"
#include "market/frmMktNews.h"
#include "market/rptNews.h"
#include "pelk/common/testing/bus_recorder.h"
#include "pelk/testsupport/temp_root.h"
#include "shell/modules/SessionStore.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/QueryEnd.h"
#include "testsupport/PdfText.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/grid/DataGrid.h"

namespace {

namespace rec = pelk::records;

// Each test gets a window of its own: C and Window fetch it from the form registry, and TearDown
// destroys the registry's forms while the fake settings, the prompt and the bus members still
// exist. The session fields are shared by the whole process, so SetUp writes them afresh for each
// test.
class NewsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        notification::NotifyPump::Install();
        notification::CreateNotifyWindow();
        notification::InstallRoad();
        settings_.EnableAll();
        refdatatest::SetDisplayNames();
        mdlMain::InitEnum();
        session::Session().Edition = 1;
        session::Session().OwnInvestorId.clear();
        // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on to
        // publish over a bus that did not bind.
        ASSERT_TRUE(bus_.bound());
        // The tests count and read the query requests under this topic.
        bus_.Record("MSGDLDRQ");
    }
    void TearDown() override { forms::FormRegistry::DestroyAll(); }

    // Repeated calls return the same form and show it again, which is how a test reopens a window
    // that Escape has hidden. References to its controls taken earlier stay good until the
    // registry destroys the form.
    frmMktNews& Window() {
        auto& w = forms::FormRegistry::Get<frmMktNews>();
        w.ensureLoaded();
        w.Show();
        return w;
    }
    // The lookup goes through Window(), so asking for a control also shows the window. A test that
    // checks a hidden window must therefore take its reference beforehand, as EscapeAndRowText
    // does with Text1.
    template <typename T>
    T& C(const char* name) {
        T* c = Window().widget()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    // One NewsLookup row, published from another thread as the link does.
    void Row(int32_t exchange, int32_t priority, std::u16string subject, std::u16string time,
             std::u16string text) {
        // The record holds pointers into the by-value string parameters, not the texts themselves.
        // They stay valid through the publish and the event processing after it, since both finish
        // before Row returns. The length field counts UTF-16 units, and the date is a year, month,
        // day number.
        rec::NewsRowRec r{20261227,       static_cast<int32_t>(text.size()),
                          exchange,       priority,
                          subject.data(), time.data(),
                          text.data()};
        Publish("UINEWSQRYP", &r, sizeof r);
    }
    void End(int32_t kind) { Publish("UIQURYEND", &kind, sizeof kind); }
    // The worker is joined before the events are processed, so the lambda's references to the
    // parameters cannot dangle. The short event loop then lets the window's thread handle what was
    // published, and a test can check the result on the next line.
    void Publish(const char* topic, const void* data, size_t size) {
        std::thread worker([&] { bus_.Publish(topic, data, static_cast<int32_t>(size)); });
        worker.join();
        uitest::ProcessEventsFor(20);
    }
    // viewRow is the position in the sorted list, while valueAt wants the row in the underlying
    // table; tableRow turns one into the other. Without that step a late but early-stamped item
    // would be read from the wrong row.
    QString Cell(int viewRow, const char* field) {
        const grid::DataGrid& g = Window().grdnews();
        return g.valueAt(g.tableRow(viewRow), QString::fromLatin1(field)).toString();
    }
    void Query() {
        Window().cmdRefresh_Click();
        uitest::ProcessEventsFor(20);
    }

    pelk::testing::TempRoot root_;
    refdatatest::FakeSettings settings_;
    uitest::ScriptedPrompt prompt_;
    pelk::common::testing::BusRecorder bus_;
};

// The end time is hours, minutes, seconds and three millisecond digits run together as one number,
// so leading zeros vanish: 09:07:03 becomes 90703000 and 00:00:09 becomes 9000. Even the last
// moment of a day, 235959999, fits 32 bits. Kind 0 needs the exact spelling "Market"; "market"
// already counts as another type and gives 1.
TEST(NewsQuery, RecordFieldsAndNewsType) {
    const QDate start(2009, 4, 5), end(2026, 12, 27);
    const struct {
        const char* type;
        QTime time;
        int32_t kind, endTime;
    } cases[] = {
        {"Market", QTime(9, 7, 3), 0, 90703000},
        {"market", QTime(15, 30, 0), 1, 153000000},
        {"PELKBROKER", QTime(0, 0, 9), 1, 9000},
    };
    for (const auto& c : cases) {
        const rec::NewsQueryRec q =
            frmMktNews::BuildQuery(QString::fromLatin1(c.type), start, end, c.time);
        EXPECT_EQ(q.Kind, c.kind) << c.type;
        EXPECT_EQ(q.EndTime, c.endTime) << c.type;
        EXPECT_EQ(q.StartDate, 20090405);
        EXPECT_EQ(q.EndDate, 20261227);
    }
    // A start after the end goes unchanged.
    EXPECT_EQ(frmMktNews::BuildQuery("Market", end, start, QTime(1, 2, 3)).StartDate, 20261227);
    // 0 and 4 lie just outside the named range of 1 to 3 on either side, and both fall back to
    // N/A.
    const std::pair<int32_t, const char*> priorities[] = {
        {1, "High"}, {2, "Medium"}, {3, "Low"}, {0, "N/A"}, {4, "N/A"}};
    for (const auto& [p, name] : priorities) {
        EXPECT_EQ(frmMktNews::PriorityName(p), name);
    }
}

// The firm's own news type is its short name whole, whether the store hands the text out with
// its terminator or without one.
TEST_F(NewsWindow, TheFirmsNewsTypeKeepsItsLastLetter) {
    struct Store : web::SessionStore {
        QString text;
        QString WebAddress() override { return {}; }
        int32_t WebPort() override { return 0; }
        QString SessionContext() override { return {}; }
        QString UniqueUserId() override { return {}; }
        int32_t PriceQueryFlag() override { return 0; }
        int32_t QueryType() override { return 0; }
        QString EditionText(int32_t n) override { return n == 2 ? text : QStringLiteral(" "); }
        bool MFEnabled() override { return false; }
    } store;
    // The store lives on this test's stack, so the previous one is kept here and put back at the
    // end, before the local goes out of scope.
    web::SessionStore* previous = web::InstallStore(&store);
    for (const QString& text : {QStringLiteral("ULVAN"), QStringLiteral("ULVAN") + QChar(0)}) {
        store.text = text;
        // The type list is filled while the window is built, so the old window has to go before
        // the changed store text can show up; the next C call builds a new one.
        forms::FormRegistry::DestroyAll();
        auto& type = C<forms::VbComboBox>("cmbNewsType");
        ASSERT_EQ(type.ListCount(), 2);
        // The size in the failure message tells the two cases apart: 5 without the terminator, 6
        // with it.
        EXPECT_EQ(type.List(1), "ULVAN") << text.size();
    }
    web::InstallStore(previous);
}

TEST_F(NewsWindow, QueryFillsListAndPrintRowsAndEndsWithKind12) {
    auto& w = Window();
    EXPECT_EQ(w.Caption(), "Market News");
    auto& type = C<forms::VbComboBox>("cmbNewsType");
    ASSERT_EQ(type.ListCount(), 2);
    EXPECT_EQ(type.Text(), "Market");
    Query();
    ASSERT_EQ(bus_.Count("MSGDLDRQ"), 1U);
    const auto sent = bus_.Received("MSGDLDRQ").front();
    // The size is checked before the bytes are copied into a record, so the memcpy below cannot
    // read past a short message.
    ASSERT_EQ(sent.size(), sizeof(rec::NewsQueryRec));
    rec::NewsQueryRec q{};
    std::memcpy(&q, sent.data(), sizeof q);
    EXPECT_EQ(q.Kind, 0);
    // Compared with the window's own query instead of a fixed date, so the check does not depend
    // on the day the test runs.
    EXPECT_EQ(q.StartDate, w.Query().StartDate);
    EXPECT_FALSE(C<QPushButton>("cmdRefresh").isEnabled());
    EXPECT_FALSE(w.closeButtonEnabled());
    // Kind 12 is pending from the request until its query end arrives; during that time Refresh
    // and the close button are both locked.
    EXPECT_EQ(notification::PendingQuery(12), 12);

    // Blanks around subject and text are there to be trimmed. This row arrives first but has the
    // later time, so the list and the print rows must put it in different places.
    Row(0, 1, u"  Results  ", u"153000", u" Board meeting on results ");
    // A five-digit time stands for an hour below ten: 93015 is padded to 09:30:15, which also
    // makes it sort correctly as text. Priority 4 has no name and shows as N/A.
    Row(1, 4, u"Dividend", u"93015", u"Interim dividend");
    EXPECT_TRUE(C<QPushButton>("cmdPrint").isEnabled());
    // Sorted on the time stamp as text; the date is the day of arrival.
    const QDate today = QDate::currentDate();
    // The list writes day and month without padding, so 5 April 2009 would read 5/4/2009, where
    // the print rows have 05/04/2009.
    const QString day =
        QStringLiteral("%1/%2/%3 ").arg(today.day()).arg(today.month()).arg(today.year());
    ASSERT_EQ(w.grdnews().rowCount(), 2);
    EXPECT_EQ(Cell(0, "Time Stamp"), day + "09:30:15");
    EXPECT_EQ(Cell(0, "Priority"), "N/A");
    EXPECT_EQ(Cell(0, "Source"), mdlEnum::GetExchangeName(1));
    EXPECT_EQ(Cell(1, "Subject"), "Results");
    EXPECT_EQ(Cell(1, "News"), "Board meeting on results");
    EXPECT_EQ(Cell(1, "Source"), mdlEnum::GetExchangeName(0));
    // The print rows keep the order of arrival and their own date form.
    data::RecordSet rows = w.PrintRows()->Clone();
    ASSERT_EQ(rows.RecordCount(), 2);
    rows.MoveFirst();
    EXPECT_EQ(rows.Value("TimeStamp").toString(),
              today.toString("dd/MM/yyyy ") + QStringLiteral("15:30:00"));
    EXPECT_EQ(rows.Value("Priority").toString(), "High");

    End(12);
    EXPECT_TRUE(C<QPushButton>("cmdRefresh").isEnabled());
    EXPECT_TRUE(w.closeButtonEnabled());
    // This flag decides whether an arriving row is also added to the print rows; the query end
    // clears it.
    EXPECT_FALSE(w.blAddData());
    EXPECT_EQ(notification::PendingQuery(12), 0);
    // After the end rows still reach the list, not the print rows.
    Row(0, 2, u"Late", u"160000", u"late item");
    EXPECT_EQ(w.grdnews().rowCount(), 3);
    EXPECT_EQ(w.PrintRows()->RecordCount(), 2);

    // A second query drops the first one's rows; the broker type names every source.
    type.setText(type.List(1));
    Query();
    EXPECT_EQ(w.grdnews().rowCount(), 0);
    EXPECT_FALSE(C<QPushButton>("cmdPrint").isEnabled());
    Row(0, 3, u"Own", u"100000", u"broker note");
    // The row came with exchange 0, yet the source is the broker's name and not that exchange's.
    EXPECT_EQ(Cell(0, "Source"), type.List(1));
    // One row, not three: the new query emptied the print rows as well and set the flag again.
    EXPECT_EQ(w.PrintRows()->RecordCount(), 1);
    End(12);
}

TEST_F(NewsWindow, EmptyQueryAndRefreshAllRelease) {
    auto& w = Window();
    // A query that ends without any row still releases Refresh, but leaves Print disabled as there
    // is nothing to print.
    Query();
    End(12);
    EXPECT_EQ(w.grdnews().rowCount(), 0);
    EXPECT_FALSE(C<QPushButton>("cmdPrint").isEnabled());
    EXPECT_TRUE(C<QPushButton>("cmdRefresh").isEnabled());
    // ENBLREFSH gives the buttons back but keeps rows flowing to the print rows.
    Query();
    notification::RefreshAll();
    EXPECT_TRUE(C<QPushButton>("cmdRefresh").isEnabled());
    // Unlike a query end of kind 12, the general refresh leaves the flag set, so the row below
    // reaches the print rows.
    EXPECT_TRUE(w.blAddData());
    Row(0, 1, u"After", u"120000", u"text");
    EXPECT_EQ(w.PrintRows()->RecordCount(), 1);
}

TEST_F(NewsWindow, EscapeAndRowText) {
    auto& w = Window();
    Query();
    Row(0, 1, u"One", u"100000", u"first text");
    // Escape does nothing while the query runs.
    int16_t esc = 27;
    w.grdnews_KeyPress(esc);
    EXPECT_TRUE(w.Visible());
    End(12);
    auto& text = C<QPlainTextEdit>("Text1");
    // A click over the header shows nothing; on a row its news text.
    w.grdnews_MouseUp(QPoint(5, 2));
    // The handlers are called by hand in the order of a real click: MouseUp brings the position,
    // and OnClick then decides by it whether a row was hit.
    w.grdnews_OnClick();
    EXPECT_TRUE(text.toPlainText().isEmpty());
    w.grdnews().setFocusedRow(0);
    const QRect cell = w.grdnews().view()->visualRect(w.grdnews().view()->model()->index(0, 1));
    // visualRect answers in viewport coordinates, while the handler is given a point in the view,
    // whose header lies above the viewport. Unmapped, the point would be too high by the header's
    // height.
    w.grdnews_MouseUp(w.grdnews().view()->viewport()->mapTo(w.grdnews().view(), cell.center()));
    w.grdnews_OnClick();
    EXPECT_EQ(text.toPlainText(), "first text");
    // Escape in the grid hides the window and keeps the news text. Escape on the form, further
    // down, hides it and clears the text as well; the list keeps its row in both cases.
    w.grdnews_KeyPress(esc);
    EXPECT_FALSE(w.Visible());
    EXPECT_EQ(text.toPlainText(), "first text");
    Window();
    int16_t formEsc = 27;
    w.KeyPress(formEsc);
    EXPECT_FALSE(w.Visible());
    EXPECT_TRUE(text.toPlainText().isEmpty());
    EXPECT_EQ(w.grdnews().rowCount(), 1);
}

// A click on any cell of a row, the wide Subject included, leaves the list where it stands:
// the four columns stay in view and keep their texts.
TEST_F(NewsWindow, ClickOnARowKeepsTheListInView) {
    // Set before the first Window() call, so the form is built for the small screen. The override
    // outlasts the test, hence the last line sets 1024 by 786 for those that follow.
    forms::SetScreenSizeOverride(QSize(800, 600));
    auto& w = Window();
    const int before = w.widget()->width();
    Query();
    Row(0, 1, u"Financial Results for the quarter ended 30 September", u"93015", u"first");
    Row(1, 2, u"Record date", u"101500", u"second");
    End(12);
    uitest::ProcessEventsFor(20);
    QTableView* view = w.grdnews().view();
    const int subject = w.grdnews().columnByName("Subject");
    for (const char* column : {"Priority", "Subject"}) {
        const QRect cell =
            view->visualRect(view->model()->index(1, w.grdnews().columnByName(column)));
        // A real mouse event, as the scrolling to guard against comes from the view itself: Qt
        // scrolls a newly current cell into sight, and a wide Subject could push the other columns
        // out.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        uitest::ProcessEventsFor(20);
        EXPECT_EQ(view->horizontalScrollBar()->value(), 0) << column;
        const QRect shown = view->visualRect(view->model()->index(1, subject));
        EXPECT_LE(shown.right(), view->viewport()->width()) << column;
        EXPECT_GE(shown.left(), 0) << column;
    }
    // The list sorts by time, so view row 1 is the 10:15:00 item, whose text is "second".
    EXPECT_EQ(C<QPlainTextEdit>("Text1").toPlainText(), "second");
    EXPECT_EQ(w.widget()->width(), before);
    forms::SetScreenSizeOverride(QSize(1024, 786));
}

TEST_F(NewsWindow, ScreenshotAfterQuery) {
    auto& w = Window();
    Query();
    Row(0, 1, u"Financial Results for the quarter ended 30 September", u"93015",
        u"The board approved the unaudited results.");
    Row(1, 2, u"Record date for interim dividend", u"101500", u"Record date fixed.");
    Row(0, 3, u"Change in directorate", u"143012", u"Appointment of an independent director.");
    End(12);
    // No click happens here, so the focused row and the text that a click would show are set by
    // hand for the picture.
    w.grdnews().setFocusedRow(0);
    C<QPlainTextEdit>("Text1").setPlainText("The board approved the unaudited results.");
    uitest::ProcessEventsFor(60);
    w.widget()->grab().save(QDir::current().absoluteFilePath("frmMktNews.png"));
}

// The report on its own rows: the fields, the footer, the page count and the growing boxes.
TEST(NewsReport, FieldsFooterAndGrowth) {
    auto rows = std::make_shared<data::RecordSet>();
    for (const char* f : {"Priority", "TimeStamp", "Subject", "News"}) {
        rows->AppendField(QString::fromLatin1(f), data::FieldType::Text);
    }
    // 35 characters repeated 40 times make 1400, enough to wrap over many lines and make the news
    // box of row 0 grow.
    const QString longText = QString("Long announcement text that wraps. ").repeated(40);
    for (int i = 0; i < 10; ++i) {
        rows->AddNew();
        rows->SetValue("Priority", i % 2 ? "High" : "Low");
        rows->SetValue("TimeStamp",
                       QStringLiteral("27/12/2026 09:30:%1").arg(i, 2, 10, QChar('0')));
        rows->SetValue("Subject", QStringLiteral("Subject %1").arg(i));
        rows->SetValue("News", i == 0 ? longText : QStringLiteral("News %1").arg(i));
    }
    print::ReportWriter& r = market::rptNews();
    // Every call hands out the same writer, so a second bind has to replace whatever the first one
    // left in it.
    EXPECT_EQ(&r, &market::rptNews());
    market::BindNewsReport(r, rows, "Market", "INV001",
                           QDateTime(QDate(2026, 12, 27), QTime(9, 7, 3)));
    QTemporaryDir dir;
    const QString file = dir.filePath("news.pdf");
    ASSERT_TRUE(r.RenderPdf(file));
    const QString all = uitest::PdfTexts(file).join(u'\n');
    // Ten rows at five to a page would need two pages; the long text of row 0 pushes the count to
    // three. The stamp ending in 05 belongs to row 5, whose index is padded to two digits.
    for (const char* t : {"Market News", "News Source : Market", "Subject :", "Subject 0",
                          "Subject 9", "Priority :", "Time Stamp :", "27/12/2026 09:30:05",
                          "News Details:", "Trader ID :", "INV001",
                          "Date & Time :", "27/12/2026   09:07:03", "Page 1 of 3", "Page 3 of 3"}) {
        EXPECT_TRUE(all.contains(QString::fromLatin1(t))) << t;
    }
    const QImage page = r.RenderPage(1, 96);
    ASSERT_FALSE(page.isNull());
    page.save(QDir::current().absoluteFilePath("rptNews.png"));
    // Pages count from 1, so page 4 of three lies past the end and gives a null image, not a blank
    // page.
    EXPECT_TRUE(r.RenderPage(4, 96).isNull());
    // Five short rows fill a page, so without the long text that grew its band two pages do;
    // the rebind's type and user change the labels of the next print.
    rows->MoveFirst();
    // SetValue writes to the current row, so the move to the first row must come before it. With
    // the short text back in place, all ten rows are of equal height.
    rows->SetValue("News", "News 0");
    market::BindNewsReport(r, rows, "PELKBROKE", "", QDateTime::currentDateTime());
    ASSERT_TRUE(r.RenderPdf(file));
    const QString again = uitest::PdfTexts(file).join(u'\n');
    EXPECT_TRUE(again.contains("News Source : PELKBROKE"));
    // The empty user must clear the earlier one from the shared writer; INV001 still in the text
    // would mean a label kept from the first print.
    EXPECT_FALSE(again.contains("INV001"));
    EXPECT_TRUE(again.contains("Page 2 of 2"));
}

}  // namespace
