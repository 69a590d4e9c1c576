#include "pelk/dcache/position_messages.h"

#include <array>
#include <cstring>

#include "pelk/common/fo_order_messages.h"
#include "pelk/common/strings.h"
#include "pelk/records/deriv_orders.h"
#include "pelk/records/downloads.h"
#include "pelk/records/orders.h"

namespace pelk::dcache::testing {
namespace {

using Kind = PositionMessage::Kind;

template <size_t N>
void Put(char (&field)[N], std::string_view text) {
    common::CopyText(field, N, text);
}

template <typename Rec>
std::vector<uint8_t> BytesOf(const Rec& rec) {
    std::vector<uint8_t> bytes(sizeof rec);
    std::memcpy(bytes.data(), &rec, sizeof rec);
    return bytes;
}

// The response code, then the packed message.
template <typename Message>
std::vector<uint8_t> Notification(const PositionMessage& m) {
    Message message;
    message.SetPelkOrderID("N1");
    message.SetSymbol(m.symbol);
    message.SetClientID(m.client);
    message.m_Product = m.product;
    message.m_CIFCode = m.cifCode;
    message.m_ExDestination = m.exchange;
    message.m_CashMargin = m.cashMargin;
    message.m_OrderType = 1;
    message.m_OrderVerb = m.side;
    message.m_Price = m.price;
    message.m_OrderQty = m.quantity;
    message.m_ExecInst = 2;
    message.m_Capacity = 2;
    message.m_TimeInForce = 0;
    message.m_OrderStatus = m.status;
    message.m_SubOrderStatus = 11;
    std::array<uint8_t, 1024> body{};
    const int n = message.Pack(body);
    std::vector<uint8_t> bytes(sizeof m.response + static_cast<size_t>(n));
    std::memcpy(bytes.data(), &m.response, sizeof m.response);
    std::memcpy(bytes.data() + sizeof m.response, body.data(), static_cast<size_t>(n));
    return bytes;
}

}  // namespace

PositionMessage PositionMessage::Trade(int32_t side, int32_t quantity, int32_t price) {
    PositionMessage m;
    m.side = side;
    m.quantity = quantity;
    m.price = price;
    return m;
}

PositionMessage PositionMessage::Order(Kind kind, int32_t side, int32_t quantity, int32_t price) {
    PositionMessage m = Trade(side, quantity, price);
    m.kind = kind;
    return m;
}

PublishedMessage Encode(const PositionMessage& m) {
    switch (m.kind) {
        case Kind::TradeDownload: {
            records::TradeCacheRec r{};
            Put(r.m_OrderID, "O1");
            Put(r.m_Symbol, m.symbol);
            Put(r.m_OnbehalfOfUser, m.client);
            r.m_Product = m.product;
            r.m_CIFCode = m.cifCode;
            r.m_ExDestination = m.exchange;
            r.m_OrderVerb = m.side;
            r.m_TradeQty = m.quantity;
            r.m_TradePrice = m.price;
            r.m_CashMargin = m.cashMargin;
            r.m_LastModifiedDate = m.date;
            return {m.equity ? "TRDCACHE" : "DRTRDDWLDCACHE", BytesOf(r)};
        }
        case Kind::DerivTrade: {
            records::DerivTradeCacheRec r{};
            Put(r.m_PelkOrderID, "O1");
            Put(r.m_Symbol, m.symbol);
            Put(r.m_ClientID, m.client);
            r.m_Product = m.product;
            r.m_CIFCode = m.cifCode;
            r.m_ExDestination = m.exchange;
            r.m_CashMargin = m.cashMargin;
            r.m_TradePrice = m.price;
            r.m_TradeQuantity = m.quantity;
            r.m_OrderVerb = m.side;
            r.m_LastTransDate = m.date;
            return {"DRORDTRDNOTF", BytesOf(r)};
        }
        case Kind::EquityTrade: {
            records::TradeNoticeRec r{};
            Put(r.m_PelkOrderCode, "O1");
            Put(r.m_Symbol, m.symbol);
            Put(r.m_OnBehalfOfUser, m.client);
            r.m_Product = m.product;
            r.m_CIFCode = m.cifCode;
            r.m_Exchange = m.exchange;
            r.m_CashMargin = m.cashMargin;
            r.m_TradePrice = m.price;
            r.m_TradeQuantity = m.quantity;
            r.m_OrderVerb = m.side;
            r.m_TransDate = m.date;
            return {"ORDTRDNOTF", BytesOf(r)};
        }
        case Kind::OrderDownload: {
            records::OrderCacheRec r{};
            Put(r.m_OrderID, "O1");
            Put(r.m_Symbol, m.symbol);
            Put(r.m_OnbehalfOfUser, m.client);
            r.m_Product = m.product;
            r.m_CIFCode = m.cifCode;
            r.m_ExDestination = m.exchange;
            r.m_CashMargin = m.cashMargin;
            r.m_OrderVerb = m.side;
            r.m_Price = m.price;
            r.m_TotalQty = m.quantity;
            r.m_OrderStatus = m.status;
            return {m.equity ? "ORDCACHE" : "DRORDCACHE", BytesOf(r)};
        }
        case Kind::OrderAdd:
            return {"EQORADNO", Notification<common::TFOOrderAddResponse>(m)};
        case Kind::OrderModify:
            return {"EQORMONO", Notification<common::TFOOrderModAccept>(m)};
        case Kind::OrderCancel:
            return {"EQORCANO", Notification<common::TFOOrderCancelAccept>(m)};
        case Kind::PriceChange:
            return {"PRCHNG", std::vector<uint8_t>(28, 0)};
    }
    return {};
}

}  // namespace pelk::dcache::testing
