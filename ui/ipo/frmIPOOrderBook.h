#pragma once
// The IPO order book: the dealer's IPO applications for a filter, asked of FundBooks with one
// book query and appended row by row as the answers arrive. Applications that can still change
// carry the marks "M" and "C"; a mark starts a modification or a cancellation, a double click
// asks for the application's detail. Closing unloads the window, so that it opens again empty;
// GUI thread only.

#include <QDateEdit>
#include <QPushButton>

#include <cstdint>

#include "books/BookShared.h"
#include "funds/FundBookFrame.h"
#include "ipo/IpoEntryState.h"
#include "shell/notification/Items.h"

namespace ipo {
// The grid values of one application row; false when its status has no name (0 to 16).
bool IpoBookRowValues(const notification::IpoBookItem& row, books::RowValues& values);
// The first issue of the display list with that instrument number: its type, or "".
QString GetIPOIssueKind(const QString& instrNo);
// The modification check's split of an application number: a second letter belongs to the
// prefix only when it is a capital too.
AppNumber SplitCheckAppNumber(const QString& text);
// The last such issue's name, 50 characters blank-padded, or "".
QString GetIssueNameByInstrNo(const QString& instrNo);
}  // namespace ipo

namespace notification {
struct QueryEnding;
}

class frmIPOOrderBook : public funds::OrderBookFrame {
    Q_OBJECT
public:
    // A query's wait ends: the buttons it greyed come back.
    void QueryWaitEnded(notification::QueryEnding& end);
    frmIPOOrderBook();
    ~frmIPOOrderBook() override;

    static std::vector<books::ColumnDef> Columns();

    void CallResponse(const notification::IpoBookItem& item);
    void ModifyCallResponse(const notification::IpoStatusItem& item);
    // The server refused the book's question: the wait ends and the dealer is told why.
    void QueryRefused();
    void cmdrefresh_Click();
    void cmdExport_Click();
    void dxDBGrid1_OnClick();
    void dxDBGrid1_OnDblClick();
    // The issue with that instrument number into the modify window and the shared issue values.
    void GetIPOModifyDatas(const QString& instrNo);

    grid::DataGrid* dxDBGrid1() const { return grid_; }

protected:
    void Load() override;
    void Activate() override;
    // The layout question, then the unload: no rows or filters stay for the next opening.
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    int32_t DetailStatusCode() const;
    void PrepareModifyWindow(int row, const QString& caption);
    void SendDetailQuery(const QString& client, const QString& orderId);
    void TakePaymentTerms(int row, bool modifying);
    void StartModification(int row);
};
