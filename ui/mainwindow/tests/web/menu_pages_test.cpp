#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <map>
#include <string_view>
#include <vector>

#include "core/forms/FormRegistry.h"
#include "core/forms/WindowCalls.h"
#include "core/refdata/MasterData.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "pelk/platform/registry.h"
#include "shell/modules/InstrumentCalls.h"
#include "shell/modules/WebCalls.h"
#include "testsupport/QtTestEnvironment.h"
#include "web/BackOffice.h"
#include "web/ChildWindows.h"
#include "web/MenuPages.h"
#include "web/SymbolBrowsers.h"
#include "web/frmInvestorBrowser.h"
#include "widgets/BrowserView.h"
#include "workspace/WorkSpaceWindows.h"

namespace {

using mainwindow_testing::MainWindowTest;
namespace Procedures = mdlMainGenericCode::Procedures;

struct PageCase {
    const char* command;
    const char* caption;
    const char* label;  // null: no log line
    const char* path;   // {S} {U} {T} {P} {O} {R}: the encoded session values
};

// Every back-office page, as the server expects its address.
const PageCase kPages[] = {
    {"fnmniAccStmt", "Account Statement", "Account Stmt: ",
     "//switchMod.do?prefix=/Supervisor&page=/MFAccountStatement.jsp?defaultFlag=Y&"
     "KvoInvrequest=YES&sessioncontext={S}&onbehalfid={U}&sendersubid={U}&participantid={P}&"
     "action=newact&createsession=YES"},
    {"fnmniCashAlerts", "Cash Alerts", "Cash Alerts:  ",
     "/switchMod.do?prefix=/Supervisor&page=/cashalerts.jsp?Kvorequest=YES&sessioncontext={S}&"
     "sendersubid={U}&onbehalfid={U}&kvoofficeid={O}"},
    {"fnmniCreditTrack", "Credit Tracking", "Credit Tracking:  ",
     "/Supervisor/investortracking.do?Kvorequest=YES&sessioncontext={S}&sendersubid={U}&"
     "onbehalfid={U}&kvoofficeid={O}"},
    {"fnmniDeliveryAlerts", "Delivery Alerts", "Delv Alert:  ",
     "/switchMod.do?prefix=/Supervisor&page=/deliveryalerts.jsp?Kvorequest=YES&sessioncontext={S}"
     "&sendersubid={U}&onbehalfid={U}&kvoofficeid={O}"},
    {"fnmniDP", "DP Transfer", "DP Transfer:  ",
     "/BORDPTransfer.jsp?Kvorequest=YES&sessioncontext={S}&sendersubid={U}&onbehalfid={U}&"
     "kvoofficeid={O}&createsession=YES"},
    {"fnmniGroup", "Stock Grouping", "Stock Grouping.  ", "/RedirectServlet?type=stockgroup"},
    {"fnmniHoldingBook", "Mutual Funds", "MF HOLDINGBOOK   ",
     "/mfholding.do?submit=new&amp;instrno=&amp;queryType=H&exchange=RTA&KvoInvrequest=YES&"
     "sessioncontext={S}&onbehalfid={U}&sendersubid={U}&participantid={P}"},
    {"fnmniIndMargin", "Indicative Margin", nullptr, "/IndicativeMargin.html"},
    {"fnmniInvestorSearch", "Investor Search", "Investor Search.  ",
     "/switchMod.do?prefix=/Supervisor&page=/searchuser.jsp?KvoInvrequest=YES&kvoofficeid={R}&"
     "sessioncontext={S}&sendersubid={U}&onbehalfid={U}&dest=strUserCode&form=LogindetailsForm&"
     "name=&participantid={P}"},
    {"fnmniIPOOrdBook", "IPO Order Book", "IPO ORDER BOOK   ",
     "/ipoorderbook.do?KvoInvrequest=YES&sessioncontext={S}&sendersubid={T}&onbehalfid={T}&"
     "createsession=YES"},
    {"fnmniIPOWatch", "IPO View", "IPO View   ",
     "/iposummary.do?KvoInvrequest=YES&sessioncontext={S}&sendersubid={U}&onbehalfid={U}&"
     "createsession=YES"},
    {"fnmniMFInvOrderEntry", "Mutual Funds", "MF Transact  ",
     "//mfpurchase.jsp?KvoInvrequest=YES&sessioncontext={S}&onbehalfid={U}&sendersubid={U}&"
     "participantid={P}&action=newact&createsession=YES"},
    {"fnmniInvDeaTrack", "Investor Assigned to  Dealer Tracking",
     "Investor Assigned to Dealer Tracking:  ",
     "/switchMod.do?prefix=/Supervisor&page=/invregtrack.jsp?Kvorequest=YES&sessioncontext={S}&"
     "sendersubid={U}&onbehalfid={U}&kvoofficeid={O}"},
    {"fnmniMarginAlerts", "MTM Alerts", "MTM Alerts:  ",
     "/switchMod.do?prefix=/Supervisor&page=/marginalerts.jsp?Kvorequest=YES&sessioncontext={S}&"
     "sendersubid={U}&onbehalfid={U}&kvoofficeid={O}"},
    {"fnmniReports", "Reports", "Reports:  ",
     "//switchMod.do?prefix=/Supervisor&page=/../reports/KvoReportList.jsp?defaultFlag=Y&"
     "KvoInvrequest=YES&participantId={P}&dealerId={T}&sessioncontext={S}&officeid={O}"},
    {"fnmniStockPayinPayOut", "Stock PayInPayOut", "Stock PayInPayOut:  ",
     "//switchMod.do?prefix=/Supervisor&page=/../reports/StockPayinPayout.jsp?defaultFlag=Y&"
     "KvoInvrequest=YES&participantid={P}&sessioncontext={S}&sendersubid={U}&onbehalfid={U}&"
     "dealerId={T}"},
    {"fnmniNAV", "NAV Watch", "MF View  ",
     "/MFPerfAnalysis.do?mffundname1=ALL&mffundname2=ALL&schemecategory1=ALL&schemecategory2=ALL&"
     "subschemecategory1=ALL&subschemecategory2=ALL&type=combodts&flag=reports&action=newact&"
     "strTheme=black&AMCOfflineFlagFromPage=N&navcalculation=BYVALUE&KvoInvrequest=YES&"
     "sessioncontext={S}&onbehalfid={U}&sendersubid={U}&participantid={P}&action=newact&"
     "createsession=YES"},
    {"fnmniReturn", "Return Analysis", "Return Analysis:  ",
     "//switchMod.do?prefix=/Supervisor&page=/returnanalysistotal.jsp?defaultFlag=Y&"
     "KvoInvrequest=YES&sessioncontext={S}&onbehalfid={U}&sendersubid={U}&participantid={P}&"
     "action=newact&createsession=YES&fromClient={U}"},
    {"fnmniSysBook", "Mutual Funds", "MF Systematic ORDERBOOK   ",
     "/mfsystematic.do?actionType=view&KvoInvrequest=YES&sessioncontext={S}&onbehalfid={U}&"
     "sendersubid={U}&participantid={P}"},
    {"fnmniTaxStatement", "Tax Statement", "Tax statement:  ",
     "//switchMod.do?prefix=/Supervisor&page=/taxcalculationreport.jsp?defaultFlag=Y&"
     "KvoInvrequest=YES&sessioncontext={S}&onbehalfid={U}&sendersubid={U}&participantid={P}&"
     "action=newact&createsession=YES&fromClient={U}"},
    {"fnmniTransTracker", "Transaction Tracker", "Transaction Tracker.  ",
     "/ProfitNLoss.jsp?KvoInvrequest=YES&sessioncontext= {S}&sendersubid={U}&onbehalfid={U}&"
     "participantid={P}"},
};

bool IsWindowOrPage(const QString& command) {
    return QStringList{"fnmniHoldingBook", "fnmniSysBook", "fnmniIPOOrdBook", "fnmniIPOWatch",
                       "fnmniNAV"}
        .contains(command);
}

// A market watch with its price grid: one current row.
struct QuoteGridStandIn {
    int rows = 1;
    QMap<QString, QString> fields;
};

class frmMWStandIn : public forms::VbForm, public forms::InstrumentRows {
    Q_OBJECT
public:
    frmMWStandIn() : VbForm(QStringLiteral("frmMW")) {
        setMdiChild(true);
        setCaption(QStringLiteral("Market Watch"));
    }
    int32_t InstrumentRowCount() const override { return grid->rows; }
    QString SelectedField(const QString& field) const override { return grid->fields.value(field); }
    QuoteGridStandIn rows;
    QuoteGridStandIn* grid = &rows;
};

// The instrument window: its symbol box, board label and Refresh.
class frmSecurityInfoStandIn : public forms::VbForm, public forms::Refreshable {
    Q_OBJECT
public:
    frmSecurityInfoStandIn() : VbForm(QStringLiteral("frmSecurityInfo")) {
        setMdiChild(true);
        symbol = new QLineEdit(this);
        symbol->setObjectName(QStringLiteral("edtSymbol"));
        board = new QLabel(this);
        board->setObjectName(QStringLiteral("lbltxtBoard"));
    }
    void Refresh() override { refreshed << symbol->text() + "|" + board->text(); }
    QLineEdit* symbol;
    QLabel* board;
    QString exchange;  // the market the fill chose
    QStringList refreshed;
};
[[maybe_unused]] const bool kSecurityInfo = uitest::AfterInstall(
    [] { forms::FormRegistry::Register<frmSecurityInfoStandIn>("frmSecurityInfo"); });
// The instruments' fill of the statistics window, done on the stand-in.
struct StatisticsFill final : modules::NotLoaded<modules::InstrumentCalls> {
    forms::FormBase* InstrumentStatistics() override {
        return &modules::LoadedWindow<frmSecurityInfoStandIn>();
    }
    void FillInstrumentStatistics(const QString& exchange, const QString& symbolText,
                                  const QString& board) override {
        auto& info = forms::FormRegistry::Get<frmSecurityInfoStandIn>();
        info.exchange = exchange;
        if (!symbolText.isNull()) {
            info.symbol->setText(symbolText);
        }
        info.board->setText(board);
        info.Refresh();
    }
};

class MenuPagesTest : public MainWindowTest {
protected:
    void SetUp() override {
        platform::SetRegistryFileOverride(dir_.filePath("registry.reg").toStdString());
        for (const auto& [name, value] :
             std::map<const char*, const char*>{{"WebSiteNSE", "https://www.nseindia.com"},
                                                {"WebSiteBSE", "https://www.bseindia.com/"},
                                                {"WebSiteMCXSX", "https://mcxsx.example.org"}}) {
            platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", name,
                                        value);
        }
        MainWindowTest::SetUp();
        widgets::BrowserView::SetNavigateHook([this](const QString& url) { navigated_ << url; });
        refdata::Master().OfficeIdCopy.clear();
    }
    void TearDown() override {
        widgets::BrowserView::SetNavigateHook({});
        MainWindowTest::TearDown();
        platform::SetRegistryFileOverride({});
    }
    // The program's own lines, without the browser view's.
    QStringList TakeOwnLog() {
        QStringList own;
        for (const QString& line : TakeLog()) {
            if (!line.startsWith("BrowserView")) {
                own << line;
            }
        }
        return own;
    }
    void Run(const char* command) {
        // No menu item names the stock pay-in/pay-out page: a workspace's saved page opens it.
        if (std::string_view(command) == "fnmniStockPayinPayOut") {
            modules::Web().OpenSavedPage(modules::SavedPage::StockPayInPayOut);
            return;
        }
        Procedures::Call(QStringLiteral("mdlMainGenericCode.") + QLatin1String(command));
    }
    frmMWStandIn& ActiveWatch() {
        auto& watch = forms::FormRegistry::Get<frmMWStandIn>();
        watch.Show();
        main_->mdiArea()->setActiveSubWindow(watch.subWindow());
        return watch;
    }
    QStringList navigated_;
    QTemporaryDir dir_;
};

