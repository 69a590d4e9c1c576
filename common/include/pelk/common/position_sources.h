#pragma once
// What the position caches take from each order and trade message, and how a change record is
// filled from it. A change record is any struct with the position fields by their names
// (Symbol, ClientId, Side, Price, BuyOrderQty ... DaySellValue); symbol and client are kept
// without blanks at either end, within 12 characters.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "pelk/common/checked_values.h"
#include "pelk/common/equity_orders.h"
#include "pelk/common/message.h"
#include "pelk/common/strings.h"
#include "pelk/records/deriv_orders.h"
#include "pelk/records/downloads.h"
#include "pelk/records/framework.h"
#include "pelk/records/intake.h"
#include "pelk/records/orders.h"

namespace pelk::common {

inline constexpr size_t kPositionTextWidth = 12;

struct PositionOrderFields {
    std::string_view symbol;
    std::string_view client;
    int32_t quantity;
    int32_t exchange;
    int32_t side;
    int32_t price;
    int32_t product;
    int32_t cashMargin;
    int32_t cifCode;
    int32_t status;
};

struct PositionTradeFields {
    std::string_view symbol;
    std::string_view client;
    int32_t cashMargin;
    int32_t exchange;
    int32_t tradeDate;
    int32_t side;
    int32_t price;
    int32_t quantity;
    int32_t product;  // 0 from the trade notifications, which carry none
    int32_t cifCode;
};

// An unpacked order notification of the derivative classes.
inline PositionOrderFields OrderFieldsOf(const EquityOrderFields& m) {
    return {m.GetSymbol(), m.GetClientID(), m.m_OrderQty,   m.m_ExDestination, m.m_OrderVerb,
            m.m_Price,     m.m_Product,     m.m_CashMargin, m.m_CIFCode,       m.m_OrderStatus};
}
// A downloaded order: its total quantity.
inline PositionOrderFields OrderFieldsOf(const records::OrderCacheRec& r) {
    return {GetText(r.m_Symbol), GetText(r.m_OnbehalfOfUser),
            r.m_TotalQty,        r.m_ExDestination,
            r.m_OrderVerb,       r.m_Price,
            r.m_Product,         r.m_CashMargin,
            r.m_CIFCode,         r.m_OrderStatus};
}

// The trade's date is the trading system's date of the record.
inline PositionTradeFields TradeFieldsOf(const records::TradeNoticeRec& r) {
    return {GetText(r.m_Symbol),
            GetText(r.m_OnBehalfOfUser),
            r.m_CashMargin,
            r.m_Exchange,
            r.m_TransDate,
            r.m_OrderVerb,
            r.m_TradePrice,
            r.m_TradeQuantity,
            0,
            r.m_CIFCode};
}
inline PositionTradeFields TradeFieldsOf(const records::DerivTradeCacheRec& r) {
    return {GetText(r.m_Symbol), GetText(r.m_ClientID), r.m_CashMargin,
            r.m_ExDestination,   r.m_LastTransDate,     r.m_OrderVerb,
            r.m_TradePrice,      r.m_TradeQuantity,     0,
            r.m_CIFCode};
}
inline PositionTradeFields TradeFieldsOf(const records::TradeCacheRec& r) {
    return {GetText(r.m_Symbol),  GetText(r.m_OnbehalfOfUser),
            r.m_CashMargin,       r.m_ExDestination,
            r.m_LastModifiedDate, r.m_OrderVerb,
            r.m_TradePrice,       r.m_TradeQty,
            r.m_Product,          r.m_CIFCode};
}

// The message of an order notification: a 32-bit response code, then the packed message.
// Nothing when the code is not 0, or the block is short or does not unpack.
template <typename Message>
std::optional<Message> AcceptedNotification(const char16_t* topic, const void* data,
                                            intptr_t length) {
    const auto block = records::BlockIn(topic, data, length, sizeof(int32_t), records::kMaxBusData);
    if (block.empty()) {
        return std::nullopt;
    }
    int32_t code = 0;
    std::memcpy(&code, block.data(), sizeof code);
    Message message;
    int offset = 0;
    if (code != 0 || message.Unpack(block.subspan(sizeof code), &offset) < 0) {
        return std::nullopt;
    }
    return message;
}

// The text without blanks at either end, within the width.
inline std::string TrimField(std::string_view text, size_t width = kPositionTextWidth) {
    return std::string(TrimPad(text.substr(0, width), ' '));
}

// The ordered quantity and value of the order's side; with withOrderPrice and a quantity above 0,
// its price (the value over the quantity). A figure that cannot be held refuses the change record.
template <typename Change>
void FillOrderChange(Change& r, const PositionOrderFields& f, bool withOrderPrice) {
    r.Side = f.side;
    r.Price = f.price;
    r.Symbol = TrimField(f.symbol);
    r.ClientId = TrimField(f.client);
    r.Exchange = f.exchange;
    r.Product = f.product;
    const std::optional<int64_t> product = Product(f.quantity, f.price);
    if (!product) {
        r.Refused = true;
        return;
    }
    const int64_t value = *product;
    const auto price = withOrderPrice && f.quantity > 0 ? f.price : 0;
    if (f.side == 0) {
        r.BuyOrderQty = f.quantity;
        r.BuyOrderValue = value;
        r.BuyOrderPrice = price;
    } else if (f.side == 1) {
        r.SellOrderQty = f.quantity;
        r.SellOrderValue = value;
        r.SellOrderPrice = price;
    }
}

// The traded quantity and value of the trade's side, the net and the day value of the side. A
// figure that cannot be held (the net of a sell of the lowest quantity) refuses the change
// record.
template <typename Change>
void FillTradeChange(Change& r, const PositionTradeFields& f) {
    r.Symbol = TrimField(f.symbol);
    r.ClientId = TrimField(f.client);
    r.Exchange = f.exchange;
    r.TradeDate = f.tradeDate;
    r.Side = f.side;
    r.Price = f.price;
    r.Product = f.product;
    const std::optional<int64_t> product = Product(f.quantity, f.price);
    if (!product) {
        r.Refused = true;
        return;
    }
    const int64_t value = *product;
    if (f.side == 0) {
        r.BuyTradedQty = f.quantity;
        r.BuyTradedValue = value;
        r.DayBuyValue = value;
    } else if (f.side == 1) {
        r.SellTradedQty = f.quantity;
        r.SellTradedValue = value;
        r.DaySellValue = value;
    } else {
        return;
    }
    const auto netQty = Difference<int32_t>(r.BuyTradedQty, r.SellTradedQty);
    const auto netValue = Difference<int64_t>(r.BuyTradedValue, r.SellTradedValue);
    if (!netQty || !netValue) {
        r.Refused = true;
        return;
    }
    r.NetQty = *netQty;
    r.NetValue = *netValue;
}

}  // namespace pelk::common
