// Every menu item, key and tool button of the main window runs its command: a table of what
// each one reaches (a procedure of another area, a window, a page, a message, a request to the
// server, a View item ticked), by key where the item has one, with the tool bar's guards and
// the edition-4 differences. The main module's own commands run for real.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QShortcutEvent>
#include <QTemporaryDir>

#include <map>
#include <set>

#include "MainWindowFixture.h"
#include "pelk/platform/registry.h"
#include "shell/modules/AccountCalls.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/MarginCalls.h"
#include "shell/modules/mdlMainWindows.h"
#include "shell/notification/MessageSink.h"
#include "web/BackOffice.h"
#include "widgets/CBalloonToolTip.h"

namespace {

using mainwindow_testing::MainWindowTest;
using mainwindow_testing::OpenWatch;
namespace Procedures = mdlMainGenericCode::Procedures;

// One row of the table. Effect() sums up what a run reached as a single string, and that string
// must equal effect character for character, so a row states one outcome even when a command has
// several. A row with a key is run by its shortcut; one with an empty key is triggered directly.
struct Case {
    const char* control;
    const char* key;     // the item's shortcut, empty: clicked
    const char* effect;  // "proc:<name>", "window:<name>", "url:<address>", "box:<text>",
                         // "sent:<topic>", "ticked:<item>", "message:<text>", ...
};

// The rows run from top to bottom in one session, so the place of a row matters: an earlier
// command can change what a later one finds. SetUp also reads the table and registers a recorder
// for each name behind "proc:", so a new row of that kind needs no other registration. The list is
// built once, on the first call, and shared by reference.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"mniLogOn", "F8", "window:frmLogOn"},
        {"mniLogoff", "", "sent:LOGOFFQ"},
        {"miLockWS", "Ctrl+R", "proc:LockWorkstation"},
        {"mniChangePassword", "", "window:frmChangePassword"},
        {"mniReconnect", "Ctrl+F9", "message:Pelk :     Reconnected Successfully"},
        {"mniDownload", "", "sent:MNUSYSINFOQ"},
        {"mniConfig", "", "proc:mdlMainGenericCode.OpenConfigWindow"},
        {"miBackupTrades", "", "dialog:Select Path and file name to save Trades"},
        {"mniCashAlerts", "", "proc:mdlMainGenericCode.fnmniCashAlerts"},
        {"mniDeliveryAlerts", "", "proc:mdlMainGenericCode.fnmniDeliveryAlerts"},
        {"mniMarginAlerts", "", "proc:mdlMainGenericCode.fnmniMarginAlerts"},
        {"mniCreditTrack", "", "proc:mdlMainGenericCode.fnmniCreditTrack"},
        {"mniInvDeaTrack", "", "proc:mdlMainGenericCode.fnmniInvDeaTrack"},
        {"mniInvestorDetails", "", "proc:mdlMainGenericCode.fnmniInvestorDetails"},
        {"mniInvestorSearch", "", "proc:mdlMainGenericCode.fnmniInvestorSearch"},
        {"mniRixSL", "", "url:https://sec.example.org"},
        {"mniRixEx", "", "url:https://rix.example.org"},
        {"mni_sebi", "", "url:https://www.sebi.gov.in"},
        {"mni_nse", "", "url:https://www.nseindia.com"},
        {"mni_bse", "", "url:https://www.bseindia.com"},
        {"mni_amfi", "", "url:https://www.amfiindia.com"},
        {"mniMcx", "", "url:https://mcxsx.example.org"},
        {"mniNcd", "", "url:https://www.ncdex.com"},
        {"mniMcxnd", "", "url:https://www.mcxindia.com"},
        {"mnifmc", "", "log:mnifmc: no page is set; nothing opened"},
        {"mni_TermsandCondition", "", "log:mni_TermsandCondition: no page is set; nothing opened"},
        {"mni_Disclaimer", "", "url:https://broker.example.org/disclaimer.html"},
        {"mni_bseInvComplaints", "", "url:https://www.bseindia.com/invdesk/services.asp"},
        {"mniResearch", "",
         "log:mniResearch: the page is not an http or https address; nothing opened"},
        {"mniBackOffice", "", "proc:mdlMainGenericCode.fnmniBackOffice"},
        {"mnuWorkSpace1", "Ctrl+G", "none"},  // the current workspace
        {"mnuWorkSpace2", "Ctrl+H", "balloon"},
        {"mnuWorkSpace5", "Ctrl+L", "balloon"},
        {"mniExit1", "Ctrl+Q", "box:Are you sure you want to close Pelk?"},
        {"new", "Ctrl+W", "box:Enter New Market Watch Name"},
        {"mniAuctionWatch", "Ctrl+Shift+F5", "proc:frmMwBoardTemplate.New"},
        {"mniBulkWatch", "Ctrl+Shift+F7", "proc:frmMwBoardTemplate.New"},
        {"mniForeignWatch", "Ctrl+Shift+F8", "proc:frmMwBoardTemplate.New"},
        {"mniOddLotWatch", "Ctrl+Shift+F9", "proc:frmMwBoardTemplate.New"},
        {"mnuBoardStatus", "", "window:frmMktPhase"},
        {"minQuickWatch", "F5", "window:frmQuickWatch"},
        {"mniMarketNavigation", "Ctrl+D", "window:frmMwNavigatiion"},
        {"mnSectorMntr", "", "window:frmIndex"},
        {"mniIndex", "", "window:frmIndex"},
        {"mniMarketDepth", "F6", "none"},  // it acts on a focused watch only
        {"mniSectorStatistics", "Ctrl+S", "window:frmIndexIndices"},
        {"mniMarketStatistics", "Ctrl+N", "proc:mdlMainGenericCode.fnmniMarketStatistics"},
        {"mniBoardStatistics", "Ctrl+P", "window:frmBoardStatistics"},
        {"mnuMarket", "Ctrl+A", "window:frmMktNews"},
        {"mniMarketMovement", "", "proc:mdlMainGenericCode.fnmniMarketMovement"},
        {"mniMarketTicker", "Ctrl+F1", "window:frmTicker"},
        {"mniCustomiseTicker", "Ctrl+F2", "window:frmCustomiseTicker"},
        {"mniPriceGraph", "Ctrl+M", "window:frmPriceGraph"},
        {"mniIndexGraph", "Ctrl+Shift+F3", "window:frmGraph"},
        {"mniInstru", "Ctrl+I", "proc:mdlMainGenericCode.fnmniInstru"},
        {"mnuContract", "", "window:frmSecurityContractInfo"},
        {"mniInstruments", "", "window:frmInstrumentSelect"},
        {"mnuCompanyDetails", "Ctrl+F", "window:frmCompanyDetailsWeb"},
        {"miAlertSetting", "Ctrl+U", "window:frmAlerts"},
        {"mniGroup", "", "proc:mdlMainGenericCode.fnmniGroup"},
        {"mniIndMargin", "", "proc:mdlMainGenericCode.fnmniIndMargin"},
        {"miCalc", "F11", "log:miCalc: no calculator is set (Calculator of SOFTWARE\\Pelk\\Kvo)"},
        {"mniScripDetail", "", "proc:mdlMainGenericCode.fnmniScripDetail"},
        {"mniEQBuyOrder", "F2", "window:frmEQOrderEntry"},
        {"mniEQSellOrder", "F3", "window:frmEQOrderEntry"},
        {"mniEQOddLotBuyOrder", "Shift+F2", "window:frmEQOddLotOrderEntry"},
        {"mniEQOddLotSellOrder", "Shift+F3", "window:frmEQOddLotOrderEntry"},
        {"mniBulkOrder", "Ctrl+F5", "window:frmBulkOrder"},
        {"mniTraderLimit", "Ctrl+T", "window:frmTraderLmit"},
        {"mniOrderBook", "Ctrl+B", "proc:mdlMainGenericCode.fnmniOrderBook"},
        {"mniSpdOrderBook", "Shift+F5", "proc:mdlMainGenericCode.fnmniSpdOrderBook"},
        {"mniInvestorOrderBook", "Ctrl+Shift+F1", "proc:mdlMainGenericCode.ShowServerOrderBook"},
        {"mniInvSpdBook", "Shift+F7", "proc:mdlMainGenericCode.fnmniInvSpdBook"},
        {"mniEQTradeBook", "Ctrl+E", "proc:mdlMainGenericCode.fnmniEQTradeBook"},
        {"mniInvestorTradeBook", "Ctrl+Shift+F2", "proc:mdlMainGenericCode.ShowServerTradeBook"},
        {"mniTradePos", "F7", "proc:mdlMainGenericCode.fnmniTradePos"},
        {"mniEqPosition", "Ctrl+F7", "proc:mdlMainGenericCode.fnmniEqPosition"},
        {"mnifnoPosition", "", "proc:mdlMainGenericCode.fnmnifnoPosition"},
        {"mnifnoCurrPosition", "", "proc:mdlMainGenericCode.fnmnifnoCurrPosition"},
        {"mnifnoCommPosition", "", "proc:mdlMainGenericCode.fnmnifnoCommPosition"},
        {"mniCTOD", "", "proc:mdlMainGenericCode.fnmniCTOD"},
        {"mniCircuitFilter", "", "proc:mdlMainGenericCode.fnmniCircuitFilter"},
        {"mniOrderEntrySettings", "Ctrl+Y", "window:frmEntrySet"},
        {"miExcercise", "Ctrl+Shift+F11", "window:frmExerciseRequest"},
        {"mniNAV", "", "proc:mdlMainGenericCode.fnmniNAV"},
        {"mniMFInvOrderEntry", "", "proc:mdlMainGenericCode.fnmniMFInvOrderEntry"},
        {"mniMFOrderBook", "", "window:frmMFOrderBook"},
        {"mnuFundOrders", "Shift+F1", "window:frmFundOrders"},
        {"mniSysBook", "", "proc:mdlMainGenericCode.fnmniSysBook"},
        {"mniIPOWatch", "", "proc:mdlMainGenericCode.fnmniIPOWatch"},
        {"mniIPOOrdBook", "", "proc:mdlMainGenericCode.fnmniIPOOrdBook"},
        {"mniStockTransfer", "", "proc:mdlMainGenericCode.fnmniStockTransfer"},
        {"mniCashTransfer", "", "proc:mdlMainGenericCode.fnmniCashTransfer"},
        {"mniOnlineFund", "", "proc:mdlMainGenericCode.fnmniOnlineFund"},
        {"mniDP", "", "proc:mdlMainGenericCode.fnmniDP"},
        {"mniInvNetWorth", "", "proc:mdlMainGenericCode.fnmniInvNetWorth"},
        {"mniReports", "", "proc:mdlMainGenericCode.fnmniReports"},
        {"mniTransTracker", "", "proc:mdlMainGenericCode.fnmniTransTracker"},
        {"mniMarginStatement", "", "proc:mdlMainGenericCode.fnmniMarginStatement"},
        {"mniCashStatement", "", "proc:mdlMainGenericCode.fnmniCashStatement"},
        {"mniStockStatement", "Ctrl+O", "proc:mdlMainGenericCode.fnmniStockStatement"},
        {"mniPayInPayOut", "", "accounts:OpenPayInPayOut"},
        {"mniEquityMargins", "Ctrl+F8", "proc:mdlMainGenericCode.fnmniEquityMargins"},
        {"mniFNOMargins", "", "proc:mdlMainGenericCode.fnmniFNOMargins"},
        {"mniCurrMargins", "", "proc:mdlMainGenericCode.fnmniCurrMargins"},
        {"mniCommMargins", "", "proc:mdlMainGenericCode.fnmniCommMargins"},
        {"mniHoldingBook", "", "proc:mdlMainGenericCode.fnmniHoldingBook"},
        {"mniDPHold", "", "proc:mdlMainGenericCode.fnmniDPHold"},
        {"mniReturn", "", "proc:mdlMainGenericCode.fnmniReturn"},
        {"mniTaxStatement", "", "proc:mdlMainGenericCode.fnmniTaxStatement"},
        {"mniAccStmt", "", "proc:mdlMainGenericCode.fnmniAccStmt"},
        {"miPelk", "", "window:frmShowLog"},
        {"miAlert", "", "box:Alert Message file does not exist"},
        {"mniServerTime", "", "window:frmClock"},
        {"miMsgCenter", "", "ticked:miMsgCenter"},
        {"miToolBar", "", "ticked:miToolBar"},
        {"miStatus", "", "ticked:miStatus"},
        {"miTileHori", "", "none"},
        {"miTileVerti", "", "none"},
        {"miCascade", "", "none"},
        {"miContents", "F12", "box:Help System under construction."},
        {"mniShortcut", "", "window:frmShortCutHelp"},
        {"mniError", "", "window:frmErrorCode"},
        {"mniOnlineTradingSupport", "", "url:https://support.example.org/assistance"},
        // The About boxes are built: they open without a log line (their own tests check them).
        {"miAbout", "", "none"},
        {"miAboutWorkSpace", "", "none"},
        {"mBuy", "", "proc:frmMW.mBuy_Click"},
        {"mSell", "", "proc:frmMW.mSell_Click"},
        {"mPriceGraph", "", "window:frmPriceGraph"},
    };
    return cases;
}

