/*
 * Turns queried investor orders into grid cell values, and grid rows back into the records and
 * message lines of an order or a cancel. The column table and the row readers meet in the column
 * names: the table's lambdas produce the cells, and the fillers ask for fields by the same names,
 * so renaming a column or changing its text format can alter what is sent. Filter texts are mapped
 * to query codes separately. The two fillers write into program-wide records whose text pointers
 * borrow from owners stored beside them, so a filled record must be used before the next fill of
 * its kind.
 */
#include "books/InvestorOrderRows.h"

#include <array>
#include <cmath>

#include "books/InvestorBookParts.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"
#include "core/vb/modStrings.h"
#include "pelk/platform/bstr.h"
#include "pelk/records/orders.h"
#include "pelk/records/queries.h"
#include "shell/notification/Items.h"

namespace rec = pelk::records;
using grid::FieldKind;

using session::Edition;

namespace books {
namespace {

using R = rec::OrderLookupRecord;
using invbook::Bstr;
using invbook::PriceOf;
using invbook::WholeOf;

// Prices travel in the record as whole ten-thousandths: 12.345 becomes 123450. The product is
// rounded before the cast because a binary fraction can land just under the whole number, and the
// cast alone would then cut one unit off.
int32_t Ten000ths(const QString& text) {
    return static_cast<int32_t>(std::nearbyint(PriceOf(text) * 10000.0));
}

// The program-wide records and the texts their references point at.
struct InvestorOrderSet {
    rec::InvestorOrderRec record{};
    // One owner for each of the eight text pointers that FillInvestorOrder sets. A slot must not
    // be reassigned once its pointer is in the record, or the record would point at released text.
    std::array<platform::Bstr, 8> texts;
};
InvestorOrderSet& OrderSet() {
    // Built on the first call and kept until the program ends. Callers share this one object, so a
    // second fill overwrites what an earlier caller still refers to.
    static InvestorOrderSet set;
    return set;
}
struct CancelSet {
    rec::OrderCancelRec record{};
    // Owners of the investor, order reference and time texts of the cancel, under the same rule as
    // the order's texts.
    std::array<platform::Bstr, 3> texts;
};
CancelSet& Cancel() {
    static CancelSet set;
    return set;
}

// What the cells of a queried order are worked out from.
struct QueriedOrderCells {
    // Held by reference, so the cells are good only while the queried item is alive;
    // QueriedOrderValues builds and uses them within one call.
    const QueriedOrderItem& item;
    int edition;
    QString product;
    // Worked out once from the product name and shared by the Price, Avg.Price and Trigger Price
    // cells.
    int decimals;
    QString symbol;
    double price;  // 0 for a market order
};

using InvestorOrderColumn = BookColumn<QueriedOrderCells>;

// The value is price times total quantity, and outside segment 2 also times two ratios and a
// multiplier. With price 2.5, quantity 100, ratios 1/1 and 1/1 and multiplier 50 it is 250 * 50 =
// 12500. A market order has price 0 here, so its value comes out as 0.
QString OrderValue(const QueriedOrderCells& c) {
    const int16_t segment = mdlGenericCodes::GetMarketSegmentNo(c.symbol);
    double value = c.price * c.item.raw.TotalQty;
    if (segment != 2) {
        double qtyDen = vb::Val(c.item.text(&R::Text124));
        // A denominator that reads as 0 counts as 1, which keeps the division finite. The
        // numerators and the multiplier get no such default: a 0 in one of them makes the whole
        // value 0.
        if (qtyDen == 0) {
            qtyDen = 1;
        }
        double priDen = vb::Val(c.item.text(&R::Amount2));
        if (priDen == 0) {
            priDen = 1;
        }
        value *= vb::Val(c.item.text(&R::Text120)) / qtyDen *
                 (vb::Val(c.item.text(&R::Amount1)) / priDen) *
                 vb::Val(c.item.text(&R::NumberText136));
    }
    // Fixed notation with six decimals keeps a large value from reaching FormatPrice in exponent
    // form.
    return mdlGenericCodes::FormatPrice(QString::number(value, 'f', 6), segment);
}

// The investor order book's 33 columns: the book's look, then the split view's, which has Board
// before BrokerType and otherwise the book's order. The symbol, order number, status and time
// columns are wide enough for their values (an option contract's name, a whole exchange order
// number, "PARTIALLY EXECUTED").
std::vector<InvestorOrderColumn> MakeInvestorOrderColumns(int edition) {
    // Decides which of the look-alike columns a user may bring in: ScripGroup and Repln Qty are
    // customisable in this edition, Series and Disclosed Qty in the others. Each pair reads the
    // same record field.
    const bool e4 = edition == Edition::Ulvan;
    const FieldKind T = FieldKind::Text;
    const FieldKind I = FieldKind::Int32;
    using C = const QueriedOrderCells&;
    using V = QVariant;
    // The list order is the book's column order. BrokerType and Board end with explicit split
    // positions 30 and 29, counted from 0, which swaps the two there; a column inserted before
    // them shifts the book's order, so these numbers have to be adjusted with it.
    return {
        {"OrderRefNo",
         T,
         [](C c) -> V { return c.item.text(&R::OrderRef); },
         {.size = 20, .width = 121, .visible = false},
         {.size = 20, .width = 121, .visible = false}},
        {"Exch.",
         T,
         [](C c) -> V { return NameAt(mdlEnum::Tables().Exchange, c.item.raw.Exchange); },
         {.size = 50, .width = 37},
         {.size = 50, .width = 37}},
        {"Symbol",
         T,
         [](C c) -> V { return c.symbol; },
         {.size = 50, .width = 165},
         {.size = 50, .width = 165}},
        {"Series",
         T,
         [](C c) -> V { return c.item.text(&R::Series); },
         {.size = 10, .width = 69, .visible = false, .customising = !e4, .sorting = false},
         {.size = 10, .width = 10, .visible = false, .customising = !e4, .sorting = false}},
        {"ScripGroup",
         T,
         [](C c) -> V { return c.item.text(&R::Series); },
         {.size = 50, .width = 69, .customising = e4, .sorting = false},
         {.size = 10, .width = 69, .customising = e4, .sorting = false}},
        {"Ord.Type",
         T,
         [](C c) -> V { return NameAt(mdlEnum::Tables().OrderType, c.item.raw.OrderType); },
         {.size = 50, .width = 59, .visible = false},
         {.size = 50, .width = 59, .visible = false}},
        {
            "B/S",
            T,
            [](C c) -> V { return NameAt(mdlEnum::Tables().BuySell, c.item.raw.Side); },
            {.size = 50, .width = 52},
            {.size = 50, .width = 52},
        },
        {
            "Tot.Qty",
            I,
            [](C c) -> V { return c.item.raw.TotalQty; },
            {.size = 0, .width = 55, .right = true, .sorting = false},
            {.size = 0, .width = 55, .right = true, .sorting = false},
        },
        {
            "Price",
            T,
            [](C c) -> V {
                // Shows MKT when the raw price is not above 0, and also when the price text itself
                // reads as 0, since c.price is 0 in both cases. Otherwise the text from the query
                // is shown, cut to the product's decimals, rather than the raw number.
                return c.price > 0 ? PriceWithDecimals(c.item.QueryPriceText, c.decimals)
                                   : QStringLiteral("MKT");
            },
            {.size = 50, .width = 63, .right = true, .decimals = 4, .sorting = false},
            {.size = 50, .width = 63, .right = true, .decimals = 4, .sorting = false},
        },
        {"Disclosed Qty",
         I,
         [](C c) -> V { return c.item.raw.DisclosedQty; },
         {.size = 0,
          .width = 55,
          .right = true,
          .visible = false,
          .customising = !e4,
          .sorting = false},
         {.size = 0,
          .width = 55,
          .right = true,
          .visible = false,
          .customising = !e4,
          .sorting = false}},
        {"Pend.Qty",
         I,
         [](C c) -> V { return c.item.raw.PendingQty; },
         {.size = 0, .width = 54, .right = true, .sorting = false},
         {.size = 0, .width = 54, .right = true, .sorting = false}},
        {"Exec.Qty",
         I,
         [](C c) -> V { return c.item.raw.ExecutedQty; },
         {.size = 0, .width = 51, .right = true, .visible = false, .sorting = false},
         {.size = 0, .width = 51, .right = true, .visible = false, .sorting = false}},
        {"MinQty",
         T,
         [](C c) -> V { return QString::number(c.item.raw.Int72); },
         {.size = 50, .width = 37, .visible = false},
         {.size = 50, .width = 37, .visible = false}},
        {"Avg.Price",
         T,
         [](C c) -> V {
             // The average is stored in ten-thousandths: 123456 becomes "12.3456" before the
             // product's decimals are applied. Dividing by 10000.0 rather than 10000 keeps the
             // fraction.
             return PriceWithDecimals(QString::number(c.item.raw.AvgPrice / 10000.0, 'f', 4),
                                      c.decimals);
         },
         {.size = 50,
          .width = 59,
          .right = true,
          .decimals = 4,
          .visible = false,
          .sorting = false},
         {.size = 50,
          .width = 59,
          .right = true,
          .decimals = 4,
          .visible = false,
          .sorting = false}},
        {"Segment",
         T,
         [](C c) -> V { return NameAt(mdlEnum::Tables().Product, c.item.raw.Segment); },
         {.size = 50, .width = 61},
         {.size = 50, .width = 61}},
        {"Settlor ID",
         T,
         [](C c) -> V {
             // The stored settlor code is trimmed first, so that padding cannot defeat the lookup
             // of the custodian ID shown in the cell.
             return mdlGenericCodes::GetCustodianID(c.item.text(&R::Settlor).trimmed());
         },
         {.size = 50, .width = 61, .visible = false},
         {.size = 50, .width = 61, .visible = false}},
        {"Status",
         T,
         [](C c) -> V { return NameAt(mdlEnum::Tables().OrderStatus, c.item.raw.Status); },
         {.size = 20, .width = 118},
         {.size = 20, .width = 118, .visible = false}},
        {"OrdSubStatus",
         T,
         [](C c) -> V { return NameAt(mdlEnum::Tables().OrderStatus, c.item.raw.SubStatus); },
         {.size = 20, .width = 93, .visible = false},
         {.size = 20, .width = 93, .visible = false}},
        {"Pelk Timestamp",
         T,
         [](C c) -> V {
             // FillInvestorCancel splits this cell at the space to get the date and time of the
             // cancel back, so the date must stay first with a space between the two.
             return modStrings::DispDate(c.item.raw.SystemDateTime) + QLatin1Char(' ') +
                    modStrings::DispTime(c.item.text(&R::Timestamp));
         },
         {.size = 50, .width = 118, .visible = false},
         {.size = 50, .width = 118, .visible = false}},
        {"Product",
         T,
         [](C c) -> V { return c.product; },
         {.size = 50, .width = 60},
         {.size = 50, .width = 60}},
        {"ExchRefNo.",
         T,
         [](C c) -> V { return c.item.text(&R::ExchangeOrderNo); },
         {.size = 50, .width = 120, .sorting = false},
         {.size = 50, .width = 120, .sorting = false}},
        // The record names them the other way round: +80 holds the date, +84 the time.
        {"Exch TimeStamp",
         T,
         [](C c) -> V {
             return modStrings::DispDate(c.item.raw.ExchangeTime) + QLatin1Char(' ') +
                    modStrings::DispTime(QString::number(c.item.raw.ExchangeDate));
         },
         {.size = 50, .width = 118, .sorting = false},
         {.size = 50, .width = 118, .sorting = false}},
        {"Trigger Price",
         T,
         [](C c) -> V {
             // Same scale as the average price: 50000 is shown from "5.0000".
             return PriceWithDecimals(QString::number(c.item.raw.TriggerPrice / 10000.0, 'f', 4),
                                      c.decimals);
         },
         {.size = 50,
          .width = 89,
          .right = true,
          .decimals = 4,
          .visible = false,
          .sorting = false},
         {.size = 50,
          .width = 89,
          .right = true,
          .decimals = 4,
          .visible = false,
          .sorting = false}},
        {"Investor ID",
         T,
         [](C c) -> V { return c.item.text(&R::InvestorId); },
         {.size = 50, .width = 89, .visible = false, .sorting = false},
         {.size = 50, .width = 89, .visible = false, .sorting = false}},
        {"Fill Type",
         T,
         [](C c) -> V {
             // The fill type codes have their own name table in the Ulvan edition, so the same
             // number can show a different name there.
             const auto& t = mdlEnum::Tables();
             return c.edition == Edition::Ulvan ? NameAt(t.Edition4FillType, c.item.raw.FillType)
                                                : NameAt(t.FillType, c.item.raw.FillType);
         },
         {.size = 50, .width = 89, .visible = false, .sorting = false},
         {.size = 50, .width = 89, .visible = false, .sorting = false}},
        {"Validity Date",
         T,
         [](C c) -> V { return modStrings::DispDate(c.item.raw.ValidityDate); },
         {.size = 50, .width = 89, .visible = false, .sorting = false},
         {.size = 50, .width = 89, .visible = false, .sorting = false}},
        {"Leaves Qty",
         I,
         [](C c) -> V { return c.item.raw.PendingQty; },
         {.size = 0, .width = 89, .right = true, .visible = false, .sorting = false},
         {.size = 0, .width = 89, .right = true, .visible = false, .sorting = false}},
        {"Order Value",
         T,
         [](C c) -> V { return OrderValue(c); },
         {.size = 50,
          .width = 89,
          .right = true,
          .decimals = 4,
          .visible = false,
          .sorting = false},
         {.size = 50,
          .width = 89,
          .right = true,
          .decimals = 4,
          .visible = false,
          .sorting = false}},
        // The road has turned the hundredths into whole percent already.
        {"Price Prot%",
         I,
         [](C c) -> V { return c.item.raw.PriceProtection; },
         {.size = 0, .width = 89, .right = true, .visible = false, .sorting = false},
         {.size = 0, .width = 89, .right = true, .visible = false, .sorting = false}},
        {"BrokerType",
         T,
         [](C c) -> V {
             const int32_t b = c.item.raw.BrokerType;
             // Codes outside 0 to 3 are shown under entry 3, so -1 and 7 get the same name as 3.
             // FillInvestorOrder uses the same fallback for a name it cannot find.
             return NameAt(mdlEnum::Tables().LocalForeign, b < 0 || b > 3 ? 3 : b);
         },
         {.size = 50, .width = 121, .visible = false, .customising = false, .sorting = false},
         {.size = 50,
          .width = 89,
          .right = true,
          .decimals = 4,
          .visible = false,
          .customising = false,
          .sorting = false},
         30},
        // The board of the order's own instrument line: the reply's page board is the same for
        // every order of the page. It stays for a market whose lines carry no board, whose
        // cancel goes the normal board's way.
        {"Board",
         T,
         [](C c) -> V {
             // The lookup needs both the trimmed instrument key and the exchange name, because the
             // line reader is asked for the key on that exchange.
             const QString line = mdlGenericCodes::GetBoardName(mdlLineReader::GetBoardByUniqueID(
                 c.item.text(&R::Text144).trimmed(),
                 NameAt(mdlEnum::Tables().Exchange, c.item.raw.Exchange)));
             if (!line.isEmpty()) {
                 return line;
             }
             const int32_t b = c.item.raw.Int68;
             // Fallback when the line gives no board name: codes 0 to 5 are named from the board
             // table, and a code outside that range leaves the cell empty instead of indexing past
             // the names.
             return b >= 0 && b <= 5 ? mdlEnum::GetMarketBoardName(b).trimmed() : QString();
         },
         {.size = 50, .width = 121, .visible = false},
         {.size = 50, .width = 89, .decimals = 4, .visible = false},
         29},
        {"Reference ID",
         T,
         [](C c) -> V { return c.item.text(&R::Text148).trimmed(); },
         {.size = 50, .width = 90, .sorting = e4},
         {.size = 50, .width = 90, .sorting = false}},
        {"Repln Qty",
         I,
         [](C c) -> V { return c.item.raw.DisclosedQty; },
         {.size = 0, .width = 60, .customising = e4, .sorting = false},
         {.size = 0, .width = 60, .customising = e4, .sorting = false}},
    };
}

}  // namespace

// ---- Query values ----

QueryProductCodes ProductCodesOf(const QString& p) {
    // The reference tables keep their codes as text; Val turns them into the numbers the query
    // record takes.
    const auto num = [](const QString& code) { return static_cast<int32_t>(vb::Val(code)); };
    // Checks run from the specific products to the general answer. The first two take their pair
    // from the reference tables, the others use fixed codes, and a text that matches none of them
    // is queried as {5, 8}. Matching is exact, including case.
    if (p == mdlEnum::GetInstrumentTypeName(0)) {
        return {num(mdlEnum::GetInstrumentTypeCode(0)), num(mdlEnum::GetInstrumentKindCode(0))};
    }
    if (p == QLatin1String("CURFUT")) {
        return {num(mdlEnum::GetInstrumentTypeCode(5)), num(mdlEnum::GetInstrumentKindCode(8))};
    }
    if (p == QLatin1String("ALL")) {
        return {6, 8};
    }
    if (p == QLatin1String("FUTCOM")) {
        return {0, 8};
    }
    return {5, 8};
}

// Maps the status filter to the query's code. Outside Ulvan there are two answers: 3 for ALL and 0
// for the rest. In Ulvan "Traded" gives 4, for instance, while "Active" is not in the table and
// falls through to 0.
int32_t QueryStatusCode(const QString& s, int edition) {
    if (s == QLatin1String("ALL")) {
        return 3;
    }
    if (edition != Edition::Ulvan) {
        return 0;
    }
    // These names have to match the Ulvan texts of StatusItems letter for letter; a changed filter
    // text would silently query as 0.
    static const std::pair<const char*, int32_t> table[] = {
        {"Fully Executed", 1}, {"Reject/Cancel", 2}, {"Traded", 4}, {"ReturnedOrders", 5}};
    for (const auto& [name, code] : table) {
        if (s == QLatin1String(name)) {
            return code;
        }
    }
    return 0;
}

int32_t QueryBoardIndex(const QString& board) {
    for (int32_t i = 0; i <= 6; ++i) {
        // An empty filter is kept from matching a board whose name happens to be empty. It then
        // ends at 6, the same index an unknown name gets.
        if (!board.isEmpty() && board == mdlEnum::GetMarketBoardName(i)) {
            return i;
        }
    }
    return 6;
}

// The texts offered in the status filter. QueryStatusCode compares against them, so the two
// functions have to change together.
QStringList StatusItems(int edition) {
    if (edition == Edition::Ulvan) {
        return {QStringLiteral("ALL"),
                QStringLiteral("Active"),
                QStringLiteral("Fully Executed"),
                QStringLiteral("Reject/Cancel"),
                QStringLiteral("Traded"),
                QStringLiteral("ReturnedOrders")};
    }
    return {QStringLiteral("ALL"), QStringLiteral("Active")};
}

// Derives the allowed actions from the displayed texts, not from codes, so renaming a status in
// the tables changes what a row permits. The status is trimmed and upper-cased before comparing.
RowActions ActionsFor(const QString& status, const QString& sub) {
    const QString s = status.trimmed().toUpper();
    RowActions a;
    a.modify = (s == QLatin1String("PENDING") && sub.toUpper() == QLatin1String("NONE")) ||
               (s == QLatin1String("PARTIALLY EXECUTED") && sub == QLatin1String("NONE"));
    // Whatever can be modified can also be cancelled; a REQUESTED order with sub-status NONE can
    // be cancelled but not modified.
    a.cancel = a.modify || (s == QLatin1String("REQUESTED") && sub == QLatin1String("NONE"));
    a.returned = s == QLatin1String("RETURNEDORDERS");
    return a;
}

RowValues QueriedOrderValues(const QueriedOrderItem& item, int edition) {
    const R& r = item.raw;
    const QString product = NameAt(mdlEnum::Tables().InstrumentType, r.Product);
    // The members are given in the order of the struct. The price is read from the query's text
    // when the raw price is above 0; otherwise it is set to 0, which the Price cell turns into MKT
    // and OrderValue into 0.
    const QueriedOrderCells cells{item,
                                  edition,
                                  product,
                                  PriceDecimals(product),
                                  item.text(&R::Symbol),
                                  r.Price > 0 ? vb::Val(item.QueryPriceText) : 0.0};
    return ValuesLeavingOutFailures(TableOf(edition, MakeInvestorOrderColumns).columns, cells);
}

// ---- The records of a send ----

rec::InvestorOrderRec& FillInvestorOrder(const RowField& row, const QString& symbolText,
                                         int32_t orderDate) {
    InvestorOrderSet& set = OrderSet();
    // The record is cleared before the old texts are released, so it does not hold pointers to
    // freed strings, and nothing of the previous order carries over into fields left unset below.
    set.record = rec::InvestorOrderRec{};
    set.texts = {};
    rec::InvestorOrderRec& r = set.record;
    // Finds a shown name's index in its table. A name that is not there gives the table's last
    // entry instead of -1, so the record does not receive a negative code from these lookups.
    const auto position = [](const auto& table, const QString& name) {
        const int32_t i = table.IndexByName(name);
        return i < 0 ? table.LastName() : i;
    };
    const auto& t = mdlEnum::Tables();
    const QString product = row("Product").trimmed();
    r.rec_InstrumentType = mdlGenericCodes::GetMarketSegmentNo(product);
    {
        // The instrument kind comes from the symbol shown in the row, not from symbolText; a code
        // without a known kind is sent as 9.
        const QString code = mdlLineReader::GetInstrumentCode(row("Symbol"));
        const int32_t k = mdlEnum::GetInstrumentKindIndexByCode(code);
        r.rec_InstrumentKind = k < 0 ? 9 : k;
    }
    r.rec_Exchange = position(t.Exchange, row("Exch."));
    r.rec_Product = position(t.Product, row("Segment"));
    r.rec_OrderType = position(t.OrderType, row("Ord.Type"));
    r.rec_BuySell = position(t.BuySell, row("B/S"));
    // The cells hold prices as formatted text, so precision beyond the decimals shown in the grid
    // is not recovered here.
    r.rec_Price = Ten000ths(row("Price"));
    r.rec_TriggerPrice = Ten000ths(row("Trigger Price"));
    r.rec_TotalQty = WholeOf(row("Tot.Qty"));
    r.rec_PendingQty = WholeOf(row("Pend.Qty"));
    // Disclosed and minimum quantity both take the total quantity; the row's own Disclosed Qty and
    // MinQty cells are not read.
    r.rec_DisclosedQty = r.rec_TotalQty;
    r.rec_MinQty = r.rec_TotalQty;
    {
        const int32_t b = t.LocalForeign.IndexByName(row("BrokerType"));
        r.rec_BrokerType = b < 0 ? 3 : b;
    }
    r.rec_Long68 = 1;
    {
        int32_t f = t.FillType.IndexByName(row("Fill Type"));
        r.rec_FillType = f < 0 ? t.FillType.LastName() : f;
    }
    r.rec_Status = position(t.OrderStatus, row("Status"));
    r.rec_SubStatus = 11;
    r.rec_OrderDate = orderDate;
    set.texts[0] = Bstr(QStringLiteral("0"));
    set.texts[1] = Bstr(row("OrderRefNo"));
    set.texts[2] = Bstr(QString());
    set.texts[3] = Bstr(QString());
    set.texts[4] = Bstr(row("Reference ID"));
    set.texts[5] = Bstr(row("Investor ID"));
    set.texts[6] = Bstr(symbolText);
    set.texts[7] = Bstr(row("Settlor ID"));
    // The record borrows these pointers and set.texts keeps ownership, so a receiver must not free
    // them. They are taken after all eight slots are filled, since assigning a slot again would
    // invalidate its pointer.
    r.rec_OrderTime = set.texts[0].get();
    r.rec_OrderRefNo = set.texts[1].get();
    r.rec_ExchRefNo = set.texts[2].get();
    r.rec_Text112 = set.texts[3].get();
    r.rec_ReferenceId = set.texts[4].get();
    r.rec_InvestorId = set.texts[5].get();
    r.rec_Symbol = set.texts[6].get();
    r.rec_Settlor = set.texts[7].get();
    return r;
}

// Equity is decided first, so "-SPD" in an equity symbol has no effect. For other products it
// selects the spread topic: a symbol such as "ABC-SPD" gives DRSPINVORMORQ and "ABC" gives
// DRINVORMORQ. The results are string literals, so the pointer stays valid.
const char* InvestorOrderTopic(const QString& product, const QString& symbol) {
    if (product.trimmed().toUpper() == mdlEnum::GetInstrumentTypeName(0)) {
        return "EQORMOINVRQ";
    }
    return symbol.trimmed().contains(QLatin1String("-SPD")) ? "DRSPINVORMORQ" : "DRINVORMORQ";
}

rec::OrderCancelRec& FillInvestorCancel(const RowField& row, const QString& productFilter) {
    CancelSet& set = Cancel();
    set.record = rec::OrderCancelRec{};
    set.texts = {};
    const QStringList parts = modStrings::SplitString(row("Pelk Timestamp"), u" ", {}, true);
    // Both the date and the time part are needed below, and reading a missing list entry would be
    // out of bounds. A row with an empty or one-part timestamp raises error 9 here, after the
    // shared record has already been cleared.
    if (parts.size() < 2) {
        err::Raise(9, QStringLiteral("Subscript out of range"));
    }
    rec::OrderCancelRec& c = set.record;
    c.OrderDate = modStrings::DateToNumber(parts.at(0));
    // The segment follows the book's product filter, not the row's product. CURFUT and FUTOPT are
    // given fixed numbers, 1 and 5, which replace the looked-up one.
    int32_t segment = mdlGenericCodes::GetMarketSegmentNo(productFilter);
    if (productFilter == QLatin1String("CURFUT")) {
        segment = 1;
    } else if (productFilter == QLatin1String("FUTOPT")) {
        segment = 5;
    }
    c.SegmentNo = segment;
    c.SpreadFlag = 0;
    set.texts[0] = Bstr(row("Investor ID"));
    set.texts[1] = Bstr(row("OrderRefNo"));
    // The second part of the row's timestamp becomes the last-modified time of the request, turned
    // from display form back into number text.
    set.texts[2] = Bstr(modStrings::TimeToNumber(parts.at(1)));
    c.InvestorID = set.texts[0].get();
    c.OrderRefNo = set.texts[1].get();
    c.LastModTime = set.texts[2].get();
    return c;
}

// The first rule that fits wins. Symbol "ABC" with series "X" gives "ABC (X)" on whatever market;
// without a series, the first Rix market gives "ABC-NR", and the second adds the board code in the
// split view. In all other cases the symbol goes back unchanged.
QString CancelSymbolText(const RowField& row, const QString& exchangeFilter, bool split) {
    const QString symbol = row("Symbol");
    const QString series = row("Series");
    if (!series.trimmed().isEmpty()) {
        return symbol + QStringLiteral(" (") + series + QLatin1Char(')');
    }
    const auto& names = refdata::MarketDisplayNames();
    // The market names can be empty, and an empty filter would then equal an empty name and get a
    // suffix; the isEmpty test prevents that.
    if (!names.RixFirst.isEmpty() && exchangeFilter == names.RixFirst) {
        return symbol + QStringLiteral("-NR");
    }
    if (split && !names.RixSecond.isEmpty() && exchangeFilter == names.RixSecond) {
        return symbol + QLatin1Char('-') + mdlGenericCodes::GetBoardCode(row("Board"));
    }
    return symbol;
}

QString CancelMessage(const RowField& row, bool sent) {
    const QString product = row("Product").trimmed();
    const QString board = row("Board");
    const bool equity = product.toUpper() == mdlEnum::GetInstrumentTypeName(0);
    // Normal and Spot count as the ordinary board and are left out of an equity message; another
    // board is named in capitals.
    const bool normal = board == QLatin1String("Normal") || board == QLatin1String("Spot");
    QString head;
    if (equity) {
        head = QStringLiteral("   Pelk :  EQUITY ") + (normal ? QString() : board.toUpper());
    } else if (product == QLatin1String("FUTCUR") || product == QLatin1String("OPTCUR")) {
        head = QStringLiteral("   Pelk :  Currency Derivative ");
    } else if (product == QLatin1String("FUTCOM")) {
        // Products not named in the branches above, futures and options on equities as well as
        // unknown texts, end up under the equity derivative heading.
        head = QStringLiteral("   Pelk :  Commodity Derivative ");
    } else {
        head = QStringLiteral("   Pelk :  Equity Derivative ");
    }
    const QString symbol = equity && !normal ? row("Symbol").trimmed() : row("Symbol");
    // With type Limit, segment S, symbol ABC, exchange E, side B, fill type Day and investor 7, a
    // sent FUTCUR cancel reads "   Pelk :  Currency Derivative Limit Order Cancel Sent S ABC /E B
    // (Day) for Client 7".
    return head + row("Ord.Type") +
           (sent ? QStringLiteral(" Order Cancel Sent ")
                 : QStringLiteral(" Order Cancel Not Sent ")) +
           row("Segment") + QLatin1Char(' ') + symbol + QStringLiteral(" /") + row("Exch.") +
           QLatin1Char(' ') + row("B/S") + QStringLiteral(" (") + row("Fill Type") +
           QStringLiteral(") for Client ") + row("Investor ID");
}

std::vector<ColumnDef> InvestorOrderColumns(int edition, bool split) {
    // Both views come from the one table, so a column's name and value rule cannot differ between
    // them; split changes looks and positions.
    return ViewColumns(TableOf(edition, MakeInvestorOrderColumns).columns, split);
}

}  // namespace books
