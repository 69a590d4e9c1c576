// The component's handler, its topic table and the exports.

#include "deriv_entry.h"
#include "pelk/common/topic_table.h"
#include "pelk/platform/export.h"
#include "pelk/records/link.h"

namespace deriventry {
namespace {

namespace pc = pelk::common;
namespace rec = pelk::records;
using pc::IgnoredRow;
using pc::ReplyRow;
using pc::RequestRow;

// Subscribed with nothing to do here: the bulk delete's answer and the spread answers
// SPORADRP, SPORMORP and SPORCARP.
constexpr pc::TopicRow kTopics[] = {
    {"DRORADRQ", &RequestRow<rec::OrderAddRec, SendAdd>},
    {"DRORMORQ", &RequestRow<rec::OrderModifyRec, SendModify>},
    {"DRORCARQ", &RequestRow<rec::OrderCancelRec, SendCancel>},
    {"DRBULKDLRQ", &RequestRow<rec::DerivBulkDeleteRec, SendBulkDelete>},
    {"DRORADRP", &ReplyRow<OnAddAccept>},
    {"DRORADNO", &ReplyRow<OnAddAccept>},
    {"CUORADRP", &ReplyRow<OnAddAccept>},
    {"CMORADRP", &ReplyRow<OnAddAccept>},
    {"DRSPADRP", &ReplyRow<OnAddAccept>},
    {"CUSPADRP", &ReplyRow<OnAddAccept>},
    {"SPORADNO", &ReplyRow<OnAddAccept>},
    {"DRORARNO", &ReplyRow<OnAddReject>},
    {"CUORREJ", &ReplyRow<OnAddReject>},
    {"SPORADRO", &ReplyRow<OnAddReject>},
    {"DRORMORP", &ReplyRow<OnModifyAccept>},
    {"DRORMOACPNO", &ReplyRow<OnModifyAccept>},
    {"CUORMORP", &ReplyRow<OnModifyAccept>},
    {"CMORMORP", &ReplyRow<OnModifyAccept>},
    {"DRSPMORP", &ReplyRow<OnModifyAccept>},
    {"CUSPMORP", &ReplyRow<OnModifyAccept>},
    {"SPORMOAO", &ReplyRow<OnModifyAccept>},
    {"DRORCAACPNO", &ReplyRow<CancelNotice>},
    {"SPORCAAO", &ReplyRow<CancelNotice>},
    {"DRORCARP", &ReplyRow<CancelResponse>},
    {"CUORCARP", &ReplyRow<CancelResponse>},
    {"CMORCARP", &ReplyRow<CancelResponse>},
    {"DRSPCARP", &ReplyRow<CancelResponse>},
    {"CUSPCARP", &ReplyRow<CancelResponse>},
    {"DRORRJRP", &ReplyRow<OnModifyReject>},
    {"DRORMOREJNO", &ReplyRow<OnModifyReject>},
    {"CUOMRJRP", &ReplyRow<OnModifyReject>},
    {"CMOMRJRP", &ReplyRow<OnModifyReject>},
    {"CUSMRJRP", &ReplyRow<OnModifyReject>},
    {"SPORMORO", &ReplyRow<OnModifyReject>},
    {"DRORCAREJRP", &ReplyRow<OnCancelReject>},
    {"DRORCAREJNO", &ReplyRow<OnCancelReject>},
    {"CUORRJRP", &ReplyRow<OnCancelReject>},
    {"CMORRJRP", &ReplyRow<OnCancelReject>},
    {"CUSPRJRP", &ReplyRow<OnCancelReject>},
    {"SPORCARO", &ReplyRow<OnCancelReject>},
    {"DRSPRJRP", &ReplyRow<OnCancelReject>},
    {"DRBULKDLRP", &IgnoredRow},
    {"SPORADRP", &IgnoredRow},
    {"SPORMORP", &IgnoredRow},
    {"SPORCARP", &IgnoredRow},
    {"DRTRDNOTIF", &ReplyRow<HandleTrade, false, pc::kTradeFailure>},
};

}  // namespace

// Behaviour hangs on which row of kTopics a code stands in, since the row fixes the function and
// so the message class that unpacks the body. DRORCARP goes through CancelResponse and is read as
// a TFOOrderCancelResponse, while DRORCAACPNO goes through CancelNotice and is read as a
// TFOOrderCancelAccept. Moving a code to another row therefore changes how its bytes are decoded,
// not just its wording. The table has static storage, so it outlives the handler built on it.
DerivEntryHandler::DerivEntryHandler() : OrderEntryHandler(kTopics, SpreadOrders::Sent) {}

// The functions bound in the table are free functions and get no handler argument, so they reach
// publishing, logging, settings and the symbol lookup through this reference.
DerivEntryHandler& Handler() {
    return pelk::common::HandlerInstance<DerivEntryHandler>();
}

}  // namespace deriventry

// A host finds this entry point by its name as text, as the fuzz harness does with its pair
// "DerivEntry" and "InitialiseDerivEntry", so a rename compiles here and fails only at lookup.
PELK_EXPORT int32_t InitialiseDerivEntry() {
    return pelk::common::InitialiseHandler<deriventry::DerivEntryHandler>();
}

// Names the same handler type as InitialiseDerivEntry and Handler(); the three must agree, or they
// would concern different handlers.
PELK_EXPORT int32_t UnInitialiseDerivEntry() {
    return pelk::common::UnInitialiseHandler<deriventry::DerivEntryHandler>();
}
