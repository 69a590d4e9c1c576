/*
 * Works out the cell values, layouts and frame behaviour that the dealer order and trade books
 * share. An order or trade record becomes a row of named values through one column table per book,
 * which also holds the look of the plain book and of its split view. BuildGrid and LoadLayout make
 * a grid's fields and columns from such definitions, and WriteRow or WriteOrderRow then put the
 * values into its table by key. Small caches keep the last texts, prices and order row, so a burst
 * of similar rows costs little. BookWindow wires the grids to painting, printing and layout
 * saving, and the observer classes put button updates off until a batch of writes is over.
 */
#include "books/BookShared.h"

#include <optional>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFontMetrics>
#include <QLayout>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/notification/NotifyPump.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbFormat.h"
#include "core/vb/VbNumber.h"
#include "core/vb/modStrings.h"
#include "pelk/common/checked_values.h"
#include "pelk/platform/bstr.h"
#include "shell/modules/BookDownload.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMainPrint.h"
#include "shell/modules/mdlMainRoutines.h"
#include "widgets/grid/GridCsvExport.h"
#include "widgets/mHandlers.h"
#include "widgets/style/Colours.h"
#include "widgets/style/Glyphs.h"
#include "widgets/style/ThemeFonts.h"

using session::Edition;

namespace books {

using grid::FieldKind;

namespace {

void Log(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

// Takes in currency options too; TradeTotals::Add decides afterwards whether OPTCUR stays among
// the currencies for its caller.
bool IsCurrency(const QString& type) {
    return type == QLatin1String("FUTCUR") || type == QLatin1String("FUTIRD") ||
           type == QLatin1String("OPTCUR");
}

}  // namespace

// The range is checked here, so a code the table does not hold still gives a readable cell: with
// LastName() at 5, code 9 shows as "UNKNOWN(9)", and so does a negative code with its sign.
// Callers compare the returned names, and such a text matches none of them.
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
        // Unused entries hold date 0 and no text, so a zero date must not match here; it is worked
        // out afresh each time.
        if (k.date == date && date != 0) {
            return k.text;
        }
    }
    Kept& k = kept[next];
    next = (next + 1) % kept.size();
    // The text is made before the entry's date changes. Should DispDate raise, the entry still
    // pairs its old date with its old text.
    k.text = modStrings::DispDate(date);
    k.date = date;
    return k.text;
}

QString ExchTimeText(int32_t time) {
    // Rows come in time order, many in the same second: the last text is kept.
    thread_local int32_t keptTime = 0;
    thread_local QString kept;
    // The null test covers the first call: a time of 0 equals the starting keptTime, and without
    // the test it would return a null text instead of a formatted midnight.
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
        // Marks an entry as filled. An unused entry has an empty text, which would otherwise match
        // an empty price and return 0 without asking vb::Val.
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
    // Only the conversion can fail on the price's content, so it runs first and the text that
    // makes the entry findable is stored after it.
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
        // No caller asks for -1 decimals, so -1 marks an entry as empty.
        int decimals = -1;
        QLocale locale;
        QString text;
    };
    thread_local std::array<Kept, 4> kept;
    thread_local size_t next = 0;
    const QLocale locale;
    for (const Kept& k : kept) {
        // The locale belongs to the key because the decimal and group separators are part of the
        // text: "1234.5" with two decimals reads differently under another default locale, and a
        // match on price alone would keep showing the old separators.
        if (k.decimals == decimals && k.price == price && k.locale == locale) {
            return k.text;
        }
    }
    Kept& k = kept[next];
    next = (next + 1) % kept.size();
    // Takes the entry out of use while it is rewritten. The decimals go back in last, so an
    // exception between the two leaves an entry that matches nothing, not a new text under an old
    // price.
    k.decimals = -1;
    k.text = locale.toString(PriceValue(price), 'f', decimals);
    k.price = price;
    k.locale = locale;
    k.decimals = decimals;
    return k.text;
}

// ---- The dealer order book's columns ----

// What the cells of an order row are worked out from.
struct OrderCells {
    // A reference, not a copy: the cells are built and used within one FillOrderRowValues call and
    // must not be kept after it.
    const mdlMain::CurrentOrderRecord& row;
    int edition;
    QString product;
    int decimals;
    QString status;
    bool open;  // pending, partly executed or requested
};

