#include "widgets/button/isButton.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/forms/Geometry.h"
#include "core/forms/VbKeys.h"
#include "core/forms/WindowIdentity.h"
#include "pelk/platform/process.h"
#include "widgets/CBalloonToolTip.h"
#include "widgets/button/ButtonDrawing.h"
#include "widgets/button/ButtonFaces.h"

namespace widgets {

using button::Canvas;
using button::Round;

namespace {

bool gVisualThemes = true;

constexpr isButton::OleColor kSysButtonFace = 0x8000000F;
constexpr isButton::OleColor kSysHighlight = 0x8000000D;
constexpr isButton::OleColor kSysButtonText = 0x80000012;
constexpr isButton::OleColor kSysToolTipText = 0x80000017;
constexpr isButton::OleColor kSysToolTipBack = 0x80000018;

// A colour as the painters use it: plain, a system colour translated, black when neither.
int32_t Plain(isButton::OleColor colour) {
    const int32_t c = button::ResolveColor(colour);
    return c < 0 ? 0 : c;
}

// The current value of a system colour, as a new control and the read defaults take it.
isButton::OleColor Resolved(isButton::OleColor systemColour) {
    return static_cast<isButton::OleColor>(Plain(systemColour));
}

int IconMarginOf(int32_t style) {
    switch (style) {
        case 7:
        case 8:
            return 4;
        case 9:
            return 6;
        case 10:
            return 7;
        default:
            return 3;
    }
}

// The forms toolkit's pointer numbers.
Qt::CursorShape CursorOf(int pointer) {
    switch (pointer) {
        case 2:
            return Qt::CrossCursor;
        case 3:
            return Qt::IBeamCursor;
        case 5:
        case 15:
            return Qt::SizeAllCursor;
        case 6:
            return Qt::SizeBDiagCursor;
        case 7:
            return Qt::SizeVerCursor;
        case 8:
            return Qt::SizeFDiagCursor;
        case 9:
            return Qt::SizeHorCursor;
        case 10:
            return Qt::UpArrowCursor;
        case 11:
            return Qt::WaitCursor;
        case 12:
            return Qt::ForbiddenCursor;
        case 13:
            return Qt::BusyCursor;
        case 14:
            return Qt::WhatsThisCursor;
        default:
            return Qt::ArrowCursor;
    }
}

// The about box: the control's name and version and a drawn "Close" button; a press shows the
// button pressed, a click anywhere hides the box.
class AboutBox : public QWidget {
public:
    AboutBox() : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint) {
        setFixedSize(380, 120);
        setFont(QFont(QStringLiteral("Verdana")));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        using namespace button::text;
        QImage image(size(), QImage::Format_RGB32);
        {
            Canvas c(image);
            const int32_t face = button::SystemColor(15);
            const int32_t text = button::SystemColor(18);
            c.Clear(face);
            QFont f = font();
            f.setPointSize(18);
            c.DrawText(QStringLiteral("isButton"), QRect(20, 10, 200, 30), kSingleLine | kVCenter,
                       f, text);
            f.setPointSize(10);
            // The version's rectangle runs from 70 up to 20: centred on row 45.
            c.DrawText(QStringLiteral("Version ") + isButton::Version(), QRect(160, 20, 140, 50),
                       kSingleLine | kVCenter, f, text);
            const int L = 290;
            const int T = 80;
            const int R = 360;
            const int D = 26;
            const int32_t light = button::OffsetColor(face, 15);
            const int32_t dark = button::OffsetColor(face, -15);
            c.GradientRows(pressed_ ? dark : light, pressed_ ? light : dark, L, T, R, D);
            const int32_t frame = button::SystemColor(16);
            c.DrawSegment(L + 2, T, R - 2, T, frame);
            c.DrawSegment(L + 2, T, L, T + 2, frame);
            c.DrawSegment(R - 2, T, R, T + 2, frame);
            c.DrawSegment(L, T + 2, L, T + D - 2, frame);
            c.DrawSegment(R, T + 2, R, T + D, frame);
            c.DrawSegment(L, T + D - 2, L + 2, T + D, frame);
            c.DrawSegment(R, T + D - 2, R - 3, T + D + 1, frame);
            c.DrawSegment(L + 2, T + D, R - 2, T + D, frame);
            for (const auto& [x, y] : {std::pair{L, T},
                                       {L + 1, T},
                                       {L, T + 1},
                                       {R, T},
                                       {R - 1, T},
                                       {R, T + 1},
                                       {L, T + D},
                                       {L + 1, T + D},
                                       {L, T + D - 1},
                                       {R, T + D},
                                       {R - 1, T + D},
                                       {R, T + D - 1}}) {
                c.SetPixelV(x, y, face);
            }
            f.setPointSize(8);
            f.setUnderline(true);
            c.DrawText(QStringLiteral("Close"), QRect(L, T, R - L, D),
                       kSingleLine | kVCenter | kCenter, f, 0xFF0000);
        }
        QPainter(this).drawImage(0, 0, image);
    }
    void mousePressEvent(QMouseEvent*) override {
        pressed_ = true;
        update();
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        pressed_ = false;
        hide();
    }

private:
    bool pressed_ = false;
};

}  // namespace

