#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "AreaInterfaces.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/tests/ModuleFakes.h"
#include "testsupport/QtTestEnvironment.h"

namespace {

template <typename... Calls>
std::vector<bool> Installed(InterfaceList<Calls...>) {
    return {(typeid(modules::AreaCalls<Calls>::Get()) != typeid(modules::NotLoaded<Calls>))...};
}

// Every interface a header declares has its answer in the program, which links every area: the
// stand-in left in place would make each of its calls a logged no-op. The list is the build's,
// read from the interfaces' own headers.
TEST(AreaCalls, EveryInterfaceIsInstalledByTheProgram) {
    const std::vector<bool> installed = Installed(AreaInterfaces{});
    ASSERT_EQ(installed.size(), std::size(kAreaInterfaceNames));
    EXPECT_TRUE(std::find(std::begin(kAreaInterfaceNames), std::end(kAreaInterfaceNames),
                          std::string_view("BookCalls")) != std::end(kAreaInterfaceNames));
    for (std::size_t i = 0; i < installed.size(); ++i) {
        EXPECT_TRUE(installed[i]) << kAreaInterfaceNames[i] << " is not installed";
    }
    // The main window's calls, installed by its library its own way.
    EXPECT_NE(typeid(modules::MainWindow()), typeid(modules::MainWindowStandIn));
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
