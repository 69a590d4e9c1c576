#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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

TEST(WorkspaceFiles, BelongToTheLoggedOnUser) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    session::SessionValues& s = session::Session();
    const session::SessionValues kept = s;
    s.ConfigFolder = dir.path() + QLatin1Char('/');
    const auto path = [&](const char* name) {
        return QFileInfo(session::ConfigFilePath(QString::fromLatin1(name))).fileName();
    };
    // A dealer keeps the shared files until he has his own; other files are never the user's.
    s.Logon.UserName = QStringLiteral("dealer01");
    s.InvestorLogin = false;
    EXPECT_EQ(path("TworkSpace1.txt"), "TworkSpace1.txt");
    EXPECT_EQ(path("MW.INI"), "MW.INI");
    QFile own(dir.filePath(QStringLiteral("DEALER01_WS.txt")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();
    EXPECT_EQ(path("WS.txt"), "DEALER01_WS.txt");
    // An investor never reads the dealer's; an id is no path.
    s.Logon.UserName = QStringLiteral("INV0001");
    s.InvestorLogin = true;
    EXPECT_EQ(path("TworkSpace3.txt"), "INV0001_TworkSpace3.txt");
    EXPECT_EQ(path("MW.INI"), "MW.INI");
    s.Logon.UserName = QStringLiteral("../x\\y");
    EXPECT_EQ(path("WS.txt"), "___X_Y_WS.txt");
    s = kept;
}

}  // namespace