void isButton::SetVisualThemesEnabled(bool enabled) {
    gVisualThemes = enabled;
}

bool isButton::VisualThemesEnabled() {
    return gVisualThemes && QApplication::style() != nullptr;
}

isButton::isButton(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    identity_ = std::make_unique<forms::WindowIdentity>(this, name, QStringLiteral("isButton"));
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(8.25);
    verdana.setWeight(QFont::Normal);
    QWidget::setFont(verdana);
    // The first-placement values.
    style_ = 0;
    caption_ = name;
    backColor_ = Resolved(kSysButtonFace);
    highlightColor_ = Resolved(kSysHighlight);
    fontColor_ = Resolved(kSysButtonText);
    fontHighlightColor_ = Resolved(kSysButtonText);
    captionFormat_ = button::text::kWordBreak | button::text::kCenter;
    iconMargin_ = 4;
    surfaceBack_ = Plain(kSysButtonFace);
    updateShortcut();
    startTracking();
}

isButton::~isButton() {
    CloseToolTip();
    engine_.UnsubclassAll();
    delete about_.data();
}

int32_t isButton::lHwnd() const {
    return identity_->id();
}

void isButton::changed(const char* name) {
    emit PropertyChanged(QString::fromLatin1(name));
}

// --- saved settings -------------------------------------------------------------------------

void isButton::ReadProperties(const PropertyBag& bag) {
    buttonState_ = StateNormal;
    icon_ = bag.read(u"Icon").value<QImage>();
    style_ = bag.readInt(u"Style", 3);
    caption_ = bag.readString(u"Caption");
    iconSize_ = static_cast<int16_t>(bag.readInt(u"IconSize", 16));
    captionAlign_ = bag.readInt(u"CaptionAlign", 0);
    iconAlign_ = bag.readInt(u"IconAlign", 1);
    nonThemeStyle_ = bag.readInt(u"iNonThemeStyle", 5);
    enabled_ = bag.readBool(u"Enabled", true);
    showFocus_ = bag.readBool(u"ShowFocus", false);
    useCustomColors_ = bag.readBool(u"USeCustomColors", false);
    const auto colour = [&bag](QStringView key, OleColor fallback) {
        return static_cast<OleColor>(bag.readInt(key, static_cast<int32_t>(fallback)));
    };
    backColor_ = colour(u"BackColor", Resolved(kSysButtonFace));
    highlightColor_ = colour(u"HighlightColor", Resolved(kSysHighlight));
    fontColor_ = colour(u"FontColor", Resolved(kSysButtonText));
    fontHighlightColor_ = colour(u"FontHighlightColor", Resolved(kSysButtonText));
    setToolTip(bag.readString(u"ToolTipText"));
    toolTipText_ = bag.readString(u"ToolTipText");
    toolTipTitle_ = bag.readString(u"Tooltiptitle");
    toolTipIcon_ = bag.readInt(u"ToolTipIcon", 0);
    toolTipType_ = bag.readInt(u"ToolTipType", 1);
    // The two tip colours default crosswise; saved windows rely on it.
    toolTipBackColor_ = colour(u"ttBackColor", Resolved(kSysToolTipText));
    toolTipForeColor_ = colour(u"ttForeColor", Resolved(kSysToolTipBack));
    QWidget::setFont(bag.read(u"Font", font()).value<QFont>());
    buttonType_ = bag.readInt(u"ButtonType", 0);
    value_ = bag.readBool(u"Value", false);
    useMaskColor_ = bag.readBool(u"UseMaskColor", false);
    maskColor_ = colour(u"MaskColor", 0xC0C0C0);
    mousePointer_ = static_cast<int16_t>(bag.readInt(u"MousePointer", 0));
    setCursor(CursorOf(mousePointer_));
    roundedBordersByTheme_ = bag.readBool(u"RoundedBordersByTheme", true);
    rightToLeft_ = bag.readBool(u"bRTLText", false);
    QWidget::setEnabled(enabled_);
    updateShortcut();
    startTracking();
    layOut();
}

