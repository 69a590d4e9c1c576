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
    // A limit's title and value labels.
    struct Row {
        QLabel* title;
        QLabel* value;
    };
    struct Rows {
        // Edition 4's limits and running totals, by their title and value labels.
        Row maxBuy;          // lblmaxbuytrdvalpd, lbldmaxbuytrdvalpd
        Row maxSell;         // lblselltrdvalpd, lbldselltrdvalpd
        Row maxGross;        // lblmaxgrstrdvalpd, lbldmaxgrstrdvalpd
        Row maxNet;          // lblmaxnettrdvalpd, lbldmaxnettrdvalpd
        Row cumOrderQty;     // lblccumordqty, lbldccumordqty
        Row cumOrderValue;   // lblccumordval, lbldccumordval
        Row cumBuy;          // lblccumbtval, lbldccumbtval
        Row cumSell;         // lblccumselltrdval, lbldccumselltrdval
        Row cumNet;          // lblccumnettrdval, lbldccumnettrdval
        Row cumGross;        // lblccumgrstrdval, lbldccumgrstrdval
        Row maxQtyPerOrder;  // lblperoddQty, lbldperoddQty
        Row maxQtyPerDay;    // lblperdayoddqty, lbldperdayoddqty
        Row maxOrderValue;   // lblmaxordvalpo, lbldmaxordvalpo
        Row maxDayValue;     // lblmaxordvalpd, lbldmaxordvalpd
        // The other editions'.
        Row qtyPerOrder;    // lblqtyperOrder, lblMaxQtyOrderData
        Row qtyPerDay;      // lblQtyDay, LblMaxQtyDayData
        Row valuePerOrder;  // LblValOrder, lblMaxValueOrder
        Row valuePerDay;    // LblValDay, lblMaxValueDay
        Row cumQty;         // LblCumQty, LblCumulativeQty
        Row cumValue;       // lblCumValue, lblCumulativeValue
    };
    const Rows& rows() const { return rows_; }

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
    static Row AddRow(QFrame* frame, const char* title, const char* caption, const char* value,
                      int row);
    QFrame* FrmRixTrdLmt_;
    QFrame* framtrdLmt_;
    QPushButton* cmdRefresh_;
    Rows rows_{};
};
