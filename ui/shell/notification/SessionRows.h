#pragma once
// The session's rows and notices, handed over typed as they are taken from their mailboxes: the
// log-on road's replies, the server time, the message centre's texts, the market status and
// statistics, the log-off and the smaller session notices. The dispatcher has filed what the
// session keeps (flags, log-on values) before it emits. GUI thread.

#include <QObject>
#include <QString>

#include <cstdint>

#include "shell/notification/Items.h"

namespace notification {

class SessionRowRoad : public QObject {
    Q_OBJECT
public:
    SessionRowRoad() = default;

signals:
    // The component asks the user to wait for a pending transaction.
    void transactionPending();
    // The log-on road: the log-on answer and the system parameters (a restricted log-on), once
    // their values are in the session; a system-information entry, first for the market phase,
    // then for the exchange table.
    void logonAnswered();
    void systemParams();
    void sysInfoPhase(const notification::SysInfoItem& row);
    void sysInfoRow(const notification::SysInfoItem& row);
    // failedNames lists the master files that did not come; empty when none failed.
    void masterFileResult(bool failed, const QString& failedNames);
    void passwordAnswered();

    // The session's notices.
    void exchangeTime(int32_t time);
    void priceModeLost();
    void logOff(int32_t code);  // 1002: a forced log-off
    void optionChainReady();
    void dealerRisk();
    void restartRequest();

    void userMessageRow(const notification::UserMessageItem& row);
};

SessionRowRoad& SessionRows();

}  // namespace notification
