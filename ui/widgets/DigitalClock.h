#pragma once
// A clock of eight seven-segment characters "hh:mm:ss": the PC's time of day shifted by
// SecondsAdd, or a countdown from CountTime that raises Ready at zero. Every character is
// copied from a pre-drawn glyph strip into a buffer, the buffer is stretched into the pane and
// the pane is ANDed with DisplayColor. Colours are 0x00BBGGRR, or 0x80000000 plus a system
// colour index.

#include <QImage>
#include <QString>
#include <QTime>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>

#include "widgets/PropertyBag.h"

namespace widgets {

// The PC's time of day, unless a test pins it.
QTime CurrentTime();
void SetCurrentTimeSource(std::function<QTime()> source);

class DigitalClock : public QWidget {
    Q_OBJECT
public:
    explicit DigitalClock(QWidget* parent = nullptr);
    ~DigitalClock() override;

    void setActivate(bool on);
    uint32_t BorderColor() const { return borderColor_; }
    void setBorderColor(uint32_t colour);
    int16_t BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int16_t style);
    int16_t ClockMode() const { return clockMode_; }
    void setClockMode(int16_t mode);
    int16_t ColonFlash() const { return colonFlash_; }
    void setColonFlash(int16_t flash);
    int16_t ColonStyle() const { return colonStyle_; }
    void setColonStyle(int16_t style);
    QString CountTime() const;
    void setCountTime(const QString& text);
    bool DisplayBright() const { return bright_; }
    void setDisplayBright(bool bright);
    uint32_t DisplayColor() const { return displayColor_; }
    void setDisplayColor(uint32_t colour);
    // The shown text as a time of day (null when it is none).
    QTime DisplayTime() const;
    int32_t SecondsAdd() const { return secondsAdd_; }
    void setSecondsAdd(int32_t seconds);

    // Events to the host.
    std::function<void(QTime DisplayTime)> GiveTime;
    std::function<void()> Ready;
    // The host marks its stored settings changed.
    std::function<void(const QString& name)> PropertyChanged;

    // The host's stored settings.
    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;
    // False in a designer: the clock then only redraws on resizes and setters.
    void setUserMode(bool runMode) { userMode_ = runMode; }

    // The eight characters last worked out, and the timer's state (for tests and hosts).
    QString DisplayText() const { return displayText_; }
    bool timerRunning() const { return timer_.isActive(); }
    // One tick of the timer.
    void DrawTime();
    void RefreshDisplay();

    static constexpr int kMinWidth = 71;
    static constexpr int kMinHeight = 20;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void DrawBorder();
    void notify(const char* name);
    void redrawAfterSetter();
    uint32_t ambientBackColor() const;
    const QImage& strip() const { return bright_ ? brightStrip_ : dimStrip_; }
    int colonSource(int colonIndex) const;

    QImage dimStrip_;
    QImage brightStrip_;
    QImage buffer_;
    QImage pane_;
    QTimer timer_;
    QString displayText_;
    QString countTime_;
    QTime lastSecond_ = QTime(0, 0, 0);
    uint32_t borderColor_ = 0x8000000F;
    uint32_t displayColor_ = 0xC0C0C0;
    uint32_t borderFill_ = 0x8000000F;
    int16_t borderStyle_ = 0;
    int16_t clockMode_ = 0;
    int16_t colonFlash_ = 0;
    int16_t colonStyle_ = 0;
    int32_t secondsAdd_ = 0;
    bool bright_ = false;
    bool blinkPhase_ = false;
    bool userMode_ = true;
    bool resizing_ = false;
};

}  // namespace widgets
