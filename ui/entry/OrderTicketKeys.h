#pragma once
// The keys of the order ticket's price and quantity boxes: stepping with the arrows (prices in
// 1/10000, quantities by the lot or the increment), the character filters and the 32-bit
// guards, the quantity presets of a new order and the letter shortcuts.

#include <cstdint>
#include <utility>

class frmEQOrderEntry;

namespace entry {

struct OrderTicketControls;

class OrderTicketKeys {
public:
    OrderTicketKeys(frmEQOrderEntry& ticket, const OrderTicketControls& controls);
    OrderTicketKeys(const OrderTicketKeys&) = delete;
    OrderTicketKeys& operator=(const OrderTicketKeys&) = delete;

    void wire();

private:
    // The price step of the instrument in 1/10000, and the decimals it is shown with.
    std::pair<int64_t, int> PriceStep() const;
    int32_t QuantityStep() const;
    // The quantity a new order starts with, on the first focus after an opening.
    void QuantityPresets();

    frmEQOrderEntry& ticket_;
    const OrderTicketControls& c_;
    // The quantity box holds what the dealer typed (or stepped, or chose by a letter) rather
    // than what an opener or a preset wrote: no later focus may overwrite it.
    bool quantityTyped_ = false;
    bool presetting_ = false;
};

}  // namespace entry
