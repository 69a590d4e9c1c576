// The depth window as the other areas set it: its up and down marks follow the order-entry
// defaults dialog's flag, and its grid takes the workspace's grid theme as it follows the screen.

#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <utility>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "depth/tests/DepthFixture.h"
#include "entry/frmEntrySet.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/OrderEntry.h"

namespace {

// Edition 4: the marks follow the up/down flag of the order-entry defaults, as the dialog's
// list shows it and as its last save stored it, each mode over the one before; "LTP" compares
// with the last different traded price.
TEST_F(DepthWindows, EditionFourMarksFollowTheUpDownFlag) {
    session::Session().Edition = 4;
    frmStkQt* w = Open();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* stored;
        int32_t ltp, prevClose;
        bool up, down;
    };
    // The dialog's list shows "Open" (its first entry); open is 99.95.
    const Case cases[] = {
        {"", 1000000, 0, true, false},           // Open: 100.00 above 99.95
        {"", 999500, 0, false, false},           // Open: equal hides both
        {"PCP", 1000000, 1005000, false, true},  // PCP after Open: below 100.50
        {"LTP", 1001000, 0, true, false},        // LTP after Open: up from 100.00
        {"LTP", 1000500, 0, false, true},        // LTP: down from 100.10
    };
    // The dialog's lists as its load fills them in edition 4 (its ini files are not here).
    auto& defaults = forms::FormRegistry::Get<frmEntrySet>();
    defaults.ensureLoaded();
    defaults.PopulateEnum();
    ASSERT_EQ(defaults.DepthUpDownFlag(), QStringLiteral("Open"));
    int n = 0;
    for (const Case& c : cases) {
        mdlMain::OrderEntryDefaults().DepthUpDownFlag = QString::fromLatin1(c.stored);
        Record r = FiveLevels(990000, c.ltp);
        r.rec.st_PrevClose = c.prevClose;
        Feed(*w, r);
        EXPECT_EQ(w->UpShown(), c.up) << n;
        EXPECT_EQ(w->DownShown(), c.down) << n;
        ++n;
    }
    mdlMain::OrderEntryDefaults().DepthUpDownFlag.clear();
    // Another choice in the dialog's list is followed.
    auto* list = defaults.findChild<forms::VbComboBox*>(QStringLiteral("CmbUpdowndepthFlag"));
    ASSERT_NE(list, nullptr);
    list->setListIndex(2);  // "PCP"
    Record below = FiveLevels(990000, 1000000);
    below.rec.st_PrevClose = 1005000;
    Feed(*w, below);
    EXPECT_FALSE(w->UpShown());
    EXPECT_TRUE(w->DownShown());
}

// An edition 4 window reads the up/down flag when it opens: the defaults dialog, which keeps it,
// is loaded then, not by the window's first record. The other editions do not read it.
TEST_F(DepthWindows, EditionFourWindowReadsTheUpDownFlagWhenItOpens) {
    struct Entry final : modules::NotLoaded<modules::EntryCalls> {
        int asked = 0;
        std::optional<QString> EntryDefaultsText(modules::EntryDefaultsBox box) override {
            asked += box == modules::EntryDefaultsBox::DepthUpDown ? 1 : 0;
            return QStringLiteral("Open");
        }
    };
    for (const auto& [edition, asked] : {std::pair{1, 0}, std::pair{4, 1}}) {
        session::Session().Edition = edition;
        Entry entry;
        const modules::ScopedAreaCalls<modules::EntryCalls> scoped(entry);
        frmStkQt* w = Open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(entry.asked, asked) << edition;
        frmStkQt::ResetForTests();
    }
}

// The depth window follows the screen: its width, its grid's columns and rows, the theme's
// text at the smaller ratio; the grid shows its five rows whole with no empty band under them,
// and the split view still grows and shrinks the window by the statistics alone. A layout
// saved on one screen opens on another at that screen's widths.
TEST_F(DepthWindows, TheDepthWindowFollowsTheScreen) {
    QTemporaryDir dir;
    const QString folder = session::Session().ConfigFolder;
    session::Session().ConfigFolder = dir.path() + "/";
    for (const QSize screen : {QSize(1024, 786), QSize(800, 600), QSize(1920, 1080)}) {
        forms::SetScreenSizeOverride(screen);
        const double h = screen.width() / 1024.0;
        const double v = screen.height() / 786.0;
        const double f = std::min(h, v);
        frmStkQt* w = Open();
        ASSERT_NE(w, nullptr);
        w->setCurrThemeName({});
        QCoreApplication::processEvents();
        EXPECT_NEAR(w->width(), 488 * h, 1) << screen.width();
        const QTableView* view = w->grdThis().view();
        EXPECT_NEAR(view->rowHeight(0), 17 * v, 1) << screen.width();
        for (const int c : w->grdThis().visibleColumns()) {
            EXPECT_NEAR(view->columnWidth(c), 80 * h, 1) << screen.width() << " column " << c;
        }
        const int under = view->viewport()->height() - 5 * view->rowHeight(0);
        EXPECT_GE(under, 0) << screen.width();
        EXPECT_LE(under, 1) << screen.width();
        EXPECT_NEAR(view->font().pointSizeF(), 12 * f, 0.01) << screen.width();
        EXPECT_NEAR(view->horizontalHeader()->font().pointSizeF(), 8 * f, 0.01) << screen.width();
        ASSERT_TRUE(w->DetailShown());
        const int shown = w->height();
        const int detail = w->findChild<QWidget*>(QStringLiteral("fraDetailSection"))->height();
        w->isSplit_Click();
        EXPECT_EQ(w->height(), shown - detail) << screen.width();
        w->isSplit_Click();
        EXPECT_EQ(w->height(), shown) << screen.width();
        if (screen.width() == 1920) {
            // Made 300 wide here: 160 on the design screen.
            w->grdThis().setColumnWidth(1, 300);
            w->setLayoutChanged(true);
            prompt_.answerMessage(prompt::vbYes);
        }
        w->unloadForm(forms::UnloadMode::ControlMenu);
    }
    ASSERT_TRUE(QFileInfo::exists(dir.path() + "/MktDepth"));
    forms::SetScreenSizeOverride(QSize(800, 600));
    frmStkQt* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_NEAR(w->grdThis().column(1).width, 160 * 800 / 1024.0, 1);
    EXPECT_NEAR(w->grdThis().column(2).width, 80 * 800 / 1024.0, 1);
    w->unloadForm(forms::UnloadMode::Code);
    forms::SetScreenSizeOverride(QSize(1024, 786));
    session::Session().ConfigFolder = folder;
}

}  // namespace
