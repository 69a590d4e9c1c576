/*
 * Turns the body of a decoded broadcast block into records published on the bus. A price block
 * takes two passes: the first finds the fragments of its records and settles how much of the block
 * is usable, the second fills and publishes those records in wire order. The news, status and
 * statistics methods unpack into message objects reused between calls, log a line and drop the
 * body when that fails, and otherwise copy the fields into a zeroed record. Their text travels as
 * Bstr pointers, so the wide strings must stay alive as locals until the publishing call has
 * returned.
 */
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
using broadcast::WireReader;

// Signed, because std::clamp wants all its arguments of one type and a count from the wire can be
// negative.
constexpr int32_t kMaxSlots = static_cast<int32_t>(records::kStockInfoLevels);

// A level count as the record carries it: never below 0, never beyond the slots.
int32_t SlotCount(int32_t count) {
    // A count of -3 gives 0, and one beyond kMaxSlots gives kMaxSlots.
    return std::clamp(count, 0, kMaxSlots);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts to unsigned char are needed since std::toupper is undefined for negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

platform::Bstr Wide(std::string_view text) {
    return common::CharToWide(text);
}

}  // namespace

// ---- prices ----

void Publishers::StockInformation(ConstBytes body) {
    // A record that runs past the body drops the whole block, so the records' fragments are
    // found first, and only then is each record filled straight from the wire and published.
    int16_t stocks = 0;
    // Truncated is the starting value so that a body too short for the two-byte count is dropped
    // as well. A body of one byte is logged as record -1 of 0.
    PriceReadResult result = PriceReadResult::Truncated;
    int failedRecord = -1;
    char faultKind = 0;
    recordStarts_.clear();
    fragments_.clear();
    if (body.size() >= sizeof stocks) {
        const uint8_t* p = body.data();
        broadcast::Load(p, stocks, broadcast::kLittle);
        size_t at = sizeof stocks;
        result = PriceReadResult::Ok;
        // A zero or negative count runs no round and leaves the result Ok, so nothing is published
        // and no drop is logged.
        for (int16_t i = 0; i < stocks; ++i) {
            // The start is saved before the call because the call moves the position on to the
            // next record; nothing else in the loop advances it.
            const size_t start = at;
            result = broadcast::FindPriceRecordFragments(body, at, fragments_, &faultKind);
            if (result != PriceReadResult::Ok) {
                failedRecord = i;
                break;
            }
            // Only a record found whole gets a start. Entries that a failed record may have left
            // at the end of fragments_ are therefore never reached by the second pass.
            recordStarts_.push_back(static_cast<uint32_t>(start));
        }
    }
    s_.Logf(kLogRecord, "Count after objectizeex in stockinfo [%d]", stocks);
    switch (result) {
        case PriceReadResult::Ok:
            break;
        case PriceReadResult::Truncated:
            s_.Logf(kLogType,
                    "Price block dropped: record %d of %d runs past the %zu bytes of the body",
                    failedRecord, stocks, body.size());
            return;
        case PriceReadResult::BlankFragment:
        case PriceReadResult::UnknownFragment:
            // Without the fragment's length the rest of the block cannot be found: the records
            // before it go out, the rest is dropped.
            s_.Logf(kLogType,
                    "Price block read up to record %d of %d: fragment kind [%c] has no layout",
                    failedRecord, stocks,
                    result == PriceReadResult::BlankFragment ? ' ' : faultKind);
            // Records are numbered from 0, so a line that says record 3 of 5 means that records 0,
            // 1 and 2 are still published below.
            break;
    }
    // fragments_ is one flat list for the whole block, without marks between records. Each call
    // returns the position after its own fragments, which is where the next record begins, so the
    // records must be taken in order and none may be skipped.
    const uint32_t* fragment = fragments_.data();
    for (const uint32_t start : recordStarts_) {
        fragment = PublishPriceRecord(body.data(), start, fragment);
    }
}

