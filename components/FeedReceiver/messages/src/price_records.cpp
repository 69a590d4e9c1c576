#include "pelk/broadcast/price_records.h"

#include <algorithm>
#include <cstring>

#include "pelk/common/strings.h"

namespace pelk::broadcast {

namespace {

template <typename Fragment>
int32_t FillSide(const Fragment& f, records::DepthLevelSlot* slots, bool fromSlots) {
    if (fromSlots) {
        const auto n =
            std::clamp<int16_t>(f.m_NoOfPosition, 0, static_cast<int16_t>(kFragmentSlots));
        for (int16_t i = 0; i < n; ++i) {
            slots[i].LevelCount = n;
            slots[i].Price = f.m_Price[i];
            slots[i].Quantity = f.m_Quantity[i];
            slots[i].Orders = f.m_NoOfOrders[i];
        }
        return n;
    }
    // More levels than the record holds are left out.
    const auto shown =
        std::clamp<int16_t>(f.m_NoOfPosition, 0, static_cast<int16_t>(records::kStockInfoLevels));
    const int16_t levels = std::min(shown, f.GetLevelCount());
    for (int16_t i = 0; i < levels; ++i) {
        const TMktInfoAttr* level = f.GetLevel(i);
        slots[i].LevelCount = shown;
        slots[i].Price = level->m_Price;
        slots[i].Quantity = level->m_Quantity;
        slots[i].Orders = level->m_NoOfOrders;
    }
    return shown;
}

void FillFurther(const TPriceRec& r, records::StockInfoRec& s) {
    if (r.IsPresent(FragmentKind::IpoBid)) {
        const TIPOBidFragment& f = r.m_IPOBidFragment;
        s.HasIpoBid = 1;
        s.BidLevelCount = f.m_NoOfPosition;
        if (f.m_NoOfPosition >= 0 &&
            static_cast<size_t>(f.m_NoOfPosition) <= records::kStockInfoIpoLevels) {
            for (int16_t i = 0; i < f.m_NoOfPosition; ++i) {
                s.IpoBid[i].LevelCount = f.m_NoOfPosition;
                s.IpoBid[i].Price = f.m_Price[i];
                s.IpoBid[i].Quantity = f.m_EightByteValue[i];
                s.IpoBid[i].BidCount = f.m_FourByteValue[i];
            }
        }
    }
    if (r.IsPresent(FragmentKind::OpenInterest)) {
        s.HighOpenInterest = r.m_OpenInterestFragment.m_OpenInterestSecond;
        s.LowOpenInterest = r.m_OpenInterestFragment.m_OpenInterestThird;
    }
    if (r.IsPresent(FragmentKind::WeeksHighLow52)) {
        s.Has52WeekRange = 1;
        s.High52Week = r.m_52WeeksHighLowFragment.m_52WeeksHigh;
        s.Low52Week = r.m_52WeeksHighLowFragment.m_52WeeksLow;
    }
    if (r.IsPresent(FragmentKind::CircuitFilter)) {
        s.HasCircuitFilter = 1;
        s.LowerCircuit = r.m_CircuitFilterFragment.m_LowerCktLimit;
        s.UpperCircuit = r.m_CircuitFilterFragment.m_UpperCktLimit;
    }
    if (r.IsPresent(FragmentKind::EverOpenInterest)) {
        s.HasEverOpenInterest = 1;
        s.EverOpenInterestHigh = r.m_EverOpenInterestFragment.m_EverOpenHighInterest;
        s.EverOpenInterestLow = r.m_EverOpenInterestFragment.m_EverOpenLowInterest;
    }
    if (r.IsPresent(FragmentKind::DayTradeDetails)) {
        s.HasDayTrade = 1;
        s.TotalTrades = r.m_DayTradeDetailsFragment.m_TotalTrades;
        s.TotalTradedValue = r.m_DayTradeDetailsFragment.m_EightByteValue;
    }
    if (r.IsPresent(FragmentKind::ForeignTrade)) {
        s.HasForeignTrade = 1;
        s.ForeignBuy = r.m_ForeignTradeFragment.m_ForeignBuy;
        s.ForeignSell = r.m_ForeignTradeFragment.m_ForeignSell;
    }
    if (r.IsPresent(FragmentKind::VwapSell)) {
        s.HasSellVwap = 1;
        s.SellVwap = r.m_VWAPSellFragment.m_Sell;
    }
    if (r.IsPresent(FragmentKind::VwapBuy)) {
        s.HasBuyVwap = 1;
        s.BuyVwap = r.m_VWAPBuyFragment.m_Buy;
    }
}

}  // namespace

void FillStockInfo(const TPriceRec& r, records::StockInfoRec& s, const StockInfoFill& how) {
    std::memset(&s, 0, sizeof s);
    std::memcpy(s.Symbol, r.m_Symbol, sizeof r.m_Symbol);
    s.Exchange = r.m_ExchangeID;
    s.Product = r.m_ProductID;
    if (how.mapProducts && r.m_ExchangeID == 2 && (r.m_ProductID == 1 || r.m_ProductID == 0)) {
        s.Product = r.m_ProductID == 1 ? 8 : 9;
    }
    s.LastUpdatedTime = r.m_LastModifiedTS;
    if (r.IsPresent(FragmentKind::Bid)) {
        s.HasBid = 1;
        s.BidLevelCount = FillSide(r.m_BidFragment, s.Bid, how.depthFromSlots);
    }
    if (r.IsPresent(FragmentKind::Offer)) {
        s.HasOffer = 1;
        s.OfferLevelCount = FillSide(r.m_OfferFragment, s.Offer, how.depthFromSlots);
    }
    if (r.IsPresent(FragmentKind::Volume)) {
        s.HasVolume = 1;
        s.TotalTradedQty = r.m_VolumeFragment.m_TotalTradeQuantity;
        s.TotalBuyQty = r.m_VolumeFragment.m_TotalBuyQuantity;
        s.TotalSellQty = r.m_VolumeFragment.m_TotalSellQuantity;
    }
    if (r.IsPresent(FragmentKind::Trade)) {
        const TTradeFragment& f = r.m_TradeFragment;
        s.HasTrade = 1;
        s.TradeQty = f.m_TradeQuantity;
        s.TradePrice = f.m_TradePrice;
        s.TradeTime = f.m_TradeTime;
        s.NetChangeValue = f.m_NetChangeValue;
        s.NetChangePct = f.m_NetChangePercentage;
    }
    if (r.IsPresent(FragmentKind::Vwap)) {
        s.HasVwap = 1;
        s.Vwap = r.m_VWAPFragment.m_VWAP;
    }
    if (r.IsPresent(FragmentKind::OpenInterest)) {
        s.HasOpenInterest = 1;
        s.OpenInterest = r.m_OpenInterestFragment.m_OpenInterest;
    }
    if (r.IsPresent(FragmentKind::OpenPrice)) {
        s.HasOpenPrice = 1;
        s.OpenPrice = r.m_OpenPriceFragment.m_OpenPrice;
    }
    if (r.IsPresent(FragmentKind::ClosePrice)) {
        s.HasClosePrice = 1;
        s.ClosePrice = r.m_ClosePriceFragment.m_ClosePrice;
        s.PrevClosePrice = r.m_ClosePriceFragment.m_PreviousClosePrice;
    }
    if (r.IsPresent(FragmentKind::HighPrice)) {
        s.HasHighPrice = 1;
        s.HighPrice = r.m_HighPriceFragment.m_HighPrice;
    }
    if (r.IsPresent(FragmentKind::LowPrice)) {
        s.HasLowPrice = 1;
        s.LowPrice = r.m_LowPriceFragment.m_LowPrice;
    }
    s.HasIndex = r.IsPresent(FragmentKind::Index) ? 1 : 0;
    s.HasIndexStats = r.IsPresent(FragmentKind::IndexStats) ? 1 : 0;
    if (how.everyFragment) {
        s.SequenceNo = r.TickCount;
        FillFurther(r, s);
    }
}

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
