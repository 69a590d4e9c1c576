#pragma once
// What the callback families share: the length check, the record copy and the tables of
// callbacks by topic. Internal to the notification road.

#include <QString>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/notification/Conversions.h"
#include "core/vb/VbNumber.h"
#include "pelk/platform/log.h"
#include "pelk/records/framework.h"
#include "shell/notification/Items.h"

namespace notification::callbacks {

using pelk::records::SnapshotRowCallback;
using pelk::records::TopicCallback;

struct TopicEntry {
    const char* topic;
    TopicCallback callback;
};
struct RowEntry {
    const char* snapshot;
    SnapshotRowCallback callback;
};
using TopicTable = std::vector<TopicEntry>;
using RowTable = std::vector<RowEntry>;

// The families' tables.
void AddRowCallbacks(TopicTable& topics, RowTable& rows);
void AddQueryCallbacks(TopicTable& topics);
void AddSessionCallbacks(TopicTable& topics);
void AddStatementCallbacks(TopicTable& topics);
void AddMarketCallbacks(TopicTable& topics, RowTable& rows);
void AddFundCallbacks(TopicTable& topics);
void AddIpoCallbacks(TopicTable& topics);

// A record shorter than its layout is dropped with one ERR line; it is never read.
inline bool LongEnough(const char16_t* topic, const void* data, intptr_t length, size_t size) {
    if (data != nullptr && length >= static_cast<intptr_t>(size)) {
        return true;
    }
    const QString name = topic != nullptr ? QString::fromUtf16(topic) : QStringLiteral("?");
    platform::LogLine(platform::LogLevel::Err, name.toStdString() + ": short record " +
                                                   std::to_string(data != nullptr ? length : 0) +
                                                   " < " + std::to_string(size));
    return false;
}

// A topic callback over a record of type Rec: checks the length, then Build(record).
template <typename Rec, void (*Build)(const Rec&)>
int32_t OnRecord(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    if (LongEnough(topic, data, length, sizeof(Rec))) {
        Build(*static_cast<const Rec*>(data));
    }
    return 0;
}

// A record copied as it comes, its strings from the field at `firstText` on (RowKinds.h).
template <typename Item, Mailbox<Item> Slots::*Box, size_t FirstText>
int32_t OnCopied(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    using Rec = typename Item::Record;
    if (LongEnough(topic, data, length, sizeof(Rec))) {
        (Road().*Box)
            .push(CopyRecord<Item>(*static_cast<const Rec*>(data), TextsFrom<Rec>(FirstText)));
    }
    return 0;
}

// A topic whose first word is all that is read.
template <Mailbox<int32_t>& (*Box)()>
int32_t OnFirstWord(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    if (LongEnough(topic, data, length, sizeof(int32_t))) {
        int32_t value = 0;
        std::memcpy(&value, data, sizeof value);
        Box().push(value);
    }
    return 0;
}

// A topic whose record is not read.
template <Mailbox<Signal>& (*Box)()>
int32_t OnSignal(const char16_t*, const char16_t*, void*, intptr_t) {
    Box().push(Signal{});
    return 0;
}

// A record copied whole: the integers as they are, every string as a text.
template <typename Item, typename Rec>
Item CopyAll(const Rec& record, size_t firstText) {
    return CopyRecord<Item>(record, TextsFrom<Rec>(firstText));
}

// A text of an item, converted in place.
template <typename Item, typename Rec>
void ToNumberText(Item& item, char16_t* Rec::*field) {
    item.text(field) = conv::NumberText(item.text(field));
}
template <typename Item, typename Rec>
void ToNumberValueText(Item& item, char16_t* Rec::*field) {
    item.text(field) = conv::NumberValueText(item.text(field));
}
template <typename Item, typename Rec>
void ToStrictNumberText(Item& item, char16_t* Rec::*field, const char* name) {
    item.text(field) = conv::StrictNumberText(item.text(field), name);
}
// Texts from index `from` to `to` (record order, inclusive), converted.
template <typename Item>
void RangeToNumberText(Item& item, size_t from, size_t to) {
    for (size_t i = from; i <= to && i < item.texts.size(); ++i) {
        item.texts[i] = conv::NumberText(item.texts[i]);
    }
}
template <typename Item>
void RangeToStrictNumberText(Item& item, size_t from, size_t to, const char* name) {
    for (size_t i = from; i <= to && i < item.texts.size(); ++i) {
        item.texts[i] = conv::StrictNumberText(item.texts[i], name);
    }
}

}  // namespace notification::callbacks

// A function that gives one of the road's mailboxes, for the callback templates.
#define ROAD_BOX(Type, Name, Member) \
    Mailbox<Type>& Name() {          \
        return Road().Member;        \
    }

// The offset of a record's field, for the text runs.
#define ROAD_TEXTS(Rec, First) (offsetof(pelk::records::Rec, First))