void isButton::WriteProperties(PropertyBag& bag) const {
    const auto colour = [](OleColor c) { return QVariant(static_cast<int32_t>(c)); };
    bag.write(u"Icon", icon_);
    bag.write(u"Style", style_, 3);
    bag.write(u"Caption", caption_, QString());
    bag.write(u"IconSize", static_cast<int32_t>(iconSize_), 16);
    bag.write(u"IconAlign", iconAlign_, 1);
    bag.write(u"CaptionAlign", captionAlign_, 0);
    bag.write(u"iNonThemeStyle", nonThemeStyle_, 5);
    bag.write(u"Enabled", enabled_, true);
    bag.write(u"ShowFocus", showFocus_, false);
    bag.write(u"USeCustomColors", useCustomColors_, false);
    bag.write(u"BackColor", colour(backColor_), colour(Resolved(kSysButtonFace)));
    bag.write(u"HighlightColor", colour(highlightColor_), colour(Resolved(kSysHighlight)));
    bag.write(u"FontColor", colour(fontColor_), colour(Resolved(kSysButtonText)));
    bag.write(u"FontHighlightColor", colour(fontHighlightColor_), colour(Resolved(kSysButtonText)));
    // While the button holds the host's text (pointer over it) its copy is the host's value.
    bag.write(u"ToolTipText", toolTip().isEmpty() && mouseInside_ ? toolTipText_ : toolTip());
    bag.write(u"ToolTipTitle", toolTipTitle_);
    bag.write(u"ToolTipIcon", toolTipIcon_);
    bag.write(u"ToolTipType", toolTipType_);
    bag.write(u"ttBackColor", colour(toolTipBackColor_), colour(Resolved(kSysToolTipText)));
    bag.write(u"ttForeColor", colour(toolTipForeColor_), colour(Resolved(kSysToolTipBack)));
    bag.write(u"Font", font());
    bag.write(u"ButtonType", buttonType_, 0);
    bag.write(u"Value", value_, false);
    bag.write(u"MaskColor", colour(maskColor_), colour(0xC0C0C0));
    bag.write(u"UseMaskColor", useMaskColor_, false);
    bag.write(u"MousePointer", static_cast<int32_t>(mousePointer_), 0);
    bag.write(u"RoundedBordersByTheme", roundedBordersByTheme_, true);
    bag.write(u"bRTLText", rightToLeft_ ? -1 : 0, 0);
}

// --- properties -----------------------------------------------------------------------------

void isButton::setStyle(int32_t style) {
    style_ = style;
    changed("Style");
    // The second layout uses the new style's icon margin, which the first repaint set.
    layOut();
    layOut();
}

void isButton::setCaption(const QString& caption) {
    caption_ = caption;
    changed("Caption");
    updateShortcut();
    layOut();
}

void isButton::setIcon(const QImage& icon) {
    icon_ = icon;
    changed("Icon");
    layOut();
}

void isButton::setIconSize(int size) {
    iconSize_ = static_cast<int16_t>(size);
    changed("IconSize");
    layOut();
}

void isButton::setIconAlign(int32_t align) {
    iconAlign_ = align;
    changed("IconAlign");
    layOut();
}

void isButton::setCaptionAlign(int32_t align) {
    captionAlign_ = align;
    changed("CaptionAlign");
    layOut();
}

void isButton::setNonThemeStyle(int32_t style) {
    nonThemeStyle_ = style;
    changed("NonThemeStyle");
    layOut();
}

bool isButton::Enabled() {
    Refresh();
    return enabled_;
}

void isButton::setEnabled(bool enabled) {
    enabled_ = enabled;
    buttonState_ = StateNormal;
    Refresh();
    changed("Enabled");
    QWidget::setEnabled(enabled);
}

#define PELK_REPAINTING_SETTER(Name, field, Type, notice) \
    void isButton::set##Name(Type value) {                \
        field = value;                                    \
        changed(notice);                                  \
        Refresh();                                        \
    }
