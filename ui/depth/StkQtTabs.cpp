// The tabbed depth window's instrument tabs: adding, selecting and switching them.
#include "depth/StkQtTabs.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTabBar>

#include <utility>

#include "core/err/Guard.h"
#include "core/forms/FormBase.h"
#include "core/prompt/Prompt.h"
#include "depth/DepthRecord.h"
#include "depth/StkQtLayout.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/DataGrid.h"

namespace depth {

namespace {

// A button that is neither right nor middle counts as left.
int ButtonCode(const QMouseEvent& e) {
    return e.button() == Qt::RightButton ? 2 : e.button() == Qt::MiddleButton ? 4 : 1;
}

// The strip's mouse presses, before the strip changes its selection, and releases.
class PressFilter : public QObject {
public:
    PressFilter(QObject* parent, std::function<void(int)> pressed,
                std::function<void(int)> released)
        : QObject(parent), pressed_(std::move(pressed)), released_(std::move(released)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto& e = static_cast<QMouseEvent&>(*event);
            // An event filter runs before the strip handles the press, so whatever `pressed` arms
            // or disarms is settled before currentChanged can reach click().
            pressed_(ButtonCode(e));
            if (e.button() == Qt::RightButton) {
                // The strip ignores a right press, which would hand its release to the
                // window; the strip keeps it so that its release pops the tab menu.
                event->accept();
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            released_(ButtonCode(static_cast<const QMouseEvent&>(*event)));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> pressed_;
    std::function<void(int)> released_;
};

// The board is part of the key, so one symbol on two boards makes two keys. The caption is the
// escaped one, so a key compares only with another TabKey().
QString TabKey(const QTabBar& tabs, int index) {
    return tabs.tabText(index) + QLatin1Char('|') + tabs.tabData(index).toString();
}

}  // namespace

// One object serves every window: a flag set for one window acts on the next click or add in
// whichever window comes first.
StkQtTabs::KindFlags& StkQtTabs::Kind() {
    static KindFlags flags;
    return flags;
}

StkQtTabs::StkQtTabs(forms::FormBase& window, StkQtLayout& layout)
    : window_(window), layout_(layout) {}

void StkQtTabs::wire(std::function<void(int)> pressed, std::function<void(int)> released,
                     std::function<void()> show, std::function<void(int16_t&)> keyPress) {
    show_ = std::move(show);
    QTabBar& tabs = layout_.tabs();
    QObject::connect(&tabs, &QTabBar::currentChanged, window_.widget(), [this](int) { click(); });
    // The strip is the filter's parent and deletes it.
    tabs.installEventFilter(new PressFilter(&tabs, std::move(pressed), std::move(released)));
    window_.onKeyPress(&tabs, std::move(keyPress));
    window_.onKeyDown(&tabs, [this](int16_t& key, int16_t) {
        if (key == 38 || key == 40) {
            layout_.grid().setFocus();
        }
    });
}

void StkQtTabs::open(const QString& symbol, const QString& board) {
    QTabBar& tabs = layout_.tabs();
    // The first tab added becomes current and emits currentChanged; blocked, it neither runs
    // click() nor uses up its first, unarmed call.
    const QSignalBlocker block(&tabs);
    const int tab = tabs.addTab(EscapeAmpersands(symbol));
    tabs.setTabData(tab, board);
    shown_ = TabKey(tabs, tab);
}

void StkQtTabs::add(const QString& symbol, const QString& board) {
    QTabBar& tabs = layout_.tabs();
    // Kept to tell below whether selecting the tab has already led to markShown().
    const int switches = switches_;
    const QString escaped = EscapeAmpersands(symbol);
    int found = -1;
    for (int i = 0; i < tabs.count(); ++i) {
        if (tabs.tabText(i) == escaped && tabs.tabData(i).toString() == board) {
            found = i;
            break;
        }
    }
    // Looking for the tab comes before the limit, so a symbol that is already there can still be
    // selected with all 100 tabs in use.
    if (found >= 0) {
        tabs.setCurrentIndex(found);
    } else if (tabs.count() >= kMaxTabs) {
        prompt::MsgBox(QStringLiteral("Maximum of %1 Symbols can be Added.").arg(kMaxTabs),
                       prompt::vbExclamation);
        return;
    } else {
        // A blocker on nullptr blocks nothing, so outside a bulk add the selection below runs
        // click().
        const QSignalBlocker block(Kind().bulkAdd ? &tabs : nullptr);
        const int added = tabs.addTab(escaped);
        // The board is set before the tab is selected, since selecting it can call show_() at once
        // and selectedBoard() reads it from there.
        tabs.setTabData(added, board);
        tabs.setCurrentIndex(added);
        found = added;
    }
    if (Kind().bulkAdd) {
        return;
    }
    // clickArmed_ starts false, so without a press on the strip the second tab's click() only arms
    // it and returns. switches_ is then still 0, as it was on entry, and show_() is called here; a
    // third tab finds the click armed and needs no help.
    if (found == 1 && switches_ == switches) {
        // The strip's first Click is swallowed by the guard; the switch happens here.
        show_();
    }
}

void StkQtTabs::mouseDown(int button) {
    clickArmed_ = button != 2;
}

void StkQtTabs::click() {
    err::Guard(QStringLiteral("frmStkQt.tabStkQt_Click"), [&] {
        // The flag is good for one click, and skipping leaves clickArmed_ as it was.
        if (Kind().skipClick) {
            Kind().skipClick = false;
            return;
        }
        // An unarmed switch is dropped once and arms the next one.
        if (!clickArmed_) {
            clickArmed_ = true;
            return;
        }
        // Zeroed so that the former instrument's figures do not stand beside the new symbol.
        for (const StkQtLayout::Stat which :
             {StkQtLayout::Stat::ltp, StkQtLayout::Stat::tsq, StkQtLayout::Stat::tbq}) {
            layout_.stat(which).setText(QStringLiteral("0"));
        }
        layout_.symbol().setText(
            UnescapeAmpersands(layout_.tabs().tabText(layout_.tabs().currentIndex())));
        // The text came from the tab, not from typing: no look-ahead over the statistics.
        layout_.list().hide();
        show_();
    });
}

void StkQtTabs::select(int index, bool always) {
    QTabBar& tabs = layout_.tabs();
    if (index < 0 || index >= tabs.count()) {
        return;
    }
    {
        // Blocked so that click() does not run too: the depth is asked for at most once, below,
        // and the click flags stay untouched.
        const QSignalBlocker block(&tabs);
        tabs.setCurrentIndex(index);
    }
    if (!always && TabKey(tabs, index) == shown_) {
        return;
    }
    layout_.symbol().setText(UnescapeAmpersands(tabs.tabText(index)));
    layout_.list().hide();
    show_();
}

// Without a selected tab the index is -1, for which Qt returns an empty value, and so an empty
// board.
QString StkQtTabs::selectedBoard() const {
    return layout_.tabs().tabData(layout_.tabs().currentIndex()).toString();
}

void StkQtTabs::markShown() {
    shown_ = TabKey(layout_.tabs(), layout_.tabs().currentIndex());
    // The count lets add() see that a switch went through while it was selecting a tab.
    ++switches_;
}

// The tab is found by caption and board, not by a stored index. When none matches, the selection
// and the box stay as they are; show_() is not called in either case.
void StkQtTabs::backToShown() {
    QTabBar& tabs = layout_.tabs();
    for (int i = 0; i < tabs.count(); ++i) {
        if (TabKey(tabs, i) == shown_) {
            const QSignalBlocker block(&tabs);
            tabs.setCurrentIndex(i);
            layout_.symbol().setText(UnescapeAmpersands(tabs.tabText(i)));
            layout_.list().hide();
            return;
        }
    }
}

bool StkQtTabs::single() const {
    return layout_.tabs().count() == 1 && layout_.tabs().currentIndex() == 0;
}

}  // namespace depth
