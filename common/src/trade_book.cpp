/*
 * Carries a trade from its downloaded record through TradeEntry to a display row or a conversion
 * record. TradeFromDownload cuts and trims texts by the caller's widths, FillTradeRow joins the
 * entry with looked-up names and factors, and FreeTradeRowStrings releases the texts that row then
 * owns. CopyRange hands out a slice of the book, and the remaining helpers write lines and name
 * sides.
 */
#include "pelk/common/trade_book.h"

#include <chrono>
#include <thread>

#include "pelk/common/message.h"
#include "pelk/common/persister.h"
#include "pelk/platform/bstr.h"

namespace pelk::common {

// Trimming comes before the cut, so removed blanks do not use up the width. The cut can leave a
// blank at the end again: "AB CD" at width 3 gives "AB ".
std::string FieldText(std::string_view text, size_t width, bool trim) {
    if (trim) {
        text = TrimPad(text, ' ');
    }
    return std::string(text.substr(0, width));
}

// Leaves Symbol at its default, and ConversionTradeOf copies that field as it finds it.
TradeEntry TradeFromDownload(const records::TradeCacheRec& r, const TradeTextWidths& w) {
    TradeEntry t;
    t.OrderNo = FieldText(r.m_OrderID, 18, true);
    t.TradeNo = FieldText(r.m_TradeId, 18, true);
    t.ExchangeOrderNo = FieldText(r.m_ExchRefNo, w.exchangeOrderNo, w.trimExchangeOrderNo);
    t.ExchangeTradeNo = FieldText(r.m_ExchTradeRefNo, w.exchangeTradeNo, true);
    t.ClientId = FieldText(r.m_OnbehalfOfUser, w.clientId);
    t.UserId = FieldText(r.m_LastModifyUserId, 12);
    t.UniqueSymbol = FieldText(r.m_Symbol, w.uniqueSymbol);
    t.ProductType = r.m_Product;
    t.CIFCode = r.m_CIFCode;
    t.Exchange = r.m_ExDestination;
    t.Side = r.m_OrderVerb;
    t.TradeQuantity = r.m_TradeQty;
    t.TradePrice = r.m_TradePrice;
    t.PositionKind = r.m_CashMargin;
    t.SettlementNo = r.m_settlNo;
    t.Brokerage = r.m_Brokerage;
    t.TradeDate = r.m_ExchLmDate;
    t.TradeTime = r.m_ExchLmTime;
    t.TransDate = r.m_LastModifiedDate;
    t.ReferenceNo = r.m_EightByteValue;
    t.Settlor = FieldText(r.m_ExtraText, 12);
    t.ContractorId = FieldText(r.m_ContractorId, w.contractorId);
    t.BrokerType = r.m_BrokerType;
    if (w.shortSellId > 0) {
        t.ShortSellId = FieldText(r.m_Referenceid, w.shortSellId);
    }
    return t;
}

// Counting the copied entries instead of comparing with start + count avoids overflow when count
// is huge. A start at or past the end gives an empty list.
std::vector<TradeEntry> TradeBook::CopyRange(size_t start, size_t count) const {
    return Read([&](const Book& book) {
        std::vector<TradeEntry> out;
        for (size_t i = start; i < book.size() && out.size() < count; ++i) {
            out.push_back(book.at(i));
        }
        return out;
    });
}

// The text fields are raw pointers that are overwritten without being freed, so a filled row must
// go through FreeTradeRowStrings before it is filled again.
void FillTradeRow(records::TradeRowRec& row, const TradeEntry& t, const TradeRowLookups& x) {
    row.Exchange = t.Exchange;
    row.Side = t.Side;
    row.TradeQuantity = t.TradeQuantity;
    row.TradePrice = t.TradePrice;
    row.PositionKind = t.PositionKind;
    row.TransDate = t.TransDate;
    row.Brokerage = t.Brokerage;
    row.SettlementNo = static_cast<int32_t>(t.SettlementNo);
    row.TradeDate = t.TradeDate;
    row.TradeTime = t.TradeTime;
    row.DisplayProduct = x.displayProduct;
    row.QtyNum = x.factors.values[0];
    row.QtyDem = x.factors.values[1];
    row.PriNum = x.factors.values[2];
    row.PriDem = x.factors.values[3];
    row.TrdLot = x.factors.values[4];
    row.BrokerType = t.BrokerType;
    row.ReferenceNo = platform::WidenBytes(std::to_string(t.ReferenceNo));
    row.ClientId = platform::WidenBytes(t.ClientId);
    row.Symbol = platform::WidenBytes(x.symbol);
    row.TradeNo = platform::WidenBytes(t.TradeNo);
    row.OrderNo = platform::WidenBytes(t.OrderNo);
    row.ExchangeOrderNo = platform::WidenBytes(t.ExchangeOrderNo);
    row.ExchangeTradeNo = platform::WidenBytes(t.ExchangeTradeNo);
    row.Series = platform::WidenBytes(x.series);
    row.UniqueSymbol = platform::WidenBytes(t.UniqueSymbol);
    row.Settlor = platform::WidenBytes(x.settlor);
    row.ContractorId = platform::WidenBytes(x.contractor);
    row.ProductKey = platform::WidenBytes(std::to_string(t.ProductType) + "-" + t.UniqueSymbol);
    row.ShortSellId = platform::WidenBytes(x.shortSellId);
}

// The list has to name the same 13 fields that FillTradeRow sets; one left out would leak with its
// row. Nulling the pointers keeps a second call from freeing the same text twice.
void FreeTradeRowStrings(records::TradeRowRec& row) {
    for (char16_t** text :
         {&row.ReferenceNo, &row.ClientId, &row.Symbol, &row.TradeNo, &row.OrderNo,
          &row.ExchangeOrderNo, &row.ExchangeTradeNo, &row.Series, &row.UniqueSymbol, &row.Settlor,
          &row.ContractorId, &row.ProductKey, &row.ShortSellId}) {
        platform::SysFreeString(*text);
        *text = nullptr;
    }
}

records::ConversionTradeRec ConversionTradeOf(const TradeEntry& t) {
    records::ConversionTradeRec r{};
    r.ProductType = t.ProductType;
    r.CIFCode = t.CIFCode;
    r.Exchange = t.Exchange;
    r.PositionKind = t.PositionKind;
    r.Quantity = t.TradeQuantity;
    r.Side = t.Side;
    r.Price = t.TradePrice;
    SetText(r.UniqueSymbol, t.UniqueSymbol);
    SetText(r.Symbol, t.Symbol);
    SetText(r.ClientId, t.ClientId);
    return r;
}

void WriteTradeLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    Persister writer(file, 0);
    for (const std::string& line : lines) {
        writer.Persist(line);
    }
    // The pause runs while writer is still alive, so its destructor comes half a second after the
    // last line, and the caller is blocked that long even for an empty list.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

// The words are literals, so the view stays valid. An unknown side gives an empty view whose
// data() is null, which must not be used as a C string.
std::string_view SideWord(int32_t side) {
    switch (side) {
        case 0:
            return "Buy";
        case 1:
            return "Sell";
        case 2:
            return "ShortSell";
        default:
            return {};
    }
}

}  // namespace pelk::common
