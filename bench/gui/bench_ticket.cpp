// OrderPress: one press of the order ticket's button for a filled NSE limit buy, checks
// included, to the bus send's return (the component's own time left out: the bus answers at
// once). LookAheadTyping: the symbol look-ahead over the NSE equities of the large universe,
// the first character (the list is filled) and each further key (the list is positioned).

#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

#include "EntryBenchSupport.h"
#include "core/forms/FormRegistry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/tests/Fixtures.h"
#include "core/session/SessionState.h"
#include "entry/EntryServices.h"
#include "entry/frmEQOrderEntry.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMainCodes.h"

namespace {

using benchentry::CountingPrompt;
using benchentry::QuietServices;

// Brings up all an order ticket needs, in order: settings, names, generated masters, session
// limits, ticket defaults, services and last the window, so that the window loads against finished
// data. Both benchmarks build one before their loop, which keeps this work out of the measured
// time.
struct Ticket {
    explicit Ticket(pelk::gen::Size size) {
        settings.EnableAll();
        refdatatest::SetDisplayNames();
        refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
        names.NseEquity = names.NseFo = names.NseCurrency = QStringLiteral("NSE");
        mdlMain::InitEnum();
        generated = refdatatest::LoadGenerated(dir.path().toStdString(), size);
        session::Session().Edition = 1;
        // Far above the 100 shares a press orders, so the order stays well within both limits.
        session::Flags().SupervisorQtyLimit = 100000000;
        session::Flags().SupervisorValueLimit = QStringLiteral("1000000000000");
        auto& d = mdlMain::OrderEntryDefaults();
        d.DefaultOrderType = QStringLiteral("LMT");
        d.DefaultValidity = QStringLiteral("DAY");
        d.DefaultSegment = QStringLiteral("DELIVERY");
        d.RetainSymbol = 1;
        entry::InstallServices(&services);
        window = &forms::FormRegistry::Get<frmEQOrderEntry>();
        window->ensureLoaded();
        auto& c = mdlMain::OrderEntryContext();
        c.Mode = QStringLiteral("DEFAULT");
        c.Side = QStringLiteral("BUY");
        // The context is filled before this call, which applies the defaults to the window; the
        // three fields below are set after it so that their values stand.
        mdlMain::ApplyOrderEntryDefaults(*window);
        Set("cmbexcode", QStringLiteral("NSE"));
        Set("cmbsettype", QStringLiteral("DELIVERY"));
        Set("cmbmtype", QStringLiteral("LMT"));
    }
    ~Ticket() {
        // The destructor body runs before the members are destroyed, so the installed pointer is
        // cleared while services still exists, and the windows go before the settings and masters.
        entry::InstallServices(nullptr);
        forms::FormRegistry::DestroyAll();
    }
    void Set(const char* name, const QString& text) {
        modules::SetText(*window, QString::fromLatin1(name), text);
    }
    // The first NSE equity with a lot of 1, for which any whole quantity is a full lot; with none,
    // the first instrument, so the list must not be empty. The reference points into generated and
    // lasts as long as the Ticket.
    const pelk::gen::Instrument& Stock() const {
        for (const auto& i : generated.universe.instruments) {
            if (i.segment == pelk::gen::Segment::NseEquity && i.lotSize == 1) {
                return i;
            }
        }
        return generated.universe.instruments.front();
    }

    CountingPrompt prompt;
    refdatatest::FakeSettings settings;
    QTemporaryDir dir;
    refdatatest::Generated generated;
    QuietServices services;
    // Not owned: the registry holds the window and DestroyAll ends it.
    frmEQOrderEntry* window = nullptr;
};

void OrderPress(benchmark::State& state) {
    Ticket t(pelk::gen::Size::Small);
    const auto& stock = t.Stock();
    t.Set("edtSymbol", QString::fromStdString(stock.symbol + " (" + stock.series + ")"));
    t.Set("edtInvestorID", QStringLiteral("INV001"));
    for (auto _ : state) {
        // Filled again before each press, so that it starts from the same ticket whatever the last
        // one left; this filling is part of the measured time.
        t.Set("edtQty", QStringLiteral("100"));
        t.Set("edtInvestorID", QStringLiteral("INV001"));
        // Adding 5000 before the division rounds to the nearest whole price: 16148500 becomes
        // 16153500 and gives 1615.
        t.Set("edtprice", QString::number((stock.basePrice1e4 + 5000) / 10000));
        t.window->cmd_Order_Click();
    }
    // Totals of the run, to be read against its iterations, while presses is a rate per second.
    state.counters["sent"] = static_cast<double>(t.services.sent);
    state.counters["boxes"] = static_cast<double>(t.prompt.boxes);
    state.counters["presses"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(OrderPress)->Unit(benchmark::kMillisecond);

void LookAheadTyping(benchmark::State& state) {
    Ticket t(pelk::gen::Size::Bench150k);
    auto* box = t.window->findChild<QLineEdit*>(QStringLiteral("edtSymbol"));
    const auto& stock = t.Stock();
    const QString word = QString::fromStdString(stock.symbol);
    // Arg 0 measures the first character, Arg 1 the keys after it.
    const bool firstKey = state.range(0) == 0;
    for (auto _ : state) {
        if (firstKey) {
            box->clear();
            box->setText(word.left(1));
        } else {
            // The first character fills the list, so it is typed with the timer stopped and only
            // the later keys count.
            state.PauseTiming();
            box->clear();
            box->setText(word.left(1));
            state.ResumeTiming();
            // A word of six letters gives the prefixes of 2 to 6 letters, five keys in one
            // iteration.
            for (int n = 2; n <= word.size(); ++n) {
                box->setText(word.left(n));
            }
        }
    }
    if (!firstKey) {
        // One iteration covers this many keys; divide its time by the counter for the time of one
        // key.
        state.counters["keys"] = static_cast<double>(word.size() - 1);
    }
}
BENCHMARK(LookAheadTyping)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
