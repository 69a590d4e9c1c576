#include "shell/notification/Items.h"
#include "shell/notification/Topics.h"

namespace notification::rows {

#define PELK_ROW_SIGNAL(topic, Item, ...)             \
    RowSignal<Item>& topic() {                        \
        static RowSignal<Item> signal{topics::topic}; \
        return signal;                                \
    }
#define PELK_NO_SIGNAL(topic, Item, ...)
PELK_ROAD_ROWS(PELK_ROW_SIGNAL, PELK_NO_SIGNAL, PELK_NO_SIGNAL, PELK_NO_SIGNAL, PELK_ROW_SIGNAL)
#undef PELK_ROW_SIGNAL
#undef PELK_NO_SIGNAL

}  // namespace notification::rows
