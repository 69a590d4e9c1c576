#include "pelk/update/update_log.h"

#include <cstdint>
#include <string>

#include "pelk/common/log_binding.h"

namespace pelk::update {

namespace {

constexpr int32_t kLogTypeFile = 2;

}  // namespace

void BindUpdateLog() {
    common::BindWriteLog();
}

void WriteUpdateLog(std::string_view text) {
    if (common::BoundWriteLog() == nullptr) {
        common::BindWriteLog();
    }
    std::string line(text);
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
        }
    }
    common::LayerWriteLog(kLogTypeFile, common::kLogWarn, line);
}

}  // namespace pelk::update
