/*
 * Answers account queries and transfers from a set of investor accounts generated from the
 * simulator's seed and held in memory. A handler unpacks its request, has Allowed match the client
 * to an account, and then either builds a reply from that account or changes it. The accounts, the
 * page size and a forced reply code are shared under one mutex. Successful replies are packed
 * while it is held and sent after it is released. Transfers alter the stored counters, so later
 * queries show them. Registration connects the message codes and two control settings to the
 * instance kept for each simulator.
 */
#include "pelk/sim/accounts.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "family_slot.h"
#include "order_dialect.h"
#include "pelk/common/account_messages.h"
#include "pelk/common/strings.h"
#include "pelk/gen/logon_files.h"
#include "pelk/gen/session_date.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/broadcast_feed.h"
#include "query_replies.h"

namespace pelk::sim {
namespace {

namespace pc = pelk::common;
namespace ac = pelk::common::accounts;

// The codes a refused request is answered with. 8 covers both a client the session may not ask
// after and a withdrawal that cannot be made; 97 covers a body that does not unpack and a query
// type or group that is not served.
constexpr int32_t kNotAllowed = 8;
constexpr int32_t kInvalidInvestor = 9;
constexpr int32_t kBadRequest = 97;

template <typename Message>
std::vector<uint8_t> Packed(const Message& m) {
    return PackedQueryBody(m);
}

// The request's body read into m; false when it is short or does not unpack.
template <typename Message>
bool Unpacked(const Request& request, Message& m) {
    return UnpackQueryBody(request, m);
}

// mutex_ guards accounts_, pageSize_ and rc_. equities_ is filled in the constructor and only read
// afterwards. accounts_ is never resized after construction, so pointers into it stay valid, but
// what they point to may be used only while the mutex is held.
class AccountsImpl final : public Accounts {
public:
    // The same seed feeds the universe, the investors and the accounts. The accounts are built
    // last because they need both the universe and the investor ids.
    explicit AccountsImpl(Simulator& simulator) : simulator_(simulator) {
        const gen::Universe universe =
            gen::BuildUniverse(simulator.options().seed, gen::Size::Small, simulator.Date());
        for (const gen::Instrument& i : universe.instruments) {
            if (i.segment == gen::Segment::NseEquity || i.segment == gen::Segment::BseEquity ||
                i.segment == gen::Segment::RixEquity || i.segment == gen::Segment::VeyEquity) {
                // Keyed by token alone, so the lookups rely on tokens being distinct across the
                // four equity segments; a repeated token would replace the earlier entry.
                equities_[i.token] = {i.basePrice1e4, i.exchange};
            }
        }
        gen::Options o;
        o.seed = simulator.options().seed;
        std::vector<std::string> ids;
        for (const gen::Investor& i : gen::BuildInvestors(o)) {
            ids.push_back(i.id);
        }
        accounts_ = gen::BuildAccounts(universe, ids, simulator.options().seed);
    }

    // Returns a copy, so the caller can read it after the lock is gone and sees no later
    // transfers. The id must match exactly; unlike Allowed, this does not change its case.
    std::optional<gen::InvestorAccount> Account(std::string_view investor) const override {
        const std::lock_guard lock(mutex_);
        for (const auto& a : accounts_) {
            if (a.investor == investor) {
                return a;
            }
        }
        return std::nullopt;
    }
    // Clamps to 1 to 100, so 500 becomes 100. The lower bound matters: with zero rows a block
    // would be empty yet say that more follow, and a client paging through it would never advance.
    void SetPageSize(int rows) {
        const std::lock_guard lock(mutex_);
        pageSize_ = std::clamp(rows, 1, 100);
    }
    // A non-zero code makes Allowed refuse each request until it is set back to 0. Queries and
    // cash transfers answer with the code, while stock and group transfers are dropped without a
    // reply. A body that does not unpack is dealt with before this code is looked at.
    void SetResponseCode(int32_t rc) {
        const std::lock_guard lock(mutex_);
        rc_ = rc;
    }

