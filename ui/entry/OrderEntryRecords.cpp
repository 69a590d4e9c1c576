// The order records' helpers the tickets share: the master's equity symbol, the disclosed
// quantity's least percentage, the text rooms and the investor order a modification started
// from.

#include <QDate>

#include "core/err/Guard.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "core/vb/modStrings.h"
#include "entry/frmEQOrderEntry.h"
#include "pelk/common/exchanges.h"
#include "pelk/records/text_room.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMainRoutines.h"

using pelk::common::Exchange;
using session::Edition;

namespace entry {

QString MasterEquitySymbol(const QString& shown) {
    // Trimmed before the suffix test, so blanks around the shown symbol affect neither the test
    // nor the result; a symbol without a series suffix comes back merely trimmed.
    const QString symbol = vb::Trim(shown);
    return mdlMain::HasSeriesSuffix(symbol) ? mdlMain::StripSeriesSuffix(symbol) : symbol;
}

int32_t MinDisclosedPercent(const QString& x, const QString& t) {
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    // Points into the session's own table, which must hold at least nine entries as slot 8 is read
    // below. The slot numbers do not follow the order of the tests.
    const int32_t* pct = session::Flags().MinDisclosedPercent;
    const bool currency = t == QLatin1String("FUTCUR") || t == QLatin1String("OPTCUR");
    if (x == n.NseEquity && t == QLatin1String("EQUITY")) {
        return pct[0];
    }
    if (x == n.BseEquity && t == QLatin1String("EQUITY")) {
        return pct[1];
    }
    if (x == n.NseCurrency && currency) {
        return pct[4];
    }
    if (x == n.Mcx && currency) {
        return pct[5];
    }
    if (x == n.Ncd && t == QLatin1String("FUTCOM")) {
        return pct[7];
    }
    if (x == n.Mcd && t == QLatin1String("FUTCOM")) {
        return pct[6];
    }
    // Any pairing of exchange and product not matched above shares this slot, for example an
    // equity exchange with a futures product.
    return pct[8];
}

namespace {
// Serves both order records, which need only a rec member and a matching table of rooms. Just the
// first text that does not fit is reported.
template <typename Record, typename Rooms>
QString TooLongText(const Record& record, const Rooms& rooms) {
    const auto t = pelk::records::FirstTooLong(record.rec, rooms);
    return t ? QString::fromStdString(pelk::records::TooLongText(*t)) : QString();
}
}  // namespace

// An empty answer means that every text checked fits its room.
QString TooLong(const AddRecord& record) {
    return TooLongText(record, pelk::records::kOrderAddRoom);
}
QString TooLong(const ModifyRecord& record) {
    return TooLongText(record, pelk::records::kOrderModifyRoom);
}

InvestorRecord& InvestorOrderToModify() {
    // Created on the first call and kept until the program ends. Callers get a reference to this
    // one record, so a change made through it is seen by all of them, and the next modification
    // overwrites the last.
    static InvestorRecord record;
    return record;
}

}  // namespace entry
