#pragma once
// The investor trade books: the trades of one investor that the server's trade query returns
// (TradeLookup, "TRDQRYRQ" -> "UITRDQRYP" rows -> "UIQURYEND" 10), with running buy and sell
// totals shown by the T key in the shared totals window. frmInvestorTradeBook lists every trade
// in one grid; frmInvestorTradeBook_Split puts buys on the left, the other sides on the right,
// and keeps a hidden print grid. Both views share one query record and one pair of reply
// subscriptions; the view that sent the last query receives the rows. Closing hides a view and
// resets it. GUI thread only.

#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <utility>
#include <vector>

#include "books/BookShared.h"
#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "shell/notification/Items.h"
#include "widgets/grid/DataGrid.h"

namespace notification {
struct QueryEnding;
}
namespace books {

class InvestorIdBox;

// One grid field and its value, in the order the row is written.
using TradeFields = std::vector<std::pair<QString, QVariant>>;

// The 23 columns of a book's grid in the edition (1 to 4); the split view has its own order.
std::vector<ColumnDef> InvestorTradeColumns(int edition, bool split);

// The grid values of one delivered trade (the road's copy, with its price and value texts).
TradeFields InvestorTradeRow(const notification::TradeQueryItem& item, const QString& gPrice,
                             const QString& gtradevalue);
// The value a trade adds to the running totals: price times quantity for "EQUITY", else times
// the two ratios and the lot as the road left them.
double InvestorTradeValue(const notification::TradeQueryItem& item, const QString& gPrice,
                          const QString& product);

// What the query record carries from the window's boxes.
struct TradeQueryChoice {
    QString product;   // the product box's text
    QString exchange;  // the exchange box's display name
    QString board;     // the board box's text; used in edition 4 only
    QDate start;
    QDate end;
    QString investor;  // as typed
    int edition = 1;
};
// Fills the one shared query record; its texts live until the next fill.
const pelk::records::ExecutionQueryRec& FillTradeQuery(const TradeQueryChoice& choice);
// yyyymmdd of a date.
int32_t DateNumber(const QDate& date);

// The totals window's flag (blTotalsShown) under the name these books use: the T key makes the
// totals live, closing the totals window ends it.
bool& g_ShowTotals();

class InvestorTradeBookBase : public forms::VbForm {
    Q_OBJECT
    Q_PROPERTY(int TBQty MEMBER TBQty)
    Q_PROPERTY(int TSQty MEMBER TSQty)
    Q_PROPERTY(double TotBqty MEMBER TotBqty)
    Q_PROPERTY(double TotSqty MEMBER TotSqty)
    Q_PROPERTY(QString gPrice MEMBER gPrice)
    Q_PROPERTY(QString gtradevalue MEMBER gtradevalue)
    Q_PROPERTY(bool blIsShown MEMBER blIsShown)
    Q_PROPERTY(bool blLayoutChanged MEMBER blLayoutChanged)
    Q_PROPERTY(int CaptionPending MEMBER CaptionPending)
public:
    InvestorTradeBookBase(const QString& formName, bool split);

    int32_t TBQty = 0;
    int32_t TSQty = 0;
    double TotBqty = 0;
    double TotSqty = 0;
    QString gPrice;
    QString gtradevalue;
    bool blIsShown = false;
    bool blLayoutChanged = false;
    int CaptionPending = 1;

    virtual void CallResponse(const notification::TradeQueryItem& row) = 0;
    // A queried trade: its price and value texts first, then the row.
    void TakeTrade(const notification::TradeQueryItem& row);
    // A query's wait ends: the buttons it greyed come back.
    void QueryWaitEnded(notification::QueryEnding& end);
    Q_INVOKABLE virtual void BeforeUnLoad() = 0;
    Q_INVOKABLE void SetPrintEnabled();
    Q_INVOKABLE void Form_Position();

    void cmdrefresh_Click();
    void cmdShowFilter_Click();
    void Command1_Click();
    virtual void cmdExport_Click() = 0;
    virtual void cmd_print_Click() = 0;
    void cmdClose_Click();

    // The caption word of the edition ("Trade Book ", ...).
    QString CaptionWord() const;
    // The totals window: amounts, quantities and the exchange and product; with `key` also the
    // title, its place when hidden, shown and brought to the front.
    void FillTotals(bool labelsToo);
    void ShowTotalsWindow(const QString& title, bool bringToFront);

    InvestorIdBox& edtInvestorID() const { return *edtInvestorID_; }
    forms::VbComboBox& cmbExchange() const { return *cmbExchange_; }
    forms::VbComboBox& cmbProduct() const { return *cmbProduct_; }
    forms::VbComboBox& CmbBoards() const { return *CmbBoards_; }
    QDateEdit& dtpicStartDate() const { return *dtpicStartDate_; }
    QDateEdit& dtpicEndDate() const { return *dtpicEndDate_; }
    QPushButton& cmdrefresh() const { return *cmdrefresh_; }
    QPushButton& cmdExport() const { return *cmdExport_; }
    QPushButton& cmd_print() const { return *cmd_print_; }
    QPushButton& cmdShowFilter() const { return *cmdShowFilter_; }
    QPushButton& cmdClose() const { return *cmdClose_; }
    QPushButton& Command1() const { return *Command1_; }
    QLabel& lbltxtInvName() const { return *lbltxtInvName_; }

protected:
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Unload(bool& cancel) override;

