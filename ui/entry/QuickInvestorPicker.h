#pragma once
// The quick order entry's investor picker: the investors whose id begins with the typed text
// drop down under the box in a small window of their own, a pick fills the box, and the
// investor's name shows beside the ticket.

namespace forms {
class VbForm;
}

namespace entry {

struct QuickTicketControls;

class QuickInvestorPicker {
public:
    // Its list is a child of the form, which tells it the investor box's keys and focus.
    QuickInvestorPicker(QuickTicketControls& controls, forms::VbForm& form);
    QuickInvestorPicker(const QuickInvestorPicker&) = delete;
    QuickInvestorPicker& operator=(const QuickInvestorPicker&) = delete;

    // The list under the investor box and the box's keys.
    void build();
    // The investor's name (and client code of the market) beside the ticket, yellow for a
    // flagged investor; on activation the caption is left as it is.
    void showName(bool onActivation);

private:
    // Every change of the investor text: the investors whose id begins with it.
    void Typed();
    // Enter or a double click in the list: its row into the box, then on to the order.
    void Pick();

    QuickTicketControls& c_;
    forms::VbForm& form_;
    // A row of the list was chosen; the text changed (leaving hides the list); the row
    // remembered at a mouse press; Down or Up has moved into the open list.
    bool invPicked_ = false;
    bool invListHide_ = false;
    int invListIndex_ = 0;
    bool invStepped_ = false;
};

}  // namespace entry
