#pragma once
// The equity order family of pelksim: "EQORADRQ", "EQORMORQ", "EQORCARQ", "BULKDLRQ" and
// "CTODACRQ" answered by a price-time matching engine per instrument over the seeded market.
//
// Every instrument of the universe has a market around its base price: a best bid one tick
// below and a best offer one tick above, each with a seeded quantity. An accepted order is
// answered with its response (status requested), then the exchange's confirmation (pending) as
// a notification; it trades against the other side's resting orders in price-time order and
// then against the market, each fill a trade notification with a trade number unique for the
// day; what is left rests in the book. Stop orders wait until the last price crosses their
// trigger. The day starts with the generated day book's trades, so numbering continues after
// them and a later download finds them all.
//
// An order's fills and the cancellations the server makes go to the sessions its user holds
// when they happen, also when the session that placed it has ended. "inject returned <order
// number>" has the exchange hand an open order of a session back: it leaves the book with
// status 13, and the books' queries and the next log-on's download show it returned.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/gen/day_book.h"
#include "pelk/gen/day_spreads.h"
#include "pelk/gen/investor_books.h"
#include "pelk/gen/masters.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {

// How the next order requests are answered.
enum class OrderAnswer {
    Accept,
    RejectByExchange,  // accepted, then rejected by the exchange ("EQORARNO" 'E')
    RejectBySystem,    // rejected at once ("EQORARNO" 'I')
    PriceBand,         // "EQORADRP" with response code -100 unless the price was confirmed
};

// How accepted orders trade.
enum class FillMode {
    Market,   // against the resting orders and the seeded market, by price
    Full,     // every order trades in full at once
    Partial,  // every order trades half at once; the rest rests
    None,     // nothing trades; everything rests
};

// A trade of the day, as the trade download and the trade notices carry it.
struct DayTradeRecord {
    std::string tradeNo;
    std::string exchangeTradeNo;
    std::string orderNo;
    std::string exchangeOrderNo;
    std::string client;
    std::string unique;
    int32_t product = 2;
    int32_t exchange = 0;
    int32_t positionKind = 0;
    int32_t side = 0;
    int32_t quantity = 0;
    int32_t price = 0;
    int32_t date = 0;
    int32_t time = 0;
};

// An order of the day, as the order download carries it.
struct DayOrderRecord {
    std::string orderNo;
    std::string exchangeOrderNo;
    std::string clOrdId;
    std::string client;
    std::string unique;  // the instrument's token
    const gen::Instrument* instrument = nullptr;
    int32_t product = 2;
    int32_t cif = 0;
    int32_t exchange = 0;
    int32_t positionKind = 0;
    int32_t orderType = 1;
    int32_t side = 0;
    int32_t price = 0;
    int32_t stop = 0;
    int32_t quantity = 0;
    int32_t executed = 0;
    int32_t average = 0;
    int32_t status = 0;
    int32_t subStatus = 11;  // none: no modify or cancel waits on the order
    int32_t timeInForce = 0;
    int32_t date = 0;
    int32_t time = 0;  // hhmmssmmm of the last change
    // The system's stamp of the last change (hhmmssmmm and three more digits): the workstation
    // shows it and sends it back with a modify or cancel, and a download resumes after it.
    int64_t stamp = 0;
    bool spread = false;  // a spread order (order leg number -1)
    // What happened to an order the session placed or worked, in time order: its entry, each
    // modification with the quantity and price it set, its trades, stop trigger, cancellation
    // or rejection. Empty for a generated order nobody worked.
    std::vector<gen::BookOrderEvent> events;
};

// The records of a generated day: the n-th order, and a trade, as the downloads carry them.
DayOrderRecord DayOrderOf(const gen::DayOrder& order, size_t n, int32_t date);
// The stamp of the n-th generated row of a day, at its time: the rows of one millisecond differ
// by their number.
inline int64_t DayStamp(int32_t time, size_t n) {
    return static_cast<int64_t>(time) * 1000 + static_cast<int64_t>(n % 1000);
}
DayTradeRecord DayTradeOf(const gen::DayTrade& trade, int32_t date);
// The n-th spread order of the day, on its spread contract.
DayOrderRecord DaySpreadOrderOf(const gen::DaySpreadOrder& order, size_t n);
// A spread order of an investor's spread book, on the spread contract of its two legs.
DayOrderRecord ListedSpreadOrderOf(const gen::BookSpreadOrder& order,
                                   const gen::Instrument& contract);

class EquityOrders {
public:
    virtual ~EquityOrders() = default;

    virtual void SetAnswer(OrderAnswer answer) = 0;
    // The reject code and text of the rejections that follow (an empty text leaves the reason
    // to the workstation's table of codes).
    virtual void SetRejection(int32_t code, std::string_view text) = 0;
    virtual void SetFill(FillMode mode) = 0;
    // Modify and cancel requests are rejected by the exchange after their response.
    virtual void SetModifyCancelRejectedByExchange(bool rejected) = 0;
    // Convert-to-delivery requests are confirmed ("2") or rejected ("3"). A confirmed equity
    // conversion moves its quantity from the intraday position to delivery; one that asks for
    // more than the intraday position holds open on its side is refused with code 11.
    virtual void SetConvertConfirmed(bool confirmed) = 0;
    // Every trade notice is sent twice.
    virtual void SetDuplicateTrades(bool duplicate) = 0;
    // Moves an instrument's last price: stop orders whose trigger it crosses trigger.
    virtual void SetLastPrice(std::string_view unique, int32_t price) = 0;
    // Sends the ownership change of an order ("OROWCHNO").
    virtual bool ChangeOwnership(std::string_view orderNo) = 0;

    // The day's orders so far, the generated ones first, then the session's in arrival order.
    virtual std::vector<DayOrderRecord> OrdersOfDay() const = 0;
    // The day's trades so far, the generated ones first.
    virtual std::vector<DayTradeRecord> TradesOfDay() const = 0;
    // "state dump orders": every order the sessions placed or worked, in arrival order, one
    // line each with its fields as the request carried them and where it stands.
    virtual std::string StateDump() const = 0;
    // An order's status index, -1 when the book has no such order.
    virtual int32_t OrderStatus(std::string_view orderNo) const = 0;
};

void RegisterEquityOrderFamily(Simulator& simulator);
// The family of a simulator, null when it has none.
std::shared_ptr<EquityOrders> EquityOrdersOf(const Simulator& simulator);

}  // namespace pelk::sim
