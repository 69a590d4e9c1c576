/*
 * Keeps lists of callbacks by topic and key, and calls them for a delivery job. A list is not
 * changed in place: subscribing and unsubscribing build a new one and swap it in under
 * registryLock_, so a delivery can walk the list it holds without that lock. Each record has a
 * lock of its own, held while its callback runs, and a removed mark that stops deliveries still
 * using an older list. generation_ rises with each swap.
 */
#include "dispatcher.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pelk/platform/log.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/window.h"

namespace {

uint32_t NotifyMessage() {
    static const uint32_t message = platform::RegisterWindowMessage("NOTIFY");
    return message;
}

// Looked up anew each time, as the window may open or close while the bus runs.
bool ClientWindowExists() {
    return platform::FindWindow(nullptr, "Client") != 0;
}

}  // namespace

Dispatcher& Dispatcher::getDispatcher() {
    // Never destroyed: detached snapshot threads may still deliver while the process ends.
    static Dispatcher* const instance = new Dispatcher();
    return *instance;
}

// The caller must hold registryLock_, shared for reading or exclusive for replacing the list. Null
// means that the topic or the key was never subscribed.
SubscriberList* Dispatcher::getSubcriberList(std::string_view topic, std::string_view key) const {
    const auto topicEntry = registry_.find(topic);
    if (topicEntry == registry_.end()) {
        return nullptr;
    }
    const auto keyEntry = topicEntry->second.find(key);
    if (keyEntry == topicEntry->second.end()) {
        return nullptr;
    }
    // Entries are never removed and map nodes never move, so the address stays valid.
    return const_cast<SubscriberList*>(&keyEntry->second);
}

// Hands out shared ownership of the list, which therefore outlives the lock. The generation is
// read under the same lock as the list and writers raise it under the exclusive lock, so the two
// belong together and a relaxed load is enough.
bool Dispatcher::CurrentRecords(std::string_view topic, std::string_view key,
                                std::shared_ptr<const SubscriberRecords>& records,
                                uint64_t* generation) const {
    const std::shared_lock lock(registryLock_);
    if (generation != nullptr) {
        *generation = generation_.load(std::memory_order_relaxed);
    }
    const SubscriberList* list = getSubcriberList(topic, key);
    if (list == nullptr) {
        return false;
    }
    records = list->records;
    return true;
}

// Topic and key must not be null, as they are read as C strings. Duplicates are not looked for:
// subscribing the same identifier twice makes two records, and a delivery calls both.
int32_t Dispatcher::ProcessSubcribtion(int32_t identifier, const char* topic, const char* key,
                                       pelk::records::TopicCallback callback) {
    auto record = std::make_shared<Subcribers>();
    record->topic = platform::Bstr(topic);
    record->topic2 = platform::Bstr(topic);
    record->identifier = identifier;
    record->callback = callback;
    record->uiTopic = std::string_view(topic).starts_with("UI");

    const std::unique_lock lock(registryLock_);
    // try_emplace finds or creates both levels; a new pair gets an empty list first.
    SubscriberList& list = registry_[topic].try_emplace(key).first->second;
    // Copied rather than extended, because a delivery may be walking the old list; the new record
    // is seen by whoever fetches the list afterwards.
    auto grown = std::make_shared<SubscriberRecords>(*list.records);
    grown->push_back(std::move(record));
    list.records = std::move(grown);
    generation_.fetch_add(1, std::memory_order_release);
    return pelk::records::kBusOk;
}

