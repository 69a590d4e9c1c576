#pragma once
// The themed owner-drawn push button: eleven drawing styles, an optional icon and a word-wrapped
// caption, a toggle kind, a hot look while the pointer is over it, a tool-tip of its own and its
// settings in the host window's property bag. It raises Click, MouseEnter and MouseLeave.
// Colours are 0x00BBGGRR numbers or system colours (0x80000000 + n).

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

#include "widgets/PropertyBag.h"
#include "widgets/button/Subclasser.h"

namespace forms {
class WindowIdentity;
}

namespace widgets {

class CBalloonToolTip;

namespace button {
class Canvas;
}

class isButton : public QWidget, public SubclassOwner {
    Q_OBJECT
public:
    using OleColor = uint32_t;
    enum ButtonStates {
        StateNormal = 1,
        StateHot = 2,
        StatePressed = 3,
        StateDisabled = 4,
        StateDefaulted = 5
    };

    // A new control on its host: the first-placement values, its name as caption.
    explicit isButton(QWidget* parent = nullptr, const QString& name = QStringLiteral("isButton1"));
    ~isButton() override;

    // The host window's stored settings.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    int32_t Style() const { return style_; }
    void setStyle(int32_t style);
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    QImage Icon() const { return icon_; }
    void setIcon(const QImage& icon);
    int16_t IconSize() const { return iconSize_; }
    void setIconSize(int size);
    int32_t IconAlign() const { return iconAlign_; }
    void setIconAlign(int32_t align);
    int32_t CaptionAlign() const { return captionAlign_; }
    void setCaptionAlign(int32_t align);
    int32_t NonThemeStyle() const { return nonThemeStyle_; }
    void setNonThemeStyle(int32_t style);
    // Reading also repaints, as the host's property browser relies on.
    bool Enabled();
    // Hides QWidget::setEnabled: the button repaints at rest, then takes or refuses input.
    void setEnabled(bool enabled);
    bool ShowFocus() const { return showFocus_; }
    void setShowFocus(bool show);
    bool UseCustomColors() const { return useCustomColors_; }
    void setUseCustomColors(bool use);
    OleColor BackColor() const { return backColor_; }
    void setBackColor(OleColor colour);
    OleColor HighlightColor() const { return highlightColor_; }
    void setHighlightColor(OleColor colour);
    OleColor FontColor() const { return fontColor_; }
    void setFontColor(OleColor colour);
    OleColor FontHighlightColor() const { return fontHighlightColor_; }
    void setFontHighlightColor(OleColor colour);
    QString ToolTipText() const { return toolTipText_; }
    void setToolTipText(const QString& text);
    QString ToolTipTitle() const { return toolTipTitle_; }
    void setToolTipTitle(const QString& title);
    int32_t ToolTipIcon() const { return toolTipIcon_; }
    void setToolTipIcon(int32_t icon);
    int32_t ToolTipType() const { return toolTipType_; }
    void setToolTipType(int32_t type);
    OleColor ToolTipBackColor() const { return toolTipBackColor_; }
    void setToolTipBackColor(OleColor colour);
    OleColor ToolTipForeColor() const { return toolTipForeColor_; }
    void setToolTipForeColor(OleColor colour);
    QFont Font() const { return font(); }
    void setFont(const QFont& font);
    int32_t ButtonType() const { return buttonType_; }
    void setButtonType(int32_t type);
    bool Value() const { return value_; }
    void setValue(bool value);
    OleColor MaskColor() const { return maskColor_; }
    void setMaskColor(OleColor colour);
    bool UseMaskColor() const { return useMaskColor_; }
    void setUseMaskColor(bool use);
    int16_t MousePointer() const { return mousePointer_; }
    void setMousePointer(int pointer);
    bool RoundedBordersByTheme() const { return roundedBordersByTheme_; }
    void setRoundedBordersByTheme(bool byTheme);
    bool RightToLeft() const { return rightToLeft_; }
    void setRightToLeft(bool rtl);

