#pragma once
// The statement, transfer, margin and trader limit windows' rows, handed over typed as they are
// taken from their mailboxes. The windows take them through their registration
// (modules::RegisterWindow(...).row). GUI thread.

#include <QObject>

#include <cstdint>

#include "shell/notification/Items.h"

namespace notification {

class StatementRowRoad : public QObject {
    Q_OBJECT
public:
    StatementRowRoad() = default;

signals:
    // The pay-in/pay-out rows of the first and the second equity exchange, then their end.
    void payInOutRow(const notification::PayInOutItem& row);
    void payInOutBseRow(const notification::PayInOutItem& row);
    void payInOutEnd();
    // The derivative margin rows go to one instance, named by its window id.
    void fnoMarginHeader(intptr_t window, const notification::ConsolidatedHeaderItem& row);
    void fnoMarginRow(intptr_t window, const notification::ConsolidatedRowItem& row);
    void fnoMarginFlag(intptr_t window, int32_t flag);
};

StatementRowRoad& StatementRows();

}  // namespace notification
