#pragma once
// The book-query family of pelksim: the server's answers to the workstation's questions about
// the books it keeps, all read from one model of the investors' books (pelkgen's investor books:
// four earlier days and the session day, orders with their events, spread orders, conversions,
// exercises and assignments, trader limits), with the equity family's live trades in place of
// the generated ones of the session day when that family is present:
//   "TRDQRYRQ"  trades of an investor            -> "TRDQRYRP", resumed by date and stamp
//   "ORBQRYRQ"  orders ("SP": spread orders)     -> "ORBQRYRP" / "SPORQYRP", date and stamp
//   "ORDHISRQ"  events of an order ("SP": spread) -> "ORDHISRP" / "SPORHSRP", date and stamp
//   "CFTPRICQ"  price bands of an exchange       -> "CFTPRICP", resumed after an instrument
//   "TRDLIMRQ"  the trader's limits              -> "TRDLIMRP", one page
//   "EXRQRYRQ"  exercise orders                  -> "EXRQRYRP", date and stamp
//   "EXRASQRQ"  exercises and assignments        -> "EXRASQRP", date and stamp
//   "CTODQRYQ"  conversions                      -> "CTODQRYP", date and stamp
// Each page holds at most the page size (25 unless set, never more than the 6144-byte block
// takes) and says 'N' when more follow. Every request's client is checked against the session:
// an investor's session may ask only after itself, a dealer's after the generated investors;
// another client is refused with response code 8, an unknown one with 9. The exercise family
// records the exercise orders it takes here, the equity family the conversions it answers.
// Order statuses of the order query: 0 the open orders, 1 executed, 2 cancelled, 4 rejected,
// 5 returned, 3 all. The order query lists no spread order: the spread query lists them all, on
// their spread contracts.
//
// Switches: "set query.pagesize <rows>", "set query.rc <code>" (every answer carries the code
// and no body until it is set back to 0). "set drop <code>" of the simulator leaves a query
// without an answer.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/gen/investor_books.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {

// The contract text of a derivative instrument in the query answers (the kind letter, the expiry
// digits and, for an option, its strike), from which the workstation builds its contract name;
// empty for an instrument without an expiry.
std::string QueryContractText(const gen::Instrument& i);

// An exercise order the exercise family took, as the exercise order query then finds it.
struct ExerciseTaken {
    std::string orderNo;
    std::string exchangeOrderNo;
    std::string client;
    std::string unique;  // the option's token
    int32_t quantity = 0;
    int32_t flag = 0;  // the 1, 2, N table
    int32_t date = 0;
    int32_t time = 0;    // hhmmssmmm
    int32_t action = 0;  // 0 a new request, 1 a change of orderNo, 2 its cancellation
};

// A conversion to delivery the equity family answered, as the conversion query then finds it.
struct ConversionTaken {
    std::string client;
    std::string unique;  // the instrument's token
    int32_t exchange = 0;
    int32_t side = 0;
    int32_t quantity = 0;
    bool confirmed = false;  // "2" done, else "3" refused
    std::string sender;      // the user whose session asked
    int32_t date = 0;
    int32_t time = 0;  // hhmmssmmm
};

class BookQueries {
public:
    virtual ~BookQueries() = default;

    virtual void SetPageSize(int rows) = 0;
    virtual void SetResponseCode(int32_t rc) = 0;
    virtual void RecordExercise(const ExerciseTaken& exercise) = 0;
    // Kept in the day file with the exercises, so a restart finds it too.
    virtual void RecordConversion(const ConversionTaken& conversion) = 0;
    // A trade of the session day outside the equity family's live ones (a derivative
    // square-off), kept in the books every later query reads.
    virtual void RecordTrade(gen::BookTrade trade) = 0;
    // The trades the trade query finds for a client over all days.
    virtual size_t TradeCount(std::string_view client) const = 0;
    // A copy of the model's books (the session day's trades as generated, and those recorded).
    virtual gen::InvestorBooks Books() const = 0;

    // For the other query families over the same books: the client of a request when its
    // session may ask after it (else the refusal, or the code "set query.rc" holds, is answered
    // on replyCode and nothing is returned); the rows a page may hold behind a head of `head`
    // bytes; every trade the trade query reads, the session day's live ones included.
    virtual std::optional<std::string> AllowedClient(Request& request,
                                                     std::string_view replyCode) = 0;
    virtual size_t PageRowsFor(size_t head, size_t row) const = 0;
    virtual std::vector<gen::BookTrade> AllTrades() const = 0;
    // The same trades as the positions count them: each confirmed conversion has moved its
    // quantity from the session day's intraday trades it converted to delivery ones.
    virtual std::vector<gen::BookTrade> PositionTrades() const = 0;
    virtual int32_t SessionDate() const = 0;
};

// The quantity a conversion to delivery of the client's equity instrument on its exchange and
// side may take from such trades: what the session day's intraday trades bought more than they
// sold (side 0), or sold more than they bought (side 1); 0 when nothing is open that way.
int32_t ConvertibleQuantity(const std::vector<gen::BookTrade>& trades,
                            const ConversionTaken& conversion, int32_t sessionDate);

void RegisterBookQueryFamily(Simulator& simulator);
// The family of a simulator, null when it has none.
std::shared_ptr<BookQueries> BookQueriesOf(const Simulator& simulator);

}  // namespace pelk::sim
