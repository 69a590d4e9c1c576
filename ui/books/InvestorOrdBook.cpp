#include "books/InvestorOrdBook.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

#include <array>
#include <cmath>

#include "books/InvestorIdBox.h"
#include "books/frmEQOrdBook.h"
#include "books/frmEQSpreadEntry.h"
#include "books/frmOrderTrail.h"
#include "core/err/Guard.h"
#include "core/err/VbError.h"
#include "core/forms/DatePicker.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/forms/WindowCalls.h"
#include "core/messagecentre/frmMessageWindow.h"
#include "core/modules/GenericCodesWindows.h"
#include "core/modules/LateBound.h"
#include "core/modules/OrderEntry.h"
#include "core/modules/OrderModifyContext.h"
#include "core/modules/mdlMain.h"
#include "core/notification/Items.h"
#include "core/notification/MainSubscriptions.h"
#include "core/notification/QueryEnd.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/lists/RefDataLists.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "core/startup/frmAuthentication.h"
#include "core/vb/VbNumber.h"
#include "core/vb/modStrings.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/platform/bstr.h"
#include "pelk/records/orders.h"
#include "pelk/records/queries.h"
#include "widgets/grid/GridCsvExport.h"

namespace rec = pelk::records;
using grid::FieldKind;

namespace books {
namespace {

using R = rec::OrderLookupRecord;

int Edition() {
    return session::Session().Edition;
}

void Log(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

platform::Bstr Bstr(const QString& text) {
    return platform::Bstr::Adopt(
        platform::SysAllocString(reinterpret_cast<const char16_t*>(text.utf16())));
}

// The special boards go to their own entry window.
bool SpecialBoard(const QString& board) {
    return board == QLatin1String("Oddlot") || board == QLatin1String("Auction") ||
           board == QLatin1String("Foreign") || board == QLatin1String("Bulk");
}

// A price read the way the row shows it: "MKT" and other text read as 0.
double PriceOf(const QString& text) {
    return vb::Val(QString(text).remove(QLatin1Char(',')));
}

int32_t Ten000ths(const QString& text) {
    return static_cast<int32_t>(std::nearbyint(PriceOf(text) * 10000.0));
}

int32_t WholeOf(const QString& text) {
    return static_cast<int32_t>(std::nearbyint(vb::Val(QString(text).remove(QLatin1Char(',')))));
}

int32_t Today() {
    const QDate d = QDate::currentDate();
    return d.year() * 10000 + d.month() * 100 + d.day();
}

int32_t DateNumber(const QDate& d) {
    return d.year() * 10000 + d.month() * 100 + d.day();
}

// Runs one step; a step that fails is skipped.
template <typename F>
void Step(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

// The program-wide records and the texts their references point at.
struct InvestorOrderSet {
    rec::InvestorOrderRec record{};
    std::array<platform::Bstr, 8> texts;
};
InvestorOrderSet& OrderSet() {
    static InvestorOrderSet set;
    return set;
}
struct CancelSet {
    rec::OrderCancelRec record{};
    std::array<platform::Bstr, 3> texts;
};
CancelSet& Cancel() {
    static CancelSet set;
    return set;
}

// The row of the order (edited or appended), every value that can be written; the post
// announces the row once, without resetting the sorted view.
void Upsert(grid::MemTable& t, const QString& key, const RowValues& values) {
    if (t.locate(QStringLiteral("OrderRefNo"), key)) {
        t.edit();
    } else {
        t.append();
    }
    for (const auto& [field, value] : values) {
        Step([&] { t.setFieldByName(field, value); });
    }
    t.post();
}

// The Order Value total's format; a column is set again only when it changes (a set redraws
// the footer over every row).
void SetFooterFormat(grid::DataGrid& g, const QString& format) {
    const int at = g.columnByField(QStringLiteral("Order Value"));
    if (at >= 0 && g.column(at).summaryFooterFormat != format) {
        grid::GridColumn c = g.column(at);
        c.summaryFooterFormat = format;
        g.setColumn(at, c);
    }
}

const char* const kNoFilter[] = {"OrderRefNo",     "Tot.Qty",    "Price",
                                 "Pend.Qty",       "Exec.Qty",   "Avg.Price",
                                 "Pelk Timestamp", "ExchRefNo.", "Exch TimeStamp"};

}  // namespace

// ---- Query values ----

QueryProductCodes ProductCodesOf(const QString& p) {
    const auto num = [](const QString& code) { return static_cast<int32_t>(vb::Val(code)); };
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

int32_t QueryStatusCode(const QString& s, int edition) {
    if (s == QLatin1String("ALL")) {
        return 3;
    }
    if (edition != 4) {
        return 0;
    }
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
        if (!board.isEmpty() && board == mdlEnum::GetMarketBoardName(i)) {
            return i;
        }
    }
    return 6;
}

QStringList StatusItems(int edition) {
    if (edition == 4) {
        return {QStringLiteral("ALL"),
                QStringLiteral("Active"),
                QStringLiteral("Fully Executed"),
                QStringLiteral("Reject/Cancel"),
                QStringLiteral("Traded"),
                QStringLiteral("ReturnedOrders")};
    }
    return {QStringLiteral("ALL"), QStringLiteral("Active")};
}

RowActions ActionsFor(const QString& status, const QString& sub) {
    const QString s = status.trimmed().toUpper();
    RowActions a;
    a.modify = (s == QLatin1String("PENDING") && sub.toUpper() == QLatin1String("NONE")) ||
               (s == QLatin1String("PARTIALLY EXECUTED") && sub == QLatin1String("NONE"));
    a.cancel = a.modify || (s == QLatin1String("REQUESTED") && sub == QLatin1String("NONE"));
    a.returned = s == QLatin1String("RETURNEDORDERS");
    return a;
}

RowValues QueriedOrderValues(const QueriedOrderItem& item, int edition) {
    const auto& t = mdlEnum::Tables();
    const R& r = item.raw;
    RowValues v;
    const auto put = [&v](const char* field, auto&& compute) {
        try {
            v.emplace_back(QString::fromLatin1(field), QVariant(compute()));
        } catch (...) {
            // Skipped: a new row leaves it empty, an updated row keeps its value.
        }
    };
    const QString product = NameAt(t.InstrumentType, r.Product);
    const int decimals = PriceDecimals(product);
    const QString symbol = item.text(&R::Symbol);
    const double price = r.Price > 0 ? vb::Val(item.QueryPriceText) : 0.0;
    const QString exchange = NameAt(t.Exchange, r.Exchange);
    put("OrderRefNo", [&] { return item.text(&R::OrderRef); });
    put("Exch.", [&] { return exchange; });
    put("Symbol", [&] { return symbol; });
    put("Ord.Type", [&] { return NameAt(t.OrderType, r.OrderType); });
    put("B/S", [&] { return NameAt(t.BuySell, r.Side); });
    put("Tot.Qty", [&] { return r.TotalQty; });
    put("Price", [&] {
        return price > 0 ? PriceWithDecimals(item.QueryPriceText, decimals) : QStringLiteral("MKT");
    });
    put("Disclosed Qty", [&] { return r.DisclosedQty; });
    put("Repln Qty", [&] { return r.DisclosedQty; });
    put("Pend.Qty", [&] { return r.PendingQty; });
    put("Exec.Qty", [&] { return r.ExecutedQty; });
    put("Avg.Price",
        [&] { return PriceWithDecimals(QString::number(r.AvgPrice / 10000.0, 'f', 4), decimals); });
    put("Segment", [&] { return NameAt(t.Product, r.Segment); });
    put("Status", [&] { return NameAt(t.OrderStatus, r.Status); });
    put("OrdSubStatus", [&] { return NameAt(t.OrderStatus, r.SubStatus); });
    put("Pelk Timestamp", [&] {
        return modStrings::DispDate(r.SystemDateTime) + QLatin1Char(' ') +
               modStrings::DispTime(item.text(&R::Timestamp));
    });
    put("Product", [&] { return product; });
    put("ExchRefNo.", [&] { return item.text(&R::ExchangeOrderNo); });
    // The record names them the other way round: +80 holds the date, +84 the time.
    put("Exch TimeStamp", [&] {
        return modStrings::DispDate(r.ExchangeTime) + QLatin1Char(' ') +
               modStrings::DispTime(QString::number(r.ExchangeDate));
    });
    put("Trigger Price", [&] {
        return PriceWithDecimals(QString::number(r.TriggerPrice / 10000.0, 'f', 4), decimals);
    });
    put("Investor ID", [&] { return item.text(&R::InvestorId); });
    put("Fill Type", [&] {
        return edition == 4 ? NameAt(t.Edition4FillType, r.FillType)
                            : NameAt(t.FillType, r.FillType);
    });
    put("Leaves Qty", [&] { return r.PendingQty; });
    put("Order Value", [&] {
        const int16_t segment = mdlGenericCodes::GetMarketSegmentNo(symbol);
        double value = price * r.TotalQty;
        if (segment != 2) {
            double qtyDen = vb::Val(item.text(&R::Text124));
            if (qtyDen == 0) {
                qtyDen = 1;
            }
            double priDen = vb::Val(item.text(&R::Amount2));
            if (priDen == 0) {
                priDen = 1;
            }
            value *= vb::Val(item.text(&R::Text120)) / qtyDen *
                     (vb::Val(item.text(&R::Amount1)) / priDen) *
                     vb::Val(item.text(&R::NumberText136));
        }
        return mdlGenericCodes::FormatPrice(QString::number(value, 'f', 6), segment);
    });
    // The road has turned the hundredths into whole percent already.
    put("Price Prot%", [&] { return r.PriceProtection; });
    put("Series", [&] { return item.text(&R::Series); });
    put("ScripGroup", [&] { return item.text(&R::Series); });
    put("Validity Date", [&] { return modStrings::DispDate(r.ValidityDate); });
    put("Settlor ID",
        [&] { return mdlGenericCodes::GetCustodianID(item.text(&R::Settlor).trimmed()); });
    put("BrokerType", [&] {
        return NameAt(t.LocalForeign, r.BrokerType < 0 || r.BrokerType > 3 ? 3 : r.BrokerType);
    });
    // The reply's own board: the queried order's symbol carries none.
    put("Board", [&] {
        return r.Int68 >= 0 && r.Int68 <= 5 ? mdlEnum::GetMarketBoardName(r.Int68).trimmed()
                                            : QString();
    });
    put("Reference ID", [&] { return item.text(&R::Text148).trimmed(); });
    put("MinQty", [&] { return QString::number(r.Int72); });
    return v;
}

RowValues QueriedSpreadValues(const QueriedSpreadItem& item) {
    using S = rec::SpreadOrderLookupRecord;
    const auto& t = mdlEnum::Tables();
    const S& r = item.raw;
    RowValues v;
    const auto put = [&v](const char* field, auto&& compute) {
        try {
            v.emplace_back(QString::fromLatin1(field), QVariant(compute()));
        } catch (...) {
        }
    };
    const QString product = NameAt(t.InstrumentType, r.Product);
    const int decimals = PriceDecimals(product);
    const double price = vb::Val(item.QueryPriceText);
    const auto units = [&](int32_t tenThousandths) {
        return PriceWithDecimals(QString::number(tenThousandths / 10000.0, 'f', 4), decimals);
    };
    put("OrderRefNo", [&] { return item.text(&S::OrderRef); });
    put("Contract ID", [&] { return item.text(&S::ContractId); });
    put("Exch.", [&] { return NameAt(t.Exchange, r.Exchange); });
    put("Symbol1", [&] { return item.text(&S::Symbol1); });
    put("Symbol2", [&] { return item.text(&S::Symbol2); });
    put("Ord.Type", [&] { return NameAt(t.OrderType, r.OrderType); });
    put("B/S", [&] { return NameAt(t.BuySell, r.Side); });
    put("Tot.Qty", [&] { return r.TotalQty; });
    put("Price", [&] { return QLocale().toString(price, 'f', decimals); });
    put("Disclosed Qty", [&] { return r.DisclosedQty; });
    put("Pend.Qty", [&] { return r.PendingQty; });
    put("Exec.Qty", [&] { return r.ExecutedQty; });
    put("Avg.Price", [&] { return units(r.Int24); });
    put("Segment", [&] { return NameAt(t.Product, r.Segment); });
    put("Status", [&] { return NameAt(t.OrderStatus, r.Status); });
    put("OrdSubStatus", [&] { return NameAt(t.OrderStatus, r.SubStatus); });
    put("Pelk Timestamp", [&] {
        return modStrings::DispDate(r.Int76) + QLatin1Char(' ') +
               modStrings::DispTime(item.text(&S::Text104));
    });
    put("Product", [&] { return product; });
    put("ExchRefNo.", [&] { return item.text(&S::ExchangeOrderNo); });
    put("Exch TimeStamp", [&] {
        return modStrings::DispDate(r.Int68) + QLatin1Char(' ') +
               modStrings::DispTime(QString::number(r.Int72));
    });
    put("Trigger Price", [&] { return units(r.Int44); });
    put("Investor ID", [&] { return item.text(&S::InvestorId); });
    put("Fill Type", [&] { return NameAt(t.FillType, r.FillType); });
    put("Leaves Qty", [&] { return r.PendingQty; });
    put("Order Value", [&] {
        const int16_t segment = mdlGenericCodes::GetMarketSegmentNo(item.text(&S::Symbol1));
        double value = price * r.TotalQty;
        if (segment != 2) {
            const double b = vb::Val(item.text(&S::Text116));
            const double d = vb::Val(item.text(&S::Amount2));
            if (b == 0 || d == 0) {
                err::Raise(11, QStringLiteral("Division by zero"));
            }
            value = value * (vb::Val(item.text(&S::Text112)) / b) *
                    (vb::Val(item.text(&S::Amount1)) / d) * vb::Val(item.text(&S::NumberText128));
        }
        return mdlGenericCodes::FormatPrice(QString::number(value, 'f', 6), segment);
    });
    put("Price Prot%", [&] { return r.PriceProtection; });
    put("Series", [&] { return item.text(&S::Series); });
    put("Validity Date", [&] { return modStrings::DispDate(r.ValidityDate); });
    put("Settlor ID", [&] { return item.text(&S::Settlor); });
    return v;
}

std::vector<ColumnDef> InvestorSpreadColumns() {
    const FieldKind T = FieldKind::Text;
    const FieldKind I = FieldKind::Int32;
    // Contract ID is wide enough for a spread contract's name.
    return {
        {"OrderRefNo", T, 20, 121, false, 0, false, true, true},
        {"Exch.", T, 50, 37, false, 0, false, true, true},
        {"Contract ID", T, 50, 300, false, 0, true, true, true},
        {"Symbol1", T, 50, 121, false, 0, false, true, true},
        {"Symbol2", T, 50, 121, false, 0, false, true, true},
        {"Series", T, 10, 10, false, 0, false, true, true},
        {"Ord.Type", T, 50, 59, false, 0, false, true, true},
        {"B/S", T, 50, 52, false, 0, true, true, true},
        {"Tot.Qty", I, 0, 55, true, 0, true, true, true},
        {"Price", T, 50, 63, true, 4, true, true, true},
        {"Disclosed Qty", I, 0, 55, true, 0, false, true, true},
        {"Pend.Qty", I, 0, 54, true, 0, true, true, true},
        {"Exec.Qty", I, 0, 51, true, 0, false, true, true},
        {"Avg.Price", T, 50, 59, true, 4, false, true, true},
        {"Segment", T, 50, 61, false, 0, false, true, true},
        {"Settlor ID", T, 50, 61, false, 0, false, true, true},
        {"Status", T, 20, 118, false, 0, false, true, true},
        {"OrdSubStatus", T, 20, 93, false, 0, false, true, true},
        {"Pelk Timestamp", T, 50, 118, false, 0, false, true, true},
        {"Product", T, 50, 89, false, 0, false, true, true},
        {"ExchRefNo.", T, 60, 120, false, 0, true, true, true},
        {"Exch TimeStamp", T, 50, 118, false, 0, false, true, true},
        {"Trigger Price", T, 50, 89, true, 4, false, true, true},
        {"Investor ID", T, 50, 89, false, 0, false, true, true},
        {"Fill Type", T, 50, 89, false, 0, false, true, true},
        {"Validity Date", T, 50, 89, false, 0, false, true, true},
        {"Leaves Qty", I, 0, 89, true, 0, false, false, true},
        {"Order Value", T, 50, 89, true, 4, false, true, true},
        {"Price Prot%", I, 0, 89, true, 0, false, true, true},
    };
}

// ---- The records of a send ----

rec::InvestorOrderRec& FillInvestorOrder(const RowField& row, const QString& symbolText,
                                         int32_t orderDate) {
    InvestorOrderSet& set = OrderSet();
    set.record = rec::InvestorOrderRec{};
    set.texts = {};
    rec::InvestorOrderRec& r = set.record;
    const auto position = [](const auto& table, const QString& name) {
        const int32_t i = table.IndexByName(name);
        return i < 0 ? table.LastName() : i;
    };
    const auto& t = mdlEnum::Tables();
    const QString product = row("Product").trimmed();
    r.rec_InstrumentType = mdlGenericCodes::GetMarketSegmentNo(product);
    {
        const QString code = mdlLineReader::GetInstrumentCode(row("Symbol"));
        const int32_t k = mdlEnum::GetInstrumentKindIndexByCode(code);
        r.rec_InstrumentKind = k < 0 ? 9 : k;
    }
    r.rec_Exchange = position(t.Exchange, row("Exch."));
    r.rec_Product = position(t.Product, row("Segment"));
    r.rec_OrderType = position(t.OrderType, row("Ord.Type"));
    r.rec_BuySell = position(t.BuySell, row("B/S"));
    r.rec_Price = Ten000ths(row("Price"));
    r.rec_TriggerPrice = Ten000ths(row("Trigger Price"));
    r.rec_TotalQty = WholeOf(row("Tot.Qty"));
    r.rec_PendingQty = WholeOf(row("Pend.Qty"));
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
    if (parts.size() < 2) {
        err::Raise(9, QStringLiteral("Subscript out of range"));
    }
    rec::OrderCancelRec& c = set.record;
    c.OrderDate = modStrings::DateToNumber(parts.at(0));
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
    set.texts[2] = Bstr(modStrings::TimeToNumber(parts.at(1)));
    c.InvestorID = set.texts[0].get();
    c.OrderRefNo = set.texts[1].get();
    c.LastModTime = set.texts[2].get();
    return c;
}

QString CancelMessage(const RowField& row, bool sent) {
    const QString product = row("Product").trimmed();
    const QString board = row("Board");
    const bool equity = product.toUpper() == mdlEnum::GetInstrumentTypeName(0);
    const bool normal = board == QLatin1String("Normal") || board == QLatin1String("Spot");
    QString head;
    if (equity) {
        head = QStringLiteral("   Pelk :  EQUITY ") + (normal ? QString() : board.toUpper());
    } else if (product == QLatin1String("FUTCUR") || product == QLatin1String("OPTCUR")) {
        head = QStringLiteral("   Pelk :  Currency Derivative ");
    } else if (product == QLatin1String("FUTCOM")) {
        head = QStringLiteral("   Pelk :  Commodity Derivative ");
    } else {
        head = QStringLiteral("   Pelk :  Equity Derivative ");
    }
    const QString symbol = equity && !normal ? row("Symbol").trimmed() : row("Symbol");
    return head + row("Ord.Type") +
           (sent ? QStringLiteral(" Order Cancel Sent ")
                 : QStringLiteral(" Order Cancel Not Sent ")) +
           row("Segment") + QLatin1Char(' ') + symbol + QStringLiteral(" /") + row("Exch.") +
           QLatin1Char(' ') + row("B/S") + QStringLiteral(" (") + row("Fill Type") +
           QStringLiteral(") for Client ") + row("Investor ID");
}

// The symbol, order number, status and time columns are wide enough for their values (an
// option contract's name, a whole exchange order number, "PARTIALLY EXECUTED").
std::vector<ColumnDef> InvestorOrderColumns(int edition, bool split) {
    const bool e4 = edition == 4;
    const FieldKind T = FieldKind::Text;
    const FieldKind I = FieldKind::Int32;
    std::vector<ColumnDef> c = {
        {"OrderRefNo", T, 20, 121, false, 0, false, true, true},
        {"Exch.", T, 50, 37, false, 0, true, true, true},
        {"Symbol", T, 50, 165, false, 0, true, true, true},
        {"Series", T, 10, split ? 10 : 69, false, 0, false, !e4, false},
        {"ScripGroup", T, split ? 10 : 50, 69, false, 0, true, e4, false},
        {"Ord.Type", T, 50, 59, false, 0, false, true, true},
        {"B/S", T, 50, 52, false, 0, true, true, true},
        {"Tot.Qty", I, 0, 55, true, 0, true, true, false},
        {"Price", T, 50, 63, true, 4, true, true, false},
        {"Disclosed Qty", I, 0, 55, true, 0, false, !e4, false},
        {"Pend.Qty", I, 0, 54, true, 0, true, true, false},
        {"Exec.Qty", I, 0, 51, true, 0, false, true, false},
        {"MinQty", T, 50, 37, false, 0, false, true, true},
        {"Avg.Price", T, 50, 59, true, 4, false, true, false},
        {"Segment", T, 50, 61, false, 0, true, true, true},
        {"Settlor ID", T, 50, 61, false, 0, false, true, true},
        {"Status", T, 20, 118, false, 0, !split, true, true},
        {"OrdSubStatus", T, 20, 93, false, 0, false, true, true},
        {"Pelk Timestamp", T, 50, 118, false, 0, false, true, true},
        {"Product", T, 50, 60, false, 0, true, true, true},
        {"ExchRefNo.", T, 50, 120, false, 0, true, true, false},
        {"Exch TimeStamp", T, 50, 118, false, 0, true, true, false},
        {"Trigger Price", T, 50, 89, true, 4, false, true, false},
        {"Investor ID", T, 50, 89, false, 0, false, true, false},
        {"Fill Type", T, 50, 89, false, 0, false, true, false},
        {"Validity Date", T, 50, 89, false, 0, false, true, false},
        {"Leaves Qty", I, 0, 89, true, 0, false, true, false},
        {"Order Value", T, 50, 89, true, 4, false, true, false},
        {"Price Prot%", I, 0, 89, true, 0, false, true, false},
        {"BrokerType", T, 50, split ? 89 : 121, split, split ? 4 : 0, false, false, false},
        {"Board", T, 50, split ? 89 : 121, false, split ? 4 : 0, false, true, true},
        {"Reference ID", T, 50, 90, false, 0, true, true, e4 && !split},
        {"Repln Qty", I, 0, 60, false, 0, true, e4, false},
    };
    if (split) {
        // The split view has Board before BrokerType.
        std::swap(c[29], c[30]);
    }
    return c;
}

// ---- The window ----

InvestorOrdBookBase::InvestorOrdBookBase(const QString& formName, Kind kind)
    : BookWindow(formName, kind == Kind::Spread ? QStringLiteral("SPREAD ORDER BOOK")
                                                : QStringLiteral("SERVER ORDER BOOK")),
      split_(kind == Kind::Split),
      spread_(kind == Kind::Spread) {
    const bool split = split_;
    timeoutMs_ = mdlMain::QueryTimeoutSeconds() * 1000;
    printPicture_ = true;
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("Picture2"));
    auto* frame = new QGridLayout(panel_);
    frame->setContentsMargins(4, 4, 4, 2);
    frame->setHorizontalSpacing(6);
    frame->setVerticalSpacing(2);
    const auto label = [this](const char* name, const QString& caption) {
        auto* l = new QLabel(caption, panel_);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    InvestorIdBoxOptions options;
    options.kind = InvestorIdBoxOptions::Kind::FullList;
    edtInvestorID_ = new InvestorIdBox(panel_, options);
    edtInvestorID_->setObjectName(QStringLiteral("edtInvestorID"));
    edtInvestorID_->setMinimumWidth(110);
    lblInvestName_ = label("lblInvestName", QString());
    lbltxtInvName_ = label("lbltxtInvName", QString());
    label("lbltxtInvName1", QString())->hide();
    cmbExchange_ = new forms::VbComboBox(panel_);
    cmbExchange_->setObjectName(QStringLiteral("cmbExchange"));
    cmbExchange_->setDropDownList(true);
    cmbProduct_ = new forms::VbComboBox(panel_);
    cmbProduct_->setObjectName(QStringLiteral("cmbProduct"));
    cmbProduct_->setDropDownList(true);
    cmbStatus_ = new forms::VbComboBox(panel_);
    cmbStatus_->setObjectName(QStringLiteral("cmbStatus"));
    cmbStatus_->setDropDownList(true);
    cmbStatus_->setMinimumWidth(110);
    CmbBoards_ = new forms::VbComboBox(panel_);
    CmbBoards_->setObjectName(QStringLiteral("CmbBoards"));
    CmbBoards_->setDropDownList(true);
    lblBoard_ = label("lblBoard", QStringLiteral("Board"));
    dtpicStartDate_ = forms::NewDatePicker(panel_, "dtpicStartDate");
    dtpicEndDate_ = forms::NewDatePicker(panel_, "dtpicEndDate");
    cmdrefresh_ = Button(QStringLiteral("cmdrefresh"), QStringLiteral("&Refresh"));
    int col = 0;
    const auto pair = [&](QLabel* caption, QWidget* control) {
        frame->addWidget(caption, 0, col);
        frame->addWidget(control, 1, col++);
    };
    pair(label("lblinvestorID", QStringLiteral("Investor ID")), edtInvestorID_);
    pair(label("lblexchange", QStringLiteral(" Exchange")), cmbExchange_);
    pair(label("lblProduct", QStringLiteral("Product")), cmbProduct_);
    pair(lblBoard_, CmbBoards_);
    pair(label("lblStartDate", QStringLiteral("From")), dtpicStartDate_);
    pair(label("lblEndDate", QStringLiteral("To")), dtpicEndDate_);
    pair(label("Label1", QStringLiteral("Status")), cmbStatus_);
    frame->addWidget(cmdrefresh_, 1, col++);
    frame->setColumnStretch(col, 1);
    lblWSIndex_ = label("lblWSIndex", QString());
    frame->addWidget(lblWSIndex_, 1, col + 1);
    auto* names = new QHBoxLayout;
    names->addWidget(lblInvestName_);
    names->addWidget(lbltxtInvName_);
    names->addStretch(1);
    frame->addLayout(names, 2, 0, 1, col + 2);
    edtInvestorID_->setNameLabels(lblInvestName_, lbltxtInvName_);
    edtInvestorID_->setFocusTarget(cmbExchange_);

    Command1_ = Button(QStringLiteral("Command1"), QStringLiteral("Customize &Book"));
    cmdShowFilter_ = Button(QStringLiteral("cmdShowFilter"), QStringLiteral("Show &Filter"));
    CmdModify_ = Button(QStringLiteral("CmdModify"), QStringLiteral("&Modify"));
    cmdCancel_ = Button(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    cmdHistroy_ = Button(QStringLiteral("cmdHistroy"), QStringLiteral("Order &History"));
    cmdReturnedOrds_ =
        Button(split ? QStringLiteral("CmdReturned") : QStringLiteral("cmdReturnedOrds"),
               QStringLiteral("ReturnOrder"));
    cmdExport_ = Button(QStringLiteral("cmdExport"), QStringLiteral("Export"));
    cmd_print_ = Button(QStringLiteral("cmdPrint"), QString());
    cmd_print_->setObjectName(QStringLiteral("cmd_print"));
    cmdClose_ = Button(QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(2, 2, 2, 2);
    buttons->setSpacing(3);
    for (QPushButton* b : {Command1_, cmdShowFilter_, CmdModify_, cmdCancel_, cmdHistroy_,
                           cmdReturnedOrds_, cmdExport_, cmd_print_}) {
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    buttons->addWidget(cmdClose_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel_);
    const char* const gridNames[] = {"grdThis", "grdThis1", "grdThis2"};
    QSplitter* pane = split ? new QSplitter(Qt::Vertical, this) : nullptr;
    for (int i = 0; i < (split ? 3 : 1); ++i) {
        auto* g = new grid::DataGrid(this);
        g->setObjectName(QString::fromLatin1(gridNames[i]));
        grids_.push_back(g);
        WireGrid(*g);
        WireEvents(*g, i == 0);
        if (!split) {
            layout->addWidget(g, 1);
        } else if (i < 2) {
            pane->addWidget(g);
        } else {
            g->hide();
        }
    }
    if (pane != nullptr) {
        layout->addWidget(pane, 1);
    }
    // The spread book prints nothing and has no board filter.
    cmd_print_->setVisible(!spread_);
    layout->addLayout(buttons);

    cmbExchange_->onClick([this] { cmbExchange_Click(); });
    connect(cmdrefresh_, &QPushButton::clicked, this, [this] { cmdrefresh_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(CmdModify_, &QPushButton::clicked, this, [this] { CmdModify_Click(); });
    connect(cmdReturnedOrds_, &QPushButton::clicked, this, [this] { cmdReturnedOrds_Click(); });
    connect(cmdHistroy_, &QPushButton::clicked, this, [this] { cmdHistroy_Click(); });
    connect(cmdExport_, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    connect(cmd_print_, &QPushButton::clicked, this, [this] { cmd_print_Click(); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdShowFilter_, &QPushButton::clicked, this, [this] { cmdShowFilter_Click(); });
    connect(Command1_, &QPushButton::clicked, this, [this] {
        err::Guard(QStringLiteral("frminvestorordbook.Command1_Click"),
                   [&] { Customize(*grids_.front()); });
    });
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        if (!querying()) {
            return;
        }
        // The server never ended the query: the window is released as the link's enable-all
        // signal would release it.
        if ((spread_ || session::Flags().InvestorBookSplit == split_) &&
            notification::PendingQuery(QueryKind()) != 0) {
            notification::ReleaseQueryKind(QueryKind());
        } else {
            EndWait();
        }
    });
}

int32_t InvestorOrdBookBase::QueryKind() const {
    return spread_ ? notification::kInvestorSpreadBook : notification::kInvestorOrderBook;
}

QString InvestorOrdBookBase::Title(bool trailing) const {
    if (spread_) {
        return QStringLiteral("Spread Order Book ");
    }
    const int e = Edition();
    const QString t = e == 3   ? QStringLiteral("Query - Blotter")
                      : e == 4 ? QStringLiteral("Server Order Book")
                               : QStringLiteral("Order Book");
    return trailing || e != 3 ? t + QLatin1Char(' ') : t;
}

void InvestorOrdBookBase::Load() {
    err::Guard(QStringLiteral("frminvestorordbook.Form_Load"), [&] {
        if (spread_) {
            // Spread contracts trade on the derivative markets only.
            cmbExchange_->Clear();
            const auto& names = refdata::MarketDisplayNames();
            if (refdata::Settings().Enabled(refdata::Market::NseFo)) {
                cmbExchange_->AddItem(names.NseFo);
            }
            if (refdata::Settings().Enabled(refdata::Market::Mcx)) {
                cmbExchange_->AddItem(names.Mcx);
            }
            if (cmbExchange_->count() > 0) {
                cmbExchange_->setCurrentIndex(0);
            }
        } else {
            mdlGenericCodes::AddExch(*cmbExchange_);
        }
        cmbExchange_Click();
        cmbStatus_->Clear();
        for (const QString& s : StatusItems(spread_ ? 1 : Edition())) {
            cmbStatus_->AddItem(s);
        }
        cmbStatus_->setCurrentIndex(0);
        if (split_) {
            Move(505, 4890, 11360, 4110);
        } else if (spread_) {
            Move(2505, 4890, 10125, 4065);
        } else {
            Move(2505, 4890, 11360, 4065);
        }
        const bool e4 = Edition() == 4 && !spread_;
        lblBoard_->setVisible(e4);
        CmbBoards_->setVisible(e4);
        cmdReturnedOrds_->setVisible(e4);
        forms::ScaleFormToScreen(*this);
        SetPrintEnabled();
        dtpicStartDate_->setDate(QDate::currentDate());
        dtpicEndDate_->setDate(QDate::currentDate());
        setCaption(Title(false));
        if (edtInvestorID_->isEnabled()) {
            const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
            edtInvestorID_->setText(d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                                        ? mdlMain::OrderEntryContext().RetainedAccount
                                        : QString());
        }
        edtInvestorID_->ApplyUserType();
        blFirstRow_ = true;
    });
    if (!prepared_) {
        Initform();
    }
}

void InvestorOrdBookBase::Initform() {
    err::Guard(QStringLiteral("frminvestorordbook.Initform"), [&] {
        PrepareMemoryData();
        prepared_ = true;
        if (Edition() == 4 && !spread_) {
            CmbBoards_->Clear();
            for (int32_t i = 0; i <= 6; ++i) {
                CmbBoards_->AddItem(mdlEnum::GetMarketBoardName(i));
            }
            CmbBoards_->setCurrentIndex(6);
        }
        for (QPushButton* b : {cmdCancel_, CmdModify_, cmdExport_, cmdHistroy_, cmd_print_}) {
            b->setEnabled(false);
        }
        // Once per process for both books: the road routes the rows by the last-sender flag.
        notification::MainSubscriptions::Subscribe(
            mdlMainGenericCode::ClientHandle(),
            spread_ ? QStringLiteral("UISPORDQRYP") : QStringLiteral("UIORDQRYP"));
    });
}

void InvestorOrdBookBase::PrepareMemoryData() {
    err::Guard(QStringLiteral("frminvestorordbook.PrepareMemoryData"), [&] {
        const std::vector<ColumnDef> columns =
            spread_ ? InvestorSpreadColumns() : InvestorOrderColumns(Edition(), split_);
        const QString path = session::ConfigFilePath(spread_  ? QStringLiteral("invspdordbk")
                                                     : split_ ? QStringLiteral("invordbk_S")
                                                              : QStringLiteral("invordbk"));
        for (size_t i = 0; i < grids_.size(); ++i) {
            grid::DataGrid& g = *grids_[i];
            LoadLayout(g, columns, path,
                       QStringLiteral("Investor Order Book CFG File is Already Opened by another "
                                      "Application. Close this and Restart again "));
            g.table().setKeyField(QStringLiteral("OrderRefNo"));
            if (i == 0 || !split_) {
                const int stamp = g.columnByField(QStringLiteral("Pelk Timestamp"));
                if (stamp >= 0) {
                    g.sortBy(stamp, grid::SortState::Ascending);
                }
            }
            const int leaves = g.columnByField(QStringLiteral("Leaves Qty"));
            if (leaves >= 0) {
                grid::GridColumn c = g.column(leaves);
                c.disableCustomizing = true;
                c.visible = false;
                g.setColumn(leaves, c);
            }
            for (const char* sum : {"Tot.Qty", "Order Value"}) {
                const int at = g.columnByField(QString::fromLatin1(sum));
                if (at >= 0) {
                    grid::GridColumn c = g.column(at);
                    c.summaryFooterType = 1;
                    c.summaryFooterFormat = at == g.columnByField(QStringLiteral("Tot.Qty"))
                                                ? QStringLiteral("##########")
                                                : QStringLiteral("#######0.00");
                    g.setColumn(at, c);
                }
            }
            g.setFooterVisible(true);
        }
    });
}

bool InvestorOrdBookBase::querying() const {
    return !cmdrefresh_->isEnabled();
}

grid::DataGrid& InvestorOrdBookBase::ActiveGrid() const {
    if (!split_) {
        return *grids_.front();
    }
    return cmdHistroy_->property("Tag").toString() == QLatin1String("BUY") ? *grids_[0]
                                                                           : *grids_[1];
}

QString InvestorOrdBookBase::RowValue(const char* name) const {
    return ActiveGrid().table().fieldByName(QString::fromLatin1(name)).toString();
}

void InvestorOrdBookBase::TakeOverOther() {
    // The spread book's Refresh also sends later order book rows to the single book.
    const QString other = spread_  ? QStringLiteral("frmInvestorOrdBook_Split")
                          : split_ ? QStringLiteral("frmInvestorOrdBook")
                                   : QStringLiteral("frmInvestorOrdBook_Split");
    if (auto* book = dynamic_cast<InvestorOrdBookBase*>(forms::FormRegistry::FindByName(other))) {
        if (book->isLoaded() && book->querying()) {
            Log(QStringLiteral("%1: its query is taken over by %2").arg(other, name()));
            book->EndWait();
        }
    }
}

void InvestorOrdBookBase::EndWait() {
    timeout_.stop();
    cmdrefresh_->setEnabled(true);
    setCloseButtonEnabled(true);
    for (QPushButton* b : {cmdExport_, cmdClose_, cmdShowFilter_, Command1_}) {
        b->setEnabled(true);
    }
    FixControls();
}

void InvestorOrdBookBase::cmdrefresh_Click() {
    const QString label = split_ ? QStringLiteral("frminvestorordbook_Split.cmdRefresh_Click")
                                 : QStringLiteral("frminvestorordbook.cmdRefresh_Click");
    err::Guard(label, [&] {
        TakeOverOther();
        session::Flags().InvestorBookSplit = split_;
        setCaption(Title(split_ || spread_));
        if (session::Session().InvestorLogin) {
            setCaption(Title(true) + QStringLiteral(" ( ") +
                       mdlGenericCodes::RemoveLastChar(session::Session().OwnInvestorId) +
                       QStringLiteral(" )"));
        }
        blFirstRow_ = true;
        mdlGenericCodes::ShowInvestorName(*this, edtInvestorID_->text());
        for (grid::DataGrid* g : grids_) {
            g->table().close();
            g->table().open();
        }
        const QString investor = edtInvestorID_->text();
        if (investor.isEmpty()) {
            prompt::MsgBox(QStringLiteral("Enter Investor ID."), prompt::vbInformation,
                           QStringLiteral("Investor ID field is required"));
            edtInvestorID_->setFocus(Qt::OtherFocusReason);
        } else {
            notification::MarkQueryPending(QueryKind());
            cmdrefresh_->setEnabled(false);
            setCloseButtonEnabled(false);
            for (QPushButton* b : {cmdExport_, cmdClose_, cmdShowFilter_, Command1_, CmdModify_,
                                   cmdHistroy_, cmd_print_, cmdCancel_}) {
                // The spread book's own close button stays: the end of its query gives back
                // only the others.
                b->setEnabled(spread_ && b == cmdClose_);
            }
            const int32_t sent = SendQuery(investor);
            const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
            mdlMain::OrderEntryContext().RetainedAccount =
                d.RetainAccountCode == 1 ? investor.trimmed()
                : d.RetainOfficeId == 1  ? d.OfficeId.trimmed()
                                         : QString();
            if (sent != 0) {
                // Nobody takes the query: waiting for an end that never comes would hold the
                // dealer.
                Log(QStringLiteral("%1: the query was not taken (%2)").arg(name()).arg(sent));
                notification::QueryEnd(QueryKind());
                prompt::MsgBox(Title(false).trimmed() + QStringLiteral(" is not available now."),
                               prompt::vbInformation);
                EndWait();
            } else {
                timeout_.start(timeoutMs_);
            }
        }
        if (cmdrefresh_->isEnabled()) {
            const bool rows = grids_.front()->table().recordCount() > 0;
            cmdExport_->setEnabled(rows);
            cmd_print_->setEnabled(rows);
        }
    });
}

int32_t InvestorOrdBookBase::SendQuery(const QString& investor) {
    const QueryProductCodes product = ProductCodesOf(cmbProduct_->Text());
    const platform::Bstr client = Bstr(investor);
    const platform::Bstr empty = Bstr(QString());
    const int32_t exchange = [&] {
        const int32_t i = mdlEnum::GetExchangeIndexByName(cmbExchange_->Text());
        const int32_t byCode = mdlEnum::GetExchangeIndexByCode(mdlEnum::GetExchangeCode(i));
        return byCode < 0 ? mdlEnum::Tables().Exchange.LastName() : byCode;
    }();
    const int32_t client_window = mdlMainGenericCode::ClientHandle();
    if (spread_) {
        rec::SpreadQueryRequestRec q{};
        q.Product = product.segment;
        q.InstrumentClass = product.kind;
        q.StartDate = DateNumber(dtpicStartDate_->date());
        q.EndDate = DateNumber(dtpicEndDate_->date());
        q.QueryStatus = cmbStatus_->Text() == QLatin1String("ALL") ? 3 : 0;
        q.Exchange = exchange;
        q.CashMargin = 3;
        q.InvestorId = client.get();
        q.Reserved = empty.get();
        const int32_t sent = mdlMainGenericCode::Send(client_window, "SPORBQRYRQ", &q, sizeof q);
        Log(QStringLiteral("UI Spread Query Send the Message..."));
        return sent;
    }
    rec::OrderBookQueryRec q{};
    q.Product = product.segment;
    q.InstrumentClass = product.kind;
    q.StartDate = DateNumber(dtpicStartDate_->date());
    q.EndDate = DateNumber(dtpicEndDate_->date());
    q.Exchange = exchange;
    q.InvestorId = client.get();
    q.CashMargin = 3;
    q.QueryStatus = QueryStatusCode(cmbStatus_->Text(), Edition());
    q.Symbol = empty.get();
    q.ResumeTime = empty.get();
    q.Board = Edition() == 4 ? QueryBoardIndex(CmbBoards_->Text()) : 6;
    return mdlMainGenericCode::Send(client_window, "ORBQRYRQ", &q, sizeof q);
}

void InvestorOrdBookBase::WriteRow(grid::DataGrid& g, const QueriedOrderItem& item) {
    if (split_ && blFirstRow_) {
        setCaption(Title(true) + QStringLiteral(" ( ") + item.text(&R::InvestorId) +
                   QStringLiteral(" )"));
        blFirstRow_ = false;
    }
    Upsert(g.table(), item.text(&R::OrderRef), QueriedOrderValues(item, Edition()));
}

void InvestorOrdBookBase::WriteSpreadRow(grid::DataGrid& g, const QueriedSpreadItem& item) {
    using S = rec::SpreadOrderLookupRecord;
    if (blFirstRow_) {
        setCaption(Title(true) + QStringLiteral(" ( ") + item.text(&S::InvestorId).trimmed() +
                   QStringLiteral(" )"));
        blFirstRow_ = false;
    }
    Upsert(g.table(), item.text(&S::OrderRef), QueriedSpreadValues(item));
}

void InvestorOrdBookBase::CallResponse() {
    const QString label = spread_  ? QStringLiteral("frmInvesterSpdQuery.CallResponse")
                          : split_ ? QStringLiteral("frminvestorordbook_Split.CallResponse")
                                   : QStringLiteral("frminvestorordbook.CallResponse");
    err::Guard(label, [&] {
        ensureLoaded();
        if (spread_) {
            const QueriedSpreadItem* row = notification::Road().UISPORDQRYP.current();
            if (row != nullptr) {
                SetFooterFormat(*grids_.front(), cmbProduct_->Text() == QLatin1String("CURFUT")
                                                     ? QStringLiteral("#######0.0000")
                                                     : QStringLiteral("#######0.00"));
                WriteSpreadRow(*grids_.front(), *row);
                FixControls();
            }
            return;
        }
        const QueriedOrderItem* item = notification::Road().UIORDQRYP.current();
        if (item == nullptr) {
            return;
        }
        const R& r = item->raw;
        if (split_) {
            Log(QStringLiteral("st_PriDem ") + item->text(&R::Amount2));
            Log(QStringLiteral("st_PriNum ") + item->text(&R::Amount1));
            Log(QStringLiteral("st_QtyDem ") + item->text(&R::Text124));
            Log(QStringLiteral("st_QtyNum ") + item->text(&R::Text120));
            Log(QStringLiteral("st_TrdLot ") + item->text(&R::NumberText136));
        } else {
            Log(QStringLiteral("Order Product ") + QString::number(r.Product));
        }
        const QString format = cmbProduct_->Text() == QLatin1String("CURFUT")
                                   ? QStringLiteral("#######0.0000")
                                   : QStringLiteral("#######0.00");
        for (size_t i = 0; i < grids_.size() && i < 2; ++i) {
            SetFooterFormat(*grids_[i], format);
        }
        if (!split_) {
            WriteRow(*grids_.front(), *item);
        } else {
            const bool buy = mdlEnum::GetBuySellName(r.Side) == QLatin1String("BUY");
            WriteRow(*grids_[buy ? 0 : 1], *item);
            if (Edition() == 4) {
                WriteRow(*grids_[2], *item);
            }
        }
        FixControls();
        SetPrintEnabled();
    });
}

void InvestorOrdBookBase::FixControls() {
    err::Guard(QStringLiteral("frminvestorordbook.FixControls"), [&] {
        if (querying()) {
            return;
        }
        timeout_.stop();
        grid::DataGrid& g = ActiveGrid();
        const bool rows = g.table().recordCount() > 0;
        Command1_->setEnabled(true);
        if (rows) {
            cmdExport_->setEnabled(true);
            cmdShowFilter_->setEnabled(true);
            cmdHistroy_->setEnabled(true);
            if (split_) {
                cmd_print_->setEnabled(true);
            }
        } else {
            cmdExport_->setEnabled(false);
            if (split_) {
                cmdShowFilter_->setEnabled(false);
                cmdHistroy_->setEnabled(false);
            }
        }
        const RowActions a =
            rows ? ActionsFor(RowValue("Status"), RowValue("OrdSubStatus")) : RowActions{};
        CmdModify_->setEnabled(a.modify);
        cmdCancel_->setEnabled(a.cancel);
        if (Edition() == 4 && !spread_) {
            cmdReturnedOrds_->setVisible(true);
            cmdReturnedOrds_->setEnabled(a.returned);
        } else {
            cmdReturnedOrds_->setVisible(false);
        }
    });
}

void InvestorOrdBookBase::SetPrintEnabled() {
    const bool rows =
        grids_[0]->table().recordCount() > 0 || (split_ && grids_[1]->table().recordCount() > 0);
    if (rows) {
        cmd_print_->setEnabled(true);
    }
}

void InvestorOrdBookBase::WireEvents(grid::DataGrid& g, bool buy) {
    grid::DataGrid* grid = &g;
    const auto focus = [this, buy] {
        if (split_) {
            cmdHistroy_->setProperty("Tag", buy ? QStringLiteral("BUY") : QStringLiteral("SELL"));
        }
    };
    g.events.GotFocus = [this, focus] {
        focus();
        if (!querying()) {
            FixControls();
        }
    };
    g.events.OnClick = [this, focus] {
        focus();
        FixControls();
    };
    g.events.OnChangeNode = [this, grid, focus](int, int) {
        if (querying()) {
            return;
        }
        focus();
        FixControls();
        cmdExport_->setEnabled(grid->table().recordCount() > 0);
    };
    g.events.OnFilterChanged = [grid] { grid->table().refresh(); };
    g.events.OnMouseUp = [this](int, int, int x, int y) { mouseUp_ = {x, y}; };
    g.events.OnDblClick = [this, grid, focus] {
        focus();
        OpenHistoryAt(*grid);
    };
    g.events.OnKeyPress = [this](int16_t& key) {
        if (key == 13) {
            key = 0;
            if (Edition() != 4) {
                cmdExport_Click();
            }
        } else if (key == 27) {
            key = 0;
            if (!querying()) {
                Close();
            }
        }
    };
    g.events.OnCreateReportArea = [this](print::ReportArea& area, int kind) {
        const QString investor = edtInvestorID_->isEnabled() ? edtInvestorID_->text().trimmed()
                                                             : session::Session().OwnInvestorId;
        mdlMain::SetPrintProperties(area, kind, QStringLiteral("SERVER ORDER BOOK"),
                                    QStringLiteral("Investor ID :") + investor,
                                    mdlMain::PrintDateTimeLine());
    };
}

RowField InvestorOrdBookBase::SpreadRow() const {
    // The cache looks a spread order up by its contract; the spread rows carry no broker type
    // and no reference id.
    return [this](const char* n) {
        const std::string_view name(n);
        if (name == "Symbol") {
            return RowValue("Contract ID").trimmed();
        }
        if (name == "BrokerType") {
            return mdlEnum::GetLocalForeignName(0);
        }
        if (name == "Reference ID" || name == "Board") {
            return QString();
        }
        return RowValue(n);
    };
}

void InvestorOrdBookBase::CancelSpread() {
    err::Guard(QStringLiteral("frmInvesterSpdQuery.cmdCancel_Click"), [&] {
        grid::DataGrid& g = ActiveGrid();
        if (g.table().recordCount() == 0 || g.table().recNo() < 0) {
            return;
        }
        const RowField row = SpreadRow();
        rec::OrderCancelRec& cancel = FillInvestorCancel(row, cmbProduct_->Text());
        cancel.SpreadFlag = 1;
        const QString status = RowValue("Status").trimmed().toUpper();
        if (status != QLatin1String("PENDING") && status != QLatin1String("PARTIALLY EXECUTED") &&
            status != QLatin1String("REQUESTED")) {
            return;
        }
        QString contract = RowValue("Contract ID");
        if (!RowValue("Series").trimmed().isEmpty()) {
            contract += QStringLiteral(" (") + RowValue("Series") + QLatin1Char(')');
        }
        rec::InvestorOrderRec& order = FillInvestorOrder(row, contract, 0);
        if (session::Session().InvestorLogin && !startup::TransactionAllowed(false)) {
            return;
        }
        mdlMainGenericCode::Send(hWnd(), "DRSPINVORMORQ", &order, sizeof order);
        const int32_t sent = mdlMainGenericCode::Send(hWnd(), "DRORCARQ", &cancel, sizeof cancel);
        Log(RowValue("Investor ID") + QStringLiteral("UI EQUITY Investor OrderCancel Request ..."));
        messagecentre::RespLogMessages(CancelMessage(row, sent == 0), 4);
        cmdCancel_->setEnabled(sent != 0);
    });
}

void InvestorOrdBookBase::cmdCancel_Click() {
    if (spread_) {
        CancelSpread();
        return;
    }
    err::Guard(QStringLiteral("frminvestorordbook.cmdcancel_Click"), [&] {
        grid::DataGrid& g = ActiveGrid();
        if (g.table().recordCount() == 0 || g.table().recNo() < 0) {
            return;
        }
        const RowField row = [this](const char* n) { return RowValue(n); };
        rec::OrderCancelRec& cancel = FillInvestorCancel(row, cmbProduct_->Text());
        const QString status = RowValue("Status").trimmed().toUpper();
        if (status != QLatin1String("PENDING") && status != QLatin1String("PARTIALLY EXECUTED") &&
            status != QLatin1String("REQUESTED")) {
            return;
        }
        QString symbol = RowValue("Symbol");
        if (!RowValue("Series").trimmed().isEmpty()) {
            symbol += QStringLiteral(" (") + RowValue("Series") + QLatin1Char(')');
        }
        rec::InvestorOrderRec& order = FillInvestorOrder(row, symbol, 0);
        if (session::Session().InvestorLogin && !startup::TransactionAllowed(false)) {
            return;
        }
        const QString product = RowValue("Product");
        const char* topic = InvestorOrderTopic(product, RowValue("Symbol"));
        mdlMainGenericCode::Send(hWnd(), topic, &order, sizeof order);
        const bool equity = std::string_view(topic) == "EQORMOINVRQ";
        Log((equity ? QStringLiteral("UI EQUITY Investor OrderCancel Request ....")
                    : QStringLiteral("UI EQUITY Investor OrderCancel Request ...")) +
            RowValue("Investor ID"));
        const QString board = RowValue("Board");
        int32_t sent = 0;
        if (!equity) {
            sent = mdlMainGenericCode::Send(hWnd(), "DRORCARQ", &cancel, sizeof cancel);
        } else if (board == QLatin1String("Normal") || board == QLatin1String("Spot")) {
            sent = mdlMainGenericCode::Send(hWnd(), "EQORCARQ", &cancel, sizeof cancel);
        } else {
            forms::FormBase* dealer = modules::FormNamed(QStringLiteral("frmEQOrdBook"));
            sent = mdlMainGenericCode::Send(dealer != nullptr ? dealer->hWnd() : hWnd(), "PMORCARQ",
                                            &cancel, sizeof cancel);
        }
        // Only a request the bus took is reported as sent, and only then is Cancel spent.
        messagecentre::RespLogMessages(CancelMessage(row, sent == 0), 4);
        cmdCancel_->setEnabled(sent != 0);
    });
}

void InvestorOrdBookBase::HandOver(bool returned) {
    grid::DataGrid& g = ActiveGrid();
    // A guard that cannot be read ends the handler: going on could open an order that is not
    // modifiable with another order's values.
    QString board;
    try {
        if (g.table().recordCount() == 0 || g.table().recNo() < 0) {
            return;
        }
        const QString s = RowValue("Status").trimmed().toUpper();
        const bool allowed =
            returned ? s == QLatin1String("RETURNEDORDERS")
                     : (s == QLatin1String("PENDING") || s == QLatin1String("PARTIALLY EXECUTED"));
        if (!allowed) {
            return;
        }
        board = spread_ ? QString() : RowValue("Board").trimmed();
    } catch (...) {
        return;
    }
    const bool special = !spread_ && SpecialBoard(board);
    // Cleared first, so that no value of an earlier order survives.
    mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
    {
        const int32_t keptQty = c.RetainedEquityQty;
        const QString keptAccount = c.RetainedAccount;
        c = mdlMain::OrderEntryContextRecord{};
        c.RetainedEquityQty = keptQty;
        c.RetainedAccount = keptAccount;
    }
    mdlMain::OrderModifyContextRecord& m = mdlMain::OrderModifyContext();
    m = mdlMain::OrderModifyContextRecord{};
    QString symbol;
    Step([&] {
        symbol = RowValue(spread_ ? "Contract ID" : "Symbol");
        const QString series = RowValue("Series");
        if (!series.trimmed().isEmpty()) {
            symbol += QStringLiteral(" (") + series + QLatin1Char(')');
        }
        c.Series = series;
    });
    Step([&] { c.Exchange = m.Exchange = RowValue("Exch."); });
    Step([&] { c.Product = m.Product = RowValue("Product"); });
    c.Symbol = m.SymbolText = symbol;
    Step([&] { c.OrderType = m.OrderType = RowValue("Ord.Type"); });
    Step([&] { c.SettlementType = m.Segment = RowValue("Segment"); });
    Step([&] { c.TotalQty = WholeOf(RowValue("Tot.Qty")); });
    Step([&] { c.Price = m.Price = PriceOf(RowValue("Price")); });
    Step([&] { c.Validity = m.FillType = RowValue("Fill Type"); });
    Step([&] {
        c.ValidityDate = m.ValidityDate =
            QString::number(modStrings::DateToNumber(RowValue("Validity Date")));
    });
    Step([&] { c.TriggerPrice = m.TriggerPrice = PriceOf(RowValue("Trigger Price")); });
    Step([&] { c.ProtectPercent = m.Percentage = vb::Val(RowValue("Price Prot%")); });
    Step([&] { c.PendingQty = m.PendingQty = WholeOf(RowValue("Pend.Qty")); });
    Step([&] { c.InvestorId = m.InvestorID = RowValue("Investor ID"); });
    Step([&] { m.ExecQty = WholeOf(RowValue("Exec.Qty")); });
    Step([&] { m.OrderRefNo = RowValue("OrderRefNo"); });
    Step([&] { c.Side = m.Side = RowValue("B/S"); });
    Step([&] { c.DisclosedQty = m.SecondQty = WholeOf(RowValue("Disclosed Qty")); });
    Step([&] { c.MinQty = m.MinQty = WholeOf(RowValue("MinQty")); });
    Step([&] { c.Custodian = m.SettlorID = RowValue("Settlor ID"); });
    m.LastModDate = QStringLiteral("0");
    m.BookTimestamp = QStringLiteral("0");
    Step([&] {
        const QString r = RowValue("Reference ID");
        m.ReferenceID = r.isEmpty() ? QStringLiteral(" ") : r;
    });
    Step([&] { c.Board = m.BoardCode = mdlGenericCodes::GetBoardCode(board); });
    const QString prefix =
        returned ? QStringLiteral("INVORDBOOKRET") : QStringLiteral("INVORDBOOK");
    c.Mode = special ? QStringLiteral("ODD_") + prefix : prefix;
    mdlMainGenericCode::State().OrderEntrySource = c.Mode;
    if (spread_) {
        Step([&] { FillInvestorOrder(SpreadRow(), symbol, Today()); });
    } else if (!returned && !special) {
        Step([&] {
            const auto& names = refdata::MarketDisplayNames();
            const QString exchange = cmbExchange_->Text();
            QString recordSymbol = symbol;
            if (exchange == names.RixFirst) {
                recordSymbol += QStringLiteral("-NR");
            } else if (!names.RixSecond.isEmpty() && exchange == names.RixSecond) {
                recordSymbol += QLatin1Char('-') + m.BoardCode;
            }
            const RowField row = [this](const char* n) { return RowValue(n); };
            FillInvestorOrder(row, recordSymbol, Today());
        });
    }
    const QString ticketName =
        special ? QStringLiteral("frmEQOddLotOrderEntry") : QStringLiteral("frmEQOrderEntry");
    auto* ticket = dynamic_cast<mdlMain::OrderTicket*>(modules::FormNamed(ticketName));
    if (ticket == nullptr) {
        Log(QStringLiteral("%1: %2 is not in this build; the order opens nothing")
                .arg(name(), ticketName));
        return;
    }
    Step([&] { mdlMain::ApplyOrderEntryDefaults(*ticket); });
    if (spread_ && symbol.contains(QLatin1String("-SPD"))) {
        // The side chooser of a spread contract takes both legs.
        Step([&] {
            if (forms::FormBase* chooser = modules::FormNamed(QStringLiteral("frmEQSpreadEntry"))) {
                forms::Expect<frmEQSpreadEntry>(*chooser).SetSPDSymbol(
                    RowValue("Symbol1") + QLatin1Char('|') + RowValue("Symbol2"), RowValue("B/S"));
                chooser->Hide();
                chooser->Show();
            }
        });
    }
    Step([&] { mdlMain::DisableMainMenus(); });
    CmdModify_->setEnabled(false);
}

void InvestorOrdBookBase::CmdModify_Click() {
    HandOver(false);
}

void InvestorOrdBookBase::cmdReturnedOrds_Click() {
    HandOver(true);
}

void InvestorOrdBookBase::cmdHistroy_Click() {
    OpenHistoryAt(ActiveGrid());
}

void InvestorOrdBookBase::OpenSpreadHistory(grid::DataGrid& g) {
    if (!books::OpenSpreadOrderHistory(RowValue("OrderRefNo"), RowValue("ExchRefNo."),
                                       RowValue("Investor ID"), RowValue("Contract ID").trimmed(),
                                       RowValue("Symbol1"))) {
        return;
    }
    if (Visible()) {
        g.setFocus(Qt::OtherFocusReason);
    }
}

void InvestorOrdBookBase::OpenHistoryAt(grid::DataGrid& g) {
    err::Guard(
        spread_ ? QStringLiteral("frmInvesterSpdQuery.grdThis_OnDblClick")
                : QStringLiteral("frminvestorordbook.grdThis_OnDblClick"),
        [&] {
            if (!cmdHistroy_->isEnabled()) {
                return;
            }
            if (g.rowAt(mouseUp_) < 0) {
                return;
            }
            if (g.table().recordCount() == 0) {
                prompt::MsgBox(
                    QStringLiteral("Invalid request. No Record is selected to seed history."),
                    prompt::vbCritical | prompt::vbOKCancel);
                return;
            }
            if (g.table().recNo() < 0) {
                return;
            }
            if (spread_) {
                OpenSpreadHistory(g);
                return;
            }
            const QString product = RowValue("Product").trimmed();
            const QString code =
                mdlEnum::GetInstrumentTypeCode(mdlEnum::GetInstrumentTypeIndexByName(product));
            bool numeric = false;
            code.trimmed().toInt(&numeric);
            if (!numeric) {
                err::Raise(13, QStringLiteral("Type mismatch"));
            }
            OpenOrderHistory(product, RowValue("OrderRefNo"), RowValue("ExchRefNo."),
                             RowValue("Investor ID"), RowValue("Symbol"), this);
            if (Visible()) {
                g.setFocus(Qt::OtherFocusReason);
            }
        });
}

grid::DataGrid& InvestorOrdBookBase::BothSides() {
    // The hidden grid takes the buy rows and then the sell rows.
    grid::DataGrid& all = *grids_[2];
    all.table().close();
    all.table().open();
    grid::MemTable& to = all.table();
    for (size_t side = 0; side < 2; ++side) {
        const grid::DataGrid& from = *grids_[side];
        for (int row = 0; row < from.table().recordCount(); ++row) {
            to.append();
            for (const grid::FieldDef& f : from.table().fields()) {
                to.setFieldByName(f.name, from.valueAt(row, f.name));
            }
            to.post();
        }
    }
    return all;
}

void InvestorOrdBookBase::cmdExport_Click() {
    try {
        Export(split_ ? BothSides() : *grids_.front());
    } catch (...) {
        // The export ends without a message.
    }
}

void InvestorOrdBookBase::cmd_print_Click() {
    err::Guard(QStringLiteral("frminvestorordbook.cmd_print_Click"),
               [&] { Print(split_ ? BothSides() : *grids_.front()); });
}

void InvestorOrdBookBase::cmdShowFilter_Click() {
    err::Guard(QStringLiteral("frminvestorordbook.cmdShowFilter_Click"), [&] {
        const bool on = cmdShowFilter_->text() == QStringLiteral("Show &Filter");
        for (grid::DataGrid* g : grids_) {
            g->setFilterActive(on);
            if (on) {
                for (const char* n : kNoFilter) {
                    const int c = g->columnByField(QString::fromLatin1(n));
                    if (c >= 0) {
                        grid::GridColumn column = g->column(c);
                        column.noFilterDropDown = true;
                        g->setColumn(c, column);
                    }
                }
            }
            g->table().refresh();
        }
        cmdShowFilter_->setText(on ? QStringLiteral("Hide &Filter")
                                   : QStringLiteral("Show &Filter"));
    });
}

void InvestorOrdBookBase::cmbExchange_Click() {
    err::Guard(QStringLiteral("frminvestorordbook.cmbExchange_Click"), [&] {
        mdlGenericCodes::AddQueryProduct(*cmbProduct_, *cmbExchange_);
        if (spread_) {
            mdlGenericCodes::RemoveEquityProduct(*this);
        }
    });
}

void InvestorOrdBookBase::BeforeUnLoad() {
    cmdShowFilter_->setText(QStringLiteral("Show &Filter"));
    for (grid::DataGrid* g : grids_) {
        g->clearFilter();
        g->setFilterActive(false);
        g->table().close();
        g->table().open();
    }
    grids_.front()->closeCustomizeWindow();
    dtpicStartDate_->setDate(QDate::currentDate());
    dtpicEndDate_->setDate(QDate::currentDate());
    setCaption(Title(true));
    blFirstRow_ = true;
    cmbExchange_Click();
    if (split_ && edtInvestorID_->isEnabled()) {
        edtInvestorID_->clear();
    }
}

void InvestorOrdBookBase::Close() {
    cmd_print_->setEnabled(false);
    unloadForm(forms::UnloadMode::ControlMenu);
}

void InvestorOrdBookBase::cmdClose_Click() {
    err::Guard(QStringLiteral("frminvestorordbook.cmdClose_Click"), [&] {
        if (edtInvestorID_->isEnabled()) {
            edtInvestorID_->setFocus(Qt::OtherFocusReason);
        } else {
            cmbExchange_->setFocus(Qt::OtherFocusReason);
        }
        Close();
    });
}

void InvestorOrdBookBase::Activate() {
    err::Guard(QStringLiteral("frminvestorordbook.Form_Activate"), [&] {
        setCaption(Title(true));
        lblWSIndex_->setText(QString::number(mdlMainGenericCode::State().CurrentWorkSpace));
        edtInvestorID_->ApplyUserType();
        if (session::Session().InvestorLogin) {
            setCaption(Title(true) + QStringLiteral(" ( ") +
                       mdlGenericCodes::RemoveLastChar(session::Session().OwnInvestorId) +
                       QStringLiteral(" )"));
        }
        blIsShown = true;
        // Never narrower than the filter panel.
        const int least = panel_->sizeHint().width() + 8;
        if (width() < least) {
            resize(least, height());
        }
    });
}

void InvestorOrdBookBase::QueryUnload(bool& cancel, forms::UnloadMode /*mode*/) {
    blIsShown = false;
    if (mdlMainGenericCode::State().Closing || forms::FormRegistry::Quitting()) {
        return;
    }
    const int e = Edition();
    const QString what = spread_  ? QStringLiteral("Investor Spread Order Book")
                         : e == 3 ? QStringLiteral("Query - Blotter")
                         : e == 4 ? QStringLiteral("Server Order Book")
                                  : QStringLiteral("Investor Order Book");
    const QString path = session::ConfigFilePath(spread_  ? QStringLiteral("invspdordbk")
                                                 : split_ ? QStringLiteral("invordbk_S")
                                                          : QStringLiteral("invordbk"));
    AskSaveLayout(
        QStringLiteral("Do you want to save the current layout of the ") + what + QLatin1Char('?'),
        QStringLiteral("Save ") + what + QStringLiteral(" Layout?"), grids_, path);
    LayoutChanged = false;
    BeforeUnLoad();
    cmd_print_->setEnabled(false);
    Hide();
    cancel = true;
}

void InvestorOrdBookBase::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        if (!querying()) {
            Close();
        }
    }
}

void InvestorOrdBookBase::resizeEvent(QResizeEvent* event) {
    BookWindow::resizeEvent(event);
    LayoutChanged = false;
}

}  // namespace books