// What the main module's own commands send, and the View items they tick or untick.
constexpr const char* kSentTopics[] = {"LOGOFFQ", "MNUSYSINFOQ"};
constexpr const char* kTickedItems[] = {"miMsgCenter", "miToolBar", "miStatus"};

class CommandsTest : public MainWindowTest {
protected:
    void SetUp() override {
        // The override comes first so that the writes below go to a file in this test's own
        // temporary directory and not to the machine's registry.
        platform::SetRegistryFileOverride(dir_.filePath("registry.reg").toStdString());
        // Many of the "url:" rows expect these addresses. WebSiteResearch holds a file: address,
        // which the mniResearch row expects to be refused with a log line. Nothing is written here
        // for the mnifmc row, which expects the line saying that no page is set.
        for (const auto& [name, value] : std::map<const char*, const char*>{
                 {"WebSiteSEC", "https://sec.example.org"},
                 {"WebSiteSECEdition4", "https://sec4.example.org"},
                 {"WebSiteRix", "https://rix.example.org"},
                 {"WebSiteRixEdition4", "https://rix4.example.org/"},
                 {"WebSiteSEBI", "https://www.sebi.gov.in"},
                 {"WebSiteNSE", "https://www.nseindia.com"},
                 {"WebSiteBSE", "https://www.bseindia.com"},
                 {"WebSiteAMFI", "https://www.amfiindia.com"},
                 {"WebSiteMCXSX", "https://mcxsx.example.org"},
                 {"WebSiteNCDEX", "https://www.ncdex.com"},
                 {"WebSiteMCX", "https://www.mcxindia.com"},
                 {"WebSiteResearch", "file:///etc/passwd"},
                 {"WebSiteSupport", "https://support.example.org"}}) {
            platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", name,
                                        value);
        }
        MainWindowTest::SetUp();
        // Other areas' procedures are recorded; the main module's own run for real.
        for (const Case& c : Cases()) {
            const QString effect = QString::fromLatin1(c.effect);
            if (effect.startsWith("proc:")) {
                // Drops the five characters of "proc:", so "proc:LockWorkstation" registers
                // LockWorkstation. A name that stands in several rows, as frmMwBoardTemplate.New
                // does in four, is registered again with an equal recorder and kept once in the
                // set, so TearDown removes it once.
                const QString name = effect.mid(5);
                procedures_.insert(name);
                // The name is captured by value because it is a local of this loop while the
                // recorder runs much later, when a test triggers the command.
                Procedures::Register(name, [this, name] { called_ << name; });
            }
        }
        // The recorder writes through this pointer, so it is set before Install makes the recorder
        // reachable. Install hands back the calls that were in place; TearDown puts them back,
        // since the recorders die with the fixture.
        books_.called = &called_;
        previousBooks_ = modules::AreaCalls<modules::BookCalls>::Install(&books_);
        accounts_.called = &called_;
        previousAccounts_ = modules::AreaCalls<modules::AccountCalls>::Install(&accounts_);
        Bus().Record("UIRECREQ");
        Bus().Record("UIODDLOTREM");
        Bus().Record("REMOFCHE");
        // Effect() finds a sent topic by comparing counts, so recording starts here, before any
        // command runs. A topic named in a "sent:" row has to be in kSentTopics too.
        for (const char* topic : kSentTopics) {
            Bus().Record(topic);
        }
        // Lines are trimmed at the ends only: the run of spaces inside the mniReconnect row's text
        // stays and must match.
        notification::MessageSink::Install(
            [this](const QString& text, int) { messages_ << text.trimmed(); });
    }
    void TearDown() override {
        // The sink and the procedures hold a pointer to this fixture, so both are taken away
        // before the base class tears down. The registry override stays until after that, so a
        // registry access during the tear-down still goes to the test's file.
        notification::MessageSink::Install({});
        for (const QString& name : procedures_) {
            Procedures::Unregister(name);
        }
        modules::AreaCalls<modules::BookCalls>::Install(previousBooks_);
        modules::AreaCalls<modules::AccountCalls>::Install(previousAccounts_);
        MainWindowTest::TearDown();
        platform::SetRegistryFileOverride({});
    }

    // What running the item or button reached, as the table writes it.
    static QStringList ShownWindows() {
        // A form can be a window of its own or a child inside the main window, and the two are
        // found in different ways, so both lists are walked. Callers only ask whether a name is
        // new or go through the names one by one, so the order does not matter.
        QStringList names;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (const forms::FormBase* form = forms::FormOf(w); form != nullptr && w->isVisible()) {
                names << form->name();
            }
        }
        // MDI children are inside the main window, not top-level.
        for (const forms::FormBase* form : forms::FormRegistry::LoadedForms()) {
            if (form->isMdiChild() && form->Visible()) {
                names << form->name();
            }
        }
        return names;
    }
    // Runs one command and names what it reached. It notes the state beforehand, runs the command,
    // then gathers the differences in a fixed order: windows, recorded calls, message lines, sent
    // topics, ticks, log lines, pages, prompts with modal windows among them, and the balloon.
    // Only the first is returned, so that order is a precedence: a command that shows a listed
    // window and also writes a message gives "window:...". The answer "none" means that nothing
    // watched here changed, not that the command did nothing.
    QString Effect(const std::function<void()>& run) {
        called_.clear();
        opened_.clear();
        messages_.clear();
        // Throws away the lines logged so far, so that an earlier command's lines are not read as
        // this one's.
        TakeLog();
        // The prompt's list of calls grows over the whole test; its length now is the index of the
        // first call that belongs to this run.
        const size_t boxes = prompt_.calls().size();
        const QStringList shownBefore = ShownWindows();
        const auto visible = [](const char* name) {
            // FindByName can answer null, so a form that is not there counts as hidden and its
            // first showing is seen as a change.
            const forms::FormBase* f = forms::FormRegistry::FindByName(QString::fromLatin1(name));
            return f != nullptr && f->Visible();
        };
        const bool detailsBefore = visible("frmCompanyDetailsWeb");
        const bool tickerBefore = visible("frmTicker");
        const bool customiseBefore = visible("frmCustomiseTicker");
        const bool contractBefore = visible("frmSecurityContractInfo");
        std::map<std::string, size_t> sentBefore;
        for (const char* topic : kSentTopics) {
            sentBefore[topic] = Bus().Count(topic);
        }
        std::map<QString, bool> tickedBefore;
        for (const char* item : kTickedItems) {
            tickedBefore[item] = main_->Action(QString::fromLatin1(item))->isChecked();
        }
        // A built window the command shows modally is closed at once.
        if (!modalScripted_) {
            // A script waits until a modal window uses it. The flag keeps a second one from being
            // added while the first still waits, and it is cleared further down once a modal call
            // is found, so that the next run sets a new one.
            prompt_.onModal([](forms::FormBase& form) { form.Hide(); });
            modalScripted_ = true;
        }
        run();
        // Gives events the command has queued a moment to run, so that what they show is counted
        // for this command and not for the next.
        uitest::ProcessEventsFor(5);
        QStringList seen;
        // Built windows inside the main window the command showed.
        if (!detailsBefore && visible("frmCompanyDetailsWeb")) {
            seen << QStringLiteral("window:frmCompanyDetailsWeb");
            // The window is put away once it is noted. Only a change from hidden to visible
            // counts, so a window left open would be missed when a later command shows it.
            forms::FormRegistry::FindByName(QStringLiteral("frmCompanyDetailsWeb"))->unloadForm();
        }
        if (!contractBefore && visible("frmSecurityContractInfo")) {
            seen << QStringLiteral("window:frmSecurityContractInfo");
            forms::FormRegistry::FindByName(QStringLiteral("frmSecurityContractInfo"))->Hide();
        }
        // The docked tickers the ticker commands show.
        for (const auto& [name, before] : {std::pair{"frmTicker", tickerBefore},
                                           std::pair{"frmCustomiseTicker", customiseBefore}}) {
            if (!before && visible(name)) {
                // Unlike the windows handled around them, the tickers are left showing, so a
                // second run of the same command in one test would not report them at this point.
                seen << "window:" + QString::fromLatin1(name);
            }
        }
        // A built window the command showed counts as the window named.
        for (const QString& name : ShownWindows()) {
            // Only the names listed here are reported, so a command that shows some other form
            // falls through to the later checks. When a form starts to open inside the program,
            // its name may have to be added here for its row to match.
            if (!shownBefore.contains(name) &&
                (name == QLatin1String("frmLogOn") || name == QLatin1String("frmMwNavigatiion") ||
                 name == QLatin1String("frmTraderLmit") || name == QLatin1String("frmAlerts") ||
                 name == QLatin1String("frmEQOddLotOrderEntry") ||
                 name == QLatin1String("frmIndex") || name == QLatin1String("frmIndexIndices") ||
                 name == QLatin1String("frmMktPhase") ||
                 name == QLatin1String("frmBoardStatistics") ||
                 name == QLatin1String("frmPriceGraph") || name == QLatin1String("frmGraph") ||
                 name == QLatin1String("frmMktNews") || name == QLatin1String("frmMFOrderBook") ||
                 name == QLatin1String("frmShortCutHelp") ||
                 name == QLatin1String("frmErrorCode") || name == QLatin1String("frmClock") ||
                 name == QLatin1String("frmQuickWatch") ||
                 name == QLatin1String("frmEQOrderEntry") ||
                 name == QLatin1String("frmFNOTradePosition") ||
                 name == QLatin1String("frmEqOrderPosition") ||
                 name == QLatin1String("frmShowLog") ||
                 name == QLatin1String("frmExerciseRequest") ||
                 name == QLatin1String("frmFundOrders"))) {
                seen << "window:" + name;
                // Hidden so that the next command can show it anew. The rows mnSectorMntr and
                // mniIndex both expect frmIndex: if the first left it visible, the second would
                // find the name in shownBefore and not report it. The loop walks a list of names
                // made beforehand, so hiding a form does not disturb it.
                forms::FormRegistry::FindByName(name)->Hide();
            }
        }
        for (const QString& p : called_) {
            // The area recorders write their own prefix, so their entries stay as they are, while
            // a registered procedure's bare name gets "proc:". So books:ShowLocalOrderBook is
            // kept, and frmMW.mBuy_Click becomes proc:frmMW.mBuy_Click.
            seen << (p.startsWith("books:") || p.startsWith("accounts:") ? p : "proc:" + p);
        }
        for (const QString& text : messages_) {
            seen << "message:" + text;
        }
        for (const char* topic : kSentTopics) {
            // The counts run on through the whole test, so only a rise during this run shows that
            // the command sent the topic.
            if (Bus().Count(topic) > sentBefore[topic]) {
                seen << "sent:" + QString::fromLatin1(topic);
            }
        }
        for (const char* item : kTickedItems) {
            // Any change counts, on to off as well as off to on, so the table does not depend on
            // which items start ticked.
            if (main_->Action(QString::fromLatin1(item))->isChecked() != tickedBefore[item]) {
                seen << "ticked:" + QString::fromLatin1(item);
            }
        }
        for (const QString& line : TakeLog()) {
            if (line.contains(" is not available (")) {
                // The first word of such a line is taken as the window's name: a line starting
                // "frmBulkOrder is not available (" gives window:frmBulkOrder. The row thus reads
                // the same for a window that was asked for but could not be shown.
                seen << "window:" + line.section(' ', 0, 0);
            } else if (line.contains("nothing opened") || line.startsWith("miCalc")) {
                seen << "log:" + line;
            }
        }
        for (const QString& url : opened_) {
            seen << "url:" + url;
        }
        for (size_t i = boxes; i < prompt_.calls().size(); ++i) {
            const auto& call = prompt_.calls()[i];
            if (call.kind == uitest::ScriptedPrompt::Kind::Modal) {
                seen << "window:" + call.formName;
                // The waiting script has been used up, so the next run must set another.
                modalScripted_ = false;
                continue;
            }
            // A save dialog is known by its title, a message or input box by its text.
            seen << (call.kind == uitest::ScriptedPrompt::Kind::SaveFile ? "dialog:" + call.title
                     : call.kind == uitest::ScriptedPrompt::Kind::Modal  ? "modal:" + call.formName
                                                                         : "box:" + call.text);
        }
        if (main_->Balloon().ToolTipWindow() != nullptr &&
            main_->Balloon().ToolTipWindow()->isVisible()) {
            seen << "balloon";
            // A balloon left up would be counted again for the next command, so mnuWorkSpace5
            // could pass on the balloon of mnuWorkSpace2.
            main_->Balloon().Destroy();
        }
        seen.removeDuplicates();
        return seen.isEmpty() ? QStringLiteral("none") : seen.first();
    }

    // Sends the action a shortcut event directly instead of typing keys, so the result does not
    // depend on which window has the focus or on how Qt would choose among shortcuts. The event
    // carries whatever shortcut the action has; that it is the right one is checked apart, against
    // the table.
    void Press(QAction* action) {
        QShortcutEvent event(action->shortcut(), 0);
        QCoreApplication::sendEvent(action, &event);
    }

    // Holds the registry file. The directory goes when the fixture object is destroyed, which is
    // after TearDown has dropped the override that points into it.
    QTemporaryDir dir_;
    // True while a modal script set by Effect() has not been used yet; it carries over from one
    // run to the next.
    bool modalScripted_ = false;
    // The names SetUp registered, kept so that TearDown removes exactly those.
    std::set<QString> procedures_;
    // Bare names from the registered procedures and prefixed ones from the area recorders, in the
    // order they were called. Effect() empties it before each run.
    QStringList called_;
    QStringList messages_;  // the lines written into the message centre
    // The books the tool bar opens through the books' calls.
    struct OpenedBooks final : modules::NotLoaded<modules::BookCalls> {
        // Points at the fixture's called_, so that calls through the books and calls to procedures
        // end in one list.
        QStringList* called = nullptr;
        void ShowLocalOrderBook() override { *called << "books:ShowLocalOrderBook"; }
        void ShowUnfilteredSpreadOrderBook() override {
            *called << "books:ShowUnfilteredSpreadOrderBook";
        }
    } books_;
    modules::BookCalls* previousBooks_ = nullptr;
    // The account window the menu opens through the accounts' calls.
    struct OpenedAccounts final : modules::NotLoaded<modules::AccountCalls> {
        QStringList* called = nullptr;
        void OpenPayInPayOut() override { *called << "accounts:OpenPayInPayOut"; }
    } accounts_;
    modules::AccountCalls* previousAccounts_ = nullptr;
};

