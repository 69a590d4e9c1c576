#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/session/Edition.h"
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

TEST(SessionEdition, NamesTheStoredNumber) {
    using session::Edition;
    session::SessionValues& s = session::Session();
    const int32_t kept = s.Edition;
    // The numbers are the settings store's, which the session stores as they come.
    const struct {
        int32_t stored;
        Edition edition;
    } kCases[] = {{0, Edition::None},
                  {1, Edition::Tolmo},
                  {2, Edition::Quillon},
                  {3, Edition::Mbrtl},
                  {4, Edition::Ulvan}};
    for (const auto& c : kCases) {
        s.Edition = c.stored;
        EXPECT_EQ(session::CurrentEdition(), c.edition) << c.stored;
        EXPECT_TRUE(session::IsEdition(c.edition)) << c.stored;
        EXPECT_EQ(session::EditionIn({Edition::Mbrtl, Edition::Ulvan}), c.stored >= 3) << c.stored;
    }
    // A number no edition has is none of them.
    s.Edition = 7;
    for (const auto& c : kCases) {
        EXPECT_FALSE(session::IsEdition(c.edition)) << c.stored;
    }
    EXPECT_FALSE(session::EditionIn(
        {Edition::None, Edition::Tolmo, Edition::Quillon, Edition::Mbrtl, Edition::Ulvan}));
    EXPECT_FALSE(session::EditionIn({}));
    s.Edition = kept;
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
