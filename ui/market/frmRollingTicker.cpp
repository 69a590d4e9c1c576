/*
 * Shows trades as cells laid end to end on a strip that scrolls to the left. A price message
 * enters at CallResponse, ShowTick turns each tick into text, and TickerMaker either starts a cell
 * or queues it while another is still sliding in. StartCell adds the cell at the end of the
 * content and starts the timer; ScrollStep moves the strip until that cell is fully in view,
 * removes cells that have left, and starts the next from the queue. Scroll positions are kept in
 * whole pixels, cell measures in twips.
 */
#include "market/frmRollingTicker.h"

#include <QMouseEvent>

#include <cfenv>
#include <cmath>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/notification/PriceRoad.h"
#include "core/session/SessionState.h"
#include "market/LabelTicker.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/WorkspaceCalls.h"

namespace pelkui_market {

void RegisterFrmRollingTicker() {
    modules::RegisterWindow<frmRollingTicker>(QStringLiteral("frmRollingTicker"))
        .prices(notification::PriceWindow::RollingTicker,
                [](intptr_t id) { frmRollingTicker::CallResponse(static_cast<int32_t>(id)); });
}

}  // namespace pelkui_market

namespace {

const QString kRollingCaller = QStringLiteral("RollingTradeTicker");
const QString kSpacer = QString(QChar(0xEA));  // the arrow character that spaces a cell

modules::MainWindowCalls* MainWindow() {
    return modules::BuiltMainWindow();
}

// Rounds to whole pixels. At 15 twips to the pixel 1820 twips become 121 pixels, and TwipsOf turns
// those into 1815, so going there and back snaps a measure to the pixel grid.
int Px(double twips) {
    return static_cast<int>(std::lround(twips / forms::Twips::perPixel()));
}

int TwipsOf(int px) {
    return static_cast<int>(std::lround(forms::Twips::fromPx(px)));
}

}  // namespace

frmRollingTicker::frmRollingTicker() : VbForm(QStringLiteral("frmRollingTicker")) {
    setMdiChild(true);
    setMdiFrameless(true);
    setHideOnClose(false);
    setCaption(QStringLiteral("Rolling Ticker"));
    strip_ = new widgets::TickerStrip(this);
    strip_->setObjectName(QStringLiteral("picTicker"));
    // Lets mouse events pass through the strip to the form, whose handlers below open the ticker
    // menu.
    strip_->setAttribute(Qt::WA_TransparentForMouseEvents);
    timer_.setInterval(kStepMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        err::Guard(QStringLiteral("frmRollingTicker.TickerMaker"), [this] { ScrollStep(); });
    });
}

frmRollingTicker::~frmRollingTicker() = default;

int frmRollingTicker::StripWidthPx() const {
    return strip_->width();
}

void frmRollingTicker::Load() {
    err::Guard(QStringLiteral("frmRollingTicker.Form_Load"), [this] {
        started_ = false;
        // Sets position and width; the height follows from the font in ResizeHeights, which
        // InitialiseTickerMap calls.
        Move(0, 0, market::StripAreaWidthTwips());
        InitialiseTickerMap();
        market::Feed().Log(QStringLiteral("Rolling Ticker Loaded : ") + QString::number(hWnd()));
    });
}

void frmRollingTicker::Activate() {
    session::Flags().TickerClosed = false;
    // Both the main window and its menu item may be absent, so each is tested before the tick is
    // set.
    if (modules::MainWindowCalls* main = MainWindow()) {
        if (QAction* item = main->Action(menus::mniMarketTicker)) {
            item->setChecked(true);
        }
    }
}

void frmRollingTicker::QueryUnload(bool&, forms::UnloadMode) {
    session::Flags().TickerClosed = true;
}

void frmRollingTicker::Unload(bool&) {
    timer_.stop();
    market::Feed().Log(QStringLiteral("Rolling Ticker Un-Loaded : ") + QString::number(hWnd()));
}

void frmRollingTicker::showEvent(QShowEvent* event) {
    VbForm::showEvent(event);
    if (subWindow() != nullptr) {
        Move(Left(), Top(), market::StripAreaWidthTwips());
    }
}

void frmRollingTicker::resizeEvent(QResizeEvent* event) {
    VbForm::resizeEvent(event);
    // A minimised window's size says nothing about the strip, so the layout of the last normal
    // size is kept.
    if (isMinimized()) {
        return;
    }
    strip_->setGeometry(0, 0, width(), height());
    // The content stays flush with the right edge of the new width.
    if (started_ && !timer_.isActive()) {
        // Done at rest, when no cell is sliding. With content ending at 1000 pixels, a strip
        // narrowed from 800 to 600 moves its offset from 200 to 400.
        offset_ = target_ = contentEnd_ - strip_->width();
        strip_->setScrollOffset(TwipsOf(offset_));
    }
}

