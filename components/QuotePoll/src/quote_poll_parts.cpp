#include "quote_poll_parts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "pelk/common/strings.h"

namespace quotepoll {

namespace pc = pelk::common;
namespace bc = pelk::broadcast;
namespace rec = pelk::records;

ModeDecision DecideMode(char flag, char queryType) {
    const char f = static_cast<char>(std::toupper(static_cast<unsigned char>(flag)));
    if (f == 'Y') {
        return {1, 1, "Pricequery event set to m_IKvo = 1 !!!"};
    }
    if (f == 'S') {
        return queryType != 'N' ? ModeDecision{2, 0, "Pricequery event set to m_IKvo = 2 !!!"}
                                : ModeDecision{1, 1, "Pricequery event set to m_IKvo = 1.1 !!!"};
    }
    return {0, 0, "Pricequery event set to m_IKvo = 0 !!!"};
}

std::string MakeUniqueSymbol(int32_t exchange, int32_t product, std::string_view symbol) {
    std::string prefix;
    if (product == 2) {
        prefix = "5-";
    } else if (product == 5) {
        prefix = "13-";
    } else if (product == 1 && exchange == 0) {
        prefix = "4-";
    } else if (product == 1 && exchange == 2) {
        prefix = "8-";
    } else if (product == 0 && exchange == 3) {
        prefix = "0-";
    } else if (product == 0 && exchange == 4) {
        prefix = "9-";
    } else if (product == 7) {
        prefix = "14-";
    }
    return std::to_string(exchange) + "-" + prefix +
           std::string(pc::TrimPad(symbol, ' ', pc::TrimMode::End));
}

int PhaseCell(int32_t exchange, int32_t product, std::string_view board) {
    static constexpr std::array<std::array<int32_t, 2>, 7> kCells = {
        {{1, 2}, {0, 2}, {0, 5}, {0, 1}, {2, 1}, {3, 0}, {4, 0}}};
    for (size_t i = 0; i < kCells.size(); ++i) {
        if (kCells[i][0] == exchange && kCells[i][1] == product) {
            return static_cast<int>(i);
        }
    }
    if (exchange == 8 && product == 2) {
        for (size_t i = 0; i < kBoards.size(); ++i) {
            if (kBoards[i] == board) {
                return static_cast<int>(kCells.size() + i);
            }
        }
    }
    return -1;
}

void FillStockInfo(const bc::TPriceRec& r, rec::StockInfoRec& s) {
    std::memset(&s, 0, sizeof s);
    using bc::FragmentKind;
    std::memcpy(s.Symbol, r.m_Symbol, sizeof r.m_Symbol);
    s.SequenceNo = r.TickCount;
    s.Exchange = r.m_ExchangeID;
    s.Product = r.m_ExchangeID == 2 && r.m_ProductID == 1   ? 8
                : r.m_ExchangeID == 2 && r.m_ProductID == 0 ? 9
                                                            : r.m_ProductID;
    s.LastUpdatedTime = r.m_LastModifiedTS;
    // More levels than the record holds are left out.
    auto side = [](const auto& f, rec::DepthLevelSlot* slots, int32_t& count) {
        const int16_t shown =
            std::clamp<int16_t>(f.m_NoOfPosition, 0, static_cast<int16_t>(rec::kStockInfoLevels));
        count = shown;
        const int16_t levels = std::min(shown, f.GetLevelCount());
        for (int16_t i = 0; i < levels; ++i) {
            const bc::TMktInfoAttr* level = f.GetLevel(i);
            slots[i].LevelCount = shown;
            slots[i].Price = level->m_Price;
            slots[i].Quantity = level->m_Quantity;
            slots[i].Orders = level->m_NoOfOrders;
        }
    };
    if (r.IsPresent(FragmentKind::Bid)) {
        s.HasBid = 1;
        side(r.m_BidFragment, s.Bid, s.BidLevelCount);
    }
    if (r.IsPresent(FragmentKind::Offer)) {
        s.HasOffer = 1;
        side(r.m_OfferFragment, s.Offer, s.OfferLevelCount);
    }
    if (r.IsPresent(FragmentKind::IpoBid)) {
        const bc::TIPOBidFragment& f = r.m_IPOBidFragment;
        s.HasIpoBid = 1;
        s.BidLevelCount = f.m_NoOfPosition;
        if (f.m_NoOfPosition >= 0 &&
            static_cast<size_t>(f.m_NoOfPosition) <= rec::kStockInfoIpoLevels) {
            for (int16_t i = 0; i < f.m_NoOfPosition; ++i) {
                s.IpoBid[i].LevelCount = f.m_NoOfPosition;
                s.IpoBid[i].Price = f.m_Price[i];
                s.IpoBid[i].Quantity = f.m_EightByteValue[i];
                s.IpoBid[i].BidCount = f.m_FourByteValue[i];
            }
        }
    }
    if (r.IsPresent(FragmentKind::Volume)) {
        s.HasVolume = 1;
        s.TotalTradedQty = r.m_VolumeFragment.m_TotalTradeQuantity;
        s.TotalBuyQty = r.m_VolumeFragment.m_TotalBuyQuantity;
        s.TotalSellQty = r.m_VolumeFragment.m_TotalSellQuantity;
    }
    if (r.IsPresent(FragmentKind::Trade)) {
        const bc::TTradeFragment& f = r.m_TradeFragment;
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
        s.HighOpenInterest = r.m_OpenInterestFragment.m_OpenInterestSecond;
        s.LowOpenInterest = r.m_OpenInterestFragment.m_OpenInterestThird;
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
    s.HasIndex = r.IsPresent(FragmentKind::Index) ? 1 : 0;
    s.HasIndexStats = r.IsPresent(FragmentKind::IndexStats) ? 1 : 0;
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

}  // namespace quotepoll
