// The menu's back-office pages and the instrument pages of the focused market watch. Every
// address is built by PageAddress: the fixed pieces as the server expects them, each session or
// grid value percent-encoded.

#include "web/MenuPages.h"
#include "shell/modules/IpoCalls.h"
#include "shell/modules/WindowFacts.h"

#include <QMetaObject>

#include <functional>
#include <map>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LateBinding.h"
#include "core/forms/WindowCalls.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MasterData.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "shell/modules/FundCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/SessionStore.h"
#include "web/BackOffice.h"
#include "web/SymbolBrowsers.h"
#include "web/frmInvestorBrowser.h"

namespace web {
namespace {

namespace M = mdlMainGenericCode;

QString S() {
    return Store().SessionContext();
}
QString U() {
    return Store().UniqueUserId();
}
QString P() {
    return session::Session().Logon.ParticipantId;
}
QString O() {
    return refdata::Settings().OfficeID();
}
QString R() {
    return refdata::Master().OfficeIdCopy;
}
PageAddress Base() {
    return PageAddress(WebBaseURL());
}

// A supervisor's page: the session, the user as sender and on whose behalf, the office.
PageAddress OfficePage(QStringView head) {
    PageAddress page = Base();
    page.text(head)
        .value(S())
        .key(u"sendersubid", U())
        .key(u"onbehalfid", U())
        .key(u"kvoofficeid", O());
    return page;
}

// An investor's page: the session, the user on whose behalf and as sender, the participant.
PageAddress InvestorPage(QStringView head) {
    PageAddress page = Base();
    page.text(head)
        .value(S())
        .key(u"onbehalfid", U())
        .key(u"sendersubid", U())
        .key(u"participantid", P());
    return page;
}

// The IPO pages: the session and the user as sender and on whose behalf, in a new session.
QString IpoPage(QStringView head, const QString& user) {
    return Base()
        .text(head)
        .value(S())
        .key(u"sendersubid", user)
        .key(u"onbehalfid", user)
        .text(u"&createsession=YES")
        .str();
}

// A page command of a menu item, "fn" + item.
QString Command(const char* item) {
    return modules::MenuItemCommand(QLatin1String(item));
}

constexpr QStringView kNewAction = u"&action=newact&createsession=YES";

struct Page {
    const char* caption;
    const char* label;
    std::function<QString()> address;
};

const std::map<QString, Page>& Pages() {
    static const std::map<QString, Page> pages = {
        {Command(menus::mniAccStmt),
         {"Account Statement", "Account Stmt: ",
          [] {
              return InvestorPage(
                         u"//switchMod.do?prefix=/Supervisor&page=/MFAccountStatement.jsp?"
                         u"defaultFlag=Y&KvoInvrequest=YES&sessioncontext=")
                  .text(kNewAction)
                  .str();
          }}},
        {Command(menus::mniBackOffice),
         {"Back Office", "Back Office:  ", [] { return M::SiteAddress("BackOfficeHome"); }}},
        {Command(menus::mniCashAlerts),
         {"Cash Alerts", "Cash Alerts:  ",
          [] {
              return OfficePage(
                         u"/switchMod.do?prefix=/Supervisor&page=/cashalerts.jsp?Kvorequest=YES&"
                         u"sessioncontext=")
                  .str();
          }}},
        {Command(menus::mniCreditTrack),
         {"Credit Tracking", "Credit Tracking:  ",
          [] {
              return OfficePage(u"/Supervisor/investortracking.do?Kvorequest=YES&sessioncontext=")
                  .str();
          }}},
        {Command(menus::mniDeliveryAlerts),
         {"Delivery Alerts", "Delv Alert:  ",
          [] {
              return OfficePage(
                         u"/switchMod.do?prefix=/Supervisor&page=/deliveryalerts.jsp?"
                         u"Kvorequest=YES&sessioncontext=")
                  .str();
          }}},
        {Command(menus::mniDP),
         {"DP Transfer", "DP Transfer:  ",
          [] {
              return OfficePage(u"/BORDPTransfer.jsp?Kvorequest=YES&sessioncontext=")
                  .text(u"&createsession=YES")
                  .str();
          }}},
        {Command(menus::mniGroup),
         {"Stock Grouping", "Stock Grouping.  ",
          [] { return Base().text(u"/RedirectServlet?type=stockgroup").str(); }}},
        {Command(menus::mniHoldingBook),
         {"Mutual Funds", "MF HOLDINGBOOK   ",
          [] {
              return InvestorPage(
                         u"/mfholding.do?submit=new&amp;instrno=&amp;queryType=H&exchange=RTA&"
                         u"KvoInvrequest=YES&sessioncontext=")
                  .str();
          }}},
        {Command(menus::mniIndMargin),
         {"Indicative Margin", nullptr,
          [] { return Base().text(u"/IndicativeMargin.html").str(); }}},
        {Command(menus::mniInvestorSearch),
         {"Investor Search", "Investor Search.  ",
          [] {
              return Base()
                  .text(
                      u"/switchMod.do?prefix=/Supervisor&page=/searchuser.jsp?"
                      u"KvoInvrequest=YES&kvoofficeid=")
                  .value(R())
                  .key(u"sessioncontext", S())
                  .key(u"sendersubid", U())
                  .key(u"onbehalfid", U())
                  .text(u"&dest=strUserCode&form=LogindetailsForm&name=")
                  .key(u"participantid", P())
                  .str();
          }}},
        {Command(menus::mniIPOOrdBook),
         {"IPO Order Book", "IPO ORDER BOOK   ",
          [] {
              return IpoPage(u"/ipoorderbook.do?KvoInvrequest=YES&sessioncontext=", U().trimmed());
          }}},
        {Command(menus::mniIPOWatch),
         {"IPO View", "IPO View   ",
          [] { return IpoPage(u"/iposummary.do?KvoInvrequest=YES&sessioncontext=", U()); }}},
        {Command(menus::mniMFInvOrderEntry),
         {"Mutual Funds", "MF Transact  ",
          [] {
              return InvestorPage(u"//mfpurchase.jsp?KvoInvrequest=YES&sessioncontext=")
                  .text(kNewAction)
                  .str();
          }}},
        {Command(menus::mniInvDeaTrack),
         {"Investor Assigned to  Dealer Tracking", "Investor Assigned to Dealer Tracking:  ",
          [] {
              return OfficePage(
                         u"/switchMod.do?prefix=/Supervisor&page=/invregtrack.jsp?"
                         u"Kvorequest=YES&sessioncontext=")
                  .str();
          }}},
        {Command(menus::mniMarginAlerts),
         {"MTM Alerts", "MTM Alerts:  ",
          [] {
              return OfficePage(
                         u"/switchMod.do?prefix=/Supervisor&page=/marginalerts.jsp?"
                         u"Kvorequest=YES&sessioncontext=")
                  .str();
          }}},
        {Command(menus::mniReports),
         {"Reports", "Reports:  ",
          [] {
              return Base()
                  .text(
                      u"//switchMod.do?prefix=/Supervisor&page=/../reports/KvoReportList.jsp?"
                      u"defaultFlag=Y&KvoInvrequest=YES&participantId=")
                  .value(P())
                  .key(u"dealerId", U().trimmed())
                  .key(u"sessioncontext", S())
                  .key(u"officeid", O())
                  .str();
          }}},
        {Command(menus::mniNAV),
         {"NAV Watch", "MF View  ",
          [] {
              return InvestorPage(
                         u"/MFPerfAnalysis.do?mffundname1=ALL&mffundname2=ALL&"
                         u"schemecategory1=ALL&schemecategory2=ALL&subschemecategory1=ALL&"
                         u"subschemecategory2=ALL&type=combodts&flag=reports&action=newact&"
                         u"strTheme=black&AMCOfflineFlagFromPage=N&navcalculation=BYVALUE&"
                         u"KvoInvrequest=YES&sessioncontext=")
                  .text(kNewAction)
                  .str();
          }}},
        {Command(menus::mniReturn),
         {"Return Analysis", "Return Analysis:  ",
          [] {
              return InvestorPage(
                         u"//switchMod.do?prefix=/Supervisor&page=/returnanalysistotal.jsp?"
                         u"defaultFlag=Y&KvoInvrequest=YES&sessioncontext=")
                  .text(kNewAction)
                  .key(u"fromClient", U())
                  .str();
          }}},
        {Command(menus::mniSysBook),
         {"Mutual Funds", "MF Systematic ORDERBOOK   ",
          [] {
              return InvestorPage(
                         u"/mfsystematic.do?actionType=view&KvoInvrequest=YES&sessioncontext=")
                  .str();
          }}},
        {Command(menus::mniTaxStatement),
         {"Tax Statement", "Tax statement:  ",
          [] {
              return InvestorPage(
                         u"//switchMod.do?prefix=/Supervisor&page=/taxcalculationreport.jsp?"
                         u"defaultFlag=Y&KvoInvrequest=YES&sessioncontext=")
                  .text(kNewAction)
                  .key(u"fromClient", U())
                  .str();
          }}},
        {Command(menus::mniTransTracker),
         {"Transaction Tracker", "Transaction Tracker.  ",
          [] {
              return Base()
                  .text(u"/ProfitNLoss.jsp?KvoInvrequest=YES&sessioncontext= ")
                  .value(S())
                  .key(u"sendersubid", U())
                  .key(u"onbehalfid", U())
                  .key(u"participantid", P())
                  .str();
          }}},
    };
    return pages;
}

void OpenMenuPage(const QString& command) {
    const Page& page = Pages().at(command);
    if (command == Command(menus::mniInvestorSearch) &&
        forms::FormRegistry::IsFormLoaded(QStringLiteral("frmInvestorBrowser"))) {
        forms::FormRegistry::Get<frmInvestorBrowser>().Form_KeyPress(27);
    }
    const QString address = page.address();
    if (address.isEmpty() && command == Command(menus::mniBackOffice)) {
        M::Log(QStringLiteral("WARN Back Office: no site address set (BackOfficeHome)"));
        return;
    }
    OpenPage(QString::fromLatin1(page.caption), address,
             page.label != nullptr ? QString::fromLatin1(page.label) : QString(),
             page.label != nullptr);
}

void DealerWindow(const QString& command) {
    if (command == Command(menus::mniHoldingBook)) {
        modules::Funds().ShowHoldingBook();
    } else if (command == Command(menus::mniSysBook)) {
        modules::Funds().ShowSystematicOrderBook();
    } else if (command == Command(menus::mniIPOOrdBook)) {
        modules::Ipo().ShowIpoOrderBook();
    } else if (command == Command(menus::mniIPOWatch)) {
        modules::Ipo().ShowIpoWatch();
    } else if (command == Command(menus::mniNAV)) {
        modules::Funds().ShowNavWatch();
    }
}

bool IsWindowOrPage(const QString& command) {
    return command == Command(menus::mniHoldingBook) || command == Command(menus::mniSysBook) ||
           command == Command(menus::mniIPOOrdBook) || command == Command(menus::mniIPOWatch) ||
           command == Command(menus::mniNAV);
}

// ---- The focused market watch ----

const forms::InstrumentRows* FocusedWatch() {
    forms::FormBase* watch = nullptr;
    const session::SessionValues& s = session::Session();
    const int slot = s.CurrentWatchSlot;
    if (slot >= s.MarketWatchHandles.LBound() && slot <= s.MarketWatchHandles.UBound()) {
        watch = forms::FormRegistry::FromWindowId(s.MarketWatchHandles(slot));
    }
    if (watch == nullptr && forms::FormRegistry::ActiveFormName() == QLatin1String("frmMW")) {
        watch = forms::FormRegistry::ActiveForm();
    }
    return watch != nullptr ? dynamic_cast<const forms::InstrumentRows*>(watch->widget()) : nullptr;
}

bool ActiveIsWatch() {
    return forms::FormRegistry::ActiveFormName() == QLatin1String("frmMW");
}

void Info(const char* text) {
    prompt::MsgBox(QString::fromLatin1(text), prompt::vbInformation, QStringLiteral("Pelk"));
}

QString ExchangePage(const char* site, const char* path, const QString& value = {}) {
    const QString address = M::SiteAddress(site, path);
    return address.isEmpty() ? address : address + EncodeValue(value);
}

void LogLine(const QString& label, const QString& address) {
    M::Log(LoggedAddress(label, address));
}

void SymbolPage(const QString& command) {
    if (!ActiveIsWatch()) {
        return;
    }
    if (FocusedWatchRowCount() < 1) {
        Info("Records not found");
        return;
    }
    // The row is read before the page's window takes the focus from the watch.
    const bool nse = FocusedWatchField(QStringLiteral("Exchange")) == QLatin1String("NSE");
    QString symbol = FocusedWatchField(QStringLiteral("Symbol"));
    symbol.replace(QStringLiteral("&&"), QStringLiteral("&"));
    const QString uniqueSymbol = FocusedWatchField(QStringLiteral("Unique Symbol"));
    SymbolBrowser* window = nullptr;
    QString address;
    QString label;
    if (command == Command(menus::mniAbout)) {
        window = &SymbolBrowser::Restart(SymbolBrowser::Kind::About);
        window->setCaption(QStringLiteral("Market Tracker"));
        address = nse ? ExchangePage("WebSiteNSE", "/companytracker/cmtracker.jsp?symbol=", symbol)
                      : ExchangePage(
                            "WebSiteBSE",
                            "/bseplus/StockReach/AdvanceStockReach.aspx?scripcode=", uniqueSymbol);
        label = QStringLiteral("About - ");
    } else if (command == Command(menus::mniFXTracker)) {
        window = &SymbolBrowser::Restart(SymbolBrowser::Kind::FxTracker);
        window->setCaption(QStringLiteral("FX Tracker"));
        address = nse ? ExchangePage("WebSiteNSE", "/marketinfo/fxTracker/fxTracker.jsp")
                      : ExchangePage("WebSiteMCXSX", "/SitePages/mkt_data.aspx");
        label = QStringLiteral("Fx Tracket - ");
    } else {
        window = &SymbolBrowser::Historical();
        window->setCaption(QStringLiteral("Historical Chart"));
        if (nse) {
            address = ExchangePage("WebSiteNSE",
                                   "/ChartApp/install/charts/mainpageall1.jsp?CDSymbol=", symbol);
            if (!address.isEmpty()) {
                address += QStringLiteral("&Segment=CM&PeriodType=1");
            }
        }
        label = QStringLiteral("Historical Chart - ");
    }
    LogLine(label + QStringLiteral("  "), address);
    window->CallInvestorURL(address);
}

void MarketMovement() {
    const QString address = MarketMovementAddress(FocusedWatchField(QStringLiteral("Symbol")),
                                                  FocusedWatchField(QStringLiteral("Exchange")));
    OpenPage(QStringLiteral("Market Movement"), address, QStringLiteral("MKT Movement   "));
}

// A page command as its menu item runs it: a dealer gets the program's own window of the pages
// that have one.
void RunMenuPage(const QString& command) {
    if (IsWindowOrPage(command) && !session::Session().InvestorLogin) {
        DealerWindow(command);
    } else {
        OpenMenuPage(command);
    }
}

void Register(const QString& name, std::function<void()> command) {
    M::Procedures::Register(modules::MainProcedure(name), std::move(command));
}

}  // namespace

void OpenSavedPage(modules::SavedPage page) {
    using modules::SavedPage;
    const auto menuPage = [](const char* item) { RunMenuPage(Command(item)); };
    switch (page) {
        case SavedPage::MarketMovement:
            MarketMovement();
            return;
        case SavedPage::StockPayInPayOut:
            modules::MainWindow().fnStockPayInPayOutPage();
            return;
        case SavedPage::MarketTracker:
            SymbolPage(Command(menus::mniAbout));
            return;
        case SavedPage::Reports:
            return menuPage(menus::mniReports);
        case SavedPage::AccountStatement:
            return menuPage(menus::mniAccStmt);
        case SavedPage::CashAlerts:
            return menuPage(menus::mniCashAlerts);
        case SavedPage::InvestorSearch:
            return menuPage(menus::mniInvestorSearch);
        case SavedPage::StockGrouping:
            return menuPage(menus::mniGroup);
        case SavedPage::IndicativeMargin:
            return menuPage(menus::mniIndMargin);
        case SavedPage::TransactionTracker:
            return menuPage(menus::mniTransTracker);
        case SavedPage::DeliveryAlerts:
            return menuPage(menus::mniDeliveryAlerts);
        case SavedPage::MtmAlerts:
            return menuPage(menus::mniMarginAlerts);
        case SavedPage::CreditTracking:
            return menuPage(menus::mniCreditTrack);
        case SavedPage::InvestorDealerTracking:
            return menuPage(menus::mniInvDeaTrack);
    }
}

void RegisterMenuPages() {
    for (const auto& [name, page] : Pages()) {
        const QString command = name;
        Register(command, [command] { RunMenuPage(command); });
    }
    for (const char* item : {menus::mniAbout, menus::mniFXTracker, menus::mniHistoricalChart}) {
        const QString command = Command(item);
        Register(command, [command] { SymbolPage(command); });
    }
    Register(Command(menus::mniMktMovement), [] { MarketMovement(); });
    Register(Command(menus::mniMarketMovement), [] {
        err::Guard(modules::MenuItemProcedure(menus::mniMarketMovement), [] {
            if (!ActiveIsWatch() || FocusedWatchRowCount() < 1) {
                Info("No valid Records to show Market Movement");
                return;
            }
            MarketMovement();
        });
    });
    // The watch's own menu reaches the same commands.
    for (const char* item :
         {menus::mniAbout, menus::mniFXTracker, menus::mniHistoricalChart, menus::mniMktMovement}) {
        const QString command = modules::MenuItemProcedure(QLatin1String(item));
        M::Procedures::Register(modules::PopupItemProcedure(QLatin1String(item)),
                                [command] { M::Procedures::Call(command); });
    }
}

QString MenuPageAddress(const QString& command) {
    const auto it = Pages().find(command);
    return it != Pages().end() ? it->second.address() : QString();
}

int FocusedWatchRowCount() {
    const forms::InstrumentRows* watch = FocusedWatch();
    return watch != nullptr ? watch->InstrumentRowCount() : 0;
}

QString FocusedWatchField(const QString& column) {
    const forms::InstrumentRows* watch = FocusedWatch();
    return watch != nullptr ? watch->SelectedField(column).trimmed() : QString();
}

QString MarketMovementAddress(const QString& symbol, const QString& exchange) {
    QString held = symbol;
    held.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return Base()
        .text(u"/marketPriceMovement.do?KvoInvrequest=YES&symbol=")
        .value(held)
        .key(u"exchange", exchange)
        .text(u"&showQuote=YES&sessioncontext=")
        .value(S())
        .key(u"participantid", P())
        .key(u"sendersubid", U())
        .key(u"onbehalfid", U())
        .str();
}

}  // namespace web
