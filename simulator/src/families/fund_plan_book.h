#pragma once
// The fund family's systematic plans and order histories ("IPOQRYRQ" of the plan book kinds
// G, K, L, the cancellation J, the history M and the plan detail request): the answers built
// from pelkgen's plans and each order's history. The family calls it under its own lock, after
// its rights check has said which investors the session may see.
//
// A plan book comes in blocks of kPlanPage plans, 'N' while more remain. The client asks for
// the next block with the same request, so the book keeps where each session's book stands
// and starts again when a request differs or the last block has gone. A history comes in blocks
// of kHistoryPage events, each continued after the time of the last event sent.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "pelk/fundbooks/book_requests.h"
#include "pelk/gen/fund_plans.h"
#include "pelk/sim/fund_schemes.h"

namespace pelk::sim {

class FundPlanBook {
public:
    static constexpr size_t kPlanPage = 5;
    static constexpr size_t kHistoryPage = 4;

    // A reply body, or the response code of a refusal.
    struct Answer {
        std::vector<uint8_t> body;
        int32_t rc = 0;
    };
    using Visible = std::function<bool(const std::string& client)>;

    FundPlanBook(std::vector<gen::FundPlan> plans, FundSchemeCatalogue schemes)
        : plans_(std::move(plans)), schemes_(std::move(schemes)) {}

    // Whether a request body is the plan detail request rather than a book query.
    static bool IsDetailRequest(common::ConstBytes body);

    // The plans of a kind (13, 16, 17) the session may see, in blocks.
    Answer Book(int session, const fundbooks::TOrderLookupRequest& q, const Visible& visible);
    // Cancels the plan the request names: its confirmation is the plan in its new state.
    Answer Cancel(const fundbooks::TOrderLookupRequest& q, const Visible& visible);
    // One plan, as a book of one block.
    Answer Detail(const fundbooks::TSystmaticDetailRequest& q, const Visible& visible);
    // The history of an order after the time the request continues from.
    // Events stamped after upTo (hhmmssmmm; 0 for none) have not happened yet and are left out,
    // the order's request always given.
    static Answer History(const gen::FundOrderFacts& order, int64_t after, uint64_t seed,
                          int64_t upTo = 0);
    // The history of an order whose events are known, after the time the request continues from.
    static Answer History(const std::string& orderId,
                          const std::vector<gen::FundOrderEvent>& events, int64_t after);
    // The events of an order that have happened by upTo, as History gives them.
    static std::vector<gen::FundOrderEvent> Happened(const gen::FundOrderFacts& order,
                                                     uint64_t seed, int64_t upTo);

    const std::vector<gen::FundPlan>& plans() const { return plans_; }
    // A plan registered today, after those of the data.
    void Register(gen::FundPlan plan) { plans_.push_back(std::move(plan)); }
    // The plan of that number; null when there is none.
    const gen::FundPlan* Find(std::string_view planNo) const;
    // A plan as the kept day left it: in place of the plan of its number, else registered.
    void Restore(gen::FundPlan plan);

    // Where a plan book block and a history block hold their 16-bit record counts.
    static constexpr size_t kPlanCountAt = 6;
    static constexpr size_t kHistoryCountAt = 44;
    // The block's count made one more than the records it holds (a bad block for the client).
    static void OverCount(Answer& answer, size_t countAt);

private:
    using CursorKey = std::tuple<int32_t, std::string, int32_t, int32_t>;

    std::vector<gen::FundPlan> plans_;
    FundSchemeCatalogue schemes_;
    std::map<int, std::pair<CursorKey, size_t>> cursors_;  // session -> request, plans sent
};

}  // namespace pelk::sim
