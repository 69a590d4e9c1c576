// The market watch window's side panel: the field grid and the quick depth of the selected row,
// and the order entry from a level of the quick depth.
#include "watch/frmMW.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

#include "core/err/Guard.h"
#include "core/refdata/mdlGenericCodes.h"
#include "pelk/controls/quote_grid.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMainRoutines.h"
#include "watch/WatchDepth.h"
#include "watch/WatchFieldNames.h"
#include "watch/WatchSubGrids.h"
#include "watch/frmMWPrivate.h"
#include "widgets/grid/DataGrid.h"

namespace {

using session::Edition;
using watch::mw::HandOver;
using watch::mw::MainWindow;

}  // namespace

// ---- sub-grids ----------------------------------------------------------------------------

bool frmMW::subGridsIdle() const {
    // Idle takes both a hidden side panel and a maximised main window. With the panel hidden but
    // the main window not maximised, or not there, the sub-grids go on being filled.
    QWidget* main = MainWindow();
    return !sidePanelShown() && main != nullptr && main->isMaximized();
}

// Does nothing while a grid is missing or the panel is idle. Names and values are both written
// from the same WatchFieldNames list, names first.
void frmMW::FillUpSubGrid() {
    if (subGrid_ == nullptr || grid_ == nullptr || subGridsIdle()) {
        return;
    }
    watch::FillSubGridFieldNames(*subGrid_, mdlMainGenericCode::WatchFieldNames());
    watch::FillUpSubGrid(*subGrid_, *grid_, mdlMainGenericCode::WatchFieldNames());
}

void frmMW::fnAddStkQt() {
    err::Guard(QStringLiteral("frmMW.fnAddStkQt"), [this] {
        if (grid_ == nullptr || subGridsIdle()) {
            return;
        }
        // The row count includes the heading row, so 1 means no scrips; the depth is then filled
        // from empty texts instead of reading a row that is not there.
        const bool rows = grid_->RowCount() > 1;
        const auto f = [&](const char* name) {
            return rows ? grid_->GetFieldbyName(QString::fromLatin1(name)) : QString();
        };
        watch::FillQuickDepth(*depthGrid_, f("Symbol"), f("InSymbol"), f("DepthBuy"),
                              f("DepthSell"));
    });
}

// The quick depth is refilled when at least one side of the selected row has depth text.
void frmMW::grdMW_Click() {
    FillUpSubGrid();
    if (!grid_->GetFieldbyName(QStringLiteral("DepthBuy")).trimmed().isEmpty() ||
        !grid_->GetFieldbyName(QStringLiteral("DepthSell")).trimmed().isEmpty()) {
        fnAddStkQt();
    }
}

// Takes the level from the focused row and leaves its prices and quantities on the focused watch,
// or on this one when none is focused.
void frmMW::grdThis_OnClick() {
    const watch::DepthLevel l = watch::LevelOf(*depthGrid_, depthGrid_->focusedRow());
    frmMW* focused = Window(FocusedWatch());
    frmMW& w = focused != nullptr ? *focused : *this;
    w.mlBuyPrice = l.buyPrice;
    w.mlBuyCumQty = l.buyQty;
    w.mlSellPrice = l.sellPrice;
    w.mlSellCumQty = l.sellQty;
}

