// The component's spine: the handler, the exports, the bound entry points and the topic table.
#include <array>
#include <atomic>
#include <string>

#include "match_orders.h"
#include "pelk/common/order_publish.h"
#include "pelk/common/strings.h"
#include "pelk/common/topic_table.h"
#include "pelk/platform/export.h"
#include "pelk/platform/library.h"
#include "pelk/records/link.h"

namespace matchorders {
namespace {

pelk::common::OrderEntryLinks& Links() {
    static pelk::common::OrderEntryLinks links;
    return links;
}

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

MatchOrdersHandler& MatchOrdersHandler::GetInstance() {
    return pelk::common::HandlerInstance<MatchOrdersHandler>();
}

int32_t MatchOrdersHandler::Subscribe() {
    pc::SubscribeRows(*this, kTopics);
    return 0;
}

int32_t MatchOrdersHandler::UnSubscribe() {
    return UnSubscribeAll();
}

int32_t MatchOrdersHandler::Initialise() {
    AttachDispatcher();
    Links().Bind(false);
    return Subscribe();
}

int32_t MatchOrdersHandler::UnInitialise() {
    UnSubscribe();
    return UnInitialiseTail();
}

const pelk::common::ScripLookups& Scrip() {
    return Links().scrip;
}
const pelk::common::SettingLookups& Settings() {
    return Links().settings;
}

bool OrderCached(std::string_view orderNo) {
    return Links().derivCache.Holds(orderNo);
}

int32_t Publish(std::string_view topic, const void* data, int32_t length) {
    return MatchOrdersHandler::GetInstance().SendMsg(topic, data, length);
}
void Log(std::string_view text) {
    MatchOrdersHandler::GetInstance().WriteLog(2, 2, text);
}
void LogObject(const pelk::common::TBaseMessage& message) {
    MatchOrdersHandler::GetInstance().WriteLogObject(2, 2, message);
}
void PublishLine(std::string_view text, int32_t kind, int32_t origin) {
    pelk::common::PublishOrderMessage(MatchOrdersHandler::GetInstance(), text, kind, origin);
}

}  // namespace matchorders

PELK_EXPORT int32_t InitialiseOddlotStockOrders() {
    return pelk::common::InitialiseHandler<matchorders::MatchOrdersHandler>();
}

PELK_EXPORT int32_t UnInitialiseOddlotStockOrders() {
    return pelk::common::UnInitialiseHandler<matchorders::MatchOrdersHandler>();
}
