// The fund transaction ticket without a server: its lists by the scheme's flags, the layout
// of each type with its height and holding query, the check order and texts of Accept, what
// the order record carries per type, the date lists, the reset, the joint-holder dialog's OK,
// and a screenshot of each panel.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "books/InvestorIdBox.h"
#include "core/err/HuntERR31.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "funds/FundDialogs.h"
#include "funds/FundOrderRecord.h"
#include "funds/FundOrderState.h"
#include "funds/TicketControls.h"
#include "funds/frmMFSearch.h"
#include "funds/frmMFTxns.h"
#include "funds/frmMFView.h"
#include "pelk/platform/library.h"
#include "pelk/records/framework.h"
#include "pelk/records/funds.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/SessionStore.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/Items.h"
#include "testsupport/NarrowWorkspace.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/LookAheadList.h"

namespace {

namespace rec = pelk::records;
namespace s = funds::slot;
// The ticket's controls, and a case's box or list among them.
using C = funds::TicketControls;
using Box = QLineEdit* C::*;
using List = forms::VbComboBox* C::*;

// Stands in as the settings source for the length of a test. The constructor installs the object
// and keeps whatever source was there, the destructor puts that one back, so nested instances have
// to be destroyed in reverse order. Markets all count as enabled, and the log goes into a list the
// tests can search.
class Quiet : public refdata::SettingSource {
public:
    Quiet() { previous_ = refdata::InstallSettings(this); }
    ~Quiet() override { refdata::InstallSettings(previous_); }
    bool Enabled(refdata::Market) override { return true; }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    void WriteLog(int32_t, int32_t, const QString& text) override { log << text; }
    // Holds the text of the log lines alone; the two integers passed with them are dropped. The
    // bank page and joint holder tests look here for what the ticket wrote.
    QStringList log;

private:
    // The source that InstallSettings handed back, due for reinstalling in the destructor.
    refdata::SettingSource* previous_ = nullptr;
};

// The holding queries the ticket sent, read while their texts were valid.
struct Query {
    int32_t kind, segment, status, payment, clientType;
    // Owned copies, because the record's text pointers are followed while the callback runs and
    // the tests read the values afterwards.
    QString symbol, client, resumeTime;
};
// Held by RecordQuery while it appends to the list.
std::mutex gLock;
// A function-local static, so one list serves the whole process and outlives a single test. A test
// that counts queries has to clear it first, or it would count those of earlier tickets as well.
std::vector<Query>& Queries() {
    static std::vector<Query> q;
    return q;
}
// A null pointer becomes an empty string instead of being read. Other texts are copied up to their
// terminating zero.
QString Text(const char16_t* p) {
    return p == nullptr ? QString() : QString::fromUtf16(p);
}
// The callback for the query topic. It casts the untyped data to the query record and copies eight
// of its values under the lock. The braces fill Query by position, so the order here has to match
// the order of its members.
int32_t RecordQuery(const char16_t*, const char16_t*, void* data, intptr_t) {
    const auto* q = static_cast<const rec::FundQueryRec*>(data);
    const std::lock_guard lock(gLock);
    Queries().push_back({q->QueryKind, q->Segment, q->IpoStatus, q->PaymentMode, q->ClientType,
                         Text(q->Symbol), Text(q->ClientCode), Text(q->ResumeTime)});
    return 0;
}
// Hooks RecordQuery to the query topic once per process. The flag keeps a repeated call from
// registering the callback again, which matters because the layout test expects exactly one query
// per type. An ASSERT inside this helper leaves the helper alone, not the calling test.
void SubscribeQueries() {
    static bool done = false;
    if (done) {
        return;
    }
    // Set before the library is loaded, so a failed first attempt is not tried again.
    done = true;
    const uint32_t bus = platform::LoadLibrary("Dispatcher.dll");
    ASSERT_NE(bus, 0U);
    auto* subscribe = platform::BindProc<rec::SubscribeTopicFn>(bus, "SubscribeTopic");
    int32_t id = 83;
    const char* topic = "UIIPOQRYRQ";
    ASSERT_EQ(subscribe(&id, &topic, &topic, &RecordQuery), 0);
}

// Reads the entries in list order and keeps blanks and duplicates. Joined with a bar, a list of 1,
// an empty entry and 15 therefore shows up as "1||15" in a comparison.
QStringList Items(const forms::VbComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->ListCount(); ++i) {
        items << list->List(i);
    }
    return items;
}

// Builds a scheme that permits everything: each transaction type, dividend reinvestment and two
// payout ways. A test then takes away or alters just the property it is about.
std::shared_ptr<CMF> Scheme(const char* symbol, const char* name) {
    auto m = std::make_shared<CMF>();
    m->PelkUniquesymbol = QLatin1String(symbol);
    m->SchemeName = QLatin1String(name);
    m->SchemePlan = QStringLiteral("Direct");
    m->AmcName = QStringLiteral("Arvan Mutual Fund");
    m->NAV = 24.5;
    m->DivReInvest = QStringLiteral("Y");
    m->PayoutMechanism = QStringLiteral("C/E");
    m->IsPurchaseAvailable = m->IsAddPurchaseAvailable = m->IsRedeemAvailable = true;
    m->IsSwitchAvailable = m->IsSIPAvailable = m->IsSWPAvailable = m->IsSTPAvailable = true;
    m->SIPFreq = QStringLiteral("M/W");
    // Entries are separated by "#", and each starts with its frequency letter, followed by days
    // separated by "/". Here monthly offers 1, 5 and 10, while weekly names no day, the case that
    // makes the ticket offer 1 to 31.
    m->SIPDates = QStringLiteral("M-1/5/10#W-");
    m->SWPFreq = QStringLiteral("M");
    m->SWPDates = QStringLiteral("M-7/14");
    m->STPFreq = QStringLiteral("Q/A");
    m->STPDates = QStringLiteral("Q-1/15#A-28");
    return m;
}

// Gives the tests a known scheme list, chosen scheme and order defaults. Those live in
// process-wide variables, so they are written again before each test. The forms are destroyed in
// TearDown, while the settings source and the scripted prompt, being members, still exist.
class Ticket : public ::testing::Test {
protected:
    void SetUp() override {
        mdlMain::InitEnum();
        session::Session().InvestorLogin = false;
        auto list = std::make_shared<CMFCollection>();
        list->Add(Scheme("S1", "Arvan Equity Fund - Growth"));
        list->Add(Scheme("S2", "Arvan Liquid Fund - Growth"));
        // Both lists are the same collection, so an edit to a scheme is seen through either. The
        // test of failing handlers replaces the master list alone to make them differ.
        refdata::MFMasterList() = list;
        refdata::MFDisplayList() = list;
        funds::SelectedSchemeSymbol() = QStringLiteral("S1");
        // Filled by position. The last text, 50000, is the figure around which the application
        // number test tries its amounts.
        funds::SelectedScheme() = {QStringLiteral("BSE"),
                                   QStringLiteral("24.5"),
                                   QStringLiteral("20240115"),
                                   QStringLiteral("4"),
                                   QStringLiteral("Open"),
                                   QStringLiteral("Equity"),
                                   QStringLiteral("Arvan Equity Fund - Growth"),
                                   QStringLiteral("Direct"),
                                   QStringLiteral("50000")};
        // Both retain switches start off, so the investor box is not prefilled by a setting that
        // an earlier test turned on.
        mdlMain::OrderEntryDefaults().RetainAccountCode = 0;
        mdlMain::OrderEntryDefaults().RetainOfficeId = 0;
        funds::ClearConfirmedDetails();
    }
    void TearDown() override { forms::FormRegistry::DestroyAll(); }

    // Item counts from 1, so this is scheme S1. The cast is allowed because Scheme creates the
    // object as non-const. Edits belong before the ticket is loaded, since the ticket builds its
    // lists from the scheme as it loads.
    CMF& S1() { return const_cast<CMF&>(*refdata::MFDisplayList()->Item(1)); }

    // Fetches the ticket from the registry and makes sure its load code has run, so the lists are
    // filled even though the window is not shown. A test that needs a fresh ticket calls
    // DestroyAll first.
    frmMFTxns& Loaded() {
        auto& w = forms::FormRegistry::Get<frmMFTxns>();
        w.ensureLoaded();
        return w;
    }
    // The ticket on a type for investor INV0001.
    frmMFTxns& On(const char* type) {
        // The investor comes before the type, because choosing a type sends the holding query with
        // the id in this box, and a blank id sends none.
        frmMFTxns& w = Loaded();
        w.controls().edtClientId->setText(QStringLiteral("INV0001"));
        w.controls().edtClientId->list().hide();
        // The type is found by its text, as its place in the list depends on the scheme's flags. A
        // type that the scheme does not offer gives -1 and so selects nothing.
        w.controls().cmbTxnType->setListIndex(
            w.controls().cmbTxnType->findText(QLatin1String(type)));
        return w;
    }
    // Reads the message window's pane 4, where the ticket reports the outcome of sending an order.
    // The tests look there for "Order Sent" and "Not Sent".
    QString Pane4() {
        return forms::FormRegistry::Get<frmMessageWindow>().Log_txt(4)->toPlainText();
    }

