#pragma once
// The IPO application's bids and what follows from them: each bid's value, the order value
// (the highest bid, discounted where the issue offers a discount), the cheque amount, the
// cut-off price and the part-payment offer. It keeps the figures the window remembers across
// applications; the window wires the bid boxes to it.

#include <QString>

#include <cstdint>

class QLineEdit;

namespace ipo {

class EntryControls;

class EntryValues {
public:
    explicit EntryValues(const EntryControls& controls);

    // A bid's quantity or price changed (bids count from 1); the first bid's each way.
    void bidChanged(int bid);
    void firstQuantityChanged();
    void firstPriceChanged();
    // The recomputation run by every change of the three value boxes.
    void recompute();
    // The order value changed: the cut-off price is offered within the retail value.
    void amountChanged();
    void cutOffTicked();
    void partPaymentTicked();
    // Up and down arrows in a quantity box step it by the lot.
    void quantityArrow(QLineEdit* box, int16_t& keyCode);
    void clearBids();

    // Figures the window remembers across applications.
    double OrderValue = 0;
    double MaxBidQty = 0;
    QString FullChequeAmt;
    QString mPartPayAmount;
    int16_t BidLotStep = 0;

private:
    void SetChequeAmount();

    const EntryControls& c_;
};

}  // namespace ipo
