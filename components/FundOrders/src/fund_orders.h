#pragma once
// FundOrders: mutual-fund orders, IPO applications and investor details between the fund and
// IPO windows and the server link. The handler, the entry points it binds and the helpers the
// roads share.
//
// Every road fills message objects of its own, so nothing of one order reaches the next. The
// only state shared between the window thread and the reply thread (the last fund order check,
// the investor query's kind and client) sits under short mutexes that are never held while
// publishing.

#include <cstdint>
#include <string>
#include <string_view>

#include "pelk/common/business_handler.h"
#include "pelk/common/lookups.h"
#include "pelk/common/message.h"
#include "pelk/common/wire.h"
#include "pelk/funds/fund_messages.h"
#include "pelk/records/funds.h"

namespace fundorders {

using pelk::common::ConstBytes;

class FundOrdersHandler final : public pelk::common::BusinessHandler {
public:
    static FundOrdersHandler& GetInstance();

    int32_t Subscribe() override;
    int32_t UnSubscribe() override;
    int32_t Initialise() override;
    int32_t UnInitialise() override;
};

// The investor query's end marker on "UIQURYEND": outside the main program's kinds 1 to 23, so
// no window's wait is released by it.
inline constexpr int32_t kInvestorQueryEnd = 99;
// The width of the client id of the request header; longer ids are refused, never cut.
inline constexpr size_t kClientIdWidth = 12;

// Publishing and logging under the component's identifier (every line type 2, subtype 2).
int32_t Publish(std::string_view topic, const void* data, int32_t length);
void Log(std::string_view text);
void LogError(std::string_view text);
void LogWarn(std::string_view text);

// The text of a server error code; the store's text for unknown codes when it is not bound.
std::string ErrorText(int32_t code);

// "    Pelk : " (source 1) or "    Exch : " (source 2) and the text, cut to the 599 characters of
// the line, on "UIORDADDRSP" with the kind; any other source sends an empty line.
int32_t PublishStatusText(std::string_view text, int32_t kind, int32_t source);
// The word of a fund order status: 0 and 1 "Requested" ... 10 "NotSenttoRegistry"; empty beyond.
std::string FundOrderStatusText(int32_t status);

// Request header and body joined in a transport block on "PELKRETQ". False (one ERR line,
// nothing sent) when the body does not pack.
bool SendRequest(std::string_view code, std::string_view clientId, ConstBytes body);

// A decimal text as a 64-bit number (blanks, a sign, digits; 0 for none), and the same in
// 1/10000; nothing when the value in 1/10000 would not fit 64 bits.
int64_t Number(std::string_view text);
bool NumberTimes10000(std::string_view text, int64_t* value);

// The payment record the order's mode names, for the amount: an online transfer or a cheque
// or draft. False, and neither is touched, for any other mode.
bool PutPayment(const pelk::records::FundOrderEntryRec& r, int64_t amount,
                pelk::funds::TOnlineBankTransferRec& online,
                pelk::funds::TBankInstrumentTransferRec& instrument);

// The roads of the topics.
void SendFundOrderCheck(const pelk::records::FundOrderEntryRec& r);
void SendFundBookOrderCheck(const pelk::records::FundOrderEntryRec& r);
int32_t SendFundOrder();
void ShowFundOrderError(ConstBytes body);
void SendIPOOrder(const pelk::records::FundOrderEntryRec& r);
void RequestInvestorDetails(const pelk::records::InvestorDetailQueryRec& r);
void PublishInvestorDetails(ConstBytes body);
void OnFundOrderResponse(ConstBytes body);
void OnIpoOrderResponse(ConstBytes body);
void OnFundOrderNotification(ConstBytes body);
void OnIpoOrderNotification(ConstBytes body);

// Unpacks a reply body with the message's UnpackInPlace; false (one ERR line naming the code)
// when it is short or malformed.
bool UnpackBody(std::string_view code, ConstBytes body, pelk::common::TBaseMessage& message);

}  // namespace fundorders
