// The component's frame: the handler, the exports, the topic table and the callbacks, and the
// helpers every road shares.
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include "fund_orders.h"
#include "pelk/common/req_header.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/export.h"
#include "pelk/platform/library.h"
#include "pelk/platform/log.h"
#include "pelk/records/link.h"

namespace fundorders {
namespace {

namespace rec = pelk::records;

// Built on first use and kept for the life of the process. Initialise binds it, and ErrorText
// reads through the same object.
pelk::common::SettingLookups& SettingEntries() {
    static pelk::common::SettingLookups lookups;
    return lookups;
}
pelk::common::ScripLookups& ScripEntries() {
    static pelk::common::ScripLookups lookups;
    return lookups;
}

// Makes a topic readable for log lines only. The low byte of each character is kept, which suits
// the plain ASCII codes in the table; a null topic gives an empty name, and reading stops after 24
// characters.
std::string TopicName(const char16_t* topic) {
    std::string name;
    for (; topic != nullptr && *topic != 0 && name.size() < 24; ++topic) {
        name.push_back(static_cast<char>(*topic & 0xFF));
    }
    return name;
}

// The request records of the windows.
template <typename Rec, void (*Road)(const Rec&)>
int32_t OnRequest(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    if (data == nullptr) {
        return 0;
    }
    if (length < static_cast<intptr_t>(sizeof(Rec))) {
        LogError(TopicName(topic) + ": short record " + std::to_string(length) + " < " +
                 std::to_string(sizeof(Rec)));
        return 0;
    }
    try {
        Rec r;
        // The copy gives the record proper alignment but is shallow: its texts are still pointers
        // into the sender's memory, so a road must convert what it needs before it returns.
        std::memcpy(&r, data, sizeof r);
        Road(r);
    } catch (const std::exception& e) {
        // Exceptions end here, so that none passes through the callback into the code that called
        // it.
        LogError(TopicName(topic) + ": the request failed: " + e.what());
    } catch (...) {
        LogError(TopicName(topic) + ": the request failed");
    }
    return 0;
}

// The replies: the response code, then the body. A refused request produces nothing here.
template <void (*Road)(ConstBytes)>
int32_t OnReply(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    if (data == nullptr) {
        return 0;
    }
    if (length < 4) {
        LogError(TopicName(topic) + ": short record " + std::to_string(length) + " < 4");
        return 0;
    }
    int32_t rc = 0;
    // Copied bytewise because the buffer need not be aligned for an int32_t.
    std::memcpy(&rc, data, sizeof rc);
    if (rc != 0) {
        return 0;
    }
    try {
        Road(pelk::common::AsBytes(static_cast<const uint8_t*>(data) + 4,
                                   static_cast<size_t>(length) - 4));
    } catch (const std::exception& e) {
        LogError(TopicName(topic) + ": the reply failed: " + e.what());
    } catch (...) {
        LogError(TopicName(topic) + ": the reply failed");
    }
    return 0;
}

// Adapts SendFundOrder to the signature of a reply road. The body is not read: a response code of
// 0 is enough to turn the held check into an order.
void CheckResponse(ConstBytes) {
    SendFundOrder();
}

struct Topic {
    const char* code;
    rec::TopicCallback callback;
};

// Subscribe and UnSubscribe both walk this table, so a new topic needs one entry here and the
// array size raised. Three entries share FundOrderEntryRec and differ only in their road.
constexpr std::array<Topic, 11> kTopics{{
    {"MFCKREQ", &OnRequest<rec::FundOrderEntryRec, &SendFundOrderCheck>},
    {"IPOORDENQ", &OnRequest<rec::FundOrderEntryRec, &SendIPOOrder>},
    {"MFORDP", &OnReply<&OnFundOrderResponse>},
    {"IPOORDP", &OnReply<&OnIpoOrderResponse>},
    {"DTLQRYRQ", &OnRequest<rec::InvestorDetailQueryRec, &RequestInvestorDetails>},
    {"DTLQRYRP", &OnReply<&PublishInvestorDetails>},
    {"MFORDERP", &OnReply<&ShowFundOrderError>},
    {"MFCKRSP", &OnReply<&CheckResponse>},
    {"MFORADNO", &OnReply<&OnFundOrderNotification>},
    {"IPMFORMQ", &OnRequest<rec::FundOrderEntryRec, &SendFundBookOrderCheck>},
    {"IPOORDNO", &OnReply<&OnIpoOrderNotification>},
}};

constexpr size_t kLineBuffer = 600;
// The most that header and body may take together; the 4-byte length in front is extra.
constexpr size_t kPayloadRoom = 7168;

}  // namespace

FundOrdersHandler& FundOrdersHandler::GetInstance() {
    return pelk::common::HandlerInstance<FundOrdersHandler>();
}

int32_t FundOrdersHandler::Subscribe() {
    int32_t result = 0;
    for (const Topic& topic : kTopics) {
        result = SubscribeTopic(topic.code, topic.callback);
    }
    return result;
}

int32_t FundOrdersHandler::UnSubscribe() {
    int32_t result = 0;
    for (const Topic& topic : kTopics) {
        result = UnSubscribeTopic(topic.code);
    }
    return result;
}

// The dispatcher is attached first and the topics are subscribed last, since callbacks may start
// as soon as a topic is bound. A settings store that does not load costs only the error texts and
// does not stop the component.
int32_t FundOrdersHandler::Initialise() {
    AttachDispatcher();
    // Bound before the subscriptions, so that no callback finds an entry point unset. The
    // instrument master's lookups are bound as the other components bind them; no road calls
    // them.
    ScripEntries().Bind();
    if (!SettingEntries().Bind()) {
        LogWarn("FundOrders: SettingStore did not load; error texts read \"Unkown Error\"");
    }
    return Subscribe();
}

int32_t FundOrdersHandler::UnInitialise() {
    return UnSubscribe();
}

int32_t Publish(std::string_view topic, const void* data, int32_t length) {
    return FundOrdersHandler::GetInstance().SendMsg(topic, data, length);
}

// Goes through the handler's own log, whereas LogError and LogWarn write to the platform log with
// a level.
void Log(std::string_view text) {
    FundOrdersHandler::GetInstance().WriteLog(2, 2, text);
}

void LogError(std::string_view text) {
    platform::LogLine(platform::LogLevel::Err, std::string(text));
}

void LogWarn(std::string_view text) {
    platform::LogLine(platform::LogLevel::Warn, std::string(text));
}

// An empty answer from the store is replaced too, so callers always have some text to show.
std::string ErrorText(int32_t code) {
    std::string text = SettingEntries().GetErrorCode(code);
    return text.empty() ? std::string("Unkown Error") : text;
}

int32_t PublishStatusText(std::string_view text, int32_t kind, int32_t source) {
    std::string line;
    if (source == 1 || source == 2) {
        line = source == 1 ? "    Pelk : " : "    Exch : ";
        // The prefix is 11 characters, so 600 - 1 - 11 = 588 characters of the text fit; the one
        // left out is room for a terminator.
        line.append(text.substr(0, kLineBuffer - 1 - line.size()));
    }
    // Owns the wide text that the record only points to, so it must stay alive until Publish has
    // returned.
    platform::Bstr wide(line);
    rec::StatusTextRec r{};
    r.Kind = kind;
    r.Text = wide.get();
    Publish("UIORDADDRSP", &r, sizeof r);
    return 0;
}

std::string FundOrderStatusText(int32_t status) {
    static constexpr std::array<const char*, 11> kWords = {
        "Requested",     "Requested",      "Rejected",         "Cancelled",
        "Ordered",       "Uploaded",       "Modified",         "ExchRejected",
        "BankRequested", "SenttoRegistry", "NotSenttoRegistry"};
    // The lower bound is tested before the cast, because -1 as size_t would be a huge index.
    // Status 4 gives "Ordered"; -1 and 11 give an empty text.
    return status >= 0 && status < static_cast<int32_t>(kWords.size())
               ? kWords[static_cast<size_t>(status)]
               : std::string();
}

// Lays out the block as a 4-byte length, the header and then the body. An empty body counts as a
// failed pack, so callers may pass one on and rely on the refusal here.
bool SendRequest(std::string_view code, std::string_view clientId, ConstBytes body) {
    if (body.empty() || body.size() + pelk::common::kReqHeaderSize > kPayloadRoom) {
        LogError(std::string(code) + ": the request does not pack; not sent");
        return false;
    }
    pelk::common::TReqHeader header;
    header.SetAppMsgType(code);
    header.SetClientID(clientId);
    std::vector<uint8_t> block(4 + kPayloadRoom, 0);
    // Counts header and body but not its own 4 bytes, which is why 4 is added again for the
    // published size.
    const auto length = static_cast<uint32_t>(pelk::common::kReqHeaderSize + body.size());
    std::memcpy(block.data(), &length, sizeof length);
    header.Pack(pelk::common::MutableBytes(block).subspan(4, pelk::common::kReqHeaderSize));
    std::memcpy(block.data() + 4 + pelk::common::kReqHeaderSize, body.data(), body.size());
    Publish("PELKRETQ", block.data(), static_cast<int32_t>(length + 4));
    return true;
}

// Copied into a string first because strtoll needs a terminator, which a string_view does not
// promise. Reading stops at the first character that is not a digit, so "12a" gives 12.
int64_t Number(std::string_view text) {
    const std::string s(text);
    errno = 0;
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    return static_cast<int64_t>(v);
}

bool NumberTimes10000(std::string_view text, int64_t* value) {
    const int64_t v = Number(text);
    // Tested by division before multiplying, since signed overflow is undefined. The largest value
    // accepted is 922337203685477. Digits too long for 64 bits are clamped by strtoll to its
    // limits and so are refused here as well.
    if (v > INT64_MAX / 10000 || v < INT64_MIN / 10000) {
        return false;
    }
    *value = v * 10000;
    return true;
}

bool UnpackBody(std::string_view code, ConstBytes body, pelk::common::TBaseMessage& message) {
    int offset = 0;
    // Only a negative result counts as failure. The message may be partly filled by then, so
    // callers drop it.
    if (message.UnpackInPlace(body, &offset) < 0) {
        LogError(std::string(code) + ": the reply does not unpack; dropped");
        return false;
    }
    return true;
}

}  // namespace fundorders

PELK_EXPORT int32_t InitialiseFundOrders() {
    fundorders::FundOrdersHandler::GetInstance().Initialise();
    return 0;
}

PELK_EXPORT int32_t UnInitialiseFundOrders() {
    fundorders::FundOrdersHandler::GetInstance().UnInitialise();
    return 0;
}