    void OnAccountView(Request& request);
    void OnCashBalance(Request& request);
    void OnHoldings(Request& request);
    void OnCashTransfer(Request& request);
    void OnStockTransfer(Request& request);
    void OnGroupTransfer(Request& request);

private:
    // The account of the request's client, or the refusal answered (reply code given) when the
    // session may not ask after it; a reply code of none answers nothing. Under the mutex.
    gen::InvestorAccount* Allowed(Request& request, std::string_view replyCode) {
        // The client comes from the message header, not the body. It is trimmed and put in upper
        // case, so "ab12" finds the account "AB12"; stored ids must therefore be in upper case to
        // be found.
        std::string client(
            pc::TrimPad(ReadText(request.message(), hdr::kOnBehalfOfSubId, 12), ' '));
        for (char& c : client) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        // The order sets which refusal wins: the forced code first, then the session's permission,
        // then whether the account exists. A session that may not ask after a client gets 8 even
        // if there is no such account.
        int32_t refusal = rc_;
        gen::InvestorAccount* account = nullptr;
        if (refusal == 0 && !ClientAllowed(request, client)) {
            refusal = kNotAllowed;
        }
        if (refusal == 0) {
            for (auto& a : accounts_) {
                if (a.investor == client) {
                    account = &a;
                }
            }
            if (account == nullptr) {
                refusal = kInvalidInvestor;
            }
        }
        if (refusal != 0) {
            // The transfers that have no answer pass an empty code, so for them the null result is
            // the only sign of refusal.
            if (!replyCode.empty()) {
                request.Reply(request.BuildReply(replyCode, {}, refusal));
            }
            return nullptr;
        }
        return account;
    }
    // Groups are numbered from 1 in requests and from 0 in the array: group 1 is cash[0]. Zero,
    // negative numbers and those above kAccountGroups give null, which callers must check.
    static gen::GroupCash* Group(gen::InvestorAccount& a, int32_t group) {
        return group >= 1 && group <= gen::kAccountGroups ? &a.cash[group - 1] : nullptr;
    }
    // The last price of an NSE equity as the broadcast shows it, else its opening reference.
    // The last price of an equity on its own market.
    int32_t LastPrice(int32_t token) const {
        // An unknown token is priced at 0, so its market value in the stock statement is 0 too.
        const auto at = equities_.find(token);
        if (at == equities_.end()) {
            return 0;
        }
        if (const auto feed = BroadcastFeedOf(simulator_)) {
            const auto quote = feed->QuoteOf(std::to_string(token),
                                             pc::ExDestinationFromCode3(at->second.exchange));
            // A quote whose last price is zero counts as no price, and the opening reference is
            // used instead.
            if (quote && quote->last > 0) {
                return quote->last;
            }
        }
        return at->second.basePrice;
    }
    // The market an equity is listed on ("NSE", "Vey", ...); NSE for one the master lacks.
    std::string ExchangeOf(int32_t token) const {
        const auto at = equities_.find(token);
        return at == equities_.end() ? std::string("NSE") : at->second.exchange;
    }