namespace {

// The 37 columns of the dealer order book and its split view, in the same order: the book's
// look, then the split view's. The book's order number, status, symbol and time columns are wide
// enough for their values (narrower ones cut a whole exchange order number or "PARTIALLY
// EXECUTED").
std::vector<DealerOrderColumn> MakeOrderColumns(int edition) {
    // Editions change only visibility and customising here, not the set of columns, so a row's
    // values fit the grid of whichever edition is running. Series and ScripGroup both carry
    // row.Series; Ulvan shows it as ScripGroup, while the plain book shows it as Series outside
    // Mbrtl and Ulvan, and the split view in Tolmo and Quillon only. TimeOfOrder has a null
    // function: the column exists but no value is worked out for it.
    const bool e4 = edition == Edition::Ulvan;
    const bool e3 = edition == Edition::Mbrtl;
    const bool e12 = edition == Edition::Tolmo || edition == Edition::Quillon;
    const FieldKind T = FieldKind::Text;
    const FieldKind I = FieldKind::Int32;
    using C = const OrderCells&;
    using V = QVariant;
    return {
        {"OrderRefNo",
         T,
         [](C c) -> V { return c.row.OrderRef; },
         {.size = 20, .width = 118, .visible = false},
         {.size = 20, .width = 118, .visible = false}},
        {"Investor ID",
         T,
         [](C c) -> V { return c.row.InvestorId; },
         {.size = 50, .width = 82, .visible = false},
         {.size = 50, .width = 82}},
        {"Exch.",
         T,
         [](C c) -> V { return NameAt(mdlEnum::Tables().Exchange, c.row.raw.Exchange); },
         {.size = 50, .width = 35},
         {.size = 50, .width = 35, .visible = false}},
        {"Product",
         T,
         [](C c) -> V { return c.product; },
         {.size = 50, .width = 48},
         {.size = 50, .width = 48, .visible = false}},
        {"Segment",
         T,
         [](C c) -> V { return NameAt(mdlEnum::Tables().Product, c.row.raw.Segment); },
         {.size = 50, .width = 61},
         {.size = 50, .width = 61, .visible = false}},
        {"Symbol",
         T,
         [](C c) -> V { return c.row.Symbol; },
         {.size = 50, .width = 100},
         {.size = 50, .width = 69}},
        {"Series",
         T,
         [](C c) -> V { return c.row.Series; },
         {.size = 10, .width = 69, .visible = !e3 && !e4, .customising = !e4},
         {.size = 10, .width = 69, .visible = e12, .customising = !e4, .sorting = false}},
        {"ScripGroup",
         T,
         [](C c) -> V { return c.row.Series; },
         {.size = 10, .width = 69, .visible = e4, .customising = e4},
         {.size = 10, .width = 69, .visible = e4, .customising = e4, .sorting = false}},
        {"Ord.Type",
         T,
         [](C c) -> V { return NameAt(mdlEnum::Tables().OrderType, c.row.raw.OrderType); },
         {.size = 50, .width = 55, .visible = false},
         {.size = 50, .width = 55, .visible = false}},
        {"B/S",
         T,
         [](C c) -> V { return NameAt(mdlEnum::Tables().BuySell, c.row.raw.Side); },
         {.size = 50, .width = 33},
         {.size = 50, .width = 33, .visible = false}},
        {"Tot.Qty",
         I,
         [](C c) -> V { return c.row.raw.TotalQty; },
         {.size = 0, .width = 44, .right = true},
         {.size = 0, .width = 44, .right = true, .sorting = false}},
        {"Price",
         T,
         [](C c) -> V {
             // A price of 0, or a text that reads as 0 or less, marks a market order and shows
             // "MKT". That is why the field is text and not a number.
             const double price = PriceValue(c.row.PriceText);
             return price > 0 ? V(PriceText(price, c.decimals)) : V(QStringLiteral("MKT"));
         },
         {.size = 50, .width = 45, .right = true, .decimals = 2},
         {.size = 50, .width = 45, .right = true, .decimals = 4, .sorting = false}},
        {"Validity Date",
         T,
         [](C c) -> V { return DateText(c.row.raw.ValidityDate); },
         {.size = 50, .width = 45, .right = true, .visible = false},
         {.size = 50, .width = 45, .right = true, .visible = false}},
        {"Settlor ID",
         T,
         [](C c) -> V { return mdlGenericCodes::GetCustodianID(c.row.Settlor.trimmed()); },
         {.size = 50, .width = 20, .right = true, .visible = false},
         {.size = 50, .width = 20, .right = true, .visible = false}},
        {"Pend.Qty",
         I,
         [](C c) -> V { return c.row.raw.PendingQty; },
         {.size = 0, .width = 49, .right = true},
         {.size = 0, .width = 49, .right = true, .sorting = false}},
        {"Exec.Qty",
         I,
         [](C c) -> V { return c.row.raw.ExecutedQty; },
         {.size = 0, .width = 56, .right = true, .visible = false},
         {.size = 0, .width = 56, .right = true, .sorting = false}},
        {"Avg.Price",
         T,
         [](C c) -> V { return PriceWithDecimals(c.row.AvgPriceText, c.decimals); },
         {.size = 50, .width = 52, .right = true, .decimals = 4, .visible = false},
         {.size = 50,
          .width = 52,
          .right = true,
          .decimals = 4,
          .visible = false,
          .sorting = false}},
        {"Status",
         T,
         [](C c) -> V { return c.status; },
         {.size = 50, .width = 118},
         {.size = 50, .width = 71, .visible = false}},
        {"Filt",
         T,
         [](C c) -> V { return c.open ? QStringLiteral("Show") : QStringLiteral("Not Show"); },
         {.size = 50, .width = 35, .visible = false, .customising = false},
         {.size = 50, .width = 35, .visible = false, .customising = false}},
        {"Pelk Timestamp",
         T,
         [](C c) -> V {
             return DateAndTime(DateText(c.row.raw.LastChangeDate), SysTimeText(c.row.Timestamp));
         },
         {.size = 50, .width = 114, .visible = false},
         {.size = 50, .width = 114, .visible = false}},
        {"ExchRefNo.",
         T,
         [](C c) -> V { return c.row.ExchangeOrderNo; },
         {.size = 50, .width = 105},
         {.size = 50, .width = 40, .visible = false, .sorting = false}},
        {"Exch TimeStamp",
         T,
         [](C c) -> V {
             return DateAndTime(DateText(c.row.raw.ExchangeDate),
                                ExchTimeText(c.row.raw.ExchangeTime));
         },
         {.size = 50, .width = 118},
         {.size = 50, .width = 40, .visible = false}},
        {"RejectCode",
         T,
         [](C c) -> V { return CodeText(c.row.raw.RejectCode); },
         {.size = 50, .width = 40, .visible = false},
         {.size = 50, .width = 40, .visible = false, .sorting = false}},
        {"OrdSubStatus",
         T,
         [](C c) -> V { return NameAt(mdlEnum::Tables().OrderStatus, c.row.raw.SubStatus); },
         {.size = 50, .width = 40, .visible = false},
         {.size = 50, .width = 40, .visible = false, .sorting = false}},
        {"ExchLastModDate",
         T,
         [](C c) -> V { return DateText(c.row.raw.ExchangeDate); },
         {.size = 50, .width = 40, .visible = false, .customising = false},
         {.size = 50, .width = 40, .visible = false, .customising = false, .sorting = false}},
        {"LastModDate",
         T,
         [](C c) -> V { return DateText(c.row.raw.LastChangeDate); },
         {.size = 50, .width = 40, .visible = false, .customising = false},
         {.size = 50, .width = 40, .visible = false, .customising = false, .sorting = false}},
        {"Disclosed Qty",
         I,
         [](C c) -> V { return c.row.raw.DisclosedQty; },
         {.size = 0, .width = 76, .visible = !e4, .customising = !e4},
         {.size = 50, .width = 40, .visible = !e4, .customising = !e4}},
        {"MinQty",
         I,
         [](C c) -> V { return c.row.raw.MinFillQty; },
         {.size = 0, .width = 40, .visible = false},
         {.size = 50, .width = 40, .visible = false, .sorting = false}},
        {"Percentage",
         I,
         [](C c) -> V { return c.row.Percentage; },
         {.size = 0, .width = 40, .visible = false},
         {.size = 50, .width = 40, .visible = false, .sorting = false}},
        {"TriggerPrice",
         T,
         [](C c) -> V { return PriceWithDecimals(c.row.TriggerPriceText, c.decimals); },
         {.size = 50, .width = 52, .right = true, .decimals = 4, .visible = false},
         {.size = 50,
          .width = 52,
          .right = true,
          .decimals = 4,
          .visible = false,
          .sorting = false}},
        {"Fill Type",
         T,
         [](C c) -> V {
             // Ulvan numbers its fill types by a table of its own, so the same code can carry
             // another name there; the edition travels in OrderCells for this one cell.
             const auto& t = mdlEnum::Tables();
             return c.edition == Edition::Ulvan ? NameAt(t.Edition4FillType, c.row.raw.FillType)
                                                : NameAt(t.FillType, c.row.raw.FillType);
         },
         {.size = 50, .width = 40, .visible = false},
         {.size = 50, .width = 40, .visible = false, .sorting = false}},
        {"TimeOfOrder",
         T,
         nullptr,
         {.size = 50, .width = 40, .visible = false, .customising = false},
         {.size = 50, .width = 40, .visible = false, .customising = false, .sorting = false}},
        {"PStatus",
         T,
         [](C c) -> V { return c.open ? QStringLiteral("P") : QStringLiteral("Q"); },
         {.size = 50, .width = 71, .visible = false, .customising = false},
         {.size = 50, .width = 71, .visible = false, .customising = false}},
        {"Board",
         T,
         [](C c) -> V { return mdlGenericCodes::GetBoardName(c.row.BoardCode.trimmed()); },
         {.size = 50, .width = 71, .decimals = 4, .visible = false},
         {.size = 50, .width = 71, .decimals = 4, .visible = false}},
        {"BrokerType",
         T,
         [](C c) -> V {
             // Codes outside 0 to 3 are read as 3, so -1 and 7 both show the name of code 3 and
             // not an UNKNOWN text.
             const int32_t b = c.row.raw.BrokerType;
             return NameAt(mdlEnum::Tables().LocalForeign, b < 0 || b > 3 ? 3 : b);
         },
         {.size = 50, .width = 121, .visible = false, .customising = false},
         {.size = 50, .width = 121, .visible = false, .customising = false, .sorting = false}},
        {"Reference ID",
         T,
         [](C c) -> V { return c.row.ReferenceId.trimmed(); },
         {.size = 50, .width = 48, .visible = e4},
         {.size = 50, .width = 48, .visible = e4}},
        {"Repln Qty",
         I,
         [](C c) -> V { return c.row.raw.DisclosedQty; },
         {.size = 0, .width = 60, .visible = e4, .customising = e4},
         {.size = 50, .width = 40, .visible = e4, .customising = e4, .sorting = false}},
    };
}

}  // namespace

