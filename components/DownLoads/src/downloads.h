#pragma once
// DownLoads inside: the handler and the helpers every topic callback shares.
//
// The download is one chain of stages, each started by the block that ends the stage before:
// orders ("ORBDLDRP", first asked by LoginGate), trades, conversions, alerts (after "ALERTDLD"),
// news, then the stream connect (price mode 'S') and "SUBSCRIB". Every stage also ends when its
// block is refused (a reply record with a response code other than 0, which ReplyRouter hands
// on for the four download replies; a refused "CTODDWNP" arrives as "CTODFAIL"), when a block
// does not read (one ERR line, nothing of it published), or when the same empty 'N' block comes
// twice at one resume point (one WARN line): the chain always reaches "SUBSCRIB".
//
// A download starts at its first order request ("ORBDLDRQ" from LoginGate), which clears what
// an earlier one left. A block answers the request of its stage that waits for it; any other
// (a late or repeated answer, a forged one) is dropped with one WARN line.
//
// Threads: replies arrive on the link's callback thread, the queries on the window thread,
// "ALERTDLD" and "APPLERR" on others. Every request builds its own header, body and block; the
// chain's resume keys and flags sit under one mutex that is never held while publishing.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "pelk/common/business_handler.h"
#include "pelk/common/lookups.h"
#include "pelk/common/message.h"
#include "pelk/common/wire.h"
#include "pelk/records/framework.h"

namespace downloads {

class DownLoadsHandler final : public pelk::common::BusinessHandler {
public:
    DownLoadsHandler() = default;
    static DownLoadsHandler& GetInstance();
    int32_t Subscribe() override;
    int32_t UnSubscribe() override;
    // Binds and subscribes once; a second call does nothing.
    int32_t Initialise() override;
    // Removes every subscription of the component.
    int32_t UnInitialise() override;

private:
    std::atomic<bool> initialised_{false};
};

const pelk::common::ScripLookups& Scrip();
const pelk::common::SettingLookups& Settings();

int32_t Publish(std::string_view topic, const void* data, intptr_t length);
void Log(std::string_view text);         // type 2, subtype 2
void LogError(std::string_view text);    // the same, and an ERR line
void LogWarning(std::string_view text);  // the same, and a WARN line
void LogObject(const pelk::common::TBaseMessage& m);

// The request header (code, client id), the body, the transport block on "PELKRETQ".
void SendRequest(std::string_view code, std::string_view clientId,
                 const pelk::common::TBaseMessage* body);
// A text for the message window: trailing blanks cut, "UIORDADDRSP", then NOTIFY.
void PostMessageText(std::string_view text, int32_t kind);

// The user id of the settings store, kept at each reply.
std::string RefreshUserId();
std::string KeptUserId();

// Today's date from the local clock as yyyymmdd.
int32_t Today();

// A reply record split into its response code and body; false (with an ERR line) when it is
// shorter than the response code.
struct ReplyRecord {
    int32_t responseCode = 0;
    pelk::common::ConstBytes body;
};
bool SplitReply(std::string_view topic, const void* data, intptr_t length, ReplyRecord& out);

// Topic callbacks.
int32_t OnOrderDownloadTrigger(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnDownloadReply(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnApplicationError(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnAlertDownloadTrigger(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnAlertDownloadReply(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnConversionDownloadReply(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnConversionDownloadFail(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnInstrumentInfoRequest(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnSpreadInfoRequest(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnInstrumentInfoReply(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnContractInfoReply(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnSpreadContractReply(const char16_t*, const char16_t*, void*, intptr_t);

}  // namespace downloads
