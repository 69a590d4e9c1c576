#pragma once
// The IPO application's checks before Accept fills its order record, in their order: the
// application, the applicant's PAN, the amount, the depository account, the payment, then the
// bids against each other, the lot, the minimum quantity and the price band. Equal bids are a
// question; every other failure is its message with the focus on the box at fault.

class QLineEdit;
class QString;
class QWidget;

namespace ipo {

class EntryControls;

// A failed check: its message, then the focus on the control at fault (only while it takes the
// focus, unless `onlyIfEnabled` is false); false.
bool Refuse(QWidget* focus, const QString& text, bool onlyIfEnabled = true);

class EntryChecks {
public:
    explicit EntryChecks(const EntryControls& controls);

    // False after the first check that failed, or a question answered no.
    bool pass() const;

private:
    // The checks of pass(), in its order; each false after its refusal.
    bool application() const;
    bool applicantPan() const;
    bool amount() const;
    bool depository() const;
    bool payment() const;
    bool equalBids() const;
    bool bidValues() const;
    bool lots() const;
    bool minimumQuantities() const;
    bool priceBand() const;
    bool bidsWhole() const;
    // The bid's quantity and price boxes, bids counted from 1.
    QLineEdit* quantity(int bid) const;
    QLineEdit* price(int bid) const;

    const EntryControls& c_;
};

}  // namespace ipo
