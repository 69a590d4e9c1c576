// The checks of a bulk order line against the reference data and the session's limits, and the
// order-add record of one row.

#include <cmath>

#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "entry/BulkOrderFile.h"
#include "pelk/common/exchanges.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/mdlMainRoutines.h"

using pelk::common::Exchange;
using session::Edition;

namespace bulk {
namespace {

// Compared both with the Product column and with the kind that KindOfProduct returns.
const QString kEquity = QStringLiteral("EQUITY");

// Empty text is not a number here. QChar::isDigit also accepts the digits of other scripts, so the
// bound of 127 keeps the test to 0 to 9. A sign, a point or a space fails it too.
bool AllDigits(const QString& t) {
    if (t.isEmpty()) {
        return false;
    }
    for (const QChar c : t) {
        if (!c.isDigit() || c.unicode() > 127) {
            return false;
        }
    }
    return true;
}

// Empty text passes, as the loop finds nothing to object to; CheckLine calls this only for an
// investor ID that is present.
bool Alphanumeric(const QString& t) {
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))) {
            return false;
        }
    }
    return true;
}

// A whole number, one decimal, or the allowed numbers of decimals as multiples of 5.
bool DecimalForm(const QString& t, bool fourDecimals) {
    // A trailing point or a second one is refused before the decimals are cut out, so at least one
    // digit follows the point below.
    if (t.endsWith(QLatin1Char('.')) || t.count(QLatin1Char('.')) > 1) {
        return false;
    }
    for (const QChar c : t) {
        if (!(c == QLatin1Char('.') || (c.unicode() >= '0' && c.unicode() <= '9'))) {
            return false;
        }
    }
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        return true;
    }
    // One decimal always fits, since 0.1 is 0.10. Two must end in 0 or 5: "10.05" passes and
    // "10.07" does not. Four count only with fourDecimals, so "10.0025" passes as a price but not
    // as a trigger price. Three, or more than four, are refused.
    const QString decimals = t.mid(dot + 1);
    if (decimals.size() == 1) {
        return true;
    }
    if (decimals.size() == 2 || (fourDecimals && decimals.size() == 4)) {
        return decimals.toInt() % 5 == 0;
    }
    return false;
}

// The result carries no sign of a failed reading, so CheckLine tests the form of the quantity and
// prices before it compares their values.
double Num(const QString& t) {
    return vb::Val(t);
}

// Price text times 10000, to the nearest whole number (halves to even); 0 for an empty text.
bool Units(const QString& text, int32_t& out) {
    // The range is tested on the double, before the conversion to 32 bits: 214748.36 becomes
    // 2147483600 and fits, 214748.37 does not. The negated condition also refuses a NaN. On
    // failure out keeps its old value.
    const double v = Num(text) * 10000;
    if (!(v > -2147483647.0 && v < 2147483647.0)) {
        return false;
    }
    out = vb::CLng(v);
    return true;
}

// An investor the dealer does not hold: sent, the server would refuse the row only after the
// rows before it had gone out.
QString InvestorRefusal(const QString& client) {
    // An empty ID gives no reason here because CheckLine has its own for it. Until the investor
    // master is loaded no name can be looked up, so the test is skipped rather than refusing every
    // row.
    if (client.isEmpty() || !startup::State().IsInvestorMasterLoaded ||
        !vb::Trim(mdlLineReader::GetInvestorName(client)).isEmpty()) {
        return {};
    }
    return QStringLiteral("investor ") + client + QStringLiteral(" is not in your investor list");
}

}  // namespace

