// Order entry: an add checked for its investor, instrument, quantity, price band and fields,
// answered, filed and placed with the exchange, and the fields its answers carry.
#include "equity_engine.h"

#include <algorithm>
#include <cstdlib>

namespace pelk::sim::equity {
namespace {

// The price band: further than this share of the reference price from it, in percent.
constexpr int64_t kBandPercent = 20;
// An option's band is never narrower than the ticks the broadcast's depth reaches either way.
constexpr int64_t kOptionBandTicks = 20;
constexpr std::string_view kOffTickText = "Price is not a multiple of the tick size";
constexpr int32_t kInvalidValidity = 13;
constexpr std::string_view kValidityText = "Invalid time in force";
// The time-in-force positions with a code; one past them is the blank code (no fill type
// named), anything further a code the table does not hold.
constexpr int32_t kBlankTimeInForce = 10;

// A price the exchange does not take: a limit price or a trigger that is no whole number of
// ticks. Market orders carry no price of their own.
bool OffTick(int32_t orderType, int64_t price, int64_t trigger, int32_t tickSize1e4) {
    // A tick size of zero or less counts as 1, which keeps the remainders below from dividing by
    // zero and lets every whole price pass.
    const int64_t tick = std::max(1, tickSize1e4);
    // With a tick of 500, a limit price of 1000200 leaves 200 over and is off tick, while 1000500
    // passes. The price of a stop-loss market order is not looked at here, only its trigger.
    const bool limitOff = (orderType == kLimit || orderType == kStopLimit) && price % tick != 0;
    const bool triggerOff =
        (orderType == kStopMarket || orderType == kStopLimit) && trigger % tick != 0;
    return limitOff || triggerOff;
}

}  // namespace

// The price is checked first, so an order wrong in both price and validity is refused for its
// price. The text is a view of a constant, so the result may outlive the call.
FieldRefusal RefusedFields(const pc::EquityOrderFields& q, int32_t tickSize1e4) {
    if (OffTick(q.m_OrderType, q.m_Price, q.m_StopPx, tickSize1e4)) {
        return {kInvalidPrice, kOffTickText};
    }
    // Both ends are allowed: 0 to 10 pass, -1 and 11 are refused.
    if (q.m_TimeInForce < 0 || q.m_TimeInForce > kBlankTimeInForce) {
        return {kInvalidValidity, kValidityText};
    }
    return {};
}

// A body that does not unpack is answered at once with an empty body and response 97, before the
// lock is taken or an order number is used.
void EquityOrdersImpl::OnAdd(Request& request) {
    pc::TEquityOrderAddRequest q;
    if (!Unpacked(request, q)) {
        request.Reply(request.BuildReply("EQORARNO", {}, 97));
        return;
    }
    Add(request, kEquityDialect, q);
}

// The caller holds the mutex, because the order, arrival, book and stamp counters all move here.
// The status is left at the requested state SimOrder starts with; Place or a rejection changes it
// later.
std::unique_ptr<SimOrder> EquityOrdersImpl::NewOrder(const Request& request, const OrderDialect& d,
                                                     const pc::EquityOrderFields& q,
                                                     const std::string& client,
                                                     const std::string& unique) {
    auto o = std::make_unique<SimOrder>();
    o->dialect = &d;
    o->received = request.code();
    // Both numbers come from the same counter, so they stay paired: with nextOrder_ at 1 they are
    // 1000000001 and 1100000000001. The counter moves on only after both are built.
    o->orderNo = std::to_string(kFirstOrderNumber + nextOrder_);
    o->exchangeOrderNo = std::to_string(1100000000000ULL + nextOrder_);
    ++nextOrder_;
    o->clOrdId = std::string(q.GetClOrdID());
    o->client = client;
    o->unique = unique;
    o->settlor = std::string(q.GetSettid());
    o->reference = std::string(q.GetReferenceid());
    o->session = request.session();
    if (const auto session = request.session()) {
        o->user = session->user;
    }
    o->product = q.m_Product;
    o->cif = q.m_CIFCode;
    o->exchange = q.m_ExDestination;
    o->positionKind = q.m_CashMargin;
    o->orderType = q.m_OrderType;
    o->side = q.m_OrderVerb;
    o->price = q.m_Price;
    o->stop = q.m_StopPx;
    o->protection = q.m_MktPercentage;
    o->quantity = q.m_OrderQty;
    o->leaves = q.m_OrderQty;
    o->maxFloor = q.m_MaxFloor;
    o->minQty = q.m_MinQty;
    o->timeInForce = q.m_TimeInForce;
    o->expiry = q.m_ExpiryDate;
    o->timestamp = NextStamp();
    o->arrival = ++arrivals_;
    o->bookId = ++bookIds_;
    return o;
}

// The order must already be in orders_, since the book's lists keep plain pointers to it. The
// self-trade check and the matching run in one WithBook call, so both see the same book, with the
// market's earlier fills already applied.
void EquityOrdersImpl::Place(InstrumentBook& book, SimOrder& o, std::vector<Outgoing>& out) {
    WithBook(book, out, [&](MatchingBook& m, BookChange& change) {
        const bool stop = o.orderType == kStopMarket || o.orderType == kStopLimit;
        // A stop order is exempt here because it does not meet the book until its trigger is
        // crossed.
        if (!stop && SelfTrade(m, o)) {
            RejectSelfTrade(o, out);
            return;
        }
        // The status is set before the fields are filled so that the notice shows the order
        // pending, and the notice is queued before Work so that it precedes any trade or cancel
        // notice the matching adds.
        o.status = kPending;
        o.subStatus = kNoSubStatus;
        pc::EquityOrderFields f;
        FillAdd(f, o);
        out.push_back(Note(o, o.dialect->addNotice, PackAs(o.dialect->addResponse, f)));
        Work(book, m, o, change, out);
    });
}

// A request ends in one of four ways: a system rejection, a price band question, an exchange
// rejection or a placed order. Only the last two use up an order number and file an order.
void EquityOrdersImpl::Add(Request& request, const OrderDialect& d,
                           const pc::EquityOrderFields& q) {
    std::vector<Outgoing> out;
    {
        const std::lock_guard lock(mutex_);
        const std::string unique(pc::TrimPad(q.GetSymbol(), ' '));
        const auto book = books_.find(unique);
        const std::string client(pc::TrimPad(q.GetClientID(), ' '));
        int32_t systemReject = 0;
        // The first check that fails names the code. The unknown instrument has to be ruled out
        // before the segment check, which reads through the book iterator.
        if (client.empty() || !ClientAllowed(request, client) || !investors_.contains(client)) {
            systemReject = kInvalidInvestor;
        } else if (book == books_.end()) {
            systemReject = kInvalidInstrument;
        } else if ((gen::ClientProductMap(client) &
                    gen::ProductBitOf(book->second.instrument->segment)) == 0) {
            // The server keeps each client's segments: a client trades only where he holds one.
            systemReject = kSegmentNotEnabled;
        } else if (q.m_OrderQty <= 0) {
            systemReject = kInvalidQuantity;
        } else if (answer_ == OrderAnswer::RejectBySystem) {
            // The forced rejection comes last, so a request with an error of its own keeps that
            // error's code.
            systemReject = rejectCode_;
        }
        if (systemReject != 0) {
            const std::string text = answer_ == OrderAnswer::RejectBySystem ? rejectText_ : "";
            out.push_back(
                Answer(d.addRejectReply, AddRejection(d, q, nullptr, 'I', systemReject, text)));
        } else {
            // Response -100 sends the request's own fields back and files nothing. The same order
            // sent with the price protect flag 'Y' skips this branch, even when the band answer is
            // forced.
            if ((answer_ == OrderAnswer::PriceBand || OutsideBand(book->second, q)) &&
                q.m_PriceProtect != 'Y') {
                pc::EquityOrderFields m = q;
                m.SetOrderID(q.m_ClOrdID);
                out.push_back(Answer(d.addReply, PackAs(d.addResponse, m), -100));
            } else {
                auto owned = NewOrder(request, d, q, client, unique);
                SimOrder& o = *owned;
                // Filled while the order is still in the requested state, so the reply shows that
                // state and the later notice shows what the exchange made of it.
                pc::EquityOrderFields m;
                FillAdd(m, o);
                // The dealer waits for the answer, not for the notices, which follow it on the
                // wire either way: it goes out before the order is filed, its notices made and
                // the order worked. Still under the lock, so no other connection sees the order
                // half done.
                request.Reply(request.BuildReply(d.addReply, PackAs(d.addResponse, m), 0));
                // Moving the pointer into the map leaves the order where it is in memory, so the
                // reference o stays good.
                orders_.emplace(o.orderNo, std::move(owned));
                Record(o, "EN");
                // These refusals are the exchange's, so the sender has already had a successful
                // reply and learns of them by notice. The order stays filed as rejected, with both
                // events in its history.
                const FieldRefusal refused = RefusedFields(q, book->second.instrument->tickSize1e4);
                if (answer_ == OrderAnswer::RejectByExchange || refused.code != 0) {
                    o.status = 5;
                    o.subStatus = 5;
                    o.leaves = 0;
                    o.timestamp = NextStamp();
                    // A fault in the fields outranks the configured rejection: an off-tick price
                    // gives code 12 even when the exchange is set to reject with 27.
                    Record(o, "RJ", refused.code != 0 ? refused.code : rejectCode_);
                    out.push_back(Note(
                        o, d.addRejectNotice,
                        refused.code != 0 ? AddRejection(d, q, &o, 'E', refused.code, refused.text)
                                          : AddRejection(d, q, &o, 'E', rejectCode_, rejectText_)));
                } else {
                    Place(book->second, o, out);
                }
            }
        }
    }
    // Sent once the mutex is released. For an accepted order the list holds notices only, its
    // reply having gone out above.
    Send(&request, out);
}

// Copies the order as it stands now, so status and quantities must be up to date before the call.
// The client's own id fills both OrderID and ClOrdID; the engine's number goes in PelkOrderID.
void EquityOrdersImpl::FillAdd(pc::EquityOrderFields& m, const SimOrder& o) const {
    const int32_t today = Today();  // once: each call reads the clock and the calendar
    m.SetPelkOrderID(o.orderNo);
    m.SetSecondaryOrderID(o.exchangeOrderNo);
    m.SetOrderID(o.clOrdId);
    m.SetClOrdID(o.clOrdId);
    m.SetClientID(o.client);
    m.SetLegNo(0);
    m.SetOrderLegNo(0);
    FillInstrument(m, o);
    m.SetMktProtection(o.protection);
    m.SetExchSubmitDate(today);
    m.SetOrderStatus(o.status);
    m.SetSubOrderStatus(o.subStatus);
    m.SetSettid(o.settlor);
    m.SetBrokerType(o.brokerType);
    m.SetExchgLMDate(today);
    m.SetExchgLMTime(Now());
    m.SetReferenceid(o.reference);
    m.SetLastTransDate(today);
    m.SetTimestamp(o.timestamp);
}

void EquityOrdersImpl::FillInstrument(pc::EquityOrderFields& m, const SimOrder& o) const {
    m.SetSymbol(o.unique);
    m.SetProduct(o.product);
    m.SetCIFCode(o.cif);
    m.SetExDestination(o.exchange);
    m.SetCashMargin(o.positionKind);
    m.SetOrderType(o.orderType);
    m.SetOrderVerb(o.side);
    m.SetPrice(o.price);
    m.SetStopPx(o.stop);
    m.SetOrderQty(o.quantity);
    m.SetLeavesQty(o.leaves);
    m.SetCumQty(o.cum);
    m.SetMaxFloor(o.maxFloor);
    m.SetMinQty(o.minQty);
    m.SetExecInst(0);
    m.SetCapacity(1);
    m.SetTimeInForce(o.timeInForce);
    m.SetExpiryDate(o.expiry);
}

// Starts from a copy of the request, so the sender gets back the fields as sent. The order is null
// for a system rejection, made before any number was given, and the two order numbers are then
// left as the request had them.
std::vector<uint8_t> EquityOrdersImpl::AddRejection(const OrderDialect& d,
                                                    const pc::EquityOrderFields& request,
                                                    const SimOrder* o, char by, int32_t code,
                                                    std::string_view text) const {
    pc::EquityOrderFields m = request;
    if (o != nullptr) {
        m.SetPelkOrderID(o->orderNo);
        m.SetSecondaryOrderID(o->exchangeOrderNo);
    }
    m.SetOrderID(request.m_ClOrdID);
    m.SetClOrdID(request.m_ClOrdID);
    m.SetLeavesQty(0);
    m.SetOrderStatus(5);
    m.SetSubOrderStatus(5);
    m.SetRejectCode(code);
    m.SetRejectBy(by);
    m.SetRejectText(text);
    m.SetExchgLMDate(Today());
    m.SetExchgLMTime(Now());
    m.SetLastTransDate(Today());
    m.SetTimestamp(NextStamp());
    return PackAs(d.addReject, m);
}

// Without a matching book passed in, an option's last price is fetched through Use, which takes
// the books' lock; code already inside WithBook passes its book instead.
bool EquityOrdersImpl::OutsideBand(const InstrumentBook& book, const pc::EquityOrderFields& q,
                                   const MatchingBook* m) const {
    if (q.m_OrderType == kMarket || q.m_OrderType == kStopMarket) {
        return false;
    }
    const gen::Instrument& i = *book.instrument;
    const bool option = i.instrumentClass.starts_with("OC") || i.instrumentClass.starts_with("OP");
    int64_t reference = i.basePrice1e4;
    if (option) {
        int32_t last = 0;
        if (m != nullptr) {
            last = m->last();
        } else {
            matching_->Use(book.symbol, [&](const MatchingBook& b) { last = b.last(); });
        }
        // A last price of 0 means there is none yet, and the base price stands in.
        reference = last != 0 ? last : reference;
    }
    // Worked in 64 bits, since the products below can exceed 32. With a reference of 1000000, a
    // price of 1200000 is exactly 20 percent away and still inside; 1200001 is beyond.
    const int64_t away = std::llabs(static_cast<int64_t>(q.m_Price) - reference);
    const bool beyond = away * 100 > reference * kBandPercent;
    // For an option at 10000 with a tick of 500, 20 percent is 2000 but 20 ticks are 10000, so a
    // price of 19000 is accepted and 20500 is not.
    return option ? beyond && away > kOptionBandTicks * std::max(1, i.tickSize1e4) : beyond;
}

}  // namespace pelk::sim::equity
