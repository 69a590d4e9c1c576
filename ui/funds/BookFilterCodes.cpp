/*
 * Turns the filter texts that the order books show into the integer codes of their query. Payment
 * mode and client type are matched against literals here, while a status text is first mapped to
 * its code table name and then looked up.
 */
#include "funds/BookFilterCodes.h"

#include "core/refdata/mdlEnum.h"

namespace funds {

int32_t BookModeCode(const QString& choice) {
    const QString c = choice.trimmed();
    if (c == QLatin1String("Online Bank")) {
        return 0;
    }
    if (c == QLatin1String("Third Party Bank Transfer")) {
        return 2;
    }
    if (c == QLatin1String("Investment A/C")) {
        return 3;
    }
    // No choice gives 1.
    return c == QLatin1String("Cheque/DD") ? 4 : 5;
}

int32_t BookClientTypeCode(const QString& choice) {
    return choice == QLatin1String("Registered")     ? 0
           : choice == QLatin1String("UnRegistered") ? 1
                                                     : 2;
}

int32_t FundOrderStatusCodeOf(const QString& name) {
    // Two steps: name to table index, then index to code text. A missing name and a code that is
    // no integer both give 16.
    const int32_t index = mdlEnum::GetFundOrderStatusIndexByName(name);
    if (index < 0) {
        return 16;
    }
    bool ok = false;
    const int32_t code = mdlEnum::GetFundOrderStatusCode(index).toInt(&ok);
    return ok ? code : 16;
}

int32_t BookStatusCode(const QString& choice) {
    const QString name =
        choice == QLatin1String("Accepted")            ? QStringLiteral("Application Processed")
        : choice == QLatin1String("Exchange Rejected") ? QStringLiteral("R&T Rejected")
                                                       : choice;
    return FundOrderStatusCodeOf(name);
}

}  // namespace funds