namespace {

using broadcast::kLittle;
using broadcast::Load;

// Every depth fragment of a side appends its levels (at most the slots); the last one's count is
// the side's count.
struct DepthSide {
    bool present = false;
    // Holds the count of the latest fragment alone, whereas levels sums the slots written by all
    // of them. The two differ when a side comes in several fragments.
    int16_t count = 0;
    size_t levels = 0;

    // Loading moves p forward, but levels that find no slot are not read past, so p need not end
    // at the fragment's end. The caller does not rely on it, as each fragment's position comes
    // from the first pass.
    void Append(const uint8_t*& p, records::DepthLevelSlot (&slots)[100]) {
        present = true;
        Load(p, count, kLittle);
        const size_t given = count > 0 ? static_cast<size_t>(count) : 0;
        // levels never exceeds kStockInfoLevels, so the subtraction cannot wrap. With 100 slots,
        // two fragments of 60 levels keep 60 and then 40.
        const size_t kept = std::min(given, records::kStockInfoLevels - levels);
        for (size_t j = 0; j < kept; ++j) {
            records::DepthLevelSlot& slot = slots[levels + j];
            Load(p, slot.Price, kLittle);
            Load(p, slot.Quantity, kLittle);
            Load(p, slot.Orders, kLittle);
        }
        levels += kept;
    }
    // Sets the count field and the level count of the slots shown, clears the slots beyond them,
    // and returns the number of slots left written.
    size_t Finish(int32_t& countField, records::DepthLevelSlot (&slots)[100]) const {
        const int32_t shown = SlotCount(count);
        countField = shown;
        const size_t filled = std::min(static_cast<size_t>(shown), levels);
        for (size_t j = 0; j < filled; ++j) {
            // Each slot shown repeats the side's count, the same number that goes into the count
            // field.
            slots[j].LevelCount = static_cast<int16_t>(shown);
        }
        // Fragments of 5 and then 3 levels leave levels at 8 and count at 3, so slots 0 to 2 stay
        // and slots 3 to 7 are wiped. Slots beyond levels were never written and are still zero
        // from the buffer.
        std::memset(slots + filled, 0, (levels - filled) * sizeof slots[0]);
        return filled;
    }
};

// The reader gets exactly BodySize() bytes and the outcome of the read is not examined. Pass only
// positions whose whole fragment the first pass has found inside the body.
template <typename Fragment>
Fragment ReadFragment(const uint8_t* body) {
    Fragment fragment;
    WireReader r(ConstBytes(body, Fragment::BodySize()));
    fragment.ReadBody(r, broadcast::kBroadcastForm);
    return fragment;
}

}  // namespace

// The fields are loaded in the order of each fragment's ReadBody; a later fragment of a kind
// overwrites an earlier one, as reading into one price record does.
const uint32_t* Publishers::PublishPriceRecord(const uint8_t* body, uint32_t start,
                                               const uint32_t* fragment) {
    // The record is filled where the bus delivers it from, so it is neither cleared nor copied.
    struct Job {
        Publishers* self;
        const uint8_t* body;
        uint32_t start;
        // Goes in as the record's first fragment and comes back as the position after its last
        // one.
        const uint32_t* fragment;
        // Set by the callback, since PublishFilled itself returns nothing that would tell whether
        // the fill ran.
        bool filled;
    };
    Job job{this, body, start, fragment, false};
    // The callback captures nothing, which is what lets it convert to the plain function pointer
    // FillFn. Everything it needs travels through the Job, which lives on this stack frame, so the
    // fill has to run before the call returns.
    s_.PublishFilled(
        "STKINF", sizeof(records::StockInfoRec),
        [](void* context, void* buffer) {
            Job& j = *static_cast<Job*>(context);
            j.fragment = j.self->FillPriceRecord(j.body, j.start, j.fragment,
                                                 *static_cast<records::StockInfoRec*>(buffer));
            j.filled = true;
        },
        &job);
    if (!job.filled) {
        // A bus that refused the call still leaves the record's other publications to go out.
        records::StockInfoRec unsent{};
        return FillPriceRecord(body, start, fragment, unsent);
    }
    return job.fragment;
}

