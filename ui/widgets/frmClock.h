#pragma once
// The exchange-time strip inside the main window: a borderless black strip with the server's
// time of day, started from the time of the log-on, advanced by its own one-second timer and
// set again whenever the server's time comes (SINKTIME). Kept at its design size, not scaled.

#include <QLabel>
#include <QTime>
#include <QTimer>

#include <cstdint>

#include "core/forms/VbForm.h"
#include "widgets/DigitalClock.h"

class QMdiArea;
class QToolBar;

class frmClock : public forms::VbForm {
    Q_OBJECT
public:
    frmClock();

    // Creates and loads the window on first use; the handle passed in is not used.
    int32_t GetHandle(int32_t mdihwnd);
    // A server time (decimal hhmmss, leading zero possibly lost) as six digits; the PC's time
    // when it is too short; empty when normalising fails.
    QString DispTime(QString mtime);
    // Sets, shows and logs the kept time; mtime1 comes back in its six-digit form.
    void DisplayTime(QString& mtime1);
    // Adds secIncrement seconds to hrs:mins:secs into the kept time; isAM and milSecs are not
    // read. Always returns the empty text.
    QString addtime(int16_t& secIncrement, int16_t& isAM, int16_t& hrs, int16_t& mins,
                    int16_t& secs, int16_t& milSecs);

    // One second of the window's own timer.
    void Timer1_Timer();

    // Makes the window a child of the main window's MDI area, at its design place.
    void DockInto(QMdiArea* area);
    // Makes the window a child of the main window's tool bar row, which shows and hides it
    // with the bar: at its design place, or after the last button when the buttons reach it.
    void DockIntoToolBar(QToolBar* bar);

    int16_t TimeHrs() const { return hrs_; }
    int16_t TimeMins() const { return mins_; }
    int16_t TimeSecs() const { return secs_; }
    QLabel* Label1() const { return label1_; }
    widgets::DigitalClock* DigitalClock1() const { return clock_; }
    QTimer& Timer1() { return timer1_; }

protected:
    void Load() override;

private:
    void setKeptTime(const QString& sixDigits);
    void showKeptTime();

    QLabel* label1_;
    QLabel* label2_;
    widgets::DigitalClock* clock_;
    QTimer timer1_;
    int16_t hrs_ = 0;
    int16_t mins_ = 0;
    int16_t secs_ = 0;
};

namespace widgets {
// The session's one clock: the market time the tool bar clock keeps, once it runs; the
// machine's time before that. Every time the session shows is read from it.
QTime SessionTime();
}  // namespace widgets
