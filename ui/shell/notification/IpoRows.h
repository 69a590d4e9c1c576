#pragma once
// The IPO windows' rows (entry, modify, book, details and bid history), handed over typed as
// they are taken from their mailboxes, and the answers of the log tab that the entry and the
// book wait for. The windows take them through their registration
// (modules::RegisterWindow(...).row). GUI thread.

#include <QObject>

#include <cstdint>

#include "shell/notification/Items.h"

namespace notification {

class IpoRowRoad : public QObject {
    Q_OBJECT
public:
    IpoRowRoad() = default;

signals:
    void investorRow(const notification::InvestorDetailItem& row);
    // A bid's legs and details go to the modify window while a modify or cancel was asked.
    void legRow(const notification::IpoBidLegItem& row);
    void modifyLegRow(const notification::IpoBidLegItem& row);
    void detailRow(const notification::IpoDetailItem& row);
    void modifyDetailRow(const notification::IpoDetailItem& row);
    void chequeRow(const notification::ChequeItem& row);
    // The status answers by their kind: the entry's (7), a new application's (0), a modify's (8).
    void entryStatusRow(const notification::IpoStatusItem& row);
    void applicationRow(const notification::IpoStatusItem& row);
    void modifyStatusRow(const notification::IpoStatusItem& row);
    // The log tab's "IPO Order Entry Response" with its response code, and a refused book query.
    void entryAnswered(int32_t response);
    void queryRefused();
};

IpoRowRoad& IpoRows();

}  // namespace notification
