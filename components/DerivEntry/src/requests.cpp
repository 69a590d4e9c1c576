// The derivative order requests: add, modify, cancel and bulk delete, each translated field by
// field into its request message and published on "PELKRETQ" under the server code that the
// segment and the spread test choose.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "deriv_entry.h"
#include "pelk/common/datetime.h"
#include "pelk/common/fo_order_messages.h"
#include "pelk/common/order_publish.h"
#include "pelk/common/order_requests.h"
#include "pelk/common/strings.h"
#include "pelk/platform/log.h"
#include "pelk/platform/registry.h"
#include "pelk/records/intake.h"
#include "pelk/records/orders.h"

namespace deriventry {
namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pc::WideToChar;

constexpr size_t kClientIdWidth = 12;

bool IsSpreadSymbol(std::string_view symbol) {
    return symbol.find("-SPD") != std::string_view::npos;
}

// The server code of an add or a modify: the five families by segment, spreads only for the
// derivative and currency segments. Nothing for any other pairing.
std::optional<std::string> OrderCode(int32_t segment, bool spread, std::string_view add) {
    const std::string tail(add);  // "ADRQ" or "MORQ"
    if (spread) {
        if (segment == 5) {
            return "DRSP" + tail;
        }
        if (segment == 1 || segment == 8) {
            return "CUSP" + tail;
        }
        return std::nullopt;
    }
    if (segment == 5) {
        return "DROR" + tail;
    }
    if (segment == 1 || segment == 8) {
        return "CUOR" + tail;
    }
    if (segment == 0 || segment == 9) {
        return "CMOR" + tail;
    }
    return std::nullopt;
}

std::string CancelCode(int32_t segment, int32_t spreadFlag) {
    if (spreadFlag == 1 && segment == 1) {
        return "CUSPCARQ";
    }
    if (spreadFlag == 1 && segment == 5) {
        return "DRSPCARQ";
    }
    if (segment == 1) {
        return "CUORCARQ";
    }
    if (segment == 0 || segment == 9) {
        return "CMORCARQ";
    }
    return "DRORCARQ";
}

void Refuse(std::string_view code, const std::string& why) {
    platform::LogLine(platform::LogLevel::Err, std::string(code) + ": " + why + "; not sent");
}

// The investor's id must fit the 12 characters of the client id: a longer one is refused, not
// cut to another investor's id.
bool ClientFits(std::string_view code, const std::string& investor) {
    if (investor.size() > kClientIdWidth) {
        Refuse(code, "the investor id \"" + investor + "\" is longer than 12 characters");
        return false;
    }
    return true;
}

// The unique symbol of a contract, or nothing (and one ERR line) when ScripMaster is not bound.
std::optional<std::string> UniqueSymbol(std::string_view code, const std::string& symbol,
                                        int32_t segment, int32_t exchange) {
    if (!Handler().Scrip().Bound(pc::ScripLookups::kGetDerivUniqueSymbolByProdExch)) {
        Refuse(code, "the instrument master is not bound");
        return std::nullopt;
    }
    return Handler().Scrip().GetDerivUniqueSymbolByProdExch(symbol, segment, exchange);
}

// "Y" when the price was confirmed after a warning (flag 0), "N" on a first send (flag 1).
char PriceProtect(int32_t flag) {
    return flag == 0 ? 'Y' : flag == 1 ? 'N' : ' ';
}

// The local date as year digits and two-digit month and day, and the local time as hour,
// minute and second run together without leading zeros ("957" for 09:05:07).
int32_t DateNumber(const pc::LocalClock& now) {
    char text[16];
    std::snprintf(text, sizeof text, "%d%02d%02d", now.year, now.month, now.day);
    return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}
int32_t TimeNumber(const pc::LocalClock& now) {
    char text[16];
    std::snprintf(text, sizeof text, "%d%d%d", now.hour, now.minute, now.second);
    return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

}  // namespace

int32_t SendAdd(const rec::OrderAddRec& r) {
    const std::string investor = WideToChar(r.InvestorId);
    const std::string symbol = WideToChar(r.Symbol);
    const std::optional<std::string> code = OrderCode(r.SegmentNo, IsSpreadSymbol(symbol), "ADRQ");
    if (!code) {
        Refuse("DRORADRQ", "segment " + std::to_string(r.SegmentNo) + " has no server code");
        return 0;
    }
    if (!ClientFits(*code, investor)) {
        return 0;
    }
    const std::optional<std::string> unique = UniqueSymbol(*code, symbol, r.SegmentNo, r.Exchange);
    if (!unique) {
        return 0;
    }
    Handler().Log("order Request sysmbol -- > " + *unique + " , product " +
                  std::to_string(r.SegmentNo));
    const pc::LocalClock now = pc::LocalNow();
    pc::TFOOrderAddRequest m;
    pc::FillOrderAdd(m, r, investor, *unique);
    int32_t product = r.SegmentNo;
    if (r.Exchange == 2 && r.SegmentNo == 8) {
        product = 1;
    } else if ((r.Exchange == 3 && r.SegmentNo == 0) || (r.Exchange == 4 && r.SegmentNo == 9)) {
        product = 0;
    }
    m.SetProduct(product);
    m.SetCIFCode(r.InstrumentKind);
    m.SetExecInst(0);
    m.SetExpiryDate(r.ValidityDate);
    m.SetPriceProtect(PriceProtect(r.PriceConfirmed));
    m.SetDate(DateNumber(now));
    m.SetTime(TimeNumber(now));
    return Handler().SendRequest(*code, investor, m);
}

int32_t SendModify(const rec::OrderModifyRec& r) {
    const std::string investor = WideToChar(r.InvestorId);
    const std::string symbol = WideToChar(r.Symbol);
    const std::optional<std::string> code = OrderCode(r.SegmentNo, IsSpreadSymbol(symbol), "MORQ");
    if (!code) {
        Refuse("DRORMORQ", "segment " + std::to_string(r.SegmentNo) + " has no server code");
        return 0;
    }
    if (!ClientFits(*code, investor)) {
        return 0;
    }
    const std::optional<std::string> unique =
        UniqueSymbol(*code, symbol, r.SegmentNo, r.ExchangeCode);
    if (!unique) {
        return 0;
    }
    pc::TFOOrderModRequest m;
    pc::FillOrderModify(m, r, investor, *unique);
    m.SetPriceProtect(PriceProtect(r.PriceConfirmed));
    return Handler().SendRequest(*code, investor, m);
}

int32_t SendCancel(const rec::OrderCancelRec& r) {
    const std::string investor = WideToChar(r.InvestorID);
    const std::string code = CancelCode(r.SegmentNo, r.SpreadFlag);
    if (!ClientFits(code, investor)) {
        return 0;
    }
    const pc::LocalClock now = pc::LocalNow();
    pc::TFOOrderCancelRequest m;
    pc::FillOrderCancel(m, WideToChar(r.OrderRefNo), investor);
    m.SetDate(DateNumber(now));
    m.SetTimestamp(TimeNumber(now));
    return Handler().SendRequest(code, investor, m);
}

int32_t SendBulkDelete(const rec::DerivBulkDeleteRec& r) {
    const std::string location =
        platform::ReadRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo",
                                   "Sender_Location_ID")
            .value_or("");
    const std::string investor = WideToChar(r.InvestorID);
    if (!ClientFits("DRBULKDLRQ", investor)) {
        return 0;
    }
    pc::TFOBulkDeleteRequest m;
    m.SetBulkDeleteAction(r.Action);
    m.SetCashMargin(r.PositionKind);
    m.SetCIFCode(0);
    m.SetDealerID(WideToChar(r.DealerID));
    m.SetExDestination(r.ExchangeIndex);
    m.SetInvestorID(investor);
    m.SetOrderCollectFlag(r.CollectFlag);
    m.SetOrderVerb(r.SideIndex);
    m.SetProduct(2);
    m.SetSenderLocationID(location);
    m.SetSymbol(WideToChar(r.SymbolText));
    return Handler().SendRequest("DRBULKDLRQ", investor, m);
}

}  // namespace deriventry
