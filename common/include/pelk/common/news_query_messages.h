#pragma once
// The market news query: the request "MSGDLDRQ" (43 bytes) and the reply "MSGDLDRP", a 22-byte
// head and one item per news, each 149 bytes and the text its length field counts. Shared by
// NewsLookup and pelksim.

#include <cstdint>
#include <string>
#include <string_view>

#include "pelk/common/code_tables.h"
#include "pelk/common/list_message.h"
#include "pelk/common/message.h"

namespace pelk::common::news_query {

// The longest news text an item carries; its buffer holds one more byte.
inline constexpr int32_t kMaxNewsText = 1023;

// A news text as the windows show it: the bytes 0xC2 and 0x97 become '-', the text ends at its
// first zero byte, and an empty text is one blank. The news query and the index and news poll
// both use it.
std::string CleanNewsText(std::string_view text);

struct MktNewsQryREqFields {
    char m_ParticipentId[19]{};
    int32_t m_RoutingType = -1;  // '1' market news, '5' broker news
    int32_t m_StartDate = 0;
    int32_t m_EndDate = 0;
    int32_t m_EndTime = 0;
    int32_t m_Priority = -1;  // never on the wire
    int32_t m_PublishDate = 0;
    int64_t m_PublishTime = 0;
};
inline constexpr FieldDesc kMktNewsQryREqFields[] = {
    Text<&MktNewsQryREqFields::m_ParticipentId>("m_ParticipentId"),
    CodeChar<&MktNewsQryREqFields::m_RoutingType>(kOneFiveN, "m_RoutingType"),
    Long<&MktNewsQryREqFields::m_StartDate>("m_StartDate"),
    Long<&MktNewsQryREqFields::m_EndDate>("m_EndDate"),
    Long<&MktNewsQryREqFields::m_EndTime>("m_EndTime"),
    Long<&MktNewsQryREqFields::m_PublishDate>("m_PublishDate"),
    NoDump(Int64<&MktNewsQryREqFields::m_PublishTime>("m_PublishTime")),
};
inline constexpr MessageLayout kMktNewsQryREqLayout{"TMktNewsQryREq", kMktNewsQryREqFields};
static_assert(FixedWireSize(kMktNewsQryREqFields) == 43);
class TMktNewsQryREq final : public MessageOf<MktNewsQryREqFields, kMktNewsQryREqLayout> {};

// One news item. Its text travels at the width of a 32-bit length field, so it is written by
// hand rather than from a layout table.
class TMktNewsQryRec final : public TBaseMessage {
public:
    int32_t m_Priority = -1;
    char m_NewsSubject[129]{};
    int32_t m_ExDestination = -1;
    int32_t m_PublishDate = 0;
    int64_t m_PublishTime = 0;
    int32_t m_NewsLength = 0;
    char m_Newsmsg[kMaxNewsText + 1]{};

    static constexpr size_t kFixedSize = 149;

    // Sets the text and its length (cut to the longest text).
    void SetNewsmsg(std::string_view text);
    std::string_view GetNewsmsg() const { return {m_Newsmsg, static_cast<size_t>(m_NewsLength)}; }

    size_t PackedSize() const { return kFixedSize + static_cast<size_t>(m_NewsLength); }
    int Pack(MutableBytes out) const override;
    // Fails (and changes nothing) when the bytes end early or the length is negative or longer
    // than the text buffer.
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
};

struct MktNewsQryRespFields {
    int32_t m_RoutingType = -1;
    char m_ParticipantID[19]{};
    char m_EndOfBlock = 0;  // 'N': another block follows
    int16_t m_NoOfNews = 0;
};
inline constexpr FieldDesc kMktNewsQryRespFields[] = {
    CodeChar<&MktNewsQryRespFields::m_RoutingType>(kOneFiveN, "m_RoutingType"),
    Labelled(Text<&MktNewsQryRespFields::m_ParticipantID>("m_ParticipantID"), " m_ParticipantID "),
    Char<&MktNewsQryRespFields::m_EndOfBlock>("m_EndOfBlock"),
    Short<&MktNewsQryRespFields::m_NoOfNews>("m_NoOfNews"),
};
inline constexpr MessageLayout kMktNewsQryRespLayout{"TMktNewsQryResp", kMktNewsQryRespFields};
static_assert(FixedWireSize(kMktNewsQryRespFields) == 22);
inline constexpr std::string_view kMktNewsRowLabel = "m_MktNewsRec";
class TMktNewsQryResp final
    : public ListMessage<InPlaceMessageOf<MktNewsQryRespFields, kMktNewsQryRespLayout>,
                         TMktNewsQryRec, &MktNewsQryRespFields::m_NoOfNews, PackEntries::Held, true,
                         100, &kMktNewsRowLabel> {};

}  // namespace pelk::common::news_query
