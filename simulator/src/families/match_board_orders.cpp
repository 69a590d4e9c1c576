// The special-board order family: odd-lot, auction, bulk and foreign-board equity orders on the
// shared engine, in the layouts that carry no reference id.
#include "order_dialect.h"
#include "pelk/common/match_order_messages.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/order_families.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {
namespace {

namespace pc = common;
namespace ml = common::match::layout;

// Filled by position, so the entries must stay in the order of OrderDialect's fields. The third
// code is empty, which makes a triggered stop order go out under the confirmation's code,
// PMORADNO. Modify and cancel share their two rejection codes. The final 2 is the product used
// when refusing an unknown order.
const OrderDialect kSpecialBoard{"PMORADRP",
                                 "PMORADNO",
                                 "",
                                 "PMORARNO",
                                 "PMORARNO",
                                 "PMORMORP",
                                 "PMORMONO",
                                 "PMORRJRP",
                                 "PMORRJNO",
                                 "PMORCARP",
                                 "PMORCANO",
                                 "PMORRJRP",
                                 "PMORRJNO",
                                 "TRDEXCNO",
                                 ml::kAddResponseLayout,
                                 ml::kAddRejectResponseLayout,
                                 ml::kModAcceptLayout,
                                 ml::kCancelResponseLayout,
                                 ml::kCancelAcceptLayout,
                                 ml::kRejectionResLayout,
                                 false,
                                 2};

// Message must convert to EquityOrderFields, as RunOrderRequest takes its fields in that type. The
// handler copies the refusal pointer, so it has to be a string that lasts, like the literals
// passed below.
template <typename Message>
void Register(Simulator& simulator, const char* code, OrderAction action, const char* refusal) {
    Simulator* sim = &simulator;
    simulator.Handle(code, [sim, action, refusal](Request& request) {
        Message m;
        const auto message = request.message();
        int offset = 0;
        // The size test comes first because subspan past the end of the message is undefined. A
        // short message, an unreadable body and a simulator without an order engine all end in the
        // same refusal with code 97.
        if (message.size() < hdr::kSize || m.Unpack(message.subspan(hdr::kSize), &offset) < 0 ||
            !RunOrderRequest(*sim, request, kSpecialBoard, action, m)) {
            request.Reply(request.BuildReply(refusal, {}, 97));
        }
    });
}

}  // namespace

void RegisterSpecialBoardOrderFamily(Simulator& simulator) {
    // Lets an order kept in the day file find this dialect again through PMORADRP.
    KnowDialect(kSpecialBoard);
    Register<pc::match::TEquityOrderAddRequest>(simulator, "PMORADRQ", OrderAction::Add,
                                                "PMORARNO");
    Register<pc::match::TEquityOrderModRequest>(simulator, "PMORMORQ", OrderAction::Modify,
                                                "PMORRJRP");
    Register<pc::TEquityOrderCancelRequest>(simulator, "PMORCARQ", OrderAction::Cancel, "PMORRJRP");
}

}  // namespace pelk::sim
