/*
 * Keeps the password change's code pair in a function-local static, built on first use.
 */
#include "core/refdata/mdlStructure.h"

namespace mdlStructure {

MessageCodePair& ChangePasswordCodes() {
    static MessageCodePair pair;
    return pair;
}

void InitMessageCodes() {
    ChangePasswordCodes() = {QStringLiteral("CHGPWDQ"), QStringLiteral("UICHPWDP")};
}

}  // namespace mdlStructure
