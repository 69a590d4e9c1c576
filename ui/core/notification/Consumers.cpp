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

QHash<QString, std::function<void(intptr_t)>>& IdTable() {
    static QHash<QString, std::function<void(intptr_t)>> table;
    return table;
}

void ReportMissing(const QString& name) {
    static QSet<QString> reported;
    if (!reported.contains(name)) {
        reported.insert(name);
        platform::LogLine(platform::LogLevel::Debug,
                          "no consumer for " + name.toStdString() + "; item dropped");
    }
}

}  // namespace

void Register(const QString& name, std::function<void()> consumer) {
    Table().insert(name, std::move(consumer));
}

void Register(const QString& name, std::function<void(intptr_t)> consumer) {
    IdTable().insert(name, std::move(consumer));
}

void Unregister(const QString& name) {
    Table().remove(name);
    IdTable().remove(name);
}

bool Has(const QString& name) {
    return Table().contains(name) || IdTable().contains(name);
}

bool Call(const QString& name, intptr_t id) {
    const auto it = IdTable().constFind(name);
    if (it == IdTable().constEnd() || !*it) {
        return Call(name);
    }
    const std::function<void(intptr_t)> consumer = *it;
    consumer(id);
    return true;
}

bool Call(const QString& name) {
    const auto it = Table().constFind(name);
    if (it == Table().constEnd() || !*it) {
        ReportMissing(name);
        return false;
    }
    const std::function<void()> consumer = *it;  // the consumer may re-register itself
    consumer();
    return true;
}

}  // namespace notification::Consumers
