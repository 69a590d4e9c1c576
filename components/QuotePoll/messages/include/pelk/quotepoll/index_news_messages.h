/*
 * Describes the index and news messages as data: most are a plain struct of fields plus a table of
 * descriptors in wire order, which the common templates turn into a class that packs, reads and
 * dumps itself. News entries and the two outer levels are declared by hand, since their layout
 * depends on their contents. An answer holds blocks, and each block owns its entries through
 * base-class pointers, with the block's entry type telling which class they are. Counts are plain
 * members beside the vectors, and adding or clearing does not update them, so a sender sets both.
 * Reading an answer appends its blocks, so a reused answer object has to be cleared first.
 */
#pragma once
// The index and news query: the request "IDXNEWSQ" (37 bytes) and its answer "IDXNEWSP", a
// count of blocks and an end mark, each block one kind of entry: index values, index statistics,
// news, market statistics (market phases), market-wise and board-wise figures, market news.
// Everything in network order. Shared by QuotePoll and pelksim.
//
// Reading goes through the bounded reader: a block that ends early, a negative or over-long
// text length fails the whole answer and changes nothing. A negative count reads no entries.

#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

#include "pelk/broadcast/market.h"
#include "pelk/common/code_tables.h"
#include "pelk/common/list_message.h"
#include "pelk/common/message.h"

