/*
 * Holds the single road, built on first use, that senders and receivers share.
 */
#include "shell/notification/FundRows.h"

namespace notification {

FundRowRoad& FundRows() {
    static FundRowRoad road;
    return road;
}

}  // namespace notification
