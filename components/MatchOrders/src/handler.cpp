// The component's handler, its topic table and the exports.

#include "match_orders.h"
#include "pelk/common/topic_table.h"
#include "pelk/platform/export.h"
#include "pelk/records/link.h"

namespace matchorders {
namespace {

namespace pc = pelk::common;
namespace rec = pelk::records;
using pc::ReplyRow;
using pc::RequestRow;

// Conversions are StockOrders' alone: it sends one request per "CONVDELV" and shows the
// answers, so this component subscribes none of the three codes. An ownership change is
// StockOrders' to act on as well; it stays subscribed here.
constexpr pc::TopicRow kTopics[] = {
    {"PMORADRQ", &RequestRow<rec::OrderAddRec, SendAdd, pc::kRequestFailure>},
    {"PMORMORQ", &RequestRow<rec::OrderModifyRec, SendModify, pc::kRequestFailure>},
    {"PMORCARQ", &RequestRow<rec::OrderCancelRec, SendCancel, pc::kRequestFailure>},
    {"PMORADRP", &ReplyRow<OnAddAccept>},
    {"PMORADNO", &ReplyRow<OnAddAccept>},
    {"PMORARNO", &ReplyRow<OnAddReject>},
    {"PMORMORP", &ReplyRow<OnModifyAccept>},
    {"PMORMONO", &ReplyRow<OnModifyAccept>},
    {"PMORCANO", &ReplyRow<OnCancelNotice>},
    {"PMORCARP", &ReplyRow<OnCancelReply>},
    {"PMORRJRP", &ReplyRow<OnModifyCancelReject>},
    {"PMORRJNO", &ReplyRow<OnModifyCancelReject>},
    {"OROWCHNO", &pc::IgnoredRow},
    {"TRDEXCNO", &ReplyRow<HandleTrade, true, pc::kTradeFailure>},
};

}  // namespace

MatchOrdersHandler::MatchOrdersHandler() : OrderEntryHandler(kTopics, SpreadOrders::NotSent) {}

MatchOrdersHandler& Handler() {
    return pelk::common::HandlerInstance<MatchOrdersHandler>();
}

}  // namespace matchorders

PELK_EXPORT int32_t InitialiseOddlotStockOrders() {
    return pelk::common::InitialiseHandler<matchorders::MatchOrdersHandler>();
}

PELK_EXPORT int32_t UnInitialiseOddlotStockOrders() {
    return pelk::common::UnInitialiseHandler<matchorders::MatchOrdersHandler>();
}
