#pragma once
// DerivEntry: the derivative orders between the order windows and the server link. The handler
// and the entry points it binds, shared by the request and the reply handlers.

#include <cstdint>
#include <string>
#include <string_view>

#include "pelk/common/business_handler.h"
#include "pelk/common/lookups.h"
#include "pelk/common/message.h"
#include "pelk/common/wire.h"
#include "pelk/records/orders.h"

namespace deriventry {

using pelk::common::ConstBytes;

class DerivEntryHandler final : public pelk::common::BusinessHandler {
public:
    static DerivEntryHandler& GetInstance();

    int32_t Subscribe() override;
    int32_t UnSubscribe() override;
    int32_t Initialise() override;
    int32_t UnInitialise() override;
};

const pelk::common::ScripLookups& Scrip();
const pelk::common::SettingLookups& Settings();

// Whether the derivative or the spread order cache holds the order (blanks removed). A cache
// that did not bind holds nothing.
bool OrderCached(std::string_view orderNo);
bool SpreadOrderCached(std::string_view orderNo);

int32_t Publish(std::string_view topic, const void* data, int32_t length);
void Log(std::string_view text);
void LogObject(const pelk::common::TBaseMessage& message);
// A line for the message window: origin 1 "    Pelk : ", 2 "    Exch : ".
void PublishLine(std::string_view text, int32_t kind, int32_t origin);

// The requests from the windows, each taken whole from its topic.
int32_t SendAdd(const pelk::records::OrderAddRec& r);
int32_t SendModify(const pelk::records::OrderModifyRec& r);
int32_t SendCancel(const pelk::records::OrderCancelRec& r);
int32_t SendBulkDelete(const pelk::records::DerivBulkDeleteRec& r);

// The server's replies and notices, given the code and the body behind the response code.
void OnAddAccept(std::string_view code, ConstBytes body);
void OnAddReject(std::string_view code, ConstBytes body);
void OnModifyAccept(std::string_view code, ConstBytes body);
void CancelResponse(std::string_view code, ConstBytes body);
void CancelNotice(std::string_view code, ConstBytes body);
void OnModifyReject(std::string_view code, ConstBytes body);
void OnCancelReject(std::string_view code, ConstBytes body);
void HandleTrade(std::string_view code, ConstBytes body);

}  // namespace deriventry
