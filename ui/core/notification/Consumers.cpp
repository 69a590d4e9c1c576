#include "core/notification/Consumers.h"

#include <QHash>
#include <QSet>

#include "pelk/platform/log.h"

namespace notification::Consumers {
namespace {

// GUI thread only.
QHash<QString, std::function<void()>>& Table() {
    static QHash<QString, std::function<void()>> table;
    return table;
}

QSet<QString>& Reported() {
    static QSet<QString> reported;
    return reported;
}

}  // namespace

void Register(const QString& name, std::function<void()> consumer) {
    Table().insert(name, std::move(consumer));
}

void Unregister(const QString& name) {
    Table().remove(name);
}

bool Has(const QString& name) {
    return Table().contains(name);
}

bool Call(const QString& name) {
    const auto it = Table().constFind(name);
    if (it == Table().constEnd() || !*it) {
        if (!Reported().contains(name)) {
            Reported().insert(name);
            platform::LogLine(platform::LogLevel::Debug,
                              "no consumer for " + name.toStdString() + "; item dropped");
        }
        return false;
    }
    const std::function<void()> consumer = *it;  // the consumer may re-register itself
    consumer();
    return true;
}

}  // namespace notification::Consumers
