#pragma once
// The trail of one fund order: one row per event with its system and exchange time stamps,
// units, amount, sender and reject code, as FundBooks answers the order book's "Order History".
// Shown modal over the order book; created once, then hidden and shown again. A double click on
// a row with a positive reject code shows the code's text in "Reason for Reject". GUI thread.

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "books/BookShared.h"
#include "core/forms/VbForm.h"
#include "shell/notification/Items.h"
#include "widgets/grid/DataGrid.h"

namespace funds {

// The grid values of one history event.
books::RowValues TrailRowValues(const notification::FundHistoryItem& row);
// The reject code of a row read as a whole number; 0 for none or no number.
int RejectCodeOf(const QString& text);

}  // namespace funds

class frmMFOrderTrail : public forms::VbForm {
    Q_OBJECT
public:
    frmMFOrderTrail();

    void CallResponse(const notification::FundHistoryItem& item);
    // The order book's steps: the header from the selected row and an empty grid, then the
    // modal show once the query is out.
    Q_INVOKABLE void PrepareForOrder(const QString& schemeName, const QString& orderId,
                                     const QString& transType);
    Q_INVOKABLE void ShowModalWaiting();
    void grdHist_OnDblClick();
    void ClearRows();

    grid::DataGrid* grdHist() const { return grid_; }
    QLabel* lblSIName() const { return lblSIName_; }
    QLabel* lblOrdID() const { return lblOrdID_; }
    QLabel* lblType() const { return lblType_; }
    QLabel* lblSender() const { return lblSender_; }

protected:
    void Load() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void KeyPress(int16_t& keyAscii) override;

private:
    void PrepareMemoryData();

    grid::DataGrid* grid_;
    QLabel *lblSIName_, *lblOrdID_, *lblType_, *lblSender_;
};

class frmMFRejectReason : public forms::VbForm {
    Q_OBJECT
public:
    frmMFRejectReason();
    QTextEdit* RTBox() const { return RTBox_; }

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;

private:
    QTextEdit* RTBox_;
};
