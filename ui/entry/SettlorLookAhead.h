#pragma once
// The order ticket's settlor box: the look-ahead over the investor's settlors for the market,
// its keys and the pick list under it; and the keys the investor box shares with it.

class frmEQOrderEntry;

namespace entry {

struct OrderTicketControls;

class SettlorLookAhead {
public:
    SettlorLookAhead(frmEQOrderEntry& ticket, const OrderTicketControls& controls);
    SettlorLookAhead(const SettlorLookAhead&) = delete;
    SettlorLookAhead& operator=(const SettlorLookAhead&) = delete;

    void wire();

private:
    // The settlor ids of the investor for the market that begin with the typed text.
    void Update();
    // A pick from the list: its current entry into the box.
    void Pick(bool trimmed);
    // After the settlor or the class: the short-sell box when the side shows it, else the
    // button.
    void After();
    // After the investor: the settlor box or the class list where shown, else the short-sell
    // box when the side shows it, else the button.
    void AfterInvestor();

    frmEQOrderEntry& ticket_;
    const OrderTicketControls& c_;
};

}  // namespace entry
