#pragma once
// The dealer order book split by side: buy orders in grdThis, sell and short-sell orders in
// grdThis1, and a hidden print grid grdThis2 (in edition 4 it also takes every order). It takes
// the rows the single book asked for, live and by the start-of-day pull, and acts on the side
// grid the dealer used last. Created hidden after log-on; closing hides it.

#include <QPushButton>

#include <cstdint>

#include "books/BookShared.h"
#include "books/BookViews.h"
#include "books/OrderActions.h"
#include "core/notification/BookRows.h"

class frmEQOrdBook_Split : public books::BookWindow, public books::LocalBookView {
    Q_OBJECT
public:
    frmEQOrdBook_Split();

    // The 37 columns in their order, for the edition.
    static std::vector<books::ColumnDef> Columns(int edition);

    Q_INVOKABLE void OrdInIt();
    Q_INVOKABLE void PrepareMemoryData();
    // One row of the order caches, live (refresh) or of the download.
    void CallResponse(const mdlMain::CurrentOrderRecord& row, bool refresh);
    Q_INVOKABLE void ClearDataSet();
    Q_INVOKABLE void Initform() override;
    Q_INVOKABLE void FixControls() override;
    Q_INVOKABLE void OtherOrdersModifyBuy_Split();
    Q_INVOKABLE void OtherOrdersModifySell_Split();

    void cmdcancel_Click();
    void cmdcancelall_Click();
    void cmdModify_Click();
    void cmdordhist_Click();
    void cmdShowFilter_Click();
    void cmdClearFilter_Click();
    void cmdExport_Click();
    void cmdPrint_Click();
    void Command1_Click();

    grid::DataGrid* grdThis() const { return grids_[0]; }
    QPushButton& cmdPrint() const { return *cmdPrint_; }
    grid::DataGrid* grdThis1() const { return grids_[1]; }
    grid::DataGrid* grdThis2() const { return grids_[2]; }
    std::vector<grid::DataGrid*> FilteredGrids() const override { return {grids_[0], grids_[1]}; }
    void JudgePrint() override { printByView_.judge(); }
    QPushButton& ClearFilterButton() const override { return *cmdClearFilter_; }
    QPushButton& ShowFilterButton() const override { return *cmdShowFilter_; }
    // "BUY" after grdThis had the focus, "SELL" after grdThis1; empty in a new window.
    QString Marker() const;

protected:
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void KeyPress(int16_t& keyAscii) override;

private:
    // The side grid the order buttons act on.
    grid::DataGrid& Current() const;
    books::FieldReader Reader(grid::DataGrid& grid) const;
    void DoubleClick(int grid);
    void OtherOrdersModify(grid::DataGrid& grid);
    void ClosePopups();
    void WireSplitGrid(int index);

    grid::DataGrid* grids_[3];
    books::DeferredControls controls_{[this] { FixControls(); }};
    books::PrintByView printByView_;
    QWidget* strip_;
    QPushButton *cmdPrint_, *cmdClearFilter_, *Command2_, *cmdmodify_, *cmdcancel_, *cmdordhist_,
        *cmdExport_, *cmdShowFilter_, *cmdcancelall_, *Command1_, *cmdDefault_;
    QPoint lastMouse_;
    bool builtAtLoad_ = false;
};
