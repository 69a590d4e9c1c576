#include "shell/notification/mdlCallBack.h"

#include "shell/notification/CallBackSupport.h"

namespace notification {
namespace {

struct Tables {
    callbacks::TopicTable topics;
    callbacks::RowTable rows;
    Tables() {
        callbacks::AddRowCallbacks(topics, rows);
        callbacks::AddQueryCallbacks(topics);
        callbacks::AddSessionCallbacks(topics);
        callbacks::AddStatementCallbacks(topics);
        callbacks::AddMarketCallbacks(topics, rows);
        callbacks::AddFundCallbacks(topics);
        callbacks::AddIpoCallbacks(topics);
#define PELK_COPIED_ROW(topic, Item, ...) \
    __VA_OPT__(topics.push_back(          \
        {#topic, callbacks::OnCopied<Item, &Slots::topic, offsetof(Item::Record, __VA_ARGS__)>});)
#define PELK_CONVERTED_ROW(topic, Item, ...)
        PELK_ROAD_ROWS(PELK_COPIED_ROW, PELK_COPIED_ROW, PELK_COPIED_ROW, PELK_COPIED_ROW,
                       PELK_CONVERTED_ROW)
#undef PELK_COPIED_ROW
#undef PELK_CONVERTED_ROW
    }
};

const Tables& All() {
    static const Tables tables;
    return tables;
}

}  // namespace

Slots& Road() {
    // Never destroyed: link and snapshot threads may still deliver into a mailbox while the
    // process ends, as the bus itself allows.
    static Slots* const road = new Slots();
    return *road;
}

pelk::records::TopicCallback CallbackFor(const QString& topic) {
    for (const callbacks::TopicEntry& e : All().topics) {
        if (topic == QLatin1String(e.topic)) {
            return e.callback;
        }
    }
    return nullptr;
}

pelk::records::SnapshotRowCallback RowCallbackFor(const QString& snapshot) {
    for (const callbacks::RowEntry& e : All().rows) {
        if (snapshot == QLatin1String(e.snapshot)) {
            return e.callback;
        }
    }
    return nullptr;
}

QStringList CallbackTopics() {
    QStringList topics;
    for (const callbacks::TopicEntry& e : All().topics) {
        topics << QString::fromLatin1(e.topic);
    }
    return topics;
}

}  // namespace notification