// Puts the ticker back to an empty strip with freshly read settings; cells shown and ticks queued
// are discarded.
void frmRollingTicker::InitialiseTickerMap() {
    // Each step runs even when one before it failed.
    const QString where = QStringLiteral("frmRollingTicker.InitialiseTickerMap");
    err::Guard(where, [this] {
        ensureLoaded();
        QStringList unreadable;
        settings_ = market::ReadTickerSettings(market::kTradeTicker,
                                               {.rows = false, .highlight = false}, &unreadable);
        for (const QString& value : unreadable) {
            market::Feed().Log(
                QStringLiteral("frmRollingTicker.ReadTickerSettings: default kept for ") + value);
        }
    });
    // The timer stops first, so the ticker counts as idle and the next tick starts a cell at once
    // instead of being queued.
    timer_.stop();
    queue_.clear();
    strip_->Clear();
    started_ = false;
    offset_ = target_ = contentEnd_ = 0;
    step_ = 1;
    strip_->setScrollOffset(0);
    // The fonts must be set before ResizeHeights, which measures text in them, and the other forms
    // are repositioned after the height is known.
    strip_->setDataFont(settings_.Font());
    strip_->setArrowPointSize(static_cast<int>(std::lround(settings_.fontSize)));
    strip_->setBackground(settings_.background);
    lastColour_ = settings_.general;
    err::Guard(QStringLiteral("frmRollingTicker.ResizeHeights"), [this] { ResizeHeights(); });
    modules::Workspace().RepositionForms();
}

void frmRollingTicker::ResizeHeights() {
    const double textHeight = strip_->MeasureText(QStringLiteral("RollingTradeTicker")).height();
    // The strip height is held in twips: a text height of 200 gives 200 * 1.4 + 15 = 295. The
    // window itself is sized in pixels.
    stripHeight_ = static_cast<int>(std::lround(textHeight * 1.4 + 15));
    resize(width(), forms::Twips::toPx(stripHeight_));
}

// Static, because prices are delivered by service id and not to a given window. If the ticker is
// not loaded yet, it is loaded here before the ticks are drained.
void frmRollingTicker::CallResponse(int32_t serviceId) {
    if (!forms::FormRegistry::IsFormLoaded(QStringLiteral("frmRollingTicker"))) {
        forms::FormRegistry::Get<frmRollingTicker>().ensureLoaded();
    }
    auto& w = forms::FormRegistry::Get<frmRollingTicker>();
    err::Guard(QStringLiteral("frmRollingTicker.CallResponse "), [&] {
        market::DrainTicks(
            w.hWnd(), serviceId, market::MarketTickBuffer(),
            {QStringLiteral("Rolling Ticker : Me.Hwnd in CallResponse TT-------->"),
             QStringLiteral("Rolling Ticker : Service Id in CallResponse TT-------->"),
             QStringLiteral("Rolling Ticker Empty Symbol : ")},
            [&w](const market::PulledTick& tick, const QString& id) { w.ShowTick(tick, id); });
    });
}

QString frmRollingTicker::CellStringBuilder(int16_t option, const QString& time,
                                            const QString& symbol, const QString& quantity,
                                            const QString& price, const QString& netChange,
                                            bool includeSymbol) {
    return market::RollingCellStringBuilder(option, time, symbol, quantity, price, netChange,
                                            includeSymbol);
}

void frmRollingTicker::ShowTick(const market::PulledTick& tick, const QString& id) {
    const market::DisplayFields f = market::MakeDisplayFields(tick.rec, id);
    // The symbol is left out of the text because StartCell puts it in front and records its length
    // separately.
    const QString text = CellStringBuilder(settings_.option, f.time, f.symbol, f.quantity, f.price,
                                           f.netChange, false);
    err::Guard(QStringLiteral("frmRollingTicker.TickerMaker"),
               [&] { TickerMaker(text, f.direction, f.symbol); });
}

void frmRollingTicker::TickerMaker(const QString& text, int16_t direction, const QString& symbol) {
    PendingCell cell{text, direction, symbol};
    // A running timer means that a cell is still sliding in, so new ones have to wait their turn.
    if (!timer_.isActive()) {
        StartCell(cell);
        return;
    }
    // At the limit the oldest waiting cell gives way, so the strip favours recent trades. dropped_
    // counts up to the next log entry, while droppedTotal_ is not reset with it.
    if (queue_.size() >= static_cast<size_t>(kQueueLimit)) {
        queue_.pop_front();
        ++dropped_;
        ++droppedTotal_;
    }
    queue_.push_back(std::move(cell));
}