TEST_F(MenuPagesTest, EveryPageForInvestorAndDealerWithPaddedAndBlankValues) {
    struct Session {
        QString context, userId, office, logonOffice;
        bool investor;
        QString s, u, t, o, r;
    } sessions[] = {
        {"CTX+1/=&2", " DEALER01 ", "OFF1", "LOG 1", true, "CTX%2B1%2F%3D%262", "%20DEALER01%20",
         "DEALER01", "OFF1", "LOG%201"},
        {"CTX+1/=&2", " DEALER01 ", " ", "", false, "CTX%2B1%2F%3D%262", "%20DEALER01%20",
         "DEALER01", "%20", ""},
        {"", "", " ", "", true, "", "", "", "%20", ""},
    };
    for (const Session& s : sessions) {
        store_.context = s.context;
        store_.userId = s.userId;
        settings_.officeId = s.office;
        refdata::Master().OfficeIdCopy = s.logonOffice;
        session::Session().InvestorLogin = s.investor;
        for (const PageCase& page : kPages) {
            if (!s.investor && IsWindowOrPage(page.command)) {
                continue;
            }
            SCOPED_TRACE(std::string(page.command) + (s.investor ? " investor" : " dealer"));
            QString expected = QStringLiteral("https://bo.example.org:8443") + page.path;
            expected.replace("{S}", s.s)
                .replace("{U}", s.u)
                .replace("{T}", s.t)
                .replace("{P}", "PELKBRK01")
                .replace("{O}", s.o)
                .replace("{R}", s.r);
            navigated_.clear();
            TakeLog();
            Run(page.command);
            ASSERT_EQ(navigated_, QStringList{expected});
            EXPECT_EQ(web::CurrentPageURL(), expected);
            EXPECT_EQ(forms::FormRegistry::Get<frmInvestorBrowser>().Caption(), page.caption);
            const QStringList log = TakeOwnLog();
            if (page.label == nullptr) {
                EXPECT_TRUE(log.isEmpty());
            } else {
                EXPECT_EQ(log, QStringList{web::LoggedAddress(page.label, expected)});
            }
            for (const QString& line : log) {
                if (!s.s.isEmpty()) {
                    EXPECT_FALSE(line.contains(s.s)) << line.toStdString();
                }
            }
        }
    }
    // One shared browser window across all of them.
    int browsers = 0;
    for (forms::FormBase* form : forms::FormRegistry::LoadedForms()) {
        browsers += form->name() == "frmInvestorBrowser";
    }
    EXPECT_EQ(browsers, 1);
}

