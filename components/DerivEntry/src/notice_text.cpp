// The derivative component's wording of order events.
#include "notice_text.h"

#include <cstdarg>
#include <cstdio>

#include "pelk/common/datetime.h"

namespace deriventry {
namespace {

// Counts the terminating zero, which is where the limit of 599 characters promised in the header
// comes from.
constexpr size_t kTextBuffer = 600;

// Declared apart from its definition to carry the attribute, which lets the compiler check literal
// formats against their arguments.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    char text[kTextBuffer];
    va_list args;
    va_start(args, format);
    // Cuts a longer text at the buffer's end and still terminates it, so long symbols or reasons
    // shorten the line rather than overrun it.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Turns a value in 1/10000 into text: 1234500 gives "123.45", and for product 1 a value of 831250
// gives "83.1250". The widths in the formats never pad, as "0.0000" and "0.00" already fill them.
std::string Number(const OrderNotice& n, double value) {
    char text[64];
    std::snprintf(text, sizeof text, n.product == 1 ? "%6.4lf" : "%4.2lf", value / 10000.0);
    return text;
}

// Like the other word functions, answers an unknown code with an empty string and not null,
// because the result goes straight to a %s.
const char* SegmentWord(int32_t product) {
    switch (product) {
        case 0:
        case 9:
            return "Commodity Derivative";
        case 1:
            return "Currency Derivative";
        case 2:
            return "EQUITY";
        case 5:
            return "Equity Derivative";
        default:
            return "";
    }
}

const char* OrderTypeWord(int32_t type) {
    constexpr const char* kWords[] = {"MKT", "LIMIT", "STPMKT", "STPLMT"};
    // The range is tested before the index is used, since the code comes from a server message;
    // the bound must follow the length of kWords.
    return type >= 0 && type < 4 ? kWords[type] : "";
}

const char* SideWord(int32_t side) {
    constexpr const char* kWords[] = {"BUY", "SELL", "SHORT SELL"};
    return side >= 0 && side < 3 ? kWords[side] : "";
}

// The same validity code reads differently by exchange: 4 is "DAY" on exchange 1 but "GTD" on 3, 4
// and 7, and 1 has a word only on 3, 4 and 7. Both values are needed to pick the word.
const char* ValidityWord(int32_t exchange, int32_t validity) {
    switch (exchange) {
        case 0:
        case 2:
            return validity == 0 ? "DAY" : validity == 2 ? "IOC" : "";
        case 1:
            switch (validity) {
                case 0:
                case 4:
                    return "DAY";
                case 2:
                    return "IOC";
                case 5:
                    return "GTS";
                default:
                    return "";
            }
        case 3:
        case 4:
            switch (validity) {
                case 0:
                    return "DAY";
                case 1:
                    return "GTC";
                case 2:
                    return "IOC";
                case 4:
                    return "GTD";
                default:
                    return "";
            }
        case 7: {
            constexpr const char* kWords[] = {"DAY", "GTC", "IOC", "FOK", "GTD"};
            return validity >= 0 && validity < 5 ? kWords[validity] : "";
        }
        default:
            return "";
    }
}

// Every value other than 0 and 1 reads as carry forward, negative ones included.
const char* ProductKind(int32_t cashMargin) {
    return cashMargin == 0 ? "DELIVERY" : cashMargin == 1 ? "INTRADAY" : "CARRYFORWARD";
}

bool IsSpread(const std::string& symbol) {
    return symbol.find("-SPD") != std::string::npos;
}

// The shortage figures are added only when the reason matches this text exactly; any other reason,
// even a reworded one, gives the shorter line.
std::string Rejection(const OrderNotice& n, const char* head, const std::string& shortValue) {
    if (n.reason == "Limits not available") {
        return Format(
            " %s [ Rejected Reason: %s ] ShortByQty %d ShortByValue %s ExchOrderNo- %s & "
            "PELKOrderNo- %s",
            head, n.reason.c_str(), n.shortQty, shortValue.c_str(), n.exchangeOrderNo.c_str(),
            n.orderNo.c_str());
    }
    return Format(" %s [ Rejected Reason: %s ]  ExchOrderNo- %s & PELKOrderNo- %s", head,
                  n.reason.c_str(), n.exchangeOrderNo.c_str(), n.orderNo.c_str());
}

}  // namespace

std::string FormatOrderNotificationText(const OrderNotice& n) {
    // Must match the client order id exactly. It changes the wording of adds only; modifications
    // and cancellations read alike for bulk and single orders.
    const bool bulk = n.clOrdId == "BulkOrder";
    const std::string shortValue =
        n.shortValue <= 0 ? "0" : Number(n, static_cast<double>(n.shortValue));
    // The rejection events return before the order's details are formatted, as they need only the
    // reason and the order numbers. RejectNotice in replies.cpp leaves symbol, side, quantity and
    // price unset.
    if (n.event == "Order Rejected") {
        return Rejection(n, bulk ? "Bulk Order Rejected" : "Order Rejected", shortValue);
    }
    if (n.event == "Order Modify Rejected") {
        return Rejection(n, "Order Modification Rejected", shortValue);
    }
    if (n.event == "Order Cancel Rejected") {
        return Format(
            " Order Cancel Rejected [ Rejected Reason: %s ]  ExchOrderNo- %s & "
            "PELKOrderNo- %s",
            n.reason.c_str(), n.exchangeOrderNo.c_str(), n.orderNo.c_str());
    }

    const bool frozen = n.status == 6;
    const char* kind = ProductKind(n.cashMargin);
    std::string price;
    // A spread's price is a difference and may be zero or negative, so it is always shown as a
    // number: -12500 gives "-1.25". For a plain order 0 means market, and a negative price leaves
    // the text empty.
    if (IsSpread(n.symbol)) {
        price = Number(n, n.price);
    } else if (n.price == 0) {
        price = "MKT";
    } else if (n.price > 0) {
        price = Number(n, n.price);
    }
    // The time shown is the moment the line is made, not n.timeStamp.
    const std::string time = pelk::common::GetTimeText(pelk::common::ExchangeNow());
    const char* segment = SegmentWord(n.product);
    const char* type = OrderTypeWord(n.orderType);
    const char* side = SideWord(n.side);
    const char* validity = ValidityWord(n.exchange, n.validity);
    // These pointers borrow from n, which outlives the call, and Format copies the text before
    // returning.
    const char* symbol = n.symbol.c_str();
    const char* client = n.client.c_str();
    const char* exchange = n.exchangeName.c_str();
    const char* exchOrder = n.exchangeOrderNo.c_str();
    const char* order = n.orderNo.c_str();
    const long quantity = n.quantity;

    // head, numbers, order: the wording that names the exchange's order number.
    const auto withNumbers = [&](const char* format) {
        // The formats arrive here as a parameter, so the compiler does not check them against the
        // arguments. Each must hold thirteen conversions in this order, with %ld in tenth place
        // for the quantity and %s elsewhere.
        return Format(format, time.c_str(), segment, type, exchange, exchOrder, order, kind, symbol,
                      side, quantity, price.c_str(), validity, client);
    };

    if (n.event == "Order Request Acceptance") {
        // OnAddReject sends its rejections under this same event, so a nonzero code is what turns
        // the line into a rejection. It is tested before the markers, which then apply to accepted
        // orders only.
        if (n.rejectCode != 0) {
            const char* what = bulk ? "Bulk Order Rejected" : "Order Rejected";
            if (n.reason == "Limits not available") {
                return Format(
                    "  Time [%s] %s %s %s [ Rejected Reason: %s ] ShortByQty ( %d ) "
                    "ShortByValue ( %s )PELKOrderNo- %s %s %s %s %s %ld @ %s  (%s) for "
                    "Client %s",
                    time.c_str(), segment, type, what, n.reason.c_str(), n.shortQty,
                    shortValue.c_str(), order, kind, symbol, exchange, side, quantity,
                    price.c_str(), validity, client);
            }
            return Format(
                "  Time [%s] %s %s %s [ Rejected Reason: %s ] PELKOrderNo- %s %s %s %s "
                "%s %ld @ %s  (%s) for Client %s",
                time.c_str(), segment, type, what, n.reason.c_str(), order, kind, symbol, exchange,
                side, quantity, price.c_str(), validity, client);
        }
        // OnAddAccept sets this marker only for an exchange notice that carries an exchange order
        // number. Frozen is tested first, so a frozen order with a trigger reads as frozen.
        if (n.marker == "EQORADNO") {
            if (frozen) {
                return withNumbers(bulk ? " Time [%s] %s %s Bulk Order Frozen  - %s ExchOrderNo-%s "
                                          "& PELKOrderNo- %s %s %s %s %ld @ %s  (%s) for Client %s"
                                        : " Time [%s] %s %s Order Frozen  - %s ExchOrderNo-%s & "
                                          "PELKOrderNo- %s %s %s %s %ld @ %s  (%s) for Client %s");
            }
            // Here shortQty is a flag and not a shortage: OnAddAccept sets 100 for a limit order
            // with a stop price. Real shortages come with a reject code and have returned above. A
            // bulk order goes on to the confirmed wording.
            if (n.shortQty == 100 && !bulk) {
                return withNumbers(
                    " Time [%s] %s %s Order Triggered - %s ExchOrderNo-%s & "
                    "PELKOrderNo- %s %s %s %s %ld @ %s  (%s) for Client %s");
            }
            return withNumbers(bulk ? " Time [%s] %s %s Bulk Order Confirmed - %s ExchOrderNo-%s & "
                                      "PELKOrderNo- %s %s %s %s %ld @ %s  (%s) for Client %s"
                                    : " Time [%s] %s %s Order Confirmed - %s ExchOrderNo-%s & "
                                      "PELKOrderNo- %s %s %s %s %ld @ %s  (%s) for Client %s");
        }
        if (n.marker == "EQORTGNO" && !bulk) {
            return withNumbers(
                " Time [%s] %s %s Order Triggered - %s ExchOrderNo-%s & "
                "PELKOrderNo- %s %s %s %s %ld @ %s  (%s) for Client %s");
        }
        // Without a marker the order is only requested, so the line names no exchange order
        // number, and it carries no time. A frozen status does not change it.
        return Format(bulk ? " %s %s Bulk Order Requested - PELKOrderNo- %s %s %s %s %s %ld @ %s  "
                             "(%s) for Client %s"
                           : " %s %s Order Requested - PELKOrderNo- %s %s %s %s %s %ld @ %s  (%s) "
                             "for Client %s",
                      segment, type, order, kind, symbol, exchange, side, quantity, price.c_str(),
                      validity, client);
    }
    if (n.event == "Order Modification Acceptance") {
        // Either marker confirms: OnModifyAccept sets the first for a spread notice and the second
        // for the other confirmations. An empty marker falls to the requested wording below,
        // whatever the status.
        if (n.marker == "EQORMONO" || n.marker == "DRORMORP") {
            return withNumbers(frozen ? "  Time [%s] %s %s Order Modification Frozen - %s "
                                        "ExchOrderNo- %s & PELKOrderNo- %s %s %s %s %ld @ %s  (%s) "
                                        "for Client %s"
                                      : "  Time [%s] %s %s Order Modification Confirmed - %s "
                                        "ExchOrderNo- %s & PELKOrderNo- %s %s %s %s %ld @ %s  (%s) "
                                        "for Client %s");
        }
        return withNumbers(
            "  Time [%s] %s %s Order Modification Requested - %s ExchOrderNo- %s & "
            "PELKOrderNo- %s %s %s %s %ld @ %s  (%s) for Client %s");
    }
    if (n.event == "Order Cancel Request Acceptance") {
        if (n.marker == "EQORCANO" || n.marker == "DRORCARP" || n.marker == "EQORARNO") {
            // A cancellation marked EQORARNO reads as confirmed even at status 6; the other two
            // markers then read as frozen.
            return withNumbers(frozen && n.marker != "EQORARNO"
                                   ? "  Time [%s] %s %s Order Cancellation Frozen - %s "
                                     "ExchOrderNo-%s & PELKOrderNo-%s %s %s %s %ld @ %s  (%s) for "
                                     "Client %s"
                                   : "  Time [%s] %s %s Order Cancellation Confirmed - %s "
                                     "ExchOrderNo-%s & PELKOrderNo-%s %s %s %s %ld @ %s  (%s) for "
                                     "Client %s");
        }
        return Format(
            "  Time [%s] %s %s Cancellation Requested - %s %s %s %s %ld @ %s  (%s) for "
            "Client %s",
            time.c_str(), segment, type, kind, symbol, exchange, side, quantity, price.c_str(),
            validity, client);
    }
    // Events are matched by their full text, so a title changed in replies.cpp but not here ends
    // in an empty line.
    return {};
}

}  // namespace deriventry
