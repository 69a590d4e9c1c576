// RiskAlerts: the servers' risk-management alerts as texts for the user. Live alerts come as an
// AlertNoticeRec on "RMSALTMSG" (the envelope, then its body), downloaded ones as an
// AlertMessageRec on "ALTDWNLD" (the kind, then the body). Each text goes to the message window
// on "UIORDADDRSP"; a live one also to the alert display on "UIALERTDWN".
//
// The decoding objects and the last client are shared by both topics, so one mutex covers the
// decoding; the texts are formed under it and published after it is released. A body is decoded
// whole before anything is published: a short body or a record count past its bytes publishes
// nothing and writes one ERR line.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "pelk/common/business_handler.h"
#include "pelk/common/lookups.h"
#include "pelk/common/risk_alert_messages.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/export.h"
#include "pelk/platform/library.h"
#include "pelk/platform/log.h"
#include "pelk/platform/paths.h"
#include "pelk/records/downloads.h"
#include "pelk/records/intake.h"
#include "pelk/records/link.h"

namespace riskalerts {
namespace {

namespace pc = pelk::common;
namespace risk = pelk::common::risk;
namespace rec = pelk::records;

constexpr int32_t kAlertTextKind = 3;
constexpr const char* kExceptionFolder = "C:\\Corvane\\Pelk\\Logs";
constexpr const char* kExceptionFile = "RiskAlertsExceptions.txt";

int32_t OnRiskAlert(const char16_t* topic, const char16_t* key, void* data, intptr_t length);
int32_t OnAlertDownload(const char16_t* topic, const char16_t* key, void* data, intptr_t length);

using IsInvestorFn = int32_t();
using GetUserRoleFn = uint8_t();

void Err(const std::string& text) {
    platform::LogLine(platform::LogLevel::Err, "RiskAlerts: " + text);
}

// A text for one destination: true for the message window, false for the alert display.
struct Outgoing {
    bool messageWindow;
    std::string text;
};

class RiskAlertsHandler final : public pc::BusinessHandler {
public:
    static RiskAlertsHandler& GetInstance() { return pc::HandlerInstance<RiskAlertsHandler>(); }

    int32_t Subscribe() override {
        SubscribeTopic("RMSALTMSG", &OnRiskAlert);
        SubscribeTopic("ALTDWNLD", &OnAlertDownload);
        return 0;
    }
    int32_t UnSubscribe() override { return UnSubscribeAll(); }
    int32_t Initialise() override {
        AttachDispatcher();
        const int32_t result = Subscribe();
        const uint32_t store = platform::LoadLibrary("SettingStore.dll");
        if (store != 0) {
            isInvestor_.store(platform::BindProc<IsInvestorFn>(store, "IsInvestor"));
            userRole_.store(platform::BindProc<GetUserRoleFn>(store, "GetUserRole"));
        }
        scrip_.Bind();
        return result;
    }
    int32_t UnInitialise() override { return UnSubscribe(); }

    // The session values, read at every delivery; unbound, the user is neither investor nor
    // dealer of role 1, so only the market interest text goes out.
    bool Investor() const {
        IsInvestorFn* f = isInvestor_.load();
        return f != nullptr && f() == 1;
    }
    uint8_t Role() const {
        GetUserRoleFn* f = userRole_.load();
        return f != nullptr ? f() : 0;
    }
    std::string InstrumentName(std::string_view symbol) const {
        return scrip_.GetAllExchSymbol(symbol);
    }

