#pragma once
// What the instrument search shares with the windows that open it: the caller-mode members,
// which outlive hiding and destroying the search window, and the program-wide values the
// callers set before the modal show and read after it (the depth hand-over, the picked list
// of the watch-list navigation window). GUI thread only.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace instruments {

// One picked instrument: field 0 the symbol, 1 the exchange display name, 3 the unique symbol.
struct PickedScripRec {
    std::array<QString, 13> field;
};

struct SearchGlobals {
    // Set by the watch's add-scrip command; the next activation takes exchange and product from
    // that watch's focused row and clears it.
    bool AddScripFromWatch = false;
    // The depth window's instrument, read when the search opens in depth mode.
    QString DepthExchange;
    QString DepthProduct;
    // Insert All left instruments in PickedScrips (read and cleared by the navigation window).
    bool ScripsPicked = false;
    std::vector<PickedScripRec> PickedScrips;
    // The instrument handed to a depth window.
    QString DExch, DSeries, DSymbol, DUNQID, DBoard;
    // The watch just received rows from the search: it inserts them instead of appending.
    bool ScripsJustAdded = false;
    bool MWAddFromSearch = false;
};

struct SearchModes {
    bool DirectToList = false;
    int32_t CurrentMW = 0;  // window id of the watch that opened the search to add to itself
    bool GetSymbolToPriceGraph = false;
    bool GetSymbolToBulk = false;
    bool GetSymbolToDepth = false;
    bool GetSymbolToNBDepth = false;
    int32_t instrumentCount = 0;
    bool SaveNeeded = false;
    QString CallerName;
    int32_t g_TotNoofRows = 0;
    int32_t NextRow = 0;
    // Entry 0 stays empty; the picked unique symbols from 1 on.
    QStringList PickedWatchSymbols{QString()};
};

SearchGlobals& Globals();
SearchModes& Modes();
// Back to the start-up values (tests, log-off).
void ResetSearchState();

}  // namespace instruments