// The pages are asked in the scheme the link's TLS switch names; without it, in https.
TEST_F(MenuPagesTest, TheWebServerIsReachedInTheSchemeOfTheTlsSwitch) {
    const auto base = [] { return web::WebBaseURL(); };
    EXPECT_TRUE(base().startsWith("https://")) << base().toStdString();
    for (const auto& [flag, scheme] : std::vector<std::pair<const char*, const char*>>{
             {"N", "http://"}, {"Y", "https://"}, {"y", "https://"}, {"", "http://"}}) {
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LinkCore",
                                    "SSLEnableFlag", flag);
        EXPECT_TRUE(base().startsWith(QLatin1String(scheme)))
            << flag << " " << base().toStdString();
        EXPECT_EQ(mdlMainGenericCode::GetWebBaseURL(), base());
    }
}

TEST_F(MenuPagesTest, TheMenuItemsReachTheCommands) {
    session::Session().InvestorLogin = true;
    for (const char* item : {"mniCashAlerts", "mniTransTracker", "mniAccStmt", "mniNAV"}) {
        navigated_.clear();
        main_->Click(item);
        EXPECT_EQ(navigated_.size(), 1) << item;
    }
}

TEST_F(MenuPagesTest, InvestorSearchStartsAFreshBrowserAndBackOfficeNeedsItsSite) {
    Run("fnmniCashAlerts");
    auto* first = &forms::FormRegistry::Get<frmInvestorBrowser>();
    first->setCaption("changed");
    Run("fnmniGroup");
    EXPECT_EQ(&forms::FormRegistry::Get<frmInvestorBrowser>(), first);
    Run("fnmniInvestorSearch");
    EXPECT_EQ(forms::FormRegistry::Get<frmInvestorBrowser>().Caption(), "Investor Search");

    navigated_.clear();
    TakeLog();
    Run("fnmniBackOffice");
    EXPECT_TRUE(navigated_.isEmpty());
    const QStringList log = TakeOwnLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith("WARN")) << log[0].toStdString();
}

