/*
 * Gives every caller the same MarketRowRoad, built on first use.
 */
#include "shell/notification/MarketRows.h"

namespace notification {

MarketRowRoad& MarketRows() {
    static MarketRowRoad road;
    return road;
}

}  // namespace notification
