// The tables the windows' registrations fill, held against the lists they were written as
// before the windows declared them: the workspace files' save list, load and show commands and
// placements, the child-window commands, the menu commands and the items the segments' masters
// offer. The whole program is linked, so every window has registered.

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include <map>

#include "mainwindow/mdlMainGenericCode.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowFacts.h"
#include "watch/WatchKeys.h"
#include "workspace/WorkSpaceFiles.h"
#include "workspace/WorkSpaceWindows.h"

namespace {

using modules::ChildOpen;
using modules::Placement;

QSet<QString> SetOf(const QStringList& names) {
    return QSet<QString>(names.begin(), names.end());
}

const QStringList kSaveList = {"frmMW",
                               "frmStkQt",
                               "frmMWStkQt",
                               "frmMostActive",
                               "frmBoardStatistics",
                               "frmMktNews",
                               "frmPriceGraph",
                               "frmGraph",
                               "frmSecurityInfo",
                               "frmAlerts",
                               "frmCashStatement",
                               "frmStockStatement",
                               "frmMarginStatement",
                               "frmEQOrdBook",
                               "frmEQOrdBook_Split",
                               "frmInvestorOrdBook",
                               "frmInvestorOrdBook_Split",
                               "frmEQTradeBook",
                               "frmEQTradeBook_Split",
                               "frmInvestorTradeBook",
                               "frmInvestorTradeBook_Split",
                               "frmMessageWindow",
                               "frmQOrderEntry",
                               "frmEQTradePos",
                               "frmEqOrderPosition",
                               "FrmInvestorDetail",
                               "frmIndex",
                               "frmInvestorBrowser",
                               "frmConversionLookup",
                               "frmCircuitSym",
                               "frmStockTransfer",
                               "frmCashTransfer",
                               "frmInvestorNetworth",
                               "frmPayinPayout",
                               "frmEquityMargins",
                               "frmShowLog",
                               "frmShortCutHelp",
                               "frmQuickWatch",
                               "frmMwBoardTemplate",
                               "frmTraderLmit"};

TEST(WindowTables, TheWorkspaceSaveListIsTheFortyKindsItWas) {
    QStringList saved;
    for (const modules::WindowFacts& f : modules::AllWindowFacts()) {
        if (f.saved) {
            saved << f.form;
        }
    }
    // The file's lines follow the loaded windows, so only the membership counts.
    EXPECT_EQ(saved.size(), kSaveList.size());
    EXPECT_EQ(SetOf(saved), SetOf(kSaveList));
    EXPECT_TRUE(workspace::InSaveList(QStringLiteral("FRMEQORDBOOK_SPLIT")));
    EXPECT_FALSE(workspace::InSaveList(QStringLiteral("frmOptionCalc")));
    EXPECT_FALSE(workspace::InSaveList(QString()));
}

TEST(WindowTables, WorkspaceCommandsAndPlacesAreThoseItHad) {
    const std::map<QString, QString> load = {
        {"frmEQOrdBook", "mniOrderBook"},
        {"frmEQOrdBook_Split", "mniOrderBook"},
        {"frmInvestorOrdBook", "mniInvestorOrderBook"},
        {"frmInvestorOrdBook_Split", "mniInvestorOrderBook"},
        {"frmEQTradeBook", "mniEQTradeBook"},
        {"frmEQTradeBook_Split", "mniEQTradeBook"},
        {"frmInvestorTradeBook", "mniInvestorTradeBook"},
        {"frmInvestorTradeBook_Split", "mniInvestorTradeBook"},
        {"frmEQTradePos", "mniTradePos"},
        {"frmMarginStatement", "mniMarginStatement"},
        {"frmCashStatement", "mniCashStatement"},
        {"frmStockStatement", "mniStockStatement"},
        {"frmMostActive", "mniMarketStatistics"},
        {"frmMktNews", "mnuMarket"},
        {"frmPriceGraph", "mniPriceGraph"},
        {"frmGraph", "mniIndexGraph"},
        {"frmAlerts", "miAlertSetting"},
        {"frmIndex", "mniIndex"},
        {"frmShowLog", "miPelk"},
        {"frmEqOrderPosition", "mniEqPosition"},
        {"frmShortCutHelp", "mniShortcut"},
        {"frmConversionLookup", "mniCTOD"},
        {"frmCircuitSym", "mniCircuitFilter"},
        {"frmStockTransfer", "mniStockTransfer"},
        {"frmCashTransfer", "mniCashTransfer"},
        {"frmInvestorNetworth", "mniInvNetWorth"},
        {"frmPayinPayout", "mniPayInPayOut"},
        {"frmEquityMargins", "mniEquityMargins"},
        {"frmQuickWatch", "minQuickWatch"},
        {"frmBoardStatistics", "mniBoardStatistics"},
        {"frmTraderLmit", "mniTraderLimit"},
    };
    // The re-show differs from the loader in these two rows only.
    std::map<QString, QString> show = load;
    show["frmSecurityInfo"] = "mniInstru";
    show["FrmInvestorDetail"] = "mniInvestorDetails";
    const QStringList single = {"frmEQOrdBook",         "frmEQOrdBook_Split",
                                "frmInvestorOrdBook",   "frmInvestorOrdBook_Split",
                                "frmEQTradeBook",       "frmEQTradeBook_Split",
                                "frmInvestorTradeBook", "frmInvestorTradeBook_Split",
                                "frmMostActive",        "frmMktNews",
                                "frmSecurityInfo",      "frmAlerts",
                                "frmEQTradePos",        "frmEqOrderPosition",
                                "frmConversionLookup",  "frmCircuitSym",
                                "frmStockTransfer",     "frmCashTransfer",
                                "frmInvestorNetworth",  "frmMarginStatement",
                                "frmCashStatement",     "frmStockStatement",
                                "frmPayinPayout",       "frmEquityMargins",
                                "frmShowLog",           "frmShortCutHelp",
                                "FrmInvestorDetail",    "frmBoardStatistics",
                                "frmQuickWatch",        "frmTraderLmit"};
    const QStringList normalOnly = {"frmPriceGraph", "frmGraph", "frmInvestorBrowser"};
    // Every kind a table names, and kinds it does not: none gets a command or a place.
    QStringList kinds = kSaveList;
    kinds << "frmOptionCalc"
          << "frmMainRix"
          << "frmNoSuchWindow"
          << "frmeqordbook";
    for (const QString& kind : kinds) {
        SCOPED_TRACE(kind.toStdString());
        const auto l = load.find(kind);
        EXPECT_EQ(workspace::LoadCommand(kind), l != load.end() ? l->second : QString());
        const auto s = show.find(kind);
        EXPECT_EQ(workspace::ShowCommand(kind), s != show.end() ? s->second : QString());
        const Placement place = single.contains(kind)       ? Placement::Single
                                : normalOnly.contains(kind) ? Placement::NormalOnly
                                                            : Placement::None;
        EXPECT_EQ(modules::WorkspacePlacement(kind), place);
    }
}

TEST(WindowTables, ChildWindowCommandsReachTheWindowsTheyDid) {
    struct Row {
        const char* command;
        const char* form;
        ChildOpen open;
        int instance;
        const char* caption;
    };
    const Row rows[] = {
        {"fnmniStockTransfer", "frmStockTransfer", ChildOpen::GroupsThenInvestor, 0, ""},
        {"fnmniStockStatement", "frmStockStatement", ChildOpen::GroupsThenInvestor, 0, ""},
        {"fnmniCashStatement", "frmCashStatement", ChildOpen::InvestorThenGroups, 0, ""},
        {"fnmniCashTransfer", "frmCashTransfer", ChildOpen::CashTransfer, 0, ""},
        {"fnmniMarginStatement", "frmMarginStatement", ChildOpen::MarginStatement, 0, ""},
        {"fnmniInvNetWorth", "frmInvestorNetworth", ChildOpen::NetWorth, 0, ""},
        {"fnmniOnlineFund", "frmInvestorNetworth", ChildOpen::NewNetWorth, 0, ""},
        {"fnmniFNOMargins", "frmFnoMarginCons", ChildOpen::FamilyMargins, 0,
         "Equity Derivative-Margin Details"},
        {"fnmniCurrMargins", "frmFnoMarginCons", ChildOpen::FamilyMargins, 1,
         "Currency Derivative-Margin Details"},
        {"fnmniCommMargins", "frmFnoMarginCons", ChildOpen::FamilyMargins, 2,
         "Commodity Derivative-Margin Details"},
        {"fnmnifnoPosition", "frmFNOTradePosition", ChildOpen::FamilyPositions, 0,
         "Investor Equity Derivative Trade Position"},
        {"fnmnifnoCurrPosition", "frmFNOTradePosition", ChildOpen::FamilyPositions, 1,
         "Investor Currency Derivative Trade Position"},
        {"fnmnifnoCommPosition", "frmFNOTradePosition", ChildOpen::FamilyPositions, 2,
         "Investor Commodity Derivative Trade Position"},
        {"fnmniInvestorDetails", "FrmInvestorDetail", ChildOpen::Show, 0, ""},
        {"fnmniMarketStatistics", "frmMostActive", ChildOpen::Show, 0, ""},
        {"fnmniMarketStatistic", "frmMostActive", ChildOpen::Show, 0, ""},
        {"fnmniCircuitFilter", "frmCircuitSym", ChildOpen::Show, 0, ""},
        {"fnmniCTOD", "frmConversionLookup", ChildOpen::ShowWithInvestor, 0, ""},
        {"fnmniPayinPayOut", "frmPayinPayout", ChildOpen::ShowWithInvestor, 0, ""},
        {"fnmniDPHold", "frmMFDP", ChildOpen::ShowWithInvestor, 0, ""},
    };
    EXPECT_EQ(modules::ChildWindows().size(), std::size(rows));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.command);
        const std::optional<modules::ChildWindow> c = modules::FindChildWindow(r.command);
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(c->form, r.form);
        EXPECT_EQ(c->command.open, r.open);
        EXPECT_EQ(c->command.instance, r.instance);
        EXPECT_EQ(c->command.caption, r.caption);
        EXPECT_TRUE(
            mdlMainGenericCode::Procedures::Has(QStringLiteral("mdlMainGenericCode.") + r.command));
    }
}

