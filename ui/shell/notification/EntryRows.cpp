/*
 * Creates the one road on the first call and returns it afterwards.
 */
#include "shell/notification/EntryRows.h"

namespace notification {

EntryRowRoad& EntryRows() {
    static EntryRowRoad road;
    return road;
}

}  // namespace notification
