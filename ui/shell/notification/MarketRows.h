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
    void circuitRow(const notification::CircuitItem& row);
};

MarketRowRoad& MarketRows();

}  // namespace notification
