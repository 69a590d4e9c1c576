// Modify and cancel: the order a request names found (or adopted from the generated day),
// refused by the system or the exchange, or changed and worked again; their confirmations and
// rejections.
#include "equity_engine.h"

#include <algorithm>

#include "pelk/common/equity_orders.h"

namespace pelk::sim::equity {

// A body that does not unpack is answered with an empty EQORRJRP and code 97, and no order is
// looked up or adopted. Otherwise the shared Modify does the work, with the equity dialect
// choosing reply names and layouts.
void EquityOrdersImpl::OnModify(Request& request) {
    pc::TEquityOrderModRequest q;
    if (!Unpacked(request, q)) {
        request.Reply(request.BuildReply("EQORRJRP", {}, 97));
        return;
    }
    Modify(request, kEquityDialect, q);
}

// Same handling of an unreadable body as in OnModify; only the shared routine behind it differs.
void EquityOrdersImpl::OnCancel(Request& request) {
    pc::TEquityOrderCancelRequest q;
    if (!Unpacked(request, q)) {
        request.Reply(request.BuildReply("EQORRJRP", {}, 97));
        return;
    }
    Cancel(request, kEquityDialect, q);
}

// Answers are collected in out while mutex_ is held and sent after it is released. Refusals by the
// system use the dialect of the request (d); once the order is accepted for change, answers use
// the order's own dialect.
void EquityOrdersImpl::Modify(Request& request, const OrderDialect& d,
                              const pc::EquityOrderFields& q) {
    std::vector<Outgoing> out;
    {
        const std::lock_guard lock(mutex_);
        SimOrder* o = FindOrAdopt(q.GetPelkOrderID(), d);
        const std::string client(pc::TrimPad(q.GetClientID(), ' '));
        const bool allowed = ClientAllowed(request, client);
        // This test must precede books_.at, because o may be null and Refusal covers that case.
        // Only a missing order or a wrong client stops here; a closed order goes on to the second
        // check under WithBook.
        if (!allowed || Refusal(o, client) == kOrderNotFound) {
            out.push_back(Refused(d, o, q.GetPelkOrderID(), client, d.product,
                                  allowed ? kOrderNotFound : kInvalidInvestor, 1));
        } else {
            InstrumentBook& book = books_.at(o->unique);
            // The market may have traded the order since it was last seen: that comes first.
            WithBook(book, out, [&](MatchingBook& mb, BookChange& change) {
                // Refusal is asked again because fills applied on entering the book may have just
                // completed the order.
                int32_t code = Refusal(o, client);
                // The requested quantity is the new total, fills included. With 40 of 100
                // executed, a change to 70 leaves 30 working, while a change to 30 is refused as
                // less than what has already traded.
                if (code == 0 && (q.m_OrderQty < o->cum || q.m_OrderQty <= 0)) {
                    code = kInvalidQuantity;
                }
                if (code != 0) {
                    out.push_back(Refused(d, o, q.GetPelkOrderID(), client, d.product, code, 1));
                    return;
                }
                // Reached only after the system's own checks pass, but before the exchange's, so a
                // change the exchange rejects has still gone through TakeOver.
                TakeOver(*o, request);
                // The self-trade test runs on a copy, so a rejected change leaves the resting
                // order untouched. Side and client come from the original; only type, price and
                // leaves are replaced.
                SimOrder changed = *o;
                changed.orderType = q.m_OrderType;
                changed.price = q.m_Price;
                changed.leaves = q.m_OrderQty - o->cum;
                // Stop orders skip the self-trade test below.
                const bool stop =
                    changed.orderType == kStopMarket || changed.orderType == kStopLimit;
                // The first matching case wins: the general rejection switch, then bad fields,
                // then the price band, then self-trade. None of them touches the book. The band
                // case answers -100 with the request's own fields echoed back, and a request that
                // already carries PriceProtect 'Y' passes it.
                if (exchangeRejects_) {
                    RejectedByExchange(*o, o->dialect->modReply, o->dialect->modAccept,
                                       kModifyRequested, 1, out);
                } else if (const FieldRefusal refused =
                               RefusedFields(q, book.instrument->tickSize1e4);
                           refused.code != 0) {
                    // The order keeps resting as it was.
                    RejectedByExchange(*o, o->dialect->modReply, o->dialect->modAccept,
                                       kModifyRequested, 1, refused.code, refused.text, out);
                } else if ((answer_ == OrderAnswer::PriceBand || OutsideBand(book, q, &mb)) &&
                           q.m_PriceProtect != 'Y') {
                    // The new price is asked to be confirmed; the order stays as it was.
                    out.push_back(
                        Answer(o->dialect->modReply, PackAs(o->dialect->modAccept, q), -100));
                } else if (!stop && SelfTrade(mb, changed)) {
                    // Changed, it would trade with its own client: it keeps resting as it was.
                    RejectedByExchange(*o, o->dialect->modReply, o->dialect->modAccept,
                                       kModifyRequested, 1, kSelfTrade, kSelfTradeText, out);
                } else {
                    // The order is taken off while it still carries its old type, price and
                    // leaves; the fields are overwritten only afterwards.
                    Unrest(book, mb, *o);
                    // Set by hand because Unrest is not given the change record.
                    change.changed = true;
                    o->orderType = q.m_OrderType;
                    o->price = q.m_Price;
                    o->stop = q.m_StopPx;
                    o->protection = q.m_MktProtection;
                    o->quantity = q.m_OrderQty;
                    o->leaves = q.m_OrderQty - o->cum;
                    o->maxFloor = q.m_MaxFloor;
                    o->minQty = q.m_MinQty;
                    o->timeInForce = q.m_TimeInForce;
                    o->expiry = q.m_ExpiryDate;
                    o->timestamp = NextStamp();
                    // A fresh number from the shared counter makes the order count as newly
                    // arrived, even if only its quantity was reduced.
                    o->arrival = ++arrivals_;
                    // The requested status lasts just long enough to be copied into the reply; the
                    // working status is restored before the order is recorded.
                    o->status = kModifyRequested;
                    o->subStatus = kModifyRequested;
                    pc::EquityOrderFields m;
                    FillConfirm(m, *o);
                    out.push_back(Answer(o->dialect->modReply, PackAs(o->dialect->modAccept, m)));
                    // Fills survive a modification, so an order with cum 40 returns to partially
                    // executed and one with cum 0 to pending.
                    o->status = o->cum > 0 ? kPartiallyExecuted : kPending;
                    o->subStatus = kNoSubStatus;
                    Record(*o, "MQ");
                    // The message holds a snapshot of the status, so it is filled again for the
                    // notice.
                    FillConfirm(m, *o);
                    out.push_back(
                        Note(*o, o->dialect->modNotice, PackAs(o->dialect->modAccept, m)));
                    // Working the order comes last, so that any message it appends follows the
                    // reply and the notice.
                    Work(book, mb, *o, change, out);
                }
            });
        }
    }
    Send(&request, out);
}

// Follows the same path as Modify, with response 0 selecting the cancel forms of the rejections.
// The only exchange refusal here is the general switch.
void EquityOrdersImpl::Cancel(Request& request, const OrderDialect& d,
                              const pc::EquityOrderFields& q) {
    std::vector<Outgoing> out;
    {
        const std::lock_guard lock(mutex_);
        SimOrder* o = FindOrAdopt(q.GetPelkOrderID(), d);
        const std::string client(pc::TrimPad(q.GetClientID(), ' '));
        const bool allowed = ClientAllowed(request, client);
        if (!allowed || Refusal(o, client) == kOrderNotFound) {
            out.push_back(Refused(d, o, q.GetPelkOrderID(), client, d.product,
                                  allowed ? kOrderNotFound : kInvalidInvestor, 0));
        } else {
            InstrumentBook& book = books_.at(o->unique);
            WithBook(book, out, [&](MatchingBook& mb, BookChange& change) {
                // An order that filled on entering the book is refused as already executed. The
                // return leaves only the lambda, so the collected messages are still sent.
                if (const int32_t code = Refusal(o, client); code != 0) {
                    out.push_back(Refused(d, o, q.GetPelkOrderID(), client, d.product, code, 0));
                    return;
                }
                TakeOver(*o, request);
                if (exchangeRejects_) {
                    RejectedByExchange(*o, o->dialect->cancelReply, o->dialect->cancelResponse,
                                       kCancelRequested, 0, out);
                    return;
                }
                // The reply must show the cancel as requested, so it is built before CancelOpen
                // closes the order.
                o->status = kCancelRequested;
                o->subStatus = kCancelRequested;
                o->timestamp = NextStamp();
                pc::EquityOrderFields m;
                FillConfirm(m, *o);
                out.push_back(
                    Answer(o->dialect->cancelReply, PackAs(o->dialect->cancelResponse, m)));
                CancelOpen(book, mb, *o, change, out);
            });
        }
    }
    Send(&request, out);
}

// Returns an empty string on success and otherwise the reason. It uses Find, not FindOrAdopt, so
// orders of the generated day that nobody has adopted are not reachable here.
std::string EquityOrdersImpl::ReturnOrder(std::string_view orderNo) {
    std::vector<Outgoing> out;
    std::string why;
    {
        const std::lock_guard lock(mutex_);
        SimOrder* o = Find(orderNo);
        if (o == nullptr) {
            return "no order " + std::string(orderNo) + " of a session";
        }
        InstrumentBook& book = books_.at(o->unique);
        // The market may have traded it meanwhile: those fills come first.
        WithBook(book, out, [&](MatchingBook& m, BookChange& change) {
            if (!o->Open()) {
                why = "order " + o->orderNo + " is not open (status " + std::to_string(o->status) +
                      ")";
                return;
            }
            Unrest(book, m, *o);
            change.changed = true;
            // Only the open remainder is dropped; cum keeps what was executed.
            o->leaves = 0;
            o->status = kReturned;
            o->subStatus = kReturned;
            o->timestamp = NextStamp();
            Keep(*o);
        });
    }
    // There is no request to answer, hence the null. This runs even when the order turned out not
    // to be open, since fills may have been collected on the way.
    Send(nullptr, out);
    if (why.empty()) {
        Log("order " + std::string(orderNo) + " returned by the exchange");
    }
    return why;
}

// Needs mutex_ held, as it moves a record out of the day's lists into orders_. It does not check
// the client, so an order can be adopted by a request that is then refused.
SimOrder* EquityOrdersImpl::FindOrAdopt(std::string_view orderNo, const OrderDialect& d) {
    if (SimOrder* o = Find(orderNo)) {
        return o;
    }
    const std::string number(pc::TrimPad(orderNo, ' '));
    // Only an open order of the dialect's own product and spread kind qualifies. Requiring a known
    // book is what lets the callers use books_.at on an adopted order.
    const auto open = [&](const DayOrderRecord& r) {
        return r.orderNo == number && r.spread == d.spread && r.product == d.product &&
               (r.status == kPending || r.status == kPartiallyExecuted) &&
               books_.contains(r.unique);
    };
    // Remembers which list the match came from, because the erase below must go to that same
    // vector.
    std::vector<DayOrderRecord>* from = &dayOrders_;
    auto day = std::find_if(dayOrders_.begin(), dayOrders_.end(), open);
    if (day == dayOrders_.end()) {
        from = &listedSpreads_;
        day = std::find_if(listedSpreads_.begin(), listedSpreads_.end(), open);
        if (day == listedSpreads_.end()) {
            return nullptr;
        }
    }
    auto owned = std::make_unique<SimOrder>();
    SimOrder& o = *owned;
    // Only the address is kept, so the dialect must outlive the order.
    o.dialect = &d;
    o.received = "day";
    o.orderNo = day->orderNo;
    o.exchangeOrderNo = day->exchangeOrderNo;
    o.clOrdId = day->clOrdId;
    o.client = day->client;
    o.unique = day->unique;
    o.product = day->product;
    o.cif = day->cif;
    o.exchange = day->exchange;
    o.positionKind = day->positionKind;
    o.orderType = day->orderType;
    o.side = day->side;
    o.price = day->price;
    o.stop = day->stop;
    o.quantity = day->quantity;
    o.cum = day->executed;
    o.leaves = day->quantity - day->executed;
    // Widened before multiplying, so the product is computed in 64 bits: an average of 250 over 40
    // executed gives 10000.
    o.value = static_cast<int64_t>(day->average) * day->executed;
    o.timeInForce = day->timeInForce;
    o.status = day->status;
    o.subStatus = kNoSubStatus;
    o.timestamp = day->stamp;
    o.arrival = ++arrivals_;
    o.bookId = ++bookIds_;
    // Its history begins with the order as the day left it.
    Record(o, "EN");
    // Erasing invalidates the iterator, so every field has to be copied first. Afterwards the
    // order exists only in orders_.
    from->erase(day);
    return orders_.emplace(o.orderNo, std::move(owned)).first->second.get();
}

// Zero means the order may be changed. Another client's order gets the same code as a missing one,
// and every closed state except full execution is reported as already cancelled.
int32_t EquityOrdersImpl::Refusal(const SimOrder* o, const std::string& client) {
    if (o == nullptr || o->client != client) {
        return kOrderNotFound;
    }
    if (!o->Open()) {
        return o->status == kFullyExecuted ? kAlreadyExecuted : kAlreadyCancelled;
    }
    return 0;
}

// Response 1 picks the modify reply and anything else the cancel reply. The product argument
// matters only when no order was found.
Outgoing EquityOrdersImpl::Refused(const OrderDialect& d, const SimOrder* o,
                                   std::string_view orderNo, std::string_view client,
                                   int32_t product, int32_t code, int32_t response) const {
    return Answer(response == 1 ? d.modRejectReply : d.cancelRejectReply,
                  Rejection(d, o, orderNo, client, o == nullptr ? product : o->product, 'I', code,
                            response, ""));
}

// Uses the configured rejection code and text, for when the exchange is set to refuse everything.
void EquityOrdersImpl::RejectedByExchange(const SimOrder& o, const char* answer,
                                          const pc::MessageLayout& layout, int32_t requested,
                                          int32_t response, std::vector<Outgoing>& out) {
    RejectedByExchange(o, answer, layout, requested, response, rejectCode_, rejectText_, out);
}

// Produces two messages: first the normal reply showing the request as taken, then a notice with
// the rejection. The order itself is const and keeps its status.
void EquityOrdersImpl::RejectedByExchange(const SimOrder& o, const char* answer,
                                          const pc::MessageLayout& layout, int32_t requested,
                                          int32_t response, int32_t code, std::string_view text,
                                          std::vector<Outgoing>& out) {
    const OrderDialect& d = *o.dialect;
    pc::EquityOrderFields m;
    FillConfirm(m, o);
    // Overrides the status FillConfirm has just copied, in this message only.
    m.SetOrderStatus(requested);
    out.push_back(Answer(answer, PackAs(layout, m)));
    out.push_back(
        Note(o, response == 1 ? d.modRejectNotice : d.cancelRejectNotice,
             Rejection(d, &o, o.orderNo, o.client, o.product, 'E', code, response, text)));
}

// Copies the order's state as of the call, so callers set status and timestamp first and call it
// again after a change.
void EquityOrdersImpl::FillConfirm(pc::EquityOrderFields& m, const SimOrder& o) const {
    m.SetPelkOrderID(o.orderNo);
    m.SetSecondaryOrderID(o.exchangeOrderNo);
    m.SetClOrdID(o.clOrdId);
    m.SetClientID(o.client);
    FillInstrument(m, o);
    m.SetOrderStatus(o.status);
    m.SetSubOrderStatus(o.subStatus);
    m.SetReferenceid(o.reference);
    m.SetExchSubmitDate(Today());
    m.SetExchgLMDate(Today());
    m.SetExchgLMTime(Now());
    m.SetDate(Today());
    m.SetTimestamp(o.timestamp);
    m.SetBrokerType(o.brokerType);
}

// The order may be null; the message then carries only what the caller passed, with destination 0
// and status 5.
std::vector<uint8_t> EquityOrdersImpl::Rejection(const OrderDialect& d, const SimOrder* o,
                                                 std::string_view orderNo, std::string_view client,
                                                 int32_t product, char by, int32_t code,
                                                 int32_t response, std::string_view text) const {
    pc::EquityOrderFields m;
    m.SetPelkOrderID(orderNo);
    m.SetClientID(client);
    m.SetProduct(product);
    if (o != nullptr) {
        m.SetSecondaryOrderID(o->exchangeOrderNo);
        m.SetClOrdID(o->clOrdId);
        m.SetExDestination(o->exchange);
        m.SetOrderStatus(o->status);
        m.SetReferenceid(o->reference);
    } else {
        m.SetExDestination(0);
        m.SetOrderStatus(5);
    }
    m.SetRejectBy(by);
    m.SetRejectCode(code);
    m.SetRejectResponse(response);
    m.SetExchDate(Today());
    m.SetExchTime(Now());
    m.SetDate(Today());
    // Takes a new stamp of its own instead of repeating the order's.
    m.SetTimestamp(NextStamp());
    m.SetRejectText(text);
    return PackAs(d.rejection, m);
}

// Sends a notice and leaves the order unchanged. False means no such order; a closed one is still
// announced.
bool EquityOrdersImpl::ChangeOwnership(std::string_view orderNo) {
    std::vector<Outgoing> out;
    {
        const std::lock_guard lock(mutex_);
        SimOrder* o = Find(orderNo);
        if (o == nullptr) {
            return false;
        }
        pc::TEquityOrderCancelResp m;
        FillConfirm(m, *o);
        // Must follow FillConfirm, which writes the order's own broker type into the same field.
        m.SetBrokerType(1);
        out.push_back(Note(*o, "OROWCHNO", Packed(m)));
    }
    Send(nullptr, out);
    return true;
}

}  // namespace pelk::sim::equity
