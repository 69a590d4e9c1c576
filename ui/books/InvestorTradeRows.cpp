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
    return Number(item.text(&T::Number88)) / Number(item.text(&T::Number92)) *
           (Number(item.text(&T::Amount96)) / Number(item.text(&T::Amount100))) *
           Number(item.text(&T::Number104));
}

// The texts of the last query record: the record points into them until the next fill.
struct QueryTexts {
    std::u16string resume = u"0";
    std::u16string symbol;
    std::u16string investor;
    rec::ExecutionQueryRec record{};
};

QueryTexts& Query() {
    static QueryTexts q;
    return q;
}

char16_t* Chars(std::u16string& text) {
    return text.data();
}

}  // namespace

bool& g_ShowTotals() {
    return blTotalsShown();  // one flag for every trade book and the totals window
}

namespace {

// What the cells of a delivered trade are worked out from.
struct InvestorTradeCells {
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
    const ColumnLook series{10, 10, false, 0, !e3 && !e4, !e4, false};
    const ColumnLook group{10, 69, false, 0, e4, e4, false};
    const ColumnLook exchOrder{50, 93, false, 0, true, true, true};
    return {
        {"Investor ID",
         kText,
         [](C c) -> V { return c.item.text(&T::InvestorId); },
         {50, 84, false, 0, false, true, true},
         {50, 84, false, 0, false, true, true},
         1},
        {"Pelk TimeStamp",
         kText,
         [](C c) -> V {
             return modStrings::DispDate(c.item.raw.SystemDate) + u' ' +
                    mHandlers::FormatHHMMSS(c.item.text(&T::Timestamp));
         },
         {50, 135, false, 0, false, true, true},
         {50, 135, false, 0, false, true, true},
         2},
        {"Exch",
         kText,
         [](C c) -> V { return mdlEnum::GetExchangeName(c.item.raw.Exchange); },
         {50, 33, false, 0, true, true, true},
         {50, 33, false, 0, false, true, true},
         3},
        {"Symbol",
         kText,
         [](C c) -> V { return c.symbol; },
         {50, 72, false, 0, true, true, true},
         {50, 72, false, 0, true, true, true},
         4},
        {"Series", kText, [](C c) -> V { return c.item.text(&T::Series); }, series, series, 5},
        {"ScripGroup", kText, [](C c) -> V { return c.item.text(&T::Series); }, group, group, 6},
        {"B/S",
         kText,
         [](C c) -> V { return mdlEnum::GetBuySellName(c.item.raw.Side); },
         {50, 34, false, 0, true, true, false},
         {50, 34, false, 0, true, true, false},
         7},
        {"Exec.Qty",
         kInt,
         [](C c) -> V { return c.item.raw.ExecutedQty; },
         {0, 52, true, 0, true, true, false},
         {0, 52, true, 0, true, true, false},
         8},
        {"Trade Price",
         kText,
         [](C c) -> V { return c.price; },
         {50, 62, true, 4, true, true, false},
         {50, 62, true, 4, true, true, false},
         9},
        {"Trade Value",
         kText,
         [](C c) -> V { return c.value; },
         {50, 51, true, 4, false, true, false},
         {50, 51, true, 4, false, true, false},
         10},
        {"Segment",
         kText,
         [](C c) -> V { return mdlEnum::GetProductName(c.item.raw.Segment); },
         {50, 61, false, 0, true, true, true},
         {50, 61, false, 0, true, true, true},
         11},
        {"Settlor ID",
         kText,
         [](C c) -> V {
             return vb::Trim(mdlGenericCodes::GetCustodianID(vb::Trim(c.item.text(&T::SettlorId))));
         },
         {50, 61, false, 0, true, true, true},
         {50, 61, false, 0, true, true, true},
         12},
        {"Sett.No",
         kText,
         [](C c) -> V { return QString::number(c.item.raw.SettlementNo); },
         {50, 51, false, 0, false, true, false},
         {50, 51, false, 0, false, true, false},
         13},
        {"Trade Ref. No",
         kText,
         [](C c) -> V { return c.item.text(&T::TradeRef); },
         {50, 80, false, 0, false, true, false},
         {50, 80, false, 0, false, true, false},
         14},
        {"Order Ref. No",
         kText,
         [](C c) -> V { return c.item.text(&T::OrderRef); },
         {50, 74, false, 0, true, true, false},
         {50, 74, false, 0, false, true, false},
         15},
        {"ExchOrder Ref. No", kText, [](C c) -> V { return c.item.text(&T::ExchangeOrderNo); },
         exchOrder, exchOrder, 0},
        {"ExchTrade Ref. No",
         kText,
         [](C c) -> V { return c.item.text(&T::ExchangeTradeNo); },
         {50, 89, false, 0, true, true, false},
         {50, 89, false, 0, false, true, false},
         16},
        {"Exch TimeStamp",
         kText,
         [](C c) -> V {
             return modStrings::DispDate(c.item.raw.ExchangeDate) + u' ' +
                    modStrings::DispTime(QString::number(c.item.raw.ExchangeTime));
         },
         {50, 89, false, 0, false, true, true},
         {50, 89, false, 0, false, true, true},
         17},
        {"SenderID",
         kText,
         [](C c) -> V { return c.item.text(&T::SenderId); },
         {50, 30, false, 0, false, true, true},
         {50, 30, false, 0, false, true, true},
         18},
        {"BrokerType",
         kText,
         [](C c) -> V { return mdlEnum::GetLocalForeignName(c.item.raw.BrokerType); },
         {50, 121, false, 0, false, false, false},
         {50, 121, false, 0, false, false, false},
         19},
        {"ContractID",
         kText,
         [](C c) -> V { return c.item.text(&T::ContractId); },
         {50, 121, false, 0, false, true, true},
         {50, 121, false, 0, false, true, true},
         20},
        // The row's board code; the scrip-group lookup of the instrument key is not kept here.
        {"Board",
         kText,
         [](C c) -> V {
             const int32_t b = c.item.raw.Board;
             return b >= 0 && b <= mdlEnum::Tables().MarketBoard.LastName()
                        ? vb::Trim(mdlEnum::GetMarketBoardName(b))
                        : QString();
         },
         {50, 30, false, 0, false, true, true},
         {50, 30, false, 0, false, true, true},
         21},
        {"Reference ID",
         kText,
         [](C c) -> V { return vb::Trim(c.item.text(&T::ReferenceId)); },
         {50, 184, false, 0, false, true, e4},
         {50, 72, false, 0, e4, true, true},
         22},
    };
}

}  // namespace

