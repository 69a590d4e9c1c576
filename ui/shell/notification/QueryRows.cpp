/*
 * Gives every caller the same QueryRowRoad, built on first use.
 */
#include "shell/notification/QueryRows.h"

namespace notification {

QueryRowRoad& QueryRows() {
    static QueryRowRoad road;
    return road;
}

}  // namespace notification
