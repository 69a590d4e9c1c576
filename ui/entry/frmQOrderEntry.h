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
#include "pelk/records/orders.h"
#include "shell/modules/OrderEntry.h"

namespace widgets {
class LookAheadList;
}

class frmQOrderEntry : public forms::VbForm, public mdlMain::OrderTicket {
    Q_OBJECT
public:
    frmQOrderEntry();
    ~frmQOrderEntry() override;

    forms::FormBase& form() override { return *this; }
    QLineEdit* InvestorBox() override { return edtInvestorid_; }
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
    // The checks before a send; ValidationFailed tells the result.
    void CheckValidation();
    bool LotandTickSizeValidation();
    // Fills the order record from the boxes.
    void UpdateFormToRec();
    Q_INVOKABLE void cmd_Order_Click();
    // The answer code of the last order this window sent ("UIORDVOIL").
    void UpdateQuickPriceRecToForm(int32_t code);
    // The open price of the symbol in 1/10000, empty when its series is refused.
    QString getOpenPrice();
    static bool FitsInLong(double value);

    // The last record sent, its strings as they went out (tests, the re-send).
    const pelk::records::OrderAddRec& sentRecord() const { return sent_.record; }
    const pelk::records::OrderAddRec& currentRecord() const { return current_.record; }
    bool hasSentRecord() const { return sent_.valid; }
    bool priceOverride() const { return priceOverride_; }
    int32_t lastSendResult() const { return lastSendResult_; }

    forms::VbComboBox& cmbexcode() { return *cmbexcode_; }
    forms::VbComboBox& cmbProduct() { return *cmbProduct_; }
    forms::VbComboBox& cmbsettype() { return *cmbsettype_; }
    QLineEdit& edtSymbol() { return *edtSymbol_; }
    QLineEdit& edtQty() { return *edtQty_; }
    QLineEdit& edtprice() { return *edtprice_; }
    QLineEdit& edtInvestorid() { return *edtInvestorid_; }
    forms::VbCheckBox& chkShortSell() { return *chkShortSell_; }
    QPushButton& cmd_Order() { return *cmd_Order_; }
    QLabel& lbltxtBoard() { return *lbltxtBoard_; }
    widgets::LookAheadList& lstDisp() { return *lstDisp_; }
    widgets::LookAheadList& lstInvID() { return *lstInvID_; }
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
    // A record and the strings it points to, owned together.
    struct OwnedRecord {
        pelk::records::OrderAddRec record{};
        std::u16string investor, symbol, settlor, shortSellRef;
        bool valid = false;
        void Point();
    };

    void BuildControls();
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
    void ResetAfterSend();
    // The symbol look-ahead: the market's list on the first character, then the first match.
    QString MarketKey() const;
    void SymbolGotFocus();
    void SymbolTyped();
    void PickSymbol();
    void PlaceList(widgets::LookAheadList& list, QWidget& box);
    void ShowSymbolList();
    static bool StepList(widgets::LookAheadList& list, int16_t key, bool& entered);
    bool TypingAPrice() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The investor look-ahead under the investor box, its picks and the investor's name.
    void BuildInvestorPicker();
    void InvestorTyped();
    void PickInvestor();
    void ShowInvestorName(bool onActivation);
    QString MessageText(const QString& sideText) const;
    bool IsRixMarket() const;
    bool IsSpread() const;
    // Sends the record; "Order Sent" only when a component took it.
    int32_t Send(const OwnedRecord& r);
    void Colour(const QColor& colour);
    QString Exchange() const;
    QString Product() const;
    double Quantity() const;
    double Price() const;

    forms::VbComboBox* cmbexcode_ = nullptr;
    forms::VbComboBox* cmbProduct_ = nullptr;
    forms::VbComboBox* cmbsettype_ = nullptr;
    QLineEdit* edtSymbol_ = nullptr;
    widgets::LookAheadList* lstDisp_ = nullptr;
    widgets::LookAheadList* lstInvID_ = nullptr;
    // A row of the investor list was chosen; the text changed (leaving hides the list); the
    // row remembered at a mouse press.
    bool invPicked_ = false;
    bool invListHide_ = false;
    int invListIndex_ = 0;
    // Down or Up has moved into the open symbol or investor list.
    bool symbolStepped_ = false;
    bool invStepped_ = false;
    // The price box got the focus from a click.
    bool priceClicked_ = false;
    QLineEdit* edtQty_ = nullptr;
    QLineEdit* edtprice_ = nullptr;
    QLineEdit* edtInvestorid_ = nullptr;
    QLabel* lbltxtInvName_ = nullptr;
    QLabel* lblInvestName_ = nullptr;
    QLabel* lbltxtBoard_ = nullptr;
    forms::VbCheckBox* chkShortSell_ = nullptr;
    QPushButton* cmd_Order_ = nullptr;

    OwnedRecord current_;
    OwnedRecord sent_;
    bool priceOverride_ = false;
    bool editQtyFlag_ = false;
    int32_t lastSendResult_ = 0;
    QPoint dragOffset_;
};