PELK_REPAINTING_SETTER(ShowFocus, showFocus_, bool, "ShowFocus")
PELK_REPAINTING_SETTER(UseCustomColors, useCustomColors_, bool, "UseCustomColors")
PELK_REPAINTING_SETTER(BackColor, backColor_, OleColor, "BackColor")
PELK_REPAINTING_SETTER(HighlightColor, highlightColor_, OleColor, "HighlightColor")
PELK_REPAINTING_SETTER(FontColor, fontColor_, OleColor, "FontColor")
PELK_REPAINTING_SETTER(FontHighlightColor, fontHighlightColor_, OleColor, "FontHighlightColor")
PELK_REPAINTING_SETTER(ToolTipTitle, toolTipTitle_, const QString&, "TooltipTitle")
PELK_REPAINTING_SETTER(ToolTipIcon, toolTipIcon_, int32_t, "TooltipIcon")
PELK_REPAINTING_SETTER(ToolTipType, toolTipType_, int32_t, "ToolTipType")
PELK_REPAINTING_SETTER(ToolTipBackColor, toolTipBackColor_, OleColor, "ToolTipBackColor")
PELK_REPAINTING_SETTER(ToolTipForeColor, toolTipForeColor_, OleColor, "ToolTipForeColor")
PELK_REPAINTING_SETTER(ButtonType, buttonType_, int32_t, "ButtonType")
PELK_REPAINTING_SETTER(Value, value_, bool, "Value")
PELK_REPAINTING_SETTER(MaskColor, maskColor_, OleColor, "MaskColor")
PELK_REPAINTING_SETTER(UseMaskColor, useMaskColor_, bool, "UseMaskColor")
PELK_REPAINTING_SETTER(RoundedBordersByTheme, roundedBordersByTheme_, bool, "RoundedBordersByTheme")
PELK_REPAINTING_SETTER(RightToLeft, rightToLeft_, bool, "bRTLText")
#undef PELK_REPAINTING_SETTER

void isButton::setToolTipText(const QString& text) {
    toolTipText_ = text;
    setToolTip(text);
    OpenToolTip();
    changed("ToolTipText");
    Refresh();
}

void isButton::setFont(const QFont& font) {
    QWidget::setFont(font);
    Refresh();
    changed("Font");
}

void isButton::setMousePointer(int pointer) {
    mousePointer_ = static_cast<int16_t>(pointer);
    setCursor(CursorOf(mousePointer_));
    changed("MousePointer");
}

void isButton::setUserMode(bool userMode) {
    userMode_ = userMode;
    if (userMode_) {
        startTracking();
    } else {
        engine_.UnsubclassAll();
        mouseInside_ = false;
    }
    Refresh();
}

void isButton::setDisplayAsDefault(bool isDefault) {
    displayAsDefault_ = isDefault;
    Refresh();
}

// --- layout ---------------------------------------------------------------------------------

void isButton::startTracking() {
    // Only in run mode: at design time the pointer never turns the button hot.
    if (!userMode_ || engine_.isSubclassed(lHwnd())) {
        return;
    }
    if (engine_.sc_Subclass(lHwnd(), 0, 1, this, true)) {
        for (const int32_t m :
             {msg::kMouseMove, msg::kMouseLeave, msg::kThemeChanged, msg::kSysColorChange}) {
            engine_.WatchMessage(lHwnd(), m, Subclasser::After);
        }
    }
}

void isButton::layOut() {
    const int minimum = forms::Twips::toPx(300);
    if (width() < minimum || height() < minimum) {
        resize(std::max(width(), minimum), std::max(height(), minimum));
        if (testAttribute(Qt::WA_WState_Visible)) {
            return;  // the resize laid the button out already
        }
    }
    layOutCaption();
    rebuildRegion();
    Refresh();
}

