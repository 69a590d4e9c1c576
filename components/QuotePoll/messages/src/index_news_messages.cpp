/*
 * Packs and reads the messages whose layout depends on their contents. Reading descends from the
 * answer to its blocks and from each block to its entries, handing one running position through
 * the same input so that each part starts where the last ended. Each level collects into locals
 * and stores them after its final check, so a failure returns -1 and leaves both the object and
 * the caller's offset alone. A successful Unpack returns the new position in the input, whereas
 * Pack returns the bytes written, or 0 on failure.
 */
#include "pelk/quotepoll/index_news_messages.h"

#include <algorithm>
#include <cstring>

namespace pelk::index_news {
namespace {

// The entry of a block's kind, read at the running offset; null for the kind without entries.
std::unique_ptr<TBaseMessage> NewEntry(int32_t type) {
    // Must agree with the type a sender puts in the block head: the class chosen here decides how
    // many bytes each entry consumes.
    switch (type) {
        case kIndexEntry:
            return std::make_unique<TIndexQryEntries>();
        case kIndexStatsEntry:
            return std::make_unique<TIdxStatsQryEntries>();
        case kNewsEntry:
            return std::make_unique<TNewsQryEntries>();
        case kMarketStatsEntry:
            return std::make_unique<TMktStatsData>();
        case kMarketWiseEntry:
            return std::make_unique<TMarketWise>(true);
        case kBoardWiseEntry:
            return std::make_unique<TBoardWise>();
        case kMarketNewsEntry:
            return std::make_unique<TMktNewsResponse>();
        default:
            return nullptr;
    }
}

// Packs into out at *at; false when it does not fit.
bool PackAt(const TBaseMessage& m, MutableBytes out, size_t& at) {
    // subspan needs a start within the span. A position exactly at the end is allowed and gives an
    // empty span.
    if (at > out.size()) {
        return false;
    }
    const int n = m.Pack(out.subspan(at));
    // Pack reports failure as 0, so a result of 0 is not taken as an empty message. The position
    // then stays where it was.
    if (n <= 0) {
        return false;
    }
    at += static_cast<size_t>(n);
    return true;
}

}  // namespace

// ---- TNewsQryEntries ----

void TNewsQryEntries::SetRawData(std::string_view text) {
    // Cuts by bytes: a text of 2000 bytes keeps its first 1023.
    const size_t n = std::min(text.size(), static_cast<size_t>(kMaxNewsText));
    // Clearing the whole buffer removes the rest of a longer earlier text and leaves a terminator.
    // It happens before the copy, so the text passed in must not point into this buffer.
    std::memset(m_RawData, 0, sizeof m_RawData);
    std::memcpy(m_RawData, text.data(), n);
    m_RawDataLength = static_cast<int32_t>(n);
}

int TNewsQryEntries::Pack(MutableBytes out) const {
    // The range is tested first, as PackedSize casts the length to an unsigned type. Testing the
    // full size here means nothing is written when the entry does not fit.
    if (m_RawDataLength < 0 || m_RawDataLength > kMaxNewsText || PackedSize() > out.size()) {
        return 0;
    }
    WireWriter w(out);
    const bool ok = w.PackLong(m_LastTransDate) && w.PackInt64(m_LastTransTime) &&
                    w.PackText(common::GetText(m_NewsHeadline), 128) && w.PackLong(m_PublishDate) &&
                    w.PackLong(m_PublishTime) && w.PackLong(m_RawDataLength) &&
                    w.PackBytes(ConstBytes(reinterpret_cast<const uint8_t*>(m_RawData),
                                           static_cast<size_t>(m_RawDataLength))) &&
                    w.PackLong(m_ExpiryDate) && w.PackText(common::kPriority.Encode(m_Priority), 1);
    return ok ? static_cast<int>(w.offset()) : 0;
}

int TNewsQryEntries::Unpack(ConstBytes in, int* offset) {
    if (offset == nullptr || *offset < 0) {
        return -1;
    }
    WireReader r(in, static_cast<size_t>(*offset));
    // Reading goes into a fresh entry, so a failure halfway leaves this one unchanged.
    TNewsQryEntries e;
    // One character and a zero byte.
    char priority[2] = {};
    bool ok = r.UnpackLong(&e.m_LastTransDate) && r.UnpackInt64(&e.m_LastTransTime) &&
              r.UnpackText(e.m_NewsHeadline, 128) && r.UnpackLong(&e.m_PublishDate) &&
              r.UnpackLong(&e.m_PublishTime) && r.UnpackLong(&e.m_RawDataLength);
    // A text length outside the field cannot be read past safely: the entry fails.
    ok = ok && e.m_RawDataLength >= 0 && e.m_RawDataLength <= kMaxNewsText &&
         r.UnpackText(e.m_RawData, static_cast<size_t>(e.m_RawDataLength)) &&
         r.UnpackLong(&e.m_ExpiryDate) && r.UnpackText(priority, 1);
    if (!ok || !r.ok()) {
        return -1;
    }
    // strnlen gives 0 for a zero byte, so that is decoded as an empty code rather than as a
    // one-character one.
    e.m_Priority = common::kPriority.Decode({priority, strnlen(priority, 1)});
    *this = e;
    *offset = static_cast<int>(r.offset());
    // A position, not a size: a 167-byte entry read at offset 10 returns 177.
    return *offset;
}

void TNewsQryEntries::GetClassName(std::span<char> out) const {
    common::CopyClassName("TNewsQryEntries", out);
}

void TNewsQryEntries::Dump(std::ostream& out) const {
    out << " Dump of NewsQryEntries--> " << std::endl;
    out << " m_LastTransDate " << m_LastTransDate << std::endl;
    out << " m_NewsHeadline-" << common::GetText(m_NewsHeadline) << std::endl;
    out << " m_PublishDate " << m_PublishDate << std::endl;
    out << " m_PublishTime " << m_PublishTime << std::endl;
    out << " m_RawDataLength " << m_RawDataLength << std::endl;
    out << " m_RawData-" << GetRawData() << std::endl;
    out << " m_ExpiryDate " << m_ExpiryDate << std::endl;
    out << " m_Priority " << m_Priority << std::endl;
}

// ---- TIdxNewsQryResponse ----

int TIdxNewsQryResponse::Pack(MutableBytes out) const {
    WireWriter w(out);
    // The head is 3 bytes, or 7 for market news with its date. The condition has to match the one
    // in Unpack, or the count would be read from the wrong place.
    bool ok = w.PackText(common::kReqTypeAll.Encode(m_EntryType), 1) &&
              (m_EntryType != kMarketNewsEntry || w.PackLong(m_PblishDate)) &&
              w.PackShort(m_NoOfEntries);
    // From here on the entries are written directly into the buffer at this position and the
    // writer is no longer used.
    size_t at = w.offset();
    for (const auto& entry : m_EntriesRec) {
        ok = ok && PackAt(*entry, out, at);
    }
    return ok ? static_cast<int>(at) : 0;
}

int TIdxNewsQryResponse::Unpack(ConstBytes in, int* offset) {
    if (offset == nullptr || *offset < 0) {
        return -1;
    }
    WireReader r(in, static_cast<size_t>(*offset));
    char code[2] = {};
    int32_t date = 0;
    int16_t count = 0;
    if (!r.UnpackText(code, 1)) {
        return -1;
    }
    // An unknown entry type reads as market news, publish date included.
    const int32_t type = common::kReqTypeAll.Decode({code, strnlen(code, 1)});
    // For other types the date stays 0 and is stored below, so a date from an earlier read does
    // not linger.
    if ((type == kMarketNewsEntry && !r.UnpackLong(&date)) || !r.UnpackShort(&count)) {
        return -1;
    }
    int at = static_cast<int>(r.offset());
    std::vector<std::unique_ptr<TBaseMessage>> entries;
    // A count of -2 runs no round, and the block still succeeds, keeping -2 as its count with no
    // entries.
    for (int16_t i = 0; i < count && type != kNoEntry; ++i) {
        std::unique_ptr<TBaseMessage> entry = NewEntry(type);
        // Moves the position past the entry. One bad entry fails the whole block, and those
        // already read are freed with the local vector.
        if (entry == nullptr || entry->Unpack(in, &at) < 0) {
            return -1;
        }
        entries.push_back(std::move(entry));
    }
    m_EntryType = type;
    m_PblishDate = date;
    m_NoOfEntries = count;
    // Replaces earlier entries, unlike the answer's Unpack, which adds to what is there.
    m_EntriesRec = std::move(entries);
    *offset = at;
    return at;
}

void TIdxNewsQryResponse::GetClassName(std::span<char> out) const {
    common::CopyClassName("TIdxNewsQryResponse", out);
}

void TIdxNewsQryResponse::Dump(std::ostream& out) const {
    out << " Dump of IdxNewsQryResponse--> " << std::endl;
    out << " m_EntryType " << m_EntryType << std::endl;
    out << " m_PblishDate " << m_PblishDate << std::endl;
    out << " m_NoOfEntries " << m_NoOfEntries << std::endl;
    for (const auto& entry : m_EntriesRec) {
        entry->Dump(out);
    }
}

// ---- TTransactionTypeResponse ----

int TTransactionTypeResponse::Pack(MutableBytes out) const {
    WireWriter w(out);
    // The count is sent as stored, so it must equal the number of blocks packed below.
    bool ok = w.PackShort(m_NoOfTransType) && w.PackChar(m_EndOfDwnld);
    size_t at = w.offset();
    for (const TIdxNewsQryResponse& block : m_IdxNewsQryRespRec) {
        ok = ok && PackAt(block, out, at);
    }
    return ok ? static_cast<int>(at) : 0;
}

int TTransactionTypeResponse::Unpack(ConstBytes in, int* offset) {
    if (offset == nullptr || *offset < 0) {
        return -1;
    }
    WireReader r(in, static_cast<size_t>(*offset));
    int16_t count = 0;
    char end = 0;
    if (!r.UnpackShort(&count) || !r.UnpackChar(&end)) {
        return -1;
    }
    int at = static_cast<int>(r.offset());
    std::vector<TIdxNewsQryResponse> blocks;
    for (int16_t i = 0; i < count; ++i) {
        // A new block for each round, as the previous one has been moved into the vector.
        TIdxNewsQryResponse block;
        if (block.Unpack(in, &at) < 0) {
            return -1;
        }
        blocks.push_back(std::move(block));
    }
    // The count is replaced while the blocks are added: reading 2 and then 3 blocks without
    // clearing leaves 5 in the vector and a count of 3.
    m_NoOfTransType = count;
    m_EndOfDwnld = end;
    // Reading appends, as the reply object is emptied by its user before each answer.
    for (TIdxNewsQryResponse& block : blocks) {
        m_IdxNewsQryRespRec.push_back(std::move(block));
    }
    *offset = at;
    return at;
}

void TTransactionTypeResponse::GetClassName(std::span<char> out) const {
    common::CopyClassName("TTransactionTypeResponse", out);
}

void TTransactionTypeResponse::Dump(std::ostream& out) const {
    out << " Dump of TransactionTypeResponse--> " << std::endl;
    out << " m_NoOfTransType " << m_NoOfTransType << std::endl;
    out << " m_EndOfDwnld " << m_EndOfDwnld << std::endl;
    // Goes by the vector and not by the count, so blocks left from earlier answers are printed
    // too.
    for (size_t i = 0; i < m_IdxNewsQryRespRec.size(); ++i) {
        out << "  Dump of Structure --> m_IdxNewsQryRespRec [ " << i << " ] " << std::endl;
        m_IdxNewsQryRespRec[i].Dump(out);
    }
}

}  // namespace pelk::index_news
