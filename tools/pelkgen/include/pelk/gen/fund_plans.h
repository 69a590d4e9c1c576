#pragma once
// The investors' systematic plans (investment, transfer and withdrawal plans in every state)
// and the histories of fund orders, from the same seed as the fund profiles. pelksim answers the
// plan books, a plan's cancellation and the order history query from them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/gen/options.h"

namespace pelk::gen {

// The plan kinds, numbered as the fund book asks for their books.
inline constexpr int32_t kInvestmentPlan = 13;  // SIP
inline constexpr int32_t kTransferPlan = 16;    // STP
inline constexpr int32_t kWithdrawalPlan = 17;  // SWP

// The plan states, as indices of the plan status codes "1", "2", "3", " ", "P"; the systematic
// book reads 1 as cancelled and 2 as completed.
inline constexpr int32_t kPlanActive = 0;
inline constexpr int32_t kPlanCancelled = 1;
inline constexpr int32_t kPlanCeased = 2;
inline constexpr int32_t kPlanPending = 4;

struct FundPlan {
    std::string planNo;  // "SIP", "STP" or "SWP" and digits, unique for the day
    std::string client;
    int32_t kind = kInvestmentPlan;
    int32_t side = 0;  // the transaction side: 0 purchase, 2 switch, 3 redemption
    std::string fromScheme;
    std::string toScheme;   // a transfer plan's target scheme; empty otherwise
    int64_t amount1e4 = 0;  // each instalment's amount (investment and transfer plans)
    int64_t units1e4 = 0;   // each instalment's units (withdrawal plans)
    int32_t regDate = 0;
    int32_t startDate = 0;
    int32_t endDate = 0;
    std::string schedule;  // "05 of every month"
    char frequency = 'M';  // 'M' monthly, 'Q' quarterly
    int32_t instalments = 0;
    int32_t made = 0;  // instalments made so far
    int32_t lastTxnDate = 0;
    int32_t nextTxnDate = 0;
    int32_t status = kPlanActive;
    int64_t balance1e4 = 0;  // what the instalments still to come amount to
};

// The plans of every other investor, in the investors' order: the kinds and states in turn, so
// that each kind has plans in every state. The first investor has one of each kind.
std::vector<FundPlan> BuildFundPlans(const Options& options);

// One event in a fund order's life; the event is an index of the order event codes ("EN",
// "MQ", "AC", ...). Times are hhmmssmmm.
struct FundOrderEvent {
    int32_t event = 0;
    std::string user;
    std::string remarks;
    int64_t amount1e4 = 0;
    int64_t units1e4 = 0;
    int32_t date = 0;
    int64_t time = 0;
    int32_t exchangeDate = 0;  // 0 for the events the exchange has no part in
    int64_t exchangeTime = 0;
};

// What a history is made from: the order as the book holds it.
struct FundOrderFacts {
    std::string orderId;
    std::string client;
    int64_t amount1e4 = 0;
    int64_t units1e4 = 0;
    int32_t date = 0;
    int32_t time = 0;  // hhmmss of the order
    bool cancelled = false;
};

// The events of an order from its request on, times rising: requested, bank requested, then as
// far as the seed and the order's number take it (payment, upload, the exchange, the registrar),
// a rejected payment for some; a cancelled order's request and cancellation. One to seven
// events; the same order always has the same history.
std::vector<FundOrderEvent> BuildFundOrderHistory(const FundOrderFacts& order, uint64_t seed);

// The error code a rejected payment's event carries as its remarks, the code's number as text.
inline constexpr int32_t kPaymentNotReceived = 705;
// The order book's status word once a history event is the order's last: the book says what the
// trail ends with.
int32_t FundBookStatusOf(int32_t event);

}  // namespace pelk::gen
