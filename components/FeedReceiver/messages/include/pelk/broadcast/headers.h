#pragma once
// The two broadcast headers and the sequence number spliced into the odd-lot relay. Header
// integers are little-endian on the wire and taken as they lie.

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string_view>

#include "pelk/broadcast/io.h"

namespace pelk::broadcast {

// 18 bytes: the price, stock-heartbeat and market-statistics broadcasts.
class TBCastHeader : public TBaseMessage {
public:
    static constexpr size_t kSize = 18;

    char m_BcastVersionNo[5] = {};
    char m_MsgCode[9] = {};
    int32_t m_MsgLength = 0;    // uncompressed body length
    int16_t m_CompBodyLen = 0;  // compressed body length on the wire; 0 when not compressed

    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    void GetClassName(std::span<char> out) const override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void Dump(std::ostream& out) const override;

    std::string_view GetMsgCode() const { return TextOf(m_MsgCode); }
    void SetMsgCode(std::string_view code) { common::SetText(m_MsgCode, code); }
    void SetBcastVersionNo(std::string_view v) { common::SetText(m_BcastVersionNo, v); }

protected:
    bool ReadFields(WireReader& r);
    bool WriteFields(WireWriter& w) const;
    void DumpFields(std::ostream& out) const;
};

// 24 bytes: every other broadcast; adds the subject and the message sequence number.
class TBCastRecoveryHeader final : public TBCastHeader {
public:
    static constexpr size_t kSize = 24;

    int16_t m_SubjectID = 0;
    int32_t m_MsgSeqNum = 0;

    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    void GetClassName(std::span<char> out) const override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void Dump(std::ostream& out) const override;
};

// The sequence number of an odd-lot tick as the relay splices it in: 4 bytes, little-endian.
class TBcastOtherMktRequest final : public TBaseMessage {
public:
    int32_t m_SeqNo = 0;

    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream&) const override {}
};

// The code of a block, bytes 4 to 11 up to the first zero byte; empty when the block is shorter.
std::string_view BlockMessageCode(ConstBytes block);

}  // namespace pelk::broadcast
