// The board watch launcher and its two window routines, and the depth window's tab commands.

#include <QLineEdit>
#include <QTabBar>

#include <array>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LateBinding.h"
#include "core/forms/WindowTools.h"
#include "core/prompt/Prompt.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "core/vb/VbString.h"
#include "shell/modules/DepthCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MarketCalls.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WatchCalls.h"
#include "watch/BoardPanel.h"
#include "watch/xBoarder.h"

namespace xBoarder {
namespace {

// Opens the four board watch windows, numbered 0 to 3, and runs the tab commands of the depth
// window. ShowBoardWatch looks for a window by its caption and then either refreshes the one whose
// id is in the board's slot or has a new one made and stores its id. The caption table therefore
// serves as both window title and search key. The tab commands change the current tab strip first,
// then pick a valid tab and have the depth window show it.
struct Board {
    const char* caption;
    const char* label;
};
constexpr Board kBoards[] = {{"Auction Watch", "AUCTION"},
                             {"Bulk Watch", "BULK"},
                             {"Foreign Watch", "FOREIGN"},
                             {"Oddlot Watch", "ODDLOT"}};

// The board windows by board number, as window ids.
std::array<int32_t, 4>& Slots() {
    // Starts as all zeros, and 0 means the board has no window.
    static std::array<int32_t, 4> windows{};
    return windows;
}

}  // namespace

QString BoardCaption(int16_t board) {
    return board >= 0 && board < 4 ? QString::fromLatin1(kBoards[board].caption) : QString();
}

forms::FormBase* BoardWindow(int16_t board) {
    // The range test must come before the cast below, which would turn -1 into a huge index.
    if (board < 0 || board > 3) {
        return nullptr;
    }
    const int32_t id = Slots()[static_cast<size_t>(board)];
    return id != 0 ? forms::FormRegistry::FromWindowId(id) : nullptr;
}

int16_t BoardOfCaption(const QString& caption) {
    for (int16_t b = 0; b < 4; ++b) {
        if (caption == QLatin1String(kBoards[b].caption)) {
            return b;
        }
    }
    return -1;
}

// Case is ignored here, so "bulk watch" finds "Bulk Watch", while BoardOfCaption needs the exact
// case.
bool IsFormOpenByCaption(const QString& caption) {
    const QString wanted = caption.toLower();
    for (forms::FormBase* form : forms::FormRegistry::LoadedForms()) {
        if (form->Caption().toLower() == wanted) {
            return true;
        }
    }
    return false;
}

namespace {

// The board watch a window is; a window that is none fails as a call it lacks would.
BoardWatch& BoardWatchOf(forms::FormBase& window,
                         const forms::Caller& caller = forms::Caller::current()) {
    // BoardWatch is not a base of FormBase, so the cast succeeds only when the window's own class
    // also implements BoardWatch.
    auto* watch = dynamic_cast<BoardWatch*>(&window);
    if (watch == nullptr) {
        forms::NotAvailable(*window.widget(), QStringLiteral("SetDefaultsToForm"), caller);
        err::Raise(err::kNoSuchMember);
    }
    return *watch;
}

}  // namespace

void ShowBoardWatch(int16_t board) {
    if (board < 0 || board > 3) {
        return;
    }
    // The refusal text is both the signal and the message; an empty one lets the opening go on.
    if (const QString refusal = board::BoardsRefusal(); !refusal.isEmpty()) {
        prompt::MsgBox(refusal, prompt::vbInformation, BoardCaption(board));
        return;
    }
    // Both references are taken outside the try so that the handler can reset them.
    bool& open = board::BoardWindowOpen(board);
    int32_t& slot = Slots()[static_cast<size_t>(board)];
    try {
        if (IsFormOpenByCaption(BoardCaption(board))) {
            if (forms::FormBase* window = forms::FormRegistry::FromWindowId(slot)) {
                window->Show();
                BoardWatch& watch = BoardWatchOf(*window);
                watch.SetDefaultsToForm();
                watch.SetDefaultValues();
            }
            return;
        }
        // A new window of the board template, made by the board watch.
        const std::optional<QVariant> id = mdlMainGenericCode::Procedures::Call(
            QString::fromLatin1(modules::kNewBoardWindowProcedure));
        forms::FormBase* window = id ? forms::FormRegistry::FromWindowId(id->toInt()) : nullptr;
        if (window == nullptr) {
            return;
        }
        open = true;
        slot = window->hWnd();
        window->ensureLoaded();
        BoardWatch& watch = BoardWatchOf(*window);
        watch.SetDefaultsToForm();
        // The next call for this board finds the window by this caption.
        window->setCaption(BoardCaption(board));
        watch.SetBoardName(QString::fromLatin1(kBoards[board].label));
        watch.SetDefaultValues();
        window->Show();
        watch.OtherBookrequest(static_cast<int>(board));
        forms::KeepInsideParent(window->container());
    } catch (...) {
        prompt::MsgBox(QStringLiteral("Unexpected error in loading Board!"), prompt::vbExclamation,
                       QStringLiteral("Err: Loading Board"));
        open = false;
        slot = 0;
    }
}

// The prefix becomes a Like pattern, so "txt" matches "txtQty" at any depth of child widgets. A
// box inside a hidden parent does not count as visible and keeps its text.
void ClearTextBoxes(forms::FormBase& window, const QString& prefix) {
    try {
        const QString pattern = prefix + QLatin1Char('*');
        for (QLineEdit* box : window.widget()->findChildren<QLineEdit*>()) {
            if (vb::Like(box->objectName(), pattern) && box->isVisible() && box->isEnabled()) {
                box->clear();
            }
        }
    } catch (const err::VbError& e) {
        prompt::MsgBox(e.info().description);
    }
}

}  // namespace xBoarder

