// The market statistics strip, the board statistics rows, the board status window and the
// market and customised tickers.

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/LateBinding.h"
#include "core/forms/WindowCalls.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "mainwindow/Statistics.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "market/frmBoardStatistics.h"
#include "market/frmCustomiseTicker.h"
#include "market/frmRollingTicker.h"
#include "market/frmSensex.h"
#include "market/frmTicker.h"
#include "pelk/records/broadcast.h"
#include "shell/messagecentre/frmMktPhase.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/GenericCodesWindows.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/WorkspaceCalls.h"
#include "shell/modules/mdlMainRoutines.h"
#include "shell/notification/Items.h"
#include "widgets/StatusPanels.h"
#include "widgets/grid/FlexGrid.h"
#include "widgets/style/Colours.h"

using session::Edition;

namespace mdlMainGenericCode {
namespace {

namespace rec = pelk::records;

// "#,###": the value rounded to a whole number with thousands separators; nothing for 0.
QString Thousands(double value) {
    // Halves round away from zero: 0.5 gives 1, while 0.4 gives 0 and therefore an empty text.
    const long long whole = std::llround(value);
    if (whole == 0) {
        return {};
    }
    // The digits are taken without the sign, so that a minus is not counted as a place when the
    // commas are set.
    QString digits = QString::number(std::llabs(whole));
    // Goes from the right so that earlier insertions do not shift the places still to come:
    // 1234567 becomes 1234,567 at place 4 and 1,234,567 at place 1. The loop stops above 0, so 123
    // gets no leading comma.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) {
        digits.insert(i, QLatin1Char(','));
    }
    return whole < 0 ? QLatin1Char('-') + digits : digits;
}

// The ticker's own request: stream 3, requester 0. It never registered an order filter, so no
// filter removal goes with its removal.
void TickerOn() {
    rec::TickerRequestRec request{0, 0, 3, 0};
    Send(ClientHandle(), "UIRECREQ", &request, sizeof request);
}

void TickerOff() {
    // Names the same stream and requester as the request in TickerOn; the two records have to be
    // changed together.
    rec::BoardRemovalRec removal{3, 0};
    Send(ClientHandle(), "UIODDLOTREM", &removal, sizeof removal);
}

}  // namespace

// Builds the texts without touching the window. A zero leaves just the label, and a trade count
// above zero is shown as the bare number. A turnover of 1234567.8 reads "Turnover : 1,234,568", a
// volume of 500 reads "Vol: 500".
StatsTexts MarketStatisticsTexts(int32_t trades, int32_t volume, int32_t gainers, int32_t losers,
                                 int32_t unchanged, const QString& turnover) {
    StatsTexts t;
    const double value = vb::Val(turnover);
    t.turnover = value != 0 ? QStringLiteral("Turnover : ") + Thousands(value)
                            : QStringLiteral("Turnover :");
    t.volume = volume == 0 ? QStringLiteral("Volume :")
                           : QStringLiteral("Vol: ") + QString::number(volume);
    t.trades = trades == 0 ? QStringLiteral("Total Trades : ") : QString::number(trades);
    auto counted = [](const char* label, int32_t n) {
        return QString::fromLatin1(label) + (n != 0 ? QString::number(n) : QString());
    };
    t.gainers = counted("Gainer: ", gainers);
    t.losers = counted("Loser: ", losers);
    t.unchanged = counted("Unchanged: ", unchanged);
    return t;
}

namespace {

// The last record that came while nobody was logged on. The server's first answer of a session
// can come while the log-on is still under way: the log-on's end shows it.
std::optional<notification::MarketStatsItem>& Kept() {
    // A single slot for the whole program, empty until Keep fills it; Keep,
    // ForgetKeptMarketStatistics and ShowKeptMarketStatistics all work on it through this
    // reference.
    static std::optional<notification::MarketStatsItem> kept;
    return kept;
}

void Keep(const notification::MarketStatsItem& item) {
    const auto turnover = &rec::MarketStatsRec::TotalTurnover;
    std::optional<notification::MarketStatsItem>& kept = Kept();
    // A short broadcast after it brings no turnover: the earlier record's stays, as on the strip.
    const bool carry = kept.has_value() && item.text(turnover).isNull();
    // Copied out before the assignment below overwrites the old record. The test is for a null
    // text, meaning no turnover came; an empty text that did come replaces the earlier one.
    const QString earlier = carry ? kept->text(turnover) : QString();
    kept = item;
    if (carry) {
        kept->text(turnover) = earlier;
    }
}

}  // namespace

