#include "pelk/gen/start_of_day.h"

#include <cstdio>
#include <string>

#include "pelk/common/risk_alert_messages.h"
#include "pelk/gen/indices.h"
#include "pelk/gen/logon_files.h"
#include "pelk/gen/session_date.h"
#include "pelk/platform/files.h"

namespace pelk::gen {
namespace {

constexpr int32_t kAccepted = 5;  // "AC"
constexpr int32_t kRejected = 6;  // "RJ"
constexpr int32_t kRefusedCode = 5;

// Hex of opaque bytes, for the files.
std::string Hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : bytes) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
    return out;
}

template <typename M>
std::string PackedText(const M& m) {
    std::string out(1024, '\0');
    const int n = m.Pack({reinterpret_cast<uint8_t*>(out.data()), out.size()});
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// The packed body of an alert kind as the servers send it; empty for the kinds without one.
// The scrips an alert names: an equity of the day's book by name, and for the open interest
// alerts the unique symbol (the token) of a share whose contracts the book traded, which the
// alert text looks up for its name.
struct AlertScrips {
    std::string equity = "PLKEQ";
    std::string underlying = kIndexUnderlyings[0];
};

// The body of an alert kind; round 1 is a second alert of the kind with other figures.
std::string AlertBody(int32_t type, int32_t date, const AlertScrips& scrips, int round) {
    namespace risk = pelk::common::risk;
    const int32_t more = round + 1;
    switch (type) {
        case 1: {
            risk::TMTMAlert m;
            common::SetText(m.m_RMSProduct, "EQ");
            m.m_CLevel = static_cast<int16_t>(1 + more);
            m.m_MTMPer = 6250 + round * 1250;
            return PackedText(m);
        }
        case 2: {
            risk::TCashAlert m;
            common::SetText(m.m_OfficeId, "HO");
            m.m_SettlAmount = 25000000000LL * more;
            m.m_ShortAmount = 1250000000LL * more;
            m.m_SettlDate = date;
            return PackedText(m);
        }
        case 3: {
            risk::TDeliveryAlert h;
            common::SetText(h.m_OfficeId, "HO");
            common::SetText(h.m_Symbol, scrips.equity);
            h.m_NoofRecord = static_cast<int16_t>(1 + more);
            std::string body = PackedText(h);
            for (int32_t i = 1; i <= h.m_NoofRecord; ++i) {
                risk::TDeliveryAlert_rec r;
                common::SetText(r.m_ExchangeID, i % 2 == 1 ? "NSE" : "BSE");
                r.m_PayableQty = 500 * i * more;
                r.m_Shortby = 50 * i * more;
                r.m_sttlenddate = date;
                body += PackedText(r);
            }
            return body;
        }
        case 4:
        case 5: {
            risk::TOpenInterestAlert m;
            common::SetText(m.m_ExchangeID, "NSE");
            common::SetText(m.m_Symbol, scrips.underlying);
            m.m_LevelCrossed = static_cast<int16_t>(type - 3 + round);
            return PackedText(m);
        }
        case 6: {
            risk::TPriceAlert m;
            common::SetText(m.m_Symbol, scrips.equity);
            m.m_Price = 24500000 + round * 500000;
            m.m_RefPrice = 24000000;
            m.m_Pvoliation = 'Y';
            return PackedText(m);
        }
        case 7: {
            risk::TFNOMarginAlert m;
            common::SetText(m.m_ClientID, "DEALER01");
            m.m_CreditGiven = 5000000000LL * more;
            m.m_TotalMargin = 7500000000LL * more;
            m.m_MarginOutOfCredit = 2500000000LL * more;
            return PackedText(m);
        }
        default:
            return {};
    }
}

}  // namespace

bool IsSpreadOrder(const DayOrder& order, size_t /*n*/) {
    // An order on a spread contract, and only that: a futures order in the spread cache would
    // show in the spread book without legs, and a spread in the futures book.
    return order.product != 2 && order.instrument != nullptr &&
           order.instrument->spreadBuyToken != 0;
}

