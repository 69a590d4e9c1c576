// The component's spine: the handler, the exports, the bound entry points and the topic table.
#include <array>
#include <atomic>
#include <string>

#include "deriv_entry.h"
#include "pelk/common/order_publish.h"
#include "pelk/common/strings.h"
#include "pelk/common/topic_table.h"
#include "pelk/platform/export.h"
#include "pelk/platform/library.h"
#include "pelk/records/link.h"

namespace deriventry {
namespace {

pelk::common::OrderEntryLinks& Links() {
    static pelk::common::OrderEntryLinks links;
    return links;
}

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

DerivEntryHandler& DerivEntryHandler::GetInstance() {
    return pelk::common::HandlerInstance<DerivEntryHandler>();
}

int32_t DerivEntryHandler::Subscribe() {
    pc::SubscribeRows(*this, kTopics);
    return 0;
}

// Everything subscribed is removed: the component's own identifier removes no other's.
int32_t DerivEntryHandler::UnSubscribe() {
    return UnSubscribeAll();
}

int32_t DerivEntryHandler::Initialise() {
    AttachDispatcher();
    // Bound before the subscriptions, so no callback finds an entry point unset.
    Links().Bind(true);
    return Subscribe();
}

int32_t DerivEntryHandler::UnInitialise() {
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
bool SpreadOrderCached(std::string_view orderNo) {
    return Links().spreadCache.Holds(orderNo);
}

int32_t Publish(std::string_view topic, const void* data, int32_t length) {
    return DerivEntryHandler::GetInstance().SendMsg(topic, data, length);
}
void Log(std::string_view text) {
    DerivEntryHandler::GetInstance().WriteLog(2, 2, text);
}
void LogObject(const pelk::common::TBaseMessage& message) {
    DerivEntryHandler::GetInstance().WriteLogObject(2, 2, message);
}
void PublishLine(std::string_view text, int32_t kind, int32_t origin) {
    pelk::common::PublishOrderMessage(DerivEntryHandler::GetInstance(), text, kind, origin);
}

}  // namespace deriventry

PELK_EXPORT int32_t InitialiseDerivEntry() {
    return pelk::common::InitialiseHandler<deriventry::DerivEntryHandler>();
}

PELK_EXPORT int32_t UnInitialiseDerivEntry() {
    return pelk::common::UnInitialiseHandler<deriventry::DerivEntryHandler>();
}
