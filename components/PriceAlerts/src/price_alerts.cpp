// PriceAlerts: the user's price and index alerts, kept in memory and checked against every price
// change ("PRCHNGA") and index change ("INCHNG"); each met alert's text goes to the main program
// on "UIORDADDRSP" and again on "UIALERTDWN". It also forwards the server's private news
// ("PRVTNEWS") to "UINEWS".
//
// Alerts arrive on the window thread and are checked on the feed threads: one mutex covers the
// list and the news decoder. Texts are formed under it and published after it is released.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "pelk/broadcast/market.h"
#include "pelk/common/business_handler.h"
#include "pelk/common/log_binding.h"
#include "pelk/common/lookups.h"
#include "pelk/common/strings.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/export.h"
#include "pelk/platform/library.h"
#include "pelk/platform/log.h"
#include "pelk/records/broadcast.h"
#include "pelk/records/instruments.h"
#include "pelk/records/intake.h"
#include "pelk/records/link.h"

namespace pricealerts {
namespace {

namespace pc = pelk::common;
namespace rec = pelk::records;

constexpr int32_t kAlertTextKind = 3;
constexpr int32_t kPriceAlert = 1;
constexpr int32_t kIndexAlert = 2;
// These condition codes double as column indexes into the text tables of PriceAlertText and
// IndexChange, so renumbering one means reordering those tables and the literals in Met.
constexpr int32_t kEquals = 0;
constexpr int32_t kGreater = 1;
constexpr int32_t kLesser = 2;
constexpr int32_t kPrivateNewsKind = 5;
constexpr size_t kNewsTextRoom = 800;
constexpr size_t kSymbolRoom = 59;

int32_t StoreAlerts(const char16_t* topic, const char16_t* key, void* data, intptr_t length);
int32_t ProcessPriceChng(const char16_t* topic, const char16_t* key, void* data, intptr_t length);
int32_t IndexChange(const char16_t* topic, const char16_t* key, void* data, intptr_t length);
int32_t OnPrivateNews(const char16_t* topic, const char16_t* key, void* data, intptr_t length);

struct AlertSetting {
    int32_t alertType = 0;
    // Which price the alert watches: 0 last price, 1 sell, 2 buy, in the row order of the table in
    // PriceAlertText. IndexChange does not read it, but RemoveAlerts compares it for index alerts
    // too.
    int32_t factor = 0;
    int32_t condition = 0;
    // The trigger as an integer whose scale depends on alertType: a price alert counts
    // ten-thousandths, so 1000000 is 100.00, while an index alert counts hundredths, so 500000 is
    // 5000.00.
    int32_t mPrice = 0;
    int32_t exchange = 0;
    // The key that incoming changes are matched on. Empty means the lookup gave nothing; such an
    // alert is kept and can be cancelled, but both change callbacks skip it.
    std::string uniqueSymbol;
    std::string symbol;
    int32_t segment = 0;
};

class PriceAlertsHandler final : public pc::BusinessHandler {
public:
    static PriceAlertsHandler& GetInstance() { return pc::HandlerInstance<PriceAlertsHandler>(); }

    int32_t Subscribe() override {
        SubscribeTopic("ALERTQ", &StoreAlerts);
        SubscribeTopic("ALCANCEL", &StoreAlerts);
        SubscribeTopic("PRCHNGA", &ProcessPriceChng);
        SubscribeTopic("INCHNG", &IndexChange);
        SubscribeTopic("PRVTNEWS", &OnPrivateNews);
        return 0;
    }
    int32_t UnSubscribe() override { return UnSubscribeAll(); }
    int32_t Initialise() override {
        AttachDispatcher();
        Subscribe();
        scrip_.Bind();
        // A store that does not load is tolerated: the display-exchange entry is then left as it
        // was and Initialise still returns 0.
        const uint32_t store = platform::LoadLibrary("SettingStore.dll");
        if (store != 0) {
            pc::SetDisplayExchEntry(
                platform::BindProc<pc::GetDisplayExchFn>(store, "GetDisplayExch"));
        }
        return 0;
    }
    int32_t UnInitialise() override { return UnSubscribe(); }

    const pc::ScripLookups& scrip() const { return scrip_; }

