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
    if (box.isEnabled()) {
        const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
        box.setText(d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                        ? mdlMain::OrderEntryContext().RetainedAccount
                        : QString());
    }
    book->Show();
}

}  // namespace

namespace pelkui_books {

void RegisterFrmInvesterSpdQuery() {
    modules::RegisterWindow<frmInvesterSpdQuery>(QStringLiteral("frmInvesterSpdQuery"))
        .row(notification::rows::UISPORDQRYP(), &frmInvesterSpdQuery::CallResponse)
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmInvesterSpdQuery::QueryWaitEnded)
        .procedure(QStringLiteral("mdlMainGenericCode.fnmniInvSpdBook"),
                   std::function<void()>(ShowSpreadBook));
}

}  // namespace pelkui_books

frmInvesterSpdQuery::frmInvesterSpdQuery()
    : InvestorOrdBookBase(QStringLiteral("frmInvesterSpdQuery"), Kind::Spread) {
    setCaption(QStringLiteral("Spread Order Book "));
}

// ---- The spread book's own rows, columns, cancel and history ----

namespace books {

namespace rec = pelk::records;
using grid::FieldKind;
using invbook::Log;
using invbook::Upsert;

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

void InvestorOrdBookBase::WriteSpreadRow(grid::DataGrid& g, const QueriedSpreadItem& item) {
    using S = rec::SpreadOrderLookupRecord;
    if (blFirstRow_) {
        setCaption(Title(true) + QStringLiteral(" ( ") + item.text(&S::InvestorId).trimmed() +
                   QStringLiteral(" )"));
        blFirstRow_ = false;
    }
    Upsert(g.table(), item.text(&S::OrderRef), QueriedSpreadValues(item));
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