namespace pelk::index_news {

using common::ConstBytes;
using common::MutableBytes;
using common::TBaseMessage;
using common::WireReader;
using common::WireWriter;

// Entry type indexes of a block ('1' to '8').
enum EntryType : int32_t {
    // The values are positions in the code table, one below the digit sent: kIndexEntry travels as
    // '1' and kMarketNewsEntry as '8'. Renumbering them would break both the wire code and the
    // choice of entry class.
    kIndexEntry = 0,
    kIndexStatsEntry = 1,
    kNewsEntry = 2,
    // A block of this type has no entry class; its count is read and kept, but no entries are read
    // whatever it says.
    kNoEntry = 3,
    kMarketStatsEntry = 4,
    kMarketWiseEntry = 5,
    kBoardWiseEntry = 6,
    // The one type whose block head also carries a publish date, and the type an unknown code is
    // read as.
    kMarketNewsEntry = 7,
};

// Longest texts without their terminator. The buffers are declared one byte larger, so a news text
// of 1023 characters sits in 1024 bytes and still ends in zero.
inline constexpr int32_t kMaxNewsText = 1023;
inline constexpr int16_t kMaxSubject = 128;
inline constexpr int16_t kMaxMessage = 1024;

// ---- the request ----

struct IndexNewsQryRequestFields {
    int32_t m_ReqType = -1;  // QuotePoll sends index 3, code '4'
    int32_t m_LastIdxDate = 0;
    int64_t m_Value3 = 0;
    int32_t m_LastNewsDate = 0;
    int64_t m_Value5 = 0;
    int32_t m_LastMktNewsDate = 0;
    int64_t m_Value7 = 0;
};
// The order of this table is the order on the wire, so moving a line changes the message even if
// the struct stays the same.
inline constexpr common::FieldDesc kIndexNewsQryRequestFields[] = {
    common::CodeChar<&IndexNewsQryRequestFields::m_ReqType>(common::kReqType, "m_ReqType"),
    common::Long<&IndexNewsQryRequestFields::m_LastIdxDate>("m_LastIdxDate"),
    common::Int64<&IndexNewsQryRequestFields::m_Value3>("m_Value3"),
    common::Long<&IndexNewsQryRequestFields::m_LastNewsDate>("m_LastNewsDate"),
    common::Int64<&IndexNewsQryRequestFields::m_Value5>("m_Value5"),
    common::Long<&IndexNewsQryRequestFields::m_LastMktNewsDate>("m_LastMktNewsDate"),
    common::Int64<&IndexNewsQryRequestFields::m_Value7>("m_Value7"),
};
inline constexpr common::MessageLayout kIndexNewsQryRequestLayout{"TIndexNewsQryRequest",
                                                                  kIndexNewsQryRequestFields};
// One code character, three 4-byte and three 8-byte numbers: 1 + 12 + 24 = 37. The check stops the
// build when a field is added or changes width.
static_assert(common::FixedWireSize(kIndexNewsQryRequestFields) == 37);
class TIndexNewsQryRequest final
    : public common::MessageOf<IndexNewsQryRequestFields, kIndexNewsQryRequestLayout> {};

// ---- entries ----

// 46 bytes.
struct IndexQryEntriesFields {
    int32_t m_ExchangeID = -1;
    // 26 characters on the wire and one byte for the terminator.
    char m_IndexName[27]{};
    int32_t m_IndexValue = 0;
    int32_t m_NetChangeVal = 0;
    int32_t m_NetChangePercent = 0;
    int32_t m_IndexTime = 0;
};
// The exchange code takes 4 bytes, the name 26 and the four numbers 16, together 46.
inline constexpr common::FieldDesc kIndexQryEntriesFields[] = {
    common::Code<&IndexQryEntriesFields::m_ExchangeID>(common::kExchange3, 4, "m_ExchangeID"),
    common::Text<&IndexQryEntriesFields::m_IndexName>("m_IndexName"),
    common::Long<&IndexQryEntriesFields::m_IndexValue>("m_IndexValue"),
    common::Long<&IndexQryEntriesFields::m_NetChangeVal>("m_NetChangeVal"),
    common::Long<&IndexQryEntriesFields::m_NetChangePercent>("m_NetChangePercent"),
    common::Long<&IndexQryEntriesFields::m_IndexTime>("m_IndexTime"),
};
inline constexpr common::MessageLayout kIndexQryEntriesLayout{"TIndexQryEntries",
                                                              kIndexQryEntriesFields};
static_assert(common::FixedWireSize(kIndexQryEntriesFields) == 46);
// Has a fixed size, so entries of a block follow one another at steps of 46 bytes.
class TIndexQryEntries final
    : public common::InPlaceMessageOf<IndexQryEntriesFields, kIndexQryEntriesLayout> {};

// 119 bytes.
struct IdxStatsQryEntriesFields {
    // Unlike the plain index entry, this one begins with a date and time, so the exchange code
    // starts at byte 12 and the name at byte 16.
    int32_t m_LastTransDate = 0;
    int64_t m_LastTransTime = 0;
    int32_t m_ExchangeID = -1;
    char m_IndexName[27]{};
    int32_t m_IdxStatsValue = 0;
    int32_t m_IdxStatsNetChangeVal = 0;
    int32_t m_IdxNetChangePercent = 0;
    int32_t m_HighIndexValue = 0;
    int32_t m_LowIndexValue = 0;
    int32_t m_OpenIndexValue = 0;
    int32_t m_CloseIndexValue = 0;
    int32_t m_PrevCloseIndexValue = 0;
    int32_t m_YearlyHigh = 0;
    int32_t m_YearlyLow = 0;
    int32_t m_NoOfMovesUp = 0;
    int32_t m_NoOfMovesDown = 0;
    int64_t m_Value17 = 0;
    char m_NetChgIndicator = 0;
    int32_t m_IdxStatsTime = 0;
    int32_t m_TotalTrades = 0;
    int32_t m_TotalVolume = 0;
    int64_t m_TotalTurnover = 0;
};
using IS = IdxStatsQryEntriesFields;
// Fields wrapped in NoDump still occupy their bytes and count towards the size. Removing one
// because it is not printed would shift everything behind it.
inline constexpr common::FieldDesc kIdxStatsQryEntriesFields[] = {
    common::Long<&IS::m_LastTransDate>("m_LastTransDate"),
    common::NoDump(common::Int64<&IS::m_LastTransTime>("m_LastTransTime")),
    common::Code<&IS::m_ExchangeID>(common::kExchange3, 4, "m_ExchangeID"),
    common::Text<&IS::m_IndexName>("m_IndexName"),
    common::Long<&IS::m_IdxStatsValue>("m_IdxStatsValue"),
    common::Long<&IS::m_IdxStatsNetChangeVal>("m_IdxStatsNetChangeVal"),
    common::Long<&IS::m_IdxNetChangePercent>("m_IdxNetChangePercent"),
    common::Long<&IS::m_HighIndexValue>("m_HighIndexValue"),
    common::Long<&IS::m_LowIndexValue>("m_LowIndexValue"),
    common::Long<&IS::m_OpenIndexValue>("m_OpenIndexValue"),
    common::Long<&IS::m_CloseIndexValue>("m_CloseIndexValue"),
    common::Long<&IS::m_PrevCloseIndexValue>("m_PrevCloseIndexValue"),
    common::Long<&IS::m_YearlyHigh>("m_YearlyHigh"),
    common::Long<&IS::m_YearlyLow>("m_YearlyLow"),
    common::Long<&IS::m_NoOfMovesUp>("m_NoOfMovesUp"),
    common::Long<&IS::m_NoOfMovesDown>("m_NoOfMovesDown"),
    common::NoDump(common::Int64<&IS::m_Value17>("m_Value17")),
    common::Char<&IS::m_NetChgIndicator>("m_NetChgIndicator"),
    common::Long<&IS::m_IdxStatsTime>("m_IdxStatsTime"),
    common::NoDump(common::Long<&IS::m_TotalTrades>("m_TotalTrades")),
    common::NoDump(common::Long<&IS::m_TotalVolume>("m_TotalVolume")),
    common::NoDump(common::Int64<&IS::m_TotalTurnover>("m_TotalTurnover")),
};
inline constexpr common::MessageLayout kIdxStatsQryEntriesLayout{"TIdxStatsQryEntries",
                                                                 kIdxStatsQryEntriesFields};
// Date, time, exchange and name take 42 bytes, the twelve numbers up to m_NoOfMovesDown 48,
// m_Value17 8, the indicator 1, the next three numbers 12 and the turnover 8: 119 in all.
static_assert(common::FixedWireSize(kIdxStatsQryEntriesFields) == 119);
class TIdxStatsQryEntries final
    : public common::MessageOf<IdxStatsQryEntriesFields, kIdxStatsQryEntriesLayout> {};

// 157 bytes and the text its 32-bit length counts (0 to 1023).
class TNewsQryEntries final : public TBaseMessage {
public:
    static constexpr size_t kFixedSize = 157;

