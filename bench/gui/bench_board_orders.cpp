// OddLotOrderPress: one press of the board order entry window's button for a filled odd-lot
// limit buy on the second Rix market, checks included, to the bus send's return.
// BoardPanelPress: the same order from a board watch's panel. BulkFileLoad: a bulk order file
// of 1000 lines read, checked and put into the grid.

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "EntryBenchSupport.h"
#include "core/forms/FormRegistry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "entry/frmBulkOrder.h"
#include "entry/frmEQOddLotOrderEntry.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMainCodes.h"
#include "watch/frmMwBoardTemplate.h"

namespace {

// Sets up order entry without a server and times two ways of pressing in an odd-lot order and the
// loading of a bulk file. Each benchmark makes its own Boards, whose constructor prepares
// settings, generated instruments, limits and defaults and installs the counting services, and
// whose destructor withdraws them and destroys the forms. Fill finds the input boxes by object
// name, so it serves both windows as long as they share those names. Count publishes the sends and
// message boxes, which show whether the presses went through unasked.
struct Boards {
    Boards() {
        settings.EnableAll();
        refdatatest::SetDisplayNames();
        mdlMain::InitEnum();
        generated = refdatatest::LoadGenerated(dir.path().toStdString(), pelk::gen::Size::Small);
        session::Session().Edition = 1;
        session::Flags().SupervisorQtyLimit = 100000000;
        session::Flags().SupervisorValueLimit = QStringLiteral("1000000000000");
        mdlMain::OrderEntryDefaults().DefaultOrderType = QStringLiteral("LMT");
        mdlMain::OrderEntryDefaults().RetainSymbol = 1;
        // Only a pointer is handed over while this struct owns the object, so the destructor has
        // to withdraw it.
        entry::InstallServices(&services);
        for (const auto& i : generated.universe.instruments) {
            if (i.segment == pelk::gen::Segment::VeyEquity && i.board == "OD") {
                // Points into the generated universe, so it holds only while that list is left
                // unchanged. The first match is taken.
                odd = &i;
                break;
            }
        }
    }
    ~Boards() {
        entry::InstallServices(nullptr);
        // The forms belong to the registry, not to this struct. Destroying them here, before the
        // members go, gives the next benchmark fresh windows.
        forms::FormRegistry::DestroyAll();
    }
    // The market boxes as the host's activation fills them, then a good odd-lot order.
    void Fill(QWidget& w, int32_t qty) {
        auto* x = w.findChild<QComboBox*>(QStringLiteral("cmbexcode"));
        // Only an empty market box is filled, so this happens on the first call and later presses
        // skip it. The first item added to an empty combo box becomes the current one.
        if (x->count() == 0) {
            x->addItem(refdata::MarketDisplayNames().RixSecond);
            auto* p = w.findChild<QComboBox*>(QStringLiteral("cmbProduct"));
            p->clear();
            p->addItem(QStringLiteral("EQUITY"));
        }
        modules::SetText(w, QStringLiteral("edtSymbol"),
                         QString::fromStdString(odd->symbol + " (" + odd->series + ")"));
        modules::SetText(w, QStringLiteral("edtQty"), QString::number(qty));
        // The base price is held in ten-thousandths: 125000 becomes 12.5.
        modules::SetText(w, QStringLiteral("edtprice"),
                         modules::NumberText(static_cast<double>(odd->basePrice1e4) / 10000));
        modules::SetText(w, QStringLiteral("edtInvestorID"), QStringLiteral("INV001"));
    }
    void Count(benchmark::State& state) {
        state.counters["sent"] = static_cast<double>(services.sent);
        state.counters["boxes"] = static_cast<double>(prompt.boxes);
    }

    // Declared first, so it is built before the other members and destroyed after them, and the
    // prompt stays installed for their whole life.
    benchentry::CountingPrompt prompt;
    refdatatest::FakeSettings settings;
    QTemporaryDir dir;
    refdatatest::Generated generated;
    benchentry::QuietServices services;
    const pelk::gen::Instrument* odd = nullptr;
};

void OddLotOrderPress(benchmark::State& state) {
    Boards b;
    auto& w = forms::FormRegistry::Get<frmEQOddLotOrderEntry>();
    w.ensureLoaded();
    w.SetasBuy();
    for (auto _ : state) {
        // The order is typed in again for each press, and this filling is part of the measured
        // time.
        b.Fill(w, 7);
        w.cmd_Order_Click();
    }
    b.Count(state);
}
BENCHMARK(OddLotOrderPress)->Unit(benchmark::kMicrosecond);

void BoardPanelPress(benchmark::State& state) {
    Boards b;
    auto& w = forms::FormRegistry::Instance<frmMwBoardTemplate>(40);
    w.ensureLoaded();
    w.findChild<QLabel*>(QStringLiteral("lblPname"))->setText(QStringLiteral("ODDLOT"));
    w.SetDefaultValues();
    w.SetasBuy();
    for (auto _ : state) {
        b.Fill(w, 7);
        w.cmd_Order_Click();
    }
    b.Count(state);
}
BENCHMARK(BoardPanelPress)->Unit(benchmark::kMicrosecond);

void BulkFileLoad(benchmark::State& state) {
    Boards b;
    const QString path = b.dir.filePath(QStringLiteral("bulk.csv"));
    {
        // The inner block ends the life of the file object, which flushes and closes it before
        // LoadData reads the path.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(
            "Exch,Product,Symbol,Series,Segment Type,Qty,FillType,Price,Client Id,B/S,"
            "PriceType,Trigger Price,Sent,ExpDate,Board\r\n");
        // One line serves all 1000 rows. Its 15 fields follow the header's order, with the empty
        // one standing under Trigger Price.
        const QString line =
            QStringList{refdata::MarketDisplayNames().RixSecond,
                        "EQUITY",
                        QString::fromStdString(b.odd->symbol),
                        QString::fromStdString(b.odd->series),
                        "DELIVERY",
                        "7",
                        "GFD",
                        modules::NumberText(static_cast<double>(b.odd->basePrice1e4) / 10000),
                        "INV001",
                        "BUY",
                        "LMT",
                        "",
                        "NO",
                        "0",
                        "Oddlot"}
                .join(QLatin1Char(','));
        for (int i = 0; i < 1000; ++i) {
            f.write(line.toLatin1() + "\r\n");
        }
    }
    auto& w = forms::FormRegistry::Get<frmBulkOrder>();
    w.ensureLoaded();
    w.FileNm = path;
    for (auto _ : state) {
        // Each load starts from an empty grid, so rows do not pile up over the iterations. The
        // clearing is timed too.
        w.grid().table().clearRows();
        w.LoadData();
    }
    // Read after the loop, so it shows the rows left by the last load.
    state.counters["rows"] = w.grid().table().recordCount();
}
BENCHMARK(BulkFileLoad)->Unit(benchmark::kMillisecond);

}  // namespace