TEST_F(MenuPagesTest, ADealerGetsTheProgramsOwnWindows) {
    const QString before = web::CurrentPageURL();
    // The fund books and the IPO windows are built: their commands show them.
    for (const auto& [command, form] :
         {std::pair{"fnmniHoldingBook", "frmMFHoldingBook"},
          std::pair{"fnmniSysBook", "frmMFSysOrderBook"}, std::pair{"fnmniIPOWatch", "frmIPOView"},
          std::pair{"fnmniIPOOrdBook", "frmIPOOrderBook"}}) {
        navigated_.clear();
        Run(command);
        EXPECT_TRUE(navigated_.isEmpty()) << command;
        const forms::FormBase* w = forms::FormRegistry::FindByName(QLatin1String(form));
        ASSERT_NE(w, nullptr) << command;
        EXPECT_TRUE(w->Visible()) << command;
    }
    // The IPO order book opens on its client box.
    const forms::FormBase* book =
        forms::FormRegistry::FindByName(QStringLiteral("frmIPOOrderBook"));
    ASSERT_NE(book, nullptr);
    ASSERT_NE(book->widget()->focusWidget(), nullptr);
    EXPECT_EQ(book->widget()->focusWidget()->objectName(), "edtClientId");
    EXPECT_EQ(web::CurrentPageURL(), before);
    // The NAV watch is built: a dealer gets the window.
    navigated_.clear();
    Run("fnmniNAV");
    EXPECT_TRUE(navigated_.isEmpty());
    const forms::FormBase* view = forms::FormRegistry::FindByName(QStringLiteral("frmMFView"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Visible());
    EXPECT_EQ(view->Caption(), "NAV Watch");
}

TEST_F(MenuPagesTest, MarketMovementSendsTheRowEncoded) {
    auto& watch = ActiveWatch();
    watch.grid->fields = {{"Symbol", "M&&M"}, {"Exchange", "NSE"}};
    TakeLog();
    main_->Click("mniMarketMovement");
    const QString expected =
        "https://bo.example.org:8443/marketPriceMovement.do?KvoInvrequest=YES&symbol=M%26M&"
        "exchange=NSE&showQuote=YES&sessioncontext=CTX%2B1%2F%3D%262&participantid=PELKBRK01&"
        "sendersubid=%20DEALER01%20&onbehalfid=%20DEALER01%20";
    EXPECT_EQ(navigated_, QStringList{expected});
    EXPECT_EQ(forms::FormRegistry::Get<frmInvestorBrowser>().Caption(), "Market Movement");
    EXPECT_TRUE(TakeLog().contains(web::LoggedAddress("MKT Movement   ", expected)));

    navigated_.clear();
    watch.grid->rows = 0;
    ActiveWatch();

    main_->Click("mniMarketMovement");
    EXPECT_TRUE(navigated_.isEmpty());
    ASSERT_FALSE(prompt_.messageTexts().isEmpty());
    EXPECT_EQ(prompt_.messageTexts().back(), "No valid Records to show Market Movement");
}

TEST_F(MenuPagesTest, ExchangePagesOfTheFocusedRow) {
    struct Case {
        const char* command;
        const char* exchange;
        const char* caption;
        const char* address;  // empty: a blank window
    } cases[] = {
        {"fnmniAbout", "NSE", "Market Tracker",
         "https://www.nseindia.com/companytracker/cmtracker.jsp?symbol=M%26M"},
        {"fnmniAbout", "BSE", "Market Tracker",
         "https://www.bseindia.com/bseplus/StockReach/AdvanceStockReach.aspx?scripcode=500520"},
        {"fnmniAbout", "nse", "Market Tracker",
         "https://www.bseindia.com/bseplus/StockReach/AdvanceStockReach.aspx?scripcode=500520"},
        {"fnmniFXTracker", "NSE", "FX Tracker",
         "https://www.nseindia.com/marketinfo/fxTracker/fxTracker.jsp"},
        {"fnmniFXTracker", "BSE", "FX Tracker",
         "https://mcxsx.example.org/SitePages/mkt_data.aspx"},
        {"fnmniHistoricalChart", "NSE", "Historical Chart",
         "https://www.nseindia.com/ChartApp/install/charts/mainpageall1.jsp?CDSymbol=M%26M&"
         "Segment=CM&PeriodType=1"},
        {"fnmniHistoricalChart", "BSE", "Historical Chart", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.exchange);
        auto& watch = ActiveWatch();
        watch.grid->fields = {
            {"Symbol", "M&M"}, {"Exchange", c.exchange}, {"Unique Symbol", "500520"}};
        navigated_.clear();
        TakeLog();
        Run(c.command);
        EXPECT_EQ(navigated_.join(" ").toStdString(), std::string(c.address));
        EXPECT_EQ(forms::FormRegistry::ActiveForm()->Caption(), c.caption);
        const QStringList log = TakeOwnLog();
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log[0].endsWith(QStringLiteral("  ") + c.address)) << log[0].toStdString();
    }
    EXPECT_TRUE(forms::FormRegistry::Get<frmHistoricalBrowser>().container()->isMaximized());

    // Not on a watch: nothing; an empty watch: the message.
    auto& watch = ActiveWatch();
    watch.grid->rows = 0;

    navigated_.clear();
    Run("fnmniAbout");
    EXPECT_TRUE(navigated_.isEmpty());
    EXPECT_EQ(prompt_.messageTexts().back(), "Records not found");
}

