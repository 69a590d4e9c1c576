/*
 * Checks what the message centre does with incoming records, from the handler call to the grid
 * row, log line, status text or window that results. HandlerTest and FundIpoTest call the handlers
 * of the message window directly, or the log function, with records built by MakeItem.
 * DispatchTest installs the message centre, pushes rows on the road and lets DispatchNotify
 * deliver them. Tab 3 of the message window takes alerts and tab 4 the order, fund and IPO lines.
 * Expected texts are compared down to their blanks, so a change of spacing in a handler shows up
 * here.
 */
#include <QDate>

#include "CentreFixture.h"
#include "core/err/HuntERR31.h"
#include "core/forms/FormRegistry.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/mdlEnum.h"
#include "core/session/SessionState.h"
#include "shell/messagecentre/frmAlertMsg.h"
#include "shell/messagecentre/frmDummy.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/messagecentre/frmTransanctionPending.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/IpoRows.h"
#include "shell/notification/LogoffHooks.h"
#include "shell/notification/MessageSink.h"

namespace {

using centretest::CentreTest;
using centretest::MakeItem;
namespace rec = pelk::records;
using notification::Road;
using HandlerTest = CentreTest;

// The texts fill the record's text fields in order from Subject on, so their order matters: the
// second is the news text and the fourth the participant. The time 91502 stands for 09:15:02,
// which the first news test looks for in the grid.
notification::NewsItem News(int32_t source, int32_t priority, const QString& text,
                            const QString& participant = "P1") {
    rec::NewsRec raw{};
    raw.Exchange = source;
    raw.NewsTime = 91502;
    raw.Priority = priority;
    return MakeItem<notification::NewsItem>(raw, offsetof(rec::NewsRec, Subject),
                                            {"Subject", text, "C1", participant});
}

QString AfterStamp(const QString& line) {
    // The stamp in front of a log line is 19 characters long and depends on the clock, so it is
    // cut off before comparing. An empty line stays empty.
    return line.mid(19);
}

TEST_F(HandlerTest, AUserStatusNoticeNamesTheStatusInTheStatusBar) {
    centretest::MainWindow& main = make<centretest::MainWindow>();
    // Starts from a text that none of the codes produces, so the first pass already proves a
    // change.
    main.userStatus->setText("ACTIVE");
    frmMessageWindow& w = window();
    for (const auto& [code, shown] : {std::pair{2, "SUSPENDED"}, std::pair{8, "SUSPENDED"},
                                      std::pair{-1, "SUSPENDED"}, std::pair{7, "NONE"}}) {
        rec::UserStatusRec raw{code, 1, nullptr};
        w.UserNotify(MakeItem<notification::UserStatusItem>(
            raw, offsetof(rec::UserStatusRec, UserCode), {"U1"}));
        EXPECT_EQ(main.userStatus->text(), shown) << code;
    }
    // Four notices were sent and two log lines are expected for each, hence 8.
    EXPECT_EQ(logged().filter("User Status UI Response").size(), 8);
}

TEST_F(HandlerTest, NewsAddsAGridRowAndTheProductsOwnNewsReachesTheAlertTab) {
    // Needed for the later check that source 5 is shown as PELK in the Source column.
    mdlEnum::InitExchangeNames();
    frmMessageWindow& w = window();
    grid::MemTable& table = w.grdnews()->table();
    session::Session().Edition = 3;
    w.CallResponse(News(0, 0, "Exchange text"));
    ASSERT_EQ(table.recordCount(), 1);
    // The stamp joins today's date, without leading zeros, to the record's time; on 2 March 2026
    // it would read "2/3/2026 09:15:02".
    const QDate today = QDate::currentDate();
    EXPECT_EQ(
        table.value(0, table.fieldIndex("Time Stamp")).toString(),
        QStringLiteral("%1/%2/%3 09:15:02").arg(today.day()).arg(today.month()).arg(today.year()));
    // Priorities are shown as words: this test covers 0 as "N/A", 1 as "High" and 3 as "Low".
    EXPECT_EQ(table.value(0, table.fieldIndex("Priority")).toString(), "N/A");
    EXPECT_EQ(table.value(0, table.fieldIndex("News")).toString(), "Exchange text");
    EXPECT_EQ(table.value(0, table.fieldIndex("Uniqueid")).toString(), "1");
    EXPECT_TRUE(w.Log_txt(3)->toPlainText().isEmpty());
    EXPECT_EQ(messagecentre::State().LastMsgTab, 2);
    EXPECT_TRUE(w.Timer1().isActive());
    // Edition 3: the source decides; the participant does not.
    w.CallResponse(News(0, 1, "to PELK by participant", "pelk"));
    EXPECT_TRUE(w.Log_txt(3)->toPlainText().isEmpty());
    // The program's own source: once to the pop-up, once logged.
    w.CallResponse(News(5, 1, "House news"));
    // Rows are counted from 0 and each item adds one, including the news that stayed out of the
    // alert tab, so the house news is row 2.
    EXPECT_EQ(table.value(2, table.fieldIndex("Source")).toString().toUpper(), "PELK");
    EXPECT_EQ(table.value(2, table.fieldIndex("Priority")).toString(), "High");
    EXPECT_EQ(AfterStamp(w.Log_txt(3)->toPlainText()), " House news");
    // The fixture raised this flag; handling the news must leave it raised.
    EXPECT_TRUE(session::Flags().IsOrderMessage);
    // Edition 4: a participant named like the product in any case.
    session::Session().Edition = 4;
    w.CallResponse(News(0, 3, "For all users", "Pelk"));
    // The house news was the first block and this is the second. Its source is 0, so the
    // participant's name alone brought it here.
    EXPECT_EQ(w.Log_txt(3)->document()->blockCount(), 2);
    EXPECT_EQ(table.value(3, table.fieldIndex("Priority")).toString(), "Low");
}

// Time stamps are ordered as text, not as dates: "1" sorts before "2", so 10 March is shown above
// 2 March although it was appended second.
TEST_F(HandlerTest, NewsOfLaterDaysSortByTheirText) {
    frmMessageWindow& w = window();
    grid::MemTable& t = w.grdnews()->table();
    for (const char* stamp : {"2/3/2026 09:00:00", "10/3/2026 09:00:00"}) {
        t.append();
        t.setFieldByName("Uniqueid", stamp);
        t.setFieldByName("Time Stamp", stamp);
        t.post();
    }
    const int col = w.grdnews()->columnByField("Time Stamp");
    // Goes through tableRow, since row 0 on screen need not be record 0 of the table.
    EXPECT_EQ(w.grdnews()->displayText(w.grdnews()->tableRow(0), col), "10/3/2026 09:00:00");
}

// Adds a small set of fund schemes and one IPO issue to the fixture, with helpers that send one
// response and return the line it leaves in tab 4. The master lists are shared by the whole
// process, so TearDown puts empty ones in their place.
class FundIpoTest : public CentreTest {
protected:
    void SetUp() override {
        CentreTest::SetUp();
        refdata::MFMasterList() = std::make_shared<CMFCollection>();
        auto scheme = std::make_shared<CMF>();
        scheme->PelkUniquesymbol = "123";
        scheme->SchemeName = "Growth Fund";
        scheme->SchemePlan = "Direct";
        scheme->Exchange = "NSE";
        auto blank = std::make_shared<CMF>(*scheme);
        // The copy differs from the good scheme only in its symbol, so a failed search for 124 can
        // be put down to the leading blank.
        blank->PelkUniquesymbol = " 124";
        refdata::MFMasterList()->Add(blank);
        refdata::MFMasterList()->Add(scheme);
        refdata::gIPOMasterList() = std::make_shared<CIPOCollection>();
        auto issue = std::make_shared<CIPO>();
        // Number and name are padded with blanks at the end. The IPO test finds the issue by 77
        // and expects the name without its padding.
        issue->TeskInstrNo = "77       ";
        issue->IssueName = QString("Bright Power").leftJustified(50);
        issue->ExchangeID = "NSE ";
        refdata::gIPOMasterList()->Add(issue);
    }
    void TearDown() override {
        refdata::MFMasterList() = std::make_shared<CMFCollection>();
        refdata::gIPOMasterList() = std::make_shared<CIPOCollection>();
        CentreTest::TearDown();
    }
    QString fund(int32_t instr, const QString& amount, const QString& units, const QString& exchNo,
                 const QString& error) {
        rec::FundMessageRec raw{};
        raw.InstrNo = instr;
        frmMessageWindow& w = window();
        // Emptied before the call, so what is read afterwards belongs to this response alone, and
        // an empty result means that no line was written.
        w.Log_txt(4)->clear();
        w.CallResponseMF(MakeItem<notification::FundMessageItem>(
            raw, offsetof(rec::FundMessageRec, OrderStatus),
            {" Accepted ", "Purchase", "101502", "", amount, units, exchNo, "P9", "CL1", error,
             "Pelk MF"}));
        return AfterStamp(w.Log_txt(4)->toPlainText());
    }
    // Unlike fund(), this returns the line with its time stamp, because an unknown action is
    // recognised by a line that holds nothing else.
    QString ipo(const QString& action, const QString& amount, const QString& reason,
                int32_t instr = 77) {
        rec::IpoMessageRec raw{};
        raw.InstrNo = instr;
        frmMessageWindow& w = window();
        w.Log_txt(4)->clear();
        w.CallResponseIpo(MakeItem<notification::IpoMessageItem>(
            raw, offsetof(rec::IpoMessageRec, Action),
            {action, "101502", "", amount, "10", "E5", "P9", "CL1", reason}));
        return w.Log_txt(4)->toPlainText();
    }
};

TEST_F(FundIpoTest, FundResponsesBecomeOneLogLine) {
    // With amount "0" the line speaks of units, 125.5 here; with units "0" the next case speaks of
    // the amount. An empty exchange number drops its part of the line, and an error text of one
    // blank counts as no error.
    EXPECT_EQ(fund(123, "0", "125.5", "", " "),
              "   Pelk MF  : Time 10:15:02 MF Order Accepted Pelk Order No. - P9 Growth Fund "
              "Direct NSE Purchase for Units 125.5 for Client ID CL1");
    // An error line carries no origin; the sink marks it as the program's own.
    EXPECT_EQ(
        fund(123, "5000", "0", "X1", "Invalid folio"),
        "   Pelk :      : Time 10:15:02 MF Order Accepted ExchOrderNo - X1 Pelk Order No. - P9 "
        "Growth Fund Direct NSE Purchase for Amount 5000 for Client ID CL1 Error: Invalid "
        "folio");
    // A scheme whose symbol has a leading blank is not found for 124: traced, no line.
    const qsizetype lines = logged().filter("Msg-->").size();
    EXPECT_TRUE(fund(124, "10", "0", "", " ").isEmpty());
    EXPECT_TRUE(logged().contains("Inst no 124"));
    EXPECT_EQ(logged().filter("Msg-->").size(), lines);
}

// Action A is a subscription, C a cancellation and M a modification. A blank reason means
// confirmed and any other text rejected.
TEST_F(FundIpoTest, IpoResponsesByActionAndOutcome) {
    const QString p = "    Exch : Time [10:15:02";
    // A confirmed amount is written with two decimals, 150000 as 150000.00; the rejected case
    // below keeps it as received.
    const QString confirmed = AfterStamp(ipo("A", "150000", " "));
    EXPECT_EQ(confirmed, p + "]  IPO Subscription for  Bright Power is Confirmed -NSE  "
                             "ExchOrderNo-   E5 & PELKOrderNo- P9 for Amount  150000.00  for "
                             "Client ID : CL1");
    EXPECT_TRUE(AfterStamp(ipo("A", "150000", "Late"))
                    .endsWith("for Amount  150000  for Client ID : CL1 Rejected Reason: Late"));
    EXPECT_TRUE(AfterStamp(ipo("C", "1", ""))
                    .startsWith(p + "] IPO Order Cancellation Confirmed "
                                    "-NSE ExchOrderNo-E5"));
    EXPECT_TRUE(AfterStamp(ipo("M", "20", "")).contains("Modification for  20.00 is Confirmed"));
    // An unknown action gives the time stamp alone.
    EXPECT_EQ(ipo("a", "1", "").size(), 19);
    // The line is still traced, with nothing after its marker.
    EXPECT_EQ(logged().filter("Msg-->").last(), "Msg-->");
    // An issue the session holds no record of: traced, no line.
    const qsizetype lines = logged().filter("Msg-->").size();
    EXPECT_TRUE(ipo("A", "150000", " ", 78).isEmpty());
    EXPECT_TRUE(logged().contains("Inst no 78"));
    EXPECT_EQ(logged().filter("Msg-->").size(), lines);
    // A confirmed amount that is no number is an error: reported, no line.
    EXPECT_TRUE(ipo("A", "12x", "").isEmpty());
    EXPECT_TRUE(err::ReportText().contains("CallResponseIpo"));
}

// The log tab's IPO answers reach the entry and the book that wait for them.
TEST_F(HandlerTest, TheLogTabsIpoAnswersReachTheirWindows) {
    using notification::IpoRowRoad;
    // Serves as the context of both connections. They end with it, so the shared IpoRows object
    // cannot later call lambdas that hold references to this test's locals.
    QObject recorders;
    QStringList calls;
    QObject::connect(&notification::IpoRows(), &IpoRowRoad::entryAnswered, &recorders,
                     [&calls](int32_t response) { calls << "entry=" + QString::number(response); });
    // The signal carries no text; the refusal is read from the shared state, which therefore has
    // to be set before the signal goes out.
    QObject::connect(&notification::IpoRows(), &IpoRowRoad::queryRefused, &recorders,
                     [&calls] { calls << "refused=" + messagecentre::State().IPOQueryRefusal; });
    // Blanks around the response name do not matter, and neither do those around the refusal text
    // further down.
    messagecentre::PelkLog("X", " IPO Order Entry Response ", 17, "bad");
    messagecentre::PelkLog("X", "IPO Query Response", 0, {});  // answered: nobody is told
    messagecentre::PelkLog("X", "IPO Query Response", 5, " no such client ");
    EXPECT_EQ(calls, (QStringList{"entry=17", "refused=no such client"}));
    EXPECT_EQ(messagecentre::State().IPOEntryErrorCode, 17);
}

// The road hands its rows to the registered consumers.
class DispatchTest : public CentreTest {
protected:
    // Installed after the base set-up, which would otherwise reset the state the installation
    // works with.
    void SetUp() override {
        CentreTest::SetUp();
        messagecentre::InstallMessageCentre();
    }
    void TearDown() override {
        // Uninstalled before the base destroys the windows, so that no row is handed to a window
        // that is gone.
        messagecentre::UninstallMessageCentre();
        CentreTest::TearDown();
    }
};

TEST_F(DispatchTest, OrderAndAlertTextsReachTheSinkWithTheirFlag) {
    frmMessageWindow& w = window();
    messagecentre::InstallMessageCentre();  // a second install replaces the first
    // Tab, text and flag. The alert with the flag down must not show in tab 3, while the two rows
    // with it up go to the tabs they name.
    Road().UIORDADDRSP.push({3, "Alert Details : from the alert topic", false});
    Road().UIORDADDRSP.push({3, "Alert Details : from the order topic", true});
    Road().UIORDADDRSP.push({4, "    Pelk : an order event", true});
    notification::DispatchNotify(0, 0);
    // An empty document also counts one block, so the text check that follows is what proves the
    // line arrived. A doubled installation would make this 2.
    EXPECT_EQ(w.Log_txt(3)->document()->blockCount(), 1);
    EXPECT_TRUE(w.Log_txt(3)->toPlainText().endsWith("from the order topic"));
    EXPECT_TRUE(w.Log_txt(4)->toPlainText().endsWith("an order event"));
    // Uninstalled, the centre takes no more rows.
    messagecentre::UninstallMessageCentre();
    Road().UIORDADDRSP.push({3, "Alert Details : after the uninstall", true});
    notification::DispatchNotify(0, 0);
    EXPECT_EQ(w.Log_txt(3)->document()->blockCount(), 1);
}

// The log-on road's margin group and exchange records fill the hidden window's tables.
TEST_F(DispatchTest, GroupAndExchangeRecordsReachTheHiddenWindow) {
    frmDummy& dummy = forms::FormRegistry::Get<frmDummy>();
    // Sets up the hidden window before any record is delivered to it.
    dummy.InitDummy();
    Road().MRGGRP.push(MakeItem<notification::MarginGroupItem>(
        rec::MarginGroupRec{3, 2, 0, nullptr}, offsetof(rec::MarginGroupRec, MarginGroupName),
        {"GROUP A"}));
    rec::SysInfoEntryRec info{};
    info.Product = 2;
    info.Exchange = 0;
    // Raised for this dispatch, as while a log-on waits for the system information, and lowered
    // right after it so that nothing later runs under it.
    session::Flags().Awaited.SystemInfo = true;
    Road().UISYSINFO.push(MakeItem<notification::SysInfoItem>(
        info, offsetof(rec::SysInfoEntryRec, EightByteValue), {"0", "", "NSE EQ"}));
    notification::DispatchNotify(0, 0);
    session::Flags().Awaited = {};
    grid::MemTable& groups = dummy.grdThis()->table();
    ASSERT_EQ(groups.recordCount(), 1);
    EXPECT_EQ(groups.fieldByName("GName").toString(), "GROUP A");
    grid::MemTable& exchanges = dummy.grdEx()->table();
    ASSERT_EQ(exchanges.recordCount(), 1);
    EXPECT_EQ(exchanges.fieldByName("DispExch").toString(), "NSE EQ");
}

TEST_F(DispatchTest, APendingRequestShowsOneNotice) {
    // Two reports arrive before the user answers. One click on OK then has to be enough to hide
    // the notice, which shows that they share a window, and a third report must bring it back.
    notification::DispatchNotify(7001, 0);
    notification::DispatchNotify(7001, 0);
    auto& notice = forms::FormRegistry::Get<frmTransanctionPending>();
    EXPECT_TRUE(notice.Visible());
    EXPECT_EQ(notice.Caption(), "Kvo");
    EXPECT_EQ(notice.lblPending()->text(), "Transaction Pending");
    notice.cmdOk()->click();
    EXPECT_FALSE(notice.Visible());
    notification::DispatchNotify(7001, 0);
    EXPECT_TRUE(notice.Visible());
}

TEST_F(DispatchTest, TheLogOffEmptiesTheAlertsAndTheGroupsOfTheSession) {
    frmAlertMsg& alerts = forms::FormRegistry::Get<frmAlertMsg>();
    messagecentre::State().NewsPriority = 1;
    alerts.GetAlertMsg("earlier user's alert", true);
    // Set by hand so that the reset has something to undo, whatever the alert call itself left in
    // the state.
    messagecentre::State().AlertPopupVisible = true;
    frmDummy& dummy = forms::FormRegistry::Get<frmDummy>();
    dummy.InitDummy();
    dummy.RandomAddRowsToGrid(1, "G", 2, 0);
    // Runs the registered log-off hooks directly, without a log-off message. The next user must
    // find neither the earlier alerts nor the earlier margin groups.
    notification::LogoffHooks::RunAll();
    EXPECT_TRUE(alerts.pane(0)->toPlainText().isEmpty());
    EXPECT_FALSE(alerts.Visible());
    EXPECT_FALSE(messagecentre::State().AlertPopupVisible);
    EXPECT_EQ(dummy.grdThis()->table().recordCount(), 0);
    // Hooks are kept by name outside the fixture, so this one is taken off to keep it from running
    // in later tests.
    notification::LogoffHooks::Unregister("MessageCentreReset");
}

}  // namespace
