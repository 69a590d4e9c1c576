// DerivTradeBook: the day's derivative trades from the start-of-day download ("DRTRDDWLDCACHE")
// and the live trade notices ("DRORDTRDNOTF"), one entry per system trade number; rows for the
// dealer trade books, "CTODTRD" for each new trade, and the save to a file.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pelk/common/business_handler.h"
#include "pelk/common/code_tables.h"
#include "pelk/common/datetime.h"
#include "pelk/common/lookups.h"
#include "pelk/common/strings.h"
#include "pelk/common/trade_book.h"
#include "pelk/common/trade_cache.h"
#include "pelk/platform/export.h"
#include "pelk/platform/log.h"
#include "pelk/platform/paths.h"
#include "pelk/records/caches.h"
#include "pelk/records/deriv_orders.h"
#include "pelk/records/downloads.h"
#include "pelk/records/intake.h"
#include "pelk/records/orders.h"

namespace derivtradebook {
namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pc::FieldText;
using pc::TradeEntry;

// Joins the four bus topics to the callbacks below. It holds no trades itself: those live in
// Trades() and the look-ups in Entries(), so UnInitialise drops the subscriptions without touching
// a stored trade.
class DerivTradeBookHandler final : public pc::BusinessHandler {
public:
    static DerivTradeBookHandler& GetInstance() {
        return pc::HandlerInstance<DerivTradeBookHandler>();
    }
    int32_t Subscribe() override;
    int32_t UnSubscribe() override { return UnSubscribeAll(); }
    int32_t Initialise() override;
    int32_t UnInitialise() override { return UnSubscribe(); }
};

// One set of look-ups shared by the callbacks and the row building. Initialise binds it before
// subscribing, so a message that arrives at once already finds it bound.
pc::TradeCacheLookups& Entries() {
    static pc::TradeCacheLookups bound;
    return bound;
}

void Log(std::string_view text) {
    DerivTradeBookHandler::GetInstance().WriteLog(2, 2, text);
}

class DerivTradeCollection final : public pc::TradeBook {
protected:
    void SendToUI(const Delivery& d) override;
};

// The one book that OnTrade fills, OnSnapshot serves and OnBackup reads. It is built on first use.
DerivTradeCollection& Trades() {
    static DerivTradeCollection book;
    return book;
}

// Turns one stored trade into a row for one asker. Names and factors are looked up afresh from the
// symbol, product and exchange on each delivery, not taken from the entry.
void DerivTradeCollection::SendToUI(const Delivery& d) {
    const TradeEntry& t = d.row;
    const pc::ScripLookups& scrip = Entries().scrip;
    pc::TradeRowLookups x;
    x.factors = scrip.GetNum_demByProdExch(t.UniqueSymbol, t.ProductType, t.Exchange);
    x.symbol = scrip.GetDerivSymbolByProdExch(t.UniqueSymbol, t.ProductType, t.Exchange);
    // A contract without a symbol goes out as one blank, not as an empty text.
    if (x.symbol.empty()) {
        x.symbol = " ";
    }
    x.displayProduct = scrip.GetDisplayProductByProdExch(t.UniqueSymbol, t.ProductType, t.Exchange);
    char line[128];
    std::snprintf(line, sizeof line, "sysmbol------>[%s]", x.symbol.c_str());
    Log(line);
    x.series = "  ";
    x.settlor = t.Settlor;
    x.contractor = t.ContractorId;
    x.shortSellId = " ";  // a derivative trade has none
    rec::TradeRowRec row{};
    pc::FillTradeRow(row, t, x);
    // The order matters: the callback reads the row, the asker's window is then notified, and only
    // after that are the row's strings freed. A callback that wants to keep a text has to copy it
    // before returning.
    d.callback(d.asker, &row);
    pc::NotifyAsker(d.window, 1002);
    pc::FreeTradeRowStrings(row);
}

constexpr pc::TradeTextWidths kWidths{20, true, 20, 12, 13, 15, 0};

TradeEntry FromNotice(const rec::DerivTradeCacheRec& r) {
    TradeEntry t;
    t.OrderNo = FieldText(r.m_PelkOrderID, 18, true);
    t.TradeNo = FieldText(r.m_TradeID, 18, true);
    t.ExchangeOrderNo = FieldText(r.m_SecondaryOrderID, 20, true);
    t.ExchangeTradeNo = FieldText(r.m_ExchTrdRefNO, 20, true);
    t.ClientId = FieldText(r.m_ClientID, 12);
    // The user comes from the settings, not from the notice, so a trade known only by its notice
    // carries this session's user, while a downloaded one brings its own.
    t.UserId = FieldText(Entries().settings.GetUniqueUserID(), 12);
    t.UniqueSymbol = FieldText(r.m_Symbol, 13);
    t.ProductType = r.m_Product;
    t.CIFCode = r.m_CIFCode;
    t.Exchange = r.m_ExDestination;
    t.PositionKind = r.m_CashMargin;
    t.Side = r.m_OrderVerb;
    t.TradeQuantity = r.m_TradeQuantity;
    t.TradePrice = r.m_TradePrice;
    t.SettlementNo = r.m_SettlementNo;
    t.TradeDate = r.m_ExchLMDate;
    t.TradeTime = r.m_ExchLMTime;
    t.TransDate = r.m_LastTransDate;
    t.ReferenceNo = r.m_TimeStamp;
    return t;  // a notice carries no brokerage, settlor, contractor or broker type
}

// Serves both the download and the live notices. Only a message without data returns 1; a stored
// trade, a repeated one, an unreadable one and a failure all return 0.
int32_t OnTrade(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const std::string code = rec::TopicText(topic);
    if (data == nullptr) {
        return 1;
    }
    try {
        auto in = pc::ReadTrade<rec::DerivTradeCacheRec>(
            topic, data, length, {"DRTRDDWLDCACHE", "DRORDTRDNOTF"}, kWidths, &FromNotice);
        // Nothing usable was read, so neither the book nor the conversion message is touched.
        if (!in) {
            return 0;
        }
        TradeEntry& trade = in->trade;
        // The symbol has to be filled in before the trade is copied into the conversion record and
        // stored, as both take it from here.
        trade.Symbol = FieldText(Entries().scrip.GetDerivSymbolByProdExch(
                                     trade.UniqueSymbol, trade.ProductType, trade.Exchange),
                                 45);
        // Built before Store because the trade is moved into the book there and must not be read
        // afterwards.
        const rec::ConversionTradeRec conversion = pc::ConversionTradeOf(trade);
        // Downloaded and notified alike, each trade number counts once for the positions.
        if (Trades().Store(std::move(trade), in->notice)) {
            Log("Trade Download Data Sent to ConversionStore");
            DerivTradeBookHandler::GetInstance().SendMsg("CTODTRD", &conversion, sizeof conversion);
        }
    } catch (const std::exception& e) {
        // The exception ends here, so one bad trade is logged under its topic and the next message
        // is still handled.
        platform::LogLine(platform::LogLevel::Err, code + ": " + e.what());
        return 0;
    }
    Log("Trade Notification Received");
    return 0;
}

// The last argument carries the asker's row callback here, where the other callbacks get a length.
int32_t OnSnapshot(const char16_t*, const char16_t*, void* data, intptr_t rowCallback) {
    try {
        const bool served = pc::ServeTradeSnapshot<TradeEntry>(
            Trades(), data, rowCallback, [](const pc::TradeFilterFields& f) {
                // The filter names a contract, but entries are keyed by unique symbol, so the name
                // is translated before the comparison.
                return Entries().scrip.GetDerivUniqueSymbol(f.uniqueSymbol);
            });
        if (served) {
            Log("Get Snapshot for Trade Cache Received");
        }
    } catch (const std::exception& e) {
        platform::LogLine(platform::LogLevel::Err, std::string("FOTRDSNAP: ") + e.what());
    }
    return 0;
}

// The trading code column: the unique symbol on BSE, else the NSE code of the contract; none
// when the master has none.
std::string TradingCode(const TradeEntry& t) {
    if (t.Exchange == 1) {
        return t.UniqueSymbol;
    }
    const pc::ScripLookups& scrip = Entries().scrip;
    // Product 2 has a look-up of its own that needs only the symbol; the other products are found
    // by symbol, product and exchange.
    const std::string code = t.ProductType == 2 ? scrip.GetNSEUniqSymforNB(t.UniqueSymbol)
                                                : scrip.GetNSETradingcodeByProdExch(
                                                      t.UniqueSymbol, t.ProductType, t.Exchange);
    // The look-ups report a miss with these words. They become an empty text, so the column stays
    // in place but blank.
    return code == "FAIL" || code == "NOCODE" ? std::string() : code;
}

// A yyyy-mm-dd (or yyyy/mm/dd) date as dd/mm/yyyy; another text as it is.
std::string DayMonthYear(std::string text) {
    // The length is tested first, which keeps the indexes in range. "2024-01-25" becomes
    // "25/01/2024"; "2024-01/25" has mixed separators and is returned unchanged.
    if (text.size() == 10 && (text[4] == '-' || text[4] == '/') && text[7] == text[4]) {
        return text.substr(8, 2) + "/" + text.substr(5, 2) + "/" + text.substr(0, 4);
    }
    return text;
}

// Builds one line of 17 fixed columns, followed by the expiry and the strike only when the
// contract has them. Readers find columns by position, so a new one in the middle shifts all that
// follow.
std::string BackupLine(const TradeEntry& t) {
    const pc::ScripLookups& scrip = Entries().scrip;
    std::vector<std::string> fields;
    fields.push_back(t.OrderNo);
    fields.push_back(t.ExchangeOrderNo);
    // The market as the trade book names it: the store files MCX currency and MCD commodities
    // under products of their own.
    fields.push_back(Entries().settings.GetDisplayExch(
        t.Exchange, pc::DisplayExchProduct(t.ProductType, t.Exchange)));
    fields.push_back(t.Symbol);
    // The fifth column is always blank and holds the place of those after it.
    fields.emplace_back();
    fields.push_back(TradingCode(t));
    // Product 2 takes its instrument class from the trade's own CIFCode, the others from the scrip
    // master.
    fields.push_back(t.ProductType == 2 ? std::string(pc::InstrumentClassToCode(t.CIFCode))
                                        : scrip.GetStrCIFCodeforSymbolByProdExch(
                                              t.UniqueSymbol, t.ProductType, t.Exchange));
    fields.push_back(std::to_string(t.SettlementNo));
    // A currency price has four places on every market (0.0025 steps): two would cut it.
    char price[64];
    // Prices are whole ten-thousandths: 1234567 prints as " 123.4567" on exchange 2 or for product
    // 1, and as "   123.46" otherwise, both padded to nine characters.
    std::snprintf(price, sizeof price, t.Exchange == 2 || t.ProductType == 1 ? "%9.4f" : "%9.2f",
                  static_cast<double>(t.TradePrice) / 10000.0);
    fields.emplace_back(price);
    fields.push_back(std::to_string(t.TradeQuantity));
    fields.emplace_back(pc::SideWord(t.Side));
    fields.push_back(t.ClientId);
    fields.push_back(t.ExchangeTradeNo);
    fields.push_back(t.UserId);
    // This is the date at the time of saving, not the trade's own TradeDate.
    fields.push_back(pc::GetDateTextDMY());
    fields.push_back(pc::TimeNumberToText(t.TradeTime));
    // The order's time is not part of the trade and is looked up by order number; an order that is
    // not found prints as 00:00:00:000.
    fields.push_back(pc::TimeNumberToText(Entries().OrderTime(t.OrderNo)));
    // Padding is trimmed first, so an expiry of blanks counts as none and adds no column.
    const std::string expiry(pc::TrimPad(
        scrip.GetExpirystrDateByprodExch(t.UniqueSymbol, t.ProductType, t.Exchange), ' '));
    if (!expiry.empty()) {
        fields.push_back(t.ProductType == 1 ? expiry : DayMonthYear(expiry));
    }
    const int32_t strike =
        scrip.GetStrikePriceBYProdExch(t.UniqueSymbol, t.ProductType, t.Exchange);
    // Futures have no strike, so zero adds no column. A strike of 225000000 prints as " 22500.00".
    if (strike > 0) {
        char text[64];
        std::snprintf(text, sizeof text, "%9.2f", static_cast<double>(strike) / 10000.0);
        fields.emplace_back(text);
    }
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        line += (i == 0 ? "" : ",") + fields[i];
    }
    // With the line break added below, a line never exceeds 1023 characters.
    line.resize(std::min<size_t>(line.size(), 1022));
    return line + "\n";
}

