/*
 * Lays out the formula window and carries a formula from its buttons to the grid of the focused
 * watch. Buttons and the column list end in insertToken, which lets the pure function Insert work
 * out both texts and the caret. Compute passes the text through CheckFormula, which asks
 * CheckValid about the operands and ValidateFunctions about Min, Max and Avg, and then stores and
 * computes it. eventFilter sets two flags the insertions depend on: whether a click placed the
 * caret and whether the list is being browsed by keyboard. Hiding clears the edited text but
 * leaves the current formula.
 */
#include "watch/frmComputation.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextEdit>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbKeys.h"
#include "core/prompt/Prompt.h"
#include "pelk/controls/quote_grid.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "watch/WatchCompute.h"
#include "watch/frmMW.h"

namespace pelkui_watch {

void RegisterFrmComputation() {
    modules::RegisterWindow<frmComputation>(QStringLiteral("frmComputation"));
}

}  // namespace pelkui_watch

namespace {

const QString kInvalidTitle = QStringLiteral("Invalid Expression");

// The position is also the Command10 index: 0 to 19 and 33 are columns, 20 to 29 digits, 30 to 32
// functions. The text is both the caption and the token inserted. The blanks ending "High ", "Low
// " and "OI " belong to the token, because discardColumn compares names exactly.
const char* const kColumnTokens[34] = {"Buy_Price",
                                       "Buy_Quantity",
                                       "Sell_Price",
                                       "Sell_Quantity",
                                       "LTP",
                                       "LTQ",
                                       "Net_Change",
                                       "Volume",
                                       "Open",
                                       "High ",
                                       "Low ",
                                       "Total_BuyQty",
                                       "Total_SellQty",
                                       "Traded_Value",
                                       "LowOI",
                                       "HighOI",
                                       "PCP",
                                       "WAP",
                                       "OI ",
                                       "%Change",
                                       "1",
                                       "2",
                                       "3",
                                       "4",
                                       "5",
                                       "6",
                                       "7",
                                       "8",
                                       "9",
                                       "0",
                                       "Min",
                                       "Max",
                                       "Avg",
                                       "Close"};
// The position is the Command1 index. Slot 4, the point, is placed among the digits, and slot 9
// has no sign and so no button.
const char* const kSigns[11] = {"+", "-", "*", "/", ".", "^", "(", ")", ",", nullptr, "%"};

int Px(int twips) {
    return forms::Twips::toPx(twips);
}

using forms::Twips::Place;

// The number written at the token's start (blanks skipped), 0 when it starts with none.
double LeadingNumber(const QString& token) {
    // Reads digits and at most one point from the start: "12.5x" gives 12.5, "1.2.3" stops at the
    // second point and gives 1.2. A sign is not read, so "-5" gives 0.
    const QString t = token.trimmed();
    qsizetype end = 0;
    bool point = false;
    while (end < t.size() && (t[end].isDigit() || (t[end] == u'.' && !point))) {
        point = point || t[end] == u'.';
        ++end;
    }
    return t.left(end).toDouble();
}

void Critical(const QString& text) {
    prompt::MsgBox(text, prompt::vbCritical | prompt::vbOKOnly, kInvalidTitle);
}

// Null when the registry has no watch under the focused number, so both callers test it first.
frmMW* FocusedWatch() {
    return frmMW::Window(frmMW::FocusedWatch());
}

}  // namespace