    void Log(const std::string& text) const {
        if (Logs(2)) {
            WriteLog(2, 2, text);
        }
    }
    // Call this with the state mutex free: a receiver may then send an alert request in return
    // without blocking on a mutex that its own thread holds.
    void PublishAlertText(const std::string& text) const {
        platform::Bstr wide(text);
        rec::StatusTextRec r{};
        r.Kind = kAlertTextKind;
        // The record borrows the wide text, so wide has to live until both SendMsg calls have
        // returned.
        r.Text = wide.get();
        SendMsg("UIORDADDRSP", &r, sizeof r);
        SendMsg("UIALERTDWN", &r, sizeof r);
        Log("<--UIORDADDRSP/UIALERTDWN Called in PriceAlerts --> ");
    }

private:
    pc::ScripLookups scrip_;
};

// Everything the four roads share.
struct State {
    std::mutex mutex;
    // In order of arrival, which is also the order in which the texts of one change are published.
    // A met alert stays until it is cancelled or the list is cleared.
    std::vector<AlertSetting> m_AlertList;
    // One decoder reused for each message; its fields hold the last message unpacked, so they must
    // be copied out before the mutex is released.
    pelk::broadcast::TPUBNEWSQ news{pelk::broadcast::kNetwork};
};
State& S() {
    static State s;
    return s;
}

template <typename... Args>
std::string Format(const char* format, Args... args) {
    // A longer result is cut to 399 characters plus the closing zero, since snprintf is given the
    // buffer's size. The arguments reach a C variadic call, so strings must be passed as c_str().
    std::array<char, 400> buffer{};
    std::snprintf(buffer.data(), buffer.size(), format, args...);
    return std::string(buffer.data());
}

// The unique symbol an alert is kept under: the instrument master's for a price alert, the
// symbol itself for an index alert.
std::string UniqueSymbol(const pc::ScripLookups& scrip, int32_t alertType, int32_t exchange,
                         int32_t segment, const std::string& narrowed, const std::string& trimmed) {
    // Index alerts, and any other type that is not 1, skip the lookups: IndexChange compares the
    // index name itself, such as NIFTY.
    if (alertType != kPriceAlert) {
        return trimmed;
    }
    switch (exchange) {
        case 0:
            if (segment == 2) {
                return scrip.GetUniqSymForNSESymSR(trimmed);
            }
            if (segment == 5 || segment == 1) {
                return scrip.GetDerivUniqueSymbolByProdExch(trimmed, segment, 0);
            }
            return {};
        case 1:
            // This lookup gets the untrimmed text, unlike the others. The segment is not
            // consulted, so a cancel that differs from its alert only in segment still finds the
            // same key.
            return scrip.GetUniqSymForBSESymSR(narrowed);
        case 2:
            return scrip.GetDerivUniqueSymbolByProdExch(trimmed, 8, 2);
        case 3:
            return scrip.GetDerivUniqueSymbolByProdExch(trimmed, 0, 3);
        case 4:
            return scrip.GetDerivUniqueSymbolByProdExch(trimmed, 9, 4);
        case 7:
        case 8:
            return segment == 2 ? scrip.GetUniqSymForNSESymSR(trimmed) : std::string();
        default:
            // A market the lookups do not cover: no price change can meet it.
            return {};
    }
}

// Inserting and cancelling both go through here, so the same request text leads to the same key.
// It takes no lock: the lookups are finished before the list is touched.
AlertSetting SettingOf(const PriceAlertsHandler& h, const rec::AlertRequestRec& r) {
    const std::string narrowed = pc::WideToChar(r.Symbol).substr(0, kSymbolRoom);
    AlertSetting a;
    a.alertType = r.st_AlertType;
    a.factor = r.st_FactorType;
    a.condition = r.st_AlertCondition;
    a.mPrice = r.st_Price;
    a.exchange = r.Exchange;
    a.segment = r.Segment;
    a.symbol = std::string(pc::TrimPad(narrowed, ' '));
    a.uniqueSymbol =
        UniqueSymbol(h.scrip(), a.alertType, a.exchange, a.segment, narrowed, a.symbol);
    return a;
}

// Whether an alert already kept refuses the new one: same unique symbol, price and condition,
// and a trigger that the kept alert already covers (conditions travel as the window sends them:
// 0 equals, 1 greater than, 2 lesser than). An alert with another condition is a different
// alert and is always kept.
bool Refused(const std::vector<AlertSetting>& list, const AlertSetting& n) {
    bool refused = false;
    for (const AlertSetting& a : list) {
        if (a.factor != n.factor && a.uniqueSymbol == n.uniqueSymbol) {
            return false;
        }
        if (a.uniqueSymbol != n.uniqueSymbol || a.condition != n.condition) {
            continue;
        }
        if (a.alertType == kPriceAlert && a.factor >= 0 && a.factor <= 2) {
            // With a kept greater-than alert at 1000000, a new one at 1500000 is refused, because
            // any price above 150.00 already fires the kept one; a new one at 900000 stays,
            // because 95.00 would fire it alone.
            if ((a.condition == kGreater && a.mPrice < n.mPrice) ||
                (a.condition == kLesser && a.mPrice > n.mPrice) ||
                (a.condition == kEquals && a.mPrice == n.mPrice)) {
                refused = true;
            }
        } else if (a.alertType == kIndexAlert && a.condition == kEquals && a.mPrice == n.mPrice) {
            // Index alerts are refused on equality alone: above 5000.00 and above 5100.00 on the
            // same index are both kept, and both fire at 5200.00.
            refused = true;
        }
    }
    return refused;
}

void InsertAlerts(const PriceAlertsHandler& h, const rec::AlertRequestRec& r) {
    const AlertSetting a = SettingOf(h, r);
    h.Log("with in alert dll insert alert symbol[" + a.symbol + "]");
    h.Log("Inside InsertAlerts -- pi_struct->st_AlertType[" + std::to_string(a.alertType) +
          "],pi_struct->st_FactorType [" + std::to_string(a.factor) +
          "],pi_struct->st_AlertCondition [" + std::to_string(a.condition) +
          "],pi_struct->st_Price [" + std::to_string(a.mPrice) + "],lUSymbol[" + a.uniqueSymbol +
          "],lsym[" + a.symbol + "]");
    State& s = S();
    // The duplicate check and the insertion share one lock, so the list cannot change between
    // them. A refused alert is dropped without a message to the sender.
    const std::lock_guard lock(s.mutex);
    if (!Refused(s.m_AlertList, a)) {
        s.m_AlertList.push_back(a);
    }
}

void RemoveAlerts(const PriceAlertsHandler& h, const rec::AlertRequestRec& r) {
    const AlertSetting c = SettingOf(h, r);
    if (c.alertType == kPriceAlert) {
        h.Log("RemoveAlerts alert product[" + std::to_string(c.segment) + "]");
    }
    h.Log("with in alert cancel, uniq symbol[" + c.uniqueSymbol + "] symbol[" + c.symbol + "]");
    State& s = S();
    const std::lock_guard lock(s.mutex);
    for (auto it = s.m_AlertList.begin(); it != s.m_AlertList.end(); ++it) {
        // The segment is not compared directly; it matters only through the key it led to. The
        // price must match exactly: 1000001 does not cancel an alert at 1000000.
        if (it->alertType == c.alertType && it->condition == c.condition &&
            it->mPrice == c.mPrice && it->uniqueSymbol == c.uniqueSymbol &&
            it->exchange == c.exchange && it->factor == c.factor) {
            // Logged before the erase, because erasing destroys the entry; the return follows at
            // once since the iterator is then invalid. One cancel removes at most one alert.
            h.Log("Before Cancel Alert !!!" + it->uniqueSymbol + "," + it->symbol);
            s.m_AlertList.erase(it);
            return;
        }
    }
}

int32_t StoreAlerts(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const PriceAlertsHandler& h = PriceAlertsHandler::GetInstance();
    h.Log("<--with in StoreAlerts callback -->");
    const auto r = rec::RecordIn<rec::AlertRequestRec>(topic, data, length);
    if (!r) {
        return 0;
    }
    const std::string code = rec::TopicText(topic);
    if (code == "ALERTQ") {
        h.Log("<--with in ProcessAlerts -->");
        InsertAlerts(h, *r);
    } else if (code == "ALCANCEL") {
        RemoveAlerts(h, *r);
    }
    return 0;
}

// The text of a met price alert; empty for a factor or condition that has none.
std::string PriceAlertText(const AlertSetting& a, int32_t price) {
    // Rows are the factor, columns the condition, and neither index is checked here.
    // ProcessPriceChng guarantees both: it lets through factors 0 to 2, and Met is true for
    // conditions 0 to 2 alone.
    static constexpr const char* kTexts[3][3] = {
        {"  Alert Details :  %s   Price Equal To LTP Condition @ %s [SetPrice @ %s] for %s",
         "  Alert Details :  %s   Price Greater Than LTP Price @ %s [SetPrice @ %s] for %s",
         "  Alert Details :  %s   Price Lesser Than LTP Price @ %s [SetPrice @ %s] for %s"},
        {"  Alert Details :  %s   Price Equal To Sell Price @ %s [SetPrice @ %s] for %s",
         "  Alert Details :  %s   Price Greater Than Sell Price @ %s [SetPrice @ %s] for %s",
         "  Alert Details :  %s   Price Lesser Than Sell Price @ %s [SetPrice @ %s] for %s"},
        {"  Alert Details :  %s   Price Equal To Buy Price @ %s [SetPrice @ %s] for %s",
         "  Alert Details :  %s   Price Greater Than Buy Price @ %s [SetPrice @ %s] for %s",
         "  Alert Details :  %s    Price Lesser Than Buy Price @ %s [SetPrice @ %s] for %s"},
    };
    // Searching backwards from position 0 can match only at the start, so this is a prefix test. A
    // change to 825025 then reads 82.5025, where two decimals would show 82.50 and hide the
    // difference from a trigger of 82.5000.
    const bool fourDecimals = a.symbol.rfind("FUTCUR", 0) == 0;
    const char* number = fourDecimals ? "%4.4lf" : "%4.2lf";
    const std::string p = Format(number, price / 10000.0);
    const std::string t = Format(number, a.mPrice / 10000.0);
    const std::string exchange = pc::GetDisplayExchangeName(a.segment, a.exchange);
    return Format(kTexts[a.factor][a.condition], a.symbol.c_str(), p.c_str(), t.c_str(),
                  exchange.c_str());
}

// Both comparisons are strict, so with trigger 1000000 a value of 1000000 meets only condition 0.
// A condition outside 0 to 2 is never met, which keeps the text tables within their bounds.
bool Met(int32_t condition, int32_t trigger, int32_t value) {
    return (condition == 1 && trigger < value) || (condition == 2 && value < trigger) ||
           (condition == 0 && trigger == value);
}

int32_t ProcessPriceChng(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const PriceAlertsHandler& h = PriceAlertsHandler::GetInstance();
    const auto r = rec::RecordIn<rec::PriceChangeRec>(topic, data, length);
    if (!r) {
        return 0;
    }
    h.WriteLog(pc::kLogRecord, pc::kLogWarn, "Inside ProcessPriceChng");
    // The change's kind is mapped to the alert's factor: 2 to last price, 1 to sell, 0 to buy. The
    // numbers differ, so comparing Kind with factor directly would check buy alerts against
    // trades.
    const int32_t factor = r->Kind == 2 ? 0 : r->Kind == 1 ? 1 : r->Kind == 0 ? 2 : -1;
    if (factor < 0) {
        return 0;
    }
    // Bounded because a full Instrument field need not end with a zero.
    const std::string unique(r->Instrument, strnlen(r->Instrument, sizeof r->Instrument));
    std::vector<std::string> texts;
    {
        State& s = S();
        const std::lock_guard lock(s.mutex);
        h.WriteLog(pc::kLogRecord, pc::kLogWarn,
                   "Inside CheckAlert List Size m_AlertList [" +
                       std::to_string(s.m_AlertList.size()) + "]");
        for (const AlertSetting& a : s.m_AlertList) {
            // An alert on an instrument the master did not know waits under an empty symbol,
            // which no price change may meet.
            if (a.factor != factor || a.alertType != kPriceAlert || a.uniqueSymbol.empty() ||
                a.uniqueSymbol != unique || !Met(a.condition, a.mPrice, r->Price)) {
                continue;
            }
            if (a.condition == 1 && (a.factor == 0 || a.factor == 2)) {
                h.Log("with in alert dll symbol[" + a.uniqueSymbol + "] product[" +
                      std::to_string(a.segment) + "] Exchange[" + std::to_string(a.exchange) + "]");
            }
            texts.push_back(PriceAlertText(a, r->Price));
        }
    }
    for (const std::string& text : texts) {
        h.PublishAlertText(text);
    }
    return 0;
}

int32_t IndexChange(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const PriceAlertsHandler& h = PriceAlertsHandler::GetInstance();
    const auto r = rec::RecordIn<rec::IndexChangeRec>(topic, data, length);
    if (!r) {
        return 0;
    }
    h.WriteLog(pc::kLogRecord, pc::kLogWarn, "Inside IndexChange");
    static constexpr const char* kTexts[3] = {
        "  Alert Details :  %s  Equal To LTP Condition @ %4.2lf [SetPrice @ %4.2lf] for %s",
        "  Alert Details :  %s  Greater Than Trigger Price @ %4.2lf [SetPrice @ %4.2lf] for %s",
        "  Alert Details :  %s  Lesser Than Trigger Price @ %4.2lf [SetPrice @ %4.2lf] for %s",
    };
    const std::string name(r->IndexName, strnlen(r->IndexName, sizeof r->IndexName));
    std::vector<std::string> texts;
    {
        State& s = S();
        const std::lock_guard lock(s.mutex);
        for (const AlertSetting& a : s.m_AlertList) {
            // The comparison is for the whole name, so NIFTYX does not meet an alert on NIFTY, and
            // the factor plays no part.
            if (a.uniqueSymbol.empty() || a.uniqueSymbol != name ||
                !Met(a.condition, a.mPrice, r->IndexValue)) {
                continue;
            }
            const std::string exchange = pc::GetDisplayExchangeName(a.segment, a.exchange);
            // Index values carry two implied decimals, unlike prices: 499999 is shown as 4999.99.
            // Met has already confined the condition to the table's three entries.
            texts.push_back(Format(kTexts[a.condition], a.symbol.c_str(), r->IndexValue / 100.0,
                                   a.mPrice / 100.0, exchange.c_str()));
        }
    }
    for (const std::string& text : texts) {
        h.PublishAlertText(text);
    }
    return 0;
}

// The news text: the first 800 bytes of the message's text, up to its first zero byte.
std::string NewsText(std::string_view raw) {
    raw = raw.substr(0, kNewsTextRoom);
    // When no zero byte is found, find returns npos and min falls back to the whole piece.
    return std::string(raw.substr(0, std::min(raw.find('\0'), raw.size())));
}

int32_t OnPrivateNews(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const PriceAlertsHandler& h = PriceAlertsHandler::GetInstance();
    const pc::ConstBytes block = rec::BlockIn(topic, data, length, 4, sizeof(rec::PrivateNewsRec));
    if (block.empty()) {
        return 0;
    }
    rec::NewsRec out{};
    std::string headline, text, user, participant;
    {
        State& s = S();
        const std::lock_guard lock(s.mutex);
        pelk::broadcast::TPUBNEWSQ& n = s.news;
        int offset = 0;
        // Unpacking starts after the four bytes in front of the message; the size in the log
        // leaves them out too.
        if (n.Unpack(block.subspan(4), &offset) < 0) {
            platform::LogLine(platform::LogLevel::Err, "PriceAlerts: a private news message of " +
                                                           std::to_string(block.size() - 4) +
                                                           " bytes does not read; dropped");
            return 0;
        }
        // A message without text is dropped silently, even if it has a headline.
        if (n.m_Count < 1) {
            return 0;
        }
        if (static_cast<size_t>(n.m_Count) > kNewsTextRoom) {
            platform::LogLine(platform::LogLevel::Warn, "PriceAlerts: a private news text of " +
                                                            std::to_string(n.m_Count) +
                                                            " bytes; the first 800 are forwarded");
        }
        h.Log("Private News Priority in PriceAlerts -->[" + std::to_string(n.m_Priority) + "]");
        out.Exchange = kPrivateNewsKind;
        out.NewsTime = n.m_NewsTime;
        out.Priority = n.m_Priority;
        headline = pc::GetText(n.m_Headline);
        text = NewsText(n.GetRawData());
        user = pc::GetText(n.m_Usercode);
        participant = pc::GetText(n.m_ParticipantID);
    }
    // These own the wide texts that out points to, so they must outlive the SendMsg call.
    platform::Bstr subject(headline), body(text), client(user), part(participant);
    out.Subject = subject.get();
    out.Text = body.get();
    out.ClientId = client.get();
    out.ParticipantId = part.get();
    h.SendMsg("UINEWS", &out, sizeof out);
    return 0;
}

}  // namespace
}  // namespace pricealerts

PELK_EXPORT int32_t InitialiseAlerts() {
    pricealerts::PriceAlertsHandler::GetInstance().Initialise();
    return 0;
}

// Empties the alert list but leaves the topics subscribed, so alerts sent afterwards are taken
// again; the tests use this to start from an empty list.
PELK_EXPORT int32_t UnInitialiseAlerts() {
    pricealerts::State& s = pricealerts::S();
    pricealerts::PriceAlertsHandler::GetInstance();
    const std::lock_guard lock(s.mutex);
    s.m_AlertList.clear();
    return 0;
}
