#pragma once
// The fund order book: the dealer's mutual-fund orders for a filter, asked of FundBooks with one
// fund book query and appended row by row as the answers arrive; from a row the order can be
// cancelled ("C") or modified ("M"), and its history and detail asked for. Closing hides the
// window; it lives for the whole run. GUI thread only.

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include <cstdint>
#include <vector>

#include "books/BookShared.h"
#include "funds/FundBookFrame.h"
#include "shell/notification/Items.h"

namespace funds {

// The query codes of the book's own filter choices; the ones it shares with the IPO book are in
// BookFilterCodes.h.
int32_t OrderBookExchangeCode(const QString& choice);
int32_t OrderBookDeliveryCode(const QString& choice);

// The grid values of one fund order row, in the order the book writes them.
books::RowValues FundOrderRowValues(const notification::FundOrderItem& row);

}  // namespace funds

namespace notification {
struct QueryEnding;
}

class frmMFOrderBook : public funds::OrderBookFrame {
    Q_OBJECT
public:
    // A query's wait ends: the buttons it greyed come back.
    void QueryWaitEnded(notification::QueryEnding& end);
    frmMFOrderBook();
    ~frmMFOrderBook() override;

    static std::vector<books::ColumnDef> Columns();

    void CallResponse(const notification::FundOrderItem& item);
    void cmdrefresh_Click();
    void cmdHistory_Click();
    void cmdExport_Click();
    void grdThis_OnClick();
    void grdThis_OnDblClick();
    // The "Exch" of the focused row: what the modification dialog sends.
    QString FocusedExchange() const;

    grid::DataGrid* grdThis() const { return grid_; }
    forms::VbComboBox* cmbExchange() const { return cmbExchange_; }
    forms::VbComboBox* cmbDelMode() const { return cmbDelMode_; }

protected:
    void Load() override;
    void Activate() override;

private:
    void Cancel(int row);
    void Modify(int row);
    void Detail(int row);

    forms::VbComboBox *cmbExchange_, *cmbDelMode_;
    QPushButton* cmdHistory_;
};