    void Publish(const std::vector<Outgoing>& texts) const {
        for (const Outgoing& o : texts) {
            platform::Bstr wide(o.text);
            rec::StatusTextRec r{};
            r.Kind = kAlertTextKind;
            r.Text = wide.get();
            const char* topic = o.messageWindow ? "UIORDADDRSP" : "UIALERTDWN";
            SendMsg(topic, &r, sizeof r);
        }
    }

private:
    std::atomic<IsInvestorFn*> isInvestor_{nullptr};
    std::atomic<GetUserRoleFn*> userRole_{nullptr};
    pc::ScripLookups scrip_;
};

// The decoding objects, refilled by every alert of their class, and the last live client.
struct Decoders {
    std::mutex mutex;
    risk::TAlertNotification envelope;
    risk::TMTMAlert mtm;
    risk::TCashAlert cash;
    risk::TDeliveryAlert delivery;
    risk::TDeliveryAlert_rec deliveryRec;
    risk::TOpenInterestAlert openInterest;
    risk::TPriceAlert price;
    risk::TFNOMarginAlert margin;
    std::string lastClient;
};
Decoders& D() {
    static Decoders d;
    return d;
}

template <size_t N, typename... Args>
std::string Format(const char* format, Args... args) {
    std::array<char, N> buffer{};
    std::snprintf(buffer.data(), buffer.size(), format, args...);
    return std::string(buffer.data());
}

// How the session reads an alert: the investor's wording, the dealer's (role 1), or none.
enum class Wording { Investor, Dealer, None };
Wording ChooseWording(bool investor, uint8_t role) {
    if (investor) {
        return Wording::Investor;
    }
    return role == 1 ? Wording::Dealer : Wording::None;
}

// Unpacks a body of a fixed layout; false (and one ERR line) when the body is too short.
template <typename M>
bool Decode(M& message, pc::ConstBytes body, int* offset, const char* what) {
    if (message.Unpack(body, offset) < 0) {
        Err(std::string(what) + ": the alert body of " + std::to_string(body.size()) +
            " bytes does not hold it; dropped");
        return false;
    }
    return true;
}

// The texts of one alert: first for the message window; for a live alert the second for the
// alert display. A downloaded alert sends its first text only.
void AddPair(std::vector<Outgoing>& out, bool downloaded, std::string first, std::string second) {
    out.push_back({true, std::move(first)});
    if (!downloaded) {
        out.push_back({false, std::move(second)});
    }
}

struct Session {
    Wording wording;
    bool downloaded;
};

// Who a dealer's text names: "Investor" and the live alert's client. A downloaded alert carries
// no client, and the last live alert's client may be another investor's, so its text says "an
// investor" instead of leaving the name blank ("Investor  has reached ...").
std::string NamedClient(const Decoders& d, Session s, bool sentenceStart = false) {
    if (s.downloaded || d.lastClient.empty()) {
        return sentenceStart ? "An investor" : "an investor";
    }
    return "Investor " + d.lastClient;
}

void MTMTexts(Decoders& d, pc::ConstBytes body, Session s, std::vector<Outgoing>& out) {
    int offset = 0;
    if (!Decode(d.mtm, body, &offset, "TMTMAlert") || s.wording == Wording::None) {
        return;
    }
    const double loss = static_cast<double>(d.mtm.m_MTMPer) / 100.0;
    const long level = d.mtm.m_CLevel;
    const std::string client = NamedClient(d, s, true);
    if (s.wording == Wording::Investor) {
        AddPair(out, s.downloaded,
                Format<200>(" This is to bring to your notice that your MTM loss is at %4.2lf %%. "
                            "Please square off \r\n your open positions or increase your margin "
                            "resources to keep your positions active.\r\n",
                            loss),
                Format<200>(" This is to bring to your notice that your MTM loss is at %4.2lf %%. "
                            "Please square off your open positions or increase your margin "
                            "resources to keep your positions active.",
                            loss));
    } else {
        AddPair(out, s.downloaded,
                Format<200>("%s has reached level %ld and MTM loss is at %4.2lf %%\r\n",
                            client.c_str(), level, loss),
                Format<200>("%s has reached level %ld and MTM loss is at %4.2lf %%", client.c_str(),
                            level, loss));
    }
}

void CashTexts(Decoders& d, pc::ConstBytes body, Session s, std::vector<Outgoing>& out) {
    int offset = 0;
    if (!Decode(d.cash, body, &offset, "TCashAlert") || s.wording == Wording::None) {
        return;
    }
    const long date = d.cash.m_SettlDate;
    // Whole units, in integer arithmetic; no worth for a settlement of 0 or below.
    const double worth =
        d.cash.m_SettlAmount > 0 ? static_cast<double>(d.cash.m_SettlAmount / 10000) : 0.0;
    const double shortfall = static_cast<double>(d.cash.m_ShortAmount) / 10000.0;
    std::string text =
        s.wording == Wording::Investor
            ? Format<400>(
                  "For cash settlement on %ld worth Rs.%6.2lf  you are falling short by "
                  "Rs. %6.2lf. Please arrange to deliver the funds immediately",
                  date, worth, shortfall)
            : Format<400>(
                  "For cash settlement on %ld worth Rs. %6.2lf, %s is falling "
                  "short by Rs. %6.2lf",
                  date, worth, NamedClient(d, s).c_str(), shortfall);
    AddPair(out, s.downloaded, text, text);
}

void DeliveryTexts(Decoders& d, pc::ConstBytes body, Session s, std::vector<Outgoing>& out) {
    int offset = 0;
    if (!Decode(d.delivery, body, &offset, "TDeliveryAlert")) {
        return;
    }
    const int16_t count = d.delivery.m_NoofRecord;
    if (count < 0) {
        Err("TDeliveryAlert: record count " + std::to_string(count) + "; dropped");
        return;
    }
    if (body.size() - static_cast<size_t>(offset) <
        static_cast<size_t>(count) * risk::TDeliveryAlert_rec::kSize) {
        Err("TDeliveryAlert: " + std::to_string(count) + " records do not fit the " +
            std::to_string(body.size()) + "-byte body; dropped");
        return;
    }
    std::vector<Outgoing> texts;
    for (int16_t i = 0; i < count; ++i) {
        if (!Decode(d.deliveryRec, body, &offset, "TDeliveryAlert_rec")) {
            return;
        }
        if (s.wording == Wording::None) {
            continue;
        }
        const long end = d.deliveryRec.m_sttlenddate;
        const long payable = d.deliveryRec.m_PayableQty;
        const long shortBy = d.deliveryRec.m_Shortby;
        const char* scrip = d.delivery.m_Symbol;
        std::string text =
            s.wording == Wording::Investor
                ? Format<200>(
                      "For stock settlement on %ld on scrip %s for %ld you are falling "
                      "short by %ld.  Please arrange to deliver the stock immediately",
                      end, scrip, payable, shortBy)
                : Format<200>(
                      "For stock settlement on %ld on scrip %s for %ld, %s is "
                      "falling short by %ld",
                      end, scrip, payable, NamedClient(d, s).c_str(), shortBy);
        AddPair(texts, s.downloaded, text, text);
    }
    out.insert(out.end(), texts.begin(), texts.end());
}

void OpenInterestTexts(const RiskAlertsHandler& h, Decoders& d, pc::ConstBytes body, bool publish,
                       bool downloaded, std::vector<Outgoing>& out) {
    int offset = 0;
    if (!Decode(d.openInterest, body, &offset, "TOpenInterestAlert") || !publish) {
        return;
    }
    const std::string name = h.InstrumentName(pc::GetText(d.openInterest.m_Symbol));
    // One text for every user: on the alert display when live, the message window when not.
    out.push_back({downloaded, Format<200>("MarketInterestAlert- AlertLevel %d  for %s  %s",
                                           static_cast<int>(d.openInterest.m_LevelCrossed),
                                           name.c_str(), d.openInterest.m_ExchangeID)});
}

void MarginTexts(Decoders& d, pc::ConstBytes body, Session s, std::vector<Outgoing>& out) {
    int offset = 0;
    if (!Decode(d.margin, body, &offset, "TFNOMarginAlert") || s.wording == Wording::None) {
        return;
    }
    const double credits = static_cast<double>(d.margin.m_CreditGiven) / 10000.0;
    const double total = static_cast<double>(d.margin.m_TotalMargin) / 10000.0;
    const double held = static_cast<double>(d.margin.m_MarginOutOfCredit) / 10000.0;
    const std::string client = NamedClient(d, s, true);
    if (s.wording == Wording::Investor) {
        AddPair(out, s.downloaded,
                Format<300>(" You are on Margin Call in the F&O segment. Credits given to you are "
                            "%6.2lf Total F&O Margins are %6.2lf Margins held out of credit are "
                            "%6.2lf",
                            credits, total, held),
                Format<300>(" You are on Margin Call in the F&O segment. Credits given to you are "
                            "%6.2lf Total F&O Margins \r\nare %6.2lf Margins held out of credit "
                            "are %6.2lf\r\n ",
                            credits, total, held));
    } else {
        AddPair(out, s.downloaded,
                Format<300>("%s is on Margin Call in the F&O segment. Credits given are "
                            "%6.2lf. Total F&O Margins are %6.2lf Margins held out of credit are "
                            "%6.2lf",
                            client.c_str(), credits, total, held),
                Format<300>("%s is on Margin Call in the F&O segment. Credits given are "
                            "%6.2lf.\r\n Total F&O Margins are %6.2lf \r\n Margins held out of "
                            "credit are %6.2lf",
                            client.c_str(), credits, total, held));
    }
}

// The texts of one alert body of a kind; kinds 4 and 6 decode their body and say nothing.
std::vector<Outgoing> AlertTexts(const RiskAlertsHandler& h, Decoders& d, int32_t kind,
                                 pc::ConstBytes body, Session s) {
    std::vector<Outgoing> out;
    switch (kind) {
        case risk::kAlertNone:
            break;
        case risk::kAlertMTM:
            MTMTexts(d, body, s, out);
            break;
        case risk::kAlertCash:
            CashTexts(d, body, s, out);
            break;
        case risk::kAlertDelivery:
            DeliveryTexts(d, body, s, out);
            break;
        case risk::kAlertOpenInterestQuiet:
            OpenInterestTexts(h, d, body, false, s.downloaded, out);
            break;
        case risk::kAlertOpenInterest:
            OpenInterestTexts(h, d, body, true, s.downloaded, out);
            break;
        case risk::kAlertPrice: {
            int offset = 0;
            Decode(d.price, body, &offset, "TPriceAlert");
            break;
        }
        case risk::kAlertFNOMargin:
            MarginTexts(d, body, s, out);
            break;
        default:
            Err("an alert of unknown kind " + std::to_string(kind) + " dropped");
            break;
    }
    return out;
}

// The exception file, in the log folder.
void WriteAlertException(const char* text) {
    if (!platform::CreateDirs(kExceptionFolder)) {
        return;
    }
    const std::filesystem::path path =
        platform::JoinPlainName(platform::MapPath(kExceptionFolder), kExceptionFile);
    if (path.empty()) {
        return;
    }
    std::FILE* file = std::fopen(path.c_str(), "a+");
    if (file == nullptr) {
        return;
    }
    std::array<char, 500> line{};
    std::snprintf(line.data(), line.size(), "Error : %s\n", text);
    std::fputs(line.data(), file);
    std::fclose(file);
}

// Runs one alert's handling; a failure drops the alert with a line in the exception file.
template <typename Body>
int32_t Guarded(Body body) {
    try {
        body();
    } catch (const std::exception& e) {
        Err(std::string("an alert failed: ") + e.what());
        WriteAlertException("RMS Alert Notification Fail...");
    }
    return 0;
}

int32_t OnRiskAlert(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    RiskAlertsHandler& h = RiskAlertsHandler::GetInstance();
    const Wording wording = ChooseWording(h.Investor(), h.Role());
    const pc::ConstBytes block = rec::BlockIn(topic, data, length, 4, sizeof(rec::AlertNoticeRec));
    if (block.empty()) {
        return 0;
    }
    int32_t status = 0;
    std::memcpy(&status, block.data(), sizeof status);
    if (status != 0) {
        return 0;
    }
    return Guarded([&] {
        std::vector<Outgoing> texts;
        {
            Decoders& d = D();
            const std::lock_guard lock(d.mutex);
            int offset = 0;
            if (d.envelope.Unpack(block.subspan(4), &offset) < 0) {
                Err("an alert envelope of " + std::to_string(block.size() - 4) +
                    " bytes does not read; dropped");
                return;
            }
            // The body is read from its own bytes only.
            std::array<uint8_t, 1024> work{};
            const pc::ConstBytes message = d.envelope.GetISerialMessage();
            std::copy(message.begin(), message.end(), work.begin());
            d.lastClient = std::string(d.envelope.GetClientID());
            texts = AlertTexts(h, d, d.envelope.m_AlertType,
                               pc::ConstBytes(work.data(), message.size()), {wording, false});
        }
        h.Publish(texts);
    });
}

int32_t OnAlertDownload(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    RiskAlertsHandler& h = RiskAlertsHandler::GetInstance();
    const Wording wording = ChooseWording(h.Investor(), h.Role());
    const pc::ConstBytes block = rec::BlockIn(topic, data, length, 4, sizeof(rec::AlertMessageRec));
    if (block.empty()) {
        return 0;
    }
    int32_t kind = 0;
    std::memcpy(&kind, block.data(), sizeof kind);
    return Guarded([&] {
        std::vector<Outgoing> texts;
        {
            Decoders& d = D();
            const std::lock_guard lock(d.mutex);
            texts = AlertTexts(h, d, kind, block.subspan(4), {wording, true});
        }
        h.Publish(texts);
    });
}

}  // namespace
}  // namespace riskalerts

PELK_EXPORT int32_t InitialiseRiskAlerts() {
    riskalerts::RiskAlertsHandler::GetInstance().Initialise();
    return 0;
}

PELK_EXPORT int32_t UnInitialiseRiskAlerts() {
    riskalerts::RiskAlertsHandler::GetInstance().UnInitialise();
    return 0;
}