const std::vector<DealerOrderColumn>& DealerOrderColumns(int edition) {
    return TableOf(edition, MakeOrderColumns).columns;
}

// Does the work several cells share once per row: the product name, the decimals that follow from
// it for the price, average and trigger cells, the status name and whether the order is open.
// FillValues then runs the column functions over these in table order and writes into the caller's
// RowValues, so a caller can use the same object again for the next row.
void FillOrderRowValues(const mdlMain::CurrentOrderRecord& row, int edition, RowValues& out) {
    const auto& t = mdlEnum::Tables();
    const QString product = NameAt(t.InstrumentType, row.raw.DisplayProduct);
    const QString status = NameAt(t.OrderStatus, row.raw.Status);
    // Open is judged by the status name, not the code, and drives the hidden Filt and PStatus
    // cells: a PENDING order gets "Show" and "P", an unknown status "Not Show" and "Q". Renaming
    // one of these three statuses in the name table would move its orders to the closed side.
    const bool open = status == QLatin1String("PENDING") ||
                      status == QLatin1String("PARTIALLY EXECUTED") ||
                      status == QLatin1String("REQUESTED");
    const OrderCells cells{row, edition, product, PriceDecimals(product), status, open};
    FillValues(TableOf(edition, MakeOrderColumns), cells, out);
}

RowValues OrderRowValues(const mdlMain::CurrentOrderRecord& row, int edition) {
    RowValues values;
    FillOrderRowValues(row, edition, values);
    return values;
}

namespace {

// Compares each record field that a column function reads. A new column reading another text of
// the record needs that text added here, or SharedOrderRowValues would hand out the previous row's
// cells. The raw part is compared byte by byte, so differing padding bytes count as a change; that
// costs one more calculation and cannot give a wrong row.
bool SameOrderRow(const mdlMain::CurrentOrderRecord& a, const mdlMain::CurrentOrderRecord& b) {
    return std::memcmp(&a.raw, &b.raw, sizeof a.raw) == 0 && a.Percentage == b.Percentage &&
           a.PriceText == b.PriceText && a.AvgPriceText == b.AvgPriceText &&
           a.TriggerPriceText == b.TriggerPriceText && a.OrderRef == b.OrderRef &&
           a.InvestorId == b.InvestorId && a.Symbol == b.Symbol &&
           a.ExchangeOrderNo == b.ExchangeOrderNo && a.Timestamp == b.Timestamp &&
           a.Series == b.Series && a.Settlor == b.Settlor && a.BoardCode == b.BoardCode &&
           a.ReferenceId == b.ReferenceId;
}

// The one row kept for SharedOrderRowValues, with the record and edition its values were worked
// out from. The values mean nothing while valid is false.
struct LastOrderValues {
    bool valid = false;
    int edition = 0;
    mdlMain::CurrentOrderRecord row;
    RowValues values;
};
// One object for the whole process and without a lock, unlike the thread_local text caches above,
// so its callers have to stay on one thread.
LastOrderValues& LastValues() {
    static LastOrderValues last;
    return last;
}

}  // namespace