TEST(WindowTables, MenuCommandsAndSegmentItemsAreThoseItHad) {
    // Each item's command is its procedure "mdlMainGenericCode.fn" + item.
    const QStringList pages = {"mniCashAlerts",
                               "mniDeliveryAlerts",
                               "mniMarginAlerts",
                               "mniCreditTrack",
                               "mniInvDeaTrack",
                               "mniInvestorDetails",
                               "mniInvestorSearch",
                               "mniBackOffice",
                               "mniGroup",
                               "mniIndMargin",
                               "mniNAV",
                               "mniMFInvOrderEntry",
                               "mniSysBook",
                               "mniIPOWatch",
                               "mniIPOOrdBook",
                               "mniStockTransfer",
                               "mniCashTransfer",
                               "mniOnlineFund",
                               "mniDP",
                               "mniInvNetWorth",
                               "mniReports",
                               "mniTransTracker",
                               "mniCashStatement",
                               "mniStockStatement",
                               "mniFNOMargins",
                               "mniCurrMargins",
                               "mniCommMargins",
                               "mniHoldingBook",
                               "mniDPHold",
                               "mniReturn",
                               "mniTaxStatement",
                               "mniAccStmt",
                               "mniInstru",
                               "mniInstruments",
                               "mniScripDetail",
                               "mniMarketMovement",
                               "mniMarketStatistics",
                               "mniIndexGraph",
                               "mniMarketDepth",
                               "mniOrderBook",
                               "mniSpdOrderBook",
                               "mniInvSpdBook",
                               "mniEQTradeBook",
                               "mniTradePos",
                               "mniEqPosition",
                               "mnifnoPosition",
                               "mnifnoCurrPosition",
                               "mnifnoCommPosition",
                               "mniCTOD",
                               "mniCircuitFilter",
                               "miPelk",
                               "mniServerTime",
                               "miMsgCenter",
                               "miToolBar",
                               "miStatus",
                               "mniShortcut",
                               "mniError"};
    const auto saved = mdlMainGenericCode::Procedures::SaveForTests();
    QStringList called;
    std::map<QString, mdlMainGenericCode::Procedures::Procedure> recorders;
    for (const QString& item : pages) {
        const QString name = QStringLiteral("mdlMainGenericCode.fn") + item;
        recorders[name] = [&called, name](const QVariantList&) {
            called << name;
            return QVariant();
        };
    }
    mdlMainGenericCode::Procedures::RestoreForTests(recorders);
    for (const QString& item : pages) {
        SCOPED_TRACE(item.toStdString());
        called.clear();
        EXPECT_TRUE(mdlMainGenericCode::RunCommand(item));
        EXPECT_EQ(called, QStringList{QStringLiteral("mdlMainGenericCode.fn") + item});
    }
    mdlMainGenericCode::Procedures::RestoreForTests(saved);

    using modules::Segment;
    const std::pair<Segment, QStringList> segments[] = {
        {Segment::Equity,
         {"mniEquityMargins", "mniEqPosition", "mniPayInPayOut", "mniInstru", "mniInstrument",
          "mniCircuitFilter"}},
        {Segment::Derivatives, {"mnifnoPosition", "mniFNOMargins"}},
        {Segment::Currency, {"mnifnoCurrPosition", "mniCurrMargins"}},
        {Segment::Commodity, {"mnifnoCommPosition"}},
    };
    for (const auto& [segment, items] : segments) {
        SCOPED_TRACE(items.first().toStdString());
        QStringList declared;
        for (const modules::SegmentItem& s : modules::SegmentMenuItems(segment)) {
            declared << s.item;
            // Only the circuit filter tracker stays away from an edition: the fourth.
            EXPECT_EQ(s.exceptEdition, s.item == QLatin1String("mniCircuitFilter") ? 4 : 0);
        }
        EXPECT_EQ(declared.size(), items.size());
        EXPECT_EQ(SetOf(declared), SetOf(items));
    }
}

