/*
 * Builds the column list of an edition and puts it on the watch grid. Order gives the names in
 * display order, Shapes gives each name its width, kind and alignment, and ColumnSet joins the
 * two. DefinedColumns then fits the widths to the captions and the room, and DefineColumnSet
 * passes the result to the grid as fields. FitSymbolColumn is for a grid that already has rows: it
 * measures their symbols and resizes one header section, leaving the column list alone.
 */
#include "watch/WatchColumns.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <map>

#include "core/forms/DesignFont.h"
#include "core/session/Edition.h"
#include "core/themes/ThemeValues.h"
#include "pelk/controls/quote_grid.h"

using session::Edition;

namespace watch {
namespace {

struct Shape {
    int32_t width;
    int32_t kind;
    int32_t align;
};

// One table serves all the editions, so a column has the same width, kind and alignment in each;
// the editions differ in which columns they have, their order and which are shown at first.
const std::map<QString, Shape>& Shapes() {
    static const std::map<QString, Shape> shapes = {
        {">", {15, 1, 0}},
        {"Symbol", {220, 1, 0}},
        {"InSymbol", {10, 1, 0}},
        {"D", {25, 1, 1}},
        {"Exchange", {60, 1, 0}},
        {"Series", {60, 1, 0}},
        {"ScripGroup", {60, 1, 0}},
        {"CPAction", {50, 1, 0}},
        {"Ratings", {80, 4, 0}},
        {"BuyPrice", {90, 3, 2}},
        {"BuyQty", {90, 2, 2}},
        {"SellPrice", {90, 3, 2}},
        {"SellQty", {90, 2, 2}},
        {"LTP", {60, 3, 2}},
        {"LTQ", {60, 2, 2}},
        {"NetChange*", {90, 35, 2}},
        {"Volume", {90, 3, 2}},
        {"LastUpdatedTime", {80, 1, 2}},
        {"Open", {90, 3, 2}},
        {"High", {90, 3, 2}},
        {"Low", {90, 3, 2}},
        {"ULTP", {90, 2, 2}},
        {"PCP", {90, 3, 2}},
        {"%Change", {90, 3, 2}},
        {"WAP", {90, 3, 2}},
        {"OI", {90, 2, 2}},
        {"TotalBuyQty", {90, 2, 2}},
        {"TotalSellQty", {90, 2, 2}},
        {"NoOfTrades", {90, 2, 2}},
        {"TradedValue", {90, 3, 2}},
        {"TotalTradeValue", {90, 3, 2}},
        {"LowOI", {90, 2, 2}},
        {"HighOI", {90, 2, 2}},
        {"LastTradedTime", {80, 1, 2}},
        {"Unique Symbol", {90, 1, 2}},
        {"UniqueSymbol", {90, 1, 2}},
        {"Expiry Date", {80, 1, 2}},
        {"Close", {100, 1, 2}},
        {"Sector ID", {100, 1, 1}},
        {"Sector", {100, 1, 1}},
        {"Board", {100, 1, 1}},
        {"Symbol Status", {100, 1, 1}},
        {"AddComputeColumn1", {80, 3, 2}},
        {"AddComputeColumn2", {80, 3, 2}},
        {"AddComputeColumn3", {80, 3, 2}},
        {"ForeignBuy", {100, 1, 1}},
        {"ForeignSell", {100, 1, 1}},
        {"DepthBuy", {100, 1, 1}},
        {"DepthSell", {100, 1, 1}},
        {"MarketPE", {100, 3, 2}},
        {"BuyVWAP", {100, 3, 2}},
        {"SellVWAP", {100, 3, 2}},
    };
    return shapes;
}

// A leading "+" marks a column shown at first.
QStringList Order(int32_t edition) {
    // The run between Volume and Close that three of the four sets share. No name here has a "+",
    // so these columns start hidden. The Quillon set lists them itself, because it orders them
    // differently and shows %Change, High, Low and Open at first.
    const QStringList middle = {"LastUpdatedTime",
                                "Open",
                                "High",
                                "Low",
                                "ULTP",
                                "PCP",
                                "%Change",
                                "WAP",
                                "OI",
                                "TotalBuyQty",
                                "TotalSellQty",
                                "NoOfTrades",
                                "TradedValue",
                                "TotalTradeValue",
                                "LowOI",
                                "HighOI",
                                "LastTradedTime",
                                "Unique Symbol",
                                "UniqueSymbol",
                                "Expiry Date"};
    // Hidden at first in each set; the user gives these columns a caption and a formula when
    // showing them.
    const QStringList computed = {"AddComputeColumn1", "AddComputeColumn2", "AddComputeColumn3"};
    QStringList c;
    switch (edition) {
        case Edition::Quillon:
            // Here the buy quantity stands before the buy price, so that the two prices are
            // neighbours; the other sets put the price first on both sides.
            c << "+>"
              << "+Symbol"
              << "InSymbol"
              << "+D"
              << "+Exchange"
              << "+Series"
              << "CPAction"
              << "Ratings"
              << "+BuyQty"
              << "+BuyPrice"
              << "+SellPrice"
              << "+SellQty"
              << "+LTP"
              << "LTQ"
              << "+Volume"
              << "+%Change"
              << "+High"
              << "+Low"
              << "+Open"
              << "+Close"
              << "NetChange*"
              << "LastUpdatedTime"
              << "ULTP"
              << "PCP"
              << "WAP"
              << "OI"
              << "TotalBuyQty"
              << "TotalSellQty"
              << "NoOfTrades"
              << "TradedValue"
              << "TotalTradeValue"
              << "LowOI"
              << "HighOI"
              << "LastTradedTime"
              << "Unique Symbol"
              << "UniqueSymbol"
              << "Expiry Date" << computed << "DepthBuy"
              << "DepthSell";
            break;
        case Edition::Mbrtl:
            c << "+>"
              << "+Symbol"
              << "InSymbol"
              << "D"
              << "+Exchange"
              << "Series"
              << "CPAction"
              << "Ratings"
              << "+BuyPrice"
              << "+BuyQty"
              << "+SellPrice"
              << "+SellQty"
              << "+LTP"
              << "+LTQ"
              << "+NetChange*"
              << "+Volume" << middle << "Close"
              << "+Sector"
              << "+Board"
              << "+Symbol Status" << computed << "+ForeignBuy"
              << "+ForeignSell"
              << "DepthBuy"
              << "DepthSell";
            break;
        case Edition::Ulvan:
            // The one set with ScripGroup, MarketPE, BuyVWAP and SellVWAP. It carries "Sector ID"
            // where the Mbrtl set has "Sector", and it starts with the two foreign columns hidden,
            // which the Mbrtl set shows.
            c << "+>"
              << "+Symbol"
              << "InSymbol"
              << "D"
              << "+Exchange"
              << "Series"
              << "+ScripGroup"
              << "CPAction"
              << "Ratings"
              << "+BuyPrice"
              << "+BuyQty"
              << "+SellPrice"
              << "+SellQty"
              << "+LTP"
              << "+LTQ"
              << "+NetChange*"
              << "+Volume" << middle << "Close"
              << "+Sector ID"
              << "+Board"
              << "+Symbol Status" << computed << "ForeignBuy"
              << "ForeignSell"
              << "DepthBuy"
              << "DepthSell"
              << "+MarketPE"
              << "+BuyVWAP"
              << "+SellVWAP";
            break;
        default:
            // This set has no sector, board, symbol status or foreign columns.
            c << "+>"
              << "+Symbol"
              << "InSymbol"
              << "+D"
              << "+Exchange"
              << "+Series"
              << "CPAction"
              << "Ratings"
              << "+BuyPrice"
              << "+BuyQty"
              << "+SellPrice"
              << "+SellQty"
              << "+LTP"
              << "+LTQ"
              << "+NetChange*"
              << "+Volume" << middle << "Close" << computed << "DepthBuy"
              << "DepthSell";
            break;
    }
    return c;
}

}  // namespace

std::vector<WatchColumn> ColumnSet(int32_t edition) {
    std::vector<WatchColumn> set;
    for (const QString& entry : Order(edition)) {
        // "+Symbol" becomes "Symbol", shown; "InSymbol" stays as it is, hidden. The size test
        // keeps a lone "+" as a name instead of turning it into an empty one.
        const bool shown = entry.startsWith(QLatin1Char('+')) && entry.size() > 1;
        const QString name = shown ? entry.mid(1) : entry;
        // at() throws for a name without an entry, so a name added to Order needs its line in
        // Shapes too.
        const Shape& s = Shapes().at(name);
        // The row key is "UniqueSymbol"; "Unique Symbol", with the blank, is a separate column and
        // no key.
        set.push_back(
            {name, s.width, s.kind, s.align, name == QLatin1String("UniqueSymbol"), shown});
    }
    return set;
}

QStringList SortableColumns(int32_t edition) {
    if (edition == Edition::Quillon) {
        return {"Symbol", "Exchange", "Series", "Volume", "%Change"};
    }
    if (edition == Edition::Mbrtl || edition == Edition::Ulvan) {
        return {"Symbol"};
    }
    return {"Symbol", "Exchange"};
}

std::vector<WatchColumn> DefinedColumns(int32_t edition, int32_t room) {
    // A column is at least as wide as its caption in the default theme's header font (bold,
    // as the grid draws its header), so that "Exchange" or "ScripGroup" shows whole.
    const QFontMetrics header(
        forms::MapFont(QString::fromLatin1(workspace::kResetValues[9]),
                       QString::fromLatin1(workspace::kResetValues[13]).toDouble(), true));
    std::vector<WatchColumn> set = ColumnSet(edition);
    // Sums the shown columns from the first up to and including LTP; hidden ones take no room.
    // priceSeen is updated after the sum, otherwise the width of LTP itself would be left out.
    int32_t toPrice = 0;
    bool priceSeen = false;
    for (WatchColumn& c : set) {
        // Done before the sum, so that the sum counts the widths the grid will get. Hidden columns
        // are widened as well, and show their whole caption when the user brings them in later.
        c.width = std::max(c.width, header.horizontalAdvance(c.name) + 8);
        if (c.shown && !priceSeen) {
            toPrice += c.width;
        }
        priceSeen = priceSeen || (c.shown && c.name == QLatin1String("LTP"));
    }
    // A dealer on a small screen sees the last price before the whole of a long symbol.
    const int32_t lacking = room > 0 && priceSeen ? toPrice - room : 0;
    if (lacking > 0) {
        for (WatchColumn& c : set) {
            if (c.name == QLatin1String("Symbol")) {
                // With 700 pixels up to the price and a room of 640, 60 are lacking and a Symbol
                // of 220 becomes 160. With 150 lacking, 70 would be left and the floor of 120
                // holds. The inner min stops the floor from widening a column that is already
                // narrower than it.
                c.width = std::max(std::min(c.width, kLeastSymbolWidth), c.width - lacking);
            }
        }
    }
    return set;
}

// This only ever widens: the growth is held at zero or more, so calling it again after a long
// symbol has gone, or after the user has pulled the column wider, does not shrink it.
void FitSymbolColumn(controls::IQuoteGrid& grid) {
    // The grid's scrolling view takes the focus; the view of its fixed columns laid over it
    // does not.
    QTableView* view = nullptr;
    for (QTableView* v : grid.widget()->findChildren<QTableView*>()) {
        view = view == nullptr && v->focusPolicy() != Qt::NoFocus ? v : view;
    }
    if (view == nullptr) {
        return;
    }
    const QString symbol = QStringLiteral("Symbol");
    // -1 stands for a column not found. Without Symbol nothing happens; without LTP, or with LTP
    // hidden, the widening has no upper limit. The grid's column index is also used as the section
    // index of the header, so the two must agree.
    int column = -1;
    int price = -1;
    for (int c = 0; c < grid.ColCount(); ++c) {
        const QString name = grid.GetColHeader(c);
        column = name == symbol ? c : column;
        price = name == QLatin1String("LTP") ? c : price;
    }
    QHeaderView* header = view->horizontalHeader();
    if (column < 0 || column >= header->count() || !grid.IsColumnVisible(symbol)) {
        return;
    }
    const QFontMetrics metrics(view->font());
    // The rows are read from 1, the first data row. With none, widest stays 0 and the column keeps
    // its width.
    int widest = 0;
    for (int r = 1; r < grid.RowCount(); ++r) {
        widest =
            std::max(widest, metrics.horizontalAdvance(grid.IndexByValue(r, symbol).trimmed()));
    }
    // The cell draws its text inside a frame of a few pixels.
    constexpr int kCellMarginPx = 8;
    const int now = header->sectionSize(column);
    int wider = std::max(0, widest + kCellMarginPx - now);
    if (price >= 0 && price < header->count() && grid.IsColumnVisible(grid.GetColHeader(price))) {
        // The scroll bar's width is taken off whether or not it is showing, so that it does not
        // cover the last price once the rows fill the height.
        const int room = grid.widget()->width() -
                         grid.widget()->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 4;
        // Counted from the columns the grid shows: the header may not have hidden the others
        // yet.
        int priceEnd = 0;
        for (int c = 0; c <= price; ++c) {
            if (grid.IsColumnVisible(grid.GetColHeader(c))) {
                priceEnd += header->sectionSize(c);
            }
        }
        // A longest symbol of 190 in a section of 160 asks for 190 + 8 - 160 = 38 more. If LTP
        // ends at 600 and the room is 620, just 20 are granted; if LTP already ends beyond the
        // room, none are.
        wider = std::min(wider, std::max(0, room - priceEnd));
    }
    if (wider > 0) {
        header->resizeSection(column, now + wider);
    }
}

void DefineColumnSet(controls::IQuoteGrid& grid, int32_t edition, int32_t room) {
    for (const WatchColumn& c : DefinedColumns(edition, room)) {
        // The name is also passed as the caption. FitSymbolColumn finds Symbol and LTP by their
        // header text, so a different caption for either would hide it from that search.
        grid.AddField(c.name, c.name, c.width, c.kind, c.align, c.key, c.shown);
    }
    grid.Initialise();
    // Symbol and D start on the grid's own back colour; the theme recolours them afterwards.
    for (const char* column : {"Symbol", "D"}) {
        grid.SetColumnBackColor(QString::fromLatin1(column), grid.Color());
    }
    for (const QString& name : SortableColumns(edition)) {
        grid.SetFieldSortable(name);
    }
    // The fixed column is ">", which stands first in each edition's set.
    grid.put_FixedCols(1);
}

}  // namespace watch