// Lets several views of the same order update share one calculation: the first call fills the
// values, and calls with an equal record and edition get them back as they are. The reference
// points into the single kept row, so a call with a different order, or ForgetOrderRowValues,
// changes what it refers to. Use it at once or copy it.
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

// The cached cells also depend on things SameOrderRow does not compare, such as the name tables,
// the custodian and board names and the locale. After one of those changes, the kept row has to be
// dropped here or an unchanged order would show its former texts.
void ForgetOrderRowValues() {
    LastValues() = {};
}

// Gathers the rows written during one notification dispatch into a single announcement: the table
// is suspended now and released when the dispatch ends. A second call in the same dispatch finds
// the table suspended and returns, so each beginUpdate made here has exactly one endUpdate.
void HoldForDispatch(grid::DataGrid& grid) {
    // A suspended table is held already, or announces when its own suspension (a batch pull)
    // ends.
    if (grid.table().suspended()) {
        return;
    }
    // The window may be closed before the dispatch ends; the QPointer then turns null and the
    // release is skipped instead of reaching a deleted grid.
    const QPointer<grid::DataGrid> kept(&grid);
    // The suspension starts only when the pump has accepted the release. Were it refused, a table
    // suspended here would have nothing to resume it.
    if (notification::NotifyPump::AtDispatchEnd([kept] {
            if (kept) {
                kept->table().endUpdate();
            }
        })) {
        grid.table().beginUpdate();
    }
}

// Records the wish without touching the button. Setting a button twice replaces its earlier state,
// so the last call before apply() wins and the button changes at most once. The buttons are held
// as plain pointers and must still exist when apply() runs.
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
            // WA_ForceDisabled is set when the button itself was disabled, so its being equal to
            // the wanted enabled state means the two disagree. isEnabled() would not do: inside a
            // disabled parent it is false even for a button that is itself enabled, and setEnabled
            // would be called again for nothing.
            b->setEnabled(on);
        }
    }
}

// Takes this observer off each table it watched. The tables are plain pointers, so they have to
// outlive this object.
DeferredControls::~DeferredControls() {
    for (grid::MemTable* table : tables_) {
        table->removeObserver(this);
    }
}

// Each call adds the table to the list that the destructor walks; one observer can watch several
// tables and keeps one pending mark for them together.
void DeferredControls::watch(grid::MemTable& table) {
    table.addObserver(this);
    tables_.push_back(&table);
}

// While the table is suspended a write only leaves a mark, so a batch of 500 rows leads to one
// correction in due() and not 500. Outside a suspension the correction runs at once, and it also
// settles a mark left earlier.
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
        // Cleared before the call, so a write that happens inside fix_ can leave a new mark that
        // is not wiped out afterwards.
        pending_ = false;
        fix_();
    }
}

// Has to run before the first rowWritten or judge, since both use the button and functions given
// here. The grids come as a function, not a list, so each judgement asks again which ones are on
// view.
void PrintByView::attach(QString label, QPushButton* print, QString qtyField, GridsShown grids,
                         std::function<bool()> shown) {
    label_ = std::move(label);
    print_ = print;
    qtyField_ = std::move(qtyField);
    grids_ = std::move(grids);
    shown_ = std::move(shown);
    timer_.setSingleShot(true);
    // A zero interval fires when control returns to the event loop. Each further write restarts
    // the single-shot timer, so a burst of rows ends in one judgement, made when the footers
    // include the whole burst.
    timer_.setInterval(0);
    // The print button is the context object of the connection, so deleting the button ends it.
    // The view may have been hidden between the start of the timer and its firing, which is why
    // shown_ is asked again inside.
    QObject::connect(&timer_, &QTimer::timeout, print_, [this] {
        err::Guard(label_, [&] {
            if (shown_()) {
                judge();
            }
        });
    });
}

// Enables printing when the quantity footer of at least one shown grid is above zero. With footers
// of 0 and 250 the button is on, with 0 and 0 it is off. If no shown grid has the quantity column
// there is nothing to judge by, and the button keeps its state.
void PrintByView::judge() const {
    bool anyColumn = false;
    bool rows = false;
    for (const grid::DataGrid* g : grids_()) {
        const int qty = g->columnByField(qtyField_);
        if (qty >= 0) {
            anyColumn = true;
            rows = rows || g->footerValue(qty) > 0;
        }
    }
    if (anyColumn) {
        print_->setEnabled(rows);
    }
}

// With the book on view the footers decide, a moment later. Otherwise the quantity of the table's
// current record decides at once, which relies on the table still standing on the row just
// written.
void PrintByView::rowWritten(const grid::MemTable& table) {
    if (shown_()) {
        timer_.start();
    } else {
        print_->setEnabled(table.fieldByName(qtyField_).toInt() > 0);
    }
}

// Gives the date and time by which two updates of one order are put in sequence. A row without a
// positive change date gets the default stamp. A time that cannot be read becomes 0 while the date
// is kept, so updates of different days can still be told apart.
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
    // Eighteen digits always fit a 64-bit integer, so longer texts are cut and do not overflow. As
    // numbers the times sort correctly without their leading zero: 91530123456 (09:15:30.123456)
    // is less than 101500000000 (10:15:00).
    const int64_t time = ok ? digits.left(18).toLongLong(&ok) : 0;
    stamp.date = row.raw.LastChangeDate;
    stamp.time = ok ? time : 0;
    return stamp;
}

// Refuses an update only when both stamps are present and the incoming one is older. Equal stamps
// apply, so an order resent with the same time is written again.
bool StampApplies(const OrderStampValue& held, const OrderStampValue& incoming) {
    return held.none() || incoming.none() || !incoming.olderThan(held);
}

// Works out the contract factors that turn a traded quantity and price into a value. For symbols
// of market segment 2 it returns with m untouched, so m must already hold what the caller wants
// used for them.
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
        // Only the denominator that is zero is replaced: 50 over 0 counts as 50, while a good
        // denominator beside it stays. Without this the price factor would become infinite or not
        // a number and spread into the totals.
        qtyDem = qtyDem == 0 ? 1 : qtyDem;
        priDem = priDem == 0 ? 1 : priDem;
    }
    // The casts keep the fraction that integer division would drop: a price factor of 1 over 100
    // gives 0.01, not 0. The quantity factor is then brought to a whole number by CLng.
    m.Qty = vb::CLng(static_cast<double>(row.raw.QtyNum) / qtyDem);
    m.Price = static_cast<double>(row.PriNum) / priDem;
}

