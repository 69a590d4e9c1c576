// The derivative order family: futures and options, currency and commodity orders and their
// spreads, each family of codes on the shared engine in the derivative layouts.
#include <vector>

#include "order_dialect.h"
#include "pelk/common/fo_order_messages.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/order_families.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {
namespace {

namespace pc = common;
namespace fo = common::fo_layout;

constexpr OrderDialect Dialect(const char* addReply, const char* addNotice,
                               const char* addRejectReply, const char* addRejectNotice,
                               const char* modReply, const char* modNotice,
                               const char* modRejectReply, const char* modRejectNotice,
                               const char* cancelReply, const char* cancelNotice,
                               const char* cancelRejectReply, const char* cancelRejectNotice,
                               const char* trade, bool derivativeTrade, int32_t product,
                               bool spread = false) {
    // The values go in by position, and most of them are plain strings, so two codes in the wrong
    // order still compile and would show up as a wrong reply code at run time. The empty third
    // value is the same for all the dialects built here.
    return {addReply,
            addNotice,
            "",
            addRejectReply,
            addRejectNotice,
            modReply,
            modNotice,
            modRejectReply,
            modRejectNotice,
            cancelReply,
            cancelNotice,
            cancelRejectReply,
            cancelRejectNotice,
            trade,
            fo::kAddResponseLayout,
            fo::kAddRejectResponseLayout,
            fo::kModAcceptLayout,
            fo::kCancelResponseLayout,
            fo::kCancelAcceptLayout,
            fo::kModRejectLayout,
            derivativeTrade,
            product,
            spread};
}

// Futures and options; currency; commodity; and the two spread families, whose exchange
// notices carry the "SP" codes. Currency and commodity have no notice codes of their own: the
// exchange's confirmation comes under the response's code, with the order pending (an add or a
// modify) or cancelled (a cancellation).
const OrderDialect kFutures = Dialect(
    "DRORADRP", "DRORADNO", "DRORARNO", "DRORARNO", "DRORMORP", "DRORMOACPNO", "DRORRJRP",
    "DRORMOREJNO", "DRORCARP", "DRORCAACPNO", "DRORCAREJRP", "DRORCAREJNO", "DRTRDNOTIF", true, 5);
const OrderDialect kCurrency =
    Dialect("CUORADRP", "CUORADRP", "CUORREJ", "CUORREJ", "CUORMORP", "CUORMORP", "CUOMRJRP",
            "CUOMRJRP", "CUORCARP", "CUORCARP", "CUORRJRP", "CUORRJRP", "TRDEXCNO", false, 1);
const OrderDialect kCommodity =
    Dialect("CMORADRP", "CMORADRP", "DRORARNO", "DRORARNO", "CMORMORP", "CMORMORP", "CMOMRJRP",
            "CMOMRJRP", "CMORCARP", "CMORCARP", "CMORRJRP", "CMORRJRP", "TRDEXCNO", false, 0);
const OrderDialect kFuturesSpread = Dialect(
    "DRSPADRP", "SPORADNO", "SPORADRO", "SPORADRO", "DRSPMORP", "SPORMOAO", "DRORRJRP", "SPORMORO",
    "DRSPCARP", "SPORCAAO", "DRSPRJRP", "SPORCARO", "DRTRDNOTIF", true, 5, true);
const OrderDialect kCurrencySpread =
    Dialect("CUSPADRP", "SPORADNO", "SPORADRO", "SPORADRO", "CUSPMORP", "SPORMOAO", "CUSMRJRP",
            "SPORMORO", "CUSPCARP", "SPORCAAO", "CUSPRJRP", "SPORCARO", "TRDEXCNO", false, 1, true);

// Unpacks the body that follows the message header. The size is checked first because taking the
// part after the header needs a message at least that long; a negative result from Unpack counts
// as unreadable.
template <typename Message>
bool Read(const Request& request, Message& m) {
    const auto message = request.message();
    int offset = 0;
    return message.size() >= hdr::kSize && m.Unpack(message.subspan(hdr::kSize), &offset) >= 0;
}

// Ties one request code to one action of a dialect. The handler keeps a reference to the dialect
// and the bare refusal pointer, so both must outlive the simulator's handlers; the dialect
// constants of this namespace and their string literals do. A body that cannot be read, or a false
// from RunOrderRequest, is answered here with an empty refusal under code 97.
template <typename Message>
void Register(Simulator& simulator, const char* code, const OrderDialect& dialect,
              OrderAction action, const char* refusal) {
    Simulator* sim = &simulator;
    simulator.Handle(code, [sim, &dialect, action, refusal](Request& request) {
        Message m;
        if (!Read(request, m) || !RunOrderRequest(*sim, request, dialect, action, m)) {
            request.Reply(request.BuildReply(refusal, {}, 97));
        }
    });
}

}  // namespace

