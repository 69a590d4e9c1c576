// The component's spine: the handler, the exports, the bound entry points, the topic table and
// the status-line publisher.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <string>

#include "pelk/common/order_publish.h"
#include "pelk/common/strings.h"
#include "pelk/common/topic_table.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/export.h"
#include "pelk/platform/library.h"
#include "pelk/platform/log.h"
#include "pelk/records/link.h"
#include "stock_orders.h"

namespace stockorders {
namespace {

pelk::common::OrderEntryLinks& Links() {
    static pelk::common::OrderEntryLinks links;
    return links;
}

namespace pc = pelk::common;
namespace rec = pelk::records;
using pc::ReplyRow;
using pc::RequestRow;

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

StockOrdersHandler& StockOrdersHandler::GetInstance() {
    return pelk::common::HandlerInstance<StockOrdersHandler>();
}

int32_t StockOrdersHandler::Subscribe() {
    return pc::SubscribeRows(*this, kTopics);
}

int32_t StockOrdersHandler::UnSubscribe() {
    for (const pc::TopicRow& topic : kTopics) {
        UnSubscribeTopic(topic.code);
    }
    return 0;
}

int32_t StockOrdersHandler::Initialise() {
    AttachDispatcher();
    // Bound before the subscriptions, so that no callback finds an entry point unset.
    Links().Bind(true);
    return Subscribe();
}

int32_t StockOrdersHandler::UnInitialise() {
    UnSubscribe();
    return UnInitialiseTail();
}

const pelk::common::ScripLookups& Scrip() {
    return Links().scrip;
}
const pelk::common::SettingLookups& Settings() {
    return Links().settings;
}

bool DerivOrderCached(std::string_view orderNo) {
    return Links().derivCache.Holds(orderNo);
}
bool SpreadOrderCached(std::string_view orderNo) {
    return Links().spreadCache.Holds(orderNo);
}

int32_t Publish(std::string_view topic, const void* data, int32_t length) {
    return StockOrdersHandler::GetInstance().SendMsg(topic, data, length);
}

void Log(std::string_view text) {
    StockOrdersHandler::GetInstance().WriteLog(2, 2, text);
}

bool Logging() {
    return StockOrdersHandler::GetInstance().Logs(2);
}

void LogObject(const pelk::common::TBaseMessage& message) {
    StockOrdersHandler::GetInstance().WriteLogObject(2, 2, message);
}

int32_t PublishOrderMessage(std::string_view text, int32_t kind, int32_t origin) {
    return pelk::common::PublishOrderMessage(StockOrdersHandler::GetInstance(), text, kind, origin);
}

bool UnpackBody(std::string_view code, ConstBytes body, pelk::common::TBaseMessage& message) {
    return pelk::common::UnpackReply(code, body, message);
}

}  // namespace stockorders

PELK_EXPORT int32_t InitialiseStockOrders() {
    stockorders::StockOrdersHandler::GetInstance().Initialise();
    return 0;
}

PELK_EXPORT int32_t UnInitialiseStockOrders() {
    stockorders::StockOrdersHandler::GetInstance().UnInitialise();
    return 0;
}
