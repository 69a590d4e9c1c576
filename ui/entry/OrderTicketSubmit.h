#pragma once
// The order ticket's submission: a press of the order button (re-authentication, the checks,
// the preview, the add or modify record and its send, the message line and what the defaults
// keep), and the server's answer to the order sent, which a price question may send again.
// It keeps the press's outcome, the request records and the last order sent.

#include <QString>

#include <cstdint>

#include "entry/EntryServices.h"
#include "entry/OrderRecords.h"
#include "entry/OrderTicketChecks.h"

class frmEQOrderEntry;

namespace entry {

struct OrderTicketControls;

class OrderTicketSubmit {
public:
    OrderTicketSubmit(frmEQOrderEntry& ticket, const OrderTicketControls& controls);
    OrderTicketSubmit(const OrderTicketSubmit&) = delete;
    OrderTicketSubmit& operator=(const OrderTicketSubmit&) = delete;

    void press();
    // The record of the boxes; false (nothing half-filled is sent) when a field cannot be put
    // into it.
    bool fillRecord();
    // The modification differs from the order it started from; else its message.
    bool orderChanged();
    // The server's answer to the order this ticket sent (the road's mailbox code).
    void answer(int32_t code);
    // The boxes no longer show the order sent: a late answer must not empty them.
    void forgetShownOrder() { showsSentOrder_ = false; }

    const PressOutcome& outcome() const { return press_; }
    bool answerDue() const { return answerDue_; }
    const OrderRecords& records() const { return records_; }

private:
    bool SendNewOrder(bool shortTicked);
    bool SendModification(bool shortTicked);
    void AfterSendDefaults();
    void ResetInvestorAfterOrder();
    PreviewFields PreviewOfForm() const;
    QString OrderValueText() const;
    QString NewOrderText(bool derivative, const QString& sideText) const;
    QString ModifyText(bool derivative, const QString& sideText) const;
    bool IsEquityProduct() const;
    int32_t QuantityDefault() const;
    bool Sent(int32_t result, const QString& code);
    void SendOldOrder(const QString& code, InvestorRecord& old);

    frmEQOrderEntry& ticket_;
    const OrderTicketControls& c_;
    PressOutcome press_;
    OrderTicketChecks checks_;
    // The request records and the last one sent, kept for the price question's re-send.
    OrderRecords records_;
    SentOrder sent_;
    bool answerDue_ = false;
    // The boxes still show the order sent, so its accepted answer may clear them. Once the
    // window was closed they belong to the next opening, which a late answer must not empty.
    bool showsSentOrder_ = false;
};

}  // namespace entry
