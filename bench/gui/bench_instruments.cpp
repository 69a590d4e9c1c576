// The instrument search and the instrument details picker over the large universe.
// SearchTyping: the search window's symbol box, the first character (the whole NSE equity list
// scanned and the grid written) and each further key; arg 1 the company box. DetailsLookAhead:
// the details picker's look-ahead, the first character (the list filled) and each further key.
// AdditionOptionLists: the instrument addition window over the option contracts: arg 0 its
// loading (the contract lists built), 1 the first character of a stock option's underlying (the
// distinct underlyings listed), 2 the expiry fill with the first expiry's types and strikes.

#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <QTemporaryDir>

#include "core/forms/FormRegistry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/tests/Fixtures.h"
#include "core/session/SessionState.h"
#include "instruments/frmInstruAddition.h"
#include "instruments/frmInstrumentSelect.h"
#include "instruments/frmSecurityInfo.h"
#include "shell/modules/mdlMainCodes.h"
#include "widgets/grid/FlexGrid.h"

namespace {

struct Universe {
    Universe() {
        settings.EnableAll();
        refdatatest::SetDisplayNames();
        refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
        names.NseEquity = names.NseFo = names.NseCurrency = QStringLiteral("NSE");
        mdlMain::InitEnum();
        generated =
            refdatatest::LoadGenerated(dir.path().toStdString(), pelk::gen::Size::Bench150k);
        session::Session().Edition = 1;
    }
    ~Universe() { forms::FormRegistry::DestroyAll(); }
    const pelk::gen::Instrument& Stock() const {
        for (const auto& i : generated.universe.instruments) {
            if (i.segment == pelk::gen::Segment::NseEquity) {
                return i;
            }
        }
        return generated.universe.instruments.front();
    }
    refdatatest::FakeSettings settings;
    QTemporaryDir dir;
    refdatatest::Generated generated;
};

void Type(benchmark::State& state, QLineEdit& box, const QString& word, bool firstKey) {
    for (auto _ : state) {
        if (firstKey) {
            box.clear();
            box.setText(word.left(1));
        } else {
            state.PauseTiming();
            box.clear();
            box.setText(word.left(1));
            state.ResumeTiming();
            for (int n = 2; n <= word.size(); ++n) {
                box.setText(word.left(n));
            }
        }
    }
    if (!firstKey) {
        state.counters["keys"] = static_cast<double>(word.size() - 1);
    }
}

void SearchTyping(benchmark::State& state) {
    Universe u;
    auto& f = forms::FormRegistry::Get<frmInstrumentSelect>();
    f.ensureLoaded();
    f.cmbExch().setText(QStringLiteral("NSE"));
    f.cmbEq().setText(QStringLiteral("EQUITY"));
    const bool company = state.range(1) == 1;
    const auto& stock = u.Stock();
    Type(state, company ? f.edtCompany() : f.edtsymb(),
         QString::fromStdString(company ? stock.securityName.substr(0, 8) : stock.symbol),
         state.range(0) == 0);
    state.counters["rows"] = f.grdInstrulist().Rows();
}
BENCHMARK(SearchTyping)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

void DetailsLookAhead(benchmark::State& state) {
    Universe u;
    auto& f = forms::FormRegistry::Get<frmSecurityInfo>();
    f.ensureLoaded();
    f.cmbExchange().setText(QStringLiteral("NSE"));
    Type(state, f.edtSymbol(), QString::fromStdString(u.Stock().symbol), state.range(0) == 0);
}
BENCHMARK(DetailsLookAhead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void AdditionOptionLists(benchmark::State& state) {
    Universe u;
    QString underlying;
    int64_t contracts = 0;
    for (const auto& i : u.generated.universe.instruments) {
        if (i.contractName.rfind("OPTSTK-", 0) == 0) {
            ++contracts;
            if (underlying.isEmpty()) {
                underlying = QString::fromStdString(i.symbol);
            }
        }
    }
    const int64_t step = state.range(0);
    for (auto _ : state) {
        if (step == 0) {
            state.PauseTiming();
            forms::FormRegistry::DestroyAll();
            state.ResumeTiming();
        }
        auto& f = forms::FormRegistry::Get<frmInstruAddition>();
        f.ensureLoaded();
        if (step == 0) {
            continue;
        }
        state.PauseTiming();
        f.cmbexcode().setText(QStringLiteral("NSE"));
        f.cmbProduct().setText(QStringLiteral("OPTSTK"));
        state.ResumeTiming();
        if (step == 1) {
            f.edtSymbol().setText(underlying.left(1));
        } else {
            state.PauseTiming();
            f.edtSymbol().setText(underlying);
            state.ResumeTiming();
            f.cmbExp_GotFocus();
        }
    }
    state.counters["option_contracts"] = static_cast<double>(contracts);
}
BENCHMARK(AdditionOptionLists)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
