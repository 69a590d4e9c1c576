#pragma once
// What the ticker windows share: the "GETTICK" request texts, the tick buffers, the drain of a
// window's queue at ScripMaster, the display fields of a tick and the cell text layouts.

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "pelk/records/instruments.h"

namespace market {

// One pulled tick with the 13-byte buffer its unique instrument id is copied into.
struct PulledTick {
    PulledTick();
    PulledTick(const PulledTick&) = delete;
    PulledTick& operator=(const PulledTick&) = delete;
    // Thirteen blanks, as the buffer is offered before a drain.
    void Blank();
    // The id up to its end, without surrounding blanks.
    QString SymbolId() const;
    pelk::records::TickRec rec{};
    std::array<char, pelk::records::kTickerSymbolCapacity + 1> symbol{};
};

// The tick buffers: the normal and the rolling ticker share one, the customise ticker has its
// own.
PulledTick& MarketTickBuffer();
PulledTick& CustomiseTickBuffer();

// ScripMaster's queue, the bus snapshot and the ticker log, behind one interface so that tests
// record the calls and the program binds the real services.
class TickFeed {
public:
    virtual ~TickFeed() = default;
    // MarketWatchCallBack: status is the count still queued, -1 when nothing was delivered.
    virtual int32_t Pull(int32_t serviceId, PulledTick& tick, int32_t& status) = 0;
    virtual int32_t Snapshot(int32_t asker, const char* topic, void* data, int32_t length) = 0;
    // One line of a tick, at the journal's trace level.
    virtual void Log(const QString& line) = 0;
};
TickFeed& Feed();
// Tests install their own; null restores the program's. Returns the one replaced.
TickFeed* InstallFeed(TickFeed* feed);

// The texts of a "GETTICK" request: the bus hands their addresses to its snapshot thread, so
// each pair lives as long as the program.
struct TickRequestTexts {
    std::u16string list;
    std::u16string scope;
};
TickRequestTexts& MarketTickerRequest();
TickRequestTexts& CustomiseTickerRequest();
// Sets the pair's list ("ALL;", or "|2-1001|2-1002;") and asks for ticks for the window.
int32_t RequestTicks(int32_t serviceId, TickRequestTexts& texts, const QString& list);
// After log-on: every instrument for the market ticker in its current form.
void RequestMarketTicks();

// The texts one tick turns into.
struct DisplayFields {
    QString time;
    QString symbol;
    QString quantity;
    QString price;
    QString netChange;
    int16_t direction = 0;
};
DisplayFields MakeDisplayFields(const pelk::records::TickRec& tick, const QString& symbolId);

// The cell text of a display option in the session's edition.
QString CellStringBuilder(int16_t option, const QString& time, const QString& symbol,
                          const QString& quantity, const QString& price, const QString& netChange);
// The rolling ticker's: in edition 4 without the symbol unless it is to be included.
QString RollingCellStringBuilder(int16_t option, const QString& time, const QString& symbol,
                                 const QString& quantity, const QString& price,
                                 const QString& netChange, bool includeSymbol);

// The drain of one notification: nothing unless the window's handle is the service id; then
// every queued tick, blank ids logged as "<emptyPrefix><id>" and passed over, the others handed
// to `show` with their id.
struct DrainTexts {
    QString handleLine;   // "Me.Hwnd in CallResponse TT-------->"
    QString serviceLine;  // "Service Id in CallResponse TT-------->"
    QString emptyPrefix;  // "Normal Ticker Empty Symbol : "
    // The customise ticker logs every pulled id and a dump of every tick it shows.
    bool dumpTicks = false;
};
void DrainTicks(int32_t handle, int32_t serviceId, PulledTick& buffer, const DrainTexts& texts,
                const std::function<void(const PulledTick&, const QString& id)>& show);

}  // namespace market
