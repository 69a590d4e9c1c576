/*
 * Packs, unpacks and prints the broadcast headers and a one-field request, and picks the message
 * code out of a raw block. ReadFields, WriteFields and DumpFields hold the common header's field
 * list once, so TBCastRecoveryHeader runs them first and then handles its own two fields. Pack and
 * Unpack pass a lambda to PackVia or UnpackVia, which give it the writer or reader to work on.
 */
#include "pelk/broadcast/headers.h"

#include <ostream>

namespace pelk::broadcast {

// The argument order is the wire order. It has to match WriteFields, and a field added to one
// belongs at the same place in the other, with kSize adjusted to suit.
bool TBCastHeader::ReadFields(WireReader& r) {
    return Read(r, kLittle, m_BcastVersionNo, m_MsgCode, m_MsgLength, m_CompBodyLen);
}

bool TBCastHeader::WriteFields(WireWriter& w) const {
    return Write(w, kLittle, m_BcastVersionNo, m_MsgCode, m_MsgLength, m_CompBodyLen);
}

void TBCastHeader::DumpFields(std::ostream& out) const {
    Title(out, " Dump of BCastHeader--> ");
    Line(out, " m_BcastVersionNo-", TextOf(m_BcastVersionNo));
    Line(out, " m_MsgCode-", TextOf(m_MsgCode));
    Line(out, " m_MsgLength ", m_MsgLength);
    Line(out, " m_CompBodyLen ", m_CompBodyLen);
}

int TBCastHeader::Pack(MutableBytes out) const {
    return PackVia("TBCastHeader", kSize, out, [this](WireWriter& w) { return WriteFields(w); });
}

int TBCastHeader::Unpack(ConstBytes in, int* offset) {
    return UnpackVia(*this, in, offset,
                     [](TBCastHeader& m, WireReader& r) { return m.ReadFields(r); });
}

void TBCastHeader::GetClassName(std::span<char> out) const {
    common::CopyClassName("TBCastHeader", out);
}

void TBCastHeader::Dump(std::ostream& out) const {
    DumpFields(out);
}

int TBCastRecoveryHeader::Pack(MutableBytes out) const {
    return PackVia("TBCastRecoveryHeader", kSize, out, [this](WireWriter& w) {
        return WriteFields(w) && Write(w, kLittle, m_SubjectID, m_MsgSeqNum);
    });
}

int TBCastRecoveryHeader::Unpack(ConstBytes in, int* offset) {
    // The common fields come first on the wire, so they must be read before the subject and
    // sequence number; if they fail, && leaves those two unread.
    return UnpackVia(*this, in, offset, [](TBCastRecoveryHeader& m, WireReader& r) {
        return m.ReadFields(r) && Read(r, kLittle, m.m_SubjectID, m.m_MsgSeqNum);
    });
}

void TBCastRecoveryHeader::GetClassName(std::span<char> out) const {
    common::CopyClassName("TBCastRecoveryHeader", out);
}

void TBCastRecoveryHeader::Dump(std::ostream& out) const {
    DumpFields(out);
    Line(out, " m_SubjectID ", m_SubjectID);
    Line(out, " m_MsgSeqNum ", m_MsgSeqNum);
}

int TBcastOtherMktRequest::Pack(MutableBytes out) const {
    // The 4 is the whole message, the width of m_SeqNo, and has to grow with any field added.
    return PackVia("TBcastOtherMktRequest", 4, out,
                   [this](WireWriter& w) { return Write(w, kLittle, m_SeqNo); });
}

int TBcastOtherMktRequest::Unpack(ConstBytes in, int* offset) {
    return UnpackVia(*this, in, offset, [](TBcastOtherMktRequest& m, WireReader& r) {
        return Read(r, kLittle, m.m_SeqNo);
    });
}

void TBcastOtherMktRequest::GetClassName(std::span<char> out) const {
    common::CopyClassName("TBcastOtherMktRequest", out);
}

std::string_view BlockMessageCode(ConstBytes block) {
    constexpr size_t kCodeAt = 4;
    constexpr size_t kCodeWidth = 8;
    // Twelve bytes are needed, 4 skipped and 8 of code. An 11-byte block gives an empty view even
    // when its code is short enough to fit.
    if (block.size() < kCodeAt + kCodeWidth) {
        return {};
    }
    const char* code = reinterpret_cast<const char*>(block.data() + kCodeAt);
    // The view points into the block, so it must not outlive the block's bytes. The length stops
    // at the first NUL or at 8: "STKINF" padded with NULs gives 6, while a code filling the field
    // has no terminator and gives 8.
    return {code, strnlen(code, kCodeWidth)};
}

}  // namespace pelk::broadcast
