/*
 * Runs workspace tests on watch and depth windows in an MDI area, with feeds that return no data.
 * The depth feed is installed from the fixture's construction until after TearDown, so windows
 * closing there still find it. SetUp empties the shared session state, writes one watch list with
 * its theme and hands the area to the form registry. TearDown destroys the windows before it takes
 * the area away.
 */
#pragma once
// The workspace windows under test: a depth feed that answers nothing, an MDI area of its own,
// the user's segments, a watch list and a theme to bring back.

#include <QFile>
#include <QMdiArea>

#include <utility>

#include "WorkspaceFixture.h"
#include "core/forms/FormRegistry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/tests/Fixtures.h"
#include "depth/DepthServices.h"
#include "depth/frmStkQt.h"
#include "shell/messagecentre/CentreState.h"
#include "workspace/WorkSpaceFiles.h"

namespace wstest {

class QuietDepths final : public depth::DepthFeed {
public:
    QuietDepths() { previous_ = depth::InstallFeed(this); }
    ~QuietDepths() override { depth::InstallFeed(previous_); }
    int32_t Pull(int32_t, depth::PulledDepth&, int32_t& status) override {
        // The status is set along with the result, so the caller's variable is never left
        // unwritten.
        status = -1;
        return 0;
    }
    int32_t Snapshot(int32_t, const char*, void*, int32_t) override { return 0; }
    int32_t Send(int32_t, const char*, const void*, int32_t) override { return 0; }

private:
    depth::DepthFeed* previous_ = nullptr;
};

constexpr const char* kDepthCaption = "Market Depth - [NSE/EQUITY] - ABC";

class WorkSpaceWindows : public wstest::WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        // These objects are shared, so what an earlier test left in them would otherwise carry
        // over.
        session::WorkSpace() = {};
        session::PendingWatchPlacement() = {};
        messagecentre::State() = {};
        frmMW::ResetOpenWatchCount();
        frmStkQt::SetDrawIntervalMs(0);
        writeTheme("Night");
        watchLists().write("Banks", "S0", "ABC/ABC/NSE");
        watchLists().write("Banks", "THEME", "Night");
        area_.resize(1024, 700);
        area_.show();
        forms::FormRegistry::SetMdiArea(&area_);
        // The user's segments hold the depth windows' market and the boards' market.
        settings_.Only({refdata::Market::NseEquity, refdata::Market::RixSecond});
        // The old name is kept in nse_ for TearDown; the new one matches the NSE in kDepthCaption.
        nse_ = std::exchange(refdata::MarketDisplayNames().NseEquity, QStringLiteral("NSE"));
    }
    void TearDown() override {
        refdata::MarketDisplayNames().NseEquity = nse_;
        // area_ is a member and lives until after TearDown, so it is still there while the windows
        // in it are destroyed.
        frmStkQt::ResetForTests();
        forms::FormRegistry::DestroyAll();
        forms::FormRegistry::SetMdiArea(nullptr);
        WorkspaceTest::TearDown();
    }
    files::IniFile watchLists() const { return files::IniFile(dir.path() + "/MW.INI"); }
    void write(int n, const QString& text) {
        QFile f(workspace::WorkSpaceFilePath(n));
        // A failed open ends this helper only; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toLatin1());
    }
    static frmStkQt* Depth(const QString& key) { return frmStkQt::FindByDepthName(key); }
    static forms::FormBase* Shortcuts() {
        return forms::FormRegistry::FindByName("frmShortCutHelp");
    }
    QuietDepths depths_;
    QMdiArea area_;
    refdatatest::FakeSettings settings_;
    QString nse_;
};

}  // namespace wstest
