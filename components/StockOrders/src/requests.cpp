// The equity order requests: add, modify, cancel and bulk delete, each translated field by
// field into its request message and published on "PELKRETQ", and the chain that sends a bulk
// delete for all segments one segment after another.
#include <array>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include "pelk/common/client_notify.h"
#include "pelk/common/datetime.h"
#include "pelk/common/equity_orders.h"
#include "pelk/common/order_publish.h"
#include "pelk/common/order_requests.h"
#include "pelk/common/req_header.h"
#include "pelk/common/strings.h"
#include "pelk/platform/log.h"
#include "pelk/records/intake.h"
#include "pelk/records/orders.h"
#include "stock_orders.h"

namespace stockorders {
namespace {

namespace rec = pelk::records;
using pelk::common::WideToChar;

// The price-protection codes: 0 "Y", 1 "N", 2 "S".
char PriceProtectCode(int32_t flag) {
    constexpr std::array<char, 3> kCodes{'Y', 'N', 'S'};
    // The range is tested before the cast to an index; a flag below 0 or above 2 gives a null
    // character.
    return flag >= 0 && flag < 3 ? kCodes[static_cast<size_t>(flag)] : '\0';
}

// A decimal text read as a 64-bit number (a time stamp text, "  " for none).
int64_t Decimal64(const std::string& text) {
    // Base 10 is explicit, so a leading zero is dropped and not read as octal: "093015250" gives
    // 93015250. Blank text gives 0.
    return std::strtoll(text.c_str(), nullptr, 10);
}

// The fields of a bulk delete that the chain sends again for the later segments.
struct BulkRequest {
    int32_t exchange = 0;
    int32_t action = 0;
    int32_t positionKind = 0;
    int32_t board = 0;
    int32_t side = 0;
    std::string investor;
    std::string symbol;  // empty: every instrument
};

// A pending state names the segment the next answer will release, not the one in flight: while the
// equity request is unanswered the state is PendingDerivatives.
enum class ChainState { Idle, PendingDerivatives, PendingCurrency, PendingCommodity };

// The mutex guards the request and the state together, since a request from a window and an answer
// from the server both use them.
struct BulkChain {
    std::mutex mutex;
    BulkRequest request;
    ChainState state = ChainState::Idle;
};

BulkChain& Chain() {
    static BulkChain chain;
    return chain;
}

}  // namespace

int32_t SendOrderAdd(const rec::OrderAddRec& r) {
    const std::string investor = WideToChar(r.InvestorId);
    const std::string symbol = WideToChar(r.Symbol);
    const int32_t syp = Handler().Settings().GetSYP_Date();
    pelk::common::TEquityOrderAddRequest m;
    pelk::common::FillOrderAdd(m, r, investor,
                               Handler().Scrip().EquityUniqueSymbol(symbol, r.Exchange));
    // These setters follow FillOrderAdd so that their values stand, whatever it wrote to the same
    // fields. Product is fixed at 2 and not read from the record.
    m.SetProduct(2);
    m.SetCIFCode(0);
    // Only exchanges 7 and 8 carry the record's own validity date. For exchange 0 a validity of
    // 20240130 is ignored and the settings' date goes out.
    m.SetExpiryDate(r.Exchange == 7 || r.Exchange == 8 ? r.ValidityDate : syp);
    m.SetPriceProtect(PriceProtectCode(r.PriceConfirmed));
    m.SetDate(syp);
    m.SetTime(LocalTimeNumber());
    m.SetReferenceid(WideToChar(r.ShortSellRef));
    return Handler().SendRequest("EQORADRQ", investor, m);
}

int32_t SendOrderModify(const rec::OrderModifyRec& r) {
    const std::string investor = WideToChar(r.InvestorId);
    pelk::common::TEquityOrderModRequest m;
    // The exchange's own table, as the add uses: GetEquityUniqueSymbol has no table to answer
    // from, so a BSE modify would carry its failure value.
    pelk::common::FillOrderModify(
        m, r, investor, Handler().Scrip().EquityUniqueSymbol(WideToChar(r.Symbol), r.Exchange));
    m.SetPriceProtect(PriceProtectCode(r.PriceConfirmed));
    m.SetReferenceid(WideToChar(r.ReferenceId));
    return Handler().SendRequest("EQORMORQ", investor, m);
}

int32_t SendOrderCancel(const rec::OrderCancelRec& r) {
    const std::string investor = WideToChar(r.InvestorID);
    pelk::common::TEquityOrderCancelRequest m;
    pelk::common::FillOrderCancel(m, WideToChar(r.OrderRefNo), investor);
    m.SetDate(r.OrderDate);
    m.SetTimestamp(Decimal64(WideToChar(r.LastModTime)));
    return Handler().SendRequest("EQORCARQ", investor, m);
}

namespace {

// One bulk delete request for a segment product (6: all segments, which starts the chain).
int32_t SendBulkDelete(const BulkRequest& b, int32_t segment) {
    std::string symbol;
    // An empty symbol stays empty in the request. Otherwise equity uses the exchange's table, and
    // the other segments look up by product and exchange.
    if (!b.symbol.empty()) {
        symbol = segment == 2 ? Handler().Scrip().EquityUniqueSymbol(b.symbol, b.exchange)
                              : Handler().Scrip().GetDerivUniqueSymbolByProdExch(b.symbol, segment,
                                                                                 b.exchange);
    }
    pelk::common::TEquityOrderBulkDeleteRequest m;
    m.SetInvestorID(b.investor);
    m.SetExDestination(b.exchange);
    // Exchange 2 goes out as product 1 whatever the segment, unless segment 6 replaces it below.
    m.SetProduct(b.exchange == 2 ? 1 : segment);
    m.SetBulkDeleteAction(b.action);
    m.SetBoardID(b.board);
    m.SetCashMargin(b.positionKind);
    if (segment == 6) {
        {
            // Armed before the request is sent, so that even an immediate answer finds the chain
            // waiting.
            const std::lock_guard lock(Chain().mutex);
            Chain().state = ChainState::PendingDerivatives;
        }
        // 6 is not sent as a product: the chain opens with equity.
        m.SetProduct(2);
    }
    // Tests the segment argument and not the product just set, so the equity request of a chain
    // carries 8 while a plain equity delete carries 0.
    m.SetCIFCode(segment == 2 ? 0 : 8);
    m.SetDealerID(Handler().Settings().IsInvestor() != 0 ? std::string(" ")
                                                         : Handler().Settings().GetUniqueUserID());
    m.SetOrderCollectFlag(0);
    m.SetOrderVerb(b.side);
    m.SetSenderLocationID(" ");
    m.SetSymbol(symbol);
    return Handler().SendRequest("BULKDLRQ", b.investor, m);
}

}  // namespace

int32_t OnBulkDeleteRequest(const rec::BulkDeleteRec& r) {
    BulkRequest b;
    b.exchange = r.ExchangeIndex;
    b.action = r.Action;
    b.positionKind = r.PositionKind;
    b.board = r.BoardIndex;
    b.side = r.SideIndex;
    b.investor = WideToChar(r.InvestorID);
    // A missing or empty symbol leaves b.symbol empty, which stands for every instrument.
    if (pelk::common::WideLen(r.SymbolKey) > 0) {
        b.symbol = WideToChar(r.SymbolKey);
    }
    {
        // The block ends the lock before SendBulkDelete, which takes the same mutex for segment 6;
        // holding it here would deadlock.
        const std::lock_guard lock(Chain().mutex);
        Chain().request = b;
    }
    return SendBulkDelete(b, r.ProductIndex);
}

int32_t LocalTimeNumber() {
    const pelk::common::LocalClock now = pelk::common::LocalNow();
    // 9:30:15 gives 93015: the number has no leading zero.
    return now.hour * 10000 + now.minute * 100 + now.second;
}

int32_t LocalDateNumber() {
    const pelk::common::LocalClock now = pelk::common::LocalNow();
    return now.year * 10000 + now.month * 100 + now.day;
}

void OnBulkDeleteDone(std::string_view, ConstBytes) {
    const int32_t done = 0;
    // Published for each answer, the last one included, before the chain is looked at.
    Handler().Publish("UIBULKDLRQ", &done, sizeof done);
    pelk::common::NotifyClientWindow(0);

    BulkChain& chain = Chain();
    std::optional<int32_t> next;
    BulkRequest request;
    {
        const std::lock_guard lock(chain.mutex);
        // One answer moves the chain one step at most. After equity, the answers release 5, then
        // 1, then 0, and the fourth finds the chain idle. If the next segment is disabled, no
        // branch matches: next stays empty, the state is kept and nothing is sent.
        if (chain.state == ChainState::PendingDerivatives &&
            Handler().Settings().GetNseFnoEnabled() == 1) {
            chain.state = ChainState::PendingCurrency;
            next = 5;
        } else if (chain.state == ChainState::PendingCurrency &&
                   Handler().Settings().GetCUREnabled() == 1) {
            chain.state = ChainState::PendingCommodity;
            next = 1;
        } else if (chain.state == ChainState::PendingCommodity &&
                   (Handler().Settings().GetNCDEnabled() == 1 ||
                    Handler().Settings().GetMCDEnabled() == 1)) {
            chain.state = ChainState::Idle;
            next = 0;
        }
        // Copied under the lock, so a new request from a window cannot change it halfway.
        request = chain.request;
    }
    if (next) {
        // Sent after the lock is released, so the mutex is not held during the send.
        SendBulkDelete(request, *next);
    }
}

}  // namespace stockorders
