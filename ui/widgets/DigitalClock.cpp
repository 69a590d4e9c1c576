/*
 * Shows the time of day or a countdown in seven-segment digits. The constructor paints every glyph
 * once into a bright and a dim strip; after that DrawTime, run by the timer or through
 * RefreshDisplay, works out the text, copies glyphs from a strip into buffer_, stretches that into
 * pane_ and tints it. paintEvent only puts pane_ inside the border. Setters store a value, mostly
 * redraw only outside user mode, and then report the property's name through notify. All clocks
 * read the time from one replaceable source.
 */
#include "widgets/DigitalClock.h"

#include <QEvent>
#include <QPainter>
#include <QPolygon>
#include <QRegularExpression>

#include <array>
#include <cmath>

#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/vb/VbNumber.h"
#include "widgets/style/Colours.h"

namespace widgets {
namespace {

// The strip holds ten digits of 34 pixels, up to 340, then three colon styles of 36 pixels, each
// with four phases of 9: 340 + 3 * 36 = 448.
constexpr int kStripWidth = 448;
constexpr int kStripHeight = 59;
// Exactly the text "hh:mm:ss" as DrawTime steps through it: the last digit starts at 230 and is 34
// wide.
constexpr int kBufferWidth = 264;
constexpr int kDigitWidth = 34;
constexpr int kColonBase = 340;

std::function<QTime()>& TimeSource() {
    static std::function<QTime()> source;
    return source;
}

// The seven segments of a glyph cell 34 x 59: 7 pixels thick, mitred, 2-pixel gaps.
const std::array<QPolygon, 7>& Segments() {
    static const std::array<QPolygon, 7> segments = [] {
        std::array<QPolygon, 7> s;
        s[0] = QPolygon({{2, 0}, {31, 0}, {25, 6}, {8, 6}});                         // a
        s[1] = QPolygon({{33, 2}, {33, 27}, {30, 29}, {27, 26}, {27, 8}});           // b
        s[2] = QPolygon({{33, 31}, {33, 56}, {27, 50}, {27, 32}, {30, 29}});         // c
        s[3] = QPolygon({{8, 52}, {25, 52}, {31, 58}, {2, 58}});                     // d
        s[4] = QPolygon({{0, 31}, {3, 29}, {6, 32}, {6, 50}, {0, 56}});              // e
        s[5] = QPolygon({{0, 2}, {6, 8}, {6, 26}, {3, 29}, {0, 27}});                // f
        s[6] = QPolygon({{5, 29}, {8, 26}, {25, 26}, {28, 29}, {25, 32}, {8, 32}});  // g
        return s;
    }();
    return segments;
}

// Lit segments of each digit, bit 0 = a ... bit 6 = g.
constexpr std::array<int, 10> kLit = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Style 0 is an upright hexagon with 3-pixel slants, style 1 a circle, any other a filled square.
// The hexagon's tips lie at the middle of r.
void DrawDot(QPainter& p, int style, const QRect& r, const QColor& colour) {
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    if (style == 0) {
        const int cx = r.center().x();
        p.drawPolygon(QPolygon({{cx, r.top()},
                                {r.right(), r.top() + 3},
                                {r.right(), r.bottom() - 3},
                                {cx, r.bottom()},
                                {r.left(), r.bottom() - 3},
                                {r.left(), r.top() + 3}}));
    } else if (style == 1) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.drawEllipse(r);
    } else {
        p.fillRect(r, colour);
    }
}

QImage MakeStrip(QRgb background, QRgb lit, QRgb unlit) {
    QImage strip(kStripWidth, kStripHeight, QImage::Format_RGB32);
    strip.fill(background);
    QPainter p(&strip);
    p.setPen(Qt::NoPen);
    // Unlit segments are painted too, in their own colour, so each glyph covers the same seven
    // shapes.
    for (int d = 0; d < 10; ++d) {
        for (int seg = 0; seg < 7; ++seg) {
            p.setBrush(QColor::fromRgb((kLit[static_cast<size_t>(d)] >> seg) & 1 ? lit : unlit));
            p.drawPolygon(Segments()[static_cast<size_t>(seg)].translated(kDigitWidth * d, 0));
        }
    }
    // Phase order fixes the offsets that colonSource returns: 0 both lit, 9 both unlit, 18 upper
    // only, 27 lower only. A change here has to be made there as well.
    for (int style = 0; style < 3; ++style) {
        const int cell = kColonBase + 36 * style;
        const QRect upper = style == 0 ? QRect(1, 8, 7, 16) : QRect(0, 12, 9, 9);
        const QRect lower = style == 0 ? QRect(1, 35, 7, 16) : QRect(0, 38, 9, 9);
        // Phases: both lit, both unlit, upper only, lower only.
        const bool upperLit[4] = {true, false, true, false};
        const bool lowerLit[4] = {true, false, false, true};
        for (int phase = 0; phase < 4; ++phase) {
            const int x = cell + 9 * phase;
            DrawDot(p, style, upper.translated(x, 0),
                    QColor::fromRgb(upperLit[phase] ? lit : unlit));
            DrawDot(p, style, lower.translated(x, 0),
                    QColor::fromRgb(lowerLit[phase] ? lit : unlit));
        }
    }
    return strip;
}

// ANDs the three colour channels and sets alpha to opaque, whatever the inputs carry there.
QRgb AndRgb(QRgb pixel, QRgb mask) {
    return 0xFF000000 | (pixel & mask & 0x00FFFFFF);
}

// "h:m:s" that reads as a time of day, rewritten with two-digit fields; anything else as it is.
QString TimeFormat(const QString& text) {
    // "7:5:9" becomes "07:05:09". "25:00:00" is no time of day and comes back unchanged, which
    // lets setCountTime accept more than 23 hours.
    static const QRegularExpression time(QStringLiteral("^(\\d{1,2}):(\\d{1,2}):(\\d{1,2})$"));
    const QRegularExpressionMatch m = time.match(text);
    if (!m.hasMatch()) {
        return text;
    }
    const int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    const int s = m.captured(3).toInt();
    if (h > 23 || min > 59 || s > 59) {
        return text;
    }
    return QStringLiteral("%1:%2:%3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(min, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}

// The fields of "hh:mm:ss" start at 0, 3 and 6.
int Field(const QString& text, int from) {
    return static_cast<int>(vb::Val(text.mid(from, 2)));
}

QString TwoDigits(int64_t value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}  // namespace

QTime CurrentTime() {
    // An empty source means the system clock. The source is shared, so setting it affects every
    // clock at once.
    if (TimeSource()) {
        return TimeSource()();
    }
    return QTime::currentTime();
}

void SetCurrentTimeSource(std::function<QTime()> source) {
    TimeSource() = std::move(source);
}

DigitalClock::DigitalClock(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DigitalClock"));
    // Qt no longer clears the widget before painting; paintEvent therefore has to cover the whole
    // rectangle, which its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Under half a second, so a timely timer ticks at least twice in each second: the countdown
    // sees every change of second and the colons can blink. The timer is not started here, but by
    // setActivate or ReadProperties.
    timer_.setInterval(450);
    connect(&timer_, &QTimer::timeout, this, [this] { DrawTime(); });
    brightStrip_ = MakeStrip(qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(128, 128, 128));
    dimStrip_ = MakeStrip(qRgb(0x40, 0x40, 0x40), qRgb(192, 192, 255), qRgb(128, 128, 128));
    // The dim strip is darkened with silver once, for the life of the clock.
    const QRgb silver = style::BgrColor(0xC0C0C0).rgb();
    for (int y = 0; y < dimStrip_.height(); ++y) {
        for (int x = 0; x < dimStrip_.width(); ++x) {
            // The mask keeps the two top bits of each channel: the lit colour 192, 192, 255
            // becomes 192, 192, 192, while 128 and 64 stay.
            dimStrip_.setPixel(x, y, AndRgb(dimStrip_.pixel(x, y), silver));
        }
    }
    buffer_ = QImage(kBufferWidth, dimStrip_.height(), QImage::Format_RGB32);
    // Pixel 10,10 lies in the hollow of the digit 0, so it has the strip's background colour.
    buffer_.fill(dimStrip_.pixel(10, 10));
    resize(kMinWidth + 20, 29);
}

DigitalClock::~DigitalClock() {
    timer_.stop();
}

void DigitalClock::notify(const char* name) {
    if (PropertyChanged) {
        PropertyChanged(QLatin1String(name));
    }
}

// The host's window colour, or without a host the same number that ReadProperties uses as the
// default border colour.
uint32_t DigitalClock::ambientBackColor() const {
    const QWidget* host = parentWidget();
    if (host == nullptr) {
        return 0x8000000F;
    }
    return static_cast<uint32_t>(style::ToBgr(host->palette().color(QPalette::Window)));
}

// In user mode the new value waits for the next DrawTime, normally the timer's next tick.
void DigitalClock::redrawAfterSetter() {
    if (!userMode_) {
        RefreshDisplay();
    }
}

void DigitalClock::setActivate(bool on) {
    if (on) {
        timer_.start();
    } else {
        timer_.stop();
    }
}

void DigitalClock::setBorderColor(uint32_t colour) {
    // The given colour counts only in style 4; any other style takes the host's colour. To set a
    // colour of one's own, set the style to 4 first.
    borderColor_ = borderStyle_ == 4 ? colour : ambientBackColor();
    DrawBorder();
    notify("BorderColor");
}

void DigitalClock::setBorderStyle(int16_t style) {
    borderStyle_ = style;
    if (style != 4) {
        // Leaving style 4 drops its colour, and listeners hear "BorderColor" before "BorderStyle".
        // A change to style 4 keeps the colour in place.
        setBorderColor(ambientBackColor());
    }
    DrawBorder();
    notify("BorderStyle");
}

void DigitalClock::setClockMode(int16_t mode) {
    clockMode_ = mode;
    notify("ClockMode");
}

void DigitalClock::setColonFlash(int16_t flash) {
    colonFlash_ = flash;
    redrawAfterSetter();
    notify("ColonFlash");
}

void DigitalClock::setColonStyle(int16_t style) {
    colonStyle_ = style;
    redrawAfterSetter();
    notify("ColonStyle");
}

QString DigitalClock::CountTime() const {
    return TimeFormat(countTime_);
}

void DigitalClock::setCountTime(const QString& text) {
    const QString given = text.isEmpty() ? QStringLiteral("0") : text;
    // Longer than "hh:mm:ss": the count becomes empty without a message, and in count mode
    // DrawTime then has no text to draw.
    if (given.size() > 8) {
        countTime_.clear();
        notify("CountTime");
        return;
    }
    // The missing front is taken from "00:00:00": "5:30" has four characters, gets "00:0" before
    // it and becomes "00:05:30". The result has eight characters, so reading positions 2 and 5
    // below is within the text.
    countTime_ = TimeFormat(QStringLiteral("00:00:00").left(8 - given.size()) + given);
    const int h = Field(countTime_, 0);
    const int m = Field(countTime_, 3);
    const int s = Field(countTime_, 6);
    // The colons are tested as well as the numbers: "1:2:3" is filled up to "00:1:2:3", whose
    // colons are out of place. "90" fails by its seconds, "99:59:59" passes.
    const bool valid = h >= 0 && h <= 99 && m >= 0 && m <= 59 && s >= 0 && s <= 59 &&
                       countTime_.at(2) == QLatin1Char(':') && countTime_.at(5) == QLatin1Char(':');
    if (valid) {
        notify("CountTime");
        return;
    }
    // The nested call turns the empty text into "00:00:00", which is valid, so it goes no deeper.
    // The count is reset and reported before the message opens.
    setCountTime(QString());
    prompt::MsgBox(QStringLiteral("Invalid property value"), prompt::vbCritical);
}

void DigitalClock::setDisplayBright(bool bright) {
    bright_ = bright;
    // Redraws in user mode too: the gaps between glyphs get their background in RefreshDisplay,
    // and DrawTime alone would leave the old one there.
    RefreshDisplay();
    notify("DisplayBright");
}

void DigitalClock::setDisplayColor(uint32_t colour) {
    displayColor_ = colour;
    redrawAfterSetter();
    notify("DisplayColor");
}

void DigitalClock::setSecondsAdd(int32_t seconds) {
    secondsAdd_ = seconds;
    redrawAfterSetter();
    notify("SecondsAdd");
}

QTime DigitalClock::DisplayTime() const {
    // Invalid when the text is no time of day, as with an empty count or one of 24 hours and more.
    return QTime::fromString(displayText_, QStringLiteral("HH:mm:ss"));
}

int DigitalClock::colonSource(int colonIndex) const {
    // An unknown style falls back to style 0. Style 1 with flash 0 reads at 376 + 9 = 385, both
    // dots unlit.
    const int style = colonStyle_ >= 0 && colonStyle_ <= 2 ? colonStyle_ : 0;
    const int base = kColonBase + 36 * style;
    if (colonFlash_ == 0) {
        return base + 9;
    }
    if (colonFlash_ == 1 || colonFlash_ < 0) {
        return base;
    }
    // The two colons show opposite dots, upper in one and lower in the other, and swap with every
    // phase. Below, 2 and the values not named blink both dots together.
    if (colonFlash_ == 3) {
        const bool first = colonIndex == 0;
        return blinkPhase_ ? base + (first ? 27 : 18) : base + (first ? 18 : 27);
    }
    return blinkPhase_ ? base + 9 : base;
}

void DigitalClock::DrawTime() {
    if (clockMode_ != 0) {
        // "00:00:-1" marks the end of the count. Returning here leaves the last picture, the
        // zeros, in the pane.
        if (!countTime_.isEmpty() && vb::Val(countTime_.right(2)) < 0) {
            return;  // the count has run out
        }
        // The count is shown first and lowered afterwards, so the start value is seen too.
        displayText_ = countTime_;
        if (countTime_ == QLatin1String("00:00:00")) {
            if (Ready) {
                Ready();
            }
            timer_.stop();
        }
        const QTime now = CurrentTime();
        // Without the milliseconds, two ticks within one second compare equal and only the first
        // lowers the count.
        const QTime second(now.hour(), now.minute(), now.second());
        if (second != lastSecond_ && !countTime_.isEmpty()) {
            lastSecond_ = second;
            // "01:00:00" gives 3600 - 1 = 3599 and becomes "00:59:59"; "00:00:00" gives -1 and
            // becomes the end mark.
            const int64_t n = 3600LL * Field(countTime_, 0) + 60LL * Field(countTime_, 3) +
                              Field(countTime_, 6) - 1;
            countTime_ = n >= 0
                             ? TwoDigits(n / 3600) + QLatin1Char(':') + TwoDigits(n % 3600 / 60) +
                                   QLatin1Char(':') + TwoDigits(n % 60)
                             : QStringLiteral("00:00:-1");
        }
    } else {
        const QTime now = CurrentTime();
        const int seconds = now.hour() * 3600 + now.minute() * 60 + now.second();
        // The remainder of a negative number is negative in C++, so a day is added and the
        // remainder taken again. At 01:00:00 with -7200 seconds: -3600, then 82800, which is
        // 23:00:00. The 64-bit sum cannot overflow.
        const int64_t shifted =
            ((seconds + static_cast<int64_t>(secondsAdd_)) % 86400 + 86400) % 86400;
        displayText_ =
            QTime(0, 0).addSecs(static_cast<int>(shifted)).toString(QStringLiteral("HH:mm:ss"));
        if (GiveTime) {
            GiveTime(DisplayTime());
        }
    }
    // Flipped before the colons are chosen. RefreshDisplay sets it to true, so the drawing that
    // follows uses false and blinking colons start lit.
    blinkPhase_ = !blinkPhase_;

    // Compose: block copies from the strip into the buffer.
    const QImage& source = strip();
    {
        // The surrounding block ends this painter before buffer_ is read and drawn below.
        QPainter p(&buffer_);
        int x = 0;
        int colon = 0;
        // "12:34:56" puts its digits at 0, 40, 95, 135, 190, 230 and its colons at 80 and 175. A
        // character that is neither moves x on and leaves its cell as it was.
        for (int i = 0; i < displayText_.size() && i < 8; ++i) {
            const QChar c = displayText_.at(i);
            if (c == QLatin1Char(':')) {
                p.drawImage(QRect(x, 0, 9, buffer_.height()), source,
                            QRect(colonSource(colon++), 0, 9, source.height()));
                x += 15;
            } else {
                const int d = c.digitValue();
                if (d >= 0 && d <= 9) {
                    p.drawImage(QRect(x, 0, kDigitWidth, buffer_.height()), source,
                                QRect(kDigitWidth * d, 0, kDigitWidth, source.height()));
                }
                x += 40;
            }
        }
    }
    // The pane: its fill, the stretched buffer, then the AND with the display colour.
    const QSize paneSize(std::max(0, width() - 4), std::max(0, height() - 4));
    if (pane_.size() != paneSize) {
        pane_ = QImage(paneSize, QImage::Format_RGB32);
    }
    if (!pane_.isNull()) {
        pane_.fill(buffer_.pixel(16, 16));
        const QRect inner(2, 2, paneSize.width() - 4, paneSize.height() - 4);
        if (inner.width() > 0 && inner.height() > 0) {
            QPainter p(&pane_);
            p.drawImage(inner, buffer_);
            // The AND works bit by bit: white pixels take the display colour, black ones stay
            // black, and grey ones keep only the bits they share with it.
            p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            p.fillRect(inner, style::BgrColor(displayColor_));
        }
    }
    update();
}

// The fills come first because DrawTime writes only the glyph cells. This also counts as a tick:
// it can lower the count and call GiveTime or Ready.
void DigitalClock::RefreshDisplay() {
    const QRgb background = strip().pixel(10, 10);
    buffer_.fill(background);
    const QSize paneSize(std::max(0, width() - 4), std::max(0, height() - 4));
    pane_ = QImage(paneSize, QImage::Format_RGB32);
    pane_.fill(background);
    blinkPhase_ = true;
    DrawTime();
    DrawBorder();
}

void DigitalClock::DrawBorder() {
    // Making the two colours equal is what lets paintEvent draw the edge again after changeEvent
    // has taken the host's colour.
    borderFill_ = borderColor_;
    update();
}

void DigitalClock::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), style::BgrColor(borderFill_));
    // Styles 1 to 3 have an edge of two rings, filling the two-pixel band; any other style shows
    // the plain fill.
    if (borderStyle_ >= 1 && borderStyle_ <= 3 && borderFill_ == borderColor_) {
        const QPalette& pal = palette();
        const QColor light = pal.color(QPalette::Light);
        const QColor mid = pal.color(QPalette::Midlight);
        const QColor dark = pal.color(QPalette::Dark);
        const QColor shadow = pal.color(QPalette::Shadow);
        // Outer then inner ring: top-left colour, bottom-right colour.
        QColor rings[2][2];
        if (borderStyle_ == 1) {
            rings[0][0] = mid, rings[0][1] = shadow, rings[1][0] = light, rings[1][1] = dark;
        } else if (borderStyle_ == 2) {
            rings[0][0] = dark, rings[0][1] = light, rings[1][0] = shadow, rings[1][1] = mid;
        } else {
            rings[0][0] = dark, rings[0][1] = light, rings[1][0] = light, rings[1][1] = dark;
        }
        for (int ring = 0; ring < 2; ++ring) {
            const QRect r = rect().adjusted(ring, ring, -ring - 1, -ring - 1);
            p.setPen(rings[ring][0]);
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            // Drawn second, so the top right and bottom left corners take this colour.
            p.setPen(rings[ring][1]);
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
        }
    }
    if (!pane_.isNull()) {
        p.drawImage(2, 2, pane_);
    }
}