TEST_F(CommandsTest, EveryItemAndKeyRunsItsCommand) {
    // The margin windows' commands tell them to subscribe as they open.
    struct Margins final : modules::MarginCalls {
        void SubscribeWhenOpened(modules::MarginWindow window) override { told.insert(window); }
        void SubscribeAfterLogon(bool) override {}
        void ForgetStatementRequest() override {}
        std::set<modules::MarginWindow> told;
    } margins;
    // Declared after margins, so it is destroyed first and the recorder outlives its installation.
    modules::ScopedAreaCalls<modules::MarginCalls> marginCalls(margins);
    std::set<QString> covered;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.control);
        QAction* action = main_->Action(QString::fromLatin1(c.control));
        // The action is dereferenced from here on, so a name without one ends the whole test and
        // not just its row.
        ASSERT_NE(action, nullptr);
        // An empty key makes an empty key sequence, so a row without a key also checks that the
        // item has no shortcut.
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(c.key)));
        if (*c.key == '\0') {
            // Answers a save dialog as cancelled. The miBackupTrades row, which has no key, is the
            // one that expects such a dialog.
            prompt_.answerSaveFile(std::nullopt);
        }
        // The quit question is answered No and the new watch's name is not given: the rows
        // after them run in the same session.
        if (QLatin1String(c.control) == QLatin1String("mniExit1")) {
            prompt_.answerMessage(prompt::vbNo);
        }
        if (QLatin1String(c.control) == QLatin1String("new")) {
            prompt_.answerInput(std::nullopt);
        }
        if (QString::fromLatin1(c.effect).startsWith("modal:")) {
            prompt_.onModal([](forms::FormBase& form) { form.Hide(); });
        }
        const QString effect = Effect([&] {
            if (*c.key != '\0') {
                Press(action);
            } else {
                action->trigger();
            }
        });
        EXPECT_EQ(effect.toStdString(), c.effect);
        covered.insert(QString::fromLatin1(c.control));
        // The log-off locks the menus until the next log-on; the rows after it run unlocked.
        if (QLatin1String(c.control) == QLatin1String("mniLogoff")) {
            EXPECT_TRUE(mdlMain::MenusLocked());
            EXPECT_TRUE(mdlMainGenericCode::State().LoggingOff);
            mdlMain::EnableMainMenus();
            mdlMainGenericCode::State().LoggingOff = false;
        }
    }
    // Every item of the menu bar with a command is in the table.
    for (const QString& name : mdlMainGenericCode::CommandNames()) {
        QAction* a = main_->Action(name);
        // Names without an action are passed over, and so are items that carry an Index;
        // ArrayItemsPassTheirIndex tries two of the array items by themselves.
        if (a == nullptr || a->property("Index").isValid()) {
            continue;
        }
        bool inMenuBar = true;
        // Climbs the chain of owners: an item anywhere below an object marked popupRoot belongs to
        // a pop-up and need not be in the table.
        for (QObject* up = a->parent(); up != nullptr; up = up->parent()) {
            if (up->property("popupRoot").toBool()) {
                inMenuBar = false;
            }
        }
        // The workspace items are exempt because the table holds only numbers 1, 2 and 5 of them.
        if (inMenuBar && !name.startsWith("mnuWorkSpace")) {
            EXPECT_TRUE(covered.count(name)) << name.toStdString();
        }
    }
    // The mniExit1 row was answered No, so the end of the process must not have been asked for
    // even once.
    EXPECT_EQ(ended_, 0);
    // The whole set is compared, so a further margin window being told fails the test as much as a
    // missing one. A window told twice counts once.
    EXPECT_EQ(margins.told,
              (std::set{modules::MarginWindow::Statement, modules::MarginWindow::EquityMargins}));
}

