#pragma once
// The quick order entry's checks before a send, in their order, the first failure told with
// its message and the focus in its box (the shared ValidationFailed tells the result); and the
// lot and tick test.

#include <QString>

namespace entry {

struct QuickTicketControls;

class QuickTicketChecks {
public:
    explicit QuickTicketChecks(const QuickTicketControls& controls);

    void run();
    bool lotAndTick();
    // The open price of the symbol in 1/10000, empty when its series is refused.
    QString openPrice() const;

private:
    const QuickTicketControls& c_;
};

}  // namespace entry
