// StockTradeBook: the day's equity trades from the start-of-day download ("TRDCACHE") and the
// live trade notices ("ORDTRDNOTF"), one entry per system trade number; snapshots and pushed
// rows for the trade books, the batches the main program pulls after the download, the
// conversion store's "CTODTRD" for each new trade, and the save to a file.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "pelk/common/business_handler.h"
#include "pelk/common/datetime.h"
#include "pelk/common/lookups.h"
#include "pelk/common/strings.h"
#include "pelk/common/trade_book.h"
#include "pelk/common/trade_cache.h"
#include "pelk/platform/export.h"
#include "pelk/platform/library.h"
#include "pelk/platform/log.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/safearray.h"
#include "pelk/records/caches.h"
#include "pelk/records/downloads.h"
#include "pelk/records/intake.h"
#include "pelk/records/orders.h"

namespace stocktradebook {
namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pc::FieldText;
using pc::TradeEntry;

using GetShortSellIdFn = const char*(const rec::TradeNoticeRec*);

// The topic callbacks are free functions with no object passed to them, so they reach this one
// handler through GetInstance whenever they log or send a message. UnInitialise does nothing
// beyond dropping the subscriptions; the book's contents are not touched there.
class TradeCacheHandler final : public pc::BusinessHandler {
public:
    static TradeCacheHandler& GetInstance() { return pc::HandlerInstance<TradeCacheHandler>(); }
    int32_t Subscribe() override;
    int32_t UnSubscribe() override;
    int32_t Initialise() override;
    int32_t UnInitialise() override { return UnSubscribe(); }
};

// Adds one more function pointer to the shared lookups. It is atomic because Initialise stores it
// while FromNotice loads it from a topic callback, and it stays null until the order book library
// has been bound, so a reader must test it before calling.
struct Bound : pc::TradeCacheLookups {
    std::atomic<GetShortSellIdFn*> shortSellId{nullptr};
};

// The function-local static is built on the first call, and C++ makes that construction
// thread-safe, so a callback can use the lookups without depending on static initialisation order.
Bound& Entries() {
    static Bound bound;
    return bound;
}

void Log(std::string_view text) {
    TradeCacheHandler::GetInstance().WriteLog(2, 2, text);
}

// The arguments go through C varargs, so callers must pass c_str() and plain numbers, never a
// std::string. Text longer than 1023 characters is cut by snprintf rather than overrunning the
// buffer.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    char text[1024];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// The book, with the two values the rows depend on: whether the latest trade taken came from
// the download (then stored trades reach no window), and the window of the latest snapshot
// request, which every row's NOTIFY goes to. Both change only under the book's lock.
class EquityTradeBook final : public pc::TradeBook {
public:
    bool downloadFlag = false;
    int32_t latestSnapshot = 0;

protected:
    // Ignores both the row's own window and its filter. If window 100 asks for a snapshot and
    // window 200 asks after it, latestSnapshot is 200 and rows for both filters notify 200. With
    // downloadFlag set, the empty optional means there is no window to tell.
    std::optional<int32_t> NotifyWindow(int32_t, const Filter&) const override {
        if (downloadFlag) {
            return std::nullopt;
        }
        return latestSnapshot;
    }
    void SendToUI(const Delivery& d) override;
};

EquityTradeBook& Trades() {
    static EquityTradeBook book;
    return book;
}

// Gathers everything a row needs from outside the trade entry. SendToUI and TradeBookDownloadData
// both build their rows through it, so pushed and pulled rows show the same values.
pc::TradeRowLookups LookUp(const TradeEntry& t) {
    const pc::ScripLookups& scrip = Entries().scrip;
    pc::TradeRowLookups x;
    x.displayProduct = scrip.GetDisplayProduct(t.UniqueSymbol);
    // The factors are looked up by the display product found on the line above, not by the trade's
    // ProductType, so these two calls must keep their order.
    x.factors = scrip.GetNum_demByProdExch(t.UniqueSymbol, x.displayProduct, t.Exchange);
    x.symbol = scrip.GetEquitySymbol(t.UniqueSymbol);
    x.series = scrip.GetEquitySeries(t.UniqueSymbol);
    // An empty settlor or contractor becomes a single space, so the row text is never empty. The
    // short sell id gets the same space unless Side is 1, even when the entry holds an id.
    x.settlor = t.Settlor.empty() ? " " : t.Settlor;
    x.contractor = t.ContractorId.empty() ? " " : t.ContractorId;
    x.shortSellId = t.Side == 1 ? t.ShortSellId : " ";
    return x;
}

// Delivers one row: fill it, hand it to the asker's callback, then notify the window. The data
// goes first so that the window already has the row when the notification reaches it.
void EquityTradeBook::SendToUI(const Delivery& d) {
    const TradeEntry& t = d.row;
    rec::TradeRowRec row{};
    const pc::TradeRowLookups looked = LookUp(t);
    pc::FillTradeRow(row, t, looked);
    Log(
        Format("uniqe sysmbol at eqtrade cache %s ExchangeTrade ref -->[%s] PelkOrderRefno-->[%s] "
               "TradeID-->[%s] OrderId-->[%s] Exchange in Trade Cache---[%d]",
               t.UniqueSymbol.c_str(), t.ExchangeTradeNo.c_str(), t.ExchangeOrderNo.c_str(),
               t.TradeNo.c_str(), t.OrderNo.c_str(), t.Exchange));
    Log(Format("Settlor id set to vb %s", t.Settlor.c_str()));
    d.callback(d.asker, &row);
    Log("After update tradebook");
    pc::NotifyAsker(d.window, 1002);
    Log("After Sendmsg");
    // The row's strings are released here, after the callback has returned, so the callback must
    // copy what it wants to keep.
    pc::FreeTradeRowStrings(row);
}

constexpr pc::TradeTextWidths kWidths{30, false, 30, 25, 12, 14, 27};

TradeEntry FromNotice(const rec::TradeNoticeRec& r) {
    TradeEntry t;
    t.OrderNo = FieldText(r.m_PelkOrderCode, 18, true);
    t.TradeNo = FieldText(r.m_PelkTradeNo, 18, true);
    t.ExchangeOrderNo = FieldText(r.m_ExchangeOrderNo, 30);
    t.ExchangeTradeNo = FieldText(r.m_ExchangeTradeNo, 30, true);
    t.ClientId = FieldText(r.m_OnBehalfOfUser, 25);
    // The user id comes from the settings; the notice's own user field, m_OnBehalfOfUser, fills
    // ClientId instead.
    t.UserId = FieldText(Entries().settings.GetUniqueUserID(), 12);
    t.UniqueSymbol = FieldText(r.m_Symbol, 12);
    t.ProductType = r.m_Product;
    t.CIFCode = r.m_CIFCode;
    t.Exchange = r.m_Exchange;
    t.Side = r.m_OrderVerb;
    t.TradeQuantity = r.m_TradeQuantity;
    t.TradePrice = r.m_TradePrice;
    t.PositionKind = r.m_CashMargin;
    t.SettlementNo = r.m_SettlementNo;
    t.Brokerage = 0;  // a notice carries none
    t.TradeDate = r.m_ExchgLMDate;
    t.TradeTime = r.m_ExchgLMTime;
    t.TransDate = r.m_TransDate;
    t.ReferenceNo = r.m_Timestamp;
    t.Settlor = FieldText(r.m_Settid, 12);
    t.ContractorId = FieldText(r.m_ContractorId, 14);
    t.BrokerType = r.m_BrokerType;
    // The pointer is loaded once into a local, so the null test and the call use the same value.
    // With no function bound ShortSellId keeps its default, and a null result is turned into empty
    // text before FieldText sees it.
    if (GetShortSellIdFn* fn = Entries().shortSellId.load()) {
        const char* id = fn(&r);
        t.ShortSellId = FieldText(id == nullptr ? "" : id, 27);
    }
    return t;
}

// Serves both the download and the live notices. ReadTrade turns either record into the same
// TradeEntry and reports through its notice flag which one it was; an empty result is dropped
// quietly. Standard exceptions are logged under the topic's code instead of escaping into the
// dispatcher.
int32_t OnTrade(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const std::string code = rec::TopicText(topic);
    if (data == nullptr) {
        return 0;
    }
    try {
        auto in = pc::ReadTrade<rec::TradeNoticeRec>(
            topic, data, length, {"TRDCACHE", "ORDTRDNOTF"}, kWidths, &FromNotice);
        if (!in) {
            return 0;
        }
        const bool download = !in->notice;
        TradeEntry& trade = in->trade;
        // Neither the conversion record nor the stored entry is made until the symbol is filled
        // in, so both carry it.
        trade.Symbol = FieldText(Entries().scrip.GetEquitySymbol(trade.UniqueSymbol), 23);
        // Must be built before Store, because the entry is moved into the book there and can no
        // longer be read afterwards.
        const rec::ConversionTradeRec conversion = pc::ConversionTradeOf(trade);
        EquityTradeBook& book = Trades();
        // The lambda hands Store the change to downloadFlag so that it happens under the book's
        // lock together with the insert. Setting the flag outside would let another thread's trade
        // pair with the wrong value.
        const bool added = book.Store(std::move(trade), false,
                                      [&book, download] { book.downloadFlag = download; });
        // Each trade number counts once for the conversion positions, downloaded or notified
        // and however often it arrives: after a restart the day's trades come only by the
        // download, and the local positions must still hold them.
        if (added) {
            Log("Trade Download Data Sent to ConversionStore");
            TradeCacheHandler::GetInstance().SendMsg("CTODTRD", &conversion, sizeof conversion);
        }
    } catch (const std::exception& e) {
        platform::LogLine(platform::LogLevel::Err, code + ": " + e.what());
    }
    return 0;
}

int32_t OnSnapshot(const char16_t*, const char16_t*, void* data, intptr_t rowCallback) {
    try {
        EquityTradeBook& book = Trades();
        // The first lambda resolves the filter's symbol for the exchange asked for; the second
        // records the asker as the window that NotifyWindow will return from then on.
        const bool served = pc::ServeTradeSnapshot<TradeEntry>(
            book, data, rowCallback,
            [](const pc::TradeFilterFields& f) {
                return Entries().scrip.UniqueSymbolOnExchange(f.uniqueSymbol, f.exchange);
            },
            [&book](int32_t asker) { book.latestSnapshot = asker; });
        if (served) {
            Log("Get Snapshot for Trade Cache Received");
        }
    } catch (const std::exception& e) {
        platform::LogLine(platform::LogLevel::Err, std::string("TRDSNAP: ") + e.what());
    }
    return 0;
}

int32_t OnRemove(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    // RecordIn gives an empty optional when the message does not hold a window number, and the
    // request is then ignored.
    if (const auto window = rec::RecordIn<int32_t>(topic, data, length)) {
        Trades().RemoveFromFilter(*window);
    }
    return 0;
}

// The count is taken from the book itself, not from the message, so trades that arrived as live
// notices are included in the total sent on.
int32_t OnDownloadEnd(const char16_t*, const char16_t*, void*, intptr_t) {
    const auto count = static_cast<int32_t>(Trades().RowCount());
    Log(Format("<- Data send to UI Total Trade reccount[%d]", count));
    TradeCacheHandler::GetInstance().SendMsg("UITRDWLDEND", &count, sizeof count);
    return 0;
}

// One line of the trade book file.
std::string TradeLine(const TradeEntry& t, const std::string& d) {
    const pc::ScripLookups& scrip = Entries().scrip;
    std::string line;
    line += t.OrderNo + d;
    Log("Inside getTradeBuff 1");
    line += t.ExchangeTradeNo + d;
    Log("Inside getTradeBuff 2");
    line += Entries().settings.GetDisplayExch(t.Exchange, t.ProductType) + d;
    Log("Inside getTradeBuff 3");
    line += t.Symbol + d;
    Log("Inside getTradeBuff 4");
    line += scrip.GetEquitySeries(t.UniqueSymbol) + d;
    Log("Inside getTradeBuff 5");
    // Exchange 1 writes the unique symbol as it stands. Other exchanges need a looked-up code,
    // where the text "FAIL" stands for no result and must not reach the file.
    if (t.Exchange == 1) {
        line += t.UniqueSymbol;
    } else if (const std::string code = scrip.GetNSEUniqSymforNB(t.UniqueSymbol); code != "FAIL") {
        line += code;
    }
    Log("Inside getTradeBuff 6");
    line += scrip.GetCIFCodeforSymbol_str(t.UniqueSymbol) + d;
    Log("Inside getTradeBuff 7");
    line += std::to_string(t.SettlementNo) + d;
    // Prices are held in ten-thousandths, so 1234500 is written as 123.45, padded on the left to
    // nine characters.
    line += Format("%9.2f", static_cast<double>(t.TradePrice) / 10000.0) + d;
    Log("Inside getTradeBuff 8");
    line += std::to_string(t.TradeQuantity) + d;
    line += std::string(pc::SideWord(t.Side)) + d;
    Log("Inside getTradeBuff 9");
    line += t.ClientId + d + t.ExchangeTradeNo + d + t.UserId + d;
    line += pc::GetDateTextDMY() + d;
    Log("Inside getTradeBuff 10");
    line += pc::TimeNumberToText(t.TradeTime) + d;
    line += pc::TimeNumberToText(Entries().OrderTime(t.OrderNo)) + "\n";
    Log("Inside getTradeBuff 11");
    // The min keeps resize from padding a short line with null characters; only a line above 1023
    // bytes is changed.
    line.resize(std::min<size_t>(line.size(), 1023));
    return line;
}

// Works on a copy of the whole book, SIZE_MAX meaning no limit, so the lookups and the file
// writing run on entries that later trades cannot alter.
void WriteTradeBackup(const std::string& path, const std::string& delimiter) {
    const std::vector<TradeEntry> trades = Trades().CopyRange(0, SIZE_MAX);
    std::vector<std::string> lines;
    lines.reserve(trades.size());
    for (const TradeEntry& t : trades) {
        // An empty delimiter is shown as a space, since indexing it would give a null character
        // and end the log text early.
        Log(Format("Before getTradeBuff Delimitor[%c]", delimiter.empty() ? ' ' : delimiter[0]));
        lines.push_back(TradeLine(t, delimiter));
        Log(lines.back());
        Log("After getTradeBuff");
        Log("After getSyncObject");
        Log("After Persist");
        Log("After lstiter");
    }
    pc::WriteTradeLines(platform::MapPath(path), lines);
    Log("After Sleep");
    Log("Before lTradePricePersister");
    Log("After lTradePricePersister");
}

int32_t OnBackup(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    pc::SaveTradeBook(topic, data, length, [](const rec::TradeBackupRec& r) {
        const std::string path = pc::WideToChar(r.FilePath);
        const std::string delimiter = pc::WideToChar(r.Delimiter);
        WriteTradeBackup(path, delimiter);
        Log(Format("Before getTradeBuff Delimitor[%s]FileName[%s]", delimiter.c_str(),
                   path.c_str()));
        Log("AfterDelete");
    });
    return 0;
}

struct Topic {
    const char* code;
    rec::TopicCallback callback;
};
// Subscribe walks this table, but UnSubscribe keeps its own list of codes, so a topic added here
// must be added there too unless it should stay subscribed.
constexpr Topic kTopics[] = {
    {"TRDSNAP", &OnSnapshot}, {"TRDCACHE", &OnTrade},   {"ORDTRDNOTF", &OnTrade},
    {"BACKUPTRD", &OnBackup}, {"REMOEQTRD", &OnRemove}, {"TRDWLDEND", &OnDownloadEnd},
};

int32_t TradeCacheHandler::Subscribe() {
    int32_t result = 0;
    for (const Topic& topic : kTopics) {
        result = SubscribeTopic(topic.code, topic.callback);
    }
    return result;
}

// The download end stays subscribed.
int32_t TradeCacheHandler::UnSubscribe() {
    for (const char* code : {"TRDCACHE", "TRDSNAP", "ORDTRDNOTF", "BACKUPTRD", "REMOEQTRD"}) {
        UnSubscribeTopic(code);
    }
    return 0;
}

// The libraries are bound before subscribing because a trade can arrive as soon as the topics are
// live, and OnTrade uses the lookups at once. If Bind returns 0 for the order book, the short sell
// pointer is set to null and notices are taken without an id.
int32_t TradeCacheHandler::Initialise() {
    AttachDispatcher();
    Bound& bound = Entries();
    const uint32_t orders = bound.Bind("StockOrderBook.dll");
    bound.shortSellId =
        orders == 0 ? nullptr : platform::BindProc<GetShortSellIdFn>(orders, "GetShortSellId");
    return Subscribe();
}

}  // namespace
}  // namespace stocktradebook