// A record takes one of three ways: without a main window or in another edition it is dropped,
// while logged off it is kept for later, and otherwise it is drawn on the strip.
void UpdateMarketStatistics(const notification::MarketStatsItem& item) {
    frmMainRix* main = frmMainRix::Existing();
    if (main == nullptr || !session::IsEdition(Edition::Ulvan)) {
        return;
    }
    // Logged off, the emptied strip stays empty.
    if (mdlMainGenericCode::State().LoggedOff) {
        Keep(item);
        return;
    }
    const rec::MarketStatsRec& r = item.raw;
    const QString& turnover = item.text(&rec::MarketStatsRec::TotalTurnover);
    const StatsTexts t = MarketStatisticsTexts(r.TotalTrades, r.TotalVolume, r.Gainers, r.Losers,
                                               r.Unchanged, turnover);
    widgets::StatusPanels& bar = main->stBarRix();
    // A record without a turnover (a short broadcast's) leaves the last one shown.
    if (!turnover.isNull()) {
        bar.setText(QStringLiteral("Trn"), t.turnover);
    }
    bar.setText(QStringLiteral("Vol"), t.volume);
    bar.setText(QStringLiteral("TotalTrades"), t.trades);
    // Held in 64 bits because the value is too large for a signed 32-bit number and would turn
    // negative there.
    const int64_t face = 0x8000000F;
    int32_t left = 0;
    bool bold = true;
    // Panels 7, 8 and 9 take the gainers in green, the losers in red and the unchanged in black.
    mdlGenericCodes::DrawStatusBarPanel(bar, 7, t.gainers, style::RGB(0, 128, 0), face, left, bold);
    mdlGenericCodes::DrawStatusBarPanel(bar, 8, t.losers, style::RGB(255, 0, 0), face, left, bold);
    mdlGenericCodes::DrawStatusBarPanel(bar, 9, t.unchanged, 0, face, left, bold);
}

void ForgetKeptMarketStatistics() {
    Kept().reset();
}

void ShowKeptMarketStatistics() {
    // The slot is emptied before the record is shown. If the session still counts as logged off,
    // UpdateMarketStatistics puts the record back through Keep, so nothing is lost; to have it
    // drawn, the caller must clear LoggedOff first.
    if (std::optional<notification::MarketStatsItem> kept = std::exchange(Kept(), std::nullopt)) {
        UpdateMarketStatistics(*kept);
    }
}

void UpdateBoardStatistics(const notification::BoardStatsItem& item) {
    grid::FlexGrid& grid = modules::LoadedWindow<frmBoardStatistics>().grdBoardStatistics();
    const QString board = item.text(&rec::BoardStatsRec::BoardId);
    // Row 0 is passed over, and column 4 holds the board id that a record is matched by. A record
    // for a board without a row is ignored, since rows are not added here.
    for (int row = 1; row < grid.Rows(); ++row) {
        if (grid.TextMatrix(row, 4) == board) {
            grid.setTextMatrix(row, 1, QString::number(item.raw.TotalTrades));
            grid.setTextMatrix(row, 2, QString::number(item.raw.TotalVolume));
            grid.setTextMatrix(row, 3, item.text(&rec::BoardStatsRec::TotalValue));
            // The trade count is written to column 1, but the column is given no width and so does
            // not show.
            grid.setColWidth(1, 0);
            return;
        }
    }
}

void fnmniBoardStatistics() {
    ShowAndRaise(modules::LoadedWindow<frmBoardStatistics>());
}

void fnmnuBoardStatus() {
    // The panel drops down from the index strip's button.
    modules::LoadedWindow<frmSensex>();
    modules::LoadedWindow<frmMktPhase>().BoardStatusToggle();
}

void fnmniMarketTicker() {
    frmMainRix* main = frmMainRix::Existing();
    if (main == nullptr) {
        return;
    }
    // Read once, so that the window chosen, the stored flag and the log line of this call agree on
    // the mode.
    const int32_t mode = mdlMain::GetTickerMode();
    session::Flags().TickerMode = mode;
    QAction* item = main->Action(menus::mniMarketTicker);
    // The tick is the on or off state of the ticker. It is flipped first, and the branches below
    // act on the new state.
    item->setChecked(!item->isChecked());
    if (item->isChecked()) {
        if (mode != 0) {
            modules::LoadedWindow<frmRollingTicker>().Show();
        } else {
            modules::LoadedWindow<frmTicker>().Show();
        }
        TickerOn();
        Log(QStringLiteral("fnmniMarketTicker : UIRECREQ : ") + QString::number(mode));
    } else {
        // Switching off looks only for a window that is already loaded, so it does not load one
        // just to hide it. The cast gives both branches a common type, as the two tickers are
        // different classes.
        forms::FormBase* ticker =
            mode != 0
                ? static_cast<forms::FormBase*>(modules::LoadedWindowOrNull<frmRollingTicker>())
                : modules::LoadedWindowOrNull<frmTicker>();
        if (ticker != nullptr) {
            // Hidden and not unloaded, unlike the customised ticker, so the window is still there
            // when the ticker is switched on again.
            ticker->Hide();
        }
        TickerOff();
        Log(QStringLiteral("fnmniMarketTicker Remove : ") + QString::number(mode));
    }
}

void fnmniCustomiseTicker() {
    frmMainRix* main = frmMainRix::Existing();
    if (main == nullptr) {
        return;
    }
    QAction* item = main->Action(menus::mniCustomiseTicker);
    item->setChecked(!item->isChecked());
    if (item->isChecked()) {
        modules::LoadedWindow<frmCustomiseTicker>().Show();
        TickerOn();
    } else {
        if (frmCustomiseTicker* ticker = modules::LoadedWindowOrNull<frmCustomiseTicker>()) {
            // Unloaded here, so the next tick on the menu item has to load the window anew.
            ticker->unloadForm();
        }
        TickerOff();
    }
    // Runs after both branches, once the ticker has been shown or unloaded, so that the windows
    // are placed for the state just reached.
    modules::Workspace().RepositionForms();
}

}  // namespace mdlMainGenericCode
