// The trade notification "TRDEXCNO": one trade notice for the trade and position caches, and a
// trade confirmation line for trades on the normal and special boards.
#include <cstring>
#include <string>

#include "pelk/common/deriv_records.h"
#include "pelk/common/equity_records.h"
#include "pelk/common/notification_text.h"
#include "pelk/common/strings.h"
#include "pelk/common/trade_notification.h"
#include "pelk/platform/log.h"
#include "pelk/records/intake.h"
#include "pelk/records/link.h"
#include "pelk/records/orders.h"
#include "stock_orders.h"

namespace stockorders {
namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pc::GetText;
using pc::SetText;
using pc::ToDerivAdd;
using pc::ToDerivCancel;
using pc::ToDerivModify;
using pc::ToDerivReject;
using pc::ToDerivTrade;

}  // namespace

void OnTradeNotice(std::string_view, ConstBytes body) {
    Handler().Log("Trade notrication received");
    pc::TTradeNotification m;
    if (!UnpackBody("TRDEXCNO", body, m)) {
        return;
    }
    const rec::TradeNoticeRec r = pc::EquityTradeRecord(m);
    const std::string unique(GetText(m.m_Symbol));
    std::string symbol;
    if (m.m_Product == 2) {
        symbol = Handler().Scrip().GetAllExchSymbol(unique);
        Handler().LogObject(m);
        Handler().Publish("ORDTRDNOTF", &r, sizeof r);
    } else if (IsDerivativeProduct(m.m_Product)) {
        symbol = Handler().Scrip().GetDerivSymbolByProdExch(unique, m.m_Product, m.m_Exchange);
        const rec::DerivTradeCacheRec d = ToDerivTrade(r);
        if (Handler().SpreadOrderCached(GetText(m.m_PelkOrderCode))) {
            Handler().Log("Trade notrication Sent to Spread order cache ------->");
            Handler().LogObject(m);
            Handler().Publish("SPORDTRDNOTF", &d, sizeof d);
        }
        // Every derivative trade that is not only a spread leg reaches the derivative caches,
        // whether or not the order cache holds its order: the trade book, the positions and
        // the conversion store must see it.
        Handler().LogObject(m);
        Handler().Publish("DRORDTRDNOTF", &d, sizeof d);
    }
    symbol.resize(std::min<size_t>(symbol.size(), 49));

    const std::string board = Handler().Scrip().GetBoardType(unique);
    // A currency or commodity contract has no board in the equity master; its trades come here
    // and nowhere else tells them (the futures and options ones come with their own notice).
    const bool otherMarket = IsDerivativeProduct(m.m_Product) && m.m_Product != 5 && board.empty();
    if (board != "NR" && board != "SP" && !otherMarket) {
        return;
    }
    pc::TradeEventRec e;
    e.marketKind = m.m_Product;
    e.symbol = symbol;
    e.exchange = m.m_Exchange;
    e.side = m.m_OrderVerb;
    e.price = m.m_TradePrice;
    e.event = "Trade Confirmation";
    e.client = std::string(GetText(m.m_OnBehalfOfUser));
    e.exchangeTradeNo = std::string(GetText(m.m_ExchangeTradeNo));
    e.exchangeOrderNo =
        std::string(pc::TrimPad(GetText(m.m_ExchangeOrderNo), ' ', pc::TrimMode::End));
    e.tradedQuantity = m.m_TradeQuantity;
    e.orderQuantity = int64_t{m.m_TradeQuantity} + m.m_LeavesQty;
    e.exchangeTime = m.m_ExchgLMTime;
    e.exchangeName = pc::GetDisplayExchangeName(m.m_Product, m.m_Exchange);
    e.boardCode = board;
    const std::string line = pc::FormatTradeNotificationText(e);
    Handler().PublishLine(line, 4, 2);
    Handler().PublishLine(line, 0, 2);
}

}  // namespace stockorders
