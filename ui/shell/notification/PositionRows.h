#pragma once
// The position, exercise and conversion windows' rows, handed over typed as they are taken from
// their mailboxes. The windows take them through their registration
// (modules::RegisterWindow(...).row). GUI thread.

#include <QObject>

#include <cstdint>

#include "shell/notification/Items.h"

namespace notification {

class PositionRowRoad : public QObject {
    Q_OBJECT
public:
    PositionRowRoad() = default;

signals:
    void conversionRow(const notification::CtodItem& row);
    // The equity position query found nothing.
    void noPositions();
    // To the instance of the record's segment group, named by its window id.
    void derivPositionRow(intptr_t window, const notification::DerivPositionItem& row);
    void exerciseTradeRow(const notification::ExerciseTradeItem& row);
};

PositionRowRoad& PositionRows();

}  // namespace notification
