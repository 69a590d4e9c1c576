#include "shell/notification/StatementRows.h"

namespace notification {

StatementRowRoad& StatementRows() {
    static StatementRowRoad road;
    return road;
}

}  // namespace notification
