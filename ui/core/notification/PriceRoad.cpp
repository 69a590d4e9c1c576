/*
 * A table built on first use holds one handler slot per kind of window, indexed by the kind's
 * number; registering swaps a slot's content and a notice calls it.
 */
#include "core/notification/PriceRoad.h"

#include <array>
#include <cstddef>
#include <utility>

namespace notification {
namespace {

// Count sizes the table and is no kind to pass.
std::array<PriceHandler, static_cast<size_t>(PriceWindow::Count)>& Handlers() {
    static std::array<PriceHandler, static_cast<size_t>(PriceWindow::Count)> handlers;
    return handlers;
}

}  // namespace

PriceHandler OnPricesReady(PriceWindow window, PriceHandler take) {
    return std::exchange(Handlers()[static_cast<size_t>(window)], std::move(take));
}

void PricesReady(PriceWindow window, intptr_t id) {
    if (const PriceHandler& take = Handlers()[static_cast<size_t>(window)]) {
        take(id);
    }
}

}  // namespace notification
