#pragma once
// The board order entry window: one window for the run in which a dealer enters an
// order for the odd-lot, bulk, auction or foreign board of the second Rix market, or changes
// one a book handed over. Its logic is mdlODDLot's, shared with the board watch panels; the
// window builds the controls, opens in its modes and hides instead of closing. GUI thread only.

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>
#include <vector>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlInvestor.h"
#include "watch/BoardPanel.h"
#include "widgets/LookAheadList.h"

class frmEQOddLotOrderEntry : public forms::VbForm,
                              public mdlMain::OrderTicket,
                              public mdlInvestor::InvestorNameLabels,
                              public board::PanelWindow {
    Q_OBJECT
    Q_PROPERTY(bool EditQtyFlag MEMBER EditQtyFlag)

public:
    frmEQOddLotOrderEntry();

    // ---- OrderTicket ----
    forms::FormBase& form() override { return *this; }
    QLineEdit* InvestorBox() override { return edtInvestorID_; }
    QWidget* Box(mdlMain::TicketBox box) override;
    Q_INVOKABLE void SetasBuy() override;
    Q_INVOKABLE void SetasSell() override;
    Q_INVOKABLE void SetDefaultsToForm() override;
    int32_t GetLot() override;
    void ClearFields() override { ResetOrderModifyControls(); }
    void EnableOrdModifyControls(const QString& exchange) override;
    QLabel& InvestorNameLabel() override { return *lbltxtInvName_; }
    QLabel& InvestorNameCaption() override { return *lblInvestName_; }
    // The controls the board entry logic works, the same set as the board watch's panel.
    const board::PanelControls& PanelBoxes() const override { return panel_; }

    // ---- Openers ----
    Q_INVOKABLE void fnmt_EQOddLotBuyOrderEntry();
    Q_INVOKABLE void fnmt_EQOddLotSellOrderEntry();
    Q_INVOKABLE void InitialiseOrderEntry();
    Q_INVOKABLE void ResetOrderModifyControls() override;
    // An order of a book is modified in this window.
    bool Modifying() const;
    void edtSymbol_Change() override { SymbolChange(); }
    void SetEditQtyFlag(bool value) override { EditQtyFlag = value; }
    bool GetEditQtyFlag() override { return EditQtyFlag; }
    Q_INVOKABLE void SetMyCaption(const QString& symbol);
    Q_INVOKABLE void cmd_Order_Click();
    static bool HandleDatatypeOverflow(double value);

    bool EditQtyFlag = false;
    bool EscapeClosed = false;
    // The investor suggestions under the investor box.
    widgets::LookAheadList& lstInvID() const { return *lstInvID_; }

protected:
    bool OwnsKey(const QWidget* control, int16_t keyCode, int16_t shift) const override;
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Unload(bool& cancel) override;
    void KeyDown(int16_t& keyCode, int16_t shift) override;
    void KeyPress(int16_t& keyAscii) override;
    // Leaving the window while a book's order is modified asks whether to abort it.
    void Deactivate() override;

private:
    void Build();
    void Wire();
    void OpenSide(bool buy);
    // The one market and product of the special boards in their lists.
    void FillMarketLists();
    // Shift+F2 and Shift+F3: a fresh order of that side, leaving a modification only on Yes.
    void NewOrderKey(bool buy);
    void SideLook(bool buy);
    void WireInvestor();
    // The symbol list under the symbol box: filled on the first character, searched after.
    void SymbolChange();
    // The list's row into the symbol box; the keyboard on to the quantity unless told not to.
    void TakeSymbol(bool toQuantity = true);

    forms::VbComboBox* cmbBoard_;
    forms::VbComboBox* cmbVerb_;
    forms::VbComboBox* cmbexcode_;
    forms::VbComboBox* cmbProduct_;
    QLineEdit* edtSymbol_;
    widgets::LookAheadList* lstDisp_;
    QLineEdit* edtQty_;
    QLineEdit* edtprice_;
    QLabel* lblQty_;
    QLabel* lblPrice_;
    forms::VbComboBox* cmbfilltype_;
    QDateEdit* ExpDT_;
    QLineEdit* edtInvestorID_;
    widgets::LookAheadList* lstInvID_;
    forms::VbCheckBox* chkForeignclient_;
    forms::VbComboBox* CmbCustodianList_;
    QPushButton* cmd_Order_;
    QLabel* lblInvestName_;
    QLabel* lbltxtInvName_;
    bool settingSide_ = false;
    bool takingSymbol_ = false;
    // The investor was picked from the list since the box last changed.
    bool investorPicked_ = false;
    // Leaving the box hides the list (cleared when Down moves into it).
    bool hideListOnLeave_ = false;
    board::PanelControls panel_;
};
