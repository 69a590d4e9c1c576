#pragma once
// The windows' handlers of notification rows, registered by operation name
// ("frmEQOrdBook.CallResponse") when the windows are built. A row whose consumer is missing
// drops its item with one DEBUG line per name.

#include <QString>

#include <functional>

namespace notification::Consumers {

void Register(const QString& name, std::function<void()> consumer);
void Unregister(const QString& name);
bool Has(const QString& name);
// Runs the consumer; false (and the DEBUG line the first time) when none is registered.
bool Call(const QString& name);

}  // namespace notification::Consumers
