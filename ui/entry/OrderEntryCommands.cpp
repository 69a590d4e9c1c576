// The main window's New Buy Order and New Sell Order commands (F2, F3, tool buttons 7 and 9):
// the active hand-over window fills the ticket with its instrument, the ticket itself changes
// side in place, otherwise a new order opens in mode "DEFAULT".

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/modules/OrderEntry.h"
#include "core/notification/Consumers.h"
#include "core/session/SessionState.h"
#include "entry/frmEQOrderEntry.h"
#include "mainwindow/mdlMainGenericCode.h"

namespace {

namespace P = mdlMainGenericCode::Procedures;

// The hand-over procedure of each window that fills the ticket from its own row.
QString HandOverProcedure(const QString& active, bool buy) {
    if (active == QLatin1String("frmMW")) {
        return QStringLiteral("frmMW.MW_EOrderEntry");
    }
    if (active == QLatin1String("frmStkQt") || active == QLatin1String("frmMWStkQt")) {
        return active + QStringLiteral(".MarketDepth_OrderEntry");
    }
    if (active == QLatin1String("frmOptionChain")) {
        return QStringLiteral("frmOptionChain.OptionChain_OrderEntry");
    }
    if (!buy && active == QLatin1String("frmStockStatement")) {
        return QStringLiteral("frmStockStatement.StockStt_OrderEntry");
    }
    return {};
}

void OpenTicket(bool buy) {
    err::Guard(buy ? QStringLiteral("mdlMainGenericCode.fnmt_EqBuyOrderEntry")
                   : QStringLiteral("mdlMainGenericCode.fnmt_EqSellOrderEntry"),
               [&] {
                   auto& ticket = forms::FormRegistry::Get<frmEQOrderEntry>();
                   ticket.ensureLoaded();
                   ticket.ClearFields();
                   ticket.EditQtyFlag = false;
                   const QString side = buy ? QStringLiteral("BUY") : QStringLiteral("SELL");
                   const QString active = forms::FormRegistry::ActiveFormName();
                   const QString procedure = HandOverProcedure(active, buy);
                   QLineEdit* symbol = ticket.findChild<QLineEdit*>(QStringLiteral("edtSymbol"));
                   QWidget* list = ticket.findChild<QWidget*>(QStringLiteral("lstDisp"));
                   if (!procedure.isEmpty() && P::Has(procedure)) {
                       P::Call(procedure, {side});
                   } else if (active == QLatin1String("frmEQOrderEntry") ||
                              active == QLatin1String("frmEQSpreadEntry")) {
                       // The side changes in place; the look-ahead runs again on the symbol.
                       if (active == QLatin1String("frmEQOrderEntry")) {
                           ticket.Show();
                       }
                       const QString text = symbol->text();
                       symbol->clear();
                       symbol->setText(text);
                       list->hide();
                       buy ? ticket.SetasBuy() : ticket.SetasSell();
                       mdlMain::CurrentOrderSide() = side;
                       list->hide();
                   } else {
                       mdlMain::CurrentOrderSide() = side;
                       mdlMain::OrderEntryMode() = QStringLiteral("DEFAULT");
                       ticket.ResetOrderModifyControls();
                       mdlMain::ApplyOrderEntryDefaults(ticket);
                       ticket.setCaption(QStringLiteral("Pelk Order Entry"));
                   }
                   const session::SessionValues& s = session::Session();
                   if (ticket.Visible() && s.InvestorLogin) {
                       ticket.findChild<QWidget*>(QStringLiteral("lnkInvesSearch"))->hide();
                       ticket.findChild<QWidget*>(QStringLiteral("cmdIdBrowser"))->hide();
                   }
                   if (s.Edition == 4) {
                       ticket.findChild<QWidget*>(QStringLiteral("cmdIdBrowser"))->hide();
                   }
                   if (forms::FormRegistry::ActiveFormName() == ticket.name()) {
                       ticket.findChild<QWidget*>(QStringLiteral("edtQty"))->setFocus();
                   }
               });
}

[[maybe_unused]] const bool kRegistered = [] {
    P::Register(QStringLiteral("mdlMainGenericCode.fnmt_EqBuyOrderEntry"),
                std::function<void()>([] { OpenTicket(true); }));
    P::Register(QStringLiteral("mdlMainGenericCode.fnmt_EqSellOrderEntry"),
                std::function<void()>([] { OpenTicket(false); }));
    notification::Consumers::Register(
        QStringLiteral("frmEQOrderEntry.UpdatePriceRecToForm"), std::function<void()>([] {
            if (auto* ticket = dynamic_cast<frmEQOrderEntry*>(
                    forms::FormRegistry::FindByName(QStringLiteral("frmEQOrderEntry")))) {
                ticket->UpdatePriceRecToForm();
            }
        }));
    return true;
}();

}  // namespace
