#pragma once
// The order ticket's controls, each a member under its design name, built and placed in the
// design's two rows (the first: where and what; the second: how much and for whom), with the
// look-ahead lists over them and the keys' round through them. It wires nothing.

#include <QString>

#include <cstdint>

class QColor;
class QDateEdit;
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

// A caption's colour, with a readable shade of it while the caption is disabled.
void CaptionColour(QLabel* label, const QColor& colour);
// A caption back to its normal white (black in edition 3 where asked) after a failed check.
void NormalCaption(QLabel* label, bool blackInEdition3);

struct OrderTicketControls {
    explicit OrderTicketControls(QWidget& window);

    // The lot of the instrument in the boxes; 0 when the masters have none.
    int32_t lot() const;

    QLabel* lblexcode;
    forms::VbComboBox* cmbexcode;
    QLabel* lblProduct;
    forms::VbComboBox* cmbProduct;
    QLabel* lblSymbol;
    QLineEdit* edtSymbol;
    QLabel* lbltxtBoard;
    QLabel* lblmtype;
    forms::VbComboBox* cmbmtype;  // the price type
    QLabel* lblsettype;
    forms::VbComboBox* cmbsettype;  // the segment
    QLabel* lblfilltype;
    forms::VbComboBox* cmbfilltype;
    QLabel* lblExpiryDt;
    QDateEdit* ExpDT;
    QLabel* lblQty;
    QLineEdit* edtQty;
    QLabel* lblPrice;
    QLineEdit* edtprice;
    QLabel* lbldqty;
    QLineEdit* edtdqty;  // the disclosed quantity, or the minimum fill
    QLabel* lblTriggerPrice;
    QLineEdit* edtTriggerPrice;
    QLabel* lblPercen;
    QLineEdit* edtPercen;  // the protection percentage
    QLabel* lblinvestorid;
    QLineEdit* edtInvestorID;
    QPushButton* cmdIdBrowser;
    QLabel* lblSettlerID;
    QLineEdit* edtSettlerID;
    forms::VbComboBox* cmbBwClass;
    forms::VbCheckBox* chkShortSell;
    QLabel* lblInvestName;
    QLabel* lbltxtInvName;
    QLabel* lnkInvesSearch;
    QLabel* Label1;  // the "Indicative Margin" link
    QLabel* lblBSEInvCompl;
    QPushButton* cmd_Order;
    QPushButton* Command1;               // only a focus relay
    widgets::LookAheadList* lstDisp;     // the symbols
    widgets::LookAheadList* lstInvID;    // the investors
    widgets::LookAheadList* lstInvDisp;  // the settlors

private:
    static QLabel* Label(QWidget& window, const char* name, const QString& caption);
    static QLineEdit* Edit(QWidget& window, const char* name);
    static forms::VbComboBox* Combo(QWidget& window, const char* name);
};

}  // namespace entry
