#pragma once
// The trader limit view: the server's limits and running totals for the logged-on user, asked
// with Refresh and written from each "UITRDLMIT" record that arrives.

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "core/forms/VbForm.h"
#include "shell/notification/Items.h"

class frmTraderLmit : public forms::VbForm {
    Q_OBJECT
public:
    frmTraderLmit();

    void InitSubscribes();
    Q_INVOKABLE void cmdrefresh_Click();
    // The request; false when no component took it.
    bool TradeLimit();
    void CallResponse(const notification::TraderLimitItem& item);
    QString Value(const char* label) const;

    // One record as the view keeps it.
    struct Values {
        int32_t product = 0, maxQtyPerOrder = 0, maxQtyPerDay = 0;
        int64_t cumOrderQty = 0;
        QString maxOrderValue, maxDayValue, maxBuy, maxSell, maxNet, maxGross, cumOrderValue,
            cumBuy, cumSell, cumNet, cumGross;
    };
    void PopulateTraderLmt(const Values& v);
    // The shortest decimal form of a text holding 1/10000 units ("500" shows 0.05).
    static QString TenThousandths(const QString& text);

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;

private:
    QLabel* AddRow(QFrame* frame, const char* title, const char* caption, const char* value,
                   int row);
    QFrame* FrmRixTrdLmt_;
    QFrame* framtrdLmt_;
    QPushButton* cmdRefresh_;
};