    Simulator& simulator_;
    struct Equity {
        int32_t basePrice = 0;  // the opening reference
        std::string exchange;
    };
    std::map<int32_t, Equity> equities_;  // by token
    mutable std::mutex mutex_;
    std::vector<gen::InvestorAccount> accounts_;
    int pageSize_ = 25;
    // 0 lets requests through; another value is the refusal Allowed gives.
    int32_t rc_ = 0;
};

// The cash figures belong to the chosen group, but the ledger and payments belong to the whole
// account, so the settled and pending amounts are the same whichever group is asked for.
ac::TCashSettled CashStatement(const gen::InvestorAccount& a, const gen::GroupCash& g) {
    ac::TCashSettled c;
    c.m_AcctQueryType = ac::kCashStatement;
    c.m_ViewType = ac::kViewSummary;
    int64_t settled = 0;
    int64_t pending = 0;
    // Each line counts as receivable minus payable: 500 against 200 adds 300, and 200 against 500
    // takes 300 away. The settled flag picks the sum it goes to.
    for (const gen::LedgerLine& l : a.ledger) {
        (l.settled ? settled : pending) += l.receivable - l.payable;
    }
    const int64_t free = g.FreeCash();
    // The amounts are read by position, so the zeros must keep their places. The first is worked
    // backwards so that the opening part adds up: with 1000 cleared and 200 settled the first five
    // are 800, 0, 200, 0 and 1000. Withdrawals are shown as a negative amount.
    const int64_t amounts[13] = {g.openingCleared - settled,
                                 0,
                                 settled,
                                 0,
                                 g.openingCleared,
                                 g.inward,
                                 -g.withdrawn,
                                 g.exceptions,
                                 pending,
                                 g.openingCleared + g.inward - g.withdrawn,
                                 g.blocked,
                                 0,
                                 free};
    std::copy(std::begin(amounts), std::end(amounts), c.m_CashAmount);
    c.m_PrevSYPDate = a.prevDate;
    c.m_CurrSYPDate = a.currDate;
    // Each payment gets a record of its own with a single entry. The two counters must rise
    // together with the lists they describe.
    for (const gen::Payment& p : a.payments) {
        ac::TPayment pay;
        pc::SetText(pay.m_ExchangeID, p.exchange);
        ac::TCashSettledTxnTypeValue v;
        v.m_TxnType = p.txnType;
        v.m_TxnValue = p.value;
        pay.AddEntry(v);
        pay.m_NoOfRecords = 1;
        if (p.deduction) {
            c.AddPaymentDeduction(pay);
            ++c.m_CountDeduct;
        } else {
            c.AddPaymentToInv(pay);
            ++c.m_CountToInv;
        }
    }
    // Builds the settled section, then the pending one. Both are added even when no ledger line
    // falls in them, which is why the section count below can be a fixed 2.
    for (const bool done : {true, false}) {
        ac::TSectionStatus s;
        s.m_SectionStatus = done ? 'D' : 'P';
        s.m_NetCash = done ? settled : pending;
        for (const gen::LedgerLine& l : a.ledger) {
            if (l.settled != done) {
                continue;
            }
            ac::TExchgWiseCashStmt line;
            pc::SetText(line.m_ExchangeID, l.exchange == 0 ? "NSE" : "BSE");
            line.m_StlTypeForCashStmt = l.stlType;
            line.m_SettlementNo = l.settlementNo;
            line.m_Receivable = l.receivable;
            line.m_Payable = l.payable;
            line.m_NetPayRecv = l.receivable - l.payable;
            line.m_SettlDate = l.date;
            s.AddEntry(line);
        }
        s.m_NoOfExchWiseSect = static_cast<int16_t>(s.EntryCount());
        c.AddSectionStatus(std::move(s));
    }
    c.m_CountOfSect = 2;
    c.m_EndOfBlock = 'Y';
    return c;
}

// The group must already be known to lie in 1 to kAccountGroups, since it indexes both cash and
// limits here unchecked. OnAccountView makes sure of this through Group before calling.
ac::TMarginStatementResponse MarginStatement(const gen::InvestorAccount& a, int32_t group) {
    const gen::GroupCash& g = a.cash[group - 1];
    ac::TMarginStmt e;
    e.m_ClosingBalance = g.openingCleared + g.inward - g.withdrawn;
    e.m_EquitySalesProceeds = 0;
    e.m_StockSale = 0;
    for (const gen::Holding& h : a.holdings) {
        // Values each unit at a flat 1,000,000 rather than at the holding's price. The cast comes
        // first because 3000 units already give 3,000,000,000, more than 32 bits can hold.
        e.m_EquityPurchase += static_cast<int64_t>(h.underSettlementBuy) * 1000000;
        e.m_StockSale += static_cast<int64_t>(h.underSettlementSell) * 1000000;
    }
    e.m_Credits = g.inward;
    for (const gen::ProductLimits& l : a.limits[group - 1]) {
        ac::TTrdSegmentMargin s;
        s.m_product = pc::ProductFromCode(l.product);
        s.m_IntraDayFlag = l.intradayFlag;
        s.m_DlvyCarryFwdFlag = l.carryFlag;
        s.m_IntraDayLimit = l.intradayLimit;
        s.m_DlvyCarryFwdLimit = l.carryLimit;
        s.m_Gains = l.gains;
        s.m_Losses = l.losses;
        s.m_MarginHeld = l.marginHeld;
        e.AddEntry(s);
    }
    e.m_NoofRecs = static_cast<int16_t>(e.EntryCount());
    ac::TMarginStatementResponse r;
    r.m_AcctQueryType = ac::kMarginStatement;
    r.m_ViewType = ac::kViewDetail;
    r.AddEntry(e);
    r.m_Count = 1;
    return r;
}

// The day's quantities under settlement, one stock per holding that has them, in blocks of
// `rows` stocks from the resumption key (the index of the next stock).
ac::TPayInOutStkSummaryResponse PayInOut(const gen::InvestorAccount& a, int32_t from, int rows) {
    // The key indexes the filtered list, not the holdings, so it fits only while the same holdings
    // are due. With 60 due and 25 rows the blocks start at 0, 25 and 50, return the keys 25, 50
    // and 60, and are flagged 'N', 'N' and 'Y'.
    std::vector<const gen::Holding*> due;
    for (const gen::Holding& h : a.holdings) {
        // Tests each side and not the net, so a holding with equal buys and sells is listed with
        // quantity 0.
        if (h.underSettlementBuy != 0 || h.underSettlementSell != 0) {
            due.push_back(&h);
        }
    }
    ac::TPayInOutStkSummaryResponse r;
    r.m_AcctQueryType = ac::kPayInOut;
    r.m_ViewType = ac::kViewSummary;
    ac::TExchgWiseCashOrStockPayInOut x;
    pc::SetText(x.m_ExchangeID, "NSE");
    ac::TDateWisePayInOutStockSumm d;
    d.m_SettlEndDate = gen::AddTradingDays(a.currDate, 2);
    // Adds the last three digits of the date value to a fixed base: a date ending in 315 gives
    // 2024315.
    d.m_SettlNo = 2024000 + a.currDate % 1000;
    size_t at = static_cast<size_t>(std::max(0, from));
    for (; at < due.size() && d.EntryCount() < static_cast<size_t>(rows); ++at) {
        ac::TPayInOutStockSummary s;
        pc::SetText(s.m_DisplaySymbol, due[at]->symbol);
        pc::SetText(s.m_ExchgSymbol, std::to_string(due[at]->token));
        s.m_Quantity = due[at]->underSettlementBuy - due[at]->underSettlementSell;
        d.AddEntry(s);
    }
    d.m_NoOfStocks = static_cast<int16_t>(d.EntryCount());
    // When nothing is due, or the key is past the end, the reply has no exchange or date entry,
    // but the end flag and the key below are still filled in.
    if (d.EntryCount() > 0) {
        x.AddEntry(d);
        x.m_NoOfDates = 1;
        r.AddEntry(x);
        r.m_Count = 1;
    }
    r.m_EndOfBlock = at < due.size() ? 'N' : 'Y';
    pc::SetText(r.m_LastExchangeID, "NSE");
    r.m_LastDate = d.m_SettlEndDate;
    r.m_LastKey = static_cast<int32_t>(at);
    return r;
}

// Used for both the auction reply and the auction section of the stock statement, so an auction
// looks the same in each.
ac::TAuctionDetails AuctionOf(const gen::Auction& x) {
    ac::TAuctionDetails d;
    pc::SetText(d.m_AucSymbol, x.symbol);
    pc::SetText(d.m_AucCode, x.code);
    pc::SetText(d.m_AucExchangeID, x.exchange == 0 ? "NSE" : "BSE");
    d.m_AucSettlementNo = x.settlementNo;
    d.m_AucSettlementDate = x.settlementDate;
    d.m_AucBS = x.bought;
    d.m_AucSS = x.sold;
    d.m_AucDate = x.date;
    return d;
}

// The auctions after a date, a block of `rows`.
ac::TAuctionDetResp Auctions(const gen::InvestorAccount& a, int32_t after, int rows) {
    ac::TAuctionDetResp r;
    r.m_AcctQueryType = ac::kAuctions;
    r.m_ViewType = ac::kViewDetail;
    r.m_EndOfBlock = 'Y';
    for (const gen::Auction& x : a.auctions) {
        // The date is the resumption key and only later ones pass. The auctions must therefore be
        // in ascending date order, and a date must not be spread over two blocks.
        if (x.date <= after) {
            continue;
        }
        // Checked only once a further matching auction is found, so 'N' means that more really
        // follow: with 25 rows, 25 matches end with 'Y' and 26 with 'N'.
        if (r.EntryCount() == static_cast<size_t>(rows)) {
            r.m_EndOfBlock = 'N';
            break;
        }
        r.AddEntry(AuctionOf(x));
    }
    r.m_CountOfAuctionDet = static_cast<int16_t>(r.EntryCount());
    return r;
}

// The stock statement with auctions: the auction section in the first block, then the
// holdings from the resumption key (the index of the next holding), `rows` a block.
ac::TStockAndAuctionDetResp StockAndAuctions(
    const gen::InvestorAccount& a, int32_t from, int rows,
    const std::function<int32_t(int32_t)>& lastPrice,
    const std::function<std::string(int32_t)>& exchangeOf) {
    ac::TStockAndAuctionDetResp r;
    r.m_AcctQueryType = ac::kStockWithAuctions;
    r.m_ViewType = ac::kViewDetail;
    // The auctions go out whole, whatever the row limit, and only with the first block. That block
    // has two sections if there are auctions; later blocks have one.
    if (from <= 0 && !a.auctions.empty()) {
        ac::TSectionRcvd s;
        s.m_SectionID = ac::kAuctions;
        for (const gen::Auction& x : a.auctions) {
            s.AddAuctionDetails(AuctionOf(x));
        }
        s.m_NoOfSectCol = static_cast<int16_t>(a.auctions.size());
        r.AddEntry(s);
    }
    ac::TSectionRcvd s;
    s.m_SectionID = ac::kStockStatement;
    size_t at = static_cast<size_t>(std::max(0, from));
    for (; at < a.holdings.size() && s.StockStmtRecord().size() < static_cast<size_t>(rows); ++at) {
        const gen::Holding& h = a.holdings[at];
        ac::TStockStmt st;
        // The window finds the holding in the masters by its unique symbol.
        pc::SetText(st.m_Symbol, std::to_string(gen::ProductIndexOf(gen::Segment::NseEquity)) +
                                     "-" + std::to_string(h.token));
        pc::SetText(st.m_Group, "EQ");
        // Only the first depository account is named; the field is empty when there is none.
        pc::SetText(st.m_UsrDPAcctNo, a.depository.empty() ? "" : a.depository[0].account);
        // Both balances are opening plus inward minus outward. With 100 + 20 - 10 = 110 in one and
        // 50 in the other the depository quantity is 160; 30 bought and 5 sold under settlement
        // make the net 185.
        st.m_BalPOA = h.poaOpening + h.poaInward - h.poaOutward;
        st.m_BalMrgn = h.poolOpening + h.poolInward - h.poolOutward;
        st.m_DPQty = st.m_BalPOA + st.m_BalMrgn;
        st.m_BalUnderStlBought = h.underSettlementBuy;
        st.m_BalUnderStlSold = h.underSettlementSell;
        st.m_BalNetQty = st.m_DPQty + h.underSettlementBuy - h.underSettlementSell;
        // Widened before multiplying: 50,000 units at a price of 100,000 would overflow 32 bits.
        st.m_MktValue = static_cast<int64_t>(st.m_BalNetQty) * lastPrice(h.token);
        st.m_LmtNetAvailOrBlkUnderStl = h.underSettlementBuy - h.underSettlementSell;
        st.m_LmtFreeStkPOA = h.PoaAvailable();
        st.m_LmtFreeStkMrgn = h.PoolAvailable();
        // 'Y' offers the sale of what the holding has free to sell.
        st.m_shortsellflag = pc::OrderCollectFlagFromChar(h.PoaAvailable() > 0 ? 'Y' : 'N');
        // Each holding on its own market, which its unique symbol names.
        ac::TStkStmtExchgWise x;
        pc::SetText(x.m_ExchangeID, exchangeOf(h.token));
        x.m_LmtMaxAvailForSale = h.PoaAvailable();
        st.AddEntry(x);
        st.m_NoOfRecords = 1;
        s.AddStockStmtRecord(std::move(st));
    }
    s.m_NoOfSectCol = static_cast<int16_t>(s.StockStmtRecord().size());
    r.AddEntry(std::move(s));
    r.m_NoOfSections = static_cast<int16_t>(r.EntryCount());
    // The key handed back is the index of the next holding. Once it reaches the end the flag is
    // 'Y'.
    r.m_EndOfBlock = at < a.holdings.size() ? 'N' : 'Y';
    r.m_LastSectionRcvd = ac::kStockStatement;
    r.m_LastMktInstrNo = static_cast<int32_t>(at);
    return r;
}

// The fund units after a scheme symbol, a block of `rows`.
ac::TMfDpHoldingResp FundHoldings(const gen::InvestorAccount& a, std::string_view after, int rows) {
    ac::TMfDpHoldingResp r;
    r.m_AcctQueryType = ac::kFundDpHoldings;
    r.m_EndOfBlock = 'Y';
    for (const gen::FundUnits& f : a.funds) {
        // Resumes by comparing symbols as text, so the funds must be sorted by symbol in ascending
        // order. An empty key starts from the first fund.
        if (!after.empty() && f.symbol <= after) {
            continue;
        }
        if (r.EntryCount() == static_cast<size_t>(rows)) {
            r.m_EndOfBlock = 'N';
            break;
        }
        ac::TMfDpRec m;
        pc::SetText(m.m_ExchUniqSymbol, f.symbol);
        // Cuts the name to 100 bytes and sends the length beside it, as no terminator is copied: a
        // 120-byte name is sent as its first 100 bytes with length 100.
        const size_t n = std::min<size_t>(f.name.size(), 100);
        std::copy_n(f.name.begin(), n, m.m_SchemeName);
        m.m_SchemeNameLength = static_cast<int16_t>(n);
        m.m_MfBenQty = f.beneficiary;
        m.m_MfPoaQty = f.poa;
        m.m_MfNonPoaQty = f.nonPoa;
        m.m_MfTotalQty = f.Total();
        m.m_Nav = f.nav;
        m.m_NavDate = f.navDate;
        m.m_MfHoldingValue = f.Value();
        m.m_MktInstrNo = f.instrumentNo;
        r.AddEntry(m);
    }
    r.m_Count = static_cast<int16_t>(r.EntryCount());
    return r;
}

// Picks the builder by query type. The resumption key differs between them: an index for stocks
// and for quantities under settlement, a date for auctions, a symbol for funds. The final reply is
// sent outside the locked block, so other requests need not wait for it.
void AccountsImpl::OnAccountView(Request& request) {
    std::vector<uint8_t> body;
    {
        const std::lock_guard lock(mutex_);
        ac::TInvAccountviewReq q;
        if (!Unpacked(request, q)) {
            request.Reply(request.BuildReply("ACCVIEWP", {}, kBadRequest));
            return;
        }
        gen::InvestorAccount* a = Allowed(request, "ACCVIEWP");
        if (a == nullptr) {
            return;
        }
        // Only the cash and margin statements need a group. For them a null here falls through to
        // the last branch and is answered with kBadRequest; the other queries ignore it.
        const gen::GroupCash* g = Group(*a, q.m_Grouptype);
        if (q.m_AcctQueryType == ac::kCashStatement && g != nullptr) {
            body = Packed(CashStatement(*a, *g));
        } else if (q.m_AcctQueryType == ac::kMarginStatement && g != nullptr) {
            body = Packed(MarginStatement(*a, q.m_Grouptype));
        } else if (q.m_AcctQueryType == ac::kStockWithAuctions) {
            // Both lookups run while mutex_ is held. It is not recursive, so neither LastPrice nor
            // ExchangeOf may lock it.
            body = Packed(StockAndAuctions(
                *a, q.m_LastKeyForStk, pageSize_,
                [this](int32_t token) { return LastPrice(token); },
                [this](int32_t token) { return ExchangeOf(token); }));
        } else if (q.m_AcctQueryType == ac::kFundDpHoldings) {
            body = Packed(
                FundHoldings(*a, pc::TrimPad(pc::GetText(q.m_LastINSTrdCodeKey), ' '), pageSize_));
        } else if (q.m_AcctQueryType == ac::kAuctions) {
            body = Packed(Auctions(*a, q.m_ContinueKey, pageSize_));
        } else if (q.m_AcctQueryType == ac::kPayInOut) {
            body = Packed(PayInOut(*a, q.m_LastKeyForStk, pageSize_));
        } else {
            request.Reply(request.BuildReply("ACCVIEWP", {}, kBadRequest));
            return;
        }
    }
    request.Reply(request.BuildReply("ACCVIEWP", body));
}

// Takes the same request body as the account view but reads only the group from it. The figures
// are the stored counters of that group, so an accepted withdrawal or group transfer shows at
// once.
void AccountsImpl::OnCashBalance(Request& request) {
    std::vector<uint8_t> body;
    {
        const std::lock_guard lock(mutex_);
        ac::TInvAccountviewReq q;
        if (!Unpacked(request, q)) {
            request.Reply(request.BuildReply("CASHQRYP", {}, kBadRequest));
            return;
        }
        gen::InvestorAccount* a = Allowed(request, "CASHQRYP");
        if (a == nullptr) {
            return;
        }
        const gen::GroupCash* g = Group(*a, q.m_Grouptype);
        if (g == nullptr) {
            request.Reply(request.BuildReply("CASHQRYP", {}, kBadRequest));
            return;
        }
        ac::TCashQueryResponse r;
        r.m_OpeningClearedCash = g->openingCleared;
        r.m_InwardCash = g->inward;
        r.m_WithdrawnCash = g->withdrawn;
        r.m_CashExceptions = g->exceptions;
        r.m_NetBlockedCash = g->blocked;
        r.m_FreeCashAvailable = g->FreeCash();
        body = Packed(r);
    }
    request.Reply(request.BuildReply("CASHQRYP", body));
}

void AccountsImpl::OnHoldings(Request& request) {
    std::vector<uint8_t> body;
    {
        const std::lock_guard lock(mutex_);
        ac::TStockQueryRequest q;
        if (!Unpacked(request, q)) {
            request.Reply(request.BuildReply("STOCQRYP", {}, kBadRequest));
            return;
        }
        gen::InvestorAccount* a = Allowed(request, "STOCQRYP");
        if (a == nullptr) {
            return;
        }
        const std::string after(pc::TrimPad(pc::GetText(q.m_INSCode), ' '));
        ac::TStockQueryResponse r;
        // The depository accounts are repeated in each block; only the holdings are paged.
        for (const gen::DepositoryAccount& d : a->depository) {
            ac::TDPAccResp e;
            pc::SetText(e.m_DPNumber, d.dpId);
            pc::SetText(e.m_InvDPAccNO, d.account);
            pc::SetText(e.m_BenDPAccNO, d.beneficiary);
            e.m_DPAccountType = d.type;
            r.AddDPAccountRec(e);
        }
        r.m_AccCount = static_cast<int16_t>(a->depository.size());
        size_t rows = 0;
        r.m_RecordsMoreAvl = 'N';
        for (const gen::Holding& h : a->holdings) {
            // The last code of the previous block is the resumption key, compared as text. The
            // holdings must be in ascending code order, or rows would be skipped or repeated.
            if (!after.empty() && h.code <= after) {
                continue;
            }
            // Reached only with another holding in hand, so a page that ends exactly at the last
            // holding keeps 'N'.
            if (rows == static_cast<size_t>(pageSize_)) {
                r.m_RecordsMoreAvl = 'Y';
                break;
            }
            ac::TStockInfoResp s;
            pc::SetText(s.m_INSCode, h.code);
            s.m_POAOPeningQty = h.poaOpening;
            s.m_InwardTransfer = h.poaInward;
            s.m_OutwardTrnsORWithDrawals = h.poaOutward;
            s.m_AvlWithDrawPOA = h.PoaAvailable();
            s.m_BlockForSalePOA = h.poaBlockedForSale;
            s.m_PoolOpeningQty = h.poolOpening;
            s.m_PoolInwardTrans = h.poolInward;
            s.m_PoolOutwardTrnsORWithDrawals = h.poolOutward;
            s.m_AvlWithDrawBEN = h.PoolAvailable();
            s.m_BlockForSaleBEN = h.poolBlockedForSale;
            r.AddStocksInfoRec(s);
            ++rows;
        }
        r.m_NoOfRecords = static_cast<int16_t>(rows);
        body = Packed(r);
    }
    request.Reply(request.BuildReply("STOCQRYP", body));
}

// The reply is the request itself sent back with the result code and text filled in, which is why
// q is changed before it is packed.
void AccountsImpl::OnCashTransfer(Request& request) {
    ac::TCashTransferReq q;
    std::vector<uint8_t> body;
    {
        const std::lock_guard lock(mutex_);
        if (!Unpacked(request, q)) {
            request.Reply(request.BuildReply("CASHTRP", {}, kBadRequest));
            return;
        }
        gen::InvestorAccount* a = Allowed(request, "CASHTRP");
        if (a == nullptr) {
            return;
        }
        gen::GroupCash* g = Group(*a, q.m_Grouptype);
        const bool withdrawal = q.m_TransactionType == 2;
        // Only type 2 is carried out, and it may take the whole free cash: with 500 free, 500 is
        // accepted and 501 refused. The check for a positive amount stops a negative one from
        // lowering the withdrawn total.
        if (g == nullptr || !withdrawal || q.m_Amount <= 0 || q.m_Amount > g->FreeCash()) {
            request.Reply(request.BuildReply("CASHTRP", {}, kNotAllowed));
            return;
        }
        // The opening figure stays as it is; the withdrawal is kept in a counter of its own
        // because the statements report the two separately.
        g->withdrawn += q.m_Amount;
        q.m_RspCode = 0;
        pc::SetText(q.m_RspMessage, "Cash Withdrawal Accepted");
        body = Packed(q);
    }
    request.Reply(request.BuildReply("CASHTRP", body));
}

// The lock can cover the whole method because no reply is sent. Allowed gets an empty reply code
// and so refuses silently.
void AccountsImpl::OnStockTransfer(Request& request) {
    const std::lock_guard lock(mutex_);
    ac::TstockTransferReq q;
    if (!Unpacked(request, q)) {
        return;
    }
    gen::InvestorAccount* a = Allowed(request, {});
    if (a == nullptr || q.m_Quantity <= 0) {
        return;  // the stock transfer has no answer; a refused one changes nothing
    }
    const std::string code(pc::TrimPad(pc::GetText(q.m_TradingCode), ' '));
    for (gen::Holding& h : a->holdings) {
        if (h.code != code) {
            continue;
        }
        // Moves are booked in the inward and outward counters, never in the openings. Types 0 and
        // 1 book both sides: moving 40 adds 40 to one outward and 40 to the other inward, so the
        // depository total stays the same. Types 2 and 3 book only an outward quantity and lower
        // it. A quantity above what is available, or an unknown type, changes nothing.
        switch (q.m_TransactionType) {
            case 0:  // collateral to demat
                if (q.m_Quantity <= h.PoolAvailable()) {
                    h.poolOutward += q.m_Quantity;
                    h.poaInward += q.m_Quantity;
                }
                break;
            case 1:  // demat to collateral
                if (q.m_Quantity <= h.PoaAvailable()) {
                    h.poaOutward += q.m_Quantity;
                    h.poolInward += q.m_Quantity;
                }
                break;
            case 2:  // collateral out
                if (q.m_Quantity <= h.PoolAvailable()) {
                    h.poolOutward += q.m_Quantity;
                }
                break;
            case 3:  // demat out
                if (q.m_Quantity <= h.PoaAvailable()) {
                    h.poaOutward += q.m_Quantity;
                }
                break;
            default:
                break;
        }
    }
}

// Moves cash between two groups of the same account and gives no answer, so the sender learns the
// outcome only from a later query.
void AccountsImpl::OnGroupTransfer(Request& request) {
    const std::lock_guard lock(mutex_);
    ac::TMrgGrpTfrReq q;
    if (!Unpacked(request, q)) {
        return;
    }
    gen::InvestorAccount* a = Allowed(request, {});
    if (a == nullptr) {
        return;
    }
    gen::GroupCash* from = Group(*a, q.m_FromGroupNo);
    gen::GroupCash* to = Group(*a, q.m_ToGroupNo);
    // Everything is checked before anything is booked. Equal groups are turned away because the
    // move would raise both the withdrawn and the inward total of one group without moving any
    // cash.
    if (from == nullptr || to == nullptr || from == to || q.m_Amount <= 0 ||
        q.m_Amount > from->FreeCash()) {
        return;
    }
    // Both sides are booked under one lock, so no query sees the cash gone from one group and not
    // yet in the other. A move of 300 leaves the account's cash over its groups unchanged.
    from->withdrawn += q.m_Amount;
    to->inward += q.m_Amount;
}

// A function-local static is created on first use, and C++ makes that creation thread-safe.
// Registration and AccountsOf both go through it and so reach the same instances.
FamilySlots<AccountsImpl>& Slots() {
    static FamilySlots<AccountsImpl> slots;
    return slots;
}

}  // namespace

void RegisterAccountsFamily(Simulator& simulator) {
    auto slot =
        Slots().Add(simulator, [](Simulator& s) { return std::make_shared<AccountsImpl>(s); });
    using Handler = void (AccountsImpl::*)(Request&);
    const std::pair<const char*, Handler> handlers[] = {
        {"ACCVIEWQ", &AccountsImpl::OnAccountView},   {"CASHQRYQ", &AccountsImpl::OnCashBalance},
        {"STOCQRYQ", &AccountsImpl::OnHoldings},      {"CASHTRQ", &AccountsImpl::OnCashTransfer},
        {"STOCKTRQ", &AccountsImpl::OnStockTransfer}, {"MRGTFRRQ", &AccountsImpl::OnGroupTransfer},
    };
    for (const auto& [code, handler] : handlers) {
        // The member pointer is copied into the lambda, since the handler table is gone once
        // registration returns. The instance is asked of the slot on each request rather than kept
        // by the lambda.
        simulator.Handle(code, [slot, h = handler](Request& r) { ((*slot->Get()).*h)(r); });
    }
    // Needs exactly one whole number of at least 1. 0 is rejected here, while 500 is accepted and
    // then cut to 100 by SetPageSize.
    simulator.AddControl(ControlVerb::Set, "accounts.pagesize", "<rows>",
                         [slot](ControlArgs args) -> std::optional<std::string> {
                             const auto n =
                                 args.size() == 1 ? ParseControlInt(args[0]) : std::nullopt;
                             if (!n || *n < 1) {
                                 return std::nullopt;
                             }
                             slot->Get()->SetPageSize(static_cast<int>(*n));
                             return "ok";
                         });
    // Unlike the page size, 0 is valid here: it is how normal replies are restored after a forced
    // code.
    simulator.AddControl(ControlVerb::Set, "accounts.rc", "<code>",
                         [slot](ControlArgs args) -> std::optional<std::string> {
                             const auto n =
                                 args.size() == 1 ? ParseControlInt(args[0]) : std::nullopt;
                             if (!n) {
                                 return std::nullopt;
                             }
                             slot->Get()->SetResponseCode(static_cast<int32_t>(*n));
                             return "ok";
                         });
}

// Gives out the same instance the handlers work on, so its Account method shows transfers already
// made.
std::shared_ptr<Accounts> AccountsOf(const Simulator& simulator) {
    return Slots().Of(simulator);
}

}  // namespace pelk::sim
