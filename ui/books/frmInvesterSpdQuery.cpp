/*
 * Fills the spread-order query window with one investor's orders and lets the user cancel them or
 * open their history. Registration ties delivered rows, the end of a query and the menu item to
 * the window, whose frame, grid and buttons come from InvestorOrdBookBase. WriteSpreadRow takes a
 * delivered record, has QueriedSpreadValues turn it into named field values and writes them into
 * the grid's table. Cancel and history work the other way: they read the current row back by the
 * same column names, so those names tie the parts together. Cancel sends two records, the order
 * and then its cancel request.
 */
#include "books/frmInvesterSpdQuery.h"

#include "books/InvestorBookParts.h"
#include "books/frmEQOrdBook.h"
#include "core/err/Guard.h"
#include "core/forms/VbControls.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"
#include "core/vb/modStrings.h"
#include "pelk/records/orders.h"
#include "pelk/records/queries.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/WindowFacts.h"
#include "shell/modules/frmAuthentication.h"
#include "shell/notification/Items.h"

#include "books/InvestorIdBox.h"
#include "core/forms/FormRegistry.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/QueryRows.h"

namespace {

// "Query Spread Order Book": shown; when it is the active window already, hidden, its
// investor box reset as on load and shown again.
void ShowSpreadBook() {
    // The window is looked up by its registered name. When there is none, or it has another type,
    // the menu item does nothing.
    forms::FormBase* form = mdlMainGenericCode::Window(QStringLiteral("frmInvesterSpdQuery"));
    auto* book = dynamic_cast<frmInvesterSpdQuery*>(form);
    if (book == nullptr) {
        return;
    }
    book->Show();
    if (forms::FormRegistry::ActiveFormName() != book->name()) {
        return;
    }
    book->Hide();
    books::InvestorIdBox& box = book->investorBox();
    // A disabled box keeps the id it shows; only a box the user may edit is reset.
    if (box.isEnabled()) {
        // One of the two flags equal to 1 is enough to bring the retained account back; with
        // neither set the box starts empty.
        const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
        box.setText(d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                        ? mdlMain::OrderEntryContext().RetainedAccount
                        : QString());
    }
    book->Show();
}

}  // namespace

namespace pelkui_books {

// Wires the window to its three sources of calls: delivered spread rows go to CallResponse, the
// end of a query to QueryWaitEnded, and the menu item to ShowSpreadBook, which shows the window or
// resets it when it is active.
void RegisterFrmInvesterSpdQuery() {
    modules::RegisterWindow<frmInvesterSpdQuery>(QStringLiteral("frmInvesterSpdQuery"))
        .row(notification::rows::UISPORDQRYP(), &frmInvesterSpdQuery::CallResponse)
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmInvesterSpdQuery::QueryWaitEnded)
        .procedure(modules::MenuItemProcedure(menus::mniInvSpdBook),
                   std::function<void()>(ShowSpreadBook));
}

}  // namespace pelkui_books

// Kind::Spread selects the spread behaviour of the shared base; the class adds no state of its
// own.
frmInvesterSpdQuery::frmInvesterSpdQuery()
    : InvestorOrdBookBase(QStringLiteral("frmInvesterSpdQuery"), Kind::Spread) {
    setCaption(QStringLiteral("Spread Order Book "));
    // Alt+C belongs to Cancel here; the close button carries no key of its own.
    cmdClose_->setText(QStringLiteral("Command2"));
}

// ---- The spread book's own rows, columns, cancel and history ----

