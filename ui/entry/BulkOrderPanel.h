#pragma once
// The bulk order window's entry panel under its grid: the choice lists, the typing aids of the
// symbol, quantity, price and investor boxes, the panel's checks, Submit, which adds the
// panel's order as a row or rewrites the row under modification, and the modification of a
// row. Its controls are members under their design names.

#include <QString>

#include <cstdint>
#include <initializer_list>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
namespace forms {
class VbForm;
class VbComboBox;
}  // namespace forms
namespace grid {
class DataGrid;
}
namespace widgets {
class LookAheadList;
}

namespace entry {

class BulkOrderPanel {
public:
    // What the panel asks of the window it lies in.
    class Window {
    public:
        // The form the panel's controls belong to, which tells it their keys and focus.
        virtual forms::VbForm& form() = 0;
        // The rows the panel adds to and changes.
        virtual grid::DataGrid& grid() = 0;
        // A pass is sending the rows: none is added or changed meanwhile.
        virtual bool Sending() const = 0;
        // "Bulk" or "Batch", as the edition names these orders.
        virtual QString Word() const = 0;
        // A row was added (the grid is no longer the file's) or a row of the file changed.
        virtual void RowEntered(bool modified) = 0;
        virtual void SyncRowCount() = 0;
        // A row was added: the rows may be placed.
        virtual void EnablePlaceOrders() = 0;
        // While a row is under modification, the window's buttons, grid and close box.
        virtual void SetBarLocked(bool locked) = 0;
        // The row's own file line when the grid holds its fields cut; else empty.
        virtual QString LineCutByGrid(int row) const = 0;
        virtual void ShowPanel(bool show) = 0;

    protected:
        ~Window() = default;
    };

    explicit BulkOrderPanel(Window& window);
    BulkOrderPanel(const BulkOrderPanel&) = delete;
    BulkOrderPanel& operator=(const BulkOrderPanel&) = delete;

    void wire();
    // The lists of the exchange and what follows from it.
    void populate();
    // The panel's checks; true when the order may become a row.
    bool check();
    // The lot and tick test of the panel's order.
    bool lotAndTick();
    void checkShortSell();
    int32_t lot();
    // A row of the grid is in the panel for its price or quantity to change.
    bool modifying() const;
    // Adds the panel's order as a row, or rewrites the row under modification.
    void submit();
    // Brings the current row into the panel to change its price or quantity.
    void modifyRow();
    // Empties the order's typed boxes, as after a submit or a fresh opening.
    void clearEntry();
    // The modification ends: the panel is open for new rows again.
    void leaveModify();

    QWidget* Picture1;  // the panel
    forms::VbComboBox* cmbexcode;
    forms::VbComboBox* cmbProduct;
    QLineEdit* edtSymbol;
    forms::VbComboBox* cmbsettype;
    forms::VbComboBox* Combo1;  // buy or sell
    forms::VbComboBox* cmbmtype;
    QCheckBox* chkShortSell;
    QLineEdit* edtQty;
    QLabel* lblPrice;
    QLineEdit* edtprice;
    QLabel* lblTriggerPrice;
    QLineEdit* edtTriggerPrice;
    forms::VbComboBox* cmbfilltype;
    QLabel* lblExpiryDt;
    QDateEdit* ExpDT;
    QLineEdit* edtInvestorID;
    QPushButton* cmd_Place;
    QLabel* lbltxtBoard;
    widgets::LookAheadList* lstDisp;
    widgets::LookAheadList* lstInvID;

private:
    // The steps of wire(), control by control.
    void wireChoices();       // the lists' rules and the Place button
    void wireEnterKeys();     // Enter moves on along the panel
    void wireSymbol();        // the symbol box and its list
    void wireQuantity();      // typing and stepping the quantity
    void wirePrices();        // typing and stepping the prices
    void wireInvestor();      // the investor box
    void wireInvestorList();  // the investor box's list
    bool FocusFirst(std::initializer_list<QWidget*> controls, bool testEnabled = true);
    void ExchangeClick();
    void ProductClick();
    void PriceTypeRule();
    void FillTypeClick();
    void SymbolChange();
    void SymbolGotFocus();
    void SymbolKeyPress(int16_t& key);
    void TakeSymbol(bool focusNext);
    void TakeInvestor();
    void QuantityKey(int16_t& key);
    void PriceKey(QLineEdit* box, int16_t& key);
    void StepPrice(QLineEdit* box, bool up);
    void SetEntryLocked(bool locked);

    Window& w_;
    forms::VbForm& form_;
    // A row of the grid is in the panel for modification, from its double-click until placed
    // or abandoned.
    bool modifying_ = false;
    bool settingChoices_ = false;
    bool takingInvestor_ = false;
    // Set by a change of the investor box, cleared when the dealer enters its list with Down
    // or the mouse; the list's row to select when it takes the keyboard.
    // The symbol list closed when the keyboard left the symbol box for a box of the panel other
    // than those that take its entry: it counts as still shown for them (the investor box, the
    // buy/sell combo) and opens again when the symbol box has the keyboard back.
    bool symbolListLeftOpen_ = false;
    bool investorTyped_ = false;
    int investorListRow_ = 0;
};

}  // namespace entry