frmComputation::frmComputation() : forms::VbForm(QStringLiteral("frmComputation")) {
    setCaption(QStringLiteral("Computation"));
    setMdiChild(false);
    setHideOnClose(true);
    setKeyPreview(true);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* current = new QGroupBox(QStringLiteral("Current Formula"), this);
    // Positions and sizes are in twips and relative to the parent, here the window, below the
    // group box.
    Place(current, 120, 60, 9360, 900);
    txtFormula_ = new QTextEdit(current);
    txtFormula_->setObjectName(QStringLiteral("txtFormula"));
    txtFormula_->setReadOnly(true);
    Place(txtFormula_, 120, 300, 9120, 480);

    text1_ = new QTextEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setAcceptRichText(false);
    // The context menu would offer Paste, which does not pass the key filter.
    text1_->setContextMenuPolicy(Qt::NoContextMenu);
    // Both objects are filtered: keys arrive at the text box itself, mouse events and drops at its
    // viewport.
    text1_->installEventFilter(this);
    text1_->viewport()->installEventFilter(this);
    Place(text1_, 120, 1020, 9360, 720);

    auto* columns = new QGroupBox(QStringLiteral("Columns"), this);
    Place(columns, 120, 1800, 6000, 2700);
    auto* signs = new QGroupBox(QStringLiteral("Signs"), this);
    Place(signs, 6240, 1800, 3240, 2700);
    auto* digits = new QGroupBox(QStringLiteral("Columns"), this);
    Place(digits, 120, 4560, 6000, 1560);

    const auto button = [this](QWidget* parent, const QString& caption, const QString& name) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(name);
        // Without a focus policy a click on a button leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, caption] { insertToken(caption); });
        return b;
    };
    // The column buttons, three to a row; Close last.
    int slot = 0;
    // Twenty-one buttons fill seven rows: Close has slot 20, so column 2 and row 6, which puts it
    // at 120 + 2 * 1940 = 4000 and 300 + 6 * 340 = 2340.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 33}) {
        command10_[static_cast<size_t>(i)] =
            button(columns, QString::fromLatin1(kColumnTokens[i]), QStringLiteral("Command10"));
        Place(command10_[static_cast<size_t>(i)], 120 + (slot % 3) * 1940, 300 + (slot / 3) * 340,
              1880, 320);
        ++slot;
    }
    // Signs, then Min, Max and Avg.
    slot = 0;
    // Indexes 4 and 9 are left out, see kSigns. The nine signs take three rows, the last ending at
    // 300 + 2 * 420 + 380 = 1520, just above the function buttons at 1620.
    for (int i : {0, 1, 2, 3, 5, 6, 7, 8, 10}) {
        command1_[static_cast<size_t>(i)] =
            button(signs, QString::fromLatin1(kSigns[i]), QStringLiteral("Command1"));
        Place(command1_[static_cast<size_t>(i)], 120 + (slot % 3) * 1020, 300 + (slot / 3) * 420,
              960, 380);
        ++slot;
    }
    for (int i = 30; i <= 32; ++i) {
        command10_[static_cast<size_t>(i)] =
            button(signs, QString::fromLatin1(kColumnTokens[i]), QStringLiteral("Command10"));
        Place(command10_[static_cast<size_t>(i)], 120 + (i - 30) * 1020, 1620, 960, 380);
    }
    // Digits, the point and the column list.
    for (int i = 20; i <= 29; ++i) {
        command10_[static_cast<size_t>(i)] =
            button(digits, QString::fromLatin1(kColumnTokens[i]), QStringLiteral("Command10"));
        // The last digit starts at 120 + 9 * 520 = 4800 and ends at 5280, which leaves room for
        // the point at 5320.
        Place(command10_[static_cast<size_t>(i)], 120 + (i - 20) * 520, 300, 480, 380);
    }
    command1_[4] = button(digits, QStringLiteral("."), QStringLiteral("Command1"));
    Place(command1_[4], 5320, 300, 480, 380);
    for (size_t i = 0; i < command1_.size(); ++i) {
        // Slot 9 stays null. The buttons of a group share one object name, so the Index property
        // tells them apart.
        if (command1_[i] != nullptr) {
            command1_[i]->setProperty("Index", static_cast<int>(i));
        }
    }
    // No null test here: the loops above fill all 34 slots between them, and a slot dropped from
    // one of them would be dereferenced as null.
    for (size_t i = 0; i < command10_.size(); ++i) {
        command10_[i]->setProperty("Index", static_cast<int>(i));
    }
    cmbColumns_ = new QComboBox(digits);
    cmbColumns_->setObjectName(QStringLiteral("cmbColumns"));
    // Only the columns go into the list, not the digits and functions that follow them in the
    // table.
    for (int i = 0; i < 20; ++i) {
        cmbColumns_->addItem(QString::fromLatin1(kColumnTokens[i]));
    }
    cmbColumns_->addItem(QStringLiteral("Close"));
    cmbColumns_->installEventFilter(this);
    Place(cmbColumns_, 120, 840, 5680, 360);
    // The signal comes on a user's choice, even of the same entry again, but not on
    // setCurrentIndex. Arrow keys raise it too, so while the keyboard is in use nothing is
    // inserted here and Enter does it in eventFilter.
    connect(cmbColumns_, qOverload<int>(&QComboBox::activated), this, [this](int) {
        if (!listKeyboard_) {
            insertToken(cmbColumns_->currentText());
            text1_->moveCursor(QTextCursor::End);
        }
    });

    // Compute and BackSpace, Clear and Change Name, then Edit Current Formula and Cancel across.
    struct Command {
        const char* name;
        const char* caption;
        int left, top, width;
    };
    // The order is bound to the switch below, which picks the handler by position; a new entry
    // needs its own case, or it falls to the default and cancels.
    const Command commands[] = {{"cmdCompute", "Compute", 6240, 4620, 1580},
                                {"Command3", "BackSpace", 7900, 4620, 1580},
                                {"cmdClear", "Clear", 6240, 5000, 1580},
                                {"Command5", "Edit Current Formula", 6240, 5380, 3240},
                                {"Command4", "Change Name", 7900, 5000, 1580},
                                {"Command2", "Cancel", 6240, 5760, 3240}};
    for (size_t i = 0; i < std::size(commands); ++i) {
        auto* b = new QPushButton(QString::fromLatin1(commands[i].caption), this);
        b->setObjectName(QString::fromLatin1(commands[i].name));
        Place(b, commands[i].left, commands[i].top, commands[i].width, 340);
        connect(b, &QPushButton::clicked, this, [this, i] {
            switch (i) {
                case 0:
                    cmdCompute_Click();
                    break;
                case 1:
                    Command3_Click();
                    break;
                case 2:
                    cmdClear_Click();
                    break;
                case 3:
                    Command5_Click();
                    break;
                case 4:
                    Command4_Click();
                    break;
                default:
                    Command2_Click();
                    break;
            }
        });
    }
    setFixedSize(Px(9600), Px(6240));
}

