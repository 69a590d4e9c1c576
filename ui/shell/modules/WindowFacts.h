#pragma once
// What the program's tables hold about a window, declared once by the window at its
// registration (see WindowRegistration.h) and read by the tables when they are first used: the
// workspace files' save list and the commands that bring a saved window back, the child-window
// commands, the menu items whose command is the window's procedure, and the menu items that
// follow a market segment's masters. The registrations run from each library's Install() at the
// program's start, and a table is built from here at its first use after them. GUI thread only.

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "pelk/common/editions.h"

namespace modules {

// How a saved workspace puts a window of this kind back at its place.
enum class Placement {
    None,        // not moved by the workspace (or moved by its own code)
    Single,      // its one loaded window is moved to the saved place
    NormalOnly,  // the same, unless it is minimised or maximised
};

struct WorkspaceFacts {
    // The menu command that opens it when a workspace loads; empty when its own code does.
    QString load;
    // The command that opens it when a loaded workspace is shown again; empty: as `load`.
    QString show;
    Placement place = Placement::None;
};

// How a child-window command prepares its window before the show step.
enum class ChildOpen {
    Show,                // shown and raised
    ShowWithInvestor,    // the investor box filled, then shown and raised
    GroupsThenInvestor,  // the statement windows: groups, investor box, then shown again
    InvestorThenGroups,
    CashTransfer,     // with the page of the transfer between groups
    MarginStatement,  // with the summary default
    NetWorth,         // captioned, brought back from minimised
    NewNetWorth,      // a new window at every use (the online fund transfer)
    FamilyMargins,    // one instance per product family, captioned
    FamilyPositions,
};

struct ChildCommand {
    QString command;  // "fnmniCashStatement": its procedure is "mdlMainGenericCode." + command
    ChildOpen open = ChildOpen::Show;
    int instance = 0;  // the family windows': 0 equity derivatives, 1 currency, 2 commodity
    QString caption;   // the family windows' caption
};

// The markets whose masters decide whether a menu item is offered.
enum class Segment { Equity, Derivatives, Currency, Commodity };

struct SegmentItem {
    Segment segment;
    QString item;
    // An edition that does not offer it even with the segment.
    pelk::common::Edition exceptEdition = pelk::common::Edition::None;
};

struct WindowFacts {
    QString form;
    bool saved = false;  // a workspace keeps it: its kind is in the save list
    WorkspaceFacts workspace;
    std::vector<ChildCommand> children;
    QStringList menuItems;  // items whose command is the procedure MenuItemProcedure(item)
    std::vector<SegmentItem> segmentItems;
};

// The facts of every registered window, in the order the windows registered.
const std::deque<WindowFacts>& AllWindowFacts();
// The facts of that form; null when it declared none.
const WindowFacts* FactsOf(const QString& form);
// The facts of the form, made when it has none yet (the registration's).
WindowFacts& DeclareFacts(const QString& form);

// Queries the tables make.
bool InWorkspaceSaveList(const QString& form);  // without regard to case
QString WorkspaceLoadCommand(const QString& form);
QString WorkspaceShowCommand(const QString& form);
Placement WorkspacePlacement(const QString& form);
// The window and command of a child-window command ("fnmniCashStatement"); null when none.
struct ChildWindow {
    QString form;
    ChildCommand command;
};
std::optional<ChildWindow> FindChildWindow(const QString& command);
std::vector<ChildWindow> ChildWindows();
QStringList WindowMenuItems();
// The child-window command of a menu item, "fn" + item, and the procedure a menu item of a
// window's registration runs, "mdlMainGenericCode.fn" + item.
QString MenuItemCommand(const QString& item);
QString MenuItemProcedure(const QString& item);
// The main module's procedure of a command: "mdlMainGenericCode." + command.
QString MainProcedure(const QString& command);
// The procedure a pop-up menu's item runs by name: "frmMainRix." + item + "_Click".
QString PopupItemProcedure(const QString& item);
std::vector<SegmentItem> SegmentMenuItems(Segment segment);

// The controls a child-window command reaches on its window by name: the kind the window's
// registration names fixes them, and the registration declares them into the controls table.
namespace childcontrol {
inline constexpr char kInvestorBox[] = "cmbInvestorID";
inline constexpr char kInvestorList[] = "lstInvID";
inline constexpr char kGroupBox[] = "cmbGroup";
inline constexpr char kGroupLabel[] = "lblGroup";
inline constexpr char kGroupToBox[] = "cmbGroupTo";
inline constexpr char kTransferPages[] = "SSTab1";
inline constexpr char kSummaryBox[] = "Check1";
inline constexpr char kSummaryButton[] = "cmdCheck";
inline constexpr char kRefresh[] = "cmdrefresh";
}  // namespace childcontrol
QStringList ChildControls(ChildOpen open);

// The topics of the kinds of row a window's registration names (.row(notification::rows::X(),
// ...)), in the order it names them: the window subscribes these, so that its rows and its
// subscriptions cannot part. Keyed by the window's class, as the registration is.
struct WindowRowTopics {
    std::type_index window;
    QString form;
    QStringList topics;
};
void DeclareRowTopic(std::type_index window, const QString& form, const QString& topic);
QStringList RowTopics(std::type_index window);
template <typename W>
QStringList RowTopics() {
    return RowTopics(typeid(W));
}
// Every registered class that names a kind of row, in the order they registered.
const std::vector<WindowRowTopics>& AllRowTopics();

}  // namespace modules