    int32_t m_LastTransDate = 0;
    int64_t m_LastTransTime = 0;
    char m_NewsHeadline[129]{};
    int32_t m_PublishDate = 0;
    int32_t m_PublishTime = 0;
    // Must stay within 0 to kMaxNewsText and match m_RawData. SetRawData and a successful Unpack
    // keep this; code that assigns the field directly has to keep it too.
    int32_t m_RawDataLength = 0;
    char m_RawData[kMaxNewsText + 1]{};
    int32_t m_ExpiryDate = 0;
    int32_t m_Priority = -1;

    // Sets the text and its length (cut to the longest text).
    void SetRawData(std::string_view text);
    // The view points into this entry, so it is valid as long as the entry lives and its text is
    // not replaced. It takes the length as it stands and may include zero bytes.
    std::string_view GetRawData() const {
        return {m_RawData, static_cast<size_t>(m_RawDataLength)};
    }
    // Relies on a length that is not negative; Pack tests the range before calling it.
    size_t PackedSize() const { return kFixedSize + static_cast<size_t>(m_RawDataLength); }
    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
};

// 19 bytes, the subject and the message at their 16-bit lengths.
struct MktNewsResponseFields {
    int32_t m_ExchangeID = -1;
    int32_t m_Product = -1;
    int32_t m_Priority = -1;
    int64_t m_PblishTime = 0;
    // Counts the subject's bytes, 0 to kMaxSubject; m_MsgLength does the same for the message up
    // to kMaxMessage.
    int16_t m_SubLength = 0;
    char m_Subject[kMaxSubject + 1]{};
    int16_t m_MsgLength = 0;
    char m_Message[kMaxMessage + 1]{};
};
// The fixed part is 4 + 2 + 1 + 8 bytes and two 2-byte lengths, 19 in all. A subject of 5 and a
// message of 20 characters give 44 bytes. As the size varies, there is no size check here as for
// the fixed entries.
inline constexpr common::FieldDesc kMktNewsResponseFields[] = {
    common::Code<&MktNewsResponseFields::m_ExchangeID>(common::kExchange3, 4, "m_ExchangeID"),
    common::Code<&MktNewsResponseFields::m_Product>(common::kProduct, 2, "m_Product"),
    common::CodeChar<&MktNewsResponseFields::m_Priority>(common::kPriority, "m_Priority"),
    common::NoDump(common::Int64<&MktNewsResponseFields::m_PblishTime>("m_PblishTime")),
    common::CountedText<&MktNewsResponseFields::m_SubLength, &MktNewsResponseFields::m_Subject>(
        "m_Subject"),
    common::CountedText<&MktNewsResponseFields::m_MsgLength, &MktNewsResponseFields::m_Message>(
        "m_Message"),
};
inline constexpr common::MessageLayout kMktNewsResponseLayout{"TMktNewsQryResponse",
                                                              kMktNewsResponseFields};
class TMktNewsResponse final
    : public common::InPlaceMessageOf<MktNewsResponseFields, kMktNewsResponseLayout> {
public:
    // A negative length gives an empty view instead of a huge size after the cast. The view refers
    // to this record's buffer and changes with it.
    std::string_view GetSubject() const {
        return {m_Subject, static_cast<size_t>(m_SubLength > 0 ? m_SubLength : 0)};
    }
    std::string_view GetMessage() const {
        return {m_Message, static_cast<size_t>(m_MsgLength > 0 ? m_MsgLength : 0)};
    }
};

// 36 bytes; a new record holds -1 in every coded and number field.
struct MktStatsRecFields {
    // Starting at -1 keeps an unset field apart from index 0 of a code table and from a time of 0.
    int32_t m_StatusType = -1;
    char m_StatusID[13]{};
    int32_t m_ExchangeID = -1;
    int32_t m_ProductCode = -1;
    int32_t m_CIFCode = -1;
    int32_t m_MktPhase = -1;
    int32_t m_TrdStartTime = -1;
    int32_t m_trdEndTime = -1;
    int32_t m_BroadcastTime = -1;
};
inline constexpr common::FieldDesc kMktStatsRecFields[] = {
    common::CodeChar<&MktStatsRecFields::m_StatusType>(common::kMbi, "m_StatusType"),
    common::Text<&MktStatsRecFields::m_StatusID>("m_StatusID"),
    common::Code<&MktStatsRecFields::m_ExchangeID>(common::kExchange3, 4, "m_ExchangeID"),
    common::Code<&MktStatsRecFields::m_ProductCode>(common::kProduct, 2, "m_ProductCode"),
    common::Code<&MktStatsRecFields::m_CIFCode>(common::kInstrumentClass, 3, "m_CIFCode"),
    common::Code<&MktStatsRecFields::m_MktPhase>(common::kMarketPhase, 2, "m_MktPhase"),
    common::Long<&MktStatsRecFields::m_TrdStartTime>("m_TrdStartTime"),
    common::Long<&MktStatsRecFields::m_trdEndTime>("m_trdEndTime"),
    common::Long<&MktStatsRecFields::m_BroadcastTime>("m_BroadcastTime"),
};
inline constexpr common::MessageLayout kMktStatsRecLayout{"TMktStatsRec", kMktStatsRecFields};
// 1 for the status type, 12 for the identifier, 4 + 2 + 3 + 2 for the codes and 12 for the three
// times make 36.
static_assert(common::FixedWireSize(kMktStatsRecFields) == 36);
class TMktStatsRec final : public common::InPlaceMessageOf<MktStatsRecFields, kMktStatsRecLayout> {
};

// A 14-byte head and its records.
struct MktStatsDataFields {
    // Counts the records inside this one entry, independent of the block's own entry count. Blocks
    // of market statistics are therefore lists of lists.
    int16_t m_NoOfRecords = 0;
    int32_t m_LastRespDate = 0;
    int64_t m_LastRespTime = 0;
};
inline constexpr common::FieldDesc kMktStatsDataFields[] = {
    common::Short<&MktStatsDataFields::m_NoOfRecords>("m_NoOfRecords"),
    common::Long<&MktStatsDataFields::m_LastRespDate>("m_LastRespDate"),
    common::NoDump(common::Int64<&MktStatsDataFields::m_LastRespTime>("m_LastRespTime")),
};
inline constexpr common::MessageLayout kMktStatsDataLayout{"TMktStatsData", kMktStatsDataFields};
using MktStatsDataHead = common::MessageOf<MktStatsDataFields, kMktStatsDataLayout>;
// With three records the entry takes 14 + 3 * 36 = 122 bytes.
class TMktStatsData final
    : public common::ListMessage<MktStatsDataHead, TMktStatsRec, &MktStatsDataFields::m_NoOfRecords,
                                 common::PackEntries::Counted, false, 0> {
public:
    // Sends the in-place read through the ordinary one, so both calls give the same result.
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
};

// The market-wise answer (22 bytes) and the board-wise figures (18 bytes) are the broadcast's
// classes.
using TMarketWise = broadcast::TMktWiseRec;
using TBoardWise = broadcast::TBoardWiseRec;

// ---- blocks ----

// The entry type, the publish date (market news only), the count and the entries.
class TIdxNewsQryResponse final : public TBaseMessage {
public:
    // Room for the usual additions without reallocation, not a limit: the 16-bit count allows up
    // to 32767 entries.
    TIdxNewsQryResponse() { m_EntriesRec.reserve(100); }

