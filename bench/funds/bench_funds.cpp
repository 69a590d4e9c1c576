// Decoding one fund reply record with validation: the order response of an IPO application
// with two legs, and an investor detail page holding a joint holder, two DP accounts, a bank
// account and a nominee with a guardian.
#include <benchmark/benchmark.h>

#include <vector>

#include "pelk/funds/fund_messages.h"

namespace {

namespace pf = pelk::funds;

std::vector<uint8_t> OrderResponse() {
    pf::TOrderAddResp m;
    m.SetCIFCode("IPO");
    m.SetSide(0);
    m.SetOrderID("IP00000001");
    m.SetClientID("INV0001");
    m.SetExDestination(0);
    m.SetStatus(0);
    m.m_SchemeName.Assign("Orbit Industries Limited");
    for (int i = 0; i < 2; ++i) {
        pf::TRespLegRecord leg;
        leg.SetBidPrice(950000);
        leg.SetBidQuantity(100);
        leg.SetExchangeRefNo("EX000000001");
        leg.SetIPOOrdStatus(0);
        leg.SetIPOOrdSubStatus(0);
        m.AddLeg(leg);
    }
    m.SetNoOfOrderLegs(2);
    std::vector<uint8_t> out(1024);
    out.resize(static_cast<size_t>(m.Pack(out)));
    return out;
}

std::vector<uint8_t> InvestorPage() {
    pf::TInvestorDetailResp p;
    p.SetUserCode("INV0001");
    p.AddInvJointDetail({});
    p.SetInvJointDetailCount(1);
    p.AddDPInformation({});
    p.AddDPInformation({});
    p.SetInvDpInfoCount(2);
    p.AddInvBankDetails({});
    p.SetInvBankDetailsCount(1);
    pf::TInvNomineDtls n;
    n.SetNomGuardiAvilFlag('Y');
    p.SetNomineeDetails(n);
    p.SetNomiAvilFlag('Y');
    p.SetEndOfFlag('Y');
    std::vector<uint8_t> out(8192);
    out.resize(static_cast<size_t>(p.Pack(out)));
    return out;
}

void UnpackOrderResponse(benchmark::State& state) {
    const std::vector<uint8_t> body = OrderResponse();
    pf::TOrderAddResp m;
    for (auto _ : state) {
        int offset = 0;
        benchmark::DoNotOptimize(m.UnpackInPlace(body, &offset));
    }
}
BENCHMARK(UnpackOrderResponse);

void UnpackInvestorPage(benchmark::State& state) {
    const std::vector<uint8_t> body = InvestorPage();
    for (auto _ : state) {
        pf::TInvestorDetailResp page;
        int offset = 0;
        benchmark::DoNotOptimize(page.UnpackInPlace(body, &offset));
    }
}
BENCHMARK(UnpackInvestorPage);

}  // namespace
BENCHMARK_MAIN();
