/*
 * Reads name and value from an index record and converts between numbers and grouped text. The
 * name decides both the divisor in Value and the decimals, so the two must agree on the currency
 * pairs.
 */
#include "market/IndexRecord.h"

#include "core/vb/VbFormat.h"
#include "core/vb/VbNumber.h"

namespace market::indexrec {

namespace rec = pelk::records;

bool IsCurrencyPair(const QString& name) {
    return name == QLatin1String("USDINR") || name == QLatin1String("GBPINR") ||
           name == QLatin1String("JPYINR") || name == QLatin1String("EURINR");
}

QString Name(const notification::IndexItem& item) {
    return item.text(&rec::IndexRowRec::IndexId).trimmed();
}

int Decimals(const QString& name) {
    return IsCurrencyPair(name) ? 4 : 2;
}

double Value(const notification::IndexItem& item) {
    // Held single-precision, as the windows always showed it.
    const float divisor = IsCurrencyPair(Name(item)) ? 10000.0F : 100.0F;
    // Raw 1234565 becomes about 12345.6504 as a float, which two decimals show as 12,345.65.
    return static_cast<double>(static_cast<float>(item.raw.Value) / divisor);
}

QString Grouped(double value, int decimals) {
    return vb::Format(value, decimals == 4 ? u"#,##0.0000" : u"#,##0.00");
}

double Number(const QString& text) {
    const QString t = text.trimmed();
    // Commas are dropped for the test only.
    if (t.isEmpty() || !vb::IsNumeric(QString(t).remove(u','))) {
        return 0;
    }
    return vb::CDbl(t);
}

}  // namespace market::indexrec
