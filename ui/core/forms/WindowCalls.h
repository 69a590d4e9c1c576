#pragma once
// What one window asks of another, as typed calls: the asking side finds the interface on the
// target window with dynamic_cast, so a missing or renamed routine is a compile error, not a
// silent no-op at run time.

#include <QString>
#include <QWidget>

#include <cstdint>

#include "core/forms/FormBase.h"
#include "core/vb/VbError.h"

namespace forms {

// The window as the class or interface a call needs. Another kind of window fails through the
// error library as a late-bound call does (438), so the user hears of it.
template <typename Target>
Target& Expect(FormBase& form) {
    if (auto* target = dynamic_cast<Target*>(form.widget())) {
        return *target;
    }
    err::Raise(err::kNoSuchMember, form.name() + QStringLiteral(" does not take this call"));
}

// A window that fills the order ticket from its own selection (F2/F3, the buy and sell tool
// buttons while it is the active window).
class OrderHandOver {
public:
    virtual ~OrderHandOver() = default;
    // Whether the window hands over an order of that side; the other side opens a blank ticket.
    virtual bool HandsOverSide(bool buy) const {
        static_cast<void>(buy);
        return true;
    }
    // `index` is the window's place among the open windows of its kind (its Tag), for the
    // windows opened once per instrument.
    virtual void HandOverOrder(bool buy, int16_t index) = 0;
};

// A window that opens the local books filtered on its own instrument.
class InstrumentBooks {
public:
    virtual ~InstrumentBooks() = default;
    virtual void ShowInstrumentOrderBook() = 0;
    virtual void ShowInstrumentTradeBook() = 0;
};

// A window whose main grid lists instruments, one a row, with a selected row (the watch).
class InstrumentRows {
public:
    virtual ~InstrumentRows() = default;
    virtual int32_t InstrumentRowCount() const = 0;
    // The selected row's cell of that field name; empty when there is none.
    virtual QString SelectedField(const QString& field) const = 0;
};

// A window of live prices. Told when the broadcast is lost, it marks its prices as not
// updating, until records flow to it again.
class LivePrices {
public:
    virtual ~LivePrices() = default;
    virtual void MarkPricesStale() = 0;
};

// A window whose boxes and grid take the font size the order-entry defaults give.
class FontSized {
public:
    virtual ~FontSized() = default;
    virtual void ApplySize(int size) = 0;
};

// A window that asks for its data again, as its Refresh button does.
class Refreshable {
public:
    virtual ~Refreshable() = default;
    virtual void Refresh() = 0;
};

// A settings window that reloads its boxes from the stored settings before it shows.
class SettingsWindow {
public:
    virtual ~SettingsWindow() = default;
    virtual void InitData() = 0;
};

// The bulk order window: the next batch goes out, or a downloaded file is taken in.
class BulkOrders {
public:
    virtual ~BulkOrders() = default;
    virtual void SendBulkOrder() = 0;
    virtual void ProcessDownload() = 0;
    // Every line the message centre logs while a pass runs: the answers come as lines.
    virtual void BulkOrderLine(const QString& text) = 0;
};

// A position window that converts its marked rows in one run.
class BulkConversion {
public:
    virtual ~BulkConversion() = default;
    virtual void BulkConvert() = 0;
};

// An entry window that empties its boxes once its order was taken.
class EntryReset {
public:
    virtual ~EntryReset() = default;
    virtual void ClearData() = 0;
};

}  // namespace forms
