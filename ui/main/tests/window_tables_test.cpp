// The tables the windows' registrations fill. The workspace files' save list is held against
// its forty kinds, which the stored files fix; the rest is held to what each fact must reach:
// the workspace commands, the menu items and the segments' items name items of the menu tree,
// every child-window command reaches its window through a procedure of its name. The whole
// program is linked, so every window has registered.

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

#include "core/forms/FormRegistry.h"
#include "mainwindow/MenuTree.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WebCalls.h"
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

QSet<QString> MenuTreeItems() {
    QSet<QString> items;
    for (const mainwindow::MenuItem& item : mainwindow::MenuTree()) {
        items << QLatin1String(item.name);
    }
    return items;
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

TEST(WindowTables, WorkspaceCommandsAreMenuCommandsOfSavedKindsOnly) {
    const QSet<QString> menu = MenuTreeItems();
    const QSet<QString> commands = SetOf(mdlMainGenericCode::CommandNames());
    int withCommand = 0;
    for (const modules::WindowFacts& f : modules::AllWindowFacts()) {
        SCOPED_TRACE(f.form.toStdString());
        const QString load = workspace::LoadCommand(f.form);
        const QString show = workspace::ShowCommand(f.form);
        EXPECT_EQ(load, f.workspace.load);
        EXPECT_EQ(show, f.workspace.show.isEmpty() ? f.workspace.load : f.workspace.show);
        EXPECT_EQ(modules::WorkspacePlacement(f.form), f.workspace.place);
        if (!f.saved) {
            // A workspace never opens nor moves a kind it does not keep.
            EXPECT_TRUE(load.isEmpty());
            EXPECT_TRUE(show.isEmpty());
            EXPECT_EQ(f.workspace.place, Placement::None);
        }
        for (const QString& command : {load, show}) {
            if (!command.isEmpty()) {
                ++withCommand;
                EXPECT_TRUE(menu.contains(command)) << command.toStdString();
                EXPECT_TRUE(commands.contains(command)) << command.toStdString();
            }
        }
    }
    EXPECT_GT(withCommand, 0);
    // Kinds no window registered, and a registered one spelt in another case, have none.
    for (const char* kind : {"frmNoSuchWindow", "frmeqordbook", ""}) {
        EXPECT_EQ(workspace::LoadCommand(QLatin1String(kind)), QString()) << kind;
        EXPECT_EQ(workspace::ShowCommand(QLatin1String(kind)), QString()) << kind;
        EXPECT_EQ(modules::WorkspacePlacement(QLatin1String(kind)), Placement::None) << kind;
    }
}

bool IsFamily(ChildOpen open) {
    return open == ChildOpen::FamilyMargins || open == ChildOpen::FamilyPositions;
}

// Each command reaches the web area's opener under its own name, or, where its window registered
// a procedure of that name itself, opens the window; the family windows' members each have their
// own instance and caption.
TEST(WindowTables, EveryChildWindowCommandReachesItsWindowByItsProcedure) {
    struct Recorder final : modules::NotLoaded<modules::WebCalls> {
        void OpenChildWindow(const QString& command) override { opened << command; }
        QStringList opened;
    } recorder;
    const modules::ScopedAreaCalls<modules::WebCalls> installed(recorder);
    const QStringList registered = forms::FormRegistry::RegisteredNames();
    const std::vector<modules::ChildWindow> children = modules::ChildWindows();
    ASSERT_FALSE(children.empty());
    std::map<QString, QSet<int>> instances;
    QSet<QString> captions;
    QStringList commands;
    for (const modules::ChildWindow& c : children) {
        SCOPED_TRACE(c.command.command.toStdString());
        commands << c.command.command;
        EXPECT_TRUE(registered.contains(c.form)) << c.form.toStdString();
        const std::optional<modules::ChildWindow> found =
            modules::FindChildWindow(c.command.command);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->form, c.form);
        const QString procedure = QStringLiteral("mdlMainGenericCode.") + c.command.command;
        ASSERT_TRUE(mdlMainGenericCode::Procedures::Has(procedure));
        recorder.opened.clear();
        EXPECT_TRUE(mdlMainGenericCode::Procedures::Call(procedure).has_value());
        if (recorder.opened.isEmpty()) {
            // The window's own procedure of that name: it opened the window itself.
            EXPECT_NE(forms::FormRegistry::FindByName(c.form), nullptr);
        } else {
            EXPECT_EQ(recorder.opened, QStringList{c.command.command});
        }
        if (IsFamily(c.command.open)) {
            EXPECT_GE(c.command.instance, 0);
            EXPECT_LE(c.command.instance, 2);
            EXPECT_FALSE(instances[c.form].contains(c.command.instance));
            instances[c.form].insert(c.command.instance);
            EXPECT_FALSE(c.command.caption.isEmpty());
            EXPECT_FALSE(captions.contains(c.command.caption));
            captions << c.command.caption;
        } else {
            EXPECT_EQ(c.command.instance, 0);
            EXPECT_TRUE(c.command.caption.isEmpty());
        }
    }
    EXPECT_EQ(SetOf(commands).size(), commands.size()) << "a command declared twice";
    EXPECT_FALSE(modules::FindChildWindow(QStringLiteral("fnmniNoSuchCommand")).has_value());
    forms::FormRegistry::DestroyAll();
}

