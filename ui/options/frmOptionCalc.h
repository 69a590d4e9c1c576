#pragma once
// The option calculator: values one option on a stock from typed figures, a European one by the
// closed formula with a continuous dividend yield and an American one by a 20-node binomial
// tree, with the intrinsic and time values and five sensitivities. It sends and receives
// nothing.

#include <array>
#include <cstdint>

#include "core/forms/VbForm.h"

class QDateEdit;
class QLineEdit;
namespace forms {
class VbComboBox;
}
namespace widgets {
class isButton;
}

class frmOptionCalc : public forms::VbForm {
    Q_OBJECT
public:
    frmOptionCalc();

    Q_INVOKABLE void cmdCompute_Click();
    Q_INVOKABLE void cmdClear_Click();
    void frmposition();

    // kind: true for a call. Rates, yield and volatility as fractions, T in years.
    static double BlackScholes(bool kind, double S, double X, double T, double r, double q,
                               double v);
    static double Delta(bool kind, double S, double X, double T, double r, double q, double v);
    static double Gamma(double S, double X, double T, double r, double q, double v);
    static double Vega(double S, double X, double T, double r, double q, double v);
    static double Theta(bool kind, double S, double X, double T, double r, double q, double v);
    static double Rho(bool kind, double S, double X, double T, double r, double q, double v);
    static double CND(double x);
    static double ND(double x);
    double Amcall(double S, double X, double v, double q, double r, double T, int16_t nodes);
    double Amput(double S, double X, double v, double q, double r, double T, int16_t nodes);

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;

private:
    double American(bool call, double S, double X, double v, double q, double r, double T,
                    int16_t nodes);
    // Checks a box that must hold a number above 0 (and at most `most` when given); on failure
    // shows the message, empties and focuses the box.
    bool CheckBox(QLineEdit* box, double most, const char* message);

    forms::VbComboBox* cmbOption_;
    forms::VbComboBox* cmbType_;
    QLineEdit* edtCurrentPri_;
    QLineEdit* edtStrikePri_;
    QLineEdit* edtIntRate_;
    QLineEdit* edtVolatility_;
    QLineEdit* edtDivident_;
    QDateEdit* DTPickerVal_;
    QDateEdit* DTPickerEx_;
    QLineEdit* edtTimeExp_;
    QLineEdit* edtOptionVal_;
    QLineEdit* edtIntVal_;
    QLineEdit* edtTimeVal_;
    QLineEdit* edtDelta_;
    QLineEdit* edtGamma_;
    QLineEdit* edtTheta_;
    QLineEdit* edtVega_;
    QLineEdit* edtRho_;
    // The tree's node prices and values; the 20-node tree uses entries 0 to 19.
    std::array<double, 26> price_{};
    std::array<double, 26> value_{};
};
