#pragma once
// The topics the windows and the road subscribe and take, each written once: a window names a
// topic by its constant, topics::UITOPGLP, so that a misspelt topic does not compile. The text of
// each constant is its identifier, the topic the bus carries. The kinds of row come from
// RowKinds.h; the others are listed here.

#include "shell/notification/RowKinds.h"

// The topics the road takes beside the kinds of row: the book rows, drained under their own
// codes, the topics that share another's mailbox (Items.h, Slots) and those of the start-up
// that no kind of row takes.
#define PELK_OTHER_TOPICS(TOPIC) \
    TOPIC(UIALERT)               \
    TOPIC(REQTUXERR)             \
    TOPIC(APPLERR)               \
    TOPIC(ORDSNAP)               \
    TOPIC(FOSPORDSNAP)           \
    TOPIC(CTODSNAP)              \
    TOPIC(TRDSNAP)               \
    TOPIC(FOTRDSNAP)             \
    TOPIC(UIORCANP)              \
    TOPIC(UIFOORCANACPP)         \
    TOPIC(CTODACRP)              \
    TOPIC(UIBULKDLRQ)            \
    TOPIC(UIALERTDWN)            \
    TOPIC(UIIPODTYRP)            \
    TOPIC(UIFOCONHDRSP)          \
    TOPIC(UIFOCONSRSP)           \
    TOPIC(UIFOHDFLGRSP)

namespace topics {

#define PELK_TOPIC(topic, ...) inline constexpr char topic[] = #topic;
PELK_ROAD_ROWS(PELK_TOPIC, PELK_TOPIC, PELK_TOPIC, PELK_TOPIC, PELK_TOPIC)
PELK_OTHER_TOPICS(PELK_TOPIC)
#undef PELK_TOPIC

}  // namespace topics
