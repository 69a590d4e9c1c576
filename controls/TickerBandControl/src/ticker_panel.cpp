/*
 * Paints messages into pictures, joins them into one wide image (Strip) and slides that image
 * across the widget. SetTickerMsg builds an item with TickerItem, appends it through AddToStrip
 * and restarts the scroll timer. Each timer tick raises shown_, the number of strip columns
 * visible, and paintEvent draws just those columns from the right edge. StripLimit is taken in the
 * constructor and again in Initialise, so a later resize alone does not move it. Host events leave
 * through fire, which passes the handlers to the error reporting.
 */
#include "ticker_panel.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "core/vb/ErrorHook.h"
#include "pelk/controls/vcl_cursor.h"
#include "widgets/style/Colours.h"
#include "widgets/style/Glyphs.h"

namespace ticker {
namespace {

// Both the side of the arrow pictures and the room TickerItem leaves after each text, so the two
// change together.
constexpr int kArrowSize = 14;
// The timer's interval only until Refresh, the one place that starts it, sets another.
constexpr int kRepaintMs = 25;
// The scroll-in moves the band 35 columns per step, a step every 15 ms: the pace of the
// original loop, which paused 1 ms (one timer tick) every 35 columns.
constexpr int kScrollColumns = 35;
// With these values a strip of 350 columns is fully in after ten steps, about 150 ms.
constexpr int kScrollMs = 15;
constexpr OleColor kGradientTop = 0xFFFFFF;
constexpr OleColor kGradientBottom = 0xC0C0C0;

struct Arrows {
    QImage UpNewArrow;
    QImage DownNewArrow;

