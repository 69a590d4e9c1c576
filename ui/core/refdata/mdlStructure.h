#pragma once
// The request and response message codes of one bus exchange; the password-change window
// takes the topic on which it waits for its answer from the pair of the password change.

#include <QString>

namespace mdlStructure {

struct MessageCodePair {
    QString RequestCode;
    QString ResponseCode;  // the "UI" topic of the answer, subscribed as topic and key
};

// The pair of the password change: empty until InitMessageCodes runs.
MessageCodePair& ChangePasswordCodes();
// Assigns "CHGPWDQ" and "UICHPWDP"; again on every call.
void InitMessageCodes();

}  // namespace mdlStructure