// Most fragments are written into the record as they are met. The IPO, index and index statistics
// fragments are only remembered and handled after the loop, because their result must not depend
// on the order of arrival. The record has to arrive zeroed: the Has flags are only ever set to 1
// here, never reset.
const uint32_t* Publishers::FillPriceRecord(const uint8_t* body, uint32_t start,
                                            const uint32_t* fragment, records::StockInfoRec& s) {
    broadcast::PriceRecordHead head;
    broadcast::LoadPriceRecordHead(body + start, head);
    DepthSide bid;
    DepthSide offer;
    const uint8_t* ipo = nullptr;
    const uint8_t* index = nullptr;
    const uint8_t* indexStats = nullptr;
    // A negative fragment count is taken as 0. Otherwise the end would lie before the start and
    // the loop, which tests for inequality, would run away from it.
    const uint32_t* const fragmentsEnd = fragment + std::max<int16_t>(head.m_NoOfFragment, 0);
    for (; fragment != fragmentsEnd; ++fragment) {
        const uint8_t* p = body + *fragment;
        // The stored position is that of the kind byte. The increment leaves p on the first field
        // after it.
        const auto kind = static_cast<FragmentKind>(broadcast::kFragmentKindOf[*p++]);
        const uint8_t* const fields = p;
        switch (kind) {
            case FragmentKind::Bid:
                bid.Append(p, s.Bid);
                break;
            case FragmentKind::Offer:
                offer.Append(p, s.Offer);
                break;
            case FragmentKind::IpoBid:
                ipo = fields;
                break;
            case FragmentKind::Trade: {
                // Each Load moves f past the field it read, so the order of these lines is the
                // wire layout. Swapping two of them would put the wrong bytes into both fields.
                // The same holds for the cases below.
                const uint8_t* f = fields;
                s.HasTrade = 1;
                Load(f, s.TradeQty, kLittle);
                Load(f, s.TradePrice, kLittle);
                Load(f, s.TradeTime, kLittle);
                Load(f, s.NetChangeValue, kLittle);
                Load(f, s.NetChangePct, kLittle);
                break;
            }
            case FragmentKind::ClosePrice: {
                const uint8_t* f = fields;
                s.HasClosePrice = 1;
                Load(f, s.ClosePrice, kLittle);
                Load(f, s.PrevClosePrice, kLittle);
                break;
            }
            case FragmentKind::OpenPrice: {
                const uint8_t* f = fields;
                s.HasOpenPrice = 1;
                Load(f, s.OpenPrice, kLittle);
                break;
            }
            case FragmentKind::HighPrice: {
                const uint8_t* f = fields;
                s.HasHighPrice = 1;
                Load(f, s.HighPrice, kLittle);
                break;
            }
            case FragmentKind::LowPrice: {
                const uint8_t* f = fields;
                s.HasLowPrice = 1;
                Load(f, s.LowPrice, kLittle);
                break;
            }
            case FragmentKind::Volume: {
                const uint8_t* f = fields;
                s.HasVolume = 1;
                Load(f, s.TotalTradedQty, kLittle);
                Load(f, s.TotalBuyQty, kLittle);
                Load(f, s.TotalSellQty, kLittle);
                break;
            }
            case FragmentKind::Vwap: {
                const uint8_t* f = fields;
                s.HasVwap = 1;
                Load(f, s.Vwap, kLittle);
                break;
            }
            case FragmentKind::OpenInterest: {
                const uint8_t* f = fields;
                s.HasOpenInterest = 1;
                Load(f, s.OpenInterest, kLittle);
                Load(f, s.HighOpenInterest, kLittle);
                Load(f, s.LowOpenInterest, kLittle);
                break;
            }
            case FragmentKind::WeeksHighLow52: {
                const uint8_t* f = fields;
                s.Has52WeekRange = 1;
                Load(f, s.High52Week, kLittle);
                Load(f, s.Low52Week, kLittle);
                break;
            }
            case FragmentKind::CircuitFilter: {
                const uint8_t* f = fields;
                s.HasCircuitFilter = 1;
                // The lower limit comes first here, unlike the 52-week and open interest ranges,
                // which send the high first.
                Load(f, s.LowerCircuit, kLittle);
                Load(f, s.UpperCircuit, kLittle);
                break;
            }
            case FragmentKind::EverOpenInterest: {
                const uint8_t* f = fields;
                s.HasEverOpenInterest = 1;
                Load(f, s.EverOpenInterestHigh, kLittle);
                Load(f, s.EverOpenInterestLow, kLittle);
                break;
            }
            case FragmentKind::DayTradeDetails: {
                const uint8_t* f = fields;
                s.HasDayTrade = 1;
                Load(f, s.TotalTrades, kLittle);
                Load(f, s.TotalTradedValue, kLittle);
                break;
            }
            case FragmentKind::VwapSell: {
                const uint8_t* f = fields;
                s.HasSellVwap = 1;
                Load(f, s.SellVwap, kLittle);
                break;
            }
            case FragmentKind::VwapBuy: {
                const uint8_t* f = fields;
                s.HasBuyVwap = 1;
                Load(f, s.BuyVwap, kLittle);
                break;
            }
            case FragmentKind::Index:
                // Kept for later because the index statistics need this fragment's time, even when
                // they come before it in the record.
                index = fields;
                break;
            case FragmentKind::IndexStats:
                indexStats = fields;
                break;
            case FragmentKind::ForeignTrade:  // read past: the record has no field for it
            case FragmentKind::Blank:         // found by the extent before: never here
                break;
        }
    }
    common::CopyText(s.Symbol, sizeof s.Symbol, head.GetSymbol());
    s.Exchange = head.m_ExchangeID;
    // Product 1 of exchange 2 is published as 8. Any other pair keeps its product number, so
    // product 1 of exchange 1 stays 1.
    s.Product = head.m_ExchangeID == 2 && head.m_ProductID == 1 ? 8 : head.m_ProductID;
    s.LastUpdatedTime = head.m_CurrentTS;
    // HasBid speaks of depth fragments only. A record with nothing but IPO bids has HasIpoBid set
    // and a BidLevelCount, while HasBid stays 0.
    if (bid.present) {
        s.HasBid = 1;
        bid.Finish(s.BidLevelCount, s.Bid);
    }
    if (ipo != nullptr) {
        // The IPO bids' count is the bid count, whatever the depth fragment said.
        s.HasIpoBid = 1;
        const uint8_t* f = ipo;
        int16_t bids = 0;
        Load(f, bids, kLittle);
        const int32_t count = SlotCount(bids);
        // This must follow Finish, which writes the same field. With 5 depth levels and 3 IPO
        // bids, BidLevelCount ends as 3 while the five depth slots keep a LevelCount of 5.
        s.BidLevelCount = count;
        // A count that exceeds the IPO slots is still published in BidLevelCount, but then no IPO
        // slot is filled.
        if (count <= static_cast<int32_t>(records::kStockInfoIpoLevels)) {
            for (int32_t i = 0; i < count; ++i) {
                records::IpoLevelSlot& slot = s.IpoBid[i];
                slot.LevelCount = static_cast<int16_t>(count);
                Load(f, slot.Price, kLittle);
                Load(f, slot.Quantity, kLittle);
                Load(f, slot.BidCount, kLittle);
            }
        }
    }
    if (offer.present) {
        s.HasOffer = 1;
        offer.Finish(s.OfferLevelCount, s.Offer);
    }
    if (index != nullptr) {
        s.HasIndex = 1;
    }
    // Without an index fragment this is a default-built one, and neither of the uses below reads
    // it.
    const broadcast::TIndexFragment indexFragment =
        index != nullptr ? ReadFragment<broadcast::TIndexFragment>(index)
                         : broadcast::TIndexFragment();
    if (index != nullptr) {
        // This normally runs inside the fill of the stock record, so the index records go out
        // through Publish. PublishFilled may not be nested, as its fallback buffer would be the
        // one being filled.
        PublishIndex(head, indexFragment);
    }
    if (indexStats != nullptr) {
        s.HasIndexStats = 1;
        // The time passed along is that of the index fragment in the same record, or 0 when the
        // record has none.
        PublishIndexStats(head, ReadFragment<broadcast::TIndexStatsFragment>(indexStats),
                          index != nullptr ? indexFragment.m_IndexTime : 0);
    }
    return fragment;
}

