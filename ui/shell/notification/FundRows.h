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
    void historyRow(const notification::FundHistoryItem& row);
    void orderRow(const notification::FundOrderItem& row);
    void dpHoldingRow(const notification::FundHoldingItem& row);
    void orderDetailRow(const notification::FundOrderDetailItem& row);
    void orderLegRow(const notification::FundOrderLegItem& row);
    void onlineBankRow(const notification::OnlineBankItem& row);
    void chequeRow(const notification::ChequeItem& row);
    void systematicRow(const notification::SystematicItem& row);
    // A holding asked by the holding book, else by the transaction ticket.
    void holdingBookRow(const notification::HoldingItem& row);
    void ticketHoldingRow(const notification::HoldingItem& row);
    void holdingDetailRow(const notification::HoldingDetailItem& row);
    void holdingTxnRow(const notification::HoldingTxnItem& row);
    // The fund order ticket's investor answers.
    void investorRow(const notification::InvestorDetailItem& row);
    void dpRow(const notification::DpItem& row);
    void jointRow(const notification::JointItem& row);
    void bankRow(const notification::BankItem& row);
    void holdRow(const notification::HoldingItem& row);
    void nomineeRow(const notification::NomineeItem& row);
};

FundRowRoad& FundRows();

}  // namespace notification
