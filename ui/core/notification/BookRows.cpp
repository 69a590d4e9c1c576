#include "core/notification/BookRows.h"

namespace notification {

BookRowRoad& BookRows() {
    static BookRowRoad road;
    return road;
}

}  // namespace notification