// A workspace saves a page under the caption its window shows; that caption brings the same
// page back.
TEST_F(MenuPagesTest, EverySavedPageComesBackByTheCaptionItIsSavedUnder) {
    using modules::SavedPage;
    session::Session().InvestorLogin = true;
    for (const SavedPage page :
         {SavedPage::MarketMovement, SavedPage::StockPayInPayOut, SavedPage::Reports,
          SavedPage::AccountStatement, SavedPage::MarketTracker, SavedPage::CashAlerts,
          SavedPage::InvestorSearch, SavedPage::StockGrouping, SavedPage::IndicativeMargin,
          SavedPage::TransactionTracker, SavedPage::DeliveryAlerts, SavedPage::MtmAlerts,
          SavedPage::CreditTracking, SavedPage::InvestorDealerTracking}) {
        SCOPED_TRACE(static_cast<int>(page));
        // The market pages read the focused watch's row.
        ActiveWatch().grid->fields = {
            {"Symbol", "M&M"}, {"Exchange", "NSE"}, {"Unique Symbol", "500520"}};
        navigated_.clear();
        modules::Web().OpenSavedPage(page);
        ASSERT_EQ(navigated_.size(), 1);
        const forms::FormBase* shown = forms::FormRegistry::ActiveForm();
        ASSERT_NE(shown, nullptr);
        struct Recorder final : modules::NotLoaded<modules::WebCalls> {
            void OpenSavedPage(SavedPage saved) override { opened.push_back(saved); }
            std::vector<SavedPage> opened;
        } recorder;
        const modules::ScopedAreaCalls<modules::WebCalls> installed(recorder);
        workspace::LoadBrowser(shown->Caption());
        EXPECT_EQ(recorder.opened, std::vector<SavedPage>{page}) << shown->Caption().toStdString();
    }
}