// Expects the multipliers SetMultipliers gave for the same row. Segment 2 is plain quantity times
// price; elsewhere both factors and the lot join in: 10 at 2.5 with a quantity factor of 100, a
// price factor of 1 and a lot of 1 gives 2500.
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

// ---- The dealer trade book's columns ----

// What the cells of a trade row are worked out from.
struct TradeCells {
    // Row and multipliers are references to the caller's objects, so a TradeCells must not outlive
    // the call that builds it.
    const mdlMain::CurrentTradeRecord& row;
    const TradeMultipliers& m;
    QString product;
};

namespace {

// The 23 columns of the dealer trade book: the book's look, then the split view's, which has
// its own order (the investor first, the exchange's order number after the exchange).
std::vector<DealerTradeColumn> MakeTradeColumns(int edition) {
    // The number that closes each entry is the column's place in the split view. These run from 0
    // to 22 without a gap or repeat, and a new column has to keep that. Read by them, the split
    // view starts Investor ID, Order Ref. no, Exch., Exch. Order Ref. No, Symbol, whatever the
    // order of the list here.
    const bool e4 = edition == Edition::Ulvan;
    const bool series = edition == Edition::Tolmo || edition == Edition::Quillon;
    const bool splitSeries = edition < Edition::Mbrtl;  // no company tag counts as editions 1 and 2
    const FieldKind T = FieldKind::Text;
    using C = const TradeCells&;
    using V = QVariant;
    return {
        {"Order Ref. no",
         T,
         [](C c) -> V { return c.row.OrderNo; },
         {.size = 20, .width = 118, .visible = false},
         {.size = 20, .width = 118, .visible = false},
         1},
        {"Investor ID",
         T,
         [](C c) -> V { return c.row.ClientId; },
         {.size = 50, .width = 83, .sorting = false},
         {.size = 50, .width = 83, .sorting = false},
         0},
        {"Exch.",
         T,
         [](C c) -> V { return NameAt(mdlEnum::Tables().Exchange, c.row.raw.Exchange); },
         {.size = 50, .width = 35},
         {.size = 50, .width = 35},
         2},
        {"Symbol",
         T,
         [](C c) -> V { return c.row.Symbol; },
         {.size = 50, .width = 184},
         {.size = 50, .width = 184},
         4},
        {"Series",
         T,
         [](C c) -> V { return c.row.Series; },
         {.size = 10, .width = 10, .visible = series, .customising = !e4, .sorting = false},
         {.size = 10, .width = 69, .visible = splitSeries, .customising = !e4, .sorting = false},
         5},
        {"ScripGroup",
         T,
         [](C c) -> V { return c.row.Series; },
         {.size = 10, .width = 69, .visible = e4, .customising = e4, .sorting = false},
         {.size = 10, .width = 69, .visible = e4, .customising = e4, .sorting = false},
         6},
        {"B/S",
         T,
         [](C c) -> V { return NameAt(mdlEnum::Tables().BuySell, c.row.raw.Side); },
         {.size = 50, .width = 52},
         {.size = 50, .width = 52, .visible = false},
         7},
        {"Product",
         T,
         [](C c) -> V { return c.product; },
         {.size = 50, .width = 48, .customising = false},
         {.size = 50, .width = 48, .customising = false},
         8},
        {"Trade Qty",
         FieldKind::Int32,
         [](C c) -> V { return c.row.raw.TradeQuantity; },
         {.size = 0, .width = 52, .right = true, .sorting = false},
         {.size = 0, .width = 32, .right = true, .sorting = false},
         9},
        {"Trade Price",
         T,
         [](C c) -> V { return PriceWithDecimals(c.row.TradePriceText, PriceDecimals(c.product)); },
         {.size = 50, .width = 62, .right = true, .decimals = 4, .sorting = false},
         {.size = 50, .width = 58, .right = true, .decimals = 4, .sorting = false},
         10},
        {"Trade Value",
         T,
         [](C c) -> V {
             // FormatPrice takes a text, so the value is first written with six decimals and no
             // exponent; the market segment then chooses how it is shown.
             return mdlGenericCodes::FormatPrice(QString::number(TradeValue(c.row, c.m), 'f', 6),
                                                 mdlGenericCodes::GetMarketSegmentNo(c.row.Symbol));
         },
         {.size = 50,
          .width = 76,
          .right = true,
          .decimals = 4,
          .visible = false,
          .sorting = false},
         {.size = 50,
          .width = 56,
          .right = true,
          .decimals = 4,
          .visible = false,
          .sorting = false},
         11},
        {"Segment",
         T,
         [](C c) -> V { return NameAt(mdlEnum::Tables().Product, c.row.raw.PositionKind); },
         {.size = 50, .width = 61},
         {.size = 50, .width = 51, .visible = false},
         12},
        {"Settlor ID",
         T,
         [](C c) -> V { return mdlGenericCodes::GetCustodianID(c.row.Settlor.trimmed()); },
         {.size = 50, .width = 51, .visible = false},
         {.size = 50, .width = 51, .visible = false},
         13},
        {"Sett.No",
         T,
         [](C c) -> V { return QString::number(c.row.raw.SettlementNo); },
         {.size = 50, .width = 52, .visible = false},
         {.size = 50, .width = 52},
         14},
        {"Trade Ref. No",
         T,
         [](C c) -> V { return c.row.TradeNo; },
         {.size = 50, .width = 78, .sorting = false},
         {.size = 50, .width = 58, .visible = false, .sorting = false},
         15},
        {"Pelk TimeStamp",
         T,
         [](C c) -> V {
             return modStrings::DispDate(c.row.raw.TransDate) + QLatin1Char(' ') +
                    SysTimeText(c.row.ReferenceNo);
         },
         {.size = 50, .width = 119, .visible = false},
         {.size = 50, .width = 89, .visible = false},
         16},
        {"Exch. Order Ref. No",
         T,
         [](C c) -> V { return c.row.ExchangeOrderNo; },
         {.size = 50, .width = 119},
         {.size = 50, .width = 89},
         3},
        {"Exch. Trade Ref. No",
         T,
         [](C c) -> V { return c.row.ExchangeTradeNo; },
         {.size = 50, .width = 89, .visible = false},
         {.size = 50, .width = 89, .visible = false},
         17},
        {"Exch TimeStamp",
         T,
         [](C c) -> V {
             return modStrings::DispDate(c.row.raw.TradeDate) + QLatin1Char(' ') +
                    modStrings::DispTime(QString::number(c.row.raw.TradeTime));
         },
         {.size = 50, .width = 119, .visible = false},
         {.size = 50, .width = 89, .visible = false},
         18},
        {"Board",
         T,
         [](C c) -> V { return TradeBoard(c.row); },
         {.size = 50, .width = 89, .visible = false},
         {.size = 50, .width = 89, .visible = false},
         19},
        {"BrokerType",
         T,
         [](C c) -> V {
             // The same rule as in the order book: a code outside 0 to 3 takes the name of code 3.
             const int32_t b = c.row.raw.BrokerType;
             return NameAt(mdlEnum::Tables().LocalForeign, b < 0 || b > 3 ? 3 : b);
         },
         {.size = 50, .width = 121, .visible = false, .customising = false, .sorting = false},
         {.size = 50, .width = 121, .visible = false, .customising = false, .sorting = false},
         20},
        {"ContractID",
         T,
         [](C c) -> V { return c.row.ContractorId; },
         {.size = 50, .width = 121, .visible = false},
         {.size = 50, .width = 121, .visible = false},
         21},
        // The split view's buy grid sorts on it only in edition 4 (frmEQTradeBook_Split).
        {"Reference ID",
         T,
         [](C c) -> V { return c.row.ShortSellId.trimmed(); },
         {.size = 50, .width = 184, .visible = false, .sorting = e4},
         {.size = 50, .width = 184, .visible = false},
         22},
    };
}

}  // namespace

