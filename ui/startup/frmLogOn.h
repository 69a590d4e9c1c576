#pragma once
// The log-on window: user name and password, the start-up status texts, the log-on request and
// the handling of its answer. One instance for the whole run; a log-off only hides it.

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRect>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <vector>

#include "core/forms/VbForm.h"

class frmLogOn : public forms::VbForm {
    Q_OBJECT
public:
    frmLogOn();

    // The answer on "UILOGONP" (the road has copied it into the session values).
    Q_INVOKABLE void CallResponse();
    Q_INVOKABLE void cmdLogin_Click();
    // Starts the status texts again (the main window's refused quit).
    void StartStatusTexts();
    // Shown again for a new log-on after a log-off.
    void ShowAgain();

    // The character to keep of one typed into the user-name or password box; 0 discards it.
    static int16_t validusername(int16_t key);
    static int16_t keyvalid(int16_t key);
    // The message of the entry checks, empty when both entries are there.
    static QString ValidationMessage(const QString& user, const QString& password);
    // The status text of a log-on answer: by status, then by result code.
    struct Outcome {
        QString status;
        bool enableButtons = false;
        bool showAttempts = false;
        QString attempts;
        bool hide = false;
        bool startAfterLogon = false;
    };
    static Outcome Decide(int16_t status, int32_t code, int32_t attemptsLeft,
                          const QString& previous);

    QLineEdit* edtUsername() const { return edtUsername_; }
    QLineEdit* edtPassword() const { return edtPassword_; }
    QPushButton* cmdLogin() const { return cmdLogin_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }
    QLabel* lblStatus() const { return lblStatus_; }
    QLabel* lblAttemps() const { return lblAttemps_; }
    QLabel* lblcomp() const { return lblcomp_; }
    // The link labels of the picture, in the window's order (lblNSE ... lblGreivances).
    const std::vector<QLabel*>& links() const { return links_; }
    // The mail link of "Grievances": the edition's grievance address with the subject and body.
    static QString GrievanceMailLink(const QString& address);
    QProgressBar* ProgressBar() const { return progress_; }
    QTimer* tmrStatus() const { return tmrStatus_; }
    // Runs while an answer to the log-on is awaited (LogonTimeoutSec of Settings.ini, 60 s).
    QTimer* answerTimer() const { return answerTimer_; }
    // The awaited answer will not come (its time is up, or the server has gone): the log-on can
    // be tried again.
    void AnswerLost();

protected:
    void Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void tick();
    void setInputs(bool enabled);
    void setButtons(bool enabled);
    void resetProgress();
    void statusColour(const char* colour);
    // The status text, shown whole from `place` on (the line's own place when invalid).
    void setStatus(const QString& text, const QRect& place = {});
    QRect statusPlace() const;

    void placeFirmName(int32_t edition);
    void openLink(const QLabel& link);

    QLabel* lblcomp_;
    std::vector<QLabel*> links_;
    QLabel* lblLogin_;
    QLabel* lblPassword_;
    QLineEdit* edtUsername_;
    QLineEdit* edtPassword_;
    QPushButton* cmdLogin_;
    QPushButton* cmdCancel_;
    QLabel* lblStatus_;
    QLabel* lblAttemps_;
    QProgressBar* progress_;
    QTimer* tmrStatus_;
    QTimer* answerTimer_;
    // The scaled places of the status and attempts lines and the window's height, from the load.
    QRect statusPlace_;
    QRect attemptsPlace_;
    int keptHeight_ = 0;
    // Where the load placed the window on the screen.
    QPoint placed_;
    QStringList statusTexts_;
    int statusIndex_ = 0;
};
