#pragma once
// The fund transaction ticket's choices: the lists it offers for the scheme in hand, and what
// each choice does to the panels: the client and transaction type, the delivery and holding
// modes, the folio, the plan's frequency, the units or amount and the depository account.
// The ticket wires the lists to it; a type chosen is laid out after the ticket's reset.

#include <initializer_list>

class QLineEdit;
class QPushButton;
class QString;
struct CMF;
namespace forms {
class FormBase;
class VbComboBox;
}  // namespace forms

namespace funds {

class TicketControls;

class TicketChoices {
public:
    // ticket is the window the controls are on: a choice sets its height.
    TicketChoices(const TicketControls& controls, forms::FormBase& ticket);

    // The design's fixed items and the scheme's types, frequencies and payouts.
    void fillLists() const;

    void clientTypeChosen() const;
    // Shows the panels and the tab of the transaction type chosen.
    void typeChosen() const;
    void deliveryChosen() const;
    void modeChosen() const;
    void depositoryChosen() const;
    // The purchase folio (Combo10) and the additional purchase's mode and folio.
    void folioChosen() const;
    void additionalModeChosen() const;
    void additionalFolioChosen() const;
    void frequencyChosen(forms::VbComboBox* frequency) const;
    // The units or amount lists: the whole holding fills its box.
    void quantityChosen(forms::VbComboBox* choice) const;
    void dividendTicked(int index) const;
    // A units or amount box left with text empties the other box of its pair.
    void quantityLeft(QLineEdit* source) const;

private:
    void FillPayout(int index, int label, const CMF& scheme, bool dividendTest) const;
    static void FillFrequency(forms::VbComboBox* list, const QString& letters);
    static void EnableButtons(std::initializer_list<QPushButton*> buttons, bool on);

    const TicketControls& c_;
    forms::FormBase& ticket_;
};

}  // namespace funds