// Null for an index out of range and also for 9, which has no button.
QPushButton* frmComputation::Command1(int index) const {
    return index >= 0 && index < static_cast<int>(command1_.size())
               ? command1_[static_cast<size_t>(index)]
               : nullptr;
}

QPushButton* frmComputation::Command10(int index) const {
    return index >= 0 && index < static_cast<int>(command10_.size())
               ? command10_[static_cast<size_t>(index)]
               : nullptr;
}

// Setting the list's index raises no activated signal, so loading inserts no token.
void frmComputation::Load() {
    Move(5000, 2000);
    forms::ScaleFormToScreen(*this);
    cmbColumns_->setCurrentIndex(0);
    text1_->clear();
}

bool frmComputation::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text1_ || watched == text1_->viewport()) {
        // Backspace, Enter and Ctrl combinations carry a text as well and are dropped with the
        // letters; arrow keys carry none and pass. Escape carries one but must get through, since
        // KeyDown hides the window on it.
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Typed characters are dropped; moving the caret is allowed.
            if (!key->text().isEmpty() && key->key() != Qt::Key_Escape) {
                return true;
            }
        } else if (event->type() == QEvent::InputMethod || event->type() == QEvent::Drop) {
            // Input methods and drops bring text in without a key press.
            return true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // Remembered until the next insertion, which then takes the caret position literally,
            // even at the very start.
            caretPlaced_ = true;
        }
    } else if (watched == cmbColumns_) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Handled here and not passed on, so the list does not act on Enter a second time.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                insertToken(cmbColumns_->currentText());
                text1_->moveCursor(QTextCursor::End);
                return true;
            }
            // Any other key counts as browsing and holds back the activated handler until the list
            // gains the focus again.
            listKeyboard_ = true;
        } else if (event->type() == QEvent::FocusIn) {
            listKeyboard_ = false;
        }
    }
    return VbForm::eventFilter(watched, event);
}

// Escape acts like Cancel; the key is handed back as 0 once it has been used.
void frmComputation::KeyDown(int16_t& keyCode, int16_t /*shift*/) {
    if (keyCode == forms::vbKeyEscape) {
        keyCode = 0;
        err::Guard(QStringLiteral("frmComputation.Form_KeyPress"), [this] { hideEmpty(); });
    }
}

void frmComputation::QueryUnload(bool& cancel, forms::UnloadMode mode) {
    err::Guard(QStringLiteral("frmComputation.Form_Unload"), [&] {
        // The close box only hides the window, so the same instance serves the next formula. When
        // the program is closing, or the unload comes from elsewhere, it goes through.
        if (mode == forms::UnloadMode::ControlMenu && !mdlMainGenericCode::State().Closing) {
            cancel = true;
            hideEmpty();
        }
    });
}

// Only the edited text is cleared. The current formula stays, so Command5_Click can bring it back
// when the window is next shown.
void frmComputation::hideEmpty() {
    text1_->clear();
    Hide();
}

