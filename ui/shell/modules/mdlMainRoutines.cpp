// The symbol, time, price-step and file routines of mdlMain.

#include <cmath>
#include <cstdint>

#include "core/err/Guard.h"
#include "core/files/IniFile.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "core/vb/modStrings.h"
#include "pelk/platform/files.h"
#include "pelk/platform/paths.h"
#include "shell/modules/mdlMainRoutines.h"

namespace mdlMain {
namespace {

// Prices and steps in 1/10000, the unit the records carry.
constexpr double kPriceUnits = 10000.0;

// Only the presence of both brackets counts, not their order: ")(" passes as well.
bool HoldsBoth(const QString& text) {
    return text.contains(u'(') && text.contains(u')');
}

// NSE series have two letters, so a list entry reads "ABC (EQ)": a bracketed pair of
// characters closing the symbol is a suffix too, beside the three-character tail.
bool EndsInTwoCharacterSuffix(const QString& symbol) {
    // For "ABC (EQ)" n is 8: position 4 holds the opening and position 7 the closing bracket, with
    // "EQ" between. The length test has to come first, as n - 4 would otherwise index before the
    // text.
    const qsizetype n = symbol.size();
    if (n < 4 || symbol[n - 4] != u'(' || symbol[n - 1] != u')') {
        return false;
    }
    const QString inside = symbol.mid(n - 3, 2);
    return !inside.contains(u'(') && !inside.contains(u')');
}

}  // namespace

QString DispexchTime(int32_t time) {
    QString shown;
    err::Guard(QStringLiteral("mdlMain.DispexchTime"), [&] {
        QString text = QString::number(time);
        // Eight digits have lost the leading zero of the hour: 93015000 becomes "093015000" and
        // shows as 09:30:15. Nine digits such as 143000000 give 14:30:00 directly, and fewer than
        // seven leave the result empty.
        if (text.size() == 8) {
            text.prepend(u'0');
        }
        if (text.size() < 7) {
            return;
        }
        shown = text.left(2) + u':' + text.mid(2, 2) + u':' + text.mid(4, 2);
    });
    return shown;
}

QString GetLeadingLetters(const QString& text) {
    qsizetype n = 0;
    while (n < text.size()) {
        // Upper-cased for the test only: "Nifty50" gives "Nifty" in its own case. Letters outside
        // A to Z end the run like digits do.
        const char16_t upper = text[n].toUpper().unicode();
        if (upper < u'A' || upper > u'Z') {
            break;
        }
        ++n;
    }
    return text.left(n);
}

QString GetInstrumentTypeFromSymbol(const QString& contract, const QString& second) {
    if (!second.isEmpty()) {
        return QStringLiteral("EQUITY");
    }
    static const QStringList kDerivativeTypes = {
        QStringLiteral("FUTIDX-"), QStringLiteral("OPTIDX-"), QStringLiteral("OPTSTK-"),
        QStringLiteral("FUTCUR-"), QStringLiteral("FUTCOM-"), QStringLiteral("FUTIRD-"),
        QStringLiteral("OPTCUR-")};
    // The hyphen is part of the match: "FUTIDX-ABC" gives "FUTIDX", while "FUTIDXABC" counts as
    // equity.
    if (kDerivativeTypes.contains(contract.left(7)) ||
        vb::Trim(contract).left(7) == QStringLiteral("FUTSTK-")) {
        return contract.left(6);
    }
    return QStringLiteral("EQUITY");
}

bool HasSeriesSuffix(const QString& symbol) {
    // "ABC(E)" passes by its last three characters; "ABC (EQ)" ends in "EQ)" and needs the second
    // test. Both look at the untrimmed symbol, so a blank after the bracket makes the answer
    // false.
    return HoldsBoth(vb::Trim(symbol)) &&
           (HoldsBoth(symbol.right(3)) || EndsInTwoCharacterSuffix(symbol));
}

bool IsValidSeriesSuffix(const QString& symbol) {
    const QString trimmed = vb::Trim(symbol);
    if (!HoldsBoth(trimmed) ||
        !(HoldsBoth(vb::Trim(symbol.right(3))) || EndsInTwoCharacterSuffix(symbol))) {
        return false;
    }
    // Stricter than HasSeriesSuffix: the pieces cut at each kind of bracket must be equal in
    // number, and an empty pair "()" anywhere is refused.
    const qsizetype opening = modStrings::SplitString(symbol, u"(", u"\\", true).size();
    const qsizetype closing = modStrings::SplitString(symbol, u")", u"\\", true).size();
    return opening == closing && !trimmed.contains(QStringLiteral("()"));
}

QString StripSeriesSuffix(const QString& symbol) {
    // A symbol too short to hold a suffix has nothing left.
    if (symbol.size() < 3) {
        return {};
    }
    // "ABC (EQ)" loses four characters and the blank, leaving "ABC". The suffix is not checked
    // for, so "ABCDE" would come back as "AB"; call this only for symbols known to have one.
    const qsizetype tail = EndsInTwoCharacterSuffix(symbol) ? 4 : 3;
    return vb::Trim(symbol.left(symbol.size() - tail));
}

QString GetSeriesFromSymbol(const QString& symbol) {
    QString series;
    err::Guard(QStringLiteral("mdlMain.GetSeriesFromSymbol::") + symbol, [&] {
        if (EndsInTwoCharacterSuffix(symbol)) {
            series = symbol.mid(symbol.size() - 3, 2);
            return;
        }
        const QString tail = symbol.right(3);
        if (tail.size() < 2) {
            err::Raise(err::kInvalidCall);
        }
        // The outer two characters of the tail are dropped: "(E)" gives "E". As in
        // StripSeriesSuffix nothing checks that they are brackets.
        series = tail.mid(1, tail.size() - 2);
    });
    return series;
}

double RoundToStep(double value, double step, bool roundUp) {
    // Whole units make the remainder exact, which a division of doubles would not be. With step
    // 0.05 the value 10.07 is 100700 over 500: 201 steps and a remainder, so 10.05 below and 10.10
    // above.
    const int64_t units = std::llround(value * kPriceUnits);
    const int64_t stepUnits = std::llround(step * kPriceUnits);
    // A step that rounds to zero units has no grid; returning here also keeps the remainder below
    // from dividing by zero.
    if (stepUnits == 0) {
        return value;
    }
    if (units % stepUnits == 0) {
        // On the grid: the value itself, without the noise of its binary fraction.
        return static_cast<double>(units) / kPriceUnits;
    }
    int64_t steps = units / stepUnits;
    // Integer division cuts towards zero, so a negative quotient is already one too high: -10.07
    // by 0.05 gives -201 and is lowered to -202, which is -10.10. Rounding up then gives -10.05.
    if ((units % stepUnits != 0) && ((units < 0) != (stepUnits < 0))) {
        --steps;  // the whole number below the quotient
    }
    if (roundUp) {
        ++steps;
    }
    return static_cast<double>(steps * stepUnits) / kPriceUnits;
}

bool IsFileAlreadyOpen(const QString& path) {
    // Stays false when the check itself fails, so false does not prove that the file is free.
    bool held = false;
    err::Guard(QStringLiteral("mdlMain.IsFileAlreadyOpen"),
               [&] { held = platform::FileHeldElsewhere(platform::MapPath(path.toStdString())); });
    return held;
}

int32_t GetTickerMode() {
    int32_t mode = 0;
    err::Guard(QStringLiteral("mdlMain.GetTickerMode"), [&] {
        const files::IniFile themes(session::ConfigFilePath(QStringLiteral("themes.ini")));
        const QString text =
            themes.read(QStringLiteral("TradeTicker"), QStringLiteral("TickerMode"), {}, 255);
        // Val reads the leading number, so "2x" counts as 2 and gives 1, while "abc" counts as 0.
        // The file is opened anew at each call, independently of ThemesIni().
        mode = !text.isEmpty() && vb::Val(text) > 0 ? 1 : 0;
    });
    return mode;
}

}  // namespace mdlMain
