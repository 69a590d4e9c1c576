/*
 * Holds two process-wide lists, one of facts by form name and one of row topics by window class,
 * and answers the tables' queries by scanning them from the front. Registrations fill them through
 * DeclareFacts and DeclareRowTopic, and answers come out in the order of declaration. A query sees
 * just what has been declared by then, so a result kept from before the registrations finish would
 * lack the later windows.
 */
#include "shell/modules/WindowFacts.h"

namespace modules {
namespace {

// A deque: a registration's reference stays good while later windows register.
std::deque<WindowFacts>& Registry() {
    static std::deque<WindowFacts> facts;
    return facts;
}

// A vector may move its elements when another class declares its first topic, so a reference to an
// element must not be kept across DeclareRowTopic.
std::vector<WindowRowTopics>& RowTopicRegistry() {
    static std::vector<WindowRowTopics> windows;
    return windows;
}

}  // namespace

// A topic named twice for a class is kept once, at its first position. The form is stored with the
// class's first topic; a later call with another form leaves it as it was.
void DeclareRowTopic(std::type_index window, const QString& form, const QString& topic) {
    for (WindowRowTopics& w : RowTopicRegistry()) {
        if (w.window == window) {
            if (!w.topics.contains(topic)) {
                w.topics << topic;
            }
            return;
        }
    }
    RowTopicRegistry().push_back({window, form, {topic}});
}

// The class must match exactly: topics declared for a base class are not found through a derived
// one.
QStringList RowTopics(std::type_index window) {
    for (const WindowRowTopics& w : RowTopicRegistry()) {
        if (w.window == window) {
            return w.topics;
        }
    }
    return {};
}

const std::vector<WindowRowTopics>& AllRowTopics() {
    return RowTopicRegistry();
}

const std::deque<WindowFacts>& AllWindowFacts() {
    return Registry();
}

// Case matters here, unlike in InWorkspaceSaveList.
const WindowFacts* FactsOf(const QString& form) {
    for (const WindowFacts& f : Registry()) {
        if (f.form == form) {
            return &f;
        }
    }
    return nullptr;
}

// Repeated calls for one form return the same entry, which is how the separate steps of a
// registration add up in one place.
WindowFacts& DeclareFacts(const QString& form) {
    for (WindowFacts& f : Registry()) {
        if (f.form == form) {
            return f;
        }
    }
    WindowFacts& made = Registry().emplace_back();
    made.form = form;
    return made;
}

bool InWorkspaceSaveList(const QString& form) {
    for (const WindowFacts& f : Registry()) {
        // An entry that matches but is not saved does not end the search.
        if (f.saved && f.form.compare(form, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// Empty both for an unknown form and for one that declared no load command.
QString WorkspaceLoadCommand(const QString& form) {
    const WindowFacts* f = FactsOf(form);
    return f != nullptr ? f->workspace.load : QString();
}

QString WorkspaceShowCommand(const QString& form) {
    const WindowFacts* f = FactsOf(form);
    if (f == nullptr) {
        return {};
    }
    return f->workspace.show.isEmpty() ? f->workspace.load : f->workspace.show;
}

Placement WorkspacePlacement(const QString& form) {
    const WindowFacts* f = FactsOf(form);
    return f != nullptr ? f->workspace.place : Placement::None;
}

// When two windows declare the same command, the one registered first is found; ChildWindows lists
// both.
std::optional<ChildWindow> FindChildWindow(const QString& command) {
    for (const WindowFacts& f : Registry()) {
        for (const ChildCommand& c : f.children) {
            if (c.command == command) {
                return ChildWindow{f.form, c};
            }
        }
    }
    return std::nullopt;
}

std::vector<ChildWindow> ChildWindows() {
    std::vector<ChildWindow> all;
    for (const WindowFacts& f : Registry()) {
        for (const ChildCommand& c : f.children) {
            all.push_back({f.form, c});
        }
    }
    return all;
}

QStringList WindowMenuItems() {
    QStringList items;
    for (const WindowFacts& f : Registry()) {
        items << f.menuItems;
    }
    return items;
}

QString MenuItemCommand(const QString& item) {
    return QStringLiteral("fn") + item;
}

QString MenuItemProcedure(const QString& item) {
    return MainProcedure(MenuItemCommand(item));
}

// The registration's child() spells out this same prefix itself, so the two must change together
// or menu items would miss their procedures.
QString MainProcedure(const QString& command) {
    return QStringLiteral("mdlMainGenericCode.") + command;
}

QString PopupItemProcedure(const QString& item) {
    return QStringLiteral("frmMainRix.") + item + QStringLiteral("_Click");
}

// exceptEdition is not tested here; it goes along in each copy for the caller to apply.
std::vector<SegmentItem> SegmentMenuItems(Segment segment) {
    std::vector<SegmentItem> items;
    for (const WindowFacts& f : Registry()) {
        for (const SegmentItem& s : f.segmentItems) {
            if (s.segment == segment) {
                items.push_back(s);
            }
        }
    }
    return items;
}

QStringList ChildControls(ChildOpen open) {
    namespace C = childcontrol;
    const QStringList investor = {QLatin1String(C::kInvestorBox), QLatin1String(C::kInvestorList)};
    const QStringList groups = {QLatin1String(C::kGroupBox), QLatin1String(C::kGroupLabel)};
    // With no default case, a new ChildOpen value left out here falls through to the empty list.
    switch (open) {
        case ChildOpen::Show:
            break;
        case ChildOpen::ShowWithInvestor:
            return investor;
        // The two kinds differ in the order of filling, not in the controls they reach.
        case ChildOpen::GroupsThenInvestor:
        case ChildOpen::InvestorThenGroups:
            return investor + groups;
        case ChildOpen::CashTransfer:
            return investor + groups +
                   QStringList{QLatin1String(C::kTransferPages), QLatin1String(C::kGroupToBox)};
        case ChildOpen::MarginStatement:
            return investor + groups +
                   QStringList{QLatin1String(C::kSummaryBox), QLatin1String(C::kSummaryButton)};
        case ChildOpen::NetWorth:
        case ChildOpen::NewNetWorth:
            return groups;
        case ChildOpen::FamilyMargins:
        case ChildOpen::FamilyPositions:
            return investor + QStringList{QLatin1String(C::kRefresh)};
    }
    return {};
}

}  // namespace modules