// Works on its arguments alone. With text "LTP+Open" and the caret clicked to 4, "High " gives
// "LTP+High Open" and caret -1. Without a click, text "LTP" with caret 0 and token "+" gives
// "LTP+" and caret 4, the end.
frmComputation::Insertion frmComputation::Insert(const QString& text, const QString& current,
                                                 int caret, bool caretPlaced,
                                                 const QString& token) {
    if (text.isEmpty()) {
        // The first token of a new formula leaves the current formula as it was; the second one
        // replaces it.
        return {token, current, static_cast<int>(token.size())};
    }
    const int p = std::clamp(caret, 0, static_cast<int>(text.size()));
    QString t;
    // After a click, position 0 means the start: "(" goes in front of the whole text.
    if (caretPlaced) {
        t = text.left(p) + token + text.mid(p);
        return {t, t, -1};
    }
    // Without a click, position 0 means that nobody placed the caret, as after setPlainText, so
    // the token goes to the end.
    t = p <= 0 ? text + token : text.left(p) + token + text.mid(p);
    return {t, t, static_cast<int>(t.size())};
}

void frmComputation::insertToken(const QString& token) {
    const Insertion r = Insert(text1_->toPlainText(), txtFormula_->toPlainText(),
                               text1_->textCursor().position(), caretPlaced_, token);
    // Read before setPlainText, which moves the caret back to the start.
    const int caret = text1_->textCursor().position();
    text1_->setPlainText(r.text);
    txtFormula_->setPlainText(r.current);
    QTextCursor cursor = text1_->textCursor();
    // For -1 the old position is restored, so after a click the caret stands in front of the
    // inserted token; otherwise it goes to the end.
    cursor.setPosition(r.caret < 0 ? std::min(caret, static_cast<int>(r.text.size())) : r.caret);
    text1_->setTextCursor(cursor);
    // A click counts for one insertion only.
    caretPlaced_ = false;
}

// The comparison is exact, trailing blanks included. "Change" stands here without its percent sign
// because CheckValid removes that before it asks.
bool frmComputation::discardColumn(const QString& token) {
    static const QStringList names = {
        "Buy_Price",    "Buy_Quantity",  "Sell_Price",   "Sell_Quantity", "LTP",    "LTQ",
        "PCP",          "Net_Change",    "Volume",       "Open",          "High ",  "Low ",
        "Total_BuyQty", "Total_SellQty", "Traded_Value", "LowOI",         "HighOI", "WAP",
        "OI ",          "Change",        "Close"};
    return !names.contains(token);
}

// Splits the formula at + - * / and the comma and requires at least one such separator, at least
// one column, and nothing but columns and positive numbers as operands. "LTP*2" and
// "Max(LTP,Open)" pass; "LTP" alone has no separator and "2+3" no column, so both fail.
bool frmComputation::CheckValid(const QString& formula) {
    QString s = formula;
    // None of the column names contains Min, Max or Avg, so the removal leaves the names whole;
    // "%Change" becomes "Change".
    for (const char* word : {"Min", "Max", "Avg", "(", ")", "%"}) {
        s.remove(QLatin1String(word));
    }
    QStringList tokens;
    QString pending;
    bool separator = false;
    for (const QChar c : s) {
        if (c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u',') {
            tokens << pending;
            pending.clear();
            separator = true;
        } else {
            pending += c;
        }
    }
    if (!separator) {
        return false;
    }
    // The loop stores an operand only when a separator follows it, so the last one is added here.
    // Text ending in a separator has no last operand. A leading sign does leave an empty first
    // operand, which is refused: "-LTP+1" fails.
    if (!s.isEmpty() && !QStringLiteral("+-*/,").contains(s.back())) {
        tokens << pending;
    }
    bool column = false;
    for (const QString& t : tokens) {
        // Zero does not count as a number, so "LTP+0" fails: "0" is no column name either.
        if (LeadingNumber(t) > 0) {
            continue;
        }
        if (discardColumn(t)) {
            return false;
        }
        column = true;
    }
    return column;
}

// Looks at the first occurrence of the function in any case and passes when there is none. For
// "Max(LTP,Open)" the parentheses are at 3 and 12, the inner text is "LTP,Open" and its two parts
// pass.
bool frmComputation::ValidateFunctions(const QString& formula, const QString& name) {
    const qsizetype at = formula.indexOf(name, 0, Qt::CaseInsensitive);
    if (at < 0) {
        return true;
    }
    const QString t = formula.mid(at);
    const qsizetype a = t.indexOf(QLatin1Char('('));
    const qsizetype b = t.indexOf(QLatin1Char(')'));
    if (a < 0 || b < 0 || b < a) {
        return false;
    }
    QString inner = t.mid(a, b - a + 1);
    inner.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    const QStringList parts = inner.split(QLatin1Char(','));
    // At least two arguments are needed and none may be empty: "Max(LTP)" and "Max(LTP,)" both
    // fail.
    if (parts.size() < 2) {
        return false;
    }
    for (const QString& p : parts) {
        if (p.isEmpty()) {
            return false;
        }
    }
    return true;
}

