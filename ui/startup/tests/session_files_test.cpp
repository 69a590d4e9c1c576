// The after-log-on file checks (missing, held, malformed, unsafe names; what is deleted and when)
// and the session banner's segment lines.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <set>

#include "core/forms/FormRegistry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/MasterData.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/clsSectorDetails.h"
#include "pelk/platform/library.h"
#include "pelk/platform/paths.h"
#include "pelk/testsupport/temp_root.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/SessionStore.h"
#include "shell/modules/StartupValues.h"
#include "shell/notification/ProcessEnd.h"
#include "startup/Startup.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

using refdata::Market;

class Markets final : public refdata::SettingSource {
public:
    std::set<Market> on;
    QString settlor;
    bool Enabled(Market m) override { return on.count(m) != 0; }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return settlor; }
    QString OfficeID() override { return {}; }
    void WriteLog(int32_t, int32_t, const QString& text) override { log << text; }
    QStringList log;
};

// Answers each edition text with its own number, so text 11 reads "T11" and the banner shows which
// text went into which place.
class Texts final : public web::SessionStore {
public:
    QString WebAddress() override { return {}; }
    int32_t WebPort() override { return 0; }
    QString SessionContext() override { return {}; }
    QString UniqueUserId() override { return QStringLiteral("INV01"); }
    int32_t PriceQueryFlag() override { return 0; }
    int32_t QueryType() override { return 1; }
    QString EditionText(int32_t n) override { return QStringLiteral("T%1").arg(n); }
    bool MFEnabled() override { return false; }
};

// Calls a setter of the setting library by its exported name. The value is kept by the library and
// not by the fixture, so it outlasts the test that set it.
void SetStoreText(const char* setter, const QString& value) {
    auto* set =
        platform::BindProc<int32_t(const char*)>(platform::LoadLibrary("SettingStore.dll"), setter);
    // An unknown setter name fails the test and leaves this helper before the null pointer could
    // be called.
    ASSERT_NE(set, nullptr) << setter;
    set(value.toLatin1().constData());
}

// Settings, state and hooks are process-wide and are put back after each test; the files go into a
// temporary root.
class SessionFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The program now holds a pointer to a member of this fixture, so TearDown must put the
        // previous settings back before the fixture is destroyed.
        previous_ = refdata::InstallSettings(&markets_);
        startup::RegistryPaths().Masters = QStringLiteral("C:\\Corvane\\Pelk\\Data\\");
        // The checks get the Windows path, while the tests write their files through this mapped
        // one; both must lead to the same folder.
        folder_ = QString::fromStdString(
            platform::MapPath(startup::RegistryPaths().Masters.toStdString()).string());
        QDir().mkpath(folder_);
        mdlMainGenericCode::State() = {};
        // A failed check ends the program; the empty hook lets the test carry on and look at the
        // result.
        mdlMainGenericCode::SetEndProcessHook([] {});
        // An empty name is the starting point for these four, so that a test meets no file name
        // but those it sets itself.
        for (const char* setter : {"SetBSE_EQPathName", "SetNSE_FNOPathName", "SetCurrncyPathName",
                                   "SetInvestorFileName"}) {
            SetStoreText(setter, {});
        }
    }
    void TearDown() override {
        refdata::InstallSettings(previous_);
        mdlMainGenericCode::SetEndProcessHook({});
        startup::State() = {};
        forms::FormRegistry::DestroyAll();
        forms::FormRegistry::SetQuitting(false);
    }
    // Creates or overwrites a file in the data folder. It is closed when the helper returns, so
    // its content is on disk before a check opens it.
    QString Write(const QString& name, const QByteArray& text) {
        QFile f(folder_ + QLatin1Char('/') + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    }

    // Being a member, the root is in place before SetUp maps the data folder.
    const pelk::testing::TempRoot root_;
    Markets markets_;
    refdata::SettingSource* previous_ = nullptr;
    QString folder_;
    uitest::ScriptedPrompt prompt_;
};