void isButton::layOutCaption() {
    using namespace button::text;
    const int W = width();
    const int H = height();
    captionRect_ = QRect(4, 4, W - 8, H - 8);
    const QRect m = button::MeasureText(
        caption_, captionRect_, kCalcRect | kWordBreak | (rightToLeft_ ? kRtlReading : 0), font());
    const int mL = 4;
    const int mT = 4;
    const int mR = 4 + m.width();
    const int mB = 4 + m.height();
    const int M = iconMargin_;
    const auto half = [](int v) { return Round(v / 2.0); };
    int left = 4;
    int top = 4;
    int right = W - 4;
    int bottom = H - 4;
    const int middleTop = half(H - mB - mT) + 3;
    const int middleBottom = half(H + mB - mT);
    switch (captionAlign_) {
        case 0:
            left = half(W - mR - mL);
            top = middleTop;
            right = half(W + mR - mL);
            bottom = middleBottom;
            captionFormat_ = kWordBreak | kVCenter | kCenter;
            break;
        case 1:
            left = M;
            top = middleTop;
            right = mR + M;
            bottom = middleBottom;
            captionFormat_ = kWordBreak | kVCenter;
            break;
        case 2:
            left = W - mR - mL - M;
            top = middleTop;
            right = W - mL - M;
            bottom = middleBottom;
            captionFormat_ = kWordBreak | kVCenter | kRight;
            break;
        case 3:
            left = half(W - mR - mL);
            top = half(M);
            right = half(W + mR - mL);
            bottom = half(M) + (mB - mT);
            captionFormat_ = kWordBreak | kCenter;
            break;
        case 4:
            left = half(W - mR - mL);
            top = H - (mB - mT) - half(M);
            right = half(W + mR - mL);
            bottom = H - half(M);
            captionFormat_ = kWordBreak | kBottom | kCenter;
            break;
        default:
            break;
    }
    if (rightToLeft_) {
        captionFormat_ |= kRtlReading;
    }
    captionRect_ = QRect(left, top, right - left, bottom - top);
}

void isButton::rebuildRegion() {
    const int W = width();
    const int H = height();
    switch (style_) {
        case 5:
        case 7:
            setMask(button::NotchedRegionSmall(W, H));
            break;
        case 8:
        case 9:
            setMask(button::NotchedRegionLarge(W, H));
            break;
        case 10:
            setMask(button::RoundedRegion(W, H));
            break;
        default:
            setMask(QRegion(0, 0, W, H));
            break;
    }
}

// --- painting -------------------------------------------------------------------------------

void isButton::setSurfaceBack(Canvas& canvas, int32_t colour) {
    surfaceBack_ = colour;
    canvas.Clear(colour);
}

void isButton::Refresh() {
    if (surface_.size() != size()) {
        surface_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    }
    {
        Canvas canvas(surface_);
        canvas.Clear(surfaceBack_);
        iconMargin_ = 3;
        if (isShown_) {
            if (!userMode_ && style_ != 5) {
                buttonState_ = StateHot;
            }
            if (buttonType_ == 1 && value_) {
                buttonState_ = StatePressed;
            }
            if (!enabled_) {
                buttonState_ = StateDisabled;
                setSurfaceBack(canvas, button::SystemColor(15));
            }
            paintFace(canvas);
            iconMargin_ = IconMarginOf(style_);
            paintIcon(canvas);
            paintCaption(canvas);
        }
    }
    update();
}

