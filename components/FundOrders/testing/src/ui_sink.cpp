/*
 * Subscribes one callback per row of a topic table and turns each delivered record into owned
 * integers and strings. The row index is a template argument, so a plain function pointer knows
 * its record's layout without a context argument. Rows land in one list for the whole process,
 * guarded by a mutex, and each arrival wakes the waiters. All sinks share that list and one
 * subscriber id, so constructing a second sink empties what the first has collected.
 */
#include "pelk/funds/testing/ui_sink.h"

#include <condition_variable>
#include <cstring>
#include <mutex>

#include "pelk/dispatcher/client.h"
#include "pelk/platform/bstr.h"

namespace pelk::funds::testing {
namespace {

struct Shape {
    const char* topic;
    int ints;
    int texts;
};

// The records of the fund and IPO topics: integers first, then the string references.
constexpr Shape kShapes[] = {
    {"UIORDADDRSP", 1, 1},    {"UIMFRESMSG", 1, 11},  {"UIIPORESMSG", 1, 9},
    {"UIRESPCODE", 5, 17},    {"UIDTLQRYRP", 1, 24},  {"UIIPODTYRP", 1, 24},
    {"UINONMINIP", 2, 20},    {"UIMFINVDTLRP", 0, 3}, {"IPOINVDTLRP", 0, 3},
    {"UIDTLQRYDPRP", 0, 18},  {"UIIPODTLRP", 0, 18},  {"UIDTLQRYBNRP", 0, 11},
    {"IPODTLQRYBNRP", 0, 11}, {"UIQURYEND", 1, 0},
};
constexpr int32_t kSinkId = 0x000F0047;

std::mutex gMutex;
std::condition_variable gArrived;
std::vector<UiRow> gRows;

template <int Index>
int32_t OnRecord(const char16_t*, const char16_t*, void* data, intptr_t length) {
    const Shape& shape = kShapes[Index];
    // The references are 8 bytes each and start on an 8-byte boundary: 5 integers take 20 bytes,
    // so the texts begin at 24.
    const size_t textsAt = (static_cast<size_t>(shape.ints) * 4 + 7) / 8 * 8;
    const size_t size = shape.texts == 0 ? static_cast<size_t>(shape.ints) * 4
                                         : textsAt + static_cast<size_t>(shape.texts) * 8;
    // A null or short record is dropped without a row; a longer one is accepted and its tail
    // ignored.
    if (data == nullptr || length < static_cast<intptr_t>(size)) {
        return 0;
    }
    UiRow row;
    row.topic = shape.topic;
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (int i = 0; i < shape.ints; ++i) {
        int32_t v = 0;
        std::memcpy(&v, bytes + i * 4, 4);
        row.ints.push_back(v);
    }
    for (int i = 0; i < shape.texts; ++i) {
        const char16_t* text = nullptr;
        std::memcpy(&text, bytes + textsAt + static_cast<size_t>(i) * 8, sizeof text);
        row.texts.push_back(text == nullptr ? "<null>" : platform::NarrowLowBytes(text));
    }
    const std::lock_guard lock(gMutex);
    gRows.push_back(std::move(row));
    gArrived.notify_all();
    return 0;
}

// The fold expression runs the lambda once per table index, instantiating the matching OnRecord
// each time.
template <size_t... I>
void ForEach(std::index_sequence<I...>, bool subscribe) {
    const pelk::bus::Client bus;
    (
        [&] {
            if (subscribe) {
                bus.Subscribe(kSinkId, kShapes[I].topic, kShapes[I].topic,
                              &OnRecord<static_cast<int>(I)>);
            } else {
                bus.UnSubscribe(kSinkId, kShapes[I].topic, kShapes[I].topic);
            }
        }(),
        ...);
}

constexpr auto kAll = std::make_index_sequence<std::size(kShapes)>();

}  // namespace

UiSink::UiSink() {
    // Cleared before subscribing, so a record delivered during the subscription is kept.
    Clear();
    ForEach(kAll, true);
}

UiSink::~UiSink() {
    ForEach(kAll, false);
}

std::vector<UiRow> UiSink::Rows() const {
    const std::lock_guard lock(gMutex);
    return gRows;
}

std::vector<UiRow> UiSink::Rows(std::string_view topic) const {
    std::vector<UiRow> out;
    // Rows() returns a copy, so moving out of it leaves the shared list intact.
    for (UiRow& r : Rows()) {
        if (r.topic == topic) {
            out.push_back(std::move(r));
        }
    }
    return out;
}

size_t UiSink::Count(std::string_view topic) const {
    return Rows(topic).size();
}

bool UiSink::WaitFor(std::string_view topic, size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(gMutex);
    // The predicate runs under the lock and before the first wait, so rows that arrived earlier
    // count and can end the call at once.
    return gArrived.wait_for(lock, timeout, [&] {
        size_t count = 0;
        for (const UiRow& r : gRows) {
            count += r.topic == topic ? 1 : 0;
        }
        return count >= n;
    });
}

void UiSink::Clear() {
    const std::lock_guard lock(gMutex);
    gRows.clear();
}

}  // namespace pelk::funds::testing