const std::vector<DealerTradeColumn>& DealerTradeColumns(int edition) {
    return TableOf(edition, MakeTradeColumns).columns;
}

RowValues TradeRowValues(const mdlMain::CurrentTradeRecord& row, const TradeMultipliers& m) {
    // The multipliers must belong to this row, as the Trade Value cell uses them. The product name
    // is looked up once here because both the Product cell and the decimals of the trade price
    // need it.
    const TradeCells cells{row, m,
                           NameAt(mdlEnum::Tables().InstrumentType, row.raw.DisplayProduct)};
    RowValues values;
    // The values do not follow the edition, only the looks.
    FillValues(TableOf(1, MakeTradeColumns), cells, values);
    return values;
}

// Adds one trade to the running quantity and value of its market and side, and returns the same
// amounts with a key so that a caller can follow single groups. The branches only choose pointers
// to the right four totals; the adding is done once at the end. The Tot members collect values,
// not quantities, despite the "qty" in their names.
TradeTotals::Added TradeTotals::Add(const mdlMain::CurrentTradeRecord& row,
                                    const TradeMultipliers& m, bool optCurIsCurrency) {
    const auto& t = mdlEnum::Tables();
    const auto& names = refdata::MarketDisplayNames();
    const QString exchange = NameAt(t.Exchange, row.raw.Exchange);
    const QString type = NameAt(t.InstrumentType, row.raw.DisplayProduct);
    const bool buy = NameAt(t.BuySell, row.raw.Side) == QLatin1String("BUY");
    // With optCurIsCurrency false an OPTCUR trade is not a currency: on the NSE equity exchange it
    // falls into the futures and options totals, and on an exchange matched by neither name it is
    // not counted.
    const bool currency = IsCurrency(type) && (optCurIsCurrency || type != QLatin1String("OPTCUR"));
    const int32_t q = row.raw.TradeQuantity;
    // The raw price is an integer in ten-thousandths: 1234500 is 123.45, so 10 traded give a value
    // of 1234.5. A price of 0 or less counts as 0, and the quantity is still added.
    const double p = row.raw.TradePrice > 0 ? row.raw.TradePrice / 10000.0 : 0.0;
    const double derivValue = q * p * m.Qty * m.Price;
    int32_t* buyQty = nullptr;
    int32_t* sellQty = nullptr;
    double* buyVal = nullptr;
    double* sellVal = nullptr;
    double value = q * p;
    QString product = type == QLatin1String("EQUITY") ? QStringLiteral("EQUITY") : QString();
    // Each trade of this exchange counts as equity whatever its instrument type, with a value of
    // quantity times price and no contract factors.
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
    // Not a counted market: no total changes, and the returned Added holds its defaults with no
    // key.
    if (buyQty == nullptr) {
        return added;
    }
    pelk::common::Totals totals;
    if (buy) {
        *buyQty = totals.Add(*buyQty, q);
        *buyVal += value;
        added.buyQty = q;
        added.buyValue = value;
    } else {
        *sellQty = totals.Add(*sellQty, q);
        *sellVal += value;
        added.sellQty = q;
        added.sellValue = value;
    }
    // Exchange name and product group joined without a separator. The product is the group chosen
    // above, not the instrument's own type, so a FUTIRD trade is reported under FUTCUR.
    added.key = exchange + product;
    if (totals.stopped()) {
        Log(QString::fromStdString(
            pelk::common::OutcomeLine(pelk::common::Outcome::Held, "Trade book",
                                      "the totals of " + added.key.toStdString())));
    }
    return added;
}

// The text belongs to the static object and lives as long as the program. Callers get a pointer to
// shared characters, which they must neither free nor change.
char16_t* AllText() {
    static const platform::Bstr all(std::string_view("ALL"));
    return all.get();
}