// Marks the matching records first and replaces the list afterwards. The record locks are released
// before registryLock_ is taken: holding both could deadlock with a running callback that
// subscribes. An unknown pair or identifier also returns kBusOk.
int32_t Dispatcher::UnSubscribe(int32_t identifier, const char* topic, const char* key) {
    std::shared_ptr<const SubscriberRecords> records;
    if (!CurrentRecords(topic, key, records)) {
        return pelk::records::kBusOk;
    }
    // Taking each record's lock waits for a delivery to it that is running on another thread;
    // once marked, no delivery calls it again.
    std::vector<const Subcribers*> unlinked;
    for (const auto& record : *records) {
        if (record->identifier != identifier) {
            continue;
        }
        const std::lock_guard recordLock(record->lock);
        record->removed = true;
        unlinked.push_back(record.get());
    }
    if (unlinked.empty()) {
        return pelk::records::kBusOk;
    }
    const std::unique_lock lock(registryLock_);
    SubscriberList* list = getSubcriberList(topic, key);
    auto kept = std::make_shared<SubscriberRecords>();
    // Reads the list again, since it may have changed after the first look. Records are compared
    // by address, so a subscription made meanwhile with the same identifier stays; the list held
    // above keeps those addresses valid.
    for (const auto& record : *list->records) {
        if (std::find(unlinked.begin(), unlinked.end(), record.get()) == unlinked.end()) {
            kept->push_back(record);
        }
    }
    list->records = std::move(kept);
    generation_.fetch_add(1, std::memory_order_release);
    return pelk::records::kBusOk;
}

int32_t Dispatcher::DeliverToSubscribers(const DeliveryJob& job) {
    void* const data = job.request != nullptr ? static_cast<void*>(job.request) : job.data;
    for (const auto& record : *job.records) {
        const std::lock_guard recordLock(record->lock);
        // Checked under the record's lock, because the job's list may be older than an UnSubscribe
        // that has already returned.
        if (record->removed) {
            continue;
        }
        const bool notify = record->uiTopic && ClientWindowExists();
        record->callback(record->topic.get(), record->topic2.get(), data, job.lengthOrRowCallback);
        if (notify) {
            // The Client window accepts this from any thread without making the sender wait.
            platform::SendMessage(static_cast<uint32_t>(record->identifier), NotifyMessage(), 0, 0);
        }
    }
    return 0;
}

// Appends one line per record: topic "T", key "K" and identifier 7 give "T  :  K  :  7  :  " and
// the callback's address as a decimal number. The result is 0 even if the file cannot be opened.
int32_t Dispatcher::LogMap() const {
    const std::filesystem::path file = platform::MapPath("C:\\MapLog.txt");
    std::FILE* out = file.empty() ? nullptr : std::fopen(file.c_str(), "a+");
    if (out == nullptr) {
        return 0;
    }
    const std::shared_lock lock(registryLock_);
    for (const auto& [topic, keys] : registry_) {
        for (const auto& [key, list] : keys) {
            for (const auto& record : *list.records) {
                std::fprintf(out, "%s %s %s %s %d %s %lld \n", topic.c_str(), " : ", key.c_str(),
                             " : ", record->identifier, " : ",
                             static_cast<long long>(reinterpret_cast<intptr_t>(record->callback)));
            }
        }
    }
    std::fclose(out);
    return 0;
}

uint32_t Dispatcher::BSTRLen(const char16_t* text) {
    return platform::SysStringLen(text);
}

// The result comes from strdup, so the caller has to release it with free().
char* Dispatcher::BSTRtoChar(const char16_t* text) {
    return strdup(platform::NarrowLowBytes(text).c_str());
}

char16_t* Dispatcher::ChartoBSTR(const char* text) {
    return platform::WidenBytes(text == nullptr ? "" : text);
}

// The lock keeps lines from several threads apart, and closing the file each time writes the line
// out at once. If the file cannot be opened, the text is dropped silently.
void Dispatcher::LogException(const char* text) {
    Dispatcher& bus = getDispatcher();
    const std::lock_guard lock(bus.exceptionLock_);
    platform::CreateDirs("C:\\Temp");
    const std::filesystem::path file = platform::MapPath("C:\\Temp\\Dispatcher.txt");
    std::FILE* out = file.empty() ? nullptr : std::fopen(file.c_str(), "a+");
    if (out == nullptr) {
        return;
    }
    std::fprintf(out, "%s\n", text == nullptr ? "" : text);
    std::fclose(out);
}
