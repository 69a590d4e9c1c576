// What the tabbed depth window starts from its ladder: tickets, tips and the instrument's books.
#include "depth/StkQtOrders.h"

#include <QLocale>
#include <QTabBar>

#include <cmath>

#include "core/err/Guard.h"
#include "core/forms/FormBase.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MasterData.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "depth/DepthServices.h"
#include "depth/StkQtLadder.h"
#include "depth/StkQtLayout.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainRoutines.h"
#include "widgets/grid/DataGrid.h"

namespace depth {

namespace {

// Editions 3 and 4 caption every depth "EQUITY": a contract's own type is the one its symbol
// names, at its head ("FUTCUR-USDINR-27Jan2027-XX") or at its end ("GOLD-20Jan2027-XX-FUTCOM").
QString ContractType(const QString& symbol, const QString& captioned) {
    const QString head = mdlMain::GetInstrumentTypeFromSymbol(symbol, {});
    if (head != QLatin1String("EQUITY")) {
        return head;
    }
    const QString tail = symbol.trimmed().right(7);
    if (tail.startsWith(QLatin1Char('-')) &&
        (tail.mid(1, 3) == QLatin1String("FUT") || tail.mid(1, 3) == QLatin1String("OPT"))) {
        return tail.mid(1);
    }
    return captioned;
}

using session::Edition;

double Number(const QString& text) {
    bool ok = false;
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? v : QLocale::c().toDouble(text.trimmed());
}

// The quantities of levels 0 to d, a non-number counting 0.
int32_t Cumulative(const QStringList& list, int d) {
    int32_t sum = 0;
    for (int i = 0; i <= d && i < list.size(); ++i) {
        sum = static_cast<int32_t>(std::nearbyint(sum + Number(list[i])));
    }
    return sum;
}

// Hands the ticket to the order-entry defaults; none (the tickets' library not there, which
// has logged it) does nothing.
void HandOver(mdlMain::OrderTicket* ticket) {
    if (ticket != nullptr) {
        mdlMain::ApplyOrderEntryDefaults(*ticket);
    }
}

struct BookFilter {
    QString stockCode;
    QString exchange;
};

BookFilter FilterOf(const forms::FormBase& w, const QTabBar& tabs) {
    BookFilter f;
    f.stockCode = UnescapeAmpersands(tabs.tabText(tabs.currentIndex())).trimmed();
    // "ABC (EQ)" carries a series suffix too: the books are filtered on "ABC".
    const qsizetype open = f.stockCode.lastIndexOf(QLatin1Char('('));
    if (f.stockCode.endsWith(QLatin1Char(')')) && open > 0) {
        f.stockCode = f.stockCode.left(open).trimmed();
    }
    f.exchange = ParseCaption(w.Caption()).exchange.trimmed();
    return f;
}

}  // namespace

void StkQtOrders::enter(const forms::FormBase& window, const StkQtLayout& layout,
                        const StkQtLadder& ladder, const QString& verb, bool normalOrder) {
    // A depth of an exchange the user's segments lack (a window left from another user's or an
    // earlier session) cannot fill a ticket whose exchange list does not hold it.
    if (const QString exchange = ParseCaption(window.Caption()).exchange.trimmed();
        !exchange.isEmpty() && !mdlGenericCodes::ExchangeOffered(exchange)) {
        quick_ = false;
        prompt::MsgBox(mdlGenericCodes::NotInSegmentsText(exchange), prompt::vbInformation,
                       window.Caption());
        return;
    }
    try {
        auto& c = mdlMain::OrderEntryContext();
        const grid::DataGrid& grid = layout.grid();
        const int row = grid.focusedRow() >= 0 ? grid.focusedRow() : grid.table().recNo();
        const auto cell = [&](const char* field) {
            return row >= 0 ? grid.valueAt(row, QString::fromLatin1(field)).toString() : QString();
        };
        const QStringList& buys = ladder.buyQuantities();
        const QStringList& sells = ladder.sellQuantities();
        const int edition = session::CurrentEdition();
        if (edition == Edition::Mbrtl || edition == Edition::Ulvan) {
            c.DepthQuantityPending = true;
            if (!normalOrder) {
                const int d = static_cast<int16_t>(std::nearbyint(Number(cell("Depth"))));
                const int32_t sellCum = cell("SellQty").trimmed().isEmpty() || sells.isEmpty()
                                            ? 0
                                            : Cumulative(sells, d);
                const int32_t buyCum =
                    cell("BuyQty").trimmed().isEmpty() || buys.isEmpty() ? 0 : Cumulative(buys, d);
                c.DepthQuantity = verb == QLatin1String("BUY") ? sellCum : buyCum;
            } else {
                c.DepthQuantity = static_cast<int32_t>(std::nearbyint(
                    Number(verb == QLatin1String("BUY") ? cell("SellQty") : cell("BuyQty"))));
            }
        } else {
            c.DepthQuantityPending = false;
        }
        const bool quick = quick_;
        const QString caption = window.Caption();
        QString bareSymbol;
        // Edition 4 takes the instrument from its master row; an instrument of another master
        // has none there and is the selected tab's, whose caption the window's own caption
        // leaves bare in that edition.
        const int r = edition == Edition::Ulvan ? RixEquityRow(ladder.uniqueId()) : -1;
        if (r >= 0) {
            const auto& m = refdata::Master().RixVeyEquityMaster;
            bareSymbol = m.Text(r, refdata::EquityCol::Symbol).trimmed();
            c.Symbol = bareSymbol + QStringLiteral(" (") +
                       m.Text(r, refdata::EquityCol::Series).trimmed() + QLatin1Char(')');
        } else if (edition == Edition::Ulvan) {
            c.Symbol = UnescapeAmpersands(layout.tabs().tabText(layout.tabs().currentIndex()))
                           .trimmed()
                           .left(50);
        } else {
            const qsizetype at = caption.lastIndexOf(QLatin1String("] -"));
            c.Symbol = at >= 0 ? caption.mid(at + 4, 50).trimmed() : QString();
        }
        c.Side = verb;
        const qsizetype slash = caption.indexOf(QLatin1Char('/'));
        c.Product =
            ContractType(c.Symbol, slash >= 0 ? caption.mid(slash + 1, 6).trimmed() : QString());
        // The tickets read the instrument's type under both names: the series (their product
        // rule) and the product.
        c.Series = c.Product;
        c.Exchange = ParseCaption(caption).exchange.trimmed();
        const QString buyPrice = cell("BuyPrice"), sellPrice = cell("SellPrice");
        const auto market = [](const QString& p) {
            return p == QLatin1String("ATO") || p == QLatin1String("MKT");
        };
        if (market(buyPrice) || market(sellPrice)) {
            c.Price = 0;
        } else {
            QString text = verb == QLatin1String("SELL") ? buyPrice : sellPrice;
            if (text.size() <= 1) {
                text = QStringLiteral("0");
            }
            const int d = mdlGenericCodes::GetDecimalPlaces(c.Symbol);
            const double scale = std::pow(10.0, d);
            c.Price = std::round(Number(text) * scale) / scale;
        }
        // Both paths take the selected tab's board, so no other window's board leaks in.
        c.Board = layout.tabs().tabData(layout.tabs().currentIndex()).toString();
        if (quick) {
            c.Mode = QStringLiteral("MARKETDEPTH_QUICKENTRY");
            HandOver(modules::Entry().QuickTicket());
        } else {
            c.Mode = QStringLiteral("MARKETDEPTH_ORDERENTRY");
            HandOver(modules::Entry().Ticket(false));
        }
    } catch (const std::exception&) {
        // A failure ends the operation without a message.
    }
    quick_ = false;
}

QString CumulativeTip(const grid::DataGrid& grid, int tableRow, int column) {
    QString tip;
    err::Guard(QStringLiteral("frmStkQt.grdThis_OnShowCellTip"), [&] {
        if (column < 0 || tableRow < 0) {
            return;
        }
        const QString caption = grid.column(column).caption;
        QString field;
        if (caption == QLatin1String("Buy Price") || caption == QLatin1String("Buy Qty")) {
            field = QStringLiteral("BuyCumQty");
        } else if (caption == QLatin1String("Sell Price") || caption == QLatin1String("Sell Qty")) {
            field = QStringLiteral("SellCumQty");
        } else {
            return;
        }
        const double value = Number(grid.valueAt(tableRow, field).toString());
        if (value > 0) {
            tip = PlainNumber(value);
        }
    });
    return tip;
}

QString DoubleClickVerb(const QString& columnCaption) {
    const bool buyColumn = columnCaption == QLatin1String("#Buy") ||
                           columnCaption == QLatin1String("Buy Price") ||
                           columnCaption == QLatin1String("Buy Qty");
    return buyColumn ? QStringLiteral("SELL") : QStringLiteral("BUY");
}

void ShowInstrumentBook(const forms::FormBase& window, const QTabBar& tabs, bool trades) {
    const BookFilter f = FilterOf(window, tabs);
    if (trades) {
        modules::Books().ShowLocalTradeBook(f.stockCode, f.exchange);
    } else {
        modules::Books().ShowPendingOrderBook(f.stockCode, f.exchange);
    }
}

}  // namespace depth
