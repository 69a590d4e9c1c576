#pragma once
// The special-board entry module as the board watch reaches it: operations by name
// ("cmd_Order_Click"), each given the window and, for key events, the key. The module
// registers its operations when it is built; until one is there, the window's own stand-in
// runs for the few the window needs to be usable (fresh panel, side, defaults, hiding), and any
// other event is dropped with nothing done.

#include <QString>

#include <cstdint>
#include <functional>

namespace forms {
class FormBase;
}

namespace board::Panel {

using Operation = std::function<void(forms::FormBase& window, int16_t& key)>;

void Register(const QString& name, Operation operation);
void Unregister(const QString& name);
bool Has(const QString& name);
// Runs the module's operation, else the stand-in; false when neither is there.
bool Forward(const QString& name, forms::FormBase& window, int16_t& key);
bool Forward(const QString& name, forms::FormBase& window);
// The module's lot of the panel's symbol (a lot can pass 16 bits); 0 while none is registered.
void RegisterGetLot(std::function<int32_t(forms::FormBase& window)> lot);
int32_t GetLot(forms::FormBase& window);
// The stand-ins' table (the window fills it once).
void RegisterStandIn(const QString& name, Operation operation);

}  // namespace board::Panel
