#pragma once
// The bulk delete window: one request that cancels every pending order matching a filter of
// exchange, product, segment, symbol, side, investor and (edition 4) board. Opened by the order
// books' Cancel All; hidden, not destroyed, when closed. GUI thread only.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "pelk/records/orders.h"

#include <string>

namespace books {
class InvestorIdBox;
}

class frmBulkDelete : public forms::VbForm {
    Q_OBJECT
    Q_PROPERTY(QString Exchange MEMBER Exchange)
    Q_PROPERTY(QString Prod MEMBER Prod)
public:
    frmBulkDelete();

    // The exchange when the symbol button was last pressed, and the instrument type the
    // instrument search picked; both read or written by the search by name.
    QString Exchange;
    QString Prod;

    Q_INVOKABLE void Initform();
    Q_INVOKABLE void PopulateEnums();
    Q_INVOKABLE void PopulateBoard();
    // The symbol check; false (with its message) when the symbol is refused.
    bool CheckValidation();
    // The record of the filter as it stands; the texts point into `texts`, which must outlive
    // the record's use.
    pelk::records::BulkDeleteRec BuildRecord(std::u16string (&texts)[2]) const;

    void cmdBulkDelete_Click();
    void cmdCancel_Click();
    void cmdInsertSymbol_Click();
    // The instrument the instrument search picked: its instrument type, symbol and board.
    void TakeSearchPick(const QString& product, const QString& symbol, const QString& board);
    QString ExchangeShown() const;
    QString ProductShown() const;

protected:
    void Load() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void KeyPress(int16_t& keyAscii) override;

private:
    void ExchangeRule();
    void ProductRule();
    void SelectFirst(forms::VbComboBox& combo);
    void Reset(bool firstEntries);
    void ApplyInvestorMode();
    bool SevenMarkets(const QString& exchange) const;
    void Refuse(const QString& text, int icon, const QString& title, QWidget* focus);

    books::InvestorIdBox* edtInvestorID_;
    forms::VbComboBox *cmbExchange_, *cmbProduct_, *cmbSegment_, *cmbOrdertype_, *CmbBoards_;
    QLineEdit* edtSymbol_;
    QLabel *lblBoard_, *lbltxtBoard_;
    QPushButton *cmdInsertSymbol_, *cmdBulkDelete_, *cmdCancel_;
    bool validationFailed_ = false;
};
