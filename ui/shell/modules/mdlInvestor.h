#pragma once
// The answer to the investor name request of an order-entry window: the name is shown on the
// window that asked and the investor becomes one more row of the investor master. GUI thread.

#include <QString>

class QLabel;

namespace mdlInvestor {

// A window that asks for an investor's name: the label the answer goes into and the caption
// over it.
class InvestorNameLabels {
public:
    virtual ~InvestorNameLabels() = default;
    virtual QLabel& InvestorNameLabel() = 0;
    virtual QLabel& InvestorNameCaption() = 0;
};

// What the user-name response ("UIUSRRESP") brought: the user code (the investor), the account
// code (the investor's client code in the market asked) and the user name.
struct InvestorNameResponse {
    QString InvestorCode;
    QString AccountCode;
    QString InvestorName;
};
InvestorNameResponse& Response();
// The asking window's request: its form name, exchange box and product box, joined by "|".
QString& PendingRequest();
// The name answered last.
const QString& CurrentInvestorName();

// Called once per response by the notification router.
void CallResponseInvestor();
// Shows the current investor name on every loaded window of that form name; a window of that
// name that does not ask for names writes the "is not available" line.
void UpdateInvestorLabels(const QString& windowName);

}  // namespace mdlInvestor
