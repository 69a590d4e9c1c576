#pragma once
// TDownLoadRequest: the body of the start-of-day download requests ("ORBDLDRQ" and the other
// downloads): the query kind, a date and the 64-bit value a download resumes from. 13 bytes.

#include <cstdint>

#include "pelk/common/code_tables.h"
#include "pelk/common/message.h"

namespace pelk::common {

struct DownLoadRequestFields {
    int32_t m_QueryType = -1;
    int32_t m_Date = 0;
    int64_t m_Int64AfterDate = 0;

    int32_t GetQueryType() const { return m_QueryType; }
    void SetQueryType(int32_t v) { m_QueryType = v; }
    int32_t GetDate() const { return m_Date; }
    void SetDate(int32_t v) { m_Date = v; }
    int64_t GetInt64AfterDate() const { return m_Int64AfterDate; }
    // The value as its two 32-bit halves.
    void SetInt64AfterDate(uint32_t low, int32_t high) { m_Int64AfterDate = JoinHalves(low, high); }
    // The download component's names of the same value.
    int64_t GetEightByteValue() const { return m_Int64AfterDate; }
    void SetEightByteValue(int64_t v) { m_Int64AfterDate = v; }
};

inline constexpr FieldDesc kDownLoadRequestFields[] = {
    CodeChar<&DownLoadRequestFields::m_QueryType>(kQueryType, "m_QueryType"),
    Long<&DownLoadRequestFields::m_Date>("m_Date"),
    NoDump(Int64<&DownLoadRequestFields::m_Int64AfterDate>("m_Int64AfterDate")),
};
inline constexpr MessageLayout kDownLoadRequestLayout{"TDownLoadRequest", kDownLoadRequestFields};
inline constexpr size_t kDownLoadRequestSize = 13;

class TDownLoadRequest final : public MessageOf<DownLoadRequestFields, kDownLoadRequestLayout> {};

}  // namespace pelk::common
