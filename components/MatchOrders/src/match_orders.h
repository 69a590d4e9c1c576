#pragma once
// MatchOrders: the special-board equity orders between the order windows and the server link.
// The handler and the entry points it binds, shared by the request and the reply handlers.

#include <cstdint>
#include <string_view>

#include "pelk/common/business_handler.h"
#include "pelk/common/lookups.h"
#include "pelk/common/message.h"
#include "pelk/common/wire.h"
#include "pelk/records/orders.h"

namespace matchorders {

using pelk::common::ConstBytes;

class MatchOrdersHandler final : public pelk::common::BusinessHandler {
public:
    static MatchOrdersHandler& GetInstance();

    int32_t Subscribe() override;
    int32_t UnSubscribe() override;
    int32_t Initialise() override;
    int32_t UnInitialise() override;
};

const pelk::common::ScripLookups& Scrip();
const pelk::common::SettingLookups& Settings();

// Whether the derivative order cache holds the order (blanks removed).
bool OrderCached(std::string_view orderNo);

int32_t Publish(std::string_view topic, const void* data, int32_t length);
void Log(std::string_view text);
void LogObject(const pelk::common::TBaseMessage& message);
// A line for the message window: origin 1 "    Pelk : ", 2 "    Exch : ".
void PublishLine(std::string_view text, int32_t kind, int32_t origin);

// The requests from the windows, each taken whole from its topic.
int32_t SendAdd(const pelk::records::OrderAddRec& r);
int32_t SendModify(const pelk::records::OrderModifyRec& r);
int32_t SendCancel(const pelk::records::OrderCancelRec& r);

// The server's replies and notices, given the code and the body behind the response code.
void OnAddAccept(std::string_view code, ConstBytes body);
void OnAddReject(std::string_view code, ConstBytes body);
void OnModifyAccept(std::string_view code, ConstBytes body);
void OnCancelReply(std::string_view code, ConstBytes body);
void OnCancelNotice(std::string_view code, ConstBytes body);
void OnModifyCancelReject(std::string_view code, ConstBytes body);
void HandleTrade(std::string_view code, ConstBytes body);

constexpr bool IsDerivativeProduct(int32_t product) {
    return product == 5 || product == 1 || product == 0 || product == 9;
}

}  // namespace matchorders
