#pragma once
// What a watch window needs of its neighbours, one interface each, so that tests record the
// calls and the program binds the real services:
// - WatchFeed: ScripMaster's watch queue and window naming, the bus, the session's limits;
// - WatchSetup: the column colours of the theme and the computed columns.

#include <QString>

#include <cstdint>

#include "pelk/records/instruments.h"

class QWidget;

namespace controls {
class IQuoteGrid;
}

namespace watch {

class WatchFeed {
public:
    virtual ~WatchFeed() = default;
    // MarketWatchCallBack: status is the count still queued, -1 when nothing was delivered.
    virtual int32_t Pull(int32_t id, pelk::records::PriceUpdateRec& record, int32_t& status) = 0;
    // GetWindowHandle: the window that receives the NOTIFY posts.
    virtual void NameClient(int32_t clientHandle) = 0;
    virtual int32_t Snapshot(int32_t id, const char* topic, void* data, int32_t length) = 0;
    virtual int32_t Send(int32_t sender, const char* topic, const void* data, int32_t length) = 0;
    // Seeds the chart files of the instruments before their prices are asked (CreateGraph).
    virtual void SeedCharts(const QString& keys);
    // Seeds the chart files of instruments just added to a watch, those without one yet
    // (CreateInsGraph); false when the stats folder or a file could not be read.
    virtual bool SeedAddedCharts(const QString& keys);
    // GetMaxStks and GetMaxMWs of the session (at least 1).
    virtual int32_t MaxInstruments() = 0;
    virtual int32_t MaxWatches() = 0;
};

class WatchSetup {
public:
    virtual ~WatchSetup() = default;
    virtual void ApplyColumnColours(controls::IQuoteGrid& grid, const QString& theme);
    virtual QString ComputeFormula(controls::IQuoteGrid& grid, int32_t row, const QString& column);
};

WatchFeed& Feed();
WatchSetup& Setup();
// Tests install their own; null restores the program's. Returns the one replaced.
WatchFeed* InstallFeed(WatchFeed* feed);
WatchSetup* InstallSetup(WatchSetup* setup);

// The quote grid control, created through the control library's factory.
controls::IQuoteGrid* CreateQuoteGrid(QWidget* parent);

}  // namespace watch