StartOfDay BuildStartOfDay(const DayBook& book, int32_t sessionDate, uint64_t /*seed*/) {
    StartOfDay day;
    // Every seventh trade's position was converted; every fourth conversion was refused.
    int64_t stamp = 1;
    for (size_t n = 0; n < book.trades.size(); n += 7) {
        const DayTrade& t = book.trades[n];
        DayConversion c;
        c.client = t.order->client;
        c.instrument = t.order->instrument;
        c.product = t.order->product;
        c.exchange = t.order->exchange;
        c.side = t.order->side;
        c.quantity = t.quantity;
        c.tradeDate = sessionDate;
        const bool refused = day.conversions.size() % 4 == 3;
        c.status = refused ? kRejected : kAccepted;
        c.respcode = refused ? kRefusedCode : 0;
        c.transactDate = sessionDate;
        c.stamp = stamp++;
        day.conversions.push_back(std::move(c));
    }
    AlertScrips scrips;
    bool equity = false;
    bool underlying = false;
    for (const DayOrder& o : book.orders) {
        if (o.instrument == nullptr) {
            continue;
        }
        if (!equity && o.instrument->segment == Segment::NseEquity) {
            scrips.equity = o.instrument->symbol;
            equity = true;
        }
        if (!underlying && o.instrument->underlyingToken != 0) {
            scrips.underlying = std::to_string(o.instrument->underlyingToken);
            underlying = true;
        }
    }
    // Two alerts of each kind the servers send (0 to 7) for the demo dealer, each with the
    // real body of its kind: kind 0 has none.
    stamp = 1;
    for (int round = 0; round < 2; ++round) {
        for (int32_t type = 0; type <= 7; ++type) {
            DayAlert a;
            a.user = std::string(kDemoUser);
            a.type = type;
            a.date = sessionDate;
            a.stamp = stamp++;
            a.message = AlertBody(type, sessionDate, scrips, round);
            day.alerts.push_back(std::move(a));
        }
    }
    // The broker's notes of the day to its dealers: short ones, and a circular near the full
    // 1023 characters a news item holds.
    const std::vector<std::string> texts = {
        "Market opens at 09:15 today.",
        "Research desk: morning call on banks and IT at 09:00 on the dealers' line.",
        "Settlement holiday on Friday; delivery obligations move to Monday.   ",
        "Circular to all dealers on the handling of client orders in the last hour of trading. "
        "From Monday every order placed for a client after 15:00 must carry the client's own "
        "instruction, taken on a recorded line or in writing, and the dealer must note the time "
        "of the instruction in the order's remarks. Orders above five lakh rupees in value need "
        "the approval of the branch head before they are released to the exchange; the order "
        "book shows them as requested until the approval is recorded. Market orders in illiquid "
        "scrips (those of the T and Z groups and every scrip whose traded value yesterday was "
        "below ten lakh rupees) are no longer accepted: place a limit order within the day's "
        "price band instead. Square-off of intraday positions begins at 15:15; a position still "
        "open at 15:20 is closed by the risk desk at the market price, and the charges of that "
        "square-off are debited to the client. Questions on this circular go to the compliance "
        "desk on extension 214.",
        "Margin rates for the F&O segment are revised from tomorrow.",
    };
    stamp = 1;
    for (const std::string& text : texts) {
        DayNews n;
        n.text = text.substr(0, 1023);
        n.date = sessionDate;
        n.stamp = stamp++;
        day.news.push_back(std::move(n));
    }
    return day;
}

bool WriteStartOfDay(const Options& options) {
    Options dated = options;
    dated.sessionDate = SessionDate(options);
    const Universe universe = BuildUniverse(dated);
    const DayBook book = BuildDayBook(universe, options.seed);
    const StartOfDay day = BuildStartOfDay(book, dated.sessionDate, options.seed);
    std::string ctod = "client,token,product,exchange,side,quantity,status,response,date,stamp\n";
    for (const DayConversion& c : day.conversions) {
        char line[160];
        std::snprintf(line, sizeof line, "%s,%d,%d,%d,%d,%d,%d,%d,%d,%lld\n", c.client.c_str(),
                      c.instrument->token, c.product, c.exchange, c.side, c.quantity, c.status,
                      c.respcode, c.transactDate, static_cast<long long>(c.stamp));
        ctod += line;
    }
    std::string alerts = "user,type,date,stamp,message\n";
    for (const DayAlert& a : day.alerts) {
        alerts += a.user + "," + std::to_string(a.type) + "," + std::to_string(a.date) + "," +
                  std::to_string(a.stamp) + "," + Hex(a.message) + "\n";
    }
    std::string news = "date,stamp,length,text\n";
    for (const DayNews& n : day.news) {
        news += std::to_string(n.date) + "," + std::to_string(n.stamp) + "," +
                std::to_string(n.text.size()) + "," + Hex(n.text) + "\n";
    }
    return platform::WriteFileAtomic(options.dataFolder / "DAYCTOD.csv", ctod) &&
           platform::WriteFileAtomic(options.dataFolder / "DAYALERTS.csv", alerts) &&
           platform::WriteFileAtomic(options.dataFolder / "DAYNEWS.csv", news);
}

}  // namespace pelk::gen
