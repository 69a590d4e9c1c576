#include "books/BookShared.h"

#include <optional>

#include <QDateTime>
#include <QFile>
#include <QFontMetrics>
#include <QLocale>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
#include "core/notification/NotifyPump.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "core/vb/VbFormat.h"
#include "core/vb/VbNumber.h"
#include "core/vb/modStrings.h"
#include "pelk/platform/bstr.h"
#include "shell/modules/BookDownload.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMain.h"
#include "widgets/grid/GridCsvExport.h"
#include "widgets/mHandlers.h"
#include "widgets/style/Colours.h"
#include "widgets/style/Glyphs.h"
#include "widgets/style/ThemeFonts.h"

namespace books {

namespace {

void Log(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

bool IsCurrency(const QString& type) {
    return type == QLatin1String("FUTCUR") || type == QLatin1String("FUTIRD") ||
           type == QLatin1String("OPTCUR");
}

}  // namespace

QString NameAt(const refdata::CodeNameTable& table, int32_t code) {
    if (code < 0 || code > table.LastName()) {
        return QStringLiteral("UNKNOWN(%1)").arg(code);
    }
    return table.Name(code);
}

QString DateText(int32_t date) {
    // A book's rows carry the same few dates: the last ones are kept.
    struct Kept {
        int32_t date = 0;
        QString text;
    };
    thread_local std::array<Kept, 4> kept;
    thread_local size_t next = 0;
    for (const Kept& k : kept) {
        if (k.date == date && date != 0) {
            return k.text;
        }
    }
    Kept& k = kept[next];
    next = (next + 1) % kept.size();
    k.text = modStrings::DispDate(date);
    k.date = date;
    return k.text;
}

QString ExchTimeText(int32_t time) {
    // Rows come in time order, many in the same second: the last text is kept.
    thread_local int32_t keptTime = 0;
    thread_local QString kept;
    if (time != keptTime || kept.isNull()) {
        kept = mdlMain::DispexchTime(time);
        keptTime = time;
    }
    return kept;
}

QString SysTimeText(const QString& digits) {
    return mHandlers::FormatHHMMSS(digits);
}

int PriceDecimals(const QString& instrumentType) {
    return mdlGenericCodes::GetDecimalPlaces(instrumentType);
}

namespace {

// vb::Val of a price text; the texts a row repeats ("0") are kept.
double PriceValue(const QString& price) {
    struct Kept {
        bool used = false;
        QString text;
        double value = 0;
    };
    thread_local std::array<Kept, 4> kept;
    thread_local size_t next = 0;
    for (const Kept& k : kept) {
        if (k.used && k.text == price) {
            return k.value;
        }
    }
    Kept& k = kept[next];
    next = (next + 1) % kept.size();
    k.value = vb::Val(price);
    k.text = price;
    k.used = true;
    return k.value;
}

QString PriceText(double value, int decimals) {
    return QLocale().toString(value, 'f', decimals);
}

// "date time" in one allocation.
QString DateAndTime(const QString& date, const QString& time) {
    QString text;
    text.reserve(date.size() + 1 + time.size());
    text.append(date).append(QLatin1Char(' ')).append(time);
    return text;
}

QString CodeText(int32_t code) {
    thread_local const QString zero = QStringLiteral("0");
    return code == 0 ? zero : QString::number(code);
}

}  // namespace

QString PriceWithDecimals(const QString& price, int decimals) {
    // Rows repeat a few of these ("0" for no average or trigger price): the last are kept,
    // with the locale they were written in.
    struct Kept {
        QString price;
        int decimals = -1;
        QLocale locale;
        QString text;
    };
    thread_local std::array<Kept, 4> kept;
    thread_local size_t next = 0;
    const QLocale locale;
    for (const Kept& k : kept) {
        if (k.decimals == decimals && k.price == price && k.locale == locale) {
            return k.text;
        }
    }
    Kept& k = kept[next];
    next = (next + 1) % kept.size();
    k.decimals = -1;
    k.text = locale.toString(PriceValue(price), 'f', decimals);
    k.price = price;
    k.locale = locale;
    k.decimals = decimals;
    return k.text;
}

void FillOrderRowValues(const mdlMain::CurrentOrderRecord& row, int edition, RowValues& out) {
    const auto& t = mdlEnum::Tables();
    const auto& r = row.raw;
    const QString product = NameAt(t.InstrumentType, r.DisplayProduct);
    const int decimals = PriceDecimals(product);
    const QString status = NameAt(t.OrderStatus, r.Status);
    const bool open = status == QLatin1String("PENDING") ||
                      status == QLatin1String("PARTIALLY EXECUTED") ||
                      status == QLatin1String("REQUESTED");
    const QString fill =
        edition == 4 ? NameAt(t.Edition4FillType, r.FillType) : NameAt(t.FillType, r.FillType);
    const int32_t broker = r.BrokerType < 0 || r.BrokerType > 3 ? 3 : r.BrokerType;
    const double price = PriceValue(row.PriceText);
    // The names once; the values into the pairs the last row left.
    static const std::array<QString, 36> kNames = {
        QStringLiteral("OrderRefNo"),     QStringLiteral("Investor ID"),
        QStringLiteral("Exch."),          QStringLiteral("Product"),
        QStringLiteral("Segment"),        QStringLiteral("Symbol"),
        QStringLiteral("Ord.Type"),       QStringLiteral("B/S"),
        QStringLiteral("Tot.Qty"),        QStringLiteral("Price"),
        QStringLiteral("Pend.Qty"),       QStringLiteral("Exec.Qty"),
        QStringLiteral("Avg.Price"),      QStringLiteral("Status"),
        QStringLiteral("PStatus"),        QStringLiteral("Filt"),
        QStringLiteral("Pelk Timestamp"), QStringLiteral("ExchRefNo."),
        QStringLiteral("Exch TimeStamp"), QStringLiteral("RejectCode"),
        QStringLiteral("OrdSubStatus"),   QStringLiteral("ExchLastModDate"),
        QStringLiteral("LastModDate"),    QStringLiteral("Disclosed Qty"),
        QStringLiteral("Repln Qty"),      QStringLiteral("MinQty"),
        QStringLiteral("Percentage"),     QStringLiteral("TriggerPrice"),
        QStringLiteral("Fill Type"),      QStringLiteral("Series"),
        QStringLiteral("ScripGroup"),     QStringLiteral("Validity Date"),
        QStringLiteral("Settlor ID"),     QStringLiteral("Board"),
        QStringLiteral("Reference ID"),   QStringLiteral("BrokerType"),
    };
    if (out.size() != kNames.size()) {
        out.assign(kNames.size(), {});
        for (size_t i = 0; i < kNames.size(); ++i) {
            out[i].first = kNames[i];
        }
    }
    out[0].second = row.OrderRef;
    out[1].second = row.InvestorId;
    out[2].second = NameAt(t.Exchange, r.Exchange);
    out[3].second = product;
    out[4].second = NameAt(t.Product, r.Segment);
    out[5].second = row.Symbol;
    out[6].second = NameAt(t.OrderType, r.OrderType);
    out[7].second = NameAt(t.BuySell, r.Side);
    out[8].second = r.TotalQty;
    out[9].second =
        price > 0 ? QVariant(PriceText(price, decimals)) : QVariant(QStringLiteral("MKT"));
    out[10].second = r.PendingQty;
    out[11].second = r.ExecutedQty;
    out[12].second = PriceWithDecimals(row.AvgPriceText, decimals);
    out[13].second = status;
    out[14].second = open ? QStringLiteral("P") : QStringLiteral("Q");
    out[15].second = open ? QStringLiteral("Show") : QStringLiteral("Not Show");
    out[16].second = DateAndTime(DateText(r.LastChangeDate), SysTimeText(row.Timestamp));
    out[17].second = row.ExchangeOrderNo;
    out[18].second = DateAndTime(DateText(r.ExchangeDate), ExchTimeText(r.ExchangeTime));
    out[19].second = CodeText(r.RejectCode);
    out[20].second = NameAt(t.OrderStatus, r.SubStatus);
    out[21].second = DateText(r.ExchangeDate);
    out[22].second = DateText(r.LastChangeDate);
    out[23].second = r.DisclosedQty;
    out[24].second = r.DisclosedQty;
    out[25].second = r.MinFillQty;
    out[26].second = row.Percentage;
    out[27].second = PriceWithDecimals(row.TriggerPriceText, decimals);
    out[28].second = fill;
    out[29].second = row.Series;
    out[30].second = row.Series;
    out[31].second = DateText(r.ValidityDate);
    out[32].second = mdlGenericCodes::GetCustodianID(row.Settlor.trimmed());
    out[33].second = mdlGenericCodes::GetBoardName(row.BoardCode.trimmed());
    out[34].second = row.ReferenceId.trimmed();
    out[35].second = NameAt(t.LocalForeign, broker);
}

RowValues OrderRowValues(const mdlMain::CurrentOrderRecord& row, int edition) {
    RowValues values;
    FillOrderRowValues(row, edition, values);
    return values;
}

namespace {

bool SameOrderRow(const mdlMain::CurrentOrderRecord& a, const mdlMain::CurrentOrderRecord& b) {
    return std::memcmp(&a.raw, &b.raw, sizeof a.raw) == 0 && a.Percentage == b.Percentage &&
           a.PriceText == b.PriceText && a.AvgPriceText == b.AvgPriceText &&
           a.TriggerPriceText == b.TriggerPriceText && a.OrderRef == b.OrderRef &&
           a.InvestorId == b.InvestorId && a.Symbol == b.Symbol &&
           a.ExchangeOrderNo == b.ExchangeOrderNo && a.Timestamp == b.Timestamp &&
           a.Series == b.Series && a.Settlor == b.Settlor && a.BoardCode == b.BoardCode &&
           a.ReferenceId == b.ReferenceId;
}

struct LastOrderValues {
    bool valid = false;
    int edition = 0;
    mdlMain::CurrentOrderRecord row;
    RowValues values;
};
LastOrderValues& LastValues() {
    static LastOrderValues last;
    return last;
}

}  // namespace

const RowValues& SharedOrderRowValues(const mdlMain::CurrentOrderRecord& row, int edition) {
    LastOrderValues& last = LastValues();
    if (!last.valid || last.edition != edition || !SameOrderRow(last.row, row)) {
        last.valid = false;
        FillOrderRowValues(row, edition, last.values);  // may raise: nothing kept then
        last.row = row;
        last.edition = edition;
        last.valid = true;
    }
    return last.values;
}

void ForgetOrderRowValues() {
    LastValues() = {};
}

void HoldForDispatch(grid::DataGrid& grid) {
    // A suspended table is held already, or announces when its own suspension (a batch pull)
    // ends.
    if (grid.table().suspended()) {
        return;
    }
    const QPointer<grid::DataGrid> kept(&grid);
    if (notification::NotifyPump::AtDispatchEnd([kept] {
            if (kept) {
                kept->table().endUpdate();
            }
        })) {
        grid.table().beginUpdate();
    }
}

void ButtonStates::set(QPushButton* button, bool enabled) {
    for (auto& [b, on] : states_) {
        if (b == button) {
            on = enabled;
            return;
        }
    }
    states_.emplace_back(button, enabled);
}

void ButtonStates::apply() const {
    for (const auto& [b, on] : states_) {
        // The button's own state, whatever its parent's.
        if (b->testAttribute(Qt::WA_ForceDisabled) == on) {
            b->setEnabled(on);
        }
    }
}

DeferredControls::~DeferredControls() {
    for (grid::MemTable* table : tables_) {
        table->removeObserver(this);
    }
}

void DeferredControls::watch(grid::MemTable& table) {
    table.addObserver(this);
    tables_.push_back(&table);
}

void DeferredControls::rowWritten(const grid::MemTable& table) {
    if (table.suspended()) {
        pending_ = true;
    } else {
        pending_ = false;
        fix_();
    }
}

void DeferredControls::due() {
    if (pending_) {
        pending_ = false;
        fix_();
    }
}

OrderStampValue OrderStamp(const mdlMain::CurrentOrderRecord& row) {
    OrderStampValue stamp;
    if (row.raw.LastChangeDate <= 0) {
        return stamp;
    }
    // hhmmss and up to six fraction digits, without leading zeros: 12 digits once padded.
    // The zeros leave the number as it is, but make a signed text of 9 to 11 characters
    // unreadable.
    const QStringView digits = QStringView(row.Timestamp).trimmed();
    const bool padded = digits.size() >= 9 && digits.size() < 12;
    bool ok = !(padded && (digits[0] == u'+' || digits[0] == u'-'));
    const int64_t time = ok ? digits.left(18).toLongLong(&ok) : 0;
    stamp.date = row.raw.LastChangeDate;
    stamp.time = ok ? time : 0;
    return stamp;
}

bool StampApplies(const OrderStampValue& held, const OrderStampValue& incoming) {
    return held.none() || incoming.none() || !incoming.olderThan(held);
}

void SetMultipliers(const mdlMain::CurrentTradeRecord& row, TradeMultipliers& m,
                    const QString& book) {
    if (mdlGenericCodes::GetMarketSegmentNo(row.Symbol) == 2) {
        return;
    }
    int32_t qtyDem = row.raw.QtyDem;
    int32_t priDem = row.PriDem;
    if (qtyDem == 0 || priDem == 0) {
        Log(QStringLiteral("%1: trade %2 has a zero factor denominator; counted as 1")
                .arg(book, row.TradeNo));
        qtyDem = qtyDem == 0 ? 1 : qtyDem;
        priDem = priDem == 0 ? 1 : priDem;
    }
    m.Qty = vb::CLng(static_cast<double>(row.raw.QtyNum) / qtyDem);
    m.Price = static_cast<double>(row.PriNum) / priDem;
}

double TradeValue(const mdlMain::CurrentTradeRecord& row, const TradeMultipliers& m) {
    const double q = row.raw.TradeQuantity;
    const double p = vb::Val(row.TradePriceText);
    if (mdlGenericCodes::GetMarketSegmentNo(row.Symbol) == 2) {
        return q * p;
    }
    return q * p * m.Qty * m.Price * row.raw.TrdLot;
}

// The board of the traded instrument: its key ("<segment>-<unique id>") looked up in the equity
// master of its exchange; empty where the market has no boards or the instrument is unknown.
QString TradeBoard(const mdlMain::CurrentTradeRecord& row) {
    const QString key = row.ProductKey.trimmed();
    if (key.isEmpty()) {
        return {};
    }
    const QString exchange = NameAt(mdlEnum::Tables().Exchange, row.raw.Exchange);
    return mdlGenericCodes::GetBoardName(mdlLineReader::GetBoardByUniqueID(key, exchange));
}

RowValues TradeRowValues(const mdlMain::CurrentTradeRecord& row, const TradeMultipliers& m) {
    const auto& t = mdlEnum::Tables();
    const auto& r = row.raw;
    const QString exchange = NameAt(t.Exchange, r.Exchange);
    const QString product = NameAt(t.InstrumentType, r.DisplayProduct);
    const int16_t segment = mdlGenericCodes::GetMarketSegmentNo(row.Symbol);
    return {
        {QStringLiteral("Order Ref. no"), row.OrderNo},
        {QStringLiteral("Investor ID"), row.ClientId},
        {QStringLiteral("Exch."), exchange},
        {QStringLiteral("Symbol"), row.Symbol},
        {QStringLiteral("B/S"), NameAt(t.BuySell, r.Side)},
        {QStringLiteral("Trade Qty"), r.TradeQuantity},
        {QStringLiteral("Trade Price"),
         PriceWithDecimals(row.TradePriceText, PriceDecimals(product))},
        {QStringLiteral("Trade Value"),
         mdlGenericCodes::FormatPrice(QString::number(TradeValue(row, m), 'f', 6), segment)},
        {QStringLiteral("Segment"), NameAt(t.Product, r.PositionKind)},
        {QStringLiteral("Sett.No"), QString::number(r.SettlementNo)},
        {QStringLiteral("Product"), product},
        {QStringLiteral("Trade Ref. No"), row.TradeNo},
        {QStringLiteral("Pelk TimeStamp"),
         modStrings::DispDate(r.TransDate) + QLatin1Char(' ') + SysTimeText(row.ReferenceNo)},
        {QStringLiteral("Exch. Order Ref. No"), row.ExchangeOrderNo},
        {QStringLiteral("Exch. Trade Ref. No"), row.ExchangeTradeNo},
        {QStringLiteral("Series"), row.Series},
        {QStringLiteral("ScripGroup"), row.Series},
        {QStringLiteral("Exch TimeStamp"), modStrings::DispDate(r.TradeDate) + QLatin1Char(' ') +
                                               modStrings::DispTime(QString::number(r.TradeTime))},
        {QStringLiteral("Settlor ID"), mdlGenericCodes::GetCustodianID(row.Settlor.trimmed())},
        {QStringLiteral("Board"), TradeBoard(row)},
        {QStringLiteral("BrokerType"),
         NameAt(t.LocalForeign, r.BrokerType < 0 || r.BrokerType > 3 ? 3 : r.BrokerType)},
        {QStringLiteral("ContractID"), row.ContractorId},
        {QStringLiteral("Reference ID"), row.ShortSellId.trimmed()},
    };
}

TradeTotals::Added TradeTotals::Add(const mdlMain::CurrentTradeRecord& row,
                                    const TradeMultipliers& m, bool optCurIsCurrency) {
    const auto& t = mdlEnum::Tables();
    const auto& names = refdata::MarketDisplayNames();
    const QString exchange = NameAt(t.Exchange, row.raw.Exchange);
    const QString type = NameAt(t.InstrumentType, row.raw.DisplayProduct);
    const bool buy = NameAt(t.BuySell, row.raw.Side) == QLatin1String("BUY");
    const bool currency = IsCurrency(type) && (optCurIsCurrency || type != QLatin1String("OPTCUR"));
    const int32_t q = row.raw.TradeQuantity;
    const double p = row.raw.TradePrice > 0 ? row.raw.TradePrice / 10000.0 : 0.0;
    const double derivValue = q * p * m.Qty * m.Price;
    int32_t* buyQty = nullptr;
    int32_t* sellQty = nullptr;
    double* buyVal = nullptr;
    double* sellVal = nullptr;
    double value = q * p;
    QString product = type == QLatin1String("EQUITY") ? QStringLiteral("EQUITY") : QString();
    if (exchange == names.BseEquity) {
        buyQty = &TBQty, sellQty = &TSQty, buyVal = &TotBqty, sellVal = &TotSqty;
        product = QStringLiteral("EQUITY");
    } else if (exchange == names.NseEquity) {
        if (type == QLatin1String("EQUITY")) {
            buyQty = &TNBQty, sellQty = &TNSQty, buyVal = &TotNBqty, sellVal = &TotNSqty;
        } else if (currency) {
            buyQty = &TCBQTY, sellQty = &TCSQTY, buyVal = &TotCBqty, sellVal = &TotCSqty;
            value = derivValue;
            product = QStringLiteral("FUTCUR");
        } else {
            buyQty = &TFBQty, sellQty = &TFSQty, buyVal = &TotFBqty, sellVal = &TotFSqty;
            value = derivValue;
            product = QStringLiteral("FUTOPT");
        }
    } else if (currency) {
        buyQty = &TMCBQTY, sellQty = &TMCSQTY, buyVal = &TotMCBqty, sellVal = &TotMCSqty;
        value = derivValue;
        product = QStringLiteral("FUTCUR");
    }
    Added added;
    if (buyQty == nullptr) {
        return added;
    }
    if (buy) {
        *buyQty = vb::CLng(static_cast<double>(*buyQty) + q);
        *buyVal += value;
        added.buyQty = q;
        added.buyValue = value;
    } else {
        *sellQty = vb::CLng(static_cast<double>(*sellQty) + q);
        *sellVal += value;
        added.sellQty = q;
        added.sellValue = value;
    }
    added.key = exchange + product;
    return added;
}

char16_t* AllText() {
    static const platform::Bstr all(std::string_view("ALL"));
    return all.get();
}

const std::vector<const char*>& TotalNames() {
    static const std::vector<const char*> names = {
        "TBQty",    "TSQty",    "TNBQty",   "TNSQty",   "TFBQty",    "TFSQty",   "TCBQTY",
        "TCSQTY",   "TMCBQTY",  "TMCSQTY",  "TotBqty",  "TotSqty",   "TotNBqty", "TotNSqty",
        "TotFBqty", "TotFSqty", "TotCBqty", "TotCSqty", "TotMCBqty", "TotMCSqty"};
    return names;
}

int ScaledWidth(int width) {
    // The widths were chosen for an 8-point font about five pixels a character wide; a wider
    // font widens the columns with it so that values are not cut.
    const double average = QFontMetrics(style::ThemeFonts::gridFont()).averageCharWidth();
    return static_cast<int>(std::lround(width * std::clamp(average / 5.0, 1.0, 2.0)));
}

void KeepBoardBoxWide(QComboBox& board) {
    QStringList names;
    for (int32_t i = 0; i <= mdlEnum::Tables().MarketBoard.LastName(); ++i) {
        names.append(mdlEnum::GetMarketBoardName(i));
    }
    if (names.isEmpty()) {
        // Before the session's names are read: the longest of them.
        names = {QStringLiteral("Auction"), QStringLiteral("Foreign ")};
    }
    forms::KeepWideEnoughFor(board, names);
}

void BuildGrid(grid::DataGrid& grid, const std::vector<ColumnDef>& columns) {
    grid::MemTable& table = grid.table();
    table.close();
    grid.clearColumns();
    table.clearFields();
    for (const ColumnDef& c : columns) {
        table.addField(QString::fromLatin1(c.name), c.kind, c.size);
        grid::GridColumn column;
        column.name = column.caption = column.fieldName = QString::fromLatin1(c.name);
        // Built after its window was scaled, a grid still takes the screen's width ratio.
        column.width = grid.scaledWidth(ScaledWidth(c.width));
        if (c.right && c.decimals > 0) {
            column.widestValue = QStringLiteral("9,999,999.99");  // a seven-digit price
        }
        column.alignment = (c.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        column.headerAlignment = column.alignment;
        column.visible = c.visible;
        column.disableCustomizing = !c.customising;
        column.disableSorting = !c.sorting;
        grid.addColumn(column);
    }
    table.open();
}

void LoadLayout(grid::DataGrid& grid, const std::vector<ColumnDef>& columns, const QString& path,
                const QString& heldMessage) {
    BuildGrid(grid, columns);
    if (!QFile::exists(path)) {
        return;
    }
    const grid::LayoutResult result = grid.loadLayout(path);
    if (result == grid::LayoutResult::Held && !heldMessage.isEmpty()) {
        // The book goes on with its own layout: ending the program here would lose the session.
        prompt::MsgBox(heldMessage, prompt::vbInformation, QStringLiteral("Kvo"));
    }
    if (result != grid::LayoutResult::Loaded ||
        grid.columnCount() != static_cast<int>(columns.size())) {
        if (result == grid::LayoutResult::Loaded) {
            Log(QStringLiteral("%1: the layout has %2 columns, not %3; the built-in one is used")
                    .arg(path)
                    .arg(grid.columnCount())
                    .arg(columns.size()));
        }
        BuildGrid(grid, columns);
    }
    grid.table().open();
}

bool WriteRow(grid::MemTable& table, const QString& keyField, const QString& key,
              const RowValues& values) {
    const int keyAt = table.keyFieldIndex();
    if (keyAt >= 0 && keyAt == table.fieldIndex(keyField)) {
        return table.writeRow(key, values);  // the hashed key: one step, nothing half-written
    }
    const bool found = table.locate(keyField, key);
    if (found) {
        table.edit();
    } else {
        table.append();
    }
    try {
        for (const auto& [field, value] : values) {
            table.setFieldByName(field, value);
        }
    } catch (...) {
        table.cancel();  // a half-written row would be posted by the next write
        throw;
    }
    table.post();
    return !found;
}

bool WriteOrderRow(grid::MemTable& table, const mdlMain::CurrentOrderRecord& row,
                   const RowValues& values) {
    const OrderStampValue stamp = OrderStamp(row);
    // The stamp is kept with the row: it goes when the row goes.
    const QString keyField = QStringLiteral("OrderRefNo");
    int found = -1;
    if (table.keyFieldIndex() >= 0 && table.keyFieldIndex() == table.fieldIndex(keyField)) {
        found = table.findKey(row.OrderRef);
    } else if (table.locate(keyField, row.OrderRef)) {
        found = table.recNo();
    }
    if (found >= 0) {
        const grid::RowVersion held = table.rowVersion(found);
        if (!StampApplies({static_cast<int32_t>(held.major), held.minor}, stamp)) {
            Log(QStringLiteral("Order %1: an older update is skipped").arg(row.OrderRef));
            return false;
        }
    }
    // A live row is announced by its own write (a new row as an insertion, a known one as a
    // change), so the grid keeps its sort and current row; a whole refresh would re-sort
    // every row.
    table.writeRowAt(found, values, grid::RowVersion{stamp.date, stamp.time});
    return true;
}

// ---- The frame ----

BookWindow::BookWindow(const QString& formName, const QString& printTitle)
    : forms::VbForm(formName), printTitle_(printTitle) {
    setMdiChild(true);
    setKeyPreview(true);
}

QPushButton* BookWindow::Button(const QString& name, const QString& caption) {
    QPushButton* button = nullptr;
    if (name == QLatin1String("cmdClearFilter")) {
        button = new style::GlyphButton(QStringLiteral("Wingdings"), caption, this);
        button->setToolTip(QStringLiteral("Filter Toggle Button"));
        button->setFixedWidth(28);
    } else if (name == QLatin1String("cmdPrint") && printPicture_) {
        button = new QPushButton(this);
        button->setIcon(button->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        button->setToolTip(QStringLiteral("Print"));
    } else {
        button = new QPushButton(caption, this);
    }
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

void MirrorColumn(const std::vector<grid::DataGrid*>& grids, size_t source, int column,
                  bool visible) {
    // The program's own column changes raise no events, so the mirrored change does not echo.
    const QString field = grids[source]->column(column).fieldName;
    const int at = grids[source]->visualIndex(column);
    for (size_t i = 0; i < grids.size(); ++i) {
        const int c = i == source ? -1 : grids[i]->columnByField(field);
        if (c < 0) {
            continue;
        }
        grids[i]->setColumnVisible(c, visible);
        if (visible) {
            grids[i]->moveColumn(c, at);
        }
    }
}

void BookWindow::WireGrid(grid::DataGrid& g, bool navyOnlyWhenFocused) {
    grid::DataGrid* grid = &g;
    const auto mark = [this](int) { LayoutChanged = true; };
    g.events.OnChangedColumnsWidth = mark;
    g.events.OnDragEndHeader = mark;
    g.events.OnColumnSorted = [this, grid](int) {
        LayoutChanged = true;
        grid->table().refresh();
    };
    g.events.OnFilterChanging = [grid](bool&) { grid->table().refresh(); };
    g.events.OnCreateReportArea = [this](print::ReportArea& area, int kind) {
        PrintHeader(area, kind);
    };
    g.setColumnsFont(style::ThemeFonts::gridFont());
    // A book's columns reach across its grid on every screen.
    g.setSpareWidthShared(true);
    grid::GridAppearance look = g.appearance();
    look.rowHeight = QFontMetrics(style::ThemeFonts::gridFont()).height() + 6;
    g.setAppearance(look);
    g.setCustomDraw([grid, navyOnlyWhenFocused](int row, int, bool selected, bool focused,
                                                grid::CellStyle& cell) {
        cell.font = grid->scaledFont(style::ThemeFonts::gridFont());
        const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
        if (d.BuySellColour != 1) {
            return;
        }
        if (selected && (focused || !navyOnlyWhenFocused)) {
            cell.background = QColor(0, 0, 128);
            return;
        }
        const bool buy =
            grid->valueAt(row, QStringLiteral("B/S")).toString() == QLatin1String("BUY");
        cell.background = buy ? style::ThemeFonts::buyColour() : style::ThemeFonts::sellColour();
    });
}

void BookWindow::KeepStripWhole() {
    QWidget* window = container();
    const QMdiArea* area = forms::FormRegistry::MdiArea();
    const int borders =
        area != nullptr ? 2 * window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth) : 0;
    // The style gives every captioned button a least width of its own, which does not follow
    // the screen; where the strip would not fit the workspace, or would hold the window wider
    // than it is scaled, at those widths, a button may narrow to its caption.
    if (area != nullptr && (minimumSizeHint().width() + borders > area->contentsRect().width() ||
                            minimumSizeHint().width() > width())) {
        for (QPushButton* button : findChildren<QPushButton*>()) {
            const QString caption = QString(button->text()).remove(u'&');
            if (!caption.isEmpty() && button->minimumWidth() == 0) {
                button->setMinimumWidth(button->fontMetrics().horizontalAdvance(caption) + 12);
                // Each layout above the strip holds its least width until it is told, a strip
                // on a tab page too.
                for (QWidget* w = button->parentWidget(); w != nullptr && w != parentWidget();
                     w = w->parentWidget()) {
                    w->updateGeometry();
                }
            }
        }
    }
    const int needed = minimumSizeHint().width() + borders;
    if (window->width() < needed) {
        window->resize(needed, window->height());
    }
}

bool BookWindow::AskSaveLayout(const QString& question, const QString& title,
                               const std::vector<grid::DataGrid*>& grids, const QString& path) {
    if (!LayoutChanged) {
        return true;
    }
    const int answer = prompt::MsgBox(question, prompt::vbYesNoCancel | prompt::vbQuestion, title);
    LayoutChanged = false;
    if (answer == prompt::vbYes && !grids.empty()) {
        grids.front()->saveLayout(path);
    }
    return answer != prompt::vbCancel;
}

void BookWindow::Export(grid::DataGrid& grid) {
    if (grid.rowCount() == 0) {
        return;
    }
    grid::GridCsvExport(grid);
}

void BookWindow::Print(grid::DataGrid& grid) {
    mdlMain::ShowGridPrintPreview(grid);
}

void BookWindow::Customize(grid::DataGrid& grid) {
    grid.showCustomizeWindow();
}

void BookWindow::PrintHeader(print::ReportArea& area, int kind) const {
    mdlMain::SetUserPrintProperties(area, kind, printTitle_);
}

}  // namespace books
