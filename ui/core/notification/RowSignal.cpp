#include "core/notification/RowSignal.h"

// The typed signals share their base's meta-object.
#include "moc_RowSignal.cpp"
