#pragma once
// The quick watch: one row with the best buy, best sell and last traded price of one
// instrument, chosen by exchange, product and symbol with a look-ahead list. One window for the
// program; closing hides it.

#include <QString>

#include <cstdint>

#include "core/forms/VbForm.h"
#include "core/forms/WindowCalls.h"

class QLabel;
class QLineEdit;
namespace forms {
class VbComboBox;
}
namespace widgets {
class LookAheadList;
}

class frmQuickWatch : public forms::VbForm, public forms::OrderHandOver {
    Q_OBJECT
public:
    frmQuickWatch();

    static void CallResponse(intptr_t id);
    // QuickWatchActive: set from each activation until the window is closed.
    static bool QuickWatchActive();
    // The look-ahead list of an exchange and product pair; empty for none.
    static QString ListName(const QString& exchange, const QString& product);
    // A price in 1/10000 as the labels show it.
    static QString PriceText(int32_t value);

    forms::VbComboBox& cmbexcode() const { return *cmbExchange_; }
    forms::VbComboBox& cmbProduct() const { return *cmbProduct_; }
    QLineEdit& edtSymbol() const { return *edtSymbol_; }
    widgets::LookAheadList& lstDisp() const { return *list_; }
    QString BuyText() const;
    QString SellText() const;
    QString LtpText() const;
    // The watch row's prices into the labels (the main window's quick watch from the watch).
    void ShowQuote(const QString& buy, const QString& sell, const QString& ltp);
    bool symbolChosen() const { return symbolChosen_; }
    void RequestQuote();
    void ShowPlaceholders();
    void ClearPrices();
    void confirm();
    void Label7_Click();
    void edtSymbol_GotFocus();
    void edtSymbol_LostFocus();
    // Buy and Sell with the quick watch in front: the ticket of its instrument, priced at the
    // other side's best price. Nothing chosen yet: a blank ticket.
    bool HandsOverSide(bool buy) const override;
    void HandOverOrder(bool buy, int16_t index) override;

protected:
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Unload(bool& cancel) override;

private:
    void PopulateEnums();
    void symbolChanged();
    void placeList();
    void takeListEntry();

    forms::VbComboBox* cmbExchange_ = nullptr;
    forms::VbComboBox* cmbProduct_ = nullptr;
    QLineEdit* edtSymbol_ = nullptr;
    QLabel* lblBuy_ = nullptr;
    QLabel* lblSell_ = nullptr;
    QLabel* lblLTP_ = nullptr;
    QLabel* symbolHeading_ = nullptr;
    widgets::LookAheadList* list_ = nullptr;
    bool symbolChosen_ = false;
    int32_t exchangesSerial_ = -1;  // the log-on whose markets the exchange box lists
    double scaleY_ = 1.0;           // the screen's height to the design screen's, as scaled at load
};