std::vector<ColumnDef> InvestorTradeColumns(int edition, bool split) {
    return ViewColumns(TableOf(edition, MakeInvestorTradeColumns).columns, split);
}

TradeFields InvestorTradeRow(const notification::TradeQueryItem& item, const QString& gPrice,
                             const QString& gtradevalue) {
    const T& r = item.raw;
    const QString symbol = item.text(&T::Symbol);
    const int16_t segment = mdlGenericCodes::GetMarketSegmentNo(symbol);
    const QString price =
        QLocale().toString(Number(gPrice), 'f', mdlGenericCodes::GetDecimalPlaces(symbol));
    QString value;
    if (segment == 2) {
        value = mdlGenericCodes::FormatPrice(gtradevalue, 0);
    } else {
        const double v = Number(gPrice) * r.ExecutedQty * Factors(item);
        value = vb::Format(v, segment == 1 ? u"#######0.0000" : u"#######0.00");
    }
    // The values do not follow the edition, only the looks.
    TradeFields fields;
    FillValues(TableOf(1, MakeInvestorTradeColumns), InvestorTradeCells{item, symbol, price, value},
               fields);
    return fields;
}

double InvestorTradeValue(const notification::TradeQueryItem& item, const QString& gPrice,
                          const QString& product) {
    const double pq = Number(gPrice) * item.raw.ExecutedQty;
    return product == QLatin1String("EQUITY") ? pq : pq * Factors(item);
}

int32_t DateNumber(const QDate& date) {
    const QString text = QString::number(date.year()) +
                         QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0')) +
                         QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
    return text.toInt();
}

const rec::ExecutionQueryRec& FillTradeQuery(const TradeQueryChoice& c) {
    QueryTexts& q = Query();
    rec::ExecutionQueryRec& r = q.record;
    r = {};
    int32_t product = 5;
    if (c.product == QLatin1String("EQUITY")) {
        product = vb::CLng(mdlEnum::GetInstrumentTypeCode(0));
    } else if (c.product == QLatin1String("CURFUT")) {
        product = vb::CLng(mdlEnum::GetInstrumentTypeCode(5));
    } else if (c.product == QLatin1String("FUTCOM")) {
        product = vb::CLng(mdlEnum::GetInstrumentTypeCode(6));
    }
    r.Product = product;
    r.InstrumentClass =
        vb::CLng(mdlEnum::GetInstrumentKindCode(c.product == QLatin1String("EQUITY") ? 0 : 8));
    r.StartDate = DateNumber(c.start);
    r.EndDate = DateNumber(c.end);
    r.Exchange = vb::CLng(mdlEnum::GetExchangeCode(mdlEnum::GetExchangeIndexByName(c.exchange)));
    r.CashMargin = 3;
    r.Board = c.edition == Edition::Ulvan ? mdlEnum::GetMarketBoardIndexByName(c.board) : 6;
    r.ResumeDate = 0;
    q.resume.assign(1, u'0');
    q.symbol.clear();
    q.investor = c.investor.toStdU16String();
    r.ResumeTime = Chars(q.resume);
    r.Symbol = Chars(q.symbol);
    r.InvestorId = Chars(q.investor);
    return r;
}

}  // namespace books
