// What the investor trade books make of a trade and of their boxes: the column tables, the grid
// values of a delivered trade, the value it adds to the totals and the query record.

#include <QLocale>

#include "books/frmInvestorTradeBook.h"
#include "books/frmTotal.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "core/vb/VbFormat.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "core/vb/modStrings.h"
#include "widgets/mHandlers.h"

using session::Edition;

namespace books {
namespace {

namespace rec = pelk::records;
using T = rec::ExecutionRowRec;
using grid::FieldKind;

constexpr FieldKind kText = FieldKind::Text;
constexpr FieldKind kInt = FieldKind::Int32;

// The price a row carries as the road left it: a number text, "0" when not above 0.
double Number(const QString& text) {
    return vb::Val(text);
}

// The factors of a non-equity trade: two ratios and the lot (the road put 1 for each 0).
double Factors(const notification::TradeQueryItem& item) {
    // Ratios of 1/2 and 3/1 with a lot of 10 give 0.5 * 3 * 10 = 15. The divisors are not tested
    // here: the function relies on the zeros having been replaced by 1 before the item arrives,
    // unlike OrderValue of the order book, which replaces them itself.
    return Number(item.text(&T::Number88)) / Number(item.text(&T::Number92)) *
           (Number(item.text(&T::Amount96)) / Number(item.text(&T::Amount100))) *
           Number(item.text(&T::Number104));
}

// The texts of the last query record: the record points into them until the next fill.
struct QueryTexts {
    // These strings own the characters the record points at. A short text may lie inside the
    // string object itself, so moving or copying this struct would leave the record's pointers
    // aimed at the old place; it is meant to stay where it is.
    std::u16string resume = u"0";
    std::u16string symbol;
    std::u16string investor;
    rec::ExecutionQueryRec record{};
};

QueryTexts& Query() {
    // One instance for the whole program, created on first use. Its fixed address is what keeps
    // the record's pointers usable between fills.
    static QueryTexts q;
    return q;
}

char16_t* Chars(std::u16string& text) {
    // Gives a writable, null-terminated pointer, also for an empty string. It holds until the
    // string is next changed, so take it after the last assignment.
    return text.data();
}

}  // namespace

// Returns a reference, so a caller can set the flag through it as well as read it.
bool& g_ShowTotals() {
    return blTotalsShown();  // one flag for every trade book and the totals window
}

namespace {

// What the cells of a delivered trade are worked out from.
struct InvestorTradeCells {
    // A reference to the caller's item, so the cells must not be kept beyond the call that fills
    // the row.
    const notification::TradeQueryItem& item;
    QString symbol;
    QString price;  // with the decimals of the symbol
    QString value;  // the trade value text
};

using InvestorTradeColumn = BookColumn<InvestorTradeCells>;

// The 23 columns of the investor trade book: the book's look, then the split view's, which puts
// the exchange's order number first.
std::vector<InvestorTradeColumn> MakeInvestorTradeColumns(int edition) {
    const bool e3 = edition == Edition::Mbrtl;
    const bool e4 = edition == Edition::Ulvan;
    using C = const InvestorTradeCells&;
    using V = QVariant;
    // Series and ScripGroup show the same field under two names. Ulvan shows ScripGroup and does
    // not offer Series at all; Mbrtl hides both but lets the user bring in Series; the other
    // editions show Series.
    const ColumnLook series{
        .size = 10, .width = 10, .visible = !e3 && !e4, .customising = !e4, .sorting = false};
    const ColumnLook group{
        .size = 10, .width = 69, .visible = e4, .customising = e4, .sorting = false};
    const ColumnLook exchOrder{.size = 50, .width = 93};
    // The number closing an entry is its position in the split view, counted from 0. ExchOrder
    // Ref. No takes 0, which moves the fifteen columns listed before it up by one, to 1 to 15,
    // while those after it keep 16 to 22. The numbers must stay unique and without gaps when a
    // column is added.
    return {
        {"Investor ID",
         kText,
         [](C c) -> V { return c.item.text(&T::InvestorId); },
         {.size = 50, .width = 84, .visible = false},
         {.size = 50, .width = 84, .visible = false},
         1},
        {"Pelk TimeStamp",
         kText,
         [](C c) -> V {
             return modStrings::DispDate(c.item.raw.SystemDate) + u' ' +
                    mHandlers::FormatHHMMSS(c.item.text(&T::Timestamp));
         },
         {.size = 50, .width = 135, .visible = false},
         {.size = 50, .width = 135, .visible = false},
         2},
        {"Exch",
         kText,
         [](C c) -> V { return mdlEnum::GetExchangeName(c.item.raw.Exchange); },
         {.size = 50, .width = 33},
         {.size = 50, .width = 33, .visible = false},
         3},
        {"Symbol",
         kText,
         [](C c) -> V { return c.symbol; },
         {.size = 50, .width = 72},
         {.size = 50, .width = 72},
         4},
        {"Series", kText, [](C c) -> V { return c.item.text(&T::Series); }, series, series, 5},
        {"ScripGroup", kText, [](C c) -> V { return c.item.text(&T::Series); }, group, group, 6},
        {"B/S",
         kText,
         [](C c) -> V { return mdlEnum::GetBuySellName(c.item.raw.Side); },
         {.size = 50, .width = 34, .sorting = false},
         {.size = 50, .width = 34, .sorting = false},
         7},
        {"Exec.Qty",
         kInt,
         [](C c) -> V { return c.item.raw.ExecutedQty; },
         {.size = 0, .width = 52, .right = true, .sorting = false},
         {.size = 0, .width = 52, .right = true, .sorting = false},
         8},
        {"Trade Price",
         kText,
         [](C c) -> V { return c.price; },
         {.size = 50, .width = 62, .right = true, .decimals = 4, .sorting = false},
         {.size = 50, .width = 62, .right = true, .decimals = 4, .sorting = false},
         9},
        {"Trade Value",
         kText,
         [](C c) -> V { return c.value; },
         {.size = 50,
          .width = 51,
          .right = true,
          .decimals = 4,
          .visible = false,
          .sorting = false},
         {.size = 50,
          .width = 51,
          .right = true,
          .decimals = 4,
          .visible = false,
          .sorting = false},
         10},
        {"Segment",
         kText,
         [](C c) -> V { return mdlEnum::GetProductName(c.item.raw.Segment); },
         {.size = 50, .width = 61},
         {.size = 50, .width = 61},
         11},
        {"Settlor ID",
         kText,
         [](C c) -> V {
             // Trimmed before the lookup, so that padding does not spoil the match, and again on
             // the result.
             return vb::Trim(mdlGenericCodes::GetCustodianID(vb::Trim(c.item.text(&T::SettlorId))));
         },
         {.size = 50, .width = 61},
         {.size = 50, .width = 61},
         12},
        {"Sett.No",
         kText,
         [](C c) -> V { return QString::number(c.item.raw.SettlementNo); },
         {.size = 50, .width = 51, .visible = false, .sorting = false},
         {.size = 50, .width = 51, .visible = false, .sorting = false},
         13},
        {"Trade Ref. No",
         kText,
         [](C c) -> V { return c.item.text(&T::TradeRef); },
         {.size = 50, .width = 80, .visible = false, .sorting = false},
         {.size = 50, .width = 80, .visible = false, .sorting = false},
         14},
        {"Order Ref. No",
         kText,
         [](C c) -> V { return c.item.text(&T::OrderRef); },
         {.size = 50, .width = 74, .sorting = false},
         {.size = 50, .width = 74, .visible = false, .sorting = false},
         15},
        {"ExchOrder Ref. No", kText, [](C c) -> V { return c.item.text(&T::ExchangeOrderNo); },
         exchOrder, exchOrder, 0},
        {"ExchTrade Ref. No",
         kText,
         [](C c) -> V { return c.item.text(&T::ExchangeTradeNo); },
         {.size = 50, .width = 89, .sorting = false},
         {.size = 50, .width = 89, .visible = false, .sorting = false},
         16},
        {"Exch TimeStamp",
         kText,
         [](C c) -> V {
             // Here the date is in the date field and the time in the time field; the order lookup
             // record has the two the other way round, so this line cannot be copied between the
             // books.
             return modStrings::DispDate(c.item.raw.ExchangeDate) + u' ' +
                    modStrings::DispTime(QString::number(c.item.raw.ExchangeTime));
         },
         {.size = 50, .width = 89, .visible = false},
         {.size = 50, .width = 89, .visible = false},
         17},
        {"SenderID",
         kText,
         [](C c) -> V { return c.item.text(&T::SenderId); },
         {.size = 50, .width = 30, .visible = false},
         {.size = 50, .width = 30, .visible = false},
         18},
        {"BrokerType",
         kText,
         [](C c) -> V { return mdlEnum::GetLocalForeignName(c.item.raw.BrokerType); },
         {.size = 50, .width = 121, .visible = false, .customising = false, .sorting = false},
         {.size = 50, .width = 121, .visible = false, .customising = false, .sorting = false},
         19},
        {"ContractID",
         kText,
         [](C c) -> V { return c.item.text(&T::ContractId); },
         {.size = 50, .width = 121, .visible = false},
         {.size = 50, .width = 121, .visible = false},
         20},
        // The row's board code; the scrip-group lookup of the instrument key is not kept here.
        {"Board",
         kText,
         [](C c) -> V {
             // The upper limit comes from the board table itself, so boards added there are
             // accepted without a change here. A code outside the table leaves the cell empty.
             const int32_t b = c.item.raw.Board;
             return b >= 0 && b <= mdlEnum::Tables().MarketBoard.LastName()
                        ? vb::Trim(mdlEnum::GetMarketBoardName(b))
                        : QString();
         },
         {.size = 50, .width = 30, .visible = false},
         {.size = 50, .width = 30, .visible = false},
         21},
        {"Reference ID",
         kText,
         [](C c) -> V { return vb::Trim(c.item.text(&T::ReferenceId)); },
         {.size = 50, .width = 184, .visible = false, .sorting = e4},
         {.size = 50, .width = 72, .visible = e4},
         22},
    };
}

}  // namespace

std::vector<ColumnDef> InvestorTradeColumns(int edition, bool split) {
    return ViewColumns(TableOf(edition, MakeInvestorTradeColumns).columns, split);
}

// Builds the grid fields of one trade from the item and the two texts the caller supplies. Price
// and value are worked out up front and handed to the column lambdas through the cells.
TradeFields InvestorTradeRow(const notification::TradeQueryItem& item, const QString& gPrice,
                             const QString& gtradevalue) {
    const T& r = item.raw;
    const QString symbol = item.text(&T::Symbol);
    const int16_t segment = mdlGenericCodes::GetMarketSegmentNo(symbol);
    // This text is for display: it is rounded to the symbol's decimals and follows the default
    // locale's separators. The value below is therefore calculated from gPrice and not from this
    // text.
    const QString price =
        QLocale().toString(Number(gPrice), 'f', mdlGenericCodes::GetDecimalPlaces(symbol));
    QString value;
    // For segment 2 the supplied trade value is formatted as it is. For the others it is
    // calculated: price 2.5, quantity 4 and factors of 10 make 100, written "100.0000" in segment
    // 1 and "100.00" elsewhere.
    if (segment == 2) {
        value = mdlGenericCodes::FormatPrice(gtradevalue, 0);
    } else {
        const double v = Number(gPrice) * r.ExecutedQty * Factors(item);
        value = vb::Format(v, segment == 1 ? u"#######0.0000" : u"#######0.00");
    }
    // The values do not follow the edition, only the looks.
    TradeFields fields;
    // The temporary cells live until this call ends, which is long enough for the lambdas to read
    // them while fields is being filled.
    FillValues(TableOf(1, MakeInvestorTradeColumns), InvestorTradeCells{item, symbol, price, value},
               fields);
    return fields;
}

// Gives the trade's value as a number for the totals, unrounded. Whether the factors apply is
// decided by the product text passed in, not by the symbol's segment as in InvestorTradeRow; for
// EQUITY the factors are not evaluated.
double InvestorTradeValue(const notification::TradeQueryItem& item, const QString& gPrice,
                          const QString& product) {
    const double pq = Number(gPrice) * item.raw.ExecutedQty;
    return product == QLatin1String("EQUITY") ? pq : pq * Factors(item);
}

// Packs a date into one number, year first: 5 March 2024 gives 20240305. Month and day are padded
// to two digits, since without that the example would shrink to 202435 and dates would no longer
// sort by number. A null date gives 0.
int32_t DateNumber(const QDate& date) {
    const QString text = QString::number(date.year()) +
                         QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')) +
                         QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
    return text.toInt();
}

const rec::ExecutionQueryRec& FillTradeQuery(const TradeQueryChoice& c) {
    QueryTexts& q = Query();
    rec::ExecutionQueryRec& r = q.record;
    // Clears the previous query, so fields not set below go out as zero or null.
    r = {};
    // Stays in force for product texts other than the three tested below.
    int32_t product = 5;
    if (c.product == QLatin1String("EQUITY")) {
        product = vb::CLng(mdlEnum::GetInstrumentTypeCode(0));
    } else if (c.product == QLatin1String("CURFUT")) {
        product = vb::CLng(mdlEnum::GetInstrumentTypeCode(5));
    } else if (c.product == QLatin1String("FUTCOM")) {
        product = vb::CLng(mdlEnum::GetInstrumentTypeCode(6));
    }
    r.Product = product;
    // The class depends on one question, equity or not: kind 0 for EQUITY and kind 8 for the rest.
    r.InstrumentClass =
        vb::CLng(mdlEnum::GetInstrumentKindCode(c.product == QLatin1String("EQUITY") ? 0 : 8));
    r.StartDate = DateNumber(c.start);
    r.EndDate = DateNumber(c.end);
    r.Exchange = vb::CLng(mdlEnum::GetExchangeCode(mdlEnum::GetExchangeIndexByName(c.exchange)));
    r.CashMargin = 3;
    // The board choice counts in the Ulvan edition alone; the other editions query with 6 whatever
    // the choice holds.
    r.Board = c.edition == Edition::Ulvan ? mdlEnum::GetMarketBoardIndexByName(c.board) : 6;
    r.ResumeDate = 0;
    // The texts are set before their addresses are taken, because assigning to a string can move
    // its characters and leave an earlier pointer stale.
    q.resume.assign(1, u'0');
    q.symbol.clear();
    q.investor = c.investor.toStdU16String();
    r.ResumeTime = Chars(q.resume);
    // The symbol is sent as an empty text, not as a null pointer.
    r.Symbol = Chars(q.symbol);
    r.InvestorId = Chars(q.investor);
    // The reference leads to the shared record, so the next call changes what an earlier caller
    // sees; a query has to be sent or copied, texts included, before that.
    return r;
}

}  // namespace books
