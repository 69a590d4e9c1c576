#pragma once
// The market windows' query rows, handed over typed as they are taken from their mailboxes. The
// windows take them through their registration (modules::RegisterWindow(...).row). GUI thread.

#include <QObject>

#include "shell/notification/Items.h"

namespace notification {

class MarketRowRoad : public QObject {
    Q_OBJECT
public:
    MarketRowRoad() = default;

signals:
    // An index update, its name already the sector's description, to each index window in
    // turn; a window may rewrite the row's kept net-change text for the windows after it.
    void indicesRow(notification::IndexItem& row);
    void indexConfigRow(notification::IndexItem& row);
    void indexRow(notification::IndexItem& row);
    void sensexRow(notification::IndexItem& row);
    // An odd-lot row for the board window 1 to 4 that is open.
    void boardRow(const notification::OddLotItem& row, int board);
};

MarketRowRoad& MarketRows();

}  // namespace notification