    // Draws the button in its style and state.
    void Refresh();
    // The surface's window id.
    int32_t lHwnd() const;
    static QString Version() { return QStringLiteral("1.0"); }
    // Opens an http, https or mailto address in the user's programs; the platform's result.
    int32_t OpenLink(const QString& link);
    void About();
    // A grey copy of an icon on the given surface.
    bool PaintIconGrayscale(button::Canvas& dest, const QImage& icon, int destX, int destY,
                            int destHeight, int destWidth);

    // The host's ambient values: run mode (false = design time) and its default button.
    void setUserMode(bool userMode);
    bool UserMode() const { return userMode_; }
    void setDisplayAsDefault(bool isDefault);
    bool DisplayAsDefault() const { return displayAsDefault_; }

    // Whether the style-6 face can be drawn through the visual theme (program-wide).
    static void SetVisualThemesEnabled(bool enabled);
    static bool VisualThemesEnabled();

    int32_t ButtonState() const { return buttonState_; }
    bool HasFocus() const { return hasFocus_; }
    bool MouseInside() const { return mouseInside_; }
    int32_t IconMargin() const { return iconMargin_; }
    QRect CaptionRect() const { return captionRect_; }
    int32_t CaptionFormat() const { return captionFormat_; }
    const QImage& surface() const { return surface_; }
    // The tool-tip window of the button while the pointer is over it, else null.
    QWidget* toolTipWindow() const;

signals:
    void Click();
    void MouseEnter();
    void MouseLeave();
    // The host's change notice: the saved settings of its window have changed.
    void PropertyChanged(const QString& name);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void OnSubclassedMessage(bool before, bool& handled, int32_t& result, int32_t hWnd,
                             int32_t message, uintptr_t wParam, intptr_t lParam,
                             int32_t& userValue) override;

    void changed(const char* name);
    void layOut();
    void layOutCaption();
    void rebuildRegion();
    void startTracking();
    void leftButtonDown();
    void surfaceClick();
    void accessKey();
    void updateShortcut();
    void setSurfaceBack(button::Canvas& canvas, int32_t colour);
    void paintFace(button::Canvas& canvas);
    void paintIcon(button::Canvas& canvas);
    void paintCaption(button::Canvas& canvas);
    bool drawThemePart(button::Canvas& canvas, int state);
    void OpenToolTip();
    void CloseToolTip();

    // Settings.
    int32_t style_ = 0;
    QString caption_;
    QImage icon_;
    int16_t iconSize_ = 16;
    int32_t iconAlign_ = 1;
    int32_t captionAlign_ = 0;
    int32_t nonThemeStyle_ = 0;
    bool enabled_ = true;
    bool showFocus_ = false;
    bool useCustomColors_ = false;
    OleColor backColor_ = 0;
    OleColor highlightColor_ = 0;
    OleColor fontColor_ = 0;
    OleColor fontHighlightColor_ = 0;
    QString toolTipText_;
    QString toolTipTitle_;
    int32_t toolTipIcon_ = 0;
    int32_t toolTipType_ = 1;
    OleColor toolTipBackColor_ = 0;
    OleColor toolTipForeColor_ = 0;
    int32_t buttonType_ = 0;
    bool value_ = false;
    OleColor maskColor_ = 0;
    bool useMaskColor_ = false;
    int16_t mousePointer_ = 0;
    bool roundedBordersByTheme_ = false;
    bool rightToLeft_ = false;

    // Drawing state.
    int32_t buttonState_ = StateNormal;
    bool hasFocus_ = false;
    bool isShown_ = false;
    int32_t iconMargin_ = 4;
    QRect captionRect_;
    int32_t captionFormat_ = 0x11;
    int32_t releasedButton_ = 0;
    bool mouseInside_ = false;
    int32_t surfaceBack_ = 0;
    QImage surface_;
    int shortcutId_ = 0;

    // Host ambient values.
    bool userMode_ = true;
    bool displayAsDefault_ = false;

    std::unique_ptr<forms::WindowIdentity> identity_;
    Subclasser engine_{QStringLiteral("isButton")};
    std::unique_ptr<CBalloonToolTip> tip_;
    QPointer<QWidget> about_;
};

}  // namespace widgets