TEST_F(CommandsTest, EditionFourCommandsAndLinks) {
    // The edition is changed after the fixture's set-up has run, so the commands have to look at
    // it when they run.
    session::Session().Edition = 4;
    // In the table this item opens a window through the accounts' calls. Here it leads to a back
    // office page instead, which Effect() does not watch, so the result is "none" and the page's
    // address is checked on its own.
    EXPECT_EQ(Effect([&] { main_->Click("mniPayInPayOut"); }), "none");
    EXPECT_TRUE(web::CurrentPageURL().contains("StockPayinPayout.jsp"));
    EXPECT_EQ(Effect([&] { main_->Click("miContents"); }), "box:Refer the KVO User Manual");
    EXPECT_EQ(Effect([&] { main_->Click("mniRixSL"); }), "url:https://sec4.example.org");
    // The stored address ends in a slash, and the opened one has home.php after it without the
    // slash being doubled.
    EXPECT_EQ(Effect([&] { main_->Click("mniRixEx"); }), "url:https://rix4.example.org/home.php");
}

TEST_F(CommandsTest, ToolButtonsFollowTheirGuards) {
    struct Button {
        int position;
        const char* shown;   // with the Trading menu visible
        const char* hidden;  // with it hidden
    };
    // A row whose two columns differ is a button that obeys the Trading menu's visibility; equal
    // columns mean it ignores the menu, or does nothing either way, as 2 and 24 do. Buttons 7 and
    // 9 can both report frmEQOrderEntry, and the list can run twice, because Effect() puts the
    // reported windows away.
    const std::vector<Button> buttons = {
        {1, "window:frmMwNavigatiion", "window:frmMwNavigatiion"},
        {2, "none", "none"},
        {3, "books:ShowLocalOrderBook", "none"},
        {5, "proc:mdlMainGenericCode.fnmniEQTradeBook", "none"},
        {7, "window:frmEQOrderEntry", "none"},
        {9, "window:frmEQOrderEntry", "none"},
        {11, "window:frmFNOTradePosition", "window:frmFNOTradePosition"},
        {13, "window:frmEqOrderPosition", "window:frmEqOrderPosition"},
        {15, "window:frmPriceGraph", "none"},  // built: only restored
        {17, "window:frmGraph", "none"},
        {19, "window:frmAlerts", "window:frmAlerts"},
        {21, "window:frmEntrySet", "none"},
        {23, "books:ShowUnfilteredSpreadOrderBook", "none"},
        {24, "none", "none"},
    };
    for (const bool tradingShown : {true, false}) {
        main_->Menu("mnuTrading")->menuAction()->setVisible(tradingShown);
        for (const Button& b : buttons) {
            SCOPED_TRACE(b.position);
            EXPECT_EQ(
                Effect([&] { mdlMainGenericCode::fnMenuTBButtonClick(b.position); }).toStdString(),
                tradingShown ? b.shown : b.hidden);
        }
    }
    // The loop ended with the Trading menu hidden, and it still is. In that state button 23 has
    // just given "none"; in edition 3 it opens the quick watch, so there it does not follow the
    // menu.
    session::Session().Edition = 3;
    EXPECT_EQ(Effect([&] { mdlMainGenericCode::fnMenuTBButtonClick(23); }).toStdString(),
              "window:frmQuickWatch");
    // A click on the bar goes through the same dispatcher.
    main_->Menu("mnuTrading")->menuAction()->setVisible(true);
    EXPECT_EQ(Effect([&] { main_->findChild<QAction*>("MenuTB_3")->trigger(); }),
              "books:ShowLocalOrderBook");
}

// A column item of the watch pop-up reaches the focused watch with its own index: that item,
// and no other, is ticked; with no watch open nothing is.
TEST_F(CommandsTest, ArrayItemsPassTheirIndex) {
    QAction* item = main_->ArrayItem("zzz", 17);
    // Item 16 is the neighbour of 17, so an index that arrived one too low would tick it and fail
    // the last check.
    QAction* other = main_->ArrayItem("zzz", 16);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(other, nullptr);
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    {
        // The watch lives only to the end of this block; the trigger before it is the case with no
        // watch open.
        const OpenWatch watch;
        ASSERT_NE(watch.window, nullptr);
        item->trigger();
        EXPECT_TRUE(item->isChecked());
        EXPECT_FALSE(other->isChecked());
    }
}

}  // namespace
