#pragma once
// What other areas ask of the market watch.

#include <QString>

#include <cstdint>

#include "shell/modules/AreaCalls.h"

namespace modules {

// The watch's procedures that the main window's menu and the board launcher reach by name.
inline constexpr char kWatchBuyProcedure[] = "frmMW.mBuy_Click";
inline constexpr char kWatchSellProcedure[] = "frmMW.mSell_Click";
inline constexpr char kWatchRemoveScripProcedure[] = "frmMW.miRemoveScrip_Click";
// A new board watch window; answers its window id.
inline constexpr char kNewBoardWindowProcedure[] = "frmMwBoardTemplate.New";

class WatchCalls {
public:
    virtual ~WatchCalls() = default;
    // The focused watch hands its row to the odd-lot ticket on that side ("BUY"/"SELL").
    virtual void MW_EQOddLotOrderEntry(const QString& side) = 0;
    // The watches counted against the maximum, changed by that many (the other workspaces' saved
    // watches are taken off as the current workspace loads).
    virtual void AdjustOpenWatchCount(int32_t by) = 0;
};

template <>
class NotLoaded<WatchCalls> : public WatchCalls {
public:
    void MW_EQOddLotOrderEntry(const QString&) override {
        NotAvailable(QStringLiteral("frmMW.MW_EQOddLotOrderEntry"));
    }
    // Without the watch library no watch is counted.
    void AdjustOpenWatchCount(int32_t) override {}
};

inline WatchCalls& Watch() {
    return AreaCalls<WatchCalls>::Get();
}

}  // namespace modules
