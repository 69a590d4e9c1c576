#include "entry/QuickTicketSubmit.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "entry/EntryRules.h"
#include "entry/QuickTicketShared.h"
#include "entry/frmEQOrderEntry.h"
#include "entry/frmQOrderEntry.h"
#include "pelk/common/exchanges.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/frmAuthentication.h"
#include "widgets/LookAheadList.h"

namespace entry {

using prompt::MsgBox;
using session::Edition;
namespace pr = prompt;
using namespace quick;
using pelk::common::Exchange;

void QuickTicketSubmit::OwnedRecord::Point() {
    record.InvestorId = investor.data();
    record.Symbol = symbol.data();
    record.SettlorOrClass = settlor.data();
    record.ShortSellRef = shortSellRef.data();
}

QuickTicketSubmit::QuickTicketSubmit(frmQOrderEntry& ticket) : w_(ticket), checks_(ticket) {}

void QuickTicketSubmit::fillRecord() {
    // A fill that fails half-way leaves no record: the last order must never go out again.
    current_ = {};
    err::Guard(Label("UpdateFormToRec"), [&] {
        const QString caption = w_.cmd_Order_->text().toUpper();
        if (caption == QLatin1String("BUY &ORDER")) {
            mdlMain::EntryVerb() = QStringLiteral("BUY");
        } else if (caption == QLatin1String("SELL &ORDER")) {
            mdlMain::EntryVerb() = QStringLiteral("SELL");
        }
        OwnedRecord r;
        pelk::records::OrderAddRec& rec = r.record;
        const QString symbol = w_.edtSymbol_->text();
        const QString exchange = w_.Exchange();
        const refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
        rec.InstrumentKind = 8;
        if (!symbol.trimmed().isEmpty()) {
            rec.SegmentNo = mdlGenericCodes::GetSegmentNoByDisplayName(exchange, w_.Product());
            QString sent = symbol;
            if (exchange == names.RixFirst) {
                sent = symbol + QStringLiteral("-NR");
            } else if (exchange == names.RixSecond) {
                sent = symbol + QLatin1Char('-') + w_.lbltxtBoard_->text();
            }
            r.symbol = sent.toStdU16String();
        }
        rec.Quantity = vb::CLng(w_.Quantity());
        const double price = w_.Price();
        const std::optional<int32_t> units = PriceInTenThousandths(price);
        if (!units) {
            err::Raise(err::kOverflow);
        }
        rec.Price = price == 0 ? 0 : *units;
        rec.OrderType = mdlEnum::GetOrderTypeIndexByName(
            symbol.contains(QLatin1String("-SPD")) || price > 0 ? QStringLiteral("LMT")
                                                                : QStringLiteral("MKT"));
        const int32_t exchangeIndex = mdlEnum::GetExchangeIndexByName(exchange);
        rec.Exchange = exchangeIndex;
        rec.Settlement = mdlEnum::GetProductIndexByName(w_.cmbsettype_->Text().trimmed());
        const bool selling = mdlMain::EntryVerb() != QLatin1String("BUY");
        rec.Side = selling ? (w_.chkShortSell_->Value() == 1 ? 2 : 1) : 0;
        // Fill type from the exchange and the default validity.
        const QString& validity = Defaults().DefaultValidity;
        const int32_t byTable = mdlEnum::OrderFillTypeIndex(validity, session::Session().Edition);
        int32_t fill = byTable;
        if (exchangeIndex == Exchange::Bse) {
            fill = 5;
        } else if (mdlEnum::GetFillTypeIndexByName(validity) == 5 &&
                   exchangeIndex == Exchange::Nse) {
            fill = 0;
        }
        if (exchange == Defaults().DefaultExchange) {
            fill = byTable;
        }
        rec.FillType = fill;
        const QString investor = w_.edtInvestorid_->text();
        r.investor = investor.toStdU16String();
        if (!investor.isEmpty()) {
            const mdlMain::OrderEntryDefaultsRecord& d = Defaults();
            mdlMain::retainedAccountCode() = d.RetainAccountCode == 1 ? investor.trimmed()
                                             : d.RetainOfficeId == 1  ? d.OfficeId.trimmed()
                                                                      : QString();
        }
        rec.PriceConfirmed = priceOverride_ ? 0 : 1;
        priceOverride_ = false;
        r.valid = true;
        r.Point();
        current_ = std::move(r);
        current_.Point();
    });
}

int32_t QuickTicketSubmit::Send(const OwnedRecord& r) {
    const QString product = w_.Product();
    const bool equity =
        product == mdlEnum::GetInstrumentTypeName(0) || product == QLatin1String("EQUITY");
    const char* topic = equity ? "EQORADRQ" : "DRORADRQ";
    lastSendResult_ = mdlMainGenericCode::Send(w_.hWnd(), topic, &r.record,
                                               static_cast<int32_t>(sizeof r.record));
    return lastSendResult_;
}

QString QuickTicketSubmit::MessageText(const QString& sideText) const {
    const QString settlement = w_.cmbsettype_->Text().trimmed();
    const QString symbol = w_.edtSymbol_->text().trimmed();
    const QString quantity = w_.edtQty_->text().trimmed();
    const QString priceText = w_.edtprice_->text().trimmed();
    const bool priced = w_.Price() != 0 || w_.IsSpread();
    const QString kind = priced ? QStringLiteral("LIMIT") : QStringLiteral("MKT");
    const QString shownPrice = priced ? priceText : QStringLiteral("MKT");
    const QString product = w_.Product();
    const QString& validity = Defaults().DefaultValidity;
    QString head;
    QString side = sideText;
    QString validityText = validity;
    if (product == QLatin1String("EQUITY")) {
        head = QStringLiteral("   Pelk :  EQUITY ") + kind;
        validityText = session::IsEdition(Edition::Ulvan)
                           ? mdlEnum::GetEdition4FillTypeName(current_.record.FillType)
                           : mdlEnum::GetFillTypeName(current_.record.FillType);
    } else {
        head = (product == QLatin1String("FUTCUR") || product == QLatin1String("FUTIRD")
                    ? QStringLiteral("   Pelk :  Currency Derivative  ")
                    : QStringLiteral("   Pelk :  Equity Derivative  ")) +
               kind;
        side = mdlMain::EntryVerb().trimmed();
    }
    return head + QStringLiteral(" %1 ") + settlement + QLatin1Char(' ') + symbol +
           QLatin1Char(' ') + w_.Exchange() + QLatin1Char(' ') + side + QLatin1Char(' ') +
           quantity + QStringLiteral(" @ ") + shownPrice + QStringLiteral(" (") + validityText +
           QStringLiteral(") for Client ") + w_.edtInvestorid_->text();
}

void QuickTicketSubmit::press() {
    err::Guard(Label("cmd_Order_Click"), [&] {
        auto& s = Shared();
        // The session's one authentication, as the ticket and the books ask it.
        if (!startup::TransactionAllowed(true)) {
            return;
        }
        MarkSender();
        if (w_.edtSymbol_->isEnabled() && w_.edtSymbol_->text() == kSymbolHolder) {
            MsgBox(QStringLiteral("Enter valid Symbol."), pr::vbInformation,
                   QStringLiteral("Symbol field is required"));
            w_.edtSymbol_->setFocus();
            return;
        }
        if (w_.edtInvestorid_->isEnabled() && w_.edtInvestorid_->text() == kInvestorHolder) {
            MsgBox(QStringLiteral("Enter Investor ID."), pr::vbInformation,
                   QStringLiteral("Investor ID field is required"));
            w_.edtInvestorid_->setFocus();
            return;
        }
        checks_.run();
        if (s.ValidationFailed == 1) {
            priceOverride_ = false;
            return;
        }
        if (!checks_.lotAndTick()) {
            priceOverride_ = false;
            return;
        }
        fillRecord();
        if (!current_.valid) {
            return;
        }
        const QString verb = mdlMain::EntryVerb();
        const QString sideText = verb != QLatin1String("BUY") && w_.chkShortSell_->Value() == 1
                                     ? QStringLiteral("SHORT ") + verb
                                     : verb;
        const bool equity = w_.Product() == QLatin1String("EQUITY");
        if (equity) {
            s.LastEquityQty = vb::CLng(w_.Quantity());
        }
        const int32_t result = Send(current_);
        const QString symbol = QString::fromStdU16String(current_.symbol);
        const QString client = QString::fromStdU16String(current_.investor);
        if (equity) {
            Log(QStringLiteral("UI EQUITY Quick OrderAdd Send the Message..."));
            Log(QStringLiteral("UI EQUITY Quick Symbol->") + symbol);
            Log(QStringLiteral("UI EQUITY Quick Client->") + client);
        } else {
            Log(QStringLiteral("UI F&O Quick OrderAdd Send the Message..."));
            Log(QStringLiteral("UI Quick FNO Symbol->") + symbol);
            Log(QStringLiteral("UI Quick FNO Client->") + client);
        }
        // "Order Sent" only when a component took the order; otherwise the fields stay.
        const bool taken = result == 0;
        messagecentre::RespLogMessages(
            MessageText(sideText).arg(taken ? QStringLiteral("Order Sent")
                                            : QStringLiteral(" Order Not Sent ")),
            4);
        w_.chkShortSell_->setValue(0);
        if (!taken) {
            return;
        }
        sent_ = current_;
        sent_.Point();
        w_.cmd_Order_->setEnabled(false);
        ResetAfterSend();
    });
}

void QuickTicketSubmit::ResetAfterSend() {
    const mdlMain::OrderEntryDefaultsRecord& d = Defaults();
    w_.edtprice_->clear();
    if (d.RetainSymbol == 1) {
        if (w_.Product() != QLatin1String("EQUITY")) {
            w_.edtQty_->setText(QString::number(int64_t{w_.GetLot()} * d.DerivativeLots));
        } else {
            const int32_t last = Shared().LastEquityQty;
            w_.edtQty_->setText(
                QString::number(d.RetainEquityQty == 1 && last > 0 ? last : d.WorkingEquityQty));
        }
        w_.edtQty_->setFocus();
    } else {
        w_.edtSymbol_->setFocus();
    }
    if (session::Session().InvestorLogin) {
        w_.edtInvestorid_->setText(session::Session().OwnInvestorId);
        w_.edtInvestorid_->setEnabled(false);
    } else {
        // The order ticket, when it was built, starts its next order with the same account.
        if (frmEQOrderEntry* main = modules::BuiltWindowOrNull<frmEQOrderEntry>()) {
            main->InvestorBox()->setText(d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                                             ? mdlMain::retainedAccountCode()
                                             : QString());
        }
        w_.edtInvestorid_->setText(mdlMain::retainedAccountCode());
    }
}

void QuickTicketSubmit::answer(int32_t code) {
    err::Guard(Label("UpdateQuickPriceRecToForm"), [&] {
        if (code == -100) {
            if (MsgBox(QStringLiteral("Price voildated Are you sure you want to continue?"),
                       pr::vbYesNo | pr::vbQuestion, QStringLiteral("Pelk Kvo")) == pr::vbYes &&
                sent_.valid) {
                // The confirmed order is the one sent, not what the boxes hold now.
                OwnedRecord again = sent_;
                again.Point();
                again.record.PriceConfirmed = 0;
                MarkSender();
                if (Send(again) == 0) {
                    messagecentre::RespLogMessages(
                        QStringLiteral(
                            "   Pelk :  Order Sent again with the price confirmed for ") +
                            QString::fromStdU16String(again.symbol),
                        4);
                } else {
                    messagecentre::RespLogMessages(
                        QStringLiteral(
                            "   Pelk :  Order Not Sent: the price-confirmed order for ") +
                            QString::fromStdU16String(again.symbol) +
                            QStringLiteral(" had no taker"),
                        4);
                }
            } else {
                w_.edtQty_->setFocus();
            }
            priceOverride_ = false;
            return;
        }
        if (Defaults().RetainSymbol != 1) {
            w_.edtSymbol_->clear();
            w_.edtQty_->clear();
            w_.edtprice_->clear();
        }
    });
}

}  // namespace entry