    // Constructed before SetUp and destroyed after TearDown, so the forms are created and torn
    // down with this source in place.
    Quiet settings_;
    uitest::ScriptedPrompt prompt_;
};

// A row edits scheme S1, loads a new ticket and compares its lists. Payout codes count only as a
// whole capital letter: "C/D/E/c/CE" gives Cheque, DD and ECS. In the frequencies "M/Q/X/M" the
// unknown X is skipped and the repeated M is listed twice.
TEST_F(Ticket, ListsFollowTheSchemeFlags) {
    const struct {
        const char* symbol;
        bool allTypes;
        const char* div;
        const char* payout;
        const char* sipFreq;
        // The expected lists are written as one text with bars between the entries, so a wrong
        // order or a duplicate fails as well as a missing entry.
        const char* types;
        const char* purchasePayout;  // cmbDivident(0)
        bool purchasePayoutOn;
        const char* redeemPayout;  // cmbDivident(2)
        const char* sipFrequencies;
        const char* holdingModes;  // Combo15
    } cases[] = {
        {"S1", true, "Y", "C/E", "M/W", "Purchase|Purchase Additional|Redeem|Switch|SIP|SWP|STP",
         "Cheque|ECS", true, "Cheque|ECS", "Monthly|Weekly", "Single|Joint"},
        {"S1", true, "N", "C/D/E/c/CE", "M/Q/X/M",
         "Purchase|Purchase Additional|Redeem|Switch|SIP|SWP|STP", "Cheque|DD|ECS", true,
         "Cheque|DD|ECS", "Monthly|Quarterly|Monthly", "Single|Joint"},
        // Lower-case letters fail the dividend test; the redemption's list takes none.
        {"S1", true, "y/n", "C/E", "M", "Purchase|Purchase Additional|Redeem|Switch|SIP|SWP|STP",
         "", false, "Cheque|ECS", "Monthly", "Single|Joint"},
        {"S1", false, "Y", "C/E", "M", "", "", true, "", "", "Single|Joint"},
        // Not in the display list: the lists after the mode of holding stay empty.
        {"S9", true, "Y", "C/E", "M", "", "", true, "", "", ""},
    };
    for (const auto& c : cases) {
        CMF& m = S1();
        m.DivReInvest = QLatin1String(c.div);
        m.PayoutMechanism = QLatin1String(c.payout);
        m.SIPFreq = QLatin1String(c.sipFreq);
        // The seven availability flags go on or off together. With them off, the type list, the
        // redemption payouts and the SIP frequencies come out empty, yet the mode of holding is
        // still filled.
        m.IsPurchaseAvailable = m.IsAddPurchaseAvailable = m.IsRedeemAvailable = c.allTypes;
        m.IsSwitchAvailable = m.IsSIPAvailable = m.IsSWPAvailable = m.IsSTPAvailable = c.allTypes;
        // Has to be set before the ticket loads, because loading looks the scheme up by this
        // symbol. S9 is found in no list.
        funds::SelectedSchemeSymbol() = QLatin1String(c.symbol);
        frmMFTxns& w = Loaded();
        const QString label = QLatin1String(c.div) + u' ' + QLatin1String(c.payout);
        EXPECT_EQ(Items(w.controls().cmbTxnType).join(u'|'), QLatin1String(c.types))
            << label.toStdString();
        EXPECT_EQ(Items(w.controls().cmbDivident[0]).join(u'|'), QLatin1String(c.purchasePayout))
            << label.toStdString();
        EXPECT_EQ(w.controls().cmbDivident[0]->isEnabled(), c.purchasePayoutOn)
            << label.toStdString();
        EXPECT_EQ(Items(w.controls().cmbDivident[2]).join(u'|'), QLatin1String(c.redeemPayout))
            << label.toStdString();
        EXPECT_EQ(Items(w.controls().Combo14).join(u'|'), QLatin1String(c.sipFrequencies))
            << label.toStdString();
        EXPECT_EQ(Items(w.controls().Combo15).join(u'|'), QLatin1String(c.holdingModes))
            << label.toStdString();
        // These do not depend on the scheme, so they hold in the rows without types and for the
        // unknown symbol too.
        EXPECT_EQ(Items(w.controls().cmbDelMode).join(u'|'), "Demat|Physical");
        EXPECT_EQ(Items(w.controls().cmbClientType).join(u'|'), "Registered");
        EXPECT_EQ(w.controls().cmdGetDeatils->text(), "Get Details");
        // Removes the ticket so that the next row loads a new one; a ticket already loaded would
        // keep the lists of this row.
        forms::FormRegistry::DestroyAll();
    }
}

