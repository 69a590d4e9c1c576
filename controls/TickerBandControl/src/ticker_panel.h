#pragma once
// The TickerPanelX control: a panel whose client area shows first the text "InitializeControl"
// and then the strip of messages, scrolled in from the right by a timer.

#include <QImage>
#include <QTimer>
#include <QWidget>

#include "pelk/controls/ticker_band.h"

namespace ticker {

using controls::OleColor;

// The strip's own steps, kept apart from the widget so that they can be checked pixel by pixel.
// Each line i of a gradient over H lines takes c1 + ceil((c2 - c1) / H * i) per channel,
// modulo 256: the top line has c1, the bottom one is a step short of c2.
void PaintGradient(QImage& image, int width, int height, OleColor from, OleColor to);
// A message's picture: bold Arial 10 text on the gradient, followed by room for an arrow,
// which kinds 1 and 2 fill with the blue up or the red down arrow.
QImage TickerItem(const QString& text, int32_t kind);
// The strip with the item added at its right end; when the strip is already wider than the
// limit, as many columns as the item is wide drop off at its left first.
QImage AddToStrip(const QImage& strip, const QImage& item, int limit);

class TickerPanel : public QWidget, public controls::ITickerPanel {
public:
    explicit TickerPanel(QWidget* parent = nullptr);
    ~TickerPanel() override;

    QWidget* widget() override { return this; }
    controls::TickerBandEvents& events() override { return events_; }

    int32_t Alignment() const override { return alignment_; }
    void put_Alignment(int32_t value) override { alignment_ = value; }
    bool AutoSize() const override { return autoSize_; }
    void put_AutoSize(bool value) override { autoSize_ = value; }
    int32_t BevelInner() const override { return bevelInner_; }
    void put_BevelInner(int32_t value) override;
    int32_t BevelOuter() const override { return bevelOuter_; }
    void put_BevelOuter(int32_t value) override;
    int32_t BorderStyle() const override { return borderStyle_; }
    void put_BorderStyle(int32_t value) override { borderStyle_ = value; }
    QString Caption() const override { return caption_; }
    void put_Caption(const QString& value) override { caption_ = value; }
    OleColor Color() const override { return color_; }
    void put_Color(OleColor value) override;
    bool Ctl3D() const override { return ctl3D_; }
    void put_Ctl3D(bool value) override { ctl3D_ = value; }
    bool UseDockManager() const override { return useDockManager_; }
    void put_UseDockManager(bool value) override { useDockManager_ = value; }
    bool DockSite() const override { return dockSite_; }
    void put_DockSite(bool value) override { dockSite_ = value; }
    int16_t DragCursor() const override { return dragCursor_; }
    void put_DragCursor(int16_t value) override { dragCursor_ = value; }
    int32_t DragMode() const override { return dragMode_; }
    void put_DragMode(int32_t value) override { dragMode_ = value; }
    bool Enabled() const override { return isEnabled(); }
    void put_Enabled(bool value) override { setEnabled(value); }
    bool FullRepaint() const override { return fullRepaint_; }
    void put_FullRepaint(bool value) override { fullRepaint_ = value; }
    QFont Font() const override { return font(); }
    void put_Font(const QFont& value) override;
    bool Locked() const override { return locked_; }
    void put_Locked(bool value) override { locked_ = value; }
    bool ParentColor() const override { return parentColor_; }
    void put_ParentColor(bool value) override { parentColor_ = value; }
    bool ParentCtl3D() const override { return parentCtl3D_; }
    void put_ParentCtl3D(bool value) override { parentCtl3D_ = value; }
    bool Visible() const override { return !isHidden(); }
    void put_Visible(bool value) override { setVisible(value); }
    bool DoubleBuffered() const override { return doubleBuffered_; }
    void put_DoubleBuffered(bool value) override { doubleBuffered_ = value; }
    int32_t VisibleDockClientCount() const override { return 0; }
    int16_t Cursor() const override { return cursor_; }
    void put_Cursor(int16_t value) override;

    void SetGradientColor(OleColor piFromColor, OleColor piToColor) override;
    void SetTickerMsg(int32_t piUpDown, const QString& piTickerMsg) override;
    void Initialise() override;
    void Refresh(int32_t piInterval) override;
    void SetWidth(int32_t /*piWidth*/) override {}

    // For tests: the strip, how many of its columns show, the label's text.
    const QImage& strip() const { return Strip; }
    int shownColumns() const { return shown_; }
    const QString& labelText() const { return labelText_; }
    int stripLimit() const { return StripLimit; }
    bool repaintPending() const { return RepaintTimer.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void AddTickerMessage(const QString& text, int32_t kind);
    void ScrollStep();
    void RepaintStrip();
    QRect labelRect() const;
    void fire(const std::function<void()>& event, const char* name);

    controls::TickerBandEvents events_;
    QString labelText_ = QStringLiteral("InitializeControl");
    QImage Strip;
    QTimer RepaintTimer;
    int StripLimit = 0;
    OleColor GradientFromColor = 0;
    OleColor GradientToColor = 0;

    QTimer scroll_;
    int shown_ = 0;  // columns of the strip scrolled in so far
    bool resizing_ = false;
    bool doubleClicked_ = false;

    int32_t alignment_ = controls::taCenter;
    bool autoSize_ = false;
    int32_t bevelInner_ = controls::bvNone;
    int32_t bevelOuter_ = controls::bvRaised;
    int32_t borderStyle_ = 0;
    QString caption_;
    OleColor color_ = 0x8000000F;
    bool ctl3D_ = true;
    bool useDockManager_ = true;
    bool dockSite_ = false;
    int16_t dragCursor_ = -12;
    int32_t dragMode_ = 0;
    bool fullRepaint_ = true;
    bool locked_ = false;
    bool parentColor_ = false;
    bool parentCtl3D_ = true;
    bool doubleBuffered_ = false;
    int16_t cursor_ = 0;
};

}  // namespace ticker
