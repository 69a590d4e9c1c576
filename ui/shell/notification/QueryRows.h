#pragma once
// The rows of the investor queries, the order trail, the spread book and the instrument details
// windows, handed over typed as they are taken from their mailboxes. The windows take them
// through their registration (modules::RegisterWindow(...).row) or connect when they load.
// GUI thread.

#include <QObject>

#include "shell/notification/Items.h"

namespace notification {

class QueryRowRoad : public QObject {
    Q_OBJECT
public:
    QueryRowRoad() = default;

signals:
    void contractInfoRow(const notification::ContractItem& row);
    void securityInfoRow(const notification::InstrumentItem& row);
    void spreadContractRow(const notification::SpreadContractItem& row);
    void orderTrailRow(const notification::HistoryItem& row);
    // The investor order query goes to the split book or to the single one, by the session's
    // choice; the trade query likewise.
    void investorOrderRow(const notification::OrderQueryItem& row);
    void investorOrderSplitRow(const notification::OrderQueryItem& row);
    void investorTradeRow(const notification::TradeQueryItem& row);
    void investorTradeSplitRow(const notification::TradeQueryItem& row);
    void investorSpreadRow(const notification::SpreadQueryItem& row);
    void spreadOrderRow(const notification::SpreadRowItem& row);
};

QueryRowRoad& QueryRows();

}  // namespace notification
