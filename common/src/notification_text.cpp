#include "pelk/common/notification_text.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>

namespace pelk::common {
namespace {

constexpr size_t kOrderLineBuffer = 600;
constexpr size_t kTradeLineBuffer = 800;
constexpr std::string_view kLimitsNotAvailable = "Limits not available";

// The line formats, by line number. Lines marked B hold "Batch" as written for exchange 8;
// every other exchange reads "Bulk" there.
constexpr const char* kLines[] = {
    "",
    // 1 (B), L2
    " Batch Order Rejected [ Rejected Reason: %s ] ShortByQty %d ShortByValue %s ExchOrderNo- %s & "
    "PELKOrderNo- %s",
    // 2 (B), L1
    " Batch Order Rejected [ Rejected Reason: %s ]  ExchOrderNo- %s & PELKOrderNo- %s",
    // 3, L2
    " Order Rejected [ Rejected Reason: %s ] ShortByQty %d ShortByValue %s ExchOrderNo- %s & "
    "PELKOrderNo- %s",
    // 4, L1
    " Order Rejected [ Rejected Reason: %s ]  ExchOrderNo- %s & PELKOrderNo- %s",
    // 5, L2
    " Order Modification Rejected [ Rejected Reason: %s ] ShortByQty %d ShortByValue %s "
    "ExchOrderNo- %s & PELKOrderNo- %s",
    // 6, L1
    " Order Modification Rejected [ Rejected Reason: %s ]  ExchOrderNo- %s & PELKOrderNo- %s",
    // 7, L1
    " Order Cancel Rejected [ Rejected Reason: %s ]  ExchOrderNo- %s & PELKOrderNo- %s",
    // 8 (B), R
    " %s %s Batch Order Requested - PELKOrderNo- %s %s %s %s %s %ld @ %s  (%s) for Client %s",
    // 9, R
    " %s %s Order Requested - PELKOrderNo- %s %s %s %s %s %ld @ %s  (%s) for Client %s",
    // 10 (B), XS
    "  Time [%s] %s %s Batch Order Rejected [ Rejected Reason: %s ] ShortByQty ( %d ) ShortByValue "
    "( %s )PELKOrderNo- %s %s %s %s %s %ld @ %s  (%s) for Client %s",
    // 11 (B), X
    "  Time [%s] %s %s Batch Order Rejected [ Rejected Reason: %s ] PELKOrderNo- %s %s %s %s %s "
    "%ld @ %s  (%s) for Client %s",
    // 12, XS
    "  Time [%s] %s %s Order Rejected [ Rejected Reason: %s ] ShortByQty ( %d ) ShortByValue ( %s "
    ")PELKOrderNo- %s %s %s %s %s %ld @ %s  (%s) for Client %s",
    // 13, X
    "  Time [%s] %s %s Order Rejected [ Rejected Reason: %s ] PELKOrderNo- %s %s %s %s %s %ld @ "
    "%s  (%s) for Client %s",
    // 14 (B), T
    " Time [%s] %s %s Batch Order Frozen  - %s ExchOrderNo-%s & PELKOrderNo- %s %s %s %s %ld @ %s "
    " (%s) for Client %s",
    // 15 (B), T
    " Time [%s] %s %s Batch Order Confirmed - %s ExchOrderNo-%s & PELKOrderNo- %s %s %s %s %ld @ "
    "%s  (%s) for Client %s",
    // 16, T
    " Time [%s] %s %s Order Frozen  - %s ExchOrderNo-%s & PELKOrderNo- %s %s %s %s %ld @ %s  (%s) "
    "for Client %s",
    // 17, T
    " Time [%s] %s %s Order Triggered - %s ExchOrderNo-%s & PELKOrderNo- %s %s %s %s %ld @ %s  "
    "(%s) for Client %s",
    // 18, T
    " Time [%s] %s %s Order Confirmed - %s ExchOrderNo-%s & PELKOrderNo- %s %s %s %s %ld @ %s  "
    "(%s) for Client %s",
    // 19, T
    "  Time [%s] %s %s Order Modification Requested - %s ExchOrderNo- %s & PELKOrderNo- %s %s %s "
    "%s %ld @ %s  (%s) for Client %s",
    // 20, T
    "  Time [%s] %s %s Order Modification Frozen - %s ExchOrderNo- %s & PELKOrderNo- %s %s %s %s "
    "%ld @ %s  (%s) for Client %s",
    // 21, T
    "  Time [%s] %s %s Order Modification Confirmed - %s ExchOrderNo- %s & PELKOrderNo- %s %s %s "
    "%s %ld @ %s  (%s) for Client %s",
    // 22, C
    "  Time [%s] %s %s Cancellation Requested - %s %s %s %s %ld @ %s  (%s) for Client %s",
    // 23, T
    "  Time [%s] %s %s Order Cancellation Frozen - %s ExchOrderNo-%s & PELKOrderNo-%s %s %s %s "
    "%ld @ %s  (%s) for Client %s",
    // 24, T
    "  Time [%s] %s %s Order Cancellation Confirmed - %s ExchOrderNo-%s & PELKOrderNo-%s %s %s %s "
    "%ld @ %s  (%s) for Client %s",
};

// Lines 8 and 9 of the board routine carry the board word after the market word.
constexpr const char* kBoardLine8 =
    " %s %s %s Batch Order Requested - PELKOrderNo- %s %s %s %s %s %ld @ %s  (%s) for Client %s";
constexpr const char* kBoardLine9 =
    "%s %s %s Order Requested - PELKOrderNo- %s %s %s %s %s %ld @ %s  (%s) for Client %s";

constexpr const char* kTradeLine =
    "Exchange Time [%s]  %s TRADE :  %s  against  ExchOrderNo- %s %s/%s %ld OUT OF %ld at Rs.%s "
    "For Client %s, Exchange Trade No :%s";
constexpr const char* kTradeLineTk =
    "Exchange Time [%s]  %s TRADE :  %s  against  ExchOrderNo- %s %s/%s %ld OUT OF %ld at Tk.%s "
    "For Client %s, Exchange Trade No :%s";

enum class Args { L1, L2, R, T, X, XS, C };
constexpr Args kLineArgs[] = {Args::L1, Args::L2, Args::L1, Args::L2, Args::L1, Args::L2, Args::L1,
                              Args::L1, Args::R,  Args::R,  Args::XS, Args::X,  Args::XS, Args::X,
                              Args::T,  Args::T,  Args::T,  Args::T,  Args::T,  Args::T,  Args::T,
                              Args::T,  Args::C,  Args::T,  Args::T};

template <typename... A>
std::string Printf(size_t buffer, const std::string& format, A... args) {
    std::string out(buffer, '\0');
    const int n = std::snprintf(out.data(), buffer, format.c_str(), args...);
    out.resize(n < 0 ? 0 : std::min(static_cast<size_t>(n), buffer - 1));
    return out;
}

std::string MarketWord(int32_t kind) {
    switch (kind) {
        case 2:
            return "EQUITY";
        case 5:
            return "Equity Derivative";
        case 1:
            return "Currency Derivative";
        case 0:
        case 9:
            return "Commodity Derivative";
        default:
            return {};
    }
}

std::string OrderTypeWord(int32_t kind) {
    switch (kind) {
        case 0:
            return "MKT";
        case 1:
            return "LIMIT";
        case 2:
            return "STPMKT";
        case 3:
            return "STPLMT";
        default:
            return {};
    }
}

std::string SideWord(int32_t side, bool trade) {
    switch (side) {
        case 0:
            return trade ? "BOUGHT" : "BUY";
        case 1:
            return trade ? "SOLD" : "SELL";
        case 2:
            return "SHORT SELL";
        default:
            return {};
    }
}

std::string ProductWord(int32_t product) {
    return product == 0 ? "DELIVERY" : product == 1 ? "INTRADAY" : "CARRYFORWARD";
}

std::string BoardWord(const std::string& code) {
    if (code == "FR") {
        return "FOREIGN";
    }
    if (code == "OD") {
        return "ODDLOT";
    }
    if (code == "BK") {
        return "BULK";
    }
    if (code == "AU") {
        return "AUCTION";
    }
    return {};
}

std::string Amount(int64_t value, int32_t marketKind) {
    return Printf(64, marketKind == 1 ? "%6.4lf" : "%4.2lf", static_cast<double>(value) / 10000.0);
}

std::string ValidityWord(int32_t exchange, int32_t validity, bool board) {
    static constexpr const char* kExchange0[] = {"DAY", "", "IOC"};
    static constexpr const char* kExchange1[] = {"DAY", "", "IOC", "", "DAY", "GTS"};
    static constexpr const char* kExchange3[] = {"DAY", "GTC", "IOC", "", "GTD"};
    static constexpr const char* kExchange7[] = {"DAY", "GTC", "IOC", "FOK", "GTD"};
    static constexpr const char* kExchange8[] = {"GFD", "GTC", "IOC",  "FOK",  "GTD",
                                                 "ATC", "ATO", "PFRK", "PFRC", "MFL"};
    auto pick = [validity](const auto& words) -> std::string {
        return validity >= 0 && static_cast<size_t>(validity) < std::size(words) ? words[validity]
                                                                                 : "";
    };
    switch (exchange) {
        case 0:
        case 2:
            return pick(kExchange0);
        case 1:
            return pick(kExchange1);
        case 3:
        case 4:
            return pick(kExchange3);
        case 7:
            return pick(kExchange7);
        case 8:
            return board && validity == 7 ? "PFOK" : pick(kExchange8);
        default:
            return {};
    }
}

// The message codes that turn an accepted request into its exchange-side line.
struct AcceptCodes {
    std::string_view added;           // "EQORADNO"
    std::string_view modified[2];     // "EQORMONO", "DRORMORP"
    std::string_view cancelled[2];    // "EQORCANO", "DRORCARP"
    std::string_view cancelRejected;  // "EQORARNO"
};
constexpr AcceptCodes kOrderCodes{
    "EQORADNO", {"EQORMONO", "DRORMORP"}, {"EQORCANO", "DRORCARP"}, "EQORARNO"};
constexpr AcceptCodes kBoardCodes{
    "PMORADNO", {"PMORMONO", "ODDRORMORP"}, {"PMORCANO", "ODDRORCARP"}, "PMORADNO"};

int ChooseLine(const OrderEventRec& rec, const AcceptCodes& codes) {
    const bool bulk = rec.bulkMark == "BulkOrder";
    const bool noLimits = rec.reason == kLimitsNotAvailable;
    const bool frozen = rec.status == 6;
    const std::string& code = rec.messageCode;
    if (rec.event == "Order Rejected") {
        return bulk ? (noLimits ? 1 : 2) : (noLimits ? 3 : 4);
    }
    if (rec.event == "Order Modify Rejected") {
        return noLimits ? 5 : 6;
    }
    if (rec.event == "Order Cancel Rejected") {
        return 7;
    }
    if (rec.event == "Order Request Acceptance") {
        if (rec.responseCode != 0) {
            return bulk ? (noLimits ? 10 : 11) : (noLimits ? 12 : 13);
        }
        if (bulk) {
            return code == codes.added ? (frozen ? 14 : 15) : 8;
        }
        if (code == codes.added) {
            return frozen ? 16 : rec.shortQty == 100 ? 17 : 18;
        }
        return code == "EQORTGNO" ? 17 : 9;
    }
    if (rec.event == "Order Modification Acceptance") {
        if (code == codes.modified[0] || code == codes.modified[1]) {
            return frozen ? 20 : 21;
        }
        return 19;
    }
    if (rec.event == "Order Cancel Request Acceptance") {
        if (code == codes.cancelled[0] || code == codes.cancelled[1]) {
            return frozen ? 23 : 24;
        }
        return code == codes.cancelRejected ? 24 : 22;
    }
    return 0;
}

std::string FormatOrderLine(const OrderEventRec& rec, const LocalClock& now, bool board) {
    const int line = ChooseLine(rec, board ? kBoardCodes : kOrderCodes);
    if (line == 0) {
        return {};
    }
    std::string format = kLines[line];
    if (board && line == 8) {
        format = kBoardLine8;
    } else if (board && line == 9) {
        format = kBoardLine9;
    }
    if (rec.exchange != 8) {
        if (const size_t at = format.find("Batch"); at != std::string::npos) {
            format.replace(at, 5, "Bulk");
        }
    }

    const std::string time = GetTimeText(now);
    const std::string market = MarketWord(rec.marketKind);
    const std::string boardWord = BoardWord(rec.boardCode);
    // In the board routine the board word stands where the market word stands in timed lines.
    const std::string& lead = board ? boardWord : market;
    const std::string type = OrderTypeWord(rec.orderKind);
    const std::string product = ProductWord(rec.product);
    const std::string side = SideWord(rec.side, false);
    const bool spread = rec.symbol.find("-SPD") != std::string::npos;
    const std::string price =
        spread || rec.price != 0 ? Amount(rec.price, rec.marketKind) : std::string("MKT");
    const std::string validity = ValidityWord(rec.exchange, rec.validity, board);
    const std::string shortValue =
        rec.shortValue > 0 ? Amount(rec.shortValue, rec.marketKind) : std::string("0");
    const long qty = rec.quantity;
    const char* sym = rec.symbol.c_str();
    const char* exch = rec.exchangeName.c_str();
    const char* client = rec.client.c_str();
    const char* sysNo = rec.systemOrderNo.c_str();
    const char* exchNo = rec.exchangeOrderNo.c_str();
    const char* reason = rec.reason.c_str();

    switch (kLineArgs[line]) {
        case Args::L1:
            return Printf(kOrderLineBuffer, format, reason, exchNo, sysNo);
        case Args::L2:
            return Printf(kOrderLineBuffer, format, reason, rec.shortQty, shortValue.c_str(),
                          exchNo, sysNo);
        case Args::R:
            if (board) {
                return Printf(kOrderLineBuffer, format, market.c_str(), boardWord.c_str(),
                              type.c_str(), sysNo, product.c_str(), sym, exch, side.c_str(), qty,
                              price.c_str(), validity.c_str(), client);
            }
            return Printf(kOrderLineBuffer, format, market.c_str(), type.c_str(), sysNo,
                          product.c_str(), sym, exch, side.c_str(), qty, price.c_str(),
                          validity.c_str(), client);
        case Args::T:
            return Printf(kOrderLineBuffer, format, time.c_str(), lead.c_str(), type.c_str(), exch,
                          exchNo, sysNo, product.c_str(), sym, side.c_str(), qty, price.c_str(),
                          validity.c_str(), client);
        case Args::X:
            return Printf(kOrderLineBuffer, format, time.c_str(), lead.c_str(), type.c_str(),
                          reason, sysNo, product.c_str(), sym, exch, side.c_str(), qty,
                          price.c_str(), validity.c_str(), client);
        case Args::XS:
            return Printf(kOrderLineBuffer, format, time.c_str(), lead.c_str(), type.c_str(),
                          reason, rec.shortQty, shortValue.c_str(), sysNo, product.c_str(), sym,
                          exch, side.c_str(), qty, price.c_str(), validity.c_str(), client);
        case Args::C:
            return Printf(kOrderLineBuffer, format, time.c_str(), lead.c_str(), type.c_str(),
                          product.c_str(), sym, exch, side.c_str(), qty, price.c_str(),
                          validity.c_str(), client);
    }
    return {};
}

std::string FormatTradeLine(const TradeEventRec& rec, bool board) {
    if (rec.event != "Trade Confirmation" || rec.responseCode != 0) {
        return {};
    }
    const std::string time = TimeNumberToText(rec.exchangeTime);
    const std::string lead = board ? BoardWord(rec.boardCode) : MarketWord(rec.marketKind);
    const std::string side = SideWord(rec.side, true);
    const std::string price = rec.price != 0 ? Amount(rec.price, rec.marketKind) : "MKT";
    return Printf(kTradeLineBuffer, rec.exchange == 8 ? kTradeLineTk : kTradeLine, time.c_str(),
                  lead.c_str(), side.c_str(), rec.exchangeOrderNo.c_str(), rec.symbol.c_str(),
                  rec.exchangeName.c_str(), static_cast<long>(rec.tradedQuantity),
                  static_cast<long>(rec.orderQuantity), price.c_str(), rec.client.c_str(),
                  rec.exchangeTradeNo.c_str());
}

}  // namespace

std::string FormatOrderNotificationText(const OrderEventRec& rec, const LocalClock& now) {
    return FormatOrderLine(rec, now, false);
}

std::string FormatBoardOrderNotificationText(const OrderEventRec& rec, const LocalClock& now) {
    return FormatOrderLine(rec, now, true);
}

std::string FormatTradeNotificationText(const TradeEventRec& rec) {
    return FormatTradeLine(rec, false);
}

std::string FormatBoardTradeNotificationText(const TradeEventRec& rec) {
    return FormatTradeLine(rec, true);
}

}  // namespace pelk::common
