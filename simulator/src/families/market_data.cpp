/*
 * Answers four market-data queries of the simulator, on prices, on indices with news, on the top
 * ten and on news download, and registers the control commands that steer those answers. Each
 * handler takes the one mutex, replies with the forced response code if one is set, unpacks the
 * request, fills a reply from the broadcast feed or the generated news archive, then packs and
 * sends it. Price requests also tell the feed which instruments are watched, and on the stream
 * channel they add to or remove from the push list. Top-ten rankings and the archive are kept
 * between requests so that later blocks carry on from earlier ones.
 */
#include "pelk/sim/market_data.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "family_slot.h"
#include "market_stream.h"
#include "pelk/broadcast/price.h"
#include "pelk/common/news_query_messages.h"
#include "pelk/common/price_query_messages.h"
#include "pelk/common/top_ten_messages.h"
#include "pelk/gen/news_archive.h"
#include "pelk/quotepoll/index_news_messages.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/control.h"
#include "query_replies.h"

namespace pelk::sim {
namespace {

namespace bc = pelk::broadcast;
namespace pq = pelk::common::price_query;
namespace inx = pelk::index_news;

// Bytes of one reply block. Price replies are filled against this limit record by record, while
// the news replies pack into a buffer of two blocks.
constexpr size_t kBlock = 6144;
// These two request types take effect on the stream channel alone. On another channel they match
// none of the branches that add records, so the reply is an empty block.
constexpr int32_t kStreamAdd = 7;
constexpr int32_t kStreamRemove = 8;

// The request's body read into m; false when it is short or does not unpack.
template <typename Message>
bool Unpacked(const Request& request, Message& m) {
    return UnpackQueryBody(request, m);
}

// Drops trailing blanks only, so "ABC  " gives "ABC" and " ABC" keeps its leading blank. A text of
// blanks, or an empty one, gives an empty string. Symbols from requests need this, as they are
// compared for equality with the feed's.
std::string Trimmed(std::string_view text) {
    const size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

class MarketData {
public:
    explicit MarketData(Simulator& simulator) : simulator_(simulator) {}

    // A code other than 0 makes all four handlers reply with it and an empty body, before the
    // request is even unpacked, until it is set back to 0.
    void SetResponseCode(int32_t rc) {
        const std::lock_guard lock(mutex_);
        rc_ = rc;
    }
    void SetForeignNews(bool on) {
        const std::lock_guard lock(mutex_);
        foreignNews_ = on;
    }
    void SetNewsPage(size_t n) {
        const std::lock_guard lock(mutex_);
        // A page of 0 would make AddNews count every unseen item as left over and send none, so
        // the client would be told 'N' for ever.
        newsPage_ = std::max<size_t>(1, n);
    }

    void OnPriceQuery(Request& request) {
        const std::lock_guard lock(mutex_);
        if (rc_ != 0) {
            request.Reply(request.BuildReply("PRICQRYP", {}, rc_));
            return;
        }
        pq::TPriceQryReq q;
        if (!Unpacked(request, q)) {
            request.Reply(request.BuildReply("PRICQRYP", {}, kBadRequest));
            return;
        }
        // On the stream every answer is in the streaming form; an addition is answered with
        // the instruments' prices now, and later changes are pushed.
        const bool streamed = request.channel() == Channel::Stream;
        // What a price request names is what someone watches, until a streaming removal.
        if (const auto feed = Feed()) {
            // A removal passes false here only when it came on the stream. The same request type
            // on another channel still counts as watching.
            feed->Watch(Named(q), !(streamed && q.m_RequestType == kStreamRemove));
        }
        bc::TPriceInfo info;
        info.SetForm(streamed ? bc::kStreamReplyForm : bc::kReplyForm);
        // The block starts as the last one. AddRecords turns the mark to 'N' if records are left
        // over, so this must be set before it runs.
        info.SetEndOfBlock('Y');
        if (streamed && q.m_RequestType == kStreamAdd) {
            const std::vector<StreamKey> keys = Named(q);
            // The instruments join the push list first and their present prices are read after
            // that, so the reply is taken with the subscription already in place.
            stream_.Add(keys, request.message());
            AddRecords(PriceStreamPush::Records(simulator_, {keys.begin(), keys.end()}, nullptr),
                       info);
        } else if (streamed && q.m_RequestType == kStreamRemove) {
            // A removal adds no records, so its reply is an empty block still marked 'Y'.
            stream_.Remove(Named(q));
        } else if (q.m_RequestType != kStreamAdd && q.m_RequestType != kStreamRemove) {
            Answer(q, info);
        }
        std::vector<uint8_t> body(kBlock);
        const int n = info.PackInPlace(body);
        // A negative result from packing would become a huge size in the cast. Held at 0, it gives
        // an empty body instead; the other handlers end the same way.
        body.resize(static_cast<size_t>(std::max(n, 0)));
        request.Reply(request.BuildReply("PRICQRYP", body));
    }

    // The order matters in two places: the end mark starts as 'Y' and AddNews may turn it to 'N',
    // and the count of entries is taken only once all three parts have been added.
    void OnIndexNews(Request& request) {
        const std::lock_guard lock(mutex_);
        if (rc_ != 0) {
            request.Reply(request.BuildReply("IDXNEWSP", {}, rc_));
            return;
        }
        inx::TIndexNewsQryRequest q;
        if (!Unpacked(request, q)) {
            request.Reply(request.BuildReply("IDXNEWSP", {}, kBadRequest));
            return;
        }
        inx::TTransactionTypeResponse reply;
        reply.m_EndOfDwnld = 'Y';
        AddIndices(q, reply);
        AddNews(q, reply);
        AddStatistics(reply);
        reply.m_NoOfTransType = static_cast<int16_t>(reply.m_IdxNewsQryRespRec.size());
        std::vector<uint8_t> body(2 * kBlock);
        const int n = reply.Pack(body);
        body.resize(static_cast<size_t>(std::max(n, 0)));
        request.Reply(request.BuildReply("IDXNEWSP", body));
    }

    // The members of an index group: NIFTY's on NSE ('N'), SENSEX's on BSE ('S'); none for any
    // other choice, which ranks the whole market.
    static const char* IndexGroup(int32_t exchange, char group) {
        if (exchange == 0 && group == 'N') {
            return "NIFTY";
        }
        if (exchange == 1 && group == 'S') {
            return "SENSEX";
        }
        return nullptr;
    }

    // The top ten of a kind, best first, from the market's equities of the exchange (or of its
    // index group) as they stand: the shares of the normal and spot boards (NSE's equity
    // series, not its debt), one per symbol (a company's two series rank under its name once,
    // at their best), so that the ten rows are ten names.
    std::vector<InstrumentState> Ranked(const pelk::common::top_ten::TTopTenRequest& q) const {
        // A null feed gives an empty ranking, which OnTopTen sends as a block with no rows marked
        // 'Y'.
        const auto feed = Feed();
        std::vector<InstrumentState> states;
        if (!feed) {
            return states;
        }
        const char* group = IndexGroup(q.m_ExDestination, q.m_MktWatchGroup);
        std::set<std::string> members;
        if (group != nullptr) {
            const std::vector<std::string> m = feed->market().MembersOf(group);
            members.insert(m.begin(), m.end());
        }
        states = feed->States([&](const InstrumentState& st) {
            // Issues on offer have no trading day to rank.
            return !st.isIndex && !st.isIpo && !st.isDerivative && st.onTicker &&
                   st.exchange == q.m_ExDestination &&
                   (st.exchange != 0 || st.series == "EQ" || st.series == "BE") &&
                   (group == nullptr || members.contains(st.symbol));
        });
        // A larger key ranks higher. Kind 2 wants the biggest falls first, so the change is
        // negated: -350 becomes 350 and comes before -120, which becomes 120. The value is widened
        // before it is negated. A kind outside 1 to 4 ranks by number of trades.
        auto key = [&](const InstrumentState& st) -> int64_t {
            switch (q.m_RequestType) {
                case 1:
                    return st.netChangePct;
                case 2:
                    return -static_cast<int64_t>(st.netChangePct);
                case 3:
                    return st.totalQuantity;
                case 4:
                    return st.totalValue;
                default:
                    return st.totalTrades;
            }
        };
        // A stable sort keeps rows with equal keys in the order the feed gave them, so ties do not
        // shuffle.
        std::stable_sort(states.begin(), states.end(),
                         [&](const auto& a, const auto& b) { return key(a) > key(b); });
        // The insert succeeds only for the first row of a name, so this has to follow the sort for
        // the kept row to be the best one. It also has to come before the cut to ten, or repeated
        // names would use up places and leave fewer than ten.
        std::set<std::string> named;
        std::erase_if(states,
                      [&](const InstrumentState& st) { return !named.insert(st.name).second; });
        // The minimum keeps a short list at its own length; a plain resize to 10 would pad it with
        // blank states.
        states.resize(std::min<size_t>(states.size(), 10));
        return states;
    }

    // The top ten of a kind from the market's equities of the exchange (or of its index group)
    // in two blocks: the first marked 'N' with the stamp the next request sends back.
    void OnTopTen(Request& request) {
        namespace tt = pelk::common::top_ten;
        const std::lock_guard lock(mutex_);
        tt::TTopTenRequest q;
        // A forced response code wins over a bad request when both apply.
        if (rc_ != 0 || !Unpacked(request, q)) {
            request.Reply(request.BuildReply("TOPTENRP", {}, rc_ != 0 ? rc_ : kBadRequest));
            return;
        }
        // The second block continues the ranking the first was cut from, with the stamp the
        // first gave: ranked again, the market would have moved between the two. Rankings are
        // kept by their stamp too, so that another desk's query of the same kind in between
        // leaves this one's alone.
        const bool second = q.m_RequestDate != 0 || q.m_RequestTime != 0;
        // The key uses the request's time but not its date, and must hold the same four parts, in
        // the same order, as the key stored below.
        const RankingKey kind{q.m_ExDestination, q.m_RequestType, q.m_MktWatchGroup,
                              q.m_RequestTime};
        const auto kept = ranked_.find(kind);
        std::vector<InstrumentState> states;
        if (second && kept != ranked_.end()) {
            states = kept->second;
        } else {
            // Also reached by a second request whose ranking has been dropped or never existed. It
            // gets the second half of a fresh ranking rather than an error.
            states = Ranked(q);
        }
        // Two blocks, the first half first (five of ten).
        const size_t half = (states.size() + 1) / 2;
        const size_t from = second ? half : 0;
        const size_t to = second ? states.size() : half;
        tt::TTopTenResponse r;
        r.m_Product = q.m_Product;
        r.m_ExDestination = q.m_ExDestination;
        // 'N' needs rows beyond the first half, so a ranking of one row or none is finished in its
        // first block.
        r.m_EndOfBlock = !second && states.size() > half ? 'N' : 'Y';
        // Drops the last three digits of the time: 101530250 becomes 101530. The request stamp
        // below keeps them, which makes clashes between rankings less likely.
        r.m_LastComputeTime = simulator_.Time() / 1000;
        r.m_RequestDate = simulator_.Date();
        r.m_RequestTime = simulator_.Time();
        if (!second) {
            // The key takes the time from the reply, not from another reading of the clock,
            // because that is the value the client will send back. A reading even one tick later
            // would make the lookup miss. The whole ranking is stored, not just the second half,
            // since the split is worked out again for the second block.
            ranked_[{q.m_ExDestination, q.m_RequestType, q.m_MktWatchGroup, r.m_RequestTime}] =
                states;
            rankedOrder_.push_back(
                {q.m_ExDestination, q.m_RequestType, q.m_MktWatchGroup, r.m_RequestTime});
            // The 33rd first block drops the oldest ranking, which bounds the memory taken by
            // clients that never ask for their second block.
            if (rankedOrder_.size() > kKeptRankings) {
                ranked_.erase(rankedOrder_.front());
                rankedOrder_.pop_front();
            }
        }
        r.m_NoofRequestType = 1;
        r.m_RequestType = q.m_RequestType;
        for (size_t i = from; i < to; ++i) {
            const InstrumentState& st = states[i];
            if (tt::IsGainersLosersKind(q.m_RequestType)) {
                tt::TGainersLossersResponse g;
                pelk::common::SetText(g.m_Symbol, st.symbol);
                g.m_PrevClosePrice = st.prevClosePrice;
                // The row carries ten-thousandths of a percent; the feed keeps hundredths.
                g.m_ChangePercent = st.netChangePct * 100;
                g.m_LastTradePrice = st.lastPrice;
                g.m_LastTradeTime = st.lastTime;
                r.AddEntry(g);
            } else if (tt::IsQuantityValueKind(q.m_RequestType)) {
                // A kind that neither test accepts adds no rows, and the record count below is
                // then 0.
                tt::TQuantityValueResponse v;
                pelk::common::SetText(v.m_Symbol, st.symbol);
                // The window shows this field as the volume, which the rows are ranked by.
                v.m_LastTradeQty = st.totalQuantity;
                v.m_TotalTradeValue = st.totalValue;
                v.m_TotalNoofTrades = st.totalTrades;
                v.m_LastTradePrice = st.lastPrice;
                v.m_LastTradeTime = st.lastTime;
                r.AddEntry(v);
            }
        }
        // One request fills only one of the two lists, so the sum is the size of whichever was
        // used.
        r.m_NoOfRecords =
            static_cast<int16_t>(r.GainersLosers().size() + r.QuantityValues().size());
        std::vector<uint8_t> body(kBlock);
        const int n = r.Pack(body);
        body.resize(static_cast<size_t>(std::max(n, 0)));
        request.Reply(request.BuildReply("TOPTENRP", body));
    }

    // The archive's news of the date range after the request's publish stamp, five a block,
    // 'N' while more remain.
    void OnNewsDownload(Request& request) {
        namespace nq = pelk::common::news_query;
        const std::lock_guard lock(mutex_);
        nq::TMktNewsQryREq q;
        if (rc_ != 0 || !Unpacked(request, q)) {
            request.Reply(request.BuildReply("MSGDLDRP", {}, rc_ != 0 ? rc_ : kBadRequest));
            return;
        }
        // Built at the first news request of either sort and shared with AddNews. It depends on
        // the seed and on the date at that moment, and is not rebuilt afterwards, so the positions
        // and stamps that paging relies on stay the same between requests.
        if (archive_.empty()) {
            archive_ = gen::BuildNewsArchive(simulator_.options().seed, simulator_.Date());
        }
        nq::TMktNewsQryResp r;
        r.m_RoutingType = q.m_RoutingType;
        // One byte less than the field is copied, which leaves the last one free for a terminator.
        std::copy_n(q.m_ParticipentId, sizeof r.m_ParticipantID - 1, r.m_ParticipantID);
        if (foreignNews_) {  // a block of another participant, as a mixed-up server sends
            pelk::common::SetText(r.m_ParticipantID, "OTHER99");
        }
        r.m_EndOfBlock = 'Y';
        int16_t rows = 0;
        for (const gen::NewsItem& n : archive_) {
            // A bound of zero or less leaves that side of the range open.
            const bool inRange = (q.m_StartDate <= 0 || n.date >= q.m_StartDate) &&
                                 (q.m_EndDate <= 0 || n.date <= q.m_EndDate);
            // The date is compared first and the stamp only within the same date. After date 5 and
            // stamp 300, an item at 5 and 300 is skipped, while 5 and 301 or 6 and 1 are taken.
            // Taking the first five and going on from the last one sent needs the archive in
            // rising order of date and stamp; an item out of order could be passed over.
            const bool after = n.date > q.m_PublishDate ||
                               (n.date == q.m_PublishDate && n.stamp > q.m_PublishTime);
            if (!inRange || !after) {
                continue;
            }
            // Tested before the item is added, so 'N' is set only when a sixth match really
            // exists. Exactly five matches end with 'Y'.
            if (rows == 5) {
                r.m_EndOfBlock = 'N';
                break;
            }
            nq::TMktNewsQryRec item;
            item.m_Priority = n.priority;
            pelk::common::SetText(item.m_NewsSubject, n.headline);
            item.m_ExDestination = n.exchange;
            item.m_PublishDate = n.date;
            item.m_PublishTime = n.stamp;
            item.SetNewsmsg(n.text);
            r.AddEntry(item);
            ++rows;
        }
        r.m_NoOfNews = rows;
        std::vector<uint8_t> body(kBlock * 2);
        const int n = r.Pack(body);
        body.resize(static_cast<size_t>(std::max(n, 0)));
        request.Reply(request.BuildReply("MSGDLDRP", body));
    }

private:
    static constexpr int32_t kBadRequest = 12;

    // Looked up afresh on each call. The result may be null, which callers test for, and the
    // shared pointer keeps the feed alive while a handler is using it.
    std::shared_ptr<BroadcastFeed> Feed() const { return BroadcastFeedOf(simulator_); }

    // The instruments a price request names.
    static std::vector<StreamKey> Named(const pq::TPriceQryReq& q) {
        std::vector<StreamKey> wanted;
        for (int16_t p = 0; p < q.m_NoOfPrd; ++p) {
            const pq::TProductRec* product = q.GetProductRec(p);
            if (product == nullptr) {
                break;
            }
            for (const pq::TSymbolRec& s : product->Entries()) {
                wanted.emplace_back(Trimmed(pelk::common::GetText(s.m_Symbol)),
                                    product->m_ExDestination);
            }
        }
        return wanted;
    }

    // The named instruments changed since the request's stamps, as many as fit the block.
    void Answer(const pq::TPriceQryReq& q, bc::TPriceInfo& info) {
        const std::vector<StreamKey> wanted = Named(q);
        const auto feed = Feed();
        if (!feed || wanted.empty()) {
            return;
        }
        const int32_t today = simulator_.Date();
        // With both stamps at zero the client holds nothing yet, and every named instrument is
        // sent.
        const bool since = q.m_TxnDate > 0 || q.m_TxnTime > 0;
        auto records = feed->Snapshot([&](const InstrumentState& s) {
            // Both symbol and exchange must match, so one symbol listed on two exchanges is two
            // instruments. A name unknown to the feed simply yields no record.
            return std::any_of(wanted.begin(), wanted.end(), [&](const auto& w) {
                return w.first == s.symbol && w.second == s.exchange;
            });
        });
        // Only a stamp dated today or later can hold records back; one from an earlier day brings
        // them all. With a time of 500, a record last changed at 500 is dropped and one changed at
        // 501 is sent.
        std::erase_if(records, [&](const bc::TPriceRec& r) {
            // not changed since the stamp the client holds
            return since && q.m_TxnDate >= today && r.m_LastModifiedTS <= q.m_TxnTime;
        });
        // The filter above compares times alone, taking the records' stamps as today's. The date
        // written here agrees with that, so a client that sends both back is compared correctly
        // next time.
        for (bc::TPriceRec& r : records) {
            r.SetLastModifiedDate(today);
        }
        AddRecords(records, info);
    }

    // As many records as fit the block, in the block's form; 'N' when some are left over, and
    // the client asks again for the rest.
    static void AddRecords(const std::vector<bc::TPriceRec>& records, bc::TPriceInfo& info) {
        size_t size = 3;
        for (const bc::TPriceRec& r : records) {
            bc::TPriceRec copy = r;
            // The form is set before the copy is measured, so the size counted is that of the
            // record as it will be sent. The caller's records are left as they were.
            copy.form = info.GetForm();
            // The first record that does not fit ends the block, and later ones are not tried even
            // if smaller. At 6000 bytes a record of 200 would make 6200, over 6144, so the block
            // closes with 'N'.
            if (size + copy.PackedSize() > kBlock) {
                info.SetEndOfBlock('N');
                break;
            }
            size += copy.PackedSize();
            info.AddPriceRec(copy);
        }
        info.SetNoOfStocks(static_cast<int16_t>(info.RecordCount()));
    }

    void AddIndices(const inx::TIndexNewsQryRequest& q, inx::TTransactionTypeResponse& reply) {
        const auto feed = Feed();
        if (!feed) {
            return;
        }
        // Moved before the snapshot so that the values sent include the move. An index query
        // therefore changes the feed and is not a pure read.
        feed->MoveBenchmarks();
        const auto indices = feed->Snapshot([](const InstrumentState& s) { return s.isIndex; });
        inx::TIdxNewsQryResponse values;
        values.m_EntryType = inx::kIndexEntry;
        inx::TIdxNewsQryResponse stats;
        stats.m_EntryType = inx::kIndexStatsEntry;
        const int32_t today = simulator_.Date();
        // Read once, so the test for due statistics and all the rows written below share one time.
        const int64_t stamp = simulator_.Time();
        // Statistics go out when the client's last date is not today, or when its m_Value3 is
        // behind the clock. A client already at the current stamp gets the index values alone.
        const bool statsDue = q.m_LastIdxDate != today || q.m_Value3 < stamp;
        for (const bc::TPriceRec& r : indices) {
            auto v = std::make_unique<inx::TIndexQryEntries>();
            v->m_ExchangeID = r.m_ExchangeID;
            pelk::common::SetText(v->m_IndexName, Trimmed(r.GetSymbol()));
            v->m_IndexValue = r.m_IndexFragment.m_IndexValue;
            v->m_NetChangeVal = r.m_IndexFragment.m_NetChangeValue;
            v->m_NetChangePercent = r.m_IndexFragment.m_NetChangePercentage;
            v->m_IndexTime = r.m_IndexFragment.m_IndexTime;
            values.AddEntry(std::move(v));
            if (!statsDue) {
                continue;
            }
            const bc::TIndexStatsFragment& f = r.m_IndexStatsFragment;
            auto e = std::make_unique<inx::TIdxStatsQryEntries>();
            e->m_LastTransDate = today;
            e->m_LastTransTime = stamp;
            e->m_ExchangeID = r.m_ExchangeID;
            pelk::common::SetText(e->m_IndexName, Trimmed(r.GetSymbol()));
            e->m_IdxStatsValue = f.m_IndexValue;
            e->m_IdxStatsNetChangeVal = f.m_NetChangeValue;
            e->m_IdxNetChangePercent = f.m_NetChangePercentage;
            e->m_HighIndexValue = f.m_HighIndexValue;
            e->m_LowIndexValue = f.m_LowIndexValue;
            e->m_OpenIndexValue = f.m_OpenIndex;
            e->m_CloseIndexValue = f.m_CloseIndex;
            e->m_PrevCloseIndexValue = f.m_PrevCloseIndex;
            e->m_YearlyHigh = f.m_YearlyHigh;
            e->m_YearlyLow = f.m_YearlyLow;
            e->m_NoOfMovesUp = f.m_NoOfUps;
            e->m_NoOfMovesDown = f.m_NoOfLows;
            e->m_NetChgIndicator = f.m_NetchangeIndicator;
            // Taken from the index fragment, unlike the figures around it, so the value entry and
            // the statistics entry of an index show the same time.
            e->m_IdxStatsTime = r.m_IndexFragment.m_IndexTime;
            e->m_TotalTrades = f.m_TotalTrades;
            e->m_TotalVolume = f.m_TotalVolume;
            e->m_TotalTurnover = f.m_LastEightByteValue;
            stats.AddEntry(std::move(e));
        }
        // The counts must be read before the blocks are moved into the reply, as the moved-from
        // blocks can no longer be relied on.
        values.m_NoOfEntries = static_cast<int16_t>(values.m_EntriesRec.size());
        stats.m_NoOfEntries = static_cast<int16_t>(stats.m_EntriesRec.size());
        reply.AddIdxNewsQryResp(std::move(values));
        // The value block is added even when it has no entries; the statistics block is left out
        // when empty.
        if (stats.m_NoOfEntries > 0) {
            reply.AddIdxNewsQryResp(std::move(stats));
        }
    }

    // News after the request's news stamp and market news after its market-news stamp, a page
    // of each; 'N' while more remain.
    void AddNews(const inx::TIndexNewsQryRequest& q, inx::TTransactionTypeResponse& reply) {
        if (archive_.empty()) {
            archive_ = gen::BuildNewsArchive(simulator_.options().seed, simulator_.Date());
        }
        inx::TIdxNewsQryResponse news;
        news.m_EntryType = inx::kNewsEntry;
        inx::TIdxNewsQryResponse market;
        market.m_EntryType = inx::kMarketNewsEntry;
        // This is the date the client keeps and sends back for market news, which is why the test
        // below goes by the stamp alone for those items.
        market.m_PblishDate = simulator_.Date();
        size_t newsLeft = 0;
        size_t marketLeft = 0;
        for (size_t i = 0; i < archive_.size(); ++i) {
            const gen::NewsItem& n = archive_[i];
            // The kind comes from the position: items 0, 4, 8 and so on are market news, the rest
            // plain news. Reordering the archive between requests would change an item's kind and
            // upset both stamps.
            const bool isMarketNews = i % 4 == 0;
            // News goes by its date and stamp; market news by its stamp alone, as the client
            // keeps the date it was given at the subscription and sends that back.
            const bool seen = isMarketNews
                                  ? n.stamp <= q.m_Value7
                                  : n.date < q.m_LastNewsDate ||
                                        (n.date == q.m_LastNewsDate && n.stamp <= q.m_Value5);
            if (seen) {
                continue;
            }
            inx::TIdxNewsQryResponse& block = isMarketNews ? market : news;
            // A full page does not end the loop, because the two kinds fill separately and the
            // other may still have room. With a page of 2, five unseen news items send two and
            // count three as left.
            if (block.m_EntriesRec.size() >= newsPage_) {
                ++(isMarketNews ? marketLeft : newsLeft);
                continue;
            }
            if (isMarketNews) {
                auto e = std::make_unique<inx::TMktNewsResponse>();
                e->m_ExchangeID = n.exchange;
                e->m_Product = 2;
                e->m_Priority = n.priority;
                e->m_PblishTime = n.stamp;
                // Subject and text are cut to the size of their fields first, since the copies
                // that follow have no limit of their own. The lengths are taken after the cut and
                // tell how much of each field is filled.
                const std::string subject = n.headline.substr(0, inx::kMaxSubject);
                std::copy(subject.begin(), subject.end(), e->m_Subject);
                e->m_SubLength = static_cast<int16_t>(subject.size());
                const std::string text = n.text.substr(0, inx::kMaxMessage);
                std::copy(text.begin(), text.end(), e->m_Message);
                e->m_MsgLength = static_cast<int16_t>(text.size());
                block.AddEntry(std::move(e));
            } else {
                auto e = std::make_unique<inx::TNewsQryEntries>();
                e->m_LastTransDate = n.date;
                // The archive's stamp goes here, as the seen test compares stamps; the publish
                // time below takes the item's separate time value.
                e->m_LastTransTime = n.stamp;
                pelk::common::SetText(e->m_NewsHeadline, n.headline);
                e->m_PublishDate = n.date;
                e->m_PublishTime = n.time;
                e->SetRawData(n.text);
                e->m_ExpiryDate = n.date;
                e->m_Priority = n.priority;
                block.AddEntry(std::move(e));
            }
        }
        for (inx::TIdxNewsQryResponse* block : {&news, &market}) {
            // Each count is set before its block is moved away. A kind with no new items adds no
            // block at all.
            block->m_NoOfEntries = static_cast<int16_t>(block->m_EntriesRec.size());
            if (block->m_NoOfEntries > 0) {
                reply.AddIdxNewsQryResp(std::move(*block));
            }
        }
        // One end mark serves both kinds, so a remainder in either is enough for 'N'. The next
        // request then brings its own stamp for each.
        if (newsLeft + marketLeft > 0) {
            reply.m_EndOfDwnld = 'N';
        }
    }

    // Adds three entries to every reply: market phases, market-wide totals and board totals. None
    // of them depends on what the request asked for.
    void AddStatistics(inx::TTransactionTypeResponse& reply) {
        auto phases = std::make_unique<inx::TMktStatsData>();
        // Pairs of exchange and product. Each one is reported with the same phase and the same
        // trading hours.
        for (const auto& [exchange, product] :
             {std::pair{0, 2}, std::pair{1, 2}, std::pair{0, 5}}) {
            inx::TMktStatsRec r;
            r.m_StatusType = 0;
            pelk::common::SetText(r.m_StatusID, "M");
            r.m_ExchangeID = exchange;
            r.m_ProductCode = product;
            r.m_CIFCode = 0;
            // Fixed, whatever the simulator's clock says, so the market is reported open outside
            // the hours given below too.
            r.m_MktPhase = 2;  // open
            r.m_TrdStartTime = 91500;
            r.m_trdEndTime = 153000;
            r.m_BroadcastTime = simulator_.Time() / 1000;
            phases->AddEntry(r);
        }
        // Everything that reads or fills the phases has to come before the move into the
        // statistics entry, which leaves this pointer null.
        phases->m_NoOfRecords = static_cast<int16_t>(phases->Entries().size());
        phases->m_LastRespDate = simulator_.Date();
        inx::TIdxNewsQryResponse stats;
        stats.m_EntryType = inx::kMarketStatsEntry;
        stats.AddEntry(std::move(phases));
        stats.m_NoOfEntries = 1;
        reply.AddIdxNewsQryResp(std::move(stats));

        const auto feed = Feed();
        // Without a feed the default counts are used, so the two entries of totals are still sent.
        const MarketCounts counts = feed ? feed->Counts() : MarketCounts{};
        const int32_t gainers = counts.gainers, losers = counts.losers,
                      unchanged = counts.unchanged, trades = counts.trades, volume = counts.volume;
        const int64_t turnover = counts.turnover;
        auto wise = std::make_unique<inx::TMarketWise>(true);
        wise->m_TotalTrades = trades;
        wise->m_TotalVolume = volume;
        wise->m_TotalTurnover = turnover;
        wise->m_Gainers = static_cast<int16_t>(gainers);
        wise->m_Losers = static_cast<int16_t>(losers);
        wise->m_Unchanged = static_cast<int16_t>(unchanged);
        inx::TIdxNewsQryResponse marketWise;
        marketWise.m_EntryType = inx::kMarketWiseEntry;
        marketWise.AddEntry(std::move(wise));
        marketWise.m_NoOfEntries = 1;
        reply.AddIdxNewsQryResp(std::move(marketWise));
        // The one board reported carries the same trades, volume and turnover as the market-wide
        // entry.
        auto board = std::make_unique<inx::TBoardWise>();
        board->m_BoardId[0] = 'M';
        board->m_TotalTrades = trades;
        board->m_TotalVolume = volume;
        board->m_EightByteValue = turnover;
        inx::TIdxNewsQryResponse boardWise;
        boardWise.m_EntryType = inx::kBoardWiseEntry;
        boardWise.AddEntry(std::move(board));
        boardWise.m_NoOfEntries = 1;
        reply.AddIdxNewsQryResp(std::move(boardWise));
    }

public:
    // The reference is handed out without taking the mutex, so the control commands and the stop
    // hook reach the stream without waiting for a handler to finish.
    PriceStreamPush& stream() { return stream_; }

private:
    Simulator& simulator_;
    // Guards the settings, the archive and the kept rankings. The public handlers and setters take
    // it, and the private helpers expect it to be held already: it is not recursive, so locking it
    // again inside a helper would hang or worse.
    std::mutex mutex_;
    // Must stay declared after simulator_, because members are initialised in order of declaration
    // and this one is built from that reference.
    PriceStreamPush stream_{simulator_};
    int32_t rc_ = 0;
    size_t newsPage_ = 2;
    bool foreignNews_ = false;
    // Empty means not built yet; both news handlers test for that before reading it.
    std::vector<gen::NewsItem> archive_;
    // The last rankings of the top ten by kind (exchange, kind, group) and the stamp their
    // first block went out with, the oldest dropped first.
    using RankingKey = std::tuple<int32_t, int32_t, char, int64_t>;
    static constexpr size_t kKeptRankings = 32;
    std::map<RankingKey, std::vector<InstrumentState>> ranked_;
    // The keys of ranked_ in order of arrival. Whatever stores a ranking must also push its key
    // here, or that ranking would never be dropped.
    std::deque<RankingKey> rankedOrder_;
};

// One set of slots for the whole process, made on the first call and shared by the simulators that
// register.
FamilySlots<MarketData>& Slots() {
    static FamilySlots<MarketData> slots;
    return slots;
}

// The whole text must be a number that fits 32 bits. "12" and "-5" pass, while "12ms", "+12", "
// 12", an empty text and an overflowing one give no value. Checking the end pointer is what
// rejects "12ms", which the parser alone would read as 12.
std::optional<int32_t> Whole(const std::string& text) {
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return v;
}

}  // namespace

// The handlers and commands capture the slot by value and ask it for the MarketData at each call,
// instead of holding on to one object.
void RegisterMarketDataFamily(Simulator& simulator) {
    auto slot =
        Slots().Add(simulator, [](Simulator& s) { return std::make_shared<MarketData>(s); });
    simulator.Handle("PRICQRYQ", [slot](Request& r) { slot->Get()->OnPriceQuery(r); });
    simulator.Handle("IDXNEWSQ", [slot](Request& r) { slot->Get()->OnIndexNews(r); });
    simulator.Handle("TOPTENRQ", [slot](Request& r) { slot->Get()->OnTopTen(r); });
    simulator.Handle("MSGDLDRQ", [slot](Request& r) { slot->Get()->OnNewsDownload(r); });
    simulator.AddControl(ControlVerb::Set, "marketdata",
                         "rc <n> | newspage <n> | foreignnews 0|1 | streamperiod <ms>",
                         [slot](ControlArgs a) -> std::optional<std::string> {
                             if (a.size() != 2) {
                                 return std::nullopt;
                             }
                             const auto n = Whole(a[1]);
                             if (!n) {
                                 return std::nullopt;
                             }
                             // Any whole number is taken as a response code, negative ones
                             // included. The other settings check their range as part of the
                             // match, so a value such as "newspage 0" falls through to the last
                             // branch and is refused like an unknown name.
                             if (a[0] == "rc") {
                                 slot->Get()->SetResponseCode(*n);
                             } else if (a[0] == "foreignnews" && (*n == 0 || *n == 1)) {
                                 slot->Get()->SetForeignNews(*n == 1);
                             } else if (a[0] == "newspage" && *n > 0) {
                                 slot->Get()->SetNewsPage(static_cast<size_t>(*n));
                             } else if (a[0] == "streamperiod" && *n >= 0) {
                                 slot->Get()->stream().SetPeriod(std::chrono::milliseconds(*n));
                             } else {
                                 return std::nullopt;
                             }
                             return "ok";
                         });
    simulator.AddControl(ControlVerb::Inject, "marketdata", "streamprices | corruptzlib",
                         [slot](ControlArgs a) -> std::optional<std::string> {
                             if (a.size() != 1) {
                                 return std::nullopt;
                             }
                             PriceStreamPush& stream = slot->Get()->stream();
                             if (a[0] == "streamprices") {
                                 // The reply carries the number that Push returns, after the "ok".
                                 return "ok " + std::to_string(stream.Push(true));
                             }
                             if (a[0] == "corruptzlib") {
                                 stream.SendCorrupt();
                                 return "ok";
                             }
                             return std::nullopt;
                         });
    simulator.AddControl(
        ControlVerb::Dump, "marketdata", "", [slot](ControlArgs) -> std::optional<std::string> {
            std::string out;
            // One line for each streamed instrument, such as "streamed 0 ABC", and then "ok". With
            // nothing streamed the answer is the "ok" alone.
            for (const auto& [symbol, exchange] : slot->Get()->stream().Watched()) {
                out += "streamed " + std::to_string(exchange) + " " + symbol + "\n";
            }
            return out + "ok";
        });
    // The stream was built on the simulator, so its pushing is ended when the simulator stops.
    simulator.AtStop([slot] { slot->Get()->stream().Stop(); });
}

}  // namespace pelk::sim