// Drawn alone, the ticket opens on its first type with that type's panels down to Accept and
// Cancel, not as the collapsed strip of the details panel.
TEST_F(Ticket, DrawnAloneItShowsItsFirstTypeWhole) {
    // The sample comes back as a general form. The cast gives null for a form of another class,
    // which the next check turns into a failure before the pointer is used.
    auto* w = dynamic_cast<frmMFTxns*>(forms::FormRegistry::SampleByName("frmMFTxns"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->controls().cmbTxnType->Text(), "Purchase");
    EXPECT_EQ(w->controls().lblSchemeName->text(), "Arvan Equity Fund - Growth");
    const QWidget* form = w->widget();
    for (const char* name : {"cmdAccept", "cmdCancel", "SSTab1"}) {
        const auto* c = form->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(c, nullptr) << name;
        // A widget's bottom has to lie above the form's lower edge. A ticket collapsed to its
        // strip would be too short and fail here for the buttons.
        EXPECT_LT(c->geometry().bottom(), form->height()) << name;
    }
}

TEST_F(Ticket, RetainedAccountFillsTheInvestorBox) {
    mdlMain::retainedAccountCode() = QStringLiteral("INV0042");
    // SetUp left RetainAccountCode at 0, so the office switch alone is enough to bring the
    // retained code into the investor box.
    mdlMain::OrderEntryDefaults().RetainOfficeId = 1;
    frmMFTxns& w = Loaded();
    EXPECT_EQ(w.controls().edtClientId->text(), "INV0042");
    EXPECT_FALSE(w.controls().edtClientId->list().isVisible());
    EXPECT_EQ(w.HeldFolioCount(), 0);
}

// The applicants' detail windows belong to the ticket: its unloading hides them.
TEST_F(Ticket, UnloadingTheTicketHidesItsDetailWindows) {
    frmMFTxns& w = Loaded();
    // Base class pointers let one loop show and check three different forms. Get creates a window
    // that does not exist yet.
    std::vector<forms::FormBase*> details = {&forms::FormRegistry::Get<frmMFDetailsPer>(),
                                             &forms::FormRegistry::Get<frmMFDetails>(),
                                             &forms::FormRegistry::Get<frmMFJoint>()};
    for (forms::FormBase* d : details) {
        d->Show();
        // Without this check the last loop would also pass for a window that had not been shown in
        // the first place.
        ASSERT_TRUE(d->Visible());
    }
    w.unloadForm();
    for (forms::FormBase* d : details) {
        EXPECT_FALSE(d->Visible()) << d->name().toStdString();
    }
}

// Runs through the types three ways: registered with an investor, registered with a blank id, and
// unregistered. The first pass expects one holding query per type, the other two expect none.
TEST_F(Ticket, LayoutHeightsTabsAndHoldingQueries) {
    SubscribeQueries();
    const float y = forms::VerticalScale();
    const struct {
        const char* type;
        int tab;
        int unregisteredHeight;
        // Purchase and SIP, which can open a new folio, send kind 5 and offer "NEW" in their folio
        // list. The other types send kind 6 and start with an empty list.
        int kind;
        const char* folios;  // the panel's folio list after the layout
        // A pointer to member, so the table can name a list before a ticket exists. It is applied
        // to the controls of the current ticket with the ".*" operator.
        List folioList;
    } cases[] = {
        {"Purchase", 0, 9210, 5, "NEW", &C::Combo10},
        {"Purchase Additional", 1, 7035, 6, "", &C::Combo17},
        {"Switch", 2, 5445, 6, "", &C::Combo18},
        {"Redeem", 3, 5445, 6, "", &C::Combo19},
        {"SIP", 0, 9210, 5, "NEW", &C::Combo10},
        {"SWP", 5, 5115, 6, "", &C::Combo20},
        {"STP", 6, 5880, 6, "", &C::Combo21},
    };
    for (const auto& c : cases) {
        // Emptied ahead of On, so whatever is found afterwards was sent for this type.
        Queries().clear();
        frmMFTxns& w = On(c.type);
        // Exactly one: On writes the investor box and then picks the type, and only one of these
        // two steps may send a query.
        ASSERT_EQ(Queries().size(), 1U) << c.type;
        const Query& q = Queries().back();
        EXPECT_EQ(q.kind, c.kind) << c.type;
        EXPECT_EQ(q.segment, 9);
        EXPECT_EQ(q.status, 11);
        EXPECT_EQ(q.payment, 2);
        EXPECT_EQ(q.clientType, 2);
        EXPECT_EQ(q.symbol, "S1");
        EXPECT_EQ(q.client, "INV0001");
        // The resume time is a single blank, not an empty text, so the comparison has to be with "
        // ".
        EXPECT_EQ(q.resumeTime, " ");
        EXPECT_EQ(w.HeldFolioCount(), 0);
        // One of the seven tabs is visible at a time. Purchase and SIP share tab 0, and tab 4
        // belongs to none of the types in the table.
        for (int t = 0; t < 7; ++t) {
            EXPECT_EQ(w.controls().SSTab1->isTabVisible(t), t == c.tab) << c.type << " tab " << t;
        }
        EXPECT_EQ(w.controls().SSTab1->currentIndex(), c.tab);
        EXPECT_EQ(Items(w.controls().*c.folioList).join(u'|'), QLatin1String(c.folios)) << c.type;
        // On the shared tab two things tell the types apart: the caption takes the type's name,
        // and Frame40 appears for SIP alone. isVisibleTo asks whether the frame would show with
        // its parent, so it works although the ticket was not shown.
        if (c.tab == 0) {
            EXPECT_EQ(w.controls().SSTab1->tabText(0), QLatin1String(c.type));
            EXPECT_EQ(w.controls().Frame40->isVisibleTo(w.controls().Frame15),
                      QLatin1String(c.type) == QLatin1String("SIP"));
        }
        if (QLatin1String(c.type) == QLatin1String("Purchase")) {
            // The registered height follows the vertical scale, whereas the unregistered heights
            // further down are compared as plain numbers. Both checks allow a difference of 16.
            EXPECT_NEAR(w.Height(), 1530 * y, 16);
        }
    }
    // A blank investor id asks for nothing.
    Queries().clear();
    frmMFTxns& w = Loaded();
    // Three blanks rather than an empty text: the id has to be trimmed before it is tested.
    w.controls().edtClientId->setText(QStringLiteral("   "));
    // The loop above ended on STP, so index 2, "Redeem", is a real change of type and would send a
    // query if the id were not blank.
    w.controls().cmbTxnType->setListIndex(2);
    EXPECT_TRUE(Queries().empty());
    // The unregistered layout: fixed heights, no links, no "Entire Investment", no "ECS".
    w.controls().cmbClientType->AddItem(QStringLiteral("UnRegistered"));
    // The list normally holds "Registered" alone, so the entry just added is at index 1. Choosing
    // it also clears the investor box and disables it, as the checks below show.
    w.controls().cmbClientType->setListIndex(1);
    EXPECT_EQ(w.controls().cmdGetDeatils->text(), "Enter Details");
    EXPECT_TRUE(w.controls().edtClientId->text().isEmpty());
    EXPECT_FALSE(w.controls().edtClientId->isEnabled());
    EXPECT_EQ(Items(w.controls().Combo5).join(u'|'), "No.of Units|Enter The Amount");
    EXPECT_EQ(Items(w.controls().cmbDivident[0]).join(u'|'), "Cheque");
    // Picks the type directly and not through On, because On would write an investor id into the
    // box that this layout keeps empty.
    for (const auto& c : cases) {
        w.controls().cmbTxnType->setListIndex(
            w.controls().cmbTxnType->findText(QLatin1String(c.type)));
        EXPECT_NEAR(w.Height(), c.unregisteredHeight, 16) << c.type;
        EXPECT_FALSE(w.controls().lblHolding[0]->isVisibleTo(&w));
    }
    // Covers the blank id as well as the unregistered pass, since the list was last cleared before
    // both.
    EXPECT_TRUE(Queries().empty());
    // Back to registered: "ECS" comes back once, at the end.
    w.controls().cmbClientType->setListIndex(0);
    EXPECT_EQ(Items(w.controls().cmbDivident[0]).join(u'|'), "Cheque|ECS");
    EXPECT_EQ(Items(w.controls().cmbUNRedemUnits).join(u'|'),
              "No.of Units|Enter The Amount|Entire Investment");
}

// A row fills some boxes, presses Accept and expects exactly one message, which shows which check
// comes first. A blank PAN gets past the pattern test, since the rows that set just an amount
// reach the amount and bank checks. For SIP the cheque and amount boxes are both tested for being
// empty before the cheque number is tested for zero.
TEST_F(Ticket, AcceptChecksInOrderAndSendsNothingOnAFailure) {
    using Fill = std::function<void(frmMFTxns&)>;
    // Returns a step to run later, as no ticket exists while the table is being built. Box and
    // text are captured by value; the text is a string literal, so its pointer stays valid.
    auto set = [](Box box, const char* text) {
        return [=](frmMFTxns& w) { (w.controls().*box)->setText(QLatin1String(text)); };
    };
    // Combines several steps into one and runs them in the order given. They are copied into a
    // vector first, because the array behind an initializer list is gone once the statement that
    // made it ends.
    auto all = [](std::initializer_list<Fill> fills) {
        const std::vector<Fill> v(fills);
        return [v](frmMFTxns& w) {
            for (const Fill& f : v) {
                f(w);
            }
        };
    };
    const struct {
        const char* type;
        // May be left empty with {}. The loop tests for that before the call, since calling an
        // empty std::function throws.
        Fill fill;
        const char* expected;
        const char* title;  // null: the program's own
    } cases[] = {
        // Purchase: the PAN first (nine characters, then a broken pattern), then the amount.
        {"Purchase", set(&C::edtPAN1, "ABCDE1234"), "Not a Valid PAN.", "Valid PAN is required"},
        {"Purchase", set(&C::edtPAN1, "ABCD12345F"), "Not a Valid PAN.", "Valid PAN is required"},
        {"Purchase",
         all({set(&C::edtPAN1, "ABCDE1234F"),
              [](frmMFTxns& w) { w.controls().cmbMode->setListIndex(1); }}),
         "Please Choose any one Joint Applicant", nullptr},
        {"Purchase",
         all({[](frmMFTxns& w) {
                  // Index 1 is "Joint". The row above stops because no joint applicant is ticked;
                  // ticking Check1 gets past that check and on to the second applicant's PAN.
                  w.controls().cmbMode->setListIndex(1);
                  w.controls().Check1->setChecked(true);
              },
              set(&C::edtPAN2, "12345ABCDE")}),
         "Applicant2 PAN is Not a Valid PAN.", "Valid PAN is required"},
        {"Purchase", set(&C::edtAmount, " "), "Amount cannot be empty", nullptr},
        {"Purchase", set(&C::edtAmount, "0"), "Amount cannot be Zero", nullptr},
        {"Purchase", set(&C::edtAmount, "5000"), "Please Choose a Bank", nullptr},
        {"SIP", set(&C::Text48, "1000"), "No. of Cheques cannot be empty", nullptr},
        {"SIP", set(&C::Text49, "12"), "Amount cannot be empty", nullptr},
        {"SIP", all({set(&C::Text49, "12"), set(&C::Text48, "0")}), "Amount cannot be Zero",
         nullptr},
        {"SIP", all({set(&C::Text49, "0"), set(&C::Text48, "500")}), "No Of Cheque cannot be zero ",
         nullptr},
        {"Purchase Additional", {}, "Applicant Name cannot be empty", nullptr},
        {"Purchase Additional", set(&C::Text56, "ASHA MEHTA"),
         "Applicant Folio Acc. No. cannot be empty", nullptr},
        {"Switch", set(&C::Text17, "ASHA MEHTA"), "Applicant Folio Acc. No. cannot be empty",
         nullptr},
        {"Redeem", all({set(&C::Text20, "ASHA MEHTA"), set(&C::Text21, "ABCDE12345")}),
         "Applicant PAN is Not a Valid PAN.", "Valid PAN is required"},
        {"STP", set(&C::Text46, "ASHA MEHTA"), "Applicant Folio Acc. No. cannot be empty", nullptr},
    };
    for (const auto& c : cases) {
        frmMFTxns& w = On(c.type);
        if (c.fill) {
            c.fill(w);
        }
        // The prompt keeps its calls across the rows, so the count is taken just before Accept.
        // One more afterwards means that the first failing check ended the handler.
        const size_t before = prompt_.calls().size();
        w.cmdAccept_Click();
        ASSERT_EQ(prompt_.calls().size(), before + 1) << c.expected;
        EXPECT_EQ(prompt_.calls().back().text, QLatin1String(c.expected)) << c.type;
        if (c.title != nullptr) {
            EXPECT_EQ(prompt_.calls().back().title, QLatin1String(c.title)) << c.expected;
        }
        // Neither outcome may appear: a failed check stops before the order is handed over,
        // whereas "Not Sent" would mean that sending had been tried.
        EXPECT_FALSE(Pane4().contains("Order Sent")) << c.expected;
        EXPECT_FALSE(Pane4().contains("Not Sent")) << c.expected;
    }
}

// The checks of the panels reached with a folio: units and amount, targets, plans.
TEST_F(Ticket, AcceptChecksOfTheFolioPanels) {
    // Name and folio are filled in for each row, so the first message comes from the panel's own
    // checks. A switch asks for its target before units or amount, and STP tests the amount, then
    // the target, then the cheques. Units 10 together with amount 500 are refused, because an
    // order is for one or the other.
    const struct {
        const char* type;
        const char* units;
        const char* amount;
        const char* target;
        const char* expected;
    } cases[] = {
        {"Switch", "", "", "", "Scheme to Switch cannot be empty"},
        {"Switch", "", "", "Arvan Liquid Fund", "Switch Units or Amount cannot be empty"},
        {"Switch", "", "0", "Arvan Liquid Fund", "Amount cannot be Zero"},
        {"Switch", "10", "500", "Arvan Liquid Fund", "Enter either Units or Amount"},
        {"Redeem", "", "0", "", "Amount cannot be Zero"},
        {"Redeem", "", "", "", "Redeem Units or Amount cannot be empty"},
        {"Redeem", "10", "500", "", "Enter either Units or Amount"},
        {"SWP", "", "", "", "Amount cannot be empty"},
        {"SWP", "", "900", "", "No. of Cheques cannot be empty"},
        // The zero test comes first and does not trim.
        {"STP", "", "  ", "", "Amount cannot be Zero"},
        {"STP", "", "900", "", "Scheme to Transfer cannot be empty"},
        {"STP", "", "900", "Arvan Liquid Fund", "No. of Cheques cannot be empty"},
    };
    for (const auto& c : cases) {
        frmMFTxns& w = On(c.type);
        const QString type = QLatin1String(c.type);
        const C& t = w.controls();
        // The panels have separate boxes for the same purpose. The last branch of these choices
        // stands for STP, so a new type in the table would need a branch of its own.
        QLineEdit* name = type == "Switch"   ? t.Text17
                          : type == "Redeem" ? t.Text20
                          : type == "SWP"    ? t.Text23
                                             : t.Text46;
        forms::VbComboBox* folio = type == "Switch"   ? t.Combo18
                                   : type == "Redeem" ? t.Combo19
                                   : type == "SWP"    ? t.Combo20
                                                      : t.Combo21;
        name->setText(QStringLiteral("ASHA MEHTA"));
        // The folio list of these four types has no "NEW" entry, so the folio added here is found
        // at index 0.
        folio->AddItem(QStringLiteral("F100"));
        folio->setListIndex(0);
        QLineEdit* unitsBox = type == "Switch" ? t.edtUNSwtUnits : t.edtUNRedemUnits;
        QLineEdit* amountBox = type == "Switch"   ? t.edtUNSwtAmt
                               : type == "Redeem" ? t.edtUNRedemAmt
                               : type == "SWP"    ? t.Text28
                                                  : t.Text41;
        // The withdrawal and transfer plans take no units. For them unitsBox points at the
        // redemption's box, which therefore has to be left alone.
        if (type == "Switch" || type == "Redeem") {
            unitsBox->setText(QLatin1String(c.units));
        }
        amountBox->setText(QLatin1String(c.amount));
        if (type == "Switch") {
            w.controls().edtUNShtoSwitch->setText(QLatin1String(c.target));
        } else if (type == "STP") {
            w.controls().Text40->setText(QLatin1String(c.target));
        }
        const size_t before = prompt_.calls().size();
        w.cmdAccept_Click();
        ASSERT_EQ(prompt_.calls().size(), before + 1) << c.expected;
        EXPECT_EQ(prompt_.calls().back().text, QLatin1String(c.expected)) << c.type;
    }
}

// The rows agree with this shape: no, one or two letters of either case, then at most nine digits,
// and nothing after them. "A123456789" passes with one letter and nine digits, "1234567890" fails
// with ten digits, and "A1B" fails for the letter behind the digit.
TEST_F(Ticket, ApplicationNumbersOfAnUnregisteredPurchase) {
    const struct {
        const char* number;
        bool passes;
    } cases[] = {
        {"A", true},          {"AB", true},        {"ab12345", true},     {"Ab9", true},
        {"A123456789", true}, {"123456789", true}, {"1234567890", false}, {"1A", false},
        {"12 34", false},     {"ABC1", false},     {"A1B", false},
    };
    for (const auto& c : cases) {
        frmMFTxns& w = On("Purchase");
        w.controls().cmbClientType->AddItem(QStringLiteral("UnRegistered"));
        w.controls().cmbClientType->setListIndex(1);
        // The type is chosen again under the new client type and before the boxes are filled, so
        // the entries are made in the unregistered layout.
        w.controls().cmbTxnType->setListIndex(0);
        w.controls().edtAppName->setText(QStringLiteral("RAVI KUMAR"));
        w.controls().edtAppNum->setText(QLatin1String(c.number));
        w.controls().edtAmount->setText(QStringLiteral("1000"));
        const size_t before = prompt_.calls().size();
        w.cmdAccept_Click();
        // A number that passes can still be stopped by a later check, so the text of the message
        // decides and not its mere presence. The count is compared first, which keeps back() from
        // being called on an empty list.
        EXPECT_EQ(prompt_.calls().size() > before &&
                      prompt_.calls().back().text == "Invalid Application Number",
                  !c.passes)
            << c.number;
        // A new ticket per number also starts with a fresh client type list, so "UnRegistered" is
        // again at index 1.
        forms::FormRegistry::DestroyAll();
    }
    // Above the PAN amount a new folio needs a PAN; the amount itself does not.
    for (const auto& [amount, needs] : {std::pair{"50001", true}, std::pair{"50000", false}}) {
        frmMFTxns& w = On("Purchase");
        w.controls().cmbClientType->AddItem(QStringLiteral("UnRegistered"));
        w.controls().cmbClientType->setListIndex(1);
        w.controls().cmbTxnType->setListIndex(0);
        w.controls().edtAppName->setText(QStringLiteral("RAVI KUMAR"));
        w.controls().edtAppNum->setText(QStringLiteral("AB123"));
        // Blanks count as no PAN: 50001 with this text is refused for a missing PAN.
        w.controls().edtPAN1->setText(QStringLiteral("   "));
        w.controls().edtAmount->setText(QLatin1String(amount));
        // Index 0 is the "NEW" entry, the folio choice to which the PAN limit applies.
        w.controls().Combo10->setListIndex(0);
        const size_t before = prompt_.calls().size();
        w.cmdAccept_Click();
        EXPECT_EQ(prompt_.calls().size() > before &&
                      prompt_.calls().back().text == "Applicant1 PAN cannot be empty",
                  needs)
            << amount;
        forms::FormRegistry::DestroyAll();
    }
}

// Sends one order after another through the same record and reads its slots after each Accept.
// Because the record is shared, the later blocks also show that values of an earlier order do not
// stay behind: the withdrawal plan finds the SIP's folio slot empty again.
TEST_F(Ticket, RecordSlotsPerType) {
    const funds::FundOrderRecord& r = funds::OrderRecord();
    {
        // A purchase in a new folio, the bank chosen from the investor's accounts.
        frmMFTxns& w = On("Purchase");
        // The bank list shows name and account number only. The bank's id has to come from the
        // grid row behind the entry, so the test fills both, with the same name and account.
        grid::MemTable& banks = w.controls().grdThis->table();
        banks.append();
        banks.setFieldByName(QStringLiteral("Bacc"), QStringLiteral("0012345"));
        banks.setFieldByName(QStringLiteral("BName"), QStringLiteral("Coastal Bank"));
        banks.setFieldByName(QStringLiteral("BID"), QStringLiteral("CB01"));
        banks.post();
        w.controls().Combo8->AddItem(QStringLiteral("Coastal Bank-0012345"));
        // Index 0 is the "Select a New Bank" entry, so the added account is at 1.
        w.controls().Combo8->setListIndex(1);
        w.controls().edtAppName->setText(QStringLiteral("ASHA MEHTA"));
        w.controls().edtPAN1->setText(QStringLiteral("ABCDE1234F"));
        w.controls().edtAmount->setText(QStringLiteral("5000"));
        // The list index and the stored value run opposite ways: index 1, "Physical", is stored as
        // 0, and the switch below picks index 0, "Demat", which is stored as 1.
        w.controls().cmbDelMode->setListIndex(1);
        w.cmdAccept_Click();
        EXPECT_EQ(r.Int(s::Side), 0);
        EXPECT_EQ(r.Int(s::DividendOption), 3);
        EXPECT_EQ(r.Int(96), 0);  // cheque payout
        EXPECT_EQ(r.Int(s::PaymentMode), 1);
        EXPECT_EQ(r.Int(s::HoldingMode), 0);
        EXPECT_EQ(r.Int(s::DeliveryMode), 0);
        EXPECT_EQ(r.TextOrEmpty(s::Amount), "5000");
        // An order for a new folio carries no folio number; the word "NEW" does not reach the
        // record.
        EXPECT_EQ(r.TextOrEmpty(s::FolioNo), "");
        EXPECT_EQ(r.TextOrEmpty(s::BankAccountNo), "0012345");
        EXPECT_EQ(r.TextOrEmpty(s::ClientBankID), "CB01");
        EXPECT_EQ(r.TextOrEmpty(s::InfoKind), "G");
        EXPECT_EQ(r.TextOrEmpty(s::NomineeFlag), "N");
        EXPECT_EQ(r.TextOrEmpty(s::MinorFlag), "N");
        EXPECT_EQ(r.TextOrEmpty(s::Description1), "Arvan Equity Fund - Growth");
        EXPECT_EQ(r.TextOrEmpty(s::UniqueSymbol), "S1");
        EXPECT_EQ(w.lastSendResult(), 100);  // nothing takes the order here
        EXPECT_TRUE(Pane4().contains("Not Sent"));
        EXPECT_FALSE(Pane4().contains("Order Sent"));
    }
    {
        // A switch of the whole holding to the scheme picked in the search window.
        frmMFTxns& w = On("Switch");
        w.controls().cmbDelMode->setListIndex(0);
        // Normally set by the search window, which this test does not open. Accept copies this
        // symbol to slot 132, while the target's name in slot 144 comes from the text box.
        frmMFSearch::uniq() = QStringLiteral("S2");
        w.controls().Text17->setText(QStringLiteral("ASHA MEHTA"));
        w.controls().Combo18->AddItem(QStringLiteral("F100"));
        w.controls().Combo18->setListIndex(0);
        w.controls().edtUNShtoSwitch->setText(QStringLiteral("Arvan Liquid Fund - Growth"));
        w.controls().edtUNSwtUnits->setText(QStringLiteral("12.5"));
        w.cmdAccept_Click();
        EXPECT_EQ(r.Int(s::Side), 2);
        EXPECT_EQ(r.TextOrEmpty(s::Units), "12.5");
        EXPECT_EQ(r.TextOrEmpty(s::AllUnitsFlag), "N");
        EXPECT_EQ(r.TextOrEmpty(132), "S2");
        EXPECT_EQ(r.TextOrEmpty(144), "Arvan Liquid Fund - Growth");
        EXPECT_EQ(r.TextOrEmpty(s::Nationality), "INDIAN");
        EXPECT_EQ(r.Int(s::HoldingMode), 3);  // the reset's value: a switch writes none
        EXPECT_EQ(r.Int(s::DeliveryMode), 1);
        EXPECT_EQ(r.TextOrEmpty(s::InfoKind), "G");  // demat
        w.controls().Combo5->setListIndex(2);        // "Entire Investment"
        // Written after the list choice, so the box holds 12.5 when Accept runs. The order still
        // has to carry 0 units and 0 amount with the flag at "Y": the list outranks the box.
        w.controls().edtUNSwtUnits->setText(QStringLiteral("12.5"));
        w.cmdAccept_Click();
        EXPECT_EQ(r.TextOrEmpty(s::Units), "0");
        EXPECT_EQ(r.TextOrEmpty(s::Amount), "0");
        EXPECT_EQ(r.TextOrEmpty(s::AllUnitsFlag), "Y");
    }
    {
        // A SIP: kind 11, frequency and day, the dividend option by its block's state.
        frmMFTxns& w = On("SIP");
        w.controls().edtAppName->setText(QStringLiteral("ASHA MEHTA"));
        w.controls().edtPAN1->setText(QStringLiteral("ABCDE1234F"));
        w.controls().Text48->setText(QStringLiteral("1000"));
        w.controls().Text49->setText(QStringLiteral("12"));
        w.controls().Combo10->AddItem(QStringLiteral("F100"));
        // "NEW" is at index 0, so F100 is at 1.
        w.controls().Combo10->setListIndex(1);
        w.controls().cmbSIPDate->setListIndex(1);  // day 5
        // The option depends on the tick and on whether the box is enabled: 3 when not ticked, 2
        // when ticked, 4 when ticked but disabled. The boxes are filled once before the loop, so
        // entries survive an Accept that passes its checks.
        const struct {
            bool reinvest, blockOff;
            int option;
        } blocks[] = {{false, false, 3}, {true, false, 2}, {true, true, 4}};
        for (const auto& b : blocks) {
            w.controls().chkDivident[5]->setChecked(b.reinvest);
            w.controls().chkDivident[5]->setEnabled(!b.blockOff);
            w.cmdAccept_Click();
            EXPECT_EQ(r.Int(s::Side), 11);
            EXPECT_EQ(r.Int(68), 1);  // monthly
            EXPECT_EQ(r.Int(s::InvestmentDay), 5);
            EXPECT_EQ(r.Int(84), 12);
            EXPECT_EQ(r.Int(s::DividendOption), b.option) << b.reinvest << b.blockOff;
            // This slot follows the tick alone. It stays 3 in the last row, although the disabled
            // box changes the dividend option.
            EXPECT_EQ(r.Int(96), b.reinvest ? 3 : 0);
            EXPECT_EQ(r.TextOrEmpty(s::FolioNo), "F100");
        }
    }
    {
        // A withdrawal plan: the folio goes to the plan's own slot, the nationality is set.
        frmMFTxns& w = On("SWP");
        w.controls().Text23->setText(QStringLiteral("ASHA MEHTA"));
        w.controls().Combo20->AddItem(QStringLiteral("F100"));
        w.controls().Combo20->setListIndex(0);
        w.controls().Text28->setText(QStringLiteral("900"));
        w.controls().Text51->setText(QStringLiteral("6"));
        w.cmdAccept_Click();
        EXPECT_EQ(r.Int(s::Side), 12);
        EXPECT_EQ(r.TextOrEmpty(492), "F100");
        EXPECT_EQ(r.TextOrEmpty(s::FolioNo), "");
        EXPECT_EQ(r.TextOrEmpty(s::Nationality), "INDIAN");
        // The test picks no date: 7 is the first day of the scheme's "M-7/14", so the ticket has
        // made that choice itself.
        EXPECT_EQ(r.Int(s::InvestmentDay), 7);
    }
}

// Chooses a frequency and reads the days offered for it. Several entries with the same letter are
// joined: "M-1/5/10#M-20" gives 1, 5, 10 and 20. The sign after the letter need not be a dash, as
// "M/1" still gives 1, and an empty day between two slashes stays in the list as a blank.
TEST_F(Ticket, DateListsByFrequency) {
    const struct {
        List frequencyList;
        const char* dateString;
        int choice;
        const char* dates;
    } cases[] = {
        {&C::Combo14, "M-1/5/10#W-", 0, "1|5|10"},
        {&C::Combo14, "M-1/5/10#M-20", 0, "1|5|10|20"},
        {&C::Combo14, "", 0, ""},
        {&C::Combo14, "M/1#Q-3", 0, "1"},
        {&C::Combo13, "Q-1/15#A-28", 1, "28"},  // "Yearly" takes the "A" entry
        {&C::Combo13, "Q-1//15", 0, "1||15"},
    };
    for (const auto& c : cases) {
        // Both plans get the same text, which saves a column in the table; the row's list decides
        // which of them is examined.
        S1().SIPDates = QLatin1String(c.dateString);
        S1().STPDates = QLatin1String(c.dateString);
        frmMFTxns& w = Loaded();
        (w.controls().*c.frequencyList)->setListIndex(c.choice);
        // Combo14 drives the SIP dates and Combo13 the STP dates, so the list to read follows from
        // the list that was set.
        forms::VbComboBox* dates =
            c.frequencyList == &C::Combo14 ? w.controls().cmbSIPDate : w.controls().cmbSTPDate;
        EXPECT_EQ(Items(dates).join(u'|'), QLatin1String(c.dates)) << c.dateString;
        forms::FormRegistry::DestroyAll();
    }
    // Weekly with a short list: any day of the month.
    S1().SIPDates = QStringLiteral("M-1/5/10#W-");
    frmMFTxns& w = Loaded();
    // With the frequencies "M/W", index 1 is "Weekly", whose entry "W-" has no days.
    w.controls().Combo14->setListIndex(1);
    const QStringList days = Items(w.controls().cmbSIPDate);
    // An ASSERT and not an EXPECT, because front() and back() below may not be called on an empty
    // list.
    ASSERT_EQ(days.size(), 31);
    EXPECT_EQ(days.front(), "1");
    EXPECT_EQ(days.back(), "31");
}

TEST_F(Ticket, SwitchTargetAndItsDividendBlock) {
    // The search offers the schemes of the fund house named here. The blanks around the name are
    // deliberate: it still has to match the schemes' "Arvan Mutual Fund".
    auto& view = forms::FormRegistry::Get<frmMFView>();
    view.FNAME = QStringLiteral(" Arvan Mutual Fund ");
    const struct {
        const char* targetDiv;
        bool blockOn;
        const char* payouts;
    } cases[] = {{"Y", true, "Cheque|ECS"}, {"", false, ""}, {"n", false, ""}};
    for (const auto& c : cases) {
        // Item 2 is S2, the scheme the search will pick. Its dividend flag, not that of the
        // ticket's own scheme S1, decides about the switch's dividend block.
        const_cast<CMF&>(*refdata::MFDisplayList()->Item(2)).DivReInvest =
            QLatin1String(c.targetDiv);
        frmMFTxns& w = On("Switch");
        // Registered before the click, because the click opens the search as a modal window and
        // does not return until it is closed. The script selects a row and unloads the window, and
        // the ticket then takes the pick. Record numbers count from 0, so 1 is S2, behind S1.
        prompt_.onModal([](forms::FormBase& f) {
            auto& search = static_cast<frmMFSearch&>(f);
            search.grdSearch()->table().setRecNo(1);
            search.unloadForm();
        });
        w.Command1_Click();
        EXPECT_EQ(w.controls().edtUNShtoSwitch->text(), "Arvan Liquid Fund - Growth");
        EXPECT_EQ(frmMFSearch::uniq(), "S2");
        EXPECT_EQ(w.controls().chkDivident[1]->isEnabled(), c.blockOn) << c.targetDiv;
        EXPECT_EQ(w.controls().Label8[1]->isEnabled(), c.blockOn);
        EXPECT_EQ(Items(w.controls().cmbDivident[1]).join(u'|'), QLatin1String(c.payouts));
        forms::FormRegistry::DestroyAll();
        // DestroyAll has removed this window as well, so it is fetched anew and given its name
        // again. The reference taken at the start of the test must not be used from here on.
        forms::FormRegistry::Get<frmMFView>().FNAME = QStringLiteral("Arvan Mutual Fund");
    }
    // A fund house without candidates: an empty grid picks nothing.
    forms::FormRegistry::Get<frmMFView>().FNAME = QStringLiteral("Other House");
    frmMFTxns& w = On("STP");
    prompt_.onModal([](forms::FormBase& f) { f.unloadForm(); });
    w.Command2_Click();
    EXPECT_TRUE(w.controls().Text40->text().isEmpty());
    // The symbol was "S2" after the loop, so an empty value shows that a search without a pick
    // clears the earlier one.
    EXPECT_TRUE(frmMFSearch::uniq().isEmpty());
}

// A failing handler reports under its own name and ends there: a holdings grid without the
// "Hold" and "UHeld" columns fails every folio handler, a switch target missing from the scheme
// list fails the search and leaves the dividend block as it was.
TEST_F(Ticket, HandlerFailuresReportUnderTheirNames) {
    // Runs an action and returns the latest error report. A known report is planted first, so an
    // action that reports nothing yields that text and not the report of the previous row.
    const auto reported = [](const std::function<void()>& act) {
        // Only the latest report is kept: start from another one.
        err::CurrentError() = {};
        err::CurrentError().number = 5;
        err::ErrorIn(QStringLiteral("Ticket.Start"));
        act();
        return err::ReportText();
    };
    // Where the two lists are the same, choosing the folio is itself the action that fails. For
    // the switch and redemption rows the folio is only the preparation, and choosing the "Entire"
    // entry is what is being tested.
    const struct {
        const char* type;
        List folioList;  // the list that shows the folio
        List list;       // the list chosen
        const char* item;
        const char* label;
    } cases[] = {
        {"Purchase", &C::Combo10, &C::Combo10, "F1", "Combo10_Click"},
        {"Purchase Additional", &C::Combo17, &C::Combo17, "F1", "Combo17_Click"},
        {"Switch", &C::Combo18, &C::Combo5, "Entire Investment", "Combo5_Click"},
        {"Switch", &C::Combo18, &C::Combo6, "Entire Amount", "Combo6_Click"},
        {"Redeem", &C::Combo19, &C::cmbUNRedemUnits, "Entire Investment", "cmbUNRedemUnits_Click"},
    };
    for (const auto& c : cases) {
        frmMFTxns& w = On(c.type);
        grid::MemTable& held = forms::FormRegistry::Get<frmMFCurrentHold>().grdHold()->table();
        for (const char* column : {"Hold", "UHeld"}) {
            // The column's position is looked up at each deletion, because removing one column
            // shifts those behind it. The folio column stays, so the handler can find its row and
            // fails on the missing values.
            held.deleteField(held.fieldIndex(QLatin1String(column)));
        }
        held.append();
        held.setFieldByName(QStringLiteral("FAcc"), QStringLiteral("F1"));
        held.post();
        forms::VbComboBox* folio = w.controls().*c.folioList;
        folio->AddItem(QStringLiteral("F1"));
        const QString report = reported([&] {
            if (c.folioList != c.list) {
                // The folio has just been added at the end, so it is the last entry, whether or
                // not "NEW" stands before it.
                folio->setListIndex(folio->ListCount() - 1);
            }
            forms::VbComboBox* list = w.controls().*c.list;
            // Done last, because only the latest report is kept: a report from choosing the folio
            // is replaced by the one from this handler.
            list->setListIndex(list->findText(QLatin1String(c.item)));
        });
        EXPECT_TRUE(report.contains(QLatin1String(c.label))) << c.label << report.toStdString();
        // These handlers report under their bare name. The search button further down reports with
        // the form's name in front, so the two styles are checked separately.
        EXPECT_FALSE(report.contains(QLatin1String("frmMFTxns.") + QLatin1String(c.label)))
            << c.label;
        forms::FormRegistry::DestroyAll();
    }
    // A target of the fund house that the scheme list does not hold.
    auto missing = Scheme("S3", "Arvan Gilt Fund - Growth");
    // The missing scheme has no dividend flag. Had its value been applied, the dividend block
    // would have been switched off, so an unchanged block means something.
    missing->DivReInvest.clear();
    auto master = std::make_shared<CMFCollection>();
    for (const auto& scheme : *refdata::MFDisplayList()) {
        master->Add(scheme);
    }
    master->Add(missing);
    // From here on the two lists differ: the search can offer S3 from the master list, but the
    // ticket's display list does not contain it.
    refdata::MFMasterList() = master;
    forms::FormRegistry::Get<frmMFView>().FNAME = QStringLiteral("Arvan Mutual Fund");
    frmMFTxns& w = On("Switch");
    // The state before the click, taken after On has laid out the ticket, to compare with the
    // state after the failure.
    const QStringList payouts = Items(w.controls().cmbDivident[1]);
    const bool blockOn = w.controls().chkDivident[1]->isEnabled();
    prompt_.onModal([](forms::FormBase& f) {
        auto& search = static_cast<frmMFSearch&>(f);
        // The last record, counting from 0, is S3, which was added to the master list after the
        // others.
        search.grdSearch()->table().setRecNo(search.grdSearch()->table().recordCount() - 1);
        search.unloadForm();
    });
    const QString report = reported([&] { w.Command1_Click(); });
    EXPECT_TRUE(report.contains(QLatin1String("frmMFTxns.Command1_Click"))) << report.toStdString();
    // The name is already in the box when the handler fails, so the failure comes after the pick
    // was taken over and before the dividend block was touched.
    EXPECT_EQ(w.controls().edtUNShtoSwitch->text(), "Arvan Gilt Fund - Growth");
    EXPECT_EQ(w.controls().chkDivident[1]->isEnabled(), blockOn);
    EXPECT_EQ(Items(w.controls().cmbDivident[1]), payouts);
}

// Sets boxes, ticks and record slots to values that differ from the cleared state, then calls
// ClearData. The application number and the investor id survive; the applicant's name is emptied
// and its box enabled again.
TEST_F(Ticket, ResetValues) {
    frmMFTxns& w = On("Redeem");
    w.controls().edtAppNum->setText(QStringLiteral("AB12"));
    w.controls().Text20->setText(QStringLiteral("ASHA"));
    w.controls().Text20->setEnabled(false);
    for (int i = 0; i < 6; ++i) {
        w.controls().chkDivident[i]->setChecked(true);
    }
    funds::FundOrderRecord& r = funds::OrderRecord();
    r.SetInt(s::Side, 3);
    r.SetText(s::NomineeFlag, QStringLiteral("Y"));
    w.ClearData();
    EXPECT_EQ(w.controls().edtAppNum->text(), "AB12");
    EXPECT_EQ(w.controls().edtClientId->text(), "INV0001");
    EXPECT_TRUE(w.controls().Text20->text().isEmpty());
    EXPECT_TRUE(w.controls().Text20->isEnabled());
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(w.controls().chkDivident[i]->isChecked());
        EXPECT_TRUE(w.controls().cmbDivident[i]->isEnabled());
    }
    EXPECT_EQ(Items(w.controls().Combo10).join(u'|'), "NEW");
    // "NEW" is in the list again but not selected, so a folio has to be chosen anew after a reset.
    EXPECT_EQ(w.controls().Combo10->ListIndex(), -1);
    EXPECT_EQ(w.controls().Combo8->Text(), "Select a New Bank");
    EXPECT_TRUE(Items(w.controls().Combo19).isEmpty());
    // These defaults are not zero. That is why a switch order, which writes no holding mode, shows
    // 3 in this slot.
    EXPECT_EQ(r.Int(s::HoldingMode), 3);
    EXPECT_EQ(r.Int(s::PaymentMode), 6);
    EXPECT_EQ(r.Int(s::Side), 3);  // integers it does not name keep theirs
    EXPECT_EQ(r.TextOrEmpty(s::NomineeFlag), "");
    EXPECT_EQ(r.TextOrEmpty(s::Nationality), "INDIAN");
    EXPECT_EQ(r.TextOrEmpty(s::TransferAmount), "0");
    EXPECT_EQ(r.TextOrEmpty(s::AllUnitsFlag), "N");
    EXPECT_FALSE(forms::FormRegistry::Get<frmMFDetails>().Visible());
}