void isButton::paintFace(Canvas& canvas) {
    using button::SystemColor;
    const int W = width();
    const int H = height();
    const int s = buttonState_;
    const int32_t back = Plain(backColor_);
    const int32_t highlight = Plain(highlightColor_);
    const int32_t face = SystemColor(15);
    const button::Face shaped{canvas,
                              W,
                              H,
                              s,
                              useCustomColors_,
                              hasFocus_,
                              showFocus_,
                              displayAsDefault_,
                              back,
                              highlight,
                              [this, &canvas](int32_t c) { setSurfaceBack(canvas, c); }};
    // Styles 1 and 2 fill with the back colour at rest and disabled, the highlight hot and
    // pressed.
    const int32_t thinFill =
        !useCustomColors_ ? face : (s == StateHot || s == StatePressed ? highlight : back);
    switch (style_) {
        case 0: {
            const int32_t fill = !useCustomColors_ ? face : (s == StateNormal ? back : highlight);
            setSurfaceBack(canvas, fill);
            canvas.DrawEdgeBox(0, 0, W, H,
                               s == StatePressed ? button::edge::kSunken : button::edge::kRaised,
                               button::edge::kRect);
            if ((displayAsDefault_ && !hasFocus_) || (hasFocus_ && showFocus_)) {
                canvas.OutlineBox(0, 0, W - 1, H - 1, 0);
            }
            break;
        }
        case 1:
            setSurfaceBack(canvas, thinFill);
            if (s == StateNormal || s == StateHot) {
                canvas.DrawEdgeBox(0, 0, W, H, button::edge::kRaisedInner, button::edge::kRect);
            } else if (s == StatePressed) {
                canvas.DrawEdgeBox(0, 0, W, H, button::edge::kSunkenOuter, button::edge::kRect);
            } else if (s == StateDisabled) {
                canvas.OutlineBox(0, 0, W - 1, H - 1, thinFill);
            }
            break;
        case 2:
            setSurfaceBack(canvas, thinFill);
            if (s == StateHot) {
                canvas.DrawEdgeBox(0, 0, W, H, button::edge::kRaisedInner, button::edge::kRect);
            } else if (s == StatePressed) {
                canvas.DrawEdgeBox(0, 0, W, H, button::edge::kSunkenOuter, button::edge::kRect);
            } else {
                canvas.OutlineBox(0, 0, W - 1, H - 1, thinFill);
            }
            break;
        case 3: {
            setSurfaceBack(canvas, useCustomColors_ ? back : face);
            const int32_t shadow = SystemColor(16);
            int32_t fill = useCustomColors_ ? back : face;
            if (s == StateHot) {
                fill = useCustomColors_ ? button::AverageColor(highlight, back)
                                        : button::AverageColor(shadow, face);
            } else if (s == StatePressed) {
                fill = useCustomColors_ ? highlight : shadow;
            }
            canvas.FillRectSolid(QRect(0, 0, W, H), fill);
            canvas.DrawDoubleFrame(0, 0, W - 1, H - 1, shadow, SystemColor(5), fill);
            break;
        }
        case 4:
            if (s == StateHot || s == StatePressed) {
                const int32_t base = useCustomColors_ ? highlight : SystemColor(13);
                const int32_t tint = button::LightenColor(base, s == StateHot ? 176 : 128);
                canvas.FillBoxSolid(0, 0, W - 1, H - 1, tint);
                canvas.OutlineBox(0, 0, W - 1, H - 1, base);
            } else {
                const int32_t base = useCustomColors_ ? back : face;
                canvas.FillBoxSolid(0, 0, W, H, button::LightenColor(base, 32));
            }
            break;
        case 5:
            if (useCustomColors_) {
                button::PaintStyle5Custom(shaped);
            } else {
                button::PaintStyle5System(shaped);
            }
            break;
        case 6: {
            setSurfaceBack(canvas, face);
            const int themeState = hasFocus_ && s == StateNormal ? StateDefaulted : s;
            if (!drawThemePart(canvas, themeState)) {
                // Without a theme the button takes its other style from the next repaint on.
                style_ = nonThemeStyle_;
            }
            break;
        }
        case 7:
            button::PaintStyle7(shaped);
            break;
        case 8:
            button::PaintStyle8(shaped);
            break;
        case 9:
            button::PaintStyle9(shaped);
            break;
        case 10:
            button::PaintStyle10(shaped);
            break;
        default:
            break;
    }
}

bool isButton::drawThemePart(Canvas& canvas, int state) {
    if (!VisualThemesEnabled()) {
        return false;
    }
    if (roundedBordersByTheme_) {
        setMask(QRegion(rect().adjusted(-1, -1, 1, 1)));
    }
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = rect();
    option.text.clear();
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_HasFocus);
    option.state |= QStyle::State_Raised;
    switch (state) {
        case StateHot:
            option.state |= QStyle::State_MouseOver;
            break;
        case StatePressed:
            option.state |= QStyle::State_Sunken;
            option.state &= ~QStyle::State_Raised;
            break;
        case StateDisabled:
            option.state &= ~QStyle::State_Enabled;
            break;
        case StateDefaulted:
            option.features |= QStyleOptionButton::DefaultButton;
            break;
        default:
            break;
    }
    QPainter& painter = canvas.painter();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setClipRect(rect());
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    painter.setClipping(false);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    return true;
}

