#pragma once
// A tool-tip of one parent window: a rectangle or a balloon with a pointer, an optional bold
// title with an icon, own colours and delays; shown when the pointer rests on the parent
// (hover tip) or only when the program asks at a point (on-demand tip).

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace widgets {

class BalloonTipWindow;

class CBalloonToolTip : public QObject {
    Q_OBJECT
public:
    // The tool's flags as the system's tool-tips name them.
    enum ToolFlags : uint32_t {
        IdIsHwnd = 0x01,
        CenterTip = 0x02,
        Subclass = 0x10,
        Track = 0x20,
        Transparent = 0x100,
    };
    enum TipIcon : int32_t { NoIcon = 0, Information = 1, Warning = 2, Error = 3 };

    CBalloonToolTip();
    ~CBalloonToolTip() override;

    int32_t VisibleTime() const { return visibleTime_; }
    void setVisibleTime(int32_t ms) { visibleTime_ = ms; }
    int32_t DelayTime() const { return delayTime_; }
    void setDelayTime(int32_t ms) { delayTime_ = ms; }
    int32_t Icon() const { return icon_; }
    void setIcon(int32_t icon);
    QString Title() const { return title_; }
    void setTitle(const QString& title);
    QString TipText() const { return tipText_; }
    void setTipText(const QString& text);
    // 0x00BBGGRR; 0 at CreateToolTip keeps the system colour.
    uint32_t ForeColor() const { return foreColor_; }
    void setForeColor(uint32_t colour);
    uint32_t BackColor() const { return backColor_; }
    void setBackColor(uint32_t colour);
    // 1 balloon, anything else a rectangle.
    int32_t Style() const { return style_; }
    void setStyle(int32_t style) { style_ = style; }
    bool Centered() const { return centered_; }
    void setCentered(bool on) { centered_ = on; }
    bool PopupOnDemand() const { return onDemand_; }
    void setPopupOnDemand(bool on) { onDemand_ = on; }

    // Builds the tip for that parent from the present values; replaces an earlier one.
    void CreateToolTip(QWidget* ParentHwnd);
    // Shows an on-demand tip pointing at (X, Y) of pHwnd's client area.
    void Show(int32_t X, int32_t Y, QWidget* pHwnd);
    // Shows an on-demand tip pointing at `below` (screen coordinates), or, when the screen has
    // no room under that point, pointing down at `above`.
    void ShowAt(QPoint below, QPoint above);
    void Destroy();

    // The tip window, null without one.
    QWidget* ToolTipWindow() const;
    uint32_t toolFlags() const { return flags_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyTitle();
    // Puts the tip under the first point, or when the screen has no room there, over the
    // other point; kept inside the screen.
    void place(QPoint below, QPoint above, bool centred);

    int32_t visibleTime_ = 5000;
    int32_t delayTime_ = 500;
    int32_t icon_ = NoIcon;
    QString title_;
    QString tipText_;
    uint32_t foreColor_ = 0;
    uint32_t backColor_ = 0;
    int32_t style_ = 0;
    bool centered_ = false;
    bool onDemand_ = false;
    uint32_t flags_ = 0;
    QPointer<QWidget> parent_;
    QPointer<BalloonTipWindow> tip_;
    QTimer delay_;
    QTimer visible_;
};

}  // namespace widgets