void frmMW::grdThis_OnDblClick() {
    err::Guard(QStringLiteral("frmMW.grdThis_OnDblClick"), [this] {
        // The row under the pointer counts here, not the focused one, so a double click outside
        // the rows opens no order.
        const int row = depthGrid_->rowAt(depthPointer_);
        if (row < 0) {
            return;
        }
        const watch::DepthLevel l = watch::LevelOf(*depthGrid_, row);
        frmMW* focused = Window(FocusedWatch());
        frmMW& w = focused != nullptr ? *focused : *this;
        w.mlBuyPrice = l.buyPrice;
        w.mlBuyCumQty = l.buyCumQty;
        w.mlSellPrice = l.sellPrice;
        w.mlSellCumQty = l.sellCumQty;
        const int column = depthGrid_->columnAt(depthPointer_);
        const QString caption = column >= 0 ? depthGrid_->column(column).caption : QString();
        // The order takes the other side of the level clicked: "Buy Qty" gives SELL, "Sell Price"
        // gives BUY. Any other caption, or no column at all, also gives BUY.
        const bool buySide = caption == QLatin1String("#Buy") ||
                             caption == QLatin1String("Buy Price") ||
                             caption == QLatin1String("Buy Qty");
        // The flag is raised around this one call.
        fromDepth_ = true;
        MW_EOrderEntry(buySide ? QStringLiteral("SELL") : QStringLiteral("BUY"));
        fromDepth_ = false;
    });
}

// Fills the shared order entry context from the selected watch row and the focused depth level,
// then hands over the quick ticket. The hand-over comes last so that the context is complete by
// then.
void frmMW::QuickDepth_OrderEntry(const QString& side) {
    err::Guard(QStringLiteral("frmMW.QuickDepth_OrderEntry"), [this, &side] {
        auto& c = mdlMain::OrderEntryContext();
        const QString inSymbol = grid_->GetFieldbyName(QStringLiteral("InSymbol"));
        const QString series = grid_->GetFieldbyName(QStringLiteral("Series"));
        // In-symbol "ABC" with series "EQ" becomes "ABC (EQ)"; a blank series leaves "ABC".
        const QString symbol = series.trimmed().isEmpty()
                                   ? inSymbol
                                   : inSymbol + QStringLiteral(" (") + series + QLatin1Char(')');
        c.Symbol = symbol;
        c.Series = series;
        c.Product = mdlMain::GetInstrumentTypeFromSymbol(symbol, series);
        c.Side = side;
        c.Exchange = grid_->GetFieldbyName(QStringLiteral("Exchange"));
        c.Board =
            mdlGenericCodes::GetBoardCode(grid_->GetFieldbyName(QStringLiteral("Board")).toUpper());
        const auto& t = depthGrid_->table();
        // Without a focused level the first one is used.
        const int row = std::max(depthGrid_->focusedRow(), 0);
        // A missing field or a row past the end reads as empty text, which becomes price 0 and
        // quantity 0 further down.
        const auto text = [&](const char* f) {
            const int i = t.fieldIndex(QString::fromLatin1(f));
            return i < 0 || row >= t.recordCount() ? QString() : t.value(row, i).toString();
        };
        // A buy order is priced from the sellers' side of the level, a sell order from the
        // buyers'.
        QString price = text(side == QLatin1String("BUY") ? "SellPrice" : "BuyPrice");
        if (price.size() <= 1) {
            price = QStringLiteral("0");
        }
        const QString trimmed = symbol.trimmed();
        // Symbols with these three prefixes keep four decimals, others two: 83.12347 becomes
        // 83.1235 or 83.12. Formatting the number and reading it back does the rounding.
        const int decimals = trimmed.startsWith(QLatin1String("FUTCUR")) ||
                                     trimmed.startsWith(QLatin1String("FUTIRD")) ||
                                     trimmed.startsWith(QLatin1String("OPTCUR"))
                                 ? 4
                                 : 2;
        c.Price = QString::number(price.toDouble(), 'f', decimals).toDouble();
        // These two editions also take the quantity from the opposite side, rounded to a whole
        // number. The others must clear the pending flag, because the context is shared and could
        // still hold it from an earlier entry.
        if (session::EditionIn({Edition::Mbrtl, Edition::Ulvan})) {
            c.DepthQuantity = static_cast<int32_t>(
                std::lround(text(side == QLatin1String("BUY") ? "SellQty" : "BuyQty").toDouble()));
            c.DepthQuantityPending = true;
        } else {
            c.DepthQuantityPending = false;
        }
        c.Mode = QStringLiteral("MARKETDEPTH_QUICKENTRY");
        HandOver(modules::Entry().QuickTicket());
    });
}
