#pragma once
// The rules of the investor order books' rows and records: the query record's values from the
// filters, a queried order's grid values, the column tables, and the order and cancel records
// a row hands to the order caches.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

#include "books/BookShared.h"

namespace notification {
template <typename Rec, typename Extra>
struct RecordItem;
struct QueryPriceExtra;
}  // namespace notification
namespace pelk::records {
struct OrderLookupRecord;
struct SpreadOrderLookupRecord;
struct InvestorOrderRec;
struct OrderCancelRec;
}  // namespace pelk::records

namespace books {

using QueriedOrderItem =
    notification::RecordItem<pelk::records::OrderLookupRecord, notification::QueryPriceExtra>;
using QueriedSpreadItem =
    notification::RecordItem<pelk::records::SpreadOrderLookupRecord, notification::QueryPriceExtra>;

// ---- The query record's values from the filters ----
struct QueryProductCodes {
    int32_t segment = 0;
    int32_t kind = 0;
};
QueryProductCodes ProductCodesOf(const QString& productText);
int32_t QueryStatusCode(const QString& statusText, int edition);
int32_t QueryBoardIndex(const QString& boardText);
QStringList StatusItems(int edition);

// The grid values of a queried order; a value that cannot be computed is left out, so that a
// new row leaves it empty and an updated row keeps what it had.
RowValues QueriedOrderValues(const QueriedOrderItem& item, int edition);
RowValues QueriedSpreadValues(const QueriedSpreadItem& item);

// A row's value by field name.
using RowField = std::function<QString(const char*)>;

// The program-wide investor order record, zeroed and filled from a row for every send; its
// texts live until the next fill. symbolText is the text the cache looks the symbol up by.
pelk::records::InvestorOrderRec& FillInvestorOrder(const RowField& row, const QString& symbolText,
                                                   int32_t orderDate);
// "EQORMOINVRQ", "DRSPINVORMORQ" or "DRINVORMORQ" by the row's product and symbol.
const char* InvestorOrderTopic(const QString& product, const QString& symbol);
// The cancel request of a row, zeroed and filled; its texts live until the next fill.
pelk::records::OrderCancelRec& FillInvestorCancel(const RowField& row,
                                                  const QString& productFilter);
// The symbol text of a cancel's order record: with its series, or on a Rix market with the
// market's suffix ("-NR"; the split view also "-<board code>" on the second market).
QString CancelSymbolText(const RowField& row, const QString& exchangeFilter, bool split);
// The message-window line of a cancel (sent or not).
QString CancelMessage(const RowField& row, bool sent);

// Whether a row's status allows modify and cancel, cancel alone, or a returned order.
struct RowActions {
    bool modify = false;
    bool cancel = false;
    bool returned = false;
};
RowActions ActionsFor(const QString& status, const QString& subStatus);

// The column table of the book (33 columns); split: the split view's differences.
std::vector<ColumnDef> InvestorOrderColumns(int edition, bool split);
// The investor spread order book's 29 columns.
std::vector<ColumnDef> InvestorSpreadColumns();

}  // namespace books