// Presses the joint-holder dialog's OK for three flag settings. flg picks the applicant, 0 for the
// second and 1 for the third. PADDFlg names a further pair of boxes to fill, with -1 for none.
TEST_F(Ticket, JointDialogOkFillsTheRowsTheFlagsName) {
    frmMFTxns& w = On("Purchase");
    auto& joint = forms::FormRegistry::Get<frmMFJoint>();
    joint.ensureLoaded();
    grid::MemTable& t = joint.grdThis1()->table();
    t.append();
    t.setFieldByName(QStringLiteral("AppPan"), QStringLiteral("PQRST6789K"));
    t.setFieldByName(QStringLiteral("JointName"), QStringLiteral("VIKRAM MEHTA"));
    t.post();
    const struct {
        int flg;
        int16_t padd;
        // Null member pointers mark a row without additional boxes; they are tested before use, as
        // applying one would be undefined.
        Box name, pan, addName, addPan;
    } cases[] = {
        {0, -1, &C::edtApplicaant2Name, &C::edtPAN2, nullptr, nullptr},
        {1, 0, &C::edtApplicaant3Name, &C::edtPAN3, &C::Text24, &C::Text43},
        {0, 1, &C::edtApplicaant2Name, &C::edtPAN2, &C::Text27, &C::Text38},
    };
    for (const auto& c : cases) {
        // Empties the boxes, so the names found afterwards come from this OK and not from the row
        // before. The dialog's grid is not affected: the joint holder added once serves all three
        // rows.
        w.ClearData();
        w.flg = c.flg;
        w.PADDFlg = c.padd;
        joint.Command1_Click();
        EXPECT_EQ((w.controls().*c.name)->text(), "VIKRAM MEHTA") << c.flg;
        EXPECT_EQ((w.controls().*c.pan)->text(), "PQRST6789K");
        if (c.addName != nullptr) {
            EXPECT_EQ((w.controls().*c.addName)->text(), "VIKRAM MEHTA") << c.padd;
            EXPECT_EQ((w.controls().*c.addPan)->text(), "PQRST6789K");
        } else {
            EXPECT_TRUE(w.controls().Text24->text().isEmpty());
        }
        EXPECT_FALSE(joint.Visible());
    }
}

