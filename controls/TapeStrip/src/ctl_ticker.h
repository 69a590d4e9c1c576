/*
 * Declares a scrolling caption that is a widget and an ITapeStrip at once, so a host can place it
 * in a window and drive it through the interface. The property getters return stored state
 * directly, while the writes have their effects in the source file. The timer, the offsets and the
 * measured width are shared by all of them and belong to the thread of the widget. Late-bound
 * calls through Invoke end in the same getters and writes.
 */
#pragma once
// The caption strip's widget: the scroll state in twips, the step timer and the drawing.

#include <QTimer>
#include <QWidget>

#include "pelk/controls/tape_strip.h"

namespace tape {

class CtlTicker final : public QWidget, public controls::ITapeStrip {
public:
    // In milliseconds; a shorter Interval is kept as written but runs at this period.
    static constexpr int kShortestPeriod = 16;

    explicit CtlTicker(QWidget* parent = nullptr);
    ~CtlTicker() override;

    QWidget* widget() override { return this; }
    controls::TapeStripEvents& events() override { return events_; }

    int16_t XChange() const override { return xChange_; }
    void put_XChange(int16_t value) override;
    int16_t RepeatSpacing() const override { return repeatSpacing_; }
    void put_RepeatSpacing(int16_t value) override;
    int32_t Interval() const override { return interval_; }
    void put_Interval(int32_t value) override;
    controls::OleColor ForeColor() const override { return foreColor_; }
    void put_ForeColor(controls::OleColor value) override;
    bool Enabled() const override { return enabled_; }
    void put_Enabled(bool value) override;
    // There is no field for it: the widget's own font is the property's value.
    QFont Font() const override { return font(); }
    void put_Font(const QFont& value) override;
    QString Caption() const override { return caption_; }
    void put_Caption(const QString& value) override;
    int32_t BorderStyle() const override { return borderStyle_; }
    void put_BorderStyle(int32_t value) override;
    controls::OleColor BackColor() const override { return backColor_; }
    void put_BackColor(controls::OleColor value) override;
    bool AutoSize() const override { return autoSize_; }
    void put_AutoSize(bool value) override;

    void InitProperties() override;
    void ReadProperties(const widgets::PropertyBag& bag) override;
    void WriteProperties(widgets::PropertyBag& bag) const override;
    // Only stores the mode. Scrolling heeds it at the next step, but the timer is not looked at
    // again until Enabled, Caption or the settings are written, so set it before those.
    void setUserMode(bool runMode) override { userMode_ = runMode; }

    QVariant Invoke(int32_t dispId, controls::CallKind kind, const QVariantList& args) override;
    QVariant Invoke(const QString& name, controls::CallKind kind,
                    const QVariantList& args) override;

    // One step: the strip is drawn at Offset, then (while the host runs) Offset moves by
    // XChange and wraps. Run by every tick and by the property writes that redraw.
    void DrawTicker();
    // Where the next step will draw, which is already one step past what was last drawn.
    float Offset() const { return offset_; }
    float CaptionWidth() const { return captionWidth_; }
    bool timerRunning() const { return timer_.isActive(); }
    int timerPeriod() const { return timer_.interval(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void notify(const char* name);
    void fitSize();
    void measure();
    void syncTimer();
    double innerWidthTwips() const;

    controls::TapeStripEvents events_;
    QTimer timer_;
    QString caption_;
    // Twips, in the current font; 0 means nothing to draw. It goes stale when the caption or the
    // font changes, until measure is run.
    float captionWidth_ = 0;
    float offset_ = 0;
    // The position paintEvent uses, copied from offset_ just before it moves.
    float drawnOffset_ = 0;
    int16_t repeatSpacing_ = 0;
    int16_t xChange_ = 0;
    int32_t interval_ = 0;
    int32_t borderStyle_ = 0;
    controls::OleColor foreColor_ = 0x80000012;
    controls::OleColor backColor_ = 0x8000000F;
    bool autoSize_ = false;
    bool enabled_ = false;
    bool loading_ = false;
    // Set while fitSize changes the size itself.
    bool resizing_ = false;
    bool userMode_ = true;
    // Whether the strip wants to tick; the timer also needs an interval above 0.
    bool timerOn_ = false;
};

}  // namespace tape