TEST_F(SessionFiles, AFailedCheckShowsItsBoxEndsTheProgramAndDeletesOnlyWhatItMay) {
    // The hold column locks the file against the check, and deletes tells whether the loose files
    // in the data folder are expected to go.
    struct Case {
        const char* name;
        Market market;
        const char* setter;
        QString fileName;
        QByteArray content;  // empty: no file
        bool hold;
        const char* text;
        const char* title;
        bool deletes;
    };
    // Four ways to fail: no file, a file held by someone else, lines with two fields where more
    // are needed, and a name that climbs out of the folder. The held file is the one case that
    // deletes nothing, since the file itself is not at fault.
    const Case cases[] = {
        {"equity missing",
         Market::Bse,
         "SetBSE_EQPathName",
         "INSE.dat",
         {},
         false,
         "Equity Dat file corrupted. Please restart the Application",
         "Pelk Kvo Charter Failed-1",
         true},
        {"equity held", Market::NseEquity, "SetBSE_EQPathName", "INSE.dat", "head\n", true,
         "Equity Dat File is Already Opened by another Application. Close this and Restart "
         "again ",
         "Kvo", false},
        {"derivatives short line", Market::NseFo, "SetNSE_FNOPathName", "INSF.dat",
         "head\nA|B\nC|D\n", false,
         "Derivatives Dat file corrupted. Please restart the Application.",
         "Pelk Kvo Charter Failed", true},
        {"a name leaving the folder",
         Market::NseCurrency,
         "SetCurrncyPathName",
         "../INSCU.dat",
         {},
         false,
         "Currency Dat file corrupted. Please restart the Application",
         "Pelk Kvo Charter Failed",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One market at a time, so the box can come from that market's file alone.
        markets_.on = {c.market};
        SetStoreText(c.setter, c.fileName);
        // A bystander whose fate shows whether the folder was cleared. It is written anew in each
        // pass because a deleting case removes it.
        const QString other = Write(QStringLiteral("other.dat"), "x");
        QDir().mkpath(folder_ + QStringLiteral("/keep"));
        const QString nested = folder_ + QStringLiteral("/keep/nested.dat");
        QFile(nested).open(QIODevice::WriteOnly);
        const QString outside = folder_ + QStringLiteral("/../INSCU.dat");
        // This is the very file that "../INSCU.dat" leads to. It exists, so that case fails
        // because of its name and not because the file is missing.
        QFile(outside).open(QIODevice::WriteOnly);
        int fd = -1;
        if (!c.content.isEmpty()) {
            const QString file = Write(c.fileName, c.content);
            if (c.hold) {
                // flock ties the lock to this one opening of the file, so another opening
                // conflicts with it even within the same process.
                fd = ::open(file.toLocal8Bit().constData(), O_RDWR);
                ASSERT_EQ(::flock(fd, LOCK_EX), 0);
            }
        }
        // Zeroed first, so the 111 found below comes from this pass.
        mdlMainGenericCode::State().StartupResult = 0;
        EXPECT_FALSE(startup::ReadSessionFiles());
        if (fd >= 0) {
            ::close(fd);
        }
        ASSERT_FALSE(prompt_.calls().empty());
        EXPECT_EQ(prompt_.calls().back().text, QLatin1String(c.text));
        EXPECT_EQ(prompt_.calls().back().title, QLatin1String(c.title));
        EXPECT_EQ(mdlMainGenericCode::State().StartupResult, 111);
        EXPECT_EQ(QFile::exists(other), !c.deletes);
        EXPECT_TRUE(QFile::exists(nested)) << "a sub-folder's file is never deleted";
        EXPECT_TRUE(QFile::exists(outside)) << "nothing outside the folder is deleted";
        // The market counts as enabled although its file failed.
        EXPECT_TRUE(startup::State().IsTradingSegmentEnabled);
        SetStoreText(c.setter, {});
    }
}

TEST_F(SessionFiles, NoInvestorFileAndNoMarketsGoOn) {
    markets_.on = {};
    // No file X is written. That is no failure: the check passes without a box, and the investor
    // master is marked as not loaded.
    SetStoreText("SetInvestorFileName", QStringLiteral("X"));
    EXPECT_TRUE(startup::ReadSessionFiles());
    EXPECT_FALSE(startup::State().IsInvestorMasterLoaded);
    EXPECT_FALSE(startup::State().IsTradingSegmentEnabled);
    EXPECT_TRUE(prompt_.calls().empty());
    // Neither Rix market: the sector file only names the indices. Missing, it is passed over
    // without a box; present, it is read; the custodian file is not looked at.
    EXPECT_TRUE(startup::ReadReferenceFiles());
    EXPECT_TRUE(prompt_.calls().empty());
    SetStoreText("SetSectorFileName", QStringLiteral("SECT.dat"));
    SetStoreText("SetCustFileName", QStringLiteral("CUST.dat"));
    Write(QStringLiteral("SECT.dat"), "head\nNIFTY|NIFTY|NIFTY|I\nSC01|Banks|Banks|S\n");
    // Emptied so that the sector line found below comes from the second reading.
    markets_.log.clear();
    EXPECT_TRUE(startup::ReadReferenceFiles());
    EXPECT_TRUE(prompt_.calls().empty());
    EXPECT_TRUE(markets_.log.contains("Sector File Name vb--->SECT.dat"));
    EXPECT_EQ(mdlMainGenericCode::GetSectorDescription(QStringLiteral("NIFTY")), "NIFTY");
    // The custodian name is set, so the silence in the log comes from the markets being off and
    // not from a missing name.
    EXPECT_FALSE(markets_.log.join('|').contains(QLatin1String("Custodian")));
    EXPECT_FALSE(startup::State().IsTradingSegmentEnabled);
}

TEST_F(SessionFiles, AShortCustodianFileClosesTheProgram) {
    // With a Rix market on, the custodian file is needed, unlike in the test above.
    markets_.on = {Market::RixSecond};
    SetStoreText("SetSectorFileName", QStringLiteral("SECT.dat"));
    SetStoreText("SetCustFileName", QStringLiteral("CUST.dat"));
    // The sector file has to pass, or the custodian file would not be reached; three fields are
    // enough for it.
    Write(QStringLiteral("SECT.dat"), "head\nA|B|C\n");
    // The empty line after the heading is the short row.
    Write(QStringLiteral("CUST.dat"), "head\n\n");
    EXPECT_FALSE(startup::ReadReferenceFiles());
    ASSERT_FALSE(prompt_.calls().empty());
    EXPECT_EQ(prompt_.calls().back().text,
              "Custodian Dat file corrupted. Please restart the Application.");
    EXPECT_EQ(prompt_.calls().back().title, "Pelk Kvo Charter Failed-2");
    EXPECT_TRUE(markets_.log.contains("Sector File Name vb--->SECT.dat"));
}

TEST_F(SessionFiles, TheBannerHasOneLinePerEnabledSegment) {
    Texts texts;
    // The store is a local object, so the previous one goes back at the end of the test.
    web::SessionStore* before = web::InstallStore(&texts);
    refdata::SegmentSysInfo().NseFo = QStringLiteral("NSEFO");
    refdata::SegmentSysInfo().Mcx = QStringLiteral("MCX");
    refdata::Master().HeaderUserId6 = QStringLiteral("U6");
    refdata::Master().HeaderUserId9 = QStringLiteral("U9");
    // The banner gets one part for each of the two markets switched on and nothing for the rest.
    markets_.on = {Market::NseFo, Market::Mcx};
    const QString head = QStringLiteral("    Logged in as -> D01       Participant ID : Firm     ");
    // The derivatives part takes texts 13 and 20 with user id 6, the MCX part texts 15 and 22 with
    // user id 9. A mix-up between segments would show as a wrong number.
    EXPECT_EQ(startup::SessionBanner(false, QStringLiteral("D01"), QStringLiteral("Firm"), {}),
              head +
                  "NSEFO Equity Derivative -> Member Name : T13    User Id : U6    SEBI  Reg No "
                  ": T20      "
                  "MCX Currency Derivative -> Member Name : T15    User Id : U9    SEBI  Reg No "
                  ": T22      ");
    // The investor's BSE line has one blank before its user-id label.
    refdata::SegmentSysInfo().BseEquity = QStringLiteral("BSE");
    refdata::Master().HeaderUserId7 = QStringLiteral("U7");
    // The investor's banner adds the investor id after the log-on name; the BSE part takes texts
    // 11 and 18 with user id 7.
    markets_.on = {Market::Bse};
    EXPECT_EQ(startup::SessionBanner(true, QStringLiteral("I01"), QStringLiteral("Firm"),
                                     QStringLiteral("INV01")),
              QStringLiteral("    Logged in as -> I01     Investor ID  [ INV01 ]       Participant "
                             "ID : Firm      BSE Cash -> Member Name : T11 User Id : U7    SEBI  "
                             "Reg No : T18      "));
    web::InstallStore(before);
}

}  // namespace
