#pragma once
// The broadcasts for the main program: exchange news and market status (little-endian), the
// market statistics header with its market-wise and board-wise records (network order), and
// public news.

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string_view>

#include "pelk/broadcast/io.h"
#include "pelk/common/code_tables.h"

namespace pelk::broadcast {

// 96 bytes and the news text.
class TMarketNews final : public TBaseMessage {
public:
    static constexpr size_t kFixedSize = 96;
    static constexpr int16_t kMaxText = 1023;

    int32_t m_ExDestination = -1;
    int32_t m_RoutingType = -1;
    char m_ParticipantID[19] = {};
    int32_t m_Priority = -1;
    char m_ClientID[13] = {};
    int32_t m_ExtraValue = 0;
    int32_t m_OrgTime = 0;
    char m_Subject[51] = {};
    int16_t m_RawDataLength = 0;  // 0..1023; a length outside that fails the reading
    char m_RawData[1024] = {};

    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;

    std::string_view GetRawData() const;

private:
    bool ReadFrom(WireReader& r);
};

// 36 bytes.
class TMarketStatus final : public TBaseMessage {
public:
    static constexpr size_t kSize = 36;

    int32_t m_StatusType = -1;
    char m_StatusID[13] = {};
    char m_ExDestination[5] = {};  // the exchange code as text
    int32_t m_Product = -1;
    int32_t m_CIFCode = -1;
    int32_t m_TradSesStatus = -1;
    int32_t m_TradSesStartTim = 0;
    int32_t m_TradSesEndTim = 0;
    int32_t m_OrigTime = 0;

    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
};

// 5 bytes: the exchange and the kind of statistics that follows (index 5 market-wise, 6
// board-wise).
class TMktHeaderResponse final : public TBaseMessage {
public:
    static constexpr size_t kSize = 5;

    int32_t m_ExDestination = -1;
    int32_t m_IdxReqType = -1;

    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
};

// 14 bytes, network order. The answer of the index and news query carries the turnover after
// the volume: 22 bytes; so does a broadcast that has the day's turnover to tell.
class TMktWiseRec final : public TBaseMessage {
public:
    static constexpr size_t kSize = 14;
    static constexpr size_t kAnswerSize = 22;

    TMktWiseRec() = default;
    explicit TMktWiseRec(bool answer) : answerForm(answer) {}

    bool answerForm = false;
    int32_t m_TotalTrades = 0;
    int32_t m_TotalVolume = 0;
    int64_t m_TotalTurnover = 0;  // answer form only
    int16_t m_Gainers = 0;
    int16_t m_Losers = 0;
    int16_t m_Unchanged = 0;

    size_t WireSize() const { return answerForm ? kAnswerSize : kSize; }
    int Pack(MutableBytes out) const override;
    int PackInPlace(MutableBytes out) const { return Pack(out); }
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
};

// 18 bytes, network order; the same in the broadcast and in the index and news answer.
class TBoardWiseRec final : public TBaseMessage {
public:
    static constexpr size_t kSize = 18;

    char m_BoardId[3] = {};
    int32_t m_TotalTrades = 0;
    int32_t m_TotalVolume = 0;
    int64_t m_EightByteValue = 0;

    int Pack(MutableBytes out) const override;
    int PackInPlace(MutableBytes out) const { return Pack(out); }
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
};

// Public news: read in its broadcast form (204 bytes and the text, little-endian), packed in its
// request form (192 bytes and the text). The server's private news notification has the same
// 204-byte layout in network order: read it with a TPUBNEWSQ(kNetwork).
class TPUBNEWSQ final : public TBaseMessage {
public:
    static constexpr size_t kBroadcastFixedSize = 204;
    static constexpr size_t kRequestFixedSize = 192;
    static constexpr int16_t kMaxText = 1023;

    explicit TPUBNEWSQ(bool networkOrder = kLittle);

    int32_t m_Routingtype = -1;
    char m_ParticipantID[19] = {};
    char m_Usercode[13];
    char m_EmailID[31];
    char m_Headline[129];
    int32_t m_Priority = -1;
    int32_t m_NewsTime = 0;
    int32_t m_ExtraValue1 = 0;
    int16_t m_Count = 0;  // 0..1023; a count outside that fails the reading
    char m_RawData[1024];
    int32_t m_ExtraValue2 = 0;

    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void Dump(std::ostream& out) const override;

    std::string_view GetRawData() const;

private:
    bool ReadFrom(WireReader& r);
    bool networkOrder_ = kLittle;
};

}  // namespace pelk::broadcast
