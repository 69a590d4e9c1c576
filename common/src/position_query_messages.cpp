/*
 * Packs, unpacks and dumps position replies, each a fixed head followed by a run of records whose
 * type depends on a kind in the head. PositionRecords keeps the rows as variants and does the
 * reading and writing. TPositionQueryResponse and TSectionClass add their own head layouts, and
 * differ in how they treat a kind that has no record class.
 */
#include "pelk/common/position_query_messages.h"

#include <ostream>

namespace pelk::common {
namespace {

template <typename Record>
bool ReadInto(std::vector<PositionRecord>& out, int16_t count, ConstBytes in, int* at) {
    // A failure part way leaves the records read so far in out; Read collects into a local vector
    // and discards it in that case.
    for (int16_t i = 0; i < count; ++i) {
        Record r;
        if (r.Unpack(in, at) < 0) {
            return false;
        }
        out.emplace_back(std::move(r));
    }
    return true;
}

void DumpRows(const PositionRecords& rows, std::ostream& out) {
    size_t i = 0;
    for (const PositionRecord& r : rows.records()) {
        out << "  Dump of Structure --> m_PositionRec [ " << i++ << " ] " << std::endl;
        std::visit([&](const auto& m) { m.Dump(out); }, r);
    }
}

}  // namespace

// Either everything is read or nothing changes: on failure both the stored records and *offset
// keep their old values. offset must not be null here, and a negative count is refused.
bool PositionRecords::Read(int32_t kind, int16_t count, ConstBytes in, int* offset, bool strict) {
    std::vector<PositionRecord> read;
    int at = *offset;
    bool ok = count >= 0;
    if (ok) {
        switch (kind) {
            case kPositionDelivery:
                ok = ReadInto<TDeliveryPosResponse>(read, count, in, &at);
                break;
            case kPositionIntraday:
                ok = ReadInto<TIntraDayPosResponse>(read, count, in, &at);
                break;
            case kPositionCarryForward:
                ok = ReadInto<TFNOCarryFwdPosResp>(read, count, in, &at);
                break;
            case kPositionDerivIntraday:
                ok = ReadInto<TFNOIntraDayPosResp>(read, count, in, &at);
                break;
            default:
                // Rows of an unknown kind have no known length. With strict set they are refused
                // unless the count is 0; otherwise they are accepted as empty and the offset stays
                // before them. A count of 3 thus fails when strict, and gives true with no records
                // when not.
                ok = !strict || count == 0;
                break;
        }
    }
    if (!ok) {
        return false;
    }
    records_ = std::move(read);
    *offset = at;
    return true;
}

// Returns 0 both for no records and for a record that does not fit, so callers must check
// records() to tell them apart.
int PositionRecords::Pack(MutableBytes out) const {
    int at = 0;
    for (const PositionRecord& r : records_) {
        const int n = std::visit(
            [&](const auto& m) { return m.Pack(out.subspan(static_cast<size_t>(at))); }, r);
        if (n <= 0) {
            return 0;
        }
        at += n;
    }
    return at;
}

void PositionRecords::Dump(std::ostream& out) const {
    DumpRows(*this, out);
}

// Head then records; the records are only written for kinds that have a record class.
template <typename Message>
int PackHeadAndRows(const Message& m, const MessageLayout& layout, const void* fields,
                    MutableBytes out) {
    // The record count goes out as it stands in the head fields, so m_NoOfRecords must already
    // match the rows.
    const int head = PackFields(layout, fields, out);
    if (head <= 0) {
        return 0;
    }
    const int rows = m.m_PositionRec.Pack(out.subspan(static_cast<size_t>(head)));
    // Zero row bytes is a success only when there are no records. With a head of 20 bytes, an
    // empty list gives 20, while a list that fails to pack gives 0.
    return m.m_PositionRec.records().empty() || rows > 0 ? head + rows : 0;
}

int TPositionQueryResponse::Pack(MutableBytes out) const {
    return PackHeadAndRows(*this, kPositionQueryResponseLayout,
                           static_cast<const PositionQueryResponseFields*>(this), out);
}

int TPositionQueryResponse::Unpack(ConstBytes in, int* offset) {
    int at = offset != nullptr ? *offset : 0;
    // Head and rows are read into locals and assigned only after both succeed, so a bad reply
    // leaves this message and the caller's offset untouched.
    PositionQueryResponseFields head;
    if (UnpackFields(kPositionQueryResponseLayout, &head, in, &at) < 0) {
        return -1;
    }
    // A single-kind reply of a kind without records reads as empty.
    PositionRecords rows;
    if (!rows.Read(head.m_PositionType, head.m_NoOfRecords, in, &at, false)) {
        return -1;
    }
    static_cast<PositionQueryResponseFields&>(*this) = head;
    m_PositionRec = std::move(rows);
    if (offset != nullptr) {
        *offset = at;
    }
    return at;
}

void TPositionQueryResponse::Dump(std::ostream& out) const {
    DumpFields(kPositionQueryResponseLayout, static_cast<const PositionQueryResponseFields*>(this),
               out);
    m_PositionRec.Dump(out);
}

int TSectionClass::Pack(MutableBytes out) const {
    return PackHeadAndRows(*this, kSectionLayout, static_cast<const SectionFields*>(this), out);
}

int TSectionClass::Unpack(ConstBytes in, int* offset) {
    int at = offset != nullptr ? *offset : 0;
    SectionFields head;
    if (UnpackFields(kSectionLayout, &head, in, &at) < 0) {
        return -1;
    }
    // Inside a combined reply the sections after one of unknown length cannot be found.
    PositionRecords rows;
    // The section id serves as the record kind, and strict reading makes an unknown section with
    // rows fail the whole section.
    if (!rows.Read(head.m_SectionID, head.m_NoOfRecords, in, &at, true)) {
        return -1;
    }
    static_cast<SectionFields&>(*this) = head;
    m_PositionRec = std::move(rows);
    if (offset != nullptr) {
        *offset = at;
    }
    return at;
}

void TSectionClass::Dump(std::ostream& out) const {
    DumpFields(kSectionLayout, static_cast<const SectionFields*>(this), out);
    m_PositionRec.Dump(out);
}

}  // namespace pelk::common
