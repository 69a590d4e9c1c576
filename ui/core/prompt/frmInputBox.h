#pragma once
// The program's one input box: a prompt, a one-line input filtered by the name filter, OK and
// Cancel. Callers set Prompt and Title, call Display (modal) and read ButtonClicked, then the
// text of txtInput. One instance for the whole run, hidden between uses. As the stock box
// (Stock) it takes any text and answers an empty OK, and leaves the name filter's flag alone.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <cstdint>

#include "core/forms/VbForm.h"

class frmInputBox : public forms::VbForm {
    Q_OBJECT
public:
    frmInputBox();

    QString Prompt() const { return prompt_; }
    void setPrompt(const QString& text) { prompt_ = text; }
    QString Title() const { return title_; }
    void setTitle(const QString& text) { title_ = text; }
    QString Default() const { return default_; }
    void setDefault(const QString& text) { default_ = text; }
    bool PasswordProtect() const { return password_; }
    void setPasswordProtect(bool on) { password_ = on; }
    bool Stock() const { return stock_; }
    void setStock(bool on) { stock_ = on; }
    // 1 OK, 2 Cancel, Escape or the close box; 0 before the first close.
    int16_t ButtonClicked() const { return buttonClicked_; }

    // Shows the box modally and returns when it hides.
    void Display();

    QLineEdit* txtInput() const { return txtInput_; }
    QLabel* lblPrompt() const { return lblPrompt_; }
    QPushButton* cmdButton(int index) const { return cmdButton_.at(static_cast<size_t>(index)); }

protected:
    void Load() override;
    void Activate() override;
    void KeyDown(int16_t& keyCode, int16_t shift) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    void prepare();
    void ok();
    void cancel();

    QLabel* lblPrompt_;
    QLineEdit* txtInput_;
    std::array<QPushButton*, 2> cmdButton_{};
    QString prompt_;
    QString title_;
    QString default_;
    bool password_ = false;
    bool stock_ = false;
    bool prepared_ = false;
    bool centred_ = false;
    int16_t buttonClicked_ = 0;
};
