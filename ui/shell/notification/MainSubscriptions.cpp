/*
 * Subscribes topics on the bus, asks it for snapshots, and remembers each accepted (id, topic,
 * key, callback) so that a repeat never reaches the bus. The short Subscribe looks up the callback
 * and passes on to the long one, which does the marking and the bus call. One mutex guards the set
 * of marks; the kept request texts have their own.
 */
#include "shell/notification/MainSubscriptions.h"

#include <QByteArray>

#include <mutex>
#include <set>
#include <tuple>

#include <algorithm>
#include "shell/notification/mdlCallBack.h"

#include "pelk/platform/library.h"
#include "pelk/platform/log.h"

namespace notification::MainSubscriptions {
namespace {

namespace rec = pelk::records;

using Key = std::tuple<int32_t, QString, QString, intptr_t>;

std::mutex gMutex;
std::set<Key>& Done() {
    static std::set<Key> done;
    return done;
}

template <typename Fn>
Fn* Bus(const char* entry) {
    // The load is tried once for each Fn type, at its first use, and a result of 0 is kept too;
    // the entry is looked up anew on each call.
    static const uint32_t bus = platform::LoadLibrary("Dispatcher.dll");
    return bus != 0 ? platform::BindProc<Fn>(bus, entry) : nullptr;
}

}  // namespace

bool Subscribe(int32_t id, const QString& topic, const forms::Caller& caller) {
    const rec::TopicCallback callback = CallbackFor(topic);
    if (callback == nullptr) {
        // A topic the road has no callback for is a misspelt or dropped name: the journal says
        // so, where the road tests look.
        forms::NotAvailable(QStringLiteral("the callback of ") + topic, caller);
    }
    // A null callback still goes on to the overload, which logs it and returns false.
    return Subscribe(id, topic, topic, callback);
}

bool Subscribed(int32_t id, const QString& topic) {
    const std::lock_guard lock(gMutex);
    // Key and callback are ignored here, so a subscription of the topic under another key counts
    // as well.
    return std::any_of(Done().begin(), Done().end(), [&](const Key& k) {
        return std::get<0>(k) == id && std::get<1>(k) == topic;
    });
}

bool Subscribe(int32_t id, const QString& topic, const QString& key, rec::TopicCallback callback) {
    if (callback == nullptr) {
        platform::LogLine(platform::LogLevel::Err,
                          "no callback for " + topic.toStdString() + "; not subscribed");
        return false;
    }
    {
        const std::lock_guard lock(gMutex);
        // Looking up and marking are one insert under the lock, so of two threads asking for the
        // same subscription only one goes on. The lock ends with this block: gMutex is not
        // recursive, and a callback that ran during the bus call and came back here would deadlock
        // if it were held.
        if (!Done().insert({id, topic, key, reinterpret_cast<intptr_t>(callback)}).second) {
            platform::LogLine(platform::LogLevel::Debug,
                              topic.toStdString() + " already subscribed; skipped");
            return false;
        }
    }
    auto* subscribe = Bus<rec::SubscribeTopicFn>("SubscribeTopic");
    if (subscribe == nullptr) {
        platform::LogLine(platform::LogLevel::Err,
                          "the bus is not there: " + topic.toStdString() + " not subscribed");
        const std::lock_guard lock(gMutex);
        // Taking the mark back keeps a later attempt from being skipped as a duplicate.
        Done().erase({id, topic, key, reinterpret_cast<intptr_t>(callback)});
        return false;
    }
    // The byte arrays are named because tp and kp point into them; pointers into temporaries would
    // dangle before the call.
    const QByteArray t = topic.toLatin1();
    const QByteArray k = key.toLatin1();
    const char* tp = t.constData();
    const char* kp = k.constData();
    int32_t subscriber = id;
    subscribe(&subscriber, &tp, &kp, callback);
    return true;
}

int32_t GetSnapshot(int32_t id, const QString& snapshot, void* data, int32_t length) {
    auto* get = Bus<rec::GetSnapshotFn>("GetSnapshot");
    const rec::SnapshotRowCallback row = RowCallbackFor(snapshot);
    // Without the entry or a row callback the bus is not asked at all, and the caller gets the
    // same code for both.
    if (get == nullptr || row == nullptr) {
        return rec::kBusNoSubscriber;
    }
    const QByteArray t = snapshot.toLatin1();
    const char* tp = t.constData();
    int32_t asker = id;
    int32_t len = length;
    // The snapshot name serves as both topic and key, and the bus receives the addresses of local
    // copies of the id and length.
    return get(&asker, &tp, &tp, data, &len, reinterpret_cast<intptr_t>(row));
}

char16_t* KeptRequestText(std::u16string_view text) {
    static std::mutex mutex;
    static std::set<std::u16string, std::less<>> texts;
    const std::lock_guard lock(mutex);
    auto found = texts.find(text);
    if (found == texts.end()) {
        // A set's nodes do not move when others are added, so pointers given out earlier stay
        // valid, even for short strings stored inside the string object. Nothing is erased: asking
        // for "ABC" twice gives the same pointer.
        found = texts.emplace(text).first;
    }
    // The providers only read the texts; the records name them without const.
    return const_cast<char16_t*>(found->data());
}

int SubscribeAll(int32_t id, const QStringList& topics, const forms::Caller& caller) {
    int added = 0;
    for (const QString& topic : topics) {
        // Only new subscriptions count: three topics of which one was subscribed before give 2.
        added += Subscribe(id, topic, caller) ? 1 : 0;
    }
    return added;
}

void ForgetForTests() {
    const std::lock_guard lock(gMutex);
    Done().clear();
}

}  // namespace notification::MainSubscriptions
