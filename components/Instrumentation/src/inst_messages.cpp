/*
 * Turns the instrumentation header into bytes and back: a fixed part described by
 * kInstheaderLayout, then the nested records one after another. Pack answers 0 when it fails and
 * Unpack answers -1. On success both return the position after the last byte, which for Unpack
 * counts from the start of the input, not from the offset passed in.
 */
#include "inst_messages.h"

#include <ostream>

namespace instrumentation {

int TInstheader::Pack(pc::MutableBytes out) const {
    if (m_InstLastheader.size() > static_cast<size_t>(kMaxNested) ||
        out.size() < static_cast<size_t>(PackedSize())) {
        return 0;
    }
    // The count is taken from the vector, in a copy, so a stale m_Count never reaches the bytes.
    InstheaderFields fixed = *this;
    fixed.m_Count = static_cast<int16_t>(m_InstLastheader.size());
    int at = pc::PackFields(kInstheaderLayout, &fixed, out);
    if (at != kFixedSize) {
        return 0;
    }
    for (const TInstLastheader& r : m_InstLastheader) {
        const int n = r.Pack(out.subspan(static_cast<size_t>(at)));
        if (n != kNestedSize) {
            return 0;
        }
        at += n;
    }
    return at;
}

int TInstheader::Unpack(pc::ConstBytes in, int* offset) {
    if (offset == nullptr) {
        return -1;
    }
    int at = *offset;
    InstheaderFields fixed;
    if (pc::UnpackFields(kInstheaderLayout, &fixed, in, &at) < 0 || fixed.m_Count < 0 ||
        fixed.m_Count > kMaxNested) {
        return -1;
    }
    // Everything is read into locals first; a failure in a later record leaves the object and
    // *offset as they were.
    std::vector<TInstLastheader> nested(static_cast<size_t>(fixed.m_Count));
    for (TInstLastheader& r : nested) {
        if (r.Unpack(in, &at) < 0) {
            return -1;
        }
    }
    static_cast<InstheaderFields&>(*this) = fixed;
    m_InstLastheader = std::move(nested);
    *offset = at;
    return at;
}

void TInstheader::GetClassName(std::span<char> out) const {
    pc::CopyClassName("TInstheader", out);
}

void TInstheader::Dump(std::ostream& out) const {
    out << " Dump of Instheader--> " << std::endl;
    out << " m_InstrType " << pc::GetText(m_InstrType) << std::endl;
    out << " m_MsgDataLength " << m_MsgDataLength << std::endl;
    out << " m_CurrentSeqNo " << m_CurrentSeqNo << std::endl;
    out << " m_CurrentReqTime " << m_CurrentReqTime << std::endl;
    out << " m_Count " << m_Count << std::endl;
    // Prints the first three records at most, though m_Count above gives the full number.
    for (size_t i = 0; i < m_InstLastheader.size() && i < 3; ++i) {
        out << "  Dump of Structure --> m_InstLastheader [ " << i << " ] " << std::endl;
        m_InstLastheader[i].Dump(out);
    }
}

}  // namespace instrumentation