TEST_F(MenuPagesTest, InstrumentDetailsOfTheWatchRowByEdition) {
    StatisticsFill fill;
    const modules::ScopedAreaCalls<modules::InstrumentCalls> filled(fill);
    auto& watch = ActiveWatch();
    watch.grid->fields = {
        {"Symbol", "M&&M"}, {"ScripGroup", "A"}, {"Board", "N"}, {"Exchange", "BSE "}};
    const struct {
        int edition;
        const char* symbol;  // what the box shows after the command
    } cases[] = {{3, "M&M"}, {4, "M&M (A)"}, {1, "typed"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edition);
        session::Session().Edition = c.edition;
        auto& info = forms::FormRegistry::Get<frmSecurityInfoStandIn>();
        info.symbol->setText("typed");
        info.refreshed.clear();
        main_->mdiArea()->setActiveSubWindow(watch.subWindow());
        Run("fnmniInstru");
        EXPECT_TRUE(info.Visible());
        EXPECT_EQ(info.symbol->text(), c.symbol);
        EXPECT_EQ(info.exchange, "BSE") << "the row's market";
        EXPECT_EQ(info.refreshed.size(), 1);
    }
    // An empty watch opens nothing and says so by edition.
    watch.grid->rows = 0;
    forms::FormRegistry::Get<frmSecurityInfoStandIn>().unloadForm();
    for (const int edition : {4, 2}) {
        session::Session().Edition = edition;
        main_->mdiArea()->setActiveSubWindow(watch.subWindow());
        Run("fnmniInstru");
        EXPECT_EQ(prompt_.messageTexts().last(),
                  edition == 4 ? "No valid Records to show Instrument Details"
                               : "No valid Records to show Instrument Statistics");
    }
    EXPECT_FALSE(forms::FormRegistry::Exists<frmSecurityInfoStandIn>() &&
                 forms::FormRegistry::Get<frmSecurityInfoStandIn>().Visible());
    // A saved workspace's instrument: the symbol with a single "&", the board, Refresh.
    mdlMainGenericCode::LoadInstmntStat("B&&B", "T");
    auto& info = forms::FormRegistry::Get<frmSecurityInfoStandIn>();
    EXPECT_EQ(info.refreshed, QStringList{"B&B|T"});
    EXPECT_EQ(info.exchange, QString()) << "the window keeps its market";
}

}  // namespace

#include "menu_pages_test.moc"