// The checks run from coarse to fine and the first failure gives the message, so an empty formula
// is reported as incomplete before its operands are looked at.
QString frmComputation::CheckFormula(QString& formula) {
    if (formula.endsWith(QLatin1Char('\n'))) {
        formula.chop(std::min<qsizetype>(2, formula.size()));
    }
    // Used for the last character only. CheckValid gets the text with its trailing blank, without
    // which a closing "High " would match no column.
    const QString trimmed = formula.trimmed();
    const QChar e = trimmed.isEmpty() ? QChar() : trimmed.back();
    const bool complete =
        !trimmed.isEmpty() && ((e >= u'A' && e <= u'Z') || (e >= u'a' && e <= u'z') ||
                               (e >= u'0' && e <= u'9') || e == u')' || e == u'%');
    if (!complete) {
        return QStringLiteral("Expression Incomplete");
    }
    if (!CheckValid(formula)) {
        return QStringLiteral("Expression Invalid");
    }
    for (const char* f : {"Min", "Max", "Avg"}) {
        if (!ValidateFunctions(formula, QString::fromLatin1(f))) {
            return QString::fromLatin1(f).toUpper() +
                   QStringLiteral(" Function Expression Invalid");
        }
    }
    return {};
}

// A failed check leaves the window open with the text in it, so the formula can be corrected.
void frmComputation::cmdCompute_Click() {
    err::Guard(QStringLiteral("frmComputation.cmdCompute_Click"), [this] {
        QString t = text1_->toPlainText();
        const QString message = CheckFormula(t);
        if (!message.isEmpty()) {
            Critical(message);
            return;
        }
        frmMW* watch = FocusedWatch();
        if (watch == nullptr) {
            return;
        }
        // A formula the checks accepted gets a fresh try.
        watch::ComputeFailed() = false;
        // Before "::" the compiler looks only for namespaces and types, so the local variable
        // watch does not hide the namespace here.
        const QString column = watch::EditedComputeColumn();
        // Stored before the computation, which is given only the grid and the column and not the
        // text.
        watch->grdMW().SetComputeColumn(column, t);
        // Clears the text box; t is a copy and already stored.
        hideEmpty();
        watch::Computation(watch->grdMW(), column);
    });
}

// Takes one character from the end wherever the caret is, not a whole token: "LTP" becomes "LT".
// The current formula is not touched.
void frmComputation::Command3_Click() {
    err::Guard(QStringLiteral("frmComputation.BackSpace_Click"), [this] {
        QString t = text1_->toPlainText();
        if (t.trimmed().isEmpty()) {
            return;
        }
        t.chop(1);
        text1_->setPlainText(t);
        text1_->setFocus();
        text1_->moveCursor(QTextCursor::End);
    });
}

void frmComputation::cmdClear_Click() {
    text1_->clear();
}

void frmComputation::Command5_Click() {
    const QString current = txtFormula_->toPlainText().trimmed();
    if (current.isEmpty()) {
        prompt::MsgBox(QStringLiteral("Current Formula is Empty"), prompt::vbOKOnly);
        return;
    }
    // setPlainText leaves the caret at the start, so the next token is appended unless the caret
    // is clicked somewhere first.
    text1_->setPlainText(current);
}

// Asks again until the name is free or the prompt is cancelled or left blank. Each round starts
// from ColumnName, not from the name just refused.
void frmComputation::Command4_Click() {
    frmMW* watch = FocusedWatch();
    if (watch == nullptr) {
        return;
    }
    for (;;) {
        const std::optional<QString> typed = prompt::Prompt().input(
            QStringLiteral("Enter Column Name"), QStringLiteral("Column Name Change"), ColumnName);
        if (!typed || typed->trimmed().isEmpty()) {
            return;
        }
        const QString name = typed->trimmed();
        // Compared without regard to case against all three computed columns, the edited one
        // included, so its own present caption counts as taken too.
        bool taken = false;
        // The duplicate check and the rename both use the focused watch.
        for (int i = 1; i <= 3; ++i) {
            taken = taken || watch->grdMW()
                                     .GetDisplayCaption(QStringLiteral("AddComputeColumn%1").arg(i))
                                     .trimmed()
                                     .toUpper() == name.toUpper();
        }
        if (taken) {
            prompt::MsgBox(QStringLiteral("Column Name Already Exist..Please choose a different "
                                          "Name"),
                           prompt::vbOKOnly);
            continue;
        }
        watch->grdMW().SetDisplayCaption(watch::EditedComputeColumn().trimmed(), name);
        return;
    }
}

void frmComputation::Command2_Click() {
    hideEmpty();
}
