#include "margins/MarginSubscriptions.h"

#include <utility>

namespace margins {

SubscribeMarks& SubscribeMarksOf(modules::MarginWindow window) {
    static SubscribeMarks statement;
    static SubscribeMarks equity;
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

}  // namespace margins