void frmRollingTicker::StartCell(const PendingCell& pending) {
    const bool arrows = settings_.arrows == 1;
    const double a = strip_->MeasureText(kSpacer).width();
    const double s = strip_->MeasureText(pending.symbol).width();
    const double t = strip_->MeasureText(pending.text).width();
    // With text 900, symbol 600, font size 10 and spacer 100 the width is 900 + 600 + 170 + 150 =
    // 1820 twips.
    const double widthTwips = t + s + 17.0 * settings_.fontSize + 1.5 * a;
    // At least one pixel, so that the end of the content moves on with each cell.
    const int w = std::max(1, Px(widthTwips));

    widgets::TickerCell c;
    c.left = TwipsOf(contentEnd_);
    c.top = 0;
    c.height = stripHeight_;
    c.arrowWidth = static_cast<int>(std::lround(arrows ? 2.5 * a : a));
    // The data part takes what the arrow leaves of the pixel-rounded width, so the cells join
    // without gaps. A cell of 1815 twips with arrows gives 250 to the arrow and 1565 to the data;
    // without arrows it is 100 and 1715.
    c.dataWidth = TwipsOf(w) - c.arrowWidth;
    const bool known = pending.direction >= 0 && pending.direction <= 2;
    if (pending.direction == 1) {
        c.colour = settings_.positive;
    } else if (pending.direction == 2) {
        c.colour = settings_.negative;
    } else if (pending.direction == 0) {
        c.colour = settings_.general;
    } else {
        c.colour = lastColour_;  // an unknown direction keeps the last cell's colour
    }
    lastColour_ = c.colour;
    c.arrowColour = c.colour;
    if (arrows && pending.direction == 1) {
        c.arrow = style::Glyph::ArrowUp;
    } else if (arrows && pending.direction == 2) {
        c.arrow = style::Glyph::ArrowDown;
        c.arrowTopOffset = stripHeight_ / 8;
    }
    // With arrows an unknown direction is a blank cell of the same width.
    if (!(arrows && !known)) {
        // A blank keeps the symbol apart from a cell text that does not begin with one.
        const bool joined = pending.text.isEmpty() || pending.text.front() == u' ';
        // symbolLength below counts the joining blank as well: "ABC" and "10" give "ABC 10", and 6
        // - 2 = 4.
        c.text = pending.symbol + (joined ? QString() : QStringLiteral(" ")) + pending.text;
        // The symbol stands at the cell's top edge, the cell text a sixth of the height lower.
        c.symbolLength = static_cast<int>(c.text.size() - pending.text.size());
        c.textTopOffset = stripHeight_ / 6;
    }
    // The index keeps growing, so a new cell does not replace one still on the strip.
    strip_->Place(nextIndex_++, c);

    const int strip = strip_->width();
    if (!started_) {
        // The first cell slides in from the right edge in about forty steps.
        started_ = true;
        // On an 800 pixel strip the offset starts at -800, which puts the first cell just beyond
        // the right edge. A width of 121 gives step 3 and 41 moves; later cells advance one pixel
        // at a time.
        offset_ = contentEnd_ - strip;
        step_ = std::max(1, static_cast<int>(std::nearbyint(w / 40.0)));
    } else {
        step_ = 1;
    }
    // The offset stays where it is and just the target moves, so the strip slides on from its
    // present position.
    contentEnd_ += w;
    target_ = contentEnd_ - strip;
    strip_->setScrollOffset(TwipsOf(offset_));
    timer_.start();
}

void frmRollingTicker::ScrollStep() {
    if (offset_ < target_) {
        // The minimum stops a step from overshooting: two pixels before the target, a step of 3
        // moves by 2.
        offset_ = std::min(target_, offset_ + step_);
        strip_->setScrollOffset(TwipsOf(offset_));
    }
    if (offset_ < target_) {
        return;
    }
    // Stopped before the queue is looked at, because StartCell starts the timer again for the next
    // cell.
    timer_.stop();
    DropPassedCells();
    if (!queue_.empty()) {
        const PendingCell next = std::move(queue_.front());
        queue_.pop_front();
        StartCell(next);
        return;
    }
    // Reported once the queue has run empty, so a burst of ticks makes one log entry instead of
    // one per tick.
    if (dropped_ > 0) {
        market::Feed().Log(QStringLiteral("Rolling Ticker : ") + QString::number(dropped_) +
                           QStringLiteral(" ticks dropped while the strip was scrolling"));
        dropped_ = 0;
    }
}

// Runs the steps without waiting for the timer. As each finished cell starts the next one, the
// loop goes on until the queue is empty too.
void frmRollingTicker::FinishScroll() {
    while (timer_.isActive()) {
        ScrollStep();
    }
}

void frmRollingTicker::DropPassedCells() {
    const int leftEdge = TwipsOf(offset_);
    // Collected first and removed afterwards, because removing a cell while walking the strip's
    // cells would disturb the loop. A cell whose right edge just touches the left edge of the view
    // counts as passed.
    std::vector<int> passed;
    for (const auto& [index, c] : strip_->Cells()) {
        if (c.left + c.arrowWidth + c.dataWidth <= leftEdge) {
            passed.push_back(index);
        }
    }
    for (const int index : passed) {
        strip_->Remove(index);
    }
}

void frmRollingTicker::mousePressEvent(QMouseEvent* event) {
    // Records this ticker as the settings caller on the press, before the release of the right
    // button opens the menu.
    market::TickerSettingsCaller() = kRollingCaller;
    VbForm::mousePressEvent(event);
}

void frmRollingTicker::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        market::PopUpTickerMenu(menus::mnuTradeTicker, menus::mnuTickerSettings,
                                menus::mnuCloseTicker, event->globalPosition().toPoint());
    }
    VbForm::mouseReleaseEvent(event);
}