void Publishers::PublishIndex(const broadcast::PriceRecordHead& rec,
                              const broadcast::TIndexFragment& f) {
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

void Publishers::PublishIndexStats(const broadcast::PriceRecordHead& rec,
                                   const broadcast::TIndexStatsFragment& f, int32_t indexTime) {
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
    // Going through signed char makes the byte FF come out as -1 on every platform, whether plain
    // char is signed there or not.
    stats.NetChangeIndicator =
        static_cast<int32_t>(static_cast<signed char>(f.m_NetchangeIndicator));
    stats.IndexTime = indexTime;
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
    // News passes when it names PELK in any mix of cases, or the user's own identifier exactly as
    // written. When that identifier is empty, news with an empty participant matches too.
    if (!EqualsIgnoringCase(participant, "PELK") && participant != s_.ParticipantId()) {
        return;
    }
    s_.Logf(kLogType, "Exchange on Mkt news -->%ld", static_cast<long>(news_.m_ExDestination));
    const platform::Bstr subject = Wide(TextOf(news_.m_Subject));
    const platform::Bstr text = Wide(news_.GetRawData());
    const platform::Bstr client = Wide(TextOf(news_.m_ClientID));
    const platform::Bstr sender = Wide(participant);
    records::NewsRec rec{};
    // Exchange 3 goes out as 5, the number that PublicNews puts on its records.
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
    // Stricter than MarketNews: only an exact match with the user's identifier passes, and there
    // is no fixed name that is let through.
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
    // The record carries blanks of fixed width for the subject, and below for the client, rather
    // than null pointers.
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
    // Comes after the publication, so the window is told only once the record has been handed
    // over. MarketNews sends no such notice.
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
    // The first Unpack has moved offset past the header, and the next one continues from there. A
    // request type that matches neither constant publishes nothing and writes no line.
    if (statsHeader_.m_IdxReqType == kBoardWise) {
        if (boardWise_.Unpack(body, &offset) < 0) {
            s_.Logf(kLogType, "Board statistics dropped: the body of %zu bytes does not hold them",
                    body.size());
            return;
        }
        // The value is sent as decimal text, so 1250 becomes the string 1250.
        const platform::Bstr value = Wide(std::to_string(boardWise_.m_EightByteValue));
        const platform::Bstr board = Wide(TextOf(boardWise_.m_BoardId));
        records::BoardStatsRec rec{};
        rec.TotalTrades = boardWise_.m_TotalTrades;
        rec.TotalVolume = boardWise_.m_TotalVolume;
        rec.TotalValue = value.get();
        rec.BoardId = board.get();
        s_.Publish("UIBOARDWISE", &rec, sizeof rec);
    } else if (statsHeader_.m_IdxReqType == kMarketWise) {
        // A record long enough for it carries the day's turnover after the volume; the short
        // one leaves the turnover shown as it was.
        const bool withTurnover =
            body.size() >= static_cast<size_t>(offset) + broadcast::TMktWiseRec::kAnswerSize;
        // The size test above counts from offset, that is, from the end of the header. The message
        // is built anew for each body, so a turnover from an earlier one cannot linger.
        marketWise_ = broadcast::TMktWiseRec(withTurnover);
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
        const platform::Bstr turnover =
            withTurnover ? Wide(std::to_string(marketWise_.m_TotalTurnover)) : platform::Bstr();
        // A turnover of zero goes out as the text 0, while a body without one gives the pointer of
        // a default-built Bstr, so the two cases stay distinct.
        rec.TotalTurnover = turnover.get();
        s_.Publish("UIMKTWISE", &rec, sizeof rec);
    }
}

}  // namespace pelk::feedreceiver