    int32_t m_EntryType = 0;
    int32_t m_PblishDate = 0;
    // Pack writes this number as it stands and then the entries in the vector. With two entries
    // and a count of 1, a reader would take the second entry's bytes for the next block.
    int16_t m_NoOfEntries = 0;
    std::vector<std::unique_ptr<TBaseMessage>> m_EntriesRec;

    // Gives null for a negative or too large index. The block keeps ownership; the pointer ends
    // with ClearEntries, a successful Unpack or the block itself. Cast it according to
    // m_EntryType.
    const TBaseMessage* GetEntry(int16_t i) const {
        return i >= 0 && static_cast<size_t>(i) < m_EntriesRec.size()
                   ? m_EntriesRec[static_cast<size_t>(i)].get()
                   : nullptr;
    }
    // The entry must not be null, because Pack and Dump call it without a test, and its class must
    // match m_EntryType.
    void AddEntry(std::unique_ptr<TBaseMessage> entry) { m_EntriesRec.push_back(std::move(entry)); }
    // Leaves the type, date and count as they were.
    void ClearEntries() { m_EntriesRec.clear(); }

    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
};

class TTransactionTypeResponse final : public TBaseMessage {
public:
    TTransactionTypeResponse() { m_IdxNewsQryRespRec.reserve(100); }

