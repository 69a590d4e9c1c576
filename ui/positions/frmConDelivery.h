#pragma once
// The conversion window: one position line converted to delivery (equity) or carried forward
// (derivatives), all or in part. The position window that drives it fills its boxes; the
// window checks the quantity, asks (single conversions) and sends one "CONVDELV". In a bulk
// run it stays hidden and asks nothing. GUI thread only.

#include <QLineEdit>
#include <QPushButton>

#include <cstdint>
#include <optional>

#include "core/forms/VbForm.h"
#include "pelk/records/orders.h"

class frmConDelivery : public forms::VbForm {
    Q_OBJECT
public:
    frmConDelivery();

    enum class Routine { Single, BulkDelivery, BulkCarryForward };
    // SegmentNo and KindNo of the line by the symbol's first six characters.
    static std::pair<int32_t, int32_t> SegmentAndKind(const QString& symbol, Routine routine,
                                                      const QString& exchange);
    // The confirmation text; carryForward picks the carry-forward wording.
    static QString PromptText(bool carryForward, double boQty, int32_t soQty);

    // Every text box emptied.
    void ClearTexts();
    void ConDelivery_Position();
    void cmdConDelivery_Click();
    // False when the line failed the checks and nothing was sent.
    bool BulkConverttoDelivery();
    bool BulkConverttoCarryForward();
    int32_t GetLot() const;
    // The record of the boxes; none (with the error report) when the quantity is not a
    // 32-bit number.
    std::optional<pelk::records::ConvertDeliveryRec> BuildRecord(Routine routine);

    QLineEdit *edtSymbol, *edtExchange, *edtClientCode, *edtVerb, *edtNetOpenQty, *edtQtyConverted;
    QPushButton *cmdConDelivery, *cmdCancel;

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool QuantityChecked(bool focusBack);
    bool Send(Routine routine);
    bool StepsByLot() const;
    bool TypingLocked() const;

    QString symbolText_;  // the record's symbol text, alive while it is sent
    QString clientText_;
};
