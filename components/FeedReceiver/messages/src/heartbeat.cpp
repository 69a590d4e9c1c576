/*
 * Packs, unpacks and prints stock and subject heartbeats and the retransmission requests, each as
 * a single entry and as a list. A list is a count followed by its entries: the count goes through
 * Write or Read here, and the entries through WriteEntries and ReadEntries. Single entries share
 * PackEntry and UnpackEntry, which use the entry's own WriteTo and ReadFrom. On unpacking, the
 * count decides how many entries are asked for, so it has to be read first.
 */
#include "pelk/broadcast/heartbeat.h"

#include <ostream>

namespace pelk::broadcast {
namespace {

// An entry of a fixed size read or written on its own.
template <typename Entry>
int PackEntry(const Entry& e, std::string_view name, MutableBytes out) {
    // The size is the entry's fixed kSize, so that constant must stay equal to what WriteTo puts
    // out. The byte order is left to WriteTo, which is given none here.
    return PackVia(name, Entry::kSize, out, [&e](WireWriter& w) { return e.WriteTo(w); });
}
// Counterpart of PackEntry: any type with a ReadFrom taking a WireReader will do. The lambda
// captures nothing and gets the entry back as its argument.
template <typename Entry>
int UnpackEntry(Entry& e, ConstBytes in, int* offset) {
    return UnpackVia(e, in, offset, [](Entry& m, WireReader& r) { return m.ReadFrom(r); });
}

}  // namespace

// ---- heartbeats ----

int THrtBeatStkBasedData::Pack(MutableBytes out) const {
    // A lone entry goes out without a count in front, so these bytes are not a one-entry
    // THrtBeatStkBased.
    return PackEntry(*this, "THrtBeatStkBasedData", out);
}
int THrtBeatStkBasedData::Unpack(ConstBytes in, int* offset) {
    return UnpackEntry(*this, in, offset);
}
void THrtBeatStkBasedData::GetClassName(std::span<char> out) const {
    common::CopyClassName("THrtBeatStkBasedData", out);
}
void THrtBeatStkBasedData::Dump(std::ostream& out) const {
    Title(out, " Dump of HrtBeatStkBasedData--> ");
    Line(out, " m_Symbol-", TextOf(m_Symbol));
    Line(out, " m_ExDestination ", m_ExDestination);
    Line(out, " m_TimeStamp ", m_TimeStamp);
}

int THrtBeatStkBased::Pack(MutableBytes out) const {
    // The size is 2 bytes of count plus kSize for each element of records_, so an empty list takes
    // 2 and three stocks take 2 + 3 * kSize. The count written is m_NoofStocks, not
    // records_.size(), so the two must agree before packing.
    return PackVia(
        "THrtBeatStkBased", 2 + THrtBeatStkBasedData::kSize * records_.size(), out,
        [this](WireWriter& w) { return Write(w, kLittle, m_NoofStocks) && WriteEntries(w); });
}
int THrtBeatStkBased::Unpack(ConstBytes in, int* offset) {
    return UnpackVia(*this, in, offset, [](THrtBeatStkBased& m, WireReader& r) {
        // The count just read is passed on as the number of entries to read; && keeps ReadEntries
        // from running on a count that could not be read.
        return Read(r, kLittle, m.m_NoofStocks) && m.ReadEntries(r, m.m_NoofStocks);
    });
}
void THrtBeatStkBased::GetClassName(std::span<char> out) const {
    common::CopyClassName("THrtBeatStkBased", out);
}
// Prints the count alone; the entries held in records_ are not listed, unlike in the dumps of the
// request lists.
void THrtBeatStkBased::Dump(std::ostream& out) const {
    Title(out, " Dump of HrtBeatStkBased--> ");
    Line(out, " m_NoofStocks ", m_NoofStocks);
}

int THrtBeatSubjectBasedData::Pack(MutableBytes out) const {
    return PackEntry(*this, "THrtBeatSubjectBasedData", out);
}
int THrtBeatSubjectBasedData::Unpack(ConstBytes in, int* offset) {
    return UnpackEntry(*this, in, offset);
}
void THrtBeatSubjectBasedData::GetClassName(std::span<char> out) const {
    common::CopyClassName("THrtBeatSubjectBasedData", out);
}
void THrtBeatSubjectBasedData::Dump(std::ostream& out) const {
    Title(out, " Dump of HrtBeatSubjectBasedData--> ");
    Line(out, " m_SubjectID ", m_SubjectID);
    Line(out, " m_MsgSeqNum ", m_MsgSeqNum);
    Line(out, " m_TimeStamp ", m_TimeStamp);
}

int THrtBeatSubjectBased::Pack(MutableBytes out) const {
    // Sized from records_ but announced by m_NoofSubID, so both must describe the same number of
    // subjects. kLittle applies to the count; WriteEntries is given no byte order.
    return PackVia(
        "THrtBeatSubjectBased", 2 + THrtBeatSubjectBasedData::kSize * records_.size(), out,
        [this](WireWriter& w) { return Write(w, kLittle, m_NoofSubID) && WriteEntries(w); });
}
int THrtBeatSubjectBased::Unpack(ConstBytes in, int* offset) {
    return UnpackVia(*this, in, offset, [](THrtBeatSubjectBased& m, WireReader& r) {
        // The count is read in the order Pack writes it, little-endian, and a change to either
        // side has to be made to both.
        return Read(r, kLittle, m.m_NoofSubID) && m.ReadEntries(r, m.m_NoofSubID);
    });
}
void THrtBeatSubjectBased::GetClassName(std::span<char> out) const {
    common::CopyClassName("THrtBeatSubjectBased", out);
}
void THrtBeatSubjectBased::Dump(std::ostream& out) const {
    Title(out, " Dump of HrtBeatSubjectBased--> ");
    Line(out, " m_NoofSubID ", m_NoofSubID);
}

// ---- retransmission requests ----

int TReTransStockReqData::Pack(MutableBytes out) const {
    return PackEntry(*this, "TReTransStockReqData", out);
}
int TReTransStockReqData::Unpack(ConstBytes in, int* offset) {
    return UnpackEntry(*this, in, offset);
}
void TReTransStockReqData::GetClassName(std::span<char> out) const {
    common::CopyClassName("TReTransStockReqData", out);
}
void TReTransStockReqData::Dump(std::ostream& out) const {
    Title(out, " Dump of ReTransStockReqData--> ");
    Line(out, " m_Symbol-", TextOf(m_Symbol));
    Line(out, " m_LRTimeStamp ", m_LRTimeStamp);
    Line(out, " m_TimeStamp ", m_TimeStamp);
}

int TReTransStockReq::Pack(MutableBytes out) const {
    // The room asked for follows records_, 2 bytes for the count and then the entries, so a
    // request without stocks is still a 2-byte message.
    return PackVia(
        "TReTransStockReq", 2 + TReTransStockReqData::kSize * records_.size(), out,
        [this](WireWriter& w) { return Write(w, kLittle, m_NoofStocks) && WriteEntries(w); });
}
int TReTransStockReq::Unpack(ConstBytes in, int* offset) {
    return UnpackVia(*this, in, offset, [](TReTransStockReq& m, WireReader& r) {
        return Read(r, kNetwork, m.m_NoofStocks) && m.ReadEntries(r, m.m_NoofStocks);
    });
}
void TReTransStockReq::GetClassName(std::span<char> out) const {
    common::CopyClassName("TReTransStockReq", out);
}
void TReTransStockReq::Dump(std::ostream& out) const {
    Title(out, " Dump of ReTransStockReq--> ");
    Line(out, " m_NoofStocks ", m_NoofStocks);
    // Walks records_ itself rather than trusting m_NoofStocks, so the index stays in range
    // whatever the count says. Two records print under [ 0 ] and [ 1 ]; an empty list prints the
    // title and count only.
    for (size_t i = 0; i < records_.size(); ++i) {
        out << "  Dump of Structure --> m_ReTransStockReqDataList [ " << i << " ] " << std::endl;
        records_[i].Dump(out);
    }
}

int TReTransSubjReqData::Pack(MutableBytes out) const {
    return PackEntry(*this, "TReTransSubjReqData", out);
}
int TReTransSubjReqData::Unpack(ConstBytes in, int* offset) {
    return UnpackEntry(*this, in, offset);
}
void TReTransSubjReqData::GetClassName(std::span<char> out) const {
    common::CopyClassName("TReTransSubjReqData", out);
}
void TReTransSubjReqData::Dump(std::ostream& out) const {
    Title(out, " Dump of ReTransSubjReqData--> ");
    Line(out, " m_SubjectID ", m_SubjectID);
    Line(out, " m_FromMsgSeqNum ", m_FromMsgSeqNum);
    Line(out, " m_ToMsgSeqNum ", m_ToMsgSeqNum);
    Line(out, " m_TimeStamp ", m_TimeStamp);
}

int TReTransSubjReq::Pack(MutableBytes out) const {
    // The count travels in network order here, unlike in THrtBeatSubjectBased: 3 goes out as bytes
    // 00 03, where the heartbeat sends 03 00. The two lists therefore can't share one count
    // routine without passing the order along.
    return PackVia(
        "TReTransSubjReq", 2 + TReTransSubjReqData::kSize * records_.size(), out,
        [this](WireWriter& w) { return Write(w, kNetwork, m_NoofSubID) && WriteEntries(w); });
}
int TReTransSubjReq::Unpack(ConstBytes in, int* offset) {
    return UnpackVia(*this, in, offset, [](TReTransSubjReq& m, WireReader& r) {
        // Network order again, to match Pack. Read as little-endian, a count of 1 would become 256
        // and ReadEntries would be asked for far too many entries.
        return Read(r, kNetwork, m.m_NoofSubID) && m.ReadEntries(r, m.m_NoofSubID);
    });
}
void TReTransSubjReq::GetClassName(std::span<char> out) const {
    common::CopyClassName("TReTransSubjReq", out);
}
void TReTransSubjReq::Dump(std::ostream& out) const {
    Title(out, " Dump of ReTransSubjReq--> ");
    Line(out, " m_NoofSubID ", m_NoofSubID);
    // Each entry prints its own title and fields through its Dump, after a heading with its
    // zero-based place in records_; std::endl also flushes the stream once per entry.
    for (size_t i = 0; i < records_.size(); ++i) {
        out << "  Dump of Structure --> m_ReTransSubjReqDataList [ " << i << " ] " << std::endl;
        records_[i].Dump(out);
    }
}

}  // namespace pelk::broadcast