// Two products share the currency dialect and two the commodity one. The spread dialects are not
// reachable from here, since they carry the same product numbers as the plain ones; a product
// without a dialect, such as 2, gives null.
const OrderDialect* DerivativeDialectOf(int32_t product) {
    switch (product) {
        case 5:
            return &kFutures;
        case 1:
        case 8:
            return &kCurrency;
        case 0:
        case 9:
            return &kCommodity;
        default:
            return nullptr;
    }
}

void RegisterDerivativeOrderFamily(Simulator& simulator) {
    struct Family {
        const char* add;
        const char* modify;
        const char* cancel;
        const OrderDialect& dialect;
    };
    // Each row holds the add, modify and cancel request codes and the dialect that answers them. A
    // new family needs a row here and a dialect constant with static lifetime, as the table itself
    // is gone when this function returns.
    const Family families[] = {
        {"DRORADRQ", "DRORMORQ", "DRORCARQ", kFutures},
        {"CUORADRQ", "CUORMORQ", "CUORCARQ", kCurrency},
        {"CMORADRQ", "CMORMORQ", "CMORCARQ", kCommodity},
        {"DRSPADRQ", "DRSPMORQ", "DRSPCARQ", kFuturesSpread},
        {"CUSPADRQ", "CUSPMORQ", "CUSPCARQ", kCurrencySpread},
    };
    // The three requests of a row share the dialect but differ in message type, action and refusal
    // code: for kFutures an unreadable add is refused as DRORARNO, a modify as DRORRJRP and a
    // cancellation as DRCAREJRP's counterpart in the dialect.
    for (const Family& f : families) {
        KnowDialect(f.dialect);
        Register<pc::TFOOrderAddRequest>(simulator, f.add, f.dialect, OrderAction::Add,
                                         f.dialect.addRejectReply);
        Register<pc::TFOOrderModRequest>(simulator, f.modify, f.dialect, OrderAction::Modify,
                                         f.dialect.modRejectReply);
        Register<pc::TFOOrderCancelRequest>(simulator, f.cancel, f.dialect, OrderAction::Cancel,
                                            f.dialect.cancelRejectReply);
    }
    // The bulk deletion's code is cut to the header's eight characters on the way.
    Simulator* sim = &simulator;
    simulator.Handle("DRBULKDL", [sim](Request& request) {
        pc::TFOBulkDeleteRequest m;
        if (!Read(request, m)) {
            request.Reply(request.BuildReply("DRBULKDLRP", {}, 97));
            return;
        }
        // The request is packed again as the reply's body. The buffer is cut to the length Pack
        // returns, and a negative length becomes an empty body instead of a huge size.
        std::vector<uint8_t> body(128);
        body.resize(static_cast<size_t>(std::max(0, m.Pack(body))));
        // The body goes back either way; the response code alone tells a permitted client (0) from
        // one the session may not act for (9).
        request.Reply(request.BuildReply(
            "DRBULKDLRP", body, OrderClientAllowed(*sim, request, m.GetInvestorID()) ? 0 : 9));
    });
}

}  // namespace pelk::sim