void isButton::paintIcon(Canvas& canvas) {
    if (icon_.isNull()) {
        return;
    }
    const int W = width();
    const int H = height();
    const int S = iconSize_;
    const int M = iconMargin_;
    const int cx = Round((W - S) / 2.0);
    const int cy = Round((H - S) / 2.0);
    int x = 0;
    int y = 0;
    switch (iconAlign_) {
        case 0:
            x = cx;
            y = cy;
            break;
        case 1:
            x = M;
            y = cy;
            break;
        case 2:
            x = W - S - M;
            y = cy;
            break;
        case 3:
            x = cx;
            y = M;
            break;
        case 4:
            x = cx;
            y = H - S - M;
            break;
        default:
            break;
    }
    if (buttonState_ == StatePressed) {
        ++x;
        ++y;
    }
    const int32_t mask = useMaskColor_ ? Plain(maskColor_) : -1;
    if (buttonState_ == StateHot && style_ == 4) {
        // A grey silhouette two pixels down and right of the raised icon.
        if (!useMaskColor_) {
            canvas.DrawPicture(x, y, S, S, icon_);
            const int32_t background = canvas.GetPixel(1, 1);
            for (int row = y; row <= y + S; ++row) {
                for (int col = x; col <= x + S; ++col) {
                    const int32_t c = canvas.GetPixel(col, row);
                    if (c >= 0 && c != background) {
                        canvas.SetPixelV(col, row, 0x808080);
                    }
                }
            }
        } else {
            canvas.DrawPictureEffect(x, y, S, S, icon_, mask, 0x808080, false, false, false,
                                     Plain(maskColor_));
        }
        x -= 2;
        y -= 2;
    }
    if (useMaskColor_ && canvas.DrawPictureEffect(x, y, S, S, icon_, mask, -1, false, !enabled_,
                                                  false, Plain(maskColor_))) {
        return;
    }
    if (enabled_) {
        canvas.DrawPicture(x, y, S, S, icon_);
    } else {
        button::PaintIconGrayscale(canvas, icon_, x, y, S, S);
    }
}

void isButton::paintCaption(Canvas& canvas) {
    const int32_t grey = button::SystemColor(17);
    int32_t colour = 0;
    if (useCustomColors_) {
        colour = buttonState_ == StateNormal     ? Plain(fontColor_)
                 : buttonState_ == StateDisabled ? grey
                                                 : Plain(fontHighlightColor_);
    } else {
        colour = buttonState_ == StateDisabled ? grey : button::SystemColor(18);
    }
    canvas.DrawText(caption_, captionRect_, captionFormat_, font(), colour);
}

bool isButton::PaintIconGrayscale(Canvas& dest, const QImage& icon, int destX, int destY,
                                  int destHeight, int destWidth) {
    return button::PaintIconGrayscale(dest, icon, destX, destY, destHeight, destWidth);
}

void isButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, surface_);
}

// --- the host's notifications ---------------------------------------------------------------

void isButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void isButton::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    isShown_ = true;
    layOut();
}

void isButton::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    isShown_ = false;
    setToolTip(toolTipText_);
}

void isButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    hasFocus_ = true;
    Refresh();
}

void isButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    hasFocus_ = false;
    Refresh();
}

// --- input ----------------------------------------------------------------------------------

void isButton::leftButtonDown() {
    buttonState_ = StatePressed;
    Refresh();
}

void isButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        leftButtonDown();
    }
}

void isButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (buttonType_ == 1 && !value_) {
            buttonState_ = StatePressed;  // a toggle about to go down
        } else {
            buttonState_ = StateHot;
            // A leave notice already queued clears MouseInside first, so a button released
            // outside raises nothing.
            QCoreApplication::processEvents();
            // Qt reports the leave of a grabbed pointer only after the release, so the place of
            // the release decides as well.
            if (mouseInside_ && rect().contains(event->position().toPoint())) {
                emit Click();
            }
        }
        Refresh();
    }
    releasedButton_ = forms::VbMouseButton(event->button());
    if (rect().contains(event->position().toPoint())) {
        surfaceClick();
    }
}

void isButton::mouseDoubleClickEvent(QMouseEvent*) {
    if (releasedButton_ == 1) {
        leftButtonDown();
    }
}

void isButton::surfaceClick() {
    if (releasedButton_ != 1) {
        return;
    }
    if (buttonType_ == 1) {
        value_ = !value_;
    }
    buttonState_ = StateHot;
    Refresh();
}

void isButton::accessKey() {
    releasedButton_ = 1;
    surfaceClick();
    buttonState_ = StateNormal;  // no repaint: the hot look stays until the next one
    emit Click();
}