namespace books {

namespace rec = pelk::records;
using grid::FieldKind;
using invbook::Log;
using invbook::Upsert;

// Turns one delivered order into pairs of column name and value. Each value is computed in its own
// guard, so a field that can't be worked out is missing from the result while the others are still
// written.
RowValues QueriedSpreadValues(const QueriedSpreadItem& item) {
    using S = rec::SpreadOrderLookupRecord;
    const auto& t = mdlEnum::Tables();
    const S& r = item.raw;
    RowValues v;
    // compute() runs before the pair is stored, so an error in it leaves no half-made entry in v.
    // The field name must be spelled exactly as in InvestorSpreadColumns.
    const auto put = [&v](const char* field, auto&& compute) {
        err::GuardSilent(QStringLiteral("frmInvesterSpdQuery.QueriedSpreadValues"),
                         [&] { v.emplace_back(QString::fromLatin1(field), QVariant(compute())); });
    };
    // Product, decimals and price are worked out once, outside the field guards, because several
    // fields share them. An error here ends the whole conversion, not one field.
    const QString product = NameAt(t.InstrumentType, r.Product);
    const int decimals = PriceDecimals(product);
    const double price = vb::Val(item.QueryPriceText);
    // These prices arrive as whole ten-thousandths. 1234500 becomes the text 123.4500, which is
    // then cut to the decimals of the product.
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
    // The time is delivered as text here, while the exchange time further down is a number that is
    // turned into text before formatting.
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
    // Leaves Qty is filled from the same pending quantity as Pend.Qty, so the two columns agree on
    // every row.
    put("Leaves Qty", [&] { return r.PendingQty; });
    // Price times total quantity, scaled outside segment 2 by two ratios and a factor. With price
    // 10, quantity 5, ratios 1/1 and 2/1 and factor 100, the value is 50 * 1 * 2 * 100 = 10000. In
    // segment 2 it stays 50.
    put("Order Value", [&] {
        const int16_t segment = mdlGenericCodes::GetMarketSegmentNo(item.text(&S::Symbol1));
        double value = price * r.TotalQty;
        if (segment != 2) {
            const double b = vb::Val(item.text(&S::Text116));
            const double d = vb::Val(item.text(&S::Amount2));
            // Dividing doubles by zero would raise nothing and give infinity or a non-number.
            // Raising the error by hand makes the guard drop the field instead of showing such a
            // value.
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

// The grid's columns in display order. Hidden columns are still needed: cancel reads Status,
// Series and Investor ID from the row, and history reads OrderRefNo and Symbol1. Renaming a column
// means changing QueriedSpreadValues and these readers too.
std::vector<ColumnDef> InvestorSpreadColumns() {
    const FieldKind T = FieldKind::Text;
    const FieldKind I = FieldKind::Int32;
    // Contract ID is wide enough for a spread contract's name.
    return {
        {.name = "OrderRefNo", .kind = T, .size = 20, .width = 121, .visible = false},
        {.name = "Exch.", .kind = T, .size = 50, .width = 37, .visible = false},
        {.name = "Contract ID", .kind = T, .size = 50, .width = 300},
        {.name = "Symbol1", .kind = T, .size = 50, .width = 121, .visible = false},
        {.name = "Symbol2", .kind = T, .size = 50, .width = 121, .visible = false},
        {.name = "Series", .kind = T, .size = 10, .width = 10, .visible = false},
        {.name = "Ord.Type", .kind = T, .size = 50, .width = 59, .visible = false},
        {.name = "B/S", .kind = T, .size = 50, .width = 52},
        {.name = "Tot.Qty", .kind = I, .size = 0, .width = 55, .right = true},
        {.name = "Price", .kind = T, .size = 50, .width = 63, .right = true, .decimals = 4},
        {.name = "Disclosed Qty",
         .kind = I,
         .size = 0,
         .width = 55,
         .right = true,
         .visible = false},
        {.name = "Pend.Qty", .kind = I, .size = 0, .width = 54, .right = true},
        {.name = "Exec.Qty", .kind = I, .size = 0, .width = 51, .right = true, .visible = false},
        {.name = "Avg.Price",
         .kind = T,
         .size = 50,
         .width = 59,
         .right = true,
         .decimals = 4,
         .visible = false},
        {.name = "Segment", .kind = T, .size = 50, .width = 61, .visible = false},
        {.name = "Settlor ID", .kind = T, .size = 50, .width = 61, .visible = false},
        {.name = "Status", .kind = T, .size = 20, .width = 118, .visible = false},
        {.name = "OrdSubStatus", .kind = T, .size = 20, .width = 93, .visible = false},
        {.name = "Pelk Timestamp", .kind = T, .size = 50, .width = 118, .visible = false},
        {.name = "Product", .kind = T, .size = 50, .width = 89, .visible = false},
        {.name = "ExchRefNo.", .kind = T, .size = 60, .width = 120},
        {.name = "Exch TimeStamp", .kind = T, .size = 50, .width = 118, .visible = false},
        {.name = "Trigger Price",
         .kind = T,
         .size = 50,
         .width = 89,
         .right = true,
         .decimals = 4,
         .visible = false},
        {.name = "Investor ID", .kind = T, .size = 50, .width = 89, .visible = false},
        {.name = "Fill Type", .kind = T, .size = 50, .width = 89, .visible = false},
        {.name = "Validity Date", .kind = T, .size = 50, .width = 89, .visible = false},
        {.name = "Leaves Qty",
         .kind = I,
         .size = 0,
         .width = 89,
         .right = true,
         .visible = false,
         .customising = false},
        {.name = "Order Value",
         .kind = T,
         .size = 50,
         .width = 89,
         .right = true,
         .decimals = 4,
         .visible = false},
        {.name = "Price Prot%", .kind = I, .size = 0, .width = 89, .right = true, .visible = false},
    };
}

// Writes one delivered order into the grid, with the order reference as the key handed to Upsert.
void InvestorOrdBookBase::WriteSpreadRow(grid::DataGrid& g, const QueriedSpreadItem& item) {
    using S = rec::SpreadOrderLookupRecord;
    // Only the first row after the flag was set names the investor in the title; later rows leave
    // the title alone.
    if (blFirstRow_) {
        setCaption(Title(true) + QStringLiteral(" ( ") + item.text(&S::InvestorId).trimmed() +
                   QStringLiteral(" )"));
        blFirstRow_ = false;
    }
    Upsert(g.table(), item.text(&S::OrderRef), QueriedSpreadValues(item));
}

// Gives the shared record fillers a way to read a spread row by the field names they ask for. The
// returned function holds this window and reads the active grid at each call, so it must not
// outlive the window, and the current row must not change while a record is being filled.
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
        // A name with no column in the active grid yields an empty text here and never reaches
        // RowValue.
        if (name == "Reference ID" || name == "Board" ||
            ActiveGrid().table().fieldIndex(QString::fromLatin1(n)) < 0) {
            return QString();
        }
        return RowValue(n);
    };
}

// Cancels the order of the current row. The records are filled first, but nothing is sent until
// the status and the permission checks have passed.
void InvestorOrdBookBase::CancelSpread() {
    err::Guard(QStringLiteral("frmInvesterSpdQuery.cmdCancel_Click"), [&] {
        grid::DataGrid& g = ActiveGrid();
        // An empty table or no current record means there is nothing to cancel.
        if (g.table().recordCount() == 0 || g.table().recNo() < 0) {
            return;
        }
        const RowField row = SpreadRow();
        rec::OrderCancelRec& cancel = FillInvestorCancel(row, cmbProduct_->Text());
        cancel.SpreadFlag = 1;
        // Trimmed and in capitals, so "Pending " in the grid counts as PENDING. An order in a
        // status other than the three below is left alone without a message.
        const QString status = RowValue("Status").trimmed().toUpper();
        if (status != QLatin1String("PENDING") && status != QLatin1String("PARTIALLY EXECUTED") &&
            status != QLatin1String("REQUESTED")) {
            return;
        }
        QString contract = RowValue("Contract ID");
        // Contract "AB" with series "XY" is sent as "AB (XY)"; with a blank series the contract
        // goes out unchanged.
        if (!RowValue("Series").trimmed().isEmpty()) {
            contract += QStringLiteral(" (") + RowValue("Series") + QLatin1Char(')');
        }
        rec::InvestorOrderRec& order = FillInvestorOrder(row, contract, 0);
        // The permission check applies to investor log-ins only; other users go straight on to
        // sending.
        if (session::Session().InvestorLogin && !startup::TransactionAllowed(false)) {
            return;
        }
        // The order record goes out before the cancel request that belongs to it. Only the result
        // of the second send decides the message and the button below.
        mdlMainGenericCode::Send(hWnd(), "DRSPINVORMORQ", &order, sizeof order);
        const int32_t sent = mdlMainGenericCode::Send(hWnd(), "DRORCARQ", &cancel, sizeof cancel);
        Log(RowValue("Investor ID") + QStringLiteral("UI EQUITY Investor OrderCancel Request ..."));
        messagecentre::RespLogMessages(CancelMessage(row, sent == 0), 4);
        // A result of 0 counts as sent and disables the button, so the same order isn't cancelled
        // twice by a second click. After another result it stays enabled for a new try.
        cmdCancel_->setEnabled(sent != 0);
    });
}

// Opens the history of the current row's order. Focus returns to the grid only when the history
// was opened and this window is visible; otherwise it stays where it is.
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

}  // namespace books
