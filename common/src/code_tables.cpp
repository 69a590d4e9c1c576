#include "pelk/common/code_tables.h"

#include <atomic>

namespace pelk::common {
namespace {

// One value per component library (the layer is compiled into each), shared by its threads.
std::atomic<char> recordMode{'Q'};

}  // namespace

char GetRecordMode() {
    return recordMode.load();
}

void SetRecordMode(char mode) {
    recordMode.store(mode);
}

}  // namespace pelk::common
