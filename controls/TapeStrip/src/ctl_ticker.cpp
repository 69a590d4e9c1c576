/*
 * Scrolls a caption along a strip as a row of copies with a gap between them, with positions kept
 * in twips and turned into pixels only for drawing. A timer tick or a redrawing property write
 * calls DrawTicker, which fixes the position to draw, asks for a repaint and then moves on;
 * paintEvent only reads that fixed position, so repaints from the window system never move the
 * text. Property writes store the value, raise the change event and then remeasure, retime or
 * redraw as needed. Loading settings bypasses those writes and refreshes everything once at the
 * end.
 */
#include "ctl_ticker.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include "core/forms/Geometry.h"
#include "widgets/PropertyBag.h"
#include "widgets/style/Colours.h"

namespace tape {
namespace {

const char* const kDefaultCaption = "Ticker...";

double PxToTwips(double px) {
    return px * forms::Twips::perPixel();
}

double TwipsToPx(double twips) {
    return twips / forms::Twips::perPixel();
}

}  // namespace

CtlTicker::CtlTicker(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ctlTicker"));
    // Qt no longer clears the background before a paint, so paintEvent has to fill the whole strip
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { DrawTicker(); });
    resize(forms::Twips::toPx(6720), forms::Twips::toPx(480));
    // A control starts as a new instance until its stored settings are read.
    InitProperties();
}

CtlTicker::~CtlTicker() {
    timer_.stop();
}

void CtlTicker::notify(const char* name) {
    // The handler is optional. It runs after the new value is stored, so it can read it back, but
    // before the strip is redrawn.
    if (events_.PropertyChanged) {
        events_.PropertyChanged(QLatin1String(name));
    }
}

double CtlTicker::innerWidthTwips() const {
    // The border takes one pixel on each side; the floor of 0 covers a strip narrower than its
    // border.
    const int border = borderStyle_ == controls::Fixed_Single_tick_BorderStyle ? 2 : 0;
    return PxToTwips(std::max(0, width() - border));
}

void CtlTicker::measure() {
    captionWidth_ =
        static_cast<float>(PxToTwips(QFontMetricsF(font()).horizontalAdvance(caption_)));
}

// The step timer ticks while it is switched on and has a period.
void CtlTicker::syncTimer() {
    if (timerOn_ && interval_ > 0) {
        // Interval 1 runs at 16 while the property still reads 1. Setting the interval also
        // retimes a running timer, so start is needed only for a stopped one.
        timer_.setInterval(std::max(interval_, kShortestPeriod));
        if (!timer_.isActive()) {
            timer_.start();
        }
    } else {
        timer_.stop();
    }
}

void CtlTicker::DrawTicker() {
    if (loading_) {
        return;
    }
    // Taken before the step below, so the paint, which comes later, shows where the text stood and
    // not where it goes next.
    drawnOffset_ = offset_;
    update();
    if (captionWidth_ <= 0 || !userMode_) {
        return;
    }
    offset_ += xChange_;
    // With a caption 3000 wide and steps of -30, offset -3000 still stands; -3030 is past the
    // caption and goes to the spacing, 4. A step of 0 also comes this way, so a caption replaced
    // by a shorter one starts again at the spacing.
    if (xChange_ <= 0) {
        if (-captionWidth_ > offset_) {
            offset_ = repeatSpacing_;
        }
    } else if (offset_ > 0) {
        // Going right, the offset falls back by one caption and one gap, to -3004 in the same
        // example, so the second copy then starts at 0.
        offset_ = -captionWidth_ - repeatSpacing_;
    }
}

void CtlTicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), style::BgrColor(backColor_));
    const int border = borderStyle_ == controls::Fixed_Single_tick_BorderStyle ? 1 : 0;
    if (border != 0) {
        p.setPen(palette().color(QPalette::WindowText));
        // One pixel less each way, because a one-pixel outline is drawn on the far edge of its
        // rectangle and would otherwise fall outside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // An empty caption leaves just the filled strip. The loop below also relies on this: its step
    // would otherwise be the gap alone, and with a gap of 0 it would not end.
    if (captionWidth_ <= 0) {
        return;
    }
    p.setClipRect(rect().adjusted(border, border, -border, -border));
    p.setFont(font());
    p.setPen(style::BgrColor(foreColor_));
    const QFontMetricsF metrics(font());
    const double inner = innerWidthTwips();
    // With 6720 inside, a caption of 3000, a gap of 4 and an offset of -30, copies go to -30, 2974
    // and 5978; the next, 8982, is beyond the edge.
    for (double x = drawnOffset_; x < inner; x += captionWidth_ + repeatSpacing_) {
        // The point given to drawText is the baseline, so the ascent moves the top of the text to
        // the border.
        p.drawText(QPointF(border + TwipsToPx(x), border + metrics.ascent()), caption_);
    }
}

void CtlTicker::fitSize() {
    measure();
    // resize can lead back here through resizeEvent; resizing_ stops that round. The measuring
    // above is done even when the size is left alone.
    if (captionWidth_ <= 0 || !autoSize_ || resizing_) {
        return;
    }
    resizing_ = true;
    const QFontMetricsF metrics(font());
    const int border = borderStyle_ == controls::Fixed_Single_tick_BorderStyle ? 2 : 0;
    // Rounded up so the last letter is not cut: 100.2 pixels with a border gives 101 + 2 = 103.
    resize(static_cast<int>(std::ceil(metrics.horizontalAdvance(caption_))) + border,
           static_cast<int>(std::ceil(metrics.height())) + border);
    resizing_ = false;
    DrawTicker();
}

