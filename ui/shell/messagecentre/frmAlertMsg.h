#pragma once
// The alert pop-up: a small frameless window floating over the desktop that gathers the alerts
// of the session in three panes by priority (High, Medium, Low) and comes to the front when the
// sink pops it up. Dragged by its caption bar, sized by its grip; closing hides it and keeps
// its panes.

#include <QDeadlineTimer>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTextEdit>

#include <array>

#include "core/forms/VbForm.h"

class QSizeGrip;

class frmAlertMsg : public forms::VbForm {
    Q_OBJECT
public:
    frmAlertMsg();

    // Files one alert under the current alert priority and time; with show, selects its tab
    // and makes the window visible.
    void GetAlertMsg(const QString& text, bool show);
    // Above all other windows, where it stands.
    void MakeTopMost();
    // Shown over the desktop without taking the keyboard from the window the dealer types in.
    void PopUp();
    // Empties the three panes (log-off).
    void ClearPanes();
    // No larger than the design's inner area, scaled to the screen as the window was at load.
    void CapSize();

    QLabel* lblCaption() const { return caption_; }
    QLabel* lblClose() const { return close_; }
    QTabWidget* SSTabAlert() const { return tabs_; }
    // 0 rtbHigh, 1 rtbMedium, 2 rtbLow.
    QTextEdit* pane(int index) const { return panes_.at(static_cast<size_t>(index)); }

protected:
    void Load() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void KeyPress(int16_t& keyAscii) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void layoutControls();
    void giveKeyboardBack();
    void drag();

    QLabel* caption_;
    QLabel* close_;
    QSizeGrip* grip_ = nullptr;
    QTabWidget* tabs_;
    std::array<QTextEdit*, 3> panes_{};
    // The window that had the keyboard when the pop-up came up unasked, and its focused field.
    QPointer<QWidget> typingWindow_;
    QPointer<QWidget> typingField_;
    // Until when an activation is the platform's answer to the showing, not the dealer's click.
    QDeadlineTimer activationAnswer_;
    // The window that had the keyboard before the pop-up came or was clicked: it takes it again
    // when an activation reaches the pop-up after it has gone.
    QPointer<QWidget> returnTo_;
};
