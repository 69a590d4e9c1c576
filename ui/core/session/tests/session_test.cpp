#include <gtest/gtest.h>

#include "core/session/SessionState.h"

namespace {

TEST(LogonPassword, OnlyTheTypedPasswordMatchesItsKeptHash) {
    EXPECT_FALSE(session::IsLogonPassword(""));
    EXPECT_FALSE(session::IsLogonPassword("secret1"));

    session::KeepLogonPassword("secret1");
    EXPECT_TRUE(session::IsLogonPassword("secret1"));
    EXPECT_FALSE(session::IsLogonPassword("Secret1"));
    EXPECT_FALSE(session::IsLogonPassword("secret1 "));
    EXPECT_FALSE(session::IsLogonPassword(""));

    // A new log-on replaces the hash; log-off forgets it.
    session::KeepLogonPassword("other");
    EXPECT_FALSE(session::IsLogonPassword("secret1"));
    EXPECT_TRUE(session::IsLogonPassword("other"));
    session::ForgetLogonPassword();
    EXPECT_FALSE(session::IsLogonPassword("other"));
}

}  // namespace
