#pragma once
// The market phase indicators: a market status or system-information record turns the
// segment's lamp in the market phase panel and its tool-bar button green (open) or red
// (closed); the second Rix market's boards each get a lamp and a phase text, and the market's
// own lamp turns red once all five boards are closed. GUI thread.

#include <QString>

#include <cstdint>
#include <set>

#include "shell/notification/Items.h"

namespace mdlMainGenericCode {

// A market status ("UISTATS") and a system-information entry ("UISYSINFO").
void UpdateMarketPhase(const notification::MarketStatusItem& item);
void UpdateSysInfoPhase(const notification::SysInfoItem& item);
// The same for given values.
void UpdateMarketPhase(const QString& exchange, int32_t product, int32_t status,
                       const QString& board);
void UpdateSysInfoPhase(int32_t exchange, int32_t product, int32_t phase);
// Other names of the same routines.
inline void ApplyMarketStatus(const notification::MarketStatusItem& item) {
    UpdateMarketPhase(item);
}
inline void ApplySystemInfo(const notification::SysInfoItem& item) {
    UpdateSysInfoPhase(item);
}

// The closing-phase routines, one per closing phase (3 to 9), given the upper-cased board.
void SetBoardsClose(const QString& board);
void SetBoardsEOD(const QString& board);
void SetBoardsPostClose(const QString& board);
void SetBoardsSOD(const QString& board);
void SetBoardsCPT(const QString& board);
void SetBoardsCPPublication(const QString& board);
void SetBoardsMarketHalt(const QString& board);

// The boards whose last phase is a closing one; the market is closed when all five are.
std::set<QString>& ClosedBoards();
// Log-off: no board counts as closed.
void ResetClosedBoards();

// The phase word of a phase number 0 to 9; empty for any other.
QString PhaseWord(int32_t status);

}  // namespace mdlMainGenericCode