// The ten quantities come first, as buy and sell pairs, and the ten values follow in the same
// market order, so a value stands ten places after its quantity. The spellings are those of the
// TradeTotals members.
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
    // At an average of 6 pixels a 118-pixel column becomes 142 (118 x 1.2 = 141.6, rounded). The
    // clamp keeps a narrow font from shrinking columns below their design width and a very wide
    // one from more than doubling them.
    return static_cast<int>(std::lround(width * std::clamp(average / 5.0, 1.0, 2.0)));
}

QFont ThemeCellFont(const grid::DataGrid& grid) {
    return grid.scaledFont(style::ThemeFonts::gridFont());
}

// Sizes the box for the longest board name there can be, not for the entries it holds now, so
// filling it later does not cut a name. LastName() is itself a valid code, hence the <= in the
// loop.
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

// Brings the table's current record in line with the row focused in the grid and tells whether
// there is one to act on. Commands should go on only when it returns true, since they read the
// table's current record and could otherwise act on a different order than the one highlighted.
bool TakeFocusedRecord(grid::DataGrid& grid) {
    // The view as it stands after the rows written so far: an order back in view is focused.
    grid.model()->flush();
    if (grid.heldRecordOutOfView()) {
        return false;
    }
    grid::MemTable& t = grid.table();
    const int focused = grid.focusedRow();
    // The table's record can differ from the focus because writes move it. It is set only when
    // different, and with no focused row the table's own position is kept and judged below.
    if (focused >= 0 && focused != t.recNo()) {
        t.setRecNo(focused);
    }
    // A record the filter hides is not one the dealer acts on.
    const bool hidden = grid.filterActive() && !grid.filterConditions().empty() && t.recNo() >= 0 &&
                        grid.viewRow(t.recNo()) < 0;
    return t.recNo() >= 0 && !hidden;
}

// The record count is tested first, so an empty book goes straight to the message. On success the
// table stands on the focused record, ready to be read.
bool TakeHistoryRecord(grid::DataGrid& grid) {
    if (grid.table().recordCount() > 0 && TakeFocusedRecord(grid)) {
        return true;
    }
    prompt::MsgBox(QStringLiteral("Invalid request. No Record is selected to seed history."),
                   prompt::vbCritical | prompt::vbOKCancel);
    return false;
}

void SetActivatedOrderBookCaption(forms::FormBase& book) {
    // A caption with this part names the instrument the book was opened for, and activating the
    // window must not replace it with the general one. Editions other than Mbrtl and Ulvan keep
    // their caption as well.
    if (book.Caption().contains(QLatin1String(" for ( "))) {
        return;
    }
    if (session::IsEdition(Edition::Mbrtl)) {
        book.setCaption(QStringLiteral("Local - Blotter"));
    } else if (session::IsEdition(Edition::Ulvan)) {
        book.setCaption(QStringLiteral("Local Order Book"));
    }
}

void WidenToShowSideQuantityPrice(QWidget& window, const grid::DataGrid& grid) {
    WidenToShow(window, grid,
                {QStringLiteral("B/S"), QStringLiteral("Qty"), QStringLiteral("Price")});
}

// Widens the window by just what the grid lacks to show the columns named in parts, and never
// narrows it. A result of 0 or less from widthShowing leaves the window alone.
void WidenToShow(QWidget& window, const grid::DataGrid& grid, const QStringList& parts) {
    int need = grid.widthShowing(parts);
    if (need <= 0) {
        return;
    }
    // Columns that follow their text grow with the smaller of the screen's ratios, the window
    // with its width's: the width they need on the design screen is taken to this one as the
    // window's own width is, so that the widened window keeps its shape on every screen.
    if (grid.spareWidthShared()) {
        const QSizeF scale = grid.property(forms::kColumnScaleProperty).toSizeF();
        const double text = std::min(scale.width(), scale.height());
        if (text > 0 && scale.width() > text) {
            // With screen ratios of 1.5 across and 1.2 down, the columns grew by 1.2 but the
            // window by 1.5, so a needed 400 becomes 400 x 1.5 / 1.2 = 500.
            need = static_cast<int>(std::lround(need * scale.width() / text));
        }
    }
    if (window.layout() != nullptr) {
        // A layout waiting to run would leave the grid at an old width, and the missing part would
        // be worked out from that.
        window.layout()->activate();
    }
    const int missing = need - grid.width();
    if (missing <= 0) {
        return;
    }
    // Shown in the workspace, its frame widens; before, the window itself.
    auto* frame = qobject_cast<QMdiSubWindow*>(window.parentWidget());
    QWidget& outer = frame != nullptr && frame->isVisible() ? *frame : window;
    const QMdiArea* area = forms::FormRegistry::MdiArea();
    // A window not yet in its frame will get borders on both sides later, so the room for it is
    // reduced by them now. A visible frame already includes its borders in its width.
    const int borders = area != nullptr && &outer == &window
                            ? 2 * window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth)
                            : 0;
    const int room = forms::FormRegistry::WorkspaceRoom().width() - borders;
    // Missing 50 pixels, an 800-pixel window goes to 850, or only as far as the workspace reaches.
    // If it is already wider than the room the result is smaller than its width, and the test
    // below leaves it as it is.
    const int width = std::min(outer.width() + missing, room);
    if (width > outer.width()) {
        outer.resize(width, outer.height());
    }
}

