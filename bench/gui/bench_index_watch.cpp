// The index watch under a burst of index updates, offscreen: one second of 1,000 updates of 14
// indices (five cells each, so 5,000 cell updates), every one through the road as IndexBoard
// delivers it (the row callback, then NOTIFY 0), reaching the indices window, the
// configuration, the watch and the panel, with ten repaints of the watch. The time is the GUI
// time that second costs, as a share of it; an error when fewer than half the updates reach the
// watch.

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "core/forms/FormRegistry.h"
#include "core/refdata/clsSectorDetails.h"
#include "core/session/SessionState.h"
#include "market/frmIndex.h"
#include "market/frmIndexIndices.h"
#include "market/frmSensex.h"
#include "pelk/bench/gui.h"
#include "pelk/records/queries.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/MarketRows.h"
#include "shell/notification/mdlCallBack.h"

namespace {

namespace rec = pelk::records;

constexpr int kUpdatesPerSecond = 1000;
constexpr std::array<const char16_t*, 14> kNames = {
    u"NIFTY",     u"SENSEX",    u"UVO",        u"ZET",        u"USDINR",
    u"GBPINR",    u"JPYINR",    u"EURINR",     u"IDXBANKING", u"IDXENERGY",
    u"IDXPHARMA", u"IDXMETALS", u"IDXTELECOM", u"IDXSOFTWARE"};

void BM_IndexWatchBurstSecond(benchmark::State& state) {
    session::Session().Edition = 1;
    refdata::Sectors() = std::make_shared<refdata::SectorCollection>();
    frmIndex::RowList rows;
    for (const char16_t* name : kNames) {
        clsSectorDetails s;
        s.SectorID = s.SectorDescription = QString::fromUtf16(name);
        mdlMainGenericCode::AddSector(s);
        rows.names << s.SectorID;
        rows.values << QString();
        rows.changes << QString();
    }
    rows.names << QString();
    rows.values << QString();
    rows.changes << QString();
    auto& panel = forms::FormRegistry::Get<frmSensex>();
    panel.ensureLoaded();
    panel.SetLineName(0, QStringLiteral("UVO"));
    panel.SetLineName(1, QStringLiteral("ZET"));
    forms::FormRegistry::Get<frmIndexIndices>().PrepareMemoryData();
    auto& watch = forms::FormRegistry::Get<frmIndex>();
    watch.ensureLoaded();
    watch.ClearRows();
    watch.PopulateGridData(rows);
    watch.Show();
    watch.resize(watch.width(), 360);
    auto callback = notification::RowCallbackFor(QStringLiteral("INDXSNAP"));
    std::u16string turnover = u"1250000000";
    // The rows the road hands to the watch, counted as reaching it once its values show.
    auto& road = notification::MarketRows();
    int64_t handed = 0;
    const auto counting = QObject::connect(&road, &notification::MarketRowRoad::indexRow,
                                           [&](notification::IndexItem&) { ++handed; });
    int64_t sent = 0;
    int step = 0;
    for (auto _ : state) {
        for (int n = 0; n < kUpdatesPerSecond; ++n) {
            ++step;
            rec::IndexRowRec r{};
            r.Marker2 = 1;
            r.Value = 1000000 + step % 977 * 13;
            r.NetChange = (step % 401 - 200) * 100;
            r.Time = 93015;
            r.IndexId = const_cast<char16_t*>(kNames[static_cast<size_t>(step) % kNames.size()]);
            r.Turnover = turnover.data();
            callback(1, &r);
            ++sent;
            notification::DispatchNotify(0, 0);
            if (n % (kUpdatesPerSecond / 10) == 0) {
                watch.repaint();
            }
        }
    }
    QObject::disconnect(counting);
    grid::MemTable& t = watch.grdThis().table();
    bool shown = false;
    for (int row = 0; row < t.recordCount(); ++row) {
        shown =
            shown || !t.value(row, t.fieldIndex(QStringLiteral("Indexval"))).toString().isEmpty();
    }
    pelk::bench::ReportReached(state, sent, shown ? handed : 0);
    state.counters["rows"] = watch.grdThis().table().recordCount();
    forms::FormRegistry::DestroyAll();
}
BENCHMARK(BM_IndexWatchBurstSecond)->Unit(benchmark::kMillisecond);

}  // namespace