// Each stage runs only while row.refusal is empty, so a row keeps its first reason, including one
// from ReadLines, and refused rows stay in the result. The form tests of CheckLine must precede
// LotAndTick, which turns the same texts into numbers. When ReadLines fails it returns no rows, so
// its message passes through unchanged.
FileContent ReadFile(const QString& path, int edition) {
    FileContent out = ReadLines(path, edition);
    for (LoadedRow& row : out.rows) {
        if (row.refusal.isEmpty()) {
            row.refusal = CheckLine(row.fields, row.symbol);
        }
        if (row.refusal.isEmpty() && !row.symbol.isEmpty()) {
            row.refusal = LotAndTick(row.fields, row.symbol);
        }
        // The record the row would send: a value it cannot carry is shown at loading, not
        // when the pass reaches the row.
        if (row.refusal.isEmpty()) {
            entry::AddRecord record;
            QString code;
            // The reason goes straight into row.refusal, which stays empty on success. The record
            // and its code are dropped: this is a trial run for the reason alone.
            FillRecord(ValuesOf(row), edition, record, code, row.refusal);
        }
        if (row.refusal.isEmpty()) {
            row.refusal = InvestorRefusal(vb::Trim(row.fields[ClientId]));
        }
    }
    return out;
}

// Returns at the first test that fails, so the order of the tests decides which reason is shown.
// The line needs at least kColumns fields, which ReadLines ensures. Types, sides and segments are
// compared exactly: "buy" is not "BUY".
QString CheckLine(const QStringList& f, const QString& cSymbol) {
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    const QString& exch = f[Exch];
    const QString& product = f[Product];
    const QString& symbol = f[Symbol];
    const QString& qty = f[Qty];
    const QString& price = f[Price];
    const QString& trigger = f[TriggerPrice];
    const QString& type = f[PriceType];
    const QString& side = f[Side];
    const QString& segment = f[Segment];
    const QString& client = f[ClientId];
    // 1: the fields the price type needs, and those it must not have.
    const bool needed = !exch.isEmpty() && !product.isEmpty() && !symbol.isEmpty() &&
                        !segment.isEmpty() && !qty.isEmpty() && !client.isEmpty() &&
                        !side.isEmpty() && !type.isEmpty();
    // These four branches also catch a missing required field, under the message of the line's
    // price type. A type that is none of the four passes them all and is refused by its own test
    // further down.
    if (type == QLatin1String("MKT") && (!needed || !price.isEmpty() || !trigger.isEmpty())) {
        return QStringLiteral("a market order needs its fields and no price or trigger price");
    }
    // On the BseEquity market a stop market order is refused even when its fields are complete.
    if (type == QLatin1String("STPMKT") &&
        (!needed || trigger.isEmpty() || !price.isEmpty() || exch == n.BseEquity)) {
        return QStringLiteral("a stop market order needs a trigger price and no price");
    }
    if (type == QLatin1String("LMT") && (!needed || price.isEmpty() || !trigger.isEmpty())) {
        return QStringLiteral("a limit order needs a price and no trigger price");
    }
    if (type == QLatin1String("STPLMT") && (!needed || price.isEmpty() || trigger.isEmpty())) {
        return QStringLiteral("a stop limit order needs a price and a trigger price");
    }
    if (!client.isEmpty() && !Alphanumeric(client)) {
        return QStringLiteral("the investor ID may hold letters and digits only");
    }

    // 3: the symbol's form, which also gives the symbol looked up.
    QString lookup;
    // An equity symbol arrives as FullSymbol built it, such as "ABC (A)". With a series, the whole
    // text is looked up; without one, only the two Rix markets accept the bare symbol.
    if (product == kEquity) {
        if (mdlMain::HasSeriesSuffix(cSymbol)) {
            if (!mdlMain::IsValidSeriesSuffix(cSymbol)) {
                return QStringLiteral("the series is not well formed");
            }
            lookup = cSymbol;
        } else if (exch == n.RixFirst || exch == n.RixSecond) {
            lookup = symbol;
        } else {
            return QStringLiteral("the symbol needs its series");
        }
    } else {
        // Derivative products such as FUTIDX have six letters, and the contract's symbol must
        // start with the same six.
        if (symbol.left(6) != product) {
            return QStringLiteral("the symbol does not begin with its product");
        }
        lookup = symbol;
    }
    // 4: a quantity is a whole number of digits.
    if (!AllDigits(qty)) {
        return QStringLiteral("the quantity is not a whole number");
    }
    // Neither form test lets a minus sign through, so a negative price stops here. The price may
    // have four decimals, the trigger price at most two.
    if (!price.isEmpty() && !DecimalForm(price, true)) {
        return QStringLiteral("the price is not in steps of 0.05");
    }
    if (!trigger.isEmpty() && !DecimalForm(trigger, false)) {
        return QStringLiteral("the trigger price is not in steps of 0.05");
    }
    if (symbol.isEmpty()) {
        return QStringLiteral("the symbol is empty");
    }
    // Only a market of the session's exchange list: any other text would send the order to
    // whichever market its record's codes fall on.
    const QStringList markets = mdlGenericCodes::ExchangeChoices().entries;
    if (!markets.contains(exch)) {
        return QStringLiteral("the exchange ") + exch +
               QStringLiteral(" is none of this session's markets (") +
               markets.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    if (!mdlGenericCodes::CheckSymbolValidation(vb::Trim(lookup), exch, product)) {
        return QStringLiteral("the symbol is not known on ") + exch;
    }
    if (!price.isEmpty() && !(Num(price) > 0)) {
        return QStringLiteral("the price is not above zero");
    }
    const auto& limits = session::Flags();
    if (Num(qty) > limits.SupervisorQtyLimit) {
        return QStringLiteral("the quantity is above the supervisor's limit");
    }
    const bool market = type == QLatin1String("MKT") || type == QLatin1String("STPMKT");
    // Market and stop market orders have no price to multiply, so their value counts as 0 and the
    // quantity limit above is the one that bears on them. A limit order of 200 at 50.5 counts as
    // 10100. The value limit is kept as text, hence Num.
    const double value = market ? 0 : Num(price) * Num(qty);
    if (value > Num(limits.SupervisorValueLimit)) {
        return QStringLiteral("the order value is above the supervisor's limit");
    }
    if (!(type == QLatin1String("MKT") || type == QLatin1String("STPMKT") ||
          type == QLatin1String("LMT") || type == QLatin1String("STPLMT"))) {
        return QStringLiteral("the price type is not MKT, LMT, STPMKT or STPLMT");
    }
    const bool stop = type == QLatin1String("STPMKT") || type == QLatin1String("STPLMT");
    if (stop && !(Num(trigger) > 0)) {
        return QStringLiteral("the trigger price is not above zero");
    }
    if (type == QLatin1String("MKT") && !price.isEmpty() && !trigger.isEmpty()) {
        return QStringLiteral("a market order has no prices");
    }
    if ((type == QLatin1String("LMT") || type == QLatin1String("STPLMT")) && !(Num(price) > 0)) {
        return QStringLiteral("the price is not above zero");
    }
    // The limit must leave room for the order to trade once triggered. With a trigger of 100, a
    // buy at 99.95 and a sell at 100.05 are refused; a price equal to the trigger passes for both
    // sides.
    if (type == QLatin1String("STPLMT")) {
        const bool buy = side == QLatin1String("BUY");
        const bool sell = side == QLatin1String("SELL") || side == QLatin1String("SELL SHORT");
        if ((buy || sell) && trigger.isEmpty()) {
            return QStringLiteral("the trigger price is empty");
        }
        if (buy && Num(price) < Num(trigger)) {
            return QStringLiteral("a stop limit buy's price is below its trigger price");
        }
        if (sell && Num(price) > Num(trigger)) {
            return QStringLiteral("a stop limit sell's price is above its trigger price");
        }
    }
    if (!(side == QLatin1String("BUY") || side == QLatin1String("SELL") ||
          side == QLatin1String("SELL SHORT"))) {
        return QStringLiteral("the side is not BUY, SELL or SELL SHORT");
    }
    // True when the text equals one of the values exactly, case included.
    const auto in = [](const QString& t, std::initializer_list<const char*> values) {
        for (const char* v : values) {
            if (t == QLatin1String(v)) {
                return true;
            }
        }
        return false;
    };
    // Equity goes as DELIVERY or INTRADAY, futures as CARYFWD or INTRADAY, options as CARYFWD
    // only. This test sets no segment for a product outside these five.
    if ((product == kEquity && !in(segment, {"DELIVERY", "INTRADAY"})) ||
        (in(product, {"FUTIDX", "FUTSTK"}) && !in(segment, {"CARYFWD", "INTRADAY"})) ||
        (in(product, {"OPTIDX", "OPTSTK"}) && segment != QLatin1String("CARYFWD"))) {
        return QStringLiteral("the segment does not suit the product");
    }
    if (side == QLatin1String("SELL SHORT") &&
        !(segment == QLatin1String("DELIVERY") && product == kEquity)) {
        return QStringLiteral("a short sale is an equity delivery order");
    }
    if (client.isEmpty()) {
        return QStringLiteral("the investor ID is empty");
    }
    return {};
}

// A product without a known kind has no lot or tick to test and passes, as does a lot or tick of
// zero. With a lot of 100, a quantity of 150 leaves 50 and is refused.
QString LotAndTick(const QStringList& f, const QString& cSymbol) {
    const QString kind = mdlLineReader::KindOfProduct(f[Product]);
    if (kind.isEmpty()) {
        return {};
    }
    const QString exch = f[Exch].toUpper();
    const bool equity = kind == kEquity;
    const QString symbol = equity ? entry::MasterEquitySymbol(cSymbol) : cSymbol;
    const int32_t lot = equity ? mdlLineReader::GetLotSize(symbol, exch, kind,
                                                           mdlGenericCodes::GetBoardCode(f[Board]))
                               : mdlLineReader::GetLotSize(symbol, exch, kind);
    const double tick = mdlLineReader::GetTickSize(symbol, exch, kind);
    const double qty = Num(f[Qty]);
    if (qty != 0 && lot > 0 && vb::CLng(qty) % lot != 0) {
        return QStringLiteral("the quantity is not a multiple of the lot of ") +
               QString::number(lot);
    }
    const QString& type = f[PriceType];
    const bool market = type == QLatin1String("MKT") || type == QLatin1String("STPMKT");
    // Price and tick are compared as whole ten-thousandths because a remainder of doubles such as
    // 0.05 is inexact. A tick of 0.25 is 2500 units; a price of 100.10 is 1001000, which leaves
    // 1000, so it is refused.
    const int64_t tickUnits = std::llround(tick * 10000);
    const double price = Num(f[Price]);
    if (!market && price != 0 && tickUnits > 0 && std::llround(price * 10000) % tickUnits != 0) {
        return QStringLiteral("the price is not a multiple of the tick");
    }
    return {};
}

// The record is built in a local and copied to out only at the end, so a false return leaves out
// untouched; code may already be set by then. It takes RowValues rather than a checked line, so it
// tests the number texts itself.
bool FillRecord(const RowValues& row, int edition, entry::AddRecord& out, QString& code,
                QString& reason) {
    entry::AddRecord next;
    auto& r = next.rec;
    r.Exchange = mdlEnum::GetExchangeIndexByName(row.exch);
    // Only Vey takes its fill type from the row; the other markets get a fixed one, whatever the
    // FillType column says.
    switch (r.Exchange) {
        case Exchange::Bse:
            r.FillType = 5;
            break;
        case Exchange::Vey:
            r.FillType = mdlEnum::GetEdition4FillTypeIndexByName(row.fillType);
            break;
        default:
            r.FillType = 0;  // the other markets take the day order
            break;
    }
    r.OrderType = mdlEnum::GetOrderTypeIndexByName(row.priceType);
    r.SegmentNo = mdlGenericCodes::GetSegmentNoByDisplayName(row.exch, row.symbol);
    r.Settlement = mdlEnum::GetProductIndexByName(row.segment);
    QString symbol = row.symbol;
    // Only the two Rix markets have boards: another market knows no symbol with a suffix.
    if ((edition == Edition::Mbrtl || edition == Edition::Ulvan) &&
        (r.Exchange == Exchange::Rix || r.Exchange == Exchange::Vey)) {
        // The segment number above is looked up with the symbol as it stands in the row. The board
        // goes on afterwards, and before SetText, so that the length test at the end counts it.
        symbol += QLatin1Char('-') + mdlGenericCodes::GetBoardCode(row.board);
    }
    next.SetText(entry::AddRecord::Symbol, symbol);
    const QString qty = vb::Trim(row.qty);
    const QString expiry = vb::Trim(row.expDate);
    // Digits alone are not enough: "3000000000" is all digits but too large for the 32-bit field.
    if (!AllDigits(qty) || !vb::FitsLong(Num(qty))) {
        reason = QStringLiteral("the quantity ") + row.qty + QStringLiteral(" is not a number");
        return false;
    }
    if (!expiry.isEmpty() && (!AllDigits(expiry) || !vb::FitsLong(Num(expiry)))) {
        reason =
            QStringLiteral("the validity date ") + row.expDate + QStringLiteral(" is not a date");
        return false;
    }
    r.Quantity = vb::CLng(Num(qty));
    // Both prices are stored in ten-thousandths, 100.05 as 1000500. An empty price becomes 0,
    // which ReportText later reads as an order without a price.
    if (!Units(row.price, r.Price) || !Units(row.triggerPrice, r.TriggerPrice)) {
        reason = QStringLiteral("the price is too large for an order");
        return false;
    }
    next.SetText(entry::AddRecord::Investor, row.clientId);
    r.Side = mdlEnum::GetBuySellIndexByName(row.side);
    r.ValidityDate = expiry.isEmpty() ? 0 : vb::CLng(Num(expiry));
    // The file has no column for this field and the five after it, so they are the same for every
    // bulk row.
    r.DisclosedQty = 0;
    r.MinFillQty = 0;
    r.ProtectionPct = 0;
    r.InstrumentKind = 8;
    r.BulkFlag = 1;
    r.PriceConfirmed = 1;
    next.SetText(entry::AddRecord::Settlor, QString());
    next.SetText(entry::AddRecord::ShortSell, QString());
    // ReportText recognises a derivative by this code, so the two texts must stay the same in both
    // places. The board suffix stands at the end and does not affect the test.
    code = symbol.startsWith(QLatin1String("FUT")) || symbol.startsWith(QLatin1String("OPT"))
               ? QStringLiteral("DRORADRQ")
               : QStringLiteral("EQORADRQ");
    // Runs once all texts are set; an empty answer means that they fit, and also clears the
    // caller's reason.
    reason = entry::TooLong(next);
    if (!reason.isEmpty()) {
        return false;
    }
    out = next;
    return true;
}

QString ReportText(const RowValues& row, const entry::AddRecord& add, const QString& code) {
    const auto& r = add.rec;
    const bool derivative = code == QLatin1String("DRORADRQ");
    // A row without a price, a stop market order included, is reported with MKT both as its type
    // and as its price.
    const bool priced = r.Price != 0;
    const bool vey = r.Exchange == Exchange::Vey;
    QString head = QStringLiteral("   Pelk :  EQUITY ");
    if (derivative) {
        if (r.SegmentNo == 1 || r.SegmentNo == 8) {
            head = QStringLiteral("   Pelk :  Currency Derivative ");
        } else if (r.SegmentNo == 0 || r.SegmentNo == 9) {
            head = QStringLiteral("   Pelk :  Commodity Derivative ");
        } else {
            head = QStringLiteral("   Pelk :  Equity Derivative ");
        }
    }
    // A derivative shows the symbol as the record carries it, with a board suffix if one was
    // added; an equity shows the row's own symbol.
    const QString symbol =
        derivative ? vb::Trim(add.Text(entry::AddRecord::Symbol)) : vb::Trim(row.symbol);
    const QString price =
        priced ? (derivative ? row.price : vb::Trim(row.price)) : QStringLiteral("MKT");
    // The row's fill type appears only for an equity on Vey, and every other row reads DAY.
    const QString fill = vey && !derivative ? row.fillType : QStringLiteral("DAY");
    return head + (priced ? row.priceType : QStringLiteral("MKT")) +
           (vey ? QStringLiteral(" Batch Order Sent ") : QStringLiteral(" Bulk Order Sent ")) +
           vb::Trim(row.segment) + QLatin1Char(' ') + symbol + QLatin1Char(' ') + row.exch +
           QLatin1Char(' ') + vb::Trim(row.side) + QLatin1Char(' ') + QString::number(r.Quantity) +
           QStringLiteral(" @ ") + price + QStringLiteral(" (") + fill +
           QStringLiteral(") for Client ") + row.clientId;
}

}  // namespace bulk
