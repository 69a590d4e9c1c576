#pragma once
// The main program's subscriptions on the bus. Each (identifier, topic, key, callback) is
// subscribed once per process: asking again (a second log-on, the password window opened
// again) is skipped with a DEBUG line, so that no delivery runs a callback twice.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string_view>

#include "core/forms/LateBinding.h"
#include "pelk/records/framework.h"
#include "shell/notification/Topics.h"

namespace notification::MainSubscriptions {

// Subscribes the topic (key = topic) with the road's callback of that topic. False when it
// was already subscribed, when the road has no callback for it or the bus refused it.
bool Subscribe(int32_t id, const QString& topic,
               const forms::Caller& caller = forms::Caller::current());
bool Subscribe(int32_t id, const QString& topic, const QString& key,
               pelk::records::TopicCallback callback);
// Whether the identifier has the topic subscribed in this process.
bool Subscribed(int32_t id, const QString& topic);
// Asks a snapshot with the road's row callback of that snapshot.
int32_t GetSnapshot(int32_t id, const QString& snapshot, void* data, int32_t length);
// A text a snapshot request points at. The bus copies the request record but not the texts
// it points to, and reads them on its delivery thread, which may run after the asking window
// has gone or asked again; so the texts live for the whole run, one copy of each distinct text.
char16_t* KeptRequestText(std::u16string_view text);

// The start-up's topics: the main window's own (subscribed before the Client window exists)
// and the Client window's; the after-log-on topics.
inline const QStringList kMainWindowTopics = {
    topics::MRGGRP,  topics::UIDISCON,  topics::SINKTIME,   topics::UISYSINFO,
    topics::UIALERT, topics::UIROLEMAP, topics::UIMNUSYSEND};
inline const QStringList kStartupTopics = {
    topics::UIQURYEND,  topics::UIREQUEST,   topics::ENBLREFSH,  topics::ORDERRES,
    topics::REQTUXERR,  topics::UIUSRRESP,   topics::UISYSP,     topics::STRMDIS,
    topics::APPLERR,    topics::UIORDADDRSP, topics::USRSTANP,   topics::UIALERTDWN,
    topics::UINEWS,     topics::UISTKVIEWP,  topics::UISTACRP,   topics::UICASHSMRY,
    topics::UICASHDETL, topics::UINETCASH,   topics::UIMFRESMSG, topics::UIIPORESMSG};
inline const QStringList kSessionTopics = {topics::UILOGOFP, topics::UIORDVOIL, topics::UISTATS,
                                           topics::UIBOARDWISE, topics::UIMKTWISE};
// Subscribes each topic of the list; gives the number newly subscribed.
int SubscribeAll(int32_t id, const QStringList& topics,
                 const forms::Caller& caller = forms::Caller::current());

// Forgets what was subscribed (tests; the bus keeps its own records).
void ForgetForTests();

}  // namespace notification::MainSubscriptions
