#include "watch/WatchServices.h"

#include <algorithm>

#include "core/vb/ErrorHook.h"
#include "pelk/controls/quote_grid.h"
#include "pelk/platform/library.h"
#include "pelk/scripmaster/exports.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/ThemeCalls.h"
#include "shell/notification/MainSubscriptions.h"
#include "watch/WatchChartSeeds.h"
#include "watch/WatchCompute.h"
#include "watch/frmMW.h"

namespace watch {
namespace {

namespace sm = pelk::scripmaster;

template <typename Fn>
Fn* Bound(const char* library, const char* entry) {
    const uint32_t module = platform::LoadLibrary(library);
    return module != 0 ? platform::BindProc<Fn>(module, entry) : nullptr;
}

class ProgramFeed final : public WatchFeed {
public:
    int32_t Pull(int32_t id, pelk::records::PriceUpdateRec& record, int32_t& status) override {
        static auto* pull = Bound<sm::MarketWatchCallBackFn>("ScripMaster", "MarketWatchCallBack");
        if (pull == nullptr) {
            status = -1;
            return 0;
        }
        return pull(id, &record, &status);
    }
    void NameClient(int32_t clientHandle) override {
        static auto* name = Bound<sm::GetWindowHandleFn>("ScripMaster", "GetWindowHandle");
        if (name != nullptr) {
            name(clientHandle);
        }
    }
    int32_t Snapshot(int32_t id, const char* topic, void* data, int32_t length) override {
        return notification::MainSubscriptions::GetSnapshot(id, QString::fromLatin1(topic), data,
                                                            length);
    }
    int32_t Send(int32_t sender, const char* topic, const void* data, int32_t length) override {
        return mdlMainGenericCode::Send(sender, topic, data, length);
    }
    // Read on every applied price (the caption's count), so the getters are bound once.
    int32_t MaxInstruments() override {
        static Getter* get = nullptr;
        return Setting(get, "GetMaxStks", 30);
    }
    int32_t MaxWatches() override {
        static Getter* get = nullptr;
        return Setting(get, "GetMaxMWs", 5);
    }

private:
    using Getter = int32_t();
    // Read on every applied price (the caption's count): the getter is bound once found.
    // Before log-on the store answers 0: the watch then keeps a usable limit.
    static int32_t Setting(Getter*& get, const char* name, int32_t fallback) {
        if (get == nullptr) {
            get = Bound<Getter>("SettingStore.dll", name);
        }
        const int32_t value = get != nullptr ? get() : 0;
        return value > 0 ? value : fallback;
    }
};

WatchFeed* g_feed = nullptr;
WatchSetup* g_setup = nullptr;

}  // namespace

void WatchSetup::ApplyColumnColours(controls::IQuoteGrid& grid, const QString& theme) {
    // The theme module themes both grids of the watch that owns this grid; a failure on the
    // quote grid is reported as the watch's set-up. The grids start in the default theme, so
    // that a theme missing from themes.ini leaves them readable.
    auto* watch = dynamic_cast<frmMW*>(grid.widget()->parentWidget());
    if (watch == nullptr) {
        return;
    }
    modules::ThemeCalls& themes = modules::Themes();
    err::CatchAndReport(QStringLiteral("frmMW.PrepareMemoryData"),
                        [&] { themes.ApplyMWDefaultColours(*watch); });
    err::CatchAndReport(QStringLiteral("frmMW.PrepareMemoryData"),
                        [&] { themes.ApplyMWColumnColours(*watch, theme); });
    themes.ApplyMWFieldGridColours(*watch, theme);
}

QString WatchSetup::ComputeFormula(controls::IQuoteGrid& grid, int32_t row, const QString& column) {
    return watch::ComputeFormula(grid, row, column);
}

void WatchFeed::SeedCharts(const QString& keys) {
    charts::CreateGraph(keys);
}

bool WatchFeed::SeedAddedCharts(const QString& keys) {
    return charts::CreateInsGraph(keys);
}

WatchFeed& Feed() {
    static ProgramFeed program;
    return g_feed != nullptr ? *g_feed : program;
}

WatchSetup& Setup() {
    static WatchSetup standIn;
    return g_setup != nullptr ? *g_setup : standIn;
}

WatchFeed* InstallFeed(WatchFeed* feed) {
    return std::exchange(g_feed, feed);
}

WatchSetup* InstallSetup(WatchSetup* setup) {
    return std::exchange(g_setup, setup);
}

controls::IQuoteGrid* CreateQuoteGrid(QWidget* parent) {
    static auto* create =
        Bound<controls::CreateStringGridXFn>("QuoteGridControl.dll", controls::kQuoteGridFactory);
    return create != nullptr ? create(parent) : nullptr;
}

}  // namespace watch
