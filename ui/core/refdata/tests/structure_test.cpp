// The message code pair of the password change.
#include <gtest/gtest.h>

#include "core/refdata/mdlStructure.h"

namespace {

TEST(MessageCodes, ThePasswordChangePairIsEmptyUntilSetAndTheSameOnEverySetting) {
    // The reference is taken before the codes are set, so InitMessageCodes must fill this same
    // object in place.
    mdlStructure::MessageCodePair& pair = mdlStructure::ChangePasswordCodes();
    EXPECT_TRUE(pair.RequestCode.isEmpty());
    EXPECT_TRUE(pair.ResponseCode.isEmpty());
    for (int round = 0; round < 2; ++round) {
        mdlStructure::InitMessageCodes();
        EXPECT_EQ(pair.RequestCode, QStringLiteral("CHGPWDQ"));
        EXPECT_EQ(pair.ResponseCode, QStringLiteral("UICHPWDP"));
        // Cleared so that the second round fails unless the codes are written again.
        pair.ResponseCode.clear();
    }
}

}  // namespace
