#include "pelk/broadcast/price_records.h"

#include <cstring>

#include "pelk/common/strings.h"

namespace pelk::broadcast {

void FillIndexValue(const TPriceRec& r, records::IndexValueRec& v) {
    std::memset(&v, 0, sizeof v);
    common::CopyText(v.Symbol, sizeof v.Symbol,
                     common::TrimPad(r.GetSymbol(), ' ', common::TrimMode::End));
    v.Exchange = r.m_ExchangeID;
    v.IndexValue = r.m_IndexFragment.m_IndexValue;
    v.NetChangeValue = r.m_IndexFragment.m_NetChangeValue;
    v.NetChangePct = r.m_IndexFragment.m_NetChangePercentage;
    v.IndexTime = r.m_IndexFragment.m_IndexTime;
}

void FillIndexStats(const TPriceRec& r, records::IndexStatsRec& v) {
    std::memset(&v, 0, sizeof v);
    const TIndexStatsFragment& f = r.m_IndexStatsFragment;
    common::CopyText(v.Symbol, sizeof v.Symbol,
                     common::TrimPad(r.GetSymbol(), ' ', common::TrimMode::End));
    v.Exchange = r.m_ExchangeID;
    v.IndexValue = f.m_IndexValue;
    v.NetChangeValue = f.m_NetChangeValue;
    v.NetChangePct = f.m_NetChangePercentage;
    v.HighIndexValue = f.m_HighIndexValue;
    v.LowIndexValue = f.m_LowIndexValue;
    v.OpenIndex = f.m_OpenIndex;
    v.CloseIndex = f.m_CloseIndex;
    v.PrevCloseIndex = f.m_PrevCloseIndex;
    v.PercentageChange = f.m_PercentageChange;
    v.YearlyHigh = f.m_YearlyHigh;
    v.YearlyLow = f.m_YearlyLow;
    v.NoOfUps = f.m_NoOfUps;
    v.NoOfLows = f.m_NoOfLows;
    v.EightByteValue = f.m_EightByteValue;
    v.NetChangeIndicator = static_cast<signed char>(f.m_NetchangeIndicator);
    v.IndexTime = r.IsPresent(FragmentKind::Index) ? r.m_IndexFragment.m_IndexTime : 0;
    v.TotalTrades = f.m_TotalTrades;
    v.TotalVolume = f.m_TotalVolume;
    v.LastEightByteValue = f.m_LastEightByteValue;
}

}  // namespace pelk::broadcast
