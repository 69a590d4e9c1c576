// The risk alerts and the private news the servers push, injected from the control:
//   inject riskalert <kind 0-8> <client> [<value>...]   one ALTMSGNO notification
//   inject privatenews <len> <priority>                 one PUBNEWNO notification
// Each goes to every session in the notification chain. A risk alert's values fill its body in
// field order (kind 1: level, loss in 1/100 %; 2: settlement in 1/10000, shortfall, date;
// 3: records, then payable, short, end date of each; 5: level, symbol; 7: credits, margins,
// held, in 1/10000).
#include <optional>
#include <string>
#include <vector>

#include "families.h"
#include "pelk/common/risk_alert_messages.h"
#include "pelk/gen/indices.h"
#include "pelk/gen/masters.h"
#include "pelk/sim/control.h"
#include "pelk/sim/notifications.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {
namespace {

namespace risk = common::risk;
using Answer = std::optional<std::string>;
using Bytes = std::vector<uint8_t>;

// Pack fills the front of a 1024-byte buffer and returns the number of bytes used, so the vector
// needs its full size before the call and is cut to that length after it. Without the cut, the
// unused zeros would travel as part of the body.
template <typename M>
Bytes Packed(const M& m) {
    Bytes out(1024);
    out.resize(static_cast<size_t>(m.Pack(out)));
    return out;
}

// The value at index i, or the fallback when it is missing.
long Value(ControlArgs a, size_t i, long fallback) {
    if (i >= a.size()) {
        return fallback;
    }
    return ParseControlInt(a[i]).value_or(fallback);
}

// The scrips an alert names when the values give none: the first NSE equity and the first index
// underlying of the simulator's masters.
struct AlertScrips {
    std::string equity;
    std::string underlying = gen::kIndexUnderlyings[0];
};

// Builds the universe anew on each call from the simulator's own seed and date. The symbol is
// copied out because the universe lives only as long as the loop; with no NSE equity in it, the
// equity stays empty.
AlertScrips ScripsOf(const Simulator& simulator) {
    AlertScrips out;
    for (const gen::Instrument& i :
         gen::BuildUniverse(simulator.options().seed, gen::Size::Small, simulator.Date())
             .instruments) {
        if (i.segment == gen::Segment::NseEquity) {
            out.equity = i.symbol;
            break;
        }
    }
    return out;
}

// The body of a kind from the values after the client; empty for a kind without a body.
std::optional<Bytes> AlertBody(int kind, ControlArgs v, const AlertScrips& scrips) {
    switch (kind) {
        case 1: {
            risk::TMTMAlert m;
            common::SetText(m.m_RMSProduct, "EQ");
            m.m_CLevel = static_cast<int16_t>(Value(v, 0, 2));
            // The default 1234 is in 1/100 %, so it reads as 12.34 %.
            m.m_MTMPer = static_cast<int32_t>(Value(v, 1, 1234));
            return Packed(m);
        }
        case 2: {
            risk::TCashAlert m;
            common::SetText(m.m_OfficeId, "HO");
            m.m_SettlAmount = Value(v, 0, 1234567);
            m.m_ShortAmount = Value(v, 1, 56789);
            m.m_SettlDate = static_cast<int32_t>(Value(v, 2, 20240115));
            return Packed(m);
        }
        case 3: {
            risk::TDeliveryAlert h;
            common::SetText(h.m_OfficeId, "HO");
            common::SetText(h.m_Symbol, scrips.equity);
            const long n = Value(v, 0, 1);
            // The count is checked before it is narrowed to 16 bits and before it drives the loop.
            // Zero passes and gives the header alone.
            if (n < 0 || n > 62) {
                return std::nullopt;
            }
            h.m_NoofRecord = static_cast<int16_t>(n);
            // The header is packed first, with its count already set, and the records follow it
            // directly, so the count must equal the number of turns of the loop below.
            Bytes body = Packed(h);
            for (long i = 0; i < n; ++i) {
                risk::TDeliveryAlert_rec r;
                common::SetText(r.m_ExchangeID, "NSE");
                // Each record takes three values after the count: record 0 reads v[1] to v[3],
                // record 1 reads v[4] to v[6]. Values left out fall back one by one, so a count of
                // 2 with nothing after it gives two default records.
                r.m_PayableQty = static_cast<int32_t>(Value(v, 1 + 3 * i, 100));
                r.m_Shortby = static_cast<int32_t>(Value(v, 2 + 3 * i, 10));
                r.m_sttlenddate = static_cast<int32_t>(Value(v, 3 + 3 * i, 20240117));
                const Bytes b = Packed(r);
                body.insert(body.end(), b.begin(), b.end());
            }
            return body;
        }
        case 4:
        // Kinds 4 and 5 share one body layout and read the same values.
        case 5: {
            risk::TOpenInterestAlert m;
            common::SetText(m.m_ExchangeID, "NSE");
            m.m_LevelCrossed = static_cast<int16_t>(Value(v, 0, 1));
            common::SetText(m.m_Symbol, v.size() > 1 ? std::string_view(v[1])
                                                     : std::string_view(scrips.underlying));
            return Packed(m);
        }
        // This kind ignores the values given; only the symbol is filled in.
        case 6: {
            risk::TPriceAlert m;
            common::SetText(m.m_Symbol, scrips.equity);
            return Packed(m);
        }
        case 7: {
            risk::TFNOMarginAlert m;
            m.m_CreditGiven = Value(v, 0, 1000000);
            m.m_TotalMargin = Value(v, 1, 2500000);
            m.m_MarginOutOfCredit = Value(v, 2, 15000);
            return Packed(m);
        }
        default:
            // Kinds 0 and 8 end here.
            return Bytes{};
    }
}

// The private news message in its network-order wire form.
Bytes NewsBody(size_t length, char priority) {
    Bytes w;
    // Writes exactly width bytes: a shorter string is filled up with zeros, a longer one is cut.
    const auto text = [&](std::string_view s, size_t width) {
        for (size_t i = 0; i < width; ++i) {
            w.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
        }
    };
    // Highest byte first: 300 in 2 bytes becomes 01 2C.
    const auto number = [&](uint32_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) {
            w.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    };
    w.push_back('2');
    text("PART01", 18);
    text("DEALER01", 12);
    text("desk@example.org", 30);
    text("Circular on margins", 128);
    w.push_back(static_cast<uint8_t>(priority));
    number(93015, 4);
    number(0, 4);
    // Must equal the number of text bytes the loop below appends; the limit of 1023 in the command
    // keeps it within 2 bytes.
    number(static_cast<uint32_t>(length), 2);
    const std::string line = "Margin rates for the next settlement are revised. ";
    // Repeats the 50-character line until the length is reached: 120 gives it twice, then "Margin
    // rates for the". Length 0 adds nothing.
    for (size_t i = 0; i < length; ++i) {
        w.push_back(static_cast<uint8_t>(line[i % line.size()]));
    }
    number(0, 4);
    return w;
}

// False means that there is no chain or no session, which both commands report as "no session".
// True means only that Send was called at least once.
bool SendToAll(Simulator& simulator, NotificationSpec spec) {
    const auto chain = NotificationsOf(simulator);
    if (chain == nullptr) {
        return false;
    }
    bool sent = false;
    for (const auto& session : simulator.Sessions()) {
        chain->Send(session, {spec});
        sent = true;
    }
    return sent;
}

}  // namespace