void isButton::updateShortcut() {
    if (shortcutId_ != 0) {
        releaseShortcut(shortcutId_);
        shortcutId_ = 0;
    }
    const QKeySequence key = QKeySequence::mnemonic(caption_);
    if (!key.isEmpty()) {
        shortcutId_ = grabShortcut(key);
    }
}

void isButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Space:
            buttonState_ = StatePressed;
            Refresh();
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            focusNextChild();
            break;
        case Qt::Key_Left:
        case Qt::Key_Up:
            focusPreviousChild();
            break;
        default:
            QWidget::keyPressEvent(event);
            break;
    }
}

void isButton::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space || event->isAutoRepeat()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    surfaceClick();
    emit Click();
    buttonState_ = StateNormal;
    Refresh();
}

bool isButton::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            emit MouseLeave();
        }
    } else if (event->type() == QEvent::Shortcut &&
               static_cast<QShortcutEvent*>(event)->shortcutId() == shortcutId_) {
        accessKey();
        return true;
    }
    return QWidget::event(event);
}

void isButton::OnSubclassedMessage(bool before, bool& /*handled*/, int32_t& /*result*/,
                                   int32_t /*hWnd*/, int32_t message, uintptr_t /*wParam*/,
                                   intptr_t /*lParam*/, int32_t& /*userValue*/) {
    if (before) {
        return;
    }
    switch (message) {
        case msg::kMouseMove:
            if (mouseInside_) {
                return;
            }
            mouseInside_ = true;
            buttonState_ = StateHot;
            Refresh();
            emit MouseEnter();
            OpenToolTip();
            break;
        case msg::kMouseLeave:
            mouseInside_ = false;
            buttonState_ = StateNormal;
            CloseToolTip();
            Refresh();
            emit MouseLeave();
            break;
        case msg::kThemeChanged:
        case msg::kSysColorChange:
            Refresh();
            break;
        default:
            break;
    }
}

// --- tool-tip and about box -----------------------------------------------------------------

void isButton::OpenToolTip() {
    // The host's text moves into the button's own tip, so the host shows none of its own while
    // the pointer is over the button. A write through the control outside that time leaves the
    // host its text, so that the tip is not lost when the window is saved.
    toolTipText_ = toolTip();
    if (mouseInside_) {
        setToolTip(QString());
    }
    if (!enabled_ || !isShown_) {
        return;
    }
    if (tip_) {
        tip_->Destroy();
    }
    if (toolTipText_.isEmpty() && toolTipTitle_.isEmpty()) {
        return;
    }
    if (!tip_) {
        tip_ = std::make_unique<CBalloonToolTip>();
    }
    tip_->setStyle(toolTipType_ == 1 ? 1 : 0);
    tip_->setIcon(toolTipIcon_);
    tip_->setTitle(toolTipTitle_);
    tip_->setTipText(toolTipText_);
    tip_->setForeColor(toolTipForeColor_ != 0 ? static_cast<uint32_t>(Plain(toolTipForeColor_))
                                              : 0);
    tip_->setBackColor(toolTipBackColor_ != 0 ? static_cast<uint32_t>(Plain(toolTipBackColor_))
                                              : 0);
    tip_->setPopupOnDemand(true);
    tip_->CreateToolTip(this);
    // The tip shows after the system's delay, as the platform's tips do, pointing below the
    // button's middle, or above it at a screen's bottom edge: never over the button, where it
    // would take the pointer from it. It goes with the pointer before that if the pointer leaves.
    QTimer::singleShot(style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), tip_->ToolTipWindow(),
                       [this] {
                           tip_->ShowAt(mapToGlobal(QPoint(width() / 2, height() + 2)),
                                        mapToGlobal(QPoint(width() / 2, -2)));
                       });
}

QWidget* isButton::toolTipWindow() const {
    return tip_ ? tip_->ToolTipWindow() : nullptr;
}

void isButton::CloseToolTip() {
    setToolTip(toolTipText_);
    if (tip_) {
        tip_->Destroy();
    }
}

int32_t isButton::OpenLink(const QString& link) {
    // Above 32 is success, as callers of the shell expect; 31 means nothing opens that address.
    return platform::OpenUrl(link.toStdString()) ? 33 : 31;
}

void isButton::About() {
    if (!about_) {
        about_ = new AboutBox;  // a window of its own, deleted with the button
    }
    about_->setWindowTitle(QStringLiteral("About isButton ") + Version());
    about_->show();
    about_->raise();
}

}  // namespace widgets
