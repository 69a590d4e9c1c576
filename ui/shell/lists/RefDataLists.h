#pragma once
// The list fillers and window utilities of the reference data: they work on the windows'
// controls (combo boxes of the forms layer, the look-ahead list, a data set of the grid
// layer), compiled into the program with the windows. What they show comes from the
// widget-free halves in mdlGenericCodes.h.

#include <QString>
#include <QStringList>

#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace forms {
class VbComboBox;
}
namespace grid {
class MemTable;
}
namespace widgets {
class LookAheadList;
}

namespace mdlEnum {

// Shows (true) or hides the focus rectangles of the window's controls.
void SetFocusCues(QWidget* window, bool show);
// Whether Tab (Shift) is held right now: the entry windows learn how the focus moved.
bool IsTabKeyDown();
bool IsShiftKeyDown();

}  // namespace mdlEnum

namespace mdlGenericCodes {

// Rebuilds the look-ahead list for the market key from the symbol box's text and the product
// combo's text; typedLength is the length of the trimmed text typed so far.
void AddToSymbol(const QString& marketKey, const QLineEdit& symbolBox, widgets::LookAheadList& list,
                 const QComboBox& productCombo, int16_t typedLength);
// Selects the first item beginning with the typed text (without case) and shows the list;
// with a board, only an item of that board (its sub-item) counts. Otherwise the list is hidden.
void RollInTheList(const QString& typedText, widgets::LookAheadList& list,
                   const QString& boardCode = {});

void AddExch(forms::VbComboBox& exchangeCombo);
void AddProduct(forms::VbComboBox& productCombo, const QComboBox& exchangeCombo);
void AddMostActiveProduct(forms::VbComboBox& productCombo, const QComboBox& exchangeCombo);
void AddQueryProduct(forms::VbComboBox& productCombo, const QComboBox& exchangeCombo);
// With NSE the first exchange, the product list loses its EQUITY entry.
void RemoveEquityProduct(const forms::VbComboBox& exchangeCombo, forms::VbComboBox& productCombo);

// A statement window's group combo and the caption beside it.
struct GroupBox {
    forms::VbComboBox& combo;
    QLabel& caption;
};
// The group box from the group list and the record count of the hidden group grid.
void FillGroupCombo(const GroupBox& box, const QStringList& groupList, int groupRecordCount);
// The same from the session's group list and the hidden group grid of frmDummy (defined with
// them, in the message centre).
void FillGroupCombo(const GroupBox& box);

// One trade for the trade totals window: the row key (the totals row's "ExchProd") and the buy
// or the sell side.
struct TradeTotalsRec {
    QString Key;
    int32_t BuyQty = 0;
    int32_t SellQty = 0;
    double BuyValue = 0;
    double SellValue = 0;
    double TurnOver = 0;  // buy value + sell value
    double Net = 0;       // buy value - sell value
};
// Adds the trade to the totals row of its key; a key without a row changes nothing.
void AddToTradeTotals(grid::MemTable& totals, const TradeTotalsRec& trade);

// Puts the window in the topmost band (flag non-zero) or takes it out, keeping its place and
// size; the flag then holds the result (non-zero on success).
void SetTopMost(QWidget& window, int16_t& flag);

}  // namespace mdlGenericCodes
