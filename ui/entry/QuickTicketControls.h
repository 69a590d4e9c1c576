#pragma once
// The quick order entry's controls, built by the window and handed to its parts (the checks,
// the submission and the investor picker), with what its boxes read as; and the placing and
// stepping of its look-ahead lists.

#include <QString>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace forms {
class VbCheckBox;
class VbComboBox;
}  // namespace forms
namespace widgets {
class LookAheadList;
}

namespace entry {

struct QuickTicketControls {
    forms::VbComboBox* cmbexcode = nullptr;
    forms::VbComboBox* cmbProduct = nullptr;
    forms::VbComboBox* cmbsettype = nullptr;
    QLineEdit* edtSymbol = nullptr;
    widgets::LookAheadList* lstDisp = nullptr;
    widgets::LookAheadList* lstInvID = nullptr;
    QLineEdit* edtQty = nullptr;
    QLineEdit* edtprice = nullptr;
    QLineEdit* edtInvestorid = nullptr;
    QLabel* lbltxtInvName = nullptr;
    QLabel* lblInvestName = nullptr;
    QLabel* lbltxtBoard = nullptr;
    forms::VbCheckBox* chkShortSell = nullptr;
    QPushButton* cmd_Order = nullptr;

    QString Exchange() const;
    QString Product() const;
    double Quantity() const;
    double Price() const;
    bool IsSpread() const;
    // The lot of the symbol on its exchange (and board, for equity); 0 when none is known.
    int32_t Lot() const;
};

namespace quick {

// Under the box, or above it when the window's foot would cut the list off.
void PlaceList(widgets::LookAheadList& list, QWidget& box);
// Down or Up in a box whose list is open; false when the key is not for the list.
bool StepList(widgets::LookAheadList& list, int16_t key, bool& entered);

}  // namespace quick
}  // namespace entry
