// The module-list reader on arbitrary bytes, with and without the company tag: it must stay
// within its limits whatever the text holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pelk/update/module_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const bool tag : {true, false}) {
        const pelk::update::ModuleList list = pelk::update::ParseModuleList(text, tag);
        if (list.records.size() > pelk::update::kMaxListRecords ||
            list.company.size() > pelk::update::kMaxListField) {
            std::abort();
        }
        for (const auto& r : list.records) {
            if (r.ModuleName.empty() || r.SourceName.size() > pelk::update::kMaxListField ||
                r.ModuleName.size() > pelk::update::kMaxListField ||
                r.RelativePath.size() > pelk::update::kMaxListField ||
                r.Stamp.size() > pelk::update::kMaxListField) {
                std::abort();
            }
            pelk::update::CompareLMTS(r.Stamp, r.Stamp);
        }
    }
    return 0;
}
