#pragma once
// "Total Quantity": the buy and sell totals of the trade books, per market bucket in a label
// table and per enabled segment in a grid. One window shared by every trade book; it shows the
// totals of whichever book wrote them last.

#include <QFrame>
#include <QLabel>

#include <array>

#include "books/BookShared.h"

class frmTotal : public books::BookWindow {
    Q_OBJECT
public:
    frmTotal();

    // One grid row per enabled segment.
    Q_INVOKABLE void InitGrid();
    // Adds a trade to the segment row of its key; no such row: nothing.
    void UpdateTotalGridRow(const books::TradeTotals::Added& trade);
    // The value labels from a book's totals.
    void ShowTotals(const books::TradeTotals& totals);
    // The T key of a dealer book: the labels, caption, place, then in front.
    void OpenFor(const books::TradeTotals& totals);

    // The height the trade books give the window, in twips of the design screen with caption
    // and borders, scaled to this screen; never so low that the caption, taller here than the
    // design's, cuts the table (whole) or its first market row (the investor books' view).
    void SetHeight(int twips, bool wholeTable);

    // The investor books show their one investor's totals in the label table alone; the
    // segment grid, which stands over it, is the dealer books' view.
    void ShowSegmentGrid(bool shown);

    // The label table: a row per market bucket and the total row, each with its market and
    // product captions (the total row has no product) and its six values.
    enum Bucket { BseEquity, NseEquity, NseFo, NseCurrency, McxCurrency, Total, kBuckets };
    enum Value { BuyQty, SellQty, BuyValue, SellValue, Turnover, NetValue, kValues };
    struct TableRow {
        QLabel* exchange = nullptr;
        QLabel* product = nullptr;
        std::array<QLabel*, kValues> values{};
    };

    grid::DataGrid* grdThis() const { return grid_; }
    const TableRow& tableRow(Bucket bucket) const { return rows_[bucket]; }

protected:
    void Load() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void KeyPress(int16_t& keyAscii) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitAfterScaling();
    void FitGridOnly();
    // The grid's columns end where the label table's columns below them end.
    void AlignColumns();

    grid::DataGrid* grid_;
    // The table's frame, and the frame of the other market's row inside it.
    QFrame *Frame1_, *Frame2_;
    // The column captions over the table.
    std::array<QLabel*, 8> captions_{};
    std::array<TableRow, kBuckets> rows_{};
    // Each grid column's least width: its caption and widest value.
    std::array<int, 8> least_{};
};

namespace books {
// Set by the T key of every trade book, cleared when the totals window closes.
bool& blTotalsShown();
}  // namespace books
