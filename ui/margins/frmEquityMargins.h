#pragma once
// The equity margins of one investor: one row per instrument, product and exchange from the
// margin-detail query of PositionMargins (margin entries, and short-sell entries under the
// delivery product), with a short-sell view that keeps the rows holding a short-sell margin.
// One instance; GUI thread only.

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <cstdint>

#include "books/BookShared.h"
#include "shell/notification/Items.h"

namespace books {
class InvestorIdBox;
}

namespace margins {

// The row key: the server's symbol trimmed and upper-cased, then the product and exchange codes.
QString MarginRowKey(const QString& serverSymbol, int32_t product, int32_t exchange);
// An amount text (decimal, already in rupees) as "##,###,##0.00"; a text that is no number
// stays as it is.
QString MarginAmount(const QString& amount);

}  // namespace margins

namespace notification {
struct QueryEnding;
}

class frmEquityMargins : public books::BookWindow {
    Q_OBJECT
public:
    // A query's wait ends: the buttons it greyed come back.
    void QueryWaitEnded(notification::QueryEnding& end);
    frmEquityMargins();

    Q_INVOKABLE void InitSubscribes();
    void CallResponse(const notification::EquityMarginItem& item);
    Q_INVOKABLE void cmdrefresh_Click();
    Q_INVOKABLE void fixcontrol();
    void cmdShortSell_Click();
    void cmdShowFilter_Click();

    grid::DataGrid* grdEqMargin() const { return grid_; }
    books::InvestorIdBox* cmbInvestorID() const { return investor_; }
    QPushButton& cmdrefresh() const { return *cmdrefresh_; }
    bool ShortSellView() const { return shortSellView_; }
    QString PrintInvestorLine() const;

protected:
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    void Empty();
    void BuildGrid();
    void SetView(bool shortSell);
    void ApplyFilterState();
    QString LayoutPath() const;

    books::InvestorIdBox* investor_;
    QLabel *lblInvestorID_, *lblInvestName_, *lbltxtInvName_;
    QPushButton *cmdrefresh_, *cmdShortSell_, *cmdShowFilter_, *cmdCustomize_, *cmdExport_,
        *cmdprint_;
    grid::DataGrid* grid_;
    QTimer timeout_;
    bool shortSellView_ = false;
    bool filterShown_ = false;
};
