#pragma once
// The windows' handlers of notification rows, registered by operation name
// ("frmEQOrdBook.CallResponse") when the windows are built. A row whose consumer is missing
// drops its item with one DEBUG line per name.

#include <QString>

#include <cstdint>
#include <functional>

namespace notification::Consumers {

void Register(const QString& name, std::function<void()> consumer);
// The market windows' form: the consumer takes the market window's identifier.
void Register(const QString& name, std::function<void(intptr_t id)> consumer);
void Unregister(const QString& name);
bool Has(const QString& name);
// Runs the consumer; false (and the DEBUG line the first time) when none is registered.
bool Call(const QString& name);
// The same with the identifier; a consumer registered without one is called without it.
bool Call(const QString& name, intptr_t id);

}  // namespace notification::Consumers
