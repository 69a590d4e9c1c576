#pragma once
// The quick order entry's submission: the order button (authentication, the checks, one order
// add record filled from the boxes and sent, the message line, the boxes reset), and the
// answer to the order sent, whose price question re-sends exactly what was sent. It keeps the
// record filled and the record sent.

#include <QString>

#include <cstdint>
#include <string>

#include "entry/QuickTicketChecks.h"
#include "pelk/records/orders.h"

namespace forms {
class FormBase;
}

namespace entry {

struct QuickTicketControls;

class QuickTicketSubmit {
public:
    // The form is the sender of the orders.
    QuickTicketSubmit(const QuickTicketControls& controls, const forms::FormBase& form);
    QuickTicketSubmit(const QuickTicketSubmit&) = delete;
    QuickTicketSubmit& operator=(const QuickTicketSubmit&) = delete;

    void press();
    // Fills the order record from the boxes; none when a field cannot be put into it.
    void fillRecord();
    // The answer code of the last order this ticket sent ("UIORDVOIL").
    void answer(int32_t code);

    const QuickTicketChecks& checks() const { return checks_; }
    QuickTicketChecks& checks() { return checks_; }
    const pelk::records::OrderAddRec& sentRecord() const { return sent_.record; }
    const pelk::records::OrderAddRec& currentRecord() const { return current_.record; }
    bool hasSentRecord() const { return sent_.valid; }
    bool priceOverride() const { return priceOverride_; }
    int32_t lastSendResult() const { return lastSendResult_; }

private:
    // A record and the strings it points to, owned together.
    struct OwnedRecord {
        pelk::records::OrderAddRec record{};
        std::u16string investor, symbol, settlor, shortSellRef;
        bool valid = false;
        void Point();
    };

    // Sends the record; "Order Sent" only when a component took it.
    int32_t Send(const OwnedRecord& r);
    QString MessageText(const QString& sideText) const;
    void ResetAfterSend();

    const QuickTicketControls& c_;
    const forms::FormBase& form_;
    QuickTicketChecks checks_;
    OwnedRecord current_;
    OwnedRecord sent_;
    bool priceOverride_ = false;
    int32_t lastSendResult_ = 0;
};

}  // namespace entry
