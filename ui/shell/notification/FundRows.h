#pragma once
// The fund windows' rows (books, order details, holdings and the fund ticket's investor
// answers), handed over typed as they are taken from their mailboxes. The windows take them
// through their registration (modules::RegisterWindow(...).row). GUI thread.

#include <QObject>

#include "shell/notification/Items.h"

namespace notification {

class FundRowRoad : public QObject {
    Q_OBJECT
public:
    FundRowRoad() = default;

signals:
    void chequeRow(const notification::ChequeItem& row);
    // A holding asked by the holding book, else by the transaction ticket.
    void holdingBookRow(const notification::HoldingItem& row);
    void ticketHoldingRow(const notification::HoldingItem& row);
    // The fund order ticket's investor answers.
    void investorRow(const notification::InvestorDetailItem& row);
};

FundRowRoad& FundRows();

}  // namespace notification