    // The grids a row may go to, and the one the layout is saved from.
    virtual std::vector<grid::DataGrid*> Grids() const = 0;
    virtual grid::DataGrid& LayoutGrid() const = 0;
    virtual QString LayoutFile() const = 0;
    virtual QString CaptionWordOf(int edition) const = 0;

    // Window Initialize: the grids, the board list, the place, the investor user's box, the
    // reply subscriptions once per run and the consumer of the rows.
    void Initialise();
    // The grid's columns from the layout file or the tables, then the settings that hold in
    // every case. False when the layout was not taken.
    void PrepareGrid(grid::DataGrid& grid, bool sortByTime, int tradeValueDecimals);
    // The trade the road delivered last: counted into the totals (true for a buy).
    bool CountTrade(const notification::TradeQueryItem& item);
    // Adds or rewrites the trade in one grid, by its trade reference.
    void RandomAddRowsToGridDataSet(grid::DataGrid& grid, const notification::TradeQueryItem& item);
    // The query; `emptyGrids` runs before the investor test.
    void SendQuery(bool split);
    // The common part of BeforeUnLoad.
    void ResetCommon();
    QString LayoutQuestion() const;
    QString LayoutTitle() const;
    // The grid events both views share: the layout marks, the font and side colours.
    void WireGrid(grid::DataGrid& grid);
    void ApplyCaption(bool withOwnId);
    QString PrintInvestor() const;
    void BuildControls();

    bool split_;
    int edition_ = 1;
    QFrame* fraFilter_ = nullptr;
    forms::VbComboBox* cmbExchange_ = nullptr;
    forms::VbComboBox* cmbProduct_ = nullptr;
    QLabel* lblBoard_ = nullptr;
    forms::VbComboBox* CmbBoards_ = nullptr;
    QDateEdit* dtpicStartDate_ = nullptr;
    QDateEdit* dtpicEndDate_ = nullptr;
    InvestorIdBox* edtInvestorID_ = nullptr;
    QLabel* lbltxtInvName_ = nullptr;
    QLabel* lblInvestName_ = nullptr;
    QPushButton* cmdrefresh_ = nullptr;
    QPushButton* cmdShowFilter_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QPushButton* cmdExport_ = nullptr;
    QPushButton* cmd_print_ = nullptr;
    QPushButton* cmdPrint_ = nullptr;  // single view only
    QPushButton* cmdClose_ = nullptr;
    QLabel* Label1_ = nullptr;
    QLabel* lblWSIndex_ = nullptr;
    QPlainTextEdit* RT_ = nullptr;
    QWidget* gridArea_ = nullptr;
    bool activating_ = false;
    int32_t listsSerial_ = -1;  // the log-on whose exchanges the box lists
};

class frmInvestorTradeBook : public InvestorTradeBookBase {
    Q_OBJECT
public:
    frmInvestorTradeBook();
    void CallResponse(const notification::TradeQueryItem& row) override;
    Q_INVOKABLE void BeforeUnLoad() override;
    void cmdExport_Click() override;
    void cmd_print_Click() override;
    grid::DataGrid* grdThis() const { return grid_; }

protected:
    void KeyPress(int16_t& keyAscii) override;
    void resizeEvent(QResizeEvent* event) override;
    std::vector<grid::DataGrid*> Grids() const override { return {grid_}; }
    grid::DataGrid& LayoutGrid() const override { return *grid_; }
    QString LayoutFile() const override { return QStringLiteral("invtrdbk"); }
    QString CaptionWordOf(int edition) const override;

private:
    void GridKeyPress(int16_t& key);
    grid::DataGrid* grid_;
    bool gridTitledTotals_ = false;  // the grid's T has just shown the totals
};

class frmInvestorTradeBook_Split : public InvestorTradeBookBase {
    Q_OBJECT
public:
    frmInvestorTradeBook_Split();
    void CallResponse(const notification::TradeQueryItem& row) override;
    Q_INVOKABLE void BeforeUnLoad() override;
    void cmdExport_Click() override;
    void cmd_print_Click() override;
    grid::DataGrid* grdThis() const { return grids_[0]; }
    grid::DataGrid* grdThis1() const { return grids_[1]; }
    grid::DataGrid* grdThis2() const { return grids_[2]; }

protected:
    void KeyPress(int16_t& keyAscii) override;
    std::vector<grid::DataGrid*> Grids() const override {
        return {grids_[0], grids_[1], grids_[2]};
    }
    grid::DataGrid& LayoutGrid() const override { return *grids_[0]; }
    QString LayoutFile() const override { return QStringLiteral("invtrdbk_S"); }
    QString CaptionWordOf(int edition) const override;

private:
    void GridKeyPress(int index, int16_t& key);
    // A column hidden or shown in one grid is hidden or shown in the other two.
    void Mirror(int source, int column, bool visible);
    void CloseByKey();
    grid::DataGrid* grids_[3];
};

}  // namespace books