void DigitalClock::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // resize() below can bring a nested event; the flag stops it here, and the outer call then
    // refreshes once with the corrected size.
    if (resizing_) {
        return;
    }
    if (width() < kMinWidth || height() < kMinHeight) {
        resizing_ = true;
        resize(std::max(width(), kMinWidth), std::max(height(), kMinHeight));
        resizing_ = false;
    }
    RefreshDisplay();
}

void DigitalClock::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::PaletteChange) {
        // The band shows the host's colour, without an edge, until the next border drawing.
        borderFill_ = ambientBackColor();
        update();
    }
}

void DigitalClock::InitProperties() {
    // Wants the parent set, or the colour is the one for no host. The fields are written directly,
    // without a report or a redraw.
    borderColor_ = ambientBackColor();
    borderStyle_ = 1;
    colonFlash_ = 2;
    blinkPhase_ = true;
}

void DigitalClock::ReadProperties(const PropertyBag& bag) {
    // Fields are written directly, so no listener is called and a stored border colour is kept in
    // any style. One refresh at the end draws them all. The defaults equal those in
    // WriteProperties and must change together.
    borderColor_ =
        static_cast<uint32_t>(bag.readInt(u"BorderColor", static_cast<int32_t>(0x8000000F)));
    borderStyle_ = static_cast<int16_t>(bag.readInt(u"BorderStyle", 1));
    clockMode_ = static_cast<int16_t>(bag.readInt(u"ClockMode", 0));
    colonFlash_ = static_cast<int16_t>(bag.readInt(u"ColonFlash", 2));
    colonStyle_ = static_cast<int16_t>(bag.readInt(u"ColonStyle", 0));
    countTime_ = bag.readString(u"CountTime");
    displayColor_ = static_cast<uint32_t>(bag.readInt(u"DisplayColor", 0xFFFF00));
    bright_ = bag.readBool(u"DisplayBright", false);
    secondsAdd_ = bag.readInt(u"SecondsAdd", 0);
    RefreshDisplay();
    // Outside user mode the clock shows one still picture until setActivate starts the timer.
    if (userMode_) {
        timer_.start();
    }
}

void DigitalClock::WriteProperties(PropertyBag& bag) const {
    // Colours are unsigned but stored as signed 32-bit numbers: 0x8000000F is written as
    // -2147483633, and the cast in ReadProperties restores it.
    bag.write(u"BorderColor", static_cast<int32_t>(borderColor_), static_cast<int32_t>(0x8000000F));
    bag.write(u"BorderStyle", borderStyle_, int16_t{1});
    bag.write(u"ClockMode", clockMode_, int16_t{0});
    bag.write(u"ColonFlash", colonFlash_, int16_t{2});
    bag.write(u"ColonStyle", colonStyle_, int16_t{0});
    bag.write(u"CountTime", countTime_, QString());
    bag.write(u"DisplayColor", static_cast<int32_t>(displayColor_), 0xFFFF00);
    bag.write(u"DisplayBright", bright_, false);
    bag.write(u"SecondsAdd", secondsAdd_, 0);
}

}  // namespace widgets
