// The IPO order book without a server: the row values and marks, a row whose status has no
// name, and a Refresh that no component takes. Its filter codes are the fund book's, tested
// there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

#include <memory>

#include "books/InvestorIdBox.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/MarketDisplayNames.h"
#include "ipo/frmIPOOrderBook.h"
#include "ipo/frmIPOOrderDetail.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/Items.h"
#include "testsupport/NarrowWorkspace.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/LookAheadList.h"

namespace {

namespace rec = pelk::records;

// Builds one order book reply as the road delivers it: figures go into raw, strings into texts.
// Only the status, unique symbol, bid type, part-payment flag and allotted quantity vary; the rest
// is fixed, so a test that expects "150" or "05/01/2026 10:15:00" gets it from here.
notification::IpoBookItem Row(int32_t status, const char* uniq, const char* bidType,
                              const char* partPay, const char* allotted) {
    using B = rec::IPOBookRowRec;
    notification::IpoBookItem item;
    item.firstText = offsetof(B, Text32);
    // One slot for each pointer-sized field from Text32 to the end of the record. The slots must
    // exist before the text() assignments below, and a field placed before Text32 would have none.
    item.texts.resize((sizeof(B) - item.firstText) / sizeof(char16_t*));
    item.raw.AppStatus = status;
    item.raw.AppPaymentMode = 2;
    // Dates travel as the number yyyymmdd. 20260105 with the AppTime text 101500 becomes
    // "05/01/2026 10:15:00" in the DT column.
    item.raw.AppDate = 20260105;
    item.raw.AppBidPrice = 125;
    item.raw.AppOrderDate = 20260105;
    // The blanks on both sides are deliberate: the AppType column has to come out as "AB12345".
    item.text(&B::AppType) = QStringLiteral(" AB12345 ");
    item.text(&B::AppOrderID) = QStringLiteral("IP00000001");
    item.text(&B::AppUniq) = QString::fromLatin1(uniq);
    item.text(&B::AppTime) = QStringLiteral("101500");
    item.text(&B::AppBidQty) = QStringLiteral("150");
    item.text(&B::AppBidType) = QString::fromLatin1(bidType);
    item.text(&B::AppClientID) = QStringLiteral("INV0001");
    item.text(&B::AppPartPayFlag) = QString::fromLatin1(partPay);
    item.text(&B::AppAllotQty) = QString::fromLatin1(allotted);
    item.text(&B::AppOrderVal) = QStringLiteral("18750");
    return item;
}

QString ValueOf(const books::RowValues& values, const char* field) {
    for (const auto& [name, value] : values) {
        if (name == QLatin1String(field)) {
            return value.toString();
        }
    }
    return QStringLiteral("<none>");
}

class IpoBook : public ::testing::Test {
protected:
    // Prepares the global data the book's code reads: the market names, the enum tables and a
    // fresh display list of two issues. The list is replaced, not extended, so nothing stays from
    // an earlier test.
    void SetUp() override {
        auto& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        mdlMain::InitEnum();
        auto list = std::make_shared<CIPOCollection>();
        // The instrument numbers carry three trailing blanks, and the rows made by Row carry the
        // same ones. The two issues differ only in number and kind, so a difference between their
        // marks comes from the book-building flag.
        for (const auto& [instr, kind] :
             {std::pair{"900101   ", "Book Building"}, std::pair{"900102   ", "Fixed Price"}}) {
            auto i = std::make_shared<CIPO>();
            i->TeskInstrNo = QString::fromLatin1(instr);
            i->BookBuildingFlag = QString::fromLatin1(kind);
            i->IssueName = QStringLiteral("Harbour Rail");
            list->Add(i);
        }
        refdata::gIPODisplayList() = list;
    }
    // Forms live in the registry beyond the test that opened them. They are destroyed here, while
    // prompt_ still exists, because the fixture's members go only after TearDown has returned.
    void TearDown() override { forms::FormRegistry::DestroyAll(); }
    uitest::ScriptedPrompt prompt_;
};

// Modify needs an accepted order (status 1) of a listed book-building issue. Cancel is also
// offered for statuses 0 and 6, but not for 7 or 12. A fixed price issue, or one the list does not
// hold, gets neither mark even when accepted.
TEST_F(IpoBook, RowValuesAndMarks) {
    const struct {
        int32_t status;
        const char* uniq;
        const char* status_;
        const char* modify;
        const char* cancel;
    } cases[] = {
        {1, "900101   ", "Accepted", "M", "C"},
        {0, "900101   ", "Requested", "", "C"},
        {6, "900101   ", "Modification Requested", "", "C"},
        {7, "900101   ", "Exchange Rejected", "", ""},
        {12, "900101   ", "Cancel Requested", "", ""},
        {1, "900102   ", "Accepted", "", ""},  // fixed price
        {1, "999999   ", "Accepted", "", ""},  // not in the list
    };
    for (const auto& c : cases) {
        books::RowValues v;
        ASSERT_TRUE(ipo::IpoBookRowValues(Row(c.status, c.uniq, "RTL", "Y", "-1"), v));
        EXPECT_EQ(ValueOf(v, "Status"), QLatin1String(c.status_)) << c.status;
        EXPECT_EQ(ValueOf(v, "Modify"), QLatin1String(c.modify)) << c.status << c.uniq;
        EXPECT_EQ(ValueOf(v, "Cancel"), QLatin1String(c.cancel)) << c.status << c.uniq;
    }
    books::RowValues v;
    // An allotted quantity of -1 is shown as a phrase, while the "0" of the next row is shown as
    // the number it is.
    ASSERT_TRUE(ipo::IpoBookRowValues(Row(1, "900101   ", "NIB", "Y", "-1"), v));
    EXPECT_EQ(ValueOf(v, "BType"), "Non-Institutional");
    EXPECT_EQ(ValueOf(v, "PPayFlag"), "Part Payment");
    EXPECT_EQ(ValueOf(v, "AlloQty"), "Allocation in Progress");
    EXPECT_EQ(ValueOf(v, "BQty"), "150");
    EXPECT_EQ(ValueOf(v, "AppType"), "AB12345");
    EXPECT_EQ(ValueOf(v, "DT"), "05/01/2026 10:15:00");
    EXPECT_EQ(ValueOf(v, "Issue Name"), "Harbour Rail");
    // The same v is filled a second time. ValueOf returns the first match, so "Retail" is found
    // only if the call replaces the earlier values; appended ones would still give
    // "Non-Institutional".
    ASSERT_TRUE(ipo::IpoBookRowValues(Row(1, "900101   ", "RTL", "Q", "0"), v));
    EXPECT_EQ(ValueOf(v, "BType"), "Retail");
    EXPECT_EQ(ValueOf(v, "PPayFlag"), "");
    EXPECT_EQ(ValueOf(v, "AlloQty"), "0");
    // A status without a name makes the function return false; callers must then leave the row
    // out.
    EXPECT_FALSE(ipo::IpoBookRowValues(Row(17, "900101   ", "RTL", "X", "0"), v));
}

// Both splits take at most two leading letters as the prefix, and the first must be a capital. The
// check also wants a capital second letter, the request does not: "Ab123" gives "A" and "b123" for
// the check, "Ab" and "123" for the request. With "ab123" both prefixes stay empty.
TEST(IpoBookModify, ApplicationNumberSplits) {
    // The check's own split and the request's: they differ on a small second letter.
    const struct {
        const char *text, *checkPrefix, *checkNumber, *prefix, *number;
    } cases[] = {{"AB12345", "AB", "12345", "AB", "12345"}, {"A12345", "A", "12345", "A", "12345"},
                 {"Ab123", "A", "b123", "Ab", "123"},       {"12345", "", "12345", "", "12345"},
                 {"ab123", "", "ab123", "", "ab123"},       {"AB", "AB", "", "AB", ""}};
    for (const auto& c : cases) {
        const ipo::AppNumber check = ipo::SplitCheckAppNumber(QLatin1String(c.text));
        EXPECT_EQ(check.prefix, QLatin1String(c.checkPrefix)) << c.text;
        EXPECT_EQ(check.number, QLatin1String(c.checkNumber)) << c.text;
        const ipo::AppNumber request = ipo::SplitAppNumber(QLatin1String(c.text));
        EXPECT_EQ(request.prefix, QLatin1String(c.prefix)) << c.text;
        EXPECT_EQ(request.number, QLatin1String(c.number)) << c.text;
    }
}

TEST_F(IpoBook, AnUnnamedStatusDropsTheRowAndNoSubscriberEndsTheWait) {
    auto& b = forms::FormRegistry::Get<frmIPOOrderBook>();
    b.ensureLoaded();
    EXPECT_EQ(b.Caption(), "IPO Order Book");
    // Two rows are queued and one dispatch delivers both. Status 40 has no name, so a single
    // record remains, which shows that a dropped row does not stop the others.
    notification::Road().UIABCRYRP.push(Row(1, "900101   ", "RTL", "X", "0"));
    notification::Road().UIABCRYRP.push(Row(40, "900101   ", "RTL", "X", "0"));
    notification::DispatchNotify(0, 0);
    EXPECT_EQ(b.dxDBGrid1()->table().recordCount(), 1);
    // Dates the wrong way round and "ALL" are refused before anything is sent.
    b.dtPickStartDt()->setDate(b.dtPickEndDt()->date().addDays(1));
    b.cmdrefresh_Click();
    EXPECT_EQ(prompt_.messageTexts().back(), "From Date Should be Less than To Date");
    // Equal dates are a valid range, so this Refresh gets past the date check and reaches the
    // investor check.
    b.dtPickStartDt()->setDate(b.dtPickEndDt()->date());
    b.edtClientID()->setText(QStringLiteral("ALL"));
    // The box's suggestion list is put away after setText, so that it is not open while Refresh
    // runs.
    b.edtClientID()->list().hide();
    b.cmdrefresh_Click();
    EXPECT_EQ(prompt_.messageTexts().back(), "Investor ID cannot be ALL");
    b.edtClientID()->setText(QStringLiteral("INV0001"));
    b.edtClientID()->list().hide();
    b.cmdrefresh_Click();
    // A result other than 0 means that no component took the query. No reply will come to end the
    // wait, so the book must enable Refresh again itself and write the line to the log.
    EXPECT_NE(b.lastSendResult(), 0);
    EXPECT_TRUE(b.cmdRefresh()->isEnabled());
    // The row received before is gone although the query failed: Refresh empties the grid without
    // waiting for an answer.
    EXPECT_EQ(b.dxDBGrid1()->table().recordCount(), 0);
    EXPECT_TRUE(forms::FormRegistry::Get<frmMessageWindow>().Log_txt(4)->toPlainText().contains(
        "IPO Order Book query not sent"));
}

// Closed by Escape or unloaded at log-off, the book goes with its rows and filters; opened
// again it is as at its first opening.
TEST_F(IpoBook, ClosingOrLoggingOffLeavesNoRowsForTheNextOpening) {
    // Both ways out run through the same steps: unloadForm for the log-off, and the grid's key
    // event with code 27 for Escape.
    for (const bool logoff : {false, true}) {
        SCOPED_TRACE(logoff ? "log-off" : "Escape");
        auto& b = forms::FormRegistry::Get<frmIPOOrderBook>();
        b.Show();
        QApplication::processEvents();
        notification::Road().UIABCRYRP.push(Row(1, "900101   ", "RTL", "X", "0"));
        notification::DispatchNotify(0, 0);
        b.edtClientID()->setText(QStringLiteral("INV0002"));
        b.edtClientID()->list().hide();
        ASSERT_EQ(b.dxDBGrid1()->table().recordCount(), 1);
        if (logoff) {
            EXPECT_TRUE(b.unloadForm());
        } else {
            int16_t esc = 27;
            b.dxDBGrid1()->events.OnKeyPress(esc);
        }
        // Lets a close that finishes in the event loop complete before the registry is asked. From
        // here on b refers to a form that is gone, so the reopened book gets its own reference.
        QApplication::processEvents();
        EXPECT_FALSE(forms::FormRegistry::Exists<frmIPOOrderBook>());
        auto& again = forms::FormRegistry::Get<frmIPOOrderBook>();
        again.Show();
        QApplication::processEvents();
        EXPECT_EQ(again.dxDBGrid1()->table().recordCount(), 0);
        EXPECT_TRUE(again.edtClientID()->text().isEmpty());
        // The reopened book is unloaded too, so that the second round starts without one.
        again.unloadForm();
        QApplication::processEvents();
    }
}

}  // namespace

