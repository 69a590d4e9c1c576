#pragma once
// The dealer order book: one row per order of the dealer from the equity and the derivative
// order caches, live; cancel, cancel all, modify in the order ticket, the order's history,
// filter, export and print. Created hidden after log-on; closing hides it.

#include <QHash>
#include <QPushButton>

#include <cstdint>

#include "books/BookShared.h"
#include "books/BookViews.h"
#include "core/notification/BookRows.h"

class frmEQOrdBook : public books::BookWindow, public books::LocalBookView {
    Q_OBJECT
public:
    frmEQOrdBook();

    // The 37 columns in their order, for the edition.
    static std::vector<books::ColumnDef> Columns(int edition);

    Q_INVOKABLE void OrdInIt();
    Q_INVOKABLE void PrepareMemoryData();
    Q_INVOKABLE void InitSubscribes();
    // One row of the order caches, live (refresh) or of the download.
    void CallResponse(const mdlMain::CurrentOrderRecord& row, bool refresh);
    Q_INVOKABLE void ClearDataSet();
    Q_INVOKABLE void Initform() override;
    Q_INVOKABLE void FixControls() override;

    void cmdcancel_Click();
    void cmdcancelall_Click();
    void cmdModify_Click();
    void cmdordhist_Click();
    void cmdClearFilter_Click();
    void cmdShowFilter_Click();
    void Command1_Click();

    grid::DataGrid* grdThis() const { return grid_; }
    std::vector<grid::DataGrid*> FilteredGrids() const override { return {grid_}; }
    void JudgePrint() override { printByView_.judge(); }
    QPushButton& ClearFilterButton() const override { return *cmdClearFilter_; }
    QPushButton& ShowFilterButton() const override { return *cmdShowFilter_; }
    QPushButton& cmdPrint() const { return *cmdPrint_; }
    // Set by the main window's commands: the next activation refreshes the grid.
    bool OrderBookRefreshPending = false;

protected:
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void KeyPress(int16_t& keyAscii) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RandomAddRowsToGridDataSet(grid::MemTable& table, const mdlMain::CurrentOrderRecord& row,
                                    bool refresh);
    void DoubleClick();
    QString Field(const char* name) const;

    grid::DataGrid* grid_;
    QWidget* strip_;
    QPushButton *cmdPrint_, *cmdClearFilter_, *Command2_, *cmdmodify_, *cmdcancel_, *cmdordhist_,
        *cmdExport_, *cmdShowFilter_, *cmdcancelall_, *Command1_, *cmdDefault_;
    books::DeferredControls controls_{[this] { FixControls(); }};
    books::PrintByView printByView_;
    QPoint lastMouse_;
    bool builtAtLoad_ = false;
};

namespace books {
// The history request of a row and the window's opening, shared by the order books.
void OpenOrderHistory(const QString& product, const QString& orderRef, const QString& exchRef,
                      const QString& investor, const QString& symbol, QWidget* sender);
// The history request of a spread order, sent under the Client window, and the window's
// opening with both legs; `priceSymbol` gives the decimals of its prices. False when nobody
// answers history requests now (the dealer is told).
bool OpenSpreadOrderHistory(const QString& orderRef, const QString& exchRef,
                            const QString& investor, const QString& symbol,
                            const QString& priceSymbol);
// The market segment number of a product name.
int32_t SegmentNoOf(const QString& product);
}  // namespace books
