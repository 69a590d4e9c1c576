/*
 * Keeps a pair of marks for each of two margin windows, set by the menu command or the log-on, and
 * hands them out and clears them in one step when the window opens, so that a request is used up
 * once.
 */
#include "margins/MarginSubscriptions.h"

#include <utility>

#include "core/forms/FormRegistry.h"
#include "margins/frmMarginStatement.h"

namespace margins {

SubscribeMarks& SubscribeMarksOf(modules::MarginWindow window) {
    static SubscribeMarks statement;
    static SubscribeMarks equity;
    // Any value other than Statement falls to the equity marks, so a further window kind would
    // share them.
    return window == modules::MarginWindow::Statement ? statement : equity;
}

bool TakeSubscribe(modules::MarginWindow window) {
    const SubscribeMarks taken = std::exchange(SubscribeMarksOf(window), SubscribeMarks{});
    return taken.byMenu || taken.atLogon;
}

void MarginSubscriptions::SubscribeWhenOpened(modules::MarginWindow window) {
    SubscribeMarksOf(window).byMenu = true;
}

void MarginSubscriptions::SubscribeAfterLogon(bool subscribe) {
    SubscribeMarksOf(modules::MarginWindow::Statement).atLogon = subscribe;
    SubscribeMarksOf(modules::MarginWindow::EquityMargins).atLogon = subscribe;
}

// A statement never made has nothing to forget: none is made for it.
void MarginSubscriptions::ForgetStatementRequest() {
    if (forms::FormRegistry::Exists<frmMarginStatement>()) {
        forms::FormRegistry::Get<frmMarginStatement>().ForgetRequest();
    }
}

}  // namespace margins
