#include "testsupport/QtTestEnvironment.h"

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/InstallAreas.h"
#include "core/forms/KeyState.h"
#include "core/notification/NotifyPump.h"
#include "testsupport/Desktop.h"

namespace uitest {
namespace {

// A function's static, so it exists when constants of other source files call AfterInstall before
// main.
std::vector<std::function<void()>>& StandIns() {
    static std::vector<std::function<void()>> registrations;
    return registrations;
}

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Desktop::Get().StartWhenAsked();
        // Asked after the desktop has started, which sets xcb; a platform chosen by the caller
        // stays too.
        if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
        // Static because QApplication keeps references to argc and argv for its whole life.
        static int argc = 1;
        static char name[] = "pelk-ui-test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        // What the test links registers itself now, as at the program's start.
        pelkui::InstallAreas();
        for (const auto& registration : StandIns()) {
            registration();
        }
        QLocale::setDefault(QLocale::c());
        forms::SetScreenSizeOverride(QSize(1024, 786));
        forms::KeyState::Install();
    }

    void TearDown() override {
        // Widgets must be gone before the QApplication is.
        forms::FormRegistry::DestroyAll();
        notification::NotifyPump::Uninstall();
        app_.reset();
    }

private:
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

bool AfterInstall(std::function<void()> registration) {
    StandIns().push_back(std::move(registration));
    return true;
}

void ProcessEventsFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
    }
}

}  // namespace uitest
