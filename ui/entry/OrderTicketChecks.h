#pragma once
// The order ticket's checks before an order or a modification goes out: the fields in a fixed
// order, the first failure told with its message, its red caption and the focus in its box; and
// the lot and tick test against the instrument master.

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace refdata {
struct DisplayNameSet;
}

namespace entry {

struct OrderTicketControls;

// What one press of the order button came to.
struct PressOutcome {
    bool validationFailed = false;
    // A failed check put the keyboard into the field it named.
    bool checkFocused = false;
    bool sendConfirmed = false;
};

class OrderTicketChecks {
public:
    OrderTicketChecks(const OrderTicketControls& controls, PressOutcome& press);

    // The fields' checks; a failure marks the press failed.
    void run();
    // The quantity's lot and the price's tick; false after the message of the first that fails.
    bool lotAndTick();
    // The open price of the instrument in the boxes, in 1/10000; empty after a message when the
    // symbol cannot be read.
    QString openPrice() const;

private:
    // What the checks read from the ticket, once before the first.
    struct Entry {
        int edition;
        const refdata::DisplayNameSet& names;
        QString type;  // the product
        QString exchange;
        QString symbol;
        QString fill;
        QString priceType;
        QString side;  // the order button's caption
        bool equity;
        QString disclosedWord;  // the disclosed quantity's name in the messages
    };
    // The checks of run(), in its order; the first that fails ends the run.
    void symbolForm(const Entry& e);   // the symbol's form
    void minimumFill(const Entry& e);  // of the second Rix market
    void symbolKnown(const Entry& e);
    void orderQuantity();
    void orderPrice(const Entry& e);        // of a priced order
    void stopLimitTrigger(const Entry& e);  // by side
    void disclosedQuantity(const Entry& e);
    void validityDate();               // none before the session date
    void stopTrigger(const Entry& e);  // stop orders need one
    void protection();
    // Asked; No is the default, so that one Enter cannot send an order over the limit.
    void supervisorLimits();
    void investor();                  // whose order
    void deviations(const Entry& e);  // the edition's deviation questions
    // A failed check: its message, red caption, focus and emptied box; nothing more runs.
    [[noreturn]] void Fail(const QString& text, const QString& title, int flags, QLabel* label,
                           QWidget* focus, QLineEdit* emptied, bool focusOnlyWhenUsable = false);

    const OrderTicketControls& c_;
    PressOutcome& press_;
};

}  // namespace entry
