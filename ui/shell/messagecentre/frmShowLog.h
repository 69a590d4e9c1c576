#pragma once
// The log viewer: shows a text file (an archive of the message window, the day's message
// file), saves its text under a new name, closes with Escape.

#include <QPushButton>
#include <QTextEdit>

#include "core/forms/VbForm.h"

class frmShowLog : public forms::VbForm {
    Q_OBJECT
public:
    frmShowLog();

    // Loads the file into the text box; a file that cannot be read says so with its path.
    bool LoadFile(const QString& path);
    // "Save Messages": the text as plain text under the chosen name + ".txt".
    void Command1_Click();

    QTextEdit* txtLog() const { return log_; }
    QPushButton* Command1() const { return save_; }

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTextEdit* log_;
    QPushButton* save_;
};
