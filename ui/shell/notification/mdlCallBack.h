#pragma once
// The main program's topic and row callbacks (one source file per family of topics). Each runs
// on the publisher's thread, checks the record's length, copies it with its strings into an
// item, applies its topic's conversions and pushes the item into the topic's mailbox; it never
// touches a window. The subscriptions and the snapshot requests find them by topic.

#include <QString>
#include <QStringList>

#include "pelk/records/framework.h"

namespace notification {

// The topic callback of a topic ("UIORDQRYP"); null for a topic the road does not take.
pelk::records::TopicCallback CallbackFor(const QString& topic);
// The snapshot row callback of a snapshot ("ORDSNAP"); null when none.
pelk::records::SnapshotRowCallback RowCallbackFor(const QString& snapshot);
// Every topic with a callback.
QStringList CallbackTopics();

// The last text of "UIALERT", which nothing shows.
QString LastAlertText();

}  // namespace notification
