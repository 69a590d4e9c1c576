#pragma once
// The formula editor of the computed columns: a formula is put together from buttons and the
// column list only (typed characters are dropped), checked, stored on the column of the focused
// watch and computed for every row. One window for all watches; closing hides it.

#include <QString>
#include <QStringList>

#include <array>

#include "core/forms/VbForm.h"

class QComboBox;
class QPushButton;
class QTextEdit;

class frmComputation : public forms::VbForm {
    Q_OBJECT
public:
    frmComputation();

    // The name chosen for the column when it was switched on; pre-fills "Change Name".
    QString ColumnName;

    // ---- the checks (public so the rules are tested on their own) ----
    // True when the token is none of the column names an operand may be.
    static bool discardColumn(const QString& token);
    static bool CheckValid(const QString& formula);
    static bool ValidateFunctions(const QString& formula, const QString& name);
    // The message Compute shows for the formula; empty when it passes.
    static QString CheckFormula(QString& formula);
    // The insertion rule: the token at the caret (or the end), the current formula updated.
    struct Insertion {
        QString text;
        QString current;
        int caret = 0;  // -1: where the text box leaves it
    };
    static Insertion Insert(const QString& text, const QString& current, int caret,
                            bool caretPlaced, const QString& token);

    QTextEdit* Text1() const { return text1_; }
    QTextEdit* txtFormula() const { return txtFormula_; }
    QComboBox* cmbColumns() const { return cmbColumns_; }
    QPushButton* Command1(int index) const;
    QPushButton* Command10(int index) const;

    void insertToken(const QString& token);
    void cmdCompute_Click();
    void Command3_Click();  // BackSpace
    void cmdClear_Click();
    void Command5_Click();  // Edit Current Formula
    void Command4_Click();  // Change Name
    void Command2_Click();  // Cancel

protected:
    void Load() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void KeyDown(int16_t& keyCode, int16_t shift) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hideEmpty();

    QTextEdit* text1_ = nullptr;
    QTextEdit* txtFormula_ = nullptr;
    QComboBox* cmbColumns_ = nullptr;
    std::array<QPushButton*, 11> command1_{};
    std::array<QPushButton*, 34> command10_{};
    bool caretPlaced_ = false;
    bool listKeyboard_ = false;
};
