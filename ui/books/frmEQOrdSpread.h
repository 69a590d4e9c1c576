#pragma once
// The dealer spread order book: one row per spread order the spread order cache holds, live
// from one snapshot asked after log-on; cancel, cancel all, modify in the order ticket, the
// order's history of both legs, filter and export. Created hidden after log-on; closing hides
// it and it keeps taking rows.

#include <QPoint>
#include <QPushButton>

#include "books/BookShared.h"
#include "books/BookViews.h"
#include "books/OrderActions.h"
#include "shell/notification/Items.h"

namespace books {
// The grid values of a delivered spread row, in the order the book writes them.
RowValues SpreadRowValues(const notification::SpreadRowItem& item);
}  // namespace books

class frmEQOrdSpread : public books::BookWindow, public books::LocalBookView {
    Q_OBJECT
public:
    frmEQOrdSpread();

    // The 32 columns in their order.
    static const std::vector<books::ColumnDef>& Columns();

    Q_INVOKABLE void OrdInIt();
    Q_INVOKABLE void InitSubscribes();
    Q_INVOKABLE void PrepareMemoryData();
    void CallResponse(const notification::SpreadRowItem& row);
    Q_INVOKABLE void Initform() override;
    Q_INVOKABLE void FixControls() override;

    void cmdCancel_Click();
    void cmdcancelall_Click();
    void cmdModify_Click();
    void cmdordhist_Click();
    void cmdExport_Click();
    void cmdShowFilter_Click();
    void cmdClearFilter_Click();
    void Command2_Click();

    grid::DataGrid* grdThis() const { return grid_; }
    std::vector<grid::DataGrid*> FilteredGrids() const override { return {grid_}; }
    QPushButton& ClearFilterButton() const override { return *cmdClearFilter_; }
    QPushButton& ShowFilterButton() const override { return *cmdShowFilter_; }

protected:
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void KeyPress(int16_t& keyAscii) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RandomAddRowsToGridDataSet(grid::MemTable& table, const notification::SpreadRowItem& row);
    void DoubleClick();
    void CloseBook();
    QString Field(const char* name) const;
    // The row read under the dealer book's field names, for the shared order actions.
    books::FieldReader ActionReader() const;

    grid::DataGrid* grid_;
    QWidget* strip_;
    QPushButton *Command2_, *cmdShowFilter_, *cmdordhist_, *cmdCancel_, *cmdcancelall_, *cmdModify_,
        *cmdExport_, *cmdClearFilter_;
    QPoint lastMouse_;
};
