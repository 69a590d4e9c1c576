/*
 * Builds the calculator window and does its arithmetic. The constructor lays out input and output
 * boxes from small tables, and cmdCompute_Click checks the inputs, turns percentages into
 * fractions and days into years, and writes the results into the output boxes. The exercise type
 * chooses between BlackScholes and the tree in American, while the sensitivities come from the
 * closed formulas in both cases. The time value is worked out from two output boxes, so it has to
 * come last. The closed formulas keep no state; the tree works in two member arrays that are
 * overwritten on the next run.
 */
#include "options/frmOptionCalc.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/prompt/Prompt.h"
#include "core/vb/VbNumber.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/WindowFacts.h"
#include "shell/modules/WindowRegistration.h"
#include "widgets/button/isButton.h"

namespace pelkui_options {

void RegisterFrmOptionCalc() {
    modules::RegisterWindow<frmOptionCalc>(QStringLiteral("frmOptionCalc"))
        .child(modules::MenuItemCommand(menus::mniScripDetail));
}

}  // namespace pelkui_options

namespace {

constexpr int kEscape = 27;
constexpr int kBackspace = 8;
// Nodes at the last level of the tree, so 19 time steps; American accepts 2 up to the size of its
// arrays, 26.
constexpr int kNodes = 20;

QRect TwipsRect(int left, int top, int width, int height) {
    return {forms::Twips::toPx(left), forms::Twips::toPx(top), forms::Twips::toPx(width),
            forms::Twips::toPx(height)};
}

QLabel* AddLabel(QWidget* parent, const QString& name, const QString& text, int left, int top,
                 int width) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(TwipsRect(left, top, width, 285));
    return label;
}

QLineEdit* AddBox(QWidget* parent, const char* name, int left, int top, int width) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(TwipsRect(left, top, width, 300));
    return box;
}

QDateEdit* AddDate(QWidget* parent, const char* name, const QDate& date, int left, int top) {
    auto* picker = new QDateEdit(date, parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    picker->setGeometry(TwipsRect(left, top, 1800, 300));
    return picker;
}

forms::VbComboBox* AddList(QWidget* parent, const char* name,
                           std::initializer_list<const char*> items, int left, int top) {
    auto* list = new forms::VbComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setDropDownList(true);
    for (const char* item : items) {
        list->AddItem(QString::fromLatin1(item));
    }
    list->setGeometry(TwipsRect(left, top, 1800, 315));
    return list;
}

double Val(const QLineEdit* box) {
    return vb::Val(box->text());
}

void ShowNumber(QLineEdit* box, double value) {
    box->setText(vb::CStr(value));
}

}  // namespace

