// Convert to delivery: the request "CTODACRQ" from the position window's "CONVDELV", the
// acknowledgement's "Requested" line, and the outcome's record for ConversionStore with its
// "Confirmed" or "Rejected" line.
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "pelk/common/code_tables.h"
#include "pelk/common/convert_delivery.h"
#include "pelk/common/datetime.h"
#include "pelk/common/strings.h"
#include "pelk/platform/log.h"
#include "pelk/records/caches.h"
#include "pelk/records/intake.h"
#include "pelk/records/orders.h"
#include "stock_orders.h"

namespace stockorders {
namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pc::GetText;
using pc::SetText;

// What a conversion request leaves for its answers: its product and its client.
struct ConvertRequest {
    int64_t stamp = 0;
    int32_t product = 0;
    std::string client;
};

// The requests in flight, found again by the stamp their answers carry: with two conversions
// in flight each answer is read with its own request's product and client. An answer whose
// stamp matches none is read with its own product and client.
class ConvertRequests {
public:
    void Remember(ConvertRequest request) {
        const std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
        // Beyond 64 requests the oldest is dropped. An answer to it is then read with its own
        // product and client, as For does for any unknown stamp.
        if (requests_.size() > kKept) {
            requests_.pop_front();
        }
    }
    // Searches from the newest, so if two requests share a stamp the later one is found. The
    // result is a copy, which stays valid once the lock is released and the entry dropped.
    ConvertRequest For(int64_t stamp, int32_t product, std::string_view client) const {
        const std::lock_guard lock(mutex_);
        for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
            if (it->stamp == stamp) {
                return *it;
            }
        }
        return {stamp, product, std::string(client)};
    }

private:
    static constexpr size_t kKept = 64;
    mutable std::mutex mutex_;
    std::deque<ConvertRequest> requests_;
};

// One list for both directions: SendConvertToDelivery fills it and the two answer handlers read
// it, with the lock inside the class.
ConvertRequests& Requests() {
    static ConvertRequests requests;
    return requests;
}

// hhmmss, then the milliseconds twice, read as one decimal number: the request's stamp.
int64_t RequestStamp() {
    const pc::LocalClock now = pc::LocalNow();
    char text[32];
    // At 09:15:07 and 42 ms the text is "091507042042" and the stamp 91507042042, the leading zero
    // being lost. That is too large for 32 bits, hence the 64-bit type. Two calls in the same
    // millisecond give the same stamp.
    std::snprintf(text, sizeof text, "%02d%02d%02d%03d%03d", now.hour, now.minute, now.second,
                  now.millisecond, now.millisecond);
    return std::strtoll(text, nullptr, 10);
}

}  // namespace

int32_t SendConvertToDelivery(const rec::ConvertRequestRec& r) {
    const std::string symbol = pc::WideToChar(r.SymbolText);
    const std::string client = pc::WideToChar(r.ClientCode);
    const int64_t stamp = RequestStamp();
    // Remembered before sending, so that even a very quick answer finds its request. The segment
    // is kept as asked, not as sent: with ExchangeNo 2 and SegmentNo 5 the message carries product
    // 1, but the answers are worded for 5.
    Requests().Remember({stamp, r.SegmentNo, client});

    std::string unique;
    // The order of the checks matters: ExchangeNo 1 decides first, whatever the segment. Only then
    // does segment 2 choose the NSE lookup, and the rest goes to the derivatives lookup.
    if (r.ExchangeNo == 1) {
        unique = Handler().Scrip().GetUniqSymForBSESymSR(symbol);
    } else if (r.SegmentNo == 2) {
        unique = Handler().Scrip().GetUniqSymForNSESymSR(symbol);
    } else {
        unique =
            Handler().Scrip().GetDerivUniqueSymbolByProdExch(symbol, r.SegmentNo, r.ExchangeNo);
    }
    pc::TConvertToDelivery m;
    m.SetSymbol(unique);
    m.SetProduct(r.ExchangeNo == 2 ? 1 : r.SegmentNo);
    m.SetCIFCode(r.KindNo);
    m.SetExchangeId(r.ExchangeNo);
    m.SetOrderVerb(r.VerbNo);
    m.SetConvertQty(r.ConvertQty);
    m.SetForcedFlag(r.ForcedFlag != 0 ? 'Y' : 'N');
    // The same number that was remembered above; the answers are matched by it.
    m.SetTimestamp(stamp);
    m.SetDate(LocalDateNumber());
    const int32_t result = Handler().SendRequest("CTODACRQ", client, m);
    // The caller is held for at least 100 ms after sending. Requests sent one after the other from
    // one thread therefore do not share a millisecond, and so a stamp.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return result;
}

namespace {

// Products whose lines speak of carry forward and whose symbol comes from the derivatives lookup.
// OnConvertNotice repeats the same split in its own branches, so a change here has to be made
// there too.
bool IsCarryForwardProduct(int32_t product) {
    return product == 5 || product == 1 || product == 8 || product == 0;
}

std::string SideText(int32_t side) {
    return side == 0 ? "BUY" : "SELL";
}

// Formats like printf and cuts the text at 599 characters. Arguments must fit the format exactly,
// so strings are passed as c_str() and quantities cast to long for %ld.
template <typename... Args>
std::string Line(const char* format, Args... args) {
    char line[600];
    std::snprintf(line, sizeof line, format, args...);
    return line;
}

}  // namespace

