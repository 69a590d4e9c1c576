// What the investor trade books make of a trade and of their boxes: the column tables, the grid
// values of a delivered trade, the value it adds to the totals and the query record.

#include <QLocale>

#include "books/frmInvestorTradeBook.h"
#include "books/frmTotal.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/vb/VbFormat.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "core/vb/modStrings.h"
#include "widgets/mHandlers.h"

namespace books {
namespace {

namespace rec = pelk::records;
using T = rec::ExecutionRowRec;
using grid::FieldKind;

constexpr FieldKind kText = FieldKind::Text;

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

std::vector<TradeColumn> InvestorTradeColumns(int edition, bool split) {
    const bool e3 = edition == 3;
    const bool e4 = edition == 4;
    const TradeColumn series{"Series", 10, false, 0, false, !e3 && !e4, e4, kText, 10};
    const TradeColumn group{"ScripGroup", 69, false, 0, false, e4, !e4, kText, 10};
    const TradeColumn exchOrder{"ExchOrder Ref. No", 93, false, 0, true, true, false, kText, 50};
    if (!split) {
        return {
            {"Investor ID", 84, false, 0, true, false, false, kText, 50},
            {"Pelk TimeStamp", 135, false, 0, true, false, false, kText, 50},
            {"Exch", 33, false, 0, true, true, false, kText, 50},
            {"Symbol", 72, false, 0, true, true, false, kText, 50},
            series,
            group,
            {"B/S", 34, false, 0, false, true, false, kText, 50},
            {"Exec.Qty", 52, true, 0, false, true, false, FieldKind::Int32, 0},
            {"Trade Price", 62, true, 4, false, true, false, kText, 50},
            {"Trade Value", 51, true, 4, false, false, false, kText, 50},
            {"Segment", 61, false, 0, true, true, false, kText, 50},
            {"Settlor ID", 61, false, 0, true, true, false, kText, 50},
            {"Sett.No", 51, false, 0, false, false, false, kText, 50},
            {"Trade Ref. No", 80, false, 0, false, false, false, kText, 50},
            {"Order Ref. No", 74, false, 0, false, true, false, kText, 50},
            exchOrder,
            {"ExchTrade Ref. No", 89, false, 0, false, true, false, kText, 50},
            {"Exch TimeStamp", 89, false, 0, true, false, false, kText, 50},
            {"SenderID", 30, false, 0, true, false, false, kText, 50},
            {"BrokerType", 121, false, 0, false, false, true, kText, 50},
            {"ContractID", 121, false, 0, true, false, false, kText, 50},
            {"Board", 30, false, 0, true, false, false, kText, 50},
            {"Reference ID", 184, false, 0, e4, false, false, kText, 50},
        };
    }
    return {
        exchOrder,
        {"Investor ID", 84, false, 0, true, false, false, kText, 50},
        {"Pelk TimeStamp", 135, false, 0, true, false, false, kText, 50},
        {"Exch", 33, false, 0, true, false, false, kText, 50},
        {"Symbol", 72, false, 0, true, true, false, kText, 50},
        series,
        group,
        {"B/S", 34, false, 0, false, true, false, kText, 50},
        {"Exec.Qty", 52, true, 0, false, true, false, FieldKind::Int32, 0},
        {"Trade Price", 62, true, 4, false, true, false, kText, 50},
        {"Trade Value", 51, true, 4, false, false, false, kText, 50},
        {"Segment", 61, false, 0, true, true, false, kText, 50},
        {"Settlor ID", 61, false, 0, true, true, false, kText, 50},
        {"Sett.No", 51, false, 0, false, false, false, kText, 50},
        {"Trade Ref. No", 80, false, 0, false, false, false, kText, 50},
        {"Order Ref. No", 74, false, 0, false, false, false, kText, 50},
        {"ExchTrade Ref. No", 89, false, 0, false, false, false, kText, 50},
        {"Exch TimeStamp", 89, false, 0, true, false, false, kText, 50},
        {"SenderID", 30, false, 0, true, false, false, kText, 50},
        {"BrokerType", 121, false, 0, false, false, true, kText, 50},
        {"ContractID", 121, false, 0, true, false, false, kText, 50},
        {"Board", 30, false, 0, true, false, false, kText, 50},
        {"Reference ID", 72, false, 0, true, e4, false, kText, 50},
    };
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
    // The row's board code; the scrip-group lookup of the instrument key is not kept here.
    QString board;
    if (r.Board >= 0 && r.Board <= mdlEnum::Tables().MarketBoard.LastName()) {
        board = vb::Trim(mdlEnum::GetMarketBoardName(r.Board));
    }
    const QString exchange = mdlEnum::GetExchangeName(r.Exchange);
    const QString systemTime = mHandlers::FormatHHMMSS(item.text(&T::Timestamp));
    const QString pelkStamp = modStrings::DispDate(r.SystemDate) + u' ' + systemTime;
    const QString exchStamp = modStrings::DispDate(r.ExchangeDate) + u' ' +
                              modStrings::DispTime(QString::number(r.ExchangeTime));
    return {
        {QStringLiteral("Investor ID"), item.text(&T::InvestorId)},
        {QStringLiteral("Pelk TimeStamp"), pelkStamp},
        {QStringLiteral("Exch"), exchange},
        {QStringLiteral("Symbol"), symbol},
        {QStringLiteral("B/S"), mdlEnum::GetBuySellName(r.Side)},
        {QStringLiteral("Exec.Qty"), r.ExecutedQty},
        {QStringLiteral("Trade Price"), price},
        {QStringLiteral("Trade Value"), value},
        {QStringLiteral("Segment"), mdlEnum::GetProductName(r.Segment)},
        {QStringLiteral("Sett.No"), QString::number(r.SettlementNo)},
        {QStringLiteral("Trade Ref. No"), item.text(&T::TradeRef)},
        {QStringLiteral("Order Ref. No"), item.text(&T::OrderRef)},
        {QStringLiteral("ExchOrder Ref. No"), item.text(&T::ExchangeOrderNo)},
        {QStringLiteral("ExchTrade Ref. No"), item.text(&T::ExchangeTradeNo)},
        {QStringLiteral("Series"), item.text(&T::Series)},
        {QStringLiteral("ScripGroup"), item.text(&T::Series)},
        {QStringLiteral("Exch TimeStamp"), exchStamp},
        {QStringLiteral("SenderID"), item.text(&T::SenderId)},
        {QStringLiteral("Settlor ID"),
         vb::Trim(mdlGenericCodes::GetCustodianID(vb::Trim(item.text(&T::SettlorId))))},
        {QStringLiteral("Board"), board},
        {QStringLiteral("BrokerType"), mdlEnum::GetLocalForeignName(r.BrokerType)},
        {QStringLiteral("ContractID"), item.text(&T::ContractId)},
        {QStringLiteral("Reference ID"), vb::Trim(item.text(&T::ReferenceId))},
    };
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
    r.Board = c.edition == 4 ? mdlEnum::GetMarketBoardIndexByName(c.board) : 6;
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
