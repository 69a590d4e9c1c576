#pragma once
// The main order ticket: one window for the whole run in which a dealer or an investor enters a
// new order, or changes one taken from an order book, for any instrument of an enabled market.
// Openers fill OrderEntryContext and call ApplyOrderEntryDefaults; the order button checks the
// fields, fills the add or modify record and publishes it. Closing only hides the window.
// GUI thread only.

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "entry/EntryServices.h"
#include "entry/OrderRecords.h"
#include "entry/OrderTicketControls.h"
#include "shell/modules/OrderEntry.h"
#include "widgets/LookAheadList.h"

namespace entry {
class OrderTicketKeys;
class OrderTicketSubmit;
class SettlorLookAhead;
}  // namespace entry

class frmEQOrderEntry : public forms::VbForm, public mdlMain::OrderTicket {
    Q_OBJECT
public:
    frmEQOrderEntry();
    ~frmEQOrderEntry() override;

    // ---- OrderTicket ----
    forms::FormBase& form() override { return *this; }
    QLineEdit* InvestorBox() override { return c_.edtInvestorID; }
    QWidget* Box(mdlMain::TicketBox box) override;
    // The investor another window picked, with his name under the box; empty clears both.
    void PutInvestor(const QString& id, const QString& name);
    void ClearInvestor();
    QLabel& BoardLabel() { return *c_.lbltxtBoard; }
    QPushButton& OrderButton() { return *c_.cmd_Order; }
    // The "Indicative Margin" link, which an edition without the margin page hides.
    QLabel& IndicativeMarginLink() { return *c_.Label1; }
    void SetasBuy() override;
    void SetasSell() override;
    void SetDefaultsToForm() override;
    int32_t GetLot() override;
    void UpdateFilltype(const QString& board) override;
    void UpdateSTPLMTFilltype(const QString& board) override;
    void ClearFields() override;
    void EnableOrdModifyControls(const QString& exchange) override;

    // ---- Window ----
    Q_INVOKABLE void InitialiseOrderEntry();
    Q_INVOKABLE void PopulateEnums();
    Q_INVOKABLE void InitMultilingual();
    Q_INVOKABLE QString SetMyCaption(const QString& symbol, const QString& board);
    Q_INVOKABLE void ResetOrderModifyControls() override;
    Q_INVOKABLE void SetInvestersName(const QString& investorId, const QString& exchange,
                                      const QString& instrumentType);

    // ---- Records and submission (entry::OrderTicketSubmit) ----
    // False (nothing half-filled is sent) when a field cannot be put into the record.
    bool UpdateFormToRec();
    static bool HandleDatatypeOverflow(double value);
    Q_INVOKABLE void cmd_Order_Click();
    // The server's answer to the order this window sent (the road's mailbox code).
    void UpdatePriceRecToForm(int32_t code);

    // ---- Field handlers ----
    void cmbexcode_Click();
    void cmbProduct_Click();
    void cmbmtype_Click();
    void cmbsettype_Click();
    void cmbfilltype_Click();
    void chkShortSell_Click();
    void CheckShortSell();
    void AddFillTypeCombo();
    void edtSymbol_Change() override;
    void SetEditQtyFlag(bool value) override { EditQtyFlag = value; }
    QString CaptionFor(const QString& symbol, const QString& board) override {
        return SetMyCaption(symbol, board);
    }

    void RetypeSymbol() override;
    void HideSuggestions() override { c_.lstDisp->hide(); }
    void RefocusQuantity() override;
    void HideInvestorSearch() override { c_.lnkInvesSearch->hide(); }
    void HideIdBrowser() override { c_.cmdIdBrowser->hide(); }

    bool EditQtyFlag = false;

    // The outcome of the last press, for the callers and tests.
    bool ValidationFailed() const;
    bool SendConfirmed() const;
    bool AnswerDue() const;
    const entry::OrderRecords& Records() const;
    // An order from a book is being modified.
    bool Modifying() const;
    // The investor suggestions under the investor box.
    widgets::LookAheadList& lstInvID() const { return *c_.lstInvID; }
    // The units of a commodity contract behind the quantity and price captions; false (the
    // captions unchanged) when the masters have no row for the symbol.
    bool CommodityCaptions(const QString& priceCaption);
    // While the look-ahead list shows, its chosen symbol goes into the symbol box and the list
    // closes; withBoard: its board too.
    void TakeLookAheadSymbol(bool withBoard);

protected:
    bool OwnsKey(const QWidget* control, int16_t keyCode, int16_t shift) const override;
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Unload(bool& cancel) override;
    void KeyDown(int16_t& keyCode, int16_t shift) override;
    void Deactivate() override;
    void hideEvent(QHideEvent* event) override;

private:
    // What one order leaves behind that the next opening must not show.
    void ForgetLastOrder();
    void ClearInvestorName();
    void FitInvestorList();
    // A look-ahead list under its box, `rows` whole rows at most, never cut by the ticket's edge
    // (over the main window when the ticket is too short for it).
    void PlaceList(widgets::LookAheadList& list, const QWidget& box, int rows);
    void Wire();
    // The steps of Wire(), in its order.
    void WireCommands();     // the lists' clicks, the order button and the page links
    void WireFocusEntry();   // what entering a box does
    void WireEnterChains();  // Enter moves along the fields
    void WireSymbolBox();
    void WireSymbolList();
    void WireInvestorBox();   // the investor box and its list
    void WireInvestorName();  // the client's name shown as the box is left
    void SettlorField();
    // F1 to F3 during a modification: asks to abort it and opens a new order of the side.
    void NewOrderDuringModification(const QString& side);
    void MainOrderKey(bool buy);
    void TakeFromList();
    void ListRowCaption(int item);
    void edtSymbol_LostFocus();

    // The controls, each under its design name.
    entry::OrderTicketControls c_;

    std::unique_ptr<entry::OrderTicketSubmit> submit_;
    std::unique_ptr<entry::OrderTicketKeys> keys_;
    std::unique_ptr<entry::SettlorLookAhead> settlor_;
};
