// The exercise family: "EXRTXNRQ" answered by "EXRTXNRP", code 0 with the exercise's numbers,
// or a refusal: 9 for a client the session may not act for, 10 for a contract the day's
// universe does not hold, 11 for a quantity below 1.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <unordered_set>

#include "order_dialect.h"
#include "pelk/common/exercise_messages.h"
#include "pelk/common/strings.h"
#include "pelk/gen/masters.h"
#include "pelk/gen/session_date.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/book_queries.h"
#include "pelk/sim/order_families.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {

// Builds the set of contract tokens once, at registration, from the seed and the simulator's date;
// the request handler looks symbols up in it. The handler outlives this call, so the set and the
// counter are held by shared pointers it copies.
void RegisterExerciseFamily(Simulator& simulator) {
    auto tokens = std::make_shared<std::unordered_set<std::string>>();
    const gen::Universe universe =
        gen::BuildUniverse(simulator.options().seed, gen::Size::Small, simulator.Date());
    for (const gen::Instrument& i : universe.instruments) {
        tokens->insert(std::to_string(i.token));
    }
    // The counter gives the number after "E1"; from 1 the first order is "E100000001". The once
    // flag makes requests that arrive together wait until the booked numbers have been read, so no
    // number is given before that.
    struct Numbers {
        std::once_flag counted;
        std::atomic<int> next{1};
    };
    auto numbers = std::make_shared<Numbers>();
    Simulator* sim = &simulator;
    simulator.Handle("EXRTXNRQ", [sim, tokens, numbers](Request& request) {
        // Numbering goes on after the exercises the books hold, those a server before this
        // one took included.
        std::call_once(numbers->counted, [&] {
            const auto books = BookQueriesOf(*sim);
            for (const gen::BookExercise& e :
                 books ? books->Books().exercises : std::vector<gen::BookExercise>()) {
                // An order "E100000041" yields 41 and moves the counter to 42. An order number
                // without the leading "E" yields 0 and is passed over.
                const int64_t n = e.orderNo.size() > 1 && e.orderNo[0] == 'E'
                                      ? common::LeadingNumber(e.orderNo.substr(1)) - 100000000
                                      : 0;
                if (n > 0 && n < 100000000 && n >= numbers->next) {
                    numbers->next = static_cast<int>(n) + 1;
                }
            }
        });
        std::atomic<int>* next = &numbers->next;
        common::TExerciseDesk q;
        const auto message = request.message();
        int offset = 0;
        if (message.size() < hdr::kSize || q.Unpack(message.subspan(hdr::kSize), &offset) < 0) {
            request.Reply(request.BuildReply("EXRTXNRP", {}, 97));
            return;
        }
        int32_t code = 0;
        // The first failing test decides the code: client, then contract, then quantity. A refused
        // request still gets a full answer below, with the same code in its body and its header.
        if (!OrderClientAllowed(*sim, request, q.GetClientID())) {
            code = 9;
        } else if (tokens->count(std::string(common::TrimPad(q.GetSymbol(), ' '))) == 0) {
            code = 10;
        } else if (q.m_ExrDontExrQty < 1) {
            code = 11;
        }
        common::TExerciseOrderResponse m;
        const std::string named(common::TrimPad(q.GetOrderID(), ' '));
        // Actions 1 and 2 keep the order number the request names. Otherwise, or when that number
        // is blank, a new one is drawn, and this happens for refused requests too.
        const bool change = q.GetExrAction() == 1 || q.GetExrAction() == 2;
        m.SetOrderID(change && !named.empty()
                         ? named
                         : "E" + std::to_string(100000000 + next->fetch_add(1)));
        m.SetSecondaryOrderID(m.GetOrderID());
        m.SetClientID(q.GetClientID());
        m.SetSymbol(q.GetSymbol());
        m.SetProduct(q.m_Product);
        m.SetCIFCode(q.m_CIFCode);
        m.SetExDestination(q.m_ExDestination);
        m.SetOrderQty(q.m_ExrDontExrQty);
        m.SetOrderStatus(code == 0 ? 0 : 5);
        m.SetRejectedCode(code);
        m.SetExerciseFlag(q.m_ExrType);
        m.SetLastTransDate(sim->Date());
        std::vector<uint8_t> body(128);
        // The body is packed into a scratch buffer and cut to the length written; a negative
        // length from Pack leaves it empty.
        body.resize(static_cast<size_t>(std::max(0, m.Pack(body))));
        // A taken exercise joins the investor's book of exercise orders.
        if (const auto books = BookQueriesOf(*sim); books && code == 0) {
            ExerciseTaken e;
            e.orderNo = e.exchangeOrderNo = m.GetOrderID();
            e.client = std::string(common::TrimPad(q.GetClientID(), ' '));
            e.unique = std::string(common::TrimPad(q.GetSymbol(), ' '));
            e.quantity = q.m_ExrDontExrQty;
            // The book gets the flag held within 0 to 2, while the answer above repeats it as it
            // was sent.
            e.flag = std::clamp(q.m_ExrType, 0, 2);
            e.date = sim->Date();
            e.time = sim->Time();
            e.action = change ? q.GetExrAction() : 0;
            books->RecordExercise(e);
        }
        request.Reply(request.BuildReply("EXRTXNRP", body, code));
    });
}

}  // namespace pelk::sim