// Makes the table's fields and the grid's columns together from one list, so that each column
// finds its field under the same name. Whatever fields and columns the grid had are dropped first,
// which lets LoadLayout call it a second time to go back to the built-in layout.
void BuildGrid(grid::DataGrid& grid, const std::vector<ColumnDef>& columns) {
    grid::MemTable& table = grid.table();
    // The table is closed while its fields are replaced and opened again only when the last one is
    // added.
    table.close();
    grid.clearColumns();
    table.clearFields();
    for (const ColumnDef& c : columns) {
        table.addField(QString::fromLatin1(c.name), c.kind, c.size);
        grid::GridColumn column;
        column.name = column.caption = column.fieldName = QString::fromLatin1(c.name);
        // Built after its window was scaled, a grid still takes the screen's width ratio.
        column.width = grid.scaledWidth(ScaledWidth(c.width));
        // Only right-aligned columns with decimals, which are the prices, name a widest value.
        // They are text fields, so the field type alone does not say how wide a price can get.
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
    // The built-in layout goes in first, so the grid is complete even when no file has been saved
    // yet. A saved layout is then laid over it.
    BuildGrid(grid, columns);
    if (!QFile::exists(path)) {
        return;
    }
    const grid::LayoutResult result = grid.loadLayout(path);
    if (result == grid::LayoutResult::Held && !heldMessage.isEmpty()) {
        // The book goes on with its own layout: ending the program here would lose the session.
        prompt::MsgBox(heldMessage, prompt::vbInformation, QStringLiteral("Kvo"));
    }
    // A layout saved with another set of columns loads without error but would lack fields the
    // rows are written to: a file with 35 columns against a list of 37 is refused here and the
    // grid is built anew. The same is done when loading did not succeed, as it may have changed
    // part of the grid.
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

// Updates the row whose keyField holds key, or adds one if there is none. On the path by search
// the result is true for an added row and false for a changed one. It leaves the table standing on
// the written row there, so a caller should not count on the earlier position.
bool WriteRow(grid::MemTable& table, const QString& keyField, const QString& key,
              const RowValues& values) {
    const int keyAt = table.keyFieldIndex();
    if (keyAt >= 0 && keyAt == table.fieldIndex(keyField)) {
        return table.writeRow(key, values);  // the hashed key: one step, nothing half-written
    }
    // Without a hashed key on this field the row is searched for, which takes longer as the book
    // grows.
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

// Writes an order unless the row already there is newer, so updates that arrive out of sequence
// cannot turn an executed order back to pending. Returns false only for a skipped update. The row
// is found by OrderRefNo, through the hashed key when the table is keyed on it and by a search
// otherwise.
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
    // A negative position means the order is not in the table yet: there is no version to compare,
    // and writeRowAt receives -1 and adds the row.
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

// Creates a strip button in the look its name asks for; the name is therefore more than a label
// and must match exactly. With printPicture_ set, the print button shows an icon and no text, so
// it is passed over where KeepStripWhole looks at captions. The book is the parent and owns the
// button.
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
    // In a dialog, Qt would otherwise let Enter press a focused or nearby push button while the
    // dealer works in the grid.
    button->setAutoDefault(false);
    return button;
}

// Shows or hides in the other grids of a split view the column the dealer changed in one of them.
// Columns are matched by field name because their indexes may differ from grid to grid, and a grid
// without the field is passed over.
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
        // The place is copied only when the column appears; a hidden one has no position worth
        // matching.
        if (visible) {
            grids[i]->moveColumn(c, at);
        }
    }
}

// Gives a grid the behaviour common to the books: noting layout changes, the print header, fonts
// and row height, and the colouring of cells. The handlers capture this book and the grid as plain
// pointers, so the book must live as long as the grid raises events.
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
    // The cells draw the colours given here, selected ones too: the toolkit's highlight would
    // paint over the navy of a selected cell and the side colour of one selected elsewhere.
    g.setOptions(g.options() | grid::DataGrid::KeepCellColours);
    if (navyOnlyWhenFocused) {
        // A split view's grid shows its selected row navy only while it has the keyboard.
        QObject::connect(qApp, &QApplication::focusChanged, &g, [grid](QWidget* old, QWidget* now) {
            // The view or a child of it, such as an open editor, counts as having the keyboard. A
            // repaint is asked for only when focus enters or leaves the grid as a whole; without
            // it the navy row would stay painted after the dealer moves to the other grid.
            QTableView* view = grid->view();
            const auto mine = [view](const QWidget* w) {
                return w != nullptr && (w == view || view->isAncestorOf(w));
            };
            if (mine(old) != mine(now)) {
                view->viewport()->update();
            }
        });
    }
    g.setCustomDraw([grid, navyOnlyWhenFocused](int row, int, bool selected, bool focused,
                                                grid::CellStyle& cell) {
        // Taken for each cell and not once, so a change of theme font or grid scale shows at the
        // next paint.
        cell.font = ThemeCellFont(*grid);
        const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
        // With side colouring off, KeepCellColours still stops the toolkit from painting its
        // highlight, so the selection colours have to be given here by hand. They follow whether
        // the window is active, as the toolkit's own would.
        if (d.BuySellColour != 1) {
            if (selected) {
                // The grid's own selection colours.
                const QTableView* view = grid->view();
                const QPalette::ColorGroup group =
                    view->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
                cell.background = view->palette().color(group, QPalette::Highlight);
                cell.textColour = view->palette().color(group, QPalette::HighlightedText);
            }
            return;
        }
        // In a plain book a selected row is always navy. In a split view it is navy only for the
        // focused cell's grid with the keyboard; the other grid's selected row falls through to
        // its buy or sell colour, so just one row looks chosen.
        const bool inHand = !navyOnlyWhenFocused || (focused && grid->view()->hasFocus());
        if (selected && inHand) {
            cell.background = QColor(0, 0, 128);
            cell.textColour = QColor(255, 255, 255);
            return;
        }
        const bool buy =
            grid->valueAt(row, QStringLiteral("B/S")).toString() == QLatin1String("BUY");
        cell.background = buy ? style::ThemeFonts::buyColour() : style::ThemeFonts::sellColour();
    });
}

// Makes sure the button strip fits: first the captioned buttons may narrow if the strip is too
// wide, then the window grows to whatever the strip still needs. The strip and its buttons must
// exist already, since their size hints decide.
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
                // The ampersand of a shortcut takes no room and is left out of the measure: a
                // caption 40 pixels wide gives a least width of 52. Buttons that already have a
                // least width of their own keep it, so a second call does not change them.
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
    // Measured again, because the narrowed buttons may have lowered the need.
    const int needed = minimumSizeHint().width() + borders;
    if (window->width() < needed) {
        window->resize(needed, window->height());
    }
}

// Asks only when the layout was changed. False comes from Cancel alone and tells the caller to
// stop what it was doing; No goes on without saving. Just the first grid is written to path, so in
// a split view its layout is the one kept.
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

void BookWindow::Export(grid::DataGrid& grid, const QString& startFolder) {
    // With no rows in view there is nothing to write, so no export is started.
    if (grid.rowCount() == 0) {
        return;
    }
    grid::GridCsvExport(grid, startFolder);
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
