/*
 * Runs a ticker strip for the instruments the user selected. Load docks the strip and asks the
 * feed for their ticks under this window's handle; the static CallResponse later finds the window
 * and drains the waiting ticks into ShowTick. The session flag CustomiseTickerClosed records
 * whether the strip is closed: Load and Activate clear it, QueryUnload sets it.
 */
#include "market/frmCustomiseTicker.h"

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/PriceRoad.h"
#include "core/session/SessionState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/WindowRegistration.h"

namespace pelkui_market {

void RegisterFrmCustomiseTicker() {
    modules::RegisterWindow<frmCustomiseTicker>(QStringLiteral("frmCustomiseTicker"))
        .prices(notification::PriceWindow::CustomiseTicker,
                [](intptr_t id) { frmCustomiseTicker::CallResponse(static_cast<int32_t>(id)); });
}

}  // namespace pelkui_market

frmCustomiseTicker::frmCustomiseTicker()
    : LabelTicker({QStringLiteral("frmCustomiseTicker"), QStringLiteral("Customise Ticker"),
                   market::kCustomiseTicker, menus::mnuCustomiseTicker,
                   menus::mnuCustomiseTickerSettings, menus::mnuCloseCustomiseTicker, true}) {}

void frmCustomiseTicker::Load() {
    err::Guard(QStringLiteral("frmCustomiseTicker.Form_Load"), [this] {
        DockAtTop();
        // Done before the request below, so the map is set up by the time ticks arrive.
        InitialiseTickerMap();
        // Without a selection the strip stays empty and nothing is asked for.
        if (SymbolList().trimmed().isEmpty()) {
            return;
        }
        // The selection goes out untrimmed with a closing semicolon: "ABC" is sent as "ABC;".
        // Trimming serves the test for emptiness alone.
        market::RequestTicks(hWnd(), market::CustomiseTickerRequest(), SymbolList() + u';');
        market::Feed().Log(QStringLiteral("CustomiseTicker Ticker Loaded : ") +
                           QString::number(hWnd()));
        session::Flags().CustomiseTickerClosed = false;
    });
}

void frmCustomiseTicker::Activate() {
    // Load returns early on an empty selection without clearing the flag; this covers that case.
    session::Flags().CustomiseTickerClosed = false;
}

// The cancel argument is left alone, so this method does not hold up the close.
void frmCustomiseTicker::QueryUnload(bool&, forms::UnloadMode) {
    session::Flags().CustomiseTickerClosed = true;
}

void frmCustomiseTicker::Unload(bool&) {
    market::Feed().Log(QStringLiteral("CustomiseTicker Ticker Un-Loaded : ") +
                       QString::number(hWnd()));
}

void frmCustomiseTicker::CallResponse(int32_t serviceId) {
    // A notification never creates this window: it exists only while the user wants it.
    auto* w = dynamic_cast<frmCustomiseTicker*>(
        forms::FormRegistry::FindByName(QStringLiteral("frmCustomiseTicker")));
    // Being registered is not enough: a form can exist without being loaded, and then it takes no
    // ticks.
    if (w == nullptr || !w->isLoaded()) {
        return;
    }
    err::Guard(QStringLiteral("frmCustomiseTicker.CallResponse "), [&] {
        market::DrainTicks(
            w->hWnd(), serviceId, market::CustomiseTickBuffer(),
            {QStringLiteral("Customize Ticker : Me.Hwnd in CallResponse TT-------->"),
             QStringLiteral("Customize Ticker : Service Id in CallResponse TT-------->"),
             QStringLiteral("Customize Ticker Empty Symbol : "), true},
            [w](const market::PulledTick& tick, const QString& id) { w->ShowTick(tick, id); });
    });
}

QString frmCustomiseTicker::CellStringBuilder(int16_t option, const QString& time,
                                              const QString& symbol, const QString& quantity,
                                              const QString& price, const QString& netChange) {
    return market::CellStringBuilder(option, time, symbol, quantity, price, netChange);
}
