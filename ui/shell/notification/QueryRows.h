#pragma once
// The rows of the investor queries, the order trail, the spread book and the instrument details
// windows, handed over typed as they are taken from their mailboxes. The windows take them
// through their registration (modules::RegisterWindow(...).row) or connect when they load.
// GUI thread.

#include <QObject>
#include <QString>

#include <cstdint>

#include "shell/notification/Items.h"
#include "shell/notification/ReplyRoutes.h"

namespace notification {

// The end of a query wait for the windows of its kind (QueryEnd.h), handed to each loaded one.
// Where only one of several windows may take it, the road hands it over in steps, in the order
// the windows take turns, and the window that takes it sets `taken`.
struct QueryEnding {
    int32_t kind = 0;
    bool refreshAll = false;  // every wait ends (ENBLREFSH or a timeout), not one query
    int step = 0;
    bool taken = false;
    bool split = false;  // the investor books: the split view is the one in use
    FundBookQuery fundBook = FundBookQuery::None;  // the fund books' end: the book that waited
};

class QueryRowRoad : public QObject {
    Q_OBJECT
public:
    QueryRowRoad() = default;

signals:
    // The investor order query goes to the split book or to the single one, by the session's
    // choice; the trade query likewise.
    void investorOrderRow(const notification::OrderQueryItem& row);
    void investorOrderSplitRow(const notification::OrderQueryItem& row);
    void investorTradeRow(const notification::TradeQueryItem& row);
    void investorTradeSplitRow(const notification::TradeQueryItem& row);
    void spreadOrderRow(const notification::SpreadRowItem& row);
    // A query's wait ends; a window acts on its own kinds and steps.
    void queryEnded(notification::QueryEnding& end);
};

QueryRowRoad& QueryRows();

}  // namespace notification
