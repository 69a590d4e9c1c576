/*
 * Holds one process-wide record of which window each shared reply is for. The Ask and Await
 * functions each overwrite one field, and readers see the record through Routes.
 */
#include "shell/notification/ReplyRoutes.h"

namespace notification {

namespace {

ReplyRoutes& Held() {
    static ReplyRoutes routes;
    return routes;
}

}  // namespace

// The reference shows later changes too; copy a field whose old value is needed after a change.
const ReplyRoutes& Routes() {
    return Held();
}

void AskInvestorDetailsFor(InvestorDetailsFor asker) {
    Held().investorDetails = asker;
}

void AskChequeDetailsFor(ChequeDetailsFor asker) {
    Held().chequeDetails = asker;
}

void AskIpoModify(bool asked) {
    Held().ipoModifyAsked = asked;
}

void AskIpoCancel(bool asked) {
    Held().ipoCancelAsked = asked;
}

// Takes no argument: only ResetReplyRoutes sets this back to false.
void AskHoldingRowsForBook() {
    Held().holdingBookAsked = true;
}

void AskInvestorOrderRows(bool split) {
    Held().investorOrdersSplit = split;
}

void AskInvestorTradeRows(bool split) {
    Held().investorTradesSplit = split;
}

void AwaitFundBookQuery(FundBookQuery book) {
    Held().fundBookWaiting = book;
}

void ResetReplyRoutes() {
    Held() = {};
}

}  // namespace notification