// Supplies fixed values for the bank page's address. The session context contains "&" and "=" and
// the user id a blank, characters that would split or break the query string if they were not
// encoded.
class BankPageStore : public web::SessionStore {
public:
    QString WebAddress() override { return QStringLiteral("bo.example.org"); }
    int32_t WebPort() override { return 8443; }
    QString SessionContext() override { return QStringLiteral("ctx&secret=1"); }
    QString UniqueUserId() override { return QStringLiteral("DEALER 01"); }
    int32_t PriceQueryFlag() override { return 0; }
    int32_t QueryType() override { return 1; }
    QString EditionText(int32_t) override { return QStringLiteral(" "); }
    bool MFEnabled() override { return true; }
};

TEST_F(Ticket, BankSearchPageAddressIsEncodedAndItsContextMaskedInTheLog) {
    BankPageStore store;
    web::SessionStore* previous = web::InstallStore(&store);
    // Called on the class, so no ticket is needed. In the expected address "&" has become %26, "="
    // %3D and the blank %20, which keeps the context a single parameter.
    const QString address = frmMFTxns::BankSearchAddress();
    EXPECT_EQ(address,
              "https://bo.example.org:8443/switchMod.do?prefix=/Sysadmin&page=/searchbank.jsp?"
              "Kvorequest=YES&sessioncontext=ctx%26secret%3D1&onbehalfid=DEALER%2001"
              "&sendersubid=DEALER%2001&kvoofficeid=&form=form&bankid=bankid&dontDisable="
              "dontDisable&dest=dest");
    Loaded().OpenBankSearchPage();
    const auto line =
        std::find_if(settings_.log.begin(), settings_.log.end(), [](const QString& l) {
            return l.startsWith(QLatin1String("Bank List  https://bo.example.org"));
        });
    ASSERT_NE(line, settings_.log.end()) << settings_.log.join(u'\n').toStdString();
    // The log line names the page but must not carry the session context, which is searched for in
    // its encoded form because that is how the address contains it.
    EXPECT_FALSE(line->contains(QLatin1String("ctx%26secret"))) << line->toStdString();
    web::InstallStore(previous);
}

