#pragma once
// The order preview: an order's main values for confirmation before an entry window sends it.
// Send leaves ProceedWithOrder true, Cancel false; the entry window sends only on true.

#include <QLabel>
#include <QPushButton>

#include <array>
#include <cstddef>

#include "core/forms/VbForm.h"

class frmOrderPreview : public forms::VbForm {
    Q_OBJECT
public:
    // What the caller shows; the price is in currency units.
    struct Values {
        QString symbol;
        double price = 0;
        int64_t quantity = 0;
        QString orderValue;  // the caller's own formatting, two decimals
        QString timeInForce;
        QString clientCode;
        QString orderType;
        int64_t disclosedQty = 0;
        // The re-send after Yes to the server's price warning: no preview, the order goes.
        bool priceConfirmedResend = false;
    };

    // The dialog's lines, top to bottom.
    enum class Line {
        Symbol,
        Price,
        Quantity,
        OrderValue,
        TimeInForce,
        ClientCode,
        OrderType,
        DisclosedQty
    };
    static constexpr std::size_t kLines = 8;

    frmOrderPreview();

    // Fills the value labels as the callers do.
    void Fill(const Values& v);
    // The callers' sequence: ProceedWithOrder set, the dialog shown modally unless the order
    // is a confirmed re-send or the preview default is off; the answer.
    static bool Confirm(const Values& v);

    Q_INVOKABLE void cmdSend_Click();
    Q_INVOKABLE void cmdCancel_Click();
    // Every row shown with its design caption again, as a fresh dialog starts.
    void RestoreDesign();
    // Without its order type and disclosed quantity rows (a special-board modification has
    // neither); the next RestoreDesign shows them again.
    void HideQuantityRows();
    QLabel& Value(Line line) const { return *LineOf(line).value; }
    QLabel& Title(Line line) const { return *LineOf(line).title; }

protected:
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& keyAscii) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct LineLabels {
        QLabel* title;
        QLabel* colon;
        QLabel* value;
    };
    const LineLabels& LineOf(Line line) const { return lines_.at(static_cast<std::size_t>(line)); }

    std::array<LineLabels, kLines> lines_{};
    QPushButton* cmdSend_;
    QPushButton* cmdCancel_;
};