frmOptionCalc::frmOptionCalc() : VbForm(QStringLiteral("frmOptionCalc")) {
    setMdiChild(true);
    setHideOnClose(false);
    // Lets the window see keys before the focused box does, which is what makes Escape work from
    // anywhere in it.
    setKeyPreview(true);
    setCaption(QStringLiteral("Option Calculator"));
    resize(forms::Twips::toPx(9300), forms::Twips::toPx(5400));

    // Inputs on the left, one row each.
    constexpr int kLabelLeft = 240;
    constexpr int kBoxLeft = 2280;
    constexpr int kRow = 420;
    int top = 300;
    // Captures top by reference, so a label lands on the row that top stands at when the call is
    // made, set 15 twips lower than its box.
    auto row = [&](const char* label, int index) {
        AddLabel(this, QStringLiteral("Label%1").arg(index), QString::fromLatin1(label), kLabelLeft,
                 top + 15, 2000);
    };
    row("Type Of Option", 1);
    cmbOption_ = AddList(this, "cmbOption", {"Call", "Put"}, kBoxLeft, top);
    top += kRow;
    row("Exercise Type", 2);
    cmbType_ = AddList(this, "cmbType", {"American", "European"}, kBoxLeft, top);
    top += kRow;
    struct Input {
        const char* label;
        const char* name;
        const char* initial;
        bool percent;
        QLineEdit** box;
    };
    // The last column is the address of the member that receives the box, so a new input needs one
    // line here and a member, besides its check and use in cmdCompute_Click.
    const Input inputs[] = {
        {"Current Price (Rs)", "edtCurrentPri", "120", false, &edtCurrentPri_},
        {"Strike Price (Rs)", "edtStrikePri", "100", false, &edtStrikePri_},
        {"Interest Rate", "edtIntRate", "10", true, &edtIntRate_},
        {"Volatility", "edtVolatility", "5", true, &edtVolatility_},
        {"Dividend Yield", "edtDivident", "5", true, &edtDivident_},
    };
    // Numbers the labels from here on through inputs, dates and outputs. Labels 1 and 2 are taken
    // by the two lists, so the five inputs get 3 to 7, the dates 8 and 9 and the outputs 10 to 18.
    int index = 3;
    for (const Input& in : inputs) {
        row(in.label, index++);
        *in.box = AddBox(this, in.name, kBoxLeft, top, 1500);
        (*in.box)->setText(QString::fromLatin1(in.initial));
        (*in.box)->setAlignment(Qt::AlignRight);
        // The index has already moved on by one, so the percent sign beside Label5 is named
        // lblPercent6.
        if (in.percent) {
            AddLabel(this, QStringLiteral("lblPercent%1").arg(index), QStringLiteral("%"),
                     kBoxLeft + 1560, top + 15, 300);
        }
        // Digits and backspace only: no decimal point, no sign.
        onKeyPress(*in.box, [](int16_t& key) {
            if (key != kBackspace && (key < '0' || key > '9')) {
                key = 0;
            }
        });
        top += kRow;
    }
    row("Valuation Date", index++);
    DTPickerVal_ = AddDate(this, "DTPickerVal", QDate(2005, 6, 1), kBoxLeft, top);
    top += kRow;
    row("Exercise Date", index++);
    DTPickerEx_ = AddDate(this, "DTPickerEx", QDate::currentDate(), kBoxLeft, top);

    // Outputs on the right, read-only to the keyboard.
    auto* frame = new QGroupBox(QStringLiteral("Output Values"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(TwipsRect(4300, 120, 4800, 4200));
    struct Output {
        const char* label;
        const char* name;
        QLineEdit** box;
    };
    const Output basic[] = {
        {"Time to Expiration (Days)", "edtTimeExp", &edtTimeExp_},
        {"Option Price", "edtOptionVal", &edtOptionVal_},
        {"Intrinsic Value", "edtIntVal", &edtIntVal_},
        {"Time Value", "edtTimeVal", &edtTimeVal_},
    };
    const Output greek[] = {
        {"Delta", "edtDelta", &edtDelta_}, {"Gamma", "edtGamma", &edtGamma_},
        {"Theta", "edtTheta", &edtTheta_}, {"Vega", "edtVega", &edtVega_},
        {"Rho", "edtRho", &edtRho_},
    };
    // Heights in the frame are tight: the first heading at 300 puts its rows at 615, the second at
    // 2055 puts its rows at 2370, and the ninth output ends at 4050 of the frame's 4200 twips.
    // Another row needs a taller frame.
    constexpr int kOutRow = 345;
    int outTop = 300;
    auto heading = [&](const char* name, const char* text) {
        QLabel* label = AddLabel(frame, QString::fromLatin1(name), QString::fromLatin1(text), 120,
                                 outTop, 1800);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        outTop += kOutRow - 30;
    };
    // Takes the list as auto because the two arrays differ in length; outTop and index carry on
    // from one list to the next.
    auto outputs = [&](const auto& list) {
        for (const Output& out : list) {
            AddLabel(frame, QStringLiteral("Label%1").arg(index++), QString::fromLatin1(out.label),
                     240, outTop + 15, 2900);
            *out.box = AddBox(frame, out.name, 3180, outTop, 1440);
            (*out.box)->setReadOnly(true);
            (*out.box)->setAlignment(Qt::AlignRight);
            // The box is already read-only; dropping the key as well keeps it from having any
            // effect here.
            onKeyPress(*out.box, [](int16_t& key) { key = 0; });
            outTop += kOutRow;
        }
    };
    heading("lblBasic", "Basic");
    outputs(basic);
    outTop += 60;
    heading("lblGreek", "Greek");
    outputs(greek);

    auto* compute = new widgets::isButton(this, QStringLiteral("cmdCompute"));
    compute->setCaption(QStringLiteral("Compute"));
    compute->setGeometry(TwipsRect(6720, 4500, 1140, 360));
    connect(compute, &widgets::isButton::Click, this, [this] { cmdCompute_Click(); });
    auto* clear = new widgets::isButton(this, QStringLiteral("cmdClear"));
    clear->setCaption(QStringLiteral("Clear"));
    clear->setGeometry(TwipsRect(7980, 4500, 1140, 360));
    connect(clear, &widgets::isButton::Click, this, [this] { cmdClear_Click(); });

    frmposition();
}

void frmOptionCalc::frmposition() {
    Move(9135, 4425);
}

void frmOptionCalc::Load() {
    // Puts the dates and both lists back to their starting choices, but leaves the figures as they
    // are. The window is placed in design units first and scaled afterwards.
    err::Guard(QStringLiteral("frmOptionCalc.Form_Load"), [this] {
        DTPickerEx_->setDate(QDate::currentDate());
        DTPickerVal_->setDate(QDate(2005, 6, 1));
        cmbOption_->setText(QStringLiteral("Call"));
        cmbType_->setText(QStringLiteral("American"));
        frmposition();
        forms::ScaleFormToScreen(*this);
    });
}

void frmOptionCalc::KeyPress(int16_t& keyAscii) {
    if (keyAscii == kEscape) {
        // The key is used up before the window is unloaded, so nothing handles it a second time.
        keyAscii = 0;
        unloadForm();
    }
}

// A limit of 0 or less means no upper bound, which is how the two prices are checked. With a limit
// of 100, the value 100 passes and 101 fails; 0 fails in either case.
bool frmOptionCalc::CheckBox(QLineEdit* box, double most, const char* message) {
    const double value = Val(box);
    if (!box->text().isEmpty() && value > 0 && (most <= 0 || value <= most)) {
        return true;
    }
    prompt::MsgBox(QString::fromLatin1(message), prompt::vbInformation);
    box->clear();
    box->setFocus();
    return false;
}

void frmOptionCalc::cmdCompute_Click() {
    err::Guard(QStringLiteral("frmOptionCalc.cmdCompute_Click"), [this] {
        if (cmbOption_->Text().isEmpty()) {
            prompt::MsgBox(QStringLiteral("Choose Any Option Type"));
            cmbOption_->setFocus();
            return;
        }
        // The chain stops at the first box that fails, so the user gets one message at a time and
        // the focus stays on the box it speaks of.
        if (!CheckBox(edtCurrentPri_, 0, "Enter a Value greater than 0 for Current Price") ||
            !CheckBox(edtStrikePri_, 0, "Enter a Value greater than 0 for Strike Price") ||
            !CheckBox(edtIntRate_, 100, "Enter Value between 1 to 100 for Interest Rate") ||
            !CheckBox(edtVolatility_, 100, "Enter Value between 1 to 100 for Volatility") ||
            !CheckBox(edtDivident_, 100, "Enter Value between 1 to 100 for Dividend Yield")) {
            return;
        }
        if (cmbType_->Text().isEmpty()) {
            prompt::MsgBox(QStringLiteral("Choose Any Exercise Type"));
            cmbType_->setFocus();
            return;
        }
        // Days from valuation to exercise, negative when the dates are reversed. Equal dates give
        // 0 and are refused too, because the formulas divide by the square root of the time.
        const qint64 span = DTPickerVal_->date().daysTo(DTPickerEx_->date());
        if (span <= 0) {
            prompt::MsgBox(QStringLiteral("Exercise Date must be Greater than Valuation date"));
            DTPickerVal_->setFocus();
            return;
        }
        // The day count is kept as a 16-bit number.
        if (span > 32767) {
            prompt::MsgBox(
                QStringLiteral("Exercise Date must be within 32767 days of Valuation date"));
            DTPickerEx_->setFocus();
            return;
        }
        // Must be filled before T is computed below, since T is read back from this box.
        edtTimeExp_->setText(QString::number(span));

        const double S = Val(edtCurrentPri_);
        const double X = Val(edtStrikePri_);
        // Calendar days over a 365-day year: 73 days give 0.2. The rates below are percentages, so
        // 10 becomes 0.1.
        const double T = Val(edtTimeExp_) / 365.0;
        const double r = Val(edtIntRate_) / 100.0;
        const double v = Val(edtVolatility_) / 100.0;
        const double q = Val(edtDivident_) / 100.0;
        const bool call = cmbOption_->Text() == QLatin1String("Call");
        const bool european = cmbType_->Text() == QLatin1String("European");

        // What exercising now would bring, never below 0: with S at 120 and X at 100 a call shows
        // 20 and a put 0. Only the put's rounding depends on the exercise type, 4 places for
        // European and 5 for American.
        auto intrinsic = [&](int putPlaces) {
            if (call) {
                S > X ? ShowNumber(edtIntVal_, vb::Round(S - X, 5)) : edtIntVal_->setText("0");
            } else {
                X > S ? ShowNumber(edtIntVal_, vb::Round(X - S, putPlaces))
                      : edtIntVal_->setText("0");
            }
        };
        if (european) {
            intrinsic(4);
            ShowNumber(edtOptionVal_, BlackScholes(call, S, X, T, r, q, v));
        } else {
            // The tree returns an unrounded value, while BlackScholes rounds to 5 places itself.
            // When the tree refuses its inputs it returns 0, and 0 is then shown as the price.
            ShowNumber(edtOptionVal_, vb::Round(call ? Amcall(S, X, v, q, r, T, kNodes)
                                                     : Amput(S, X, v, q, r, T, kNodes),
                                                5));
            intrinsic(5);
        }
        // These take no account of early exercise: for an American option too they are the
        // closed-formula figures for a European one with the same inputs.
        ShowNumber(edtDelta_, Delta(call, S, X, T, r, q, v));
        ShowNumber(edtGamma_, Gamma(S, X, T, r, q, v));
        ShowNumber(edtVega_, Vega(S, X, T, r, q, v));
        ShowNumber(edtTheta_, Theta(call, S, X, T, r, q, v));
        // Rho is the one sensitivity that returns its full precision, so it is rounded here.
        ShowNumber(edtRho_, vb::Round(Rho(call, S, X, T, r, q, v), 5));
        // Reads both boxes back, so it must follow the option price and the intrinsic value in
        // either branch. A price of 23.66 over an intrinsic value of 20 leaves 3.66.
        ShowNumber(edtTimeVal_, vb::Round(Val(edtOptionVal_) - Val(edtIntVal_), 5));
    });
}

void frmOptionCalc::cmdClear_Click() {
    // The search goes through all levels of children, so it reaches the outputs inside the frame
    // as well as the inputs on the window.
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        // The date pickers carry line edits of their own; they keep their dates.
        if (qobject_cast<QDateEdit*>(box->parentWidget()) == nullptr) {
            box->clear();
        }
    }
}

// ---- The formulas ----

double frmOptionCalc::CND(double x) {
    // The polynomial below holds for positive x only, so a negative x is turned round by symmetry:
    // CND(-1) is 1 - CND(1), about 0.1587. The second call gets a positive value, so it goes no
    // deeper.
    if (x < 0) {
        return 1.0 - CND(-x);
    }
    if (x == 0) {
        return 0.5;
    }
    // Approximates the upper tail as the density times a fifth-degree polynomial in k and takes it
    // from 1. For x = 1, k is about 0.812 and the result about 0.8413.
    const double k = 1.0 / (1.0 + 0.2316419 * x);
    const double p =
        k * (0.31938153 +
             k * (-0.356563782 + k * (1.781477937 + k * (-1.821255978 + 1.330274429 * k))));
    return 1.0 - ND(x) * p;
}

double frmOptionCalc::ND(double x) {
    return std::exp(-x * x / 2.0) / std::sqrt(2.0 * 3.14159265358979);
}

namespace {

// The parts that the price and the sensitivities have in common.
struct Terms {
    double d1;
    double d2;
    double sqrtT;
};

Terms D(double S, double X, double T, double r, double q, double v) {
    const double sqrtT = std::sqrt(T);
    const double d1 = (std::log(S / X) + (r - q + v * v / 2.0) * T) / (v * sqrtT);
    return {d1, d1 - v * sqrtT, sqrtT};
}

}  // namespace

double frmOptionCalc::BlackScholes(bool kind, double S, double X, double T, double r, double q,
                                   double v) {
    const Terms t = D(S, X, T, r, q, v);
    // The stock is discounted by the yield and the strike by the interest rate. For the figures
    // above both probabilities are almost 1, so the call is worth about 114.15 - 90.48 = 23.66.
    const double value =
        kind ? S * std::exp(-q * T) * CND(t.d1) - X * std::exp(-r * T) * CND(t.d2)
             : X * std::exp(-r * T) * CND(-t.d2) - S * std::exp(-q * T) * CND(-t.d1);
    return vb::Round(value, 5);
}

double frmOptionCalc::Delta(bool kind, double S, double X, double T, double r, double q, double v) {
    const Terms t = D(S, X, T, r, q, v);
    // A call's delta lies between 0 and 1 and a put's between -1 and 0; for the same inputs they
    // differ by exp(-qT), apart from rounding.
    return vb::Round(std::exp(-q * T) * (kind ? CND(t.d1) : CND(t.d1) - 1.0), 5);
}

double frmOptionCalc::Gamma(double S, double X, double T, double r, double q, double v) {
    const Terms t = D(S, X, T, r, q, v);
    return vb::Round(ND(t.d1) * std::exp(-q * T) / (S * v * t.sqrtT), 5);
}

double frmOptionCalc::Vega(double S, double X, double T, double r, double q, double v) {
    const Terms t = D(S, X, T, r, q, v);
    // Per 1.00 of volatility, so a rise of one percentage point moves the price by about a
    // hundredth of this.
    return vb::Round(S * std::exp(-q * T) * ND(t.d1) * t.sqrtT, 5);
}

double frmOptionCalc::Theta(bool kind, double S, double X, double T, double r, double q, double v) {
    const Terms t = D(S, X, T, r, q, v);
    // The loss of value with time, the same for calls and puts; the yield and interest terms are
    // added with opposite signs. T is in years, so the result is per year, not per day.
    const double decay = -S * ND(t.d1) * v * std::exp(-q * T) / (2.0 * t.sqrtT);
    const double value =
        kind
            ? decay + q * S * CND(t.d1) * std::exp(-q * T) - r * X * std::exp(-r * T) * CND(t.d2)
            : decay - q * S * CND(-t.d1) * std::exp(-q * T) + r * X * std::exp(-r * T) * CND(-t.d2);
    return vb::Round(value, 5);
}

double frmOptionCalc::Rho(bool kind, double S, double X, double T, double r, double q, double v) {
    const Terms t = D(S, X, T, r, q, v);
    return kind ? T * X * std::exp(-r * T) * CND(t.d2) : -T * X * std::exp(-r * T) * CND(-t.d2);
}

double frmOptionCalc::Amcall(double S, double X, double v, double q, double r, double T,
                             int16_t nodes) {
    return American(true, S, X, v, q, r, T, nodes);
}

double frmOptionCalc::Amput(double S, double X, double v, double q, double r, double T,
                            int16_t nodes) {
    return American(false, S, X, v, q, r, T, nodes);
}

double frmOptionCalc::American(bool call, double S, double X, double v, double q, double r,
                               double T, int16_t nodes) {
    const int n = nodes;
    // Fewer than 2 nodes would leave no time step to divide T by, and more than the arrays hold
    // would write past their end.
    if (n < 2 || n > static_cast<int>(price_.size())) {
        return 0;
    }
    // The 20 nodes of the last level span 19 steps, so a year gives steps of 1/19.
    const double dt = T / (n - 1);
    const double b = std::exp((r - q) * dt);
    const double E = std::exp(v * v * dt);
    const double A = b * b + b * b * (E - 1.0) + 1.0;
    // The up factor is the larger root of b*u*u - A*u + b = 0. Since d is 1/u, an up move followed
    // by a down move returns to the same price, so a level has only one node more than the level
    // before it.
    const double u = (A + std::sqrt(A * A - 4.0 * b * b)) / (2.0 * b);
    const double d = 1.0 / u;
    const double p = (b - d) / (u - d);
    // Written as a negated test so that a NaN probability is refused as well as one outside 0 to
    // 1.
    if (!(1.0 - p > 0 && p > 0)) {
        prompt::MsgBox(QStringLiteral("Negative Probabilities ,Increase Volatility"));
        return 0;
    }
    auto payoff = [&](double at) { return call ? at - X : X - at; };
    // The last level, lowest price first: entry 0 has taken only down moves, and each entry above
    // replaces one down move with an up move, hence the factor u/d.
    price_[0] = S * std::pow(d, n - 1);
    for (int i = 1; i < n; ++i) {
        price_[i] = price_[i - 1] * (u / d);
    }
    for (int i = 0; i < n; ++i) {
        const bool inTheMoney = call ? price_[i] >= X : price_[i] <= X;
        value_[i] = inTheMoney ? payoff(price_[i]) : 0.0;
    }
    const double discount = std::exp(-r * dt);
    // Walks back one level per turn, in the same arrays. j must run upwards, because value_[j]
    // needs value_[j + 1] from the later level before it is overwritten. Multiplying a price by u
    // cancels one of its down moves, which gives the node one level earlier; after the last turn
    // price_[0] is back at S.
    for (int k = n; k >= 1; --k) {
        for (int j = 0; j < k - 1; ++j) {
            price_[j] = u * price_[j];
            value_[j] = ((1.0 - p) * value_[j] + p * value_[j + 1]) * discount;
            // The early exercise right: a node is worth at least what exercising there would pay.
            // A negative payoff never wins, as the held value is not below 0.
            value_[j] = std::max(value_[j], payoff(price_[j]));
        }
    }
    return value_[0];
}