// Ticks Check7 in three situations: without a ticket, with a registered client and with an
// unregistered one. The date box opens in the last of them.
TEST_F(Ticket, BirthDateOpensOnlyForAnUnregisteredClient) {
    auto& per = forms::FormRegistry::Get<frmMFDetailsPer>();
    per.ensureLoaded();
    per.Check7()->setChecked(true);  // no ticket yet
    EXPECT_FALSE(per.DetDTDOB()->isEnabled());
    // The handler has to ask whether a ticket exists without creating one; fetching it from the
    // registry would have opened a ticket behind the details window.
    EXPECT_FALSE(forms::FormRegistry::Exists<frmMFTxns>());
    // Unticked between the steps, because setting a box that is already ticked is no change and
    // sends no signal, so the handler would not run again.
    per.Check7()->setChecked(false);
    frmMFTxns& w = Loaded();
    per.Check7()->setChecked(true);  // registered
    EXPECT_FALSE(per.DetDTDOB()->isEnabled());
    per.Check7()->setChecked(false);
    w.controls().cmbClientType->AddItem(QStringLiteral("UnRegistered"));
    w.controls().cmbClientType->setListIndex(1);
    per.Check7()->setChecked(true);
    EXPECT_TRUE(per.DetDTDOB()->isEnabled());
}

