#pragma once
// The quick order entry: a one-row ticket for new equity and derivative orders. It checks the
// fields, fills one order add record, sends it to the order components and keeps that record,
// so that a price warning answered Yes re-sends exactly what was sent. Created once, hidden by
// Escape and shown again by its openers.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

#include "core/forms/NumberBox.h"
#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "entry/QuickTicketControls.h"
#include "pelk/records/orders.h"
#include "shell/modules/OrderEntry.h"

namespace entry {
class QuickInvestorPicker;
class QuickTicketSubmit;
}  // namespace entry

class frmQOrderEntry : public forms::VbForm, public mdlMain::OrderTicket {
    Q_OBJECT
public:
    frmQOrderEntry();
    ~frmQOrderEntry() override;

    forms::FormBase& form() override { return *this; }
    QLineEdit* InvestorBox() override { return controls_.edtInvestorid; }
    QWidget* Box(mdlMain::TicketBox box) override;
    void SetasBuy() override;
    void SetasSell() override;
    void SetDefaultsToForm() override;
    int32_t GetLot() override;
    void ClearFields() override;
    void SetEditQtyFlag(bool value) override { editQtyFlag_ = value; }

    Q_INVOKABLE void InitialiseQuickOrderEntry();
    Q_INVOKABLE void ActivateForm();
    void CheckShortSell();
    static bool FitsInLong(double value);
    Q_INVOKABLE void cmd_Order_Click();
    // The answer code of the last order this window sent ("UIORDVOIL").
    void UpdateQuickPriceRecToForm(int32_t code);
    // The checks, the record filled and the record sent (entry::QuickTicketSubmit).
    entry::QuickTicketSubmit& submission() { return *submit_; }
    const entry::QuickTicketSubmit& submission() const { return *submit_; }

    forms::VbComboBox& cmbexcode() { return *controls_.cmbexcode; }
    forms::VbComboBox& cmbProduct() { return *controls_.cmbProduct; }
    forms::VbComboBox& cmbsettype() { return *controls_.cmbsettype; }
    QLineEdit& edtSymbol() { return *controls_.edtSymbol; }
    QLineEdit& edtQty() { return *controls_.edtQty; }
    QLineEdit& edtprice() { return *controls_.edtprice; }
    QLineEdit& edtInvestorid() { return *controls_.edtInvestorid; }
    forms::VbCheckBox& chkShortSell() { return *controls_.chkShortSell; }
    QPushButton& cmd_Order() { return *controls_.cmd_Order; }
    QLabel& lbltxtBoard() { return *controls_.lbltxtBoard; }
    widgets::LookAheadList& lstDisp() { return *controls_.lstDisp; }
    widgets::LookAheadList& lstInvID() { return *controls_.lstInvID; }
    // After an order of another ticket: the investor last used into the investor box (only
    // while it is enabled when the defaults retain the account), the investor list hidden.
    void TakeLastInvestor(const QString& last, bool onlyWhenEnabled);

protected:
    bool OwnsKey(const QWidget* control, int16_t keyCode, int16_t shift) const override;
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void KeyDown(int16_t& keyCode, int16_t shift) override;
    void KeyPress(int16_t& keyAscii) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The look-ahead lists are windows of their own: they go with the bar.
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();
    // The steps of BuildControls: the row of controls, then their events and keys.
    void LayOutControls();
    void WireControls();
    void ProductClick();
    void ExchangeClick();
    // The quantity and price boxes' key handlers with this window's rules.
    forms::NumberBox& QuantityBox();
    forms::NumberBox& PriceBox();
    void QtyKeyPress(int16_t& keyAscii);
    void QtyKeyDown(int16_t& keyCode);
    void PriceKeyPress(int16_t& keyAscii);
    void PriceKeyDown(int16_t& keyCode);
    void QtyGotFocus();
    // The symbol look-ahead: the market's list on the first character, then the first match.
    QString MarketKey() const;
    void SymbolGotFocus();
    void SymbolLostFocus();
    void SymbolTyped();
    void PickSymbol();
    void ShowSymbolList();
    bool TypingAPrice() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool IsRixMarket() const;
    void Colour(const QColor& colour);

    // The ticket's controls, which its parts read and set.
    entry::QuickTicketControls controls_;
    // Down or Up has moved into the open symbol list.
    bool symbolStepped_ = false;
    // The price box got the focus from a click.
    bool priceClicked_ = false;

    bool editQtyFlag_ = false;
    QPoint dragOffset_;
    std::unique_ptr<entry::QuickTicketSubmit> submit_;
    std::unique_ptr<entry::QuickInvestorPicker> investors_;
};
