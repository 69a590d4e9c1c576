#pragma once
// The investor order books: the orders of one investor as the server holds them, asked with one
// order book query and answered row by row through the notification road. The single book
// shows them in one grid; the split view in a buy and a sell grid, with a third, hidden grid
// that takes every order in edition 4 and serves export and printing. From the focused row the
// dealer cancels (the order first handed to its cache), modifies or enters a returned order
// again in the order ticket, or opens its history. The investor spread order book is the same
// window over the investor's spread orders (its own query, columns and cancel). Each window is
// made once and hidden on close. GUI thread only.

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

#include "books/BookShared.h"
#include "books/InvestorOrderRows.h"

namespace forms {
class VbComboBox;
}
namespace notification {
struct QueryEnding;
}
namespace books {

class InvestorIdBox;

class InvestorOrdBookBase : public BookWindow {
    Q_OBJECT
public:
    // The single book, the split view, or the investor spread order book.
    enum class Kind { Single, Split, Spread };
    InvestorOrdBookBase(const QString& formName, Kind kind);

    Q_INVOKABLE void Initform();
    Q_INVOKABLE void PrepareMemoryData();
    // One queried row: an order row for the order books, a spread row for the spread book.
    void CallResponse(const QueriedOrderItem& row);
    void CallResponse(const QueriedSpreadItem& row);
    Q_INVOKABLE void FixControls();
    // A query's wait ends: the buttons it greyed come back.
    void QueryWaitEnded(notification::QueryEnding& end);
    Q_INVOKABLE void SetPrintEnabled();
    Q_INVOKABLE void BeforeUnLoad();

    void cmdrefresh_Click();
    void cmdCancel_Click();
    void CmdModify_Click();
    void cmdReturnedOrds_Click();
    void cmdHistroy_Click();
    void cmdExport_Click();
    void cmd_print_Click();
    void cmdClose_Click();
    void cmdShowFilter_Click();
    void cmbExchange_Click();

    // The grids: the single book has one; the split view the buy, sell and hidden grids.
    const std::vector<grid::DataGrid*>& grids() const { return grids_; }
    // The grid the row buttons act on: the split view's by the History button's tag.
    grid::DataGrid& ActiveGrid() const;
    InvestorIdBox& investorBox() const { return *edtInvestorID_; }
    bool querying() const;
    // Another book's Refresh took this window's query over: its wait ends here.
    void EndWait();
    // The session's query timeout in milliseconds (the registry's QueryTimeoutSec).
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }

protected:
    void Load() override;
    void Activate() override;
    // The exchanges of the session, the first selected, and its products.
    void FillExchanges();
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void KeyPress(int16_t& keyAscii) override;
    void resizeEvent(QResizeEvent* event) override;

    QString RowValue(const char* name) const;
    QString ResponseLabel() const;
    void WriteRow(grid::DataGrid& grid, const QueriedOrderItem& item);
    void WireEvents(grid::DataGrid& grid, bool buy);
    void OpenHistoryAt(grid::DataGrid& grid);
    void HandOver(bool returned);
    QString Title(bool trailing) const;
    void Close();
    void TakeOverOther();
    // Cancel, Modify, Order History, Export and Print, which act on rows the window holds.
    void GreyRowButtons();
    // Makes the window as wide as its filter panel needs.
    void WidenToPanel();

    int32_t QueryKind() const;
    void WriteSpreadRow(grid::DataGrid& grid, const QueriedSpreadItem& item);
    static void SetFooterFormat(grid::DataGrid& grid, const QString& format);
    int32_t SendQuery(const QString& investor);
    void CancelSpread();
    RowField SpreadRow() const;
    void OpenSpreadHistory(grid::DataGrid& grid);
    // The split view's both sides in its hidden grid, for export and printing.
    grid::DataGrid& BothSides();

    const bool split_;
    const bool spread_;
    std::vector<grid::DataGrid*> grids_;
    QWidget* panel_;
    InvestorIdBox* edtInvestorID_;
    QLabel *lblInvestName_, *lbltxtInvName_, *lblBoard_, *lblWSIndex_;
    forms::VbComboBox *cmbExchange_, *cmbProduct_, *cmbStatus_, *CmbBoards_;
    QDateEdit *dtpicStartDate_, *dtpicEndDate_;
    QPushButton *cmdrefresh_, *Command1_, *cmdShowFilter_, *CmdModify_, *cmdCancel_, *cmdHistroy_,
        *cmdReturnedOrds_, *cmdExport_, *cmd_print_, *cmdClose_;
    QTimer timeout_;
    int timeoutMs_ = 60000;
    QPoint mouseUp_;
    bool blFirstRow_ = true;
    int32_t listsSerial_ = -1;  // the log-on whose exchanges the box lists
    bool prepared_ = false;
};

}  // namespace books
