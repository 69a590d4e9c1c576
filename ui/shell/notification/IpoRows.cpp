/*
 * Every caller gets the same road, constructed on the first call.
 */
#include "shell/notification/IpoRows.h"

namespace notification {

IpoRowRoad& IpoRows() {
    static IpoRowRoad road;
    return road;
}

}  // namespace notification