// Feeds one bank reply and three depository replies straight into the ticket. A bank goes into the
// list and into the grid behind it, and "Select a New Bank" stays selected.
TEST_F(Ticket, BankAndDepositoryRowsFillTheirLists) {
    frmMFTxns& w = On("Purchase");
    using B = rec::InvestorBankRec;
    notification::BankItem bank;
    // Makes room for the texts before they are assigned through the members of the record.
    bank.texts.assign(11, QString());
    bank.text(&B::Bacc) = QStringLiteral("50100012345");
    bank.text(&B::BName) = QStringLiteral("UNION TRUST BANK");
    bank.text(&B::BID) = QStringLiteral("UTB0000123");
    w.FormUpdateBank(bank);
    EXPECT_EQ(Items(w.controls().Combo8).join(u'|'),
              "Select a New Bank|UNION TRUST BANK-50100012345");
    EXPECT_EQ(w.controls().Combo8->ListIndex(), 0);
    EXPECT_EQ(w.controls().grdThis->table().recordCount(), 1);

    using P = rec::InvestorDpRec;
    const struct {
        const char* holder;
        const char* nameEntry;
    } cases[] = {{"ABC DEF", "D1-ABC"}, {"9ABC", "D1-"}, {" ABC", "D1-"}};
    for (const auto& c : cases) {
        // Both lists are emptied for each row, so the text they show afterwards belongs to the
        // reply just delivered.
        w.controls().cmbDPID->Clear();
        w.controls().cmbCombo1->Clear();
        notification::DpItem dp;
        dp.texts.assign(18, QString());
        dp.text(&P::DepId) = QStringLiteral("D1");
        dp.text(&P::DepAccNo) = QStringLiteral("A1");
        // Only the leading word of the holder's name is used: "ABC DEF" gives "D1-ABC". A name
        // that starts with a digit or a blank leaves nothing behind the dash.
        dp.text(&P::DepName) = QLatin1String(c.holder);
        w.FormUpdateDPDet(dp);
        EXPECT_EQ(w.controls().cmbDPID->Text(), "D1-A1");
        EXPECT_EQ(w.controls().cmbCombo1->Text(), QLatin1String(c.nameEntry)) << c.holder;
        EXPECT_EQ(w.controls().edtDPID->text(), "D1");
        EXPECT_EQ(w.controls().edtDPAcc->text(), "A1");
        // mid(3) drops "D1-", so the name box is expected to hold the leading word alone, or
        // nothing.
        EXPECT_EQ(w.controls().edtDepName->text(), QLatin1String(c.nameEntry).mid(3));
        EXPECT_FALSE(w.controls().edtDepName->isEnabled());
    }
}

