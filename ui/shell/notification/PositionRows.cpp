/*
 * Gives every caller the same PositionRowRoad, built on first use.
 */
#include "shell/notification/PositionRows.h"

namespace notification {

PositionRowRoad& PositionRows() {
    static PositionRowRoad road;
    return road;
}

}  // namespace notification
