/*
 * Builds the packed reply bodies for systematic plans and fund order histories, working on the
 * plan list the object owns. Book, Cancel and Detail pick plans, put the caller's visibility test
 * to the plan's client, and hand the result to Block, which turns each plan into a record and
 * packs the whole. A book longer than one page leaves a cursor under its session, so a later call
 * can depend on the one before. The history functions keep no state: Happened decides which events
 * exist yet and History sends those after a given time. A refusal is an empty body with a non-zero
 * code.
 */
#include "fund_plan_book.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "pelk/common/strings.h"
#include "pelk/fundbooks/order_history.h"
#include "pelk/fundbooks/plan_book.h"
#include "pelk/sim/fund_schemes.h"

namespace pelk::sim {
namespace {

namespace fb = fundbooks;
using Bytes = std::vector<uint8_t>;

constexpr int32_t kOrderNotFound = 16;
constexpr int32_t kNoData = 100;
// A body of this size or longer is taken for a book query, whatever its first byte.
constexpr size_t kSmallestBookQuery = 126;  // the book query request with empty names

std::string Trim(std::string_view text) {
    return std::string(common::TrimPad(text, ' '));
}

// The plan kinds as the systematic query-type codes "G", "L", "K" number them.
int32_t SystematicIndexOf(int32_t kind) {
    switch (kind) {
        case gen::kInvestmentPlan:
            return 0;
        case gen::kWithdrawalPlan:
            return 1;
        case gen::kTransferPlan:
            return 2;
        // Any other kind gets 3, a value none of the three plan kinds uses.
        default:
            return 3;
    }
}

common::TVarString Name(std::string_view text) {
    common::TVarString v;
    v.Assign(text);
    return v;
}

// A plan's units and balance go out as plain numbers, unlike its amount in 1/10000: the book
// shows them as they come.
int64_t Whole(int64_t tenThousandths) {
    // Adds half a unit away from zero because the division truncates: 12345 gives 17345 / 10000 =
    // 1, 15000 gives 2 and -15000 gives -2.
    return (tenThousandths + (tenThousandths < 0 ? -5000 : 5000)) / 10000;
}

// A pending plan counts as running too: it can be cancelled and still shows instalments left.
bool Running(const gen::FundPlan& p) {
    return p.status == gen::kPlanActive || p.status == gen::kPlanPending;
}

fb::TSysTxnRec RecordOf(const gen::FundPlan& p, const FundSchemeCatalogue& schemes) {
    fb::TSysTxnRec r;
    r.SetSystmaticTxnNo(p.planNo);
    r.SetIPOOrderVerb(p.side);
    r.SetRegDate(p.regDate);
    r.SetFromSchemeName(Name(schemes.Name(p.fromScheme)));
    // An empty target scheme stays empty without a lookup.
    r.SetToSchemeName(Name(p.toScheme.empty() ? p.toScheme : schemes.Name(p.toScheme)));
    r.SetAmount(p.amount1e4);
    r.SetUnits(Whole(p.units1e4));
    r.SetSysTxnStartDate(p.startDate);
    r.SetSysTxnEndDate(p.endDate);
    r.SetSystmaticFreq(p.schedule);
    r.SetNoOfTxns(p.instalments);
    r.SetLastTxnDate(p.lastTxnDate);
    r.SetNextTxnDate(p.nextTxnDate);
    // A plan of 12 instalments with 4 made shows 8 left; one no longer running shows 0, however
    // many were never made.
    r.SetBalanceTxns(Running(p) ? p.instalments - p.made : 0);
    r.SetIPOSysTxnSts(p.status);
    r.SetInvestmentFreq(p.frequency);
    r.SetBalance(Whole(p.balance1e4));
    return r;
}

template <typename M>
Bytes PackedReply(const M& m) {
    // The buffer must hold the largest block, so a larger kPlanPage or kHistoryPage has to be
    // checked against this size. A Pack result of zero or less becomes an empty body.
    Bytes out(6144);
    const int n = m.Pack(out);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// One block of plans of a kind; the trailer counts the plans sent so far and their balance.
Bytes Block(int32_t kind, const std::vector<const gen::FundPlan*>& plans, bool more,
            int32_t sentBefore, const FundSchemeCatalogue& schemes) {
    fb::TSystmaticTxnsResp r;
    r.SetSysQueryType(SystematicIndexOf(kind));
    r.SetCIFCode("MF");
    r.SetEndOfBlock(more ? 'N' : 'Y');
    r.SetDescriptionFlag('Y');
    int64_t balance = 0;
    for (const gen::FundPlan* p : plans) {
        r.AddRecord(RecordOf(*p, schemes));
        // Adds the rounded balances, not the exact ones, so the sum agrees with the figures shown
        // in this block's records.
        balance += Whole(p->balance1e4);
    }
    r.SetNoOfRecords(static_cast<int16_t>(plans.size()));
    r.SetTrailerNo(sentBefore + static_cast<int32_t>(plans.size()));
    r.SetTrailerValue(balance);
    return PackedReply(r);
}

}  // namespace

void FundPlanBook::OverCount(Answer& answer, size_t countAt) {
    std::vector<uint8_t>& b = answer.body;
    // A body too short to hold the count is left alone, which covers the empty body of a refusal.
    if (b.size() < countAt + 2) {
        return;
    }
    // The count is stored high byte first: 00 05 becomes 00 06, 00 FF becomes 01 00, and FF FF
    // wraps to 00 00.
    const auto count = static_cast<uint16_t>((b[countAt] << 8 | b[countAt + 1]) + 1);
    b[countAt] = static_cast<uint8_t>(count >> 8);
    b[countAt + 1] = static_cast<uint8_t>(count);
}

bool FundPlanBook::IsDetailRequest(common::ConstBytes body) {
    return !body.empty() && body.size() < kSmallestBookQuery &&
           (body[0] == 'G' || body[0] == 'L' || body[0] == 'K');
}

// Filters the plans afresh on each call and then cuts one page out of the result. With 12 matching
// plans and pages of 5, three equal requests send plans 1-5, 6-10 and 11-12, and a fourth starts
// again at the first.
FundPlanBook::Answer FundPlanBook::Book(int session, const fb::TOrderLookupRequest& q,
                                        const Visible& visible) {
    const int32_t kind = q.GetIPOQueryType();
    const int32_t from = q.GetStartDate();
    const int32_t to = q.GetEndDate();
    std::vector<const gen::FundPlan*> list;
    for (const gen::FundPlan& p : plans_) {
        // A date bound of zero or less is open; a set bound includes its own day.
        if (p.kind == kind && visible(p.client) && (from <= 0 || p.regDate >= from) &&
            (to <= 0 || p.regDate <= to)) {
            list.push_back(&p);
        }
    }
    // The same request again continues the book where its last block ended.
    const CursorKey key{kind, Trim(q.GetUserCode()), from, to};
    size_t start = 0;
    if (const auto it = cursors_.find(session); it != cursors_.end() && it->second.first == key) {
        // The list may have become shorter since the last block; without this limit the page's
        // iterators could start past its end.
        start = std::min(it->second.second, list.size());
    }
    const size_t end = std::min(list.size(), start + kPlanPage);
    const bool more = end < list.size();
    if (more) {
        // A session has one cursor, so another long book asked for in between takes its place, and
        // a short one removes it.
        cursors_[session] = {key, end};
    } else {
        cursors_.erase(session);
    }
    const std::vector<const gen::FundPlan*> page(list.begin() + static_cast<std::ptrdiff_t>(start),
                                                 list.begin() + static_cast<std::ptrdiff_t>(end));
    return {Block(kind, page, more, static_cast<int32_t>(start), schemes_), 0};
}

const gen::FundPlan* FundPlanBook::Find(std::string_view planNo) const {
    const auto it = std::find_if(plans_.begin(), plans_.end(),
                                 [&](const gen::FundPlan& p) { return p.planNo == planNo; });
    // The pointer leads into the plan list. Register or Restore may move the list's elements, so
    // it must not be kept across those calls.
    return it == plans_.end() ? nullptr : &*it;
}

void FundPlanBook::Restore(gen::FundPlan plan) {
    const auto it = std::find_if(plans_.begin(), plans_.end(),
                                 [&](const gen::FundPlan& p) { return p.planNo == plan.planNo; });
    // A replaced plan keeps its position in the list, and with it its place in the book.
    if (it != plans_.end()) {
        *it = std::move(plan);
    } else {
        plans_.push_back(std::move(plan));
    }
}

FundPlanBook::Answer FundPlanBook::Cancel(const fb::TOrderLookupRequest& q,
                                          const Visible& visible) {
    const std::string planNo = Trim(q.GetOrderCode());
    const auto it = std::find_if(plans_.begin(), plans_.end(),
                                 [&](const gen::FundPlan& p) { return p.planNo == planNo; });
    // A plan the session may not see is as unknown as one that does not exist; a plan that has
    // ceased or was cancelled cannot be cancelled.
    if (it == plans_.end() || !visible(it->client) || !Running(*it)) {
        return {{}, kOrderNotFound};
    }
    // The plan is changed before Block reads it, so the confirmation shows the cancelled status,
    // no next date, no instalments left and a zero balance.
    it->status = gen::kPlanCancelled;
    it->nextTxnDate = 0;
    it->balance1e4 = 0;
    return {Block(it->kind, {&*it}, false, 0, schemes_), 0};
}

FundPlanBook::Answer FundPlanBook::Detail(const fb::TSystmaticDetailRequest& q,
                                          const Visible& visible) {
    const std::string planNo = Trim(q.GetPelkOrderID());
    const auto it = std::find_if(plans_.begin(), plans_.end(), [&](const gen::FundPlan& p) {
        // The right number under the wrong kind is not found. Unlike Cancel, this also answers for
        // plans that are no longer running.
        return p.planNo == planNo && SystematicIndexOf(p.kind) == q.GetSysQueryType();
    });
    if (it == plans_.end() || !visible(it->client)) {
        return {{}, kOrderNotFound};
    }
    return {Block(it->kind, {&*it}, false, 0, schemes_), 0};
}

std::vector<gen::FundOrderEvent> FundPlanBook::Happened(const gen::FundOrderFacts& order,
                                                        uint64_t seed, int64_t upTo) {
    std::vector<gen::FundOrderEvent> events = gen::BuildFundOrderHistory(order, seed);
    if (upTo > 0) {
        // A cancellation has happened once asked for: its events stay.
        constexpr int32_t kCancelRequested = 5;
        constexpr int32_t kCancelled = 6;
        std::vector<gen::FundOrderEvent> happened;
        for (size_t i = 0; i < events.size(); ++i) {
            const int32_t e = events[i].event;
            // The first event stays even when stamped after upTo. With upTo 103000000 a later
            // event at 110500000 is dropped, unless it belongs to a cancellation.
            if (i == 0 || events[i].time <= upTo || e == kCancelRequested || e == kCancelled) {
                happened.push_back(events[i]);
            }
        }
        events = std::move(happened);
    }
    return events;
}

FundPlanBook::Answer FundPlanBook::History(const gen::FundOrderFacts& order, int64_t after,
                                           uint64_t seed, int64_t upTo) {
    return History(order.orderId, Happened(order, seed, upTo), after);
}

FundPlanBook::Answer FundPlanBook::History(const std::string& orderId,
                                           const std::vector<gen::FundOrderEvent>& events,
                                           int64_t after) {
    fb::TMfOrderHisRsp r;
    r.SetQueryType(fb::kOrderHistoryKind);
    r.SetCIFCode(9);
    r.SetOrderCode(orderId);
    r.SetFlag('Y');
    r.SetExchangeRefNo("X" + orderId);
    r.SetEndOfBlock('Y');
    for (const gen::FundOrderEvent& e : events) {
        // The comparison includes equality because the event at exactly this time was the last one
        // of the previous block.
        if (e.time <= after) {
            continue;
        }
        // Tested only when a further event is waiting, so exactly four events end with 'Y', while
        // a fifth turns the flag to 'N' and waits for the next request.
        if (r.Entries().size() == kHistoryPage) {
            r.SetEndOfBlock('N');
            break;
        }
        fb::TMfOrderHisRec h;
        h.SetAmount(e.amount1e4);
        h.SetUnits(e.units1e4);
        h.SetUserCode(e.user);
        h.SetRejectRemarks(e.remarks);
        h.SetOrderEvent(e.event);
        h.SetPelkDate(e.date);
        h.SetPelkTime(e.time);
        h.SetExchDate(e.exchangeDate);
        h.SetExchTime(e.exchangeTime);
        r.AddEntry(h);
    }
    // Finding nothing is a refusal only for a continued request; a first request, with after at 0,
    // gets a block without entries.
    if (r.Entries().empty() && after > 0) {
        return {{}, kNoData};
    }
    r.SetNoOfRecords(static_cast<int16_t>(r.Entries().size()));
    return {PackedReply(r), 0};
}

}  // namespace pelk::sim
