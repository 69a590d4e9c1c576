#pragma once
// The fund transaction ticket's order record: the slots every type writes, the chosen type's
// panel, the delivery, then the record sent on "MFCKREQ" and the line in the message centre.
// It reads the ticket's controls and writes the shared order record.

#include <QString>

#include <cstdint>

namespace forms {
class VbComboBox;
}
class QLineEdit;

namespace funds {

class FundOrderRecord;
class TicketControls;

class TicketOrder {
public:
    explicit TicketOrder(const TicketControls& controls);

    // Sends the order of the transaction type; the send's result, 0 when it went.
    int32_t send(const QString& type);

private:
    // What the order log line tells of the order sent: its units, or its amount.
    struct SentQuantity {
        QString units, amount;
        bool byAmount = true;
    };
    // The chosen type's panel into the order record; each gives the amount (or quantity) sent.
    QString PutPurchase(FundOrderRecord& r, bool sip, bool registered);
    QString PutAdditionalPurchase(FundOrderRecord& r, bool registered);
    SentQuantity PutSwitchOrRedeem(FundOrderRecord& r, bool sw, bool registered);
    QString PutPlan(FundOrderRecord& r, bool swp, bool registered);
    void PutHoldingBank(FundOrderRecord& r, const QString& folio, bool registered) const;
    static void PutSystematic(FundOrderRecord& r, const QLineEdit* cheques,
                              const forms::VbComboBox* frequency, const forms::VbComboBox* dates);
    void PutDelivery(FundOrderRecord& r);

    const TicketControls& c_;
};

}  // namespace funds
