#pragma once
// The dealer trade books: one row per trade of the dealer from the equity and derivative trade
// caches, live and by the start-of-day pull, with the twenty buy and sell totals shown by the
// T key. frmEQTradeBook has one grid; frmEQTradeBook_Split shows buys and the other sides side
// by side, with a hidden print grid. Created hidden after log-on; closing hides them.

#include <QLabel>
#include <QPushButton>

#include "books/BookShared.h"
#include "books/BookViews.h"
#include "core/notification/BookRows.h"

// What both trade books share: the totals, the intake of one trade into a grid, the commands.
class TradeBookBase : public books::BookWindow, public books::LocalBookView {
    Q_OBJECT
    Q_PROPERTY(int TBQty MEMBER TBQty_)
    Q_PROPERTY(int TSQty MEMBER TSQty_)
    Q_PROPERTY(int TNBQty MEMBER TNBQty_)
    Q_PROPERTY(int TNSQty MEMBER TNSQty_)
    Q_PROPERTY(int TFBQty MEMBER TFBQty_)
    Q_PROPERTY(int TFSQty MEMBER TFSQty_)
    Q_PROPERTY(int TCBQTY MEMBER TCBQTY_)
    Q_PROPERTY(int TCSQTY MEMBER TCSQTY_)
    Q_PROPERTY(int TMCBQTY MEMBER TMCBQTY_)
    Q_PROPERTY(int TMCSQTY MEMBER TMCSQTY_)
    Q_PROPERTY(double TotBqty MEMBER TotBqty_)
    Q_PROPERTY(double TotSqty MEMBER TotSqty_)
    Q_PROPERTY(double TotNBqty MEMBER TotNBqty_)
    Q_PROPERTY(double TotNSqty MEMBER TotNSqty_)
    Q_PROPERTY(double TotFBqty MEMBER TotFBqty_)
    Q_PROPERTY(double TotFSqty MEMBER TotFSqty_)
    Q_PROPERTY(double TotCBqty MEMBER TotCBqty_)
    Q_PROPERTY(double TotCSqty MEMBER TotCSqty_)
    Q_PROPERTY(double TotMCBqty MEMBER TotMCBqty_)
    Q_PROPERTY(double TotMCSqty MEMBER TotMCSqty_)
public:
    TradeBookBase(const QString& formName, const QString& layoutFile);

    // The 23 columns of the edition.
    static std::vector<books::ColumnDef> Columns(int edition);

    Q_INVOKABLE void TradeInit();
    Q_INVOKABLE void Initform() override;
    // One row of the trade caches, live (refresh) or of the download.
    virtual void CallResponse(const mdlMain::CurrentTradeRecord& row, bool refresh) = 0;
    // The grids' columns once per log-on, and the book's topics.
    virtual void PrepareMemoryData() = 0;
    virtual void InitSubscribes() = 0;
    Q_INVOKABLE void ClearDataSet();
    QPushButton& cmdPrint() const { return *cmdPrint_; }
    QPushButton& ClearFilterButton() const override { return *cmdClearFilter_; }
    QPushButton& ShowFilterButton() const override { return *cmdShowFilter_; }

    // The totals as they stand (read from the properties the log-off reset may have set).
    books::TradeTotals Totals() const;
    // The T key: the totals window with this book's totals.
    void ShowTotals();
    books::TradeMultipliers Multipliers;

    void cmdShowFilter_Click();
    void cmdClearFilter_Click();
    void Command1_Click();
    virtual void cmdExport_Click() = 0;
    void cmdPrint_Click();
    void JudgePrint() override { printByView_.judge(); }

protected:
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void KeyPress(int16_t& keyAscii) override;
    void resizeEvent(QResizeEvent* event) override;

    virtual std::vector<grid::DataGrid*> Grids() const = 0;
    virtual grid::DataGrid& PrintGrid() = 0;
    // Adds or rewrites the buffer's trade in a grid; true when it was new there.
    bool AddTrade(grid::DataGrid& grid, const mdlMain::CurrentTradeRecord& row, bool refresh);
    void AddToTotals(const mdlMain::CurrentTradeRecord& row, bool optCurIsCurrency, bool gridRow);
    void WireTradeGrid(grid::DataGrid& grid);
    void BuildStrip(bool top);
    QString Label() const;

    QString layoutFile_;
    bool builtAtLoad_ = false;
    QWidget* strip_ = nullptr;
    QPushButton *cmdPrint_, *cmdClearFilter_, *Command2_, *cmdShowFilter_, *cmdExport_, *Command1_;
    books::PrintByView printByView_;
    QLabel *lblWSIndex_, *Label1_;

private:
    void SetTotals(const books::TradeTotals& totals);
    int TBQty_ = 0, TSQty_ = 0, TNBQty_ = 0, TNSQty_ = 0, TFBQty_ = 0, TFSQty_ = 0, TCBQTY_ = 0,
        TCSQTY_ = 0, TMCBQTY_ = 0, TMCSQTY_ = 0;
    double TotBqty_ = 0, TotSqty_ = 0, TotNBqty_ = 0, TotNSqty_ = 0, TotFBqty_ = 0, TotFSqty_ = 0,
           TotCBqty_ = 0, TotCSqty_ = 0, TotMCBqty_ = 0, TotMCSqty_ = 0;
};

class frmEQTradeBook : public TradeBookBase {
    Q_OBJECT
public:
    frmEQTradeBook();
    Q_INVOKABLE void PrepareMemoryData() override;
    Q_INVOKABLE void InitSubscribes() override;
    void CallResponse(const mdlMain::CurrentTradeRecord& row, bool refresh) override;
    void Tradesummary(const mdlMain::CurrentTradeRecord& row);
    void cmdExport_Click() override;
    grid::DataGrid* grdThis() const { return grid_; }
    std::vector<grid::DataGrid*> FilteredGrids() const override { return {grid_}; }

protected:
    void Load() override;
    std::vector<grid::DataGrid*> Grids() const override { return {grid_}; }
    grid::DataGrid& PrintGrid() override { return *grid_; }

private:
    grid::DataGrid* grid_;
};

class frmEQTradeBook_Split : public TradeBookBase {
    Q_OBJECT
public:
    frmEQTradeBook_Split();
    // The split view's own 23 columns; buyGrid: the first grid, whose "Reference ID" sorts only
    // in edition 4.
    static std::vector<books::ColumnDef> SplitColumns(int edition, bool buyGrid);
    Q_INVOKABLE void PrepareMemoryData() override;
    Q_INVOKABLE void InitSubscribes() override {}
    void CallResponse(const mdlMain::CurrentTradeRecord& row, bool refresh) override;
    void Tradesummary(const mdlMain::CurrentTradeRecord& row);
    void cmdExport_Click() override;
    grid::DataGrid* grdThis() const { return grids_[0]; }
    grid::DataGrid* grdThis1() const { return grids_[1]; }
    grid::DataGrid* grdThis2() const { return grids_[2]; }
    std::vector<grid::DataGrid*> FilteredGrids() const override { return {grids_[0], grids_[1]}; }

protected:
    void Load() override;
    void resizeEvent(QResizeEvent* event) override;
    std::vector<grid::DataGrid*> Grids() const override {
        return {grids_[0], grids_[1], grids_[2]};
    }
    grid::DataGrid& PrintGrid() override;

private:
    grid::DataGrid* grids_[3];
};