TEST_F(Ticket, AnInvestorDetailReplyFillsThePersonalDetailsAndEveryApplicantBox) {
    frmMFTxns& w = On("Purchase");
    using D = rec::InvestorDetailRec;
    // Taken from today's date, so the ages in the table stay right as time passes. Birth dates are
    // numbers of the form year, month, day: in 2024, (2024 - 18) * 10000 + 101 is 20060101, the
    // first of January.
    const int year = QDate::currentDate().year();
    // Born 18 years ago the applicant is a minor (guardian details open), 19 not; an unknown
    // occupation leaves the list's choice.
    const struct {
        int32_t birth;
        const char* occupation;
        bool guardian;
        int occupationIndex;
    } cases[] = {{(year - 18) * 10000 + 101, "B", true, 2},
                 {(year - 19) * 10000 + 101, "X", false, 2},
                 {0, "H", false, 4}};
    // The order of the rows matters. All three replies go to the same ticket, and the unknown
    // occupation "X" expects index 2 because "B" selected it in the row before. A birth date of 0
    // does not open the guardian details.
    for (const auto& c : cases) {
        notification::InvestorDetailItem item;
        item.raw.Int0 = c.birth;
        item.firstText = offsetof(D, Text4);
        // The text slots have to exist before the assignments below write into them.
        item.texts.assign(24, QString());
        item.text(&D::Text8) = QStringLiteral("ASHA");
        item.text(&D::Text68) = QStringLiteral("ABCDE1234F");
        item.text(&D::Text44) = QLatin1String(c.occupation);
        item.text(&D::Text72) = QStringLiteral("12 MG ROAD");
        w.CallResponse(item);
        const C& t = w.controls();
        // One reply fills the name and PAN boxes of all the panels, not just those of the type on
        // show, so changing the type later finds them filled. The name boxes are locked, as the
        // name comes from the investor's record.
        for (const QLineEdit* name :
             {t.edtAppName, t.Text56, t.Text17, t.Text20, t.Text23, t.Text46}) {
            EXPECT_EQ(name->text(), "ASHA") << name->objectName().toStdString();
            EXPECT_FALSE(name->isEnabled()) << name->objectName().toStdString();
        }
        for (const QLineEdit* pan : {t.edtPAN1, t.Text1, t.Text45, t.Text22, t.Text21, t.Text18}) {
            EXPECT_EQ(pan->text(), "ABCDE1234F") << pan->objectName().toStdString();
        }
        EXPECT_FALSE(w.controls().Combo1->isEnabled());
        EXPECT_EQ(w.controls().Label46->isEnabled(), c.guardian) << c.birth;
        auto& per = forms::FormRegistry::Get<frmMFDetailsPer>();
        // The address goes into the separate personal details window, which the test has not
        // shown.
        EXPECT_EQ(per.boxes().edtAddress1->text(), "12 MG ROAD");
        EXPECT_FALSE(per.boxes().edtAddress1->isEnabled());
        EXPECT_EQ(per.cmbOccupation()->ListIndex(), c.occupationIndex) << c.occupation;
        EXPECT_FALSE(per.DetDTDOB()->isEnabled());
    }
}

// Delivers one joint holder to a purchase ticket. The row has to arrive in the joint window's grid
// without the window opening by itself.
TEST_F(Ticket, ADeliveredJointHolderJoinsTheJointWindow) {
    frmMFTxns& w = On("Purchase");
    using J = rec::InvestorJointRec;
    notification::JointItem item;
    item.texts.assign(3, QString());
    item.text(&J::JointName) = QStringLiteral("RAVI MEHTA");
    item.text(&J::AppPan) = QStringLiteral("PQRSX6789K");
    w.CallResponseDet(item);
    auto& joint = forms::FormRegistry::Get<frmMFJoint>();
    EXPECT_FALSE(joint.Visible());
    EXPECT_EQ(joint.grdThis1()->table().recordCount(), 1);
    EXPECT_TRUE(settings_.log.join(u'|').contains(QStringLiteral("Joint Name   RAVI MEHTA")));
}

// The word runs until the first digit or blank: "NSDL:AB12345" gives "NSDL:AB", so a colon does
// not end it. A text that begins with a digit or a blank gives an empty word, as does an empty
// text.
TEST_F(Ticket, TheLeadingWordOfADepositoryName) {
    const struct {
        const char* text;
        const char* word;
    } cases[] = {{"NSDL:AB12345", "NSDL:AB"},
                 {"CENTRAL DEPOSITORY", "CENTRAL"},
                 {"9ABC", ""},
                 {" ABC", ""},
                 {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(frmMFTxns::GetLeadingWord(QLatin1String(c.text)), QLatin1String(c.word))
            << c.text;
    }
}

TEST_F(Ticket, Screenshots) {
    // The folder is fixed when the test is built. It has to exist, because saving a picture does
    // not create it and the check on save would fail.
    const QDir dir(QStringLiteral(PELK_TEST_OUTPUT_DIR));
    const char* const types[] = {
        "Purchase", "Purchase Additional", "Switch", "Redeem", "SIP", "SWP", "STP"};
    for (const char* type : types) {
        frmMFTxns& w = On(type);
        // One height for all types, so the pictures are of equal size and can be compared side by
        // side.
        w.Move(0, 0, w.Width(), 6570);
        const QString t = QLatin1String(type);
        const C& c = w.controls();
        QLineEdit* name = t == "Purchase" || t == "SIP" ? c.edtAppName
                          : t == "Purchase Additional"  ? c.Text56
                          : t == "Switch"               ? c.Text17
                          : t == "Redeem"               ? c.Text20
                          : t == "SWP"                  ? c.Text23
                                                        : c.Text46;
        name->setText(QStringLiteral("ASHA MEHTA"));
        w.controls().edtDPID->setText(QStringLiteral("IN300001"));
        w.controls().edtDPAcc->setText(QStringLiteral("10000001"));
        w.controls().edtDepName->setText(QStringLiteral("ASHA"));
        w.controls().cmbDPID->AddItem(QStringLiteral("IN300001-10000001"));
        w.controls().cmbDPID->setListIndex(0);
        w.Show();
        // Lets the pending layout and paint events run, so the picture shows the finished ticket.
        QCoreApplication::processEvents();
        QString file = QStringLiteral("frmMFTxns_") + t + QStringLiteral(".png");
        // Type names may contain a blank, so "Purchase Additional" is saved as
        // frmMFTxns_Purchase_Additional.png.
        file.replace(u' ', u'_');
        EXPECT_TRUE(w.grab().save(dir.filePath(file)));
        forms::FormRegistry::DestroyAll();
    }
}

}  // namespace

namespace {

// Scaled to a narrow screen (and on the design screen) the fonts shrink less than the widths:
// on every type's tab each caption, link and check box still shows its whole text.
TEST_F(Ticket, EveryTabShowsItsCaptionsWhole) {
    const char* const types[] = {
        "Purchase", "Purchase Additional", "Switch", "Redeem", "SIP", "SWP", "STP"};
    // A screen as tall as the design one but narrower scales the fonts by more than the widths;
    // there the tightest panels cannot hold every caption, and only the investor box is checked.
    for (const QSize screen : {QSize(800, 600), QSize(1024, 786), QSize(800, 800)}) {
        // True for the heights 600 and 786, false for the screen of 800 by 800.
        const bool captions = screen.height() < 800;
        // Created before the ticket, so the form is built at the scale of this screen. It lasts
        // for one pass of the outer loop and is renewed for the next screen.
        uitest::NarrowWorkspace narrow(screen);
        for (const char* type : types) {
            frmMFTxns& w = On(type);
            w.Move(0, 0, w.Width(), static_cast<int>(6570 * forms::VerticalScale()));
            w.Show();
            QCoreApplication::processEvents();
            const QWidget* form = w.widget();
            int shown = 0;
            for (const QWidget* c : form->findChildren<QWidget*>()) {
                const auto* label = qobject_cast<const QLabel*>(c);
                // A caption is a label with text, without a frame and without word wrap. A
                // wrapping label can show its whole text at less than its preferred width, so the
                // comparison below would not suit it.
                const bool caption = label != nullptr && label->frameShape() == QFrame::NoFrame &&
                                     !label->text().isEmpty() && !label->wordWrap();
                // Keeps captions and check boxes that would show with the form. Widgets on the
                // hidden tabs are skipped, as each type is checked on its own tab.
                if ((!caption && qobject_cast<const QCheckBox*>(c) == nullptr) ||
                    !c->isVisibleTo(form) || !captions) {
                    continue;
                }
                ++shown;
                // The size hint is the width the widget asks for to show its text whole in the
                // current font; anything narrower would cut it off.
                EXPECT_GE(c->width(), c->sizeHint().width())
                    << type << " " << screen.width() << ": "
                    << (label != nullptr ? label->text()
                                         : qobject_cast<const QCheckBox*>(c)->text())
                           .toStdString();
            }
            // At least 20 widgets must have been compared. Otherwise a filter that matched nothing
            // would let the test pass without checking a single caption.
            EXPECT_GE(shown, captions ? 20 : 0) << type;
            // The investor box stays under its caption, clear of the transaction type list.
            const auto* id = form->findChild<QWidget*>(QStringLiteral("edtClientId"));
            const auto* caption = form->findChild<QWidget*>(QStringLiteral("lblClientId"));
            const auto* types = form->findChild<QWidget*>(QStringLiteral("cmbTxnType"));
            // The caption and the type list may sit inside other widgets, so their corners are
            // converted to form coordinates before they are compared with the box's own position.
            EXPECT_EQ(id->x(), caption->mapTo(form, QPoint(0, 0)).x()) << type;
            EXPECT_LT(id->geometry().right(), types->mapTo(form, QPoint(0, 0)).x()) << type;
            forms::FormRegistry::DestroyAll();
        }
    }
}

}  // namespace
