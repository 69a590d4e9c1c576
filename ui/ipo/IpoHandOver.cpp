/*
 * Finds an issue in the shared display list, turns its prices and discount into label text, and
 * passes its position on to the application window. Positions count from 1 throughout, which
 * leaves 0 free to mean that no issue matched.
 */
#include "ipo/IpoHandOver.h"

#include "core/forms/FormRegistry.h"
#include "core/vb/VbFormat.h"
#include "core/vb/VbNumber.h"
#include "ipo/frmIPOOrderEntry.h"
#include "ipo/frmIPOView.h"

namespace ipo {

QString UniqueSymbolOf(const CIPO& issue) {
    return QStringLiteral("7-") + issue.TeskInstrNo.trimmed();
}

int16_t PositionOfUnique(const QString& unique) {
    const CIPOCollection& list = *refdata::gIPODisplayList();
    const QString wanted = unique.trimmed();
    // The INT16_MAX bound keeps the cast below from wrapping; an issue beyond it is not found.
    for (int32_t i = 1; i <= list.Count() && i <= INT16_MAX; ++i) {
        if (UniqueSymbolOf(*list.Item(i)) == wanted) {
            return static_cast<int16_t>(i);
        }
    }
    return 0;
}

std::shared_ptr<const CIPO> DisplayIssue(int32_t position) {
    std::shared_ptr<const CIPO> issue = refdata::gIPODisplayList()->Item(position);
    // An empty record replaces a null one, so callers can read its fields without a test.
    return issue != nullptr ? issue : std::make_shared<const CIPO>();
}

QString Plain(double value) {
    return vb::CStr(value);
}

QString IssuePriceText(const CIPO& issue) {
    if (issue.BookBuildingFlag.trimmed() == QLatin1String("Book Building")) {
        // A floor of 95 and a cap of 100 read "95 TO 100".
        return Plain(issue.FloorPrice) + QStringLiteral(" TO ") + Plain(issue.CapPrice);
    }
    return Plain(issue.FloorPrice);
}

QString DiscountText(const CIPO& issue, bool formatted, bool& known) {
    const QString kind = issue.RetailDisAvil.trimmed();
    const QString value = issue.RetailDisVal.trimmed();
    // A value of 5 shows as "5.00" when formatted, and kind "P" then makes it "5.00%".
    const QString shown = formatted ? vb::Format(vb::Val(value), u"######0.00") : value;
    known = true;
    if (kind == QLatin1String("V")) {
        return shown;
    }
    if (kind == QLatin1String("P")) {
        return shown + QLatin1Char('%');
    }
    if (kind == QLatin1String("N")) {
        return QStringLiteral("NA");
    }
    known = false;
    return {};
}

void HandToEntryWindow(int16_t position, bool formattedDiscount) {
    forms::FormRegistry::Get<frmIPOView>().setUniqIPO(position);
    forms::FormRegistry::Get<frmIPOOrderEntry>().OpenForIssue(position, formattedDiscount);
}

}  // namespace ipo
