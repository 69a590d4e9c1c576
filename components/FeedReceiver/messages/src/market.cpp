/*
 * Packs, unpacks and dumps the market-level messages: news, market status, header responses, trade
 * totals and a news request. A Pack hands PackVia the wire size and a callback that writes the
 * fields in order; an Unpack hands UnpackVia the callback that reads them. The two news messages
 * end in, or contain, a text whose length travels in front of it, and that length is checked both
 * when reading and when packing. The byte order is fixed for each message, except that reading a
 * TPUBNEWSQ follows the order given to its constructor.
 */
#include "pelk/broadcast/market.h"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace pelk::broadcast {

namespace ct = common;

// A counted text: exactly `count` bytes into a zero-filled field of `capacity` + 1 bytes.
static bool ReadCountedText(WireReader& r, int16_t count, char* text, size_t capacity) {
    // The count comes off the wire, so it is checked before any copying: a negative one would
    // become a huge size_t, and one above capacity would run past the field. A count equal to
    // capacity is accepted.
    if (count < 0 || static_cast<size_t>(count) > capacity) {
        r.Fail();
        return false;
    }
    // Clearing the extra byte too keeps a text of full capacity zero-terminated, and nothing of a
    // longer earlier text remains. If the input then proves too short, the field is already empty.
    std::memset(text, 0, capacity + 1);
    const ConstBytes bytes = r.UnpackBytes(static_cast<size_t>(count));
    if (!r.ok()) {
        return false;
    }
    // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!bytes.empty()) {
        std::memcpy(text, bytes.data(), bytes.size());
    }
    return true;
}

// ---- TMarketNews ----

bool TMarketNews::ReadFrom(WireReader& r) {
    // The fixed fields must come first, as the last of them, m_RawDataLength, says how many text
    // bytes follow. The && stops the text from being read with a length that never arrived.
    return Read(r, kLittle, CodeIn{m_ExDestination, ct::kExchange3, 4},
                CodeIn{m_RoutingType, ct::kRoutingType, 1}, m_ParticipantID,
                CodeIn{m_Priority, ct::kPriority, 1}, m_ClientID, m_Subject, m_ExtraValue,
                m_OrgTime, m_RawDataLength) &&
           ReadCountedText(r, m_RawDataLength, m_RawData, kMaxText);
}

int TMarketNews::Unpack(ConstBytes in, int* offset) {
    return UnpackVia(*this, in, offset,
                     [](TMarketNews& m, WireReader& r) { return m.ReadFrom(r); });
}

int TMarketNews::Pack(MutableBytes out) const {
    const size_t length = m_RawDataLength < 0 ? 0 : static_cast<size_t>(m_RawDataLength);
    // Refuses with 0 before PackVia is called, so nothing is written. A negative length was turned
    // into zero above, which keeps the logged size from becoming a huge number.
    if (m_RawDataLength < 0 || m_RawDataLength > kMaxText) {
        LogPackRefused("TMarketNews", kFixedSize + length, kScratchSize);
        return 0;
    }
    // The size covers only the text in use: 10 characters need kFixedSize + 10 bytes, not the
    // whole field. The field order repeats that of ReadFrom, so the two lists have to change
    // together.
    return PackVia("TMarketNews", kFixedSize + length, out, [&](WireWriter& w) {
        return Write(w, kLittle, CodeOut{m_ExDestination, ct::kExchange, 4},
                     CodeOut{m_RoutingType, ct::kRoutingType, 1}, m_ParticipantID,
                     CodeOut{m_Priority, ct::kPriority, 1}, m_ClientID, m_Subject, m_ExtraValue,
                     m_OrgTime, m_RawDataLength) &&
               w.PackBytes(common::AsBytes(m_RawData, length));
    });
}

std::string_view TMarketNews::GetRawData() const {
    // The max comes before the cast: a length of -5 becomes 0 and gives an empty view, while
    // casting it first would end up at kMaxText. The view points into this object and lasts no
    // longer than it.
    return {m_RawData,
            std::clamp<size_t>(static_cast<size_t>(std::max<int16_t>(m_RawDataLength, 0)), 0,
                               kMaxText)};
}

void TMarketNews::GetClassName(std::span<char> out) const {
    ct::CopyClassName("TMarketNews", out);
}

void TMarketNews::Dump(std::ostream& out) const {
    Title(out, " Dump of MarketNews--> ");
    Line(out, " m_ExDestination-", m_ExDestination);
    Line(out, " m_RoutingType ", m_RoutingType);
    Line(out, " m_ParticipantID ", TextOf(m_ParticipantID));
    Line(out, " m_Priority ", m_Priority);
    Line(out, " m_ClientID-", TextOf(m_ClientID));
    Line(out, " m_OrgTime ", m_OrgTime);
    Line(out, " m_Subject-", TextOf(m_Subject));
    Line(out, " m_RawDataLength ", m_RawDataLength);
    Line(out, " m_RawData-", TextOf(m_RawData));
}

// ---- TMarketStatus ----

