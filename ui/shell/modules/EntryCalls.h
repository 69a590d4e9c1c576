#pragma once
// What other areas ask of the order tickets.

#include <QString>

#include <optional>
#include <vector>

#include "shell/modules/AreaCalls.h"

namespace forms {
class FormBase;
}
namespace grid {
class DataGrid;
}
namespace mdlMain {
class OrderTicket;
}

namespace modules {

// The boxes of the order-entry defaults dialog that other areas read.
enum class EntryDefaultsBox { Exchange, Segment, Validity, DepthUpDown };

// What the bulk delete asks the instrument search for: its exchange (as handed over and as
// shown) and its product.
struct BulkDeleteChoice {
    QString handedExchange;
    QString exchange;
    QString product;
};

class EntryCalls {
public:
    virtual ~EntryCalls() = default;
    // The open odd-lot ticket names the instrument in its caption; nothing when none is open.
    virtual void SetOddLotCaption(const QString& symbol) = 0;
    // The quick entry's order button off while nobody is logged on; its activation in the
    // next session gives it back. Nothing when the quick entry was never built.
    virtual void HoldQuickOrder() = 0;
    // The quick entry's order button on once a session has started: the docked strip is shown
    // without becoming the active window, so its activation may come only later.
    virtual void ReleaseQuickOrder() = 0;
    // The order-entry window's investor and his name emptied (before a pick in the investor
    // browser); nothing when the window was never built.
    virtual void ClearEntryInvestor() = 0;
    // The investor picked in the browser, with his name, into the order-entry window.
    virtual void PutEntryInvestor(const QString& id, const QString& name) = 0;
    // The order ticket, or the special-board ticket, loaded: the open one, else created hidden.
    virtual mdlMain::OrderTicket* Ticket(bool specialBoard) = 0;
    // The order-entry window's board label, whatever ticket is being filled.
    virtual void ShowEntryBoard(const QString& board) = 0;
    // The order-entry window's quantity box focused while the window is shown; nothing when it
    // is not.
    virtual void FocusEntryQuantity() = 0;
    // The order-entry window's order button on (the transaction password accepted); nothing
    // when the window is not loaded.
    virtual void EnableEntryOrder() = 0;
    // The order preview without its order type and disclosed quantity rows (a special-board
    // modification has neither).
    virtual void HidePreviewQuantityRows() = 0;
    // A box's text, the defaults dialog loaded (not shown): its load picks its own fallbacks.
    virtual std::optional<QString> EntryDefaultsText(EntryDefaultsBox box) = 0;
    // The bulk delete brought up (the books' Cancel All); false when it is not there.
    virtual bool RaiseBulkDelete() = 0;
    // The bulk delete's choice, the window loaded; nothing when it is not there.
    virtual std::optional<BulkDeleteChoice> BulkDeleteShows() = 0;
    // The instrument picked in the search, into the bulk delete; false when it is not there.
    virtual bool PutInBulkDelete(const QString& product, const QString& symbol,
                                 const QString& board) = 0;
    // The defaults dialog's news priority ("All", "High" ... "None") while it is loaded; empty
    // when it is not.
    virtual QString NewsPriorityWhileLoaded() = 0;
    // The bulk order window while it is loaded, and its order grid; null when it is not.
    virtual forms::FormBase* LoadedBulkOrder() = 0;
    virtual grid::DataGrid* BulkOrderGrid() = 0;
    // The order entry and the quick entry, those of them loaded (hidden ones count).
    virtual std::vector<mdlMain::OrderTicket*> LoadedTickets() = 0;
    // The quick order entry loaded: the open one, else created hidden.
    virtual mdlMain::OrderTicket* QuickTicket() = 0;
    // The order ticket while it is built and not unloaded, shown or not; none otherwise. Never
    // creates it.
    virtual mdlMain::OrderTicket* LoadedTicket() = 0;
};

template <>
class NotLoaded<EntryCalls> : public EntryCalls {
public:
    void SetOddLotCaption(const QString&) override {
        NotAvailable(QStringLiteral("frmEQOddLotOrderEntry.SetMyCaption"));
    }
    // Without the tickets' library there is no quick entry whose button could be on.
    void HoldQuickOrder() override {}
    void ReleaseQuickOrder() override {}
    // Without the tickets' library there is no order-entry window to empty.
    void ClearEntryInvestor() override {}
    void PutEntryInvestor(const QString&, const QString&) override {}
    mdlMain::OrderTicket* Ticket(bool specialBoard) override {
        NotAvailable(specialBoard ? QStringLiteral("frmEQOddLotOrderEntry")
                                  : QStringLiteral("frmEQOrderEntry"));
        return nullptr;
    }
    void ShowEntryBoard(const QString&) override {
        NotAvailable(QStringLiteral("frmEQOrderEntry.lbltxtBoard"));
    }
    void FocusEntryQuantity() override { NotAvailable(QStringLiteral("frmEQOrderEntry.edtQty")); }
    void EnableEntryOrder() override { NotAvailable(QStringLiteral("frmEQOrderEntry.cmd_Order")); }
    void HidePreviewQuantityRows() override { NotAvailable(QStringLiteral("frmOrderPreview")); }
    std::optional<QString> EntryDefaultsText(EntryDefaultsBox) override {
        NotAvailable(QStringLiteral("frmEntrySet"));
        return std::nullopt;
    }
    bool RaiseBulkDelete() override {
        NotAvailable(QStringLiteral("frmBulkDelete"));
        return false;
    }
    std::optional<BulkDeleteChoice> BulkDeleteShows() override {
        NotAvailable(QStringLiteral("frmBulkDelete"));
        return std::nullopt;
    }
    bool PutInBulkDelete(const QString&, const QString&, const QString&) override {
        NotAvailable(QStringLiteral("frmBulkDelete"));
        return false;
    }
    // Without the tickets' library there is no defaults dialog to read.
    QString NewsPriorityWhileLoaded() override { return {}; }
    forms::FormBase* LoadedBulkOrder() override { return nullptr; }
    grid::DataGrid* BulkOrderGrid() override { return nullptr; }
    std::vector<mdlMain::OrderTicket*> LoadedTickets() override { return {}; }
    mdlMain::OrderTicket* QuickTicket() override {
        NotAvailable(QStringLiteral("frmQOrderEntry"));
        return nullptr;
    }
    mdlMain::OrderTicket* LoadedTicket() override {
        NotAvailable(QStringLiteral("frmEQOrderEntry"));
        return nullptr;
    }
};

inline EntryCalls& Entry() {
    return AreaCalls<EntryCalls>::Get();
}

}  // namespace modules