// Each declared menu name is an item of the tree, so a name taken out of the tree does not stay
// behind as a constant that finds nothing.
TEST(WindowTables, EveryMenuNameIsAnItemOfTheMenuTree) {
    const QSet<QString> menu = MenuTreeItems();
    for (const char* name : menus::kAll) {
        EXPECT_TRUE(menu.contains(QLatin1String(name))) << name;
    }
}

// A window's menu item runs "mdlMainGenericCode.fn" + item; the items the segments' masters
// offer are items of the menu tree too.
TEST(WindowTables, EveryMenuAndSegmentItemIsAnItemOfTheMenuTree) {
    const QSet<QString> menu = MenuTreeItems();
    const QStringList items = modules::WindowMenuItems();
    ASSERT_FALSE(items.isEmpty());
    const auto saved = mdlMainGenericCode::Procedures::SaveForTests();
    QStringList called;
    std::map<QString, mdlMainGenericCode::Procedures::Procedure> recorders;
    for (const QString& item : items) {
        const QString name = QStringLiteral("mdlMainGenericCode.fn") + item;
        recorders[name] = [&called, name](const QVariantList&) {
            called << name;
            return QVariant();
        };
    }
    mdlMainGenericCode::Procedures::RestoreForTests(recorders);
    for (const QString& item : items) {
        SCOPED_TRACE(item.toStdString());
        EXPECT_TRUE(menu.contains(item));
        called.clear();
        EXPECT_TRUE(mdlMainGenericCode::RunCommand(item));
        EXPECT_EQ(called, QStringList{QStringLiteral("mdlMainGenericCode.fn") + item});
    }
    mdlMainGenericCode::Procedures::RestoreForTests(saved);

    using modules::Segment;
    bool circuitFilter = false;
    for (const Segment segment :
         {Segment::Equity, Segment::Derivatives, Segment::Currency, Segment::Commodity}) {
        const std::vector<modules::SegmentItem> offered = modules::SegmentMenuItems(segment);
        EXPECT_FALSE(offered.empty());
        for (const modules::SegmentItem& s : offered) {
            SCOPED_TRACE(s.item.toStdString());
            EXPECT_TRUE(menu.contains(s.item));
            EXPECT_EQ(s.segment, segment);
            // The circuit filter tracker stays away from the fourth edition.
            if (s.item == QLatin1String("mniCircuitFilter")) {
                circuitFilter = true;
                EXPECT_EQ(s.exceptEdition, pelk::common::Edition::Ulvan);
            }
        }
    }
    EXPECT_TRUE(circuitFilter);
}

// The procedures reached by names that the watch's key map and the watch's own menu hold: each
// is registered, so none of them misses in the running program.
TEST(WindowTables, EveryProcedureAStoredNameReachesIsRegistered) {
    QStringList names;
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
    // The key map gave names beyond the watch menu's eight.
    EXPECT_GT(names.size(), 8);
    for (const QString& name : names) {
        EXPECT_TRUE(mdlMainGenericCode::Procedures::Has(name)) << name.toStdString();
    }
}

}  // namespace
