#include "watch/BoardPanel.h"

#include <QHash>

namespace board::Panel {
namespace {

QHash<QString, Operation>& Module() {
    static QHash<QString, Operation> operations;
    return operations;
}

QHash<QString, Operation>& StandIns() {
    static QHash<QString, Operation> operations;
    return operations;
}

std::function<int32_t(forms::FormBase&)>& Lot() {
    static std::function<int32_t(forms::FormBase&)> lot;
    return lot;
}

}  // namespace

void RegisterGetLot(std::function<int32_t(forms::FormBase& window)> lot) {
    Lot() = std::move(lot);
}

int32_t GetLot(forms::FormBase& window) {
    return Lot() ? Lot()(window) : 0;
}

void Register(const QString& name, Operation operation) {
    Module().insert(name, std::move(operation));
}

void Unregister(const QString& name) {
    Module().remove(name);
}

bool Has(const QString& name) {
    return Module().contains(name);
}

void RegisterStandIn(const QString& name, Operation operation) {
    StandIns().insert(name, std::move(operation));
}

bool Forward(const QString& name, forms::FormBase& window, int16_t& key) {
    const auto found = Module().constFind(name);
    if (found != Module().constEnd()) {
        (*found)(window, key);
        return true;
    }
    const auto standIn = StandIns().constFind(name);
    if (standIn != StandIns().constEnd()) {
        (*standIn)(window, key);
        return true;
    }
    return false;
}

bool Forward(const QString& name, forms::FormBase& window) {
    int16_t none = 0;
    return Forward(name, window, none);
}

}  // namespace board::Panel