    // Holds the count of the latest answer read, while the vector may also hold blocks of earlier
    // answers.
    int16_t m_NoOfTransType = 0;
    char m_EndOfDwnld = 0;
    std::vector<TIdxNewsQryResponse> m_IdxNewsQryRespRec;

    // The pointer goes into the vector itself, so adding a block or reading another answer may
    // invalidate it.
    const TIdxNewsQryResponse* GetIdxNewsQryResp(int16_t i) const {
        return i >= 0 && static_cast<size_t>(i) < m_IdxNewsQryRespRec.size()
                   ? &m_IdxNewsQryRespRec[static_cast<size_t>(i)]
                   : nullptr;
    }
    // Takes the block by value and moves it on; a caller with a named block passes it with
    // std::move, since it cannot be copied.
    void AddIdxNewsQryResp(TIdxNewsQryResponse block) {
        m_IdxNewsQryRespRec.push_back(std::move(block));
    }
    // Needed before the object is reused for another answer. The count and the end mark stay until
    // the next successful read.
    void ClearIdxNewsQryResp() { m_IdxNewsQryRespRec.clear(); }

    int Pack(MutableBytes out) const override;
    int Unpack(ConstBytes in, int* offset) override;
    int UnpackInPlace(ConstBytes in, int* offset) override { return Unpack(in, offset); }
    void GetClassName(std::span<char> out) const override;
    void Dump(std::ostream& out) const override;
};

}  // namespace pelk::index_news
