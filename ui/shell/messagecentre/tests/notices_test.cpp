/*
 * Puts the message centre's small windows through their paces: the alert pop-up, the group grid
 * window, the response code list, the log viewer and the reject reason box. Each test fetches its
 * window from the form registry, feeds it through its own methods or simulated keys and clicks,
 * and reads the result back from its controls. Alert texts take their priority and time from the
 * shared centre state, so a test sets both before it files an entry. The response code tests put
 * their file in the CFG folder before the window opens, because the window reads it then. Dialogs
 * go through the fixture's prompt, which records messages and hands out prepared answers.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "CentreFixture.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "pelk/gen/cfg_files.h"
#include "shell/messagecentre/frmAlertMsg.h"
#include "shell/messagecentre/frmDummy.h"
#include "shell/messagecentre/frmErrorCode.h"
#include "shell/messagecentre/frmMktPhase.h"
#include "shell/messagecentre/frmRejectionCode.h"
#include "shell/messagecentre/frmShowLog.h"
#include "shell/modules/DepthCalls.h"
#include "shell/modules/MarketCalls.h"
#include "shell/modules/mdlMainPrint.h"
#include "testsupport/NarrowWorkspace.h"

namespace {

using centretest::CentreTest;
namespace S = messagecentre;
using AlertWindowTest = CentreTest;
using DummyTest = CentreTest;
using ErrorCodeTest = CentreTest;
using ViewerTest = CentreTest;

// Looks the window up anew at each call, so a test may destroy the registered forms and simply ask
// again. The load is forced here because the tests reach into the panes before anything has been
// shown.
frmAlertMsg& Alerts() {
    frmAlertMsg& a = forms::FormRegistry::Get<frmAlertMsg>();
    a.ensureLoaded();
    return a;
}

// Priority 1, 2 or 3 selects pane 0, 1 or 2. The text is trimmed, loses the prefix "Alert Details
// :" only where it starts with it in exactly that case, and is followed by " - ", the time and an
// empty line.
TEST_F(AlertWindowTest, EntriesAreFiledByPriorityWithTheirTime) {
    struct Case {
        const char* text;
        int priority;
        int time;
        int pane;
        const char* entry;
    };
    // The edge cases: a text that is nothing but the prefix still gives an entry, a prefix in
    // mid-text or in lower case stays, and time 0 leaves the place after the dash empty. 93015 is
    // read as HMMSS and shown as 09:30:15.
    const Case cases[] = {
        {"  Alert Details :  ACC above 1500", 1, 93015, 0, "ACC above 1500 - 09:30:15\n\n"},
        {"Alert Details :", 2, 93015, 1, " - 09:30:15\n\n"},
        {"Note Alert Details : later", 3, 0, 2, "Note Alert Details : later - \n\n"},
        {"  alert details : lower case ", 3, 101500, 2,
         "alert details : lower case - 10:15:00\n\n"},
    };
    for (const Case& c : cases) {
        S::State().NewsPriority = c.priority;
        S::State().NewsTime = c.time;
        // Two of the cases go to pane 2, so each is checked as an addition to what the pane
        // already held.
        const QString before = Alerts().pane(c.pane)->toPlainText();
        Alerts().GetAlertMsg(c.text, false);
        EXPECT_EQ(Alerts().pane(c.pane)->toPlainText(), before + c.entry) << c.text;
    }
    // With show false the window stays hidden and the tab stays on the first pane, although
    // entries were filed under the other two.
    EXPECT_FALSE(Alerts().Visible());
    EXPECT_EQ(Alerts().SSTabAlert()->currentIndex(), 0);
    // A priority outside 1 to 3 files nothing, yet show still brings the window up.
    S::State().NewsPriority = 4;
    Alerts().GetAlertMsg("lost", true);
    EXPECT_TRUE(Alerts().Visible());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Alerts().pane(i)->toPlainText().contains("lost"));
    }
}

TEST_F(AlertWindowTest, ClosingHidesAndKeepsThePanes) {
    S::State().NewsPriority = 2;
    Alerts().GetAlertMsg("kept", true);
    // Showing also turns to the tab of the entry's priority, here 2 and so index 1.
    EXPECT_EQ(Alerts().SSTabAlert()->currentIndex(), 1);
    // The key goes to the text pane rather than to the window, because the pane is what holds the
    // focus while a dealer reads; Escape has to close the window from there.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::sendEvent(Alerts().pane(1), &esc);
    EXPECT_FALSE(Alerts().Visible());
    Alerts().Show();
    // The unload is refused, which is what false means here, and turned into a hide. A real unload
    // would lose the entry that is checked below.
    EXPECT_FALSE(Alerts().unloadForm(forms::UnloadMode::ControlMenu));
    EXPECT_FALSE(Alerts().Visible());
    EXPECT_TRUE(Alerts().pane(1)->toPlainText().startsWith("kept"));
    // At load it is capped to its design size, which is also the smallest it can be made.
    EXPECT_LE(Alerts().Width(), 4770);
    EXPECT_LE(Alerts().Height(), 2565);
    EXPECT_EQ(Alerts().minimumWidth(), mdlMain::AlertMinTrackWidth);
    EXPECT_TRUE(mdlMain::AlertOldWndProc);
}

// Closed by a click on its close mark, the pop-up leaves the keyboard with the window the dealer
// typed in, also when the activation the click asked for only arrives once it has gone.
TEST_F(AlertWindowTest, AClosedPopUpLeavesTheKeyboardWhereItWas) {
    QWidget typing;
    typing.setObjectName(QStringLiteral("typing"));
    typing.show();
    typing.activateWindow();
    // The platform answers an activation later, so the test waits up to five seconds, and stops if
    // the window never becomes active, since the rest would prove nothing.
    ASSERT_TRUE(uitest::WaitFor([&] { return QApplication::activeWindow() == &typing; }, 5000));
    S::State().NewsPriority = 1;
    // The pop-up must appear without taking the keyboard: the wait below ends only when it is
    // visible and the typing window is still the active one.
    Alerts().PopUp();
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return Alerts().Visible() && QApplication::activeWindow() == &typing; }, 5000));
    // Asks for the activation as a click on the window would, then closes it at once, so that the
    // platform's answer may meet a window already hidden.
    Alerts().activateWindow();
    QTest::mouseClick(Alerts().lblClose(), Qt::LeftButton);
    EXPECT_FALSE(Alerts().Visible());
    // The platform's late answer is let through before looking.
    uitest::ProcessEventsFor(100);
    EXPECT_EQ(QApplication::activeWindow(), &typing)
        << (QApplication::activeWindow() == nullptr
                ? std::string("no window")
                : QApplication::activeWindow()->objectName().toStdString());
}

// The design's size and its limits follow the screen: at load the window is the design's inner
// area scaled, the least size the user can give it, and the log-on's cap keeps to it.
TEST_F(AlertWindowTest, TheSizeAndItsLimitsScaleWithTheScreen) {
    // One screen shrinks the design and the other enlarges it. At 800 by 600 the width becomes
    // 4770 * 0.78125, about 3727, and the height 2565 * 600 / 786, about 1958.
    for (const QSize screen : {QSize(800, 600), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        // The scale is taken when the form loads, so the form of the pass before has to go, and
        // the override has to stand before Alerts() loads the next one.
        forms::FormRegistry::DestroyAll();
        forms::SetScreenSizeOverride(screen);
        frmAlertMsg& a = Alerts();
        // Lifted straight after the load: the checks below show that the window keeps the scale it
        // was loaded with.
        forms::SetScreenSizeOverride(std::nullopt);
        const double h = screen.width() / 1024.0;
        const double v = screen.height() / 786.0;
        // The tolerance of 30 leaves room for rounding to whole pixels.
        EXPECT_NEAR(a.Width(), 4770 * h, 30);
        EXPECT_NEAR(a.Height(), 2565 * v, 30);
        EXPECT_EQ(a.minimumWidth(), a.width());
        EXPECT_EQ(a.minimumHeight(), a.height());
        EXPECT_NEAR(a.Left(), 8500 * h, 30);
        // Larger than the cap in both directions on both screens, if only just in width on the
        // wide one: 9000 against 4770 * 1.875, about 8944.
        a.Move(a.Left(), a.Top(), 9000, 5000);
        a.CapSize();
        EXPECT_NEAR(a.Width(), 4770 * h, 30);
        EXPECT_NEAR(a.Height(), 2565 * v, 30);
        a.Show();
        uitest::ProcessEventsFor(20);
        // The events above let the layout settle first. The tabs then span the window, and the
        // close mark lies within it, in its right half.
        EXPECT_EQ(a.SSTabAlert()->width(), a.width());
        EXPECT_LE(a.lblClose()->geometry().right(), a.width());
        EXPECT_GT(a.lblClose()->x(), a.width() / 2);
        a.Hide();
    }
}

TEST_F(AlertWindowTest, Screenshot) {
    const char* high[] = {"RELIANCE EQ LTP crossed 2450.00 (set 2440.00) NSE",
                          "INFY EQ fell below 1500.00 (set 1505.00) NSE"};
    S::State().NewsPriority = 1;
    S::State().NewsTime = 93015;
    for (const char* text : high) {
        Alerts().GetAlertMsg(QStringLiteral("  Alert Details :  ") + text, true);
    }
    S::State().NewsPriority = 2;
    S::State().NewsTime = 101502;
    // Filed without showing, so the picture keeps the high priority tab in front.
    Alerts().GetAlertMsg("House view: banking stocks outlook upgraded", false);
    // Made wider than the design's 4770, so that the width check at the end tests panes that had
    // to grow.
    Alerts().Move(1000, 1000, 6000, 3200);
    uitest::ProcessEventsFor(50);
    EXPECT_TRUE(Alerts().grab().save(centretest::ShotPath("frmAlertMsg.png")));
    // The panes widen with the window.
    EXPECT_EQ(Alerts().SSTabAlert()->width(), Alerts().width());
}

// Each call adds a row, numbered from 0 in RNO, and an entry "name|number" with the name's spaces
// kept. The list of groups takes a pair only once: 7, 7 and 9 give three entries but two groups.
TEST_F(DummyTest, GroupRowsGiveEntriesAndDistinctGroups) {
    frmDummy& d = forms::FormRegistry::Get<frmDummy>();
    d.InitDummy();
    d.RandomAddRowsToGrid(7, " EQ GROUP ", 2, 0);
    d.RandomAddRowsToGrid(7, " EQ GROUP ", 5, 0);
    d.RandomAddRowsToGrid(9, " EQ GROUP ", 1, 0);
    grid::MemTable& t = d.grdThis()->table();
    ASSERT_EQ(t.recordCount(), 3);
    EXPECT_EQ(t.value(1, t.fieldIndex("RNO")).toInt(), 1);
    EXPECT_EQ(t.value(1, t.fieldIndex("Prod")).toInt(), 5);
    EXPECT_EQ(S::GroupEntries()(0), " EQ GROUP |7");
    EXPECT_EQ(S::GroupEntries().Count(), 3);
    EXPECT_EQ(S::GroupList().Count(), 2);
    EXPECT_EQ(S::GroupList()(1), " EQ GROUP |9");
    d.RandomAdd(2, 0, "NSE");
    d.ResetGroups();
    EXPECT_EQ(t.recordCount(), 0);
    // After a reset the entries count one, not zero, although the grid's table is empty.
    EXPECT_EQ(S::GroupEntries().Count(), 1);
    EXPECT_EQ(d.grdEx()->table().recordCount(), 1);  // the exchange table stays
    d.RandomAddRowsToGrid(3, "NEW", 2, 0);
    // Row numbers start again from 0 after the reset.
    EXPECT_EQ(t.value(0, t.fieldIndex("RNO")).toInt(), 0);
    EXPECT_EQ(S::GroupList().Count(), 1);
    // Closing while the program runs only hides it.
    d.Show();
    EXPECT_FALSE(d.unloadForm(forms::UnloadMode::ControlMenu));
    // The row is still there because the refused unload left the form and its table alive.
    EXPECT_EQ(t.recordCount(), 1);
}

TEST_F(DummyTest, AlwaysOnTopTogglesBothWindows) {
    // The quick watch is the depth area's: it hands it over while it is loaded.
    struct Depth final : modules::NotLoaded<modules::DepthCalls> {
        // Answers null until the test has made the window and set it below; the calls not
        // overridden keep the behaviour of the NotLoaded base.
        forms::FormBase* LoadedQuickWatch() override { return quick; }
        forms::FormBase* quick = nullptr;
    } depth;
    const modules::ScopedAreaCalls<modules::DepthCalls> installed(depth);
    auto& quick = make<fakes::Window>("frmQuickWatch");
    depth.quick = &quick;
    frmMktPhase& phase = forms::FormRegistry::Get<frmMktPhase>();
    phase.ensureLoaded();
    frmDummy& d = forms::FormRegistry::Get<frmDummy>();
    d.ensureLoaded();
    d.mniTop()->trigger();
    EXPECT_TRUE(d.mniTop()->isChecked());
    // The two windows carry the state differently: the quick watch in its Qt window flags, the
    // phase panel in a property named TopMost. Both have to follow the same menu tick, on and off.
    EXPECT_TRUE(quick.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(phase.property("TopMost").toBool());
    d.mniTop()->trigger();
    EXPECT_FALSE(d.mniTop()->isChecked());
    EXPECT_FALSE(quick.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(phase.property("TopMost").toBool());
}

TEST_F(DummyTest, ConfigureOpensTheMarketsIndexConfiguration) {
    struct Market final : modules::NotLoaded<modules::MarketCalls> {
        void OpenIndexConfig() override { ++opened; }
        int opened = 0;
    } market;
    const modules::ScopedAreaCalls<modules::MarketCalls> installed(market);
    frmDummy& d = forms::FormRegistry::Get<frmDummy>();
    d.ensureLoaded();
    d.mniConfig_Click();
    EXPECT_EQ(market.opened, 1);
}

// Tests of the response code window. write() has to come before open(), because the file is read
// as the window opens; a test that skips write() gets the missing file case.
class ResponseCodes : public CentreTest {
protected:
    // Returns nothing because the ASSERT macros need a void function. The file is closed, and with
    // that flushed, when f leaves the scope, before the window reads it.
    void write(const QByteArray& text) {
        QFile f(folder("CFG") + "TuxErrorCode.csv");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    frmErrorCode& open() {
        frmErrorCode& w = forms::FormRegistry::Get<frmErrorCode>();
        w.Show();
        return w;
    }
    // Gives each row as "code=description", so a whole table can be compared in one check.
    QStringList rows(frmErrorCode& w) {
        QStringList out;
        grid::MemTable& t = w.grdThis()->table();
        for (int i = 0; i < t.recordCount(); ++i) {
            out << t.value(i, 0).toString() + "=" + t.value(i, 1).toString();
        }
        return out;
    }
};

// Both fields are trimmed and the description ends at the second comma: " 7 ,Has, comma" gives 7
// and "Has". The empty line and the one without a comma are skipped, a bare line feed ends a line
// too, and the last line is dropped because nothing ends it.
TEST_F(ResponseCodes, TheFileIsReadLineByLine) {
    write(
        "202 , Order pending ,x\r\n16388,Price out of band\n\r\nnocomma\r\n 7 ,Has, "
        "comma\r\nlast,no end");
    frmErrorCode& w = open();
    EXPECT_EQ(rows(w), QStringList({"202=Order pending", "16388=Price out of band", "7=Has"}));
    EXPECT_TRUE(prompt_->messageTexts().isEmpty());
}

TEST_F(ResponseCodes, AMissingFileSaysSo) {
    // The window still opens, with an empty grid, after the message.
    frmErrorCode& w = open();
    EXPECT_EQ(prompt_->messageTexts(), QStringList({"Response code file not found."}));
    EXPECT_EQ(prompt_->calls().back().title, "Pelk Kvo  Failed");
    EXPECT_EQ(w.grdThis()->table().recordCount(), 0);
}

TEST_F(ResponseCodes, ACodeIsLookedUpAndEnterTwicePressesDetails) {
    write("202,Order pending\r\n16388,Price out of band\r\n");
    frmErrorCode& w = open();
    w.activateWindow();
    w.txtErrCode()->setFocus();
    // The spaces around the code stay in the box, yet the lookup below finds 16388 all the same.
    QTest::keyClicks(w.txtErrCode(), " 16388$ ");
    EXPECT_EQ(w.txtErrCode()->text(), " 16388 ");  // "$" is filtered
    QTest::keyClick(w.txtErrCode(), Qt::Key_Return);
    // Return in the box only moves the focus to the button; the lookup itself runs on the button's
    // click.
    EXPECT_EQ(w.focusWidget(), w.cmdClick());
    w.cmdClick()->click();
    EXPECT_EQ(w.txtErrDesc()->text(), "Price out of band");
    w.txtErrCode()->setText("999");
    w.cmdClick()->click();
    w.txtErrCode()->clear();
    w.cmdClick()->click();
    EXPECT_EQ(prompt_->messageTexts(),
              QStringList({"Response Code not found", "Enter Response Code "}));
    // The description found before does not outlast the failing lookups.
    EXPECT_TRUE(w.txtErrDesc()->text().isEmpty());
}

TEST_F(ResponseCodes, ScreenshotOfTheGeneratedFile) {
    for (const pelk::gen::CfgFile& file : pelk::gen::CfgFiles()) {
        if (file.name == "TuxErrorCode.csv") {
            write(QByteArray::fromStdString(file.text()));
        }
    }
    frmErrorCode& w = open();
    // Also catches a generated set without this file, since nothing would then have been written.
    EXPECT_GT(w.grdThis()->table().recordCount(), 5);
    // Takes the code from the grid's second row, so the lookup has a hit whatever codes were
    // generated.
    w.txtErrCode()->setText(w.grdThis()->table().value(1, 0).toString());
    w.cmdClick()->click();
    uitest::ProcessEventsFor(50);
    EXPECT_TRUE(w.container()->grab().save(centretest::ShotPath("frmErrorCode.png")));
}

// The two columns share the grid's width on every screen: no scroll bar across a small one,
// no blank band beside the descriptions on a large one.
TEST_F(ResponseCodes, TheColumnsFillTheGridOnEveryScreen) {
    for (const pelk::gen::CfgFile& file : pelk::gen::CfgFiles()) {
        if (file.name == "TuxErrorCode.csv") {
            write(QByteArray::fromStdString(file.text()));
        }
    }
    for (const QSize screen : {QSize(800, 600), QSize(1024, 786), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        // Shown in a workspace, as the program shows it.
        const uitest::NarrowWorkspace workspace(screen);
        frmErrorCode& w = open();
        uitest::ProcessEventsFor(30);
        QTableView* view = w.grdThis()->view();
        const QHeaderView* columns = view->horizontalHeader();
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
        // The sections add up to the visible width, give or take a pixel. The check after it is
        // needed because one column squeezed to nothing could also add up.
        EXPECT_NEAR(columns->length(), view->viewport()->width(), 1);
        EXPECT_GT(columns->sectionSize(0), 0);
    }
}

TEST_F(ViewerTest, TheViewerSavesUnderTheChosenNameAndKeepsItsSize) {
    frmShowLog& v = forms::FormRegistry::Get<frmShowLog>();
    v.Show();
    v.txtLog()->setPlainText("line one\nline two");
    // The answers are used in this order, one for each click. ".txt" is appended even to a name
    // that has it, so "today.txt" becomes "today.txt.txt"; the third answer is a blank name.
    prompt_->answerSaveFile(folder("Msg") + "today");
    prompt_->answerSaveFile(folder("Msg") + "today.txt");
    prompt_->answerSaveFile(QString("  "));
    v.Command1()->click();
    v.Command1()->click();
    v.Command1()->click();
    EXPECT_EQ(fileText(folder("Msg") + "today.txt"), "line one\nline two");
    EXPECT_TRUE(QFile::exists(folder("Msg") + "today.txt.txt"));
    // The folder "missing" does not exist, so the save fails and the message names the full file
    // with its extension.
    prompt_->answerSaveFile(folder("Msg") + "missing/x");
    v.Command1()->click();
    EXPECT_TRUE(prompt_->messageTexts().last().contains("missing/x.txt"));
    // Far below the least size; the window has to stay at 2000 twips or more.
    v.widget()->resize(50, 50);
    EXPECT_GE(v.Width(), 2000);
    // QRect::right() is the last pixel inside the rectangle, hence the width less one.
    EXPECT_EQ(v.Command1()->geometry().right(), v.widget()->width() - 1);
}

// The reason is trimmed before it is judged, so blanks alone count as empty and get the standard
// text; another reason is shown trimmed but otherwise as it came.
TEST_F(ViewerTest, AnEmptyRejectReasonIsANewErrorCode) {
    frmRejectionCode& r = forms::FormRegistry::Get<frmRejectionCode>();
    r.SetReason("   ");
    EXPECT_EQ(r.edtRejCode()->text(), "New Error Code");
    r.SetReason("  Unkown Error ");
    EXPECT_EQ(r.edtRejCode()->text(), "Unkown Error");
    EXPECT_EQ(r.Caption(), "Reason For Reject");
}

}  // namespace
