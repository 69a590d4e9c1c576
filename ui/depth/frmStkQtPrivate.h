#pragma once
// What the tabbed depth window's files share: the kind's windows and flags, the edition, the
// design-screen sizes laid out in more than one file, and an instrument's row in the Rix
// masters. Private to the tabbed depth window.

#include <QString>

#include <cstdint>

#include "core/session/SessionState.h"
#include "depth/DepthSlots.h"
#include "depth/frmStkQt.h"

namespace depth::stkqt {

// Sizes on the 1024 x 786 design screen; the window scales them to the screen at load.
inline constexpr int kWidthPx = 488;
inline constexpr int kGridPx = 112;  // the header and five rows
inline constexpr int kSelectPx = 58;
inline constexpr int kTabPx = 24;

struct Kind {
    depth::DepthSlots<frmStkQt> table{frmStkQt::kMaxWindows};
    int16_t menuWindow = 0;
    bool skipTabClick = false;
    bool bulkTabAdd = false;
    QString lastSymbol, lastExchange, lastSeries;
    qint64 drawIntervalMs = 100;
};

Kind& K();

// The row of the Rix and Vey equity masters holding the unique symbol, -1 when none.
int RixRow(const QString& uniqueSymbol);

}  // namespace depth::stkqt