    // The pictures are drawn on first use and then shared by all items. They need the GUI library
    // to be running, which a plain global built at load time could not count on.
    static const Arrows& Get() {
        static const Arrows arrows = [] {
            const auto draw = [](style::Glyph glyph, const QColor& colour) {
                QImage image(kArrowSize, kArrowSize, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                QPainter painter(&image);
                style::PaintGlyph(painter, QRectF(0, 0, kArrowSize, kArrowSize), glyph, colour);
                return image;
            };
            return Arrows{draw(style::Glyph::ArrowUp, Qt::blue),
                          draw(style::Glyph::ArrowDown, Qt::red)};
        }();
        return arrows;
    }
};

// OLE colours hold red in the lowest byte, so shifts 0, 8 and 16 give red, green and blue, the
// order QColor takes.
int Channel(OleColor colour, int shift) {
    return static_cast<int>((colour >> shift) & 0xFF);
}

// The constants are BGR: 0xFF0000 is blue and 0x0000FF is red. A kind outside the enum gets black
// text, and TickerItem gives it no arrow.
QColor TextColour(int32_t kind) {
    switch (kind) {
        case controls::kTickerUp:
            return style::BgrColor(0xFF0000);
        case controls::kTickerDown:
            return style::BgrColor(0x0000FF);
        default:
            return style::BgrColor(0x000000);
    }
}

}  // namespace

void PaintGradient(QImage& image, int width, int height, OleColor from, OleColor to) {
    if (height <= 0) {
        return;
    }
    QPainter painter(&image);
    int channels[3];
    for (int line = 0; line < height; ++line) {
        for (int c = 0; c < 3; ++c) {
            const double step = (Channel(to, 8 * c) - Channel(from, 8 * c)) / double(height);
            const int value = Channel(from, 8 * c) + static_cast<int>(std::ceil(step * line));
            channels[c] = ((value % 256) + 256) % 256;
        }
        painter.fillRect(0, line, width, 1, QColor(channels[0], channels[1], channels[2]));
    }
}

QImage TickerItem(const QString& text, int32_t kind) {
    const QFont font = style::MapFont(QStringLiteral("Arial"), 10, true);
    const QFontMetrics metrics(font);
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    QImage item(w + kArrowSize, h, QImage::Format_ARGB32_Premultiplied);
    // PaintGradient closes its own painter before the next one opens; an image takes only one
    // active painter at a time.
    PaintGradient(item, item.width(), h, kGradientTop, kGradientBottom);
    QPainter painter(&item);
    painter.setFont(font);
    painter.setPen(TextColour(kind));
    painter.drawText(QRect(0, 0, w, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    const Arrows& arrows = Arrows::Get();
    if (kind == controls::kTickerUp) {
        painter.drawImage(QPoint(w, 0), arrows.UpNewArrow, QRect(0, 0, kArrowSize, h));
    } else if (kind == controls::kTickerDown) {
        painter.drawImage(QPoint(w, 0), arrows.DownNewArrow, QRect(0, 0, kArrowSize, h));
    }
    return item;
}

// Trimming looks at the width before the item is added, so the strip may pass the limit once and
// then holds its width. With limit 300, a strip of 290 plus an item of 60 grows to 350; the next
// item of 60 first cuts it to 290, giving 350 again. If the item is at least as wide as an
// over-long strip, the item alone remains.
QImage AddToStrip(const QImage& strip, const QImage& item, int limit) {
    const int iw = item.width();
    QImage kept = strip;
    if (!kept.isNull() && kept.width() > limit) {
        kept = kept.width() > iw ? kept.copy(iw, 0, kept.width() - iw, kept.height()) : QImage();
    }
    if (kept.isNull() || kept.width() == 0) {
        return item;
    }
    QImage joined(kept.width() + iw, item.height(), QImage::Format_ARGB32_Premultiplied);
    joined.fill(Qt::transparent);
    QPainter painter(&joined);
    painter.drawImage(0, 0, kept);
    painter.drawImage(kept.width(), 0, item);
    return joined;
}

TickerPanel::TickerPanel(QWidget* parent) : QWidget(parent) {
    // The host may not have sized the control yet, which is why Initialise reads the width again.
    StripLimit = width();
    RepaintTimer.setInterval(kRepaintMs);
    connect(&RepaintTimer, &QTimer::timeout, this, [this] { RepaintStrip(); });
    scroll_.setInterval(kScrollMs);
    connect(&scroll_, &QTimer::timeout, this, [this] { ScrollStep(); });
    setFont(style::MapFont(QStringLiteral("MS Sans Serif"), 8));
}

TickerPanel::~TickerPanel() = default;

// An unset event is skipped here, as calling an empty std::function would throw. Reports carry the
// object name and the event, such as "band_OnClick" for an object named "band".
void TickerPanel::fire(const std::function<void()>& event, const char* name) {
    if (event) {
        err::CatchAndReport(objectName() + QLatin1Char('_') + QLatin1String(name), event);
    }
}

void TickerPanel::put_BevelInner(int32_t value) {
    bevelInner_ = value;
    update();
}

void TickerPanel::put_BevelOuter(int32_t value) {
    bevelOuter_ = value;
    update();
}

void TickerPanel::put_Color(OleColor value) {
    color_ = value;
    update();
}

void TickerPanel::put_Font(const QFont& value) {
    setFont(value);
    update();
}

void TickerPanel::put_Cursor(int16_t value) {
    cursor_ = value;
    controls::ApplyVclCursor(*this, value);
}

void TickerPanel::SetGradientColor(OleColor piFromColor, OleColor piToColor) {
    GradientFromColor = piFromColor;
    GradientToColor = piToColor;
}

void TickerPanel::SetTickerMsg(int32_t piUpDown, const QString& piTickerMsg) {
    AddTickerMessage(QLatin1Char(' ') + piTickerMsg, piUpDown);
}

// The strip must be replaced before the height check, because the panel takes the height of the
// new picture. On a visible panel that resize runs resizeEvent at once, so host handlers can run
// inside this call. Setting shown_ to 0 hides the whole band, older messages included, until the
// first tick.
void TickerPanel::AddTickerMessage(const QString& text, int32_t kind) {
    Strip = AddToStrip(Strip, TickerItem(text, kind), StripLimit);
    if (height() != Strip.height()) {
        resize(width(), Strip.height());
    }
    doubleBuffered_ = true;
    shown_ = 0;
    scroll_.start();
    update();
}

void TickerPanel::ScrollStep() {
    // The last step is cut to the strip's width: 100 columns show as 35, 70, 100, and then the
    // timer stops.
    shown_ = std::min(shown_ + kScrollColumns, Strip.width());
    if (shown_ >= Strip.width()) {
        scroll_.stop();
    }
    update(labelRect());
}

void TickerPanel::Initialise() {
    labelText_.clear();
    Strip = QImage();
    shown_ = 0;
    scroll_.stop();
    StripLimit = width();
    update();
}

// Works as a toggle: a third call after a cancelled pair starts the timer again. Negative
// intervals count as 0, which fires as soon as the event loop gets to it.
void TickerPanel::Refresh(int32_t piInterval) {
    RepaintTimer.setInterval(std::max(piInterval, 0));
    if (RepaintTimer.isActive()) {
        RepaintTimer.stop();
    } else {
        RepaintTimer.start();
    }
}

void TickerPanel::RepaintStrip() {
    RepaintTimer.stop();  // a timer that fires was running: one shot
    update(labelRect());
}

// Each bevel other than bvNone takes one pixel per side, bvSpace included although nothing is
// drawn for it. A 300 x 20 panel with the outer bevel alone leaves 298 x 18 at (1, 1). paintEvent
// shrinks its edge by the same rule, and the two must agree.
QRect TickerPanel::labelRect() const {
    const int bevels =
        (bevelOuter_ != controls::bvNone ? 1 : 0) + (bevelInner_ != controls::bvNone ? 1 : 0);
    return rect().adjusted(bevels, bevels, -bevels, -bevels);
}

void TickerPanel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), style::BgrColor(color_));
    QRect edge = rect();
    for (const int32_t bevel : {bevelOuter_, bevelInner_}) {
        if (bevel == controls::bvNone) {
            continue;
        }
        if (bevel != controls::bvSpace) {
            const bool raised = bevel == controls::bvRaised;
            const QColor light = palette().color(QPalette::Light);
            const QColor dark = palette().color(QPalette::Dark);
            painter.setPen(raised ? light : dark);
            painter.drawLine(edge.topLeft(), edge.topRight());
            painter.drawLine(edge.topLeft(), edge.bottomLeft());
            painter.setPen(raised ? dark : light);
            painter.drawLine(edge.bottomLeft(), edge.bottomRight());
            painter.drawLine(edge.topRight(), edge.bottomRight());
        }
        edge.adjust(1, 1, -1, -1);
    }
    const QRect label = labelRect();
    // Keeps the text and a strip wider than the panel from painting over the bevels.
    painter.setClipRect(label);
    if (!labelText_.isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(label, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, labelText_);
    }
    if (shown_ > 0 && !Strip.isNull()) {
        // With a width of 300, the label at 1 and 70 columns shown, the strip starts at x = 231.
        // With 350 shown it starts at -49, and the oldest columns fall off at the left.
        painter.drawImage(QPoint(label.left() + width() - shown_, label.top()), Strip,
                          QRect(0, 0, shown_, Strip.height()));
    }
}

void TickerPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The size changes made below come back here while the panel is visible. The flag keeps them
    // from asking the host again and from raising OnResize more than once for one outer resize.
    if (resizing_) {
        return;
    }
    resizing_ = true;
    if (events_.OnCanResize) {
        int32_t w = width();
        int32_t h = height();
        bool allowed = true;
        fire([&] { events_.OnCanResize(w, h, allowed); }, "OnCanResize");
        if (!allowed && event->oldSize().isValid()) {
            resize(event->oldSize());
        } else if (allowed && (w != width() || h != height())) {
            resize(w, h);
        }
    }
    if (events_.OnConstrainedResize) {
        // Hosts see 0 for "no maximum" where Qt uses QWIDGETSIZE_MAX; the value is turned back
        // when the limits are set.
        const auto limit = [](int value) { return value >= QWIDGETSIZE_MAX ? 0 : value; };
        int32_t minW = minimumWidth();
        int32_t minH = minimumHeight();
        int32_t maxW = limit(maximumWidth());
        int32_t maxH = limit(maximumHeight());
        fire([&] { events_.OnConstrainedResize(minW, minH, maxW, maxH); }, "OnConstrainedResize");
        setMinimumSize(minW, minH);  // 0 is no limit
        setMaximumSize(maxW > 0 ? maxW : QWIDGETSIZE_MAX, maxH > 0 ? maxH : QWIDGETSIZE_MAX);
    }
    resizing_ = false;
    fire(events_.OnResize, "OnResize");
}

// Qt sends press, release, double click, release for a double click. The flag drops the second
// release, so the pair raises one OnClick and one OnDblClick. A release outside the panel, after
// dragging off it, raises nothing.
void TickerPanel::mouseReleaseEvent(QMouseEvent* event) {
    const bool second = doubleClicked_;
    doubleClicked_ = false;
    if (event->button() == Qt::LeftButton && !second &&
        rect().contains(event->position().toPoint())) {
        fire(events_.OnClick, "OnClick");
    }
}

void TickerPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Set before the handler runs, since a handler that opens a dialog may let the release
        // arrive before it returns.
        doubleClicked_ = true;
        fire(events_.OnDblClick, "OnDblClick");
    }
}

}  // namespace ticker
