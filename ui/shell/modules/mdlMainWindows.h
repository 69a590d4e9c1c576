#pragma once
// The routines of the main module that act on many windows at once: the main-menu lock during an
// order modification, the font of the book grids and the log-off reset of the investor-bound
// windows. GUI thread only.

#include <QString>

namespace mdlMain {

// The main-menu lock while an order is modified.
void DisableMainMenus();
void EnableMainMenus();
bool& MenusLocked();

// One font for the grids of the order, trade and order-history windows (13 grids).
void ApplyToGrid(const QString& fontName, const QString& fontSize);

// Log-off: empties the investor field and the grids of every investor-bound window, shown or
// not, unlocks every ticket's investor box and clears the session totals of the trade books.
void ResetInvestorViews();
inline void ClearWindowsAtLogoff() {
    ResetInvestorViews();
}

// The other windows' members the log-off reset and the book font reach by name, declared into
// the by-name tables (ByNameTables.h); run from the library's Install().
void DeclareWindowNames();

}  // namespace mdlMain
