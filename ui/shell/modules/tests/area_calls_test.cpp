#include <gtest/gtest.h>

#include <QStringList>

#include <typeinfo>

#include "ModuleFakes.h"
#include "shell/modules/AccountCalls.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/DepthCalls.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/FundCalls.h"
#include "shell/modules/InstrumentCalls.h"
#include "shell/modules/IpoCalls.h"
#include "shell/modules/OptionCalls.h"
#include "shell/modules/ThemeCalls.h"
#include "shell/modules/WatchCalls.h"
#include "shell/modules/WebCalls.h"
#include "shell/modules/WorkspaceCalls.h"
#include "testsupport/QtTestEnvironment.h"

namespace {

// Every area the program builds has put its own calls in place: the stand-in left in the
// program would make the call a logged no-op.
TEST(AreaCalls, EveryBuiltAreaInstallsItsOwn) {
    using modules::NotLoaded;
    EXPECT_NE(typeid(modules::Books()), typeid(NotLoaded<modules::BookCalls>));
    EXPECT_NE(typeid(modules::Watch()), typeid(NotLoaded<modules::WatchCalls>));
    EXPECT_NE(typeid(modules::Entry()), typeid(NotLoaded<modules::EntryCalls>));
    EXPECT_NE(typeid(modules::Ipo()), typeid(NotLoaded<modules::IpoCalls>));
    EXPECT_NE(typeid(modules::Depth()), typeid(NotLoaded<modules::DepthCalls>));
    EXPECT_NE(typeid(modules::Web()), typeid(NotLoaded<modules::WebCalls>));
    EXPECT_NE(typeid(modules::Funds()), typeid(NotLoaded<modules::FundCalls>));
    EXPECT_NE(typeid(modules::Instruments()), typeid(NotLoaded<modules::InstrumentCalls>));
    EXPECT_NE(typeid(modules::Themes()), typeid(NotLoaded<modules::ThemeCalls>));
    EXPECT_NE(typeid(modules::Workspace()), typeid(NotLoaded<modules::WorkspaceCalls>));
    EXPECT_NE(typeid(modules::Options()), typeid(NotLoaded<modules::OptionCalls>));
    EXPECT_NE(typeid(modules::Accounts()), typeid(NotLoaded<modules::AccountCalls>));
}

// With the area's calls taken out the stand-in answers: the call logs as a missing procedure
// did; a recorder takes the calls for its scope, and the stand-in is back after it.
TEST(AreaCalls, TheStandInLogsAndAScopedRecorderTakesTheCalls) {
    fakes::Settings settings;
    modules::BookCalls* program = modules::AreaCalls<modules::BookCalls>::Install(nullptr);
    modules::Books().FollowSymbol(QStringLiteral("A"), QStringLiteral("Buy"), false);
    // One line at the log's level 1 ("type/1 text").
    ASSERT_EQ(settings.lines.size(), 1);
    EXPECT_TRUE(settings.lines[0].contains(
        QLatin1String("/1 frmEQSpreadEntry.FollowSymbol is not available (")))
        << settings.lines[0].toStdString();
    settings.lines.clear();
    struct Chooser final : modules::NotLoaded<modules::BookCalls> {
        void FollowSymbol(const QString& symbol, const QString&, bool) override { seen << symbol; }
        QStringList seen;
    } chooser;
    {
        const modules::ScopedAreaCalls<modules::BookCalls> installed(chooser);
        modules::Books().FollowSymbol(QStringLiteral("B"), QString(), true);
    }
    EXPECT_EQ(chooser.seen, QStringList{"B"});
    EXPECT_TRUE(settings.lines.isEmpty());
    modules::Books().FollowSymbol(QStringLiteral("C"), QString(), true);
    EXPECT_EQ(settings.lines.size(), 1);
    EXPECT_EQ(chooser.seen, QStringList{"B"});
    modules::AreaCalls<modules::BookCalls>::Install(program);
}

}  // namespace
