#pragma once
// The spread leg panel: while an entry window's symbol is a spread contract it shows which leg
// the order buys (beside the blue "BUY") and which it sells (beside the red "SELL"). It only
// displays; a click returns to the ticket's quantity box, Esc closes it with the ticket.

#include <QLabel>

#include "core/forms/VbForm.h"

class frmEQSpreadEntry : public forms::VbForm {
    Q_OBJECT
public:
    frmEQSpreadEntry();

    // symb: "<first leg>|<second leg>|"; verb: the caption of the entry window's order button.
    Q_INVOKABLE void SetSPDSymbol(const QString& symb, const QString& verb);

    // The order button's caption for a book row's side ("BUY", "SELL"): the verb a book passes.
    static QString VerbOfSide(const QString& side);

    // Set by the quick entry just before it shows the panel; read and cleared at activation.
    static bool& SpreadPanelAtQuickEntry();

    // What an entry window does on every change of its symbol text: a text ending in "SPD"
    // that names a spread contract shows the panel with its legs; any other text hides it (the
    // quick entry leaves it as it is for an "SPD" text without a contract).
    static void FollowSymbol(const QString& symbolText, const QString& verb, bool quickEntry);

    QLabel* lblSpread1() const { return lblSpread1_; }
    QLabel* lblSpread2() const { return lblSpread2_; }

protected:
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& keyAscii) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void BackToTicket();

    QLabel *Label1_, *Label2_, *lblSpread1_, *lblSpread2_;
};
