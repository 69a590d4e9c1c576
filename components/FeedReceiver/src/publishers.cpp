#include "publishers.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <string>

#include "pelk/common/strings.h"
#include "pelk/platform/bstr.h"

namespace pelk::feedreceiver {
namespace {

using broadcast::ConstBytes;
using broadcast::FragmentKind;
using broadcast::PriceReadResult;
using broadcast::TextOf;
using broadcast::TPriceRec;
using broadcast::WireReader;

constexpr int32_t kMaxSlots = static_cast<int32_t>(records::kStockInfoLevels);

// A level count as the record carries it: never below 0, never beyond the slots.
int32_t SlotCount(int32_t count) {
    return std::clamp(count, 0, kMaxSlots);
}

// Returns the number of slots written.
template <typename Depth>
size_t CopyDepth(const Depth& fragment, int32_t& countField,
                 records::DepthLevelSlot (&slots)[100]) {
    const int32_t count = SlotCount(fragment.m_NoOfPosition);
    countField = count;
    const int32_t filled = std::max(0, std::min<int32_t>(count, fragment.GetLevelCount()));
    const broadcast::TMktInfoAttr* const levels = fragment.Levels();
    const auto levelCount = static_cast<int16_t>(count);
    for (int32_t j = 0; j < filled; ++j) {
        records::DepthLevelSlot& slot = slots[j];
        slot.LevelCount = levelCount;
        slot.Price = levels[j].m_Price;
        slot.Quantity = levels[j].m_Quantity;
        slot.Orders = levels[j].m_NoOfOrders;
    }
    return static_cast<size_t>(filled);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// Whether the record carries the fragment; when it does, its flag in the record is set.
bool Carries(const TPriceRec& rec, FragmentKind kind, uint8_t& flag) {
    if (!rec.IsPresent(kind)) {
        return false;
    }
    flag = 1;
    return true;
}

platform::Bstr Wide(std::string_view text) {
    return common::CharToWide(text);
}

}  // namespace

// ---- prices ----

void Publishers::StockInformation(ConstBytes body) {
    priceInfo_.ClearPriceRecs();
    WireReader r(body);
    const broadcast::TPriceInfo::ReadOutcome outcome = priceInfo_.ReadRecords(r, true);
    s_.Logf(kLogType, "Count after objectizeex in stockinfo [%d]", priceInfo_.GetNoOfStocks());
    switch (outcome.result) {
        case PriceReadResult::Ok:
            break;
        case PriceReadResult::Truncated:
            s_.Logf(kLogType,
                    "Price block dropped: record %d of %d runs past the %zu bytes of the body",
                    outcome.failedRecord, priceInfo_.GetNoOfStocks(), body.size());
            priceInfo_.ClearPriceRecs();
            return;
        case PriceReadResult::BlankFragment:
        case PriceReadResult::UnknownFragment:
            // Without the fragment's length the rest of the block cannot be found: the records
            // before it go out, the rest is dropped.
            s_.Logf(kLogType,
                    "Price block read up to record %d of %d: fragment kind [%c] has no layout",
                    outcome.failedRecord, priceInfo_.GetNoOfStocks(),
                    outcome.result == PriceReadResult::BlankFragment ? ' ' : outcome.faultKind);
            break;
    }
    for (int16_t i = 0; static_cast<size_t>(i) < priceInfo_.RecordCount(); ++i) {
        PublishPriceRecord(*priceInfo_.GetPriceRec(i));
    }
    priceInfo_.ClearPriceRecs();
}

void Publishers::ClearStock() {
    using records::StockInfoRec;
    auto* const bytes = reinterpret_cast<uint8_t*>(&stock_);
    std::memset(bytes, 0, offsetof(StockInfoRec, Bid));
    std::memset(stock_.Bid, 0, bidFilled_ * sizeof stock_.Bid[0]);
    std::memset(bytes + offsetof(StockInfoRec, Reserved1660), 0,
                offsetof(StockInfoRec, Offer) - offsetof(StockInfoRec, Reserved1660));
    std::memset(stock_.Offer, 0, offerFilled_ * sizeof stock_.Offer[0]);
    std::memset(bytes + offsetof(StockInfoRec, TotalTradedQty), 0,
                sizeof stock_ - offsetof(StockInfoRec, TotalTradedQty));
    bidFilled_ = 0;
    offerFilled_ = 0;
}

void Publishers::PublishPriceRecord(const TPriceRec& rec) {
    records::StockInfoRec& s = stock_;
    ClearStock();
    common::CopyText(s.Symbol, sizeof s.Symbol, rec.GetSymbol());
    s.Exchange = rec.m_ExchangeID;
    s.Product = rec.m_ExchangeID == 2 && rec.m_ProductID == 1 ? 8 : rec.m_ProductID;
    s.LastUpdatedTime = rec.m_CurrentTS;

    if (Carries(rec, FragmentKind::Bid, s.HasBid)) {
        bidFilled_ = CopyDepth(rec.m_BidFragment, s.BidLevelCount, s.Bid);
    }
    if (Carries(rec, FragmentKind::IpoBid, s.HasIpoBid)) {
        const broadcast::TIPOBidFragment& ipo = rec.m_IPOBidFragment;
        const int32_t count = SlotCount(ipo.m_NoOfPosition);
        s.BidLevelCount = count;
        if (count <= static_cast<int32_t>(records::kStockInfoIpoLevels)) {
            for (int32_t i = 0; i < count; ++i) {
                s.IpoBid[i].LevelCount = static_cast<int16_t>(count);
                s.IpoBid[i].Price = ipo.m_Price[i];
                s.IpoBid[i].Quantity = ipo.m_EightByteValue[i];
                s.IpoBid[i].BidCount = ipo.m_FourByteValue[i];
            }
        }
    }
    if (Carries(rec, FragmentKind::Offer, s.HasOffer)) {
        offerFilled_ = CopyDepth(rec.m_OfferFragment, s.OfferLevelCount, s.Offer);
    }
    if (Carries(rec, FragmentKind::Trade, s.HasTrade)) {
        const auto& f = rec.m_TradeFragment;
        s.TradeQty = f.m_TradeQuantity;
        s.TradePrice = f.m_TradePrice;
        s.TradeTime = f.m_TradeTime;
        s.NetChangeValue = f.m_NetChangeValue;
        s.NetChangePct = f.m_NetChangePercentage;
    }
    if (Carries(rec, FragmentKind::ClosePrice, s.HasClosePrice)) {
        s.ClosePrice = rec.m_ClosePriceFragment.m_ClosePrice;
        s.PrevClosePrice = rec.m_ClosePriceFragment.m_PreviousClosePrice;
    }
    if (Carries(rec, FragmentKind::OpenPrice, s.HasOpenPrice)) {
        s.OpenPrice = rec.m_OpenPriceFragment.m_OpenPrice;
    }
    if (Carries(rec, FragmentKind::HighPrice, s.HasHighPrice)) {
        s.HighPrice = rec.m_HighPriceFragment.m_HighPrice;
    }
    if (Carries(rec, FragmentKind::LowPrice, s.HasLowPrice)) {
        s.LowPrice = rec.m_LowPriceFragment.m_LowPrice;
    }
    if (Carries(rec, FragmentKind::Volume, s.HasVolume)) {
        const auto& f = rec.m_VolumeFragment;
        s.TotalTradedQty = f.m_TotalTradeQuantity;
        s.TotalBuyQty = f.m_TotalBuyQuantity;
        s.TotalSellQty = f.m_TotalSellQuantity;
    }
    if (Carries(rec, FragmentKind::Vwap, s.HasVwap)) {
        s.Vwap = rec.m_VWAPFragment.m_VWAP;
    }
    if (Carries(rec, FragmentKind::OpenInterest, s.HasOpenInterest)) {
        const auto& f = rec.m_OpenInterestFragment;
        s.OpenInterest = f.m_OpenInterest;
        s.HighOpenInterest = f.m_OpenInterestSecond;
        s.LowOpenInterest = f.m_OpenInterestThird;
    }
    if (Carries(rec, FragmentKind::WeeksHighLow52, s.Has52WeekRange)) {
        s.High52Week = rec.m_52WeeksHighLowFragment.m_52WeeksHigh;
        s.Low52Week = rec.m_52WeeksHighLowFragment.m_52WeeksLow;
    }
    if (Carries(rec, FragmentKind::CircuitFilter, s.HasCircuitFilter)) {
        s.LowerCircuit = rec.m_CircuitFilterFragment.m_LowerCktLimit;
        s.UpperCircuit = rec.m_CircuitFilterFragment.m_UpperCktLimit;
    }
    if (Carries(rec, FragmentKind::EverOpenInterest, s.HasEverOpenInterest)) {
        s.EverOpenInterestHigh = rec.m_EverOpenInterestFragment.m_EverOpenHighInterest;
        s.EverOpenInterestLow = rec.m_EverOpenInterestFragment.m_EverOpenLowInterest;
    }
    if (Carries(rec, FragmentKind::DayTradeDetails, s.HasDayTrade)) {
        s.TotalTrades = rec.m_DayTradeDetailsFragment.m_TotalTrades;
        s.TotalTradedValue = rec.m_DayTradeDetailsFragment.m_EightByteValue;
    }
    if (Carries(rec, FragmentKind::VwapSell, s.HasSellVwap)) {
        s.SellVwap = rec.m_VWAPSellFragment.m_Sell;
    }
    if (Carries(rec, FragmentKind::VwapBuy, s.HasBuyVwap)) {
        s.BuyVwap = rec.m_VWAPBuyFragment.m_Buy;
    }
    if (Carries(rec, FragmentKind::Index, s.HasIndex)) {
        PublishIndex(rec);
    }
    if (Carries(rec, FragmentKind::IndexStats, s.HasIndexStats)) {
        PublishIndexStats(rec);
    }
    s_.Publish("STKINF", &s, sizeof s);
}

void Publishers::PublishIndex(const TPriceRec& rec) {
    const broadcast::TIndexFragment& f = rec.m_IndexFragment;
    records::IndexValueRec index{};
    common::CopyText(index.Symbol, sizeof index.Symbol, rec.GetSymbol());
    index.Exchange = rec.m_ExchangeID;
    index.IndexValue = f.m_IndexValue;
    index.NetChangeValue = f.m_NetChangeValue;
    index.NetChangePct = f.m_NetChangePercentage;
    index.IndexTime = f.m_IndexTime;
    s_.Publish("MKTINDX", &index, sizeof index);
    s_.Logf(kLogDetail,
            " IndexFragment received[%s] llIndexTime->[%ld] lMarketIndexValue ->[%ld] "
            "l_NetChangePercentage[%ld] lExDestination->[%ld]",
            index.Symbol, static_cast<long>(f.m_IndexTime), static_cast<long>(f.m_IndexValue),
            static_cast<long>(f.m_NetChangePercentage), static_cast<long>(rec.m_ExchangeID));
    s_.Logf(kLogDetail,
            " IndexFragment received[%s] l_NetChangePercentage[%ld] lNetChangeValue[%ld] "
            "lMarketIndexValue [%ld] llIndexTime[%ld]",
            index.Symbol, static_cast<long>(f.m_NetChangePercentage),
            static_cast<long>(f.m_NetChangeValue), static_cast<long>(f.m_IndexValue),
            static_cast<long>(f.m_IndexTime));
}

void Publishers::PublishIndexStats(const TPriceRec& rec) {
    const broadcast::TIndexStatsFragment& f = rec.m_IndexStatsFragment;
    records::IndexStatsRec stats{};
    common::CopyText(stats.Symbol, sizeof stats.Symbol, rec.GetSymbol());
    stats.Exchange = rec.m_ExchangeID;
    stats.IndexValue = f.m_IndexValue;
    stats.NetChangeValue = f.m_NetChangeValue;
    stats.NetChangePct = f.m_NetChangePercentage;
    stats.HighIndexValue = f.m_HighIndexValue;
    stats.LowIndexValue = f.m_LowIndexValue;
    stats.OpenIndex = f.m_OpenIndex;
    stats.CloseIndex = f.m_CloseIndex;
    stats.PrevCloseIndex = f.m_PrevCloseIndex;
    stats.PercentageChange = f.m_PercentageChange;
    stats.YearlyHigh = f.m_YearlyHigh;
    stats.YearlyLow = f.m_YearlyLow;
    stats.NoOfUps = f.m_NoOfUps;
    stats.NoOfLows = f.m_NoOfLows;
    stats.EightByteValue = f.m_EightByteValue;
    stats.NetChangeIndicator =
        static_cast<int32_t>(static_cast<signed char>(f.m_NetchangeIndicator));
    stats.IndexTime = rec.IsPresent(FragmentKind::Index) ? rec.m_IndexFragment.m_IndexTime : 0;
    stats.TotalTrades = f.m_TotalTrades;
    stats.TotalVolume = f.m_TotalVolume;
    stats.LastEightByteValue = f.m_LastEightByteValue;
    s_.Publish("INDXSTAT", &stats, sizeof stats);
}

// ---- news, status, statistics ----

void Publishers::MarketNews(ConstBytes body) {
    int offset = 0;
    if (news_.Unpack(body, &offset) < 0) {
        s_.Logf(kLogType, "Market news dropped: the body of %zu bytes does not hold it",
                body.size());
        return;
    }
    const std::string_view participant = TextOf(news_.m_ParticipantID);
    if (!EqualsIgnoringCase(participant, "PELK") && participant != s_.ParticipantId()) {
        return;
    }
    s_.Logf(kLogType, "Exchange on Mkt news -->%ld", static_cast<long>(news_.m_ExDestination));
    const platform::Bstr subject = Wide(TextOf(news_.m_Subject));
    const platform::Bstr text = Wide(news_.GetRawData());
    const platform::Bstr client = Wide(TextOf(news_.m_ClientID));
    const platform::Bstr sender = Wide(participant);
    records::NewsRec rec{};
    rec.Exchange = news_.m_ExDestination == 3 ? 5 : news_.m_ExDestination;
    rec.NewsTime = news_.m_OrgTime;
    rec.Priority = news_.m_Priority;
    rec.Subject = subject.get();
    rec.Text = text.get();
    rec.ClientId = client.get();
    rec.ParticipantId = sender.get();
    s_.Publish("UINEWS", &rec, sizeof rec);
}

void Publishers::PublicNews(ConstBytes body) {
    int offset = 0;
    if (publicNews_.Unpack(body, &offset) < 0) {
        s_.Logf(kLogType, "Public news dropped: the body of %zu bytes does not hold it",
                body.size());
        return;
    }
    const std::string_view participant = TextOf(publicNews_.m_ParticipantID);
    if (participant != s_.ParticipantId()) {
        return;
    }
    s_.LogText(kLogType, "Public News Char");
    s_.LogText(kLogType, publicNews_.m_RawData);
    // The exchange's dash characters arrive as the bytes C2 and 97; both become '-'.
    std::string cleaned(publicNews_.GetRawData());
    std::replace_if(
        cleaned.begin(), cleaned.end(),
        [](char c) { return static_cast<uint8_t>(c) == 0xC2 || static_cast<uint8_t>(c) == 0x97; },
        '-');
    s_.LogText(kLogType, "Public News Char After conversion");
    const platform::Bstr subject = Wide(std::string(51, ' '));
    const platform::Bstr text = Wide(cleaned);
    const platform::Bstr client = Wide(std::string(13, ' '));
    const platform::Bstr sender = Wide(participant);
    records::NewsRec rec{};
    rec.Exchange = 5;
    rec.NewsTime = publicNews_.m_NewsTime;
    rec.Priority = publicNews_.m_Priority;
    rec.Subject = subject.get();
    rec.Text = text.get();
    rec.ClientId = client.get();
    rec.ParticipantId = sender.get();
    s_.Logf(kLogType, "lpriority [%d]", publicNews_.m_Priority);
    s_.LogText(kLogType, "Public News BSTR");
    s_.Publish("UINEWS", &rec, sizeof rec);
    s_.NotifyClient();
}

void Publishers::MarketStatus(ConstBytes body) {
    int offset = 0;
    if (status_.Unpack(body, &offset) < 0) {
        s_.Logf(kLogType, "Market status dropped: the body of %zu bytes does not hold it",
                body.size());
        return;
    }
    const platform::Bstr exchange = Wide(TextOf(status_.m_ExDestination));
    const platform::Bstr statusId = Wide(TextOf(status_.m_StatusID));
    records::MarketStatusRec rec{};
    rec.StatusType = status_.m_StatusType;
    rec.Product = status_.m_Product;
    rec.CIFCode = status_.m_CIFCode;
    rec.TradSesStatus = status_.m_TradSesStatus;
    rec.TradSesStartTime = status_.m_TradSesStartTim;
    rec.TradSesEndTime = status_.m_TradSesEndTim;
    rec.OrigTime = status_.m_OrigTime;
    rec.Exchange = exchange.get();
    rec.StatusId = statusId.get();
    s_.Publish("UISTATS", &rec, sizeof rec);
}

void Publishers::MarketStatistics(ConstBytes body) {
    constexpr int32_t kMarketWise = 5;  // kind "6"
    constexpr int32_t kBoardWise = 6;   // kind "7", and any kind not in the list
    int offset = 0;
    if (statsHeader_.Unpack(body, &offset) < 0) {
        s_.Logf(kLogType, "Market statistics dropped: the body of %zu bytes has no header",
                body.size());
        return;
    }
    if (statsHeader_.m_IdxReqType == kBoardWise) {
        if (boardWise_.Unpack(body, &offset) < 0) {
            s_.Logf(kLogType, "Board statistics dropped: the body of %zu bytes does not hold them",
                    body.size());
            return;
        }
        const platform::Bstr value = Wide(std::to_string(boardWise_.m_EightByteValue));
        const platform::Bstr board = Wide(TextOf(boardWise_.m_BoardId));
        records::BoardStatsRec rec{};
        rec.TotalTrades = boardWise_.m_TotalTrades;
        rec.TotalVolume = boardWise_.m_TotalVolume;
        rec.TotalValue = value.get();
        rec.BoardId = board.get();
        s_.Publish("UIBOARDWISE", &rec, sizeof rec);
    } else if (statsHeader_.m_IdxReqType == kMarketWise) {
        if (marketWise_.Unpack(body, &offset) < 0) {
            s_.Logf(kLogType,
                    "Market-wise statistics dropped: the body of %zu bytes does not hold them",
                    body.size());
            return;
        }
        records::MarketStatsRec rec{};
        rec.TotalTrades = marketWise_.m_TotalTrades;
        rec.TotalVolume = marketWise_.m_TotalVolume;
        rec.Gainers = marketWise_.m_Gainers;
        rec.Losers = marketWise_.m_Losers;
        rec.Unchanged = marketWise_.m_Unchanged;
        s_.Publish("UIMKTWISE", &rec, sizeof rec);
    }
}

}  // namespace pelk::feedreceiver
