#pragma once
// The fund transaction ticket's checks before Accept sends: the chosen type's panel, each check
// failing with its message and the focus on the box at fault.

#include <QString>

namespace funds {

class TicketControls;

class TicketChecks {
public:
    explicit TicketChecks(const TicketControls& controls);

    // Whether the panel of the transaction type may be sent; false after the first failing
    // check's message, and for a type the ticket does not know.
    bool pass(const QString& type) const;

private:
    const TicketControls& c_;
};

}  // namespace funds
