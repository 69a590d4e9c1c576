// The special-board order requests: add, modify and cancel, each translated field by field
// into its request message (the build without the reference id) and published on "PELKRETQ".
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "match_orders.h"
#include "pelk/common/datetime.h"
#include "pelk/common/equity_orders.h"
#include "pelk/common/match_order_messages.h"
#include "pelk/common/order_publish.h"
#include "pelk/common/order_requests.h"
#include "pelk/common/strings.h"
#include "pelk/platform/log.h"
#include "pelk/records/intake.h"
#include "pelk/records/orders.h"

namespace matchorders {
namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pc::WideToChar;

constexpr size_t kClientIdWidth = 12;

// The price-protection codes: 0 "Y", 1 "N", 2 "S".
char PriceProtect(int32_t flag) {
    return flag == 0 ? 'Y' : flag == 1 ? 'N' : flag == 2 ? 'S' : ' ';
}

// The hour, minute and second run together without leading zeros ("957" for 09:05:07).
int32_t TimeNumber() {
    const pc::LocalClock now = pc::LocalNow();
    char text[16];
    std::snprintf(text, sizeof text, "%d%d%d", now.hour, now.minute, now.second);
    return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

bool Refused(std::string_view code, const std::string& investor) {
    if (investor.size() > kClientIdWidth) {
        platform::LogLine(platform::LogLevel::Err, std::string(code) + ": the investor id \"" +
                                                       investor +
                                                       "\" is longer than 12 characters; not sent");
        return true;
    }
    if (!Handler().Scrip().Bound(pc::ScripLookups::kGetUniqSymForNSESymSR)) {
        platform::LogLine(platform::LogLevel::Err,
                          std::string(code) + ": the instrument master is not bound; not sent");
        return true;
    }
    return false;
}

}  // namespace

int32_t SendAdd(const rec::OrderAddRec& r) {
    const std::string investor = WideToChar(r.InvestorId);
    if (Refused("PMORADRQ", investor)) {
        return 0;
    }
    const std::string symbol = WideToChar(r.Symbol);
    const int32_t session = Handler().Settings().GetSYP_Date();
    pc::match::TEquityOrderAddRequest m;
    // The whole "symbol-board" text: the master answers with the board instrument.
    pc::FillOrderAdd(m, r, investor, Handler().Scrip().EquityUniqueSymbol(symbol, r.Exchange));
    m.SetProduct(2);
    m.SetCIFCode(0);
    m.SetExpiryDate(r.Exchange == 7 || r.Exchange == 8 ? r.ValidityDate : session);
    m.SetPriceProtect(PriceProtect(r.PriceConfirmed));
    m.SetDate(session);
    m.SetTime(TimeNumber());
    return Handler().SendRequest("PMORADRQ", investor, m);
}

int32_t SendModify(const rec::OrderModifyRec& r) {
    const std::string investor = WideToChar(r.InvestorId);
    if (Refused("PMORMORQ", investor)) {
        return 0;
    }
    pc::match::TEquityOrderModRequest m;
    // The exchange's own table, as the add: GetEquityUniqueSymbol answers nothing.
    pc::FillOrderModify(m, r, investor,
                        Handler().Scrip().EquityUniqueSymbol(WideToChar(r.Symbol), r.Exchange));
    m.SetPriceProtect(PriceProtect(r.PriceConfirmed));
    return Handler().SendRequest("PMORMORQ", investor, m);
}

int32_t SendCancel(const rec::OrderCancelRec& r) {
    const std::string investor = WideToChar(r.InvestorID);
    if (Refused("PMORCARQ", investor)) {
        return 0;
    }
    pc::TEquityOrderCancelRequest m;
    pc::FillOrderCancel(m, WideToChar(r.OrderRefNo), investor);
    m.SetDate(r.OrderDate);
    m.SetTimestamp(std::strtoll(WideToChar(r.LastModTime).c_str(), nullptr, 10));
    return Handler().SendRequest("PMORCARQ", investor, m);
}

}  // namespace matchorders
