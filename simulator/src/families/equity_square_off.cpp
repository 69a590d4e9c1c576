// The bulk requests: a bulk delete cancels an investor's open orders and, asked to, squares
// off the open positions by market orders; a conversion to delivery is acknowledged and
// confirmed or refused.
#include "equity_engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>

#include "pelk/common/code_tables.h"
#include "pelk/common/convert_delivery.h"
#include "pelk/sim/book_queries.h"

namespace pelk::sim::equity {

void EquityOrdersImpl::OnBulkDelete(Request& request) {
    pc::TEquityOrderBulkDeleteRequest q;
    if (!Unpacked(request, q)) {
        request.Reply(request.BuildReply("BULKDLRP", {}, 97));
        return;
    }
    const std::string investor(pc::TrimPad(q.GetInvestorID(), ' '));
    // A blank investor stands for every investor of the session's user: a dealer's, or an
    // investor's own id.
    const bool everyInvestor = investor.empty();
    const auto covers = [&](const std::string& client) {
        return everyInvestor ? investors_.contains(client) && ClientAllowed(request, client)
                             : client == investor;
    };
    const bool squareOff = q.m_BulkDeleteAction == kSquareOffAction;
    // Read before the engine's lock: the book family takes its lock before this engine's.
    const std::vector<OpenPosition> open =
        squareOff ? OpenPositions(q, covers) : std::vector<OpenPosition>{};
    std::vector<Outgoing> out;
    int32_t rc = 0;
    {
        const std::lock_guard lock(mutex_);
        if (!everyInvestor &&
            (!ClientAllowed(request, investor) || !investors_.contains(investor))) {
            rc = kInvalidInvestor;
        } else {
            const std::string symbol(pc::TrimPad(q.GetSymbol(), ' '));
            const bool anyExchange = q.m_ExDestination == 5 || q.m_ExDestination == 6;
            const bool anySide = q.m_OrderVerb != 0 && q.m_OrderVerb != 1;
            const bool anyKind = q.m_CashMargin < 0 || q.m_CashMargin > 2;
            std::vector<SimOrder*> victims;
            for (auto& [number, o] : orders_) {
                if (o->Open() && covers(o->client) && o->product == q.m_Product &&
                    (anyExchange || o->exchange == q.m_ExDestination) &&
                    (symbol.empty() || o->unique == symbol) &&
                    (anySide || o->side == q.m_OrderVerb) &&
                    (anyKind || o->positionKind == q.m_CashMargin)) {
                    victims.push_back(o.get());
                }
            }
            std::sort(victims.begin(), victims.end(),
                      [](const SimOrder* a, const SimOrder* b) { return a->arrival < b->arrival; });
            for (SimOrder* o : victims) {
                InstrumentBook& book = books_.at(o->unique);
                WithBook(book, out, [&](MatchingBook& m, BookChange& change) {
                    if (o->Open()) {  // the market may have filled it meanwhile
                        // Cancelled for this session: it is told, whoever placed the order.
                        TakeOver(*o, request);
                        CancelOpen(book, m, *o, change, out);
                    }
                });
            }
            // The positions go back to zero by market orders of the investor, as the dealer
            // would place them: their notices and trades tell what was done.
            size_t placed = 0;
            for (const OpenPosition& p : open) {
                placed += SquareOff(request, p, out) ? 1 : 0;
            }
            if (squareOff && placed == 0) {
                rc = kNoData;
            }
        }
    }
    out.insert(out.begin(), Answer("BULKDLRP", Packed(q), rc));
    Send(&request, out);
}

std::vector<EquityOrdersImpl::OpenPosition> EquityOrdersImpl::OpenPositions(
    const pc::TEquityOrderBulkDeleteRequest& q,
    const std::function<bool(const std::string&)>& covers) const {
    const auto books = BookQueriesOf(simulator_);
    if (!books) {
        return {};
    }
    const std::string symbol(pc::TrimPad(q.GetSymbol(), ' '));
    const bool anyExchange = q.m_ExDestination == 5 || q.m_ExDestination == 6;
    const bool anySide = q.m_OrderVerb != 0 && q.m_OrderVerb != 1;
    const bool anyKind = q.m_CashMargin < 0 || q.m_CashMargin > 2;
    // By investor, instrument, exchange and kind of position, in that order, over every day's
    // trades: the position windows count what earlier days brought forward.
    std::map<std::tuple<std::string, int32_t, int32_t, int32_t>, OpenPosition> open;
    for (const gen::BookTrade& t : books->PositionTrades()) {
        if (t.instrument == nullptr || !covers(t.client) || t.product != q.m_Product ||
            (!anyExchange && t.exchange != q.m_ExDestination) ||
            (!symbol.empty() && std::to_string(t.instrument->token) != symbol) ||
            (!anyKind && t.positionKind != q.m_CashMargin)) {
            continue;
        }
        OpenPosition& p = open[{t.client, t.instrument->token, t.exchange, t.positionKind}];
        p.client = t.client;
        p.unique = std::to_string(t.instrument->token);
        p.product = t.product;
        p.exchange = t.exchange;
        p.positionKind = t.positionKind;
        p.cif = std::max(0, pc::CIFCodeFromCode(t.instrument->instrumentClass));
        p.net += t.side == 0 ? t.quantity : -t.quantity;
    }
    std::vector<OpenPosition> out;
    for (const auto& [key, p] : open) {
        // The order that squares it off sells a long position and buys a short one back.
        const int32_t side = p.net > 0 ? 1 : 0;
        if (p.net != 0 && (anySide || side == q.m_OrderVerb)) {
            out.push_back(p);
        }
    }
    return out;
}

// Places the market order that takes the position back to zero; false when no order family
// trades the position's product or its instrument is unknown.
bool EquityOrdersImpl::SquareOff(Request& request, const OpenPosition& p,
                                 std::vector<Outgoing>& out) {
    const OrderDialect* d = p.product == 2 ? &kEquityDialect : DerivativeDialectOf(p.product);
    const auto book = books_.find(p.unique);
    if (d == nullptr || book == books_.end()) {
        return false;
    }
    pc::EquityOrderFields q;
    q.SetClOrdID("SquareOff");
    q.SetProduct(p.product);
    q.SetCIFCode(p.cif);
    q.SetExDestination(p.exchange);
    q.SetCashMargin(p.positionKind);
    q.SetOrderType(kMarket);
    q.SetOrderVerb(p.net > 0 ? 1 : 0);
    q.SetOrderQty(std::abs(p.net));
    q.SetTimeInForce(0);
    auto owned = NewOrder(request, *d, q, p.client, p.unique);
    SimOrder& o = *owned;
    orders_.emplace(o.orderNo, std::move(owned));
    Record(o, "EN");
    Place(book->second, o, out);
    return true;
}

void EquityOrdersImpl::OnConvert(Request& request) {
    pc::TConvertToDelivery q;
    if (!Unpacked(request, q)) {
        request.Reply(request.BuildReply("CTODACRP", {}, 97));
        return;
    }
    const std::string client = ReadText(request.message(), hdr::kOnBehalfOfSubId, 12);
    // An investor converts only his own positions, a dealer only his investors'.
    if (!OrderClientAllowed(simulator_, request, client)) {
        request.Reply(request.BuildReply("CTODACRP", {}, kInvalidInvestor));
        return;
    }
    // One conversion at a time from the check of the open quantity to its record, so two
    // cannot both take the same quantity.
    const std::lock_guard converting(convertMutex_);
    ConversionTaken taken;
    taken.client = client;
    taken.unique = std::string(pc::TrimPad(q.GetSymbol(), ' '));
    taken.exchange = q.m_ExchangeId;
    taken.side = q.m_OrderVerb;
    taken.quantity = q.m_ConvertQty;
    // An equity conversion takes from the intraday position what is open of it, no more.
    // Read before the engine's lock: the book family takes its lock before this engine's.
    // While conversions are set to be rejected, every one is refused by its notice instead.
    const auto books = BookQueriesOf(simulator_);
    const bool confirming = [&] {
        const std::lock_guard lock(mutex_);
        return convertConfirmed_;
    }();
    if (confirming && q.m_Product == 2 && q.m_ConvertQty > 0 && books &&
        q.m_ConvertQty >
            ConvertibleQuantity(books->PositionTrades(), taken, books->SessionDate())) {
        request.Reply(request.BuildReply("CTODACRP", {}, kInvalidQuantity));
        return;
    }
    std::vector<Outgoing> out;
    {
        const std::lock_guard lock(mutex_);
        char number[16];
        std::snprintf(number, sizeof number, "C%09zu", nextConversion_++);
        pc::TConvertToDlvyRsp ack;
        ack.SetPelkOrderCode(number);
        ack.SetExchgUniqueSymbolID(q.GetSymbol());
        ack.SetExchangeID(pc::ExchangeToCode(q.m_ExchangeId));
        ack.SetOrderSide(q.m_OrderVerb);
        ack.SetConvertQty(q.m_ConvertQty);
        ack.SetTransactDate(Today());
        ack.SetTimestamp(q.m_Timestamp);
        ack.SetUserCode(client);
        ack.SetProduct(q.m_Product);
        out.push_back(Answer("CTODACRP", Packed(ack)));
        pc::TConvertToDlvyConf outcome;
        outcome.SetUserCode(client);
        outcome.SetPelkOrderCode(number);
        outcome.SetExchgUniqueSymbolID(q.GetSymbol());
        outcome.SetExchangeID(pc::ExchangeToCode(q.m_ExchangeId));
        outcome.SetOrderSide(q.m_OrderVerb);
        outcome.SetConvertedQty(q.m_ConvertQty);
        outcome.SetTradeDate(Today());
        outcome.SetStatus(convertConfirmed_ && q.m_ConvertQty > 0 ? "2" : "3");
        outcome.SetStlNo(Today() % 1000000);
        outcome.SetTransactDate(Today());
        outcome.SetTimestamp(q.m_Timestamp);
        outcome.SetProduct(q.m_Product);
        out.push_back({request.session(), "CTODACNO", Packed(outcome), 0, false});
        taken.confirmed = convertConfirmed_ && q.m_ConvertQty > 0;
        taken.sender = request.session() ? request.session()->user : std::string();
        taken.date = Today();
        taken.time = Now();
    }
    // Outside the engine's lock: the book family takes its lock before this engine's.
    if (books) {
        books->RecordConversion(taken);
    }
    Send(&request, out);
}

}  // namespace pelk::sim::equity