int TMarketStatus::Pack(MutableBytes out) const {
    // m_ExDestination goes out as plain characters here, not through an exchange table as in
    // TMarketNews, and Unpack reads it back the same way.
    return PackVia("TMarketStatus", kSize, out, [this](WireWriter& w) {
        return Write(w, kLittle, CodeOut{m_StatusType, ct::kMbi, 1}, m_StatusID, m_ExDestination,
                     CodeOut{m_Product, ct::kProduct, 2},
                     CodeOut{m_CIFCode, ct::kInstrumentClass, 3},
                     CodeOut{m_TradSesStatus, ct::kMarketPhase, 2}, m_TradSesStartTim,
                     m_TradSesEndTim, m_OrigTime);
    });
}

int TMarketStatus::Unpack(ConstBytes in, int* offset) {
    return UnpackVia(*this, in, offset, [](TMarketStatus& m, WireReader& r) {
        return Read(r, kLittle, CodeIn{m.m_StatusType, ct::kMbi, 1}, m.m_StatusID,
                    m.m_ExDestination, CodeIn{m.m_Product, ct::kProduct, 2},
                    CodeIn{m.m_CIFCode, ct::kInstrumentClass, 3},
                    CodeIn{m.m_TradSesStatus, ct::kMarketPhase, 2}, m.m_TradSesStartTim,
                    m.m_TradSesEndTim, m.m_OrigTime);
    });
}

void TMarketStatus::GetClassName(std::span<char> out) const {
    ct::CopyClassName("TMarketStatus", out);
}

void TMarketStatus::Dump(std::ostream& out) const {
    Title(out, " Dump of MarketStatus--> ");
    Line(out, " m_ExDestination-", TextOf(m_ExDestination));
    Line(out, " m_StatusType ", m_StatusType);
    Line(out, " m_StatusID ", TextOf(m_StatusID));
    Line(out, " m_Product ", m_Product);
    Line(out, " m_CIFCode ", m_CIFCode);
    Line(out, " m_TradSesStatus ", m_TradSesStatus);
    Line(out, " m_TradSesStartTim ", m_TradSesStartTim);
    Line(out, " m_TradSesEndTim ", m_TradSesEndTim);
    Line(out, " m_OrigTime ", m_OrigTime);
}

// ---- TMktHeaderResponse ----

int TMktHeaderResponse::Pack(MutableBytes out) const {
    return PackVia("TMktHeaderResponse", kSize, out, [this](WireWriter& w) {
        return Write(w, kLittle, CodeOut{m_ExDestination, ct::kExchange, 4},
                     CodeOut{m_IdxReqType, ct::kReqType, 1});
    });
}

int TMktHeaderResponse::Unpack(ConstBytes in, int* offset) {
    return UnpackVia(*this, in, offset, [](TMktHeaderResponse& m, WireReader& r) {
        return Read(r, kLittle, CodeIn{m.m_ExDestination, ct::kExchange3, 4},
                    CodeIn{m.m_IdxReqType, ct::kReqType, 1});
    });
}

void TMktHeaderResponse::GetClassName(std::span<char> out) const {
    ct::CopyClassName("TMktHeaderResponse", out);
}

void TMktHeaderResponse::Dump(std::ostream& out) const {
    Title(out, " Dump of MktHeaderResponse--> ");
    Line(out, " m_ExDestination ", m_ExDestination);
    Line(out, " m_IdxReqType ", m_IdxReqType);
}

// ---- TMktWiseRec ----

int TMktWiseRec::Pack(MutableBytes out) const {
    return PackVia("TMktWiseRec", WireSize(), out, [this](WireWriter& w) {
        // m_TotalTurnover exists only in the answer form and sits in the middle of the record,
        // hence the three steps. WireSize() has to count the same fields for the same form.
        return Write(w, kNetwork, m_TotalTrades, m_TotalVolume) &&
               (!answerForm || Write(w, kNetwork, m_TotalTurnover)) &&
               Write(w, kNetwork, m_Gainers, m_Losers, m_Unchanged);
    });
}

int TMktWiseRec::Unpack(ConstBytes in, int* offset) {
    return UnpackVia(*this, in, offset, [](TMktWiseRec& m, WireReader& r) {
        // Nothing read here tells the two forms apart, so answerForm has to be set before the
        // call. With the wrong form, m_Gainers would be taken from the turnover's bytes.
        return Read(r, kNetwork, m.m_TotalTrades, m.m_TotalVolume) &&
               (!m.answerForm || Read(r, kNetwork, m.m_TotalTurnover)) &&
               Read(r, kNetwork, m.m_Gainers, m.m_Losers, m.m_Unchanged);
    });
}

void TMktWiseRec::GetClassName(std::span<char> out) const {
    ct::CopyClassName("TMktWiseRec", out);
}

void TMktWiseRec::Dump(std::ostream& out) const {
    Title(out, " Dump of MarketWise--> ");
    Line(out, " m_TotalTrades ", m_TotalTrades);
    Line(out, " m_TotalVolume ", m_TotalVolume);
    Line(out, "m_Gainers ", m_Gainers);
    Line(out, "m_Losers ", m_Losers);
    Line(out, "m_Unchanged ", m_Unchanged);
}

// ---- TBoardWiseRec ----