using namespace stocktradebook;

PELK_EXPORT int32_t InitialiseTradeCache() {
    return pelk::common::InitialiseHandler<TradeCacheHandler>();
}

PELK_EXPORT int32_t UnInitialiseTradeCache() {
    TradeCacheHandler::GetInstance();
    Trades().ClearClients();
    return 0;
}

// Fills the caller's array with the trades from list position *start, at most as many as the
// array holds; *count receives the number written. Each row's strings belong to the array.
PELK_EXPORT int32_t TradeBookDownloadData(platform::SafeArray** rows, int32_t* count,
                                          const int32_t* start) {
    if (rows == nullptr || *rows == nullptr || count == nullptr || start == nullptr) {
        return 0;
    }
    platform::SafeArray& array = **rows;
    // Rows are placed elementSize bytes apart, so larger elements are accepted but smaller ones
    // would make rows overlap and run past the array's end. With elements of 200 bytes, the third
    // row starts at byte 400.
    if (array.data == nullptr || array.elementSize < sizeof(rec::TradeRowRec)) {
        platform::LogLine(platform::LogLevel::Err,
                          "TradeBookDownloadData: the array's elements are not trade rows");
        *count = 0;
        return 0;
    }
    // A negative start is read as 0. With 250 trades and an array of 100, starts of 0, 100 and 200
    // fill 100, 100 and 50 rows.
    const size_t from = *start < 0 ? 0 : static_cast<size_t>(*start);
    const std::vector<TradeEntry> trades = Trades().CopyRange(from, array.count);
    auto* bytes = static_cast<uint8_t*>(array.data);
    int32_t written = 0;
    for (const TradeEntry& t : trades) {
        auto* row = reinterpret_cast<rec::TradeRowRec*>(bytes + static_cast<size_t>(written) *
                                                                    array.elementSize);
        *row = rec::TradeRowRec{};
        // A failure is logged and the slot is still counted, so the rows after it keep their
        // trade's place in the list. Unlike SendToUI, the strings are not freed here, as they now
        // belong to the array.
        try {
            pc::FillTradeRow(*row, t, LookUp(t));
        } catch (const std::exception& e) {
            platform::LogLine(platform::LogLevel::Err,
                              std::string("TradeBookDownloadData: ") + e.what());
        }
        ++written;
    }
    Log(Format("<- Data send to UI after Tradecache donwload -> rec count [%d] startpos[%ld]",
               written, static_cast<long>(*start)));
    *count = written;
    return 0;
}