namespace mdlMainGenericCode {
namespace {

QTabBar& CurrentTabs() {
    QTabBar* tabs = modules::Depth().CurrentDepthTabs();
    if (tabs == nullptr) {
        err::Raise(91);
    }
    return *tabs;
}

// Tabs count from 1; selecting tab 0 fails as the toolkit's tab strip does.
void SelectTab(QTabBar& tabs, int32_t tab) {
    // QTabBar silently ignores an index out of range, so this test is what turns a bad tab into an
    // error.
    if (tab < 1 || tab > tabs.count()) {
        err::Raise(380);
    }
    tabs.setCurrentIndex(tab - 1);
}

}  // namespace

// Removing tab 3 with 4 left selects tab 2, the left neighbour. Removing tab 1 with 3 left selects
// 1, the tab that moved into its place.
int32_t TabAfterRemoval(int32_t removed, int32_t left) {
    if (left > 1 && removed == 1) {
        return 1;
    }
    // Needed by RemoveAllTabs: with tab 4 selected and one left, the subtraction below would give
    // 3.
    if (left == 1) {
        return 1;
    }
    return removed - 1;
}

void fnmnuAddSymbol() {
    err::Guard(QStringLiteral("frmStkQt.fnmnuAddSymbol  "),
               [] { modules::Market().ChooseDepthTabSymbols(); });
}

void fnmnuRemoveTab() {
    err::Guard(QStringLiteral("mdlMainGenericCode.fnmnuRemoveTab  "), [] {
        QTabBar& tabs = CurrentTabs();
        // Read before the removal, which can change the current index.
        const int32_t selected = tabs.currentIndex() + 1;
        tabs.removeTab(selected - 1);
        SelectTab(tabs, TabAfterRemoval(selected, tabs.count()));
        modules::Depth().ShowSelectedDepthTab();
    });
}

// Has no guard of its own, so errors reach the caller; the menu command below adds one.
void RemoveAllTabs() {
    QTabBar& tabs = CurrentTabs();
    const int32_t selected = tabs.currentIndex() + 1;
    // Removing from the end leaves the first tab in place: of four tabs, indexes 3, 2 and 1 go.
    while (tabs.count() > 1) {
        tabs.removeTab(tabs.count() - 1);
    }
    SelectTab(tabs, TabAfterRemoval(selected, tabs.count()));
    modules::Depth().ShowSelectedDepthTab();
}

void fnmnuRemoveAllTab() {
    err::Guard(QStringLiteral("mdlMainGenericCode.fnmnuRemoveAllTab  "), [] {
        if (prompt::MsgBox(QStringLiteral("Are you sure, do you want to remove all the Symbols."),
                           prompt::vbQuestion | prompt::vbYesNo,
                           QStringLiteral("Settings Alert")) == prompt::vbYes) {
            RemoveAllTabs();
        }
    });
}

}  // namespace mdlMainGenericCode