// The procedures reached by names that the workspace file, the watch's key map and the watch's
// own menu hold: each is registered, so none of them misses in the running program.
TEST(WindowTables, EveryProcedureAStoredNameReachesIsRegistered) {
    QStringList names = workspace::BrowserPageProcedures();
    for (const int32_t edition : {1, 2, 3, 4}) {
        for (const int32_t modifier : {-1, 0, 1, 2}) {
            for (int32_t key = 0; key < 256; ++key) {
                for (const char* symbol : {"", "ABC", "FUTIDX", "ABC-IPO", "ABCSPD"}) {
                    for (const QString& command :
                         watch::KeyDownCommands(key, modifier, edition, QLatin1String(symbol))) {
                        if (command.contains(QLatin1Char('.')) &&
                            !command.contains(QLatin1Char(':'))) {
                            names << command;
                        }
                    }
                }
            }
        }
    }
    for (const char* item : {"mniAbout", "mniFXTracker", "mniHistoricalChart", "mniMktMovement"}) {
        names << QStringLiteral("frmMainRix.%1_Click").arg(QLatin1String(item))
              << QStringLiteral("mdlMainGenericCode.fn") + QLatin1String(item);
    }
    names.removeDuplicates();
    EXPECT_GE(names.size(), 20);
    for (const QString& name : names) {
        EXPECT_TRUE(mdlMainGenericCode::Procedures::Has(name)) << name.toStdString();
    }
}

}  // namespace