void OnConvertReply(std::string_view, ConstBytes body) {
    pc::TConvertToDlvyRsp m;
    if (!UnpackBody("CTODACRP", body, m)) {
        return;
    }
    // From here on two products are in play: the request's decides wording and symbol, the
    // answer's own goes into the exchange name lookup.
    const ConvertRequest request =
        Requests().For(m.m_Timestamp, m.m_Product, GetText(m.m_UserCode));
    Handler().Log("ctod query product " + std::to_string(request.product));
    const int32_t exchange = pc::ExDestinationFromCode3(GetText(m.m_ExchangeID));
    const std::string unique(GetText(m.m_ExchgUniqueSymbolID));
    const std::string exchangeName = Handler().Settings().GetDisplayExch(exchange, m.m_Product);
    const bool carry = IsCarryForwardProduct(request.product);
    const std::string symbol =
        carry ? Handler().Scrip().GetDerivSymbolByProdExch(unique, request.product, exchange)
              : Handler().Scrip().GetAllExchSymbol(unique);
    const char* format = carry ? " Convert to CarryForwarded Requested - %s %s %s %ld "
                               : " Convert to Delivery Requested - %s %s %s %ld";
    // The temporary from SideText lives until the end of this whole expression, so its c_str() is
    // still good while Line formats.
    Handler().PublishLine(Line(format, symbol.c_str(), exchangeName.c_str(),
                               SideText(m.m_OrderSide).c_str(), static_cast<long>(m.m_ConvertQty)),
                          4, 1);
}

// Handles the outcome. Status "2" is a confirmation and "3" a rejection; with any other status no
// record is published and the line stays empty.
void OnConvertNotice(std::string_view, ConstBytes body) {
    pc::TConvertToDlvyConf m;
    if (!UnpackBody("CTODACNO", body, m)) {
        return;
    }
    const ConvertRequest request =
        Requests().For(m.m_Timestamp, m.m_Product, GetText(m.m_UserCode));
    const int32_t exchange = pc::ExDestinationFromCode3(GetText(m.m_ExchangeID));
    const std::string unique(GetText(m.m_ExchgUniqueSymbolID));
    const std::string status(GetText(m.m_Status));
    const bool confirmed = status == "2";
    const bool rejected = status == "3";

    const char* confirmedFormat = nullptr;
    const char* rejectedFormat = nullptr;
    int32_t confirmedKind = 0;
    std::string symbol;
    // The remembered product picks both wordings and the kind for a confirmation. For a product
    // outside 0, 1, 2, 5 and 8 the formats stay null, which the code below uses as the sign of an
    // unknown product: no symbol and no line.
    if (request.product == 5) {
        confirmedFormat = " Convert to CarryForwarded Confirmed - %s %s %s %ld";
        rejectedFormat = " Convert to CarryForwarded Rejected  - %s %s %s %ld ";
        confirmedKind = 2;
    } else if (request.product == 2) {
        confirmedFormat = " Convert to Delivery Confirmed  - %s %s %s %ld";
        rejectedFormat = " Convert to Delivery Rejected  - %s %s %s %ld";
        confirmedKind = 0;
    } else if (request.product == 1 || request.product == 0 || request.product == 8) {
        confirmedFormat = " Convert to CarryForwarded Confirmed  - %s %s %s %ld";
        rejectedFormat = " Convert to CarryForwarded Rejected  - %s %s %s %ld";
        confirmedKind = 2;
    }
    if (request.product == 2) {
        symbol = Handler().Scrip().GetAllExchSymbol(unique);
    } else if (confirmedFormat != nullptr) {
        symbol = Handler().Scrip().GetDerivSymbolByProdExch(unique, request.product, exchange);
    }
    std::string line;
    const char* format = confirmed ? confirmedFormat : rejected ? rejectedFormat : nullptr;
    if (format != nullptr) {
        const std::string exchangeName = Handler().Settings().GetDisplayExch(exchange, m.m_Product);
        line = Line(format, symbol.c_str(), exchangeName.c_str(), SideText(m.m_OrderSide).c_str(),
                    static_cast<long>(m.m_ConvertedQty));
    }

    // The record goes out even for an unknown product, then with an empty symbol. Product,
    // quantity and side are the answer's, the client is the request's.
    if (confirmed || rejected) {
        rec::ConversionTradeRec r{};
        r.ProductType = m.m_Product;
        r.CIFCode = 0;
        // The code of the exchange the position was converted on, as the answer names it.
        r.Exchange = exchange;
        // A confirmation gives 2 for product 5 and 0 for product 2; a rejection gives 1 for both.
        // An unknown product gives 0 either way.
        r.PositionKind = confirmedFormat == nullptr ? 0 : confirmed ? confirmedKind : 1;
        r.Quantity = m.m_ConvertedQty;
        r.Side = m.m_OrderSide;
        r.Price = 0;
        SetText(r.UniqueSymbol, unique);
        SetText(r.Symbol, symbol);
        SetText(r.ClientId, request.client);
        Handler().Publish("CTODCONF", &r, sizeof r);
    }
    // The same line is published twice, differing only in the second argument, and after the
    // record.
    Handler().PublishLine(line, 4, 1);
    Handler().PublishLine(line, 0, 1);
}

}  // namespace stockorders
