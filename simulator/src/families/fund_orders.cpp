// The fund and IPO family: fund order checks and orders, IPO applications and the investor
// detail query, answered from the seeded profiles, schemes and issues.
#include "pelk/sim/fund_orders.h"
#include "pelk/sim/fund_schemes.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>

#include "day_file.h"
#include "fund_plan_book.h"
#include "pelk/common/code_tables.h"
#include "pelk/common/strings.h"
#include "pelk/fundbooks/book_requests.h"
#include "pelk/fundbooks/holdings.h"
#include "pelk/fundbooks/order_book.h"
#include "pelk/fundbooks/order_detail.h"
#include "pelk/funds/fund_messages.h"
#include "pelk/gen/fund_plans.h"
#include "pelk/gen/fund_profiles.h"
#include "pelk/gen/logon_files.h"
#include "pelk/gen/masters.h"
#include "pelk/gen/session_date.h"
#include "pelk/sim/accounts.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/logon.h"
#include "pelk/sim/notifications.h"

namespace pelk::sim {
namespace {

namespace pf = funds;
using Bytes = std::vector<uint8_t>;

// Codes of the workstation's error table.
constexpr int32_t kInvalidInvestor = 9;
constexpr int32_t kInsufficientHoldings = 15;
constexpr int32_t kOrderNotFound = 16;
constexpr int32_t kInvalidResponse = 97;
constexpr int32_t kNoData = 100;
constexpr int32_t kSchemeNotAvailable = 116;
constexpr int32_t kIssueNotOpen = 124;
constexpr int32_t kLateSubmission = 628;
constexpr int32_t kBelowMinimum = 701;
constexpr int32_t kForeignFolio = 702;
constexpr int32_t kExcludedCategory = 703;
constexpr int32_t kOffBand = 704;
// Sides of the transaction type table.
constexpr int32_t kPurchase = 0;
constexpr int32_t kAdditional = 1;
constexpr int32_t kSwitch = 2;
constexpr int32_t kRedeem = 3;
constexpr int32_t kModify = 4;
constexpr int32_t kApplicantQuery = 7;
constexpr int32_t kModifyQuery = 8;
constexpr int32_t kCancel = 16;
// A systematic investment plan's registration: an order that starts a plan.
constexpr int32_t kInvestmentPlan = 11;
// Statuses of the fund status words.
constexpr int32_t kRequested = 0;
constexpr int32_t kCancelled = 3;
constexpr int32_t kModified = 6;
constexpr int32_t kIpoAccepted = 1;
// Events of an order's trail (the order event table).
constexpr int32_t kRequestedEvent = 0;
constexpr int32_t kModificationRequestedEvent = 1;
constexpr int32_t kCancelRequestedEvent = 5;
constexpr int32_t kCancelledEvent = 6;
constexpr int32_t kExchangeAcceptedEvent = 15;
// Statuses of an order leg, as the order detail names them.
constexpr int32_t kLegRequested = 0;
constexpr int32_t kLegRejected = 1;
constexpr int32_t kLegAccepted = 2;
constexpr int32_t kLegExecuted = 3;
constexpr int32_t kLegUploaded = 4;
constexpr int32_t kLegExchangeAccepted = 6;
constexpr int32_t kLegCancelled = 9;
constexpr int32_t kLegCancelRequested = 10;
// The delivery mode of an order into or out of the depository account.
constexpr int32_t kDemat = 1;
// The book query's codes for "all" of a filter.
constexpr int32_t kAllStatuses = 16;
constexpr int32_t kAllPaymentModes = 5;
constexpr int32_t kAllDeliveryModes = 2;
constexpr int32_t kAllClientTypes = 2;

// The exchange's reference of a bid (1-based), as the entry answer gives it.
std::string BidRefNo(const IpoApplicationRecord& a, int16_t bid) {
    // For order "IP00000007" and bid 2 this gives "EIP000000072". The entry answer, the detail and
    // the bid history build the reference here, so a query that names a bid by it finds the same
    // bid.
    return "E" + a.orderId + std::to_string(bid);
}
// Whether the bid at a 0-based position was cancelled on its own.
bool BidCancelled(const IpoApplicationRecord& a, int16_t index) {
    // A position outside the flags reads as not cancelled, so a flag list shorter than the bids is
    // allowed. Callers that hold a 1-based bid number must take one off first.
    return index >= 0 && static_cast<size_t>(index) < a.bidCancelled.size() &&
           a.bidCancelled[static_cast<size_t>(index)];
}
// An application's value, in 1/10000: its largest live bid's, as its cheque pays it. The book
// row, the detail and the exchange's notices all give this one.
int64_t ApplicationValue(const IpoApplicationRecord& a) {
    // Quantity is in whole shares and price in 1/10000, so the product is already in 1/10000: 50
    // shares at 1200000 make 60000000. The bids are alternatives, hence the largest and not the
    // sum. A cancelled application is worth 0.
    int64_t value = 0;
    for (size_t b = 0; b < a.bids.size(); ++b) {
        if (a.status != kCancelled && !BidCancelled(a, static_cast<int16_t>(b))) {
            value = std::max(value, a.bids[b].first * a.bids[b].second);
        }
    }
    return value;
}

template <typename M>
Bytes Packed(const M& m) {
    // Packs into a scratch buffer and cuts it to the bytes written. When Pack returns zero or less
    // the body comes out empty, and callers send it on without a further test.
    Bytes out(pf::kPackInPlaceScratch);
    const int n = m.Pack(out);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

std::string Trim(std::string_view text) {
    return std::string(common::TrimPad(text, ' '));
}

// What an application or its modification carried beyond its bids: the payment, the joint
// applicants and the address, kept for its detail and its book row.
void Carried(const pf::TIPOOrderAddReq& m, IpoApplicationRecord& a) {
    a.paymentMode = m.m_PaymentMode;
    const auto& cheque = m.m_BankInstrumentTransfer;
    a.chequeBank = Trim(cheque.GetBankName());
    a.chequeBranch = Trim(cheque.GetBranchName());
    a.chequeNo = Trim(cheque.GetChequeorDDNo());
    a.chequeDate = cheque.m_CheckOrDDdate;
    a.chequeAmount1e4 = cheque.m_Amount;
    // A request that leaves the flag at the zero character is stored as 'X', so the book row and
    // the day line carry a printable character.
    a.partPayment = m.m_PartPaymentFlag != 0 ? m.m_PartPaymentFlag : 'X';
    const auto& joint = m.m_DepJointAddInfo;
    a.applicantName2 = Trim(joint.GetApplicantName2());
    a.applicantPan2 = Trim(joint.GetApplicantPAN2());
    a.applicantName3 = Trim(joint.GetApplicantName3());
    a.applicantPan3 = Trim(joint.GetApplicantPAN3());
    // A modification carries no address: the booked one stays.
    std::string address1 = Trim(m.m_AdditionInfo.GetAddressLine1());
    std::string address2 = Trim(m.m_AdditionInfo.GetAddressLine2());
    std::string address3 = Trim(m.m_AdditionInfo.GetAddressLine3());
    // The three lines are replaced together as soon as one of them is filled. A request with only
    // a new first line therefore clears the old second and third, and a mix of two addresses
    // cannot arise.
    if (!address1.empty() || !address2.empty() || !address3.empty()) {
        a.address1 = std::move(address1);
        a.address2 = std::move(address2);
        a.address3 = std::move(address3);
    }
    // Worked out afresh from the bids of this request: one leg with price 0 is enough to mark the
    // application as a cut-off one. A modification without such a leg takes the mark away again.
    a.cutOff = false;
    for (int16_t i = 0; i < m.m_NoOfOrderLegs; ++i) {
        const auto* leg = m.GetLeg(i);
        a.cutOff = a.cutOff || (leg != nullptr && leg->m_BidPrice == 0);
    }
}

// The family's records in the day file, so that a server started again on the same day has
// them: an order or application whole at each change, a folio's or demat holding's units, and
// the numbering.
constexpr std::string_view kFundLine = "fund";
constexpr std::string_view kIpoLine = "ipo";
constexpr std::string_view kFolioLine = "folio";
constexpr std::string_view kDematLine = "demat";
constexpr std::string_view kNumbersLine = "fundnumbers";
constexpr std::string_view kPlanLine = "fundplan";
// Orders are "MF" and applications "IP" with eight digits.
constexpr uint64_t kMaxFundNumber = 99999999;

// The trail closes the line, each event "event,date,time,amount,units,exchange date,exchange
// time,user".
std::string FundLine(const FundOrderRecord& o) {
    // Seventeen fixed fields come first, in the order in which ReadFundLine reads them, and the
    // trail follows with one tab before each event. A field added or moved here must be added or
    // moved in the reader too, or lines kept earlier in the day are misread or passed over.
    std::string line =
        DayLine(DayText(o.orderId), DayText(o.client), DayText(o.scheme), DayText(o.folio), o.side,
                o.amount1e4, o.units1e4, o.status, o.date, o.time, o.exchange, o.paymentMode,
                o.deliveryMode, o.clientType, o.hhmmss, o.live ? 1 : 0, DayText(o.sender));
    for (const gen::FundOrderEvent& e : o.trail) {
        line += "\t" + std::to_string(e.event) + "," + std::to_string(e.date) + "," +
                std::to_string(e.time) + "," + std::to_string(e.amount1e4) + "," +
                std::to_string(e.units1e4) + "," + std::to_string(e.exchangeDate) + "," +
                std::to_string(e.exchangeTime) + "," + DayText(e.user);
    }
    return line;
}

// Takes one event of a trail apart and returns false when a comma is missing or a number does not
// read. The caller then gives up the whole order line, so an order is not restored with part of
// its trail.
bool ReadTrailEvent(std::string_view field, gen::FundOrderEvent& e) {
    // The user comes last and may hold anything but a tab: the seventh comma ends the numbers.
    size_t cut = std::string_view::npos;
    // Each turn starts behind the comma found before, so after seven turns the cut stands at the
    // comma between the exchange time and the user.
    for (size_t i = 0, from = 0; i < 7; ++i, from = cut + 1) {
        cut = field.find(',', from);
        if (cut == std::string_view::npos) {
            return false;
        }
    }
    DayFields numbers(field.substr(0, cut), ',');
    numbers.Number(e.event)
        .Number(e.date)
        .Number(e.time)
        .Number(e.amount1e4)
        .Number(e.units1e4)
        .Number(e.exchangeDate)
        .Number(e.exchangeTime);
    // The user is handed over as a single ready-made field, not split again, so a comma within the
    // name stays part of it.
    DayFields user(std::vector<std::string_view>{field.substr(cut + 1)});
    user.String(e.user);
    return numbers.ok() && user.ok();
}

// Reads the fixed fields in the order FundLine writes them, then takes whatever is left as trail
// events. The record may be partly filled when the result is false, so the caller must drop it. A
// line without an order number is refused because the number is the key of the order map.
bool ReadFundLine(std::string_view line, FundOrderRecord& o) {
    DayFields r(line, '\t');
    r.String(o.orderId)
        .String(o.client)
        .String(o.scheme)
        .String(o.folio)
        .Number(o.side)
        .Number(o.amount1e4)
        .Number(o.units1e4)
        .Number(o.status)
        .Number(o.date)
        .Number(o.time)
        .Number(o.exchange)
        .Number(o.paymentMode)
        .Number(o.deliveryMode)
        .Number(o.clientType)
        .Number(o.hhmmss)
        .Flag(o.live)
        .String(o.sender);
    for (const std::string_view field : r.Rest()) {
        gen::FundOrderEvent e;
        if (!ReadTrailEvent(field, e)) {
            return false;
        }
        o.trail.push_back(std::move(e));
    }
    return r.ok() && !o.orderId.empty();
}

// The frequency character is written as its code, 'M' as 77, and ReadPlanLine turns the number
// back into the character. The order of the fields must stay the same in both functions.
std::string PlanLine(const gen::FundPlan& p) {
    return DayLine(DayText(p.planNo), DayText(p.client), p.kind, p.side, DayText(p.fromScheme),
                   DayText(p.toScheme), p.amount1e4, p.units1e4, p.regDate, p.startDate, p.endDate,
                   DayText(p.schedule), static_cast<int>(static_cast<unsigned char>(p.frequency)),
                   p.instalments, p.made, p.lastTxnDate, p.nextTxnDate, p.status, p.balance1e4);
}

bool ReadPlanLine(std::string_view line, gen::FundPlan& p) {
    DayFields r(line, '\t');
    int frequency = 0;
    r.String(p.planNo)
        .String(p.client)
        .Number(p.kind)
        .Number(p.side)
        .String(p.fromScheme)
        .String(p.toScheme)
        .Number(p.amount1e4)
        .Number(p.units1e4)
        .Number(p.regDate)
        .Number(p.startDate)
        .Number(p.endDate)
        .String(p.schedule)
        .Number(frequency)
        .Number(p.instalments)
        .Number(p.made)
        .Number(p.lastTxnDate)
        .Number(p.nextTxnDate)
        .Number(p.status)
        .Number(p.balance1e4);
    p.frequency = static_cast<char>(frequency);
    // Only the monthly and quarterly frequencies are accepted back, along with a plan number,
    // since plans are kept and found by that number. A line with another frequency counts as
    // unreadable.
    return r.ok() && !p.planNo.empty() && (p.frequency == 'M' || p.frequency == 'Q');
}

// The bids close the line, each "quantity,price,cancelled".
std::string IpoLine(const IpoApplicationRecord& a) {
    // The 23 fixed fields stand in the order ReadIpoLine expects, followed by the bids and then
    // their history. The part payment character is written as its code, and the cut-off mark as 1
    // or 0.
    std::string line = DayLine(
        DayText(a.orderId), DayText(a.client), DayText(a.issue), DayText(a.appNoPrefix), a.appNo,
        a.status, a.date, a.exchange, a.paymentMode, DayText(a.chequeBank), DayText(a.chequeBranch),
        DayText(a.chequeNo), a.chequeDate, a.chequeAmount1e4,
        static_cast<int>(static_cast<unsigned char>(a.partPayment)), DayText(a.applicantName2),
        DayText(a.applicantPan2), DayText(a.applicantName3), DayText(a.applicantPan3),
        DayText(a.address1), DayText(a.address2), DayText(a.address3), a.cutOff ? 1 : 0);
    for (size_t b = 0; b < a.bids.size(); ++b) {
        // The empty first field makes DayLine supply the tab before the bid. A bid of 50 shares at
        // 1200000 that still stands thus adds a field "50,1200000,0". A bid with no flag of its
        // own is written as not cancelled.
        line += DayLine("", a.bids[b].first) + "," + std::to_string(a.bids[b].second) + "," +
                (b < a.bidCancelled.size() && a.bidCancelled[b] ? "1" : "0");
    }
    // The bids' history after them, each event marked "e" (a bid begins with its quantity).
    for (const IpoApplicationRecord::BidEvent& e : a.history) {
        line += "\te," + std::to_string(e.bid) + "," + DayText(e.code) + "," +
                std::to_string(e.quantity) + "," + std::to_string(e.price) + "," +
                std::to_string(e.date) + "," + std::to_string(e.time) + "," + DayText(e.user);
    }
    return line;
}

bool ReadIpoLine(std::string_view line, IpoApplicationRecord& a) {
    DayFields r(line, '\t');
    int partPayment = 0;
    r.String(a.orderId)
        .String(a.client)
        .String(a.issue)
        .String(a.appNoPrefix)
        .Number(a.appNo)
        .Number(a.status)
        .Number(a.date)
        .Number(a.exchange)
        .Number(a.paymentMode)
        .String(a.chequeBank)
        .String(a.chequeBranch)
        .String(a.chequeNo)
        .Number(a.chequeDate)
        .Number(a.chequeAmount1e4)
        .Number(partPayment)
        .String(a.applicantName2)
        .String(a.applicantPan2)
        .String(a.applicantName3)
        .String(a.applicantPan3)
        .String(a.address1)
        .String(a.address2)
        .String(a.address3)
        .Flag(a.cutOff);
    a.partPayment = static_cast<char>(partPayment);
    for (const std::string_view bid : r.Rest()) {
        // A bid starts with its quantity, a number, so the prefix "e," tells an event from a bid
        // whatever their number or order. Two characters are then cut off before the event's own
        // fields are read.
        if (bid.starts_with("e,")) {
            IpoApplicationRecord::BidEvent e;
            DayFields h(bid.substr(2), ',');
            h.Number(e.bid)
                .String(e.code)
                .Number(e.quantity)
                .Number(e.price)
                .Number(e.date)
                .Number(e.time)
                .String(e.user);
            if (!h.ok()) {
                return false;
            }
            a.history.push_back(std::move(e));
            continue;
        }
        DayFields b(bid, ',');
        int64_t quantity = 0;
        int32_t price = 0;
        bool cancelled = false;
        b.Number(quantity).Number(price).Flag(cancelled);
        if (!b.ok()) {
            return false;
        }
        // The bid and its flag are added together, so the two lists have the same length and the
        // same positions after a restore.
        a.bids.emplace_back(quantity, price);
        a.bidCancelled.push_back(cancelled);
    }
    return r.ok() && !a.orderId.empty();
}

// An issue open for bids, as the master lists it. Both dates belong to the bidding period, and
// both prices belong to the band; the prices are in 1/10000. The exchange is 1 for BSE and 0
// otherwise.
struct Issue {
    std::string unique;
    std::string symbol;
    std::string name;
    int32_t exchange = 0;
    int32_t start = 0;
    int32_t end = 0;
    int64_t floor1e4 = 0;
    int64_t cap1e4 = 0;
};

// Holds the family's whole state behind one mutex: profiles, folios, orders, applications and
// plans. The On handlers decode a request, take the lock, work on the maps and answer; the book
// steps and private helpers expect the lock to be held already. Changes to orders, applications
// and plans are followed by a Keep call, which writes them to the day file.
class FundOrdersImpl final : public FundOrders {
public:
    // The seeded data goes in first and the day file is read last, so what was kept earlier in the
    // day replaces the generated state. Another order would let the generated orders and folio
    // units overwrite real changes.
    explicit FundOrdersImpl(Simulator& simulator)
        : simulator_(simulator), schemeBook_(simulator.options().seed) {
        const gen::Options o = FundOptions(simulator.options().seed);
        for (gen::FundProfile& p : gen::BuildFundProfiles(o)) {
            for (const gen::Folio& f : p.folios) {
                // The folio units are copied out before the profile is moved into its map. From
                // here on this map holds the units as they change, while the profile keeps those
                // it started with.
                folios_[f.number] = {p.id, f.units1e4};
            }
            profiles_.emplace(p.id, std::move(p));
        }
        // The orders placed earlier in the day, so that the books do not start empty.
        const int32_t today = simulator.Date();
        for (const gen::DayFundOrder& d : gen::BuildDayFundOrders(o)) {
            FundOrderRecord& r = orders_[d.orderId];
            r = {d.orderId,   d.client,   d.scheme, d.folio, d.side,
                 d.amount1e4, d.units1e4, d.status, today,   d.time};
            r.hhmmss = d.time;
            r.exchange = d.exchange;
            r.paymentMode = d.paymentMode;
            // A later modification overwrites the amount and units in the order itself. The first
            // ones are kept apart because the generated part of the trail has to go on showing
            // what the order was entered with.
            entered_[d.orderId] = {d.amount1e4, d.units1e4};
        }
        plans_ = FundPlanBook(gen::BuildFundPlans(o), schemeBook_);
        const gen::Universe universe = gen::BuildUniverse(o.seed, o.size, o.sessionDate);
        sessionDate_ = universe.sessionDate;
        for (const gen::Instrument& i : universe.instruments) {
            if (i.segment != gen::Segment::Ipo) {
                continue;
            }
            // The floor is the base price cut to a whole number and the cap lies a twentieth above
            // it, cut likewise. A base price of 1305000 gives a floor of 130 and a cap of 130 + 6
            // = 136, stored as 1300000 and 1360000.
            const int64_t floor = i.basePrice1e4 / 10000;
            issues_.push_back({std::to_string(i.token), i.symbol, i.securityName,
                               i.exchange == "BSE" ? 1 : 0, i.ipoBidStart, i.ipoBidEnd,
                               floor * 10000, (floor + floor / 20) * 10000});
        }
        const auto users = gen::ReadUsersFile(UsersFile(simulator.options().root));
        users_ = users ? *users : gen::DefaultUsers();
        // The day's earlier orders were placed by the first dealer.
        const auto dealer = std::find_if(users_.begin(), users_.end(),
                                         [](const gen::UserRecord& u) { return u.client == "*"; });
        // Done before the day file is read, so an order restored from it keeps the sender it was
        // written with. Without a dealer among the users the sender stays as it was.
        if (dealer != users_.end()) {
            for (auto& [id, r] : orders_) {
                r.sender = dealer->id;
            }
        }
        day_ = DayFileOf(simulator);
        LoadDay();
    }

    // Returns copies made under the lock, so the caller can use them while requests go on changing
    // the orders. The status is worked out from the trail at this moment and set in the copy
    // alone; the booked record is untouched.
    std::vector<FundOrderRecord> FundOrdersOf(std::string_view client) const override {
        const std::lock_guard lock(mutex_);
        std::vector<FundOrderRecord> out;
        for (const auto& [id, o] : orders_) {
            if (o.client == client) {
                out.push_back(o);
                // Where it stands now, as the book says it.
                out.back().status = BookStatus(o);
            }
        }
        return out;
    }
    std::vector<IpoApplicationRecord> ApplicationsOf(std::string_view client) const override {
        const std::lock_guard lock(mutex_);
        std::vector<IpoApplicationRecord> out;
        for (const auto& [id, a] : applications_) {
            if (a.client == client) {
                out.push_back(a);
            }
        }
        return out;
    }
    // An unknown folio gives -1, which a caller can tell from 0, a folio that has been emptied.
    int64_t FolioUnits(std::string_view folio) const override {
        const std::lock_guard lock(mutex_);
        const auto it = folios_.find(std::string(folio));
        return it == folios_.end() ? -1 : it->second.units1e4;
    }
    // The profile says which folios the client has and the folio map says what they hold now. An
    // unknown client gets an empty list.
    std::vector<FolioHolding> FoliosOf(std::string_view client) const override {
        const std::lock_guard lock(mutex_);
        std::vector<FolioHolding> out;
        const auto p = profiles_.find(std::string(client));
        if (p == profiles_.end()) {
            return out;
        }
        for (const gen::Folio& f : p->second.folios) {
            const auto held = folios_.find(f.number);
            out.push_back(
                {f.number, f.scheme, held != folios_.end() ? held->second.units1e4 : f.units1e4});
        }
        return out;
    }

    std::vector<gen::FundPlan> PlansOf(std::string_view client) const override {
        const std::lock_guard lock(mutex_);
        std::vector<gen::FundPlan> out;
        for (const gen::FundPlan& p : plans_.plans()) {
            if (p.client == client) {
                out.push_back(p);
            }
        }
        return out;
    }

    void OnCheck(Request& request);
    void OnOrder(Request& request);
    void OnIpo(Request& request);
    void OnDetails(Request& request);
    void OnBookQuery(Request& request);
    // The steps of a book query, under the family's lock once the request's rights are checked:
    // visible says whose records the answer may show.
    using Visible = FundPlanBook::Visible;
    void OrderHistory(Request& request, const fundbooks::TOrderLookupRequest& q);
    void SummaryBook(Request& request, const fundbooks::TOrderLookupRequest& q, bool ipo,
                     const Visible& visible);
    void AddIpoSummaryRows(fundbooks::TOrderLookupSummaryResponse& page,
                           const Visible& visible) const;
    void AddFundSummaryRows(fundbooks::TOrderLookupSummaryResponse& page,
                            const fundbooks::TOrderLookupRequest& q, const Visible& visible) const;
    void IpoDetail(Request& request, const std::string& orderNo, const Visible& visible);
    void FundDetail(Request& request, const std::string& orderNo, const Visible& visible);
    void HoldingsBook(Request& request, const fundbooks::TOrderLookupRequest& q,
                      const Visible& visible);
    void HoldingTransactions(Request& request, const fundbooks::TOrderLookupRequest& q,
                             const std::string& client, const Visible& visible);
    void BidHistory(Request& request, const fundbooks::TOrderLookupRequest& q,
                    const Visible& visible);

    // Runs a control's assignment under the family's lock, so a request that is being worked on
    // under that lock does not see the switch change halfway. The function passed in must not take
    // the lock itself.
    template <typename F>
    void Set(F f) {
        const std::lock_guard lock(mutex_);
        f();
    }
    bool late_ = false;
    // At -1 there is no cut-off. With 1500, an order checked at 15:00 or later is late, since the
    // minute itself is already included.
    int32_t cutoff_ = -1;  // hhmm
    int checkAnswers_ = 1;
    // Goes into the answer of an order request as its response code. The order is booked whatever
    // the value, but the exchange's notice is sent only when it is 0.
    int32_t replyCode_ = 0;
    int32_t modifyCheckCode_ = 0;  // refuses every modification check with it when not 0
    int pageSize_ = 100;
    bool overCount_ = false;   // the next plan book or history block counts one record more
    bool replyTwice_ = false;  // the next book answer goes out twice
    bool silentBook_ = false;  // the next book query gets no answer

private:
    // A folio's owner and its present units in 1/10000. The owner is what lets a check refuse a
    // folio that belongs to somebody else.
    struct Holding {
        std::string client;
        int64_t units1e4 = 0;
    };

    // Whether the session may act for the client: an investor for himself, a dealer for the
    // investors of the data.
    bool MayActFor(const Request& request, const std::string& client) const {
        // A session without a user and a blank client are both refused. The first user record with
        // the session's id decides: a dealer, marked "*", may act for clients that have a profile,
        // while an investor must match the client exactly.
        const auto session = request.session();
        if (!session || client.empty()) {
            return false;
        }
        for (const gen::UserRecord& u : users_) {
            if (u.id == session->user) {
                return u.client == "*" ? profiles_.count(client) > 0 : u.client == client;
            }
        }
        return false;
    }
    // A dealer applies for an applicant who is no registered client: the application names no
    // client id and carries the applicant's own details.
    bool DealerForUnregistered(const Request& request, const std::string& client) const {
        // Holds only for a blank client, which MayActFor refuses, so the two tests cover separate
        // cases and an application needs to pass just one of them.
        const auto session = request.session();
        if (!session || !client.empty()) {
            return false;
        }
        for (const gen::UserRecord& u : users_) {
            if (u.id == session->user) {
                return u.client == "*";
            }
        }
        return false;
    }
    // The body of a request behind its header; false when it does not unpack.
    template <typename M>
    static bool Read(const Request& request, M& m, bool inPlace) {
        // The length is tested first because cutting the header off a shorter message would reach
        // beyond its end. The flag chooses between the two ways of unpacking: fund orders use the
        // in-place one, the other requests the plain one.
        const auto message = request.message();
        if (message.size() < hdr::kSize) {
            return false;
        }
        int offset = 0;
        const common::ConstBytes body = message.subspan(hdr::kSize);
        return (inPlace ? m.UnpackInPlace(body, &offset) : m.Unpack(body, &offset)) >= 0;
    }
    static void Answer(Request& request, std::string_view code, const Bytes& body, int32_t rc = 0) {
        request.Reply(request.BuildReply(code, body, rc));
    }
    // A book answer; sent twice after "inject fundbook twice". Called under the family's lock.
    void BookAnswer(Request& request, const Bytes& body, int32_t rc = 0) {
        // The switch is cleared as it is read, so one injection doubles a single answer. The first
        // of the two replies is sent from a copy, as the second takes the buffer over. A refusal
        // counts as an answer too and uses the switch up.
        std::vector<uint8_t> reply = request.BuildReply("IPOQRYRP", body, rc);
        if (std::exchange(replyTwice_, false)) {
            request.Reply(reply);
        }
        request.Reply(std::move(reply));
    }
    // Also used with code 0 and no remarks, as the body of a check that passed.
    static Bytes Error(int32_t code, int32_t side, const std::string& remarks) {
        pf::TMFErrorCode e;
        e.SetErrorCode(code);
        e.SetCIFCode(9);
        e.SetSide(side);
        e.SetRejectRemarks(remarks);
        return Packed(e);
    }
    // Sends through the simulator's notification chain and does nothing when there is no chain or
    // no session. Callers answer the request first, so the notice follows the answer.
    void Notify(const Request& request, std::string code, Bytes body) {
        const auto chain = NotificationsOf(simulator_);
        const auto session = request.session();
        if (chain && session) {
            chain->Send(session, {NotificationSpec{std::move(code), std::move(body)}});
        }
    }
    // The first error of a fund order: its code and parameters; 0 when it passes.
    int32_t Check(const pf::TOrderAddReq& m, const std::string& client, std::string* remarks) const;
    // The client's demat units of a scheme (in 1/10000) less what the day's demat orders took.
    int64_t DematUnits(const std::string& client, const std::string& scheme) const {
        // Adds up the account's rows for the scheme and takes off what orders drew today, because
        // the account itself is not changed here. With 5000000 in the account and 1200000 drawn,
        // 3800000 remain. A client without an account counts as holding nothing.
        const auto accounts = AccountsOf(simulator_);
        const auto account = accounts ? accounts->Account(client) : std::nullopt;
        int64_t units = 0;
        for (const gen::FundUnits& f : account ? account->funds : std::vector<gen::FundUnits>{}) {
            units += f.symbol == scheme ? f.Total() : 0;
        }
        const auto out = dematOut_.find({client, scheme});
        return units - (out == dematOut_.end() ? 0 : out->second);
    }
    // An order's trail as its history shows it: what the day's data says of it up to its first
    // change here (all of an earlier order's, as far as the clock for one kept without its
    // trail), then what happened to it here.
    std::vector<gen::FundOrderEvent> Trail(const FundOrderRecord& o) const {
        // An order placed here starts its own trail with the request event, so its trail is whole
        // and nothing is put before it. An order from the seeded data has at most later changes in
        // its trail, and the generated events are needed as its beginning.
        std::vector<gen::FundOrderEvent> events;
        if (o.trail.empty() || o.trail.front().event != kRequestedEvent) {
            events = FundPlanBook::Happened(Facts(o), simulator_.options().seed, UpTo(o));
        }
        events.insert(events.end(), o.trail.begin(), o.trail.end());
        return events;
    }
    // What the book says of an order: the last event of its trail.
    int32_t BookStatus(const FundOrderRecord& o) const {
        // The trail decides, so the status can move on with the clock without a write to the
        // record. The stored status counts only when the trail is empty.
        const auto events = Trail(o);
        return events.empty() ? o.status : gen::FundBookStatusOf(events.back().event);
    }
    // Whether the exchange has the order: its reference number is known from then on.
    bool AtTheExchange(const FundOrderRecord& o) const {
        const auto events = Trail(o);
        return std::any_of(events.begin(), events.end(),
                           [](const gen::FundOrderEvent& e) { return e.exchangeDate != 0; });
    }
    // An event happening now (after the trail's last, times rising), and the status after it.
    const gen::FundOrderEvent& Happen(FundOrderRecord& o, int32_t event, std::string user,
                                      bool exchange) const;
    // How far an order's trail has come: a live order's up to now, an earlier one's all.
    int64_t UpTo(const FundOrderRecord& o) const { return o.live ? simulator_.Time() : 0; }
    // What the day's data says of an order: an earlier order modified here still went in with
    // its own amount and units.
    gen::FundOrderFacts Facts(const FundOrderRecord& o) const {
        // The amounts come from the entry copy if there is one, otherwise from the order. The last
        // value marks an order that was cancelled in the seeded data: a cancellation made here
        // leaves events in the trail and is shown by those instead.
        const auto entered = entered_.find(o.orderId);
        const bool earlier = entered != entered_.end();
        return {o.orderId,
                o.client,
                earlier ? entered->second.first : o.amount1e4,
                earlier ? entered->second.second : o.units1e4,
                o.date,
                o.hhmmss,
                o.status == kCancelled && o.trail.empty()};
    }

    // The day file's part (under the lock): read back at start, and each change kept.
    void LoadDay();
    void KeepNumbers() const;
    void KeepOrder(const FundOrderRecord& o) const;
    void KeepApplication(const IpoApplicationRecord& a) const;
    void KeepPlan(std::string_view planNo) const;

    Simulator& simulator_;
    // Mutable so that the const queries can lock it too. It is not recursive: code that holds it
    // must read the maps directly and not call public queries such as FolioUnits or PlansOf, which
    // would lock it a second time.
    mutable std::mutex mutex_;
    std::map<std::string, gen::FundProfile> profiles_;
    // The master's names and NAVs of the schemes, as the workstation's lists show them.
    FundSchemeCatalogue schemeBook_;
    std::map<std::string, Holding> folios_;
    std::map<std::pair<std::string, std::string>, int64_t> dematOut_;  // (client, scheme)
    std::vector<Issue> issues_;
    std::vector<gen::UserRecord> users_;
    int32_t sessionDate_ = 0;
    // Keyed by order number, the key by which cancellations, modifications and detail queries look
    // an order up.
    std::map<std::string, FundOrderRecord> orders_;
    // The amount and units each of the day's earlier orders was entered with.
    std::map<std::string, std::pair<int64_t, int64_t>> entered_;
    // Keyed by the form's prefix and number joined, for example "A" and 1001 as "A1001", because
    // modifications and cancellations name the form. Queries that bring an order number have to
    // search the values.
    std::map<std::string, IpoApplicationRecord> applications_;
    FundPlanBook plans_{{}, schemeBook_};
    // The next number to give, not the last one given. Both counters go to the day file with each
    // order or application kept, so a restart does not hand out a number twice.
    uint64_t nextOrder_ = 1;
    uint64_t nextApplication_ = 1;
    std::shared_ptr<DayFile> day_;  // null: the day is not kept
};

// Applies the kept lines over the seeded state, kind by kind. A line that does not read is counted
// and left out, and the rest still load; the count is logged at the end. Without a day file
// nothing happens and the seeded state stands.
void FundOrdersImpl::LoadDay() {
    if (!day_) {
        return;
    }
    size_t passed = 0;
    for (const std::string& line : day_->DayLines(kFundLine)) {
        FundOrderRecord o;
        if (ReadFundLine(line, o)) {
            // Replaces a seeded order of the same number as a whole, trail included, or adds one
            // that was placed here.
            orders_[o.orderId] = o;
        } else {
            ++passed;
        }
    }
    for (const std::string& line : day_->DayLines(kIpoLine)) {
        IpoApplicationRecord a;
        if (ReadIpoLine(line, a)) {
            // The key must be joined exactly as OnIpo joins it, or a later modification would not
            // find the restored application.
            applications_[a.appNoPrefix + std::to_string(a.appNo)] = a;
        } else {
            ++passed;
        }
    }
    for (const std::string& line : day_->DayLines(kFolioLine)) {
        std::string folio;
        int64_t units = 0;
        DayFields r(line, '\t');
        r.String(folio).Number(units);
        // Units are set only for a folio the profiles know. A line for an unknown one would give a
        // holding without an owner, so it is counted as passed over.
        if (const auto f = folios_.find(folio); r.ok() && f != folios_.end()) {
            f->second.units1e4 = units;
        } else {
            ++passed;
        }
    }
    for (const std::string& line : day_->DayLines(kDematLine)) {
        std::string client, scheme;
        int64_t units = 0;
        DayFields r(line, '\t');
        r.String(client).String(scheme).Number(units);
        if (r.ok()) {
            // The line holds the day's total drawn, not one order's share, so it is assigned and
            // not added.
            dematOut_[{client, scheme}] = units;
        } else {
            ++passed;
        }
    }
    for (const std::string& line : day_->DayLines(kPlanLine)) {
        gen::FundPlan p;
        if (ReadPlanLine(line, p)) {
            plans_.Restore(std::move(p));
        } else {
            ++passed;
        }
    }
    for (const std::string& line : day_->DayLines(kNumbersLine)) {
        uint64_t orders = 0, applications = 0;
        DayFields r(line, '\t');
        r.Number(orders).Number(applications);
        // Beyond eight digits a number would no longer fit its order or application number.
        if (r.ok() && orders <= kMaxFundNumber && applications <= kMaxFundNumber) {
            // Taking the larger value means the numbering can only move forward, whichever order
            // the lines come in.
            nextOrder_ = std::max(nextOrder_, orders);
            nextApplication_ = std::max(nextApplication_, applications);
        } else {
            ++passed;
        }
    }
    if (passed > 0 && simulator_.options().log) {
        simulator_.options().log("day file: " + std::to_string(passed) + " fund lines passed over");
    }
}

// Written after the counter has moved on. After order 7 the line holds 8, and a restarted server
// goes on from there.
void FundOrdersImpl::KeepNumbers() const {
    if (day_) {
        day_->KeepDayLine(kNumbersLine, DayLine(nextOrder_, nextApplication_));
    }
}

// Reads the plan back from the plan book, so it has to be called after the plan was registered or
// cancelled. An unknown plan number writes nothing.
void FundOrdersImpl::KeepPlan(std::string_view planNo) const {
    if (const gen::FundPlan* p = plans_.Find(planNo); day_ && p != nullptr) {
        day_->KeepDayLine(kPlanLine, PlanLine(*p));
    }
}

// Writes the order together with the present units of its folio, the demat units drawn for its
// scheme and the numbering. It must therefore be called after those were changed; called earlier,
// a restart would know the order but still show the units as held.
void FundOrdersImpl::KeepOrder(const FundOrderRecord& o) const {
    if (day_) {
        day_->KeepDayLine(kFundLine, FundLine(o));
        if (const auto f = folios_.find(o.folio); f != folios_.end()) {
            day_->KeepDayLine(kFolioLine, DayLine(DayText(f->first), f->second.units1e4));
        }
        if (const auto d = dematOut_.find({o.client, o.scheme}); d != dematOut_.end()) {
            day_->KeepDayLine(kDematLine, DayLine(DayText(o.client), DayText(o.scheme), d->second));
        }
        KeepNumbers();
    }
}

// Keeps the application whole, bids and history included, with the numbering. Call it once the
// final status is set, since the line holds the record as it stands.
void FundOrdersImpl::KeepApplication(const IpoApplicationRecord& a) const {
    if (day_) {
        day_->KeepDayLine(kIpoLine, IpoLine(a));
        KeepNumbers();
    }
}

// Returns the first error found and fills the remarks with what the message needs, such as the
// scheme and its minimum. It changes nothing, so a passed check reserves no units. The lateness
// test comes last, so an order that is also wrong in another way reports that error.
int32_t FundOrdersImpl::Check(const pf::TOrderAddReq& m, const std::string& client,
                              std::string* remarks) const {
    const int32_t side = m.m_Side;
    // A cancellation or a modification names a placed order of the client.
    if (side == kCancel || side == kModify) {
        // For these two sides the scheme name field carries the order number. They return before
        // the scheme, holdings and lateness tests, so a cut-off does not stop a cancellation or
        // modification check. An order of another client is reported just like an unknown one.
        const auto it = orders_.find(Trim(m.m_SchemeName.GetValue()));
        if (it == orders_.end() || it->second.client != client) {
            *remarks = Trim(m.m_SchemeName.GetValue());
            return kOrderNotFound;
        }
        return 0;
    }
    const std::string scheme = Trim(m.GetIpoMfUniqueSymbol());
    const gen::FundScheme* s = schemeBook_.Find(scheme);
    if (s == nullptr) {
        *remarks = scheme;
        return kSchemeNotAvailable;
    }
    const std::string folio = Trim(m.GetMfAccNo());
    const auto f = folios_.find(folio);
    // A blank folio is let through here, as a first purchase or a demat order has none. A folio
    // that is named must exist and belong to the client, whatever the side.
    if (!folio.empty() && (f == folios_.end() || f->second.client != client)) {
        *remarks = folio;
        return kForeignFolio;
    }
    if ((side == kRedeem || side == kSwitch) && folio.empty() && m.m_DeliveryMode == kDemat) {
        // A demat order names no folio: it draws on the investor's demat units of the scheme.
        const int64_t held = DematUnits(client, scheme);
        // An order for all units needs something to be held but has no quantity to compare. The
        // remark gives the holding in whole units, with a shortfall shown as 0.
        if (held <= 0 || (m.m_AllUnitsFlag != 'Y' && m.m_Units > held)) {
            *remarks = scheme + ":" + std::to_string(std::max<int64_t>(held, 0) / 10000);
            return kInsufficientHoldings;
        }
    } else if (side == kRedeem || side == kSwitch) {
        // Reached with a blank folio when the order is not a demat one: units can then be drawn
        // from neither a folio nor the depository.
        if (f == folios_.end()) {
            *remarks = folio;
            return kForeignFolio;
        }
        // Both figures are in 1/10000. A folio with 1250000 refuses an order for 1300000 and
        // reports 125 whole units behind its number.
        if (m.m_AllUnitsFlag != 'Y' && m.m_Units > f->second.units1e4) {
            *remarks = folio + ":" + std::to_string(f->second.units1e4 / 10000);
            return kInsufficientHoldings;
        }
    } else {
        // The sides left are those that pay in. An additional purchase has a minimum of its own,
        // and the others, a plan's registration included, use the first purchase's. An amount
        // equal to the minimum passes.
        const int64_t minimum = side == kAdditional ? s->minAdditional1e4 : s->minPurchase1e4;
        if (m.m_Amount < minimum) {
            *remarks = scheme + "," + std::to_string(minimum / 10000);
            return kBelowMinimum;
        }
    }
    // Dividing hhmmssmmm by 100000 leaves hhmm, so 150042000 becomes 1500 and meets a cut-off of
    // 1500.
    if (late_ || (cutoff_ >= 0 && simulator_.Time() / 100000 >= cutoff_)) {
        return kLateSubmission;
    }
    return 0;
}

namespace {

// hhmmssmmm as milliseconds of the day, and back.
int64_t MsOfStamp(int64_t stamp) {
    // The stamp 93015250 is 9 hours, 30 minutes and 15250 milliseconds, which makes 32400000 +
    // 1800000 + 15250 = 34215250.
    return stamp / 10000000 * 3600000 + stamp / 100000 % 100 * 60000 + stamp % 100000;
}
// The inverse of MsOfStamp for a time within the day: 34215250 gives 93015250 again. Sums must be
// done in milliseconds between the two, because adding 1 to the stamp 93059999 directly would give
// a second numbered 60.
int64_t StampOfMs(int64_t ms) {
    return ms / 3600000 * 10000000 + ms / 60000 % 60 * 100000 + ms % 60000;
}

// The detail's leg status for the book's status word.
int32_t LegStatusOf(int32_t status) {
    // The book has more status words than the detail has leg states, so some share one: 5 and 13
    // both read as accepted by the exchange. A status not named here shows as requested.
    switch (status) {
        case 1:  // processed
            return kLegExecuted;
        case 2:  // rejected
            return kLegRejected;
        case kCancelled:
            return kLegCancelled;
        case 4:  // ordered
            return kLegAccepted;
        case 5:   // sent to the registrar
        case 13:  // exchange accepted
            return kLegExchangeAccepted;
        case 12:
            return kLegCancelRequested;
        case 15:  // exchange requested
            return kLegUploaded;
        default:
            return kLegRequested;
    }
}

// The plan a registration starts: on the day of the month it names, from the next such day, as
// many instalments as it counts, each of the order's amount.
gen::FundPlan PlanOf(const FundOrderRecord& o, const pf::TSystmaticInfo& info) {
    gen::FundPlan p;
    // "MF00000012" becomes "SIP00000012", so a plan takes its uniqueness from its order. The
    // smaller of 2 and the length keeps substr from throwing on a very short number.
    p.planNo = "SIP" + o.orderId.substr(std::min<size_t>(2, o.orderId.size()));
    p.client = o.client;
    p.kind = gen::kInvestmentPlan;
    p.side = 0;
    p.fromScheme = o.scheme;
    p.amount1e4 = o.amount1e4;
    p.regDate = o.date;
    // Held to 28 at most so that the day exists in each month of the year. A day outside 1 to 28
    // is moved to the nearer end and not refused, and the number of instalments is treated
    // likewise with 1 to 120.
    const int32_t day = std::clamp<int32_t>(info.m_InvestmentDate, 1, 28);
    p.frequency = info.m_PaymentFrequency == 2 ? 'Q' : 'M';
    p.instalments = std::clamp<int32_t>(info.m_NoOfCheques, 1, 120);
    const int32_t step = p.frequency == 'Q' ? 3 : 1;
    // The first instalment's month: the order's own when the day is still to come.
    int32_t year = o.date / 10000;
    int32_t month = o.date / 100 % 100;
    // A day equal to the order's own counts as passed, so a plan registered on the 10th for the
    // 10th starts next month. The month may become 13 here, which the date function below carries
    // into the next year.
    if (day <= o.date % 100) {
        month += 1;
    }
    // Counts months from zero to carry the year: month 13 with 0 months added gives 12, which is
    // one year on and month 1. The day needs no correction because it is at most 28.
    const auto date = [&](int32_t months) {
        const int32_t m = month - 1 + months;
        return (year + m / 12) * 10000 + (m % 12 + 1) * 100 + day;
    };
    p.startDate = date(0);
    // The first instalment falls on the start date, so twelve monthly ones end eleven months
    // later, and four quarterly ones nine months later.
    p.endDate = date((p.instalments - 1) * step);
    p.nextTxnDate = p.startDate;
    char schedule[32];
    std::snprintf(schedule, sizeof schedule, "%02d of every %s", day,
                  p.frequency == 'Q' ? "quarter" : "month");
    p.schedule = schedule;
    p.status = gen::kPlanActive;
    // Nothing has been paid in yet, so the balance is the full sum: twelve instalments of 50000000
    // give 600000000, in 1/10000.
    p.balance1e4 = p.amount1e4 * p.instalments;
    return p;
}

}  // namespace

// Appends one event to the order's trail and brings its time and status in line with it. The
// amount and units are copied from the order, so a modification must change them before calling
// this. It does not write to the day file; the caller keeps the order afterwards.
const gen::FundOrderEvent& FundOrdersImpl::Happen(FundOrderRecord& o, int32_t event,
                                                  std::string user, bool exchange) const {
    const auto before = Trail(o);
    int64_t at = simulator_.Time();
    // Two events in the same request would otherwise carry the same time. If the clock reads
    // 93059999 and the last event has that time too, the new one gets 93100000, one millisecond
    // on.
    if (!before.empty() && MsOfStamp(at) <= MsOfStamp(before.back().time)) {
        at = StampOfMs(MsOfStamp(before.back().time) + 1);
    }
    gen::FundOrderEvent e;
    e.event = event;
    e.user = std::move(user);
    e.amount1e4 = o.amount1e4;
    e.units1e4 = o.units1e4;
    e.date = simulator_.Date();
    e.time = at;
    if (exchange) {
        e.exchangeDate = e.date;
        e.exchangeTime = e.time;
    }
    o.trail.push_back(std::move(e));
    o.time = static_cast<int32_t>(at);
    // Read after the event was added, as the status is that of the last event in the trail.
    o.status = BookStatus(o);
    // The reference points into the trail and holds only until the next event is added. The
    // callers read the time from it at once.
    return o.trail.back();
}

// Checks an order without booking it. A refusal goes out under the order error code and a pass
// under the check's own code; the answers are sent after the lock is released.
void FundOrdersImpl::OnCheck(Request& request) {
    pf::TOrderAddReq m;
    if (!Read(request, m, true)) {
        Answer(request, "MFCKRSP", {}, kInvalidResponse);
        return;
    }
    const std::string client = Trim(m.GetClientID());
    std::string remarks;
    int32_t code = 0;
    int answers = 1;
    {
        const std::lock_guard lock(mutex_);
        // Rights come first, so a session learns nothing about the orders or folios of a client it
        // may not act for.
        code = MayActFor(request, client) ? Check(m, client, &remarks) : kInvalidInvestor;
        if (code == kInvalidInvestor) {
            remarks = client;
        }
        answers = checkAnswers_;
    }
    if (code != 0) {
        Answer(request, "MFORDERP", Error(code, m.m_Side, remarks));
        return;
    }
    // The check's answer carries a body (a passed check's code 0), as every reply does.
    for (int i = 0; i < answers; ++i) {
        Answer(request, "MFCKRSP", Error(0, m.m_Side, ""));
    }
}

// Cancellations and modifications change a booked order, and the other sides create one. In each
// case the order's trail gets the user's event and the exchange's event at once. The answer and
// the notice are filled under the lock from the final order and sent once it is released, the
// answer first.
void FundOrdersImpl::OnOrder(Request& request) {
    pf::TOrderAddReq m;
    if (!Read(request, m, true)) {
        Answer(request, "MFORDP", {}, kInvalidResponse);
        return;
    }
    const std::string client = Trim(m.GetClientID());
    pf::TOrderAddResp r;
    pf::TMfNotifyResp note;
    {
        const std::lock_guard lock(mutex_);
        if (!MayActFor(request, client)) {
            Answer(request, "MFORDERP", Error(kInvalidInvestor, m.m_Side, client));
            return;
        }
        const auto session = request.session();
        const std::string user = session ? session->user : client;
        FundOrderRecord o;
        // The time the request was answered, and that of the exchange's acceptance.
        int64_t requested = 0;
        int64_t accepted = 0;
        if (m.m_Side == kCancel) {
            const auto it = orders_.find(Trim(m.m_SchemeName.GetValue()));
            if (it == orders_.end() || it->second.client != client) {
                Answer(request, "MFORDERP", Error(kOrderNotFound, m.m_Side, ""));
                return;
            }
            // The time is copied out of the returned event before the second call, because adding
            // another event can move the trail in memory. The exchange's time comes out later than
            // the request's.
            requested = Happen(it->second, kCancelRequestedEvent, user, false).time;
            accepted = Happen(it->second, kCancelledEvent, "EXCHANGE", true).time;
            o = it->second;
            KeepOrder(o);
        } else if (m.m_Side == kModify) {
            const auto it = orders_.find(Trim(m.m_SchemeName.GetValue()));
            if (it == orders_.end() || it->second.client != client) {
                Answer(request, "MFORDERP", Error(kOrderNotFound, m.m_Side, ""));
                return;
            }
            // Set before the events are added, since they copy the amount and units from the order
            // and should show the modified ones.
            it->second.amount1e4 = m.m_Amount;
            it->second.units1e4 = m.m_Units;
            // The exchange takes the modification: the order is accepted again.
            requested = Happen(it->second, kModificationRequestedEvent, user, false).time;
            accepted = Happen(it->second, kExchangeAcceptedEvent, "EXCHANGE", true).time;
            o = it->second;
            KeepOrder(o);
        } else {
            char number[16];
            // Eight digits, so the first order is "MF00000001". The counter moves on at once and
            // is written out with the order below.
            std::snprintf(number, sizeof number, "MF%08llu",
                          static_cast<unsigned long long>(nextOrder_++));
            o.orderId = number;
            o.client = client;
            o.scheme = Trim(m.GetIpoMfUniqueSymbol());
            o.folio = Trim(m.GetMfAccNo());
            o.side = m.m_Side;
            o.amount1e4 = m.m_Amount;
            o.units1e4 = m.m_Units;
            o.status = kRequested;
            o.date = simulator_.Date();
            o.time = simulator_.Time();
            // The entry time to the second: 93015250 becomes 93015. It stays as it is, while the
            // order's time moves with each later event.
            o.hhmmss = o.time / 1000;
            o.live = true;
            o.exchange = std::max(0, m.m_ExDestination);
            o.paymentMode = m.m_PaymentMode;
            o.deliveryMode = m.m_DeliveryMode == kDemat ? 1 : 0;
            if (session) {
                o.sender = session->user;
            }
            // Both events are added before the order goes into the map, so the booked copy already
            // has its trail and its accepted status.
            requested = Happen(o, kRequestedEvent, user, false).time;
            accepted = Happen(o, kExchangeAcceptedEvent, "EXCHANGE", true).time;
            orders_[o.orderId] = o;
            if (m.m_Side == kInvestmentPlan) {
                gen::FundPlan plan = PlanOf(o, m.m_SystmaticInfo);
                // The number is copied because the plan is moved away in the next line, and it is
                // needed after that to find the plan and keep it.
                const std::string planNo = plan.planNo;
                plans_.Register(std::move(plan));
                KeepPlan(planNo);
            }
            const auto f = folios_.find(o.folio);
            const bool out = m.m_Side == kRedeem || m.m_Side == kSwitch;
            if (f != folios_.end() && out) {
                // An order for all units empties the folio. Otherwise the units are taken off but
                // not below 0, as nothing keeps the holding unchanged between a check and this
                // order.
                f->second.units1e4 = m.m_AllUnitsFlag == 'Y'
                                         ? 0
                                         : std::max<int64_t>(0, f->second.units1e4 - m.m_Units);
            } else if (out && o.folio.empty() && m.m_DeliveryMode == kDemat) {
                // Worked out before the total is raised, because the result depends on that total.
                // The order then draws no more than is held: with 3800000 left, an order for
                // 5000000 takes 3800000.
                const int64_t held = DematUnits(client, o.scheme);
                dematOut_[{client, o.scheme}] +=
                    m.m_AllUnitsFlag == 'Y' ? held : std::min(held, m.m_Units);
            }
            // Comes after the folio and demat units were changed, because this call writes them
            // out together with the order.
            KeepOrder(o);
        }
        r.SetResponseCode(replyCode_);
        r.SetCIFCode("MF");
        r.SetSide(m.m_Side);
        r.SetDescriptionRequiredFlag(m.m_DescriptionRequiredFlag);
        r.SetOrderID(o.orderId);
        r.SetIpoMfUniqueSymbol(o.scheme);
        r.SetSymbol(m.GetSymbol());
        r.SetExDestination(m.m_ExDestination);
        r.m_SchemeName = m.m_SchemeName;
        r.SetUnits(o.units1e4);
        r.SetAmount(o.amount1e4);
        r.SetClientID(client);
        // States what was asked for, not where the order stands. The order itself already has the
        // exchange's acceptance in its trail, and the notice that follows tells the workstation of
        // it.
        r.SetStatus(m.m_Side == kCancel   ? kCancelled
                    : m.m_Side == kModify ? kModified
                                          : kRequested);
        r.SetLastTransactDate(simulator_.Date());
        r.SetLastTransactTime(requested);
        note.SetInstrumentNo(common::LeadingNumber(o.scheme));
        note.SetOrderID(o.orderId);
        // The same "X" and order number that the summary and the detail show once the order is at
        // the exchange, so the three agree.
        note.SetExchangeOrderNo("X" + o.orderId);
        note.SetSide(m.m_Side);
        note.SetAmount(o.amount1e4);
        note.SetUnits(o.units1e4);
        note.SetClientID(client);
        note.SetStatus(1);  // '2': accepted, of what the side asked
        note.SetTransactTime(accepted);
    }
    Answer(request, "MFORDP", Packed(r));
    if (r.m_ResponseCode == 0) {
        Notify(request, "MFORADNO", Packed(note));
    }
}

// Handles an application's entry, modification and cancellation, and two queries that change
// nothing. The answer is filled from the request first, so a refusal still names the form and the
// applicant. The tests then run in order until one sets a code, and only code 0 reaches the
// booking.
void FundOrdersImpl::OnIpo(Request& request) {
    pf::TIPOOrderAddReq m;
    if (!Read(request, m, false)) {
        Answer(request, "IPOORDP", {}, kInvalidResponse);
        return;
    }
    const std::string client = Trim(m.GetClientID());
    pf::TOrderAddResp r;
    r.SetCIFCode("IPO");
    r.SetSide(m.m_Side);
    r.SetClientID(client);
    r.SetIpoMfUniqueSymbol(m.GetIpoMfUniqueSymbol());
    r.SetSymbol(m.GetSymbol());
    r.SetSeries(m.GetSeries());
    r.SetExDestination(m.m_ExDestination);
    r.SetAppNoPrefix(m.GetAppNoPrefix());
    r.SetAppNo(m.m_AppNo);
    r.SetAmount(m.m_Amount);
    r.SetDPID(m.m_DepInfo.GetDPID());
    r.SetDPAccNo(m.m_DepInfo.GetDPAccNo());
    r.SetLastTransactDate(simulator_.Date());
    r.SetLastTransactTime(simulator_.Time());
    r.SetStatus(kRequested);
    std::optional<pf::TIpoNotifyReq> note;
    {
        const std::lock_guard lock(mutex_);
        const auto issue = std::find_if(issues_.begin(), issues_.end(), [&](const Issue& i) {
            return i.unique == Trim(m.GetIpoMfUniqueSymbol()) || i.symbol == Trim(m.GetSymbol());
        });
        const std::string key = std::string(m.GetAppNoPrefix()) + std::to_string(m.m_AppNo);
        int32_t code = 0;
        // An unregistered applicant's query names no investor: only the issue is asked about.
        const bool unregisteredQuery =
            m.m_Side == kApplicantQuery && client.empty() && request.session() != nullptr;
        // There are three ways in: a session acting for a registered client, a dealer applying for
        // an unregistered one with a blank client id, and a query about the issue that names no
        // client.
        if (!unregisteredQuery && !MayActFor(request, client) &&
            !DealerForUnregistered(request, client)) {
            code = kInvalidInvestor;
        } else if (issue == issues_.end()) {
            code = kIssueNotOpen;
        } else {
            r.m_SchemeName.Assign(issue->name.substr(0, 100));
        }
        const int32_t side = m.m_Side;
        const bool bids = side == kPurchase || side == kModify || side == kCancel;
        if (code == 0 && bids && side != kCancel) {
            const std::string tax = Trim(m.GetInvestorTaxStatus());
            // The first and the last day of bidding are both open. The day compared is the session
            // date of the instrument master, and cancellations do not come through this test.
            if (sessionDate_ < issue->start || sessionDate_ > issue->end) {
                code = kIssueNotOpen;
            } else if (tax.rfind("NRI", 0) == 0 || tax.rfind("FII", 0) == 0) {
                code = kExcludedCategory;
            } else {
                for (int16_t i = 0; i < m.m_NoOfOrderLegs; ++i) {
                    // Price 0 is a bid at the cut-off price, taken at the cap.
                    const auto* leg = m.GetLeg(i);
                    // With a band of 1300000 to 1360000, both ends are accepted and 1365000 is
                    // refused. A leg that cannot be fetched is refused as well, which is why the
                    // booking below may use the legs without testing them again.
                    if (leg == nullptr ||
                        (leg->m_BidPrice != 0 &&
                         (leg->m_BidPrice < issue->floor1e4 || leg->m_BidPrice > issue->cap1e4))) {
                        code = kOffBand;
                    }
                }
            }
        }
        const auto found = applications_.find(key);
        // An application for an unregistered applicant is booked under a blank client, so a
        // dealer's later request, again with a blank client, matches it. One that belongs to
        // another client is treated as not found.
        const bool mine = found != applications_.end() && found->second.client == client;
        if (code == 0 && (side == kModify || side == kCancel || side == kModifyQuery) && !mine) {
            code = kOrderNotFound;
        }
        if (code == 0 && side == kModifyQuery) {
            // The switched-in code takes effect only after the request passed the tests above, so
            // an unknown application still reports that it was not found.
            code = modifyCheckCode_;
        }
        r.SetResponseCode(code);
        if (code == 0 && bids) {
            // For a modification or a cancellation the entry exists, because the test above asked
            // for the client's own application. Only a first entry can add one here.
            IpoApplicationRecord& a = applications_[key];
            if (side == kPurchase) {
                char number[16];
                std::snprintf(number, sizeof number, "IP%08llu",
                              static_cast<unsigned long long>(nextApplication_++));
                a = IpoApplicationRecord{};
                a.orderId = number;
                a.client = client;
                a.issue = issue->unique;
                a.appNoPrefix = m.GetAppNoPrefix();
                a.appNo = m.m_AppNo;
                a.date = simulator_.Date();
                a.exchange = m.m_ExDestination >= 0 ? m.m_ExDestination : issue->exchange;
            }
            const auto session = request.session();
            // Reads quantity and price from the bids as they are now, so it must run after the
            // bids were set. The position passed in counts from 0, and the event stores it from 1,
            // as the exchange's reference does.
            const auto happened = [&](size_t b, const char* code) {
                IpoApplicationRecord::BidEvent e;
                e.bid = static_cast<int16_t>(b + 1);
                e.code = code;
                e.quantity = a.bids[b].first;
                e.price = a.bids[b].second;
                e.date = simulator_.Date();
                e.time = simulator_.Time();
                e.user = session ? session->user : client;
                a.history.push_back(std::move(e));
            };
            if (side != kCancel) {
                Carried(m, a);
                // Kept so that the events below can tell a changed bid from one sent again
                // unchanged.
                const auto before = a.bids;
                a.bids.clear();
                for (int16_t i = 0; i < m.m_NoOfOrderLegs; ++i) {
                    a.bids.emplace_back(m.GetLeg(i)->m_BidQuantity, m.GetLeg(i)->m_BidPrice);
                }
                // The bids of a modification replace the old list, so they all stand again,
                // including one that was cancelled on its own before.
                a.bidCancelled.assign(a.bids.size(), false);
                // A bid's entry, or its modification when it changed.
                for (size_t b = 0; b < a.bids.size(); ++b) {
                    // If the old list was 50 at 1300000 and the new one adds 20 at 1320000, the
                    // first bid gets no event and the second gets "EN". Had the first changed to
                    // 60, it would get "MQ".
                    if (side == kPurchase || b >= before.size()) {
                        happened(b, "EN");
                    } else if (a.bids[b] != before[b]) {
                        happened(b, "MQ");
                    }
                }
            } else {
                // A bid cancellation names the bids by quantity and price; the application is
                // cancelled once no bid is left.
                a.bidCancelled.resize(a.bids.size(), false);
                if (m.m_NoOfOrderLegs == 0) {
                    // Naming none cancels the whole application.
                    a.bidCancelled.assign(a.bids.size(), true);
                }
                const std::vector<bool> wasCancelled = a.bidCancelled;
                for (int16_t i = 0; i < m.m_NoOfOrderLegs; ++i) {
                    const auto* leg = m.GetLeg(i);
                    for (size_t b = 0; leg != nullptr && b < a.bids.size(); ++b) {
                        // Each leg cancels one bid at most, and bids cancelled already are stepped
                        // over. With two equal bids, naming the pair once cancels the first of
                        // them, and naming it twice cancels both.
                        if (!a.bidCancelled[b] && a.bids[b].first == leg->m_BidQuantity &&
                            a.bids[b].second == leg->m_BidPrice) {
                            a.bidCancelled[b] = true;
                            break;
                        }
                    }
                }
                for (size_t b = 0; b < a.bids.size(); ++b) {
                    if (a.bidCancelled[b] && !wasCancelled[b]) {
                        happened(b, "CA");
                    }
                }
            }
            // True when no flag is false, which also holds for an application without bids.
            const bool allCancelled = std::find(a.bidCancelled.begin(), a.bidCancelled.end(),
                                                false) == a.bidCancelled.end();
            // A cancellation that leaves a bid standing keeps the status the application had. The
            // reply takes the status from here, before the exchange's confirmation changes it
            // further down.
            a.status = side == kPurchase ? kRequested
                       : side == kModify ? kModified
                       : allCancelled    ? kCancelled
                                         : a.status;
            r.SetOrderID(a.orderId);
            r.SetStatus(a.status);
            int16_t n = 0;
            // The reply lists the bids of the application as booked, not the legs of the request,
            // with cancelled ones included so that the numbering matches the references.
            for (const auto& [quantity, price] : a.bids) {
                pf::TRespLegRecord leg;
                leg.SetNoOfOrderLegs(++n);
                leg.SetBidPrice(price);
                leg.SetBidQuantity(quantity);
                leg.SetExchangeRefNo(BidRefNo(a, n));
                leg.SetIPOOrdStatus(0);
                leg.SetIPOOrdSubStatus(0);
                r.AddLeg(leg);
            }
            r.SetNoOfOrderLegs(n);
            pf::TIpoNotifyReq ipo;
            ipo.SetInstrumentNo(common::LeadingNumber(issue->unique));
            ipo.SetOrderID(a.orderId);
            ipo.SetExchangeOrderNo("E" + a.orderId);
            // What the application is worth now, whichever window asked: a modification's
            // request may carry only what it adds.
            ipo.SetAmount(ApplicationValue(a));
            ipo.SetQuantity(a.bids.empty() ? 0 : a.bids.front().first * 10000);
            ipo.SetClientID(client);
            ipo.SetAction(side == kPurchase ? 'A' : side == kModify ? 'M' : 'C');
            ipo.SetTransactTime(simulator_.Time());
            note = ipo;
            // The answer was filled above and still says requested or modified, while the record
            // that is kept says accepted. The day file is written after this step so that a
            // restart finds the accepted status.
            if (side == kPurchase || side == kModify) {
                // The exchange's confirmation that follows takes the application, or its
                // modification: it is accepted again, and may be modified again.
                a.status = kIpoAccepted;
            }
            KeepApplication(a);
        } else if (code == 0 && side == kModifyQuery) {
            // Only reports the booked order number and status, which the workstation needs to go
            // on with a modification. Nothing is changed or written.
            r.SetOrderID(found->second.orderId);
            r.SetStatus(found->second.status);
        }
    }
    Answer(request, "IPOORDP", Packed(r));
    // Set only where an application was booked or changed, so queries and refusals send no notice.
    if (note) {
        Notify(request, "IPOORDNO", Packed(*note));
    }
}

// Sends an investor's personal details with a page of his depository and bank accounts. The two
// lists are paged side by side, each continued behind the account the request names as the last
// one used.
void FundOrdersImpl::OnDetails(Request& request) {
    pf::TInvestorDetailReq q;
    if (!Read(request, q, false)) {
        Answer(request, "DTLQRYRP", {}, kInvalidResponse);
        return;
    }
    const std::string client = Trim(q.GetUserCode());
    pf::TInvestorDetailResp page;
    {
        const std::lock_guard lock(mutex_);
        if (!MayActFor(request, client)) {
            Answer(request, "DTLQRYRP", {}, kInvalidInvestor);
            return;
        }
        const auto it = profiles_.find(client);
        if (it == profiles_.end()) {
            Answer(request, "DTLQRYRP", {}, kNoData);
            return;
        }
        const gen::FundProfile& p = it->second;
        const std::string dpMark = Trim(q.GetDpNo());
        const std::string bankMark = Trim(q.GetBankId());
        // A blank mark starts at the beginning and a known one starts behind its entry. A mark
        // that is not in the list gives its length, so nothing more is sent and a stale mark
        // cannot start the list over.
        const auto after = [](const auto& list, const std::string& mark, auto key) {
            if (mark.empty()) {
                return size_t{0};
            }
            for (size_t i = 0; i < list.size(); ++i) {
                if (key(list[i]) == mark) {
                    return i + 1;
                }
            }
            return list.size();
        };
        const size_t dpStart =
            after(p.dpAccounts, dpMark, [](const gen::DpAccount& d) { return d.dpNo; });
        const size_t bankStart =
            after(p.bankAccounts, bankMark, [](const gen::BankAccount& b) { return b.accountNo; });
        // Joint holders and the nominee go out with the first page alone; later pages repeat the
        // personal fields and carry on with the accounts.
        const bool first = dpMark.empty() && bankMark.empty();
        page.SetUserCode(p.id);
        page.SetInvFirstName(p.firstName);
        page.SetInvLastName(p.lastName);
        page.SetInvFatherName(p.fatherName);
        page.SetInvCity(p.city);
        page.SetInvState(p.state);
        page.SetInvCountry("India");
        page.SetInvPinCode(p.pin);
        page.SetInvContactNo(p.contactNo);
        page.SetInvOccupation(p.occupation);
        page.SetInvNationality("INDIAN");
        page.SetInvDateOfBirth(p.dateOfBirth);
        page.SetInvEmailId(p.email);
        page.SetInvPan(p.pan);
        page.SetInvResidAddrLine1(p.address);
        page.SetInrInvestorType(p.taxStatus);
        page.SetUsersalutation(p.salutation);
        if (first) {
            for (const gen::FundHolder& h : p.jointHolders) {
                pf::TInvJointDetail j;
                j.SetJointApplicantName(h.name);
                j.SetJointApplicantPAN(h.pan);
                j.SetJointdetailsalutation(h.salutation);
                page.AddInvJointDetail(j);
            }
            page.SetInvJointDetailCount(static_cast<int16_t>(p.jointHolders.size()));
            if (p.hasNominee) {
                pf::TInvNomineDtls n;
                n.SetNomineName(p.nominee.name);
                n.SetNomDateOfBirth(p.nominee.dateOfBirth);
                n.SetNomCity(p.city);
                n.SetNomineRelation(p.nominee.relation);
                n.SetKycFlag('N');
                if (p.nominee.minor) {
                    pf::TNomineGuardDtls g;
                    g.SetNomineGuardName(p.nominee.guardianName);
                    g.SetNomineGuardDOB(p.nominee.guardianDateOfBirth);
                    g.SetNomGurdCity(p.city);
                    g.SetNomGurdRelation("FATHER");
                    n.SetGuardianDetails(g);
                    n.SetNomGuardiAvilFlag('Y');
                } else {
                    n.SetNomGuardiAvilFlag('N');
                }
                page.SetNomineeDetails(n);
                page.SetNomiAvilFlag('Y');
            } else {
                page.SetNomiAvilFlag('N');
            }
        } else {
            page.SetNomiAvilFlag('N');
        }
        // The page size counts for each list on its own. With five accounts and a size of 2, the
        // request that names the second account gets positions 2 and 3 and ends at 4.
        const auto count = static_cast<size_t>(std::max(pageSize_, 1));
        const size_t dpEnd = std::min(p.dpAccounts.size(), dpStart + count);
        for (size_t i = dpStart; i < dpEnd; ++i) {
            const gen::DpAccount& d = p.dpAccounts[i];
            pf::TDPInformation e;
            e.SetDpNo(d.dpNo);
            e.SetInvDpAccNo(d.accountNo);
            e.SetInvAccType(d.type);
            e.SetInvAccStatus(d.status);
            e.SetInvPrimAccHoldName(p.firstName + " " + p.lastName);
            e.SetInvSecAccHoldName(p.jointHolders.empty() ? std::string(10, ' ')
                                                          : p.jointHolders[0].name);
            e.SetInvPrimHoldPan(p.pan);
            // The joint holders of the account, as the applicant details dialog shows them.
            if (!p.jointHolders.empty()) {
                e.SetInvSecHoldPan(p.jointHolders[0].pan);
            }
            if (p.jointHolders.size() > 1) {
                e.SetInvThirdAccHoldName(p.jointHolders[1].name);
                e.SetInvThirdHoldPan(p.jointHolders[1].pan);
            }
            e.SetInvAddrLine1(d.address);
            e.SetInvPayoutAccFlag('Y');
            page.AddDPInformation(e);
        }
        page.SetInvDpInfoCount(static_cast<int16_t>(dpEnd - dpStart));
        const size_t bankEnd = std::min(p.bankAccounts.size(), bankStart + count);
        for (size_t i = bankStart; i < bankEnd; ++i) {
            const gen::BankAccount& b = p.bankAccounts[i];
            pf::TInvBankDetails e;
            e.SetInvBankAccNo(b.accountNo);
            e.SetInvBankAccType(b.type);
            e.SetInvBankAccStatus("A");
            e.SetInvBankPoaFlag('N');
            e.SetInvBankID(b.bankId);
            e.SetInvBankName(b.bankName);
            e.SetInvBankBranchName(b.branch);
            e.SetInvBankBranchPin(b.pin);
            page.AddInvBankDetails(e);
        }
        page.SetInvBankDetailsCount(static_cast<int16_t>(bankEnd - bankStart));
        // One unfinished list is enough to ask for another page, even if the other has nothing
        // left.
        const bool more = dpEnd < p.dpAccounts.size() || bankEnd < p.bankAccounts.size();
        // Taken from the end position, not from the entries on this page. A list that was finished
        // earlier therefore repeats its last mark, and the next request finds it at its end; a
        // blank mark would make it start over.
        page.SetLastUsedDpNo(dpEnd > 0 ? p.dpAccounts[dpEnd - 1].dpNo : "");
        page.SetLastUsedBankId(bankEnd > 0 ? p.bankAccounts[bankEnd - 1].accountNo : "");
        page.SetEndOfFlag(more ? 'N' : 'Y');
    }
    Answer(request, "DTLQRYRP", Packed(page));
}

// ---- the fund and IPO books ("IPOQRYRQ") ----

namespace fb = fundbooks;

// Packs a book reply into a body the size of the largest the server sends.
template <typename M>
Bytes PackedReply(const M& m) {
    // Works as Packed does but with the buffer of a full book reply. The record limits below have
    // to keep a block within this size.
    Bytes out(6144);
    const int n = m.Pack(out);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// Records per block: a block stays well inside the 6144 bytes of a reply body.
constexpr size_t kBookPage = 10;
// A summary block has 10 rows as a rule and may grow to this many when the next orders share the
// last row's date and time.
constexpr size_t kBookPageMost = 16;
constexpr size_t kHoldingPage = 10;

// Takes the length from the text after it was stored, so a name cut to the field's capacity has a
// length that fits what is there.
void SetName(int16_t& length, char (&text)[common::kVarStringCapacity + 1], std::string_view v) {
    common::SetText(text, v);
    length = static_cast<int16_t>(common::GetText(text).size());
}

// Tells the kinds of book query apart and passes each to its step. The lock is taken here and held
// until the answer is sent, so the steps must not lock again. Rights are settled before the
// switch, and the steps receive them as the visible test.
void FundOrdersImpl::OnBookQuery(Request& request) {
    if (silentBook_) {
        silentBook_ = false;
        return;
    }
    const auto message = request.message();
    // Plan details come under the same message code but in another record, so the body is looked
    // at before it is unpacked as a lookup request.
    if (message.size() > hdr::kSize && FundPlanBook::IsDetailRequest(message.subspan(hdr::kSize))) {
        fb::TSystmaticDetailRequest d;
        if (!Read(request, d, false)) {
            Answer(request, "IPOQRYRP", {}, kInvalidResponse);
            return;
        }
        const std::lock_guard lock(mutex_);
        const auto a =
            plans_.Detail(d, [&](const std::string& owner) { return MayActFor(request, owner); });
        BookAnswer(request, a.body, a.rc);
        return;
    }
    fb::TOrderLookupRequest q;
    if (!Read(request, q, false)) {
        BookAnswer(request, {}, kInvalidResponse);
        return;
    }
    const std::string client = Trim(q.GetUserCode());
    const int32_t kind = q.GetIPOQueryType();
    const bool ipo = q.GetCIFCode() == 7;
    const std::lock_guard lock(mutex_);
    // Handled before the client test below, which would treat the blank client of a follow-up as a
    // question about all investors.
    if (kind == fb::kOrderHistoryKind) {
        OrderHistory(request, q);
        return;
    }
    // A blank client id (the book's "all clients") or "ALL" asks for every investor the
    // session may see; otherwise one investor's books. A bid history names the order and no
    // investor: its owner is checked instead.
    const bool everyone = client.empty() || client == "ALL";
    if (!everyone && !MayActFor(request, client)) {
        BookAnswer(request, {}, kInvalidInvestor);
        return;
    }
    // For a query about everyone each owner is tested against the session. Otherwise the one
    // client was tested above, and comparing the name is enough.
    const Visible visible = [&](const std::string& owner) {
        return everyone ? MayActFor(request, owner) : owner == client;
    };
    switch (kind) {
        case fb::kSummaryKind:
        case fb::kSummaryAltKind:
            SummaryBook(request, q, ipo, visible);
            return;
        case fb::kDetailKind:
            if (ipo) {
                IpoDetail(request, Trim(q.GetOrderCode()), visible);
            } else {
                FundDetail(request, Trim(q.GetOrderCode()), visible);
            }
            return;
        case fb::kHoldingsKind:
        case fb::kPurchaseHoldingsKind:
        case fb::kOtherHoldingsKind:
            HoldingsBook(request, q, visible);
            return;
        case fb::kHoldingTxnKind:
            HoldingTransactions(request, q, client, visible);
            return;
        case fb::kBidHistoryKind:
            BidHistory(request, q, visible);
            return;
        case fb::kSipBookKind:
        case fb::kStpBookKind:
        case fb::kSwpBookKind: {
            const auto session = request.session();
            auto a = plans_.Book(session ? session->number : 0, q, visible);
            // Cleared as it is read, so the injection spoils the count of one answer. The order
            // history reads the same switch, and whichever query comes first uses it.
            if (std::exchange(overCount_, false)) {
                FundPlanBook::OverCount(a, FundPlanBook::kPlanCountAt);
            }
            BookAnswer(request, a.body, a.rc);
            return;
        }
        case fb::kSystematicCancelKind: {
            const auto a = plans_.Cancel(q, visible);
            // Written only when the cancellation went through; a refused one has changed nothing
            // that needs keeping.
            if (a.rc == 0) {
                KeepPlan(Trim(q.GetOrderCode()));
            }
            BookAnswer(request, a.body, a.rc);
            return;
        }
        default:
            BookAnswer(request, {}, kNoData);
            return;
    }
}

void FundOrdersImpl::OrderHistory(Request& request, const fb::TOrderLookupRequest& q) {
    // The follow-up blocks name no investor: the order's owner is checked instead.
    const auto it = orders_.find(Trim(q.GetOrderCode()));
    // An unknown order and one the session may not see get the same answer, so the reply does not
    // show that the order exists.
    if (it == orders_.end() || !MayActFor(request, it->second.client)) {
        BookAnswer(request, {}, kOrderNotFound);
        return;
    }
    const FundOrderRecord& o = it->second;
    // The trail is built afresh for each block, and the time in the request says how far the asker
    // has come.
    auto a = FundPlanBook::History(o.orderId, Trail(o), q.GetLastTxnTime());
    if (std::exchange(overCount_, false)) {
        FundPlanBook::OverCount(a, FundPlanBook::kHistoryCountAt);
    }
    BookAnswer(request, a.body, a.rc);
}

void FundOrdersImpl::SummaryBook(Request& request, const fb::TOrderLookupRequest& q, bool ipo,
                                 const Visible& visible) {
    const int32_t kind = q.GetIPOQueryType();
    fb::TOrderLookupSummaryResponse page;
    page.SetQueryType(kind);
    page.SetCIFCode(ipo ? 7 : 9);
    page.SetDescriptionFlag('Y');
    // Set as the default, which the fund rows change when more are waiting. The applications are
    // sent in one block and leave it as it is.
    page.SetEndOfBlock('Y');
    if (ipo) {
        AddIpoSummaryRows(page, visible);
    } else {
        AddFundSummaryRows(page, q, visible);
    }
    // Counted after the rows were added, as the filters decide how many there are.
    page.SetNoOfRecords(static_cast<int16_t>(page.Entries().size()));
    BookAnswer(request, PackedReply(page));
}

void FundOrdersImpl::AddIpoSummaryRows(fb::TOrderLookupSummaryResponse& page,
                                       const Visible& visible) const {
    // Goes through the applications in the order of their form keys and skips owners the asker may
    // not see. Quantity and price are those of the first bid, but the amount is the largest live
    // bid's and can belong to another one.
    for (const auto& [id, a] : applications_) {
        if (!visible(a.client)) {
            continue;
        }
        fb::TOrderRecord r;
        r.SetPelkOrderNo(a.orderId);
        r.SetClientID(a.client);
        r.SetPelkUniqueSymbol(a.issue);
        r.SetAppNoPrefix(a.appNoPrefix);
        r.SetAppNo(a.appNo);
        r.SetStatus(a.status);
        r.SetTxnType(kPurchase);
        r.SetLastTxnDate(a.date);
        r.SetOrderDate(a.date);
        if (!a.bids.empty()) {
            // Quantity and price in 1/10000, as the detail's bids.
            r.SetBidQty(a.bids.front().first * 10000);
            r.SetBidPrice(a.bids.front().second);
        }
        r.SetAmount(ApplicationValue(a));
        r.SetPaymentMode(a.paymentMode);
        r.SetPartPaymentFlag(a.partPayment);
        r.SetExchange(std::string(common::FundExchangeToCode(a.exchange)));
        page.AddEntry(std::move(r));
    }
}

void FundOrdersImpl::AddFundSummaryRows(fb::TOrderLookupSummaryResponse& page,
                                        const fb::TOrderLookupRequest& q,
                                        const Visible& visible) const {
    // In order of their last change, continued after the request's date and time;
    // a block never splits orders of one time. Only the orders the request's filters let
    // through: exchange, status, payment mode, delivery mode, client type and the order dates,
    // each unless it asks for all.
    const auto passes = [&](const FundOrderRecord& o) {
        // A negative value stands for no filter, as does the "all" code of the field. The status
        // is compared with the one derived from the trail, so the filter agrees with the status
        // the row shows.
        const int32_t exchange = q.GetExDestination();
        const int32_t status = q.GetIPOStatus();
        const int32_t payment = q.GetIpoMfModel();
        const int32_t delivery = q.GetDelMode();
        const int32_t type = q.GetClientType();
        // "ALL" is no row of the book's exchange table and reads back as its last index.
        return (exchange < 0 || exchange >= fb::kAllExchanges || o.exchange == exchange) &&
               (status < 0 || status == kAllStatuses || BookStatus(o) == status) &&
               (payment < 0 || payment == kAllPaymentModes || o.paymentMode == payment) &&
               (delivery < 0 || delivery == kAllDeliveryModes || o.deliveryMode == delivery) &&
               (type < 0 || type == kAllClientTypes || o.clientType == type) &&
               (q.GetStartDate() <= 0 || o.date >= q.GetStartDate()) &&
               (q.GetEndDate() <= 0 || o.date <= q.GetEndDate());
    };
    // Pointers into the order map, valid because the lock is held and nothing here adds or removes
    // orders.
    std::vector<const FundOrderRecord*> list;
    for (const auto& [id, o] : orders_) {
        // Date and time are compared as a pair and must be strictly later than the request's. An
        // order with exactly the time of the last block's last row counts as sent, and a last date
        // of 0 asks for the first block.
        if (visible(o.client) && passes(o) &&
            (q.GetLastTransactionDate() == 0 ||
             std::pair<int64_t, int64_t>{o.date, o.time} >
                 std::pair<int64_t, int64_t>{q.GetLastTransactionDate(), q.GetLastTxnTime()})) {
            list.push_back(&o);
        }
    }
    // The order number settles equal times, so repeated queries give the same sequence.
    std::sort(list.begin(), list.end(), [](const auto* a, const auto* b) {
        return std::tie(a->date, a->time, a->orderId) < std::tie(b->date, b->time, b->orderId);
    });
    size_t n = std::min(list.size(), kBookPage);
    // Since the next block starts at a strictly later time, orders sharing the last row's time
    // would be skipped there. The block therefore takes them in: if rows 10, 11 and 12 have one
    // time, it ends after 12.
    while (n < list.size() && n < kBookPageMost && list[n]->date == list[n - 1]->date &&
           list[n]->time == list[n - 1]->time) {
        ++n;
    }
    page.SetEndOfBlock(n < list.size() ? 'N' : 'Y');
    for (size_t i = 0; i < n; ++i) {
        const FundOrderRecord& o = *list[i];
        fb::TOrderRecord r;
        r.SetPelkOrderNo(o.orderId);
        r.SetClientID(o.client);
        r.SetPelkUniqueSymbol(o.scheme);
        SetName(r.m_SchemeNameLength, r.m_SchemeName, schemeBook_.Name(o.scheme));
        r.SetFolioNo(o.folio);
        r.SetTxnType(o.side);
        r.SetStatus(BookStatus(o));
        r.SetAmount(o.amount1e4);
        r.SetUnits(o.units1e4);
        r.SetLastTxnDate(o.date);
        r.SetLastTxnTime(o.time);
        r.SetOrderDate(o.date);
        r.SetExchange(std::string(common::FundExchangeToCode(o.exchange)));
        r.SetPaymentMode(o.paymentMode);
        r.SetDeliveryMode(o.deliveryMode);
        r.SetSenderUser(o.sender);
        // The reference is left out until an event shows the exchange has the order, just as in
        // the detail.
        if (AtTheExchange(o)) {
            r.SetExchangeRefNo("X" + o.orderId);
        }
        page.AddEntry(std::move(r));
    }
}

void FundOrdersImpl::IpoDetail(Request& request, const std::string& orderNo,
                               const Visible& visible) {
    // Searches the values, as the map is keyed by the form's number and the query names the order
    // number.
    const auto it = std::find_if(applications_.begin(), applications_.end(),
                                 [&](const auto& e) { return e.second.orderId == orderNo; });
    if (it == applications_.end() || !visible(it->second.client)) {
        BookAnswer(request, {}, kOrderNotFound);
        return;
    }
    const IpoApplicationRecord& a = it->second;
    fb::TIPOOrderLookupRespo r;
    r.SetQueryType(fb::kDetailKind);
    r.SetCIFCode(7);
    r.SetPelkOrderNo(a.orderId);
    const auto p = profiles_.find(a.client);
    r.SetClientName(p != profiles_.end() ? p->second.firstName + " " + p->second.lastName
                                         : a.client);
    r.SetPaymentMode(a.paymentMode);
    // Bank and cheque fields are sent only for payment modes that use such an instrument, with the
    // record count set to match.
    if (fb::PaysByInstrument(a.paymentMode)) {
        fb::TBankInstrumentTransferRec cheque;
        cheque.SetBankName(a.chequeBank);
        cheque.SetBranchName(a.chequeBranch);
        cheque.SetChequeorDDNo(a.chequeNo);
        cheque.SetCheckOrDDdate(a.chequeDate);
        cheque.SetAmount(a.chequeAmount1e4);
        r.bankInstruments.push_back(cheque);
        r.SetNoOfPaymentRecs(1);
    }
    fb::TIpoDPDetails dp;
    dp.SetApplicantName2(a.applicantName2);
    dp.SetApplicantPan2(a.applicantPan2);
    dp.SetApplicantName3(a.applicantName3);
    dp.SetApplicantPan3(a.applicantPan3);
    dp.SetAddressLine1(a.address1);
    dp.SetAddressLine2(a.address2);
    dp.SetAddressLine3(a.address3);
    dp.SetCutoffFlag(a.cutOff ? "Y" : "N");
    r.SetDPDetails(dp);
    int16_t n = 0;
    for (const auto& [quantity, price] : a.bids) {
        fb::TOrderLeg leg;
        // The detail's bids: price and quantity in 1/10000; a live bid is taken
        // by the exchange, a cancelled one says so.
        const bool cancelled = a.status == kCancelled || BidCancelled(a, n);
        // The position still counts from 0 where the cancel flag is read above. It is raised here,
        // so the leg number and the reference below count from 1.
        leg.SetOrdLegNo(++n);
        leg.SetBidPrice(price);
        leg.SetBidQty(quantity * 10000);
        leg.SetExchangeRefNo(BidRefNo(a, n));
        leg.SetIpoOrdStatus(cancelled ? 9 : 1);
        leg.SetIpoOrdSubStatus(2);
        r.legs.push_back(leg);
    }
    r.SetNoOfOrdLegs(n);
    r.SetOrderValue(ApplicationValue(a));  // in 1/10000, as the detail record carries it
    // The account shown is the first of the investor's profile, and the fields stay unset for an
    // applicant without a profile.
    if (p != profiles_.end() && !p->second.dpAccounts.empty()) {
        r.SetDPID(p->second.dpAccounts.front().dpNo);
        r.SetDPAccountNo(p->second.dpAccounts.front().accountNo);
    }
    r.SetPelkLMDate(a.date);
    BookAnswer(request, PackedReply(r));
}

void FundOrdersImpl::FundDetail(Request& request, const std::string& orderNo,
                                const Visible& visible) {
    // The order must exist and belong to an investor the asker may see; both failures get the same
    // answer. The client's name and bank come from the profile, and the order's state from its
    // trail.
    const auto it = orders_.find(orderNo);
    if (it == orders_.end() || !visible(it->second.client)) {
        BookAnswer(request, {}, kOrderNotFound);
        return;
    }
    const FundOrderRecord& o = it->second;
    fb::TOrderLookupMFDetailResponse r;
    r.SetQueryType(fb::kDetailKind);
    r.SetCIFCode(9);
    r.SetOrderCode(o.orderId);
    if (AtTheExchange(o)) {
        r.SetExchordID("X" + o.orderId);
    }
    const auto p = profiles_.find(o.client);
    if (p != profiles_.end()) {
        r.SetClientName(p->second.firstName + " " + p->second.lastName);
        if (!p->second.bankAccounts.empty()) {
            const gen::BankAccount& b = p->second.bankAccounts.front();
            r.m_MFAddInfo.SetMFBankName(b.bankName);
            r.m_MFAddInfo.SetMFBranchName(b.branch);
            r.m_MFAddInfo.SetMFBankAccountType(b.type);
            r.m_MFAddInfo.SetBankAccountNo(b.accountNo);
        }
        r.m_MFAddInfo.SetMFApplicantDOB(p->second.dateOfBirth);
        r.m_MFAddInfo.SetAccountHoldingType(p->second.jointHolders.empty() ? 0 : 1);
    }
    r.SetTxnDate(o.date);
    r.SetPaymentMode(1);
    fb::TMFLegRecord leg;
    leg.SetOrdLegNo(1);
    leg.SetUnits(o.units1e4);
    leg.SetAmount(o.amount1e4);
    // Goes from the trail's last event to the book's status and from there to the leg's, so the
    // detail and the summary cannot disagree.
    leg.SetMFLegStatus(LegStatusOf(BookStatus(o)));
    leg.SetRegProdCode(o.scheme);
    r.legs.push_back(leg);
    r.SetNoOfLegs(1);
    r.SetPelkLMDate(o.date);
    BookAnswer(request, PackedReply(r));
}

void FundOrdersImpl::HoldingsBook(Request& request, const fb::TOrderLookupRequest& q,
                                  const Visible& visible) {
    const int32_t kind = q.GetIPOQueryType();
    fb::TMFHoldingsResponse page;
    page.SetQueryType(kind);
    page.SetCIFCode(9);
    page.SetEndOfBlock('Y');
    page.SetDescriptionRequiredFlag('Y');
    int64_t total = 0;
    // Blocks of kHoldingPage; the trailer's time counts the holdings given so far.
    const int64_t from = q.GetLastTransactionDate() == 0 ? 0 : q.GetLastTxnTime();
    int64_t seen = 0;
    // The profiles and their folios are walked in the same order for each request, which is what
    // lets a plain count serve as the place to go on from.
    for (const auto& [id, p] : profiles_) {
        if (!visible(id)) {
            continue;
        }
        for (const gen::Folio& f : p.folios) {
            // With 23 holdings, the blocks skip 0, 10 and 20 and return a trailer time of 10, 20
            // and 23. Only visible holdings are counted, so the follow-up must ask for the same
            // investors.
            if (seen++ < from) {
                continue;
            }
            // Reached when the block is full and one more holding is found, so an exact multiple
            // of the page size does not announce an empty block.
            if (page.Records().size() == kHoldingPage) {
                page.SetEndOfBlock('N');
                continue;
            }
            const auto held = folios_.find(f.number);
            fb::THoldingsRec h;
            h.SetClientID(id);
            SetName(h.m_SchemeNameLength, h.m_SchemeName, schemeBook_.Name(f.scheme));
            h.SetPelkUniqueSymbol(f.scheme);
            // The present units come from the folio map, as orders of the day change them there
            // and not in the profile.
            h.SetUnitsHeld(held != folios_.end() ? held->second.units1e4 : f.units1e4);
            h.SetNAV(schemeBook_.Nav1e4(f.scheme));
            h.SetNAVDate(sessionDate_);
            h.SetAccountNo(f.number);
            if (!p.bankAccounts.empty()) {
                h.SetBankName(p.bankAccounts.front().bankName);
                h.SetMFBankAcNo(p.bankAccounts.front().accountNo);
            }
            h.SetQueryType(kind);
            if (fb::CarriesHolders(kind)) {
                fb::THoldingDet det;
                det.SetHoldingType(p.jointHolders.empty() ? 0 : 1);
                det.SetAppPan1(p.pan);
                det.SetFirstName(p.firstName + " " + p.lastName);
                if (!p.jointHolders.empty()) {
                    det.SetAppPan2(p.jointHolders.front().pan);
                    det.SetJointName1(p.jointHolders.front().name);
                }
                h.m_HoldingDetails.push_back(det);
            }
            h.SetCost(schemeBook_.HoldingCost1e4(f.scheme, h.GetUnitsHeld()));
            h.SetProdAccCode("PA" + id);
            // Dividend payout on every third scheme, growth on the others.
            h.SetDivPType(f.scheme.back() % 3 == 0 ? 'Y' : 'N');
            // Units are cut to whole ones before they are multiplied: 125000 at a NAV of 105000
            // counts as 12 units and adds 1260000.
            total += h.GetUnitsHeld() / 10000 * h.GetNAV();
            page.AddRecord(std::move(h));
        }
    }
    page.SetGrandTotal(total);
    page.SetNoOfRecords(static_cast<int16_t>(page.Records().size()));
    page.SetLastTransactionDate(sessionDate_);
    // The start plus the rows sent, which the next request brings back as its starting count.
    page.SetLastTxnTime(from + static_cast<int64_t>(page.Records().size()));
    BookAnswer(request, PackedReply(page));
}

void FundOrdersImpl::HoldingTransactions(Request& request, const fb::TOrderLookupRequest& q,
                                         const std::string& client, const Visible& visible) {
    // One folio's detail: its holders and the day's orders on it as transactions. The
    // folio is named by its number, or by the client and the scheme it holds.
    std::string folio = Trim(q.GetOrderCode());
    if (folios_.find(folio) == folios_.end()) {
        // The holding book names the folio in the issue name field.
        folio = Trim(std::string(q.GetIssueName().GetValue()));
    }
    // The last of three ways to find the folio, after the order code and the issue name. It picks
    // the client's first folio in the scheme, so it needs a named client and finds nothing for a
    // blank one.
    if (folios_.find(folio) == folios_.end()) {
        const std::string scheme = Trim(q.GetPelkUniqueSymbol());
        const auto p = profiles_.find(client);
        for (const gen::Folio& f :
             p != profiles_.end() ? p->second.folios : std::vector<gen::Folio>{}) {
            if (f.scheme == scheme) {
                folio = f.number;
                break;
            }
        }
    }
    fb::TMFAccountingResponse page;
    page.SetQueryType(fb::kHoldingTxnKind);
    page.SetCIFCode(9);
    page.SetEndOfBlock('Y');
    page.SetDescriptionRequiredFlag('Y');
    const auto held = folios_.find(folio);
    const auto owner =
        held != folios_.end() ? profiles_.find(held->second.client) : profiles_.end();
    // An unknown folio, an owner without a profile and an owner the asker may not see all give the
    // same answer. Past this point both the holding and the profile are known to exist.
    if (owner == profiles_.end() || !visible(owner->first)) {
        BookAnswer(request, {}, kNoData);
        return;
    }
    const gen::FundProfile& p = owner->second;
    fb::TAccountingResponse a;
    for (const gen::Folio& f : p.folios) {
        if (f.number == folio) {
            a.SetPelkUniqueSymbol(f.scheme);
            SetName(a.m_SchemeNameLength, a.m_SchemeName, schemeBook_.Name(f.scheme));
        }
    }
    const int32_t nav = schemeBook_.Nav1e4(a.GetPelkUniqueSymbol());
    a.SetUnitsHeld(held->second.units1e4);
    a.SetCurrentNAV(nav);
    a.SetHoldingValue(held->second.units1e4 / 10000 * nav);
    fb::THoldingDet det;
    det.SetHoldingType(p.jointHolders.empty() ? 0 : 1);
    det.SetAppPan1(p.pan);
    det.SetFirstName(p.firstName + " " + p.lastName);
    a.m_HoldingDetails.push_back(det);
    int64_t subscribed = 0;
    int64_t redeemed = 0;
    for (const auto& [id, o] : orders_) {
        // Goes through the orders by number and leaves the rest out once the page holds 10, so the
        // sums below cover the transactions listed.
        if (o.folio != folio || a.m_Subscriptions.size() == kHoldingPage) {
            continue;
        }
        fb::TSubscriptionRec t;
        t.SetDate(o.date);
        t.SetNAV(nav);
        // An order by amount has no units yet, so they are worked out from the NAV. An amount of
        // 50000000 at a NAV of 250000 gives 2000000, which is 200 units.
        const int64_t units = o.units1e4 != 0 ? o.units1e4 : o.amount1e4 * 10000 / nav;
        t.SetUnits(units);
        // A redemption by units is worth them at the day's NAV.
        t.SetAmount(o.amount1e4 != 0 ? o.amount1e4 : units / 10000 * nav);
        t.SetTxnType(o.side == kRedeem ? 'S' : 'B');
        common::TVarString text;
        text.Assign(o.side == kRedeem ? "Redemption"
                    : o.side == 1     ? "Additional Purchase"
                                      : "Purchase");
        t.SetDescription(text);
        (o.side == kRedeem ? redeemed : subscribed) += units;
        t.SetBalanceUnits(held->second.units1e4);
        t.SetPair('1');
        a.m_Subscriptions.push_back(t);
    }
    a.SetUnitsSubscribed(subscribed);
    a.SetUnitsRedeemed(redeemed);
    const int64_t cost = schemeBook_.HoldingCost1e4(a.GetPelkUniqueSymbol(), held->second.units1e4);
    // Without a cost there is nothing to compare with, and the test also keeps the division from
    // meeting a zero. A value one tenth above the cost gives 100000.
    if (cost > 0) {
        a.SetROI((a.GetHoldingValue() - cost) * 1000000 / cost);
    }
    a.SetCount(static_cast<int16_t>(a.m_Subscriptions.size()));
    a.SetDate(sessionDate_);
    page.AddRecord(std::move(a));
    page.SetNoOfRecords(1);
    BookAnswer(request, PackedReply(page));
}

void FundOrdersImpl::BidHistory(Request& request, const fb::TOrderLookupRequest& q,
                                const Visible& visible) {
    // An order that is unknown or not visible gives an empty page with a count of 0, not an error
    // code.
    const std::string orderNo = Trim(q.GetOrderCode());
    fb::TBidHistoryRes page;
    page.SetQueryType(fb::kBidHistoryKind);
    page.SetCIFCode("IPO");
    page.SetOrderId(orderNo);
    const std::string refNo = Trim(q.GetExchangeRefNo());
    for (const auto& entry : applications_) {
        const auto& a = entry.second;
        if (a.orderId != orderNo || !visible(a.client)) {
            continue;
        }
        // Each event of the bid the query names by its reference, else of every bid.
        const auto named = [&](int16_t bid) { return refNo.empty() || refNo == BidRefNo(a, bid); };
        for (const IpoApplicationRecord::BidEvent& e : a.history) {
            // The stored bid number counts from 1, as the reference in the query does, so it is
            // compared as it is.
            if (!named(e.bid)) {
                continue;
            }
            fb::TBidDetRec b;
            b.SetPrice(e.price);
            b.SetBidQty(e.quantity * 10000);
            b.SetBidStatus(e.code);
            b.SetUserCode(e.user);
            b.SetDate(e.date);
            b.SetTime(e.time);
            page.AddEntry(b);
        }
        // An application kept without its history (by an older server): its bids as they stand.
        for (size_t i = 0; i < a.bids.size() && a.history.empty(); ++i) {
            // Used only when there is no history at all. One row is made for each bid from its
            // present state, under the client's name, as the user who entered it was not kept.
            const auto& [quantity, price] = a.bids[i];
            if (!named(static_cast<int16_t>(i + 1))) {
                continue;
            }
            const bool cancelled =
                a.status == kCancelled || BidCancelled(a, static_cast<int16_t>(i));
            fb::TBidDetRec b;
            b.SetPrice(price);
            b.SetBidQty(quantity * 10000);
            b.SetBidStatus(cancelled ? "CA" : "EN");
            b.SetUserCode(a.client);
            b.SetDate(a.date);
            page.AddEntry(b);
        }
    }
    page.SetCount(static_cast<int16_t>(page.Entries().size()));
    BookAnswer(request, PackedReply(page));
}

// One simulator's place for its family, empty until the family is first needed. The mutex guards
// the building alone; the family has its own lock for its work.
struct FamilySlot {
    std::mutex mutex;
    std::shared_ptr<FundOrdersImpl> orders;
};

std::mutex gRegistryMutex;
// Weak, so the registry does not keep a family alive. The request handlers and controls of the
// simulator own the slot, and once they are gone a lookup here finds nothing.
std::map<const Simulator*, std::weak_ptr<FamilySlot>> gRegistry;

// Builds the family on first use and returns the same one afterwards. The lock is held while it is
// built, so requests that arrive together wait and share one instance instead of each building
// their own.
std::shared_ptr<FundOrdersImpl> OrdersOf(Simulator& simulator, FamilySlot& slot) {
    const std::lock_guard lock(slot.mutex);
    if (!slot.orders) {
        slot.orders = std::make_shared<FundOrdersImpl>(simulator);
    }
    return slot.orders;
}

using Answer = std::optional<std::string>;

// Registers the switches and injections that tests use to steer the family. Each one returns no
// value when its arguments do not fit and "ok" once the change is made. The first use of a switch
// builds the family if no request has done so.
void AddControls(Simulator& simulator, const std::shared_ptr<FamilySlot>& slot) {
    Simulator* sim = &simulator;
    // Copied into each control, so it must hold the simulator's pointer and the slot by value;
    // this function has returned long before a control runs.
    const auto family = [sim, slot] { return OrdersOf(*sim, *slot); };
    simulator.AddControl(ControlVerb::Set, "fund.late", "on|off",
                         [family](ControlArgs a) -> Answer {
                             const auto on = a.size() == 1 ? ParseOnOff(a[0]) : std::nullopt;
                             if (!on) {
                                 return std::nullopt;
                             }
                             auto f = family();
                             f->Set([&] { f->late_ = *on; });
                             return "ok";
                         });
    simulator.AddControl(
        ControlVerb::Set, "fund.cutoff", "<hhmm>|none", [family](ControlArgs a) -> Answer {
            if (a.size() != 1) {
                return std::nullopt;
            }
            // "none" becomes -1, the value that means no cut-off. Text that is no number gives no
            // value and is refused, as is anything above 2359.
            const auto hhmm = a[0] == "none" ? std::optional<long>(-1) : ParseControlInt(a[0]);
            if (!hhmm || *hhmm > 2359) {
                return std::nullopt;
            }
            auto f = family();
            f->Set([&] { f->cutoff_ = static_cast<int32_t>(*hhmm); });
            return "ok";
        });
    simulator.AddControl(ControlVerb::Set, "fund.check", "once|twice",
                         [family](ControlArgs a) -> Answer {
                             if (a.size() != 1 || (a[0] != "once" && a[0] != "twice")) {
                                 return std::nullopt;
                             }
                             auto f = family();
                             f->Set([&] { f->checkAnswers_ = a[0] == "twice" ? 2 : 1; });
                             return "ok";
                         });
    // A switch that sets one response code of the family.
    const auto codeSwitch = [&](const char* name, int32_t FundOrdersImpl::*code) {
        // The switch differs only in its name and in the member it sets, given as a pointer to
        // member. The inner function copies that pointer, because it runs after this helper is
        // gone.
        simulator.AddControl(
            ControlVerb::Set, name, "<rc>", [family, code](ControlArgs a) -> Answer {
                const auto rc = a.size() == 1 ? ParseControlInt(a[0]) : std::nullopt;
                if (!rc) {
                    return std::nullopt;
                }
                auto f = family();
                f->Set([&] { (*f).*code = static_cast<int32_t>(*rc); });
                return "ok";
            });
    };
    codeSwitch("fund.reply", &FundOrdersImpl::replyCode_);
    codeSwitch("ipo.modcheck", &FundOrdersImpl::modifyCheckCode_);
    // The three injections arm a flag that the next fitting book request clears, so each injection
    // has to be repeated for another effect.
    simulator.AddControl(ControlVerb::Inject, "fundbook badcount", "",
                         [family](ControlArgs) -> Answer {
                             auto f = family();
                             f->Set([&] { f->overCount_ = true; });
                             return "ok";
                         });
    simulator.AddControl(ControlVerb::Inject, "fundbook silent", "",
                         [family](ControlArgs) -> Answer {
                             auto f = family();
                             f->Set([&] { f->silentBook_ = true; });
                             return "ok";
                         });
    simulator.AddControl(ControlVerb::Inject, "fundbook twice", "",
                         [family](ControlArgs) -> Answer {
                             auto f = family();
                             f->Set([&] { f->replyTwice_ = true; });
                             return "ok";
                         });
    simulator.AddControl(ControlVerb::Set, "fund.dtlpage", "<entries per page>",
                         [family](ControlArgs a) -> Answer {
                             const auto n = a.size() == 1 ? ParseControlInt(a[0]) : std::nullopt;
                             // At least one entry is needed for the paging to move on, and the
                             // upper bound equals the default size.
                             if (!n || *n < 1 || *n > 100) {
                                 return std::nullopt;
                             }
                             auto f = family();
                             f->Set([&] { f->pageSize_ = static_cast<int>(*n); });
                             return "ok";
                         });
}

}  // namespace

// Sets up the slot, the handlers and the controls but does not build the family, so the seeded
// data and the day file are read at the first use. A simulator registered again gets a new slot in
// the registry.
void RegisterFundOrderFamily(Simulator& simulator) {
    auto slot = std::make_shared<FamilySlot>();
    {
        const std::lock_guard lock(gRegistryMutex);
        gRegistry[&simulator] = slot;
    }
    Simulator* sim = &simulator;
    // The handlers stay with the simulator, so they copy the slot and the member pointer. The
    // outer function uses references, which is fine because it runs only within this call.
    const auto handle = [&](const char* code, void (FundOrdersImpl::*handler)(Request&)) {
        simulator.Handle(code, [sim, slot, handler](Request& request) {
            (OrdersOf(*sim, *slot).get()->*handler)(request);
        });
    };
    handle("MFCKREQ", &FundOrdersImpl::OnCheck);
    handle("MFORDQ", &FundOrdersImpl::OnOrder);
    handle("IPOORDQ", &FundOrdersImpl::OnIpo);
    handle("DTLQRYRQ", &FundOrdersImpl::OnDetails);
    handle("IPOQRYRQ", &FundOrdersImpl::OnBookQuery);
    AddControls(simulator, slot);
}

std::shared_ptr<FundOrders> FundOrdersOf(const Simulator& simulator) {
    std::shared_ptr<FamilySlot> slot;
    {
        const std::lock_guard lock(gRegistryMutex);
        const auto it = gRegistry.find(&simulator);
        if (it == gRegistry.end()) {
            return nullptr;
        }
        // The slot is taken under the registry's lock, but the family is built after that lock is
        // released, so a slow first build does not hold up lookups for other simulators.
        slot = it->second.lock();
    }
    // Gives null when the slot no longer exists. Otherwise the family is built if need be, for
    // which the simulator is needed without const.
    return slot ? OrdersOf(const_cast<Simulator&>(simulator), *slot) : nullptr;
}

}  // namespace pelk::sim