void RegisterAlertNoticeControls(Simulator& simulator) {
    simulator.AddControl(ControlVerb::Inject, "riskalert", "<kind 0-8> <client> [<value>...]",
                         [&simulator](ControlArgs a) -> Answer {
                             const auto kind = a.size() >= 2 ? ParseControlInt(a[0]) : std::nullopt;
                             // With fewer than two arguments kind is empty, and the test stops
                             // before it reads a[1].
                             if (!kind || *kind < 0 || *kind > 8 || a[1].size() > 12) {
                                 return std::nullopt;
                             }
                             const AlertScrips scrips = ScripsOf(simulator);
                             const auto body =
                                 AlertBody(static_cast<int>(*kind), a.subspan(2), scrips);
                             if (!body) {
                                 return std::nullopt;
                             }
                             risk::TAlertNotification e;
                             e.SetClientID(a[1]);
                             e.m_AlertType = static_cast<int32_t>(*kind);
                             e.m_AlertDate = simulator.Date();
                             // The body goes in before Pack, which writes the whole notification.
                             e.SetISerialMessage(*body);
                             Bytes wire(1024);
                             wire.resize(static_cast<size_t>(e.Pack(wire)));
                             return SendToAll(simulator, {"ALTMSGNO", std::move(wire)})
                                        ? Answer("ok")
                                        : Answer(ControlError("no session"));
                         });
    simulator.AddControl(
        ControlVerb::Inject, "privatenews", "<len 0-1023> <priority>",
        [&simulator](ControlArgs a) -> Answer {
            const auto length = a.size() == 2 ? ParseControlInt(a[0]) : std::nullopt;
            // The priority must be exactly one character, which makes a[1][0] valid below.
            if (!length || *length < 0 || *length > 1023 || a[1].size() != 1) {
                return std::nullopt;
            }
            return SendToAll(simulator,
                             {"PUBNEWNO", NewsBody(static_cast<size_t>(*length), a[1][0])})
                       ? Answer("ok")
                       : Answer(ControlError("no session"));
        });
}

}  // namespace pelk::sim
