#include "shell/notification/SessionRows.h"

namespace notification {

SessionRowRoad& SessionRows() {
    static SessionRowRoad road;
    return road;
}

}  // namespace notification
