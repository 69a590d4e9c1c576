// NoticeRouter: unpacks the servers' notification replies ("NTFRSP"), checks that each one
// continues the chain of confirmation keys, and republishes every notification record under its
// own message code. A reply that breaks the chain is held while the missing notifications are
// asked for again; the held replies are replayed when the recovery reply comes, or when it has
// not come within the recovery timeout.
//
// The notification context's thread, the reply thread and the timeout all run here. Each
// processing happens under the router's mutex and only collects what it publishes; the
// collected publications leave in order after the mutex is released (the first thread that
// finds them waiting delivers them), since the receivers may publish back to the router.

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstring>
#include <deque>
#include <exception>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/common/app_header.h"
#include "pelk/common/business_handler.h"
#include "pelk/common/client_notify.h"
#include "pelk/common/notify_messages.h"
#include "pelk/common/req_header.h"
#include "pelk/common/server_codes.h"
#include "pelk/common/strings.h"
#include "pelk/platform/exchange_clock.h"
#include "pelk/platform/export.h"
#include "pelk/platform/library.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/platform/timer.h"
#include "pelk/records/link.h"

namespace pelk::noticerouter {
namespace {

using common::ConstBytes;

constexpr size_t kHeaderBytes = static_cast<size_t>(common::kAppHeaderBytes);
constexpr size_t kRecordRoom = sizeof(records::NotificationRec::Body);
constexpr size_t kHeldRoom = 6144;
constexpr int32_t kDefaultRecoveryTimeoutSec = 30;

// Leading blanks removed; trailing padding stays.
std::string_view WithoutLeadingBlanks(std::string_view key) {
    const size_t first = key.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : key.substr(first);
}

bool IsBlankText(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

std::string_view TopicOf(std::string_view code) {
    if (code == "PUBNEWNO") {
        return "PRVTNEWS";
    }
    if (code == "ALTMSGNO") {
        return "RMSALTMSG";
    }
    return code;
}

// "NotifyRecoveryTimeoutSec"; 30 when missing, not a number or not above 0.
int32_t RecoveryTimeoutSec() {
    const auto text = platform::ReadRegistryText(platform::Hive::LocalMachine,
                                                 "SOFTWARE\\Pelk\\Kvo", "NotifyRecoveryTimeoutSec");
    const int32_t seconds = text ? common::LeadingNumber(*text) : 0;
    return seconds > 0 ? seconds : kDefaultRecoveryTimeoutSec;
}

// A line of the router's own fault file.
void AppendFaultLine() {
    const std::filesystem::path file = platform::MapPath("C:\\NoticeRouter.txt");
    if (file.empty()) {
        return;
    }
    std::ofstream out(file, std::ios::app);
    if (out) {
        out << "Process Notification Error..\n";
    }
}

class NoticeRouterHandler final : public common::BusinessHandler {
public:
    static NoticeRouterHandler& GetInstance() {
        return common::HandlerInstance<NoticeRouterHandler>();
    }

    int32_t Subscribe() override;
    int32_t UnSubscribe() override { return UnSubscribeTopic("NTFRSP"); }
    int32_t Initialise() override;
    int32_t UnInitialise() override {
        const int32_t result = UnSubscribe();
        UnInitialiseTail();
        return result;
    }

    void OnNotification(ConstBytes message);
    void OnRecoveryReply(const void* data, ConstBytes message);
    void OnStopLogOff();
    void OnApplicationError(ConstBytes record);
    void Log(std::string_view text) const { WriteLog(2, common::kLogWarn, text); }
    void LogError(std::string_view text) const { WriteLog(2, common::kLogErr, text); }

private:
    // One collected publication, or a NOTIFY for the Client window when the topic is empty.
    struct Outgoing {
        std::string topic;
        std::vector<uint8_t> data;
    };

    // The caller holds mutex_ for these. The code is the one the message must carry: "NOTIFREP",
    // or "NOTIFRCP" for the recovery reply. A reply replayed from the held ones gave its time
    // when it came; held since, it gives it no more.
    enum class Arrival { Now, Held };
    void Process(ConstBytes message, std::string_view code = "NOTIFREP",
                 Arrival arrival = Arrival::Now);
    void TakeRecords(ConstBytes message, size_t offset, int16_t count);
    void Hold(ConstBytes message);
    void Replay();
    void StartRecoveryTimer();
    void StopRecoveryTimer();
    void Queue(std::string_view topic, const void* data, size_t length);

    void OnRecoveryTimeout(uint64_t epoch);
    // Delivers what is collected, unless another thread is delivering already.
    void Deliver();

    std::mutex mutex_;
    std::string lastKey_;
    bool recovery_ = false;
    // Set while the recovery reply and the held replies are processed: then a reply that
    // continues the chain is taken, since nothing else will bring its notifications again.
    bool replaying_ = false;
    std::deque<std::vector<uint8_t>> held_;
    int32_t initialiseCount_ = 0;
    platform::TimerId recoveryTimer_ = 0;
    uint64_t recoveryEpoch_ = 0;
    std::deque<Outgoing> outbox_;
    bool delivering_ = false;
};

template <typename Body>
int32_t Guarded(Body&& body) {
    try {
        body();
    } catch (const std::exception&) {
        AppendFaultLine();
    }
    return 0;
}

int32_t OnNtfRsp(const char16_t*, const char16_t*, void* data, intptr_t length) {
    if (data == nullptr) {
        return 0;
    }
    return Guarded([&] {
        NoticeRouterHandler::GetInstance().OnNotification(
            common::AsBytes(data, static_cast<size_t>(length)));
    });
}

int32_t OnNotifRcp(const char16_t*, const char16_t*, void* data, intptr_t length) {
    return Guarded([&] {
        NoticeRouterHandler::GetInstance().OnRecoveryReply(
            data, common::AsBytes(data, data == nullptr ? 0 : static_cast<size_t>(length)));
    });
}

int32_t OnStopLogOffTopic(const char16_t*, const char16_t*, void*, intptr_t) {
    return Guarded([] { NoticeRouterHandler::GetInstance().OnStopLogOff(); });
}

int32_t OnAppErr(const char16_t*, const char16_t*, void* data, intptr_t length) {
    return Guarded([&] {
        NoticeRouterHandler::GetInstance().OnApplicationError(
            common::AsBytes(data, data == nullptr ? 0 : static_cast<size_t>(length)));
    });
}

int32_t OnTraced(const char16_t* topic, const char16_t*, void*, intptr_t) {
    return Guarded([&] {
        NoticeRouterHandler::GetInstance().Log(platform::NarrowLowBytes(topic) +
                                               " received in NoticeRouter");
    });
}

int32_t OnIgnored(const char16_t*, const char16_t*, void*, intptr_t) {
    return 0;
}

int32_t NoticeRouterHandler::Subscribe() {
    const int32_t result = SubscribeTopic("NTFRSP", OnNtfRsp);
    SubscribeTopic("NOTIFRCP", OnNotifRcp);
    SubscribeTopic("STOPLOGOFF", OnStopLogOffTopic);
    SubscribeTopic("APPLERR", OnAppErr);
    SubscribeTopic("SUBSCRRP", OnTraced);
    SubscribeTopic("SUBSNOTP", OnTraced);
    for (const char* topic :
         {"STOPNOTIFY", "MIDWARERR", "STOPNOTIF", "MFILEUPDATE", "AFFILEDWLD"}) {
        SubscribeTopic(topic, OnIgnored);
    }
    return result;
}

int32_t NoticeRouterHandler::Initialise() {
    AttachDispatcher();
    // Subscribing is idempotent, so a log-on after a log-off gets "NTFRSP" back.
    Subscribe();
    {
        const std::lock_guard lock(mutex_);
        ++initialiseCount_;
    }
    return 0;
}

void NoticeRouterHandler::Queue(std::string_view topic, const void* data, size_t length) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    outbox_.push_back({std::string(topic), std::vector<uint8_t>(bytes, bytes + length)});
}

void NoticeRouterHandler::Deliver() {
    std::unique_lock lock(mutex_);
    if (delivering_) {
        return;
    }
    delivering_ = true;
    while (!outbox_.empty()) {
        Outgoing item = std::move(outbox_.front());
        outbox_.pop_front();
        lock.unlock();
        try {
            if (item.topic.empty()) {
                common::NotifyClientWindow(0);
            } else {
                SendMsg(item.topic, item.topic, item.data.data(),
                        static_cast<int32_t>(item.data.size()));
            }
        } catch (const std::exception&) {
            AppendFaultLine();
        }
        lock.lock();
    }
    delivering_ = false;
}

void NoticeRouterHandler::OnNotification(ConstBytes message) {
    {
        const std::lock_guard lock(mutex_);
        Process(message);
    }
    Deliver();
}

void NoticeRouterHandler::OnRecoveryReply(const void* data, ConstBytes message) {
    {
        const std::lock_guard lock(mutex_);
        Log("Notification RecoveryResponse Starts ");
        replaying_ = true;
        if (data != nullptr) {
            Process(message, "NOTIFRCP");
        }
        Replay();
    }
    Deliver();
}

void NoticeRouterHandler::Replay() {
    StopRecoveryTimer();
    replaying_ = true;
    const auto count = static_cast<int16_t>(held_.size());
    Log("Notification RecoveryResponse Size[" + std::to_string(count) + "]");
    for (int16_t i = 0; i < count && !held_.empty(); ++i) {
        const std::vector<uint8_t> reply = std::move(held_.front());
        held_.pop_front();
        Process(reply, "NOTIFREP", Arrival::Held);
    }
    Log("Notification RecoveryResponse Completed");
    held_.clear();
    recovery_ = false;
    replaying_ = false;
}

void NoticeRouterHandler::OnStopLogOff() {
    const std::lock_guard lock(mutex_);
    lastKey_.clear();
}

void NoticeRouterHandler::OnApplicationError(ConstBytes record) {
    if (record.size() < sizeof(records::AppErrorRec)) {
        LogError("APPLERR: short record " + std::to_string(record.size()) + " < " +
                 std::to_string(sizeof(records::AppErrorRec)));
        return;
    }
    records::AppErrorRec error;
    std::memcpy(&error, record.data(), sizeof error);
    const std::string code(error.MessageCode, strnlen(error.MessageCode, sizeof error.MessageCode));
    Log("Application error for [" + code + "]");
    // The link reopened its context. The subscription resumes pushed notifications, and with a
    // polling interval too it is the first request on the new connection: a server that no longer
    // holds the session (it was restarted) says so at once, not at the dealer's next order.
    if (code != "NOTIFREQ") {
        return;
    }
    common::TReqHeader subscribe;
    subscribe.SetAppMsgType("SUBSCRIB");
    subscribe.SetClientID(" ");
    std::array<uint8_t, 4 + common::kReqHeaderSize> block{};
    const int32_t payload = subscribe.Pack(common::MutableBytes(block).subspan(4));
    std::memcpy(block.data(), &payload, sizeof payload);
    {
        const std::lock_guard lock(mutex_);
        Queue("PELKRETQ", block.data(), block.size());
    }
    Log("Subscribe request sent for notifications");
    Deliver();
}

void NoticeRouterHandler::Process(ConstBytes message, std::string_view code, Arrival arrival) {
    if (message.size() >= 8 && std::memcmp(message.data(), code.data(), 8) != 0) {
        Log("message Received corrupted");
        const char* p = reinterpret_cast<const char*>(message.data());
        Log("message Received Started with[" + std::string(p, strnlen(p, 8)) + "]");
        // Its keys are not to be trusted: taking them would put every later reply out of step.
        LogError("NTFRSP: not a notification reply; dropped");
        return;
    }
    if (message.size() < kHeaderBytes) {
        LogError("NTFRSP: short record " + std::to_string(message.size()) + " < 82");
        return;
    }
    common::TAPPHeader header;
    int offset = 0;
    header.Unpack(message, &offset);

    if (arrival == Arrival::Now) {
        std::string timeText;
        const int32_t time = common::SinkTimeOf(header.GetSendingTime(), &timeText);
        // Before the notices of this reply are formatted: their lines carry the exchange's time.
        platform::SetExchangeTimeOfDay(time);
        Log("time received " + timeText + "," + std::to_string(time));
        Queue("SINKTIME", &time, sizeof time);
        Queue("", nullptr, 0);
    }

    const int32_t msgLength = header.GetMsgLength();
    if (header.GetResponseCode() != 0 ||
        msgLength <= common::kAppHeaderBytes + static_cast<int32_t>(common::kNotifyEntriesSize)) {
        return;
    }
    // The stated length counts only as far as the delivered bytes reach.
    const ConstBytes body = message.first(std::min(message.size(), static_cast<size_t>(msgLength)));
    common::TNotifyResponse response;
    if (response.Unpack(body, &offset) < 0) {
        LogError("NTFRSP: a reply of " + std::to_string(body.size()) +
                 " bytes holds no notification head; dropped");
        return;
    }
    const std::string rawEnd(response.GetEndConfKey());
    const std::string startKey(WithoutLeadingBlanks(response.GetStartConfKey()));
    const std::string endKey(WithoutLeadingBlanks(rawEnd));
    Log("StartConfkey [" + startKey + "] , lEndConfKey [" + endKey + "]");

    if (IsBlankText(lastKey_) && !IsBlankText(endKey)) {
        lastKey_ = rawEnd;
        Log("Setting the m_EndConfKey for the first Time  " + lastKey_ + " , lEndConfKey " +
            endKey);
    } else if (WithoutLeadingBlanks(lastKey_) != startKey) {
        if (replaying_) {
            // The recovery has brought what it could; the chain goes on from this reply, or
            // every later one would break it again.
            if (!IsBlankText(endKey)) {
                lastKey_ = rawEnd;
            }
            TakeRecords(body, static_cast<size_t>(offset), response.GetNumOfRec());
            return;
        }
        Hold(message);
        if (!recovery_) {
            recovery_ = true;
            common::TNotifyRequest request;
            request.SetEndConfKey(WithoutLeadingBlanks(lastKey_));
            std::array<uint8_t, 4 + common::kReqHeaderSize + common::kNotifyRequestSize> block{};
            const int bytes =
                common::PackTransportBlock(block, "NOTIFRCQ", header.GetOnBehalfOfSubID(), request);
            Queue("PELKTMRETQ", block.data(), static_cast<size_t>(bytes));
            Log("Conf Key Mismatch : Last Conf Key " + lastKey_ + " , Start Conf Key " + startKey);
            StartRecoveryTimer();
            return;
        }
    } else if (!IsBlankText(endKey)) {
        // While the recovery is awaited the server will send these notifications again.
        if (recovery_ && !replaying_) {
            return;
        }
        lastKey_ = rawEnd;
    }
    TakeRecords(body, static_cast<size_t>(offset), response.GetNumOfRec());
}

void NoticeRouterHandler::TakeRecords(ConstBytes body, size_t offset, int16_t count) {
    Log("Noof Rec [" + std::to_string(count) + "]");
    common::TNotifyEntries entry;
    records::NotificationRec record{};
    for (int16_t i = 0; i < count; ++i) {
        int at = static_cast<int>(offset);
        if (entry.Unpack(body, &at) < 0) {
            LogError("NTFRSP: record " + std::to_string(i + 1) + " of " + std::to_string(count) +
                     " runs past the end of the reply; the rest is dropped");
            return;
        }
        offset = static_cast<size_t>(at);
        const int32_t size = entry.GetRecordSize();
        if (size < 0 || static_cast<size_t>(size) > body.size() - offset) {
            LogError("NTFRSP: a record of " + std::to_string(size) +
                     " bytes runs past the end of the reply; the rest is dropped");
            return;
        }
        const auto length = static_cast<size_t>(size);
        if (length > kRecordRoom) {
            LogError("NTFRSP: a record of " + std::to_string(size) +
                     " bytes exceeds 1024; dropped");
        } else if (const std::string_view code =
                       common::ServerTopic(entry.GetAppMsgType(), common::ServerRoad::Notice);
                   code.empty()) {
            LogError("NTFRSP: [" + common::PrintableCode(entry.GetAppMsgType()) +
                     "] is no server notification code; the record is dropped");
        } else if (length > 0) {
            std::memset(record.Body, 0, sizeof record.Body);
            std::memcpy(record.Body, body.data() + offset, length);
            const std::string_view topic = TopicOf(code);
            Log("Notification published on " + std::string(topic));
            Queue(topic, &record, sizeof record);
        }
        offset += length;
    }
}

void NoticeRouterHandler::Hold(ConstBytes message) {
    if (message.size() > kHeldRoom) {
        LogError("NTFRSP: a reply of " + std::to_string(message.size()) +
                 " bytes is too long to hold for recovery; dropped");
        return;
    }
    held_.emplace_back(message.begin(), message.end());
}

void NoticeRouterHandler::StartRecoveryTimer() {
    StopRecoveryTimer();
    const uint64_t epoch = ++recoveryEpoch_;
    const auto due = static_cast<uint32_t>(RecoveryTimeoutSec()) * 1000u;
    recoveryTimer_ = platform::CreateTimerQueueTimer(
        nullptr, [this, epoch] { OnRecoveryTimeout(epoch); }, due, 0);
    if (recoveryTimer_ == 0) {
        LogError("NoticeRouter: the recovery timer could not be created");
    }
}

void NoticeRouterHandler::StopRecoveryTimer() {
    if (recoveryTimer_ != 0) {
        platform::DeleteTimerQueueTimer(nullptr, recoveryTimer_, platform::Wait::No);
        recoveryTimer_ = 0;
    }
    ++recoveryEpoch_;
}

void NoticeRouterHandler::OnRecoveryTimeout(uint64_t epoch) {
    try {
        {
            const std::lock_guard lock(mutex_);
            if (!recovery_ || epoch != recoveryEpoch_) {
                return;
            }
            Log("Notification recovery not answered within " +
                std::to_string(RecoveryTimeoutSec()) + " s; the held replies are replayed");
            Replay();
        }
        Deliver();
    } catch (const std::exception&) {
        AppendFaultLine();
    }
}

}  // namespace
}  // namespace pelk::noticerouter

using pelk::noticerouter::NoticeRouterHandler;

PELK_EXPORT int32_t InitialiseNoticeRouter() {
    NoticeRouterHandler::GetInstance().Initialise();
    return 0;
}

PELK_EXPORT int32_t UnInitialiseNoticeRouter() {
    NoticeRouterHandler::GetInstance().UnInitialise();
    return 0;
}