int TBoardWiseRec::Pack(MutableBytes out) const {
    return PackVia("TBoardWiseRec", kSize, out, [this](WireWriter& w) {
        // This record is in network order, unlike the news and status messages above; Unpack must
        // name the same order and the same fields.
        return Write(w, kNetwork, m_BoardId, m_TotalTrades, m_TotalVolume, m_EightByteValue);
    });
}

int TBoardWiseRec::Unpack(ConstBytes in, int* offset) {
    return UnpackVia(*this, in, offset, [](TBoardWiseRec& m, WireReader& r) {
        return Read(r, kNetwork, m.m_BoardId, m.m_TotalTrades, m.m_TotalVolume, m.m_EightByteValue);
    });
}

void TBoardWiseRec::GetClassName(std::span<char> out) const {
    ct::CopyClassName("TBoardWiseRec", out);
}

void TBoardWiseRec::Dump(std::ostream& out) const {
    Title(out, " Dump of BoardWise--> ");
    Line(out, " m_BoardId-", TextOf(m_BoardId));
    Line(out, " m_TotalTrades ", m_TotalTrades);
    Line(out, " m_TotalVolume ", m_TotalVolume);
}

// ---- TPUBNEWSQ ----

TPUBNEWSQ::TPUBNEWSQ(bool networkOrder) : networkOrder_(networkOrder) {
    // The text fields start as spaces, not zeros, so a field the caller leaves alone goes out
    // blank.
    std::memset(m_Usercode, ' ', sizeof m_Usercode);
    std::memset(m_EmailID, ' ', sizeof m_EmailID);
    std::memset(m_Headline, ' ', sizeof m_Headline);
    // The whole field is zeroed first and its front part then filled with spaces; in the other
    // order the zeros would wipe out the spaces.
    std::memset(m_RawData, 0, sizeof m_RawData);
    std::memset(m_RawData, ' ', 801);
}

bool TPUBNEWSQ::ReadFrom(WireReader& r) {
    // m_ExtraValue2 lies behind the text, so its place depends on m_Count: with a count of 10 it
    // starts 10 bytes after the count. It can only be read once the text has been taken.
    return Read(r, networkOrder_, CodeIn{m_Routingtype, ct::kRoutingType, 1}, m_ParticipantID,
                m_Usercode, m_EmailID, m_Headline, CodeIn{m_Priority, ct::kPriority, 1}, m_NewsTime,
                m_ExtraValue1, m_Count) &&
           ReadCountedText(r, m_Count, m_RawData, kMaxText) &&
           Read(r, networkOrder_, m_ExtraValue2);
}

int TPUBNEWSQ::Unpack(ConstBytes in, int* offset) {
    return UnpackVia(*this, in, offset, [](TPUBNEWSQ& m, WireReader& r) { return m.ReadFrom(r); });
}

int TPUBNEWSQ::Pack(MutableBytes out) const {
    const size_t count = m_Count < 0 ? 0 : std::min<size_t>(static_cast<size_t>(m_Count), kMaxText);
    // A count out of range refuses the message with 0 instead of sending a shortened text. Zero is
    // in range and sends the fixed fields alone.
    if (m_Count < 0 || m_Count > kMaxText) {
        LogPackRefused("TPUBNEWSQ", kRequestFixedSize + count, kScratchSize);
        return 0;
    }
    return PackVia("TPUBNEWSQ", kRequestFixedSize + count, out, [&](WireWriter& w) {
        // Writes the request layout, which is in network order whatever networkOrder_ says and has
        // no m_NewsTime, m_ExtraValue1 or m_ExtraValue2, so Unpack is not the inverse of this.
        // m_Routingtype is sent as its low byte without a table lookup: 0x141 would go out as
        // 0x41.
        return Write(w, kNetwork, static_cast<char>(m_Routingtype & 0xFF), m_ParticipantID,
                     m_Usercode, m_EmailID, m_Headline, CodeOut{m_Priority, ct::kPriority, 1},
                     m_Count) &&
               w.PackBytes(common::AsBytes(m_RawData, count));
    });
}

std::string_view TPUBNEWSQ::GetRawData() const {
    // A negative count gives an empty view and one above kMaxText is cut to it. The view points
    // into m_RawData.
    return {m_RawData, m_Count < 0 ? 0 : std::min<size_t>(static_cast<size_t>(m_Count), kMaxText)};
}

void TPUBNEWSQ::Dump(std::ostream& out) const {
    Title(out, " Dump of PUBNEWSQ--> ");
    Line(out, " m_Routingtype ", m_Routingtype);
    Line(out, " m_ParticipantID ", TextOf(m_ParticipantID));
    Line(out, " m_Usercode-", TextOf(m_Usercode));
    Line(out, " m_EmailID-", TextOf(m_EmailID));
    Line(out, " m_Headline-", TextOf(m_Headline));
    Line(out, " m_Priority ", m_Priority);
    Line(out, " m_Count ", m_Count);
    // Going through GetRawData prints only the m_Count characters in use, without the spaces the
    // constructor put behind them.
    Line(out, " m_RawData-", GetRawData());
}

}  // namespace pelk::broadcast
