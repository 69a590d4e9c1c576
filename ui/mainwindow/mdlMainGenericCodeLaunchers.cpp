// The main window's launchers that act on the focused window: the order entry opened from it
// for a buy or a sell, and the positions, index graph and fund order window.

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
#include "core/forms/WindowCalls.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "market/frmGraph.h"
#include "positions/frmEqOrderPosition.h"
#include "positions/frmFNOTradePosition.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/FundCalls.h"
#include "shell/modules/IpoCalls.h"
#include "shell/modules/LocalBookCalls.h"
#include "shell/modules/OrderEntry.h"

using session::Edition;

namespace mdlMainGenericCode {
namespace {

QString ActiveName() {
    return forms::FormRegistry::ActiveFormName();
}

// The entry window keeps its symbol and takes the other side; `show` when it has the focus
// itself, `rerun` when the symbol's change handling runs again after the side is set.
void SwitchSide(mdlMain::OrderTicket& entry, bool buy, bool show, bool rerun) {
    if (show) {
        entry.form().Show();
    }
    entry.RetypeSymbol();
    entry.HideSuggestions();
    if (buy) {
        entry.SetasBuy();
    } else {
        entry.SetasSell();
    }
    if (rerun) {
        entry.edtSymbol_Change();
        entry.HideSuggestions();
    }
}

void BlankOrder(mdlMain::OrderTicket& entry, const QString& side) {
    mdlMain::CurrentOrderSide() = side;
    mdlMain::OrderEntryMode() = QStringLiteral("DEFAULT");
    entry.ResetOrderModifyControls();
    mdlMain::ApplyOrderEntryDefaults(entry);
    entry.form().setCaption(QStringLiteral("Pelk Order Entry"));
}

int16_t DepthIndex() {
    forms::FormBase* active = forms::FormRegistry::ActiveForm();
    return active != nullptr ? static_cast<int16_t>(active->Tag().toInt()) : 0;
}

void LaunchEntry(bool buy) {
    const QString label = buy ? QStringLiteral("mdlMainGenericCode.fnmt_EqBuyOrderEntry")
                              : QStringLiteral("mdlMainGenericCode.fnmt_EqSellOrderEntry");
    err::Guard(label, [buy] {
        mdlMain::OrderTicket* ticket = modules::Entry().Ticket(false);
        if (ticket == nullptr) {
            return;
        }
        mdlMain::OrderTicket& entry = *ticket;
        entry.SetEditQtyFlag(false);
        const QString side = buy ? QStringLiteral("BUY") : QStringLiteral("SELL");
        const QString active = ActiveName();
        forms::FormBase* focused = forms::FormRegistry::ActiveForm();
        // The watch, the depth windows, the option chain and the stock statement fill the
        // ticket from their own selected row.
        auto* source =
            focused != nullptr ? dynamic_cast<forms::OrderHandOver*>(focused->widget()) : nullptr;
        if (source != nullptr && source->HandsOverSide(buy)) {
            source->HandOverOrder(buy, DepthIndex());
        } else if (active == QLatin1String("frmEQOrderEntry")) {
            SwitchSide(entry, buy, true, true);
            if (!buy) {
                entry.RefocusQuantity();
            }
        } else if (active == QLatin1String("frmEQSpreadEntry")) {
            SwitchSide(entry, buy, false, buy);
        } else {
            BlankOrder(entry, side);
        }
        if (entry.form().Visible() && session::Session().InvestorLogin) {
            entry.HideInvestorSearch();
            entry.HideIdBrowser();
        }
        if (session::IsEdition(Edition::Ulvan)) {
            entry.HideIdBrowser();
        }
        const QString now = ActiveName();
        if (buy) {
            if (now == QLatin1String("frmIPOOrderEntry")) {
                if (forms::FormBase* ipo = forms::FormRegistry::ActiveForm()) {
                    modules::Ipo().TakeInvestorOnIpoTicket(*ipo);
                }
            } else if (now == QLatin1String("frmEQOrderEntry")) {
                entry.RefocusQuantity();
            }
        } else if (now == QLatin1String("frmEQOrderEntry") && entry.form().Visible()) {
            entry.RefocusQuantity();
        }
    });
}

}  // namespace

void fnmt_EqBuyOrderEntry() {
    LaunchEntry(true);
}

void fnmt_EqSellOrderEntry() {
    LaunchEntry(false);
}

void ShowEquityPosition() {
    ShowAndRaise(modules::LoadedWindow<frmEqOrderPosition>());
}

void fnmniIndexGraph() {
    frmGraph& graph = modules::LoadedWindow<frmGraph>();
    if (forms::VbComboBox& list = graph.cmbIndex(); list.count() > 0) {
        list.setCurrentIndex(0);
    }
    ShowAndRaise(graph);
    if (graph.container()->isMinimized()) {
        graph.container()->showNormal();
    }
}

void ShowDerivativeTradePosition() {
    // The equity-derivative instance is the first of the three.
    auto& position = forms::FormRegistry::Instance<frmFNOTradePosition>(0);
    position.ensureLoaded();
    position.setCaption(QStringLiteral("Investor Equity Derivative Trade Position"));
    ShowAndRaise(position);
}

void ShowFundOrderEntry() {
    if (modules::Funds().ClearFundOrder()) {
        modules::Funds().ShowFundOrders();
    }
}

}  // namespace mdlMainGenericCode
