#pragma once
// The order history window: the events of one order as the order history component reports
// them, one grid row per event, with a header of the order's identity. Shared by every order
// book; each opener sends the request and shows the window modally. It can be closed once the
// query has ended, failed or waited out its time-out.

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "books/BookShared.h"
#include "shell/notification/Items.h"

namespace notification {
struct QueryEnding;
}

class frmOrderTrail : public books::BookWindow {
    Q_OBJECT
public:
    // A query's wait ends: the buttons it greyed come back.
    void QueryWaitEnded(notification::QueryEnding& end);
    frmOrderTrail();

    // The 22 (edition 4) or 23 columns.
    static std::vector<books::ColumnDef> Columns(int edition);

    Q_INVOKABLE void Initform() {}
    void CallResponse(const notification::HistoryItem& row);
    void PopulateResponseData(const notification::HistoryItem& row);
    void ClearRows();
    // Caption, columns and labels of an opener's order; spread histories show both legs.
    void PrepareForOrder(const QString& symbol, bool spread, const QString& orderRef = {});
    // Shows the window modally with Close and Esc held back until the query ends.
    void ShowModalWaiting();
    // The end of the query (or its failure or time-out): Close, Print and Esc work.
    void QueryEnded(const QString& why = {});
    void cmdClose_Click();

    grid::DataGrid* grdHist() const { return grid_; }
    bool HistoryQueryEnded() const;
    QString HistorySymbol;

protected:
    void Load() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void KeyPress(int16_t& keyAscii) override;

private:
    void DoubleClick();
    // A caption, its colon and its value label, side by side in the header.
    struct LabelPair {
        QLabel *caption, *colon, *value;
    };
    LabelPair Pair(const char* name, const char* caption, const char* valueName, int row, int col);

    grid::DataGrid* grid_;
    QPushButton *cmdPrint_, *cmdcustomize_, *cmdOrdHist_, *cmdClose_;
    QLabel *lblOrderIDtxt_, *lblSymboltxt_, *lblExchgtxt_, *lblCashMargintxt_, *lblInvestorIDtxt_,
        *lblVerbtxt_, *lblSettleNotxt_, *lblExRefNotxt_;
    // The side's caption and colon, hidden with its value for a spread.
    QLabel *lblVerb_, *Label5_;
    QWidget* header_;
    QTimer timeout_;
    int32_t lastExchange_ = -1;
    QPoint lastMouse_;
};
