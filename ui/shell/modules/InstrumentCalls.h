#pragma once
// What other areas ask of the instrument search.

#include <QString>

#include <optional>
#include <vector>

#include "shell/modules/AreaCalls.h"

namespace modules {

// The instruments' procedures on a watch (its window id the argument), which the watch's pop-up
// menu and its key map reach by name.
inline constexpr char kQuickAddProcedure[] = "frmMW.mniQuickAdd_Click";
inline constexpr char kContractDetailsProcedure[] = "frmMW.mniContrctDet_Click";
inline constexpr char kAddScripProcedure[] = "frmMW.miAddScrip_Click";

// One instrument the search handed back.
struct PickedInstrument {
    QString symbol;
    QString exchange;  // the exchange's display name
    QString uniqueSymbol;
};

class InstrumentCalls {
public:
    virtual ~InstrumentCalls() = default;
    // The search set up for its caller (a form name) before its modal show.
    virtual void PrepareCall(const QString& caller) = 0;
    // The picks of earlier shows forgotten.
    virtual void ClearPicked() = 0;
    // What Insert All picked since the last take, the empty rows left out; nothing when the
    // dealer picked nothing.
    virtual std::optional<std::vector<PickedInstrument>> TakePicked() = 0;
    // The search shown modal for the bulk delete, which takes the pick through its own calls;
    // false when there is no search.
    virtual bool PickForBulkDelete() = 0;
    // The instrument statistics window, loaded; null when there is none.
    virtual forms::FormBase* InstrumentStatistics() = 0;
    // The instrument statistics window, loaded, filled for an instrument: its market chosen
    // in the exchange box unless the name is empty, the text into its symbol box unless it is
    // null, the board into its board label, then refreshed.
    virtual void FillInstrumentStatistics(const QString& exchange, const QString& symbolText,
                                          const QString& board) = 0;
    // The search loaded and shown modal for the watch-list navigation, the earlier picks
    // forgotten first unless kept; what Insert All picked is then taken with TakePicked. False
    // when there is no search.
    virtual bool PickForWatchList(bool keepPicks) = 0;
};

// Without the search nothing was picked.
template <>
class NotLoaded<InstrumentCalls> : public InstrumentCalls {
public:
    void PrepareCall(const QString&) override {
        NotAvailable(QStringLiteral("frmInstrumentSelect.PrepareCall"));
    }
    void ClearPicked() override {
        NotAvailable(QStringLiteral("frmInstrumentSelect.ClearCounter"));
    }
    std::optional<std::vector<PickedInstrument>> TakePicked() override { return std::nullopt; }
    bool PickForBulkDelete() override {
        NotAvailable(QStringLiteral("frmInstrumentSelect"));
        return false;
    }
    forms::FormBase* InstrumentStatistics() override {
        NotAvailable(QStringLiteral("frmSecurityInfo"));
        return nullptr;
    }
    void FillInstrumentStatistics(const QString&, const QString&, const QString&) override {
        NotAvailable(QStringLiteral("frmSecurityInfo"));
    }
    bool PickForWatchList(bool) override {
        NotAvailable(QStringLiteral("frmInstrumentSelect"));
        return false;
    }
};

inline InstrumentCalls& Instruments() {
    return AreaCalls<InstrumentCalls>::Get();
}

}  // namespace modules