// In the room an 800 x 600 screen leaves under the bars, the detail's bid rows and Close are
// within reach: what the grids cannot give up scrolls.
TEST_F(IpoBook, InASmallWorkspaceTheDetailsBidRowsAndCloseAreWithinReach) {
    // The workspace starts at 103 and is 287 high, so the window with its frame may be no higher
    // than 287 pixels.
    const uitest::NarrowWorkspace workspace(QSize(800, 600), QRect(0, 103, 800, 287));
    auto& w = forms::FormRegistry::Get<frmIPOOrderDetail>();
    w.Show();
    QApplication::processEvents();
    ASSERT_NE(w.subWindow(), nullptr);
    EXPECT_LE(w.subWindow()->height(), 287);
    for (const char* name : {"grdBid", "cmdClose"}) {
        auto* control = w.widget()->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        // Either state will do: the control shows whole as it stands, or it does once its scroll
        // area is moved to it.
        EXPECT_TRUE(uitest::ShowsWholeOrScrolledTo(*control)) << name;
    }
}

// The detail's first-column values end short of the captions of the second column.
TEST_F(IpoBook, TheDetailsValuesEndShortOfTheCaptionsBesideThem) {
    for (const QSize screen : {QSize(800, 600), QSize(1024, 786), QSize(1920, 1080)}) {
        // The form is laid out for the screen it is loaded on, so the old one must go before the
        // next size is set.
        forms::FormRegistry::DestroyAll();
        forms::SetScreenSizeOverride(screen);
        auto& w = forms::FormRegistry::Get<frmIPOOrderDetail>();
        w.ensureLoaded();
        const auto labels = w.widget()->findChildren<QLabel*>();
        // Finds a caption by its exact text and gives null if there is none, which the assertion
        // below reports with the text looked for.
        const auto caption = [&](const char* text) -> const QLabel* {
            for (const QLabel* l : labels) {
                if (l->text() == QLatin1String(text)) {
                    return l;
                }
            }
            return nullptr;
        };
        for (const auto& [value, beside] :
             {std::pair{"lblOrderID", "Payment Mode"}, std::pair{"Label23", "DP Account"},
              std::pair{"lblPayment", "App. No"}, std::pair{"Label17", "Cut Off Flag"}}) {
            const auto* v = w.widget()->findChild<QLabel*>(QString::fromLatin1(value));
            const QLabel* c = caption(beside);
            ASSERT_NE(v, nullptr) << value;
            ASSERT_NE(c, nullptr) << beside;
            // QRect's right() is the last pixel inside the label, so a strict "less than" means
            // that the two share no column. Both positions are relative to the label's parent.
            EXPECT_LT(v->geometry().right(), c->geometry().left())
                << value << " at " << screen.width();
        }
    }
    // The size override is global and TearDown does not undo it, so the size for the tests that
    // follow is set here.
    forms::SetScreenSizeOverride(QSize(1024, 786));
}
