// The component's handler, its topic table and the exports.

#include "pelk/common/order_publish.h"
#include "pelk/common/topic_table.h"
#include "pelk/platform/export.h"
#include "pelk/records/link.h"
#include "stock_orders.h"

namespace stockorders {
namespace {

namespace pc = pelk::common;
namespace rec = pelk::records;
using pc::ReplyRow;
using pc::RequestRow;

// Binds topic codes to handler functions: a RequestRow for records the windows send, a ReplyRow
// for the server's answers. Codes that share a function, such as EQORADRP, EQORADNO and EQORTGNO,
// are told apart inside it by its code argument. The true flag lets an answer through whatever its
// response code: a failed bulk delete must still advance the chain, and a trade must still reach
// the caches.
constexpr pc::TopicRow kTopics[] = {
    {"EQORADRQ", &RequestRow<rec::OrderAddRec, SendOrderAdd>},
    {"EQORMORQ", &RequestRow<rec::OrderModifyRec, SendOrderModify>},
    {"EQORCARQ", &RequestRow<rec::OrderCancelRec, SendOrderCancel>},
    {"BULKDLRQ", &RequestRow<rec::BulkDeleteRec, OnBulkDeleteRequest>},
    {"CONVDELV", &RequestRow<rec::ConvertRequestRec, SendConvertToDelivery>},
    {"EQORADRP", &ReplyRow<OnOrderAddAccept>},
    {"EQORADNO", &ReplyRow<OnOrderAddAccept>},
    {"EQORTGNO", &ReplyRow<OnOrderAddAccept>},
    {"EQORARNO", &ReplyRow<OnOrderAddReject>},
    {"EQORMORP", &ReplyRow<OnOrderModifyAccept>},
    {"EQORMONO", &ReplyRow<OnOrderModifyAccept>},
    {"EQORCANO", &ReplyRow<OnOrderCancelNotice>},
    {"EQORCARP", &ReplyRow<OnOrderCancelReply>},
    {"OROWCHNO", &ReplyRow<OnOwnershipChange>},
    {"EQORRJRP", &ReplyRow<OnModifyCancelReject>},
    {"EQORRJNO", &ReplyRow<OnModifyCancelReject>},
    {"BULKDLRP", &ReplyRow<OnBulkDeleteDone, true>},
    {"CTODACRP", &ReplyRow<OnConvertReply>},
    {"CTODACNO", &ReplyRow<OnConvertNotice>},
    {"TRDEXCNO", &ReplyRow<OnTradeNotice, true, pc::kTradeFailure>},
};

}  // namespace

StockOrdersHandler::StockOrdersHandler() : OrderEntryHandler(kTopics, SpreadOrders::Sent) {}

StockOrdersHandler& Handler() {
    return pelk::common::HandlerInstance<StockOrdersHandler>();
}

bool UnpackBody(std::string_view code, ConstBytes body, pelk::common::TBaseMessage& message) {
    return pelk::common::UnpackReply(code, body, message);
}

}  // namespace stockorders

// Caches of other components are bound during this call, so a cache started later is seen only
// after calling it again.
PELK_EXPORT int32_t InitialiseStockOrders() {
    return pelk::common::InitialiseHandler<stockorders::StockOrdersHandler>();
}

// Records published after this are not taken until InitialiseStockOrders runs again.
PELK_EXPORT int32_t UnInitialiseStockOrders() {
    return pelk::common::UnInitialiseHandler<stockorders::StockOrdersHandler>();
}
