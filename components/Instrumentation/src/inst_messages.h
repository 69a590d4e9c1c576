#pragma once
// The instrumentation header in front of an instrumented request or its answer: a two-letter
// type, the whole header's length, the sequence number and time of the request, and up to 20
// nested records with the response times of earlier requests. Network order. A header that
// claims more than 20 records, or more than its bytes hold, does not read.

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "pelk/common/message.h"

namespace instrumentation {

namespace pc = pelk::common;

inline constexpr int16_t kMaxNested = 20;
inline constexpr int kFixedSize = 16;
inline constexpr int kNestedSize = 8;
inline constexpr int kMaxHeaderSize = kFixedSize + kNestedSize * kMaxNested;

struct InstLastheaderFields {
    int32_t m_LastSeqNo = 0;
    int32_t m_LastRespTime = 0;
};
inline constexpr pc::FieldDesc kInstLastheaderFields[] = {
    pc::Long<&InstLastheaderFields::m_LastSeqNo>("m_LastSeqNo"),
    pc::Long<&InstLastheaderFields::m_LastRespTime>("m_LastRespTime"),
};
inline constexpr pc::MessageLayout kInstLastheaderLayout{"TInstLastheader", kInstLastheaderFields};
class TInstLastheader final : public pc::MessageOf<InstLastheaderFields, kInstLastheaderLayout> {};

struct InstheaderFields {
    char m_InstrType[3]{};
    int32_t m_MsgDataLength = 0;
    int32_t m_CurrentSeqNo = 0;
    int32_t m_CurrentReqTime = 0;
    int16_t m_Count = 0;
};
inline constexpr pc::FieldDesc kInstheaderFields[] = {
    pc::Text<&InstheaderFields::m_InstrType>("m_InstrType"),
    pc::Long<&InstheaderFields::m_MsgDataLength>("m_MsgDataLength"),
    pc::Long<&InstheaderFields::m_CurrentSeqNo>("m_CurrentSeqNo"),
    pc::Long<&InstheaderFields::m_CurrentReqTime>("m_CurrentReqTime"),
    pc::Short<&InstheaderFields::m_Count>("m_Count"),
};
inline constexpr pc::MessageLayout kInstheaderLayout{"TInstheader", kInstheaderFields};

class TInstheader final : public pc::TBaseMessage, public InstheaderFields {
public:
    std::vector<TInstLastheader> m_InstLastheader;

    // The bytes Pack writes: 16 and 8 per nested record.
    int PackedSize() const {
        return kFixedSize + kNestedSize * static_cast<int>(m_InstLastheader.size());
    }
    int Pack(pc::MutableBytes out) const override;
    int Unpack(pc::ConstBytes in, int* offset) override;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
};

}  // namespace instrumentation
