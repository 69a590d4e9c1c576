// The investors' systematic plans and the histories of fund orders.
#include "pelk/gen/fund_plans.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>

#include "pelk/gen/fund_profiles.h"
#include "pelk/gen/session_date.h"

namespace pelk::gen {
namespace {

// Indices of the order event codes.
constexpr int32_t kRequested = 0;
// FundBookStatusOf translates these values into status words, so a new event needs a case there as
// well or it shows as 0.
constexpr int32_t kModificationRequested = 1;
constexpr int32_t kCancelRequested = 5;
constexpr int32_t kCancelledEvent = 6;
constexpr int32_t kUploaded = 9;
constexpr int32_t kExchangeAccepted = 15;
constexpr int32_t kBankRequested = 18;
constexpr int32_t kPaymentAccepted = 20;
constexpr int32_t kPaymentRejected = 21;
constexpr int32_t kSentToRegistrar = 22;
constexpr int32_t kProcessed = 23;

constexpr std::array<int32_t, 3> kKinds = {kInvestmentPlan, kTransferPlan, kWithdrawalPlan};
// BuildFundPlans moves to the next state only after a full round of kinds, so every kind meets
// every state within twelve plans.
constexpr std::array<int32_t, 4> kStates = {kPlanActive, kPlanCeased, kPlanCancelled, kPlanPending};

// yyyymmdd moved by whole months, the day kept (plans run on days 1 to 28).
int32_t AddMonths(int32_t date, int32_t months) {
    // Months are counted from 0 here, and division truncates towards zero, hence the correction
    // for a negative remainder. 20240115 moved by -3 gives month -3, which becomes 9 with the year
    // lowered to 2023: 20231015.
    const int32_t day = date % 100;
    int32_t month = date / 100 % 100 - 1 + months;
    int32_t year = date / 10000 + month / 12;
    month %= 12;
    if (month < 0) {
        month += 12;
        --year;
    }
    return year * 10000 + (month + 1) * 100 + day;
}

// Replaces the last two digits without checking them; a day of 1 to 28 is valid in every month.
int32_t WithDay(int32_t date, int32_t day) {
    return date / 100 * 100 + day;
}

std::string Numbered(const char* prefix, int n) {
    char text[24];
    std::snprintf(text, sizeof text, "%s%07d", prefix, n);
    return text;
}

constexpr int64_t kDayEndMs = 86399999;

// Takes the digits apart in pairs: 91530 is 9 h, 15 min and 30 s, so 33,330 seconds and 33,330,000
// ms.
int64_t MsOfDay(int32_t hhmmss) {
    return (hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100) * int64_t{1000};
}

// Milliseconds of the day as hhmmssmmm.
int64_t Stamp(int64_t ms) {
    // The cap keeps a time past midnight from turning into hour 24, as when three seconds are
    // added to a late event. For example, 33,330,250 ms gives 91530250.
    ms = std::min(ms, kDayEndMs);
    const int64_t s = ms / 1000;
    return (s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60) * 1000 + ms % 1000;
}

}  // namespace

std::vector<FundPlan> BuildFundPlans(const Options& options) {
    const std::vector<FundProfile> profiles = BuildFundProfiles(options);
    const int32_t today = SessionDate(options);
    // Plans have a generator of their own, so draws added here leave the profiles as they were.
    std::mt19937_64 random(options.seed ^ 0x53495053ULL);
    std::vector<FundPlan> plans;
    int serial = 1;
    size_t turn = 0;
    // Every second investor is considered. One without folios is passed over without using up a
    // serial number or a turn.
    for (size_t i = 0; i < profiles.size(); i += 2) {
        const FundProfile& p = profiles[i];
        if (p.folios.empty()) {
            continue;
        }
        // The first investor has a plan of each kind; the others one, the kinds in turn.
        const size_t count = i == 0 ? kKinds.size() : 1;
        // The turn runs on across investors. Turns 0 to 2 are one plan of each kind, all active;
        // turns 3 to 5 are the same kinds, ceased.
        for (size_t k = 0; k < count; ++k, ++turn) {
            FundPlan plan;
            plan.kind = kKinds[turn % kKinds.size()];
            plan.status = kStates[turn / kKinds.size() % kStates.size()];
            const char* prefix = plan.kind == kInvestmentPlan ? "SIP"
                                 : plan.kind == kTransferPlan ? "STP"
                                                              : "SWP";
            plan.planNo = Numbered(prefix, serial++);
            plan.client = p.id;
            plan.fromScheme = p.folios[turn % p.folios.size()].scheme;
            plan.side = plan.kind == kInvestmentPlan ? 0 : plan.kind == kTransferPlan ? 2 : 3;
            if (plan.kind == kTransferPlan) {
                plan.toScheme = p.folios[(turn + 1) % p.folios.size()].scheme;
                // A transfer needs two different schemes. With a single folio both picks are the
                // same, so the target becomes scheme 1, or scheme 2 if the source is scheme 1.
                if (plan.toScheme == plan.fromScheme) {
                    plan.toScheme = SchemeCode(plan.fromScheme == SchemeCode(1) ? 2 : 1);
                }
            }
            // A withdrawal is set in units and the other kinds in money; the balance below relies
            // on just one of the two being filled.
            if (plan.kind == kWithdrawalPlan) {
                plan.units1e4 = static_cast<int64_t>(1 + random() % 20) * 10000;
            } else {
                plan.amount1e4 = static_cast<int64_t>(1 + random() % 10) * 1000 * 10000;
            }
            const int32_t day = static_cast<int32_t>(1 + random() % 28);
            plan.frequency = random() % 4 == 0 ? 'Q' : 'M';
            const int32_t step = plan.frequency == 'Q' ? 3 : 1;
            plan.instalments = static_cast<int32_t>(6 + random() % 31);
            // Today's day may not exist in the earlier month, such as the 31st in February;
            // WithDay replaces it before the date is kept.
            plan.regDate = WithDay(AddMonths(today, -static_cast<int32_t>(1 + random() % 12)), day);
            // After a registration only one month back, the start can still lie ahead of today;
            // the loop below then counts no instalments.
            plan.startDate = WithDay(AddMonths(plan.regDate, 1), day);
            // The start date is itself the first instalment, hence one step fewer. Six quarterly
            // ones from 20240110 end 15 months later, on 20250410.
            plan.endDate = AddMonths(plan.startDate, step * (plan.instalments - 1));
            char schedule[24];
            std::snprintf(schedule, sizeof schedule, "%02d of every %s", day,
                          plan.frequency == 'Q' ? "quarter" : "month");
            plan.schedule = schedule;
            int32_t made = 0;
            int32_t last = 0;
            // Counts the instalments due up to and including today; dates as yyyymmdd compare in
            // calendar order.
            for (int32_t d = plan.startDate; d <= today && made < plan.instalments;
                 d = AddMonths(d, step)) {
                last = d;
                ++made;
            }
            if (plan.status == kPlanPending) {
                made = 0;  // registered, not yet started
                last = 0;
            }
            plan.made = made;
            plan.lastTxnDate = last;
            const bool running = plan.status == kPlanActive || plan.status == kPlanPending;
            // Zero stands for no further transaction: the plan was ceased or cancelled, or all its
            // instalments are made.
            plan.nextTxnDate = running && made < plan.instalments
                                   ? (last == 0 ? plan.startDate : AddMonths(last, step))
                                   : 0;
            const int32_t left = running ? plan.instalments - made : 0;
            // The balance is in money or in units, according to the plan's kind. Four instalments
            // left at 50,000,000 give 200,000,000.
            plan.balance1e4 = left * (plan.amount1e4 != 0 ? plan.amount1e4 : plan.units1e4);
            plans.push_back(std::move(plan));
        }
    }
    return plans;
}

std::vector<FundOrderEvent> BuildFundOrderHistory(const FundOrderFacts& order, uint64_t seed) {
    // The order id is mixed into the seed, so a history depends only on its own order and not on
    // how many were built before it.
    uint64_t key = seed ^ 0x48495354ULL;
    for (const char c : order.orderId) {
        key = key * 131 + static_cast<unsigned char>(c);
    }
    std::mt19937_64 random(key);
    std::vector<int32_t> events = {kRequested, kBankRequested};
    if (order.cancelled) {
        // Cancellation is tested first, so the book's cancelled orders end in a cancelled event
        // whatever the draws say.
        events.insert(events.end(), {kCancelRequested, kCancelledEvent});
    } else if (random() % 6 == 0) {
        events.push_back(kPaymentRejected);
    } else {
        constexpr std::array<int32_t, 5> kOnward = {kPaymentAccepted, kUploaded, kExchangeAccepted,
                                                    kSentToRegistrar, kProcessed};
        // The stage is 0 to 5 steps of the onward path: 0 leaves the order waiting for the bank, 2
        // ends at uploaded and 5 at processed.
        const size_t stage = random() % (kOnward.size() + 1);
        events.insert(events.end(), kOnward.begin(), kOnward.begin() + stage);
    }
    std::vector<FundOrderEvent> out;
    // Times rise strictly, the client continuing a history after the last time it was sent; a
    // late order's events are packed closer before the day ends.
    int64_t at = std::min(MsOfDay(order.time), kDayEndMs - static_cast<int64_t>(events.size()));
    for (size_t i = 0; i < events.size(); ++i) {
        const int32_t event = events[i];
        FundOrderEvent e;
        e.event = event;
        e.amount1e4 = order.amount1e4;
        e.units1e4 = order.units1e4;
        e.date = order.date;
        e.time = Stamp(at);
        const bool exchange = event == kUploaded || event == kExchangeAccepted;
        e.user = exchange                                           ? "EXCHANGE"
                 : event == kSentToRegistrar || event == kProcessed ? "REGISTRAR"
                                                                    : order.client;
        if (exchange || event == kProcessed) {
            e.exchangeDate = order.date;
            e.exchangeTime = Stamp(at + 3000);
        }
        if (event == kPaymentRejected) {
            e.remarks = std::to_string(kPaymentNotReceived);
        }
        out.push_back(std::move(e));
        const int64_t wanted = static_cast<int64_t>(60 + random() % 300) * 1000;
        const int64_t left = static_cast<int64_t>(events.size() - i - 1);
        if (left > 0) {
            // The gap is the drawn one to six minutes, or an even share of what is left of the day
            // if that is shorter. At 86,399,000 ms with two events to come, the share is 999 / 2 =
            // 499 ms.
            at += std::clamp<int64_t>((kDayEndMs - at) / left, 1, wanted);
        }
    }
    return out;
}

// A plain request and an unknown event both come out as 0.
int32_t FundBookStatusOf(int32_t event) {
    // Status words of the book: 0 requested, 1 processed, 2 rejected, 3 cancelled, 4 ordered,
    // 5 sent to the registrar, 6 modification requested, 8 bank requested, 12 cancel requested,
    // 13 exchange accepted, 15 exchange requested.
    switch (event) {
        case kModificationRequested:
            return 6;
        case kBankRequested:
            return 8;
        case kPaymentAccepted:
            return 4;
        case kPaymentRejected:
            return 2;
        case kUploaded:
            return 15;
        case kExchangeAccepted:
            return 13;
        case kSentToRegistrar:
            return 5;
        case kProcessed:
            return 1;
        case kCancelRequested:
            return 12;
        case kCancelledEvent:
            return 3;
        default:
            return 0;
    }
}

}  // namespace pelk::gen