void CtlTicker::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // With AutoSize on, a size set from outside is put back to that of the caption.
    fitSize();
}

void CtlTicker::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && events_.Click) {
        events_.Click();
    }
    QWidget::mousePressEvent(event);
}

void CtlTicker::mouseDoubleClickEvent(QMouseEvent* event) {
    if (events_.DblClick) {
        events_.DblClick();
    }
    // The base handler passes a double click on to mousePressEvent, so a left double click raises
    // DblClick and then Click.
    QWidget::mouseDoubleClickEvent(event);
}

// Neither draws nor steps; the new step is used by the next DrawTicker.
void CtlTicker::put_XChange(int16_t value) {
    xChange_ = value;
    notify("XChange");
}

void CtlTicker::put_RepeatSpacing(int16_t value) {
    repeatSpacing_ = value;
    notify("RepeatSpacing");
    DrawTicker();
}

void CtlTicker::put_Interval(int32_t value) {
    interval_ = value;
    notify("Interval");
    syncTimer();
}

void CtlTicker::put_ForeColor(controls::OleColor value) {
    foreColor_ = value;
    notify("ForeColor");
    DrawTicker();
}

void CtlTicker::put_Enabled(bool value) {
    enabled_ = value;
    notify("Enabled");
    if (userMode_) {
        // An empty caption still ticks: each tick only clears the strip.
        timerOn_ = enabled_;
        syncTimer();
    }
}

void CtlTicker::put_Font(const QFont& value) {
    setFont(value);
    notify("Font");
    fitSize();
    DrawTicker();
}

void CtlTicker::put_Caption(const QString& value) {
    caption_ = value;
    notify("Caption");
    // Measured before the timer is decided, since an empty caption, of width 0, stops it. The
    // offset is left alone, so a text that grows goes on scrolling from where it was.
    measure();
    timerOn_ = userMode_ && captionWidth_ > 0 && enabled_;
    syncTimer();
    fitSize();
    DrawTicker();
}

void CtlTicker::put_BorderStyle(int32_t value) {
    borderStyle_ = value;
    notify("BorderStyle");
    fitSize();
}

void CtlTicker::put_BackColor(controls::OleColor value) {
    backColor_ = value;
    notify("BackColor");
    DrawTicker();
}

void CtlTicker::put_AutoSize(bool value) {
    autoSize_ = value;
    notify("AutoSize");
    fitSize();
}

void CtlTicker::InitProperties() {
    // Keeps DrawTicker from stepping on half-set values until the whole group is in place.
    loading_ = true;
    autoSize_ = false;
    caption_ = QLatin1String(kDefaultCaption);
    setFont(parentWidget() != nullptr ? parentWidget()->font() : QFont());
    repeatSpacing_ = 4;
    xChange_ = 1;
    loading_ = false;
    measure();
    // Unlike a caption write, this does not look at the caption's width: an enabled strip without
    // text still ticks.
    timerOn_ = userMode_ && enabled_;
    syncTimer();
    fitSize();
    DrawTicker();
}

void CtlTicker::ReadProperties(const widgets::PropertyBag& bag) {
    loading_ = true;
    const QFont ambient = parentWidget() != nullptr ? parentWidget()->font() : QFont();
    // The defaults here must match those in WriteProperties: a value equal to its default is not
    // stored, so reading has to supply the same one.
    autoSize_ = bag.readBool(u"AutoSize", false);
    backColor_ = static_cast<controls::OleColor>(
        bag.readInt(u"BackColor", static_cast<int32_t>(0x8000000F)));
    borderStyle_ = static_cast<int16_t>(bag.readInt(u"BorderStyle", 0));
    caption_ = bag.readString(u"Caption", QLatin1String(kDefaultCaption));
    const QVariant font = bag.read(u"Font", ambient);
    // A stored value that is not a font gives the parent's font.
    setFont(font.canConvert<QFont>() ? font.value<QFont>() : ambient);
    enabled_ = bag.readBool(u"Enabled", false);
    foreColor_ = static_cast<controls::OleColor>(
        bag.readInt(u"ForeColor", static_cast<int32_t>(0x80000012)));
    interval_ = bag.readInt(u"Interval", 0);
    repeatSpacing_ = static_cast<int16_t>(bag.readInt(u"RepeatSpacing", 4));
    xChange_ = static_cast<int16_t>(bag.readInt(u"XChange", 1));
    loading_ = false;
    measure();
    timerOn_ = userMode_ && enabled_;
    syncTimer();
    fitSize();
    DrawTicker();
}

void CtlTicker::WriteProperties(widgets::PropertyBag& bag) const {
    const QFont ambient = parentWidget() != nullptr ? parentWidget()->font() : QFont();
    bag.write(u"AutoSize", autoSize_, false);
    bag.write(u"BackColor", static_cast<int32_t>(backColor_), static_cast<int32_t>(0x8000000F));
    bag.write(u"BorderStyle", static_cast<int16_t>(borderStyle_), int16_t{0});
    bag.write(u"Caption", caption_, QLatin1String(kDefaultCaption));
    bag.write(u"Font", font(), ambient);
    bag.write(u"Enabled", enabled_, false);
    bag.write(u"ForeColor", static_cast<int32_t>(foreColor_), static_cast<int32_t>(0x80000012));
    bag.write(u"Interval", interval_, 0);
    bag.write(u"RepeatSpacing", repeatSpacing_, int16_t{4});
    bag.write(u"XChange", xChange_, int16_t{1});
}

}  // namespace tape