// The separator is always ",", whatever the request carries.
int32_t OnBackup(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    // Each line is built from a copy of the book's entries, and the file is written in one go once
    // all lines are ready. The result is 1 for a saved file and 0 otherwise.
    const bool saved = pc::SaveTradeBook(topic, data, length, [](const rec::TradeBackupRec& r) {
        std::vector<std::string> lines;
        for (const TradeEntry& t : Trades().CopyRange(0, SIZE_MAX)) {
            lines.push_back(BackupLine(t));
        }
        pc::WriteTradeLines(platform::MapPath(pc::WideToChar(r.FilePath)), lines);
    });
    return saved ? 1 : 0;
}

int32_t DerivTradeBookHandler::Subscribe() {
    SubscribeTopic("FOTRDSNAP", &OnSnapshot);
    SubscribeTopic("DRORDTRDNOTF", &OnTrade);
    SubscribeTopic("DRTRDDWLDCACHE", &OnTrade);
    return SubscribeTopic("BACKUPTRD", &OnBackup);
}

int32_t DerivTradeBookHandler::Initialise() {
    AttachDispatcher();
    // Has to come before Subscribe, because the callbacks use these look-ups from their first
    // message on.
    Entries().Bind("DerivOrderBook.dll");
    return Subscribe();
}

}  // namespace
}  // namespace derivtradebook

using namespace derivtradebook;

PELK_EXPORT int32_t InitialiseDerivTradeBook() {
    return pelk::common::InitialiseHandler<DerivTradeBookHandler>();
}

// Clears the book's clients only. The handler's UnInitialise is not called, so the topics stay
// subscribed and later trades are still stored.
PELK_EXPORT int32_t UnInitialiseDerivTradeBook() {
    DerivTradeBookHandler::GetInstance();
    Trades().ClearClients();
    return 0;
}
