// The main window's launchers that act on the focused window: the order entry opened from it
// for a buy or a sell, and the positions, index graph and fund order window.

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/WindowCalls.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/LocalBookCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMain.h"

using session::Edition;

namespace mdlMainGenericCode {
namespace {

QString ActiveName() {
    return forms::FormRegistry::ActiveFormName();
}

mdlMain::OrderTicket& Ticket(forms::FormBase& entry) {
    auto* ticket = dynamic_cast<mdlMain::OrderTicket*>(entry.widget());
    if (ticket == nullptr) {
        err::Raise(438, QStringLiteral("frmEQOrderEntry is not an order ticket"));
    }
    return *ticket;
}

void HideControl(forms::FormBase& form, const char* name) {
    if (QWidget* w = form.widget()->findChild<QWidget*>(QLatin1String(name))) {
        w->hide();
    }
}

void Focus(forms::FormBase& form, const char* name) {
    if (QWidget* w = form.widget()->findChild<QWidget*>(QLatin1String(name))) {
        // A field that has the focus already takes it anew, so that what it does on getting
        // the focus runs: the quantity takes its default again after a launch.
        if (w->hasFocus()) {
            w->clearFocus();
        }
        w->setFocus();
    }
}

// The entry window keeps its symbol and takes the other side; `show` when it has the focus
// itself, `rerun` when the symbol's change handling runs again after the side is set.
void SwitchSide(forms::FormBase& entry, bool buy, bool show, bool rerun) {
    if (show) {
        entry.Show();
    }
    const QString symbol = modules::TextOf(*entry.widget(), QStringLiteral("edtSymbol"));
    modules::SetText(*entry.widget(), QStringLiteral("edtSymbol"), QString());
    modules::SetText(*entry.widget(), QStringLiteral("edtSymbol"), symbol);
    HideControl(entry, "lstDisp");
    if (buy) {
        Ticket(entry).SetasBuy();
    } else {
        Ticket(entry).SetasSell();
    }
    if (rerun) {
        Ticket(entry).edtSymbol_Change();
        HideControl(entry, "lstDisp");
    }
}

void BlankOrder(forms::FormBase& entry, const QString& side) {
    mdlMain::CurrentOrderSide() = side;
    mdlMain::OrderEntryMode() = QStringLiteral("DEFAULT");
    Ticket(entry).ResetOrderModifyControls();
    mdlMain::ApplyOrderEntryDefaults(Ticket(entry));
    entry.setCaption(QStringLiteral("Pelk Order Entry"));
}

int16_t DepthIndex() {
    forms::FormBase* active = forms::FormRegistry::ActiveForm();
    return active != nullptr ? static_cast<int16_t>(active->Tag().toInt()) : 0;
}

void LaunchEntry(bool buy) {
    const QString label = buy ? QStringLiteral("mdlMainGenericCode.fnmt_EqBuyOrderEntry")
                              : QStringLiteral("mdlMainGenericCode.fnmt_EqSellOrderEntry");
    err::Guard(label, [buy] {
        forms::FormBase* entry = Window(QStringLiteral("frmEQOrderEntry"));
        if (entry == nullptr) {
            return;
        }
        Ticket(*entry).SetEditQtyFlag(false);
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
            SwitchSide(*entry, buy, true, true);
            if (!buy) {
                Focus(*entry, "edtQty");
            }
        } else if (active == QLatin1String("frmEQSpreadEntry")) {
            SwitchSide(*entry, buy, false, buy);
        } else {
            BlankOrder(*entry, side);
        }
        if (entry->Visible() && session::Session().InvestorLogin) {
            HideControl(*entry, "lnkInvesSearch");
            HideControl(*entry, "cmdIdBrowser");
        }
        if (session::IsEdition(Edition::Ulvan)) {
            HideControl(*entry, "cmdIdBrowser");
        }
        const QString now = ActiveName();
        if (buy) {
            if (now == QLatin1String("frmIPOOrderEntry")) {
                if (forms::FormBase* ipo = forms::FormRegistry::ActiveForm()) {
                    if (QWidget* client =
                            ipo->widget()->findChild<QWidget*>(QStringLiteral("edtClientId"))) {
                        client->setEnabled(true);
                        client->setFocus();
                    }
                }
            } else if (now == QLatin1String("frmEQOrderEntry")) {
                Focus(*entry, "edtQty");
            }
        } else if (now == QLatin1String("frmEQOrderEntry") && entry->Visible()) {
            Focus(*entry, "edtQty");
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
    ShowAndRaise(QStringLiteral("frmEqOrderPosition"));
}

void fnmniIndexGraph() {
    forms::FormBase* graph = Window(QStringLiteral("frmGraph"));
    if (graph == nullptr) {
        return;
    }
    if (auto* list = graph->widget()->findChild<QComboBox*>(QStringLiteral("cmbIndex"));
        list != nullptr && list->count() > 0) {
        list->setCurrentIndex(0);
    }
    ShowAndRaise(*graph);
    if (graph->container()->isMinimized()) {
        graph->container()->showNormal();
    }
}

void ShowDerivativeTradePosition() {
    // The equity-derivative instance is the first of the three.
    forms::FormBase* position = modules::FormNamed(QStringLiteral("frmFNOTradePosition"), 0);
    if (position == nullptr) {
        return;
    }
    position->setCaption(QStringLiteral("Investor Equity Derivative Trade Position"));
    ShowAndRaise(*position);
}

void ShowFundOrderEntry() {
    forms::FormBase* funds = Window(QStringLiteral("frmFundOrders"));
    if (funds == nullptr) {
        return;
    }
    for (const char* box : {"edtClientId", "edtAmount", "edtUNRedemUnits"}) {
        modules::SetText(*funds->widget(), QLatin1String(box), QString());
    }
    ShowAndRaise(*funds);
}

void RegisterMdlMainGenericCodeLaunchers() {
    const std::pair<const char*, void (*)()> procedures[] = {
        {"fnmt_EqBuyOrderEntry", fnmt_EqBuyOrderEntry},
        {"fnmt_EqSellOrderEntry", fnmt_EqSellOrderEntry},
        {"ShowEquityPosition", ShowEquityPosition},
        {"fnmniIndexGraph", fnmniIndexGraph},
        {"ShowDerivativeTradePosition", ShowDerivativeTradePosition},
        {"ShowDerivativePosition", ShowDerivativeTradePosition},
        {"ShowFundOrderEntry", ShowFundOrderEntry},
        {"fnmnuFundOrders", ShowFundOrderEntry},
    };
    for (const auto& [name, procedure] : procedures) {
        Procedures::Register(QStringLiteral("mdlMainGenericCode.") + QLatin1String(name),
                             std::function<void()>(procedure));
    }
}

}  // namespace mdlMainGenericCode
