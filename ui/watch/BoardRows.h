#pragma once
// The row tables of a board watch and what one delivered board row does to them: the side
// table, the order table, the main grid's data set (one row per unique symbol and quantity)
// and the depth ladder of the selected group. Widget-free; the window hands in its two grid
// data sets and is told, through the callbacks, what to show in its labels.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "core/data/RecordSet.h"
#include "widgets/grid/MemTable.h"

namespace board {

// One board order row as the window reads it.
struct BoardRow {
    int32_t sequence = 0;
    int32_t entryType = 0;  // 0 odd lot, 1 bulk, 2 foreign, 4 auction
    int32_t exchange = 0;   // 8: the second Rix market
    int32_t product = 0;
    int32_t side = 0;      // 0 buy, 1 sell, 2 trade, 3 auction reference price
    int32_t quantity = 0;  // shares
    int32_t price = 0;     // 1/10000 of the currency unit
    int32_t action = 0;    // 0 add, 1 modify, 2 remove
    QString uniqueSymbol;
    QString reference;
    QString symbol;
    QString series;
};

// A text as a quoted filter operand, apostrophes doubled: every row text enters a filter or
// a Find through here, so no reference or symbol can change which rows match.
QString Quoted(const QString& text);
// A number in filter and label form: no grouping, no trailing zeros ("12.5", "100", "0").
QString Number(double value);

// Defines the main grid's twelve fields and the ladder's four.
void PrepareMainFields(grid::MemTable& main);
void PrepareDepthFields(grid::MemTable& depth);

class BoardBook {
public:
    BoardBook(grid::MemTable& main, grid::MemTable& depth);

    // Applies one delivered row.
    void RandomAddRowsToGridDataSet(const BoardRow& row);
    void AddDataToSubGridDataSet(const BoardRow& row);
    void UpdateMainGridRow(const QString& uniqueSymbol, int32_t quantity);
    // Rebuilds the ladder for one unique symbol and quantity.
    void SendDataToSubGrid(const QString& strMySymbol, int32_t strMyQty, const QString& strRefId);
    void ClearDxDbGrid();
    // Makes the main grid's current row the selection; false when it has none.
    bool OnMainGridClick();

    // The side and order tables, one of each per unique symbol: every filter the intake sets
    // names the symbol, so each works on that instrument's few rows, in the order they came.
    data::RecordSet& SidesOf(const QString& uniqueSymbol);
    data::RecordSet& OrdersOf(const QString& uniqueSymbol);
    int OrderCount() const;

    QString strSelectedSymbol;
    int32_t lngSelectedQty = 0;
    QString strSelectedRefId;
    bool blFirstEntry = false;
    QString strRowKey;
    double dblRowCounter = 0;

    // The exchange text of main-grid rows for exchange code 8.
    QString secondRixName;
    // "LTP : " and "QTY : " labels; the auction reference price label; one log line per row.
    std::function<void(double price, int32_t quantity)> updateLtp;
    std::function<void()> clearReferencePrice;
    std::function<void(const QString& line)> logRow;

private:
    void removeOrder(const BoardRow& r, const QString& u, const QString& ref);
    // True when the order was found and handled (the intake then ends after the side upkeep).
    bool modifyOrder(const BoardRow& r, double bid, double ask, double last);
    void sideUpkeep(const BoardRow& r, double bid, double ask, double last);
    void mainGridRow(const BoardRow& r, const QString& key, double bid, double ask, double last,
                     const QString& xname);
    void addSideRow(const BoardRow& r, double bid, double ask, double last, const QString& xname);
    double mainPrice(const char* field) const;

    grid::MemTable& main_;
    grid::MemTable& depth_;
    std::unordered_map<QString, std::unique_ptr<data::RecordSet>> sides_;
    std::unordered_map<QString, std::unique_ptr<data::RecordSet>> orders_;
};

// "dd/MM/yyyy HH:mm:ss:zzz # <text>" appended to StructData.log in the log folder; the file is
// moved aside to ".001" once it passes its bound, so it never grows without end.
void AppendStructLog(const QString& folder, const QString& text, qint64 bound = 8 << 20);

}  // namespace board

namespace board {

// What the board watch's docking reads, in twips.
struct DockInputs {
    int innerWidth = 0, innerHeight = 0, outerHeight = 0;
    bool minimised = false;
    bool rollingMode = false;
    bool tickerVisible = false, rollingVisible = false;
    int tickerHeight = 0, rollingHeight = 0;
    bool customiseOpen = false, customiseVisible = false;
    int customiseHeight = 0;
    bool messagesEnlarged = false;
    int messagesHeight = 0;
    double verticalFactor = 1;
    int toolBarHeight = 0, bottomBarHeight = 0;
    int panelHeight = 0, titleHeight = 0;
};
struct DockPlace {
    int left = 0, top = 0, width = 0, height = 0;
};
// Below the tickers, across the inner width, as tall as what the tool bar, the bottom bar and
// the message centre leave, adjusted by the order panel and title strip; a subtraction that
// would leave nothing is skipped.
DockPlace DockPlacement(const DockInputs& in);

}  // namespace board
