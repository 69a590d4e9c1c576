// After the log-on the main window fills the screen it opens on, and the windows docked in it
// (the index strip, the ticker, the first watch, the quick order entry and the message centre)
// lie inside it without covering one another. Run on the offscreen platform's screen.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "mainwindow/frmMainRix.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "testsupport/WorkstationRoad.h"

namespace {

constexpr int kAnswerMs = 15000;

struct Piece {
    const char* form;
    QRect rect;  // on the screen
    bool inWorkspace = false;
};

QRect OnScreen(const QWidget& w) {
    return w.isWindow() ? w.frameGeometry() : QRect(w.mapToGlobal(QPoint(0, 0)), w.size());
}

std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// The docked pieces as they stand, or fewer when one is not shown.
std::vector<Piece> Pieces() {
    std::vector<Piece> pieces;
    for (const char* name :
         {"frmSensex", "frmTicker", "frmMW", "frmQOrderEntry", "frmMessageWindow"}) {
        const forms::FormBase* f = forms::FormRegistry::FindByName(QString::fromLatin1(name));
        if (f == nullptr || !f->Visible()) {
            continue;
        }
        // The message centre's foot is docked below the workspace's by the ticker strip's
        // height; only the windows above it are held to the workspace.
        const bool held =
            std::string_view(name) == "frmTicker" || std::string_view(name) == "frmMW";
        pieces.push_back({name, OnScreen(*f->container()), held});
    }
    return pieces;
}

bool Apart(const std::vector<Piece>& pieces) {
    for (size_t i = 0; i < pieces.size(); ++i) {
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            if (pieces[i].rect.intersects(pieces[j].rect)) {
                return false;
            }
        }
    }
    return true;
}

TEST(DockedLayout, AfterLogOnTheDockedWindowsStackInsideTheScreenWithoutCovering) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    forms::SetScreenSizeOverride(std::nullopt);
    uitest::ScriptedPrompt prompt;
    uitest::WorkstationRoad road;
    road.Start();
    road.Main().OpenFillingScreen();
    std::string why;
    ASSERT_TRUE(road.LogOn(&why)) << why;
    ASSERT_TRUE(uitest::WaitFor([] { return Pieces().size() == 5; }, kAnswerMs))
        << "shown: " << Pieces().size() << " of the five docked windows";
    // The last re-docking after the log-on has run once the pieces no longer overlap.
    const bool apart = uitest::WaitFor([] { return Apart(Pieces()); }, kAnswerMs);

    const QRect available = screen->availableGeometry();
    const QRect main = road.Main().window()->frameGeometry();
    EXPECT_TRUE(available.contains(main))
        << "main window " << Text(main) << " on " << Text(available);
    // The workspace with its scroll bars: the message centre's foot below it can bring them.
    const QRect workspace = OnScreen(*road.Main().mdiArea());
    const std::vector<Piece> pieces = Pieces();
    for (const Piece& p : pieces) {
        const QRect within = p.inWorkspace ? workspace : main;
        EXPECT_TRUE(within.contains(p.rect))
            << p.form << " " << Text(p.rect) << " outside " << Text(within);
    }
    EXPECT_TRUE(apart);
    for (size_t i = 0; i < pieces.size(); ++i) {
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            EXPECT_FALSE(pieces[i].rect.intersects(pieces[j].rect))
                << pieces[i].form << " " << Text(pieces[i].rect) << " covers " << pieces[j].form
                << " " << Text(pieces[j].rect);
        }
    }
}

}  // namespace
