// The callbacks of the session and system topics: log-on, log-off and password results, system
// information, user status and role, master-file and disconnect events, the server time,
// stream and application errors, request results and order messages.

#include <QMutex>

#include <algorithm>
#include <cstring>

#include "shell/notification/CallBackSupport.h"
#include "shell/notification/Topics.h"
#include "shell/notification/mdlCallBack.h"

namespace notification {
namespace {

QMutex gAlertMutex;
QString gAlertText;

}  // namespace

QString LastAlertText() {
    const QMutexLocker lock(&gAlertMutex);
    return gAlertText;
}

namespace callbacks {
namespace {

ROAD_BOX(Signal, DisconnectBox, UIDISCON)
ROAD_BOX(int32_t, SinkTimeBox, SINKTIME)
ROAD_BOX(Signal, RoleMapBox, UIROLEMAP)
ROAD_BOX(Signal, RefreshBox, ENBLREFSH)
ROAD_BOX(Signal, OrderResultBox, ORDERRES)
ROAD_BOX(Signal, RestrictedBox, UISYSP)
ROAD_BOX(Signal, StreamBox, STRMDIS)
ROAD_BOX(int32_t, LogoffBox, UILOGOFP)
ROAD_BOX(int32_t, ViolationBox, UIORDVOIL)

void BuildSysInfo(const rec::SysInfoEntryRec& r) {
    auto item = CopyAll<SysInfoItem>(r, ROAD_TEXTS(SysInfoEntryRec, EightByteValue));
    item.DisclosedPercent = conv::Percentage(r.MinDisclosedQty);
    item.ValueLimitText = conv::NumberText(item.text(&rec::SysInfoEntryRec::EightByteValue));
    Road().UISYSINFO.push(std::move(item));
}

void BuildName(const rec::NameResultRec& r) {
    Road().UIUSRRESP.push(CopyAll<NameItem>(r, 0));
}

void BuildOrderMessage(const rec::UserMessageRec& r) {
    Road().UIORDADDRSP.push(
        {r.Kind, r.Text != nullptr ? QString::fromUtf16(r.Text) : QString(), true});
}

// An alert text shares the order messages' queue and is not an order message.
void BuildAlertText(const rec::UserMessageRec& r) {
    Road().UIORDADDRSP.push(
        {r.Kind, r.Text != nullptr ? QString::fromUtf16(r.Text) : QString(), false});
}

void BuildPasswordChange(const rec::LogonResultRec& r) {
    Road().UICHPWDP.push(CopyAll<LogonItem>(r, ROAD_TEXTS(LogonResultRec, FacilityMap)));
}

// "UIMNUSYSEND": its first word, and the names of the failed files where the record holds them.
int32_t OnMasterDownloadEnd(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    if (!LongEnough(topic, data, length, sizeof(int32_t))) {
        return 0;
    }
    rec::MasterDownloadEndRec r{};
    std::memcpy(&r, data, std::min(sizeof r, static_cast<size_t>(length)));
    const bool named = static_cast<size_t>(length) >= sizeof r && r.Names != nullptr;
    Road().UIMNUSYSEND.push({r.Failed, named ? QString::fromUtf16(r.Names) : QString()});
    return 0;
}

// "UIALERT": its first word is a text, kept where nothing reads it.
int32_t OnAlert(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    if (LongEnough(topic, data, length, sizeof(char16_t*))) {
        char16_t* text = nullptr;
        std::memcpy(&text, data, sizeof text);
        const QMutexLocker lock(&gAlertMutex);
        gAlertText = text != nullptr ? QString::fromUtf16(text) : QString();
    }
    return 0;
}

}  // namespace

void AddSessionCallbacks(TopicTable& topics) {
    topics.push_back({topics::UIDISCON, OnSignal<DisconnectBox>});
    topics.push_back({topics::SINKTIME, OnFirstWord<SinkTimeBox>});
    topics.push_back({topics::UISYSINFO, OnRecord<rec::SysInfoEntryRec, BuildSysInfo>});
    topics.push_back({topics::UIALERT, OnAlert});
    topics.push_back({topics::UIROLEMAP, OnSignal<RoleMapBox>});
    topics.push_back({topics::UIMNUSYSEND, OnMasterDownloadEnd});
    topics.push_back({topics::ENBLREFSH, OnSignal<RefreshBox>});
    topics.push_back({topics::ORDERRES, OnSignal<OrderResultBox>});
    topics.push_back({topics::REQTUXERR, OnSignal<OrderResultBox>});
    topics.push_back({topics::UIUSRRESP, OnRecord<rec::NameResultRec, BuildName>});
    topics.push_back({topics::UISYSP, OnSignal<RestrictedBox>});
    topics.push_back({topics::STRMDIS, OnSignal<StreamBox>});
    topics.push_back({topics::APPLERR, OnSignal<StreamBox>});
    topics.push_back({topics::UIORDADDRSP, OnRecord<rec::UserMessageRec, BuildOrderMessage>});
    topics.push_back({topics::UIALERTDWN, OnRecord<rec::UserMessageRec, BuildAlertText>});
    topics.push_back({topics::UILOGOFP, OnFirstWord<LogoffBox>});
    topics.push_back({topics::UIORDVOIL, OnFirstWord<ViolationBox>});
    topics.push_back({topics::UICHPWDP, OnRecord<rec::LogonResultRec, BuildPasswordChange>});
}

}  // namespace callbacks
}  // namespace notification
